/*
 * Holds the process-wide table of entry points and reports which of its slots are still unfilled.
 * entryPoints hands out one function-local static table, resetEntryPoints overwrites it with an
 * empty one, and emptySlots checks each std::function slot by name. The static_assert ties the
 * table's size to 28 function slots plus the menu map.
 */
#include "shell/EntryPoints.h"

namespace shell {

EntryPoints& entryPoints() {
    // Created on first call; every caller gets the same object.
    static EntryPoints table;
    return table;
}

void resetEntryPoints() {
    // Assigning replaces every slot and clears menuActions on the same object, so references
    // obtained earlier stay valid.
    entryPoints() = EntryPoints{};
}

// Every slot is a std::function of one size: a slot added to the table without a line below
// changes the table's size.
static_assert(sizeof(EntryPoints) ==
                  28 * sizeof(std::function<void()>) + sizeof(std::map<int, std::function<void()>>),
              "every slot of the table is checked in emptySlots");

// Checks the 28 function slots in declaration order; menuActions is not a slot and is never
// reported.
QStringList emptySlots(const EntryPoints& t) {
    QStringList empty;
    const auto check = [&](bool filled, const char* name) {
        // An empty std::function converts to false.
        if (!filled)
            empty << QString::fromLatin1(name);
    };
    check(bool(t.ayarYukle), "ayarYukle");
    check(bool(t.createAyarDb), "createAyarDb");
    check(bool(t.createSystemDb), "createSystemDb");
    check(bool(t.dbCheckNeeded), "dbCheckNeeded");
    check(bool(t.dbCreateShow), "dbCreateShow");
    check(bool(t.paletteColour), "paletteColour");
    check(bool(t.loginFormAc), "loginFormAc");
    check(bool(t.loginCbClose), "loginCbClose");
    check(bool(t.setLoginProgInfo), "setLoginProgInfo");
    check(bool(t.yukleParaBirim), "yukleParaBirim");
    check(bool(t.ilkKayitlar), "ilkKayitlar");
    check(bool(t.startIntegratorLogin), "startIntegratorLogin");
    check(bool(t.efaturaUserBagla), "efaturaUserBagla");
    check(bool(t.efaturaGonder), "efaturaGonder");
    check(bool(t.efaturaOnizleme), "efaturaOnizleme");
    check(bool(t.efaturaTaslakGonder), "efaturaTaslakGonder");
    check(bool(t.efaturaDurumGuncelle), "efaturaDurumGuncelle");
    check(bool(t.efaturaStilDosyasi), "efaturaStilDosyasi");
    check(bool(t.efaturaHtmlGoster), "efaturaHtmlGoster");
    check(bool(t.efaturaIndir), "efaturaIndir");
    check(bool(t.dashboardStart), "dashboardStart");
    check(bool(t.dashboardStartTabShown), "dashboardStartTabShown");
    check(bool(t.dashboardShowStatusPage), "dashboardShowStatusPage");
    check(bool(t.settingsFormShow), "settingsFormShow");
    check(bool(t.aktarOstrikaAc), "aktarOstrikaAc");
    check(bool(t.aktarPendra3Ac), "aktarPendra3Ac");
    check(bool(t.efaturaStatu), "efaturaStatu");
    check(bool(t.efaturaDurumTXT), "efaturaDurumTXT");
    // An empty list means every slot is filled.
    return empty;
}

} // namespace shell
