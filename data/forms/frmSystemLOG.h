#pragma once
// The event log: the writer fnk_addEvent, which every subsystem calls with a tfSystemLog record,
// and a simple viewer of the rows of system_log in the event-log file (zvk-system.fdata).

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

    // Appends one row for the session's user, company and period (read from frmData's active
    // rows, 0 where none is open). A failure (missing or locked file) is shown in a dialog and gives
    // false; it never throws, so a caller that has already saved its record keeps it and its keys.
    bool fnk_addEvent(const tfSystemLog& vSystemLOG);

    // Level text of a level: "DÜŞÜK" for 0 and 1, "NORMAL" for 2 and 3, "KRİTİK" for 4 and 5,
    // otherwise the caller's own text.
    static QString seviyeKodu(int seviyeId, const QString& callerText);

    // The three kinds of entry the system writes.
    static tfSystemLog logCariHareketKaydedildi(int cariHareketId);
    static tfSystemLog logCariHareketSilindi(int cariHareketId);
    static tfSystemLog logKullaniciGirisi(const QString& userName, const QString& sirketAdi,
                                          const QString& donemKodu);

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
