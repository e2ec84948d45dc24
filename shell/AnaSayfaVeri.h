#pragma once
// The start page's data without a widget: the files the dashboard's local pages read (the lists
// of "data-start.dat" and the chart pairs of a year), the queries behind them, the chart years,
// the refresh interval, the agenda query and the information-page form. Every file is written
// under a temporary name and renamed, so a page reads the old file or the new one, never half.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace platform::db {
class Connection;
}

namespace anasayfa {

// "###,###,##0.00" with the Turkish separators: 1234.5 is "1.234,50".
QString paraMetni(double value);
// "########0.00" with a dot and no grouping: 1234.5 is "1234.50".
QString grafikSayisi(double value);
// A date or date-time in the process's short date and long time form; a midnight time is left
// out; null is the empty text.
QString tarihMetni(const QVariant& value);

// ---- data-start.dat ---------------------------------------------------------------------------

inline constexpr const char* kBaslangicDosyasi = "data-start.dat";

// The four lists as one ASCII JSON object, from the main connection as of `simdi`. Throws DbError.
QByteArray baslangicVerisi(platform::db::Connection& connection, const QDateTime& simdi);

// ---- the charts -------------------------------------------------------------------------------

enum class Grafik { Cari, Kasa, Banka, Pos };
inline constexpr Grafik kGrafikler[] = {Grafik::Cari, Grafik::Kasa, Grafik::Banka, Grafik::Pos};

// One month of a chart in one currency: debit (out), credit (in) and what remains. Amounts of two
// currencies are never added: each currency has its own rows.
struct AySatiri {
    int ay = 0;
    double borc = 0.0;
    double alacak = 0.0;
    double kalan = 0.0;
    QString paraBirimi; // PARABIRIMID of the movements; empty for rows without one
};

// "data-cari-grafik.dat" / "data-cari-grafik.html", "kasadurum-grafik.dat" / "kasadurum-table.html", ...
QString grafikDosyasi(Grafik grafik);
QString tabloDosyasi(Grafik grafik);

// The months of the year with movements, one row per month and currency, in month order and, within
// a month, in currency order. Throws DbError.
QList<AySatiri> grafikSatirlari(platform::db::Connection& connection, Grafik grafik, int yil);
// The chart JSON and the table fragment: UTF-8 with a byte-order mark, one line and CR LF. The labels
// are the months; each currency has its own pair of data sets, and each month and currency its own
// table row. Rows of one currency alone are written as they always were; with several, the data
// sets and the table's month cells carry the currency's code.
QByteArray grafikJson(Grafik grafik, const QList<AySatiri>& satirlar);
QByteArray grafikTablosu(Grafik grafik, const QList<AySatiri>& satirlar);

// ---- writing ----------------------------------------------------------------------------------

// Writes "data-start.dat" into `klasor` (the dashboard's "data" folder). Query errors throw
// DbError; a write error returns false with the reason and leaves the previous file.
bool baslangicYaz(platform::db::Connection& connection, const QString& klasor, const QDateTime& simdi,
                  QString* hata = nullptr);
// Writes the eight chart files of the year. A pair that cannot be written is skipped (false);
// query errors throw DbError.
bool grafiklerYaz(platform::db::Connection& connection, const QString& klasor, int yil,
                  QString* hata = nullptr);

// ---- the rest ---------------------------------------------------------------------------------

// The chart years: this year, the next, then every earlier year down to the oldest year with
// movements, each once. `enEskiYil` 0: no movements.
QList<int> yilListesi(int buYil, int enEskiYil);
// The year of the oldest live movement of the company period; 0 when there is none. Throws DbError.
int enEskiHareketYili(platform::db::Connection& connection);

// The refresh interval of the setting (seconds), in ms: at least 15 s.
int yenilemeAraligiMs(int ayarSaniye);
inline constexpr int kEnAzYenilemeMs = 15000;

// The agenda's events (the main-prefix table), open ones only; neutral dialect.
QString ajandaSQL();
QString ajandaTablosu();

// The information page: the maker's address (empty without the installation setting) and its form.
QString bilgiSayfasiAdresi();
struct ProgramBilgisi {
    QString programAdi;
    QString programId;
    QString dbTuru;
    bool istemci = false;
    QString surum;
    double surumId = 0.0;
};
// The fields in order, as text; the browser encodes them.
QList<QPair<QString, QString>> bilgiFormu(const ProgramBilgisi& bilgi);

} // namespace anasayfa
