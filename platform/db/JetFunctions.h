#pragma once
// The Access functions that the rewritten statements call, registered as SQLite functions, and
// the date parsing that the rewriter shares with them. Dates are Jet day numbers (JetDate.h).
// The table and the conversion and text functions are in JetFunctions.cpp, the date functions in
// JetDateFunctions.cpp, Format in JetFormat.cpp. No function builds a text beyond the handle's
// length limit, and none lets a C++ exception out into SQLite.

#include <QString>

struct sqlite3;

namespace platform::db::jet {

// Registers every function on a handle (names as the rewriter emits them) and sets the handle's
// length limit for texts and blobs.
void registerAccessFunctions(sqlite3* db);

// A #...# literal: yyyy-mm-dd, m/d/yyyy (Jet reads d/m/yyyy when the first part cannot be a month),
// dd.mm.yyyy, each with an optional time, or a time alone. False when it is not a date.
bool parseDateLiteral(const QString& inner, double& dayNumber);

// CDate of a text: yyyy-mm-dd or the Turkish day-first order (dd.mm.yyyy, dd/mm/yyyy), with an
// optional time, or a time alone.
bool parseDateText(const QString& text, double& dayNumber);

// Statement text for a day number that reads back as exactly the same double.
QString dayNumberLiteral(double dayNumber);

// Jet's text form of a number (CStr, &): up to 15 significant digits, decimal comma as the
// process's Turkish number format has it.
QString numberText(double value);

// Jet's text form of a date (CStr, &) with the Turkish settings: "dd.MM.yyyy" for a whole day,
// "dd.MM.yyyy hh:nn:ss" with a time; on day zero (30.12.1899) the time alone, as Jet shows it.
QString dateText(double dayNumber);

} // namespace platform::db::jet
