#pragma once
// The totals of an invoice and what the entry form shows beside its lines, without widgets: the
// screen totals of the open invoice and the totals of any invoice written into its header, the
// header copied into the lines, the currency of the payment rows, the VAT, discount and
// withholding breakdowns, and the linked waybills and orders with the unlink of a waybill.
// Statements run on the main connection through FonkDB (whose error dialog reports a failing one),
// values as parameters; the statements returned for the form's datasets take :FATURAID.
//
// An invoice changes no account balance through its lines: they are type 3, which every balance
// leaves out. Only its payment rows (type 0, BAGLI_ODENENFATURAID) count.

#include "data/Transaction.h"
#include "invoices/FaturaKalem.h"

#include <QString>

#include <optional>
#include <span>

namespace platform::db {
class Query;
}

namespace faturatoplam {

// The parameter of the invoice in the statements below.
inline constexpr const char* kFaturaIdParametresi = "FATURAID";

// A line column summed under a name of the statement's.
struct SutunToplami {
    const char* ad;
    const char* sutun;
};
// The null-safe sums (TFonkDB::fnk_Sum_SQL) of `toplamlar`, each followed by " AS " and its name,
// joined by `ayrac`.
QString toplamSutunlari(std::span<const SutunToplami> toplamlar, const QString& ayrac);

// The seven total columns of the header row (FATURABASLIK), in the invoice's currency.
struct BaslikToplamlari {
    double CALC_ARATOPLAM = 0.0;        // the lines' CALC_ARATOPLAM (before discount, without VAT)
    double CALC_TOPISKTUTAR = 0.0;      // CALC_TOPISKONTOTUTAR
    double CALC_TOPKDVTUTAR_BRUT = 0.0; // CALC_TOPKDVTUTAR_BRUT
    double CALC_TOPTEVKIFAT = 0.0;      // CALC_TOPTEVKIFATTUTAR
    double CALC_TOPKDVTUTAR = 0.0;      // CALC_TOPKDVTUTAR (after withholding)
    double CALC_NETTUTAR = 0.0;         // CALC_TOPFIYAT_KDVDAHIL
    double CALC_ODENENTUTAR = 0.0;      // the paid sum
};

// "" when every total can be kept, else the refusal ("Fatura Toplamı Hatalı." and the amount
// limit's message, platform/locale/AmountLimit.h).
QString toplamHatasi(const BaslikToplamlari& toplamlar);

// Writes the columns into the invoice's header row where SILINDI is not true; totals that
// toplamHatasi refuses are not written (false).
bool baslikToplamlariniYaz(int faturaId, const BaslikToplamlari& toplamlar);

// The invoice's totals with one of its lines as it is about to be stored (the line's id, 0 for a
// new one): the other live lines with their stored amounts, this one as the screen computes it.
// "" or the refusal of toplamHatasi, so no line makes the invoice a total it cannot keep; "" after
// a failing read (shown).
QString faturaToplamiHatasi(int faturaId, int cariHareketId, const faturakalem::KalemGirdisi& kalem);

// ---- the open invoice -----------------------------------------------------------------------------

// The paid sum: TUTAR of the invoice's live payment rows in the currency. Nothing after a failure.
std::optional<double> odenenTutar(int faturaId, const QString& paraBirimi);

// The totals dataset (CALCFaturaTutar, report "ftrFaturaTutar"): one row of the sums of the live
// type-3 lines of :FATURAID, all currencies together, 0 for none (calc_BFiyat_KDVHaric,
// calc_BFiyat_KDVDahil, calc_AraToplam, calc_KDVTutar_Brut, calc_KalemIskToplamTutar,
// calc_GenelIskToplamTutar, calc_ToplamIskontoTutar, calc_KDVTutar, calc_TevkifatTutar,
// calc_TopFiyat_KDVHaric, calc_TopFiyat_KDVDahil) and the paid sum :ODENEN as calc_OdenenTutar.
QString faturaTutarSql();

inline constexpr const char* kFazlaOdeme = "Fazla Ödeme Yapılmış";

struct EkranToplami {
    bool tamam = false;
    BaslikToplamlari toplamlar;
    // The paid sum is above the net total just computed: the form shows kFazlaOdeme in its
    // over-payment label, and hides the label otherwise. (The net total the header held when the
    // form loaded it is 0 for an invoice whose totals were never written, and would call any
    // payment an over-payment.)
    bool fazlaOdeme = false;
    QString hata; // the totals were refused (toplamHatasi) and not written
};
// The on-screen totals of the open invoice: the paid sum in the header's currency, the totals
// dataset opened with it (on the main connection) and the seven header columns written. Not
// `tamam` when a statement failed or the totals were refused (`hata`); the header keeps its
// totals then.
EkranToplami ekranToplamlari(platform::db::Query& CALCFaturaTutar, int faturaId, const QString& paraBirimi);

// ---- any invoice ----------------------------------------------------------------------------------

// The totals of any invoice written into its header without opening it (the body of the entry
// form's fnk_upd_faturaBakiye): the live rows of the invoice of any type, grouped by currency; the
// group of the invoice's own currency is taken, with the paid sum in that currency. An invoice
// without rows in its currency gets 0 in every column. Rows missing their money get it first
// (TfonkKontrol::kalemParalariniOnar). False after a failure (shown), for totals toplamHatasi
// refuses (said, the header keeps its totals) or for an invoice that is not there.
bool faturaBakiyesiniYaz(int faturaId);

// ---- header values into the lines and payments ----------------------------------------------------

// The currency of the invoice's payment rows (deleted ones too) that have none becomes the
// header's; a payment in another currency keeps its own, since rewriting it would turn 100 dollars
// into 100 lira on the account. False after a failure (shown).
bool odemeParaBirimiYaz(int faturaId, const QString& paraBirimi);
// The live payment rows of :FATURAID with every column, in CARIHAREKETID order.
QString odemeListesiSql();

// The header copy into the lines, for the header row current in `baslik` (posted): when the
// invoice is saved and has an account, its payment rows without a currency get the header's, and
// its live type-3 lines get TARIH (the header's date, without time), SAAT (now), EVRAKNO,
// ISLEMKODU, CARIID, UNVAN, PARABIRIMID, DEPOID and DEPOADI. Both in one transaction. An invoice
// not saved or without an account changes nothing and is ok.
transaction::YazmaSonucu baslikKalemlereYaz(const platform::db::Query& baslik);

// ---- breakdowns -----------------------------------------------------------------------------------

// VAT ("ftrKDVListe"): the live rows of :FATURAID with KDVORAN above 0 by KDVISTISNAKODU,
// KDVISTISNAKODUACIKLAMA and KDVORAN, with HSB_KDVTutar, HSB_KDVTutar_Brut, HSB_TevkifatTutar and
// HSB_TOPFIYAT_KDVHARIC.
QString kdvListesiSql();
// Discounts ("ftrIskontoListe"): the live rows with ISKORAN1 above 0 by ISKORAN1 to ISKORAN5, with
// KalemIskToplamTutar.
QString iskontoListesiSql();
// Withholding ("ftrTevkifatListe"): the live rows with withholding by TEVKIFATKULLAN,
// TEVKIFAT_KODU, TEVKIFATPAYORAN and TEVKIFATPAYDAORAN, with TevkifatTutar.
QString tevkifatListesiSql();

// ---- linked waybills and orders -------------------------------------------------------------------

// The live waybills of type 300 with a number that are linked to :FATURAID ("ftrIrsaliyeList":
// TARIH, EvrakNo, IRSALIYEID, BAGLI_FATURAID).
QString irsaliyeListesiSql();
// The distinct orders of the live type-3 lines of :FATURAID (SIPARISID, 0 for lines without one,
// with the order's EVRAKNO and TARIH).
QString siparisListesiSql();

// The question before a waybill is unlinked.
QString irsaliyeBaglantiSorusu(const QString& evrakNo);
// Unlinks the waybill: its rows (FATURALANDI false, FATURAID 0) leave the invoice and its header
// (FATURALANDI false, BAGLI_FATURAID 0) is free again; both or neither.
transaction::YazmaSonucu irsaliyeBaglantisiniKopar(int irsaliyeId);

} // namespace faturatoplam
