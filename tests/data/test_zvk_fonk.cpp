/*
 * Tests the general helpers: month names, switching the process and user formats to Turkish
 * numbers and dates, money formatting, reading and writing INI values in plain or scrambled form,
 * registry entries for browser emulation, question dialogs answered through a scripted provider,
 * and finding, killing and starting processes by executable name. The fixture deletes the registry
 * store file and resets the format settings before and after each test. It also points the
 * installation folder at a temporary program folder. As a result, no test sees another test's
 * registry writes, locale changes or installation settings.
 */
#include "data/common/KurulumAyar.h"
#include "data/common/zvk_fonk.h"
#include "data/common/zvk_guvenlik.h"
#include "platform/ini/IniFile.h"
#include "platform/locale/Locale.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace loc = platform::locale;
using platform::ini::IniFile;

namespace {

class FonkTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(platform::registry::storeFileName());
        loc::resetFormatSettings();
        // Installation settings are looked up in this temporary folder, so the scramble key and
        // INI helpers start from an empty setup.
        kurulum::setFolder(folder.path());
    }
    void TearDown() override {
        // The folder is cleared while the member folder still exists, so the installation path
        // never outlives the directory it names.
        kurulum::setFolder({});
        QFile::remove(platform::registry::storeFileName());
        loc::resetFormatSettings();
    }
    testenv::ProgramFolder folder;
};

// Indexes 0 and 13 lie outside the twelve months and give a dash, as -1 does; months 1 to 12 give
// upper-case Turkish names written with dotted capitals such as NİSAN.
TEST(MonthName, TurkishUpperCaseNamesAndADash) {
    const char* names[] = {"-",      "OCAK",    "ŞUBAT", "MART", "NİSAN", "MAYIS",  "HAZİRAN",
                           "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK", "-"};
    for (int month = 0; month <= 13; ++month)
        EXPECT_EQ(fnk_MonthName(month), QString::fromUtf8(names[month])) << month;
    EXPECT_EQ(fnk_MonthName(-1), "-");
}

TEST_F(FonkTest, SetTurkishLocaleSetsTheProcessAndTheUsersRegionalValues) {
    // A new user's regional values change; a second call finds them Turkish already.
    EXPECT_TRUE(fnk_SetTurkishLocale());
    EXPECT_FALSE(fnk_SetTurkishLocale());
    // After the switch the process format holds currency format 3, negative format 8, two currency
    // decimals, a point for thousands and a comma for decimals, so 4.3 prints as "4,3" and dates
    // as dd.MM.yyyy.
    const loc::FormatSettings& fs = loc::formatSettings();
    EXPECT_EQ(fs.currencyFormat, 3);
    EXPECT_EQ(fs.negCurrFormat, 8);
    EXPECT_EQ(fs.currencyDecimals, 2);
    EXPECT_EQ(fs.thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(fs.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(fs.dateSeparator, QLatin1Char('.'));
    EXPECT_EQ(fs.shortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(fs.timeSeparator, QLatin1Char(':'));
    EXPECT_EQ(fs.shortTimeFormat, "hh:mm");
    EXPECT_EQ(loc::floatToStr(4.3), "4,3");
    EXPECT_EQ(loc::dateToStr(QDate(2025, 11, 1)), "01.11.2025");

    const struct {
        const char* name;
        const char* value;
    } regional[] = {
        {"sShortDate", "dd.MM.yyyy"}, {"sDecimal", ","},  {"sThousand", "."}, {"sMonDecimalSep", ","},
        {"sMonThousandSep", "."},     {"iCurrency", "3"}, {"iNegCurr", "8"}};
    // The user's regional values are stored as text, so iCurrency reads back as "3" rather than a
    // number.
    for (const auto& r : regional)
        EXPECT_EQ(loc::userRegionalValue(1055, r.name), r.value) << r.name;

    // The updater, started later, reads numbers with these values without setting any itself.
    const loc::FormatSettings user = loc::userFormatSettings();
    EXPECT_EQ(user.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(user.dateSeparator, QLatin1Char('.'));
}

// Amounts are rounded to two decimals with Turkish separators: 0.005 gives 0,01, 999.999 carries
// into 1.000,00, and -0.001 rounds to zero and shows no minus sign.
TEST_F(FonkTest, FormatMoneyUsesTheProcessFormat) {
    fnk_SetTurkishLocale();
    const struct {
        double amount;
        const char* text;
    } cases[] = {{1234.5, "1.234,50"},  {0.0, "0,00"},   {-0.001, "0,00"},
                 {1e6, "1.000.000,00"}, {0.005, "0,01"}, {-1234567.891, "-1.234.567,89"},
                 {999.999, "1.000,00"}};
    for (const auto& c : cases)
        EXPECT_EQ(fnk_FormatMoney(c.amount), c.text) << c.amount;
}

TEST_F(FonkTest, IniValueRoundTripsEveryKindPlainAndScrambled) {
    fnk_SetTurkishLocale();
    const QString file = folder.file("deneme.ini");
    const struct {
        int kind;
        QVariant value;
        QVariant fallback;
        const char* plainText; // as stored without scrambling
    } cases[] = {
        {ikString, QString::fromUtf8("Şifre=gizli; İĞÜ"), QString("yok"), "Şifre=gizli; İĞÜ"},
        {ikInteger, -42, 7, "-42"},
        {ikBoolean, true, false, "1"},
        {ikFloat, 4.3, 1.5, "4,3"},
    };
    // Each kind gets its own key per mode, so no read sees a value written by an earlier round.
    for (const auto& c : cases) {
        for (const bool scramble : {false, true}) {
            const QString key = QString("k%1_%2").arg(c.kind).arg(scramble);
            // In these calls true reads and false writes; a read of a key that does not exist yet
            // returns the fallback unchanged.
            EXPECT_EQ(fnk_IniValue(file, "Bolum", key, c.fallback, c.kind, true, scramble), c.fallback)
                << key.toStdString();
            fnk_IniValue(file, "Bolum", key, c.value, c.kind, false, scramble);
            EXPECT_EQ(fnk_IniValue(file, "Bolum", key, c.fallback, c.kind, true, scramble), c.value)
                << key.toStdString();
            // The raw file text shows the stored form: plain mode keeps the formatted text, so a
            // float is stored with a comma as "4,3" and a boolean as "1", while scrambled mode
            // stores other text that decodes to the same string with the installation key.
            const QString stored = IniFile(file).readString("Bolum", key);
            if (scramble) {
                EXPECT_NE(stored, QString::fromUtf8(c.plainText));
                EXPECT_EQ(fnk_ScrambleDecode(stored, scrambleKey().key), QString::fromUtf8(c.plainText));
            } else {
                EXPECT_EQ(stored, QString::fromUtf8(c.plainText));
            }
        }
    }
}

// A value that cannot be read gives the fallback rather than an error: plain text in scrambled
// mode and scrambled non-numeric text read as an integer both return the default, and the unknown
// kind 9 returns the passed value without writing it.
TEST_F(FonkTest, IniValueFallsBackWhenAValueDoesNotRead) {
    const QString file = folder.file("deneme.ini");
    IniFile(file).writeString("a", "acik", "düz metin!"); // not scrambled at all
    EXPECT_EQ(fnk_IniValue(file, "a", "acik", "varsayilan", ikString, true, true), "varsayilan");
    IniFile(file).writeString("a", "sayi", fnk_ScrambleEncode("on iki", scrambleKey().key));
    EXPECT_EQ(fnk_IniValue(file, "a", "sayi", 5, ikInteger, true, true), 5);
    EXPECT_EQ(fnk_IniValue(file, "a", "x", "v", 9, false, false), "v"); // unknown kind: nothing written
    EXPECT_FALSE(IniFile(file).valueExists("a", "x"));
}

// One call writes the same value, 11000, for the executable's base name under both the local
// machine key and the current user's key.
TEST_F(FonkTest, BrowserEmulationGoesUnderBothKeys) {
    fnk_SetBrowserEmulation("/opt/Sorvanta/Pendra4/Pendra4");
    platform::registry::Registry machine(platform::registry::RootKey::LocalMachine);
    ASSERT_TRUE(machine.openKey("SOFTWARE\\Wow6432Node\\Microsoft\\Internet "
                                "Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION",
                                false));
    EXPECT_EQ(machine.readInteger("Pendra4"), 11000);
    platform::registry::Registry user;
    ASSERT_TRUE(user.openKey(
        "SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION", false));
    EXPECT_EQ(user.readInteger("pendra4"), 11000);
}

// An empty file name writes nothing at all, so the store file is never created.
TEST_F(FonkTest, BrowserEmulationWithoutAFileNameWritesNothing) {
    fnk_SetBrowserEmulation("");
    EXPECT_FALSE(QFile::exists(platform::registry::storeFileName()));
}

// The scripted provider hands out its answers in order, 6 then 7; once they run out, the call
// returns 2. Every dialog carries the same window caption and button captions, and the first keeps
// its Warning type.
TEST_F(FonkTest, AskDialogAnswersThroughTheProvider) {
    platform::dialogs::ScriptedDialogs scripted;
    scripted.answers << 6 << 7;
    const QStringList yesNo{"Evet", "Hayır"};
    EXPECT_EQ(fnk_AskDialog("Programı Kapatmak İstediğinize Emin misiniz?\r",
                            platform::dialogs::DialogType::Warning, yesNo),
              6);
    EXPECT_EQ(fnk_AskDialog("Kapatmak istiyor musunuz?", platform::dialogs::DialogType::Confirmation, yesNo),
              7);
    EXPECT_EQ(fnk_AskDialog("Kapatılan pencere", platform::dialogs::DialogType::Confirmation, yesNo), 2);
    ASSERT_EQ(scripted.records.size(), 3);
    for (const auto& r : scripted.records) {
        EXPECT_EQ(r.windowCaption, "Sorvanta");
        EXPECT_EQ(r.captions, yesNo);
    }
    EXPECT_EQ(scripted.records[0].type, platform::dialogs::DialogType::Warning);
}

// A copy of sleep placed in a temporary installation folder stands in for the program. Names match
// regardless of case and of a .exe suffix, and the kill count is 0 when nothing runs and 1 after
// one process is ended.
TEST_F(FonkTest, KillProcessReportsTheLastTermination) {
    QTemporaryDir install(QDir::tempPath() + "/pendra-kurulum-XXXXXX");
    ASSERT_TRUE(install.isValid());
    platform::process::setInstallationFolderForTests(install.path());
    const QString exe = install.filePath("Pendra4");
    ASSERT_TRUE(QFile::copy("/bin/sleep", exe));
    ASSERT_TRUE(QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    EXPECT_EQ(fnk_KillProcess("Pendra4.exe"), 0); // nothing runs
    QProcess p;
    p.start(exe, {"300"});
    ASSERT_TRUE(p.waitForStarted(5000));
    EXPECT_TRUE(fnk_IsProcessRunning("PENDRA4.EXE"));
    EXPECT_EQ(fnk_KillProcess("pendra4.exe"), 1);
    EXPECT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), SIGTERM);
    EXPECT_FALSE(fnk_IsProcessRunning("Pendra4.exe"));
    // Opening a file that does not exist in the installation folder returns 2.
    EXPECT_EQ(fnk_ShellOpen(install.filePath("updateSetup.exe"), "/D=/opt/x", ""), 2);
    platform::process::setInstallationFolderForTests({});
    // If an earlier expectation failed and the sleep still runs, it is killed here so no child
    // outlives the test.
    if (p.state() != QProcess::NotRunning)
        p.kill();
}

} // namespace
