#pragma once
// Tables read from a data file that is not ours (an older product's Access file): open a table by
// name, walk its rows in stored order, read a column of the current row by name. The imports work
// on this and nothing else, so they run the same over the genuine files and over the rows a test
// puts in memory.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace platform::tablesource {

// One open table. Values: null for a null cell, text as QString, whole numbers as qint64, other
// numbers as double, dates as QDateTime, Yes/No as bool.
class Table {
public:
    virtual ~Table() = default;
    virtual QString name() const = 0;
    virtual QStringList columnNames() const = 0;
    // To the next row (the first after opening); false past the last one.
    virtual bool next() = 0;
    // The current row's value; names are matched without regard to case. Throws platform::Error
    // for a column the table does not have or when there is no current row.
    virtual QVariant value(const QString& column) const = 0;
};

class TableSource {
public:
    virtual ~TableSource() = default;
    // The user tables, in the file's order.
    virtual QStringList tableNames() const = 0;
    // Throws platform::Error when there is no such table (names matched without regard to case).
    virtual std::unique_ptr<Table> openTable(const QString& name) = 0;
};

// Where `name` is in `names` without regard to case; -1 when it is not.
int indexOf(const QStringList& names, const QString& name);
// The errors both kinds of source give.
// A file that cannot be read as an older product's data file, whatever went wrong in the reading.
QString unreadableText(const QString& path);
QString noTableText(const QString& table);
QString noColumnText(const QString& table, const QString& column);

} // namespace platform::tablesource
