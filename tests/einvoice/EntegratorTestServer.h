#pragma once
// A local integrator for the e-invoice tests: an HTTPS (or plain HTTP) SOAP 1.1 service on
// 127.0.0.1 that reads every request with its own XML reader (libxml2, not the client's code) and
// checks it: POST, Content-Type "text/xml; charset=utf-8", SOAPAction = operation + "Request", one
// body element in the service's namespace, REQUEST_HEADER its first child, every child element in
// no namespace, the elements each operation allows in their order and occurrence, and SESSION_ID
// "0" at login and the issued id everywhere else. A request that breaks a rule is answered with a
// SOAP fault and its reasons are kept (problems()).
//
// Without queued replies it answers like an integrator: logins issue a session id
// ("OTURUM-1-7F3A", "OTURUM-2-7F3A" ...), CheckUser lists the mailboxes added with addUser,
// SendInvoice keeps the invoice with a new number ("TST2024000000001" ...) and the status
// "SEND-WAIT_GIB_RESPONSE", LoadInvoice keeps it as a draft ("LOAD-SUCCEED"; numbered when
// GENERATEINVOICEIDONLOAD is true), sending a loaded draft starts an SMS signing (its reference in
// HEADER/RESPONSE_CODE), the server signing checks the reference and the SMS code (setSmsCode,
// "123456" unless set) and puts the invoice to "SEND-WAIT_GIB_RESPONSE", GetInvoiceStatus and
// GetInvoice answer from the kept invoices (keepInvoice sets any status or document; with
// HEADER_ONLY "Y" GetInvoice is a listing: the headers of the kept invoices of the DIRECTION asked,
// filtered by ID, UUID and ISSUE_DATE range, at most LIMIT, in the order they were kept). A queued reply
// (fault, dropped connection, text that is not XML, a held reply, a body of one's own) replaces
// the next answer of its operation.
//
// It also serves the WSDL at wsdlUrl() whose soap:address points to wsdlServiceUrl(), not to
// serviceUrl(): a test tells the two apart by requests()[i].path.

#include <httplib.h>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace entegratortest {

// Makes the process trust the test certificate's CA (the default TLS configuration gets it).
void trustTestCa();

// A message in a form that compares equal whatever prefixes, namespace declarations, attribute
// order and indentation it was written with: one element per line as "{namespace}name" with its
// attributes sorted and its text, children indented. The text of the elements named in `masked`
// (ids and dates that change per call) becomes "*". "" when it is not well-formed XML.
QString canonicalXml(const QByteArray& xml, const QStringList& masked = {});

// An element as the server's reader saw it.
struct XmlNode {
    QString ns;                        // namespace URI, "" for none
    QString name;                      // local name
    QMap<QString, QString> attributes; // local name -> value (xmlmime attributes as "xmlmime:name")
    QString text;                      // own text content, trimmed of nothing
    QList<XmlNode> children;

    const XmlNode* child(const QString& localName) const;      // the first such child, or nullptr
    QList<const XmlNode*> all(const QString& localName) const; // every such child, in order
    QString childText(const QString& localName) const;         // "" when missing
    bool has(const QString& localName) const { return child(localName) != nullptr; }
};

struct ReceivedRequest {
    QString method;
    QString path;        // without the query
    QString soapAction;  // as sent (quotes included)
    QString contentType; // as sent
    QByteArray body;
    QString operation; // "Login", "SendInvoice" ... (from the body element), "" when unreadable
    XmlNode element;   // the operation's request element
    QString header(const QString& field) const { // REQUEST_HEADER's child text
        const XmlNode* h = element.child(QStringLiteral("REQUEST_HEADER"));
        return h ? h->childText(field) : QString();
    }
};

struct Reply {
    enum class Kind { Body, Fault, Drop, NotXml, Hold, HttpStatus };
    Kind kind = Kind::Body;
    QString text; // Body: the reply element's inner XML; Fault: the faultstring; NotXml: the text
    int status = 200;
    bool chunked = false; // sent in pieces without a Content-Length

    static Reply body(const QString& innerXml) { return {Kind::Body, innerXml, 200}; }
    static Reply fault(const QString& faultString) { return {Kind::Fault, faultString, 500}; }
    static Reply drop() { return {Kind::Drop, {}, 200}; } // connection closed mid-reply
    static Reply notXml(const QString& text) { return {Kind::NotXml, text, 200}; }
    static Reply raw(const QString& wholeBody) { return {Kind::NotXml, wholeBody, 200}; } // the body as given
    static Reply hold() { return {Kind::Hold, {}, 200}; } // waits until release()
    static Reply httpStatus(int status) { return {Kind::HttpStatus, {}, status}; }

    // Crafted replies of a service that misbehaves, each a well-formed reply of the operation:
    // elements nested `depth` levels inside the reply element;
    static Reply nested(int depth);
    // a warning text that makes the whole body at least `bytes` long (`chunked`: without a length);
    static Reply padded(qsizetype bytes, bool chunked = false);
    // a login that issues a session id of `length` characters;
    static Reply sessionOfLength(int length);
    // a send or draft upload that returns its invoice without a number (ID), with a return code
    // and a warning.
    static Reply invoiceWithoutNumber(const QString& uuid, int returnCode, const QString& warning);
};

// A mailbox of CheckUser.
struct Mailbox {
    QString identifier;
    QString alias;
    QString title;
    QString type = QStringLiteral("Özel");
    QString unit = QStringLiteral("PK");
    QString registerTime = QStringLiteral("2020-01-02T10:11:12");
};

// An invoice the service keeps.
struct KeptInvoice {
    QString uuid;
    QString id;     // the number the service assigned
    QString status; // the status GetInvoiceStatus answers
    QString statusDescription;
    QByteArray content;                  // the UBL that came in
    QMap<QString, QByteArray> documents; // by content type ("PDF", "HTML", "ALL"); XML is `content`
    bool draft = false;
    QString smsReference;     // of the signing that sending the draft started
    std::optional<bool> read; // the last mark
    // The header a listing (GetInvoice with HEADER_ONLY "Y") gives. A sent or loaded invoice takes
    // them from its request and its UBL.
    QString direction = QStringLiteral("OUT"); // "OUT" or "IN"
    QString profileId;
    QString invoiceType;
    QString sendType;
    QDate issueDate;
    QString sender; // tax numbers
    QString receiver;
    QString supplier; // titles
    QString customer;
};

class EntegratorTestServer {
public:
    enum class Scheme { Https, Http };
    explicit EntegratorTestServer(Scheme scheme = Scheme::Https);
    ~EntegratorTestServer();
    EntegratorTestServer(const EntegratorTestServer&) = delete;
    EntegratorTestServer& operator=(const EntegratorTestServer&) = delete;

    int port() const { return m_port; }
    QString url(const QString& path) const;
    QString serviceUrl() const { return url(QStringLiteral("/EFaturaEDM21ea/EFaturaEDM.svc")); }
    QString wsdlUrl() const { return url(QStringLiteral("/EFaturaEDM21ea/EFaturaEDM.svc?singleWsdl")); }
    QString wsdlServiceUrl() const { return url(QStringLiteral("/baska/EFaturaEDM.svc")); }
    // The address the WSDL gives (wsdlServiceUrl() unless set).
    void setWsdlAddress(const QString& address);
    // The WSDL served as it is given instead of the service's own ("" for the own again).
    void setWsdlBody(const QByteArray& body);

    // The service's namespace host (edm::kVarsayilanAdAlaniSunucu unless set).
    void setNamespaceHost(const QString& host);
    // The login the service accepts; a wrong one gets a fault. Empty: any login.
    void setLogin(const QString& user, const QString& password, const QString& secretKey);

    void addUser(const Mailbox& mailbox);
    void keepInvoice(const KeptInvoice& invoice); // replaces one with the same UUID
    std::optional<KeptInvoice> invoice(const QString& uuid) const;
    void setSmsCode(const QString& code) {
        std::lock_guard l(m_mutex);
        m_smsCode = code;
    }
    void setCounter(int left) {
        std::lock_guard l(m_mutex);
        m_counter = left;
    }
    // On: a sent or loaded invoice also gets its "PDF" and "HTML" documents, small files made from
    // its header (the hand-run service turns it on; tests keep the documents they set).
    void setRenderDocuments(bool on) {
        std::lock_guard l(m_mutex);
        m_renderDocuments = on;
    }

    // The next request of `operation` gets `reply` instead of the service's own answer.
    void queueReply(const QString& operation, const Reply& reply);
    // Lets held replies go (as a dropped connection).
    void release();

    QString issuedSession() const; // the id of the last login, "" before one
    QList<ReceivedRequest> requests() const;
    QList<ReceivedRequest> requests(const QString& operation) const;
    QStringList problems() const; // rule breaks seen so far
    QStringList takeProblems();   // the same, and forgets them (a test that breaks a rule on purpose)

private:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool drop = false;
        bool hold = false;
        bool chunked = false;
        QByteArray contentType = "text/xml; charset=utf-8";
    };
    Answer handle(const httplib::Request& req);
    Answer serve(ReceivedRequest& seen);
    QString answerFor(const ReceivedRequest& seen, QString& fault); // the reply element's inner XML
    QString nsUri() const;

    std::unique_ptr<httplib::Server> m_server;
    bool m_https = true;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_isReleased = false;
    QString m_nsHost;
    QString m_wsdlAddress;
    QByteArray m_wsdlBody;
    QString m_user, m_password, m_secretKey;
    QList<Mailbox> m_users;
    QMap<QString, KeptInvoice> m_invoices;
    QStringList m_keptOrder; // UUIDs in the order they were first kept (listings answer in it)
    bool m_renderDocuments = false;
    QString m_smsCode = QStringLiteral("123456");
    int m_counter = 100;
    int m_numberSeq = 0;
    int m_sessionSeq = 0;
    QString m_session;
    QMap<QString, QList<Reply>> m_queued;
    QList<ReceivedRequest> m_requests;
    QStringList m_problems;
};

} // namespace entegratortest
