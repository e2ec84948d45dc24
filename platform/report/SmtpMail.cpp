/*
 * Sends a message with an optional file attachment over SMTP. sendSmtp checks the host and the
 * addresses, builds the whole MIME text with buildMimeMessage, and hands it to a libcurl easy
 * handle, which pulls it through readPart from an Upload buffer. Checking and building both happen
 * before any handle is created, so an invalid address or an unreadable attachment throws before
 * any connection is made. Every failure surfaces as a ReportError with a Turkish text, and the
 * libcurl resources are released before the result code is examined.
 */
#include "platform/report/SmtpMail.h"

#include "platform/report/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>

namespace platform::report {

namespace {

// RFC 2047 for a header text that is not plain ASCII.
QByteArray headerText(const QString& text) {
    // Any control character or any code unit at or above 0x80 switches the whole text to one
    // base64 encoded-word: "Rapor" stays as it is, while "Ödeme" becomes "=?UTF-8?B?…?=".
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80 && c.unicode() >= 0x20;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// An address must not carry anything that would end the SMTP command or the header line.
bool plainAddress(const QString& address) {
    // "a@b" passes. "a b@c" and "<a@b>" fail, and so does any address without an "@".
    if (address.isEmpty() || !address.contains(QLatin1Char('@')))
        return false;
    for (const QChar c : address)
        if (c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(',') ||
            c.unicode() < 0x20)
            return false;
    return true;
}

// Holds the finished message and how many bytes libcurl has already taken; readPart is the only
// code that advances pos.
struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

// libcurl read callback: copies at most size*count bytes from pos onward. Once pos reaches the end
// it returns 0, which tells libcurl the upload is complete.
size_t readPart(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(u->data.size() - u->pos);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, u->data.constData() + u->pos, n);
    u->pos += static_cast<qsizetype>(n);
    return n;
}

} // namespace

// Date and boundary come from the caller; sendSmtp passes the current time and a fresh boundary.
// Addresses are written raw inside angle brackets, so this relies on the caller having checked
// them with plainAddress.
QByteArray buildMimeMessage(const SmtpMessage& m, const QDateTime& date, const QByteArray& boundary) {
    QByteArray out;
    const QLocale c = QLocale::c();
    // The C locale keeps the day and month names in English whatever the user's locale is; colons
    // are stripped from the zone text.
    out += "Date: " + c.toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() +
           date.toString(QStringLiteral("t")).toLatin1().replace(':', "") + "\r\n";
    out += "From: " + headerText(m.fromName) + " <" + m.fromAddress.toLatin1() + ">\r\n";
    QList<QByteArray> to;
    for (const QString& t : m.to)
        to.append("<" + t.toLatin1() + ">");
    out += "To: " + to.join(", ") + "\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray body = m.body.toUtf8().toBase64();
    // Base64 is cut into lines of 76 characters, each ending in CR LF: a 100-byte body gives 136
    // characters, sent as lines of 76 and 60.
    for (qsizetype i = 0; i < body.size(); i += 76)
        out += body.mid(i, 76) + "\r\n";
    // Reading the attachment here means a missing file throws before sendSmtp creates any libcurl
    // handle.
    if (!m.attachment.isEmpty()) {
        QFile f(m.attachment);
        if (!f.open(QIODevice::ReadOnly))
            throw ReportError(QStringLiteral("E-posta eki okunamadı:\r%1").arg(m.attachment));
        const QByteArray data = f.readAll().toBase64();
        const QString name = QFileInfo(m.attachment).fileName();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; name=\"" + headerText(name) + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + headerText(name) + "\"\r\n\r\n";
        for (qsizetype i = 0; i < data.size(); i += 76)
            out += data.mid(i, 76) + "\r\n";
    }
    // The boundary followed by "--" closes the multipart body.
    out += "--" + boundary + "--\r\n";
    return out;
}

void sendSmtp(const SmtpMessage& m) {
    if (m.host.trimmed().isEmpty())
        throw ReportError(QStringLiteral("E-posta gönderilemedi: SMTP sunucusu tanımlı değil."));
    if (!plainAddress(m.fromAddress))
        throw ReportError(
            QStringLiteral("E-posta gönderilemedi: gönderen adresi geçersiz: %1").arg(m.fromAddress));
    if (m.to.isEmpty())
        throw ReportError(QStringLiteral("E-posta gönderilemedi: alıcı adresi yok."));
    for (const QString& t : m.to)
        if (!plainAddress(t))
            throw ReportError(QStringLiteral("E-posta gönderilemedi: alıcı adresi geçersiz: %1").arg(t));

    // The buffer lives on this stack frame for the whole of curl_easy_perform, which reads from it
    // through the READDATA pointer.
    Upload upload;
    upload.data = buildMimeMessage(m, QDateTime::currentDateTime(),
                                   "=_" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    CURL* curl = curl_easy_init();
    if (!curl)
        throw ReportError(QStringLiteral("E-posta gönderilemedi: SMTP istemcisi başlatılamadı."));
    // A port of 0 or below falls back to 587. Only 465 uses the smtps scheme, where TLS starts at
    // once; every other port depends on STARTTLS, enforced by CURLOPT_USE_SSL.
    const int port = m.port > 0 ? m.port : 587;
    const QByteArray url =
        (port == 465 ? "smtps://" : "smtp://") + m.host.trimmed().toUtf8() + ":" + QByteArray::number(port);
    const QByteArray login = m.login.toUtf8();
    const QByteArray password = m.password.toUtf8();
    const QByteArray from = "<" + m.fromAddress.toLatin1() + ">";
    const QByteArray ca = QFile::encodeName(m.caBundle);
    curl_slist* rcpt = nullptr;
    for (const QString& t : m.to)
        rcpt = curl_slist_append(rcpt, ("<" + t.toLatin1() + ">").constData());
    // Zero-filled so that an empty first byte after the call shows libcurl wrote no message, which
    // selects curl_easy_strerror instead.
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL)); // no TLS, no mail
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    // Without a login, no credentials are set and libcurl sends the mail without authenticating.
    if (!login.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readPart);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // Upload mode makes libcurl send the DATA section by calling readPart until it returns 0.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(m.timeoutSeconds));
    // The connect phase gets at most 30 seconds: a 60-second total gives 30, a 10-second total
    // gives 10.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::min(m.timeoutSeconds, 30)));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for its timeouts, as libcurl requires when it is used from
    // threads other than the main one.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L); // a trace would carry the login
    const CURLcode rc = curl_easy_perform(curl);
    // Both are freed before any throw below, so no path leaves the recipient list or the handle
    // behind.
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    // A server without STARTTLS gets its own message naming the host, instead of libcurl's generic
    // text.
    if (rc == CURLE_USE_SSL_FAILED)
        throw ReportError(
            QStringLiteral("E-posta gönderilmedi: %1 sunucusu şifreli bağlantı (TLS) sunmuyor.").arg(m.host));
    if (rc != CURLE_OK)
        throw ReportError(QStringLiteral("E-posta gönderilemedi: %1")
                              .arg(QString::fromUtf8(*error ? error : curl_easy_strerror(rc))));
}

} // namespace platform::report
