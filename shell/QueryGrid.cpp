#include "shell/QueryGrid.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

using platform::db::DbError;
using platform::db::Query;

namespace {

// The rows of a small dataset, copied when it opens or posts; the dataset keeps the cursor and
// writes. These editors list tens of rows, so a copy per change costs nothing.
class QueryTableModel : public QAbstractTableModel {
public:
    QueryTableModel(Query* dataset, QList<shell::TGridColumn> columns, QObject* parent)
        : QAbstractTableModel(parent), m_dataset(dataset), m_fixedColumns(std::move(columns)) {
        connect(dataset, &Query::afterOpen, this, &QueryTableModel::reload);
        connect(dataset, &Query::afterPost, this, &QueryTableModel::reload);
        reload();
    }

    void setMode(tfIslemTuru mode) { m_mode = mode; }
    void setNewItemRow(std::function<void()> onNewRow) {
        beginResetModel();
        m_onNewRow = std::move(onNewRow);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid())
            return 0;
        return int(m_rows.size()) + (hasNewItemRow() ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const QVariant& v = m_rows[index.row()][index.column()];
        if (v.typeId() == QMetaType::Bool) {
            if (role == Qt::CheckStateRole)
                return v.toBool() ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return v;
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
            return m_columns[section].caption;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (!index.isValid() || !editable() || m_columns[index.column()].readOnly)
            return f;
        if (index.row() >= m_rows.size())
            return f | Qt::ItemIsEditable; // the new-item row
        if (m_rows[index.row()][index.column()].typeId() == QMetaType::Bool)
            return f | Qt::ItemIsUserCheckable;
        return f | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return false;
        QVariant typed = value;
        if (role == Qt::CheckStateRole)
            typed = value.toInt() == Qt::Checked;
        else if (role != Qt::EditRole)
            return false;
        int row = index.row();
        if (row >= m_rows.size()) {
            if (!m_onNewRow)
                return false;
            m_onNewRow(); // appends, posts and reloads
            row = int(m_rows.size()) - 1;
            if (row < 0)
                return false;
        }
        return writeValue(row, m_columns[index.column()].fieldName, typed);
    }

    void moveDataset(int row) const {
        if (!m_dataset || !m_dataset->isOpen() || row < 0 || row >= m_rows.size())
            return;
        if (m_dataset->recNo() == row)
            return;
        m_dataset->first();
        for (int i = 0; i < row && !m_dataset->eof(); ++i)
            m_dataset->next();
    }

private:
    bool editable() const { return m_mode != itSaltOkunur && m_mode != itReadOnly; }
    bool hasNewItemRow() const {
        return m_onNewRow && editable() && m_mode != itSadeceDuzelt && m_dataset && m_dataset->isOpen();
    }

    bool writeValue(int row, const QString& field, const QVariant& value) {
        try {
            moveDataset(row);
            if (m_dataset->state() == Query::State::Browse)
                m_dataset->edit();
            m_dataset->setValue(field, value);
            m_dataset->post();
            return true;
        } catch (const DbError& e) {
            m_dataset->cancel();
            platform::dialogs::showMessage(QStringLiteral("Kayıt yazılamadı.\r") + e.message(),
                                           platform::dialogs::DialogType::Error);
            reload();
            return false;
        }
    }

    void reload() {
        beginResetModel();
        m_rows.clear();
        m_columns = m_fixedColumns;
        if (m_dataset && m_dataset->isOpen()) {
            if (m_columns.isEmpty())
                for (const QString& name : m_dataset->fieldNames())
                    m_columns.append({name, name, 0, false});
            const int keep = m_dataset->recNo();
            try {
                for (m_dataset->first(); !m_dataset->eof(); m_dataset->next()) {
                    QList<QVariant> values;
                    for (const shell::TGridColumn& c : m_columns)
                        values.append(m_dataset->hasField(c.fieldName) ? m_dataset->value(c.fieldName)
                                                                       : QVariant());
                    m_rows.append(values);
                }
                m_dataset->first();
                for (int i = 0; i < keep && !m_dataset->eof(); ++i)
                    m_dataset->next();
            } catch (const DbError&) {
                // A dataset that cannot be walked shows the rows read so far.
            }
        }
        endResetModel();
    }

    QPointer<Query> m_dataset;
    QList<shell::TGridColumn> m_fixedColumns;
    QList<shell::TGridColumn> m_columns;
    QList<QList<QVariant>> m_rows;
    tfIslemTuru m_mode = itDefault;
    std::function<void()> m_onNewRow;
};

QueryTableModel* modelOf(QTableView* grid) {
    return grid ? dynamic_cast<QueryTableModel*>(grid->model()) : nullptr;
}

} // namespace

namespace shell {

QTableView* createQueryGrid(const QString& name, Query* dataset, const QList<TGridColumn>& columns,
                            QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    auto* model = new QueryTableModel(dataset, columns, grid);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            grid->setColumnWidth(i, columns[i].width);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [model](const QModelIndex& current) { model->moveDataset(current.row()); });
    return grid;
}

void setGridEditMode(QTableView* grid, tfIslemTuru mode) {
    if (QueryTableModel* model = modelOf(grid))
        model->setMode(mode);
}

void setNewItemRow(QTableView* grid, std::function<void()> onNewRow) {
    if (QueryTableModel* model = modelOf(grid))
        model->setNewItemRow(std::move(onNewRow));
}

void syncDatasetToGrid(QTableView* grid) {
    if (QueryTableModel* model = modelOf(grid))
        model->moveDataset(grid->currentIndex().row());
}

} // namespace shell
