// The reader of the older products' Access files, started by the program for each reading: it opens
// the file with libmdb and writes the table names or one table's rows to its standard output (the
// format of TableStream.h). It runs apart because libmdb can crash on a damaged or crafted file;
// then only this process ends and the program reports the file as unreadable.
//
//   Pendra4Okuyucu --mdb-tablolar <file>
//   Pendra4Okuyucu --mdb-tablo <file> <table>

#include "platform/Error.h"
#include "platform/mdb/MdbTableSource.h"
#include "platform/tablesource/ProcessTableSource.h"
#include "platform/tablesource/TableStream.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

using platform::tablesource::TableStreamWriter;

namespace {

void read(TableStreamWriter& out, const QString& mode, const QString& path, const QString& table) {
    platform::mdb::MdbTableSource source(path);
    if (mode == QLatin1String(platform::tablesource::kReaderTablesMode)) {
        out.tableNames(source.tableNames());
        return;
    }
    const auto t = source.openTable(table);
    const QStringList columns = t->columnNames();
    out.columns(columns);
    QVariantList row;
    while (out.ok() && t->next()) {
        row.clear();
        for (const QString& c : columns)
            row << t->value(c);
        out.row(row);
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool tables = argc == 3 && std::strcmp(argv[1], platform::tablesource::kReaderTablesMode) == 0;
    const bool table = argc == 4 && std::strcmp(argv[1], platform::tablesource::kReaderTableMode) == 0;
    if (!tables && !table) {
        std::fprintf(stderr, "Kullanım: %s %s <dosya> | %s <dosya> <tablo>\n", argv[0],
                     platform::tablesource::kReaderTablesMode, platform::tablesource::kReaderTableMode);
        return 2;
    }
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    TableStreamWriter out(stdout);
    try {
        read(out, QString::fromLatin1(argv[1]), QFile::decodeName(argv[2]),
             table ? QFile::decodeName(argv[3]) : QString());
        out.end();
    } catch (const std::exception& e) {
        out.error(platform::errorText(e));
    }
    // Straight out once the stream is complete: the library's state is not worth tearing down, and
    // nothing at exit may change the exit code the program trusts.
    std::fflush(stdout);
    ::_exit(out.ok() ? 0 : 1);
}
