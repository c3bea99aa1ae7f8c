// The window is used with gloves on a touch screen and read from a few
// metres: every control a finger can reach is at least 48 px each way, the
// icon-only buttons are named for screen readers and automated checks, and
// icons stay sharp at the screen's scale (this test runs once more with
// QT_SCALE_FACTOR=2).
#include "WindowFixture.h"

#include "storage/LSResult.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

constexpr int kTouch = 48;

// Controls a finger presses or types into; a line edit inside a spin box or
// combo box is part of that control.
bool IsControl(const QWidget *AWidget)
{
    if (qobject_cast<const QAbstractButton *>(AWidget) || qobject_cast<const QComboBox *>(AWidget) ||
        qobject_cast<const QAbstractSpinBox *>(AWidget))
        return true;
    return qobject_cast<const QLineEdit *>(AWidget) && !qobject_cast<QAbstractSpinBox *>(AWidget->parentWidget()) &&
           !qobject_cast<QComboBox *>(AWidget->parentWidget());
}

QStringList SmallControls(TfmKorvane &AWindow)
{
    QStringList small;
    for (QWidget *w : AWindow.findChildren<QWidget *>()) {
        if (!IsControl(w) || !w->isVisibleTo(&AWindow))
            continue;
        if (w->width() < kTouch || w->height() < kTouch)
            small << QStringLiteral("%1 %2x%3").arg(w->objectName()).arg(w->width()).arg(w->height());
    }
    return small;
}

void WriteRun(TWindowFixture &AFixture, const QString &ASession, const QString &AName)
{
    TLSResult r;
    r.Descr = AName;
    r.ReflectorCount = 3;
    r.ReflectorDistances[0] = 5.0;
    r.ReflectorDistances[1] = 5.0;
    r.ReflectorTimesMs[0] = 1500;
    r.ReflectorTimesMs[1] = 1400;
    r.SaveToFile(AFixture.SessionFolder(ASession) + QLatin1Char('/') + AName + QStringLiteral(".strc"));
}

} // namespace

class TestReadability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void touchTargets_data();
    void touchTargets();
    void listRows();
    void iconOnlyButtonsNamed();
    void iconsSharpAtScale();
    void multiSelectIconFollowsMode();
};

void TestReadability::touchTargets_data()
{
    QTest::addColumn<bool>("runBar");
    QTest::addColumn<bool>("debug");
    QTest::newRow("run bar") << true << false;
    QTest::newRow("viewer") << false << false;
    QTest::newRow("debug controls shown") << true << true;
}

void TestReadability::touchTargets()
{
    QFETCH(bool, runBar);
    QFETCH(bool, debug);
    TWindowFixture f;
    f.Create(runBar);
    TfmKorvane &w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (debug)
        for (int i = 0; i < 10; ++i)
            w.Label5MouseDown();
    QApplication::processEvents();
    QCOMPARE(SmallControls(w), QStringList());
}

void TestReadability::listRows()
{
    TWindowFixture f;
    f.AddSession(QStringLiteral("S"));
    WriteRun(f, QStringLiteral("S"), QStringLiteral("Мазь А_01"));
    WriteRun(f, QStringLiteral("S"), QStringLiteral("Мазь Б_01"));
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    f.SelectSession(QStringLiteral("S"));
    QListView *list = Form(w)->tw1;
    QCOMPARE(list->model()->rowCount(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY(list->visualRect(list->model()->index(i, 0)).height() >= kTouch);
}

void TestReadability::iconOnlyButtonsNamed()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    int iconOnly = 0;
    for (QToolButton *b : w.findChildren<QToolButton *>()) {
        if (!b->text().isEmpty() && b->toolButtonStyle() != Qt::ToolButtonIconOnly)
            continue;
        ++iconOnly;
        QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(b->accessibleName(), b->toolTip());
    }
    // The session and list menus, the smoothing and time-axis switches, the
    // multi-select and sort buttons.
    QVERIFY(iconOnly >= 6);
    QCOMPARE(Form(w)->Button1->accessibleName(), QStringLiteral("Вкл./выкл. сглаживание"));
    QCOMPARE(Form(w)->btMultiSelect->accessibleName(), QStringLiteral("Режим множественного выбора"));
}

void TestReadability::iconsSharpAtScale()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const qreal ratio = w.devicePixelRatioF();
    const QList<QAbstractButton *> buttons{Form(w)->btSession, Form(w)->btSettings, Form(w)->Button1, Form(w)->Button7, Form(w)->btMultiSelect,
                                           Form(w)->Button2, Form(w)->btListCommand, Form(w)->btStart, Form(w)->btStop, Form(w)->btConnect};
    for (QAbstractButton *b : buttons) {
        // Drawn for the screen's pixels, not scaled up from a smaller picture.
        const QPixmap pixmap = b->icon().pixmap(b->iconSize(), ratio);
        QVERIFY2(!pixmap.isNull(), qPrintable(b->objectName()));
        QCOMPARE(pixmap.size(), b->iconSize() * ratio);
    }
}

void TestReadability::multiSelectIconFollowsMode()
{
    TWindowFixture f;
    f.Create();
    TfmKorvane &w = *f.window;
    const QSize size(48, 48);
    const QImage off = Form(w)->btMultiSelect->icon().pixmap(size).toImage();
    w.ResultList().btMultiSelectMouseDown();
    QVERIFY(w.ResultList().ListMultiselect());
    const QImage on = Form(w)->btMultiSelect->icon().pixmap(size).toImage();
    QVERIFY(on != off);
    w.ResultList().btMultiSelectMouseDown();
    QCOMPARE(Form(w)->btMultiSelect->icon().pixmap(size).toImage(), off);
}

QTEST_MAIN(TestReadability)
#include "tst_Readability.moc"
