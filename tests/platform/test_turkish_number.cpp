// The one reading of a number typed the Turkish way, whatever the process's settings.

#include "platform/locale/TurkishNumber.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using platform::locale::parseTurkishNumber;

TEST(TurkishNumber, ReadsCommaDecimalsAndPointThousandsAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12,5", 12.5},          {"1.234,56", 1234.56},
        {"-1.500", -1500},       {" 42 ", 42},
        {"+0,25", 0.25},         {",5", 0.5},
        {"1.234.567", 1234567},  {"1,5E3", 1500},
        {"12.5", std::nullopt},  {"1,2,3", std::nullopt},
        {"12 TL", std::nullopt}, {"", std::nullopt},
        {"1.23", std::nullopt},  {"1234.567", std::nullopt},
        {".5", std::nullopt},    {"-", std::nullopt},
        {"1,5E", std::nullopt},  {"١٢", std::nullopt}, // digits of another script
    };
    for (const Case& c : cases) {
        double value = -7;
        const bool ok = parseTurkishNumber(QString::fromUtf8(c.text), value);
        EXPECT_EQ(ok, c.value.has_value()) << c.text;
        if (c.value)
            EXPECT_DOUBLE_EQ(value, *c.value) << c.text;
        else
            EXPECT_EQ(value, -7) << "left alone: " << c.text;
    }
}

TEST(TurkishNumber, EdgeFormsOfTheProgramsFormat) {
    struct Case {
        const char* text;
        double expected; // NaN: not a number
    };
    const double no = std::nan("");
    const Case cases[] = {
        {"0", 0},
        {"12,5", 12.5},
        {"1.234,56", 1234.56},
        {"-1.234,56", -1234.56},
        {"+7", 7},
        {"  3,25  ", 3.25},
        {"1,500", 1.5},
        {"1.500", 1500},
        {"999.999.999", 999999999},
        {"1234567,5", 1234567.5},
        {",75", 0.75},
        {"5,", 5},
        {"1,5E3", 1500},
        {"2e-2", 0.02},
        {"", no},
        {"   ", no},
        {"-", no},
        {",", no},
        {"1.5", no},
        {"1234.567", no},
        {".5", no},
        {"1..234", no},
        {"1.234.", no},
        {"1,2,3", no},
        {"1.234,5.6", no},
        {"12a", no},
        {"1 234", no},
        {"1E", no},
        {"1e999", no},
        {"--1", no},
        {"0x10", no},
        {"١٢", no},
    };
    for (const Case& c : cases) {
        double value = -42;
        const bool ok = parseTurkishNumber(QString::fromUtf8(c.text), value);
        if (std::isnan(c.expected)) {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(value, -42) << c.text << ": a refused text leaves the value alone";
        } else {
            EXPECT_TRUE(ok) << c.text;
            EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
        }
    }
}
