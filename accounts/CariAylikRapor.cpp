/*
 * Builds the monthly account report: the offered years, the oldest-movement query and the report
 * statement. raporSQL nests two selects. The inner one groups movements by account, currency,
 * IslemKodu and month, and spreads each group's sums into the matching month's debit and credit
 * columns. The outer one sums those rows per account and currency, joins the card and applies the
 * search conditions. Parameters for the year, the currency, the search text and the group travel
 * in the returned Statement's params.
 */
#include "accounts/CariAylikRapor.h"

#include "accounts/CariArama.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

namespace cariaylik {

namespace {

const QStringList& kartAlanlari() {
    static const QStringList fields =
        QStringLiteral("UNVAN GRUP_ID1 CARIID CHKODUTXT ADRES1 SEHIR1 ILCE1 TEL1 TEL2 TEL3 TEL4 VERGIDAIRESI "
                       "VERGINO TCKIMLIK EPOSTA OZELKOD1 OZELKOD2 OZELKOD3 EKACIKLAMA")
            .split(QLatin1Char(' '));
    return fields;
}

// Each inner row covers one month, because the inner GROUP BY includes MONTH(TARIH). So the CASE
// puts that month's sum in its own columns and 0.0 in the other eleven. Example: ay 3, borc true
// gives "... MONTH(tblCHar.TARIH)=3 #THEN SUM(tblCHar.Borc) ... AS sum_Mart_Borc".
QString ayKolonu(int ay, bool borc) {
    const QString yon = borc ? QStringLiteral("Borc") : QStringLiteral("Alacak");
    return QStringLiteral("( #CASE_WHEN  MONTH(tblCHar.TARIH)=%1 #THEN SUM(tblCHar.%2) #ELSE 0.0 #END )  AS  "
                          "sum_%3_%2")
        .arg(ay)
        .arg(yon, ayAdlari().at(ay - 1));
}

} // namespace

// Example: buYil 10, enEskiYil 8 gives {10, 11, 9, 8}. With enEskiYil above buYil - 1, the loop
// adds nothing and only {10, 11} remain.
QList<int> yilListesi(int buYil, int enEskiYil) {
    QList<int> out{buYil, buYil + 1};
    for (int y = buYil - 1; y >= enEskiYil; --y)
        out.append(y);
    return out;
}

QString enEskiTarihSQL() {
    return QStringLiteral("SELECT MIN(TARIH) AS ILKTARIH FROM ") + sirketDonemTablosu("CARIHAREKET") +
           QStringLiteral(" WHERE CARIID>0 AND SILINDI<>True");
}

const QStringList& ayAdlari() {
    static const QStringList names =
        QStringLiteral("Ocak Subat Mart NISAN MAYIS HAZIRAN Temmuz Agustos Eylul EKIM KASIM ARALIK")
            .split(QLatin1Char(' '));
    return names;
}

carihareket::Statement raporSQL(const Filtre& f) {
    carihareket::Statement st;
    QString& s = st.sql;
    s = QStringLiteral(" SELECT  ");
    s += QStringLiteral("SUM(tblSubW.sum_ToplamBorc) as hsb_ToplamBorc, SUM(tblSubW.sum_ToplamAlacak) as "
                        "hsb_ToplamAlacak, SUM(tblSubW.sum_ToplamBorc-tblSubW.sum_ToplamAlacak) as "
                        "hsb_KALANBAKIYE, ");
    // The outer month columns take the same word as the inner ones, so ayAdlari must match
    // ayKolonu's aliases.
    for (const QString& ay : ayAdlari())
        s += QStringLiteral("SUM(tblSubW.sum_%1_Borc) as hsb_%1_Borc, SUM(tblSubW.sum_%1_Alacak) as "
                            "hsb_%1_Alacak, ")
                 .arg(ay);
    for (const QString& alan : kartAlanlari())
        s += QStringLiteral("TBLCARI.[%1]  AS JNCR_%1 ,").arg(alan);
    // The year comes from the program's own list, never from typed text.
    s += QStringLiteral("tblSubW.CARIID,tblSubW.PARABIRIMID, '%1' as hsb_YIL").arg(f.yil);

    // The inner select carries the year totals beside the twelve month pairs.
    s += QStringLiteral(" FROM (SELECT PARABIRIMID, SUM(tblCHar.Borc) as sum_ToplamBorc, "
                        "SUM(tblCHar.Alacak) as sum_ToplamAlacak, ");
    for (int ay = 1; ay <= 12; ++ay)
        s += ayKolonu(ay, true) + QStringLiteral(", ") + ayKolonu(ay, false) + QStringLiteral(", ");
    s += QStringLiteral(" tblCHar.CARIID  FROM ") + sirketDonemTablosu("CARIHAREKET") +
         QStringLiteral(" tblCHar  WHERE tblCHar.CARIID>0 and tblCHar.SILINDI<>True and "
                        "tblCHar.HareketTurKodu NOT IN(3,7) and tblCHar.HareketTurKodu < 100  "
                        "and YEAR(tblCHar.TARIH)=:YIL");
    st.params.set(QStringLiteral("YIL"), f.yil);
    // A currency of three characters or more filters the movements. "-" or a shorter text leaves
    // every currency in.
    if (f.paraBirimi.size() > 2) {
        s += QStringLiteral(" and tblCHar.PARABIRIMID=:PARABIRIMID");
        st.params.set(QStringLiteral("PARABIRIMID"), f.paraBirimi);
    }
    // The inner grouping also splits by IslemKodu, so one account and month can give several inner
    // rows; the outer SUMs merge them back.
    s += QStringLiteral(
        " GROUP BY tblCHar.CARIID,tblCHar.PARABIRIMID,tblCHar.IslemKodu, MONTH(tblCHar.TARIH)) "
        "AS tblSubW ");

    s += QStringLiteral("LEFT  JOIN ") + sirketDonemTablosu("ChKart") +
         QStringLiteral(" as tblCARI ON (tblCARI.CARIID=tblSubW.CARIID )  WHERE 1=1  and tblCARI.CARIID>0 ");

    // The search text is trimmed before use, so blanks alone count as empty and add no condition.
    const QStringList kosullar = cariarama::metinKosullari(f.aramaMetni.trimmed(),
                                                           {{f.cariAdi, "tblCARI.Unvan", "ARA_UNVAN"},
                                                            {f.cariKodu, "tblCARI.ChKoduTXT", "ARA_KOD"},
                                                            {f.vergiNo, "tblCARI.VERGINO", "ARA_VERGINO"},
                                                            {f.sehir, "tblCARI.SEHIR1", "ARA_SEHIR"}},
                                                           st.params);
    for (const QString& k : kosullar)
        s += QStringLiteral(" and ") + k;
    if (f.grupID != 0) {
        s += QStringLiteral(" and tblCARI.grup_Id1=:GRUPID");
        st.params.set(QStringLiteral("GRUPID"), f.grupID);
    }

    QStringList grup;
    for (const QString& alan : kartAlanlari())
        grup.append(QStringLiteral("TBLCARI.[%1]").arg(alan));
    // Every selected card column must appear here, because the outer select mixes them with
    // aggregates.
    s += QStringLiteral(" GROUP BY tblSubW.CariID,tblSubW.[ParaBirimID],") + grup.join(QLatin1Char(','));
    s += QStringLiteral(" ORDER BY tblCARI.[Unvan] ASC ");
    return st;
}

QString islemYiliDegiskeni(int yil) {
    return QStringLiteral("'%1 '").arg(yil);
}

} // namespace cariaylik
