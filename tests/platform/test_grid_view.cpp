// The grid view as a user drives it: the focused row and the dataset's current row follow each
// other, header clicks sort, the find panel answers as the user types, and the footer shows the
// summaries under their columns.

#include "platform/grid/GridView.h"
#include "tests/platform/GridTestData.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform::grid;

namespace {

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QList<GridColumn> cols(3);
        cols[0].fieldName = QStringLiteral("CARIID");
        cols[0].summary = SummaryKind::Count;
        cols[1].fieldName = QStringLiteral("UNVAN");
        cols[2].fieldName = QStringLiteral("BAKIYE");
        cols[2].summary = SummaryKind::Sum;
        cols[2].sorting = false;
        t.query.open();
        grid.setQuery(&t.query);
        grid.setColumns(cols);
        grid.options().localeAwareSorting = true; // Turkish alphabet order
        grid.applyOptions();
        grid.resize(600, 400);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    int currentId() const { return t.query.value(QStringLiteral("CARIID")).toInt(); }
    void clickHeader(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QHeaderView* header = grid.table()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    }

    gridtest::AccountTable t;
    GridView grid;
};

TEST_F(GridViewTest, TheFocusedRowAndTheDatasetRowFollowEachOther) {
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.table()->setFocus();
    grid.table()->setCurrentIndex(grid.model()->index(0, 1));
    QTest::keyClick(grid.table(), Qt::Key_Down);
    QTest::keyClick(grid.table(), Qt::Key_Down);
    EXPECT_EQ(currentId(), 3);
    t.query.locate(QStringLiteral("CARIID"), 5);
    EXPECT_EQ(grid.table()->currentIndex().row(), 4);
    // Sorted, the grid row maps to the stored row.
    grid.model()->sort(1, Qt::AscendingOrder);
    grid.table()->setCurrentIndex(grid.model()->index(0, 1));
    EXPECT_EQ(currentId(), 4);
    QTest::keyClick(grid.table(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(currentId(), 6);
}

TEST_F(GridViewTest, HeaderClicksSortWhereTheColumnAllowsIt) {
    clickHeader(1);
    EXPECT_EQ(grid.model()->sortOrder().size(), 1);
    EXPECT_EQ(grid.model()->displayText(0, 1), QStringLiteral("Cem Ltd"));
    clickHeader(1);
    EXPECT_EQ(grid.model()->displayText(0, 1), QStringLiteral("Zeytin A.Ş."));
    clickHeader(0, Qt::ShiftModifier); // a second key
    ASSERT_EQ(grid.model()->sortOrder().size(), 2);
    EXPECT_EQ(grid.model()->sortOrder()[1].column, 0);
    clickHeader(2); // this column does not sort
    EXPECT_EQ(grid.model()->sortOrder().size(), 2);
    grid.options().sorting = false;
    clickHeader(0);
    EXPECT_EQ(grid.model()->sortOrder().size(), 2);
}

TEST_F(GridViewTest, TheFindPanelOpensFiltersAsYouTypeAndClosesWithEscape) {
    EXPECT_FALSE(grid.findPanelVisible());
    grid.table()->setFocus();
    QTest::keyClick(grid.table(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(grid.findPanelVisible());
    // Typed one key at a time, as a user types (QTest's key clicks know only ASCII).
    for (const QChar c : QStringLiteral("ışık")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(grid.findPanel(), &press);
    }
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.footer()->textAt(0), QStringLiteral("2"));
    QTest::keyClick(grid.findPanel(), Qt::Key_Down); // into the rows
    EXPECT_TRUE(grid.table()->hasFocus());
    EXPECT_EQ(currentId(), 1);
    grid.findPanel()->setFocus();
    QTest::keyClick(grid.findPanel(), Qt::Key_Escape);
    EXPECT_FALSE(grid.findPanelVisible());
    EXPECT_EQ(grid.model()->rowCount(), 6);
    EXPECT_EQ(grid.footer()->textAt(0), QStringLiteral("6"));
    EXPECT_EQ(grid.footer()->textAt(1), QString());
}

TEST_F(GridViewTest, AFooterTotalWiderThanItsColumnIsNeverCutToItsLastDigits) {
    QHeaderView* header = grid.table()->horizontalHeader();
    header->resizeSection(0, 60);
    header->resizeSection(1, 100);
    header->resizeSection(2, 60);
    const QString total = QStringLiteral("123.456.789,00 TRY");
    grid.model()->setSummaryText(2, total);
    const QFontMetrics fm = grid.footer()->fontMetrics();
    ASSERT_GT(fm.horizontalAdvance(total), 60);

    // The name column shows nothing below it: the total takes its room and is drawn whole.
    GridFooter::Cell cell = grid.footer()->cellAt(2);
    EXPECT_EQ(cell.text, total);
    EXPECT_GE(cell.rect.width(), fm.horizontalAdvance(total));
    EXPECT_LT(cell.rect.left(), header->sectionViewportPosition(2)); // over the name column
    EXPECT_EQ(grid.footer()->cellAt(0).text, QStringLiteral("6"));   // the count keeps its own

    // With a text on each side there is no room to take: the cut shows as an ellipsis.
    grid.model()->setSummaryText(1, QStringLiteral("x"));
    cell = grid.footer()->cellAt(2);
    EXPECT_LE(cell.rect.width(), 60);
    EXPECT_TRUE(cell.text.startsWith(QChar(0x2026))) << cell.text.toStdString();
    EXPECT_TRUE(cell.text.endsWith(QStringLiteral("TRY"))) << cell.text.toStdString();

    // A text that fits keeps its own cell.
    grid.model()->clearSummaryText(1);
    grid.model()->setSummaryText(2, QStringLiteral("5"));
    EXPECT_EQ(grid.footer()->cellAt(2).text, QStringLiteral("5"));
    EXPECT_LE(grid.footer()->cellAt(2).rect.width(), 60);
}

TEST_F(GridViewTest, TheHeaderMenuFiltersColumnsAndClearsTheFilter) {
    const auto trigger = [this](int column, const char* action) {
        std::unique_ptr<QMenu> menu(grid.headerMenuFor(column));
        QAction* a = menu->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    };
    grid.table()->setCurrentIndex(grid.model()->index(2, 2)); // Çınar Yapı, 1000
    trigger(2, "actFiltreEsit");
    EXPECT_EQ(grid.model()->filterText(), QStringLiteral("[BAKIYE] = 1000"));
    EXPECT_EQ(grid.model()->rowCount(), 2);
    grid.table()->setCurrentIndex(grid.model()->index(1, 1)); // Zeytin A.Ş.
    trigger(1, "actFiltreEsit");
    EXPECT_EQ(grid.model()->filterText(), QStringLiteral("([BAKIYE] = 1000) AND [UNVAN] = 'Zeytin A.Ş.'"));
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.footer()->textAt(0), QStringLiteral("1"));
    trigger(1, "actFiltreBos");
    EXPECT_EQ(grid.model()->rowCount(), 0);
    trigger(1, "actFiltreKaldir");
    EXPECT_EQ(grid.model()->rowCount(), 6);
    trigger(1, "actFiltreDolu");
    EXPECT_EQ(grid.model()->filterText(), QStringLiteral("[UNVAN] IS NOT NULL"));
    EXPECT_EQ(grid.model()->rowCount(), 6);

    // A value with a quote stays one literal.
    grid.filterColumn(1, GridView::ColumnFilter::EqualsValue, QStringLiteral("O'Neil"));
    EXPECT_TRUE(grid.model()->filterText().endsWith(QStringLiteral("[UNVAN] = 'O''Neil'")));
    EXPECT_EQ(grid.model()->rowCount(), 0);

    // A column without filtering offers none.
    grid.clearFilter();
    QList<GridColumn> cols = grid.model()->columns();
    cols[1].filtering = false;
    grid.setColumns(cols);
    std::unique_ptr<QMenu> menu(grid.headerMenuFor(1));
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("actFiltreBos"))->isEnabled());
    grid.filterColumn(1, GridView::ColumnFilter::Empty);
    EXPECT_TRUE(grid.model()->filterText().isEmpty());
}

TEST_F(GridViewTest, ColumnFiltersPastTheFilterDepthKeepTheFilterWithAMessage) {
    // Each column filter brackets the ones before it: the 256th still applies, the 257th is refused.
    platform::dialogs::ScriptedDialogs dialogs;
    for (int i = 0; i < 256; ++i)
        grid.filterColumn(2, GridView::ColumnFilter::NotEmpty);
    grid.filterColumn(1, GridView::ColumnFilter::EqualsValue, QStringLiteral("Zeytin A.Ş."));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(grid.model()->rowCount(), 1);
    const QString kept = grid.model()->filterText();
    grid.filterColumn(1, GridView::ColumnFilter::NotEmpty);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Filtre ifadesi çok derin: en çok 256 düzey iç içe parantez ya da NOT olabilir."});
    EXPECT_EQ(grid.model()->filterText(), kept);
    EXPECT_EQ(grid.model()->rowCount(), 1);
}

TEST_F(GridViewTest, ColumnsMoveHideAndResize) {
    grid.moveColumnTo(2, 0);
    EXPECT_EQ(grid.visualColumns(), (QList<int>{2, 0, 1}));
    grid.setColumnVisible(1, false);
    EXPECT_FALSE(grid.columnVisible(1));
    grid.setColumnWidth(0, 77);
    EXPECT_EQ(grid.columnWidth(0), 77);
}

TEST_F(GridViewTest, AColumnStartsAtLeastAsWideAsItsCaption) {
    QList<GridColumn> cols(3);
    cols[0].fieldName = QStringLiteral("CARIID");
    cols[0].width = 200; // wide enough already: kept
    cols[1].fieldName = QStringLiteral("UNVAN");
    cols[1].caption = QStringLiteral("ALACAK BAKİYESİ");
    cols[1].width = 40;
    cols[2].fieldName = QStringLiteral("BAKIYE");
    cols[2].caption = QStringLiteral("PARA BİRİMİ");
    cols[2].width = 30;
    grid.setColumns(cols);
    const QFontMetrics fm(grid.table()->horizontalHeader()->font());
    EXPECT_EQ(grid.columnWidth(0), 200);
    for (int c : {1, 2}) {
        SCOPED_TRACE(c);
        EXPECT_GT(grid.columnWidth(c), fm.horizontalAdvance(cols[c].caption));
    }
    grid.setColumnWidth(2, 30); // the user's own width stands
    EXPECT_EQ(grid.columnWidth(2), 30);
}

TEST(GridCellEditor, ADateCellTakesJetsRangeAndKeepsADateBefore1752) {
    gridtest::AccountTable t;
    t.query.open();
    GridView grid;
    grid.setQuery(&t.query);
    QList<GridColumn> cols(1);
    cols[0].fieldName = QStringLiteral("TARIH");
    grid.setColumns(cols);
    grid.model()->setEditable(true);
    const QModelIndex cell = grid.model()->index(0, 0);
    std::unique_ptr<QWidget> editor(
        grid.table()->itemDelegate()->createEditor(grid.table()->viewport(), QStyleOptionViewItem(), cell));
    auto* dates = qobject_cast<QDateTimeEdit*>(editor.get());
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->minimumDate(), QDate(100, 1, 1));
    EXPECT_EQ(dates->maximumDate(), QDate(9999, 12, 31));
    dates->setDateTime(QDateTime(QDate(1500, 3, 1), QTime(0, 0)));
    grid.table()->itemDelegate()->setModelData(dates, grid.model(), cell);
    if (t.query.state() != platform::db::Query::State::Browse)
        t.query.post();
    EXPECT_EQ(t.query.value(QStringLiteral("TARIH")).toDateTime().date(), QDate(1500, 3, 1));
}

TEST(GridCellEditor, ADateTypedIntoACellIsStoredOnEnterWhereverTheCursorStood) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); // the program's: d.MM.yyyy HH:mm
    gridtest::AccountTable t;
    t.query.open();
    GridView grid;
    grid.setQuery(&t.query);
    QList<GridColumn> cols(1);
    cols[0].fieldName = QStringLiteral("TARIH");
    grid.setColumns(cols);
    grid.model()->setEditable(true);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QModelIndex cell = grid.model()->index(0, 0);
    grid.table()->setCurrentIndex(cell);
    grid.table()->edit(cell);
    auto* editor = grid.table()->viewport()->findChild<QDateTimeEdit*>();
    ASSERT_NE(editor, nullptr);
    QLineEdit* line = editor->findChild<QLineEdit*>();
    line->setCursorPosition(static_cast<int>(line->text().size()));
    // The date alone: Enter sets it, the time keeping its value, before the cell is committed.
    QTest::keyClicks(editor, QStringLiteral("01122026"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits an Enter queued
    if (t.query.state() != platform::db::Query::State::Browse)
        t.query.post();
    EXPECT_EQ(t.query.value(QStringLiteral("TARIH")).toDateTime().date(), QDate(2026, 12, 1));
    QLocale::setDefault(before);
}

TEST_F(GridViewTest, AStoredLayoutIsOwnerOnlyAndRestoresTheColumns) {
    testenv::ProgramFolder folder;
    const QString file = folder.file(QStringLiteral("grdCari.ini"));
    grid.setColumnWidth(1, 123);
    grid.storeLayout(file);
    EXPECT_EQ(testenv::modeOf(file), 0600) << "layouts live beside the books, written like them";
    grid.setColumnWidth(1, 40);
    ASSERT_TRUE(grid.restoreLayout(file));
    EXPECT_EQ(grid.columnWidth(1), 123);
}

} // namespace

// A cell editor stops at the width the text column is declared with, as the engine refuses
// longer text; other columns keep the editor's own limits.
// With the editor of the focused cell kept open, a cell reached with the arrows has its editor
// without the focus: what is typed there goes into it over its text, first key included.
TEST_F(GridViewTest, KeysTypedOnACellWithItsEditorOpenGoIntoItFirstKeyIncluded) {
    grid.options().editing = true;
    grid.options().editButtonsForFocusedRecord = true;
    grid.applyOptions();
    grid.table()->setFocus();
    grid.table()->setCurrentIndex(grid.model()->index(0, 1));
    QTest::keyClick(grid.table(), Qt::Key_Down);
    const QModelIndex cell = grid.model()->index(1, 1);
    ASSERT_EQ(grid.table()->currentIndex(), cell);
    ASSERT_TRUE(grid.table()->isPersistentEditorOpen(cell));
    ASSERT_EQ(QApplication::focusWidget(), grid.table());
    QTest::keyClicks(grid.table(), QStringLiteral("ABC"));
    auto* editor = qobject_cast<QLineEdit*>(grid.table()->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "ABC");
    // A shortcut is no text for the cell.
    QTest::keyClick(grid.table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "ABC");
}

TEST_F(GridViewTest, TextCellEditorsStopAtTheColumnsDeclaredWidth) {
    EXPECT_EQ(t.query.fieldWidth(t.query.fieldIndex(QStringLiteral("UNVAN"))), 50);
    EXPECT_EQ(t.query.fieldWidth(t.query.fieldIndex(QStringLiteral("KOD"))), 20);
    EXPECT_EQ(t.query.fieldWidth(t.query.fieldIndex(QStringLiteral("BAKIYE"))), 0);
    grid.options().editing = true;
    grid.applyOptions();
    const QModelIndex cell = grid.model()->index(0, 1);
    grid.table()->setCurrentIndex(cell);
    grid.table()->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid.table()->indexWidget(cell) ? grid.table()->indexWidget(cell)
                                                                            : QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 50);
    QTest::keyClicks(editor, QString(60, QLatin1Char('x')));
    EXPECT_EQ(editor->text().size(), 50);
}

TEST_F(GridViewTest, DownOnTheLastRowOrInsertAsksForANewRowAfterPostingThePendingEdit) {
    t.query.setUpdateTable(QStringLiteral("QB_1_1_CARI"), QStringLiteral("CARIID"));
    int asked = 0;
    QObject::connect(&grid, &GridView::appendRequested, [&] { ++asked; });
    grid.table()->setFocus();
    const int last = grid.model()->rowCount() - 1;

    struct Case {
        bool appending;
        bool inserting;
        int row;
        Qt::Key key;
        int expected;
    };
    const Case cases[] = {
        {true, false, last, Qt::Key_Down, 1},  // the last row: a new row is asked for
        {true, false, 0, Qt::Key_Down, 0},     // any other row: Down only moves
        {false, false, last, Qt::Key_Down, 0}, // a grid without appending keeps its rows
        {false, true, 0, Qt::Key_Insert, 1},   // Insert anywhere when inserting is on
        {true, false, 0, Qt::Key_Insert, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.key);
        grid.options().appending = c.appending;
        grid.options().inserting = c.inserting;
        grid.applyOptions();
        grid.table()->setCurrentIndex(grid.model()->index(c.row, 1));
        asked = 0;
        QTest::keyClick(grid.table(), c.key);
        EXPECT_EQ(asked, c.expected);
        EXPECT_EQ(t.query.state(), platform::db::Query::State::Browse) << "the grid starts no row itself";
    }

    // A pending edit of the last row is stored before the new row is asked for.
    grid.options().appending = true;
    grid.applyOptions();
    grid.table()->setCurrentIndex(grid.model()->index(last, 1));
    const int id = currentId();
    t.query.edit();
    t.query.setValue(QStringLiteral("UNVAN"), QStringLiteral("YENİ ÜNVAN"));
    asked = 0;
    QTest::keyClick(grid.table(), Qt::Key_Down);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(t.query.state(), platform::db::Query::State::Browse);
    EXPECT_EQ(
        t.conn.executeQuery(QStringLiteral("SELECT UNVAN FROM QB_1_1_CARI WHERE CARIID=:I"), {{"I", id}})
            .value(0, 0)
            .toString(),
        QStringLiteral("YENİ ÜNVAN"));
}

TEST_F(GridViewTest, ATypedValueIsKeptWhenEnterMovesOn) {
    t.query.setUpdateTable(QStringLiteral("QB_1_1_CARI"), QStringLiteral("CARIID"));
    grid.options().editing = true;
    grid.options().editButtonsForFocusedRecord = true;
    grid.options().enterMovesToNextCell = true;
    grid.applyOptions();
    grid.table()->setFocus();
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        grid.table()->setCurrentIndex(grid.model()->index(0, column));
        QTest::keyClicks(grid.table(), column == 1 ? QStringLiteral("YAZILAN") : QStringLiteral("250"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(grid.model()->index(0, column).data(Qt::EditRole).toString(),
                  column == 1 ? QStringLiteral("YAZILAN") : QStringLiteral("250"));
    }
}

TEST_F(GridViewTest, LeavingTheNewRowForTheRowItWasStartedFromPostsIt) {
    t.query.setUpdateTable(QStringLiteral("QB_1_1_CARI"), QStringLiteral("CARIID"));
    grid.options().editing = true;
    grid.applyOptions();
    const int rows = grid.model()->rowCount();
    grid.table()->setCurrentIndex(grid.model()->index(0, 1));
    ASSERT_EQ(t.query.recNo(), 0);
    t.query.append();
    const int row = grid.model()->insertRow();
    ASSERT_GE(row, 0);
    grid.table()->setCurrentIndex(grid.model()->index(row, 1));
    t.query.setValue(QStringLiteral("CARIID"), 99);
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(row, 1), QStringLiteral("YENİ SATIR")));
    grid.table()->setCurrentIndex(grid.model()->index(0, 1)); // back where the dataset stood
    EXPECT_EQ(t.query.state(), platform::db::Query::State::Browse);
    EXPECT_EQ(grid.model()->rowCount(), rows + 1);
    EXPECT_EQ(t.conn.executeQuery(QStringLiteral("SELECT UNVAN FROM QB_1_1_CARI WHERE CARIID=99"))
                  .value(0, 0)
                  .toString(),
              QStringLiteral("YENİ SATIR"));
}

namespace {

// What the viewport paints, gathered across its paint events.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* viewport) { viewport->installEventFilter(this); }
    QRegion area;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            area += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A change is painted where it is: a row added at the end paints from that row down and keeps the
// column widths, cells a typed value or a rule changes paint those cells, a posted row that row;
// none of them paints the table's first row again.
TEST_F(GridViewTest, ANewRowAndItsChangedCellsArePaintedWhereTheyAreOnly) {
    t.query.setUpdateTable(QStringLiteral("QB_1_1_CARI"), QStringLiteral("CARIID"));
    grid.options().editing = true;
    grid.applyOptions();
    QTableView* table = grid.table();
    table->setColumnWidth(1, 222);
    QCoreApplication::processEvents();
    PaintedArea painted(table->viewport());
    const auto cell = [&](int row, int column) {
        return table->visualRect(grid.model()->index(row, column));
    };
    const auto row = [&](int r) { return std::vector<QRect>{cell(r, 0), cell(r, 1), cell(r, 2)}; };
    struct Adim {
        const char* what;
        std::function<void()> act;
        std::function<std::vector<QRect>()> paints; // cells painted whole
        std::function<QRect()> spared;              // not painted at all
    };
    const Adim adimlar[] = {
        {"a new row at the end", [&] { t.query.append(); }, [&] { return row(6); },
         [&] { return cell(0, 1); }},
        {"a value typed into it",
         [&] { ASSERT_TRUE(grid.model()->setData(grid.model()->index(6, 2), 12.5)); },
         [&] { return std::vector<QRect>{cell(6, 2)}; }, [&] { return cell(6, 1); }},
        {"a value a rule sets into it",
         [&] {
             t.query.setValue(QStringLiteral("CARIID"), 77);
             t.query.setValue(QStringLiteral("UNVAN"), QStringLiteral("KURAL"));
         },
         [&] {
             return std::vector<QRect>{cell(6, 0), cell(6, 1)};
         },
         [&] { return cell(6, 2); }},
        {"the row posted", [&] { t.query.post(); }, [&] { return row(6); }, [&] { return cell(0, 1); }},
    };
    for (const Adim& a : adimlar) {
        SCOPED_TRACE(a.what);
        QCoreApplication::processEvents();
        painted.area = QRegion();
        a.act();
        QCoreApplication::processEvents();
        for (const QRect& r : a.paints()) {
            ASSERT_FALSE(r.isEmpty());
            EXPECT_EQ(painted.area.intersected(r), QRegion(r)) << "not painted";
        }
        EXPECT_FALSE(painted.area.intersects(a.spared())) << "painted again";
    }
    EXPECT_EQ(grid.model()->displayText(6, 1), QStringLiteral("KURAL"));
    EXPECT_EQ(table->columnWidth(1), 222);
}

// Moving down past the last row shown scrolls by one row: the rows still on screen are moved, not
// painted again, though the editor the grid kept open on the cell left was closed just before.
TEST_F(GridViewTest, AScrollByOneRowPaintsOnlyTheRowsItBringsIn) {
    QTableView* table = grid.table();
    grid.resize(600, 150);
    QCoreApplication::processEvents();
    grid.options().dataRowHeight = table->viewport()->height() * 2 / 7; // three rows and a half shown
    grid.applyOptions();
    QCoreApplication::processEvents();
    const int last = table->rowAt(table->viewport()->height() - 1); // the last row shown, in part
    ASSERT_EQ(last, 3);
    const QModelIndex from = grid.model()->index(last - 1, 1);
    table->setCurrentIndex(from);
    table->openPersistentEditor(from);
    QCoreApplication::processEvents();
    PaintedArea painted(table->viewport());
    grid.closeCellEditor();
    EXPECT_FALSE(table->isPersistentEditorOpen(from));
    table->setCurrentIndex(grid.model()->index(last, 1));
    QCoreApplication::processEvents();
    ASSERT_EQ(table->rowAt(0), 1) << "not scrolled by one row";
    const QRect top = table->visualRect(grid.model()->index(1, 0));
    EXPECT_FALSE(painted.area.intersects(top)) << "the whole table painted again";
    const QRect brought = table->visualRect(grid.model()->index(last + 1, 2)) & table->viewport()->rect();
    ASSERT_FALSE(brought.isEmpty());
    EXPECT_EQ(painted.area.intersected(brought), QRegion(brought)) << "the row brought in not painted";
}

// A row added at the end of a grid longer than its window, and an editor opened and closed in it,
// repaint the vertical scroll bar where its handle was and is, and the horizontal one not at all;
// what the screen then shows of each bar is what painting it whole gives.
TEST_F(GridViewTest, ARowAddedOrAnEditorClosedRepaintsOnlyTheScrollBarsHandle) {
    t.query.setUpdateTable(QStringLiteral("QB_1_1_CARI"), QStringLiteral("CARIID"));
    grid.options().editing = true;
    grid.applyOptions();
    QTableView* table = grid.table();
    grid.resize(400, 150);
    table->setColumnWidth(1, 600);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents(); // the bars the narrower window needs are laid out by a queued call
    QScrollBar* vertical = table->verticalScrollBar();
    QScrollBar* horizontal = table->horizontalScrollBar();
    ASSERT_TRUE(vertical->isVisible());
    ASSERT_TRUE(horizontal->isVisible());
    PaintedArea vPainted(vertical);
    PaintedArea hPainted(horizontal);
    const auto onScreen = [&](QWidget* w) {
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        return w->screen()
            ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const struct {
        const char* what;
        std::function<void()> act;
    } adimlar[] = {
        {"a row added", [&] { t.query.append(); }},
        {"an editor opened", [&] { table->openPersistentEditor(table->currentIndex()); }},
        {"the editor closed", [&] { grid.closeCellEditor(); }},
        {"the row posted and another added",
         [&] {
             t.query.setValue(QStringLiteral("UNVAN"), QStringLiteral("YENİ"));
             t.query.post();
             t.query.append();
         }},
    };
    for (const auto& a : adimlar) {
        SCOPED_TRACE(a.what);
        vPainted.area = QRegion();
        hPainted.area = QRegion();
        const int range = vertical->maximum();
        a.act();
        QCoreApplication::processEvents();
        EXPECT_TRUE(hPainted.area.isEmpty()) << "the horizontal bar painted again";
        EXPECT_NE(vPainted.area.intersected(vertical->rect()), QRegion(vertical->rect()))
            << "the vertical bar painted whole";
        if (vertical->maximum() != range)
            EXPECT_FALSE(vPainted.area.isEmpty()) << "the handle not moved on screen";
        EXPECT_EQ(onScreen(vertical), whole(vertical));
        EXPECT_EQ(onScreen(horizontal), whole(horizontal));
    }
    EXPECT_GT(vertical->maximum(), 0);
}

} // namespace
