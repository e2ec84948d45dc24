// The invoice list's search over 50,000 invoice headers of 5,000 accounts, run as the list runs it
// (the statement built from its search controls, fnk_tblOPEN with its translation and Jet rewrite,
// the e-document word of every row, the grid following the list), against the same statement
// written by hand for SQLite on the same file. Two searches: the one the list runs when it opens
// (no text: every sales invoice, newest first) and a Turkish text typed in lower case over the
// title and the account code joined with VEYA. Each iteration runs both sides, in turn first; the
// counters give the median of each side and their ratio (goal: at most 1.2).
//
// The data is written once into bench-data/ beside this program (under a pending name, renamed
// when complete) and reused by later runs.

#include "bench/BenchCompare.h"
#include "bench/BenchMain.h"
#include "data/FonkDB.h"
#include "invoices/FaturaListe.h"
#include "invoices/forms/frmFaturaListe.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "types/zvk_globals.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using platform::db::Connection;
using platform::db::Params;

namespace {

constexpr int kCariler = 5000;
constexpr int kFaturalar = 50000;
const QDate kFirstDay(2030, 1, 1);
const QString kPrefix = QStringLiteral("QB_1_1_");

// Builds a Jet-style connection string with an empty password and locale 1033; both the program's
// side and the data writer open the file through it.
QString connStr(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=;Locale Identifier=1033");
}

// The type of a header column as the schema file gives it.
QString baslikTuru(const QString& c) {
    // Any column not named in the four lists below, and not starting with CALC_, falls through to
    // VARCHAR(225); for example CALC_NETTUTAR becomes FLOAT by its prefix and EVRAKNO becomes
    // VARCHAR(225).
    if (c == QLatin1String("CARIID") || c == QLatin1String("HAREKETTURKODU") ||
        c == QLatin1String("ISLEMKODU") || c == QLatin1String("DEPOID") ||
        c == QLatin1String("SILINDI_USERID") || c == QLatin1String("BAGLI_FATURAID") ||
        c == QLatin1String("GUNONCEUYAR"))
        return QStringLiteral("INT");
    if (c == QLatin1String("TARIH") || c == QLatin1String("SAAT") ||
        c == QLatin1String("SILINDI_TARIHSAAT") || c == QLatin1String("EFTR_DURUM_UPDATE") ||
        c == QLatin1String("VADETARIHI"))
        return QStringLiteral("DATETIME");
    if (c == QLatin1String("EFATURA_AKTIF") || c == QLatin1String("SILINDI") ||
        c == QLatin1String("IADEFATURASI") || c == QLatin1String("IRSALIYEYERINEGECER") ||
        c == QLatin1String("VADEUYARIVER"))
        return QStringLiteral("BIT DEFAULT 0");
    if (c.startsWith(QLatin1String("CALC_")) || c == QLatin1String("PARABIRIM_DOVIZKURU"))
        return QStringLiteral("FLOAT");
    if (c == QLatin1String("EFATURA_NOTE") || c == QLatin1String("FATURA_NOTE"))
        return QStringLiteral("NTEXT");
    return QStringLiteral("VARCHAR(225)");
}

// Each table starts with a placeholder FRMID column, then gets its key as an identity primary key,
// then one ALTER TABLE per column, so a table with n columns costs n + 2 statements.
void createTables(Connection& conn) {
    const auto table = [&](const QString& name, const QString& key, const QStringList& columns) {
        conn.execute(QStringLiteral("CREATE TABLE ") + kPrefix + name + QStringLiteral(" (FRMID integer)"));
        conn.execute(QStringLiteral("ALTER TABLE ") + kPrefix + name + QStringLiteral(" ADD ") + key +
                     QStringLiteral(" int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "));
        for (const QString& c : columns)
            conn.execute(QStringLiteral("ALTER TABLE ") + kPrefix + name + QStringLiteral(" ADD ") + c);
    };
    // The card carries the columns rawSql joins as JNCR_ fields, plus GRUP_ID1 and SILINDI.
    QStringList kart;
    for (const char* c : {"UNVAN", "ADRES1", "EKACIKLAMA"})
        kart << QLatin1String(c) + QStringLiteral(" VARCHAR(225)");
    for (const char* c : {"SEHIR1", "ILCE1", "CHKODUTXT"})
        kart << QLatin1String(c) + QStringLiteral(" VARCHAR(70)");
    for (const char* c : {"TEL1", "TEL2", "TEL3", "TEL4"})
        kart << QLatin1String(c) + QStringLiteral(" VARCHAR(20)");
    for (const char* c : {"VERGIDAIRESI", "VERGINO", "OZELKOD1", "OZELKOD2", "OZELKOD3"})
        kart << QLatin1String(c) + QStringLiteral(" VARCHAR(50)");
    kart << QStringLiteral("TCKIMLIK VARCHAR(25)") << QStringLiteral("EPOSTA VARCHAR(100)")
         << QStringLiteral("GRUP_ID1 INT") << QStringLiteral("SILINDI BIT DEFAULT 0");
    table(QStringLiteral("CHKART"), QStringLiteral("CARIID"), kart);
    QStringList baslik;
    // The header columns follow the list's own field list, so the table changes whenever
    // baslikAlanlari does; FATURAID is skipped because table() already adds it as the identity
    // key.
    for (const QString& c : faturaliste::baslikAlanlari())
        if (c != QLatin1String("FATURAID"))
            baslik << c + QLatin1Char(' ') + baslikTuru(c);
    table(QStringLiteral("FATURABASLIK"), QStringLiteral("FATURAID"), baslik);
}

// Every insert runs inside one transaction and is committed once at the end.
void fill(Connection& conn) {
    static const char* const kAdlar[] = {"GIDA",    "YAPI", "ŞİŞECAM", "ELEKTRİK",
                                         "TEKSTİL", "IŞIK", "ÖZTÜRK",  "ÇELİK"};
    static const char* const kSehirler[] = {"İSTANBUL", "ŞİŞLİ", "ANKARA", "İZMİR",
                                            "BURSA",    "IĞDIR", "ÇORUM",  "MUĞLA"};
    static const char* const kSenaryolar[] = {"TEMELFATURA", "TICARIFATURA", "EARSIVFATURA", ""};
    conn.beginTransaction();
    Params p;
    // One Params object is reused, and each set() overwrites the same key on every row.
    for (int i = 0; i < kCariler; ++i) {
        // The title is a name picked by (i * 7) % 8 plus the zero-padded index; for example i = 3
        // gives kAdlar[5], "IŞIK 00003 LTD", with the code "C00003".
        p.set(QStringLiteral("UNVAN"), QStringLiteral("%1 %2 LTD")
                                           .arg(QString::fromUtf8(kAdlar[(i * 7) % 8]))
                                           .arg(i, 5, 10, QLatin1Char('0')));
        p.set(QStringLiteral("CHKODUTXT"), QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')));
        p.set(QStringLiteral("SEHIR1"), QString::fromUtf8(kSehirler[i % 8]));
        p.set(QStringLiteral("GRUP_ID1"), 1 + i % 5);
        conn.execute(
            QStringLiteral("INSERT INTO ") + kPrefix +
                QStringLiteral("CHKART (UNVAN, CHKODUTXT, SEHIR1, GRUP_ID1) VALUES (:UNVAN, :CHKODUTXT, "
                               ":SEHIR1, :GRUP_ID1)"),
            p);
    }
    // Cleared so that no card-only key such as GRUP_ID1 is still bound when the header insert
    // runs.
    p.clear();
    for (int i = 0; i < kFaturalar; ++i) {
        // 7919 shares no factor with 5000, so i * 7919 mod 5000 walks every account once per 5,000
        // invoices and each account gets exactly 10; for example i = 1 gives 1 + 2919 = 2920.
        const int cari = 1 + static_cast<int>((static_cast<qint64>(i) * 7919) % kCariler);
        // Repeats the card's name index for card number cari - 1, so the header's UNVAN equals the
        // joined card's UNVAN.
        const int ad = ((cari - 1) * 7) % 8;
        // Net cycles with period 997; for example i = 1000 gives 100 + 3 * 1.25 = 103.75.
        const double net = 100.0 + (i % 997) * 1.25;
        p.set(QStringLiteral("CARIID"), cari);
        p.set(QStringLiteral("UNVAN"), QStringLiteral("%1 %2 LTD")
                                           .arg(QString::fromUtf8(kAdlar[ad]))
                                           .arg(cari - 1, 5, 10, QLatin1Char('0')));
        p.set(QStringLiteral("EVRAKNO"), QStringLiteral("FTR%1").arg(i, 9, 10, QLatin1Char('0')));
        // Every fourth row (i % 4 == 3) gets ISLEMKODU 1, every 23rd is a return and every 101st
        // is deleted; both searches drop all three kinds.
        p.set(QStringLiteral("ISLEMKODU"), i % 4 == 3 ? 1 : 0);
        p.set(QStringLiteral("IADEFATURASI"), i % 23 == 0);
        p.set(QStringLiteral("SILINDI"), i % 101 == 0);
        // TARIH is midnight of day i % 730, so about 68 rows share each date and the ORDER BY
        // needs FATURAID to settle the order; SAAT puts the hour (i * 7) % 24 on the same day.
        p.set(QStringLiteral("TARIH"), QDateTime(kFirstDay.addDays(i % 730), QTime(0, 0)));
        p.set(QStringLiteral("SAAT"), QDateTime(kFirstDay.addDays(i % 730), QTime((i * 7) % 24, 0)));
        p.set(QStringLiteral("SEHIR1"), QString::fromUtf8(kSehirler[cari % 8]));
        p.set(QStringLiteral("CALC_NETTUTAR"), net);
        p.set(QStringLiteral("CALC_TOPKDVTUTAR"), net / 6);
        p.set(QStringLiteral("PARABIRIMID"), QStringLiteral("TRY"));
        // Every third row has e-documents off; this flag and the scenario are what edonusumMetni
        // turns into the row's word on both sides.
        p.set(QStringLiteral("EFATURA_AKTIF"), i % 3 != 0);
        p.set(QStringLiteral("EFATURA_SENARYO"), QString::fromLatin1(kSenaryolar[i % 4]));
        // The index goes in as hex padded with spaces to width 4; 50,000 stays below 0x10000, so
        // it never takes more than four digits.
        p.set(QStringLiteral("EFATURA_ETTN"),
              QStringLiteral("0000%1-AAAA-BBBB-CCCC-DDDDEEEEFFFF").arg(i, 4, 16));
        conn.execute(
            QStringLiteral("INSERT INTO ") + kPrefix +
                QStringLiteral("FATURABASLIK (CARIID, UNVAN, EVRAKNO, ISLEMKODU, IADEFATURASI, SILINDI, "
                               "TARIH, SAAT, SEHIR1, CALC_NETTUTAR, CALC_TOPKDVTUTAR, PARABIRIMID, "
                               "EFATURA_AKTIF, EFATURA_SENARYO, EFATURA_ETTN) VALUES (:CARIID, :UNVAN, "
                               ":EVRAKNO, :ISLEMKODU, :IADEFATURASI, :SILINDI, :TARIH, :SAAT, :SEHIR1, "
                               ":CALC_NETTUTAR, :CALC_TOPKDVTUTAR, :PARABIRIMID, :EFATURA_AKTIF, "
                               ":EFATURA_SENARYO, :EFATURA_ETTN)"),
            p);
    }
    conn.commit();
}

// bench-data/fatura-liste-1.fdb beside the program, written on the first run.
const QString& filledFile() {
    // The lambda runs once per process, and both benchmarks share the path it returns.
    static const QString path = [] {
        // The target of /proc/self/exe gives the folder the program lies in, which ties this
        // lookup to Linux.
        const QString folder =
            QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() +
            QStringLiteral("/bench-data");
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/fatura-liste-1.fdb");
        // An existing file is reused as it is, so it has to be deleted by hand to take effect
        // after the schema or the data above changes.
        if (QFileInfo::exists(file))
            return file;
        // Writing under a pending name means a run that is interrupted never leaves a file that
        // passes the exists() check; any leftover pending file is removed first.
        const QString pending = file + QStringLiteral(".yaziliyor");
        QFile::remove(pending);
        std::fprintf(stderr, "writing %s (once)...\n", qPrintable(file));
        Connection::createJetDatabase(connStr(pending));
        {
            // The connection lives in its own block so the file is closed before the rename.
            Connection conn;
            conn.setConnectionString(connStr(pending));
            conn.open();
            createTables(conn);
            fill(conn);
        }
        if (!QFile::rename(pending, file))
            std::abort();
        return file;
    }();
    return path;
}

// A checksum of one search, computed alike on both sides and compared field by field.
struct Sonuc {
    int rows = 0;
    double net = 0.0;
    qint64 ids = 0;
    qint64 order = 0; // the ids weighted by their place: the order too must agree
    int taslak = 0;   // rows whose e-document word is "TASLAK"
};

// The same statement as one would write it for SQLite: Jet's True is -1; the text collation and
// LIKE are the engine's (registered on the handle, as the file's columns declare them).
QByteArray rawSql(bool withText) {
    // The header columns come first and in baslikAlanlari order, which is what lets runRaw find a
    // column by its position in that list; the card columns follow as JNCR_ aliases.
    QStringList cols;
    for (const QString& c : faturaliste::baslikAlanlari())
        cols << QStringLiteral("m.") + c;
    for (const char* c : {"UNVAN", "GRUP_ID1", "CARIID", "CHKODUTXT", "ADRES1", "SEHIR1", "ILCE1", "TEL1",
                          "TEL2", "TEL3", "TEL4", "VERGIDAIRESI", "VERGINO", "TCKIMLIK", "EPOSTA", "OZELKOD1",
                          "OZELKOD2", "OZELKOD3", "EKACIKLAMA"})
        cols << QStringLiteral("c.") + QLatin1String(c) + QStringLiteral(" AS JNCR_") + QLatin1String(c);
    // SILINDI <> -1 drops deleted rows because Jet stores True as -1; the other conditions keep
    // only sales that are not returns.
    QString sql =
        QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
        QStringLiteral(" FROM QB_1_1_FATURABASLIK AS m LEFT JOIN QB_1_1_CHKART AS c ON c.CARIID = m.CARIID "
                       "WHERE m.FATURAID > 0 AND m.SILINDI <> -1 AND m.ISLEMKODU = 0 AND "
                       "m.IADEFATURASI = 0");
    if (withText)
        sql += QStringLiteral(" AND (m.UNVAN LIKE ?1 OR c.CHKODUTXT LIKE ?1)");
    // FATURAID and EVRAKNO break ties between rows that share a TARIH.
    sql += QStringLiteral(" ORDER BY m.TARIH DESC, m.FATURAID DESC, m.EVRAKNO DESC");
    return sql.toUtf8();
}

Sonuc runRaw(sqlite3* db, const QByteArray& sql, const QString& text) {
    sqlite3_stmt* st = benchcompare::prepare(db, sql);
    benchcompare::bindContains(st, text);
    // Works only while rawSql selects the header columns first and in baslikAlanlari order, so
    // that a column's place in the list is its place in the row.
    const int id = static_cast<int>(faturaliste::baslikAlanlari().indexOf(QStringLiteral("FATURAID")));
    const int net = static_cast<int>(faturaliste::baslikAlanlari().indexOf(QStringLiteral("CALC_NETTUTAR")));
    const int aktif =
        static_cast<int>(faturaliste::baslikAlanlari().indexOf(QStringLiteral("EFATURA_AKTIF")));
    const int senaryo =
        static_cast<int>(faturaliste::baslikAlanlari().indexOf(QStringLiteral("EFATURA_SENARYO")));
    Sonuc r;
    std::vector<QVariant> row;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchcompare::readRow(st, row);
        // The e-document word is computed per row, as the list does, so its cost is timed on this
        // side too.
        const QString word =
            faturaliste::edonusumMetni(row[aktif].toLongLong() != 0, row[senaryo].toString());
        ++r.rows;
        r.net += row[net].toDouble();
        r.ids += row[id].toLongLong();
        // Weighting each id by rows % 7 makes the sum depend on the row order, which the plain id
        // sum does not.
        r.order += row[id].toLongLong() * (r.rows % 7);
        r.taslak += word == QLatin1String("TASLAK") ? 1 : 0;
    }
    sqlite3_finalize(st);
    return r;
}

// The list's side: its search as the timer runs it, on the form itself.
Sonuc runProgram(TfrmFaturaListe& form) {
    // Calls the timer's handler directly, so the search runs at once instead of after the timer's
    // delay.
    form.tmrAramaBaslatTimer();
    platform::db::Query* q = form.adoFaturaList;
    // A query that did not open aborts the run.
    if (!q->isOpen())
        std::abort();
    const int id = q->fieldIndex(QStringLiteral("FATURAID"));
    const int net = q->fieldIndex(QStringLiteral("CALC_NETTUTAR"));
    // The word the list computes is read from its CALC_EDONUSUM field.
    const int word = q->fieldIndex(QStringLiteral("CALC_EDONUSUM"));
    Sonuc r;
    for (int row = 0; row < q->recordCount(); ++row) {
        ++r.rows;
        r.net += q->cell(row, net).toDouble();
        r.ids += q->cell(row, id).toLongLong();
        r.order += q->cell(row, id).toLongLong() * (r.rows % 7);
        r.taslak += q->cell(row, word).toString() == QLatin1String("TASLAK") ? 1 : 0;
    }
    return r;
}

void ratio(benchmark::State& state, const QString& text) {
    benchcompare::ProgramFile programFile(connStr(filledFile()));
    TfrmFaturaListe form;
    // The search controls are set once; each later run of the timer's handler builds its statement
    // from them.
    form.EdtAraBul->setText(text);
    // Only the fields coded Unvan and ChKodu are checked, matching the two columns that rawSql
    // searches.
    for (int i = 0; i < form.cbara_alanlist->count(); ++i) {
        const QString kod = form.cbara_alanlist->item(i)->data(Qt::UserRole).toString();
        form.cbara_alanlist->item(i)->setCheckState(
            kod == QLatin1String("Unvan") || kod == QLatin1String("ChKodu") ? Qt::Checked : Qt::Unchecked);
    }
    form.cbara_AndOr->setCurrentIndex(1); // VEYA

    const benchcompare::RawFile raw(filledFile());
    // An empty text gives the statement without the LIKE, the same search the list runs when it
    // opens.
    const QByteArray sql = rawSql(!text.isEmpty());

    Sonuc a;
    Sonuc b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the list and the hand-written statement disagree", [&] { a = runProgram(form); },
        [&] { b = runRaw(raw.db(), sql, text); },
        [&] {
            // Zero rows also counts as a disagreement; net may differ by a relative 1e-6, while
            // every other field must match exactly.
            return !(a.rows == 0 || a.rows != b.rows || a.ids != b.ids || a.order != b.order ||
                     a.taslak != b.taslak || std::abs(a.net - b.net) > 1e-6 * std::abs(b.net));
        });
    // The rows counter is taken from the list's side, the side the check compares against.
    state.counters["rows"] = a.rows;
    benchcompare::ratioCounters(state, m);
    state.counters["goal_ratio"] = 1.2;
}

void BM_FaturaListeAcilis(benchmark::State& state) {
    ratio(state, QString());
}

void BM_FaturaListeTurkceArama(benchmark::State& state) {
    ratio(state, QStringLiteral("ışık"));
}

} // namespace

// Nine iterations each; the medians are taken over these.
BENCHMARK(BM_FaturaListeAcilis)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_FaturaListeTurkceArama)->Unit(benchmark::kMillisecond)->Iterations(9);

// The list is a form: the program's side needs the widget application (offscreen).
int main(int argc, char** argv) {
    // Starts the widget application and runs the registered benchmarks.
    return benchmain::runWithWidgets(argc, argv);
}
