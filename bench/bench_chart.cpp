// How fast the chart is redrawn, offscreen at 1000 x 600: RedrawResults of
// 10, 100 and 500 runs of 126 points and of 100 runs of 976 points in every
// mode, with and without smoothing, one zoom step, one line shown or
// hidden, and a session of 1000 runs loaded and shown (files, bests,
// curves, lines, list). Each figure is a median over repetitions of the
// thread's processor time and includes the replot and the paint of the
// chart. Beside it stand two floors, timed in turn with it: the same
// polylines drawn into a QImage of the same size with bare
// QPainter::drawPolyline, and with QPainter::drawLine segment by segment
// (for the session both also read and parse the same files plainly).
// The section "why" shows why the views without smoothing once cost more
// than the smoothed ones: the same length of line in pixels in a few long
// segments, which the raster engine strokes antialiased at 2 px about
// twice as slowly per pixel as in short pieces.
// The chart runs on its presenter, the list model and the session
// controller, as in the main window, with the list of runs beside it.
//   build/bench/bench_chart [repetitions [part of a section title]]
#include "FakeDialogService.h"
#include "FakeInputDialogs.h"
#include "RecordingFeedback.h"
#include "SampleRuns.h"
#include "TempDataFolders.h"

#include "base/ErrorDisplay.h"
#include "storage/IChartSeries.h"
#include "storage/LSUtils.h"
#include "storage/QtFileSystem.h"
#include "storage/ResultListModel.h"
#include "storage/SessionController.h"
#include "storage/SessionStore.h"
#include "view/ChartPresenter.h"
#include "view/ChartView.h"
#include "view/ResultListDelegate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <time.h>

namespace {

const QSize kChartSize(1000, 600);
int GRepetitions = 15;

// The processor time of this thread, which every figure's work runs on:
// on a machine shared with other work it varies far less than the clock.
double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A piece of work to time, with what must happen before each repetition
// (not timed).
struct TWork
{
    std::function<void()> Work;
    std::function<void()> Before;
};

// The medians of the works, timed in turn within each repetition: a burst
// of other work on the machine then hits a figure and its floors alike.
std::vector<double> MediansMs(int ARepetitions, const std::vector<TWork> &AWorks)
{
    std::vector<std::vector<double>> times(AWorks.size());
    for (int i = 0; i < ARepetitions; ++i)
        for (std::size_t w = 0; w < AWorks.size(); ++w) {
            if (AWorks[w].Before)
                AWorks[w].Before();
            const double start = ThreadMs();
            AWorks[w].Work();
            times[w].push_back(ThreadMs() - start);
        }
    std::vector<double> medians;
    for (std::vector<double> &t : times) {
        std::sort(t.begin(), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

// A polyline of the chart in pixels, with the pen it is drawn with.
struct TPolyline
{
    QPen Pen;
    QPolygonF Points;
};

// The lines the chart shows now, as it maps them, split at the gaps.
std::vector<TPolyline> Polylines(TChartView &AChart)
{
    std::vector<TPolyline> lines;
    for (int i = 0; i < AChart.SeriesCount(); ++i) {
        QCPCurve *c = AChart.Series(i);
        if (!c->visible() || c->data()->isEmpty())
            continue;
        TPolyline line{c->pen(), {}};
        for (const QCPCurveData &d : *c->data()) {
            if (std::isnan(d.value)) {
                if (line.Points.size() > 1)
                    lines.push_back(line);
                line.Points.clear();
                continue;
            }
            line.Points << QPointF(c->keyAxis()->coordToPixel(d.key), c->valueAxis()->coordToPixel(d.value));
        }
        if (line.Points.size() > 1)
            lines.push_back(line);
    }
    return lines;
}

// The floors: the same polylines, antialiased, into an image of the
// chart's size, clipped to the plot as the chart clips them. ASegments
// draws each polyline as single lines instead, as the chart's fast
// polylines do: the raster engine strokes a wide antialiased polyline as
// one path, which costs several times more than its lines one by one.
TWork Floor(const std::vector<TPolyline> &ALines, const QRect &AClip, bool ASegments)
{
    auto image = std::make_shared<QImage>(kChartSize, QImage::Format_ARGB32_Premultiplied);
    return {[image, ALines, AClip, ASegments] {
                image->fill(Qt::white);
                QPainter p(image.get());
                p.setRenderHint(QPainter::Antialiasing);
                p.setClipRect(AClip);
                for (const TPolyline &l : ALines) {
                    p.setPen(l.Pen);
                    if (!ASegments) {
                        p.drawPolyline(l.Points);
                        continue;
                    }
                    for (qsizetype i = 1; i < l.Points.size(); ++i)
                        p.drawLine(l.Points[i - 1], l.Points[i]);
                }
            },
            {}};
}

std::size_t PointCount(const std::vector<TPolyline> &ALines)
{
    std::size_t n = 0;
    for (const TPolyline &l : ALines)
        n += std::size_t(l.Points.size());
    return n;
}

void Print(const QString &AWhat, double AMs, double AFloorMs, double ALinesMs, const QString &ANote)
{
    std::printf("%-40s %8.2f ms | polyline floor %8.2f ms  ratio %5.2f | line floor %7.2f ms  ratio %5.2f  %s\n",
                qPrintable(AWhat), AMs, AFloorMs, AFloorMs > 0 ? AMs / AFloorMs : 0.0, ALinesMs,
                ALinesMs > 0 ? AMs / ALinesMs : 0.0, qPrintable(ANote));
    std::fflush(stdout);
}

// Times AWork beside both floors of the lines the chart shows after it;
// AExtra (reading files, say) adds to both floors.
void Row(const QString &AWhat, TChartView &AChart, const TWork &AWork, int ARepetitions = 0, const TWork &AExtra = {})
{
    if (AWork.Before)
        AWork.Before();
    AWork.Work();
    const std::vector<TPolyline> lines = Polylines(AChart);
    const QRect clip = AChart.axisRect()->rect();
    std::vector<TWork> works = {AWork, Floor(lines, clip, false), Floor(lines, clip, true)};
    if (AExtra.Work)
        works.push_back(AExtra);
    const std::vector<double> ms = MediansMs(ARepetitions > 0 ? ARepetitions : GRepetitions, works);
    const double extra = AExtra.Work ? ms[3] : 0.0;
    Print(AWhat, ms[0], ms[1] + extra, ms[2] + extra,
          QStringLiteral("%1 points%2").arg(PointCount(lines)).arg(AExtra.Work ? QStringLiteral("; floors include reading and parsing, %1 ms").arg(extra, 0, 'f', 2) : QString()));
}

// The chart and the list of runs of the main window on the session's
// list model, without the window.
struct TBench
{
    TTempDataFolders Folders;
    TFakeDialogService Dialogs;
    TFakeInputDialogs Inputs;
    QStringList Played;
    TRecordingFeedback Feedback{Played};
    TErrorDisplay Errors{Dialogs};
    TQtFileSystem FileSystem;
    TLSSettings Settings{Folders.SettingsFileName()};
    TSessionStore Store{Folders.SessionsPath(), FileSystem};
    // Declared before the model: the runs' lines go before their chart.
    TChartView ChartView;
    QListView List;
    TResultListModel Model;
    TChartPresenter Presenter{Model, ChartView, Errors};
    TSessionController Sessions{Store, Model, Settings, Dialogs, Inputs, Feedback, Errors};

    TBench()
    {
        QDir().mkpath(Folders.SessionsPath());
        List.setItemDelegate(new TResultListDelegate(&List));
        List.setModel(&Model);
        List.resize(340, kChartSize.height());
        List.show();
        ChartView.resize(kChartSize);
        ChartView.show();
        QApplication::processEvents();
    }

    TChartView &Chart() { return ChartView; }

    // A session of ACount runs of the given kind, written once.
    QString WriteSession(const QString &AName, int ACount, bool ALong)
    {
        const QString folder = Folders.SessionsPath() + QLatin1Char('/') + AName;
        QDir().mkpath(folder);
        for (int i = 0; i < ACount; ++i) {
            TLSResult r;
            r.Descr = QStringLiteral("Run %1").arg(i, 4, 10, QLatin1Char('0'));
            const double friction = 0.25 + 0.15 * double((i * 37) % 100) / 100.0;
            // Down a slope and out on the flat, so that every view, the
            // speed-difference curve too, has lines to draw.
            if (ALong)
                FillGlideRun(r, QList<double>(39, 5.0), 2.5, [](double x) { return x < 100 ? 0.7 : -0.2; }, friction);
            else
                FillGlideRun(r, {5, 5, 5, 5, 5}, 2.5, [](double x) { return 1.6 - 0.09 * x; }, friction);
            r.SaveToFile(folder + QLatin1Char('/') + r.Descr + QStringLiteral(".strc"));
        }
        return folder;
    }

    void Open(const QString &AName)
    {
        Sessions.ListSessions();
        Sessions.SelectSession(int(Sessions.Sessions().indexOf(AName)));
        Show();
    }

    // What the event loop does next: the queued replot, then the paint.
    void Show()
    {
        QApplication::processEvents();
        Chart().repaint();
    }

    // Clicks the buttons until the modes are as asked.
    void SetModes(TLSGraphMode AMode, int ASub, bool ASpline)
    {
        // From any state: "Скорость" resets every sub-mode.
        Presenter.btTimeClick(TLSGraphMode::gmVelocity);
        if (Presenter.ChartModes().FXAxisTimeMode)
            Presenter.Button7Click();
        Presenter.btTimeClick(AMode);
        for (int i = 0; i < ASub; ++i)
            Presenter.btTimeClick(AMode);
        if (Presenter.ChartModes().FSplineMode != ASpline)
            Presenter.Button1Click();
        Show();
    }
};

QString ModeName(TLSGraphMode AMode, int ASub, bool ASpline)
{
    static const char *const time[] = {"time", "time behind best", "time behind best segment"};
    static const char *const acc[] = {"acceleration", "acceleration over speed", "difference curve"};
    const char *name = AMode == TLSGraphMode::gmTime ? time[ASub]
                       : AMode == TLSGraphMode::gmVelocity ? "velocity"
                                                            : acc[ASub];
    return QStringLiteral("%1%2").arg(QLatin1String(name), ASpline ? QStringLiteral(", smoothed") : QString());
}

QString GFilter;

void RedrawFigures(TBench &B, const QString &ASession, const QString &ATitle)
{
    if (!GFilter.isEmpty() && !ATitle.contains(GFilter))
        return;
    B.Open(ASession);
    std::printf("\nRedrawResults, %s\n", qPrintable(ATitle));
    struct TMode
    {
        TLSGraphMode Mode;
        int Sub;
    };
    const TMode modes[] = {{TLSGraphMode::gmTime, 0},         {TLSGraphMode::gmTime, 1},         {TLSGraphMode::gmTime, 2},
                           {TLSGraphMode::gmVelocity, 0},     {TLSGraphMode::gmAcceleration, 0}, {TLSGraphMode::gmAcceleration, 1},
                           {TLSGraphMode::gmAcceleration, 2}};
    for (const TMode &m : modes) {
        for (bool spline : {true, false}) {
            B.SetModes(m.Mode, m.Sub, spline);
            Row(ModeName(m.Mode, m.Sub, spline), B.Chart(), {[&] {
                                                                  B.Presenter.RedrawResults();
                                                                  B.Show();
                                                              },
                                                              {}});
        }
    }
}

// Plain reading and parsing of the session's files: every "key=value"
// line's value as a number.
TWork Parse(const QString &AFolder)
{
    const QStringList files = QDir(AFolder).entryList({QStringLiteral("*.strc")}, QDir::Files, QDir::Name);
    return {[AFolder, files] {
                double sum = 0;
                for (const QString &name : files) {
                    QFile f(AFolder + QLatin1Char('/') + name);
                    if (!f.open(QIODevice::ReadOnly))
                        continue;
                    const QByteArray data = f.readAll();
                    for (const QByteArray &line : data.split('\n')) {
                        const qsizetype eq = line.indexOf('=');
                        if (eq > 0)
                            sum += line.mid(eq + 1).trimmed().toDouble();
                    }
                }
                volatile double sink = sum;
                (void)sink;
            },
            {}};
}

// The highlight of the selected run and the read-out, each on a layer of
// its own above the 100 lines, which stay as they were painted. The floor
// of each: the same drawing done plainly into a transparent image of the
// chart's size (the veil and the wide line; the cursor, the values found
// by a plain scan and the texts).
void LayerFigures(TBench &B)
{
    const QRect clip = B.Chart().axisRect()->rect();
    int turn = 0;
    const TWork highlight{[&] {
                              B.Presenter.SetSelected(B.Model.Results()[std::size_t(turn++ % 100)].get());
                              B.Show();
                          },
                          {}};
    auto image = std::make_shared<QImage>(kChartSize, QImage::Format_ARGB32_Premultiplied);
    const std::vector<TPolyline> lines = Polylines(B.Chart());
    int floorTurn = 0;
    const TWork highlightFloor{[&, image] {
                                   image->fill(Qt::transparent);
                                   QPainter p(image.get());
                                   p.setRenderHint(QPainter::Antialiasing);
                                   p.setClipRect(clip);
                                   p.fillRect(clip, QColor(255, 255, 255, 170));
                                   const TPolyline &l = lines[std::size_t(floorTurn++) % lines.size()];
                                   QPen pen = l.Pen;
                                   pen.setWidthF(5.0);
                                   p.setPen(pen);
                                   p.drawPolyline(l.Points);
                               },
                               {}};
    std::vector<double> ms = MediansMs(GRepetitions, {highlight, highlightFloor});
    Print(QStringLiteral("highlight of one run, 100 shown"), ms[0], ms[1], 0.0, QStringLiteral("floor: veil and one wide polyline"));
    B.Presenter.SetSelected(nullptr);
    B.Show();

    double x = 1.0;
    const TWork readout{[&] {
                            x = x > 24.0 ? 1.0 : x + 0.7;
                            B.Presenter.ShowReadout(x);
                            B.Show();
                        },
                        {}};
    double fx = 1.0;
    QFont font;
    font.setPixelSize(22);
    font.setBold(true);
    const TWork readoutFloor{[&, image] {
                                 fx = fx > 24.0 ? 1.0 : fx + 0.7;
                                 image->fill(Qt::transparent);
                                 QPainter p(image.get());
                                 p.setClipRect(clip);
                                 const double px = B.Chart().xAxis->coordToPixel(fx);
                                 p.drawLine(QPointF(px, clip.top()), QPointF(px, clip.bottom()));
                                 p.setFont(font);
                                 int y = clip.top() + 20;
                                 for (const TPolyline &l : lines) {
                                     // The first segment spanning the cursor.
                                     double v = 0.0;
                                     for (qsizetype i = 1; i < l.Points.size(); ++i)
                                         if ((l.Points[i - 1].x() - px) * (l.Points[i].x() - px) <= 0) {
                                             v = l.Points[i].y();
                                             break;
                                         }
                                     p.setPen(l.Pen.color());
                                     p.drawText(QPointF(px + 10, y), QStringLiteral("Run: %1 с").arg(v, 0, 'f', 3));
                                     y += 24;
                                 }
                             },
                             {}};
    ms = MediansMs(GRepetitions, {readout, readoutFloor});
    Print(QStringLiteral("read-out moved, 100 shown"), ms[0], ms[1], 0.0, QStringLiteral("floor: cursor, plain scan, 100 texts"));
    B.Chart().HideReadout();
    B.Show();
}

// A zoom step and a line shown or hidden on 100 smoothed runs.
void InteractionFigures(TBench &B)
{
    std::printf("\nInteraction, 100 runs of 126 points, smoothed time\n");
    B.Open(QStringLiteral("r100"));
    B.SetModes(TLSGraphMode::gmTime, 0, true);
    const TWork zoom{[&] {
                         B.Chart().ZoomPercent(TChartZoom::GestureZoomIn);
                         B.Show();
                     },
                     [&] {
                         B.Presenter.ResetChartZoom();
                         B.Show();
                     }};
    Row(QStringLiteral("one zoom step (105 %)"), B.Chart(), zoom);
    B.Presenter.ResetChartZoom();
    B.Show();
    IChartSeries &line = *B.Model.Results()[50]->ChartSer;
    const TWork toggle{[&] {
                           line.SetVisible(!line.Visible());
                           B.Show();
                       },
                       {}};
    Row(QStringLiteral("one line shown or hidden"), B.Chart(), toggle);
    LayerFigures(B);
}

// The lines split into segments no longer than AMaxPx pixels.
std::vector<TPolyline> Subdivided(const std::vector<TPolyline> &ALines, double AMaxPx)
{
    std::vector<TPolyline> out;
    for (const TPolyline &l : ALines) {
        TPolyline piece{l.Pen, {}};
        piece.Points << l.Points.front();
        for (qsizetype i = 1; i < l.Points.size(); ++i) {
            const QPointF a = l.Points[i - 1];
            const QPointF b = l.Points[i];
            const int parts = std::max(1, int(std::ceil(QLineF(a, b).length() / AMaxPx)));
            for (int k = 1; k <= parts; ++k)
                piece.Points << a + (b - a) * (double(k) / parts);
        }
        out.push_back(piece);
    }
    return out;
}

// Segment by segment as the chart draws them, antialiased or not.
TWork SegmentFloor(const std::vector<TPolyline> &ALines, const QRect &AClip, bool AAntialiased, double APenWidth)
{
    auto image = std::make_shared<QImage>(kChartSize, QImage::Format_ARGB32_Premultiplied);
    return {[image, ALines, AClip, AAntialiased, APenWidth] {
                image->fill(Qt::white);
                QPainter p(image.get());
                p.setRenderHint(QPainter::Antialiasing, AAntialiased);
                p.setClipRect(AClip);
                for (const TPolyline &l : ALines) {
                    QPen pen = l.Pen;
                    pen.setWidthF(APenWidth);
                    p.setPen(pen);
                    for (qsizetype i = 1; i < l.Points.size(); ++i)
                        p.drawLine(l.Points[i - 1], l.Points[i]);
                }
            },
            {}};
}

// Why a plain view of 612 points costs more than a smoothed one of 12 612:
// the lines of both in pixels, and the chart's own segment floor drawn
// antialiased and not, with a 1 px pen, and with the same lines cut into
// pieces of at most 8 px.
void WhyFigures(TBench &B)
{
    std::printf("\nWhy plain views cost more, 100 runs of 126 points\n");
    B.Open(QStringLiteral("r100"));
    const QRect clip = B.Chart().axisRect()->rect();
    struct TView
    {
        TLSGraphMode Mode;
        int Sub;
        bool Spline;
    };
    const TView views[] = {{TLSGraphMode::gmTime, 0, true}, {TLSGraphMode::gmTime, 0, false},
                           {TLSGraphMode::gmVelocity, 0, true}, {TLSGraphMode::gmVelocity, 0, false},
                           {TLSGraphMode::gmAcceleration, 0, true}, {TLSGraphMode::gmAcceleration, 0, false}};
    for (const TView &v : views) {
        B.SetModes(v.Mode, v.Sub, v.Spline);
        const std::vector<TPolyline> lines = Polylines(B.Chart());
        std::size_t segments = 0;
        double length = 0.0, longest = 0.0;
        double thinnedSegments = 0.0;
        for (const TPolyline &l : lines)
            for (qsizetype i = 1; i < l.Points.size(); ++i) {
                const double d = QLineF(l.Points[i - 1], l.Points[i]).length();
                ++segments;
                length += d;
                longest = std::max(longest, d);
            }
        // The chart leaves out points closer than 2 px to the last one drawn.
        for (const TPolyline &l : lines) {
            QPointF last = l.Points.front();
            for (qsizetype i = 1; i < l.Points.size(); ++i)
                if (QLineF(last, l.Points[i]).length() >= 2.0 || i + 1 == l.Points.size()) {
                    last = l.Points[i];
                    thinnedSegments += 1;
                }
        }
        const TWork chart{[&] {
                              B.Presenter.RedrawResults();
                              B.Show();
                          },
                          {}};
        const std::vector<double> ms =
            MediansMs(GRepetitions, {chart, SegmentFloor(lines, clip, true, 2.0), SegmentFloor(lines, clip, false, 2.0),
                                     SegmentFloor(lines, clip, true, 1.0), SegmentFloor(Subdivided(lines, 8.0), clip, true, 2.0),
                                     SegmentFloor(Subdivided(lines, 4.0), clip, true, 2.0), SegmentFloor(Subdivided(lines, 16.0), clip, true, 2.0),
                                     SegmentFloor(Subdivided(lines, 32.0), clip, true, 2.0), SegmentFloor(Subdivided(lines, 64.0), clip, true, 2.0)});
        std::printf("%-28s chart %7.2f ms | segments %6zu (drawn %6.0f), %7.0f px, mean %5.1f px, longest %5.0f px | "
                    "floor: AA 2 px %6.2f, aliased 2 px %6.2f, AA 1 px %6.2f, AA 2 px cut to 8 px %6.2f ms\n",
                    qPrintable(ModeName(v.Mode, v.Sub, v.Spline)), ms[0], segments, thinnedSegments, length,
                    segments ? length / double(segments) : 0.0, longest, ms[1], ms[2], ms[3], ms[4]);
        std::printf("%-28s       cut to 4 px %6.2f, 16 px %6.2f, 32 px %6.2f, 64 px %6.2f ms\n", "", ms[5], ms[6], ms[7], ms[8]);
        std::fflush(stdout);
    }
}

// A session of 1000 runs, from choosing it to the window painted.
void SessionFigures(TBench &B)
{
    const QString folder = B.WriteSession(QStringLiteral("r1000"), 1000, false);
    std::printf("\nLoading a session of 1000 runs of 126 points, smoothed time (files, bests, curves, lines, list)\n");
    B.Open(QStringLiteral("r10"));
    B.SetModes(TLSGraphMode::gmTime, 0, true);
    const TWork load{[&] {
                         B.Open(QStringLiteral("r1000"));
                         B.List.repaint();
                     },
                     [&] {
                         B.Open(QStringLiteral("r10"));
                         B.List.repaint();
                     }};
    Row(QStringLiteral("session of 1000 runs shown"), B.Chart(), load, 7, Parse(folder));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        GRepetitions = std::max(3, QString::fromLocal8Bit(argv[1]).toInt());
    // A part of a title ("100 runs of 126") runs that part only.
    if (argc > 2)
        GFilter = QString::fromLocal8Bit(argv[2]);
    std::printf("Chart %dx%d, offscreen; medians of %d repetitions of the thread's processor time; each figure\n"
                "includes the replot and paint.\n",
                kChartSize.width(), kChartSize.height(), GRepetitions);
    std::printf("Floors: the same polylines drawn into a QImage of that size with bare QPainter::drawPolyline,\n"
                "and with QPainter::drawLine segment by segment (as the chart's fast polylines draw them).\n");

    TBench b;
    b.WriteSession(QStringLiteral("r10"), 10, false);
    b.WriteSession(QStringLiteral("r100"), 100, false);
    RedrawFigures(b, QStringLiteral("r10"), QStringLiteral("10 runs of 126 points"));
    RedrawFigures(b, QStringLiteral("r100"), QStringLiteral("100 runs of 126 points"));
    if (GFilter.isEmpty() || QStringLiteral("100 runs of 976 points").contains(GFilter)) {
        b.WriteSession(QStringLiteral("l100"), 100, true);
        RedrawFigures(b, QStringLiteral("l100"), QStringLiteral("100 runs of 976 points"));
    }
    if (GFilter.isEmpty() || QStringLiteral("500 runs of 126 points").contains(GFilter)) {
        b.WriteSession(QStringLiteral("r500"), 500, false);
        RedrawFigures(b, QStringLiteral("r500"), QStringLiteral("500 runs of 126 points"));
    }
    const auto wanted = [](const char *ASection) { return GFilter.isEmpty() || QLatin1String(ASection).contains(GFilter); };
    if (wanted("why"))
        WhyFigures(b);
    if (wanted("interaction"))
        InteractionFigures(b);
    if (wanted("session"))
        SessionFigures(b);
    return 0;
}
