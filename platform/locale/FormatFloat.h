#pragma once
// FormatFloat with the platform's format-string semantics, written with the process's format
// settings (thousands ".", decimal "," once Turkish).
//
//   "0"  a required digit          "#"  an optional digit
//   "."  the decimal point (the first one; later ones are ignored)
//   ","  anywhere: group the integer digits by thousands
//   "E+0" / "E-0" (or "e"): scientific form, the zeros giving the minimum exponent digits
//   'text' or "text": literal text; any other character is literal too
//   up to three sections "positive;negative;zero". An empty or missing negative section uses the
//   first one with a minus sign; an empty or missing zero section uses the first one.
//
// The value is rounded by the one rounding rule (Rounding.h: half away from zero on the value's 15
// significant digits, so 2.675 rounds to 2.68) at the decimals or the significant digits the
// format allows. A value that rounds to zero is written by the zero section, or else without a
// minus: never "-0,00". An empty format gives floatToStr().

#include <QString>

namespace platform::locale {

struct FormatSettings;

QString formatFloat(const QString& format, double value);
// With given separators (the Jet engine writes with its Turkish ones whatever the process has).
QString formatFloat(const QString& format, double value, const FormatSettings& settings);

} // namespace platform::locale
