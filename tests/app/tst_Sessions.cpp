/*
 * Tests session folders and their measurement (.strc) files through a real main window, with
 * message dialogs recorded and answered by the fixture: creating, renaming, copying and deleting
 * sessions, loading runs, numbering finished runs, and editing or deleting runs in the list. Each
 * test builds a fresh TSessionsFixture, puts sessions and files on disk before Create so the new
 * window finds them, then selects a session so its runs load. Recorded dialogs are answered with
 * f.dialogs.CloseLast, while the real input dialog is found and clicked by AnswerInput. Then the
 * test checks the result on disk, in the loaded runs and in the tree.
 */
#include "WindowFixture.h"

#include "storage/SessionTexts.h"

#include "dialogs/dlgInputFm.h"
#include "dialogs/ColorComboBox.h"
#include "storage/LSResult.h"
#include "view/TreeNode.h"
#include "ui_dlgInputFm.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The helpers that read or drive the window (Loaded, Sessions, FinishRun, AnswerInput,
// InputDefault) dereference window, so they need Create first; WriteResult and Files touch only
// the disk and may run before it.
struct TSessionsFixture : TWindowFixture
{
    // Writes a measurement file with one segment of ATimeMs.
    void WriteResult(const QString &ASession, const QString &AFileName, double ATimeMs, const QString &ADescr = QString())
    {
        TLSResult r;
        // ADescr lets the stored description differ from the file name, which shows that loading
        // names a run after its file and not after this field.
        r.Descr = ADescr.isEmpty() ? AFileName : ADescr;
        // Two reflectors with only index 0 set make a single segment whose time is ATimeMs.
        r.ReflectorCount = 2;
        r.ReflectorDistances[0] = 5;
        r.ReflectorTimesMs[0] = ATimeMs;
        // ".strc" is always appended, so "notes.txt" is saved as "notes.txt.strc" and still counts
        // as a measurement.
        r.SaveToFile(SessionFolder(ASession) + QLatin1Char('/') + AFileName + QStringLiteral(".strc"));
    }

    QStringList Files(const QString &ASession) const
    {
        // Hidden files are included so that a run renamed to an empty name, saved as ".strc", is
        // still seen.
        QStringList names = QDir(SessionFolder(ASession)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return names;
    }

    QStringList Loaded() const
    {
        QStringList names;
        // Descriptions in the controller's order, which is the load order the list shows.
        for (const auto &r : window->Results().Results())
            names << r->Descr;
        return names;
    }

    QStringList Sessions() const
    {
        QStringList names;
        for (int i = 0; i < Form(*window)->cbSession->count(); ++i)
            names << Form(*window)->cbSession->itemText(i);
        // Sorted, so checks do not depend on the order the selector keeps.
        names.sort();
        return names;
    }

    // Finishes a run of the current session as the reflector timing would.
    void FinishRun(double ATimeMs = 1500)
    {
        auto &run = window->Runs().Run();
        // NewResult takes the name from the current base name and number, so the tests set eName
        // and eNum before calling this.
        run.currRes = window->Sessions().NewResult();
        run.currRes->ReflectorTimesMs[0] = ATimeMs;
        // FinalTimeMs is derived from the segment time; 2345 ms here comes back as 2345.0 after a
        // restart.
        run.currRes->RecalcFinalTimeMs();
        // DoFinish saves only a successful run; stoppedRunWritesNothing leaves this false and
        // expects no file.
        run.FMeasureSuccesful = true;
        window->Sessions().DoFinish();
    }

    // The open input dialog, answered with AText and AResult.
    void AnswerInput(const QString &AText, int AResult, TAlphaColor *AColor = nullptr)
    {
        auto *dlg = window->findChild<TfmDlgInput *>();
        // On failure QVERIFY returns only from this helper, so the calling test goes on and fails
        // at its next check.
        QVERIFY(dlg);
        dlg->ui->eString->setText(AText);
        // The colour is set only when asked, so the dialog's own default is kept otherwise.
        if (AColor)
            dlg->ui->cbColor->SetColor(*AColor);
        if (AResult == mrOk)
            dlg->ui->btOk->click();
        else
            dlg->ui->btCancel->click();
        // Deferred deletes are flushed so a closed dialog scheduled for deletion no longer turns
        // up in the next findChild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString InputDefault() const
    {
        auto *dlg = window->findChild<TfmDlgInput *>();
        // With no dialog open a marker string is returned, so a comparison fails with a readable
        // value instead of dereferencing null.
        return dlg ? dlg->ui->eString->text() : QStringLiteral("<no dialog>");
    }
};

} // namespace

class TestSessions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionAcrossRestart();
    void loadOrderAndNames();
    void unreadableFilesSkipped();
    // Each _data slot fills QTest rows that the slot of the same name after it reads with QFETCH.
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
    void editMeasurement_data();
    void editMeasurement();
    void editRefused_data();
    void editRefused();
    void deleteMeasurement_data();
    void deleteMeasurement();
    void multiSelectMode();
    void messages();
};

void TestSessions::sessionAcrossRestart()
{
    TSessionsFixture f;
    f.Create();
    // With no session on disk the menu opens the input dialog straight away, and it is the only
    // recorded dialog.
    Form(*f.window)->mSessAdd->trigger();
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    QVERIFY(f.dialogs.Dialogs[0].isInput);
    QCOMPARE(f.dialogs.Dialogs[0].message, QStringLiteral("Наименование сессии"));
    // The proposed session name is today's date in yyyy_MM_dd form.
    QCOMPARE(f.dialogs.Dialogs[0].text, QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")));
    f.dialogs.CloseLast(mrOk, QStringLiteral("Трасса 1.5"));
    QCOMPARE(f.window->Sessions().CurrentSession(), QStringLiteral("Трасса 1.5"));
    f.FinishRun(2345);
    // The default base "Изм_" with number 1 gives "Изм_01", and the number field moves on to 2.
    QCOMPARE(f.Files(QStringLiteral("Трасса 1.5")), QStringList({"Изм_01.strc"}));
    QCOMPARE(Form(*f.window)->eNum->value(), 2);

    // Destroying the window and creating another over the same folders stands for a restart; no
    // session is selected after it, so nothing is loaded until SelectSession.
    f.window.reset();
    f.Create();
    QCOMPARE(f.Sessions(), QStringList({"Трасса 1.5"}));
    QVERIFY(f.window->Results().Results().empty());
    f.SelectSession(QStringLiteral("Трасса 1.5"));
    QCOMPARE(f.Loaded(), QStringList({"Изм_01"}));
    QCOMPARE(f.window->Results().Results()[0]->FinalTimeMs, 2345.0);
    QCOMPARE(Form(*f.window)->tw1->topLevelItemCount(), 1);
}

void TestSessions::loadOrderAndNames()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    // The files are written out of order to show how loading sorts them: by file name without
    // ".strc", with letter case ignored ("Изм_01" < "изм_02" < "Изм_10"), Latin before Cyrillic,
    // and readme.txt left out.
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_10"), 1);
    f.WriteResult(QStringLiteral("S"), QStringLiteral("изм_02"), 2);
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_01"), 3, QStringLiteral("Something else"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("notes.txt"), 4); // saved as notes.txt.strc
    QFile other(f.SessionFolder(QStringLiteral("S")) + QStringLiteral("/readme.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(f.Loaded(), QStringList({"notes.txt", "Изм_01", "изм_02", "Изм_10"}));
}

void TestSessions::unreadableFilesSkipped()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    QFile bad(f.SessionFolder(QStringLiteral("S")) + QStringLiteral("/B.strc"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // t0=abc is not a number, so this file fails to load while A and C still load.
    bad.write("[Header]\r\nReflectorCount=2\r\n[ReflectorTimes]\r\nt0=abc\r\n");
    bad.close();
    f.WriteResult(QStringLiteral("S"), QStringLiteral("C"), 3);
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(f.Loaded(), QStringList({"A", "C"}));
    QCOMPARE(Form(*f.window)->tw1->topLevelItemCount(), 2);
    // The single dialog is the error naming the skipped file.
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    QVERIFY(f.dialogs.Dialogs[0].message.contains(QStringLiteral("B.strc")));
    // The unreadable file's name is not given to a new run.
    Form(*f.window)->eName->setText(QStringLiteral("B"));
    Form(*f.window)->eNum->setValue(1);
    // Although B.strc was not loaded, its name still counts as taken for a new run.
    QVERIFY(!f.window->Sessions().CheckNewResultName(QStringLiteral("B"), false));
}

void TestSessions::newSessionNames_data()
{
    QTest::addColumn<QString>("name");
    // An empty message column means the name is accepted and the session is created.
    QTest::addColumn<QString>("message"); // empty: created

    // An empty name is refused with the same text as a taken one.
    QTest::newRow("empty") << "" << "Сессия с таким названием уже существует";
    QTest::newRow("taken") << "S" << "Сессия с таким названием уже существует";
    QTest::newRow("slash") << "a/b" << "Недопустимые символы в названии";
    QTest::newRow("colon") << "a:b" << "Недопустимые символы в названии";
    QTest::newRow("quote") << "a\"b" << "Недопустимые символы в названии";
    // Blanks and points are allowed as long as no forbidden character appears.
    QTest::newRow("blanks and points") << " . . x" << "";
    QTest::newRow("cyrillic") << "Трасса 1.5" << "";
}

void TestSessions::newSessionNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.Create();
    f.window->Sessions().DoSessionAddAction();
    f.dialogs.CloseLast(mrOk, name);
    if (message.isEmpty()) {
        // The only recorded dialog is the name input itself, so no error followed.
        QCOMPARE(f.dialogs.Dialogs.size(), 1);
        QVERIFY(QFileInfo(f.SessionFolder(name)).isDir());
        QCOMPARE(f.window->Sessions().CurrentSession(), name);
        QCOMPARE(f.Sessions().size(), 2);
    } else {
        QCOMPARE(f.dialogs.Messages().last(), message);
        QCOMPARE(f.dialogs.Dialogs.last().type, TMsgDlgType::mtError);
        QCOMPARE(f.Sessions(), QStringList({"S"}));
        // After a refusal nothing is selected in the selector.
        QCOMPARE(Form(*f.window)->cbSession->currentIndex(), -1);
    }
}

void TestSessions::newSessionCancelled()
{
    TSessionsFixture f;
    f.Create();
    f.window->Sessions().DoSessionAddAction();
    // Text typed before Cancel must not create a folder.
    f.dialogs.CloseLast(mrCancel, QStringLiteral("X"));
    QVERIFY(!QFileInfo::exists(f.SessionFolder(QStringLiteral("X"))));
    QCOMPARE(Form(*f.window)->cbSession->count(), 0);
}

void TestSessions::renameSession_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("sessions");
    QTest::addColumn<QString>("message");

    QTest::newRow("other name") << "def" << QStringList({"def", "other"}) << "";
    // A rename that changes only letter case keeps the old name and shows no message.
    QTest::newRow("letter case only") << "ABC" << QStringList({"abc", "other"}) << "";
    QTest::newRow("taken") << "other" << QStringList({"abc", "other"}) << "Сессия с таким названием уже существует";
    QTest::newRow("invalid") << "a|b" << QStringList({"abc", "other"}) << "Недопустимые символы в названии";
}

void TestSessions::renameSession()
{
    QFETCH(QString, newName);
    QFETCH(QStringList, sessions);
    QFETCH(QString, message);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("abc"));
    f.AddSession(QStringLiteral("other"));
    f.WriteResult(QStringLiteral("abc"), QStringLiteral("Изм_01"), 1);
    f.Create();
    f.SelectSession(QStringLiteral("abc"));
    Form(*f.window)->mSessEdit->trigger();
    QCOMPARE(f.InputDefault(), QStringLiteral("abc"));
    f.AnswerInput(newName, mrOk);
    QCOMPARE(f.Sessions(), sessions);
    // The folders on disk must match the selector, so a refused rename changes neither.
    QStringList onDisk = QDir(f.folders.SessionsPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    onDisk.sort();
    QCOMPARE(onDisk, sessions);
    // The session's run stays loaded whether the rename succeeds or is refused.
    QCOMPARE(f.Loaded(), QStringList({"Изм_01"}));
    if (message.isEmpty())
        QVERIFY(f.dialogs.Dialogs.isEmpty());
    else
        QCOMPARE(f.dialogs.Messages(), QStringList({message}));
}

void TestSessions::copySession_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("loaded");

    QTest::newRow("default name") << "S_" << "S_" << QStringList({"A"});
    // Copying onto an existing name selects that session and loads its own runs, without copying
    // anything into it.
    QTest::newRow("existing session selected") << "T" << "T" << QStringList({"B"});
    // An invalid name leaves no session selected and no runs loaded.
    QTest::newRow("invalid name") << "S?" << "" << QStringList();
}

void TestSessions::copySession()
{
    QFETCH(QString, newName);
    QFETCH(QString, selected);
    QFETCH(QStringList, loaded);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.AddSession(QStringLiteral("T"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    f.WriteResult(QStringLiteral("T"), QStringLiteral("B"), 2);
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    Form(*f.window)->mSessCopy->trigger();
    QCOMPARE(f.InputDefault(), QStringLiteral("S_"));
    f.AnswerInput(newName, mrOk);
    QCOMPARE(f.window->Sessions().CurrentSession(), selected);
    QCOMPARE(f.Loaded(), loaded);
    QCOMPARE(Form(*f.window)->tw1->topLevelItemCount(), loaded.size());
    // Only the accepted new name makes a folder whose contents can be checked.
    if (newName == QLatin1String("S_"))
        QCOMPARE(f.Files(QStringLiteral("S_")), QStringList({"A.strc"}));
    QCOMPARE(f.Files(QStringLiteral("T")), QStringList({"B.strc"})); // nothing copied over it
    QCOMPARE(f.Files(QStringLiteral("S")), QStringList({"A.strc"}));
}

void TestSessions::deleteSession()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.AddSession(QStringLiteral("T"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    Form(*f.window)->mSessDel->trigger();
    QCOMPARE(f.dialogs.Messages(), QStringList({"Удалить \"S\"?"}));
    QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtConfirmation);
    // Deletion is confirmed with OK/Cancel; Cancel must leave the folder in place.
    QCOMPARE(f.dialogs.Dialogs[0].buttons, TMsgDlgButtons::mbOKCancel);
    f.dialogs.CloseLast(mrCancel);
    QVERIFY(QFileInfo::exists(f.SessionFolder(QStringLiteral("S"))));
    Form(*f.window)->mSessDel->trigger();
    f.dialogs.CloseLast(mrOk);
    QVERIFY(!QFileInfo::exists(f.SessionFolder(QStringLiteral("S"))));
    QCOMPARE(f.Sessions(), QStringList({"T"}));
    // After the deletion nothing is selected and the run list is emptied.
    QCOMPARE(Form(*f.window)->cbSession->currentIndex(), -1);
    QCOMPARE(Form(*f.window)->tw1->topLevelItemCount(), 0);
    QVERIFY(f.window->Results().Results().empty());
}

void TestSessions::runsNeedASession()
{
    // A refused copy leaves no session selected: no runs stay listed, and
    // a run is neither saved nor deleted outside a session folder.
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    f.Create();
    TfmKorvane &w = *f.window;
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(f.Loaded(), QStringList({"A"}));
    Form(w)->mSessCopy->trigger();
    f.AnswerInput(QStringLiteral("S?"), mrOk);
    // The refused copy has cleared the current session.
    QCOMPARE(w.Sessions().CurrentSession(), QString());
    QVERIFY(w.Results().Results().empty());
    QCOMPARE(Form(w)->tw1->topLevelItemCount(), 0);

    f.dialogs.Dialogs.clear();
    TLSResult r;
    r.Descr = QStringLiteral("A");
    r.ReflectorCount = 2;
    // Saving and deleting are tried in turn; each must throw EAppError with the prompt to pick a
    // session, and QFAIL catches a call that returns normally.
    for (const bool save : {true, false}) {
        try {
            if (save)
                w.Sessions().SaveResult(r);
            else
                w.ResultList().DeleteResult(&r);
            QFAIL("refused without a message");
        } catch (const EAppError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Необходимо выбрать сессию из списка или начать новую"));
        }
    }
    // Nothing was written to the sessions root in place of a session folder.
    QVERIFY(QDir(f.folders.SessionsPath()).entryList({QStringLiteral("*.strc")}, QDir::Files).isEmpty());
    // Deleting a run named "A" outside a session leaves S's own A.strc alone.
    QCOMPARE(f.Files(QStringLiteral("S")), QStringList({"A.strc"}));
}

void TestSessions::numbering_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("nextNumber");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty session") << QStringList() << "Изм_" << 1 << "Изм_01" << 2 << "";
    // Numbers 01 and 02 are taken, so the run is saved as 03, the field moves to 4, and a notice
    // names the first clash and the name used.
    QTest::newRow("taken names skipped")
        << QStringList({"Изм_01", "Изм_02"}) << "Изм_" << 1 << "Изм_03" << 4
        << "Нумератор измерений: \"Изм_01\" уже существует.\r\nНумератор изменен\r\nНазвание текущего измерения: \"Изм_03\"";
    // Latin letters are compared without case: TEST01 blocks test01, so the run becomes test02 and
    // the next number is 3.
    QTest::newRow("ASCII case folded") << QStringList({"TEST01"}) << "test" << 1 << "test02" << 3
        << "Нумератор измерений: \"test01\" уже существует.\r\nНумератор изменен\r\nНазвание текущего измерения: \"test02\"";
    // Cyrillic case is not folded: ИЗМ_01 does not block Изм_01.
    QTest::newRow("Cyrillic case not folded") << QStringList({"ИЗМ_01"}) << "Изм_" << 1 << "Изм_01" << 2 << "";
    // Numbers get at least two digits: 1 becomes "01", while 100 stays "100".
    QTest::newRow("three digits") << QStringList() << "Изм_" << 100 << "Изм_100" << 101 << "";
    QTest::newRow("empty base") << QStringList() << "" << 1 << "01" << 2 << "";
}

void TestSessions::numbering()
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
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    Form(*f.window)->eName->setText(base);
    Form(*f.window)->eNum->setValue(number);
    f.FinishRun(1500);
    QVERIFY(f.Files(QStringLiteral("S")).contains(saved + QStringLiteral(".strc")));
    QCOMPARE(Form(*f.window)->eNum->value(), nextNumber);
    QCOMPARE(f.Loaded().last(), saved);
    // A newly saved run is shown on the chart (Active).
    QVERIFY(f.window->Results().Results().back()->Active);
    // After a finish the success flag is reset, so a second DoFinish would save nothing.
    QVERIFY(!f.window->Runs().Run().FMeasureSuccesful);
    // The new run becomes the current item, at the end of the tree.
    QCOMPARE(Form(*f.window)->tw1->currentItem(), Form(*f.window)->tw1->topLevelItem(Form(*f.window)->tw1->topLevelItemCount() - 1));
    if (message.isEmpty()) {
        QVERIFY(f.dialogs.Dialogs.isEmpty());
    } else {
        QCOMPARE(f.dialogs.Messages(), QStringList({message}));
        QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtInformation);
        // While the renumbering notice is open the result indicator stays hidden; closing it shows
        // the indicator and starts its display timer.
        QVERIFY(Form(*f.window)->pnlResultIndicator->isHidden());
        f.dialogs.CloseLast(mrOk);
        QVERIFY(!Form(*f.window)->pnlResultIndicator->isHidden()); // shown once the notice is closed
        QVERIFY(f.window->Overlay().tmResultDisplay->isActive());
    }
    TLSResult back;
    // Loading the file back confirms that the stored description equals the name it was saved
    // under.
    back.LoadFromFile(f.SessionFolder(QStringLiteral("S")) + QLatin1Char('/') + saved + QStringLiteral(".strc"));
    QCOMPARE(back.Descr, saved);
    QCOMPARE(back.ReflectorTimesMs[0], 1500.0);
}

void TestSessions::numberAtMaximum()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    // The name for number 100000000 is taken, and the number is not moved past 100000000 here, so
    // the run gets the suffix "_1" instead.
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_100000000"), 1);
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    Form(*f.window)->eNum->setValue(100000000);
    f.FinishRun(1500);
    // Not lost and not written over the other run.
    QCOMPARE(f.Files(QStringLiteral("S")), QStringList({"Изм_100000000.strc", "Изм_100000000_1.strc"}));
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    QVERIFY(f.dialogs.Messages()[0].contains(QStringLiteral("Изм_100000000_1")));
    // The number field stays at 100000000 rather than wrapping or growing.
    QCOMPARE(Form(*f.window)->eNum->value(), 100000000);
}

void TestSessions::stoppedRunWritesNothing()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    f.window->Runs().Run().currRes = f.window->Sessions().NewResult();
    // A run that did not succeed: DoFinish must write no file, keep number 1 and add no result.
    f.window->Runs().Run().FMeasureSuccesful = false;
    f.window->Sessions().DoFinish();
    QVERIFY(f.Files(QStringLiteral("S")).isEmpty());
    QCOMPARE(Form(*f.window)->eNum->value(), 1);
    QVERIFY(f.window->Results().Results().empty());
}

void TestSessions::nameFieldStoresBaseName()
{
    TSessionsFixture f;
    f.Create();
    // No settings file exists yet, so the one loaded below can only come from eNameExit.
    QVERIFY(!QFileInfo::exists(f.folders.SettingsFileName()));
    Form(*f.window)->eName->setText(QStringLiteral("Прогон_"));
    f.window->Sessions().eNameExit();
    TLSSettings s(f.folders.SettingsFileName());
    s.Load();
    QCOMPARE(s.BaseTestName, QStringLiteral("Прогон_"));
}

void TestSessions::editMeasurement_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QStringList>("files");

    // Colours are ARGB values; the file name is kept when only the colour changes.
    QTest::newRow("colour only") << "test01" << 0xFFFF0000u << QStringList({"other.strc", "test01.strc"});
    // A change of letter case alone does rename the file.
    QTest::newRow("letter case") << "TEST01" << 0xFF0000FFu << QStringList({"TEST01.strc", "other.strc"});
    QTest::newRow("new name") << "Лыжа А" << 0xFF008000u << QStringList({"other.strc", "Лыжа А.strc"});
    // An empty name is accepted and saved as ".strc".
    QTest::newRow("empty name") << "" << 0xFF008000u << QStringList({".strc", "other.strc"});
}

void TestSessions::editMeasurement()
{
    QFETCH(QString, newName);
    QFETCH(quint32, color);
    QFETCH(QStringList, files);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("test01"), 1500);
    f.WriteResult(QStringLiteral("S"), QStringLiteral("other"), 1700);
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(f.Loaded(), QStringList({"other", "test01"}));
    // The edited run starts hidden; accepting the edit must make it Active again.
    f.window->Results().Results()[1]->Active = false; // a hidden run is shown again
    Form(*f.window)->tw1->setCurrentItem(Form(*f.window)->tw1->topLevelItem(1));
    Form(*f.window)->mListEdit->trigger();
    QCOMPARE(f.InputDefault(), QStringLiteral("test01"));
    TAlphaColor c = color;
    f.AnswerInput(newName, mrOk, &c);
    QStringList onDisk = f.Files(QStringLiteral("S"));
    // Both lists go through the same sort, because QDir's name order and the expected list's order
    // need not agree for Cyrillic or case.
    std::sort(files.begin(), files.end());
    std::sort(onDisk.begin(), onDisk.end());
    QCOMPARE(onDisk, files);
    // The edited run keeps its place at index 1 even when its new name would sort first, as ""
    // does.
    QCOMPARE(f.Loaded(), QStringList({"other", newName}));
    QCOMPARE(Form(*f.window)->tw1->currentItem(), Form(*f.window)->tw1->topLevelItem(1));
    const TLSResult &edited = *f.window->Results().Results()[1];
    QCOMPARE(edited.Color, color);
    QVERIFY(edited.Active);
    // Renaming and recolouring keep the measured times.
    QCOMPARE(edited.FinalTimeMs, 1500.0);
    TLSResult back;
    back.LoadFromFile(f.SessionFolder(QStringLiteral("S")) + QLatin1Char('/') + newName + QStringLiteral(".strc"));
    QCOMPARE(back.Color, color);
    QCOMPARE(back.ReflectorTimesMs[0], 1500.0);
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

void TestSessions::editRefused_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("taken") << "Изм_02" << int(mrOk) << "Измерение с таким названием уже существует";
    QTest::newRow("invalid") << "a*b" << int(mrOk) << "Недопустимые символы в названии";
    // Cancel leaves everything unchanged and shows no message.
    QTest::newRow("cancel") << "new" << int(mrCancel) << "";
}

void TestSessions::editRefused()
{
    QFETCH(QString, newName);
    QFETCH(int, result);
    QFETCH(QString, message);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_01"), 1);
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_02"), 2);
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    Form(*f.window)->tw1->setCurrentItem(Form(*f.window)->tw1->topLevelItem(0));
    f.window->ResultList().DoEditAction();
    f.AnswerInput(newName, result);
    // Neither a refused nor a cancelled edit renames a file.
    QCOMPARE(f.Files(QStringLiteral("S")), QStringList({"Изм_01.strc", "Изм_02.strc"}));
    QCOMPARE(f.Loaded(), QStringList({"Изм_01", "Изм_02"}));
    QCOMPARE(f.dialogs.Messages(), message.isEmpty() ? QStringList() : QStringList({message}));
}

void TestSessions::deleteMeasurement_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    // selectedAfter is the row that should become current after the deletion.
    QTest::addColumn<int>("selectedAfter"); // -1: empty tree

    // Deleting row 1 of A, B, C makes C, now at row 1, the current item.
    QTest::newRow("middle: the next one selected") << QStringList({"A", "B", "C"}) << 1 << 1;
    // Deleting the last row makes the new last row (B, row 1) current.
    QTest::newRow("last: the new last selected") << QStringList({"A", "B", "C"}) << 2 << 1;
    QTest::newRow("only: tree empty") << QStringList({"A"}) << 0 << -1;
}

void TestSessions::deleteMeasurement()
{
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    QFETCH(int, selectedAfter);
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    for (const QString &n : names)
        f.WriteResult(QStringLiteral("S"), n, 1);
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    Form(*f.window)->tw1->setCurrentItem(Form(*f.window)->tw1->topLevelItem(selected));
    Form(*f.window)->mListDel->trigger();
    QCOMPARE(f.dialogs.Messages(), QStringList({QStringLiteral("Удалить \"%1\"?").arg(names[selected])}));
    f.dialogs.CloseLast(mrOk);
    QStringList left = names;
    left.removeAt(selected);
    QCOMPARE(f.Loaded(), left);
    QStringList files;
    for (const QString &n : left)
        files << n + QStringLiteral(".strc");
    QCOMPARE(f.Files(QStringLiteral("S")), files);
    QCOMPARE(Form(*f.window)->tw1->topLevelItemCount(), left.size());
    if (selectedAfter < 0)
        QVERIFY(!Form(*f.window)->tw1->currentItem());
    else
        QCOMPARE(Form(*f.window)->tw1->currentItem(), Form(*f.window)->tw1->topLevelItem(selectedAfter));
}

void TestSessions::multiSelectMode()
{
    TSessionsFixture f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"), 1);
    f.WriteResult(QStringLiteral("S"), QStringLiteral("B"), 2);
    f.Create();
    f.SelectSession(QStringLiteral("S"));
    QVERIFY(!f.window->ResultList().ListMultiselect());
    // Each call toggles the list's multi-select mode; the button's style sheet shows it with
    // #FFFFFF when on and #000000 when off.
    f.window->ResultList().btMultiSelectMouseDown();
    QVERIFY(f.window->ResultList().ListMultiselect());
    QVERIFY(Form(*f.window)->btMultiSelect->styleSheet().contains(QStringLiteral("#FFFFFF")));
    auto *item = ResultTreeItem(Form(*f.window)->tw1, 1);
    QVERIFY(item->MultiSelectMode());
    // Marking an item in the tree is what GetMultiSelectedItems reports.
    item->SetIsMultiSelected(true);
    QCOMPARE(f.window->ResultList().GetMultiSelectedItems(), QList<TResultTreeItem *>({item}));
    // Edit and delete still act on the selected item.
    Form(*f.window)->tw1->setCurrentItem(Form(*f.window)->tw1->topLevelItem(0));
    // Delete still asks about the current item (A), not the multi-selected B.
    f.window->ResultList().DoDeleteAction();
    QCOMPARE(f.dialogs.Messages(), QStringList({"Удалить \"A\"?"}));
    f.dialogs.CloseLast(mrCancel);
    f.window->ResultList().btMultiSelectMouseDown();
    QVERIFY(!f.window->ResultList().ListMultiselect());
    QVERIFY(Form(*f.window)->btMultiSelect->styleSheet().contains(QStringLiteral("#000000")));
    // Turning the mode off clears the marks.
    QVERIFY(f.window->ResultList().GetMultiSelectedItems().isEmpty());
    // Loading a session leaves the mode.
    f.window->ResultList().btMultiSelectMouseDown();
    // Reloading a session, even the same one, leaves multi-select mode.
    f.window->Sessions().LoadSession(QStringLiteral("S"));
    QVERIFY(!f.window->ResultList().ListMultiselect());
}

void TestSessions::messages()
{
    // Checks the message builders on their own, apart from any window.
    QCOMPARE(SessionTexts::DeleteQuestion(QStringLiteral("Трасса")), QStringLiteral("Удалить \"Трасса\"?"));
    QCOMPARE(SessionTexts::RenumberedMessage(QStringLiteral("Изм_01"), QStringLiteral("Изм_03")),
             QStringLiteral("Нумератор измерений: \"Изм_01\" уже существует.\r\nНумератор изменен\r\n"
                            "Название текущего измерения: \"Изм_03\""));
    // Only the quoted names are checked in the no-free-number message, not its full wording.
    const QString full = SessionTexts::NoFreeNumberMessage(QStringLiteral("R100000000"), QStringLiteral("R100000000_2"));
    QVERIFY(full.contains(QStringLiteral("\"R100000000\"")));
    QVERIFY(full.contains(QStringLiteral("\"R100000000_2\"")));
}

QTEST_MAIN(TestSessions)
#include "tst_Sessions.moc"
