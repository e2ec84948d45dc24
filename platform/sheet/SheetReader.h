#pragma once
// Excel 97-2003 workbooks (.xls) read with FreeXL: the sheet names, and one sheet as a header row
// of column names and the rows below it, each cell with its type. A formula cell gives the value
// the workbook stored for it. Nothing here writes a file; a workbook that cannot be read throws a
// platform::Error whose text the user sees. Excel 2007 files (.xlsx) have no reader here: they get
// a message of their own. FreeXL can be made to read outside its buffers by a crafted file, so the
// program reads a workbook in the reader process beside it (see ProcessTableSource.h): every sheet
// at once, handed back through a pipe; a reader that crashes makes the file unreadable.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform::tablesource {
class TableStreamWriter;
}

namespace platform::sheet {

enum class CellType { Empty, Number, Text, Date, DateTime, Time, Boolean };

struct Cell {
    CellType type = CellType::Empty;
    double number = 0.0; // Number, Boolean (1 or 0)
    QString text;        // Text
    QDateTime moment;    // Date, DateTime, Time (a time on 30.12.1899)
    bool isEmpty() const { return type == CellType::Empty; }
};

struct Sheet {
    QString name;
    // The first row's texts; an empty header cell is named as Jet names it: "F" + column number.
    QStringList columns;
    // The rows below the header up to the last one holding a value, each as wide as `columns`.
    QList<QList<Cell>> rows;
};

class Workbook {
public:
    // Throws platform::Error: a missing or unreadable file, an Excel 2007 file, a protected one, a
    // reader process that crashed or failed. Every sheet is read now; readSheet gives it or its error.
    static std::unique_ptr<Workbook> open(const QString& path);
    // The same in this process, the sheets read when asked: what the reader process runs.
    static std::unique_ptr<Workbook> openHere(const QString& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    QString path() const { return m_path; }
    QStringList sheetNames() const { return m_names; }
    // Throws platform::Error for an index out of range or a sheet that cannot be read.
    Sheet readSheet(int index) const;

private:
    Workbook() = default;
    QString m_path;
    const void* m_handle = nullptr;
    QStringList m_names;
    struct Formulas;
    std::unique_ptr<Formulas> m_formulas;
    // Read by the reader process: each sheet, or the text of why it could not be read.
    struct Read {
        Sheet sheet;
        QString error;
    };
    QList<Read> m_read;
};

// True for a file in the Excel 2007 format (a zip container), by its first bytes.
bool isXlsxFile(const QString& path);

// The reader process's side: the workbook opened here and every sheet written to `out`, a sheet
// that cannot be read with its reason, or the reason the file cannot be opened.
void writeWorkbook(const QString& path, platform::tablesource::TableStreamWriter& out);

} // namespace platform::sheet
