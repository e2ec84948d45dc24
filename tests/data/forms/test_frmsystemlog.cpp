// The event log's viewer: the rows newest first and the current row's details.

#include "data/forms/frmSystemLOG.h"
#include "tests/data/SystemLogFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

using namespace systemlogtest;

// The entries go in through the viewer's own writer, the name the other forms call.
class SystemLogViewer : public SystemLog {
protected:
    // One viewer per test that both writes the fixture's log entries and reads them back.
    TfrmSystemLOG m_form;
};

TEST_F(SystemLogViewer, ViewerListsTheRowsNewestFirst) {
    const QList<QPair<QDateTime, QString>> entries = {
        {QDateTime(QDate(2031, 5, 5), QTime(9, 0)), QStringLiteral("dün")},
        {QDateTime(QDate(2031, 5, 6), QTime(8, 0)), QStringLiteral("bugün sabah")},
        {QDateTime(QDate(2031, 5, 6), QTime(17, 30)), QStringLiteral("bugün akşam")},
    };
    for (const auto& [at, text] : entries) {
        // The clock is fixed per entry so each row gets its own time; at = at copies the
        // structured binding, which a lambda cannot capture directly before C++20.
        platform::clock::setNow([at = at] { return at; });
        tfSystemLog log;
        log.lg_seviyeid = 2;
        log.lg_aciklama = text;
        log.lg_modulkodu = QStringLiteral("TEST");
        log.lg_tabloadi = QStringLiteral("TABLO");
        // fnk_addEvent returns false when the write fails.
        ASSERT_TRUE(m_form.fnk_addEvent(log));
    }
    // Loads the grid, which must list the rows by time with the newest first, not in the order
    // they were added.
    ASSERT_TRUE(m_form.btnAraClick());
    ASSERT_EQ(m_form.grdSystemLog->rowCount(), 3);
    // The column is found by name in gridColumns, so the checks do not depend on where ACIKLAMA
    // sits.
    const int aciklama = static_cast<int>(TfrmSystemLOG::gridColumns().indexOf(QStringLiteral("ACIKLAMA")));
    EXPECT_EQ(m_form.grdSystemLog->item(0, aciklama)->text(), QStringLiteral("bugün akşam"));
    EXPECT_EQ(m_form.grdSystemLog->item(1, aciklama)->text(), QStringLiteral("bugün sabah"));
    EXPECT_EQ(m_form.grdSystemLog->item(2, aciklama)->text(), QStringLiteral("dün"));
    EXPECT_EQ(TfrmSystemLOG::gridColumns().first(), QStringLiteral("TARIH"));

    // After loading, the first row is current and its values fill the detail fields, date and time
    // in day.month.year form.
    EXPECT_EQ(m_form.dbACIKLAMA->toPlainText(), QStringLiteral("bugün akşam"));
    EXPECT_EQ(m_form.dbSAAT->text(), QStringLiteral("06.05.2031 17:30:00"));
    EXPECT_EQ(m_form.dbTARIH->text(), QStringLiteral("06.05.2031"));
    EXPECT_EQ(m_form.dbMODULKODU->text(), QStringLiteral("TEST"));
    // Moving the current row refreshes the detail fields with that row's values.
    m_form.grdSystemLog->setCurrentCell(2, 0);
    EXPECT_EQ(m_form.dbACIKLAMA->toPlainText(), QStringLiteral("dün"));
}

} // namespace
