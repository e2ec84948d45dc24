// A grid layout file on any content, restored as the screens restore theirs when they open
// (TFonk::CxIniKaydetYukle "YUKLE"): the grid keeps every column once, in some order, and the
// layout it then stores restores into a second grid that stores the very same file.

#include "data/forms/Fonk.h"
#include "fuzz/FuzzSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridView.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using platform::db::Connection;
using platform::db::Query;
using platform::grid::GridColumn;
using platform::grid::GridView;
using platform::grid::SummaryKind;

namespace {

// Reads a stored layout file whole; a file that does not open fails the run, so an empty
// comparison can never pass.
QByteArray readAll(const QString& path) {
    QFile file(path);
    fuzz::require(file.open(QIODevice::ReadOnly), "a stored layout reads");
    return file.readAll();
}

// Built once per process: a Jet database in a temporary folder with one two-row table, a query
// over it, and two grids with the same five columns, the first restored from the input and the
// second from what the first stores.
struct Fixture {
    // /dev/shm when it exists, so the files written on every run stay in memory; otherwise the
    // system temporary folder.
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/pendra-fuzz-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/pendra-fuzz-XXXXXX")};
    Connection conn;
    Query query;
    TFonk fonk;
    GridView first;
    GridView second;

    Fixture() {
        fuzz::require(dir.isValid(), "temporary folder");
        // Ends with a slash because file names are appended to it directly, as dir + "liste.ini"
        // in the entry point.
        AktifDizin.dir_iniFile = dir.path() + QLatin1Char('/');
        const QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                           dir.filePath(QStringLiteral("grid.fdb")) + QStringLiteral(";");
        Connection::createJetDatabase(cs);
        conn.setConnectionString(cs);
        conn.open();
        conn.execute(QStringLiteral("CREATE TABLE CARI (CARIID INTEGER PRIMARY KEY, UNVAN VARCHAR(50), "
                                    "BAKIYE FLOAT, TARIH DATETIME, AKTIF BIT)"));
        // One row with every value set and one with NULL text and date, so the grid holds both
        // values and empty cells.
        conn.execute(QStringLiteral("INSERT INTO CARI VALUES (1, 'Işık Ltd', 150.5, #2024-03-01#, True)"));
        conn.execute(QStringLiteral("INSERT INTO CARI VALUES (2, NULL, -20, NULL, False)"));
        query.setConnection(&conn);
        query.setSql(QStringLiteral("SELECT CARIID, UNVAN, BAKIYE, TARIH, AKTIF FROM CARI"));
        query.open();
        QList<GridColumn> columns;
        for (const char* field : {"CARIID", "UNVAN", "BAKIYE", "TARIH", "AKTIF"}) {
            GridColumn c;
            c.fieldName = QString::fromLatin1(field);
            columns.append(c);
        }
        // BAKIYE is the only column whose settings differ from a default GridColumn: it carries a
        // Sum summary.
        columns[2].summary = SummaryKind::Sum;
        // Both grids get the same query and columns, so a difference in their stored layouts can
        // only come from the restore.
        for (GridView* grid : {&first, &second}) {
            grid->setQuery(&query);
            grid->setColumns(columns);
            grid->applyOptions();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // QApplication keeps argc and argv, so they must outlive it and are static. The offscreen
    // platform is set first because these statics are built in order of declaration.
    static int argc = 1;
    static char name[] = "fuzz_grid_layout";
    static char* argv[] = {name, nullptr};
    static const bool platformSet = qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)platformSet;
    static QApplication app(argc, argv);
    // Declared after the application, so it is built once the QApplication exists.
    static Fixture fixture;

    const QString dir = AktifDizin.dir_iniFile;
    {
        QFile file(dir + QStringLiteral("liste.ini"));
        // The input bytes replace the previous run's file as they are; a short write fails the
        // run.
        fuzz::require(file.open(QIODevice::WriteOnly) &&
                          file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                              static_cast<qint64>(size),
                      "layout file written");
    }
    fixture.fonk.CxIniKaydetYukle(&fixture.first, QStringLiteral("liste.ini"), QStringLiteral("YUKLE"));

    // Sorted, the visual order must be exactly 0 to 4: every column once, none lost or repeated.
    QList<int> order = fixture.first.visualColumns();
    std::sort(order.begin(), order.end());
    fuzz::require(order == (QList<int>{0, 1, 2, 3, 4}), "a restored grid lost or doubled a column");
    fuzz::require(fixture.first.model()->sortOrder().isEmpty(), "a restored layout carries a sort");

    const QString stored = dir + QStringLiteral("stored.ini");
    const QString again = dir + QStringLiteral("again.ini");
    // Store, restore into the second grid, store again: the two files must match byte for byte.
    fixture.first.storeLayout(stored);
    fuzz::require(fixture.second.restoreLayout(stored), "a stored layout does not restore");
    fixture.second.storeLayout(again);
    if (readAll(stored) != readAll(again)) {
        // Both files go to stderr before the failure, so the difference shows in the log.
        std::fprintf(stderr, "fuzz: stored:\n%s\nfuzz: again:\n%s\n", readAll(stored).constData(),
                     readAll(again).constData());
        fuzz::require(false, "a stored layout restores to another layout");
    }
    return 0;
}
