/*
 * Builds the current-account search shared by the account picker and the account lists, and
 * assembles it into one parameterised SQL statement in the neutral dialect. It holds the search
 * criteria, the card columns, the group-name sub-select and the option captions. secimListesiSql
 * turns a Filtre into a BakiyeListesi: card conditions from the ticked criteria, kartSecimleri and
 * the date range from tarihKosulu. bakiyeListesiSql then writes the statement that joins each card
 * to its per-currency movement sums. Typed values go into the caller's Params, so every statement
 * is meant to be run with the Params filled alongside it.
 */
#include "accounts/CariArama.h"

#include "accounts/CariBakiye.h"
#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <algorithm>

namespace cariarama {

// The list position is the index that Filtre::kriterler stores, so inserting or reordering entries
// changes which column a saved index searches. The function-local static is built once, on the
// first call.
const QList<AramaKriteri>& aramaKriterleri() {
    static const QList<AramaKriteri> list{
        {QStringLiteral("UNVAN"), QStringLiteral("Cari Adı/ Ünvan Ara")},
        {QStringLiteral("ADRES1"), QStringLiteral("Adres Ara")},
        {QStringLiteral("CHKODUTXT"), QStringLiteral("Cari Kodu Ara")},
        {QStringLiteral("SEHIR1"), QStringLiteral("Şehire Göre Ara")},
        {QStringLiteral("ILCE1"), QStringLiteral("İlçeye Göre Ara")},
        {QStringLiteral("OzelKod1"), QStringLiteral("1. Özel Kod Ara")},
        {QStringLiteral("OzelKod2"), QStringLiteral("2. Özel Kod Ara")},
        {QStringLiteral("OzelKod3"), QStringLiteral("3. Özel Kod Ara")},
        {QStringLiteral("VERGINO"), QStringLiteral("Vergi No Ara")},
        {QStringLiteral("TCKIMLIK"), QStringLiteral("TC Kimlik Ara")},
        {QStringLiteral("Tel1"), QStringLiteral("1. Telefon Ara")},
        {QStringLiteral("Tel2"), QStringLiteral("2. Telefon Ara")},
        {QStringLiteral("Tel3"), QStringLiteral("Tel 3")},
        {QStringLiteral("YETKILI"), QStringLiteral("Yetkili Ara")},
    };
    return list;
}

// The string is split on single blanks, so a doubled blank would add an empty column name to the
// list.
const QStringList& kartAlanlari() {
    static const QStringList fields =
        QStringLiteral("GRUP_ID1 CARIID UNVAN ADRES1 SEHIR1 ILCE1 CHKODUTXT TEL1 TEL2 TEL3 TEL4 "
                       "VERGIDAIRESI VERGINO TCKIMLIK CARIHESAPTURID ESKICARI SIKKULLANILAN "
                       "CARI_ICON_INDEX ANACARIID YETKILI SILINDI URLRESIM1 OZELKOD1 OZELKOD2 "
                       "OZELKOD3 EPOSTA EKACIKLAMA MERSISNO HIZMETNO TICSICILNO WEBSITESI ADI "
                       "SOYADI BANKAADI_SUBE BANKA_IBAN BANKA_HESAPNO")
            .split(QLatin1Char(' '));
    return fields;
}

// The group name is read by a correlated sub-select, not a join. For alias "tblMAIN" this gives
// "(SELECT GRUPADI FROM <Gruplar table> WHERE GRUP_ID = tblMAIN.GRUP_ID1 AND GRUP_TURKODU =
// 'CariGrup_1') AS HSB_GRUPADI".
QString grupAdiSecimi(const QString& alias) {
    return QStringLiteral("(SELECT GRUPADI FROM ") + sirketDonemTablosu("Gruplar") +
           QStringLiteral(" WHERE GRUP_ID = ") + alias + QLatin1Char('.') + QLatin1String(kGrupAlani) +
           QStringLiteral(" AND GRUP_TURKODU = '") + QLatin1String(kGrupTurKodu) +
           QStringLiteral("') AS HSB_GRUPADI");
}

// Example: metin "abc" with {true, "tblCARI.Unvan", "ARA_UNVAN"} yields "tblCARI.Unvan LIKE
// :ARA_UNVAN" and sets ARA_UNVAN to "%abc%". An unticked field adds neither a condition nor a
// parameter.
QStringList metinKosullari(const QString& metin, std::initializer_list<MetinAlani> alanlar,
                           platform::db::Params& params) {
    QStringList out;
    // Empty text returns before any parameter is set, so the caller appends nothing.
    if (metin.isEmpty())
        return out;
    for (const MetinAlani& a : alanlar) {
        if (!a.isaretli)
            continue;
        out.append(QStringLiteral("%1 LIKE :%2").arg(QLatin1String(a.alan), QLatin1String(a.param)));
        params.set(QLatin1String(a.param), QLatin1Char('%') + metin + QLatin1Char('%'));
    }
    return out;
}

QString sikKullanilanMetni() {
    return QStringLiteral("Sık Kullanılan Cari Hesapları Listele");
}

QString eskiCariMetni() {
    return QStringLiteral("Eski olarak işeretlenmiş carileri göster");
}

QString devirCariMetni() {
    return QStringLiteral("Devir cari hesapları göster");
}

namespace {

// The picker's card columns: the shared ones and the postal code.
const FieldList& secimKartAlanlari() {
    // Built once from the shared columns plus POSTAKODU, so the picker's select list changes
    // whenever kartAlanlari changes.
    static const FieldList fields = fieldList(kartAlanlari() + QStringList{QStringLiteral("POSTAKODU")});
    return fields;
}

} // namespace

namespace {

// A sum of the joined movements, 0 for an account without any.
QString sifirli(const QString& alan) {
    return QStringLiteral("#CASE_WHEN ") + alan + QStringLiteral(" IS NULL #THEN 0.0 #ELSE ") + alan +
           QStringLiteral(" #END");
}

} // namespace

QString bakiyeListesiSql(const BakiyeListesi& liste) {
    // ilk of 0 or below still gives TOP 1, never TOP 0 or a negative count.
    const QString ilk = QString::number(std::max(1, liste.ilk));
    const QString kart = sirketDonemTablosu("ChKart");
    const QString hareket = sirketDonemTablosu("CARIHAREKET");
    const QString kartSirasi = QStringLiteral(" ORDER BY tblMAIN.Unvan ASC, tblMAIN.CARIID ASC");
    // Cards first: with no condition on the sums the first cards in the list's order are all that
    // can be listed (each gives a row at least), so only they are joined and only their movements
    // summed.
    const bool onceKartlar = liste.paraBirimiKosulu.isEmpty() && liste.bakiyeDurumu == 0;
    // The ORDER BY is attached only when TOP is used, because the first cards must be taken in the
    // list's own order. The same text serves both the IN sub-select of the sums and the derived
    // card table.
    const QString kartlar = QStringLiteral(" FROM ") + kart + QStringLiteral(" AS tblMAIN WHERE ") +
                            liste.kartKosulu + (onceKartlar ? kartSirasi : QString());
    // Empty when the sums carry a condition: then every matching card's movements must be summed
    // before the band or currency can drop any.
    const QString tepe = onceKartlar ? QStringLiteral("TOP ") + ilk + QLatin1Char(' ') : QString();

    // Sums per account and currency (tblBAKIYE) of the movements (tblCHARBAKIYE) of the cards that
    // can be listed, read from the balance index account by account.
    QString toplamlar =
        QStringLiteral("(SELECT tblCHARBAKIYE.CARIID, tblCHARBAKIYE.PARABIRIMID, "
                       "SUM(tblCHARBAKIYE.Borc) AS BKY_BORC, SUM(tblCHARBAKIYE.Alacak) AS BKY_ALACAK, "
                       "SUM(tblCHARBAKIYE.Borc-tblCHARBAKIYE.Alacak) AS BKY_FARK FROM ") +
        hareket + QStringLiteral(" AS tblCHARBAKIYE WHERE tblCHARBAKIYE.CARIID IN (SELECT ") + tepe +
        QStringLiteral("tblMAIN.CARIID") + kartlar +
        QStringLiteral(") AND tblCHARBAKIYE.SILINDI = #False AND ") +
        caribakiye::bakiyeTurKosulu(QStringLiteral("tblCHARBAKIYE")) + liste.hareketKosulu;
    // A currency limits the sums themselves, so the joined row holds only that currency's totals.
    if (!liste.paraBirimiKosulu.isEmpty())
        toplamlar += QStringLiteral(" AND tblCHARBAKIYE.PARABIRIMID = ") + liste.paraBirimiKosulu;
    toplamlar += QStringLiteral(" GROUP BY tblCHARBAKIYE.CARIID, tblCHARBAKIYE.PARABIRIMID) AS tblBAKIYE");

    // The outer TOP stays even when the cards were already cut, because an account with several
    // currencies gives several rows.
    QString sql = QStringLiteral("SELECT TOP ") + ilk + QLatin1Char(' ') + liste.kartSecimi;
    sql += QStringLiteral(",\r\n tblBAKIYE.PARABIRIMID AS JNCBky_PARABIRIMID");
    sql += QStringLiteral(",\r\n ") + grupAdiSecimi(QStringLiteral("tblMAIN"));
    if (liste.kalanBakiye)
        sql += QStringLiteral(",\r\n ") + sifirli(QStringLiteral("tblBAKIYE.BKY_FARK")) +
               QStringLiteral(" AS HSB_KalanBKY");
    sql += QStringLiteral(",\r\n ") + sifirli(QStringLiteral("tblBAKIYE.BKY_BORC")) +
           QStringLiteral(" AS HSB_Borc");
    sql += QStringLiteral(",\r\n ") + sifirli(QStringLiteral("tblBAKIYE.BKY_ALACAK")) +
           QStringLiteral(" AS HSB_Alacak");
    sql += QStringLiteral("\r\nFROM ");
    // With onceKartlar, tblMAIN is the first ilk cards, already filtered and ordered, rather than
    // the whole card table.
    if (onceKartlar)
        sql +=
            QStringLiteral("(SELECT ") + tepe + liste.kartSecimi + kartlar + QStringLiteral(") AS tblMAIN");
    else
        sql += kart + QStringLiteral(" AS tblMAIN");
    // A LEFT JOIN keeps accounts without movements. Their sums are NULL and sifirli reads them as
    // 0.
    sql += QStringLiteral("\r\nLEFT JOIN ") + toplamlar +
           QStringLiteral(" ON (tblMAIN.CARIID = tblBAKIYE.CARIID)");
    // These conditions need the joined sums, so they run after the join. With onceKartlar,
    // kartKosulu was already applied inside the derived table.
    if (!onceKartlar) {
        sql += QStringLiteral("\r\nWHERE ") + liste.kartKosulu;
        // The outer test drops accounts whose joined row has no currency, i.e. those without a
        // movement in the chosen one.
        if (!liste.paraBirimiKosulu.isEmpty())
            sql += QStringLiteral(" AND tblBAKIYE.PARABIRIMID = ") + liste.paraBirimiKosulu;
        const QString bant =
            caribakiye::bakiyeDurumuSarti(liste.bakiyeDurumu, sifirli(QStringLiteral("tblBAKIYE.BKY_FARK")));
        if (!bant.isEmpty())
            sql += QStringLiteral(" AND ") + bant;
    }
    // Currency is the last tie-breaker, so one account's currency rows come out in a fixed order.
    sql += kartSirasi + QStringLiteral(", tblBAKIYE.PARABIRIMID ASC");
    return sql;
}

QString kartSecimleri(const Filtre& filtre, platform::db::Params& params) {
    // Old and carried-over accounts are matched to the tick state: unticked lists only cards not
    // marked as such, ticked lists only marked ones.
    QString kosul = QStringLiteral(" AND tblMAIN.ESKICARI = ") + fnk_SQLBoolText(filtre.eskiCariler);
    kosul += QStringLiteral(" AND tblMAIN.DEVIRCARIHESABI = ") + fnk_SQLBoolText(filtre.devirCariler);
    if (filtre.sikKullanilan)
        kosul += QStringLiteral(" AND tblMAIN.SIKKULLANILAN = #True");
    // Group 0 means every group, so neither a condition nor a parameter is added.
    if (filtre.grupId != 0) {
        kosul += QStringLiteral(" AND tblMAIN.GRUP_ID1 = :GRUPID");
        params.set(QStringLiteral("GRUPID"), filtre.grupId);
    }
    return kosul;
}

QString tarihKosulu(const Filtre& filtre) {
    // The result starts with " AND " because it is appended right after the movement-type
    // condition inside the sums.
    if (!filtre.tarihAraligi)
        return {};
    return QStringLiteral(" AND ") + caribakiye::tarihAraligi(QStringLiteral("tblCHARBAKIYE.TARIH"),
                                                              filtre.baslaTarih, filtre.bitisTarih);
}

QString secimListesiSql(const Filtre& filtre, platform::db::Params& params) {
    // Cleared first, so parameters from an earlier search (ARAMA, GRUPID, PARABIRIMID) cannot
    // remain when their condition is not written this time.
    params.clear();
    BakiyeListesi liste;
    liste.ilk = 500;
    liste.kartSecimi = fnk_SQLFieldList(secimKartAlanlari(), QStringLiteral("tblMAIN"));
    liste.hareketKosulu = tarihKosulu(filtre);

    QString& kosul = liste.kartKosulu;
    // Only cards of account type 0 that are not marked deleted are listed, whatever the search.
    kosul = QStringLiteral("tblMAIN.CARIHESAPTURID = 0 AND tblMAIN.SILINDI <> #True");
    QStringList kosullar;
    if (!filtre.aramaMetni.isEmpty()) {
        // Indexes outside the criteria list are skipped silently. With empty search text no
        // criterion is applied.
        for (int k : filtre.kriterler)
            if (k >= 0 && k < aramaKriterleri().size())
                kosullar.append(QStringLiteral("tblMAIN.") + aramaKriterleri()[k].alan +
                                QStringLiteral(" LIKE :ARAMA"));
    }
    // No ticked criterion searches nothing rather than leaving an empty "( )" behind.
    if (!kosullar.isEmpty()) {
        kosul += QStringLiteral(" AND ( ") +
                 kosullar.join(filtre.veyaIle ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) +
                 QStringLiteral(" )");
        // Every criterion shares the one :ARAMA parameter, so all of them look for the same
        // "%text%".
        params.set(QStringLiteral("ARAMA"), QLatin1Char('%') + filtre.aramaMetni + QLatin1Char('%'));
    }
    kosul += kartSecimleri(filtre, params);
    if (!filtre.paraBirimi.isEmpty()) {
        liste.paraBirimiKosulu = QStringLiteral(":PARABIRIMID");
        params.set(QStringLiteral("PARABIRIMID"), filtre.paraBirimi);
    }
    liste.bakiyeDurumu = filtre.bakiyeDurumu;
    // No currency and band 0 lead bakiyeListesiSql to cut the cards before summing.
    return bakiyeListesiSql(liste);
}

} // namespace cariarama
