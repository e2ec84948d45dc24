/*
 * Talks SOAP to the EDM e-invoice integrator. A Writer turns each request struct into an envelope,
 * EdmSoapPort sends it through the SoapClient, and the matching yanit function parses the reply
 * into a Node tree and copies the known elements into the response struct. Absent optional fields
 * are left out when written and mostly read back as empty optionals. Malformed replies and SOAP
 * faults throw platform::Error with a Turkish text. fnk_EFaturaEDMPortAl has to run first: it
 * checks the addresses and points the client at the WSDL or the service address.
 * fnk_ByteDosyaKaydet saves received bytes to a file.
 */
#include "einvoice/EFaturaEDMPort.h"

#include "data/common/KurulumAyar.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FileMode.h"
#include "platform/http/SoapClient.h"

#include <QBuffer>
#include <QDir>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace edm {

// Gives the namespace of the written request elements, taken from the installation setting. A
// blank or whitespace-only setting falls back to kVarsayilanAdAlaniSunucu.
QString hedefAdAlani() {
    QString host = kurulum::value(kurulum::EFaturaAdAlaniSunucu).trimmed();
    if (host.isEmpty())
        host = QString::fromLatin1(kVarsayilanAdAlaniSunucu);
    return QStringLiteral("http://") + host + QStringLiteral("/EFaturaEDM/");
}

namespace {

// ---- writing -----------------------------------------------------------------------------------

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Local time with its offset from UTC, as xsd:dateTime.
QString dateTimeText(const QDateTime& dt) {
    // offsetFromUtc is in seconds: 10800 gives 180 minutes and "+03:00", and -12600 gives
    // "-03:30". A zero offset is written as "+00:00", never as "Z".
    const int offset = dt.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Builds one request envelope in memory. The constructor opens Envelope, Body and the operation
// element, the element methods add children in call order, and finish closes the three and returns
// the bytes. The optional overloads write nothing for an empty value, so that element is left out
// rather than sent empty.
class Writer {
public:
    // m_bytes, m_buffer and m_xml are declared in this order, so the byte array exists before the
    // buffer wraps it, and the buffer exists before the writer uses it.
    explicit Writer(const QString& operationElement) : m_buffer(&m_bytes), m_xml(&m_buffer) {
        m_buffer.open(QIODevice::WriteOnly);
        m_xml.setAutoFormatting(false);
        m_xml.writeStartDocument();
        const QString soap = QString::fromLatin1(kSoapEnvelopeNs);
        m_xml.writeNamespace(soap, QStringLiteral("soapenv"));
        m_xml.writeStartElement(soap, QStringLiteral("Envelope"));
        m_xml.writeStartElement(soap, QStringLiteral("Body"));
        // A prefix, never a default namespace: the children stay unqualified.
        const QString ns = hedefAdAlani();
        m_xml.writeNamespace(ns, QStringLiteral("edm"));
        m_xml.writeStartElement(ns, operationElement);
    }
    // Call once, after the last child: it ends the operation element, Body and Envelope, in that
    // order.
    QByteArray finish() {
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return m_bytes;
    }

    // This plain overload always writes the element, even for an empty string.
    void text(const char* name, const QString& value) {
        m_xml.writeTextElement(QString::fromLatin1(name), value);
    }
    void text(const char* name, const std::optional<QString>& value) {
        if (value)
            text(name, *value);
    }
    void number(const char* name, qint64 value) { text(name, QString::number(value)); }
    // Every integer kind is widened to qint64 before it is formatted.
    template <typename T> void number(const char* name, const std::optional<T>& value) {
        if (value)
            number(name, qint64(*value));
    }
    void boolean(const char* name, bool value) {
        text(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void boolean(const char* name, const std::optional<bool>& value) {
        if (value)
            boolean(name, *value);
    }
    void date(const char* name, const std::optional<QDate>& value) {
        if (value)
            text(name, dateText(*value));
    }
    void dateTime(const char* name, const std::optional<QDateTime>& value) {
        if (value)
            text(name, dateTimeText(*value));
    }
    void attribute(const char* name, const std::optional<QString>& value) {
        if (value)
            m_xml.writeAttribute(QString::fromLatin1(name), *value);
    }
    void start(const char* name) { m_xml.writeStartElement(QString::fromLatin1(name)); }
    void end() { m_xml.writeEndElement(); }

    // An absent header writes nothing; each present member becomes a child in this fixed order.
    void header(const std::optional<REQUEST_HEADERType>& h) {
        if (!h)
            return;
        start("REQUEST_HEADER");
        text("SESSION_ID", h->SESSION_ID);
        text("CLIENT_TXN_ID", h->CLIENT_TXN_ID);
        number("INTL_TXN_ID", h->INTL_TXN_ID);
        number("INTL_PARENT_TXN_ID", h->INTL_PARENT_TXN_ID);
        dateTime("ACTION_DATE", h->ACTION_DATE);
        text("REASON", h->REASON);
        text("APPLICATION_NAME", h->APPLICATION_NAME);
        text("HOSTNAME", h->HOSTNAME);
        text("CHANNEL_NAME", h->CHANNEL_NAME);
        text("SIMULATION_FLAG", h->SIMULATION_FLAG);
        text("COMPRESSED", h->COMPRESSED);
        end();
    }

    // Sender and receiver travel as the attributes vkn and alias on an otherwise empty element.
    void party(const char* name, const std::optional<SENDER>& p) {
        if (!p)
            return;
        start(name);
        attribute("vkn", p->vkn);
        attribute("alias", p->alias);
        end();
    }

    void base64(const char* name, const std::optional<base64Binary>& b) {
        if (!b)
            return;
        start(name);
        if (b->contentType)
            m_xml.writeAttribute(QString::fromLatin1(kXmlMimeNs), QStringLiteral("contentType"),
                                 *b->contentType);
        // The bytes are Base64-encoded on one line with no breaks.
        m_xml.writeCharacters(QString::fromLatin1(b->bytes.toBase64()));
        end();
    }

    void invoiceHeader(const std::optional<HEADER>& h) {
        if (!h)
            return;
        start("HEADER");
        text("INVOICE_TYPE", h->INVOICE_TYPE);
        text("INVOICE_SEND_TYPE", h->INVOICE_SEND_TYPE);
        text("SENDER", h->SENDER);
        text("RECEIVER", h->RECEIVER);
        text("SUPPLIER", h->SUPPLIER);
        text("CUSTOMER", h->CUSTOMER);
        date("ISSUE_DATE", h->ISSUE_DATE);
        // The amount's text is written unchanged, with currencyID as an attribute.
        if (h->PAYABLE_AMOUNT) {
            start("PAYABLE_AMOUNT");
            m_xml.writeAttribute(QStringLiteral("currencyID"), h->PAYABLE_AMOUNT->currencyID);
            m_xml.writeCharacters(h->PAYABLE_AMOUNT->value);
            end();
        }
        text("FROM", h->FROM);
        // The struct member is TO_ but the element is TO; TYPE_ and UNIT_ below follow the same
        // rule.
        text("TO", h->TO_);
        text("PROFILEID", h->PROFILEID);
        text("STATUS", h->STATUS);
        text("STATUS_DESCRIPTION", h->STATUS_DESCRIPTION);
        number("GIB_STATUS_CODE", h->GIB_STATUS_CODE);
        text("GIB_STATUS_DESCRIPTION", h->GIB_STATUS_DESCRIPTION);
        text("RESPONSE_CODE", h->RESPONSE_CODE);
        text("RESPONSE_DESCRIPTION", h->RESPONSE_DESCRIPTION);
        text("FILENAME", h->FILENAME);
        text("HASH", h->HASH);
        dateTime("CDATE", h->CDATE);
        text("ENVELOPE_IDENTIFIER", h->ENVELOPE_IDENTIFIER);
        boolean("INTERNETSALES", h->INTERNETSALES);
        boolean("EARCHIVE", h->EARCHIVE);
        text("INVOICESERIAL_REQUESTED", h->INVOICESERIAL_REQUESTED);
        text("EXPORT_GTB_REFNO", h->EXPORT_GTB_REFNO);
        text("EXPORT_GTB_GCB_TESCILNO", h->EXPORT_GTB_GCB_TESCILNO);
        date("EXPORT_GTB_FIILI_IHRACAT_TARIHI", h->EXPORT_GTB_FIILI_IHRACAT_TARIHI);
        end();
    }

    void invoice(const char* name, const INVOICE& i) {
        start(name);
        // TRXID is always written, 0 included; UUID and ID are written only when present.
        m_xml.writeAttribute(QStringLiteral("TRXID"), QString::number(i.TRXID));
        attribute("UUID", i.UUID);
        attribute("ID", i.ID);
        invoiceHeader(i.HEADER);
        base64("CONTENT", i.CONTENT);
        end();
    }
    void invoices(const QList<INVOICE>& list) {
        for (const INVOICE& i : list)
            invoice("INVOICE", i);
    }

    void gibUser(const char* name, const std::optional<GIBUSER>& u) {
        if (!u)
            return;
        start(name);
        text("IDENTIFIER", u->IDENTIFIER);
        text("ALIAS", u->ALIAS);
        text("TITLE", u->TITLE);
        text("TYPE", u->TYPE_);
        text("REGISTER_TIME", u->REGISTER_TIME);
        text("UNIT", u->UNIT_);
        text("ALIAS_CREATION_TIME", u->ALIAS_CREATION_TIME);
        end();
    }

    void searchKey(const std::optional<INVOICE_SEARCH_KEY>& k) {
        if (!k)
            return;
        start("INVOICE_SEARCH_KEY");
        number("LIMIT", k->LIMIT);
        text("ID", k->ID);
        text("UUID", k->UUID);
        text("FROM", k->FROM);
        text("TO", k->TO_);
        date("START_DATE", k->START_DATE);
        date("END_DATE", k->END_DATE);
        boolean("READ_INCLUDED", k->READ_INCLUDED);
        text("DIRECTION", k->DIRECTION);
        text("SENDER", k->SENDER);
        text("RECEIVER", k->RECEIVER);
        dateTime("CR_START_DATE", k->CR_START_DATE);
        dateTime("CR_END_DATE", k->CR_END_DATE);
        text("CONNECTORSTATUSDESCRIPTION", k->CONNECTORSTATUSDESCRIPTION);
        end();
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QXmlStreamWriter m_xml;
};

// ---- reading -----------------------------------------------------------------------------------

struct Node {
    QString ns;
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    QList<Node> children;

    // Lookup is by local name only, ignoring namespaces: child gives the first match, all gives
    // every match in document order. The returned pointers point into children and hold only while
    // this node is neither changed nor destroyed.
    const Node* child(QStringView local) const {
        for (const Node& c : children)
            if (c.name == local)
                return &c;
        return nullptr;
    }
    QList<const Node*> all(QStringView local) const {
        QList<const Node*> out;
        for (const Node& c : children)
            if (c.name == local)
                out << &c;
        return out;
    }
    std::optional<QString> attribute(QStringView local) const {
        for (const auto& a : attributes)
            if (a.name() == local)
                return a.value().toString();
        return std::nullopt;
    }
};

[[noreturn]] void unreadable(const QString& why) {
    throw platform::Error(QStringLiteral("Entegratör servisinin yanıtı okunamadı: ") + why);
}

// The element the reader stands on, `depth` its level (1 for the envelope). Deeper nesting than
// the limit is refused before it is built: each level is a stack frame here.
Node readElement(QXmlStreamReader& xml, int depth = 1) {
    if (depth > platform::http::kMaxXmlDepth)
        unreadable(
            QStringLiteral("öğeler en çok %1 düzey iç içe olabilir.").arg(platform::http::kMaxXmlDepth));
    Node node;
    node.ns = xml.namespaceUri().toString();
    node.name = xml.name().toString();
    node.attributes = xml.attributes();
    // This element's text collects only its own character tokens, joined together; children's text
    // stays in the children. The loop ends at the matching end tag, or at the end of input or a
    // reader error, which leaves a partial node that readReply rejects through hasError.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            node.children << readElement(xml, depth + 1);
        else if (token == QXmlStreamReader::Characters)
            node.text += xml.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    return node;
}

// An element that is present but empty gives an empty string, not nullopt, so callers can tell
// empty from missing.
std::optional<QString> textOf(const Node& parent, QStringView name) {
    if (const Node* c = parent.child(name))
        return c->text;
    return std::nullopt;
}

// The text is trimmed first. Anything else that is not a whole qint64, including a number out of
// range, throws with the element name and the text.
qint64 toNumber(const QString& text, QStringView name) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        unreadable(QStringLiteral("%1 bir sayı değil (%2).").arg(name.toString(), text));
    return n;
}
std::optional<int> intOf(const Node& parent, QStringView name) {
    if (const Node* c = parent.child(name))
        return int(toNumber(c->text, name));
    return std::nullopt;
}
std::optional<QDate> dateOf(const Node& parent, QStringView name) {
    if (const Node* c = parent.child(name))
        return QDate::fromString(c->text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return std::nullopt;
}
std::optional<QDateTime> dateTimeOf(const Node& parent, QStringView name) {
    if (const Node* c = parent.child(name))
        return QDateTime::fromString(c->text.trimmed(), Qt::ISODateWithMs);
    return std::nullopt;
}
bool boolOf(const Node& parent, QStringView name) {
    const auto t = textOf(parent, name);
    // Only "true" or "1", after trimming, count as true. "TRUE", "false", any other text and a
    // missing element all give false, so the header flags read below are always set.
    return t && (t->trimmed() == u"true" || t->trimmed() == u"1");
}

std::optional<REQUEST_RETURNType> readReturn(const Node& parent) {
    const Node* n = parent.child(u"REQUEST_RETURN");
    if (!n)
        return std::nullopt;
    REQUEST_RETURNType r;
    // INTL_TXN_ID and RETURN_CODE are optional: a missing one leaves the member at the struct's
    // default, while a present one that is not a number throws.
    if (const auto t = textOf(*n, u"INTL_TXN_ID"))
        r.INTL_TXN_ID = toNumber(*t, u"INTL_TXN_ID");
    r.CLIENT_TXN_ID = textOf(*n, u"CLIENT_TXN_ID");
    if (const auto t = textOf(*n, u"RETURN_CODE"))
        r.RETURN_CODE = int(toNumber(*t, u"RETURN_CODE"));
    // Each repeated WARNINGS element adds its text, in order.
    for (const Node* w : n->all(u"WARNINGS"))
        r.WARNINGS << w->text;
    return r;
}

std::optional<base64Binary> readBase64(const Node& parent, QStringView name) {
    const Node* n = parent.child(name);
    if (!n)
        return std::nullopt;
    base64Binary b;
    // xsd:base64Binary allows blanks and line breaks between the characters.
    QByteArray text = n->text.toLatin1();
    text.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // Any character outside the Base64 alphabet fails the decode and throws. toLatin1 has already
    // turned non-Latin-1 characters into '?', so those fail too.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        unreadable(QStringLiteral("%1 geçerli Base64 değil.").arg(name.toString()));
    b.bytes = *decoded;
    // contentType is matched by local name, whatever namespace prefix the reply used.
    for (const auto& a : n->attributes)
        if (a.name() == u"contentType")
            b.contentType = a.value().toString();
    return b;
}

// Shared by the invoice header and the invoice status reply, which both carry these status fields.
void readStatus(const Node& n, BelgeDurumu& d) {
    d.STATUS = textOf(n, u"STATUS");
    d.STATUS_DESCRIPTION = textOf(n, u"STATUS_DESCRIPTION");
    d.GIB_STATUS_CODE = intOf(n, u"GIB_STATUS_CODE");
    d.GIB_STATUS_DESCRIPTION = textOf(n, u"GIB_STATUS_DESCRIPTION");
    d.RESPONSE_CODE = textOf(n, u"RESPONSE_CODE");
    d.RESPONSE_DESCRIPTION = textOf(n, u"RESPONSE_DESCRIPTION");
    d.CDATE = dateTimeOf(n, u"CDATE");
    d.ENVELOPE_IDENTIFIER = textOf(n, u"ENVELOPE_IDENTIFIER");
}

std::optional<HEADER> readHeader(const Node& parent) {
    const Node* n = parent.child(u"HEADER");
    if (!n)
        return std::nullopt;
    HEADER h;
    h.INVOICE_TYPE = textOf(*n, u"INVOICE_TYPE");
    h.INVOICE_SEND_TYPE = textOf(*n, u"INVOICE_SEND_TYPE");
    h.SENDER = textOf(*n, u"SENDER");
    h.RECEIVER = textOf(*n, u"RECEIVER");
    h.SUPPLIER = textOf(*n, u"SUPPLIER");
    h.CUSTOMER = textOf(*n, u"CUSTOMER");
    h.ISSUE_DATE = dateOf(*n, u"ISSUE_DATE");
    if (const Node* a = n->child(u"PAYABLE_AMOUNT"))
        h.PAYABLE_AMOUNT = AmountType{a->text.trimmed(), a->attribute(u"currencyID").value_or(QString())};
    h.FROM = textOf(*n, u"FROM");
    h.TO_ = textOf(*n, u"TO");
    h.PROFILEID = textOf(*n, u"PROFILEID");
    readStatus(*n, h);
    h.FILENAME = textOf(*n, u"FILENAME");
    h.HASH = textOf(*n, u"HASH");
    h.INTERNETSALES = boolOf(*n, u"INTERNETSALES");
    h.EARCHIVE = boolOf(*n, u"EARCHIVE");
    h.INVOICESERIAL_REQUESTED = textOf(*n, u"INVOICESERIAL_REQUESTED");
    h.EXPORT_GTB_REFNO = textOf(*n, u"EXPORT_GTB_REFNO");
    h.EXPORT_GTB_GCB_TESCILNO = textOf(*n, u"EXPORT_GTB_GCB_TESCILNO");
    h.EXPORT_GTB_FIILI_IHRACAT_TARIHI = dateOf(*n, u"EXPORT_GTB_FIILI_IHRACAT_TARIHI");
    return h;
}

void readInvoiceFields(const Node& n, INVOICE& i) {
    // A missing TRXID leaves the struct's default; one that is not a number throws.
    if (const auto t = n.attribute(u"TRXID"))
        i.TRXID = toNumber(*t, u"TRXID");
    i.UUID = n.attribute(u"UUID");
    i.ID = n.attribute(u"ID");
    i.HEADER = readHeader(n);
    i.CONTENT = readBase64(n, u"CONTENT");
}

QList<INVOICE> readInvoices(const Node& parent) {
    QList<INVOICE> out;
    for (const Node* n : parent.all(u"INVOICE")) {
        INVOICE i;
        readInvoiceFields(*n, i);
        out << i;
    }
    return out;
}

// The reply element of `operation`; a SOAP fault throws its text.
Node readReply(const QByteArray& body, const QString& operation) {
    QXmlStreamReader xml(body);
    const QString soap = QString::fromLatin1(kSoapEnvelopeNs);
    std::optional<Node> envelope;
    // Only the first start element is built into a tree; anything before it, such as the XML
    // declaration, is skipped.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            envelope = readElement(xml);
            break;
        }
    }
    // Read to the end, so that a broken tail shows as well.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        unreadable(xml.errorString());
    // The root must be Envelope in exactly kSoapEnvelopeNs; a root in any other namespace is
    // refused.
    if (!envelope || envelope->ns != soap || envelope->name != u"Envelope")
        unreadable(QStringLiteral("SOAP zarfı yok."));
    const Node* bodyNode = envelope->child(u"Body");
    // Only the first child of Body is looked at; any further children are ignored.
    if (!bodyNode || bodyNode->children.isEmpty())
        unreadable(QStringLiteral("SOAP gövdesi boş."));
    const Node& first = bodyNode->children.first();
    if (first.ns == soap && first.name == u"Fault") {
        // The message is the first non-empty one of faultstring, the RequestFault's
        // ERROR_LONG_DES, its ERROR_SHORT_DES, and a fixed text.
        QString text = textOf(first, u"faultstring").value_or(QString()).trimmed();
        if (const Node* detail = first.child(u"detail")) {
            if (const Node* fault = detail->child(u"RequestFault")) {
                if (text.isEmpty())
                    text = textOf(*fault, u"ERROR_LONG_DES").value_or(QString()).trimmed();
                if (text.isEmpty())
                    text = textOf(*fault, u"ERROR_SHORT_DES").value_or(QString()).trimmed();
            }
        }
        if (text.isEmpty())
            text = QStringLiteral("Entegratör servisi hata bildirdi (açıklama yok).");
        throw platform::Error(text);
    }
    // Compared by local name only: for Login the element must be named LoginResponse, whatever its
    // namespace.
    if (first.name != operation + QStringLiteral("Response"))
        unreadable(
            QStringLiteral("%1 yerine %2 geldi.").arg(operation + QStringLiteral("Response"), first.name));
    return first;
}

// ---- the request elements ----------------------------------------------------------------------

QByteArray yaz(const LoginRequest& r) {
    // Each yaz writes its request's members in a fixed order into the operation element, leaving
    // out absent optional ones.
    Writer w(QStringLiteral("LoginRequest"));
    w.header(r.REQUEST_HEADER);
    w.text("USER_NAME", r.USER_NAME);
    w.text("PASSWORD", r.PASSWORD);
    w.text("SECRET_KEY", r.SECRET_KEY);
    return w.finish();
}

QByteArray yaz(const LoadInvoiceRequest& r) {
    // The invoices come before SENDER and RECEIVER here, while SendInvoice writes the parties
    // first.
    Writer w(QStringLiteral("LoadInvoiceRequest"));
    w.header(r.REQUEST_HEADER);
    w.invoices(r.INVOICE);
    w.party("SENDER", r.SENDER);
    w.party("RECEIVER", r.RECEIVER);
    w.boolean("GENERATEINVOICEIDONLOAD", r.GENERATEINVOICEIDONLOAD);
    return w.finish();
}

QByteArray yaz(const SendInvoiceRequest& r) {
    Writer w(QStringLiteral("SendInvoiceRequest"));
    w.header(r.REQUEST_HEADER);
    w.party("SENDER", r.SENDER);
    w.party("RECEIVER", r.RECEIVER);
    w.invoices(r.INVOICE);
    return w.finish();
}

QByteArray yaz(const GetInvoiceRequest& r) {
    Writer w(QStringLiteral("GetInvoiceRequest"));
    w.header(r.REQUEST_HEADER);
    w.searchKey(r.INVOICE_SEARCH_KEY);
    w.text("HEADER_ONLY", r.HEADER_ONLY);
    // An empty INVOICE_CONTENT_TYPE is sent as "XML"; any other value is sent as given.
    w.text("INVOICE_CONTENT_TYPE",
           r.INVOICE_CONTENT_TYPE.isEmpty() ? QStringLiteral("XML") : r.INVOICE_CONTENT_TYPE);
    return w.finish();
}

QByteArray yaz(const MarkInvoiceRequest& r) {
    Writer w(QStringLiteral("MarkInvoiceRequest"));
    w.header(r.REQUEST_HEADER);
    // Without MARK, the request element holds only the header.
    if (r.MARK) {
        w.start("MARK");
        w.attribute("value", r.MARK->value);
        w.invoices(r.MARK->INVOICE);
        w.end();
    }
    return w.finish();
}

QByteArray yaz(const CheckUserRequest& r) {
    Writer w(QStringLiteral("CheckUserRequest"));
    w.header(r.REQUEST_HEADER);
    w.gibUser("USER", r.USER);
    return w.finish();
}

QByteArray yaz(const CheckCounterRequest& r) {
    Writer w(QStringLiteral("CheckCounterRequest"));
    // Only the header is sent.
    w.header(r.REQUEST_HEADER);
    return w.finish();
}

QByteArray yaz(const GetInvoiceStatusRequest& r) {
    Writer w(QStringLiteral("GetInvoiceStatusRequest"));
    w.header(r.REQUEST_HEADER);
    if (r.INVOICE)
        w.invoice("INVOICE", *r.INVOICE);
    return w.finish();
}

QByteArray yaz(const SendInvoiceResponseWithServerSignRequest& r) {
    Writer w(QStringLiteral("SendInvoiceResponseWithServerSignRequest"));
    w.header(r.REQUEST_HEADER);
    w.text("STATUS", r.STATUS);
    w.invoices(r.INVOICE);
    // Each description becomes its own DESCRIPTION element, after the invoices.
    for (const QString& d : r.DESCRIPTION)
        w.text("DESCRIPTION", d);
    return w.finish();
}

// ---- the interface on the SOAP client ----------------------------------------------------------

// Addresses already warned about in this run.
QSet<QString>& warnedAddresses() {
    // Lives for the whole process and is shared by every port, so a later port does not warn again
    // about an address already shown.
    static QSet<QString> set;
    return set;
}

// Once per address and run: a plain-http WSDL can be changed on the way to name another service
// address, a plain-http service address carries the password and the secret key in the open.
void warnIfPlain(const QUrl& address, const QString& what, const QString& risk) {
    // An empty address and any https address pass silently; every other scheme, http included,
    // warns.
    if (address.isEmpty() || address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return;
    // User info is removed, so a name or password in the address is not shown in the dialog, and
    // addresses differing only in it share one warning.
    const QString key = address.toString(QUrl::RemoveUserInfo);
    if (warnedAddresses().contains(key))
        return;
    warnedAddresses().insert(key);
    // The warning does not stop the call: the request still goes out afterwards.
    platform::dialogs::showMessage(
        QStringLiteral(
            "E-Fatura %1 şifreli bağlantı (https) kullanmıyor:\r%2\r%3 Firma kartındaki %1ni https "
            "ile başlayan adresle değiştirin.")
            .arg(what, key, risk),
        platform::dialogs::DialogType::Warning);
}

class EdmSoapPort : public EFaturaEDMPort {
public:
    // The port keeps the client pointer without deleting it, so the client has to outlive the
    // port.
    explicit EdmSoapPort(platform::http::SoapClient* client) : m_client(client) {}

    edm::LoginResponse Login(const edm::LoginRequest& request) override {
        // Each operation writes its envelope, sends it, and parses the reply under the same
        // operation name, so readReply expects that name plus "Response".
        return yanit::Login(call(QStringLiteral("Login"), yaz(request)));
    }
    edm::LoadInvoiceResponse LoadInvoice(const edm::LoadInvoiceRequest& request) override {
        return yanit::LoadInvoice(call(QStringLiteral("LoadInvoice"), yaz(request)));
    }
    edm::SendInvoiceResponse SendInvoice(const edm::SendInvoiceRequest& request) override {
        return yanit::SendInvoice(call(QStringLiteral("SendInvoice"), yaz(request)));
    }
    edm::GetInvoiceResponse GetInvoice(const edm::GetInvoiceRequest& request) override {
        return yanit::GetInvoice(call(QStringLiteral("GetInvoice"), yaz(request)));
    }
    edm::MarkInvoiceResponse MarkInvoice(const edm::MarkInvoiceRequest& request) override {
        return yanit::MarkInvoice(call(QStringLiteral("MarkInvoice"), yaz(request)));
    }
    edm::CheckUserResponse CheckUser(const edm::CheckUserRequest& request) override {
        return yanit::CheckUser(call(QStringLiteral("CheckUser"), yaz(request)));
    }
    edm::CheckCounterResponse CheckCounter(const edm::CheckCounterRequest& request) override {
        return yanit::CheckCounter(call(QStringLiteral("CheckCounter"), yaz(request)));
    }
    edm::GetInvoiceStatusResponse GetInvoiceStatus(const edm::GetInvoiceStatusRequest& request) override {
        return yanit::GetInvoiceStatus(call(QStringLiteral("GetInvoiceStatus"), yaz(request)));
    }
    edm::SendInvoiceResponseWithServerSignResponse
    SendInvoiceResponseWithServerSign(const edm::SendInvoiceResponseWithServerSignRequest& request) override {
        return yanit::SendInvoiceResponseWithServerSign(
            call(QStringLiteral("SendInvoiceResponseWithServerSign"), yaz(request)));
    }

private:
    // The reply body of one call.
    QByteArray call(const QString& operation, const QByteArray& envelope) {
        // Both addresses are checked on every call, since a later fnk_EFaturaEDMPortAl can point
        // the same client elsewhere. The set keeps the dialog to once per address.
        warnIfPlain(
            m_client->wsdlLocation(), QStringLiteral("WSDL adresi"),
            QStringLiteral("Servis adresi bu belgeden okunur; yolda değiştirilirse entegratör şifresi "
                           "ve gizli anahtar başka bir adrese gider."));
        warnIfPlain(m_client->endpoint(), QStringLiteral("servis adresi"),
                    QStringLiteral("Entegratör şifresi ve gizli anahtar ağda açık olarak gider."));
        // The second argument is the operation name plus "Request", the same name the request
        // element carries.
        return m_client->call(envelope, operation + QStringLiteral("Request"));
    }

    platform::http::SoapClient* m_client;
};

} // namespace

// ---- the replies ---------------------------------------------------------------------------------

namespace yanit {

namespace {

// LoadInvoice and SendInvoice replies both carry REQUEST_RETURN and the invoices, so they share
// this reader.
LoadInvoiceResponse invoicesReply(const Node& r) {
    LoadInvoiceResponse out;
    out.REQUEST_RETURN = readReturn(r);
    out.INVOICE = readInvoices(r);
    return out;
}

} // namespace

LoginResponse Login(const QByteArray& body) {
    const Node r = readReply(body, QStringLiteral("Login"));
    LoginResponse out;
    out.REQUEST_RETURN = readReturn(r);
    // The stored id keeps any surrounding blanks; only the length check uses the trimmed text.
    out.SESSION_ID = textOf(r, u"SESSION_ID");
    // The id goes back in every request and into the trace files: a longer one is no session id.
    if (out.SESSION_ID && out.SESSION_ID->trimmed().size() > kMaxSessionIdLength)
        unreadable(QStringLiteral("SESSION_ID en çok %1 karakter olabilir (%2 karakter geldi).")
                       .arg(kMaxSessionIdLength)
                       .arg(out.SESSION_ID->trimmed().size()));
    return out;
}

LoadInvoiceResponse LoadInvoice(const QByteArray& body) {
    return invoicesReply(readReply(body, QStringLiteral("LoadInvoice")));
}

SendInvoiceResponse SendInvoice(const QByteArray& body) {
    return invoicesReply(readReply(body, QStringLiteral("SendInvoice")));
}

GetInvoiceResponse GetInvoice(const QByteArray& body) {
    // Only the INVOICE elements are read; the reply's REQUEST_RETURN is not copied.
    return readInvoices(readReply(body, QStringLiteral("GetInvoice")));
}

MarkInvoiceResponse MarkInvoice(const QByteArray& body) {
    // Only REQUEST_RETURN is read from the reply.
    return {readReturn(readReply(body, QStringLiteral("MarkInvoice")))};
}

CheckUserResponse CheckUser(const QByteArray& body) {
    const Node r = readReply(body, QStringLiteral("CheckUser"));
    CheckUserResponse out;
    // Each USER element becomes one entry, in document order; a reply with none gives an empty
    // list.
    for (const Node* n : r.all(u"USER")) {
        GIBUSER u;
        u.IDENTIFIER = textOf(*n, u"IDENTIFIER");
        u.ALIAS = textOf(*n, u"ALIAS");
        u.TITLE = textOf(*n, u"TITLE");
        u.TYPE_ = textOf(*n, u"TYPE");
        u.REGISTER_TIME = textOf(*n, u"REGISTER_TIME");
        u.UNIT_ = textOf(*n, u"UNIT");
        u.ALIAS_CREATION_TIME = textOf(*n, u"ALIAS_CREATION_TIME");
        out << u;
    }
    return out;
}

CheckCounterResponse CheckCounter(const QByteArray& body) {
    const Node r = readReply(body, QStringLiteral("CheckCounter"));
    const auto left = intOf(r, u"COUNTER_LEFT");
    // COUNTER_LEFT is required: a missing one throws here, and one that is not a number throws in
    // toNumber.
    if (!left)
        unreadable(QStringLiteral("COUNTER_LEFT yok."));
    return {*left};
}

GetInvoiceStatusResponse GetInvoiceStatus(const QByteArray& body) {
    const Node r = readReply(body, QStringLiteral("GetInvoiceStatus"));
    GetInvoiceStatusResponse out;
    // A reply without INVOICE_STATUS gives an empty status rather than an error. A present one is
    // read both as an invoice and as a status.
    if (const Node* n = r.child(u"INVOICE_STATUS")) {
        INVOICE_STATUS s;
        readInvoiceFields(*n, s);
        readStatus(*n, s);
        out.INVOICE_STATUS = s;
    }
    return out;
}

SendInvoiceResponseWithServerSignResponse SendInvoiceResponseWithServerSign(const QByteArray& body) {
    return {readReturn(readReply(body, QStringLiteral("SendInvoiceResponseWithServerSign")))};
}

} // namespace yanit

} // namespace edm

// ---- the binder ------------------------------------------------------------------------------------

std::unique_ptr<EFaturaEDMPort> fnk_EFaturaEDMPortAl(const TEFtrConnInfo& info,
                                                     platform::http::SoapClient* HTTPRIO1) {
    // Both addresses must be at least 3 characters long, whichever one is used. All three checks
    // run before the client is touched, so a refused call leaves the client's settings as they
    // were.
    if (info.cnn_defWSDL.size() < 3)
        throw platform::Error(info.cnn_defWSDL + QStringLiteral("\r WSDL adresi uygun değil!"));
    if (info.cnn_defURL.size() < 3)
        throw platform::Error(info.cnn_defURL + QStringLiteral("\r EFatura URL adresi uygun değil!"));
    if (HTTPRIO1 == nullptr)
        throw platform::Error(QStringLiteral("SOAP istemcisi (frmData.HTTPRIO1) oluşturulmamış."));
    // With cnn_UseWSDL, the client is given the WSDL with the EFaturaEDM service and
    // EFaturaEDMPort port names. Otherwise cnn_defURL is set directly, and the WSDL address only
    // had to pass the length check.
    if (info.cnn_UseWSDL)
        HTTPRIO1->setWSDL(QUrl(info.cnn_defWSDL), QStringLiteral("EFaturaEDM"),
                          QStringLiteral("EFaturaEDMPort"));
    else
        HTTPRIO1->setURL(QUrl(info.cnn_defURL));
    // The returned port uses HTTPRIO1 without owning it.
    return std::make_unique<edm::EdmSoapPort>(HTTPRIO1);
}

void fnk_ByteDosyaKaydet(const QByteArray& bytes, const QString& fileName) {
    // Empty content writes no file and raises nothing, so an existing file of that name is left as
    // it was.
    if (bytes.isEmpty())
        return;
    QString why;
    // A failed write throws with the path in native separators and the reason writeAtomically
    // reported.
    if (!platform::files::writeAtomically(fileName, bytes, &why))
        throw platform::Error(
            QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(fileName), why));
}
