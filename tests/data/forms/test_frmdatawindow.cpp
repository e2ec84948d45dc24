// The data module's diagnostics window: the history grid over real statements, the selected
// statement and TEMİZLE.

#include "data/common/KurulumAyar.h"
#include "data/forms/frmDataWindow.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "tests/support/JetFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Each test starts the program in a fresh folder and gives the data module a new database file;
// TearDown destroys the data module before ending the program.
class FrmDataWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        m_data = std::make_unique<TfrmData>();
        testenv::openNewJetFile(*m_data->Bagla_AdoMainConnect, m_prog.file("Veri/a.fdb"));
    }
    void TearDown() override {
        m_data.reset();
        testenv::endProgram();
    }

    testenv::ProgramFolder m_prog;
    std::unique_ptr<TfrmData> m_data;
};

TEST_F(FrmDataWindow, SelectedStatementShowsInTheMemoAndTemizleEmptiesTheGrid) {
    m_data->Bagla_AdoMainConnect->execute(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    // The table statement was run through the main connection before the window was made, so it
    // appears in the history grid.
    TfrmDataWindow window(m_data.get());
    EXPECT_EQ(window.BTNEkle->text(), QStringLiteral("TEMİZLE"));
    EXPECT_EQ(window.lblDbType->text(), QString()); // no settings row was read
    // Selecting row 1 of the history shows that statement in the memo.
    window.cxGridSQLHistory->setCurrentIndex(window.cxGridSQLHistory->model()->index(1, 0));
    EXPECT_EQ(window.mmSQL->toPlainText(), QStringLiteral("CREATE TABLE T (ID INTEGER)"));

    // TEMİZLE empties the history grid and the memo together.
    window.BTNEkle->click();
    EXPECT_EQ(window.cxGridSQLHistory->model()->rowCount(), 0);
    EXPECT_TRUE(window.mmSQL->toPlainText().isEmpty());
}

} // namespace
