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
    QString shortDateFormat = QStringLiteral("MM/dd/yyyy");
    QChar timeSeparator = QLatin1Char(':');
    QString shortTimeFormat = QStringLiteral("hh:mm");
};

// The process's format settings; starts from the system locale.
FormatSettings& formatSettings();
// The system-default locale's settings (what the process started with).
FormatSettings systemFormatSettings();
void resetFormatSettings(); // back to the system values (tests)

// User regional values of a locale id (1055 Turkish), under "Control Panel\International\<lcid>".
void setUserRegionalValue(int localeId, const QString& name, const QString& value);
QString userRegionalValue(int localeId, const QString& name);

// FloatToStr / StrToFloat with the process's settings: shortest round-trip text, no thousands.
QString floatToStr(double value);
bool tryStrToFloat(const QString& text, double& value);
// Dates with the process's short date format ("dd.MM.yyyy" once Turkish).
QString dateToStr(const QDate& date);
bool tryStrToDate(const QString& text, QDate& date);

} // namespace platform::locale
