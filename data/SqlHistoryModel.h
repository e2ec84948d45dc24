#pragma once
// The SQL history of the data module as a table: Tarih, vType, sqlQuery.

#include <QAbstractTableModel>

class TfrmData;

class SqlHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SqlHistoryModel(TfrmData* data, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TfrmData* m_data;
};
