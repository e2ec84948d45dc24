// Jet's meaning where SQLite's differs, end to end through Connection: typos give a clear error,
// + joins texts, Turkish comparison of expressions, division by zero, comparisons as values,
// texts that are no numbers in arithmetic, and text parameters bound into typed columns.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"
#include "platform/db/RecordSet.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;
using platform::db::RecordSet;

namespace {

// Each test gets a fresh Jet file inside its own temporary directory, and a table T with one
// column of each kind the tests use: counter, two texts, float, integer, date and bit. Because the
// table is new, the first row inserted gets ID 1, and UpdateWithPlusKeepsATextColumnText relies on
// that.
class JetMeaning : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::openNewJetFile(conn, dir.filePath(QStringLiteral("meaning.fdb")));
        conn.execute(
            QStringLiteral("CREATE TABLE T (ID COUNTER PRIMARY KEY, AD NVARCHAR(50), KOD NVARCHAR(10), "
                           "BORC FLOAT, ADET INTEGER, TARIH DATETIME, AKTIF BIT)"));
    }

    // Returns the first column of the first row, or a null QVariant when the query gives no row or
    // no column. An empty result therefore looks the same as a NULL value to the tests that check
    // isNull.
    QVariant scalar(const QString& sql, const Params& params = {}) {
        const RecordSet rs = conn.executeQuery(sql, params);
        if (rs.rows.isEmpty() || rs.rows[0].isEmpty())
            return {};
        return rs.rows[0][0];
    }

    // Returns the first column of every row as text, in the query's own order. A NULL becomes an
    // empty string through toString.
    QStringList column(const QString& sql, const Params& params = {}) {
        QStringList out;
        for (const auto& row : conn.executeQuery(sql, params).rows)
            out << row.value(0).toString();
        return out;
    }

    // The directory is declared before the connection, so the connection is destroyed first and
    // closes the file before QTemporaryDir removes the directory.
    QTemporaryDir dir;
    Connection conn;
};

// The message of the DbError that sql raises; empty when it raises none.
QString errorOf(Connection& conn, const QString& sql, const Params& params = {}) {
    return testenv::messageOf([&] { conn.executeQuery(sql, params); });
}

} // namespace

TEST_F(JetMeaning, TyposGiveAClearErrorNeverAFreezeOrCrash) {
    // each one once looped, crashed or read past the tokens in the rewriter
    for (const char* sql : {"SELECT 1 +", "SELECT a -", "SELECT END + 'a'", "SELECT ) + 'x'",
                            "DELETE FROM a. INNER JOIN b ON 1", "DISTINCTROW", "SELECT 1 &", "SELECT & 1",
                            "SELECT 1 / ", "SELECT - ", "SELECT (", "UPDATE T INNER JOIN", "SELECT TOP",
                            "DELETE T.* FROM", "SELECT CASE END + 'a'", "SELECT ((1) + 'a'"}) {
        // Each malformed statement must end in a DbError with a message. An empty message means
        // the statement ran without raising one.
        EXPECT_FALSE(errorOf(conn, QString::fromUtf8(sql)).isEmpty()) << sql;
    }
}

TEST_F(JetMeaning, PlusJoinsTwoTextsAndAddsNumbers) {
    // The row holds AD 'Ali', KOD '12', BORC 10.5 and ADET 2. The traces below use these values:
    // BORC + ADET is 10.5 + 2 = 12.5, KOD + 1 is 12 + 1 = 13, and 30--7 is read as 30 - (-7) = 37.
    conn.execute(QStringLiteral("INSERT INTO T (AD, KOD, BORC, ADET) VALUES ('Ali', '12', 10.5, 2)"));
    struct Case {
        const char* sql;
        QVariant expected;
    };
    // UCase(AD) expects the Turkish dotted capital, so 'Ali' becomes 'ALİ'. 18/100 must give 0.18,
    // not SQLite's integer quotient 0.
    const Case cases[] = {
        {"SELECT AD + AD FROM T", QStringLiteral("AliAli")},
        {"SELECT KOD + KOD FROM T", QStringLiteral("1212")}, // digits in a text column stay text
        {"SELECT AD + ' ' + UCase(AD) FROM T", QStringLiteral("Ali ALİ")},
        {"SELECT BORC + ADET FROM T", 12.5},
        {"SELECT KOD + 1 FROM T", 13.0}, // a text meeting a number is read as one
        {"SELECT AD + NULL FROM T", QVariant()},
        {"SELECT (AD + AD) & '!' FROM T", QStringLiteral("AliAli!")},
        {"SELECT 30--7", 37}, // Jet has no "--" comment
        {"SELECT 18/100", 0.18},
    };
    for (const Case& c : cases) {
        const QVariant v = scalar(QString::fromUtf8(c.sql));
        // Nullness is checked first. Text results are then compared as text, and every other
        // non-null result as a double, so the integer 37 is compared as 37.0.
        EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.sql;
        if (c.expected.typeId() == QMetaType::QString) {
            EXPECT_EQ(v.toString(), c.expected.toString()) << c.sql;
        } else if (!c.expected.isNull()) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble()) << c.sql;
        }
    }
    // With parameters the bound values decide the meaning, as column values do: two texts are
    // joined, and two integers (2 + 3 = 5) are added.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT :A + :B"), {{"A", QStringLiteral("x")}, {"B", QStringLiteral("y")}})
            .toString(),
        QStringLiteral("xy"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT :A + :B"), {{"A", 2}, {"B", 3}}).toInt(), 5);
}

TEST_F(JetMeaning, UpdateWithPlusKeepsATextColumnText) {
    conn.execute(QStringLiteral("INSERT INTO T (AD, BORC) VALUES ('Kasa', 100)"));
    // The text column is joined with the text parameter ('Kasa' + ' Defteri') and the float column
    // is added to (100 + 5 = 105). execute returns the count of changed rows, here 1.
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE T SET AD = AD + :X, BORC = BORC + :Y WHERE ID = 1"),
                           {{"X", QStringLiteral(" Defteri")}, {"Y", 5}}),
              1);
    const RecordSet rs = conn.executeQuery(QStringLiteral("SELECT AD, BORC FROM T"));
    EXPECT_EQ(rs.value(0, QStringLiteral("AD")).toString(), QStringLiteral("Kasa Defteri"));
    EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("BORC")).toDouble(), 105.0);
}

TEST_F(JetMeaning, ArithmeticRefusesTextsThatAreNoNumbersAndDivisionByZero) {
    // The row holds AD 'foo', BORC 10 and ADET 0, so every case below meets either a text that is
    // no number or a zero divisor.
    conn.execute(QStringLiteral("INSERT INTO T (AD, BORC, ADET) VALUES ('foo', 10, 0)"));
    struct Case {
        const char* sql;
        const char* error;
    };
    const Case cases[] = {
        {"SELECT 12 - 'foo'", "Tür uyuşmazlığı"},        {"SELECT 2 * AD FROM T", "Tür uyuşmazlığı"},
        {"SELECT BORC - AD FROM T", "Tür uyuşmazlığı"},  {"SELECT AD + 1 FROM T", "Tür uyuşmazlığı"},
        {"SELECT BORC / ADET FROM T", "Sıfıra bölme"},   {"SELECT SUM(BORC) / 0 FROM T", "Sıfıra bölme"},
        {"SELECT BORC MOD ADET FROM T", "Sıfıra bölme"},
    };
    // Errors are matched by a part of their Turkish message. The second errorOf call only builds
    // the failure output, and it runs the query again.
    for (const Case& c : cases)
        EXPECT_TRUE(errorOf(conn, QString::fromUtf8(c.sql)).contains(QString::fromUtf8(c.error)))
            << c.sql << ": " << errorOf(conn, QString::fromUtf8(c.sql)).toStdString();
    // numbers written as texts still count, with the decimal comma; NULL stays NULL
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT 12 - '2,5'")).toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT BORC - :X FROM T"), {{"X", QStringLiteral("1,5")}}).toDouble(), 8.5);
    // A NULL divisor gives NULL, not a division-by-zero error. The SUM line checks that aggregates
    // still subtract as numbers: 10 - 0 = 10.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT BORC / NULL FROM T")).isNull());
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(BORC) - SUM(ADET) FROM T")).toDouble(), 10.0);
}

TEST_F(JetMeaning, AComparisonAsAValueIsMinusOne) {
    // AD 'a' and KOD 'A' differ only in case, and the comparison ignores case, so AD = KOD gives
    // True (-1).
    conn.execute(QStringLiteral("INSERT INTO T (AD, KOD, ADET) VALUES ('a', 'A', 1)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT (1=1)")).toInt(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AD = KOD AS SAME FROM T")).toInt(), -1);
    // The CASE gives 2 for ADET = 1, and 2 + 1 = 3. False plus 0 stays 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT (CASE WHEN ADET = 1 THEN 2 END) + 1 FROM T")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT (1=2) + 0")).toInt(), 0);
    // True stands for -1, so the comparison's value must be -1 rather than SQLite's 1 for this row
    // to be selected.
    EXPECT_EQ(column(QStringLiteral("SELECT AD FROM T WHERE (AD = KOD) = True")), QStringList{"a"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT IIF((ADET > 0), 'var', 'yok') FROM T")).toString(),
              QStringLiteral("var"));
    EXPECT_EQ(column(QStringLiteral("SELECT AD FROM T WHERE (ADET = 1) AND NOT (AD = 'b')")),
              QStringList{"a"});
}

// Every operator and predicate that gives a truth, used as a value, gives Jet's True (-1), False
// (0) or, by Jet's three-valued logic, NULL; in a WHERE clause the same conditions select as before.
TEST_F(JetMeaning, EveryConditionUsedAsAValueIsMinusOneZeroOrNull) {
    // The row holds AD 'abc', KOD NULL, ADET 5 and AKTIF True, and BORC is left NULL. In the
    // cases, AD LIKE 'A%' is True because LIKE ignores case, NOT ADET = 4 is read as NOT (ADET =
    // 4), and (ADET IN (1, 5)) * 2 traces as -1 * 2 = -2.
    conn.execute(QStringLiteral("INSERT INTO T (AD, KOD, ADET, AKTIF) VALUES ('abc', NULL, 5, True)"));
    struct Case {
        const char* expression;
        QVariant expected; // null: NULL
    };
    const QVariant null;
    // With NULL operands: NULL OR True is True, NULL AND False is False, and NULL AND True stays
    // NULL. ADET IN (1, NULL) is NULL because 5 is not found and the list holds a NULL, while IN
    // (5, NULL) finds 5 and is True.
    const Case cases[] = {
        {"ADET = 5", -1},
        {"ADET <> 5", 0},
        {"ADET < 6", -1},
        {"ADET > 6", 0},
        {"ADET <= 5", -1},
        {"ADET >= 6", 0},
        {"KOD IS NULL", -1},
        {"AD IS NULL", 0},
        {"KOD IS NOT NULL", 0},
        {"AD IS NOT NULL", -1},
        {"ADET BETWEEN 1 AND 9", -1},
        {"ADET NOT BETWEEN 1 AND 9", 0},
        {"ADET IN (1, 5)", -1},
        {"ADET NOT IN (1, 5)", 0},
        {"ADET IN (SELECT ADET FROM T)", -1},
        {"AD LIKE 'A%'", -1},
        {"AD NOT LIKE 'A%'", 0},
        {"EXISTS (SELECT * FROM T)", -1},
        {"NOT EXISTS (SELECT * FROM T)", 0},
        {"NOT (ADET = 5)", 0},
        {"NOT ADET = 4", -1},
        {"NOT AKTIF", 0},
        {"ADET = 4 OR ADET = 5", -1},
        {"(ADET = 5) OR (ADET = 4)", -1},
        {"(ADET = 4) OR (ADET = 6)", 0},
        {"ADET = 5 AND AD = 'abc'", -1},
        {"(ADET = 5) AND (AD = 'x')", 0},
        {"AKTIF OR ADET = 4", -1},
        {"(KOD IS NULL) + 0", -1},
        {"(ADET IN (1, 5)) * 2", -2},
        {"(AD LIKE 'a%') = True", -1},
        {"IIF(KOD IS NULL, 1, 2)", 1},
        {"IIF((KOD IS NULL) OR (ADET = 1), 1, 2)", 1},
        // NULL operands
        {"KOD = 'a'", null},
        {"KOD <> 'a'", null},
        {"NOT (KOD = 'a')", null},
        {"KOD = 'a' OR ADET = 5", -1},
        {"KOD = 'a' OR ADET = 4", null},
        {"KOD = 'a' AND ADET = 4", 0},
        {"KOD = 'a' AND ADET = 5", null},
        {"BORC BETWEEN 1 AND 2", null},
        {"BORC IN (1, 2)", null},
        {"ADET IN (1, NULL)", null},
        {"ADET IN (5, NULL)", -1},
        {"KOD LIKE 'a%'", null},
        {"KOD IS NULL OR KOD = 'a'", -1},
    };
    for (const Case& c : cases) {
        const QString expression = QString::fromUtf8(c.expression);
        // Each expression is tried bare, with an alias, and after another column, so every
        // position of a result column is covered.
        for (const QString& sql : {QStringLiteral("SELECT %1 FROM T").arg(expression),
                                   QStringLiteral("SELECT %1 AS V FROM T").arg(expression),
                                   QStringLiteral("SELECT AD, %1 FROM T").arg(expression)}) {
            const RecordSet rs = conn.executeQuery(sql);
            ASSERT_EQ(rs.rows.size(), 1) << sql.toStdString();
            // The expression is always the last column, at index fields.size() - 1.
            const QVariant got = rs.rows[0].value(rs.fields.size() - 1);
            if (c.expected.isNull())
                EXPECT_TRUE(got.isNull()) << sql.toStdString() << " gave " << got.toString().toStdString();
            else
                EXPECT_EQ(got.toInt(), c.expected.toInt()) << sql.toStdString();
        }
        // As a condition the same text selects the row exactly when it is True.
        const int selected =
            scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE %1").arg(expression)).toInt();
        // The row counts exactly when the expected value is non-null and non-zero, so NULL and
        // False both leave it out.
        EXPECT_EQ(selected, !c.expected.isNull() && c.expected.toInt() != 0 ? 1 : 0) << c.expression;
    }
    // Written into columns, a condition stores its value too.
    conn.execute(QStringLiteral("UPDATE T SET ADET = KOD IS NULL, BORC = (AD IS NULL) OR (ADET = 5)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADET FROM T")).toInt(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BORC FROM T")).toInt(), -1);
    // A BETWEEN in a VALUES list is stored as -1 as well.
    conn.execute(QStringLiteral("INSERT INTO T (AD, ADET) VALUES ('b', 2 BETWEEN 1 AND 3)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADET FROM T WHERE AD = 'b'")).toInt(), -1);
}

TEST_F(JetMeaning, ADateColumnComparedWithTextReadsTheTextAsADate) {
    // Row x carries a time of day and row y only a day. Text compared with the date column is
    // parsed as a date, in both the dotted day.month.year form and the ISO form.
    conn.execute(QStringLiteral("INSERT INTO T (AD, TARIH) VALUES ('x', #2026-12-01 14:30:00#)"));
    conn.execute(QStringLiteral("INSERT INTO T (AD, TARIH) VALUES ('y', #2026-12-05#)"));
    struct Case {
        const char* sql;
        QStringList expected;
    };
    // The BETWEEN case keeps x because x's time falls before its upper bound, which is the next
    // day. The reversed case shows that text on the left of the comparison is read as a date too.
    const Case cases[] = {
        {"SELECT AD FROM T WHERE TARIH = '01.12.2026 14:30'", {"x"}},
        {"SELECT AD FROM T WHERE TARIH > '2026-12-02'", {"y"}},
        {"SELECT AD FROM T WHERE T.TARIH BETWEEN '01.12.2026' AND '02.12.2026' ORDER BY AD", {"x"}},
        {"SELECT AD FROM T WHERE '05.12.2026' = TARIH", {"y"}},
        {"SELECT AD FROM T WHERE TARIH IN ('05.12.2026', '06.12.2026')", {"y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column(QString::fromUtf8(c.sql)), c.expected) << c.sql;
    // Text that parses as no date gives a type-mismatch error instead of comparing as text.
    EXPECT_TRUE(
        errorOf(conn, QStringLiteral("SELECT AD FROM T WHERE TARIH = 'yarın'")).contains(u"uyuşmazlığı"));
}

TEST_F(JetMeaning, TextParametersIntoTypedColumnsAreConvertedTheTurkishWay) {
    // Every value arrives as text. The date is dotted, the float uses '.' for thousands and ','
    // for decimals (1234.56), and the bit is 'True'.
    conn.execute(QStringLiteral("INSERT INTO T (AD, TARIH, BORC, ADET, AKTIF) VALUES (:A, :T, :B, :N, :Y)"),
                 {{"A", QStringLiteral("a")},
                  {"T", QStringLiteral("01.12.2026")},
                  {"B", QStringLiteral("1.234,56")},
                  {"N", QStringLiteral("12")},
                  {"Y", QStringLiteral("True")}});
    // The BETWEEN bounds are text dates that enclose the row, so BORC becomes 12.5. The later BORC
    // + 1 = 13.5 proves the row was hit; otherwise it would be 1234.56 + 1.
    conn.execute(QStringLiteral("UPDATE T SET BORC = :B WHERE TARIH BETWEEN :D1 AND :D2"),
                 {{"B", QStringLiteral("12,5")},
                  {"D1", QStringLiteral("30.11.2026")},
                  {"D2", QStringLiteral("01.12.2026 14:30")}});
    // The filter parameter is ISO text, yet it matches the value that was stored from the dotted
    // form.
    const RecordSet rs = conn.executeQuery(
        QStringLiteral(
            "SELECT MAX(TARIH) AS M, Year(TARIH) AS Y, BORC + 1 AS B, ADET, AKTIF FROM T WHERE TARIH = :T"),
        {{"T", QStringLiteral("2026-12-01")}});
    ASSERT_EQ(rs.rows.size(), 1);
    EXPECT_EQ(rs.value(0, QStringLiteral("M")).toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    EXPECT_EQ(rs.value(0, QStringLiteral("Y")).toInt(), 2026);
    EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("B")).toDouble(), 13.5);
    EXPECT_EQ(rs.value(0, QStringLiteral("ADET")).toInt(), 12);
    EXPECT_TRUE(rs.value(0, QStringLiteral("AKTIF")).toBool());
    // nothing in a typed column is text
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE typeof(TARIH) = 'text' OR typeof(BORC) = "
                                    "'text' OR typeof(ADET) = 'text'"))
                  .toInt(),
              0);
    // QDate and double values stay as they are
    conn.execute(QStringLiteral("UPDATE T SET TARIH = :T, BORC = :B"),
                 {{"T", QDate(2027, 1, 2)}, {"B", 0.5}});
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BORC FROM T")).toDouble(), 0.5);
}

TEST_F(JetMeaning, TextParametersThatAreNoValueOfTheColumnAreRefusedNamingIt) {
    struct Case {
        const char* sql;
        const char* value;
        const char* column;
    };
    // Each value is no valid value of its column: a day and month out of range, a decimal comma in
    // an integer, a word for a bit, words for a number, and a word for a date.
    const Case cases[] = {
        {"INSERT INTO T (TARIH) VALUES (:V)", "32.13.2026", "TARIH"},
        {"INSERT INTO T (BORC) VALUES (:V)", "12.5", "BORC"}, // "." groups thousands in Turkish
        {"INSERT INTO T (ADET) VALUES (:V)", "1,5", "ADET"},
        {"INSERT INTO T (AKTIF) VALUES (:V)", "belki", "AKTIF"},
        {"UPDATE T SET BORC = :V", "on iki", "BORC"},
        {"SELECT AD FROM T WHERE TARIH >= :V", "dün", "TARIH"},
    };
    for (const Case& c : cases) {
        // The message must name the column in single quotes. The UPDATE and SELECT cases run on an
        // empty table, so their error comes from converting the parameter, not from any row.
        const QString message = errorOf(conn, QString::fromUtf8(c.sql), {{"V", QString::fromUtf8(c.value)}});
        EXPECT_TRUE(message.contains(QStringLiteral("'%1'").arg(QString::fromUtf8(c.column))))
            << c.sql << ": " << message.toStdString();
    }
    // Not one of the refused INSERTs left a row behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
}

TEST_F(JetMeaning, ExpressionsCompareGroupAndSortTheTurkishWay) {
    // Three names start with dotted i or İ and three with dotless ı or I. In Turkish these fold as
    // i↔İ and ı↔I, which gives exactly two groups.
    for (const char* ad : {"istanbul", "İzmir", "ırmak", "Ilgaz", "ılık", "iğne"})
        conn.execute(QStringLiteral("INSERT INTO T (AD) VALUES (:A)"), {{"A", QString::fromUtf8(ad)}});
    // The dotless group sorts first, and UCase shows each group's capital: I, then İ.
    EXPECT_EQ(column(QStringLiteral("SELECT UCase(Left(AD, 1)) AS H, COUNT(*) FROM T GROUP BY Left(AD, 1) "
                                    "ORDER BY Left(AD, 1)")),
              (QStringList{QStringLiteral("I"), QString::fromUtf8("İ")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Left(AD, 1) FROM T)")).toInt(), 2);
    const RecordSet distinct = conn.executeQuery(QStringLiteral("SELECT DISTINCT Left(AD, 1) FROM T"));
    // The result column takes its name from the rewritten call text, as SQLite names an expression
    // column.
    EXPECT_EQ(distinct.fields.value(0).name, QStringLiteral("jet_left(AD, 1)")) << "the name SQLite gives";
    // 'ışık' equals 'IŞIK' under Turkish case folding, so the condition holds for all 6 rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE :A = :B"),
                     {{"A", QString::fromUtf8("ışık")}, {"B", QString::fromUtf8("IŞIK")}})
                  .toInt(),
              6);
    // The IIF yields 'Evet' for 'ılık' only, and it equals 'EVET' because the comparison ignores
    // case.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE IIF(AD = 'ılık', 'Evet', 'Hayır') = 'EVET'"))
            .toInt(),
        1);
    // 'I' matches the three dotless names. They sort as Ilgaz, ılık, ırmak because g comes before
    // ı in the Turkish alphabet, and l before r.
    EXPECT_EQ(column(QStringLiteral("SELECT AD FROM T WHERE Left(AD, 1) = :H ORDER BY AD"),
                     {{"H", QStringLiteral("I")}}),
              (QStringList{QStringLiteral("Ilgaz"), QString::fromUtf8("ılık"), QString::fromUtf8("ırmak")}));
}

TEST_F(JetMeaning, AccentedLettersSortNextToTheirBaseLetter) {
    for (const char* ad : {"Halat", "Hâlâ", "Hala", "Hal", "Kar", "Kâr", "Karar"})
        conn.execute(QStringLiteral("INSERT INTO T (AD) VALUES (:A)"), {{"A", QString::fromUtf8(ad)}});
    // Accents weigh only when the base letters tie. Hala ties with Hâlâ and comes first, and both
    // come before Halat, since their base letters form its prefix.
    EXPECT_EQ(column(QStringLiteral("SELECT AD FROM T ORDER BY AD")),
              (QStringList{"Hal", "Hala", QString::fromUtf8("Hâlâ"), "Halat", "Kar", QString::fromUtf8("Kâr"),
                           "Karar"}));
    // accents still tell two words apart
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE AD = 'kar'")).toInt(), 1);
}

TEST_F(JetMeaning, TextIndexesBuiltUnderAnEarlierOrderAreRebuiltOnOpen) {
    conn.execute(QStringLiteral("CREATE TABLE K (AD NVARCHAR(20))"));
    conn.execute(QStringLiteral("CREATE INDEX IX_K ON K (AD)"));
    for (const char* ad : {"Kâr", "Karar", "kar", "Çam", "dağ", "Ilık", "ırk"})
        conn.execute(QStringLiteral("INSERT INTO K (AD) VALUES (:A)"), {{"A", QString::fromUtf8(ad)}});
    conn.close();
    const QByteArray path = dir.filePath(QStringLiteral("meaning.fdb")).toUtf8();
    // The lambda opens the file with plain SQLite. With byteOrder it registers JET_TR as a byte
    // comparison, rebuilds the indexes under it, and removes the 'collation' row from __jet_meta,
    // so the file looks as if built under another order. Otherwise it registers the Jet functions,
    // and integrity_check measures the index against their collation.
    auto integrity = [&](bool byteOrder) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        if (byteOrder) { // an order of its own, as an earlier build of the collation had
            sqlite3_create_collation(
                db, "JET_TR", SQLITE_UTF8, nullptr, [](void*, int la, const void* a, int lb, const void* b) {
                    // Bytes are compared over the shorter length; on a tie, the shorter text sorts
                    // first.
                    const int c = std::memcmp(a, b, static_cast<size_t>(std::min(la, lb)));
                    return c != 0 ? c : la - lb;
                });
            sqlite3_exec(db, "REINDEX JET_TR; DELETE FROM __jet_meta WHERE name = 'collation'", nullptr,
                         nullptr, nullptr);
        } else {
            platform::db::jet::registerFunctions(db);
        }
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        QString result;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    };
    // The result is not checked; what counts is the index this call rebuilds in the file.
    integrity(true);
    // Under the real collation the byte-ordered index is out of order, and integrity_check reports
    // that.
    EXPECT_NE(integrity(false), QStringLiteral("ok")) << "the index is out of the collation's order";
    // Opening through Connection must rebuild the index, as the next check shows.
    conn.open();
    EXPECT_EQ(integrity(false), QStringLiteral("ok"));
    // The lookup through the rebuilt index ignores case but keeps the accent, so it finds only
    // 'Kâr'.
    EXPECT_EQ(column(QStringLiteral("SELECT AD FROM K WHERE AD = 'KÂR'")),
              QStringList{QString::fromUtf8("Kâr")});
}
