#pragma once
// Writing a table (titles and rows of values) as the files users open elsewhere: CSV for their
// spreadsheet program (";" and the Turkish Windows code page), XLSX, HTML and an RTF table for word
// processors. Every writer leaves the file complete or absent, and throws ReportError when it
// cannot write.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::report {

struct ExportTable {
    QStringList titles;
    QList<QList<QVariant>> rows;
    QList<int> widths; // pixels per column as the screen had them; may be empty
};

// Windows-1254 (Turkish): "ş" is 0xFE; a character the code page lacks becomes "?".
QByteArray toCp1254(const QString& text);
QString fromCp1254(const QByteArray& bytes);

// A CSV value: ";" and line breaks would split the row, so each becomes one blank.
QString cleanCsvValue(const QString& text);

// Title line without a trailing ";", then every row with ";" after each value, all lines ending in
// CR LF, in cp1254 without a byte-order mark.
void writeCsv(const ExportTable& table, const QString& fileName);
// Sheet `sheetName` ("sorvanta" when empty), the title row bold and red, numbers as numbers and dates
// as dates, columns as wide as their content.
void writeXlsx(const ExportTable& table, const QString& fileName, const QString& sheetName);
// A page titled `title` holding the table; "&", "<", ">" and quotes are escaped.
void writeHtml(const ExportTable& table, const QString& fileName, const QString& title);
void writeRtf(const ExportTable& table, const QString& fileName);

// Writes the bytes through a save file: complete or absent.
void writeFileAtomically(const QString& fileName, const QByteArray& bytes);

} // namespace platform::report
