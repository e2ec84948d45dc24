#pragma once
// The updater's rules without a window: the products it knows, the release-information request
// (its body, sending it, the reading of its reply).

#include <QByteArray>
#include <QChar>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace gorvalin {

class TUpdateServer;

// One row of the products the updater can update.
struct TProductRow {
    QString programID;
    QString appExeName; // executable file name (no ".exe" on this platform)
    QString appRegName; // registry name under "SOFTWARE\Sorvanta\"
    QString titleLine;  // first line of the product memo
    QString defaultDir; // default installation folder
};

// The row whose programID equals `programID` exactly; an unknown id gives a row with only the id.
TProductRow productFor(const QString& programID);
// The executable ended before the download, chosen by the lower-case id; "" for an unknown id.
QString productExeForLowerId(const QString& programID);

// A Windows folder "C:\Sorvanta\<rest>" of the products becomes $HOME/Sorvanta/<rest> here.
QString homeFolder(const QString& lastParts);

// The version number as the identity file holds it, read with the given decimal separator (as
// StrToFloat does: no thousands, no other separator); false when it does not read.
bool readVersionNumber(const QString& text, QChar decimalSeparator, double& value);
// The shortest text that reads back as `value`, with the given decimal separator ("4,3").
QString versionNumberText(double value, QChar decimalSeparator);

struct TUpdateRequest {
    QString programID;
    QString programAdi;
    QString surumid; // already as text ("4,3")
    QString surumText;
    QString dbType;
};

// The JSON text of the release-information request, members in their fixed order.
QString updateInfoJson(const TUpdateRequest& request);
// The request body: the JSON text as Base64 (76-character lines) in UTF-8.
QByteArray updateInfoBody(const TUpdateRequest& request);

struct TUpdateReply {
    QString srm;        // release number as text
    QString srmtxt;     // release text
    QString apptitle;   // product title
    QString updateUrl1; // installer address, trimmed
};

enum class ReplyError { None, NotBase64, NotJson, NoAppInfo, NoDownloadUrl };

// Reads a reply body (Base64 of UTF-8 JSON with the object "appinfo"). A reply without
// "appinfo" or without a download address is an error.
ReplyError parseUpdateInfoReply(const QByteArray& body, TUpdateReply& reply);
// A short reason for the log (never shown as the user message).
QString replyErrorText(ReplyError error);

// What the release-information request came to.
struct TUpdateInfoResult {
    bool ok = false;
    TUpdateReply info; // the reply, when ok
    // Why the request was refused on purpose, for the user; "" for an ordinary failure (logged).
    QString refusal;
};

// Posts the request to the service `server` names and reads the reply, waiting in a local event
// loop at most `timeoutMs`. A redirect off the service, a certificate that does not verify, an
// HTTP error, an unconfigured service and an installer address that is no download address are
// refusals. While it waits, `*running` holds the reply, so that the caller can abort it.
// The release information is a few hundred bytes; a reply past this is no release information and
// is not read further.
inline constexpr qint64 kMaxInfoReplyBytes = 256 * 1024;

TUpdateInfoResult fetchUpdateInfo(QNetworkAccessManager& nam, const TUpdateServer& server,
                                  const TUpdateRequest& request, int timeoutMs,
                                  QNetworkReply** running = nullptr);

} // namespace gorvalin
