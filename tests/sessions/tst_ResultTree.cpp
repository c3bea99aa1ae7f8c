/*
 * Tests the result tree: the items that show one measurement each, and the free functions that
 * build, query and switch the QTreeWidget holding them. Before each test, init makes a session
 * store over a fake file system in a temporary folder, a tree, and three one-segment records saved
 * into session "S". The second record starts hidden and owns a fake chart line that reports into
 * this test's fields. Rebuild installs a handler that logs each changed item in FChanged and saves
 * its record, so tests check the record's Active flag, the item's look and the Active key in the
 * file. cleanup destroys in the reverse order of creation.
 */
#include "FakeFileSystem.h"
#include "LocaleGuard.h"

#include "storage/LSResult.h"
#include "storage/SessionStore.h"
#include "view/ResultTimeText.h"
#include "view/TreeNode.h"

#include <QTreeWidget>
#include <QtTest>

#include <limits>

namespace {

// A chart line that only remembers whether it is shown.
class TFakeSeries final : public IChartSeries
{
public:
    // The references point at FSeriesCalls and FSeriesVisible of the test object, so a test sees
    // what an item did to its record's line.
    explicit TFakeSeries(int &ACalls, bool &AVisible) : FCalls(ACalls), FVisible(AVisible) {}
    // Counts every call, even one that leaves visibility as it was, so newItem can tell that
    // making an item touched the line at all.
    void SetVisible(bool AVisible) override
    {
        ++FCalls;
        FVisible = AVisible;
    }
    bool Visible() const override { return FVisible; }
    void SetTitle(const QString &) override {}
    QString Title() const override { return QString(); }
    void SetPoints(const std::vector<QPointF> &) override {}

private:
    int &FCalls;
    bool &FVisible;
};

// Reads a value straight from the file, not through the store: lines split on CRLF, and the text
// after "Key=" on the first line that starts with it, e.g. "Active=0" gives "0". Returns an empty
// string when the file does not open or no line matches.
QString Key(const QString &AFile, const QString &AKey)
{
    QFile f(AFile);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
        if (line.startsWith(AKey + QLatin1Char('=')))
            return line.mid(AKey.size() + 1);
    return QString();
}

// Two reflectors make one segment: 10 m in ATimeMs. RecalcFinalTimeMs derives the total time from
// it, which the item later shows, e.g. 9876 ms as 9.88.
std::unique_ptr<TLSResult> Record(const QString &ADescr, double ATimeMs, TAlphaColor AColor, bool AActive)
{
    auto r = std::make_unique<TLSResult>();
    r->Descr = ADescr;
    r->ReflectorCount = 2;
    r->ReflectorDistances[0] = 10;
    r->ReflectorTimesMs[0] = ATimeMs;
    r->RecalcFinalTimeMs();
    r->Color = AColor;
    r->Active = AActive;
    return r;
}

} // namespace

// Each slot is one test function; QtTest calls init before and cleanup after each on this same
// object, so every field is set up again.
class TestResultTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void timeText_data();
    void timeText();
    void newItem();
    void itemWithoutTime();
    void rebuild();
    void hiddenShownByOneClick();
    void clickOutsideIndicator();
    void doubleClickTogglesOnce_data();
    void doubleClickTogglesOnce();
    void multiSelect();
    void multiSelectedItemsInTreeOrder();
    void rebuildInMultiSelectMode();
    void detachedItem();
    void properties();
    void look();
    void layout();

private:
    QPoint IndicatorCentre(int ARow) const;
    QPoint NamePoint(int ARow) const;
    // The item in a given top-level row, cast to the result item type.
    TResultTreeItem *Item(int ARow) const { return ResultTreeItem(FTree.get(), ARow); }
    void Rebuild(bool AMultiSelect = false);

    std::unique_ptr<QTemporaryDir> FTemp;
    std::unique_ptr<TFakeFileSystem> FFs;
    std::unique_ptr<TSessionStore> FStore;
    std::unique_ptr<QTreeWidget> FTree;
    TResultList FList;
    // Items the Rebuild handler reported, in the order of the reports.
    QList<TResultTreeItem *> FChanged;
    int FSeriesCalls = 0;
    bool FSeriesVisible = false;
    const QString FSession = QStringLiteral("S");
};

void TestResultTree::init()
{
    FTemp = std::make_unique<QTemporaryDir>();
    QVERIFY(FTemp->isValid());
    FFs = std::make_unique<TFakeFileSystem>();
    // The store keeps its files under the temporary folder and works through FFs.
    FStore = std::make_unique<TSessionStore>(FTemp->filePath(QStringLiteral("Sessions")), *FFs);
    FStore->CreateSession(FSession);
    FTree = std::make_unique<QTreeWidget>();
    FTree->setObjectName(QStringLiteral("tw1"));
    FTree->resize(240, 300);
    FList.clear();
    FList.push_back(Record(QStringLiteral("Изм_01"), 9876, 0xFF0000FFu, true));
    FList.push_back(Record(QStringLiteral("Изм_02"), 12345, 0xFFFF0000u, false));
    FList.push_back(Record(QStringLiteral("Изм_03"), 500, 0xFF008000u, true));
    FSeriesCalls = 0;
    FSeriesVisible = false;
    // Only Изм_02, the hidden one, has a line, so tests can watch an item show or hide it.
    FList[1]->ChartSer = std::make_unique<TFakeSeries>(FSeriesCalls, FSeriesVisible);
    // Every record is saved before any click, so each file already has an Active key; Изм_02
    // starts at "0".
    for (const auto &r : FList)
        FStore->SaveResult(FSession, *r);
    FChanged.clear();
}

void TestResultTree::cleanup()
{
    // Tree first: its items point at the records in FList. The store goes before FFs, which it was
    // given, and the temporary folder goes last.
    FTree.reset();
    FList.clear();
    FStore.reset();
    FFs.reset();
    FTemp.reset();
}

void TestResultTree::Rebuild(bool AMultiSelect)
{
    // The window's handler: save the measurement whose visibility changed.
    RebuildResultTree(FTree.get(), FList, AMultiSelect, [this](TResultTreeItem *ASender) {
        FChanged.append(ASender);
        if (ASender->LSResult())
            FStore->SaveResult(FSession, *ASender->LSResult());
    });
    // Clicks and pixel grabs need the rows laid out on a shown window.
    FTree->show();
    QVERIFY(QTest::qWaitForWindowExposed(FTree.get()));
}

QPoint TestResultTree::IndicatorCentre(int ARow) const
{
    // Uses the item's own layout function on the row's rectangle, so a click lands where the
    // indicator is drawn.
    return TResultTreeItem::IndicatorRect(FTree->visualItemRect(FTree->topLevelItem(ARow))).center();
}

QPoint TestResultTree::NamePoint(int ARow) const
{
    const QRect row = FTree->visualItemRect(FTree->topLevelItem(ARow));
    // Four pixels into the name area at mid-height; a result width of 0 gives the widest name
    // area.
    return TResultTreeItem::NameRect(row, 0).topLeft() + QPoint(4, row.height() / 2);
}

void TestResultTree::timeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("text");
    // Milliseconds are shown as seconds at two decimals: 9876 ms is 9.876 s, shown as 9.88, or
    // 9,88 under ru_RU. Exact halves go to the even digit: 1005 gives 1.00 and 1015 gives 1.02.
    // Large values get no group separators, and NaN gives an empty text.
    QTest::newRow("9876 ms") << QStringLiteral("en_US") << 9876.0 << QStringLiteral("9.88");
    QTest::newRow("9876 ms, comma locale") << QStringLiteral("ru_RU") << 9876.0 << QStringLiteral("9,88");
    QTest::newRow("zero") << QStringLiteral("en_US") << 0.0 << QStringLiteral("0.00");
    QTest::newRow("half down to even") << QStringLiteral("en_US") << 1005.0 << QStringLiteral("1.00");
    QTest::newRow("half up to even") << QStringLiteral("en_US") << 1015.0 << QStringLiteral("1.02");
    QTest::newRow("no grouping") << QStringLiteral("ru_RU") << 123456789.0 << QStringLiteral("123456,79");
    QTest::newRow("negative") << QStringLiteral("en_US") << -1500.0 << QStringLiteral("-1.50");
    QTest::newRow("not a number") << QStringLiteral("en_US") << std::numeric_limits<double>::quiet_NaN() << QString();
}

void TestResultTree::timeText()
{
    QFETCH(QString, locale);
    QFETCH(double, ms);
    QFETCH(QString, text);
    TLocaleGuard guard(locale);
    QCOMPARE(ResultTimeText(ms), text);
}

void TestResultTree::newItem()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    // The second argument asks for the time to be shown; itemWithoutTime passes false and gets no
    // result label.
    TResultTreeItem item(FList[0].get(), true);
    QCOMPARE(item.LSResult(), FList[0].get());
    QCOMPARE(item.LabelText(), QStringLiteral("Изм_01"));
    QCOMPARE(item.NameText(), QStringLiteral("Изм_01"));
    QCOMPARE(item.ResultText(), QStringLiteral("9,88"));
    QCOMPARE(item.IndicatorColor(), 0xFF0000FFu);
    QVERIFY(item.IndicatorChecked());
    QVERIFY(item.IndicatorFilled());
    QCOMPARE(item.IndicatorFill(), 0xFF0000FFu);
    QVERIFY(!item.IsMultiSelected());
    QVERIFY(!item.MultiSelectMode());
    QVERIFY(!item.NameBold());
    QVERIFY(!item.HighlightVisible());
    QCOMPARE(item.data(0, Qt::DisplayRole).toString(), QStringLiteral("Изм_01"));

    // A hidden measurement: hollow indicator, its line hidden.
    TResultTreeItem hidden(FList[1].get(), true);
    QVERIFY(!hidden.IndicatorChecked());
    QCOMPARE(hidden.IndicatorFill(), TResultTreeItem::HollowColor);
    // Making a hidden item already tells its line to hide.
    QVERIFY(FSeriesCalls > 0);
    QVERIFY(!FSeriesVisible);
}

void TestResultTree::itemWithoutTime()
{
    TResultTreeItem item(FList[0].get(), false);
    QVERIFY(!item.NeedResultLabel());
    QVERIFY(item.ResultText().isEmpty());
}

void TestResultTree::rebuild()
{
    Rebuild();
    QCOMPARE(FTree->topLevelItemCount(), 3);
    QVERIFY(qobject_cast<TResultTreeDelegate *>(FTree->itemDelegate()));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Item(i)->LSResult(), FList[i].get());
        QCOMPARE(Item(i)->NameText(), FList[i]->Descr);
        QVERIFY(Item(i)->NeedResultLabel());
        // Rebuild gives every item the handler.
        QVERIFY(Item(i)->OnIndicatorCheckedChange());
        QVERIFY(!Item(i)->MultiSelectMode());
    }
    // A second rebuild replaces the items, in the list's new order.
    std::swap(FList[0], FList[2]);
    Rebuild();
    QCOMPARE(FTree->topLevelItemCount(), 3);
    QCOMPARE(Item(0)->NameText(), QStringLiteral("Изм_03"));
    QCOMPARE(Item(2)->NameText(), QStringLiteral("Изм_01"));
    // An empty list leaves an empty tree, not the old items.
    FList.clear();
    Rebuild();
    QCOMPARE(FTree->topLevelItemCount(), 0);
}

void TestResultTree::hiddenShownByOneClick()
{
    Rebuild();
    const QString file = FStore->ResultFile(FSession, QStringLiteral("Изм_02"));
    QCOMPARE(Key(file, QStringLiteral("Active")), QStringLiteral("0"));
    QVERIFY(!Item(1)->IndicatorFilled());

    // The record is hidden, so one click on its indicator shows it: the record, the fill, the
    // line, the handler and the file all follow, and the row becomes selected.
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, IndicatorCentre(1));
    QVERIFY(FList[1]->Active);
    QVERIFY(Item(1)->IndicatorChecked());
    QCOMPARE(Item(1)->IndicatorFill(), 0xFFFF0000u);
    QVERIFY(FSeriesVisible);
    QCOMPARE(FChanged, QList<TResultTreeItem *>{Item(1)});
    QCOMPARE(Key(file, QStringLiteral("Active")), QStringLiteral("1"));
    QCOMPARE(SelectedResultTreeItem(FTree.get()), Item(1));

    // And hidden again by the next click.
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, IndicatorCentre(1));
    QVERIFY(!FList[1]->Active);
    QVERIFY(!FSeriesVisible);
    QCOMPARE(Key(file, QStringLiteral("Active")), QStringLiteral("0"));
    QCOMPARE(FChanged.size(), 2);
}

void TestResultTree::clickOutsideIndicator()
{
    Rebuild();
    // A click on the name only selects the row; visibility, file and handler stay untouched.
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, NamePoint(0));
    QVERIFY(FList[0]->Active);
    QVERIFY(FChanged.isEmpty());
    QCOMPARE(SelectedResultTreeItem(FTree.get()), Item(0));
}

void TestResultTree::doubleClickTogglesOnce_data()
{
    QTest::addColumn<bool>("onIndicator");
    QTest::newRow("on the name") << false;
    QTest::newRow("on the indicator") << true;
}

void TestResultTree::doubleClickTogglesOnce()
{
    QFETCH(bool, onIndicator);
    Rebuild();
    const QPoint at = onIndicator ? IndicatorCentre(0) : NamePoint(0);
    // A double click arrives as press, release, double click, release.
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(FTree->viewport(), Qt::LeftButton, {}, at);
    // Изм_01 started shown. Had the double click toggled as well, it would be shown again, with
    // two changes logged.
    QVERIFY(!FList[0]->Active);
    QCOMPARE(FChanged.size(), 1);
    QCOMPARE(Key(FStore->ResultFile(FSession, QStringLiteral("Изм_01")), QStringLiteral("Active")), QStringLiteral("0"));
}

void TestResultTree::multiSelect()
{
    Rebuild();
    SetResultTreeMultiSelectMode(FTree.get(), true);
    for (int i = 0; i < 3; ++i)
        QVERIFY(Item(i)->MultiSelectMode());

    // In this mode a click marks the item instead of toggling visibility.
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, IndicatorCentre(1));
    QVERIFY(Item(1)->IsMultiSelected());
    QVERIFY(Item(1)->NameBold());
    QVERIFY(Item(1)->HighlightVisible());
    QVERIFY(Item(1)->data(0, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(SelectedResultTreeItem(FTree.get()), Item(1));
    // Visibility and file stay as they were.
    QVERIFY(!FList[1]->Active);
    QVERIFY(!Item(1)->IndicatorFilled());
    QVERIFY(FChanged.isEmpty());
    QCOMPARE(Key(FStore->ResultFile(FSession, QStringLiteral("Изм_02")), QStringLiteral("Active")), QStringLiteral("0"));

    // A double click marks too, once.
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, NamePoint(2));
    QTest::mouseDClick(FTree->viewport(), Qt::LeftButton, {}, NamePoint(2));
    QVERIFY(Item(2)->IsMultiSelected());
    // A second click unmarks.
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, IndicatorCentre(1));
    QVERIFY(!Item(1)->IsMultiSelected());
    QVERIFY(!Item(1)->NameBold());
    // Only Изм_03 stays marked.
    QCOMPARE(GetMultiSelectedItems(FTree.get()), QList<TResultTreeItem *>{Item(2)});

    // Leaving the mode clears every mark; clicks toggle visibility again.
    SetResultTreeMultiSelectMode(FTree.get(), false);
    QVERIFY(GetMultiSelectedItems(FTree.get()).isEmpty());
    QVERIFY(!Item(2)->HighlightVisible());
    // Back in normal mode a click hides Изм_03. A count of 1 shows that none of the marking clicks
    // called the handler.
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, IndicatorCentre(2));
    QVERIFY(!FList[2]->Active);
    QCOMPARE(FChanged.size(), 1);
}

void TestResultTree::multiSelectedItemsInTreeOrder()
{
    Rebuild(true);
    // Marking an item also makes it the selected one.
    Item(2)->SetIsMultiSelected(true);
    QCOMPARE(SelectedResultTreeItem(FTree.get()), Item(2));
    Item(0)->SetIsMultiSelected(true);
    QCOMPARE(SelectedResultTreeItem(FTree.get()), Item(0));
    // The list comes in tree order, not in marking order: Изм_01's row is marked second but listed
    // first.
    QCOMPARE(GetMultiSelectedItems(FTree.get()), (QList<TResultTreeItem *>{Item(0), Item(2)}));
    // Unmarking does not move the selection.
    Item(0)->SetIsMultiSelected(false);
    QCOMPARE(SelectedResultTreeItem(FTree.get()), Item(0));
    QCOMPARE(GetMultiSelectedItems(FTree.get()), QList<TResultTreeItem *>{Item(2)});
}

void TestResultTree::rebuildInMultiSelectMode()
{
    // Items made while the list is in multi-select mode are in it too, or a
    // click after a rebuild would toggle visibility instead of marking.
    Rebuild(true);
    for (int i = 0; i < 3; ++i)
        QVERIFY(Item(i)->MultiSelectMode());
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, IndicatorCentre(0));
    QVERIFY(Item(0)->IsMultiSelected());
    // Active stays true: the click marked the item and did not toggle it.
    QVERIFY(FList[0]->Active);
}

void TestResultTree::detachedItem()
{
    Rebuild();
    TResultTreeItem *item = Item(1);
    // Without a record, UpdateState has nothing to read, so the name and state stay as they were.
    item->SetLSResult(nullptr);
    // The record may change or go: the item keeps its last look.
    FList[1]->Descr = QStringLiteral("другое");
    FList[1]->Active = true;
    item->UpdateState();
    QCOMPARE(item->NameText(), QStringLiteral("Изм_02"));
    QVERIFY(!item->IndicatorChecked());
    // Its own fields still decide fill, font and highlight.
    item->SetIndicatorColor(0xFF00FF00u);
    item->SetIndicatorChecked(true);
    QCOMPARE(item->IndicatorFill(), 0xFF00FF00u);
    item->SetMultiSelectMode(true);
    item->SetIsMultiSelected(true);
    QVERIFY(item->NameBold());
    QVERIFY(item->HighlightVisible());
    // A click toggles its own state; there is no record to save.
    item->SetMultiSelectMode(false);
    // Destroys the record while its item stays in the tree. Without a rebuild, row 1 is still this
    // item, so the click reaches it.
    FList.erase(FList.begin() + 1);
    QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, IndicatorCentre(1));
    QVERIFY(!item->IndicatorChecked());
    // The handler ran with the item, but found no record to save.
    QCOMPARE(FChanged, QList<TResultTreeItem *>{item});
}

void TestResultTree::properties()
{
    TResultTreeItem item(FList[0].get(), true);
    item.SetLabelText(QStringLiteral("Метка"));
    QCOMPARE(item.LabelText(), QStringLiteral("Метка"));
    // The label set by hand is also the name until a state update.
    QCOMPARE(item.NameText(), QStringLiteral("Метка"));
    // With a record set, the record decides again.
    item.UpdateState();
    QCOMPARE(item.NameText(), QStringLiteral("Изм_01"));
    QCOMPARE(item.LabelText(), QStringLiteral("Метка"));
    FList[0]->Color = 0xFF123456u;
    FList[0]->Active = false;
    // While a record is set, checked state and colour come from it: setting checked does not
    // override Active false, and the new Color shows without UpdateState.
    item.SetIndicatorChecked(true);
    QVERIFY(!item.IndicatorChecked());
    QCOMPARE(item.IndicatorColor(), 0xFF123456u);
    // Leaving or entering the mode clears a mark.
    item.SetMultiSelectMode(true);
    item.SetIsMultiSelected(true);
    // Setting the mode to true while already in it still clears the mark.
    item.SetMultiSelectMode(true);
    QVERIFY(!item.IsMultiSelected());
}

void TestResultTree::look()
{
    Rebuild();
    const auto pixel = [this](const QPoint &APoint) { return FTree->viewport()->grab().toImage().pixel(APoint); };
    // Filled with the measurement's colour while shown; hollow while hidden.
    QCOMPARE(pixel(IndicatorCentre(0)), QRgb(0xFF0000FFu));
    const QRect hiddenRow = FTree->visualItemRect(FTree->topLevelItem(1));
    // A point 2 px inside the right end of the name area shows only the row background. A hollow
    // indicator's centre matches it.
    const QPoint hiddenBlank(TResultTreeItem::NameRect(hiddenRow, 60).right() - 2, hiddenRow.center().y());
    QCOMPARE(pixel(IndicatorCentre(1)), pixel(hiddenBlank));

    // The highlight behind a marked name turns its background towards
    // orange-red.
    SetResultTreeMultiSelectMode(FTree.get(), true);
    const QRect row = FTree->visualItemRect(FTree->topLevelItem(2));
    const QPoint blank(TResultTreeItem::NameRect(row, 60).right() - 2, row.center().y());
    const QRgb before = pixel(blank);
    // Marking selects the item, so the selection is cleared to let the highlight colour show
    // instead of the selection colour.
    Item(2)->SetIsMultiSelected(true);
    FTree->clearSelection();
    const QRgb after = pixel(blank);
    // Blue drops by more than 40 and red > green > blue, i.e. a shift towards orange-red, whatever
    // the style's exact colours.
    QVERIFY2(qBlue(after) + 40 < qBlue(before) && qRed(after) > qGreen(after) && qGreen(after) > qBlue(after),
             qPrintable(QStringLiteral("%1 -> %2").arg(before, 8, 16).arg(after, 8, 16)));
}

void TestResultTree::layout()
{
    // Worked layout: the row spans x 0 to 199. The indicator is 24×24 at (2, 12), so its right
    // edge is 25. The result area ends at 197 and, 30 wide, starts at 168. The name area runs from
    // 25 + 1 + 4 = 30 to 168 − 3 = 165. With a result width of 0, the name area reaches 199.
    const QRect row(0, 10, 200, 28);
    const QRect ind = TResultTreeItem::IndicatorRect(row);
    QCOMPARE(ind, QRect(2, 12, 24, 24));
    const QRect result = TResultTreeItem::ResultRect(row, 30);
    QCOMPARE(result.right(), row.right() - 2);
    QCOMPARE(result.width(), 30);
    const QRect name = TResultTreeItem::NameRect(row, 30);
    QCOMPARE(name.left(), ind.right() + 1 + 4);
    QCOMPARE(name.right(), result.left() - 3);
    QCOMPARE(TResultTreeItem::NameRect(row, 0).right(), row.right());
}

// The moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestResultTree)
#include "tst_ResultTree.moc"
