// Several statements as one transaction (data/TekIslem.h) on a Jet file through the real
// Connection: committed when the work says so, undone when it refuses or throws, and inside a
// caller's transaction only its own part undone.

#include "data/TekIslem.h"
#include "platform/db/DbError.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using platform::db::Connection;

// Each test gets a fresh Jet file holding a single empty table T, so every TEST_F starts with no
// rows and no open transaction.
class TekIslem : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::openNewJetFile(conn, prog.file(QStringLiteral("islem.fdb")), {},
                                {QStringLiteral("CREATE TABLE T (ID INT)")});
    }
    // The insert runs straight on conn, so it joins whichever transaction is open on conn at that
    // moment; the work lambdas depend on that to be undone.
    void yaz(int id) {
        conn.execute(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"), {{QStringLiteral("ID"), id}});
    }
    // Sorting by ID lets the result be compared with the expected lists regardless of storage
    // order.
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

TEST_F(TekIslem, AllOfTheWorkOrNoneOfIt) {
    struct Case {
        const char* ne;
        std::function<bool()> is;
        bool ok;
        QString mesaj;
        QList<int> kalan;
    };
    // The cases share one file and run in order: the first commits 1 and 2, and each later case
    // still expects exactly {1, 2}, which shows that its own row (3, 4 or 5) was undone.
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
             // This return is never reached; it only makes the lambda's deduced return type bool,
             // so the lambda fits std::function<bool()>.
             return true;
         },
         false,
         QStringLiteral("HATA : Kayıt yazılamadı."),
         {1, 2}},
        {"a step throws anything else",
         [&] {
             // A std::runtime_error is caught as well, and its text gets the same "HATA : " prefix
             // that a DbError message gets.
             yaz(5);
             throw std::runtime_error("bellek yok");
             return true;
         },
         false,
         QStringLiteral("HATA : bellek yok"),
         {1, 2}},
    };
    for (const Case& c : cases) {
        const tekislem::YazmaSonucu s = tekislem::birIslemde(conn, c.is);
        EXPECT_EQ(s.ok, c.ok) << c.ne;
        EXPECT_EQ(s.mesaj, c.mesaj) << c.ne;
        EXPECT_EQ(satirlar(), c.kalan) << c.ne;
        // A depth of 0 after every case shows that neither a refusal nor an exception leaves a
        // transaction open.
        EXPECT_EQ(conn.transactionDepth(), 0) << c.ne;
    }
}

TEST_F(TekIslem, InsideTheCallersTransactionOnlyItsOwnPartIsUndone) {
    conn.beginTransaction();
    yaz(1);
    // The caller's transaction is at depth 1 here; the refused call undoes only row 2 and leaves
    // that depth as it found it, so row 1 and row 3 from the later successful call survive the
    // caller's commit.
    EXPECT_FALSE(tekislem::birIslemde(conn, [&] {
        yaz(2);
        return false;
    }));
    EXPECT_EQ(conn.transactionDepth(), 1);
    EXPECT_TRUE(tekislem::birIslemde(conn, [&] {
        yaz(3);
        return true;
    }));
    conn.commit();
    EXPECT_EQ(satirlar(), (QList<int>{1, 3}));
}

TEST_F(TekIslem, ABeginThatFailsRunsNothing) {
    bool calisti = false;
    Connection kapali; // never opened
    // The connection is never opened, so starting the transaction fails; birIslemde returns a
    // failed result carrying a message instead of throwing, and the work is never called, so
    // calisti stays false.
    const tekislem::YazmaSonucu s = tekislem::birIslemde(kapali, [&] { return calisti = true; });
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.mesaj.startsWith(QStringLiteral("HATA : "))) << s.mesaj.toStdString();
    EXPECT_FALSE(calisti);
}

TEST_F(TekIslem, GoingBackStopsAtTheDepthTaken) {
    conn.beginTransaction();
    const int derinlik = conn.transactionDepth();
    conn.beginTransaction();
    conn.beginTransaction();
    // geriAl ends open levels until the depth equals the value given: 3 down to 1, then 1 down to
    // 0, and at 0 a further call changes nothing.
    tekislem::geriAl(conn, derinlik);
    EXPECT_EQ(conn.transactionDepth(), 1);
    tekislem::geriAl(conn, 0);
    EXPECT_EQ(conn.transactionDepth(), 0);
    tekislem::geriAl(conn, 0); // nothing to end
    EXPECT_EQ(conn.transactionDepth(), 0);
}

} // namespace
