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

// What one GET brought: enough to tell a complete installer from each way the transfer can fail.
struct TfrmDownloadThr::Transfer {
    bool begun = false;    // a 200 answer began; only its body is the installer
    qint64 announced = -1; // its announced length, -1 without one
    qint64 received = 0;
    QString writeError;
    QUrl refusedRedirect;
    QList<QSslError> sslErrors;
    int httpStatus = 0;
    QString httpReason;
    QNetworkReply::NetworkError netError = QNetworkReply::NoError;
    QString netErrorText;
    bool flushed = false;
};

bool TfrmDownloadThr::download(QString& error) {
    QFile file(partFile());
    if (!checkAddress(error) || !openPartFile(file, error))
        return false;
    const Transfer transfer = fetch(file);
    error = transferError(transfer);
    if (!error.isEmpty())
        return false;
    return keepInstaller(error);
}

bool TfrmDownloadThr::checkAddress(QString& error) const {
    if (m_server.isDownloadAddress(m_url))
        return true;
    error = QStringLiteral("İndirme adresi kabul edilmedi; yalnızca https adreslerinden indirme yapılır (%1)")
                .arg(m_url.toDisplayString());
    return false;
}

bool TfrmDownloadThr::openPartFile(QFile& file, QString& error) const {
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error =
            QStringLiteral("Kurulum dosyası yazılamadı: %1 (%2)").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

TfrmDownloadThr::Transfer TfrmDownloadThr::fetch(QFile& file) {
    // The login goes only to the service; a request that carries it follows no redirect off the
    // service, while a mirror's request (no login) may be sent on to any https host.
    const bool withLogin = m_server.isServiceAddress(m_url);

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

    Transfer t;
    auto begin = [&] {
        if (t.begun || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        t.begun = true;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        t.announced = length.isValid() ? length.toLongLong() : -1;
        m_last = {qMax<qint64>(t.announced, 0), 0};
        emit status(dws_begin, {});
        emit progress(m_last.byteMax, m_last.byteCount);
    };
    auto take = [&] {
        if (!reply->isOpen())
            return; // aborted
        const QByteArray data = reply->readAll();
        if (!t.begun || data.isEmpty() || !t.writeError.isEmpty())
            return; // bodies of redirects and error pages are not the installer
        if (file.write(data) != data.size()) {
            t.writeError = QStringLiteral("Kurulum dosyası yazılamadı: %1 (%2)")
                               .arg(file.fileName(), file.errorString());
            reply->abort();
            return;
        }
        t.received += data.size();
        m_last.byteCount = t.received;
        emit status(dws_downloading, {});
        emit progress(m_last.byteMax, m_last.byteCount);
    };

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& to) {
        if (withLogin ? m_server.isServiceAddress(to) : m_server.isDownloadAddress(to)) {
            emit reply->redirectAllowed();
        } else {
            t.refusedRedirect = to;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [&](const QList<QSslError>& errors) { t.sslErrors += errors; });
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
    t.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    t.httpReason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    t.netError = reply->error();
    t.netErrorText = reply->errorString();
    delete reply;

    t.flushed = file.flush();
    file.close();
    return t;
}

QString TfrmDownloadThr::transferError(const Transfer& t) const {
    if (m_cancel)
        return QStringLiteral("İndirme iptal edildi");
    if (!t.writeError.isEmpty())
        return t.writeError;
    if (!t.refusedRedirect.isEmpty())
        return QStringLiteral("Sunucu izin verilmeyen bir adrese yönlendirdi: %1")
            .arg(t.refusedRedirect.toDisplayString());
    if (!t.sslErrors.isEmpty())
        return QStringLiteral("Sunucu sertifikası doğrulanamadı (%1): %2")
            .arg(m_url.host(), platform::http::certificateProblem(t.sslErrors));
    if (t.httpStatus >= 300)
        return QStringLiteral("Sunucu dosyayı vermedi (%1)")
            .arg(platform::http::httpStatusText(t.httpStatus, t.httpReason));
    if (t.begun && t.announced >= 0 && t.received != t.announced)
        return QStringLiteral("İndirme eksik kaldı (%1 / %2 bayt). Lütfen tekrar deneyin")
            .arg(t.received)
            .arg(t.announced);
    if (t.netError != QNetworkReply::NoError)
        return QStringLiteral("Bağlantı hatası: %1").arg(t.netErrorText);
    if (t.httpStatus != 200 || !t.begun)
        return QStringLiteral("Sunucudan beklenmeyen yanıt (HTTP %1)").arg(t.httpStatus);
    if (!t.flushed)
        return QStringLiteral("Kurulum dosyası yazılamadı: %1").arg(partFile());
    // Without a length (HTTP/2, a chunked or closed transfer) the transfer's normal end, checked
    // above, is what shows the file is complete.
    return {};
}

bool TfrmDownloadThr::keepInstaller(QString& error) const {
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
