/*
 * Sends SOAP envelopes through one owned HttpClient, whose reply cap and waitStarted signal are
 * wired at construction. The target comes from endpoint: either a URL set directly, or the
 * soap:address read from a WSDL document on first use and kept in m_wsdlAddress until setURL or
 * setWSDL clears it. call runs endpoint, the before trace, the post and the after trace, then
 * judges the status. zamanAsimi forwards to the HttpClient's slot.
 */
#include "platform/http/SoapClient.h"

#include "platform/Error.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpText.h"

#include <QNetworkRequest>
#include <QXmlStreamReader>

namespace platform::http {

namespace {

const QString kWsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString kWsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

QString addressText(const QUrl& url) {
    return HttpClient::addressText(url);
}

} // namespace

// One streaming pass: it tracks being inside the wanted wsdl:service and, within it, the wanted
// wsdl:port, and returns the first soap:address met there. Name attributes compare exactly, case
// included, and end tags reset the flags by local name only.
QUrl wsdlAddress(const QByteArray& body, const QString& service, const QString& port, const QUrl& wsdl) {
    QXmlStreamReader xml(body);
    bool inService = false;
    bool inPort = false;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Depth rises on each start tag and falls on each end tag, so it measures current
            // nesting: 257 elements nested inside each other throw.
            if (++depth > kMaxXmlDepth)
                throw Error(QStringLiteral("WSDL okunamadı (%1): öğeler en çok %2 düzey iç içe olabilir.")
                                .arg(addressText(wsdl))
                                .arg(kMaxXmlDepth));
            if (xml.namespaceUri() == kWsdlNs && xml.name() == u"service")
                inService = xml.attributes().value(QLatin1String("name")) == service;
            else if (inService && xml.namespaceUri() == kWsdlNs && xml.name() == u"port")
                inPort = xml.attributes().value(QLatin1String("name")) == port;
            else if (inPort && xml.namespaceUri() == kWsdlSoapNs && xml.name() == u"address") {
                const QUrl address(xml.attributes().value(QLatin1String("location")).toString().trimmed());
                // An address without scheme or host stops the scan and ends in the no-address
                // error below instead of trying a later port.
                if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty())
                    break;
                return address;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == u"service")
                inService = false;
            else if (xml.name() == u"port")
                inPort = false;
        }
    }
    // A malformed document reports the parser's text; reaching the end without a match names the
    // service and port.
    if (xml.hasError())
        throw Error(QStringLiteral("WSDL okunamadı (%1): %2").arg(addressText(wsdl), xml.errorString()));
    throw Error(QStringLiteral("WSDL belgesinde %1 servisinin %2 kapısına adres yok (%3).")
                    .arg(service, port, addressText(wsdl)));
}

SoapClient::SoapClient(QObject* parent) : QObject(parent) {
    m_http = new HttpClient(QStringLiteral("SOAP servisi"), this);
    // The cap covers WSDL fetches and SOAP replies alike, since both go through m_http.
    m_http->setMaxReplyBytes(kMaxReplyBytes);
    connect(m_http, &HttpClient::waitStarted, this, &SoapClient::waitStarted);
}

SoapClient::~SoapClient() = default;

void SoapClient::setTimeoutMs(int ms) {
    m_http->setTimeoutMs(ms);
}

int SoapClient::timeoutMs() const {
    return m_http->timeoutMs();
}

void SoapClient::setURL(const QUrl& url) {
    // The two bindings exclude each other: each setter clears the other's state and the cached
    // address, so the next endpoint call resolves afresh.
    m_url = url;
    m_wsdl.clear();
    m_wsdlAddress.clear();
}

void SoapClient::setWSDL(const QUrl& wsdlLocation, const QString& service, const QString& port) {
    m_wsdl = wsdlLocation;
    m_service = service;
    m_port = port;
    m_wsdlAddress.clear();
    m_url.clear();
}

QUrl SoapClient::endpoint() {
    if (m_wsdl.isEmpty()) {
        // The direct URL is checked on every call. For example "localhost:8080" parses with scheme
        // "localhost" and no host, so it is refused.
        if (!m_url.isValid() || m_url.scheme().isEmpty() || m_url.host().isEmpty())
            throw Error(QStringLiteral("SOAP servis adresi geçersiz: %1").arg(m_url.toString()));
        return m_url;
    }
    // A failed read throws and leaves m_wsdlAddress empty, so the next call tries again.
    if (m_wsdlAddress.isEmpty())
        m_wsdlAddress = readWsdlAddress();
    return m_wsdlAddress;
}

QUrl SoapClient::readWsdlAddress() {
    if (!m_wsdl.isValid() || m_wsdl.scheme().isEmpty() || m_wsdl.host().isEmpty())
        throw Error(QStringLiteral("WSDL adresi geçersiz: %1").arg(m_wsdl.toString()));
    const HttpClient::Reply reply = m_http->get(QNetworkRequest(m_wsdl));
    // Only 200 is accepted; a 3xx, which HttpClient does not follow, also ends here.
    if (reply.status != 200)
        throw Error(QStringLiteral("WSDL okunamadı (%1): %2")
                        .arg(addressText(m_wsdl), httpStatusText(reply.status, {})));
    return wsdlAddress(reply.body, m_service, m_port, m_wsdl);
}

QByteArray SoapClient::call(const QByteArray& envelope, const QString& soapAction) {
    const QUrl address = endpoint();
    // The trace runs after the address is resolved, so a WSDL failure leaves no trace, and a
    // handler that throws stops the call before anything is posted.
    if (beforeExecute)
        beforeExecute(QString::fromUtf8(envelope));

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // The action goes in double quotes; an empty action sends a pair of empty quotes.
    request.setRawHeader("SOAPAction", '"' + soapAction.toUtf8() + '"');
    const HttpClient::Reply reply = m_http->post(request, envelope);
    // The after trace sees every body that arrived, including ones refused below.
    if (afterExecute)
        afterExecute(QString::fromUtf8(reply.body));
    // A 500 whose type contains "xml" is a SOAP fault returned for the caller to read; a 500 with
    // text/html throws.
    if (reply.status == 200 ||
        (reply.status == 500 && reply.contentType.contains(QLatin1String("xml"), Qt::CaseInsensitive)))
        return reply.body;
    throw Error(QStringLiteral("SOAP servisi beklenmeyen bir yanıt verdi (%1): %2")
                    .arg(addressText(address), httpStatusText(reply.status, {})));
}

void SoapClient::zamanAsimi() {
    m_http->zamanAsimi();
}

} // namespace platform::http
