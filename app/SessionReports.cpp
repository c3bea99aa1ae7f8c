#include "app/SessionReports.h"

#include "analysis/SessionCsv.h"
#include "analysis/SessionXlsx.h"
#include "storage/SessionTexts.h"
#include "base/AppError.h"
#include "base/OsErrorText.h"
#include "base/ScopeExit.h"
#include "dialogs/ConditionsFm.h"
#include "base/IDialogService.h"
#include "storage/AtomicFile.h"
#include "storage/LSResult.h"
#include "storage/SessionConditions.h"
#include "storage/ResultListModel.h"
#include "storage/SessionController.h"
#include "storage/SessionStore.h"
#include "storage/SessionPlan.h"
#include "view/ChartView.h"
#include "view/DriftChart.h"
#include "view/PolylineThinning.h"
#include "view/SessionReport.h"
#include "view/SummaryFm.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

// While it lives, the chart's lines hold only the points that lie at least
// AMinStep pixels of the chart as laid out now apart: a report need not
// carry more points than its page can show (a session of a thousand runs
// sampled every 0.2 m made a file of tens of megabytes). Their pens are
// made opaque, in the colour they show over the white page: a PDF can
// stroke only an opaque pen as a line, and draws a translucent one as the
// outline of the stroke, several times the size. The lines get their own
// points and pens back at the end.
class TThinnedCurves
{
public:
    TThinnedCurves(QCustomPlot &AChart, double AMinStep)
    {
        QList<QPointF> pixels;
        QList<QPointF> kept;
        for (int i = 0; i < AChart.plottableCount(); ++i) {
            auto *curve = qobject_cast<QCPCurve *>(AChart.plottable(i));
            if (!curve || !curve->keyAxis() || !curve->valueAxis() || curve->data()->size() < 3)
                continue;
            const QSharedPointer<QCPCurveDataContainer> own = curve->data();
            pixels.clear();
            for (const QCPCurveData &d : *own)
                pixels.append(QPointF(curve->keyAxis()->coordToPixel(d.key), curve->valueAxis()->coordToPixel(d.value)));
            ThinPolyline(pixels, AMinStep, kept);
            // The kept points are copies of the ones given, in order: walk
            // both to pick the data they came from.
            auto thinned = QSharedPointer<QCPCurveDataContainer>::create();
            qsizetype k = 0;
            qsizetype j = 0;
            const auto same = [](const QPointF &a, const QPointF &b) {
                const bool gapA = std::isnan(a.x()) || std::isnan(a.y());
                const bool gapB = std::isnan(b.x()) || std::isnan(b.y());
                return gapA || gapB ? gapA && gapB : a == b;
            };
            for (const QCPCurveData &d : *own) {
                if (j < kept.size() && same(pixels[k], kept[j])) {
                    thinned->add(d);
                    ++j;
                }
                ++k;
            }
            curve->setData(thinned);
            FCurves.append({curve, own});
            FPens.append(curve->pen());
            curve->setPen(OpaquePen(curve->pen()));
        }
    }
    ~TThinnedCurves()
    {
        for (qsizetype i = 0; i < FCurves.size(); ++i)
            if (FCurves[i].first) {
                FCurves[i].first->setData(FCurves[i].second);
                FCurves[i].first->setPen(FPens[i]);
            }
    }

    static QPen OpaquePen(QPen APen)
    {
        const QColor c = APen.color();
        const double a = c.alphaF();
        const auto overWhite = [a](float AChannel) { return float(a * AChannel + (1.0 - a)); };
        APen.setColor(QColor::fromRgbF(overWhite(c.redF()), overWhite(c.greenF()), overWhite(c.blueF())));
        return APen;
    }
    TThinnedCurves(const TThinnedCurves &) = delete;
    TThinnedCurves &operator=(const TThinnedCurves &) = delete;

private:
    QList<std::pair<QPointer<QCPCurve>, QSharedPointer<QCPCurveDataContainer>>> FCurves;
    QList<QPen> FPens;
};

} // namespace

TSessionReports::TSessionReports(TSessionController &ASessions, TResultListModel &AModel, TChartView &AChart,
                                 IDialogService &ADialogs, QWidget *AWindow)
    : QObject(AWindow), FSessions(ASessions), FModel(AModel), FChart(AChart), FWindow(AWindow), FDialogs(ADialogs),
      FErrors(ADialogs)
{
    // The summary follows every change of the list, and the session's name
    // (a renamed session keeps its runs).
    connect(&FModel, &QAbstractItemModel::modelReset, this, &TSessionReports::Refresh);
    connect(&FModel, &QAbstractItemModel::rowsInserted, this, &TSessionReports::Refresh);
    connect(&FModel, &QAbstractItemModel::rowsRemoved, this, &TSessionReports::Refresh);
    connect(&FModel, &QAbstractItemModel::dataChanged, this, &TSessionReports::Refresh);
    connect(&FSessions, &TSessionController::SessionsChanged, this, &TSessionReports::Refresh);
}

TSessionReports::~TSessionReports() = default;

QString TSessionReports::RequireSession() const
{
    const QString session = FSessions.CurrentSession();
    if (!FSessions.HasSession())
        throw EAppError(SessionTexts::NoSession());
    return session;
}

TSessionConditions TSessionReports::CurrentConditions() const
{
    if (!FSessions.HasSession())
        return TSessionConditions();
    return TSessionConditions::Load(FSessions.Store().ConditionsFile(FSessions.CurrentSession()));
}

void TSessionReports::ShowSummary()
{
    if (!FSummary) {
        // A window of its own over the main one, gone when it is closed.
        FSummary = new TfmSummary(FWindow);
        FSummary->setAttribute(Qt::WA_DeleteOnClose);
    }
    Refresh();
    FSummary->show();
    FSummary->raise();
    FSummary->activateWindow();
}

void TSessionReports::Refresh()
{
    if (!FSummary)
        return;
    TSessionConditions conditions;
    // Conditions that cannot be read leave the summary without them; the
    // runs are the point.
    try {
        conditions = CurrentConditions();
    } catch (const EAppError &) {
    }
    FSummary->Refresh(FSessions.CurrentSession(), conditions, FModel.Results(), CurrentPlan().Reference);
}

TSessionPlan TSessionReports::CurrentPlan() const
{
    if (!FSessions.HasSession())
        return TSessionPlan();
    // A plan that cannot be read leaves the summary and the report without
    // it; the runs are the point.
    try {
        return TSessionPlan::Load(FSessions.Store().ConditionsFile(FSessions.CurrentSession()));
    } catch (const EAppError &) {
        return TSessionPlan();
    }
}

void TSessionReports::FillSummary(SessionReport::TContent &AContent) const
{
    AContent.Plan = CurrentPlan();
    // What the summary window shows; without it, what it would show first.
    TGroupStatOptions options;
    options.Reference = FSummary ? FSummary->MarkedReference() : AContent.Plan.Reference;
    AContent.DriftDegree = FSummary ? FSummary->DriftDegree() : (options.Reference.isEmpty() ? 0 : 1);
    AContent.Statistics = TGroupStatistics::Calc(FModel.Results(), options);
    if (AContent.DriftDegree > 0 && !AContent.Statistics.Groups.empty())
        AContent.Drift = TDriftModel::Fit(AContent.Statistics, AContent.DriftDegree);
    AContent.Runs = &FModel.Results();
}

void TSessionReports::EditConditions()
{
    const QString session = RequireSession();
    DlgConditions(session, CurrentConditions(), [this, session](TfmConditions *ADialog, int AResult) {
        FErrors.Guard([&] {
            // The session may have changed while the dialog was open: the
            // conditions go to the session they were read from.
            if (AResult != mrOk || !FSessions.Store().SessionExists(session))
                return;
            ADialog->Conditions().Save(FSessions.Store().ConditionsFile(session));
            Refresh();
        });
    }, FWindow);
}

const QList<TSessionReports::TTableType> &TSessionReports::TableTypes()
{
    static const QList<TTableType> types = {
        {QT_TRANSLATE_NOOP("SessionReports", "CSV, поля через «;», десятичная запятая (*.csv)"), {u';', u','}, false},
        {QT_TRANSLATE_NOOP("SessionReports", "CSV, поля через «,», десятичная точка (*.csv)"), {u',', u'.'}, false},
        {QT_TRANSLATE_NOOP("SessionReports", "CSV, поля через «;», десятичная точка (*.csv)"), {u';', u'.'}, false},
        {QT_TRANSLATE_NOOP("SessionReports", "CSV, поля через табуляцию, десятичная запятая (*.csv)"), {u'\t', u','},
         false},
        {QT_TRANSLATE_NOOP("SessionReports", "CSV, поля через табуляцию, десятичная точка (*.csv)"), {u'\t', u'.'},
         false},
        {QT_TRANSLATE_NOOP("SessionReports", "Excel (*.xlsx)"), {}, true},
    };
    return types;
}

int TSessionReports::DefaultTableType()
{
    const SessionCsv::TFormat own = SessionCsv::TFormat::ForLocale(QLocale());
    const QList<TTableType> &types = TableTypes();
    for (qsizetype i = 0; i < types.size(); ++i)
        if (!types[i].Xlsx && types[i].Format.Field == own.Field && types[i].Format.Decimal == own.Decimal)
            return int(i);
    return 0;
}

void TSessionReports::ExportCsv()
{
    const QString session = RequireSession();
    QStringList filters;
    for (const TTableType &t : TableTypes())
        filters.append(QCoreApplication::translate("SessionReports", t.Filter));
    FDialogs.SaveTypedFileAsync(QCoreApplication::translate("SessionReports", "Экспорт в CSV"),
                                session + QStringLiteral(".csv"), filters, DefaultTableType(),
                                [this, session](int AResult, const QString &AFileName, int AType) {
                                    if (AResult != mrOk || AFileName.isEmpty())
                                        return;
                                    FErrors.Guard([&] { WriteTable(session, AFileName, AType); });
                                });
}

void TSessionReports::RequireSame(const QString &ASession) const
{
    // The list is the one shown now; a session changed meanwhile is not
    // written under the old one's name.
    if (FSessions.CurrentSession() != ASession || !FSessions.HasSession())
        throw EAppError(QCoreApplication::translate("SessionReports", "Сессия сменилась, экспорт отменён"));
}

void TSessionReports::WriteTable(const QString &ASession, QString AFileName, int AType)
{
    RequireSame(ASession);
    const QList<TTableType> &types = TableTypes();
    const TTableType &type = types[AType >= 0 && AType < types.size() ? AType : DefaultTableType()];
    // The type chosen decides the format, and the file's suffix follows it:
    // a workbook is never written under ".csv", nor a text under ".xlsx".
    const QString suffix = type.Xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
    const QFileInfo info(AFileName);
    const QString given = info.suffix().toLower();
    if (given != suffix) {
        if (given == QLatin1String("csv") || given == QLatin1String("xlsx"))
            AFileName.chop(given.size() + 1);
        AFileName += QLatin1Char('.') + suffix;
    }
    const TSessionConditions conditions = TSessionConditions::Load(FSessions.Store().ConditionsFile(ASession));
    if (type.Xlsx)
        SessionXlsx::Write(AFileName, SessionCsv::Table(ASession, conditions, FModel.Results()));
    else
        WriteFileAtomically(AFileName, SessionCsv::Build(ASession, conditions, FModel.Results(), type.Format));
}

TSessionReports::TChartFormat TSessionReports::ChartFormat(QString &AFileName)
{
    const QString suffix = QFileInfo(AFileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return TChartFormat::cfPdf;
    if (suffix == QLatin1String("png"))
        return TChartFormat::cfPng;
    if (!suffix.isEmpty())
        throw EAppError(QCoreApplication::translate("SessionReports", "График сохраняется в файл PNG или PDF: %1").arg(QFileInfo(AFileName).fileName()));
    AFileName += QStringLiteral(".png");
    return TChartFormat::cfPng;
}

void TSessionReports::SaveChart()
{
    const QString session = RequireSession();
    FDialogs.SaveFileAsync(QCoreApplication::translate("SessionReports", "Сохранить график"), session + QStringLiteral(".png"),
                           QStringLiteral("PNG (*.png);;PDF (*.pdf)"), [this](int AResult, const QString &AFileName) {
                               if (AResult != mrOk || AFileName.isEmpty())
                                   return;
                               FErrors.Guard([&] { WriteChart(AFileName); });
                           });
}

namespace {

// The heading of an exported chart: the session's name and the day of its
// first finished run (today when none has a time stamp).
QString ChartHeading(const QString &ASession, const TResultListModel &AModel)
{
    QDate day;
    for (const auto &r : AModel.Results())
        if (r->Finished.isValid() && (!day.isValid() || r->Finished.date() < day))
            day = r->Finished.date();
    if (!day.isValid())
        day = QDate::currentDate();
    return QCoreApplication::translate("TSessionReports", "%1, %2").arg(ASession, day.toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace

void TSessionReports::WriteChart(QString AFileName)
{
    const TChartFormat format = ChartFormat(AFileName);
    TChartView &chart = FChart;
    // The chart as shown, with its legend and heading: ranges worked out and
    // painted now, not on the next pass of the event loop.
    const TChartView::TExportScope exporting(chart, ChartHeading(FSessions.CurrentSession(), FModel));
    // The chart's export writes the file itself; it writes a new file beside
    // the chosen one, which then takes its place, so a failed export leaves
    // no cut-off picture. The export makes that file, with the permissions
    // any new file gets.
    const QFileInfo target(AFileName);
    QString tempName;
    {
        QTemporaryFile probe(target.absolutePath() + QStringLiteral("/.XXXXXX.") + target.suffix());
        errno = 0;
        if (!probe.open())
            throw EFileError(QCoreApplication::translate("SessionReports", "Не удалось записать файл \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(AFileName), FileErrorReason(probe.error(), errno)));
        tempName = probe.fileName();
    } // the probe removes its file
    TScopeExit cleanUp([&tempName] {
        if (!tempName.isEmpty())
            QFile::remove(tempName);
    });
    const bool saved = format == TChartFormat::cfPdf
                           ? chart.savePdf(tempName, 0, 0, QCP::epAllowCosmetic, QStringLiteral("Quorvel02"),
                                           FSessions.CurrentSession())
                           : chart.savePng(tempName, 0, 0, 2.0);
    if (!saved || QFileInfo(tempName).size() == 0)
        throw EFileError(QCoreApplication::translate("SessionReports", "Не удалось записать файл \"%1\"").arg(QDir::toNativeSeparators(AFileName)));
    ReplaceFileWith(AFileName, tempName);
    tempName.clear();
}

void TSessionReports::ExportReport()
{
    const QString session = RequireSession();
    FDialogs.SaveFileAsync(QCoreApplication::translate("SessionReports", "Отчёт PDF"), session + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"),
                           [this, session](int AResult, const QString &AFileName) {
                               if (AResult != mrOk || AFileName.isEmpty())
                                   return;
                               FErrors.Guard([&] { WriteReport(session, AFileName); });
                           });
}

void TSessionReports::WriteReport(const QString &ASession, QString AFileName)
{
    RequireSame(ASession);
    if (QFileInfo(AFileName).suffix().isEmpty())
        AFileName += QStringLiteral(".pdf");
    SessionReport::TContent content;
    content.Session = ASession;
    content.Conditions = TSessionConditions::Load(FSessions.Store().ConditionsFile(ASession));
    FillSummary(content);
    TDriftChart drift;
    drift.resize(900, 420);
    drift.SetData(content.Statistics, content.DriftDegree > 0 ? &content.Drift : nullptr);
    drift.replot(QCustomPlot::rpImmediateRefresh);

    TChartView &chart = FChart;
    const TChartView::TExportScope exporting(chart, ChartHeading(ASession, FModel));
    const QSize shown = chart.size();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        SessionReport::SetUpWriter(writer, ASession);
        // A pixel of the page, in pixels of the chart as shown.
        const double pageScale = shown.isEmpty() ? 1.0 : double(writer.width()) / shown.width();
        const TThinnedCurves thinned(chart, 1.0 / std::max(pageScale, 1e-3));
        // The chart paints vectors through its own painter, at its size on
        // screen scaled into its place, so that its lines and texts keep the
        // proportions they have in the window.
        QCPPainter painter(&writer);
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        SessionReport::Paint(painter, writer, content, [&](QPainter &, const QRectF &ARect) {
            if (shown.isEmpty())
                return;
            const double scale = std::min(ARect.width() / shown.width(), ARect.height() / shown.height());
            painter.save();
            painter.translate(ARect.topLeft());
            painter.scale(scale, scale);
            chart.toPainter(&painter, shown.width(), shown.height());
            painter.restore();
        }, [&](QPainter &, const QRectF &ARect) { PaintDriftChart(drift, painter, ARect); });
    }
    WriteFileAtomically(AFileName, buffer.data());
}

void TSessionReports::PaintDriftChart(TDriftChart &AChart, QCPPainter &APainter, const QRectF &ARect)
{
    // Laid out at a size of its own on screen, then scaled into its place,
    // so its texts keep their proportions.
    const QSize size = AChart.size();
    if (size.isEmpty() || ARect.isEmpty())
        return;
    const double scale = std::min(ARect.width() / size.width(), ARect.height() / size.height());
    APainter.save();
    APainter.translate(ARect.topLeft());
    APainter.scale(scale, scale);
    AChart.toPainter(&APainter, size.width(), size.height());
    APainter.restore();
}
