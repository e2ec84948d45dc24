// The grid over a 100,000-row dataset: opening and scrolling to the end against opening the
// dataset alone (measured in the same run), the find panel answering each keystroke, and the
// memory the grid and its find index add per row on top of the dataset's own.

#include "bench/BenchMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <malloc.h>

using platform::db::Connection;
using platform::db::Params;
using platform::db::Query;
using namespace platform::grid;

namespace {

constexpr int kRows = 100000;

// Jet-style connection string with an empty password and locale 1033.
QString connStr(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=;Locale Identifier=1033");
}

// The file is built once per process in a temporary directory, and the static QTemporaryDir keeps
// it alive until the process ends.
const QString& filledFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("grid.fdb"));
        const QString cs = connStr(p);
        Connection::createJetDatabase(cs);
        Connection conn;
        conn.setConnectionString(cs);
        conn.open();
        // The inserts leave out HAREKETID, so the engine assigns it.
        conn.execute(
            QStringLiteral("CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, ACIKLAMA VARCHAR(100), "
                           "TUTAR FLOAT, TARIH DATETIME, AKTIF BIT NOT NULL DEFAULT 0)"));
        conn.beginTransaction();
        Params params;
        const QDateTime start(QDate(2024, 1, 1), QTime(9, 0));
        for (int i = 0; i < kRows; ++i) {
            // The description repeats a customer number i % 977 after Turkish words, which gives
            // the find panel's typed texts matches of different sizes.
            params.set(QStringLiteral("ACIKLAMA"),
                       QStringLiteral("Hareket açıklaması %1 müşteri %2").arg(i).arg(i % 977));
            // TUTAR grows by 1.25 per row, TARIH by one minute, and AKTIF alternates.
            params.set(QStringLiteral("TUTAR"), i * 1.25);
            params.set(QStringLiteral("TARIH"), start.addSecs(i * 60));
            params.set(QStringLiteral("AKTIF"), i % 2 == 0);
            conn.execute(QStringLiteral("INSERT INTO HAREKET (ACIKLAMA, TUTAR, TARIH, AKTIF) VALUES "
                                        "(:ACIKLAMA, :TUTAR, :TARIH, :AKTIF)"),
                         params);
        }
        conn.commit();
        return p;
    }();
    return path;
}

const QString kSelect = QStringLiteral("SELECT HAREKETID, ACIKLAMA, TUTAR, TARIH, AKTIF FROM HAREKET");

// One summary counts the ids and one sums TUTAR; AKTIF is drawn as a check column.
QList<GridColumn> columns() {
    QList<GridColumn> cols(5);
    const char* names[] = {"HAREKETID", "ACIKLAMA", "TUTAR", "TARIH", "AKTIF"};
    for (int c = 0; c < 5; ++c)
        cols[c].fieldName = QString::fromLatin1(names[c]);
    cols[0].summary = SummaryKind::Count;
    cols[1].width = 300;
    cols[2].displayFormat = QStringLiteral("###,###,##0.00#");
    cols[2].summary = SummaryKind::Sum;
    cols[4].kind = ColumnKind::Check;
    return cols;
}

// Heap bytes in use: freed memory the allocator keeps would hide growth in the resident size.
long heapBytes() {
    // uordblks is the memory in use in the heap and hblkhd the memory in use in mmapped blocks;
    // together they count allocated memory, not what the allocator holds.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

// Opens the grid's dataset (the model resets on the open), scrolls to the last row and paints
// the rows in view, which is where data() is asked.
void openAndScroll(GridView& grid, Query& query) {
    // Opening the query resets the model, so the grid sees all the new rows.
    query.open();
    grid.table()->scrollToBottom();
    // Lets the scroll and the layout happen before the forced repaint, so the painted rows are the
    // last ones.
    QApplication::processEvents();
    grid.table()->viewport()->repaint();
    // Aborts unless the model shows every row.
    if (grid.model()->rowCount() != kRows)
        std::abort();
}

GridView& shownGrid(Query& query) {
    // One grid is made, shown and laid out once per process and never deleted; each call points it
    // at the caller's query.
    static GridView* grid = [] {
        auto* g = new GridView;
        g->setColumns(columns());
        g->resize(1200, 800);
        g->show();
        QApplication::processEvents();
        return g;
    }();
    grid->setQuery(&query);
    return *grid;
}

// Both in one iteration, the dataset alone first, so the two times share the run's conditions.
void BM_GridOpenAndScrollAgainstDatasetOpen(benchmark::State& state) {
    Connection conn;
    conn.setConnectionString(connStr(filledFile()));
    conn.open();
    Query alone;
    alone.setConnection(&conn);
    alone.setSql(kSelect);
    Query shown;
    shown.setConnection(&conn);
    shown.setSql(kSelect);
    GridView& grid = shownGrid(shown);
    double datasetMs = 0;
    double gridMs = 0;
    bool datasetFirst = true;
    // Both queries share one connection and run the same statement.
    for (auto _ : state) {
        // Turn about which goes first, so neither profits from memory the other has just freed.
        for (int step = 0; step < 2; ++step) {
            QElapsedTimer timer;
            timer.start();
            // Step 0 opens the dataset alone when datasetFirst is set; otherwise it opens the
            // grid.
            if ((step == 0) == datasetFirst) {
                alone.open();
                if (alone.recordCount() != kRows)
                    std::abort();
                datasetMs += timer.nsecsElapsed() / 1e6;
            } else {
                openAndScroll(grid, shown);
                gridMs += timer.nsecsElapsed() / 1e6;
            }
        }
        // Both are closed so that the next iteration opens each from scratch.
        alone.close();
        shown.close();
        datasetFirst = !datasetFirst;
    }
    // Each time is averaged per iteration, and the ratio is taken on the totals.
    const double n = static_cast<double>(state.iterations());
    state.counters["dataset_ms"] = datasetMs / n;
    state.counters["grid_ms"] = gridMs / n;
    state.counters["ratio"] = gridMs / datasetMs;
}

void BM_FindPanelKeystrokes(benchmark::State& state) {
    Connection conn;
    conn.setConnectionString(connStr(filledFile()));
    conn.open();
    Query query;
    query.setConnection(&conn);
    query.setSql(kSelect);
    GridView& grid = shownGrid(query);
    openAndScroll(grid, query);
    QElapsedTimer timer;
    timer.start();
    grid.showFindPanel(); // starts folding the row texts between events
    const double openMs = timer.nsecsElapsed() / 1e6;
    // The timer is not restarted, so indexMs includes openMs.
    while (!grid.model()->findIndexReady())
        QApplication::processEvents();
    const double indexMs = timer.nsecsElapsed() / 1e6;
    // The typed texts grow one step at a time, then go back one character, jump to an unrelated
    // number and end empty, which clears the filter for the next iteration.
    const QStringList typing = {QStringLiteral("m"),           QStringLiteral("mü"),
                                QStringLiteral("müş"),         QStringLiteral("müşteri"),
                                QStringLiteral("müşteri 9"),   QStringLiteral("müşteri 97"),
                                QStringLiteral("müşteri 976"), QStringLiteral("müşteri 97"),
                                QStringLiteral("99999"),       QStringLiteral("")};
    double worstMs = 0;
    double totalMs = 0;
    int keys = 0;
    for (auto _ : state) {
        for (const QString& text : typing) {
            timer.restart();
            // Only the work done inside setText is timed; whatever it leaves to later events is
            // not.
            grid.findPanel()->setText(text);
            const double ms = timer.nsecsElapsed() / 1e6;
            // Setting BENCH_GRID_KEYS prints each key's time and the rows left.
            if (qEnvironmentVariableIsSet("BENCH_GRID_KEYS"))
                fprintf(stderr, "key '%s': %.2f ms, %d rows\n", text.toUtf8().constData(), ms,
                        grid.model()->rowCount());
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++keys;
        }
    }
    state.counters["panel_open_ms"] = openMs;
    state.counters["index_ready_ms"] = indexMs;
    state.counters["worst_key_ms"] = worstMs;
    // The mean is taken over every key of every iteration; worstMs is the single slowest key.
    state.counters["mean_key_ms"] = totalMs / keys;
    grid.hideFindPanel();
}

void BM_MemoryPerRowAboveTheDataset(benchmark::State& state) {
    Connection conn;
    conn.setConnectionString(connStr(filledFile()));
    conn.open();
    for (auto _ : state) {
        Query query;
        query.setConnection(&conn);
        query.setSql(kSelect);
        // Heap readings are taken before and after each stage, so each counter is the difference
        // that stage adds.
        const long before = heapBytes();
        query.open();
        const long withDataset = heapBytes();
        // A fresh grid is made for each iteration and freed at its end, unlike the shared grid of
        // the other benchmarks.
        auto grid = std::make_unique<GridView>();
        grid->setColumns(columns());
        grid->resize(1200, 800);
        grid->show();
        grid->setQuery(&query);
        grid->table()->scrollToBottom();
        grid->table()->viewport()->repaint();
        // Sorting on TUTAR descending makes the grid allocate its order vector before the reading.
        grid->model()->sort(2, Qt::DescendingOrder); // the order vector of a sorted grid
        const long withGrid = heapBytes();
        grid->showFindPanel();
        while (!grid->model()->findIndexReady())
            QApplication::processEvents();
        const long withFind = heapBytes();
        // Each difference is divided by kRows to give bytes per row.
        state.counters["dataset_bytes_per_row"] = double(withDataset - before) / kRows;
        state.counters["grid_sorted_bytes_per_row"] = double(withGrid - withDataset) / kRows;
        state.counters["find_index_bytes_per_row"] = double(withFind - withGrid) / kRows;
    }
}

} // namespace

// Six iterations, so each of the two goes first three times.
BENCHMARK(BM_GridOpenAndScrollAgainstDatasetOpen)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_FindPanelKeystrokes)->Unit(benchmark::kMillisecond)->Iterations(3);
// A single iteration, since each reading of the heap stands alone.
BENCHMARK(BM_MemoryPerRowAboveTheDataset)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return benchmain::runWithWidgets(argc, argv);
}
