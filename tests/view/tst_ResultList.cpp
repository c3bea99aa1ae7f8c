// The list of runs: the list model, its rows drawn by the delegate in a
// list view set up as the main window sets it up, the clicks a user makes
// on it, and the file and the chart line that follow a toggle.
#include "ControllerFixture.h"
#include "LocaleGuard.h"

#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "view/ChartPresenter.h"
#include "view/ChartView.h"
#include "view/ResultListController.h"
#include "view/ResultListDelegate.h"
#include "view/ResultTimeText.h"

#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

const QString kSession = QStringLiteral("S");

// A chart line that only remembers whether it is shown.
class TFakeSeries final : public IChartSeries
{
public:
    explicit TFakeSeries(int &ACalls, bool &AVisible) : FCalls(ACalls), FVisible(AVisible) {}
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

TResultList ThreeRecords()
{
    TResultList list;
    list.push_back(Record(QStringLiteral("Изм_01"), 9876, 0xFF0000FFu, true));
    list.push_back(Record(QStringLiteral("Изм_02"), 12345, 0xFFFF0000u, false));
    list.push_back(Record(QStringLiteral("Изм_03"), 500, 0xFF008000u, true));
    return list;
}

// The signal's rows as (first, last) for each emission.
QList<std::pair<int, int>> Rows(const QSignalSpy &ASpy)
{
    QList<std::pair<int, int>> rows;
    for (const QList<QVariant> &args : ASpy)
        rows.append({args.at(1).toInt(), args.at(2).toInt()});
    return rows;
}

// The rows of every dataChanged emission that named ARole.
QList<std::pair<int, int>> ChangedRows(const QSignalSpy &ASpy, int ARole)
{
    QList<std::pair<int, int>> rows;
    for (const QList<QVariant> &args : ASpy)
        if (args.at(2).value<QList<int>>().contains(ARole))
            rows.append({args.at(0).toModelIndex().row(), args.at(1).toModelIndex().row()});
    return rows;
}

// The rightmost column of ARect with a pixel darker than mid-grey: where
// a text drawn from the left ends; -1 without any.
int InkRight(const QImage &AImage, const QRect &ARect)
{
    for (int x = ARect.right(); x >= ARect.left(); --x)
        for (int y = ARect.top(); y <= ARect.bottom(); ++y)
            if (qGray(AImage.pixel(x, y)) < 128)
                return x;
    return -1;
}

// How many pixels of ARect are close to AColor.
int CountNear(const QImage &AImage, const QRect &ARect, QRgb AColor)
{
    int n = 0;
    for (int x = ARect.left(); x <= ARect.right(); ++x)
        for (int y = ARect.top(); y <= ARect.bottom(); ++y) {
            const QRgb p = AImage.pixel(x, y);
            if (std::abs(qRed(p) - qRed(AColor)) < 24 && std::abs(qGreen(p) - qGreen(AColor)) < 24 &&
                std::abs(qBlue(p) - qBlue(AColor)) < 24)
                ++n;
        }
    return n;
}

// The darkest grey level in ARect (255 for a blank one).
int DarkestGray(const QImage &AImage, const QRect &ARect)
{
    int darkest = 255;
    for (int x = ARect.left(); x <= ARect.right(); ++x)
        for (int y = ARect.top(); y <= ARect.bottom(); ++y)
            darkest = std::min(darkest, qGray(AImage.pixel(x, y)));
    return darkest;
}

} // namespace

class TestResultList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void timeText_data();
    void timeText();
    void rowsOfRecords();
    void newList();
    void rowWithoutTime();
    void hiddenShownByOneClick();
    void clickOutsideIndicator();
    void doubleClickTogglesOnce_data();
    void doubleClickTogglesOnce();
    void multiSelect();
    void markedInListOrder();
    void newListInMultiSelectMode();
    void removedRecord();
    void properties();
    void look();
    void layout();
    void hiddenSquareCrossedOut();
    void damagedRun();
    void groupUnderName();
    void curveProblem();

    void insertSignals();
    void takeSignals();
    void replaceSignals();
    void resetSignals();
    void marksFollowRecords();
    void shownEditedOnlyByTheUser();
    void modeSwitchSignals();

private:
    void Show(TResultList AList);
    QRect RowRect(int ARow) const { return FView->visualRect(Model().index(ARow)); }
    QPoint IndicatorCentre(int ARow) const { return TResultListDelegate::IndicatorRect(RowRect(ARow)).center(); }
    QPoint NamePoint(int ARow) const
    {
        const QRect row = RowRect(ARow);
        return TResultListDelegate::NameRect(row, 0).topLeft() + QPoint(4, row.height() / 2);
    }
    // A point of ARow's name area right of any name and left of any time.
    QPoint BlankPoint(int ARow) const
    {
        const QRect row = RowRect(ARow);
        return {TResultListDelegate::NameRect(row, 60).right() - 2, row.center().y()};
    }
    QRgb Pixel(const QPoint &APoint) const { return FView->viewport()->grab().toImage().pixel(APoint); }
    void Click(const QPoint &APoint) { QTest::mouseClick(FView->viewport(), Qt::LeftButton, {}, APoint); }
    void DoubleClick(const QPoint &APoint)
    {
        // A double click arrives as press, release, double click, release.
        QTest::mouseClick(FView->viewport(), Qt::LeftButton, {}, APoint);
        QTest::mouseDClick(FView->viewport(), Qt::LeftButton, {}, APoint);
    }
    TResultListModel &Model() const { return FFix->model; }
    TLSResult *Rec(int ARow) const { return Model().Result(ARow); }
    QVariant Data(int ARow, int ARole) const { return Model().index(ARow).data(ARole); }
    QString FileOf(const QString &AName) const { return FFix->store.ResultFile(kSession, AName); }

    std::unique_ptr<TControllerFixture> FFix;
    std::unique_ptr<TChartView> FChart;
    std::unique_ptr<TChartPresenter> FPresenter;
    std::unique_ptr<QListView> FView;
    std::unique_ptr<QSignalSpy> FEdited;
    int FSeriesCalls = 0;
    bool FSeriesVisible = false;
};

void TestResultList::init()
{
    FFix = std::make_unique<TControllerFixture>();
    FFix->AddSession(kSession);
    FFix->SelectSession(kSession);
    // The chart follows the model as in the window.
    FChart = std::make_unique<TChartView>();
    FPresenter = std::make_unique<TChartPresenter>(Model(), *FChart, FFix->errors);
    // The list view as the window sets it up: the delegate, and the list
    // controller's selection.
    FView = std::make_unique<QListView>();
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setUniformItemSizes(true);
    FView->setItemDelegate(new TResultListDelegate(FView.get()));
    FView->setModel(&Model());
    QItemSelectionModel *own = FView->selectionModel();
    FView->setSelectionModel(FFix->list->Selection());
    delete own;
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->resize(240, 300);
    FEdited = std::make_unique<QSignalSpy>(&Model(), &TResultListModel::ShownEdited);
    FSeriesCalls = 0;
    FSeriesVisible = false;
}

void TestResultList::cleanup()
{
    FEdited.reset();
    FView.reset();
    FPresenter.reset();
    Model().Clear();
    FChart.reset();
    FFix.reset();
}

void TestResultList::Show(TResultList AList)
{
    // Each run's file is in the session, as after a load.
    for (const auto &r : AList)
        FFix->store.SaveResult(kSession, *r);
    if (AList.size() > 1)
        AList[1]->ChartSer = std::make_unique<TFakeSeries>(FSeriesCalls, FSeriesVisible);
    Model().Reset(std::move(AList));
    FView->show();
    QVERIFY(QTest::qWaitForWindowExposed(FView.get()));
    FEdited->clear();
}

void TestResultList::timeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("9876 ms") << QStringLiteral("en_US") << 9876.0 << QStringLiteral("9.88");
    QTest::newRow("9876 ms, comma locale") << QStringLiteral("ru_RU") << 9876.0 << QStringLiteral("9,88");
    QTest::newRow("zero") << QStringLiteral("en_US") << 0.0 << QStringLiteral("0.00");
    QTest::newRow("half down to even") << QStringLiteral("en_US") << 1005.0 << QStringLiteral("1.00");
    QTest::newRow("half up to even") << QStringLiteral("en_US") << 1015.0 << QStringLiteral("1.02");
    QTest::newRow("no grouping") << QStringLiteral("ru_RU") << 123456789.0 << QStringLiteral("123456,79");
    QTest::newRow("negative") << QStringLiteral("en_US") << -1500.0 << QStringLiteral("-1.50");
    QTest::newRow("not a number") << QStringLiteral("en_US") << std::numeric_limits<double>::quiet_NaN() << QString();
}

void TestResultList::timeText()
{
    QFETCH(QString, locale);
    QFETCH(double, ms);
    QFETCH(QString, text);
    TLocaleGuard guard(locale);
    QCOMPARE(ResultTimeText(ms), text);
}

void TestResultList::rowsOfRecords()
{
    TLocaleGuard guard(QStringLiteral("ru_RU"));
    TResultList list = ThreeRecords();
    TLSResult *first = list[0].get();
    Show(std::move(list));
    QCOMPARE(Rec(0), first);
    QCOMPARE(Model().IndexOf(first), 0);
    QCOMPARE(Data(0, TResultListModel::rlName).toString(), QStringLiteral("Изм_01"));
    QCOMPARE(Data(0, Qt::DisplayRole).toString(), QStringLiteral("Изм_01"));
    QCOMPARE(Data(0, Qt::ToolTipRole).toString(), QStringLiteral("Изм_01"));
    QCOMPARE(Data(0, TResultListModel::rlFinalTime).toDouble(), 9876.0);
    QCOMPARE(ResultTimeText(Data(0, TResultListModel::rlFinalTime).toDouble()), QStringLiteral("9,88"));
    QCOMPARE(Data(0, TResultListModel::rlColor).toUInt(), 0xFF0000FFu);
    QVERIFY(Data(0, TResultListModel::rlShown).toBool());
    QVERIFY(!Data(0, TResultListModel::rlMarked).toBool());
    QVERIFY(!Data(0, TResultListModel::rlMultiSelect).toBool());

    // A hidden run: not shown, its line hidden on the chart.
    QVERIFY(!Data(1, TResultListModel::rlShown).toBool());
    QVERIFY(FSeriesCalls > 0);
    QVERIFY(!FSeriesVisible);

    // Outside the list there is nothing.
    QVERIFY(!Rec(3));
    QVERIFY(!Rec(-1));
    QVERIFY(!Data(3, TResultListModel::rlName).isValid());
    QCOMPARE(Model().IndexOf(nullptr), -1);
}

void TestResultList::newList()
{
    Show(ThreeRecords());
    QCOMPARE(FView->model()->rowCount(), 3);
    QVERIFY(qobject_cast<TResultListDelegate *>(FView->itemDelegate()));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Data(i, TResultListModel::rlName).toString(), Model().Results()[size_t(i)]->Descr);
        QVERIFY(!Data(i, TResultListModel::rlMultiSelect).toBool());
        // Rows a gloved finger can hit.
        QCOMPARE(RowRect(i).height(), TResultListDelegate::RowHeight);
    }
    // A new list replaces the rows, in its own order.
    TResultList list = Model().TakeAll();
    std::swap(list[0], list[2]);
    Model().Reset(std::move(list));
    QCOMPARE(FView->model()->rowCount(), 3);
    QCOMPARE(Data(0, TResultListModel::rlName).toString(), QStringLiteral("Изм_03"));
    QCOMPARE(Data(2, TResultListModel::rlName).toString(), QStringLiteral("Изм_01"));
    Model().Reset({});
    QCOMPARE(FView->model()->rowCount(), 0);
}

void TestResultList::rowWithoutTime()
{
    // A final time with no text (not a number) draws no time: the right
    // end of its row stays blank, where a timed row has the time's ink.
    TResultList list = ThreeRecords();
    list[2]->FinalTimeMs = std::numeric_limits<double>::quiet_NaN();
    Show(std::move(list));
    QVERIFY(ResultTimeText(Data(2, TResultListModel::rlFinalTime).toDouble()).isEmpty());
    const QImage image = FView->viewport()->grab().toImage();
    const auto timeArea = [this](int ARow) {
        const QRect row = RowRect(ARow);
        return QRect(row.right() - 30, row.top(), 28, row.height());
    };
    QVERIFY(InkRight(image, timeArea(0)) >= 0);
    QCOMPARE(InkRight(image, timeArea(2)), -1);
}

void TestResultList::hiddenShownByOneClick()
{
    Show(ThreeRecords());
    const QString file = FileOf(QStringLiteral("Изм_02"));
    QCOMPARE(Key(file, QStringLiteral("Active")), QStringLiteral("0"));
    // Hidden: crossed out through its centre.
    QVERIFY(qGray(Pixel(IndicatorCentre(1))) < 128);

    Click(IndicatorCentre(1));
    QVERIFY(Rec(1)->Active);
    QVERIFY(Data(1, TResultListModel::rlShown).toBool());
    QCOMPARE(Pixel(IndicatorCentre(1)), QRgb(0xFFFF0000u));
    QVERIFY(FSeriesVisible);
    QCOMPARE(FEdited->size(), 1);
    QCOMPARE(FEdited->at(0).at(0).toInt(), 1);
    QCOMPARE(Key(file, QStringLiteral("Active")), QStringLiteral("1"));
    QCOMPARE(FFix->list->SelectedRow(), 1);

    // And hidden again by the next click.
    Click(IndicatorCentre(1));
    QVERIFY(!Rec(1)->Active);
    QVERIFY(!FSeriesVisible);
    QCOMPARE(Key(file, QStringLiteral("Active")), QStringLiteral("0"));
    QCOMPARE(FEdited->size(), 2);
    QVERIFY(FFix->dialogs.Dialogs.isEmpty());
}

void TestResultList::clickOutsideIndicator()
{
    Show(ThreeRecords());
    Click(NamePoint(0));
    QVERIFY(Rec(0)->Active);
    QVERIFY(FEdited->isEmpty());
    QCOMPARE(FFix->list->SelectedRow(), 0);
}

void TestResultList::doubleClickTogglesOnce_data()
{
    QTest::addColumn<bool>("onIndicator");
    QTest::newRow("on the name") << false;
    QTest::newRow("on the indicator") << true;
}

void TestResultList::doubleClickTogglesOnce()
{
    QFETCH(bool, onIndicator);
    Show(ThreeRecords());
    DoubleClick(onIndicator ? IndicatorCentre(0) : NamePoint(0));
    QVERIFY(!Rec(0)->Active);
    QCOMPARE(FEdited->size(), 1);
    QCOMPARE(Key(FileOf(QStringLiteral("Изм_01")), QStringLiteral("Active")), QStringLiteral("0"));
}

void TestResultList::multiSelect()
{
    Show(ThreeRecords());
    FFix->list->SetListMultiselect(true);
    for (int i = 0; i < 3; ++i)
        QVERIFY(Data(i, TResultListModel::rlMultiSelect).toBool());

    Click(IndicatorCentre(1));
    QVERIFY(Data(1, TResultListModel::rlMarked).toBool());
    QVERIFY(Model().IsMarked(1));
    QCOMPARE(FFix->list->SelectedRow(), 1);
    // Shown state and file stay as they were.
    QVERIFY(!Rec(1)->Active);
    QVERIFY(!Data(1, TResultListModel::rlShown).toBool());
    QVERIFY(FEdited->isEmpty());
    QCOMPARE(Key(FileOf(QStringLiteral("Изм_02")), QStringLiteral("Active")), QStringLiteral("0"));

    // A double click marks too, once.
    DoubleClick(NamePoint(2));
    QVERIFY(Model().IsMarked(2));
    // A second click unmarks.
    Click(IndicatorCentre(1));
    QVERIFY(!Model().IsMarked(1));
    QCOMPARE(Model().MarkedRows(), QList<int>{2});
    QCOMPARE(FFix->list->GetMultiSelected(), std::vector<TLSResult *>{Rec(2)});

    // Leaving the mode clears every mark; clicks toggle the shown state again.
    FFix->list->SetListMultiselect(false);
    QVERIFY(Model().MarkedRows().isEmpty());
    QVERIFY(!Data(2, TResultListModel::rlMarked).toBool());
    Click(IndicatorCentre(2));
    QVERIFY(!Rec(2)->Active);
    QCOMPARE(FEdited->size(), 1);
}

void TestResultList::markedInListOrder()
{
    Show(ThreeRecords());
    FFix->list->SetListMultiselect(true);
    Click(IndicatorCentre(2));
    QCOMPARE(FFix->list->SelectedRow(), 2);
    Click(IndicatorCentre(0));
    QCOMPARE(FFix->list->SelectedRow(), 0);
    QCOMPARE(Model().MarkedRows(), (QList<int>{0, 2}));
    QCOMPARE(FFix->list->GetMultiSelected(), (std::vector<TLSResult *>{Rec(0), Rec(2)}));
    // Unmarking does not move the selection.
    Click(IndicatorCentre(0));
    QCOMPARE(FFix->list->SelectedRow(), 0);
    QCOMPARE(Model().MarkedRows(), QList<int>{2});

    // Marks set by the program are listed in list order as well.
    Model().SetMarked(1, true);
    QCOMPARE(FFix->list->GetMultiSelected(), (std::vector<TLSResult *>{Rec(1), Rec(2)}));
}

void TestResultList::newListInMultiSelectMode()
{
    // A list put in while the model is in multi-select mode is in it too,
    // or a click after a new list would toggle the shown state instead of
    // marking.
    FFix->list->SetListMultiselect(true);
    Show(ThreeRecords());
    for (int i = 0; i < 3; ++i)
        QVERIFY(Data(i, TResultListModel::rlMultiSelect).toBool());
    Click(IndicatorCentre(0));
    QVERIFY(Model().IsMarked(0));
    QVERIFY(Rec(0)->Active);
    QVERIFY(FEdited->isEmpty());
}

void TestResultList::removedRecord()
{
    Show(ThreeRecords());
    // A run taken out of the list leaves the view and the chart; it
    // keeps its own data.
    std::unique_ptr<TLSResult> gone = Model().Take(1);
    QVERIFY(gone);
    QCOMPARE(gone->Descr, QStringLiteral("Изм_02"));
    QVERIFY(!gone->ChartSer);
    QCOMPARE(FView->model()->rowCount(), 2);
    QCOMPARE(Model().IndexOf(gone.get()), -1);
    // A click where it stood acts on the run that moved up, and saves it.
    Click(IndicatorCentre(1));
    QCOMPARE(Rec(1)->Descr, QStringLiteral("Изм_03"));
    QVERIFY(!Rec(1)->Active);
    QVERIFY(!gone->Active);
    QCOMPARE(FEdited->size(), 1);
    QCOMPARE(FEdited->at(0).at(0).toInt(), 1);
    QCOMPARE(Key(FileOf(QStringLiteral("Изм_03")), QStringLiteral("Active")), QStringLiteral("0"));
    QCOMPARE(Key(FileOf(QStringLiteral("Изм_02")), QStringLiteral("Active")), QStringLiteral("0"));
}

void TestResultList::properties()
{
    Show(ThreeRecords());
    // The record decides what the row says.
    Rec(0)->Descr = QStringLiteral("Метка");
    Rec(0)->Color = 0xFF123456u;
    Rec(0)->Active = false;
    QCOMPARE(Data(0, TResultListModel::rlName).toString(), QStringLiteral("Метка"));
    QCOMPARE(Data(0, TResultListModel::rlColor).toUInt(), 0xFF123456u);
    QVERIFY(!Data(0, TResultListModel::rlShown).toBool());
    // Rows are picked, never edited, and have no children.
    QCOMPARE(Model().flags(Model().index(0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    QCOMPARE(Model().flags(QModelIndex()), Qt::NoItemFlags);
    QCOMPARE(Model().rowCount(Model().index(0)), 0);
    // Marks exist only in multi-select mode.
    QVERIFY(!Model().setData(Model().index(0), true, TResultListModel::rlMarked));
    Model().SetMarked(0, true);
    QVERIFY(!Model().IsMarked(0));
    QVERIFY(!Model().setData(Model().index(0), true, TResultListModel::rlName));
    QVERIFY(!Model().setData(QModelIndex(), true, TResultListModel::rlShown));
    // Leaving or entering the mode clears a mark.
    Model().SetMultiSelect(true);
    QVERIFY(Model().setData(Model().index(0), true, TResultListModel::rlMarked));
    QVERIFY(Model().IsMarked(0));
    Model().SetMultiSelect(true);
    QVERIFY(!Model().IsMarked(0));
    QVERIFY(Model().MultiSelect());
}

void TestResultList::look()
{
    Show(ThreeRecords());
    // Filled with the run's colour while shown; crossed out while hidden.
    QCOMPARE(Pixel(IndicatorCentre(0)), QRgb(0xFF0000FFu));
    QVERIFY(qGray(Pixel(IndicatorCentre(1))) < 128);

    // A marked name is bold on a highlight that turns its background
    // towards orange-red.
    FFix->list->SetListMultiselect(true);
    FView->clearSelection();
    // The name's part of the row, left of where any time stands.
    const QRect name = TResultListDelegate::NameRect(RowRect(2), 60);
    const QRgb before = Pixel(BlankPoint(2));
    const int plainEnd = InkRight(FView->viewport()->grab().toImage(), name);
    Model().SetMarked(2, true);
    FView->clearSelection();
    const QRgb after = Pixel(BlankPoint(2));
    QVERIFY2(qBlue(after) + 40 < qBlue(before) && qRed(after) > qGreen(after) && qGreen(after) > qBlue(after),
             qPrintable(QStringLiteral("%1 -> %2").arg(before, 8, 16).arg(after, 8, 16)));
    // Bold letters are wider: the name ends further right.
    const int boldEnd = InkRight(FView->viewport()->grab().toImage(), name);
    QVERIFY2(plainEnd > name.left() && boldEnd >= plainEnd + 2, qPrintable(QStringLiteral("%1 -> %2").arg(plainEnd).arg(boldEnd)));

    // Unmarked, the row looks as before.
    Model().SetMarked(2, false);
    QCOMPARE(Pixel(BlankPoint(2)), before);
}

void TestResultList::layout()
{
    const QRect row(0, 10, 200, 28);
    const QRect ind = TResultListDelegate::IndicatorRect(row);
    QCOMPARE(ind, QRect(2, 12, 24, 24));
    const QRect result = TResultListDelegate::ResultRect(row, 30);
    QCOMPARE(result.right(), row.right() - 2);
    QCOMPARE(result.width(), 30);
    const QRect name = TResultListDelegate::NameRect(row, 30);
    QCOMPARE(name.left(), ind.right() + 1 + 4);
    QCOMPARE(name.right(), result.left() - 3);
    QCOMPARE(TResultListDelegate::NameRect(row, 0).right(), row.right());
}

void TestResultList::hiddenSquareCrossedOut()
{
    // A hidden run of a pale colour must not read as a shown one: the
    // square carries a dark cross on both diagonals and a frame in the
    // run's colour, where a shown square is one flat colour.
    TResultList list = ThreeRecords();
    list[0]->Color = 0xFFFFFFE0u;
    list[0]->Active = false;
    Show(std::move(list));
    FView->clearSelection();
    const QImage image = FView->viewport()->grab().toImage();
    const QRect ind = TResultListDelegate::IndicatorRect(RowRect(0));
    const int q = ind.width() / 4;
    for (const QPoint &p : {ind.center(), ind.center() + QPoint(-q / 2, -q / 2), ind.center() + QPoint(q / 2, -q / 2),
                            ind.center() + QPoint(-q / 2, q / 2), ind.center() + QPoint(q / 2, q / 2)})
        QVERIFY2(qGray(image.pixel(p)) < 128, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Shown, the same square is flat.
    Model().SetShown(0, true);
    const QImage shown = FView->viewport()->grab().toImage();
    QCOMPARE(shown.pixel(ind.center() + QPoint(q / 2, q / 2)), QRgb(0xFFFFFFE0u));
    // The hidden red run's frame is red.
    QVERIFY(CountNear(image, TResultListDelegate::IndicatorRect(RowRect(1)), qRgb(255, 0, 0)) > 20);
}

void TestResultList::damagedRun()
{
    Show(ThreeRecords());
    const QString file = FileOf(QStringLiteral("Изм_01"));
    const QByteArray bytes = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    QVERIFY(!bytes.isEmpty());
    // Loaded as damaged: its file says it is shown, the list never does.
    Rec(0)->Damaged = true;
    Rec(0)->DamageReason = QStringLiteral("нет значения t1");
    QVERIFY(Rec(0)->Active);
    FView->clearSelection();
    FView->viewport()->update();
    QVERIFY(Data(0, TResultListModel::rlDamaged).toBool());
    QCOMPARE(Data(0, TResultListModel::rlProblem).toString(), QStringLiteral("нет значения t1"));
    QVERIFY(!Data(0, TResultListModel::rlShown).toBool());
    QCOMPARE(Data(0, Qt::ToolTipRole).toString(), QStringLiteral("Изм_01\nнет значения t1"));
    QVERIFY(!Data(1, TResultListModel::rlDamaged).toBool());
    QVERIFY(Data(1, TResultListModel::rlProblem).toString().isEmpty());

    // The square cannot show it, nor can the program.
    Click(IndicatorCentre(0));
    QVERIFY(!Data(0, TResultListModel::rlShown).toBool());
    QVERIFY(!Model().setData(Model().index(0), true, TResultListModel::rlShown));
    Model().SetShown(0, false);
    Model().SetShown(0, true);
    QVERIFY(!Data(0, TResultListModel::rlShown).toBool());
    QVERIFY(FEdited->isEmpty());
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), bytes);
    QVERIFY(FFix->dialogs.Dialogs.isEmpty());

    // The mark, a red disc, stands where the time would; no time is drawn.
    FView->clearSelection();
    const QImage image = FView->viewport()->grab().toImage();
    const QRect mark = TResultListDelegate::MarkRect(RowRect(0), 0, 0);
    QVERIFY(CountNear(image, mark, TResultListDelegate::DamageColor) > mark.width() * mark.height() / 4);
    QCOMPARE(CountNear(image, TResultListDelegate::MarkRect(RowRect(2), 0, 0), TResultListDelegate::DamageColor), 0);
    // The square has no fill of the run's blue.
    QCOMPARE(CountNear(image, TResultListDelegate::IndicatorRect(RowRect(0)), qRgb(0, 0, 255)), 0);
    const QRect row = RowRect(0);
    QCOMPARE(InkRight(image, QRect(row.center().x(), row.top(), mark.left() - 2 - row.center().x(), row.height())), -1);
}

void TestResultList::groupUnderName()
{
    TResultList list = ThreeRecords();
    // Saved with a group (the file names it), and derived from the name.
    list[0]->Group = QStringLiteral("Лыжа7");
    list[0]->GroupDerived = false;
    list[1]->Group = QStringLiteral("Изм_");
    list[1]->GroupDerived = true;
    Show(std::move(list));
    QCOMPARE(Data(0, TResultListModel::rlGroup).toString(), QStringLiteral("Лыжа7"));
    QVERIFY(!Data(0, TResultListModel::rlGroupDerived).toBool());
    QCOMPARE(Data(1, TResultListModel::rlGroup).toString(), QStringLiteral("Изм_"));
    QVERIFY(Data(1, TResultListModel::rlGroupDerived).toBool());
    // A record built in memory counts in the group of its name, derived.
    QCOMPARE(Data(2, TResultListModel::rlGroup).toString(), QStringLiteral("Изм_"));
    QVERIFY(Data(2, TResultListModel::rlGroupDerived).toBool());

    // Drawn in the lower part of the name's area: the name's own ink is
    // above the row's middle, the group's below it; a derived group is
    // paler than one the file names.
    FView->clearSelection();
    const QImage image = FView->viewport()->grab().toImage();
    const auto lower = [this](int ARow) {
        const QRect name = TResultListDelegate::NameRect(RowRect(ARow), 60);
        return QRect(name.left(), name.center().y() + 4, 40, name.bottom() - name.center().y() - 4);
    };
    const int own = DarkestGray(image, lower(0));
    const int derived = DarkestGray(image, lower(1));
    QVERIFY2(own < 100 && derived > own + 30, qPrintable(QStringLiteral("%1 %2").arg(own).arg(derived)));
}

void TestResultList::curveProblem()
{
    Show(ThreeRecords());
    QSignalSpy changed(&Model(), &QAbstractItemModel::dataChanged);
    const QRgb amber = TResultListDelegate::CurveProblemColor;
    FView->clearSelection();
    // The mark stands between the name and the time, in the row's right half.
    const auto markArea = [this](int ARow) {
        const QRect row = RowRect(ARow);
        return QRect(row.center().x(), row.top(), row.width() / 2, row.height());
    };
    QCOMPARE(CountNear(FView->viewport()->grab().toImage(), markArea(1), amber), 0);

    Model().SetCurveProblem(Rec(1), QStringLiteral("сглаживание не удалось"));
    QCOMPARE(Data(1, TResultListModel::rlCurveProblem).toString(), QStringLiteral("сглаживание не удалось"));
    QCOMPARE(Data(1, Qt::ToolTipRole).toString(), QStringLiteral("Изм_02\nсглаживание не удалось"));
    QVERIFY(Data(0, TResultListModel::rlCurveProblem).toString().isEmpty());
    QCOMPARE(ChangedRows(changed, TResultListModel::rlCurveProblem), (QList<std::pair<int, int>>{{1, 1}}));
    QVERIFY(CountNear(FView->viewport()->grab().toImage(), markArea(1), amber) > 20);
    // The same hint again changes nothing.
    Model().SetCurveProblem(Rec(1), QStringLiteral("сглаживание не удалось"));
    QCOMPARE(changed.size(), 1);

    // An empty hint clears the mark.
    Model().SetCurveProblem(Rec(1), QString());
    QVERIFY(Data(1, TResultListModel::rlCurveProblem).toString().isEmpty());
    QCOMPARE(Data(1, Qt::ToolTipRole).toString(), QStringLiteral("Изм_02"));
    QCOMPARE(CountNear(FView->viewport()->grab().toImage(), markArea(1), amber), 0);

    // The hint goes with the record: out of the list, back without it.
    Model().SetCurveProblem(Rec(2), QStringLiteral("x"));
    std::unique_ptr<TLSResult> taken = Model().Take(2);
    TLSResult *raw = taken.get();
    Model().SetCurveProblem(raw, QStringLiteral("y"));
    Model().Append(std::move(taken));
    QVERIFY(Data(2, TResultListModel::rlCurveProblem).toString().isEmpty());
    Model().SetCurveProblem(raw, QStringLiteral("z"));
    Model().Reset({});
    QVERIFY(Model().CurveProblem(raw).isEmpty());
}

void TestResultList::insertSignals()
{
    Show(ThreeRecords());
    QSignalSpy about(&Model(), &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(&Model(), &QAbstractItemModel::rowsInserted);
    Model().Insert(1, Record(QStringLiteral("new"), 1000, 0xFF000000u, true));
    QCOMPARE(Data(1, TResultListModel::rlName).toString(), QStringLiteral("new"));
    Model().Append(Record(QStringLiteral("last"), 1000, 0xFF000000u, true));
    QCOMPARE(Data(4, TResultListModel::rlName).toString(), QStringLiteral("last"));
    // A row past the end is the end; a row before the start the start.
    Model().Insert(99, Record(QStringLiteral("far"), 1000, 0xFF000000u, true));
    QCOMPARE(Data(5, TResultListModel::rlName).toString(), QStringLiteral("far"));
    Model().Insert(-3, Record(QStringLiteral("first"), 1000, 0xFF000000u, true));
    QCOMPARE(Data(0, TResultListModel::rlName).toString(), QStringLiteral("first"));
    // No record, no row.
    Model().Insert(0, nullptr);
    const QList<std::pair<int, int>> rows{{1, 1}, {4, 4}, {5, 5}, {0, 0}};
    QCOMPARE(Rows(about), rows);
    QCOMPARE(Rows(inserted), rows);
    QCOMPARE(FView->model()->rowCount(), 7);
}

void TestResultList::takeSignals()
{
    Show(ThreeRecords());
    QSignalSpy about(&Model(), &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy removed(&Model(), &QAbstractItemModel::rowsRemoved);
    TLSResult *last = Rec(2);
    std::unique_ptr<TLSResult> taken = Model().Take(2);
    QCOMPARE(taken.get(), last);
    QVERIFY(!Model().Take(2));
    QVERIFY(!Model().Take(-1));
    QCOMPARE(Rows(about), (QList<std::pair<int, int>>{{2, 2}}));
    QCOMPARE(Rows(removed), (QList<std::pair<int, int>>{{2, 2}}));
    QCOMPARE(Model().Count(), 2);
}

void TestResultList::replaceSignals()
{
    Show(ThreeRecords());
    Model().SetMultiSelect(true);
    Model().SetMarked(1, true);
    QSignalSpy changed(&Model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&Model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&Model(), &QAbstractItemModel::rowsRemoved);
    auto fresh = Record(QStringLiteral("Новое"), 4000, 0xFF00FF00u, true);
    TLSResult *record = fresh.get();
    Model().Replace(1, std::move(fresh));
    QCOMPARE(Rec(1), record);
    QCOMPARE(Data(1, TResultListModel::rlName).toString(), QStringLiteral("Новое"));
    for (int role : {int(TResultListModel::rlName), int(TResultListModel::rlFinalTime), int(TResultListModel::rlColor),
                     int(TResultListModel::rlShown), int(Qt::DisplayRole)})
        QCOMPARE(ChangedRows(changed, role), (QList<std::pair<int, int>>{{1, 1}}));
    QVERIFY(inserted.isEmpty());
    QVERIFY(removed.isEmpty());
    // The mark goes to the run in its place.
    QVERIFY(Model().IsMarked(1));
    // Outside the list or without a record nothing changes.
    changed.clear();
    Model().Replace(3, Record(QStringLiteral("x"), 1, 0, true));
    Model().Replace(0, nullptr);
    QVERIFY(changed.isEmpty());
    QCOMPARE(Model().Count(), 3);
}

void TestResultList::resetSignals()
{
    Show(ThreeRecords());
    Model().SetMultiSelect(true);
    Model().SetMarked(0, true);
    QSignalSpy about(&Model(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&Model(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(&Model(), &QAbstractItemModel::rowsRemoved);

    // Taking every run resets the model and leaves no line on the chart.
    TResultList all = Model().TakeAll();
    QCOMPARE(all.size(), size_t(3));
    QCOMPARE(Model().Count(), 0);
    for (const auto &r : all)
        QVERIFY(!r->ChartSer);
    QCOMPARE(about.size(), 1);
    QCOMPARE(reset.size(), 1);

    // A new list: marks cleared, the mode kept; empty places are skipped.
    all.insert(all.begin() + 1, nullptr);
    Model().Reset(std::move(all));
    QCOMPARE(reset.size(), 2);
    QCOMPARE(Model().Count(), 3);
    QVERIFY(Model().MarkedRows().isEmpty());
    QVERIFY(Model().MultiSelect());

    Model().Clear();
    QCOMPARE(reset.size(), 3);
    QCOMPARE(FView->model()->rowCount(), 0);
    QVERIFY(removed.isEmpty());
}

void TestResultList::marksFollowRecords()
{
    Show(ThreeRecords());
    Model().SetMultiSelect(true);
    Model().SetMarked(0, true);
    Model().SetMarked(2, true);
    TLSResult *third = Rec(2);
    // Removing a marked run drops its mark; the others keep theirs.
    std::unique_ptr<TLSResult> first = Model().Take(0);
    QCOMPARE(Model().MarkedRows(), QList<int>{1});
    QCOMPARE(Rec(1), third);
    // Put back, it is not marked; the marked run moves down.
    Model().Insert(0, std::move(first));
    QCOMPARE(Model().MarkedRows(), QList<int>{2});
    QVERIFY(Data(2, TResultListModel::rlMarked).toBool());
    QVERIFY(!Data(0, TResultListModel::rlMarked).toBool());
    Model().Insert(2, Record(QStringLiteral("new"), 1000, 0xFF000000u, true));
    QCOMPARE(Model().MarkedRows(), QList<int>{3});
    QCOMPARE(Rec(3), third);
}

void TestResultList::shownEditedOnlyByTheUser()
{
    Show(ThreeRecords());
    QSignalSpy changed(&Model(), &QAbstractItemModel::dataChanged);
    // The program's own change: the row changes, no save is asked for.
    Model().SetShown(0, false);
    QVERIFY(!Rec(0)->Active);
    QCOMPARE(ChangedRows(changed, TResultListModel::rlShown), (QList<std::pair<int, int>>{{0, 0}}));
    // Already hidden, or outside the list: nothing at all.
    Model().SetShown(0, false);
    Model().SetShown(5, true);
    QCOMPARE(changed.size(), 1);
    QVERIFY(FEdited->isEmpty());
    QCOMPARE(Key(FileOf(QStringLiteral("Изм_01")), QStringLiteral("Active")), QStringLiteral("1"));

    // The user's toggle: the row changes and ShownEdited saves it.
    QVERIFY(Model().setData(Model().index(2), false, TResultListModel::rlShown));
    QVERIFY(!Rec(2)->Active);
    QCOMPARE(ChangedRows(changed, TResultListModel::rlShown), (QList<std::pair<int, int>>{{0, 0}, {2, 2}}));
    QCOMPARE(FEdited->size(), 1);
    QCOMPARE(FEdited->at(0).at(0).toInt(), 2);
    QCOMPARE(Key(FileOf(QStringLiteral("Изм_03")), QStringLiteral("Active")), QStringLiteral("0"));
}

void TestResultList::modeSwitchSignals()
{
    Show(ThreeRecords());
    QSignalSpy mode(&Model(), &TResultListModel::MultiSelectChanged);
    QSignalSpy changed(&Model(), &QAbstractItemModel::dataChanged);
    Model().SetMultiSelect(true);
    Model().SetMarked(1, true);
    Model().SetMultiSelect(true); // no switch: only the marks are cleared
    Model().SetMultiSelect(false);
    QCOMPARE(mode.size(), 2);
    QCOMPARE(mode.at(0).at(0).toBool(), true);
    QCOMPARE(mode.at(1).at(0).toBool(), false);
    // Every row is told, as every row is drawn in the mode.
    QCOMPARE(ChangedRows(changed, TResultListModel::rlMultiSelect),
             (QList<std::pair<int, int>>{{0, 2}, {0, 2}, {0, 2}}));
    QCOMPARE(ChangedRows(changed, TResultListModel::rlMarked),
             (QList<std::pair<int, int>>{{0, 2}, {1, 1}, {0, 2}, {0, 2}}));
    QVERIFY(!Model().IsMarked(1));
}

QTEST_MAIN(TestResultList)
#include "tst_ResultList.moc"
