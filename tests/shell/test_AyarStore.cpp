// The settings store: its design-time defaults and what the program reads of them, quilba-ayar.ini
// written and read back (sections, keys, order, value forms), values written by hand, a missing
// file and one that cannot be read or replaced.

#include "platform/ini/IniFile.h"
#include "shell/AyarStore.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using platform::ini::IniFile;
using shell::AyarStore;
namespace ayarkey = shell::ayarkey;

// Every setting with its default and a changed value, as the file writes them.
struct Value {
    // Key name as ayarkey gives it. fromLatin1 turns it into the QString the store is looked up
    // by, and the same text is the INI key when the setting is persisted.
    const char* key;
    // Default in the file's text form: flags as 0 or 1, numbers and choice indexes in decimal, and
    // texts as they are.
    const char* defaultText;
    // Every changed text differs from its default, so a value that was not written or not read
    // back shows up as the default. The language's "2" is the last index that the three-entry list
    // set in SetUp accepts.
    const char* changedText;
};
const Value kValues[] = {
    {ayarkey::cbProgramLanguage, "0", "2"},
    {ayarkey::EdtSayiFormatMiktar, "###,###,##0.###", "#,##0.##"},
    {ayarkey::EdtSayiFormatTutar, "###,###,##0.00#", "#,##0.00"},
    {ayarkey::EdtYuzdeFormat, "%##", "%#.#"},
    {ayarkey::edtTarihFormat, "dd.mm.yyyy", "dd/mm/yy"},
    {ayarkey::edtSaatFormat, "hh:mm", "hh:mm:ss"},
    {ayarkey::edtgnl_anasayfarefreshtime, "120", "45"},
    {ayarkey::cb_efatura_modul_iptal, "0", "1"},
    {ayarkey::cariayar_AyniUnvanGirilebilir, "0", "1"},
    {ayarkey::cariayar_AyniChKoduGirilebilir, "0", "1"},
    {ayarkey::cariayar_edt_aramaSonucSayisi, "100", "250"},
    {ayarkey::cbKasaBanka_KayitTarihAralik, "1", "0"},
    {ayarkey::cbKasaBanka_TarihFarkGun, "0", "8"},
    {ayarkey::CBKodBolumuBossaKodVer, "1", "0"},
    {ayarkey::edtfatura_ftrkalem_stokbirlestir, "1", "0"},
    {ayarkey::cb_efatura_FaturaTarihiBugunZorunlu, "0", "1"},
    {ayarkey::EdtTLBirim, "-TL", "-USD"},
    {ayarkey::EdtKurusBirim, "-Krş", "-Cent"},
};

// Reads a setting back in the text form kValues uses, choosing the getter by the setting's
// declared kind. Flag gives "1" or "0", while Number and Choice give the decimal integer, so
// number() 120 compares equal to "120".
QString textOf(const AyarStore& store, const QString& key) {
    switch (AyarStore::setting(key).kind) {
    case AyarStore::Kind::Text:
        return store.text(key);
    case AyarStore::Kind::Flag:
        return store.flag(key) ? QStringLiteral("1") : QStringLiteral("0");
    case AyarStore::Kind::Number:
    case AyarStore::Kind::Choice:
        return QString::number(store.number(key));
    }
    // Reached only when kind holds none of the four enumerators; the empty string then fails every
    // comparison.
    return {};
}

// Inverse of textOf. Only the exact text "1" sets a flag, and a non-numeric text for a number
// becomes 0 through QString::toInt.
void setText(AyarStore& store, const QString& key, const QString& text) {
    switch (AyarStore::setting(key).kind) {
    case AyarStore::Kind::Text:
        store.setText(key, text);
        break;
    case AyarStore::Kind::Flag:
        store.setFlag(key, text == QLatin1String("1"));
        break;
    case AyarStore::Kind::Number:
    case AyarStore::Kind::Choice:
        store.setNumber(key, text.toInt());
        break;
    }
}

// A setting with an empty section is session-only: save writes no key for it, and the next start
// keeps its default.
bool persisted(const char* key) {
    return !AyarStore::setting(QString::fromLatin1(key)).section.isEmpty();
}

class AyarStoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates the ini folder inside the test program folder, so that save has a directory for
        // quilba-ayar.ini.
        QDir().mkpath(prog.file(QStringLiteral("ini")));
        // Gives the language choice three entries, indexes 0 to 2. Index 2 is then taken and 3
        // refused, as AChoiceOutsideItsListIsRefused checks.
        store.setChoiceCount(QString::fromLatin1(ayarkey::cbProgramLanguage), 3);
    }
    // The first test changes the shared store from shell::ayarStore(), so it is put back to its
    // defaults for the tests that follow.
    void TearDown() override { shell::resetAyarStore(); }

    QString iniFile() const { return prog.file(QStringLiteral("ini/quilba-ayar.ini")); }
    void changeAll(AyarStore& s) const {
        for (const Value& v : kValues)
            setText(s, QString::fromLatin1(v.key), QString::fromUtf8(v.changedText));
    }

    testenv::ProgramFolder prog;
    AyarStore store;
};

// A freshly constructed store already holds every default, so the first loop checks them before
// anything is changed.
TEST_F(AyarStoreFile, TheStoreStartsAndIsResetAtTheDesignTimeDefaults) {
    for (const Value& v : kValues)
        EXPECT_EQ(textOf(store, QString::fromLatin1(v.key)), QString::fromUtf8(v.defaultText)) << v.key;

    // Changes the process-wide store rather than the fixture's own, so the second loop shows that
    // resetAyarStore undoes every change.
    changeAll(shell::ayarStore());
    shell::resetAyarStore();
    const AyarStore& s = shell::ayarStore();
    for (const Value& v : kValues)
        EXPECT_EQ(textOf(s, QString::fromLatin1(v.key)), QString::fromUtf8(v.defaultText)) << v.key;

    // What the program reads of them.
    struct Reading {
        const char* what;
        QVariant value;
        QVariant expected;
    };
    // Each getter's typed result sits in a QVariant next to its expected value. The expected
    // values show the type each getter returns: an int for the language and the day span, a bool
    // for flags, a string for formats and units.
    const Reading readings[] = {
        {"programDili", s.programDili(), 0},
        {"miktarFormati", s.miktarFormati(), QStringLiteral("###,###,##0.###")},
        {"tutarFormati", s.tutarFormati(), QStringLiteral("###,###,##0.00#")},
        {"yuzdeFormati", s.yuzdeFormati(), QStringLiteral("%##")},
        {"tarihFormati", s.tarihFormati(), QStringLiteral("dd.mm.yyyy")},
        {"saatFormati", s.saatFormati(), QStringLiteral("hh:mm")},
        {"anaSayfaYenilemeSaniye", s.anaSayfaYenilemeSaniye(), 120},
        {"efaturaModulIptal", s.efaturaModulIptal(), false},
        {"ayniUnvanGirilebilir", s.ayniUnvanGirilebilir(), false},
        {"ayniCariKoduGirilebilir", s.ayniCariKoduGirilebilir(), false},
        {"aramaSonucSayisi", s.aramaSonucSayisi(), 100},
        {"kasaBankaKayitTarihAralik", s.kasaBankaKayitTarihAralik(), true},
        {"kasaBankaTarihFarkGun", s.kasaBankaTarihFarkGun(), 0},
        {"kodBolumuBossaKodVer", s.kodBolumuBossaKodVer(), true},
        {"faturaKalemStokBirlestir", s.faturaKalemStokBirlestir(), true},
        {"efaturaTarihiBugunZorunlu", s.efaturaTarihiBugunZorunlu(), false},
        {"tlBirim", s.tlBirim(), QStringLiteral("-TL")},
        {"kurusBirim", s.kurusBirim(), QStringLiteral("-Krş")},
    };
    for (const Reading& r : readings)
        EXPECT_EQ(r.value, r.expected) << r.what;
}

TEST_F(AyarStoreFile, SavingWritesExactlyThePersistedKeysAndTheNextStartReadsThemBack) {
    changeAll(store);
    // The file does not exist yet, so this save also creates it, holding the values changeAll set.
    store.save(iniFile());

    const IniFile ini(iniFile());
    // Exactly two sections, in this order; session-only settings add no section.
    EXPECT_EQ(ini.sections(), (QStringList{"GenelAyarlar", "carihesap"}));
    QStringList genel, cari;
    // Builds the expected key list of each section in kValues order, skipping session-only keys,
    // and checks each written value against the changed text.
    for (const Value& v : kValues) {
        if (!persisted(v.key))
            continue;
        const QString section = AyarStore::setting(QString::fromLatin1(v.key)).section;
        (section == QLatin1String("GenelAyarlar") ? genel : cari) << QString::fromLatin1(v.key);
        EXPECT_EQ(ini.readString(section, QString::fromLatin1(v.key)), QString::fromUtf8(v.changedText))
            << v.key;
    }
    // In their order, and none of the session-only settings.
    EXPECT_EQ(ini.keys(QStringLiteral("GenelAyarlar")), genel);
    EXPECT_EQ(ini.keys(QStringLiteral("carihesap")), cari);

    // A separate store with the same choice count as SetUp gives the fixture's, so the saved
    // language index 2 is accepted when read.
    AyarStore next; // as the next start has it
    next.setChoiceCount(QString::fromLatin1(ayarkey::cbProgramLanguage), 3);
    next.load(iniFile());
    // Persisted keys come back changed. Session-only ones keep their defaults because the file
    // names none of them.
    for (const Value& v : kValues)
        EXPECT_EQ(textOf(next, QString::fromLatin1(v.key)),
                  QString::fromUtf8(persisted(v.key) ? v.changedText : v.defaultText))
            << v.key;
    // The day span is a choice. Index 8 set on store reads as 30 days, while next still holds
    // index 0, read as 0 days, because that key is session-only.
    EXPECT_EQ(next.kasaBankaTarihFarkGun(), 0);
    EXPECT_EQ(store.kasaBankaTarihFarkGun(), 30); // the ninth day span
}

TEST_F(AyarStoreFile, AMissingFileOrKeyKeepsTheValuesAndNoFileIsMade) {
    changeAll(store);
    // Loading a file that does not exist changes no value and creates no file.
    store.load(iniFile());
    for (const Value& v : kValues)
        EXPECT_EQ(textOf(store, QString::fromLatin1(v.key)), QString::fromUtf8(v.changedText)) << v.key;
    EXPECT_FALSE(QFile::exists(iniFile()));

    // A file with a single key: on load only that setting changes, and every other one keeps its
    // changed value rather than going back to the default.
    IniFile(iniFile()).writeString(QStringLiteral("GenelAyarlar"), QStringLiteral("EdtYuzdeFormat"),
                                   QStringLiteral("%#"));
    store.load(iniFile());
    EXPECT_EQ(store.yuzdeFormati(), QStringLiteral("%#"));
    EXPECT_EQ(store.miktarFormati(), QStringLiteral("#,##0.##"));
}

TEST_F(AyarStoreFile, ValuesWrittenByHandAreReadAndBadOnesKeepTheValue) {
    IniFile ini(iniFile());
    const QString genel = QStringLiteral("GenelAyarlar");
    const QString cari = QStringLiteral("carihesap");
    // 7 lies beyond the three language entries, so the language stays at 0.
    ini.writeString(genel, QStringLiteral("cbprogramlanguage"), QStringLiteral("7")); // no such language
    // Not a number, so the refresh time keeps 120.
    ini.writeString(genel, QStringLiteral("edtgnl_anasayfarefreshtime"), QStringLiteral("abc"));
    // A text setting takes any text, even one shaped unlike its default.
    ini.writeString(genel, QStringLiteral("EdtSayiFormatTutar"), QStringLiteral("0.00"));
    // "-1" reads as true for a flag.
    ini.writeString(genel, QStringLiteral("cb_efatura_modul_iptal"), QStringLiteral("-1"));
    // "$20" is read as hexadecimal 20, which is 32, as the check below expects.
    ini.writeString(cari, QStringLiteral("cariayar_edt_aramaSonucSayisi"), QStringLiteral("$20"));
    // Not a number, so the flag keeps false.
    ini.writeString(cari, QStringLiteral("cariayar_AyniUnvanGirilebilir"), QStringLiteral("evet"));
    // Written by company creation, read by nothing: the store neither reads nor drops it.
    ini.writeBool(genel, QStringLiteral("cb_efatura_modulkullan"), true);

    store.load(iniFile());
    EXPECT_EQ(store.programDili(), 0);
    EXPECT_EQ(store.anaSayfaYenilemeSaniye(), 120);
    EXPECT_EQ(store.tutarFormati(), QStringLiteral("0.00"));
    EXPECT_TRUE(store.efaturaModulIptal());
    EXPECT_EQ(store.aramaSonucSayisi(), 32);
    EXPECT_FALSE(store.ayniUnvanGirilebilir());

    // Numbers stay in their range, as the form's spin box keeps them.
    ini.writeInteger(cari, QStringLiteral("cariayar_edt_aramaSonucSayisi"), 2000000);
    ini.writeInteger(genel, QStringLiteral("edtgnl_anasayfarefreshtime"), -5);
    store.load(iniFile());
    EXPECT_EQ(store.aramaSonucSayisi(), 1000000);
    EXPECT_EQ(store.anaSayfaYenilemeSaniye(), 0);

    // Saving rewrites the file but keeps the key that no setting owns, with the "1" that writeBool
    // wrote.
    store.save(iniFile());
    EXPECT_EQ(IniFile(iniFile()).readString(genel, QStringLiteral("cb_efatura_modulkullan")),
              QStringLiteral("1"));
}

TEST_F(AyarStoreFile, AChoiceOutsideItsListIsRefused) {
    const QString gun = QString::fromLatin1(ayarkey::cbKasaBanka_TarihFarkGun);
    struct Case {
        int index;
        int days;
    };
    // Each index is set on top of the one before. 13 and -2 are refused, so 8's 30 days and then
    // 12's 120 days stay. 12 and -1 are taken, and -1 reads as 0 days.
    for (const Case& c : {Case{8, 30}, Case{13, 30}, Case{12, 120}, Case{-2, 120}, Case{-1, 0}}) {
        store.setNumber(gun, c.index);
        EXPECT_EQ(store.kasaBankaTarihFarkGun(), c.days) << c.index;
    }
    const QString dil = QString::fromLatin1(ayarkey::cbProgramLanguage);
    // With three languages, 2 is taken and the following 3 is refused, so the language stays at 2.
    store.setNumber(dil, 2);
    store.setNumber(dil, 3);
    EXPECT_EQ(store.programDili(), 2);
}

TEST_F(AyarStoreFile, AFileThatCannotBeReadIsLeftAsItIsAndSavingSaysWhy) {
    // A folder where the file should be: nothing can be read from it, nor can it be replaced.
    ASSERT_TRUE(QDir().mkpath(iniFile()));
    // Nothing can be read from a directory, so every default stays.
    store.load(iniFile());
    for (const Value& v : kValues)
        EXPECT_EQ(textOf(store, QString::fromLatin1(v.key)), QString::fromUtf8(v.defaultText)) << v.key;

    try {
        // Must throw. The message names the path and says the file could not be written because it
        // could not be read.
        store.save(iniFile());
        ADD_FAILURE() << "saved over a folder";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("\"%1\" dosyası okunamadığı için yazılamadı: ").arg(iniFile())))
            << e.what();
    }
    // The directory at the file's path is still there after the failed save.
    EXPECT_TRUE(QFileInfo(iniFile()).isDir());
}

} // namespace
