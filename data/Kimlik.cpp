/*
 * Builds identifier texts: a time-stamped unique reference, an upper-case GUID without braces, and
 * random strings over a 62-character alphabet. fnk_UniqueId gets its four random parts from
 * fnk_RandomString, and both its time and every draw come from platform::clock.
 */
#include "data/Kimlik.h"

#include "platform/clock/Clock.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

namespace {
const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
} // namespace

QString fnk_UniqueId() {
    const QDateTime now = platform::clock::now();
    const qint64 seconds = QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts.append(fnk_RandomString(10));
    return QString::number(seconds) + QString::number(now.time().msec()) + QLatin1Char('-') +
           parts.join(QLatin1Char('-'));
}

QString fnk_NewGuidString() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString fnk_RandomString(int n) {
    QString text;
    if (n < 1)
        return text;
    text.reserve(n);
    for (int i = 0; i < n; ++i)
        text += kAlphabet[platform::clock::random(static_cast<int>(kAlphabet.size()))];
    return text;
}
