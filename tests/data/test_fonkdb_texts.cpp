// The pure text routines: the amount in words, the movement texts, the stock-movement description,
// and the identifier texts with the clock and the random draws fixed through the seam.

#include "data/FonkDB.h"
#include "data/Kimlik.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/locale/Locale.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// One row of the amount table: the number to spell out, the mode passed as the last argument of
// fnk_TutarYaziIle, and the expected text as UTF-8.
struct AmountCase {
    double amount;
    // The rows show mode 0 writing both units, mode 1 only the main unit and mode 2 only the
    // sub-unit, while modes 3 and -1 give an empty text.
    int mode;
    const char* expected;
};

// The rows pin the edge cases: a zero whole part leaves the words empty but keeps the blank and
// unit, so 0 gives " TL"; in mode 0 a zero sub-unit drops the dash part, so 10 gives "ON TL"; a
// value that rounds up carries into the next group; a negative amount spells its absolute value;
// magnitudes of 1e18 and above give an empty text, while 1e17 is still spelled.
const AmountCase kAmounts[] = {
    {1234.5, 0, "BİNİKİYÜZOTUZDÖRT TL-ELLİ KRŞ"},
    {101000, 1, "YÜZBİRBİN TL"},
    {100, 1, "YÜZ TL"},
    {200, 1, "İKİYÜZ TL"},
    {1000000, 1, "BİRMİLYON TL"},
    {0.07, 0, " TL-YEDİ KRŞ"},
    {0.07, 2, "YEDİ KRŞ"},
    {10, 0, "ON TL"},
    {1001.05, 0, "BİNBİR TL-BEŞ KRŞ"},
    {2500000.99, 0, "İKİMİLYONBEŞYÜZBİN TL-DOKSANDOKUZ KRŞ"},
    {21001, 0, "YİRMİBİRBİNBİR TL"},
    {1000001000, 1, "BİRMİLYARBİN TL"},
    {999999.999, 0, "BİRMİLYON TL"}, // rounds up into the next group
    {1000, 1, "BİN TL"},
    {1234.5, 2, "ELLİ KRŞ"},
    {10, 2, " KRŞ"},
    {0, 0, " TL"},
    {0.1, 0, " TL-ON KRŞ"},
    {716.005, 0, "YEDİYÜZONALTI TL-BİR KRŞ"}, // 15 significant digits, half away from zero
    {123456789012.34, 0, "YÜZYİRMİÜÇMİLYARDÖRTYÜZELLİALTIMİLYONYEDİYÜZSEKSENDOKUZBİNONİKİ TL-OTUZDÖRT KRŞ"},
    {1e17, 1, "YÜZKATRİLYON TL"},
    {-1234.5, 0, "BİNİKİYÜZOTUZDÖRT TL-ELLİ KRŞ"}, // the words of the absolute value
    {-0.07, 2, "YEDİ KRŞ"},
    {1e18, 0, ""},
    {-1e18, 1, ""},
    {5e18, 1, ""},
    {1234.5, 3, ""},
    {1234.5, -1, ""},
};

TEST(AmountInWords, TheTableOfAmountsUnderEitherNumberFormat) {
    // The whole table runs twice, once with the default separators and once with a comma decimal
    // and a dot thousands separator, so the words must not depend on the number format.
    for (const bool turkish : {false, true}) {
        // Each pass starts from the defaults, so the separators set for the second pass are the
        // only difference between the passes.
        platform::locale::resetFormatSettings();
        if (turkish) {
            platform::locale::formatSettings().decimalSeparator = QLatin1Char(',');
            platform::locale::formatSettings().thousandSeparator = QLatin1Char('.');
        }
        for (const AmountCase& c : kAmounts) {
            EXPECT_EQ(TFonkDB::fnk_TutarYaziIle(c.amount, QStringLiteral("TL"), QStringLiteral("KRŞ"), c.mode)
                          .toStdString(),
                      std::string(c.expected))
                << c.amount << " mode " << c.mode << (turkish ? " (Turkish format)" : "");
        }
    }
    // The format settings are shared by the whole process, so they go back to the defaults for the
    // tests that follow.
    platform::locale::resetFormatSettings();
}

TEST(AmountInWords, TheUnitWordsAreTheCallersAndNotANumberGivesNothing) {
    // The caller's unit words are put in as given, with the same blank and dash layout as the TL
    // form.
    EXPECT_EQ(TFonkDB::fnk_TutarYaziIle(12.34, QStringLiteral("EURO"), QStringLiteral("SENT"), 0),
              QStringLiteral("ONİKİ EURO-OTUZDÖRT SENT"));
    // NaN and infinity give an empty text instead of words.
    EXPECT_EQ(TFonkDB::fnk_TutarYaziIle(std::nan(""), QStringLiteral("TL"), QStringLiteral("KRŞ"), 0),
              QString());
    EXPECT_EQ(TFonkDB::fnk_TutarYaziIle(INFINITY, QStringLiteral("TL"), QStringLiteral("KRŞ"), 1), QString());
}

// The three codes in the order fnk_IslemKoduText takes them, with the expected label.
struct MovementCase {
    int islem;
    int odeme;
    int hareket;
    const char* expected;
};

// With hareket 0 the label depends on islem and odeme. For the other hareket values the rows vary
// odeme freely while the label follows islem alone. Odeme 4 and 5 with hareket 0, hareket 6 and
// 100, and islem 2 and -1 all give an empty text.
TEST(MovementTexts, EveryCodeOfTheTableAndNothingElse) {
    const MovementCase cases[] = {
        {0, 0, 0, "BORÇ"},
        {1, 0, 0, "ALACAK"},
        {0, 1, 0, "TEDİYE (K)"},
        {1, 1, 0, "TAHSİLAT (K)"},
        {0, 2, 0, "TEDİYE (B)"},
        {1, 2, 0, "TAHSİLAT (B)"},
        {0, 3, 0, "POS-İADE (KK)"},
        {1, 3, 0, "TAHSİLAT (KK)"},
        {0, 10, 0, "VİRMAN (BORC)"},
        {1, 10, 0, "VİRMAN (ALACAK)"},
        {0, 7, 1, "MAL SATIŞ"},
        {1, 0, 1, "MAL ALIŞ"},
        {0, 2, 2, "SATIŞ FATURASI"},
        {1, 0, 2, "ALIŞ FATURASI"},
        {0, 1, 3, "SATIŞ FAT. (K)"},
        {1, 1, 3, "ALIŞ FAT. (K)"},
        {0, 0, 4, "BORÇ SENEDİ"},
        {1, 0, 4, "ALACAK SENEDİ"},
        {0, 0, 5, "VERİLEN ÇEKLER(B)"},
        {1, 3, 5, "ALINAN ÇEKLER(A)"},
        {0, 0, 9, "ÜRETİM ÇIKIŞ"},
        {1, 0, 9, "ÜRETİM GİRİŞ"},
        {0, 0, 50, "ÖDEME"},
        {1, 99, 50, "TAHAKKUK"},
        // nothing matches
        {0, 5, 0, ""},
        {1, 4, 0, ""},
        {0, 0, 6, ""},
        {1, 0, 100, ""},
        {2, 0, 0, ""},
        {-1, 0, 1, ""},
    };
    // Each failure message carries the three codes, so the failing row can be found.
    for (const MovementCase& c : cases)
        EXPECT_EQ(TFonkDB::fnk_IslemKoduText(c.islem, c.odeme, c.hareket), QString::fromUtf8(c.expected))
            << c.islem << "/" << c.odeme << "/" << c.hareket;
}

// A one-row SELECT of literal values supplies the three columns that the description reads.
TEST(StockDescription, TypeOneWritesNameQuantityAndUnitOtherTypesLeaveTheText) {
    // The query needs an open connection, so a new database file is created in the test's program
    // folder.
    testenv::ProgramFolder folder;
    platform::db::Connection conn;
    testenv::openNewJetFile(conn, folder.file(QStringLiteral("d.fdb")));
    platform::db::Query q;
    q.setConnection(&conn);
    q.setSql(QStringLiteral("SELECT 'Vida M8' AS JNSTK_STOKADI, 2.5 AS MIKTAR, 'KG' AS STOKBIRIM"));
    q.open();

    QString text = QStringLiteral("eski");
    // Type 2 must leave the caller's text as it was, and the "eski" value shows that it is not
    // cleared.
    TFonkDB::fnk_AciklamaOlustur(2, &q, text);
    EXPECT_EQ(text, QStringLiteral("eski"));
    TFonkDB::fnk_AciklamaOlustur(1, &q, text);
    // Type 1 writes the name, "- ", the quantity through floatToStr, then a blank and the unit, so
    // the expected text follows the current decimal separator.
    EXPECT_EQ(text, QStringLiteral("Vida M8- ") + platform::locale::floatToStr(2.5) + QStringLiteral(" KG"));

    // After reopening with only the name column, the type 1 path reads a field that is absent, and
    // the DbError reaches the caller.
    q.setSql(QStringLiteral("SELECT 'Vida' AS JNSTK_STOKADI"));
    q.open();
    EXPECT_THROW(TFonkDB::fnk_AciklamaOlustur(1, &q, text), platform::db::DbError);
}

// Zeros are added on the left up to the width. A number as wide as the width or wider is written
// unchanged, and width 0 gives just the digits.
TEST(Counters, ZeroPaddingToTheWidth) {
    EXPECT_EQ(TFonkDB::fnk_OneSifirKoy(7, 6), QStringLiteral("000007"));
    EXPECT_EQ(TFonkDB::fnk_OneSifirKoy(1234, 3), QStringLiteral("1234"));
    EXPECT_EQ(TFonkDB::fnk_OneSifirKoy(123, 3), QStringLiteral("123"));
    EXPECT_EQ(TFonkDB::fnk_OneSifirKoy(5, 0), QStringLiteral("5"));
}

// setNow and setRandom change shared state, so the fixture puts the clock and the random source
// back after every test.
class Identifiers : public ::testing::Test {
protected:
    void TearDown() override { platform::clock::reset(); }
};

TEST_F(Identifiers, UniqueIdIsLocalTimeAsUtcSecondsMillisecondsAndFourRandomTexts) {
    // The id starts with the clock's local time read as UTC, in seconds, with the millisecond
    // count 67 appended directly. Four ten-character random texts follow, joined by dashes.
    platform::clock::setNow([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 67)); });
    int draw = 0;
    // Each draw returns the next counter value modulo the range. The expected id shows the count
    // running on across all four texts and walking the alphabet in order, lowercase first and then
    // uppercase.
    platform::clock::setRandom([&draw](int range) { return draw++ % range; });
    // 2024-01-02 03:04:05 read as UTC is 1704164645 seconds.
    EXPECT_EQ(fnk_UniqueId(), QStringLiteral("170416464567-abcdefghij-klmnopqrst-uvwxyzABCD-EFGHIJKLMN"));
}

// No draw is fixed here, so the real random texts alone must keep 500 ids taken at one frozen
// instant distinct.
TEST_F(Identifiers, UniqueIdsWithinOneClockTickDiffer) {
    platform::clock::setNow([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 67)); });
    QSet<QString> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(fnk_UniqueId());
    EXPECT_EQ(seen.size(), 500);
}

// With real draws, lengths 1, 10 and 200 each give exactly that many letters and digits, and
// length 0 gives an empty text.
TEST_F(Identifiers, RandomTextsUseTheAlphabetAndTheLength) {
    const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9]*$"));
    for (int n : {1, 10, 200}) {
        const QString text = fnk_RandomString(n);
        EXPECT_EQ(text.size(), n);
        EXPECT_TRUE(allowed.match(text).hasMatch()) << text.toStdString();
    }
    EXPECT_EQ(fnk_RandomString(0), QString());
    // Always drawing the top of the range picks the alphabet's last character, which the expected
    // text shows is '0'.
    platform::clock::setRandom([](int range) { return range - 1; });
    EXPECT_EQ(fnk_RandomString(3), QStringLiteral("000"));
}

// Each text is 36 characters of uppercase hex in 8-4-4-4-12 groups without braces, and two calls
// give different values.
TEST_F(Identifiers, GuidTextsAreUpperCaseWithoutBraces) {
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = fnk_NewGuidString();
    EXPECT_EQ(a.size(), 36);
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, fnk_NewGuidString());
}

} // namespace
