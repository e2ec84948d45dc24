#include "platform/grid/GridView.h"

#include "platform/Error.h"
#include "platform/db/DatasetFilter.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FileMode.h"
#include "platform/grid/DateEditors.h"
#include "platform/grid/TypedEntry.h"
#include "platform/ini/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace platform::grid {

namespace {

const char* const kShownValue = "pendraShownValue";

// Paints cells without the focus rectangle when the options ask so; a text editor stops at the
// width of the field it edits, as the engine refuses longer text.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(const GridOptions& options, QObject* parent)
        : QStyledItemDelegate(parent), m_options(options) {}

    // An editor shows the value as far as it can (a spin box keeps two decimals): closed without a
    // change it writes nothing, so 10.0049 is not stored back as the 10.00 it showed.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        const QByteArray name = editor->metaObject()->userProperty().name();
        if (!name.isEmpty())
            editor->setProperty(kShownValue, editor->property(name.constData()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QByteArray name = editor->metaObject()->userProperty().name();
        const QVariant shown = editor->property(kShownValue);
        if (!name.isEmpty() && shown.isValid() && editor->property(name.constData()) == shown)
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const auto* model = qobject_cast<const DatasetModel*>(index.model());
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line && model && model->maxLength(index.column()) > 0)
            line->setMaxLength(model->maxLength(index.column()));
        if (auto* dates = qobject_cast<QDateTimeEdit*>(editor)) {
            setJetDateRange(dates);
            takeTypedDates(dates);
        }
        return editor;
    }

protected:
    // A date typed into the cell is set before the delegate commits on Enter, Tab or focus out.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::FocusOut ||
            (event->type() == QEvent::KeyPress &&
             QList<int>{Qt::Key_Enter, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backtab}.contains(
                 static_cast<QKeyEvent*>(event)->key())))
            endTypedRun(qobject_cast<QWidget*>(object));
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_options.focusRect)
            option->state &= ~QStyle::State_HasFocus;
    }

private:
    const GridOptions& m_options;
};

// A scroll bar that, when its range or position changes, repaints from the handle's old place to
// its new one rather than the whole bar: a line added to a long grid moves the handle by a
// few pixels, and a bar painted whole costs more than the line (the raster engine hands each tall
// fill to its thread pool). Only for the program's Fusion look, which paints the groove alike
// wherever the handle stands; while a mouse button is held, or with no range left, as before.
class GridScrollBar : public QScrollBar {
public:
    GridScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void sliderChange(SliderChange change) override {
        const QRect handle = part(QStyle::SC_ScrollBarSlider);
        if (m_painted.isNull() || handle.isEmpty() || minimum() >= maximum() ||
            QApplication::mouseButtons() != Qt::NoButton ||
            style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0 ||
            style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
            QScrollBar::sliderChange(change);
            return;
        }
        // One rectangle, the handle's outline (drawn a pixel past its place) included: under a clip of
        // several the raster engine fills the whole bar, in threads.
        const int edge = 2;
        update(
            m_painted.adjusted(-edge, -edge, edge, edge).united(handle.adjusted(-edge, -edge, edge, edge)));
    }
    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        m_painted = minimum() < maximum() ? part(QStyle::SC_ScrollBarSlider) : QRect();
    }
    void resizeEvent(QResizeEvent* event) override {
        m_painted = QRect();
        QScrollBar::resizeEvent(event);
    }
    void changeEvent(QEvent* event) override {
        m_painted = QRect();
        QScrollBar::changeEvent(event);
    }

private:
    QRect part(QStyle::SubControl control) const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
    }

    QRect m_painted; // where the last paint left the handle; null: the next change paints it whole
};

// While it lives, Qt's layout of the scroll area cannot mark the two scroll bars for a whole
// repaint. That layout runs at every row added, editor opened or closed and range changed, and
// raises both bars each time, one over the other: each raise repaints a bar whole, though the
// two never overlap and nothing moved. A bar the layout moves, shows or hides is painted anew.
class ScrollBarsHeld {
public:
    explicit ScrollBarsHeld(QAbstractScrollArea* area) {
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            QWidget* box = bar->parentWidget(); // the area's holder of the bar
            if (box == nullptr || box == area || box->testAttribute(Qt::WA_UpdatesDisabled))
                continue;
            m_held.push_back({box, box->geometry(), box->isVisible()});
            box->setAttribute(Qt::WA_UpdatesDisabled, true);
        }
    }
    ~ScrollBarsHeld() {
        for (const Held& h : m_held) {
            if (h.box.isNull())
                continue;
            h.box->setAttribute(Qt::WA_UpdatesDisabled, false);
            if (h.box->geometry() != h.geometry || h.box->isVisible() != h.visible) {
                h.box->parentWidget()->update(h.geometry);
                h.box->update();
            }
        }
    }
    ScrollBarsHeld(const ScrollBarsHeld&) = delete;
    ScrollBarsHeld& operator=(const ScrollBarsHeld&) = delete;

private:
    struct Held {
        QPointer<QWidget> box;
        QRect geometry;
        bool visible;
    };
    std::vector<Held> m_held;
};

// The table of a grid, with two of Qt's whole-table steps narrowed to what changed: cells
// changed within one row repaint only those cells (Qt repaints the whole table for a range), and
// rows added at the end set the scroll range and paint those rows rather than laying every row
// out and painting the whole table again.
class GridTable : public QTableView {
public:
    explicit GridTable(QWidget* parent) : QTableView(parent) {
        setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
        setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal, this));
        QHeaderView* rows = verticalHeader();
        // In place of Qt's own step for a change of the row count (by name or by pointer).
        disconnect(rows, SIGNAL(sectionCountChanged(int, int)), this, SLOT(rowCountChanged(int, int)));
        disconnect(rows, &QHeaderView::sectionCountChanged, this, &GridTable::rowCountChanged);
        connect(rows, &QHeaderView::sectionCountChanged, this, &GridTable::rowsCounted);
    }

    void setModel(QAbstractItemModel* model) override {
        QAbstractItemModel* old = this->model();
        QTableView::setModel(model);
        if (old != nullptr)
            disconnect(old, nullptr, this, nullptr);
        if (model == nullptr)
            return;
        // Connected after the view's and its header's own: set before they take the rows, cleared
        // once they have.
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this, model](const QModelIndex& parent, int first) {
                    m_appended = !parent.isValid() && first == model->rowCount() ? first : -1;
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { m_appended = -1; });
    }

protected:
    // The area is laid out again from here (rows counted, a header resized), when an editor shown
    // or hidden in a cell asks for it, and when a scroll range changed (through a queued call):
    // each as Qt does it, the scroll bars held.
    void updateGeometries() override {
        const ScrollBarsHeld held(this);
        QTableView::updateGeometries();
    }
    bool viewportEvent(QEvent* event) override {
        if (event->type() != QEvent::LayoutRequest)
            return QTableView::viewportEvent(event);
        const ScrollBarsHeld held(this);
        return QTableView::viewportEvent(event);
    }
    bool event(QEvent* event) override {
        if (event->type() != QEvent::MetaCall)
            return QTableView::event(event);
        const ScrollBarsHeld held(this);
        return QTableView::event(event);
    }

    void dataChanged(const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) override {
        if (from == to || !from.isValid() || from.row() != to.row()) {
            QTableView::dataChanged(from, to, roles);
            return;
        }
        for (int c = from.column(); c <= to.column(); ++c) {
            const QModelIndex cell = from.siblingAtColumn(c);
            QTableView::dataChanged(cell, cell, roles);
        }
    }

private:
    void rowsCounted(int before, int after) {
        const int appended = std::exchange(m_appended, -1);
        if (appended < 0 || appended != before || after <= before) {
            rowCountChanged(before, after);
            return;
        }
        updateGeometries();
        const int top = rowViewportPosition(appended);
        if (top < viewport()->height())
            viewport()->update(0, std::max(top, 0), viewport()->width(),
                               viewport()->height() - std::max(top, 0));
    }

    int m_appended = -1; // first row just added at the end; -1 none
};

const char* summaryName(SummaryKind kind) {
    switch (kind) {
    case SummaryKind::Sum:
        return "SUM";
    case SummaryKind::Count:
        return "COUNT";
    case SummaryKind::Min:
        return "MIN";
    case SummaryKind::Max:
        return "MAX";
    case SummaryKind::Average:
        return "AVERAGE";
    case SummaryKind::None:
        break;
    }
    return "NONE";
}

SummaryKind summaryFromName(const QString& name) {
    for (SummaryKind kind :
         {SummaryKind::Sum, SummaryKind::Count, SummaryKind::Min, SummaryKind::Max, SummaryKind::Average})
        if (name.compare(QLatin1String(summaryName(kind)), Qt::CaseInsensitive) == 0)
            return kind;
    return SummaryKind::None;
}

QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

GridView::GridView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GridView"));
    m_model = new DatasetModel(this);
    m_table = new GridTable(this);
    m_table->setObjectName(QStringLiteral("GridTable"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new CellDelegate(m_options, m_table));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fixed row heights keep a view over many rows from measuring every row.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->installEventFilter(this);

    m_footer = new GridFooter(m_table, m_model, this);
    m_footer->setObjectName(QStringLiteral("GridFooter"));

    m_findBar = new QWidget(this);
    m_findBar->setObjectName(QStringLiteral("FindPanel"));
    auto* findLayout = new QHBoxLayout(m_findBar);
    findLayout->setContentsMargins(2, 2, 2, 2);
    m_findEdit = new QLineEdit(m_findBar);
    m_findEdit->setObjectName(QStringLiteral("FindPanelEdit"));
    m_findEdit->setClearButtonEnabled(true);
    m_findEdit->installEventFilter(this);
    findLayout->addWidget(m_findEdit);
    m_findBar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    layout->addWidget(m_footer);
    layout->addWidget(m_findBar);

    connect(m_findEdit, &QLineEdit::textChanged, m_model, &DatasetModel::setFindText);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &GridView::headerClicked);
    connect(m_table->horizontalHeader(), &QWidget::customContextMenuRequested, this, &GridView::headerMenu);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) { currentRowChanged(previous.row()); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Enter or an arrow leaves the cell before the delegate's queued commit runs: what
                // was typed is written now, or closing the editor would drop it.
                if (previous.isValid() && m_table->isPersistentEditorOpen(previous)) {
                    if (QWidget* editor = m_table->indexWidget(previous))
                        m_table->itemDelegateForIndex(previous)->setModelData(editor, m_model, previous);
                    m_table->closePersistentEditor(previous);
                }
                if (m_options.editButtonsForFocusedRecord && m_options.editing && current.isValid() &&
                    (m_model->flags(current) & Qt::ItemIsEditable))
                    m_table->openPersistentEditor(current);
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridView::datasetScrolled);

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, &GridView::showFindPanel);

    applyOptions();
}

GridView::~GridView() = default;

void GridView::setQuery(db::Query* query) {
    if (db::Query* old = m_model->query())
        disconnect(old, nullptr, this, nullptr);
    m_model->setQuery(query);
    if (query)
        connect(query, &db::Query::afterScroll, this, &GridView::datasetScrolled);
    datasetScrolled();
}

db::Query* GridView::query() const {
    return m_model->query();
}

void GridView::setColumns(const QList<GridColumn>& columns) {
    m_model->setColumns(columns);
    const QHeaderView* header = m_table->horizontalHeader();
    for (int c = 0; c < columns.size(); ++c) {
        // A column starts at least as wide as its caption, so no header is cut; a width the
        // user or a stored layout sets later is taken as it is.
        m_table->setColumnWidth(c, std::max(columns[c].width, header->sectionSizeHint(c)));
        m_table->setColumnHidden(c, !columns[c].visible);
    }
    m_footer->update();
}

void GridView::applyOptions() {
    const GridOptions& o = m_options;
    m_model->setEditable(o.editing);
    m_model->setLocaleAwareSorting(o.localeAwareSorting);
    m_model->setFilterActive(o.filterActive && !m_model->filterText().isEmpty());
    if (!o.editing)
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    else if (o.immediateEditor)
        m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    else
        m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    m_table->setSelectionBehavior(o.cellSelect && !o.invertSelect ? QAbstractItemView::SelectItems
                                                                  : QAbstractItemView::SelectRows);
    m_table->setTabKeyNavigation(o.tabMovesBetweenCells);
    m_table->verticalHeader()->setVisible(o.showIndicator);
    if (o.showIndicator)
        m_table->verticalHeader()->setFixedWidth(o.indicatorWidth);
    if (o.dataRowHeight > 0)
        m_table->verticalHeader()->setDefaultSectionSize(o.dataRowHeight);
    if (o.headerHeight > 0)
        m_table->horizontalHeader()->setFixedHeight(o.headerHeight);
    m_table->horizontalHeader()->setTextElideMode(o.headerEndEllipsis ? Qt::ElideRight : Qt::ElideNone);
    m_table->setWordWrap(o.cellAutoHeightLines > 1);
    m_footer->setVisible(o.showFooter);
    m_footer->updateGeometry();
    if (!o.findPanelOnDemand)
        showFindPanel();
    QBoxLayout* box = static_cast<QBoxLayout*>(layout());
    box->removeWidget(m_findBar);
    box->insertWidget(o.findPanelAtBottom ? box->count() : 0, m_findBar);
    m_table->viewport()->update();
}

void GridView::setStyleFor(StyleSlot slot, const GridStyle* style) {
    m_styles[static_cast<int>(slot)] = style;
    applyStyles();
}

const GridStyle* GridView::styleFor(StyleSlot slot) const {
    return m_styles[static_cast<int>(slot)];
}

void GridView::applyStyles() {
    QPalette table = m_table->palette();
    const auto put = [](QPalette& p, QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& c) {
        if (c.isValid())
            p.setColor(group, role, c);
    };
    if (const GridStyle* s = styleFor(StyleSlot::Background))
        put(table, QPalette::All, QPalette::Window, s->color);
    if (const GridStyle* s = styleFor(StyleSlot::Content)) {
        put(table, QPalette::All, QPalette::Base, s->color);
        put(table, QPalette::All, QPalette::Text, s->textColor);
    }
    if (const GridStyle* s = styleFor(StyleSlot::Selection)) {
        put(table, QPalette::Active, QPalette::Highlight, s->color);
        put(table, QPalette::Active, QPalette::HighlightedText, s->textColor);
    }
    if (const GridStyle* s = styleFor(StyleSlot::InactiveSelection)) {
        put(table, QPalette::Inactive, QPalette::Highlight, s->color);
        put(table, QPalette::Inactive, QPalette::HighlightedText, s->textColor);
    }
    m_table->setPalette(table);
    const auto styleWidget = [&](QWidget* w, const GridStyle* s) {
        if (!s)
            return;
        QPalette p = w->palette();
        put(p, QPalette::All, QPalette::Window, s->color);
        put(p, QPalette::All, QPalette::Button, s->color);
        put(p, QPalette::All, QPalette::WindowText, s->textColor);
        put(p, QPalette::All, QPalette::ButtonText, s->textColor);
        w->setPalette(p);
        w->setAutoFillBackground(s->color.isValid());
        QFont f = w->font();
        f.setBold(s->bold);
        w->setFont(f);
    };
    styleWidget(m_table->horizontalHeader(), styleFor(StyleSlot::Header));
    styleWidget(m_footer, styleFor(StyleSlot::Footer));
    styleWidget(m_findBar, styleFor(StyleSlot::FindPanel));
}

void GridView::showFindPanel() {
    m_model->prepareFind();
    m_findBar->show();
    m_findEdit->setFocus();
}

void GridView::hideFindPanel() {
    if (!m_options.findPanelOnDemand)
        return;
    m_findEdit->clear();
    m_findBar->hide();
    m_table->setFocus();
}

void GridView::closeCellEditor() {
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid() || !m_table->isPersistentEditorOpen(current))
        return;
    m_table->closePersistentEditor(current);
    // What the editor covered is painted now: while it waits, a scroll cannot copy the rows that
    // stay on screen and Qt paints the whole table again.
    QCoreApplication::sendPostedEvents(m_table->window(), QEvent::UpdateRequest);
}

bool GridView::findPanelVisible() const {
    return !m_findBar->isHidden();
}

QList<int> GridView::visualColumns() const {
    QList<int> columns;
    const QHeaderView* header = m_table->horizontalHeader();
    for (int v = 0; v < header->count(); ++v)
        columns.append(header->logicalIndex(v));
    return columns;
}

void GridView::setColumnVisible(int column, bool visible) {
    m_table->setColumnHidden(column, !visible);
    m_footer->update();
}

bool GridView::columnVisible(int column) const {
    return !m_table->isColumnHidden(column);
}

void GridView::setColumnWidth(int column, int width) {
    m_table->setColumnWidth(column, width);
}

int GridView::columnWidth(int column) const {
    return m_table->horizontalHeader()->sectionSize(column);
}

void GridView::moveColumnTo(int column, int visualPosition) {
    QHeaderView* header = m_table->horizontalHeader();
    header->moveSection(header->visualIndex(column), visualPosition);
}

void GridView::storeLayout(const QString& fileName) const {
    // Written whole and replaced at once, so a layout file is never half old and half new.
    QString text = QStringLiteral("[Layout]\r\nColumns=%1\r\n").arg(m_model->columnCount());
    const QHeaderView* header = m_table->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridColumn& col = m_model->column(c);
        const int width = header->isSectionHidden(c) ? col.width : header->sectionSize(c);
        text += QStringLiteral("\r\n[Column.%1]\r\nPosition=%2\r\nWidth=%3\r\nVisible=%4\r\nSummary=%5\r\n")
                    .arg(oneLine(col.fieldName))
                    .arg(header->visualIndex(c))
                    .arg(width > 0 ? width : col.width)
                    .arg(header->isSectionHidden(c) ? 0 : 1)
                    .arg(QLatin1String(summaryName(col.summary)));
    }
    text += QStringLiteral("\r\n[Filter]\r\nText=%1\r\nActive=%2\r\n")
                .arg(oneLine(m_model->filterText()))
                .arg(m_model->filterActive() ? 1 : 0);
    if (!files::writeAtomically(fileName, text.toUtf8()))
        throw Error(QStringLiteral("Tablo düzeni kaydedilemedi: %1").arg(fileName));
}

bool GridView::restoreLayout(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return false;
    const ini::IniFile ini(fileName);
    if (!ini.sectionExists(QStringLiteral("Layout")))
        return false;
    QList<std::pair<int, int>> positions; // visual position, column
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString section = QStringLiteral("Column.") + m_model->column(c).fieldName;
        if (!ini.sectionExists(section))
            continue;
        const int width = ini.readInteger(section, QStringLiteral("Width"), columnWidth(c));
        if (width > 0)
            m_table->setColumnWidth(c, width);
        m_table->setColumnHidden(c, !ini.readBool(section, QStringLiteral("Visible"), true));
        m_model->setColumnSummary(c, summaryFromName(ini.readString(section, QStringLiteral("Summary"))));
        positions.append({ini.readInteger(section, QStringLiteral("Position"), c), c});
    }
    std::stable_sort(positions.begin(), positions.end());
    for (int i = 0; i < positions.size(); ++i)
        moveColumnTo(positions[i].second, std::min(i, m_model->columnCount() - 1));
    const QString filter = ini.readString(QStringLiteral("Filter"), QStringLiteral("Text"));
    try {
        m_model->setFilterText(filter);
        m_model->setFilterActive(ini.readBool(QStringLiteral("Filter"), QStringLiteral("Active"), false) &&
                                 !filter.isEmpty());
    } catch (const db::DbError&) {
        // A filter the grid cannot read any more is dropped; the rest of the layout stands.
        m_model->setFilterText(QString());
        m_model->setFilterActive(false);
    }
    m_model->clearSort();
    m_table->horizontalHeader()->setSortIndicatorShown(false);
    m_footer->update();
    return true;
}

void GridView::headerClicked(int section) {
    if (!m_options.sorting || section < 0 || section >= m_model->columnCount() ||
        !m_model->column(section).sorting)
        return;
    QList<SortColumn> order = m_model->sortOrder();
    const auto it = std::find_if(order.begin(), order.end(),
                                 [section](const SortColumn& s) { return s.column == section; });
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
        // Shift+click adds the column to the sort, or turns its direction.
        if (it == order.end())
            order.append({section, Qt::AscendingOrder});
        else
            it->order = it->order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        const Qt::SortOrder next = (order.size() == 1 && it != order.end() && it->order == Qt::AscendingOrder)
                                       ? Qt::DescendingOrder
                                       : Qt::AscendingOrder;
        order = {{section, next}};
    }
    m_model->setSortOrder(order);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(order.first().column, order.first().order);
}

void GridView::currentRowChanged(int previousRow) {
    if (m_syncing)
        return;
    db::Query* q = m_model->query();
    const int sr = m_model->sourceRow(m_table->currentIndex().row());
    // Leaving the new row for the row the dataset stood on before it is a move too: the new row is
    // posted (or given up) like any other left row.
    const bool leavingNewRow = q && q->isOpen() && q->state() == db::Query::State::Insert &&
                               previousRow >= 0 && previousRow == m_model->insertRow() &&
                               m_table->currentIndex().row() != previousRow;
    if (!q || !q->isOpen() || sr < 0 || (sr == q->recNo() && !leavingNewRow))
        return;
    m_syncing = true;
    try {
        q->setRecNo(sr);
    } catch (const db::DbError&) {
        // A pending edit that cannot be posted keeps the dataset where it is.
    }
    m_syncing = false;
}

void GridView::datasetScrolled() {
    if (m_syncing)
        return;
    db::Query* q = m_model->query();
    if (!q || !q->isOpen())
        return;
    const int row = m_model->rowOfSource(q->recNo());
    if (row < 0 || row == m_table->currentIndex().row())
        return;
    m_syncing = true;
    const int column = std::max(0, m_table->currentIndex().column());
    m_table->setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
}

void GridView::filterColumn(int column, ColumnFilter kind, const QVariant& value) {
    if (column < 0 || column >= m_model->columnCount() || !m_model->column(column).filtering)
        return;
    const QString field = QLatin1Char('[') + m_model->column(column).fieldName + QLatin1Char(']');
    QString condition;
    switch (kind) {
    case ColumnFilter::EqualsValue:
        condition = (!value.isValid() || value.isNull())
                        ? field + QStringLiteral(" IS NULL")
                        : field + QStringLiteral(" = ") + db::filterLiteral(value);
        break;
    case ColumnFilter::Empty:
        condition = field + QStringLiteral(" IS NULL");
        break;
    case ColumnFilter::NotEmpty:
        condition = field + QStringLiteral(" IS NOT NULL");
        break;
    }
    const QString current = m_model->filterActive() ? m_model->filterText() : QString();
    try {
        m_model->setFilterText(current.isEmpty()
                                   ? condition
                                   : QLatin1Char('(') + current + QStringLiteral(") AND ") + condition);
    } catch (const db::DbError& e) {
        // Each condition brackets the filter before it; past the filter's nesting limit the grid
        // keeps the filter it has.
        dialogs::showMessage(e.message(), dialogs::DialogType::Warning);
        return;
    }
    m_model->setFilterActive(true);
}

void GridView::clearFilter() {
    m_model->setFilterText(QString());
    m_model->setFilterActive(false);
}

QMenu* GridView::headerMenuFor(int column) {
    auto* menu = new QMenu(this);
    const bool filtering =
        column >= 0 && column < m_model->columnCount() && m_model->column(column).filtering;
    const QModelIndex current = m_table->currentIndex();
    QAction* equals = menu->addAction(QStringLiteral("Seçili değere eşit olanlar"));
    equals->setObjectName(QStringLiteral("actFiltreEsit"));
    equals->setEnabled(filtering && current.isValid());
    connect(equals, &QAction::triggered, this, [this, column] {
        filterColumn(column, ColumnFilter::EqualsValue,
                     m_model->sourceValue(m_table->currentIndex().row(), column));
    });
    QAction* empty = menu->addAction(QStringLiteral("Boş olanlar"));
    empty->setObjectName(QStringLiteral("actFiltreBos"));
    empty->setEnabled(filtering);
    connect(empty, &QAction::triggered, this, [this, column] { filterColumn(column, ColumnFilter::Empty); });
    QAction* filled = menu->addAction(QStringLiteral("Dolu olanlar"));
    filled->setObjectName(QStringLiteral("actFiltreDolu"));
    filled->setEnabled(filtering);
    connect(filled, &QAction::triggered, this,
            [this, column] { filterColumn(column, ColumnFilter::NotEmpty); });
    QAction* clear = menu->addAction(QStringLiteral("Filtreyi kaldır"));
    clear->setObjectName(QStringLiteral("actFiltreKaldir"));
    clear->setEnabled(!m_model->filterText().isEmpty());
    connect(clear, &QAction::triggered, this, &GridView::clearFilter);
    if (m_options.quickCustomization) {
        menu->addSeparator();
        for (int c = 0; c < m_model->columnCount(); ++c) {
            QAction* action = menu->addAction(m_model->headerData(c, Qt::Horizontal).toString());
            action->setCheckable(true);
            action->setChecked(columnVisible(c));
            connect(action, &QAction::toggled, this, [this, c](bool on) { setColumnVisible(c, on); });
        }
    }
    return menu;
}

bool GridView::wantsNewRow(const QKeyEvent* key) const {
    if (key->modifiers() != Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_Insert)
        return m_options.inserting;
    if (key->key() != Qt::Key_Down || !m_options.appending)
        return false;
    const int rows = m_model->rowCount();
    return rows == 0 || m_table->currentIndex().row() == rows - 1;
}

void GridView::headerMenu(const QPoint& pos) {
    QHeaderView* header = m_table->horizontalHeader();
    std::unique_ptr<QMenu> menu(headerMenuFor(header->logicalIndexAt(pos)));
    menu->exec(header->mapToGlobal(pos));
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_findEdit && key->key() == Qt::Key_Escape) {
            hideFindPanel();
            return true;
        }
        if (watched == m_findEdit && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return)) {
            m_table->setFocus();
            if (!m_table->currentIndex().isValid() && m_model->rowCount() > 0)
                m_table->setCurrentIndex(m_model->index(0, 0));
            return true;
        }
        // A key typed on a cell whose editor is open but has no focus (the editor of the current
        // cell, moved to with the arrows or a click on the row) goes into that editor, over its
        // text; the table would only focus the editor and drop the key.
        if (watched == m_table && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const QModelIndex current = m_table->currentIndex();
            if (current.isValid() && m_table->isPersistentEditorOpen(current)) {
                if (QWidget* editor = m_table->indexWidget(current)) {
                    editor->setFocus(Qt::TabFocusReason);
                    QWidget* target = QApplication::focusWidget();
                    if (target != nullptr && target != m_table &&
                        (target == editor || editor->isAncestorOf(target))) {
                        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(),
                                       key->isAutoRepeat(), key->count());
                        QCoreApplication::sendEvent(target, &copy);
                        return true;
                    }
                }
            }
        }
        if (watched == m_table && wantsNewRow(key)) {
            db::Query* q = m_model->query();
            if (q != nullptr && q->isOpen() && q->state() == db::Query::State::Edit) {
                try {
                    q->post();
                } catch (const db::DbError&) {
                    return true; // the failed post has been reported; the row stays as typed
                }
            }
            if (q != nullptr && q->isOpen() && q->state() == db::Query::State::Browse)
                emit appendRequested();
            return true;
        }
        if (watched == m_table && m_options.enterMovesToNextCell &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            const QModelIndex current = m_table->currentIndex();
            if (current.isValid()) {
                const QList<int> order = visualColumns();
                int at = order.indexOf(current.column());
                int row = current.row();
                do {
                    if (++at >= order.size()) {
                        at = 0;
                        if (++row >= m_model->rowCount())
                            return true;
                    }
                } while (m_table->isColumnHidden(order[at]));
                m_table->setCurrentIndex(m_model->index(row, order[at]));
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- footer --------------------------------------------------------------------------------------

GridFooter::GridFooter(QTableView* table, DatasetModel* model, QWidget* parent)
    : QWidget(parent), m_table(table), m_model(model) {
    connect(model, &DatasetModel::summariesChanged, this, [this] {
        updateGeometry(); // a footer per currency has a line for each
        update();
    });
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(table->horizontalHeader(), &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

QString GridFooter::textAt(int column) const {
    return m_model->summaryText(column);
}

QSize GridFooter::sizeHint() const {
    int lines = 1;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!m_table->horizontalHeader()->isSectionHidden(c))
            lines = std::max(lines, static_cast<int>(textAt(c).count(QLatin1Char('\n'))) + 1);
    return {100, lines * fontMetrics().height() + 8};
}

GridFooter::Cell GridFooter::cellAt(int column) const {
    constexpr int kPadding = 3;
    const QHeaderView* header = m_table->horizontalHeader();
    const int offset = m_table->verticalHeader()->isVisible() ? m_table->verticalHeader()->width() : 0;
    QRect rect(offset + m_table->frameWidth() + header->sectionViewportPosition(column), 0,
               header->sectionSize(column), height());
    QStringList lines = textAt(column).split(QLatin1Char('\n'));
    int wanted = 0;
    for (const QString& line : lines)
        wanted = std::max(wanted, fontMetrics().horizontalAdvance(line) + 2 * kPadding);
    // A total wider than its column reaches left over the cells that show nothing, so that it is
    // never cut to its last digits.
    for (int v = header->visualIndex(column) - 1; v >= 0 && rect.width() < wanted; --v) {
        const int left = header->logicalIndex(v);
        if (header->isSectionHidden(left))
            continue;
        if (!textAt(left).isEmpty())
            break;
        rect.setLeft(rect.left() - header->sectionSize(left));
    }
    rect.adjust(kPadding, 0, -kPadding, 0);
    // Still too wide: the cut is shown, never a number that looks whole.
    for (QString& line : lines)
        line = fontMetrics().elidedText(line, Qt::ElideLeft, rect.width());
    return {rect, lines.join(QLatin1Char('\n'))};
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (autoFillBackground())
        painter.fillRect(rect(), palette().window());
    const QHeaderView* header = m_table->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (header->isSectionHidden(c) || textAt(c).isEmpty())
            continue;
        const Cell cell = cellAt(c);
        painter.drawText(cell.rect, Qt::AlignRight | Qt::AlignVCenter, cell.text);
    }
}

} // namespace platform::grid
