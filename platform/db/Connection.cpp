/*
 * Opens a database connection by parsing the stored connection string and, based on the provider,
 * building either a JetEngine (file path and password taken from the string) or a SqlServerEngine
 * (given the whole string). Statements pass through runStatement, which calls a process-wide
 * observer, emits willExecute, runs the engine call and emits executeComplete whether the call
 * succeeds or fails. Every other call is forwarded to the engine through requireOpen, which throws
 * while no engine exists. The observer pointer is global and shared by every connection in the
 * process.
 */
#include "platform/db/Connection.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Engine.h"
#include "platform/db/JetEngine.h"
#include "platform/db/SqlServerEngine.h"

#include <atomic>

namespace platform::db {

namespace {

const QString kJetPasswordKey = QStringLiteral("Jet OLEDB:Database Password");

// Backslashes become "/" and doubled separators collapse, so "Veri\\a.mdb" becomes "Veri/a.mdb".
QString jetPath(const ConnectionString& cs) {
    return localPathFromWindows(cs.value(QStringLiteral("Data Source")));
}

// Held in an atomic so one thread can set it while statements on other connections read it.
std::atomic<Connection::StatementObserver> g_statementObserver{nullptr};

// The pointer is loaded once into a local, so a concurrent reset cannot clear it between the test
// and the call.
void enterStatement(const QString& sql) {
    if (const Connection::StatementObserver observer = g_statementObserver.load())
        observer(sql);
}

} // namespace

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection() = default;

void Connection::setConnectionString(const QString& connectionString) {
    m_connectionString = connectionString;
}

void Connection::open() {
    close(); // every open reconnects, as the connect operation expects
    // The close above has already cleared m_engine, so if parsing or an engine constructor throws,
    // the connection stays closed.
    const ConnectionString cs = ConnectionString::parse(m_connectionString);
    switch (cs.requireEngineKind()) {
    case EngineKind::Jet:
        m_engine = std::make_unique<JetEngine>(jetPath(cs), cs.value(kJetPasswordKey));
        break;
    case EngineKind::SqlServer:
        m_engine = std::make_unique<SqlServerEngine>(m_connectionString);
        break;
    // requireEngineKind throws rather than return None, so this case only completes the switch.
    case EngineKind::None:
        break;
    }
}

void Connection::close() {
    m_engine.reset();
}

bool Connection::isOpen() const {
    return m_engine != nullptr;
}

EngineKind Connection::engineKind() const {
    return m_engine ? m_engine->kind() : EngineKind::None;
}

namespace {

// The engine's syntax errors end with the statement; the text a user reads names the fault only
// (the statement reaches the administrator through the caller's own SQL note).
DbError withoutStatement(const DbError& error, const QString& sql) {
    const QString message = error.message();
    // The exact text is tried first, then the trimmed one. For example, with sql " SELECT x " and
    // a message ending in ": SELECT x", only the second pass matches.
    for (const QString& text : {sql, sql.trimmed()}) {
        const QString tail = QStringLiteral(": ") + text;
        if (!text.isEmpty() && message.endsWith(tail)) {
            QString shown = message.left(message.size() - tail.size());
            // "near x: SELECT x" becomes "near x.", while a remainder that already ends in "." is
            // left as it is.
            if (!shown.endsWith(QLatin1Char('.')))
                shown += QLatin1Char('.');
            return DbError(shown);
        }
    }
    return error;
}

Engine& requireOpen(const std::unique_ptr<Engine>& engine) {
    if (!engine)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    return *engine;
}

// One statement between willExecute and executeComplete; ADO reports the completion of a failed
// command too.
template <typename Work> auto runStatement(Connection& connection, const QString& sql, Work work) {
    // The observer runs outside the try, so a DbError it throws refuses the statement before any
    // signal and reaches the caller unchanged.
    enterStatement(sql);
    emit connection.willExecute(sql);
    // Default-constructed so it can be assigned inside the try and returned after the closing
    // signal; the work's result type (int, RecordSet) must allow this.
    decltype(work()) result{};
    try {
        result = work();
    } catch (const DbError& e) {
        // Emitted on every exit, so each willExecute is paired with one executeComplete.
        emit connection.executeComplete(sql);
        throw withoutStatement(e, sql);
    } catch (...) {
        emit connection.executeComplete(sql);
        throw;
    }
    emit connection.executeComplete(sql);
    return result;
}

} // namespace

int Connection::execute(const QString& sql, const Params& params) {
    Engine& engine = requireOpen(m_engine);
    return runStatement(*this, sql, [&] { return engine.execute(sql, params); });
}

RecordSet Connection::executeQuery(const QString& sql, const Params& params) {
    Engine& engine = requireOpen(m_engine);
    return runStatement(*this, sql, [&] { return engine.query(sql, params); });
}

// Transaction calls bypass runStatement, so they trigger neither the signals nor the observer.
void Connection::beginTransaction() {
    requireOpen(m_engine).beginTransaction();
}

void Connection::commit() {
    requireOpen(m_engine).commit();
}

void Connection::rollback() {
    requireOpen(m_engine).rollback();
}

// Returns 0 on a closed connection instead of throwing.
int Connection::transactionDepth() const {
    return m_engine ? m_engine->transactionDepth() : 0;
}

QStringList Connection::tableNames() const {
    return requireOpen(m_engine).tableNames();
}

QStringList Connection::columnNames(const QString& table) const {
    return requireOpen(m_engine).columnNames(table);
}

QString Connection::identityColumn(const QString& table) const {
    return requireOpen(m_engine).identityColumn(table);
}

QVariant Connection::lastInsertId() const {
    return requireOpen(m_engine).lastInsertId();
}

void Connection::checkIntegrity() {
    requireOpen(m_engine).checkIntegrity();
}

void Connection::setStatementObserver(StatementObserver observer) {
    g_statementObserver = observer;
}

// Static: the count comes from JetEngine and covers all connections, not just this one.
qint64 Connection::busyWaitedMs() {
    return JetEngine::busyWaitedMs();
}

// Uses the same path and password derivation as open, so a file created here can then be opened
// with the same string.
void Connection::createJetDatabase(const QString& connectionString) {
    const ConnectionString cs = ConnectionString::parse(connectionString);
    if (cs.requireEngineKind() != EngineKind::Jet)
        throw DbError(
            QStringLiteral("Veritabanı dosyası yalnız Access (Jet) bağlantı bilgisiyle oluşturulabilir."));
    JetEngine::createDatabase(jetPath(cs), cs.value(kJetPasswordKey));
}

} // namespace platform::db
