#pragma once
// The filter and sort of a dataset, applied on the client side: the texts the grid's filter
// hand-over gives a Query (filter, sort) are parsed here and evaluated over the stored rows, so a
// filter typed into a grid never becomes SQL.
//
// Filter text: conditions "[FIELD] op value" joined with AND / OR, NOT and parentheses. op is one of
// = <> < <= > >= LIKE, NOT LIKE, IS NULL, IS NOT NULL, and "=NULL" / "<>NULL" as the hand-over writes
// them. Values are 'text' (a doubled quote inside), numbers with "." as the decimal point, dates as
// #yyyy-mm-dd# (optionally with hh:mm:ss) and True / False. Texts compare and LIKE-match with the
// Turkish case-insensitive collation of the Jet engine; any comparison with a null is false.
//
// Brackets and NOT nest at most 256 deep; a deeper text is refused like a malformed one.
//
// Sort text: "[FIELD] ASC" / "[FIELD] DESC" entries joined by ","; nulls sort first.

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform::db {

class Query;

class DatasetFilter {
public:
    DatasetFilter(); // empty: every row matches
    ~DatasetFilter();
    DatasetFilter(const DatasetFilter&);
    DatasetFilter& operator=(const DatasetFilter&);

    // Throws DbError with a Turkish text for a filter that does not parse.
    static DatasetFilter parse(const QString& text);
    bool isEmpty() const;
    QStringList fieldNames() const;

    // Resolves every field name with the lookup (-1: missing, which throws DbError).
    void bind(const std::function<int(const QString&)>& fieldIndex);
    // Whether a row passes; cell(i) gives the row's value of field index i. Needs bind() first.
    bool matches(const std::function<QVariant(int)>& cell) const;

    struct Node; // the parsed expression, defined in the source

private:
    std::shared_ptr<Node> m_root;
};

struct SortKey {
    QString field;
    bool descending = false;
};

// Throws DbError for an entry that is not "[FIELD]" with an optional ASC / DESC.
QList<SortKey> parseSortText(const QString& text);
QString sortText(const QList<SortKey>& keys);

// A value written as a literal of the filter text ('text', 12.5, #2024-03-01#, True); NULL for null.
QString filterLiteral(const QVariant& value);

// The one order of cell values for sorting and comparing: null first, numbers and dates by value,
// texts by the Turkish collation.
int compareCells(const QVariant& a, const QVariant& b);

// The stored row numbers of the query in its filter and record filter (when filtered) and sort order. Throws
// DbError when the filter or sort does not parse or names a field the query lacks.
QList<int> datasetViewRows(const Query& query);

} // namespace platform::db
