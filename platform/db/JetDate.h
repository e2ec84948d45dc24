#pragma once
// Jet keeps a date-time as a floating-point day number: whole days since 30.12.1899, the time of
// day as the fraction. The Jet engine stores, binds and compares dates in that form.

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace platform::db::jet {

inline const QDate kDayZero(1899, 12, 30);

inline double toDayNumber(const QDateTime& dt) {
    const qint64 days = kDayZero.daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day zero Jet keeps the time as a positive fraction on a negative day.
    return days >= 0 ? days + fraction : days - fraction;
}

inline double toDayNumber(const QDate& d) {
    return static_cast<double>(kDayZero.daysTo(d));
}

inline QDateTime fromDayNumber(double value) {
    const double whole = value >= 0 ? std::floor(value) : std::ceil(value);
    const double fraction = std::fabs(value - whole);
    qint64 ms = static_cast<qint64>(std::llround(fraction * 86400000.0));
    QDate date = kDayZero.addDays(static_cast<qint64>(whole));
    if (ms >= 86400000) { // rounding reached the next midnight, the day after, on either side of day zero
        ms = 0;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace platform::db::jet
