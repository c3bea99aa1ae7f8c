/*
 * Lays out a session's PDF report: title, conditions, summary table, per-segment losses, an
 * optional drift chart, the test plan, the main chart and a table of every run. Pdf opens a writer
 * on a memory buffer, SetUpWriter fixes resolution, A4 page and margins, and Paint drives a
 * TPageWriter that keeps a vertical cursor FY and starts a new page when a block would not fit.
 * FromModel copies the view models' display texts, bold fonts, backgrounds and alignment into
 * TTable cells. Wide tables are scaled down as a whole, and columns that still do not fit are
 * split into blocks that repeat the fixed leading columns.
 */
#include "view/SessionReport.h"

#include "analysis/TestPlan.h"
#include "view/GroupSummaryModel.h"
#include "view/RunTableModel.h"
#include "view/SegmentLossModel.h"

#include <QBrush>
#include <QCoreApplication>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Points for texts, and for the chart the pixels it has on screen: the
// chart's fonts and lines then keep their proportions when it is scaled in.
// Vectors and text are not limited by it.
constexpr int kResolution = 96;
// The same margin on all four sides of the A4 page.
constexpr double kMarginMm = 15.0;
// The smallest type a wide table is set in to stay one table.
constexpr double kMinTablePoints = 5.0;

struct TCell
{
    QString Text;
    bool Bold = false;
    QColor Background; // invalid: none
    // Right-aligned text when set, left otherwise.
    bool Right = false;
};

// A table as it is printed: its header and its rows; the first Fixed
// columns are repeated when the others are split over several blocks.
struct TTable
{
    QList<TCell> Header;
    QList<QList<TCell>> Rows;
    int Fixed = 1;
};

// Copies a model's header and display data into cells. With a non-empty caption, an extra first
// column holds each row's vertical header text and two columns are kept fixed. Header cells are
// bold and right-aligned except the model's first column.
TTable FromModel(const QAbstractItemModel &AModel, const QString &AVerticalCaption)
{
    TTable t;
    const bool vertical = !AVerticalCaption.isEmpty();
    if (vertical)
        t.Header.append(TCell{AVerticalCaption, true, {}, true});
    for (int c = 0; c < AModel.columnCount(); ++c)
        t.Header.append(TCell{AModel.headerData(c, Qt::Horizontal).toString(), true, {}, c > 0});
    for (int r = 0; r < AModel.rowCount(); ++r) {
        QList<TCell> row;
        if (vertical)
            row.append(TCell{AModel.headerData(r, Qt::Vertical).toString(), false, {}, true});
        for (int c = 0; c < AModel.columnCount(); ++c) {
            const QModelIndex i = AModel.index(r, c);
            TCell cell;
            cell.Text = i.data(Qt::DisplayRole).toString();
            const QVariant font = i.data(Qt::FontRole);
            cell.Bold = font.isValid() && font.value<QFont>().bold();
            const QVariant back = i.data(Qt::BackgroundRole);
            if (back.isValid())
                cell.Background = back.value<QBrush>().color();
            // A model without an alignment role gives 0 here, so the cell is left-aligned.
            cell.Right = (Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight) != 0;
            row.append(cell);
        }
        t.Rows.append(row);
    }
    t.Fixed = vertical ? 2 : 1;
    return t;
}

class TPageWriter
{
public:
    // FPage is the writer's paintable size in its device units, and FY starts at its top.
    TPageWriter(QPainter &APainter, QPdfWriter &AWriter)
        : FPainter(APainter), FWriter(AWriter), FPage(0, 0, AWriter.width(), AWriter.height()), FY(0)
    {
    }

    // At 96 units per inch, 15 mm is 15*96/25.4, about 56.7 units.
    double Mm(double AMm) const { return AMm * kResolution / 25.4; }
    double Width() const { return FPage.width(); }

    // Goes on to a new page unless AHeight fits below what is there.
    bool Ensure(double AHeight)
    {
        // Stays put when the block fits, or when the cursor is still at the page top, so a block
        // taller than a page is drawn rather than breaking page after page. It returns true only
        // when it broke the page; Table uses that to repeat the header.
        if (FY + AHeight <= FPage.bottom() || FY <= FPage.top())
            return false;
        FWriter.newPage();
        FY = FPage.top();
        return true;
    }

    void Skip(double AHeight) { FY += AHeight; }

    QFont Font(double APoints, bool ABold = false, bool AItalic = false) const
    {
        QFont f;
        f.setPointSizeF(APoints);
        f.setBold(ABold);
        f.setItalic(AItalic);
        return f;
    }

    // A paragraph across the page, wrapped at words; a word too long for a
    // line (a name of hundreds of letters) is cut short.
    void Text(const QString &AInput, const QFont &AFont)
    {
        // Words too wide for the page are shortened first, so the measured height matches what is
        // drawn.
        const QString AText = ShortWords(AInput, AFont);
        FPainter.setFont(AFont);
        FPainter.setPen(Qt::black);
        const QRectF area(FPage.left(), FY, FPage.width(), FPage.height());
        // Measures the wrapped height against a page-tall area, moves to a new page if needed,
        // then draws into a box exactly that tall.
        const QRectF used = FPainter.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, AText);
        Ensure(used.height());
        FPainter.drawText(QRectF(FPage.left(), FY, FPage.width(), used.height()),
                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, AText);
        FY += used.height();
    }

    // AText with every word wider than the page cut short to fit.
    QString ShortWords(const QString &AText, const QFont &AFont) const
    {
        // Measured on the writer, so widths are in the PDF's own units.
        const QFontMetricsF fm(AFont, &FWriter);
        static const QRegularExpression word(QStringLiteral("\\S+"));
        QString text = AText;
        qsizetype from = 0;
        QRegularExpressionMatch m;
        while ((m = word.match(text, from)).hasMatch()) {
            QString w = m.captured();
            if (fm.horizontalAdvance(w) > FPage.width()) {
                w = fm.elidedText(w, Qt::ElideRight, FPage.width());
                text.replace(m.capturedStart(), m.capturedLength(), w);
            }
            // Searching resumes after the possibly shortened word, so an elided word is not
            // scanned again.
            from = m.capturedStart() + w.size();
        }
        return text;
    }

    // The space inside a cell: 1 mm at 9 points, less with smaller type.
    double Pad(double APoints) const { return Mm(1.0) * std::min(1.0, APoints / 9.0); }

    // The width of ATable set in APoints, every column as wide as its text.
    double NaturalWidth(const TTable &ATable, double APoints) const
    {
        const QFontMetricsF fmNormal(Font(APoints), &FWriter);
        const QFontMetricsF fmBold(Font(APoints, true), &FWriter);
        const double pad = Pad(APoints);
        double total = 0.0;
        for (qsizetype c = 0; c < ATable.Header.size(); ++c) {
            double w = fmBold.horizontalAdvance(ATable.Header[c].Text);
            for (const QList<TCell> &row : ATable.Rows)
                if (c < row.size())
                    w = std::max(w, (row[c].Bold ? fmBold : fmNormal).horizontalAdvance(row[c].Text));
            // Each column costs its widest text, bold or normal as the cell is, plus a pad on both
            // sides.
            total += w + 2 * pad;
        }
        return total;
    }

    // A table wider than the page is drawn smaller, down to the size of
    // kMinTablePoints type, so that it stays one table. It is scaled as a
    // whole: type set in whole pixels would not shrink in step with it.
    void FittedTable(const TTable &ATable, double APoints)
    {
        const double natural = NaturalWidth(ATable, APoints);
        double scale = 1.0;
        if (natural > FPage.width())
            scale = std::max(kMinTablePoints / APoints, FPage.width() / natural * 0.999);
        Table(ATable, APoints, scale);
    }

    void Table(const TTable &ATable, double APoints, double AScale = 1.0)
    {
        // Row draws under a painter scaled by AScale, so layout is done in unscaled units: a
        // 700-unit page at scale 0.7 offers 1000.
        const double pageWidth = FPage.width() / AScale;
        const QFont normal = Font(APoints);
        const QFont bold = Font(APoints, true);
        const QFontMetricsF fmNormal(normal, &FWriter);
        const QFontMetricsF fmBold(bold, &FWriter);
        const double pad = Pad(APoints);
        const double rowHeight = fmBold.height() + 2 * pad;
        // rowHeight is the unscaled height Row draws; pageRow is what it takes up on the page.
        const double pageRow = rowHeight * AScale;
        const qsizetype columns = ATable.Header.size();
        QList<double> widths(columns, 0.0);
        for (qsizetype c = 0; c < columns; ++c) {
            widths[c] = fmBold.horizontalAdvance(ATable.Header[c].Text);
            for (const QList<TCell> &row : ATable.Rows)
                if (c < row.size())
                    widths[c] = std::max(widths[c], (row[c].Bold ? fmBold : fmNormal).horizontalAdvance(row[c].Text));
            widths[c] += 2 * pad;
        }
        // Blocks of columns that fit across the page, the fixed ones in each.
        const qsizetype fixed = std::min<qsizetype>(ATable.Fixed, columns);
        // No column is wider than the fixed ones and one more can share the
        // page: a long run name is cut short (Row elides it) instead of
        // pushing the other columns off the page.
        const double widest = pageWidth / double(fixed + 1);
        for (double &w : widths)
            w = std::min(w, widest);
        double fixedWidth = 0.0;
        for (qsizetype c = 0; c < fixed; ++c)
            fixedWidth += widths[c];
        qsizetype next = fixed;
        // Each pass lays out one block: the fixed columns plus as many following ones as fit. The
        // first of them is always taken, so every pass advances; do-while still draws a table that
        // has only fixed columns.
        do {
            QList<qsizetype> block;
            for (qsizetype c = 0; c < fixed; ++c)
                block.append(c);
            double width = fixedWidth;
            while (next < columns && (block.size() == fixed || width + widths[next] <= pageWidth)) {
                width += widths[next];
                block.append(next++);
            }
            // Room for the header and one row, so a header never ends a page alone.
            Ensure(2 * pageRow);
            Row(ATable.Header, block, widths, rowHeight, AScale, pad, normal, bold, QColor(0xE8, 0xE8, 0xE8));
            for (const QList<TCell> &row : ATable.Rows) {
                // When a row goes to a new page, the header is drawn again above it.
                if (Ensure(pageRow))
                    Row(ATable.Header, block, widths, rowHeight, AScale, pad, normal, bold, QColor(0xE8, 0xE8, 0xE8));
                Row(row, block, widths, rowHeight, AScale, pad, normal, bold, QColor());
            }
            // A 3 mm gap after each block.
            FY += Mm(3.0);
        } while (next < columns);
    }

    // 45% of the page height, but no more than 62% of its width.
    double ChartHeight() const { return std::min(FPage.height() * 0.45, FPage.width() * 0.62); }

    void Chart(const SessionReport::TChartPainter &AChart, double AHeight = 0.0)
    {
        const double width = FPage.width();
        const double height = AHeight > 0.0 ? AHeight : ChartHeight();
        Ensure(height);
        const QRectF rect(FPage.left(), FY, width, height);
        FPainter.save();
        // The clip keeps the chart painter inside its box; save and restore undo the clip and any
        // state it leaves set.
        FPainter.setClipRect(rect);
        if (AChart)
            AChart(FPainter, rect);
        FPainter.restore();
        FPainter.setPen(QPen(Qt::gray, Mm(0.2)));
        FPainter.setBrush(Qt::NoBrush);
        // The frame is drawn after the chart, so it lies on top of it.
        FPainter.drawRect(rect);
        FY += height + Mm(3.0);
    }

private:
    // Draws the cells of one block at the cursor, in unscaled units under a translated and scaled
    // painter, then moves FY down by the scaled height. A cell's own background wins over
    // ABackground, and a cell missing from a short row is drawn empty.
    void Row(const QList<TCell> &ACells, const QList<qsizetype> &ABlock, const QList<double> &AWidths,
             double AHeight, double AScale, double APad, const QFont &ANormal, const QFont &ABold,
             const QColor &ABackground)
    {
        FPainter.save();
        FPainter.translate(FPage.left(), FY);
        FPainter.scale(AScale, AScale);
        double x = 0.0;
        for (qsizetype c : ABlock) {
            const QRectF cell(x, 0.0, AWidths[c], AHeight);
            const TCell empty;
            const TCell &t = c < ACells.size() ? ACells[c] : empty;
            const QColor back = t.Background.isValid() ? t.Background : ABackground;
            if (back.isValid())
                FPainter.fillRect(cell, back);
            FPainter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), Mm(0.15)));
            FPainter.setBrush(Qt::NoBrush);
            FPainter.drawRect(cell);
            FPainter.setPen(Qt::black);
            const QFont &font = t.Bold ? ABold : ANormal;
            FPainter.setFont(font);
            const QRectF textArea = cell.adjusted(APad, 0, -APad, 0);
            // Text wider than its cell, such as a long run name, is cut off with an ellipsis.
            const QString shown = QFontMetricsF(font, &FWriter).elidedText(t.Text, Qt::ElideRight, textArea.width());
            FPainter.drawText(textArea, Qt::AlignVCenter | (t.Right ? Qt::AlignRight : Qt::AlignLeft), shown);
            x += AWidths[c];
        }
        FPainter.restore();
        FY += AHeight * AScale;
    }

    QPainter &FPainter;
    QPdfWriter &FWriter;
    QRectF FPage;
    double FY;
};

} // namespace

// The resolution sets the unit every length in TPageWriter is measured in.
void SessionReport::SetUpWriter(QPdfWriter &AWriter, const QString &ASession)
{
    AWriter.setResolution(kResolution);
    AWriter.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    AWriter.setTitle(QCoreApplication::translate("SessionReport", "Сводка сессии: %1").arg(ASession));
    AWriter.setCreator(QStringLiteral("Quorvel02"));
}

// The test plan as report lines: order, rounds and skis, the reference if one is named, then
// either why the plan cannot be carried out or the run sequence with the next run bracketed and
// the progress. An empty plan gives no lines, and Paint then leaves the section out.
QStringList SessionReport::PlanLines(const TSessionPlan &APlan)
{
    QStringList lines;
    if (APlan.IsEmpty())
        return lines;
    const TTestPlan plan(APlan);
    QString order;
    switch (APlan.Order) {
    case TPlanOrder::poRounds: order = QCoreApplication::translate("SessionReport", "круги (A B C, A B C …)"); break;
    case TPlanOrder::poMirrored: order = QCoreApplication::translate("SessionReport", "зеркальные круги (A B C, C B A …)"); break;
    case TPlanOrder::poReferenceBetween: order = QCoreApplication::translate("SessionReport", "эталон между лыжами (Э A B Э C D Э …)"); break;
    }
    lines << QCoreApplication::translate("SessionReport", "Порядок: %1; кругов: %2; лыжи: %3")
                 .arg(order)
                 .arg(APlan.Rounds)
                 .arg(APlan.Skis.join(QStringLiteral(", ")));
    if (!APlan.Reference.isEmpty())
        lines << QCoreApplication::translate("SessionReport", "Эталон плана: %1").arg(APlan.Reference);
    if (!plan.IsValid()) {
        lines << QCoreApplication::translate("SessionReport", "План не выполним: %1").arg(plan.Problem());
        return lines;
    }
    QStringList runs = plan.Sequence();
    // A sequence A B C A at position 2 reads "A B [C] A"; a position outside it leaves the
    // sequence unbracketed.
    if (plan.Position() >= 0 && plan.Position() < runs.size())
        runs[plan.Position()] = QStringLiteral("[%1]").arg(runs[plan.Position()]);
    lines << QCoreApplication::translate("SessionReport", "Прогоны по порядку (в скобках — следующий): %1").arg(runs.join(QLatin1Char(' ')));
    lines << (plan.Done() ? QCoreApplication::translate("SessionReport", "План выполнен") : plan.PositionText());
    return lines;
}

void SessionReport::Paint(QPainter &APainter, QPdfWriter &AWriter, const TContent &AContent, const TChartPainter &AChart,
                          const TChartPainter &ADriftChart)
{
    TPageWriter w(APainter, AWriter);
    w.Text(QCoreApplication::translate("SessionReport", "Сессия: %1").arg(AContent.Session), w.Font(16, true));
    w.Skip(w.Mm(2));
    QStringList conditions;
    for (const auto &[caption, text] : AContent.Conditions.Lines())
        conditions.append(caption + QStringLiteral(": ") + text);
    if (!conditions.isEmpty()) {
        w.Text(conditions.join(QStringLiteral(" · ")), w.Font(10));
        w.Skip(w.Mm(3));
    }
    const TGroupStatistics &stats = AContent.Statistics;
    // The drift model reaches the tables only when a degree is set; the summary and run tables
    // then add corrected times.
    const TDriftModel *drift = AContent.DriftDegree > 0 ? &AContent.Drift : nullptr;
    w.Text(QCoreApplication::translate("SessionReport", "Сводка сессии"), w.Font(12, true));
    w.Skip(w.Mm(1.5));
    if (stats.Groups.empty()) {
        w.Text(QCoreApplication::translate("SessionReport", "Нет показанных заездов с временем."), w.Font(10));
        w.Skip(w.Mm(3));
    } else {
        w.Text(stats.ReferenceText, w.Font(10));
        w.Text(TGroupSummaryModel::DriftText(AContent.DriftDegree, AContent.Drift), w.Font(10));
        w.Skip(w.Mm(1.5));
        TGroupSummaryModel summary;
        summary.SetStatistics(stats, drift);
        // The "Место" caption adds a column of the model's vertical headers, which makes two fixed
        // columns.
        w.FittedTable(FromModel(summary, QCoreApplication::translate("SessionReport", "Место")), 9);
        w.Text(summary.Legend(), w.Font(8, false, true));
        const QString warnings = TGroupSummaryModel::WarningText(stats, 40);
        if (!warnings.isEmpty()) {
            w.Skip(w.Mm(1.5));
            w.Text(warnings, w.Font(8));
        }
        w.Skip(w.Mm(4));
        if (stats.SegmentCount() > 0) {
            TSegmentLossModel segments;
            segments.SetStatistics(stats);
            // A caption stays with the first rows of its table.
            w.Ensure(w.Mm(25));
            w.Text(QCoreApplication::translate("SessionReport", "Отставание от эталона по участкам, с"), w.Font(12, true));
            w.Skip(w.Mm(1.5));
            w.FittedTable(FromModel(segments, QString()), 9);
            w.Skip(w.Mm(1));
        }
        if (ADriftChart) {
            const double height = w.ChartHeight() * 0.7;
            // Room for the caption as well, so it stays on the page with its chart.
            w.Ensure(height + w.Mm(10));
            w.Text(QCoreApplication::translate("SessionReport", "Время прогонов по времени финиша и дрейф"), w.Font(12, true));
            w.Skip(w.Mm(1.5));
            w.Chart(ADriftChart, height);
        }
    }
    const QStringList plan = PlanLines(AContent.Plan);
    if (!plan.isEmpty()) {
        w.Ensure(w.Mm(25));
        w.Text(QCoreApplication::translate("SessionReport", "План теста"), w.Font(12, true));
        w.Skip(w.Mm(1.5));
        for (const QString &line : plan)
            w.Text(line, w.Font(10));
        w.Skip(w.Mm(3));
    }
    // Keeps the "График" caption on the same page as the main chart.
    w.Ensure(w.ChartHeight() + w.Mm(10));
    w.Text(QCoreApplication::translate("SessionReport", "График"), w.Font(12, true));
    w.Skip(w.Mm(1.5));
    w.Chart(AChart);
    // The run table is printed only when there is a list with at least one run.
    if (AContent.Runs && !AContent.Runs->empty()) {
        TRunTableModel runs;
        runs.SetRuns(*AContent.Runs, stats, drift);
        w.Ensure(w.Mm(25));
        w.Text(QCoreApplication::translate("SessionReport", "Все прогоны"), w.Font(12, true));
        if (runs.HasDerivedGroups())
            w.Text(QCoreApplication::translate("SessionReport", "* — группа взята из имени прогона (в файле её нет)"), w.Font(8, false, true));
        w.Skip(w.Mm(1.5));
        // At 8 points, smaller than the other tables, since it can have many segment columns.
        w.FittedTable(FromModel(runs, QString()), 8);
    }
}

// The inner scope destroys the painter and then the writer before the buffer is read, so the PDF
// is complete when data() is taken.
QByteArray SessionReport::Pdf(const TContent &AContent, const TChartPainter &AChart, const TChartPainter &ADriftChart)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        SetUpWriter(writer, AContent.Session);
        QPainter painter(&writer);
        Paint(painter, writer, AContent, AChart, ADriftChart);
    }
    return buffer.data();
}
