// Start-up time of the main program on a prepared program folder (main data file present):
//  - in process: the main window created (FormCreate) with the data module, then shown (FormShow:
//    settings, database check, connect, app-ayar.ini);
//  - as a process: the staged Pendra4 started until its window is shown (PENDRA4_EXIT_AFTER_SHOW
//    makes it quit right there) on a folder with a complete main database, when the binary is
//    found next to this one (../app/Pendra4);
//  - as a process, to the login window: the staged Pendra4 started until its login window is shown
//    (PENDRA4_STOP_AT_LOGIN makes it wait there and then leave through "KAPAT"), on an empty main
//    database and on one with 1,000,000 movements, with the resident memory of the program and of
//    every process it started (the browser engine's) read while the login window is up. The goal
//    (0.3 s, 100 MB) is printed beside each figure as the ratio to it.
// Started as root, the browser engine needs its sandbox switched off, or it refuses to start.

#include "bench/BenchFolder.h"
#include "bench/BenchMain.h"
#include "bench/CariBenchData.h"
#include "data/common/zvk_fonk.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "platform/locale/Locale.h"
#include "platform/process/Process.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/forms/frmAnaForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// A program folder as a first start leaves it, with an empty main data file.
bool prepareProgramFolder(const QString& folder) {
    if (!QDir().mkpath(folder + "/Veri"))
        return false;
    const QString dataFile = folder + "/Veri/Pendra4_Data.fdb";
    if (QFileInfo::exists(dataFile))
        return true;
    try {
        platform::db::Connection::createJetDatabase(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dataFile +
            QStringLiteral(
                ";Persist Security Info=False;Jet OLEDB:Database Password=;Locale Identifier=1033"));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void BM_MainWindowCreateAndShow(benchmark::State& state) {
    QTemporaryDir dir(QDir::tempPath() + "/pendra-bench-XXXXXX");
    if (!prepareProgramFolder(dir.path())) {
        state.SkipWithError("program folder could not be prepared");
        return;
    }
    platform::dialogs::ScriptedDialogs dialogs; // the date-format notice of a non-Turkish locale
    bool connected = true;
    for (auto _ : state) {
        resetGlobals();
        platform::locale::resetFormatSettings();
        auto* main = new TfrmAnaForm(dir.path());
        frmAnaForm = main;
        frmData = new TfrmData();
        main->show();
        QCoreApplication::processEvents();
        connected = connected && main->isConnected();
        state.PauseTiming();
        delete main;
        delete frmData;
        frmData = nullptr;
        frmAnaForm = nullptr;
        dialogs.records.clear();
        state.ResumeTiming();
    }
    if (!connected)
        state.SkipWithError("the start-up did not connect");
}
BENCHMARK(BM_MainWindowCreateAndShow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ProcessStartToWindowShown(benchmark::State& state) {
    const QString built = QCoreApplication::applicationDirPath() + "/../app/Pendra4";
    if (!QFileInfo(built).isExecutable()) {
        state.SkipWithError("Pendra4 binary not found next to the benchmark");
        return;
    }
    // A complete main database, so the start runs no creation dialog.
    benchfolder::Folder folder;
    const QString exe = folder.path() + "Pendra4";
    try {
        folder.check();
    } catch (const std::exception&) {
        state.SkipWithError("program folder could not be prepared");
        return;
    }
    if (!QFile::copy(built, exe)) {
        state.SkipWithError("Pendra4 could not be copied into the program folder");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PENDRA4_EXIT_AFTER_SHOW", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A Turkish system locale: no date-format notice waits for a click.
    env.insert("LANG", "tr_TR.UTF-8");
    env.insert("LC_ALL", "tr_TR.UTF-8");
    // The bench's own home, whose regional values are already the Turkish ones (main): a start
    // after the first shows no notice.
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(exe, {});
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            state.SkipWithError("Pendra4 did not quit after showing its window");
            return;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("Pendra4 ended with an error");
            return;
        }
    }
}
BENCHMARK(BM_ProcessStartToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(20);

// Resident memory of `pid` and of every process below it, in kB (from /proc).
qint64 residentKb(qint64 pid) {
    qint64 kb = 0;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                kb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    const QStringList tasks =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                kb += residentKb(child.trimmed().toLongLong());
    }
    return kb;
}

constexpr double kLoginGoalMs = 300.0;
constexpr double kLoginGoalMb = 100.0;

// Arg 0: an empty main database; 1: one with 10,000 accounts and 1,000,000 movements.
void BM_ProcessStartToLoginWindow(benchmark::State& state) {
    const QString built = QCoreApplication::applicationDirPath() + "/../app/Pendra4";
    if (!QFileInfo(built).isExecutable()) {
        state.SkipWithError("Pendra4 binary not found next to the benchmark");
        return;
    }
    benchfolder::Folder folder;
    const QString exe = folder.path() + "Pendra4";
    try {
        folder.check();
        frmData->Bagla_AdoMainConnect->close();
        if (state.range(0) == 1)
            caribench::fill(AktifDizin.dir_veri + DBConnInfo.dbFileName);
    } catch (const std::exception&) {
        state.SkipWithError("program folder could not be prepared");
        return;
    }
    if (!QFile::copy(built, exe)) {
        state.SkipWithError("Pendra4 could not be copied into the program folder");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PENDRA4_STOP_AT_LOGIN", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", "tr_TR.UTF-8");
    env.insert("LC_ALL", "tr_TR.UTF-8");

    // One start to the login and out: what the measured starts find.
    const auto start = [&](double* ms, double* mb) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.setReadChannel(QProcess::StandardOutput);
        QElapsedTimer clock;
        clock.start();
        p.start(exe, {});
        QByteArray out;
        while (!out.contains("login\n") && p.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
        }
        const qint64 ns = clock.nsecsElapsed();
        const bool atLogin = out.contains("login\n");
        const qint64 kb = atLogin ? residentKb(p.processId()) : 0;
        p.write("\n");
        p.closeWriteChannel();
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (!atLogin || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return false;
        *ms = ns / 1e6;
        *mb = kb / 1024.0;
        return true;
    };
    double ms = 0, mb = 0, sumMs = 0, sumMb = 0;
    if (!start(&ms, &mb)) {
        state.SkipWithError("Pendra4 did not reach its login window and leave it");
        return;
    }
    for (auto _ : state) {
        if (!start(&ms, &mb)) {
            state.SkipWithError("Pendra4 did not reach its login window and leave it");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        sumMs += ms;
        sumMb += mb;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["login_ms"] = sumMs / n;
    state.counters["rss_MB"] = sumMb / n;
    state.counters["ms_per_goal"] = sumMs / n / kLoginGoalMs;
    state.counters["MB_per_goal"] = sumMb / n / kLoginGoalMb;
}
BENCHMARK(BM_ProcessStartToLoginWindow)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    // The browser engine refuses to start as root with its sandbox on; every program started here
    // inherits this.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir home(QDir::tempPath() + "/pendra-bench-home-XXXXXX");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    return benchmain::runWithWidgets(argc, argv, [] { fnk_SetTurkishLocale(); });
}
