#pragma once
// The machinery of the benchmarks that set the program against the same work written by hand for
// SQLite: the filled file opened on a raw handle as the engine opens it, the rows read as a list
// holds them, the program's side on the same file, the two sides timed in turn, the medians and the
// ratio counters.

#include "data/FonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "types/zvk_globals.h"

#include <QByteArray>
#include <QFile>
#include <QLatin1Char>
#include <QString>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace benchcompare {

using Clock = std::chrono::steady_clock;

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Milliseconds since t0.
inline double ms(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Processor time of the whole process so far, in milliseconds: what a side computes, without the
// time it waits (a disk sync, another engineer's build).
inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The program's side on the filled file: company 1, period 1 on a Jet connection, with the query
// service the forms reach for.
class ProgramFile {
public:
    explicit ProgramFile(const QString& connectionString) {
        DBConnInfo.Db_Type = QStringLiteral("Access");
        SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
        m_conn.setConnectionString(connectionString);
        m_conn.open();
        m_fonk = std::make_unique<TFonkDB>(&m_conn);
        FonkDB = m_fonk.get();
    }
    ~ProgramFile() { FonkDB = nullptr; }
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;

    platform::db::Connection& conn() { return m_conn; }
    TFonkDB& fonk() { return *m_fonk; }

private:
    platform::db::Connection m_conn;
    std::unique_ptr<TFonkDB> m_fonk;
};

// The filled file on a raw handle, read-only, with the Turkish text functions its columns declare
// and the engine's page cache, so the hand-written side works as the engine would.
class RawFile {
public:
    explicit RawFile(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            std::abort();
        platform::db::jet::registerTurkishText(m_db);
        sqlite3_exec(m_db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    }
    ~RawFile() { sqlite3_close(m_db); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// A statement the engine refuses stops the bench: there would be nothing to compare.
inline sqlite3_stmt* prepare(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
    return st;
}

// A typed search text as ?1 of a LIKE, when there is one.
inline void bindContains(sqlite3_stmt* st, const QString& text) {
    if (text.isEmpty())
        return;
    const QByteArray pattern = (QLatin1Char('%') + text + QLatin1Char('%')).toUtf8();
    sqlite3_bind_text(st, 1, pattern.constData(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
}

// Every cell of the current row read as a list holds it: texts as QString, numbers as numbers.
inline void readRow(sqlite3_stmt* st, std::vector<QVariant>& row) {
    row.resize(static_cast<std::size_t>(sqlite3_column_count(st)));
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            row[c] = sqlite3_column_int64(st, c);
            break;
        case SQLITE_FLOAT:
            row[c] = sqlite3_column_double(st, c);
            break;
        case SQLITE_TEXT:
            row[c] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                       sqlite3_column_bytes(st, c));
            break;
        default:
            row[c] = QVariant();
        }
    }
}

struct Medians {
    double program = 0;
    double hand = 0;
    // Processor time of each side; per iteration (the two sides run back to back) the ratio of
    // their elapsed times, and the ratio as if the program had waited as long as the hand-written
    // side did in that iteration: both make the same commits, so their sync waits differ by chance.
    double programCpu = 0;
    double handCpu = 0;
    double pairRatio = 0;
    double sameWaitRatio = 0;
};

// What runs around each side outside its time: `before` sets up what the side starts from, `after`
// reads what it left (told which side ran).
struct Untimed {
    std::function<void()> before;
    std::function<void(bool program)> after;
};

// Each iteration runs both sides once, the one that goes first swapping every iteration so that
// neither always finds the caches warm; then `agree` (outside the times) says whether they came to
// the same result, and the run stops with `disagree` when they did not.
template <class Program, class Hand, class Agree>
Medians alternate(benchmark::State& state, const char* disagree, Program&& program, Hand&& hand,
                  Agree&& agree, const Untimed& around = {}) {
    std::vector<double> programMs;
    std::vector<double> handMs;
    std::vector<double> programCpu;
    std::vector<double> handCpu;
    const auto run = [&](bool isProgram) {
        if (around.before)
            around.before();
        const double c0 = cpuMs();
        const auto t0 = Clock::now();
        if (isProgram)
            program();
        else
            hand();
        (isProgram ? programMs : handMs).push_back(ms(t0));
        (isProgram ? programCpu : handCpu).push_back(cpuMs() - c0);
        if (around.after)
            around.after(isProgram);
    };
    bool programFirst = true;
    std::vector<double> pairRatios;
    std::vector<double> sameWaitRatios;
    for (auto _ : state) {
        run(programFirst);
        run(!programFirst);
        programFirst = !programFirst;
        if (!agree())
            state.SkipWithError(disagree);
        const double h = handMs.back();
        if (h > 0) {
            pairRatios.push_back(programMs.back() / h);
            const double wait = std::max(0.0, h - handCpu.back());
            sameWaitRatios.push_back((programCpu.back() + wait) / h);
        }
    }
    return {median(programMs), median(handMs),     median(programCpu),
            median(handCpu),   median(pairRatios), median(sameWaitRatios)};
}

// The medians of both sides and their ratio; returns the ratio.
inline double ratioCounters(benchmark::State& state, const Medians& m) {
    const double ratio = m.hand > 0 ? m.program / m.hand : 0;
    state.counters["program_median_ms"] = m.program;
    state.counters["raw_median_ms"] = m.hand;
    state.counters["ratio"] = ratio;
    return ratio;
}

// The processor time beside the elapsed one, and the ratios taken per iteration.
inline void cpuCounters(benchmark::State& state, const Medians& m) {
    state.counters["program_cpu_ms"] = m.programCpu;
    state.counters["raw_cpu_ms"] = m.handCpu;
    state.counters["cpu_ratio"] = m.handCpu > 0 ? m.programCpu / m.handCpu : 0;
    state.counters["ratio_paired"] = m.pairRatio;
    state.counters["ratio_same_wait"] = m.sameWaitRatio;
}

// A time the program's median must keep under.
inline void goalCounters(benchmark::State& state, const Medians& m, double goalMs) {
    state.counters["goal_ms"] = goalMs;
    state.counters["within_goal"] = m.program < goalMs ? 1 : 0;
}

// A ratio to the hand-written limit that the program's median must keep to.
inline void ratioGoalCounters(benchmark::State& state, double ratio, double goalRatio) {
    state.counters["goal_ratio"] = goalRatio;
    state.counters["within_ratio"] = ratio > 0 && ratio <= goalRatio ? 1 : 0;
}

} // namespace benchcompare
