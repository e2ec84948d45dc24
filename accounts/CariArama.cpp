#include "accounts/CariArama.h"

#include "accounts/CariBakiye.h"
#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "types/zvk_globals.h"

namespace cariarama {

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

QString grupAdiSecimi(const QString& alias) {
    return QStringLiteral("(SELECT GRUPADI FROM ") + SirketDonemTablePrefix +
           QStringLiteral("Gruplar WHERE GRUP_ID = ") + alias + QLatin1Char('.') + QLatin1String(kGrupAlani) +
           QStringLiteral(" AND GRUP_TURKODU = '") + QLatin1String(kGrupTurKodu) +
           QStringLiteral("') AS HSB_GRUPADI");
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
    static const FieldList fields = [] {
        FieldList list;
        for (const QString& name : kartAlanlari() + QStringList{QStringLiteral("POSTAKODU")})
            list.append(FieldDesc{name});
        return list;
    }();
    return fields;
}

} // namespace

QString secimListesiSql(const Filtre& filtre, platform::db::Params& params) {
    params.clear();
    const QString kart = SirketDonemTablePrefix + QStringLiteral("ChKart");
    const QString hareket = SirketDonemTablePrefix + QStringLiteral("CARIHAREKET");
    const QString fark = QStringLiteral("tblCHARBAKIYE.Borc - tblCHARBAKIYE.Alacak");

    QString sql =
        QStringLiteral("SELECT TOP 500 ") + fnk_SQLFieldList(secimKartAlanlari(), QStringLiteral("tblMAIN"));
    sql += QStringLiteral(",\r\n tblCHARBAKIYE.PARABIRIMID as JNCBky_PARABIRIMID");
    sql += QStringLiteral(",\r\n ") + grupAdiSecimi(QStringLiteral("tblMAIN"));
    sql += QStringLiteral(",\r\n") + TFonkDB::fnk_Sum_SQL(QStringLiteral("tblCHARBAKIYE.Borc")) +
           QStringLiteral(" as HSB_Borc");
    sql += QStringLiteral(",\r\n") + TFonkDB::fnk_Sum_SQL(QStringLiteral("tblCHARBAKIYE.Alacak")) +
           QStringLiteral(" as HSB_Alacak");
    sql += QStringLiteral("\r\nFROM ") + kart + QStringLiteral(" AS tblMAIN LEFT JOIN ") + hareket +
           QStringLiteral(" AS tblCHARBAKIYE ON (tblMAIN.CARIID = tblCHARBAKIYE.CARIID"
                          " AND tblCHARBAKIYE.SILINDI = #False AND ") +
           caribakiye::bakiyeTurKosulu(QStringLiteral("tblCHARBAKIYE"));
    if (filtre.tarihAraligi)
        sql += QStringLiteral(" AND ") + caribakiye::tarihAraligi(QStringLiteral("tblCHARBAKIYE.TARIH"),
                                                                  filtre.baslaTarih, filtre.bitisTarih);
    sql += QStringLiteral(")");

    sql += QStringLiteral("\r\nWHERE tblMAIN.CARIHESAPTURID = 0 AND tblMAIN.SILINDI <> #True");
    QStringList kosullar;
    if (!filtre.aramaMetni.isEmpty()) {
        for (int k : filtre.kriterler)
            if (k >= 0 && k < aramaKriterleri().size())
                kosullar.append(QStringLiteral("tblMAIN.") + aramaKriterleri()[k].alan +
                                QStringLiteral(" LIKE :ARAMA"));
    }
    // No ticked criterion searches nothing rather than leaving an empty "( )" behind.
    if (!kosullar.isEmpty()) {
        sql += QStringLiteral(" AND ( ") +
               kosullar.join(filtre.veyaIle ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) +
               QStringLiteral(" )");
        params.set(QStringLiteral("ARAMA"), QLatin1Char('%') + filtre.aramaMetni + QLatin1Char('%'));
    }
    if (!filtre.paraBirimi.isEmpty()) {
        sql += QStringLiteral(" AND tblCHARBAKIYE.PARABIRIMID = :PARABIRIMID");
        params.set(QStringLiteral("PARABIRIMID"), filtre.paraBirimi);
    }
    sql += QStringLiteral(" AND tblMAIN.ESKICARI = ") + fnk_SQLBoolText(filtre.eskiCariler);
    sql += QStringLiteral(" AND tblMAIN.DEVIRCARIHESABI = ") + fnk_SQLBoolText(filtre.devirCariler);
    if (filtre.sikKullanilan)
        sql += QStringLiteral(" AND tblMAIN.SIKKULLANILAN = #True");
    if (filtre.grupId != 0) {
        sql += QStringLiteral(" AND tblMAIN.GRUP_ID1 = :GRUPID");
        params.set(QStringLiteral("GRUPID"), filtre.grupId);
    }

    // The account first: the movements of one account come together and the grouping compares
    // the card's texts only within it. The result is the same for any order of the list.
    FieldList kartinDigerleri;
    for (const FieldDesc& f : secimKartAlanlari())
        if (f.name != QLatin1String("CARIID"))
            kartinDigerleri.append(f);
    sql += QStringLiteral("\r\nGROUP BY tblMAIN.[CARIID], tblCHARBAKIYE.PARABIRIMID, ") +
           fnk_SQLFieldList(kartinDigerleri, QStringLiteral("tblMAIN"));
    const QString having = caribakiye::bakiyeDurumuKosulu(filtre.bakiyeDurumu, fark);
    if (!having.isEmpty())
        sql += QStringLiteral("\r\n") + having;
    sql += QStringLiteral("\r\nORDER BY tblMAIN.Unvan ASC");
    return sql;
}

} // namespace cariarama
