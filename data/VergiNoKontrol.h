#pragma once
// Check digits of the Turkish tax numbers: the 11-digit identity number (TCKN) and the 10-digit
// tax number (VKN). A wrong check digit is a typing slip far more often than a real number, so
// the cards warn about it before they save; they never refuse (old cards keep what they have).

#include <QString>

namespace verginokontrol {

// True when `no` is 11 digits, does not start with 0 and both check digits agree.
bool tcknGecerli(const QString& no);
// True when `no` is 10 digits whose last digit is the check digit of the first nine.
bool vknGecerli(const QString& no);

// The warning for a number typed into a card, or "" when there is nothing to warn about: a
// number of 10 or 11 digits whose check digits fail. Blanks around it do not count; empty
// texts and texts of other lengths or with other characters are left to the other checks.
QString uyari(const QString& no);

} // namespace verginokontrol
