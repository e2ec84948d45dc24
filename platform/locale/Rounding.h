#pragma once
// The one rounding rule for amounts written or kept: decimal, half away from zero, on the value's
// 15 significant digits. A double holds 1.005 as 1.00499999999999989...; read back with 15 digits
// it is the 1.005 the user typed, so it rounds to 1.01 as the user expects. SQL Format(),
// formatFloat(), fnk_FormatMoney and the line amounts all round through here.

#include <QString>

namespace platform::locale {

// A magnitude as decimal digits: value = d1.d2d3... x 10^exponent. Zero has no digits.
struct DecimalDigits {
    QString digits;
    int exponent = 0;
};

// |value| with 15 significant digits, trailing zeros kept (always 15 digits unless zero).
DecimalDigits decimalDigits(double value);

// Rounded to `decimals` places after the point, half away from zero; the digits below are dropped.
// A result of zero has no digits.
DecimalDigits roundedToDecimals(DecimalDigits value, int decimals);

// Rounded to `count` significant digits (count >= 1), half away from zero.
DecimalDigits roundedToSignificant(DecimalDigits value, int count);

// The value rounded to `decimals` places (0 to 15) by the rule above; the sign is kept.
double roundHalfAway(double value, int decimals);

} // namespace platform::locale
