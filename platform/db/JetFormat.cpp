// Access Format(): dates by Jet's date codes with the Turkish names, numbers by the program's one
// number formatter (platform/locale/FormatFloat) with Jet's Turkish separators, texts by their case
// markers.

#include "platform/db/JetCollation.h"
#include "platform/db/JetFunctionSupport.h"
#include "platform/db/JetFunctions.h"

#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"

#include <QStringList>

#include <cmath>

namespace platform::db::jet {

namespace {

using namespace fn;

// Indexed by month - 1, from January.
const char* const kMonths[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
// Both tables are indexed by the weekday - 1 that weekday(day, 1) gives, Sunday first.
const char* const kDays[] = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};
const char* const kShortDays[] = {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"};

// Pads to two digits: 7 gives "07"; a longer number, such as 123, is left as it is.
QString twoDigits(qint64 v) {
    return QString::number(v).rightJustified(2, u'0');
}

// Calls visit(index, char) for each format code of a Format string, skipping "quoted" text and
// the character after a backslash; stops and returns false when visit does.
template <typename Visit> bool forEachFormatCode(const QString& fmt, Visit visit) {
    bool inQuote = false;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == u'"') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        // The backslash and the character after it are both skipped; a trailing backslash just
        // ends the loop.
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (!visit(i, c))
            return false;
    }
    return true;
}

// A date format has a date or time letter and no 0 or #; letters in quotes or after a backslash do
// not count. Examples: "dd/mm/yyyy" is a date, "0.00" is not, and "0 \"days\"" is not, because its
// d is quoted.
bool isDateFormat(const QString& fmt) {
    bool date = false;
    const bool numeric = !forEachFormatCode(fmt, [&](qsizetype, QChar c) {
        if (c == u'0' || c == u'#')
            return false;
        if (QStringLiteral("dmyhnsqw").contains(c.toLower()))
            date = true;
        return true;
    });
    return date && !numeric;
}

// Jet's separators, whatever the process's settings are.
const locale::FormatSettings& jetSettings() {
    // Built once, on the first call, and shared by every later one.
    static const locale::FormatSettings settings = [] {
        locale::FormatSettings s;
        s.decimalSeparator = QLatin1Char(',');
        s.thousandSeparator = QLatin1Char('.');
        return s;
    }();
    return settings;
}

// Quotes and backslash pairs stay in the section text for formatterSection to read. Example:
// "0;(0);\"yok;\"" gives three sections, since the quoted ";" does not split.
QStringList splitSections(const QString& fmt) {
    QStringList sections;
    QString current;
    bool inQuote = false;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == u'"')
            inQuote = !inQuote;
        // The escaped character is copied with its backslash, so an escaped ";" stays inside its
        // section.
        if (c == u'\\' && !inQuote && i + 1 < fmt.size()) {
            current += c;
            current += fmt[++i];
            continue;
        }
        if (c == u';' && !inQuote) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// A double quote cannot sit inside double quotes, so it is wrapped in single quotes instead.
QString quoted(QChar c) {
    return c == u'"' ? QStringLiteral("'\"'") : QStringLiteral("\"") + c + QLatin1Char('"');
}

// One section of a Jet number format in the formatter's terms: "\x" and a lone "'" are literal
// characters there, "%" scales by 100, and a point with no digit after it still writes the
// decimal comma ("0." gives "5,").
QString formatterSection(const QString& section, bool& percent) {
    QString out;
    bool inQuote = false;
    // lastDigit is the position of the last unquoted 0 or #, found first so that the loop below
    // knows whether any digit follows the point.
    qsizetype lastDigit = -1;
    forEachFormatCode(section, [&](qsizetype i, QChar c) {
        if (c == u'0' || c == u'#')
            lastDigit = i;
        return true;
    });
    bool pointSeen = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            inQuote = !inQuote;
            out += c;
        } else if (inQuote) {
            out += c;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                out += quoted(section[++i]);
        } else if (c == u'\'') {
            out += quoted(c);
        } else if (c == u'%') {
            percent = true;
            out += quoted(c);
        } else if (c == u'.' && !pointSeen) {
            pointSeen = true;
            // With no digit after it, the point becomes a quoted comma, so "0." renders as "5,";
            // before a digit it stays "." and jetSettings turns it into the comma.
            out += i > lastDigit ? QStringLiteral("\",\"") : QStringLiteral(".");
        } else {
            out += c;
        }
    }
    return out;
}

QString formatNumber(double value, const QString& fmt) {
    // At most three sections are kept: positive, negative and zero.
    QStringList sections = splitSections(fmt).mid(0, 3);
    // the section the formatter will pick, for its "%"
    qsizetype used = 0;
    // Example: -3 with "0;(0)" uses section 1; 0 with "0;;\"yok\"" uses section 2; an empty
    // section falls back to section 0.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        used = 1;
    else if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        used = 2;
    // Only the section chosen above decides the scaling: 0.25 with "0%" becomes 25 and prints
    // "25%".
    bool percent = false;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        bool thisPercent = false;
        sections[i] = formatterSection(sections[i], thisPercent);
        if (i == used)
            percent = thisPercent;
    }
    return locale::formatFloat(sections.join(u';'), percent ? value * 100 : value, jetSettings());
}

// A date by a pattern; beyond Jet's range Jet's overflow.
void resultDateText(sqlite3_context* ctx, double dayNumber, const QString& fmt) {
    // formatDate expects a day within Jet's range, so the range is checked first.
    if (inJetRange(dayNumber))
        resultText(ctx, formatDate(dayNumber, fmt));
    else
        sqlite3_result_error(ctx, kOverflow, -1);
}

} // namespace

namespace fn {

// Each run of one letter, matched case-insensitively, is read as one code, and its length chooses
// the form: "d" gives 5, "dd" 05, "ddd" the short day name, "dddd" the full one.
QString formatDate(double value, const QString& fmt) {
    const Stamp s = split(value);
    const Civil c = civil(s.day);
    // The hour, minute and second come from the milliseconds of the day: 45000000 ms gives
    // 12:30:00.
    const qint64 h = s.ms / 3600000, n = (s.ms / 60000) % 60, sec = (s.ms / 1000) % 60;
    const int wd = weekday(s.day, 1); // 1 = Sunday
    QString out;
    bool afterHour = false;
    const qsizetype len = fmt.size();
    for (qsizetype i = 0; i < len;) {
        const QChar c0 = fmt[i];
        const QChar lc = c0.toLower();
        qsizetype run = 1;
        while (i + run < len && fmt[i + run].toLower() == lc)
            ++run;
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // pattern.
        if (c0 == u'"') {
            const qsizetype end = fmt.indexOf(u'"', i + 1);
            out += fmt.mid(i + 1, (end < 0 ? len : end) - i - 1);
            i = end < 0 ? len : end + 1;
            continue;
        }
        if (c0 == u'\\' && i + 1 < len) {
            out += fmt[i + 1];
            i += 2;
            continue;
        }
        // AM/PM is recognised before the letter codes, so its "m" is never read as a month; the
        // hour itself is still written as 0 to 23.
        if (fmt.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += h < 12 ? QStringLiteral("ÖÖ") : QStringLiteral("ÖS");
            i += 5;
            continue;
        }
        if (lc == u'd') {
            if (run == 1)
                out += QString::number(c.d);
            else if (run == 2)
                out += twoDigits(c.d);
            else if (run == 3)
                out += QString::fromUtf8(kShortDays[wd - 1]);
            else
                out += QString::fromUtf8(kDays[wd - 1]);
        } else if (lc == u'm') {
            // An m or mm right after an hour code is minutes: in "hh:mm" it gives minutes, in
            // "dd/mm" the month; "mmm" is always the month name.
            if (afterHour && run <= 2)
                out += run == 1 ? QString::number(n) : twoDigits(n);
            else if (run == 1)
                out += QString::number(c.m);
            else if (run == 2)
                out += twoDigits(c.m);
            else if (run == 3)
                out += QString::fromUtf8(kMonths[c.m - 1]).left(3);
            else
                out += QString::fromUtf8(kMonths[c.m - 1]);
        } else if (lc == u'y') {
            // A single "y" is the day of the year: 1 February gives 32.
            if (run >= 3)
                out += QString::number(c.y).rightJustified(4, u'0');
            else if (run == 2)
                out += twoDigits(c.y % 100);
            else
                out += QString::number(s.day - dayOf(c.y, 1, 1) + 1);
        } else if (lc == u'h') {
            out += run == 1 ? QString::number(h) : twoDigits(h);
        } else if (lc == u'n') {
            out += run == 1 ? QString::number(n) : twoDigits(n);
        } else if (lc == u's') {
            out += run == 1 ? QString::number(sec) : twoDigits(sec);
        } else if (lc == u'q') {
            // The quarter: month 5 gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((c.m - 1) / 3 + 1);
        } else if (lc == u'w') {
            // "w" is the weekday number, with Sunday as 1; "ww" is the week of the year.
            out += run == 1 ? QString::number(wd) : QString::number(weekOfYear(s.day, 1, 1));
        } else if (c0 == u'/') {
            out += QString(run, u'.'); // the Turkish date separator
        } else {
            // Any other character is copied once for each time it repeats.
            out += QString(run, c0);
        }
        // The hour flag survives ":", " " and the minute code itself, so "h:m" and "hh mm" still
        // read their m as minutes.
        if (lc == u'h')
            afterHour = true;
        else if (lc != u':' && lc != u' ' && lc != u'm')
            afterHour = false;
        i += run;
    }
    return out;
}

// A NULL value sets no result, so the function gives NULL.
void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return;
    // Without a format the value's CStr text is returned.
    if (argc < 2 || isNull(argv[1])) {
        resultText(ctx, valueText(argv[0]));
        return;
    }
    const QString fmt = argText(argv[1]);
    const QString named = fmt.trimmed().toLower();
    const int type = sqlite3_value_type(argv[0]);
    double number = 0;
    // A text counts as a number only when parseDateText reads it; `number` then holds its day
    // number.
    const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT ||
                         (type == SQLITE_TEXT && parseDateText(argText(argv[0]), number));
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        number = sqlite3_value_double(argv[0]);

    if (numeric && !std::isfinite(number))
        return sqlite3_result_error(ctx, kOverflow, -1); // SQLite's infinity; Jet holds none
    // Named formats are matched after trimming and without regard to case; any other format is a
    // date pattern if isDateFormat says so, and a number pattern otherwise.
    if (numeric) {
        if (named == QLatin1String("short date"))
            return resultDateText(ctx, number, QStringLiteral("dd/mm/yyyy"));
        if (named == QLatin1String("long date"))
            return resultDateText(ctx, number, QStringLiteral("d mmmm yyyy dddd"));
        if (named == QLatin1String("medium date"))
            return resultDateText(ctx, number, QStringLiteral("dd mmm yy"));
        if (named == QLatin1String("long time") || named == QLatin1String("medium time"))
            return resultDateText(ctx, number, QStringLiteral("hh:nn:ss"));
        if (named == QLatin1String("short time"))
            return resultDateText(ctx, number, QStringLiteral("hh:nn"));
        if (named == QLatin1String("general date")) {
            if (!inJetRange(number))
                return sqlite3_result_error(ctx, kOverflow, -1);
            const Stamp s = split(number);
            // The date part is left out at day 0 and the time part at 0 ms: 45000.5 shows both,
            // 0.25 shows only "06:00:00".
            QString f = s.day != 0 ? QStringLiteral("dd/mm/yyyy") : QString();
            if (s.ms != 0)
                f += (f.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("hh:nn:ss");
            return resultDateText(ctx, number, f);
        }
        if (named == QLatin1String("general number"))
            return resultText(ctx, numberText(number));
        if (named == QLatin1String("fixed"))
            return resultText(ctx, formatNumber(number, QStringLiteral("0.00")));
        if (named == QLatin1String("standard") || named == QLatin1String("currency"))
            return resultText(ctx, formatNumber(number, QStringLiteral("#,##0.00")));
        if (named == QLatin1String("percent"))
            return resultText(ctx, formatNumber(number, QStringLiteral("0.00%")));
        if (named == QLatin1String("yes/no"))
            return resultText(ctx, number != 0 ? QStringLiteral("Evet") : QStringLiteral("Hayır"));
        if (named == QLatin1String("true/false"))
            return resultText(ctx, number != 0 ? QStringLiteral("Doğru") : QStringLiteral("Yanlış"));
        if (named == QLatin1String("on/off"))
            return resultText(ctx, number != 0 ? QStringLiteral("Açık") : QStringLiteral("Kapalı"));
        if (isDateFormat(fmt))
            return resultDateText(ctx, number, fmt);
        return resultText(ctx, formatNumber(number, fmt));
    }
    // text: only the case markers apply
    QString text = valueText(argv[0]);
    // For a text only ">" (upper case) and "<" (lower case) apply, and ">" wins when both are
    // present; every other code is ignored.
    if (fmt.contains(u'>'))
        text = turkishUpper(text);
    else if (fmt.contains(u'<'))
        text = turkishLower(text);
    resultText(ctx, text);
}

} // namespace fn

} // namespace platform::db::jet
