#pragma once
// Regional settings: the process's format settings (one global, as the platform's) and the user's
// regional values of a locale kept in the registry stand-in. Nothing touches the desktop settings.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform::locale {

struct FormatSettings {
    int currencyFormat = 0;
    int negCurrFormat = 0;
    int currencyDecimals = 2;
    QChar thousandSeparator = QLatin1Char(',');
    QChar decimalSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QString shortDateFormat = QStringLiteral("MM/dd/yyyy"); // Qt date-format letters
    QChar timeSeparator = QLatin1Char(':');
    QString shortTimeFormat = QStringLiteral("hh:mm");
};

// Locale id of Turkish.
inline constexpr int kTurkishLocaleId = 1055;

// Names of the user's regional values, as the platform keeps them.
inline constexpr const char* kShortDate = "sShortDate";
inline constexpr const char* kDateSeparator = "sDate";
inline constexpr const char* kDecimal = "sDecimal";
inline constexpr const char* kThousand = "sThousand";
inline constexpr const char* kMonDecimalSep = "sMonDecimalSep";
inline constexpr const char* kMonThousandSep = "sMonThousandSep";
inline constexpr const char* kCurrency = "iCurrency";
inline constexpr const char* kNegCurr = "iNegCurr";
inline constexpr const char* kTimeSeparator = "sTime";
inline constexpr const char* kShortTime = "sShortTime";

// The process's format settings. A program starts, as on the platform, with the user's regional
// settings: the system locale with the user's regional values (below) laid over it.
FormatSettings& formatSettings();
// The system-default locale's settings, without the user's regional values.
FormatSettings systemFormatSettings();
// The system locale with the user's regional values of the user's current locale laid over it.
FormatSettings userFormatSettings();
void resetFormatSettings(); // back to what the process starts with (tests)
// The process's number, currency, date and time formats of locale 1055, as the program's start sets them.
void applyTurkishFormats(FormatSettings& fs);

// User regional values of a locale id (1055 Turkish), under "Control Panel\International\<lcid>".
// Writing a value also makes that locale the user's current one ("Control Panel\International",
// value "Locale"), whose values userFormatSettings() reads. Failures to write are ignored.
void setUserRegionalValue(int localeId, const QString& name, const QString& value);
QString userRegionalValue(int localeId, const QString& name);

// FloatToStr / StrToFloat with the process's settings: shortest round-trip text, no thousands,
// exponent form "1,5E20" beyond 15 integer digits or below 1E-5.
QString floatToStr(double value);
// Accepts blanks around, a sign, the decimal separator of the settings and an exponent.
bool tryStrToFloat(const QString& text, double& value);
// Dates with the process's short date format ("dd.MM.yyyy" once Turkish); "/" in the format
// stands for the date separator. Reading takes day, month and year in the format's order with
// the date separator between them, so "1.2.2024" reads too; two-digit years fall within 50
// years around today, a missing year is this year.
QString dateToStr(const QDate& date);
bool tryStrToDate(const QString& text, QDate& date);
// DateTimeToStr: the short date and the long time ("hh:nn:ss" with the time separator); a midnight
// time is left out. Invalid: the empty text.
QString dateTimeToStr(const QDateTime& value);

} // namespace platform::locale
