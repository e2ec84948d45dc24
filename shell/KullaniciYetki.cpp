/*
 * Converts a user's rights between the Yetkiler struct and its JSON text. metin builds the text
 * with the JSON writer, nesting the menu-group object and the work-area object (which also carries
 * the company name and id) under one root, and oku parses it back with QJsonDocument. Both walk
 * the fixed name tables menuUyeleri and alanUyeleri, so index i of each array always pairs with
 * the i-th name, and reordering a table changes both the written text and what is read.
 */
#include "shell/KullaniciYetki.h"

#include "data/common/JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <optional>

namespace kullaniciyetki {

namespace {

const QString kMenuKisitla = QStringLiteral("MenuKisitla");
const QString kYetkiler = QStringLiteral("Yetkiler");
const QString kSirketAdi = QStringLiteral("ScrSirketAdi");
const QString kSirketId = QStringLiteral("ScrSirketID");

// Accepts only a JSON number that is whole and within the int magnitude bound. A missing member, a
// string such as "1", 1.5 or 3e9 each give nullopt, so a bad value stops the reading instead of
// being truncated.
std::optional<int> tamSayi(const QJsonObject& o, const QString& name) {
    const QJsonValue v = o.value(name);
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != std::floor(d) || std::abs(d) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(d);
}

// Reads the members `names` of `o` into `values` in their order, counting each one read into
// `okunan`; false at the first that is missing or no whole number.
template <std::size_t N>
bool tamSayilar(const QJsonObject& o, const std::array<const char*, N>& names, std::array<int, N>& values,
                int& okunan) {
    for (std::size_t i = 0; i < N; ++i) {
        const auto v = tamSayi(o, QString::fromLatin1(names[i]));
        if (!v)
            return false;
        values[i] = *v;
        // okunan counts each member, not each call, so a stop partway through an array still
        // reports how many of its values were set.
        ++okunan;
    }
    return true;
}

} // namespace

const std::array<const char*, 16>& menuUyeleri() {
    static const std::array<const char*, 16> names{
        "ScrMDLCari",   "ScrMDLKasa",     "ScrMDLBanka",     "ScrMDLStok",
        "ScrMDLFatura", "ScrMDLIrsaliye", "ScrMDLSiparis",   "ScrMDLGelirGider",
        "ScrMDLCek",    "ScrMDLSenet",    "ScrMDLPerakende", "ScrMDLDepo",
        "ScrMDLUretim", "ScrMDLPersonel", "ScrMDLTServis",   "ScrMDLAyarlar"};
    return names;
}

const std::array<const char*, 13>& alanUyeleri() {
    static const std::array<const char*, 13> names{
        "ScrYetkiCari",        "ScrYetkiCariHareket",     "ScrYetkiKasaHareket", "ScrYetkiKasalar",
        "ScrYetkiStoklar",     "ScrYetkiStokHareket",     "ScrYetkiFaturalar",   "ScrYetkiIrsaliyeler",
        "ScrYetkiPersoneller", "ScrYetkiPersonelHareket", "ScrYetkiCekler",      "ScrYetkiSenetler",
        "ScrYetkiSiparisler"};
    return names;
}

QString metin(const Yetkiler& yetkiler) {
    using jsonwriter::Kacis;
    using jsonwriter::Nesne;
    Nesne menu(Kacis::Ascii);
    for (std::size_t i = 0; i < yetkiler.menu.size(); ++i)
        menu.raw(QString::fromLatin1(menuUyeleri()[i]), QString::number(yetkiler.menu[i]));
    Nesne alan(Kacis::Ascii);
    for (std::size_t i = 0; i < yetkiler.alan.size(); ++i)
        alan.raw(QString::fromLatin1(alanUyeleri()[i]), QString::number(yetkiler.alan[i]));
    // The company name goes through member, so it is quoted and escaped. Every other value is
    // written raw as a bare number, e.g. menu[3]=1 gives "ScrMDLStok":1.
    alan.member(kSirketAdi, yetkiler.sirketAdi);
    alan.raw(kSirketId, QString::number(yetkiler.sirketId));
    // The inner objects' finished texts are embedded raw, so MenuKisitla comes before Yetkiler in
    // the output, although oku reads Yetkiler first.
    return Nesne(Kacis::Ascii).raw(kMenuKisitla, menu.text()).raw(kYetkiler, alan.text()).text();
}

int oku(const QString& text, Yetkiler& yetkiler) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return 0;
    const QJsonObject root = doc.object();
    int okunan = 0;

    const QJsonObject alan = root.value(kYetkiler).toObject();
    // A failure here returns between 0 and 12 and leaves the id, the name and every menu value
    // untouched.
    if (!tamSayilar(alan, alanUyeleri(), yetkiler.alan, okunan))
        return okunan;
    const auto id = tamSayi(alan, kSirketId);
    if (!id)
        return okunan;
    yetkiler.sirketId = *id;
    ++okunan;
    const QJsonValue ad = alan.value(kSirketAdi);
    if (!ad.isString())
        return okunan;
    yetkiler.sirketAdi = ad.toString();
    ++okunan;

    // The result is not needed because okunan already holds the count; a full text gives 13 + 1 +
    // 1 + 16 = 31.
    tamSayilar(root.value(kMenuKisitla).toObject(), menuUyeleri(), yetkiler.menu, okunan);
    return okunan;
}

} // namespace kullaniciyetki
