#pragma once
// The rights text YETKI_JSON of a user row: menu groups closed or open, work areas read only or
// open, and one company the user is limited to. The program only keeps the text: nothing reads
// these values to restrict a menu, a screen or a company.

#include <QString>

#include <array>

namespace kullaniciyetki {

// The 31 values, each choice 0 or 1, in the order of the text.
struct Yetkiler {
    std::array<int, 16> menu{}; // "MenuKisitla": 0 "AÇIK", 1 "KAPALI"
    std::array<int, 13> alan{}; // "Yetkiler": 0 "TÜMÜ AÇIK", 1 "SADECE OKUMA"
    QString sirketAdi;          // ScrSirketAdi, empty for none
    int sirketId = 0;           // ScrSirketID, 0 for none
    bool operator==(const Yetkiler&) const = default;
};

// Member names in their order: ScrMDLCari ... ScrMDLAyarlar, ScrYetkiCari ... ScrYetkiSiparisler.
const std::array<const char*, 16>& menuUyeleri();
const std::array<const char*, 13>& alanUyeleri();

// The text: {"MenuKisitla":{...},"Yetkiler":{... ,"ScrSirketAdi":"...","ScrSirketID":n}}, members
// in order, numbers as numbers, characters below 32 and above 127 of the company name as \u escapes.
QString metin(const Yetkiler& yetkiler);

// Reads a text into `yetkiler` in the order the screen reads it: the work areas, ScrSirketID and
// ScrSirketAdi, then the menu groups. Reading stops at the first member that is missing or not of
// its kind (a choice and the id must be whole numbers, the name a text); the values before it are
// set, the rest keep what they held. A text that is not a JSON object sets nothing. Returns how
// many of the 31 values were read.
int oku(const QString& text, Yetkiler& yetkiler);

} // namespace kullaniciyetki
