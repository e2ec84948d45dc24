#include "platform/db/JetEngine.h"

#include "platform/crypto/Pbkdf2.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDate.h"
#include "platform/db/JetLexer.h"
#include "platform/db/JetSql.h"
#include "platform/files/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <limits>

namespace platform::db {

namespace {

namespace crypto = platform::crypto;

const QString kMetaTable = QStringLiteral("__jet_meta");
// How long a statement waits for a file another connection has locked (workstations share the
// data file, and two connections the event-log file) before it gives up with the lock error.
// Reads and writes wait alike, and a transaction's BEGIN too.
constexpr int kBusyWaitMs = 30000;
// Short polls: under a burst of short transactions (counter draws of several workstations) a
// waiter that sleeps long between tries keeps missing the moments the file is free.
constexpr int kBusyPollMs = 2;
std::atomic<qint64> g_busyWaitedMs{0};

int busyHandler(void*, int attempt) {
    if (static_cast<qint64>(attempt) * kBusyPollMs >= kBusyWaitMs)
        return 0;
    QThread::msleep(kBusyPollMs);
    g_busyWaitedMs += kBusyPollMs;
    return 1;
}

constexpr int kCacheCapacity = 64; // prepared statements kept per connection
constexpr int kPlanCapacity = 256; // rewrites kept per connection

// Makes room in a cache that is full at `capacity` entries: the one used longest ago goes.
template <typename Map> void evictLeastUsed(Map& map, int capacity) {
    if (map.size() < std::size_t(capacity))
        return;
    map.erase(std::min_element(map.begin(), map.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
    }));
}
constexpr int kPbkdf2Iterations = 50000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// The detail after "prefix: " of an SQLite message, e.g. "T.AD" of "NOT NULL constraint failed: T.AD".
QString detailAfter(const QString& message, const QString& prefix) {
    const qsizetype at = message.indexOf(prefix);
    return at < 0 ? message : message.mid(at + prefix.size()).trimmed();
}

// SQLite's message in the words a Jet user would read.
QString readableError(int code, const QString& message) {
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        switch (code) {
        case SQLITE_CONSTRAINT_NOTNULL:
            return QStringLiteral("'%1' alanı boş bırakılamaz: bu alana bir değer girin.")
                .arg(detailAfter(message, QStringLiteral("failed:")));
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return QStringLiteral("İstenen değişiklik yapılamadı: dizinde ya da birincil anahtarda yinelenen "
                                  "değer oluşurdu (%1).")
                .arg(detailAfter(message, QStringLiteral("failed:")));
        case SQLITE_CONSTRAINT_CHECK:
            return QStringLiteral("Değer, alanın doğrulama kuralına uymuyor (%1).")
                .arg(detailAfter(message, QStringLiteral("failed:")));
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return QStringLiteral("İlişkili tablodaki kayıt kuralı nedeniyle değişiklik yapılamadı.");
        default:
            return QStringLiteral("Veri kuralı ihlal edildi: %1").arg(message);
        }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral(
            "Veritabanı dosyası başka bir bağlantı tarafından kilitlenmiş; işlem yapılamadı.");
    case SQLITE_READONLY:
        return QStringLiteral("Veritabanı dosyası salt okunur; değişiklik yapılamaz.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Veritabanı dosyası bozuk ya da tanınmayan biçimde.");
    case SQLITE_FULL:
        return QStringLiteral("Disk dolu; veritabanına yazılamadı.");
    case SQLITE_IOERR:
        return QStringLiteral("Veritabanı dosyası okunurken ya da yazılırken hata oluştu (%1).").arg(message);
    case SQLITE_CANTOPEN:
        return QStringLiteral("Veritabanı dosyası açılamadı.");
    case SQLITE_MISMATCH:
        return QStringLiteral("Veri türü uyuşmazlığı: alana uygun olmayan bir değer verildi.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Değer ya da SQL ifadesi çok büyük.");
    case SQLITE_NOMEM:
        return QStringLiteral("Bellek yetersiz.");
    case SQLITE_INTERRUPT:
        return QStringLiteral("İşlem kesildi.");
    default:
        break;
    }

    struct Pattern {
        const char* regex;
        const char* text;
    };
    static const Pattern patterns[] = {
        {"^no such table: (.+)$", "Tablo ya da sorgu bulunamadı: %1"},
        {"^no such column: (.+)$", "Alan bulunamadı: %1"},
        {"^table (.+) already exists$", "Tablo zaten var: %1"},
        {"^duplicate column name: (.+)$", "Alan zaten var: %1"},
        {"^near \"(.*)\": syntax error$", "SQL ifadesinde söz dizimi hatası (\"%1\" yakınında)."},
        {"^no such function: (.+)$", "Tanımsız işlev: %1"},
        {"^wrong number of arguments to function (.+)$", "İşleve yanlış sayıda değer verildi: %1"},
        {"^ambiguous column name: (.+)$", "Alan adı birden fazla tabloda var, tablo adıyla yazılmalı: %1"},
        {"^no such index: (.+)$", "Dizin bulunamadı: %1"},
        {"^index (.+) already exists$", "Dizin zaten var: %1"},
    };
    for (const Pattern& p : patterns) {
        const QRegularExpression re(QString::fromUtf8(p.regex));
        const QRegularExpressionMatch m = re.match(message);
        if (m.hasMatch())
            return QString::fromUtf8(p.text).arg(m.captured(1));
    }
    if (message == QLatin1String("incomplete input"))
        return QStringLiteral("SQL ifadesi eksik: ifade beklenmedik biçimde bitiyor.");
    return QStringLiteral("Veritabanı hatası: %1").arg(message);
}

[[noreturn]] void failOn(sqlite3* db, int code) {
    throw DbError(readableError(code, QString::fromUtf8(sqlite3_errmsg(db))));
}

// Control statements on a raw handle (file creation, meta table); no parameters, no rows.
void execOn(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DbError(readableError(sqlite3_extended_errcode(db), message));
    }
}

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
QString makeVerifier(const QString& password) {
    try {
        return crypto::makeVerifier(password, kPbkdf2Iterations, crypto::Encoding::Hex, kSaltBytes,
                                    kHashBytes);
    } catch (const Error& e) {
        throw DbError(QStringLiteral("Veritabanı şifresi kaydedilemedi: %1").arg(e.message()));
    }
}

bool isDeclared(const QString& upper, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (upper == QLatin1String(name))
            return true;
    }
    return false;
}

enum class ReadAs { Natural, DateTime, Bool };

// The type a declared column type reads back as ("NVARCHAR(50)" -> QString, "DATETIME" -> QDateTime).
QMetaType::Type typeFromDeclared(const char* declared, ReadAs* readAs) {
    *readAs = ReadAs::Natural;
    if (!declared)
        return QMetaType::UnknownType;
    QString upper = QString::fromUtf8(declared).trimmed().toUpper();
    const qsizetype paren = upper.indexOf(QLatin1Char('('));
    if (paren >= 0)
        upper = upper.left(paren).trimmed();
    if (isDeclared(upper, {"DATETIME", "DATE", "TIME", "SMALLDATETIME", "TIMESTAMP"})) {
        *readAs = ReadAs::DateTime;
        return QMetaType::QDateTime;
    }
    if (isDeclared(upper, {"BIT", "YESNO", "BOOLEAN", "BOOL", "LOGICAL"})) {
        *readAs = ReadAs::Bool;
        return QMetaType::Bool;
    }
    if (upper.contains(QLatin1String("BIGINT")))
        return QMetaType::LongLong;
    if (upper.contains(QLatin1String("INT")) ||
        isDeclared(upper, {"COUNTER", "AUTOINCREMENT", "LONG", "BYTE"}))
        return QMetaType::Int;
    if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB")) ||
        upper.contains(QLatin1String("TEXT")) || isDeclared(upper, {"MEMO", "STRING"}))
        return QMetaType::QString;
    if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA")) ||
        upper.contains(QLatin1String("DOUB")) ||
        isDeclared(upper, {"NUMERIC", "DECIMAL", "MONEY", "SMALLMONEY", "CURRENCY", "SINGLE", "NUMBER"}))
        return QMetaType::Double;
    if (upper.contains(QLatin1String("BLOB")) || upper.contains(QLatin1String("BINARY")) ||
        isDeclared(upper, {"IMAGE", "OLEOBJECT", "LONGBINARY"}))
        return QMetaType::QByteArray;
    return QMetaType::UnknownType;
}

QVariant integerValue(sqlite3_int64 v) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(static_cast<int>(v));
    return QVariant(static_cast<qint64>(v));
}

// A text in a DATETIME column (written around the rewriter): a date where it reads as one.
QVariant dateFromText(const QString& text) {
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt.isValid() ? QVariant(dt) : QVariant(text);
}

QString columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

// One cell into the store, typed by the column's declared type (decided once per statement):
// a date stays its day number and a Yes/No its truth until the cell is read.
void storeCell(sqlite3_stmt* stmt, int column, ReadAs readAs, RowStore& store) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        store.appendNull();
        return;
    case SQLITE_INTEGER:
        if (readAs == ReadAs::DateTime)
            store.appendDayNumber(static_cast<double>(sqlite3_column_int64(stmt, column)));
        else if (readAs == ReadAs::Bool)
            store.appendBool(sqlite3_column_int64(stmt, column) != 0); // Jet: any non-zero is Yes
        else
            store.appendInteger(sqlite3_column_int64(stmt, column));
        return;
    case SQLITE_FLOAT:
        if (readAs == ReadAs::DateTime)
            store.appendDayNumber(sqlite3_column_double(stmt, column));
        else if (readAs == ReadAs::Bool)
            store.appendBool(sqlite3_column_double(stmt, column) != 0.0);
        else
            store.appendReal(sqlite3_column_double(stmt, column));
        return;
    case SQLITE_TEXT:
        if (readAs == ReadAs::DateTime)
            store.appendVariant(dateFromText(columnText(stmt, column)));
        else
            store.appendText(columnText(stmt, column));
        return;
    default: {
        const void* blob = sqlite3_column_blob(stmt, column);
        store.appendVariant(
            QVariant(QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(stmt, column))));
        return;
    }
    }
}

// The type an untyped (computed) column takes from its first value.
QMetaType::Type typeOfStored(sqlite3_stmt* stmt, int column, ReadAs readAs) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QMetaType::UnknownType;
    case SQLITE_INTEGER: {
        if (readAs != ReadAs::Natural)
            return readAs == ReadAs::DateTime ? QMetaType::QDateTime : QMetaType::Bool;
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()
                   ? QMetaType::Int
                   : QMetaType::LongLong;
    }
    case SQLITE_FLOAT:
        if (readAs != ReadAs::Natural)
            return readAs == ReadAs::DateTime ? QMetaType::QDateTime : QMetaType::Bool;
        return QMetaType::Double;
    case SQLITE_TEXT:
        return QMetaType::QString;
    default:
        return QMetaType::QByteArray;
    }
}

// A date Jet cannot hold is its overflow, never a day number no Jet file has.
double jetDay(double dayNumber, const QVariant& value, const QString& name) {
    if (!jet::inJetRange(dayNumber))
        throw DbError(QStringLiteral("Taşma: parametre %1 için tarih %2; tarih 01.01.0100 ile 31.12.9999 "
                                     "arasında olmalı.")
                          .arg(name, value.toDate().toString(QStringLiteral("dd.MM.yyyy"))));
    return dayNumber;
}

// lasting: the value outlives the statement's run (the caller's parameters), so a text is bound
// in place; SQLite reads it before the bindings are cleared.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value, const QString& name,
               bool lasting = false) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0); // Jet's True is -1
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::ULongLong: {
            const qulonglong v = value.toULongLong();
            rc = v > static_cast<qulonglong>(std::numeric_limits<qint64>::max())
                     ? sqlite3_bind_double(stmt, index, static_cast<double>(v))
                     : sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(v));
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        // An invalid date (an empty date edit) is no date at all: NULL.
        case QMetaType::QDateTime:
            rc = value.toDateTime().isValid()
                     ? sqlite3_bind_double(stmt, index,
                                           jetDay(jet::toDayNumber(value.toDateTime()), value, name))
                     : sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::QDate:
            rc = value.toDate().isValid()
                     ? sqlite3_bind_double(stmt, index, jetDay(jet::toDayNumber(value.toDate()), value, name))
                     : sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::QTime: // Jet keeps a time alone on day zero
            rc = value.toTime().isValid()
                     ? sqlite3_bind_double(stmt, index, value.toTime().msecsSinceStartOfDay() / 86400000.0)
                     : sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = bytes.isEmpty()
                     ? sqlite3_bind_zeroblob(stmt, index, 0)
                     : sqlite3_bind_blob64(stmt, index, bytes.constData(),
                                           static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString:
            if (lasting) {
                const auto* text = static_cast<const QString*>(value.constData());
                rc = sqlite3_bind_text16(stmt, index, text->utf16(), static_cast<int>(text->size() * 2),
                                         SQLITE_STATIC);
                break;
            }
            [[fallthrough]];
        default: {
            if (value.typeId() != QMetaType::QString && !value.canConvert<QString>())
                throw DbError(QStringLiteral("Parametre %1 için desteklenmeyen değer türü: %2")
                                  .arg(name, QString::fromLatin1(value.typeName())));
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(
            QStringLiteral("Parametre %1 bağlanamadı: %2").arg(name, QString::fromUtf8(sqlite3_errstr(rc))));
}

// The name of the statement's parameter i (from 1) as written, ":ID"; an unnamed one is refused.
QString parameterName(sqlite3_stmt* stmt, int i) {
    const char* raw = sqlite3_bind_parameter_name(stmt, i);
    if (!raw || raw[0] == '?')
        throw DbError(QStringLiteral("SQL ifadesinde adsız parametre (?) var; parametreler :AD biçiminde "
                                     "yazılmalı."));
    return QString::fromUtf8(raw);
}

void bindParams(sqlite3_stmt* stmt, const Params& params) {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const QString name = parameterName(stmt, i);
        const QString bare = name.mid(1); // ":ID", "@ID" and "$ID" all name ID
        if (!params.contains(bare))
            throw DbError(QStringLiteral("Parametre değeri verilmedi: %1").arg(name));
        bindValue(stmt, i, params.value(bare), name);
    }
}

// What a statement from outside may not reach: SQLite's own controls (PRAGMA and its table
// functions, ATTACH, DETACH, VACUUM, which copies or joins files) and the engine's verifier table.
// Decided on the tokens, so a [bracketed] name or a text that spells them is no match.
void refuseEngineInternals(const QString& sql) {
    jet::TokenList tokens;
    try {
        tokens = jet::tokenize(sql);
    } catch (const DbError&) {
        return; // the rewrite reports the same syntax error
    }
    for (const jet::Token& t : tokens) {
        if (t.kind == jet::Token::Word) {
            for (const char* word : {"PRAGMA", "ATTACH", "DETACH", "VACUUM"}) {
                if (t.isWord(word))
                    throw DbError(QStringLiteral("SQL ifadesinde %1 kullanılamaz: veritabanı dosyasının "
                                                 "ayarlarına ve başka dosyalara SQL ile erişilmez.")
                                      .arg(QString::fromLatin1(word)));
            }
            if (t.text.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive))
                throw DbError(QStringLiteral("SQL ifadesinde %1 kullanılamaz: veritabanı dosyasının "
                                             "ayarlarına SQL ile erişilmez.")
                                  .arg(t.text));
        }
        const QString name = t.kind == jet::Token::Bracketed ? t.text.mid(1, t.text.size() - 2) : t.text;
        if ((t.kind == jet::Token::Word || t.kind == jet::Token::Bracketed) &&
            name.compare(kMetaTable, Qt::CaseInsensitive) == 0)
            throw DbError(QStringLiteral("%1 tablosu veritabanının kendi bilgisidir; SQL ile okunamaz ve "
                                         "değiştirilemez.")
                              .arg(kMetaTable));
    }
}

bool onlyBlanksLeft(const char* tail) {
    for (; *tail; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
            return false;
    }
    return true;
}

} // namespace

void JetEngine::StmtDeleter::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

qint64 JetEngine::busyWaitedMs() {
    return g_busyWaitedMs;
}

QString JetEngine::metaTableName() {
    return kMetaTable;
}

JetEngine::JetEngine(const QString& path, const QString& password) : m_path(path) {
    if (path.isEmpty())
        throw DbError(QStringLiteral("Bağlantı bilgisinde veritabanı dosyası (Data Source) yok."));
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(path));

    // READWRITE without CREATE: Jet never makes a file on open. NOMUTEX: a connection serves one
    // thread at a time, so SQLite need not lock around every column read of a fetch.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(QStringLiteral("Veritabanı dosyası açılamadı: %1 (%2)").arg(path, message));
    }
    const auto closeHandle = [this] {
        m_lastPlan = m_plans.end();
        m_plans.clear();
        m_cache.clear();
        m_schemaStmt.reset();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    };
    QString verifier;
    try {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_handler(m_db, busyHandler, nullptr);
        // A bulk change of a few thousand rows stays in memory until it commits instead of
        // spilling half-written pages to the file (SQLite's default is 2 MB).
        runPlain("PRAGMA cache_size = -16384");
        jet::registerFunctions(m_db);
        verifier = readVerifier(); // the first read: a file that is no database fails here
    } catch (const DbError& e) {
        closeHandle();
        throw DbError(QStringLiteral("Veritabanı dosyası açılamadı: %1: %2").arg(path, e.message()));
    }
    try {
        checkPassword(verifier, password);
    } catch (...) {
        closeHandle();
        throw;
    }
    jet::refreshTextIndexes(m_db); // only once the password is right
    jet::upgradeYesNo(m_db);
}

JetEngine::~JetEngine() {
    if (!m_db)
        return;
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); // an open transaction is discarded
    m_plans.clear();
    m_cache.clear();
    m_schemaStmt.reset();
    sqlite3_close_v2(m_db);
}

QString JetEngine::readVerifier() const {
    const RecordSet meta =
        native(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = :NAME"),
               Params{{QStringLiteral("NAME"), kMetaTable}});
    if (meta.rows.value(0).value(0).toInt() == 0)
        return {};
    const RecordSet row = native(QStringLiteral("SELECT value FROM __jet_meta WHERE name = 'password'"), {});
    return row.rows.isEmpty() ? QString() : row.rows[0].value(0).toString();
}

void JetEngine::checkPassword(const QString& verifier, const QString& password) {
    if (verifier.isEmpty())
        return; // no verifier: no password, and as in Jet any password given opens the file
    crypto::Verifier stored;
    switch (crypto::readVerifier(verifier, crypto::Encoding::Hex, stored)) {
    case crypto::ReadResult::Ok:
        break;
    case crypto::ReadResult::TooManyIterations:
        throw DbError(QStringLiteral("Veritabanı dosyası açılamadı: %1: %2")
                          .arg(m_path, crypto::tooManyIterationsText(verifier)));
    case crypto::ReadResult::Malformed:
        throw DbError(QStringLiteral("Veritabanı şifre bilgisi bozuk; dosya açılamadı: %1").arg(m_path));
    }
    bool same = false;
    try {
        same = crypto::matches(password, stored);
    } catch (const Error& e) {
        throw DbError(QStringLiteral("Veritabanı şifresi doğrulanamadı: %1").arg(e.message()));
    }
    if (!same)
        throw DbError(QStringLiteral("Veritabanı şifresi geçersiz."));
}

void JetEngine::createDatabase(const QString& path, const QString& password) {
    if (path.isEmpty())
        throw DbError(QStringLiteral("Bağlantı bilgisinde veritabanı dosyası (Data Source) yok."));
    const QFileInfo info(path);
    if (info.exists())
        throw DbError(QStringLiteral("Veritabanı dosyası zaten var: %1").arg(path));
    if (!info.absoluteDir().exists())
        throw DbError(QStringLiteral("Veritabanı klasörü bulunamadı: %1").arg(info.absolutePath()));

    // Built under a pending name and published complete: a kill leaves no file without its
    // password verifier (which any password would open), and of two creators only one succeeds.
    files::removeStalePending(path);
    const QString pending = files::pendingName(path);
    QFile::remove(pending);
    QFile::remove(pending + QStringLiteral("-journal"));
    QString why;
    if (!files::createNewFile(pending, &why))
        throw DbError(QStringLiteral("Veritabanı dosyası oluşturulamadı: %1 (%2)").arg(path, why));

    sqlite3* db = nullptr;
    try {
        const int rc =
            sqlite3_open_v2(QFile::encodeName(pending).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Veritabanı dosyası oluşturulamadı: %1 (%2)")
                              .arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))));
        sqlite3_extended_result_codes(db, 1);
        execOn(db, "BEGIN");
        execOn(db, "CREATE TABLE __jet_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
        execOn(db, "INSERT INTO __jet_meta (name, value) VALUES ('format', 'jet-sqlite-1')");
        if (!password.isEmpty()) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db, "INSERT INTO __jet_meta (name, value) VALUES ('password', ?1)", -1,
                                   &raw, nullptr) != SQLITE_OK)
                failOn(db, sqlite3_extended_errcode(db));
            const std::unique_ptr<sqlite3_stmt, StmtDeleter> stmt(raw);
            const QByteArray verifier = makeVerifier(password).toUtf8();
            sqlite3_bind_text(raw, 1, verifier.constData(), static_cast<int>(verifier.size()),
                              SQLITE_TRANSIENT);
            const int step = sqlite3_step(raw);
            if (step != SQLITE_DONE)
                failOn(db, step);
        }
        execOn(db, "COMMIT");
        if (sqlite3_close(db) != SQLITE_OK)
            failOn(db, sqlite3_extended_errcode(db));
        db = nullptr;
        bool exists = false;
        if (!files::publishNew(pending, path, &exists, &why)) {
            if (exists)
                throw DbError(QStringLiteral("Veritabanı dosyası zaten var: %1").arg(path));
            throw DbError(QStringLiteral("Veritabanı dosyası oluşturulamadı: %1 (%2)").arg(path, why));
        }
    } catch (...) {
        sqlite3_close_v2(db);
        QFile::remove(pending);
        QFile::remove(pending + QStringLiteral("-journal"));
        throw;
    }
}

void JetEngine::fail(int code) const {
    failOn(m_db, code);
}

JetEngine::CacheNode JetEngine::takeStatement(const QString& text) {
    // The statement leaves the cache while it runs (a nested run of the same text prepares its
    // own) and goes back in the same node: no allocation per statement.
    const auto it = m_cache.find(text);
    if (it != m_cache.end())
        return m_cache.extract(it);
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), static_cast<int>(utf8.size()) + 1,
                                      SQLITE_PREPARE_PERSISTENT, &raw, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    StmtPtr stmt(raw);
    if (!stmt)
        throw DbError(QStringLiteral("SQL ifadesi boş."));
    // Jet runs one statement per call and refuses what follows it; so do we (no stacked statements).
    if (tail && !onlyBlanksLeft(tail)) {
        sqlite3_stmt* next = nullptr;
        const char* rest = tail;
        while (*rest) {
            const char* after = nullptr;
            const int nrc = sqlite3_prepare_v2(m_db, rest, -1, &next, &after);
            const StmtPtr guard(next);
            if (nrc != SQLITE_OK || next || after == rest)
                throw DbError(QStringLiteral("SQL ifadesinin sonunda fazladan karakterler var."));
            rest = after;
        }
    }
    Cache scratch; // a node is made by a container; it moves into the cache on return
    CacheNode node = scratch.extract(scratch.emplace(text, Cached{}).first);
    node.mapped().stmt = std::move(stmt);
    return node;
}

void JetEngine::returnStatement(CacheNode node) {
    sqlite3_reset(node.mapped().stmt.get());
    sqlite3_clear_bindings(node.mapped().stmt.get());
    node.mapped().lastUse = ++m_useCounter;
    evictLeastUsed(m_cache, kCacheCapacity);
    m_cache.insert(std::move(node)); // a copy made by a nested run is finalized instead
}

void JetEngine::bindSlots(sqlite3_stmt* stmt, const Params& params, KeptPlan& kept) {
    if (!kept.bound) {
        kept.bindings.clear();
        const int count = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= count; ++i) {
            Slot slot;
            slot.name = parameterName(stmt, i);
            const auto target = kept.plan.parameterTargets.constFind(slot.name.mid(1).toUpper());
            if (target != kept.plan.parameterTargets.constEnd()) {
                slot.typed = true;
                slot.target = target.value();
            }
            kept.bindings.push_back(std::move(slot));
        }
        kept.bound = true;
    }
    for (size_t i = 0; i < kept.bindings.size(); ++i) {
        Slot& slot = kept.bindings[i];
        // ":ID", "@ID" and "$ID" all name ID
        const QVariant* value = params.find(QStringView(slot.name).mid(1), slot.hint);
        if (!value)
            throw DbError(QStringLiteral("Parametre değeri verilmedi: %1").arg(slot.name));
        QVariant typed;
        const bool changed = slot.typed && jet::boundValue(*value, slot.target, typed);
        if (changed)
            bindValue(stmt, static_cast<int>(i) + 1, typed, slot.name);
        else
            bindValue(stmt, static_cast<int>(i) + 1, *value, slot.name, true);
    }
}

void JetEngine::runOne(const QString& text, const Params& params, RecordSet* rows, int* affected,
                       const QList<bool>* dateColumns, KeptPlan* kept) {
    // A kept plan holds its statement, so a loop over one text finds it without a look-up.
    StmtPtr held = kept ? std::move(kept->stmt) : StmtPtr();
    CacheNode node;
    if (!held)
        node = takeStatement(text);
    sqlite3_stmt* s = held ? held.get() : node.mapped().stmt.get();
    struct Return { // the statement goes back however this ends
        JetEngine* engine;
        CacheNode& node;
        StmtPtr& held;
        KeptPlan* kept;
        ~Return() {
            if (kept && !kept->stmt) {
                if (!held)
                    held = std::move(node.mapped().stmt);
                sqlite3_reset(held.get());
                sqlite3_clear_bindings(held.get());
                kept->stmt = std::move(held);
            } else if (!node.empty()) {
                engine->returnStatement(std::move(node));
            }
        }
    } giveBack{this, node, held, kept};

    if (!m_writeRefusal.isEmpty() && !sqlite3_stmt_readonly(s))
        throw DbError(m_writeRefusal);
    if (kept)
        bindSlots(s, params, *kept);
    else
        bindParams(s, params);

    const int columns = sqlite3_column_count(s);
    std::vector<ReadAs> readAs(static_cast<size_t>(columns), ReadAs::Natural);
    std::vector<int> untyped; // computed columns that take their type from the first value
    if (rows) {
        *rows = RecordSet{};
        rows->fields.reserve(columns);
        rows->rows.setColumnCount(columns);
        for (int c = 0; c < columns; ++c) {
            FieldDef field;
            field.name = QString::fromUtf8(sqlite3_column_name(s, c));
            const char* declared = sqlite3_column_decltype(s, c);
            field.type = typeFromDeclared(declared, &readAs[static_cast<size_t>(c)]);
            if (field.type == QMetaType::QString) // editors stop at it; longer text is refused
                field.width = jet::declaredWidth(QString::fromUtf8(declared));
            // a computed value has no declared type; the rewriter knows where Jet gives a date
            if (!declared && dateColumns && dateColumns->value(c)) {
                field.type = QMetaType::QDateTime;
                readAs[static_cast<size_t>(c)] = ReadAs::DateTime;
            }
            if (field.type == QMetaType::UnknownType)
                untyped.push_back(c);
            rows->fields.append(field);
        }
    }

    const sqlite3_int64 totalBefore = sqlite3_total_changes64(m_db);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (!rows)
            continue;
        if (!untyped.empty()) {
            std::erase_if(untyped, [&](int c) {
                const QMetaType::Type type = typeOfStored(s, c, readAs[static_cast<size_t>(c)]);
                rows->fields[c].type = type;
                return type != QMetaType::UnknownType;
            });
        }
        if (columns == 0) {
            rows->rows.appendEmptyRow();
            continue;
        }
        for (int c = 0; c < columns; ++c)
            storeCell(s, c, readAs[static_cast<size_t>(c)], rows->rows);
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    if (affected) // DDL leaves sqlite3_changes() at the previous statement's count; ask whether rows changed
        *affected =
            sqlite3_total_changes64(m_db) != totalBefore ? static_cast<int>(sqlite3_changes64(m_db)) : 0;
}

int JetEngine::schemaVersion() {
    // Inside our own transaction (BEGIN IMMEDIATE holds the write lock) no other connection can
    // change the schema, so one read serves until it ends or DDL runs here.
    if (m_schemaKnown && m_depth > 0 && !sqlite3_get_autocommit(m_db))
        return m_schema;
    if (!m_schemaStmt) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(m_db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
            SQLITE_OK)
            fail(sqlite3_extended_errcode(m_db));
        m_schemaStmt.reset(raw);
    }
    const int rc = sqlite3_step(m_schemaStmt.get());
    if (rc != SQLITE_ROW) {
        sqlite3_reset(m_schemaStmt.get());
        fail(rc);
    }
    const int version = sqlite3_column_int(m_schemaStmt.get(), 0);
    sqlite3_reset(m_schemaStmt.get());
    if (version != m_schema) {
        // Another connection changed it: a statement that reads the schema table makes SQLite
        // load the new schema, which the rewrite's column look-ups read.
        runPlain("SELECT 1 FROM sqlite_master LIMIT 1");
    }
    m_schema = version;
    m_schemaKnown = true;
    return m_schema;
}

JetEngine::KeptPlan* JetEngine::keptPlan(const QString& sql, jet::Plan& fresh) {
    const int schema = schemaVersion();
    auto it = m_lastPlan != m_plans.end() && m_lastPlan->first == sql ? m_lastPlan : m_plans.find(sql);
    m_lastPlan = m_plans.end();
    if (it != m_plans.end() && it->second.schema == schema) {
        it->second.lastUse = ++m_useCounter;
        m_lastPlan = it;
        return &it->second;
    }
    if (it == m_plans.end()) // the screens repeat their texts; each is checked once
        refuseEngineInternals(sql);
    fresh = jet::plan(m_db, sql); // the shared rewrite, checked against this handle's schema
    if (!fresh.kept)
        return nullptr;
    if (it == m_plans.end()) {
        evictLeastUsed(m_plans, kPlanCapacity);
        it = m_plans.emplace(sql, KeptPlan{}).first;
    }
    KeptPlan& kept = it->second;
    kept.plan = std::move(fresh);
    kept.schema = schema;
    kept.bindings.clear();
    kept.bound = false;
    kept.stmt.reset(); // the new rewrite may read differently
    kept.lastUse = ++m_useCounter;
    m_lastPlan = it;
    return &kept;
}

void JetEngine::run(const QString& sql, const Params& params, RecordSet* rows, int* affected) {
    if (!m_db)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    jet::Plan fresh;
    KeptPlan* kept = keptPlan(sql, fresh);
    const jet::Plan& plan = kept ? kept->plan : fresh;
    const QStringList& statements = plan.statements;
    if (statements.isEmpty())
        throw DbError(QStringLiteral("SQL ifadesi boş."));
    if (!kept)
        m_schemaKnown = false; // DDL: the schema version moves
    if (statements.size() == 1) {
        if (kept) {
            runOne(statements.front(), params, rows, affected, &plan.dateColumns, kept);
        } else {
            runOne(statements.front(), jet::typedParameters(plan, params), rows, affected, &plan.dateColumns);
        }
        return;
    }
    // Several statements carry one Access statement (a table rebuild): all of them or none.
    const Params bound = jet::typedParameters(plan, params); // texts going into typed columns
    runPlain("SAVEPOINT pendra_statement");
    try {
        for (qsizetype i = 0; i < statements.size(); ++i) {
            const bool last = i + 1 == statements.size();
            runOne(statements[i], bound, last ? rows : nullptr, last ? affected : nullptr,
                   last ? &plan.dateColumns : nullptr);
        }
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK TO pendra_statement; RELEASE pendra_statement", nullptr, nullptr,
                     nullptr);
        throw;
    }
    runPlain("RELEASE pendra_statement");
}

namespace {

QString damagedText(const QString& path) {
    // The same words as a file cut short, whose damage the open already finds.
    return QStringLiteral("Veritabanı dosyası açılamadı: %1: %2")
        .arg(path, readableError(SQLITE_CORRUPT, QString()));
}

// PRAGMA quick_check on the handle: Sound, Damaged, or Unchecked with SQLite's code in `code`.
IntegrityResult quickCheck(sqlite3* db, int* code) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    IntegrityResult result = IntegrityResult::Unchecked;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const bool ok = first != nullptr && qstrcmp(first, "ok") == 0;
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE || rc == SQLITE_ROW)
                result = ok && rc == SQLITE_DONE ? IntegrityResult::Sound : IntegrityResult::Damaged;
        }
    }
    if (result == IntegrityResult::Unchecked &&
        ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB))
        result = IntegrityResult::Damaged;
    *code = rc;
    sqlite3_finalize(stmt);
    return result;
}

// The first column of a catalogue query's rows (table or column names).
QStringList namesOf(const RecordSet& rs) {
    QStringList names;
    for (const auto& row : rs.rows)
        names.append(row.value(0).toString());
    return names;
}

} // namespace

void JetEngine::checkIntegrity() {
    int code = SQLITE_OK;
    switch (quickCheck(m_db, &code)) {
    case IntegrityResult::Sound:
        return;
    case IntegrityResult::Damaged:
        throw DbError(damagedText(m_path));
    case IntegrityResult::Unchecked:
        fail(code); // a lock or a read error says nothing about the file's state
    }
}

void JetEngine::checkHeader() {
    const RecordSet count = native(QStringLiteral("PRAGMA page_count"), {});
    const RecordSet size = native(QStringLiteral("PRAGMA page_size"), {});
    const qint64 pages = count.rows.value(0).value(0).toLongLong();
    const qint64 pageSize = size.rows.value(0).value(0).toLongLong();
    if (pages <= 0 || pageSize <= 0 || QFileInfo(m_path).size() != pages * pageSize)
        throw DbError(damagedText(m_path));
}

IntegrityResult JetEngine::checkFile(const QString& path, const std::atomic<bool>* stop, QString* message) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        if (message)
            *message = QStringLiteral("Veritabanı dosyası açılamadı: %1 (%2)")
                           .arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : "?"));
        sqlite3_close(db);
        return IntegrityResult::Unchecked;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, busyHandler, nullptr);
    jet::registerFunctions(db); // the collations the schema's indexes name
    if (stop)
        sqlite3_progress_handler(
            db, 10000, [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
            const_cast<std::atomic<bool>*>(stop));
    int code = SQLITE_OK;
    const IntegrityResult result = quickCheck(db, &code);
    if (message)
        *message = result == IntegrityResult::Damaged
                       ? damagedText(path)
                       : readableError(code, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
    return result;
}

RecordSet JetEngine::native(const QString& sql, const Params& params) const {
    // Catalogue reads are SQLite's own SQL: they bypass the Access-SQL rewriter.
    RecordSet rows;
    const_cast<JetEngine*>(this)->runOne(sql, params, &rows, nullptr);
    return rows;
}

void JetEngine::runPlain(const char* sql) {
    execOn(m_db, sql);
}

int JetEngine::execute(const QString& sql, const Params& params) {
    int affected = 0;
    run(sql, params, nullptr, &affected);
    return affected;
}

RecordSet JetEngine::query(const QString& sql, const Params& params) {
    RecordSet rows;
    run(sql, params, &rows, nullptr);
    return rows;
}

void JetEngine::syncTransactionDepth() const {
    // A statement may have ended the transaction (a COMMIT in the text, or SQLite's own rollback
    // after a disk-full or busy error); the handle knows.
    if (m_db && sqlite3_get_autocommit(m_db))
        m_depth = 0;
}

int JetEngine::transactionDepth() const {
    syncTransactionDepth();
    return m_depth;
}

void JetEngine::beginTransaction() {
    syncTransactionDepth();
    m_schemaKnown = false; // read again under the lock
    if (m_depth == 0)
        runPlain("BEGIN IMMEDIATE"); // take the write lock now: no deadlock between two writers later
    else
        runPlain(QStringLiteral("SAVEPOINT pendra_tx_%1").arg(m_depth).toUtf8().constData());
    ++m_depth;
}

void JetEngine::commit() {
    syncTransactionDepth();
    if (m_depth == 0)
        throw DbError(QStringLiteral("Açık bir veritabanı işlemi (transaction) yok."));
    m_schemaKnown = false;
    if (m_depth == 1)
        runPlain("COMMIT");
    else
        runPlain(QStringLiteral("RELEASE pendra_tx_%1").arg(m_depth - 1).toUtf8().constData());
    --m_depth;
}

void JetEngine::rollback() {
    syncTransactionDepth();
    if (m_depth == 0)
        throw DbError(QStringLiteral("Açık bir veritabanı işlemi (transaction) yok."));
    m_schemaKnown = false; // a rolled-back DDL puts the old schema back
    if (m_depth == 1) {
        runPlain("ROLLBACK");
    } else {
        const QByteArray name = QByteArray("pendra_tx_") + QByteArray::number(m_depth - 1);
        runPlain(QByteArray("ROLLBACK TO " + name + "; RELEASE " + name).constData());
    }
    --m_depth;
}

QStringList JetEngine::tableNames() const {
    const RecordSet rs =
        native(QStringLiteral(
                   "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
                   "AND name <> :META ORDER BY name COLLATE NOCASE"),
               Params{{QStringLiteral("META"), kMetaTable}});
    return namesOf(rs);
}

QStringList JetEngine::columnNames(const QString& table) const {
    const RecordSet rs = native(QStringLiteral("SELECT name FROM pragma_table_info(:T) ORDER BY cid"),
                                Params{{QStringLiteral("T"), table}});
    return namesOf(rs);
}

QString JetEngine::identityColumn(const QString& table) const {
    const RecordSet rs = native(QStringLiteral("SELECT name, type FROM pragma_table_info(:T) WHERE pk > 0"),
                                Params{{QStringLiteral("T"), table}});
    // Only an "INTEGER PRIMARY KEY" is SQLite's row id, the value last_insert_rowid() reports.
    if (rs.rows.size() != 1 ||
        rs.rows[0].value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0)
        return {};
    return rs.rows[0].value(0).toString();
}

QString JetEngine::insertStatement(const QString& table, const QStringList& columns,
                                   const QStringList& parameterNames, const QString&) const {
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    QStringList quoted;
    for (const QString& c : columns)
        quoted.append(quoteName(c));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, quoted.join(QStringLiteral(", ")), parameterNames.join(QStringLiteral(", ")));
}

QVariant JetEngine::lastInsertId() {
    if (!m_db)
        return {};
    return integerValue(sqlite3_last_insert_rowid(m_db));
}

} // namespace platform::db
