#include "platform/http/SoapClient.h"

#include "platform/Error.h"
#include "platform/http/HttpText.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QXmlStreamReader>

namespace platform::http {

namespace {

const QString kWsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString kWsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

QSslConfiguration tlsConfiguration() {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return conf;
}

QString addressText(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

} // namespace

SoapClient::SoapClient(QObject* parent) : QObject(parent) {
    m_network = new QNetworkAccessManager(this);
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SoapClient::zamanAsimi);
}

SoapClient::~SoapClient() = default;

void SoapClient::setURL(const QUrl& url) {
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
        if (!m_url.isValid() || m_url.scheme().isEmpty() || m_url.host().isEmpty())
            throw Error(QStringLiteral("SOAP servis adresi geçersiz: %1").arg(m_url.toString()));
        return m_url;
    }
    if (m_wsdlAddress.isEmpty())
        m_wsdlAddress = readWsdlAddress();
    return m_wsdlAddress;
}

QUrl SoapClient::readWsdlAddress() {
    if (!m_wsdl.isValid() || m_wsdl.scheme().isEmpty() || m_wsdl.host().isEmpty())
        throw Error(QStringLiteral("WSDL adresi geçersiz: %1").arg(m_wsdl.toString()));
    QNetworkRequest request(m_wsdl);
    request.setSslConfiguration(tlsConfiguration());
    int status = 0;
    QString type;
    const QByteArray body = transfer(m_network->get(request), status, type);
    if (status != 200)
        throw Error(
            QStringLiteral("WSDL okunamadı (%1): %2").arg(addressText(m_wsdl), httpStatusText(status, {})));

    QXmlStreamReader xml(body);
    bool inService = false;
    bool inPort = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.namespaceUri() == kWsdlNs && xml.name() == u"service")
                inService = xml.attributes().value(QLatin1String("name")) == m_service;
            else if (inService && xml.namespaceUri() == kWsdlNs && xml.name() == u"port")
                inPort = xml.attributes().value(QLatin1String("name")) == m_port;
            else if (inPort && xml.namespaceUri() == kWsdlSoapNs && xml.name() == u"address") {
                const QUrl address(xml.attributes().value(QLatin1String("location")).toString().trimmed());
                if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty())
                    break;
                return address;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"service")
                inService = false;
            else if (xml.name() == u"port")
                inPort = false;
        }
    }
    if (xml.hasError())
        throw Error(QStringLiteral("WSDL okunamadı (%1): %2").arg(addressText(m_wsdl), xml.errorString()));
    throw Error(QStringLiteral("WSDL belgesinde %1 servisinin %2 kapısına adres yok (%3).")
                    .arg(m_service, m_port, addressText(m_wsdl)));
}

QByteArray SoapClient::call(const QByteArray& envelope, const QString& soapAction) {
    const QUrl address = endpoint();
    if (beforeExecute)
        beforeExecute(QString::fromUtf8(envelope));

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", '"' + soapAction.toUtf8() + '"');
    if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        request.setSslConfiguration(tlsConfiguration());
    int status = 0;
    QString type;
    const QByteArray body = transfer(m_network->post(request, envelope), status, type);
    if (afterExecute)
        afterExecute(QString::fromUtf8(body));
    if (status == 200 || (status == 500 && type.contains(QLatin1String("xml"), Qt::CaseInsensitive)))
        return body;
    throw Error(QStringLiteral("SOAP servisi beklenmeyen bir yanıt verdi (%1): %2")
                    .arg(addressText(address), httpStatusText(status, {})));
}

QByteArray SoapClient::transfer(QNetworkReply* reply, int& status, QString& contentType) {
    if (m_waiting != nullptr) {
        reply->abort();
        reply->deleteLater();
        throw Error(QStringLiteral("SOAP servisine giden başka bir istek sürüyor."));
    }
    QList<QSslError> sslErrors;
    connect(reply, &QNetworkReply::sslErrors, this,
            [&sslErrors](const QList<QSslError>& e) { sslErrors += e; });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    m_waiting = reply;
    m_timedOut = false;
    m_timer->start(m_timeoutMs);
    emit waitStarted();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_timer->stop();
    m_waiting = nullptr;

    const QUrl url = reply->url();
    const auto error = reply->error();
    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const QString errorText = reply->errorString();
    reply->deleteLater();

    if (m_timedOut)
        throw Error(QStringLiteral("SOAP servisi %1 saniye içinde yanıt vermedi (%2).")
                        .arg(m_timeoutMs / 1000)
                        .arg(addressText(url)));
    if (!sslErrors.isEmpty())
        throw Error(QStringLiteral("%1 sunucusunun sertifikası doğrulanamadı: %2")
                        .arg(url.host(), certificateProblem(sslErrors)));
    // HTTP error statuses come as content (2xx codes) and server (4xx codes) errors; the caller
    // reads their status. Anything else ended the exchange before a whole reply came.
    const bool httpStatusError =
        (error >= QNetworkReply::ContentAccessDenied && error < QNetworkReply::ProtocolUnknownError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    if (error != QNetworkReply::NoError && !(httpStatusError && status > 0))
        throw Error(QStringLiteral("SOAP servisine bağlanılamadı (%1): %2").arg(addressText(url), errorText));
    return body;
}

void SoapClient::zamanAsimi() {
    if (m_waiting == nullptr)
        return;
    m_timedOut = true;
    m_waiting->abort();
}

} // namespace platform::http
