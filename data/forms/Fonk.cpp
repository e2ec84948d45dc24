/*
 * Holds TFonk's constructor, which names the object and sets up the form helpers, and its text
 * cleaner.
 */
#include "data/forms/Fonk.h"

TFonk::TFonk(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("Fonk"));
    initFormHelpers();
}

QString TFonk::SQLMetinDuzelt(const QString& Metin) {
    QString result = Metin;
    // Each character is replaced in place, so the length never changes: "a'b*c" gives "a bxc".
    for (QChar& c : result) {
        switch (c.unicode()) {
        case '\'':
        case '"':
        case '\r':
        case '\n':
            c = QLatin1Char(' ');
            break;
        case '*':
            c = QLatin1Char('x');
            break;
        default:
            break;
        }
    }
    return result;
}
