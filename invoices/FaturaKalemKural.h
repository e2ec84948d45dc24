#pragma once
// The rules the invoice entry's lines need, without widgets: the lines statement, a new line's
// defaults, the two units of a line and their conversions, the unit list, the withholding and
// exemption code lists, the discount typed as an amount, the VAT rate check, deleting a line and
// the quantity a scale barcode carries. A rule that refuses returns the Turkish text the form
// shows ("" when there is nothing to show) and leaves the row as it was; statements run on the
// main connection through FonkDB, whose error dialog reports a failing one. Nothing is rounded.

#include "data/Transaction.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaKalem.h"

#include <QString>
#include <vector>

namespace platform::db {
class Query;
class RecordSet;
} // namespace platform::db

namespace faturakalemkural {

// ---- the lines of an invoice ----------------------------------------------------------------------

// The stored columns of the lines dataset (adoStokHareket), in their select order.
const FieldList& kalemAlanlari();
// The parameter of the invoice in kalemlerSql() and canliKalemSarti().
inline constexpr const char* kFaturaIdParametresi = "FATURAID";
// The condition (without WHERE) on CARIHAREKET that keeps the invoice's own live lines: not
// deleted, of the invoice :FATURAID (not 0), type 3 (a linked waybill's rows carry the invoice's
// id too, under another type). The lines grid, the totals and the e-invoice lines use it; the
// tax, discount and withholding breakdowns read all of the invoice's rows. `alias`, when given,
// qualifies each column ("tblMAIN").
QString canliKalemSarti(const QString& alias = {});
// The live type-3 lines of the invoice :FATURAID (not 0): kalemAlanlari() of CARIHAREKET (alias
// tblMAIN), then the joined columns of the account card (tblCARI) and the stock card (tblStok),
// always in CARIHAREKETID order, so the grid, the totals and the e-invoice number lines alike.
QString kalemlerSql();

// Makes the query the lines dataset of the invoice: the statement on the main connection with the
// invoice as its parameter, its edits written to CARIHAREKET and located by CARIHAREKETID alone
// (and refused when the line was deleted meanwhile); every post stores the line with its money
// (kalemParasiniYaz) in one transaction. The caller declares the thirteen calculated fields
// (faturakalem::kHsbAdlari) once and opens it.
void kalemlerHazirla(platform::db::Query& kalemler, int faturaId);

// Inside the post of a line (the lines dataset in Edit or Insert, its row written): the line's
// money by TfonkKontrol::kalemParasiniYaz. Throws DbError, which undoes the line, when its invoice
// was deleted meanwhile (the dataset's "başka bir kullanıcı tarafından silinmiş" text) or a
// statement failed (shown already). Without the line-rules module the line is stored as it is.
void kalemParasiniYaz(platform::db::Query& kalem);

// The inputs of the screen rule from the current row of a dataset carrying them (empty numbers 0,
// empty Booleans false). A missing field throws DbError naming it.
faturakalem::KalemGirdisi girdi(const platform::db::Query& kalem);

// ---- a new line -----------------------------------------------------------------------------------

// A new line of the invoice whose header row is current in `baslik`: ISLEMKODU, REF_NO, FATURAID,
// TARIH, EVRAKNO, PARABIRIMID, DEPOID and DEPOADI from the header; HAREKETTURKODU 3, not deleted,
// 1 "ADET" ("C62") in both units at price 0 (factor 1, "X"), VAT 20 % included, no withholding.
// CARIID, UNVAN and the discount rates are left to the header copy and the table's defaults.
void yeniKalem(platform::db::Query& kalem, const platform::db::Query& baslik);

// Before a line is posted: a line without withholding keeps no withholding code, text or fraction.
void kayitOncesi(platform::db::Query& kalem);

// The VAT rate as typed: "" or the refusal of a rate below 0 or above 100 (or of no number).
QString kdvOranHatasi(double kdvOran);
// A discount rate (ISKORAN1 to ISKORAN5): "" or the refusal of a rate below 0 or above 100 (or of
// no number); a 150 % discount would leave the line a negative total.
QString iskontoOranHatasi(double oran);

// A number of a line (an amount, a quantity) that must be a number within the amount limit: ""
// or the refusal, "<ne> Hatalı." and the limit's message.
QString tutarHatasi(const QString& ne, double deger);
// The money of a line about to be stored, or found stored: its rates in range, its price, quantity
// and added base amount, and every amount the screen rule computes from them (before and after
// the discount), each a number within the amount limit (platform/locale/AmountLimit.h). "" or the
// first refusal, naming what is wrong.
QString kalemTutarHatasi(const faturakalem::KalemGirdisi& kalem);
// The same on a line in edit, with its second unit's quantity and price (MIKTAR2, BFIYAT2).
QString kalemTutarHatasi(const platform::db::Query& kalem);
// The inputs of the screen rule from every row of a result (empty numbers 0, empty Booleans
// false), each column looked up once for all the rows.
std::vector<faturakalem::KalemGirdisi> girdiler(const platform::db::RecordSet& satirlar);

// ---- the two units --------------------------------------------------------------------------------

// The factor operations: one second unit is factor base units ("X") or 1/factor base units ("/").
inline constexpr const char* kCarpan = "X";
inline constexpr const char* kBolen = "/";

struct BirimDegeri {
    double miktar = 0.0;
    double fiyat = 0.0;
};
struct Cevrim {
    BirimDegeri deger;
    QString hata; // "" when converted
    bool ok() const { return hata.isEmpty(); }
};

// The refusal of a factor of 0 or below for "X" and "/" (both divide by it); "" otherwise.
QString katsayiHatasi(const QString& islem, double katsayi);
// Second unit to base unit: "X" quantity x factor and price / factor, "/" the other way round; any
// other operation leaves both as they are.
Cevrim ikinciBirimdenTemele(BirimDegeri ikinci, const QString& islem, double katsayi);
// Base unit to second unit, the inverse.
Cevrim temeldenIkinciBirime(BirimDegeri temel, const QString& islem, double katsayi);

// The same on a line in edit, by its STOKBIRIM2_KATSAYIISLEMKODU and STOKBIRIM2_KATSAYI: after
// "MİKTAR" or "BİRİM FİYAT" (MIKTAR2, BFIYAT2 into MIKTAR, BFIYAT) and after "TEMEL MİKTAR" or
// "TEMEL B. FİYAT" (the other way). "" or the refusal; the row's other unit is untouched then.
QString ikinciBirimdenTemele(platform::db::Query& kalem);
QString temeldenIkinciBirime(platform::db::Query& kalem);

// Which unit of a line about to be posted was typed, and so is converted into the other: a new
// line, or a changed MIKTAR2, BFIYAT2 or chosen unit, the second unit; else a changed MIKTAR or
// BFIYAT, the base unit; nothing when none of them changed.
enum class YazilanBirim { Yok, Ikinci, Temel };
YazilanBirim yazilanBirim(const platform::db::Query& kalem);

// One row of a line's unit list.
struct Birim {
    int id = 0; // stok_EKBIRIMID: 0 the card's own unit, else the key of the list row
    QString adi;
    QString kodu;
    QString islem = QString::fromLatin1(kCarpan);
    double katsayi = 1.0;
};
// The unit list of a line (adoStokBirimSec: stok_EKBIRIMID, STOKBIRIM, STOKBIRIMKODU,
// KATSAYI_IslemKodu, KATSAYI). Without a stock card (id 0 or below) every row of STOKBIRIMLIST
// with "X" and 1; with a card its own unit (key 0, "X", 1) and then its live extra units.
QString birimListesiSql(int stokId);
// Opens the list on the main connection for the card; false after a failure (shown).
bool birimListesiAc(platform::db::Query& liste, int stokId);
// The unit of the list's current row.
Birim birim(const platform::db::Query& liste);
// The chosen unit into a line in edit: its key, its name and code as the second unit, its
// operation and factor; then the second-to-base conversion. A unit that converts leaves the base
// unit as it was, so MIKTAR stays counted in the unit it names; only a unit of factor 1 becomes
// the base unit too. A factor of 0 or below is refused and nothing is set.
QString birimSec(platform::db::Query& kalem, const Birim& birim);

// ---- the code lists of the constants file ---------------------------------------------------------

// The favourite withholding codes (kodu, aciklama, payOran, paydaOran) and VAT exemption codes
// (kodu, aciklama) of the constants file, by code; false after a failure (shown).
bool tevkifatKodlariAc(platform::db::Query& liste);
bool istisnaKodlariAc(platform::db::Query& liste);
// The withholding code of the list's current row into a line in edit: TEVKIFAT_KODU,
// TEVKIFATACIKLAMA, TEVKIFATPAYORAN and TEVKIFATPAYDAORAN.
void tevkifatKoduSec(platform::db::Query& kalem, const platform::db::Query& kod);
// The exemption code of the list's current row (KDVISTISNAKODU, KDVISTISNAKODUACIKLAMA); with no
// list the box was cleared and both become empty.
void istisnaKoduSec(platform::db::Query& kalem, const platform::db::Query* kod);

// ---- the discount typed as an amount --------------------------------------------------------------

inline constexpr const char* kIskontoYok = "Iskonto uygulanacak bir tutar yok";

struct IskontoOrani {
    double oran = 0.0;
    QString hata; // "" when the rate can be written
};
// The rate that takes the amount off the line: amount x 100 / (price without VAT before any
// discount x quantity). The rate replaces every present discount, so its base is the line before
// them: 20 off 2 x 100 is 10 % whatever rates the line had. A base of 0 or below has nothing to
// take off; an amount below 0 or above the base is refused.
IskontoOrani iskontoTutarindanOran(double tutar, const faturakalem::KalemGirdisi& kalem);
// The amount as typed into the input box (the session's amount reading) into a line in edit:
// ISKORAN1 the rate, ISKORAN2 to ISKORAN5 0. "" or the refusal, the rates untouched then.
QString iskontoTutariUygula(platform::db::Query& kalem, const QString& yazilan);

// ---- deleting a line ------------------------------------------------------------------------------

QString silmeSorusu();
QString irsaliyeKalemiSilinemez();
// A line that came from a waybill (IRSALIYEID not 0) is neither edited nor deleted: the current
// line, or the stored line at a row of the lines dataset.
bool irsaliyeKalemi(const platform::db::Query& kalem);
bool irsaliyeKalemi(const platform::db::Query& kalemler, int satir);
// Flags the line deleted with the moment on the clock and the active user, as every movement is
// deleted (accounts/CariHareketKural.h). A line of a waybill, as the table holds it, is refused
// with irsaliyeKalemiSilinemez() in `mesaj`; a line that is no live invoice line with a message
// saying so.
transaction::YazmaSonucu kalemSil(int cariHareketId);

// ---- scale barcodes -------------------------------------------------------------------------------

// The quantity a scanned text carries for its card: for a scale card (BARKODTURID 1) the text after
// the card's own BARKOD, read as an amount the way the session reads typed amounts and divided by
// BARKODMIKTARBOLEN when that is above 0. 0 for any other card, for nothing after the barcode and
// for a text that is no number.
double teraziMiktari(const QString& aranan, const QString& kartBarkodu, int barkodTurId, double bolen);
// What one scan adds: the scale quantity when above 0, else 1.
double eklenecekMiktar(double teraziMiktari);

} // namespace faturakalemkural
