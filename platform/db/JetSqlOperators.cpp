/*
 * Implements the SQLite functions that the rewriter emits for Jet's arithmetic and for what an
 * INSERT or UPDATE stores, plus the Yes/No text reader that parameter binding shares. jet_number
 * and jet_divisor both go through operandNumber, which sets the SQL result itself: the operand
 * unchanged for a number, a double for a readable text, NULL for NULL, or Jet's error text.
 * jet_yesno folds a value to -1/0, and jet_textfit passes a value through unless its text exceeds
 * the width. registerOperators must run on a handle before any rewritten statement that calls
 * these functions is prepared.
 */
#include "platform/db/JetSqlOperators.h"

#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctionSupport.h"
#include "platform/db/JetRewriter.h"
#include "platform/locale/TurkishNumber.h"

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
        // A zero divisor breaks out of the switch to the division-by-zero error below. Any other
        // number is passed back with its own type, so an integer stays an integer.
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
        // A readable text comes back as a double, never as text, so SQLite's arithmetic sees a
        // number; as a divisor, "0" is refused just as 0 is.
        sqlite3_result_double(ctx, number);
        return true;
    }
    // Blobs and any other storage class are the type mismatch.
    default:
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return false;
    }
    // Reached only through the two breaks, so only for a zero divisor: jet_divisor(0) gives
    // "Sıfıra bölme", while jet_divisor(NULL) gives NULL.
    sqlite3_result_error(ctx, kDivisionByZero, -1);
    return false;
}

void fnNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    operandNumber(ctx, argv[0], false);
}

void fnDivisor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    operandNumber(ctx, argv[0], true);
}

void fnYesNo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx); // the column's default, as Jet stores it
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Any non-zero number, such as 2 or 0.5, is stored as -1; only 0 gives 0.
        sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0 ? -1 : 0);
        return;
    case SQLITE_TEXT: {
        bool yes = false;
        if (readYesNoText(fn::argText(argv[0]), yes)) {
            sqlite3_result_int(ctx, yes ? -1 : 0);
            return;
        }
        break;
    }
    default:
        break;
    }
    // Texts that readYesNoText rejects, and blobs, end here.
    sqlite3_result_error(ctx, kTypeMismatch, -1);
}

void fnTextFit(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const int width = sqlite3_value_int(argv[1]);
        // the bytes bound the characters from above: most texts need no decoding
        if (sqlite3_value_bytes(argv[0]) > width) {
            // Characters are counted only past the byte test. For example, with width 5, "çağrı"
            // is 8 bytes but 5 characters, so it passes after decoding.
            const qsizetype length = fn::argText(argv[0]).size();
            if (length > width) {
                const QByteArray message = textTooLongMessage(fn::argText(argv[2]), width, length).toUtf8();
                sqlite3_result_error(ctx, message.constData(), static_cast<int>(message.size()));
                return;
            }
        }
    }
    // Non-text values, and texts within the width, pass unchanged with their type.
    sqlite3_result_value(ctx, argv[0]);
}

} // namespace

bool readYesNoText(const QString& text, bool& yes) {
    const QString lower = turkishLower(text.trimmed()); // "YANLIŞ" and "HAYIR" with Turkish casing
    for (const char* word : {"true", "doğru", "evet", "yes"}) {
        if (lower == QString::fromUtf8(word)) {
            yes = true;
            return true;
        }
    }
    for (const char* word : {"false", "yanlış", "hayır", "no"}) {
        if (lower == QString::fromUtf8(word)) {
            yes = false;
            return true;
        }
    }
    // Only a text matching none of the words reaches the number reader, so "0" is No and "-1" or
    // "2,5" is Yes.
    double number = 0;
    if (locale::parseTurkishNumber(lower, number)) {
        yes = number != 0; // Jet: any non-zero is Yes
        return true;
    }
    return false;
}

void registerOperators(sqlite3* db) {
    // With SQLITE_DETERMINISTIC, SQLite may treat equal arguments as giving equal results.
    // SQLITE_INNOCUOUS lets views and triggers call these functions even when trusted_schema is
    // off.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "jet_number", 1, flags, nullptr, fnNumber, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_divisor", 1, flags, nullptr, fnDivisor, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_yesno", 1, flags, nullptr, fnYesNo, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_textfit", 3, flags, nullptr, fnTextFit, nullptr, nullptr, nullptr);
}

} // namespace platform::db::jet
