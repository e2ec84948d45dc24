/*
 * Exercises the process helpers on Linux. It covers name matching that ignores case and an
 * optional .exe, the process snapshot, finding and ending processes whose executable lies in the
 * installation folder, and shellOpen starting a program in a chosen folder. Fixtures copy
 * /bin/sleep or /bin/sh under test names into a temporary installation folder, set through
 * setInstallationFolderForTests. They start the copies as QProcess children and kill whatever is
 * left in TearDown. The test binary also serves as its own helper: a copy started with
 * PENDRA_PROCESS_HELPER set runs runHelperIfAsked during static initialisation and never returns
 * to the tests.
 */
#include "platform/process/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace proc = platform::process;

namespace {

// A copy of this binary started with PENDRA_PROCESS_HELPER set plays a program of its own
// installation before any test runs: "wait" idles until ended, "killall" ends every copy.
int runHelperIfAsked() {
    // This runs from a global initialiser, so the helper mode takes over before main and before
    // gtest sees any arguments.
    const QByteArray mode = qgetenv("PENDRA_PROCESS_HELPER");
    if (mode == "wait") {
        // Printing ready, and flushing it, lets the parent's waitForReadyRead know the copy is up.
        // pause then sleeps until a signal arrives, and the loop only ends when a signal ends the
        // process.
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (mode == "killall") {
        // An empty name asks terminate to end every process of this installation's executable,
        // including this one. Exit code 3 marks the case where the call came back.
        proc::terminate(QString(), 5000);
        std::_Exit(3); // only reached when the call returned
    }
    return 0;
}
// maybe_unused because the variable exists only to force the call at start-up. In a normal test
// run it is 0.
[[maybe_unused]] const int g_helper = runHelperIfAsked();

// Copies an executable and makes it executable by its owner. QFile::copy fails when the target
// already exists, so each name is copied once per temporary folder.
bool copyExecutable(const QString& from, const QString& to) {
    if (!QFile::copy(from, to))
        return false;
    return QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// canonicalFilePath resolves symbolic links and returns an empty string for a path that does not
// exist. This lets pwd output and temporary paths compare equal.
QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(install.isValid());
        ASSERT_TRUE(elsewhere.isValid());
        // Only programs whose executable lies in this folder count as installed for the process
        // code during the test.
        proc::setInstallationFolderForTests(install.path());
        ASSERT_TRUE(copyExecutable("/bin/sleep", installed("Gorvalin")));
    }
    void TearDown() override {
        // Reset before the processes are killed, so later tests fall back to the default folder.
        proc::setInstallationFolderForTests({});
        for (QProcess* p : started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill(); // our own child, by its id
                p->waitForFinished(5000);
            }
            delete p;
        }
    }
    QString installed(const QString& name) const { return install.filePath(name); }

    // started owns every QProcess, so TearDown kills and frees it even when the test fails early.
    QProcess* start(const QString& program, const QStringList& args) {
        auto* p = new QProcess;
        started.append(p);
        p->start(program, args);
        EXPECT_TRUE(p->waitForStarted(5000)) << program.toStdString();
        return p;
    }

    // QTemporaryDir replaces XXXXXX with a unique suffix, and both folders are removed when the
    // fixture ends.
    QTemporaryDir install{QDir::tempPath() + "/pendra-kurulum-XXXXXX"};
    QTemporaryDir elsewhere{QDir::tempPath() + "/pendra-baska-XXXXXX"};
    QList<QProcess*> started;
};

// A name matches by whole file name or by whole path, ignoring case, with .exe optional on either
// side and surrounding spaces trimmed. Another folder, a longer or shorter name, a suffix after
// .exe, or an empty value on either side does not match.
TEST(ProcessNames, MatchByFileNameOrFullPathIgnoringCaseAndExe) {
    const struct {
        const char* name;
        const char* exe;
        bool match;
    } cases[] = {
        {"Gorvalin.exe", "/opt/s/Gorvalin", true},
        {"GORVALIN", "/opt/s/gorvalin.exe", true},
        {"gorvalin.EXE", "/opt/s/Gorvalin.exe", true},
        {"/OPT/S/GORVALIN.EXE", "/opt/s/Gorvalin", true},
        {" Gorvalin ", "/opt/s/Gorvalin", true},
        {"/opt/x/Gorvalin", "/opt/s/Gorvalin", false},
        {"Gorvalin2", "/opt/s/Gorvalin", false},
        {"Gorv", "/opt/s/Gorvalin", false},
        {"Pendra4.exe", "/opt/s/Pendra4.exe.bak", false},
        {"", "/opt/s/Gorvalin", false},
        {"Gorvalin", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proc::nameMatches(c.name, c.exe), c.match) << c.name << " / " << c.exe;
}

// The snapshot must list this very process with its own executable path and user id. With no test
// folder set, installationFolder is the executable's folder plus a trailing slash.
TEST(ProcessSnapshot, SeesOurselves) {
    const QString self = proc::ownExecutablePath();
    ASSERT_FALSE(self.isEmpty());
    EXPECT_EQ(proc::installationFolder(), QFileInfo(self).absolutePath() + "/");
    bool found = false;
    for (const proc::ProcessInfo& p : proc::snapshot()) {
        if (p.pid == ::getpid()) {
            found = true;
            EXPECT_EQ(p.exePath, self);
            EXPECT_EQ(p.uid, ::getuid());
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(ProcessTest, IsRunningMatchesUpperCaseAndFullPathInAnyCase) {
    // Checked before the start, so the true results below come from the started copy alone.
    EXPECT_FALSE(proc::isRunning("Gorvalin.exe"));
    start(installed("Gorvalin"), {"300"});
    EXPECT_TRUE(proc::isRunning("GORVALIN.EXE"));
    EXPECT_TRUE(proc::isRunning("gorvalin"));
    // The full path written in capitals with .exe appended still matches the lower-case path on
    // disk.
    EXPECT_TRUE(proc::isRunning(installed("Gorvalin").toUpper() + ".exe"));
    EXPECT_FALSE(proc::isRunning("Gorvalin2.exe"));
    EXPECT_FALSE(proc::isRunning("sleep")); // the binary's original name is not its name here
    EXPECT_FALSE(proc::isRunning(""));
}

// A copy with the same name in another folder must be invisible to isRunning and terminate, by
// bare name and by full path alike. The installed copy is then ended, giving one match, one ended
// and lastSucceeded true.
TEST_F(ProcessTest, TerminateEndsOnlyOurInstallationsCopy) {
    const QString foreignPath = elsewhere.filePath("Gorvalin");
    ASSERT_TRUE(copyExecutable("/bin/sleep", foreignPath));
    QProcess* foreign = start(foreignPath, {"300"});
    EXPECT_FALSE(proc::isRunning("Gorvalin.exe")); // same name, another folder
    EXPECT_EQ(proc::terminate("Gorvalin.exe"), 0);
    EXPECT_EQ(proc::terminate(foreignPath), 0); // even by its full path

    QProcess* ours = start(installed("Gorvalin"), {"300"});
    const auto result = proc::terminateProcesses("GORVALIN.exe", 3000);
    EXPECT_EQ(result.matched, 1);
    EXPECT_EQ(result.ended, 1);
    EXPECT_TRUE(result.lastSucceeded);
    ASSERT_TRUE(ours->waitForFinished(5000));
    // QProcess reports a process killed by a signal as CrashExit, with the signal number as its
    // exitCode.
    EXPECT_EQ(ours->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(ours->exitCode(), SIGTERM); // ended by the polite signal

    // waitForFinished(0) returning false shows the foreign copy is still alive, not just unreaped.
    EXPECT_EQ(foreign->state(), QProcess::Running);
    EXPECT_FALSE(foreign->waitForFinished(0));
}

// With nothing matched, lastSucceeded is false rather than true by default.
TEST_F(ProcessTest, NothingMatchedEndsNothing) {
    QProcess* p = start(installed("Gorvalin"), {"300"});
    const auto result = proc::terminateProcesses("Pendra4.exe");
    EXPECT_EQ(result.matched, 0);
    EXPECT_EQ(result.ended, 0);
    EXPECT_FALSE(result.lastSucceeded);
    EXPECT_EQ(p->state(), QProcess::Running);
}

// The shell copy ignores SIGTERM, so terminate with a 200 ms grace must fall back to SIGKILL. It
// still returns 1 ended process.
TEST_F(ProcessTest, AProcessIgnoringTheSignalIsKilledAfterTheGrace) {
    ASSERT_TRUE(copyExecutable("/bin/sh", installed("Inatci")));
    QProcess* p = start(installed("Inatci"), {"-c", "trap '' TERM; echo hazir; read x"});
    ASSERT_TRUE(p->waitForReadyRead(5000)); // the trap is set before the signal comes
    EXPECT_EQ(p->readAll().trimmed(), "hazir");

    EXPECT_EQ(proc::terminate("inatci.exe", 200), 1);
    ASSERT_TRUE(p->waitForFinished(5000));
    EXPECT_EQ(p->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(p->exitCode(), SIGKILL);
}

// Starts two copies of this test binary from the installation folder. One waits and the other
// calls terminate with an empty name. The waiting copy must die by SIGTERM, and the caller must
// exit normally with code 0 instead of reaching _Exit(3).
TEST_F(ProcessTest, EmptyNameEndsEveryCopyOfTheCallerItselfLast) {
    const QString copy = installed("Kopya");
    ASSERT_TRUE(copyExecutable(proc::ownExecutablePath(), copy));

    QProcess* other = new QProcess;
    started.append(other);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PENDRA_PROCESS_HELPER", "wait");
    other->setProcessEnvironment(env);
    other->start(copy, {});
    // Waiting for ready makes sure the waiting copy is running before the killall copy takes its
    // snapshot.
    ASSERT_TRUE(other->waitForReadyRead(10000));

    QProcess* caller = new QProcess;
    started.append(caller);
    env.insert("PENDRA_PROCESS_HELPER", "killall");
    caller->setProcessEnvironment(env);
    // env still holds the systemEnvironment copy, now with the mode switched to killall.
    caller->start(copy, {});
    ASSERT_TRUE(caller->waitForFinished(20000));
    EXPECT_EQ(caller->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(caller->exitCode(), 0); // ended itself, with exit code 0

    ASSERT_TRUE(other->waitForFinished(5000));
    EXPECT_EQ(other->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(other->exitCode(), SIGTERM);
}

// Builds app/bin/yaz, a shell script that records its working folder and second argument in the
// file named by its first argument. An empty calisma folder serves as another start folder.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("app/bin"));
        ASSERT_TRUE(QDir(root.path()).mkpath("calisma"));
        script = root.filePath("app/bin/yaz");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes its folder and second argument, then renames, so a reader never sees half a file.
        f.write("#!/bin/sh\n{ pwd; echo \"$2\"; } > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n");
        f.close();
        ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Polls up to 10 s for the output file. An empty list means the file never appeared or could
    // not be read. Because the script renames its output into place, a file seen here is complete.
    static QStringList waitForLines(const QString& file) {
        if (!QTest::qWaitFor([&] { return QFile::exists(file); }, 10000))
            return {};
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir root{QDir::tempPath() + "/pendra-shell-XXXXXX"};
    QString script;
};

// The tests count a result above 32 as success. With no folder given, the program starts in its
// own folder, app/bin.
TEST_F(ShellOpenTest, StartsInTheFilesOwnFolderWithItsParameters) {
    const QString out = root.filePath("cikti 1.txt");
    // The parameter string is split like a command line. The quoted output path, which contains a
    // space, and the quoted two words reach the script as two arguments.
    EXPECT_GT(proc::shellOpen(script, "\"" + out + "\" \"iki kelime\""), 32);
    const QStringList lines = waitForLines(out);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(canonical(lines[0]), canonical(root.filePath("app/bin")));
    EXPECT_EQ(lines[1], "iki kelime");
}

TEST_F(ShellOpenTest, StartsInTheGivenFolder) {
    const QString out = root.filePath("cikti2.txt");
    EXPECT_GT(proc::shellOpen(script, out, root.filePath("calisma")), 32);
    const QStringList lines = waitForLines(out);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(canonical(lines[0]), canonical(root.filePath("calisma")));
}

TEST_F(ShellOpenTest, FindsABareExeNameInTheCurrentFolder) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.filePath("app/bin")));
    const QString out = root.filePath("cikti3.txt");
    const int rc = proc::shellOpen("yaz.exe", out); // the Windows name of the "yaz" program
    // The old current folder is restored before any check, so a failure cannot leave later tests
    // running in app/bin.
    QDir::setCurrent(before);
    EXPECT_GT(rc, 32);
    const QStringList lines = waitForLines(out);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(canonical(lines[0]), canonical(root.filePath("app/bin")));
}

// A missing program and an empty name both give kShellFileNotFound. An existing program with a
// missing start folder gives kShellPathNotFound.
TEST_F(ShellOpenTest, MissingFileOrFolderGivesTheShellsCodes) {
    EXPECT_EQ(proc::shellOpen(root.filePath("yok.exe")), proc::kShellFileNotFound);
    EXPECT_EQ(proc::shellOpen(""), proc::kShellFileNotFound);
    EXPECT_EQ(proc::shellOpen(script, {}, root.filePath("olmayan")), proc::kShellPathNotFound);
}

} // namespace
