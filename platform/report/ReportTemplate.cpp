/*
 * Reads a report template from XML into a ReportTemplate: the page setup, default variables, five
 * fixed bands and a tree of master and detail data bands with their groups and footers. parse
 * first scans the raw bytes with a stream reader to refuse nesting deeper than 256, then builds a
 * DOM document and walks it. readData recurses into detailData children, readBand gathers a band's
 * objects, and readObject turns each element into a ReportObject. Every numeric attribute passes
 * through num, which bounds it, so a bad value stops the load with a ReportError instead of giving
 * a partial template.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/report/ReportError.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace platform::report {

namespace {

// Far deeper than any template nests its elements. The reader recurses into detail bands and the
// document model slows down steeply with depth, so a broken file is refused before it is built.
constexpr int kMaxElementDepth = 256;

// The line of the first element nested deeper than the limit, 0 when there is none. A file that
// is not well-formed is left to the document's own message.
qint64 tooDeepAt(const QByteArray& xml) {
    // A malformed stream makes the reader stop early and this returns 0, leaving the message to
    // the DOM parser.
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Depth counts open elements: the 257th nested element returns its own line.
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxElementDepth)
            return reader.lineNumber();
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return 0;
}

// Lengths are millimetres: no paper is five metres long, so a larger number is a broken file
// rather than a layout, and refusing it keeps every later sum and conversion to pixels in range.
constexpr double kMaxLength = 5000.0;
constexpr double kMaxFontSize = 1000.0;
constexpr double kMaxLineWidth = 1000.0;
// The upper bound for a data band's columns attribute.
constexpr int kMaxColumns = 100;

// A numeric attribute within [low, high], or `fallback` when the element does not have it. Text
// that is no number, infinities and NaN are refused as well as numbers outside the range.
double num(const QDomElement& e, const char* name, double fallback, double low = -kMaxLength,
           double high = kMaxLength) {
    // The fallback is returned unchecked, so callers must pass a value already within range.
    if (!e.hasAttribute(QLatin1String(name)))
        return fallback;
    bool ok = false;
    const QString text = e.attribute(QLatin1String(name));
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw ReportError(QStringLiteral("Rapor şablonunda geçersiz sayı: <%1 %2=\"%3\">")
                              .arg(e.tagName(), QLatin1String(name), text));
    if (v < low || v > high)
        throw ReportError(
            QStringLiteral("Rapor şablonunda geçersiz sayı: <%1 %2=\"%3\"> (%4 ile %5 arası olmalı)")
                .arg(e.tagName(), QLatin1String(name), text)
                .arg(low, 0, 'g', 12)
                .arg(high, 0, 'g', 12));
    return v;
}

// A length that cannot be negative: a height, a margin, a page size.
double length(const QDomElement& e, const char* name, double fallback) {
    // A negative value such as left="-3" is refused.
    return num(e, name, fallback, 0.0, kMaxLength);
}

bool flag(const QDomElement& e, const char* name) {
    // Case-insensitive: "1", "true" and "TRUE" are true; "yes", "0" or a missing attribute are
    // false.
    const QString v = e.attribute(QLatin1String(name)).toLower();
    return v == QLatin1String("1") || v == QLatin1String("true");
}

// One direction of an object's alignment: the attribute's word, or `fallback` for none or another.
Qt::Alignment alignment(const QDomElement& e, const char* name, Qt::Alignment fallback,
                        std::initializer_list<std::pair<const char*, Qt::Alignment>> words) {
    const QString v = e.attribute(QLatin1String(name));
    // The match is exact and case-sensitive: align="Right" falls back to left.
    for (const auto& [word, a] : words) {
        if (v == QLatin1String(word))
            return a;
    }
    return fallback;
}

ReportObject readObject(const QDomElement& e, const QString& folder) {
    ReportObject o;
    const QString tag = e.tagName();
    if (tag == QLatin1String("text"))
        o.kind = ItemKind::Text;
    else if (tag == QLatin1String("picture"))
        o.kind = ItemKind::Picture;
    else if (tag == QLatin1String("line"))
        o.kind = ItemKind::Line;
    else if (tag == QLatin1String("rect"))
        o.kind = ItemKind::Rect;
    else
        throw ReportError(QStringLiteral("Rapor şablonunda bilinmeyen nesne: <%1>").arg(tag));
    o.name = e.attribute(QStringLiteral("name"));
    // A line runs to the opposite corner, which may lie to the left of or above its start; every
    // other object spans its width and height.
    const double lowSize = o.kind == ItemKind::Line ? -kMaxLength : 0.0;
    // Left and top are never negative; only a line may have a negative width or height.
    o.rect = QRectF(length(e, "left", 0), length(e, "top", 0), num(e, "width", 0, lowSize),
                    num(e, "height", 0, lowSize));
    o.text = e.text();
    // Sizes from 0.5 to 1000; without the attribute the size is FontStyle's default.
    o.font.size = num(e, "size", o.font.size, 0.5, kMaxFontSize);
    if (e.hasAttribute(QStringLiteral("font")))
        o.font.family = e.attribute(QStringLiteral("font"));
    o.font.bold = flag(e, "bold");
    o.font.italic = flag(e, "italic");
    // The horizontal and vertical words are OR'd together; with neither given this is left and
    // vertically centred, like ReportObject's default.
    o.align =
        alignment(e, "align", Qt::AlignLeft, {{"right", Qt::AlignRight}, {"center", Qt::AlignHCenter}}) |
        alignment(e, "valign", Qt::AlignVCenter, {{"top", Qt::AlignTop}, {"bottom", Qt::AlignBottom}});
    o.format = e.attribute(QStringLiteral("format"));
    o.dateFormat = e.attribute(QStringLiteral("dateFormat"));
    o.frame = flag(e, "frame");
    o.stretch = flag(e, "stretch");
    // Stretch implies wrap: an object can only grow downwards to fit its text if that text breaks
    // at its width.
    o.wrap = flag(e, "wrap") || o.stretch;
    if (e.hasAttribute(QStringLiteral("color")))
        o.color = QColor(e.attribute(QStringLiteral("color")));
    if (e.hasAttribute(QStringLiteral("fill")))
        o.fill = QColor(e.attribute(QStringLiteral("fill")));
    o.lineWidth = num(e, "lineWidth", o.lineWidth, 0.0, kMaxLineWidth);
    if (o.kind == ItemKind::Picture && e.hasAttribute(QStringLiteral("file"))) {
        o.file = e.attribute(QStringLiteral("file"));
        const QString path = QFileInfo(o.file).isAbsolute() ? o.file : folder + QLatin1Char('/') + o.file;
        // A failed load leaves a null image, which drawPage skips and then draws only the frame,
        // if any.
        o.picture.load(path); // a picture that is not there prints as an empty frame
    }
    return o;
}

Band readBand(const QDomElement& e, const QString& folder) {
    Band b;
    // A missing element yields an absent band of height 0 with no objects.
    if (e.isNull())
        return b;
    b.present = true;
    b.height = length(e, "height", 0);
    b.stretch = flag(e, "stretch");
    b.newPage = flag(e, "newPage");
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        // These children are structure, not objects. This matters when a data band's own element
        // is read as its row band, and it keeps them out of readObject, which throws on unknown
        // tags.
        static const QStringList nested{"group", "band", "detailData", "footer", "header"};
        if (nested.contains(c.tagName()))
            continue;
        b.objects.append(readObject(c, folder));
    }
    return b;
}

std::shared_ptr<DataBand> readData(const QDomElement& e, const QString& folder) {
    auto d = std::make_shared<DataBand>();
    d->name = e.attribute(QStringLiteral("name"));
    d->dataset = e.attribute(QStringLiteral("dataset"));
    // First bounded to 1 to 100, then required whole: "2.5" is refused, "3" gives three columns.
    const double columns = num(e, "columns", 1, 1, kMaxColumns);
    if (columns != std::floor(columns))
        throw ReportError(
            QStringLiteral("Rapor şablonunda geçersiz sayı: <%1 columns=\"%2\"> (tam sayı olmalı)")
                .arg(e.tagName(), e.attribute(QStringLiteral("columns"))));
    d->columns = static_cast<int>(columns);
    d->printIfEmpty = flag(e, "printIfEmpty");
    const QString link = e.attribute(QStringLiteral("link"));
    if (!link.isEmpty()) {
        // "CARIID=CARIID" gives both fields, trimmed; "A" or "A=B=C" is refused.
        const QStringList sides = link.split(QLatin1Char('='));
        if (sides.size() != 2)
            throw ReportError(
                QStringLiteral("Rapor şablonunda geçersiz bağlantı: %1 (ALAN=ANAALAN bekleniyordu)")
                    .arg(link));
        d->linkField = sides[0].trimmed();
        d->masterField = sides[1].trimmed();
    }
    // The row band: a <band> child, or the element's own objects.
    const QDomElement rowEl = e.firstChildElement(QStringLiteral("band"));
    d->row = rowEl.isNull() ? readBand(e, folder) : readBand(rowEl, folder);
    if (rowEl.isNull()) {
        d->row.present = true;
    } else {
        d->row.stretch = d->row.stretch || flag(e, "stretch");
        d->row.newPage = d->row.newPage || flag(e, "newPage");
    }
    // The element's height applies when there is no <band> child or that child gives none, so
    // <masterData height="6"><band>…</band></masterData> gets 6 mm rows.
    if (rowEl.isNull() || !rowEl.hasAttribute(QStringLiteral("height")))
        d->row.height = length(e, "height", d->row.height);
    if (rowEl.isNull()) {
        d->row.stretch = flag(e, "stretch");
        d->row.newPage = flag(e, "newPage");
    }
    for (QDomElement g = e.firstChildElement(QStringLiteral("group")); !g.isNull();
         g = g.nextSiblingElement(QStringLiteral("group"))) {
        Group group;
        group.condition = g.attribute(QStringLiteral("condition"));
        // A group needs a condition, because a change in its value is what starts a new group.
        if (group.condition.isEmpty())
            throw ReportError(QStringLiteral("Rapor şablonunda grup koşulu boş: %1").arg(d->name));
        group.newPage = flag(g, "newPage");
        // A group without a header or footer element gets an absent band.
        group.header = readBand(g.firstChildElement(QStringLiteral("header")), folder);
        group.footer = readBand(g.firstChildElement(QStringLiteral("footer")), folder);
        d->groups.append(group);
    }
    // Only the first <footer> child is read. Its per attribute, trimmed, is empty for a single
    // footer after the last row.
    d->footer = readBand(e.firstChildElement(QStringLiteral("footer")), folder);
    d->footerPer = e.firstChildElement(QStringLiteral("footer")).attribute(QStringLiteral("per")).trimmed();
    // Recursion depth is bounded by the element-depth check parse makes before reading.
    for (QDomElement c = e.firstChildElement(QStringLiteral("detailData")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("detailData")))
        d->details.push_back(readData(c, folder));
    // Checked after the details are read, so an error in a nested band is reported first. A band
    // without a dataset is refused at any level.
    if (d->dataset.isEmpty())
        throw ReportError(QStringLiteral("Rapor şablonunda veri bandının veri kümesi yok: %1").arg(d->name));
    return d;
}

// Order: each group's header and footer objects, then the row, the footer and the details
// depth-first. The pointers refer to objects inside the band lists.
void collect(DataBand& d, QList<ReportObject*>& out) {
    for (Group& g : d.groups) {
        for (ReportObject& o : g.header.objects)
            out.append(&o);
        for (ReportObject& o : g.footer.objects)
            out.append(&o);
    }
    for (ReportObject& o : d.row.objects)
        out.append(&o);
    for (ReportObject& o : d.footer.objects)
        out.append(&o);
    for (auto& c : d.details)
        collect(*c, out);
}

} // namespace

ReportTemplate ReportTemplate::load(const QString& fileName) {
    QFile f(fileName);
    // Any open failure is reported as the template not being found.
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Rapor şablonu bulunamadı:\r%1").arg(fileName));
    return parse(f.readAll(), fileName);
}

ReportTemplate ReportTemplate::parse(const QByteArray& xml, const QString& fileName) {
    // Run on the raw bytes so an over-deep file is refused before the document model is built.
    if (const qint64 line = tooDeepAt(xml))
        throw ReportError(QStringLiteral("Rapor şablonu okunamadı: %1\rSatır %2: öğeler en çok %3 düzey iç "
                                         "içe olabilir.")
                              .arg(fileName)
                              .arg(line)
                              .arg(kMaxElementDepth));
    QDomDocument doc;
    QString error;
    int line = 0;
    if (!doc.setContent(xml, &error, &line))
        throw ReportError(
            QStringLiteral("Rapor şablonu okunamadı: %1\rSatır %2: %3").arg(fileName).arg(line).arg(error));
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("report"))
        throw ReportError(
            QStringLiteral("Rapor şablonu okunamadı: %1\r<report> bekleniyordu.").arg(fileName));
    // Relative picture paths are resolved against the template's own folder.
    const QString folder = fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath();
    ReportTemplate t;
    t.fileName = fileName;
    t.title = root.attribute(QStringLiteral("title"));
    const QDomElement page = root.firstChildElement(QStringLiteral("page"));
    // Without a <page> element, the A4 portrait defaults and 10 mm margins stay. The fixed-band
    // check below still applies to them.
    if (!page.isNull()) {
        t.page.width = length(page, "width", t.page.width);
        t.page.height = length(page, "height", t.page.height);
        // Swaps only when needed: 210x297 marked landscape becomes 297x210, and 297x210 stays as
        // it is.
        if (page.attribute(QStringLiteral("orientation")) == QLatin1String("landscape") &&
            t.page.width < t.page.height)
            std::swap(t.page.width, t.page.height);
        t.page.left = length(page, "left", t.page.left);
        t.page.top = length(page, "top", t.page.top);
        t.page.right = length(page, "right", t.page.right);
        t.page.bottom = length(page, "bottom", t.page.bottom);
        // Some printable area must remain: width 20 with 10 mm margins on both sides leaves 0 and
        // is refused.
        if (t.page.width - t.page.left - t.page.right <= 0 || t.page.height - t.page.top - t.page.bottom <= 0)
            throw ReportError(QStringLiteral("Rapor şablonunda sayfa boyutu geçersiz: %1").arg(fileName));
    }
    for (QDomElement v = root.firstChildElement(QStringLiteral("variable")); !v.isNull();
         v = v.nextSiblingElement(QStringLiteral("variable")))
        t.variables.append({v.attribute(QStringLiteral("name")), v.attribute(QStringLiteral("value"))});
    t.reportTitle = readBand(root.firstChildElement(QStringLiteral("reportTitle")), folder);
    t.pageHeader = readBand(root.firstChildElement(QStringLiteral("pageHeader")), folder);
    t.columnHeader = readBand(root.firstChildElement(QStringLiteral("columnHeader")), folder);
    t.summary = readBand(root.firstChildElement(QStringLiteral("summary")), folder);
    t.pageFooter = readBand(root.firstChildElement(QStringLiteral("pageFooter")), folder);
    for (QDomElement m = root.firstChildElement(QStringLiteral("masterData")); !m.isNull();
         m = m.nextSiblingElement(QStringLiteral("masterData")))
        t.masters.push_back(readData(m, folder));
    // With the defaults, 297 - 10 - 10 = 277 mm. The page-level bands must leave room for the
    // body, so a sum equal to it is refused too.
    const double usable = t.page.height - t.page.top - t.page.bottom;
    if (t.pageHeader.height + t.columnHeader.height + t.pageFooter.height >= usable)
        throw ReportError(
            QStringLiteral("Rapor şablonunda sayfa başlığı ve altlığı sayfaya sığmıyor: %1").arg(fileName));
    return t;
}

// Empty when there is no master data band and none of the five fixed bands appears in the file.
bool ReportTemplate::isEmpty() const {
    return masters.empty() && !reportTitle.present && !pageHeader.present && !summary.present &&
           !pageFooter.present && !columnHeader.present;
}

QList<ReportObject*> ReportTemplate::allObjects() {
    QList<ReportObject*> out;
    // Fixed bands first, in this order, then each master's tree. The pointers stay valid only
    // while these lists are unchanged.
    for (Band* b : {&reportTitle, &pageHeader, &columnHeader, &summary, &pageFooter})
        for (ReportObject& o : b->objects)
            out.append(&o);
    for (auto& m : masters)
        collect(*m, out);
    return out;
}

} // namespace platform::report
