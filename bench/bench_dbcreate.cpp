// Database creation from the full shipped schema, and the no-op upgrade of an existing database
// (a marked start on a database that already has everything).

#include "bench/BenchFolder.h"
#include "bench/BenchMain.h"
#include "data/common/SifreHash.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_CreateFreshDatabase(benchmark::State& state) {
    benchfolder::Folder folder;
    for (auto _ : state) {
        state.PauseTiming();
        folder.removeMainFile();
        state.ResumeTiming();
        folder.check();
    }
}
BENCHMARK(BM_CreateFreshDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UpgradeUnchangedDatabase(benchmark::State& state) {
    benchfolder::Folder folder;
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
    return benchmain::runWithWidgets(argc, argv);
}
