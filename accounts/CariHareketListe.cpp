/*
 * Builds the parameterised SQL the account statement runs: the account pane's balance list, the
 * single-account profile and card, the movement list and the invoice lines behind listed
 * movements. Each builder returns a Statement, which pairs text in the neutral dialect with the
 * parameters that text names. The two must be used together, since every ":NAME" in the text is
 * set in the same function. Alongside these are the running balance over displayed rows, the
 * display rounding of amounts, and the delete and edit decisions by movement type. The file also
 * holds the print menu's report variables and its fixed report table.
 */
#include "accounts/CariHareketListe.h"

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"
#include "accounts/CariHareketKural.h"
#include "data/FonkDB.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <cmath>

namespace carihareket {

namespace {

// Prefixes every field with the alias and joins them with ", ": {"A","B"} with alias "t" gives
// "t.A, t.B", and an empty list gives "".
QString joined(const QStringList& fields, const QString& alias) {
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out.append(alias + QLatin1Char('.') + f);
    return out.join(QStringLiteral(", "));
}

// The movement types the account side counts: not the invoice and retail lines, nothing of 100 on.
QString turKosulu(const QString& alias) {
    // Used both inside the pane's join condition and in the movement list's WHERE, so the pane's
    // sums and the listed rows cover the same movement types.
    return alias + QStringLiteral(".HareketTurKodu NOT IN (3,7) AND ") + alias +
           QStringLiteral(".HareketTurKodu < 100");
}

} // namespace

const QStringList& cariKartAlanlari() {
    // A function-local static, built on the first call and shared by every later caller.
    static const QStringList fields =
        cariarama::kartAlanlari() + QStringList{QStringLiteral("PARABIRIMID"), QStringLiteral("POSTAKODU")};
    return fields;
}

const QStringList& hareketAlanlari() {
    // The adjacent literals form one string with single spaces, so the split yields one column
    // name per word and no empty entries; the order here is the select order.
    static const QStringList fields =
        QStringLiteral(
            "CARIHAREKETID CARIID KASABANKAID HAREKETTURKODU ISLEMKODU ODEMEKODU TARIH ACIKLAMA BORC ALACAK "
            "VADETARIHI KASABANKAADI EVRAKNO TUTAR VADEUYARIVER GUNONCEUYAR OZELKOD1 OZELKOD2 OZELKOD3 "
            "EKACIKLAMA1 EKACIKLAMA2 SAAT PARABIRIMID REF_NO STOKID DEPOID ODEMETARIHI SILINDI "
            "SILINDI_TARIHSAAT SILINDI_USERID UNVAN BAGLI_CARIHAREKETID HAREKETTURKODUTXT "
            "BAGLI_ODENENFATURAID FATURAID IRSALIYEID SIPARISID STOKKODUTXT BARKOD STOKADI MIKTAR STOKBIRIM "
            "STOKBIRIMKODU BFIYAT BAGLI_FATURAID")
            .split(QLatin1Char(' '));
    return fields;
}

namespace {

// The profile's select and join (one account, its rows in its own order): the card, its group, and
// its live movements of the balance types (of one currency alone, or of a range of days).
void kartVeBakiyeler(Statement& st, const PaneFilter& f) {
    // A reference into the statement, so every append below writes st.sql directly.
    QString& s = st.sql;
    // A zero or negative sonucSayisi still gives "TOP 1".
    s = QStringLiteral("SELECT TOP %1 ").arg(std::max(1, f.sonucSayisi));
    s += joined(cariarama::kartAlanlari(), QStringLiteral("tblMAIN"));
    // The movement side's currency is selected and grouped on, so the result has one row per
    // account and currency.
    s += QStringLiteral(", tblCHARBAKIYE.PARABIRIMID AS JNCBky_PARABIRIMID");
    s += QStringLiteral(", ") + cariarama::grupAdiSecimi(QStringLiteral("tblMAIN"));
    s += QStringLiteral(", ") +
         TFonkDB::fnk_Sum_SQL(QStringLiteral("tblCHARBAKIYE.Borc-tblCHARBAKIYE.Alacak")) +
         QStringLiteral(" AS HSB_KalanBKY");
    s += QStringLiteral(", ") + TFonkDB::fnk_Sum_SQL(QStringLiteral("tblCHARBAKIYE.Borc")) +
         QStringLiteral(" AS HSB_Borc");
    s += QStringLiteral(", ") + TFonkDB::fnk_Sum_SQL(QStringLiteral("tblCHARBAKIYE.Alacak")) +
         QStringLiteral(" AS HSB_Alacak");
    // A LEFT JOIN with the filters in its ON clause, so they narrow the movements joined and not
    // the accounts: an account without matching movements still comes back.
    s += QStringLiteral(" FROM ") + sirketDonemTablosu("ChKart") + QStringLiteral(" AS tblMAIN LEFT JOIN ") +
         sirketDonemTablosu("CARIHAREKET") +
         QStringLiteral(" AS tblCHARBAKIYE ON (tblMAIN.CARIID = tblCHARBAKIYE.CARIID AND "
                        "tblCHARBAKIYE.SILINDI = #False AND ") +
         turKosulu(QStringLiteral("tblCHARBAKIYE"));
    // With a single currency, only the default currency's movements join, and its parameter is set
    // together with its placeholder.
    if (!f.tumParaBirimleri) {
        s += QStringLiteral(" AND tblCHARBAKIYE.PARABIRIMID = :VARSAYILANPB");
        st.params.set(QStringLiteral("VARSAYILANPB"), f.varsayilanParaBirimi);
    }
    s += cariarama::tarihKosulu(f);
    // Closes the parenthesis the ON clause opened, so callers append WHERE, GROUP BY and ORDER BY
    // after it.
    s += QLatin1Char(')');
}

QString kartGruplamasi() {
    // Groups on the same kartAlanlari list the select uses, so adding a card column changes both
    // together.
    return QStringLiteral(" GROUP BY tblCHARBAKIYE.PARABIRIMID, ") +
           joined(cariarama::kartAlanlari(), QStringLiteral("tblMAIN"));
}

} // namespace

QString aramaKosulu(const PaneFilter& f, platform::db::Params& params) {
    // Whitespace-only search text counts as empty and yields no condition.
    const QString text = f.aramaMetni.trimmed();
    if (text.isEmpty())
        return {};
    QStringList parts;
    for (int k : f.kriterler) {
        // Criterion indexes outside the known list are skipped without error.
        if (k < 0 || k >= cariarama::aramaKriterleri().size())
            continue;
        // The parameter is named after the criterion index: k = 2 gives ":ARA2".
        const QString name = QStringLiteral("ARA%1").arg(k);
        parts.append(QStringLiteral("tblMAIN.") + cariarama::aramaKriterleri().at(k).alan +
                     QStringLiteral(" LIKE :") + name);
        // A contains-match: text "abc" is bound as "%abc%".
        params.set(name, QLatin1Char('%') + text + QLatin1Char('%'));
    }
    if (parts.isEmpty())
        return {};
    // With criteria 0 and 2 and veyaIle set, the result is " AND (tblMAIN.<field0> LIKE :ARA0 OR
    // tblMAIN.<field2> LIKE :ARA2)".
    return QStringLiteral(" AND (") +
           parts.join(f.veyaIle ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + QLatin1Char(')');
}

// Fills a cariarama::BakiyeListesi and lets bakiyeListesiSql render it, adding the parameters its
// fragments name to st.params.
Statement paneSQL(const PaneFilter& f) {
    Statement st;
    cariarama::BakiyeListesi liste;
    liste.ilk = f.sonucSayisi;
    liste.kartSecimi = joined(cariarama::kartAlanlari(), QStringLiteral("tblMAIN"));
    liste.kalanBakiye = true;
    if (!f.tumParaBirimleri) {
        // The movement condition is a fragment beginning with " AND "; the date condition is
        // appended after it.
        liste.hareketKosulu = QStringLiteral(" AND tblCHARBAKIYE.PARABIRIMID = :VARSAYILANPB");
        st.params.set(QStringLiteral("VARSAYILANPB"), f.varsayilanParaBirimi);
    }
    liste.hareketKosulu += cariarama::tarihKosulu(f);
    QString& s = liste.kartKosulu;
    // A positive id replaces every other card condition: search, currency and picker choices are
    // not applied.
    if (f.cariID > 0) {
        s = QStringLiteral("tblMAIN.CARIID = :CARIID");
        st.params.set(QStringLiteral("CARIID"), f.cariID);
    } else {
        // Without an id, the list holds live accounts of kind 0, narrowed by the search, the
        // currency and the picker's choices in that order.
        s = QStringLiteral("tblMAIN.CARIHESAPTURID = 0 AND tblMAIN.SILINDI <> #True");
        s += aramaKosulu(f, st.params);
        // A currency choice of "" or "-" means any currency and adds nothing; it is read only when
        // every currency counts.
        if (f.tumParaBirimleri && !f.paraBirimi.isEmpty() && f.paraBirimi != QLatin1String("-")) {
            liste.paraBirimiKosulu = QStringLiteral(":PARABIRIMID");
            st.params.set(QStringLiteral("PARABIRIMID"), f.paraBirimi);
        }
        s += cariarama::kartSecimleri(f, st.params);
    }
    liste.bakiyeDurumu = f.bakiyeDurumu;
    st.sql = cariarama::bakiyeListesiSql(liste);
    return st;
}

Statement profilSQL(int cariID, const QString& varsayilanParaBirimi) {
    PaneFilter f;
    // TOP 1 together with tumParaBirimleri, so the join takes every currency, and the ORDER BY
    // below decides which currency's row is returned.
    f.sonucSayisi = 1;
    f.tumParaBirimleri = true;
    Statement st;
    kartVeBakiyeler(st, f);
    // No SILINDI check on the card, so a deleted account's profile is still found.
    st.sql += QStringLiteral(" WHERE tblMAIN.CARIHESAPTURID = 0 AND tblMAIN.CARIID = :CARIID");
    st.params.set(QStringLiteral("CARIID"), cariID);
    st.sql += kartGruplamasi();
    // Default "TL" with groups TL, USD and EUR orders them TL, EUR, USD, so TOP 1 returns the TL
    // row, or the lowest code when the account has no TL movements.
    st.sql += QStringLiteral(" ORDER BY #CASE_WHEN tblCHARBAKIYE.PARABIRIMID = :VARSAYILANPB #THEN 0 #ELSE 1 "
                             "#END, tblCHARBAKIYE.PARABIRIMID ASC");
    // Set here because kartVeBakiyeler skipped its own VARSAYILANPB binding, as tumParaBirimleri
    // is true.
    st.params.set(QStringLiteral("VARSAYILANPB"), varsayilanParaBirimi);
    return st;
}

Statement cariKartSQL(int cariID) {
    Statement st;
    // Unaliased column names straight from the card table, one row by id.
    st.sql = QStringLiteral("SELECT TOP 1 ") + cariKartAlanlari().join(QStringLiteral(", ")) +
             QStringLiteral(" FROM ") + sirketDonemTablosu("CHKART") +
             QStringLiteral(" WHERE CARIID = :CARIID");
    st.params.set(QStringLiteral("CARIID"), cariID);
    return st;
}

Statement movementSQL(const MovementFilter& f) {
    Statement st;
    QString& s = st.sql;
    // Only live movements of the one account; the remaining filters are each optional.
    s = QStringLiteral("SELECT ") + joined(hareketAlanlari(), QStringLiteral("tblMAIN")) +
        QStringLiteral(" FROM ") + sirketDonemTablosu("CARIHAREKET") +
        QStringLiteral(" AS tblMAIN WHERE tblMAIN.SILINDI <> #True AND tblMAIN.CARIID = :CARIID");
    st.params.set(QStringLiteral("CARIID"), f.cariID);
    // An empty currency or "-" lists every currency.
    if (!f.paraBirimi.isEmpty() && f.paraBirimi != QLatin1String("-")) {
        s += QStringLiteral(" AND tblMAIN.PARABIRIMID = :PARABIRIMID");
        st.params.set(QStringLiteral("PARABIRIMID"), f.paraBirimi);
    }
    if (!f.aciklama.isEmpty()) {
        s += QStringLiteral(" AND tblMAIN.ACIKLAMA LIKE :ACIKLAMA");
        // A contains-match on the description: "kira" matches "Mart kira ödemesi".
        st.params.set(QStringLiteral("ACIKLAMA"), QLatin1Char('%') + f.aciklama + QLatin1Char('%'));
    }
    // Whole days: a row stamped 15:30 on the last day is in the range.
    if (f.tarihFiltre)
        s += QStringLiteral(" AND ") +
             caribakiye::tarihAraligi(QStringLiteral("tblMAIN.TARIH"), f.tarihBasla, f.tarihBitis);
    // The maturity range works like the date range, on VADETARIHI.
    if (f.vadeFiltre)
        s += QStringLiteral(" AND ") +
             caribakiye::tarihAraligi(QStringLiteral("tblMAIN.VADETARIHI"), f.vadeBasla, f.vadeBitis);
    // The same type rule as the pane's balance join, so the list's total and the pane's balance
    // count the same movements.
    s += QStringLiteral(" AND ") + turKosulu(QStringLiteral("tblMAIN"));
    // -1 lists every payment code; any other value keeps only that code.
    if (f.odemeKodu >= 0) {
        s += QStringLiteral(" AND tblMAIN.OdemeKodu = :ODEMEKODU");
        st.params.set(QStringLiteral("ODEMEKODU"), f.odemeKodu);
    }
    // Date, then id, so rows of one day keep their id order, and the running balance follows this
    // order.
    s += QStringLiteral(" ORDER BY tblMAIN.TARIH ASC, tblMAIN.CARIHAREKETID ASC");
    return st;
}

Statement faturaKalemSQL(const QList<int>& faturaIDs) {
    Statement st;
    QStringList names;
    // One parameter per invoice: ids [12, 40] give "IN (:F0, :F1)" with F0 = 12 and F1 = 40.
    for (int i = 0; i < faturaIDs.size(); ++i) {
        const QString name = QStringLiteral("F%1").arg(i);
        names.append(QLatin1Char(':') + name);
        st.params.set(name, faturaIDs[i]);
    }
    // An empty id list becomes "IN (0)", which keeps the SQL valid and, with FATURAID <> 0,
    // matches no row.
    if (names.isEmpty())
        names.append(QStringLiteral("0"));
    st.sql =
        QStringLiteral(
            "SELECT CARIHAREKETID, REF_NO, CARIID, ISLEMKODU, HAREKETTURKODU, EVRAKNO, TARIH, ACIKLAMA, "
            "STOKID, STOKKODUTXT, BARKOD, STOKADI, MIKTAR, STOKBIRIM, STOKBIRIMKODU, BFIYAT, KDVORAN, "
            "KDVTUTAR, KDVDAHIL, ISKORAN1, ISKORAN2, ISKORAN3, ISKORAN4, ISKORAN5, TEVKIFATKULLAN, "
            "TEVKIFAT_KODU, TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, DEPOID, DEPOADI, MIKTAR2, STOKBIRIM2, "
            "STOKBIRIMKODU2, BORC, ALACAK, TUTAR, UNVAN, FATURAID, CALC_BFIYAT_KDVHARIC, "
            "CALC_TOPFIYAT_KDVHARIC, CALC_TOPKDVTUTAR, CALC_TOPFIYAT_KDVDAHIL, CALC_TOPISKONTOTUTAR FROM ") +
        sirketDonemTablosu("CARIHAREKET") +
        QStringLiteral(" WHERE SILINDI <> #True AND HAREKETTURKODU = 3 AND FATURAID <> 0 AND FATURAID IN (") +
        names.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY FATURAID, CARIHAREKETID");
    return st;
}

RunningBalance runningBalance(int rowCount, const std::function<BalanceRow(int)>& readRow,
                              const std::function<bool(int)>& afterRow) {
    RunningBalance out;
    // One empty slot per row; a negative count gives an empty vector.
    out.bakiye.assign(std::max(0, rowCount), std::nullopt);
    double run = 0.0;
    bool pbSet = false;
    try {
        for (int i = 0; i < rowCount; ++i) {
            const BalanceRow r = readRow(i);
            // The statement's currency comes from the first row whose currency is non-empty: for
            // rows "", "USD", "TL", the first row counts under the empty currency, the second sets
            // USD, and the third keeps no balance.
            if (!pbSet && out.paraBirimi.isEmpty()) {
                out.paraBirimi = r.paraBirimi;
                pbSet = !out.paraBirimi.isEmpty();
            }
            // A row of another currency keeps an empty slot and leaves the running sum unchanged.
            if (r.paraBirimi == out.paraBirimi) {
                // Borc 100 and Alacak 30 give 70; a next row with Alacak 50 gives 20.
                run = run + r.borc - r.alacak;
                out.bakiye[i] = run;
            }
            // A stop keeps the balances filled so far, but ok stays false and toplam stays 0.
            if (afterRow && !afterRow(i))
                return out; // stopped: not a final total
        }
    } catch (...) {
        // Any exception from readRow or afterRow ends the pass the same way as a stop.
        return out;
    }
    // Only a pass over every row sets the total and marks it final.
    out.toplam = run;
    out.ok = true;
    return out;
}

double gosterimTutari(double value) {
    // -0.004 becomes 0.0 while 0.005 and -0.005 are kept, so only values that round to zero at two
    // decimals are cleared.
    return std::abs(value) < 0.005 ? 0.0 : value;
}

QString tutarText(const QString& format, double value) {
    QString text = platform::locale::formatFloat(format, value);
    // A leading minus with no digit 1 to 9 after it is dropped: "-0,00" becomes "0,00", while
    // "-0,01" keeps its sign.
    if (text.startsWith(QLatin1Char('-'))) {
        bool digit = false;
        for (QChar c : text)
            digit = digit || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
        if (!digit)
            text.remove(0, 1);
    }
    return text;
}

QString faturaOdemeMesaji() {
    return QStringLiteral("Fatura Ödeme Sayfasına Yönlendiriliyorsunuz+\rDevam Etmek İstiyor musunuz?.\r");
}

// Movement types other than 0, 1, 4 and 50 return Hicbiri with an empty message.
SilKarar silKarari(const SilRow& row) {
    SilKarar k;
    switch (row.hareketTurKodu) {
    case 0:
        // Checked in this order, so a row with both a ciro main link and payment code 10 gets the
        // main-record refusal.
        if (row.ciroAnaHareketID >= 1) {
            k.islem = SilKarar::Islem::Reddet;
            k.mesaj = QStringLiteral(
                "VİRMAN/CİRO bağlantısı yapılmış. Ana Kaydı düzelterek virman bağlantısını koparın");
        } else if (row.odemeKodu == 10) {
            k.islem = SilKarar::Islem::Reddet;
            k.mesaj = QStringLiteral(
                "VİRMAN/CİRO bağlantısı yapılmış. Bu Kaydı düzelterek virman bağlantısını koparın");
        } else if (row.bagliOdenenFaturaID >= 1) {
            // An invoice payment belongs to its invoice: refused as the payment form refuses it.
            k.islem = SilKarar::Islem::Reddet;
            // The same refusal text the payment form shows.
            k.mesaj = faturaOdemesiReddi();
        } else {
            // Only this branch sets log, so only type 0 deletes write the log entry.
            k.islem = SilKarar::Islem::Sor;
            k.log = true;
            switch (row.odemeKodu) {
            case 1:
                k.mesaj = QStringLiteral("KASA TAHSİLAT/TEDİYE işlemini \rSİLMEK İSTİYOR MUSUNUZ?.");
                break;
            case 2:
                k.mesaj = QStringLiteral("BANKA TAHSİLAT/TEDİYE işlemini \rSİLMEK İSTİYOR MUSUNUZ?.");
                break;
            case 3:
                k.mesaj = QStringLiteral("KREDİ KARTI TAHSİLAT/TEDİYE işlemini \rSİLMEK İSTİYOR MUSUNUZ?.");
                break;
            default:
                k.mesaj = QStringLiteral("Borç Alacak işlemini \rSİLMEK İSTİYOR MUSUNUZ?.");
                break;
            }
        }
        break;
    case 1:
        k.islem = SilKarar::Islem::Sor;
        k.mesaj = QStringLiteral("STOK ALIŞ SATIŞ işlemini SİLMEK İSTİYOR MUSUNUZ?.\r");
        k.stokSatiri = true;
        break;
    case 4:
        k.islem = SilKarar::Islem::Sor;
        k.mesaj = QStringLiteral("SENET KAYDINI SİLMEK İSTİYOR MUSUNUZ?.\r");
        // A type 4 note with payment code 10 is still asked about first; the refusal text comes
        // after the answer.
        if (row.odemeKodu == 10) {
            k.sorusonraReddet = true;
            k.sonrakiRed = QStringLiteral("CİRO SENET SİLİNEMEZ. CİRO BAĞLANTISINI KOPARIN");
        }
        break;
    case 50:
        k.islem = SilKarar::Islem::Sor;
        k.mesaj = QStringLiteral("PERSONEL HAREKET KAYDINI SİLMEK İSTİYOR MUSUNUZ?.");
        break;
    default:
        break;
    }
    return k;
}

DuzeltKarar duzeltKarari(const DuzeltRow& row) {
    DuzeltKarar k;
    // The warning is set apart from the rest of the decision, so it comes along with any of the
    // outcomes below.
    if (row.bagliCariHareketID > 0)
        k.bagliUyari = QStringLiteral("Bu hareket kaydı başka bir hareket kaydına bağlı işlem görüyor");
    // An invoice payment returns before the type switch, so hareketGirisi and perakendeSekme stay
    // false for it.
    if (row.bagliOdenenFaturaID >= 1) {
        k.soru = faturaOdemeMesaji();
        return k;
    }
    switch (row.hareketTurKodu) {
    case 0:
        k.hareketGirisi = true;
        break;
    // Types 2 and 3 share one question.
    case 2:
    case 3:
        k.soru = QStringLiteral(" FATURA KAYDINI DÜZELTMEK İSTİYOR MUSUNUZ?.\r");
        break;
    case 6:
        // Type 6 gets a plain message and no question.
        k.mesaj = QStringLiteral("Perakende Satış Düzelt");
        break;
    case 7:
        k.soru = QStringLiteral(" PERAKENDE KAYDINI DÜZELTMEK İSTİYOR MUSUNUZ?.\r");
        k.perakendeSekme = true;
        break;
    case 9:
        k.soru = QStringLiteral("ÜRETİM İŞLEMİNİ DÜZELTMEK İSTİYOR MUSUNUZ?.\r");
        break;
    default:
        break;
    }
    return k;
}

QList<RaporDegisken> raporDegiskenleri(bool tarihFiltre, const QDate& basla, const QDate& bitis,
                                       bool ikinciAile, const QString& bakiyePB,
                                       const QString& varsayilanPB) {
    const QString q = QStringLiteral("'");
    // The second family closes a date with a blank: a date text d gives "'d '" instead of "'d'".
    const QString close = ikinciAile ? QStringLiteral(" '") : q;
    QList<RaporDegisken> out;
    if (tarihFiltre) {
        out.append({QStringLiteral("TarihFiltreOK"), QStringLiteral("'OK'")});
        out.append({QStringLiteral("TarihBasla"), q + platform::locale::dateToStr(basla) + close});
        out.append({QStringLiteral("TarihBitis"), q + platform::locale::dateToStr(bitis) + close});
        // With a date filter, only the first family receives ParaBirimID, and it carries the
        // balance row's currency.
        if (!ikinciAile)
            out.append({QStringLiteral("ParaBirimID"), q + bakiyePB + q});
    } else {
        // Without a date filter, both families get empty quoted values and the default currency.
        out.append({QStringLiteral("TarihFiltreOK"), QStringLiteral("''")});
        out.append({QStringLiteral("TarihBasla"), QStringLiteral("''")});
        out.append({QStringLiteral("TarihBitis"), QStringLiteral("''")});
        out.append({QStringLiteral("ParaBirimID"), q + varsayilanPB + q});
    }
    return out;
}

const QList<RaporTanim>& raporlar() {
    // Each entry holds, in order: the menu text, the template, hostPreview, ikinciAile,
    // faturaKalem and tarihGerekli. The four debit-credit reports are the preview ones, the other
    // six are second-family reports, the two detailed ones need invoice lines, and only the
    // reconciliation form requires a date range.
    static const QList<RaporTanim> list{
        {QStringLiteral("1. Cari Borç Alacak Raporu"), QStringLiteral("cari/char-carihareket-rapor-BA-1.fr3"),
         true, false, false, false},
        {QStringLiteral("2. Cari Borç Alacak Raporu"), QStringLiteral("cari/char-carihareket-rapor-BA-2.fr3"),
         true, false, false, false},
        {QStringLiteral("3. Borç Alacak Raporu - Yatay"),
         QStringLiteral("cari/char-carihareket-rapor-BA-yatay1.fr3"), true, false, false, false},
        {QStringLiteral("4. Borç Alacak Raporu - Yatay"),
         QStringLiteral("cari/char-carihareket-rapor-BA-yatay2.fr3"), true, false, false, false},
        {QStringLiteral("1. Cari Hareket Raporu"), QStringLiteral("cari/char-carihareket-rapor-1.fr3"), false,
         true, false, false},
        {QStringLiteral("2. Cari Hareket Raporu"), QStringLiteral("cari/char-carihareket-rapor-2.fr3"), false,
         true, false, false},
        {QStringLiteral("3. Cari Hareket Raporu"), QStringLiteral("cari/char-carihareket-rapor-3.fr3"), false,
         true, false, false},
        {QStringLiteral("Cari Mutabakat Formu"), QStringLiteral("cari/char-mutabakat1.fr3"), false, true,
         false, true},
        {QStringLiteral("Cari Hesap Raporu - Ayrıntılı"),
         QStringLiteral("cari/char-carihareket_extre-ayrinti1.fr3"), false, true, true, false},
        {QStringLiteral("Cari Hareket Raporu - Ayrıntılı"),
         QStringLiteral("cari/char-carihareket_extre-ayrinti2.fr3"), false, true, true, false},
    };
    return list;
}

} // namespace carihareket
