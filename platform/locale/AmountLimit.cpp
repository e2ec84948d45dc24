/*
 * Returns the user's message when an amount is too large in magnitude or is not finite, and an
 * empty text otherwise.
 */
#include "platform/locale/AmountLimit.h"

#include <cmath>

namespace platform::locale {

QString amountLimitMessage(double amount) {
    if (std::fabs(amount) < kAmountLimit) // false for NaN too
        return {};
    return QStringLiteral("Çok Büyük Tutar Girdiniz.\rTutar En Fazla 9.999.999.999.999,99 Olabilir.");
}

} // namespace platform::locale
