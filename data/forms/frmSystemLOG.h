#pragma once
// The event log's viewer: the rows of system_log in the event-log file (zvk-system.fdata). The
// writer is systemlog::addEvent (data/SystemLog.h).

#include "types/zvk_types.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TfrmSystemLOG : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSystemLOG(QWidget* parent = nullptr);

    // The writer under its form name: systemlog::addEvent.
    bool fnk_addEvent(const tfSystemLog& vSystemLOG);

    // Viewer: reads the rows newest first into the grid; false (with the error shown) on failure.
    bool btnAraClick();
    void showCurrentRow();

    static const QStringList& gridColumns();

    QPushButton* btnAra = nullptr;
    QPushButton* btnKapat = nullptr;
    QTableWidget* grdSystemLog = nullptr;
    QPlainTextEdit* dbACIKLAMA = nullptr;
    QLineEdit* dbTARIH = nullptr;
    QLineEdit* dbSAAT = nullptr;
    QLineEdit* dbMODULKODU = nullptr;
    QLineEdit* dbTABLOADI = nullptr;
};

inline TfrmSystemLOG* frmSystemLOG = nullptr;
