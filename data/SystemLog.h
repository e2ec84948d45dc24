#pragma once
// The event-log writer every subsystem calls with a tfSystemLog record, and the records the system
// writes. The rows go to system_log in the event-log file (zvk-system.fdata); the viewer is
// TfrmSystemLOG.

#include "types/zvk_types.h"

#include <QString>

namespace systemlog {

// Appends one row for the session's user, company and period (read from frmData's active rows, 0
// where none is open). A failure (missing or locked file) is shown in a dialog and gives false; it
// never throws, so a caller that has already saved its record keeps it and its keys.
bool addEvent(const tfSystemLog& vSystemLOG);

// Level text of a level: "DÜŞÜK" for 0 and 1, "NORMAL" for 2 and 3, "KRİTİK" for 4 and 5,
// otherwise the caller's own text.
QString seviyeKodu(int seviyeId, const QString& callerText);

// The three kinds of entry the system writes.
tfSystemLog logCariHareketKaydedildi(int cariHareketId);
tfSystemLog logCariHareketSilindi(int cariHareketId);
tfSystemLog logKullaniciGirisi(const QString& userName, const QString& sirketAdi, const QString& donemKodu);

} // namespace systemlog
