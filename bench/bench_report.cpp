// A 10,000-row list report (groups, group totals, page totals and the page count, so two layout
// passes) laid out into pages and written as a PDF; the layout alone, the PDF alone, and the heap
// the prepared pages hold, with the process's peak resident size at the end.

#include "bench/BenchMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRender.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

using platform::db::Connection;
using platform::db::Query;
using namespace platform::report;

namespace {

constexpr int kRows = 10000;

// Groups break on GRUP, and the summary and page footer sum TUTAR; [TotalPages#] is only known
// once every page has been laid out.
const char* kTemplate = R"(<report title="Liste"><page/>
  <reportTitle height="15"><text width="190" height="10" size="14" bold="1">HAREKET LİSTESİ</text></reportTitle>
  <columnHeader height="6">
    <text width="15" height="6" bold="1" frame="1" fill="#e6e6e6">SN</text>
    <text left="15" width="95" height="6" bold="1" frame="1" fill="#e6e6e6">AÇIKLAMA</text>
    <text left="110" width="40" height="6" bold="1" frame="1" fill="#e6e6e6" align="right">TARİH</text>
    <text left="150" width="40" height="6" bold="1" frame="1" fill="#e6e6e6" align="right">TUTAR</text>
  </columnHeader>
  <masterData name="M" dataset="Liste" height="5">
    <group condition="[Liste.&quot;GRUP&quot;]">
      <header height="6"><text width="190" height="6" bold="1">Grup: [Liste."GRUP"]</text></header>
      <footer height="6"><text left="110" width="80" height="6" bold="1" align="right" format="###,###,##0.00">[SUM(Liste."TUTAR")]</text></footer>
    </group>
    <text width="15" height="5" size="8" align="right">[Line#]</text>
    <text left="15" width="95" height="5" size="8">[Liste."ACIKLAMA"]</text>
    <text left="110" width="40" height="5" size="8" align="right">[Liste."TARIH"]</text>
    <text left="150" width="40" height="5" size="8" align="right" format="###,###,##0.00">[Liste."TUTAR"]</text>
  </masterData>
  <summary height="8"><text left="110" width="80" height="8" bold="1" align="right" format="###,###,##0.00">[SUM(Liste."TUTAR")]</text></summary>
  <pageFooter height="8">
    <text width="100" height="5" size="8" format="###,###,##0.00">Sayfa toplamı [SUM(Liste."TUTAR")]</text>
    <text left="100" width="90" height="5" size="8" align="right">Sayfa [Page#] / [TotalPages#]</text>
  </pageFooter>
</report>)";

struct Fixture {
    // All of the setup runs once, because fixture() keeps one static instance, and it happens
    // before any timed loop starts.
    Fixture() {
        const QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                           dir.filePath("r.fdb") +
                           QStringLiteral(";Jet OLEDB:Database Password=;Locale Identifier=1033");
        // The database file has to exist in the temporary folder before the connection can open
        // it.
        Connection::createJetDatabase(cs);
        conn.setConnectionString(cs);
        conn.open();
        conn.execute("CREATE TABLE HAR (ID INTEGER PRIMARY KEY, GRUP VARCHAR(20), ACIKLAMA VARCHAR(100), "
                     "TARIH DATETIME, TUTAR FLOAT)");
        // All 10,000 inserts share one transaction, which is committed below.
        conn.beginTransaction();
        // GRUP changes every 500 rows, giving 20 groups: i=500 gives "Grup 01" and i=501 gives
        // "Grup 02". TARIH cycles through 365 days. TUTAR is i*1.25, so the summary total is
        // 1.25*10000*10001/2 = 62,506,250.
        for (int i = 1; i <= kRows; ++i)
            conn.execute("INSERT INTO HAR VALUES (:I, :G, :A, :T, :U)",
                         {{"I", i},
                          {"G", QStringLiteral("Grup %1").arg((i - 1) / 500 + 1, 2, 10, QLatin1Char('0'))},
                          {"A", QStringLiteral("Hareket açıklaması %1 — Işık Gıda Ltd. Şti.").arg(i)},
                          {"T", QDate(2024, 1, 1).addDays(i % 365)},
                          {"U", i * 1.25}});
        conn.commit();
        query.setConnection(&conn);
        // Ordering by ID keeps each group's rows together, because GRUP only increases with ID.
        query.setSql("SELECT * FROM HAR ORDER BY ID");
        query.open();
        report.setTemplate(ReportTemplate::parse(kTemplate));
        // The name "Liste" must match the template's dataset attribute and its field prefix.
        report.registerDataset("Liste", &query);
    }
    // dir is declared first, so it is destroyed last, after the connection on its file has been
    // destroyed.
    QTemporaryDir dir;
    Connection conn;
    Query query;
    Report report;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// This is live heap as glibc counts it: bytes in use in the arenas plus bytes in mmapped blocks.
long heapBytes() {
    const struct mallinfo2 mi = mallinfo2();
    return static_cast<long>(mi.uordblks + mi.hblkhd);
}

void BM_LayoutTenThousandRows(benchmark::State& state) {
    Fixture& f = fixture();
    int pages = 0;
    for (auto _ : state) {
        // The difference is read while p is still alive, so it counts the heap the prepared pages
        // hold. Each iteration overwrites the counter, so the last one is reported.
        const long before = heapBytes();
        PreparedReport p = f.report.prepare();
        pages = static_cast<int>(p.pages.size());
        state.counters["pages_heap_MB"] = double(heapBytes() - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(p);
    }
    state.counters["pages"] = pages;
}

void BM_PdfOfTenThousandRows(benchmark::State& state) {
    Fixture& f = fixture();
    // The layout happens once, outside the loop, so only the PDF writing is timed.
    const PreparedReport p = f.report.prepare();
    const QString file = f.dir.filePath("liste.pdf");
    for (auto _ : state)
        exportPdf(p, file);
    // This is the size of the last export in MiB.
    state.counters["pdf_MB"] = QFileInfo(file).size() / (1024.0 * 1024.0);
}

void BM_LayoutAndPdf(benchmark::State& state) {
    Fixture& f = fixture();
    const QString file = f.dir.filePath("liste2.pdf");
    for (auto _ : state)
        exportPdf(f.report.prepare(), file);
    struct rusage ru {};
    // On Linux ru_maxrss is in kilobytes. It is the peak of the whole process so far, so it also
    // covers the benchmarks that ran before this one.
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MB"] = ru.ru_maxrss / 1024.0;
}

} // namespace

// The iteration counts are fixed, because each iteration lays out or writes all 10,000 rows.
BENCHMARK(BM_LayoutTenThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfOfTenThousandRows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    return benchmain::runWithWidgets(argc, argv);
}
