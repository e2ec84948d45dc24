#pragma once
// The installer download, in its own thread. Progress and status reach the window through queued
// signals; the worker never touches a widget.

#include "updater/UpdateServer.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QUrl>

#include <atomic>

class QFile;
class QNetworkReply;

namespace gorvalin {

enum rDownloadStatus { dws_idle = 0, dws_downloading = 1, dws_begin = 2, dws_complete = 3, dws_error = 4 };

// The text the window shows for a status ("Hata :" + message for an error).
QString downloadStatusText(rDownloadStatus status, const QString& message = {});

struct rProgressData {
    qint64 byteMax = 0;   // size announced for the transfer (0 when unknown)
    qint64 byteCount = 0; // bytes received so far
};

class TfrmDownloadThr : public QThread {
    Q_OBJECT
public:
    enum class Result { None, Complete, Failed, Cancelled };

    // Does not start; attach the handlers, then start(). Not freed when it ends: the owner frees it.
    TfrmDownloadThr(const QUrl& url, const QString& localFile, const TUpdateServer& server,
                    QObject* parent = nullptr);
    ~TfrmDownloadThr() override; // cancels and waits when still running

    QUrl url() const { return m_url; }
    QString localFile() const { return m_localFile; }
    // The name the bytes are written to until the download is complete and checked.
    QString partFile() const { return m_localFile + QStringLiteral(".part"); }

    // Valid once finished() was emitted.
    Result result() const { return m_result; }
    QString errorMessage() const { return m_error; }

    // Aborts the transfer from any thread; the run ends soon after with Result::Cancelled.
    void cancel();

    // Give up when no byte arrives for this long (ms).
    void setStallTimeout(int ms) { m_stallTimeoutMs = ms; }

signals:
    void progress(qint64 byteMax, qint64 byteCount);
    void status(int status, const QString& message);

protected:
    void run() override;

private:
    struct Transfer;

    // The run's steps: the address, a fresh part file, the GET into it, its outcome, the rename.
    bool download(QString& error);
    bool checkAddress(QString& error) const;
    bool openPartFile(QFile& file, QString& error) const;
    Transfer fetch(QFile& file);
    QString transferError(const Transfer& transfer) const; // "" for a complete file
    bool keepInstaller(QString& error) const;
    void fail(const QString& message);

    const QUrl m_url;
    const QString m_localFile;
    const TUpdateServer m_server;
    int m_stallTimeoutMs = 60000;

    rProgressData m_last;
    Result m_result = Result::None;
    QString m_error;

    std::atomic_bool m_cancel{false};
    QMutex m_replyMutex;
    QNetworkReply* m_reply = nullptr; // the running transfer, guarded by m_replyMutex
};

} // namespace gorvalin
