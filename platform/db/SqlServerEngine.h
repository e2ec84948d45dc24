#pragma once
// The SQL Server engine: the OLE DB string of the settings mapped to an ODBC string for FreeTDS,
// reached through Qt's ODBC driver. The statements arrive in T-SQL already (the dialect translator
// made them) and run unchanged; ":NAME" parameters are bound by name.

#include "platform/db/Engine.h"

#include <QString>

namespace platform::db {

// "Initial Catalog=db;Data Source=srv;Provider=SQLOLEDB.1;User ID=u;Password=p" becomes
// "DRIVER={FreeTDS};SERVER=srv;PORT=1433;DATABASE=db;UID=u;PWD=p;TDS_Version=7.4;ClientCharset=UTF-8;".
// "srv\instance" keeps the instance (FreeTDS asks the server's browser for the port), "srv,1500"
// gives the port. Throws DbError for integrated security, which FreeTDS cannot offer here, and for a
// missing server name or a bad port.
QString toOdbcConnectionString(const QString& oledb);

// The ":NAME" placeholders of a statement as Qt's ODBC driver finds them when it turns them into
// "?": outside quotes and [brackets], names of ASCII letters, digits and "_" ("::" is no placeholder).
QStringList namedPlaceholders(const QString& sql);

// The ODBC string with its password replaced by "*****", for anything that shows or logs it.
QString maskOdbcPassword(const QString& odbc);

class SqlServerEngine final : public Engine {
public:
    // Connects; throws DbError with the driver's text (password masked) when the server refuses.
    explicit SqlServerEngine(const QString& oledb);
    ~SqlServerEngine() override;

    EngineKind kind() const override { return EngineKind::SqlServer; }
    int execute(const QString& sql, const Params& params) override;
    RecordSet query(const QString& sql, const Params& params) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    int transactionDepth() const override { return m_depth; }
    QStringList tableNames() const override;
    QStringList columnNames(const QString& table) const override;
    QString identityColumn(const QString& table) const override;
    QString insertStatement(const QString& table, const QStringList& columns,
                            const QStringList& parameterNames, const QString& keyField) const override;
    bool insertReturnsKey() const override { return true; }
    QVariant lastInsertId() override;

    QString connectionName() const { return m_name; }

private:
    RecordSet run(const QString& sql, const Params& params, int* affected) const;
    QString masked(const QString& text) const;

    QString m_name;     // the QSqlDatabase connection of this engine, unique per connection
    QString m_password; // only to mask it in driver texts
    int m_depth = 0;
};

} // namespace platform::db
