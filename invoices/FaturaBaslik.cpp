/*
 * Invoice header rules as free functions over two tables built once on first use: the column list
 * and the four invoice types. Type lookups scan that table in order and return pointers into the
 * static list, so the pointers stay valid for the whole run. The remaining functions are text and
 * flag rules on their arguments; only faturaCanli reads the database, through the global FonkDB
 * connection, and yeniFatura reads the platform clock.
 */
#include "invoices/FaturaBaslik.h"

#include "data/FonkDB.h"
#include "data/Kimlik.h"
#include "platform/clock/Clock.h"
#include "platform/db/Params.h"
#include "platform/db/RecordSet.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

namespace faturabaslik {

const FieldList& baslikAlanlari() {
    // Built once on first call; the names are split on single spaces, so each name must be
    // separated from the next by exactly one space.
    static const FieldList fields = [] {
        const QString adlar = QStringLiteral(
            "FATURAID REF_NO CARIID HAREKETTURKODU ISLEMKODU EVRAKNO TARIH SAAT UNVAN ADRES1 SEHIR1 ILCE1 "
            "VERGINO VERGIDAIRESI DEPOID DEPOADI PARABIRIMID EFATURA_AKTIF EFATURA_ETTN EFATURA_SENARYO "
            "EFATURA_FATURATIPKODU PARABIRIM_DOVIZKURU PARABIRIM_HANEADI PARABIRIM_HANEONDALIKADI MERSISNO "
            "TICSICILNO EFATURA_NOTE FATURA_NOTE SILINDI SILINDI_USERID SILINDI_TARIHSAAT CALC_ARATOPLAM "
            "CALC_TOPKDVTUTAR CALC_TOPISKTUTAR CALC_TOPTEVKIFAT CALC_TOPKDVTUTAR_BRUT CALC_NETTUTAR "
            "IRSALIYEYERINEGECER BAGLI_FATURAID OZELKOD1 OZELKOD2 OZELKOD3 EFTR_DURUM_CODE EFTR_DURUM_YAP "
            "EFTR_DURUMACIKLAMA EFTR_DURUM_UPDATE VADETARIHI VADEUYARIVER GUNONCEUYAR ACIKLAMA "
            "CALC_ODENENTUTAR IADEFATURASI PERSONELADI POSTAKODU PERSONELID");
        return fieldList(adlar.split(QLatin1Char(' ')), QStringLiteral("FATURAID"));
    }();
    return fields;
}

const QList<FaturaTuru>& faturaTurleri() {
    // The tags run 0 to 3 in table order. The returns take the opposite ISLEMKODU of their base
    // type: a purchase return sends goods out (0) and a sales return takes them in (1).
    static const QList<FaturaTuru> turler{
        {0, false, QStringLiteral("SATIŞ"), QStringLiteral("Satış Faturası"), 0},
        {1, false, QStringLiteral("ALIŞ"), QStringLiteral("Alış Faturası"), 1},
        {0, true, QStringLiteral("ALIŞ İADE"), QStringLiteral("Alış İade Faturası"), 2},
        {1, true, QStringLiteral("SATIŞ İADE"), QStringLiteral("Satış İade Faturası"), 3},
    };
    return turler;
}

// Each code and flag pair occurs once, so the first match is the only one; e.g. (0, true) gives
// "ALIŞ İADE" with tag 2.
const FaturaTuru* faturaTuru(int islemKodu, bool iade) {
    for (const FaturaTuru& t : faturaTurleri())
        if (t.islemKodu == islemKodu && t.iade == iade)
            return &t;
    return nullptr;
}

const FaturaTuru* faturaTuruOfTag(int tag) {
    for (const FaturaTuru& t : faturaTurleri())
        if (t.tag == tag)
            return &t;
    return nullptr;
}

QString islemTuruMetni(int islemKodu, bool iade) {
    const FaturaTuru* t = faturaTuru(islemKodu, iade);
    return t != nullptr ? t->tur : QString();
}

QString formBasligi(int islemKodu, bool iade, bool duzelt) {
    const FaturaTuru* t = faturaTuru(islemKodu, iade);
    // Example: (1, false, true) gives "Fatura » Alış Faturası » Düzelt"; an unknown type leaves
    // the middle empty, "Fatura »  » Ekle".
    return QStringLiteral("Fatura » ") + (t != nullptr ? t->baslik : QString()) + QStringLiteral(" » ") +
           (duzelt ? QStringLiteral("Düzelt") : QStringLiteral("Ekle"));
}

QString sayacAdi(int islemKodu) {
    return islemKodu == 0 ? QStringLiteral("SatisFaturaNo") : QStringLiteral("AlisFaturaNo");
}

// Example: with the setting on, "A001" gives false and "" gives true; with it off, both give true.
bool numaraAlinir(bool kodBolumuBossaKodVer, const QString& evrakNo) {
    return !kodBolumuBossaKodVer || evrakNo.isEmpty();
}

QString ettn(const QString& mevcut) {
    // The length counts the braces: "{abc}" has 5 characters, is kept, and becomes "abc".
    QString sonuc = mevcut.length() < 5 ? fnk_NewGuidString() : mevcut;
    sonuc.remove(QLatin1Char('{'));
    sonuc.remove(QLatin1Char('}'));
    return sonuc;
}

KontrolSonucu baslikKontrol(int cariId, const QString& evrakNoMetni, const QString& unvanMetni,
                            const QString& vergiNoMetni) {
    // The checks run in a fixed order, so with no account selected only the account is reported. A
    // number of 2 characters fails and one of 3 passes.
    if (cariId == 0)
        return {false, Alan::Cari, QStringLiteral("Cari Hesap Kartı Seçilmemiş. Listeden Cari Kart Seçin ")};
    if (evrakNoMetni.length() <= 2)
        return {false, Alan::EvrakNo, QStringLiteral("Fatura Numarası Hatalı. Fatura Numarası Girin")};
    if (unvanMetni.isEmpty())
        return {false, Alan::Unvan, QStringLiteral("Cari Ünvan Hatalı. \rCari Ünvan Girin veya Cari Seçin ")};
    // This result passes (gecti true) yet still names a control and a message, so the form can
    // warn and go on.
    if (vergiNoMetni.length() < 9)
        return {true, Alan::VergiNo, QStringLiteral("Vergi Numarası Hatalı Görünüyor.\r")};
    return {};
}

bool gonderilmisEFatura(const QString& eftrDurumYap) {
    // The comparison is exact and case-sensitive, so "taslak" counts as sent.
    for (const char* acik : {"", "RESEND", "TASLAK", "BILINMIYOR"})
        if (eftrDurumYap == QLatin1String(acik))
            return false;
    return true;
}

QString gonderilmisFaturayaKalemEklenmez() {
    return QStringLiteral("Gönderilmiş E-Fatura/Arşiv faturasına kalem eklenemez.");
}

std::optional<bool> faturaCanli(int faturaId) {
    // With no connection the result is the same nullopt as a failed read.
    if (FonkDB == nullptr)
        return std::nullopt;
    const std::optional<platform::db::RecordSet> rows =
        FonkDB->fnk_ExecSQLf(QStringLiteral("SELECT FATURAID FROM ") + sirketDonemTablosu("FATURABASLIK") +
                                 QStringLiteral(" WHERE FATURAID=:FATURAID AND SILINDI=False"),
                             platform::db::Params{{QStringLiteral("FATURAID"), faturaId}});
    if (!rows)
        return std::nullopt;
    // An id of 0 gives false even if the query returns rows.
    return faturaId != 0 && !rows->isEmpty();
}

QString kartVergiNo(const QString& vergiNo, const QString& tcKimlik) {
    // Only the emptiness test trims the VKN; a non-empty VKN is returned as given, while the TCKN
    // is returned trimmed.
    return vergiNo.trimmed().isEmpty() ? tcKimlik.trimmed() : vergiNo;
}

bool cariAramasiGerekir(int cariId, const QString& unvan, const QString& vergiNo) {
    // The lengths are those of the untrimmed texts.
    return cariId == 0 && unvan.length() > 1 && vergiNo.length() > 6;
}

QString cariBulunduSorusu(const QString& bulunanVergiNo, const QString& bulunanUnvan) {
    // The lines are joined with '\r', and the text ends with one.
    return bulunanVergiNo + QStringLiteral(" vergi noya ait") + QLatin1Char('\r') + bulunanUnvan +
           QStringLiteral(" Cari Kart Bulundu.") + QLatin1Char('\r') +
           QStringLiteral(" Fatura Güncellensin mi?") + QLatin1Char('\r');
}

QString cariBulunamadiSorusu(const QString& vergiNo, const QString& unvan) {
    return vergiNo + QStringLiteral(" vergi Noya Ait ") + QLatin1Char('\r') + unvan +
           QStringLiteral(" Cari Kart BULUNAMADI.") + QLatin1Char('\r') +
           QStringLiteral("CARİ KART EKLENSİN Mİ?") + QLatin1Char('\r');
}

tfFaturaBaslik yeniFatura(int islemKodu, bool iade) {
    tfFaturaBaslik f;
    f.ft_IslemKodu = islemKodu;
    f.ft_IadeFaturasi = iade;
    // The time is fixed at 00:00 and the date comes from the platform clock, so a clock set for
    // tests gives a fixed date.
    f.ft_tarih = QDateTime(platform::clock::today(), QTime(0, 0));
    return f;
}

QString yeniFaturaSorusu(const FaturaTuru& tur) {
    // Example: "SATIŞ FATURASI EKLEMEK İSTİYOR MUSUNUZ? ", trailing space included.
    return tur.tur + QStringLiteral(" FATURASI") + QStringLiteral(" EKLEMEK İSTİYOR MUSUNUZ? ");
}

QString turDegistirSorusu(const FaturaTuru& tur) {
    return QStringLiteral("Fatura İşlem Türü \r") + tur.tur + QStringLiteral(" FATURASI") +
           QStringLiteral("\r") + QStringLiteral(" olarak değiştirelecek ") + QStringLiteral("\r") +
           QStringLiteral("DEVAM ETMEK İSTİYOR MUSUNUZ?");
}

} // namespace faturabaslik
