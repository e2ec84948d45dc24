#include "shell/forms/QueryGrid.h"

#include "data/FonkDB.h"
#include "data/forms/Fonk.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>

#include <memory>

using platform::grid::GridColumn;
using platform::grid::GridView;

namespace {

constexpr const char* kNewItemProperty = "pendraNewItemRow";

// Holds the new-item callback of a grid and turns its keys into it.
class NewItemRow : public QObject {
public:
    NewItemRow(GridView* grid, std::function<void()> onNewRow)
        : QObject(grid), m_grid(grid), m_table(grid->table()), m_model(grid->model()),
          m_onNewRow(std::move(onNewRow)) {
        m_table->installEventFilter(this);
        // Leaving the new row for a row above it (Up, a click) settles it as Down does; the
        // dataset may still stand on that row, so the grid's own move would not.
        connect(grid->table()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current, const QModelIndex& previous) {
                    if (!m_model) // the grid is being destroyed
                        return;
                    const int newRow = m_model->insertRow();
                    if (newRow >= 0 && previous.row() == newRow && current.row() != newRow)
                        QMetaObject::invokeMethod(
                            this, [this] { shell::settleNewRow(m_grid); }, Qt::QueuedConnection);
                });
    }

    bool run() {
        const auto& o = m_grid->options();
        if (!m_onNewRow || !o.editing || !o.inserting || !m_grid->query() || !m_grid->query()->isOpen())
            return false;
        if (m_grid->query()->state() == platform::db::Query::State::Insert)
            return true; // the new row waits to be typed into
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
            const bool onLast = rows == 0 || m_grid->table()->currentIndex().row() == rows - 1;
            const bool newRowKey = key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down && onLast);
            // Leaving a new row downwards keeps it when it was typed into and drops it when not,
            // instead of starting yet another one.
            if (key->key() == Qt::Key_Down && m_grid->model()->insertRow() >= 0 && onLast) {
                shell::settleNewRow(m_grid);
                return true;
            }
            if (newRowKey && run())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    GridView* m_grid;
    QTableView* m_table;
    QPointer<platform::grid::DatasetModel> m_model;
    std::function<void()> m_onNewRow;
};

// Escape in a cell editor gives up what was typed. The focused row's editors stay open and
// write their text back when they lose the focus, so Escape alone would keep the typing: the
// editor is closed without a write and opened again on the stored value.
class EditorKeys : public QObject {
public:
    explicit EditorKeys(GridView* grid) : QObject(grid), m_table(grid->table()) {
        // Connected after the grid's own handler, so the focused cell's editor is open by then.
        connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) { watch(current); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex index = m_table->currentIndex();
        auto* editor = qobject_cast<QWidget*>(watched);
        if (!index.isValid() || !editor || m_table->indexWidget(index) != editor)
            return QObject::eventFilter(watched, event);
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on to the next cell, which closes this editor before the delegate's
            // late write: the text is written now.
            m_table->itemDelegateForIndex(index)->setModelData(editor, m_table->model(), index);
            return QObject::eventFilter(watched, event);
        }
        // An editor opened by typing closes on Escape without a write by itself.
        if (key != Qt::Key_Escape || !m_table->isPersistentEditorOpen(index))
            return QObject::eventFilter(watched, event);
        // Closing moves the focus away, on which the delegate would write the editor's text.
        watched->removeEventFilter(m_table->itemDelegateForIndex(index));
        m_table->closePersistentEditor(index);
        m_table->setFocus();
        m_table->openPersistentEditor(index);
        watch(index);
        return true;
    }

private:
    void watch(const QModelIndex& index) {
        if (QWidget* editor = index.isValid() ? m_table->indexWidget(index) : nullptr)
            editor->installEventFilter(this);
    }

    QTableView* m_table;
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
    auto* grid = formkit::named(new GridView(parent), name);
    grid->setColumns(columns);
    grid->setQuery(dataset);
    grid->options().showFooter = false;
    grid->applyOptions();
    new EditorKeys(grid);
    return grid;
}

void setGridEditMode(GridView* grid, tfIslemTuru mode) {
    if (grid == nullptr)
        return;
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
    delete newItemRowOf(grid);
    auto* row = new NewItemRow(grid, std::move(onNewRow));
    row->setObjectName(QString::fromLatin1(kNewItemProperty));
}

void settleNewRow(GridView* grid) {
    platform::db::Query* q = grid ? grid->query() : nullptr;
    if (!q || q->state() != platform::db::Query::State::Insert)
        return;
    try {
        if (q->modified())
            q->post();
        else
            q->cancel();
    } catch (const platform::db::DbError& e) {
        platform::dialogs::showMessage(e.message(), platform::dialogs::DialogType::Error);
    }
}

bool reopenDataset(platform::db::Query* dataset, const QString& sql) {
    if (FonkDB == nullptr)
        return false;
    dataset->close();
    dataset->setConnection(FonkDB->mainConnection());
    dataset->setSql(sql);
    return FonkDB->fnk_tblOPEN(dataset);
}

bool runNewItemRow(GridView* grid) {
    NewItemRow* row = newItemRowOf(grid);
    return row != nullptr && row->run();
}

} // namespace shell
