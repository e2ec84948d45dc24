#pragma once
// The program's one seam for "now" and for random draws, so date and draw dependent rules (SQL
// Now()/Date()/Time(), the SQL history, the build-age splash, the first period's year, event-log
// stamps) are tested on a fixed day and draw.

#include <QDate>
#include <QDateTime>

#include <functional>

namespace platform::clock {

QDateTime now();
QDate today();
// A whole number from 0 to range - 1 (Random(range)).
int random(int range);

// Test hooks; an empty function puts the system clock or generator back.
void setNow(std::function<QDateTime()> now);
void setRandom(std::function<int(int)> random);
void reset();

} // namespace platform::clock
