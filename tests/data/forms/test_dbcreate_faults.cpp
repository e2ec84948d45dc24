// A first start that stops anywhere (a failing statement, a kill) leaves a folder the next start
// completes; a file missing a table, a column or a first record is completed; two programs seeding
// one file at once add each first record once.

#include "tests/data/forms/DbCreateFixture.h"
#include "tests/support/StatementFaults.h"

#include <QCoreApplication>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

namespace {

using namespace dbcreatetest;

TEST_F(DbCreate, AFirstStartStoppedAtAnyStatementIsCompletedOrRebuiltByTheNext) {
    writeSchema(kSmallSchema);
    const qint64 before = testenv::statementsRun();
    {
        auto form = newForm();
        ASSERT_EQ(createCompany(*form), QDialog::Accepted);
    }
    const qint64 steps = testenv::statementsRun() - before;
    ASSERT_GT(steps, 30);

    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        QFile::remove(mainPath());
        testenv::failNthStatement(failAt);
        try {
            auto form = newForm();
            createCompany(*form);
        } catch (const DbError&) {
        }
        testenv::failNthStatement(0);
        nextStart();
        expectComplete();
        if (HasFailure())
            break;
    }
}

TEST_F(DbCreate, AFileThatLacksATableAColumnOrAFirstRecordIsCompletedAtTheNextStart) {
    writeSchema(kSmallSchema);
    struct Case {
        const char* damage;
        int tables; // a new period gets its own tables beside the old ones
    };
    const Case cases[] = {
        {"DELETE FROM QB_KULLANICI", 4},
        {"DELETE FROM QB_SIRKETDONEM", 5},
        {"DELETE FROM QB_SIRKETKARTI", 5},
        {"DROP TABLE QB_1_1_CARIHAREKET", 4},
        {"ALTER TABLE QB_KULLANICI DROP COLUMN SIFRE", 4},
    };
    for (const auto& [damage, tables] : cases) {
        SCOPED_TRACE(damage);
        QFile::remove(mainPath());
        {
            auto form = newForm();
            ASSERT_EQ(createCompany(*form), QDialog::Accepted);
        }
        {
            auto conn = mainConnection();
            conn->execute(QLatin1String(damage));
            if (QByteArray(damage).contains("SIRKETKARTI"))
                conn->execute(QStringLiteral("DELETE FROM QB_SIRKETDONEM"));
        }
        EXPECT_TRUE(TfrmDbCreate::kontrolGerekli());
        nextStart();
        expectComplete(tables);
    }
}

TEST_F(DbCreate, TwoProgramsSeedingOneFileAtOnceAddOneOfEachFirstRecord) {
    writeSchema(kSmallSchema);
    {
        auto form = newForm();
        ASSERT_EQ(createCompany(*form), QDialog::Accepted);
        auto conn = mainConnection();
        for (const char* table : {"QB_KULLANICI", "QB_SIRKETDONEM", "QB_SIRKETKARTI"})
            conn->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

    // This program's check runs on a thread of its own; the other program is this thread. When the
    // check has found no administrator and asks for the password, the other program seeds all
    // three rows in its write transaction and commits while the check goes on.
    std::promise<void> asked;
    std::promise<void> otherSeeded;
    QString checkError;
    bool checkDone = false;
    std::thread check([&] {
        Connection work;
        Connection schema;
        verikurulum::VeriKurulum kurulum(work, schema);
        kurulum.yoneticiSifresi = [&] {
            asked.set_value();
            otherSeeded.get_future().wait_for(std::chrono::seconds(30));
            return kAdminPassword;
        };
        try {
            checkDone =
                kurulum.veriKontrol({QStringLiteral("Bu Program"), {}, {}, {}, {}, {}, QStringLiteral("TRY")},
                                    QStringLiteral("qb_"));
        } catch (const DbError& e) {
            checkError = e.message();
        }
    });
    const bool wasAsked = asked.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(wasAsked);
    {
        auto other = mainConnection();
        other->beginTransaction();
        other->execute(QStringLiteral("INSERT INTO QB_SIRKETKARTI (SIRKETADI) VALUES ('Diğer Program')"));
        const int sirketId = other->lastInsertId().toInt();
        other->execute(
            QStringLiteral("INSERT INTO QB_SIRKETDONEM (BAGLISIRKETID, DONEMKODU) VALUES (:ID, '2031')"),
            platform::db::Params{{QStringLiteral("ID"), sirketId}});
        other->execute(
            QStringLiteral("INSERT INTO QB_KULLANICI (KULLANICIADI, ADMIN) VALUES ('admin', True)"));
        otherSeeded.set_value();
        other->commit();
    }
    check.join();
    EXPECT_TRUE(checkDone) << checkError.toStdString();

    auto conn = mainConnection();
    EXPECT_EQ(rowsOf(*conn, "QB_SIRKETKARTI"), 1);
    EXPECT_EQ(rowsOf(*conn, "QB_SIRKETDONEM"), 1);
    EXPECT_EQ(rowsOf(*conn, "QB_KULLANICI"), 1);
    EXPECT_EQ(conn->executeQuery(QStringLiteral("Select SIRKETADI From QB_SIRKETKARTI"))
                  .value(0, QStringLiteral("SIRKETADI"))
                  .toString(),
              QStringLiteral("Diğer Program"));
}

TEST_F(DbCreate, AProgramKilledDuringItsFirstStartLeavesAFolderTheNextStartCompletes) {
    writeSchema(kSmallSchema);
    const char* points[] = {
        "kolon:5",                                   // among the main tables
        "Şirket Oluşturuldu ",                       // inside the seeds' transaction
        "QB_1_1_CARIHAREKET : Tablo Kontrol Edildi", // among the period's tables
    };
    for (const char* point : points) {
        SCOPED_TRACE(point);
        QFile::remove(mainPath());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PENDRA_KILL_FOLDER"), m_prog.path());
        env.insert(QStringLiteral("PENDRA_KILL_AT"), QString::fromUtf8(point));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DbCreateKillChild.*")});
        ASSERT_TRUE(child.waitForStarted(30000));
        QByteArray out;
        while (!out.contains("DURDU\n") && child.waitForReadyRead(60000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("DURDU\n")) << out.toStdString();
        child.kill(); // SIGKILL: nothing of the child's clean-up runs
        ASSERT_TRUE(child.waitForFinished(30000));

        EXPECT_FALSE(QFile::exists(mainPath())) << "a half-built file must not have the main file's name";
        nextStart();
        expectComplete();
    }
}

// The kill test's child: a first start on the parent's folder that stops at the named point, says
// so on its output and waits there until it is killed.
TEST(DbCreateKillChild, FirstStartStopsAndWaits) {
    const QString folder = qEnvironmentVariable("PENDRA_KILL_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the kill test";
    const QString stopAt = qEnvironmentVariable("PENDRA_KILL_AT");
    useFolder(folder);
    platform::dialogs::ScriptedDialogs dialogs;
    TfrmData data;
    frmData = &data;
    TFonkDB fonk(data.Bagla_AdoMainConnect);
    FonkDB = &fonk;

    const auto stop = [] {
        std::fputs("DURDU\n", stdout);
        std::fflush(stdout);
        std::getchar(); // blocks until the parent kills this process
    };
    int columns = 0;
    Connection work;
    Connection schema;
    verikurulum::VeriKurulum kurulum(work, schema);
    kurulum.onLog = [&](const QString& line) {
        if (line == stopAt)
            stop();
    };
    kurulum.onColumn = [&] {
        if (stopAt == QStringLiteral("kolon:") + QString::number(++columns))
            stop();
    };
    kurulum.yoneticiSifresi = [] { return kAdminPassword; };
    kurulum.veriKontrol({QStringLiteral("Öldürülen"), {}, {}, {}, {}, {}, QStringLiteral("TRY")},
                        QStringLiteral("qb_"));
    ADD_FAILURE() << "the check ran to its end without stopping at " << stopAt.toStdString();
}

} // namespace
