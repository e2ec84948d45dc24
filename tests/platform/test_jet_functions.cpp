// The Access function library through platform::db::Connection, on the values that used to end the
// program, wrap around or come out cut: every one now gives Jet's answer or Jet's error.

#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDate.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;

namespace {

class JetFunctions : public ::testing::Test {
protected:
    // Each test gets a fresh Jet file inside its own temporary directory, so tables created by one
    // test are never seen by another.
    void SetUp() override { testenv::openNewJetFile(conn, dir.filePath(QStringLiteral("Pendra4_Data.fdb"))); }
    // Restores the real clock so that a fixed time installed by one test does not carry into the
    // tests after it.
    void TearDown() override { platform::clock::reset(); }

    QVariant value(const QString& expr, const Params& params = {}) {
        // Wrapping the expression as a bare SELECT with no FROM clause evaluates it once, without
        // needing any table.
        const auto rs = conn.executeQuery(QStringLiteral("SELECT ") + expr + QStringLiteral(" AS V"), params);
        // Takes the first column of the first row, which is the single value the wrapped SELECT
        // produces.
        return rs.rows.value(0).value(0);
    }

    // The engine's message for an expression that must fail; empty when it did not.
    QString failure(const QString& expr) {
        // The computed value is thrown away; only the error text that messageOf reports matters
        // here.
        return testenv::messageOf([&] { value(expr); });
    }

    // Declared before conn, so conn is destroyed first and the directory holding its file outlives
    // it.
    QTemporaryDir dir;
    Connection conn;
};

} // namespace

// The lengths are checked before any text is built, so oversized requests come back as an engine
// error instead of an allocation.
TEST_F(JetFunctions, ProducedTextsAreBoundedBeforeTheyAreBuilt) {
    const struct {
        const char* expr;
        const char* error;
    } refused[] = {
        {"Space(1e15)", "Taşma"}, // beyond Jet's Long
        {"String(1e18, 'a')", "Taşma"},
        {"Space(1e9)", "Dize alanı yetersiz"},             // a Long, but beyond the file's length limit
        {"String(600000000, 'ş')", "Dize alanı yetersiz"}, // two bytes each
        {"Left('abc', 1e300)", "Taşma"},
        {"Space(-1)", "Geçersiz yordam çağrısı"},
    };
    for (const auto& c : refused) {
        // contains() rather than equality lets the engine add context around the expected message
        // without failing the check.
        const QString message = failure(QString::fromUtf8(c.expr));
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.error))) << c.expr << ": " << message.toStdString();
    }
    // The connection stays usable, and ordinary lengths still work.
    const struct {
        const char* expr;
        const char* expected;
    } fine[] = {
        {"Space(3) & '|'", "   |"},         {"String(3, 'ş')", "şşş"}, {"String(2, 65)", "AA"},
        {"String(2, 321)", "AA"}, // a code above 255 counts modulo 256
        {"Len(Space(1000000))", "1000000"},
    };
    for (const auto& c : fine)
        EXPECT_EQ(value(QString::fromUtf8(c.expr)).toString(), QString::fromUtf8(c.expected)) << c.expr;
}

// Each expression lands just outside the date or number range Jet accepts and must raise the same
// message. The edge values below confirm the range is inclusive.
TEST_F(JetFunctions, ValuesOutsideJetsRangeOverflow) {
    const char* overflowing[] = {
        "Year(1e300)",
        "Month(-1e300)",
        "DateDiff('s', 1e15, -1e15)",
        "DateAdd('s', 9e18, 0)",
        "DateAdd('n', 1e300, 0)",
        "DateAdd('yyyy', 8000, #2024-01-01#)",
        "DateAdd('d', 1, #9999-12-31#)",
        "DateAdd('d', -1, #0100-01-01#)",
        "DateSerial(10000, 1, 1)",
        "DateSerial(2024, 1e300, 1)",
        "TimeSerial(1e300, 0, 0)",
        "CDate(2958466)",
        "Weekday(-657435)",
        "Format(1e300, 'yyyy')",
        "Format(1e300, 'Short Date')",
        "CStr(CDate(1e300))",
        "Format(1e309, '0.00')", // SQLite reads it as infinity
    };
    for (const char* expr : overflowing) {
        const QString message = failure(QString::fromUtf8(expr));
        EXPECT_TRUE(message.contains(QStringLiteral("Taşma"))) << expr << ": " << message.toStdString();
    }
    // These arguments are out of range for the week-start options rather than for the date itself,
    // so they must raise the same message as Space(-1), not the overflow one.
    for (const char* expr :
         {"Weekday(#2024-03-05#, 1e300)", "DatePart('ww', #2024-03-05#, 1, -2147483648)"}) {
        const QString message = failure(QString::fromUtf8(expr));
        EXPECT_TRUE(message.contains(QStringLiteral("Geçersiz yordam")))
            << expr << ": " << message.toStdString();
    }
    // The edges themselves are dates.
    EXPECT_EQ(value(QStringLiteral("Year(2958465.99)")).toInt(), 9999);
    // Serial -657434 is 0100-01-01, the lowest accepted date, while Weekday(-657435) above is one
    // day earlier and overflows. Likewise CDate(2958466) is one day past 2958465, which is
    // 9999-12-31.
    EXPECT_EQ(value(QStringLiteral("Year(-657434)")).toInt(), 100);
    EXPECT_EQ(value(QStringLiteral("Format(DateAdd('d', 1, #9999-12-30#), 'dd.mm.yyyy')")).toString(),
              QStringLiteral("31.12.9999"));
    // (2958465 + 657434) days is 3615899, and 3615899 × 86400 is 312,413,673,600 seconds. That is
    // beyond 32 bits, so the value is read as a long long.
    EXPECT_EQ(value(QStringLiteral("DateDiff('s', #0100-01-01#, #9999-12-31#)")).toLongLong(),
              (2958465LL + 657434LL) * 86400LL);
}

// A text holding nan or inf must not convert to a number, and IsNumeric agrees by returning 0.
TEST_F(JetFunctions, NotANumberInATextIsATypeMismatch) {
    for (const char* expr : {"CInt('nan')", "CLng('inf')", "CDbl('-inf')"}) {
        const QString message = failure(QString::fromUtf8(expr));
        EXPECT_TRUE(message.contains(QStringLiteral("Tür uyuşmazlığı")))
            << expr << ": " << message.toStdString();
    }
    EXPECT_EQ(value(QStringLiteral("IsNumeric('nan')")).toInt(), 0);
}

// Expected texts use a comma as the decimal mark and a period as the thousands separator.
TEST_F(JetFunctions, FormatWritesNumbersByTheOneFormatter) {
    const struct {
        const char* expr;
        QString expected;
    } cases[] = {
        {"Format(1e100, '0.00')", QLatin1Char('1') + QString(100, QLatin1Char('0')) + QStringLiteral(",00")},
        {"Format(1e308, '0.00')", QLatin1Char('1') + QString(308, QLatin1Char('0')) + QStringLiteral(",00")},
        {"Format(-1e100, '#,##0')", QStringLiteral("-10") + QStringLiteral(".000").repeated(33)},
        {"Format(1234.5, '0.00E+00')", QStringLiteral("1,23E+03")},
        {"Format(0.000123, '0.0E-0')", QStringLiteral("1,2E-4")},
        {"Format(1.005, '0.00')", QStringLiteral("1,01")},
        {"Format(2.675, '#,##0.00')", QStringLiteral("2,68")},
        {"Format(1234567.891, 'Standard')", QStringLiteral("1.234.567,89")},
        {"Format(0.125, 'Percent')", QStringLiteral("12,50%")},
        {"Format(0.5, '0%')", QStringLiteral("50%")},
        {"Format(5, '0.')", QStringLiteral("5,")},
        {"Format(7, '\\#0')", QStringLiteral("#7")},
        {"Format(7, '\"No \"0')", QStringLiteral("No 7")},
        {"Format(-3, '0.0;(0.0)')", QStringLiteral("(3,0)")},
        {"Format(0, '0.0;(0.0);\"yok\"')", QStringLiteral("yok")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.expr)).toString(), c.expected) << c.expr;
}

// IsDate returns -1 for true and 0 for false. A # literal, a CDate result and a date-shaped text
// all count as dates.
TEST_F(JetFunctions, ADateLiteralIsADate) {
    conn.execute(QStringLiteral("CREATE TABLE T (ID INT, TARIH DATETIME, AD NVARCHAR(20))"));
    conn.execute(QStringLiteral("INSERT INTO T (ID, TARIH, AD) VALUES (1, #2024-03-05#, '05.03.2024')"));
    conn.execute(QStringLiteral("INSERT INTO T (ID, TARIH, AD) VALUES (2, NULL, 'kalem')"));
    const struct {
        const char* expr;
        int expected;
    } cases[] = {
        {"IsDate(#01/02/2003#)", -1},
        {"IsDate(#2003-02-01 10:30#)", -1},
        {"IsDate(CDate('2024-03-05'))", -1},
        {"IsDate('05.03.2024')", -1},
        {"IsDate('kalem')", 0},
        {"IsDate(NULL)", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.expr)).toInt(), c.expected) << c.expr;
    // The same checks run on stored columns. Row 1 holds a real date and a date-shaped text, and
    // both give -1. Row 2 holds NULL and a plain word, and both give 0.
    const auto rs = conn.executeQuery(QStringLiteral("SELECT IsDate(TARIH), IsDate(AD) FROM T ORDER BY ID"));
    ASSERT_EQ(rs.rows.size(), 2);
    EXPECT_EQ(rs.rows[0].value(0).toInt(), -1);
    EXPECT_EQ(rs.rows[0].value(1).toInt(), -1);
    EXPECT_EQ(rs.rows[1].value(0).toInt(), 0);
    EXPECT_EQ(rs.rows[1].value(1).toInt(), 0);
}

TEST_F(JetFunctions, NowDateAndTimeReadTheClockSeam) {
    const QDateTime fixed(QDate(2031, 5, 6), QTime(14, 7, 9, 650));
    platform::clock::setNow([fixed] { return fixed; });
    // The 650 ms in the fixed time are dropped, so Now() is compared at whole seconds.
    EXPECT_EQ(value(QStringLiteral("Now()")).toDateTime(), QDateTime(fixed.date(), QTime(14, 7, 9)));
    // Date() is the fixed day at midnight.
    EXPECT_EQ(value(QStringLiteral("Date()")).toDateTime(), QDateTime(fixed.date(), QTime(0, 0)));
    EXPECT_EQ(value(QStringLiteral("Format(Time(), 'hh:nn:ss')")).toString(), QStringLiteral("14:07:09"));
    // a rule of "due within 7 days" on that fixed day
    conn.execute(QStringLiteral("CREATE TABLE V (ID INT, VADE DATETIME)"));
    conn.execute(QStringLiteral("INSERT INTO V (ID, VADE) VALUES (1, #2031-05-12#)"));
    conn.execute(QStringLiteral("INSERT INTO V (ID, VADE) VALUES (2, #2031-05-14#)"));
    // The fixed day is 2031-05-06, and adding 7 days gives 2031-05-13. Row 1 (05-12) qualifies and
    // row 2 (05-14) does not, so exactly one row comes back.
    const auto rs =
        conn.executeQuery(QStringLiteral("SELECT ID FROM V WHERE VADE <= DateAdd('d', 7, Date())"));
    ASSERT_EQ(rs.rows.size(), 1);
    EXPECT_EQ(rs.rows[0].value(0).toInt(), 1);
}
