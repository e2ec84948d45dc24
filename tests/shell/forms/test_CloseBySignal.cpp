// SIGTERM and SIGINT end Pendra4 through the main window's normal close, without the close
// question: the close itself, and the real program stopped by each signal while it starts up.

#include "tests/shell/forms/ShellFixture.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>

namespace {

using shelltest::ShellFixture;

class CloseBySignal : public ShellFixture {};

TEST_F(CloseBySignal, ClosesWithoutTheQuestionAndOnlyOnce) {
    createDataFile();
    createForms();
    form->show();
    ASSERT_TRUE(form->isVisible());
    dialogs.records.clear();
    QSignalSpy closed(form.get(), &TfrmAnaForm::programClosed);

    form->closeBySignal(SIGTERM);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_TRUE(form->programEndRequested());
    EXPECT_EQ(form->programExitCode(), 0);
    EXPECT_FALSE(form->tmrShow->isActive()); // the start timer's login does not follow

    form->closeBySignal(SIGINT);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(dialogs.records.isEmpty());
}

// The real program in a fresh program folder of its own, stopped while it starts up (folders
// made, database creation ahead or on screen). It must end by itself with code 0: killed by
// the signal it would end with a crash status, and a close question would keep it up.
TEST_F(CloseBySignal, ThePendra4ProgramEndsNormallyOnEachSignal) {
    const QString built = qEnvironmentVariable("PENDRA_BINARY_DIR") + QStringLiteral("/app/Pendra4");
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << built.toStdString();
    for (const int s : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(s);
        testenv::ProgramFolder folder;
        const QString exe = folder.file(QStringLiteral("Pendra4"));
        ASSERT_TRUE(QFile::copy(built, exe));
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner | QFile::ExeUser);

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.setWorkingDirectory(folder.path());
        program.start(exe, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The start folders come after the handlers are in place.
        const bool up = shelltest::waitUntil(
            [&] { return QFileInfo(folder.file(QStringLiteral("Veri"))).isDir(); }, 30000);
        if (!up)
            program.kill();
        ASSERT_TRUE(up);
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), s), 0);
        const bool ended = program.waitForFinished(30000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << "still running after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

} // namespace
