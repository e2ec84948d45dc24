/*
 * Builds the statement text for the cash and bank screens and decides which cash movements the
 * payment form may edit. kasaBankaListeSQL turns a KasaBankaListeSecim into SQL plus named
 * parameters, listeEkraniSecimi fills that selection for the list screen, and kasaBankaSorguUygula
 * loads the result into a Query. kasaBakiyeSQL sums a box's movements per currency over a UNION of
 * branches that dalSQL writes; each branch fills one pair of its eight columns.
 */
#include "accounts/KasaBakiye.h"

#include "accounts/CariBakiye.h"
#include "accounts/OdemeKodu.h"
#include "data/FonkDB.h"
#include "platform/Error.h"
#include "platform/db/Query.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

namespace kasabakiye {

namespace {

FieldDesc alan(const char* name, bool autoIncrement = false) {
    // Only the name and the autoIncrement flag are set; every other FieldDesc member keeps its
    // default.
    FieldDesc f;
    f.name = QString::fromLatin1(name);
    f.autoIncrement = autoIncrement;
    return f;
}

// A card column named by a caller's search criterion, in the card's own spelling; throws for any
// other word, so nothing but a column name ever reaches the statement text.
QString kartKolonu(const QString& ad) {
    // The match ignores case but returns the card's spelling: "kasabankaadi" becomes
    // "KASABANKAADI".
    for (const FieldDesc& f : kasaBankaKartAlanlari())
        if (f.name.compare(ad, Qt::CaseInsensitive) == 0)
            return f.name;
    throw platform::Error(QStringLiteral("Kasa/Banka listesinde aranamayan alan: ") + ad);
}

// The eight columns of one branch of the cash balance, one pair filled.
struct Dal {
    // dalSQL puts SUM(BORC) under the `cikan` alias and SUM(ALACAK) under the `giren` alias.
    const char* cikan;
    const char* giren;
};

// kasaBakiyeSQL reads these aliases back with exactly this spelling, including the trailing C of
// SUM_GIREN_TARIHARALIKC, so a rename here must be made there too.
constexpr Dal kToplam{"SUM_CIKANTUTAR", "SUM_GIRENTUTAR"};
constexpr Dal kAralik{"SUM_CIKAN_TARIHARALIK", "SUM_GIREN_TARIHARALIKC"};
constexpr Dal kOnceki{"SUM_ONCEKIBAKIYECIKAN", "SUM_ONCEKIBAKIYEGIREN"};
constexpr Dal kSonraki{"SUM_SONRAKIBAKIYECIKAN", "SUM_SONRAKIBAKIYEGIREN"};

QString dalSQL(int id, const Dal& dolu, const QString& tarihSarti) {
    QString s = QStringLiteral("SELECT PARABIRIMID, ");
    // Every branch lists the four pairs in this same order, so the UNION's columns line up by
    // position.
    const Dal sira[] = {kToplam, kAralik, kOnceki, kSonraki};
    QStringList kolonlar;
    for (const Dal& d : sira) {
        // A branch is matched by its `cikan` text. Only the pair equal to `dolu` gets sums; the
        // other six columns get the #FLOAT token.
        const bool bu = QLatin1String(d.cikan) == QLatin1String(dolu.cikan);
        kolonlar.append((bu ? QStringLiteral("SUM(BORC)") : QStringLiteral("#FLOAT")) +
                        QStringLiteral(" AS ") + QLatin1String(d.cikan));
        kolonlar.append((bu ? QStringLiteral("SUM(ALACAK)") : QStringLiteral("#FLOAT")) +
                        QStringLiteral(" AS ") + QLatin1String(d.giren));
    }
    s += kolonlar.join(QStringLiteral(", "));
    s += QStringLiteral(" FROM ") + sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" ");
    // Only rows with a payment code other than 0 that are not deleted count toward the box.
    s += QStringLiteral("WHERE KASABANKAID=") + QString::number(id) +
         QStringLiteral(" AND ODEMEKODU<>0 AND SILINDI<>#True ");
    // The total branch and the unfiltered range branch pass an empty condition, so they add no
    // date filter.
    if (!tarihSarti.isEmpty())
        s += QStringLiteral("AND ") + tarihSarti + QLatin1Char(' ');
    s += QStringLiteral("GROUP BY PARABIRIMID ");
    return s;
}

} // namespace

const FieldList& kasaBankaKartAlanlari() {
    static const FieldList fields{
        alan("KASABANKAID", true),
        alan("KASABANKATURU"),
        alan("KASABANKAADI"),
        alan("KASAKODUTXT"),
        alan("SILINDI"),
        alan("SILINDI_TARIHSAAT"),
        alan("ACIKLAMA"),
        alan("ADRES1"),
        alan("ESKIKASABANKA"),
        alan("BANKASUBE"),
        alan("BANKAHESAPNO"),
        alan("BANKAADI"),
        alan("IBANNO"),
        alan("PARABIRIMID"),
    };
    return fields;
}

const FieldList& kasaBankaListeAlanlari() {
    static const FieldList fields{
        alan("KASABANKAID", true), alan("KASABANKATURU"), alan("KASABANKAADI"), alan("KASAKODUTXT"),
        alan("ACIKLAMA"),          alan("ADRES1"),        alan("BANKASUBE"),    alan("BANKAHESAPNO"),
        alan("BANKAADI"),          alan("IBANNO"),        alan("PARABIRIMID"),
    };
    return fields;
}

KasaBankaSorgu kasaBankaListeSQL(const KasaBankaListeSecim& secim) {
    KasaBankaSorgu out;
    // The same column text is used in the SELECT and the GROUP BY, so every chosen column is
    // grouped. The card list has 14 columns; the list-screen list has 11.
    const FieldList& alanlar = secim.tumKartAlanlari ? kasaBankaKartAlanlari() : kasaBankaListeAlanlari();
    const QString kolonlar = fnk_SQLFieldList(alanlar, QStringLiteral("tblMAIN"));

    QString s = QStringLiteral("SELECT ") + kolonlar +
                QStringLiteral(",tblKBHareket.[PARABIRIMID] as TT_PARABIRIMID, ");
    if (secim.girenCikan) {
        s +=
            TFonkDB::fnk_Sum_SQL(QStringLiteral("tblKBHareket.Borc")) + QStringLiteral(" AS TT_BORCCIKAN,  ");
        s += TFonkDB::fnk_Sum_SQL(QStringLiteral("tblKBHareket.Alacak")) +
             QStringLiteral(" AS TT_ALACAKGIREN,  ");
    }
    // The remainder is credit minus debit: 500 credit and 200 debit give 300.
    s += TFonkDB::fnk_Sum_SQL(QStringLiteral("tblKBHareket.Alacak-tblKBHareket.Borc")) +
         QStringLiteral(" AS TT_KALANTUTAR  ");
    s += QStringLiteral("FROM ") + sirketDonemTablosu("KASABANKATANIM") + QStringLiteral(" AS tblMAIN  ");
    s += QStringLiteral("LEFT  JOIN ") + sirketDonemTablosu("CARIHAREKET") +
         QStringLiteral(" AS tblKBHareket  ");
    // The deletion and currency tests sit in the ON clause, so a box with no matching movement
    // still appears through the LEFT JOIN.
    s += QStringLiteral(
        "ON (tblKBHareket.KasaBankaID = tblMAIN.KasaBankaID  and tblKBHareket.SILINDI<>#True ");
    // This currency narrows only the joined movements. paraBirimi below is a WHERE condition, so
    // it drops boxes that have no movement in that currency.
    if (!secim.hareketParaBirimi.isEmpty()) {
        s += QStringLiteral(" and tblKBHareket.PARABIRIMID=:HAREKETPARABIRIMID ");
        out.params.set(QStringLiteral("HAREKETPARABIRIMID"), secim.hareketParaBirimi);
    }
    s += QStringLiteral(") ");

    QStringList sartlar{QStringLiteral("tblMAIN.SILINDI<>#True")};
    if (secim.sadecePozitifId)
        sartlar.prepend(QStringLiteral("tblMAIN.KasaBankaID >0"));
    if (secim.turSifirHaric)
        sartlar.append(QStringLiteral("tblMAIN.KasaBankaTuru<>0"));
    // A search needs both text and columns. Each column adds its own LIKE and the conditions are
    // joined with "and", so every named column must contain the text. All the LIKEs share one
    // %-wrapped :ARANAN parameter.
    if (!secim.aramaMetni.isEmpty() && !secim.aramaKolonlari.isEmpty()) {
        for (const QString& kolon : secim.aramaKolonlari)
            sartlar.append(QStringLiteral("(tblMAIN.") + kartKolonu(kolon) +
                           QStringLiteral(") LIKE :ARANAN"));
        out.params.set(QStringLiteral("ARANAN"), QLatin1Char('%') + secim.aramaMetni + QLatin1Char('%'));
    }
    // The box type is always a condition.
    sartlar.append(QStringLiteral("tblMAIN.KasaBankaTuru=") + QString::number(secim.kasaBankaTuru));
    if (secim.eski == EskiKasaBanka::SadeceGuncel)
        sartlar.append(QStringLiteral("tblMAIN.ESKIKASABANKA=#False"));
    else if (secim.eski == EskiKasaBanka::SadeceEski)
        sartlar.append(QStringLiteral("tblMAIN.ESKIKASABANKA=#True"));
    // An empty currency or "-" means no currency filter.
    if (!secim.paraBirimi.isEmpty() && secim.paraBirimi != QLatin1String("-")) {
        sartlar.append(QStringLiteral("tblKBHareket.PARABIRIMID=:PARABIRIMID"));
        out.params.set(QStringLiteral("PARABIRIMID"), secim.paraBirimi);
    }
    // An id of 0 or below means no single-box filter.
    if (secim.kasaBankaID > 0)
        sartlar.append(QStringLiteral("tblMAIN.KasaBankaID=") + QString::number(secim.kasaBankaID));

    s += QStringLiteral(" WHERE ") + sartlar.join(QStringLiteral(" and ")) + QLatin1Char(' ');
    // Grouping adds the movement currency, giving one row per box per currency.
    s += QStringLiteral("GROUP BY  ") + kolonlar + QStringLiteral(",tblKBHareket.[PARABIRIMID] ");
    out.sql = s;
    return out;
}

// The list screen searches one column and shows either only old boxes (eskiler) or only current
// ones, never both.
KasaBankaListeSecim listeEkraniSecimi(int kasaBankaTuru, bool eskiler, const QString& aramaMetni,
                                      const QString& aramaKolonu, const QString& paraBirimi) {
    KasaBankaListeSecim secim;
    secim.kasaBankaTuru = kasaBankaTuru;
    secim.turSifirHaric = true;
    secim.tumKartAlanlari = true;
    secim.girenCikan = true;
    secim.eski = eskiler ? EskiKasaBanka::SadeceEski : EskiKasaBanka::SadeceGuncel;
    secim.aramaMetni = aramaMetni;
    secim.aramaKolonlari = {aramaKolonu};
    secim.paraBirimi = paraBirimi;
    return secim;
}

void kasaBankaSorguUygula(platform::db::Query* query, const KasaBankaSorgu& sorgu) {
    // The query is closed before its SQL changes, and the old parameters are cleared so names from
    // an earlier statement do not linger.
    query->close();
    query->setSql(sorgu.sql);
    query->parameters().clear();
    for (const auto& [name, value] : sorgu.params.items())
        query->parameters().set(name, value);
}

QString kasaBakiyeSQL(int kasaBankaID, bool tarihFiltre, const QDate& baslaTarih, const QDate& bitisTarih) {
    const QString id = QString::number(kasaBankaID);
    // The box id is written into the statement as a literal column.
    QString s = QStringLiteral("SELECT ") + id + QStringLiteral(" AS KASABANKAID, PARABIRIMID, ");
    s += QStringLiteral("SUM(SUM_GIRENTUTAR) AS GIRENTUTAR, ");
    s += QStringLiteral("SUM(SUM_CIKANTUTAR) AS CIKANTUTAR, ");
    s += QStringLiteral("SUM(SUM_GIRENTUTAR-SUM_CIKANTUTAR) AS KALANTUTAR, ");
    s += QStringLiteral("SUM(SUM_GIREN_TARIHARALIKC) AS HSB_GIREN_TARIHARALIK, ");
    s += QStringLiteral("SUM(SUM_CIKAN_TARIHARALIK) AS HSB_CIKAN_TARIHARALIK, ");
    s += QStringLiteral("SUM(SUM_ONCEKIBAKIYEGIREN) AS HSB_ONCEKIBAKIYEGIREN, ");
    s += QStringLiteral("SUM(SUM_ONCEKIBAKIYECIKAN) AS HSB_ONCEKIBAKIYECIKAN, ");
    s += QStringLiteral("SUM(SUM_SONRAKIBAKIYEGIREN) AS HSB_SONRAKIBAKIYEGIREN, ");
    s += QStringLiteral("SUM(SUM_SONRAKIBAKIYECIKAN) AS HSB_SONRAKIBAKIYECIKAN ");
    s += QStringLiteral("FROM  (  ");

    QStringList dallar{dalSQL(kasaBankaID, kToplam, {})};
    // Without a date filter, the range branch has no condition, so its sums equal the total. With
    // the filter, the before, after and range branches each restrict ODEMETARIHI.
    if (!tarihFiltre) {
        dallar.append(dalSQL(kasaBankaID, kAralik, {}));
    } else {
        // Whole days: a payment stamped during the range's last day is within it, not after it.
        const QString alan = QStringLiteral("ODEMETARIHI");
        dallar.append(dalSQL(kasaBankaID, kOnceki, caribakiye::tarihOncesi(alan, baslaTarih)));
        dallar.append(dalSQL(kasaBankaID, kSonraki, caribakiye::tarihSonrasi(alan, bitisTarih)));
        dallar.append(dalSQL(kasaBankaID, kAralik, caribakiye::tarihAraligi(alan, baslaTarih, bitisTarih)));
    }
    s += dallar.join(QStringLiteral("UNION  "));
    s += QStringLiteral(") AS KASABANKBKY ");
    s += QStringLiteral("GROUP BY PARABIRIMID ");
    return s;
}

bool odemeFormuDuzeltir(int hareketTurKodu, int odemeKodu) {
    // Only a movement of type 0 whose payment code odemekodu::kasaBankaOdemesi accepts returns
    // true.
    return hareketTurKodu == 0 && odemekodu::kasaBankaOdemesi(odemeKodu);
}

QString digerModulMesaji() {
    return QStringLiteral("Bu kasa işlemi buradan düzeltilemez. Lütfen İlgili Modüle Gidin");
}

} // namespace kasabakiye
