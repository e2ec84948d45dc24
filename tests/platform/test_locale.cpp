/*
 * Tests the locale layer. The format settings start from the system locale, and user regional
 * values written to the registry store shape what a later start reads. Number and date text is
 * written and parsed with the settings' separators and short date format. Each test starts and
 * ends with the store file removed and the settings reset, so one test's changes to the shared
 * settings or the program clock never reach the next. Most tests first switch the live settings to
 * a Turkish form.
 */
#include "platform/clock/Clock.h"
#include "platform/locale/Locale.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace loc = platform::locale;

namespace {

class LocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store file goes first, so the reset that follows finds no user values from an
        // earlier test and starts from the system locale.
        QFile::remove(platform::registry::storeFileName());
        loc::resetFormatSettings();
    }
    void TearDown() override {
        // Needed because one test replaces the program clock's now with a fixed 2090 date.
        platform::clock::reset();
        QFile::remove(platform::registry::storeFileName());
        loc::resetFormatSettings();
    }
    static void turkish() {
        // formatSettings() hands out the live settings, so these assignments shape every later
        // floatToStr, tryStrToFloat, dateToStr and tryStrToDate until the next reset.
        auto& fs = loc::formatSettings();
        fs.decimalSeparator = QLatin1Char(',');
        fs.thousandSeparator = QLatin1Char('.');
        fs.dateSeparator = QLatin1Char('.');
        fs.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    }
};

TEST_F(LocaleTest, StartsFromTheSystemLocale) {
    const QLocale sys = QLocale::system();
    const loc::FormatSettings fs = loc::formatSettings();
    EXPECT_EQ(fs.decimalSeparator, sys.decimalPoint().front());
    EXPECT_EQ(fs.shortDateFormat, sys.dateFormat(QLocale::ShortFormat));
}

TEST_F(LocaleTest, UserRegionalValuesLiveInTheRegistryAndShapeTheNextStart) {
    // Key 1055 also becomes the store's Locale value: 1055 written as eight hex digits is
    // 0000041F. The read with "SDECIMAL" shows value names match without regard to case, and key
    // 1033, never written, reads as an empty text.
    loc::setUserRegionalValue(1055, "sDecimal", ",");
    loc::setUserRegionalValue(1055, "sThousand", ".");
    loc::setUserRegionalValue(1055, "sShortDate", "dd.MM.yyyy");
    EXPECT_EQ(loc::userRegionalValue(1055, "SDECIMAL"), ",");
    EXPECT_EQ(loc::userRegionalValue(1033, "sDecimal"), "");

    platform::registry::Registry reg;
    ASSERT_TRUE(reg.openKey("Control Panel\\International\\1055", false));
    EXPECT_EQ(reg.readString("sShortDate"), "dd.MM.yyyy");
    ASSERT_TRUE(reg.openKey("\\Control Panel\\International", false));
    EXPECT_EQ(reg.readString("Locale"), "0000041F");

    // The running process keeps its settings; a program started now reads the user's values.
    const loc::FormatSettings before = loc::formatSettings();
    EXPECT_EQ(loc::formatSettings().decimalSeparator, before.decimalSeparator);
    const loc::FormatSettings user = loc::userFormatSettings();
    EXPECT_EQ(user.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(user.thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(user.shortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(user.dateSeparator, QLatin1Char('.'));
    EXPECT_EQ(loc::systemFormatSettings().decimalSeparator, QLocale::system().decimalPoint().front());
    // A reset reads the user's stored values again, which is how the next start would pick them
    // up.
    loc::resetFormatSettings();
    EXPECT_EQ(loc::formatSettings().decimalSeparator, QLatin1Char(','));
}

TEST_F(LocaleTest, FloatToStrIsShortestWithTheDecimalSeparator) {
    turkish();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {4.3, "4,3"},
        {0.1 + 0.2, "0,30000000000000004"},
        {100000.0, "100000"},
        {1234567.25, "1234567,25"},
        {-2.5, "-2,5"},
        {0.0, "0"},
        {0.0001, "0,0001"},
        {0.00001, "0,00001"},
        {1.5e-7, "1,5E-7"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {-1.25e20, "-1,25E20"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    // The cases show the switch to exponent form: 123456789012345 (15 digits) stays plain while
    // 1e15 becomes 1E15, and 0.00001 stays plain while 1.5e-7 becomes 1,5E-7.
    for (const auto& c : cases)
        EXPECT_EQ(loc::floatToStr(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST_F(LocaleTest, TryStrToFloatTakesOnlyTheSettingsDecimalSeparator) {
    turkish();
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"4,3", true, 4.3},    {" -4,3 ", true, -4.3}, {"+3", true, 3.0},        {",5", true, 0.5},
        {"5,", true, 5.0},     {"1E20", true, 1e20},   {"1,5e-7", true, 1.5e-7}, {"4.3", false, 0},
        {"1.000,5", false, 0}, {"", false, 0},         {"abc", false, 0},        {"1e", false, 0},
        {"e5", false, 0},      {",", false, 0},        {"1e999", false, 0},      {"0x10", false, 0},
        {"4,3 TL", false, 0},
    };
    for (const auto& c : cases) {
        // The -777 start value shows that a failed parse leaves the output untouched, including
        // the overflow "1e999" and the trailing "TL".
        double v = -777.0;
        EXPECT_EQ(loc::tryStrToFloat(QString::fromUtf8(c.text), v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -777.0) << c.text;
    }
}

TEST_F(LocaleTest, FloatTextRoundTripsExactly) {
    turkish();
    // The fixed seed gives the same 2000 values on every run, with magnitudes from 10^-12 up to
    // 10^24, since bounded() excludes its upper end.
    QRandomGenerator rng(20251101);
    for (int i = 0; i < 2000; ++i) {
        const double v = (rng.generateDouble() - 0.5) * std::pow(10.0, rng.bounded(-12, 25));
        double back = 0.0;
        ASSERT_TRUE(loc::tryStrToFloat(loc::floatToStr(v), back)) << loc::floatToStr(v).toStdString();
        EXPECT_EQ(back, v) << loc::floatToStr(v).toStdString();
    }
}

TEST_F(LocaleTest, DatesUseTheShortDateFormat) {
    turkish();
    EXPECT_EQ(loc::dateToStr(QDate(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(loc::dateToStr(QDate()), "");

    const int year = QDate::currentDate().year();
    // A two-digit year falls within 50 years on either side of this year.
    auto windowed = [year](int yy) {
        // Worked example for the year 2025: (1975)/100*100 is 1900, so "24" gives 1924, which is
        // below 1975 and becomes 2024; "99" gives 1999 and stays.
        int y = (year - 50) / 100 * 100 + yy;
        return y < year - 50 ? y + 100 : y;
    };
    const struct {
        const char* text;
        QDate date;
    } good[] = {
        {"05.03.2024", QDate(2024, 3, 5)},     {"5.3.2024", QDate(2024, 3, 5)},
        {" 29.02.2024 ", QDate(2024, 2, 29)},  {"1.1.24", QDate(windowed(24), 1, 1)},
        {"1.1.99", QDate(windowed(99), 1, 1)}, {"7.8", QDate(year, 8, 7)},
    };
    for (const auto& c : good) {
        QDate d;
        EXPECT_TRUE(loc::tryStrToDate(QString::fromUtf8(c.text), d)) << c.text;
        EXPECT_EQ(d, c.date) << c.text;
    }
    for (const char* bad :
         {"31.02.2024", "1.2.3.4", "aa.bb.cccc", "", "05/03/2024", "05.03.", "5.3.2024 10:00"}) {
        // A rejected text must leave the date as it was.
        QDate d(2000, 1, 1);
        EXPECT_FALSE(loc::tryStrToDate(QString::fromUtf8(bad), d)) << bad;
        EXPECT_EQ(d, QDate(2000, 1, 1)) << bad;
    }
}

TEST_F(LocaleTest, TheYearWindowMovesWithTheProgramClock) {
    turkish();
    // Window for 2090: 2040/100*100 is 2000, so "24" gives 2024, which is below 2040 and becomes
    // 2124, while "45" stays 2045. "7.8" takes the clock's year, not the system date.
    platform::clock::setNow([] { return QDateTime(QDate(2090, 6, 1), QTime(12, 0)); });
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"1.1.24", QDate(2124, 1, 1)}, // 2040 to 2139
        {"1.1.45", QDate(2045, 1, 1)},
        {"7.8", QDate(2090, 8, 7)},
    };
    for (const auto& c : cases) {
        QDate d;
        EXPECT_TRUE(loc::tryStrToDate(QString::fromUtf8(c.text), d)) << c.text;
        EXPECT_EQ(d, c.date) << c.text;
    }
}

TEST_F(LocaleTest, DateFieldOrderComesFromTheFormat) {
    auto& fs = loc::formatSettings();
    fs.shortDateFormat = QStringLiteral("MM/dd/yyyy");
    fs.dateSeparator = QLatin1Char('-');
    EXPECT_EQ(loc::dateToStr(QDate(2024, 3, 5)), "03-05-2024"); // "/" stands for the separator
    QDate d;
    // The parse takes one-digit fields and reads them in the format's month, day, year order with
    // the settings' separator.
    ASSERT_TRUE(loc::tryStrToDate("3-5-2024", d));
    EXPECT_EQ(d, QDate(2024, 3, 5));
}

} // namespace
