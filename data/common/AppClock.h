#pragma once
// The program's one seam for "now" and for random draws, so date and draw dependent rules (the
// build-age splash, the first period's year, event-log stamps) are tested on a fixed day and draw.

#include <QDateTime>

#include <functional>

namespace appclock {

QDateTime now();
// A whole number from 0 to range - 1 (Random(range)).
int random(int range);

// Test hooks; an empty function puts the system clock or generator back.
void setNow(std::function<QDateTime()> now);
void setRandom(std::function<int(int)> random);
void reset();

} // namespace appclock
