// Several statements as one transaction (data/Transaction.h) on a Jet file through the real
// Connection: committed when the work says so, undone when it refuses or throws, and inside a
// caller's transaction only its own part undone.

#include "data/Transaction.h"
#include "platform/db/DbError.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using platform::db::Connection;

// For every test the fixture opens a new Jet file with the single-column table T, so rows and
// transaction depth always start from zero.
class Transaction : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::openNewJetFile(conn, prog.file(QStringLiteral("islem.fdb")), {},
                                {QStringLiteral("CREATE TABLE T (ID INT)")});
    }
    // yaz writes through the same conn that birIslemde controls, so its row belongs to whatever
    // transaction is open when it runs.
    void yaz(int id) {
        conn.execute(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"), {{QStringLiteral("ID"), id}});
    }
    // The rows are read back ordered by ID, so the comparison with kalan does not depend on the
    // order in which they were stored.
    QList<int> satirlar() {
        QList<int> out;
        const auto rs = conn.executeQuery(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
        for (int i = 0; i < rs.rowCount(); ++i)
            out << rs.value(i, QStringLiteral("ID")).toInt();
        return out;
    }

    testenv::ProgramFolder prog;
    Connection conn;
};

TEST_F(Transaction, AllOfTheWorkOrNoneOfIt) {
    struct Case {
        const char* ne;
        std::function<bool()> is;
        bool ok;
        QString mesaj;
        QList<int> kalan;
    };
    // These cases run one after another on the same file: after the first commits 1 and 2, every
    // following case expects {1, 2} again, proving that its single write was rolled away.
    const Case cases[] = {
        {"the work goes through",
         [&] {
             yaz(1);
             yaz(2);
             return true;
         },
         true,
         {},
         {1, 2}},
        {"the work refuses after a write",
         [&] {
             yaz(3);
             return false;
         },
         false,
         {},
         {1, 2}},
        {"a step throws our error",
         [&] {
             yaz(4);
             throw platform::db::DbError(QStringLiteral("Kayıt yazılamadı."));
             // The unreachable return gives the lambda a bool return type, which
             // std::function<bool()> needs; without it the lambda would return void.
             return true;
         },
         false,
         QStringLiteral("HATA : Kayıt yazılamadı."),
         {1, 2}},
        {"a step throws anything else",
         [&] {
             // Any std::exception-derived error is reported like a DbError: the result is false
             // and the message is its text after "HATA : ".
             yaz(5);
             throw std::runtime_error("bellek yok");
             return true;
         },
         false,
         QStringLiteral("HATA : bellek yok"),
         {1, 2}},
    };
    for (const Case& c : cases) {
        const transaction::YazmaSonucu s = transaction::birIslemde(conn, c.is);
        EXPECT_EQ(s.ok, c.ok) << c.ne;
        EXPECT_EQ(s.mesaj, c.mesaj) << c.ne;
        EXPECT_EQ(satirlar(), c.kalan) << c.ne;
        // Depth 0 after each case means every path through birIslemde, including a throw, ends the
        // transaction it began.
        EXPECT_EQ(conn.transactionDepth(), 0) << c.ne;
    }
}

TEST_F(Transaction, InsideTheCallersTransactionOnlyItsOwnPartIsUndone) {
    conn.beginTransaction();
    yaz(1);
    // Inside the caller's transaction at depth 1, the refusal removes only row 2 and keeps depth
    // 1; the caller's commit then keeps row 1 and the row 3 written by the accepted call.
    EXPECT_FALSE(transaction::birIslemde(conn, [&] {
        yaz(2);
        return false;
    }));
    EXPECT_EQ(conn.transactionDepth(), 1);
    EXPECT_TRUE(transaction::birIslemde(conn, [&] {
        yaz(3);
        return true;
    }));
    conn.commit();
    EXPECT_EQ(satirlar(), (QList<int>{1, 3}));
}

TEST_F(Transaction, ABeginThatFailsRunsNothing) {
    bool calisti = false;
    Connection kapali; // never opened
    // The never-opened connection makes the begin fail, so the result is false with a "HATA : "
    // message, and the lambda, which would set calisti and return true, never runs.
    const transaction::YazmaSonucu s = transaction::birIslemde(kapali, [&] { return calisti = true; });
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.mesaj.startsWith(QStringLiteral("HATA : "))) << s.mesaj.toStdString();
    EXPECT_FALSE(calisti);
}

TEST_F(Transaction, GoingBackStopsAtTheDepthTaken) {
    conn.beginTransaction();
    const int derinlik = conn.transactionDepth();
    conn.beginTransaction();
    conn.beginTransaction();
    // Starting from depth 3, geriAl stops at the depth passed in, here 1; called with 0 it unwinds
    // the rest, and called again at 0 it does nothing.
    transaction::geriAl(conn, derinlik);
    EXPECT_EQ(conn.transactionDepth(), 1);
    transaction::geriAl(conn, 0);
    EXPECT_EQ(conn.transactionDepth(), 0);
    transaction::geriAl(conn, 0); // nothing to end
    EXPECT_EQ(conn.transactionDepth(), 0);
}

} // namespace
