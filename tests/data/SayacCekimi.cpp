// Not a test: one workstation drawing document numbers, for the counter race of
// test_fonkdb_counters. Draws N numbers of "CariHareketEvrakNo" from the Jet file through the real
// counter routine and prints each on its own line, an empty line for an empty draw; the lines of
// a failure's report go to standard error. Exits 0 when every draw gave a number.
//
//   pendra_sayac_cekimi <data file> <table prefix> <N>

#include "data/ErrorReport.h"
#include "data/FonkDB.h"
#include "platform/db/Connection.h"
#include "types/zvk_globals.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: pendra_sayac_cekimi <data file> <table prefix> <N>\n");
        return 2;
    }
    DBConnInfo.Db_Type = QStringLiteral("Access");
    SirketDonemTablePrefix = args[2];
    const int n = args[3].toInt();

    int hatalar = 0;
    errorreport::setHandler([&hatalar](const QStringList& lines, const QString&) {
        ++hatalar;
        std::fprintf(stderr, "%s\n", qPrintable(lines.join(QLatin1Char(' '))));
    });
    platform::db::Connection conn;
    conn.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + args[1] +
                             QStringLiteral(";Jet OLEDB:Database Password="));
    try {
        conn.open();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    TFonkDB fonk(&conn);
    QTextStream out(stdout);
    int bos = 0;
    for (int i = 0; i < n; ++i) {
        const QString no = fonk.fnk_OtoKodVer(QStringLiteral("CariHareketEvrakNo"), true);
        if (no.isEmpty())
            ++bos;
        out << no << '\n';
    }
    out.flush();
    if (hatalar > 0)
        std::fprintf(stderr, "%d error dialog(s)\n", hatalar);
    return bos == 0 && hatalar == 0 ? 0 : 1;
}
