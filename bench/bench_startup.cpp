// Start-up time of the main program on a prepared program folder (main data file present):
//  - in process: the main window created (FormCreate) with the data module, then shown (FormShow:
//    settings, database check, connect, app-ayar.ini);
//  - as a process: the staged Pendra4 started until its window is shown (PENDRA4_EXIT_AFTER_SHOW
//    makes it quit right there) on a folder with a complete main database, when the binary is
//    found next to this one (../app/Pendra4).

#include "bench/BenchFolder.h"
#include "bench/BenchMain.h"
#include "data/common/zvk_fonk.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/locale/Locale.h"
#include "platform/process/Process.h"
#include "shell/AppForms.h"
#include "shell/EntryPoints.h"
#include "shell/forms/frmAnaForm.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + "/pendra-bench-home-XXXXXX");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    return benchmain::runWithWidgets(argc, argv, [] { fnk_SetTurkishLocale(); });
}
