/*
 * Builds JSON text by joining strings, so members keep the order they are added in. metin quotes
 * and escapes one string, and dizi wraps values that are already JSON in brackets. Nesne appends
 * each member to m_text as it arrives, opens the brace on the first member and closes it only in
 * text(). The escape mode set at construction applies to member names and text values alike, but
 * raw values are written as given.
 */
#include "data/common/JsonWriter.h"

#include <utility>

namespace jsonwriter {

namespace {

// The characters JSON writes as a backslash and one letter.
const char* kisaKacis(char16_t c) {
    static constexpr std::pair<char16_t, const char*> kKisa[] = {
        {u'"', "\\\""}, {u'\\', "\\\\"}, {u'\b', "\\b"}, {u'\f', "\\f"},
        {u'\n', "\\n"}, {u'\r', "\\r"},  {u'\t', "\\t"},
    };
    for (const auto& [karakter, kacis] : kKisa)
        if (karakter == c)
            return kacis;
    return nullptr;
}

} // namespace

QString metin(const QString& value, Kacis kacis) {
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        if (const char* kisa = kisaKacis(c.unicode()))
            out += QLatin1String(kisa);
        else if (c.unicode() < 0x20 || (kacis == Kacis::Ascii && c.unicode() > 0x7F))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QString dizi(const QStringList& jsonValues) {
    // An empty list gives "[]".
    return QLatin1Char('[') + jsonValues.join(QLatin1Char(',')) + QLatin1Char(']');
}

void Nesne::name(const QString& name) {
    // Example: member("a","1"," ") and then raw("b","2") give {"a":"1", "b":2}. The pending blank
    // goes after the comma and never before the first member.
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
