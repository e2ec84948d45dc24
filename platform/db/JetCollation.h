#pragma once
// Text comparison as Jet does it with the Turkish locale: case-insensitive (i/İ and ı/I are the
// two pairs), accent-sensitive, letters in Turkish alphabet order, punctuation before digits before
// letters. Accents weigh less than letters: "Hala" < "Hâlâ" < "Halat". The same weights drive the collation,
// LIKE and the case functions, so "=" and LIKE agree.
//
// The weights are stored in every index built on a text column: changing them needs a REINDEX.

#include <QString>

#include <cstdint>
#include <string_view>

struct sqlite3;

namespace platform::db::jet {

// Name of the collation that every text column is declared with.
inline constexpr const char* kTurkishCollation = "JET_TR";

// Sort weight of one code point; equal weights mean "the same letter" for comparison.
std::uint32_t turkishWeight(char32_t c);

// Three-way comparison of two UTF-8 texts under the Turkish collation.
int turkishCompare(std::string_view a, std::string_view b);

// Access LIKE (ANSI-92 wildcards as ADO uses them: % any run, _ one character, [abc] [a-z] [!a]
// character lists), case-insensitive with Turkish casing. escape is 0 for none.
bool turkishLike(std::string_view pattern, std::string_view text, char32_t escape = 0);

// Upper and lower case with Turkish rules (i -> İ, ı -> I, I -> ı, İ -> i).
QString turkishUpper(const QString& s);
QString turkishLower(const QString& s);

// Registers the collation and the LIKE functions on a handle.
void registerTurkishText(sqlite3* db);

} // namespace platform::db::jet
