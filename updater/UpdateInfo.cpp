/*
 * Builds the Base64 JSON release-information request, posts it and turns the reply into one of
 * three results: ok, a refusal meant for the user, or a silent failure that is only logged.
 * Product rows and folders come from fixed tables keyed by program id, and version numbers are
 * read and written with a decimal separator the caller chooses. fetchUpdateInfo relies on
 * TUpdateServer for the URL, TLS settings, login header and address checks, and on
 * parseUpdateInfoReply for the body. It classifies the reply in a fixed order before any field is
 * trusted.
 */
#include "updater/UpdateInfo.h"

#include "data/common/JsonWriter.h"
#include "data/common/zvk_guvenlik.h"
#include "platform/http/HttpText.h"
#include "platform/locale/Locale.h"
#include "updater/UpdateServer.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cmath>

namespace gorvalin {

namespace {

// Turns a JSON member into text whatever its type: numbers go through the locale's float
// formatting, booleans become "True"/"False", and null, arrays, objects or a missing member become
// empty.
QString textOf(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return platform::locale::floatToStr(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}

} // namespace

// Compares the id case-sensitively, so the same id in another case falls to the unknown row, which
// has an empty name, title and folder.
TProductRow productFor(const QString& programID) {
    if (programID == QLatin1String("Quilba3"))
        return {programID, QStringLiteral("Marvesta"), QStringLiteral("QuilbaV3"),
                QStringLiteral("Quilba V3 Program Güncellemesi"), homeFolder(QStringLiteral("QuilbaV3"))};
    if (programID == QLatin1String("Pendra4"))
        return {programID, QStringLiteral("Pendra4"), QStringLiteral("Pendra4"),
                QStringLiteral("Pendra4 Program Güncellemesi"), homeFolder(QStringLiteral("Pendra4"))};
    if (programID == QLatin1String("Drevon"))
        return {programID, QStringLiteral("Lumetra"), QStringLiteral("Drevon"),
                QStringLiteral("Velmora Program Güncellemesi"), homeFolder(QStringLiteral("Drevon"))};
    TProductRow unknown;
    unknown.programID = programID;
    return unknown;
}

// Lower-cases the id first, so any letter case of the three known ids matches; unlike productFor,
// it returns only the executable name.
QString productExeForLowerId(const QString& programID) {
    const QString id = programID.toLower();
    if (id == QLatin1String("quilba3"))
        return QStringLiteral("Marvesta");
    if (id == QLatin1String("drevon"))
        return QStringLiteral("Lumetra");
    if (id == QLatin1String("pendra4"))
        return QStringLiteral("Pendra4");
    return {};
}

// An empty lastParts gives the root folder itself, with no trailing slash.
QString homeFolder(const QString& lastParts) {
    QString folder = QDir::homePath() + QStringLiteral("/Sorvanta");
    if (!lastParts.isEmpty())
        folder += QLatin1Char('/') + lastParts;
    return folder;
}

bool readVersionNumber(const QString& text, QChar decimalSeparator, double& value) {
    // Surrounding spaces are ignored; an empty or blank text fails and leaves value untouched.
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // StrToFloat accepts only the configured separator: with "," a "4.3" does not read.
    if (decimalSeparator != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return false;
        t.replace(decimalSeparator, QLatin1Char('.'));
    }
    bool ok = false;
    const double v = t.toDouble(&ok); // C locale, no group separators
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString versionNumberText(double value, QChar decimalSeparator) {
    // Uses the shortest digits that read back exactly: 4.3 gives "4.3" and 4.0 gives "4"; the dot
    // is then swapped for the separator.
    QString t = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (decimalSeparator != QLatin1Char('.'))
        t.replace(QLatin1Char('.'), decimalSeparator);
    return t;
}

QString updateInfoJson(const TUpdateRequest& request) {
    jsonwriter::Nesne w;
    // Members are written in this order. "islem" and "error" are constants; the others come
    // straight from the request.
    w.member(QStringLiteral("islem"), QStringLiteral("updateinfo"))
        .member(QStringLiteral("programid"), request.programID, QStringLiteral(" "))
        .member(QStringLiteral("programadi"), request.programAdi)
        .member(QStringLiteral("surumid"), request.surumid)
        .member(QStringLiteral("surumText"), request.surumText)
        .member(QStringLiteral("dbtype"), request.dbType)
        .member(QStringLiteral("error"), QStringLiteral("0"));
    return w.text();
}

QByteArray updateInfoBody(const TUpdateRequest& request) {
    // The JSON is Base64-encoded from its UTF-8 form, and the Base64 text is then sent as UTF-8
    // bytes.
    return fnk_Base64EncodeUTF8(updateInfoJson(request)).toUtf8();
}

ReplyError parseUpdateInfoReply(const QByteArray& body, TUpdateReply& reply) {
    QByteArray json;
    // The body is read as Latin-1 before decoding; Base64 text is ASCII, so a valid reply loses
    // nothing.
    if (!base64TryDecode(QString::fromLatin1(body), json))
        return ReplyError::NotBase64;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A parse error and a valid non-object document, such as an array, both count as NotJson.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return ReplyError::NotJson;
    const QJsonValue appinfo = doc.object().value(QStringLiteral("appinfo"));
    if (!appinfo.isObject())
        return ReplyError::NoAppInfo;
    const QJsonObject info = appinfo.toObject();
    // Fields fill a local copy, and reply is assigned only on success, so on any error the
    // caller's record stays as it was.
    TUpdateReply r;
    r.srm = textOf(info.value(QStringLiteral("srm")));
    r.srmtxt = textOf(info.value(QStringLiteral("srmtxt")));
    r.apptitle = textOf(info.value(QStringLiteral("apptitle")));
    // Only the address is trimmed and required; srm, srmtxt and apptitle may come back empty.
    r.updateUrl1 = textOf(info.value(QStringLiteral("updateUrl1"))).trimmed();
    if (r.updateUrl1.isEmpty())
        return ReplyError::NoDownloadUrl;
    reply = r;
    return ReplyError::None;
}

QString replyErrorText(ReplyError error) {
    switch (error) {
    case ReplyError::None:
        return QStringLiteral("ok");
    case ReplyError::NotBase64:
        return QStringLiteral("reply is not Base64");
    case ReplyError::NotJson:
        return QStringLiteral("reply is not a JSON object");
    case ReplyError::NoAppInfo:
        return QStringLiteral("reply has no appinfo object");
    case ReplyError::NoDownloadUrl:
        return QStringLiteral("reply has no download address");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

TUpdateInfoResult fetchUpdateInfo(QNetworkAccessManager& nam, const TUpdateServer& server,
                                  const TUpdateRequest& body, int timeoutMs, QNetworkReply** running) {
    TUpdateInfoResult result;
    // An unconfigured server gets no request at all; its own error text becomes the refusal.
    if (!server.isConfigured()) {
        result.refusal = server.configurationError();
        return result;
    }
    QNetworkRequest request(server.infoUrl());
    // prepare reads the URL set just above to decide whether the login header goes on; the headers
    // below are added after it.
    server.prepare(request);
    request.setRawHeader("User-Agent", "sorvanta-0");
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Content-Encoding", "utf-8");

    QNetworkReply* reply = nam.post(request, updateInfoBody(body));
    // Published at once so the caller can abort while the loop below runs; it is cleared again
    // before the reply is deleted.
    if (running != nullptr)
        *running = reply;
    bool timedOut = false;
    bool tooLarge = false;
    QUrl refusedRedirect;
    QList<QSslError> sslErrors;
    // The lambdas capture these locals by reference and use reply as their context. Under the
    // user-verified policy, a redirect is followed only when redirectAllowed is emitted, so an
    // address off the service aborts the reply and is kept for the refusal.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& to) {
        if (server.isServiceAddress(to)) {
            emit reply->redirectAllowed();
        } else {
            refusedRedirect = to;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        // The flag makes the abort happen once even though progress signals keep arriving; a reply
        // passing 262144 bytes is cut at the first signal beyond that size.
        if (received > kMaxInfoReplyBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [&](const QList<QSslError>& errors) { sslErrors += errors; });
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    // The timer aborts the reply instead of leaving the loop itself, so finished still fires and
    // the loop always ends the same way.
    QObject::connect(&timeout, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    // A reply that has already finished would not emit finished again, so the loop runs only while
    // the reply is still open.
    if (!reply->isFinished())
        loop.exec();
    if (!reply->isFinished())
        reply->abort(); // the loop was ended by the application quitting
    if (running != nullptr)
        *running = nullptr;
    // A closed reply is not read. Every value is taken before deleteLater, after which the reply
    // is not touched.
    const QByteArray data = reply->isOpen() ? reply->readAll() : QByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString httpReason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QString errorText = reply->errorString();
    reply->deleteLater();

    // Causes the user can act on are named; only a plain connection failure gets the general text.
    const QString failed = QStringLiteral("Güncelleme bilgisi alınamadı.\r");
    // Each abort above leaves an operation-cancelled error code, so the flags are tested before
    // the error code to report the real cause.
    if (!refusedRedirect.isEmpty()) {
        result.refusal =
            failed + QStringLiteral("Güncelleme servisi izin verilmeyen bir adrese yönlendirdi: %1")
                         .arg(refusedRedirect.toDisplayString());
        return result;
    }
    if (!sslErrors.isEmpty()) {
        result.refusal =
            failed + QStringLiteral("Güncelleme sunucusunun (%1) sertifikası doğrulanamadı: %2.\rAranızda "
                                    "bağlantıyı inceleyen bir ara sunucu (proxy) varsa güncelleme "
                                    "sunucusuna onun dışından bağlanın.")
                         .arg(server.host(), platform::http::certificateProblem(sslErrors));
        return result;
    }
    // Status 0 means no HTTP answer arrived, and after a timeout the status is not used; a 404,
    // for example, becomes a refusal carrying the status text.
    if (!timedOut && httpStatus != 0 && httpStatus != 200) {
        result.refusal = failed + QStringLiteral("Güncelleme servisi isteği yanıtlamadı (%1).")
                                      .arg(platform::http::httpStatusText(httpStatus, httpReason));
        return result;
    }
    // Too-large, timed-out, failed or unreadable replies only log and return ok false with an
    // empty refusal.
    if (tooLarge) {
        qWarning("Gorvalin: release reply is larger than %lld bytes", kMaxInfoReplyBytes);
        return result;
    }
    if (timedOut || error != QNetworkReply::NoError) {
        qWarning("Gorvalin: release request failed: %s", timedOut ? "timed out" : qPrintable(errorText));
        return result;
    }
    const ReplyError replyError = parseUpdateInfoReply(data, result.info);
    if (replyError != ReplyError::None) {
        qWarning("Gorvalin: %s", qPrintable(replyErrorText(replyError)));
        return result;
    }
    // Checked after parsing, and any https host without user info passes, not only the service
    // host; this refusal has no general first line.
    if (!server.isDownloadAddress(QUrl(result.info.updateUrl1))) {
        result.refusal =
            QStringLiteral("Güncelleme adresi güvenli değil, indirme yapılmayacak.\rYalnızca https "
                           "adreslerinden indirme yapılabilir.\rAdres : %1")
                .arg(result.info.updateUrl1);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace gorvalin
