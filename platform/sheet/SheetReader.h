#pragma once
// Excel 97-2003 workbooks (.xls) read with FreeXL: the sheet names, and one sheet as a header row
// of column names and the rows below it, each cell with its type. A formula cell gives the value
// the workbook stored for it. Nothing here writes a file; a workbook that cannot be read throws a
// platform::Error whose text the user sees. Excel 2007 files (.xlsx) have no reader here: they get
// a message of their own.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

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
    // Throws platform::Error: a missing or unreadable file, an Excel 2007 file, a protected one.
    static std::unique_ptr<Workbook> open(const QString& path);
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
};

// True for a file in the Excel 2007 format (a zip container), by its first bytes.
bool isXlsxFile(const QString& path);

} // namespace platform::sheet
