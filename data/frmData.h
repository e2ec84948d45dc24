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

class TfrmData : public QObject {
    Q_OBJECT
public:
    struct SqlHistoryRow {
        QDateTime Tarih;
        QString vType; // "WillExecute" or "ExecuteComplete"
        QString sqlQuery;
    };

    explicit TfrmData(QObject* parent = nullptr);
    ~TfrmData() override;

    // Connection strings of the small Access files and of the main database.
    QString fnk_connStrAyarDb() const;
    QString fnk_connStrSystemDb() const;
    QString fnk_connStrVariableDb(const QString& fileName) const;
    QString fnk_ConnString(const QString& vDBName, const tfDBConnInfo& vConnInfo) const;

    // Connects the given connection to the main database (or "master"); throws DbError on failure.
    void fnk_bagladbADO(platform::db::Connection* vADOConn, const QString& vDBNAme, const tfDBConnInfo& vConnInfo,
                        bool reConnect);

    // Named operations.
    void btnBaglantiAyarYukle(); // throws DbError when the settings file cannot be read
    void btnConnect();
    void BTNEkle(); // empties the SQL history

    // SOAP traces: the message as written to the trace files, credentials masked.
    static QString maskSoapSecrets(const QString& xml);
    void soapBeforeExecute(const QString& requestXml);
    void soapAfterExecute(const QString& replyXml);

    const QList<SqlHistoryRow>& memSQLHistory() const { return m_history; }
    const QStringList& mmInfo() const { return m_mmInfo; }

    platform::db::Connection* Bagla_AdoMainConnect = nullptr;
    platform::db::Query* AktifSirket = nullptr;
    platform::db::Query* AktifDonemList = nullptr;
    platform::db::Query* AKtifUser = nullptr;
    platform::db::Query* adoMailAyar = nullptr;
    platform::db::Query* adoOBJ = nullptr;
    platform::db::Query* adoBaglantiAyar = nullptr;

private:
    void recordHistory(const QString& phase, const QString& sql);

    QList<SqlHistoryRow> m_history;
    QStringList m_mmInfo;
};

inline TfrmData* frmData = nullptr;
