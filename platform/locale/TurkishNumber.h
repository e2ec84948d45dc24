#pragma once
// Numbers as the program writes them: thousands "." and decimal "," ("1.234,56", "12,5", "-3").
// One reader for every place that turns a typed text into a number (dataset fields, parameters),
// so "1,500" is one and a half everywhere and "1.500" one thousand five hundred.

#include <QString>

namespace platform::locale {

// Accepts blanks around, a leading sign, digits grouped by "." in threes (or not grouped at all),
// one "," before the decimals and an exponent ("1,5E3"). Anything else, a misplaced "." included,
// is not a number: "1.5", "1,2,3", "12a", "". Returns false without touching value then.
bool tryParseTurkishNumber(const QString& text, double& value);

} // namespace platform::locale
