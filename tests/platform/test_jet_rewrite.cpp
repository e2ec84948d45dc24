// The Access-to-SQLite rewrite as text: one table of cases per construct. The engine suite
// (test_jet_engine) runs the same constructs on a real file and checks the Jet results.

#include "platform/db/DbError.h"
#include "platform/db/JetLexer.h"
#include "platform/db/JetSql.h"
#include "tests/platform/test_jet_support.h"

#include <gtest/gtest.h>

#include <functional>

using platform::db::DbError;
namespace jet = platform::db::jet;

namespace {

// One Access statement paired with the exact SQLite text it must rewrite to.
struct Case {
    const char* access;
    const char* sqlite;
};

void expectRewrites(const Case* cases, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // A null handle means no schema is known. Each case must give exactly one statement,
        // compared as std::string so a failure prints both texts.
        const QStringList out = jet::rewrite(nullptr, QString::fromUtf8(cases[i].access));
        ASSERT_EQ(out.size(), 1) << cases[i].access;
        EXPECT_EQ(out[0].toStdString(), cases[i].sqlite) << "from: " << cases[i].access;
    }
}

// Deduces the array length so callers pass only the array.
template <std::size_t N> void expectRewrites(const Case (&cases)[N]) {
    expectRewrites(cases, N);
}

} // namespace

TEST(JetLexer, KeepsLiteralsNamesAndParametersWhole) {
    // The comment, and the "--" inside a string, give no token. Doubled quotes stay inside their
    // literal.
    const jet::TokenList t =
        jet::tokenize(QStringLiteral("SELECT [Fatura No], 'it''s -- not a comment' /* c */ FROM t\n"
                                     "WHERE a = :PARAM_1 AND d = #2024-03-31# AND x = \"q\"\"q\""));
    QStringList texts;
    for (const jet::Token& tok : t)
        texts << tok.text;
    EXPECT_EQ(texts, (QStringList{"SELECT", "[Fatura No]", ",", "'it''s -- not a comment'", "FROM", "t",
                                  "WHERE", "a", "=", ":PARAM_1", "AND", "d", "=", "#2024-03-31#", "AND", "x",
                                  "=", "\"q\"\"q\""}));
    // Index 3 is the single-quoted string, 9 the parameter, 13 the date literal, and 17 the
    // double-quoted text. stringValue undoes the doubled quote.
    EXPECT_EQ(t[3].kind, jet::Token::String);
    EXPECT_EQ(t[9].kind, jet::Token::Parameter);
    EXPECT_EQ(t[13].kind, jet::Token::Date);
    EXPECT_EQ(jet::stringValue(t[17]), QStringLiteral("q\"q"));
}

TEST(JetLexer, RefusesUnterminatedPieces) {
    // A backquoted name with "]" would end early as [..] and leave the rest as statement text.
    for (const char* sql :
         {"SELECT 'abc", "SELECT [abc", "SELECT 1 /* open", "SELECT #2024-01-01", "SELECT `a]b`"}) {
        // Every unterminated quote, bracket, comment or date literal throws at tokenizing, before
        // any rewrite.
        EXPECT_THROW(jet::tokenize(QString::fromUtf8(sql)), DbError) << sql;
    }
}

TEST(JetRewrite, TopBecomesLimitAtTheEndOfItsSelect) {
    // LIMIT goes after the ORDER BY of the SELECT that had the TOP. In a subquery it stays inside
    // the parentheses. In a UNION the branch with TOP is wrapped as SELECT * FROM (...), so the
    // limit binds to that branch and not to the whole compound.
    const Case cases[] = {
        {"SELECT TOP 1 * FROM t WHERE a=1", "SELECT * FROM t WHERE a=1 LIMIT 1"},
        {"Select  TOP 500 DISTINCT a FROM t ORDER BY a", "Select DISTINCT a FROM t ORDER BY a LIMIT 500"},
        {"SELECT DISTINCT TOP 5 a FROM t", "SELECT DISTINCT a FROM t LIMIT 5"},
        {"SELECT a FROM t WHERE b IN (SELECT TOP 1 b FROM u ORDER BY c DESC)",
         "SELECT a FROM t WHERE b IN (SELECT b FROM u ORDER BY c DESC LIMIT 1)"},
        {"SELECT TOP 2 a FROM t UNION SELECT a FROM u",
         "SELECT * FROM (SELECT a FROM t LIMIT 2 ) UNION SELECT a FROM u"},
        {"SELECT a FROM t UNION SELECT TOP 3 a FROM u ORDER BY a",
         "SELECT a FROM t UNION SELECT * FROM (SELECT a FROM u LIMIT 3 ) ORDER BY a"},
    };
    expectRewrites(cases);
    // TOP n PERCENT is refused.
    EXPECT_THROW(jet::rewrite(nullptr, QStringLiteral("SELECT TOP 10 PERCENT * FROM t")), DbError);
}

TEST(JetRewrite, DateLiteralsBecomeDayNumbers) {
    // Dates become day numbers counted from the day that maps to 0 in the fifth case, with the
    // time as a fraction of a day: noon adds 0.5 and six o'clock adds 0.25. Month-first and
    // day-first forms both give the same day. CDate of a constant text is folded to its number as
    // well.
    const Case cases[] = {
        {"SELECT * FROM t WHERE TARIH BETWEEN #2024-03-01# AND #2024-03-31#",
         "SELECT * FROM t WHERE TARIH BETWEEN 45352 AND 45382"},
        {"SELECT * FROM t WHERE SAAT < #2024-03-31 12:00:00#", "SELECT * FROM t WHERE SAAT < 45382.5"},
        {"SELECT * FROM t WHERE TARIH=#03/31/2024#", "SELECT * FROM t WHERE TARIH=45382"},
        {"SELECT * FROM t WHERE TARIH=#31/03/2024#", "SELECT * FROM t WHERE TARIH=45382"},
        {"SELECT * FROM t WHERE TARIH=#1899-12-30#", "SELECT * FROM t WHERE TARIH=0"},
        {"UPDATE t SET SAAT=CDate('2024-03-31 06:00:00') WHERE ID=1",
         "UPDATE t SET SAAT=45382.25 WHERE ID=1"},
    };
    expectRewrites(cases);
    // A month of 13 is refused, and so is an unterminated '#'.
    EXPECT_THROW(jet::rewrite(nullptr, QStringLiteral("SELECT * FROM t WHERE a=#2024-13-01#")), DbError);
    EXPECT_THROW(jet::rewrite(nullptr, QStringLiteral("SELECT * FROM t WHERE a=#True")), DbError);
}

TEST(JetRewrite, BooleansOnlyOutsideStringsAndNames) {
    // True becomes -1 and False becomes 0, whatever their case. Inside brackets, after a dot and
    // inside strings they stay as written. Each string literal gains COLLATE JET_TR.
    const Case cases[] = {
        {"SELECT * FROM t WHERE SILINDI=False and ADMIN=True",
         "SELECT * FROM t WHERE SILINDI=0 and ADMIN=-1"},
        {"UPDATE t SET SILINDI=True, AKTIF = false WHERE [True]=1",
         "UPDATE t SET SILINDI=-1, AKTIF = 0 WHERE [True]=1"},
        {"SELECT t.True, 'True' AS x FROM t", "SELECT t.True, 'True' COLLATE JET_TR AS x FROM t"},
    };
    expectRewrites(cases);
}

TEST(JetRewrite, DoubleQuotedWordsAreText) {
    // Double-quoted words become single-quoted text, and an inner ' is doubled.
    const Case cases[] = {
        {"SELECT * FROM t WHERE UNVAN = \"UNVAN\"", "SELECT * FROM t WHERE UNVAN = 'UNVAN' COLLATE JET_TR"},
        {"SELECT * FROM t WHERE a = \"it's\"", "SELECT * FROM t WHERE a = 'it''s' COLLATE JET_TR"},
    };
    expectRewrites(cases);
}

TEST(JetRewrite, AmpersandConcatenatesWithJetPrecedence) {
    // A chain of & becomes a single jet_concat with many arguments. & binds looser than +, * and
    // unary minus, so a + 1 & b * 2 gives jet_concat(jet_plus(a, 1), b * 2). Inside the IIF the
    // concatenation ends at '='. The alias c and the TOP are kept apart from the operands.
    const Case cases[] = {
        {"SELECT a & b FROM t", "SELECT jet_concat(a, b) FROM t"},
        {"SELECT a & ' ' & b AS x FROM t", "SELECT jet_concat(a, ' ' COLLATE JET_TR, b) AS x FROM t"},
        {"SELECT a + 1 & b * 2 FROM t", "SELECT jet_concat(jet_plus(a, 1), b * 2) FROM t"},
        {"SELECT * FROM t WHERE x = UCase(a) & (b & c)",
         "SELECT * FROM t WHERE x = jet_concat(UCase(a), (jet_concat(b, c)))"},
        {"SELECT IIF(a & b = 'x', 1, 0) FROM t",
         "SELECT IIF(jet_concat(a, b) = 'x' COLLATE JET_TR, 1, 0) FROM t"},
        {"SELECT TOP 3 -a & b c FROM t", "SELECT jet_concat(-a, b) c FROM t LIMIT 3"},
        {"SELECT x - -a & f(b) FROM t", "SELECT jet_concat(x - -a, f(b)) FROM t"},
        {"SELECT CASE WHEN a THEN 'p' END & t.b FROM t",
         "SELECT jet_concat(CASE WHEN a THEN 'p' COLLATE JET_TR END, t.b) FROM t"},
    };
    expectRewrites(cases);
}

TEST(JetRewrite, PlusWithATextLiteralJoinsTexts) {
    // A chain of + becomes a single jet_plus. A text literal under - is wrapped in jet_number. A +
    // that joins only number literals or aggregates is left alone, and jet_plus nests inside
    // jet_concat.
    const Case cases[] = {
        {"SELECT UNVAN + ' ' + ADRES1 FROM t", "SELECT jet_plus(UNVAN, ' ' COLLATE JET_TR, ADRES1) FROM t"},
        {"SELECT a * 2 + '1' FROM t", "SELECT jet_plus(a * 2, '1' COLLATE JET_TR) FROM t"},
        // without a schema a name may hold a text: jet_plus decides by the values
        {"SELECT a + b, a - 'x' + c, -a + 1 FROM t",
         "SELECT jet_plus(a, b), jet_plus(a - jet_number('x' COLLATE JET_TR), c), jet_plus(-a, 1) FROM t"},
        // numbers the text shows keep SQLite's own + and -
        {"SELECT 1 + 2.5 - 3, SUM(a) + COUNT(*) - Year(d) FROM t",
         "SELECT 1 + 2.5 - 3, SUM(a) + COUNT(*) - Year(d) FROM t"},
        {"SELECT 'k' + a & b FROM t", "SELECT jet_concat(jet_plus('k' COLLATE JET_TR, a), b) FROM t"},
    };
    expectRewrites(cases);
}

TEST(JetRewrite, DivisionIsRealAndRefusesZero) {
    // The left operand is multiplied by 1.0, so integer division becomes real: KDVORAN/100 keeps
    // the left side real. The divisor is wrapped in jet_divisor unless it is a non-zero literal
    // (100, -2), so a literal 0 is wrapped too. In b / c * d only b is multiplied.
    const Case cases[] = {
        {"SELECT KDVORAN/100 FROM t", "SELECT KDVORAN * 1.0/100 FROM t"},
        {"SELECT a - b / c * d FROM t", "SELECT a - b * 1.0 / jet_divisor(c) * d FROM t"},
        {"SELECT a / -2, a / 0, a MOD b FROM t",
         "SELECT a * 1.0 / -2, a * 1.0 / jet_divisor(0), a % jet_divisor(b) FROM t"},
    };
    expectRewrites(cases);
}

TEST(JetRewrite, FunctionsAndSystemValues) {
    // Nz without a default gets an empty text, Len becomes length, and a LEFT JOIN passes
    // unchanged. MOD by a literal 3 becomes a bare %.
    const Case cases[] = {
        {"SELECT @@IDENTITY as KIMLIK", "SELECT last_insert_rowid() as KIMLIK"},
        {"SELECT Nz(a, 0), Nz(b) FROM t", "SELECT coalesce(a, 0), coalesce(b, '' COLLATE JET_TR) FROM t"},
        {"SELECT Left(a, 2), Right(a,1), Mid(a, 2, 3), Len(a) FROM t",
         "SELECT jet_left(a, 2), jet_right(a,1), jet_mid(a, 2, 3), length(a) FROM t"},
        {"UPDATE t SET X = NOW(), D = Date()", "UPDATE t SET X = jet_now(), D = jet_date()"},
        {"SELECT a FROM t LEFT JOIN u ON t.id = u.id", "SELECT a FROM t LEFT JOIN u ON t.id = u.id"},
        {"SELECT a MOD 3, DATEPART('m', TARIH) FROM t",
         "SELECT a % 3, DATEPART('m' COLLATE JET_TR, TARIH) FROM t"},
    };
    expectRewrites(cases);
}

TEST(JetRewrite, UpdateWithJoinBecomesUpdateFrom) {
    // Joins move into UPDATE ... FROM. The target is the table the SET columns belong to, which is
    // b and not a in the second case. The SET columns lose their qualifier, and each ON condition
    // and the WHERE are ANDed in parentheses.
    const Case cases[] = {
        {"UPDATE QB_STKHAR_EKVERGI AS V INNER JOIN QB_CARIHAREKET AS H ON H.CARIHAREKETID = "
         "V.BAGLI_HAREKETID "
         "SET V.VERGIMATRAHI = H.CALC_VERGIMATRAHI, V.MATRAHMIKTAR = H.MIKTAR WHERE V.BAGLI_FATURAID = 5",
         "UPDATE QB_STKHAR_EKVERGI AS V SET VERGIMATRAHI = H.CALC_VERGIMATRAHI, MATRAHMIKTAR = H.MIKTAR FROM "
         "QB_CARIHAREKET AS H WHERE ( H.CARIHAREKETID = V.BAGLI_HAREKETID ) AND ( V.BAGLI_FATURAID = 5 )"},
        {"UPDATE (a INNER JOIN b ON a.k = b.k) INNER JOIN c ON c.k = b.k SET b.x = c.y",
         "UPDATE b SET x = c.y FROM a, c WHERE ( a.k = b.k ) AND ( c.k = b.k )"},
        {"UPDATE QB_CHKart SET QB_CHKart.ESKICARI=True Where CARIID=3",
         "UPDATE QB_CHKart SET ESKICARI=-1 Where CARIID=3"},
    };
    expectRewrites(cases);
    // An UPDATE with a LEFT JOIN is refused.
    EXPECT_THROW(jet::rewrite(nullptr, QStringLiteral("UPDATE a LEFT JOIN b ON a.k=b.k SET a.x=b.y")),
                 DbError);
}

TEST(JetRewrite, DeleteForms) {
    // "*" and "t.*" are dropped. With a join, the rows are picked by rowid from a subquery that
    // keeps the join and the WHERE.
    const Case cases[] = {
        {"DELETE * FROM t WHERE a=1", "DELETE FROM t WHERE a=1"},
        {"DELETE t.* FROM t WHERE a=1", "DELETE FROM t WHERE a=1"},
        {"DELETE a.* FROM a INNER JOIN b ON a.k = b.k WHERE b.z = 1",
         "DELETE FROM a WHERE rowid IN ( SELECT [a].rowid FROM a INNER JOIN b ON a.k = b.k WHERE b.z = 1 )"},
    };
    expectRewrites(cases);
}

TEST(JetRewrite, OrderByGetsTheTurkishCollationWhereNoColumnCarriesIt) {
    // A plain column reference is left as written. An alias of an expression, a position naming an
    // expression (2 but not 1), and a function call get COLLATE JET_TR; the plain b after U does
    // not.
    const Case cases[] = {
        {"SELECT UNVAN FROM t ORDER BY tblMAIN.Unvan ASC", "SELECT UNVAN FROM t ORDER BY tblMAIN.Unvan ASC"},
        {"SELECT UCase(a) AS U FROM t ORDER BY U DESC, b",
         "SELECT UCase(a) AS U FROM t ORDER BY U COLLATE JET_TR DESC, b"},
        {"SELECT a, (SELECT x FROM u) AS HSB FROM t ORDER BY 2, 1",
         "SELECT a, (SELECT x FROM u) AS HSB FROM t ORDER BY 2 COLLATE JET_TR, 1"},
        {"SELECT a FROM t ORDER BY jet_concat(a, b)",
         "SELECT a FROM t ORDER BY jet_concat(a, b) COLLATE JET_TR"},
    };
    expectRewrites(cases);
}

TEST(JetRewrite, ParametersAndCommentsPassThrough) {
    // Comments are dropped with their whitespace, and so is a trailing semicolon with its space.
    const Case cases[] = {
        {"SELECT * FROM t WHERE UNVAN LIKE :ARA /* the search */\n AND ID=:ID",
         "SELECT * FROM t WHERE UNVAN LIKE :ARA AND ID=:ID"},
        {"SELECT * FROM t WHERE a='x'; ", "SELECT * FROM t WHERE a='x' COLLATE JET_TR"},
    };
    expectRewrites(cases);
}

TEST(JetRewrite, CachedResultEqualsFreshOne) {
    // One statement combines TOP, &, a date literal and True, so a second call must match the
    // first in every one of these rewrites.
    const QString sql = QStringLiteral("SELECT TOP 3 a & b FROM t WHERE d > #2024-01-02# AND f = True");
    const QStringList first = jet::rewrite(nullptr, sql);
    const QStringList second = jet::rewrite(nullptr, sql);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.value(0),
              QStringLiteral("SELECT jet_concat(a, b) FROM t WHERE d > 45293 AND f = -1 LIMIT 3"));
}

TEST(JetRewrite, NestingPastItsDepthIsRefusedBeforeThePassesRun) {
    // Each shape builds a statement nested n levels deep. The subquery and DDL shapes use n - 1
    // inner levels, because the outer IN list or column list is one level itself.
    const auto repeat = [](const char* piece, int n) { return QString::fromUtf8(piece).repeated(n); };
    struct Shape {
        const char* what;
        std::function<QString(int)> sql; // n levels deep
        bool needsSchema = false;
    } shapes[] = {
        {"brackets", [&](int n) { return "SELECT " + repeat("(", n) + "a" + repeat(")", n) + " FROM t"; }},
        {"IIF",
         [&](int n) { return "SELECT " + repeat("IIF(a = 1, ", n) + "b" + repeat(", c)", n) + " FROM t"; }},
        {"subqueries",
         [&](int n) {
             return "SELECT a FROM t WHERE a IN " + repeat("(SELECT a FROM t WHERE a IN ", n - 1) + "(1)" +
                    repeat(")", n - 1);
         }},
        {"CASE",
         [&](int n) {
             return "SELECT " + repeat("CASE WHEN a = 1 THEN ", n) + "b" + repeat(" END", n) + " FROM t";
         }},
        {"DDL",
         [&](int n) {
             return "CREATE TABLE x (a INT DEFAULT " + repeat("(", n - 1) + "1" + repeat(")", n - 1) + ")";
         },
         true},
    };
    const QString refused =
        QStringLiteral("Bu SQL ifadesi desteklenmiyor (256 düzeyden derin iç içe parantez ya da CASE): ");
    // Depth 256 is accepted and 257 or more refused. The DDL shape skips the 256 check because DDL
    // needs a handle, yet its deeper forms still get the depth message, which shows that the depth
    // check comes before the DDL check.
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        if (!s.needsSchema) {
            EXPECT_EQ(jet::rewrite(nullptr, s.sql(256)).size(), 1);
        }
        for (int deeper : {257, 40000}) {
            try {
                jet::rewrite(nullptr, s.sql(deeper));
                ADD_FAILURE() << deeper << " levels rewritten";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().startsWith(refused)) << e.message().left(120).toStdString();
            }
        }
    }

    // Through the engine: SQLite's own parser stops near 100 levels, so deep statements that
    // pass the rewriter still end in an error rather than a result.
    jettest::JetTestDb db;
    // 50 levels run and give 2. 120 levels pass the rewriter but SQLite refuses them. 40000 levels
    // are refused by the rewriter, and its message is compared without the closing "): ".
    EXPECT_EQ(db.run("SELECT " + repeat("(", 50) + "1 + 1" + repeat(")", 50)), (jettest::Rows{{2}}));
    EXPECT_THROW(db.run("SELECT " + repeat("(", 120) + "1" + repeat(")", 120)), DbError);
    try {
        db.run("SELECT " + repeat("(", 40000) + "1" + repeat(")", 40000));
        ADD_FAILURE() << "40000 levels ran";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(refused.left(refused.size() - 3)))
            << e.message().left(120).toStdString(); // the engine leaves the statement out
    }
}

TEST(JetRewrite, DdlNeedsTheDatabase) {
    // DDL with a null handle always throws, since column types cannot be checked without a
    // database.
    EXPECT_THROW(jet::rewrite(nullptr, QStringLiteral("CREATE TABLE t (FRMID integer)")), DbError);
}

// Without a handle only what the text shows is typed: literals and the date functions.
TEST(JetRewrite, DatesInTextContextsGetTheirText) {
    const Case cases[] = {
        {"SELECT CStr(Now()) FROM t", "SELECT CStr(jet_datetext(jet_now())) FROM t"},
        {"SELECT a & #2024-01-02# FROM t", "SELECT jet_concat(a, jet_datetext(45293)) FROM t"},
        {"SELECT a & DateAdd('d', 1, b) + 1 FROM t",
         "SELECT jet_concat(a, jet_datetext(DateAdd('d' COLLATE JET_TR, 1, b) + 1)) FROM t"},
        {"SELECT Left(Date(), 2), Len(x) FROM t",
         "SELECT jet_left(jet_datetext(jet_date()), 2), length(x) FROM t"},
        {"SELECT CStr(Now() - Now()), a & b FROM t",
         "SELECT CStr(jet_now() - jet_now()), jet_concat(a, b) FROM t"},
        {"SELECT Format(Now(), 'yyyy') FROM t", "SELECT jet_format(jet_now(), 'yyyy' COLLATE JET_TR) FROM t"},
    };
    expectRewrites(cases);
}

// The flags stop at the last date column; an unknown column (no handle here) is no date.
TEST(JetRewrite, ResultColumnsTypedAsDates) {
    const struct {
        // Each list holds one flag per result column, up to the last date column. The third column
        // of the second case is no date, since b is unknown. In a UNION the first branch sets the
        // flags, and an UPDATE has none.
        const char* access;
        QList<bool> dates;
    } cases[] = {
        {"SELECT a, Now(), b + 1, DateSerial(2024, 1, 1) - 1 FROM t", {false, true, false, true}},
        {"SELECT Max(#2024-01-01#) AS m, IIF(a, NULL, Date()), Nz(b, Now()) FROM t", {true, true}},
        {"SELECT TOP 2 Now() FROM t UNION SELECT a FROM u", {true}},
        {"SELECT a, b FROM t", {}},
        {"UPDATE t SET a = Now()", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jet::plan(nullptr, QString::fromUtf8(c.access)).dateColumns, c.dates) << c.access;
}
