/*
 * Shows TfrmData's SQL history as a read-only table of three columns for Qt views. Each cell is
 * read from memSQLHistory() when asked for, and the model keeps no copy of its own. Every
 * sqlHistoryChanged signal resets the whole model, so views ask again for the row count and the
 * cells.
 */
#include "data/SqlHistoryModel.h"

#include "data/frmData.h"

SqlHistoryModel::SqlHistoryModel(TfrmData* data, QObject* parent)
    : QAbstractTableModel(parent), m_data(data) {
    // The history only grows or is emptied, a row at a time per statement: a reset is the honest
    // signal for both (the cap also drops the oldest rows).
    connect(m_data, &TfrmData::sqlHistoryChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int SqlHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_data->memSQLHistory().size());
}

int SqlHistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant SqlHistoryModel::data(const QModelIndex& index, int role) const {
    // Rows past the current history size, and roles other than display and tooltip, give an empty
    // variant. Both roles return the same text.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const TfrmData::SqlHistoryRow& row = m_data->memSQLHistory().at(index.row());
    switch (index.column()) {
    case 0:
        // The .zzz part keeps two statements made within one second apart in the list.
        return row.Tarih.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz"));
    case 1:
        return row.vType;
    case 2:
        return row.sqlQuery;
    default:
        return {};
    }
}

QVariant SqlHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return QStringLiteral("Tarih");
    case 1:
        return QStringLiteral("vType");
    case 2:
        return QStringLiteral("sqlQuery");
    default:
        return {};
    }
}
