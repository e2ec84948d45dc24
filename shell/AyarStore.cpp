/*
 * Holds the program's settings as one static table of section, key, kind, default and bounds, plus
 * a per-store map of current values seeded from the defaults. Every write passes through
 * allowed(), which converts text and flags, clamps numbers and keeps the current value for an
 * out-of-range choice. load reads each setting that has a section with the current value as
 * fallback, and save writes them back; settings with an empty section live only in memory. An
 * unknown key throws std::logic_error. ayarStore() is the single process-wide instance the typed
 * getters are read from.
 */
#include "shell/AyarStore.h"

#include "platform/ini/IniFile.h"

#include <algorithm>
#include <stdexcept>

namespace shell {
namespace {

using Kind = AyarStore::Kind;

const QString kGenel = QStringLiteral("GenelAyarlar");
const QString kCari = QStringLiteral("carihesap");
// An empty section marks a setting that load and save skip, so it lasts only for the session and
// returns to its default on reset.
const QString kOturum; // session only

// Used both as the table's default and as tutarFormati's fallback for a blank value.
const QString kVarsayilanTutarFormati = QStringLiteral("###,###,##0.00#");

AyarStore::Setting textSetting(const QString& section, const char* key, const QString& value) {
    return {section, QString::fromLatin1(key), Kind::Text, value};
}

AyarStore::Setting numberSetting(const QString& section, const char* key, int value, int minimum,
                                 int maximum) {
    return {section, QString::fromLatin1(key), Kind::Number, value, minimum, maximum};
}

AyarStore::Setting flagSetting(const QString& section, const char* key, bool value) {
    return {section, QString::fromLatin1(key), Kind::Flag, value};
}

// For a choice, maximum holds the number of entries; 0 means the count is supplied later through
// setChoiceCount.
AyarStore::Setting choiceSetting(const QString& section, const char* key, int value, int count) {
    return {section, QString::fromLatin1(key), Kind::Choice, value, -1, count};
}

} // namespace

const QList<AyarStore::Setting>& AyarStore::settings() {
    using namespace ayarkey;
    // Built once, on the first call; load and save walk it in this order. cbProgramLanguage has
    // count 0, so its range comes from setChoiceCount, while cbKasaBanka_TarihFarkGun takes the 13
    // entries of tarihFarkGunleri.
    static const QList<Setting> table{
        choiceSetting(kGenel, cbProgramLanguage, 0, 0),
        textSetting(kGenel, EdtSayiFormatMiktar, QStringLiteral("###,###,##0.###")),
        textSetting(kGenel, EdtSayiFormatTutar, kVarsayilanTutarFormati),
        textSetting(kGenel, EdtYuzdeFormat, QStringLiteral("%##")),
        textSetting(kGenel, edtTarihFormat, QStringLiteral("dd.mm.yyyy")),
        textSetting(kGenel, edtSaatFormat, QStringLiteral("hh:mm")),
        numberSetting(kGenel, edtgnl_anasayfarefreshtime, 120, 0, 86400),
        flagSetting(kGenel, cb_efatura_modul_iptal, false),
        flagSetting(kCari, cariayar_AyniUnvanGirilebilir, false),
        flagSetting(kCari, cariayar_AyniChKoduGirilebilir, false),
        numberSetting(kCari, cariayar_edt_aramaSonucSayisi, 100, 0, 1000000),
        flagSetting(kOturum, cbKasaBanka_KayitTarihAralik, true),
        choiceSetting(kOturum, cbKasaBanka_TarihFarkGun, 0, int(tarihFarkGunleri().size())),
        flagSetting(kOturum, CBKodBolumuBossaKodVer, true),
        flagSetting(kOturum, edtfatura_ftrkalem_stokbirlestir, true),
        flagSetting(kOturum, cb_efatura_FaturaTarihiBugunZorunlu, false),
        textSetting(kOturum, EdtTLBirim, QStringLiteral("-TL")),
        textSetting(kOturum, EdtKurusBirim, QStringLiteral("-Krş")),
    };
    return table;
}

// Linear search by exact key. Every getter and setter below goes through here, so each of them
// throws for a key that is not in the table.
const AyarStore::Setting& AyarStore::setting(const QString& key) {
    for (const Setting& s : settings())
        if (s.key == key)
            return s;
    throw std::logic_error("no setting " + key.toStdString());
}

// An index i stored for cbKasaBanka_TarihFarkGun stands for the day count at position i: index 4
// means 5 days.
const QStringList& AyarStore::tarihFarkGunleri() {
    static const QStringList gunler = {"0",  "1",  "2",  "3",  "5",  "7",  "10",
                                       "15", "30", "45", "60", "90", "120"};
    return gunler;
}

AyarStore::AyarStore() {
    reset();
}

// Session-only values return to their defaults too; counts registered with setChoiceCount are
// kept.
void AyarStore::reset() {
    m_values.clear();
    for (const Setting& s : settings())
        m_values.insert(s.key, s.defaultValue);
}

QVariant AyarStore::allowed(const Setting& s, const QVariant& value, const QVariant& current) const {
    switch (s.kind) {
    case Kind::Text:
        return value.toString();
    case Kind::Flag:
        return value.toBool();
    case Kind::Number:
        // For example, a refresh time of 90000 is stored as 86400, and -5 as 0.
        return std::clamp(value.toInt(), s.minimum, s.maximum);
    case Kind::Choice: {
        // With count 13, indexes -1 through 12 are stored while 13 or -2 keep the current value.
        // With no known count, only values below -1 are refused.
        const int count = s.maximum > 0 ? s.maximum : m_choiceCounts.value(s.key, -1);
        const int index = value.toInt();
        if (index < -1 || (count >= 0 && index >= count))
            return current;
        return index;
    }
    }
    return current;
}

void AyarStore::set(const QString& key, const QVariant& value) {
    const Setting& s = setting(key);
    // The map key comes from the table entry, so the map never gains keys outside the table.
    m_values.insert(s.key, allowed(s, value, m_values.value(s.key)));
}

void AyarStore::load(const QString& fileName) {
    const platform::ini::IniFile ini(fileName);
    for (const Setting& s : settings()) {
        if (s.section.isEmpty())
            continue;
        const QVariant current = m_values.value(s.key);
        QVariant read;
        switch (s.kind) {
        case Kind::Text:
            // The current value is the fallback, so a key missing from the file keeps what the
            // store held.
            read = ini.readString(s.section, s.key, current.toString());
            break;
        case Kind::Flag:
            read = ini.readBool(s.section, s.key, current.toBool());
            break;
        case Kind::Number:
        case Kind::Choice:
            read = ini.readInteger(s.section, s.key, current.toInt());
            break;
        }
        // The pre-load value is passed as current, so an out-of-range choice read from the file
        // leaves the earlier value in place.
        m_values.insert(s.key, allowed(s, read, current));
    }
}

void AyarStore::save(const QString& fileName) const {
    platform::ini::IniFile ini(fileName);
    for (const Setting& s : settings()) {
        // Session-only settings are never written to the file.
        if (s.section.isEmpty())
            continue;
        const QVariant value = m_values.value(s.key);
        switch (s.kind) {
        case Kind::Text:
            ini.writeString(s.section, s.key, value.toString());
            break;
        case Kind::Flag:
            ini.writeBool(s.section, s.key, value.toBool());
            break;
        case Kind::Number:
        case Kind::Choice:
            ini.writeInteger(s.section, s.key, value.toInt());
            break;
        }
    }
}

QString AyarStore::text(const QString& key) const {
    // setting(key) validates the key, throwing when it is unknown, before the map is read.
    return m_values.value(setting(key).key).toString();
}

int AyarStore::number(const QString& key) const {
    return m_values.value(setting(key).key).toInt();
}

bool AyarStore::flag(const QString& key) const {
    return m_values.value(setting(key).key).toBool();
}

void AyarStore::setText(const QString& key, const QString& value) {
    set(key, value);
}

void AyarStore::setNumber(const QString& key, int value) {
    set(key, value);
}

void AyarStore::setFlag(const QString& key, bool value) {
    set(key, value);
}

// Only choices without a fixed count accept a count; for any other setting the call does nothing.
// The count affects later set and load calls, not the value already stored.
void AyarStore::setChoiceCount(const QString& key, int count) {
    const Setting& s = setting(key);
    if (s.kind == Kind::Choice && s.maximum == 0)
        m_choiceCounts.insert(s.key, count);
}

// ---- what the program reads --------------------------------------------------------------------

int AyarStore::programDili() const {
    return number(ayarkey::cbProgramLanguage);
}

QString AyarStore::miktarFormati() const {
    return text(ayarkey::EdtSayiFormatMiktar);
}

QString AyarStore::tutarFormati() const {
    // A blank or whitespace-only format falls back to the default mask.
    const QString format = text(ayarkey::EdtSayiFormatTutar).trimmed();
    return format.isEmpty() ? kVarsayilanTutarFormati : format;
}

QString AyarStore::yuzdeFormati() const {
    return text(ayarkey::EdtYuzdeFormat);
}

QString AyarStore::tarihFormati() const {
    return text(ayarkey::edtTarihFormat);
}

QString AyarStore::saatFormati() const {
    return text(ayarkey::edtSaatFormat);
}

// Turns the stored mask into Qt's form by upper-casing every m: dd.mm.yyyy becomes dd.MM.yyyy, and
// a blank mask gives dd.MM.yyyy.
QString AyarStore::tarihFormatiQt() const {
    QString mask = tarihFormati();
    if (mask.trimmed().isEmpty())
        return QStringLiteral("dd.MM.yyyy");
    return mask.replace(QLatin1Char('m'), QLatin1Char('M'));
}

// Maps h to H and n to m: hh:nn becomes HH:mm, and the default hh:mm also becomes HH:mm. A blank
// mask gives HH:mm.
QString AyarStore::saatFormatiQt() const {
    QString mask = saatFormati();
    if (mask.trimmed().isEmpty())
        return QStringLiteral("HH:mm");
    mask.replace(QLatin1Char('h'), QLatin1Char('H'));
    mask.replace(QLatin1Char('n'), QLatin1Char('m'));
    return mask;
}

int AyarStore::anaSayfaYenilemeSaniye() const {
    return number(ayarkey::edtgnl_anasayfarefreshtime);
}

bool AyarStore::efaturaModulIptal() const {
    return flag(ayarkey::cb_efatura_modul_iptal);
}

bool AyarStore::ayniUnvanGirilebilir() const {
    return flag(ayarkey::cariayar_AyniUnvanGirilebilir);
}

bool AyarStore::ayniCariKoduGirilebilir() const {
    return flag(ayarkey::cariayar_AyniChKoduGirilebilir);
}

int AyarStore::aramaSonucSayisi() const {
    return number(ayarkey::cariayar_edt_aramaSonucSayisi);
}

bool AyarStore::kasaBankaKayitTarihAralik() const {
    return flag(ayarkey::cbKasaBanka_KayitTarihAralik);
}

int AyarStore::kasaBankaTarihFarkGun() const {
    // The stored value is an index into tarihFarkGunleri; an index outside the list, such as -1,
    // yields 0 days.
    const int index = number(ayarkey::cbKasaBanka_TarihFarkGun);
    return index >= 0 && index < tarihFarkGunleri().size() ? tarihFarkGunleri().at(index).toInt() : 0;
}

bool AyarStore::kodBolumuBossaKodVer() const {
    return flag(ayarkey::CBKodBolumuBossaKodVer);
}

bool AyarStore::faturaKalemStokBirlestir() const {
    return flag(ayarkey::edtfatura_ftrkalem_stokbirlestir);
}

bool AyarStore::efaturaTarihiBugunZorunlu() const {
    return flag(ayarkey::cb_efatura_FaturaTarihiBugunZorunlu);
}

QString AyarStore::tlBirim() const {
    return text(ayarkey::EdtTLBirim);
}

QString AyarStore::kurusBirim() const {
    return text(ayarkey::EdtKurusBirim);
}

AyarStore& ayarStore() {
    // Created on first use and shared by the whole process; resetAyarStore restores its defaults
    // but keeps the registered choice counts.
    static AyarStore store;
    return store;
}

void resetAyarStore() {
    ayarStore().reset();
}

} // namespace shell
