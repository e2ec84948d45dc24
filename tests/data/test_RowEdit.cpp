// The step before a card form writes into its row (data/RowEdit.h), on a Jet file through the real
// Connection and Query: a browsed row goes into edit, a row already being written stays as it is,
// and a closed or empty query is refused without a new row being started.

#include "data/RowEdit.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::db::Connection;
using platform::db::Query;

class RowEdit : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::openNewJetFile(conn, prog.file(QStringLiteral("satir.fdb")), {},
                                {QStringLiteral("CREATE TABLE T (ID INT, AD VARCHAR(20))"),
                                 QStringLiteral("INSERT INTO T (ID, AD) VALUES (1, 'bir')")});
    }
    void open(Query& q, const QString& where) {
        q.setConnection(&conn);
        q.setSql(QStringLiteral("SELECT ID, AD FROM T WHERE ") + where);
        q.setUpdateTable(QStringLiteral("T"), QStringLiteral("ID"));
        q.open();
    }

    testenv::ProgramFolder prog;
    Connection conn;
};

TEST_F(RowEdit, OnlyARowThatIsThereIsPutInEdit) {
    struct Case {
        const char* ne;
        std::function<void(Query&)> hazirla;
        bool ok;
        Query::State sonra;
        int satirSayisi; // stored rows seen
        QString ad = {}; // what the row holds afterwards: a value typed before is kept
    };
    const Case cases[] = {
        {"a closed query", [](Query&) {}, false, Query::State::Inactive, 0},
        {"an empty query stays empty", [&](Query& q) { open(q, QStringLiteral("ID = 0")); }, false,
         Query::State::Browse, 0},
        {"a browsed row goes into edit", [&](Query& q) { open(q, QStringLiteral("ID = 1")); }, true,
         Query::State::Edit, 1, QStringLiteral("bir")},
        {"a row in edit stays in edit",
         [&](Query& q) {
             open(q, QStringLiteral("ID = 1"));
             q.edit();
             q.setValue(QStringLiteral("AD"), QStringLiteral("iki"));
         },
         true, Query::State::Edit, 1, QStringLiteral("iki")},
        {"a new row stays new",
         [&](Query& q) {
             open(q, QStringLiteral("ID = 0"));
             q.append();
         },
         true, Query::State::Insert, 0}, // the pending row is not counted until it is posted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ne);
        Query q;
        c.hazirla(q);
        EXPECT_EQ(rowedit::ensureEditing(q), c.ok);
        EXPECT_EQ(q.state(), c.sonra);
        if (q.isOpen())
            EXPECT_EQ(q.recordCount(), c.satirSayisi);
        if (!c.ad.isEmpty())
            EXPECT_EQ(q.value(QStringLiteral("AD")).toString(), c.ad);
    }
}

} // namespace
