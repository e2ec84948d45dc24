// A command runs its text as it stands on its connection, with parameters.

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace platform::db;

// Executing a Command without a connection throws. The AD parameter set once stays for every later
// execute: each insert reports 1 row, and the SELECT reuses the same value and counts the two
// inserted rows.
TEST(DbCommand, RunsWithAndWithoutRowsAndNeedsAConnection) {
    testenv::ProgramFolder prog;
    Connection c;
    testenv::openNewJetFile(c, prog.file("k.fdb"));
    c.execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, AD TEXT)"));

    Command cmd;
    EXPECT_THROW(cmd.execute(), DbError);

    cmd.setConnection(&c);
    cmd.setCommandText(QStringLiteral("INSERT INTO T (AD) VALUES (:AD)"));
    cmd.parameters().set(QStringLiteral("AD"), QStringLiteral("Şişli"));
    EXPECT_EQ(cmd.execute(), 1);
    EXPECT_EQ(cmd.execute(), 1);

    cmd.setCommandText(QStringLiteral("SELECT COUNT(*) AS N FROM T WHERE AD = :AD"));
    const RecordSet rs = cmd.executeQuery();
    ASSERT_EQ(rs.rows.size(), 1);
    EXPECT_EQ(rs.value(0, QStringLiteral("N")).toInt(), 2);
}
