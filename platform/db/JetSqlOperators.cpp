#include "platform/db/JetSqlOperators.h"

#include "platform/db/JetFunctionSupport.h"

#include <QString>

#include <sqlite3.h>

namespace platform::db::jet {

namespace {

const char* const kTypeMismatch = "Tür uyuşmazlığı";
const char* const kDivisionByZero = "Sıfıra bölme";

// The number an operand stands for; false (with the error set) where Jet refuses it.
bool operandNumber(sqlite3_context* ctx, sqlite3_value* value, bool divisor) {
    double number = 0;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx); // NULL in arithmetic makes NULL, also as a divisor
        return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        number = sqlite3_value_double(value);
        if (divisor && number == 0)
            break;
        sqlite3_result_value(ctx, value);
        return true;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // read as jet_plus and the conversion functions read a text, so + and - agree
        if (!fn::textToNumber(QString::fromUtf8(text, sqlite3_value_bytes(value)), number)) {
            sqlite3_result_error(ctx, kTypeMismatch, -1);
            return false;
        }
        if (divisor && number == 0)
            break;
        sqlite3_result_double(ctx, number);
        return true;
    }
    default:
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return false;
    }
    sqlite3_result_error(ctx, kDivisionByZero, -1);
    return false;
}

void fnNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    operandNumber(ctx, argv[0], false);
}

void fnDivisor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    operandNumber(ctx, argv[0], true);
}

} // namespace

void registerOperators(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "jet_number", 1, flags, nullptr, fnNumber, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_divisor", 1, flags, nullptr, fnDivisor, nullptr, nullptr, nullptr);
}

} // namespace platform::db::jet
