#pragma once
// A database connection opened from an OLE DB-style connection string, as ADO offered it.
// The provider picks the engine: "Microsoft.Jet.OLEDB.4.0" is the Jet engine on SQLite (the file
// at "Data Source"), "SQLOLEDB.1" the SQL Server engine over ODBC/FreeTDS.

#include "platform/db/Params.h"
#include "platform/db/RecordSet.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform::db {

enum class EngineKind { None, Jet, SqlServer };

class Engine; // the engine behind an open connection (JetEngine, SqlServerEngine)

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setConnectionString(const QString& connectionString);
    QString connectionString() const { return m_connectionString; }

    // Opens with the current connection string; throws DbError with a clear text on failure
    // (missing file, wrong database password, unknown provider, refused server).
    void open();
    void close();
    bool isOpen() const;
    EngineKind engineKind() const;

    // Runs one statement without result rows; returns the number of rows affected. Throws DbError.
    int execute(const QString& sql, const Params& params = {});
    // Runs one statement and returns its rows (empty for statements without rows). Throws DbError.
    RecordSet executeQuery(const QString& sql, const Params& params = {});

    // Transactions nest (an inner one is a savepoint); commit or rollback without one throws DbError.
    void beginTransaction();
    void commit();
    void rollback();
    int transactionDepth() const; // 0 outside a transaction

    QStringList tableNames() const;
    QStringList columnNames(const QString& table) const;
    // The table's integer identity (auto-number) key column; empty when it has none.
    QString identityColumn(const QString& table) const;
    // The identity value of the last insert on this connection (the Jet row id); null when unknown.
    QVariant lastInsertId() const;
    // Reads the whole file of a Jet connection once; throws DbError when it is damaged.
    void checkIntegrity();

    // Creates a new, empty database file for a Jet connection string (ADOX Catalog.Create): the
    // password of the string becomes the file's password. Throws DbError when the file exists.
    static void createJetDatabase(const QString& connectionString);

    Engine* engine() const { return m_engine.get(); }

    // Called with its text before each statement on any connection of the process runs; it may
    // throw DbError to refuse the statement. The programs leave it unset; nullptr removes it.
    using StatementObserver = void (*)(const QString& sql);
    static void setStatementObserver(StatementObserver observer);
    // Milliseconds the Jet connections of the process have spent waiting for a file another
    // connection held locked, so a test can tell that a statement is waiting.
    static qint64 busyWaitedMs();

signals:
    void willExecute(const QString& sql);
    void executeComplete(const QString& sql);

private:
    QString m_connectionString;
    std::unique_ptr<Engine> m_engine;
};

} // namespace platform::db
