#pragma once
// The update service as the installation configures it: its host, its login and the TLS rules
// every request of the updater follows. The login goes only to this host.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QUrl>

class QNetworkRequest;

namespace gorvalin {

class TUpdateServer {
public:
    // From the installation settings (kurulum::GuncellemeSunucu, GuncellemeKullanici,
    // GuncellemeSifre and the optional GuncellemeCA).
    static TUpdateServer fromSettings();
    // `hostAndPort` is "host" or "host:port"; `caFile` a PEM file of extra trusted roots ("" none).
    static TUpdateServer make(const QString& hostAndPort, const QString& user, const QString& password,
                              const QString& caFile = {});

    // "" when usable, otherwise the Turkish reason.
    QString configurationError() const { return m_error; }
    bool isConfigured() const { return m_error.isEmpty(); }

    QString host() const { return m_host; }
    int port() const { return m_port; }
    QUrl infoUrl() const;

    // True for an https address on this very host and port; only such addresses get the login.
    bool isServiceAddress(const QUrl& url) const;
    // An address an installer may come from: the service, or any other https host (a release
    // mirror), whose certificate is verified as the service's is. No login goes to a mirror.
    bool isDownloadAddress(const QUrl& url) const;

    // TLS 1.2 or later, peer and host name verified against the system roots plus the extra ones.
    QSslConfiguration sslConfiguration() const;
    // Sets TLS, the login header (when a user is configured) and the redirect check policy.
    void prepare(QNetworkRequest& request) const;

private:
    QString m_host;
    int m_port = 443;
    QByteArray m_authorization;
    QList<QSslCertificate> m_extraRoots;
    QString m_error;
};

} // namespace gorvalin
