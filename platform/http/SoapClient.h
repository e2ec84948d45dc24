#pragma once
// A SOAP 1.1 client over Qt Network: one call at a time on the UI thread, waiting in a local event
// loop (user input held back) until the reply arrives or the time-out passes. TLS with peer and
// host-name verification against the process's default roots. The address is either given
// directly or taken from a WSDL document (the soap:address of a named service and port). The
// trace handlers see the request before it goes and the reply as it came; a handler that throws
// ends the call with its error. What the service sends (its replies and the WSDL) is read only up
// to kMaxReplyBytes and kMaxXmlDepth.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform::http {

class HttpClient;

// A reply or WSDL longer than this is refused as it arrives.
inline constexpr qint64 kMaxReplyBytes = 8 * 1024 * 1024;
// Elements nested deeper than this are refused, as in the program's other readers.
inline constexpr int kMaxXmlDepth = 256;

// The soap:address of `port` in `service` of the WSDL document `body` (fetched from `wsdl`, which
// only names it in the messages). Throws platform::Error with a Turkish text when the document is
// not well-formed, nested deeper than kMaxXmlDepth or names no such port.
QUrl wsdlAddress(const QByteArray& body, const QString& service, const QString& port, const QUrl& wsdl);

class SoapClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 60000; // HttpClient's

    explicit SoapClient(QObject* parent = nullptr);
    ~SoapClient() override;

    // Direct binding: every call posts to `url`.
    void setURL(const QUrl& url);
    // WSDL binding: the address is the soap:address of `port` in `service` of the document at
    // `wsdlLocation`, read anew at the first call after this.
    void setWSDL(const QUrl& wsdlLocation, const QString& service, const QString& port);
    // The WSDL location of a WSDL binding, empty for a direct one.
    QUrl wsdlLocation() const { return m_wsdl; }

    void setTimeoutMs(int ms);
    int timeoutMs() const;

    // The address the next call posts to (reads the WSDL when bound through one). Throws
    // platform::Error with a Turkish text when the WSDL cannot be read or names no such port.
    QUrl endpoint();

    // Posts `envelope` (UTF-8 XML) with the SOAPAction header; returns the reply body of a 200
    // reply, and of a 500 reply whose type is XML (a SOAP fault, which the caller reads). Any
    // other outcome throws platform::Error with a Turkish text naming the cause.
    QByteArray call(const QByteArray& envelope, const QString& soapAction);

    // Trace handlers (the data module's trace files).
    std::function<void(const QString& requestXml)> beforeExecute;
    std::function<void(const QString& replyXml)> afterExecute;

signals:
    // The request has gone and the call waits for its reply (tests drive the time-out from here).
    void waitStarted();

public slots:
    // The time-out timer's slot: ends the waiting call as timed out.
    void zamanAsimi();

private:
    QUrl readWsdlAddress();

    HttpClient* m_http = nullptr;
    QUrl m_url;
    QUrl m_wsdl;
    QString m_service;
    QString m_port;
    QUrl m_wsdlAddress; // read from m_wsdl
};

} // namespace platform::http
