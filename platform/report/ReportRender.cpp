/*
 * Draws prepared report pages, whose items are placed in millimetres, onto a QPainter by
 * multiplying every rectangle by a pixels-per-millimetre factor. drawPage does the drawing for any
 * device. renderPage sizes a white image from a dpi and paints one page into it. exportPdf paints
 * every page into a 300 dpi PDF held in memory, gives each page its own exact paper size, and
 * hands the finished bytes to files::writeAtomically only at the end, so a failure leaves the
 * target file untouched.
 */
#include "platform/report/ReportRender.h"

#include "platform/files/FileMode.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace platform::report {

namespace {

// Turns dots per inch into pixels per millimetre: 300 dpi / 25.4 is about 11.81 px per mm.
constexpr double kMmPerInch = 25.4;

QRectF scaled(const QRectF& r, double k) {
    return QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
}

} // namespace

// save() and restore() around the loop leave the caller's pen, brush, font and hints as they were.
void drawPage(QPainter& painter, const Page& page, double k) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Fonts are given in points; the painter's device decides how many pixels a point is, so scale
    // from the device's resolution to the one asked for.
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 72.0;
    // With an image from renderPage, the device's dpi equals the asked dpi, so the scale is 1. For
    // a preview at 96 logical dpi and k = 6 px/mm it is 6 * 25.4 / 96 ≈ 1.59, so a 10 pt font is
    // set at 15.9 pt and comes out the size the zoom implies.
    const double fontScale = (k * kMmPerInch) / deviceDpi;
    for (const PageItem& item : page.items) {
        const QRectF r = scaled(item.rect, k);
        QPen pen(item.color);
        // At least one device pixel, so hairlines do not vanish at low zoom: 0.2 mm at 3.78 px/mm
        // is 0.76, drawn as 1.
        pen.setWidthF(std::max(1.0, item.lineWidth * k));
        switch (item.kind) {
        case ItemKind::Line:
            painter.setPen(pen);
            // QRectF does not normalise here, so a line with a negative width or height, which the
            // template reader allows, runs left or upwards from its start.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ItemKind::Rect:
            painter.setPen(pen);
            // An invalid fill colour means the rectangle is drawn unfilled.
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : Qt::NoBrush);
            painter.drawRect(r);
            break;
        case ItemKind::Picture:
            if (!item.picture.isNull()) {
                // Kept in proportion, centred in its frame.
                QSizeF s = item.picture.size();
                // A 400x200 image in a 30x30 frame becomes 30x15 and is placed 7.5 below the
                // frame's top.
                s.scale(r.size(), Qt::KeepAspectRatio);
                const QRectF target(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2,
                                    s.width(), s.height());
                painter.drawImage(target, item.picture);
            }
            if (item.frame) {
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        case ItemKind::Text: {
            // Fill, then frame, then text, so the text lies on top. The frame is always black
            // because item.color is the text's colour here.
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            if (item.frame) {
                QPen framePen(Qt::black);
                framePen.setWidthF(std::max(1.0, item.lineWidth * k));
                painter.setPen(framePen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            QFont f(item.font.family);
            f.setPointSizeF(std::max(1.0, item.font.size * fontScale));
            f.setBold(item.font.bold);
            f.setItalic(item.font.italic);
            painter.setFont(f);
            painter.setPen(item.color);
            const double pad = 0.5 * k; // half a millimetre inside the frame
            const QRectF inner = r.adjusted(pad, 0, -pad, 0);
            // The alignment flags become an int so the word-wrap flag can be added to them.
            int flags = static_cast<int>(item.align);
            if (item.wordWrap)
                flags |= Qt::TextWordWrap;
            painter.drawText(inner, flags, item.text);
            break;
        }
        }
    }
    painter.restore();
}

// The image is rounded to whole pixels: A4's 210 mm at 96 dpi is 210 * 3.78 + 0.5, giving 794 px.
QImage renderPage(const Page& page, double dpi) {
    const double k = dpi / kMmPerInch;
    QImage image(static_cast<int>(page.width * k + 0.5), static_cast<int>(page.height * k + 0.5),
                 QImage::Format_RGB32);
    // 96 dpi gives 3780 dots per metre. This makes the image report about the asked dpi, which
    // drawPage reads to scale fonts.
    const int dpm = static_cast<int>(dpi / kMmPerInch * 1000.0 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // Format_RGB32 images start uninitialised, so the page background is painted white first.
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, page, k);
    return image;
}

void exportPdf(const PreparedReport& report, const QString& fileName, const PdfInfo& info) {
    // Built in memory and written in one step with the program's file mode.
    QByteArray pdf;
    QBuffer file(&pdf);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("PDF dosyası yazılamadı:\r%1").arg(fileName));
    {
        QPdfWriter writer(&file);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        const int dpi = 300;
        writer.setResolution(dpi);
        const auto pageSizeOf = [](const Page& p) {
            return QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
        };
        // With no margins, the painter's origin is the paper's corner, the origin drawPage draws
        // from.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The first page's size must be set before the painter begins. Each later size is set just
        // before newPage(), which starts the next page at that size.
        if (!report.pages.isEmpty())
            writer.setPageSize(pageSizeOf(report.pages.first()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("PDF dosyası yazılamadı:\r%1").arg(fileName));
        for (int i = 0; i < report.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageSize(pageSizeOf(report.pages[i]));
                writer.newPage();
            }
            drawPage(painter, report.pages[i], dpi / kMmPerInch);
        }
        painter.end();
    }
    // Reached only after every page has been drawn, so the file on disk is written whole or not at
    // all.
    if (!files::writeAtomically(fileName, pdf))
        throw ReportError(QStringLiteral("PDF dosyası yazılamadı:\r%1").arg(fileName));
}

} // namespace platform::report
