// The Jet engine through Connection: files, passwords, parameters, typed rows, events, errors,
// transactions; and the OLE DB connection-string parsing that picks the engine.

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDate.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The form the program builds for its small files: "Data Source =" with a blank, a Windows "\"
// before the file name and a trailing blank after the locale.
QString jetConnStr(const QString& folder, const QString& file, const QString& password) {
    // The password goes in as given, with no quoting. An empty one yields "Database Password=;",
    // which the parser reads as an empty value.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =") + folder + QStringLiteral("\\") +
           file + QStringLiteral(";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=") + password +
           QStringLiteral(";Locale Identifier=0x0000041f ");
}

using testenv::messageOf;

// Each test starts with a fresh, empty, passwordless file in a Veri folder under the program
// folder, already open on conn.
class JetFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The doubled separator is collapsed when the path is made local, as
        // WindowsPathsBecomeLocal checks, so open still finds the file.
        folder = prog.path() + QStringLiteral("Veri/"); // ends with "/", so the "\" makes "//"
        QDir().mkpath(folder);
        connStr = jetConnStr(folder, QStringLiteral("test.fdb"), QString());
        Connection::createJetDatabase(connStr);
        conn.setConnectionString(connStr);
        conn.open();
    }

    testenv::ProgramFolder prog;
    QString folder;
    QString connStr;
    Connection conn;
};

} // namespace

// --- connection strings ------------------------------------------------------------------------

TEST(ConnectionStringTest, ParsesKeysCaseInsensitiveTrimmedAndQuoted) {
    // The cases cover these rules. Keys match without regard to case, and blanks around keys and
    // values are dropped. A double-quoted value may hold ";", with "" standing for one quote. A
    // single-quoted value keeps its inner blanks. When a key repeats, the last value wins. An
    // empty value still counts as present. Empty parts are skipped. Only the first "=" splits a
    // part, so "A=x=y" gives "x=y".
    struct Case {
        QString text;
        QString key;
        QString expected;
    };
    const Case cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source =/x/a.fdb;Locale Identifier=0x0000041f ",
         "data source", "/x/a.fdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source =/x/a.fdb;Locale Identifier=0x0000041f ",
         "Locale Identifier", "0x0000041f"},
        {"  PROVIDER = SQLOLEDB.1 ; Initial Catalog = PENDRA ;", "provider", "SQLOLEDB.1"},
        {"Jet OLEDB:Database Password=\"a;b\"\"c\";X=1", "JET OLEDB:DATABASE PASSWORD", "a;b\"c"},
        {"Password=' keep blanks ';X=1", "password", " keep blanks "},
        {"User ID=first;user id=second", "User ID", "second"},
        {"Jet OLEDB:Database Password=;Locale Identifier=1033", "Jet OLEDB:Database Password", ""},
        {"A=1;;;B=2;", "b", "2"},
        {"A=x=y", "a", "x=y"},
    };
    for (const Case& c : cases) {
        const ConnectionString cs = ConnectionString::parse(c.text);
        EXPECT_TRUE(cs.contains(c.key)) << c.text.toStdString();
        EXPECT_EQ(cs.value(c.key), c.expected) << c.text.toStdString();
    }
}

TEST(ConnectionStringTest, MalformedTextIsRefusedWithoutEchoingIt) {
    // A password with an unquoted ";" leaves a part without "=": the error must not show it.
    const QString text = QStringLiteral("Provider=SQLOLEDB.1;Password=abc;defSecret;User ID=sa");
    const QString message = messageOf([&] { ConnectionString::parse(text); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Bağlantı bilgisi hatalı"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("defSecret")));
    // An opening quote with no closing one is refused too, with a message about the quote.
    EXPECT_TRUE(messageOf([] {
                    ConnectionString::parse(QStringLiteral("Password=\"open"));
                }).contains(QStringLiteral("tırnak")));
}

// Whatever quoteValue produces, parse must return as the same value. A value holding ";" and "Data
// Source=" must stay inside the password, not become a key of its own. maskPasswords must hide the
// value while leaving the following Data Source part intact.
TEST(ConnectionStringTest, WrittenValuesReadBackAndMaskWithTheSameGrammar) {
    // What the program writes, parse() reads back unchanged, and the mask hides it whole.
    const QString values[] = {
        QStringLiteral("gizli1"),        QStringLiteral("a;Data Source=/baska.fdb"),
        QStringLiteral("\"tırnak\"li;"), QStringLiteral("it's;x"),
        QStringLiteral(" kenar "),       QStringLiteral("süslü}}{"),
        QStringLiteral("eşit=işaret"),   QString(),
    };
    for (const QString& v : values) {
        const QString text = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=") +
                             ConnectionString::quoteValue(v) + QStringLiteral(";Data Source=/veri/a.fdb");
        const ConnectionString cs = ConnectionString::parse(text);
        EXPECT_EQ(cs.value(QStringLiteral("Jet OLEDB:Database Password")), v) << text.toStdString();
        EXPECT_EQ(cs.value(QStringLiteral("Data Source")), QStringLiteral("/veri/a.fdb"))
            << text.toStdString();
        const QString masked = ConnectionString::maskPasswords(text);
        EXPECT_TRUE(masked.endsWith(QStringLiteral(";Data Source=/veri/a.fdb"))) << masked.toStdString();
        // Blank values are skipped, because an empty text is found in any string and the check
        // would prove nothing.
        if (!v.trimmed().isEmpty()) {
            EXPECT_FALSE(masked.contains(v.trimmed())) << masked.toStdString();
        }
    }
}

TEST(ConnectionStringTest, ProviderPicksTheEngine) {
    struct Case {
        QString text;
        EngineKind kind;
    };
    const Case cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/x", EngineKind::Jet},
        {"provider=microsoft.jet.oledb.4.0", EngineKind::Jet},
        {"Initial Catalog=A;Data Source=S;Provider=SQLOLEDB.1;Persist Security Info=False",
         EngineKind::SqlServer},
        {"", EngineKind::None},
        {"Data Source=/x", EngineKind::None},
        {"Provider=MSDASQL;Data Source=/x", EngineKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConnectionString::parse(c.text).engineKind(), c.kind) << c.text.toStdString();

    EXPECT_EQ(messageOf([] { ConnectionString::parse({}).requireEngineKind(); }),
              QStringLiteral("Bağlantı bilgisi tanımsız: veritabanı türü desteklenmiyor."));
    EXPECT_EQ(
        messageOf([] { ConnectionString::parse(QStringLiteral("Provider=MSDASQL")).requireEngineKind(); }),
        QStringLiteral("Veritabanı sağlayıcısı desteklenmiyor: MSDASQL"));
}

// Backslashes become "/" and runs of separators collapse into one. A relative path stays relative.
TEST(ConnectionStringTest, WindowsPathsBecomeLocal) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"/x/Veri\\a.fdb", "/x/Veri/a.fdb"},
        {"/x/Veri//a.fdb", "/x/Veri/a.fdb"},
        {"/x/Veri/\\a.fdb", "/x/Veri/a.fdb"},
        {"\\x\\app-data\\\\zvk-system.fdata", "/x/app-data/zvk-system.fdata"},
        {"rel\\a.fdb", "rel/a.fdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localPathFromWindows(c.in), c.out) << c.in.toStdString();
}

// A connection with no connection string has engine None and refuses to open. A statement on a
// connection that is not open gets its own separate error.
TEST(ConnectionTest, EmptyOrUnknownConnectionStringFailsToOpen) {
    Connection conn;
    EXPECT_EQ(messageOf([&] { conn.open(); }),
              QStringLiteral("Bağlantı bilgisi tanımsız: veritabanı türü desteklenmiyor."));
    EXPECT_FALSE(conn.isOpen());
    EXPECT_EQ(conn.engineKind(), EngineKind::None);
    EXPECT_EQ(messageOf([&] { conn.execute(QStringLiteral("SELECT 1")); }),
              QStringLiteral("Veritabanı bağlantısı açık değil."));
}

// --- files and passwords -----------------------------------------------------------------------

TEST(JetFileTest, MissingFileIsAnErrorAndIsNotCreated) {
    // The error names the local path, with the "\" turned into "/", and open must not create the
    // file.
    testenv::ProgramFolder prog;
    Connection conn;
    conn.setConnectionString(jetConnStr(prog.path() + QStringLiteral("Veri"), QStringLiteral("yok.fdb"), {}));
    const QString path = prog.path() + QStringLiteral("Veri/yok.fdb");
    EXPECT_EQ(messageOf([&] { conn.open(); }), QStringLiteral("Veritabanı dosyası bulunamadı: ") + path);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(conn.isOpen());

    // A Data Source of only a blank counts as no file at all and gets its own message.
    conn.setConnectionString(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source= ;Persist Security Info=False"));
    EXPECT_EQ(messageOf([&] { conn.open(); }),
              QStringLiteral("Bağlantı bilgisinde veritabanı dosyası (Data Source) yok."));
}

TEST(JetFileTest, CreateRefusesAnExistingFileAndLeavesItIntact) {
    testenv::ProgramFolder prog;
    const QString cs = jetConnStr(prog.path(), QStringLiteral("a.fdb"), {});
    // The file is created once and given a table and a row; creating it again must be refused and
    // leave that row readable.
    Connection::createJetDatabase(cs);
    {
        Connection conn;
        conn.setConnectionString(cs);
        conn.open();
        EXPECT_EQ(conn.engineKind(), EngineKind::Jet);
        conn.execute(QStringLiteral("CREATE TABLE KEEP (ID INTEGER PRIMARY KEY, AD VARCHAR(20))"));
        conn.execute(QStringLiteral("INSERT INTO KEEP (AD) VALUES ('x')"));
    }
    const QString message = messageOf([&] { Connection::createJetDatabase(cs); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Veritabanı dosyası zaten var: ")))
        << message.toStdString();

    Connection conn;
    conn.setConnectionString(cs);
    conn.open();
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT AD FROM KEEP")).rows.size(), 1);
}

TEST(JetFileTest, CreateInAMissingFolderFailsAndLeavesNothing) {
    testenv::ProgramFolder prog;
    // Creating in a missing folder fails without making the folder. A connection string for
    // another engine is refused, with a message that names Jet.
    const QString cs = jetConnStr(prog.path() + QStringLiteral("yok"), QStringLiteral("a.fdb"), {});
    EXPECT_TRUE(messageOf([&] {
                    Connection::createJetDatabase(cs);
                }).startsWith(QStringLiteral("Veritabanı klasörü bulunamadı")));
    EXPECT_FALSE(QFileInfo::exists(prog.path() + QStringLiteral("yok")));
    EXPECT_TRUE(messageOf([] {
                    Connection::createJetDatabase(QStringLiteral("Provider=SQLOLEDB.1;Data Source=s"));
                }).contains(QStringLiteral("Jet")));
}

TEST(JetFileTest, WrongPasswordIsRefusedRightOneAccepted) {
    testenv::ProgramFolder prog;
    const QString secret = QStringLiteral("Gizli-Şifre-42");
    Connection::createJetDatabase(jetConnStr(prog.path(), QStringLiteral("p.fdb"), secret));

    // The password is case-sensitive: "gizli-şifre-42" differs from the real one only in case and
    // is refused, as are an empty password and an unrelated one.
    for (const QString& wrong : {QString(), QStringLiteral("gizli-şifre-42"), QStringLiteral("x")}) {
        Connection conn;
        conn.setConnectionString(jetConnStr(prog.path(), QStringLiteral("p.fdb"), wrong));
        EXPECT_EQ(messageOf([&] { conn.open(); }), QStringLiteral("Veritabanı şifresi geçersiz."))
            << wrong.toStdString();
        EXPECT_FALSE(conn.isOpen());
    }
    Connection conn;
    conn.setConnectionString(jetConnStr(prog.path(), QStringLiteral("p.fdb"), secret));
    conn.open();
    EXPECT_TRUE(conn.isOpen());
    // The file holds an internal table for the verifier, yet tableNames must not list it.
    EXPECT_TRUE(conn.tableNames().isEmpty()) << "the verifier table is hidden";

    // A verifier, not the password, is what the file holds.
    QFile file(prog.path() + QStringLiteral("p.fdb"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains(secret.toUtf8()));
    // The file's bytes must hold a "pbkdf2-sha256$" verifier marker and never the password's UTF-8
    // text.
    EXPECT_TRUE(bytes.contains("pbkdf2-sha256$"));
}

TEST(JetFileTest, FileWithoutPasswordOpensWithAnyPasswordAsJetDoes) {
    testenv::ProgramFolder prog;
    // A file made without a password opens whatever password the string gives.
    Connection::createJetDatabase(jetConnStr(prog.path(), QStringLiteral("n.fdb"), {}));
    Connection conn;
    conn.setConnectionString(jetConnStr(prog.path(), QStringLiteral("n.fdb"), QStringLiteral("herhangi")));
    conn.open();
    EXPECT_TRUE(conn.isOpen());
}

TEST(JetFileTest, AFileThatIsNoDatabaseIsRefusedClearly) {
    testenv::ProgramFolder prog;
    QFile file(prog.file(QStringLiteral("bozuk.fdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a database, so open must give a readable message and stay closed.
    file.write(QByteArray(4096, 'x'));
    file.close();
    Connection conn;
    conn.setConnectionString(jetConnStr(prog.path(), QStringLiteral("bozuk.fdb"), {}));
    const QString message = messageOf([&] { conn.open(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Veritabanı dosyası açılamadı: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("bozuk ya da tanınmayan biçimde")));
    EXPECT_FALSE(conn.isOpen());
}

// --- parameters and typed rows -----------------------------------------------------------------

TEST_F(JetFile, ParametersOfEveryTypeRoundTrip) {
    // Every declared type is written through a named parameter and read back. E receives an empty
    // QVariant and so stores NULL.
    conn.execute(
        QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, N INT, BIG INTEGER, R FLOAT, S VARCHAR(50), "
                       "D DATETIME, B BIT NOT NULL DEFAULT 0, BL LONGBINARY, E VARCHAR(10))"));
    const QDateTime when(QDate(2024, 3, 15), QTime(12, 0));
    const QString turkish = QStringLiteral("ĞÜŞİÖÇ ığüşiöç");
    const QByteArray blob("\x00\x01\xff", 3);
    conn.execute(QStringLiteral(
                     "INSERT INTO T (N, BIG, R, S, D, B, BL, E) VALUES (:N, :BIG, :R, :S, :D, :B, :BL, :E)"),
                 {{"N", 42},
                  {"BIG", qint64(5000000000LL)},
                  {"R", 2.5},
                  {"S", turkish},
                  {"D", when},
                  {"B", true},
                  {"BL", blob},
                  {"E", QVariant()}});

    const RecordSet rs = conn.executeQuery(QStringLiteral("SELECT N, BIG, R, S, D, B, BL, E FROM T"));
    ASSERT_EQ(rs.rows.size(), 1);
    const QList<QVariant>& row = rs.rows[0];
    EXPECT_EQ(row[0].typeId(), QMetaType::Int);
    EXPECT_EQ(row[0].toInt(), 42);
    // The field is declared INT-like, so its field type is Int, but the cell holds 5000000000,
    // above int range, and reads as LongLong: the cell type follows the value.
    EXPECT_EQ(row[1].typeId(), QMetaType::LongLong);
    EXPECT_EQ(row[1].toLongLong(), 5000000000LL);
    EXPECT_EQ(row[2].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(row[2].toDouble(), 2.5);
    EXPECT_EQ(row[3].toString(), turkish);
    EXPECT_EQ(row[4].typeId(), QMetaType::QDateTime);
    EXPECT_EQ(row[4].toDateTime(), when);
    EXPECT_EQ(row[5].typeId(), QMetaType::Bool);
    EXPECT_TRUE(row[5].toBool());
    EXPECT_EQ(row[6].toByteArray(), blob);
    EXPECT_FALSE(row[7].isValid());

    // Field types follow the declarations: INT and INTEGER give Int, and the NULL-only VARCHAR
    // column E still reports QString.
    const QMetaType::Type expected[] = {QMetaType::Int,        QMetaType::Int,       QMetaType::Double,
                                        QMetaType::QString,    QMetaType::QDateTime, QMetaType::Bool,
                                        QMetaType::QByteArray, QMetaType::QString};
    ASSERT_EQ(rs.fields.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rs.fields[i].type, expected[i]) << rs.fields[i].name.toStdString();

    // Stored as Jet stores them: the day number and -1.
    const RecordSet raw = conn.executeQuery(QStringLiteral("SELECT CDbl(D) AS DN, B + 0 AS BN FROM T"));
    // Dates are stored as days from 1899-12-30: 2024-03-15 is day 45366, and 12:00 adds 0.5. Yes
    // is stored as -1.
    EXPECT_DOUBLE_EQ(raw.rows[0][0].toDouble(), 45366.5);
    EXPECT_EQ(raw.rows[0][1].toInt(), -1);
}

TEST_F(JetFile, DateAndYesNoValuesAsJetKeepsThem) {
    conn.execute(QStringLiteral("CREATE TABLE T (D DATETIME, B BIT NOT NULL DEFAULT 0)"));
    struct Case {
        QVariant in;
        double stored;
        QDateTime back;
    };
    // Day 0 is 1899-12-30. A negative value keeps its fraction as a forward time: 1899-12-29 06:00
    // is day -1 plus 0.25, stored as -1.25 rather than -0.75. A time alone is stored as a fraction
    // of day 0 and reads back on 1899-12-30.
    const Case cases[] = {
        {QDate(1899, 12, 30), 0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {QDate(2024, 2, 29), 45351.0, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {QTime(18, 0), 0.75, QDateTime(QDate(1899, 12, 30), QTime(18, 0))},
    };
    for (const Case& c : cases) {
        conn.execute(QStringLiteral("DELETE FROM T"));
        conn.execute(QStringLiteral("INSERT INTO T (D) VALUES (:D)"), {{"D", c.in}});
        const RecordSet rs = conn.executeQuery(QStringLiteral("SELECT D, CDbl(D) AS N, B FROM T"));
        EXPECT_DOUBLE_EQ(rs.rows[0][1].toDouble(), c.stored) << c.in.toString().toStdString();
        EXPECT_EQ(rs.rows[0][0].toDateTime(), c.back);
        EXPECT_EQ(rs.rows[0][2], QVariant(false)) << "the default 0 reads as No";
    }
    // An invalid date is no date; any non-zero reads as Yes.
    conn.execute(QStringLiteral("DELETE FROM T"));
    // An invalid QDateTime is stored as NULL, and a BIT of 1 reads back as Yes.
    conn.execute(QStringLiteral("INSERT INTO T (D, B) VALUES (:D, 1)"), {{"D", QDateTime()}});
    const RecordSet rs = conn.executeQuery(QStringLiteral("SELECT D, B FROM T"));
    EXPECT_FALSE(rs.rows[0][0].isValid());
    EXPECT_EQ(rs.rows[0][1], QVariant(true));
}

TEST_F(JetFile, ParametersBindByNameWithoutRegardToCase) {
    conn.execute(QStringLiteral("CREATE TABLE T (A VARCHAR(10), B VARCHAR(10))"));
    // :Ad and :ad are one parameter in this statement, so both take the value given as "AD".
    conn.execute(QStringLiteral("INSERT INTO T (A, B) VALUES (:Ad, :ad)"), {{"AD", "x"}});
    // A leading ":" on a given name is ignored, and extra values no placeholder uses are ignored
    // too.
    conn.execute(QStringLiteral("INSERT INTO T (A, B) VALUES (:A, :B)"),
                 {{":b", "2"}, {":a", "1"}, {"unused", 0}});
    const RecordSet rs = conn.executeQuery(QStringLiteral("SELECT A, B FROM T ORDER BY A"));
    EXPECT_EQ(rs.rows[0], (QList<QVariant>{"1", "2"}));
    EXPECT_EQ(rs.rows[1], (QList<QVariant>{"x", "x"}));

    // A named placeholder with no value is an error naming it, and a "?" placeholder is refused.
    // Neither statement inserts a row, so the table still holds two.
    EXPECT_EQ(messageOf([&] { conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (:YOK)")); }),
              QStringLiteral("Parametre değeri verilmedi: :YOK"));
    EXPECT_TRUE(messageOf([&] {
                    conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (?)"), {{"A", 1}});
                }).contains(QStringLiteral("adsız parametre")));
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT A FROM T")).rows.size(), 2);
}

// --- events, errors, counts --------------------------------------------------------------------

TEST_F(JetFile, EventsFireInOrderWithTheCallersText) {
    // Each statement emits willExecute before running and executeComplete after. Both carry the
    // caller's text unchanged, placeholders included.
    QStringList log;
    QObject::connect(&conn, &Connection::willExecute, [&](const QString& sql) { log << "will:" + sql; });
    QObject::connect(&conn, &Connection::executeComplete, [&](const QString& sql) { log << "done:" + sql; });

    const QString create = QStringLiteral("CREATE TABLE T (A INT)");
    const QString select = QStringLiteral("SELECT A FROM T WHERE A = :A");
    conn.execute(create);
    conn.executeQuery(select, {{"A", 1}});
    EXPECT_EQ(log, (QStringList{"will:" + create, "done:" + create, "will:" + select, "done:" + select}));
}

TEST_F(JetFile, AFailingStatementThrowsReadableErrorAndStillCompletes) {
    QStringList log;
    QObject::connect(&conn, &Connection::willExecute, [&](const QString& sql) { log << "will:" + sql; });
    QObject::connect(&conn, &Connection::executeComplete, [&](const QString& sql) { log << "done:" + sql; });

    const QString bad = QStringLiteral("INSERT INTO YOKTABLO (A) VALUES (1)");
    // Even a failing statement emits executeComplete after willExecute, and the engine's error
    // reaches the caller as a readable Turkish message.
    EXPECT_EQ(messageOf([&] { conn.execute(bad); }),
              QStringLiteral("Tablo ya da sorgu bulunamadı: YOKTABLO"));
    EXPECT_EQ(log, (QStringList{"will:" + bad, "done:" + bad}));

    conn.execute(QStringLiteral("CREATE TABLE T (AD VARCHAR(10) NOT NULL, KOD VARCHAR(5) UNIQUE)"));
    struct Case {
        QString sql;
        QString expected;
    };
    // Each engine failure has its own message: a NOT NULL column left empty, an unknown column, a
    // misspelled keyword named in the message, and a statement that is only blanks.
    const Case cases[] = {
        {"INSERT INTO T (KOD) VALUES ('a')", "'T.AD' alanı boş bırakılamaz: bu alana bir değer girin."},
        {"SELECT YOKALAN FROM T", "Alan bulunamadı: YOKALAN"},
        {"SELEC * FROM T", "SQL ifadesinde söz dizimi hatası (\"SELEC\" yakınında)."},
        {"   ", "SQL ifadesi boş."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf([&] { conn.execute(c.sql); }), c.expected) << c.sql.toStdString();

    EXPECT_TRUE(messageOf([&] {
                    conn.execute(QStringLiteral("CREATE TABLE T (X INT)"));
                }).contains(QStringLiteral("zaten var")));
    conn.execute(QStringLiteral("INSERT INTO T (AD, KOD) VALUES ('x', 'a')"));
    EXPECT_TRUE(messageOf([&] {
                    conn.execute(QStringLiteral("INSERT INTO T (AD, KOD) VALUES ('y', 'a')"));
                }).contains(QStringLiteral("yinelenen")));
}

TEST_F(JetFile, StackedStatementsAreRefusedAndNothingRuns) {
    conn.execute(QStringLiteral("CREATE TABLE T (A INT)"));
    conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
    // Text after the first statement is refused before anything runs, so the DELETE does nothing
    // and the row stays.
    EXPECT_EQ(messageOf([&] { conn.execute(QStringLiteral("DELETE FROM T; DROP TABLE T")); }),
              QStringLiteral("SQL ifadesinin sonunda fazladan karakterler var."));
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT A FROM T")).rows.size(), 1);
    // A trailing ";" or comment is no second statement.
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE T SET A = 2; /* done */")), 1);
}

TEST(JetFileTest, TheEnginesControlsAndVerifierAreOutOfReachOfStatements) {
    testenv::ProgramFolder prog;
    const QString cs = jetConnStr(prog.path(), QStringLiteral("p.fdb"), QStringLiteral("Gizli-42"));
    Connection::createJetDatabase(cs);
    Connection conn;
    conn.setConnectionString(cs);
    conn.open();
    conn.execute(QStringLiteral("CREATE TABLE T (A INT, [PRAGMA] VARCHAR(20))"));
    const QString copy = prog.path() + QStringLiteral("kopya.fdb");
    const QString refused[] = {
        QStringLiteral("DELETE FROM __jet_meta"),
        QStringLiteral("DELETE FROM [__JET_META] WHERE name = 'password'"),
        QStringLiteral("SELECT value FROM main.__jet_meta"),
        QStringLiteral("UPDATE T SET A = (SELECT COUNT(*) FROM __Jet_Meta)"),
        QStringLiteral("VACUUM INTO '") + copy + QStringLiteral("'"),
        QStringLiteral("vacuum"),
        QStringLiteral("PRAGMA writable_schema = ON"),
        QStringLiteral("SELECT * FROM pragma_table_info('T')"),
        QStringLiteral("ATTACH DATABASE '") + copy + QStringLiteral("' AS k"),
        QStringLiteral("DETACH DATABASE k"),
    };
    for (const QString& sql : refused) {
        const QString message = messageOf([&] { conn.executeQuery(sql); });
        EXPECT_TRUE(message.contains(QStringLiteral("kullanılamaz")) ||
                    message.contains(QStringLiteral("veritabanının kendi bilgisidir")))
            << sql.toStdString() << " -> " << message.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    // names and texts that only spell the words are ordinary
    conn.execute(QStringLiteral("INSERT INTO T (A, [PRAGMA]) VALUES (1, 'VACUUM __jet_meta')"));
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT [PRAGMA] FROM T WHERE [PRAGMA] LIKE '%vacuum%'"))
                  .value(0, 0)
                  .toString(),
              QStringLiteral("VACUUM __jet_meta"));
    // the verifier is still there: the password is still asked
    conn.close();
    // Reopening with no password must still be refused, so the verifier survived every refused
    // statement.
    conn.setConnectionString(jetConnStr(prog.path(), QStringLiteral("p.fdb"), QString()));
    EXPECT_EQ(messageOf([&] { conn.open(); }), QStringLiteral("Veritabanı şifresi geçersiz."));
}

// Each insert reports 1 and the UPDATE reports 3. The DDL right after reports 0, so the count does
// not carry over from the statement before. The values are now 10, 11 and 12, so the DELETE
// removes two rows. A SELECT reports 0.
TEST_F(JetFile, ExecuteReportsRowsAffected) {
    conn.execute(QStringLiteral("CREATE TABLE T (A INT)"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (:A)"), {{"A", i}}), 1);
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE T SET A = A + 10")), 3);
    EXPECT_EQ(conn.execute(QStringLiteral("CREATE TABLE U (B INT)")), 0)
        << "DDL after an UPDATE changes no rows";
    EXPECT_EQ(conn.execute(QStringLiteral("DELETE FROM T WHERE A > 10")), 2);
    EXPECT_EQ(conn.execute(QStringLiteral("SELECT A FROM T")), 0);
}

// columnNames finds the table without regard to case. identityColumn names only the INTEGER
// PRIMARY KEY column; a VARCHAR key gives an empty name. An unknown table gives an empty column
// list.
TEST_F(JetFile, CatalogueAndLastInsertId) {
    conn.execute(QStringLiteral("CREATE TABLE QB_CARI (CARIID INTEGER PRIMARY KEY, UNVAN VARCHAR(50))"));
    conn.execute(QStringLiteral("CREATE TABLE NOKEY (KOD VARCHAR(5) PRIMARY KEY, X INT)"));
    EXPECT_EQ(conn.tableNames(), (QStringList{"NOKEY", "QB_CARI"}));
    EXPECT_EQ(conn.columnNames(QStringLiteral("qb_cari")), (QStringList{"CARIID", "UNVAN"}));
    EXPECT_EQ(conn.identityColumn(QStringLiteral("QB_CARI")), QStringLiteral("CARIID"));
    EXPECT_EQ(conn.identityColumn(QStringLiteral("NOKEY")), QString());
    EXPECT_TRUE(conn.columnNames(QStringLiteral("YOK")).isEmpty());

    conn.execute(QStringLiteral("INSERT INTO QB_CARI (CARIID, UNVAN) VALUES (41, 'a')"));
    conn.execute(QStringLiteral("INSERT INTO QB_CARI (UNVAN) VALUES ('b')"));
    // After the explicit id 41, the next automatic id is 42, and lastInsertId reports it.
    EXPECT_EQ(conn.lastInsertId(), QVariant(42));
}

// --- transactions ------------------------------------------------------------------------------

TEST_F(JetFile, TransactionsCommitRollBackAndNest) {
    conn.execute(QStringLiteral("CREATE TABLE T (A INT)"));
    const auto values = [&] {
        QList<int> out;
        for (const auto& row : conn.executeQuery(QStringLiteral("SELECT A FROM T ORDER BY A")).rows)
            out << row[0].toInt();
        return out;
    };

    // A rollback at depth 1 undoes the whole transaction.
    conn.beginTransaction();
    conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
    conn.rollback();
    EXPECT_EQ(values(), QList<int>{});

    conn.beginTransaction();
    conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (2)"));
    conn.beginTransaction();
    EXPECT_EQ(conn.transactionDepth(), 2);
    conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (3)"));
    // Rolling back at depth 2 drops only the inner insert of 3. The 2 from the outer level and the
    // 4 from a new inner level both survive the two commits.
    conn.rollback(); // the inner one only
    conn.beginTransaction();
    conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (4)"));
    conn.commit();
    conn.commit();
    EXPECT_EQ(conn.transactionDepth(), 0);
    EXPECT_EQ(values(), (QList<int>{2, 4}));

    // A commit or rollback with no open transaction is an error.
    EXPECT_EQ(messageOf([&] { conn.commit(); }),
              QStringLiteral("Açık bir veritabanı işlemi (transaction) yok."));
    EXPECT_EQ(messageOf([&] { conn.rollback(); }),
              QStringLiteral("Açık bir veritabanı işlemi (transaction) yok."));
}

TEST_F(JetFile, ClosingDiscardsAnOpenTransaction) {
    conn.execute(QStringLiteral("CREATE TABLE T (A INT)"));
    conn.beginTransaction();
    conn.execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
    // Closing with a transaction open discards it, so the reopened file holds no rows.
    conn.close();
    EXPECT_FALSE(conn.isOpen());
    conn.open();
    EXPECT_TRUE(conn.executeQuery(QStringLiteral("SELECT A FROM T")).rows.isEmpty());
}

TEST_F(JetFile, TwoConnectionsShareOneFile) {
    conn.execute(QStringLiteral("CREATE TABLE system_log (LOGID INTEGER PRIMARY KEY, ACIKLAMA TEXT)"));
    Connection other;
    other.setConnectionString(connStr);
    other.open();
    // Two connections on the same file insert in turns, and each must see all ten rows, the
    // other's included.
    for (int i = 0; i < 5; ++i) {
        conn.execute(QStringLiteral("INSERT INTO system_log (ACIKLAMA) VALUES (:A)"),
                     {{"A", QString::number(i)}});
        other.execute(QStringLiteral("INSERT INTO system_log (ACIKLAMA) VALUES (:A)"),
                      {{"A", QString::number(i)}});
    }
    EXPECT_EQ(other.executeQuery(QStringLiteral("SELECT LOGID FROM system_log")).rows.size(), 10);
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT LOGID FROM system_log")).rows.size(), 10);
}
