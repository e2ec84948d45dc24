#pragma once
// Exports of a prepared report besides PDF: the texts of each page in lines (a line is the texts
// that share a top edge, left to right) for CSV and XLSX, the pages laid out as positioned boxes in
// HTML, and one JPEG per page. All throw ReportError when a file cannot be written.

#include "platform/report/PageModel.h"
#include "platform/report/TableExport.h"

#include <QString>
#include <QStringList>

namespace platform::report {

// The lines of every page, each a list of texts left to right.
QList<QStringList> reportLines(const PreparedReport& report);

void exportReportCsv(const PreparedReport& report, const QString& fileName);
void exportReportXlsx(const PreparedReport& report, const QString& fileName);
void exportReportHtml(const PreparedReport& report, const QString& fileName);
// "rapor.jpg" gives "rapor_1.jpg", "rapor_2.jpg", ...; returns the files written.
QStringList exportReportJpeg(const PreparedReport& report, const QString& fileName, int dpi = 150,
                             int quality = 90);

} // namespace platform::report
