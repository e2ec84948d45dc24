/*
 * Writes the balance SQL of one current account and turns the balance rows it returns into sign
 * words. cariBakiyeSql unions up to six sub-selects. Each fills one debit/credit column pair and
 * leaves the others as placeholders; the outer select then sums every column per currency. The
 * band conditions round the balance to kuruş in SQL, picking the expression by the connection's
 * database kind. bakiyeAlanlari and mutabakatAlanlari round in C++, with the program's half-away
 * rule, before choosing a word.
 */
#include "accounts/CariBakiye.h"

#include "data/FonkDB.h"
#include "data/common/DbKind.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Query.h"
#include "platform/locale/Rounding.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QStringList>

#include <array>

namespace caribakiye {

namespace {

// A date becomes a literal at 00:00 of that day, so range ends compare against midnights.
QString tarih(const QDate& gun) {
    return TFonkDB::fnk_SQLDateToStr(false, QDateTime(gun, QTime(0, 0)));
}

// The inner columns in their order; each sub-select fills one pair with SUM(BORC), SUM(ALACAK).
const std::array<const char*, 12> kIcSutunlar = {
    "SUM_BORC",
    "SUM_ALACAK",
    "SUM_CEKBORC",
    "SUM_CEKALACAK",
    "SUM_SENETBORC",
    "SUM_SENETALACAK",
    "SUM_TAR_ONCEKI_BORC",
    "SUM_TAR_ONCEKI_ALACAK",
    "SUM_TAR_SONRAKI_BORC",
    "SUM_TAR_SONRAKI_ALACAK",
    "SUM_TAR_ARASI_BORC",
    "SUM_TAR_ARASI_ALACAK",
};
// The outer sums of the inner columns, same order.
const std::array<const char*, 12> kDisSutunlar = {
    "TOP_BORC",     "TOP_ALACAK",     "CEK_BORC",         "CEK_ALACAK",
    "SENET_BORC",   "SENET_ALACAK",   "ONCEKI_BORC",      "ONCEKI_ALACAK",
    "SONRAKI_BORC", "SONRAKI_ALACAK", "TARIHARALIK_BORC", "TARIHARALIK_ALACAK",
};

// Carries the leading " AND " for appending to a sub-select's WHERE.
QString turKosulu() {
    return QStringLiteral(" AND ") + bakiyeTurKosulu();
}

// Every branch lists all twelve inner columns in the same order, so the UNION lines up. Only pair
// `cift` holds real sums. Example: cift 1 puts SUM(BORC) in SUM_CEKBORC and SUM(ALACAK) in
// SUM_CEKALACAK, and #FLOAT everywhere else.
QString altSorgu(int cariId, int cift, const QString& kosul) {
    QString sql = QStringLiteral("SELECT PARABIRIMID");
    for (int i = 0; i < int(kIcSutunlar.size()); ++i) {
        const QString deger = i == 2 * cift       ? QStringLiteral("SUM(BORC)")
                              : i == 2 * cift + 1 ? QStringLiteral("SUM(ALACAK)")
                                                  : QStringLiteral("#FLOAT");
        sql += QStringLiteral(", ") + deger + QStringLiteral(" AS ") + QLatin1String(kIcSutunlar[i]);
    }
    return sql + QStringLiteral(" FROM ") + sirketDonemTablosu("CARIHAREKET") +
           QStringLiteral(" WHERE CARIID=") + QString::number(cariId) +
           QStringLiteral(" AND SILINDI<>#True") + kosul + QStringLiteral(" GROUP BY PARABIRIMID");
}

// Reads the named column of the query's current row as a number, with 0.0 as the default.
double sayi(const platform::db::Query& q, const char* alan) {
    return fnk_VarToFloatDef(q.value(QLatin1String(alan)), 0.0);
}

// The bands compare kuruş, as the sign words do: sums of 0.1 + 0.2 - 0.3 leave 5.6e-17, which is
// zero to the user. ROUND would not do: Jet's rounds halves to even, SQL Server's away from zero.
// Both engines' number formatting reads the double with 15 digits and rounds half away from zero,
// the program's one rounding rule (Jet's Format goes through it), so each formats to two places and
// reads the text back. The expression must not be NULL: Jet's CDbl refuses a Null.
QString kurusSql(const QString& tutar) {
    // Database kinds other than Access and SQL Server get the amount unrounded.
    switch (dbkind::ofConnection(DBConnInfo)) {
    case dbkind::Kind::Access:
        return QStringLiteral("CDbl(Format(") + tutar + QStringLiteral(", \"0.00\"))");
    case dbkind::Kind::MsSql:
        return QStringLiteral("CAST(FORMAT(") + tutar + QStringLiteral(", \"F2\", \"en-US\") AS FLOAT)");
    default:
        return tutar;
    }
}

double kurus(double tutar) {
    return platform::locale::roundHalfAway(tutar, 2);
}

} // namespace

// Example: alias "tblCHARBAKIYE" gives "tblCHARBAKIYE.HAREKETTURKODU NOT IN (3,7) AND
// tblCHARBAKIYE.HAREKETTURKODU<100". An empty alias leaves the column bare.
QString bakiyeTurKosulu(const QString& alias) {
    const QString alan =
        alias.isEmpty() ? QStringLiteral("HAREKETTURKODU") : alias + QStringLiteral(".HAREKETTURKODU");
    return alan + QStringLiteral(" NOT IN (3,7) AND ") + alan + QStringLiteral("<100");
}

// An empty band gives an empty string, so callers can append the result without testing it.
QString bakiyeDurumuKosulu(int bakiyeDurumu, const QString& fark) {
    // Null-safe in every band: an account without movements counts 0, which no debit or credit band
    // takes, as a null sum did.
    const QString kosul = bakiyeDurumuSarti(bakiyeDurumu, TFonkDB::fnk_Sum_SQL(fark));
    return kosul.isEmpty() ? QString() : QStringLiteral("HAVING ") + kosul;
}

// Bands 1 and 2 start at 0.1, but band 4 starts at 0.01. Example: a balance of 0.05 falls outside
// bands 1, 2 and 3 and only band 4 takes it. Any value outside 1 to 4 gives no condition.
QString bakiyeDurumuSarti(int bakiyeDurumu, const QString& bakiye) {
    const QString kurusu = kurusSql(bakiye);
    switch (bakiyeDurumu) {
    case 1:
        return kurusu + QStringLiteral(" >= 0.1");
    case 2:
        return kurusu + QStringLiteral(" <= -0.1");
    case 3:
        return kurusu + QStringLiteral(" > -0.01 AND ") + kurusu + QStringLiteral(" < 0.01");
    case 4:
        // The complement of band 3 on the kuruş: a balance of exactly 0,01 is not zero.
        return QStringLiteral("(") + kurusu + QStringLiteral(" <= -0.01 OR ") + kurusu +
               QStringLiteral(" >= 0.01)");
    default:
        return {};
    }
}

const QStringList& bakiyeDurumuMetinleri() {
    static const QStringList texts{QStringLiteral("Tümü"), QStringLiteral("Borç Kalanı Verenler"),
                                   QStringLiteral("Alacak Kalanı Verenler"),
                                   QStringLiteral("Bakiyesi Sıfır Olanlar"),
                                   QStringLiteral("Bakiyesi Sıfır OlMAYANLAR")};
    return texts;
}

// Example: start d1 and end d2 give "(alan>=<d1 00:00> AND alan<<day after d2, 00:00>)", so every
// time on d2 is inside.
QString tarihAraligi(const QString& alan, const QDate& baslangic, const QDate& bitis) {
    return QStringLiteral("(") + alan + QStringLiteral(">=") + tarih(baslangic) + QStringLiteral(" AND ") +
           alan + QStringLiteral("<") + tarih(bitis.addDays(1)) + QStringLiteral(")");
}

QString tarihOncesi(const QString& alan, const QDate& baslangic) {
    return alan + QStringLiteral("<") + tarih(baslangic);
}

QString tarihSonrasi(const QString& alan, const QDate& bitis) {
    return alan + QStringLiteral(">=") + tarih(bitis.addDays(1));
}

// The first three branches always run. The before, after and in-range branches are added only with
// the date filter; otherwise their columns get no branch at all.
QString cariBakiyeSql(int vCariID, bool vTarihFiltre, const QDateTime& vBaslaTarih,
                      const QDateTime& vBitisTarih) {
    QStringList dallar;
    dallar << altSorgu(vCariID, 0, turKosulu())
           << altSorgu(vCariID, 1, QStringLiteral(" AND HAREKETTURKODU IN (5) AND ODEMEKODU=0"))
           << altSorgu(vCariID, 2, QStringLiteral(" AND HAREKETTURKODU IN (4) AND ODEMEKODU=0"));
    if (vTarihFiltre) {
        const QDate bas = vBaslaTarih.date();
        const QDate bit = vBitisTarih.date();
        dallar << altSorgu(vCariID, 3,
                           QStringLiteral(" AND ") + tarihOncesi(QStringLiteral("TARIH"), bas) + turKosulu())
               << altSorgu(vCariID, 4,
                           QStringLiteral(" AND ") + tarihSonrasi(QStringLiteral("TARIH"), bit) + turKosulu())
               << altSorgu(vCariID, 5,
                           QStringLiteral(" AND ") + tarihAraligi(QStringLiteral("TARIH"), bas, bit) +
                               turKosulu());
    }
    // The account id is written into the text as a number, not passed as a parameter. Summing each
    // inner column merges the branches into one row per currency.
    QString sql =
        QStringLiteral("SELECT ") + QString::number(vCariID) + QStringLiteral(" AS CARIID, PARABIRIMID");
    for (int i = 0; i < int(kIcSutunlar.size()); ++i)
        sql += QStringLiteral(", SUM(") + QLatin1String(kIcSutunlar[i]) + QStringLiteral(") AS ") +
               QLatin1String(kDisSutunlar[i]);
    return sql + QStringLiteral(" FROM (") + dallar.join(QStringLiteral(" UNION ")) +
           QStringLiteral(") AS CARIBKY GROUP BY PARABIRIMID");
}

// Rounding first removes float noise. Example: topBorc 0.3 and topAlacak 0.1 + 0.2 leave about
// -5.6e-17, which rounds to 0, so both amounts stay 0 and the word stays "-".
BakiyeAlanlari bakiyeAlanlari(double topBorc, double topAlacak) {
    BakiyeAlanlari out;
    const double d = kurus(topBorc - topAlacak);
    if (d > 0) {
        out.CALC_BORCBAKIYE = d;
        out.CALC_BAKIYEDURUM = QStringLiteral("BORÇLU");
    } else if (d < 0) {
        out.CALC_ALACAKBAKIYE = -d;
        out.CALC_BAKIYEDURUM = QStringLiteral("ALACAKLI");
    }
    return out;
}

// The band is wider than the sign words'. Example: m 0.05, or exactly 0.1, stays "-" with a null
// amount, while 0.11 gives "BORÇLU" and 0.11.
MutabakatAlanlari mutabakatAlanlari(double oncekiBorc, double oncekiAlacak, double aralikBorc,
                                    double aralikAlacak) {
    MutabakatAlanlari out;
    const double m = kurus((oncekiBorc - oncekiAlacak) + (aralikBorc - aralikAlacak));
    if (m > 0.1) {
        out.CALC_MTBKT_BAKIYE = m;
        out.CALC_MTBKT_BAKIYEDURUM = QStringLiteral("BORÇLU");
    } else if (m < -0.1) {
        out.CALC_MTBKT_BAKIYE = -m;
        out.CALC_MTBKT_BAKIYEDURUM = QStringLiteral("ALACAK");
    }
    return out;
}

// The column names are the outer aliases of cariBakiyeSql, so these overloads read a row of that
// statement.
BakiyeAlanlari bakiyeAlanlari(const platform::db::Query& bakiye) {
    return bakiyeAlanlari(sayi(bakiye, "TOP_BORC"), sayi(bakiye, "TOP_ALACAK"));
}

MutabakatAlanlari mutabakatAlanlari(const platform::db::Query& bakiye) {
    return mutabakatAlanlari(sayi(bakiye, "ONCEKI_BORC"), sayi(bakiye, "ONCEKI_ALACAK"),
                             sayi(bakiye, "TARIHARALIK_BORC"), sayi(bakiye, "TARIHARALIK_ALACAK"));
}

} // namespace caribakiye
