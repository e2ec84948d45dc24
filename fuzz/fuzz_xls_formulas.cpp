// The reading of the stored formula results of an .xls workbook on any bytes: a compound file
// and its workbook stream come from outside. Every input gives results or none, never a read
// outside the buffer, and every result is a value a cell can hold.

#include "fuzz/FuzzSupport.h"
#include "platform/sheet/BiffFormulas.h"

using namespace platform::sheet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const biff::FormulaResults results = biff::readFormulaResults(fuzz::bytes(data, size));
    for (auto sheet = results.cbegin(); sheet != results.cend(); ++sheet)
        for (const Cell& cell : sheet.value())
            fuzz::require(cell.type == CellType::Number || cell.type == CellType::Text ||
                              cell.type == CellType::Boolean || cell.type == CellType::Empty,
                          "a formula result of a type no formula gives");
    return 0;
}
