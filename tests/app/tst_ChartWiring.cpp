// The chart's wiring in the main window: the mode buttons and switches show
// the modes, the switches and overlays sit on the chart and take their own
// clicks, a click on a run's square in the list hides its line, and a
// double click on the window's chart resets the zoom.
#include "FileHelpers.h"
#include "SampleRuns.h"
#include "WindowFixture.h"

#include "storage/IChartSeries.h"
#include "storage/LSResult.h"
#include "storage/ResultListModel.h"
#include "view/ChartView.h"
#include "view/ResultListDelegate.h"

#include <QListView>

namespace {

const QString kSession = QStringLiteral("S");

struct TChartWindow : TWindowFixture
{
    // Runs on the default layout, written before the window starts.
    void WriteRun(const QString &AName, double AFriction)
    {
        AddSession(kSession);
        SaveRunInto(SessionFolder(kSession), *MakeRun25(AName, AFriction));
    }

    // Starts the window shown, with the six-reflector layout, and loads the
    // session.
    void Open()
    {
        WriteSettings("[Main]\r\nFix01=1\r\n[Reflectors]\r\nReflectorCount=6\r\n");
        AddSession(kSession);
        Create();
        window->show();
        SelectSession(kSession);
        QCoreApplication::processEvents();
    }

    TChartView &Chart() const { return *Form(*window)->Chart1; }

    // The pressed mode buttons and switches, as "time,spline".
    QString Buttons() const
    {
        const TKorvaneForm form = Form(*window);
        QStringList pressed;
        for (auto [button, name] : {std::pair{static_cast<QAbstractButton *>(form->btTime), "time"},
                                    std::pair{static_cast<QAbstractButton *>(form->btVelo), "velo"},
                                    std::pair{static_cast<QAbstractButton *>(form->btAcc), "acc"},
                                    std::pair{static_cast<QAbstractButton *>(form->Button1), "spline"},
                                    std::pair{static_cast<QAbstractButton *>(form->Button7), "timeaxis"}})
            if (button->isChecked())
                pressed << QLatin1String(name);
        return pressed.join(QLatin1Char(','));
    }
};

} // namespace

class TestChartWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonsShowModes_data();
    void buttonsShowModes();
    void listHidesLine();
    void doubleClickResetsZoom();
    void overlaysOnTop();
    void selectionHighlightsAndTapSelects();
    void curveProblemMarkedInList();
};

void TestChartWiring::buttonsShowModes_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("bottom"); // the title checked is the bottom axis's, else the left's
    QTest::addColumn<QString>("title");
    const QStringList time = {"btTime", "Button1", "btTime", "btTime"};
    // Start-up: "Время" pressed, smoothing on, distance along X.
    QTest::newRow("start") << QStringList() << "time,spline" << true << "Расстояние, м";
    QTest::newRow("time behind best") << time.mid(0, 1) << "time" << false << "Время от мин., с";
    // The relative views are drawn from the reflectors: the smoothing switch
    // shows as off there.
    QTest::newRow("smoothing on again") << time.mid(0, 2) << "time" << false << "Время от мин., с";
    QTest::newRow("behind best segment") << time.mid(0, 3) << "time" << false << "Время от мин. на уч., c";
    QTest::newRow("time again") << time << "time" << false << "Время, с";
    QTest::newRow("acceleration") << time + QStringList{"btAcc"} << "acc" << false << "Ускорение, м/с²";
    QTest::newRow("over speed") << time + QStringList{"btAcc", "btAcc"} << "acc" << true << "Скорость, м/с";
    QTest::newRow("velocity") << time + QStringList{"btAcc", "btAcc", "btAcc", "btVelo"} << "velo" << true << "Расстояние, м";
    // Time along X switches smoothing off; smoothing on again switches it off.
    QTest::newRow("time axis") << QStringList{"Button7"} << "time,timeaxis" << true << "Время, с";
    QTest::newRow("time axis off") << QStringList{"Button7", "Button1"} << "time,spline" << true << "Расстояние, м";
}

// Through the window's buttons: the pressed button and switches follow the
// modes, and the chart's titles change with them.
void TestChartWiring::buttonsShowModes()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, pressed);
    QFETCH(bool, bottom);
    QFETCH(QString, title);
    TChartWindow f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.34);
    f.Open();
    for (const QString &name : clicks)
        TKorvaneForm::Find<QAbstractButton>(*f.window, qPrintable(name))->click();
    QCOMPARE(f.Buttons(), pressed);
    QCOMPARE((bottom ? f.Chart().xAxis : f.Chart().yAxis)->label(), title);
}

// A click on a run's square in the list hides its line and saves the run; a
// second shows it again.
void TestChartWiring::listHidesLine()
{
    TChartWindow f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.WriteRun(QStringLiteral("b"), 0.36);
    f.Open();
    QListView *list = Form(*f.window)->tw1;
    const auto click = [&] {
        const QRect row = list->visualRect(f.window->Results().index(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, TResultListDelegate::IndicatorRect(row).center());
        QCoreApplication::processEvents();
    };
    IChartSeries &line = *f.window->Results().Results()[1]->ChartSer;
    click();
    QVERIFY(!line.Visible());
    QVERIFY(ReadAll(f.SessionFolder(kSession) + QStringLiteral("/b.strc")).contains("Active=0"));
    click();
    QVERIFY(line.Visible());
    QVERIFY(ReadAll(f.SessionFolder(kSession) + QStringLiteral("/b.strc")).contains("Active=1"));
}

void TestChartWiring::doubleClickResetsZoom()
{
    TChartWindow f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    const TChartRange home = f.Chart().BottomRange();
    const QRect plot = f.Chart().axisRect()->rect();
    f.Chart().ZoomRect(plot.adjusted(plot.width() / 3, plot.height() / 3, -plot.width() / 3, -plot.height() / 3));
    QVERIFY(f.Chart().Zoomed());
    QTest::mouseDClick(&f.Chart(), Qt::LeftButton, {}, plot.center());
    QVERIFY(!f.Chart().Zoomed());
    QCOMPARE(f.Chart().BottomRange(), home);
}

// The switches, the big final time and the debug memo sit on the chart and
// take their own clicks.
void TestChartWiring::overlaysOnTop()
{
    TChartWindow f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    f.Open();
    TfmKorvane &w = *f.window;
    for (QWidget *overlay : {static_cast<QWidget *>(Form(w)->Button1), static_cast<QWidget *>(Form(w)->Button7),
                             static_cast<QWidget *>(Form(w)->pnlResultIndicator), static_cast<QWidget *>(Form(w)->pnlIndicator),
                             static_cast<QWidget *>(Form(w)->m1), static_cast<QWidget *>(Form(w)->indBusy)})
        QCOMPARE(overlay->parentWidget(), static_cast<QWidget *>(Form(w)->Chart1));
    QVERIFY(Form(w)->Button1->width() >= 48 && Form(w)->Button1->height() >= 48); // a gloved finger finds it
    QCOMPARE(Form(w)->Button7->y(), Form(w)->Button1->y());
    QVERIFY(Form(w)->Button7->x() > Form(w)->Button1->geometry().right());
    // Above the plot: no line runs under them.
    QVERIFY(Form(w)->Button1->geometry().bottom() < f.Chart().axisRect()->rect().top());
    QCOMPARE(Form(w)->Chart1->childAt(Form(w)->Button7->geometry().center()), static_cast<QWidget *>(Form(w)->Button7));
    QTest::mouseClick(Form(w)->Button1, Qt::LeftButton);
    QVERIFY(!w.Chart().ChartModes().FSplineMode);
    QVERIFY(!f.Chart().Zoomed());

    w.Overlay().ShowFinalTime(24567);
    QVERIFY(Form(w)->pnlResultIndicator->isVisible());
    QWidget *top = Form(w)->Chart1->childAt(Form(w)->Chart1->rect().center());
    QVERIFY(top == Form(w)->pnlResultIndicator || Form(w)->pnlResultIndicator->isAncestorOf(top));
    QTest::mousePress(Form(w)->lResultIndicator, Qt::LeftButton);
    QVERIFY(!Form(w)->pnlResultIndicator->isVisible());
}

// The list's selected run is highlighted on the chart; a click near another
// run's line selects that run in the list.
void TestChartWiring::selectionHighlightsAndTapSelects()
{
    TChartWindow f;
    f.WriteRun(QStringLiteral("a"), 0.26);
    f.WriteRun(QStringLiteral("b"), 0.40);
    f.Open();
    QListView &list = *Form(*f.window)->tw1;
    QVERIFY(!f.Chart().Highlighted());
    list.setCurrentIndex(list.model()->index(0, 0));
    QVERIFY(f.Chart().Highlighted());
    auto *model = qobject_cast<TResultListModel *>(list.model());
    QVERIFY(model);
    const QString other = model->Result(1)->Descr;
    QCPCurve *line = nullptr;
    for (int i = 0; i < f.Chart().MeasurementSeriesCount(); ++i)
        if (f.Chart().Series(i)->name() == other)
            line = f.Chart().Series(i);
    QVERIFY(line);
    f.Chart().replot();
    const auto d = line->data()->at(100);
    const QPoint at(int(std::lround(f.Chart().xAxis->coordToPixel(d->key))),
                    int(std::lround(f.Chart().yAxis->coordToPixel(d->value))));
    QTest::mouseClick(&f.Chart(), Qt::LeftButton, {}, at);
    QCOMPARE(list.currentIndex().row(), 1);
    QCOMPARE(f.Chart().HighlightColor(), line->pen().color().rgba());
}


// A run whose line the chart cannot draw carries the reason in the list;
// a run drawn well carries none.
void TestChartWiring::curveProblemMarkedInList()
{
    TChartWindow f;
    f.WriteRun(QStringLiteral("a"), 0.30);
    std::unique_ptr<TLSResult> bad = MakeRun25(QStringLiteral("bad"), 0.31);
    bad->ReflectorTimesMs[2] = 0;
    SaveRunInto(f.SessionFolder(kSession), *bad);
    f.Open();
    TResultListModel &model = f.window->Results();
    QCOMPARE(model.rowCount(), 2);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString why = model.index(row).data(TResultListModel::rlCurveProblem).toString();
        if (model.Result(row)->Descr == QLatin1String("bad"))
            QVERIFY(!why.isEmpty());
        else
            QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

QTEST_MAIN(TestChartWiring)
#include "tst_ChartWiring.moc"
