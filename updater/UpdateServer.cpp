/*
 * Describes the update service from the installation settings: its host and port, a Basic login
 * header, optional extra trusted roots, and an error text when any of these is unusable.
 * fetchUpdateInfo asks it for the information URL and the prepared request. It then applies the
 * two address checks, one to redirects and one to the installer address.
 */
#include "updater/UpdateServer.h"

#include "data/common/KurulumAyar.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkRequest>

namespace gorvalin {

namespace {
// Fixed path of the information endpoint; infoUrl joins it to the configured host.
const QString kInfoPath = QStringLiteral("/api/quilba-v3/app-info-v3.php");
} // namespace

TUpdateServer TUpdateServer::fromSettings() {
    QString ca = kurulum::value(kurulum::GuncellemeCA).trimmed();
    // A relative certificate path is resolved against the folder of the settings file, not the
    // working directory.
    if (!ca.isEmpty() && QFileInfo(ca).isRelative())
        ca = QFileInfo(kurulum::fileName()).absoluteDir().absoluteFilePath(ca);
    return make(kurulum::value(kurulum::GuncellemeSunucu), kurulum::value(kurulum::GuncellemeKullanici),
                kurulum::value(kurulum::GuncellemeSifre), ca);
}

TUpdateServer TUpdateServer::make(const QString& hostAndPort, const QString& user, const QString& password,
                                  const QString& caFile) {
    TUpdateServer s;
    const QString text = hostAndPort.trimmed();
    // The text is parsed as the authority of an https URL: "name:8443" gives host "name" and port
    // 8443. A slash, user info or an empty host is rejected.
    const QUrl url(QStringLiteral("https://") + text);
    if (text.isEmpty() || text.contains(QLatin1Char('/')) || !url.isValid() || url.host().isEmpty() ||
        !url.userInfo().isEmpty()) {
        s.m_error =
            QStringLiteral("Güncelleme sunucusu kurulum ayarlarında tanımlı değil veya geçersiz (%1).")
                .arg(QString::fromLatin1(kurulum::GuncellemeSunucu));
        return s;
    }
    s.m_host = url.host();
    s.m_port = url.port(443);
    // Built even from empty parts (then only ":" is encoded), because the missing-login check
    // below just records an error.
    s.m_authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
    if (!caFile.isEmpty()) {
        // A file that yields no PEM certificate, whether missing or unreadable, sets an error;
        // that error then takes precedence over the missing-login message.
        s.m_extraRoots = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (s.m_extraRoots.isEmpty())
            s.m_error = QStringLiteral("Güvenilen sertifika dosyası okunamadı: %1").arg(caFile);
    }
    // The service answers nothing without its login; say so rather than blame the connection.
    if (s.m_error.isEmpty() && (user.isEmpty() || password.isEmpty()))
        s.m_error =
            QStringLiteral("Güncelleme servisinin kullanıcı adı veya şifresi kurulum ayarlarında tanımlı "
                           "değil (%1, %2).")
                .arg(QString::fromLatin1(kurulum::GuncellemeKullanici),
                     QString::fromLatin1(kurulum::GuncellemeSifre));
    return s;
}

QUrl TUpdateServer::infoUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(m_host);
    // The default port is left out, so the URL is the plain https address.
    if (m_port != 443)
        url.setPort(m_port);
    url.setPath(kInfoPath);
    return url;
}

bool TUpdateServer::isServiceAddress(const QUrl& url) const {
    return isConfigured() && url.isValid() &&
           url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           url.host().compare(m_host, Qt::CaseInsensitive) == 0 && url.port(443) == m_port &&
           url.userInfo().isEmpty();
}

bool TUpdateServer::isDownloadAddress(const QUrl& url) const {
    // Unlike the service check, any https host and port pass; only an unconfigured server, another
    // scheme, an empty host or user info fail.
    return isConfigured() && url.isValid() &&
           url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty() &&
           url.userInfo().isEmpty();
}

QSslConfiguration TUpdateServer::sslConfiguration() const {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    // Starts from the application's default configuration and requires TLS 1.2 or later with peer
    // verification.
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Setting roots stops the on-demand loading of the system ones, so both go in together.
    if (!m_extraRoots.isEmpty())
        conf.setCaCertificates(QSslConfiguration::systemCaCertificates() + m_extraRoots);
    return conf;
}

void TUpdateServer::prepare(QNetworkRequest& request) const {
    request.setSslConfiguration(sslConfiguration());
    // Each redirect is checked by the caller before it is followed (a request with the login stays
    // on the service).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // Caps a redirect chain at five hops; each hop still goes through the caller's check.
    request.setMaximumRedirectsAllowed(5);
    // The login header is added only when the request's own URL is the service, so a request
    // prepared for any other address never carries it.
    if (!m_authorization.isEmpty() && isServiceAddress(request.url()))
        request.setRawHeader("Authorization", m_authorization);
}

} // namespace gorvalin
