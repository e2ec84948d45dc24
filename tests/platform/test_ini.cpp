/*
 * Tests platform::ini::IniFile against files whose raw bytes are set and checked directly, so each
 * case pins down the exact text written to disk as well as the values read back. Every test gets
 * its own ProgramFolder from the fixture and a path inside it, and the local helpers bypass
 * IniFile for the file itself. The cases cover lookups that ignore case, writes that keep the rest
 * of the layout, encodings and the byte order mark, number parsing, noticing changes made outside
 * the object, and writes that are refused.
 */
#include "platform/ini/IniFile.h"
#include "platform/locale/Locale.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

using platform::ini::IniFile;

namespace {

// Returns an empty array when the file cannot be opened, so a check on a file that is not there
// compares against no bytes instead of failing here.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes shorter content fully replace longer content. The ASSERT_TRUE only returns from
// this helper, not from the calling test, which then goes on and fails on its own checks.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

class IniFileTest : public ::testing::Test {
protected:
    // Restores the process-wide number format, because FloatsUseTheProcessDecimalSeparator changes
    // the decimal separator through a reference and later tests would otherwise read and write
    // with a comma.
    void TearDown() override { platform::locale::resetFormatSettings(); }
    testenv::ProgramFolder folder;
    // Members are initialised in declaration order, so folder must stay above path, which is
    // computed from it.
    QString path = folder.file(QStringLiteral("ayar.ini"));
};

TEST_F(IniFileTest, ReadsSectionsAndKeysInFileOrderIgnoringCase) {
    // The section appears twice with different case; the second "Dil" must not override the first,
    // and the comment and blank lines must not become keys.
    writeAll(path, "; ilk satır\n"
                   "[Genel]\n"
                   "Dil = Türkçe \n"
                   "Yol=C:\\a=b\n"
                   "Tirnak=\"  boşluklu  \"\n"
                   "bos=\n"
                   "\n"
                   "[Cari]\n"
                   "Son=3\n"
                   "[GENEL]\n"
                   "Dil=ikinci\n");
    IniFile ini(path);
    // Sections come in file order, and a name repeated in another case is listed once under its
    // first spelling.
    EXPECT_EQ(ini.sections(), (QStringList{"Genel", "Cari"}));
    EXPECT_EQ(ini.keys("genel"), (QStringList{"Dil", "Yol", "Tirnak", "bos"}));
    EXPECT_EQ(ini.readString("GENEL", "dil"), "Türkçe");          // trimmed, first section wins
    EXPECT_EQ(ini.readString("Genel", "Yol"), "C:\\a=b");         // after the first "=", no escaping
    EXPECT_EQ(ini.readString("Genel", "Tirnak"), "  boşluklu  "); // one pair of quotes dropped
    EXPECT_EQ(ini.readString("Genel", "bos", "x"), "");           // present but empty: not the default
    EXPECT_EQ(ini.readString("Genel", "yok", "x"), "x");
    EXPECT_TRUE(ini.valueExists("cari", "SON"));
    EXPECT_FALSE(ini.sectionExists("Kasa"));
}

TEST_F(IniFileTest, WritesKeepTheRestOfTheFileAndTheFirstSpelling) {
    // The file uses CRLF endings, and the expected bytes show that inserted and appended lines use
    // CRLF as well.
    writeAll(path, "; yorum\r\n[Genel]\r\nDil=TR\r\n\r\n[Cari]\r\nSon=3\r\n");
    IniFile ini(path);
    ini.writeString("GENEL", "DIL", "EN"); // existing key: its line, its spelling
    ini.writeString("genel", "Yeni", "1"); // new key: end of its section, before the blank line
    // Added after the last line with no blank line in between, unlike the insert inside [Genel].
    ini.writeString("Kasa", "Id", "7");    // new section: appended
    EXPECT_EQ(readAll(path),
              "; yorum\r\n[Genel]\r\nDil=EN\r\nYeni=1\r\n\r\n[Cari]\r\nSon=3\r\n[Kasa]\r\nId=7\r\n");
}

TEST_F(IniFileTest, NewFileIsUtf8AndRoundTrips) {
    // No file exists yet; the first write creates it with LF endings and no byte order mark.
    IniFile ini(path);
    ini.writeString("Şirket", "Ünvan", "Çağ İş Ğıda Ltd. Şti.");
    ini.writeInteger("Şirket", "Id", -12);
    // A true boolean is stored as "1", as the expected bytes show.
    ini.writeBool("Şirket", "Aktif", true);
    EXPECT_EQ(readAll(path), QString("[Şirket]\nÜnvan=Çağ İş Ğıda Ltd. Şti.\nId=-12\nAktif=1\n").toUtf8());
    IniFile again(path);
    EXPECT_EQ(again.readString("şirket", "ünvan"), "Çağ İş Ğıda Ltd. Şti.");
    EXPECT_EQ(again.readInteger("Şirket", "Id"), -12);
    EXPECT_TRUE(again.readBool("Şirket", "Aktif"));
}

TEST_F(IniFileTest, KeepsByteOrderMarkAndReadsAnsiFiles) {
    // The file starts with the byte order mark, and rewriting one value must keep it in front.
    writeAll(path, "\xEF\xBB\xBF[a]\nk=v\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("a", "k"), "v");
    ini.writeString("a", "k", "w");
    EXPECT_EQ(readAll(path), "\xEF\xBB\xBF[a]\nk=w\n");

    const QString ansi = folder.file("eski.ini");
    writeAll(ansi, "[Dil]\nbaslik=\xDE\x69rket Ad\xFD\n"); // "Şirket Adı" in the Turkish code page
    // This file has no mark and its bytes are not UTF-8, yet the value is still read as text.
    EXPECT_EQ(IniFile(ansi).readString("Dil", "baslik"), "Şirket Adı");
}

TEST_F(IniFileTest, RawReadsKeepQuotesAndABomWriterMarksTheFile) {
    // Key "e" has spaces around it and around its value; raw reads still trim those and keep only
    // the quotes.
    writeAll(path, "[a]\nq=\"\"\nt='x'\nd=\"a \"\"b\"\"\"\n e = plain \n");
    IniFile ini(path);
    // A pair of double quotes with nothing between strips to an empty value, which is present and
    // so beats the default.
    EXPECT_EQ(ini.readString("a", "q", "x"), "");
    EXPECT_EQ(ini.readRawString("a", "q", "x"), "\"\"");
    EXPECT_EQ(ini.readRawString("a", "t"), "'x'");
    // Doubled inner quotes are not collapsed in raw form.
    EXPECT_EQ(ini.readRawString("a", "d"), "\"a \"\"b\"\"\"");
    EXPECT_EQ(ini.readRawString("a", "e"), "plain");
    EXPECT_EQ(ini.readRawString("a", "yok", "v"), "v");

    // A writer that wants the mark adds it to a file without one, and a new file starts with it.
    ini.setWriteBom(true);
    // The value is unchanged, yet the write still rewrites the file and puts the mark in front.
    ini.writeString("a", "e", "plain");
    EXPECT_TRUE(readAll(path).startsWith("\xEF\xBB\xBF[a]\n"));
    const QString fresh = folder.file("yeni.lng");
    IniFile yeni(fresh);
    yeni.setWriteBom(true);
    // Quotes inside a written value go to disk as they are.
    yeni.writeString("s", "k", "\"v\"");
    EXPECT_EQ(readAll(fresh), "\xEF\xBB\xBF[s]\nk=\"v\"\n");
    // Removing nothing from a missing file makes no file.
    IniFile(folder.file("yok.lng")).deleteKey("s", "k");
    IniFile bos(folder.file("yok.lng"));
    bos.setWriteBom(true);
    // Turning on the mark does not make a delete on a missing file create one.
    bos.deleteKey("s", "k");
    EXPECT_FALSE(QFile::exists(folder.file("yok.lng")));
}

// Each text is written, then read both as an integer and as a boolean. Surrounding spaces are
// allowed, and "$1F" and "0x10" are hex (31 and 16). A fraction, "99999999999" (outside the int
// range) or a doubled sign gives the default -99. Any accepted non-zero integer reads as true
// (e.g. "2"), zero as false, and anything else as the default false.
TEST_F(IniFileTest, IntegersAndBooleansReadAsThePlatformDoes) {
    struct Case {
        const char* text;
        int integer;  // with default -99
        bool boolean; // with default false
    } cases[] = {
        {"12", 12, true},    {" -5 ", -5, true},
        {"0", 0, false},     {"$1F", 31, true},
        {"0x10", 16, true},  {"2", 2, true},
        {"abc", -99, false}, {"", -99, false},
        {"1.5", -99, false}, {"99999999999", -99, false},
        {"--1", -99, false},
    };
    IniFile ini(path);
    for (const Case& c : cases) {
        // Every case overwrites the same key, so each read sees only that case's text.
        ini.writeString("s", "k", QString::fromUtf8(c.text));
        EXPECT_EQ(ini.readInteger("s", "k", -99), c.integer) << c.text;
        EXPECT_EQ(ini.readBool("s", "k", false), c.boolean) << c.text;
    }
    // Not an integer at all: the default either way.
    ini.writeString("s", "k", "True");
    // "True" is not an integer, so the result follows the default passed in.
    EXPECT_TRUE(ini.readBool("s", "k", true));
    EXPECT_FALSE(ini.readBool("s", "k", false));
}

TEST_F(IniFileTest, FloatsUseTheProcessDecimalSeparator) {
    // formatSettings() returns the process-wide settings by reference; TearDown undoes these
    // changes.
    auto& fs = platform::locale::formatSettings();
    fs.decimalSeparator = QLatin1Char(',');
    fs.thousandSeparator = QLatin1Char('.');
    IniFile ini(path);
    // Written with the process separator, so 4.3 is stored as "4,3".
    ini.writeFloat("app-info", "surumid", 4.3);
    EXPECT_EQ(ini.readString("app-info", "surumid"), "4,3");
    EXPECT_DOUBLE_EQ(ini.readFloat("app-info", "surumid"), 4.3);
    ini.writeString("app-info", "nokta", "4.3");
    EXPECT_DOUBLE_EQ(ini.readFloat("app-info", "nokta", -1.0), -1.0); // "." is no decimal point here
    EXPECT_DOUBLE_EQ(ini.readFloat("app-info", "yok", 2.5), 2.5);
}

TEST_F(IniFileTest, EraseAndDeleteRemoveOnlyTheirLines) {
    writeAll(path, "[a]\nx=1\ny=2\n[b]\nz=3\n[A]\nw=4\n");
    IniFile ini(path);
    // Names match case-insensitively: this removes x=1 from [a], and the later [A] keeps w=4.
    ini.deleteKey("A", "X");
    EXPECT_EQ(readAll(path), "[a]\ny=2\n[b]\nz=3\n[A]\nw=4\n");
    ini.eraseSection("a"); // every occurrence
    // Both [a] and [A] are gone together with their keys, and only [b] remains.
    EXPECT_EQ(readAll(path), "[b]\nz=3\n");
    EXPECT_EQ(ini.sections(), QStringList{"b"});

    const QString missing = folder.file("yok.ini");
    IniFile none(missing);
    none.deleteKey("a", "b");
    none.eraseSection("a");
    EXPECT_FALSE(QFile::exists(missing)); // nothing to change: no file made
    // Reading a file that does not exist yields no sections rather than an error.
    EXPECT_TRUE(none.sections().isEmpty());
}

TEST_F(IniFileTest, SeesChangesMadeByOthers) {
    IniFile ini(path);
    // The first read after this write fills the object's cache.
    ini.writeString("a", "k", "1");
    EXPECT_EQ(ini.readString("a", "k"), "1");
    writeAll(path, "[a]\nk=2\n"); // same size, rewritten in place by another program
    EXPECT_EQ(ini.readString("a", "k"), "2");
    IniFile other(path);
    // A second IniFile on the same path writes a key, and the first object must pick it up on its
    // next read.
    other.writeString("a", "j", "3");
    EXPECT_EQ(ini.readString("a", "j"), "3");
}

TEST_F(IniFileTest, SeesChangesToASettledFile) {
    // The file is opened because setFileTime works on an open QFile. ASSERT_TRUE here only leaves
    // the lambda.
    auto age = [&](int secondsAgo) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                  QFileDevice::FileModificationTime));
    };
    writeAll(path, "[a]\nk=1\n");
    age(3600);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("a", "k"), "1"); // now cached
    writeAll(path, "[a]\nk=2\n");
    // "k=1" and "k=2" have the same size, so only the modification time differs (an hour ago, then
    // half an hour ago).
    age(1800); // same size, same file, another time
    EXPECT_EQ(ini.readString("a", "k"), "2");
    writeAll(path, "[a]\nk=33\n");
    // "k=33" is one byte longer while the time is set back by the same amount, so the size is what
    // differs.
    age(1800); // same time, another size
    EXPECT_EQ(ini.readString("a", "k"), "33");
}

TEST_F(IniFileTest, RefusedWritesThrowNamingTheFileAndChangeNothing) {
    writeAll(path, "[a]\nk=1\n");
    IniFile ini(path);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } bad[] = {
        {"a", "k", "iki\nsatır"}, {"a", "k=2", "x"}, {"a]", "k", "x"}, {"a", "", "x"}, {"a", "[b", "x"}};
    for (const auto& b : bad) {
        try {
            ini.writeString(b.section, b.key, QString::fromUtf8(b.value));
            // Reached only when the write did not throw.
            ADD_FAILURE() << "accepted: " << b.key << " " << b.value;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
        }
    }
    // After all the refusals the file still holds its starting bytes.
    EXPECT_EQ(readAll(path), "[a]\nk=1\n");
}

TEST_F(IniFileTest, UnwritableTargetsThrowAndLeaveNoFile) {
    // The parent is a file: nothing can be created there, whoever runs the test.
    writeAll(folder.file("dosya"), "x");
    const QString impossible = folder.file("dosya/ayar.ini");
    IniFile ini(impossible);
    // The parent path is an ordinary file, so the file cannot be created and the write throws.
    EXPECT_THROW(ini.writeString("a", "k", "v"), std::runtime_error);

    // A folder where the file should be: it cannot be read, so it must not be replaced.
    const QString dirPath = folder.file("klasor.ini");
    // A directory now sits at the path IniFile will try to read and replace.
    ASSERT_TRUE(QDir().mkpath(dirPath));
    IniFile dirIni(dirPath);
    try {
        dirIni.writeString("a", "k", "v");
        ADD_FAILURE() << "wrote over a folder";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(dirPath)) << e.what();
    }
    // The folder must still be there after the refused write.
    EXPECT_TRUE(QFileInfo(dirPath).isDir());
    // No temporary files are left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dosya"});
}

TEST_F(IniFileTest, AddSectionMakesAnEmptySectionOnce) {
    IniFile ini(path);
    // The backslash is kept as part of the section name; the second call differs only in case and
    // adds nothing.
    ini.addSection("Software\\Sorvanta");
    ini.addSection("SOFTWARE\\sorvanta");
    EXPECT_EQ(readAll(path), "[Software\\Sorvanta]\n");
    EXPECT_TRUE(ini.sectionExists("software\\SORVANTA"));
    EXPECT_TRUE(ini.keys("Software\\Sorvanta").isEmpty());
}

} // namespace
