/*
 * Holds and reads the compact cell store behind RecordSet. Each value is a 16-byte Cell tagged by
 * Kind. Texts and other variants live in side lists that the cell indexes, and a QVariant is built
 * only when a cell is read. Cells are kept flat, row by row, so a cell's position is row × column
 * count + column; setColumnCount or the first appended row fixes that count. Row views and
 * iterators hold only the store's pointer and a row number and read through it. RecordSet pairs
 * the store with its field definitions and finds fields by name regardless of case.
 */
#include "platform/db/RecordSet.h"

#include "platform/db/JetDate.h"

#include <limits>

namespace platform::db {

// --- RowStore::Row -----------------------------------------------------------------------------

int RowStore::Row::size() const {
    // A row past the end, or a default Row without a store, has size 0, so its toList() is an
    // empty list.
    return m_store && m_row >= 0 && m_row < m_store->size() ? m_store->columnCount() : 0;
}

QVariant RowStore::Row::value(int column) const {
    // The range check is left to cellAt, so a column past the end reads as null.
    return m_store ? m_store->value(m_row, column) : QVariant();
}

QList<QVariant> RowStore::Row::toList() const {
    QList<QVariant> out;
    const int n = size();
    out.reserve(n);
    for (int c = 0; c < n; ++c)
        out.append(value(c));
    return out;
}

// --- RowStore ----------------------------------------------------------------------------------

const RowStore::Cell* RowStore::cellAt(int row, int column) const {
    // Every out-of-range read ends here as null. A store with zero columns rejects every column,
    // so rows counted by appendEmptyRow read as empty.
    if (row < 0 || column < 0 || column >= m_columns || row >= size())
        return nullptr;
    // With 5 columns, row 2 column 3 is cell 2 × 5 + 3 = 13; size_t keeps the product from
    // overflowing int on large results.
    return &m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
}

QVariant RowStore::read(const Cell& cell) const {
    switch (cell.kind) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        // An integer that fits in int reads back as Int and any other as qint64: appendInteger(7)
        // gives Int, appendInteger(5000000000) gives LongLong.
        if (cell.integer >= std::numeric_limits<int>::min() &&
            cell.integer <= std::numeric_limits<int>::max())
            return QVariant(static_cast<int>(cell.integer));
        return QVariant(static_cast<qint64>(cell.integer));
    case Kind::Real:
        return QVariant(cell.real);
    case Kind::DayNumber:
        // The QDateTime is built on each read; the cell keeps only the day number.
        return QVariant(jet::fromDayNumber(cell.real));
    case Kind::Bool:
        return QVariant(cell.integer != 0);
    case Kind::Text:
        // A text cell's integer is the slot in m_texts that m_textCount gave it when it was
        // appended.
        return QVariant(m_texts[static_cast<size_t>(cell.integer)]);
    case Kind::Other:
        return m_others[cell.integer];
    }
    return {};
}

QVariant RowStore::value(int row, int column) const {
    const Cell* cell = cellAt(row, column);
    return cell ? read(*cell) : QVariant();
}

QVariant RowStore::storedValue(int row, int column) const {
    const Cell* cell = cellAt(row, column);
    if (!cell)
        return {};
    // A date comes back as its raw day number, so a row can be matched against exactly what the
    // engine stored without a trip through QDateTime; every other kind reads as value() does.
    return cell->kind == Kind::DayNumber ? QVariant(cell->real) : read(*cell);
}

QList<QList<QVariant>> RowStore::toList() const {
    QList<QList<QVariant>> out;
    out.reserve(size());
    for (const Row row : *this)
        out.append(row.toList());
    return out;
}

void RowStore::setColumnCount(int columns) {
    // clear() also drops the rows, texts and others, so setting the column count always leaves an
    // empty store.
    clear();
    m_columns = columns;
}

template <typename T> void RowStore::Blocks<T>::removeRange(size_t from, size_t count) {
    // Each element after the range moves down by count, then count elements are popped off the
    // end, dropping a block once it empties. For example, with size 10, removing 3 from index 4
    // moves 7..9 to 4..6 and leaves size 7.
    for (size_t i = from; i + count < m_size; ++i)
        (*this)[i] = std::move((*this)[i + count]);
    for (size_t n = 0; n < count; ++n) {
        m_blocks.back().pop_back();
        if (m_blocks.back().empty())
            m_blocks.pop_back();
        --m_size;
    }
}

RowStore::Cell RowStore::cellOf(const QVariant& v) {
    Cell cell;
    // The union is zeroed first, so a Null cell carries a defined payload.
    cell.integer = 0;
    cell.kind = Kind::Null;
    // An invalid QVariant, or a null one of any type, becomes a Null cell.
    if (!v.isValid() || v.isNull())
        return cell;
    switch (v.typeId()) {
    case QMetaType::Int:
        cell.kind = Kind::Integer;
        cell.integer = v.toInt();
        break;
    case QMetaType::Double:
        cell.kind = Kind::Real;
        cell.real = v.toDouble();
        break;
    case QMetaType::Bool:
        cell.kind = Kind::Bool;
        cell.integer = v.toBool() ? 1 : 0;
        break;
    case QMetaType::QString:
        cell.kind = Kind::Text;
        cell.integer = m_textCount++;
        m_texts.add(v.toString());
        break;
    default: // kept exactly as given (a QDateTime of an edit, a 64-bit number, bytes)
        cell.kind = Kind::Other;
        cell.integer = m_others.size();
        m_others.append(v);
        break;
    }
    return cell;
}

void RowStore::append(const QList<QVariant>& values) {
    // The first row appended to a store without columns sets the count from its length.
    // values.value(c) pads later shorter rows with nulls, and columns past the count are never
    // read.
    if (m_columns == 0 && isEmpty())
        m_columns = static_cast<int>(values.size());
    // A zero-length first row leaves the count at 0, so the row is only counted.
    if (m_columns == 0) {
        ++m_emptyRows;
        return;
    }
    for (int c = 0; c < m_columns; ++c)
        m_cells.add(cellOf(values.value(c)));
}

void RowStore::appendCellsOf(const RowStore& source, int row) {
    // Text and Other cells get fresh slots in this store's side lists, because the source's
    // indexes mean nothing here. Inline kinds, including DayNumber, are copied as they are. A
    // missing source cell becomes a Null cell, so the row still has one cell per source column.
    for (int c = 0; c < source.m_columns; ++c) {
        const Cell* from = source.cellAt(row, c);
        if (from == nullptr) {
            push(Kind::Null, 0);
            continue;
        }
        switch (from->kind) {
        case Kind::Text:
            push(Kind::Text, m_textCount++);
            m_texts.add(QString(source.m_texts[static_cast<size_t>(from->integer)]));
            break;
        case Kind::Other:
            push(Kind::Other, m_others.size());
            m_others.append(source.m_others.at(from->integer));
            break;
        default:
            m_cells.add(Cell(*from));
            break;
        }
    }
}

void RowStore::replace(int row, const QList<QVariant>& values) {
    // A row out of range is ignored, as is a store without columns.
    if (row < 0 || row >= size() || m_columns == 0)
        return;
    const size_t first = static_cast<size_t>(row) * static_cast<size_t>(m_columns);
    for (int c = 0; c < m_columns; ++c)
        m_cells[first + static_cast<size_t>(c)] = cellOf(values.value(c));
}

void RowStore::removeAt(int row) {
    if (row < 0 || row >= size())
        return;
    // Without columns, rows exist only as a count.
    if (m_columns == 0) {
        --m_emptyRows;
        return;
    }
    m_cells.removeRange(static_cast<size_t>(row) * static_cast<size_t>(m_columns),
                        static_cast<size_t>(m_columns));
}

void RowStore::clear() {
    // The column count is reset too, so the next append or setColumnCount sets it again.
    m_columns = 0;
    m_emptyRows = 0;
    m_cells.clear();
    m_texts.clear();
    m_textCount = 0;
    m_others.clear();
}

// --- RecordSet ---------------------------------------------------------------------------------

int RecordSet::fieldIndex(const QString& name) const {
    // Qt folds case code unit by code unit, so names of different lengths never match.
    for (int i = 0; i < fields.size(); ++i) {
        // When two fields share a name regardless of case, the first one in select order is
        // returned.
        if (fields[i].name.size() == name.size() && fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RecordSet::value(int row, const QString& field) const {
    const int column = fieldIndex(field);
    // An unknown field and a row out of range both give a null value.
    return column < 0 ? QVariant() : rows.value(row, column);
}

} // namespace platform::db
