/*
 * Reads typed text through parseTurkishNumber, turning a refusal into a message that quotes the
 * trimmed text, and checks amounts that are about to be stored.
 */
#include "platform/locale/TypedAmount.h"

#include "platform/locale/AmountLimit.h"
#include "platform/locale/TurkishNumber.h"

namespace platform::locale {

TypedAmount readTypedAmount(QStringView text) {
    const QStringView typed = text.trimmed();
    TypedAmount out;
    // An empty box is not an error: value 0 and ok() true.
    if (typed.isEmpty())
        return out;
    if (!parseTurkishNumber(typed, out.value)) {
        out.value = 0.0;
        out.error = QStringLiteral("Tutar geçersiz: \"%1\". Tutarı 1.234,56 biçiminde yazın.").arg(typed);
    }
    return out;
}

QString amountError(double amount) {
    if (amount == 0.0)
        return QStringLiteral("Tutar Sıfır Girdiniz.");
    return amountLimitMessage(amount);
}

} // namespace platform::locale
