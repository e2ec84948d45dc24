#include "data/SoapSecretMask.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace soaptrace {

namespace {

const QString kMask = QStringLiteral("*****");

QStringView localPart(QStringView qualifiedName) {
    const qsizetype colon = qualifiedName.lastIndexOf(u':');
    return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

bool isSecretName(QStringView qualifiedName) {
    const QStringView local = localPart(qualifiedName);
    return local.compare(u"PASSWORD", Qt::CaseInsensitive) == 0 ||
           local.compare(u"SECRET_KEY", Qt::CaseInsensitive) == 0 ||
           local.compare(u"SESSION_ID", Qt::CaseInsensitive) == 0;
}

QString maskByScan(const QString& text);

// Copies the document token by token with the names exactly as written (prefixes and namespace
// declarations included), so the trace reads like the message. Empty when it is not well-formed.
std::optional<QString> maskWellFormed(const QString& xml) {
    QXmlStreamReader reader(xml);
    // Written as UTF-8 bytes so that a declaration names the encoding the trace file has.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(false);

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (!reader.documentVersion().isEmpty()) {
                if (reader.isStandaloneDocument())
                    writer.writeStartDocument(reader.documentVersion().toString(), true);
                else
                    writer.writeStartDocument(reader.documentVersion().toString());
            }
            break;
        case QXmlStreamReader::EndDocument:
            break; // every element is closed by now; writeEndDocument would add a line break
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const auto& ns : reader.namespaceDeclarations()) {
                const QString name = ns.prefix().isEmpty()
                                         ? QStringLiteral("xmlns")
                                         : QStringLiteral("xmlns:") + ns.prefix().toString();
                writer.writeAttribute(name, ns.namespaceUri().toString());
            }
            for (const auto& attr : reader.attributes()) {
                if (attr.isDefault())
                    continue; // supplied by a DTD, not part of the message
                const bool secret = isSecretName(attr.qualifiedName()) && !attr.value().isEmpty();
                writer.writeAttribute(attr.qualifiedName().toString(),
                                      secret ? kMask : attr.value().toString());
            }
            if (isSecretName(reader.qualifiedName())) {
                // Drop the whole content, child elements included.
                int depth = 1;
                bool hadContent = false;
                while (depth > 0 && !reader.atEnd()) {
                    const auto token = reader.readNext();
                    if (token == QXmlStreamReader::StartElement)
                        ++depth;
                    else if (token == QXmlStreamReader::EndElement)
                        --depth;
                    if (depth > 0 && token != QXmlStreamReader::Invalid)
                        hadContent = true;
                }
                if (reader.hasError())
                    return std::nullopt;
                if (hadContent)
                    writer.writeCharacters(kMask);
                writer.writeEndElement();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            // A commented-out element is still text a reader of the trace sees.
            writer.writeComment(maskByScan(reader.text().toString()));
            break;
        case QXmlStreamReader::DTD:
            writer.writeDTD(maskByScan(reader.text().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            writer.writeEntityReference(reader.name().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid:
            break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return QString::fromUtf8(out);
}

// A tag as the fallback scan sees it: '<', an optional '/', a name, attributes up to the '>' (or
// up to the next '<' when the '>' is missing).
struct ScannedTag {
    qsizetype begin = 0; // the '<'
    qsizetype end = 0;   // one past the '>', or the next '<' or the text's end when it is missing
    QStringView name;
    bool closing = false;
    bool selfClosing = false;
    bool complete = false; // ended by its own '>'
};

bool isNameChar(QChar c) {
    return !c.isSpace() && c != u'<' && c != u'>' && c != u'/' && c != u'=' && c != u'"' && c != u'\'';
}

// Reads the tag starting at s[lt] == '<'; nullopt when no name follows (plain text "a < b").
std::optional<ScannedTag> scanTag(QStringView s, qsizetype lt) {
    ScannedTag tag;
    tag.begin = lt;
    qsizetype i = lt + 1;
    if (i < s.size() && s[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < s.size() && isNameChar(s[i]))
        ++i;
    if (i == nameStart)
        return std::nullopt;
    tag.name = s.mid(nameStart, i - nameStart);
    // Quotes are not honoured: in a broken message an unbalanced quote would hide the tags that
    // follow it. A '>' inside a value only splits a tag into a tag and some text. A '<' before the
    // '>' starts the next tag, so a tag that lost its '>' cannot swallow the one after it.
    qsizetype j = i;
    while (j < s.size() && s[j] != u'>' && s[j] != u'<')
        ++j;
    if (j == s.size() || s[j] == u'<') {
        tag.end = j;
        return tag;
    }
    tag.selfClosing = s[j - 1] == u'/';
    tag.complete = true;
    tag.end = j + 1;
    return tag;
}

// The tag's text with the values of secret-named attributes masked. `secretAtEnd` tells whether a
// secret value ran to the end of the tag text (an open quote, or an unquoted value).
QString maskTagAttributes(QStringView tag, bool& secretAtEnd) {
    secretAtEnd = false;
    QString out;
    qsizetype i = 0;
    while (i < tag.size()) {
        if (!isNameChar(tag[i])) {
            out += tag[i++];
            continue;
        }
        const qsizetype nameStart = i;
        while (i < tag.size() && isNameChar(tag[i]))
            ++i;
        const QStringView name = tag.mid(nameStart, i - nameStart);
        out += name;
        qsizetype j = i;
        while (j < tag.size() && tag[j].isSpace())
            ++j;
        if (nameStart == 1 || j >= tag.size() || tag[j] != u'=' || !isSecretName(name))
            continue; // the element name, or an attribute that is not secret
        ++j;
        while (j < tag.size() && tag[j].isSpace())
            ++j;
        out += tag.mid(i, j - i);
        qsizetype valueEnd = j;
        if (j < tag.size() && (tag[j] == u'"' || tag[j] == u'\'')) {
            const QChar quote = tag[j];
            valueEnd = tag.indexOf(quote, j + 1);
            out += quote;
            out += kMask;
            if (valueEnd < 0) {
                // Unterminated: mask the rest of the tag.
                secretAtEnd = true;
                if (tag.endsWith(u'>'))
                    out += u'>';
                return out;
            }
            out += quote;
            ++valueEnd;
        } else {
            while (valueEnd < tag.size() && !tag[valueEnd].isSpace() && tag[valueEnd] != u'>' &&
                   tag[valueEnd] != u'/')
                ++valueEnd;
            out += kMask;
            if (valueEnd == tag.size())
                secretAtEnd = true;
        }
        i = valueEnd;
    }
    return out;
}

// For text that is not well-formed XML: every tag is scanned on its own, the content of each secret
// element is masked up to its matching end tag, or to the end of the text when none follows.
QString maskByScan(const QString& text) {
    const QStringView s(text);
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype lt = s.indexOf(u'<', i);
        if (lt < 0) {
            out += s.mid(i);
            break;
        }
        out += s.mid(i, lt - i);
        const auto tag = scanTag(s, lt);
        if (!tag) {
            out += u'<';
            i = lt + 1;
            continue;
        }
        bool secretAtEnd = false;
        out += maskTagAttributes(s.mid(tag->begin, tag->end - tag->begin), secretAtEnd);
        i = tag->end;
        if (secretAtEnd && !tag->complete) {
            // A secret value in a tag without its '>' may go on past the '<' that ended the scan
            // (PASSWORD="se<cret"): nothing after it can be told apart from the value.
            if (i < s.size())
                out += kMask;
            break;
        }
        if (tag->closing || tag->selfClosing || !isSecretName(tag->name))
            continue;

        const QStringView local = localPart(tag->name);
        int depth = 1;
        qsizetype closeAt = -1;
        qsizetype p = i;
        while (depth > 0) {
            const qsizetype next = s.indexOf(u'<', p);
            if (next < 0)
                break;
            const auto inner = scanTag(s, next);
            p = next + 1;
            if (!inner || localPart(inner->name).compare(local, Qt::CaseInsensitive) != 0)
                continue;
            p = inner->end;
            if (inner->closing && --depth == 0)
                closeAt = next;
            else if (!inner->closing && !inner->selfClosing)
                ++depth;
        }
        const qsizetype contentEnd = closeAt < 0 ? s.size() : closeAt;
        if (contentEnd > i)
            out += kMask;
        i = contentEnd;
    }
    return out;
}

} // namespace

QString maskSoapSecrets(const QString& xml) {
    if (auto masked = maskWellFormed(xml))
        return *masked;
    return maskByScan(xml);
}

} // namespace soaptrace
