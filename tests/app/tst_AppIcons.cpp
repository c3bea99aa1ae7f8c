#include "app/AppIcons.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

class TestAppIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawnAtAnySize_data();
    void drawnAtAnySize();
    void unknownNameGivesNoIcon();
};

void TestAppIcons::drawnAtAnySize_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"quorvel02", "bluetooth", "ellipsis", "gear", "multiselect-off", "multiselect-on",
                             "smoothing", "sort", "start", "stop", "time-axis"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestAppIcons::drawnAtAnySize()
{
    QFETCH(QString, name);
    const QIcon icon = AppIcon(name);
    QVERIFY(!icon.isNull());
    // A bitmap icon is never drawn larger than its own size; only the SVG
    // engine gives 256 px from a 24 px drawing. Without that engine (the
    // plugin missing) the icon is empty.
    for (int side : {16, 24, 48, 256}) {
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        int ink = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                ink += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        // Something is drawn, and not a filled square.
        QVERIFY2(ink > side * side / 50, qPrintable(QStringLiteral("%1 px").arg(side)));
        QVERIFY2(ink < side * side, qPrintable(QStringLiteral("%1 px").arg(side)));
    }
}

void TestAppIcons::unknownNameGivesNoIcon()
{
    QVERIFY(AppIcon(QStringLiteral("no-such-icon")).pixmap(QSize(24, 24)).isNull());
}

QTEST_MAIN(TestAppIcons)
#include "tst_AppIcons.moc"
