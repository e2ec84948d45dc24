// The program's side of the reader process: what comes through the pipe is any bytes (a reader that
// crashed half-way, or read a damaged file into nonsense). It parses as table names or a table, or
// is refused with the caller's error or the reader's own text; a table that parses has rows as wide
// as its columns, and written again by the reader's side it parses to the same shape.
// The reader itself (libmdb in its own process) is left out: a crash there is what the process
// boundary is for.

#include "fuzz/FuzzSupport.h"
#include "platform/Error.h"
#include "platform/tablesource/TableStream.h"

#include <cstdio>

using namespace platform::tablesource;

namespace {

const QString kUnreadable = QStringLiteral("okunamadı");

QByteArray rewritten(const StreamedTable& t) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    fuzz::require(f != nullptr, "a memory stream opens");
    TableStreamWriter w(f);
    w.columns(t.columns);
    for (const QVariantList& row : t.rows)
        w.row(row);
    w.end();
    std::fclose(f);
    const QByteArray out(buffer, static_cast<qsizetype>(size));
    std::free(buffer);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray stream = fuzz::bytes(data, size);
    try {
        const QStringList names = parseTableNames(stream, kUnreadable);
        fuzz::require(names.size() <= qsizetype(kMaxStreamNames), "no more names than the limit");
    } catch (const platform::Error& e) {
        fuzz::require(!e.message().isEmpty(), "a refusal says why");
    }
    StreamedTable t;
    try {
        t = parseTable(stream, kUnreadable, 100000);
    } catch (const platform::Error& e) {
        fuzz::require(!e.message().isEmpty(), "a refusal says why");
        return 0;
    }
    for (const QVariantList& row : t.rows)
        fuzz::require(row.size() == t.columns.size(), "every row is as wide as the columns");
    const StreamedTable again = parseTable(rewritten(t), kUnreadable, 100000);
    fuzz::require(again.columns == t.columns, "the columns come back");
    fuzz::require(again.rows.size() == t.rows.size(), "the rows come back");
    for (qsizetype r = 0; r < t.rows.size(); ++r)
        for (qsizetype c = 0; c < t.columns.size(); ++c)
            fuzz::require(again.rows[r][c].typeId() == t.rows[r][c].typeId(), "a value keeps its kind");
    return 0;
}
