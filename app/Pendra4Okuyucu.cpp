// The reader of the files of other programs, started by the program for each reading: it opens an
// older product's Access file with libmdb and writes the table names or one table's rows to its
// standard output (the format of TableStream.h), or all the sheets of an Excel workbook read with
// FreeXL. It runs apart because both libraries can crash or read outside their buffers on a damaged
// or crafted file; then only this process ends and the program reports the file as unreadable.
//
//   Pendra4Okuyucu --mdb-tablolar <file>
//   Pendra4Okuyucu --mdb-tablo <file> <table>
//   Pendra4Okuyucu --xls <file>               every sheet of an Excel workbook, through FreeXL

#include "platform/Error.h"
#include "platform/mdb/MdbTableSource.h"
#include "platform/sheet/SheetReader.h"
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
    const bool xls = argc == 3 && std::strcmp(argv[1], platform::tablesource::kReaderXlsMode) == 0;
    if (!tables && !table && !xls) {
        std::fprintf(stderr, "Kullanım: %s %s <dosya> | %s <dosya> <tablo> | %s <dosya>\n", argv[0],
                     platform::tablesource::kReaderTablesMode, platform::tablesource::kReaderTableMode,
                     platform::tablesource::kReaderXlsMode);
        return 2;
    }
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    TableStreamWriter out(stdout);
    if (xls) {
        platform::sheet::writeWorkbook(QFile::decodeName(argv[2]), out);
        std::fflush(stdout);
        ::_exit(out.ok() ? 0 : 1);
    }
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
