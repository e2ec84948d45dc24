#pragma once
// The grids of the shell's small editors (counters, currencies, units, tax codes, groups, mail
// rows): the grid stand-in over a dataset with named columns, set up for an edit mode. A cell edit
// goes to the dataset and is posted at once, as these editors' grids post a row; Escape in a cell
// editor gives the edit up.

#include "platform/grid/GridColumn.h"
#include "types/zvk_types.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
}

namespace shell {

// A text (or, with `check`, a Yes/No) column.
platform::grid::GridColumn gridColumn(const QString& caption, const QString& fieldName, int width,
                                      bool readOnly = false, bool check = false);

// A grid named `name` over the dataset; with no columns, one column per field of the dataset.
platform::grid::GridView* createQueryGrid(const QString& name, platform::db::Query* dataset,
                                          const QList<platform::grid::GridColumn>& columns, QWidget* parent);
// The standard set-up of the grid for an edit mode (the data module's helper).
void setGridEditMode(platform::grid::GridView* grid, tfIslemTuru mode);
// The grid's new-item row: Insert, or Down on the last row, runs `onNewRow` (which appends a row,
// or appends and posts one) when the mode allows inserting; the grid then moves to the new row.
// Down on a new row still waiting in the dataset settles it (settleNewRow).
void setNewItemRow(platform::grid::GridView* grid, std::function<void()> onNewRow);
// A new row the dataset still holds: posted when it was typed into, given up when not.
void settleNewRow(platform::grid::GridView* grid);
// Runs the new-item row of the grid as its keys do; false when the mode or the grid has none.
bool runNewItemRow(platform::grid::GridView* grid);
// Reopens an editor's dataset on the main connection with the text (its parameters as they are);
// false without a database, or after a failure the error dialog has shown.
bool reopenDataset(platform::db::Query* dataset, const QString& sql);

} // namespace shell
