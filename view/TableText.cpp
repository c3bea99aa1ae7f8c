/*
 * Turns a selection into tab-separated text. It collects the distinct rows and columns of the
 * valid indices that belong to AModel. Every row-by-column pair gets a cell, and the cell stays
 * empty when that pair was not selected. Example: selecting (0,0) and (2,1) gives two lines: the
 * first cell then a tab, and a tab then the second cell.
 */
#include "view/TableText.h"

#include <QAbstractItemModel>
#include <QSet>

#include <algorithm>

QString TableSelectionText(const QAbstractItemModel &AModel, const QModelIndexList &ASelection)
{
    QList<int> rows;
    QList<int> columns;
    QSet<std::pair<int, int>> selected;
    for (const QModelIndex &i : ASelection) {
        // Invalid indices and indices from another model are ignored, so a stale selection yields
        // nothing.
        if (!i.isValid() || i.model() != &AModel)
            continue;
        rows.append(i.row());
        columns.append(i.column());
        selected.insert({i.row(), i.column()});
    }
    if (selected.isEmpty())
        return QString();
    // Sorting and removing duplicates gives the rows and columns in table order, each once,
    // however the selection was made.
    for (QList<int> *list : {&rows, &columns}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    QString text;
    for (int r : rows) {
        QStringList cells;
        for (int c : columns) {
            QString cell;
            if (selected.contains({r, c})) {
                cell = AModel.index(r, c).data(Qt::DisplayRole).toString();
                cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
                cell.replace(QLatin1Char('\r'), QLatin1Char(' '));
                cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
            }
            cells.append(cell);
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}
