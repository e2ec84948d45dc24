/*
 * Turns an invoice's and its receiver's state into the send dialog's offered choices, guard
 * messages and user texts, and writes the dialog's outcomes back to FATURABASLIK. The offer, guard
 * and message functions only return values. secimleriYaz, gonderimiYaz and durumuYaz issue
 * parameterised UPDATE statements through FonkDB on the table name sirketDonemTablosu builds. A
 * guard returns an empty string when the send may go on, so callers test isEmpty(). Every
 * multi-line text is joined with CR, a lone carriage return.
 */
#include "einvoice/EFaturaGonderKural.h"

#include "data/FonkDB.h"
#include "data/Transaction.h"
#include "invoices/FaturaBaslik.h"
#include "platform/db/Params.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/locale/Locale.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

namespace efaturagonder {
namespace {

const QChar CR = QLatin1Char('\r');

} // namespace

Senaryolar senaryolar(const QString& mukellefTuru, bool kayitli) {
    Senaryolar s;
    // E-invoice needs both conditions: the company kind is not "interaktif" and the receiver is
    // registered. For example, ("efatura", true) gives EFatura with TEMELFATURA first and so
    // selected. ("interaktif", true), or any kind with false, falls to e-archive. The comparison
    // is case-sensitive.
    if (mukellefTuru != kInteraktif && kayitli) {
        s.profil = EFatura;
        s.liste = {QStringLiteral("TEMELFATURA"), QStringLiteral("TICARIFATURA")};
    } else {
        s.profil = EArsiv;
        s.liste = {QStringLiteral("EARSIVFATURA")};
    }
    return s;
}

QStringList faturaTipleri(bool konaklamaIle) {
    QStringList l{QStringLiteral("SATIS"), QStringLiteral("TEVKIFAT"), QStringLiteral("ISTISNA")};
    if (konaklamaIle)
        l << QStringLiteral("KONAKLAMAVERGISI");
    return l;
}

QDate kayitTarihi(const QString& registerTime) {
    // Cuts at the first "T", so a value shaped yyyy-MM-ddThh:mm:ss keeps only its yyyy-MM-dd part.
    // A value without "T" is parsed whole after trimming, and anything not in that exact pattern
    // gives an invalid QDate.
    const int t = registerTime.indexOf(QLatin1Char('T'));
    const QString tarih = (t >= 0 ? registerTime.left(t) : registerTime).trimmed();
    return QDate::fromString(tarih, QStringLiteral("yyyy-MM-dd"));
}

QString kayitUyarisi(const QDate& kayit, const QDate& faturaTarihi) {
    // Warns only when both dates are valid and the invoice is strictly earlier than the
    // registration. An invoice dated on the registration day itself passes silently.
    if (!kayit.isValid() || !faturaTarihi.isValid() || faturaTarihi >= kayit)
        return {};
    return QStringLiteral("DİKKAT ") + platform::locale::dateToStr(kayit) +
           QStringLiteral(" Tarihinde e-Fatura mükellefi olmuş") + CR +
           QStringLiteral("Kesilecek Fatura Tarihi :") + platform::locale::dateToStr(faturaTarihi);
}

QString saklanacakUnvan(const Secimler& s, const QString& baslikUnvan) {
    // The registered title replaces the header's only on the EFatura profile and only above five
    // characters. A title of five characters or fewer, or an empty one, keeps the header's.
    return s.profil == EFatura && s.gibUnvan.length() > 5 ? s.gibUnvan : baslikUnvan;
}

bool secimleriYaz(int faturaId, const Secimler& s, const QString& baslikUnvan) {
    platform::db::Params p;
    p.set(QStringLiteral("SENARYO"), s.senaryo);
    p.set(QStringLiteral("TIP"), s.faturaTipi);
    p.set(QStringLiteral("IRS"), s.irsaliyeYerineGecer);
    p.set(QStringLiteral("UNVAN"), saklanacakUnvan(s, baslikUnvan));
    p.set(QStringLiteral("FATURAID"), faturaId);
    return FonkDB->fnk_ExecSQLx(
        QStringLiteral("UPDATE ") + sirketDonemTablosu("FATURABASLIK") +
            QStringLiteral(" SET EFATURA_SENARYO=:SENARYO, EFATURA_FATURATIPKODU=:TIP, "
                           "IRSALIYEYERINEGECER=:IRS, UNVAN=:UNVAN WHERE FATURAID=:FATURAID"),
        p);
}

QString onayYokMesaji() {
    return QStringLiteral("GÖNDERİM İÇİN ONAY VERMEDİNİZ.") + CR +
           QStringLiteral("[X] Faturamı doğru şekilde doldurdum ve gönderiyi onaylıyorum ") + CR +
           QStringLiteral("Onay kutusunu işaretlemeniz gerekir.");
}

QString gonderimSorusu() {
    return QStringLiteral("GIB e GÖNDERİLECEK. ") + CR +
           QStringLiteral("Gönderme işlemini onaylıyor musunuz?") + CR;
}

QString basarisizMesaji(const QString& sonuc) {
    return QStringLiteral("SONUC") + CR + QStringLiteral("İşlem Başarısızlıkla sonuçlandı.") + CR +
           QStringLiteral("Lütfen daha sonra tekrar deneyin.") + CR + sonuc;
}

QString gonderildiMesaji(const QString& faturaNo, const QString& sonuc) {
    return QStringLiteral("SONUC") + CR + faturaNo + QStringLiteral(" Nolu fatura gönderildi.") + CR + sonuc;
}

QString taslakSorusu(const QString& faturaNo) {
    return faturaNo + QStringLiteral(" Nolu fatura Taslak Olarak Kaydedildi.") + CR +
           QStringLiteral("E-İMZA sürecini Şimdi Başlatmak İstiyor Musunuz?");
}

QString smsIstemi(const QString& referans) {
    return referans + QStringLiteral(" Referans kodu ") + CR + QStringLiteral("SMS Doğrulama Mesajını girin");
}

QString ikinciGonderimEngeli(bool efaturaAktif, const QString& durumYap, const QString& evrakNo) {
    // An invoice counts as sent when EFATURA_AKTIF is set or its status group is one of a sent
    // invoice. Only a status group that trims to exactly RESEND reopens it.
    const bool gonderilmis = efaturaAktif || faturabaslik::gonderilmisEFatura(durumYap);
    if (!gonderilmis || durumYap.trimmed() == QLatin1String("RESEND"))
        return {};
    // An empty status group shows as "-" so the last line never ends blank.
    return evrakNo + QStringLiteral(" Nolu fatura daha önce gönderilmiş.") + CR +
           QStringLiteral("Yeniden gönderim yalnızca durumu RESEND olan faturada yapılabilir.") + CR +
           QStringLiteral("Fatura Durumu : ") + (durumYap.isEmpty() ? QStringLiteral("-") : durumYap);
}

QString mukellefTuruEngeli(const QString& mukellefTuru) {
    // An exact, case-sensitive match against the two sending kinds. An empty kind is refused and
    // shows as "()" in the text.
    if (mukellefTuru == kEFatura || mukellefTuru == kInteraktif)
        return {};
    return QStringLiteral("Şirketin e-Fatura mükellefiyet türü tanımlı değil (") + mukellefTuru +
           QStringLiteral(").") + CR +
           QStringLiteral("Fatura gönderilmedi. Şirket kartında Mükellefiyet Türü seçin.");
}

QString sorguEngeli(bool sorguYapildi, const QString& sorguHatasi) {
    if (sorguYapildi)
        return {};
    QString m = QStringLiteral("Alıcı GİB mükellef sorgusu yapılamadı. Fatura gönderilmedi.") + CR +
                QStringLiteral("Lütfen daha sonra tekrar deneyin.");
    if (!sorguHatasi.isEmpty())
        m += CR + sorguHatasi;
    return m;
}

bool gonderimiYaz(int faturaId, const QString& faturaNo) {
    platform::db::Params p;
    p.set(QStringLiteral("EVRAKNO"), faturaNo);
    p.set(QStringLiteral("AKTIF"), true);
    p.set(QStringLiteral("FATURAID"), faturaId);
    // Marks the header sent and stores the integrator's number as EVRAKNO. From then on
    // ikinciGonderimEngeli blocks a new send unless the status group becomes RESEND.
    return FonkDB->fnk_ExecSQLx(
        QStringLiteral("UPDATE ") + sirketDonemTablosu("FATURABASLIK") +
            QStringLiteral(" SET EFATURA_AKTIF=:AKTIF, EVRAKNO=:EVRAKNO WHERE FATURAID=:FATURAID"),
        p);
}

bool durumuYaz(const QString& ettn, const QString& kod, const QString& yap, const QString& aciklama,
               QString* metin) {
    // A blank ETTN returns false at once: nothing is written and `metin` is left untouched.
    if (ettn.trimmed().isEmpty())
        return false;
    const QString sql = QStringLiteral("UPDATE ") + sirketDonemTablosu("FATURABASLIK") +
                        QStringLiteral(" SET eftr_durum_code=:KOD, eftr_durum_yap=:YAP, "
                                       "eftr_DURUMACIKLAMA=:ACIKLAMA WHERE efatura_ETTN=:ETTN");
    platform::db::Params p;
    p.set(QStringLiteral("KOD"), kod);
    p.set(QStringLiteral("YAP"), yap);
    p.set(QStringLiteral("ACIKLAMA"), aciklama);
    p.set(QStringLiteral("ETTN"), ettn);
    // The diagnostic text is filled before the statement runs, so the caller has it even when the
    // update then fails.
    if (metin != nullptr)
        *metin = sql + QStringLiteral("  [KOD=") + kod + QStringLiteral(", YAP=") + yap +
                 QStringLiteral(", ACIKLAMA=") + aciklama + QStringLiteral(", ETTN=") + ettn +
                 QLatin1Char(']');
    const transaction::YazmaSonucu r =
        transaction::birIslemde([&] { return FonkDB->fnk_ExecSQLf(sql, p).has_value(); });
    if (!r.mesaj.isEmpty())
        platform::dialogs::showMessage(r.mesaj, platform::dialogs::DialogType::Error);
    return r.ok;
}

} // namespace efaturagonder
