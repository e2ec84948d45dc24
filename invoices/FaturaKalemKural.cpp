/*
 * Implements the invoice line rules that the header declares, working on rows of
 * platform::db::Query and on plain values. The lines dataset is prepared on CARIHAREKET joined to
 * the account and stock cards, and its after-write hook stores each posted line's money through
 * the global fonkKontrol, copying the stored amounts back into the row. Validation runs in a fixed
 * order: rate checks, then input amounts, then every amount the faturakalem screen rule derives.
 * The one cevir routine handles both directions of the two-unit conversion. The remaining
 * functions fill code lists, defaults and deletions through the global FonkDB connection.
 */
#include "invoices/FaturaKalemKural.h"

#include "accounts/CariHareketKural.h"
#include "data/FonkDB.h"
#include "data/SabitListe.h"
#include "invoices/fonkKontrol.h"
#include "platform/db/DbError.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/RecordSet.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/TypedAmount.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QStringList>

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

using platform::db::DbError;
using platform::db::Params;
using platform::db::Query;

namespace faturakalemkural {

namespace {

// Reads a column of the current row as a double through fnk_VarToFloatDef with 0.0 as its
// fallback; the same field-name-by-Latin-1 pattern is used by the readers below.
double sayi(const Query& q, const char* alan) {
    return fnk_VarToFloatDef(q.value(QLatin1String(alan)), 0.0);
}

int tamsayi(const Query& q, const char* alan) {
    return fnk_VarToIntDef(q.value(QLatin1String(alan)), 0);
}

QString metin(const Query& q, const char* alan) {
    return fnk_VarToStrDef(q.value(QLatin1String(alan)), QString());
}

bool evet(const Query& q, const char* alan) {
    return q.value(QLatin1String(alan)).toBool(); // null reads as false
}

void yaz(Query& q, const char* alan, const QVariant& deger) {
    q.setValue(QLatin1String(alan), deger);
}

// The stored columns in their SELECT order: kalemAlanlari() builds its FieldList from this array,
// so a name added here is also selected and written back by the lines dataset.
const char* const kKalemAlanlari[] = {
    "CALC_EKVERGITOPTUTAR",
    "MATRAHAEKLENECEKVERGITUTARI",
    "REF_NO",
    "CARIHAREKETID",
    "CARIID",
    "ISLEMKODU",
    "HAREKETTURKODU",
    "EVRAKNO",
    "TARIH",
    "ACIKLAMA",
    "STOKID",
    "STOKKODUTXT",
    "BARKOD",
    "STOKADI",
    "MIKTAR",
    "STOKBIRIM",
    "STOKBIRIMKODU",
    "BFIYAT",
    "VERGIKODU",
    "KDVDAHIL",
    "KDVORAN",
    "KDVTUTAR",
    "DEPOID",
    "DEPOADI",
    "ISKORAN1",
    "ISKORAN2",
    "ISKORAN3",
    "ISKORAN4",
    "ISKORAN5",
    "TEVKIFATKULLAN",
    "TEVKIFAT_KODU",
    "TEVKIFATACIKLAMA",
    "TEVKIFATPAYORAN",
    "TEVKIFATPAYDAORAN",
    "PARABIRIMID",
    "SILINDI",
    "SILINDI_TARIHSAAT",
    "SAAT",
    "SILINDI_USERID",
    "DEPOTRANSFERISLEMI",
    "DEPOTRANSFERKODU",
    "STOKBIRIM2",
    "STOKBIRIMKODU2",
    "STOKBIRIM2_KATSAYIISLEMKODU",
    "STOKBIRIM2_KATSAYI",
    "STOKBIRIM2_STOK_EKBIRIMID",
    "MIKTAR2",
    "BFIYAT2",
    "BORC",
    "ALACAK",
    "TUTAR",
    "UNVAN",
    "FATURAID",
    "KDVISTISNAKODU",
    "KDVISTISNAKODUACIKLAMA",
    "IRSALIYEID",
    "SIPARISID",
    "FATURALANDI",
    "BAGLI_FATURAID",
    "BAGLI_IRS_KALEM",
    "BAGLI_SIP_KALEM",
    "EKACIKLAMA1",
    "EKACIKLAMA2",
    "OZELKOD1",
    "OZELKOD2",
    "OZELKOD3",
    "CALC_BRM_ISKTUTAR",
    "CALC_BRM_BRUT_KDVTUTAR",
    "CALC_BRM_KDVTUTAR",
    "CALC_BRM_TEVKIFATLI_KDVTUTAR",
    "CALC_BRM_TEVKIFATTUTAR",
    "CALC_BFIYAT_KDVHARIC",
    "CALC_BFIYAT_KDVHARIC_ISKHARIC",
    "CALC_BFIYAT_KDVDAHIL",
    "CALC_TOP_KALEMISK",
    "CALC_TOP_GENELISK",
    "CALC_TOPKDVTUTAR",
    "CALC_TOPTEVKIFATTUTAR",
    "CALC_TOPISKONTOTUTAR",
    "CALC_TOPFIYAT_KDVHARIC",
    "CALC_TOPFIYAT_KDVDAHIL",
    "CALC_CIKANSTOKTUTAR_KDVSIZ",
    "CALC_GIRENSTOKTUTAR_KDVSIZ",
    "CALC_GIREN_KDVTUTAR",
    "CALC_CIKAN_KDVTUTAR",
    "CALC_GIREN_TOPISK",
    "CALC_CIKAN_TOPISK",
    "CALC_ARATOPLAM",
    "CALC_TOPKDVTUTAR_BRUT",
    "CALC_VERGIMATRAHI",
    "CALC_GIRENSTOKMIK",
    "CALC_CIKANSTOKMIK",
    "CALC_GIRENSTOKTUTAR",
    "CALC_CIKANSTOKTUTAR",
};

// Only "X" and "/" convert; any other operation code makes cevir return its input unchanged and
// makes birimSec treat the unit as the base unit.
bool donusturen(const QString& islem) {
    return islem == QLatin1String(kCarpan) || islem == QLatin1String(kBolen);
}

// The conversion one way: "X" multiplies the quantity, "/" divides it; the price the other way.
Cevrim cevir(BirimDegeri d, const QString& islem, double katsayi, bool temele) {
    // Starts from the input value with the factor check's message, so a refused factor or a
    // non-converting operation returns the input as it was.
    Cevrim c{d, katsayiHatasi(islem, katsayi)};
    if (!c.ok() || !donusturen(islem))
        return c;
    // True for "X" toward the base unit or "/" toward the second unit. Example: "X", factor 12, 3
    // boxes at 120 toward the base gives 36 at 10, and the line total stays 360.
    const bool carp = (islem == QLatin1String(kCarpan)) == temele;
    c.deger.miktar = carp ? d.miktar * katsayi : d.miktar / katsayi;
    c.deger.fiyat = carp ? d.fiyat / katsayi : d.fiyat * katsayi;
    return c;
}

} // namespace

// ---- the lines of an invoice ----------------------------------------------------------------------

const FieldList& kalemAlanlari() {
    // Built once on the first call; a function-local static is initialised only once even under
    // concurrent first calls.
    static const FieldList fields =
        fieldList(QStringList(std::begin(kKalemAlanlari), std::end(kKalemAlanlari)));
    return fields;
}

QString canliKalemSarti(const QString& alias) {
    // An empty alias leaves columns unqualified; "tblMAIN" turns SILINDI into tblMAIN.SILINDI.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // FATURAID<>0 together with the parameter means a faturaId of 0 selects no rows rather than
    // unlinked type-3 rows.
    return a + QStringLiteral("SILINDI=False AND ") + a + QStringLiteral("FATURAID<>0 AND ") + a +
           QStringLiteral("FATURAID=:") + QLatin1String(kFaturaIdParametresi) + QStringLiteral(" AND ") + a +
           QStringLiteral("HAREKETTURKODU=3");
}

// The ORDER BY on CARIHAREKETID gives every reader of this statement the same line order.
QString kalemlerSql() {
    // Jet wants the first join in parentheses before the second.
    return QStringLiteral("SELECT ") + fnk_SQLFieldList(kalemAlanlari(), QStringLiteral("tblMAIN")) +
           QStringLiteral(",") + fnk_SQLJoinFieldList(QStringLiteral("tblCARI")) + QStringLiteral(",") +
           fnk_SQLJoinFieldList(QStringLiteral("tblSTOK")) + QStringLiteral("\r\nFROM (") +
           sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" AS tblMAIN LEFT JOIN ") +
           sirketDonemTablosu("ChKart") +
           QStringLiteral(" AS tblCARI ON tblCARI.CARIID=tblMAIN.CARIID) LEFT JOIN ") +
           sirketDonemTablosu("StokKart") +
           QStringLiteral(" AS tblStok ON tblStok.STOKID=tblMAIN.STOKID\r\nWHERE ") +
           canliKalemSarti(QStringLiteral("tblMAIN")) + QStringLiteral("\r\nORDER BY tblMAIN.CARIHAREKETID");
}

void kalemlerHazirla(Query& kalemler, int faturaId) {
    // Closed first so the statement, connection and parameters can be replaced on a query that was
    // already open.
    kalemler.close();
    // With no FonkDB the query gets a null connection and any open of it fails later, not here.
    kalemler.setConnection(FonkDB != nullptr ? FonkDB->mainConnection() : nullptr);
    kalemler.setSql(kalemlerSql());
    // Cleared so a parameter left from an earlier statement on the same query is not sent.
    kalemler.parameters().clear();
    kalemler.parameters().set(QLatin1String(kFaturaIdParametresi), faturaId);
    kalemler.setUpdateTable(sirketDonemTablosu("CARIHAREKET"), QStringLiteral("CARIHAREKETID"));
    kalemler.setUpdateCriteria(Query::UpdateCriteria::Key);
    // A line another user deleted since it was read is not written over.
    kalemler.setCriteriaFields({QStringLiteral("SILINDI")});
    // The hook holds a reference to this same query, so it works on the row just written; the
    // query must outlive its own hook, which it does as its owner.
    kalemler.setAfterWrite([&kalemler] { kalemParasiniYaz(kalemler); });
}

void kalemParasiniYaz(Query& kalem) {
    // Without the line-rules module the row stays as the dataset wrote it, with no money step and
    // no error.
    if (fonkKontrol == nullptr)
        return;
    // Both ids default to 0 when the column is null or unreadable; fonkKontrol receives them as
    // they are.
    const int faturaId = fnk_VarToIntDef(kalem.value(QStringLiteral("FATURAID")), 0);
    const int id = fnk_VarToIntDef(kalem.value(QStringLiteral("CARIHAREKETID")), 0);
    const QString kaydedilmedi = QStringLiteral("Fatura kalemi kaydedilmedi.");
    // Filled by fonkKontrol with the stored money row; read only after a Yazildi result.
    std::optional<platform::db::RecordSet> para;
    switch (fonkKontrol->kalemParasiniYaz(faturaId, id, &para)) {
    case TfonkKontrol::KalemParasi::Yazildi:
        break;
    case TfonkKontrol::KalemParasi::FaturaSilinmis:
        // Throwing from inside the post makes the dataset undo the line, with the dataset's own
        // deleted-row text.
        throw DbError(kalem.rowGoneMessage());
    case TfonkKontrol::KalemParasi::Hata:
        throw DbError(kaydedilmedi); // the failing statement has been shown
    }
    // The money as stored into the row the dataset keeps (the grid and the print read it), in the
    // same step, so the screen never shows a line's money other than the stored one.
    if (!para || para->isEmpty())
        throw DbError(kaydedilmedi);
    // Only row 0 of the result is used, and a written column the dataset does not carry is skipped
    // rather than failing the post.
    for (const char* sutun : TfonkKontrol::yazilanSutunlar()) {
        const QString ad = QLatin1String(sutun);
        if (kalem.fieldIndex(ad) >= 0)
            kalem.setValue(ad, para->value(0, ad));
    }
}

namespace {

// The inputs from whatever holds a line: oku(column) gives the column's value.
template <typename Oku> faturakalem::KalemGirdisi girdiOku(Oku oku) {
    // One template serves both a single Query row and each row of a RecordSet; only the reader
    // passed in as oku differs.
    const auto sayi = [&](const char* alan) { return fnk_VarToFloatDef(oku(alan), 0.0); };
    faturakalem::KalemGirdisi g;
    g.BFIYAT = sayi("BFIYAT");
    g.KDVDAHIL = oku("KDVDAHIL").toBool(); // null reads as false
    g.KDVORAN = sayi("KDVORAN");
    g.MIKTAR = sayi("MIKTAR");
    g.MATRAHAEKLENECEKVERGITUTARI = sayi("MATRAHAEKLENECEKVERGITUTARI");
    g.ISKORAN1 = sayi("ISKORAN1");
    g.ISKORAN2 = sayi("ISKORAN2");
    g.ISKORAN3 = sayi("ISKORAN3");
    g.ISKORAN4 = sayi("ISKORAN4");
    g.ISKORAN5 = sayi("ISKORAN5");
    g.TEVKIFATKULLAN = oku("TEVKIFATKULLAN").toBool();
    g.TEVKIFATPAYORAN = sayi("TEVKIFATPAYORAN");
    g.TEVKIFATPAYDAORAN = sayi("TEVKIFATPAYDAORAN");
    return g;
}

// Every amount the screen rule shows for the line.
QString hesapHatasi(const faturakalem::EkranHesabi& h) {
    // Walks the screen fields through their member pointers and returns the first amount over the
    // limit or not a number, always labelled "Kalem Tutarı".
    for (const faturakalem::EkranAlani& a : faturakalem::kEkranAlanlari) {
        const QString hata = tutarHatasi(QStringLiteral("Kalem Tutarı"), h.*a.deger);
        if (!hata.isEmpty())
            return hata;
    }
    return {};
}

} // namespace

// NaN is checked before the limit, since the limit message is computed from the value; "" means
// the number is acceptable.
QString tutarHatasi(const QString& ne, double deger) {
    if (std::isnan(deger))
        return ne + QStringLiteral(" Hatalı. Girilen değer bir sayı değil.");
    const QString sinir = platform::locale::amountLimitMessage(deger);
    return sinir.isEmpty() ? QString() : ne + QStringLiteral(" Hatalı.\r") + sinir;
}

faturakalem::KalemGirdisi girdi(const Query& kalem) {
    return girdiOku([&](const char* alan) { return kalem.value(QLatin1String(alan)); });
}

std::vector<faturakalem::KalemGirdisi> girdiler(const platform::db::RecordSet& satirlar) {
    std::vector<std::pair<const char*, int>> sutunlar;
    // Caches each column's index by its name, compared with strcmp, so the first row looks a
    // column up and later rows reuse it; an absent column caches the index fieldIndex gave for it.
    const auto sutun = [&](const char* alan) {
        for (const auto& [ad, i] : sutunlar)
            if (std::strcmp(ad, alan) == 0)
                return i;
        sutunlar.emplace_back(alan, satirlar.fieldIndex(QLatin1String(alan)));
        return sutunlar.back().second;
    };
    std::vector<faturakalem::KalemGirdisi> g;
    // One entry per result row; rowCount is cast because reserve takes an unsigned size.
    g.reserve(static_cast<std::size_t>(satirlar.rowCount()));
    for (int satir = 0; satir < satirlar.rowCount(); ++satir)
        g.push_back(girdiOku([&](const char* alan) { return satirlar.value(satir, sutun(alan)); }));
    return g;
}

QString kalemTutarHatasi(const faturakalem::KalemGirdisi& g) {
    // Each later check runs only while hata is still empty, so the first refusal wins. Example:
    // KDVORAN 120 with ISKORAN1 150 reports the VAT rate only.
    QString hata = kdvOranHatasi(g.KDVORAN);
    for (const double oran : {g.ISKORAN1, g.ISKORAN2, g.ISKORAN3, g.ISKORAN4, g.ISKORAN5})
        if (hata.isEmpty())
            hata = iskontoOranHatasi(oran);
    const std::pair<const char*, double> girdiler[] = {
        {"TEMEL B. FİYAT", g.BFIYAT},
        {"TEMEL MİKTAR", g.MIKTAR},
        {"Matraha Eklenecek Vergi Tutarı", g.MATRAHAEKLENECEKVERGITUTARI},
        {"Tevkifat Pay", g.TEVKIFATPAYORAN},
        {"Tevkifat Payda", g.TEVKIFATPAYDAORAN},
    };
    // Labels are UTF-8 literals, so they are converted with fromUtf8 to keep the Turkish letters.
    for (const auto& [ne, deger] : girdiler)
        if (hata.isEmpty())
            hata = tutarHatasi(QString::fromUtf8(ne), deger);
    if (!hata.isEmpty())
        return hata;
    // The line as it is shown, and as it stands before its discount (the subtotal the invoice
    // keeps is the amount before discount).
    hata = hesapHatasi(faturakalem::ekranHesabi(g));
    // The discount-free pass runs only when the shown amounts pass, and only its first failure is
    // reported.
    return hata.isEmpty() ? hesapHatasi(faturakalem::ekranHesabi(faturakalem::iskontosuz(g))) : hata;
}

QString kalemTutarHatasi(const Query& kalem) {
    // The second unit is what the user typed, under the grid's own captions.
    for (const auto& [alan, ne] : {std::pair<const char*, const char*>{"MIKTAR2", "MİKTAR"},
                                   std::pair<const char*, const char*>{"BFIYAT2", "BİRİM FİYAT"}}) {
        // The second unit's typed values are checked before the base ones are read, so a bad
        // MIKTAR2 is named as "MİKTAR" rather than through a converted base amount.
        const QString hata = tutarHatasi(QString::fromUtf8(ne), sayi(kalem, alan));
        if (!hata.isEmpty())
            return hata;
    }
    return kalemTutarHatasi(girdi(kalem));
}

// ---- a new line -----------------------------------------------------------------------------------

void yeniKalem(Query& kalem, const Query& baslik) {
    // Copies each header value as read, null included, into the same-named line column.
    for (const char* alan :
         {"ISLEMKODU", "REF_NO", "FATURAID", "TARIH", "EVRAKNO", "PARABIRIMID", "DEPOID", "DEPOADI"})
        yaz(kalem, alan, baslik.value(QLatin1String(alan)));
    yaz(kalem, "HAREKETTURKODU", 3);
    yaz(kalem, "SILINDI", false);
    yaz(kalem, "MIKTAR", 1.0);
    yaz(kalem, "BFIYAT", 0.0);
    yaz(kalem, "MIKTAR2", 1.0);
    yaz(kalem, "BFIYAT2", 0.0);
    yaz(kalem, "STOKBIRIM", QStringLiteral("ADET"));
    yaz(kalem, "STOKBIRIM2", QStringLiteral("ADET"));
    yaz(kalem, "STOKBIRIMKODU", QStringLiteral("C62"));
    yaz(kalem, "STOKBIRIMKODU2", QStringLiteral("C62"));
    // "X" with factor 1 makes both units equal, so a first conversion leaves quantity and price
    // unchanged.
    yaz(kalem, "STOKBIRIM2_KATSAYIISLEMKODU", QLatin1String(kCarpan));
    yaz(kalem, "STOKBIRIM2_KATSAYI", 1.0);
    yaz(kalem, "KDVDAHIL", true);
    yaz(kalem, "KDVORAN", 20.0);
    yaz(kalem, "TEVKIFATKULLAN", false);
    yaz(kalem, "TEVKIFAT_KODU", QString());
    yaz(kalem, "TEVKIFATACIKLAMA", QString());
    yaz(kalem, "TEVKIFATPAYORAN", 0.0);
    yaz(kalem, "TEVKIFATPAYDAORAN", 0.0);
}

void kayitOncesi(Query& kalem) {
    // evet reads null as false, so a line with a null TEVKIFATKULLAN also has its withholding
    // fields cleared.
    if (evet(kalem, "TEVKIFATKULLAN"))
        return;
    yaz(kalem, "TEVKIFAT_KODU", QString());
    yaz(kalem, "TEVKIFATACIKLAMA", QString());
    yaz(kalem, "TEVKIFATPAYORAN", 0.0);
    yaz(kalem, "TEVKIFATPAYDAORAN", 0.0);
}

QString kdvOranHatasi(double kdvOran) {
    // NaN goes first because both range comparisons are false for it; 0 and 100 themselves pass.
    if (std::isnan(kdvOran))
        return QStringLiteral("KDV Oranı Hatalı. Girilen değer bir sayı değil.");
    if (kdvOran < 0.0)
        return QStringLiteral("KDV Oranı Hatalı. KDV oranı sıfırdan küçük olamaz.");
    if (kdvOran > 100.0)
        return QStringLiteral("KDV Oranı Hatalı. KDV oranı 100'den büyük olamaz.");
    return {};
}

// Both bounds are inclusive: 0 % and 100 % are accepted.
QString iskontoOranHatasi(double oran) {
    if (oran >= 0.0 && oran <= 100.0) // false for NaN too
        return {};
    return QStringLiteral("İskonto Oranı Hatalı. İskonto oranı 0 ile 100 arasında olmalı.");
}

// ---- the two units --------------------------------------------------------------------------------

QString katsayiHatasi(const QString& islem, double katsayi) {
    // "!(k > 0)" also catches a factor that is no number.
    if (donusturen(islem) && !(katsayi > 0.0))
        return QStringLiteral("Birim Katsayısı Hatalı. Birimin katsayısı sıfırdan büyük olmalı.");
    return {};
}

Cevrim ikinciBirimdenTemele(BirimDegeri ikinci, const QString& islem, double katsayi) {
    // Both public directions share cevir; only the direction flag differs.
    return cevir(ikinci, islem, katsayi, true);
}

Cevrim temeldenIkinciBirime(BirimDegeri temel, const QString& islem, double katsayi) {
    return cevir(temel, islem, katsayi, false);
}

namespace {

// The line's quantity and price read from one unit's columns and, when the factor converts,
// written into the other unit's.
QString birimiCevir(Query& kalem, bool temele, const char* miktar, const char* fiyat, const char* hedefMiktar,
                    const char* hedefFiyat) {
    // Operation and factor come from the row, so birimSec must have written them before a
    // conversion reads them.
    const QString islem = metin(kalem, "STOKBIRIM2_KATSAYIISLEMKODU");
    const Cevrim c =
        cevir({sayi(kalem, miktar), sayi(kalem, fiyat)}, islem, sayi(kalem, "STOKBIRIM2_KATSAYI"), temele);
    // On a refusal or a non-converting operation nothing is written, and the target unit keeps its
    // earlier values.
    if (c.ok() && donusturen(islem)) {
        yaz(kalem, hedefMiktar, c.deger.miktar);
        yaz(kalem, hedefFiyat, c.deger.fiyat);
    }
    return c.hata;
}

} // namespace

QString ikinciBirimdenTemele(Query& kalem) {
    return birimiCevir(kalem, true, "MIKTAR2", "BFIYAT2", "MIKTAR", "BFIYAT");
}

QString temeldenIkinciBirime(Query& kalem) {
    return birimiCevir(kalem, false, "MIKTAR", "BFIYAT", "MIKTAR2", "BFIYAT2");
}

YazilanBirim yazilanBirim(const Query& kalem) {
    // A new row has no stored values to compare against, so it always converts from the second
    // unit.
    if (kalem.state() == Query::State::Insert)
        return YazilanBirim::Ikinci;
    // The stored row against the buffer.
    const auto degisti = [&](const char* field) {
        const QString f = QString::fromLatin1(field);
        // The stored value of the current record is compared with the edit buffer's value for the
        // same field.
        const QVariant eski = kalem.cell(kalem.recNo(), kalem.fieldIndex(f));
        const QVariant yeni = kalem.value(f);
        // A change from null to 0, or the reverse, counts as a change even though both read as 0.
        return eski.isNull() != yeni.isNull() || eski.toString() != yeni.toString();
    };
    // The second unit is tested first, so when both units changed in one edit the second unit's
    // values win.
    if (degisti("MIKTAR2") || degisti("BFIYAT2") || degisti("STOKBIRIM2_STOK_EKBIRIMID"))
        return YazilanBirim::Ikinci;
    if (degisti("MIKTAR") || degisti("BFIYAT"))
        return YazilanBirim::Temel;
    return YazilanBirim::Yok;
}

QString birimListesiSql(int stokId) {
    // Without a card every row of the unit list comes with "X" and 1, so choosing one never
    // converts.
    if (stokId <= 0)
        return QStringLiteral(
                   "SELECT STOKBIRIMID AS stok_EKBIRIMID, STOKBIRIMADI AS STOKBIRIM, STOKBIRIMKODU, "
                   "\"X\" AS KATSAYI_IslemKodu, 1.0 AS KATSAYI FROM ") +
               sirketDonemTablosu("STOKBIRIMLIST") + QStringLiteral(" ORDER BY STOKBIRIMID");
    // The card's own unit has key 0, before every extra unit (whose keys are above 0).
    return QStringLiteral("SELECT 0 AS stok_EKBIRIMID, STOKBIRIM, STOKBIRIMKODU, \"X\" AS KATSAYI_IslemKodu, "
                          "1.0 AS KATSAYI FROM ") +
           sirketDonemTablosu("StokKart") +
           QStringLiteral(" WHERE STOKID=:STOKID UNION ALL SELECT STOK_EKBIRIMID, STOKBIRIM, StokBIRIMKodu, "
                          "KATSAYI_IslemKodu, KATSAYI FROM ") +
           sirketDonemTablosu("StokKart_EkBIRIMLER") +
           QStringLiteral(" WHERE STOKID=:STOKID AND SILINDI=False ORDER BY 1");
}

// With no FonkDB the query is left untouched and false is returned.
bool birimListesiAc(Query& liste, int stokId) {
    if (FonkDB == nullptr)
        return false;
    liste.close();
    liste.setConnection(FonkDB->mainConnection());
    liste.setSql(birimListesiSql(stokId));
    liste.parameters().clear();
    // Only the per-card statement has :STOKID, so the parameter is set only when stokId is above
    // 0.
    if (stokId > 0)
        liste.parameters().set(QStringLiteral("STOKID"), stokId);
    return FonkDB->fnk_tblOPEN(&liste);
}

Birim birim(const Query& liste) {
    Birim b;
    b.id = tamsayi(liste, "stok_EKBIRIMID");
    b.adi = metin(liste, "STOKBIRIM");
    b.kodu = metin(liste, "STOKBIRIMKODU");
    b.islem = metin(liste, "KATSAYI_IslemKodu");
    b.katsayi = sayi(liste, "KATSAYI");
    return b;
}

QString birimSec(Query& kalem, const Birim& b) {
    // Checked before any write, so a refused unit leaves every column of the row as it was.
    const QString hata = katsayiHatasi(b.islem, b.katsayi);
    if (!hata.isEmpty())
        return hata;
    yaz(kalem, "STOKBIRIM2_STOK_EKBIRIMID", b.id);
    yaz(kalem, "STOKBIRIM2", b.adi);
    yaz(kalem, "STOKBIRIMKODU2", b.kodu);
    yaz(kalem, "STOKBIRIM2_KATSAYIISLEMKODU", b.islem);
    yaz(kalem, "STOKBIRIM2_KATSAYI", b.katsayi);
    // A box of 12 is no base unit: MIKTAR counts pieces after the conversion, and naming it a box
    // would make the stored line (and the e-invoice) say 36 boxes for 3.
    if (!donusturen(b.islem) || b.katsayi == 1.0) {
        yaz(kalem, "STOKBIRIM", b.adi);
        yaz(kalem, "STOKBIRIMKODU", b.kodu);
    }
    // The factor has already passed, so this conversion returns "" unless the row's values are
    // themselves refused later.
    return ikinciBirimdenTemele(kalem);
}

// ---- the code lists of the constants file ---------------------------------------------------------

// "<>0" rather than "=True": the file is an Access file whatever engine the main database runs on,
// and the translator writes True for the main database's engine.
bool tevkifatKodlariAc(Query& liste) {
    // listeAc receives the statement text and returns its own success flag.
    return sabitliste::listeAc(
        liste, QStringLiteral("SELECT kodu, aciklama, payOran, paydaOran FROM "
                              "efatura_tevkifatkodlist WHERE SikKullanilan<>0 ORDER BY kodu"));
}

bool istisnaKodlariAc(Query& liste) {
    return sabitliste::listeAc(liste, QStringLiteral("SELECT kodu, aciklama FROM efatura_istisnakodlist "
                                                     "WHERE SikKullanilan<>0 ORDER BY kodu"));
}

void tevkifatKoduSec(Query& kalem, const Query& kod) {
    yaz(kalem, "TEVKIFAT_KODU", metin(kod, "kodu"));
    yaz(kalem, "TEVKIFATACIKLAMA", metin(kod, "aciklama"));
    yaz(kalem, "TEVKIFATPAYORAN", sayi(kod, "payOran"));
    yaz(kalem, "TEVKIFATPAYDAORAN", sayi(kod, "paydaOran"));
}

void istisnaKoduSec(Query& kalem, const Query* kod) {
    // A null list clears both exemption columns to empty strings.
    yaz(kalem, "KDVISTISNAKODU", kod != nullptr ? metin(*kod, "kodu") : QString());
    yaz(kalem, "KDVISTISNAKODUACIKLAMA", kod != nullptr ? metin(*kod, "aciklama") : QString());
}

// ---- the discount typed as an amount --------------------------------------------------------------

IskontoOrani iskontoTutarindanOran(double tutar, const faturakalem::KalemGirdisi& kalem) {
    // The base is the discount-free price without VAT times the quantity. Example: 100 excluding
    // VAT, quantity 2, base 200; an amount of 20 gives 20 x 100 / 200 = 10 %.
    const double taban =
        faturakalem::ekranHesabi(faturakalem::iskontosuz(kalem)).HSB_BFiyat_KDVHaric * kalem.MIKTAR;
    // Written as !(taban > 0) so a base of 0, a negative base and NaN all end here with
    // kIskontoYok.
    if (!(taban > 0.0))
        return {0.0, QLatin1String(kIskontoYok)};
    if (tutar < 0.0)
        return {0.0, QStringLiteral("İskonto tutarı sıfırdan küçük olamaz.")};
    if (tutar > taban)
        return {0.0, QStringLiteral("İskonto tutarı satırın iskontosuz tutarından büyük olamaz.")};
    return {tutar * 100.0 / taban, {}};
}

QString iskontoTutariUygula(Query& kalem, const QString& yazilan) {
    const platform::locale::TypedAmount tutar = platform::locale::readTypedAmount(yazilan);
    if (!tutar.ok())
        return tutar.error;
    // The typed amount is checked against the amount limit before it is turned into a rate.
    if (const QString sinir = platform::locale::amountLimitMessage(tutar.value); !sinir.isEmpty())
        return sinir;
    const IskontoOrani oran = iskontoTutarindanOran(tutar.value, girdi(kalem));
    if (!oran.hata.isEmpty())
        return oran.hata;
    // Writing ISKORAN1 and zeroing the other four makes the typed amount replace every earlier
    // discount, matching the base the rate was computed on.
    yaz(kalem, "ISKORAN1", oran.oran);
    for (const char* alan : {"ISKORAN2", "ISKORAN3", "ISKORAN4", "ISKORAN5"})
        yaz(kalem, alan, 0.0);
    return {};
}

// ---- deleting a line ------------------------------------------------------------------------------

QString silmeSorusu() {
    return QStringLiteral("Fatura Hareketini SİLMEK İSTİYOR MUSUNUZ?.\r");
}

QString irsaliyeKalemiSilinemez() {
    return QStringLiteral("Bağlı İrsaliye Hareketi Silinemez. \rİrsaliye Bağlantısını Koparın.  ");
}

bool irsaliyeKalemi(const Query& kalem) {
    // A null IRSALIYEID reads as 0, so the line counts as not from a waybill.
    return tamsayi(kalem, "IRSALIYEID") != 0;
}

bool irsaliyeKalemi(const Query& kalemler, int satir) {
    const int f = kalemler.fieldIndex(QStringLiteral("IRSALIYEID"));
    // A lines dataset without an IRSALIYEID column has no waybill lines.
    return f >= 0 && fnk_VarToIntDef(kalemler.cell(satir, f), 0) != 0;
}

transaction::YazmaSonucu kalemSil(int cariHareketId) {
    QString red;
    // The check and the flag in one transaction: a line linked to a waybill meanwhile stays.
    transaction::YazmaSonucu sonuc = transaction::birIslemde([&] {
        const auto satir = FonkDB->fnk_ExecSQLf(
            QStringLiteral("SELECT IRSALIYEID FROM ") + sirketDonemTablosu("CARIHAREKET") +
                QStringLiteral(" WHERE CARIHAREKETID=:CARIHAREKETID AND SILINDI=False AND HAREKETTURKODU=3"),
            Params{{QStringLiteral("CARIHAREKETID"), cariHareketId}});
        // No result means the SELECT itself failed, which FonkDB reports; red stays empty.
        if (!satir)
            return false;
        if (satir->isEmpty()) {
            red = QStringLiteral("Silinecek Fatura Hareketi Bulunamadı.");
            return false;
        }
        if (fnk_VarToIntDef(satir->value(0, QStringLiteral("IRSALIYEID")), 0) != 0) {
            red = irsaliyeKalemiSilinemez();
            return false;
        }
        // The delete itself is carihareket::hareketSil for movement type 3; its message is kept as
        // the reason.
        const transaction::YazmaSonucu silme = carihareket::hareketSil(cariHareketId, 3, 0);
        red = silme.mesaj;
        return silme.ok;
    });
    // A message from the transaction wrapper wins; red fills in only when the wrapper gave none.
    if (!sonuc.ok && sonuc.mesaj.isEmpty())
        sonuc.mesaj = red;
    return sonuc;
}

// ---- scale barcodes -------------------------------------------------------------------------------

double teraziMiktari(const QString& aranan, const QString& kartBarkodu, int barkodTurId, double bolen) {
    // Only the length of the card's barcode is used to cut the scanned text; the rest must be
    // non-empty.
    if (barkodTurId != 1 || aranan.size() <= kartBarkodu.size())
        return 0.0;
    const platform::locale::TypedAmount okunan =
        platform::locale::readTypedAmount(aranan.mid(kartBarkodu.size()));
    if (!okunan.ok())
        return 0.0;
    // Example: a remainder read as 1250 with a divisor of 1000 gives 1.25; a divisor of 0 or below
    // leaves the read value as it is.
    return bolen > 0.0 ? okunan.value / bolen : okunan.value;
}

double eklenecekMiktar(double teraziMiktari) {
    // A scale quantity of 0 or below, as returned for a card that is no scale card, adds one
    // piece.
    return teraziMiktari > 0.0 ? teraziMiktari : 1.0;
}

} // namespace faturakalemkural
