// ALTER TABLE ... ALTER COLUMN on the Jet engine: the column takes its new type and default by a
// table rebuild that keeps the rows, the key counter, the indexes and the Yes/No rule; a column that
// has the definition already is left alone; what Jet refuses stays refused.

#include "test_jet_support.h"

#include <gtest/gtest.h>

using jettest::JetTestDb;
using platform::db::DbError;

namespace {

class JetAlterColumn : public ::testing::Test {
protected:
    JetTestDb db;

    void SetUp() override {
        db.run("CREATE TABLE QB_1_1_CARIHAREKET (FRMID  integer) ");
        db.run("ALTER TABLE QB_1_1_CARIHAREKET ADD CARIHAREKETID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY ");
        for (const char* col : {"CARIID INT DEFAULT 0 ", "HAREKETTURKODU INT  ", "PARABIRIMID NVARCHAR(20)  ",
                                "SILINDI BIT DEFAULT 0 "})
            db.run(QStringLiteral("ALTER TABLE QB_1_1_CARIHAREKET ADD ") + QString::fromLatin1(col));
        db.run("CREATE INDEX IX_CARIID ON QB_1_1_CARIHAREKET (CARIID)");
        for (int i = 1; i <= 3; ++i)
            db.run("INSERT INTO QB_1_1_CARIHAREKET (CARIID, SILINDI) VALUES (:C, :S)",
                   {{"C", i}, {"S", i == 2}});
        db.run("DELETE FROM QB_1_1_CARIHAREKET WHERE CARIID = 3"); // key 3 is never given again
    }
};

} // namespace

TEST_F(JetAlterColumn, TheColumnTakesItsDefaultAndTheTableKeepsRowsKeysIndexesAndYesNo) {
    const QStringList before = db.declaredColumns("QB_1_1_CARIHAREKET");
    db.run("ALTER TABLE QB_1_1_CARIHAREKET ALTER COLUMN HAREKETTURKODU INT DEFAULT 0 ");
    db.run("ALTER TABLE QB_1_1_CARIHAREKET ALTER COLUMN PARABIRIMID NVARCHAR(20) DEFAULT TRY ");
    EXPECT_EQ(db.declaredColumns("QB_1_1_CARIHAREKET"), before);

    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QB_1_1_CARIHAREKET WHERE HAREKETTURKODU IS NULL").toInt(), 2)
        << "stored rows keep what they hold";
    db.run("INSERT INTO QB_1_1_CARIHAREKET (CARIID, SILINDI) VALUES (4, True)");
    const jettest::Rows r =
        db.run("SELECT CARIHAREKETID, HAREKETTURKODU, PARABIRIMID FROM QB_1_1_CARIHAREKET "
               "WHERE CARIID = 4");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toInt(), 4) << "the key counter goes on past the deleted row";
    EXPECT_EQ(r[0][1].toInt(), 0);
    EXPECT_EQ(r[0][2].toString(), QStringLiteral("TRY"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QB_1_1_CARIHAREKET WHERE SILINDI = -1").toInt(), 2);
    // The index is there again: a second one of its name is refused.
    EXPECT_THROW(db.run("CREATE INDEX IX_CARIID ON QB_1_1_CARIHAREKET (CARIID)"), DbError);
}

TEST_F(JetAlterColumn, RepeatingADefinitionIsHarmlessAndJetsRefusalsStay) {
    db.run("ALTER TABLE QB_1_1_CARIHAREKET ALTER COLUMN CARIID INT DEFAULT 0 ");
    db.run("ALTER TABLE QB_1_1_CARIHAREKET ALTER COLUMN CARIID INT DEFAULT 0 ");
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QB_1_1_CARIHAREKET").toInt(), 2);

    for (const char* refused : {"ALTER TABLE QB_1_1_CARIHAREKET ALTER COLUMN YOK INT DEFAULT 0",
                                "ALTER TABLE QB_1_1_CARIHAREKET ALTER COLUMN CARIHAREKETID INT DEFAULT 0",
                                "ALTER TABLE YOK ALTER COLUMN CARIID INT DEFAULT 0"})
        EXPECT_THROW(db.run(QString::fromLatin1(refused)), DbError) << refused;
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QB_1_1_CARIHAREKET").toInt(), 2);
}
