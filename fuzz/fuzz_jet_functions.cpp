// The Access functions registered on SQLite, called straight with hostile values: the edges of
// Jet's day range, huge lengths and counts, NaN's neighbours, extreme integers, empty and odd texts,
// blobs. Each call must give a value or an SQL error, never a crash, a hang or an exhausted memory.
// The functions are the ones the registration adds to a plain handle, so a new one is fuzzed too.
// Input: a count of nested calls, then per call "name(", an argument count where the function takes
// any, and per argument a kind byte and its value.

#include "fuzz/FuzzSupport.h"
#include "platform/db/JetSql.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Function = std::pair<std::string, int>; // name and argument count (-1: any)

std::set<Function> functionList(sqlite3* db) {
    std::set<Function> out;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, narg FROM pragma_function_list", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.emplace(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_int(stmt, 1));
    sqlite3_finalize(stmt);
    return out;
}

struct Handle {
    sqlite3* db = nullptr;
    std::vector<Function> functions; // ours only, in a fixed order

    Handle() {
        sqlite3* plain = nullptr;
        sqlite3_open(":memory:", &plain);
        const std::set<Function> builtIn = functionList(plain);
        sqlite3_close(plain);
        fuzz::require(sqlite3_open(":memory:", &db) == SQLITE_OK, "in-memory database opens");
        platform::db::jet::registerFunctions(db);
        for (const Function& f : functionList(db))
            if (!builtIn.count(f))
                functions.push_back(f);
        fuzz::require(!functions.empty(), "the registration adds functions");
    }

    // A call starts with the function's name and "(", so a saved input keeps naming the same
    // function when others are added; a name that is none of ours picks one by its first byte.
    const Function& pick(fuzz::Reader& in) const {
        std::string name;
        for (int i = 0; i < 24 && !in.atEnd(); ++i) {
            const char c = static_cast<char>(in.byte());
            if (c == '(')
                break;
            name += c;
        }
        std::vector<const Function*> named; // one per argument count it is registered with
        for (const Function& f : functions)
            if (sqlite3_stricmp(f.first.c_str(), name.c_str()) == 0)
                named.push_back(&f);
        if (!named.empty())
            return *named[named.size() == 1 ? 0 : in.byte() % named.size()];
        return functions[(name.empty() ? 0 : static_cast<unsigned char>(name[0])) % functions.size()];
    }
};

const double kHostileNumbers[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    -0.5,
    1.5,
    2.5,
    1.005,
    255.5,
    32767.5,
    -32768.5,
    2147483647.5,
    1e9,
    1e15,
    1e18,
    -1e15,
    9e18,
    -9e18,
    1e100,
    1e300,
    -1e300,
    1e308,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    -657434.0,
    -657435.0,
    2958465.0,
    2958465.99999,
    2958466.0,
    36526.5,
    9.2233720368547758e18,
};
const long long kHostileIntegers[] = {
    0,
    1,
    -1,
    7,
    100,
    65535,
    2147483647LL,
    -2147483648LL,
    1LL << 31,
    1LL << 40,
    1000000000000000LL,
    std::numeric_limits<long long>::max(),
    std::numeric_limits<long long>::min(),
};
const char* const kHostileTexts[] = {
    "",
    " ",
    "a",
    "yyyy",
    "q",
    "m",
    "y",
    "d",
    "w",
    "ww",
    "h",
    "n",
    "s",
    "0",
    "-0",
    "1e308",
    "1e-400",
    "&H7FFF",
    "12,5",
    "1.234,56",
    "01.12.2026",
    "31.12.9999 23:59:59",
    "2024-02-30",
    "#2024-03-01#",
    "00:00:61",
    "0.00",
    "0.00E+00",
    "#,##0.00",
    "dd.mm.yyyy hh:nn:ss",
    "@@@@",
    "\\",
    "\"",
    "'",
    ";;;;",
    "ııİİ",
    "\xC4",
    "Yes/No",
    "Percent",
    "Currency",
    "General Date",
    "0%",
    "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
};

void bindArgument(sqlite3_stmt* stmt, int index, fuzz::Reader& in) {
    const std::uint8_t kind = in.byte();
    switch (kind % 8) {
    case 0:
        sqlite3_bind_null(stmt, index);
        break;
    case 1:
        sqlite3_bind_double(stmt, index, kHostileNumbers[in.byte() % std::size(kHostileNumbers)]);
        break;
    case 2:
        sqlite3_bind_int64(stmt, index, kHostileIntegers[in.byte() % std::size(kHostileIntegers)]);
        break;
    case 3:
        sqlite3_bind_text(stmt, index, kHostileTexts[in.byte() % std::size(kHostileTexts)], -1,
                          SQLITE_STATIC);
        break;
    case 4:
        sqlite3_bind_double(stmt, index, in.raw<double>());
        break;
    case 5:
        sqlite3_bind_int64(stmt, index, in.raw<long long>());
        break;
    case 6: {
        const QByteArray chunk = in.chunk(64);
        sqlite3_bind_text(stmt, index, chunk.constData(), static_cast<int>(chunk.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray chunk = in.chunk(32);
        sqlite3_bind_blob(stmt, index, chunk.constData(), static_cast<int>(chunk.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Handle handle;
    fuzz::Reader in(data, size);
    // Up to three calls per input, so the result of one can feed the next.
    std::string expression;
    int parameters = 0;
    const int calls = 1 + in.byte() % 3;
    for (int call = 0; call < calls; ++call) {
        const Function& f = handle.pick(in);
        const int count = f.second >= 0 ? f.second : 1 + in.byte() % 4;
        std::string text = f.first + "(";
        for (int a = 0; a < count; ++a) {
            if (a > 0)
                text += ", ";
            if (a == 0 && call > 0 && in.byte() % 2 == 0) {
                text += expression;
            } else {
                text += "?" + std::to_string(++parameters);
            }
        }
        expression = text + ")";
    }
    const std::string sql = "SELECT " + expression;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return 0;
    }
    for (int p = 1; p <= sqlite3_bind_parameter_count(stmt); ++p)
        bindArgument(stmt, p, in);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        sqlite3_column_text(stmt, 0);
        sqlite3_column_double(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return 0;
}
