#pragma once
// The account import from an Excel sheet, without the window: which card fields a sheet column can
// fill, how a cell becomes an opening-balance amount, the lookup of the card a sheet row updates,
// and the write of one row: its card and its opening-balance movements in one transaction, the
// movements posted under the rules of CariHareketKural. The form asks the questions and keeps the
// log; nothing here shows or asks anything.

#include "data/Transaction.h"
#include "platform/sheet/SheetReader.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace cariexcel {

// A card field the sheet can fill: its caption, the name of its mapping list, and the CHKART
// column written ("" for the three that are offered but written nowhere).
struct Alan {
    const char* baslik;
    const char* liste;
    const char* kolon;
};
// The 22 fields, in the form's order.
const QList<Alan>& alanlar();

// The memo texts of the import.
QString dosyaAlindi(const QString& path);        // path + " Excel dosyası başarıyla alındı "
QString eslestirin();                            // "Aktarma alanlarını eşleştirin"
QString sayfaAcildi(const QString& sayfa);       // sheet + " isimli sayfa açıldı"
QString kartAcildi(const QString& unvan);        // title + " adlı Cari kartı açıldı."
QString iptalEdildi();                           // the import ended by "İptal"
QString tamamlandi(int acilan, int guncellenen); // the last line of a finished import

// The questions and messages of the import.
QString sayfaAcilamadi();                       // "Excel Tablosu Açılamadı."
QString unvanEslesmemis();                      // no column mapped to "Cari Ünvan"
QString baslatmaSorusu(int satirSayisi);        // the count, then "İŞLEM GERİYE ALINAMAZ"
QString satirOnaySorusu(const QString& unvan);  // "Her Aktarmada Onay İste"
QString guncellemeSorusu(const QString& unvan); // "Üzerine Yazmadan Önce Sor"

// An opening-balance amount read from its cell: a number cell as it is; a text cell the Turkish
// way after blanks and "." (the thousands separator) are taken out, "0" when nothing is left; an
// empty cell 0. Anything else, or an amount beyond the limit, gives no value and the reason.
struct Tutar {
    std::optional<double> deger;
    QString hata;
};
Tutar hucreTutari(const platform::sheet::Cell& hucre);
// The memo line of a movement left out for its amount.
QString tutarAtlandi(const QString& unvan, const QString& devirAciklamasi, const QString& neden);

// The most characters each text column of the card takes, by column name in capitals (0 or missing:
// no limit); nothing after a failure, which the error dialog has shown.
std::optional<QHash<QString, int>> kartGenislikleri();
// Why a text cannot go into a card column as it is: a NUL in it (a cut text would lose what follows),
// or more characters than the column takes. "" when it can.
QString metinKusuru(const QString& metin, const QString& alan, int genislik);
// The memo line of a sheet row left out for one of its texts: the row as the sheet numbers it (the
// header is row 1), the sheet column and the reason. The import goes on with the next row.
QString satirAtlandi(int sayfaSatiri, const QString& sutun, const QString& neden);

// The card a sheet row belongs to: a live card (not flagged deleted) with the title, or with the
// code when one is given, both with `ve`. The title and the code travel as parameters. 0 for none;
// nothing after a failure, which the error dialog has shown.
std::optional<int> kartBul(const QString& unvan, const QString& kod, bool ve);

// One sheet row to write: the card columns and their cleaned texts, and the opening balances
// (nothing for a column not mapped or an amount that could not be read).
struct Satir {
    QList<QPair<QString, QString>> kolonlar;
    std::optional<double> borc;
    std::optional<double> alacak;
    QDate devirTarihi;
};
inline const QString kDevirBorc = QStringLiteral("DEVİR BORÇ BAKİYESİ ");
inline const QString kDevirAlacak = QStringLiteral("DEVİR ALACAK BAKİYESİ ");

struct Yazma {
    transaction::YazmaSonucu sonuc;
    int cariId = 0;
};
// Writes the row into the card `cariId` (0: a new card) with EXCELDENGELDI set, then its opening
// rows; a renamed card's movements take its new title. All of it or nothing.
Yazma satirYaz(int cariId, const Satir& satir);

} // namespace cariexcel
