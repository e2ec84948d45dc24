#include "data/VeriKurulum.h"

#include "data/FonkDB.h"
#include "data/common/SifreHash.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FileMode.h"
#include "types/zvk_globals.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace verikurulum {

namespace {

const QString kParaBirimHatali =
    QStringLiteral("Varsayılan Para Birim Hatalı. Para biriminin uluslar arası kodunu yazın");

TfrmData& requireData() {
    if (!frmData)
        throw DbError(QStringLiteral("Veri modülü oluşturulmadan veritabanı hazırlanamaz."));
    return *frmData;
}

// Runs a schema statement; a failure means the table or column is there already (or cannot be
// made), and adding what is missing is the whole upgrade, so it is ignored.
void executeIgnoringFailure(Connection& conn, const QString& sql) {
    try {
        conn.execute(sql);
    } catch (const DbError&) {
    }
}

// Opens `conn` on a database of the connection record without touching the record: the check's
// connections are not the program's main connection.
void openDatabase(Connection& conn, const QString& dbName, const tfDBConnInfo& info) {
    const QString connString = requireData().fnk_ConnString(dbName, info);
    conn.close();
    if (connString.isEmpty())
        throw DbError(QStringLiteral("Veritabanına bağlanılamadı: veritabanı türü \"%1\" tanınmıyor "
                                     "(\"Access\" ya da \"msSQL\" olmalı).")
                          .arg(info.Db_Type));
    conn.setConnectionString(connString);
    try {
        conn.open();
    } catch (const DbError& e) {
        // The engine's text may quote the string; the password must not reach the message.
        throw DbError(TfrmData::maskConnectionString(e.message()));
    }
}

QString companySql(const QString& prefix) {
    return QStringLiteral("Select * From ") + prefix + QStringLiteral("SIRKETKARTI Where SILINDI=False  ");
}

QString periodSql(const QString& prefix, int sirketId) {
    return QStringLiteral("Select * From ") + prefix + QStringLiteral("SIRKETDONEM ") +
           QStringLiteral("Where SILINDI=False and BAGLISIRKETID=") + QString::number(sirketId);
}

QString administratorSql(const QString& prefix) {
    return QStringLiteral("Select Top 1 * From ") + prefix + QStringLiteral("KULLANICI ") +
           QStringLiteral("Where SILINDI=False and ADMIN=True ");
}

QString rootSql() {
    return QStringLiteral("Select * from info_quilba_db_v3 Where ana_createid=0 ");
}

QString tablesSql(int rootId, bool kokDizin) {
    return QStringLiteral("Select * From info_quilba_db_v3 ") + QStringLiteral("Where ana_createid=") +
           QString::number(rootId) + QStringLiteral(" ") + QStringLiteral("and Silindi=False ") +
           // The blank before ORDER BY is ours: the statement would not parse without it.
           (kokDizin ? QStringLiteral("AND KokDizin=True ") : QStringLiteral("AND KokDizin=False ")) +
           QStringLiteral("ORDER BY SN ASC ,createid ASC ");
}

QString columnsSql(int tableId) {
    return QStringLiteral("Select * from info_quilba_db_v3 ") + QStringLiteral("Where ana_createid=") +
           QString::number(tableId) + QStringLiteral(" ") + QStringLiteral("and Silindi=False ") +
           QStringLiteral("ORDER BY SN ASC ,createid ASC");
}

QString periodPrefix(const QString& prefix, int sirketId, int donemId) {
    return prefix + QString::number(sirketId) + QLatin1Char('_') + QString::number(donemId) +
           QLatin1Char('_');
}

QSet<QString> upperSet(const QStringList& names) {
    QSet<QString> out;
    for (const QString& n : names)
        out.insert(asciiUpper(n));
    return out;
}

// The live companies and, for each, its live periods.
QList<QPair<int, QList<int>>> companiesAndPeriods(Connection& work, const QString& prefix) {
    QList<QPair<int, QList<int>>> out;
    const auto companies = work.executeQuery(TFonkDB::fnk_SQL_Suz(companySql(prefix)));
    for (int c = 0; c < companies.rows.size(); ++c) {
        const int sirketId = companies.value(c, QStringLiteral("SIRKETID")).toInt();
        QList<int> periods;
        const auto donemler = work.executeQuery(TFonkDB::fnk_SQL_Suz(periodSql(prefix, sirketId)));
        for (int d = 0; d < donemler.rows.size(); ++d)
            periods.append(donemler.value(d, QStringLiteral("DONEMID")).toInt());
        out.append({sirketId, periods});
    }
    return out;
}

// The tables and columns of one scope the database lacks.
void missingSchema(Connection& work, Connection& schema, int rootId, bool kokDizin, const QString& prefix,
                   const QSet<QString>& tables, QStringList& out) {
    const auto rows = schema.executeQuery(tablesSql(rootId, kokDizin));
    for (int t = 0; t < rows.rows.size(); ++t) {
        const QString name = asciiUpper(prefix + rows.value(t, QStringLiteral("baslik")).toString());
        if (!tables.contains(name)) {
            out << QStringLiteral("Tablo yok: ") + name;
            continue;
        }
        const QSet<QString> have = upperSet(work.columnNames(name));
        const auto columns =
            schema.executeQuery(columnsSql(rows.value(t, QStringLiteral("createid")).toInt()));
        for (int c = 0; c < columns.rows.size(); ++c) {
            const QString column = asciiUpper(columns.value(c, QStringLiteral("FieldAdi")).toString());
            if (!have.contains(column))
                out << QStringLiteral("Alan yok: ") + name + QLatin1Char('.') + column;
        }
    }
}

// ---- the engines ----------------------------------------------------------------------------------

// The Access file dir_veri + dbFileName, built under a pending name beside it.
class JetAnaVeritabani : public AnaVeritabani {
public:
    bool varMi() const override { return QFileInfo::exists(path()); }
    bool ozelKurulur() const override { return true; }

    void baglan(Connection& work) const override { openDatabase(work, DBConnInfo.ty_dbName, DBConnInfo); }

    void olustur(Connection& work) override {
        const QString target = path();
        platform::files::removeStalePending(target);
        m_pending = platform::files::pendingName(target);
        removePending();
        Connection::createJetDatabase(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =") +
                                      TfrmData::connStringValue(m_pending) +
                                      QStringLiteral(";Jet OLEDB:Engine Type=5;") +
                                      QStringLiteral("Jet OLEDB:Database Password=") +
                                      TfrmData::connStringValue(requireData().mainFilePassword()) +
                                      QStringLiteral(";") + QStringLiteral("Locale Identifier=0x0000041f "));
        tfDBConnInfo info = DBConnInfo;
        info.dbFileName = QFileInfo(m_pending).fileName();
        openDatabase(work, info.ty_dbName, info);
    }

    bool yayinla(Connection& work) override {
        work.close();
        bool exists = false;
        QString why;
        const bool published = platform::files::publishNew(m_pending, path(), &exists, &why);
        if (!published) {
            removePending();
            if (!exists)
                throw DbError(QStringLiteral("Ana veri dosyası kaydedilemedi: %1 (%2)").arg(path(), why));
        }
        m_pending.clear();
        return published;
    }

    void vazgec(Connection& work) override {
        work.close();
        removePending();
        m_pending.clear();
    }

private:
    static QString path() { return AktifDizin.dir_veri + DBConnInfo.dbFileName; }
    void removePending() const {
        if (m_pending.isEmpty())
            return;
        QFile::remove(m_pending);
        QFile::remove(m_pending + QStringLiteral("-journal"));
    }

    QString m_pending;
};

// The server database DBConnInfo.ty_dbName.
class SqlServerAnaVeritabani : public AnaVeritabani {
public:
    bool varMi() const override {
        // A local Access file says nothing about a server database: ask the server.
        const QString db = DBConnInfo.ty_dbName;
        try {
            Connection master;
            openDatabase(master, QStringLiteral("master"), DBConnInfo);
            const auto rows = master.executeQuery(
                QStringLiteral("SELECT COUNT(*) AS SAYI FROM sys.databases WHERE name = :DBADI"),
                Params{{QStringLiteral("DBADI"), db}});
            return !rows.isEmpty() && rows.value(0, QStringLiteral("SAYI")).toInt() > 0;
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("SQL Server'a bağlanılamadı; \"%1\" veritabanının var olup olmadığı "
                                         "denetlenemedi.\r")
                              .arg(db) +
                          e.message());
        }
    }

    void baglan(Connection& work) const override { openDatabase(work, DBConnInfo.ty_dbName, DBConnInfo); }

    void olustur(Connection& work) override {
        const QString db = DBConnInfo.ty_dbName;
        // The name is pasted into the statement (a database name cannot be a parameter).
        if (!veritabaniAdiGecerli(db))
            throw DbError(QStringLiteral("Veritabanı adı geçersiz: \"%1\". Ad yalnız harf, rakam ve \"_\" "
                                         "içerebilir.")
                              .arg(db));
        openDatabase(work, QStringLiteral("master"), DBConnInfo);
        // Another program may have made it meanwhile: the statement is refused, as on an upgrade.
        executeIgnoringFailure(work, createDatabaseSql(db));
        baglan(work);
    }

    // A server database cannot be held back until it is complete; the start-up check finds what
    // a stopped creation left out.
    bool yayinla(Connection&) override { return true; }
    void vazgec(Connection&) override {}

    // Serialises the seeds of two programs: the lock lives until the transaction ends.
    void seedKilidi(Connection& work) const override {
        work.execute(QStringLiteral("EXEC sp_getapplock @Resource = 'pendra_ilk_kayitlar', "
                                    "@LockMode = 'Exclusive', @LockOwner = 'Transaction'"));
    }
};

} // namespace

void AnaVeritabani::seedKilidi(Connection&) const {
    // Jet: the transaction's BEGIN IMMEDIATE already holds the file's write lock.
}

std::unique_ptr<AnaVeritabani> anaVeritabani() {
    if (DBConnInfo.Db_Type == QLatin1String("msSQL"))
        return std::make_unique<SqlServerAnaVeritabani>();
    return std::make_unique<JetAnaVeritabani>();
}

// ---- statement builders ---------------------------------------------------------------------------

QString asciiUpper(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    }
    return out;
}

QString fieldTuru(const QString& fieldTuru) {
    QString t = asciiUpper(fieldTuru);
    const auto is = [&t](const char* other) {
        return t.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
    };
    if (is("NVarChar(Max)") || is("NVarChar(1000)") || is("NVarChar(500)") || is("VarChar(Max)"))
        t = QStringLiteral("NText");
    else if (is("VarChar(1000)") || is("VarChar(500)"))
        t = QStringLiteral("VarChar(225)");
    if (t.left(7).compare(QLatin1String("VARCHAR"), Qt::CaseInsensitive) == 0)
        t.replace(QStringLiteral("VarCHar"), QStringLiteral("NVARCHAR"), Qt::CaseInsensitive);
    return t;
}

QString createTableSql(const QString& tableName) {
    return QStringLiteral("CREATE TABLE ") + tableName + QStringLiteral(" (FRMID  integer) ");
}

QString addColumnSql(const QString& tableName, const QString& fieldAdi, const QString& fieldTuruText,
                     const QString& defaultDeger, const QString& dbType) {
    const QString column = asciiUpper(fieldAdi);
    const QString type = fieldTuru(fieldTuruText);
    QString def = defaultDeger;
    if (dbType == QLatin1String("Access"))
        def.remove(QLatin1Char('\''));
    const QString head = QStringLiteral("ALTER TABLE ") + tableName + QStringLiteral(" ADD ") + column;
    if (type == QLatin1String("ID"))
        return head + QStringLiteral(" int IDENTITY (1, 1) NOT NULL  PRIMARY KEY ");
    if (!def.trimmed().isEmpty())
        return head + QLatin1Char(' ') + type + QStringLiteral(" DEFAULT ") + def + QLatin1Char(' ');
    return head + QLatin1Char(' ') + type + QStringLiteral("  ");
}

QString columnDefaultSql(const QString& tableName, const QString& fieldAdi, const QString& fieldTuruText,
                         const QString& defaultDeger, const QString& dbType) {
    const QString column = asciiUpper(fieldAdi);
    if (dbType == QLatin1String("Access")) {
        QString def = defaultDeger;
        def.remove(QLatin1Char('\''));
        return QStringLiteral("ALTER TABLE ") + tableName + QStringLiteral(" ALTER COLUMN ") + column +
               QLatin1Char(' ') + fieldTuru(fieldTuruText) + QStringLiteral(" DEFAULT ") + def +
               QLatin1Char(' ');
    }
    // T-SQL's ALTER COLUMN takes no default; a second default on a column is refused, as on a
    // repeated check.
    return QStringLiteral("ALTER TABLE ") + tableName + QStringLiteral(" ADD DEFAULT ") + defaultDeger +
           QStringLiteral(" FOR ") + column + QLatin1Char(' ');
}

bool sonradanVarsayilan(const QString& baslik, const QString& fieldAdi) {
    // Each one a column that older files hold without a default: a row written without it was NULL
    // and dropped out of every list that filters on it.
    static const char* const kSutunlar[][2] = {
        {"CARIHAREKET", "HAREKETTURKODU"},
    };
    for (const auto& [table, column] : kSutunlar) {
        if (asciiUpper(baslik) == QLatin1String(table) && asciiUpper(fieldAdi) == QLatin1String(column))
            return true;
    }
    return false;
}

QString createDatabaseSql(const QString& db) {
    return QStringLiteral(" CREATE DATABASE ") + db + QStringLiteral(" ") + QStringLiteral(" ON (NAME = ") +
           db + QStringLiteral("_dat,") + QStringLiteral(" FILENAME = ") +
           QStringLiteral("'C:\\SorvantaDB\\") + db + QStringLiteral(".mdf'") + QStringLiteral(",") +
           QStringLiteral("   SIZE = 10,") + QStringLiteral("  MAXSIZE = 50,") +
           QStringLiteral("   FILEGROWTH = 5 )") + QStringLiteral("LOG ON") + QStringLiteral("( NAME = ") +
           QStringLiteral("\"") + db + QStringLiteral("_log\"") + QStringLiteral(",") +
           QStringLiteral("   FILENAME = ") + QStringLiteral("'C:\\SorvantaDB\\") + db +
           QStringLiteral(".ldf'") + QStringLiteral(",") + QStringLiteral("   SIZE = 10MB,") +
           QStringLiteral("   MAXSIZE = 150MB,") + QStringLiteral("   FILEGROWTH = 50MB )") +
           QStringLiteral("  COLLATE Turkish_CI_AS ");
}

bool veritabaniAdiGecerli(const QString& db) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,99}$"));
    return re.match(db).hasMatch();
}

bool paraBirimGecerli(const QString& paraBirimId) {
    return paraBirimId.size() >= 1 && paraBirimId.size() <= 4;
}

// ---- the start-up decision --------------------------------------------------------------------

bool guncellemeIsaretiVarMi() {
    return QFile::exists(AktifDizin.dir_Root + QStringLiteral("_update.file"));
}

void connectSchema(Connection& schema) {
    QString connStr = connStrSchemaDb;
    if (connStr.isEmpty())
        connStr = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + AktifDizin.dir_Root +
                  QStringLiteral("db-quilba-opt.fdata;Persist Security Info=False");
    const QString path = platform::db::localPathFromWindows(
        platform::db::ConnectionString::parse(connStr).value(QStringLiteral("Data Source")));
    if (!QFile::exists(path))
        throw DbError(
            QStringLiteral("Veritabanı şema dosyası bulunamadı:\r%1\rVeritabanı oluşturulamaz; programı "
                           "yeniden kurun.")
                .arg(path));
    try {
        schema.close();
        schema.setConnectionString(connStr);
        schema.open();
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Veritabanı şema dosyası açılamadı:\r%1\r").arg(path) + e.message());
    }
}

bool kontrolGerekli() {
    const auto engine = anaVeritabani();
    if (!engine->varMi() || guncellemeIsaretiVarMi())
        return true;
    Connection work;
    try {
        engine->baglan(work);
    } catch (const DbError&) {
        return false; // the main connection reports a database it cannot open
    }
    // Without the schema file the tables cannot be judged: the seed rows still can.
    Connection schema;
    bool schemaOpen = true;
    try {
        connectSchema(schema);
    } catch (const DbError&) {
        schemaOpen = false;
    }
    return !VeriKurulum::eksikler(work, schemaOpen ? &schema : nullptr, DBConnInfo.tabloAdi_Main).isEmpty();
}

bool sirketVarMi() {
    const auto engine = anaVeritabani();
    try {
        if (!engine->varMi())
            return false;
        Connection work;
        engine->baglan(work);
        return !work.executeQuery(TFonkDB::fnk_SQL_Suz(companySql(DBConnInfo.tabloAdi_Main))).isEmpty();
    } catch (const DbError&) {
        return false;
    }
}

// ---- the indexes ----------------------------------------------------------------------------------

// Movements by account, by cash/bank account, by invoice, by the invoice they pay and by date (the
// bulk lists read the newest first and stop after their result count); cards by code
// and by title; additional taxes by their line and waybills by their invoice (the invoice screens
// read both for every line and every open invoice). "BAKIYE"
// holds every column the balances read, in the order they filter and group, so the balance
// statement and the picker's join read it alone and never the rows; bulk inserts take about twice as
// long with it (bench_hareket_indeks).
void indeksKontrol(Connection& work, const QString& prefix, bool yeniDosya) {
    struct Indeks {
        const char* table;
        const char* name;
        QStringList columns;
    };
    static const Indeks kIndeksler[] = {
        {"CARIHAREKET", "CARIID", {QStringLiteral("CARIID")}},
        {"CARIHAREKET", "KASABANKAID", {QStringLiteral("KASABANKAID")}},
        {"CARIHAREKET", "FATURAID", {QStringLiteral("FATURAID")}},
        {"CARIHAREKET", "BAGLI_ODENENFATURAID", {QStringLiteral("BAGLI_ODENENFATURAID")}},
        {"CARIHAREKET", "TARIH", {QStringLiteral("TARIH")}},
        {"CARIHAREKET",
         "BAKIYE",
         {QStringLiteral("CARIID"), QStringLiteral("PARABIRIMID"), QStringLiteral("SILINDI"),
          QStringLiteral("HAREKETTURKODU"), QStringLiteral("ODEMEKODU"), QStringLiteral("TARIH"),
          QStringLiteral("BORC"), QStringLiteral("ALACAK")}},
        {"CHKART", "CHKODUTXT", {QStringLiteral("CHKODUTXT")}},
        {"CHKART", "UNVAN", {QStringLiteral("UNVAN")}},
        {"STKHAR_EKVERGI", "BAGLI_HAREKETID", {QStringLiteral("BAGLI_HAREKETID")}},
        {"IRSALIYEBASLIK", "BAGLI_FATURAID", {QStringLiteral("BAGLI_FATURAID")}},
    };
    const QSet<QString> tables = upperSet(work.tableNames());
    for (const Indeks& ix : kIndeksler) {
        const QString name = asciiUpper(prefix + QLatin1String(ix.table));
        if (!tables.contains(name))
            continue;
        const QSet<QString> have = upperSet(work.columnNames(name));
        if (!std::all_of(ix.columns.begin(), ix.columns.end(),
                         [&](const QString& c) { return have.contains(c); }))
            continue;
        const QString sql = QStringLiteral("CREATE INDEX IX_") + name + QLatin1Char('_') +
                            QLatin1String(ix.name) + QStringLiteral(" ON ") + name + QStringLiteral(" (") +
                            ix.columns.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (yeniDosya)
            work.execute(sql);
        else
            executeIgnoringFailure(work, sql);
    }
}

// ---- the check ------------------------------------------------------------------------------------

VeriKurulum::VeriKurulum(Connection& work, Connection& schema) : m_work(work), m_schema(schema) {}

void VeriKurulum::log(const QString& line) {
    if (onLog)
        onLog(line);
}

QStringList VeriKurulum::eksikler(Connection& work, Connection* schema, const QString& prefix) {
    QStringList out;
    const QSet<QString> tables = upperSet(work.tableNames());
    int rootId = 0;
    if (schema) {
        const auto root = schema->executeQuery(rootSql());
        if (!root.isEmpty()) {
            rootId = root.value(0, QStringLiteral("createid")).toInt();
            missingSchema(work, *schema, rootId, true, prefix, tables, out);
        }
    }
    const auto needTable = [&](const char* table) {
        if (tables.contains(asciiUpper(prefix + QLatin1String(table))))
            return true;
        if (!schema) // with the schema the table is reported already
            out << QStringLiteral("Tablo yok: ") + asciiUpper(prefix + QLatin1String(table));
        return false;
    };
    if (needTable("SIRKETKARTI") && needTable("SIRKETDONEM")) {
        const auto companies = companiesAndPeriods(work, prefix);
        if (companies.isEmpty())
            out << QStringLiteral("Şirket kaydı yok");
        for (const auto& [sirketId, periods] : companies) {
            if (periods.isEmpty())
                out << QStringLiteral("Dönem kaydı yok: şirket %1").arg(sirketId);
            for (const int donemId : periods) {
                if (rootId != 0)
                    missingSchema(work, *schema, rootId, false, periodPrefix(prefix, sirketId, donemId),
                                  tables, out);
            }
        }
    }
    if (needTable("KULLANICI") && work.executeQuery(TFonkDB::fnk_SQL_Suz(administratorSql(prefix))).isEmpty())
        out << QStringLiteral("Yönetici kaydı yok");
    return out;
}

bool VeriKurulum::veriKontrol(const SirketBilgileri& sirket, const QString& prefix) {
    log(QStringLiteral("Bağlantı Türü : ") + DBConnInfo.Db_Type);

    // Bad input stops the check before anything is created.
    if (!paraBirimGecerli(sirket.paraBirimId)) {
        platform::dialogs::showMessage(kParaBirimHatali, DialogType::Warning);
        return false;
    }
    const auto engine = anaVeritabani();
    const bool exists = engine->varMi();
    if (!exists && (!yoneticiSifresi || yoneticiSifresi().isEmpty())) {
        platform::dialogs::showMessage(
            QStringLiteral("Yönetici şifresi belirlenmeden yeni veritabanı oluşturulamaz."),
            DialogType::Warning);
        return false;
    }

    // The schema file first: without it nothing can be built.
    connectSchema(m_schema);
    m_engine = engine.get();
    m_yeni = !exists;
    m_ozel = m_yeni && engine->ozelKurulur();
    try {
        if (m_yeni)
            engine->olustur(m_work);
        else
            engine->baglan(m_work);
        semaVeKayitlar(sirket, prefix);
        if (m_yeni) {
            if (!engine->yayinla(m_work))
                log(QStringLiteral("Veritabanını başka bir program oluşturdu; o kullanılacak."));
            engine->baglan(m_work);
        }
    } catch (...) {
        if (m_yeni)
            engine->vazgec(m_work);
        m_yeni = m_ozel = false;
        m_engine = nullptr;
        throw;
    }
    m_yeni = m_ozel = false;
    m_engine = nullptr;
    return true;
}

bool VeriKurulum::semaVeKayitlar(const SirketBilgileri& sirket, const QString& prefix) {
    if (!paraBirimGecerli(sirket.paraBirimId)) {
        platform::dialogs::showMessage(kParaBirimHatali, DialogType::Warning);
        return false;
    }
    const auto root = m_schema.executeQuery(rootSql());
    if (root.isEmpty())
        throw DbError(QStringLiteral("Veritabanı şema dosyası bozuk: kök kaydı yok."));
    const int rootId = root.value(0, QStringLiteral("createid")).toInt();

    tabloKontrol(rootId, true, prefix);
    seeds(sirket, prefix);

    // Every live period of every live company gets its tables.
    for (const auto& [sirketId, periods] : companiesAndPeriods(m_work, prefix)) {
        for (const int donemId : periods) {
            tabloKontrol(rootId, false, periodPrefix(prefix, sirketId, donemId));
            indeksKontrol(m_work, periodPrefix(prefix, sirketId, donemId), m_ozel);
        }
    }
    return true;
}

void VeriKurulum::tabloKontrol(int rootId, bool kokDizin, const QString& prefix) {
    // In a new file nothing exists yet, so a failing statement is a real fault (a full disk): the
    // creation stops rather than give the program a table without its key.
    const auto run = [this](const QString& sql) {
        if (m_ozel)
            m_work.execute(sql);
        else
            executeIgnoringFailure(m_work, sql);
    };
    const auto tables = m_schema.executeQuery(tablesSql(rootId, kokDizin));
    for (int t = 0; t < tables.rows.size(); ++t) {
        const QString name = asciiUpper(prefix + tables.value(t, QStringLiteral("baslik")).toString());
        run(createTableSql(name));
        log(name + QStringLiteral(" : Tablo Kontrol Edildi"));

        const auto columns =
            m_schema.executeQuery(columnsSql(tables.value(t, QStringLiteral("createid")).toInt()));
        for (int c = 0; c < columns.rows.size(); ++c) {
            const QString fieldAdi = columns.value(c, QStringLiteral("FieldAdi")).toString();
            const QString type = columns.value(c, QStringLiteral("FieldTuru")).toString();
            const QString def = columns.value(c, QStringLiteral("DefaultDeger")).toString();
            run(addColumnSql(name, fieldAdi, type, def, DBConnInfo.Db_Type));
            // The column was there without its default: it gets it now, in one statement that
            // either rebuilds the table whole or leaves it as it was (a failure is tried again at
            // the next check). A new file has it from the line above.
            if (!m_ozel && !def.trimmed().isEmpty() &&
                sonradanVarsayilan(tables.value(t, QStringLiteral("baslik")).toString(), fieldAdi))
                executeIgnoringFailure(m_work,
                                       columnDefaultSql(name, fieldAdi, type, def, DBConnInfo.Db_Type));
            if (onColumn)
                onColumn();
        }
    }
}

bool VeriKurulum::openSeed(Query& query) {
    query.setConnection(&m_work);
    bool opened = true;
    if (FonkDB) {
        opened = FonkDB->fnk_tblOPEN(&query);
    } else {
        query.setSql(TFonkDB::fnk_SQL_Suz(query.sql()));
        query.open();
    }
    // A new main database without its company, period or administrator must not pass for a
    // finished one: the check fails and the new database is dropped. An existing one keeps the rule
    // that the query service reports the failure and the check goes on.
    if (!opened && m_yeni)
        throw DbError(QStringLiteral("Yeni veritabanının ilk kayıtları okunamadı (%1); veritabanı "
                                     "oluşturulmadı.")
                          .arg(query.objectName()));
    return opened;
}

bool VeriKurulum::administratorMissing(const QString& prefix) {
    Query q;
    q.setObjectName(QStringLiteral("adoKullanici"));
    q.setSql(administratorSql(prefix));
    return openSeed(q) && q.isEmpty();
}

void VeriKurulum::seeds(const SirketBilgileri& sirket, const QString& prefix) {
    // Asked before the write transaction: no other program waits on a question to the user.
    QString password;
    if (administratorMissing(prefix) && yoneticiSifresi)
        password = yoneticiSifresi();
    // The hash takes a noticeable while by design: made before the write lock is taken.
    const QString hash = password.isEmpty() ? QString() : sifrehash::hashPassword(password);

    // One writer at a time; each seed looks again inside the transaction for the row it would add,
    // so a second program that waited here finds the first one's rows and adds none.
    const auto own = m_engine ? nullptr : anaVeritabani();
    const AnaVeritabani& engine = m_engine ? *m_engine : *own;
    bool administratorSkipped = false;
    m_work.beginTransaction();
    try {
        engine.seedKilidi(m_work);
        seedCompany(sirket, prefix);
        seedPeriod(prefix);
        if (hash.isEmpty())
            administratorSkipped = administratorMissing(prefix);
        else
            seedAdministrator(prefix, hash);
        m_work.commit();
    } catch (...) {
        if (m_work.isOpen() && m_work.transactionDepth() > 0)
            m_work.rollback();
        throw;
    }
    if (administratorSkipped) {
        log(QStringLiteral("Yönetici hesabı oluşturulmadı: şifre belirlenmedi."));
        platform::dialogs::showMessage(
            QStringLiteral("Yönetici hesabı oluşturulmadı: şifre belirlenmedi. Bir "
                           "sonraki veri kontrolünde yeniden sorulacak."),
            DialogType::Warning);
    }
}

bool VeriKurulum::seedRow(const QString& queryName, const QString& sql, const Params& values) {
    Query q;
    q.setObjectName(queryName);
    q.setSql(sql);
    if (!openSeed(q) || !q.isEmpty())
        return false;
    q.append();
    for (const auto& [name, value] : values.items())
        q.setValue(name, value);
    q.post();
    return true;
}

void VeriKurulum::logCreated(const QString& what) {
    log(QStringLiteral("----- "));
    log(what);
    log(QStringLiteral("------ "));
}

void VeriKurulum::seedCompany(const SirketBilgileri& sirket, const QString& prefix) {
    if (seedRow(QStringLiteral("adoSirket"), companySql(prefix),
                {{QStringLiteral("SIRKETADI"), sirket.sirketAdi},
                 {QStringLiteral("ADRES1"), sirket.adres},
                 {QStringLiteral("SEHIR1"), sirket.sehir},
                 {QStringLiteral("ILCE1"), sirket.ilce},
                 {QStringLiteral("VERGIDAIRESI"), sirket.vergiDairesi},
                 {QStringLiteral("VERGINO"), sirket.vergiNo},
                 {QStringLiteral("PARABIRIMID"), sirket.paraBirimId}}))
        logCreated(QStringLiteral("Şirket Oluşturuldu "));
}

void VeriKurulum::seedPeriod(const QString& prefix) {
    Query sirket;
    sirket.setObjectName(QStringLiteral("adoSirket"));
    sirket.setSql(companySql(prefix));
    if (!openSeed(sirket) || sirket.isEmpty())
        return;
    sirket.first();
    const int sirketId = sirket.value(QStringLiteral("SIRKETID")).toInt();
    const QString year = QString::number(platform::clock::now().date().year());
    if (seedRow(QStringLiteral("adoDonem"), periodSql(prefix, sirketId),
                {{QStringLiteral("BAGLISIRKETID"), sirketId}, {QStringLiteral("DONEMKODU"), year}}))
        logCreated(year + QStringLiteral("Dönem Oluşturuldu "));
}

void VeriKurulum::seedAdministrator(const QString& prefix, const QString& passwordHash) {
    seedRow(QStringLiteral("adoKullanici"), administratorSql(prefix),
            {{QStringLiteral("ADISOYADI"), QStringLiteral("Yönetici Hesap")},
             {QStringLiteral("KULLANICIADI"), QStringLiteral("admin")},
             {QStringLiteral("ADMIN"), true},
             {QStringLiteral("SIFRE"), passwordHash}});
}

} // namespace verikurulum
