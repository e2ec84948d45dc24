#include "updater/zvk_download.h"

#include "platform/files/FileMode.h"
#include "platform/http/HttpText.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

namespace gorvalin {

QString downloadStatusText(rDownloadStatus status, const QString& message) {
    switch (status) {
    case dws_idle:
        return {};
    case dws_downloading:
        return QStringLiteral("İndiriliyor");
    case dws_begin:
        return QStringLiteral("İndirme Başladı");
    case dws_complete:
        return QStringLiteral("Tamamlandı");
    case dws_error:
        return QStringLiteral("Hata :") + message;
    }
    return {};
}

TfrmDownloadThr::TfrmDownloadThr(const QUrl& url, const QString& localFile, const TUpdateServer& server,
                                 QObject* parent)
    : QThread(parent), m_url(url), m_localFile(localFile), m_server(server) {
    setObjectName(QStringLiteral("downloadThr")); // the thread's name for debuggers
}

TfrmDownloadThr::~TfrmDownloadThr() {
    // Also covers a thread that has emitted finished() but not yet left its run.
    cancel();
    wait();
}

void TfrmDownloadThr::cancel() {
    m_cancel = true;
    QMutexLocker lock(&m_replyMutex);
    if (m_reply)
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void TfrmDownloadThr::run() {
    QString error;
    if (download(error)) {
        m_result = Result::Complete;
        emit status(dws_complete, {});
        return;
    }
    m_result = m_cancel ? Result::Cancelled : Result::Failed;
    fail(error);
}

void TfrmDownloadThr::fail(const QString& message) {
    m_error = message;
    QFile::remove(partFile()); // a partial installer is never kept, resumed or started
    emit status(dws_error, message);
}

bool TfrmDownloadThr::download(QString& error) {
    if (!m_server.isDownloadAddress(m_url)) {
        error =
            QStringLiteral("İndirme adresi kabul edilmedi; yalnızca https adreslerinden indirme yapılır (%1)")
                .arg(m_url.toDisplayString());
        return false;
    }
    // The login goes only to the service; a request that carries it follows no redirect off the
    // service, while a mirror's request (no login) may be sent on to any https host.
    const bool withLogin = m_server.isServiceAddress(m_url);
    const QFileInfo target(m_localFile);
    if (!platform::files::makePath(target.absolutePath())) {
        error = QStringLiteral("İndirme klasörü oluşturulamadı: %1").arg(target.absolutePath());
        return false;
    }
    // An old installer or a partial one from an earlier run goes first; appending to either could
    // yield a damaged installer.
    for (const QString& old : {m_localFile, partFile()}) {
        if (QFile::exists(old) && !QFile::remove(old)) {
            error = QStringLiteral("Eski kurulum dosyası silinemedi: %1").arg(old);
            return false;
        }
    }
    QFile file(partFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error =
            QStringLiteral("Kurulum dosyası yazılamadı: %1 (%2)").arg(file.fileName(), file.errorString());
        return false;
    }

    QNetworkAccessManager nam;
    QNetworkRequest request(m_url);
    m_server.prepare(request);
    request.setRawHeader("User-Agent", "sorvanta-0");
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("Content-Type", "text/html");
    request.setRawHeader("Content-Encoding", "utf-8");
    // Unpacked bytes would not match the announced length, which is what proves completeness.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(m_stallTimeoutMs);

    QNetworkReply* reply = nam.get(request);
    {
        QMutexLocker lock(&m_replyMutex);
        m_reply = reply;
    }
    if (m_cancel)
        reply->abort();

    bool begun = false;
    qint64 announced = -1;
    qint64 received = 0;
    QString writeError;
    QUrl refusedRedirect;
    QList<QSslError> sslErrors;

    auto begin = [&] {
        if (begun || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        begun = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        announced = length.isValid() ? length.toLongLong() : -1;
        m_last = {qMax<qint64>(announced, 0), 0};
        emit status(dws_begin, {});
        emit progress(m_last.byteMax, m_last.byteCount);
    };
    auto take = [&] {
        if (!reply->isOpen())
            return; // aborted
        const QByteArray data = reply->readAll();
        if (!begun || data.isEmpty() || !writeError.isEmpty())
            return; // bodies of redirects and error pages are not the installer
        if (file.write(data) != data.size()) {
            writeError = QStringLiteral("Kurulum dosyası yazılamadı: %1 (%2)")
                             .arg(file.fileName(), file.errorString());
            reply->abort();
            return;
        }
        received += data.size();
        m_last.byteCount = received;
        emit status(dws_downloading, {});
        emit progress(m_last.byteMax, m_last.byteCount);
    };

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& to) {
        if (withLogin ? m_server.isServiceAddress(to) : m_server.isDownloadAddress(to)) {
            emit reply->redirectAllowed();
        } else {
            refusedRedirect = to;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [&](const QList<QSslError>& errors) { sslErrors += errors; });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, begin);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        begin();
        take();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    begin();
    take();
    {
        QMutexLocker lock(&m_replyMutex);
        m_reply = nullptr;
    }
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString httpReason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QNetworkReply::NetworkError netError = reply->error();
    const QString netErrorText = reply->errorString();
    delete reply;

    const bool flushed = file.flush();
    file.close();

    if (m_cancel) {
        error = QStringLiteral("İndirme iptal edildi");
        return false;
    }
    if (!writeError.isEmpty()) {
        error = writeError;
        return false;
    }
    if (!refusedRedirect.isEmpty()) {
        error = QStringLiteral("Sunucu izin verilmeyen bir adrese yönlendirdi: %1")
                    .arg(refusedRedirect.toDisplayString());
        return false;
    }
    if (!sslErrors.isEmpty()) {
        error = QStringLiteral("Sunucu sertifikası doğrulanamadı (%1): %2")
                    .arg(m_url.host(), platform::http::certificateProblem(sslErrors));
        return false;
    }
    if (httpStatus >= 300) {
        error = QStringLiteral("Sunucu dosyayı vermedi (%1)")
                    .arg(platform::http::httpStatusText(httpStatus, httpReason));
        return false;
    }
    if (begun && announced >= 0 && received != announced) {
        error = QStringLiteral("İndirme eksik kaldı (%1 / %2 bayt). Lütfen tekrar deneyin")
                    .arg(received)
                    .arg(announced);
        return false;
    }
    if (netError != QNetworkReply::NoError) {
        error = QStringLiteral("Bağlantı hatası: %1").arg(netErrorText);
        return false;
    }
    if (httpStatus != 200 || !begun) {
        error = QStringLiteral("Sunucudan beklenmeyen yanıt (HTTP %1)").arg(httpStatus);
        return false;
    }
    if (!flushed) {
        error = QStringLiteral("Kurulum dosyası yazılamadı: %1").arg(partFile());
        return false;
    }
    // Without a length (HTTP/2, a chunked or closed transfer) the transfer's normal end, checked
    // above, is what shows the file is complete.
    if (!QFile::rename(partFile(), m_localFile)) {
        error = QStringLiteral("Kurulum dosyası kaydedilemedi: %1").arg(m_localFile);
        return false;
    }
    // Started directly rather than through a shell association, so it must be executable.
    QFile::setPermissions(m_localFile, QFile::permissions(m_localFile) | QFileDevice::ExeOwner |
                                           QFileDevice::ExeUser | QFileDevice::ExeGroup);
    return true;
}

} // namespace gorvalin
