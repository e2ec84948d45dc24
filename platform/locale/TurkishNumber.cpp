/*
 * Rebuilds the text in C notation (digits, "." for the comma, "e" for the exponent) while checking
 * the Turkish grouping, and converts only when the whole text was used up.
 */
#include "platform/locale/TurkishNumber.h"

#include <QString>

namespace platform::locale {

bool parseTurkishNumber(QStringView text, double& value) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    QString plain; // the C form for the conversion
    plain.reserve(t.size());
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        plain.append(t[i++]);
    // digits counts the integer and fraction digits together; group counts those since the last
    // thousands point.
    qsizetype digits = 0, group = 0;
    bool grouped = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only ASCII digits are taken, since QChar::isDigit also accepts the digits of other
        // scripts.
        if (c.isDigit() && c.unicode() < 128) {
            plain.append(c);
            ++digits;
            ++group;
        } else if (c == u'.') {
            // a thousands point needs 1-3 digits before the first one and exactly 3 between
            if (group == 0 || group > 3 || (grouped && group != 3))
                return false;
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    // The last group must be full as well: "12.5" ends with a group of 1 and is refused, while
    // "1.500" passes.
    if (grouped && group != 3)
        return false;
    if (i < t.size() && t[i] == u',') {
        plain.append(u'.');
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
            plain.append(t[i]);
            ++digits;
        }
    }
    // A sign or a comma on its own, such as "-" or ",", has no digits.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        plain.append(u'e');
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            plain.append(t[i++]);
        const qsizetype expStart = i;
        for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i)
            plain.append(t[i]);
        if (i == expStart)
            return false;
    }
    if (i != t.size())
        return false;
    bool ok = false;
    const double parsed = plain.toDouble(&ok);
    if (!ok)
        return false;
    value = parsed;
    return true;
}

} // namespace platform::locale
