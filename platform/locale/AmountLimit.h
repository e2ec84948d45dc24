#pragma once
// The largest amount the program keeps. An amount is a double shown and rounded on 15 significant
// digits (Rounding.h); 9.999.999.999.999,99 is the last one those digits hold to the kuruş, and
// far larger ones (1E21, 1E308) add up to infinity in a balance. Every screen that reads a typed
// amount checks the value it will store here, so the limit and its message are the same everywhere.

#include <QString>

namespace platform::locale {

// Amounts must stay below this in magnitude.
inline constexpr double kAmountLimit = 1e13;

// "" for an amount that can be kept; otherwise the message for the user (also for NaN or infinity).
QString amountLimitMessage(double amount);

} // namespace platform::locale
