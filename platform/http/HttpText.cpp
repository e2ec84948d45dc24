/*
 * Turns TLS verification errors and HTTP status codes into short Turkish texts for failure
 * messages.
 */
#include "platform/http/HttpText.h"

#include <QStringList>

namespace platform::http {

QString certificateProblem(const QList<QSslError>& errors) {
    QStringList causes;
    // add keeps the first appearance of each cause in its order. For example [HostNameMismatch,
    // SelfSignedCertificate, CertificateUntrusted] gives two causes, the issuer cause once.
    const auto add = [&causes](const QString& cause) {
        if (!causes.contains(cause))
            causes << cause;
    };
    for (const QSslError& e : errors) {
        switch (e.error()) {
        case QSslError::HostNameMismatch:
            add(QStringLiteral("sertifika başka bir sunucu adına verilmiş"));
            break;
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            add(QStringLiteral("sertifikayı veren kuruluş güvenilir değil"));
            break;
        case QSslError::CertificateExpired:
            add(QStringLiteral("sertifikanın süresi dolmuş"));
            break;
        default:
            // Any other error keeps Qt's own text, also listed once.
            add(e.errorString());
            break;
        }
    }
    return causes.join(QStringLiteral("; "));
}

QString httpStatusText(int status, const QString& reason) {
    // trimmed drops the trailing space when there is no reason: (500, {}) gives "HTTP 500".
    return (QStringLiteral("HTTP %1 ").arg(status) + reason).trimmed();
}

} // namespace platform::http
