/*
 * Tests an e-invoice integrator login and imports an e-invoice account from the web API for the
 * company card, returning results instead of touching session state. baglantiDene opens the stored
 * password, calls the efaturaUserBagla entry point and turns its ttLoginInfo into a card message
 * with the session id masked. hesapBilgileriniAl refuses a non-https address, posts the login form
 * with a bounded reply size, and hands the body to yanitiOku. It then swaps the clear password
 * among the returned fields for its protected form. yanitiOku can also be called on its own with a
 * body already in hand.
 */
#include "shell/EDonusumHesap.h"

#include "platform/Error.h"
#include "platform/clock/Clock.h"
#include "platform/http/HttpClient.h"
#include "shell/EntryPoints.h"
#include "shell/KayitliSifre.h"
#include "types/zvk_globals.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QUrl>

#include <optional>

using platform::dialogs::DialogType;

namespace edonusumhesap {

namespace {

// Only a failed account request is logged here, with its error detail; the card shows just the
// general message.
Q_LOGGING_CATEGORY(lcHesap, "pendra.sirket")

constexpr const char* kSifreAlani = "E_FATURA_SIFRE";

bool isHttps(const QString& address) {
    return address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A refusal keeps ok false and alanlar empty, so a caller that writes the fields writes nothing.
HesapSonucu red(const QString& mesaj, DialogType tip) {
    HesapSonucu r;
    r.mesaj = mesaj;
    r.tip = tip;
    return r;
}

// The one result for every unreadable reply: oversized, not JSON, not an object, or without the
// account object.
HesapSonucu okunamadi() {
    return red(QStringLiteral("HATA OLUŞTU!\r Hesap yüklemede hata oluştu"), DialogType::Error);
}

} // namespace

// An empty session gives an empty string and any other gives five asterisks whatever its length,
// so neither the id nor its length reaches the message.
QString maskeliOturum(const QString& oturum) {
    return oturum.isEmpty() ? QString() : QStringLiteral("*****");
}

BaglantiSonucu baglantiDene(const TEFtrConnInfo& adres, const QString& kullanici,
                            const QString& saklananSifre) {
    BaglantiSonucu r;
    const auto& bagla = shell::entryPoints().efaturaUserBagla;
    // Checked before the password is opened, so a build without the e-invoice subsystem never
    // unprotects it; every failure keeps bagli false and tip Error.
    if (!bagla) {
        r.mesaj = QStringLiteral("E-Fatura bağlantısı bu kurulumda yok.");
        return r;
    }
    const std::optional<QString> sifre = kayitlisifre::unprotect(saklananSifre);
    if (!sifre) {
        r.mesaj = kayitlisifre::eFaturaSifresiAcilamadi();
        return r;
    }
    // Only this call sees the clear password; the stored form is all the card holds.
    const ttLoginInfo login = bagla(adres, kullanici, *sifre);
    if (login.lgn_Error) {
        r.mesaj = QStringLiteral("E-Dönüşüm Bağlantı Hatası \r") + login.lgn_ErrorMsg;
        return r;
    }
    r.bagli = true;
    // The full session id goes back in oturum, while the message carries only the mask.
    r.oturum = login.lgn_userSession;
    r.mesaj =
        QStringLiteral("E-Dönüşüm Bağlandı :") + maskeliOturum(login.lgn_userSession) + QStringLiteral("\r");
    r.tip = DialogType::Information;
    return r;
}

HesapSonucu hesapBilgileriniAl(const QString& mail, const QString& sifre, bool firmaBilgisi) {
    // The password goes only to an https address.
    const QString url = ProgramInfo.urlAPIRoot + QStringLiteral("/e-fatura/user-info.php");
    // The check runs before any request is built, so a non-https API root sends neither the mail
    // nor the password.
    if (!isHttps(url))
        return red(QStringLiteral(
                       "Hesap bilgileri yalnız https adresine gönderilir; web servis adresi https değil."),
                   DialogType::Error);
    QByteArray body;
    try {
        platform::http::HttpClient client(QStringLiteral("Web servisi"));
        // The same limit yanitiOku applies, so an oversized body is refused while it arrives and
        // not only after.
        client.setMaxReplyBytes(kYanitSiniri);
        const platform::http::HttpClient::Reply reply = client.postForm(
            QUrl(url),
            {{QStringLiteral("mail"), mail},
             {QStringLiteral("sifre"), sifre},
             {QStringLiteral("sysdate"), platform::clock::today().toString(QStringLiteral("dd.MM.yyyy"))},
             {QStringLiteral("programid"), ProgramInfo.programID}},
            {{"Accept", "text/html, */*"}, {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}});
        // Any status other than 200 is thrown into the catch below, so HTTP errors and transport
        // errors end in the same card message.
        if (reply.status != 200)
            throw platform::Error(QStringLiteral("HTTP %1").arg(reply.status));
        body = reply.body;
    } catch (const std::exception& e) {
        qCWarning(lcHesap) << "company settings request:" << qPrintable(platform::errorText(e));
        return red(QStringLiteral("e-fatura / e-Arşiv Bilgileriniz Yüklenemiyor.\rHesabınız bulunamadı!"),
                   DialogType::Error);
    }
    // On a refusal alanlar is empty, so the loop below changes nothing and the refusal is returned
    // as it is.
    HesapSonucu r = yanitiOku(body, mail, firmaBilgisi);
    // The card keeps the password only in its protected form.
    for (auto& [field, value] : r.alanlar) {
        if (field != QLatin1String(kSifreAlani))
            continue;
        try {
            // The value is replaced in place; a protect failure discards the whole result, so no
            // field list carrying the clear password is returned.
            value = kayitlisifre::protect(value);
        } catch (const platform::Error& e) {
            return red(QStringLiteral("Şirket kartı kaydedilemedi.\r") + e.message(), DialogType::Error);
        }
    }
    return r;
}

HesapSonucu yanitiOku(const QByteArray& body, const QString& mail, bool firmaBilgisi) {
    // Qt's reader stops at its own nesting limit; the size is bounded here as by the client.
    if (body.size() > kYanitSiniri)
        return okunamadi();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    // A parse error or a top-level array both read as unreadable.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return okunamadi();
    const QJsonObject reply = doc.object();
    // toInt gives 0 for a string, so only a numeric 1 counts as wrong credentials; "1" in quotes
    // does not.
    if (reply.value(QStringLiteral("error")).toInt() == 1)
        return red(QStringLiteral("Hesap Mail adresi veya şifresi yanlış"), DialogType::Warning);
    // A reply without the account would empty the card's account: nothing is written.
    const QJsonValue userValue = reply.value(QStringLiteral("efaturauser"));
    // A missing or non-object member also gives ok false with no fields.
    if (!userValue.isObject())
        return okunamadi();
    const QJsonObject user = userValue.toObject();
    const auto member = [&user](const char* name) {
        const QJsonValue v = user.value(QString::fromLatin1(name));
        // A string is kept as it is, a number becomes its text (42 gives "42"), and null, bool or
        // a missing member gives an empty string.
        return v.isString() ? v.toString() : (v.isDouble() ? v.toVariant().toString() : QString());
    };

    HesapSonucu r;
    // Fields are appended in call order, which is the order the card writes them; each one is
    // appended even when its member is empty.
    const auto set = [&r](const char* field, const QString& value) {
        r.alanlar.append({QString::fromLatin1(field), value});
    };
    set("EFTR_LOGINMAIL", mail);
    set("E_FATURA_USERNAME", member("eftrusr"));
    set(kSifreAlani, member("eftrpsw"));
    set("EFATURA_GIB_MUKELLEFTURU", member("mukelleftur"));
    set("E_FATURA_IDENTIFIER_PK", member("gib_pk"));
    set("E_FATURA_IDENTIFIER_GB", member("gib_gb"));
    set("VERGINO", member("vergino"));
    if (firmaBilgisi) {
        set("SIRKETADI", member("unvan"));
        set("ADRES1", member("adres"));
        set("SEHIR1", member("sehir"));
        set("ILCE1", member("ilce"));
        set("VERGIDAIRESI", member("vergid"));
        set("MERSISNO", member("mersisno"));
        set("HIZMETNO", member("hizmetno"));
        set("TICSICILNO", member("ticsicilno"));
        // A service address pair is written only when its WSDL text is longer than 3 characters,
        // so a blank reply leaves the card's existing pair; the URL goes with its WSDL even when
        // the URL is empty.
        if (member("eftrdefwsdl").size() > 3) {
            set("EFTR_DEFWSDL", member("eftrdefwsdl"));
            set("EFTR_DEFURL", member("eftrdefurl"));
        }
        if (member("eirsdefwsdl").size() > 3) {
            set("EIRS_DEFWSDL", member("eirsdefwsdl"));
            set("EIRS_DEFURL", member("eirsdefurl"));
        }
    }
    // ok is set once the account object was read, whatever its members held.
    r.ok = true;
    return r;
}

} // namespace edonusumhesap
