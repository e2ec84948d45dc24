// Mail with the report attached: the message as built, the settings refused before any connection,
// and a server without TLS, which must never see the login, the sender or the report.

#include "platform/report/ReportError.h"
#include "platform/report/SmtpMail.h"
#include "tests/support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

using namespace platform::report;

namespace {

// A one-connection SMTP server on 127.0.0.1 that records what the client says.
class FakeSmtp {
public:
    explicit FakeSmtp(bool offerStartTls) : m_offerStartTls(offerStartTls) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 1);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The thread is joined before the listening socket is closed, so serve() never polls a closed
    // descriptor; if no client ever connects, this waits out the 30-second poll.
    ~FakeSmtp() {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    // Every byte the client sent, once it has hung up.
    std::string finish() {
        // Joining first means `heard` is no longer written by the serving thread when it is
        // returned, and holds everything up to the client's hang-up or QUIT.
        if (m_thread.joinable())
            m_thread.join();
        return heard;
    }
    int port = 0;

private:
    // Written only by the serving thread and read only after the join in finish(), which orders
    // every read after every write.
    std::string heard;

    // MSG_NOSIGNAL keeps a client that has already hung up from raising SIGPIPE in the test
    // process; the send result is ignored.
    void say(int fd, const char* text) { (void)::send(fd, text, std::strlen(text), MSG_NOSIGNAL); }
    void serve() {
        pollfd p{m_listen, POLLIN, 0};
        // One client is accepted at most, and only if it connects within 30 seconds; otherwise
        // serve() returns and `heard` stays empty.
        if (::poll(&p, 1, 30000) <= 0)
            return;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        say(fd, "220 fake ESMTP\r\n");
        std::string line;
        char c;
        // Bytes are read one at a time so each lands in `heard`, and an answer goes out only once
        // a whole line ending in '\n' has come; the loop ends on hang-up, 30 seconds of silence,
        // or QUIT.
        for (;;) {
            pollfd q{fd, POLLIN, 0};
            if (::poll(&q, 1, 30000) <= 0 || ::recv(fd, &c, 1, 0) != 1)
                break;
            heard += c;
            line += c;
            if (c != '\n')
                continue;
            // rfind(x, 0) == 0 tests for a prefix. Both EHLO answers offer AUTH, so only STARTTLS
            // differs; after STARTTLS the server sends plain text where a handshake should begin.
            // Every other command, AUTH, MAIL FROM and DATA included, gets "250 ok", so nothing
            // the server says stops the client from sending them.
            if (line.rfind("EHLO", 0) == 0)
                say(fd, m_offerStartTls ? "250-fake\r\n250-STARTTLS\r\n250 AUTH PLAIN LOGIN\r\n"
                                        : "250-fake\r\n250 AUTH PLAIN LOGIN\r\n");
            else if (line.rfind("STARTTLS", 0) == 0)
                say(fd, "220 go ahead\r\nthis is no TLS handshake\r\n");
            else if (line.rfind("QUIT", 0) == 0) {
                say(fd, "221 bye\r\n");
                break;
            } else
                say(fd, "250 ok\r\n");
            line.clear();
        }
        ::close(fd);
    }
    bool m_offerStartTls;
    int m_listen = -1;
    std::thread m_thread;
};

// Valid settings shared by the tests, which change only the port or the field under test; the
// password and login are the strings later searched for in what the server heard.
SmtpMessage message() {
    SmtpMessage m;
    m.host = "127.0.0.1";
    m.login = "muhasebe@example.test";
    m.password = "Gizli-Parola-123";
    m.fromAddress = "muhasebe@example.test";
    m.fromName = "Işık Ltd";
    m.to = {"alici@example.test"};
    m.subject = "Cari Hesap Kartı";
    m.body = "Rapor ektedir.";
    m.timeoutSeconds = 20;
    return m;
}

TEST(SmtpMail, AServerWithoutTlsHearsNeitherTheLoginNorTheReport) {
    for (const bool offersStartTls : {false, true}) {
        SCOPED_TRACE(offersStartTls ? "STARTTLS offered, then no TLS" : "no STARTTLS");
        FakeSmtp server(offersStartTls);
        SmtpMessage m = message();
        m.port = server.port;
        QString error;
        try {
            sendSmtp(m);
        } catch (const ReportError& e) {
            error = e.message();
        }
        // Called only after sendSmtp has thrown or returned; the serving loop ends when the client
        // closes its connection or stays silent for 30 seconds.
        const std::string heard = server.finish();
        EXPECT_FALSE(error.isEmpty()) << "refused, not reported as sent";
        // Only the server without STARTTLS must be named in the error as lacking TLS; with
        // STARTTLS offered, the failure comes from the broken handshake and its wording is left
        // open.
        if (!offersStartTls) {
            EXPECT_TRUE(error.contains("TLS")) << error.toStdString();
        }
        EXPECT_FALSE(error.contains("Gizli-Parola-123"));
        // EHLO having arrived proves a connection was made, so the missing commands below are the
        // client holding back, not a failed connect.
        EXPECT_NE(heard.find("EHLO"), std::string::npos) << heard;
        for (const char* secret : {"AUTH", "MAIL FROM", "DATA", "Gizli", "R2l6bGk"}) // base64 of "Gizli"
            EXPECT_EQ(heard.find(secret), std::string::npos) << secret << " in: " << heard;
    }
}

// Each case changes one field of the valid message and expects a ReportError naming the problem;
// the last puts a CRLF and a second RCPT TO command inside an address.
TEST(SmtpMail, IncompleteOrUnsafeSettingsAreRefusedBeforeAnyConnection) {
    struct Case {
        const char* what;
        std::function<void(SmtpMessage&)> change;
        const char* mentions;
    } cases[] = {
        {"no host", [](SmtpMessage& m) { m.host = " "; }, "SMTP sunucusu"},
        {"bad sender", [](SmtpMessage& m) { m.fromAddress = "muhasebe"; }, "gönderen adresi"},
        {"no recipient", [](SmtpMessage& m) { m.to.clear(); }, "alıcı adresi yok"},
        {"placeholder", [](SmtpMessage& m) { m.to = {"Alıcı Adresi"}; }, "alıcı adresi geçersiz"},
        {"injected command", [](SmtpMessage& m) { m.to = {"a@b.test>\r\nRCPT TO:<x@y.test"}; },
         "alıcı adresi geçersiz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpMessage m = message();
        m.port = 1; // nothing listens there: a connection attempt would fail differently
        c.change(m);
        try {
            sendSmtp(m);
            // Reached only when sendSmtp returns normally, which every case here must not do.
            ADD_FAILURE() << "sent";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.message().toStdString();
        }
    }
}

// A fixed date and the boundary "SINIR" make the headers and the closing line comparable as exact
// bytes.
TEST(SmtpMail, TheMessageCarriesTheReportAsABase64Attachment) {
    testenv::ProgramFolder folder;
    QByteArray pdf("%PDF-1.6\n");
    // i % 256 over 300 bytes covers every byte value 0 to 255, so any lossy or text-mode encoding
    // of the attachment would show.
    for (int i = 0; i < 300; ++i)
        pdf.append(char(i % 256));
    {
        QFile f(folder.file("Cari Kartı.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
    }
    SmtpMessage m = message();
    m.attachment = folder.file("Cari Kartı.pdf");
    const QByteArray mime = buildMimeMessage(m, QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC), "SINIR");
    // Only the date and time are compared; the zone text that follows is left open.
    EXPECT_TRUE(mime.startsWith("Date: Fri, 01 Mar 2024 09:30:00 "));
    // The non-ASCII display name and subject must arrive as RFC 2047 B-words of their UTF-8 bytes.
    EXPECT_TRUE(mime.contains("From: =?UTF-8?B?" + QString("Işık Ltd").toUtf8().toBase64() +
                              "?= <muhasebe@example.test>\r\n"));
    EXPECT_TRUE(mime.contains("To: <alici@example.test>\r\n"));
    EXPECT_TRUE(
        mime.contains("Subject: =?UTF-8?B?" + QString("Cari Hesap Kartı").toUtf8().toBase64() + "?=\r\n"));
    EXPECT_TRUE(mime.contains("Content-Type: multipart/mixed; boundary=\"SINIR\""));
    EXPECT_TRUE(mime.endsWith("--SINIR--\r\n"));
    const qsizetype at = mime.indexOf("Content-Disposition: attachment");
    ASSERT_GT(at, 0);
    // The attachment body runs from the blank line after its Content-Disposition header to the
    // closing boundary.
    const qsizetype start = mime.indexOf("\r\n\r\n", at) + 4;
    const qsizetype end = mime.indexOf("--SINIR--", start);
    QByteArray encoded = mime.mid(start, end - start);
    // Splitting on '\n' leaves the '\r' on each line, so 77 allows 76 base64 characters per line.
    for (const QByteArray& line : encoded.split('\n'))
        EXPECT_LE(line.size(), 77);
    encoded.replace("\r\n", "");
    // With the line breaks dropped, decoding must give back the file byte for byte.
    EXPECT_EQ(QByteArray::fromBase64(encoded), pdf);
    EXPECT_FALSE(mime.contains("Gizli"));

    // A missing attachment must throw rather than produce a message without it.
    m.attachment = folder.file("yok.pdf");
    EXPECT_THROW(buildMimeMessage(m, QDateTime::currentDateTime(), "X"), ReportError);
}

} // namespace
