/*
 * Turns a prepared report into CSV, XLSX, HTML and JPEG files. reportLines is the shared step for
 * the tabular exports: it groups each page's texts, taken in the page's reading order, into lines
 * by their top edge. CSV joins those lines directly, while XLSX goes through linesAsTable, which
 * makes the first line the title row. HTML writes every page item as an absolutely positioned box
 * sized in millimetres, and JPEG renders each page to a file of its own; each file is handed to
 * writeFileAtomically as one finished byte array.
 */
#include "platform/report/ReportExport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportRender.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

// The column count is the widest line, so titles cover every column even when the first line is
// shorter: lines of 2, 4 and 3 texts give 4 titles, the last two empty. Rows keep their own
// lengths and are not padded.
ExportTable linesAsTable(const PreparedReport& report) {
    ExportTable t;
    const QList<QStringList> lines = reportLines(report);
    int columns = 0;
    for (const QStringList& l : lines)
        columns = std::max(columns, static_cast<int>(l.size()));
    for (int c = 0; c < columns; ++c)
        t.titles.append(QString());
    bool first = true;
    for (const QStringList& l : lines) {
        if (first) { // the first line stands as the title row
            for (int c = 0; c < l.size(); ++c)
                t.titles[c] = l[c];
            first = false;
            continue;
        }
        QList<QVariant> row;
        // Each cell goes in as a text QVariant, so figures read off the page stay text in the
        // table.
        for (const QString& s : l)
            row.append(s);
        t.rows.append(row);
    }
    return t;
}

} // namespace

QList<QStringList> reportLines(const PreparedReport& report) {
    QList<QStringList> lines;
    for (const Page& page : report.pages) {
        // This sentinel lies far above any real top, so the first text of every page opens a new
        // line and no line spans two pages.
        double top = -1e9;
        for (const PageItem* item : page.textsInReadingOrder()) {
            // Texts whose tops differ by at most 0.5 share a line: tops 10.0 and 10.4 join, while
            // 10.0 and 10.6 split. Items arrive in reading order, so each line's texts keep that
            // order.
            if (std::abs(item->rect.top() - top) > 0.5) {
                lines.append(QStringList());
                top = item->rect.top();
            }
            lines.last().append(item->text);
        }
    }
    return lines;
}

void exportReportCsv(const PreparedReport& report, const QString& fileName) {
    QString text;
    for (const QStringList& line : reportLines(report)) {
        QStringList cells;
        for (const QString& s : line)
            cells.append(cleanCsvValue(s));
        // Cells are separated by semicolons and lines end in CRLF; every cell passes through
        // cleanCsvValue, and the whole text is encoded once through toCp1254.
        text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    writeFileAtomically(fileName, toCp1254(text));
}

void exportReportXlsx(const PreparedReport& report, const QString& fileName) {
    // The title is cut to 31 characters, and an empty title falls back to a fixed name.
    writeXlsx(linesAsTable(report), fileName,
              report.title.isEmpty() ? QStringLiteral("Rapor") : report.title.left(31));
}

void exportReportHtml(const PreparedReport& report, const QString& fileName) {
    QString h = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                report.title.toHtmlEscaped() +
                QStringLiteral("</title>\n<style>\n"
                               ".page { position: relative; background: #fff; margin: 8mm auto; "
                               "box-shadow: 0 0 4px #888; overflow: hidden; }\n"
                               ".page div { position: absolute; overflow: hidden; white-space: pre; }\n"
                               "body { background: #ddd; font-family: 'DejaVu Sans', sans-serif; }\n"
                               "</style>\n</head>\n<body>\n");
    // Gives millimetres with two decimals, so 12.5 becomes "12.50mm".
    const auto mm = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); };
    for (const Page& page : report.pages) {
        h += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                 .arg(mm(page.width), mm(page.height));
        for (const PageItem& item : page.items) {
            // std::abs keeps the CSS sizes positive for rects whose width or height is negative.
            QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                .arg(mm(item.rect.left()), mm(item.rect.top()),
                                     mm(std::abs(item.rect.width())), mm(std::abs(item.rect.height())));
            switch (item.kind) {
            case ItemKind::Text: {
                style += QStringLiteral("font-size:%1pt;").arg(item.font.size);
                if (item.font.bold)
                    style += QStringLiteral("font-weight:bold;");
                if (item.font.italic)
                    style += QStringLiteral("font-style:italic;");
                // Right wins when both the right and the centre bits are set; with neither, no
                // text-align is written.
                if (item.align & Qt::AlignRight)
                    style += QStringLiteral("text-align:right;");
                else if (item.align & Qt::AlignHCenter)
                    style += QStringLiteral("text-align:center;");
                // This overrides the class's white-space:pre, so long text wraps inside its box
                // while still keeping its line breaks.
                if (item.wordWrap)
                    style += QStringLiteral("white-space:pre-wrap;");
                if (item.frame)
                    style += QStringLiteral("border:1px solid #000;box-sizing:border-box;");
                if (item.fill.isValid())
                    style += QStringLiteral("background:%1;").arg(item.fill.name());
                h += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, item.text.toHtmlEscaped());
                break;
            }
            case ItemKind::Line:
                // A height under 0.01 is drawn as a rule along the top edge; any other line
                // becomes a rule along the left edge.
                if (std::abs(item.rect.height()) < 0.01)
                    style += QStringLiteral("border-top:1px solid %1;height:0;").arg(item.color.name());
                else
                    style += QStringLiteral("border-left:1px solid %1;width:0;").arg(item.color.name());
                h += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
                break;
            case ItemKind::Rect:
                style += QStringLiteral("border:1px solid %1;box-sizing:border-box;").arg(item.color.name());
                if (item.fill.isValid())
                    style += QStringLiteral("background:%1;").arg(item.fill.name());
                h += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
                break;
            case ItemKind::Picture: {
                // A null picture writes no box at all.
                if (item.picture.isNull())
                    break;
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                item.picture.save(&buffer, "PNG");
                // The picture is embedded as a base64 PNG data URI, and it is scaled down to fit
                // its box, never beyond it.
                h += QStringLiteral("<div style=\"%1\"><img style=\"max-width:100%;max-height:100%\" "
                                    "src=\"data:image/png;base64,%2\"></div>\n")
                         .arg(style, QString::fromLatin1(png.toBase64()));
                break;
            }
            }
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    writeFileAtomically(fileName, h.toUtf8());
}

QStringList exportReportJpeg(const PreparedReport& report, const QString& fileName, int dpi, int quality) {
    const QFileInfo fi(fileName);
    // completeBaseName keeps inner dots, so "/out/rapor.v1.jpg" gives "/out/rapor.v1_1.jpg",
    // "/out/rapor.v1_2.jpg" and so on; a name without a suffix gets ".jpg".
    const QString base = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName();
    const QString suffix = fi.suffix().isEmpty() ? QStringLiteral("jpg") : fi.suffix();
    QStringList written;
    for (int i = 0; i < report.pages.size(); ++i) {
        const QString name = QStringLiteral("%1_%2.%3").arg(base).arg(i + 1).arg(suffix);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Each page is encoded in memory first, so a failed encode throws before that page's file
        // is touched. Files of the earlier pages stay written.
        if (!renderPage(report.pages[i], dpi).save(&buffer, "JPEG", quality))
            throw ReportError(QStringLiteral("Dosya yazılamadı:\r%1").arg(name));
        writeFileAtomically(name, bytes);
        written.append(name);
    }
    return written;
}

} // namespace platform::report
