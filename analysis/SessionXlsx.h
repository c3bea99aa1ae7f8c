#pragma once

#include "analysis/SessionCsv.h"

#include <QString>

#include <vector>

// The session's table (SessionCsv::Table) as an Excel workbook: numbers are
// numbers, shown with their decimals, whatever the locale of the program or
// of the spreadsheet; texts are texts, never formulas.
namespace SessionXlsx {

// Writes the workbook into AFileName, replacing it atomically. Raises
// EFileError "Не удалось записать файл "<path>": <reason>".
void Write(const QString &AFileName, const std::vector<SessionCsv::TRow> &ARows);

} // namespace SessionXlsx
