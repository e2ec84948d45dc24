#pragma once
// The item model of a grid over a Query. Cells are read in place through the dataset's cell
// accessor, nothing is copied into items: the model keeps only the order of the visible rows
// (sort, grid filter and find text applied on the client side) and the footer summaries, which are
// computed once per change of the rows, never per paint.
//
// The model follows the dataset: opening, closing, posting or deleting resets it. Editing a cell
// makes its row current, puts the dataset into edit, sets the value and posts it. Every value set
// into the row being typed into, by whoever sets it, announces the cells it changed.
//
// A new row the dataset holds in its buffer (append() not yet posted) is shown as the last row;
// typing into it only sets the buffer, and leaving it posts it as the dataset's navigation does.

#include "platform/db/DatasetFilter.h"
#include "platform/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <map>
#include <vector>

class QTimer;

namespace platform::db {
class Query;
}

namespace platform::grid {

// A footer that holds one total per currency (or other key): one line each, "amount key", in the
// order given; a line whose key is empty shows the amount alone.
struct GroupTotal {
    QString key;
    QString text; // the amount, already formatted
};
QString groupTotalsText(const QList<GroupTotal>& totals);

struct SortColumn {
    int column = -1; // model column
    Qt::SortOrder order = Qt::AscendingOrder;
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* parent = nullptr);
    ~DatasetModel() override;

    void setQuery(db::Query* query);
    db::Query* query() const;

    // The columns shown; an empty list shows every field of the dataset as a text column.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int column) const { return m_columns.at(column); }
    // Only the header text changes (translated captions); sort, filter and data stay.
    void setColumnCaption(int column, const QString& caption);
    void setColumnSummary(int column, SummaryKind kind);
    int columnOfField(const QString& fieldName) const; // -1 when no column shows it

    // Rows of the model and of the dataset; -1 when out of range or not visible.
    int sourceRow(int row) const;
    int rowOfSource(int sourceRow) const;

    // Sorting: stable, on the columns in the given order. Columns that do not allow sorting are
    // skipped. sort() from a header click sorts on that one column.
    void setSortOrder(const QList<SortColumn>& order);
    QList<SortColumn> sortOrder() const { return m_sort; }
    void clearSort();
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void setLocaleAwareSorting(bool on) { m_localeAware = on; }
    bool localeAwareSorting() const { return m_localeAware; }

    // The grid filter, in the dataset filter's text (platform/db/DatasetFilter.h). Setting a text
    // that does not parse throws DbError and keeps the previous filter.
    void setFilterText(const QString& text);
    QString filterText() const { return m_filterText; }
    void setFilterActive(bool active);
    bool filterActive() const { return m_filterActive; }

    // The find panel's text: rows whose shown texts contain every word of it (case-insensitive,
    // Turkish casing) stay visible. Narrowing a text searches only the rows the last one kept.
    void setFindText(const QString& text);
    QString findText() const { return m_findText; }
    bool findActive() const;
    // Starts folding the row texts the find panel searches, in slices between events, when the
    // panel opens; typing then only scans. A find before the slices are done finishes them first.
    void prepareFind();
    bool findIndexReady() const;

    // Footer value of a column over the visible rows (null when it has no summary) and its text.
    QVariant summaryValue(int column) const;
    QString summaryText(int column) const;
    // Rows of several currencies are never summed into one footer: with a group field set (the
    // currency field), Sum and Average footers are kept per value of that field and shown one line
    // per value (groupTotalsText), and summaryValue() is null once two values meet.
    void setSummaryGroupField(const QString& fieldName);
    QString summaryGroupField() const { return m_summaryGroupField; }

    // Cells a screen computes itself: the value of a column without a dataset field (role
    // Qt::EditRole), and the colours and font of any cell (Qt::ForegroundRole, Qt::BackgroundRole,
    // Qt::FontRole), by stored row; a null answer leaves the cell as the model has it.
    // calculatedChanged() repaints.
    using CellHook = std::function<QVariant(int sourceRow, int column, int role)>;
    void setCellHook(CellHook hook);
    void calculatedChanged();
    // A footer text the screen sets in place of a column's summary; clearing it shows the summary.
    void setSummaryText(int column, const QString& text);
    void clearSummaryText(int column);

    // On (the default) a cell edit of a stored row is posted at once; off, the row stays in edit,
    // shown as typed, until the grid leaves it or the screen posts it (rules that read the whole
    // row, such as a debit typed over a credit, see both cells).
    void setPostPerCell(bool on);
    bool postPerCell() const { return m_postPerCell; }

    // Which stored rows may be typed into (with an editable model); every row when unset.
    void setRowEditable(std::function<bool(int sourceRow)> check);

    // The row that shows the dataset's new, unposted row; -1 when there is none.
    int insertRow() const;

    void setEditable(bool editable);
    bool editable() const { return m_editable; }

    // The text a cell shows (display format, lookup text; empty for a check column).
    QString displayText(int row, int column) const;
    QVariant sourceValue(int row, int column) const; // the stored value
    // The most characters a cell edit of the column may type: its field's declared width (0: any).
    int maxLength(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void summariesChanged();

private:
    void datasetChanged();
    void newRowStarted();
    void rowPosted();
    void bufferChanged();  // a value set into the row being typed into
    int bufferRow() const; // the model row of the row being typed into; -1 when none is shown
    std::vector<QVariant> rowValues(int row, bool stored) const;
    bool liveInsertRow() const; // the dataset holds a new row now
    void rebuild();             // order and summaries; the caller resets the model around it
    void applyFind(bool narrowing);
    void resolveFields();
    int fieldOf(int column) const;
    void computeSummaries();
    void buildFindIndex() const;
    void indexFindRows(int until) const;
    void invalidateFind();
    QString cellText(int sourceRow, int column) const;
    QString textOf(int column, const QVariant& value) const; // a cell's text for its column
    QVariant cellValue(int sourceRow, int column) const;
    QString insertCellText(int column) const;
    QVariant insertCellValue(int column) const;
    bool hasInsertRow() const; // the model shows a new row (it follows the dataset's signals)

    QPointer<db::Query> m_query;
    QList<GridColumn> m_columns;
    bool m_autoColumns = true;
    std::vector<int> m_fieldOfColumn;              // dataset field index per column, -1 when missing
    std::vector<QHash<QString, QString>> m_lookup; // lookup texts per column, by key text
    // Visible rows in order; empty with m_identity means every stored row in stored order.
    std::vector<int> m_order;
    bool m_identity = true;
    int m_rowCount = 0;
    QList<SortColumn> m_sort;
    bool m_localeAware = true;
    QString m_filterText;
    db::DatasetFilter m_filter;
    bool m_filterActive = false;
    bool m_filterBound = true;
    QString m_findText;
    QStringList m_findWords;
    std::vector<int> m_beforeFind;            // rows after sort and filter, before the find text
    mutable std::vector<QString> m_findIndex; // folded row texts by stored row, built on the first find
    mutable int m_findIndexed = 0;            // rows of m_findIndex folded so far
    QTimer* m_findTimer = nullptr;
    std::vector<QVariant> m_summaries;
    QString m_summaryGroupField;
    std::vector<std::vector<std::pair<QString, QVariant>>> m_groupSummaries; // per column, per key
    bool m_editable = false;
    bool m_inSetData = false;
    bool m_changedInSetData = false;
    CellHook m_cellHook;
    std::function<bool(int)> m_rowEditable;
    bool m_postPerCell = true;
    bool m_insertShown = false; // the last row is the dataset's new row
    // The row being typed into as last announced, by column: a value set into it (a typed cell, a
    // screen's rule, a unit conversion) announces exactly the cells that changed.
    std::vector<QVariant> m_shownBuffer;
    int m_shownBufferRow = -1; // model row m_shownBuffer holds; -1 none
    std::map<int, QString> m_summaryTexts;
};

} // namespace platform::grid
