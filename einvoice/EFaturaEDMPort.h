#pragma once
// The integrator's SOAP service (service EFaturaEDM, port EFaturaEDMPort), document/literal SOAP
// 1.1: the messages of the operations the program calls, their XML names, order and occurrence,
// and the binder that attaches the interface to the data module's SOAP client for one call.
//
// An optional field (std::optional, or an empty list for a repeated one) is written only when set;
// the others are always written. Arrays are repeated elements without a wrapper. The operation
// element is in the service's namespace (a prefix, no default namespace), every child element is
// unqualified. Replies are read leniently: elements the program does not know are skipped.
//
// Operations the program never calls (Logout, GetUserList, GetUserListBinary,
// PrepareInvoiceResponse, SendInvoiceResponse, GetEnvelope, MarkEnvelope, GetEnvelopeStatus,
// getApplicationResponse, CancelInvoice, GetSessionInfo, EmailInvoice) are left out, and with them
// the header fields nothing sends (CHANGE_INFO, ATTRIBUTES) and INTERNETSALESDETAILS.

#include "types/zvk_types_efatura.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace platform::http {
class SoapClient;
}

namespace edm {

// The service's target namespace (operation elements). Its host is the installation setting
// kurulum::EFaturaAdAlaniSunucu, kVarsayilanAdAlaniSunucu when that is empty.
inline constexpr const char* kVarsayilanAdAlaniSunucu = "efatura.entegrator.example";
QString hedefAdAlani(); // "http://" + host + "/EFaturaEDM/"
inline constexpr const char* kSoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kXmlMimeNs = "http://www.w3.org/2005/05/xmlmime";

struct REQUEST_HEADERType {
    std::optional<QString> SESSION_ID;
    std::optional<QString> CLIENT_TXN_ID;
    std::optional<qint64> INTL_TXN_ID;
    std::optional<qint64> INTL_PARENT_TXN_ID;
    std::optional<QDateTime> ACTION_DATE;
    std::optional<QString> REASON;
    std::optional<QString> APPLICATION_NAME;
    std::optional<QString> HOSTNAME;
    std::optional<QString> CHANNEL_NAME;
    std::optional<QString> SIMULATION_FLAG;
    std::optional<QString> COMPRESSED;
};

struct REQUEST_RETURNType {
    qint64 INTL_TXN_ID = 0;
    std::optional<QString> CLIENT_TXN_ID;
    int RETURN_CODE = 0;
    QList<QString> WARNINGS;
};

// (text) Base64 of the bytes; contentType in the xmlmime namespace.
struct base64Binary {
    QByteArray bytes;
    std::optional<QString> contentType;
};

// (text) decimal as written; currencyID an ISO 4217 code (TRY, EUR ...).
struct AmountType {
    QString value;
    QString currencyID;
};

// The party of a send: attributes only.
struct SENDER {
    std::optional<QString> vkn;
    std::optional<QString> alias;
};
using RECEIVER = SENDER;

// The integrator's status of a document: the header of an invoice carries it, and so does the
// status reply beside the invoice's own fields.
struct BelgeDurumu {
    std::optional<QString> STATUS;
    std::optional<QString> STATUS_DESCRIPTION;
    std::optional<int> GIB_STATUS_CODE;
    std::optional<QString> GIB_STATUS_DESCRIPTION;
    std::optional<QString> RESPONSE_CODE;
    std::optional<QString> RESPONSE_DESCRIPTION;
    std::optional<QDateTime> CDATE;
    std::optional<QString> ENVELOPE_IDENTIFIER;
};

// The header of an invoice. In its element order the status follows PROFILEID, with FILENAME and
// HASH written before CDATE.
struct HEADER : BelgeDurumu {
    std::optional<QString> INVOICE_TYPE;
    std::optional<QString> INVOICE_SEND_TYPE;
    std::optional<QString> SENDER;
    std::optional<QString> RECEIVER;
    std::optional<QString> SUPPLIER;
    std::optional<QString> CUSTOMER;
    std::optional<QDate> ISSUE_DATE;
    std::optional<AmountType> PAYABLE_AMOUNT;
    std::optional<QString> FROM;
    std::optional<QString> TO_; // TO
    std::optional<QString> PROFILEID;
    std::optional<QString> FILENAME;
    std::optional<QString> HASH;
    bool INTERNETSALES = false;
    bool EARCHIVE = false;
    std::optional<QString> INVOICESERIAL_REQUESTED;
    std::optional<QString> EXPORT_GTB_REFNO;
    std::optional<QString> EXPORT_GTB_GCB_TESCILNO;
    std::optional<QDate> EXPORT_GTB_FIILI_IHRACAT_TARIHI;
};

struct INVOICE {
    qint64 TRXID = 0;            // attribute, always written
    std::optional<QString> UUID; // attribute
    std::optional<QString> ID;   // attribute
    std::optional<edm::HEADER> HEADER;
    std::optional<base64Binary> CONTENT;
};

struct GIBUSER {
    std::optional<QString> IDENTIFIER;
    std::optional<QString> ALIAS;
    std::optional<QString> TITLE;
    std::optional<QString> TYPE_; // TYPE
    std::optional<QString> REGISTER_TIME;
    std::optional<QString> UNIT_; // UNIT
    std::optional<QString> ALIAS_CREATION_TIME;
};

struct INVOICE_SEARCH_KEY {
    std::optional<int> LIMIT;
    std::optional<QString> ID;
    std::optional<QString> UUID;
    std::optional<QString> FROM;
    std::optional<QString> TO_; // TO
    std::optional<QDate> START_DATE;
    std::optional<QDate> END_DATE;
    std::optional<bool> READ_INCLUDED;
    std::optional<QString> DIRECTION;
    std::optional<QString> SENDER;
    std::optional<QString> RECEIVER;
    std::optional<QDateTime> CR_START_DATE;
    std::optional<QDateTime> CR_END_DATE;
    std::optional<QString> CONNECTORSTATUSDESCRIPTION;
};

struct MARK {
    std::optional<QString> value; // attribute: "READ" or "UNREAD"
    QList<edm::INVOICE> INVOICE;
};

// The fields of INVOICE, then the status.
struct INVOICE_STATUS : INVOICE, BelgeDurumu {};

// ---- requests and replies, in interface order --------------------------------------------------

struct LoginRequest {
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    std::optional<QString> USER_NAME;
    std::optional<QString> PASSWORD;
    std::optional<QString> SECRET_KEY;
};
struct LoginResponse {
    std::optional<REQUEST_RETURNType> REQUEST_RETURN;
    std::optional<QString> SESSION_ID;
};

struct LoadInvoiceRequest {
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    QList<edm::INVOICE> INVOICE;
    std::optional<edm::SENDER> SENDER;
    std::optional<edm::RECEIVER> RECEIVER;
    bool GENERATEINVOICEIDONLOAD = false;
};
struct LoadInvoiceResponse {
    std::optional<REQUEST_RETURNType> REQUEST_RETURN;
    QList<edm::INVOICE> INVOICE;
};

struct SendInvoiceRequest {
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    std::optional<edm::SENDER> SENDER;
    std::optional<edm::RECEIVER> RECEIVER;
    QList<edm::INVOICE> INVOICE;
};
using SendInvoiceResponse = LoadInvoiceResponse;

struct GetInvoiceRequest {
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    std::optional<edm::INVOICE_SEARCH_KEY> INVOICE_SEARCH_KEY;
    std::optional<QString> HEADER_ONLY;
    QString INVOICE_CONTENT_TYPE = QStringLiteral("XML"); // "XML", "PDF", "HTML" or "ALL"
};
// The reply's repeated INVOICE.
using GetInvoiceResponse = QList<INVOICE>;

struct MarkInvoiceRequest {
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    std::optional<edm::MARK> MARK;
};
struct MarkInvoiceResponse {
    std::optional<REQUEST_RETURNType> REQUEST_RETURN;
};

struct CheckUserRequest {
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    std::optional<GIBUSER> USER;
};
// The reply's repeated USER records.
using CheckUserResponse = QList<GIBUSER>;

struct CheckCounterRequest {
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
};
struct CheckCounterResponse {
    int COUNTER_LEFT = 0;
};

struct GetInvoiceStatusRequest {
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    std::optional<edm::INVOICE> INVOICE;
};
struct GetInvoiceStatusResponse {
    std::optional<edm::INVOICE_STATUS> INVOICE_STATUS;
};

struct SendInvoiceResponseWithServerSignRequest {
    std::optional<REQUEST_HEADERType> REQUEST_HEADER;
    std::optional<QString> STATUS;
    QList<edm::INVOICE> INVOICE;
    QList<QString> DESCRIPTION;
};
using SendInvoiceResponseWithServerSignResponse = MarkInvoiceResponse;

// A login reply with a longer session id is refused.
inline constexpr int kMaxSessionIdLength = 64;

// The readers of the replies, on the body as the service sent it (the interface below reads with
// them). Elements nested deeper than platform::http::kMaxXmlDepth, a reply that is not the
// operation's and a value that cannot be read throw platform::Error ("Entegratör servisinin yanıtı
// okunamadı: ..."); a SOAP fault throws its text.
namespace yanit {
LoginResponse Login(const QByteArray& body);
LoadInvoiceResponse LoadInvoice(const QByteArray& body);
SendInvoiceResponse SendInvoice(const QByteArray& body);
GetInvoiceResponse GetInvoice(const QByteArray& body);
MarkInvoiceResponse MarkInvoice(const QByteArray& body);
CheckUserResponse CheckUser(const QByteArray& body);
CheckCounterResponse CheckCounter(const QByteArray& body);
GetInvoiceStatusResponse GetInvoiceStatus(const QByteArray& body);
SendInvoiceResponseWithServerSignResponse SendInvoiceResponseWithServerSign(const QByteArray& body);
} // namespace yanit

} // namespace edm

// The operations the program calls. Each posts one request and returns its reply; a transport
// failure, a reply that is not the operation's reply and a SOAP fault (its text) throw
// platform::Error.
class EFaturaEDMPort {
public:
    virtual ~EFaturaEDMPort() = default;
    virtual edm::LoginResponse Login(const edm::LoginRequest& request) = 0;
    virtual edm::LoadInvoiceResponse LoadInvoice(const edm::LoadInvoiceRequest& request) = 0;
    virtual edm::SendInvoiceResponse SendInvoice(const edm::SendInvoiceRequest& request) = 0;
    virtual edm::GetInvoiceResponse GetInvoice(const edm::GetInvoiceRequest& request) = 0;
    virtual edm::MarkInvoiceResponse MarkInvoice(const edm::MarkInvoiceRequest& request) = 0;
    virtual edm::CheckUserResponse CheckUser(const edm::CheckUserRequest& request) = 0;
    virtual edm::CheckCounterResponse CheckCounter(const edm::CheckCounterRequest& request) = 0;
    virtual edm::GetInvoiceStatusResponse GetInvoiceStatus(const edm::GetInvoiceStatusRequest& request) = 0;
    virtual edm::SendInvoiceResponseWithServerSignResponse
    SendInvoiceResponseWithServerSign(const edm::SendInvoiceResponseWithServerSignRequest& request) = 0;
};

// The binder: checks both addresses of `info` (throws platform::Error with the texts
// "<address>\r WSDL adresi uygun değil!" / "<address>\r EFatura URL adresi uygun değil!"), binds
// `HTTPRIO1` through the WSDL (service EFaturaEDM, port EFaturaEDMPort) or to the service address,
// and returns the interface on it. A WSDL location or service address that is not https is warned
// about once per address: the password and the secret key travel in the body, to the address the
// WSDL gives.
std::unique_ptr<EFaturaEDMPort> fnk_EFaturaEDMPortAl(const TEFtrConnInfo& info,
                                                     platform::http::SoapClient* HTTPRIO1);

// Writes `bytes` to `fileName` (created or replaced, complete or not at all) when there are any;
// an empty array writes nothing. Throws platform::Error when the file cannot be written.
void fnk_ByteDosyaKaydet(const QByteArray& bytes, const QString& fileName);
