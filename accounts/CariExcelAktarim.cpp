/*
 * Imports account cards from spreadsheet rows without any user interface. alanlar lists the card
 * fields a sheet column can fill, and the message functions build the log lines and questions for
 * the caller's form. hucreTutari and metinKusuru check cell values before a row is written, and
 * kartBul finds the card a row belongs to. satirYaz then writes the card and its opening-balance
 * movements in one transaction through birIslemde, using the rules of carihareket for each
 * movement.
 */
#include "accounts/CariExcelAktarim.h"

#include "accounts/CariHareketKural.h"
#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/TurkishNumber.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

using platform::db::Params;
using platform::db::Query;
using platform::sheet::Cell;
using platform::sheet::CellType;

namespace cariexcel {

namespace {

// One opening-balance row: the new-row values of the card's opening balance, then the import's.
void devirSatiri(int cariId, const QString& unvan, const QString& kartParaBirimi, const QDate& tarih,
                 const QString& aciklama, int islemKodu, double tutar) {
    // Selecting CARIHAREKETID=0 opens the movement table's dataset for appending a new row.
    Query q;
    FonkDB->fnk_rsDataSQL(&q, QStringLiteral("SELECT * FROM ") + sirketDonemTablosu("CARIHAREKET") +
                                  QStringLiteral(" WHERE CARIHAREKETID=0"));
    q.append();
    // The defaults go in first, so the explicit fields below override them: TARIH replaces today's
    // date, and ISLEMKODU and TUTAR replace the default zeros.
    carihareket::kural6_YeniSatir(q, carihareket::ParaBirimiKaynagi::KartYoksaVarsayilan, kartParaBirimi);
    q.setValue(QStringLiteral("CARIID"), cariId);
    q.setValue(QStringLiteral("TARIH"), QDateTime(tarih, QTime(0, 0)));
    q.setValue(QStringLiteral("ACIKLAMA"), aciklama);
    q.setValue(QStringLiteral("ISLEMKODU"), islemKodu);
    q.setValue(QStringLiteral("TUTAR"), tutar);
    // This must run after TUTAR and ISLEMKODU are set because it reads them. For example,
    // islemKodu 1 and tutar 500 give BORC 0 and ALACAK 500.
    carihareket::kural1_BorcAlacak(q);
    carihareket::kural3_RefNo(q);
    // The title passed in is the card's title as read after the card was posted, so a renamed
    // card's opening rows carry the new title.
    carihareket::kural4_Unvan(q, unvan);
    carihareket::kural5_DevirBakiyesi(q);
    q.post();
}

} // namespace

const QList<Alan>& alanlar() {
    // The order of these entries is the order the form shows them in. The entries with an empty
    // column are offered for mapping, but satirYaz never gets a column for them.
    static const QList<Alan> list{
        {"Cari Kodu", "ExlChKodu", "CHKoduTXT"},
        {"Cari Ünvan", "ExlChUnvan", "Unvan"},
        {"Cari Yetkili", "ExlChYetkili", "Yetkili"},
        {"Fatura Adr.", "ExlAdres1", "Adres1"},
        {"İli", "ExlSehir1", "Sehir1"},
        {"İlçesi", "ExlIlce1", "Ilce1"},
        {"Vergi Dairesi", "ExlVergiDairesi", "VergiDairesi"},
        {"Vergi No", "ExlVergiNo", "VergiNo"},
        {"İkamet Adr.", "ExlAdres2", "Adres2"},
        {"İli", "ExlSehir2", "Sehir2"},
        {"İlçesi", "ExlIlce2", "Ilce2"},
        {"Telefon 1", "ExlTel1", "Tel1"},
        {"Telefon 2", "ExlTel2", "Tel2"},
        {"Telefon 3", "ExlTel3", "Tel3"},
        {"Telefon 4", "ExlTel4", "Tel4"},
        {"Web Adresi", "ExlWebAdresi", "WebAdresi"},
        {"Mail Adresi", "ExlMailAdresi", "MailAdresi"},
        {"T.C. Kimlik No", "ExlTCKimlik", "TCKimlik"},
        {"Açıklama", "ExlAciklama", ""},
        {"Özel Kod 1", "ExlOzelKod", ""},
        {"Posta Kodu", "ExlPostaKodu", ""},
    };
    return list;
}

QString dosyaAlindi(const QString& path) {
    return path + QStringLiteral(" Excel dosyası başarıyla alındı ");
}
QString eslestirin() {
    return QStringLiteral("Aktarma alanlarını eşleştirin");
}
QString sayfaAcildi(const QString& sayfa) {
    return sayfa + QStringLiteral(" isimli sayfa açıldı");
}
QString kartAcildi(const QString& unvan) {
    return unvan + QStringLiteral(" adlı Cari kartı açıldı.");
}
QString iptalEdildi() {
    return QStringLiteral("Aktarma iptal edildi.");
}
// Each %n is filled by its own arg call. For example, 3 and 2 give "3 cari kart açıldı, 2 cari
// kart güncellendi."
QString tamamlandi(int acilan, int guncellenen) {
    return QStringLiteral("Aktarma tamamlandı: %1 cari kart açıldı, %2 cari kart güncellendi.")
        .arg(acilan)
        .arg(guncellenen);
}
QString sayfaAcilamadi() {
    return QStringLiteral("Excel Tablosu Açılamadı.");
}
QString unvanEslesmemis() {
    return QStringLiteral("Cari Unvan alanı eşleştirilmemiş. Cari Ünvanı  Excel tablonuzdaki alan adı ile "
                          "eşleştirip tekrar deneyin.");
}
QString baslatmaSorusu(int satirSayisi) {
    // The "\r" starts a new line of the question before the warning.
    return QStringLiteral("Excel Tablosundan ") + QString::number(satirSayisi) +
           QStringLiteral(
               " tane Cari Kart Aktarılacak. Aktarmayı başlatmak istiyor musunz\rİŞLEM GERİYE ALINAMAZ");
}
QString satirOnaySorusu(const QString& unvan) {
    return unvan + QStringLiteral("\r İsimli Kaydı Cari Hasap Kartlarına Aktarmak İstiyor musunuz?");
}
QString guncellemeSorusu(const QString& unvan) {
    return unvan + QStringLiteral("\r İsimli Cari Hesap Zaten Mevcut. Kaydı Güncellemek İster misiniz.");
}

// A cell that fails any check returns with only hata set, so a caller can tell a failure by an
// empty deger.
Tutar hucreTutari(const Cell& hucre) {
    Tutar t;
    double value = 0.0;
    switch (hucre.type) {
    case CellType::Empty:
        break;
    case CellType::Number:
        value = hucre.number;
        break;
    case CellType::Text: {
        QString text = hucre.text.trimmed();
        // Dots and blanks are removed before parsing, so "1.234,56" reaches the parser as
        // "1234,56".
        text.removeIf([](QChar c) { return c == QLatin1Char('.') || c.isSpace(); });
        if (text.isEmpty())
            text = QStringLiteral("0");
        if (!platform::locale::parseTurkishNumber(text, value)) {
            // The message quotes the cell's trimmed original text, not the stripped text that was
            // parsed.
            t.hata = QStringLiteral("\"%1\" bir tutar değil").arg(hucre.text.trimmed());
            return t;
        }
        break;
    }
    default:
        t.hata = QStringLiteral("hücre tarih ya da mantıksal değer içeriyor");
        return t;
    }
    // The limit check covers number cells and empty cells too, not only parsed text.
    if (const QString limit = platform::locale::amountLimitMessage(value); !limit.isEmpty()) {
        t.hata = limit;
        return t;
    }
    t.deger = value;
    return t;
}

QString tutarAtlandi(const QString& unvan, const QString& devirAciklamasi, const QString& neden) {
    return unvan + QStringLiteral(": ") + devirAciklamasi.trimmed() + QStringLiteral(" yazılmadı, ") + neden +
           QLatin1Char('.');
}

std::optional<QHash<QString, int>> kartGenislikleri() {
    if (FonkDB == nullptr)
        return std::nullopt;
    // The query is used only for its field names and widths; its row contents are never read.
    const auto q = FonkDB->fnk_AdoCreate(QStringLiteral("SELECT * FROM ") + sirketDonemTablosu("CHKART") +
                                         QStringLiteral(" WHERE CARIID=0"));
    if (!q)
        return std::nullopt;
    QHash<QString, int> out;
    const QStringList names = q->fieldNames();
    for (int i = 0; i < names.size(); ++i)
        out.insert(names[i].toUpper(), q->fieldWidth(i));
    return out;
}

QString metinKusuru(const QString& metin, const QString& alan, int genislik) {
    // A NUL is checked before length, so a text with both faults reports the NUL.
    if (metin.contains(QChar(0)))
        return QStringLiteral("metin NUL (0) karakteri içeriyor");
    // A width of 0 or less means no limit. For example, a 60-character text for a column of width
    // 50 gives "metin 60 karakter; ... en çok 50 karakter yazılabilir".
    if (genislik > 0 && metin.size() > genislik)
        return QStringLiteral("metin %1 karakter; \"%2\" alanına en çok %3 karakter yazılabilir")
            .arg(metin.size())
            .arg(alan)
            .arg(genislik);
    return {};
}

QString satirAtlandi(int sayfaSatiri, const QString& sutun, const QString& neden) {
    // arg(sutun, neden) fills %2 and %3 in one call, so a % sign inside the column name is not
    // read as a placeholder.
    return QStringLiteral("%1. satır aktarılmadı: \"%2\" sütununda %3.").arg(sayfaSatiri).arg(sutun, neden);
}

std::optional<int> kartBul(const QString& unvan, const QString& kod, bool ve) {
    if (FonkDB == nullptr)
        return std::nullopt;
    Params params{{QStringLiteral("UNVAN"), unvan}};
    QString kosul = QStringLiteral("CARIID>0 AND UNVAN=:UNVAN");
    // With ve true, a card must match both title and code; with ve false, either one matches. An
    // empty code makes the search use the title alone.
    if (!kod.isEmpty()) {
        kosul += (ve ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + QStringLiteral("CHKODUTXT=:KOD");
        params.set(QStringLiteral("KOD"), kod);
    }
    // A deleted card is gone for the user: a row of its title opens a new card.
    const auto rows = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT TOP 1 CARIID FROM ") + sirketDonemTablosu("CHKART") +
            QStringLiteral(" WHERE SILINDI<>#True AND (") + kosul + QStringLiteral(") ORDER BY CARIID"),
        params);
    if (!rows)
        return std::nullopt;
    // ORDER BY CARIID with TOP 1 picks the lowest matching id. An empty result gives 0 (a new
    // card), while a failed query gives nothing.
    return rows->isEmpty() ? 0 : fnk_VarToIntDef(rows->value(0, QStringLiteral("CARIID")), 0);
}

Yazma satirYaz(int cariId, const Satir& satir) {
    Yazma out;
    out.sonuc = transaction::birIslemde([&] {
        Query kart;
        FonkDB->fnk_rsDataSQL(&kart, QStringLiteral("SELECT * FROM ") + sirketDonemTablosu("CHKART") +
                                         QStringLiteral(" WHERE CARIID=") + QString::number(cariId));
        // A nonzero cariId whose card row is not found is also written as a new card.
        const bool yeni = cariId == 0 || kart.isEmpty();
        QString eskiUnvan;
        if (yeni) {
            kart.append();
        } else {
            // The old title is read before editing so that a rename can be detected after the
            // post.
            eskiUnvan = fnk_VarToStrDef(kart.value(QStringLiteral("UNVAN")), QString());
            kart.edit();
        }
        for (const auto& [kolon, metin] : satir.kolonlar)
            kart.setValue(kolon, metin);
        kart.setValue(QStringLiteral("EXCELDENGELDI"), true);
        kart.post();
        // The id is read after post so that a new card returns its generated key.
        const int id = fnk_VarToIntDef(kart.value(QStringLiteral("CARIID")), 0);
        const QString unvan = fnk_VarToStrDef(kart.value(QStringLiteral("UNVAN")), QString());
        // Returning false ends the transaction unsuccessfully, so the card write and any renamed
        // titles do not stand apart from each other.
        if (!yeni && unvan != eskiUnvan && !carihareket::unvanDegisikliginiYay(id, unvan))
            return false;
        const QString paraBirimi = fnk_VarToStrDef(kart.value(QStringLiteral("PARABIRIMID")), QString());
        // A debit opening balance uses ISLEMKODU 0 and a credit one uses 1, matching the direction
        // rule in kural1_BorcAlacak.
        if (satir.borc)
            devirSatiri(id, unvan, paraBirimi, satir.devirTarihi, kDevirBorc, 0, *satir.borc);
        if (satir.alacak)
            devirSatiri(id, unvan, paraBirimi, satir.devirTarihi, kDevirAlacak, 1, *satir.alacak);
        // cariId is set only on the success path; after a failed rename cascade it stays 0.
        out.cariId = id;
        return true;
    });
    return out;
}

} // namespace cariexcel
