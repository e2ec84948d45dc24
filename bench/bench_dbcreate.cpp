// Database creation from the full shipped schema, and the no-op upgrade of an existing database
// (a marked start on a database that already has everything).

#include "data/FonkDB.h"
#include "data/common/KurulumAyar.h"
#include "data/common/SifreHash.h"
#include "data/frmData.h"
#include "data/frmDbCreate.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/ini/IniFile.h"
#include "resources/tools/SchemaSource.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A program folder with the schema file, the installation settings and the data modules.
class Folder {
public:
    Folder() {
        const QString root = m_dir.path() + QLatin1Char('/');
        resetGlobals();
        AktifDizin.dir_Root = root;
        AktifDizin.dir_veri = root + QStringLiteral("Veri/");
        AktifDizin.dir_appdata = root + QStringLiteral("app-data/");
        QDir().mkpath(AktifDizin.dir_veri);
        QDir().mkpath(AktifDizin.dir_appdata);
        kurulum::setFolder(root);
        platform::ini::IniFile(kurulum::fileName())
            .writeString(QStringLiteral("kurulum"), QLatin1String(kurulum::IlkYoneticiSifresi),
                         QStringLiteral("bench-1234"));
        DBConnInfo.Db_Type = QStringLiteral("Access");
        DBConnInfo.dbFileDir = AktifDizin.dir_veri;
        DBConnInfo.dbFileName = QStringLiteral("Pendra4_Data.fdb");
        DBConnInfo.tabloAdi_Main = QStringLiteral("qb_");

        const QString source = QFileInfo(QStringLiteral(__FILE__))
                                   .dir()
                                   .filePath(QStringLiteral("../resources/db-quilba-opt.txt"));
        schemasource::writeSchemaFile(root + QStringLiteral("db-quilba-opt.fdata"),
                                      schemasource::parseFile(source));

        m_data = std::make_unique<TfrmData>();
        frmData = m_data.get();
        m_fonk = std::make_unique<TFonkDB>(frmData->Bagla_AdoMainConnect);
        FonkDB = m_fonk.get();
    }
    ~Folder() {
        FonkDB = nullptr;
        frmData = nullptr;
        kurulum::setFolder({});
        resetGlobals();
    }

    void check() {
        TfrmDbCreate form;
        form.edtTableOnEki->setText(DBConnInfo.tabloAdi_Main);
        if (!form.veriKontrol())
            throw std::runtime_error("check stopped");
    }
    void removeMainFile() { QFile::remove(AktifDizin.dir_veri + DBConnInfo.dbFileName); }
    void setMarker() {
        QFile(AktifDizin.dir_Root + QStringLiteral("_update.file")).open(QIODevice::WriteOnly);
    }

private:
    QTemporaryDir m_dir;
    platform::dialogs::ScriptedDialogs m_dialogs;
    std::unique_ptr<TfrmData> m_data;
    std::unique_ptr<TFonkDB> m_fonk;
};

void BM_CreateFreshDatabase(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        state.PauseTiming();
        folder.removeMainFile();
        state.ResumeTiming();
        folder.check();
    }
}
BENCHMARK(BM_CreateFreshDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UpgradeUnchangedDatabase(benchmark::State& state) {
    Folder folder;
    folder.check();
    folder.setMarker();
    for (auto _ : state)
        folder.check();
}
BENCHMARK(BM_UpgradeUnchangedDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// The share of the administrator's password verifier in a fresh creation.
void BM_AdministratorPasswordHash(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(sifrehash::hashPassword(QStringLiteral("bench-1234")));
}
BENCHMARK(BM_AdministratorPasswordHash)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
