// The test integrator itself: a request that breaks a rule of the wire format is answered with a
// fault and named in problems(), so the client's tests cannot pass on a request the real service
// would refuse. Requests are posted raw, without the client.

#include "tests/einvoice/EntegratorTestServer.h"

#include <gtest/gtest.h>

namespace {

using namespace entegratortest;

const QString kNs = QStringLiteral("http://efatura.entegrator.example/EFaturaEDM/");

// Builds the REQUEST_HEADER that every operation starts with. login passes the session "0", and
// the cases pass the issued session or a deliberately wrong one.
QString header(const QString& session) {
    return QStringLiteral("<REQUEST_HEADER><SESSION_ID>%1</SESSION_ID><REASON>TEST</REASON></REQUEST_HEADER>")
        .arg(session);
}

// Wraps inner in a SOAP 1.1 envelope whose operation element is prefixed m and bound to kNs.
// opAttributes is inserted verbatim into the operation's start tag. For example,
// envelope("CheckCounterRequest", header(s)) yields <m:CheckCounterRequest
// xmlns:m="…">header</m:CheckCounterRequest> inside e:Body, and the "default namespace" case adds
// an xmlns="…" there.
QString envelope(const QString& op, const QString& inner, const QString& opAttributes = {}) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
                          "<m:%1 xmlns:m=\"%2\"%3>%4</m:%1></e:Body></e:Envelope>")
        .arg(op, kNs, opAttributes, inner);
}

struct Posted {
    int status = 0;
    QString body;
};

// Posts the body raw to the service path, with the SOAPAction header set exactly as given, so
// quoting mistakes reach the server unchanged. The content type defaults to the one the server
// accepts.
Posted post(EntegratorTestServer& server, const QString& body, const QString& action,
            const QString& type = QStringLiteral("text/xml; charset=utf-8")) {
    httplib::Client client("127.0.0.1", server.port());
    httplib::Headers headers{{"SOAPAction", action.toStdString()}};
    const auto res =
        client.Post("/EFaturaEDM21ea/EFaturaEDM.svc", headers, body.toStdString(), type.toStdString());
    // When there is no response, the result is status 0 with an empty body, so the caller's status
    // expectation fails instead of dereferencing a null result.
    if (!res)
        return {};
    return {res->status, QString::fromStdString(res->body)};
}

// Logs in with the placeholder session and a user name. The session is read from the server's
// record through issuedSession() rather than parsed from the response body.
QString login(EntegratorTestServer& server) {
    const Posted p = post(server,
                          envelope(QStringLiteral("LoginRequest"),
                                   header(QStringLiteral("0")) + QStringLiteral("<USER_NAME>u</USER_NAME>")),
                          QStringLiteral("\"LoginRequest\""));
    EXPECT_EQ(p.status, 200) << p.body.toStdString();
    return server.issuedSession();
}

TEST(EntegratorTestServer, AWellFormedRequestIsAnsweredWithoutProblems) {
    EntegratorTestServer server(EntegratorTestServer::Scheme::Http);
    const QString session = login(server);
    EXPECT_FALSE(session.isEmpty());
    // The counter is set on the server directly, and the CheckCounter answer must echo that value,
    // 7, in COUNTER_LEFT.
    server.setCounter(7);
    const Posted p = post(server, envelope(QStringLiteral("CheckCounterRequest"), header(session)),
                          QStringLiteral("\"CheckCounterRequest\""));
    EXPECT_EQ(p.status, 200);
    EXPECT_TRUE(p.body.contains(QStringLiteral("<COUNTER_LEFT>7</COUNTER_LEFT>"))) << p.body.toStdString();
    EXPECT_TRUE(server.problems().isEmpty()) << server.problems().join(QLatin1Char('\n')).toStdString();
    // There are two requests, the login and the counter check. The operation is recorded without
    // the "Request" suffix of the element name.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().last().operation, QStringLiteral("CheckCounter"));
}

TEST(EntegratorTestServer, ARequestThatBreaksARuleIsRefusedAndNamed) {
    struct Case {
        const char* name;
        QString op;
        // Cases without "{H}" get no header from the replacement: "order" has none at all, and the
        // two session cases embed their own header.
        QString inner;  // after the header; "{H}" stands for the header with the issued session
        // Empty means the operation name in double quotes, as post is called below.
        QString action; // "" the right one
        // Empty means text/xml; charset=utf-8.
        QString type;   // "" the right one
        QString opAttributes;
        // Matched as a substring of all problem lines joined by newlines, so one matching line is
        // enough.
        QString problem; // a part of the problem named
    };
    const QList<Case> cases = {
        {"content type",
         QStringLiteral("CheckCounterRequest"),
         QStringLiteral("{H}"),
         {},
         QStringLiteral("application/soap+xml"),
         {},
         QStringLiteral("Content-Type: application/soap+xml")},
        {"unquoted action",
         QStringLiteral("CheckCounterRequest"),
         QStringLiteral("{H}"),
         QStringLiteral("CheckCounterRequest"),
         {},
         {},
         QStringLiteral("SOAPAction: CheckCounterRequest")},
        {"another action",
         QStringLiteral("CheckCounterRequest"),
         QStringLiteral("{H}"),
         QStringLiteral("\"CheckCounter\""),
         {},
         {},
         QStringLiteral("SOAPAction")},
        {"default namespace",
         QStringLiteral("CheckCounterRequest"),
         QStringLiteral("{H}"),
         {},
         {},
         QStringLiteral(" xmlns=\"%1\"").arg(kNs),
         QStringLiteral("varsayılan ad alanı")},
        {"header not first",
         QStringLiteral("CheckUserRequest"),
         QStringLiteral("<USER/>{H}"),
         {},
         {},
         {},
         QStringLiteral("REQUEST_HEADER ilk öğe değil")},
        {"unknown element",
         QStringLiteral("CheckUserRequest"),
         QStringLiteral("{H}<USER/><FOO/>"),
         {},
         {},
         {},
         QStringLiteral("/CheckUserRequest/FOO bilinmeyen ya da yersiz öğe")},
        {"unknown child",
         QStringLiteral("CheckUserRequest"),
         QStringLiteral("{H}<USER><VKN>1</VKN></USER>"),
         {},
         {},
         {},
         QStringLiteral("/CheckUserRequest/USER/VKN bilinmeyen ya da yersiz öğe")},
        {"order",
         QStringLiteral("LoginRequest"),
         QStringLiteral("<SECRET_KEY>k</SECRET_KEY><PASSWORD>p</PASSWORD>"),
         {},
         {},
         {},
         QStringLiteral("PASSWORD bilinmeyen ya da yersiz öğe")},
        {"twice",
         QStringLiteral("GetInvoiceStatusRequest"),
         QStringLiteral("{H}<INVOICE TRXID=\"0\"/><INVOICE TRXID=\"0\"/>"),
         {},
         {},
         {},
         QStringLiteral("/GetInvoiceStatusRequest/INVOICE 2 kez")},
        {"no TRXID",
         QStringLiteral("GetInvoiceStatusRequest"),
         QStringLiteral("{H}<INVOICE UUID=\"u\"/>"),
         {},
         {},
         {},
         QStringLiteral("öznitelik TRXID yok")},
        {"unknown attribute",
         QStringLiteral("GetInvoiceStatusRequest"),
         QStringLiteral("{H}<INVOICE TRXID=\"0\" NO=\"1\"/>"),
         {},
         {},
         {},
         QStringLiteral("bilinmeyen öznitelik NO")},
        {"required element",
         QStringLiteral("LoadInvoiceRequest"),
         QStringLiteral("{H}"),
         {},
         {},
         {},
         QStringLiteral("GENERATEINVOICEIDONLOAD yok")},
        {"not a boolean",
         QStringLiteral("LoadInvoiceRequest"),
         QStringLiteral("{H}<GENERATEINVOICEIDONLOAD>1</GENERATEINVOICEIDONLOAD>"),
         {},
         {},
         {},
         QStringLiteral("mantıksal değil")},
        {"qualified child",
         QStringLiteral("CheckUserRequest"),
         QStringLiteral("{H}<m:USER xmlns:m=\"%1\"/>").arg(kNs),
         {},
         {},
         {},
         QStringLiteral("USER bir ad alanında")},
        {"session not issued",
         QStringLiteral("CheckCounterRequest"),
         header(QStringLiteral("OTURUM-99")),
         {},
         {},
         {},
         QStringLiteral("SESSION_ID verilen değil")},
        {"login with a session",
         QStringLiteral("LoginRequest"),
         header(QStringLiteral("abc")),
         {},
         {},
         {},
         QStringLiteral("girişte SESSION_ID: abc")},
        {"unknown operation",
         QStringLiteral("LogoutRequest"),
         QStringLiteral("{H}"),
         {},
         {},
         {},
         QStringLiteral("bilinmeyen işlem: LogoutRequest")},
    };
    // A single server and a single login serve every case, so each case runs against the same
    // issued session and state.
    EntegratorTestServer server(EntegratorTestServer::Scheme::Http);
    const QString session = login(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString inner = c.inner;
        // QString::replace works on the copy, leaving the case list untouched. When the case has
        // no "{H}", nothing is replaced.
        inner.replace(QStringLiteral("{H}"), header(session));
        const Posted p = post(server, envelope(c.op, inner, c.opAttributes),
                              c.action.isEmpty() ? QLatin1Char('"') + c.op + QLatin1Char('"') : c.action,
                              c.type.isEmpty() ? QStringLiteral("text/xml; charset=utf-8") : c.type);
        // Each broken request must fail twice: on the wire as HTTP 500 with a SOAP fault, and by
        // name in the server's problems.
        EXPECT_EQ(p.status, 500);
        EXPECT_TRUE(p.body.contains(QStringLiteral("faultstring"))) << p.body.toStdString();
        // The problems are taken per case, and the message printed on failure shows the lines that
        // were recorded.
        const QStringList problems = server.takeProblems();
        EXPECT_TRUE(problems.join(QLatin1Char('\n')).contains(c.problem))
            << problems.join(QLatin1Char('\n')).toStdString();
    }
}

// The WSDL is fetched from the service path with ?singleWsdl. Its soap:address must carry
// wsdlServiceUrl, and that address must not be serviceUrl, the one the server actually listens on.
TEST(EntegratorTestServer, TheWsdlNamesAnotherAddressForTheServicesPort) {
    EntegratorTestServer server(EntegratorTestServer::Scheme::Http);
    httplib::Client client("127.0.0.1", server.port());
    const auto res = client.Get("/EFaturaEDM21ea/EFaturaEDM.svc?singleWsdl");
    ASSERT_TRUE(res);
    const QString wsdl = QString::fromStdString(res->body);
    EXPECT_TRUE(
        wsdl.contains(QStringLiteral("<soap:address location=\"%1\"/>").arg(server.wsdlServiceUrl())));
    EXPECT_NE(server.wsdlServiceUrl(), server.serviceUrl());
}

} // namespace
