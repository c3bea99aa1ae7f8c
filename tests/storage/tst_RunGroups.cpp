// A saved run keeps its ski (the base name in use) and its finish time in
// its file, an averaged run keeps how many runs it stands for, and files
// written before these keys existed load as before with a derived group.
#include "ControllerFixture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimeZone>

namespace {

const QString kSession = QStringLiteral("Тест");

struct TGroupsFixture : TControllerFixture
{
    QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(10, 15, 30, 450), Qt::OffsetFromUTC, 3 * 3600);

    TGroupsFixture()
    {
        settings.ReflectorCount = 2;
        sessions->SetWallClock([this] { return now; });
        AddSession(kSession);
        SelectSession(kSession);
    }

    // A finished run of one segment, named and saved by the controller.
    void Finish(double ATimeMs)
    {
        std::unique_ptr<TLSResult> r = sessions->NewResult();
        r->ReflectorDistances[0] = 5;
        r->ReflectorTimesMs[0] = ATimeMs;
        r->RecalcFinalTimeMs();
        sessions->DoFinish(std::move(r));
    }

    QByteArray FileText(const QString &ADescr) const
    {
        QFile f(SessionFolder(kSession) + QLatin1Char('/') + ADescr + QStringLiteral(".strc"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const TLSResult *Find(const QString &ADescr) const
    {
        for (const auto &r : model.Results())
            if (r->Descr == ADescr)
                return r.get();
        return nullptr;
    }
};

} // namespace

class TestRunGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedRunKeepsGroupAndFinish_data();
    void savedRunKeepsGroupAndFinish();
    void runSavedFollowsTheSave();
    void oldFileLoadsWithDerivedGroup();
    void averageKeepsItsRunCount();
};

void TestRunGroups::savedRunKeepsGroupAndFinish_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("finishedText");
    // A base name ending in digits keeps them: the run number is no part of
    // the ski's name.
    QTest::newRow("plain") << "Лыжа" << "Лыжа01" << "2026-12-13T10:15:30+03:00";
    QTest::newRow("numbered ski") << "Лыжа1" << "Лыжа101" << "2026-12-13T10:15:30+03:00";
    QTest::newRow("digits only") << "7" << "701" << "2026-12-13T10:15:30+03:00";
}

void TestRunGroups::savedRunKeepsGroupAndFinish()
{
    QFETCH(QString, base);
    QFETCH(QString, descr);
    QFETCH(QString, finishedText);
    TGroupsFixture f;
    f.sessions->SetBaseName(base);
    f.Finish(1500);
    QVERIFY(f.dialogs.Dialogs.isEmpty());

    const QByteArray text = f.FileText(descr);
    QVERIFY(text.contains(("Group=" + base + "\r\n").toUtf8()));
    QVERIFY(text.contains(("Finished=" + finishedText + "\r\n").toUtf8()));
    QVERIFY(!text.contains("Averaged="));
    // The new keys come after the original ones of the header.
    QVERIFY(text.indexOf("ReflectorCount=") < text.indexOf("Group="));
    QVERIFY(text.indexOf("Group=") < text.indexOf("Finished="));

    // Read back after a restart: the same group, assigned, and the same
    // moment with its offset.
    f.sessions->ListSessions();
    f.SelectSession(kSession);
    const TLSResult *r = f.Find(descr);
    QVERIFY(r);
    QCOMPARE(r->Group, base);
    QVERIFY(!r->GroupDerived);
    QCOMPARE(r->SkiGroup(), base);
    QCOMPARE(r->Finished, QDateTime(QDate(2026, 12, 13), QTime(7, 15, 30), Qt::UTC));
    QCOMPARE(r->Finished.offsetFromUtc(), 3 * 3600);
    QVERIFY(!r->FinishedDerived);
}

void TestRunGroups::runSavedFollowsTheSave()
{
    TGroupsFixture f;
    f.sessions->SetBaseName(QStringLiteral("A"));
    QSignalSpy saved(f.sessions.get(), &TSessionController::RunSaved);
    f.Finish(1500);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.front().front().toInt(), 0);

    // The session's folder is gone: the run stays listed, no save is told.
    QVERIFY(QDir(f.SessionFolder(kSession)).removeRecursively());
    QVERIFY_THROWS_EXCEPTION(EAppError, f.Finish(1600));
    QCOMPARE(f.model.Count(), 2);
    QCOMPARE(saved.size(), 1);
}

void TestRunGroups::oldFileLoadsWithDerivedGroup()
{
    TGroupsFixture f;
    // A file as older versions wrote it: no group, no finish.
    const QString path = f.SessionFolder(kSession) + QStringLiteral("/Лыжа203.strc");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF[Header]\r\nVersion=Korvane 2.0\r\nDescr=Лыжа203\r\nActive=1\r\nColor=Red\r\n"
                   "ReflectorCount=2\r\n\r\n[ReflectorDistances]\r\nd0=5.000\r\n\r\n[ReflectorTimes]\r\nt0=1500.000\r\n\r\n");
    }
    const QDateTime modified = QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0), Qt::UTC);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    f.sessions->ListSessions();
    f.SelectSession(kSession);
    QVERIFY(f.dialogs.Dialogs.isEmpty());
    const TLSResult *r = f.Find(QStringLiteral("Лыжа203"));
    QVERIFY(r);
    QVERIFY(!r->Damaged);
    QCOMPARE(r->FinalTimeMs, 1500.0);
    // Only the run number "03" is removed.
    QCOMPARE(r->Group, QStringLiteral("Лыжа2"));
    QVERIFY(r->GroupDerived);
    QCOMPARE(r->Finished, modified);
    QVERIFY(r->FinishedDerived);
    QCOMPARE(r->Averaged, 0);
}

void TestRunGroups::averageKeepsItsRunCount()
{
    TGroupsFixture f;
    f.sessions->SetBaseName(QStringLiteral("B"));
    f.Finish(1500);
    f.now = f.now.addSecs(60);
    f.Finish(1700);
    f.now = f.now.addSecs(60);
    f.Finish(1900);
    // The third run is damaged in memory: it takes no part in the average,
    // so it is not counted among the runs the average stands for.
    f.model.Results()[2]->Damaged = true;
    f.model.SetMultiSelect(true);
    for (int i = 0; i < 3; ++i)
        f.model.SetMarked(i, true);
    f.list->AverageSelected(QStringLiteral("Bavg"), false);
    QVERIFY(f.dialogs.Dialogs.isEmpty());
    QVERIFY(f.FileText(QStringLiteral("Bavg")).contains("Averaged=2\r\n"));
    QVERIFY(f.FileText(QStringLiteral("Bavg")).contains("Group=B\r\n"));

    f.sessions->ListSessions();
    f.SelectSession(kSession);
    const TLSResult *avg = f.Find(QStringLiteral("Bavg"));
    QVERIFY(avg);
    QCOMPARE(avg->Averaged, 2);
    QCOMPARE(avg->SkiGroup(), QStringLiteral("B"));
    QCOMPARE(avg->FinalTimeMs, 1600.0);
    // Midway between the two finishes it averages.
    QCOMPARE(avg->Finished, QDateTime(QDate(2026, 12, 13), QTime(7, 16, 0), Qt::UTC));
}

QTEST_MAIN(TestRunGroups)
#include "tst_RunGroups.moc"
