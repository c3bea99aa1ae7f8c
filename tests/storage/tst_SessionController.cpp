// The sessions and the naming and saving of runs, on the session controller
// without a window: the list of sessions and the session menu, the loading
// of a session into the list model, the numbering of finished runs (ended
// by the run controller as the device reports them), and the list's edit,
// delete and multi-select acting on the session's files.
#include "ControllerFixture.h"

#include "storage/SessionTexts.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <algorithm>
#include <vector>

namespace {

// Adds the helpers the session tests share to the controller fixture: writing measurement files,
// listing a session folder, reading the loaded names and finishing a run through the device link.
struct TSessionsFixture : TControllerFixture
{
    TSessionsFixture()
    {
        // A run of one segment; the name field starts with the settings'
        // base name, as the window shows it.
        settings.ReflectorCount = 2;
        sessions->SetBaseName(settings.BaseTestName);
    }

    // The sessions as listed at start-up.
    void Start() { sessions->ListSessions(); }

    // Writes a measurement file with one segment of ATimeMs.
    void WriteResult(const QString &ASession, const QString &AFileName, double ATimeMs, const QString &ADescr = QString())
    {
        TLSResult r;
        // By default a file's Descr equals its file name, so the names loaded back match the files
        // unless ADescr is given.
        r.Descr = ADescr.isEmpty() ? AFileName : ADescr;
        r.ReflectorCount = 2;
        r.ReflectorDistances[0] = 5;
        r.ReflectorTimesMs[0] = ATimeMs;
        // ".strc" is always appended, even if the name already has an extension, so "notes.txt"
        // becomes "notes.txt.strc".
        r.SaveToFile(SessionFolder(ASession) + QLatin1Char('/') + AFileName + QStringLiteral(".strc"));
    }

    QStringList Files(const QString &ASession) const
    {
        // Hidden files are included, so a file named only ".strc" (the empty name in
        // editMeasurement) is listed. Sorting by name gives stable comparisons.
        return QDir(SessionFolder(ASession)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The Descr of each run, in the model's order.
    QStringList Loaded() const
    {
        QStringList names;
        for (const auto &r : model.Results())
            names << r->Descr;
        return names;
    }

    QStringList Sessions() const
    {
        // A sorted copy, so tests do not depend on the order the controller lists sessions in.
        QStringList names = sessions->Sessions();
        names.sort();
        return names;
    }

    // Finishes a run of the current session as the device reports it: two
    // reflector passes ATimeMs apart, then the timer tick that names and
    // saves the run.
    void FinishRun(int ATimeMs = 1500)
    {
        // The device is connected once, on the first run. Connecting must not add any dialog.
        if (!link) {
            const qsizetype before = dialogs.Dialogs.size();
            ConnectAndSettle();
            QCOMPARE(dialogs.Dialogs.size(), before);
        }
        runs->btStartClick();
        QCOMPARE(runs->Mode(), TLSMode::lsmMeasure);
        // Two passes ATimeMs apart. For example, 1500 gives "1000,1,2" followed by "2500,1,2", so
        // the one segment measures 1500 ms.
        link->Notify("1000,1,2\r\n" + QByteArray::number(1000 + ATimeMs) + ",1,2\r\n");
        QVERIFY(runs->Run().FMeasureSuccesful);
        // The timer tick names and saves the successful run.
        runs->Timer1Timer();
    }

    // The open input dialog, answered with AText (and AColor) and AResult.
    void AnswerInput(const QString &AText, int AResult, const quint32 *AColor = nullptr)
    {
        TFakeInputDialogs::TDialog *d = inputs.Open();
        // On failure QVERIFY returns from this void helper, and the test then fails.
        QVERIFY(d);
        d->stringValue = AText;
        if (AColor)
            d->colorValue = *AColor;
        inputs.CloseLast(AResult);
    }

    QString InputDefault()
    {
        const TFakeInputDialogs::TDialog *d = inputs.Open();
        // A missing dialog gives a text no name can equal, so the comparison fails instead of
        // dereferencing null.
        return d ? d->stringValue : QStringLiteral("<no dialog>");
    }
};

} // namespace

class TestSessionController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionAcrossRestart();
    void loadOrderAndNames();
    void unreadableFilesSkipped();
    void newSessionNames_data();
    void newSessionNames();
    void newSessionCancelled();
    void renameSession_data();
    void renameSession();
    void copySession_data();
    void copySession();
    void deleteSession();
    void runsNeedASession();
    void numbering_data();
    void numbering();
    void numberAtMaximum();
    void stoppedRunWritesNothing();
    void nameFieldStoresBaseName();
    void baseNameStartsFromSettings();
    void editMeasurement_data();
    void editMeasurement();
    void editRefused_data();
    void editRefused();
    void deleteMeasurement_data();
    void deleteMeasurement();
    void multiSelectMode();
    void messages();
};

void TestSessionController::sessionAcrossRestart()
{
    TSessionsFixture f;
    f.Start();
    f.sessions->DoSessionAddAction();
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    QVERIFY(f.dialogs.Dialogs[0].isInput);
    QCOMPARE(f.dialogs.Dialogs[0].message, QStringLiteral("Наименование сессии"));
    // The new-session dialog suggests today's date as yyyy_MM_dd.
    QCOMPARE(f.dialogs.Dialogs[0].text, QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")));
    f.dialogs.CloseLast(mrOk, QStringLiteral("Трасса 1.5"));
    QCOMPARE(f.sessions->CurrentSession(), QStringLiteral("Трасса 1.5"));
    f.FinishRun(2345);
    // The first run in an empty session is saved as the base name plus "01", and the number moves
    // to 2.
    QCOMPARE(f.Files(QStringLiteral("Трасса 1.5")), QStringList({"Изм_01.strc"}));
    QCOMPARE(f.sessions->NextNumber(), 2);

    // The next start: a new store, list and controller on the same folders.
    TSessionStore store(f.folders.SessionsPath(), f.fileSystem);
    TResultListModel model;
    TSessionController again(store, model, f.settings, f.dialogs, f.inputs, f.feedback, f.errors);
    again.ListSessions();
    QCOMPARE(again.Sessions(), QStringList({"Трасса 1.5"}));
    // After listing, no session is selected and nothing is loaded until SelectSession.
    QCOMPARE(again.CurrentIndex(), -1);
    QVERIFY(model.Results().empty());
    again.SelectSession(0);
    QCOMPARE(again.CurrentSession(), QStringLiteral("Трасса 1.5"));
    QCOMPARE(model.Count(), 1);
    QCOMPARE(model.Results()[0]->Descr, QStringLiteral("Изм_01"));
    // With one segment, the final time equals the 2345 ms segment time.
    QCOMPARE(model.Results()[0]->FinalTimeMs, 2345.0);
    QCOMPARE(model.rowCount(), 1);
}

void TestSessionController::loadOrderAndNames()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_10"), 1);
    f.WriteResult(QStringLiteral("S"), QStringLiteral("изм_02"), 2);
    // The file's stored Descr differs, but the run is still named after its file.
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_01"), 3, QStringLiteral("Something else"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("notes.txt"), 4); // saved as notes.txt.strc
    QFile other(f.SessionFolder(QStringLiteral("S")) + QStringLiteral("/readme.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    // Runs load in file-name order, ignoring letter case: Latin before Cyrillic, and Изм_01,
    // изм_02, Изм_10 in that order. Only ".strc" files load, named without that extension, and
    // readme.txt is not loaded.
    QCOMPARE(f.Loaded(), QStringList({"notes.txt", "Изм_01", "изм_02", "Изм_10"}));
}

void TestSessionController::unreadableFilesSkipped()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    QFile bad(f.SessionFolder(QStringLiteral("S")) + QStringLiteral("/B.strc"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // A measurement whose reflector time is not a number.
    bad.write("[Header]\r\nReflectorCount=2\r\n[ReflectorTimes]\r\nt0=abc\r\n");
    bad.close();
    f.WriteResult(QStringLiteral("S"), QStringLiteral("C"), 3);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(f.Loaded(), QStringList({"A", "C"}));
    QCOMPARE(f.model.rowCount(), 2);
    // The unreadable file is skipped, and one message names it. The readable files around it still
    // load.
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    QVERIFY(f.dialogs.Dialogs[0].message.contains(QStringLiteral("B.strc")));
    // The unreadable file's name is not given to a new run.
    f.sessions->SetBaseName(QStringLiteral("B"));
    f.sessions->SetNextNumber(1);
    // The refused name shows that the check for a new run's name looks at the files in the folder,
    // not only at the loaded runs.
    QVERIFY(!f.sessions->CheckNewResultName(QStringLiteral("B"), false));
}

void TestSessionController::newSessionNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: created

    // An empty name is refused with the "already exists" message, not the invalid-characters one.
    QTest::newRow("empty") << "" << "Сессия с таким названием уже существует";
    QTest::newRow("taken") << "S" << "Сессия с таким названием уже существует";
    QTest::newRow("slash") << "a/b" << "Недопустимые символы в названии";
    QTest::newRow("colon") << "a:b" << "Недопустимые символы в названии";
    QTest::newRow("quote") << "a\"b" << "Недопустимые символы в названии";
    // Leading blanks and dots are accepted as a session name.
    QTest::newRow("blanks and points") << " . . x" << "";
    QTest::newRow("cyrillic") << "Трасса 1.5" << "";
}

void TestSessionController::newSessionNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.Start();
    f.sessions->DoSessionAddAction();
    f.dialogs.CloseLast(mrOk, name);
    if (message.isEmpty()) {
        // On success the input is the only dialog, the folder exists, and the new session is
        // selected.
        QCOMPARE(f.dialogs.Dialogs.size(), 1);
        QVERIFY(QFileInfo(f.SessionFolder(name)).isDir());
        QCOMPARE(f.sessions->CurrentSession(), name);
        QCOMPARE(f.Sessions().size(), 2);
    } else {
        // A refusal ends with an error message, leaves the sessions as they were, and selects
        // none.
        QCOMPARE(f.dialogs.Messages().last(), message);
        QCOMPARE(f.dialogs.Dialogs.last().type, TMsgDlgType::mtError);
        QCOMPARE(f.Sessions(), QStringList({"S"}));
        QCOMPARE(f.sessions->CurrentIndex(), -1);
    }
}

void TestSessionController::newSessionCancelled()
{
    TSessionsFixture f;
    f.Start();
    f.sessions->DoSessionAddAction();
    // Cancelling creates no folder, even with text typed.
    f.dialogs.CloseLast(mrCancel, QStringLiteral("X"));
    QVERIFY(!QFileInfo::exists(f.SessionFolder(QStringLiteral("X"))));
    QCOMPARE(f.sessions->Sessions().size(), 0);
}

void TestSessionController::renameSession_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("sessions");
    QTest::addColumn<QString>("message");

    QTest::newRow("other name") << "def" << QStringList({"def", "other"}) << "";
    // A rename that only changes letter case leaves the session named "abc" and shows no message.
    QTest::newRow("letter case only") << "ABC" << QStringList({"abc", "other"}) << "";
    QTest::newRow("taken") << "other" << QStringList({"abc", "other"}) << "Сессия с таким названием уже существует";
    QTest::newRow("invalid") << "a|b" << QStringList({"abc", "other"}) << "Недопустимые символы в названии";
}

void TestSessionController::renameSession()
{
    QFETCH(QString, newName);
    QFETCH(QStringList, sessions);
    QFETCH(QString, message);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("abc"));
    f.AddSession(QStringLiteral("other"));
    f.WriteResult(QStringLiteral("abc"), QStringLiteral("Изм_01"), 1);
    f.Start();
    f.SelectSession(QStringLiteral("abc"));
    f.sessions->DoSessionEditAction();
    // The rename dialog suggests the current name.
    QCOMPARE(f.InputDefault(), QStringLiteral("abc"));
    f.AnswerInput(newName, mrOk);
    QCOMPARE(f.Sessions(), sessions);
    QStringList onDisk = QDir(f.folders.SessionsPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    onDisk.sort();
    QCOMPARE(onDisk, sessions);
    // Whether the rename succeeds or is refused, the session's run stays loaded.
    QCOMPARE(f.Loaded(), QStringList({"Изм_01"}));
    if (message.isEmpty())
        QVERIFY(f.dialogs.Dialogs.isEmpty());
    else
        QCOMPARE(f.dialogs.Messages(), QStringList({message}));
}

void TestSessionController::copySession_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("loaded");

    // The copy dialog suggests the name with "_" appended. Accepting it copies the files and
    // selects the copy.
    QTest::newRow("default name") << "S_" << "S_" << QStringList({"A"});
    // Copying onto an existing session copies nothing over it, and just selects and loads that
    // session.
    QTest::newRow("existing session selected") << "T" << "T" << QStringList({"B"});
    // An invalid name leaves no session selected and the list empty.
    QTest::newRow("invalid name") << "S?" << "" << QStringList();
}

void TestSessionController::copySession()
{
    QFETCH(QString, newName);
    QFETCH(QString, selected);
    QFETCH(QStringList, loaded);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.AddSession(QStringLiteral("T"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    f.WriteResult(QStringLiteral("T"), QStringLiteral("B"), 2);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    f.sessions->DoSessionCopyAction();
    QCOMPARE(f.InputDefault(), QStringLiteral("S_"));
    f.AnswerInput(newName, mrOk);
    QCOMPARE(f.sessions->CurrentSession(), selected);
    QCOMPARE(f.Loaded(), loaded);
    QCOMPARE(f.model.rowCount(), loaded.size());
    if (newName == QLatin1String("S_"))
        QCOMPARE(f.Files(QStringLiteral("S_")), QStringList({"A.strc"}));
    QCOMPARE(f.Files(QStringLiteral("T")), QStringList({"B.strc"})); // nothing copied over it
    QCOMPARE(f.Files(QStringLiteral("S")), QStringList({"A.strc"}));
}

void TestSessionController::deleteSession()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.AddSession(QStringLiteral("T"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    f.sessions->DoSessionDelAction();
    // Deleting asks an OK/Cancel confirmation that names the session. Cancel keeps the folder.
    QCOMPARE(f.dialogs.Messages(), QStringList({"Удалить \"S\"?"}));
    QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtConfirmation);
    QCOMPARE(f.dialogs.Dialogs[0].buttons, TMsgDlgButtons::mbOKCancel);
    f.dialogs.CloseLast(mrCancel);
    QVERIFY(QFileInfo::exists(f.SessionFolder(QStringLiteral("S"))));
    f.sessions->DoSessionDelAction();
    f.dialogs.CloseLast(mrOk);
    QVERIFY(!QFileInfo::exists(f.SessionFolder(QStringLiteral("S"))));
    QCOMPARE(f.Sessions(), QStringList({"T"}));
    // After the delete no session is selected and the model is empty.
    QCOMPARE(f.sessions->CurrentIndex(), -1);
    QCOMPARE(f.model.rowCount(), 0);
    QVERIFY(f.model.Results().empty());
}

void TestSessionController::runsNeedASession()
{
    // A refused copy leaves no session selected: no runs stay listed, and
    // a run is neither saved nor deleted outside a session folder.
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(f.Loaded(), QStringList({"A"}));
    f.sessions->DoSessionCopyAction();
    f.AnswerInput(QStringLiteral("S?"), mrOk);
    QCOMPARE(f.sessions->CurrentSession(), QString());
    QVERIFY(f.model.Results().empty());
    QCOMPARE(f.model.rowCount(), 0);

    // Clears the dialogs recorded by the refused copy.
    f.dialogs.Dialogs.clear();
    TLSResult r;
    r.Descr = QStringLiteral("A");
    r.ReflectorCount = 2;
    // Saving and deleting a run are each refused with the same error when no session is selected.
    // Reaching QFAIL means no exception was thrown.
    for (const bool save : {true, false}) {
        try {
            if (save)
                f.sessions->SaveResult(r);
            else
                f.list->DeleteResult(&r);
            QFAIL("refused without a message");
        } catch (const EAppError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Необходимо выбрать сессию из списка или начать новую"));
        }
    }
    // Nothing was written at the sessions root, and the file in S was not deleted.
    QVERIFY(QDir(f.folders.SessionsPath()).entryList({QStringLiteral("*.strc")}, QDir::Files).isEmpty());
    QCOMPARE(f.Files(QStringLiteral("S")), QStringList({"A.strc"}));
}

void TestSessionController::numbering_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("nextNumber");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty session") << QStringList() << "Изм_" << 1 << "Изм_01" << 2 << "";
    // Изм_01 and Изм_02 are taken, so number 1 moves on to 3 and the next number becomes 4. The
    // notice names the first name that was taken.
    QTest::newRow("taken names skipped")
        << QStringList({"Изм_01", "Изм_02"}) << "Изм_" << 1 << "Изм_03" << 4
        << "Нумератор измерений: \"Изм_01\" уже существует.\r\nНумератор изменен\r\nНазвание текущего измерения: \"Изм_03\"";
    // TEST01 matches test01 ignoring ASCII case, so the run becomes test02 and the next number 3.
    QTest::newRow("ASCII case folded") << QStringList({"TEST01"}) << "test" << 1 << "test02" << 3
        << "Нумератор измерений: \"test01\" уже существует.\r\nНумератор изменен\r\nНазвание текущего измерения: \"test02\"";
    // ИЗМ_01 does not match Изм_01, because Cyrillic case is not folded, so number 1 is used.
    QTest::newRow("Cyrillic case not folded") << QStringList({"ИЗМ_01"}) << "Изм_" << 1 << "Изм_01" << 2 << "";
    // Numbers have at least two digits. From 100 on they take as many as they need.
    QTest::newRow("three digits") << QStringList() << "Изм_" << 100 << "Изм_100" << 101 << "";
    QTest::newRow("empty base") << QStringList() << "" << 1 << "01" << 2 << "";
}

void TestSessionController::numbering()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, base);
    QFETCH(int, number);
    QFETCH(QString, saved);
    QFETCH(int, nextNumber);
    QFETCH(QString, message);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    for (const QString &n : existing)
        f.WriteResult(QStringLiteral("S"), n, 1);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    f.sessions->SetBaseName(base);
    f.sessions->SetNextNumber(number);
    // Counts ShowResultIndicator signals, to check they wait for a notice to be closed.
    QSignalSpy shown(f.sessions.get(), &TSessionController::ShowResultIndicator);
    f.FinishRun(1500);
    QVERIFY(f.Files(QStringLiteral("S")).contains(saved + QStringLiteral(".strc")));
    QCOMPARE(f.sessions->NextNumber(), nextNumber);
    QCOMPARE(f.Loaded().last(), saved);
    // The new run is active, the run's success flag is reset after saving, and the new last row is
    // selected.
    QVERIFY(f.model.Results().back()->Active);
    QVERIFY(!f.runs->Run().FMeasureSuccesful);
    QCOMPARE(f.list->SelectedRow(), f.model.rowCount() - 1);
    if (message.isEmpty()) {
        QVERIFY(f.dialogs.Dialogs.isEmpty());
    } else {
        QCOMPARE(f.dialogs.Messages(), QStringList({message}));
        // A renumbering notice is informational. The indicator signal is held until it is closed
        // and then sent once.
        QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtInformation);
        QCOMPARE(shown.count(), 0);
        f.dialogs.CloseLast(mrOk);
        QCOMPARE(shown.count(), 1); // the final time is shown again once the notice is closed
    }
    TLSResult back;
    // The saved file holds the chosen name as Descr and the 1500 ms segment.
    back.LoadFromFile(f.SessionFolder(QStringLiteral("S")) + QLatin1Char('/') + saved + QStringLiteral(".strc"));
    QCOMPARE(back.Descr, saved);
    QCOMPARE(back.ReflectorTimesMs[0], 1500.0);
}

void TestSessionController::numberAtMaximum()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_100000000"), 1);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    f.sessions->SetNextNumber(100000000);
    f.FinishRun(1500);
    // Not lost and not written over the other run.
    QCOMPARE(f.Files(QStringLiteral("S")), QStringList({"Изм_100000000.strc", "Изм_100000000_1.strc"}));
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    // The single notice names the suffixed file.
    QVERIFY(f.dialogs.Messages()[0].contains(QStringLiteral("Изм_100000000_1")));
    // The number stays at the top of its range.
    QCOMPARE(f.sessions->NextNumber(), 100000000);
}

void TestSessionController::stoppedRunWritesNothing()
{
    // A run stopped by the device's button before its last reflector.
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    f.ConnectAndSettle();
    f.runs->btStartClick();
    QCOMPARE(f.runs->Mode(), TLSMode::lsmMeasure);
    // One pass, then the device's button command before the second reflector.
    f.link->Notify("1000,1,2\r\n#CMD:BTN1\r\n");
    QVERIFY(!f.runs->Run().FMeasureSuccesful);
    f.runs->Timer1Timer();
    // The tick returns the controller to idle without saving. No file is written, the number stays
    // 1, and nothing is listed.
    QCOMPARE(f.runs->Mode(), TLSMode::lsmIdle);
    QVERIFY(f.Files(QStringLiteral("S")).isEmpty());
    QCOMPARE(f.sessions->NextNumber(), 1);
    QVERIFY(f.model.Results().empty());
}

void TestSessionController::nameFieldStoresBaseName()
{
    TSessionsFixture f;
    f.Start();
    // No settings file exists before the name field is left.
    QVERIFY(!QFileInfo::exists(f.folders.SettingsFileName()));
    f.sessions->SetBaseName(QStringLiteral("Прогон_"));
    // Leaving the name field writes the base name into the settings file.
    f.sessions->eNameExit();
    TLSSettings s(f.folders.SettingsFileName());
    s.Load();
    QCOMPARE(s.BaseTestName, QStringLiteral("Прогон_"));
}

void TestSessionController::baseNameStartsFromSettings()
{
    TSessionsFixture f;
    f.settings.BaseTestName = QStringLiteral("Прогон_");
    // A controller built after the settings change takes its base name from them.
    TSessionController fresh(f.store, f.model, f.settings, f.dialogs, f.inputs, f.feedback, f.errors);
    QCOMPARE(fresh.BaseName(), QStringLiteral("Прогон_"));
}

void TestSessionController::editMeasurement_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QStringList>("files");

    // Keeping the name changes only the colour.
    QTest::newRow("colour only") << "test01" << 0xFFFF0000u << QStringList({"other.strc", "test01.strc"});
    // A letter-case-only change does rename the file, unlike a session rename.
    QTest::newRow("letter case") << "TEST01" << 0xFF0000FFu << QStringList({"TEST01.strc", "other.strc"});
    QTest::newRow("new name") << "Лыжа А" << 0xFF008000u << QStringList({"other.strc", "Лыжа А.strc"});
    // An empty name is accepted and gives a file named just ".strc".
    QTest::newRow("empty name") << "" << 0xFF008000u << QStringList({".strc", "other.strc"});
}

void TestSessionController::editMeasurement()
{
    QFETCH(QString, newName);
    QFETCH(quint32, color);
    QFETCH(QStringList, files);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("test01"), 1500);
    f.WriteResult(QStringLiteral("S"), QStringLiteral("other"), 1700);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(f.Loaded(), QStringList({"other", "test01"}));
    // The run is hidden before the edit, and the edit makes it active again.
    f.model.Result(1)->Active = false; // a hidden run is shown again
    f.list->SelectRow(1);
    f.list->DoEditAction();
    QCOMPARE(f.InputDefault(), QStringLiteral("test01"));
    f.AnswerInput(newName, mrOk, &color);
    QStringList onDisk = f.Files(QStringLiteral("S"));
    // Both lists are sorted the same way, since Files sorts with QDir's own name order.
    std::sort(files.begin(), files.end());
    std::sort(onDisk.begin(), onDisk.end());
    QCOMPARE(onDisk, files);
    QCOMPARE(f.Loaded(), QStringList({"other", newName}));
    // The edited run keeps its row and its measured time, takes the chosen colour, and the file on
    // disk holds the same colour.
    QCOMPARE(f.list->SelectedRow(), 1);
    const TLSResult &edited = *f.model.Results()[1];
    QCOMPARE(edited.Color, color);
    QVERIFY(edited.Active);
    QCOMPARE(edited.FinalTimeMs, 1500.0);
    TLSResult back;
    back.LoadFromFile(f.SessionFolder(QStringLiteral("S")) + QLatin1Char('/') + newName + QStringLiteral(".strc"));
    QCOMPARE(back.Color, color);
    QCOMPARE(back.ReflectorTimesMs[0], 1500.0);
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

void TestSessionController::editRefused_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    // Renaming Изм_01 to the name of the other run is refused.
    QTest::newRow("taken") << "Изм_02" << int(mrOk) << "Измерение с таким названием уже существует";
    QTest::newRow("invalid") << "a*b" << int(mrOk) << "Недопустимые символы в названии";
    QTest::newRow("cancel") << "new" << int(mrCancel) << "";
}

void TestSessionController::editRefused()
{
    QFETCH(QString, newName);
    QFETCH(int, result);
    QFETCH(QString, message);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_01"), 1);
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_02"), 2);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    f.list->SelectRow(0);
    f.list->DoEditAction();
    f.AnswerInput(newName, result);
    // Every refusal leaves the files and the list unchanged. A message appears only for refusals
    // after OK, and none for Cancel.
    QCOMPARE(f.Files(QStringLiteral("S")), QStringList({"Изм_01.strc", "Изм_02.strc"}));
    QCOMPARE(f.Loaded(), QStringList({"Изм_01", "Изм_02"}));
    QCOMPARE(f.dialogs.Messages(), message.isEmpty() ? QStringList() : QStringList({message}));
}

void TestSessionController::deleteMeasurement_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("selectedAfter"); // -1: empty list

    // Deleting a middle row keeps the same index selected, which now holds the next run.
    QTest::newRow("middle: the next one selected") << QStringList({"A", "B", "C"}) << 1 << 1;
    // Deleting the last row selects the new last row.
    QTest::newRow("last: the new last selected") << QStringList({"A", "B", "C"}) << 2 << 1;
    // Deleting the only run leaves the list empty with no row selected (-1).
    QTest::newRow("only: list empty") << QStringList({"A"}) << 0 << -1;
}

void TestSessionController::deleteMeasurement()
{
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    QFETCH(int, selectedAfter);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    for (const QString &n : names)
        f.WriteResult(QStringLiteral("S"), n, 1);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    f.list->SelectRow(selected);
    f.list->DoDeleteAction();
    // The confirmation names the selected run.
    QCOMPARE(f.dialogs.Messages(), QStringList({QStringLiteral("Удалить \"%1\"?").arg(names[selected])}));
    f.dialogs.CloseLast(mrOk);
    QStringList left = names;
    left.removeAt(selected);
    QCOMPARE(f.Loaded(), left);
    QStringList files;
    for (const QString &n : left)
        files << n + QStringLiteral(".strc");
    // Only the deleted run's file is gone from the folder.
    QCOMPARE(f.Files(QStringLiteral("S")), files);
    QCOMPARE(f.model.rowCount(), left.size());
    QCOMPARE(f.list->SelectedRow(), selectedAfter);
}

void TestSessionController::multiSelectMode()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    f.WriteResult(QStringLiteral("S"), QStringLiteral("B"), 2);
    f.Start();
    f.SelectSession(QStringLiteral("S"));
    QVERIFY(!f.list->ListMultiselect());
    f.list->btMultiSelectMouseDown();
    QVERIFY(f.list->ListMultiselect());
    const QModelIndex second = f.model.index(1);
    // In multi-select mode each row reports the mode through the rlMultiSelect role.
    QVERIFY(f.model.data(second, TResultListModel::rlMultiSelect).toBool());
    // Marking row 1 through rlMarked makes it the only multi-selected run.
    QVERIFY(f.model.setData(second, true, TResultListModel::rlMarked));
    QVERIFY(f.list->GetMultiSelected() == std::vector<TLSResult *>({f.model.Result(1)}));
    // Edit and delete still act on the selected row.
    f.list->SelectRow(0);
    f.list->DoDeleteAction();
    // Delete asks about the selected row 0, not the marked row 1.
    QCOMPARE(f.dialogs.Messages(), QStringList({"Удалить \"A\"?"}));
    f.dialogs.CloseLast(mrCancel);
    f.list->btMultiSelectMouseDown();
    QVERIFY(!f.list->ListMultiselect());
    // Leaving the mode clears the marks.
    QVERIFY(f.list->GetMultiSelected().empty());
    // Loading a session leaves the mode.
    f.list->btMultiSelectMouseDown();
    // Loading a session, even the one already loaded, switches multi-select off.
    f.sessions->LoadSession(QStringLiteral("S"));
    QVERIFY(!f.list->ListMultiselect());
}

void TestSessionController::messages()
{
    QCOMPARE(SessionTexts::DeleteQuestion(QStringLiteral("Трасса")), QStringLiteral("Удалить \"Трасса\"?"));
    // The renumbering notice has three CRLF-separated lines: the taken name, the change of number,
    // and the name now used.
    QCOMPARE(SessionTexts::RenumberedMessage(QStringLiteral("Изм_01"), QStringLiteral("Изм_03")),
             QStringLiteral("Нумератор измерений: \"Изм_01\" уже существует.\r\nНумератор изменен\r\n"
                            "Название текущего измерения: \"Изм_03\""));
    // The notice for no free number quotes both the taken name and the name used instead.
    const QString full = SessionTexts::NoFreeNumberMessage(QStringLiteral("R100000000"), QStringLiteral("R100000000_2"));
    QVERIFY(full.contains(QStringLiteral("\"R100000000\"")));
    QVERIFY(full.contains(QStringLiteral("\"R100000000_2\"")));
}

QTEST_MAIN(TestSessionController)
#include "tst_SessionController.moc"
