// The Access date functions on Jet day numbers (JetDate.h), and the date texts the rewriter and
// CDate read. A day number outside Jet's range is Jet's "Taşma", never a wrapped date.

#include "platform/db/JetFunctionSupport.h"
#include "platform/db/JetFunctions.h"

#include "platform/clock/Clock.h"

#include <QStringList>

#include <cmath>
#include <cstring>

namespace platform::db::jet {

namespace {

using namespace fn;

// Goes back weekday minus 1 days, so a day whose weekday is 1 is its own week start; if weekday
// gives 4, the start is three days earlier.
qint64 weekStart(qint64 day, int firstDay) {
    return day - (weekday(day, firstDay) - 1);
}

// Start day of week 1 of a year. firstWeek: 1 the week of 1 January, 2 the first week with four
// days in the year, 3 the first full week.
qint64 firstWeekStart(qint64 year, int firstDay, int firstWeek) {
    const qint64 jan1 = dayOf(year, 1, 1);
    const qint64 start = weekStart(jan1, firstDay);
    // Example: if 1 January is the third day of its week, start is jan1 - 2 and daysInYear is 5,
    // so rule 2 keeps this week as week 1.
    const qint64 daysInYear = start + 7 - jan1; // days of that week inside the year
    // Rule 3 needs a full week: a week that began before 1 January cannot be week 1, so week 1
    // starts seven days later.
    if (firstWeek == 3 && start != jan1)
        return start + 7;
    if (firstWeek == 2 && daysInYear < 4)
        return start + 7;
    return start;
}

// Only a year written with one or two digits pivots at 30: 29 gives 2029 and 30 gives 1930. A year
// written "0099" stays 99, which parseDateTime then refuses for being below 100.
qint64 twoDigitYear(qint64 y, int digits) {
    if (digits <= 2 && y < 100)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// ---- parsing ----

bool parseTime(const QString& text, qint64& ms) {
    // Uppercased so "pm" and "PM" match alike; the suffix is chopped before the split on ':', so
    // "10:30 PM" reads as two fields.
    QString t = text.trimmed().toUpper();
    int pm = -1;
    if (t.endsWith(QLatin1String("AM")) || t.endsWith(QLatin1String("PM"))) {
        pm = t.endsWith(QLatin1String("PM")) ? 1 : 0;
        t.chop(2);
        t = t.trimmed();
    }
    // Two or three fields only: hours and minutes are required, seconds are optional and may carry
    // a fraction.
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
        // A comma decimal separator in the seconds is read as a point before conversion.
        s = QString(parts[2]).replace(u',', u'.').toDouble(&ok);
        if (!ok)
            return false;
    }
    if (pm >= 0) {
        if (h < 1 || h > 12)
            return false;
        // With AM/PM the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes
        // 13.
        h = (h % 12) + (pm == 1 ? 12 : 0);
    }
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s >= 60)
        return false;
    // Whole hours and minutes become milliseconds exactly; only the fractional seconds are rounded
    // to the nearest millisecond.
    ms = (h * 3600 + n * 60) * 1000LL + std::llround(s * 1000);
    return true;
}

// dayFirst: the locale order for "/" (Turkish texts); false: Jet's US order for #m/d/yyyy#.
bool parseDateTime(const QString& input, bool dayFirst, double& out) {
    QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    // A 'T' between date and time is turned into a space, so ISO-style text splits at the same
    // point as a spaced one.
    text.replace(u'T', u' ');
    QString datePart = text, timePart;
    const qsizetype space = text.indexOf(u' ');
    if (space >= 0) {
        datePart = text.left(space);
        timePart = text.mid(space + 1).trimmed();
    }
    // No date separator but a colon means a time alone. The whole text is parsed, not datePart,
    // because an AM/PM suffix sits after the space.
    if (!datePart.contains(u'-') && !datePart.contains(u'/') && !datePart.contains(u'.') &&
        datePart.contains(u':')) {
        qint64 ms = 0; // a time alone lies on day zero
        if (!parseTime(text, ms))
            return false;
        out = join(0, ms);
        return true;
    }
    QChar sep;
    // The first separator found in this order wins. A date part that mixes separators then fails
    // the three-field check.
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
    // A first field of three or more characters is a year, whatever the separator or dayFirst, so
    // year-month-day is read in that order.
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
    // Years run from 100 to 9999, and the day must exist in that month of that year; a two-digit
    // year has already been widened.
    if (m < 1 || m > 12 || d < 1 || y < 100 || y > 9999 || d > daysInMonth(y, static_cast<int>(m)))
        return false;
    qint64 ms = 0;
    // An empty time part leaves ms at 0, so a bare date falls at midnight.
    if (!timePart.isEmpty() && !parseTime(timePart, ms))
        return false;
    out = join(dayOf(y, static_cast<int>(m), static_cast<int>(d)), ms);
    return true;
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second, Invalid };

// Read from the bytes without allocating: DatePart and DateDiff run once per row.
Interval parseInterval(sqlite3_value* v) {
    // A NULL text gives Invalid. The byte count, not a terminator, bounds the read.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p)
        return Interval::Invalid;
    int n = sqlite3_value_bytes(v);
    // Only spaces are trimmed, not tabs.
    while (n > 0 && p[0] == ' ') {
        ++p;
        --n;
    }
    while (n > 0 && p[n - 1] == ' ')
        --n;
    char s[10];
    // Names of 1 to 9 bytes fit s with its terminator; a longer or empty name is Invalid at once.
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
} // namespace

namespace fn {

// The calendar year of the day is tried first. A day before that year's week 1 belongs to the
// previous year's weeks.
int weekOfYear(qint64 day, int firstDay, int firstWeek) {
    qint64 year = civil(day).y;
    qint64 start = firstWeekStart(year, firstDay, firstWeek);
    if (day < start)
        start = firstWeekStart(--year, firstDay, firstWeek);
    // Under rules 2 and 3, late December can fall in next year's week 1. Under rule 1 this check
    // is skipped, so those days keep counting in the current year and the result can pass 52.
    if (firstWeek != 1) {
        const qint64 next = firstWeekStart(year + 1, firstDay, firstWeek);
        if (day >= next)
            start = next;
    }
    // Example: a day 15 days after the start gives 15 / 7 = 2, so week 3.
    return static_cast<int>((day - start) / 7) + 1;
}

// ---- date functions ----

void fnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    const QDateTime now = clock::now();
    // Jet's Now() has whole seconds
    const qint64 ms = (now.time().msecsSinceStartOfDay() / 1000) * 1000;
    sqlite3_result_double(ctx, join(kDayZero.daysTo(now.date()), ms));
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**) {
    // A whole day number with no time fraction.
    sqlite3_result_double(ctx, static_cast<double>(kDayZero.daysTo(clock::today())));
}

void fnTime(sqlite3_context* ctx, int, sqlite3_value**) {
    // Day zero plus the time of day, cut to whole seconds like Now.
    const qint64 ms = (clock::now().time().msecsSinceStartOfDay() / 1000) * 1000;
    sqlite3_result_double(ctx, join(0, ms));
}

namespace {

// A computed date; beyond Jet's range it is Jet's overflow.
void resultDate(sqlite3_context* ctx, double dayNumber) {
    // A computed date outside Jet's range raises the overflow error instead of returning a day
    // number.
    if (inJetRange(dayNumber))
        sqlite3_result_double(ctx, dayNumber);
    else
        sqlite3_result_error(ctx, kOverflow, -1);
}

template <typename F> void withDate(sqlite3_context* ctx, sqlite3_value* v, F f) {
    double d = 0;
    // f runs only when argDate yields a value. Otherwise this sets no result itself.
    if (argDate(ctx, v, d) == Got::Value)
        f(split(d));
}

} // namespace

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
    // Example for hour, minute and second: ms = 5,430,000 gives hour 1, minute 90 % 60 = 30, and
    // second 5430 % 60 = 30.
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int64(ctx, s.ms / 3600000); });
}

void fnMinute(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int64(ctx, (s.ms / 60000) % 60); });
}

void fnSecond(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int64(ctx, (s.ms / 1000) % 60); });
}

namespace {

// The optional first day of the week (0 to 7) and first week of the year (0 to 3).
bool weekOption(sqlite3_context* ctx, sqlite3_value** argv, int argc, int index, int last, int& out) {
    // An absent option reads as 1. A value from 0 to last passes; anything else is the
    // invalid-call error, raised before the date is read.
    out = optionalInt(argv, argc, index, 1);
    if (out >= 0 && out <= last)
        return true;
    sqlite3_result_error(ctx, kInvalidCall, -1);
    return false;
}

// The interval named by an argument ("yyyy", "q", "m" ...): false for a null one (the result stays
// null) and an unknown one (an error).
bool intervalArg(sqlite3_context* ctx, sqlite3_value* arg, Interval& iv) {
    // A NULL interval returns false without setting a result, so the call's value stays NULL.
    if (isNull(arg))
        return false;
    iv = parseInterval(arg);
    if (iv != Interval::Invalid)
        return true;
    sqlite3_result_error(ctx, kInvalidCall, -1);
    return false;
}

} // namespace

void fnWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    int firstDay = 1;
    if (!weekOption(ctx, argv, argc, 1, 7, firstDay))
        return;
    withDate(ctx, argv[0], [&](const Stamp& s) { sqlite3_result_int(ctx, weekday(s.day, firstDay)); });
}

void fnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Interval iv = Interval::Invalid;
    if (!intervalArg(ctx, argv[0], iv))
        return;
    int firstDay = 1, firstWeek = 1;
    // The first day of the week is argument 2 and the first week of the year is argument 3; both
    // are checked before the date.
    if (!weekOption(ctx, argv, argc, 2, 7, firstDay) || !weekOption(ctx, argv, argc, 3, 3, firstWeek))
        return;
    withDate(ctx, argv[1], [&](const Stamp& s) {
        const Civil c = civil(s.day);
        qint64 r = 0;
        switch (iv) {
        case Interval::Year:
            r = c.y;
            break;
        case Interval::Quarter:
            // Example: month 5 gives (5 - 1) / 3 + 1 = 2.
            r = (c.m - 1) / 3 + 1;
            break;
        case Interval::Month:
            r = c.m;
            break;
        case Interval::DayOfYear:
            // The offset from 1 January, counted from 1, so 1 January is day 1.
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
    Interval iv = Interval::Invalid;
    // A NULL number or date returns before anything is set, so the result is NULL. The interval is
    // checked only after those two.
    if (isNull(argv[1]) || isNull(argv[2]) || !intervalArg(ctx, argv[0], iv))
        return;
    double number = 0;
    if (argNumber(ctx, argv[1], number) != Got::Value)
        return;
    // Only the time intervals scale the step. The 1.0 for calendar intervals serves just the size
    // check below.
    const double unitMs = iv == Interval::Hour     ? 3600000.0
                          : iv == Interval::Minute ? 60000.0
                          : iv == Interval::Second ? 1000.0
                                                   : 1.0;
    // Jet's whole range is about 3.2e14 ms; a larger step overflows whatever the date.
    if (!std::isfinite(number) || std::fabs(number) * unitMs > 1e15) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return;
    }
    // The step is rounded to an integer in the current rounding mode; by default 2.5 becomes 2.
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
        // "y", "d" and "w" each add whole days.
        case Interval::Day:
        case Interval::Weekday:
            r.day += n;
            break;
        case Interval::Week:
            r.day += 7 * n;
            break;
        case Interval::Hour:
        case Interval::Minute:
        case Interval::Second:
            // Time steps go through the linear millisecond count, so 25 hours added to a stamp
            // carries into the next day.
            r = fromLinear(s.linear() + n * static_cast<qint64>(unitMs));
            break;
        case Interval::Invalid:
            break;
        }
        resultDate(ctx, join(r.day, r.ms));
    });
}

void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Interval iv = Interval::Invalid;
    if (!intervalArg(ctx, argv[0], iv))
        return;
    double d1 = 0, d2 = 0;
    // A NULL or failing date ends the call before the week option is read.
    if (argDate(ctx, argv[1], d1) != Got::Value || argDate(ctx, argv[2], d2) != Got::Value)
        return;
    int firstDay = 1;
    if (!weekOption(ctx, argv, argc, 3, 7, firstDay))
        return;
    const Stamp a = split(d1), b = split(d2);
    const Civil ca = civil(a.day), cb = civil(b.day);
    qint64 r = 0;
    switch (iv) {
    case Interval::Year:
        // Counts calendar boundaries crossed, not elapsed time: the last day of one year to the
        // first day of the next is 1.
        r = cb.y - ca.y;
        break;
    case Interval::Quarter:
        // Quarters are indexed as year * 4 + (month - 1) / 3, so a difference across a year
        // boundary stays exact.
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
        // Whole weeks elapsed. C++ division truncates toward zero, so -10 days gives -1.
        r = (b.day - a.day) / 7;
        break;
    case Interval::Week:
        // Both week starts fall on the same weekday, so the difference is a multiple of 7; this
        // counts week starts crossed.
        r = (weekStart(b.day, firstDay) - weekStart(a.day, firstDay)) / 7;
        break;
    case Interval::Hour:
        // floorDiv floors on both sides, so 10:59:59 to 11:00:00 counts 1 hour, and stamps before
        // day zero count alike.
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

namespace {

// DateSerial and TimeSerial take Jet's Integer parts.
bool integerParts(sqlite3_context* ctx, sqlite3_value** argv, qint64 (&out)[3]) {
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        if (argNumber(ctx, argv[i], v) != Got::Value)
            return false;
        const double r = std::nearbyint(v);
        // The rounded value must fit Jet's 16-bit Integer. NaN fails every comparison, so it too
        // takes the overflow error.
        if (!(r >= -32768 && r <= 32767)) {
            sqlite3_result_error(ctx, kOverflow, -1);
            return false;
        }
        out[i] = static_cast<qint64>(r);
    }
    return true;
}

} // namespace

void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 ymd[3];
    if (!integerParts(ctx, argv, ymd))
        return;
    // The year and month fold into a month count. Example: month 0 of year Y gives total Y*12 - 1,
    // so the month becomes December of Y - 1.
    const qint64 total = twoDigitYear(ymd[0], 2) * 12 + ymd[1] - 1;
    const qint64 first = dayOf(floorDiv(total, 12), static_cast<int>(floorMod(total, 12)) + 1, 1);
    // The day is added as an offset from the 1st, so day 0 is the last day of the previous month
    // and day 32 runs into the next.
    resultDate(ctx, static_cast<double>(first + ymd[2] - 1));
}

void fnTimeSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 hns[3];
    if (!integerParts(ctx, argv, hns))
        return;
    // Parts combine into seconds before splitting. Example: 25, 0, 0 gives day 1 at 01:00, and a
    // negative total lands before day zero.
    const Stamp st = fromLinear((hns[0] * 3600 + hns[1] * 60 + hns[2]) * 1000);
    resultDate(ctx, join(st.day, st.ms));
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
    // Only a TEXT value can be a date here, read day-first; a number gives 0. -1 is Jet's True.
    const int t = sqlite3_value_type(argv[0]);
    const bool ok = t == SQLITE_TEXT && parseDateText(argText(argv[0]), d);
    sqlite3_result_int(ctx, ok ? -1 : 0);
}

// A date in a text context (the rewriter wraps what it types as a date); a text or NULL passes.
void fnDateText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    // Only a numeric value is treated as a day number and formatted; text, NULL and blobs pass
    // through unchanged.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        const double day = sqlite3_value_double(argv[0]);
        if (inJetRange(day))
            resultText(ctx, dateText(day));
        else
            sqlite3_result_error(ctx, kOverflow, -1);
    } else {
        sqlite3_result_value(ctx, argv[0]);
    }
}

} // namespace fn

bool parseDateLiteral(const QString& inner, double& dayNumber) {
    // Inside #...#, '/' reads month first.
    return parseDateTime(inner, false, dayNumber);
}

// Free text reads '/' day first.
bool parseDateText(const QString& text, double& dayNumber) {
    return parseDateTime(text, true, dayNumber);
}

QString dateText(double dayNumber) {
    // Out of range, the number is shown as is rather than as a wrapped date.
    if (!inJetRange(dayNumber))
        return numberText(dayNumber);
    const Stamp s = split(dayNumber);
    // Day zero holds a time alone, so only the time is shown. At midnight only the date is shown.
    if (s.day == 0)
        return formatDate(dayNumber, QStringLiteral("hh:nn:ss"));
    return formatDate(dayNumber,
                      s.ms == 0 ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
}

} // namespace platform::db::jet
