/*
 * Sends now(), today() and random() to the test functions when they are set, and otherwise to the
 * system clock and Qt's global generator; reset() clears both.
 */
#include "platform/clock/Clock.h"

#include <QRandomGenerator>

namespace platform::clock {
namespace {
std::function<QDateTime()> g_now;
std::function<int(int)> g_random;
} // namespace

QDateTime now() {
    return g_now ? g_now() : QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

int random(int range) {
    // A range of zero or less gives 0 without calling the hook or the generator.
    if (range <= 0)
        return 0;
    if (g_random)
        return g_random(range);
    return static_cast<int>(QRandomGenerator::global()->bounded(range));
}

void setNow(std::function<QDateTime()> now) {
    g_now = std::move(now);
}

void setRandom(std::function<int(int)> random) {
    g_random = std::move(random);
}

void reset() {
    g_now = nullptr;
    g_random = nullptr;
}

} // namespace platform::clock
