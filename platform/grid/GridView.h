#pragma once
// The grid table view: a QTableView over a DatasetModel with a footer row of summaries under it
// and a find panel at the bottom, shown on demand (Ctrl+F, Escape hides it). The options are the
// behaviour switches the screens' standard set-up turns; applyOptions() puts them into effect.
// Layouts (column order, widths, visibility, filter, summaries) are stored in INI files of our
// own format; a restored layout never carries a sort.

#include "platform/grid/DatasetModel.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <array>

class QKeyEvent;
class QLineEdit;
class QMenu;
class QTableView;

namespace platform::db {
class Query;
}

namespace platform::grid {

class GridFooter;

struct GridOptions {
    // data: a grid types into its dataset only when the screen's set-up allows it
    bool appending = false;
    bool inserting = false;
    bool editing = false;
    bool deleting = false;
    // behaviour
    bool findPanelOnDemand = true; // shown by Ctrl+F, not always
    bool findPanelAtBottom = true;
    bool tabMovesBetweenCells = true;
    bool enterMovesToNextCell = false;
    bool immediateEditor = true;
    bool focusFirstCellOnNewRecord = true;
    bool focusCellOnCycle = false;
    bool editButtonsForFocusedRecord = false;
    bool cellSelect = true;   // select single cells rather than whole rows
    bool invertSelect = true; // the focused row painted as selected
    bool localeAwareSorting = false;
    bool sorting = true; // header clicks sort
    // filter
    bool filterActive = true;
    bool filterDataset = false; // the grid filter goes to the dataset itself (the hand-over)
    QString filterDateFormat;   // how the filter writes dates; empty: "#yyyy-mm-dd#"
    // view
    bool quickCustomization = false; // header menu to show and hide columns
    bool showIndicator = false;
    int indicatorWidth = 12;
    int cellAutoHeightLines = 1; // 1: no growth
    int dataRowHeight = 0;       // 0: from the font
    int headerHeight = 0;
    bool headerEndEllipsis = true;
    bool footerAutoHeight = false;
    bool showFooter = true;
    bool focusRect = true;
};

// A named style of the shared look (the data module keeps one per slot).
struct GridStyle {
    QString name;
    QColor color;
    QColor textColor;
    bool bold = false;
};

enum class StyleSlot {
    Background,
    Content,
    Footer,
    Header,
    Selection,
    InactiveSelection,
    FindPanel,
    FilterBox,
};
inline constexpr int kStyleSlotCount = 8;

class GridView : public QWidget {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    DatasetModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }
    QLineEdit* findPanel() const { return m_findEdit; }
    GridFooter* footer() const { return m_footer; }

    // Binds the dataset; the dataset's current row follows the focused grid row and back.
    void setQuery(db::Query* query);
    db::Query* query() const;
    void setColumns(const QList<GridColumn>& columns);

    GridOptions& options() { return m_options; }
    const GridOptions& options() const { return m_options; }
    void applyOptions();

    void setStyleFor(StyleSlot slot, const GridStyle* style);
    const GridStyle* styleFor(StyleSlot slot) const;

    // Closes the editor the grid keeps open on its current cell, if there is one; a scroll or new
    // rows right after it paint only what they change.
    void closeCellEditor();

    void showFindPanel();
    void hideFindPanel();
    bool findPanelVisible() const;

    // Model columns in shown order, with visibility and widths as the header has them now.
    QList<int> visualColumns() const;
    void setColumnVisible(int column, bool visible);
    bool columnVisible(int column) const;
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    void moveColumnTo(int column, int visualPosition);

    // The column filter of the header menu: a condition on one column joined to the grid filter
    // with AND, or the whole filter removed. A column that does not allow filtering is left alone.
    enum class ColumnFilter { EqualsValue, Empty, NotEmpty };
    void filterColumn(int column, ColumnFilter kind, const QVariant& value = {});
    void clearFilter();
    // The header's menu for a column (the caller owns it): the column filter, and the columns to
    // show or hide when quick customization is on.
    QMenu* headerMenuFor(int column);

    // Layout files. store writes the whole layout; restore reads it back (unknown fields are
    // skipped, the sort is cleared). restore returns false when the file is missing or unreadable.
    void storeLayout(const QString& fileName) const;
    bool restoreLayout(const QString& fileName);

signals:
    // The user asks for a new row: Down on the last row with appending on, Insert with inserting
    // on. A pending edit of the current row is posted first; nothing is asked while a new row is
    // pending or the post failed. The form starts the row with its own rules.
    void appendRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool wantsNewRow(const QKeyEvent* key) const;
    void headerClicked(int section);
    void currentRowChanged(int previousRow);
    void datasetScrolled();
    void applyStyles();
    void headerMenu(const QPoint& pos);

    DatasetModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    GridFooter* m_footer = nullptr;
    QWidget* m_findBar = nullptr;
    QLineEdit* m_findEdit = nullptr;
    GridOptions m_options;
    std::array<const GridStyle*, kStyleSlotCount> m_styles{};
    bool m_syncing = false;
};

// The footer row: the summaries of the model drawn under their columns, taken from the model's
// cached values.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QTableView* table, DatasetModel* model, QWidget* parent = nullptr);
    QString textAt(int column) const; // what is drawn under a model column
    // Where and what a column's footer draws: a text wider than the column takes the empty cells on
    // its left, and what still does not fit is cut at its left with an ellipsis.
    struct Cell {
        QRect rect;
        QString text;
    };
    Cell cellAt(int column) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* m_table;
    DatasetModel* m_model;
};

} // namespace platform::grid
