#include "platform/locale/TurkishNumber.h"

#include <cmath>

namespace platform::locale {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool tryParseTurkishNumber(const QString& text, double& value) {
    const QString t = text.trimmed();
    QString plain; // the same number in C notation
    plain.reserve(t.size());
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        plain += t[i++];

    // Integer part: either plain digits or groups "d[dd].ddd.ddd"; a group of other than three
    // digits after a "." means the text was not written in this format.
    qsizetype intDigits = 0;
    qsizetype group = 0;
    bool grouped = false;
    for (; i < n; ++i) {
        if (isDigit(t[i])) {
            plain += t[i];
            ++intDigits;
            ++group;
        } else if (t[i] == QLatin1Char('.')) {
            if (group == 0 || (grouped && group != 3) || (!grouped && group > 3))
                return false;
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    if (grouped && group != 3)
        return false;

    qsizetype fracDigits = 0;
    if (i < n && t[i] == QLatin1Char(',')) {
        plain += QLatin1Char('.');
        for (++i; i < n && isDigit(t[i]); ++i) {
            plain += t[i];
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            plain += t[i++];
        qsizetype expDigits = 0;
        for (; i < n && isDigit(t[i]); ++i) {
            plain += t[i];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace platform::locale
