/*
 * Presents an open db::Query as a Qt table model. Grid columns bind to query fields by
 * case-insensitive name, and rows pass an optional filter, a stable multi-column sort and a word
 * search that build m_order, the map from view rows to stored rows; identity mode skips the map
 * while none of the three applies. A row being inserted shows as one extra row at index
 * m_rowCount. Edits go through the query's edit buffer, kept until the row is left or posted per
 * cell. Most query signals reset the model, but a started or posted new row and buffer changes
 * emit narrow inserts or dataChanged, so the view keeps its layout; footer summaries are
 * recomputed and the search index dropped whenever the rows they read change.
 */
#include "platform/grid/DatasetModel.h"

#include "platform/db/DbError.h"
#include "platform/db/JetCollation.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"

#include "platform/db/CellValue.h"

#include <QDate>
#include <QDateTime>

#include <QTimer>

#include <algorithm>
#include <limits>

namespace platform::grid {

namespace {

// Text is unticked when blank, "0" or "False" in any case; any other text, such as "yes", ticks.
// Other values tick when nonzero as a number or when a true bool: -1 ticks, 0.0 does not.
bool isTicked(const QVariant& v) {
    if (db::isNullCell(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return !(t.isEmpty() || t == QLatin1String("0") ||
                 t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0);
    }
    return v.toDouble() != 0.0 || (v.typeId() == QMetaType::Bool && v.toBool());
}

// A cell holds the same as before: both null, or the same type and value.
bool sameCell(const QVariant& a, const QVariant& b) {
    if (db::isNullCell(a) || db::isNullCell(b))
        return db::isNullCell(a) && db::isNullCell(b);
    // The type must match as well: an int 5 and a double 5.0 count as different, so that cell is
    // announced.
    return a.typeId() == b.typeId() && a == b;
}

QString plainText(const QVariant& v, const QString& format) {
    if (db::isNullCell(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Floats use the locale helpers. Integers print plainly without a format, but with one
        // they go through formatFloat as doubles.
        return format.isEmpty() ? locale::floatToStr(v.toDouble())
                                : locale::formatFloat(format, v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return format.isEmpty() ? v.toString() : locale::formatFloat(format, v.toDouble());
    case QMetaType::QDate:
        return format.isEmpty() ? locale::dateToStr(v.toDate()) : v.toDate().toString(format);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!format.isEmpty())
            return dt.toString(format);
        QString text = locale::dateToStr(dt.date());
        // A time is appended only when it is not midnight, so a date-time at 00:00:00 shows as
        // just its date.
        if (dt.time().msecsSinceStartOfDay() != 0)
            text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return text;
    }
    default:
        return v.toString();
    }
}

// A sort key taken once per row, so a sort compares plain values rather than variants.
struct SortValue {
    int rank = 0; // 0 null, 1 number, 2 text
    double number = 0.0;
    QByteArray text; // UTF-8
};

SortValue sortValueOf(const QVariant& v) {
    SortValue s;
    if (db::isNullCell(v))
        return s;
    const int type = v.typeId();
    if (db::isNumericType(type) || type == QMetaType::Bool) {
        s.rank = 1;
        // A true bool becomes -1, so ascending order puts true before false.
        s.number = type == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble();
    } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        s.rank = 1;
        // Dates and date-times share rank 1 with numbers, as milliseconds since the epoch (a date
        // counts as midnight), so they also compare against numbers in the same column.
        const QDateTime dt = type == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        s.number = static_cast<double>(dt.toMSecsSinceEpoch());
    } else {
        s.rank = 2;
        s.text = v.toString().toUtf8();
    }
    return s;
}

// Rank decides first: null before number or date, before text. Text compares with turkishCompare
// over the UTF-8 bytes when localeAware, else in plain byte order.
int compareSortValues(const SortValue& a, const SortValue& b, bool localeAware) {
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (a.rank == 2) {
        const int c = localeAware
                          ? db::jet::turkishCompare(std::string_view(a.text.constData(), a.text.size()),
                                                    std::string_view(b.text.constData(), b.text.size()))
                          : a.text.compare(b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return 0;
}

constexpr int kFindSlice = 4096; // rows folded per pass of the event loop

QString fold(const QString& text) {
    return db::jet::turkishLower(text);
}

} // namespace

// One line per total, its text then its key when the key is non-empty: totals ("EUR","1200") and
// ("","5") give "1200 EUR", a newline, then "5".
QString groupTotalsText(const QList<GroupTotal>& totals) {
    QStringList lines;
    for (const GroupTotal& t : totals)
        lines.append(t.key.isEmpty() ? t.text : t.text + QLatin1Char(' ') + t.key);
    return lines.join(QLatin1Char('\n'));
}

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {
    m_findTimer = new QTimer(this);
    m_findTimer->setInterval(0);
    // Each tick indexes the next kFindSlice rows. With interval 0 it runs between other events, so
    // the window stays responsive, and the timer stops itself once every stored row is indexed.
    connect(m_findTimer, &QTimer::timeout, this, [this] {
        indexFindRows(m_findIndexed + kFindSlice);
        if (findIndexReady())
            m_findTimer->stop();
    });
}

DatasetModel::~DatasetModel() = default;

void DatasetModel::setQuery(db::Query* query) {
    beginResetModel();
    // The old query's signals are cut first, so the old query can no longer reset this model.
    if (db::Query* old = m_query.data())
        disconnect(old, nullptr, this, nullptr);
    m_query = query;
    if (query) {
        // Only afterPost, afterInsert and valueChanged have narrow handlers; every other signal,
        // the query's destruction included, resets.
        connect(query, &db::Query::afterOpen, this, &DatasetModel::datasetChanged);
        connect(query, &db::Query::afterClose, this, &DatasetModel::datasetChanged);
        connect(query, &db::Query::afterPost, this, &DatasetModel::rowPosted);
        connect(query, &db::Query::afterDelete, this, &DatasetModel::datasetChanged);
        connect(query, &db::Query::afterInsert, this, &DatasetModel::newRowStarted);
        connect(query, &db::Query::afterCancel, this, &DatasetModel::datasetChanged);
        connect(query, &db::Query::valueChanged, this, &DatasetModel::bufferChanged);
        connect(query, &QObject::destroyed, this, &DatasetModel::datasetChanged);
    }
    resolveFields();
    rebuild();
    // Taken after rebuild, since rowCount adds the insert row on top of m_rowCount.
    m_insertShown = liveInsertRow();
    endResetModel();
}

db::Query* DatasetModel::query() const {
    return m_query.data();
}

void DatasetModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    // An empty list turns on automatic mode: resolveFields then makes one column per query field.
    // Sort keys and the buffer snapshot are dropped because column indexes change.
    m_autoColumns = columns.isEmpty();
    m_shownBufferRow = -1;
    m_sort.clear();
    invalidateFind();
    resolveFields();
    rebuild();
    endResetModel();
}

void DatasetModel::setColumnSummary(int column, SummaryKind kind) {
    // An out-of-range column is ignored; no reset follows, only summariesChanged from
    // computeSummaries.
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].summary = kind;
    computeSummaries();
}

int DatasetModel::columnOfField(const QString& fieldName) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void DatasetModel::datasetChanged() {
    m_shownBufferRow = -1;
    // Inside setData the reset is put off: setData checks afterwards whether the insert row
    // changed and resets itself then.
    if (m_inSetData) {
        m_changedInSetData = true;
        return;
    }
    beginResetModel();
    invalidateFind();
    resolveFields();
    rebuild();
    m_insertShown = liveInsertRow();
    endResetModel();
    // A shown insert row gets its snapshot right after the reset, so the next buffer change
    // announces only the cells that differ.
    if (m_insertShown) {
        m_shownBuffer = rowValues(m_rowCount, false);
        m_shownBufferRow = m_rowCount;
    }
}

// A new row started, or stored where it was shown, changes one row at the end: the view keeps its
// layout (column widths, the other rows, their editors) and takes only that row. Anything else
// (a new row given up included) resets.
void DatasetModel::newRowStarted() {
    // Resets instead when inside setData, when an insert row is already shown, or when the query
    // is no longer inserting.
    if (m_inSetData || m_insertShown || !liveInsertRow()) {
        datasetChanged();
        return;
    }
    // The new row goes at index m_rowCount, just past the stored rows.
    beginInsertRows({}, m_rowCount, m_rowCount);
    m_insertShown = true;
    endInsertRows();
    m_shownBuffer = rowValues(m_rowCount, false);
    m_shownBufferRow = m_rowCount;
}

void DatasetModel::rowPosted() {
    m_shownBufferRow = -1;
    const int stored = m_query && m_query->isOpen() ? m_query->recordCount() : 0;
    // Stored rows in stored order: the new row is stored at the end, where it was shown.
    if (m_inSetData || !m_insertShown || liveInsertRow() || !m_identity || !m_findWords.isEmpty() ||
        stored != m_rowCount + 1) {
        datasetChanged();
        return;
    }
    m_insertShown = false;
    m_rowCount = stored;
    invalidateFind();
    computeSummaries();
    // The count is unchanged, so only that row's cells are announced.
    emit dataChanged(index(m_rowCount - 1, 0), index(m_rowCount - 1, columnCount() - 1));
}

// The insert row while inserting, the view row of recNo while editing, else -1; also -1 when the
// filter or search hides the edited row.
int DatasetModel::bufferRow() const {
    if (!m_query)
        return -1;
    if (m_query->state() == db::Query::State::Insert)
        return insertRow();
    return m_query->state() == db::Query::State::Edit ? rowOfSource(m_query->recNo()) : -1;
}

// The cells of a row by column as the model reads them; `stored`: a stored row without the edit
// buffer over it.
std::vector<QVariant> DatasetModel::rowValues(int row, bool stored) const {
    // The insert row reads the buffer. With `stored`, bound columns read the stored cell, while
    // unbound columns always go through cellValue and its hook.
    std::vector<QVariant> values(m_columns.size());
    const int sr = sourceRow(row);
    for (int c = 0; c < m_columns.size(); ++c) {
        const int field = fieldOf(c);
        if (row == m_rowCount)
            values[c] = insertCellValue(c);
        else if (stored && field >= 0)
            values[c] = m_query->cell(sr, field);
        else
            values[c] = cellValue(sr, c);
    }
    return values;
}

// Compares the buffer row with its last snapshot and emits one dataChanged per run of adjacent
// changed columns: changes in columns 1, 2 and 5 give the runs 1–2 and 5–5.
void DatasetModel::bufferChanged() {
    const int row = bufferRow();
    if (row < 0 || m_columns.isEmpty())
        return;
    const bool known =
        m_shownBufferRow == row && m_shownBuffer.size() == static_cast<std::size_t>(m_columns.size());
    // With no snapshot of this row, its stored values stand in as "before", so a first edit
    // announces only the cells that differ from the stored row.
    const std::vector<QVariant> before = known ? std::move(m_shownBuffer) : rowValues(row, true);
    // A new row not seen before has nothing to compare with: all of it is announced.
    const bool whole = !known && row == m_rowCount;
    m_shownBuffer = rowValues(row, false);
    m_shownBufferRow = row;
    std::vector<std::pair<int, int>> runs; // changed columns, first to last
    for (int c = 0; c < static_cast<int>(m_shownBuffer.size()); ++c) {
        if (!whole && sameCell(before[c], m_shownBuffer[c]))
            continue;
        if (!runs.empty() && runs.back().second == c - 1)
            runs.back().second = c;
        else
            runs.emplace_back(c, c);
    }
    // Only an edit to a stored row makes the search index stale; the insert row is never indexed.
    if (!runs.empty() && row < m_rowCount)
        invalidateFind();
    // The snapshot is taken first: a listener that sets more values is announced in turn.
    for (const auto& [first, last] : runs)
        emit dataChanged(index(row, first), index(row, last));
}

// Binds each column to the first field of the same name, ignoring case, or to -1 when none
// matches, in which case the cell hook supplies its values. Without an open query no column binds.
// Lookup maps are keyed by the item key's string form.
void DatasetModel::resolveFields() {
    const bool open = m_query && m_query->isOpen();
    const QStringList names = open ? m_query->fieldNames() : QStringList();
    if (m_autoColumns) {
        m_columns.clear();
        for (const QString& name : names) {
            GridColumn column;
            column.fieldName = name;
            m_columns.append(column);
        }
    }
    m_fieldOfColumn.assign(m_columns.size(), -1);
    m_lookup.assign(m_columns.size(), {});
    for (int c = 0; c < m_columns.size(); ++c) {
        for (int f = 0; f < names.size(); ++f) {
            if (names[f].compare(m_columns[c].fieldName, Qt::CaseInsensitive) == 0) {
                m_fieldOfColumn[c] = f;
                break;
            }
        }
        for (const auto& [key, text] : m_columns[c].lookupItems)
            m_lookup[c].insert(key.toString(), text);
    }
    // A filter naming a field this dataset lacks cannot apply: drop it rather than hide every row.
    if (!m_filter.isEmpty()) {
        try {
            m_filter.bind([this](const QString& name) {
                const int c = columnOfField(name);
                return c < 0 ? -1 : m_fieldOfColumn[c];
            });
            // When bind throws DbError, m_filterBound goes false and rebuild then ignores the
            // filter.
            m_filterBound = true;
        } catch (const db::DbError&) {
            m_filterBound = false;
        }
    }
}

void DatasetModel::rebuild() {
    m_rowCount = 0;
    const int stored = m_query && m_query->isOpen() ? m_query->recordCount() : 0;
    const bool filtering = m_filterActive && !m_filter.isEmpty() && m_filterBound;
    QList<SortColumn> sort;
    // Sort keys whose column has no field are skipped here but kept in m_sort, so they apply again
    // once a later query binds them.
    for (const SortColumn& s : m_sort)
        if (s.column >= 0 && s.column < m_columns.size() && m_fieldOfColumn[s.column] >= 0)
            sort.append(s);

    m_beforeFind.clear();
    // Identity mode has no filter and no sort: a view row is its stored row, and m_beforeFind
    // stays empty.
    m_identity = !filtering && sort.isEmpty();
    if (!m_identity) {
        m_beforeFind.reserve(stored);
        for (int r = 0; r < stored; ++r) {
            if (filtering && !m_filter.matches([this, r](int field) { return m_query->cell(r, field); }))
                continue;
            m_beforeFind.push_back(r);
        }
        if (!sort.isEmpty()) {
            // Key vectors are indexed by stored row and filled only for rows that passed the
            // filter, so the comparator reads plain values; stable_sort keeps stored order among
            // equal keys.
            std::vector<std::vector<SortValue>> keys(sort.size());
            for (int k = 0; k < sort.size(); ++k) {
                keys[k].resize(stored);
                const int field = m_fieldOfColumn[sort[k].column];
                for (int r : m_beforeFind)
                    keys[k][r] = sortValueOf(m_query->cell(r, field));
            }
            std::stable_sort(m_beforeFind.begin(), m_beforeFind.end(), [&](int x, int y) {
                for (int k = 0; k < sort.size(); ++k) {
                    const int c = compareSortValues(keys[k][x], keys[k][y], m_localeAware);
                    // The first key that differs decides. Descending flips the result, so nulls,
                    // which rank lowest, move to the end.
                    if (c != 0)
                        return sort[k].order == Qt::DescendingOrder ? c > 0 : c < 0;
                }
                return false;
            });
        }
    }
    applyFind(false);
    computeSummaries();
}

void DatasetModel::applyFind(bool narrowing) {
    const int stored = m_query && m_query->isOpen() ? m_query->recordCount() : 0;
    // With no search, identity mode needs no map: m_order stays empty and the row count is the
    // stored count.
    if (m_findWords.isEmpty()) {
        m_order = m_beforeFind;
        m_rowCount = m_identity ? stored : static_cast<int>(m_order.size());
        return;
    }
    // The index is finished synchronously here, so a search typed before the timer is done still
    // sees every row.
    buildFindIndex();
    const auto hit = [this](int r) {
        const QString& text = m_findIndex[r];
        // A row matches when each word is a substring of its folded text, in any order.
        for (const QString& word : m_findWords)
            if (!text.contains(word))
                return false;
        return true;
    };
    std::vector<int> kept;
    // Narrowing re-searches only the rows shown now; otherwise the search starts again from the
    // filtered, sorted rows, or from all stored rows in identity mode.
    if (narrowing) {
        for (int r : m_order)
            if (hit(r))
                kept.push_back(r);
    } else if (m_identity) {
        for (int r = 0; r < stored; ++r)
            if (hit(r))
                kept.push_back(r);
    } else {
        for (int r : m_beforeFind)
            if (hit(r))
                kept.push_back(r);
    }
    m_order = std::move(kept);
    m_rowCount = static_cast<int>(m_order.size());
}

bool DatasetModel::findActive() const {
    return !m_findWords.isEmpty();
}

void DatasetModel::indexFindRows(int until) const {
    const int stored = m_query && m_query->isOpen() ? m_query->recordCount() : 0;
    // A size that no longer matches the stored count restarts the index from row 0; the index is a
    // cache, hence const.
    if (static_cast<int>(m_findIndex.size()) != stored) {
        m_findIndex.assign(stored, QString());
        m_findIndexed = 0;
    }
    until = std::min(until, stored);
    for (int r = m_findIndexed; r < until; ++r) {
        QString text;
        for (int c = 0; c < m_columns.size(); ++c) {
            // Hidden and check columns are never searched.
            if (!m_columns[c].visible || m_columns[c].kind == ColumnKind::Check)
                continue;
            if (!text.isEmpty())
                text += QChar(0x1F); // a word never matches across two cells
            text += cellText(r, c);
        }
        m_findIndex[r] = fold(text);
    }
    m_findIndexed = std::max(m_findIndexed, until);
}

void DatasetModel::buildFindIndex() const {
    indexFindRows(std::numeric_limits<int>::max());
    m_findTimer->stop();
}

void DatasetModel::invalidateFind() {
    m_findTimer->stop();
    // An empty index makes indexFindRows start over on its next use.
    m_findIndex.clear();
    m_findIndexed = 0;
}

bool DatasetModel::findIndexReady() const {
    const int stored = m_query && m_query->isOpen() ? m_query->recordCount() : 0;
    return static_cast<int>(m_findIndex.size()) == stored && m_findIndexed >= stored;
}

void DatasetModel::prepareFind() {
    // Built in slices while the user starts typing; a keystroke that comes first finishes it.
    if (!findIndexReady())
        m_findTimer->start();
}

int DatasetModel::maxLength(int column) const {
    return m_query ? m_query->fieldWidth(fieldOf(column)) : 0;
}

int DatasetModel::fieldOf(int column) const {
    return column >= 0 && column < static_cast<int>(m_fieldOfColumn.size()) ? m_fieldOfColumn[column] : -1;
}

int DatasetModel::sourceRow(int row) const {
    // Out of range, the insert row included, gives -1.
    if (row < 0 || row >= m_rowCount)
        return -1;
    if (m_identity && m_findWords.isEmpty())
        return row;
    return m_order[row];
}

int DatasetModel::rowOfSource(int sourceRow) const {
    if (sourceRow < 0)
        return -1;
    if (m_identity && m_findWords.isEmpty())
        return sourceRow < m_rowCount ? sourceRow : -1;
    // A linear pass over the shown rows.
    const auto it = std::find(m_order.begin(), m_order.end(), sourceRow);
    return it == m_order.end() ? -1 : static_cast<int>(it - m_order.begin());
}

void DatasetModel::setSortOrder(const QList<SortColumn>& order) {
    beginResetModel();
    m_sort.clear();
    // Only in-range columns marked sortable are kept; any other entry is dropped.
    for (const SortColumn& s : order)
        if (s.column >= 0 && s.column < m_columns.size() && m_columns[s.column].sorting)
            m_sort.append(s);
    rebuild();
    endResetModel();
}

void DatasetModel::clearSort() {
    setSortOrder({});
}

void DatasetModel::sort(int column, Qt::SortOrder order) {
    // A negative column clears every sort key.
    if (column < 0) {
        clearSort();
        return;
    }
    setSortOrder({SortColumn{column, order}});
}

void DatasetModel::setFilterText(const QString& text) {
    db::DatasetFilter parsed = db::DatasetFilter::parse(text); // throws before anything changes
    beginResetModel();
    m_filterText = text.trimmed();
    m_filter = parsed;
    // Set true before resolveFields, which binds the new filter and sets it false when binding
    // fails.
    m_filterBound = true;
    resolveFields();
    rebuild();
    endResetModel();
}

void DatasetModel::setFilterActive(bool active) {
    // An unchanged state returns at once, so the view is not reset.
    if (active == m_filterActive)
        return;
    beginResetModel();
    m_filterActive = active;
    rebuild();
    endResetModel();
}

void DatasetModel::setFindText(const QString& text) {
    // Trimmed, folded, then split on spaces: "  ab   cd " gives the words ab and cd.
    const QString folded = fold(text.trimmed());
    const QStringList words = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words == m_findWords)
        return;
    // Every old word still contained in a new one: the new rows are a subset of the current ones.
    bool narrowing = !m_findWords.isEmpty();
    // Old words {"ank"} and new {"anka", "x"}: "anka" contains "ank", so only the current rows are
    // searched. Clearing every word is never narrowing.
    for (const QString& old : m_findWords) {
        bool covered = false;
        for (const QString& w : words)
            covered = covered || w.contains(old);
        narrowing = narrowing && covered;
    }
    beginResetModel();
    // The untrimmed text is kept as typed; matching uses only the folded words.
    m_findText = text;
    m_findWords = words;
    applyFind(narrowing);
    computeSummaries();
    endResetModel();
}

QVariant DatasetModel::cellValue(int sourceRow, int column) const {
    const int field = fieldOf(column);
    // An unbound column comes only from the cell hook, with EditRole, and only for a real source
    // row; otherwise it is null.
    if (field < 0) {
        if (m_cellHook && sourceRow >= 0 && m_query)
            return m_cellHook(sourceRow, column, Qt::EditRole);
        return {};
    }
    if (!m_query)
        return {};
    // The row in edit reads the buffer by field name, so typed values show before the post.
    if (m_query->state() == db::Query::State::Edit && sourceRow == m_query->recNo())
        return m_query->value(m_columns[column].fieldName); // the row being typed into
    return m_query->cell(sourceRow, field);
}

void DatasetModel::setPostPerCell(bool on) {
    m_postPerCell = on;
}

bool DatasetModel::hasInsertRow() const {
    return m_insertShown;
}

bool DatasetModel::liveInsertRow() const {
    return m_query && m_query->state() == db::Query::State::Insert;
}

int DatasetModel::insertRow() const {
    return hasInsertRow() ? m_rowCount : -1;
}

QVariant DatasetModel::insertCellValue(int column) const {
    if (fieldOf(column) < 0 || !hasInsertRow())
        return {};
    return m_query->value(m_columns[column].fieldName);
}

QString DatasetModel::insertCellText(int column) const {
    return textOf(column, insertCellValue(column));
}

void DatasetModel::setRowEditable(std::function<bool(int sourceRow)> check) {
    m_rowEditable = std::move(check);
}

void DatasetModel::setCellHook(CellHook hook) {
    m_cellHook = std::move(hook);
}

void DatasetModel::calculatedChanged() {
    // Repaints every stored row for values a hook computes, and drops the search index that holds
    // their text.
    invalidateFind();
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

void DatasetModel::setSummaryText(int column, const QString& text) {
    // A set text overrides this column's computed footer in summaryText until it is cleared.
    m_summaryTexts[column] = text;
    emit summariesChanged();
}

void DatasetModel::clearSummaryText(int column) {
    if (m_summaryTexts.erase(column) > 0)
        emit summariesChanged();
}

QString DatasetModel::cellText(int sourceRow, int column) const {
    return textOf(column, cellValue(sourceRow, column));
}

QString DatasetModel::textOf(int column, const QVariant& v) const {
    const GridColumn& col = m_columns[column];
    switch (col.kind) {
    // Check columns have no text. Lookup columns show the mapped text for the value's string key,
    // empty when null or unmapped.
    case ColumnKind::Check:
        return {};
    case ColumnKind::Lookup:
        return db::isNullCell(v) ? QString() : m_lookup[column].value(v.toString());
    case ColumnKind::Text:
        break;
    }
    return plainText(v, col.displayFormat);
}

QString DatasetModel::displayText(int row, int column) const {
    const int sr = sourceRow(row);
    if (sr < 0 || column < 0 || column >= m_columns.size())
        return {};
    return cellText(sr, column);
}

QVariant DatasetModel::sourceValue(int row, int column) const {
    const int sr = sourceRow(row);
    if (sr < 0 || column < 0 || column >= m_columns.size())
        return {};
    return cellValue(sr, column);
}

void DatasetModel::setSummaryGroupField(const QString& fieldName) {
    m_summaryGroupField = fieldName;
    computeSummaries();
}

void DatasetModel::computeSummaries() {
    m_summaries.assign(m_columns.size(), QVariant());
    m_groupSummaries.assign(m_columns.size(), {});
    // Summarises only the shown rows, with filter and search applied and the insert row excluded,
    // skipping null cells. Sum and Average are kept per value of the group field when there is
    // one; Count, Min and Max always give one total.
    const int groupField =
        m_query && !m_summaryGroupField.isEmpty() ? m_query->fieldIndex(m_summaryGroupField) : -1;
    bool any = false;
    for (int c = 0; c < m_columns.size(); ++c) {
        const SummaryKind kind = m_columns[c].summary;
        if (kind == SummaryKind::None || m_fieldOfColumn[c] < 0)
            continue;
        any = true;
        const bool grouped = groupField >= 0 && (kind == SummaryKind::Sum || kind == SummaryKind::Average);
        struct Acc {
            QString key;
            double sum = 0.0;
            int count = 0;
        };
        // groups[0] collects the ungrouped total. Per-key groups start at index 1, found by a
        // linear search in the order their keys first appear.
        std::vector<Acc> groups(1); // one group when the footer is not kept per key
        QVariant best;
        for (int row = 0; row < m_rowCount; ++row) {
            const int sr = sourceRow(row);
            const QVariant v = cellValue(sr, c);
            if (db::isNullCell(v))
                continue;
            Acc* acc = &groups.front();
            if (grouped) {
                const QVariant k = m_query->cell(sr, groupField);
                const QString key = db::isNullCell(k) ? QString() : k.toString();
                const auto it = std::find_if(groups.begin() + 1, groups.end(),
                                             [&](const Acc& a) { return a.key == key; });
                acc = it != groups.end() ? &*it : &groups.emplace_back(Acc{key});
            }
            ++acc->count;
            if (kind == SummaryKind::Sum || kind == SummaryKind::Average)
                acc->sum += v.typeId() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble();
            else if (kind == SummaryKind::Min || kind == SummaryKind::Max) {
                // Min and Max keep the extreme found by compareCells; a column with only null
                // cells keeps a null best.
                const int order = db::isNullCell(best) ? 0 : db::compareCells(v, best);
                if (db::isNullCell(best) || (kind == SummaryKind::Min ? order < 0 : order > 0))
                    best = v;
            }
        }
        const auto value = [kind, &best](const Acc& a) -> QVariant {
            switch (kind) {
            case SummaryKind::Sum:
                return a.sum;
            case SummaryKind::Count:
                return a.count;
            case SummaryKind::Average:
                return a.count > 0 ? QVariant(a.sum / a.count) : QVariant();
            case SummaryKind::Min:
            case SummaryKind::Max:
                return best;
            case SummaryKind::None:
                break;
            }
            return {};
        };
        if (!grouped) {
            m_summaries[c] = value(groups.front());
            continue;
        }
        // Rows without a key that total nothing (cards without movements) get no line beside others.
        for (auto it = groups.begin() + 1; it != groups.end(); ++it)
            if (!it->key.isEmpty() || it->sum != 0.0 || groups.size() == 2)
                m_groupSummaries[c].emplace_back(it->key, value(*it));
        // A single line also fills the plain value, so summaryValue reads it as if ungrouped.
        if (m_groupSummaries[c].size() == 1)
            m_summaries[c] = m_groupSummaries[c].front().second;
    }
    // m_summaries has one entry per column, so the signal fires whenever the model has any column.
    if (any || !m_summaries.empty())
        emit summariesChanged();
}

QVariant DatasetModel::summaryValue(int column) const {
    if (column < 0 || column >= static_cast<int>(m_summaries.size()))
        return {};
    return m_summaries[column];
}

QString DatasetModel::summaryText(int column) const {
    // An override text wins. Next come per-key lines, then the single value: Count as a plain
    // integer, others in summaryFormat, falling back to displayFormat.
    if (const auto it = m_summaryTexts.find(column); it != m_summaryTexts.end())
        return it->second;
    if (column < 0 || column >= m_columns.size())
        return {};
    const GridColumn& col = m_columns[column];
    const QString format = col.summaryFormat.isEmpty() ? col.displayFormat : col.summaryFormat;
    if (column < static_cast<int>(m_groupSummaries.size()) && !m_groupSummaries[column].empty()) {
        QList<GroupTotal> totals;
        for (const auto& [key, v] : m_groupSummaries[column])
            totals.append({key, plainText(v, format)});
        return groupTotalsText(totals);
    }
    const QVariant v = summaryValue(column);
    if (db::isNullCell(v))
        return {};
    if (col.summary == SummaryKind::Count)
        return QString::number(v.toInt());
    return plainText(v, format);
}

void DatasetModel::setEditable(bool editable) {
    m_editable = editable;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // The shown insert row adds one to m_rowCount.
    return parent.isValid() ? 0 : m_rowCount + (hasInsertRow() ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns.size())
        return {};
    const GridColumn& col = m_columns[index.column()];
    if (index.row() == m_rowCount) { // the new, unposted row
        switch (role) {
        case Qt::DisplayRole:
            return insertCellText(index.column());
        case Qt::EditRole: {
            const QVariant v = insertCellValue(index.column());
            return col.kind == ColumnKind::Check ? QVariant(isTicked(v)) : v;
        }
        case Qt::CheckStateRole:
            if (col.kind == ColumnKind::Check)
                return isTicked(insertCellValue(index.column())) ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
        }
    }
    const int sr = sourceRow(index.row());
    switch (role) {
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole:
        return m_cellHook ? m_cellHook(sr, index.column(), role) : QVariant();
    case Qt::DisplayRole:
        return cellText(sr, index.column());
    case Qt::EditRole: {
        const QVariant v = cellValue(sr, index.column());
        return col.kind == ColumnKind::Check ? QVariant(isTicked(v)) : v;
    }
    case Qt::CheckStateRole:
        if (col.kind == ColumnKind::Check)
            return isTicked(cellValue(sr, index.column())) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        // Right-aligns only text columns whose bound field has a numeric type.
        if (col.kind == ColumnKind::Text &&
            db::isNumericType(m_query ? m_query->fieldType(fieldOf(index.column())) : QMetaType::UnknownType))
            return QVariant::fromValue<Qt::Alignment>(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

void DatasetModel::setColumnCaption(int column, const QString& caption) {
    if (column < 0 || column >= m_columns.size() || m_columns[column].caption == caption)
        return;
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[section].caption.isEmpty() ? m_columns[section].fieldName
                                                        : m_columns[section].caption;
        return {};
    }
    // Each row's vertical header shows empty text, so rows carry no numbers.
    if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
        return QString();
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& col = m_columns.value(index.column());
    // Writable needs an editable model, a column neither read-only nor calculated, and a bound
    // field. The row check is skipped for the insert row, so it stays editable.
    bool writable = m_editable && !col.readOnly && !col.calculated && fieldOf(index.column()) >= 0;
    if (writable && m_rowEditable && index.row() != m_rowCount)
        writable = m_rowEditable(sourceRow(index.row()));
    if (writable)
        f |= col.kind == ColumnKind::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !m_query || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const GridColumn& col = m_columns[index.column()];
    QVariant stored = value;
    if (col.kind == ColumnKind::Check) {
        if (role != Qt::CheckStateRole && role != Qt::EditRole)
            return false;
        const bool ticked = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
        stored = ticked; // a true binds -1 in a Yes/No column
    } else if (role != Qt::EditRole) {
        return false;
    }
    if (index.row() == m_rowCount) { // the new row: into the buffer; leaving the row posts it
        try {
            m_query->setValue(col.fieldName, stored); // announces the cells it changed
        } catch (const db::DbError& e) {
            dialogs::showMessage(e.message(), dialogs::DialogType::Error);
            return false;
        }
        return true;
    }
    const int sr = sourceRow(index.row());
    // An editor closed without a change writes nothing (a focus change must never post a row).
    const QVariant current = cellValue(sr, index.column());
    if (col.kind == ColumnKind::Check ? isTicked(current) == stored.toBool() : sameCell(current, stored))
        return true;
    // A client-only column is written straight into the row's cell with no edit or post, so this
    // cell's repaint and the summaries are done here.
    if (col.clientOnly) {
        try {
            m_query->setCellValue(sr, col.fieldName, stored);
        } catch (const db::DbError& e) {
            dialogs::showMessage(e.message(), dialogs::DialogType::Error);
            return false;
        }
        emit dataChanged(this->index(index.row(), index.column()), this->index(index.row(), index.column()));
        computeSummaries();
        return true;
    }
    if (!m_postPerCell) { // the row stays in edit until it is left or saved
        try {
            if (m_query->recNo() != sr)
                m_query->setRecNo(sr); // another row being typed into is posted first
            m_query->edit();
            m_query->setValue(col.fieldName, stored); // announces the cells it changed
        } catch (const db::DbError& e) {
            dialogs::showMessage(e.message(), dialogs::DialogType::Error);
            return false;
        }
        // The buffer change is announced through valueChanged; only the search index is dropped
        // here.
        invalidateFind();
        return true;
    }
    // While set, query signals during the post only mark the change instead of resetting in the
    // middle of this call.
    m_inSetData = true;
    m_changedInSetData = false;
    bool ok = false;
    try {
        m_query->setRecNo(sr);
        m_query->edit();
        m_query->setValue(col.fieldName, stored);
        m_query->post();
        ok = true;
    } catch (const db::DbError& e) {
        // On failure an edit still open is cancelled, so the row goes back to its stored values
        // before the message shows.
        if (m_query->isEditing())
            m_query->cancel();
        dialogs::showMessage(e.message(), dialogs::DialogType::Error);
    }
    m_inSetData = false;
    if (m_insertShown != liveInsertRow()) {
        // Going to the edited row posted (or gave up) the new row on the way: the rows changed.
        datasetChanged();
        return ok;
    }
    if (ok) {
        // A posted edit keeps the row count: repaint the row and recount the footers.
        invalidateFind();
        // The whole row is repainted, since the post may have changed more than the edited cell.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        computeSummaries();
    }
    return ok;
}

} // namespace platform::grid
