#pragma once
// The company card's e-invoice account, without the card: the test of its integrator login and
// the import of the account from the web API. Each takes what the card holds and returns what the
// card shows and writes; neither reads or writes the session's EFtrConnInfo or EFtrSessionID.

#include "platform/dialogs/Dialogs.h"
#include "types/zvk_types_efatura.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace edonusumhesap {

// ---- the login test --------------------------------------------------------------------------------

struct BaglantiSonucu {
    bool bagli = false;
    QString oturum; // the integrator's new session id, when bagli
    QString mesaj;  // what the card shows
    platform::dialogs::DialogType tip = platform::dialogs::DialogType::Error;
};

// The login with the card's account (its user name and its stored password) on the service the
// card's record names, through the entry point efaturaUserBagla.
BaglantiSonucu baglantiDene(const TEFtrConnInfo& adres, const QString& kullanici,
                            const QString& saklananSifre);

// The session id is a credential of its own (whoever holds it acts as the company): never shown.
QString maskeliOturum(const QString& oturum);

// ---- the web-account import ------------------------------------------------------------------------

// A reply of the web API is a small JSON object; a longer body is refused as it arrives.
inline constexpr qint64 kYanitSiniri = 256 * 1024;

struct HesapSonucu {
    bool ok = false;
    QString mesaj; // the refusal or failure, when not ok
    platform::dialogs::DialogType tip = platform::dialogs::DialogType::Error;
    // The card's columns and their values, in the order they are written; the e-invoice password
    // in its protected form (in the clear from yanitiOku).
    QList<QPair<QString, QString>> alanlar;
};

// Posts the login to ProgramInfo.urlAPIRoot + "/e-fatura/user-info.php" (https only) and reads
// the reply. `firmaBilgisi`: the company's own data (title, address, tax office, addresses of the
// services) comes with the account.
HesapSonucu hesapBilgileriniAl(const QString& mail, const QString& sifre, bool firmaBilgisi);
// The reading of a reply body alone; the e-invoice password as the reply gave it.
HesapSonucu yanitiOku(const QByteArray& body, const QString& mail, bool firmaBilgisi);

} // namespace edonusumhesap
