// The undo history of the list and session controllers, on a temporary data
// folder and a temporary desktop trash: every action on runs and sessions is
// undone and redone, the files on disk coming back byte for byte.
#include "ControllerFixture.h"

#include "FileHelpers.h"

#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "view/ResultListController.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QUndoStack>

namespace {

const QString kSession = QStringLiteral("S");
// A line no save of the program writes: a file that still holds it after
// an undo was given back its bytes, not saved again.
const QByteArray kHandNote = "; written by hand\r\n";

struct TUndoFixture : TControllerFixture
{
    // The desktop trash of this fixture alone.
    TUndoFixture()
    {
        // The home on the volume of the temporary folders: Qt takes the
        // home trash only for files on the home's volume.
        qputenv("HOME", QFile::encodeName(dataHome.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        trashHome = dataHome.path();
    }

    // The error messages shown so far.
    QStringList Errors() const
    {
        QStringList list;
        for (const auto &d : dialogs.Dialogs)
            if (d.type == TMsgDlgType::mtError)
                list << d.message;
        return list;
    }

    QString FileOf(const QString &AName, const QString &ASession = kSession) const
    {
        return SessionFolder(ASession) + QLatin1Char('/') + AName + QStringLiteral(".strc");
    }

    // A run of one 5 m segment per time, its file with a hand-written line.
    void WriteRun(const QString &AName, const QList<double> &ATimes, const QString &ASession = kSession)
    {
        TLSResult r;
        r.Descr = AName;
        r.Color = 0xFF102030;
        r.ReflectorCount = int(ATimes.size()) + 1;
        for (qsizetype i = 0; i < ATimes.size(); ++i) {
            r.ReflectorDistances[i] = 5.0;
            r.ReflectorTimesMs[i] = ATimes[i];
        }
        r.SaveToFile(FileOf(AName, ASession));
        QFile f(FileOf(AName, ASession));
        QVERIFY(f.open(QIODevice::Append));
        f.write(kHandNote);
    }

    void Open(const QStringList &ANames)
    {
        AddSession(kSession);
        double t = 1000;
        for (const QString &name : ANames)
            WriteRun(name, {t += 100, 2000});
        sessions->ListSessions();
        SelectSession(kSession);
    }

    // Every file under the sessions folder with its bytes.
    QMap<QString, QByteArray> Disk() const
    {
        QMap<QString, QByteArray> map;
        QDirIterator it(folders.SessionsPath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            map.insert(QDir(folders.SessionsPath()).relativeFilePath(path), ReadAll(path));
        }
        return map;
    }

    // Each run as "name colour shown".
    QStringList Listed() const
    {
        QStringList rows;
        for (const auto &r : model.Results())
            rows << QStringLiteral("%1 %2 %3").arg(r->Descr).arg(r->Color, 8, 16).arg(r->Active ? "shown" : "hidden");
        return rows;
    }

    QUndoStack &History() const { return sessions->History(); }

    void Mark(const QStringList &ANames)
    {
        if (!list->ListMultiselect())
            list->btMultiSelectMouseDown();
        for (int i = 0; i < model.rowCount(); ++i)
            if (ANames.contains(model.Result(i)->Descr))
                QVERIFY(model.setData(model.index(i), true, TResultListModel::rlMarked));
    }

    void SelectRun(const QString &AName)
    {
        for (int i = 0; i < model.Count(); ++i)
            if (model.Result(i)->Descr == AName)
                list->SelectRow(i);
    }

    // Names of what lies in the desktop trash, and of its records.
    QStringList Trashed(const QString &ASub = QStringLiteral("files")) const
    {
        return QDir(trashHome + QStringLiteral("/Trash/") + ASub).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dataHome;
    QString trashHome;
};

// Runs an action on a fresh fixture and checks that undo gives back the
// disk and the list exactly, and redo the state after the action.
// AKeptInTrash: what the undone action leaves in the trash.
void CheckUndoRedo(TUndoFixture &f, const std::function<void()> &AAction, const QStringList &AKeptInTrash = {})
{
    const QMap<QString, QByteArray> diskBefore = f.Disk();
    const QStringList listBefore = f.Listed();
    AAction();
    QVERIFY2(f.Errors().isEmpty(), qPrintable(f.Errors().join('\n')));
    const QMap<QString, QByteArray> diskAfter = f.Disk();
    const QStringList listAfter = f.Listed();
    QVERIFY(diskAfter != diskBefore || listAfter != listBefore);
    QCOMPARE(f.History().count(), 1);

    f.History().undo();
    QCOMPARE(f.Disk(), diskBefore);
    QCOMPARE(f.Listed(), listBefore);
    f.History().redo();
    QCOMPARE(f.Disk(), diskAfter);
    QCOMPARE(f.Listed(), listAfter);
    f.History().undo();
    QCOMPARE(f.Disk(), diskBefore);
    QCOMPARE(f.Listed(), listBefore);
    QVERIFY(f.Errors().isEmpty());
    // Nothing else of the action is left in the trash once it is undone.
    QCOMPARE(f.Trashed(), AKeptInTrash);
}

} // namespace

class TestUndoHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runActions_data();
    void runActions();
    void deletedFileLiesInTheTrash();
    void undoNeverOverwrites();
    void sessionActions_data();
    void sessionActions();
    void sessionUndoNeverOverwrites();
    void historyBelongsToTheSession();
    void failedActionIsNoEntry();
};

void TestUndoHistory::runActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("delete one") << "delete";
    QTest::newRow("delete several") << "deleteMany";
    QTest::newRow("rename and recolour") << "rename";
    QTest::newRow("recolour only") << "recolour";
    QTest::newRow("hide") << "hide";
    QTest::newRow("average keeping the sources") << "average";
    QTest::newRow("average deleting the sources") << "averageDelete";
    QTest::newRow("group") << "group";
}

void TestUndoHistory::runActions()
{
    QFETCH(QString, action);
    TUndoFixture f;
    f.Open({"A", "B", "C"});
    const auto run = [&] {
        if (action == "delete") {
            f.SelectRun("B");
            f.list->DoDeleteAction();
            f.dialogs.CloseLast(mrOk);
        } else if (action == "deleteMany") {
            f.list->DeleteResults({f.model.Result(0), f.model.Result(2)});
        } else if (action == "rename" || action == "recolour") {
            f.SelectRun("B");
            f.list->DoEditAction();
            TFakeInputDialogs::TDialog *dlg = f.inputs.Open();
            QVERIFY(dlg);
            if (action == "rename")
                dlg->stringValue = QStringLiteral("B2");
            dlg->colorValue = 0xFFAA0000;
            f.inputs.CloseLast(mrOk);
        } else if (action == "hide") {
            QVERIFY(f.model.setData(f.model.index(1), false, TResultListModel::rlShown));
        } else if (action == "average" || action == "averageDelete") {
            f.Mark({"A", "C"});
            f.list->DoGroupAction();
            TFakeInputDialogs::TDialog *dlg = f.inputs.Open();
            QVERIFY(dlg);
            dlg->stringValue = QStringLiteral("AC");
            dlg->boolValue = action == "averageDelete";
            f.inputs.CloseLast(mrOk);
        } else if (action == "group") {
            f.Mark({"A", "B"});
            f.list->DoAssignGroupAction();
            TFakeInputDialogs::TDialog *dlg = f.inputs.Open();
            QVERIFY(dlg);
            dlg->stringValue = QStringLiteral("Лыжа 7");
            f.inputs.CloseLast(mrOk);
        }
    };
    CheckUndoRedo(f, run);
    if (QTest::currentTestFailed())
        return;

    // What the action did, seen from outside once more.
    f.History().redo();
    const QStringList files = QDir(f.SessionFolder(kSession)).entryList(QDir::Files, QDir::Name);
    if (action == "delete") {
        QCOMPARE(files, QStringList({"A.strc", "C.strc"}));
    } else if (action == "deleteMany") {
        QCOMPARE(files, QStringList({"B.strc"}));
        f.History().undo();
        QCOMPARE(f.Listed().join(','), QStringLiteral("A ff102030 shown,B ff102030 shown,C ff102030 shown"));
    } else if (action == "rename") {
        QCOMPARE(files, QStringList({"A.strc", "B2.strc", "C.strc"}));
        QCOMPARE(f.Listed().value(1), QStringLiteral("B2 ffaa0000 shown"));
    } else if (action == "recolour" || action == "hide") {
        QCOMPARE(files, QStringList({"A.strc", "B.strc", "C.strc"}));
        TLSResult back;
        back.LoadFromFile(f.FileOf("B"));
        QCOMPARE(back.Color, action == "recolour" ? 0xFFAA0000u : 0xFF102030u);
        QCOMPARE(back.Active, action != "hide");
    } else if (action == "average") {
        QCOMPARE(files, QStringList({"A.strc", "AC.strc", "B.strc", "C.strc"}));
        QStringList shown;
        for (const QString &row : f.Listed())
            shown << row.section(' ', 0, 0) + QLatin1Char(' ') + row.section(' ', 2, 2);
        QCOMPARE(shown, QStringList({"AC shown", "A hidden", "B shown", "C hidden"}));
    } else if (action == "averageDelete") {
        QCOMPARE(files, QStringList({"AC.strc", "B.strc"}));
    } else if (action == "group") {
        for (const char *name : {"A", "B"}) {
            TLSResult back;
            back.LoadFromFile(f.FileOf(name));
            QCOMPARE(back.Group, QStringLiteral("Лыжа 7"));
            QVERIFY(!back.GroupDerived);
        }
        TLSResult c;
        c.LoadFromFile(f.FileOf("C"));
        QVERIFY(c.GroupDerived);
    }
}

void TestUndoHistory::deletedFileLiesInTheTrash()
{
    TUndoFixture f;
    f.Open({"A", "B"});
    const QByteArray bytes = ReadAll(f.FileOf("B"));
    f.list->DeleteResult(f.model.Result(1));
    // The file manager can restore it: the file and its record.
    QCOMPARE(f.Trashed(), QStringList({"B.strc"}));
    QCOMPARE(f.Trashed(QStringLiteral("info")), QStringList({"B.strc.trashinfo"}));
    QCOMPARE(ReadAll(f.dataHome.filePath(QStringLiteral("Trash/files/B.strc"))), bytes);
    const QByteArray info = ReadAll(f.dataHome.filePath(QStringLiteral("Trash/info/B.strc.trashinfo")));
    QVERIFY2(info.contains("Path=" + QUrl::toPercentEncoding(f.FileOf("B"), "/")), info.constData());
    f.History().undo();
    QCOMPARE(ReadAll(f.FileOf("B")), bytes);
    QCOMPARE(f.Trashed(), QStringList());
    QCOMPARE(f.Trashed(QStringLiteral("info")), QStringList());
}

void TestUndoHistory::undoNeverOverwrites()
{
    TUndoFixture f;
    f.Open({"A", "B"});
    f.list->DeleteResult(f.model.Result(1));
    // Meanwhile a file took the name (another program, a copy by hand).
    WriteAll(f.FileOf("B"), "newcomer");
    f.History().undo();
    QCOMPARE(ReadAll(f.FileOf("B")), QByteArray("newcomer"));
    QCOMPARE(f.Errors().size(), 1);
    QVERIFY2(f.Errors().first().contains(QStringLiteral("уже занято")), qPrintable(f.Errors().first()));
    // The deleted file stays in the trash, the list as it was, and the
    // entry is gone from the history.
    QCOMPARE(f.Trashed(), QStringList({"B.strc"}));
    QCOMPARE(f.Listed().size(), 1);
    QCOMPARE(f.History().count(), 0);

    // The same for a rename: the old name taken meanwhile.
    f.dialogs.Dialogs.clear();
    QFile::remove(f.FileOf("B"));
    f.SelectRun("A");
    f.list->DoEditAction();
    f.inputs.Open()->stringValue = QStringLiteral("A2");
    f.inputs.CloseLast(mrOk);
    WriteAll(f.FileOf("A"), "newcomer A");
    f.History().undo();
    QCOMPARE(ReadAll(f.FileOf("A")), QByteArray("newcomer A"));
    QVERIFY(QFile::exists(f.FileOf("A2")));
    QCOMPARE(f.Listed().value(0).section(' ', 0, 0), QStringLiteral("A2"));
    QCOMPARE(f.Errors().size(), 1);
}

void TestUndoHistory::sessionActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("rename") << "rename";
    QTest::newRow("copy") << "copy";
    QTest::newRow("delete") << "delete";
}

void TestUndoHistory::sessionActions()
{
    QFETCH(QString, action);
    TUndoFixture f;
    f.Open({"A", "B"});
    const auto selected = [&] { return f.sessions->CurrentSession() + QLatin1Char(':') + f.Listed().join(','); };
    const QString before = selected();
    const auto run = [&] {
        if (action == "rename") {
            f.sessions->DoSessionEditAction();
            f.inputs.Open()->stringValue = QStringLiteral("S2");
            f.inputs.CloseLast(mrOk);
        } else if (action == "copy") {
            f.sessions->DoSessionCopyAction();
            f.inputs.Open()->stringValue = QStringLiteral("S copy");
            f.inputs.CloseLast(mrOk);
        } else {
            f.sessions->DoSessionDelAction();
            f.dialogs.CloseLast(mrOk);
        }
    };
    // An undone copy goes to the trash: runs made in it meanwhile are kept.
    CheckUndoRedo(f, run, action == "copy" ? QStringList({"S copy"}) : QStringList());
    QCOMPARE(selected(), before);
    f.History().redo();
    if (action == "rename") {
        QCOMPARE(f.sessions->Sessions(), QStringList({"S2"}));
        QCOMPARE(f.sessions->CurrentSession(), QStringLiteral("S2"));
    } else if (action == "copy") {
        QCOMPARE(f.sessions->CurrentSession(), QStringLiteral("S copy"));
        QCOMPARE(f.Listed().size(), 2);
    } else {
        QCOMPARE(f.sessions->Sessions(), QStringList());
        QVERIFY(!f.sessions->HasSession());
        QCOMPARE(f.Trashed(), QStringList({"S"}));
    }
}

void TestUndoHistory::sessionUndoNeverOverwrites()
{
    TUndoFixture f;
    f.Open({"A"});
    f.sessions->DoSessionDelAction();
    f.dialogs.CloseLast(mrOk);
    // A new session of that name meanwhile, with a run of its own.
    f.AddSession(kSession);
    f.WriteRun(QStringLiteral("New"), {1500});
    f.History().undo();
    QCOMPARE(QDir(f.SessionFolder(kSession)).entryList(QDir::Files), QStringList({"New.strc"}));
    QCOMPARE(f.Trashed(), QStringList({"S"}));
    QCOMPARE(f.Errors().size(), 1);
}

void TestUndoHistory::historyBelongsToTheSession()
{
    TUndoFixture f;
    f.AddSession(QStringLiteral("T"));
    f.Open({"A", "B"});
    f.list->DeleteResult(f.model.Result(0));
    QVERIFY(f.History().canUndo());
    // The same session chosen again keeps it.
    f.SelectSession(kSession);
    QVERIFY(f.History().canUndo());
    f.SelectSession(QStringLiteral("T"));
    QCOMPARE(f.History().count(), 0);
    f.SelectSession(kSession);
    QCOMPARE(f.History().count(), 0);
    // A new session ends it too.
    f.list->DeleteResult(f.model.Result(0));
    QVERIFY(f.History().canUndo());
    f.sessions->SessionAddClosed(mrOk, QStringLiteral("U"));
    QCOMPARE(f.History().count(), 0);
}

void TestUndoHistory::failedActionIsNoEntry()
{
    TUndoFixture f;
    f.Open({"A", "B"});
    // An average whose name a file holds already: nothing changes.
    WriteAll(f.FileOf("AB"), "not ours");
    const QMap<QString, QByteArray> disk = f.Disk();
    f.Mark({"A", "B"});
    QVERIFY_THROWS_EXCEPTION(EAppError, f.list->AverageSelected(QStringLiteral("AB"), true));
    QCOMPARE(f.Disk(), disk);
    QCOMPARE(f.History().count(), 0);
    QCOMPARE(f.Listed().size(), 2);
}

QTEST_MAIN(TestUndoHistory)
#include "tst_UndoHistory.moc"
