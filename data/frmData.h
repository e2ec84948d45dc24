#pragma once
// The main data module: the one connection to the main database, the connection settings, the
// connection strings of the small files, the SQL history and the SOAP trace writer.

#include "types/zvk_globals.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db
namespace platform::http {
class SoapClient;
}

class TfrmData : public QObject {
    Q_OBJECT
public:
    struct SqlHistoryRow {
        QDateTime Tarih;
        QString vType; // "WillExecute" or "ExecuteComplete"
        QString sqlQuery;
    };

    // The history keeps the newest rows only, so a long session cannot grow it without bound.
    static constexpr int kSqlHistoryCap = 5000;

    // A protected `sqlsifre` is this marker followed by the scrambled text. The scrambler writes only
    // Base64 letters, digits, "+" and "/", so the braces cannot come out of it.
    static constexpr const char* kProtectedPasswordMarker = "{SCR1}";

    // Reads the two database passwords of the installation settings (held scrambled).
    // Needs AktifDizin filled: the schema file's string is built here.
    explicit TfrmData(QObject* parent = nullptr);
    ~TfrmData() override;

    // Connection strings of the small Access files and of the main database.
    QString fnk_connStrAyarDb() const;
    QString fnk_connStrSystemDb() const;
    QString fnk_connStrVariableDb(const QString& fileName) const;
    // The main Access file of the record: dir_veri + dbFileName. The one place that builds it.
    static QString mainDataFilePath(const tfDBConnInfo& vConnInfo = DBConnInfo);
    // `vConnInfo.dbFilePassword` holds the scrambled main-file password; the string gets it in plain text.
    QString fnk_ConnString(const QString& vDBName, const tfDBConnInfo& vConnInfo) const;

    // Connects the given connection to the main database (or "master"); throws DbError on failure.
    // For Bagla_AdoMainConnect it records the string and the connection in DBConnInfo (before the
    // open): the one writer of the main connection's record.
    void fnk_bagladbADO(platform::db::Connection* vADOConn, const QString& vDBNAme,
                        const tfDBConnInfo& vConnInfo, bool reConnect);

    // Named operations.
    void btnBaglantiAyarYukle(); // throws DbError when the settings file cannot be read
    void btnConnect();
    void BTNEkle(); // empties the SQL history
    // Opens the outgoing-mail settings row of MAILAYAR, adding the first row when there is none.
    // False when the row could not be read or added (the error has been shown).
    bool btnac_MailBilgi();

    // SOAP traces, written with soaptrace::maskSoapSecrets. Both throw platform::Error when the trace file
    // cannot be written.
    void soapBeforeExecute(const QString& requestXml);
    void soapAfterExecute(const QString& replyXml);

    // The connection string with every password value replaced by "*****", for logs and messages.
    // A connection-string value as it must be written: ordinary values unchanged, a value with ";",
    // a quote or outer blanks in double quotes (inner ones doubled), as ADO reads it.
    static QString connStringValue(const QString& value);
    static QString maskConnectionString(const QString& connectionString);

    // The stored forms of the SQL Server password in `baglantiAyar.sqlsifre`: protect gives the
    // marker plus the scrambled text; unprotect undoes it and returns any other value as it stands.
    static QString protectSqlPassword(const QString& plain);
    static QString unprotectSqlPassword(const QString& stored);

    // The main-file password in plain text, for the callers that build a connection string of
    // their own (creating the main file). Never log it.
    QString mainFilePassword() const;

    const QList<SqlHistoryRow>& memSQLHistory() const { return m_history; }
    const QStringList& mmInfo() const { return m_mmInfo; }

    platform::db::Connection* Bagla_AdoMainConnect = nullptr;
    platform::db::Query* AktifSirket = nullptr;
    platform::db::Query* AktifDonemList = nullptr;
    platform::db::Query* AKtifUser = nullptr;
    platform::db::Query* adoMailAyar = nullptr;
    platform::db::Query* adoOBJ = nullptr;
    platform::db::Query* adoBaglantiAyar = nullptr;
    // The integrator's SOAP client, its requests and replies traced through soapBeforeExecute /
    // soapAfterExecute. The binder of the interface binds it before each call.
    platform::http::SoapClient* HTTPRIO1 = nullptr;

signals:
    void sqlHistoryChanged();

private:
    void recordHistory(const QString& phase, const QString& sql, const QDateTime& when);
    void readInstallationPasswords();
    QString smallFilesConnString(const QString& path) const;
    void writeTrace(const QString& fileName, const QString& message) const;

    platform::db::Connection* m_ayarConnection = nullptr; // the settings file, apart from the main one
    QString m_mainPasswordScrambled;
    QString m_smallPasswordScrambled;
    QList<SqlHistoryRow> m_history;
    QDateTime m_statementStart; // the clock read once per statement, when it is about to run
    QStringList m_mmInfo;
};

inline TfrmData* frmData = nullptr;
