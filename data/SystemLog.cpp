#include "data/SystemLog.h"

#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"

#include <QDateTime>

using platform::db::Connection;
using platform::db::Params;
using platform::db::Query;

namespace systemlog {
namespace {

// The id of the session's active row, 0 before login (query closed or empty).
int activeId(const Query* query, const QString& field) {
    if (!query || !query->isOpen() || query->isEmpty() || !query->hasField(field))
        return 0;
    return query->value(field).toInt();
}

// Entries are written after a save and before one (the login): the text holds for both, and
// tells the user the work itself does not need repeating.
void reportWriteFailure(const QString& reason) {
    platform::dialogs::showMessage(QStringLiteral("Olay günlüğüne yazılamadı. Yalnızca bu olayın kaydı eksik "
                                                  "kaldı; yaptığınız işlem bundan etkilenmedi.\r") +
                                       reason,
                                   platform::dialogs::DialogType::Error);
}

// An entry of the given level, module and record; its level text is set when it is added.
tfSystemLog olay(int seviyeId, const char* modulKodu, const char* tabloAdi, int recId,
                 const QString& aciklama) {
    tfSystemLog log;
    log.lg_seviyeid = seviyeId;
    log.lg_modulkodu = QLatin1String(modulKodu);
    log.lg_tabloadi = QLatin1String(tabloAdi);
    log.lg_recid = recId;
    log.lg_aciklama = aciklama;
    return log;
}

} // namespace

QString seviyeKodu(int seviyeId, const QString& callerText) {
    switch (seviyeId) {
    case 0:
    case 1:
        return QStringLiteral("DÜŞÜK");
    case 2:
    case 3:
        return QStringLiteral("NORMAL");
    case 4:
    case 5:
        return QStringLiteral("KRİTİK");
    default:
        return callerText;
    }
}

tfSystemLog logCariHareketKaydedildi(int cariHareketId) {
    return olay(3, "CARI", "CARIHAREKET", cariHareketId,
                QString::number(cariHareketId) + QStringLiteral(" Nolu Cari Hareket Kaydedildi "));
}

tfSystemLog logCariHareketSilindi(int cariHareketId) {
    return olay(5, "CARI", "CARIHAREKET", cariHareketId,
                QString::number(cariHareketId) + QStringLiteral(" Nolu Cari Hareket SİLİNDİ"));
}

tfSystemLog logKullaniciGirisi(const QString& userName, const QString& sirketAdi, const QString& donemKodu) {
    return olay(5, "LOGIN", "USERLOGIN", 0,
                userName + QStringLiteral(" Kullanıcı girişi yapıldı") + QStringLiteral("| Şirket :") +
                    sirketAdi + QStringLiteral("| Dönem :") + donemKodu);
}

bool addEvent(const tfSystemLog& vSystemLOG) {
    tfSystemLog log = vSystemLOG;
    log.lg_seviyekodu = seviyeKodu(log.lg_seviyeid, log.lg_seviyekodu);
    const QDateTime stamp = platform::clock::now();

    // The file is always an Access file, whatever the main database kind: Access dialect, no
    // translation, every text a parameter.
    static const QString sql = QStringLiteral("INSERT INTO system_log (RECID, MODULKODU, TABLOADI, SEVIYEID, "
                                              "USERID, SIRKETID, DONEMID, SEVIYEKODU, "
                                              "TARIH, SAAT, ACIKLAMA) VALUES (:RECID, :MODULKODU, :TABLOADI, "
                                              ":SEVIYEID, :USERID, :SIRKETID, :DONEMID, "
                                              ":SEVIYEKODU, :TARIH, :SAAT, :ACIKLAMA)");
    try {
        if (!frmData)
            throw platform::db::DbError(QStringLiteral("Veri modülü oluşturulmamış."));
        const Params params{
            {QStringLiteral("RECID"), log.lg_recid},
            {QStringLiteral("MODULKODU"), log.lg_modulkodu},
            {QStringLiteral("TABLOADI"), log.lg_tabloadi},
            {QStringLiteral("SEVIYEID"), log.lg_seviyeid},
            {QStringLiteral("USERID"), activeId(frmData->AKtifUser, QStringLiteral("KULLANICIID"))},
            {QStringLiteral("SIRKETID"), activeId(frmData->AktifSirket, QStringLiteral("SIRKETID"))},
            {QStringLiteral("DONEMID"), activeId(frmData->AktifDonemList, QStringLiteral("DONEMID"))},
            {QStringLiteral("SEVIYEKODU"), log.lg_seviyekodu},
            {QStringLiteral("TARIH"), QDateTime(stamp.date(), QTime(0, 0))},
            {QStringLiteral("SAAT"), stamp},
            {QStringLiteral("ACIKLAMA"), log.lg_aciklama},
        };
        // Opened anew for every entry, so several programs on one machine append under the
        // engine's own locking.
        Connection ExecCMD;
        ExecCMD.setConnectionString(frmData->fnk_connStrSystemDb());
        ExecCMD.open();
        ExecCMD.execute(sql, params);
        ExecCMD.close();
        return true;
    } catch (const std::exception& e) { // not only ours: a log entry never stops its caller
        reportWriteFailure(platform::errorText(e));
    }
    return false;
}

} // namespace systemlog
