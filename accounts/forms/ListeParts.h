#pragma once
// What the account and cash/bank lists, the monthly report and the pickers share: the classes
// their headers (and the cards') name, and the pieces of their layout and of their list handling that they
// build the same way (title panel, print menu, search timer, search choices, currency and group combos, the
// filtered print, the close of a docked list).

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QObject;
class QToolButton;
class QWidget;

namespace platform::db {
class Params;
class Query;
} // namespace platform::db
namespace platform::grid {
class GridView;
}
namespace platform::report {
class Report;
}

namespace listeparts {

// The title panel "pnlTitle" with its label "lblTitle" (hidden by the forms in the tabbed window
// style).
QFrame* baslikPaneli(QWidget* parent, const QString& baslik, QLabel*& etiket);

// The report items of a print menu; each prints by its text.
void raporMenusu(QMenu* menu, const QStringList& raporlar, QObject* context,
                 const std::function<void(const QString& menuText)>& yazdir);
// "YAZDIR" ("btnYazdir") with its print menu, which opens at once.
QToolButton* yazdirButonu(QWidget* parent, const char* menuAdi, QMenu*& menu);

// The search fields of the account search, the first ("Cari Adı") ticked.
QListWidget* aramaKriterListesi(QWidget* parent, const char* name, int maxHeight);
// "VE" (AND) / "VEYA" (OR).
QComboBox* sorguKosulu(QWidget* parent, const char* name);
// The balance states to filter on, by their index.
QComboBox* bakiyeDurumu(QWidget* parent, const char* name);
// The account groups, "Tümü" (0) alone until the list drops down.
QComboBox* grupSecimi(QWidget* parent, const char* name);
// The groups as they are now, the chosen one kept ("Tümü" when it is gone); each time the list
// drops down.
void grupListesiniTazele(QComboBox* grup);

// The currencies for a search ("TÜMÜ" first), the chosen one kept when it is still listed.
void paraBirimleriniYukle(QComboBox* paraBirimleri);

// Prints the list as its grid filters it: the filter goes into the query for the report and comes
// off again. `veriler` registers the report's datasets and variables.
void filtreliYazdir(platform::grid::GridView* grid, platform::db::Query* liste, const QString& sablon,
                    const std::function<void(platform::report::Report& report)>& veriler);

// Opens a list on its statement over the main connection, through the query service (a failure
// has been shown and the list stays closed).
void listeyiAc(platform::db::Query* liste, const QString& sql, const platform::db::Params& params);

// The balance of an account list's row by the sign rule: CALC_BORCBAKIYESI, CALC_ALACAKBAKIYESI
// and CALC_BAKIYEDURUM from its HSB_Borc and HSB_Alacak. `bakiyeAlanlari` adds the three fields
// and computes them as the rows are read; a list with more calculated fields adds them itself
// and calls `bakiyeyiHesapla` from its own hook.
void bakiyeAlanlari(platform::db::Query* liste);
void bakiyeyiHesapla(platform::db::Query& satir);

// A docked list closes its tab (a free-standing one, itself).
void listeyiKapat(QWidget* form);

} // namespace listeparts
