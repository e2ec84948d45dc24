// The Jet day number: whole days since 30.12.1899, the time as the fraction (a positive fraction on
// a negative day before day zero).

#include "platform/db/JetDate.h"

#include <gtest/gtest.h>

using namespace platform::db::jet;

TEST(JetDate, DayNumbersAsJetKeepsThem) {
    struct Case {
        QDateTime dt;
        double number;
    };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 31), QTime(6, 0)), 1.25},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(2024, 3, 31), QTime(0, 0)), 45382.0},
        {QDateTime(QDate(2024, 3, 31), QTime(12, 0)), 45382.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(toDayNumber(c.dt), c.number) << c.dt.toString().toStdString();
        EXPECT_EQ(fromDayNumber(c.number), c.dt) << c.number;
    }
}

TEST(JetDate, ATimeThatRoundsToMidnightIsTheNextDay) {
    // Half a millisecond before midnight, on both sides of day zero.
    const double halfMs = 0.5 / 86400000.0;
    EXPECT_EQ(fromDayNumber(45383.0 - halfMs), QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    EXPECT_EQ(fromDayNumber(-1.0 - (1.0 - halfMs)), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}
