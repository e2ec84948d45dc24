// Computed dates on the Jet engine, end to end through platform::db::Connection: Jet types
// MAX(TARIH), Now(), DateAdd(...), TARIH + 1 and the like as dates, and writes a date in a text
// context the Turkish way. SQLite knows only the day number, so each case here would come back as
// a plain number (or "45352") if the rewriter's typing missed it.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "tests/support/JetFile.h"

#include <QDateTime>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::Params;
using platform::db::RecordSet;

namespace {

// Builds a local date and time from calendar parts. Hour, minute and second default to zero, so
// at(2024, 3, 1) is midnight; every fixture row and expected value here uses this form.
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

// Fixture that gives each test a new Jet file in its own temporary directory. T holds three rows
// and U holds one row pointing at T's ID 1. The expected values below follow from these rows:
// MAX(TARIH) is row 2's 05.03.2024 10:30, MIN(TARIH) is row 3's 10.02.2024, and only ID 1 finds a
// U row.
class JetDates : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test opens its own new file, so tables created or altered by one test never reach
        // another.
        open(conn, QStringLiteral("Pendra4_Data.fdb"));
        run("CREATE TABLE T (ID INT, AD NVARCHAR(50), TARIH DATETIME, TUTAR FLOAT)");
        run("CREATE TABLE U (ID INT, TID INT, SON DATETIME)");
        // The rows are bound as parameters, so TARIH reaches the file as a QDateTime and TUTAR as
        // a double, not as literal text to be parsed.
        const struct {
            int id;
            const char* ad;
            QDateTime tarih;
            double tutar;
        } rows[] = {
            {1, "ışık", at(2024, 3, 1), 12.5},
            {2, "Öz", at(2024, 3, 5, 10, 30), 7},
            {3, "ışık", at(2024, 2, 10), 1},
        };
        // AD goes through QString::fromUtf8, so "ışık" and "Öz" are stored as the Turkish
        // characters they spell.
        for (const auto& r : rows)
            conn.execute(QStringLiteral("INSERT INTO T (ID, AD, TARIH, TUTAR) VALUES (:I, :A, :D, :P)"),
                         Params{{QStringLiteral("I"), r.id},
                                {QStringLiteral("A"), QString::fromUtf8(r.ad)},
                                {QStringLiteral("D"), r.tarih},
                                {QStringLiteral("P"), r.tutar}});
        // U's single row links TID 1 to 01.04.2024 08:00, which is later than every date in T. A
        // correlated MAX(U.SON) or a join to U therefore shows whether U's value or T's was read.
        conn.execute(QStringLiteral("INSERT INTO U (ID, TID, SON) VALUES (1, 1, :D)"),
                     Params{{QStringLiteral("D"), at(2024, 4, 1, 8)}});
    }

    // Creates a new Jet file with the given name inside dir. TypingFollowsTheSchemaOfTheFileAtHand
    // also uses it for a second Connection, so that file lies in dir too.
    void open(Connection& c, const QString& file) { testenv::openNewJetFile(c, dir.filePath(file)); }

    void run(const char* sql) { conn.execute(QString::fromUtf8(sql)); }
    // Runs a statement with optional named parameters and returns every field and row; the tests
    // read both the declared field types and the row values from it.
    RecordSet query(const char* sql, const Params& p = {}) {
        return conn.executeQuery(QString::fromUtf8(sql), p);
    }
    // Returns row 0, column 0, or an invalid QVariant when the statement yields no rows. A case
    // with no result then fails on its comparison instead of indexing an empty list.
    QVariant first(const char* sql, const Params& p = {}) {
        const RecordSet rs = query(sql, p);
        return rs.rows.isEmpty() ? QVariant() : rs.rows[0].value(0);
    }

    // dir is declared before conn, so conn is destroyed before dir removes the directory.
    QTemporaryDir dir;
    Connection conn;
};

} // namespace

TEST_F(JetDates, ComputedDatesReadAsDates) {
    const struct {
        const char* sql;
        QDateTime expected;
    } cases[] = {
        {"SELECT MAX(TARIH) FROM T", at(2024, 3, 5, 10, 30)},
        {"SELECT MIN(TARIH) AS ILK FROM T", at(2024, 2, 10)},
        {"SELECT MAX(DISTINCT TARIH) FROM T WHERE ID <> 2", at(2024, 3, 1)},
        {"SELECT First(TARIH) FROM T WHERE ID = 2", at(2024, 3, 5, 10, 30)},
        {"SELECT Last(TARIH) FROM T WHERE ID = 1", at(2024, 3, 1)},
        {"SELECT DateAdd(\"d\", 1, TARIH) FROM T WHERE ID = 1", at(2024, 3, 2)},
        {"SELECT DateAdd('m', 1, T.TARIH) AS SONRA FROM T WHERE ID = 2", at(2024, 4, 5, 10, 30)},
        {"SELECT IIF(ID = 1, TARIH, NULL) FROM T WHERE ID = 1", at(2024, 3, 1)},
        {"SELECT IIf(ID = 1, NULL, TARIH) FROM T WHERE ID = 2", at(2024, 3, 5, 10, 30)},
        {"SELECT TARIH + 1 FROM T WHERE ID = 1", at(2024, 3, 2)},
        {"SELECT 2 + TARIH FROM T WHERE ID = 1", at(2024, 3, 3)},
        {"SELECT TARIH - 1.5 FROM T WHERE ID = 1", at(2024, 2, 28, 12)},
        {"SELECT (TARIH + 1) - 1 + 7 FROM T WHERE ID = 1", at(2024, 3, 8)},
        {"SELECT [T].[TARIH] + 1 FROM [T] WHERE [ID] = 1", at(2024, 3, 2)},
        {"SELECT X.TARIH + 1 AS ERTESI FROM T AS X WHERE X.ID = 1", at(2024, 3, 2)},
        {"SELECT X.TARIH + 1 ERTESI FROM T X WHERE X.ID = 1", at(2024, 3, 2)},
        {"SELECT Nz(TARIH, #2024-01-01#) FROM T WHERE ID = 1", at(2024, 3, 1)},
        {"SELECT Nz(TARIH) FROM T WHERE ID = 1", at(2024, 3, 1)},
        {"SELECT CDate(TARIH) FROM T WHERE ID = 1", at(2024, 3, 1)},
        {"SELECT CDate('2024-03-01 10:30:00') FROM T WHERE ID = 1", at(2024, 3, 1, 10, 30)},
        {"SELECT #2024-03-01# FROM T WHERE ID = 1", at(2024, 3, 1)},
        {"SELECT DateSerial(2024, 3, 1) FROM T WHERE ID = 1", at(2024, 3, 1)},
        {"SELECT DateValue(TARIH) FROM T WHERE ID = 2", at(2024, 3, 5)},
        {"SELECT CASE WHEN ID = 1 THEN TARIH END FROM T WHERE ID = 1", at(2024, 3, 1)},
        {"SELECT (SELECT MAX(TARIH) FROM T) AS SON FROM T WHERE ID = 1", at(2024, 3, 5, 10, 30)},
        {"SELECT (SELECT MAX(U.SON) FROM U WHERE U.TID = T.ID) FROM T WHERE ID = 1", at(2024, 4, 1, 8)},
        {"SELECT D + 1 FROM (SELECT TARIH AS D FROM T WHERE ID = 1) AS Q", at(2024, 3, 2)},
        {"SELECT Q.D FROM (SELECT MAX(TARIH) AS D FROM T) Q", at(2024, 3, 5, 10, 30)},
        {"SELECT MAX(Q.TARIH) FROM (SELECT * FROM T WHERE ID <> 2) AS Q", at(2024, 3, 1)},
        {"SELECT MAX(TARIH) FROM T INNER JOIN U ON U.TID = T.ID", at(2024, 3, 1)},
        {"SELECT TOP 1 TARIH + 1 FROM T ORDER BY TARIH DESC", at(2024, 3, 6, 10, 30)},
    };
    for (const auto& c : cases) {
        // Labels any failure with the statement text; the assertions alone do not say which case
        // of the table failed.
        SCOPED_TRACE(c.sql);
        const RecordSet rs = query(c.sql);
        // ASSERT_EQ returns from the whole test, so a case that yields no row ends it before
        // rows[0] is read.
        ASSERT_EQ(rs.rows.size(), 1);
        EXPECT_EQ(rs.fields.value(0).type, QMetaType::QDateTime);
        EXPECT_EQ(rs.rows[0].value(0).typeId(), QMetaType::QDateTime);
        // In the TOP 1 case, ordering by TARIH descending picks row 2, so the expected result is
        // 06.03.2024 10:30.
        EXPECT_EQ(rs.rows[0].value(0).toDateTime(), c.expected);
    }
}

// The wall clock is read one second either side of the query, so NOW() can be checked without
// fixing the time. Date() must be midnight and must not be after NOW().
TEST_F(JetDates, NowAndDateAreDates) {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const RecordSet rs = query("SELECT NOW() AS SIMDI, Date() AS BUGUN FROM T WHERE ID = 1");
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    ASSERT_EQ(rs.rows.size(), 1);
    ASSERT_EQ(rs.rows[0].value(0).typeId(), QMetaType::QDateTime);
    ASSERT_EQ(rs.rows[0].value(1).typeId(), QMetaType::QDateTime);
    const QDateTime now = rs.rows[0].value(0).toDateTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_EQ(rs.rows[0].value(1).toDateTime().time(), QTime(0, 0));
    EXPECT_LE(rs.rows[0].value(1).toDateTime(), now);
}

// Date arithmetic whose result is a span or a count must come back as a number, not a date. From
// the fixture: MAX - MIN is 05.03 10:30 minus 10.02 00:00, which is 24 days and 10.5 hours, so 24
// + 10.5 / 24 = 24.4375. #2024-03-10# - 01.03 + 1 is 9 + 1 = 10. TARIH * 1 exposes 45352, the day
// number of 01.03.2024. SUM(TUTAR) is 12.5 + 7 + 1 = 20.5.
TEST_F(JetDates, DateArithmeticThatIsNoDateStaysANumber) {
    const struct {
        const char* sql;
        double expected;
    } cases[] = {
        {"SELECT TARIH - TARIH FROM T WHERE ID = 1", 0},
        {"SELECT MAX(TARIH) - MIN(TARIH) FROM T", 24.4375}, // 24 days and 10:30
        {"SELECT #2024-03-10# - TARIH + 1 FROM T WHERE ID = 1", 10},
        {"SELECT TARIH * 1 FROM T WHERE ID = 1", 45352},
        {"SELECT DateDiff('d', TARIH, #2024-03-10#) FROM T WHERE ID = 1", 9},
        {"SELECT Year(MAX(TARIH)) FROM T", 2024},
        {"SELECT SUM(TUTAR) FROM T", 20.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const QVariant v = first(c.sql);
        EXPECT_NE(v.typeId(), QMetaType::QDateTime);
        EXPECT_DOUBLE_EQ(v.toDouble(), c.expected);
    }
}

// A date in a text context is written dd.mm.yyyy, with hh:nn:ss added only when the time is not
// midnight. A pure time, from TimeValue or from day zero #1899-12-30#, gives only the time. TARIH
// - TARIH stays the number 0, and Len(TARIH) is 10, the length of "01.03.2024". In the LEFT JOIN
// case ID 3 has no U row, so & treats the NULL as empty text and only "ışık" is left.
TEST_F(JetDates, DatesInTextContextsReadAsJetWritesThem) {
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT AD & \" \" & TARIH FROM T WHERE ID = 1", "ışık 01.03.2024"},
        {"SELECT AD & ' ' & TARIH FROM T WHERE ID = 2", "Öz 05.03.2024 10:30:00"},
        {"SELECT CStr(TARIH) FROM T WHERE ID = 1", "01.03.2024"},
        {"SELECT CStr(TARIH) FROM T WHERE ID = 2", "05.03.2024 10:30:00"},
        {"SELECT 'Son: ' & MAX(TARIH) FROM T", "Son: 05.03.2024 10:30:00"},
        {"SELECT CStr(TARIH + 1) FROM T WHERE ID = 1", "02.03.2024"},
        {"SELECT CStr(DateAdd('h', 2, TARIH)) FROM T WHERE ID = 1", "01.03.2024 02:00:00"},
        {"SELECT CStr(TimeValue(TARIH)) FROM T WHERE ID = 2", "10:30:00"},
        {"SELECT CStr(#1899-12-30#) FROM T WHERE ID = 1", "00:00:00"},
        {"SELECT CStr(TARIH - TARIH) FROM T WHERE ID = 1", "0"},
        {"SELECT CStr(TUTAR) FROM T WHERE ID = 1", "12,5"}, // numbers keep the decimal comma
        {"SELECT AD & TUTAR FROM T WHERE ID = 1", "ışık12,5"},
        {"SELECT Len(TARIH) FROM T WHERE ID = 1", "10"},
        {"SELECT Left(TARIH, 5) FROM T WHERE ID = 1", "01.03"},
        {"SELECT Format(TARIH) FROM T WHERE ID = 2", "05.03.2024 10:30:00"},
        {"SELECT Format(TARIH, 'yyyy-mm-dd') FROM T WHERE ID = 2", "2024-03-05"},
        {"SELECT AD & U.SON FROM T LEFT JOIN U ON U.TID = T.ID WHERE T.ID = 3", "ışık"},
        {"SELECT (SELECT CStr(MAX(U.SON)) FROM U WHERE U.TID = T.ID) FROM T WHERE ID = 1",
         "01.04.2024 08:00:00"},
        {"SELECT Q.D & '' FROM (SELECT TARIH AS D FROM T WHERE ID = 1) Q", "01.03.2024"},
        {"SELECT CStr(ID) FROM T WHERE CStr(TARIH) = '01.03.2024'", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Results are compared through toString, so the check covers the text written for the
        // value, whatever type it carries.
        EXPECT_EQ(first(c.sql).toString(), QString::fromUtf8(c.expected));
    }

    // the head of an UPDATE is a scope too
    run("UPDATE T SET AD = AD & ' ' & TARIH WHERE ID = 3");
    // Row 3's TARIH is 10.02.2024 at midnight, so the SET appends only the date part after the
    // name.
    EXPECT_EQ(first("SELECT AD FROM T WHERE ID = 3").toString(), QStringLiteral("ışık 10.02.2024"));
}

// Grouping on AD gives two keys. "ışık" has rows 1 and 3, with latest date 01.03.2024; "Öz" has
// row 2. The MAX column must be typed as a date and COUNT(*) must not.
TEST_F(JetDates, GroupByMaxPerKey) {
    const RecordSet rs = query("SELECT AD, MAX(TARIH) AS SON, COUNT(*) AS ADET FROM T GROUP BY AD");
    ASSERT_EQ(rs.fields.size(), 3);
    EXPECT_EQ(rs.fields[1].type, QMetaType::QDateTime);
    EXPECT_NE(rs.fields[2].type, QMetaType::QDateTime);
    // Rows are collected by name because the statement has no ORDER BY, so their order is not
    // fixed.
    QHash<QString, QDateTime> last;
    for (const auto& row : rs.rows)
        last.insert(row.value(0).toString(), row.value(1).toDateTime());
    EXPECT_EQ(last.size(), 2);
    EXPECT_EQ(last.value(QStringLiteral("ışık")), at(2024, 3, 1));
    EXPECT_EQ(last.value(QStringLiteral("Öz")), at(2024, 3, 5, 10, 30));
}

// The first branch, TARIH + 1, types the union's column as a date. Rows from the later MAX(SON)
// and plain TARIH branches must read as dates as well, and the rows are checked in branch order.
TEST_F(JetDates, UnionTakesTheFirstBranchsType) {
    const RecordSet rs = query("SELECT TOP 1 TARIH + 1 AS D FROM T WHERE ID = 1 "
                               "UNION ALL SELECT MAX(SON) FROM U "
                               "UNION ALL SELECT TARIH FROM T WHERE ID = 2");
    ASSERT_EQ(rs.rows.size(), 3);
    EXPECT_EQ(rs.fields[0].type, QMetaType::QDateTime);
    EXPECT_EQ(rs.rows[0].value(0).toDateTime(), at(2024, 3, 2));
    EXPECT_EQ(rs.rows[1].value(0).toDateTime(), at(2024, 4, 1, 8));
    EXPECT_EQ(rs.rows[2].value(0).toDateTime(), at(2024, 3, 5, 10, 30));
    for (const auto& row : rs.rows)
        EXPECT_EQ(row.value(0).typeId(), QMetaType::QDateTime);

    // a plain column first: its declared type carries the later branches
    const RecordSet plain = query("SELECT TARIH FROM T WHERE ID = 1 UNION ALL SELECT Now() FROM U");
    // T's row 1 and U's single row give two rows. Now() in the second branch takes the DATETIME
    // type of the first branch's column.
    ASSERT_EQ(plain.rows.size(), 2);
    for (const auto& row : plain.rows)
        EXPECT_EQ(row.value(0).typeId(), QMetaType::QDateTime);
}

// Only T's ID 1 has a U row, so IDs 2 and 3 carry NULL in both MAX(U.SON) and U.SON + 1. Grouping
// on U.SON as well keeps one row per ID. These NULLs must stay NULL and not become a date, while
// both fields are still declared as dates.
TEST_F(JetDates, LeftJoinWithoutAMatchGivesANullDate) {
    const RecordSet rs = query("SELECT T.ID, MAX(U.SON) AS SON, U.SON + 1 AS ERTESI FROM T LEFT JOIN U ON "
                               "U.TID = T.ID GROUP BY T.ID, U.SON ORDER BY T.ID");
    ASSERT_EQ(rs.rows.size(), 3);
    EXPECT_EQ(rs.fields[1].type, QMetaType::QDateTime);
    EXPECT_EQ(rs.fields[2].type, QMetaType::QDateTime);
    EXPECT_EQ(rs.rows[0].value(1).toDateTime(), at(2024, 4, 1, 8));
    // U.SON + 1 on 01.04.2024 08:00 is the next day at the same hour.
    EXPECT_EQ(rs.rows[0].value(2).toDateTime(), at(2024, 4, 2, 8));
    for (int r = 1; r < 3; ++r) {
        EXPECT_TRUE(rs.rows[r].value(1).isNull());
        EXPECT_TRUE(rs.rows[r].value(2).isNull());
    }
}

// Each name's latest date is compared with a bound date. Against 02.03.2024 only "Öz" (05.03)
// passes, since the latest date for "ışık" is 01.03.
TEST_F(JetDates, DateParameterMeetsMaxInHaving) {
    const RecordSet rs = query("SELECT AD, MAX(TARIH) AS SON FROM T GROUP BY AD HAVING MAX(TARIH) >= :D",
                               Params{{QStringLiteral("D"), at(2024, 3, 2)}});
    ASSERT_EQ(rs.rows.size(), 1);
    EXPECT_EQ(rs.rows[0].value(0).toString(), QStringLiteral("Öz"));
    EXPECT_EQ(rs.rows[0].value(1).toDateTime(), at(2024, 3, 5, 10, 30));
    // the boundary itself is included: the parameter and the stored value are the same day number
    EXPECT_EQ(query("SELECT AD FROM T GROUP BY AD HAVING MAX(TARIH) >= :D",
                    Params{{QStringLiteral("D"), at(2024, 3, 1)}})
                  .rows.size(),
              2);
}

// Star columns are mixed with a computed TARIH + 1: over the table, over an aliased table joined
// to U, and over a derived table. All three give five fields in the order ID, AD, TARIH, TUTAR,
// ERTESI, with TUTAR a double and ERTESI a date. The join or the WHERE leaves only ID 1, the one
// row U points at, so each statement yields one row.
TEST_F(JetDates, StarColumnsKeepTheirTypesAndComputedOnesFollow) {
    const char* const statements[] = {
        "SELECT *, TARIH + 1 AS ERTESI FROM T WHERE ID = 1",
        "SELECT X.*, X.TARIH + 1 AS ERTESI FROM T X INNER JOIN U ON U.TID = X.ID",
        "SELECT Q.* FROM (SELECT ID, AD, TARIH, TUTAR, TARIH + 1 AS ERTESI FROM T) Q WHERE Q.ID = 1",
    };
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        const RecordSet rs = query(sql);
        ASSERT_EQ(rs.fields.size(), 5);
        ASSERT_EQ(rs.rows.size(), 1);
        EXPECT_EQ(rs.rows[0].value(0).toInt(), 1);
        EXPECT_EQ(rs.rows[0].value(1).toString(), QStringLiteral("ışık"));
        EXPECT_EQ(rs.rows[0].value(2).toDateTime(), at(2024, 3, 1));
        EXPECT_EQ(rs.rows[0].value(3).typeId(), QMetaType::Double);
        EXPECT_EQ(rs.rows[0].value(4).typeId(), QMetaType::QDateTime);
        EXPECT_EQ(rs.rows[0].value(4).toDateTime(), at(2024, 3, 2));
    }
}

// A rewrite is kept by text; the column types it read must still hold on the file it runs on.
TEST_F(JetDates, TypingFollowsTheSchemaOfTheFileAtHand) {
    // The same text runs against files whose W.V differs in type. On FLOAT, MAX(V) & '' is the
    // plain number; on DATETIME it is the date text and MAX(V) is a date.
    const QString sql = QStringLiteral("SELECT MAX(V) & '' AS M, MAX(V) AS N FROM W");
    run("CREATE TABLE W (V FLOAT)");
    // 45352 is the day number of 01.03.2024 (see the TARIH * 1 case above), so this file holds the
    // same number the second file's date holds, only typed as FLOAT.
    run("INSERT INTO W (V) VALUES (45352)");
    RecordSet rs = conn.executeQuery(sql);
    EXPECT_EQ(rs.rows[0].value(0).toString(), QStringLiteral("45352"));
    EXPECT_EQ(rs.rows[0].value(1).typeId(), QMetaType::Double);

    // A second file with a table of the same name whose V is DATETIME. Typing kept from the first
    // file must not be applied here.
    Connection other;
    open(other, QStringLiteral("other.fdb"));
    other.execute(QStringLiteral("CREATE TABLE W (V DATETIME)"));
    other.execute(QStringLiteral("INSERT INTO W (V) VALUES (#2024-03-01#)"));
    rs = other.executeQuery(sql);
    EXPECT_EQ(rs.rows[0].value(0).toString(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(rs.rows[0].value(1).toDateTime(), at(2024, 3, 1));

    // and the same text on the first file again, after its table changed type
    rs = conn.executeQuery(sql);
    // The first file still reads V as a double after the run on the second file.
    EXPECT_EQ(rs.rows[0].value(1).typeId(), QMetaType::Double);
    // Dropping and recreating W changes V's type under the same text on the same connection, so
    // the next run must type MAX(V) as a date.
    run("DROP TABLE W");
    run("CREATE TABLE W (V DATETIME)");
    run("INSERT INTO W (V) VALUES (#2024-03-05#)");
    rs = conn.executeQuery(sql);
    EXPECT_EQ(rs.rows[0].value(0).toString(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(rs.rows[0].value(1).toDateTime(), at(2024, 3, 5));
}

// Bound dates are stored from 01.01.0100 to 31.12.9999 23:59:59. Anything outside that range,
// including a negative year, is refused with a DbError whose message starts with "Taşma", and no
// row is written. Dates in range read back unchanged.
TEST_F(JetDates, DateParametersTakeJetsRangeAndBeyondItAreItsOverflow) {
    struct Case {
        QVariant value;
        bool kept;
    };
    const Case cases[] = {
        {QDate(100, 1, 1), true},
        {at(1500, 3, 1, 12), true}, // before the calendar change Qt's editors used to stop at
        {QDate(1752, 9, 13), true},
        {at(9999, 12, 31, 23, 59, 59), true},
        {QDate(99, 12, 31), false},
        {QDate(10000, 1, 1), false},
        {at(-5, 6, 1), false},
    };
    // Each case takes the next ID from 101 upward, so the stored or missing row of a case can be
    // found by ID alone.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const Params p{{QStringLiteral("I"), ++id}, {QStringLiteral("D"), c.value}};
        if (!c.kept) {
            try {
                conn.execute(QStringLiteral("INSERT INTO T (ID, TARIH) VALUES (:I, :D)"), p);
                // ADD_FAILURE records the failure without leaving the test, so the count check
                // below still runs for this case.
                ADD_FAILURE() << "a date Jet cannot hold was written";
            } catch (const platform::db::DbError& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Taşma"))) << e.what();
            }
            // The refused insert must have written no row with this ID.
            EXPECT_FALSE(
                first("SELECT COUNT(*) FROM T WHERE ID = :I", Params{{QStringLiteral("I"), id}}).toInt());
            continue;
        }
        conn.execute(QStringLiteral("INSERT INTO T (ID, TARIH) VALUES (:I, :D)"), p);
        // A QDate parameter is stored as midnight of that day, so the expected read-back is built
        // with time 00:00.
        const QDateTime expected = c.value.typeId() == QMetaType::QDate
                                       ? QDateTime(c.value.toDate(), QTime(0, 0))
                                       : c.value.toDateTime();
        EXPECT_EQ(first("SELECT TARIH FROM T WHERE ID = :I", Params{{QStringLiteral("I"), id}}).toDateTime(),
                  expected);
    }
}
