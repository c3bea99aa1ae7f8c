// The chart presenter on the list model and an offscreen chart, with the
// session, run and list controllers on doubles: the chart's series through
// loading, finishing, editing, deleting and averaging runs, the lines a
// run's shown state hides, the modes and switches, and zoom and panning.
#include "ChartPresenterFixture.h"
#include "FileHelpers.h"
#include "SampleRuns.h"

#include "storage/IChartSeries.h"
#include "storage/RunPalette.h"
#include "view/ChartScene.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <functional>

namespace {

const QString kSession = QStringLiteral("S");

struct TChartFixture : TChartPresenterFixture
{
    QString FileOf(const QString &AName) const { return store.ResultFile(kSession, AName); }

    // A run on the default layout; a larger AFriction is a slower run.
    void WriteRun(const QString &AName, double AFriction, bool AActive = true)
    {
        QVERIFY(QDir().mkpath(SessionFolder(kSession)));
        SaveRunInto(SessionFolder(kSession), *MakeRun25(AName, AFriction, AActive));
    }

    // A run of the given segment lengths (m) and times (ms).
    void WriteRunOf(const QString &AName, const QList<double> &ADistances, const QList<double> &ATimesMs,
                    bool AActive = true, TAlphaColor AColor = 0xFF204080u, const QString &AGroup = {})
    {
        TLSResult r;
        r.Descr = AName;
        r.ReflectorCount = int(ADistances.size()) + 1;
        for (int j = 0; j < ADistances.size(); ++j) {
            r.ReflectorDistances[std::size_t(j)] = ADistances[j];
            r.ReflectorTimesMs[std::size_t(j)] = ATimesMs[j];
        }
        r.RecalcFinalTimeMs();
        r.Active = AActive;
        r.Color = AColor;
        r.Group = AGroup;
        QVERIFY(QDir().mkpath(SessionFolder(kSession)));
        SaveRunInto(SessionFolder(kSession), r);
    }

    // 35 m in seven segments of 5 m; 20 m in four.
    void WriteRun35(const QString &AName, double AScale, bool AActive = true)
    {
        QList<double> t;
        for (double ms : {1000, 900, 850, 820, 800, 790, 780})
            t << ms * AScale;
        WriteRunOf(AName, QList<double>(7, 5.0), t, AActive);
    }
    void WriteRun20(const QString &AName, bool AActive = true)
    {
        WriteRunOf(AName, QList<double>(4, 5.0), {1000, 900, 850, 820}, AActive);
    }

    TLSResult *RunOf(const QString &AName) const
    {
        for (const auto &r : model.Results())
            if (r->Descr == AName)
                return r.get();
        return nullptr;
    }

    // The widget point of a line's AIndex-th point, after a replot.
    QPointF PixelOf(const QString &AName, int AIndex) const
    {
        Chart().replot();
        const auto d = LineOf(AName)->data()->at(AIndex);
        return {Chart().xAxis->coordToPixel(d->key), Chart().yAxis->coordToPixel(d->value)};
    }

    void SetShown(const QString &AName, bool AShown)
    {
        QVERIFY(model.setData(model.index(model.IndexOf(RunOf(AName))), AShown, TResultListModel::rlShown));
        Settle();
    }

    // Writes nothing more, shows the chart and loads the session.
    void Open()
    {
        AddSession(kSession);
        chart.show();
        SelectSession(kSession);
        Settle();
    }

    TChartView &Chart() const { return const_cast<TChartView &>(chart); }

    // The titles of the chart's series in their order.
    QStringList SeriesNames() const
    {
        QStringList names;
        for (int i = 0; i < Chart().SeriesCount(); ++i)
            names << Chart().Series(i)->name();
        return names;
    }

    // The series order holds for the plot's own list of plottables too,
    // the measurement lines follow the list, and each line is its record's.
    QString CheckSeries() const
    {
        TChartView &c = Chart();
        const auto &list = model.Results();
        if (c.SeriesCount() != int(list.size()) + 4)
            return QStringLiteral("%1 series for %2 runs").arg(c.SeriesCount()).arg(list.size());
        if (c.plottableCount() != c.SeriesCount())
            return QStringLiteral("plot holds %1 plottables").arg(c.plottableCount());
        for (int i = 0; i < c.SeriesCount(); ++i)
            if (c.plottable(i) != c.Series(i))
                return QStringLiteral("plottable %1 out of order").arg(i);
        const QStringList tail = SeriesNames().mid(c.SeriesCount() - 4);
        if (tail != QStringList({"ser1", "serRaw", "serRawRef", "serV"}))
            return QStringLiteral("last four are ") + tail.join(QLatin1Char(','));
        QStringList lines = SeriesNames().mid(0, c.SeriesCount() - 4);
        QStringList names;
        for (const auto &r : list) {
            names << r->Descr;
            if (!r->ChartSer || r->ChartSer->Title() != r->Descr)
                return QStringLiteral("no line of its own for ") + r->Descr;
            if (r->ChartSer->Visible() != r->Active)
                return QStringLiteral("visibility of ") + r->Descr;
        }
        lines.sort();
        names.sort();
        if (lines != names)
            return QStringLiteral("lines %1, runs %2").arg(lines.join(QLatin1Char(',')), names.join(QLatin1Char(',')));
        return QString();
    }

    QCPCurve *LineOf(const QString &AName) const
    {
        for (int i = 0; i < Chart().MeasurementSeriesCount(); ++i)
            if (Chart().Series(i)->name() == AName)
                return Chart().Series(i);
        return nullptr;
    }

    int PointsOf(const QString &AName) const
    {
        const QCPCurve *c = LineOf(AName);
        return c ? c->data()->size() : -1;
    }

    void Select(const QString &AName)
    {
        for (int i = 0; i < model.Count(); ++i)
            if (model.Result(i)->Descr == AName)
                list->SelectRow(i);
    }

    // Answers the open input dialog with "OK": the name, the colour where
    // given, and the check box.
    void AnswerDialog(const QString &AName, const TAlphaColor *AColor = nullptr, bool ADelete = false)
    {
        TFakeInputDialogs::TDialog *d = inputs.Open();
        QVERIFY(d);
        d->stringValue = AName;
        if (AColor)
            d->colorValue = *AColor;
        d->boolValue = ADelete;
        inputs.CloseLast(mrOk);
    }

    // Mouse events on the chart; a move carries the buttons held.
    void Mouse(QEvent::Type AType, Qt::MouseButton AButton, Qt::MouseButtons AHeld, const QPoint &APos) const
    {
        QMouseEvent e(AType, QPointF(APos), Chart().mapToGlobal(QPointF(APos)), AButton, AHeld, Qt::NoModifier);
        QCoreApplication::sendEvent(&Chart(), &e);
    }

    void Drag(Qt::MouseButton AButton, const QPoint &AFrom, const QPoint &ATo) const
    {
        Mouse(QEvent::MouseButtonPress, AButton, AButton, AFrom);
        Mouse(QEvent::MouseMove, Qt::NoButton, AButton, (AFrom + ATo) / 2);
        Mouse(QEvent::MouseMove, Qt::NoButton, AButton, ATo);
        Mouse(QEvent::MouseButtonRelease, AButton, Qt::NoButton, ATo);
        Settle();
    }

    QRect Plot() const { return Chart().axisRect()->rect(); }
};

QString Text(const TChartRange &R)
{
    return QStringLiteral("[%1, %2]").arg(R.Lower).arg(R.Upper);
}

bool Near(double A, double B)
{
    return std::fabs(A - B) < 1e-9;
}

} // namespace

class TestChartPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUp();
    void seriesAfterLoad();
    void seriesAfterFinish();
    void seriesAfterEdit();
    void seriesAfterDelete();
    void seriesAfterAverage();
    void otherSessionReplacesLines();
    void failingRunLeavesOnlyItsLineEmpty();
    void gapIsPainted();
    void shownStateHidesLine();
    void modes();
    void timeAxis();
    void zoomRectangle();
    void panInsideBounds();
    void resetZoom();
    void pinch();
    void nothingWithoutMeasurements();
    void hiddenShortLastRunCutsNothing();
    void relativeViewsDrawWhatTheySay();
    void failedLastCurveLeavesAxesWhole();
    void bestsFromShownRuns();
    void paleColourDrawnVisibly();
    void newRunTakesFreePaletteColour();
    void colourByGroup();
    void highlightSelected();
    void tapSelectsRun();
    void readout();
    void keysAndWheel();
    void touchPansZoomedChart();
    void labelsReadableAndClearOfSwitches();
    void curveProblems();
    void exportLegend();
    void touchPinch();
    void cleanupTestCase();

private:
    // One simulated touch screen for every test, as Qt registers each one
    // for the life of the process; freed at the end.
    QPointingDevice *Touch()
    {
        if (!FTouch)
            FTouch = QTest::createTouchDevice();
        return FTouch;
    }
    QPointingDevice *FTouch = nullptr;
};

void TestChartPresenter::cleanupTestCase()
{
    delete FTouch;
    FTouch = nullptr;
}

// Start-up: time, smoothing on, distance along X.
void TestChartPresenter::startUp()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.3);
    f.Open();
    QCOMPARE(f.presenter.ChartModes().FGraphMode, TLSGraphMode::gmTime);
    QVERIFY(f.presenter.ChartModes().FSplineMode);
    QVERIFY(!f.presenter.ChartModes().FXAxisTimeMode);
    QCOMPARE(f.Chart().xAxis->label(), QStringLiteral("Расстояние, м"));
    QCOMPARE(f.Chart().yAxis->label(), QStringLiteral("Время, с"));
    QCOMPARE(f.Chart().BottomRange(), TChartRange({0, 25}));
    QCOMPARE(f.PointsOf(QStringLiteral("a")), 126);
    QCOMPARE(f.Chart().ReflectorLines(), std::vector<double>({0, 5, 10, 15, 20, 25}));
    // The dashed lines span the height of the plot, one apart from the next.
    QCOMPARE(f.Chart().serV->data()->size(), 18);
    QVERIFY(std::isnan(f.Chart().serV->data()->at(0)->value));
    QCOMPARE(f.Chart().serV->data()->at(1)->value, f.Chart().LeftRange().Lower);
    QCOMPARE(f.Chart().serV->data()->at(2)->value, f.Chart().LeftRange().Upper);
}

void TestChartPresenter::seriesAfterLoad()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("b"), 0.30);
    f.WriteRun(QStringLiteral("a"), 0.32, false);
    f.WriteRun(QStringLiteral("c"), 0.28);
    f.Open();
    QCOMPARE(f.CheckSeries(), QString());
    QCOMPARE(f.SeriesNames().mid(0, 3), QStringList({"a", "b", "c"}));
    QVERIFY(!f.LineOf(QStringLiteral("a"))->visible());
    QCOMPARE(f.LineOf(QStringLiteral("b"))->pen().color().rgba(), TRunPalette::DrawnColor(f.model.Results()[1]->Color));
    QCOMPARE(f.LineOf(QStringLiteral("b"))->pen().widthF(), 2.0);
    // Sorting reorders the list, not the chart.
    f.list->Button2MouseDown();
    QCOMPARE(f.CheckSeries(), QString());
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

// A finished run gets the next line, just before the chart's own four.
void TestChartPresenter::seriesAfterFinish()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.32);
    f.Open();
    f.Run({1000, 2500, 3800, 5000, 6100, 7000});
    QCOMPARE(f.model.Results().size(), std::size_t(3));
    QCOMPARE(f.CheckSeries(), QString());
    const QString name = f.model.Results().back()->Descr;
    QCOMPARE(f.SeriesNames()[2], name);
    QCOMPARE(f.PointsOf(name), 126);
}

// The edited run is a new record with a new line in its new colour; the old
// line goes with the old record.
void TestChartPresenter::seriesAfterEdit()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.32);
    f.WriteRun(QStringLiteral("c"), 0.34);
    f.Open();
    f.Select(QStringLiteral("a"));
    f.list->DoEditAction();
    const TAlphaColor green = 0xFF008000u;
    f.AnswerDialog(QStringLiteral("a2"), &green);
    QCOMPARE(f.CheckSeries(), QString());
    QCOMPARE(f.SeriesNames().mid(0, 3), QStringList({"b", "c", "a2"}));
    QCOMPARE(f.LineOf(QStringLiteral("a2"))->pen().color().rgba(), green);
    QCOMPARE(f.PointsOf(QStringLiteral("a2")), 126);
}

void TestChartPresenter::seriesAfterDelete()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.32);
    f.Open();
    f.Select(QStringLiteral("a"));
    f.list->DoDeleteAction();
    f.dialogs.CloseLast(mrOk);
    QCOMPARE(f.CheckSeries(), QString());
    QCOMPARE(f.SeriesNames(), QStringList({"b", "ser1", "serRaw", "serRawRef", "serV"}));
    f.Select(QStringLiteral("b"));
    f.list->DoDeleteAction();
    f.dialogs.CloseLast(mrOk);
    QCOMPARE(f.CheckSeries(), QString());
    QVERIFY(!f.Chart().HasMeasurements());
    QVERIFY(f.Chart().ReflectorLines().empty());
}

void TestChartPresenter::seriesAfterAverage()
{
    for (bool deleteSources : {false, true}) {
        TChartFixture f;
        f.WriteRun(QStringLiteral("a"), 0.30);
        f.WriteRun(QStringLiteral("b"), 0.32);
        f.WriteRun(QStringLiteral("c"), 0.34);
        f.Open();
        f.list->btMultiSelectMouseDown();
        for (int i : {0, 1})
            QVERIFY(f.model.setData(f.model.index(i), true, TResultListModel::rlMarked));
        f.list->DoGroupAction();
        f.AnswerDialog(QStringLiteral("ab"), nullptr, deleteSources);
        QCOMPARE(f.CheckSeries(), QString());
        QCOMPARE(f.PointsOf(QStringLiteral("ab")), 126);
        QVERIFY(f.LineOf(QStringLiteral("ab"))->visible());
        // Kept sources are hidden.
        if (!deleteSources)
            for (const QString n : {"a", "b"})
                QVERIFY(!f.LineOf(n)->visible());
        QCOMPARE(f.model.Results().size(), deleteSources ? std::size_t(2) : std::size_t(4));
    }
}

void TestChartPresenter::otherSessionReplacesLines()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.AddSession(QStringLiteral("empty"));
    f.Open();
    QVERIFY(f.Chart().HasMeasurements());
    f.SelectSession(QStringLiteral("empty"));
    QCOMPARE(f.CheckSeries(), QString());
    QCOMPARE(f.Chart().SeriesCount(), 4);
    QVERIFY(f.Chart().ReflectorLines().empty());
    f.SelectSession(kSession);
    QCOMPARE(f.CheckSeries(), QString());
}

// A run whose numbers cannot be drawn leaves only its own line empty, in
// every mode, and says nothing.
void TestChartPresenter::failingRunLeavesOnlyItsLineEmpty()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    std::unique_ptr<TLSResult> bad = MakeRun25(QStringLiteral("bad"), 0.31);
    bad->ReflectorTimesMs[2] = 0;
    SaveRunInto(f.SessionFolder(kSession), *bad);
    f.WriteRun(QStringLiteral("c"), 0.32);
    f.Open();
    TChartPresenter &p = f.presenter;
    const std::function<void()> steps[] = {
        [] {},
        [&] { p.Button1Click(); },
        [&] { p.btTimeClick(TLSGraphMode::gmVelocity); },
        [&] { p.btTimeClick(TLSGraphMode::gmAcceleration); },
        [&] { p.btTimeClick(TLSGraphMode::gmAcceleration); },
        [&] { p.Button1Click(); },
    };
    for (const std::function<void()> &step : steps) {
        step();
        f.Settle();
        QCOMPARE(f.CheckSeries(), QString());
        QCOMPARE(f.PointsOf(QStringLiteral("bad")), 0);
        QVERIFY(f.PointsOf(QStringLiteral("a")) > 0);
        QVERIFY(f.PointsOf(QStringLiteral("c")) > 0);
    }
    QVERIFY(f.dialogs.Dialogs.isEmpty());
}

// A velocity of 30 m/s or more is a gap on the screen, not a line across.
void TestChartPresenter::gapIsPainted()
{
    TChartFixture f;
    TLSResult r;
    r.Descr = QStringLiteral("fast");
    r.ReflectorCount = 6;
    const double times[] = {200, 160, 140, 160, 200}; // 25 to 36 m/s
    for (int j = 0; j < 5; ++j) {
        r.ReflectorDistances[std::size_t(j)] = 5.0;
        r.ReflectorTimesMs[std::size_t(j)] = times[j];
    }
    r.Color = 0xFFFF0000u;
    QVERIFY(QDir().mkpath(f.SessionFolder(kSession)));
    SaveRunInto(f.SessionFolder(kSession), r);
    f.Open();
    f.presenter.btTimeClick(TLSGraphMode::gmVelocity);
    f.Settle();
    const QCPCurve *line = f.LineOf(QStringLiteral("fast"));
    QVERIFY(line);
    // The middle of the longest run of gaps, and a drawn sample.
    double gapX = qQNaN(), drawnX = qQNaN();
    int run = 0, best = 0;
    for (int i = 0; i < line->data()->size(); ++i) {
        const auto d = line->data()->at(i);
        if (std::isnan(d->value)) {
            if (++run > best) {
                best = run;
                gapX = line->data()->at(i - run / 2)->key;
            }
        } else {
            run = 0;
            if (std::isnan(drawnX) && i > 2)
                drawnX = d->key;
        }
    }
    QVERIFY(best >= 3);
    const QImage image = f.Chart().grab().toImage();
    const QRect plot = f.Plot();
    const auto redIn = [&](double AX) {
        const int px = int(std::lround(f.Chart().xAxis->coordToPixel(AX)));
        int red = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y) {
            const QColor c = image.pixelColor(px, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90)
                ++red;
        }
        return red;
    };
    QVERIFY(redIn(drawnX) > 0);
    QCOMPARE(redIn(gapX), 0);
}

// The user's switch of a run's shown state hides its line and saves the
// run; a second shows it again.
void TestChartPresenter::shownStateHidesLine()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.36);
    f.Open();
    const auto toggle = [&] {
        const QModelIndex row = f.model.index(1);
        QVERIFY(f.model.setData(row, !row.data(TResultListModel::rlShown).toBool(), TResultListModel::rlShown));
        f.Settle();
    };
    const TChartRange shown = f.Chart().LeftRange();
    toggle();
    QVERIFY(!f.LineOf(QStringLiteral("b"))->visible());
    QVERIFY(!f.model.Results()[1]->Active);
    QVERIFY(ReadAll(f.FileOf(QStringLiteral("b"))).contains("Active=0"));
    // The slower run reached the top: the axis follows what is shown.
    QVERIFY(f.Chart().LeftRange().Upper < shown.Upper);
    toggle();
    QVERIFY(f.LineOf(QStringLiteral("b"))->visible());
    QVERIFY(ReadAll(f.FileOf(QStringLiteral("b"))).contains("Active=1"));
    QCOMPARE(f.Chart().LeftRange(), shown);
}

// The mode clicks: titles, switches and the mode each leaves.
void TestChartPresenter::modes()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.34);
    f.Open();
    TChartPresenter &p = f.presenter;
    const TChartModes &m = p.ChartModes();
    const auto left = [&] { return f.Chart().yAxis->label(); };
    const auto bottom = [&] { return f.Chart().xAxis->label(); };

    p.btTimeClick(TLSGraphMode::gmTime);
    QCOMPARE(m.FTimeGraphMode, 1);
    QVERIFY(!m.FSplineMode && !m.FXAxisTimeMode);
    QCOMPARE(left(), QStringLiteral("Время от мин., с"));
    QCOMPARE(f.PointsOf(QStringLiteral("a")), 6);
    // The faster run is the best everywhere: its line lies on 0.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(f.LineOf(QStringLiteral("a"))->data()->at(i)->value, 0.0);
    p.Button1Click();
    QCOMPARE(left(), QStringLiteral("Время от мин., с"));
    // Still the times behind the best the title names, not absolute times.
    QCOMPARE(f.PointsOf(QStringLiteral("a")), 6);
    p.btTimeClick(TLSGraphMode::gmTime);
    QCOMPARE(left(), QStringLiteral("Время от мин. на уч., c"));
    QVERIFY(!m.FSplineMode);
    p.btTimeClick(TLSGraphMode::gmTime);
    QCOMPARE(left(), QStringLiteral("Время, с"));
    QCOMPARE(m.FGraphMode, TLSGraphMode::gmTime);

    p.btTimeClick(TLSGraphMode::gmAcceleration);
    QCOMPARE(m.FGraphMode, TLSGraphMode::gmAcceleration);
    QCOMPARE(left(), QStringLiteral("Ускорение, м/с²"));
    QCOMPARE(bottom(), QStringLiteral("Расстояние, м"));
    QVERIFY(!f.Chart().ReflectorLines().empty());
    p.btTimeClick(TLSGraphMode::gmAcceleration);
    QCOMPARE(bottom(), QStringLiteral("Скорость, м/с"));
    QVERIFY(f.Chart().ReflectorLines().empty());
    QVERIFY(f.Chart().serV->data()->isEmpty());
    // Automatic: the axis follows the speeds, not the track.
    QVERIFY(f.Chart().BottomRange().Lower > 2.0);
    QVERIFY(f.Chart().BottomRange().Upper < 10.0);
    p.btTimeClick(TLSGraphMode::gmAcceleration);
    QCOMPARE(m.FAccMode, 2);
    QCOMPARE(bottom(), QStringLiteral("Скорость, м/с"));
    p.btTimeClick(TLSGraphMode::gmVelocity);
    QCOMPARE(m.FGraphMode, TLSGraphMode::gmVelocity);
    QCOMPARE(m.FAccMode, 0);
    QCOMPARE(bottom(), QStringLiteral("Расстояние, м"));
    QCOMPARE(f.Chart().BottomRange(), TChartRange({0, 25}));
}

// With time along X the reflector lines go and the bottom axis ends at the
// total time of the slowest shown run.
void TestChartPresenter::timeAxis()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.26);
    f.WriteRun(QStringLiteral("b"), 0.36);
    f.Open();
    f.presenter.Button7Click();
    QVERIFY(f.presenter.ChartModes().FXAxisTimeMode);
    QVERIFY(!f.presenter.ChartModes().FSplineMode);
    QCOMPARE(f.Chart().xAxis->label(), QStringLiteral("Время, с"));
    QCOMPARE(f.Chart().yAxis->label(), QStringLiteral("Расстояние, м"));
    QVERIFY(f.Chart().ReflectorLines().empty());
    const double last = f.model.Results().back()->FinalTimeMs / 1000.0;
    QVERIFY(Near(f.Chart().BottomRange().Upper, last));
    QCOMPARE(f.Chart().BottomRange().Lower, 0.0);
    // Smoothing on again switches the time axis off.
    f.presenter.Button1Click();
    QVERIFY(!f.presenter.ChartModes().FXAxisTimeMode);
    QCOMPARE(f.Chart().BottomRange(), TChartRange({0, 25}));
}

void TestChartPresenter::zoomRectangle()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    const QRect plot = f.Plot();
    const TChartRange home = f.Chart().BottomRange();
    const TChartRange homeLeft = f.Chart().LeftRange();
    const QPoint from = plot.topLeft() + QPoint(plot.width() / 4, plot.height() / 4);
    const QPoint to = plot.topLeft() + QPoint(plot.width() / 2, plot.height() / 2);
    f.Drag(Qt::LeftButton, from, to);
    QVERIFY(f.Chart().Zoomed());
    const TChartRange x = f.Chart().BottomRange();
    const TChartRange y = f.Chart().LeftRange();
    QVERIFY2(std::fabs(x.Lower - 6.25) < 0.2 && std::fabs(x.Upper - 12.5) < 0.2, qPrintable(Text(x)));
    QVERIFY(homeLeft.Contains(y) && y.Size() < homeLeft.Size() * 0.3);
    QVERIFY(f.Chart().ZoomRectangle().isEmpty());

    // A click, or a right click, zooms nothing.
    f.Drag(Qt::LeftButton, to, to + QPoint(3, 3));
    QCOMPARE(f.Chart().BottomRange(), x);
    f.Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, from);
    f.Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, from);
    QCOMPARE(f.Chart().BottomRange(), x);

    // Dragged to the left, the rectangle undoes the zoom.
    f.Drag(Qt::LeftButton, to, from);
    QVERIFY(!f.Chart().Zoomed());
    QCOMPARE(f.Chart().BottomRange(), home);
}

// Panning with the right button moves the zoomed view with the pointer and
// never beyond the data.
void TestChartPresenter::panInsideBounds()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    QVERIFY(f.Chart().AllowPanning());
    const QRect plot = f.Plot();
    const QPoint centre = plot.center();
    // Unzoomed there is nothing to pan to.
    const TChartRange home = f.Chart().BottomRange();
    f.Drag(Qt::RightButton, centre, centre + QPoint(100, 0));
    QCOMPARE(f.Chart().BottomRange(), home);

    f.Chart().ZoomRect(QRect(centre - QPoint(plot.width() / 8, plot.height() / 8), centre + QPoint(plot.width() / 8, plot.height() / 8)));
    const TChartRange x = f.Chart().BottomRange();
    // Pointer to the left: the view moves right.
    f.Drag(Qt::RightButton, centre, centre - QPoint(plot.width() / 10, 0));
    const TChartRange moved = f.Chart().BottomRange();
    QVERIFY2(moved.Lower > x.Lower && Near(moved.Size(), x.Size()), qPrintable(Text(moved)));
    // Far beyond the data it stops at the bounds, in both directions.
    f.Drag(Qt::RightButton, centre, centre - QPoint(5 * plot.width(), -5 * plot.height()));
    QVERIFY(Near(f.Chart().BottomRange().Upper, f.Chart().BottomBounds().Upper));
    QVERIFY(Near(f.Chart().LeftRange().Upper, f.Chart().LeftBounds().Upper));
    QVERIFY(Near(f.Chart().BottomRange().Size(), x.Size()));
    f.Drag(Qt::RightButton, centre, centre + QPoint(5 * plot.width(), -5 * plot.height()));
    QCOMPARE(f.Chart().BottomRange().Lower, 0.0);
    QVERIFY(f.Chart().BottomBounds().Contains(f.Chart().BottomRange()));
    QVERIFY(f.Chart().LeftBounds().Contains(f.Chart().LeftRange()));
}

// A double click, a double tap and a long tap on the chart reset the zoom;
// a tap over a control on the chart does not.
void TestChartPresenter::resetZoom()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    const TChartRange home = f.Chart().BottomRange();
    const QRect plot = f.Plot();
    const auto zoom = [&] {
        f.Chart().ZoomRect(plot.adjusted(plot.width() / 3, plot.height() / 3, -plot.width() / 3, -plot.height() / 3));
        QVERIFY(f.Chart().Zoomed());
    };
    zoom();
    QTest::mouseDClick(&f.Chart(), Qt::LeftButton, {}, plot.center());
    QVERIFY(!f.Chart().Zoomed());
    QCOMPARE(f.Chart().BottomRange(), home);

    for (TChartGesture::TKind kind : {TChartGesture::TKind::gkLongTap, TChartGesture::TKind::gkDoubleTap}) {
        zoom();
        TChartGesture g;
        g.Kind = kind;
        g.OnChart = false;
        f.presenter.Chart1Gesture(g);
        QVERIFY(f.Chart().Zoomed());
        g.OnChart = true;
        f.presenter.Chart1Gesture(g);
        QVERIFY(!f.Chart().Zoomed());
        QCOMPARE(f.Chart().BottomRange(), home);
    }
}

// The pinch: begin stops panning, each event zooms by 5 % by the change of
// finger distance, the end allows panning again.
void TestChartPresenter::pinch()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    const auto pinch = [&](TChartZoom::TPhase APhase, int ADistance, bool AOnChart = true) {
        TChartGesture g;
        g.Kind = TChartGesture::TKind::gkZoom;
        g.Phase = APhase;
        g.Distance = ADistance;
        g.OnChart = AOnChart;
        f.presenter.Chart1Gesture(g);
        QCOMPARE(f.presenter.GmLastDistance(), ADistance);
    };
    const TChartRange home = f.Chart().BottomRange();
    pinch(TChartZoom::TPhase::phBegin, 1000);
    QVERIFY(!f.Chart().AllowPanning());
    QCOMPARE(f.Chart().BottomRange(), home);
    pinch(TChartZoom::TPhase::phUpdate, 1100);
    QVERIFY(Near(f.Chart().BottomRange().Size(), home.Size() * 0.95));
    pinch(TChartZoom::TPhase::phUpdate, 1200);
    QVERIFY(Near(f.Chart().BottomRange().Size(), home.Size() * 0.95 * 0.95));
    pinch(TChartZoom::TPhase::phUpdate, 1150);
    QVERIFY(Near(f.Chart().BottomRange().Size(), home.Size() * 0.95 * 0.95 * 1.05));
    // Over a control the distance is followed, the view is not.
    const TChartRange before = f.Chart().BottomRange();
    pinch(TChartZoom::TPhase::phUpdate, 1500, false);
    QCOMPARE(f.Chart().BottomRange(), before);
    pinch(TChartZoom::TPhase::phEnd, 1500);
    QVERIFY(f.Chart().AllowPanning());
    // Zooming out stops at the data's bounds.
    for (int i = 0; i < 40; ++i)
        pinch(TChartZoom::TPhase::phUpdate, 1000 - i);
    QVERIFY(f.Chart().BottomBounds().Contains(f.Chart().BottomRange()));
    QCOMPARE(f.Chart().BottomRange(), f.Chart().BottomBounds());
}

// With no measurement the chart neither zooms nor pans, and the pinch does
// not even follow the finger distance.
void TestChartPresenter::nothingWithoutMeasurements()
{
    TChartFixture f;
    f.Open();
    QVERIFY(!f.Chart().HasMeasurements());
    QVERIFY(!f.Chart().AllowPanning());
    const TChartRange x = f.Chart().BottomRange();
    const TChartRange y = f.Chart().LeftRange();
    const QRect plot = f.Plot();
    f.Drag(Qt::LeftButton, plot.topLeft() + QPoint(20, 20), plot.center());
    f.Drag(Qt::RightButton, plot.center(), plot.topLeft());
    QVERIFY(!f.Chart().Zoomed());
    QCOMPARE(f.Chart().BottomRange(), x);
    QCOMPARE(f.Chart().LeftRange(), y);
    TChartGesture g;
    g.Kind = TChartGesture::TKind::gkZoom;
    g.Phase = TChartZoom::TPhase::phUpdate;
    g.Distance = 1234;
    f.presenter.Chart1Gesture(g);
    QCOMPARE(f.presenter.GmLastDistance(), 0);
    QVERIFY(!f.Chart().Zoomed());
}

// A hidden short run last in the list cuts no shown line off: the bottom
// axis and the reflector lines come from the longest shown layout.
void TestChartPresenter::hiddenShortLastRunCutsNothing()
{
    TChartFixture f;
    f.WriteRun35(QStringLiteral("a"), 1.0);
    f.WriteRun35(QStringLiteral("b"), 1.1);
    f.WriteRun20(QStringLiteral("z"), false);
    f.Open();
    QCOMPARE(f.model.Results().back()->Descr, QStringLiteral("z"));
    QCOMPARE(f.Chart().BottomRange(), TChartRange({0, 35}));
    QCOMPARE(f.Chart().ReflectorLines(), std::vector<double>({0, 5, 10, 15, 20, 25, 30, 35}));
    QVERIFY(Near(f.LineOf(QStringLiteral("a"))->data()->at(f.PointsOf(QStringLiteral("a")) - 1)->key, 35.0));
    // Shown, the short run still cuts nothing; on the time axis the slowest
    // shown run sets the end.
    f.SetShown(QStringLiteral("z"), true);
    QCOMPARE(f.Chart().BottomRange(), TChartRange({0, 35}));
    f.SetShown(QStringLiteral("z"), false);
    f.presenter.Button7Click();
    QVERIFY(Near(f.Chart().BottomRange().Upper, f.RunOf(QStringLiteral("b"))->FinalTimeMs / 1000.0));
}

// Smoothing switched on in a relative-time view draws the relative values
// the title names, not absolute times; the switch shows as off, with why.
void TestChartPresenter::relativeViewsDrawWhatTheySay()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.34);
    f.Open();
    TChartPresenter &p = f.presenter;
    QVERIFY(p.SmoothingShown());
    QVERIFY(p.SmoothingHint().isEmpty());
    for (int sub : {1, 2}) {
        p.btTimeClick(TLSGraphMode::gmTime);
        QCOMPARE(p.ChartModes().FTimeGraphMode, sub);
        p.Button1Click();
        QVERIFY(p.ChartModes().FSplineMode);
        QVERIFY(!p.SmoothingShown());
        QCOMPARE(p.SmoothingHint(), TChartScene::SmoothingUnavailableHint());
        QCOMPARE(f.Chart().yAxis->label(), sub == 1 ? QStringLiteral("Время от мин., с") : QStringLiteral("Время от мин. на уч., c"));
        QCOMPARE(f.Chart().Title(), TChartScene::TitleOf(p.ChartModes()));
        // The faster run is the best everywhere: its line lies on 0.
        QCOMPARE(f.PointsOf(QStringLiteral("a")), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(f.LineOf(QStringLiteral("a"))->data()->at(i)->value, 0.0);
        QVERIFY(f.LineOf(QStringLiteral("b"))->data()->at(5)->value > 0.0);
    }
}

// A run last in the list whose curve fails (a constant speed has no
// difference curve) leaves the speed axis following the lines drawn.
void TestChartPresenter::failedLastCurveLeavesAxesWhole()
{
    TChartFixture f;
    f.WriteRunOf(QStringLiteral("a"), {5, 5, 5, 5, 5}, {1000, 800, 700, 800, 1000});
    f.WriteRunOf(QStringLiteral("z"), {5, 5, 5, 5, 5}, {1000, 1000, 1000, 1000, 1000});
    f.Open();
    QCOMPARE(f.model.Results().back()->Descr, QStringLiteral("z"));
    for (int i = 0; i < 3; ++i)
        f.presenter.btTimeClick(TLSGraphMode::gmAcceleration);
    QCOMPARE(f.presenter.ChartModes().FAccMode, 2);
    QVERIFY(f.presenter.ChartModes().FSplineMode);
    QVERIFY(f.PointsOf(QStringLiteral("a")) > 0);
    QCOMPARE(f.PointsOf(QStringLiteral("z")), 0);
    bool found = false;
    const QCPRange keys = f.LineOf(QStringLiteral("a"))->getKeyRange(found);
    QVERIFY(found);
    // Automatic around the one line drawn: its speeds, with a margin.
    const TChartRange x = f.Chart().BottomRange();
    QVERIFY2(x.Lower > 4.0 && x.Lower <= keys.lower && x.Upper >= keys.upper && x.Upper < 8.0, qPrintable(Text(x)));
}

// The bests behind the relative views come from the shown runs only, and
// follow every show and hide.
void TestChartPresenter::bestsFromShownRuns()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.26, false);
    f.WriteRun(QStringLiteral("b"), 0.30);
    f.WriteRun(QStringLiteral("c"), 0.34);
    f.Open();
    f.presenter.btTimeClick(TLSGraphMode::gmTime);
    QCOMPARE(f.presenter.ChartModes().FTimeGraphMode, 1);
    const auto onZero = [&](const QString &AName) {
        const QCPCurve *c = f.LineOf(AName);
        for (int i = 0; i < c->data()->size(); ++i)
            if (std::fabs(c->data()->at(i)->value) > 1e-9)
                return false;
        return true;
    };
    QVERIFY(onZero(QStringLiteral("b")));
    f.SetShown(QStringLiteral("a"), true);
    QVERIFY(onZero(QStringLiteral("a")));
    QVERIFY(!onZero(QStringLiteral("b")));
    f.SetShown(QStringLiteral("a"), false);
    QVERIFY(onZero(QStringLiteral("b")));
}

// A stored colour too pale for the white chart is drawn darkened.
void TestChartPresenter::paleColourDrawnVisibly()
{
    TChartFixture f;
    const TAlphaColor paleYellow = 0xFFFFFF99u;
    QVERIFY(TRunPalette::ContrastOnWhite(paleYellow) < 1.5);
    f.WriteRunOf(QStringLiteral("pale"), {5, 5, 5, 5, 5}, {1000, 900, 850, 820, 800}, true, paleYellow);
    f.Open();
    const QColor drawn = f.LineOf(QStringLiteral("pale"))->pen().color();
    QVERIFY2(TRunPalette::ContrastOnWhite(drawn.rgba()) >= TRunPalette::MinContrast, qPrintable(drawn.name()));
    // The record keeps its colour.
    QCOMPARE(f.RunOf(QStringLiteral("pale"))->Color, paleYellow);
}

// A finished run takes the first palette colour the session does not use.
void TestChartPresenter::newRunTakesFreePaletteColour()
{
    TChartFixture f;
    const std::vector<TAlphaColor> &palette = TRunPalette::Colors();
    f.WriteRunOf(QStringLiteral("a"), {5, 5, 5, 5, 5}, {1000, 900, 850, 820, 800}, true, palette[0]);
    f.WriteRunOf(QStringLiteral("b"), {5, 5, 5, 5, 5}, {1000, 900, 850, 820, 810}, true, palette[1]);
    f.Open();
    f.Run({1000, 2500, 3800, 5000, 6100, 7000});
    QCOMPARE(f.model.Results().size(), std::size_t(3));
    QCOMPARE(f.model.Results().back()->Color, palette[2]);
    QCOMPARE(f.LineOf(f.model.Results().back()->Descr)->pen().color().rgba(), palette[2]);
}

// One colour per ski group, on request; runs without a group keep theirs.
void TestChartPresenter::colourByGroup()
{
    TChartFixture f;
    f.WriteRunOf(QStringLiteral("a1"), {5, 5}, {1000, 900}, true, 0xFF800000u, QStringLiteral("A"));
    f.WriteRunOf(QStringLiteral("b1"), {5, 5}, {1000, 910}, true, 0xFF008000u, QStringLiteral("B"));
    f.WriteRunOf(QStringLiteral("a2"), {5, 5}, {1000, 920}, true, 0xFF000080u, QStringLiteral("A"));
    f.Open();
    const auto color = [&](const QString &AName) { return f.LineOf(AName)->pen().color().rgba(); };
    QCOMPARE(color(QStringLiteral("a2")), QRgb(0xFF000080u));
    QVERIFY(!f.presenter.ColorByGroup());
    f.presenter.SetColorByGroup(true);
    // The groups in the order the list first names them.
    const QString first = f.model.Results().front()->SkiGroup();
    const TAlphaColor firstColor = TRunPalette::DrawnColor(TChartScene::GroupColor(0));
    const TAlphaColor secondColor = TRunPalette::DrawnColor(TChartScene::GroupColor(1));
    QCOMPARE(color(QStringLiteral("a1")), first == QStringLiteral("A") ? firstColor : secondColor);
    QCOMPARE(color(QStringLiteral("a2")), color(QStringLiteral("a1")));
    QCOMPARE(color(QStringLiteral("b1")), first == QStringLiteral("A") ? secondColor : firstColor);
    f.presenter.SetColorByGroup(false);
    QCOMPARE(color(QStringLiteral("a2")), QRgb(0xFF000080u));
}

// The selected run is drawn again, wider, on its own layer; the other
// lines are dimmed, not redrawn. A hidden or deselected run is not.
void TestChartPresenter::highlightSelected()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.34);
    f.Open();
    QVERIFY(!f.Chart().Highlighted());
    f.presenter.SetSelected(f.RunOf(QStringLiteral("b")));
    QVERIFY(f.Chart().Highlighted());
    QCOMPARE(f.Chart().HighlightColor(), f.LineOf(QStringLiteral("b"))->pen().color().rgba());
    // Still there after the view changes.
    f.presenter.btTimeClick(TLSGraphMode::gmVelocity);
    QVERIFY(f.Chart().Highlighted());
    f.SetShown(QStringLiteral("b"), false);
    QVERIFY(!f.Chart().Highlighted());
    f.SetShown(QStringLiteral("b"), true);
    QVERIFY(f.Chart().Highlighted());
    f.presenter.SetSelected(nullptr);
    QVERIFY(!f.Chart().Highlighted());
}

// A click or a tap near a line names its run; elsewhere nothing.
void TestChartPresenter::tapSelectsRun()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.26);
    f.WriteRun(QStringLiteral("b"), 0.40);
    f.Open();
    QList<const TLSResult *> clicked;
    QObject::connect(&f.presenter, &TChartPresenter::RunClicked, [&](const TLSResult *R) { clicked << R; });
    const QPoint onB = (f.PixelOf(QStringLiteral("b"), 100) + QPointF(0, 3)).toPoint();
    QTest::mouseClick(&f.Chart(), Qt::LeftButton, {}, onB);
    QCOMPARE(clicked, QList<const TLSResult *>({f.RunOf(QStringLiteral("b"))}));
    // Far from every line (the top left corner of the plot).
    QTest::mouseClick(&f.Chart(), Qt::LeftButton, {}, f.Plot().topLeft() + QPoint(5, 5));
    QCOMPARE(clicked.size(), 1);
    // By touch: a tap is a touch that does not move.
    QPointingDevice *touch = Touch();
    const QPoint onA = f.PixelOf(QStringLiteral("a"), 100).toPoint();
    QTest::touchEvent(&f.Chart(), touch).press(0, onA);
    QTest::touchEvent(&f.Chart(), touch).release(0, onA);
    f.Settle();
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked.back(), f.RunOf(QStringLiteral("a")));
}

// The pointer over the plot shows every shown run's value at its X; with a
// run selected, that run's only.
void TestChartPresenter::readout()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.34);
    f.WriteRun(QStringLiteral("h"), 0.38, false);
    f.Open();
    f.Chart().replot();
    QVERIFY(!f.Chart().ReadoutShown());
    const int px = int(std::lround(f.Chart().xAxis->coordToPixel(10.0)));
    const double x = f.Chart().xAxis->pixelToCoord(px);
    f.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(px, f.Plot().center().y()));
    QVERIFY(f.Chart().ReadoutShown());
    QCOMPARE(f.Chart().ReadoutX(), x);
    const QStringList texts = f.Chart().ReadoutTexts();
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[0], QStringLiteral("%1 м").arg(x, 0, 'f', 1));
    // Near 10 m the smoothed time passes the second reflector's time.
    const TLSResult *a = f.RunOf(QStringLiteral("a"));
    const double at10 = (a->ReflectorTimesMs[0] + a->ReflectorTimesMs[1]) / 1000.0;
    const double slope = 1.0 / 4.0; // s/m, well above the speed here
    const QStringList parts = texts[1].split(QStringLiteral(": "));
    QCOMPARE(parts[0], QStringLiteral("a"));
    QVERIFY2(std::fabs(parts[1].chopped(2).toDouble() - at10) <= std::fabs(x - 10.0) * slope + 0.0006, qPrintable(texts[1]));
    QVERIFY(texts[2].startsWith(QStringLiteral("b: ")));
    f.presenter.SetSelected(f.RunOf(QStringLiteral("b")));
    f.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(px, f.Plot().center().y()));
    QCOMPARE(f.Chart().ReadoutTexts().size(), 2);
    QVERIFY(f.Chart().ReadoutTexts()[1].startsWith(QStringLiteral("b: ")));
}

// With the chart focused: + and - zoom around the middle, arrows move the
// view, Home resets; the wheel zooms around the pointer.
void TestChartPresenter::keysAndWheel()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    f.Chart().replot();
    const TChartRange home = f.Chart().BottomRange();
    QTest::keyClick(&f.Chart(), Qt::Key_Plus);
    QVERIFY(f.Chart().Zoomed());
    QVERIFY(Near(f.Chart().BottomRange().Size(), home.Size() * 0.8));
    const TChartRange zoomed = f.Chart().BottomRange();
    QTest::keyClick(&f.Chart(), Qt::Key_Right);
    QVERIFY(f.Chart().BottomRange().Lower > zoomed.Lower);
    QVERIFY(Near(f.Chart().BottomRange().Size(), zoomed.Size()));
    QTest::keyClick(&f.Chart(), Qt::Key_Left);
    QVERIFY(Near(f.Chart().BottomRange().Lower, zoomed.Lower));
    QTest::keyClick(&f.Chart(), Qt::Key_Home);
    QVERIFY(!f.Chart().Zoomed());
    QCOMPARE(f.Chart().BottomRange(), home);

    f.Chart().replot();
    const double px = f.Chart().xAxis->coordToPixel(5.0);
    const QPointF at(px, f.Plot().center().y());
    QWheelEvent wheel(at, f.Chart().mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&f.Chart(), &wheel);
    QVERIFY(Near(f.Chart().BottomRange().Size(), home.Size() * 0.8));
    QVERIFY(Near(f.Chart().xAxis->pixelToCoord(px), 5.0));
    QTest::keyClick(&f.Chart(), Qt::Key_Minus);
    QVERIFY(Near(f.Chart().BottomRange().Size(), home.Size()));
}

// One finger dragged over a zoomed chart moves the view with it; over an
// unzoomed chart there is nowhere to move.
void TestChartPresenter::touchPansZoomedChart()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    QPointingDevice *touch = Touch();
    const QPoint c = f.Plot().center();
    const auto drag = [&](const QPoint &ATo) {
        QTest::touchEvent(&f.Chart(), touch).press(0, c);
        QTest::touchEvent(&f.Chart(), touch).move(0, (c + ATo) / 2);
        QTest::touchEvent(&f.Chart(), touch).move(0, ATo);
        QTest::touchEvent(&f.Chart(), touch).release(0, ATo);
        f.Settle();
    };
    QTest::keyClick(&f.Chart(), Qt::Key_Plus);
    QTest::keyClick(&f.Chart(), Qt::Key_Plus);
    const TChartRange x = f.Chart().BottomRange();
    drag(c - QPoint(f.Plot().width() / 10, 0));
    QVERIFY2(f.Chart().BottomRange().Lower > x.Lower, qPrintable(Text(f.Chart().BottomRange())));
    QVERIFY(Near(f.Chart().BottomRange().Size(), x.Size()));
    QVERIFY(f.Chart().ZoomRectangle().isEmpty());
}

// Tick labels larger than 18 px; the top one clear of the two switches
// however the ticks fall.
void TestChartPresenter::labelsReadableAndClearOfSwitches()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    f.Chart().replot();
    QVERIFY(f.Chart().yAxis->tickLabelFont().pixelSize() >= 24);
    QVERIFY(f.Chart().xAxis->labelFont().pixelSize() >= 24);
    const int half = QFontMetrics(f.Chart().yAxis->tickLabelFont()).height() / 2;
    QVERIFY2(f.Plot().top() - half >= TChartView::SwitchesBottom, qPrintable(QString::number(f.Plot().top())));
    QVERIFY(!f.Chart().Title().isEmpty());
}

// A run that cannot be drawn says why; the others say nothing.
void TestChartPresenter::curveProblems()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    std::unique_ptr<TLSResult> bad = MakeRun25(QStringLiteral("bad"), 0.31);
    bad->ReflectorTimesMs[2] = 0;
    SaveRunInto(f.SessionFolder(kSession), *bad);
    int changes = 0;
    QObject::connect(&f.presenter, &TChartPresenter::CurveProblemsChanged, [&] { ++changes; });
    f.Open();
    QVERIFY(changes > 0);
    QVERIFY(!f.presenter.CurveProblem(f.RunOf(QStringLiteral("bad"))).isEmpty());
    QVERIFY(f.presenter.CurveProblem(f.RunOf(QStringLiteral("a"))).isEmpty());
    QVERIFY(f.presenter.CurveProblem(nullptr).isEmpty());
}

// While a picture is made the chart carries the legend of the shown runs
// in their colours right of the plot; afterwards the screen's layout is
// back.
void TestChartPresenter::exportLegend()
{
    TChartFixture f;
    f.WriteRunOf(QStringLiteral("a"), {5, 5, 5, 5, 5}, {1000, 900, 850, 820, 800}, true, 0xFFC00000u);
    f.WriteRunOf(QStringLiteral("h"), {5, 5, 5, 5, 5}, {1000, 900, 850, 820, 810}, false, 0xFF00A000u);
    f.Open();
    QCOMPARE(f.Chart().Legend().size(), std::size_t(1));
    QCOMPARE(f.Chart().Legend()[0].Text, QStringLiteral("a"));
    QCOMPARE(f.Chart().Legend()[0].Color, QRgb(0xFFC00000u));
    f.Chart().replot();
    const QRect screen = f.Plot();
    const auto redRightOf = [&](const QImage &AImage, int AX) {
        int red = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = AX + 1; x < AImage.width(); ++x)
                if (AImage.pixel(x, y) == 0xFFC00000u)
                    ++red;
        return red;
    };
    QCOMPARE(redRightOf(f.Chart().toPixmap().toImage(), screen.right() + 2), 0);
    {
        const TChartView::TExportScope exporting(f.Chart(), QStringLiteral("S, 16.02.2026"));
        QVERIFY(f.Plot().right() < screen.right());
        QVERIFY(redRightOf(f.Chart().toPixmap().toImage(), f.Plot().right() + 2) > 20);
    }
    f.Chart().replot();
    QCOMPARE(f.Plot(), screen);
}

// Two fingers spreading on the chart zoom it in.
void TestChartPresenter::touchPinch()
{
    TChartFixture f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    QPointingDevice *touch = Touch();
    const QPoint c = f.Plot().center();
    const TChartRange home = f.Chart().BottomRange();
    QTest::touchEvent(&f.Chart(), touch).press(0, c - QPoint(40, 0)).press(1, c + QPoint(40, 0));
    for (int step = 1; step <= 6; ++step)
        QTest::touchEvent(&f.Chart(), touch).move(0, c - QPoint(40 + 15 * step, 0)).move(1, c + QPoint(40 + 15 * step, 0));
    QTest::touchEvent(&f.Chart(), touch).release(0, c - QPoint(130, 0)).release(1, c + QPoint(130, 0));
    f.Settle();
    QVERIFY2(f.Chart().BottomRange().Size() < home.Size() * 0.9, qPrintable(Text(f.Chart().BottomRange())));
}

QTEST_MAIN(TestChartPresenter)
#include "tst_ChartPresenter.moc"
