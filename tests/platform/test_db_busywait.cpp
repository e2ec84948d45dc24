// A Jet file another program holds locked: a statement waits for it, well past the five seconds
// SQLite's own wait gave, and goes through once the file is free. Reads wait as writes do, so a
// saved row is never followed by a lock error from its reload.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "tests/support/JetFile.h"
#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <memory>

using namespace platform::db;

namespace {

// One workstation: a statement on a connection of its own thread, timed.
struct Workstation {
    std::unique_ptr<QThread> thread;
    std::atomic<qint64> tookMs{-1};
    QString error;
    int rows = -1;
};

void start(Workstation& w, const QString& connStr, bool write) {
    w.thread.reset(QThread::create([&w, connStr, write] {
        Connection conn;
        conn.setConnectionString(connStr);
        QElapsedTimer clock;
        clock.start();
        try {
            conn.open(); // its first read waits already
            if (write) { // as a post: a transaction, its statement, the commit
                conn.beginTransaction();
                conn.execute(QStringLiteral("INSERT INTO T (ID, AD) VALUES (2, 'ikinci')"));
                conn.commit();
            } else {
                w.rows = static_cast<int>(conn.executeQuery(QStringLiteral("SELECT ID FROM T")).rows.size());
            }
        } catch (const DbError& e) {
            w.error = e.message();
        }
        w.tookMs = clock.isValid() ? clock.elapsed() : 0;
    }));
    w.thread->start();
}

TEST(JetBusyWait, AWriteAndAReadWaitPastFiveSecondsForALockedFileAndThenGoThrough) {
    testenv::ProgramFolder prog;
    const QString file = prog.file(QStringLiteral("busy.fdb"));
    const QString connStr = testenv::jetConnectionString(file);
    Connection::createJetDatabase(connStr);
    {
        Connection setup;
        setup.setConnectionString(connStr);
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE T (ID INTEGER, AD VARCHAR(20))"));
        setup.execute(QStringLiteral("INSERT INTO T (ID, AD) VALUES (1, 'ilk')"));
    }
    // The other program holds the whole file, as a long commit does: readers wait too.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const qint64 waitedBefore = Connection::busyWaitedMs();
    Workstation writer;
    Workstation reader;
    start(writer, connStr, true);
    start(reader, connStr, false);
    // Free the file once both have waited longer than the old bound of five seconds.
    const QDeadlineTimer deadline(60000);
    while (Connection::busyWaitedMs() - waitedBefore < 2 * 5500 && !deadline.hasExpired() &&
           (writer.tookMs < 0 || reader.tookMs < 0))
        QThread::msleep(10);
    EXPECT_LT(writer.tookMs, 0) << "the write gave up: " << writer.error.toStdString();
    EXPECT_LT(reader.tookMs, 0) << "the read gave up: " << reader.error.toStdString();
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    ASSERT_TRUE(writer.thread->wait(QDeadlineTimer(60000)));
    ASSERT_TRUE(reader.thread->wait(QDeadlineTimer(60000)));
    EXPECT_TRUE(writer.error.isEmpty()) << writer.error.toStdString();
    EXPECT_TRUE(reader.error.isEmpty()) << reader.error.toStdString();
    EXPECT_GE(writer.tookMs, 5000);
    EXPECT_GE(reader.tookMs, 5000);
    EXPECT_GE(reader.rows, 1);
    Connection check;
    check.setConnectionString(connStr);
    check.open();
    EXPECT_EQ(check.executeQuery(QStringLiteral("SELECT ID FROM T")).rows.size(), 2);
}

} // namespace
