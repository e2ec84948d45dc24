// The updater's rules without a window: products, the request body, the reply, the version text
// and which addresses may receive the service login.

#include "platform/locale/Locale.h"
#include "updater/UpdateInfo.h"
#include "updater/UpdateServer.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace gorvalin;

namespace {

// Fields in aggregate order; the version id uses a comma as its decimal separator and the version
// text uses dots.
TUpdateRequest pendraRequest() {
    return {QStringLiteral("Pendra4"), QStringLiteral("Sorvanta Pendra4"), QStringLiteral("4,3"),
            QStringLiteral("4.3.56"), QStringLiteral("Access")};
}

// Single-line base64 with no line breaks, used to hand parseUpdateInfoReply bodies built in the
// test.
QByteArray base64Of(const QByteArray& json) {
    return json.toBase64();
}

} // namespace

// The comparison is byte for byte, so the space after the programid entry and the constant
// "error":"0" are part of the required format.
TEST(UpdateRequest, JsonTextIsExactlyTheServicesFormat) {
    EXPECT_EQ(
        updateInfoJson(pendraRequest()),
        QStringLiteral(R"({"islem":"updateinfo","programid":"Pendra4", "programadi":"Sorvanta Pendra4",)"
                       R"("surumid":"4,3","surumText":"4.3.56","dbtype":"Access","error":"0"})"));
}

// Quotes, a backslash, control characters and a dbType shaped to close its string and add its own
// error key.
TEST(UpdateRequest, ValuesThatWouldBreakTheTextAreEscaped) {
    TUpdateRequest r = pendraRequest();
    r.programAdi = QStringLiteral("Sorvanta \"Pendra\" 4 \\ Ş");
    r.surumText = QStringLiteral("4.3\n\t\x01");
    r.dbType = QStringLiteral("Access\",\"error\":\"1");
    const QString json = updateInfoJson(r);

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    const QJsonObject o = doc.object();
    // Seven keys and an error value of "0" show that the crafted dbType stayed one string value
    // and neither added nor overrode a key.
    EXPECT_EQ(o.size(), 7);
    EXPECT_EQ(o.value(QStringLiteral("programadi")).toString(), r.programAdi);
    EXPECT_EQ(o.value(QStringLiteral("surumText")).toString(), r.surumText);
    EXPECT_EQ(o.value(QStringLiteral("dbtype")).toString(), r.dbType);
    EXPECT_EQ(o.value(QStringLiteral("error")).toString(), QStringLiteral("0"));
    EXPECT_TRUE(json.contains(QStringLiteral(R"("surumText":"4.3\n\t\u0001")"))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("Ş"))); // written as UTF-8, not escaped
}

// Every line but the last is 76 base64 characters plus \r, split on \n; removing the CRLF pairs
// must decode back to exactly the JSON text.
TEST(UpdateRequest, BodyIsBase64OfTheJsonInLinesOf76) {
    const QByteArray body = updateInfoBody(pendraRequest());
    const QList<QByteArray> lines = body.split('\n');
    ASSERT_GT(lines.size(), 1);
    for (int i = 0; i + 1 < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r'));
        EXPECT_EQ(lines[i].size(), 77); // 76 characters and the carriage return
    }
    QByteArray joined = body;
    joined.replace("\r\n", "");
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(joined)), updateInfoJson(pendraRequest()));
}

TEST(VersionNumber, ReadsOnlyWithTheRegionalSeparatorAndWritesItBack) {
    struct Case {
        const char* text;
        char separator;
        bool reads;
        const char* written; // what the request carries
    };
    // Only the given separator is read: "4.3" fails with a comma, "1.234,5" fails because of the
    // dot group mark, " 5 " reads despite its spaces, and any failure writes back "0".
    const Case cases[] = {
        {"4,3", ',', true, "4,3"},    {"4.3", ',', false, "0"},      {"4.3", '.', true, "4.3"},
        {"", ',', false, "0"},        {"abc", ',', false, "0"},      {" 5 ", ',', true, "5"},
        {"1.234,5", ',', false, "0"}, {"-0,25", ',', true, "-0,25"},
    };
    for (const Case& c : cases) {
        double v = 0.0;
        const bool reads = readVersionNumber(QString::fromUtf8(c.text), QLatin1Char(c.separator), v);
        EXPECT_EQ(reads, c.reads) << c.text;
        EXPECT_EQ(versionNumberText(reads ? v : 0.0, QLatin1Char(c.separator)), QString::fromUtf8(c.written))
            << c.text;
    }
}

TEST(UpdateReply, ReadsTheFourFieldsAndTrimsTheAddress) {
    // The reply's numeric srm 4.4 is turned into text with the regional separator, so setting a
    // comma here yields "4,4"; the settings are reset at the end.
    platform::locale::formatSettings().decimalSeparator = QLatin1Char(',');
    const QByteArray json =
        R"({"appinfo":{"srm":4.4,"srmtxt":"4.4.1","apptitle":"Sorvanta Pendra4","updateUrl1":"  https://h/x.exe \t"}})";
    TUpdateReply reply;
    ASSERT_EQ(parseUpdateInfoReply(base64Of(json), reply), ReplyError::None);
    EXPECT_EQ(reply.srm, QStringLiteral("4,4"));
    EXPECT_EQ(reply.srmtxt, QStringLiteral("4.4.1"));
    EXPECT_EQ(reply.apptitle, QStringLiteral("Sorvanta Pendra4"));
    EXPECT_EQ(reply.updateUrl1, QStringLiteral("https://h/x.exe"));
    platform::locale::resetFormatSettings();
}

// An empty body counts as NotJson rather than NotBase64. Every failure must leave reply untouched,
// checked through the preset srmtxt.
TEST(UpdateReply, ABrokenOrIncompleteReplyIsAnError) {
    struct Case {
        const char* name;
        QByteArray body;
        ReplyError expected;
    };
    const Case cases[] = {
        {"not base64", "this is not base64 at all!", ReplyError::NotBase64},
        {"empty", "", ReplyError::NotJson},
        {"base64 of text", base64Of("hello"), ReplyError::NotJson},
        {"json array", base64Of(R"([{"appinfo":{}}])"), ReplyError::NotJson},
        {"no appinfo", base64Of(R"({"info":{"updateUrl1":"https://h/x"}})"), ReplyError::NoAppInfo},
        {"appinfo not an object", base64Of(R"({"appinfo":"https://h/x"})"), ReplyError::NoAppInfo},
        {"no address", base64Of(R"({"appinfo":{"srm":5,"srmtxt":"5"}})"), ReplyError::NoDownloadUrl},
        {"blank address", base64Of(R"({"appinfo":{"srm":5,"updateUrl1":"   "}})"), ReplyError::NoDownloadUrl},
    };
    for (const Case& c : cases) {
        TUpdateReply reply;
        reply.srmtxt = QStringLiteral("untouched");
        EXPECT_EQ(parseUpdateInfoReply(c.body, reply), c.expected) << c.name;
        EXPECT_EQ(reply.srmtxt, QStringLiteral("untouched")) << c.name;
    }
}

// The row lookup needs the exact id, so the lower-case id gets an empty row, while
// productExeForLowerId still finds the executable name for it; an unknown id gets empty values
// from both.
TEST(Products, TableSelectsByExactIdAndTheKillNameByLowerCaseId) {
    const QString home = QDir::homePath();
    struct Case {
        const char* id;
        const char* exe;
        const char* reg;
        const char* title;
        QString folder;
        const char* killed;
    };
    const Case cases[] = {
        {"Quilba3", "Marvesta", "QuilbaV3", "Quilba V3 Program Güncellemesi", home + "/Sorvanta/QuilbaV3",
         "Marvesta"},
        {"Pendra4", "Pendra4", "Pendra4", "Pendra4 Program Güncellemesi", home + "/Sorvanta/Pendra4",
         "Pendra4"},
        {"Drevon", "Lumetra", "Drevon", "Velmora Program Güncellemesi", home + "/Sorvanta/Drevon", "Lumetra"},
        {"pendra4", "", "", "", QString(), "Pendra4"},
        {"Other", "", "", "", QString(), ""},
    };
    for (const Case& c : cases) {
        const TProductRow row = productFor(QString::fromUtf8(c.id));
        EXPECT_EQ(row.appExeName, QString::fromUtf8(c.exe)) << c.id;
        EXPECT_EQ(row.appRegName, QString::fromUtf8(c.reg)) << c.id;
        EXPECT_EQ(row.titleLine, QString::fromUtf8(c.title)) << c.id;
        EXPECT_EQ(row.defaultDir, c.folder) << c.id;
        EXPECT_EQ(productExeForLowerId(QString::fromUtf8(c.id)), QString::fromUtf8(c.killed)) << c.id;
    }
}

// With a port configured, a service address needs https, the same host compared without regard to
// case, and that exact port. A download address needs only https and no user info, which is why
// other hosts, ports and suffixed hosts pass as downloads.
TEST(UpdateServer, LoginGoesOnlyToHttpsOnTheConfiguredHostAndPort) {
    const TUpdateServer s =
        TUpdateServer::make(QStringLiteral("updates.example:8443"), QStringLiteral("u"), QStringLiteral("p"));
    ASSERT_TRUE(s.isConfigured());
    EXPECT_EQ(s.infoUrl().toString(),
              QStringLiteral("https://updates.example:8443/api/quilba-v3/app-info-v3.php"));
    // The service gets the login; an installer may also come from a mirror on another https host.
    struct Case {
        const char* url;
        bool service;
        bool download;
    };
    const Case cases[] = {
        {"https://updates.example:8443/files/setup.exe", true, true},
        {"HTTPS://UPDATES.example:8443/x", true, true},
        {"http://updates.example:8443/x", false, false},
        {"https://updates.example/x", false, true},
        {"https://updates.example:9443/x", false, true},
        {"https://other.example:8443/x", false, true},
        {"https://updates.example.evil:8443/x", false, true},
        {"https://user:pw@updates.example:8443/x", false, false},
        {"https://user@mirror.example/x", false, false},
        {"ftp://updates.example:8443/x", false, false},
        {"https:///x", false, false},
        {"not a url", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.isServiceAddress(QUrl(QString::fromUtf8(c.url))), c.service) << c.url;
        EXPECT_EQ(s.isDownloadAddress(QUrl(QString::fromUtf8(c.url))), c.download) << c.url;
    }

    // Without a configured port, an address with no port and one with the explicit 443 both count
    // as the service, and infoUrl carries no port.
    const TUpdateServer plain =
        TUpdateServer::make(QStringLiteral("updates.example"), QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_TRUE(plain.isServiceAddress(QUrl(QStringLiteral("https://updates.example/x"))));
    EXPECT_TRUE(plain.isServiceAddress(QUrl(QStringLiteral("https://updates.example:443/x"))));
    EXPECT_EQ(plain.infoUrl().toString(),
              QStringLiteral("https://updates.example/api/quilba-v3/app-info-v3.php"));
}

// Anything other than a bare host name, whether empty, blank, a URL with a path or one with user
// info, leaves the server unconfigured, and then no address is accepted for either use.
TEST(UpdateServer, MissingHostOrUnreadableRootFileIsAConfigurationError) {
    for (const char* host : {"", "  ", "https://updates.example/path", "user@updates.example"}) {
        const TUpdateServer s = TUpdateServer::make(QString::fromUtf8(host), {}, {});
        EXPECT_FALSE(s.isConfigured()) << host;
        EXPECT_FALSE(s.isServiceAddress(QUrl(QStringLiteral("https://updates.example/x")))) << host;
        EXPECT_FALSE(s.isDownloadAddress(QUrl(QStringLiteral("https://updates.example/x")))) << host;
    }
    // An unreadable CA file also leaves the server unconfigured, and the error names the file's
    // path.
    const TUpdateServer s =
        TUpdateServer::make(QStringLiteral("updates.example"), {}, {}, QStringLiteral("/nonexistent/ca.pem"));
    EXPECT_FALSE(s.isConfigured());
    EXPECT_TRUE(s.configurationError().contains(QStringLiteral("/nonexistent/ca.pem")));
}
