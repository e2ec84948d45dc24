/*
 * Builds, without touching any window, the values the account list needs: its per-currency totals
 * statement, the result count it searches with, the text of its delete question and its print
 * menu. Each function is independent of the others and none opens a dataset.
 */
#include "accounts/CariListe.h"

#include "data/FonkDB.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

namespace cariliste {

Statement toplamSQL() {
    Statement st;
    // TFonkDB::fnk_Sum_SQL wraps each column's sum. HareketTurKodu < 100 keeps out every code from
    // 100 up, not only 100 itself.
    st.sql = QStringLiteral("SELECT tblMAIN.PARABIRIMID, ") +
             TFonkDB::fnk_Sum_SQL(QStringLiteral("tblMAIN.Borc")) + QStringLiteral(" AS topBORC, ") +
             TFonkDB::fnk_Sum_SQL(QStringLiteral("tblMAIN.Alacak")) + QStringLiteral(" AS topALACAK FROM ") +
             sirketDonemTablosu("CARIHAREKET") +
             QStringLiteral(" AS tblMAIN WHERE tblMAIN.CARIID>0 AND tblMAIN.SILINDI=#False AND "
                            "tblMAIN.HareketTurKodu NOT IN (3,7,50) AND tblMAIN.HareketTurKodu < 100 "
                            "GROUP BY tblMAIN.PARABIRIMID");
    return st;
}

// Examples: " 25 " gives 25. With "0" or "abc" and a setting of 40, the result is 40. With "" and
// a setting of 0, the result is 100.
int sonucSayisi(const QString& kayitli, int ayar) {
    bool ok = false;
    const int n = kayitli.trimmed().toInt(&ok);
    if (ok && n > 0)
        return n;
    return ayar > 0 ? ayar : 100;
}

QString silSorusu(int canliHareketSayisi) {
    if (canliHareketSayisi <= 0)
        return QStringLiteral("CARİ HESAP KARTINI SİLMEK ÜZERESİNİZ  .\rDevam etmek ister misiniz?");
    // Any count above 0 picks this text.
    return QStringLiteral("MEVCUT HAREKET KAYITLARI VAR  .\rCAri Eski Cari Hesap olarak ayarlancak. \rDevam "
                          "etmek ister misiniz?");
}

const QList<Rapor>& raporlar() {
    // The list is built once, on the first call, and returned by reference. Its order is the
    // menu's order.
    static const QList<Rapor> list{
        {QStringLiteral("Cari Listesi 1"), QStringLiteral("cari/chlist-carilistesi1.fr3")},
        {QStringLiteral("Cari Listesi 2"), QStringLiteral("cari/chlist-carilistesi2.fr3")},
        {QStringLiteral("Cari Listesi - Yatay 1"), QStringLiteral("cari/chlist-carilistesi-yatay1.fr3")},
        {QStringLiteral("Cari Listesi - Yatay 2"), QStringLiteral("cari/chlist-carilistesi-yatay2.fr3")},
        {QStringLiteral("Cari Listele (Kart Şeklinde)"), QStringLiteral("cari/chlist-carilistesi-kart1.fr3")},
    };
    return list;
}

} // namespace cariliste
