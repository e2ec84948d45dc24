// The grid helpers of the data module on a real dataset: the standard set-up per edit mode, the
// shared look, the layout files in the user INI folder, the filter hand-over to the dataset, and
// the form helpers (overlay, wait box, modal panel, balloon hint, tool bar, per-form INI file).

#include "data/common/KurulumAyar.h"
#include "data/forms/Fonk.h"
#include "data/forms/GridStyles.h"
#include "platform/db/Connection.h"
#include "platform/db/DatasetFilter.h"
#include "platform/db/Query.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "tests/support/JetFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using platform::db::Connection;
using platform::db::Query;
using namespace platform::grid;

namespace {

// Each test gets a fresh program folder and a new database file holding table HAR with five rows,
// an open query over it in ID order, and a five-column grid bound to that query. The seeded TUTAR
// values are 100, 250, 100, 75 and 300 for ids 1 to 5, and ACIKLAMA is null for ids 2 and 4; most
// expectations below are traced from these rows.
class FonkGrid : public ::testing::Test {
protected:
    // The program is started in the folder before the file is opened, and the query is opened only
    // after every insert, so it holds all five rows when the grid is built over it last.
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        testenv::openNewJetFile(m_conn, m_prog.file(QStringLiteral("g.fdb")));
        m_conn.execute(QStringLiteral("CREATE TABLE HAR (ID INTEGER PRIMARY KEY, EVRAKNO VARCHAR(20), "
                                      "TARIH DATETIME, TUTAR FLOAT, ACIKLAMA VARCHAR(50))"));
        // TARIH gives ids 1 and 2 the same day, so a sort on TARIH alone ties them; the hand-over
        // test breaks that tie with a second key.
        const struct {
            int id;
            const char* evrak;
            QDate tarih;
            double tutar;
            const char* aciklama;
        } rows[] = {
            {1, "A-1", {2024, 1, 5}, 100, "kira"},     {2, "A-2", {2024, 1, 5}, 250, nullptr},
            {3, "A-3", {2024, 2, 1}, 100, "elektrik"}, {4, "B-1", {2024, 1, 20}, 75, nullptr},
            {5, "B-2", {2024, 2, 1}, 300, "su"},
        };
        // A null text pointer becomes a null QVariant, so those rows store NULL in ACIKLAMA rather
        // than an empty string; the IS NULL filter below depends on this.
        for (const auto& r : rows)
            m_conn.execute(QStringLiteral("INSERT INTO HAR VALUES (:I, :E, :T, :U, :A)"),
                           {{"I", r.id},
                            {"E", QString::fromLatin1(r.evrak)},
                            {"T", r.tarih},
                            {"U", r.tutar},
                            {"A", r.aciklama ? QVariant(QString::fromUtf8(r.aciklama)) : QVariant()}});
        m_query.setConnection(&m_conn);
        // Later tests compare the query's statement against this exact text to show the filter is
        // applied on the client side.
        m_query.setSql(QStringLiteral("SELECT * FROM HAR ORDER BY ID"));
        m_query.open();
        m_grid = makeGrid();
    }

    // Each call returns a new grid with one 80-wide column per HAR field in table order, so a test
    // can set one grid up and read it back through another.
    std::unique_ptr<GridView> makeGrid() {
        auto grid = std::make_unique<GridView>();
        QList<GridColumn> cols(5);
        const char* names[] = {"ID", "EVRAKNO", "TARIH", "TUTAR", "ACIKLAMA"};
        for (int c = 0; c < 5; ++c) {
            cols[c].fieldName = QString::fromLatin1(names[c]);
            cols[c].width = 80;
        }
        cols[4].calculated = true; // as a screen's calculated field
        grid->setQuery(&m_query);
        grid->setColumns(cols);
        return grid;
    }

    // Reads the ids of the rows the dataset itself now exposes, in its order, so the tests see the
    // dataset's filter and sort rather than the grid model's.
    QList<int> viewIds() const {
        QList<int> ids;
        for (int r : platform::db::datasetViewRows(m_query))
            ids.append(m_query.cell(r, 0).toInt());
        return ids;
    }

    testenv::ProgramFolder m_prog;
    Connection m_conn;
    Query m_query;
    // One helper instance per test; it also keeps the wait box, balloon and timer that the form
    // tests read back.
    TFonk m_fonk;
    std::unique_ptr<GridView> m_grid;
};

// Across the five modes, only itDuzeltEkle allows appending and inserting; itSaltOkunur drops
// editing, edit buttons and cell select and turns invertSelect on; itDefault differs from it only
// in keeping cellSelect.
TEST_F(FonkGrid, TheStandardSetUpPerEditMode) {
    struct Case {
        tfIslemTuru mode;
        bool editing;
        bool appending;
        bool editButtons;
        bool cellSelect;
        bool invertSelect;
    };
    const Case cases[] = {
        {itDuzeltEkle, true, true, true, true, false}, {itSadeceDuzelt, true, false, true, true, false},
        {itReadOnly, true, false, true, true, false},  {itSaltOkunur, false, false, false, false, true},
        {itDefault, false, false, false, true, true}, // only the common steps; the view's own defaults stay
    };
    for (const Case& c : cases) {
        // A fresh grid per case, so no option set by an earlier mode can survive into the next
        // one.
        auto grid = makeGrid();
        m_fonk.CxDuzenleme(grid.get(), c.mode);
        const GridOptions& o = grid->options();
        EXPECT_EQ(o.editing, c.editing) << c.mode;
        EXPECT_EQ(o.appending, c.appending) << c.mode;
        EXPECT_EQ(o.inserting, c.appending) << c.mode;
        EXPECT_EQ(o.editButtonsForFocusedRecord, c.editButtons) << c.mode;
        EXPECT_EQ(o.cellSelect, c.cellSelect) << c.mode;
        EXPECT_EQ(o.invertSelect, c.invertSelect) << c.mode;
        // These steps are the same for every mode: never deleting, Enter moving on, locale-aware
        // sorting, filter off, and this date format.
        EXPECT_FALSE(o.deleting);
        EXPECT_TRUE(o.enterMovesToNextCell);
        EXPECT_TRUE(o.localeAwareSorting);
        EXPECT_FALSE(o.filterActive);
        EXPECT_EQ(o.filterDateFormat, QStringLiteral("#yyyy-mm-dd#"));
        // what the view shows
        EXPECT_EQ(grid->table()->verticalHeader()->width(), 15);
        EXPECT_EQ(grid->table()->verticalHeader()->defaultSectionSize(), 25);
        EXPECT_EQ(grid->table()->horizontalHeader()->height(), 35);
        // The model's editability follows the editing option, so read-only modes also block edits
        // at the model level.
        EXPECT_EQ(grid->model()->editable(), c.editing);
        EXPECT_FALSE(grid->model()->column(4).filtering); // the calculated column
        // The ordinary TUTAR column keeps filtering, so only the calculated column loses it.
        EXPECT_TRUE(grid->model()->column(3).filtering);
    }
}

TEST_F(FonkGrid, ReadOnlyLeavesNoWayToTypeAndEditAddShowsTheFocusedRowsEditor) {
    m_grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get()));
    m_fonk.CxDuzenleme(m_grid.get(), itSaltOkunur);
    QTableView* table = m_grid->table();
    table->setFocus();
    table->setCurrentIndex(m_grid->model()->index(0, 1));
    // Typing, F2 and Return must not start an edit while the grid is read-only.
    QTest::keyClicks(table, QStringLiteral("XYZ"));
    QTest::keyClick(table, Qt::Key_F2);
    QTest::keyClick(table, Qt::Key_Return);
    // Checked against the database rather than the grid, so an edit that reached the table would
    // show here.
    EXPECT_EQ(
        m_conn.executeQuery(QStringLiteral("SELECT EVRAKNO FROM HAR WHERE ID = 1")).rows[0][0].toString(),
        QStringLiteral("A-1"));
    EXPECT_FALSE(table->isPersistentEditorOpen(table->currentIndex()));

    // The same grid switched to edit-and-add: moving the current cell is enough to open the
    // persistent editor on the focused row.
    m_fonk.CxDuzenleme(m_grid.get(), itDuzeltEkle);
    table->setCurrentIndex(m_grid->model()->index(1, 1));
    EXPECT_TRUE(table->isPersistentEditorOpen(m_grid->model()->index(1, 1)));
    // Enter moves on to the next cell.
    table->setCurrentIndex(m_grid->model()->index(1, 3));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(table->currentIndex(), m_grid->model()->index(1, 4));
}

TEST_F(FonkGrid, TheSharedLookFillsOnlyTheEmptySlots) {
    // A style the screen already set on the header slot must survive the shared skin.
    const GridStyle own{QStringLiteral("own"), Qt::red, Qt::white, false};
    m_grid->setStyleFor(StyleSlot::Header, &own);
    m_fonk.fnk_CxGridSkin(m_grid.get(), QStringLiteral("any skin"));
    // The very same object is kept, compared by pointer.
    EXPECT_EQ(m_grid->styleFor(StyleSlot::Header), &own);
    EXPECT_EQ(m_grid->styleFor(StyleSlot::Background), &cstl_background);
    EXPECT_EQ(m_grid->styleFor(StyleSlot::Content), &cstl_content);
    EXPECT_EQ(m_grid->styleFor(StyleSlot::Footer), &cstl_footer);
    // Selection and inactive selection share one style, as the find panel and filter box share
    // another.
    EXPECT_EQ(m_grid->styleFor(StyleSlot::Selection), &cstl_selected);
    EXPECT_EQ(m_grid->styleFor(StyleSlot::InactiveSelection), &cstl_selected);
    EXPECT_EQ(m_grid->styleFor(StyleSlot::FindPanel), &cstl_FindPanel);
    EXPECT_EQ(m_grid->styleFor(StyleSlot::FilterBox), &cstl_FindPanel);
    // The table's own palette takes the selection colour too.
    EXPECT_EQ(m_grid->table()->palette().color(QPalette::Active, QPalette::Highlight), cstl_selected.color);
}

TEST_F(FonkGrid, LayoutFilesKeepOrderWidthsVisibilityFilterAndSummaryButNeverTheSort) {
    // The layout file lives under the given name in the user INI folder and must not exist before
    // the first restore.
    const QString file = AktifDizin.dir_iniFile + QStringLiteral("kasa-liste1.ini");
    ASSERT_FALSE(QFile::exists(file));
    // The first restore writes the designed layout and changes nothing.
    m_fonk.CxIniKaydetYukle(m_grid.get(), QStringLiteral("kasa-liste1.ini"), QStringLiteral("YUKLE"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(m_grid->visualColumns(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_grid->columnWidth(3), 80);

    // Reorder, widen, hide, filter, summarise and sort, then save; the sort is cleared on save.
    m_grid->moveColumnTo(3, 0);
    m_grid->setColumnWidth(1, 140);
    m_grid->setColumnVisible(2, false);
    m_grid->model()->setFilterText(QStringLiteral("[TUTAR] >= 100"));
    m_grid->model()->setFilterActive(true);
    m_grid->model()->setColumnSummary(3, SummaryKind::Sum);
    m_grid->model()->sort(1, Qt::DescendingOrder);
    m_fonk.CxIniKaydetYukle(m_grid.get(), QStringLiteral("kasa-liste1.ini"), QStringLiteral("KAYDET"));
    EXPECT_TRUE(m_grid->model()->sortOrder().isEmpty());

    // A fresh grid with a sort of its own loads the saved file; the loaded layout drops that sort
    // too.
    auto again = makeGrid();
    again->model()->sort(2, Qt::AscendingOrder);
    m_fonk.CxIniKaydetYukle(again.get(), QStringLiteral("kasa-liste1.ini"), QStringLiteral("YUKLE"));
    // Column 3 was moved to the front, so the visual order becomes 3, 0, 1, 2, 4.
    EXPECT_EQ(again->visualColumns(), (QList<int>{3, 0, 1, 2, 4}));
    EXPECT_EQ(again->columnWidth(1), 140);
    EXPECT_FALSE(again->columnVisible(2));
    EXPECT_TRUE(again->columnVisible(3));
    EXPECT_EQ(again->model()->filterText(), QStringLiteral("[TUTAR] >= 100"));
    EXPECT_TRUE(again->model()->filterActive());
    // TUTAR >= 100 keeps ids 1, 2, 3 and 5, so four rows.
    EXPECT_EQ(again->model()->rowCount(), 4);
    // The sum runs over the filtered rows only: 100 + 250 + 100 + 300 = 750, with id 4's 75 left
    // out.
    EXPECT_EQ(again->model()->summaryValue(3).toDouble(), 750.0);
    EXPECT_TRUE(again->model()->sortOrder().isEmpty());
    EXPECT_EQ(again->model()->sourceRow(0), 0); // stored order again
}

TEST_F(FonkGrid, LayoutFailuresAreIgnoredAndNamesStayInTheIniFolder) {
    m_grid->model()->sort(1, Qt::DescendingOrder);
    // A name that climbs out of the INI folder writes nothing, and the call returns without
    // throwing.
    m_fonk.CxIniKaydetYukle(m_grid.get(), QStringLiteral("../disari.ini"), QStringLiteral("KAYDET"));
    EXPECT_FALSE(QFile::exists(m_prog.file(QStringLiteral("user-files/disari.ini"))));
    EXPECT_TRUE(m_grid->model()->sortOrder().isEmpty()); // cleared in every case

    // A file that is not a layout (or an unreadable filter) leaves the grid as it is.
    QDir().mkpath(AktifDizin.dir_iniFile);
    QFile bad(AktifDizin.dir_iniFile + QStringLiteral("bozuk.ini"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Non-numeric width and position and a filter cut off after the operator.
    bad.write("[Layout]\r\nColumns=5\r\n[Column.TUTAR]\r\nWidth=abc\r\nPosition=x\r\n[Filter]\r\nText=[TUTAR]"
              " >\r\nActive=1\r\n");
    bad.close();
    m_fonk.CxIniKaydetYukle(m_grid.get(), QStringLiteral("bozuk.ini"), QStringLiteral("YUKLE"));
    // The broken file leaves every row and the filter off.
    EXPECT_EQ(m_grid->model()->rowCount(), 5);
    EXPECT_FALSE(m_grid->model()->filterActive());
}

TEST_F(FonkGrid, TheFilterHandOverGivesTheDatasetTheRowsAndOrderTheUserSees) {
    // Holds both IS NULL and IS NOT NULL, so the rewrite order of the two phrases matters.
    m_grid->model()->setFilterText(
        QStringLiteral("[ACIKLAMA] IS NULL OR ([ACIKLAMA] IS NOT NULL AND [TUTAR] = 100)"));
    m_grid->model()->setFilterActive(true);
    m_grid->model()->setSortOrder({{2, Qt::AscendingOrder}, {1, Qt::DescendingOrder}});

    // The text passed as third argument does not appear in the returned filter.
    const QString text = m_fonk.cxFilterToADOQuery(m_grid.get(), &m_query, QStringLiteral("ignored"), true);
    // The longer phrase goes first, so IS NOT NULL never turns into "NOT =NULL".
    EXPECT_EQ(text, QStringLiteral("[ACIKLAMA] =NULL OR ([ACIKLAMA] <>NULL AND [TUTAR] = 100)"));
    EXPECT_EQ(m_query.filter(), text);
    EXPECT_TRUE(m_query.filtered());
    // The dataset sort is built from the field names in the grid's key order, each with ASC or
    // DESC, joined by commas.
    EXPECT_EQ(m_query.sort(), QStringLiteral("[TARIH] ASC,[EVRAKNO] DESC"));
    EXPECT_TRUE(m_grid->options().filterDataset);
    // After the hand-over the grid marks the filter as the dataset's and clears its date format.
    EXPECT_TRUE(m_grid->options().filterDateFormat.isEmpty());
    // Rows with null ACIKLAMA are 2 and 4, and rows with text and TUTAR 100 are 1 and 3; TARIH
    // ascending gives 1 and 2 first, then 4, then 3, and EVRAKNO descending puts A-2 before A-1.
    EXPECT_EQ(viewIds(), (QList<int>{2, 1, 4, 3}));
    // The statement itself is untouched: the filter is applied on the client side.
    EXPECT_EQ(m_query.sql(), QStringLiteral("SELECT * FROM HAR ORDER BY ID"));
    EXPECT_EQ(m_query.recordCount(), 5);

    // Switching off returns an empty string, clears the dataset filter and the flag, and shows all
    // five rows again.
    EXPECT_EQ(m_fonk.cxFilterToADOQuery(m_grid.get(), &m_query, {}, false), QString());
    EXPECT_FALSE(m_query.filtered());
    EXPECT_TRUE(m_query.filter().isEmpty());
    EXPECT_FALSE(m_grid->options().filterDataset);
    EXPECT_EQ(viewIds().size(), 5);
}

TEST_F(FonkGrid, TheFindPanelsTextNarrowsTheHandedOverRowsAsTheFilterDoes) {
    struct Case {
        const char* filter;
        const char* find;
        QList<int> expected; // ids in the handed-over order (TUTAR descending)
    };
    // With TUTAR descending the order is 5 (300), 2 (250), 1 (100), 3 (100), 4 (75); find text
    // matches regardless of case, as "b-" finds B-1 and B-2.
    const Case cases[] = {
        {"", "b-", {5, 4}},
        {"", "B- 300", {5}},             // every word must be found
        {"[TUTAR] = 100", "a-", {1, 3}}, // both narrow
        {"[TUTAR] = 100", "b-", {}},
        {"[TUTAR] > 90", "", {5, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        m_grid->model()->setFilterText(QString::fromLatin1(c.filter));
        // The filter is active only when its text is not empty.
        m_grid->model()->setFilterActive(*c.filter != 0);
        m_grid->model()->setSortOrder({{3, Qt::DescendingOrder}});
        m_grid->showFindPanel();
        m_grid->findPanel()->setText(QString::fromLatin1(c.find)); // as the user types it
        m_fonk.cxFilterToADOQuery(m_grid.get(), &m_query, {}, true);
        EXPECT_EQ(viewIds(), c.expected) << c.filter << " / " << c.find;
        // The dataset counts as filtered when any row matched or when a filter or find text was
        // given.
        EXPECT_EQ(m_query.filtered(), !c.expected.isEmpty() || *c.filter || *c.find);
        m_fonk.cxFilterToADOQuery(m_grid.get(), &m_query, {}, false);
        EXPECT_FALSE(m_query.filtered());
        // The sort is reset separately, because switching the filter off leaves the dataset's sort
        // in place.
        m_query.setSort({});
        EXPECT_EQ(viewIds().size(), 5) << "the find's rows stay with the dataset after the print";
    }
    // The data source hand-over (the export dialog) narrows the same way.
    m_grid->model()->setFilterActive(false);
    // Only find text is set here, and only id 3 has "elektrik" in any field.
    m_grid->findPanel()->setText(QStringLiteral("elektrik"));
    m_fonk.cxFilterToDataSource(m_grid.get(), &m_query, {}, true);
    EXPECT_EQ(viewIds(), (QList<int>{3}));
    m_fonk.cxFilterToDataSource(m_grid.get(), &m_query, {}, false);
    EXPECT_EQ(viewIds().size(), 5);
}

TEST_F(FonkGrid, ASortedCalculatedColumnLosesItsSortAndTheDataSourceKeepsItsOrder) {
    // The calculated column cannot be sorted by the dataset, so it is dropped from both the
    // dataset sort and the grid's own sort, leaving TUTAR alone.
    m_grid->model()->setSortOrder({{4, Qt::AscendingOrder}, {3, Qt::DescendingOrder}});
    m_fonk.cxFilterToADOQuery(m_grid.get(), &m_query, {}, true);
    EXPECT_EQ(m_query.sort(), QStringLiteral("[TUTAR] DESC"));
    ASSERT_EQ(m_grid->model()->sortOrder().size(), 1);
    EXPECT_EQ(m_grid->model()->sortOrder()[0].column, 3);
    EXPECT_FALSE(m_query.filtered()); // no grid filter: every row

    // The dataset gets its own sort first; the data-source hand-over keeps it, even after the
    // grid's only key, the calculated column, is dropped.
    m_query.setSort(QStringLiteral("[ID] DESC"));
    m_grid->model()->setSortOrder({{4, Qt::AscendingOrder}});
    m_grid->model()->setFilterText(QStringLiteral("[TUTAR] = 100"));
    m_grid->model()->setFilterActive(true);
    EXPECT_EQ(m_fonk.cxFilterToDataSource(m_grid.get(), &m_query, {}, true), QStringLiteral("[TUTAR] = 100"));
    EXPECT_EQ(m_query.sort(), QStringLiteral("[ID] DESC"));
    EXPECT_TRUE(m_grid->model()->sortOrder().isEmpty());
    // Ids 1 and 3 match TUTAR = 100, shown in the dataset's ID-descending order.
    EXPECT_EQ(viewIds(), (QList<int>{3, 1}));
    m_fonk.cxFilterToDataSource(m_grid.get(), &m_query, {}, false);
    EXPECT_EQ(viewIds(), (QList<int>{5, 4, 3, 2, 1}));
}

TEST_F(FonkGrid, ColumnValuesOfAGridRow) {
    // After sorting by TUTAR descending, row 0 is id 5 and row 1 is id 2, whose ACIKLAMA is null.
    m_grid->model()->sort(3, Qt::DescendingOrder); // row 0 is B-2
    EXPECT_EQ(m_fonk.fnk_CxCol_Value(QStringLiteral("EVRAKNO"), m_grid.get(), 0).toString(),
              QStringLiteral("B-2"));
    // Field names match regardless of case.
    EXPECT_EQ(m_fonk.fnk_CxCol_Value(QStringLiteral("tutar"), m_grid.get(), 0).toDouble(), 300.0);
    // A null value comes back as 0, not as a null QVariant.
    EXPECT_EQ(m_fonk.fnk_CxCol_Value(QStringLiteral("ACIKLAMA"), m_grid.get(), 1), QVariant(0)); // null
    QList<GridColumn> one(1);
    one[0].fieldName = QStringLiteral("ID");
    // With only the ID column left, EVRAKNO is still read from the dataset, and row 4 now gives
    // B-2, the fifth row in ID order rather than in the earlier TUTAR sort.
    m_grid->setColumns(one);
    EXPECT_EQ(m_fonk.fnk_CxCol_Value(QStringLiteral("EVRAKNO"), m_grid.get(), 4).toString(),
              QStringLiteral("B-2"));
    // An unknown field also gives 0.
    EXPECT_EQ(m_fonk.fnk_CxCol_Value(QStringLiteral("YOK"), m_grid.get(), 0), QVariant(0));
}

TEST_F(FonkGrid, TheFormIniLivesInTheUserIniFolder) {
    QDir().mkpath(AktifDizin.dir_iniFile);
    auto ini = m_fonk.fnkFormIni(QStringLiteral("form-ayar.ini"), 0);
    // The file name is the user INI folder followed by the given name, which is user-files/ini
    // under the program folder.
    EXPECT_EQ(ini->fileName(), AktifDizin.dir_iniFile + QStringLiteral("form-ayar.ini"));
    ini->writeString(QStringLiteral("frm"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(QFile::exists(m_prog.file(QStringLiteral("user-files/ini/form-ayar.ini"))));

    // Names that would write outside the folder are refused, as the layout files refuse them.
    for (const char* bad : {"../disari.ini", "..", "", "alt/form.ini", "..\\disari.ini", "/tmp/form.ini"}) {
        EXPECT_THROW(m_fonk.fnkFormIni(QString::fromLatin1(bad), 0), std::runtime_error) << bad;
        m_fonk.CxIniKaydetYukle(m_grid.get(), QString::fromLatin1(bad), QStringLiteral("KAYDET"));
    }
    EXPECT_FALSE(QFile::exists(m_prog.file(QStringLiteral("user-files/disari.ini"))));
    // Checks that a backslash name was not written as one literal file name inside the folder
    // either.
    EXPECT_FALSE(QFile::exists(m_prog.file(QStringLiteral("user-files/ini/..\\disari.ini"))));
}

TEST_F(FonkGrid, TheOverlayTheWaitBoxAndTheModalPanel) {
    QWidget form;
    form.resize(400, 300);
    form.show();
    // The overlay is a label named pnlLoading_ that covers the whole form and shows the given
    // text.
    m_fonk.fnk_Loading(&form, true, QStringLiteral("Yükleniyor"));
    auto* overlay = form.findChild<QLabel*>(QStringLiteral("pnlLoading_"));
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(overlay->text(), QStringLiteral("Yükleniyor"));
    // Hiding ignores the text, and a second call reuses the same label instead of making another.
    m_fonk.fnk_Loading(&form, false, QStringLiteral("başka"));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(form.findChildren<QLabel*>(QStringLiteral("pnlLoading_")).size(), 1); // made once

    // The wait box is a child of the form with fixed text, centred on it.
    m_fonk.fnk_Loading_AddAlert(&form);
    ASSERT_TRUE(m_fonk.pnlLoading_child);
    EXPECT_EQ(m_fonk.pnlLoading_child->parentWidget(), &form);
    EXPECT_TRUE(m_fonk.pnlLoading_child->isVisible());
    EXPECT_EQ(m_fonk.pnlLoading_child->text(), QStringLiteral("İŞLEM DEVAM EDİYOR. LÜTFEN BEKLEYİN"));
    EXPECT_EQ(m_fonk.pnlLoading_child->geometry().center(), form.rect().center());
    // Showing the overlay hides the wait box.
    m_fonk.fnk_Loading(&form, true, {});
    EXPECT_FALSE(m_fonk.pnlLoading_child->isVisible()); // the overlay hides the wait box

    QWidget panel(&form);
    panel.resize(100, 50);
    // The panel is shown with the overlay behind it and centred: (400 - 100) / 2 = 150 and (300 -
    // 50) / 2 = 125.
    m_fonk.fnk_ModalPNL(&form, &panel, QStringLiteral("Seçim"), true);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.pos(), QPoint(150, 125));
    m_fonk.fnk_ModalPNL(&form, &panel, QStringLiteral("Seçim"), false);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(FonkGrid, TheBalloonHintPointsAtTheControlAndGoesAfterItsTime) {
    QWidget form;
    form.resize(400, 300);
    QWidget edit(&form);
    edit.setGeometry(200, 100, 120, 24);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Title and text are shown as rich text, with the title in bold and angle brackets in the
    // message escaped.
    m_fonk.fnk_UyariVerBalon(&edit, QStringLiteral("Fatura tarihi <bugün>"), 3000, QStringLiteral("Uyarı"));
    QLabel* balloon = m_fonk.balloonHint();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_TRUE(balloon->text().contains(QStringLiteral("<b>Uyarı</b>")));
    EXPECT_TRUE(balloon->text().contains(QStringLiteral("Fatura tarihi &lt;bugün&gt;")));
    // The control's bottom centre: half of its 120 width and its full 24 height.
    const QPoint anchor = edit.mapToGlobal(QPoint(60, 24));
    // Its top-right corner at the control's bottom centre (the window system may add a frame).
    EXPECT_LE(std::abs(balloon->geometry().right() + 1 - anchor.x()), 3);
    EXPECT_LE(std::abs(balloon->geometry().top() - anchor.y()), 3);
    EXPECT_LT(balloon->geometry().left(), anchor.x() - 10);
    EXPECT_TRUE(m_fonk.balloonTimer()->isActive());
    EXPECT_EQ(m_fonk.balloonTimer()->interval(), 3000);
    // Shown again for a moment: the timer hides it when its time is up.
    QSignalSpy expired(m_fonk.balloonTimer(), &QTimer::timeout);
    m_fonk.fnk_UyariVerBalon(&edit, QStringLiteral("Kısa"), 1, QStringLiteral("Uyarı"));
    ASSERT_TRUE(expired.wait(5000));
    EXPECT_FALSE(balloon->isVisible());
}

TEST_F(FonkGrid, TheToolBarSwitchReachesEveryButton) {
    QToolBar bar;
    QAction* a = bar.addAction(QStringLiteral("Ekle"));
    QAction* b = bar.addAction(QStringLiteral("Sil"));
    // addWidget gives the toolbar ownership of the button, so it is not deleted here; the switch
    // must reach widget buttons as well as actions.
    auto* own = new QToolButton;
    bar.addWidget(own);
    m_fonk.fnk_ToolBar_Enable(&bar, false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(own->isEnabled());
    m_fonk.fnk_ToolBar_Enable(&bar, true);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(own->isEnabled());
}

} // namespace
