#pragma once
// OLE DB connection strings as ADO took them: "Key=Value;Key = Value ;...". Keys are trimmed and
// compare without regard to case; values are trimmed unless quoted ("..." or '...', the quote
// doubled inside). The provider named in the string picks the engine.

#include "platform/db/Connection.h"

#include <QList>
#include <QPair>
#include <QString>

namespace platform::db {

class ConnectionString {
public:
    // Parses the text; throws DbError for a malformed part (a key without "=", an open quote).
    static ConnectionString parse(const QString& text);

    bool contains(const QString& key) const;
    QString value(const QString& key) const; // empty when missing
    const QList<QPair<QString, QString>>& items() const { return m_items; }

    // The engine of the "Provider" value; EngineKind::None when missing or unknown.
    EngineKind engineKind() const;
    // The engine of the string, or a DbError with a clear text when it names no supported one.
    EngineKind requireEngineKind() const;

    // A value written so that parse() reads it back unchanged: as it stands unless a ";", a quote
    // or an edge blank would change the string, then in double quotes (a quote inside doubled).
    static QString quoteValue(const QString& value);
    // The text with every password value ("...Password", "PWD") replaced by "*****", for logs and
    // messages. Reads any text, never fails: besides this grammar's quotes it knows ODBC's {...}
    // (with "}}"), and the rest of a password that an unquoted ";" cut off is masked too.
    static QString maskPasswords(const QString& text);

private:
    QList<QPair<QString, QString>> m_items; // in text order; a repeated key keeps its last value
};

// A Windows path of a connection string made usable here: every "\" becomes "/" and doubled
// separators collapse ("/x/Veri\\a.fdb" and "/x/Veri//a.fdb" are "/x/Veri/a.fdb").
QString localPathFromWindows(const QString& path);

} // namespace platform::db
