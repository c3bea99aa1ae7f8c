#include "storage/LSResult.h"
#include "storage/QtFileSystem.h"
#include "storage/SessionStore.h"

#include "FileHelpers.h"

#include <QtTest>

// What the session loader adds to the optional keys of the measurement
// files: a derived group that follows the file name, and the file's
// modification time where no finish time was kept.
class TestSessionLoadKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void derivedGroupAndFinish();
};

void TestSessionLoadKeys::derivedGroupAndFinish()
{
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("S"));
    // An old file whose header names another run than its file name does.
    const QString oldFile = session + QStringLiteral("/Лыжа203.strc");
    WriteAll(oldFile, QByteArray("[Header]\r\nDescr=Лыжа101\r\nReflectorCount=2\r\n[ReflectorTimes]\r\nt0=1000\r\n"));
    const QDateTime stamp(QDate(2026, 12, 1), QTime(11, 22, 33), Qt::UTC);
    {
        QFile f(oldFile);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    WriteAll(session + QStringLiteral("/Лыжа304.strc"),
             QByteArray("[Header]\r\nDescr=Лыжа304\r\nReflectorCount=2\r\nGroup=Синяя\r\n"
                        "Finished=2026-12-13T10:15:30+03:00\r\n[ReflectorTimes]\r\nt0=1000\r\n"));

    TQtFileSystem fs;
    TSessionStore store(dir.path(), fs);
    const TSessionLoad load = store.LoadSession(QStringLiteral("S"), [] { return std::make_unique<TLSResult>(); });
    QCOMPARE(int(load.Results.size()), 2);
    const TLSResult &old = *load.Results[0];
    QCOMPARE(old.Descr, QStringLiteral("Лыжа203"));
    QCOMPARE(old.Group, QStringLiteral("Лыжа2"));
    QVERIFY(old.GroupDerived);
    QCOMPARE(old.Finished, stamp);
    QVERIFY(old.FinishedDerived);

    const TLSResult &fresh = *load.Results[1];
    QCOMPARE(fresh.Group, QStringLiteral("Синяя"));
    QVERIFY(!fresh.GroupDerived);
    QCOMPARE(fresh.Finished, QDateTime(QDate(2026, 12, 13), QTime(7, 15, 30), Qt::UTC));
    QVERIFY(!fresh.FinishedDerived);
}

QTEST_GUILESS_MAIN(TestSessionLoadKeys)
#include "tst_SessionLoadKeys.moc"
