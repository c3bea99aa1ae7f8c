// Ordering and averaging of the list of runs by the list controller, on a
// temporary data folder: what the list model and the files hold after.
#include "ControllerFixture.h"

#include "FileHelpers.h"

#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "view/ResultListController.h"

namespace {

const QString kSession = QStringLiteral("S");

struct TListFixture : TControllerFixture
{
    // Builds "<session folder>/<name>.strc". An empty name gives a file named only ".strc", which
    // is hidden on Unix-like systems, so Files() lists hidden entries too.
    QString FileOf(const QString &AName) const { return SessionFolder(kSession) + QLatin1Char('/') + AName + QStringLiteral(".strc"); }

    // A measurement file with segments of the given times (ms), 5 m each
    // unless ADistances says otherwise.
    void WriteRun(const QString &AName, const QList<double> &ATimes, const QList<double> &ADistances = {})
    {
        TLSResult r;
        r.Descr = AName;
        // N segment times need N + 1 reflectors. For example, {1000, 2000} gives a count of 3,
        // which is what the averaged run reports in average().
        r.ReflectorCount = int(ATimes.size()) + 1;
        for (qsizetype i = 0; i < ATimes.size(); ++i) {
            // value(i, 5.0) falls back to 5 m for every index past the end of ADistances. An empty
            // list gives all 5 m, and {5, 6} in differentLayouts makes a second segment that
            // differs from the other runs.
            r.ReflectorDistances[i] = ADistances.value(i, 5.0);
            r.ReflectorTimesMs[i] = ATimes[i];
        }
        r.SaveToFile(FileOf(AName));
    }

    // Writes the runs and loads the session.
    void Open(const QList<std::pair<QString, QList<double>>> &ARuns)
    {
        // The session folder must exist before the files are written into it. Selecting the
        // session last means the load sees every file.
        AddSession(kSession);
        for (const auto &[name, times] : ARuns)
            WriteRun(name, times);
        SelectSession(kSession);
    }

    // Names in the order the model stores its results. ShownNames() reads the same rows through
    // the display role, so comparing both checks that storage and view agree.
    QStringList Loaded() const
    {
        QStringList names;
        for (const auto &r : model.Results())
            names << r->Descr;
        return names;
    }

    // The names as a view of the model shows them.
    QStringList ShownNames() const
    {
        QStringList names;
        for (int i = 0; i < model.rowCount(); ++i)
            names << model.index(i).data(Qt::DisplayRole).toString();
        return names;
    }

    QStringList Files() const
    {
        // Sorted by name and including hidden files. It is compared with WithExtension(), which
        // also sorts, and with Contents() snapshots.
        return QDir(SessionFolder(kSession)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Every file of the session with its bytes.
    QMap<QString, QByteArray> Contents() const
    {
        // A byte-for-byte snapshot of the session folder. Tests compare it before and after a
        // refused or failed action to prove nothing on disk changed.
        QMap<QString, QByteArray> map;
        for (const QString &f : Files())
            map.insert(f, ReadAll(SessionFolder(kSession) + QLatin1Char('/') + f));
        return map;
    }

    // Returns the first run with that name, or nullptr when none has it. The averaging test relies
    // on the null case to skip sources that were deleted.
    const TLSResult *Find(const QString &AName) const
    {
        for (const auto &r : model.Results())
            if (r->Descr == AName)
                return r.get();
        return nullptr;
    }

    // Multi-select mode on, then the runs of the given names marked as a
    // click on their rows marks them.
    void Mark(const QStringList &ANames)
    {
        // The button is pressed only while the mode is off, so calling Mark twice does not press
        // it again. Names that match no row are skipped without error. Mark({}) still switches the
        // mode on, as nothingMarked uses.
        if (!list->ListMultiselect())
            list->btMultiSelectMouseDown();
        QVERIFY(list->ListMultiselect());
        for (int i = 0; i < model.rowCount(); ++i)
            if (ANames.contains(model.Result(i)->Descr))
                QVERIFY(model.setData(model.index(i), true, TResultListModel::rlMarked));
    }

    QStringList MarkedNames() const
    {
        QStringList names;
        // Follows the order GetMultiSelected returns, which the tests compare with their marked
        // lists.
        for (const TLSResult *r : list->GetMultiSelected())
            names << r->Descr;
        return names;
    }

    // Answers the open input dialog.
    void Answer(const QString &AName, bool ADelete, int AResult = mrOk)
    {
        // Exactly one input dialog must be open. It is filled in, closed with AResult (default
        // mrOk), and then no further input dialog may be open. A refused or repeated prompt
        // therefore fails here. QVERIFY returns from this helper only, but the failure is still
        // recorded for the test.
        TFakeInputDialogs::TDialog *dlg = inputs.Open();
        QVERIFY(dlg);
        dlg->stringValue = AName;
        dlg->boolValue = ADelete;
        inputs.CloseLast(AResult);
        QVERIFY(!inputs.Open());
    }

    // Reads a measurement file back as the session load would.
    std::unique_ptr<TLSResult> Reload(const QString &AName) const
    {
        // A fresh object read from disk, independent of the model, so checks see what was actually
        // written.
        auto r = std::make_unique<TLSResult>();
        r->LoadFromFile(FileOf(AName));
        return r;
    }
};

// Appends the extension and sorts, so the result can be compared with Files() whatever order the
// names were given in.
QStringList WithExtension(const QStringList &ANames)
{
    QStringList files;
    for (const QString &n : ANames)
        files << n + QStringLiteral(".strc");
    files.sort();
    return files;
}

} // namespace

class TestResultListController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortButton();
    void sortKeepsMultiSelectMode();
    void average_data();
    void average();
    void oneMarkedRun_data();
    void oneMarkedRun();
    void averageTwiceGetsNewNames();
    void averageLeavesDamagedRun();
    void differentLayouts();
    void refusedName_data();
    void refusedName();
    void outsideMultiSelect();
    void failedWriteLosesNothing();
    void nothingMarked();
    void modelGoesFirst();
};

void TestResultListController::sortButton()
{
    TListFixture f;
    // Final times are chosen so the time order differs from both the load order and the name
    // order: Ёж 500, B 1000, ёж 1500, abc 2000, Яблоко 2500, b 3000.
    f.Open({{"b", {3000}}, {"B", {1000}}, {"Яблоко", {2500}}, {"ёж", {1500}}, {"abc", {2000}}, {"Ёж", {500}}});
    QCOMPARE(f.list->SortMode(), TLSSortMode::smByName);
    const QStringList loaded = f.Loaded();

    // Each press switches between name and final-time order. Only the list is reordered.
    f.list->Button2MouseDown();
    QCOMPARE(f.list->SortMode(), TLSSortMode::smByFinalTime);
    const QStringList byTime({"Ёж", "B", "ёж", "abc", "Яблоко", "b"});
    QCOMPARE(f.Loaded(), byTime);
    QCOMPARE(f.ShownNames(), byTime);

    f.list->Button2MouseDown();
    QCOMPARE(f.list->SortMode(), TLSSortMode::smByName);
    // By code unit: Latin capitals, small letters, then Ё, Я, ё.
    const QStringList byName({"B", "abc", "b", "Ёж", "Яблоко", "ёж"});
    QCOMPARE(f.Loaded(), byName);
    QCOMPARE(f.ShownNames(), byName);
    QVERIFY(loaded != byName); // the load order is another one
    // Nothing on disk changes.
    QCOMPARE(f.Files(), WithExtension(byName));
    // Sorting shows no message dialog.
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

void TestResultListController::sortKeepsMultiSelectMode()
{
    TListFixture f;
    // A has 3000 ms and B 1000 ms, so sorting by time swaps them while A is marked.
    f.Open({{"A", {3000}}, {"B", {1000}}});
    f.Mark({"A"});
    f.list->Button2MouseDown();
    QCOMPARE(f.ShownNames(), QStringList({"B", "A"}));
    QVERIFY(f.list->ListMultiselect());
    // Every row, marked or not, must still report multi-select mode after the reorder.
    for (int i = 0; i < f.model.rowCount(); ++i)
        QVERIFY(f.model.index(i).data(TResultListModel::rlMultiSelect).toBool());
}

void TestResultListController::average_data()
{
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<bool>("deleteSources");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("name"); // what the user leaves in the field
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("position");

    // In every row the average is inserted just before the sources, at row 1, not in name order.
    // Where sources are kept, AM stands before A although A sorts first. In the third row, Лыжа 3
    // stands before Z, even though Cyrillic code units come after Latin.
    QTest::newRow("three runs, sources deleted")
        << QStringList({"A", "B", "C"}) << true << "AM" << "AM" << QStringList({"0", "AM", "Z"}) << 1;
    QTest::newRow("three runs, sources kept")
        << QStringList({"A", "B", "C"}) << false << "AM" << "AM" << QStringList({"0", "AM", "A", "B", "C", "Z"}) << 1;
    QTest::newRow("own name, apart in the list")
        << QStringList({"C", "A", "B"}) << true << "AM" << "Лыжа 3" << QStringList({"0", "Лыжа 3", "Z"}) << 1;
    // An empty answer falls back to the proposed name; avgName below does the same.
    QTest::newRow("empty name given") << QStringList({"B", "C", "A"}) << false << "AM" << ""
                                      << QStringList({"0", "AM", "A", "B", "C", "Z"}) << 1;
}

void TestResultListController::average()
{
    QFETCH(QStringList, marked);
    QFETCH(bool, deleteSources);
    QFETCH(QString, defaultName);
    QFETCH(QString, name);
    QFETCH(QStringList, list);
    QFETCH(int, position);
    TListFixture f;
    // Segment means are (1000+1100+1200)/3 = 1100 and (2000+2100+2200)/3 = 2100, so the final time
    // is 1100 + 2100 = 3200. Runs 0 and Z have other times and would shift these means if they
    // were wrongly included.
    f.Open({{"0", {900, 900}}, {"A", {1000, 2000}}, {"B", {1100, 2100}}, {"C", {1200, 2200}}, {"Z", {5000, 5000}}});
    const QMap<QString, QByteArray> before = f.Contents();
    f.Mark(marked);

    f.list->DoGroupAction();
    const TFakeInputDialogs::TDialog *dlg = f.inputs.Open();
    QVERIFY(dlg);
    QCOMPARE(dlg->caption, QStringLiteral("Усреднить результат"));
    QCOMPARE(dlg->stringLabel, QStringLiteral("Новое название"));
    QCOMPARE(dlg->stringValue, defaultName);
    QCOMPARE(dlg->boolLabel, QStringLiteral("Удалить исходные"));
    // The delete-sources box starts checked, whatever the test then answers.
    QVERIFY(dlg->boolValue);
    QVERIFY(dlg->colorLabel.isEmpty()); // no colour row
    f.Answer(name, deleteSources);

    QVERIFY(f.dialogs.Dialogs.isEmpty());
    const QString avgName = name.isEmpty() ? defaultName : name;
    QCOMPARE(f.Loaded(), list);
    QCOMPARE(f.ShownNames(), list);
    QCOMPARE(f.list->SelectedRow(), position);
    // A successful average leaves multi-select mode and clears every mark.
    QVERIFY(!f.list->ListMultiselect());
    QVERIFY(f.list->GetMultiSelected().empty());

    const TLSResult *avg = f.Find(avgName);
    QVERIFY(avg);
    QVERIFY(avg->Active);
    QCOMPARE(avg->ReflectorCount, 3);
    QCOMPARE(avg->ReflectorTimesMs[0], 1100.0);
    QCOMPARE(avg->ReflectorTimesMs[1], 2100.0);
    QCOMPARE(avg->FinalTimeMs, 3200.0);
    // Find returns null for deleted sources, so only kept sources are checked. Each must be
    // inactive, not shown, and in a colour different from the average's.
    for (const QString s : {"A", "B", "C"})
        if (const TLSResult *src = f.Find(s)) {
            QVERIFY(!src->Active); // hidden
            QVERIFY(avg->Color != src->Color);
            // Loaded() follows the model's rows, so its index is the row to query.
            QVERIFY(!f.model.index(int(f.Loaded().indexOf(s))).data(TResultListModel::rlShown).toBool());
        }

    // On disk: the new file, and the sources deleted or untouched.
    QCOMPARE(f.Files(), WithExtension(list));
    // The average's file round-trips its final time, the sources' 5 m distances, its colour and
    // its active flag.
    const std::unique_ptr<TLSResult> back = f.Reload(avgName);
    QCOMPARE(back->FinalTimeMs, 3200.0);
    QCOMPARE(back->ReflectorDistances[1], 5.0);
    QCOMPARE(back->Color, avg->Color);
    QVERIFY(back->Active);
    // All other files, kept sources included, are byte-identical to the snapshot, so hiding a
    // source is not written to its file.
    for (const QString &file : f.Files())
        if (file != avgName + QStringLiteral(".strc"))
            QCOMPARE(ReadAll(f.SessionFolder(kSession) + QLatin1Char('/') + file), before.value(file));

    // Reloaded, the kept sources are shown as before; the average stands
    // in name order.
    f.sessions->LoadSession(kSession);
    // Every run, kept sources included, is active after the reload, which confirms hiding lasted
    // only for the session in memory.
    for (const auto &r : f.model.Results())
        QVERIFY2(r->Active, qPrintable(r->Descr));
}

void TestResultListController::oneMarkedRun_data()
{
    QTest::addColumn<QStringList>("otherFiles"); // present before the session is loaded
    QTest::addColumn<QString>("expected");

    // The proposed name is the run's name plus M, and the first free _1, _2 suffix if that is
    // taken. A run with an empty name gives plain M.
    QTest::newRow("free") << QStringList() << "AM";
    QTest::newRow("name listed") << QStringList({"AM"}) << "AM_1";
    QTest::newRow("name and first suffix listed") << QStringList({"AM", "AM_1"}) << "AM_2";
    QTest::newRow("empty run name") << QStringList() << "M";
}

void TestResultListController::oneMarkedRun()
{
    QFETCH(QStringList, otherFiles);
    QFETCH(QString, expected);
    // The empty-name row is recognised by its expected name M.
    const QString run = expected == QLatin1String("M") ? QString() : QStringLiteral("A");
    TListFixture f;
    f.AddSession(kSession);
    // These files are written before the load, so the model lists them and their names count as
    // taken.
    for (const QString &n : otherFiles)
        f.WriteRun(n, {4000});
    f.Open({{run, {1234.5}}});
    f.Mark({run});
    f.list->DoGroupAction();
    QVERIFY(f.inputs.Open());
    QCOMPARE(f.inputs.Open()->stringValue, QString()); // one run: no proposal
    // With one run, the dialog proposes nothing, so an empty answer makes the controller use the
    // generated name.
    f.Answer(QString(), false);

    QVERIFY(f.dialogs.Dialogs.isEmpty());
    const TLSResult *avg = f.Find(expected);
    QVERIFY(avg);
    QCOMPARE(avg->FinalTimeMs, 1234.5);
    // The source is hidden even though it is kept.
    QVERIFY(!f.Find(run)->Active);
    QVERIFY(f.Files().contains(expected + QStringLiteral(".strc")));
    QCOMPARE(f.Reload(expected)->ReflectorTimesMs[0], 1234.5);
    // Just before the run it was made from.
    QCOMPARE(f.Loaded().indexOf(expected) + 1, f.Loaded().indexOf(run));
}

void TestResultListController::averageTwiceGetsNewNames()
{
    TListFixture f;
    f.Open({{"A", {1000}}, {"B", {3000}}});
    // A file the list does not hold (unreadable) still takes its name.
    WriteAll(f.FileOf(QStringLiteral("AM_1")), "[Header]\r\nReflectorCount=2\r\n[ReflectorTimes]\r\nt0=x\r\n");
    // The first pass gets AM. On the second, AM is listed and AM_1 exists only on disk, so the
    // name becomes AM_2. Each average of the single run A has a final time of 1000.
    for (int pass = 0; pass < 2; ++pass) {
        f.Mark({"A"});
        f.list->DoGroupAction();
        f.Answer(QString(), false);
    }
    QCOMPARE(f.Loaded(), QStringList({"AM", "AM_2", "A", "B"}));
    QCOMPARE(f.Files(), WithExtension({"A", "AM", "AM_1", "AM_2", "B"}));
    // The file that took the name is left untouched.
    QCOMPARE(ReadAll(f.FileOf(QStringLiteral("AM_1"))), QByteArray("[Header]\r\nReflectorCount=2\r\n[ReflectorTimes]\r\nt0=x\r\n"));
    QCOMPARE(f.Reload(QStringLiteral("AM"))->FinalTimeMs, 1000.0);
    QCOMPARE(f.Reload(QStringLiteral("AM_2"))->FinalTimeMs, 1000.0);
}

void TestResultListController::averageLeavesDamagedRun()
{
    TListFixture f;
    f.Open({{"A", {1000, 2000}}, {"B", {1100, 2100}}, {"C", {9000, 9000}}});
    const QByteArray damaged = ReadAll(f.FileOf(QStringLiteral("C")));
    // C's file turned out damaged: it is no source, so it is neither hidden
    // nor deleted with the sources.
    f.model.Result(int(f.Loaded().indexOf(QStringLiteral("C"))))->Damaged = true;
    f.Mark({"A", "B", "C"});
    f.list->DoGroupAction();
    f.Answer(QStringLiteral("AM"), true);

    QVERIFY(f.dialogs.Dialogs.isEmpty());
    QCOMPARE(f.Loaded(), QStringList({"AM", "C"}));
    QCOMPARE(f.Files(), WithExtension({"AM", "C"}));
    QCOMPARE(ReadAll(f.FileOf(QStringLiteral("C"))), damaged);
    QVERIFY(f.Find(QStringLiteral("C"))->Active);
    QCOMPARE(f.Find(QStringLiteral("AM"))->FinalTimeMs, 3100.0);
}

void TestResultListController::differentLayouts()
{
    TListFixture f;
    f.AddSession(kSession);
    f.WriteRun(QStringLiteral("A"), {1000, 2000});
    // B differs from A in its second distance, and C has three segments instead of two. Each
    // marked combination below mixes layouts and must be refused.
    f.WriteRun(QStringLiteral("B"), {1000, 2000}, {5, 6});
    f.WriteRun(QStringLiteral("C"), {1000, 2000, 3000});
    f.SelectSession(kSession);
    const QMap<QString, QByteArray> before = f.Contents();
    for (const QStringList &marked : {QStringList({"A", "B"}), QStringList({"A", "C"}), QStringList({"A", "B", "C"})}) {
        // Dialogs accumulate across rounds, so they are cleared before each round.
        f.dialogs.Dialogs.clear();
        f.Mark(marked);
        f.list->DoGroupAction();
        // The layout error comes only after the name dialog has been answered.
        f.Answer(QStringLiteral("Среднее"), true);
        QCOMPARE(f.dialogs.Messages(), QStringList({"Нельзя объединить измерения с разными конфигурациями рефлекторов"}));
        QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtError);
        QCOMPARE(f.Contents(), before);
        QCOMPARE(f.Loaded(), QStringList({"A", "B", "C"}));
        QCOMPARE(f.ShownNames(), QStringList({"A", "B", "C"}));
        for (const auto &r : f.model.Results())
            QVERIFY(r->Active);
        QVERIFY(f.list->ListMultiselect());
        // On refusal, multi-select mode and the marks are both kept.
        QCOMPARE(f.MarkedNames(), marked);
        // Unmarked again for the next round.
        for (int row : f.model.MarkedRows())
            QVERIFY(f.model.setData(f.model.index(row), false, TResultListModel::rlMarked));
    }
}

void TestResultListController::refusedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    // b is refused as taken although only B is listed. The invalid name gets its own message, and
    // Cancel shows none.
    QTest::newRow("taken") << "b" << int(mrOk) << "Измерение с таким названием уже существует";
    QTest::newRow("invalid") << "A*" << int(mrOk) << "Недопустимые символы в названии";
    QTest::newRow("cancel") << "Среднее" << int(mrCancel) << "";
}

void TestResultListController::refusedName()
{
    QFETCH(QString, name);
    QFETCH(int, result);
    QFETCH(QString, message);
    TListFixture f;
    f.Open({{"A", {1000}}, {"B", {2000}}});
    const QMap<QString, QByteArray> before = f.Contents();
    f.Mark({"A", "B"});
    f.list->DoGroupAction();
    f.Answer(name, true, result);
    QCOMPARE(f.dialogs.Messages(), message.isEmpty() ? QStringList() : QStringList({message}));
    QVERIFY(!f.inputs.Open()); // not asked again
    // A refused name ends the action: the dialog opened once and was not offered again.
    QCOMPARE(f.inputs.Dialogs.size(), 1);
    QCOMPARE(f.Contents(), before);
    QCOMPARE(f.Loaded(), QStringList({"A", "B"}));
    QCOMPARE(f.MarkedNames(), QStringList({"A", "B"}));
}

void TestResultListController::outsideMultiSelect()
{
    TListFixture f;
    f.Open({{"A", {1000}}, {"B", {2000}}});
    // Outside multi-select mode, the group action opens no dialog and changes nothing.
    f.list->SelectRow(0);
    QCOMPARE(f.list->SelectedRow(), 0);
    f.list->DoGroupAction();
    QVERIFY(f.inputs.Dialogs.isEmpty());
    QVERIFY(f.dialogs.Dialogs.isEmpty());
    QCOMPARE(f.Loaded(), QStringList({"A", "B"}));
    QCOMPARE(f.Files(), WithExtension({"A", "B"}));
}

void TestResultListController::failedWriteLosesNothing()
{
    TListFixture f;
    f.Open({{"A", {1000}}, {"B", {2000}}, {"C", {3000}}});
    const QMap<QString, QByteArray> before = f.Contents();
    f.Mark({"A", "B"});
    // The dialog is opened first, and the write happens only when it is answered. That is why the
    // folder is swapped between the two.
    f.list->DoGroupAction();
    // The session folder is gone (a removed card) and a file stands in its
    // place, so the new measurement cannot be written.
    const QString folder = f.SessionFolder(kSession);
    const QString aside = folder + QStringLiteral(".aside");
    QVERIFY(QDir().rename(folder, aside));
    WriteAll(folder, "not a folder");
    f.Answer(QStringLiteral("Среднее"), true);
    // The folder is restored before any checks, so Contents() and the retry read the real session.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().rename(aside, folder));

    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtError);
    QCOMPARE(f.Contents(), before);
    QCOMPARE(f.Loaded(), QStringList({"A", "B", "C"}));
    QCOMPARE(f.ShownNames(), QStringList({"A", "B", "C"}));
    // A failed write must not hide any source or drop any mark.
    for (const auto &r : f.model.Results())
        QVERIFY(r->Active);
    for (int i = 0; i < f.model.rowCount(); ++i)
        QVERIFY(f.model.index(i).data(TResultListModel::rlShown).toBool());
    QVERIFY(f.list->ListMultiselect());
    QCOMPARE(f.MarkedNames(), QStringList({"A", "B"}));

    // Once the folder is back the same average goes through.
    f.list->DoGroupAction();
    f.Answer(QStringLiteral("Среднее"), true);
    QCOMPARE(f.Loaded(), QStringList({"Среднее", "C"}));
    // (1000 + 2000) / 2 = 1500. The sources A and B are deleted, leaving the average and C.
    QCOMPARE(f.Reload(QStringLiteral("Среднее"))->FinalTimeMs, 1500.0);
}

void TestResultListController::nothingMarked()
{
    TListFixture f;
    f.Open({{"A", {1000}}});
    // The mode is on but no row is marked.
    f.Mark({});
    f.list->DoGroupAction();
    // A dialog still opens; answering OK creates nothing, shows no message and leaves multi-select
    // mode.
    f.Answer(QStringLiteral("Среднее"), true);
    QVERIFY(f.dialogs.Dialogs.isEmpty());
    QCOMPARE(f.Loaded(), QStringList({"A"}));
    QCOMPARE(f.Files(), WithExtension({"A"}));
    QVERIFY(!f.list->ListMultiselect());
}

void TestResultListController::modelGoesFirst()
{
    // The window makes the model before the controller, both its
    // children, so the model goes first when the window closes; the
    // controller's selection must not go with it.
    TControllerFixture f;
    auto owner = std::make_unique<QObject>();
    auto *model = new TResultListModel(owner.get());
    auto *list = new TResultListController(*model, *f.sessions, f.dialogs, f.inputs, f.errors, owner.get());
    // The model holds no rows, so the selection stays at -1.
    list->SelectRow(0);
    QCOMPARE(list->SelectedRow(), -1);
    // QObject deletes children in the order they were added, so the model goes before the
    // controller. The test passes if this does not crash.
    owner.reset();
}

QTEST_MAIN(TestResultListController)
#include "tst_ResultListController.moc"
