#pragma once
// A raw SQLite file with the Jet layer on it, for the Jet tests: statements go through
// jet::rewrite() and run as the engine runs them (a list inside one savepoint).

#include "platform/db/DbError.h"
#include "platform/db/JetDate.h"
#include "platform/db/JetSql.h"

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

class JetTestDb {
public:
    JetTestDb() {
        const QByteArray path = (m_dir.path() + QStringLiteral("/jet.fdb")).toUtf8();
        if (sqlite3_open(path.constData(), &m_db) != SQLITE_OK)
            throw std::runtime_error("open failed");
        platform::db::jet::registerFunctions(m_db);
    }
    ~JetTestDb() { sqlite3_close(m_db); }
    JetTestDb(const JetTestDb&) = delete;
    JetTestDb& operator=(const JetTestDb&) = delete;

    sqlite3* handle() const { return m_db; }

    // Runs an Access statement; returns the rows of its last SQLite statement.
    Rows run(const QString& accessSql, const Binds& binds = {}) {
        const QStringList statements = platform::db::jet::rewrite(m_db, accessSql);
        if (statements.size() == 1)
            return runSqlite(statements[0], binds);
        runSqlite(QStringLiteral("SAVEPOINT jet_test"), {});
        Rows rows;
        try {
            for (const QString& s : statements)
                rows = runSqlite(s, binds);
        } catch (...) {
            runSqlite(QStringLiteral("ROLLBACK TO jet_test"), {});
            runSqlite(QStringLiteral("RELEASE jet_test"), {});
            throw;
        }
        runSqlite(QStringLiteral("RELEASE jet_test"), {});
        return rows;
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

    Rows runSqlite(const QString& sql, const Binds& binds) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw platform::db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" | ") +
                                        sql);
        for (const auto& b : binds) {
            const int index =
                sqlite3_bind_parameter_index(stmt, (QLatin1Char(':') + b.first).toUtf8().constData());
            if (index > 0)
                bind(stmt, index, b.second);
        }
        Rows rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row << QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, c)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                default:
                    row << QVariant(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                          sqlite3_column_bytes(stmt, c)));
                }
            }
            rows << row;
        }
        const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw platform::db::DbError(error + QStringLiteral(" | ") + sql);
        return rows;
    }

private:
    static void bind(sqlite3_stmt* stmt, int index, const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::Bool:
            sqlite3_bind_int(stmt, index, v.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::QDateTime:
            sqlite3_bind_double(stmt, index, platform::db::jet::toDayNumber(v.toDateTime()));
            break;
        case QMetaType::QDate:
            sqlite3_bind_double(stmt, index, platform::db::jet::toDayNumber(v.toDate()));
            break;
        default: {
            const QByteArray s = v.toString().toUtf8();
            sqlite3_bind_text(stmt, index, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        }
    }

    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
};

} // namespace jettest
