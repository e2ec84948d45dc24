/*
 * Formats a double by a format string in three steps: the string is split into up to three
 * sections, and the chosen section is parsed into tokens and placeholder counts. The value's
 * digits are then rounded to those counts, and the tokens are walked left to right to lay out
 * digits, separators, exponent and literal text. formatFloat picks the section from the value's
 * sign and from whether the value rounds to zero. It always hands applySection a magnitude and
 * adds a minus itself only when the first section stands in for a negative value. Rounding and
 * digit extraction come from Rounding.h, and separators come from the FormatSettings passed in.
 */
#include "platform/locale/FormatFloat.h"

#include "platform/locale/Locale.h"
#include "platform/locale/QuotedText.h"
#include "platform/locale/Rounding.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform::locale {
namespace {

// One piece of a parsed section, in the order it appeared; digit tokens carry no text because
// applySection fills them from the rounded value.
struct Token {
    enum Kind { IntDigit, FracDigit, Point, Exponent, Literal } kind = Literal;
    QString text;         // Literal: the text; Exponent: "E" or "e"
    bool expPlus = false; // Exponent: "+" shows the sign of positive exponents
    int expDigits = 0;    // Exponent: minimum digits
};

// intCount and fracCount are the placeholders before and after the point; minInt and minFrac are
// how many of them must always show a digit.
struct Section {
    QList<Token> tokens;
    bool grouping = false;
    bool scientific = false;
    int intCount = 0;
    int minInt = 0;
    int fracCount = 0;
    int minFrac = 0;
};

// Splits at ";" outside quoted text; at most three sections count.
QStringList splitSections(const QString& format) {
    QStringList out;
    QString current;
    QuotedText quotes;
    for (const QChar c : format) {
        // A ';' that QuotedText reports as quoted stays in the section text.
        if (!quotes.quoted(c) && c == QLatin1Char(';')) {
            out.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    out.append(current);
    // A fourth or later section is dropped, so "a;b;c;d" uses only a, b and c.
    return out.mid(0, 3);
}

Section parseSection(const QString& s) {
    Section sec;
    bool pointSeen = false;
    int firstIntZero = -1;
    int lastFracZero = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote runs to the end of the section, and all of that text is literal.
            qsizetype end = s.indexOf(c, i + 1);
            if (end < 0)
                end = s.size();
            sec.tokens.append(Token{Token::Literal, s.mid(i + 1, end - i - 1)});
            i = end;
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !sec.scientific) {
            if (!pointSeen) {
                if (c == QLatin1Char('0') && firstIntZero < 0)
                    firstIntZero = sec.intCount;
                ++sec.intCount;
                sec.tokens.append(Token{Token::IntDigit, {}});
            } else {
                if (c == QLatin1Char('0'))
                    lastFracZero = sec.fracCount;
                ++sec.fracCount;
                sec.tokens.append(Token{Token::FracDigit, {}});
            }
        } else if (c == QLatin1Char('.')) {
            // A second point, or one after the exponent, is dropped without any output.
            if (!pointSeen && !sec.scientific) {
                pointSeen = true;
                sec.tokens.append(Token{Token::Point, {}});
            }
        } else if (c == QLatin1Char(',')) {
            // Where the ',' stands does not matter and it writes nothing; it only turns grouping
            // on.
            sec.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !sec.scientific && i + 1 < s.size() &&
                   (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-'))) {
            // An 'E' counts as an exponent only when a sign follows it, otherwise it is literal.
            // Up to four zeros after the sign give the minimum exponent digits; further zeros stay
            // literal.
            Token t{Token::Exponent, QString(c)};
            t.expPlus = s.at(i + 1) == QLatin1Char('+');
            i += 2;
            while (i < s.size() && s.at(i) == QLatin1Char('0') && t.expDigits < 4) {
                ++t.expDigits;
                ++i;
            }
            // Steps back one because the loop's ++i would otherwise skip the first character after
            // the exponent.
            --i;
            sec.scientific = true;
            sec.tokens.append(t);
        } else {
            sec.tokens.append(Token{Token::Literal, QString(c)});
        }
    }
    // Every integer placeholder from the first '0' rightwards is required: in "#,##0.00" the '0'
    // is the last of four integer placeholders, so minInt is 1. lastFracZero 1 gives minFrac 2,
    // and "0.0#" gives minFrac 1.
    sec.minInt = firstIntZero < 0 ? 0 : sec.intCount - firstIntZero;
    sec.minFrac = lastFracZero + 1;
    return sec;
}

struct Parts {
    QString intDigits;  // without leading zeros, "" for zero
    QString fracDigits; // trimmed to the required decimals
    int exponent = 0;   // scientific form only
    bool zero = true;
};

Parts fixedParts(const Section& sec, double value) {
    Parts p;
    // Only positive values are rounded; zero keeps p.zero true and empty digits.
    if (value > 0.0) {
        // r.exponent is the power of ten of the first rounded digit, and empty digits mark a value
        // that rounded to zero at these decimals.
        const DecimalDigits r = roundedToDecimals(decimalDigits(value), sec.fracCount);
        p.zero = r.digits.isEmpty();
        if (!p.zero) {
            const int e = r.exponent;
            if (e >= 0) {
                // 1234.5 gives digits "12345" with exponent 3, so the integer is "1234" and the
                // fraction "5". When there are fewer digits than the integer part needs, as with
                // 1500 and "15", they are padded to "1500".
                p.intDigits = r.digits.left(e + 1).leftJustified(e + 1, QLatin1Char('0'));
                p.fracDigits = r.digits.mid(e + 1);
            } else {
                // Below 1 the fraction gets -e-1 leading zeros: 0.05 has digits "5" and exponent
                // -2, giving "05".
                p.fracDigits = QString(-e - 1, QLatin1Char('0')) + r.digits;
            }
        }
    }
    // Pads or cuts the fraction to the placeholder count, then drops the trailing zeros that
    // optional '#' placeholders may omit: "0.0#" with 1.5 gives "50", then "5".
    p.fracDigits = p.fracDigits.leftJustified(sec.fracCount, QLatin1Char('0'), true);
    while (p.fracDigits.size() > sec.minFrac && p.fracDigits.endsWith(QLatin1Char('0')))
        p.fracDigits.chop(1);
    return p;
}

Parts scientificParts(const Section& sec, double value) {
    Parts p;
    // A scientific section keeps as many significant digits as it has placeholders, and at least
    // one.
    const int sig = std::max(sec.intCount + sec.fracCount, 1);
    QString digits(sig, QLatin1Char('0'));
    if (value > 0.0) {
        p.zero = false;
        const DecimalDigits r = roundedToSignificant(decimalDigits(value), sig);
        digits = r.digits.leftJustified(sig, QLatin1Char('0'));
        // Shifts the exponent so that intCount digits stand before the point. 12345 with
        // "0.00E+00" gives digits "123" and first-digit exponent 4, so the printed exponent is
        // 4+1-1=4, written "1.23E+04".
        p.exponent = r.exponent + 1 - sec.intCount;
    }
    // Zero keeps the all-zero digits and exponent 0.
    p.intDigits = digits.left(sec.intCount);
    p.fracDigits = digits.mid(sec.intCount, sec.fracCount);
    while (p.fracDigits.size() > sec.minFrac && p.fracDigits.endsWith(QLatin1Char('0')))
        p.fracDigits.chop(1);
    return p;
}

// The section applied to a value >= 0; `zero` tells whether it came out as zero.
QString applySection(const QString& text, double value, const FormatSettings& fs, bool& zero) {
    const Section sec = parseSection(text);
    Parts p = sec.scientific ? scientificParts(sec, value) : fixedParts(sec, value);
    zero = p.zero;
    if (!sec.scientific)
        p.intDigits = p.intDigits.rightJustified(sec.minInt, QLatin1Char('0'));

    // An empty thousands separator (a null QChar) turns grouping off, and scientific form never
    // groups.
    const bool group = sec.grouping && !fs.thousandSeparator.isNull() && !sec.scientific;
    const QString& ints = p.intDigits;
    QString out;
    auto putIntDigits = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            out += ints.at(i);
            // right counts the digits still to come, so a separator follows each digit with a
            // multiple of three after it: "1234567" gives "1.234.567" with Turkish settings.
            const qsizetype right = ints.size() - 1 - i;
            if (group && right > 0 && right % 3 == 0)
                out += fs.thousandSeparator;
        }
    };

    int intSeen = 0;
    int fracSeen = 0;
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case Token::IntDigit: {
            // Placeholders take the digits from the right; the first takes every extra digit.
            const qsizetype index = ints.size() - (sec.intCount - intSeen);
            // With "#0" and integer "12345", the first placeholder's index is 3, so it writes
            // "1234" and the second writes "5". When there are fewer digits than placeholders, the
            // negative index makes the leading placeholders write nothing, and minInt padding has
            // already supplied the required zeros.
            if (intSeen == 0)
                putIntDigits(0, std::max<qsizetype>(index + 1, 0));
            else if (index >= 0)
                putIntDigits(index, index + 1);
            ++intSeen;
            break;
        }
        case Token::Point:
            // A section with no integer placeholders, such as ".00", still writes the integer
            // digits before the point.
            if (sec.intCount == 0)
                putIntDigits(0, ints.size());
            // The separator is left out when every fraction digit was dropped, so "0.##" writes 3
            // as "3".
            if (!p.fracDigits.isEmpty())
                out += fs.decimalSeparator;
            break;
        case Token::FracDigit:
            // Placeholders beyond the trimmed fraction write nothing.
            if (fracSeen < p.fracDigits.size())
                out += p.fracDigits.at(fracSeen);
            ++fracSeen;
            break;
        case Token::Exponent: {
            out += t.text;
            // A negative exponent always shows its minus; a plus appears only for "E+".
            if (p.exponent < 0)
                out += QLatin1Char('-');
            else if (t.expPlus)
                out += QLatin1Char('+');
            out += QString::number(std::abs(p.exponent))
                       .rightJustified(std::max(t.expDigits, 1), QLatin1Char('0'));
            break;
        }
        case Token::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

} // namespace

QString formatFloat(const QString& format, double value) {
    return formatFloat(format, value, formatSettings());
}

QString formatFloat(const QString& format, double value, const FormatSettings& fs) {
    // NaN and infinities cannot be laid out by a section, so they take floatToStr's text.
    if (format.isEmpty() || !std::isfinite(value))
        return floatToStr(value);
    const QStringList sections = splitSections(format);
    auto usable = [&](int i) { return i < sections.size() && !sections[i].isEmpty(); };

    bool zero = false;
    if (value == 0.0) {
        // Zero uses the zero section when it has text, else the first; when the first is empty
        // too, floatToStr gives "0".
        const int i = usable(2) ? 2 : 0;
        return usable(i) ? applySection(sections[i], 0.0, fs, zero) : floatToStr(0.0);
    }
    const bool negative = value < 0.0;
    const double magnitude = std::fabs(value);
    // A negative value takes the negative section only when that section has text; either way the
    // section sees the magnitude.
    const int index = negative && usable(1) ? 1 : 0;
    if (!usable(index))
        return floatToStr(value);

    QString body = applySection(sections[index], magnitude, fs, zero);
    // A value that rounds to zero at the section's decimals is rewritten by the zero section with
    // an exact 0.
    if (zero) {
        if (usable(2))
            return applySection(sections[2], 0.0, fs, zero);
        if (index == 1) {
            // The negative section's own sign would read "-0,00": write it as the first would.
            body = applySection(sections[0], magnitude, fs, zero);
            // The first section may keep more decimals than the negative one, so it can still show
            // a nonzero value; only then is the minus added.
            return zero ? body : QLatin1Char('-') + body;
        }
        return body;
    }
    // Only the first section standing in for a negative gets a minus here, because a negative
    // section writes its own sign.
    return negative && index == 0 ? QLatin1Char('-') + body : body;
}

} // namespace platform::locale
