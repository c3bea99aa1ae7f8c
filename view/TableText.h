#pragma once

#include <QModelIndexList>
#include <QString>

class QAbstractItemModel;

// The selected cells of a table as text for a spreadsheet: the rows and
// columns that hold a selected cell, in table order, cells separated by a
// tab, rows ended by a line feed; a cell inside that range that is not
// selected stays empty. Cells give their display text (tabs and line breaks
// in it become blanks). Empty for no selection.
QString TableSelectionText(const QAbstractItemModel &AModel, const QModelIndexList &ASelection);
