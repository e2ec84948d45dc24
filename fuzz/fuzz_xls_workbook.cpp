// A whole .xls workbook on any bytes, read as the Excel import reads it: in the reader process,
// where FreeXL opens it by name and our own reading of its records fills in the formula results and
// the texts FreeXL cuts at a NUL; every sheet comes back through the pipe. It opens or is refused
// with platform::Error (a reader that crashes on it included); every sheet of what opens reads or is
// refused the same way, each row as wide as the header.

#include "fuzz/FuzzSupport.h"
#include "platform/Error.h"
#include "platform/sheet/SheetReader.h"
#include "platform/tablesource/ProcessTableSource.h"

#include <QFile>

#include <unistd.h>

using namespace platform::sheet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool reader = [] {
        platform::tablesource::setReaderProgramForTests(QStringLiteral(PENDRA_READER));
        return true;
    }();
    (void)reader;
    // FreeXL reads from a file: one per process, rewritten for every input.
    static const QString path = QStringLiteral("/tmp/fuzz_xls_workbook-%1.xls").arg(::getpid());
    static const struct Remove {
        ~Remove() { QFile::remove(path); }
    } remove;
    (void)remove;
    {
        QFile f(path);
        fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input file can be written");
        f.write(fuzz::bytes(data, size));
    }
    std::unique_ptr<Workbook> wb;
    try {
        wb = Workbook::open(path);
    } catch (const platform::Error& e) {
        fuzz::require(!e.message().isEmpty(), "a refusal says why");
        return 0;
    }
    fuzz::require(!wb->sheetNames().isEmpty(), "a workbook that opens has a sheet");
    for (int i = 0; i < wb->sheetNames().size(); ++i) {
        try {
            const Sheet s = wb->readSheet(i);
            for (const QList<Cell>& row : s.rows)
                fuzz::require(row.size() == s.columns.size(), "every row is as wide as the header");
        } catch (const platform::Error& e) {
            fuzz::require(!e.message().isEmpty(), "a refusal says why");
        }
    }
    return 0;
}
