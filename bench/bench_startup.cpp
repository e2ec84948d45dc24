// Start-up time of the main program on a prepared program folder (main data file present):
//  - in process: the main window created (FormCreate) with the data module, then shown (FormShow:
//    settings, database check, connect, app-ayar.ini);
//  - as a process: the program's start (startup_probe, built beside this benchmark from the same
//    start function as Pendra4's main) until its window is shown, on a folder with a complete main
//    database;
//  - as a process, to the login window: the same start until its login window is shown, on an
//    empty main database and on one with 1,000,000 movements, with the resident memory of the
//    program and of every process it started (the browser engine's) read while the login window
//    is up, and the processor time it used until then (the figure that a loaded machine does not
//    stretch). The goal (0.3 s, 100 MB) is printed beside each figure as the ratio to it.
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

#include <functional>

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

// The program's start with the benchmark's probes, in `folder` (its program folder is its own).
QString placeProbe(const benchfolder::Folder& folder) {
    const QString built = QCoreApplication::applicationDirPath() + "/startup_probe";
    const QString exe = folder.path() + "startup_probe";
    if (!QFileInfo(built).isExecutable() || !QFile::copy(built, exe))
        return QString();
    return exe;
}

void BM_ProcessStartToWindowShown(benchmark::State& state) {
    // A complete main database, so the start runs no creation dialog.
    benchfolder::Folder folder;
    try {
        folder.check();
    } catch (const std::exception&) {
        state.SkipWithError("program folder could not be prepared");
        return;
    }
    const QString exe = placeProbe(folder);
    if (exe.isEmpty()) {
        state.SkipWithError("startup_probe not found next to the benchmark or not copied");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
        p.start(exe, {QStringLiteral("--pencere")});
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            state.SkipWithError("the program did not quit after showing its window");
            return;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("the program ended with an error");
            return;
        }
    }
}
BENCHMARK(BM_ProcessStartToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(20);

// `own(p)` summed over `pid` and every process below it (from /proc).
qint64 overProcessTree(qint64 pid, const std::function<qint64(qint64)>& own) {
    qint64 sum = own(pid);
    const QStringList tasks =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                sum += overProcessTree(child.trimmed().toLongLong(), own);
    }
    return sum;
}

// Resident memory of the process tree, in kB.
qint64 residentKb(qint64 pid) {
    return overProcessTree(pid, [](qint64 p) {
        QFile status(QStringLiteral("/proc/%1/status").arg(p));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return qint64(0);
    });
}

// Processor time (user and system) the process tree has used so far, in ms: on a machine that
// others load, the elapsed time to the login says more about them than about the start.
qint64 cpuMs(qint64 pid) {
    static const long ticks = sysconf(_SC_CLK_TCK);
    return overProcessTree(pid, [](qint64 p) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
        if (!stat.open(QIODevice::ReadOnly))
            return qint64(0);
        const QByteArray line = stat.readAll();
        // After the command name in parentheses: state, then utime and stime as fields 12 and 13.
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return f.size() > 12 ? (f[11].toLongLong() + f[12].toLongLong()) * 1000 / ticks : qint64(0);
    });
}

constexpr double kLoginGoalMs = 300.0;
constexpr double kLoginGoalMb = 100.0;

// Arg 0: an empty main database; 1: one with 10,000 accounts and 1,000,000 movements.
void BM_ProcessStartToLoginWindow(benchmark::State& state) {
    benchfolder::Folder folder;
    try {
        folder.check();
        frmData->Bagla_AdoMainConnect->close();
        if (state.range(0) == 1)
            caribench::fill(AktifDizin.dir_veri + DBConnInfo.dbFileName);
    } catch (const std::exception&) {
        state.SkipWithError("program folder could not be prepared");
        return;
    }
    const QString exe = placeProbe(folder);
    if (exe.isEmpty()) {
        state.SkipWithError("startup_probe not found next to the benchmark or not copied");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", "tr_TR.UTF-8");
    env.insert("LC_ALL", "tr_TR.UTF-8");

    // One start to the login and out: what the measured starts find.
    const auto start = [&](double* ms, double* mb, double* cpu) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.setReadChannel(QProcess::StandardOutput);
        QElapsedTimer clock;
        clock.start();
        p.start(exe, {QStringLiteral("--giris")});
        QByteArray out;
        while (!out.contains("login\n") && p.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
        }
        const qint64 ns = clock.nsecsElapsed();
        const bool atLogin = out.contains("login\n");
        const qint64 kb = atLogin ? residentKb(p.processId()) : 0;
        const qint64 cpuAtLogin = atLogin ? cpuMs(p.processId()) : 0;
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
        *cpu = double(cpuAtLogin);
        return true;
    };
    double ms = 0, mb = 0, cpu = 0, sumMs = 0, sumMb = 0, sumCpu = 0;
    if (!start(&ms, &mb, &cpu)) {
        state.SkipWithError("the program did not reach its login window and leave it");
        return;
    }
    for (auto _ : state) {
        if (!start(&ms, &mb, &cpu)) {
            state.SkipWithError("the program did not reach its login window and leave it");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        sumMs += ms;
        sumMb += mb;
        sumCpu += cpu;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["login_ms"] = sumMs / n;
    state.counters["rss_MB"] = sumMb / n;
    state.counters["cpu_ms"] = sumCpu / n;
    state.counters["ms_per_goal"] = sumMs / n / kLoginGoalMs;
    state.counters["MB_per_goal"] = sumMb / n / kLoginGoalMb;
    state.counters["cpu_ms_per_goal"] = sumCpu / n / kLoginGoalMs;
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
