#include "platform/locale/Locale.h"

#include "platform/Error.h"
#include "platform/clock/Clock.h"
#include "platform/registry/Registry.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform::locale {
namespace {

const QString kInternational = QStringLiteral("\\Control Panel\\International");

// The locale id appears in decimal in the key path, so 1055 is stored under kInternational plus
// "\1055".
QString regionalKey(int localeId) {
    return kInternational + QLatin1Char('\\') + QString::number(localeId);
}

// The first character of a format that is not a field letter: the separator it uses.
QChar separatorOf(const QString& format, QChar fallback) {
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    return fallback;
}

QChar firstChar(const QString& s) {
    // Keeps only the first character of a possibly longer separator text; an empty text gives a
    // null QChar.
    return s.isEmpty() ? QChar() : s.front();
}

// The user's current locale, as the last regional write recorded it; 0 when none.
int userLocaleId() {
    platform::registry::Registry reg;
    if (!reg.openKey(kInternational, false))
        return 0;
    bool ok = false;
    // Reads the value as hex, matching setUserRegionalValue's eight-digit form: 1055 is stored as
    // "0000041F". A value that is not hex gives 0, so userFormatSettings keeps the system
    // settings.
    const int id = reg.readString(QStringLiteral("Locale")).toInt(&ok, 16);
    return ok ? id : 0;
}

FormatSettings& globalSettings() {
    // Built from the registry on the first call only; every caller gets this one object, so a
    // change made by any caller is seen by all.
    static FormatSettings settings = userFormatSettings();
    return settings;
}

} // namespace

FormatSettings systemFormatSettings() {
    const QLocale sys = QLocale::system();
    FormatSettings fs;
    // The currency fields keep the struct's defaults here.
    fs.decimalSeparator = firstChar(sys.decimalPoint());
    fs.thousandSeparator = firstChar(sys.groupSeparator());
    fs.shortDateFormat = sys.dateFormat(QLocale::ShortFormat);
    fs.dateSeparator = separatorOf(fs.shortDateFormat, QLatin1Char('/'));
    fs.shortTimeFormat = sys.timeFormat(QLocale::ShortFormat);
    fs.timeSeparator = separatorOf(fs.shortTimeFormat, QLatin1Char(':'));
    return fs;
}

FormatSettings userFormatSettings() {
    FormatSettings fs = systemFormatSettings();
    const int id = userLocaleId();
    if (id == 0)
        return fs;
    platform::registry::Registry reg;
    // A recorded locale that has no key of its own leaves the system settings unchanged.
    if (!reg.openKey(regionalKey(id), false))
        return fs;
    auto has = [&](const char* name) { return reg.valueExists(QString::fromLatin1(name)); };
    auto text = [&](const char* name) { return reg.readString(QString::fromLatin1(name)); };
    // Each value overrides only when present. Empty decimal, date and time values are ignored, but
    // an empty sThousand is taken as a null separator, which turns thousands grouping off in
    // formatFloat.
    if (has(kDecimal) && !text(kDecimal).isEmpty())
        fs.decimalSeparator = firstChar(text(kDecimal));
    if (has(kThousand))
        fs.thousandSeparator = firstChar(text(kThousand));
    if (has(kShortDate) && !text(kShortDate).isEmpty()) {
        fs.shortDateFormat = text(kShortDate);
        // The separator found in the new date format becomes the default, and an sDate value read
        // next overrides it.
        fs.dateSeparator = separatorOf(fs.shortDateFormat, fs.dateSeparator);
    }
    if (has(kDateSeparator) && !text(kDateSeparator).isEmpty())
        fs.dateSeparator = firstChar(text(kDateSeparator));
    // A currency value that is not an integer reads as 0.
    if (has(kCurrency))
        fs.currencyFormat = text(kCurrency).toInt();
    if (has(kNegCurr))
        fs.negCurrFormat = text(kNegCurr).toInt();
    if (has(kShortTime) && !text(kShortTime).isEmpty()) {
        fs.shortTimeFormat = text(kShortTime);
        fs.timeSeparator = separatorOf(fs.shortTimeFormat, fs.timeSeparator);
    }
    if (has(kTimeSeparator) && !text(kTimeSeparator).isEmpty())
        fs.timeSeparator = firstChar(text(kTimeSeparator));
    return fs;
}

void applyTurkishFormats(FormatSettings& fs) {
    // Only the fields set here change; everything else in fs stays as it was.
    fs.currencyFormat = 3;
    fs.negCurrFormat = 8;
    fs.currencyDecimals = 2;
    fs.thousandSeparator = QLatin1Char('.');
    fs.decimalSeparator = QLatin1Char(',');
    fs.dateSeparator = QLatin1Char('.');
    fs.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    fs.timeSeparator = QLatin1Char(':');
    fs.shortTimeFormat = QStringLiteral("hh:mm");
}

FormatSettings& formatSettings() {
    return globalSettings();
}

void resetFormatSettings() {
    // Re-reads the registry now and assigns into the same object, so references already held see
    // the reset.
    globalSettings() = userFormatSettings();
}

void setUserRegionalValue(int localeId, const QString& name, const QString& value) {
    try {
        platform::registry::Registry reg;
        // Opens with creation; when even that fails, the value is not stored and the current
        // locale is left alone.
        if (!reg.openKey(regionalKey(localeId), true))
            return;
        reg.writeString(name, value);
        // The current locale is recorded only after the value was written, as eight upper-case hex
        // digits.
        if (reg.openKey(kInternational, true))
            reg.writeString(QStringLiteral("Locale"),
                            QStringLiteral("%1").arg(localeId, 8, 16, QLatin1Char('0')).toUpper());
    } catch (const std::exception&) {
        // As on the platform, a regional value that cannot be stored is not an error.
    }
}

QString userRegionalValue(int localeId, const QString& name) {
    platform::registry::Registry reg;
    if (!reg.openKey(regionalKey(localeId), false))
        return {};
    return reg.readString(name);
}

QString floatToStr(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");

    // Shortest digits that read back as the same double: "d.ddde+XX".
    const QString sci = QString::number(value, 'e', QLocale::FloatingPointShortest);
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    QString mantissa = sci.left(ePos);
    const int exponent = sci.mid(ePos + 1).toInt();
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative)
        mantissa.remove(0, 1);
    mantissa.remove(QLatin1Char('.'));
    const QString digits = mantissa; // at least one digit, no trailing zeros but "0"
    const QChar sep = formatSettings().decimalSeparator;

    QString out;
    // Exponent form applies from 1E15 upward and below 1E-5: with a ',' separator, 1.5E20 gives
    // "1,5E20" and 1.5E-6 gives "1,5E-6". A single digit drops the separator, as in "1E20".
    if (exponent >= 15 || exponent < -5) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += sep + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // 0.0015 has digits "15" and exponent -3, giving "0,0015".
        out = QLatin1Char('0') + QString(sep) + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // 1500 has digits "15" and exponent 3, so zeros pad it to "1500".
        out = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        // 12.5 has digits "125" and exponent 1, giving "12,5".
        out = digits.left(exponent + 1) + sep + digits.mid(exponent + 1);
    }
    return negative ? QLatin1Char('-') + out : out;
}

bool tryStrToFloat(const QString& text, double& value) {
    const QString t = text.trimmed();
    const QChar sep = formatSettings().decimalSeparator;
    QString plain; // the same number in C notation
    qsizetype i = 0;
    auto digitsAt = [&](qsizetype from) {
        qsizetype j = from;
        while (j < t.size() && t.at(j) >= QLatin1Char('0') && t.at(j) <= QLatin1Char('9'))
            ++j;
        return j - from;
    };
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        plain += t.at(i++);
    const qsizetype intDigits = digitsAt(i);
    plain += t.mid(i, intDigits);
    i += intDigits;
    qsizetype fracDigits = 0;
    if (i < t.size() && t.at(i) == sep) {
        ++i;
        fracDigits = digitsAt(i);
        plain += QLatin1Char('.') + t.mid(i, fracDigits);
        i += fracDigits;
    }
    // At least one digit is needed on either side of the separator: ",5" reads as 0.5, but "-" or
    // "," alone fail.
    if (intDigits + fracDigits == 0)
        return false;
    // The exponent needs digits after its optional sign, so "1e" and "1e+" fail.
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            plain += t.at(i++);
        const qsizetype expDigits = digitsAt(i);
        if (expDigits == 0)
            return false;
        plain += t.mid(i, expDigits);
        i += expDigits;
    }
    // Anything left over fails, thousands separators included: with Turkish settings "1.234,5"
    // stops at the '.'.
    if (i != t.size())
        return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString dateToStr(const QDate& date) {
    if (!date.isValid())
        return {};
    const FormatSettings& fs = formatSettings();
    QString format = fs.shortDateFormat;
    // The stored format may use '/' to stand for the separator, as the default "MM/dd/yyyy" does.
    format.replace(QLatin1Char('/'), fs.dateSeparator);
    return date.toString(format);
}

QString dateTimeToStr(const QDateTime& value) {
    if (!value.isValid())
        return {};
    const QString date = dateToStr(value.date());
    // Any time other than midnight is written in 24-hour form with seconds, whatever the short
    // time format says.
    if (value.time() == QTime(0, 0))
        return date;
    const QString sep = formatSettings().timeSeparator;
    return date + QLatin1Char(' ') +
           value.time().toString(QStringLiteral("HH") + sep + QStringLiteral("mm") + sep +
                                 QStringLiteral("ss"));
}

bool tryStrToDate(const QString& text, QDate& date) {
    const FormatSettings& fs = formatSettings();
    // Splits only on the settings' date separator, so with '.' a text like "1/2" is a single part
    // and fails.
    const QStringList parts = text.trimmed().split(fs.dateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int numbers[3] = {0, 0, 0};
    qsizetype lengths[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString& p = parts[i];
        // Each part must be one to four plain digits; a sign or blank inside a part fails.
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (const QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        numbers[i] = p.toInt();
        lengths[i] = p.size();
    }

    // Field order from the format: day, month, year in the order their letters first appear.
    const QString& f = fs.shortDateFormat;
    struct Field {
        char letter;
        qsizetype pos;
    } fields[3] = {{'d', f.indexOf(QLatin1Char('d'))},
                   {'M', f.indexOf(QLatin1Char('M'))},
                   {'y', f.indexOf(QLatin1Char('y'), 0, Qt::CaseInsensitive)}};
    // A format missing any of the three letters falls back to the order day, month, year.
    if (fields[0].pos < 0 || fields[1].pos < 0 || fields[2].pos < 0) {
        fields[0].pos = 0;
        fields[1].pos = 1;
        fields[2].pos = 2;
    }
    std::sort(std::begin(fields), std::end(fields),
              [](const Field& a, const Field& b) { return a.pos < b.pos; });

    const int currentYear = platform::clock::today().year();
    int day = 0, month = 0, year = currentYear;
    int n = 0;
    for (const Field& field : fields) {
        // With two parts the numbers fill day and month in the format's order, so "5.3" with
        // "dd.MM.yyyy" is the fifth of March of this year.
        if (field.letter == 'y' && parts.size() == 2)
            continue; // no year given: this year
        const int v = numbers[n];
        const qsizetype len = lengths[n];
        ++n;
        if (field.letter == 'd') {
            day = v;
        } else if (field.letter == 'M') {
            month = v;
        } else {
            year = v;
            // Only one- or two-digit years are shifted; three or four digits are taken as written.
            if (len <= 2) {
                // Two-digit years fall within 50 years on either side of this year.
                const int centuryBase = currentYear - 50;
                // With a current year of 2024 the base is 1974: "85" becomes 1985, while "30"
                // becomes 1930, which is below the base, and so 2030.
                year += centuryBase / 100 * 100;
                if (year < centuryBase)
                    year += 100;
            }
        }
    }
    const QDate d(year, month, day);
    // A day or month out of range, such as 31.02, fails and leaves date unchanged.
    if (!d.isValid())
        return false;
    date = d;
    return true;
}

} // namespace platform::locale
