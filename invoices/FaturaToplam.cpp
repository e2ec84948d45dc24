/*
 * Keeps an invoice header's total columns in step with its line rows in CARIHAREKET. It also
 * builds the statements for the payments, the tax, discount and withholding breakdowns, and the
 * linked waybills and orders. Two tables drive the totals: kToplamlar names each line sum and the
 * dataset field it lands in, and kBaslikSutunlari ties each header column to a BaslikToplamlari
 * member and one of those fields. baslikToplamlari fills the members from any row reader,
 * toplamHatasi checks them and baslikToplamlariniYaz writes them; ekranToplamlari feeds that chain
 * for the open invoice, faturaBakiyesiniYaz for any stored one, and faturaToplamiHatasi before a
 * line is saved. Writes with several statements run inside transaction::birIslemde.
 */
#include "invoices/FaturaToplam.h"

#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaKalemKural.h"
#include "invoices/fonkKontrol.h"
#include "platform/clock/Clock.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/RecordSet.h"
#include "platform/dialogs/Dialogs.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QDateTime>
#include <QStringList>

using platform::db::Params;
using platform::db::Query;
using platform::db::RecordSet;

namespace faturatoplam {

namespace {

// Every statement here binds the invoice id through this set, and their texts write the
// placeholder as :FATURAID.
Params fatura(int faturaId) {
    return Params{{QLatin1String(kFaturaIdParametresi), faturaId}};
}

// Matches every undeleted row carrying the id, waybill rows included; because of FATURAID<>0, an
// id of 0 matches no row.
const QString kFaturaninSatirlari =
    QStringLiteral(" WHERE SILINDI=False AND FATURAID<>0 AND FATURAID=:FATURAID");
// Carries no SILINDI condition: odenenTutar adds one, odemeParaBirimiYaz does not.
const QString kFaturaninOdemeleri =
    QStringLiteral(" WHERE BAGLI_ODENENFATURAID<>0 AND BAGLI_ODENENFATURAID=:FATURAID");

// The invoice's own lines, without the rows of a linked waybill.
QString faturaninKalemleri() {
    return QStringLiteral(" WHERE ") + faturakalemkural::canliKalemSarti();
}

// The sums of the totals dataset: its field and the line column it adds up.
const SutunToplami kToplamlar[] = {
    {"calc_BFiyat_KDVHaric", "CALC_BFIYAT_KDVHARIC"},
    {"calc_BFiyat_KDVDahil", "CALC_BFIYAT_KDVDAHIL"},
    {"calc_AraToplam", "CALC_ARATOPLAM"},
    {"calc_KDVTutar_Brut", "CALC_TOPKDVTUTAR_BRUT"},
    {"calc_KalemIskToplamTutar", "CALC_TOP_KALEMISK"},
    {"calc_GenelIskToplamTutar", "CALC_TOP_GENELISK"},
    {"calc_ToplamIskontoTutar", "CALC_TOPISKONTOTUTAR"},
    {"calc_KDVTutar", "CALC_TOPKDVTUTAR"},
    {"calc_TevkifatTutar", "CALC_TOPTEVKIFATTUTAR"},
    {"calc_TopFiyat_KDVHaric", "CALC_TOPFIYAT_KDVHARIC"},
    {"calc_TopFiyat_KDVDahil", "CALC_TOPFIYAT_KDVDAHIL"},
};

// Those sums as columns, one a line.
QString kalemToplamlari() {
    return toplamSutunlari(kToplamlar, QStringLiteral(",\r\n"));
}

// The header's total columns: the member that holds each and the totals dataset's field it is read
// from (none for the paid sum, which is no line sum).
struct BaslikSutunu {
    const char* sutun;
    // A pointer to member lets this one table drive reading, checking and writing of the same
    // fields.
    double BaslikToplamlari::*deger;
    const char* alan;
};
// The table's order is the order in which toplamHatasi finds the first bad value and in which
// baslikToplamlariniYaz lists its assignments. The net total is read from calc_TopFiyat_KDVDahil.
const BaslikSutunu kBaslikSutunlari[] = {
    {"CALC_ARATOPLAM", &BaslikToplamlari::CALC_ARATOPLAM, "calc_AraToplam"},
    {"CALC_TOPISKTUTAR", &BaslikToplamlari::CALC_TOPISKTUTAR, "calc_ToplamIskontoTutar"},
    {"CALC_TOPKDVTUTAR_BRUT", &BaslikToplamlari::CALC_TOPKDVTUTAR_BRUT, "calc_KDVTutar_Brut"},
    {"CALC_TOPTEVKIFAT", &BaslikToplamlari::CALC_TOPTEVKIFAT, "calc_TevkifatTutar"},
    {"CALC_TOPKDVTUTAR", &BaslikToplamlari::CALC_TOPKDVTUTAR, "calc_KDVTutar"},
    {"CALC_NETTUTAR", &BaslikToplamlari::CALC_NETTUTAR, "calc_TopFiyat_KDVDahil"},
    {"CALC_ODENENTUTAR", &BaslikToplamlari::CALC_ODENENTUTAR, nullptr},
};

// The header columns from one row of sums (a field read 0 when null) and the paid sum.
template <typename Oku> BaslikToplamlari baslikToplamlari(Oku oku, double odenen) {
    BaslikToplamlari t;
    for (const BaslikSutunu& s : kBaslikSutunlari)
        t.*s.deger = s.alan != nullptr ? oku(s.alan) : odenen;
    return t;
}

} // namespace

// Each entry becomes fnk_Sum_SQL of its line column, aliased to its dataset field:
// {"calc_AraToplam", "CALC_ARATOPLAM"} gives the sum of CALC_ARATOPLAM AS calc_AraToplam. An empty
// span gives an empty text.
QString toplamSutunlari(std::span<const SutunToplami> toplamlar, const QString& ayrac) {
    QStringList sutunlar;
    for (const SutunToplami& t : toplamlar)
        sutunlar << TFonkDB::fnk_Sum_SQL(QLatin1String(t.sutun)) + QStringLiteral(" AS ") +
                        QLatin1String(t.ad);
    return sutunlar.join(ayrac);
}

// Checks every header column in table order, paid sum included, under the one label "Fatura
// Toplamı", and returns the first message faturakalemkural::tutarHatasi gives; the result is empty
// when all pass.
QString toplamHatasi(const BaslikToplamlari& t) {
    for (const BaslikSutunu& s : kBaslikSutunlari) {
        const QString hata = faturakalemkural::tutarHatasi(QStringLiteral("Fatura Toplamı"), t.*s.deger);
        if (!hata.isEmpty())
            return hata;
    }
    return {};
}

// Checks again before writing, so totals that fail toplamHatasi are never stored, and that refusal
// shows nothing here. Each column is bound under its own name, giving
// "CALC_ARATOPLAM=:CALC_ARATOPLAM, ..." in table order.
bool baslikToplamlariniYaz(int faturaId, const BaslikToplamlari& t) {
    if (FonkDB == nullptr || !toplamHatasi(t).isEmpty())
        return false;
    Params p = fatura(faturaId);
    QStringList atamalar;
    for (const BaslikSutunu& s : kBaslikSutunlari) {
        const QString sutun = QLatin1String(s.sutun);
        p.set(sutun, t.*s.deger);
        atamalar << sutun + QStringLiteral("=:") + sutun;
    }
    // A header whose flag is empty is not deleted either.
    return FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + sirketDonemTablosu("FATURABASLIK") +
                                    QStringLiteral(" SET ") + atamalar.join(QStringLiteral(", ")) +
                                    QStringLiteral(" WHERE FATURAID=:FATURAID AND ISNULL(SILINDI,0)=0"),
                                p);
}

// ---- the open invoice -----------------------------------------------------------------------------

std::optional<double> odenenTutar(int faturaId, const QString& paraBirimi) {
    // Only undeleted payments in the given currency count; payments in another currency are left
    // out. With no payment rows the sum is null and is read as 0.0; std::nullopt means no
    // connection or a failed read.
    if (FonkDB == nullptr)
        return std::nullopt;
    Params p = fatura(faturaId);
    p.set(QStringLiteral("PARABIRIMID"), paraBirimi);
    const std::optional<RecordSet> rows = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT SUM(TUTAR) AS ODENEN FROM ") + sirketDonemTablosu("CARIHAREKET") +
            kFaturaninOdemeleri + QStringLiteral(" AND SILINDI=False AND PARABIRIMID=:PARABIRIMID"),
        p);
    if (!rows)
        return std::nullopt;
    return fnk_VarToFloatDef(rows->value(0, QStringLiteral("ODENEN")), 0.0);
}

// The paid sum is not computed here: it enters as the :ODENEN parameter and comes back as
// calc_OdenenTutar beside the line sums.
QString faturaTutarSql() {
    return QStringLiteral("SELECT ") + kalemToplamlari() +
           QStringLiteral(",\r\n:ODENEN AS calc_OdenenTutar FROM ") + sirketDonemTablosu("CARIHAREKET") +
           faturaninKalemleri();
}

// The paid sum is fetched first, and a failure there returns sonuc untouched with tamam false.
// odenenTutar gives std::nullopt when there is no connection, which is what keeps the FonkDB calls
// below from running on null.
EkranToplami ekranToplamlari(Query& CALCFaturaTutar, int faturaId, const QString& paraBirimi) {
    EkranToplami sonuc;
    const std::optional<double> odenen = odenenTutar(faturaId, paraBirimi);
    if (!odenen)
        return sonuc;
    // The caller's query is reset on each call: closed, given the main connection, the statement
    // and a fresh parameter set with the id, then ODENEN.
    CALCFaturaTutar.close();
    CALCFaturaTutar.setConnection(FonkDB->mainConnection());
    CALCFaturaTutar.setSql(faturaTutarSql());
    CALCFaturaTutar.parameters() = fatura(faturaId);
    CALCFaturaTutar.parameters().set(QStringLiteral("ODENEN"), *odenen);
    if (!FonkDB->fnk_tblOPEN(&CALCFaturaTutar))
        return sonuc;
    sonuc.toplamlar = baslikToplamlari(
        [&](const char* alan) { return fnk_VarToFloatDef(CALCFaturaTutar.value(QLatin1String(alan)), 0.0); },
        *odenen);
    // A payment of 120 against a net of 100 is an overpayment; a payment equal to the net is not.
    sonuc.fazlaOdeme = *odenen > sonuc.toplamlar.CALC_NETTUTAR;
    sonuc.hata = toplamHatasi(sonuc.toplamlar);
    // tamam needs both the check and the header write to succeed; hata keeps the check's message
    // for the caller.
    sonuc.tamam = sonuc.hata.isEmpty() && baslikToplamlariniYaz(faturaId, sonuc.toplamlar);
    return sonuc;
}

// Tells whether saving this line would push any header total out of range. No connection or an id
// of 0 returns an empty text, so nothing is checked and the line passes.
QString faturaToplamiHatasi(int faturaId, int cariHareketId, const faturakalem::KalemGirdisi& kalem) {
    if (FonkDB == nullptr || faturaId == 0)
        return {};
    Params p = fatura(faturaId);
    p.set(QStringLiteral("CARIHAREKETID"), cariHareketId);
    // Sums the other live lines of the invoice and leaves out this line's own row, so an edited
    // line is not counted twice.
    const std::optional<RecordSet> digerleri =
        FonkDB->fnk_ExecSQLf(QStringLiteral("SELECT ") + kalemToplamlari() + QStringLiteral(" FROM ") +
                                 sirketDonemTablosu("CARIHAREKET") + faturaninKalemleri() +
                                 QStringLiteral(" AND CARIHAREKETID<>:CARIHAREKETID"),
                             p);
    // Without the other lines the total cannot be checked: the line waits rather than pass unchecked.
    if (!digerleri)
        return QStringLiteral("Fatura Toplamı Denetlenemedi. Kalem Kaydedilmedi.");
    // The paid sum enters as 0.0, so payments play no part in this check.
    BaslikToplamlari t = baslikToplamlari(
        [&](const char* alan) { return fnk_VarToFloatDef(digerleri->value(0, QLatin1String(alan)), 0.0); },
        0.0);
    // The line's own share: its subtotal before the discount, as the stored rule keeps it.
    const faturakalem::EkranHesabi h = faturakalem::ekranHesabi(kalem);
    t.CALC_ARATOPLAM += faturakalem::ekranHesabi(faturakalem::iskontosuz(kalem)).HSB_VergiMatrahi;
    // The remaining shares come from h, the line as entered with its discounts.
    t.CALC_TOPISKTUTAR += h.HSB_KalemIskToplamTutar;
    t.CALC_TOPKDVTUTAR_BRUT += h.HSB_KDVTutar_Brut;
    t.CALC_TOPTEVKIFAT += h.HSB_TevkifatTutar;
    t.CALC_TOPKDVTUTAR += h.HSB_KDVTutar;
    t.CALC_NETTUTAR += h.HSB_NetTutar;
    // The combined totals are checked, not the line on its own.
    return toplamHatasi(t);
}

// ---- any invoice ----------------------------------------------------------------------------------

bool faturaBakiyesiniYaz(int faturaId) {
    // Recomputes and writes the header totals of any stored invoice from its rows, without a
    // Query. A failed row repair, a missing header or a failed read each return false.
    if (FonkDB == nullptr)
        return false;
    // Rows still missing their money first, or the sums would leave them out.
    if (fonkKontrol != nullptr && !fonkKontrol->kalemParalariniOnar(faturaId))
        return false;
    // The header's currency decides which group of line sums becomes the totals.
    const std::optional<RecordSet> baslik =
        FonkDB->fnk_ExecSQLf(QStringLiteral("SELECT PARABIRIMID FROM ") + sirketDonemTablosu("FATURABASLIK") +
                                 QStringLiteral(" WHERE FATURAID=:FATURAID"),
                             fatura(faturaId));
    if (!baslik || baslik->isEmpty())
        return false;
    const QString paraBirimi = fnk_VarToStrDef(baslik->value(0, QStringLiteral("PARABIRIMID")), QString());
    // Sums every undeleted row, waybill rows included, once per currency.
    const std::optional<RecordSet> gruplar = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT PARABIRIMID, ") + kalemToplamlari() + QStringLiteral(" FROM ") +
            sirketDonemTablosu("CARIHAREKET") + kFaturaninSatirlari +
            QStringLiteral(" GROUP BY PARABIRIMID ORDER BY PARABIRIMID"),
        fatura(faturaId));
    if (!gruplar)
        return false;
    // The group of the invoice's own currency, wherever the database puts it; an empty currency
    // and a missing one are the same.
    int grup = -1;
    // The loop stops at the first match: header currency "USD" with groups "", "EUR", "USD" gives
    // grup 2.
    for (int i = 0; i < gruplar->rowCount() && grup < 0; ++i)
        if (fnk_VarToStrDef(gruplar->value(i, QStringLiteral("PARABIRIMID")), QString()) == paraBirimi)
            grup = i;
    // With no group in the header's currency, the members keep their default values and the paid
    // sum is not read. Rows in other currencies never reach the header.
    BaslikToplamlari toplamlar;
    if (grup >= 0) {
        const std::optional<double> odenen = odenenTutar(faturaId, paraBirimi);
        if (!odenen)
            return false;
        toplamlar = baslikToplamlari(
            [&](const char* alan) {
                return fnk_VarToFloatDef(gruplar->value(grup, QLatin1String(alan)), 0.0);
            },
            *odenen);
    }
    // Unlike ekranToplamlari, this path shows the message itself, as a warning.
    if (const QString hata = toplamHatasi(toplamlar); !hata.isEmpty()) {
        platform::dialogs::showMessage(hata, platform::dialogs::DialogType::Warning);
        return false;
    }
    return baslikToplamlariniYaz(faturaId, toplamlar);
}

// ---- header values into the lines and payments ----------------------------------------------------

bool odemeParaBirimiYaz(int faturaId, const QString& paraBirimi) {
    // Fills in only payments whose currency is null or empty, and those that already have one keep
    // it; empty is compared through the BOS parameter. Without a connection the answer is false,
    // even when paraBirimi is empty.
    if (FonkDB == nullptr)
        return false;
    if (paraBirimi.isEmpty())
        return true; // nothing to give them
    Params p = fatura(faturaId);
    p.set(QStringLiteral("PARABIRIMID"), paraBirimi);
    p.set(QStringLiteral("BOS"), QString());
    return FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + sirketDonemTablosu("CARIHAREKET") +
                                    QStringLiteral(" SET PARABIRIMID=:PARABIRIMID") + kFaturaninOdemeleri +
                                    QStringLiteral(" AND (PARABIRIMID IS NULL OR PARABIRIMID=:BOS)"),
                                p);
}

// Lists the invoice's undeleted payments; the caller binds :FATURAID.
QString odemeListesiSql() {
    return QStringLiteral("SELECT tblMAIN.* FROM ") + sirketDonemTablosu("CARIHAREKET") +
           QStringLiteral(" AS tblMAIN WHERE tblMAIN.SILINDI=False AND tblMAIN.BAGLI_ODENENFATURAID<>0 AND "
                          "tblMAIN.BAGLI_ODENENFATURAID=:FATURAID ORDER BY tblMAIN.CARIHAREKETID");
}

// A header with no id or no party returns success with nothing written.
transaction::YazmaSonucu baslikKalemlereYaz(const Query& baslik) {
    const int faturaId = fnk_VarToIntDef(baslik.value(QStringLiteral("FATURAID")), 0);
    if (faturaId == 0 || fnk_VarToIntDef(baslik.value(QStringLiteral("CARIID")), 0) == 0)
        return {true, {}};
    const QString paraBirimi = fnk_VarToStrDef(baslik.value(QStringLiteral("PARABIRIMID")), QString());
    const QVariant tarih = baslik.value(QStringLiteral("TARIH"));
    Params p = fatura(faturaId);
    p.set(QStringLiteral("TARIH"),
          tarih.isNull() ? QVariant() : QVariant(QDateTime(tarih.toDateTime().date(), QTime(0, 0))));
    p.set(QStringLiteral("SAAT"), platform::clock::now());
    // The seven header columns are copied as the query holds them, nulls included.
    for (const char* alan : {"EVRAKNO", "ISLEMKODU", "CARIID", "UNVAN", "PARABIRIMID", "DEPOID", "DEPOADI"})
        p.set(QLatin1String(alan), baslik.value(QLatin1String(alan)));
    // Payments get the currency first, then the lines are updated. odemeParaBirimiYaz returns
    // false without a connection, so the && keeps the FonkDB call after it from running then. Only
    // the invoice's own lines change; waybill rows keep their values.
    return transaction::birIslemde([&] {
        return odemeParaBirimiYaz(faturaId, paraBirimi) &&
               FonkDB->fnk_ExecSQLx(
                   QStringLiteral("UPDATE ") + sirketDonemTablosu("CARIHAREKET") +
                       QStringLiteral(
                           " SET TARIH=:TARIH, SAAT=:SAAT, EVRAKNO=:EVRAKNO, ISLEMKODU=:ISLEMKODU, "
                           "CARIID=:CARIID, UNVAN=:UNVAN, PARABIRIMID=:PARABIRIMID, DEPOID=:DEPOID, "
                           "DEPOADI=:DEPOADI") +
                       faturaninKalemleri(),
                   p);
    });
}

// ---- breakdowns -----------------------------------------------------------------------------------

QString kdvListesiSql() {
    return QStringLiteral("SELECT KDVISTISNAKODU, KDVISTISNAKODUACIKLAMA, KDVORAN, SUM(CALC_TOPKDVTUTAR) AS "
                          "HSB_KDVTutar, SUM(CALC_TOPKDVTUTAR_BRUT) AS HSB_KDVTutar_Brut, "
                          "SUM(CALC_TOPTEVKIFATTUTAR) AS HSB_TevkifatTutar, SUM(CALC_TOPFIYAT_KDVHARIC) AS "
                          "HSB_TOPFIYAT_KDVHARIC FROM ") +
           sirketDonemTablosu("CARIHAREKET") + kFaturaninSatirlari +
           QStringLiteral(" AND KDVORAN>0 GROUP BY KDVISTISNAKODU, KDVISTISNAKODUACIKLAMA, KDVORAN "
                          "ORDER BY KDVORAN, KDVISTISNAKODU, KDVISTISNAKODUACIKLAMA");
}

// Only lines whose first discount rate is above zero are listed, grouped by all five rates.
QString iskontoListesiSql() {
    return QStringLiteral(
               "SELECT ISKORAN1, ISKORAN2, ISKORAN3, ISKORAN4, ISKORAN5, SUM(CALC_TOP_KALEMISK) AS "
               "KalemIskToplamTutar FROM ") +
           sirketDonemTablosu("CARIHAREKET") + kFaturaninSatirlari +
           QStringLiteral(" AND ISKORAN1>0 GROUP BY ISKORAN1, ISKORAN2, ISKORAN3, ISKORAN4, ISKORAN5 "
                          "ORDER BY ISKORAN1, ISKORAN2, ISKORAN3, ISKORAN4, ISKORAN5");
}

// Only lines with the withholding flag set are listed, grouped by code and share ratio.
QString tevkifatListesiSql() {
    return QStringLiteral("SELECT TEVKIFATKULLAN, TEVKIFAT_KODU, TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, "
                          "SUM(CALC_TOPTEVKIFATTUTAR) AS TevkifatTutar FROM ") +
           sirketDonemTablosu("CARIHAREKET") + kFaturaninSatirlari +
           QStringLiteral(" AND TEVKIFATKULLAN=True GROUP BY TEVKIFATKULLAN, TEVKIFAT_KODU, TEVKIFATPAYORAN, "
                          "TEVKIFATPAYDAORAN ORDER BY TEVKIFAT_KODU, TEVKIFATPAYORAN, TEVKIFATPAYDAORAN");
}

// ---- linked waybills and orders -------------------------------------------------------------------

QString irsaliyeListesiSql() {
    // Lists waybill headers with HAREKETTURKODU 300 and a non-empty number that are linked to the
    // invoice.
    return QStringLiteral("SELECT TARIH, EvrakNo, IRSALIYEID, BAGLI_FATURAID FROM ") +
           sirketDonemTablosu("IRSALIYEBASLIK") +
           QStringLiteral(
               " WHERE SILINDI=False AND HAREKETTURKODU=300 AND EvrakNo IS NOT NULL AND EvrakNo<>\"\" "
               "AND BAGLI_FATURAID<>0 AND BAGLI_FATURAID=:FATURAID ORDER BY IRSALIYEID");
}

// Gives one row per distinct order of the live lines. Lines without an order give SIPARISID 0
// through ISNULL, plus a null number and date from the LEFT JOIN. ORDER BY 1 sorts by SIPARISID,
// so that row comes before positive order ids.
QString siparisListesiSql() {
    return QStringLiteral(
               "SELECT DISTINCT ISNULL(tblMAIN.SIPARISID,0) AS SIPARISID, tblSIP.EVRAKNO, tblSIP.TARIH "
               "FROM ") +
           sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" AS tblMAIN LEFT JOIN ") +
           sirketDonemTablosu("SIPARISBASLIK") +
           QStringLiteral(" AS tblSIP ON tblSIP.SIPARISID=tblMAIN.SIPARISID WHERE ") +
           faturakalemkural::canliKalemSarti(QStringLiteral("tblMAIN")) + QStringLiteral(" ORDER BY 1");
}

QString irsaliyeBaglantiSorusu(const QString& evrakNo) {
    return evrakNo + QStringLiteral(" Nolu İrsaliye Bağlantısı Koparılacak") + QStringLiteral("\r") +
           QStringLiteral("Devam Etmek İstiyor musunuz?");
}

// A zero id or no connection returns a default result. The lines are unlinked first, then the
// header, in one transaction. With FATURAID=0 those lines no longer match kFaturaninSatirlari, so
// they drop out of the invoice's row sums.
transaction::YazmaSonucu irsaliyeBaglantisiniKopar(int irsaliyeId) {
    if (FonkDB == nullptr || irsaliyeId == 0)
        return {};
    const Params p{{QStringLiteral("IRSALIYEID"), irsaliyeId}};
    return transaction::birIslemde([&] {
        return FonkDB->fnk_ExecSQLx(
                   QStringLiteral("UPDATE ") + sirketDonemTablosu("CARIHAREKET") +
                       QStringLiteral(" SET FATURALANDI=False, FATURAID=0 WHERE IRSALIYEID<>0 AND "
                                      "IRSALIYEID=:IRSALIYEID"),
                   p) &&
               FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + sirketDonemTablosu("IRSALIYEBASLIK") +
                                        QStringLiteral(" SET FATURALANDI=False, BAGLI_FATURAID=0 WHERE "
                                                       "IRSALIYEID=:IRSALIYEID"),
                                    p);
    });
}

} // namespace faturatoplam
