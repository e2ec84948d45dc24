// The integrator's wire format as it leaves the program: one golden request per operation,
// written by hand from the message tables and compared with what the local integrator received
// (ids and dates masked), the binder's address checks and WSDL binding, and the transport's
// failures (faults, dropped connections, text that is not XML, time-outs, certificates, plain
// http) as the client functions report them. The trace files hold no credentials.

#include "einvoice/EFaturaEDMPort.h"
#include "platform/http/SoapClient.h"
#include "tests/einvoice/EntegratorFixture.h"

#include <QSslConfiguration>

#include <functional>

// The resolver's old header, which the test server's HTTP library brings in, names a macro STATUS.
#undef STATUS

namespace {

using namespace entegratortest;

// The invoice's UUID for every case; the same text is written literally into kFaturaOgesi and the
// golden requests, so changing it means editing those too.
const QString kEttn = QStringLiteral("6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D");
// The recipient's VKN, expected as RECEIVER in the invoice header, as the RECEIVER vkn attribute
// and as IDENTIFIER in the CheckUser request.
const QString kAliciVkn = QStringLiteral("9876543210");
// The recipient's alias, expected as TO in the invoice header and as the RECEIVER alias attribute.
const QString kAliciEtiket = QStringLiteral("urn:mail:defaultpk@alici.example");
// Every golden request after the login expects this as SESSION_ID, and the long-session test
// expects it to stay after a refused login.
const QString kOturum = QStringLiteral("OTURUM-1-7F3A"); // the first session the test integrator issues
// The invoice content carries non-ASCII letters and an ampersand, so sending and uploading must
// keep the bytes and escape the markup character.
const QByteArray kUbl = QByteArray("<Invoice>Ödeme & İade</Invoice>");
// Header fields whose values differ on each request; they are passed to canonicalXml so their
// values take no part in a comparison, and the golden header writes them as "?".
const QStringList kDegisen = {QStringLiteral("CLIENT_TXN_ID"), QStringLiteral("ACTION_DATE")};

// The common header as every request carries it.
QString baslik(const QString& session, const QString& reason) {
    // Builds the golden header: %1 is the session, which is "0" for the Login and kOturum after
    // it; %2 is the reason, "PROD" for Login and CheckCounter and "TEST" for the other operations
    // here.
    return QStringLiteral(R"(
      <REQUEST_HEADER>
        <SESSION_ID>%1</SESSION_ID>
        <CLIENT_TXN_ID>?</CLIENT_TXN_ID>
        <ACTION_DATE>?</ACTION_DATE>
        <REASON>%2</REASON>
        <APPLICATION_NAME>Pendra4</APPLICATION_NAME>
        <HOSTNAME>ofis-pc</HOSTNAME>
        <CHANNEL_NAME>MASAUSTU</CHANNEL_NAME>
        <COMPRESSED>N</COMPRESSED>
      </REQUEST_HEADER>)")
        .arg(session, reason);
}

// Wraps an operation's content in a SOAP 1.1 envelope; %1 names both the opening and the closing
// element, and the content follows the opening tag directly.
QString zarf(const QString& operation, const QString& content) {
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">
  <soap:Body>
    <m:%1 xmlns:m="http://efatura.entegrator.example/EFaturaEDM/">%2
    </m:%1>
  </soap:Body>
</soap:Envelope>)")
        .arg(operation, content);
}

// The recipient as the send and upload functions take it; the identifier and alias are the values
// the goldens expect under RECEIVER.
ttMukellefInfo alici() {
    ttMukellefInfo a;
    a.efatura_Mukellefi_Mi = true;
    a.Identifier = kAliciVkn;
    a.Alias = kAliciEtiket;
    return a;
}

// The invoice element of a send and of a draft upload.
const QString kFaturaOgesi = QStringLiteral(R"(
      <INVOICE TRXID="0" UUID="6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D" ID="ABC2009123456789">
        <HEADER>
          <SENDER>1234567890</SENDER>
          <RECEIVER>9876543210</RECEIVER>
          <FROM>urn:mail:defaultgb@firma.example</FROM>
          <TO>urn:mail:defaultpk@alici.example</TO>
          <INTERNETSALES>false</INTERNETSALES>
          <EARCHIVE>false</EARCHIVE>
        </HEADER>
        <CONTENT>PEludm9pY2U+w5ZkZW1lICYgxLBhZGU8L0ludm9pY2U+</CONTENT>
      </INVOICE>)");

// One row of the golden test: a name for the trace, the operation whose last received request is
// compared, the call that makes it, and the expected request text.
struct GoldenCase {
    const char* name;
    QString operation;
    std::function<void()> action;
    QString golden;
};

// Adds to the shared fixture a lookup of received requests and a way to put a stored draft on the
// test integrator.
class EntegratorWire : public EntegratorFixture {
protected:
    // The last request of `operation` as received, canonical.
    QString received(const QString& operation) const {
        // The last request is taken because an operation can be sent more than once in a run;
        // SendInvoice is sent by the plain send and again by the draft approval.
        const auto list = server.requests(operation);
        // A missing request becomes a readable placeholder, so the equality check shows which
        // operation never came instead of failing on last() of an empty list.
        if (list.isEmpty())
            return QStringLiteral("(no %1 request)").arg(operation);
        return canonicalXml(list.last().body, kDegisen);
    }
    // Stores a draft under kEttn on the test server so the operations that address an existing
    // invoice find one; the SMS reference is empty unless a case needs it.
    void draftKept(const QString& smsReference = {}) {
        KeptInvoice k;
        k.uuid = kEttn;
        k.id = QStringLiteral("TST2024000000007");
        k.draft = true;
        k.status = QStringLiteral("LOAD-SUCCEED");
        k.content = kUbl;
        // A stored PDF document, so the GetInvoice case that asks for content type PDF has one to
        // return.
        k.documents.insert(QStringLiteral("PDF"), QByteArray("%PDF-1.4 deneme"));
        k.smsReference = smsReference;
        server.keepInvoice(k);
    }
};

TEST_F(EntegratorWire, EachOperationSendsItsGoldenRequest) {
    const QString s = kOturum;
    // The cases run in this order on one session, and each compares only the last request of its
    // operation, so a later case sending the same operation replaces what an earlier one is
    // compared against.
    const QList<GoldenCase> cases = {
        {"Login", QStringLiteral("Login"), [] {},
         zarf(QStringLiteral("LoginRequest"),
              baslik(QStringLiteral("0"), QStringLiteral("PROD")) + QStringLiteral(R"(
      <USER_NAME>firma.entegre</USER_NAME>
      <PASSWORD>Şifre&amp;&lt;&gt;]]&gt;ğü</PASSWORD>
      <SECRET_KEY>5E2C9A7B-41D3-4F08-A6B2-C0FFEE123456</SECRET_KEY>)"))},
        {"CheckUser", QStringLiteral("CheckUser"),
         [this] { fonk->fnk_MukellefInfoCB(nullptr, QStringLiteral("PK"), kAliciVkn); },
         zarf(QStringLiteral("CheckUserRequest"), baslik(s, QStringLiteral("TEST")) + QStringLiteral(R"(
      <USER>
        <IDENTIFIER>9876543210</IDENTIFIER>
      </USER>)"))},
        {"SendInvoice", QStringLiteral("SendInvoice"),
         [this] {
             // A direct send: the golden expects SENDER and RECEIVER before the INVOICE element.
             fonk->frmEDM_FaturaGonderFile(ublDosyasi(kUbl), QStringLiteral("ABC2009123456789"), kEttn,
                                           alici());
         },
         zarf(QStringLiteral("SendInvoiceRequest"), baslik(s, QStringLiteral("TEST")) + QStringLiteral(R"(
      <SENDER vkn="1234567890" alias="urn:mail:defaultgb@firma.example"/>
      <RECEIVER vkn="9876543210" alias="urn:mail:defaultpk@alici.example"/>)") +
                                                        kFaturaOgesi)},
        {"LoadInvoice", QStringLiteral("LoadInvoice"),
         [this] {
             // A draft upload: here the golden puts INVOICE before SENDER and RECEIVER and adds
             // GENERATEINVOICEIDONLOAD true, so the two message tables differ in element order.
             fonk->frmEDM_FaturaGonderTaslakFile(ublDosyasi(kUbl), QStringLiteral("ABC2009123456789"), kEttn,
                                                 alici());
         },
         zarf(QStringLiteral("LoadInvoiceRequest"),
              baslik(s, QStringLiteral("TEST")) + kFaturaOgesi + QStringLiteral(R"(
      <SENDER vkn="1234567890" alias="urn:mail:defaultgb@firma.example"/>
      <RECEIVER vkn="9876543210" alias="urn:mail:defaultpk@alici.example"/>
      <GENERATEINVOICEIDONLOAD>true</GENERATEINVOICEIDONLOAD>)"))},
        {"SendInvoice of a loaded draft", QStringLiteral("SendInvoice"),
         [this] {
             // Approving the stored draft sends a second SendInvoice that names the invoice only
             // by UUID with an empty ID; received() compares this one, not the send case's.
             draftKept();
             fonk->frmEDM_TaslakOnayla(kEttn);
         },
         zarf(QStringLiteral("SendInvoiceRequest"), baslik(s, QStringLiteral("TEST")) + QStringLiteral(R"(
      <INVOICE TRXID="0" UUID="6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D" ID=""/>)"))},
        {"SendInvoiceResponseWithServerSign", QStringLiteral("SendInvoiceResponseWithServerSign"),
         [this] {
             // The draft is stored with SMS-9 and the same reference is passed; the golden carries
             // it as STATUS and the confirmation code "123456" as DESCRIPTION.
             draftKept(QStringLiteral("SMS-9"));
             fonk->frmEDM_SendInvoiceResponseWithServerSign(kEttn, QStringLiteral("SMS-9"),
                                                            QStringLiteral("123456"));
         },
         zarf(QStringLiteral("SendInvoiceResponseWithServerSignRequest"),
              baslik(s, QStringLiteral("TEST")) + QStringLiteral(R"(
      <STATUS>SMS-9</STATUS>
      <INVOICE TRXID="0" UUID="6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D"/>
      <DESCRIPTION>123456</DESCRIPTION>)"))},
        {"GetInvoiceStatus", QStringLiteral("GetInvoiceStatus"),
         [this] {
             draftKept();
             // The first argument is empty; the golden request carries the invoice only by UUID.
             fonk->fnkFaturaStatu(QString(), kEttn);
         },
         zarf(QStringLiteral("GetInvoiceStatusRequest"),
              baslik(s, QStringLiteral("TEST")) + QStringLiteral(R"(
      <INVOICE TRXID="0" UUID="6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D"/>)"))},
        {"GetInvoice", QStringLiteral("GetInvoice"),
         [this] {
             draftKept();
             // The golden search key has LIMIT 10, an empty ID and the UUID, and asks for the PDF
             // content type with the full document rather than the header only.
             fonk->fnkEFaturaINDIR(QString(), kEttn, AktifDizin.dir_Temp + QStringLiteral("indirilen.pdf"),
                                   QString());
         },
         zarf(QStringLiteral("GetInvoiceRequest"), baslik(s, QStringLiteral("TEST")) + QStringLiteral(R"(
      <INVOICE_SEARCH_KEY>
        <LIMIT>10</LIMIT>
        <ID/>
        <UUID>6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D</UUID>
      </INVOICE_SEARCH_KEY>
      <HEADER_ONLY>N</HEADER_ONLY>
      <INVOICE_CONTENT_TYPE>PDF</INVOICE_CONTENT_TYPE>)"))},
        {"MarkInvoice", QStringLiteral("MarkInvoice"),
         [this] {
             draftKept();
             // true is expected to become MARK value="READ", with the number passed here as the
             // invoice's ID.
             fonk->fnkIsaretle(QStringLiteral("TST2024000000007"), kEttn, true);
         },
         zarf(QStringLiteral("MarkInvoiceRequest"), baslik(s, QStringLiteral("TEST")) + QStringLiteral(R"(
      <MARK value="READ">
        <INVOICE TRXID="0" UUID="6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D" ID="TST2024000000007">
          <HEADER>
            <INTERNETSALES>false</INTERNETSALES>
            <EARCHIVE>false</EARCHIVE>
          </HEADER>
        </INVOICE>
      </MARK>)"))},
        {"CheckCounter", QStringLiteral("CheckCounter"), [this] { fonk->fnkEDM_KontorHesapla(); },
         zarf(QStringLiteral("CheckCounterRequest"), baslik(s, QStringLiteral("PROD")))},
    };
    // The login happens here, before the loop, so the Login case's action is empty and its golden
    // is compared with this request, whose session is "0".
    girisYap(); // the Login case's request
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.action();
        // The golden goes through canonicalXml with the same masked fields as the received body,
        // so indentation in the raw strings and the changing header values do not matter.
        const QString golden = canonicalXml(c.golden.toUtf8(), kDegisen);
        // An empty canonical form means the golden text itself is not XML; the ASSERT stops the
        // test rather than comparing against nothing.
        ASSERT_FALSE(golden.isEmpty()) << "golden of " << c.name << " is not XML";
        // Compared as std::string so a mismatch prints both texts.
        EXPECT_EQ(received(c.operation).toStdString(), golden.toStdString());
    }
}

TEST_F(EntegratorWire, ChangingHeaderFieldsHaveTheirForm) {
    girisYap();
    fonk->fnkEDM_KontorHesapla();
    const auto all = server.requests();
    // Exactly the Login and the CheckCounter request; the direct binding makes no WSDL request.
    ASSERT_EQ(all.size(), 2);
    // An uppercase GUID of 8-4-4-4-12 hexadecimal digits.
    const QRegularExpression guid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(guid.match(all[0].header(QStringLiteral("CLIENT_TXN_ID"))).hasMatch());
    // Each request gets its own transaction id.
    EXPECT_NE(all[0].header(QStringLiteral("CLIENT_TXN_ID")), all[1].header(QStringLiteral("CLIENT_TXN_ID")));
    // The fixed clock of the tests, local time with its offset.
    EXPECT_TRUE(
        all[1].header(QStringLiteral("ACTION_DATE")).startsWith(QStringLiteral("2031-05-06T10:00:00.000")));
}

TEST_F(EntegratorWire, TitlesAndPasswordsWithMarkupCharactersRoundTrip) {
    // The password reached the server as typed (it compares the parsed text).
    girisYap();
    // The title holds every character XML markup must escape, the CDATA end marker "]]>", both
    // quote kinds and Turkish letters.
    const QString title = QStringLiteral("Ağaç & <Dal> ]]> \"Şube\" 'İç' ÇÖÜ");
    server.addUser({kAliciVkn, kAliciEtiket, title, QStringLiteral("Özel"), QStringLiteral("PK")});
    // The title and type come back unchanged only if they were escaped on the server side and
    // unescaped when the reply was read.
    const arrMukellefInfo found = fonk->fnk_MukellefInfoCB(nullptr, QStringLiteral("PK"), kAliciVkn);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].Unvan, title);
    EXPECT_EQ(found[0].Typex, QStringLiteral("Özel"));
    // As bytes: escaped, never a CDATA section that "]]>" would end.
    const QByteArray body = server.requests(QStringLiteral("Login")).last().body;
    // The hex escapes are the UTF-8 bytes of the Turkish letters of the Login golden's password,
    // so this checks the encoded bytes, not just the parsed text.
    EXPECT_TRUE(body.contains("<PASSWORD>\xC5\x9E"
                              "ifre&amp;&lt;&gt;]]&gt;\xC4\x9F\xC3\xBC</PASSWORD>"))
        << body.toStdString();
}

// ---- the binder --------------------------------------------------------------------------------

TEST_F(EntegratorWire, TheBinderRefusesShortAddressesWhicheverItUses) {
    struct Case {
        bool useWsdl;
        QString wsdl;
        QString url;
        QString message;
    };
    const QString wsdl = server.wsdlUrl();
    const QString url = server.serviceUrl();
    // The WSDL address is checked before the service address whether or not the WSDL is used: the
    // first and fifth cases fail on it with the WSDL off, and only a usable WSDL address lets the
    // fourth fail on the empty service address; each message starts with the refused value and a
    // carriage return.
    const QList<Case> cases = {
        {false, QString(), url, QStringLiteral("\r WSDL adresi uygun değil!")},
        {true, QStringLiteral("ab"), url, QStringLiteral("ab\r WSDL adresi uygun değil!")},
        {true, wsdl, QStringLiteral("x"), QStringLiteral("x\r EFatura URL adresi uygun değil!")},
        {false, wsdl, QString(), QStringLiteral("\r EFatura URL adresi uygun değil!")},
        {false, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a\r WSDL adresi uygun değil!")},
    };
    for (const Case& c : cases) {
        // These settings are the shared connection settings that the binder and every client
        // function read.
        EFtrConnInfo.cnn_UseWSDL = c.useWsdl;
        EFtrConnInfo.cnn_defWSDL = c.wsdl;
        EFtrConnInfo.cnn_defURL = c.url;
        // The binder called directly throws a message that messageOf captures.
        EXPECT_EQ(testenv::messageOf([] { fnk_EFaturaEDMPortAl(EFtrConnInfo, frmData->HTTPRIO1); }),
                  c.message);
        // The login reports the same message in its result instead of throwing.
        const ttLoginInfo login = fonk->fnkEDM_UserBagla(kKullanici, kSifre);
        EXPECT_TRUE(login.lgn_Error);
        EXPECT_EQ(login.lgn_ErrorMsg, c.message);
    }
    // No case reached the server, not even with a WSDL request.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(EntegratorWire, TheWsdlBindingPostsToTheWsdlsAddress) {
    EFtrConnInfo.cnn_UseWSDL = true;
    girisYap();
    fonk->fnkEDM_KontorHesapla();
    const auto all = server.requests();
    ASSERT_GE(all.size(), 2);
    // The first request reads the WSDL from its own path, and the service calls then go to the
    // /baska/ path, so the posting address is taken from the WSDL and not from where the WSDL was
    // read.
    EXPECT_EQ(all[0].method, QStringLiteral("GET"));
    EXPECT_EQ(all[0].path, QStringLiteral("/EFaturaEDM21ea/EFaturaEDM.svc"));
    for (const auto& r :
         server.requests(QStringLiteral("Login")) + server.requests(QStringLiteral("CheckCounter")))
        EXPECT_EQ(r.path, QStringLiteral("/baska/EFaturaEDM.svc"));

    // The direct binding posts to the service address itself.
    EFtrConnInfo.cnn_UseWSDL = false;
    // Switching to the direct binding in the same test sends the next call to the configured
    // service path.
    fonk->fnkEDM_KontorHesapla();
    EXPECT_EQ(server.requests(QStringLiteral("CheckCounter")).last().path,
              QStringLiteral("/EFaturaEDM21ea/EFaturaEDM.svc"));
}

TEST_F(EntegratorWire, AWsdlWithoutTheServicesPortIsAClearError) {
    // The query string selects a different document from the test server, one that per the test
    // name has no port for the service.
    EFtrConnInfo.cnn_UseWSDL = true;
    EFtrConnInfo.cnn_defWSDL = server.url(QStringLiteral("/EFaturaEDM21ea/EFaturaEDM.svc?wsdl-yok"));
    const ttLoginInfo login = fonk->fnkEDM_UserBagla(kKullanici, kSifre);
    EXPECT_TRUE(login.lgn_Error);
    EXPECT_TRUE(login.lgn_ErrorMsg.startsWith(QStringLiteral("WSDL okunamadı")))
        << login.lgn_ErrorMsg.toStdString();
    // The login fails while binding, so no Login request is sent.
    EXPECT_TRUE(server.requests(QStringLiteral("Login")).isEmpty());
}

// ---- transport failures ----------------------------------------------------------------------------

TEST_F(EntegratorWire, FailuresOfTheExchangeReachTheResultWithTheirCause) {
    struct Case {
        const char* name;
        Reply reply;
        QString starts;
    };
    // A fault's text reaches the message unescaped, with its ampersand and angle brackets; an
    // empty reply body gives the fixed "no status" message; the other failures are checked only by
    // how their message starts.
    const QList<Case> cases = {
        {"fault", Reply::fault(QStringLiteral("Fatura bulunamadı: ETTN & <kayıt> yok")),
         QStringLiteral("Fatura bulunamadı: ETTN & <kayıt> yok")},
        {"dropped", Reply::drop(), QStringLiteral("SOAP servisine bağlanılamadı")},
        {"not XML", Reply::notXml(QStringLiteral("Service Unavailable <b>")),
         QStringLiteral("Entegratör servisinin yanıtı okunamadı")},
        {"another reply", Reply::body(QString()), QString()}, // an empty GetInvoiceStatusResponse
        {"HTTP 502", Reply::httpStatus(502), QStringLiteral("SOAP servisi beklenmeyen bir yanıt verdi")},
    };
    // One login serves all the cases, so each failure also shows that the session stays usable for
    // the next call.
    girisYap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each queued reply answers only the next GetInvoiceStatus call, so each iteration queues
        // its own.
        server.queueReply(QStringLiteral("GetInvoiceStatus"), c.reply);
        const ttFaturaStatus st = fonk->fnkFaturaStatu(QString(), kEttn);
        EXPECT_TRUE(st.tt_Error);
        // No case leaves a partial status behind.
        EXPECT_TRUE(st.tt_STATUS.isEmpty());
        if (!c.starts.isEmpty())
            EXPECT_TRUE(st.tt_ErrorMsg.startsWith(c.starts)) << st.tt_ErrorMsg.toStdString();
        else
            EXPECT_EQ(st.tt_ErrorMsg, QStringLiteral("E-Fatura entegratörü faturanın durumunu vermedi."));
    }
    // The client is usable after each of them.
    draftKept();
    // With a draft stored and no reply queued, the status call succeeds again, so no failure above
    // left the client broken.
    EXPECT_FALSE(fonk->fnkFaturaStatu(QString(), kEttn).tt_Error);
}

TEST_F(EntegratorWire, AReplyThatIsNotTheOperationsReplyIsRefused) {
    girisYap();
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    struct Case {
        const char* name;
        QString body;
        QString message;
    };
    // A reply for another operation, a body without an envelope and a non-numeric count each have
    // an exact message; the cut reply's parser wording is not pinned, only its prefix.
    const QList<Case> cases = {
        {"another operation's reply",
         QStringLiteral("<s:Envelope xmlns:s=\"%1\"><s:Body><r:LoginResponse xmlns:r=\"urn:x\"><SESSION_ID>9"
                        "</SESSION_ID></r:LoginResponse></s:Body></s:Envelope>")
             .arg(soap),
         QStringLiteral(
             "Entegratör servisinin yanıtı okunamadı: CheckCounterResponse yerine LoginResponse geldi.")},
        {"no envelope",
         QStringLiteral("<CheckCounterResponse><COUNTER_LEFT>5</COUNTER_LEFT></CheckCounterResponse>"),
         QStringLiteral("Entegratör servisinin yanıtı okunamadı: SOAP zarfı yok.")},
        {"a count that is no number",
         QStringLiteral(
             "<s:Envelope xmlns:s=\"%1\"><s:Body><r:CheckCounterResponse xmlns:r=\"urn:x\"><COUNTER_LEFT>"
             "çok</COUNTER_LEFT></r:CheckCounterResponse></s:Body></s:Envelope>")
             .arg(soap),
         QStringLiteral("Entegratör servisinin yanıtı okunamadı: COUNTER_LEFT bir sayı değil (çok).")},
        {"a cut reply",
         QStringLiteral(
             "<s:Envelope xmlns:s=\"%1\"><s:Body><r:CheckCounterResponse xmlns:r=\"urn:x\"><COUNTER_LE")
             .arg(soap),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // raw sends the text as the whole reply, without the server wrapping it in an envelope.
        server.queueReply(QStringLiteral("CheckCounter"), Reply::raw(c.body));
        const tteKontor k = fonk->fnkEDM_KontorHesapla();
        EXPECT_TRUE(k.tt_Error);
        // A refused reply leaves the count at zero.
        EXPECT_EQ(k.tt_kontorSayisi, 0);
        if (c.message.isEmpty())
            EXPECT_TRUE(k.tt_ErrorMsg.startsWith(QStringLiteral("Entegratör servisinin yanıtı okunamadı: ")));
        else
            EXPECT_EQ(k.tt_ErrorMsg, c.message);
    }
    // A fault without a text still says that the service refused.
    server.queueReply(QStringLiteral("CheckCounter"), Reply::fault(QString()));
    // A fault with an empty text still gets a fixed message, so the result never has an empty
    // error text.
    EXPECT_EQ(fonk->fnkEDM_KontorHesapla().tt_ErrorMsg,
              QStringLiteral("Entegratör servisi hata bildirdi (açıklama yok)."));
}

// What a misbehaving service sends is refused with a message, and the client goes on.
TEST_F(EntegratorWire, CraftedRepliesAreRefusedWithinTheirLimits) {
    girisYap();
    const QString okunamadi = QStringLiteral("Entegratör servisinin yanıtı okunamadı: ");
    const QString derin = okunamadi + QStringLiteral("öğeler en çok 256 düzey iç içe olabilir.");
    // The size message names the address it was reading from, here the service address.
    const QString buyuk = QStringLiteral("SOAP servisinin yanıtı 8 MB sınırını aşıyor; okunmadı (%1).")
                              .arg(server.serviceUrl());
    const QString durumYok = QStringLiteral("E-Fatura entegratörü faturanın durumunu vermedi.");
    // The limit comes from the transport's own constant, so these cases follow it if it changes.
    const qsizetype sinir = platform::http::kMaxReplyBytes;
    // nested(n) puts n levels under the first three: nested(254) gives 254 + 3 = 257 levels and is
    // refused, nested(253) gives exactly 256 and is read, and only then fails for lacking a
    // status; padded(sinir) reaches the limit, while padded(sinir - 4096) stays under it and is
    // read.
    struct Case {
        const char* name;
        Reply reply;
        QString message;
    };
    // Envelope, Body and the reply element are the first three levels.
    const QList<Case> cases = {
        {"20000 levels", Reply::nested(20000), derin},
        {"257 levels", Reply::nested(254), derin},
        {"256 levels", Reply::nested(253), durumYok},
        {"over the size, with its length", Reply::padded(sinir), buyuk},
        {"over the size, in pieces", Reply::padded(sinir, true), buyuk},
        {"just under the size", Reply::padded(sinir - 4096), durumYok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.queueReply(QStringLiteral("GetInvoiceStatus"), c.reply);
        const ttFaturaStatus st = fonk->fnkFaturaStatu(QString(), kEttn);
        EXPECT_TRUE(st.tt_Error);
        // Exact messages, so a reply that stops on the wrong limit or one that is accepted fails
        // here.
        EXPECT_EQ(st.tt_ErrorMsg, c.message);
    }
    // The client is usable after each of them.
    EXPECT_FALSE(fonk->fnkEDM_KontorHesapla().tt_Error);
}

TEST_F(EntegratorWire, ALoginWithASessionIdOverSixtyFourCharactersIsRefused) {
    girisYap();
    // A Login reply whose SESSION_ID is 65 characters, one over the limit.
    server.queueReply(QStringLiteral("Login"), Reply::sessionOfLength(65));
    const ttLoginInfo uzun = fonk->fnkEDM_UserBagla(kKullanici, kSifre);
    EXPECT_TRUE(uzun.lgn_Error);
    EXPECT_EQ(uzun.lgn_ErrorMsg,
              QStringLiteral("Entegratör servisinin yanıtı okunamadı: SESSION_ID en çok 64 "
                             "karakter olabilir (65 karakter geldi)."));
    // The refused login returns no session.
    EXPECT_TRUE(uzun.lgn_userSession.isEmpty());
    EXPECT_EQ(EFtrSessionID, kOturum) << "the session of the earlier login stays";

    // Exactly 64 characters is accepted and replaces the stored session.
    server.queueReply(QStringLiteral("Login"), Reply::sessionOfLength(64));
    const ttLoginInfo sinirda = fonk->fnkEDM_UserBagla(kKullanici, kSifre);
    EXPECT_FALSE(sinirda.lgn_Error) << sinirda.lgn_ErrorMsg.toStdString();
    EXPECT_EQ(EFtrSessionID, QString(64, QLatin1Char('S')));
}

TEST_F(EntegratorWire, ACraftedWsdlIsRefusedBeforeTheLogin) {
    EFtrConnInfo.cnn_UseWSDL = true;
    // The root element that both crafted WSDL documents share.
    const QByteArray basi = "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\">";
    const QByteArray sonu = "</wsdl:definitions>";
    struct Case {
        const char* name;
        QByteArray wsdl;
        QString message;
    };
    const QString adres = server.url(QStringLiteral("/EFaturaEDM21ea/EFaturaEDM.svc"));
    // 20000 nested x elements exceed the 256-level limit; a padding of the full limit plus the
    // wrapping exceeds the size limit; both messages name the WSDL's address.
    const QList<Case> cases = {
        {"20000 levels", basi + QByteArray("<x>").repeated(20000) + QByteArray("</x>").repeated(20000) + sonu,
         QStringLiteral("WSDL okunamadı (%1): öğeler en çok 256 düzey iç içe olabilir.").arg(adres)},
        {"over the size", basi + QByteArray(platform::http::kMaxReplyBytes, ' ') + sonu,
         QStringLiteral("SOAP servisinin yanıtı 8 MB sınırını aşıyor; okunmadı (%1).").arg(adres)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The WSDL address now serves this body.
        server.setWsdlBody(c.wsdl);
        const ttLoginInfo login = fonk->fnkEDM_UserBagla(kKullanici, kSifre);
        EXPECT_TRUE(login.lgn_Error);
        EXPECT_EQ(login.lgn_ErrorMsg, c.message);
    }
    // Neither crafted WSDL let a login go out.
    EXPECT_TRUE(server.requests(QStringLiteral("Login")).isEmpty());
    // The WSDL body is set empty again, and the login after it shows the binder works once the
    // crafted document is gone.
    server.setWsdlBody({});
    girisYap();
}

TEST_F(EntegratorWire, AnUnansweredCallEndsAtItsTimeOut) {
    girisYap();
    // hold keeps the CheckCounter request unanswered.
    server.queueReply(QStringLiteral("CheckCounter"), Reply::hold());
    // 45000 ms is what the message reports as 45 seconds.
    frmData->HTTPRIO1->setTimeoutMs(45000);
    int waits = 0;
    // Calling the time-out slot as soon as the wait starts makes the call end as if 45 seconds had
    // passed, without waiting; waits checks the wait started exactly once.
    QObject::connect(frmData->HTTPRIO1, &platform::http::SoapClient::waitStarted, frmData->HTTPRIO1, [&] {
        ++waits;
        // The time-out timer's slot, as when its time has come.
        frmData->HTTPRIO1->zamanAsimi();
    });
    const tteKontor k = fonk->fnkEDM_KontorHesapla();
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(k.tt_Error);
    EXPECT_TRUE(k.tt_ErrorMsg.startsWith(QStringLiteral("SOAP servisi 45 saniye içinde yanıt vermedi")))
        << k.tt_ErrorMsg.toStdString();
    // The held request is let go so the server does not keep it open past the test.
    server.release();
}

TEST_F(EntegratorWire, AnUntrustedCertificateIsRefused) {
    // The current default configuration is kept so it can be put back.
    const QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
    QSslConfiguration system = trusted;
    // With only the system CAs trusted, the test server's certificate no longer validates.
    system.setCaCertificates(QSslConfiguration::systemCaCertificates());
    QSslConfiguration::setDefaultConfiguration(system);
    const ttLoginInfo login = fonk->fnkEDM_UserBagla(kKullanici, kSifre);
    // Restored right after the call and before any check, so the tests that follow see the
    // configuration as it was.
    QSslConfiguration::setDefaultConfiguration(trusted);
    EXPECT_TRUE(login.lgn_Error);
    EXPECT_EQ(
        login.lgn_ErrorMsg,
        QStringLiteral(
            "127.0.0.1 sunucusunun sertifikası doğrulanamadı: sertifikayı veren kuruluş güvenilir değil"));
    // The handshake fails before any request reaches the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(EntegratorWire, TheTraceFilesHoldTheExchangeWithoutCredentials) {
    girisYap();
    // The trace file names differ in case, BeforeExecute and afterexecute; on a case-sensitive
    // file system they must be written exactly so.
    QFile before(AktifDizin.dir_Temp + QStringLiteral("tmp_eftr_soap_BeforeExecute.xml"));
    QFile after(AktifDizin.dir_Temp + QStringLiteral("tmp_eftr_soap_afterexecute.xml"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    const QString request = QString::fromUtf8(before.readAll());
    const QString reply = QString::fromUtf8(after.readAll());
    EXPECT_TRUE(request.contains(QStringLiteral("<USER_NAME>firma.entegre</USER_NAME>")));
    // The password, the secret key and the returned session are replaced by five asterisks, while
    // the user name stays readable.
    EXPECT_TRUE(request.contains(QStringLiteral("<PASSWORD>*****</PASSWORD>")));
    EXPECT_TRUE(request.contains(QStringLiteral("<SECRET_KEY>*****</SECRET_KEY>")));
    EXPECT_TRUE(reply.contains(QStringLiteral("<SESSION_ID>*****</SESSION_ID>")));
    // Each secret is looked for in both files: the escaped password, a bare fragment of it, the
    // secret key and the session the server issued.
    for (const QString& secret :
         {kSifre.toHtmlEscaped(), QStringLiteral("ifre"), kGizliAnahtar, server.issuedSession()}) {
        EXPECT_FALSE(request.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(reply.contains(secret)) << secret.toStdString();
    }
}

// A service on plain http: the call goes, the warning is shown once per address.
class EntegratorPlainHttp : public EntegratorFixture {
protected:
    // The same fixture with the test server on plain http.
    EntegratorPlainHttp() : EntegratorFixture(EntegratorTestServer::Scheme::Http) {}
};

TEST_F(EntegratorPlainHttp, AServiceAddressThatIsNotHttpsIsWarnedAboutOnce) {
    girisYap();
    EXPECT_FALSE(fonk->fnkEDM_KontorHesapla().tt_Error);
    const QStringList shown = dialogs.messages();
    // The login and the CheckCounter call both go to the plain address, yet exactly one warning is
    // shown.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(
        shown[0].startsWith(QStringLiteral("E-Fatura servis adresi şifreli bağlantı (https) kullanmıyor:\r") +
                            server.serviceUrl()))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("şifresi ve gizli anahtar")));
}

// A WSDL read over plain http names the service address, so it is warned about like one, once,
// even when the address it gives is https.
TEST_F(EntegratorWire, AWsdlOverPlainHttpIsWarnedAboutOnce) {
    // A second server on plain http serves a WSDL that names the https service of the main server.
    EntegratorTestServer duz(EntegratorTestServer::Scheme::Http);
    duz.setWsdlAddress(server.wsdlServiceUrl());
    EFtrConnInfo.cnn_UseWSDL = true;
    EFtrConnInfo.cnn_defWSDL = duz.wsdlUrl();
    girisYap();
    EXPECT_FALSE(fonk->fnkEDM_KontorHesapla().tt_Error);
    const QStringList shown = dialogs.messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(
        shown[0].startsWith(QStringLiteral("E-Fatura WSDL adresi şifreli bağlantı (https) kullanmıyor:\r") +
                            duz.wsdlUrl() + QStringLiteral("\r")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Firma kartındaki WSDL adresini https ile başlayan adresle "
                                                 "değiştirin.")));
    // Both the login and the CheckCounter call read the WSDL again, yet the warning above was
    // shown once.
    EXPECT_EQ(duz.requests().size(), 2) << "the WSDL is read for each call";
    EXPECT_EQ(server.requests(QStringLiteral("CheckCounter")).size(), 1);
    // The call itself goes to the https address the WSDL names.
    EXPECT_EQ(server.requests(QStringLiteral("CheckCounter")).first().path,
              QStringLiteral("/baska/EFaturaEDM.svc"));
}

// The integrator's status of a document comes in two places, the status reply and an invoice's
// header; both readers take every status field of it.
TEST(EntegratorReplies, TheStatusReplyAndAnInvoiceHeaderReadTheSameStatusFields) {
    // One block of status fields, put into both the status reply and an invoice header so their
    // readings can be compared.
    const QString durum = QStringLiteral(
        "<STATUS>SEND - SUCCEED</STATUS><STATUS_DESCRIPTION>Gönderildi</STATUS_DESCRIPTION>"
        "<GIB_STATUS_CODE>1300</GIB_STATUS_CODE><GIB_STATUS_DESCRIPTION>Başarıyla tamamlandı"
        "</GIB_STATUS_DESCRIPTION><RESPONSE_CODE>KABUL</RESPONSE_CODE><RESPONSE_DESCRIPTION>Kabul edildi"
        "</RESPONSE_DESCRIPTION><CDATE>2024-03-05T10:15:30.000+03:00</CDATE>"
        "<ENVELOPE_IDENTIFIER>ZARF-9</ENVELOPE_IDENTIFIER>");
    // Wraps a reply element in the same SOAP envelope as the goldens, as bytes for the reply
    // readers.
    const auto yanit = [](const char* operation, const QString& content) {
        return zarf(QString::fromLatin1(operation), content).toUtf8();
    };
    const edm::GetInvoiceStatusResponse st = edm::yanit::GetInvoiceStatus(
        yanit("GetInvoiceStatusResponse",
              QStringLiteral("<INVOICE_STATUS TRXID=\"7\" UUID=\"%1\" ID=\"TST1\">%2</INVOICE_STATUS>")
                  .arg(kEttn, durum)));
    const edm::GetInvoiceResponse belgeler = edm::yanit::GetInvoice(
        yanit("GetInvoiceResponse", QStringLiteral("<INVOICE TRXID=\"7\" UUID=\"%1\" ID=\"TST1\"><HEADER>%2"
                                                   "<FILENAME>f.xml</FILENAME><HASH>abc</HASH></HEADER>"
                                                   "</INVOICE>")
                                        .arg(kEttn, durum)));
    ASSERT_TRUE(st.INVOICE_STATUS.has_value());
    // The TRXID attribute is read as a number.
    EXPECT_EQ(st.INVOICE_STATUS->TRXID, 7);
    EXPECT_EQ(st.INVOICE_STATUS->UUID, kEttn);
    ASSERT_EQ(belgeler.size(), 1);
    ASSERT_TRUE(belgeler[0].HEADER.has_value());
    EXPECT_EQ(belgeler[0].HEADER->FILENAME, QStringLiteral("f.xml"));
    EXPECT_EQ(belgeler[0].HEADER->HASH, QStringLiteral("abc"));
    // Both readers fill a BelgeDurumu, so one loop checks the same fields in each.
    const std::pair<const char*, const edm::BelgeDurumu*> yerler[] = {
        {"status reply", &*st.INVOICE_STATUS}, {"invoice header", &*belgeler[0].HEADER}};
    for (const auto& [ad, d] : yerler) {
        SCOPED_TRACE(ad);
        EXPECT_EQ(d->STATUS, QStringLiteral("SEND - SUCCEED"));
        EXPECT_EQ(d->STATUS_DESCRIPTION, QStringLiteral("Gönderildi"));
        // The GIB status code is read as an integer.
        EXPECT_EQ(d->GIB_STATUS_CODE, 1300);
        EXPECT_EQ(d->GIB_STATUS_DESCRIPTION, QStringLiteral("Başarıyla tamamlandı"));
        EXPECT_EQ(d->RESPONSE_CODE, QStringLiteral("KABUL"));
        EXPECT_EQ(d->RESPONSE_DESCRIPTION, QStringLiteral("Kabul edildi"));
        ASSERT_TRUE(d->CDATE.has_value());
        // 10:15:30 at +03:00 is 07:15:30 UTC, so the offset has to be kept when the date is read.
        EXPECT_EQ(d->CDATE->toUTC(), QDateTime(QDate(2024, 3, 5), QTime(7, 15, 30), Qt::UTC));
        EXPECT_EQ(d->ENVELOPE_IDENTIFIER, QStringLiteral("ZARF-9"));
    }
}

} // namespace
