// The query and execution services as the screens meet them: a failure opens the database-error
// dialog (the program's own when it exists) with the statement hidden, a reload shows the wait
// cursor and always puts it back, and the account-title menu.

#include "data/forms/DBPopup.h"
#include "data/forms/frmError.h"
#include "tests/data/FonkDBFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

using namespace fonkdbtest;

// Failures are caught at the modal seam: the dialog the test main installed, as it was filled.
class FonkDBServices : public FonkDBFixture {
protected:
    // After the base set-up, every modal dialog must be the error form; its message lines, its
    // statement note and whether that note is visible are recorded, and mrCancel is returned so
    // the service goes on without waiting.
    void SetUp() override {
        FonkDBFixture::SetUp();
        m_dialogs.onModal = [this](QDialog* d) {
            auto* form = qobject_cast<TfrmError*>(d);
            EXPECT_NE(form, nullptr);
            if (form)
                m_shown.append({form->mmHata->toPlainText().split(QLatin1Char('\n')),
                                form->mmHataOzelNot->toPlainText(), !form->mmHataOzelNot->isHidden()});
            return platform::dialogs::mrCancel;
        };
    }
};

// Three services fail on a missing table; each opens one dialog with three message lines and a
// note that ends with the statement but stays hidden.
TEST_F(FonkDBServices, EveryServiceFailureKeepsTheStatementHidden) {
    const QString statement = QStringLiteral("Select * from qb_1_1_YOKTABLO");
    Query q;
    q.setConnection(&m_conn);
    q.setSql(statement);
    EXPECT_FALSE(m_fonk->fnk_tblOPEN(&q));
    EXPECT_FALSE(m_fonk->fnk_ExecSQLx(statement));
    EXPECT_FALSE(m_fonk->fnk_ExecSQLf(statement).has_value());
    ASSERT_EQ(m_shown.size(), 3);
    for (const ShownError& shown : m_shown) {
        EXPECT_EQ(shown.lines.size(), 3);
        EXPECT_TRUE(shown.sqlNote.endsWith(statement)) << shown.sqlNote.toStdString();
        EXPECT_FALSE(shown.sqlVisible);
    }
}

TEST_F(FonkDBServices, TheProgramsErrorDialogIsUsedWhenItExists) {
    TfrmError programDialog;
    // The global error form is set to a local dialog and cleared again before the dialog is
    // destroyed at the end of the test.
    frmError = &programDialog;
    QDialog* shown = nullptr;
    m_dialogs.onModal = [&](QDialog* d) {
        shown = d;
        return platform::dialogs::mrCancel;
    };
    Query q;
    q.setConnection(&m_conn);
    q.setSql(QStringLiteral("Select * from qb_1_1_YOKTABLO"));
    EXPECT_FALSE(m_fonk->fnk_tblOPEN(&q));
    frmError = nullptr;
    EXPECT_EQ(shown, &programDialog);
    EXPECT_TRUE(programDialog.mmHata->toPlainText().startsWith(QStringLiteral("HATA : ")));
}

TEST_F(FonkDBServices, ReLoadIdReopensAndMovesToTheRow) {
    addCari(QStringLiteral("A"), QStringLiteral("C1"));
    Query q;
    q.setConnection(&m_conn);
    q.setSql(QStringLiteral("Select * from qb_1_1_CHKART where SILINDI=#False ORDER BY CHKODUTXT"));
    ASSERT_TRUE(m_fonk->fnk_tblOPEN(&q));
    // Kept to show that the reload reopens with the same statement.
    const QString openedText = q.sql();
    ASSERT_EQ(q.recordCount(), 1);

    // Rows added after opening are seen only after the reload.
    addCari(QStringLiteral("B"), QStringLiteral("C2"));
    addCari(QStringLiteral("C"), QStringLiteral("C3"));
    const int idOfB =
        m_conn.executeQuery(QStringLiteral("SELECT CARIID FROM qb_1_1_CHKART WHERE CHKODUTXT='C2'"))
            .value(0, QStringLiteral("CARIID"))
            .toInt();

    // Reopens, finds the row whose CARIID is B's id and makes it current; afterwards no wait
    // cursor remains.
    m_fonk->fnk_ReLoad_id(&q, QStringLiteral("CARIID"), idOfB);
    EXPECT_EQ(q.sql(), openedText);
    ASSERT_TRUE(q.isOpen());
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.value(QStringLiteral("CHKODUTXT")).toString(), QStringLiteral("C2"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FonkDBServices, ReLoadIdLeavesAClosedQueryAloneAndRaisesFailures) {
    Query closed;
    closed.setConnection(&m_conn);
    closed.setSql(QStringLiteral("Select * from qb_1_1_YOKTABLO"));
    // A closed query is neither opened nor reported on.
    m_fonk->fnk_ReLoad_id(&closed, QStringLiteral("CARIID"), 1);
    EXPECT_FALSE(closed.isOpen());

    Query q;
    q.setConnection(&m_conn);
    q.setSql(QStringLiteral("Select * from qb_1_1_CHKART"));
    ASSERT_TRUE(m_fonk->fnk_tblOPEN(&q));
    // The table is dropped after opening, so the reopen fails; the DbError reaches the caller
    // instead of a dialog, and the cursor is still restored.
    m_conn.execute(QStringLiteral("DROP TABLE qb_1_1_CHKART"));
    EXPECT_THROW(m_fonk->fnk_ReLoad_id(&q, QStringLiteral("CARIID"), 1), DbError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(m_shown.isEmpty());
}

// One menu action per account row, in the order of the plain SELECT, with the title as text and
// CARIID as data.
TEST_F(FonkDBServices, DBPopupListsEveryAccountTitleWithItsId) {
    addCari(QStringLiteral("Ayşe"), QStringLiteral("C1"));
    addCari(QStringLiteral("Bora"), QStringLiteral("C2"));
    std::unique_ptr<QMenu> menu(fnk_DBPopup(*m_fonk, nullptr, false));
    ASSERT_NE(menu, nullptr);
    const RecordSet rs = m_conn.executeQuery(QStringLiteral("SELECT CARIID, UNVAN FROM qb_1_1_CHKART"));
    ASSERT_EQ(menu->actions().size(), rs.rows.size());
    for (int i = 0; i < rs.rows.size(); ++i) {
        EXPECT_EQ(menu->actions()[i]->text(), rs.value(i, QStringLiteral("UNVAN")).toString());
        EXPECT_EQ(menu->actions()[i]->data().toInt(), rs.value(i, QStringLiteral("CARIID")).toInt());
    }

    // With a prefix pointing at tables that do not exist, the menu is not built and one error
    // dialog is shown.
    SirketDonemTablePrefix = QStringLiteral("qb_9_9_");
    EXPECT_EQ(fnk_DBPopup(*m_fonk, nullptr, false), nullptr);
    EXPECT_EQ(m_shown.size(), 1);
}

} // namespace
