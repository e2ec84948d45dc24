#pragma once
// The data module's diagnostics window: the SQL history with the selected statement, the settings
// row's database kind, and the module's "TEMİZLE" and "Connect" operations. No menu opens it.

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class SqlHistoryModel;
class TfrmData;

class TfrmDataWindow : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDataWindow(TfrmData* data, QWidget* parent = nullptr);

    QTableView* cxGridSQLHistory = nullptr;
    QPlainTextEdit* mmSQL = nullptr;
    QLabel* lblDbType = nullptr;
    QCheckBox* cbSQLMonitorAcik = nullptr; // shown, not consulted: the history is always recorded
    QPushButton* BTNEkle = nullptr;
    QPushButton* btnConnect = nullptr;

    // The settings row's dbType, or "" when no row was read.
    QString settingsDbType() const;

private:
    void showSelected();

    TfrmData* m_data;
    SqlHistoryModel* m_model;
};
