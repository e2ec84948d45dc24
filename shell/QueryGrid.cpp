/*
 * Builds grid views over a query dataset and can add a new-item action to them. createQueryGrid
 * sets the columns and dataset and hides the footer. setGridEditMode hands the mode to the shared
 * grid helpers, but only once they exist. setNewItemRow attaches a NewItemRow child to the grid,
 * found again by its object name; both its key filter and runNewItemRow use it to run the append
 * callback and then move the cursor onto the last row.
 */
#include "shell/QueryGrid.h"

#include "data/Fonk.h"
#include "platform/db/Query.h"
#include "platform/grid/GridView.h"

#include <QKeyEvent>
#include <QTableView>

#include <memory>

using platform::grid::GridColumn;
using platform::grid::GridView;

namespace {

// The object name of the grid's NewItemRow child. newItemRowOf searches only direct children by
// this name, and setNewItemRow deletes any child it finds before adding another, so a grid holds
// at most one.
constexpr const char* kNewItemProperty = "pendraNewItemRow";

// Holds the new-item callback of a grid and turns its keys into it.
class NewItemRow : public QObject {
public:
    // It is parented to the grid, so it is destroyed with it. It filters the events of the grid's
    // table view.
    NewItemRow(GridView* grid, std::function<void()> onNewRow)
        : QObject(grid), m_grid(grid), m_table(grid->table()), m_onNewRow(std::move(onNewRow)) {
        m_table->installEventFilter(this);
    }

    // Returns false without acting unless a callback is set, the grid's options allow both editing
    // and inserting, and its query exists and is open. Otherwise it runs the callback and then
    // makes column 0 of the model's last row current, if there is any row.
    bool run() {
        const auto& o = m_grid->options();
        if (!m_onNewRow || !o.editing || !o.inserting || !m_grid->query() || !m_grid->query()->isOpen())
            return false;
        m_onNewRow();
        const int last = m_grid->model()->rowCount() - 1;
        if (last >= 0)
            m_grid->table()->setCurrentIndex(m_grid->model()->index(last, 0));
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The table outlives the grid's own destructor by a moment and still sends events then:
        // look at the grid only for a key press on the table.
        if (event->type() == QEvent::KeyPress && watched == m_table) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int rows = m_grid->model()->rowCount();
            // An empty grid counts as being on the last row. With 5 rows and current row 4, Down
            // runs the callback; on row 2, Down just moves the cursor.
            const bool onLast = rows == 0 || m_grid->table()->currentIndex().row() == rows - 1;
            // The key is consumed only when run() actually ran the callback; otherwise the table
            // handles it as usual.
            if ((key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down && onLast)) && run())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    GridView* m_grid;
    QObject* m_table;
    std::function<void()> m_onNewRow;
};

NewItemRow* newItemRowOf(GridView* grid) {
    return grid ? grid->findChild<NewItemRow*>(QString::fromLatin1(kNewItemProperty),
                                               Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

namespace shell {

GridColumn gridColumn(const QString& caption, const QString& fieldName, int width, bool readOnly,
                      bool check) {
    GridColumn c;
    c.caption = caption;
    c.fieldName = fieldName;
    c.width = width;
    c.readOnly = readOnly;
    c.kind = check ? platform::grid::ColumnKind::Check : platform::grid::ColumnKind::Text;
    return c;
}

GridView* createQueryGrid(const QString& name, platform::db::Query* dataset, const QList<GridColumn>& columns,
                          QWidget* parent) {
    auto* grid = new GridView(parent);
    grid->setObjectName(name);
    grid->setColumns(columns);
    grid->setQuery(dataset);
    grid->options().showFooter = false;
    grid->applyOptions();
    return grid;
}

void setGridEditMode(GridView* grid, tfIslemTuru mode) {
    if (grid == nullptr)
        return;
    // Without the helpers the grid keeps whatever mode it already had; nothing is queued for
    // later.
    if (Fonk == nullptr) {
        // Created after the settings form at start-up; the modes are set again when it is shown.
        qWarning("shell: the grid helpers (Fonk) do not exist yet, %s keeps its set-up",
                 qPrintable(grid->objectName()));
        return;
    }
    Fonk->CxDuzenleme(grid, mode);
}

void setNewItemRow(GridView* grid, std::function<void()> onNewRow) {
    if (grid == nullptr)
        return;
    // Replaces any earlier callback. Destroying the old child also drops its event filter from the
    // table.
    delete newItemRowOf(grid);
    auto* row = new NewItemRow(grid, std::move(onNewRow));
    row->setObjectName(QString::fromLatin1(kNewItemProperty));
}

bool runNewItemRow(GridView* grid) {
    NewItemRow* row = newItemRowOf(grid);
    // False when the grid is null, has no new-item row, or run() refuses.
    return row != nullptr && row->run();
}

} // namespace shell
