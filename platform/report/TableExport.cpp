/*
 * Writes a table of titles and QVariant rows to CSV, XLSX, HTML or RTF, turning each value into
 * text with valueText. CSV is encoded by the local cp1254 encoder, whose tables encodeChar and
 * fromCp1254 share. HTML goes out as UTF-8, and RTF escapes every non-ASCII character so that
 * Latin-1 output is enough. CSV, HTML and RTF pass their finished bytes to writeFileAtomically.
 * XLSX cannot, because libxlsxwriter writes by path, so it writes a temporary file beside the
 * target and renames it into place.
 */
#include "platform/report/TableExport.h"

#include "platform/files/FileMode.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExpression.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace platform::report {

namespace {

// 0x80..0x9F of cp1254; 0 where the code page has no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178};
// Where cp1254 departs from Latin-1 above 0x9F: the Turkish letters.
struct Swap {
    unsigned char byte;
    char16_t latin1;
    char16_t turkish;
};
// encodeChar and fromCp1254 both consult this table, each in its own direction.
constexpr Swap kTurkish[] = {{0xD0, 0x00D0, 0x011E}, {0xDD, 0x00DD, 0x0130}, {0xDE, 0x00DE, 0x015E},
                             {0xF0, 0x00F0, 0x011F}, {0xFD, 0x00FD, 0x0131}, {0xFE, 0x00FE, 0x015F}};

// The order of the checks matters. The Turkish table is searched before the Latin-1 range, so the
// Latin-1 letters whose bytes cp1254 gives to Turkish letters turn into "?". Checking them the
// other way round would write their byte, and that byte would read back as a Turkish letter.
// Characters between 0x80 and 0x9F are found by reverse lookup in kHigh, and anything else becomes
// "?".
char encodeChar(char16_t c) {
    if (c < 0x80)
        return static_cast<char>(c);
    for (const Swap& s : kTurkish) {
        if (c == s.turkish)
            return static_cast<char>(s.byte);
        if (c == s.latin1)
            return '?';
    }
    if (c >= 0xA0 && c <= 0xFF)
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

QString htmlEscape(const QString& s) {
    return s.toHtmlEscaped();
}

QString rtfEscape(const QString& s) {
    QString out;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\n') {
            out += QStringLiteral("\\line ");
        } else if (u == '\r') {
            continue;
        } else if (u < 0x80) {
            out += c;
        } else {
            // \uN takes a signed 16-bit number, followed by the stand-in character for old readers.
            out += QStringLiteral("\\u%1?").arg(static_cast<int>(static_cast<int16_t>(u)));
        }
    }
    // Contains only ASCII, which writeRtf's Latin-1 conversion depends on.
    return out;
}

} // namespace

// Works one UTF-16 unit at a time, so a character outside the BMP becomes two "?" bytes, one per
// surrogate.
QByteArray toCp1254(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(encodeChar(c.unicode()));
    return out;
}

// Bytes 0x80–0x9F come from kHigh, with unassigned ones read as "?". The Turkish bytes are
// replaced, and every other byte keeps its Latin-1 meaning. Text that uses only cp1254 characters
// therefore survives a round trip through toCp1254 unchanged.
QString fromCp1254(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0)
            c = kHigh[b - 0x80] ? kHigh[b - 0x80] : u'?';
        for (const Swap& s : kTurkish)
            if (b == s.byte)
                c = s.turkish;
        out.append(QChar(c));
    }
    return out;
}

// Each character is replaced on its own, so "a;b\r\nc" becomes "a b  c" with two blanks where CR
// LF was.
QString cleanCsvValue(const QString& text) {
    QString s = text;
    for (QChar& c : s)
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return s;
}

// Turns a false result from files::writeAtomically into a ReportError that names the file.
void writeFileAtomically(const QString& fileName, const QByteArray& bytes) {
    if (!files::writeAtomically(fileName, bytes))
        throw ReportError(QStringLiteral("Dosya yazılamadı:\r%1").arg(fileName));
}

// Each row is fitted to the number of titles: with two titles, the row [1] gives "1;;", and values
// beyond the last title are dropped.
void writeCsv(const ExportTable& table, const QString& fileName) {
    QString text;
    // Every title is cleaned, the first one too: a ";" there would shift every column.
    QStringList titles;
    for (const QString& t : table.titles)
        titles.append(cleanCsvValue(t));
    text += titles.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const QList<QVariant>& row : table.rows) {
        for (int c = 0; c < table.titles.size(); ++c)
            text += cleanCsvValue(c < row.size() ? valueText(row[c]) : QString()) + QLatin1Char(';');
        text += QStringLiteral("\r\n");
    }
    writeFileAtomically(fileName, toCp1254(text));
}

// Building the temporary file in the target's own directory keeps std::rename on one file system.
void writeXlsx(const ExportTable& table, const QString& fileName, const QString& sheetName) {
    // The library writes by path: write beside the target, then rename over it in one step.
    const QFileInfo target(fileName);
    QString tmp;
    {
        // The probe only reserves a unique name. It is deleted when this block ends, and the
        // ".part" suffix keeps the new name apart from the probe's.
        QTemporaryFile probe(target.absolutePath() + QStringLiteral("/.xlsx-XXXXXX"));
        if (!probe.open())
            throw ReportError(QStringLiteral("Dosya yazılamadı:\r%1").arg(fileName));
        tmp = probe.fileName() + QStringLiteral(".part");
    }
    // The library truncates and fills the file it is given, so it is made first with the mode every
    // file of the program gets: no byte of the books is ever readable by others, not even the
    // temporary ones. A file that is replaced keeps its own mode.
    if (!files::createNewFile(tmp))
        throw ReportError(QStringLiteral("Dosya yazılamadı:\r%1").arg(fileName));
    if (target.exists() && !QFile::setPermissions(tmp, QFile::permissions(fileName))) {
        QFile::remove(tmp);
        throw ReportError(QStringLiteral("Dosya yazılamadı:\r%1").arg(fileName));
    }
    // From here on, every failure removes the temporary file, so neither a partial workbook nor a
    // stray ".part" file is left, and the target stays untouched.
    lxw_workbook* wb = workbook_new(QFile::encodeName(tmp).constData());
    if (!wb) {
        QFile::remove(tmp);
        throw ReportError(QStringLiteral("Dosya yazılamadı:\r%1").arg(fileName));
    }
    const QByteArray sheet = (sheetName.isEmpty() ? QStringLiteral("sorvanta") : sheetName).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_font_color(head, LXW_COLOR_RED);
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(wb);
    format_set_num_format(dateTimeFormat, "dd.mm.yyyy hh:mm:ss");

    // Starts each column at its title's length and grows it to the longest shown value. A title
    // "Tutar" (5) with longest value "1234,56" (7) gives a width of 7*1.15+2 = 10.05, and the cap
    // of 80 applies from 68 characters upward.
    QList<int> chars(table.titles.size(), 0);
    for (int c = 0; c < table.titles.size(); ++c) {
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), table.titles[c].toUtf8().constData(), head);
        chars[c] = static_cast<int>(table.titles[c].size());
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const QList<QVariant>& row = table.rows[r];
        const auto xr = static_cast<lxw_row_t>(r + 1);
        // Cells missing from a short row, and null values, are left empty and do not widen their
        // column.
        for (int c = 0; c < table.titles.size() && c < row.size(); ++c) {
            const QVariant& v = row[c];
            const auto xc = static_cast<lxw_col_t>(c);
            if (v.isNull() || !v.isValid())
                continue; // an empty cell
            // Computed before the type switch, so that numbers and dates widen their column by
            // their text form too.
            QString shown = valueText(v);
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                worksheet_write_number(ws, xr, xc, v.toDouble(), nullptr);
                break;
            case QMetaType::Bool:
                worksheet_write_boolean(ws, xr, xc, v.toBool(), nullptr);
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                lxw_datetime x{dt.date().year(), dt.date().month(),  dt.date().day(),
                               dt.time().hour(), dt.time().minute(), static_cast<double>(dt.time().second())};
                // A date-time at exactly midnight gets the date-only format, and a QDate always
                // does. Milliseconds are not carried over.
                const bool withTime = v.typeId() == QMetaType::QDateTime && dt.time() != QTime(0, 0);
                worksheet_write_datetime(ws, xr, xc, &x, withTime ? dateTimeFormat : dateFormat);
                break;
            }
            default:
                worksheet_write_string(ws, xr, xc, shown.toUtf8().constData(), nullptr);
            }
            chars[c] = std::max(chars[c], static_cast<int>(shown.size()));
        }
    }
    // Widths in characters of the default font, with a little room, capped so one long text
    // cannot push the rest off the screen.
    for (int c = 0; c < chars.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::min(80.0, chars[c] * 1.15 + 2.0), nullptr);
    // The workbook's bytes are written to disk when it is closed, so this is where a write error
    // shows up.
    if (workbook_close(wb) != LXW_NO_ERROR) {
        QFile::remove(tmp);
        throw ReportError(QStringLiteral("Dosya yazılamadı:\r%1").arg(fileName));
    }
    // The target is replaced only when the rename succeeds; on failure the old file is kept as it
    // was.
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(tmp);
        throw ReportError(QStringLiteral("Dosya yazılamadı:\r%1").arg(fileName));
    }
}

// The charset in the meta tag matches the toUtf8 encoding used when writing.
void writeHtml(const ExportTable& table, const QString& fileName, const QString& title) {
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
         htmlEscape(title) +
         QStringLiteral("</title>\n<style>\n"
                        "table { border-collapse: collapse; font-family: sans-serif; font-size: 10pt; }\n"
                        "th, td { border: 1px solid #999; padding: 2px 6px; }\n"
                        "th { background: #e8e8e8; }\n"
                        "</style>\n</head>\n<body>\n<table>\n<tr>");
    for (const QString& t : table.titles)
        h += QStringLiteral("<th>") + htmlEscape(t) + QStringLiteral("</th>");
    h += QStringLiteral("</tr>\n");
    for (const QList<QVariant>& row : table.rows) {
        h += QStringLiteral("<tr>");
        for (int c = 0; c < table.titles.size(); ++c) {
            const QVariant v = c < row.size() ? row[c] : QVariant();
            // Only Double, Int and LongLong cells are right-aligned; other numeric types are
            // aligned like text.
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                                v.typeId() == QMetaType::LongLong;
            h += number ? QStringLiteral("<td style=\"text-align:right\">") : QStringLiteral("<td>");
            h += htmlEscape(valueText(v)) + QStringLiteral("</td>");
        }
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n</body>\n</html>\n");
    writeFileAtomically(fileName, h.toUtf8());
}

// Each \cellx value is a cumulative right edge in twips, 15 per pixel at 96 dpi. With widths [100,
// 0] and two columns, the edges are 1500 and 1500+4500 = 6000.
void writeRtf(const ExportTable& table, const QString& fileName) {
    const int columns = static_cast<int>(table.titles.size());
    // Cell edges in twips: the screen widths (pixels at 96 dpi) or an even share of 9000 twips.
    QString rowDef = QStringLiteral("\\trowd\\trgaph70");
    int edge = 0;
    for (int c = 0; c < columns; ++c) {
        const int px = c < table.widths.size() && table.widths[c] > 0 ? table.widths[c] : 0;
        edge += px ? px * 15 : (columns ? 9000 / columns : 9000);
        rowDef += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1")
                      .arg(edge);
    }
    QString r = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs18\n");
    // Every row repeats the row definition, and a bold row turns bold on and off inside each cell.
    auto line = [&](const QStringList& cells, bool bold) {
        r += rowDef + QLatin1Char('\n');
        for (const QString& cell : cells)
            r += QStringLiteral("\\pard\\intbl ") + (bold ? QStringLiteral("\\b ") : QString()) +
                 rtfEscape(cell) + (bold ? QStringLiteral("\\b0") : QString()) + QStringLiteral("\\cell\n");
        r += QStringLiteral("\\row\n");
    };
    line(table.titles, true);
    for (const QList<QVariant>& row : table.rows) {
        QStringList cells;
        // Body rows are padded or cut to the column count, like the title row's cell edges.
        for (int c = 0; c < columns; ++c)
            cells.append(c < row.size() ? valueText(row[c]) : QString());
        line(cells, false);
    }
    r += QStringLiteral("}\n");
    // Latin-1 conversion loses nothing, because the control words are ASCII and rtfEscape leaves
    // no non-ASCII character behind.
    writeFileAtomically(fileName, r.toLatin1());
}

} // namespace platform::report
