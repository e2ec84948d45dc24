/*
 * Reads .xls workbooks by one of two paths that meet in Workbook. openHere opens the file with
 * FreeXL in this process, and readSheet reads a sheet when asked, filling formula cells and
 * NUL-holding texts from biff::readFormulaResults. writeWorkbook runs that path in the reader
 * process and writes every sheet to a TableStreamWriter. open starts the reader, parses its stream
 * with parseTables and keeps each sheet or its error in m_read, which readSheet then answers from.
 * Cells cross the pipe as QVariants through toValue and fromValue.
 */
#include "platform/sheet/SheetReader.h"

#include "platform/Error.h"
#include "platform/sheet/BiffFormulas.h"
#include "platform/tablesource/ProcessTableSource.h"
#include "platform/tablesource/TableStream.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace platform::sheet {

// Holds the formula results read in openHere, keyed by sheet name and then by cellKey; it is
// defined here, so the header names the type only.
struct Workbook::Formulas {
    biff::FormulaResults results;
};

namespace {

// Joins the file path and a reason into one message, the two separated by a carriage return.
QString okunamadi(const QString& path, const QString& neden) {
    return QStringLiteral("Excel dosyası okunamadı: %1\r%2").arg(path, neden);
}

// Turns a FreeXL return code into a reason for okunamadi; a code with no case of its own is
// reported with its number.
QString freexlNedeni(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("Dosya bulunamadı ya da okuma izni yok.");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Dosyayı okumaya bellek yetmedi.");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("Dosya Excel 97-2003 (.xls) biçiminde değil.");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("Dosyadaki metinlerin karakter kodlaması okunamıyor.");
    default:
        return QStringLiteral("Dosya bozuk ya da desteklenmeyen bir Excel dosyası (FreeXL hata kodu %1).")
            .arg(code);
    }
}

// The message that both open and openHere throw for an Excel 2007 file, whether it is found by its
// first bytes or by its suffix.
QString xlsxMesaji(const QString& path) {
    return okunamadi(path, QStringLiteral("Dosya Excel 2007 ve sonrası (.xlsx) biçiminde; bu sürüm "
                                          "yalnızca Excel 97-2003 (.xls) dosyalarını okur. Dosyayı "
                                          "Excel'de \"Excel 97-2003 Çalışma Kitabı (*.xls)\" olarak "
                                          "kaydedip yeniden deneyin."));
}

// Jet's text of a date cell, from FreeXL's "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
QDateTime momentOf(const char* text, CellType type) {
    // A Time gets the date 30.12.1899, as Cell keeps times: "13:45:00" becomes 30.12.1899
    // 13:45:00. Text that does not match its format gives a moment that is not valid.
    const QString t = QString::fromUtf8(text);
    switch (type) {
    case CellType::Date:
        return QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    case CellType::DateTime:
        return QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return QDateTime(QDate(1899, 12, 30), QTime::fromString(t, QStringLiteral("HH:mm:ss")));
    }
}

// Integers and doubles both become Number, and plain and shared-string texts both become Text. Any
// other FreeXL type leaves the cell Empty.
Cell cellOf(const FreeXL_CellValue& v) {
    Cell c;
    switch (v.type) {
    case FREEXL_CELL_INT:
        c.type = CellType::Number;
        c.number = v.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        c.type = CellType::Number;
        c.number = v.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        c.type = CellType::Text;
        c.text = QString::fromUtf8(v.value.text_value);
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        c.type = v.type == FREEXL_CELL_DATE       ? CellType::Date
                 : v.type == FREEXL_CELL_DATETIME ? CellType::DateTime
                                                  : CellType::Time;
        c.moment = momentOf(v.value.text_value, c.type);
        break;
    default:
        break;
    }
    return c;
}

// A header cell as a column name: what it shows, numbers without a needless fraction.
QString headerText(const Cell& c, int column) {
    // Numbers print with up to 15 significant digits, so 2024.0 gives "2024" and 1.5 gives "1.5";
    // a Boolean prints 1 or 0. An Empty cell, or a text that is empty after trimming, is named by
    // its one-based column: column index 2 gives "F3".
    QString t;
    switch (c.type) {
    case CellType::Text:
        t = c.text.trimmed();
        break;
    case CellType::Number:
    case CellType::Boolean:
        t = QString::number(c.number, 'g', 15);
        break;
    case CellType::Date:
        t = c.moment.toString(QStringLiteral("dd.MM.yyyy"));
        break;
    case CellType::DateTime:
        t = c.moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        break;
    case CellType::Time:
        t = c.moment.toString(QStringLiteral("HH:mm:ss"));
        break;
    case CellType::Empty:
        break;
    }
    return t.isEmpty() ? QStringLiteral("F%1").arg(column + 1) : t;
}

} // namespace

// A file that cannot be opened, or that is shorter than four bytes, does not match here; the
// callers still check its suffix afterwards.
bool isXlsxFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(4) == QByteArray("PK\x03\x04", 4);
}

namespace {

// Turns a Cell into the QVariant the stream carries: a Number as double, a Boolean as bool, a Date
// as QDate, a Time as QTime without its 1899 date, and Empty as null.
QVariant toValue(const Cell& c) {
    switch (c.type) {
    case CellType::Number:
        return c.number;
    case CellType::Boolean:
        return c.number != 0.0;
    case CellType::Text:
        return c.text;
    case CellType::Date:
        return c.moment.date();
    case CellType::DateTime:
        return c.moment;
    case CellType::Time:
        return c.moment.time();
    case CellType::Empty:
        break;
    }
    return {};
}

// The inverse of toValue on the reader's stream. A null, or a value of any type not listed, gives
// an Empty cell, and a QTime is put back on 30.12.1899.
Cell fromValue(const QVariant& v) {
    Cell c;
    switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::Double:
        c.type = CellType::Number;
        c.number = v.toDouble();
        break;
    case QMetaType::Bool:
        c.type = CellType::Boolean;
        c.number = v.toBool() ? 1.0 : 0.0;
        break;
    case QMetaType::QString:
        c.type = CellType::Text;
        c.text = v.toString();
        break;
    case QMetaType::QDate:
        c.type = CellType::Date;
        c.moment = QDateTime(v.toDate(), QTime(0, 0));
        break;
    case QMetaType::QDateTime:
        c.type = CellType::DateTime;
        c.moment = v.toDateTime();
        break;
    case QMetaType::QTime:
        c.type = CellType::Time;
        c.moment = QDateTime(QDate(1899, 12, 30), v.toTime());
        break;
    default:
        break;
    }
    return c;
}

} // namespace

// Writes what parseTables reads: 'W' and the sheet count; then, per sheet, its name followed by
// either an error or columns, rows and an end tag; then a final end. A workbook that cannot be
// opened becomes a single error, which parseTables throws with this message.
void writeWorkbook(const QString& path, platform::tablesource::TableStreamWriter& out) {
    std::unique_ptr<Workbook> wb;
    try {
        wb = Workbook::openHere(path);
    } catch (const Error& e) {
        out.error(e.message());
        return;
    }
    const QStringList names = wb->sheetNames();
    out.tablesStart(quint32(names.size()));
    // Stops once a write has failed; the stream is then shorter than its count promises, and the
    // reading side rejects it.
    for (int i = 0; i < names.size() && out.ok(); ++i) {
        out.part(names[i]);
        Sheet sheet;
        try {
            sheet = wb->readSheet(i);
        } catch (const Error& e) {
            out.partError(e.message());
            // A sheet that cannot be read is reported in its place, and the sheets after it are
            // still written.
            continue;
        }
        out.columns(sheet.columns);
        QVariantList values;
        for (const QList<Cell>& row : sheet.rows) {
            values.clear();
            for (const Cell& c : row)
                values << toValue(c);
            out.row(values);
        }
        out.partEnd();
    }
    out.end();
}

std::unique_ptr<Workbook> Workbook::open(const QString& path) {
    // Refused before any process is started.
    if (isXlsxFile(path) ||
        QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0)
        throw Error(xlsxMesaji(path));
    const QString unreadable =
        okunamadi(path, QStringLiteral("Dosya bozuk ya da desteklenmeyen bir Excel dosyası."));
    // A crash, a bad exit or a malformed stream throws `unreadable`; an error text the reader
    // wrote for the whole file is thrown as it stands.
    const QList<platform::tablesource::StreamedPart> parts = platform::tablesource::parseTables(
        platform::tablesource::runReader({QLatin1String(platform::tablesource::kReaderXlsMode), path},
                                         unreadable),
        unreadable);
    std::unique_ptr<Workbook> wb(new Workbook);
    wb->m_path = path;
    for (const platform::tablesource::StreamedPart& part : parts) {
        Read r;
        r.sheet.name = part.name;
        r.sheet.columns = part.table.columns;
        r.error = part.error;
        // The values are turned back into Cells with fromValue, so readSheet gives the same Sheet
        // shape on both paths.
        for (const QVariantList& values : part.table.rows) {
            QList<Cell> row;
            row.reserve(values.size());
            for (const QVariant& v : values)
                row << fromValue(v);
            r.sheet.rows << row;
        }
        // m_names and m_read grow together, so an index checked against m_names is valid in
        // m_read.
        wb->m_names << part.name;
        wb->m_read << r;
    }
    // The reader opened it: it has a sheet, as a workbook read here has.
    if (wb->m_names.isEmpty())
        throw Error(unreadable);
    return wb;
}

std::unique_ptr<Workbook> Workbook::openHere(const QString& path) {
    if (isXlsxFile(path) ||
        QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0)
        throw Error(xlsxMesaji(path));
    std::unique_ptr<Workbook> wb(new Workbook);
    wb->m_path = path;
    const QByteArray name = QFile::encodeName(path);
    // The handle a failed open leaves behind is closed here and m_handle is cleared, so the
    // destructor that runs on the throw does not close it again.
    const int rc = freexl_open(name.constData(), &wb->m_handle);
    if (rc != FREEXL_OK) {
        const QString why = freexlNedeni(rc);
        if (wb->m_handle != nullptr)
            freexl_close(wb->m_handle);
        wb->m_handle = nullptr;
        throw Error(okunamadi(path, why));
    }
    // From here on, a throw destroys wb, and ~Workbook closes the open handle.
    unsigned int info = 0;
    if (freexl_get_info(wb->m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw Error(okunamadi(
            path, QStringLiteral("Dosya şifre ile korunuyor; şifresini kaldırıp yeniden deneyin.")));
    unsigned int count = 0;
    if (freexl_get_info(wb->m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        count = 0;
    // FreeXL gives up on some shared-string tables (an empty string in them) and then sees no
    // sheet at all: that is a file it cannot read, not an empty workbook.
    if (count == 0)
        throw Error(okunamadi(path, QStringLiteral("Dosyada okunabilen bir çalışma sayfası yok.")));
    for (unsigned int i = 0; i < count; ++i) {
        const char* sheetName = nullptr;
        if (freexl_get_worksheet_name(wb->m_handle, static_cast<unsigned short>(i), &sheetName) != FREEXL_OK)
            throw Error(okunamadi(path, freexlNedeni(FREEXL_BIFF_ILLEGAL_SHEET_INDEX)));
        wb->m_names.append(QString::fromUtf8(sheetName));
    }
    // The file is read whole a second time, apart from FreeXL, for biff::readFormulaResults; if it
    // cannot be opened, the results stay empty.
    wb->m_formulas = std::make_unique<Formulas>();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        wb->m_formulas->results = biff::readFormulaResults(file.readAll());
    return wb;
}

Workbook::~Workbook() {
    if (m_handle != nullptr)
        freexl_close(m_handle);
}

// Gives a sheet read by the reader process, or its stored error, from m_read. Otherwise it reads
// the sheet through FreeXL cell by cell, with row 0 as the column names and the rows below as
// data.
Sheet Workbook::readSheet(int index) const {
    if (index < 0 || index >= m_names.size())
        throw Error(okunamadi(m_path, freexlNedeni(FREEXL_BIFF_ILLEGAL_SHEET_INDEX)));
    if (!m_read.isEmpty()) {
        const Read& r = m_read.at(index);
        if (!r.error.isEmpty())
            throw Error(r.error);
        return r.sheet;
    }
    int rc = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount);
    if (rc != FREEXL_OK)
        throw Error(okunamadi(m_path, freexlNedeni(rc)));

    Sheet sheet;
    sheet.name = m_names.at(index);
    // Copied once per call; a sheet name with no entry gives an empty table, so every lookup below
    // finds nothing.
    const QHash<quint64, Cell> formulas = m_formulas->results.value(sheet.name);
    // A FreeXL error on any one cell throws, and no partial sheet is returned.
    const auto cellAt = [&](unsigned int row, unsigned short column) {
        FreeXL_CellValue v;
        const int e = freexl_get_cell_value(m_handle, row, column, &v);
        if (e != FREEXL_OK)
            throw Error(okunamadi(m_path, freexlNedeni(e)));
        Cell c = cellOf(v);
        if (c.isEmpty()) {
            c = formulas.value(biff::cellKey(row, column)); // FreeXL leaves formula cells empty
        } else if (c.type == CellType::Text) {
            // FreeXL ends a text at a NUL; the reader gives it whole, for the caller to refuse.
            const auto whole = formulas.constFind(biff::cellKey(row, column));
            // The stored text replaces FreeXL's only when it holds a NUL and starts with what
            // FreeXL gave: for "ab", a NUL, then "cd", FreeXL gives "ab", and the whole text
            // replaces it.
            if (whole != formulas.constEnd() && whole->type == CellType::Text &&
                whole->text.contains(QChar(0)) && whole->text.startsWith(c.text))
                c = *whole;
        }
        return c;
    };
    // A sheet with no rows has no header either, so it gets no columns and no rows.
    if (rowCount == 0)
        return sheet;
    for (unsigned short c = 0; c < columnCount; ++c)
        sheet.columns.append(headerText(cellAt(0, c), c));
    // The index in sheet.rows of the last row holding a value; -1 while no row does.
    int lastWithValue = -1;
    for (unsigned int r = 1; r < rowCount; ++r) {
        QList<Cell> row;
        row.reserve(columnCount);
        bool any = false;
        for (unsigned short c = 0; c < columnCount; ++c) {
            row.append(cellAt(r, c));
            any = any || !row.last().isEmpty();
        }
        sheet.rows.append(row);
        if (any)
            lastWithValue = sheet.rows.size() - 1;
    }
    // Rows that are only formatted below the data are no rows.
    sheet.rows.resize(lastWithValue + 1);
    return sheet;
}

} // namespace platform::sheet
