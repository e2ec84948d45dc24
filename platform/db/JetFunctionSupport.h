#pragma once
// Shared by the files of the Access function library (JetFunctions: the table, conversions and
// texts; JetDateFunctions: dates; JetFormat: Format): Jet's error texts, SQLite arguments read as
// Jet reads them, and the functions the table registers.

#include "platform/db/JetDate.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

namespace platform::db::jet::fn {

inline constexpr const char* kInvalidCall = "Geçersiz yordam çağrısı veya bağımsız değişken";
inline constexpr const char* kTypeMismatch = "Tür uyuşmazlığı";
inline constexpr const char* kOverflow = "Taşma";
inline constexpr const char* kOutOfStringSpace = "Dize alanı yetersiz";

QString argText(sqlite3_value* v);
bool isNull(sqlite3_value* v);

// The connection's own limit on a text or blob (SQLITE_LIMIT_LENGTH), in bytes.
qint64 lengthLimit(sqlite3_context* ctx);
// False, with Jet's "out of string space" set as the result, when `bytes` exceed the limit.
bool fitsLength(sqlite3_context* ctx, qint64 bytes);
// A text result; one beyond the length limit is the error above.
void resultText(sqlite3_context* ctx, const QString& s);
void resultUtf8(sqlite3_context* ctx, const QByteArray& utf8);

enum class Got { Value, Null, Error };

// A number argument as such; a text through `parseText`; anything else is Jet's type mismatch.
Got argDouble(sqlite3_context* ctx, sqlite3_value* v, double& out,
              bool (*parseText)(const QString&, double&));
// A numeric argument; texts read as textToNumber does.
Got argNumber(sqlite3_context* ctx, sqlite3_value* v, double& out);
// A number in a text: the Turkish format ("1.234,5") or the plain one ("12.5").
bool textToNumber(const QString& text, double& out);
// A date argument: a day number within Jet's range (else "Taşma"), or a text CDate understands.
Got argDate(sqlite3_context* ctx, sqlite3_value* v, double& out);
int optionalInt(sqlite3_value** argv, int argc, int index, int fallback);

// The text Jet writes for a value (CStr): numbers by numberText(), texts as they are.
QString valueText(sqlite3_value* v);

// Week of the year by DatePart's rules (JetDateFunctions.cpp).
int weekOfYear(qint64 day, int firstDay, int firstWeek);
// A day number by a Format date pattern ("dd.mm.yyyy hh:nn"); the day within Jet's range.
QString formatDate(double dayNumber, const QString& fmt);

using Scalar = void (*)(sqlite3_context*, int, sqlite3_value**);

// dates
void fnNow(sqlite3_context*, int, sqlite3_value**);
void fnDate(sqlite3_context*, int, sqlite3_value**);
void fnTime(sqlite3_context*, int, sqlite3_value**);
void fnYear(sqlite3_context*, int, sqlite3_value**);
void fnMonth(sqlite3_context*, int, sqlite3_value**);
void fnDay(sqlite3_context*, int, sqlite3_value**);
void fnHour(sqlite3_context*, int, sqlite3_value**);
void fnMinute(sqlite3_context*, int, sqlite3_value**);
void fnSecond(sqlite3_context*, int, sqlite3_value**);
void fnWeekday(sqlite3_context*, int, sqlite3_value**);
void fnDatePart(sqlite3_context*, int, sqlite3_value**);
void fnDateAdd(sqlite3_context*, int, sqlite3_value**);
void fnDateDiff(sqlite3_context*, int, sqlite3_value**);
void fnDateSerial(sqlite3_context*, int, sqlite3_value**);
void fnTimeSerial(sqlite3_context*, int, sqlite3_value**);
void fnDateValue(sqlite3_context*, int, sqlite3_value**);
void fnTimeValue(sqlite3_context*, int, sqlite3_value**);
void fnCDate(sqlite3_context*, int, sqlite3_value**);
void fnIsDate(sqlite3_context*, int, sqlite3_value**);
void fnDateText(sqlite3_context*, int, sqlite3_value**);
// Format
void fnFormat(sqlite3_context*, int, sqlite3_value**);

} // namespace platform::db::jet::fn
