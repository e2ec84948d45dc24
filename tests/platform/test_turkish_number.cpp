// The one reading of a number typed the Turkish way, whatever the process's settings.

#include "platform/locale/TurkishNumber.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

using platform::locale::parseTurkishNumber;

// Each case pairs a typed text with the number it must read as, or with nullopt when the parser
// must refuse it. The cases show a point accepted between three-digit groups ("1.234.567") but
// refused in "1.23" and "1234.567", and refused for script digits other than 0 to 9.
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
        // -7 is a value no case reads to. A refused text must leave the output untouched, and the
        // else branch checks that -7 survives.
        double value = -7;
        const bool ok = parseTurkishNumber(QString::fromUtf8(c.text), value);
        EXPECT_EQ(ok, c.value.has_value()) << c.text;
        if (c.value)
            EXPECT_DOUBLE_EQ(value, *c.value) << c.text;
        else
            EXPECT_EQ(value, -7) << "left alone: " << c.text;
    }
}
