#include "platform/db/ConnectionString.h"

#include "platform/db/DbError.h"

namespace platform::db {

namespace {

const QString kJetProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
const QString kSqlServerProvider = QStringLiteral("SQLOLEDB.1");

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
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
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const QChar quote = text[i++];
            bool closed = false;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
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
