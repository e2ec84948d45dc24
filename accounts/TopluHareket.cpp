/*
 * Builds the bulk movement search as one statement: a TOP n select of the list's movement columns
 * plus the joined account, stock and cash/bank columns, from the movement table left-joined to
 * three card tables. The WHERE starts with a fixed deleted-row test, and every collected condition
 * follows with "and"; the order clause comes from siralama. The search text and the currency
 * become named parameters in st.params, while counts, ids and codes are written into the text as
 * numbers. The helpers each return one condition or name list for aramaSQL.
 */
#include "accounts/TopluHareket.h"

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"
#include "data/zvk_fonkDB.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <algorithm>

namespace topluhareket {

namespace {

// Splits on single spaces; the name lists below are written with single spaces between names.
QStringList split(const char* names) {
    return QString::fromLatin1(names).split(QLatin1Char(' '));
}

QString kolonlar(const QStringList& names) {
    return fnk_SQLFieldList(fieldList(names), QStringLiteral("tblMAIN"));
}

// Each ticked field must contain the text; one parameter per field.
QStringList aramaKosullari(const Filtre& f, platform::db::Params& params) {
    // Passes each tick box with its column and parameter name; the conditions come back as a list,
    // and their values go into params.
    return cariarama::metinKosullari(f.aramaMetni,
                                     {{f.unvanAra, "tblCARI.Unvan", "ARA_UNVAN"},
                                      {f.evrakNoAra, "tblMAIN.EvrakNo", "ARA_EVRAKNO"},
                                      {f.aciklamaAra, "tblMAIN.ACIKLAMA", "ARA_ACIKLAMA"}},
                                     params);
}

QString idListesi(const QList<int>& ids) {
    QStringList out;
    for (int id : ids)
        out.append(QString::number(id));
    return out.join(QLatin1Char(','));
}

// For ids 5 and 9 this gives "( tblMAIN.CARIID=5 or tblMAIN.CARIID=9)"; aramaSQL calls it only
// with a non-empty list.
QString cariKosulu(const QList<int>& ids) {
    QStringList out;
    for (int id : ids)
        out.append(QStringLiteral(" tblMAIN.CARIID=") + QString::number(id));
    return QStringLiteral("(") + out.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

QString turKosulu(const Filtre& f) {
    // With the type choice off, every type except 3 and 7 is listed.
    if (!f.modulBelirle)
        return QStringLiteral("(tblMAIN.HareketTurKodu NOT IN (3,7) )");
    QList<int> turler;
    // Keeps only codes 0 to 7, ascending and without repeats: the codes {7, 2, 2, 9} give "IN
    // (2,7)".
    for (int t = 0; t <= 7; ++t)
        if (f.hareketTurleri.contains(t))
            turler.append(t);
    // When no code from 0 to 7 is ticked there is no type condition, so every type below 100 is
    // listed.
    if (turler.isEmpty())
        return {};
    return QStringLiteral("(tblMAIN.HareketTurKodu IN (") + idListesi(turler) + QStringLiteral(") )");
}

} // namespace

// Built once; the caller's select order follows this list.
const QStringList& cariAlanlari() {
    static const QStringList names =
        split("CARIHAREKETID CARIID TARIH ACIKLAMA BORC ALACAK ISLEMKODU ODEMEKODU VADETARIHI KASABANKAID "
              "KASABANKAADI EVRAKNO HAREKETTURKODU TUTAR ODEMETARIHI VADEUYARIVER GUNONCEUYAR UNVAN OZELKOD1 "
              "OZELKOD2 OZELKOD3 PARABIRIMID EKACIKLAMA1 EKACIKLAMA2 SAAT BAGLI_CARIHAREKETID STOKID DEPOID "
              "SILINDI "
              "SILINDI_TARIHSAAT SILINDI_USERID HAREKETTURKODUTXT REF_NO BAGLI_FATURAID BAGLI_ODENENFATURAID "
              "ODEMEMODULID STOKKODUTXT BARKOD STOKADI MIKTAR STOKBIRIM STOKBIRIMKODU BFIYAT");
    return names;
}

const QStringList& kasaBankaAlanlari() {
    static const QStringList names = split(
        "STOKID DEPOID CARIHAREKETID CARIID ISLEMKODU ODEMEKODU HAREKETTURKODU EVRAKNO TARIH ACIKLAMA BORC "
        "ALACAK TUTAR PARABIRIMID ODEMETARIHI KASABANKAID KASABANKAADI VADETARIHI VADEUYARIVER GUNONCEUYAR "
        "SILINDI SILINDI_TARIHSAAT SAAT SILINDI_USERID OZELKOD1 OZELKOD2 OZELKOD3 EKACIKLAMA1 EKACIKLAMA2 "
        "UNVAN BAGLI_CARIHAREKETID HAREKETTURKODUTXT REF_NO");
    return names;
}

QString siralama() {
    return QStringLiteral("tblMAIN.TARIH Desc, tblMAIN.CARIHAREKETID Desc");
}

carihareket::Statement aramaSQL(Liste liste, const Filtre& f) {
    const bool cari = liste == Liste::Cari;
    carihareket::Statement st;
    QString& s = st.sql;
    // A result count of 0 or below becomes TOP 1.
    s = QStringLiteral("Select TOP ") + QString::number(std::max(1, f.sonucSayisi)) + QLatin1Char(' ') +
        kolonlar(cari ? cariAlanlari() : kasaBankaAlanlari()) + QLatin1Char(',') +
        fnk_SQLJoinFieldList(QStringLiteral("tblCARI")) + QLatin1Char(',') +
        fnk_SQLJoinFieldList(QStringLiteral("tblSTOK")) + QLatin1Char(',') +
        fnk_SQLJoinFieldList(QStringLiteral("tblKASABANKA"));
    // The three LEFT JOINs are nested in parentheses, one level per join.
    s += QStringLiteral(" From (((") + sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" tblMAIN ") +
         QStringLiteral("LEFT JOIN ") + sirketDonemTablosu("ChKart") + QStringLiteral(" tblCARI ") +
         QStringLiteral("ON tblCARI.CARIID=tblMAIN.CARIID ) ") + QStringLiteral("LEFT JOIN ") +
         sirketDonemTablosu("StokKart") + QStringLiteral(" tblSTOK ") +
         QStringLiteral("ON tblSTOK.StokID=tblMAIN.StokID )") + QStringLiteral("LEFT JOIN ") +
         sirketDonemTablosu("KASABANKATANIM") + QStringLiteral(" tblKasaBanka ") +
         QStringLiteral("ON tblKasaBanka.KasaBankaID=tblMAIN.KasaBankaID )");

    QStringList kosul;
    // The cash/bank list always filters one payment code, and a negative code becomes 0, the open
    // account.
    if (!cari)
        kosul.append(QStringLiteral("tblMAIN.OdemeKodu=") + QString::number(std::max(0, f.odemeKodu)));
    kosul += aramaKosullari(f, st.params);
    // "-" is the currency combo's entry for every currency, so it adds no condition, just like an
    // empty text.
    if (!f.paraBirimi.isEmpty() && f.paraBirimi != QLatin1String("-")) {
        kosul.append(QStringLiteral("tblMAIN.PARABIRIMID=:PARABIRIMID"));
        st.params.set(QStringLiteral("PARABIRIMID"), f.paraBirimi);
    }
    if (f.yon == Yon::Borc)
        kosul.append(QStringLiteral("tblMAIN.IslemKodu=0"));
    else if (f.yon == Yon::Alacak)
        kosul.append(QStringLiteral("tblMAIN.IslemKodu=1"));
    // The account list filters the payment code only when one is chosen (0 or above); -1 lists
    // every code.
    if (cari && f.odemeKodu >= 0)
        kosul.append(QStringLiteral("tblMAIN.OdemeKodu=") + QString::number(f.odemeKodu));
    // Whole days: a row stamped in the afternoon of the last day is in the range.
    if (f.kayitTarih)
        kosul.append(caribakiye::tarihAraligi(QStringLiteral("tblMAIN.TARIH"), f.kayitBasla, f.kayitBitis));
    // The second range reads VADETARIHI on the account list and ODEMETARIHI on the cash/bank list.
    if (f.ikinciTarih)
        kosul.append(caribakiye::tarihAraligi(cari ? QStringLiteral("tblMAIN.VADETARIHI")
                                                   : QStringLiteral("tblMAIN.ODEMETARIHI"),
                                              f.ikinciBasla, f.ikinciBitis));
    if (!f.cariIDs.isEmpty())
        kosul.append(cariKosulu(f.cariIDs));
    if (cari) {
        const QString tur = turKosulu(f);
        if (!tur.isEmpty())
            kosul.append(tur);
    }
    // Every search leaves out type codes of 100 and above, whatever the type choice.
    kosul.append(QStringLiteral("(tblMAIN.HareketTurKodu < 100)"));

    // The account list also drops rows whose CARIID is 0 or below.
    s += cari ? QStringLiteral(" WHERE tblMAIN.SILINDI<>#True and tblMAIN.CARIID>0 ")
              : QStringLiteral(" WHERE tblMAIN.SILINDI<>#True ");
    for (const QString& k : kosul)
        s += QStringLiteral(" and ") + k;
    // A fixed order, newest first and then the higher id first, keeps rows with equal dates in one
    // order for the running balance.
    s += QStringLiteral(" Order By ") + siralama();
    return st;
}

} // namespace topluhareket
