#include "data/common/JsonWriter.h"

namespace jsonwriter {

QString metin(const QString& value, Kacis kacis) {
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || (kacis == Kacis::Ascii && c.unicode() > 0x7F))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString dizi(const QStringList& jsonValues) {
    return QLatin1Char('[') + jsonValues.join(QLatin1Char(',')) + QLatin1Char(']');
}

void Nesne::name(const QString& name) {
    m_text += m_text.isEmpty() ? QStringLiteral("{") : QStringLiteral(",") + m_pendingBlank;
    m_text += metin(name, m_kacis) + QLatin1Char(':');
}

Nesne& Nesne::member(const QString& memberName, const QString& value, const QString& after) {
    name(memberName);
    m_text += metin(value, m_kacis);
    m_pendingBlank = after;
    return *this;
}

Nesne& Nesne::raw(const QString& memberName, const QString& jsonValue, const QString& after) {
    name(memberName);
    m_text += jsonValue;
    m_pendingBlank = after;
    return *this;
}

QString Nesne::text() const {
    return m_text.isEmpty() ? QStringLiteral("{}") : m_text + QLatin1Char('}');
}

} // namespace jsonwriter
