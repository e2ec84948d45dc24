#include "platform/db/JetFunctions.h"

#include "platform/db/JetCollation.h"
#include "platform/db/JetDate.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform::db::jet {

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kUnixOffset = 25569; // day number of 01.01.1970

const char* const kInvalidCall = "Geçersiz yordam çağrısı veya bağımsız değişken";
const char* const kTypeMismatch = "Tür uyuşmazlığı";
const char* const kOverflow = "Taşma";

// ---- calendar arithmetic on day numbers ----

struct Civil {
    qint64 y;
    int m;
    int d;
};

qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b) {
    return a - floorDiv(a, b) * b;
}

// Days since 01.01.1970 to the civil date (proleptic Gregorian).
Civil civilFromUnixDays(qint64 z) {
    z += 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

qint64 unixDaysFromCivil(qint64 y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int daysInMonth(qint64 y, int m) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return lengths[m - 1];
}

// A day number split the way Jet reads it: the day (truncated towards zero) and the time of day,
// which is positive also before day zero.
struct Stamp {
    qint64 day;
    qint64 ms;
    qint64 linear() const { return day * kMsPerDay + ms; }
};

Stamp split(double v) {
    const double whole = v >= 0 ? std::floor(v) : std::ceil(v);
    qint64 ms = std::llround(std::fabs(v - whole) * static_cast<double>(kMsPerDay));
    auto day = static_cast<qint64>(whole);
    if (ms >= kMsPerDay) { // rounding reached the next midnight; the time runs forwards also before day zero
        ms = 0;
        day += 1;
    }
    return {day, ms};
}

double join(qint64 day, qint64 ms) {
    const double fraction = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

Stamp fromLinear(qint64 t) {
    const qint64 day = floorDiv(t, kMsPerDay);
    return {day, t - day * kMsPerDay};
}

Civil civil(qint64 day) {
    return civilFromUnixDays(day - kUnixOffset);
}

qint64 dayOf(qint64 y, int m, int d) {
    return unixDaysFromCivil(y, m, d) + kUnixOffset;
}

// 1 = the given first day of the week (1 Sunday ... 7 Saturday; 0 = the system's, Monday here).
int weekday(qint64 day, int firstDay) {
    if (firstDay == 0)
        firstDay = 2;
    // day zero (30.12.1899) was a Saturday
    return static_cast<int>(floorMod(day + 6 - (firstDay - 1), 7)) + 1;
}

qint64 weekStart(qint64 day, int firstDay) {
    return day - (weekday(day, firstDay) - 1);
}

// Start day of week 1 of a year. firstWeek: 1 the week of 1 January, 2 the first week with four
// days in the year, 3 the first full week.
qint64 firstWeekStart(qint64 year, int firstDay, int firstWeek) {
    const qint64 jan1 = dayOf(year, 1, 1);
    const qint64 start = weekStart(jan1, firstDay);
    const qint64 daysInYear = start + 7 - jan1; // days of that week inside the year
    if (firstWeek == 3 && start != jan1)
        return start + 7;
    if (firstWeek == 2 && daysInYear < 4)
        return start + 7;
    return start;
}

int weekOfYear(qint64 day, int firstDay, int firstWeek) {
    qint64 year = civil(day).y;
    qint64 start = firstWeekStart(year, firstDay, firstWeek);
    if (day < start)
        start = firstWeekStart(--year, firstDay, firstWeek);
    if (firstWeek != 1) {
        const qint64 next = firstWeekStart(year + 1, firstDay, firstWeek);
        if (day >= next)
            start = next;
    }
    return static_cast<int>((day - start) / 7) + 1;
}

Stamp addMonths(const Stamp& s, qint64 months) {
    const Civil c = civil(s.day);
    const qint64 total = c.y * 12 + (c.m - 1) + months;
    const qint64 y = floorDiv(total, 12);
    const int m = static_cast<int>(floorMod(total, 12)) + 1;
    const int d = std::min(c.d, daysInMonth(y, m));
    return {dayOf(y, m, d), s.ms};
}

qint64 twoDigitYear(qint64 y, int digits) {
    if (digits <= 2 && y < 100)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// ---- parsing ----

bool parseTime(const QString& text, qint64& ms) {
    QString t = text.trimmed().toUpper();
    int pm = -1;
    if (t.endsWith(QLatin1String("AM")) || t.endsWith(QLatin1String("PM"))) {
        pm = t.endsWith(QLatin1String("PM")) ? 1 : 0;
        t.chop(2);
        t = t.trimmed();
    }
    const QStringList parts = t.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    bool ok = false;
    int h = parts[0].toInt(&ok);
    if (!ok)
        return false;
    const int n = parts[1].toInt(&ok);
    if (!ok)
        return false;
    double s = 0;
    if (parts.size() == 3) {
        s = QString(parts[2]).replace(u',', u'.').toDouble(&ok);
        if (!ok)
            return false;
    }
    if (pm >= 0) {
        if (h < 1 || h > 12)
            return false;
        h = (h % 12) + (pm == 1 ? 12 : 0);
    }
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s >= 60)
        return false;
    ms = (h * 3600 + n * 60) * 1000LL + std::llround(s * 1000);
    return true;
}

// dayFirst: the locale order for "/" (Turkish texts); false: Jet's US order for #m/d/yyyy#.
bool parseDateTime(const QString& input, bool dayFirst, double& out) {
    QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    text.replace(u'T', u' ');
    QString datePart = text, timePart;
    const qsizetype space = text.indexOf(u' ');
    if (space >= 0) {
        datePart = text.left(space);
        timePart = text.mid(space + 1).trimmed();
    }
    if (!datePart.contains(u'-') && !datePart.contains(u'/') && !datePart.contains(u'.') &&
        datePart.contains(u':')) {
        qint64 ms = 0; // a time alone lies on day zero
        if (!parseTime(text, ms))
            return false;
        out = join(0, ms);
        return true;
    }
    QChar sep;
    for (const QChar c : {u'-', u'/', u'.'}) {
        if (datePart.contains(c)) {
            sep = c;
            break;
        }
    }
    if (sep.isNull())
        return false;
    const QStringList f = datePart.split(sep);
    if (f.size() != 3)
        return false;
    qint64 a, b, c;
    bool ok1, ok2, ok3;
    a = f[0].toLongLong(&ok1);
    b = f[1].toLongLong(&ok2);
    c = f[2].toLongLong(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return false;
    qint64 y, m, d;
    if (f[0].size() >= 3) {
        y = a;
        m = b;
        d = c;
    } else if (sep == u'/' && !dayFirst) {
        m = a;
        d = b;
        if (m > 12 && d <= 12)
            std::swap(m, d);
        y = twoDigitYear(c, static_cast<int>(f[2].size()));
    } else {
        d = a;
        m = b;
        y = twoDigitYear(c, static_cast<int>(f[2].size()));
    }
    if (m < 1 || m > 12 || d < 1 || y < 100 || y > 9999 || d > daysInMonth(y, static_cast<int>(m)))
        return false;
    qint64 ms = 0;
    if (!timePart.isEmpty() && !parseTime(timePart, ms))
        return false;
    out = join(dayOf(y, static_cast<int>(m), static_cast<int>(d)), ms);
    return true;
}

// ---- sqlite3 value helpers ----

QString argText(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

enum class Got { Value, Null, Error };

// A number argument as such; a text through `parseText`; anything else is Jet's type mismatch.
Got argDouble(sqlite3_context* ctx, sqlite3_value* v, double& out,
              bool (*parseText)(const QString&, double&)) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Got::Null;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return Got::Value;
    default:
        if (parseText(argText(v), out))
            return Got::Value;
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return Got::Error;
    }
}

// A date argument: a day number, or a text CDate understands.
Got argDate(sqlite3_context* ctx, sqlite3_value* v, double& out) {
    return argDouble(ctx, v, out, parseDateText);
}

// A number in a text: the Turkish format ("1.234,5") or the plain one ("12.5").
bool textToNumber(const QString& text, double& out) {
    QString t = text.trimmed();
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

// A numeric argument; texts read as textToNumber does.
Got argNumber(sqlite3_context* ctx, sqlite3_value* v, double& out) {
    return argDouble(ctx, v, out, textToNumber);
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second, Invalid };

// Read from the bytes without allocating: DatePart and DateDiff run once per row.
Interval parseInterval(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p)
        return Interval::Invalid;
    int n = sqlite3_value_bytes(v);
    while (n > 0 && p[0] == ' ') {
        ++p;
        --n;
    }
    while (n > 0 && p[n - 1] == ' ')
        --n;
    char s[10];
    if (n <= 0 || n >= static_cast<int>(sizeof s))
        return Interval::Invalid;
    for (int i = 0; i < n; ++i)
        s[i] = (p[i] >= 'A' && p[i] <= 'Z') ? static_cast<char>(p[i] + 32) : p[i];
    s[n] = '\0';
    static const struct {
        const char* name;
        Interval interval;
    } names[] = {
        {"yyyy", Interval::Year},       {"year", Interval::Year}, {"q", Interval::Quarter},
        {"quarter", Interval::Quarter}, {"m", Interval::Month},   {"month", Interval::Month},
        {"y", Interval::DayOfYear},     {"d", Interval::Day},     {"day", Interval::Day},
        {"w", Interval::Weekday},       {"ww", Interval::Week},   {"week", Interval::Week},
        {"h", Interval::Hour},          {"hour", Interval::Hour}, {"n", Interval::Minute},
        {"minute", Interval::Minute},   {"s", Interval::Second},  {"second", Interval::Second},
    };
    for (const auto& e : names) {
        if (std::strcmp(e.name, s) == 0)
            return e.interval;
    }
    return Interval::Invalid;
}

int optionalInt(sqlite3_value** argv, int argc, int index, int fallback) {
    if (index >= argc || isNull(argv[index]))
        return fallback;
    return sqlite3_value_int(argv[index]);
}

// ---- date functions ----

void fnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    const QDateTime now = QDateTime::currentDateTime();
    // Jet's Now() has whole seconds
    const qint64 ms = (now.time().msecsSinceStartOfDay() / 1000) * 1000;
    sqlite3_result_double(ctx, join(kDayZero.daysTo(now.date()), ms));
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_double(ctx, static_cast<double>(kDayZero.daysTo(QDate::currentDate())));
}

void fnTime(sqlite3_context* ctx, int, sqlite3_value**) {
    const qint64 ms = (QTime::currentTime().msecsSinceStartOfDay() / 1000) * 1000;
    sqlite3_result_double(ctx, join(0, ms));
}

template <typename F> void withDate(sqlite3_context* ctx, sqlite3_value* v, F f) {
    double d = 0;
    if (argDate(ctx, v, d) == Got::Value)
        f(split(d));
}

void fnYear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int64(ctx, civil(s.day).y); });
}

void fnMonth(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int(ctx, civil(s.day).m); });
}

void fnDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int(ctx, civil(s.day).d); });
}

void fnHour(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int64(ctx, s.ms / 3600000); });
}

void fnMinute(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int64(ctx, (s.ms / 60000) % 60); });
}

void fnSecond(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int64(ctx, (s.ms / 1000) % 60); });
}

void fnWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int firstDay = optionalInt(argv, argc, 1, 1);
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int(ctx, weekday(s.day, firstDay)); });
}

void fnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return;
    const Interval iv = parseInterval(argv[0]);
    if (iv == Interval::Invalid) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    const int firstDay = optionalInt(argv, argc, 2, 1);
    const int firstWeek = optionalInt(argv, argc, 3, 1);
    withDate(ctx, argv[1], [&](const Stamp& s) {
        const Civil c = civil(s.day);
        qint64 r = 0;
        switch (iv) {
        case Interval::Year:
            r = c.y;
            break;
        case Interval::Quarter:
            r = (c.m - 1) / 3 + 1;
            break;
        case Interval::Month:
            r = c.m;
            break;
        case Interval::DayOfYear:
            r = s.day - dayOf(c.y, 1, 1) + 1;
            break;
        case Interval::Day:
            r = c.d;
            break;
        case Interval::Weekday:
            r = weekday(s.day, firstDay);
            break;
        case Interval::Week:
            r = weekOfYear(s.day, firstDay, firstWeek);
            break;
        case Interval::Hour:
            r = s.ms / 3600000;
            break;
        case Interval::Minute:
            r = (s.ms / 60000) % 60;
            break;
        case Interval::Second:
            r = (s.ms / 1000) % 60;
            break;
        case Interval::Invalid:
            break;
        }
        sqlite3_result_int64(ctx, r);
    });
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2]))
        return;
    const Interval iv = parseInterval(argv[0]);
    double number = 0;
    if (iv == Interval::Invalid) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    if (argNumber(ctx, argv[1], number) != Got::Value)
        return;
    const auto n = static_cast<qint64>(std::nearbyint(number));
    withDate(ctx, argv[2], [&](const Stamp& s) {
        Stamp r = s;
        switch (iv) {
        case Interval::Year:
            r = addMonths(s, n * 12);
            break;
        case Interval::Quarter:
            r = addMonths(s, n * 3);
            break;
        case Interval::Month:
            r = addMonths(s, n);
            break;
        case Interval::DayOfYear:
        case Interval::Day:
        case Interval::Weekday:
            r.day += n;
            break;
        case Interval::Week:
            r.day += 7 * n;
            break;
        case Interval::Hour:
            r = fromLinear(s.linear() + n * 3600000);
            break;
        case Interval::Minute:
            r = fromLinear(s.linear() + n * 60000);
            break;
        case Interval::Second:
            r = fromLinear(s.linear() + n * 1000);
            break;
        case Interval::Invalid:
            break;
        }
        sqlite3_result_double(ctx, join(r.day, r.ms));
    });
}

void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return;
    const Interval iv = parseInterval(argv[0]);
    if (iv == Interval::Invalid) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    double d1 = 0, d2 = 0;
    if (argDate(ctx, argv[1], d1) != Got::Value || argDate(ctx, argv[2], d2) != Got::Value)
        return;
    const int firstDay = optionalInt(argv, argc, 3, 1);
    const Stamp a = split(d1), b = split(d2);
    const Civil ca = civil(a.day), cb = civil(b.day);
    qint64 r = 0;
    switch (iv) {
    case Interval::Year:
        r = cb.y - ca.y;
        break;
    case Interval::Quarter:
        r = (cb.y * 4 + (cb.m - 1) / 3) - (ca.y * 4 + (ca.m - 1) / 3);
        break;
    case Interval::Month:
        r = (cb.y * 12 + cb.m) - (ca.y * 12 + ca.m);
        break;
    case Interval::DayOfYear:
    case Interval::Day:
        r = b.day - a.day;
        break;
    case Interval::Weekday:
        r = (b.day - a.day) / 7;
        break;
    case Interval::Week:
        r = (weekStart(b.day, firstDay) - weekStart(a.day, firstDay)) / 7;
        break;
    case Interval::Hour:
        r = floorDiv(b.linear(), 3600000) - floorDiv(a.linear(), 3600000);
        break;
    case Interval::Minute:
        r = floorDiv(b.linear(), 60000) - floorDiv(a.linear(), 60000);
        break;
    case Interval::Second:
        r = floorDiv(b.linear(), 1000) - floorDiv(a.linear(), 1000);
        break;
    case Interval::Invalid:
        break;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double y = 0, m = 0, d = 0;
    if (argNumber(ctx, argv[0], y) != Got::Value || argNumber(ctx, argv[1], m) != Got::Value ||
        argNumber(ctx, argv[2], d) != Got::Value)
        return;
    const qint64 year = twoDigitYear(static_cast<qint64>(std::nearbyint(y)), 2);
    const qint64 total = year * 12 + static_cast<qint64>(std::nearbyint(m)) - 1;
    const qint64 first = dayOf(floorDiv(total, 12), static_cast<int>(floorMod(total, 12)) + 1, 1);
    sqlite3_result_double(ctx, static_cast<double>(first + static_cast<qint64>(std::nearbyint(d)) - 1));
}

void fnTimeSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double h = 0, n = 0, s = 0;
    if (argNumber(ctx, argv[0], h) != Got::Value || argNumber(ctx, argv[1], n) != Got::Value ||
        argNumber(ctx, argv[2], s) != Got::Value)
        return;
    const qint64 ms = std::llround((h * 3600 + n * 60 + s) * 1000);
    const Stamp st = fromLinear(ms);
    sqlite3_result_double(ctx, join(st.day, st.ms));
}

void fnCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (argDate(ctx, argv[0], d) == Got::Value)
        sqlite3_result_double(ctx, d);
}

void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_double(ctx, static_cast<double>(s.day)); });
}

void fnTimeValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_double(ctx, join(0, s.ms)); });
}

void fnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    const int t = sqlite3_value_type(argv[0]);
    const bool ok = t == SQLITE_TEXT && parseDateText(argText(argv[0]), d);
    sqlite3_result_int(ctx, ok ? -1 : 0);
}

// ---- conversions ----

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

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (!isNull(argv[0]))
        resultText(ctx, valueText(argv[0]));
}

void roundedInteger(sqlite3_context* ctx, sqlite3_value* v, double lo, double hi) {
    double d = 0;
    if (argNumber(ctx, v, d) != Got::Value)
        return;
    const double r = std::nearbyint(d); // Jet rounds halves to even
    if (r < lo || r > hi) {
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
    if (argNumber(ctx, argv[0], d) == Got::Value)
        sqlite3_result_double(ctx, std::nearbyint(d * 10000.0) / 10000.0);
}

void fnCBool(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (argNumber(ctx, argv[0], d) == Got::Value)
        sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}

// Val reads the leading number of a text, blanks ignored, always with a decimal point.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    const QString text = argText(argv[0]);
    QString digits;
    bool seenDigit = false, seenPoint = false, seenExp = false;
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
    QString s = numberText(d).replace(u',', u'.');
    if (d >= 0)
        s.prepend(u' ');
    resultText(ctx, s);
}

void integerPart(sqlite3_context* ctx, sqlite3_value* v, bool towardsZero) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        return;
    }
    double d = 0;
    if (argNumber(ctx, v, d) == Got::Value)
        sqlite3_result_double(ctx, towardsZero ? std::trunc(d) : std::floor(d));
}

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
    if (places < 0 || places > 15) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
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

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    bool ok = t == SQLITE_INTEGER || t == SQLITE_FLOAT;
    double ignored = 0;
    if (t == SQLITE_TEXT)
        ok = textToNumber(argText(argv[0]), ignored);
    sqlite3_result_int(ctx, ok ? -1 : 0);
}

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
        case SQLITE_FLOAT:
            out += numberText(sqlite3_value_double(argv[i])).toUtf8();
            break;
        default:
            out.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])),
                       sqlite3_value_bytes(argv[i]));
            break;
        }
        any = true;
    }
    if (any)
        sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// a + b + ... where texts take part: texts are joined, numbers (and numeric texts) added, and a
// NULL anywhere gives NULL, as Jet's + does.
void fnPlus(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    bool isText = false, isInteger = true;
    QString text;
    double number = 0;
    qint64 integer = 0;
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        if (type == SQLITE_NULL)
            return;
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
    if (!isNull(argv[0]))
        resultText(ctx, turkishUpper(valueText(argv[0])));
}

void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (!isNull(argv[0]))
        resultText(ctx, turkishLower(valueText(argv[0])));
}

bool lengthArg(sqlite3_context* ctx, sqlite3_value* v, qint64& n) {
    double d = 0;
    if (argNumber(ctx, v, d) != Got::Value)
        return false;
    n = static_cast<qint64>(std::nearbyint(d));
    if (n < 0) {
        sqlite3_result_error(ctx, kInvalidCall, -1);
        return false;
    }
    return true;
}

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
    const bool binary = argc == 4 && sqlite3_value_int(argv[3]) == 0;
    sqlite3_result_int64(ctx, findText(valueText(argv[first]), valueText(argv[first + 1]), start, binary));
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 n = 0;
    if (lengthArg(ctx, argv[0], n))
        resultText(ctx, QString(n, u' '));
}

void fnString(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 n = 0;
    if (isNull(argv[1]) || !lengthArg(ctx, argv[0], n))
        return;
    QChar c;
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const QString s = argText(argv[1]);
        if (s.isEmpty()) {
            sqlite3_result_error(ctx, kInvalidCall, -1);
            return;
        }
        c = s[0];
    } else {
        c = QChar(sqlite3_value_int(argv[1]));
    }
    resultText(ctx, QString(n, c));
}

void fnStrReverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return;
    QString s = valueText(argv[0]);
    std::reverse(s.begin(), s.end());
    resultText(ctx, s);
}

// ---- Format ----

const char* const kMonths[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
const char* const kDays[] = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};
const char* const kShortDays[] = {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"};

QString twoDigits(qint64 v) {
    return QString::number(v).rightJustified(2, u'0');
}

QString formatDate(double value, const QString& fmt) {
    const Stamp s = split(value);
    const Civil c = civil(s.day);
    const qint64 h = s.ms / 3600000, n = (s.ms / 60000) % 60, sec = (s.ms / 1000) % 60;
    const int wd = weekday(s.day, 1); // 1 = Sunday
    QString out;
    bool afterHour = false;
    const qsizetype len = fmt.size();
    for (qsizetype i = 0; i < len;) {
        const QChar c0 = fmt[i];
        const QChar lc = c0.toLower();
        qsizetype run = 1;
        while (i + run < len && fmt[i + run].toLower() == lc)
            ++run;
        if (c0 == u'"') {
            const qsizetype end = fmt.indexOf(u'"', i + 1);
            out += fmt.mid(i + 1, (end < 0 ? len : end) - i - 1);
            i = end < 0 ? len : end + 1;
            continue;
        }
        if (c0 == u'\\' && i + 1 < len) {
            out += fmt[i + 1];
            i += 2;
            continue;
        }
        if (fmt.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += h < 12 ? QStringLiteral("ÖÖ") : QStringLiteral("ÖS");
            i += 5;
            continue;
        }
        if (lc == u'd') {
            if (run == 1)
                out += QString::number(c.d);
            else if (run == 2)
                out += twoDigits(c.d);
            else if (run == 3)
                out += QString::fromUtf8(kShortDays[wd - 1]);
            else
                out += QString::fromUtf8(kDays[wd - 1]);
        } else if (lc == u'm') {
            if (afterHour && run <= 2)
                out += run == 1 ? QString::number(n) : twoDigits(n);
            else if (run == 1)
                out += QString::number(c.m);
            else if (run == 2)
                out += twoDigits(c.m);
            else if (run == 3)
                out += QString::fromUtf8(kMonths[c.m - 1]).left(3);
            else
                out += QString::fromUtf8(kMonths[c.m - 1]);
        } else if (lc == u'y') {
            if (run >= 3)
                out += QString::number(c.y).rightJustified(4, u'0');
            else if (run == 2)
                out += twoDigits(c.y % 100);
            else
                out += QString::number(s.day - dayOf(c.y, 1, 1) + 1);
        } else if (lc == u'h') {
            out += run == 1 ? QString::number(h) : twoDigits(h);
        } else if (lc == u'n') {
            out += run == 1 ? QString::number(n) : twoDigits(n);
        } else if (lc == u's') {
            out += run == 1 ? QString::number(sec) : twoDigits(sec);
        } else if (lc == u'q') {
            out += QString::number((c.m - 1) / 3 + 1);
        } else if (lc == u'w') {
            out += run == 1 ? QString::number(wd) : QString::number(weekOfYear(s.day, 1, 1));
        } else if (c0 == u'/') {
            out += QString(run, u'.'); // the Turkish date separator
        } else {
            out += QString(run, c0);
        }
        if (lc == u'h')
            afterHour = true;
        else if (lc != u':' && lc != u' ' && lc != u'm')
            afterHour = false;
        i += run;
    }
    return out;
}

// Calls visit(index, char) for each format code of a Format string, skipping "quoted" text and
// the character after a backslash; stops and returns false when visit does.
template <typename Visit> bool forEachFormatCode(const QString& fmt, Visit visit) {
    bool inQuote = false;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == u'"') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (!visit(i, c))
            return false;
    }
    return true;
}

// A numeric section of a custom format: the run from the first to the last digit placeholder is
// replaced by the number; text around it stays.
QString formatNumberSection(double value, const QString& section) {
    qsizetype first = -1, last = -1;
    forEachFormatCode(section, [&](qsizetype i, QChar c) {
        if (c == u'0' || c == u'#') {
            if (first < 0)
                first = i;
            last = i;
        }
        return true;
    });
    auto literal = [](const QString& s) {
        QString out;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] == u'"') {
                const qsizetype end = s.indexOf(u'"', i + 1);
                out += s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
                i = end < 0 ? s.size() : end;
            } else if (s[i] == u'\\' && i + 1 < s.size()) {
                out += s[++i];
            } else {
                out += s[i];
            }
        }
        return out;
    };
    if (first < 0)
        return literal(section);
    // A point just after the last placeholder still belongs to the number ("0." keeps its comma).
    if (last + 1 < section.size() && section[last + 1] == u'.')
        ++last;
    const QString body = section.mid(first, last - first + 1);
    const QString prefix = section.left(first), suffix = section.mid(last + 1);
    if (section.contains(u'%'))
        value *= 100;
    const qsizetype point = body.indexOf(u'.');
    const QString intPart = point < 0 ? body : body.left(point);
    const QString decPart = point < 0 ? QString() : body.mid(point + 1);
    const bool grouping = intPart.contains(u',');
    const qsizetype minInt = intPart.count(u'0');
    const qsizetype decimals = decPart.count(u'0') + decPart.count(u'#');
    const qsizetype minDec = decPart.count(u'0');

    const double scale = std::pow(10.0, static_cast<double>(decimals));
    const double rounded = std::round(std::fabs(value) * scale) / scale; // halves away from zero
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(decimals), rounded);
    QString digits = QString::fromLatin1(buf);
    QString whole = digits, frac;
    if (const qsizetype p = digits.indexOf(u'.'); p >= 0) {
        whole = digits.left(p);
        frac = digits.mid(p + 1);
    }
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    whole = whole.rightJustified(minInt, u'0');
    while (frac.size() > minDec && frac.endsWith(u'0'))
        frac.chop(1);
    if (grouping) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u'.');
    }
    QString number = whole;
    if (point >= 0)
        number += u',' + frac;
    return literal(prefix) + number + literal(suffix);
}

QString formatNumber(double value, const QString& fmt) {
    QStringList sections;
    QString current;
    bool inQuote = false;
    for (const QChar c : fmt) {
        if (c == u'"')
            inQuote = !inQuote;
        if (c == u';' && !inQuote) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(-value, sections[1]);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(0, sections[2]);
    const QString text = formatNumberSection(std::fabs(value), sections[0]);
    return value < 0 ? QLatin1Char('-') + text : text;
}

bool isDateFormat(const QString& fmt) {
    bool date = false;
    const bool numeric = !forEachFormatCode(fmt, [&](qsizetype, QChar c) {
        if (c == u'0' || c == u'#')
            return false;
        if (QStringLiteral("dmyhnsqw").contains(c.toLower()))
            date = true;
        return true;
    });
    return date && !numeric;
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return;
    if (argc < 2 || isNull(argv[1])) {
        resultText(ctx, valueText(argv[0]));
        return;
    }
    const QString fmt = argText(argv[1]);
    const QString named = fmt.trimmed().toLower();
    const int type = sqlite3_value_type(argv[0]);
    double number = 0;
    const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT ||
                         (type == SQLITE_TEXT && parseDateText(argText(argv[0]), number));
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        number = sqlite3_value_double(argv[0]);

    if (numeric) {
        const Stamp s = split(number);
        if (named == QLatin1String("short date"))
            return resultText(ctx, formatDate(number, QStringLiteral("dd/mm/yyyy")));
        if (named == QLatin1String("long date"))
            return resultText(ctx, formatDate(number, QStringLiteral("d mmmm yyyy dddd")));
        if (named == QLatin1String("medium date"))
            return resultText(ctx, formatDate(number, QStringLiteral("dd mmm yy")));
        if (named == QLatin1String("long time") || named == QLatin1String("medium time"))
            return resultText(ctx, formatDate(number, QStringLiteral("hh:nn:ss")));
        if (named == QLatin1String("short time"))
            return resultText(ctx, formatDate(number, QStringLiteral("hh:nn")));
        if (named == QLatin1String("general date")) {
            QString f = s.day != 0 ? QStringLiteral("dd/mm/yyyy") : QString();
            if (s.ms != 0)
                f += (f.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("hh:nn:ss");
            return resultText(ctx, formatDate(number, f));
        }
        if (named == QLatin1String("general number"))
            return resultText(ctx, numberText(number));
        if (named == QLatin1String("fixed"))
            return resultText(ctx, formatNumber(number, QStringLiteral("0.00")));
        if (named == QLatin1String("standard") || named == QLatin1String("currency"))
            return resultText(ctx, formatNumber(number, QStringLiteral("#,##0.00")));
        if (named == QLatin1String("percent"))
            return resultText(ctx, formatNumber(number, QStringLiteral("0.00%")));
        if (named == QLatin1String("yes/no"))
            return resultText(ctx, number != 0 ? QStringLiteral("Evet") : QStringLiteral("Hayır"));
        if (named == QLatin1String("true/false"))
            return resultText(ctx, number != 0 ? QStringLiteral("Doğru") : QStringLiteral("Yanlış"));
        if (named == QLatin1String("on/off"))
            return resultText(ctx, number != 0 ? QStringLiteral("Açık") : QStringLiteral("Kapalı"));
        if (isDateFormat(fmt))
            return resultText(ctx, formatDate(number, fmt));
        return resultText(ctx, formatNumber(number, fmt));
    }
    // text: only the case markers apply
    QString text = valueText(argv[0]);
    if (fmt.contains(u'>'))
        text = turkishUpper(text);
    else if (fmt.contains(u'<'))
        text = turkishLower(text);
    resultText(ctx, text);
}

// A date in a text context (the rewriter wraps what it types as a date); a text or NULL passes.
void fnDateText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        resultText(ctx, dateText(sqlite3_value_double(argv[0])));
    else
        sqlite3_result_value(ctx, argv[0]);
}

// ---- aggregates ----

struct Held {
    sqlite3_value* value;
};

void firstStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* held = static_cast<Held*>(sqlite3_aggregate_context(ctx, sizeof(Held)));
    if (held && !held->value)
        held->value = sqlite3_value_dup(argv[0]);
}

void lastStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* held = static_cast<Held*>(sqlite3_aggregate_context(ctx, sizeof(Held)));
    if (!held)
        return;
    sqlite3_value_free(held->value);
    held->value = sqlite3_value_dup(argv[0]);
}

void heldFinal(sqlite3_context* ctx) {
    auto* held = static_cast<Held*>(sqlite3_aggregate_context(ctx, 0));
    if (held && held->value) {
        sqlite3_result_value(ctx, held->value);
        sqlite3_value_free(held->value);
        held->value = nullptr;
    }
}

using Scalar = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Def {
    const char* name;
    int minArgs, maxArgs;
    Scalar fn;
    bool deterministic;
};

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

} // namespace

bool parseDateLiteral(const QString& inner, double& dayNumber) {
    return parseDateTime(inner, false, dayNumber);
}

bool parseDateText(const QString& text, double& dayNumber) {
    return parseDateTime(text, true, dayNumber);
}

QString dayNumberLiteral(double dayNumber) {
    if (dayNumber == std::trunc(dayNumber) && std::fabs(dayNumber) < 1e15)
        return QString::number(static_cast<qint64>(dayNumber));
    return QString::number(dayNumber, 'g', QLocale::FloatingPointShortest);
}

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

QString dateText(double dayNumber) {
    const Stamp s = split(dayNumber);
    if (s.day == 0)
        return formatDate(dayNumber, QStringLiteral("hh:nn:ss"));
    return formatDate(dayNumber,
                      s.ms == 0 ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
}

void registerAccessFunctions(sqlite3* db) {
    for (const Def& d : kFunctions) {
        int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
        if (d.deterministic)
            flags |= SQLITE_DETERMINISTIC;
        if (d.minArgs < 0) {
            sqlite3_create_function_v2(db, d.name, -1, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
            continue;
        }
        for (int n = d.minArgs; n <= d.maxArgs; ++n)
            sqlite3_create_function_v2(db, d.name, n, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
    }
    const int aggFlags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "jet_first", 1, aggFlags, nullptr, nullptr, firstStep, heldFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, aggFlags, nullptr, nullptr, lastStep, heldFinal, nullptr);
}

} // namespace platform::db::jet
