/*
 * Connects to SQL Server through Qt's QODBC driver with FreeTDS. It turns an OLE DB style
 * connection string into an ODBC one and runs statements with ":NAME" parameters, returning their
 * rows as a RecordSet. Each engine registers its own named Qt database connection, opens it in the
 * constructor and removes it in the destructor; every other call looks it up by that name.
 * Transactions nest: the first level uses the driver's transaction, and deeper levels are
 * savepoints named by depth, counted in m_depth. Driver error text goes through masked() so the
 * password is hidden in messages.
 */
#include "platform/db/SqlServerEngine.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/JetLexer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace platform::db {

namespace {

constexpr int kDefaultPort = 1433;
constexpr int kLoginTimeoutSeconds = 10;
const QString kMask = QStringLiteral("*****");

// Keys are tried in the order given, so "Data Source" wins over "Server" when both are present.
// The result is empty when none is present.
QString firstOf(const ConnectionString& cs, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QString k = QString::fromLatin1(key);
        if (cs.contains(k))
            return cs.value(k);
    }
    return {};
}

// Only these three words count, in any case; any other value, an absent one included, is false.
bool isTrue(const QString& value) {
    return value.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0 ||
           value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// ODBC values with separators or edge blanks go in braces, "}" doubled.
QString odbcValue(const QString& value) {
    // "p;w" becomes "{p;w}" and "a}b" becomes "{a}}b}". A value with a leading or trailing blank
    // is braced too, so its blanks are kept.
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                       !value.contains(QLatin1Char('}')) && value.trimmed() == value;
    if (plain)
        return value;
    QString inner = value;
    inner.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

} // namespace

QString toOdbcConnectionString(const QString& oledb) {
    const ConnectionString cs = ConnectionString::parse(oledb);
    // Integrated security is refused before anything else is read from the string.
    if (isTrue(firstOf(cs, {"Integrated Security", "Trusted_Connection"})))
        throw DbError(
            QStringLiteral("SQL Server'a Windows kimlik doğrulamasıyla (Integrated Security) bağlanılamaz: "
                           "bu sistemde desteklenmiyor. Bağlantı ayarlarında kullanıcı adı ve şifreyle "
                           "giriş seçilmeli."));

    QString server = firstOf(cs, {"Data Source", "Server", "Address", "Addr"}).trimmed();
    if (server.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        server = server.mid(4).trimmed();
    if (server.isEmpty())
        throw DbError(
            QStringLiteral("SQL Server adı tanımsız: bağlantı bilgisinde sunucu (Data Source) yok."));

    QString host = server;
    QString instance;
    int port = kDefaultPort;
    const qsizetype comma = server.indexOf(QLatin1Char(','));
    // "srv\INST,1500" gives host "srv" and port 1500, and the instance name is dropped.
    if (comma >= 0) { // "host,port" (an instance name before the port is then not needed)
        bool ok = false;
        const QString portText = server.mid(comma + 1).trimmed();
        port = portText.toInt(&ok);
        // The port must parse as an integer from 1 to 65535; "abc" or "0" throws.
        if (!ok || port <= 0 || port > 65535)
            throw DbError(QStringLiteral("SQL Server bağlantı noktası geçersiz: %1").arg(portText));
        host = server.left(comma).trimmed();
        const qsizetype slash = host.indexOf(QLatin1Char('\\'));
        if (slash >= 0)
            host = host.left(slash);
    } else {
        // Without a port, "srv\INST" keeps the instance, and SERVER is then written as
        // host\instance with no PORT entry.
        const qsizetype slash = server.indexOf(QLatin1Char('\\'));
        if (slash >= 0) {
            host = server.left(slash).trimmed();
            instance = server.mid(slash + 1).trimmed();
        }
    }
    if (host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("localhost");
    // A server such as "\INST" or ",1433" leaves nothing before the separator and throws here.
    if (host.isEmpty())
        throw DbError(
            QStringLiteral("SQL Server adı tanımsız: bağlantı bilgisinde sunucu (Data Source) yok."));

    QString odbc = QStringLiteral("DRIVER={FreeTDS};");
    if (instance.isEmpty())
        odbc += QStringLiteral("SERVER=%1;PORT=%2;").arg(odbcValue(host)).arg(port);
    else
        odbc += QStringLiteral("SERVER=%1;").arg(odbcValue(host + QLatin1Char('\\') + instance));
    // The database, user and password entries are written only when given.
    const QString database = firstOf(cs, {"Initial Catalog", "Database"});
    if (!database.isEmpty())
        odbc += QStringLiteral("DATABASE=%1;").arg(odbcValue(database));
    const QString user = firstOf(cs, {"User ID", "UID", "User"});
    const QString password = firstOf(cs, {"Password", "PWD"});
    if (!user.isEmpty())
        odbc += QStringLiteral("UID=%1;").arg(odbcValue(user));
    if (!password.isEmpty())
        odbc += QStringLiteral("PWD=%1;").arg(odbcValue(password));
    // Network Library=DBMSSOCN asks for TCP/IP, the only transport FreeTDS has: nothing to add.
    odbc += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
    return odbc;
}

// Collects the distinct ":NAME" parameter names in first-seen order, from tokens that the T-SQL
// tokenizer classes as parameters and that start with a colon. A name ends at the first character
// that is not an ASCII letter, digit or "_".
QStringList namedPlaceholders(const QString& sql) {
    // Qt's rule for names: ASCII letters, digits and "_" only.
    const auto isWord = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    };
    QStringList names;
    for (const jet::Token& t : jet::tokenize(sql, jet::Dialect::TSql)) {
        if (t.kind != jet::Token::Parameter || !t.text.startsWith(QLatin1Char(':')))
            continue;
        qsizetype end = 1;
        while (end < t.text.size() && isWord(t.text[end]))
            ++end;
        // A lone ":" has no name and is skipped.
        if (end == 1)
            continue;
        // ":müşteri" would stop after ":m", so this throws and shows ":mü".
        if (end < t.text.size() && t.text[end].isLetterOrNumber()) // the driver would cut the name here
            throw DbError(QStringLiteral("SQL Server parametre adında yalnız İngilizce harf, rakam ve \"_\" "
                                         "olabilir: %1")
                              .arg(t.text.left(end + 1)));
        const QString name = t.text.left(end);
        // A name used twice is bound once, since binding by name covers every occurrence.
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QString maskOdbcPassword(const QString& odbc) {
    return ConnectionString::maskPasswords(odbc);
}

SqlServerEngine::SqlServerEngine(const QString& oledb) {
    // The atomic counter gives engines built at the same time distinct connection names.
    static std::atomic<int> counter{0};
    const QString odbc = toOdbcConnectionString(oledb);
    // The raw password is kept only for masked().
    m_password = firstOf(ConnectionString::parse(oledb), {"Password", "PWD"});
    m_name = QStringLiteral("pendra-sqlserver-%1").arg(++counter);

    // The failure is recorded inside the block and thrown after it, so the local QSqlDatabase copy
    // is gone before removeDatabase runs; Qt warns when it removes a connection while a copy is
    // still alive.
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        if (!db.isValid()) {
            failure = QStringLiteral("SQL Server sürücüsü (ODBC) yüklenemedi.");
        } else {
            db.setDatabaseName(odbc);
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kLoginTimeoutSeconds));
            if (!db.open())
                failure = QStringLiteral("SQL Server'a bağlanılamadı: %1").arg(masked(db.lastError().text()));
        }
    }
    // On failure the connection name is unregistered before throwing, so a failed engine leaves
    // nothing in Qt's connection list.
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(failure);
    }
}

SqlServerEngine::~SqlServerEngine() {
    {
        // The lookup does not open the connection. A transaction still open at any depth is rolled
        // back before the connection closes.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            if (m_depth > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
}

QString SqlServerEngine::masked(const QString& text) const {
    // Password entries in connection-string form are masked first, then any literal occurrence of
    // the password in the message.
    QString result = maskOdbcPassword(text);
    if (m_password.size() >= 4) // a shorter one would mask ordinary words of the message
        result.replace(m_password, kMask);
    return result;
}

RecordSet SqlServerEngine::run(const QString& sql, const Params& params, int* affected) const {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(QStringLiteral("SQL Server hatası: %1").arg(masked(q.lastError().text())));
    for (const QString& holder : namedPlaceholders(sql)) {
        const QString bare = holder.mid(1);
        // A placeholder without a value throws before the statement runs. A parameter that the
        // statement does not use is ignored.
        if (!params.contains(bare))
            throw DbError(QStringLiteral("Parametre değeri verilmedi: %1").arg(holder));
        const QVariant value = params.value(bare);
        q.bindValue(holder, value.isValid() ? value : QVariant());
    }
    if (!q.exec())
        throw DbError(QStringLiteral("SQL Server hatası: %1").arg(masked(q.lastError().text())));

    RecordSet rows;
    // Only a statement that returns rows fills fields and rows; any other statement gives an empty
    // RecordSet. Field types are the driver's metatypes.
    if (q.isSelect()) {
        const QSqlRecord record = q.record();
        for (int c = 0; c < record.count(); ++c)
            rows.fields.append(
                FieldDef{record.fieldName(c), static_cast<QMetaType::Type>(record.field(c).metaType().id())});
        // The store's fill path: the column count is set once, then one appendVariant per cell,
        // row by row. A SQL NULL becomes an invalid QVariant and is stored as a Null cell.
        rows.rows.setColumnCount(record.count());
        while (q.next()) {
            for (int c = 0; c < record.count(); ++c)
                rows.rows.appendVariant(q.isNull(c) ? QVariant() : q.value(c));
        }
    }
    if (affected)
        *affected = q.isSelect() ? 0 : q.numRowsAffected();
    return rows;
}

int SqlServerEngine::execute(const QString& sql, const Params& params) {
    int affected = 0;
    run(sql, params, &affected);
    return affected;
}

RecordSet SqlServerEngine::query(const QString& sql, const Params& params) {
    return run(sql, params, nullptr);
}

void SqlServerEngine::beginTransaction() {
    // Only depth 0 starts a real transaction. A nested begin names its savepoint by the depth
    // before the increment, so the first nested call, at depth 1, creates pendra_tx_1.
    if (m_depth == 0) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (!db.transaction())
            throw DbError(
                QStringLiteral("SQL Server işlemi başlatılamadı: %1").arg(masked(db.lastError().text())));
    } else {
        run(QStringLiteral("SAVE TRANSACTION pendra_tx_%1").arg(m_depth), {}, nullptr);
    }
    ++m_depth;
}

void SqlServerEngine::commit() {
    if (m_depth == 0)
        throw DbError(QStringLiteral("Açık bir veritabanı işlemi (transaction) yok."));
    // Only the outermost commit reaches the server. Inner commits just lower the depth, so their
    // work commits or rolls back with the outer transaction.
    if (m_depth == 1) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (!db.commit())
            throw DbError(
                QStringLiteral("SQL Server işlemi tamamlanamadı: %1").arg(masked(db.lastError().text())));
    } // a savepoint needs no release in T-SQL
    --m_depth;
}

void SqlServerEngine::rollback() {
    if (m_depth == 0)
        throw DbError(QStringLiteral("Açık bir veritabanı işlemi (transaction) yok."));
    if (m_depth == 1) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        const bool ok = db.rollback();
        // The depth drops to 0 even when the driver's rollback fails, so the next begin starts a
        // fresh transaction.
        m_depth = 0;
        if (!ok)
            throw DbError(
                QStringLiteral("SQL Server işlemi geri alınamadı: %1").arg(masked(db.lastError().text())));
        return;
    }
    // At depth 2 the savepoint made by the second begin is pendra_tx_1, that is m_depth − 1.
    // Rolling back to it undoes only the inner work and keeps the outer transaction open.
    run(QStringLiteral("ROLLBACK TRANSACTION pendra_tx_%1").arg(m_depth - 1), {}, nullptr);
    --m_depth;
}

QStringList SqlServerEngine::tableNames() const {
    // Only plain user tables are listed, not views or system tables.
    return QSqlDatabase::database(m_name, false).tables(QSql::Tables);
}

QStringList SqlServerEngine::columnNames(const QString& table) const {
    const QSqlRecord record = QSqlDatabase::database(m_name, false).record(table);
    QStringList names;
    for (int c = 0; c < record.count(); ++c)
        names.append(record.fieldName(c));
    return names;
}

QString SqlServerEngine::identityColumn(const QString& table) const {
    const RecordSet rs =
        run(QStringLiteral("SELECT name FROM sys.columns WHERE object_id = OBJECT_ID(:T) AND "
                           "is_identity = 1"),
            Params{{QStringLiteral("T"), table}}, nullptr);
    // The name is returned only when exactly one identity column is found; otherwise the result is
    // empty.
    return rs.rows.size() == 1 ? rs.rows[0].value(0).toString() : QString();
}

QString SqlServerEngine::insertStatement(const QString& table, const QStringList& columns,
                                         const QStringList& parameterNames, const QString& keyField) const {
    // OUTPUT hands back the new key in the same statement; SCOPE_IDENTITY() in a later batch would not.
    const QString output =
        keyField.isEmpty() ? QString() : QStringLiteral(" OUTPUT INSERTED.%1").arg(quoteName(keyField));
    // The table name is used as given, while each column is quoted. With no columns the row takes
    // every column's default. The parameter names must line up one for one with the columns.
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1%2 DEFAULT VALUES").arg(table, output);
    QStringList quoted;
    for (const QString& c : columns)
        quoted.append(quoteName(c));
    return QStringLiteral("INSERT INTO %1 (%2)%3 VALUES (%4)")
        .arg(table, quoted.join(QStringLiteral(", ")), output, parameterNames.join(QStringLiteral(", ")));
}

QVariant SqlServerEngine::lastInsertId() {
    // @@IDENTITY is the last identity value made on this connection in any scope. The result is
    // null when no row comes back.
    const RecordSet rs = run(QStringLiteral("SELECT @@IDENTITY"), {}, nullptr);
    return rs.rows.isEmpty() ? QVariant() : rs.rows[0].value(0);
}

} // namespace platform::db
