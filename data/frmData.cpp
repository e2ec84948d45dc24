/*
 * Holds the program's database connections and their settings. The constructor creates the main
 * connection and its queries, a separate connection for the settings query, and the SOAP client
 * whose hooks write masked trace files; it also records each statement on the main connection in a
 * capped history. btnBaglantiAyarYukle fills DBConnInfo with defaults, then from the first row of
 * baglantiAyar. btnConnect builds the connection string through fnk_ConnString, opens it via
 * fnk_bagladbADO, then hands over to anadosya. Installation passwords stay scrambled in members
 * and are decoded only while a connection string is built.
 */
#include "data/frmData.h"

#include "data/AnaDosyaDenetimi.h"
#include "data/FonkDB.h"
#include "data/SoapSecretMask.h"
#include "data/common/DbKind.h"
#include "data/common/KurulumAyar.h"
#include "data/common/zvk_guvenlik.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FileMode.h"
#include "platform/http/SoapClient.h"
#include "types/TabloAdi.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Query;

namespace {

// The category used for the connection open and failure lines in fnk_bagladbADO.
Q_LOGGING_CATEGORY(lcData, "pendra.data")

const QString kSettingsFile = QStringLiteral("zvk_ayar.fdb");
// This name is joined to dir_appdata, while kSettingsFile is joined to dir_veri.
const QString kSystemFile = QStringLiteral("zvk-system.fdata");

} // namespace

// ---- construction -----------------------------------------------------------------------------------

TfrmData::TfrmData(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmData"));

    // The parent is this data module, so Qt deletes the connections and queries with it.
    Bagla_AdoMainConnect = new Connection(this);
    Bagla_AdoMainConnect->setObjectName(QStringLiteral("Bagla_AdoMainConnect"));

    // Each query gets its object name and the connection it runs on. All but adoBaglantiAyar share
    // the main connection.
    const auto makeQuery = [this](const char* name, Connection* connection) {
        auto* query = new Query(this);
        query->setObjectName(QString::fromLatin1(name));
        query->setConnection(connection);
        return query;
    };
    AktifSirket = makeQuery("AktifSirket", Bagla_AdoMainConnect);
    AktifDonemList = makeQuery("AktifDonemList", Bagla_AdoMainConnect);
    AKtifUser = makeQuery("AKtifUser", Bagla_AdoMainConnect);
    adoMailAyar = makeQuery("adoMailAyar", Bagla_AdoMainConnect);
    adoOBJ = makeQuery("adoOBJ", Bagla_AdoMainConnect);

    // The settings query has a connection of its own, so reading the settings never closes or
    // re-points the main connection. btnBaglantiAyarYukle re-points this one on every load.
    m_ayarConnection = new Connection(this);
    m_ayarConnection->setObjectName(QStringLiteral("adoBaglantiAyarConnection"));
    adoBaglantiAyar = makeQuery("adoBaglantiAyar", m_ayarConnection);

    HTTPRIO1 = new platform::http::SoapClient(this);
    HTTPRIO1->setObjectName(QStringLiteral("HTTPRIO1"));
    // The hooks run around each SOAP call. writeTrace throws platform::Error when dir_Temp is
    // empty or the file cannot be written.
    HTTPRIO1->beforeExecute = [this](const QString& xml) { soapBeforeExecute(xml); };
    HTTPRIO1->afterExecute = [this](const QString& xml) { soapAfterExecute(xml); };

    // Built once here from dir_Root, so a later change of dir_Root does not reach this string.
    connStrSchemaDb = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + AktifDizin.dir_Root +
                      QStringLiteral("db-quilba-opt.fdata;") + QStringLiteral("Persist Security Info=False");

    // One read of the clock per statement: both of its rows carry the time it was started.
    connect(Bagla_AdoMainConnect, &Connection::willExecute, this, [this](const QString& sql) {
        // m_statementStart carries the time from willExecute to the matching executeComplete.
        m_statementStart = platform::clock::now();
        recordHistory(QStringLiteral("WillExecute"), sql, m_statementStart);
    });
    connect(Bagla_AdoMainConnect, &Connection::executeComplete, this, [this](const QString& sql) {
        // An executeComplete with no stored start takes the current time. Clearing the start
        // afterwards keeps a stale stamp from being reused by the next statement.
        const QDateTime started = m_statementStart.isValid() ? m_statementStart : platform::clock::now();
        m_statementStart = QDateTime();
        recordHistory(QStringLiteral("ExecuteComplete"), sql, started);
    });

    // Read here, so connection strings built before any settings load already carry the passwords.
    readInstallationPasswords();
}

TfrmData::~TfrmData() {
    // Runs in the destructor body, before QObject deletes the child connections and queries, so
    // anadosya still finds them.
    anadosya::kapat(*this); // the program's clean end
}

void TfrmData::readInstallationPasswords() {
    // Held scrambled; turned back only while a connection string is built.
    m_mainPasswordScrambled = fnk_ScrambleEncode(kurulum::value(kurulum::AnaVeriSifresi), scrambleKey().key);
    m_smallPasswordScrambled =
        fnk_ScrambleEncode(kurulum::value(kurulum::KucukDosyaSifresi), scrambleKey().key);
}

QString TfrmData::mainFilePassword() const {
    // Decoded anew on each call; the plain text is not kept in a member.
    return fnk_ScrambleDecode(m_mainPasswordScrambled, scrambleKey().key);
}

// ---- connection strings -------------------------------------------------------------------------

QString TfrmData::smallFilesConnString(const QString& path) const {
    // Shared by the settings, event-log and variable-file strings. The path and the decoded
    // password each pass through connStringValue before they are pasted in.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =") + connStringValue(path) +
           QStringLiteral(";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=") +
           connStringValue(fnk_ScrambleDecode(m_smallPasswordScrambled, scrambleKey().key)) +
           QStringLiteral(";Locale Identifier=0x0000041f ");
}

QString TfrmData::fnk_connStrAyarDb() const {
    return smallFilesConnString(AktifDizin.dir_veri + kSettingsFile);
}

QString TfrmData::fnk_connStrSystemDb() const {
    return smallFilesConnString(AktifDizin.dir_appdata + kSystemFile);
}

QString TfrmData::fnk_connStrVariableDb(const QString& fileName) const {
    return smallFilesConnString(AktifDizin.dir_appdata + fileName);
}

QString TfrmData::mainDataFilePath(const tfDBConnInfo& vConnInfo) {
    return AktifDizin.dir_veri + vConnInfo.dbFileName; // dir_veri ends with "/"
}

// Access uses mainDataFilePath and the decoded file password. MsSql uses only ty_rbLoginInfo to
// choose between user/password and Integrated Security. Example: login info off and internet on
// gives "...;Integrated Security=SSPI;Network Library=DBMSSOCN". Any other kind gives an empty
// string, which fnk_bagladbADO reports as an unknown type.
QString TfrmData::fnk_ConnString(const QString& vDBName, const tfDBConnInfo& vConnInfo) const {
    const dbkind::Kind kind = dbkind::fromText(vConnInfo.Db_Type);
    if (kind == dbkind::Kind::Access) {
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
               connStringValue(mainDataFilePath(vConnInfo)) + QStringLiteral(";") +
               QStringLiteral("Persist Security Info=False;Jet OLEDB:Database Password=") +
               connStringValue(fnk_ScrambleDecode(vConnInfo.dbFilePassword, scrambleKey().key)) +
               QStringLiteral(";Locale Identifier=1033");
    }
    if (kind == dbkind::Kind::MsSql) {
        // An empty vDBName falls back to the database name stored in the settings.
        const QString database = vDBName.isEmpty() ? vConnInfo.ty_dbName : vDBName;
        QString s = QStringLiteral("Initial Catalog=") + connStringValue(database) +
                    QStringLiteral(";Data Source=") + connStringValue(vConnInfo.ty_serverName) +
                    QStringLiteral(";Provider=SQLOLEDB.1;Persist Security Info=False");
        if (vConnInfo.ty_rbLoginInfo)
            s += QStringLiteral(";User ID=") + connStringValue(vConnInfo.ty_userName) +
                 QStringLiteral(";Password=") + connStringValue(vConnInfo.ty_passWord);
        else
            s += QStringLiteral(";Integrated Security=SSPI");
        if (vConnInfo.ty_CBInternetSQLAcik)
            s += QStringLiteral(";Network Library=DBMSSOCN");
        return s;
    }
    return {};
}

// Every connection text that goes into a log line or a thrown message below passes through this.
QString TfrmData::maskConnectionString(const QString& connectionString) {
    return platform::db::ConnectionString::maskPasswords(connectionString);
}

QString TfrmData::connStringValue(const QString& value) {
    return platform::db::ConnectionString::quoteValue(value);
}

// ---- connect ----------------------------------------------------------------------------------------

void TfrmData::fnk_bagladbADO(Connection* vADOConn, const QString& vDBNAme, const tfDBConnInfo& vConnInfo,
                              bool reConnect) {
    Q_UNUSED(reConnect); // every call reconnects
    if (!vADOConn)
        throw DbError(QStringLiteral("Veritabanı bağlantısı kurulamadı: bağlantı nesnesi yok."));

    const QString connString = fnk_ConnString(vDBNAme, vConnInfo);
    const QString dbType = vConnInfo.Db_Type; // vConnInfo may be DBConnInfo itself
    // The record describes the main connection only: a work connection (the creation's "master")
    // leaves it alone. Stored before the open, as the callers read it after a failure too.
    if (vADOConn == Bagla_AdoMainConnect) {
        DBConnInfo.ConnString = connString;
        DBConnInfo.AdoConn = vADOConn;
    }

    // The connection is closed before its string is replaced. The string is set even when empty,
    // so after an unknown type the connection keeps no string from before.
    vADOConn->close();
    vADOConn->setConnectionString(connString);
    if (connString.isEmpty())
        throw DbError(QStringLiteral("Veritabanına bağlanılamadı: veritabanı türü \"%1\" tanınmıyor "
                                     "(\"Access\" ya da \"msSQL\" olmalı).")
                          .arg(dbType));
    try {
        vADOConn->open();
    } catch (const DbError& e) {
        // The engine's text may quote the string; the password must not reach the message.
        qCWarning(lcData).noquote() << "Bağlantı açılamadı:" << maskConnectionString(connString);
        // The rethrown error carries only the masked engine message.
        throw DbError(maskConnectionString(e.message()));
    }
    qCInfo(lcData).noquote() << "Bağlantı açıldı:" << maskConnectionString(connString);
    // Only a successful open of the main connection is reported to anadosya; work connections are
    // not.
    if (vADOConn == Bagla_AdoMainConnect)
        anadosya::yenidenBaglandi(*this);
    // One line is added to m_mmInfo for each successful connect.
    m_mmInfo << QStringLiteral("Db_Type: ") + dbType;
}

void TfrmData::btnConnect() {
    // ty_dbName matters only for MsSql; for Access, fnk_ConnString builds the path from dbFileName
    // instead.
    fnk_bagladbADO(Bagla_AdoMainConnect, DBConnInfo.ty_dbName, DBConnInfo, true);
    // A damaged file is refused here, before anything writes to it.
    anadosya::baglandi(*this);
}

// ---- connection settings ----------------------------------------------------------------------------

QString TfrmData::protectSqlPassword(const QString& plain) {
    // The marker prefix is what unprotectSqlPassword checks to see whether the rest is scrambled.
    return QString::fromLatin1(kProtectedPasswordMarker) + fnk_ScrambleEncode(plain, scrambleKey().key);
}

QString TfrmData::unprotectSqlPassword(const QString& stored) {
    const QString marker = QString::fromLatin1(kProtectedPasswordMarker);
    // A stored value without the marker is taken as a plain password.
    if (!stored.startsWith(marker))
        return stored;
    // Only a text the scrambler can have written counts as protected; anything else was typed in
    // by hand and is taken as it stands.
    QString plain;
    // Example: the marker followed by text that scrambleTryDecode rejects gives back the whole
    // stored value, marker included.
    return scrambleTryDecode(stored.mid(marker.size()), scrambleKey().key, plain) ? plain : stored;
}

void TfrmData::btnBaglantiAyarYukle() {
    readInstallationPasswords(); // an administrator may have mended the settings before a reconnect

    // The defaults are set before any read. A missing file (the throw below) or an empty table
    // leaves Access, the "qb_" prefixes and the program's own data file name.
    DBConnInfo.ConnString.clear();
    DBConnInfo.Db_Type = dbkind::text(dbkind::Kind::Access);
    DBConnInfo.tabloAdi_Main = QStringLiteral("qb_");
    DBConnInfo.tabloAdi_SirketDonem = QStringLiteral("qb_1_1_");
    DBConnInfo.isClient = false;
    DBConnInfo.dbFileDir = AktifDizin.dir_veri;
    DBConnInfo.dbFileName = ProgramInfo.programID + QStringLiteral("_Data.fdb");
    DBConnInfo.dbFilePassword = m_mainPasswordScrambled;

    const QString path = AktifDizin.dir_veri + kSettingsFile;
    // isFile also rejects a folder that has this name.
    if (!QFileInfo(path).isFile())
        throw DbError(
            QStringLiteral("Bağlantı ayarları dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(path)));

    try {
        adoBaglantiAyar->close();
        m_ayarConnection->close();
        m_ayarConnection->setConnectionString(fnk_connStrAyarDb());
        m_ayarConnection->open();
        adoBaglantiAyar->setSql(QStringLiteral("Select * from baglantiAyar "));
        adoBaglantiAyar->open();
        // An empty settings table is not an error; the defaults set above stay.
        if (adoBaglantiAyar->isEmpty())
            return;
        adoBaglantiAyar->first();
        const auto text = [this](const char* field) {
            return adoBaglantiAyar->value(QLatin1String(field)).toString();
        };
        const auto flag = [this](const char* field) {
            return adoBaglantiAyar->value(QLatin1String(field)).toBool();
        };

        // Read the whole row first, so a missing column leaves the defaults untouched.
        const QString serverName = text("sqlserverName");
        const QString dbName = text("sqldbName");
        const QString userName = text("sqluserName");
        const QString password = unprotectSqlPassword(text("sqlsifre"));
        const QString prefix = text("tabloOnEki");
        // The prefix is pasted into every statement's table names: only letters, digits and "_".
        const bool prefixOk = std::all_of(prefix.cbegin(), prefix.cend(), [](QChar c) {
            return c.isLetterOrNumber() || c == QLatin1Char('_');
        });
        if (!prefixOk)
            throw DbError(QStringLiteral("Tablo ön eki geçersiz: \"%1\". Ön ek yalnız harf, rakam ve \"_\" "
                                         "içerebilir.")
                              .arg(prefix));
        const bool trusted = flag("sqlTrustedConnection");
        const bool loginInfo = flag("sqlLoginInfo");
        const bool internet = flag("sqlInternetSQLAcik");
        // Every dialect decision compares the exact spelling; a hand-written "access" must not
        // silently pick neither engine.
        const QString dbType = dbkind::normalizedText(text("dbType"));

        DBConnInfo.ty_serverName = serverName;
        DBConnInfo.ty_dbName = dbName;
        DBConnInfo.ty_userName = userName;
        DBConnInfo.ty_passWord = password;
        // Example: prefix "qb" gives "qb_" and "qb_1_1_", the same as the defaults. An empty
        // prefix passes the check and gives "_" and "_1_1_".
        DBConnInfo.tabloAdi_Main = prefix + QStringLiteral("_");
        DBConnInfo.tabloAdi_SirketDonem = prefix + QStringLiteral("_1_1_");
        DBConnInfo.ty_rbTrustedConnection = trusted;
        DBConnInfo.ty_rbLoginInfo = loginInfo;
        DBConnInfo.ty_CBInternetSQLAcik = internet;
        DBConnInfo.Db_Type = dbType;
    } catch (const DbError& e) {
        // Every DbError from this block, the invalid-prefix one included, is rethrown with the
        // native path and a masked message.
        throw DbError(QStringLiteral("Bağlantı ayarları okunamadı (%1): %2")
                          .arg(QDir::toNativeSeparators(path), maskConnectionString(e.message())));
    }
}

// ---- SQL history --------------------------------------------------------------------------------------

void TfrmData::recordHistory(const QString& phase, const QString& sql, const QDateTime& when) {
    // Removes enough of the oldest entries that the size equals the cap after the append. Example:
    // at exactly the cap one entry goes; at cap+3, four go.
    if (m_history.size() >= kSqlHistoryCap)
        m_history.remove(0, m_history.size() - kSqlHistoryCap + 1);
    m_history.append({when, phase, sql});
    emit sqlHistoryChanged();
}

bool TfrmData::btnac_MailBilgi() {
    // Without the query service the table cannot be opened. The message is shown here and false
    // returned.
    if (FonkDB == nullptr) {
        platform::dialogs::showMessage(QStringLiteral("Sorgu servisi (FonkDB) oluşturulmamış."),
                                       platform::dialogs::DialogType::Error);
        return false;
    }
    adoMailAyar->close();
    adoMailAyar->setSql(QStringLiteral("Select TOP 1 * from ") + anaTablo("MAILAYAR") + QStringLiteral(" "));
    if (!FonkDB->fnk_tblOPEN(adoMailAyar))
        return false; // the query service has shown the error
    // An existing row means nothing more to do. An empty table gets one row with a placeholder
    // UNVAN, so later readers always find a row.
    if (!adoMailAyar->isEmpty())
        return true;
    try {
        adoMailAyar->append();
        adoMailAyar->setValue(QStringLiteral("UNVAN"), QStringLiteral("Firma Adı"));
        adoMailAyar->post();
    } catch (const platform::db::DbError& e) {
        // Cancelling drops the half-made append, so the query is not left in insert state after
        // the failure.
        adoMailAyar->cancel();
        platform::dialogs::showMessage(QStringLiteral("Mail ayarları kaydedilemedi.\r") + e.message(),
                                       platform::dialogs::DialogType::Error);
        return false;
    }
    return true;
}

// Empties the SQL history and tells listeners, the same signal recordHistory sends.
void TfrmData::BTNEkle() {
    m_history.clear();
    emit sqlHistoryChanged();
}

// ---- SOAP traces ------------------------------------------------------------------------------------

void TfrmData::writeTrace(const QString& fileName, const QString& message) const {
    // Without a temp folder the path would be the bare file name, so it throws instead.
    if (AktifDizin.dir_Temp.isEmpty())
        throw platform::Error(QStringLiteral("SOAP izleme dosyası yazılamadı: geçici klasör tanımlı değil."));
    const QString path = AktifDizin.dir_Temp + fileName;
    // The text is masked by maskSoapSecrets before it is encoded to UTF-8 and written.
    const QByteArray data = soaptrace::maskSoapSecrets(message).toUtf8();

    platform::files::makePath(AktifDizin.dir_Temp);
    QString why;
    // writeAtomically fills why on failure, and the thrown message reports it with the native
    // path.
    if (!platform::files::writeAtomically(path, data, &why)) {
        throw platform::Error(QStringLiteral("SOAP izleme dosyası yazılamadı: %1 (%2)")
                                  .arg(QDir::toNativeSeparators(path), why));
    }
}

void TfrmData::soapBeforeExecute(const QString& requestXml) {
    // Each call rewrites the same file name, so only the latest request remains; the reply file
    // below works the same way.
    writeTrace(QStringLiteral("tmp_eftr_soap_BeforeExecute.xml"), requestXml);
}

void TfrmData::soapAfterExecute(const QString& replyXml) {
    writeTrace(QStringLiteral("tmp_eftr_soap_afterexecute.xml"), replyXml);
}
