// The data module's SQL history as an item model over real statements, under Qt's model checker.

#include "data/SqlHistoryModel.h"
#include "data/common/KurulumAyar.h"
#include "data/frmData.h"
#include "tests/support/JetFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TestEnv.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

// Starts the program in a temporary folder, creates the data module and opens a new Jet file on
// its main connection. The statements then run through the path the history records.
class SqlHistory : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        m_data = std::make_unique<TfrmData>();
        testenv::openNewJetFile(*m_data->Bagla_AdoMainConnect, m_prog.file(QStringLiteral("Veri/a.fdb")));
    }
    void TearDown() override {
        // The data module is destroyed before the program ends, the reverse of SetUp.
        m_data.reset();
        testenv::endProgram();
    }

    testenv::ProgramFolder m_prog;
    std::unique_ptr<TfrmData> m_data;
};

TEST_F(SqlHistory, ModelFollowsTheHistoryUnderTheModelChecker) {
    SqlHistoryModel model(m_data.get());
    // Fatal mode aborts on the first model inconsistency. Every row insert or reset caused by the
    // statements below is therefore checked as it happens.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);

    m_data->Bagla_AdoMainConnect->execute(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    m_data->Bagla_AdoMainConnect->execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    // Each statement leaves two rows, WillExecute and then ExecuteComplete. Rows 2 and 3 therefore
    // belong to the INSERT.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("sqlQuery"));
    EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("WillExecute"));
    EXPECT_EQ(model.index(3, 1).data().toString(), QStringLiteral("ExecuteComplete"));
    EXPECT_EQ(model.index(3, 2).data().toString(), QStringLiteral("INSERT INTO T (ID) VALUES (1)"));

    // BTNEkle empties the history, and the model must follow it back to zero rows.
    m_data->BTNEkle();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
