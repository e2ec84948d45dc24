#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"

#include <gtest/gtest.h>

#include <limits>

namespace loc = platform::locale;

namespace {

struct Case {
    const char* format;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        auto& fs = loc::formatSettings();
        fs.decimalSeparator = QLatin1Char(',');
        fs.thousandSeparator = QLatin1Char('.');
    }
    void TearDown() override { loc::resetFormatSettings(); }
};

TEST_P(FormatFloatTest, Formats) {
    const Case& c = GetParam();
    EXPECT_EQ(loc::formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
        << "format " << c.format << " value " << c.value;
}

const Case kMoneyCases[] = {
    {"###,###,##0.00#", 4.3, "4,30"},
    {"###,###,##0.00#", 1234567.891, "1.234.567,891"},
    {"###,###,##0.00#", 1234567.8915, "1.234.567,892"}, // half away from zero
    {"###,###,##0.00#", 0.004, "0,004"},
    {"###,###,##0.00#", 0.0, "0,00"},
    {"###,###,##0.00#", -1234.5, "-1.234,50"},
    {"###,###,##0.00#", -0.0004, "0,00"}, // rounds to zero: no minus
    {"###,###,##0.00#", 123456789012.0, "123.456.789.012,00"},
    {"###,###,##0.00", 999999.995, "1.000.000,00"},
    {",0.00;-,0.00", 1234.567, "1.234,57"},
    {",0.00;-,0.00", -1234.567, "-1.234,57"},
    {",0.00;-,0.00", -0.004, "0,00"}, // never "-0,00" from the negative section either
    {",0.00;-,0.00", 0.0, "0,00"},
};

const Case kOptionalDigitCases[] = {
    {"#############.##", 0.5, ",5"},
    {"#############.##", 12.0, "12"},
    {"#############.##", 0.0, ""},
    {"#############.##", 1234.567, "1234,57"},
    {"#############.##", -3.1, "-3,1"},
    {"#############.##", 0.001, ""},
    {"###.00", 5.0, "5,00"},
    {"###.00", 0.5, ",50"},
    {"###.00", 1234.5, "1234,50"},
    {"#", 0.0, ""},
    {"0000", 12.0, "0012"},
    {"#,##0", 1234567.5, "1.234.568"},
    {"#,##0", 999.5, "1.000"},
    {"#,##0", -999.4, "-999"},
    {"#,##0", -0.4, "0"},
    {"#,###", 0.0, ""},
};

const Case kRoundingCases[] = {
    // The double is read with 15 significant digits, so these round as written.
    {"0.00", 2.675, "2,68"},   {"0.00", 1.005, "1,01"},     {"0.00", 0.125, "0,13"},
    {"0.00", -0.125, "-0,13"}, {"0.00", 0.1 + 0.2, "0,30"}, {"0.00", 1e15, "1000000000000000,00"},
    {"0", 0.5, "1"},           {"0", -0.5, "-1"},           {"0", 0.49, "0"},
    {"0.0", 0.05, "0,1"},      {"0.0", 0.04999, "0,0"},     {"0.000", 9.9995, "10,000"},
};

const Case kSectionAndLiteralCases[] = {
    {"0.00;(0.00);'Sıfır'", 5.0, "5,00"},
    {"0.00;(0.00);'Sıfır'", -5.0, "(5,00)"},
    {"0.00;(0.00);'Sıfır'", 0.0, "Sıfır"},
    {"0.00;(0.00);'Sıfır'", 0.001, "Sıfır"}, // rounds to zero: the zero section
    {"0.00;;'yok'", -5.0, "-5,00"},          // empty negative section: the first with a minus
    {"0.00;-0.00;", 0.0, "0,00"},            // empty zero section: the first
    {"'Tutar: '#,##0.00' TL'", 1234.5, "Tutar: 1.234,50 TL"},
    {"\"x\"0", 3.0, "x3"},
    {"'a;b' 0;(0)", -5.0, "(5)"},   // a ";" inside quotes is text, not a section break
    {"\"x'\"0;\"y\"0", -2.0, "y2"}, // a quote of the other kind inside one does not close it
    {"00-00", 1234.0, "12-34"},
    {"0.00 %", 12.5, "12,50 %"},
    {"0.00;-0.00;0", -0.0, "0"},
    {"", 4.3, "4,3"}, // empty format: the general form
};

const Case kScientificCases[] = {
    {"0.00E+00", 12345.0, "1,23E+04"}, {"0.00E+00", 0.00012345, "1,23E-04"},
    {"0.00E+00", 0.0, "0,00E+00"},     {"0.00E-00", 12345.0, "1,23E04"},
    {"0.###E-0", 12345.0, "1,235E4"},  {"0.00E+00", -99999.0, "-1,00E+05"},
    {"00.0E+0", 12345.0, "12,3E+3"},
};

INSTANTIATE_TEST_SUITE_P(Money, FormatFloatTest, ::testing::ValuesIn(kMoneyCases));
INSTANTIATE_TEST_SUITE_P(OptionalDigits, FormatFloatTest, ::testing::ValuesIn(kOptionalDigitCases));
INSTANTIATE_TEST_SUITE_P(Rounding, FormatFloatTest, ::testing::ValuesIn(kRoundingCases));
INSTANTIATE_TEST_SUITE_P(SectionsAndLiterals, FormatFloatTest, ::testing::ValuesIn(kSectionAndLiteralCases));
INSTANTIATE_TEST_SUITE_P(Scientific, FormatFloatTest, ::testing::ValuesIn(kScientificCases));

TEST(FormatFloatSeparators, ComeFromTheProcessSettings) {
    auto& fs = loc::formatSettings();
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(loc::formatFloat("###,###,##0.00", 1234567.5), "1,234,567.50");
    fs.thousandSeparator = QChar(); // no thousands separator at all
    EXPECT_EQ(loc::formatFloat("###,###,##0.00", 1234567.5), "1234567.50");
    // Given settings win over the process's (the Jet engine writes the Turkish way whatever they are).
    loc::FormatSettings turkish;
    turkish.decimalSeparator = QLatin1Char(',');
    turkish.thousandSeparator = QLatin1Char('.');
    EXPECT_EQ(loc::formatFloat("###,###,##0.00", 1234567.5, turkish), "1.234.567,50");
    EXPECT_EQ(loc::formatFloat("###,###,##0.00", 1234567.5), "1234567.50");
    loc::resetFormatSettings();
}

TEST(FormatFloatSpecialValues, AreNamed) {
    EXPECT_EQ(loc::formatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(loc::formatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
}

} // namespace
