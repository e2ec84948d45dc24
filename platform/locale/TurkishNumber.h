#pragma once
// The program's one reading of a number typed the Turkish way: "." groups thousands, "," is the
// decimal separator ("12,5", "1.234,56", "-1.500"). Whatever the process's format settings say,
// a text given for a number (a statement parameter going into a number column) is read this way,
// so it means the same number on every machine.

#include <QStringView>

namespace platform::locale {

// Blanks around and a leading sign are allowed; thousands groups must hold three digits and
// stand before the decimal comma; an exponent ("1,5E3") may follow. False for anything else
// ("12.5", "1,2,3", "12 TL", ""), and value is left alone.
bool parseTurkishNumber(QStringView text, double& value);

} // namespace platform::locale
