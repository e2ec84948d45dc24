#pragma once
// The rows a statement returned, fully read: field names in select order and typed values.
//
// Rows are kept compactly, one small cell per value: numbers, Yes/No values and dates (as their
// Jet day number) inline, texts in one list beside them. A cell becomes a QVariant only when it is
// asked for, so a list of 100,000 rows costs what reading them costs, and a date column builds its
// QDateTime for the cells a screen shows.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <iterator>
#include <vector>

namespace platform::db {

struct FieldDef {
    QString name;
    QMetaType::Type type = QMetaType::UnknownType; // declared column type where known
    int width = 0; // declared width of a text column ("NVARCHAR(225)" is 225); 0: none or unknown
};

// The stored rows of a RecordSet. Reads look like a list of rows of QVariants (rows[r][c],
// rows.value(r).value(c), range-for over rows); each row read is a light view into the store.
class RowStore {
public:
    // One row, read in place. Valid while the store is unchanged.
    class Row {
    public:
        Row() = default;
        int size() const;
        bool isEmpty() const { return size() == 0; }
        QVariant value(int column) const; // null past the end, as QList::value
        QVariant at(int column) const { return value(column); }
        QVariant operator[](int column) const { return value(column); }
        QList<QVariant> toList() const;
        operator QList<QVariant>() const { return toList(); } // NOLINT: reads as the list it was
        bool operator==(const QList<QVariant>& other) const { return toList() == other; }

    private:
        friend class RowStore;
        Row(const RowStore* store, int row) : m_store(store), m_row(row) {}
        const RowStore* m_store = nullptr;
        int m_row = -1;
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row*;
        using reference = Row;
        const_iterator() = default;
        Row operator*() const { return (*m_store)[m_row]; }
        const_iterator& operator++() {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++m_row;
            return old;
        }
        bool operator==(const const_iterator& other) const { return m_row == other.m_row; }

    private:
        friend class RowStore;
        const_iterator(const RowStore* store, int row) : m_store(store), m_row(row) {}
        const RowStore* m_store = nullptr;
        int m_row = 0;
    };
    using iterator = const_iterator;

    int size() const { return m_columns == 0 ? m_emptyRows : static_cast<int>(m_cells.size() / m_columns); }
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    int columnCount() const { return m_columns; }

    Row operator[](int row) const { return Row(this, row); }
    Row at(int row) const { return Row(this, row); }
    Row value(int row) const { return row >= 0 && row < size() ? Row(this, row) : Row(); }
    Row front() const { return Row(this, 0); }
    Row first() const { return front(); }
    Row back() const { return Row(this, size() - 1); }
    Row last() const { return back(); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // The cheap per-cell read: null outside the rows or columns.
    QVariant value(int row, int column) const;
    // The cell as the engine stored it, for matching the row again: a date as its day number.
    QVariant storedValue(int row, int column) const;
    QList<QList<QVariant>> toList() const;

    // Writes: a row given as values (shorter rows are padded with nulls, longer ones cut to the
    // column count; the first row of an empty store without columns sets the count).
    void append(const QList<QVariant>& values);
    void replace(int row, const QList<QVariant>& values);
    void removeAt(int row);
    void clear();

    // The engines' fill path: set the column count once, then one appendX per cell, row by row.
    void setColumnCount(int columns);
    void appendNull() { push(Kind::Null, 0); }
    void appendInteger(qint64 v) { push(Kind::Integer, v); }
    void appendReal(double v) { pushReal(Kind::Real, v); }
    void appendDayNumber(double day) { pushReal(Kind::DayNumber, day); } // reads back as a QDateTime
    void appendBool(bool v) { push(Kind::Bool, v ? 1 : 0); }
    void appendText(QString&& text) {
        push(Kind::Text, m_textCount);
        m_texts.add(std::move(text));
        ++m_textCount;
    }
    void appendVariant(const QVariant& v) { m_cells.add(cellOf(v)); }
    // The cells of a row of another store appended as they are stored there (no trip through
    // QVariant, so a date stays a day number); the caller appends the rest of the row after them.
    void appendCellsOf(const RowStore& source, int row);
    // A row of a statement without columns (rare; SELECT of nothing cannot be written in Jet).
    void appendEmptyRow() { ++m_emptyRows; }

private:
    enum class Kind : std::uint8_t { Null, Integer, Real, DayNumber, Bool, Text, Other };
    struct Cell {
        union {
            qint64 integer;
            double real;
        };
        Kind kind;
    };
    static_assert(sizeof(Cell) == 16);

    // Values in fixed blocks: growing never moves what is stored, and a large result reuses the
    // blocks the last one freed instead of fresh pages.
    template <typename T> class Blocks {
    public:
        static constexpr size_t kBlock = 4096;
        size_t size() const { return m_size; }
        T& operator[](size_t i) { return m_blocks[i / kBlock][i % kBlock]; }
        const T& operator[](size_t i) const { return m_blocks[i / kBlock][i % kBlock]; }
        void add(T&& v) {
            if (m_size % kBlock == 0) {
                m_blocks.emplace_back();
                m_blocks.back().reserve(kBlock);
            }
            m_blocks.back().push_back(std::move(v));
            ++m_size;
        }
        void removeRange(size_t from, size_t count); // shifts what follows down
        void clear() {
            m_blocks.clear();
            m_size = 0;
        }

    private:
        std::vector<std::vector<T>> m_blocks;
        size_t m_size = 0;
    };

    void push(Kind kind, qint64 integer) {
        Cell cell;
        cell.integer = integer;
        cell.kind = kind;
        m_cells.add(std::move(cell));
    }
    void pushReal(Kind kind, double real) {
        Cell cell;
        cell.real = real;
        cell.kind = kind;
        m_cells.add(std::move(cell));
    }
    Cell cellOf(const QVariant& v);
    QVariant read(const Cell& cell) const;
    const Cell* cellAt(int row, int column) const;

    int m_columns = 0;
    int m_emptyRows = 0;
    Blocks<Cell> m_cells; // row by row
    Blocks<QString> m_texts;
    qint64 m_textCount = 0;
    QList<QVariant> m_others;
};

class RecordSet {
public:
    QList<FieldDef> fields;
    RowStore rows;

    int fieldIndex(const QString& name) const; // -1 when missing; case-insensitive
    bool isEmpty() const { return rows.isEmpty(); }
    int rowCount() const { return rows.size(); }
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int column) const { return rows.value(row, column); }
};

} // namespace platform::db
