#pragma once
// Jet keeps a date-time as a floating-point day number: whole days since 30.12.1899, the time of
// day as the fraction. The Jet engine stores, binds and compares dates in that form; this is the
// one place that splits, joins and counts them.

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace platform::db::jet {

inline const QDate kDayZero(1899, 12, 30);

// The days Jet can hold: 01.01.100 to 31.12.9999. Beyond them Jet reports an overflow.
inline constexpr double kFirstDay = -657434;
inline constexpr double kLastDay = 2958465;
inline constexpr qint64 kMsPerDay = 86400000;

// The same range as dates (the date editors take it).
inline QDate firstDate() {
    return kDayZero.addDays(static_cast<qint64>(kFirstDay));
}
inline QDate lastDate() {
    return kDayZero.addDays(static_cast<qint64>(kLastDay));
}

// Within Jet's range, the time of the last day included.
inline bool inJetRange(double dayNumber) {
    return dayNumber > kFirstDay - 1 && dayNumber < kLastDay + 1;
}

inline qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

inline qint64 floorMod(qint64 a, qint64 b) {
    return a - floorDiv(a, b) * b;
}

// A day number split the way Jet reads it: the day (truncated towards zero) and the time of day,
// which is positive also before day zero.
struct Stamp {
    qint64 day;
    qint64 ms;
    // Milliseconds on one running line, for adding and counting across days.
    qint64 linear() const { return day * kMsPerDay + ms; }
};

// Call only for day numbers inJetRange(); beyond it the parts overflow.
inline Stamp split(double v) {
    const double whole = v >= 0 ? std::floor(v) : std::ceil(v);
    qint64 ms = std::llround(std::fabs(v - whole) * static_cast<double>(kMsPerDay));
    auto day = static_cast<qint64>(whole);
    if (ms >= kMsPerDay) { // rounding reached the next midnight; the time runs forwards also before day zero
        ms = 0;
        day += 1;
    }
    return {day, ms};
}

// Before day zero Jet keeps the time as a positive fraction on a negative day.
inline double join(qint64 day, qint64 ms) {
    const double fraction = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

inline Stamp fromLinear(qint64 t) {
    const qint64 day = floorDiv(t, kMsPerDay);
    return {day, t - day * kMsPerDay};
}

// ---- the calendar (proleptic Gregorian) on day numbers ----

struct Civil {
    qint64 y;
    int m;
    int d;
};

inline constexpr qint64 kUnixOffset = 25569; // day number of 01.01.1970

inline Civil civil(qint64 day) {
    qint64 z = day - kUnixOffset + 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

inline qint64 dayOf(qint64 y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kUnixOffset;
}

inline int daysInMonth(qint64 y, int m) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return lengths[m - 1];
}

// 1 = the given first day of the week (1 Sunday ... 7 Saturday; 0 = the system's, Monday here).
inline int weekday(qint64 day, int firstDay) {
    if (firstDay == 0)
        firstDay = 2;
    // day zero (30.12.1899) was a Saturday
    return static_cast<int>(floorMod(day + 6 - (firstDay - 1), 7)) + 1;
}

inline Stamp addMonths(const Stamp& s, qint64 months) {
    const Civil c = civil(s.day);
    const qint64 total = c.y * 12 + (c.m - 1) + months;
    const qint64 y = floorDiv(total, 12);
    const int m = static_cast<int>(floorMod(total, 12)) + 1;
    const int d = std::min(c.d, daysInMonth(y, m));
    return {dayOf(y, m, d), s.ms};
}

// ---- Qt's dates ----

inline double toDayNumber(const QDateTime& dt) {
    return join(kDayZero.daysTo(dt.date()), dt.time().msecsSinceStartOfDay());
}

inline double toDayNumber(const QDate& d) {
    return static_cast<double>(kDayZero.daysTo(d));
}

// Outside Jet's range (a number written around the engine) an invalid date-time.
inline QDateTime fromDayNumber(double value) {
    if (!inJetRange(value))
        return {};
    const Stamp s = split(value);
    return QDateTime(kDayZero.addDays(s.day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(s.ms)));
}

} // namespace platform::db::jet
