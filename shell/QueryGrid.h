#pragma once
// The grids of the shell's small editors (counters, currencies, units, tax codes, groups, mail
// rows): a table view over a dataset with named columns. Edits go to the dataset row by row and are
// posted at once, as the editors' grids post a row.

#include "types/zvk_types.h"

#include <QList>
#include <QString>

#include <functional>

class QTableView;
class QWidget;

namespace platform::db {
class Query;
}

namespace shell {

struct TGridColumn {
    QString caption;
    QString fieldName;
    int width = 0;
    bool readOnly = false;
};

// A grid named `name` over the dataset; with no columns, one column per field of the dataset as
// it opens. Follows the dataset: every open, post and delete refreshes it.
QTableView* createQueryGrid(const QString& name, platform::db::Query* dataset,
                            const QList<TGridColumn>& columns, QWidget* parent);
// The edit mode of the grid: itSaltOkunur / itReadOnly read-only, itDuzeltEkle edit and insert
// (no delete), itSadeceDuzelt edit only, itDefault everything.
void setGridEditMode(QTableView* grid, tfIslemTuru mode);
// The grid's new-item row: a last empty row whose first edit runs `onNewRow` (which appends and
// posts a row) and then takes the typed value.
void setNewItemRow(QTableView* grid, std::function<void()> onNewRow);
// The dataset row shown at the grid's current index (the dataset follows the grid's cursor).
void syncDatasetToGrid(QTableView* grid);

} // namespace shell
