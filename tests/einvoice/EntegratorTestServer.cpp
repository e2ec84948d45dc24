#include "tests/einvoice/EntegratorTestServer.h"

#include "einvoice/EFaturaEDMPort.h"
#include "tests/support/TestEnv.h"

#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QXmlStreamWriter>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <stdexcept>

namespace entegratortest {

namespace {

// Namespace of the SOAP 1.1 envelope; serve requires both Envelope and Body to be in it.
const QString kSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// Attributes in this namespace are renamed "xmlmime:" plus their local name by toNode, so
// CONTENT's rule can list xmlmime:contentType whatever prefix the client declared.
const QString kXmlMime = QStringLiteral("http://www.w3.org/2005/05/xmlmime");
// Both POST paths are bound to the same SOAP handler in the constructor, so a request arriving at
// either path is checked and answered identically.
const char* kServicePath = "/EFaturaEDM21ea/EFaturaEDM.svc";
const char* kWsdlServicePath = "/baska/EFaturaEDM.svc";

// Test certificates and keys are read from the fixtures' updater folder.
QString certFile(const char* name) {
    return testenv::fixture(QStringLiteral("updater/") + QString::fromLatin1(name));
}

// libxml returns null for absent strings; these map to a null QString instead of being
// dereferenced.
QString fromXml(const xmlChar* s) {
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// Copies a libxml element and its subtree into XmlNode: namespace href, local name, attributes and
// element children. Only direct text and CDATA are kept, concatenated, so `<A>x<B/>y</A>` gets
// text "xy"; comments and processing instructions are dropped.
XmlNode toNode(xmlNode* element) {
    XmlNode node;
    node.ns = element->ns ? fromXml(element->ns->href) : QString();
    node.name = fromXml(element->name);
    for (xmlAttr* a = element->properties; a; a = a->next) {
        // With inLine set to 1, entity references in the value are substituted; the returned
        // buffer belongs to the caller and is freed below.
        xmlChar* value = xmlNodeListGetString(element->doc, a->children, 1);
        const QString ns = a->ns ? fromXml(a->ns->href) : QString();
        // Attribute key rule: the xmlmime namespace gives "xmlmime:name", no namespace gives the
        // bare name, and any other namespace gives "{uri}name", so an unexpected qualified
        // attribute never matches a rule's plain name.
        const QString name = ns == kXmlMime ? QStringLiteral("xmlmime:") + fromXml(a->name)
                             : ns.isEmpty() ? fromXml(a->name)
                                            : QStringLiteral("{%1}%2").arg(ns, fromXml(a->name));
        node.attributes.insert(name, fromXml(value));
        xmlFree(value);
    }
    // Element children recurse in document order; check depends on that order.
    for (xmlNode* c = element->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            node.children << toNode(c);
        else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            node.text += fromXml(c->content);
    }
    return node;
}

// The rules of one element: its children in order with their occurrence, and its attributes.
struct Part {
    const char* name;
    int min;
    int max; // -1: any number
};
// Children list the allowed child elements in their required order; attributes is the complete
// allow-list; requiredAttributes must be present as well as allowed.
struct Rule {
    QList<Part> children;
    QStringList attributes;
    QStringList requiredAttributes;
};

// Built once on first use by a function-local static, which is also used from the server's worker
// threads. Keys are local names. An element with no entry is not checked further, and
// isTextElement treats it as text.
const QMap<QString, Rule>& rules() {
    static const QMap<QString, Rule> r = [] {
        QMap<QString, Rule> m;
        // Every header child is optional and may appear at most once, except ATTRIBUTES, which may
        // repeat; the order still matters.
        m[QStringLiteral("REQUEST_HEADER")] = {{{"SESSION_ID", 0, 1},
                                                {"CLIENT_TXN_ID", 0, 1},
                                                {"INTL_TXN_ID", 0, 1},
                                                {"INTL_PARENT_TXN_ID", 0, 1},
                                                {"ACTION_DATE", 0, 1},
                                                {"CHANGE_INFO", 0, 1},
                                                {"REASON", 0, 1},
                                                {"APPLICATION_NAME", 0, 1},
                                                {"HOSTNAME", 0, 1},
                                                {"CHANNEL_NAME", 0, 1},
                                                {"SIMULATION_FLAG", 0, 1},
                                                {"COMPRESSED", 0, 1},
                                                {"ATTRIBUTES", 0, -1}},
                                               {},
                                               {}};
        // Credentials are optional for the structure check; answerFor compares them against
        // setLogin's values.
        m[QStringLiteral("LoginRequest")] = {
            {{"REQUEST_HEADER", 1, 1}, {"USER_NAME", 0, 1}, {"PASSWORD", 0, 1}, {"SECRET_KEY", 0, 1}},
            {},
            {}};
        // GENERATEINVOICEIDONLOAD must appear exactly once and after RECEIVER, and check also
        // requires its text to be "true" or "false".
        m[QStringLiteral("LoadInvoiceRequest")] = {{{"REQUEST_HEADER", 1, 1},
                                                    {"INVOICE", 0, -1},
                                                    {"SENDER", 0, 1},
                                                    {"RECEIVER", 0, 1},
                                                    {"GENERATEINVOICEIDONLOAD", 1, 1}},
                                                   {},
                                                   {}};
        // Unlike LoadInvoice, SENDER and RECEIVER come before the INVOICE elements here.
        m[QStringLiteral("SendInvoiceRequest")] = {
            {{"REQUEST_HEADER", 1, 1}, {"SENDER", 0, 1}, {"RECEIVER", 0, 1}, {"INVOICE", 0, -1}}, {}, {}};
        m[QStringLiteral("GetInvoiceRequest")] = {{{"REQUEST_HEADER", 1, 1},
                                                   {"INVOICE_SEARCH_KEY", 0, 1},
                                                   {"HEADER_ONLY", 0, 1},
                                                   {"INVOICE_CONTENT_TYPE", 1, 1}},
                                                  {},
                                                  {}};
        m[QStringLiteral("MarkInvoiceRequest")] = {{{"REQUEST_HEADER", 1, 1}, {"MARK", 0, 1}}, {}, {}};
        m[QStringLiteral("CheckUserRequest")] = {{{"REQUEST_HEADER", 1, 1}, {"USER", 0, 1}}, {}, {}};
        m[QStringLiteral("CheckCounterRequest")] = {{{"REQUEST_HEADER", 1, 1}}, {}, {}};
        m[QStringLiteral("GetInvoiceStatusRequest")] = {
            {{"REQUEST_HEADER", 1, 1}, {"INVOICE", 0, 1}}, {}, {}};
        // STATUS carries the SMS reference and DESCRIPTION the SMS code, as answerFor reads them.
        m[QStringLiteral("SendInvoiceResponseWithServerSignRequest")] = {
            {{"REQUEST_HEADER", 1, 1}, {"STATUS", 0, 1}, {"INVOICE", 0, -1}, {"DESCRIPTION", 0, -1}}, {}, {}};
        // At request level SENDER and RECEIVER take no children and only vkn and alias attributes;
        // RECEIVER copies SENDER's rule.
        m[QStringLiteral("SENDER")] = {{}, {QStringLiteral("vkn"), QStringLiteral("alias")}, {}};
        m[QStringLiteral("RECEIVER")] = m[QStringLiteral("SENDER")];
        // TRXID is required, and check additionally demands that it parse as an integer; CONTENT
        // is optional because a draft is sent again without it.
        m[QStringLiteral("INVOICE")] = {
            {{"HEADER", 0, 1}, {"CONTENT", 0, 1}},
            {QStringLiteral("TRXID"), QStringLiteral("UUID"), QStringLiteral("ID")},
            {QStringLiteral("TRXID")}};
        // INTERNETSALES and EARCHIVE must each appear once. Inside HEADER every child is treated
        // as text, so the SENDER and RECEIVER listed here are never checked against the party
        // rule.
        m[QStringLiteral("HEADER")] = {{{"INVOICE_TYPE", 0, 1},
                                        {"INVOICE_SEND_TYPE", 0, 1},
                                        {"SENDER", 0, 1},
                                        {"RECEIVER", 0, 1},
                                        {"SUPPLIER", 0, 1},
                                        {"CUSTOMER", 0, 1},
                                        {"ISSUE_DATE", 0, 1},
                                        {"PAYABLE_AMOUNT", 0, 1},
                                        {"FROM", 0, 1},
                                        {"TO", 0, 1},
                                        {"PROFILEID", 0, 1},
                                        {"STATUS", 0, 1},
                                        {"STATUS_DESCRIPTION", 0, 1},
                                        {"GIB_STATUS_CODE", 0, 1},
                                        {"GIB_STATUS_DESCRIPTION", 0, 1},
                                        {"RESPONSE_CODE", 0, 1},
                                        {"RESPONSE_DESCRIPTION", 0, 1},
                                        {"FILENAME", 0, 1},
                                        {"HASH", 0, 1},
                                        {"CDATE", 0, 1},
                                        {"ENVELOPE_IDENTIFIER", 0, 1},
                                        {"INTERNETSALES", 1, 1},
                                        {"EARCHIVE", 1, 1},
                                        {"INTERNETSALESDETAILS", 0, 1},
                                        {"INVOICESERIAL_REQUESTED", 0, 1},
                                        {"EXPORT_GTB_REFNO", 0, 1},
                                        {"EXPORT_GTB_GCB_TESCILNO", 0, 1},
                                        {"EXPORT_GTB_FIILI_IHRACAT_TARIHI", 0, 1}},
                                       {},
                                       {}};
        // CONTENT takes no child elements; its text is the base64 UBL and its only allowed
        // attribute is xmlmime:contentType.
        m[QStringLiteral("CONTENT")] = {{}, {QStringLiteral("xmlmime:contentType")}, {}};
        // MARK holds any number of INVOICE elements; its value attribute decides read or unread in
        // answerFor.
        m[QStringLiteral("MARK")] = {{{"INVOICE", 0, -1}}, {QStringLiteral("value")}, {}};
        m[QStringLiteral("USER")] = {{{"IDENTIFIER", 0, 1},
                                      {"ALIAS", 0, 1},
                                      {"TITLE", 0, 1},
                                      {"TYPE", 0, 1},
                                      {"REGISTER_TIME", 0, 1},
                                      {"UNIT", 0, 1},
                                      {"ALIAS_CREATION_TIME", 0, 1}},
                                     {},
                                     {}};
        // Every search field is optional and may appear once; the listing branch of answerFor
        // reads LIMIT, ID, UUID, START_DATE, END_DATE and DIRECTION.
        m[QStringLiteral("INVOICE_SEARCH_KEY")] = {{{"LIMIT", 0, 1},
                                                    {"ID", 0, 1},
                                                    {"UUID", 0, 1},
                                                    {"FROM", 0, 1},
                                                    {"TO", 0, 1},
                                                    {"START_DATE", 0, 1},
                                                    {"END_DATE", 0, 1},
                                                    {"READ_INCLUDED", 0, 1},
                                                    {"DIRECTION", 0, 1},
                                                    {"SENDER", 0, 1},
                                                    {"RECEIVER", 0, 1},
                                                    {"CR_START_DATE", 0, 1},
                                                    {"CR_END_DATE", 0, 1},
                                                    {"CONNECTORSTATUSDESCRIPTION", 0, 1}},
                                                   {},
                                                   {}};
        // The map is returned by value into the static, which is then read-only.
        return m;
    }();
    return r;
}

// Elements whose rule depends on where they stand: SENDER and RECEIVER are parties (attributes)
// at the top of a request and texts inside an invoice's HEADER or a search key.
bool isTextElement(const QString& parent, const QString& name) {
    // For example, SENDER under SendInvoiceRequest is a party checked against its rule, while
    // SENDER under HEADER or INVOICE_SEARCH_KEY must be plain text.
    if (name == u"SENDER" || name == u"RECEIVER")
        return parent == u"HEADER" || parent == u"INVOICE_SEARCH_KEY";
    // Names without a rule, such as USER_NAME, are text wherever they stand, and every child of
    // HEADER is text even if it has a rule.
    return !rules().contains(name) || parent == u"HEADER";
}

// Accepts yyyy-MM-ddThh:mm:ss with optional fractional seconds and an optional Z or ±hh:mm offset;
// a space instead of T, or a missing seconds field, fails.
const QRegularExpression& dateTimePattern() {
    static const QRegularExpression re(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})?$"));
    return re;
}

// Checks one element against its rule recursively and appends Turkish problem texts; `path` grows
// to strings like "/LoginRequest/REQUEST_HEADER". Children are matched in a single pass: each Part
// consumes a run of consecutive children of that name. Example: a LoginRequest with
// REQUEST_HEADER, PASSWORD, USER_NAME matches REQUEST_HEADER, finds 0 USER_NAME, consumes
// PASSWORD, finds 0 SECRET_KEY, and then reports USER_NAME as unknown or misplaced.
void check(const XmlNode& node, const QString& path, QStringList& problems) {
    const QString where = path + QLatin1Char('/') + node.name;
    // Children are expected unqualified; serve clears the operation element's own namespace before
    // the first call so that only its descendants are judged here.
    if (!node.ns.isEmpty())
        problems << QStringLiteral("%1 bir ad alanında (%2)").arg(where, node.ns);
    const auto rule = rules().constFind(node.name);
    // Elements without a rule stop here, so neither their attributes nor their children are
    // examined.
    if (rule == rules().constEnd())
        return;
    for (auto it = node.attributes.constBegin(); it != node.attributes.constEnd(); ++it)
        if (!rule->attributes.contains(it.key()))
            problems << QStringLiteral("%1 bilinmeyen öznitelik %2").arg(where, it.key());
    // A missing required attribute is reported even though it was never listed among the
    // attributes present.
    for (const QString& a : rule->requiredAttributes)
        if (!node.attributes.contains(a))
            problems << QStringLiteral("%1 öznitelik %2 yok").arg(where, a);
    // Cursor into node.children; it only moves forward, so an element that comes back later in the
    // wrong place is not consumed.
    int at = 0;
    for (const Part& part : rule->children) {
        int n = 0;
        while (at < node.children.size() && node.children[at].name == QLatin1String(part.name)) {
            const XmlNode& c = node.children[at];
            // Text children are not recursed into; they only have to be free of child elements and
            // namespaces.
            if (isTextElement(node.name, c.name)) {
                if (!c.children.isEmpty())
                    problems << QStringLiteral("%1/%2 metin olmalı").arg(where, c.name);
                if (!c.ns.isEmpty())
                    problems << QStringLiteral("%1/%2 bir ad alanında (%3)").arg(where, c.name, c.ns);
            } else {
                check(c, where, problems);
            }
            ++n;
            ++at;
        }
        if (n < part.min)
            problems << QStringLiteral("%1/%2 yok").arg(where, QLatin1String(part.name));
        // A max of -1 means no upper limit.
        if (part.max >= 0 && n > part.max)
            problems << QStringLiteral("%1/%2 %3 kez").arg(where, QLatin1String(part.name)).arg(n);
    }
    // Only the first leftover child is reported; everything after it goes unexamined.
    if (at < node.children.size())
        problems << QStringLiteral("%1/%2 bilinmeyen ya da yersiz öğe").arg(where, node.children[at].name);
    // Value checks run over every direct child, matched or not. The booleans must be exactly
    // lowercase "true" or "false"; for example "True" or "1" is reported.
    for (const XmlNode& c : node.children) {
        if (c.name == u"ACTION_DATE" && !dateTimePattern().match(c.text).hasMatch())
            problems << QStringLiteral("%1/ACTION_DATE geçersiz: %2").arg(where, c.text);
        if ((c.name == u"GENERATEINVOICEIDONLOAD" || c.name == u"INTERNETSALES" || c.name == u"EARCHIVE") &&
            c.text != u"true" && c.text != u"false")
            problems << QStringLiteral("%1/%2 mantıksal değil: %3").arg(where, c.name, c.text);
    }
    // A missing TRXID reads as an empty string and fails toLongLong, so it is reported here as
    // well as under the required attributes.
    if (node.name == u"INVOICE") {
        bool ok = false;
        // Accepts any value that fits in a 64-bit signed integer, including negative ones.
        node.attributes.value(QStringLiteral("TRXID")).toLongLong(&ok);
        if (!ok)
            problems << QStringLiteral("%1 TRXID sayı değil").arg(where);
    }
}

// The reply element's inner XML, written with a stream writer.
class Out {
public:
    // m_text is declared before m_xml, so it already exists when the writer is given its address
    // here.
    Out() : m_xml(&m_text) { m_xml.setAutoFormatting(false); }
    void text(const char* name, const QString& value) {
        m_xml.writeTextElement(QString::fromLatin1(name), value);
    }
    void start(const char* name) { m_xml.writeStartElement(QString::fromLatin1(name)); }
    void attribute(const char* name, const QString& value) {
        m_xml.writeAttribute(QString::fromLatin1(name), value);
    }
    void characters(const QString& value) { m_xml.writeCharacters(value); }
    void end() { m_xml.writeEndElement(); }
    // INTL_TXN_ID is fixed, CLIENT_TXN_ID is echoed only when the request carried one, and
    // RETURN_CODE defaults to 0.
    void requestReturn(const QString& clientTxn, int code = 0) {
        start("REQUEST_RETURN");
        text("INTL_TXN_ID", QStringLiteral("7001"));
        if (!clientTxn.isEmpty())
            text("CLIENT_TXN_ID", clientTxn);
        text("RETURN_CODE", QString::number(code));
        end();
    }
    // Returns what has been written so far; every start must be balanced by end first, because the
    // writer does not close open elements.
    QString result() const { return m_text; }

private:
    QString m_text;
    QXmlStreamWriter m_xml;
};

// The text of the element reached from the root by local names ("" when missing).
QString ublText(const QByteArray& ubl, const QStringList& path) {
    // Parses the UBL without network access and silently; a document that fails to parse gives "".
    xmlDocPtr doc = xmlReadMemory(ubl.constData(), int(ubl.size()), "ubl.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr)
        return {};
    // The path starts below the root element; an empty path yields the root's whole text content.
    xmlNode* at = xmlDocGetRootElement(doc);
    for (const QString& name : path) {
        xmlNode* next = nullptr;
        // At each step the first element child with that local name is taken, whatever its
        // namespace; once a step fails, `at` stays null for the remaining steps.
        for (xmlNode* c = at ? at->children : nullptr; c && !next; c = c->next)
            if (c->type == XML_ELEMENT_NODE && fromXml(c->name) == name)
                next = c;
        at = next;
    }
    QString text;
    if (at != nullptr) {
        // xmlNodeGetContent joins the text of all descendants, which is then trimmed; the buffer
        // is freed here and the document after it.
        xmlChar* content = xmlNodeGetContent(at);
        text = fromXml(content).trimmed();
        xmlFree(content);
    }
    xmlFreeDoc(doc);
    return text;
}

// A one-page PDF that shows the lines (Latin letters only; Turkish ones are written without their
// marks), with a correct cross-reference table so that PDF readers open it.
QByteArray testPdf(const QStringList& lines) {
    QByteArray text = "BT /F1 12 Tf 50 800 Td 16 TL\n";
    for (const QString& line : lines) {
        QString plain = line;
        // Both strings hold 12 characters and are matched by index, so ç becomes c, İ becomes I,
        // and so on.
        const QString from = QStringLiteral("çÇğĞıİöÖşŞüÜ");
        const QString to = QStringLiteral("cCgGiIoOsSuU");
        for (int i = 0; i < from.size(); ++i)
            plain.replace(from[i], to[i]);
        QByteArray ascii;
        for (const QChar c : plain) {
            // Any remaining non-ASCII character becomes '?'. Parentheses and backslashes are
            // escaped because they delimit and escape PDF string literals.
            const char ch = c.unicode() < 128 ? char(c.unicode()) : '?';
            if (ch == '(' || ch == ')' || ch == '\\')
                ascii += '\\';
            ascii += ch;
        }
        text += "(" + ascii + ") Tj T*\n";
    }
    text += "ET\n";
    // Object numbers follow list order (1 catalog, 2 page tree, 3 page, 4 font, 5 contents),
    // matching the "N 0 R" references inside them.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The byte offset of each "N 0 obj" line is recorded for the cross-reference table.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // One subsection from object 0 with objects+1 entries; entry 0 is the free head with
    // generation 65535.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Every entry is 20 bytes: a 10-digit offset, a 5-digit generation, 'n' and a space-newline.
    // Object 1 starts after the 9-byte "%PDF-1.4\n", so its entry is "0000000009 00000 n \n".
    for (const qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    // /Size counts entry 0 too, giving 6 here, and startxref gives the byte offset of the "xref"
    // keyword.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The multi-argument arg substitutes both values in one pass, so a '%1' inside `inner` is not
// replaced again; `inner` is inserted raw and must already be well-formed XML.
QString envelope(const QString& inner) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"%1\"><s:Body>%2</s:Body>"
               "</s:Envelope>")
        .arg(kSoap, inner);
}

// QXmlStreamWriter::writeCharacters escapes <, >, & and the double quote, so the result can be
// placed both in element text and in double-quoted attributes, as the WSDL and fault builders do.
QString escaped(const QString& text) {
    QString out;
    QXmlStreamWriter w(&out);
    w.writeCharacters(text);
    return out;
}

} // namespace

// ---- XmlNode ---------------------------------------------------------------------------------------

const XmlNode* XmlNode::child(const QString& localName) const {
    for (const XmlNode& c : children)
        if (c.name == localName)
            return &c;
    return nullptr;
}

// The pointers point into `children` and stay valid only while this node is alive and unchanged.
QList<const XmlNode*> XmlNode::all(const QString& localName) const {
    QList<const XmlNode*> out;
    for (const XmlNode& c : children)
        if (c.name == localName)
            out << &c;
    return out;
}

// A missing child and an empty child both give an empty string, so callers cannot tell them apart.
QString XmlNode::childText(const QString& localName) const {
    const XmlNode* c = child(localName);
    return c ? c->text : QString();
}

namespace {
// Writes one line per element: two spaces of indent per depth, "{ns}name", attributes sorted as
// key="value" with values unescaped, then " = text". Names in `masked` print " = *", so values
// that change between runs still compare equal. Text is printed when it is not blank, or when a
// leaf holds only whitespace.
void canonical(const XmlNode& node, const QStringList& masked, int depth, QString& out) {
    out += QString(depth * 2, QLatin1Char(' ')) + QLatin1Char('{') + node.ns + QLatin1Char('}') + node.name;
    QStringList attributes;
    for (auto it = node.attributes.constBegin(); it != node.attributes.constEnd(); ++it)
        attributes << QStringLiteral("%1=\"%2\"").arg(it.key(), it.value());
    attributes.sort();
    for (const QString& a : attributes)
        out += QLatin1Char(' ') + a;
    if (masked.contains(node.name))
        out += QStringLiteral(" = *");
    else if (!node.text.trimmed().isEmpty() || (node.children.isEmpty() && !node.text.isEmpty()))
        out += QStringLiteral(" = ") + node.text;
    out += QLatin1Char('\n');
    for (const XmlNode& c : node.children)
        canonical(c, masked, depth + 1, out);
}
} // namespace

// NOBLANKS drops whitespace-only text between elements, so indentation differences between two
// messages do not change the result; input that does not parse gives "".
QString canonicalXml(const QByteArray& xml, const QStringList& masked) {
    xmlDocPtr doc =
        xmlReadMemory(xml.constData(), int(xml.size()), "message.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS);
    if (doc == nullptr)
        return {};
    // The tree is copied into Qt strings before xmlFreeDoc releases the libxml nodes it was read
    // from.
    const XmlNode root = toNode(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    QString out;
    canonical(root, masked, 0, out);
    return out;
}

// Replaces the process-wide default SSL configuration, so every later connection that uses the
// default configuration trusts the test CA. Because it starts from the system list each time,
// repeated calls do not pile up copies; a file with no certificate in it throws.
void trustTestCa() {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    const auto ca = QSslCertificate::fromPath(certFile("test-only-ca.pem"), QSsl::Pem);
    if (ca.isEmpty())
        throw std::runtime_error("test CA did not load");
    conf.setCaCertificates(QSslConfiguration::systemCaCertificates() + ca);
    QSslConfiguration::setDefaultConfiguration(conf);
}

// ---- the server ------------------------------------------------------------------------------------

Reply Reply::nested(int depth) {
    // Example: depth 3 gives "<a><a><a></a></a></a>", which is 7 characters per level, matching
    // the reserve.
    QString inner;
    inner.reserve(depth * 7);
    for (int i = 0; i < depth; ++i)
        inner += QStringLiteral("<a>");
    for (int i = 0; i < depth; ++i)
        inner += QStringLiteral("</a>");
    return body(inner);
}

// WARNINGS carries `bytes` 'x' characters; with `chunked` set, serve sends the wrapped envelope
// using chunked transfer encoding.
Reply Reply::padded(qsizetype bytes, bool chunked) {
    Reply r = body(QStringLiteral("<REQUEST_RETURN><INTL_TXN_ID>0</INTL_TXN_ID><RETURN_CODE>0</RETURN_CODE>"
                                  "<WARNINGS>%1</WARNINGS></REQUEST_RETURN>")
                       .arg(QString(bytes, QLatin1Char('x'))));
    r.chunked = chunked;
    return r;
}

// The SESSION_ID stands after REQUEST_RETURN and consists of `length` 'S' characters.
Reply Reply::sessionOfLength(int length) {
    return body(QStringLiteral("<REQUEST_RETURN><INTL_TXN_ID>0</INTL_TXN_ID><RETURN_CODE>0</RETURN_CODE>"
                               "</REQUEST_RETURN><SESSION_ID>%1</SESSION_ID>")
                    .arg(QString(length, QLatin1Char('S'))));
}

// The INVOICE carries TRXID 0 and a UUID but no ID attribute. The first arg fills %1 with the
// code, then the two-argument arg fills %2 and %3 with the escaped warning and UUID.
Reply Reply::invoiceWithoutNumber(const QString& uuid, int returnCode, const QString& warning) {
    return body(QStringLiteral("<REQUEST_RETURN><INTL_TXN_ID>0</INTL_TXN_ID><RETURN_CODE>%1</RETURN_CODE>"
                               "<WARNINGS>%2</WARNINGS></REQUEST_RETURN><INVOICE TRXID=\"0\" UUID=\"%3\"/>")
                    .arg(returnCode)
                    .arg(escaped(warning), escaped(uuid)));
}

// Throws if the certificate or key cannot be loaded or the port cannot be bound; by the time it
// returns, the listener thread is running and url() holds the real port.
EntegratorTestServer::EntegratorTestServer(Scheme scheme) : m_https(scheme == Scheme::Https) {
    // The default namespace host; setNamespaceHost can change it later, which changes what nsUri()
    // requires and sends.
    m_nsHost = QString::fromLatin1(edm::kVarsayilanAdAlaniSunucu);
    if (m_https) {
        auto ssl =
            std::make_unique<httplib::SSLServer>(certFile("test-only-server.pem").toLocal8Bit().constData(),
                                                 certFile("test-only-server.key").toLocal8Bit().constData());
        if (!ssl->is_valid())
            throw std::runtime_error("test server certificate did not load");
        m_server = std::move(ssl);
    } else {
        m_server = std::make_unique<httplib::Server>();
    }

    // One request per connection: a client that keeps its connection open would otherwise hold up
    // the server's stop until the keep-alive time-out.
    m_server->set_keep_alive_max_count(1);

    // Runs on the server's worker threads. handle records the request before any waiting or
    // sending happens.
    const auto soap = [this](const httplib::Request& req, httplib::Response& res) {
        const Answer a = handle(req);
        res.status = a.status;
        // Blocks this worker until release(). Nothing here ever resets m_isReleased, so after one
        // release every later Hold passes straight through.
        if (a.hold) {
            std::unique_lock lock(m_mutex);
            m_released.wait(lock, [this] { return m_isReleased; });
        }
        // For Hold this happens only after the wait, so the client sees a delay followed by a
        // truncated reply. Returning false from the provider makes httplib abort the connection.
        if (a.drop || a.hold) {
            // Headers with a length, then the connection closes before the body.
            res.set_content_provider(size_t(1000), "text/xml; charset=utf-8",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (a.chunked) {
            // The body is in a shared_ptr because the provider runs after this lambda has
            // returned; the string must outlive it.
            auto body = std::make_shared<std::string>(a.body.toStdString());
            res.set_chunked_content_provider(
                a.contentType.toStdString(), [body](size_t offset, httplib::DataSink& sink) {
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    // Sent in chunks of at most 64 KiB: a 150 KiB body goes out as 64, 64 and 22
                    // KiB, then sink.done() is called on the next call.
                    const size_t n = std::min<size_t>(64 * 1024, body->size() - offset);
                    return sink.write(body->data() + offset, n);
                });
            return;
        }
        res.set_content(a.body.toStdString(), a.contentType.toStdString());
    };
    m_server->Post(kServicePath, soap);
    m_server->Post(kWsdlServicePath, soap);

    // The WSDL answers only GET with ?singleWsdl; any other GET to this path gets 404 with no
    // body.
    m_server->Get(kServicePath, [this](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_param("singleWsdl")) {
            res.status = 404;
            return;
        }
        QString address;
        QByteArray own;
        {
            std::lock_guard lock(m_mutex);
            // Without setWsdlAddress, the WSDL's SOAP 1.1 port points at wsdlServiceUrl().
            address = m_wsdlAddress.isEmpty() ? wsdlServiceUrl() : m_wsdlAddress;
            own = m_wsdlBody;
            ReceivedRequest seen;
            seen.method = QStringLiteral("GET");
            seen.path = QString::fromStdString(req.path);
            // WSDL fetches are recorded with method GET and an empty operation, so
            // requests(operation) never returns them.
            m_requests << seen;
        }
        // A body set with setWsdlBody replaces the generated WSDL completely, including its
        // namespace and addresses.
        if (!own.isEmpty()) {
            res.set_content(own.toStdString(), "text/xml; charset=utf-8");
            return;
        }
        // nsUri locks m_mutex itself, so it is called only after the block above has released the
        // lock.
        const QString ns = nsUri();
        // A second port with another address: the client must pick EFaturaEDMPort.
        const QString wsdl =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
                           "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
                           "xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" xmlns:tns=\"%1\" "
                           "targetNamespace=\"%1\">"
                           "<wsdl:service name=\"EFaturaEDM\">"
                           "<wsdl:port name=\"EFaturaEDMPortSoap12\" binding=\"tns:EFaturaEDMBinding12\">"
                           "<soap12:address location=\"%2\"/></wsdl:port>"
                           "<wsdl:port name=\"EFaturaEDMPort\" binding=\"tns:EFaturaEDMBinding\">"
                           "<soap:address location=\"%3\"/></wsdl:port>"
                           "</wsdl:service></wsdl:definitions>")
                .arg(escaped(ns), escaped(url(QStringLiteral("/soap12/EFaturaEDM.svc"))), escaped(address));
        res.set_content(wsdl.toStdString(), "text/xml; charset=utf-8");
    });

    // Binds to loopback only; a result of 0 or less means no port could be bound.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("test server could not bind");
    // Binding happens before the thread starts, so the port is known and url() works as soon as
    // the constructor returns.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
}

// release comes first so that any handler stuck in a Hold can finish; otherwise stop and join
// would wait on it.
EntegratorTestServer::~EntegratorTestServer() {
    release();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString EntegratorTestServer::url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_https ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port)
        .arg(path);
}

// An empty address makes the WSDL fall back to wsdlServiceUrl().
void EntegratorTestServer::setWsdlAddress(const QString& address) {
    std::lock_guard lock(m_mutex);
    m_wsdlAddress = address;
}

void EntegratorTestServer::setWsdlBody(const QByteArray& body) {
    std::lock_guard lock(m_mutex);
    m_wsdlBody = body;
}

// The host feeds nsUri(), which sets the namespace requests must use, the namespace of responses
// and faults, and the WSDL's targetNamespace.
void EntegratorTestServer::setNamespaceHost(const QString& host) {
    std::lock_guard lock(m_mutex);
    m_nsHost = host;
}

QString EntegratorTestServer::nsUri() const {
    std::lock_guard lock(m_mutex);
    return QStringLiteral("http://") + m_nsHost + QStringLiteral("/EFaturaEDM/");
}

// While the user is empty, Login accepts any credentials; once it is set, all three values must
// match exactly.
void EntegratorTestServer::setLogin(const QString& user, const QString& password, const QString& secretKey) {
    std::lock_guard lock(m_mutex);
    m_user = user;
    m_password = password;
    m_secretKey = secretKey;
}

// CheckUser answers with every mailbox whose identifier matches, so duplicate entries produce
// repeated USER elements.
void EntegratorTestServer::addUser(const Mailbox& mailbox) {
    std::lock_guard lock(m_mutex);
    m_users << mailbox;
}

// Keeping the same UUID again replaces its contents but keeps its original position in listings.
void EntegratorTestServer::keepInvoice(const KeptInvoice& invoice) {
    std::lock_guard lock(m_mutex);
    if (!m_invoices.contains(invoice.uuid))
        m_keptOrder << invoice.uuid;
    m_invoices.insert(invoice.uuid, invoice);
}

// Returns a copy taken under the lock, so later server changes do not affect it.
std::optional<KeptInvoice> EntegratorTestServer::invoice(const QString& uuid) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_invoices.constFind(uuid);
    if (it == m_invoices.constEnd())
        return std::nullopt;
    return *it;
}

// Replies form a FIFO queue per operation name without the "Request" suffix (for example "Login");
// each reply is used once, by the next request that passes the checks.
void EntegratorTestServer::queueReply(const QString& operation, const Reply& reply) {
    std::lock_guard lock(m_mutex);
    m_queued[operation] << reply;
}

void EntegratorTestServer::release() {
    {
        std::lock_guard lock(m_mutex);
        m_isReleased = true;
    }
    m_released.notify_all();
}

// The session from the latest Login; it is empty until a Login succeeds.
QString EntegratorTestServer::issuedSession() const {
    std::lock_guard lock(m_mutex);
    return m_session;
}

// Includes rejected requests and WSDL GETs, in the order their handling finished.
QList<ReceivedRequest> EntegratorTestServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<ReceivedRequest> EntegratorTestServer::requests(const QString& operation) const {
    std::lock_guard lock(m_mutex);
    QList<ReceivedRequest> out;
    for (const ReceivedRequest& r : m_requests)
        if (r.operation == operation)
            out << r;
    return out;
}

QStringList EntegratorTestServer::problems() const {
    std::lock_guard lock(m_mutex);
    return m_problems;
}

// Empties the stored problems, so EntegratorFixture's TearDown check sees only problems recorded
// afterwards.
QStringList EntegratorTestServer::takeProblems() {
    std::lock_guard lock(m_mutex);
    QStringList out;
    out.swap(m_problems);
    return out;
}

// serve runs without the lock held, because it takes m_mutex itself in several places. The request
// is appended afterwards with the element and operation serve filled in, and this happens before a
// Hold's wait in the handler.
EntegratorTestServer::Answer EntegratorTestServer::handle(const httplib::Request& req) {
    ReceivedRequest seen;
    seen.method = QString::fromStdString(req.method);
    seen.path = QString::fromStdString(req.path);
    seen.soapAction = QString::fromStdString(req.get_header_value("SOAPAction"));
    seen.contentType = QString::fromStdString(req.get_header_value("Content-Type"));
    seen.body = QByteArray::fromStdString(req.body);
    Answer a = serve(seen);
    std::lock_guard lock(m_mutex);
    m_requests << seen;
    return a;
}

// Problems are collected first and only reach m_problems through reject. Faults from queued
// replies and from answerFor are not recorded as problems.
EntegratorTestServer::Answer EntegratorTestServer::serve(ReceivedRequest& seen) {
    const QString ns = nsUri();
    QStringList problems;
    // HTTP 500 with a client fault; the detail is a RequestFault in the service namespace with
    // ERROR_CODE 10 and the escaped text.
    const auto faultAnswer = [&](const QString& text) {
        Answer a;
        a.status = 500;
        const QString inner =
            QStringLiteral(
                "<s:Fault><faultcode>s:Client</faultcode><faultstring>%1</faultstring><detail>"
                "<RequestFault xmlns=\"%2\"><INTL_TXN_ID>0</INTL_TXN_ID><ERROR_CODE>10</ERROR_CODE>"
                "<ERROR_SHORT_DES>%1</ERROR_SHORT_DES></RequestFault></detail></s:Fault>")
                .arg(escaped(text), escaped(ns));
        a.body = envelope(inner).toUtf8();
        return a;
    };
    const auto reject = [&](const QStringList& why) {
        std::lock_guard lock(m_mutex);
        m_problems << why;
    };

    // Exact comparison, so "text/xml;charset=utf-8" without the space, or any other casing, counts
    // as a problem.
    if (seen.contentType != u"text/xml; charset=utf-8")
        problems << QStringLiteral("Content-Type: ") + seen.contentType;

    xmlDocPtr doc = xmlReadMemory(seen.body.constData(), int(seen.body.size()), "request.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        problems << QStringLiteral("gövde XML değil");
        reject(problems);
        return faultAnswer(QStringLiteral("İstek okunamadı"));
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    const XmlNode env = toNode(root);
    xmlNode* opElement = nullptr;
    // The operation element is found on the raw libxml tree because XmlNode does not keep
    // namespace declarations (nsDef); only the first element child of a Body is taken.
    for (xmlNode* b = root->children; b; b = b->next)
        if (b->type == XML_ELEMENT_NODE && fromXml(b->name) == u"Body")
            for (xmlNode* o = b->children; o; o = o->next)
                if (o->type == XML_ELEMENT_NODE && !opElement)
                    opElement = o;
    // A default namespace declared on the operation element is a problem even when its URI is
    // correct; the client has to use a prefix.
    if (opElement != nullptr)
        for (xmlNs* d = opElement->nsDef; d; d = d->next)
            if (d->prefix == nullptr)
                problems << QStringLiteral("işlem öğesinde varsayılan ad alanı: ") + fromXml(d->href);
    // Freed only after both toNode and the nsDef scan have finished with the tree.
    xmlFreeDoc(doc);

    if (env.ns != kSoap || env.name != u"Envelope")
        problems << QStringLiteral("SOAP 1.1 zarfı değil: {%1}%2").arg(env.ns, env.name);
    const XmlNode* body = env.child(QStringLiteral("Body"));
    // Body must be in the SOAP namespace and carry exactly one element; otherwise nothing further
    // can be checked.
    if (body == nullptr || body->ns != kSoap || body->children.size() != 1) {
        problems << QStringLiteral("Body tek öğe taşımıyor");
        reject(problems);
        return faultAnswer(QStringLiteral("İstek okunamadı"));
    }
    seen.element = body->children.first();
    const QString elementName = seen.element.name;
    // The name must end in "Request" and have a rule, so for example "FooRequest" or "Login" is
    // rejected.
    if (!elementName.endsWith(QLatin1String("Request")) || !rules().contains(elementName)) {
        problems << QStringLiteral("bilinmeyen işlem: ") + elementName;
        reject(problems);
        return faultAnswer(QStringLiteral("Bilinmeyen işlem"));
    }
    // chopped(7) removes "Request": "LoginRequest" becomes "Login", the key for queued replies and
    // for answerFor.
    seen.operation = elementName.chopped(7);
    if (seen.element.ns != ns)
        problems << QStringLiteral("işlem öğesinin ad alanı: ") + seen.element.ns;
    // SOAPAction must be the operation element's name in double quotes, for example
    // "\"LoginRequest\"", not a URI.
    if (seen.soapAction != QLatin1Char('"') + elementName + QLatin1Char('"'))
        problems << QStringLiteral("SOAPAction: ") + seen.soapAction;
    if (seen.element.children.isEmpty() || seen.element.children.first().name != u"REQUEST_HEADER")
        problems << QStringLiteral("REQUEST_HEADER ilk öğe değil");
    // A copy with its namespace cleared, so check accepts the operation element itself while still
    // requiring its children to be unqualified.
    XmlNode unqualified = seen.element;
    unqualified.ns.clear();
    check(unqualified, QString(), problems);

    const QString session = seen.header(QStringLiteral("SESSION_ID"));
    {
        std::lock_guard lock(m_mutex);
        // Login must send SESSION_ID "0". Every other operation must send exactly the latest
        // issued session, so any such call before a Login fails.
        if (seen.operation == u"Login") {
            if (session != u"0")
                problems << QStringLiteral("girişte SESSION_ID: ") + session;
        } else if (m_session.isEmpty() || session != m_session) {
            problems << QStringLiteral("%1: SESSION_ID verilen değil (%2)").arg(seen.operation, session);
        }
    }
    // All problems found so far are reported together, joined with "; " into the fault text.
    if (!problems.isEmpty()) {
        reject(problems);
        return faultAnswer(QStringLiteral("İstek kurallara uymuyor: ") + problems.join(QStringLiteral("; ")));
    }

    // A queued reply is taken only after the request has passed the checks, so a rejected request
    // does not consume one.
    std::optional<Reply> queued;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_queued.find(seen.operation);
        if (it != m_queued.end() && !it->isEmpty())
            queued = it->takeFirst();
    }
    QString inner;
    if (queued) {
        switch (queued->kind) {
        case Reply::Kind::Fault:
            return faultAnswer(queued->text);
        case Reply::Kind::Drop: {
            Answer a;
            a.drop = true;
            return a;
        }
        case Reply::Kind::Hold: {
            Answer a;
            a.hold = true;
            return a;
        }
        // The raw text becomes the body with the default status and content type, without an
        // envelope.
        case Reply::Kind::NotXml: {
            Answer a;
            a.body = queued->text.toUtf8();
            return a;
        }
        // An HTML error page with the queued status code.
        case Reply::Kind::HttpStatus: {
            Answer a;
            a.status = queued->status;
            a.body = "<html><body>hata</body></html>";
            a.contentType = "text/html";
            return a;
        }
        case Reply::Kind::Body:
            inner = queued->text;
            break;
        }
        // A chunked Body is wrapped in the same response element as an unchunked one; only the
        // transfer encoding differs.
        if (queued->chunked) {
            Answer a;
            a.chunked = true;
            a.body = envelope(QStringLiteral("<r:%1Response xmlns:r=\"%2\">%3</r:%1Response>")
                                  .arg(seen.operation, escaped(ns), inner))
                         .toUtf8();
            return a;
        }
    } else {
        QString fault;
        inner = answerFor(seen, fault);
        if (!fault.isEmpty())
            return faultAnswer(fault);
    }
    // The response element is the operation name plus "Response" under prefix r, for example
    // r:LoginResponse.
    Answer a;
    a.body = envelope(QStringLiteral("<r:%1Response xmlns:r=\"%2\">%3</r:%1Response>")
                          .arg(seen.operation, escaped(ns), inner))
                 .toUtf8();
    return a;
}

// Holds m_mutex for the whole call, so nothing in it may call nsUri or another locking member.
// Setting `fault` makes serve answer with a fault, and whatever changes were made before that stay
// in effect.
QString EntegratorTestServer::answerFor(const ReceivedRequest& seen, QString& fault) {
    std::lock_guard lock(m_mutex);
    const XmlNode& e = seen.element;
    const QString txn = seen.header(QStringLiteral("CLIENT_TXN_ID"));
    Out out;
    // A counter shared with the SMS references, zero-padded to 9 digits: a sequence value of 0
    // gives "TST2024000000001", and numbers skip the values SMS references use.
    const auto newNumber = [this] {
        return QStringLiteral("TST2024%1").arg(++m_numberSeq, 9, 10, QLatin1Char('0'));
    };
    // TRXID is always 0. A HEADER is added only when responseCode is non-empty, which is how the
    // draft-signing reply returns the SMS reference as RESPONSE_CODE.
    const auto invoiceElement = [&out](const KeptInvoice& k, const QString& responseCode) {
        out.start("INVOICE");
        out.attribute("TRXID", QStringLiteral("0"));
        out.attribute("UUID", k.uuid);
        out.attribute("ID", k.id);
        if (!responseCode.isEmpty()) {
            out.start("HEADER");
            out.text("RESPONSE_CODE", responseCode);
            out.text("INTERNETSALES", QStringLiteral("false"));
            out.text("EARCHIVE", QStringLiteral("false"));
            out.end();
        }
        out.end();
    };
    // Matches by UUID when the request gives one and falls back to ID only when UUID is empty. The
    // pointer into m_invoices is used before anything is inserted.
    const auto find = [this](const XmlNode* invoice) -> KeptInvoice* {
        if (invoice == nullptr)
            return nullptr;
        const QString uuid = invoice->attributes.value(QStringLiteral("UUID"));
        const QString id = invoice->attributes.value(QStringLiteral("ID"));
        for (KeptInvoice& k : m_invoices)
            if ((!uuid.isEmpty() && k.uuid == uuid) || (uuid.isEmpty() && !id.isEmpty() && k.id == id))
                return &k;
        return nullptr;
    };

    const QString op = seen.operation;
    if (op == u"Login") {
        // All three fields are compared with the values from setLogin; an absent field reads as
        // empty.
        if (!m_user.isEmpty() && (e.childText(QStringLiteral("USER_NAME")) != m_user ||
                                  e.childText(QStringLiteral("PASSWORD")) != m_password ||
                                  e.childText(QStringLiteral("SECRET_KEY")) != m_secretKey)) {
            fault = QStringLiteral("Kullanıcı adı, şifre veya gizli anahtar hatalı");
            return {};
        }
        // The first Login gives "OTURUM-1-7F3A". Each Login issues a new session, and serve then
        // accepts only that one.
        m_session = QStringLiteral("OTURUM-%1-7F3A").arg(++m_sessionSeq);
        out.requestReturn(txn);
        out.text("SESSION_ID", m_session);
    } else if (op == u"CheckUser") {
        // Without a USER element the identifier is empty and matches only mailboxes with an empty
        // identifier. This reply carries no REQUEST_RETURN.
        const QString id = e.child(QStringLiteral("USER"))
                               ? e.child(QStringLiteral("USER"))->childText(QStringLiteral("IDENTIFIER"))
                               : QString();
        for (const Mailbox& m : m_users) {
            if (m.identifier != id)
                continue;
            out.start("USER");
            out.text("IDENTIFIER", m.identifier);
            out.text("ALIAS", m.alias);
            out.text("TITLE", m.title);
            out.text("TYPE", m.type);
            out.text("REGISTER_TIME", m.registerTime);
            out.text("UNIT", m.unit);
            out.end();
        }
    } else if (op == u"SendInvoice" || op == u"LoadInvoice") {
        const bool load = op == u"LoadInvoice";
        QList<std::pair<KeptInvoice, QString>> replies;
        for (const XmlNode* i : e.all(QStringLiteral("INVOICE"))) {
            const XmlNode* content = i->child(QStringLiteral("CONTENT"));
            // An INVOICE without CONTENT means a kept draft is being sent for signing. Invoices
            // stored earlier in the same request stay kept if a later one faults.
            if (content == nullptr) {
                // A loaded draft sent: the service starts its SMS signing.
                KeptInvoice* k = find(i);
                if (k == nullptr || !k->draft) {
                    fault = QStringLiteral("Taslak fatura bulunamadı");
                    return {};
                }
                // Stored on the draft; SendInvoiceResponseWithServerSign must send it back as
                // STATUS.
                k->smsReference = QStringLiteral("SMS-%1").arg(++m_numberSeq);
                replies << std::pair{*k, k->smsReference};
                continue;
            }
            KeptInvoice k;
            k.uuid = i->attributes.value(QStringLiteral("UUID"));
            const bool generate = e.childText(QStringLiteral("GENERATEINVOICEIDONLOAD")) == u"true";
            // Only LoadInvoice with GENERATEINVOICEIDONLOAD "false" keeps the client's ID;
            // SendInvoice, or a load with "true", always gets a new TST2024 number.
            k.id = load && !generate ? i->attributes.value(QStringLiteral("ID")) : newNumber();
            // The CONTENT text is decoded as base64; QByteArray::fromBase64 skips characters
            // outside the alphabet.
            k.content = QByteArray::fromBase64(content->text.toLatin1());
            k.draft = load;
            k.status = load ? QStringLiteral("LOAD-SUCCEED") : QStringLiteral("SEND-WAIT_GIB_RESPONSE");
            k.statusDescription = load ? QStringLiteral("Taslak") : QStringLiteral("GIB yanıtı bekleniyor");
            const XmlNode* header = i->child(QStringLiteral("HEADER"));
            const XmlNode* sender = e.child(QStringLiteral("SENDER"));
            const XmlNode* receiver = e.child(QStringLiteral("RECEIVER"));
            // The request-level party's vkn attribute takes precedence over the invoice HEADER's
            // SENDER text; with neither, the field stays empty.
            k.sender = sender   ? sender->attributes.value(QStringLiteral("vkn"))
                       : header ? header->childText(QStringLiteral("SENDER"))
                                : QString();
            k.receiver = receiver ? receiver->attributes.value(QStringLiteral("vkn"))
                         : header ? header->childText(QStringLiteral("RECEIVER"))
                                  : QString();
            k.profileId = ublText(k.content, {QStringLiteral("ProfileID")});
            k.invoiceType = ublText(k.content, {QStringLiteral("InvoiceTypeCode")});
            // Only the EARSIVFATURA profile is recorded as ELEKTRONIK; every other profile is
            // recorded as EFATURA.
            k.sendType =
                k.profileId == u"EARSIVFATURA" ? QStringLiteral("ELEKTRONIK") : QStringLiteral("EFATURA");
            k.issueDate = QDate::fromString(ublText(k.content, {QStringLiteral("IssueDate")}), Qt::ISODate);
            k.supplier =
                ublText(k.content, {QStringLiteral("AccountingSupplierParty"), QStringLiteral("Party"),
                                    QStringLiteral("PartyName"), QStringLiteral("Name")});
            k.customer =
                ublText(k.content, {QStringLiteral("AccountingCustomerParty"), QStringLiteral("Party"),
                                    QStringLiteral("PartyName"), QStringLiteral("Name")});
            // The PDF and HTML are what GetInvoice returns for content types "PDF" and "HTML";
            // without them those requests get no INVOICE element.
            if (m_renderDocuments) {
                const QStringList lines = {QStringLiteral("E-FATURA (test entegratoru)"),
                                           QStringLiteral("Fatura No: ") + k.id,
                                           QStringLiteral("ETTN: ") + k.uuid,
                                           QStringLiteral("Tarih: ") + k.issueDate.toString(Qt::ISODate),
                                           QStringLiteral("Satici: ") + k.supplier,
                                           QStringLiteral("Alici: ") + k.customer};
                k.documents.insert(QStringLiteral("PDF"), testPdf(lines));
                k.documents.insert(QStringLiteral("HTML"),
                                   (QStringLiteral("<html><body><p>") +
                                    lines.join(QStringLiteral("</p><p>")).toHtmlEscaped() +
                                    QStringLiteral("</p></body></html>"))
                                       .toUtf8());
            }
            // Re-sending the same UUID overwrites the stored invoice, including any draft state,
            // but keeps its place in listings.
            if (!m_invoices.contains(k.uuid))
                m_keptOrder << k.uuid;
            m_invoices.insert(k.uuid, k);
            replies << std::pair{k, QString()};
        }
        // One REQUEST_RETURN, then one INVOICE per request invoice, in request order.
        out.requestReturn(txn);
        for (const auto& [k, code] : replies)
            invoiceElement(k, code);
    } else if (op == u"SendInvoiceResponseWithServerSign") {
        // Succeeds only when STATUS equals the reference issued when the draft was sent and
        // DESCRIPTION equals m_smsCode; each mismatch gets its own fault text.
        KeptInvoice* k = find(e.child(QStringLiteral("INVOICE")));
        if (k == nullptr || k->smsReference.isEmpty() ||
            e.childText(QStringLiteral("STATUS")) != k->smsReference) {
            fault = QStringLiteral("İmza işlemi bulunamadı");
            return {};
        }
        if (e.childText(QStringLiteral("DESCRIPTION")) != m_smsCode) {
            fault = QStringLiteral("SMS doğrulama kodu hatalı");
            return {};
        }
        k->draft = false;
        k->status = QStringLiteral("SEND-WAIT_GIB_RESPONSE");
        k->statusDescription = QStringLiteral("GIB yanıtı bekleniyor");
        out.requestReturn(txn);
    } else if (op == u"GetInvoiceStatus") {
        KeptInvoice* k = find(e.child(QStringLiteral("INVOICE")));
        if (k == nullptr) {
            fault = QStringLiteral("Fatura bulunamadı");
            return {};
        }
        // INVOICE_STATUS carries the stored status texts, which Send, Load and the server-sign
        // step set.
        out.start("INVOICE_STATUS");
        out.attribute("TRXID", QStringLiteral("0"));
        out.attribute("UUID", k->uuid);
        out.attribute("ID", k->id);
        out.text("STATUS", k->status);
        out.text("STATUS_DESCRIPTION", k->statusDescription);
        out.end();
    } else if (op == u"GetInvoice" && e.childText(QStringLiteral("HEADER_ONLY")) == u"Y") {
        // A listing: headers only.
        const XmlNode* key = e.child(QStringLiteral("INVOICE_SEARCH_KEY"));
        const auto keyText = [key](const char* name) {
            return key ? key->childText(QString::fromLatin1(name)) : QString();
        };
        // Direction defaults to OUT when the key has none; invoices are compared by their stored
        // direction field.
        const QString direction =
            keyText("DIRECTION").isEmpty() ? QStringLiteral("OUT") : keyText("DIRECTION");
        // A missing or unparsable date leaves that bound off. When a bound is set, invoices
        // without an issue date are excluded.
        const QDate start = QDate::fromString(keyText("START_DATE"), Qt::ISODate);
        const QDate end = QDate::fromString(keyText("END_DATE"), Qt::ISODate);
        bool limitOk = false;
        // An unparsable or missing LIMIT means no limit; a LIMIT of 0 lists nothing.
        const int limit = keyText("LIMIT").toInt(&limitOk);
        int listed = 0;
        // m_keptOrder keeps the listing in first-kept order, whereas iterating m_invoices would
        // follow the key order.
        for (const QString& uuid : m_keptOrder) {
            const KeptInvoice& k = m_invoices[uuid];
            if (k.direction != direction || (!keyText("ID").isEmpty() && k.id != keyText("ID")) ||
                (!keyText("UUID").isEmpty() && k.uuid != keyText("UUID")) ||
                (start.isValid() && (!k.issueDate.isValid() || k.issueDate < start)) ||
                (end.isValid() && (!k.issueDate.isValid() || k.issueDate > end)))
                continue;
            if (limitOk && listed >= limit)
                break;
            ++listed;
            out.start("INVOICE");
            // TRXID numbers the listed invoices 1, 2, … in listing order, unlike the other
            // replies, which use 0.
            out.attribute("TRXID", QString::number(listed));
            out.attribute("UUID", k.uuid);
            out.attribute("ID", k.id);
            out.start("HEADER");
            out.text("INVOICE_TYPE", k.invoiceType);
            out.text("INVOICE_SEND_TYPE", k.sendType);
            out.text("SENDER", k.sender);
            out.text("RECEIVER", k.receiver);
            out.text("SUPPLIER", k.supplier);
            out.text("CUSTOMER", k.customer);
            // ISSUE_DATE is left out when the stored date is invalid; the other header texts are
            // always written, even when empty.
            if (k.issueDate.isValid())
                out.text("ISSUE_DATE", k.issueDate.toString(Qt::ISODate));
            out.text("PROFILEID", k.profileId);
            out.text("STATUS", k.status);
            out.text("STATUS_DESCRIPTION", k.statusDescription);
            out.text("INTERNETSALES", QStringLiteral("false"));
            out.text("EARCHIVE",
                     k.profileId == u"EARSIVFATURA" ? QStringLiteral("true") : QStringLiteral("false"));
            out.end();
            out.end();
        }
    } else if (op == u"GetInvoice") {
        const XmlNode* key = e.child(QStringLiteral("INVOICE_SEARCH_KEY"));
        const QString uuid = key ? key->childText(QStringLiteral("UUID")) : QString();
        const QString id = key ? key->childText(QStringLiteral("ID")) : QString();
        const QString type = e.childText(QStringLiteral("INVOICE_CONTENT_TYPE"));
        // Matches on UUID or on ID, either one, unlike find's UUID-first rule. Type "XML" returns
        // the stored UBL bytes, and any other type looks up the rendered documents.
        for (const KeptInvoice& k : m_invoices) {
            if (!((!uuid.isEmpty() && k.uuid == uuid) || (!id.isEmpty() && k.id == id)))
                continue;
            const QByteArray bytes = type == u"XML" ? k.content : k.documents.value(type);
            // An invoice with nothing of the requested type is skipped, so the reply can be an
            // empty response element.
            if (bytes.isEmpty())
                continue;
            out.start("INVOICE");
            out.attribute("TRXID", QStringLiteral("0"));
            out.attribute("UUID", k.uuid);
            out.attribute("ID", k.id);
            out.start("CONTENT");
            out.characters(QString::fromLatin1(bytes.toBase64()));
            out.end();
            out.end();
        }
    } else if (op == u"MarkInvoice") {
        // value "READ" marks the invoice as read and any other value marks it unread; invoices
        // that are not kept are ignored without a fault.
        const XmlNode* mark = e.child(QStringLiteral("MARK"));
        if (mark != nullptr)
            for (const XmlNode* i : mark->all(QStringLiteral("INVOICE")))
                if (KeptInvoice* k = find(i))
                    k->read = mark->attributes.value(QStringLiteral("value")) == u"READ";
        out.requestReturn(txn);
    } else if (op == u"CheckCounter") {
        // The reply carries only COUNTER_LEFT, with no REQUEST_RETURN.
        out.text("COUNTER_LEFT", QString::number(m_counter));
    }
    // Whatever was written so far; when a branch wrote nothing, this is an empty string and serve
    // sends an empty response element.
    return out.result();
}

} // namespace entegratortest
