#include "platform/db/ConnectionString.h"

#include "platform/db/DbError.h"

namespace platform::db {

namespace {

const QString kJetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
const QString kSqlServerProvider = QStringLiteral("SQLOLEDB.1");

const QString kMask = QStringLiteral("*****");

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

// The index just past the quoted value that opens at `at` ("...", '...' or ODBC's {...}; the
// closing character doubled inside stands for itself), or -1 when it never closes. The value
// read goes to `value` when given.
qsizetype quotedEnd(const QString& text, qsizetype at, QString* value = nullptr) {
    const QChar open = text[at];
    const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] != close) {
            if (value)
                *value += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == close) {
            if (value)
                *value += close;
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

bool isQuote(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool isPasswordKey(const QString& key) {
    const QString k = key.trimmed();
    return k.endsWith(QLatin1String("password"), Qt::CaseInsensitive) ||
           k.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0;
}

// Where the value that starts after the "=" at `from` ends: past its closing quote, or at the
// next ";" (the end of an unclosed quote is the end of the text).
qsizetype valueEnd(const QString& text, qsizetype from) {
    qsizetype i = from;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    if (i < text.size() && (isQuote(text[i]) || text[i] == QLatin1Char('{'))) {
        const qsizetype end = quotedEnd(text, i);
        return end < 0 ? text.size() : end;
    }
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
    return semicolon < 0 ? text.size() : semicolon;
}

// True when the value from `from` on is quoted (or in braces) and its closing mark is there.
bool closedQuotedValue(const QString& text, qsizetype from) {
    qsizetype i = from;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return i < text.size() && (isQuote(text[i]) || text[i] == QLatin1Char('{')) && quotedEnd(text, i) >= 0;
}

bool opensBrace(const QString& text, qsizetype from) {
    qsizetype i = from;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return i < text.size() && text[i] == QLatin1Char('{');
}

} // namespace

ConnectionString ConnectionString::parse(const QString& text) {
    // Segment texts are never quoted in errors: a password with an unquoted ";" would show up.
    ConnectionString result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (isBlank(text[i]) || text[i] == QLatin1Char(';')))
            ++i;
        if (i >= n)
            break;
        const qsizetype keyStart = i;
        while (i < n && text[i] != QLatin1Char('=') && text[i] != QLatin1Char(';'))
            ++i;
        if (i >= n || text[i] != QLatin1Char('='))
            throw DbError(QStringLiteral("Bağlantı bilgisi hatalı: bir bölümde \"=\" eksik."));
        const QString key = text.mid(keyStart, i - keyStart).trimmed();
        if (key.isEmpty())
            throw DbError(QStringLiteral("Bağlantı bilgisi hatalı: bir bölümde anahtar adı eksik."));
        ++i; // '='
        while (i < n && isBlank(text[i]))
            ++i;
        QString value;
        if (i < n && isQuote(text[i])) {
            i = quotedEnd(text, i, &value);
            if (i < 0)
                throw DbError(QStringLiteral("Bağlantı bilgisi hatalı: tırnak kapatılmamış."));
            while (i < n && isBlank(text[i]))
                ++i;
            if (i < n && text[i] != QLatin1Char(';'))
                throw DbError(QStringLiteral("Bağlantı bilgisi hatalı: tırnaktan sonra \";\" bekleniyordu."));
        } else {
            const qsizetype valueStart = i;
            while (i < n && text[i] != QLatin1Char(';'))
                ++i;
            value = text.mid(valueStart, i - valueStart).trimmed();
        }
        bool replaced = false;
        for (auto& item : result.m_items) {
            if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
                item.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            result.m_items.append({key, value});
    }
    return result;
}

bool ConnectionString::contains(const QString& key) const {
    for (const auto& item : m_items) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ConnectionString::value(const QString& key) const {
    for (const auto& item : m_items) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    return {};
}

EngineKind ConnectionString::engineKind() const {
    const QString provider = value(QStringLiteral("Provider"));
    if (provider.compare(kJetProvider, Qt::CaseInsensitive) == 0)
        return EngineKind::Jet;
    if (provider.compare(kSqlServerProvider, Qt::CaseInsensitive) == 0)
        return EngineKind::SqlServer;
    return EngineKind::None;
}

EngineKind ConnectionString::requireEngineKind() const {
    const EngineKind kind = engineKind();
    if (kind != EngineKind::None)
        return kind;
    const QString provider = value(QStringLiteral("Provider"));
    if (provider.isEmpty())
        throw DbError(QStringLiteral("Bağlantı bilgisi tanımsız: veritabanı türü desteklenmiyor."));
    throw DbError(QStringLiteral("Veritabanı sağlayıcısı desteklenmiyor: %1").arg(provider));
}

QString ConnectionString::quoteValue(const QString& value) {
    // Ordinary values keep their exact form; a ";" or quote in a password can no longer add or
    // move keys.
    const bool needsQuotes = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"')) ||
                             value.contains(QLatin1Char('\'')) ||
                             (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needsQuotes)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ConnectionString::maskPasswords(const QString& text) {
    QString out;
    qsizetype i = 0;
    bool inPassword = false;
    while (i < text.size()) {
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0 || (semicolon >= 0 && semicolon < eq)) {
            // A piece without "=" right after an unquoted password is the rest of a password with ";".
            const qsizetype end = semicolon < 0 ? text.size() : semicolon;
            const QString piece = text.mid(i, end - i);
            out += inPassword && !piece.isEmpty() ? kMask : piece;
            if (semicolon >= 0)
                out += QLatin1Char(';');
            i = end + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i);
        inPassword = isPasswordKey(key);
        qsizetype end = valueEnd(text, eq + 1);
        if (!inPassword && semicolon >= 0 && semicolon < end &&
            ((end == text.size() && !closedQuotedValue(text, eq + 1)) || opensBrace(text, eq + 1))) {
            // An unclosed quote or brace outside a password: the grammar ends the value at the ";"
            // instead, so read on from there and a password after it is still masked. Braces do not
            // quote in the OLE DB grammar at all, so a brace outside a password never hides a ";"
            // from the mask (an ODBC password in braces is still masked whole).
            end = semicolon;
        }
        out += key + QLatin1Char('=') + (inPassword ? kMask : text.mid(eq + 1, end - eq - 1));
        // After a quoted value, whatever stands before the next ";" belongs to it.
        const qsizetype next = text.indexOf(QLatin1Char(';'), end);
        if (next < 0)
            break;
        if (!inPassword)
            out += text.mid(end, next - end);
        out += QLatin1Char(';');
        i = next + 1;
    }
    return out;
}

QString localPathFromWindows(const QString& path) {
    QString result;
    result.reserve(path.size());
    for (const QChar c : path) {
        const QChar s = c == QLatin1Char('\\') ? QLatin1Char('/') : c;
        if (s == QLatin1Char('/') && result.endsWith(QLatin1Char('/')))
            continue;
        result += s;
    }
    return result;
}

} // namespace platform::db
