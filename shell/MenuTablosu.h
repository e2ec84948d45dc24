#pragma once
// The tree menu's contents without widgets: the top-level rows per edition and settings, the items
// of each group's sub-menu with the panel's two labels, the pop-up items, which ids open a module
// (no sub-menu wanted) and the screens this build does not have yet.

#include <QList>
#include <QString>

#include <optional>

namespace menutablosu {

// Ids the main window handles itself.
inline constexpr int kAyirac = -1;          // separator row
inline constexpr int kProgramiKapat = 6000; // closes the main window through its close question
inline constexpr int kYukseltmeMesaji = 435;
inline constexpr int kSirketIslemleri = 5004;
inline constexpr int kKullaniciIslemleri = 5005;

// A row of either tree. Without a key the caption is a fixed text; a separator has id -1, image -1
// and no caption.
struct MenuSatiri {
    int id = kAyirac;
    QString bolum;      // language-file section
    QString anahtar;    // language-file key
    QString varsayilan; // default caption
    int resim = -1;     // image index in the tree's image list
    bool ayiracMi() const { return id == kAyirac; }
};

// The top-level rows in their order. Groups 200 and 250 are left out for the program id "Pendra4";
// the e-invoice group when `efaturaModulIptal` (the setting cb_efatura_modul_iptal) is set.
QList<MenuSatiri> anaMenu(const QString& programID, bool efaturaModulIptal);

// A group's sub-menu panel: title and information label (key and default in section "alt_menu";
// an empty key leaves the label empty) and the items.
struct AltMenu {
    QString baslikAnahtar;
    QString baslikVarsayilan;
    QString bilgiAnahtar;
    QString bilgiVarsayilan;
    QList<MenuSatiri> satirlar;
};
// Empty for an id that has no sub-menu (300, the separator, any other): an empty panel.
std::optional<AltMenu> altMenu(int grup);

// The pop-up menu's children of "Cari Hesap", with their fixed captions; a separator has id -1.
struct PopupSatiri {
    const char* ad;
    QString baslik;
    int id;
};
const QList<PopupSatiri>& popupSatirlari();
inline constexpr int kPopupUstResim = 5; // the image of the parent item "Cari Hesap"

// 1 for the ids after which no sub-menu is wanted (a module was opened), 0 for every other.
int menuSonucu(int id);

// Every id the dispatcher serves with a screen or a dialog (the ids of the sub-menus and the
// top-level modules), in table order; groups, the separator and 6000 are not among them.
const QList<int>& ekranKimlikleri();

} // namespace menutablosu
