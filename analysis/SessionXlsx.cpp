/*
 * Writes the table rows into an xlsx workbook with libxlsxwriter. The workbook is built in a
 * temporary folder and then put in place with WriteFileAtomically. Number cells get one cached
 * number format per count of decimals, text cells are written as strings and empty cells are
 * skipped. Every failure becomes an EFileError that names the target file.
 */
#include "analysis/SessionXlsx.h"

#include "base/AppError.h"
#include "base/OsErrorText.h"
#include "storage/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>

namespace {

[[noreturn]] void Fail(const QString &AFileName, const QString &AReason)
{
    throw EFileError(
        QCoreApplication::translate("SessionXlsx", "Не удалось записать файл \"%1\": %2").arg(QDir::toNativeSeparators(AFileName), AReason));
}

// The library's failure in words: the system's reason when it left one.
QString Reason(lxw_error AError, int AErrno)
{
    if (AErrno != 0)
        return OsErrorReason(AErrno);
    return QString::fromUtf8(lxw_strerror(AError));
}

// The value as the cell shows it: rounded to its decimals, as the CSV
// text of the same table.
double Shown(double AValue, int ADecimals)
{
    // Rounding through the same text as the CSV keeps both formats on one value: 12.3456 with
    // three decimals is stored as 12.346.
    return QString::number(AValue, 'f', ADecimals).toDouble();
}

} // namespace

void SessionXlsx::Write(const QString &AFileName, const std::vector<SessionCsv::TRow> &ARows)
{
    // The library writes a file by name; it is made in a private folder and
    // then takes the target's place in one step.
    QTemporaryDir temp;
    // errno may be zero here, so EIO still gives a reason.
    if (!temp.isValid())
        Fail(AFileName, OsErrorReason(errno ? errno : EIO));
    const QString tempName = temp.filePath(QStringLiteral("table.xlsx"));
    errno = 0;
    lxw_workbook *book = workbook_new(QFile::encodeName(tempName).constData());
    if (!book)
        Fail(AFileName, OsErrorReason(errno ? errno : ENOMEM));
    lxw_worksheet *sheet = workbook_add_worksheet(book, QCoreApplication::translate("SessionXlsx", "Сессия").toUtf8().constData());
    std::map<int, lxw_format *> formats; // by decimals
    const auto format = [&](int ADecimals) {
        // One format per count of decimals, made on first use: two decimals give the pattern
        // "0.00", and zero gives "0".
        lxw_format *&f = formats[ADecimals];
        if (!f) {
            f = workbook_add_format(book);
            const QByteArray pattern =
                ADecimals > 0 ? "0." + QByteArray(ADecimals, '0') : QByteArray("0");
            format_set_num_format(f, pattern.constData());
        }
        return f;
    };
    lxw_error error = LXW_NO_ERROR;
    std::size_t widest = 0;
    // Writing stops at the first library error, and that error is reported only after the workbook
    // is closed.
    for (std::size_t r = 0; r < ARows.size() && error == LXW_NO_ERROR; ++r) {
        widest = std::max(widest, ARows[r].size());
        for (std::size_t c = 0; c < ARows[r].size() && error == LXW_NO_ERROR; ++c) {
            const SessionCsv::TCell &cell = ARows[r][c];
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            if (cell.Number && std::isfinite(*cell.Number))
                error = worksheet_write_number(sheet, row, col, Shown(*cell.Number, cell.Decimals),
                                               format(cell.Decimals));
            else if (!cell.Text.isEmpty())
                error = worksheet_write_string(sheet, row, col, cell.Text.toUtf8().constData(), nullptr);
        }
    }
    if (widest > 0 && error == LXW_NO_ERROR)
        worksheet_set_column(sheet, 0, lxw_col_t(widest - 1), 14, nullptr);
    errno = 0;
    // The workbook is closed even after a failed write, and errno is read at once so that later
    // calls cannot overwrite it.
    const lxw_error closed = workbook_close(book);
    const int closeErrno = errno;
    // A write error takes precedence over a close error and is reported with the library's text,
    // since errno does not belong to it.
    if (error != LXW_NO_ERROR)
        Fail(AFileName, Reason(error, 0));
    if (closed != LXW_NO_ERROR)
        Fail(AFileName, Reason(closed, closeErrno));

    // The finished file is read back whole and handed to WriteFileAtomically; the temporary folder
    // is removed when temp leaves scope.
    QFile made(tempName);
    if (!made.open(QIODevice::ReadOnly))
        Fail(AFileName, FileErrorReason(made.error(), errno));
    const QByteArray bytes = made.readAll();
    WriteFileAtomically(AFileName, bytes);
}
