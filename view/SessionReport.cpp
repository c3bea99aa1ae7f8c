#include "view/SessionReport.h"

#include "view/SegmentLossModel.h"
#include "view/SummaryTableModel.h"

#include <QCoreApplication>
#include <QBrush>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// Points for texts, and for the chart the pixels it has on screen: the
// chart's fonts and lines then keep their proportions when it is scaled in.
// Vectors and text are not limited by it.
constexpr int kResolution = 96;
constexpr double kMarginMm = 15.0;

struct TCell
{
    QString Text;
    bool Bold = false;
    QColor Background; // invalid: none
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
    TPageWriter(QPainter &APainter, QPdfWriter &AWriter)
        : FPainter(APainter), FWriter(AWriter), FPage(0, 0, AWriter.width(), AWriter.height()), FY(0)
    {
    }

    double Mm(double AMm) const { return AMm * kResolution / 25.4; }
    double Width() const { return FPage.width(); }

    // Goes on to a new page unless AHeight fits below what is there.
    bool Ensure(double AHeight)
    {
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

    // A paragraph across the page, wrapped at words.
    void Text(const QString &AText, const QFont &AFont)
    {
        FPainter.setFont(AFont);
        FPainter.setPen(Qt::black);
        const QRectF area(FPage.left(), FY, FPage.width(), FPage.height());
        const QRectF used = FPainter.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, AText);
        Ensure(used.height());
        FPainter.drawText(QRectF(FPage.left(), FY, FPage.width(), used.height()),
                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, AText);
        FY += used.height();
    }

    void Table(const TTable &ATable, double APoints)
    {
        const QFont normal = Font(APoints);
        const QFont bold = Font(APoints, true);
        const QFontMetricsF fmNormal(normal, &FWriter);
        const QFontMetricsF fmBold(bold, &FWriter);
        const double pad = Mm(1.0);
        const double rowHeight = fmBold.height() + 2 * pad;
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
        const double widest = FPage.width() / double(fixed + 1);
        for (double &w : widths)
            w = std::min(w, widest);
        double fixedWidth = 0.0;
        for (qsizetype c = 0; c < fixed; ++c)
            fixedWidth += widths[c];
        qsizetype next = fixed;
        do {
            QList<qsizetype> block;
            for (qsizetype c = 0; c < fixed; ++c)
                block.append(c);
            double width = fixedWidth;
            while (next < columns && (block.size() == fixed || width + widths[next] <= FPage.width())) {
                width += widths[next];
                block.append(next++);
            }
            Ensure(2 * rowHeight);
            Row(ATable.Header, block, widths, rowHeight, pad, normal, bold, QColor(0xE8, 0xE8, 0xE8));
            for (const QList<TCell> &row : ATable.Rows) {
                if (Ensure(rowHeight))
                    Row(ATable.Header, block, widths, rowHeight, pad, normal, bold, QColor(0xE8, 0xE8, 0xE8));
                Row(row, block, widths, rowHeight, pad, normal, bold, QColor());
            }
            FY += Mm(3.0);
        } while (next < columns);
    }

    double ChartHeight() const { return std::min(FPage.height() * 0.45, FPage.width() * 0.62); }

    void Chart(const SessionReport::TChartPainter &AChart)
    {
        const double width = FPage.width();
        const double height = ChartHeight();
        Ensure(height);
        const QRectF rect(FPage.left(), FY, width, height);
        FPainter.save();
        FPainter.setClipRect(rect);
        if (AChart)
            AChart(FPainter, rect);
        FPainter.restore();
        FPainter.setPen(QPen(Qt::gray, Mm(0.2)));
        FPainter.setBrush(Qt::NoBrush);
        FPainter.drawRect(rect);
        FY += height + Mm(3.0);
    }

private:
    void Row(const QList<TCell> &ACells, const QList<qsizetype> &ABlock, const QList<double> &AWidths,
             double AHeight, double APad, const QFont &ANormal, const QFont &ABold, const QColor &ABackground)
    {
        double x = FPage.left();
        for (qsizetype c : ABlock) {
            const QRectF cell(x, FY, AWidths[c], AHeight);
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
            const QString shown = QFontMetricsF(font, &FWriter).elidedText(t.Text, Qt::ElideRight, textArea.width());
            FPainter.drawText(textArea, Qt::AlignVCenter | (t.Right ? Qt::AlignRight : Qt::AlignLeft), shown);
            x += AWidths[c];
        }
        FY += AHeight;
    }

    QPainter &FPainter;
    QPdfWriter &FWriter;
    QRectF FPage;
    double FY;
};

} // namespace

void SessionReport::SetUpWriter(QPdfWriter &AWriter, const QString &ASession)
{
    AWriter.setResolution(kResolution);
    AWriter.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    AWriter.setTitle(QCoreApplication::translate("SessionReport", "Сводка сессии: %1").arg(ASession));
    AWriter.setCreator(QStringLiteral("Quorvel02"));
}

void SessionReport::Paint(QPainter &APainter, QPdfWriter &AWriter, const TContent &AContent, const TChartPainter &AChart)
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
    w.Text(QCoreApplication::translate("SessionReport", "Сводка сессии"), w.Font(12, true));
    w.Skip(w.Mm(1.5));
    if (AContent.Summary.Groups.empty()) {
        w.Text(QCoreApplication::translate("SessionReport", "Нет показанных заездов с временем."), w.Font(10));
        w.Skip(w.Mm(3));
    } else {
        TSummaryTableModel summary;
        summary.SetSummary(AContent.Summary);
        w.Table(FromModel(summary, QCoreApplication::translate("SessionReport", "Место")), 9);
        w.Text(TSummaryTableModel::Legend(), w.Font(8, false, true));
        w.Skip(w.Mm(4));
        if (AContent.Summary.SegmentCount > 0) {
            TSegmentLossModel segments;
            segments.SetSummary(AContent.Summary);
            // A caption stays with the first rows of its table.
            w.Ensure(w.Mm(25));
            w.Text(QCoreApplication::translate("SessionReport", "Отставание от лучших по участкам, с"), w.Font(12, true));
            w.Skip(w.Mm(1.5));
            w.Table(FromModel(segments, QString()), 9);
            w.Skip(w.Mm(1));
        }
    }
    w.Ensure(w.ChartHeight() + w.Mm(10));
    w.Text(QCoreApplication::translate("SessionReport", "График"), w.Font(12, true));
    w.Skip(w.Mm(1.5));
    w.Chart(AChart);
}

QByteArray SessionReport::Pdf(const TContent &AContent, const TChartPainter &AChart)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        SetUpWriter(writer, AContent.Session);
        QPainter painter(&writer);
        Paint(painter, writer, AContent, AChart);
    }
    return buffer.data();
}
