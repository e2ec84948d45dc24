#pragma once
// Drawing the prepared pages: onto any painter (preview, printer), into images and into a PDF file.
// Files are written whole or not at all (a save file committed at the end).

#include "platform/report/PageModel.h"

#include <QImage>
#include <QString>

class QPainter;

namespace platform::report {

// Draws a page with `pixelsPerMm` device pixels per millimetre, from the painter's origin.
void drawPage(QPainter& painter, const Page& page, double pixelsPerMm);
QImage renderPage(const Page& page, double dpi);

// The PDF's document information.
struct PdfInfo {
    QString title = QStringLiteral("Sorvanta Yazılım");
    QString creator = QStringLiteral("Sorvanta Software");
};

// Throws ReportError when the file cannot be written.
void exportPdf(const PreparedReport& report, const QString& fileName, const PdfInfo& info = {});

} // namespace platform::report
