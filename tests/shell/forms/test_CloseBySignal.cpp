// SIGTERM and SIGINT end Pendra4 through the main window's normal close, without the close
// question: the close itself, and the real program stopped by each signal while it starts up. The
// record of the main data file that a kill leaves behind.

#include "tests/shell/forms/ShellFixture.h"

#include "data/FonkDB.h"
#include "data/VeriDosyaDurumu.h"
#include "data/common/KurulumAyar.h"
#include "data/forms/frmDbCreate.h"
#include "resources/tools/SchemaSource.h"
#include "tests/support/ProgramStart.h"

#include <QLineEdit>

#include <QProcess>
#include <QSignalSpy>
#include <QThread>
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

// A program folder as a first start leaves it: the schema file, the installation settings and a
// complete main database, made by the program's own creation check.
void completeProgramFolder(const QString& root) {
    platform::dialogs::ScriptedDialogs dialogs;
    testenv::startProgramIn(root);
    testenv::setKurulum(kurulum::IlkYoneticiSifresi, QStringLiteral("Deneme-1234*"));
    testenv::useMainAccessFile();
    schemasource::writeSchemaFile(
        root + QStringLiteral("db-quilba-opt.fdata"),
        schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt")));
    {
        testenv::ScopedForm<TfrmData> data{frmData};
        data.make();
        testenv::ScopedForm<TFonkDB> fonk{FonkDB};
        fonk.make(frmData->Bagla_AdoMainConnect);
        TfrmDbCreate form;
        form.edtTableOnEki->setText(DBConnInfo.tabloAdi_Main);
        ASSERT_TRUE(form.veriKontrol()) << dialogs.messages().join(" | ").toStdString();
    }
    testenv::endProgram();
}

// The real program on a complete folder, killed at moments spread over its start (before, while
// and after it connects): the record beside the data file is absent or complete each time, and
// once the program has connected it says the file is open, so the next start reads the file
// whole. A signal's clean end replaces it with the closing record.
TEST(MainFileRecord, IsCompleteAfterAKillAtAnyMomentAndReplacedByACleanEnd) {
    const QString built = qEnvironmentVariable("PENDRA_BINARY_DIR") + QStringLiteral("/app/Pendra4");
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << built.toStdString();
    testenv::ProgramFolder prepared;
    completeProgramFolder(prepared.path());
    if (HasFatalFailure())
        return;
    const QString dataFile = prepared.file(QStringLiteral("Veri/Pendra4_Data.fdb"));
    QFile::remove(veridurum::kayitDosyasi(dataFile)); // the creation's own connection closed it
    const QByteArray acik("durum=acik\n");
    struct Case {
        int signal;
        int delayMs; // -1: once the record says open
    };
    const Case cases[] = {{SIGKILL, 0},   {SIGKILL, 40}, {SIGKILL, 120}, {SIGKILL, 250},
                          {SIGKILL, 500}, {SIGKILL, -1}, {SIGTERM, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("signal %1 after %2 ms").arg(c.signal).arg(c.delayMs).toStdString());
        testenv::ProgramFolder folder;
        // The prepared folder's files, the program next to them.
        for (const QString& name : QDir(prepared.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(prepared.file(name), folder.file(name)));
        QDir().mkpath(folder.file(QStringLiteral("Veri")));
        for (const QString& name : QDir(prepared.file(QStringLiteral("Veri"))).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(prepared.file(QStringLiteral("Veri/") + name),
                                    folder.file(QStringLiteral("Veri/") + name)));
        const QString exe = folder.file(QStringLiteral("Pendra4"));
        ASSERT_TRUE(QFile::copy(built, exe));
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner | QFile::ExeUser);
        const QString file = folder.file(QStringLiteral("Veri/Pendra4_Data.fdb"));
        const QString kayit = veridurum::kayitDosyasi(file);
        ASSERT_FALSE(QFileInfo::exists(kayit));

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.setWorkingDirectory(folder.path());
        program.start(exe, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        if (c.delayMs >= 0) {
            QThread::msleep(static_cast<unsigned long>(c.delayMs));
        } else {
            const bool open =
                shelltest::waitUntil([&] { return shelltest::readFile(kayit).toUtf8() == acik; }, 30000);
            if (!open)
                program.kill();
            ASSERT_TRUE(open) << shelltest::readFile(kayit).toStdString();
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
        const bool ended = program.waitForFinished(30000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended);

        const QByteArray left = shelltest::readFile(kayit).toUtf8();
        if (c.signal == SIGTERM) {
            EXPECT_TRUE(left.startsWith("durum=kapali\n")) << left.data();
            EXPECT_FALSE(veridurum::tamKontrolGerekli(file)) << "the clean end vouches for the file";
            continue;
        }
        // Absent, or the whole record of an open file: never a half one, never a clean close.
        EXPECT_TRUE(!QFileInfo::exists(kayit) || left == acik) << left.data();
        EXPECT_TRUE(veridurum::tamKontrolGerekli(file));
        if (c.delayMs < 0) {
            EXPECT_EQ(left, acik);
        }
    }
}

} // namespace
