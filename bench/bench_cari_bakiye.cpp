// The balance statement of one account with 100,000 movements (in two currencies, every movement type,
// a few deleted, over two years; 50,000 more rows on other accounts), run as the account card and the
// statement run it: the neutral text of caribakiye::cariBakiyeSql through fnk_tblOPEN (translation,
// the Jet rewrite, the query) and the sign fields of each row; against the same statement written by
// hand for SQLite on the same file. Each iteration runs both sides, in turn first; the counters give
// the median of each side and their ratio. Goal: within 150 ms ("goal_ms", and "within_goal" 1 when
// the program's median keeps to it).

#include "accounts/CariBakiye.h"
#include "bench/BenchCompare.h"
#include "data/FonkDB.h"
#include "data/VeriKurulum.h"
#include "platform/db/Connection.h"
#include "platform/db/JetDate.h"
#include "platform/db/Query.h"
#include "types/zvk_globals.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>

using platform::db::Connection;
using platform::db::Params;
using platform::db::Query;

namespace {

// Rows 0 to kRows-1 go to this account. The kOtherRows after them are spread over accounts 2 to
// 501 (2 + i % 500), so the query has to pass over rows it does not sum.
constexpr int kCariId = 1;
constexpr int kRows = 100000;
constexpr int kOtherRows = 50000;
// fill spreads dates over 730 days from kFirstDay. The range lies inside those days, so there are
// movements before, inside and after it, and every ONCEKI, TARIHARALIK and SONRAKI pair gets a
// non-zero sum.
const QDate kFirstDay(2030, 1, 1);
const QDate kRangeStart(2030, 6, 1);
const QDate kRangeEnd(2031, 3, 31);

// The same string is used to create the file and to open it on both the program's side and the
// file setup.
QString connStr(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=;Locale Identifier=1033");
}

// The columns the statement reads, typed as the schema file types them, and the upgrade's indexes.
void createTable(Connection& conn) {
    conn.execute(QStringLiteral("CREATE TABLE QB_1_1_CARIHAREKET (FRMID integer)"));
    // The key is an IDENTITY column, so the inserts in fill leave it out and the rows are numbered
    // from 1.
    conn.execute(QStringLiteral(
        "ALTER TABLE QB_1_1_CARIHAREKET ADD CARIHAREKETID int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "));
    for (const char* column : {"ALACAK FLOAT DEFAULT 0", "BORC FLOAT DEFAULT 0", "CARIID INT DEFAULT 0",
                               "HAREKETTURKODU INT", "ODEMEKODU INT DEFAULT 0", "PARABIRIMID NVARCHAR(20)",
                               "SILINDI BIT DEFAULT 0", "TARIH DATETIME", "TUTAR FLOAT"})
        conn.execute(QStringLiteral("ALTER TABLE QB_1_1_CARIHAREKET ADD ") + QLatin1String(column));
    verikurulum::indeksKontrol(conn, QStringLiteral("QB_1_1_"), true);
}

void fill(Connection& conn) {
    // There are 13 codes, taken by i % 13, so 4 rows in every 13 are type 0 and each other code
    // appears once. In rawSql, 3 and 7 are left out, 100 fails HAREKETTURKODU<100, 4 and 5 feed
    // the two ODEMEKODU=0 pairs, and 50 is counted.
    static const int kTypes[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 50, 100};
    // One transaction around all 150,000 inserts; nothing is visible until the commit below.
    conn.beginTransaction();
    // One Params is reused. Every name is set again on each row, so no value carries over from the
    // row before.
    Params p;
    for (int i = 0; i < kRows + kOtherRows; ++i) {
        const bool credit = i % 3 == 0;
        // Example: i=3 is a credit (3 % 3 == 0) with amount 10 + 3 * 0.25 = 10.75, so BORC is 0
        // and ALACAK is 10.75. Because of i % 997, amounts stay between 10 and 259.
        const double amount = 10.0 + (i % 997) * 0.25;
        p.set(QStringLiteral("CARIID"), i < kRows ? kCariId : 2 + i % 500);
        p.set(QStringLiteral("BORC"), credit ? 0.0 : amount);
        p.set(QStringLiteral("ALACAK"), credit ? amount : 0.0);
        p.set(QStringLiteral("TUTAR"), amount);
        p.set(QStringLiteral("HAREKETTURKODU"), kTypes[i % 13]);
        p.set(QStringLiteral("ODEMEKODU"), i % 7 == 0 ? 1 : 0);
        // Every tenth row is EUR and the rest TRY, so the balance has exactly two currency rows,
        // which the check in BM_CariBakiyeRatio requires.
        p.set(QStringLiteral("PARABIRIMID"), i % 10 == 0 ? QStringLiteral("EUR") : QStringLiteral("TRY"));
        // Rows 0, 101, 202 and so on are deleted; both sides must leave them out.
        p.set(QStringLiteral("SILINDI"), i % 101 == 0);
        p.set(QStringLiteral("TARIH"), QDateTime(kFirstDay.addDays(i % 730), QTime((i * 7) % 24, 0)));
        conn.execute(
            QStringLiteral("INSERT INTO QB_1_1_CARIHAREKET (CARIID, BORC, ALACAK, TUTAR, HAREKETTURKODU, "
                           "ODEMEKODU, PARABIRIMID, SILINDI, TARIH) VALUES (:CARIID, :BORC, :ALACAK, "
                           ":TUTAR, :HAREKETTURKODU, :ODEMEKODU, :PARABIRIMID, :SILINDI, :TARIH)"),
            p);
    }
    conn.commit();
}

// The lambda runs once, on the first call. The static QTemporaryDir keeps the folder until the
// program exits, and both sides open this one path.
const QString& filledFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("bakiye.fdb"));
        Connection::createJetDatabase(connStr(p));
        Connection conn;
        conn.setConnectionString(connStr(p));
        conn.open();
        createTable(conn);
        fill(conn);
        return p;
    }();
    return path;
}

struct Totals {
    int rows = 0;
    // Only a count and a sum are kept, so the two sides agree when the rows match in number and
    // money, not field by field.
    double sum = 0.0; // of every amount column, to compare the two sides
};

// The program's side: the card's balance query opened through the query service, then the sign
// fields of each row.
Totals runProgram(TFonkDB& fonk, Connection& conn) {
    Query q;
    q.setObjectName(QStringLiteral("adoBakiye"));
    q.setConnection(&conn);
    q.setSql(caribakiye::cariBakiyeSql(kCariId, true, QDateTime(kRangeStart, QTime(0, 0)),
                                       QDateTime(kRangeEnd, QTime(0, 0))));
    // If the query does not open, the run stops instead of timing an empty loop.
    if (!fonk.fnk_tblOPEN(&q))
        std::abort();
    Totals t;
    for (q.first(); !q.eof(); q.next()) {
        // The per-row field functions are called as the screens call them. DoNotOptimize keeps
        // their results, so the work is not dropped from the timing.
        const auto b = caribakiye::bakiyeAlanlari(q);
        const auto m = caribakiye::mutabakatAlanlari(q);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(m);
        ++t.rows;
        // The same twelve fields, in the same order, that runRaw sums from columns 2 to 13.
        for (const char* f :
             {"TOP_BORC", "TOP_ALACAK", "CEK_BORC", "CEK_ALACAK", "SENET_BORC", "SENET_ALACAK", "ONCEKI_BORC",
              "ONCEKI_ALACAK", "SONRAKI_BORC", "SONRAKI_ALACAK", "TARIHARALIK_BORC", "TARIHARALIK_ALACAK"})
            t.sum += q.value(QLatin1String(f)).toDouble();
    }
    return t;
}

// The same statement as one would write it for SQLite: Jet's True is -1, dates are day numbers.
QByteArray rawSql() {
    // TARIH is compared as a Jet day number in SQLite. after is the day after kRangeEnd, so
    // TARIH<after covers every hour of the last day.
    const double start = platform::db::jet::toDayNumber(QDateTime(kRangeStart, QTime(0, 0)));
    const double after = platform::db::jet::toDayNumber(QDateTime(kRangeEnd.addDays(1), QTime(0, 0)));
    const char* inner[] = {"SUM_BORC",
                           "SUM_ALACAK",
                           "SUM_CEKBORC",
                           "SUM_CEKALACAK",
                           "SUM_SENETBORC",
                           "SUM_SENETALACAK",
                           "SUM_TAR_ONCEKI_BORC",
                           "SUM_TAR_ONCEKI_ALACAK",
                           "SUM_TAR_SONRAKI_BORC",
                           "SUM_TAR_SONRAKI_ALACAK",
                           "SUM_TAR_ARASI_BORC",
                           "SUM_TAR_ARASI_ALACAK"};
    const char* outer[] = {"TOP_BORC",     "TOP_ALACAK",     "CEK_BORC",         "CEK_ALACAK",
                           "SENET_BORC",   "SENET_ALACAK",   "ONCEKI_BORC",      "ONCEKI_ALACAK",
                           "SONRAKI_BORC", "SONRAKI_ALACAK", "TARIHARALIK_BORC", "TARIHARALIK_ALACAK"};
    const QString types = QStringLiteral(" AND HAREKETTURKODU NOT IN (3,7) AND HAREKETTURKODU<100");
    // conditions[pair] filters the branch whose sums land in columns 2*pair and 2*pair+1, in the
    // order of inner. Bounds are written with six decimals.
    const QString conditions[] = {
        types,
        QStringLiteral(" AND HAREKETTURKODU IN (5) AND ODEMEKODU=0"),
        QStringLiteral(" AND HAREKETTURKODU IN (4) AND ODEMEKODU=0"),
        QStringLiteral(" AND TARIH<%1").arg(start, 0, 'f', 6) + types,
        QStringLiteral(" AND TARIH>=%1").arg(after, 0, 'f', 6) + types,
        QStringLiteral(" AND TARIH>=%1 AND TARIH<%2").arg(start, 0, 'f', 6).arg(after, 0, 'f', 6) + types,
    };
    QStringList branches;
    for (int pair = 0; pair < 6; ++pair) {
        QString b = QStringLiteral("SELECT PARABIRIMID");
        // Each branch puts SUM(BORC) and SUM(ALACAK) in its own two columns and 0.0 in the other
        // ten. The outer SUM per currency then folds the six branches into one row. Example, pair
        // 1: column 2 is SUM(BORC) AS SUM_CEKBORC, column 3 is SUM(ALACAK) AS SUM_CEKALACAK, and
        // the rest are 0.0.
        for (int i = 0; i < 12; ++i)
            b += QStringLiteral(", ") +
                 (i == 2 * pair       ? QStringLiteral("SUM(BORC)")
                  : i == 2 * pair + 1 ? QStringLiteral("SUM(ALACAK)")
                                      : QStringLiteral("0.0")) +
                 QStringLiteral(" AS ") + QLatin1String(inner[i]);
        // CARIID=1 matches kCariId. -1 is Jet's True, so SILINDI<>-1 keeps the rows that are not
        // deleted.
        branches << b + QStringLiteral(" FROM QB_1_1_CARIHAREKET WHERE CARIID=1 AND SILINDI<>-1") +
                        conditions[pair] + QStringLiteral(" GROUP BY PARABIRIMID");
    }
    // The constant CARIID takes column 0 and PARABIRIMID column 1, which puts the twelve sums at
    // columns 2 to 13 as runRaw reads them.
    QString sql = QStringLiteral("SELECT 1 AS CARIID, PARABIRIMID");
    for (int i = 0; i < 12; ++i)
        sql += QStringLiteral(", SUM(") + QLatin1String(inner[i]) + QStringLiteral(") AS ") +
               QLatin1String(outer[i]);
    sql += QStringLiteral(" FROM (") + branches.join(QStringLiteral(" UNION ")) +
           QStringLiteral(") AS CARIBKY GROUP BY PARABIRIMID");
    return sql.toUtf8();
}

Totals runRaw(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = benchcompare::prepare(db, sql);
    Totals t;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++t.rows;
        double v[12];
        for (int i = 0; i < 12; ++i) {
            v[i] = sqlite3_column_double(st, 2 + i);
            t.sum += v[i];
        }
        const QString pb = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        benchmark::DoNotOptimize(pb);
        const auto b = caribakiye::bakiyeAlanlari(v[0], v[1]);
        // v[0], v[1] are TOP_BORC and TOP_ALACAK; v[6], v[7] are the ONCEKI pair; v[10], v[11] are
        // the TARIHARALIK pair. These are the same values the program's side reads by name.
        const auto m = caribakiye::mutabakatAlanlari(v[6], v[7], v[10], v[11]);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(m);
    }
    sqlite3_finalize(st);
    return t;
}

void BM_CariBakiyeRatio(benchmark::State& state) {
    benchcompare::ProgramFile programFile(connStr(filledFile()));
    const benchcompare::RawFile file(filledFile());
    // The hand-written text is built once, outside the timed runs.
    const QByteArray raw = rawSql();

    Totals a;
    Totals b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the program and the hand-written statement disagree",
        [&] { a = runProgram(programFile.fonk(), programFile.conn()); }, [&] { b = runRaw(file.db(), raw); },
        [&] {
            // The run passes when the program gives exactly two rows, the hand-written side gives
            // as many, and the sums differ by at most a millionth of the hand-written sum.
            // Example: for a sum of 2,000,000, a difference of up to 2 is allowed.
            return !(a.rows != 2 || a.rows != b.rows || std::abs(a.sum - b.sum) > 1e-6 * std::abs(b.sum));
        });
    benchcompare::ratioCounters(state, m);
    // 150 ms is compared with the program's median.
    benchcompare::goalCounters(state, m, 150);
}

} // namespace

// A fixed 21 iterations, reported in milliseconds.
BENCHMARK(BM_CariBakiyeRatio)->Unit(benchmark::kMillisecond)->Iterations(21);

BENCHMARK_MAIN();
