/*
 * Provides the argument readers and result writers that the Access function library shares, plus
 * the conversion, arithmetic, text and aggregate functions, and registers all of them on an SQLite
 * connection. registerAccessFunctions first caps the connection's text length, then registers each
 * kFunctions entry once per allowed argument count, passing the entry itself as user data. Every
 * scalar call enters guarded, which reads that entry back and runs its function. A function
 * reports a Jet error through sqlite3_result_error with Jet's texts; where it sets no result at
 * all, SQLite returns NULL. jet_first and jet_last keep a duplicated value in the aggregate
 * context until heldFinal hands it back and frees it.
 */
#include "platform/db/JetFunctions.h"

#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctionSupport.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <new>

namespace platform::db::jet {

namespace fn {

// sqlite3_value_bytes is read after sqlite3_value_text so that it counts the UTF-8 form just
// produced; a null pointer (a NULL value) gives a null QString.
QString argText(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

// Passing -1 reads the limit without changing it; registerAccessFunctions sets it to
// kMaxValueBytes.
qint64 lengthLimit(sqlite3_context* ctx) {
    return sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
}

// On refusal the error is already the result, so callers only need to return.
bool fitsLength(sqlite3_context* ctx, qint64 bytes) {
    if (bytes <= lengthLimit(ctx))
        return true;
    sqlite3_result_error(ctx, kOutOfStringSpace, -1);
    return false;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, because `utf8` is freed when the caller returns.
void resultUtf8(sqlite3_context* ctx, const QByteArray& utf8) {
    if (fitsLength(ctx, utf8.size()))
        sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// This cheap check on UTF-16 units refuses a hopeless string before any UTF-8 is built; resultUtf8
// then checks the exact byte count, e.g. 60 million Turkish letters pass here but their 120
// million bytes are refused there.
void resultText(sqlite3_context* ctx, const QString& s) {
    if (fitsLength(ctx, s.size())) // UTF-8 has at least one byte for each UTF-16 unit
        resultUtf8(ctx, s.toUtf8());
}

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// NULL is Got::Null rather than an error: the caller returns without a result, so the function
// yields NULL.
Got argDouble(sqlite3_context* ctx, sqlite3_value* v, double& out,
              bool (*parseText)(const QString&, double&)) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Got::Null;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return Got::Value;
    // Texts and blobs both land here and must pass `parseText`.
    default:
        if (parseText(argText(v), out))
            return Got::Value;
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return Got::Error;
    }
}

// The range check applies to numbers and parsed texts alike, so an out-of-range day number gives
// "Taşma" rather than a value.
Got argDate(sqlite3_context* ctx, sqlite3_value* v, double& out) {
    const Got got = argDouble(ctx, v, out, parseDateText);
    if (got == Got::Value && !inJetRange(out)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return Got::Error;
    }
    return got;
}

// Example: "1.234,5" has a comma, so points go and the comma becomes a point, giving 1234.5;
// "12.5" has no comma and reads as 12.5, so "1.234" alone is 1.234, not 1234.
bool textToNumber(const QString& text, double& out) {
    QString t = text.trimmed();
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    out = t.toDouble(&ok);
    return ok && std::isfinite(out); // "nan" and "inf" are no numbers to Jet
}

Got argNumber(sqlite3_context* ctx, sqlite3_value* v, double& out) {
    return argDouble(ctx, v, out, textToNumber);
}

// A missing or NULL argument gives `fallback`, so optional Jet arguments can simply be left out.
int optionalInt(sqlite3_value** argv, int argc, int index, int fallback) {
    if (index >= argc || isNull(argv[index]))
        return fallback;
    return sqlite3_value_int(argv[index]);
}

// Integers use QString::number rather than numberText, so they stay exact beyond 1e15; NULL gives
// a null QString through argText.
QString valueText(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v));
    default:
        return argText(v);
    }
}

} // namespace fn

namespace {

using namespace fn;

// 100,000,000 bytes.
constexpr int kMaxValueBytes = 100 * 1000 * 1000;

// ---- conversions ----

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (!isNull(argv[0]))
        resultText(ctx, valueText(argv[0]));
}

// Callers pass Jet's type bounds; the negated test also refuses a NaN, which compares false with
// both bounds.
void roundedInteger(sqlite3_context* ctx, sqlite3_value* v, double lo, double hi) {
    double d = 0;
    if (argNumber(ctx, v, d) != Got::Value)
        return;
    const double r = std::nearbyint(d); // Jet rounds halves to even
    // Example for CInt: 32767.5 rounds to 32768 and is refused as overflow; 2.5 rounds to 2.
    if (!(r >= lo && r <= hi)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<qint64>(r));
}

void fnCInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    roundedInteger(ctx, argv[0], -32768, 32767);
}

void fnCLng(sqlite3_context* ctx, int, sqlite3_value** argv) {
    roundedInteger(ctx, argv[0], -2147483648.0, 2147483647.0);
}

void fnCByte(sqlite3_context* ctx, int, sqlite3_value** argv) {
    roundedInteger(ctx, argv[0], 0, 255);
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (argNumber(ctx, argv[0], d) == Got::Value)
        sqlite3_result_double(ctx, d);
}

void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    // Currency keeps four decimals: 1.23456 scales to 12345.6, rounds to 12346 and reads back as
    // 1.2346.
    if (argNumber(ctx, argv[0], d) == Got::Value)
        sqlite3_result_double(ctx, std::nearbyint(d * 10000.0) / 10000.0);
}

// True is -1, as Jet's Yes/No values are.
void fnCBool(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (argNumber(ctx, argv[0], d) == Got::Value)
        sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}

// Val reads the leading number of a text, blanks ignored, always with a decimal point.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Unlike most functions here, a NULL argument is an error, not a NULL result.
    if (isNull(argv[0])) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    const QString text = argText(argv[0]);
    QString digits;
    bool seenDigit = false, seenPoint = false, seenExp = false;
    // Blanks are skipped anywhere, so "1 2 3" reads as 123; any other character ends the number,
    // so "1,5" reads as 1.
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c.isDigit()) {
            digits.append(c);
            seenDigit = true;
        } else if ((c == u'+' || c == u'-') && (digits.isEmpty() || digits.endsWith(u'E'))) {
            digits.append(c);
        } else if (c == u'.' && !seenPoint && !seenExp) {
            digits.append(c);
            seenPoint = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && seenDigit && !seenExp) {
            digits.append(u'E');
            seenExp = true;
        } else {
            break;
        }
    }
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != u'.')
        digits.chop(1);
    bool ok = false;
    const double d = digits.toDouble(&ok);
    sqlite3_result_double(ctx, ok ? d : 0.0);
}

void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (argNumber(ctx, argv[0], d) != Got::Value)
        return;
    // Example: 3.5 gives "3,5" from numberText, then "3.5", then " 3.5"; the leading blank holds
    // the place of the minus sign, so -2 gives "-2".
    QString s = numberText(d).replace(u',', u'.');
    if (d >= 0)
        s.prepend(u' ');
    resultText(ctx, s);
}

void integerPart(sqlite3_context* ctx, sqlite3_value* v, bool towardsZero) {
    // Integers come back unchanged, with no trip through double, so 64-bit values keep every
    // digit.
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        return;
    }
    double d = 0;
    if (argNumber(ctx, v, d) == Got::Value)
        sqlite3_result_double(ctx, towardsZero ? std::trunc(d) : std::floor(d));
}

// Int floors while Fix truncates: -2.5 gives -3 from Int and -2 from Fix.
void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    integerPart(ctx, argv[0], false);
}

void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv) {
    integerPart(ctx, argv[0], true);
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    double d = 0;
    if (argNumber(ctx, argv[0], d) != Got::Value)
        return;
    const int places = optionalInt(argv, argc, 1, 0);
    // The places are checked before the integer shortcut below, so Round(5, 20) is still an
    // invalid call.
    if (places < 0 || places > 15) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    // Example: Round(0.125, 2) scales to 12.5, which rounds to even 12, giving 0.12.
    const double scale = std::pow(10.0, places);
    sqlite3_result_double(ctx, std::nearbyint(d * scale) / scale); // halves to even, as Jet
}

void fnSgn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (argNumber(ctx, argv[0], d) == Got::Value)
        sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

void fnSqr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (argNumber(ctx, argv[0], d) != Got::Value)
        return;
    if (d < 0) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    sqlite3_result_double(ctx, std::sqrt(d));
}

// Blobs and NULL count as not numeric; texts must pass textToNumber.
void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    bool ok = t == SQLITE_INTEGER || t == SQLITE_FLOAT;
    double ignored = 0;
    if (t == SQLITE_TEXT)
        ok = textToNumber(argText(argv[0]), ignored);
    sqlite3_result_int(ctx, ok ? -1 : 0);
}

// With no second argument a NULL gives an empty text, not NULL.
void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (!isNull(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// & : text of each operand, a NULL operand counts as ""; NULL only when every operand is NULL.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QByteArray out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            continue;
        // Integers take the default path, where SQLite writes their decimal text; floats go
        // through numberText and get the decimal comma.
        case SQLITE_FLOAT:
            out += numberText(sqlite3_value_double(argv[i])).toUtf8();
            break;
        default:
            out.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])),
                       sqlite3_value_bytes(argv[i]));
            break;
        }
        // The length is checked after every operand, so an oversized join stops as soon as it
        // passes the limit.
        if (!fitsLength(ctx, out.size()))
            return;
        any = true;
    }
    if (any)
        resultUtf8(ctx, out);
}

// a + b + ... where texts take part: texts are joined, numbers (and numeric texts) added, and a
// NULL anywhere gives NULL, as Jet's + does.
void fnPlus(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The first operand fixes the kind: a text keeps joining texts until a number arrives, and the
    // text so far must then read as a number. Examples: "1" + "2" gives "12", 2 + 3 gives the
    // integer 5, "1" + 2 and 2 + "3" give 3.0 and 5.0 as doubles.
    bool isText = false, isInteger = true;
    QString text;
    double number = 0;
    qint64 integer = 0;
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        if (type == SQLITE_NULL)
            return;
        // Both the double and the 64-bit form are kept, so an all-integer sum avoids the rounding
        // of a double.
        if (i == 0) {
            isText = type == SQLITE_TEXT;
            if (isText) {
                text = argText(argv[0]);
            } else {
                number = sqlite3_value_double(argv[0]);
                integer = sqlite3_value_int64(argv[0]);
                isInteger = type == SQLITE_INTEGER;
            }
            continue;
        }
        if (isText && type == SQLITE_TEXT) {
            text += argText(argv[i]);
            continue;
        }
        double right = 0;
        if (isText) { // the text so far meets a number: it must read as one
            if (!textToNumber(text, number)) {
                sqlite3_result_error(ctx, kTypeMismatch, -1);
                return;
            }
            isText = false;
            isInteger = false;
        }
        if (argNumber(ctx, argv[i], right) != Got::Value)
            return;
        // One non-integer operand, a numeric text included, turns the result into a double for the
        // rest of the sum.
        isInteger = isInteger && type == SQLITE_INTEGER;
        if (isInteger)
            integer += sqlite3_value_int64(argv[i]);
        number += right;
    }
    if (isText)
        resultText(ctx, text);
    else if (isInteger)
        sqlite3_result_int64(ctx, integer);
    else
        sqlite3_result_double(ctx, number);
}
// ---- text functions ----

void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Numbers go through valueText, so UCase of a number gives its text.
    if (!isNull(argv[0]))
        resultText(ctx, turkishUpper(valueText(argv[0])));
}

void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (!isNull(argv[0]))
        resultText(ctx, turkishLower(valueText(argv[0])));
}

// A length or position: Jet's Long, else its overflow.
bool lengthArg(sqlite3_context* ctx, sqlite3_value* v, qint64& n) {
    double d = 0;
    if (argNumber(ctx, v, d) != Got::Value)
        return false;
    const double r = std::nearbyint(d);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return false;
    }
    n = static_cast<qint64>(r);
    if (n < 0) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return false;
    }
    return true;
}

// A NULL text gives NULL before the length is read, so a bad length with a NULL text is no error;
// the count is in UTF-16 units.
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 n = 0;
    if (isNull(argv[0]) || !lengthArg(ctx, argv[1], n))
        return;
    resultText(ctx, valueText(argv[0]).left(n));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 n = 0;
    if (isNull(argv[0]) || !lengthArg(ctx, argv[1], n))
        return;
    resultText(ctx, valueText(argv[0]).right(n));
}

// `len` stays -1 when no length is given, which makes QString::mid take the rest; a start past the
// end gives an empty text.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    qint64 start = 0, len = -1;
    if (isNull(argv[0]) || !lengthArg(ctx, argv[1], start))
        return;
    if (argc > 2 && !lengthArg(ctx, argv[2], len))
        return;
    if (start < 1) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    resultText(ctx, valueText(argv[0]).mid(start - 1, len));
}

// Position of b in a from start (1-based), 0 when absent; Turkish case-insensitive unless binary.
qsizetype findText(const QString& a, const QString& b, qsizetype start, bool binary) {
    if (b.isEmpty())
        return start <= a.size() ? start : 0;
    if (binary) {
        const qsizetype at = a.indexOf(b, start - 1, Qt::CaseSensitive);
        return at < 0 ? 0 : at + 1;
    }
    for (qsizetype i = start - 1; i + b.size() <= a.size(); ++i) {
        qsizetype k = 0;
        while (k < b.size() && turkishWeight(a[i + k].unicode()) == turkishWeight(b[k].unicode()))
            ++k;
        if (k == b.size())
            return i + 1;
    }
    return 0;
}

// With three or four arguments the first is the start; with two there is none, and the search
// starts at 1.
void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // InStr([start,] text, sought[, compare])
    qint64 start = 1;
    int first = 0;
    if (argc >= 3) {
        if (isNull(argv[0])) {
            sqlite3_result_error(ctx, kInvalidCall, -1);
            return;
        }
        if (!lengthArg(ctx, argv[0], start))
            return;
        if (start < 1) {
            sqlite3_result_error(ctx, kInvalidCall, -1);
            return;
        }
        first = 1;
    }
    if (isNull(argv[first]) || isNull(argv[first + 1]))
        return;
    // The comparison is binary only when a fourth argument is given and reads as 0; otherwise it
    // is case-insensitive.
    const bool binary = argc == 4 && sqlite3_value_int(argv[3]) == 0;
    sqlite3_result_int64(ctx, findText(valueText(argv[first]), valueText(argv[first + 1]), start, binary));
}

// n copies of one character's UTF-8, checked against the length limit before anything is built.
void resultRepeated(sqlite3_context* ctx, qint64 n, QChar c) {
    // The size is checked from one copy's byte count before anything is built: Space(200000000) is
    // refused without allocating; `n` is at most 2147483647 from lengthArg, so the product cannot
    // overflow qint64.
    const QByteArray one = QString(c).toUtf8();
    if (!fitsLength(ctx, n * one.size()))
        return;
    QByteArray out;
    // A one-byte character (the blank of Space) is filled directly rather than repeated.
    if (one.size() == 1)
        out.fill(one[0], n);
    else
        out = one.repeated(n);
    resultUtf8(ctx, out);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 n = 0;
    if (lengthArg(ctx, argv[0], n))
        resultRepeated(ctx, n, u' ');
}

void fnString(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 n = 0;
    // A NULL character gives NULL; the count is read only when the character is not NULL.
    if (isNull(argv[1]) || !lengthArg(ctx, argv[0], n))
        return;
    QChar c;
    // From a text only its first UTF-16 unit is used, so String(3, "ab") gives "aaa".
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const QString s = argText(argv[1]);
        if (s.isEmpty()) {
            sqlite3_result_error(ctx, kInvalidCall, -1);
            return;
        }
        c = s[0];
    } else {
        // A numeric code is rounded and must lie in 0..2147483647; for example 321 becomes code
        // 65.
        double code = 0;
        if (argNumber(ctx, argv[1], code) != Got::Value)
            return;
        code = std::nearbyint(code);
        if (!(code >= 0 && code <= 2147483647.0)) {
            sqlite3_result_error(ctx, kInvalidCall, -1);
            return;
        }
        c = QChar(static_cast<char16_t>(std::fmod(code, 256.0))); // Jet takes a larger code modulo 256
    }
    resultRepeated(ctx, n, c);
}

void fnStrReverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return;
    QString s = valueText(argv[0]);
    std::reverse(s.begin(), s.end());
    resultText(ctx, s);
}

// ---- aggregates ----

struct Held {
    // SQLite zero-fills the aggregate context when it is first allocated, so `value` starts null.
    sqlite3_value* value;
};

// Only the first row's value is duplicated; later rows find `value` set and leave it.
void firstStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* held = static_cast<Held*>(sqlite3_aggregate_context(ctx, sizeof(Held)));
    if (held && !held->value)
        held->value = sqlite3_value_dup(argv[0]);
}

// Each row frees the value held so far and keeps a copy of its own, so the last row's value
// remains.
void lastStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* held = static_cast<Held*>(sqlite3_aggregate_context(ctx, sizeof(Held)));
    if (!held)
        return;
    sqlite3_value_free(held->value);
    held->value = sqlite3_value_dup(argv[0]);
}

void heldFinal(sqlite3_context* ctx) {
    // A size of 0 allocates nothing: with no rows the context is null, no result is set and the
    // aggregate gives NULL.
    auto* held = static_cast<Held*>(sqlite3_aggregate_context(ctx, 0));
    if (held && held->value) {
        sqlite3_result_value(ctx, held->value);
        sqlite3_value_free(held->value);
        held->value = nullptr;
    }
}

// Each entry is the user data of its registration; guarded reads it back to find `fn`.
struct Def {
    const char* name;
    int minArgs, maxArgs;
    Scalar fn;
    bool deterministic;
};

// The clock functions are registered as not deterministic, so SQLite evaluates them on every call
// instead of reusing one result.
const Def kFunctions[] = {
    {"jet_now", 0, 0, fnNow, false},
    {"jet_date", 0, 0, fnDate, false},
    {"jet_time", 0, 0, fnTime, false},
    {"year", 1, 1, fnYear, true},
    {"month", 1, 1, fnMonth, true},
    {"day", 1, 1, fnDay, true},
    {"hour", 1, 1, fnHour, true},
    {"minute", 1, 1, fnMinute, true},
    {"second", 1, 1, fnSecond, true},
    {"weekday", 1, 2, fnWeekday, true},
    {"datepart", 2, 4, fnDatePart, true},
    {"dateadd", 3, 3, fnDateAdd, true},
    {"datediff", 3, 5, fnDateDiff, true},
    {"dateserial", 3, 3, fnDateSerial, true},
    {"timeserial", 3, 3, fnTimeSerial, true},
    {"datevalue", 1, 1, fnDateValue, true},
    {"timevalue", 1, 1, fnTimeValue, true},
    {"cdate", 1, 1, fnCDate, true},
    {"cvdate", 1, 1, fnCDate, true},
    {"isdate", 1, 1, fnIsDate, true},
    {"cstr", 1, 1, fnCStr, true},
    {"cint", 1, 1, fnCInt, true},
    {"clng", 1, 1, fnCLng, true},
    {"cbyte", 1, 1, fnCByte, true},
    {"cdbl", 1, 1, fnCDbl, true},
    {"csng", 1, 1, fnCDbl, true},
    {"ccur", 1, 1, fnCCur, true},
    {"cbool", 1, 1, fnCBool, true},
    {"val", 1, 1, fnVal, true},
    {"str", 1, 1, fnStr, true},
    {"int", 1, 1, fnInt, true},
    {"fix", 1, 1, fnFix, true},
    {"jet_round", 1, 2, fnRound, true},
    {"sgn", 1, 1, fnSgn, true},
    {"sqr", 1, 1, fnSqr, true},
    {"isnumeric", 1, 1, fnIsNumeric, true},
    {"nz", 1, 2, fnNz, true},
    {"jet_concat", -1, -1, fnConcat, true},
    {"jet_plus", -1, -1, fnPlus, true},
    {"ucase", 1, 1, fnUCase, true},
    {"lcase", 1, 1, fnLCase, true},
    {"jet_left", 2, 2, fnLeft, true},
    {"jet_right", 2, 2, fnRight, true},
    {"jet_mid", 2, 3, fnMid, true},
    {"jet_instr", 2, 4, fnInStr, true},
    {"space", 1, 1, fnSpace, true},
    {"jet_string", 2, 2, fnString, true},
    {"strreverse", 1, 1, fnStrReverse, true},
    {"jet_format", 1, 2, fnFormat, true},
    {"jet_datetext", 1, 1, fnDateText, true},
};

// Every function runs behind this: no C++ exception may cross SQLite's C frames.
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // sqlite3_user_data returns the Def that registerAccessFunctions passed for this name and
    // argument count.
    try {
        static_cast<const Def*>(sqlite3_user_data(ctx))->fn(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error(ctx, kOutOfStringSpace, -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace

// Example: 45000 gives "45000"; 45000.25 gives the shortest text that reads back exactly,
// "45000.25", always with a point.
QString dayNumberLiteral(double dayNumber) {
    if (dayNumber == std::trunc(dayNumber) && std::fabs(dayNumber) < 1e15)
        return QString::number(static_cast<qint64>(dayNumber));
    return QString::number(dayNumber, 'g', QLocale::FloatingPointShortest);
}

// Example: 0.1 + 0.2 gives "0.3" from "%.15g" and then "0,3"; 1.5e20 is whole but beyond 1e15, so
// it gives "1.5e+20", written "1,5E+20".
QString numberText(double value) {
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString s = QString::fromLatin1(buf);
    s.replace(u'e', u'E');
    s.replace(u'.', u',');
    return s;
}

// The limit is set before any function runs, so lengthLimit already reads it on the first call.
void registerAccessFunctions(sqlite3* db) {
    // The texts and pictures of the program's files stay far below this; a runaway Space() or
    // String() meets it before memory runs out.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    // The Def pointer is cast to non-const only because SQLite takes user data as void*; guarded
    // reads it back as const.
    for (const Def& d : kFunctions) {
        int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
        if (d.deterministic)
            flags |= SQLITE_DETERMINISTIC;
        auto* def = const_cast<Def*>(&d);
        // A negative minimum registers one variadic form, used by the & and + operators.
        if (d.minArgs < 0) {
            sqlite3_create_function_v2(db, d.name, -1, flags, def, guarded, nullptr, nullptr, nullptr);
            continue;
        }
        // Each allowed count is registered on its own, so a call with a count outside
        // minArgs..maxArgs fails at prepare as an unknown function.
        for (int n = d.minArgs; n <= d.maxArgs; ++n)
            sqlite3_create_function_v2(db, d.name, n, flags, def, guarded, nullptr, nullptr, nullptr);
    }
    // The aggregates take no user data: firstStep and lastStep keep their state in the aggregate
    // context.
    const int aggFlags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "jet_first", 1, aggFlags, nullptr, nullptr, firstStep, heldFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, aggFlags, nullptr, nullptr, lastStep, heldFinal, nullptr);
}

} // namespace platform::db::jet
