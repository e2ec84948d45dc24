#pragma once
// Mail with a report attached, through libcurl's SMTP client. TLS is required on every connection:
// port 465 speaks TLS from the start, any other port must offer STARTTLS or nothing is sent; the
// server certificate and host name are verified against the system's roots. The password goes to
// the server only inside TLS and is never written to a log or an error text.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform::report {

struct SmtpMessage {
    QString host;
    int port = 587;
    QString login;
    QString password;
    QString fromAddress;
    QString fromName;
    QStringList to;
    QString subject;
    QString body;
    QString attachment; // a file path; empty for none
    int timeoutSeconds = 60;
    QString caBundle; // empty: the system's trusted roots (tests point it at their own)
};

// The message as sent (headers, text part, base64 attachment). Throws ReportError when the
// attachment cannot be read.
QByteArray buildMimeMessage(const SmtpMessage& message, const QDateTime& date, const QByteArray& boundary);

// Throws ReportError with a Turkish text when the settings are incomplete or the server refuses.
void sendSmtp(const SmtpMessage& message);

} // namespace platform::report
