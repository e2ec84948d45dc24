#pragma once
// What the monthly account report computes without a window: the years it offers, its statement
// (one row per account and currency with the year's and each month's debit and credit sums, the
// month split left to the database so that both engines run it) and its report variable.

#include "accounts/CariHareketListe.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cariaylik {

// The current year first (the selected one), the next year, then every earlier year down to the
// oldest year with data; each year once. An oldest year after the current one adds nothing.
QList<int> yilListesi(int buYil, int enEskiYil);

// The statement that reads the oldest movement date ("ILKTARIH") of the period.
QString enEskiTarihSQL();

// The report's search as typed values.
struct Filtre {
    int yil = 0;
    QString paraBirimi;    // "-" or shorter than three characters: every currency
    QString aramaMetni;    // the search box
    bool cariAdi = true;   // "Cari Adı Ara"
    bool cariKodu = false; // "Cari Kodu Ara"
    bool vergiNo = false;  // "Vergi No"
    bool sehir = false;    // "Şehir Ara"
    int grupID = 0;        // 0: "Tümü"
};

// The month words of the inner and outer columns, January first ("Ocak", "Subat", ... "ARALIK").
const QStringList& ayAdlari();

// The statement in the neutral dialect (its "#CASE_WHEN" pieces still to translate), with the
// typed values as parameters.
carihareket::Statement raporSQL(const Filtre& f);

// The value of the report variable "IslemYili": the year between quotes, closed by a blank.
QString islemYiliDegiskeni(int yil);

} // namespace cariaylik
