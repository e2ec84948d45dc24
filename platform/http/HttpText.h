#pragma once
// The texts of HTTP failures that the programs show: why the certificate checks of a TLS
// connection failed, in words a user behind an intercepting proxy can act on, and a status line.

#include <QList>
#include <QSslError>
#include <QString>

namespace platform::http {

// An untrusted issuer, a certificate made out to another host name, an expired one, or the checks'
// own texts; each cause once, joined by "; ".
QString certificateProblem(const QList<QSslError>& errors);
// "HTTP 404 Not Found" (the reason phrase when there is one).
QString httpStatusText(int status, const QString& reason);

} // namespace platform::http
