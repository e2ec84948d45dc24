#pragma once
// The Jet engine: an Access file kept as an SQLite file. Statements go through the Access-SQL
// rewriter (JetSql.h); dates are Jet day numbers, Yes/No values 0 and -1.
//
// The database password is checked against a salted PBKDF2 verifier kept in the file's table
// "__jet_meta". That is Jet's refusal to open with a wrong password, NOT encryption: the file's
// contents stay readable to any SQLite tool.
//
// A connection is used by one thread at a time (the handle is opened without SQLite's own lock).
// Statements from outside may not use PRAGMA (nor its table functions), ATTACH, DETACH or VACUUM,
// nor name the verifier table: DbError. The engine's own catalogue reads take a private path.

#include "platform/db/Engine.h"
#include "platform/db/JetSql.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class JetEngine final : public Engine {
public:
    // Opens an existing file; throws DbError when it is missing, unreadable or the password is wrong.
    // A file without a verifier has no password and, as in Jet, opens with any password given.
    JetEngine(const QString& path, const QString& password);
    ~JetEngine() override;

    // Creates a new, empty file (with a verifier for a non-empty password). Throws DbError when the
    // file exists or cannot be written; a failed creation leaves no file behind.
    static void createDatabase(const QString& path, const QString& password);

    // The name of the verifier table, hidden from tableNames().
    static QString metaTableName();
    // Milliseconds every connection of the process has spent waiting for a locked file.
    static qint64 busyWaitedMs();

    EngineKind kind() const override { return EngineKind::Jet; }
    int execute(const QString& sql, const Params& params) override;
    RecordSet query(const QString& sql, const Params& params) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    int transactionDepth() const override;
    QStringList tableNames() const override;
    QStringList columnNames(const QString& table) const override;
    QString identityColumn(const QString& table) const override;
    QString insertStatement(const QString& table, const QStringList& columns,
                            const QStringList& parameterNames, const QString& keyField) const override;
    bool insertReturnsKey() const override { return false; }
    QVariant lastInsertId() override;
    // SQLite's quick check: a file damaged in the middle opens and reads its first pages like a
    // sound one, and is refused here as a truncated one is refused at the open.
    void checkIntegrity() override;
    // The file's size against the pages its header counts: a file grown by garbage or whose header
    // was overwritten, without reading the pages.
    void checkHeader() override;
    void refuseWrites(const QString& message) override { m_writeRefusal = message; }
    // The whole file at `path` read once on a read-only handle of its own, so another thread may run
    // it while this process writes through its connection (a writer's commit waits for it). `stop`
    // set ends it early (Unchecked). `message` gets the text checkIntegrity() would throw.
    static IntegrityResult checkFile(const QString& path, const std::atomic<bool>* stop, QString* message);

    sqlite3* handle() const { return m_db; }
    QString path() const { return m_path; }

private:
    struct StmtDeleter {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtDeleter>;
    struct Cached {
        StmtPtr stmt;
        quint64 lastUse = 0;
    };

    // One parameter of a kept plan's statement, in the statement's order.
    struct Slot {
        QString name;        // as the statement spells it (":ID")
        qsizetype hint = -1; // where the caller's parameters held it last time (Params::find)
        bool typed = false;  // has a target column
        jet::ParameterTarget target;
    };
    // A rewrite kept for this handle, checked against the schema when the schema changes.
    struct KeptPlan {
        jet::Plan plan;
        int schema = 0;             // the schema version it was checked against
        std::vector<Slot> bindings; // of its one statement, worked out when it first binds
        bool bound = false;
        quint64 lastUse = 0;
        StmtPtr stmt; // its one statement, prepared, while no run holds it
    };
    struct TextHash {
        size_t operator()(const QString& text) const { return qHash(text); }
    };
    using Plans = std::unordered_map<QString, KeptPlan, TextHash>;

    // Runs every statement the rewriter makes of `sql`; rows (when wanted) are the last one's.
    void run(const QString& sql, const Params& params, RecordSet* rows, int* affected);
    // dateColumns: result columns that read as dates where SQLite has no declared type for them.
    // kept: the plan whose one statement this is; its parameters bind by position and are typed
    // by their targets (otherwise by name, as given).
    void runOne(const QString& text, const Params& params, RecordSet* rows, int* affected,
                const QList<bool>* dateColumns = nullptr, KeptPlan* kept = nullptr);
    void bindSlots(sqlite3_stmt* stmt, const Params& params, KeptPlan& kept);
    // The rewrite of `sql` for this handle: kept ones are looked up, others made afresh into `fresh`.
    KeptPlan* keptPlan(const QString& sql, jet::Plan& fresh);
    // SQLite's schema version; read again only where another connection could have changed it.
    int schemaVersion();
    void runPlain(const char* sql);                              // internal control statements, no parameters
    using Cache = std::unordered_map<QString, Cached, TextHash>; // prepared statements by text
    using CacheNode = Cache::node_type;
    CacheNode takeStatement(const QString& text);
    void returnStatement(CacheNode node);
    [[noreturn]] void fail(int code) const;
    RecordSet native(const QString& sql, const Params& params) const; // SQLite's SQL, no rewrite
    QString readVerifier() const;
    void checkPassword(const QString& verifier, const QString& password);
    void syncTransactionDepth() const;

    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_writeRefusal; // set: no statement that writes runs
    mutable int m_depth = 0;
    Cache m_cache; // prepared statements by rewritten text
    // Rewrites by Access text; a text is in it only once found free of the engine's internals.
    Plans m_plans;
    Plans::iterator m_lastPlan = m_plans.end(); // the one run last: a loop repeats one text
    StmtPtr m_schemaStmt;                       // PRAGMA schema_version
    int m_schema = 0;
    bool m_schemaKnown = false; // m_schema holds until the transaction ends or DDL runs
    quint64 m_useCounter = 0;
};

} // namespace platform::db
