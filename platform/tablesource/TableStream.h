#pragma once
// What the reader process hands back to the program: the table names of a data file, or one table's
// columns and rows, as a byte stream on its standard output. The reader side writes it as it reads;
// the program's side parses it within limits, so a reader that went wrong (a crash in the middle, a
// damaged file read into nonsense) gives an error and never a half table.
//
//   stream  := record* end
//   record  := 'L' u32 n string*n          the table names
//            | 'C' u32 n string*n          the columns of the table
//            | 'R' value*columns           one row
//   end     := 'E'                         all is read
//            | 'X' string                  the reader's own error text (platform::Error)
//   value   := 'N' | 'S' string | 'I' i64 | 'D' f64 | 'B' u8 | 'T' i64 julianDay u32 msOfDay
//            | 'd' i64 julianDay | 't' u32 msOfDay | 'Y' string (bytes)
//
// Several tables (the sheets of a workbook), each with its name, and each read or refused alone:
//
//   stream  := 'W' u32 n (string part)*n end
//   part    := 'C' u32 n string*n ('R' value*columns)* 'E' | 'X' string
//   string  := u32 length, bytes (UTF-8 for texts)
//
// Numbers are little-endian. Nothing may follow the end.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdio>

namespace platform::tablesource {

// What the program accepts from one reader run.
inline constexpr qsizetype kMaxStreamBytes = 128 * 1024 * 1024;
inline constexpr qsizetype kMaxStreamCells = 4 * 1024 * 1024;
inline constexpr quint32 kMaxStreamNames = 65536; // tables of a file, columns of a table

struct StreamedTable {
    QStringList columns;
    QList<QVariantList> rows;
};

// Throws platform::Error: the reader's own error ('X'), or `unreadable` for a stream that is cut,
// malformed, over the limits, or of the other kind.
QStringList parseTableNames(const QByteArray& stream, const QString& unreadable);
// At most `maxCells` values in all (a row of no columns counts as one).
StreamedTable parseTable(const QByteArray& stream, const QString& unreadable,
                         qsizetype maxCells = kMaxStreamCells);

// One table of a stream of several: its name, and its rows or the reader's error for it.
struct StreamedPart {
    QString name;
    StreamedTable table;
    QString error; // not empty: this table could not be read
};
// The same errors; `maxCells` counts the values of all the tables.
QList<StreamedPart> parseTables(const QByteArray& stream, const QString& unreadable,
                                qsizetype maxCells = kMaxStreamCells);

// The reader's side: records written to a C stream as they come. Values as the table-source
// interface gives them (null, text, whole number, double, date, Yes/No, bytes).
class TableStreamWriter {
public:
    explicit TableStreamWriter(std::FILE* out) : m_out(out) {}
    void tableNames(const QStringList& names);
    void columns(const QStringList& names);
    void row(const QVariantList& values);
    void end();
    void error(const QString& message);
    // Several tables: the count, then for each its name, its columns, rows and partEnd(), or
    // partError(); then end().
    void tablesStart(quint32 count);
    void part(const QString& name);
    void partEnd();
    void partError(const QString& message);
    // False once a write failed (the program stopped reading).
    bool ok() const { return m_ok; }

private:
    void bytes(const char* data, qsizetype size);
    void u32(quint32 v);
    void string(const QByteArray& s);
    void names(char tag, const QStringList& names);
    std::FILE* m_out;
    bool m_ok = true;
};

} // namespace platform::tablesource
