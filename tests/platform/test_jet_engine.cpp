// Each Access construct run on a real SQLite file through the Jet layer, checked against what Jet
// answers. The three forms SQLite silently accepts with another meaning (&, True/False and
// "double-quoted" words) have tests that fail if the rewrite were missed.

#include "test_jet_support.h"

#include <gtest/gtest.h>

using jettest::Binds;
using jettest::jetNumber;
using jettest::JetTestDb;
using platform::db::DbError;

namespace {

// Turns calendar parts into Jet's day number with jet::toDayNumber. addMovement binds TARIH as
// this double, and date results are compared as numbers against it.
double day(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return platform::db::jet::toDayNumber(QDateTime(QDate(y, m, d), QTime(h, n, s)));
}

// Fixture holding one JetTestDb per test. createMovements builds the movement table and
// addMovement fills it, so a test must call createMovements first.
class JetEngine : public ::testing::Test {
protected:
    JetTestDb db;

    // A movement table as the schema routine builds it: CREATE with FRMID, then one ALTER per column.
    void createMovements() {
        db.run("CREATE TABLE QB_1_1_CARIHAREKET (FRMID  integer) ");
        // CARIHAREKETID becomes the identity; later tests read its values through @@IDENTITY and
        // ORDER BY CARIHAREKETID.
        db.run("ALTER TABLE QB_1_1_CARIHAREKET ADD CARIHAREKETID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY ");
        // The defaults include TRY without quotes, which is read as text, and BIT with 0. TARIH
        // and ACIKLAMA have no default.
        for (const char* col :
             {"CARIID INT DEFAULT 0 ", "HAREKETTURKODU INT DEFAULT 0 ", "ISLEMKODU INT DEFAULT 0 ",
              "ODEMEKODU INT DEFAULT 0 ", "BORC FLOAT DEFAULT 0 ", "ALACAK FLOAT DEFAULT 0 ",
              "PARABIRIMID NVARCHAR(20) DEFAULT TRY ", "TARIH DATETIME  ", "ACIKLAMA NVARCHAR(225)  ",
              "SILINDI BIT DEFAULT 0 "})
            db.run(QStringLiteral("ALTER TABLE QB_1_1_CARIHAREKET ADD ") + QString::fromLatin1(col));
    }

    // Inserts one movement with every listed field bound by name; tarih is a day number from
    // day(), not a QDateTime. ISLEMKODU and ODEMEKODU are left out and take their default 0, which
    // the cheque branch of the balance test relies on (ODEMEKODU = 0).
    void addMovement(int cari, int type, double borc, double alacak, const QString& pb, double tarih,
                     bool silindi = false) {
        db.run(
            "INSERT INTO QB_1_1_CARIHAREKET (CARIID, HAREKETTURKODU, BORC, ALACAK, PARABIRIMID, TARIH, "
            "SILINDI) "
            "VALUES (:C, :T, :B, :A, :P, :D, :S)",
            {{"C", cari}, {"T", type}, {"B", borc}, {"A", alacak}, {"P", pb}, {"D", tarih}, {"S", silindi}});
    }
};

} // namespace

// Three TRY debts: 10 on 31.03 00:00, 20 on 31.03 10:00 and 40 on 01.03 00:00. Literals, CDate, a
// bound date and TARIH + 1 must all compare on the same day number.
TEST_F(JetEngine, DatesCompareAsDayNumbers) {
    createMovements();
    addMovement(1, 0, 10, 0, "TRY", day(2024, 3, 31));
    addMovement(1, 0, 20, 0, "TRY", day(2024, 3, 31, 10));
    addMovement(1, 0, 40, 0, "TRY", day(2024, 3, 1));
    // BETWEEN includes both ends, so 01.03 00:00 (40) and 31.03 00:00 (10) make 50.
    const QString inRange =
        "SELECT SUM(BORC) FROM QB_1_1_CARIHAREKET WHERE TARIH BETWEEN #2024-03-01# AND #2024-03-31#";
    EXPECT_DOUBLE_EQ(db.value(inRange).toDouble(), 50.0); // 31.03 10:00 is after #2024-03-31#
    // CDate with a time matches only the 10:00 row.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QB_1_1_CARIHAREKET WHERE TARIH = CDate('2024-03-31 10:00:00')")
                  .toInt(),
              1);
    // a parameter bound as a date meets the literal on the same number
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QB_1_1_CARIHAREKET WHERE TARIH >= :D AND TARIH < #2024-04-01#",
                       {{"D", QDateTime(QDate(2024, 3, 31), QTime(0, 0))}})
                  .toInt(),
              2);
    // Only the 10:00 row passes: its next day, 01.04 10:00, is after 01.04 00:00, while 31.03
    // 00:00 + 1 equals the literal.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QB_1_1_CARIHAREKET WHERE TARIH + 1 > #2024-04-01#").toInt(), 1);
}

// Each expression runs as a bare SELECT. Day-number expectations from day() are Double and
// compared as numbers through jetNumber; the others are compared as whole numbers. DateDiff counts
// boundaries crossed, not elapsed time: 23:00 to 01:00 the next day is 1 day, 10:59 to 11:01 is 1
// hour, and Saturday 30.03 to Sunday 31.03 crosses one week start.
TEST_F(JetEngine, DateFunctions) {
    struct Case {
        const char* expr;
        QVariant expected;
    } cases[] = {
        {"Year(#2024-03-31 10:15:30#)", 2024},
        {"Month(#2024-03-31#)", 3},
        {"Day(#2024-03-31#)", 31},
        {"Hour(#2024-03-31 10:15:30#)", 10},
        {"Minute(#2024-03-31 10:15:30#)", 15},
        {"Second(#2024-03-31 10:15:30#)", 30},
        {"DatePart('yyyy', #2024-03-31#)", 2024},
        {"DATEPART('m', #2024-03-31#)", 3},
        {"DatePart('q', #2024-08-01#)", 3},
        {"DatePart('y', #2024-03-01#)", 61},
        {"DatePart('w', #2024-03-31#)", 1}, // a Sunday
        {"DatePart('ww', #2024-01-07#)", 2},
        {"DatePart('h', #2024-03-31 23:59:59#)", 23},
        {"DateDiff('d', #2024-03-31 23:00:00#, #2024-04-01 01:00:00#)", 1},
        {"DateDiff('d', #2024-03-01#, #2024-02-01#)", -29},
        {"DateDiff('m', #2024-01-31#, #2024-02-01#)", 1},
        {"DateDiff('yyyy', #2023-12-31#, #2024-01-01#)", 1},
        {"DateDiff('ww', #2024-03-30#, #2024-03-31#)", 1},
        {"DateDiff('w', #2024-03-01#, #2024-03-14#)", 1},
        {"DateDiff('h', #2024-03-31 10:59:00#, #2024-03-31 11:01:00#)", 1},
        {"DateDiff('n', #2024-03-31 10:00:00#, #2024-03-31 11:30:00#)", 90},
        {"DateDiff('s', #2024-03-31 10:00:00#, #2024-03-31 10:00:42#)", 42},
        {"DateDiff('q', #2024-03-31#, #2024-04-01#)", 1},
        {"DateAdd('d', 1, #2024-02-28#)", day(2024, 2, 29)},
        {"DateAdd('m', 1, #2024-01-31#)", day(2024, 2, 29)},
        {"DateAdd('yyyy', 1, #2024-02-29#)", day(2025, 2, 28)},
        {"DateAdd('q', -1, #2024-05-31#)", day(2024, 2, 29)},
        {"DateAdd('ww', 2, #2024-03-01#)", day(2024, 3, 15)},
        {"DateAdd('h', 3, #2024-03-31 22:00:00#)", day(2024, 4, 1, 1)},
        {"DateAdd('n', -30, #2024-03-31 00:10:00#)", day(2024, 3, 30, 23, 40)},
        {"DateSerial(2024, 14, 0)", day(2025, 1, 31)},
        {"CDate('31.03.2024 10:00')", day(2024, 3, 31, 10)},
        {"DateValue(#2024-03-31 10:00:00#)", day(2024, 3, 31)},
        {"Year('2024-03-31')", 2024},
    };
    // Worked cases: DatePart('y', #2024-03-01#) is 31 + 29 + 1 = 61 in a leap year. DateAdd('m',
    // 1, #2024-01-31#) clamps to 29.02, and a year added to 29.02.2024 clamps to 28.02.2025.
    // DateSerial(2024, 14, 0) rolls month 14 into February 2025, then day 0 back to 31.01.2025.
    // DateDiff('w') over the 13 days from 01.03 to 14.03 counts one whole week.
    for (const Case& c : cases) {
        const QVariant got = db.value(QStringLiteral("SELECT ") + QString::fromUtf8(c.expr));
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(jetNumber(got).toDouble(), c.expected.toDouble()) << c.expr;
        else
            EXPECT_EQ(got.toLongLong(), c.expected.toLongLong()) << c.expr;
    }
    // NOW() and Date() are today's day number, with and without the time
    const double today = platform::db::jet::toDayNumber(QDate::currentDate());
    EXPECT_DOUBLE_EQ(jetNumber(db.value("SELECT Date()")).toDouble(), today);
    const double now = jetNumber(db.value("SELECT NOW()")).toDouble();
    EXPECT_GE(now, today);
    // NOW() must lie within today. The upper bound sits 0.0001 of a day, about 8.6 seconds, past
    // the next midnight.
    EXPECT_LT(now, today + 1.0001);
    // An interval letter that DateAdd does not know raises DbError.
    EXPECT_THROW(db.run("SELECT DateAdd('x', 1, #2024-01-01#)"), DbError);
}

TEST_F(JetEngine, LikeIsCaseInsensitiveWithTurkishCasing) {
    db.run("CREATE TABLE T (FRMID integer)");
    db.run("ALTER TABLE T ADD SEHIR NVARCHAR(50)");
    for (const char* s : {"şişli", "ISPARTA", "izmir", "İSTANBUL", "Kars_1", "Ağrı"})
        db.run("INSERT INTO T (SEHIR) VALUES (:S)", {{"S", QString::fromUtf8(s)}});
    auto matches = [&](const char* pattern) {
        QStringList out;
        for (const QVariant& v : db.column("SELECT SEHIR FROM T WHERE SEHIR LIKE :P ORDER BY SEHIR",
                                           {{"P", QString::fromUtf8(pattern)}}))
            out << v.toString();
        return out.join(',').toStdString();
    };
    // "%ŞİŞ%" folds to "şiş", which is found in "şişli".
    EXPECT_EQ(matches("%ŞİŞ%"), "şişli");
    EXPECT_EQ(matches("%ısp%"), "ISPARTA");
    EXPECT_EQ(matches("%isp%"), ""); // Turkish: the small of I is ı, not i
    // "İZ%" folds to "iz" and finds "izmir".
    EXPECT_EQ(matches("İZ%"), "izmir");
    EXPECT_EQ(matches("%istanbul"), "İSTANBUL");
    // The _ in the pattern is a wildcard, so it matches the stored underscore as it would any one
    // character.
    EXPECT_EQ(matches("kars_1"), "Kars_1");
    EXPECT_EQ(matches("[a-c]%"), "Ağrı"); // lists and ranges as ADO's Jet takes them
    EXPECT_EQ(matches("[!ai]%"), "ISPARTA,Kars_1,şişli");
    EXPECT_EQ(matches("ağr_"), "Ağrı");
    EXPECT_EQ(matches("*"), ""); // ANSI-92: * is no wildcard
    // The names containing i or İ are şişli, izmir and İSTANBUL; the other three pass NOT LIKE.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM T WHERE SEHIR NOT LIKE '%i%'").toInt(), 3);
    // NULL LIKE anything is NULL, not False.
    EXPECT_TRUE(db.value("SELECT NULL LIKE 'a'").isNull());
}

// Twelve names plus an ADMİN account titled "Yönetici". User names are stored lower-cased, and PB
// holds "try" twelve times and "TRY" once. Equality, ordering, GROUP BY and DISTINCT all fold case
// with Turkish pairs.
TEST_F(JetEngine, TextComparesAndOrdersTheTurkishWay) {
    db.run("CREATE TABLE K (FRMID integer)");
    db.run("ALTER TABLE K ADD KULLANICIADI VarChar(50), UNVAN NVARCHAR(225), PB NVARCHAR(20)");
    const char* names[] = {"Zeki",  "Şule", "Sema",  "Ümit",  "Uğur", "Ömer",
                           "Orhan", "İnci", "Ilgaz", "Çiçek", "Cem",  "ahmet"};
    for (const char* n : names)
        db.run("INSERT INTO K (KULLANICIADI, UNVAN, PB) VALUES (:K, :U, :P)",
               {{"K", QString::fromUtf8(n).toLower()}, {"U", QString::fromUtf8(n)}, {"P", "try"}});
    // ADMİN is written with the dotted capital İ, whose lower-case form is i, so the bound "admin"
    // finds it.
    db.run("INSERT INTO K (KULLANICIADI, UNVAN, PB) VALUES ('ADMİN', 'Yönetici', 'TRY')");

    // =, <> and < ignore case with Turkish pairs, for parameters and literals alike
    EXPECT_EQ(db.value("SELECT UNVAN FROM K WHERE KULLANICIADI = :N", {{"N", "admin"}}).toString(),
              QString::fromUtf8("Yönetici"));
    // 'şULE' equals 'Şule' once case is folded.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM K WHERE UNVAN = 'şULE'").toInt(), 1);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM K WHERE UCase(UNVAN) = 'ilgaz'").toInt(), 0);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM K WHERE UCase(UNVAN) = 'ıLGAZ'").toInt(), 1);
    // Ç sorts right after C, so Çiçek comes before d.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM K WHERE UNVAN < 'd'").toInt(), 3); // ahmet, Cem, Çiçek
    // "try" and "TRY" fall into a single group, and DISTINCT keeps only one of them as well.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM (SELECT PB FROM K GROUP BY PB)").toInt(), 1);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM (SELECT DISTINCT PB FROM K)").toInt(), 1);

    const char* expected = "ahmet,Cem,Çiçek,Ilgaz,İnci,Orhan,Ömer,Sema,Şule,Uğur,Ümit,Yönetici,Zeki";
    QStringList order;
    for (const QVariant& v : db.column("SELECT UNVAN FROM K ORDER BY UNVAN"))
        order << v.toString();
    EXPECT_EQ(order.join(',').toStdString(), expected);
    // an ordering on an expression, which carries no column collation
    order.clear();
    // Sorted DESC and then reversed, the list matches only if the expression sorts with the same
    // Turkish comparison as the column did.
    for (const QVariant& v : db.column("SELECT UNVAN, '' & UNVAN AS X FROM K ORDER BY X DESC"))
        order << v.toString();
    std::reverse(order.begin(), order.end());
    EXPECT_EQ(order.join(',').toStdString(), expected);
    // MIN follows the same order.
    EXPECT_EQ(db.value("SELECT MIN(UNVAN) FROM K").toString(), QStringLiteral("ahmet"));
}

// Yes/No columns added to a table that already has rows give those rows False, never NULL. Writes
// turn any nonzero value into -1 and an explicit NULL into 0, and this still holds after another
// Yes/No column is dropped.
TEST_F(JetEngine, YesNoColumnsAreNeverNullAndHoldMinusOne) {
    db.run("CREATE TABLE P (FRMID integer)");
    db.run("ALTER TABLE P ADD ADI NVARCHAR(50)");
    db.run("INSERT INTO P (ADI) VALUES ('eski')");
    db.run("INSERT INTO P (ADI) VALUES ('eski2')");
    db.run("ALTER TABLE P ADD VARSAYILAN BIT DEFAULT 0 ");
    db.run("ALTER TABLE P ADD AKTIF YESNO");
    // the rows that were there read False, not NULL
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM P WHERE VARSAYILAN IS NULL OR AKTIF IS NULL").toInt(), 0);
    // Both old rows read False in both columns.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM P WHERE VARSAYILAN = False AND AKTIF = False").toInt(), 2);
    // True is stored as -1; the NULL written to AKTIF becomes 0.
    db.run("INSERT INTO P (ADI, VARSAYILAN, AKTIF) VALUES ('yeni', True, NULL)");
    db.run("INSERT INTO P (ADI, VARSAYILAN) VALUES ('bir', 1)");
    // 5 is stored as -1.
    db.run("UPDATE P SET AKTIF = 5 WHERE ADI = 'eski2'");
    // VARSAYILAN is -1 for bir and yeni and 0 for eski and eski2. Ascending order with ADI as
    // tie-break gives bir, yeni, eski, eski2.
    const jettest::Rows rows = db.run("SELECT ADI, VARSAYILAN, AKTIF FROM P ORDER BY VARSAYILAN, ADI");
    ASSERT_EQ(rows.size(), 4);
    // true (-1) sorts before false (0), as in Jet
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("bir"));
    EXPECT_EQ(jetNumber(rows[0][1]).toInt(), -1);
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("yeni"));
    EXPECT_EQ(jetNumber(rows[1][2]).toInt(), 0); // NULL became the default
    EXPECT_EQ(rows[3][0].toString(), QStringLiteral("eski2"));
    EXPECT_EQ(jetNumber(rows[3][2]).toInt(), -1);
    // A column added as YESNO is declared as BIT.
    EXPECT_TRUE(db.declaredColumns("P").contains(QStringLiteral("AKTIF:BIT")));
    // dropping a Yes/No column keeps the other one watched
    db.run("ALTER TABLE P DROP COLUMN AKTIF");
    db.run("INSERT INTO P (ADI, VARSAYILAN) VALUES ('son', 7)");
    // The 7 written after the drop still reads -1.
    EXPECT_EQ(jetNumber(db.value("SELECT VARSAYILAN FROM P WHERE ADI = 'son'")).toInt(), -1);
}

// Without a trigger: whatever form a statement writes a Yes/No value in, the file holds -1 or 0.
TEST_F(JetEngine, YesNoValuesAreStoredAsMinusOneOrZeroInEveryForm) {
    // P has a counter, so its rows can be cleared and refilled freely. Q has no key and gathers
    // rows across the update loop.
    db.run("CREATE TABLE P (ID COUNTER PRIMARY KEY, ADI NVARCHAR(20), ADET INTEGER, AKTIF BIT)");
    db.run("CREATE TABLE Q (ID INTEGER, AKTIF BIT)");
    // Each case clears P, runs one statement that writes a row named 'r', and reads back its
    // AKTIF. It then checks that no row in P holds anything but 0 or -1. The inputs cover bound
    // booleans, numbers, the text "Evet" and NULL, literal numbers and True, a comparison,
    // arithmetic, the text 'true', an insert without a column list, INSERT ... SELECT, and AKTIF
    // left out, which stores 0.
    struct Case {
        const char* sql;
        Binds binds;
        int stored; // AKTIF of the row ADI = 'r' (Q: every row) as the file holds it
    };
    const Case cases[] = {
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', :V)", {{"V", true}}, -1},
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', :V)", {{"V", 5}}, -1},
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', :V)", {{"V", 0.0}}, 0},
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', :V)", {{"V", QStringLiteral("Evet")}}, -1},
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', :V)", {{"V", QVariant()}}, 0},
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', 7)", {}, -1},
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', -3)", {}, -1},
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', True)", {}, -1},
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', 2 > 1)", {}, -1},
        {"INSERT INTO P (ADI, ADET, AKTIF) VALUES ('r', 4, 4 * 2)", {}, -1},
        {"INSERT INTO P (ADI, AKTIF) VALUES ('r', 'true')", {}, -1},
        {"INSERT INTO P VALUES (NULL, 'r', 3, 3)", {}, -1},
        {"INSERT INTO P (ADI, AKTIF) SELECT 'r', 9", {}, -1},
        {"INSERT INTO P (ADI, ADET) VALUES ('r', 2)", {}, 0},
    };
    for (const Case& c : cases) {
        db.run("DELETE FROM P");
        db.run(QString::fromUtf8(c.sql), c.binds);
        EXPECT_EQ(jetNumber(db.value("SELECT AKTIF FROM P WHERE ADI = 'r'")).toInt(), c.stored) << c.sql;
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM P WHERE AKTIF NOT IN (0, -1)").toInt(), 0) << c.sql;
    }
    // P now holds the last case's 'r' (ADET 2, AKTIF 0) and 's' with ADET 6, so updates that copy
    // ADET have two values to convert.
    db.run("INSERT INTO P (ADI, ADET, AKTIF) VALUES ('s', 6, False)");
    const char* updates[] = {
        "UPDATE P SET AKTIF = ADET",
        "UPDATE P SET AKTIF = ADET + 1 WHERE ADI = 's'",
        "UPDATE P SET AKTIF = IIF(ADET > 1, 8, 0)",
        "UPDATE P SET P.AKTIF = 5",
        "UPDATE P SET AKTIF = :V",
        "UPDATE P INNER JOIN Q ON P.ID = Q.ID SET P.AKTIF = 3",
        "INSERT INTO Q SELECT ID, ADET FROM P",
        "INSERT INTO Q (ID, AKTIF) SELECT ID, ADET FROM P UNION ALL SELECT 0, 12",
        "UPDATE Q SET AKTIF = NOT AKTIF",
    };
    // Before each statement, all of P is reset to False, and :V is bound to 12. The value may come
    // from a column, arithmetic, IIf, a qualified name, a parameter, a join, INSERT ... SELECT
    // into Q, a union or NOT. Whatever the source, neither P nor Q may afterwards hold anything
    // but 0 or -1.
    for (const char* sql : updates) {
        db.run("UPDATE P SET AKTIF = False");
        db.run(QString::fromUtf8(sql), {{"V", 12}});
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM P WHERE AKTIF NOT IN (0, -1)").toInt(), 0) << sql;
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM Q WHERE AKTIF NOT IN (0, -1)").toInt(), 0) << sql;
    }
    // Q's row with ID 0 got 12 from the union branch, which was stored as -1; the final NOT turned
    // it into 0.
    EXPECT_EQ(jetNumber(db.value("SELECT AKTIF FROM Q WHERE ID = 0")).toInt(), 0); // NOT of -1
    // a text that is no Yes/No value is Jet's type mismatch, and nothing is written
    EXPECT_THROW(db.run("UPDATE P SET AKTIF = ADI"), DbError);
    // The refused update left every AKTIF at the False set by the last reset.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM P WHERE AKTIF <> 0").toInt(), 0);
    // a new file has no triggers at all
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'").toInt(), 0);
}

// A file made by an earlier build keeps Yes/No values by a trigger pair per table: opening it
// drops them (with the rest of the file as it was) and the values stay right.
TEST_F(JetEngine, AFileWithTheOldYesNoTriggersIsUpgradedOnOpen) {
    // 'eski' is written as True before the file is closed, so it holds -1 before any trigger
    // exists.
    db.run("CREATE TABLE P (ID COUNTER PRIMARY KEY, ADI NVARCHAR(20), AKTIF BIT, VARSAYILAN BIT)");
    db.run("INSERT INTO P (ADI, AKTIF) VALUES ('eski', True)");
    // The connection is closed so the file can be changed through the plain SQLite API: the
    // trigger pair is created and the 'yesno' entry in __jet_meta is removed.
    db.connection().close();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(db.path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // what an earlier build wrote: the triggers, and no "yesno" entry
        const char* old =
            "DELETE FROM __jet_meta WHERE name = 'yesno';"
            "CREATE TRIGGER [jet_bit_ins_P] AFTER INSERT ON [P] WHEN NEW.[AKTIF] NOT IN (0,-1) OR "
            "NEW.[VARSAYILAN] NOT IN (0,-1) BEGIN UPDATE [P] SET [AKTIF] = CASE WHEN [AKTIF] = 0 OR "
            "lower([AKTIF]) = 'false' THEN 0 ELSE -1 END, [VARSAYILAN] = CASE WHEN [VARSAYILAN] = 0 OR "
            "lower([VARSAYILAN]) = 'false' THEN 0 ELSE -1 END WHERE rowid = NEW.rowid; END;"
            "CREATE TRIGGER [jet_bit_upd_P] AFTER UPDATE OF [AKTIF],[VARSAYILAN] ON [P] WHEN NEW.[AKTIF] "
            "NOT IN (0,-1) OR NEW.[VARSAYILAN] NOT IN (0,-1) BEGIN UPDATE [P] SET [AKTIF] = CASE WHEN "
            "[AKTIF] = 0 OR lower([AKTIF]) = 'false' THEN 0 ELSE -1 END, [VARSAYILAN] = CASE WHEN "
            "[VARSAYILAN] = 0 OR lower([VARSAYILAN]) = 'false' THEN 0 ELSE -1 END WHERE rowid = NEW.rowid; "
            "END;"
            "INSERT INTO P (ADI, AKTIF, VARSAYILAN) VALUES ('tetik', 5, 1);";
        // 'tetik' is inserted while the triggers exist, so they turn its 5 and 1 into -1 before
        // the file is reopened.
        ASSERT_EQ(sqlite3_exec(raw, old, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    db.connection().open();
    // No trigger is left after reopening, and both rows still read -1 in the Yes/No columns.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'").toInt(), 0);
    const jettest::Rows rows = db.run("SELECT ADI, AKTIF, VARSAYILAN FROM P ORDER BY ID");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(jetNumber(rows[0][1]).toInt(), -1);
    EXPECT_EQ(jetNumber(rows[1][1]).toInt(), -1);
    EXPECT_EQ(jetNumber(rows[1][2]).toInt(), -1);
    // With no triggers left, a new 4 must still be stored as -1.
    db.run("INSERT INTO P (ADI, AKTIF) VALUES ('yeni', 4)");
    EXPECT_EQ(
        db.value("SELECT COUNT(*) FROM P WHERE AKTIF NOT IN (0, -1) OR VARSAYILAN NOT IN (0, -1)").toInt(),
        0);
    // opened again, the file is left as it is
    db.connection().close();
    db.connection().open();
    // The second open keeps all three rows: eski, tetik and yeni.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM P").toInt(), 3);
}

// Jet refuses a text longer than its column ("The field is too small..."); nothing is written.
TEST_F(JetEngine, TextLongerThanItsColumnIsRefusedAndNothingIsWritten) {
    // KOD takes 5 characters and ACIKLAMA 225. MEMO and TEXT columns have no width, so a text of
    // 10000 characters fits them.
    db.run("CREATE TABLE K (ID COUNTER PRIMARY KEY, KOD NVARCHAR(5), ACIKLAMA NVARCHAR(225), NOTU MEMO, "
           "SERBEST TEXT)");
    db.run("INSERT INTO K (KOD) VALUES ('ilk')");
    const QString tooLong = QString(10000, QLatin1Char('x'));
    // A case that names a column must fail with a message naming that column and must leave the
    // rows unchanged; an empty name means the write must succeed. Bound to KOD, 1234567 is seven
    // characters, and 'ilk' & 'xyz' and KOD & KOD are six each. "ğüşİı" is five characters but ten
    // bytes in UTF-8, and 'ilk' & 'ek' is exactly five, so both are stored.
    struct Case {
        const char* sql;
        QVariant value;
        const char* column; // named in the refusal; empty: stored
    };
    const Case cases[] = {
        {"INSERT INTO K (KOD) VALUES (:V)", QStringLiteral("abcdef"), "KOD"},
        {"INSERT INTO K (ACIKLAMA) VALUES (:V)", tooLong, "ACIKLAMA"},
        {"UPDATE K SET ACIKLAMA = :V", tooLong, "ACIKLAMA"},
        {"UPDATE K SET KOD = :V WHERE ID = 1", 1234567, "KOD"},
        {"INSERT INTO K (KOD) VALUES ('abcdef')", {}, "KOD"},
        {"UPDATE K SET KOD = KOD & :V", QStringLiteral("xyz"), "KOD"},
        {"INSERT INTO K (KOD) SELECT KOD & KOD FROM K", {}, "KOD"},
        {"INSERT INTO K VALUES (NULL, 'abcdef', NULL, NULL, NULL)", {}, "KOD"},
        // what fits is stored: the width counts characters, not bytes
        {"INSERT INTO K (KOD) VALUES (:V)", QStringLiteral("ğüşİı"), ""},
        {"INSERT INTO K (KOD) VALUES ('çöğüş')", {}, ""},
        {"UPDATE K SET KOD = KOD & :V WHERE ID = 1", QStringLiteral("ek"), ""},
        {"INSERT INTO K (KOD, NOTU, SERBEST) VALUES (NULL, :V, :V)", tooLong, ""},
        {"UPDATE K SET KOD = :V WHERE KOD = 'ilkek'", QString(), ""},
    };
    // Each case compares this snapshot before and after, so a refused statement that changed any
    // row shows up.
    const QString snapshot = QStringLiteral("SELECT ID, KOD, Len(ACIKLAMA) FROM K ORDER BY ID");
    for (const Case& c : cases) {
        const jettest::Rows before = db.run(snapshot);
        QString message;
        try {
            // Every statement gets :V bound, and a refusal is caught so its message can be
            // checked.
            db.run(QString::fromUtf8(c.sql), {{"V", c.value}});
        } catch (const DbError& e) {
            message = e.message();
        }
        const QString column = QString::fromUtf8(c.column);
        if (column.isEmpty()) {
            EXPECT_TRUE(message.isEmpty()) << c.sql << ": " << message.toStdString();
            continue;
        }
        // The message must name the column in the form checked here.
        EXPECT_TRUE(message.contains(QStringLiteral("'%1' alanına en çok").arg(column)))
            << c.sql << ": " << message.toStdString();
        EXPECT_EQ(db.run(snapshot), before) << c.sql;
    }
    // After all cases, no stored KOD is longer than 5 characters and no ACIKLAMA longer than 225,
    // and NOTU kept all 10000.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM K WHERE Len(KOD) > 5 OR Len(ACIKLAMA) > 225").toInt(), 0);
    EXPECT_EQ(db.value("SELECT Len(NOTU) FROM K WHERE NOTU IS NOT NULL").toInt(), 10000);
}

// A kept rewrite follows the schema: a column changed by this connection or another one is
// typed anew, also inside a transaction; the parameters bind by name in any order and spelling.
TEST_F(JetEngine, KeptStatementsFollowSchemaChangesAndBindByName) {
    db.run("CREATE TABLE S (ID INTEGER, A NVARCHAR(10), B FLOAT)");
    const QString insert = QStringLiteral("INSERT INTO S (ID, A, B) VALUES (:ID, :A, :B)");
    // "1,5" stays text in the NVARCHAR column A, while "2,5" bound to FLOAT B is read with the
    // decimal comma as 2.5.
    db.run(insert, {{"ID", 1}, {"A", QStringLiteral("1,5")}, {"B", QStringLiteral("2,5")}});
    // Names match regardless of order, case or a leading colon: "b", ":a" and "Id" fill :B, :A and
    // :ID.
    db.run(insert, {{"b", QStringLiteral("3,5")}, {":a", QStringLiteral("x")}, {"Id", 2}});
    EXPECT_EQ(db.column("SELECT A FROM S ORDER BY ID"),
              (QVariantList{QStringLiteral("1,5"), QStringLiteral("x")}));
    EXPECT_EQ(db.column("SELECT B FROM S ORDER BY ID"), (QVariantList{2.5, 3.5}));

    // the same text after the column became a number (here, then from a second connection)
    db.run("ALTER TABLE S DROP COLUMN A");
    db.run("ALTER TABLE S ADD A FLOAT");
    // With A now FLOAT, the same insert text converts "1,5" to 1.5.
    db.run(insert, {{"ID", 3}, {"A", QStringLiteral("1,5")}, {"B", 1}});
    EXPECT_DOUBLE_EQ(db.value("SELECT A FROM S WHERE ID = 3").toDouble(), 1.5);
    {
        platform::db::Connection other;
        other.setConnectionString(db.connectionString());
        other.open();
        other.execute(QStringLiteral("ALTER TABLE S DROP COLUMN A"));
        other.execute(QStringLiteral("ALTER TABLE S ADD A NVARCHAR(3)"));
    }
    // "uzun" is four characters against A's width of three.
    EXPECT_THROW(db.run(insert, {{"ID", 4}, {"A", QStringLiteral("uzun")}, {"B", 1}}), DbError);
    db.run(insert, {{"ID", 4}, {"A", QStringLiteral("1,5")}, {"B", 1}});
    EXPECT_EQ(db.value("SELECT A FROM S WHERE ID = 4").toString(), QStringLiteral("1,5"));

    // Inside one transaction, B changes from FLOAT to DATETIME between two runs of the same text.
    // The second run reads "01.12.2026" as day.month.year, and commit keeps the row.
    db.connection().beginTransaction();
    db.run(insert, {{"ID", 5}, {"A", QStringLiteral("a")}, {"B", 1}});
    db.run("ALTER TABLE S DROP COLUMN B");
    db.run("ALTER TABLE S ADD B DATETIME");
    db.run(insert, {{"ID", 6}, {"A", QStringLiteral("b")}, {"B", QStringLiteral("01.12.2026")}});
    db.connection().commit();
    EXPECT_EQ(db.value("SELECT B FROM S WHERE ID = 6").toDateTime(),
              QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    EXPECT_THROW(db.run(insert, {{"ID", 7}, {"A", QStringLiteral("c")}}), DbError); // :B missing
}

// Adding an identity to a table with rows numbers them in insert order, so c, a, b get 1, 2, 3.
// The index and the BIT default are kept, and no jet_rebuild table is left behind.
TEST_F(JetEngine, IdentityAddedToATableWithRowsNumbersThem) {
    db.run("CREATE TABLE baglantiAyar (FrmID  integer) ");
    db.run("ALTER TABLE baglantiAyar ADD ayarKodu VarChar(20), sqlLoginInfo BIT default 0");
    db.run("CREATE INDEX ix_kod ON baglantiAyar (ayarKodu)");
    for (const char* k : {"c", "a", "b"})
        db.run("INSERT INTO baglantiAyar (ayarKodu) VALUES (:K)", {{"K", k}});
    db.run("ALTER TABLE baglantiAyar ADD AyarID int IDENTITY (1, 1) NOT NULL PRIMARY KEY");

    const jettest::Rows rows =
        db.run("SELECT AyarID, ayarKodu, sqlLoginInfo FROM baglantiAyar ORDER BY AyarID");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("c"));
    EXPECT_EQ(rows[2][0].toInt(), 3);
    EXPECT_EQ(rows[2][1].toString(), QStringLiteral("b"));
    // The next row gets 4, and its BIT value 1 is stored as -1.
    db.run("INSERT INTO baglantiAyar (ayarKodu, sqlLoginInfo) VALUES ('d', 1)");
    EXPECT_EQ(db.value("SELECT @@IDENTITY as KIMLIK").toInt(), 4);
    EXPECT_EQ(jetNumber(db.value("SELECT sqlLoginInfo FROM baglantiAyar WHERE AyarID = 4")).toInt(),
              -1); // trigger kept
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_kod'").toInt(), 1);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'jet_rebuild%'").toInt(), 0);
    // a later rebuild (a default SQLite cannot add in place) keeps the counter past deleted rows
    db.run("DELETE FROM baglantiAyar WHERE AyarID = 4");
    // DEFAULT Now() cannot be added in place. After ID 4 is deleted, the rebuilt table still gives
    // the next row 5, not 4.
    db.run("ALTER TABLE baglantiAyar ADD KAYIT DATETIME DEFAULT Now()");
    db.run("INSERT INTO baglantiAyar (ayarKodu) VALUES ('e')");
    EXPECT_EQ(db.value("SELECT AyarID FROM baglantiAyar WHERE ayarKodu = 'e'").toInt(), 5);
    // a second identity is refused like Jet refuses a second primary key
    EXPECT_THROW(db.run("ALTER TABLE baglantiAyar ADD ID2 COUNTER"), DbError);
}

// One ALTER adds columns with many type names, and the declared list shows how each is kept. int
// and LONG become INTEGER, MONEY and DOUBLE become FLOAT, NText, MEMO and LONGTEXT become NTEXT,
// and YESNO becomes BIT. VARCHAR and TEXT keep their widths.
TEST_F(JetEngine, SchemaStatementsAndJetRefusals) {
    db.run("CREATE TABLE system_log (FrmID  integer) ");
    db.run(
        "ALTER TABLE system_log ADD LOGID int IDENTITY (1, 1) NOT NULL PRIMARY KEY, ISLEMKODU VARCHAR(50), "
        "SEVIYEID INT DEFAULT 0, TARIH DATETIME, SAAT DATETIME, ACIKLAMA NText, TUTAR MONEY, ORAN DOUBLE, "
        "NOT1 MEMO, UZUN LONGTEXT, KOD TEXT(10), ADET LONG, SAYAC2 INTEGER, ONAY YESNO");
    QStringList types;
    types = db.declaredColumns("system_log");
    EXPECT_EQ(
        types.join(' ').toStdString(),
        "FrmID:INTEGER LOGID:INTEGER ISLEMKODU:VARCHAR(50) SEVIYEID:INTEGER TARIH:DATETIME SAAT:DATETIME "
        "ACIKLAMA:NTEXT TUTAR:FLOAT ORAN:FLOAT NOT1:NTEXT UZUN:NTEXT KOD:TEXT(10) ADET:INTEGER "
        "SAYAC2:INTEGER "
        "ONAY:BIT");
    db.run("INSERT INTO system_log (ISLEMKODU) VALUES ('x')");
    // SEVIYEID takes its DEFAULT 0 when the insert leaves it out.
    EXPECT_EQ(db.value("SELECT SEVIYEID FROM system_log").toInt(), 0);

    // what Jet refuses, with its message; the callers of the schema routine ignore these
    try {
        // Table names compare without case, so SYSTEM_LOG clashes with system_log. The message
        // repeats the name as the statement spells it.
        db.run("CREATE TABLE SYSTEM_LOG (FRMID integer)");
        FAIL() << "table created twice";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'SYSTEM_LOG' tablosu zaten var."));
    }
    try {
        // seviyeid clashes with SEVIYEID, and the message quotes the column as spelled in the
        // statement.
        db.run("ALTER TABLE system_log ADD YENI INT, seviyeid INT");
        FAIL() << "column added twice";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'seviyeid' alanı 'system_log' tablosunda zaten var."));
    }
    // the combined ALTER failed as a whole: YENI was not added
    EXPECT_EQ(db.connection().columnNames(QStringLiteral("system_log")).count(QStringLiteral("YENI")), 0);
    // An unknown table and an unknown type each raise DbError.
    EXPECT_THROW(db.run("ALTER TABLE yok ADD X INT"), DbError);
    EXPECT_THROW(db.run("ALTER TABLE system_log ADD X HYPERLINKISH"), DbError);

    // a default written without quotes (the schema drops them for Access) is a text
    db.run("ALTER TABLE system_log ADD PB NVARCHAR(20) DEFAULT TRY, BAS DATETIME DEFAULT #2024-01-01#");
    db.run("INSERT INTO system_log (ISLEMKODU) VALUES ('y')");
    const jettest::Rows r = db.run("SELECT PB, BAS FROM system_log WHERE ISLEMKODU = 'y'");
    // TRY came through as text, and the date default as the day number of 01.01.2024.
    EXPECT_EQ(r[0][0].toString(), QStringLiteral("TRY"));
    EXPECT_DOUBLE_EQ(jetNumber(r[0][1]).toDouble(), day(2024, 1, 1));
    // Defaults wrapped in parentheses, such as ((0)) and (-1.5), are unwrapped and reach both
    // existing rows, x and y.
    db.run("ALTER TABLE system_log ADD ADET2 INT DEFAULT ((0)), ORAN2 FLOAT DEFAULT (-1.5)");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM system_log WHERE ADET2 = 0 AND ORAN2 = -1.5").toInt(), 2);
    // a default SQLite cannot add in place (a function call) goes through the rebuild
    db.run("ALTER TABLE system_log ADD KAYIT DATETIME DEFAULT Now()");
    db.run("INSERT INTO system_log (ISLEMKODU) VALUES ('z')");
    // The new row's KAYIT is the current time, which is later than 01.01.2024.
    EXPECT_GT(jetNumber(db.value("SELECT KAYIT FROM system_log WHERE ISLEMKODU = 'z'")).toDouble(),
              day(2024, 1, 1));
    // Three rows remain after the rebuild: x, y and z.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM system_log").toInt(), 3);
    // An identity declared inside CREATE TABLE numbers from 1.
    db.run("CREATE TABLE efatura_istisnakodlist (istisnakodid int IDENTITY (1, 1) NOT NULL PRIMARY KEY, "
           "kodu VarChar(20), SikKullanilan bit default 0)");
    db.run("INSERT INTO efatura_istisnakodlist (kodu) VALUES ('301')");
    EXPECT_EQ(db.value("SELECT istisnakodid FROM efatura_istisnakodlist").toInt(), 1);

    // Jet's own spellings: COUNTER with a seed, a key constraint on it, compressed text, Jet's index forms
    db.run("CREATE TABLE [Kod Listesi] (ID AUTOINCREMENT(100, 1), KOD TEXT(10) WITH COMPRESSION NOT NULL, "
           "CONSTRAINT PK_KOD PRIMARY KEY (ID))");
    // The unique index compares without case, so 'A' after 'a' is refused. After DROP INDEX the
    // same insert succeeds and gets 101, the next counter value after the seed 100.
    db.run("CREATE UNIQUE INDEX IX_KOD ON [Kod Listesi] (KOD) WITH DISALLOW NULL");
    db.run("INSERT INTO [Kod Listesi] (KOD) VALUES ('a')");
    EXPECT_EQ(db.value("SELECT ID FROM [Kod Listesi]").toInt(), 100);
    EXPECT_THROW(db.run("INSERT INTO [Kod Listesi] (KOD) VALUES ('A')"), DbError); // unique ignores case
    db.run("DROP INDEX IX_KOD ON [Kod Listesi]");
    db.run("CREATE TABLE SIRALI (FRMID integer)");
    db.run("INSERT INTO SIRALI (FRMID) VALUES (7)");
    // COUNTER(10, 1) added to a table with one row numbers that row from the seed 10.
    db.run("ALTER TABLE SIRALI ADD SIRAID COUNTER(10, 1)");
    EXPECT_EQ(db.value("SELECT SIRAID FROM SIRALI WHERE FRMID = 7").toInt(), 10);
    db.run("INSERT INTO [Kod Listesi] (KOD) VALUES ('A')");
    EXPECT_EQ(db.value("SELECT MAX(ID) FROM [Kod Listesi]").toInt(), 101);
}

// / always gives a real result: 18/100 is 0.18 and 7/2 is 3.5, not the truncated integer quotient.
TEST_F(JetEngine, DivisionIsRealEvenBetweenIntegers) {
    db.run("CREATE TABLE S (FRMID integer)");
    db.run("ALTER TABLE S ADD KDVORAN INT DEFAULT 0, BFIYAT INT");
    db.run("INSERT INTO S (KDVORAN, BFIYAT) VALUES (18, 7)");
    EXPECT_DOUBLE_EQ(db.value("SELECT KDVORAN/100 FROM S").toDouble(), 0.18);
    EXPECT_DOUBLE_EQ(db.value("SELECT BFIYAT / (1 + KDVORAN/100) FROM S").toDouble(), 7 / 1.18);
    EXPECT_DOUBLE_EQ(db.value("SELECT 7/2").toDouble(), 3.5);
}

// & turns both sides into text: 6 & 3 is "63", and + binds tighter, so X + 1 & Y is "73". A number
// is written with the decimal comma, and the comparison in WHERE ignores case ('Alix' = 'alix'). +
// joins texts too, but gives NULL when either side is NULL. It adds when the text reads as a
// number ('4' gives 10) and raises DbError for 'a'.
TEST_F(JetEngine, AmpersandConcatenatesAndIsNoBitwiseAnd) {
    db.run("CREATE TABLE A (FRMID integer)");
    db.run("ALTER TABLE A ADD X INT, Y INT, AD NVARCHAR(20), SOYAD NVARCHAR(20)");
    db.run("INSERT INTO A (X, Y, AD, SOYAD) VALUES (6, 3, 'Ali', NULL)");
    // SQLite's 6 & 3 would be 2
    EXPECT_EQ(db.value("SELECT X & Y FROM A").toString(), QStringLiteral("63"));
    EXPECT_EQ(db.value("SELECT X + 1 & Y FROM A").toString(), QStringLiteral("73"));
    // NULL counts as an empty text; only NULL & NULL stays NULL
    EXPECT_EQ(db.value("SELECT AD & ' ' & SOYAD FROM A").toString(), QStringLiteral("Ali "));
    EXPECT_TRUE(db.value("SELECT SOYAD & NULL FROM A").isNull());
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM A WHERE AD & 'x' = 'alix'").toInt(), 1);
    EXPECT_EQ(db.value("SELECT 1.5 & ''").toString(), QStringLiteral("1,5"));
    // + joins texts too, but a NULL on either side makes NULL
    EXPECT_EQ(db.value("SELECT AD + ' Bey' FROM A").toString(), QStringLiteral("Ali Bey"));
    EXPECT_TRUE(db.value("SELECT AD + ' ' + SOYAD FROM A").isNull());
    EXPECT_EQ(db.value("SELECT X + '4' FROM A").toInt(), 10);
    EXPECT_THROW(db.run("SELECT X + 'a' FROM A"), DbError);
}

// True and False mean -1 and 0 in SET and WHERE, while the text 'True' in ADI stays text. ADMIN
// has no default, yet 'b' reads False in it, so 'b' is the one row matching SILINDI=False AND
// ADMIN=False.
TEST_F(JetEngine, TrueAndFalseAreMinusOneAndZeroInWhereAndSet) {
    db.run("CREATE TABLE B (FRMID integer)");
    db.run("ALTER TABLE B ADD ADI NVARCHAR(20), SILINDI BIT DEFAULT 0, ADMIN BIT");
    db.run("INSERT INTO B (ADI) VALUES ('True')");
    db.run("INSERT INTO B (ADI) VALUES ('b')");
    db.run("UPDATE B SET SILINDI=True, ADI='False' WHERE ADI='True'");
    EXPECT_EQ(jetNumber(db.value("SELECT SILINDI FROM B WHERE ADI='False'")).toInt(), -1);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM B WHERE SILINDI=True").toInt(), 1);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM B WHERE SILINDI<>True").toInt(), 1);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM B WHERE SILINDI=False AND ADMIN=False").toInt(), 1);
    EXPECT_EQ(db.value("SELECT True").toInt(), -1);
}

// A double-quoted word is always text, even when it spells a column name. Inside double quotes, ""
// stands for one quote, so """" is a single ". The comparison ignores case, so "ali" finds Ali.
TEST_F(JetEngine, DoubleQuotedWordIsTextEvenWhenAColumnHasThatName) {
    db.run("CREATE TABLE C (FRMID integer)");
    db.run("ALTER TABLE C ADD UNVAN NVARCHAR(50)");
    for (const char* u : {"UNVAN", "Ali", "Veli"})
        db.run("INSERT INTO C (UNVAN) VALUES (:U)", {{"U", u}});
    // as a column name it would match every row
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM C WHERE UNVAN = \"UNVAN\"").toInt(), 1);
    EXPECT_EQ(db.value("SELECT \"Ali\" & \"\"\"\" FROM C WHERE UNVAN=\"ali\"").toString(),
              QStringLiteral("Ali\""));
}

// Every right-hand side reads the row as it was before the statement. A takes B's old 2, and B
// takes the old A, 1 + 10 = 11, not 2 + 10 = 12.
TEST_F(JetEngine, UpdateSetReadsTheRowBeforeTheStatement) {
    db.run("CREATE TABLE U (FRMID integer)");
    db.run("ALTER TABLE U ADD A FLOAT, B FLOAT");
    db.run("INSERT INTO U (A, B) VALUES (1, 2)");
    db.run("UPDATE U SET A = B, B = A + 10");
    const jettest::Rows r = db.run("SELECT A, B FROM U");
    EXPECT_DOUBLE_EQ(r[0][0].toDouble(), 2);
    EXPECT_DOUBLE_EQ(r[0][1].toDouble(), 11);
}

// Only V rows whose H row has SILINDI False are updated. The two linked to HID 1 get 200; the row
// linked to HID 2 (SILINDI True) and the row linked to the missing HID 3 stay NULL. HID 1's
// SILINDI was left out of its insert and reads False.
TEST_F(JetEngine, UpdateWithInnerJoin) {
    db.run("CREATE TABLE H (FRMID integer)");
    db.run("ALTER TABLE H ADD HID INT, MATRAH FLOAT, MIKTAR FLOAT, SILINDI BIT");
    db.run("CREATE TABLE V (FRMID integer)");
    db.run("ALTER TABLE V ADD BAGLI_HAREKETID INT, VERGIMATRAHI FLOAT, MATRAHMIKTAR FLOAT");
    db.run("INSERT INTO H (HID, MATRAH, MIKTAR) VALUES (1, 200, 2)");
    db.run("INSERT INTO H (HID, MATRAH, MIKTAR, SILINDI) VALUES (2, 300, 3, True)");
    for (int h : {1, 1, 2, 3})
        db.run("INSERT INTO V (BAGLI_HAREKETID) VALUES (:H)", {{"H", h}});
    db.run("UPDATE V INNER JOIN H ON H.HID = V.BAGLI_HAREKETID SET V.VERGIMATRAHI = H.MATRAH, "
           "V.MATRAHMIKTAR = H.MIKTAR WHERE H.SILINDI = False");
    const QVariantList got = db.column("SELECT VERGIMATRAHI FROM V ORDER BY rowid");
    ASSERT_EQ(got.size(), 4);
    EXPECT_DOUBLE_EQ(got[0].toDouble(), 200);
    EXPECT_DOUBLE_EQ(got[1].toDouble(), 200);
    EXPECT_TRUE(got[2].isNull());
    EXPECT_TRUE(got[3].isNull());
}

// Six movements for account 7: a TRY debt of 100, a cheque of 50, a credit of 30, an invoice line
// of 999 (type 3) that NOT IN (3,7) drops, a USD debt of 5, and a deleted TRY debt of 1000 that
// SILINDI drops. Each UNION branch fills one sum and puts zeros elsewhere, and the outer SUM adds
// them per currency. For TRY: debt 150, credit 30, cheque 50 (type 5 with ODEMEKODU 0), February
// debt 50 (the cheque; 05.02 is a credit).
TEST_F(JetEngine, AccountBalanceOverAUnionOfGroupedSelects) {
    createMovements();
    addMovement(7, 0, 100, 0, "TRY", day(2024, 1, 5));
    addMovement(7, 0, 0, 30, "TRY", day(2024, 2, 5));
    addMovement(7, 5, 50, 0, "TRY", day(2024, 2, 6));  // cheque, also in the totals
    addMovement(7, 3, 999, 0, "TRY", day(2024, 2, 6)); // invoice line: never in a balance
    addMovement(7, 0, 5, 0, "USD", day(2024, 3, 1));
    addMovement(7, 0, 1000, 0, "TRY", day(2024, 3, 1), true);
    // fnk_HSBCariBakiye's text after the Access translation
    const QString f = "(0.1-0.1)";
    const QString sql =
        "SELECT 7 AS CARIID, PARABIRIMID, SUM(SUM_BORC) AS TOP_BORC, SUM(SUM_ALACAK) AS TOP_ALACAK, "
        "SUM(SUM_CEKBORC) AS CEK_BORC, SUM(SUM_TAR_ARASI_BORC) AS TARIHARALIK_BORC FROM ("
        "SELECT PARABIRIMID, SUM(BORC) AS SUM_BORC, SUM(ALACAK) AS SUM_ALACAK, " +
        f + " AS SUM_CEKBORC, " + f +
        " AS SUM_TAR_ARASI_BORC FROM QB_1_1_CARIHAREKET WHERE CARIID=7 AND SILINDI <> True AND "
        "HAREKETTURKODU NOT IN "
        "(3,7) AND HAREKETTURKODU < 100 GROUP BY PARABIRIMID UNION "
        "SELECT PARABIRIMID, " +
        f + " AS SUM_BORC, " + f + " AS SUM_ALACAK, SUM(BORC) AS SUM_CEKBORC, " + f +
        " AS SUM_TAR_ARASI_BORC FROM QB_1_1_CARIHAREKET WHERE CARIID=7 AND SILINDI <> True AND "
        "HAREKETTURKODU IN (5) "
        "AND ODEMEKODU = 0 GROUP BY PARABIRIMID UNION "
        "SELECT PARABIRIMID, " +
        f + " AS SUM_BORC, " + f + " AS SUM_ALACAK, " + f +
        " AS SUM_CEKBORC, SUM(BORC) AS "
        "SUM_TAR_ARASI_BORC FROM QB_1_1_CARIHAREKET WHERE CARIID=7 AND SILINDI <> True AND HAREKETTURKODU "
        "NOT IN (3,7) "
        "AND HAREKETTURKODU < 100 AND TARIH BETWEEN #2024-02-01# AND #2024-02-29# GROUP BY PARABIRIMID"
        ") AS CARIBKY GROUP BY PARABIRIMID ORDER BY PARABIRIMID";
    const jettest::Rows rows = db.run(sql);
    // Two currencies, sorted TRY then USD.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("TRY"));
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 150);
    EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 30);
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 50);
    EXPECT_DOUBLE_EQ(rows[0][5].toDouble(), 50);
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(rows[1][2].toDouble(), 5);
}

// Four accounts in one group: Şahin owes 100, Can is owed 40, Ece's 10 - 10 is 0, and Deniz has no
// movement. The type-7 line is excluded in the ON, not in the WHERE, so Ece keeps her joined row.
// The IIf turns Deniz's NULL sum into 0.0, and the HAVING keeps balances within 0.01 of zero:
// Deniz and Ece.
TEST_F(JetEngine, AccountListWithNestedLeftJoinsHavingAndTop) {
    createMovements();
    db.run("CREATE TABLE QB_1_1_CHKART (FRMID integer)");
    db.run("ALTER TABLE QB_1_1_CHKART ADD CARIID int IDENTITY (1, 1) NOT NULL PRIMARY KEY");
    db.run(
        "ALTER TABLE QB_1_1_CHKART ADD UNVAN NVARCHAR(225), GRUP_ID1 INT DEFAULT 0, SILINDI BIT DEFAULT 0");
    db.run("CREATE TABLE QB_1_1_Gruplar (FRMID integer)");
    db.run("ALTER TABLE QB_1_1_Gruplar ADD GRUP_ID INT, GRUPADI NVARCHAR(50), GRUP_TURKODU NVARCHAR(50)");
    db.run("INSERT INTO QB_1_1_Gruplar (GRUP_ID, GRUPADI, GRUP_TURKODU) VALUES (1, 'Müşteri', 'CariGrup_1')");
    for (const char* u : {"Şahin", "Can", "Ece", "Deniz"})
        db.run("INSERT INTO QB_1_1_CHKART (UNVAN, GRUP_ID1) VALUES (:U, 1)", {{"U", QString::fromUtf8(u)}});
    addMovement(1, 0, 100, 0, "TRY", day(2024, 1, 1)); // Şahin owes 100
    addMovement(2, 0, 0, 40, "TRY", day(2024, 1, 1));  // Can is owed 40
    addMovement(3, 0, 10, 10, "TRY", day(2024, 1, 1)); // Ece balanced
    addMovement(3, 7, 500, 0, "TRY", day(2024, 1, 1)); // a retail line, left out by the ON
    // The IIf gives 0.0 when an account has no joined movement and its sum is NULL.
    const QString nullSafe = " IIF( sum(tblCHARBAKIYE.Borc-tblCHARBAKIYE.Alacak) IS NOT NULL , "
                             "sum(tblCHARBAKIYE.Borc-tblCHARBAKIYE.Alacak) , 0.0 ) ";
    const QString select =
        "SELECT TOP 3 tblMAIN.[CARIID],tblMAIN.[UNVAN], (Select GRUPADI From QB_1_1_Gruplar tblGruplar WHERE "
        "tblGruplar.GRUP_ID=tblMAIN.GRUP_ID1  and tblGruplar.GRUP_TURKODU='CariGrup_1' ) as HSB_GRUPADI, " +
        nullSafe +
        " AS HSB_KalanBKY FROM (QB_1_1_ChKart AS tblMAIN LEFT  JOIN QB_1_1_CARIHAREKET AS tblCHARBAKIYE "
        "ON (tblCHARBAKIYE.CARIID=tblMAIN.CARIID and tblCHARBAKIYE.SILINDI=False and "
        "tblCHARBAKIYE.HareketTurKodu "
        "NOT IN (3,7) and tblCHARBAKIYE.HareketTurKodu<100 and (TARIH Between #2024-01-01# And "
        "#2024-12-31#))) "
        "WHERE tblMAIN.SILINDI<>True GROUP BY tblCHARBAKIYE.PARABIRIMID, tblMAIN.[CARIID],tblMAIN.[UNVAN], "
        "tblMAIN.GRUP_ID1 ";
    QStringList got;
    for (const jettest::Row& r : db.run(select + "HAVING " + nullSafe + ">-0.01 and " + nullSafe +
                                        "<0.01 Order BY tblMAIN.Unvan ASC "))
        got << r[1].toString() + '=' + QString::number(r[3].toDouble()) + '/' + r[2].toString();
    EXPECT_EQ(got.join(' ').toStdString(), "Deniz=0/Müşteri Ece=0/Müşteri");
    got.clear();
    // Without the HAVING all four accounts qualify, and the Turkish order puts Ş after the other
    // initials.
    for (const jettest::Row& r : db.run(select + "Order BY tblMAIN.Unvan ASC "))
        got << r[1].toString();
    EXPECT_EQ(got.join(' ').toStdString(), "Can Deniz Ece"); // TOP 3 of the Turkish order (Şahin last)

    // the bulk list's three nested left joins
    const jettest::Rows nested = db.run(
        "Select TOP 10 tblMAIN.CARIHAREKETID, tblCari.UNVAN as JNCR_UNVAN From (((QB_1_1_CARIHAREKET tblMAIN "
        "LEFT JOIN QB_1_1_ChKart tblCARI ON tblCARI.CARIID=tblMAIN.CARIID ) LEFT JOIN QB_1_1_CHKART tblSTOK "
        "ON "
        "tblSTOK.CARIID=tblMAIN.ODEMEKODU ) LEFT JOIN QB_1_1_Gruplar tblKasaBanka ON "
        "tblKasaBanka.GRUP_ID=tblMAIN.CARIID ) WHERE tblMAIN.SILINDI<>True and tblMAIN.CARIID>0 Order By "
        "tblMAIN.CARIHAREKETID Desc");
    // Four movements have CARIID > 0 and are not deleted. In descending ID order the last one is
    // the first movement, which belongs to account 1, Şahin.
    ASSERT_EQ(nested.size(), 4);
    EXPECT_EQ(nested[3][1].toString(), QString::fromUtf8("Şahin"));
}

// YEAR(...) = 2024 drops the 2023 movement. The inner query also groups by month, so each IIf
// picks its own month's SUM within a group: January's 10 + 20 = 30 in debit and February's 5 in
// credit. The outer SUM gathers those groups per account and currency into one row.
TEST_F(JetEngine, MonthlyReportWithIifPerMonth) {
    createMovements();
    addMovement(1, 0, 10, 0, "TRY", day(2024, 1, 10));
    addMovement(1, 0, 20, 0, "TRY", day(2024, 1, 20));
    addMovement(1, 0, 0, 5, "TRY", day(2024, 2, 1));
    addMovement(1, 0, 99, 0, "TRY", day(2023, 1, 1));
    const jettest::Rows r = db.run(
        " SELECT  SUM(tblSubW.sum_Ocak_Borc) as hsb_Ocak_Borc, SUM(tblSubW.sum_Subat_Alacak) as "
        "hsb_Subat_Alacak, "
        "tblSubW.CARIID, '2024' as hsb_YIL FROM (SELECT PARABIRIMID, SUM(tblCHar.Borc) as sum_ToplamBorc, "
        "( IIF (  MONTH(tblCHar.TARIH)=1  , SUM(tblCHar.Borc)  , 0.0) )  AS  sum_Ocak_Borc, "
        "( IIF (  MONTH(tblCHar.TARIH)=2  , SUM(tblCHar.Alacak)  , 0.0) )  AS  sum_Subat_Alacak,  "
        "tblCHar.CARIID  "
        "FROM QB_1_1_CARIHAREKET tblCHar  WHERE tblCHar.CARIID>0 and tblCHar.SILINDI<>True and "
        "tblCHar.HareketTurKodu NOT IN(3,7) and tblCHar.HareketTurKodu < 100  and YEAR(tblCHar.TARIH)=2024 "
        "GROUP BY tblCHar.CARIID,tblCHar.PARABIRIMID,tblCHar.IslemKodu, MONTH(tblCHar.TARIH)) AS tblSubW "
        "GROUP BY tblSubW.CariID,tblSubW.[ParaBirimID]");
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0][0].toDouble(), 30);
    EXPECT_DOUBLE_EQ(r[0][1].toDouble(), 5);
    EXPECT_EQ(r[0][3].toString(), QStringLiteral("2024"));
}

// VADETARIHI 05.03 lies between 01.03 and 01.03 plus GUNONCEUYAR days only when that count is at
// least 4. With 5 the end is 06.03 and 'in' is kept; with 2 the end is 03.03 and 'out' is dropped.
TEST_F(JetEngine, DueDateWindowWithDateAddOfAColumn) {
    db.run("CREATE TABLE D (FRMID integer)");
    db.run("ALTER TABLE D ADD VADETARIHI DATETIME, GUNONCEUYAR INT DEFAULT 0, ACIKLAMA NVARCHAR(50)");
    db.run("INSERT INTO D (VADETARIHI, GUNONCEUYAR, ACIKLAMA) VALUES (#2024-03-05#, 5, 'in')");
    db.run("INSERT INTO D (VADETARIHI, GUNONCEUYAR, ACIKLAMA) VALUES (#2024-03-05#, 2, 'out')");
    EXPECT_EQ(db.column("SELECT ACIKLAMA FROM D WHERE VADETARIHI Between #2024-03-01# AND "
                        "DateAdd('d', GunOnceUyar, #2024-03-01#) AND VADETARIHI IS NOT NULL"),
              QVariantList{"in"});
}

// Expected texts are compared as text, Doubles as numbers through jetNumber, and the rest as whole
// numbers. Worked cases: Round(2.5) is 2 and CInt(3.5) is 4, with halves going to the even side.
// Int(-1.5) floors to -2, while Fix(-1.5) gives -1. Val skips blanks, reading '1 2 3' as 123.
// InStr with compare 0 is binary, so 'A' in 'abcA' is at 4. Format uses the Turkish separators and
// month and day names.
TEST_F(JetEngine, TextAndConversionFunctions) {
    struct Case {
        const char* expr;
        QVariant expected;
    } cases[] = {
        {"Nz(NULL, 5)", 5},
        {"Nz(NULL)", ""},
        {"IIF(1 > 2, 'a', IIF(2 > 1, 'b', 'c'))", "b"},
        {"CStr(12)", "12"},
        {"CStr(2.5)", "2,5"},
        {"Left('ankara', 3)", "ank"},
        {"Right('ankara', 2)", "ra"},
        {"Mid('ankara', 2, 3)", "nka"},
        {"Mid('ankara', 4)", "ara"},
        {"Len('ığdır')", 5},
        {"UCase('istanbul ılıca')", "İSTANBUL ILICA"},
        {"LCase('ISPARTA İZMİR')", "ısparta izmir"},
        {"Trim('  a b  ')", "a b"},
        {"InStr('Kadıköy', 'KÖY')", 5},
        {"InStr(3, 'abcabc', 'a')", 4},
        {"InStr(1, 'abcA', 'A', 0)", 4},
        {"Val(' 12.5 kg')", 12.5},
        {"Val('1 2 3')", 123.0},
        {"Int(-1.5)", -2.0},
        {"Fix(-1.5)", -1.0},
        {"Round(2.5)", 2.0},
        {"Round(1.235, 2)", 1.24},
        {"CInt(3.5)", 4},
        {"CLng('12,5')", 12},
        {"Format(1234.5, '#,##0.00')", "1.234,50"},
        {"Format(0.5, '0%')", "50%"},
        {"Format(#2024-03-05 14:07:09#, 'dd.mm.yyyy hh:nn:ss')", "05.03.2024 14:07:09"},
        {"Format(#2024-03-05#, 'dd mmmm yyyy dddd')", "05 Mart 2024 Salı"},
        {"Format(#2024-03-05#, 'Short Date')", "05.03.2024"},
        {"Format(-3, '0.0;(0.0)')", "(3,0)"},
        {"Space(2) & 'x'", "  x"},
        {"String(3, '*')", "***"},
        {"StrReverse('abc')", "cba"},
        {"Left$('ankara', 2) & Chr(65) & UCase$('ş')", "anAŞ"},
    };
    for (const Case& c : cases) {
        const QVariant got = db.value(QStringLiteral("SELECT ") + QString::fromUtf8(c.expr));
        if (c.expected.typeId() == QMetaType::QString || c.expected.typeId() == QMetaType::QByteArray ||
            c.expected.typeId() == QMetaType::QChar)
            EXPECT_EQ(got.toString(), QString::fromUtf8(c.expected.toByteArray())) << c.expr;
        else if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(jetNumber(got).toDouble(), c.expected.toDouble()) << c.expr;
        else
            EXPECT_EQ(got.toLongLong(), c.expected.toLongLong()) << c.expr;
    }
    // Mid with start 0, and CInt of 40000, which is past the 16-bit Integer range, each raise
    // DbError.
    EXPECT_THROW(db.run("SELECT Mid('abc', 0)"), DbError);
    EXPECT_THROW(db.run("SELECT CInt(40000)"), DbError);
}

// @@IDENTITY gives the counter value of the last insert, 2 here. First and Last return the first
// and last row's CARIID, and Jet's DELETE * form removes account 1's movement.
TEST_F(JetEngine, IdentityAndAggregatesFirstLast) {
    createMovements();
    addMovement(1, 0, 1, 0, "TRY", day(2024, 1, 1));
    addMovement(2, 0, 2, 0, "TRY", day(2024, 1, 1));
    EXPECT_EQ(db.value("SELECT @@IDENTITY AS KIMLIK").toInt(), 2);
    const jettest::Rows r = db.run("SELECT First(CARIID), Last(CARIID) FROM QB_1_1_CARIHAREKET");
    EXPECT_EQ(r[0][0].toInt(), 1);
    EXPECT_EQ(r[0][1].toInt(), 2);
    db.run("DELETE * FROM QB_1_1_CARIHAREKET WHERE CARIID = 1");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QB_1_1_CARIHAREKET").toInt(), 1);
}
