#pragma once
// A fresh Jet file for the Jet tests, run through the engine's own path: Connection binds the
// parameters and reads the rows typed as the program reads them (a DATETIME as a date, Yes/No as a
// truth). jetNumber() gives a value as Jet's CDbl would, for the tests that check stored numbers.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDate.h"
#include "tests/support/JetFile.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <sqlite3.h>

#include <stdexcept>

namespace jettest {

using Row = QList<QVariant>;
using Rows = QList<Row>;
using Binds = QList<QPair<QString, QVariant>>;

// A date as its day number and a truth as -1/0 (what the file holds); anything else as it is.
inline QVariant jetNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return platform::db::jet::toDayNumber(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    default:
        return v;
    }
}

class JetTestDb {
public:
    JetTestDb() { testenv::openNewJetFile(m_conn, m_path); }
    JetTestDb(const JetTestDb&) = delete;
    JetTestDb& operator=(const JetTestDb&) = delete;

    platform::db::Connection& connection() { return m_conn; }
    QString path() const { return m_path; }
    QString connectionString() const { return testenv::jetConnectionString(m_path); }

    // "NAME:TYPE" of each column as declared in the file, read beside the engine (statements through
    // it cannot reach SQLite's pragmas).
    QStringList declaredColumns(const QString& table) const {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(m_path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(raw);
            throw std::runtime_error("cannot open the file beside the engine");
        }
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid", -1, &stmt,
                           nullptr);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        QStringList out;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) +
                       QLatin1Char(':') +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
        return out;
    }

    // Runs an Access statement through the connection; returns its rows (none for other statements).
    Rows run(const QString& accessSql, const Binds& binds = {}) {
        platform::db::Params params;
        for (const auto& b : binds)
            params.set(b.first, b.second);
        return m_conn.executeQuery(accessSql, params).rows.toList();
    }

    QVariant value(const QString& accessSql, const Binds& binds = {}) {
        const Rows rows = run(accessSql, binds);
        return rows.isEmpty() || rows[0].isEmpty() ? QVariant() : rows[0][0];
    }

    // One column of every row.
    QVariantList column(const QString& accessSql, const Binds& binds = {}) {
        QVariantList out;
        for (const Row& r : run(accessSql, binds))
            out << r.value(0);
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_path = m_dir.path() + QStringLiteral("/jet.fdb");
    platform::db::Connection m_conn;
};

} // namespace jettest
