#pragma once
// What the account list computes without a window: its totals statement, the result count it
// searches with, the question of its card delete and its print menu. The search itself is the
// statement pane's (carihareket::paneSQL over every currency).

#include "accounts/CariHareketListe.h"

#include <QList>
#include <QString>

namespace cariliste {

using carihareket::Statement;

// The balance per currency over every live movement that has an account, whatever the list's
// filters or the card's state: types 3, 7, 50 (staff) and 100 on stay out. PARABIRIMID, topBORC,
// topALACAK.
Statement toplamSQL();

// The result count of the search: the stored count when it is a whole number above 0, otherwise the
// setting's when that is above 0, otherwise 100.
int sonucSayisi(const QString& kayitli, int ayar);

// The question before a card is deleted (no live movement) or marked old (live movements).
QString silSorusu(int canliHareketSayisi);

// The print menu: item text and template below the report folder.
struct Rapor {
    QString menu;
    QString sablon;
};
const QList<Rapor>& raporlar();

} // namespace cariliste
