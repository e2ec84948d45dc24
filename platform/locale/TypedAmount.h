#pragma once
// The one reading of an amount the user typed into an amount box, and the one check of an amount
// about to be stored. Every screen that takes a typed amount (the card's opening balance, the
// movement entry, the payment form) reads it here and shows the message it gives; the statement's
// grid, whose cells hand over numbers, checks the amount it will store with the same check. A value
// the user did not change is never read back from its display text: the screens only call the
// reader for a text that differs from the one they showed.

#include <QString>
#include <QStringView>

namespace platform::locale {

// A typed amount: its value, or the message that tells the user why it is none.
struct TypedAmount {
    double value = 0.0;
    QString error; // "" when the text was read
    bool ok() const { return error.isEmpty(); }
};

// Read the Turkish way (parseTurkishNumber): "1.234,56", "12,5", "-1.500". An empty box is 0 (the
// amount check refuses it); "12.5", "12 TL" or "1,2,3" give the one message naming the text.
TypedAmount readTypedAmount(QStringView text);

// The check of an amount that is about to be stored: "Tutar Sıfır Girdiniz." for 0, the amount
// limit's message from 10^13 on (AmountLimit.h), "" for an amount that can be kept.
QString amountError(double amount);

} // namespace platform::locale
