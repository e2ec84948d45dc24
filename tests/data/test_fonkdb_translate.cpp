// The dialect translator and the dialect-dependent builders, for both engines.

#include "data/FonkDB.h"
#include "types/zvk_globals.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// One translation case: a name used for the generated test name and for printing, the input SQL,
// and the expected output.
struct Case {
    const char* name;
    QString input;
    QString expected;
};

// gtest finds this overload when it prints a failing parameter, so a failure shows the case name
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The kind texts are matched exactly. The OtherDatabaseKinds test shows that "access" and "MSSQL"
// in other letter cases are left alone.
const QString kMsSql = QStringLiteral("msSQL");
const QString kAccess = QStringLiteral("Access");

// ---------------------------------------------------------------- SQL Server

class MsSqlTranslation : public ::testing::TestWithParam<Case> {};

// For SQL Server: bare True and False become 1 and 0 even inside identifiers, so IsTrueFlag
// becomes Is1Flag. Double quotes become single quotes, the # placeholders lose their mark, an
// ascending ordering on SIKKULLANILAN in any letter case becomes an uppercase DESC, #CStr becomes
// a CONVERT to VARCHAR(250), #FLOAT becomes (0.1-0.1), and quoted interval letters become interval
// keywords.
TEST_P(MsSqlTranslation, GivesTheSqlServerText) {
    const Case& c = GetParam();
    EXPECT_EQ(TFonkDB::fnk_SQL_Suz(c.input, kMsSql), c.expected);
}

// Interval letters are rewritten only in the exact form of the quoted letter followed directly by
// a comma; a blank before the comma gets only the ordinary quote swap. Named parameters and forms
// SQL Server already accepts pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, MsSqlTranslation,
    ::testing::Values(
        Case{"BareFalse", "SELECT * FROM qb_1_1_CHKART WHERE SILINDI=False",
             "SELECT * FROM qb_1_1_CHKART WHERE SILINDI=0"},
        Case{"BareTrue", "WHERE AKTIF=True AND SILINDI=False", "WHERE AKTIF=1 AND SILINDI=0"},
        Case{"DoubleQuotes", "WHERE HAREKETTURKODU IN (1,2) AND KOD=\"X1\"",
             "WHERE HAREKETTURKODU IN (1,2) AND KOD='X1'"},
        Case{"BooleanPlaceholders", "SET VARSAYILAN=#True, SILINDI=#False", "SET VARSAYILAN=1, SILINDI=0"},
        Case{"CaseWithBlanks", "#CASE_WHEN ISLEMKODU=0 #THEN TUTAR #ELSE 0 #END AS BORC",
             "CASE WHEN ISLEMKODU=0 THEN TUTAR ELSE 0 END AS BORC"},
        Case{"CaseWithoutBlanks", "#CASE_WHEN(A=1)#THEN(B)#ELSE(C)#END", "CASE WHEN(A=1)THEN(B)ELSE(C)END"},
        Case{"OrderingUpper", "ORDER BY SIKKULLANILAN ASC, UNVAN", "ORDER BY SIKKULLANILAN DESC, UNVAN"},
        Case{"OrderingLower", "order by sikkullanilan asc", "order by SIKKULLANILAN DESC"},
        Case{"OrderingMixed", "ORDER BY SikKullanilan Asc", "ORDER BY SIKKULLANILAN DESC"},
        Case{"OrderingDescKept", "ORDER BY SIKKULLANILAN DESC", "ORDER BY SIKKULLANILAN DESC"},
        Case{"CStr", "SELECT #CStr(CARIID) AS KOD", "SELECT CONVERT(VARCHAR(250),CARIID) AS KOD"},
        Case{"Float", "SELECT #FLOAT AS BAKIYE", "SELECT (0.1-0.1) AS BAKIYE"},
        Case{"DateDiff", "WHERE DateDiff(\"d\",TARIH,GETDATE())<7", "WHERE DateDiff(day,TARIH,GETDATE())<7"},
        Case{"DateAdd", "DateAdd(\"d\",30,VADETARIHI)", "DateAdd(day,30,VADETARIHI)"},
        Case{"DatePartMonth", "GROUP BY DATEPART(\"m\",TARIH)", "GROUP BY DATEPART(month,TARIH)"},
        Case{"DatePartYear", "WHERE DATEPART(\"yyyy\",TARIH)=2024", "WHERE DATEPART(year,TARIH)=2024"},
        // An interval letter written with a blank after the comma is not one of the known forms.
        Case{"DateDiffOtherForm", "DateDiff(\"d\" ,A,B)", "DateDiff('d' ,A,B)"},
        Case{"IdentifiersRewritten", "SELECT IsTrueFlag, FalseKod FROM T", "SELECT Is1Flag, 0Kod FROM T"},
        Case{"SqlServerFormsKept", "SELECT ISNULL(BORC,0), GETDATE(), CASE WHEN A THEN B ELSE 0 END",
             "SELECT ISNULL(BORC,0), GETDATE(), CASE WHEN A THEN B ELSE 0 END"},
        Case{"ParametersUntouched", "WHERE UNVAN LIKE :UNVAN AND CARIID=:ID",
             "WHERE UNVAN LIKE :UNVAN AND CARIID=:ID"},
        Case{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Access

class AccessTranslation : public ::testing::TestWithParam<Case> {};

// For Access: bare False is kept and the placeholders become True and False. The placeholder CASE
// becomes IIF with " , " between its parts, so blanks in the input are kept beside each comma. A
// written CASE WHEN with ELSE 0 becomes IIF with 0.0, GETDATE() becomes NOW(), ISNULL becomes Nz,
// and #CStr becomes CStr.
TEST_P(AccessTranslation, GivesTheAccessText) {
    const Case& c = GetParam();
    EXPECT_EQ(TFonkDB::fnk_SQL_Suz(c.input, kAccess), c.expected);
}

// The ordering is left as written, and the date functions only have their double quotes swapped
// for single quotes. Named parameters pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, AccessTranslation,
    ::testing::Values(
        Case{"BareFalseKept", "SELECT * FROM qb_1_1_CHKART WHERE SILINDI=False",
             "SELECT * FROM qb_1_1_CHKART WHERE SILINDI=False"},
        Case{"DoubleQuotes", "WHERE SILINDI=False AND KOD=\"X1\"", "WHERE SILINDI=False AND KOD='X1'"},
        Case{"BooleanPlaceholders", "SET VARSAYILAN=#True, SILINDI=#False",
             "SET VARSAYILAN=True, SILINDI=False"},
        Case{"CaseWithBlanks", "#CASE_WHEN ISLEMKODU=0 #THEN TUTAR #ELSE 0 #END AS BORC",
             "IIF ( ISLEMKODU=0  ,  TUTAR  ,  0 ) AS BORC"},
        Case{"CaseWithoutBlanks", "#CASE_WHEN(A=1)#THEN(B)#ELSE(C)#END", "IIF ((A=1) , (B) , (C))"},
        Case{"OrderingKept", "ORDER BY SIKKULLANILAN ASC", "ORDER BY SIKKULLANILAN ASC"},
        Case{"OrderingLowerKept", "order by sikkullanilan asc", "order by sikkullanilan asc"},
        Case{"Float", "SELECT #FLOAT AS BAKIYE", "SELECT (0.1-0.1) AS BAKIYE"},
        Case{"CStr", "SELECT #CStr(CARIID) AS KOD", "SELECT CStr(CARIID) AS KOD"},
        Case{"GetDate", "WHERE TARIH<=GETDATE()", "WHERE TARIH<=NOW()"},
        Case{"IsNull", "SELECT ISNULL(BORC,0) AS B", "SELECT Nz(BORC,0) AS B"},
        Case{"SqlServerCase", "CASE WHEN ISLEMKODU=0 THEN TUTAR ELSE 0 END",
             "IIF (ISLEMKODU=0 , TUTAR , 0.0)"},
        Case{"SqlServerSum", " CASE WHEN sum(BORC) IS NOT NULL THEN sum(BORC) ELSE 0 END ",
             " IIF (sum(BORC) IS NOT NULL , sum(BORC) , 0.0) "},
        Case{"DateFunctionsOnlyQuotes", "DateDiff(\"d\",TARIH,NOW()) + DATEPART(\"yyyy\",TARIH)",
             "DateDiff('d',TARIH,NOW()) + DATEPART('yyyy',TARIH)"},
        Case{"QuotedOrRemoved", "WHERE A=\"or\" AND B='OR'", "WHERE A= AND B="},
        Case{"OrWordKept", "WHERE A=1 or B=2 OR C=3", "WHERE A=1 or B=2 OR C=3"},
        Case{"ParametersUntouched", "WHERE UNVAN LIKE :UNVAN AND CARIID=:ID",
             "WHERE UNVAN LIKE :UNVAN AND CARIID=:ID"},
        Case{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- other kinds and the global

TEST(Translation, OtherDatabaseKindsLeaveTheTextAlone) {
    // The text holds a double quote, a boolean placeholder, a CASE placeholder and GETDATE(), so
    // any rewrite by either dialect would show.
    const QString text = QStringLiteral("SELECT \"x\", #True, #CASE_WHEN A #THEN B #ELSE C #END, GETDATE()");
    // An empty kind, another letter case of a known kind, and an unknown kind all return the text
    // unchanged.
    for (const QString& kind :
         {QString(), QStringLiteral("access"), QStringLiteral("MSSQL"), QStringLiteral("Oracle")})
        EXPECT_EQ(TFonkDB::fnk_SQL_Suz(text, kind), text) << kind.toStdString();
}

// Without a kind argument the translator reads DBConnInfo.Db_Type at each call, so changing the
// global between two calls switches the dialect.
TEST(Translation, FollowsTheActiveDatabaseKind) {
    // The test resets the globals before and after, so later tests do not inherit the kind set
    // here.
    resetGlobals();
    const QString text = QStringLiteral("WHERE SILINDI=#False AND KOD=\"A\"");
    DBConnInfo.Db_Type = kMsSql;
    EXPECT_EQ(TFonkDB::fnk_SQL_Suz(text), QStringLiteral("WHERE SILINDI=0 AND KOD='A'"));
    DBConnInfo.Db_Type = kAccess;
    EXPECT_EQ(TFonkDB::fnk_SQL_Suz(text), QStringLiteral("WHERE SILINDI=False AND KOD='A'"));
    resetGlobals();
}

// Statements in the shapes the screens write them: a second translation must change nothing,
// since reloading a query re-translates a text that was translated when it was opened.
const QStringList& corpus() {
    // This function-local static is built on the first call and shared by the three corpus tests.
    // Besides placeholder texts it holds texts already in translated form, such as the Access IIF
    // sum, plain statements and the empty text, so a second pass is checked on every shape.
    static const QStringList statements = {
        QStringLiteral("Select * from qb_1_1_CHKART where SILINDI=#False and CARIID=:CARIID"),
        QStringLiteral("Select CARIID,UNVAN from qb_1_1_CHKART ORDER BY SIKKULLANILAN ASC, UNVAN"),
        QStringLiteral("SELECT PARABIRIMID, #CASE_WHEN HAREKETTURKODU IN (3,7) #THEN 0 #ELSE BORC #END AS B "
                       "FROM qb_1_1_CARIHAREKET WHERE SILINDI=False AND TARIH BETWEEN :T1 AND :T2"),
        QStringLiteral("UPDATE qb_1_1_CHKART SET SONHAREKETTARIH=GETDATE() WHERE CARIID=:ID"),
        QStringLiteral(
            "UPDATE qb_1_1_CARIHAREKET SET SILINDI=#True, SILINDI_TARIHSAAT=:T WHERE CARIHAREKETID=:ID"),
        QStringLiteral("SELECT #CStr(CARIID) + \"-\" + UNVAN AS ETIKET, #FLOAT AS BAKIYE FROM qb_1_1_CHKART"),
        QStringLiteral("SELECT CARIID, CASE WHEN sum(BORC) IS NOT NULL THEN sum(BORC) ELSE 0 END AS TB "
                       "FROM qb_1_1_CARIHAREKET GROUP BY CARIID"),
        QStringLiteral("SELECT ISNULL(SUM(ALACAK),0)-ISNULL(SUM(BORC),0) AS BAKIYE FROM qb_1_1_CARIHAREKET "
                       "WHERE ODEMEKODU<>0 AND KASABANKAID=:KB"),
        QStringLiteral("SELECT DATEPART(\"yyyy\",TARIH) AS Y, DATEPART(\"m\",TARIH) AS M, SUM(TUTAR) "
                       "FROM qb_1_1_CARIHAREKET GROUP BY DATEPART(\"yyyy\",TARIH), DATEPART(\"m\",TARIH)"),
        QStringLiteral("SELECT * FROM qb_1_1_FATURABASLIK WHERE DateDiff(\"d\",TARIH,GETDATE())>7 "
                       "AND DateAdd(\"d\",VADE,TARIH)<GETDATE()"),
        QStringLiteral("SELECT TOP 1 * FROM qb_MAILAYAR"),
        QStringLiteral("INSERT INTO qb_1_1_CHKART (UNVAN, AKTIF, SILINDI) VALUES (:UNVAN, #True, #False)"),
        QStringLiteral("SELECT * FROM qb_KULLANICI WHERE KULLANICIADI=:U AND SILINDI=False AND AKTIF=True"),
        QStringLiteral("Select tblMAIN.[KULLANICIID],tblMAIN.[KULLANICIADI]\r\n FROM qb_KULLANICI tblMAIN"),
        QStringLiteral(
            "SELECT #CASE_WHEN A.ISLEMKODU=0 #THEN \"BORÇ\" #ELSE \"ALACAK\" #END AS YON, "
            "#CASE_WHEN(A.ODEMEKODU=1)#THEN(A.TUTAR)#ELSE(0)#END AS NAKIT FROM qb_1_1_CARIHAREKET A"),
        QStringLiteral(" IIF( sum(TUTAR) IS NOT NULL , sum(TUTAR) , 0.0 ) "),
        QStringLiteral("SELECT * FROM qb_1_1_CHKART WHERE UNVAN LIKE \"%A%\" OR CHKODUTXT LIKE \"%A%\""),
        QStringLiteral("SELECT @@IDENTITY as KIMLIK"),
        QStringLiteral("ALTER TABLE qb_1_1_CHKART ADD COLUMN NOTLAR TEXT(255)"),
        QStringLiteral(""),
    };
    return statements;
}

// A text translated again, as the rules run theirs, comes out the same for each kind, whichever
// kind asked first and however many other texts came between.
TEST(Translation, ATextTranslatedAgainComesOutTheSameForEachKind) {
    // The text mixes a placeholder CASE, a bare False, ISNULL and double quotes, so the two
    // dialects give clearly different results.
    const QString text =
        QStringLiteral("UPDATE T SET A=#CASE_WHEN B<>False #THEN ISNULL(C,0) #ELSE \"x\" #END");
    const QString sql = QStringLiteral("UPDATE T SET A=CASE WHEN B<>0 THEN ISNULL(C,0) ELSE 'x' END");
    const QString access = QStringLiteral("UPDATE T SET A=IIF ( B<>False  ,  Nz(C,0)  ,  'x' )");
    // Both orders are asked, SQL Server first and then Access first, each three times in a row. If
    // results are kept between calls, one kind's result still must not come back for the other
    // kind.
    for (int tur = 0; tur < 2; ++tur) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(TFonkDB::fnk_SQL_Suz(text, tur == 0 ? kMsSql : kAccess), tur == 0 ? sql : access) << i;
            EXPECT_EQ(TFonkDB::fnk_SQL_Suz(text, tur == 0 ? kAccess : kMsSql), tur == 0 ? access : sql) << i;
        }
        // Enough other long texts to fill what is kept, then the first again.
        const QString uzun(20000, QLatin1Char('a'));
        // Eighty distinct texts of 20000 characters without placeholders must come back unchanged.
        // The next outer pass then asks for the first text again.
        for (int i = 0; i < 80; ++i)
            EXPECT_EQ(TFonkDB::fnk_SQL_Suz(uzun + QString::number(i), kAccess), uzun + QString::number(i));
    }
    // An unknown kind still gets its text back untouched after all the earlier calls.
    EXPECT_EQ(TFonkDB::fnk_SQL_Suz(text, QStringLiteral("Oracle")), text);
}

// Translating the output a second time must give the same text for every corpus statement.
TEST(Translation, SecondTranslationChangesNothingForSqlServer) {
    for (const QString& statement : corpus()) {
        const QString once = TFonkDB::fnk_SQL_Suz(statement, kMsSql);
        EXPECT_EQ(TFonkDB::fnk_SQL_Suz(once, kMsSql), once) << statement.toStdString();
    }
}

TEST(Translation, SecondTranslationChangesNothingForAccess) {
    for (const QString& statement : corpus()) {
        const QString once = TFonkDB::fnk_SQL_Suz(statement, kAccess);
        EXPECT_EQ(TFonkDB::fnk_SQL_Suz(once, kAccess), once) << statement.toStdString();
    }
}

// After one pass no double quote and no # placeholder remains in either dialect, for every corpus
// statement.
TEST(Translation, TranslatedTextsKeepNoPlaceholderOrDoubleQuote) {
    for (const QString& kind : {kMsSql, kAccess}) {
        for (const QString& statement : corpus()) {
            const QString once = TFonkDB::fnk_SQL_Suz(statement, kind);
            EXPECT_FALSE(once.contains(QLatin1Char('"'))) << once.toStdString();
            for (const char* placeholder :
                 {"#True", "#False", "#CASE_WHEN", "#THEN", "#ELSE", "#END", "#FLOAT", "#CStr("})
                EXPECT_FALSE(once.contains(QLatin1String(placeholder))) << once.toStdString();
        }
    }
}

// ---------------------------------------------------------------- builders

class DialectBuilders : public ::testing::Test {
protected:
    // The builders read DBConnInfo.Db_Type, so every test starts and ends with the globals reset.
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

// The sum builder wraps the field so that a null sum reads as 0 on SQL Server and 0.0 on Access.
// An unknown kind returns the field name unchanged.
TEST_F(DialectBuilders, SumExpressionPerKind) {
    DBConnInfo.Db_Type = kMsSql;
    EXPECT_EQ(TFonkDB::fnk_Sum_SQL(QStringLiteral("BORC")),
              QStringLiteral(" CASE WHEN sum(BORC) IS NOT NULL THEN sum(BORC) ELSE 0 END "));
    DBConnInfo.Db_Type = kAccess;
    EXPECT_EQ(TFonkDB::fnk_Sum_SQL(QStringLiteral("BORC")),
              QStringLiteral(" IIF( sum(BORC) IS NOT NULL , sum(BORC) , 0.0 ) "));
    DBConnInfo.Db_Type = QStringLiteral("Oracle");
    EXPECT_EQ(TFonkDB::fnk_Sum_SQL(QStringLiteral("BORC")), QStringLiteral("BORC"));
}

// The Access sum text is put into statements that are translated, so translating it must leave it
// as it is.
TEST_F(DialectBuilders, AccessSumSurvivesTheTranslator) {
    DBConnInfo.Db_Type = kAccess;
    const QString sum = TFonkDB::fnk_Sum_SQL(QStringLiteral("A.TUTAR"));
    EXPECT_EQ(TFonkDB::fnk_SQL_Suz(sum), sum);
}

// SQL Server gets a quoted digit-only date, or an ISO date and time with a T. Access gets a date
// between hash marks, or CDate around a date and time with a blank. An unknown kind gives an empty
// text.
TEST_F(DialectBuilders, DateLiteralPerKind) {
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9));
    struct DateCase {
        QString kind;
        bool withTime;
        QString expected;
    };
    const QList<DateCase> cases = {
        // the forms SQL Server reads alike whatever the login's date order
        {kMsSql, false, QStringLiteral("'20240305'")},
        {kMsSql, true, QStringLiteral("'2024-03-05T07:08:09'")},
        {kAccess, false, QStringLiteral("#2024-03-05#")},
        {kAccess, true, QStringLiteral("CDate('2024-03-05 07:08:09')")},
        {QStringLiteral("Oracle"), false, QString()},
        {QStringLiteral("Oracle"), true, QString()},
    };
    for (const DateCase& c : cases) {
        DBConnInfo.Db_Type = c.kind;
        EXPECT_EQ(TFonkDB::fnk_SQLDateToStr(c.withTime, at), c.expected)
            << c.kind.toStdString() << " " << c.withTime;
    }
}

// Hour 23 stays 23, so the time uses the 24-hour form, and the seconds keep their leading zero.
TEST_F(DialectBuilders, AfternoonHoursUseTheTwentyFourHourClock) {
    DBConnInfo.Db_Type = kMsSql;
    EXPECT_EQ(TFonkDB::fnk_SQLDateToStr(true, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 1))),
              QStringLiteral("'2024-12-31T23:59:01'"));
}

} // namespace
