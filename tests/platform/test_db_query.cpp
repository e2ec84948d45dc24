// Datasets on the Jet engine: navigation, locate, and append/edit/post/delete written back as
// parameterised statements, with failures that must leave the table and the row buffer intact.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

using testenv::messageOf;

// Each test gets a fresh Jet file with one customer table of four rows and a closed Query q wired
// to conn that selects them by id; opening is left to the test.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::openNewJetFile(conn, prog.file(QStringLiteral("q.fdb")));
        conn.execute(QStringLiteral(
            "CREATE TABLE QB_1_1_CARI (CARIID INTEGER PRIMARY KEY, UNVAN VARCHAR(50) NOT NULL, "
            "KOD VARCHAR(20), BAKIYE FLOAT DEFAULT 0, TARIH DATETIME, "
            "AKTIF BIT NOT NULL DEFAULT 0)"));
        const QList<QPair<int, QString>> rows = {
            {1, "IŞIK TİCARET"}, {2, "İstanbul Gıda"}, {10, "Çınar Yapı"}, {11, "Işıklar Ltd"}};
        // KOD is K followed by the id, so K1 belongs to row 1 and K10 to row 10.
        for (const auto& r : rows)
            conn.execute(QStringLiteral("INSERT INTO QB_1_1_CARI (CARIID, UNVAN, KOD) VALUES (:ID, :U, :K)"),
                         {{"ID", r.first}, {"U", r.second}, {"K", QStringLiteral("K%1").arg(r.first)}});
        // The object name leads the dataset's own error messages, as in the expected texts below.
        q.setObjectName(QStringLiteral("qryCari"));
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT * FROM QB_1_1_CARI ORDER BY CARIID"));
    }

    // The table as it is on disk, through a second connection.
    QList<QList<QVariant>> tableRows(const QString& columns = QStringLiteral("CARIID, UNVAN, KOD")) {
        // A separate Connection reads only what has been written, so q's unposted buffer cannot
        // show through.
        Connection other;
        other.setConnectionString(conn.connectionString());
        other.open();
        return other.executeQuery(QStringLiteral("SELECT %1 FROM QB_1_1_CARI ORDER BY CARIID").arg(columns))
            .rows.toList();
    }

    testenv::ProgramFolder prog;
    Connection conn;
    Query q;
};

} // namespace

TEST_F(QueryTest, OpenRunsThroughTheConnectionWithParameters) {
    QStringList seen;
    // willExecute reports each statement text the connection is about to run.
    QObject::connect(&conn, &Connection::willExecute, [&](const QString& sql) { seen << sql; });
    q.setSql(QStringLiteral("SELECT CARIID, UNVAN FROM QB_1_1_CARI WHERE CARIID > :ID ORDER BY CARIID"));
    q.parameters().set(QStringLiteral("ID"), 2);
    QSignalSpy opened(&q, &Query::afterOpen);
    q.open();
    // Opening runs exactly one statement, the text as set, so :ID goes as a parameter and is not
    // spliced into the SQL.
    EXPECT_EQ(seen, QStringList{q.sql()});
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(q.state(), Query::State::Browse);
    // Of ids 1, 2, 10 and 11 only 10 and 11 exceed 2, and 10 is current after open; names are
    // looked up without regard to case.
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldNames(), (QStringList{"CARIID", "UNVAN"}));
    EXPECT_EQ(q.value(QStringLiteral("unvan")).toString(), QStringLiteral("Çınar Yapı"));

    q.setSql(QStringLiteral("SELECT * FROM QB_1_1_CARI"));
    EXPECT_FALSE(q.isOpen()) << "a new text closes the dataset";
    EXPECT_EQ(messageOf([&] { q.value(QStringLiteral("UNVAN")); }),
              QStringLiteral("qryCari: veri kümesi kapalı."));

    Query orphan;
    orphan.setObjectName(QStringLiteral("qryYetim"));
    // A Query with no connection throws on open.
    EXPECT_EQ(messageOf([&] { orphan.open(); }),
              QStringLiteral("qryYetim: sorgunun veritabanı bağlantısı yok."));
}

TEST_F(QueryTest, NavigationMovesAndReportsEnds) {
    q.open();
    // The spy starts after open, so only the scrolls made by the navigation below are counted.
    QSignalSpy scrolls(&q, &Query::afterScroll);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    QList<int> ids;
    while (!q.eof()) {
        ids << q.value(QStringLiteral("CARIID")).toInt();
        q.next();
    }
    EXPECT_EQ(ids, (QList<int>{1, 2, 10, 11}));
    EXPECT_EQ(q.recNo(), 3);
    // next moves 0 to 1, 1 to 2 and 2 to 3; the fourth call, at row 3, only sets eof, so recNo
    // stays 3.
    EXPECT_EQ(scrolls.count(), 3) << "the step past the end moves nothing";
    q.prior();
    EXPECT_EQ(q.value(QStringLiteral("CARIID")).toInt(), 10);
    // prior from the eof position goes back one row, to id 10 at index 2, and clears eof.
    EXPECT_FALSE(q.eof());
    q.first();
    // prior on the first row cannot move, so it sets bof and leaves recNo at 0.
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 0);
    q.last();
    // last sets eof as well as moving to the final row, unlike the loop above where eof came from
    // a next past the end.
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("CARIID")).toInt(), 11);

    EXPECT_EQ(messageOf([&] { q.value(QStringLiteral("YOK")); }),
              QStringLiteral("qryCari: 'YOK' alanı bulunamadı."));

    q.setSql(QStringLiteral("SELECT * FROM QB_1_1_CARI WHERE CARIID < 0"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.bof() && q.eof());
    EXPECT_EQ(q.recNo(), -1);
    // An empty result gives an invalid QVariant here, where MemTable throws.
    EXPECT_FALSE(q.value(QStringLiteral("UNVAN")).isValid());
}

TEST_F(QueryTest, LocateFoldsTurkishCaseAndKeepsPartialKeysToText) {
    q.open();
    struct Case {
        QString field;
        QVariant value;
        bool partial;
        int expectedId; // 0: not found
    };
    // Matching runs from the first row, so partial ışık finds id 1 before id 11, while a whole
    // ışık matches no full name.
    const Case cases[] = {
        {"UNVAN", "ışık ticaret", false, 1},
        {"UNVAN", "istanbul gida", false, 2}, // İ/i and ı/I fold together
        {"UNVAN", "IŞIKLAR", true, 11},
        {"UNVAN", "ışık", true, 1},
        {"UNVAN", "ışık", false, 0},
        {"CARIID", 1, true, 1}, // a partial key never makes 1 match 10
        {"CARIID", "10", true, 10},
        {"CARIID", 99, false, 0},
        {"KOD", "k1", false, 1},
    };
    for (const Case& c : cases) {
        // Each case starts at row 0 so a failed locate can be checked as leaving recNo there.
        q.first();
        const bool found = q.locate(c.field, c.value, true, c.partial);
        EXPECT_EQ(found, c.expectedId != 0) << c.value.toString().toStdString();
        if (found)
            EXPECT_EQ(q.value(QStringLiteral("CARIID")).toInt(), c.expectedId)
                << c.value.toString().toStdString();
        else
            EXPECT_EQ(q.recNo(), 0) << "a failed locate does not move";
    }
    q.first();
    // The third argument turns case folding off, so the lower-case text no longer matches the
    // upper-case name.
    EXPECT_FALSE(q.locate(QStringLiteral("UNVAN"), QStringLiteral("ışık ticaret"), false, false))
        << "case-sensitive when asked";
}

TEST_F(QueryTest, AppendPostsAnInsertAndTakesTheNewKeyAndDefaults) {
    q.open();
    QSignalSpy posted(&q, &Query::afterPost);
    // setValue is refused while the dataset only browses; append or edit must come first.
    EXPECT_EQ(messageOf([&] { q.setValue(QStringLiteral("UNVAN"), QStringLiteral("x")); }),
              QStringLiteral("qryCari: veri kümesi düzenleme ya da ekleme durumunda değil."));
    q.append();
    EXPECT_EQ(q.state(), Query::State::Insert);
    q.setValue(QStringLiteral("UNVAN"), QStringLiteral("Yeni Şirket"));
    // A date put into a DATETIME column comes back as a date-time at midnight.
    q.setValue(QStringLiteral("TARIH"), QDate(2024, 3, 1));
    q.setValue(QStringLiteral("AKTIF"), true);
    q.post();

    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(q.recordCount(), 5);
    // The new row gets key 12, one past the largest existing id 11.
    EXPECT_EQ(q.value(QStringLiteral("CARIID")), QVariant(12));
    EXPECT_EQ(q.value(QStringLiteral("BAKIYE")), QVariant(0.0)) << "the table default shows after the post";
    EXPECT_EQ(q.value(QStringLiteral("TARIH")).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(q.value(QStringLiteral("AKTIF")), QVariant(true));

    // AKTIF + 0 and CDbl(TARIH) turn the flag and date into numbers; a Jet BIT true reads as -1,
    // and a whole day number shows no time part was stored.
    const auto rows = tableRows(QStringLiteral("CARIID, UNVAN, AKTIF + 0, CDbl(TARIH)"));
    ASSERT_EQ(rows.size(), 5);
    // The new row is last because rows come back ordered by id.
    EXPECT_EQ(rows[4], (QList<QVariant>{12, "Yeni Şirket", -1, 45352.0}));
}

TEST_F(QueryTest, EditWritesOnlyTheChangedFields) {
    QStringList statements;
    QObject::connect(&conn, &Connection::willExecute, [&](const QString& sql) { statements << sql; });
    q.open();
    q.locate(QStringLiteral("CARIID"), 2);
    q.edit();
    q.setValue(QStringLiteral("UNVAN"), QStringLiteral("İstanbul Gıda A.Ş."));
    q.setValue(QStringLiteral("BAKIYE"), QStringLiteral("1.234,5")); // typed as the user types it
    q.setValue(QStringLiteral("KOD"), QStringLiteral("K2"));         // the value it already has

    // Meanwhile someone else changes KOD; our post must not write it back.
    conn.execute(QStringLiteral("UPDATE QB_1_1_CARI SET KOD = 'BASKA' WHERE CARIID = 2"));
    // The clear drops the other user's UPDATE text, so only what post runs is compared.
    statements.clear();
    q.post();

    // the row is matched by its key and the values the changed fields had when read
    EXPECT_EQ(statements,
              QStringList{"UPDATE [QB_1_1_CARI] SET [UNVAN] = :p0, [BAKIYE] = :p1 WHERE [CARIID] = "
                          ":KEY AND [UNVAN] = :o0 AND [BAKIYE] = :o1"});
    // KOD keeps the other user's BASKA because the UPDATE neither sets KOD nor checks it.
    EXPECT_EQ(tableRows()[1], (QList<QVariant>{2, "İstanbul Gıda A.Ş.", "BASKA"}));
    // In 1.234,5 the dot groups thousands and the comma marks the decimals.
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("BAKIYE")).toDouble(), 1234.5);
    EXPECT_EQ(q.state(), Query::State::Browse);
}

TEST_F(QueryTest, AFailingPostLeavesTheTableUnchangedAndTheBufferInEdit) {
    const auto before = tableRows();
    q.open();
    q.locate(QStringLiteral("CARIID"), 10);
    q.edit();
    q.setValue(QStringLiteral("KOD"), QStringLiteral("YENI"));
    q.setValue(QStringLiteral("UNVAN"), QVariant()); // NOT NULL
    // The message names the table and column of the NOT NULL rule.
    const QString message = messageOf([&] { q.post(); });
    EXPECT_EQ(message,
              QStringLiteral("'QB_1_1_CARI.UNVAN' alanı boş bırakılamaz: bu alana bir değer girin."));
    // A failed post keeps Edit and the typed values, so one field can be corrected and the row
    // posted again.
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_EQ(q.value(QStringLiteral("KOD")).toString(), QStringLiteral("YENI"));
    // KOD is not written either: the changed fields go in one UPDATE, which fails as a whole.
    EXPECT_EQ(tableRows(), before);
    // The post's own transaction was rolled back, leaving none open.
    EXPECT_EQ(conn.transactionDepth(), 0);

    q.setValue(QStringLiteral("UNVAN"), QStringLiteral("Çınar Yapı Ltd"));
    q.post();
    // Index 2 is id 10; the retry writes the kept KOD together with the new UNVAN.
    EXPECT_EQ(tableRows()[2], (QList<QVariant>{10, "Çınar Yapı Ltd", "YENI"}));
}

TEST_F(QueryTest, AFailingInsertLeavesNoRowAndStaysInInsert) {
    q.open();
    q.append();
    q.setValue(QStringLiteral("KOD"), QStringLiteral("EKSIK")); // UNVAN missing
    EXPECT_TRUE(messageOf([&] { q.post(); }).contains(QStringLiteral("UNVAN")));
    EXPECT_EQ(q.state(), Query::State::Insert);
    // The failed row is not added to the dataset, which still has its four read rows.
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(tableRows().size(), 4);
    q.cancel();
    EXPECT_EQ(q.state(), Query::State::Browse);
    // cancel drops the pending row and returns to the row current before append.
    EXPECT_EQ(q.recNo(), 0);
}

TEST_F(QueryTest, AFailingPostInsideTheCallersTransactionKeepsTheCallersWork) {
    q.open();
    conn.beginTransaction();
    conn.execute(QStringLiteral("INSERT INTO QB_1_1_CARI (CARIID, UNVAN) VALUES (50, 'önce')"));
    // Row 1 is current after open; clearing its UNVAN makes the post fail on NOT NULL.
    q.edit();
    q.setValue(QStringLiteral("UNVAN"), QVariant());
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(conn.transactionDepth(), 1) << "only the post's own step was rolled back";
    conn.commit();
    // The caller's insert survives the failed post and is committed, with its KOD null as never
    // given.
    EXPECT_EQ(tableRows().last(), (QList<QVariant>{50, "önce", QVariant()}));
}

// The writes that belong to a row run inside its post: they see the new key and commit with the
// row; when one fails, the row is undone too and the buffer is as it was before the post.
TEST_F(QueryTest, AWriteThatBelongsToTheRowCommitsWithItOrUndoesIt) {
    conn.execute(QStringLiteral("CREATE TABLE QB_1_1_NOT (NOTID INTEGER PRIMARY KEY, CARIID INT)"));
    q.setSql(QStringLiteral("SELECT * FROM QB_1_1_CARI ORDER BY CARIID"));
    q.open();
    bool bozuk = true;
    // The callback runs inside post after the row is written, so q.value gives the key the insert
    // just produced.
    q.setAfterWrite([&] {
        conn.execute(QStringLiteral("INSERT INTO QB_1_1_NOT (CARIID) VALUES (:C)"),
                     {{"C", q.value(QStringLiteral("CARIID"))}});
        if (bozuk)
            throw DbError(QStringLiteral("not yazılamadı"));
    });
    const auto notlar = [&] {
        Connection other;
        other.setConnectionString(conn.connectionString());
        other.open();
        return other.executeQuery(QStringLiteral("SELECT CARIID FROM QB_1_1_NOT")).rows.toList();
    };
    q.append();
    q.setValue(QStringLiteral("UNVAN"), QStringLiteral("YENİ"));
    EXPECT_EQ(messageOf([&] { q.post(); }), QStringLiteral("not yazılamadı"));
    EXPECT_EQ(q.state(), Query::State::Insert);
    // The key taken by the undone insert is cleared from the buffer while the typed UNVAN stays.
    EXPECT_TRUE(q.value(QStringLiteral("CARIID")).isNull()) << "no key of the undone row";
    EXPECT_EQ(q.value(QStringLiteral("UNVAN")).toString(), QStringLiteral("YENİ"));
    EXPECT_EQ(tableRows().size(), 4);
    EXPECT_TRUE(notlar().isEmpty());
    EXPECT_EQ(conn.transactionDepth(), 0);

    bozuk = false;
    q.post();
    EXPECT_EQ(tableRows().size(), 5);
    // The note row carries the key of the posted customer row.
    EXPECT_EQ(notlar(), (QList<QList<QVariant>>{{q.value(QStringLiteral("CARIID"))}}));
    // An edit the same way.
    bozuk = true;
    q.edit();
    q.setValue(QStringLiteral("KOD"), QStringLiteral("X"));
    // The failing callback undoes the edit too: the new row's KOD stays null and no second note
    // remains.
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_TRUE(tableRows().last().value(2).isNull());
    EXPECT_EQ(notlar().size(), 1);
}

TEST_F(QueryTest, APostOnARowDeletedMeanwhileFails) {
    q.open();
    q.locate(QStringLiteral("CARIID"), 11);
    q.edit();
    q.setValue(QStringLiteral("KOD"), QStringLiteral("X"));
    // The row is removed through conn behind q's back, so the post's UPDATE finds no row to
    // change.
    conn.execute(QStringLiteral("DELETE FROM QB_1_1_CARI WHERE CARIID = 11"));
    EXPECT_TRUE(
        messageOf([&] { q.post(); }).startsWith(QStringLiteral("qryCari: güncellenecek kayıt bulunamadı")));
    EXPECT_EQ(q.state(), Query::State::Edit);
}

TEST_F(QueryTest, DeleteRemovesTheRowAndMovesOn) {
    q.open();
    q.locate(QStringLiteral("CARIID"), 10);
    QSignalSpy scrolls(&q, &Query::afterScroll);
    // Deleting id 10 at index 2 makes the following row, id 11, current with one afterScroll.
    q.deleteRecord();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.value(QStringLiteral("CARIID")).toInt(), 11);
    EXPECT_EQ(scrolls.count(), 1);
    q.deleteRecord();
    EXPECT_EQ(q.value(QStringLiteral("CARIID")).toInt(), 2) << "after the last row the new last is current";
    const auto rows = tableRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][0].toInt(), 2);
}

TEST_F(QueryTest, NavigationPostsPendingChangesAndEditOnEmptyInserts) {
    q.open();
    q.edit();
    q.setValue(QStringLiteral("KOD"), QStringLiteral("OTO"));
    // Moving while in Edit posts the pending change first, so the KOD reaches the table.
    q.next();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(tableRows()[0][2].toString(), QStringLiteral("OTO"));

    q.setSql(QStringLiteral("SELECT * FROM QB_1_1_CARI WHERE CARIID < 0"));
    q.open();
    // edit on an empty dataset has no row to change and starts an insert instead.
    q.edit();
    EXPECT_EQ(q.state(), Query::State::Insert);
    q.setValue(QStringLiteral("UNVAN"), QStringLiteral("Boştan"));
    q.post();
    EXPECT_EQ(q.recordCount(), 1);
    // The row reaches the table, though its key is not below 0 and the dataset's WHERE would not
    // select it.
    EXPECT_EQ(tableRows().size(), 5);
}

TEST_F(QueryTest, OnlySimpleSingleTableSelectsAreWritable) {
    conn.execute(QStringLiteral("CREATE TABLE QB_1_1_GRUP (GRUPID INTEGER PRIMARY KEY, ADI VARCHAR(20))"));
    conn.execute(QStringLiteral("INSERT INTO QB_1_1_GRUP (GRUPID, ADI) VALUES (1, 'A')"));
    struct Case {
        QString sql;
        bool writable;
    };
    // One table is writable with an alias, brackets, a lower-case name, a computed column or even
    // a joining subquery in WHERE; a join in the outer FROM, DISTINCT or GROUP BY makes it
    // read-only.
    const Case cases[] = {
        {"SELECT * FROM QB_1_1_CARI", true},
        {"SELECT tblMAIN.[CARIID], tblMAIN.[UNVAN] FROM [QB_1_1_CARI] tblMAIN WHERE tblMAIN.CARIID = 1",
         true},
        {"Select CARIID, UNVAN, UNVAN + 'x' AS EXPR from qb_1_1_cari AS c ORDER BY UNVAN", true},
        {"SELECT * FROM QB_1_1_CARI WHERE UNVAN NOT IN (SELECT ADI FROM QB_1_1_GRUP, QB_1_1_CARI)", true},
        {"SELECT c.CARIID, c.UNVAN FROM QB_1_1_CARI c, QB_1_1_GRUP g", false},
        {"SELECT c.CARIID, c.UNVAN FROM QB_1_1_CARI c LEFT JOIN QB_1_1_GRUP g ON g.GRUPID = c.CARIID", false},
        {"SELECT DISTINCT CARIID, UNVAN FROM QB_1_1_CARI", false},
        {"SELECT CARIID, UNVAN FROM QB_1_1_CARI GROUP BY CARIID, UNVAN", false},
    };
    for (const Case& c : cases) {
        q.setSql(c.sql);
        q.open();
        q.locate(QStringLiteral("CARIID"), 1);
        q.edit();
        q.setValue(QStringLiteral("UNVAN"), QStringLiteral("Değişti"));
        const QString message = messageOf([&] { q.post(); });
        if (c.writable) {
            EXPECT_EQ(message, QString()) << c.sql.toStdString();
            EXPECT_EQ(tableRows()[0][1].toString(), QStringLiteral("Değişti")) << c.sql.toStdString();
            // UNVAN is put back so each later case starts from, and the read-only cases compare
            // against, the original name.
            conn.execute(QStringLiteral("UPDATE QB_1_1_CARI SET UNVAN = 'IŞIK TİCARET' WHERE CARIID = 1"));
        } else {
            // A read-only statement is refused at post, keeping Edit and leaving the table
            // untouched.
            EXPECT_TRUE(message.contains(QStringLiteral("değiştirilemez"))) << c.sql.toStdString();
            EXPECT_EQ(q.state(), Query::State::Edit);
            EXPECT_EQ(tableRows()[0][1].toString(), QStringLiteral("IŞIK TİCARET"));
            // cancel leaves Edit before the next case sets new text.
            q.cancel();
        }
    }
}

TEST_F(QueryTest, AnUpdateTableSetByHandMakesAJoinWritable) {
    conn.execute(QStringLiteral("CREATE TABLE QB_1_1_GRUP (GRUPID INTEGER PRIMARY KEY, ADI VARCHAR(20))"));
    conn.execute(QStringLiteral("INSERT INTO QB_1_1_GRUP (GRUPID, ADI) VALUES (2, 'G')"));
    q.setSql(QStringLiteral("SELECT c.CARIID, c.UNVAN, g.ADI FROM QB_1_1_CARI c INNER JOIN QB_1_1_GRUP g ON "
                            "g.GRUPID = c.CARIID"));
    // setUpdateTable names the table and key that post writes to, which the join alone would not
    // allow.
    q.setUpdateTable(QStringLiteral("QB_1_1_CARI"), QStringLiteral("CARIID"));
    q.open();
    // Only customer id 2 matches group id 2.
    ASSERT_EQ(q.recordCount(), 1);
    q.edit();
    q.setValue(QStringLiteral("UNVAN"), QStringLiteral("Birleşik"));
    q.setValue(QStringLiteral("ADI"), QStringLiteral("yazılmaz")); // not a column of the update table
    q.post();
    EXPECT_EQ(tableRows()[1][1].toString(), QStringLiteral("Birleşik"));
    // The group table keeps G because ADI is left out of the UPDATE.
    EXPECT_EQ(conn.executeQuery(QStringLiteral("SELECT ADI FROM QB_1_1_GRUP")).rows[0][0].toString(),
              QStringLiteral("G"));
}

TEST_F(QueryTest, AValueThatDoesNotFitTheFieldIsRefused) {
    q.open();
    q.edit();
    // The refusal comes at setValue, not at post, and shows the format a number must take.
    EXPECT_EQ(messageOf([&] { q.setValue(QStringLiteral("BAKIYE"), QStringLiteral("abc")); }),
              QStringLiteral("qryCari: 'BAKIYE' alanı için geçersiz sayı: \"abc\". Sayıyı 1.234,56 biçiminde "
                             "yazın."));
    EXPECT_TRUE(messageOf([&] {
                    // A day past the month's end is refused at setValue too.
                    q.setValue(QStringLiteral("TARIH"), QStringLiteral("31.02.2024"));
                }).contains(QStringLiteral("geçersiz değer")));
    q.setValue(QStringLiteral("TARIH"), QStringLiteral("29.02.2024"));
    q.setValue(QStringLiteral("BAKIYE"), QString()); // an emptied box clears the number
    q.post();
    const auto row = tableRows(QStringLiteral("CDbl(TARIH), BAKIYE"));
    // CDbl gives a whole day number, so the date was stored without a time part.
    EXPECT_DOUBLE_EQ(row[0][0].toDouble(), 45351.0);
    // The emptied number was posted as NULL.
    EXPECT_FALSE(row[0][1].isValid());
}

TEST_F(QueryTest, NumberTextsReadInTheProgramsTurkishFormatOnly) {
    struct Case {
        const char* field;
        const char* text;
        double expected; // NaN: refused
    };
    // NaN marks a refused case; isnan tests it, since NaN never equals itself.
    const double refused = std::nan("");
    // Comma is the decimal mark and dots group thousands in threes: 1,500 is 1.5 and 1.500 is
    // 1500, while 1.5, 12.34,5 and 1234.567 break the grouping, and an Int field refuses decimals.
    const Case cases[] = {
        {"BAKIYE", "1,500", 1.5},       {"BAKIYE", "1.500", 1500},        {"BAKIYE", "1.234,56", 1234.56},
        {"BAKIYE", " -12,5 ", -12.5},   {"BAKIYE", "1.234.567", 1234567}, {"BAKIYE", ",5", 0.5},
        {"BAKIYE", "1,5E3", 1500},      {"BAKIYE", "1.5", refused},       {"BAKIYE", "1,2,3", refused},
        {"BAKIYE", "12.34,5", refused}, {"BAKIYE", "1234.567", refused},  {"BAKIYE", "12a", refused},
        {"BAKIYE", "1.500.", refused},  {"CARIID", "1.024", 1024},        {"CARIID", "2,5", refused},
    };
    q.open();
    for (const Case& c : cases) {
        q.edit();
        const QString field = QString::fromLatin1(c.field);
        const QString text = QString::fromUtf8(c.text);
        // The value before the attempt lets a refused case check that the field kept it.
        const QVariant before = q.value(field);
        const QString error = messageOf([&] { q.setValue(field, text); });
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("qryCari: '%1' alanı").arg(field))) << c.text;
            EXPECT_EQ(q.value(field), before) << c.text << ": a refused text leaves the field as it was";
        } else {
            EXPECT_EQ(error, QString()) << c.text;
            EXPECT_DOUBLE_EQ(q.value(field).toDouble(), c.expected) << c.text;
        }
        // cancel drops each case's change so the next starts from the row as read.
        q.cancel();
    }
    // what is posted is the number, not the text
    q.edit();
    q.setValue(QStringLiteral("BAKIYE"), QStringLiteral("1.234,5"));
    q.post();
    EXPECT_DOUBLE_EQ(tableRows(QStringLiteral("BAKIYE"))[0][0].toDouble(), 1234.5);
    // locate reads a typed number the same way
    EXPECT_TRUE(q.locate(QStringLiteral("BAKIYE"), QStringLiteral("1.234,5")));
    // 1234.5 is not valid in that format, and locate returns false for it rather than throwing.
    EXPECT_FALSE(q.locate(QStringLiteral("BAKIYE"), QStringLiteral("1234.5")));
}

TEST_F(QueryTest, CellsReadInPlaceWithoutMovingTheCurrentRow) {
    q.setSql(QStringLiteral("SELECT CARIID, UNVAN, TARIH, AKTIF FROM QB_1_1_CARI ORDER BY CARIID"));
    // Row 10 gets a date-time and a true flag, to compare against row 0's NULL date and default
    // false.
    conn.execute(QStringLiteral("UPDATE QB_1_1_CARI SET TARIH = #2024-03-05 10:30:00#, AKTIF = True "
                                "WHERE CARIID = 10"));
    q.open();
    QSignalSpy scrolled(&q, &Query::afterScroll);
    ASSERT_EQ(q.fieldCount(), 4);
    ASSERT_EQ(q.fieldIndex(QStringLiteral("tarih")), 2);
    EXPECT_EQ(q.fieldIndex(QStringLiteral("YOK")), -1);
    // cell takes the row index first, then the column: (2, 0) is id 10's CARIID.
    EXPECT_EQ(q.cell(2, 0), QVariant(10));
    EXPECT_EQ(q.cell(2, 1).toString(), QStringLiteral("Çınar Yapı"));
    EXPECT_EQ(q.cell(2, 2), QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 30)))); // kept as its day number
    EXPECT_EQ(q.cell(2, 3), QVariant(true));
    EXPECT_EQ(q.cell(0, 3), QVariant(false));
    EXPECT_FALSE(q.cell(0, 2).isValid()); // a NULL date
    // A row or column outside 0..3 gives an invalid QVariant rather than throwing.
    for (const auto& [row, column] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 4}})
        EXPECT_FALSE(q.cell(row, column).isValid()) << row << "," << column;
    EXPECT_EQ(q.recNo(), 0);
    // Reading cells neither moved the current row nor emitted afterScroll.
    EXPECT_EQ(scrolled.count(), 0);

    // posted rows, appended ones and deletions read back in place
    q.edit();
    q.setValue(QStringLiteral("UNVAN"), QStringLiteral("Yeni Unvan"));
    q.post();
    EXPECT_EQ(q.cell(0, 1).toString(), QStringLiteral("Yeni Unvan"));
    EXPECT_EQ(q.cell(1, 1).toString(), QStringLiteral("İstanbul Gıda"));
    q.append();
    q.setValue(QStringLiteral("UNVAN"), QStringLiteral("Eklenen"));
    q.post();
    ASSERT_EQ(q.recordCount(), 5);
    // The appended row reads at index 4, the end of the dataset.
    EXPECT_EQ(q.cell(4, 1).toString(), QStringLiteral("Eklenen"));
    q.deleteRecord();
    EXPECT_EQ(q.recordCount(), 4);
    // deleteRecord removed the appended row at index 4, so index 3 is still id 11.
    EXPECT_EQ(q.cell(3, 1).toString(), QStringLiteral("Işıklar Ltd"));
}

// A field asked for by name is found again where the current opening has it: reopened on other
// columns, with calculated fields after them, or closed, a name read before points nowhere old.
TEST_F(QueryTest, AFieldNameFindsItsFieldInEachOpening) {
    q.setSql(QStringLiteral("SELECT CARIID, UNVAN, KOD FROM QB_1_1_CARI ORDER BY CARIID"));
    q.open();
    ASSERT_EQ(q.fieldIndex(QStringLiteral("KOD")), 2);
    ASSERT_EQ(q.fieldIndex(QStringLiteral("ORAN")), -1);
    EXPECT_EQ(q.value(QStringLiteral("kod")).toString(), QStringLiteral("K1"));
    q.close();
    // Once closed, no name resolves, though KOD was at index 2 before.
    EXPECT_EQ(q.fieldIndex(QStringLiteral("KOD")), -1);

    // A calculated field is declared before opening and follows the columns the statement returns.
    q.addCalculatedField(QStringLiteral("ORAN"), QMetaType::Double);
    // The handler fills ORAN from each row's CARIID; at the last row, id 11, that is 5.5.
    q.setOnCalcFields([](Query& row) {
        row.setValue(QStringLiteral("ORAN"), row.value(QStringLiteral("CARIID")).toDouble() / 2);
    });
    q.setSql(QStringLiteral("SELECT KOD, CARIID FROM QB_1_1_CARI ORDER BY CARIID"));
    q.open();
    EXPECT_EQ(q.fieldIndex(QStringLiteral("KOD")), 0);
    // With two statement columns, ORAN lands at index 2.
    EXPECT_EQ(q.fieldIndex(QStringLiteral("ORAN")), 2);
    EXPECT_EQ(q.fieldIndex(QStringLiteral("UNVAN")), -1);
    q.last();
    EXPECT_EQ(q.value(QStringLiteral("KOD")).toString(), QStringLiteral("K11"));
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("ORAN")).toDouble(), 5.5);
    // UNVAN belonged only to the first opening, so reading it now throws.
    EXPECT_THROW(q.value(QStringLiteral("UNVAN")), DbError);
}

TEST_F(QueryTest, AnEditMatchesTheRowAsReadByTheUpdateCriteria) {
    // Another user changes the row between our read and our post: the criteria decide whether that
    // is a conflict (reported, nothing written) or not (our fields written, theirs kept).
    struct Case {
        Query::UpdateCriteria criteria;
        const char* theirColumn; // what the other user changed meanwhile
        bool conflict;
    };
    const Case cases[] = {
        {Query::UpdateCriteria::ChangedColumns, "UNVAN", true}, // the field we changed too
        {Query::UpdateCriteria::ChangedColumns, "KOD", false},  // another field
        {Query::UpdateCriteria::AllColumns, "KOD", true},
        {Query::UpdateCriteria::Timestamp, "KOD", true}, // no timestamp column: all columns
        {Query::UpdateCriteria::Key, "UNVAN", false},    // the last writer wins
    };
    Connection other;
    other.setConnectionString(conn.connectionString());
    other.open();
    for (const Case& c : cases) {
        // The enum value as a number and the column name tell cases apart in failure output.
        const QString label = QStringLiteral("%1 %2").arg(static_cast<int>(c.criteria)).arg(c.theirColumn);
        // Each case resets row 10; the time has seconds and Jet computes BAKIYE as 0.1 + 0.2, so
        // post must compare against exactly what is stored.
        conn.execute(QStringLiteral("UPDATE QB_1_1_CARI SET UNVAN = 'Çınar Yapı', KOD = 'K10', "
                                    "TARIH = #2024-03-05 10:30:17#, BAKIYE = 0.1 + 0.2 WHERE CARIID = 10"));
        q.setUpdateCriteria(c.criteria);
        q.open();
        ASSERT_TRUE(q.locate(QStringLiteral("CARIID"), 10));
        q.edit();
        q.setValue(QStringLiteral("UNVAN"), QStringLiteral("Bizim"));
        q.setValue(QStringLiteral("TARIH"), QStringLiteral("06.03.2024")); // a date and a computed
        q.setValue(QStringLiteral("BAKIYE"), 5.0);                         // amount match as stored
        // The other connection changes one column of row 10 between our read and our post.
        other.execute(QStringLiteral("UPDATE QB_1_1_CARI SET %1 = 'Onların' WHERE CARIID = 10")
                          .arg(QString::fromLatin1(c.theirColumn)));
        const QString message = messageOf([&] { q.post(); });
        // Index 2 of the table rows is id 10.
        const QList<QVariant> row = tableRows()[2];
        if (c.conflict) {
            EXPECT_TRUE(message.contains(QStringLiteral("başka bir kullanıcı tarafından")))
                << label.toStdString();
            EXPECT_EQ(q.state(), Query::State::Edit) << label.toStdString();
            // In a conflict nothing of ours is written: UNVAN is the other user's text if they
            // changed it, otherwise the original.
            EXPECT_EQ(row[1].toString(), c.theirColumn == QLatin1String("UNVAN")
                                             ? QStringLiteral("Onların")
                                             : QStringLiteral("Çınar Yapı"))
                << label.toStdString();
            q.cancel();
        } else {
            EXPECT_EQ(message, QString()) << label.toStdString();
            EXPECT_EQ(row[1].toString(), QStringLiteral("Bizim")) << label.toStdString();
            // Without a conflict our UNVAN is written while KOD keeps whatever the other user
            // left.
            EXPECT_EQ(row[2].toString(), c.theirColumn == QLatin1String("KOD") ? QStringLiteral("Onların")
                                                                               : QStringLiteral("K10"))
                << label.toStdString();
        }
        // Closing lets the next case reopen and read the reset row.
        q.close();
    }
    // The criteria set last, Key, stays after close; a new Query starts with ChangedColumns.
    EXPECT_EQ(q.updateCriteria(), Query::UpdateCriteria::Key);
    EXPECT_EQ(Query().updateCriteria(), Query::UpdateCriteria::ChangedColumns);
}

TEST_F(QueryTest, TwoUsersIncrementingOneRowLoseNoUpdate) {
    // Each user reads the balance, adds one and posts; a post over the other's change is refused,
    // and the user reads the row again and repeats, as a screen does after the message.
    Connection second;
    second.setConnectionString(conn.connectionString());
    second.open();
    Query mine;
    Query theirs;
    mine.setConnection(&conn);
    theirs.setConnection(&second);
    int conflicts = 0;
    // Each try rereads the row, since setSql closes the dataset and open reads it anew; after
    // three refusals it gives up.
    const auto addOne = [&](Query& query) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            query.setSql(QStringLiteral("SELECT CARIID, BAKIYE FROM QB_1_1_CARI WHERE CARIID = 1"));
            query.open();
            query.edit();
            query.setValue(QStringLiteral("BAKIYE"), query.value(QStringLiteral("BAKIYE")).toDouble() + 1);
            try {
                query.post();
                return;
            } catch (const DbError&) {
                ++conflicts;
            }
        }
        ADD_FAILURE() << "no post succeeded";
    };
    constexpr int kEach = 100;
    for (int i = 0; i < kEach; ++i) {
        // both read before either posts: the second post of each round meets a changed row
        mine.setSql(QStringLiteral("SELECT CARIID, BAKIYE FROM QB_1_1_CARI WHERE CARIID = 1"));
        mine.open();
        mine.edit();
        mine.setValue(QStringLiteral("BAKIYE"), mine.value(QStringLiteral("BAKIYE")).toDouble() + 1);
        // theirs reads and posts with nothing in between, so its first try succeeds and changes
        // BAKIYE under mine.
        addOne(theirs);
        try {
            // mine still holds the old BAKIYE, so its post is refused.
            mine.post();
        } catch (const DbError&) {
            ++conflicts;
            // The refused buffer is dropped before addOne rereads the row and adds one on top of
            // theirs.
            mine.cancel();
            addOne(mine);
        }
    }
    EXPECT_DOUBLE_EQ(tableRows(QStringLiteral("BAKIYE"))[0][0].toDouble(), 2.0 * kEach);
    // One conflict per round gives 100 in all, and all 200 increments land, giving 200.0.
    EXPECT_EQ(conflicts, kEach);
}

// Two programs on one file, each adding one to the same balance 500 times through a dataset; a
// copy of this binary started with PENDRA_INCREMENT_FILE set is the second program.
TEST(QueryAcrossProcesses, TwoProgramsIncrementingOneRowEndAtTheSum) {
    constexpr int kEach = 500;
    // Builds a Jet connection string for the file at path with an empty database password.
    const auto connStr = [](const QString& path) {
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
               QStringLiteral(";Jet OLEDB:Database Password=");
    };
    // Counts only successful posts, closing and rereading after each refusal, and returns false
    // after 20 times kEach refusals.
    const auto incrementAll = [&](Connection& conn) {
        Query q;
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT CARIID, BAKIYE FROM QB_1_1_CARI WHERE CARIID = 1"));
        int refused = 0;
        for (int done = 0; done < kEach;) {
            try {
                q.open();
                q.edit();
                q.setValue(QStringLiteral("BAKIYE"), q.value(QStringLiteral("BAKIYE")).toDouble() + 1);
                q.post();
                ++done;
            } catch (const DbError&) { // changed meanwhile (or busy): read again and repeat
                q.close();
                if (++refused > 20 * kEach)
                    return false;
            }
        }
        return true;
    };

    const QByteArray workerFile = qgetenv("PENDRA_INCREMENT_FILE");
    // The parent sets this variable for its child, so an ordinary run takes the parent path below.
    if (!workerFile.isEmpty()) { // the second program: opens, says so, then runs
        Connection conn;
        conn.setConnectionString(connStr(QString::fromLocal8Bit(workerFile)));
        conn.open();
        // ready is printed only once the connection is open, so the parent starts incrementing
        // with both programs attached.
        std::printf("ready\n");
        std::fflush(stdout);
        // A failed assertion fails the child's run, which the parent sees as a nonzero exit code.
        ASSERT_TRUE(incrementAll(conn));
        return;
    }
    testenv::ProgramFolder prog;
    const QString path = prog.path() + QStringLiteral("ortak.fdb");
    Connection::createJetDatabase(connStr(path));
    Connection conn;
    conn.setConnectionString(connStr(path));
    conn.open();
    conn.execute(QStringLiteral("CREATE TABLE QB_1_1_CARI (CARIID INTEGER PRIMARY KEY, BAKIYE FLOAT)"));
    conn.execute(QStringLiteral("INSERT INTO QB_1_1_CARI (CARIID, BAKIYE) VALUES (1, 0)"));

    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PENDRA_INCREMENT_FILE"), path);
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::SeparateChannels);
    // The child is this same binary, filtered to run only this test.
    other.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=QueryAcrossProcesses.TwoProgramsIncrementingOneRowEndAtTheSum")});
    ASSERT_TRUE(other.waitForStarted(30000));
    QByteArray said;
    // Output is gathered until ready appears or a wait of up to 60 seconds brings nothing.
    while (!said.contains("ready\n") && other.waitForReadyRead(60000))
        said += other.readAllStandardOutput();
    ASSERT_TRUE(said.contains("ready\n")) << said.toStdString();

    EXPECT_TRUE(incrementAll(conn));
    ASSERT_TRUE(other.waitForFinished(240000));
    const QByteArray rest = other.readAllStandardOutput();
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other.exitCode(), 0) << (said + rest).toStdString();
    // Each program's 500 increments must all land, so the balance ends at 1000.0.
    EXPECT_DOUBLE_EQ(
        conn.executeQuery(QStringLiteral("SELECT BAKIYE FROM QB_1_1_CARI")).value(0, 0).toDouble(),
        2.0 * kEach);
}
