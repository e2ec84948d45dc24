/*
 * Rounds decimally on the 15-digit text that printf gives for a double. decimalDigits splits that
 * text into digits and an exponent, roundedToDecimals or roundedToSignificant cut the digit string
 * and carry by hand, and roundHalfAway writes the result back as "digits e exponent" and reads it
 * as a double.
 */
#include "platform/locale/Rounding.h"

#include <cmath>
#include <cstdio>

namespace platform::locale {
namespace {

// Adds one to the last digit; true when it carried out of the first ("999" -> "1000").
bool increment(QString& digits) {
    // Walks left from the last digit, turning each 9 into 0 until it finds a digit it can raise.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
        digits[i] = QLatin1Char('0');
    }
    digits.prepend(QLatin1Char('1'));
    return true;
}

// Keeps the first `keep` digits (keep >= 0), rounding on the next one.
DecimalDigits keepDigits(DecimalDigits v, qsizetype keep) {
    if (keep >= v.digits.size())
        return v;
    const bool up = v.digits.at(keep) >= QLatin1Char('5');
    v.digits.truncate(keep);
    // For 9.995 to 2 places, "999" becomes "1000", the exponent goes from 0 to 1 and the digits
    // are cut back to "100", which is 10.0.
    if (up && increment(v.digits)) { // "999" became "1000": one place up, the last zero dropped
        v.exponent += 1;
        v.digits.truncate(keep);
    }
    return v;
}

} // namespace

DecimalDigits decimalDigits(double value) {
    value = std::fabs(value);
    if (value == 0.0 || !std::isfinite(value))
        return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const QString text = QString::fromLatin1(buf);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    DecimalDigits out;
    out.digits = text.left(e);
    out.digits.remove(QLatin1Char('.'));
    out.exponent = text.mid(e + 1).toInt();
    return out;
}

DecimalDigits roundedToDecimals(DecimalDigits value, int decimals) {
    if (value.digits.isEmpty())
        return value;
    // digits kept: those down to the last decimal place
    const qint64 keep = static_cast<qint64>(value.exponent) + decimals + 1;
    if (keep < 0)
        return {};
    if (keep == 0) {
        if (value.digits.at(0) < QLatin1Char('5'))
            return {};
        return {QStringLiteral("1"), value.exponent + 1};
    }
    return keepDigits(value, keep);
}

DecimalDigits roundedToSignificant(DecimalDigits value, int count) {
    if (value.digits.isEmpty())
        return value;
    return keepDigits(value, count < 1 ? 1 : count);
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    const DecimalDigits r = roundedToDecimals(decimalDigits(value), decimals);
    if (r.digits.isEmpty())
        return 0.0;
    // The exponent is shifted so the digits read as an integer: "101" with exponent 0 has 3 digits
    // and becomes "101e-2", which is 1.01.
    const QString text = QStringLiteral("%1%2e%3")
                             .arg(value < 0 ? QStringLiteral("-") : QString(), r.digits)
                             .arg(r.exponent - (r.digits.size() - 1));
    return text.toDouble();
}

} // namespace platform::locale
