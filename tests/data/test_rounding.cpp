// One amount, one text: the rounding helper, formatFloat, fnk_FormatMoney and SQL Format() (a
// bound parameter and a literal in the statement) all round the same value the same way.

#include "data/common/zvk_fonk.h"
#include "platform/db/Connection.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "platform/locale/Rounding.h"
#include "tests/support/JetFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace loc = platform::locale;
using platform::db::Connection;
using platform::db::Params;

namespace {

// Each test gets the Turkish number format and a fresh Jet file in its own temporary folder, so
// every case sees the same separators and an empty database. TearDown resets the format settings
// so that later tests do not inherit the Turkish separators.
class Rounding : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected texts use ',' for decimals and '.' for thousands, so these settings must be
        // in place before the first format call.
        fnk_SetTurkishLocale();
        testenv::openNewJetFile(conn, dir.filePath(QStringLiteral("Pendra4_Data.fdb")));
    }
    void TearDown() override { loc::resetFormatSettings(); }

    // Runs one statement and returns the first cell of the first row as text, which is enough for
    // a single SELECT Format(...).
    QString sql(const QString& statement, const Params& params = {}) {
        return conn.executeQuery(statement, params).rows.value(0).value(0).toString();
    }

    QTemporaryDir dir;
    Connection conn;
};

} // namespace

// Each amount goes through six routes: the helper, formatFloat with grouping, formatFloat after
// pre-rounding, fnk_FormatMoney, SQL with a bound double, and SQL with the number written into the
// statement.
TEST_F(Rounding, EveryWriterRoundsTheSameValueTheSameWay) {
    const struct {
        const char* literal; // as a statement would carry it
        double value;
        const char* text; // two decimals, thousands grouped
        double rounded;
    } cases[] = {
        {"1.005", 1.005, "1,01", 1.01}, // the double is 1.00499999...: read with 15 digits it is 1.005
        {"2.675", 2.675, "2,68", 2.68},
        {"1.015", 1.015, "1,02", 1.02},
        {"0.285", 0.285, "0,29", 0.29},
        {"0.125", 0.125, "0,13", 0.13}, // an exact half goes away from zero, not to even
        {"-1.005", -1.005, "-1,01", -1.01},
        {"0.005", 0.005, "0,01", 0.01},
        {"0.004999", 0.004999, "0,00", 0.0},
        {"-0.004", -0.004, "0,00", 0.0}, // no "-0,00"
        {"999.995", 999.995, "1.000,00", 1000.0},
        {"1234567.895", 1234567.895, "1.234.567,90", 1234567.9},
        {"-1234567.891", -1234567.891, "-1.234.567,89", -1234567.89},
    };
    for (const auto& c : cases) {
        const QString expected = QString::fromUtf8(c.text);
        // Halves go away from zero, so -1.005 becomes -1.01, not -1.00.
        EXPECT_DOUBLE_EQ(loc::roundHalfAway(c.value, 2), c.rounded) << c.literal;
        EXPECT_EQ(loc::formatFloat(QStringLiteral("#,##0.00"), c.value), expected) << c.literal;
        // Rounding first and then formatting must give the same text as formatting the raw value.
        // A second rounding step therefore cannot move the last digit.
        EXPECT_EQ(loc::formatFloat(QStringLiteral("0.00"), loc::roundHalfAway(c.value, 2)),
                  loc::formatFloat(QStringLiteral("0.00"), c.value))
            << c.literal;
        EXPECT_EQ(fnk_FormatMoney(c.value), expected) << c.literal;
        // A bound parameter reaches Format() as a double, so the engine sees the same binary value
        // as the C++ calls.
        EXPECT_EQ(
            sql(QStringLiteral("SELECT Format(:V, '#,##0.00')"), Params{{QStringLiteral("V"), c.value}}),
            expected)
            << c.literal;
        // Here the engine parses the decimal text itself, for example "999.995". 'Standard' must
        // still give two grouped decimals, for example "1.000,00".
        EXPECT_EQ(sql(QStringLiteral("SELECT Format(%1, 'Standard')").arg(QString::fromLatin1(c.literal))),
                  expected)
            << c.literal;
    }
}

// Needs no locale or database: only the helper's arithmetic, at decimal places other than two.
TEST(RoundingHelper, RoundsAtAnyPlaceAndLeavesWholeNumbersAlone) {
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {0.49999999999999994, 0, 1.0}, // 15 digits read 0.5
        {1.23456, 4, 1.2346},
        {123456789.0, 2, 123456789.0},
        {0.0, 2, 0.0},
        {9.9999, 3, 10.0},
        {1e-20, 2, 0.0},
        {0.05, 1, 0.1},
    };
    // Example: 9.9999 at three places becomes 9999.9 thousandths, rounds to 10000, and gives 10.0.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(loc::roundHalfAway(c.value, c.decimals), c.rounded)
            << c.value << " at " << c.decimals;
}
