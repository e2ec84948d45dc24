#pragma once
// Why the certificate checks of a TLS connection failed, in words a user behind an intercepting
// proxy can act on: an untrusted issuer, a certificate made out to another host name, an expired
// one, or the checks' own texts. Each cause once, joined by "; ".

#include <QList>
#include <QSslError>
#include <QString>

namespace platform::http {

QString certificateProblem(const QList<QSslError>& errors);

} // namespace platform::http
