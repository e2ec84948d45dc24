// The grid's item model over a dataset, always watched by Qt's model checker: cells read in place,
// sort, grid filter, find text, footers, check and lookup columns, and edits posted to the table.

#include "platform/db/DbError.h"
#include "platform/grid/DatasetModel.h"
#include "platform/locale/Locale.h"
#include "tests/platform/GridTestData.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::grid;
using platform::db::DbError;

namespace {

// The locale settings, the model, the tester and the query are set up in a fixed order, so every
// test starts with six stored rows shown through the six columns below.
class GridModel : public ::testing::Test {
protected:
    void SetUp() override {
        // The format settings are process-wide, so they are set before any cell is formatted and
        // reset in TearDown; without the reset, later tests in the binary would see comma
        // decimals.
        platform::locale::formatSettings().decimalSeparator = QLatin1Char(',');
        platform::locale::formatSettings().thousandSeparator = QLatin1Char('.');
        platform::locale::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
        platform::locale::formatSettings().dateSeparator = QLatin1Char('.');
        // The query is attached, and the checker created, before the query opens, so the opening's
        // row insertions pass through the Fatal checker, which aborts on the first inconsistent
        // signal.
        model.setQuery(&t.query);
        tester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        t.query.open();
        model.setColumns(columns());
    }
    void TearDown() override { platform::locale::resetFormatSettings(); }

    // Column 0 counts rows, column 2 sums formatted balances, column 3 takes the latest date,
    // column 4 draws a check box, and column 5 maps keys 1 and 2 to texts, so any other key shows
    // as empty text. Columns without a caption show their field name as the header.
    static QList<GridColumn> columns() {
        QList<GridColumn> cols(6);
        cols[0].fieldName = QStringLiteral("CARIID");
        cols[0].summary = SummaryKind::Count;
        cols[1].fieldName = QStringLiteral("UNVAN");
        cols[1].caption = QStringLiteral("Ünvan");
        cols[2].fieldName = QStringLiteral("BAKIYE");
        cols[2].displayFormat = QStringLiteral("###,###,##0.00#");
        cols[2].summary = SummaryKind::Sum;
        cols[3].fieldName = QStringLiteral("TARIH");
        cols[3].summary = SummaryKind::Max;
        cols[4].fieldName = QStringLiteral("AKTIF");
        cols[4].kind = ColumnKind::Check;
        cols[5].fieldName = QStringLiteral("TUR");
        cols[5].kind = ColumnKind::Lookup;
        cols[5].lookupItems = {{1, QStringLiteral("Müşteri")}, {2, QStringLiteral("Satıcı")}};
        return cols;
    }

    // Reads CARIID from column 0 in view order, so a result like {4, 3, 1} means the row with id 4
    // is shown first. This only works while column 0 is CARIID.
    QList<int> shownIds() const {
        QList<int> ids;
        for (int r = 0; r < model.rowCount(); ++r)
            ids.append(model.data(model.index(r, 0), Qt::EditRole).toInt());
        return ids;
    }

    // Members are destroyed in reverse order: the tester goes first, then the model, then the
    // table with its query. So no member outlives what it watches.
    gridtest::AccountTable t;
    DatasetModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(GridModel, CellsShowFormattedNumbersDatesChecksAndLookupTexts) {
    ASSERT_EQ(model.rowCount(), 6);
    ASSERT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ünvan"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("CARIID"));
    struct Case {
        int row;
        int column;
        QString text;
    };
    const Case cases[] = {
        {0, 1, QStringLiteral("IŞIK TİCARET")}, {0, 2, QStringLiteral("150,50")},
        {2, 2, QStringLiteral("1.000,00")},     {1, 2, QStringLiteral("-20,00")},
        {0, 3, QStringLiteral("01.03.2024")},   {0, 4, QString()}, // a check column draws a box, no text
        {0, 5, QStringLiteral("Müşteri")},      {3, 5, QString()}, // key 3 is not in the list
        {2, 1, QStringLiteral("Çınar Yapı")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.data(model.index(c.row, c.column)).toString(), c.text) << c.row << "," << c.column;
    EXPECT_EQ(model.data(model.index(0, 4), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, 4), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
    // EditRole gives the raw double, not the "150,50" shown for DisplayRole.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole).toDouble(), 150.5);

    // A date column with a format of its own: the date, or the time of day alone.
    QList<GridColumn> cols = columns();
    // Column 1 now shows the same date field as a time of day. It is compared with the EditRole
    // value formatted the same way, so the check does not depend on the stored time.
    cols[3].displayFormat = QStringLiteral("yyyy/MM/dd");
    cols[1].fieldName = QStringLiteral("TARIH");
    cols[1].displayFormat = QStringLiteral("HH:mm");
    model.setColumns(cols);
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("2024/03/01"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(),
              model.data(model.index(0, 3), Qt::EditRole).toDateTime().toString(QStringLiteral("HH:mm")));
}

TEST_F(GridModel, SortingIsStableTurkishAndOnSeveralColumns) {
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(shownIds(), (QList<int>{4, 3, 1, 5, 2, 6}));
    // Descending gives exactly the reverse of ascending, so no two names compare equal under the
    // Turkish ordering.
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(shownIds(), (QList<int>{6, 2, 5, 1, 3, 4}));
    // Equal balances keep the order of the second key; equal keys keep the stored order.
    model.setSortOrder({{2, Qt::DescendingOrder}, {3, Qt::AscendingOrder}});
    EXPECT_EQ(shownIds(), (QList<int>{6, 3, 1, 5, 4, 2}));
    // Ids 1, 3, 4 and 6 share one AKTIF value and ids 2 and 5 the other. Each group keeps its
    // stored order, which shows the sort is stable.
    model.setSortOrder({{4, Qt::AscendingOrder}});
    EXPECT_EQ(shownIds(), (QList<int>{1, 3, 4, 6, 2, 5}));
    // A column that does not allow sorting is skipped.
    QList<GridColumn> cols = columns();
    cols[1].sorting = false;
    model.setColumns(cols);
    model.sort(1, Qt::DescendingOrder);
    // After the new columns, a sort request on the column with sorting off leaves the rows in
    // stored order.
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3, 4, 5, 6}));
    // Row 1, which holds id 2, has the lowest balance (-20,00), so it comes first. sourceRow and
    // rowOfSource map in opposite directions.
    model.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(model.sourceRow(0), 1);
    EXPECT_EQ(model.rowOfSource(1), 0);
    model.clearSort();
    EXPECT_EQ(shownIds(), (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(GridModel, GridFilterAndFindTextNarrowTheRowsAndTheFooters) {
    model.setFilterText(QStringLiteral("[BAKIYE] >= 0"));
    EXPECT_EQ(model.rowCount(), 6); // not active yet
    // Only id 2 has a negative balance, so it drops out. The footers then cover five rows.
    model.setFilterActive(true);
    EXPECT_EQ(shownIds(), (QList<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(model.summaryText(0), QStringLiteral("5"));
    EXPECT_EQ(model.summaryText(2), QStringLiteral("2.225,75"));

    struct Find {
        const char* text;
        QList<int> expected;
    };
    // Each find applies on top of the active grid filter, which is why "gıda" finds nothing and an
    // empty find still leaves id 2 hidden.
    const Find finds[] = {
        {"ış", {1, 5}},                            // Turkish folding: IŞIK and ışıklar
        {"ışık", {1, 5}},                          // narrowing
        {"ışık ltd", {5}},                         // every word must be found
        {"IŞIKLAR", {5}},       {"1.000", {3, 6}}, // the shown text of a number
        {"müşteri", {1, 3, 6}},                    // the shown text of a lookup
        {"", {1, 3, 4, 5, 6}},                     // cleared: the filter still holds
        {"gıda", {}},                              // filtered out by the grid filter
    };
    for (const Find& f : finds) {
        model.setFindText(QString::fromUtf8(f.text));
        EXPECT_EQ(shownIds(), f.expected) << f.text;
    }
    model.setFindText(QStringLiteral("ış"));
    // The find leaves ids 1 and 5, and their balances add up as 150,50 + 75,25 = 225,75. The date
    // footer is the later of their dates.
    EXPECT_EQ(model.summaryText(2), QStringLiteral("225,75"));
    EXPECT_EQ(model.summaryValue(3).toDate(), QDate(2024, 3, 1));
    model.setFindText(QString());
    model.setFilterActive(false);
    // With the filter off, the row for id 2 comes back: 2.225,75 − 20,00 = 2.205,75.
    EXPECT_EQ(model.summaryText(2), QStringLiteral("2.205,75"));

    // A filter that cannot be parsed throws DbError, and the text already set stays in force.
    EXPECT_THROW(model.setFilterText(QStringLiteral("[BAKIYE] >")), DbError);
    EXPECT_EQ(model.filterText(), QStringLiteral("[BAKIYE] >= 0")); // the previous filter stays
}

TEST_F(GridModel, TheFindTextsAreFoldedBetweenEventsAndAFindBeforeThatSeesEveryRow) {
    model.prepareFind();
    // prepareFind returns before the folding is done, so the find panel does not wait for it.
    EXPECT_FALSE(model.findIndexReady()); // nothing done yet: the panel opens at once
    model.setFindText(QStringLiteral("ltd"));
    // Setting a find text before the folding finishes still checks every row, and afterwards the
    // index is ready.
    EXPECT_TRUE(model.findIndexReady());
    EXPECT_EQ(shownIds(), (QList<int>{4, 5}));
    model.setFindText(QString());
    // A requery brings new rows and texts, so the folded index is discarded.
    t.query.requery(); // new rows, new texts
    EXPECT_FALSE(model.findIndexReady());
    model.prepareFind();
    // The folding runs between events, so qWaitFor has to spin the event loop (for up to 5000 ms)
    // before the index becomes ready.
    EXPECT_TRUE(QTest::qWaitFor([this] { return model.findIndexReady(); }, 5000));
    model.setFindText(QStringLiteral("gıda"));
    EXPECT_EQ(shownIds(), (QList<int>{2}));
}

TEST_F(GridModel, FootersAreComputedOncePerChangeNotPerRead) {
    QSignalSpy spy(&model, &DatasetModel::summariesChanged);
    for (int i = 0; i < 10; ++i) {
        model.summaryText(2);
        // i % 6 keeps the row index within the six stored rows.
        model.data(model.index(i % 6, 2));
    }
    // Repeated reads of footers or cells emit nothing, because the footers are cached.
    EXPECT_EQ(spy.count(), 0);
    model.setFindText(QStringLiteral("ltd"));
    EXPECT_EQ(spy.count(), 1);
    // A single find change recomputes the footers once. The find leaves ids 4 and 5, and their
    // balances total 75,25.
    EXPECT_EQ(model.summaryText(2), QStringLiteral("75,25"));
}

TEST_F(GridModel, TheModelFollowsTheDatasetOpenRequeryDeleteAndClose) {
    model.sort(1, Qt::AscendingOrder);
    t.insert({7, "Ada Market", "K7", 5.0, {2024, 4, 1}, false, 1});
    t.query.requery();
    ASSERT_EQ(model.rowCount(), 7);
    // "Ada Market" sorts first by name, so the active sort was applied again after the requery.
    EXPECT_EQ(shownIds().first(), 7); // the sort holds across the reopen
    t.query.locate(QStringLiteral("CARIID"), 7);
    t.query.deleteRecord();
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.summaryText(0), QStringLiteral("6"));
    t.query.close();
    EXPECT_EQ(model.rowCount(), 0);
    // With no rows, the sum footer is empty text rather than "0,00".
    EXPECT_EQ(model.summaryText(2), QString()); // no rows to sum: no footer
}

TEST_F(GridModel, EditsArePostedToTheTableAndRefusedWhereNotAllowed) {
    const QModelIndex name = model.index(1, 1);
    // The model is read-only until setEditable, and setData refuses without changing anything.
    EXPECT_FALSE(model.flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(name, QStringLiteral("X")));

    model.setEditable(true);
    EXPECT_TRUE(model.flags(name) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(1, 4)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.setData(name, QStringLiteral("İstanbul Gıda A.Ş.")));
    EXPECT_TRUE(model.setData(model.index(1, 4), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(1, 2), 99.5));
    EXPECT_EQ(model.data(name).toString(), QStringLiteral("İstanbul Gıda A.Ş."));
    // The old total was 2.205,75. Replacing id 2's −20,00 with 99,50 gives 2.205,75 + 20,00 +
    // 99,50 = 2.325,25.
    EXPECT_EQ(model.summaryText(2), QStringLiteral("2.325,25"));
    // An editor closed without a change writes nothing.
    QSignalSpy statements(&t.conn, &platform::db::Connection::willExecute);
    // Each of these writes a value the cell already holds. Row 2's name is already "Çınar Yapı",
    // so no statement reaches the connection.
    EXPECT_TRUE(model.setData(name, model.data(name, Qt::EditRole)));
    EXPECT_TRUE(model.setData(model.index(1, 4), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Çınar Yapı")));
    EXPECT_EQ(statements.count(), 0);

    // Reads the table directly to show that each accepted setData was posted, not just buffered.
    const auto stored =
        t.conn.executeQuery(QStringLiteral("SELECT UNVAN, AKTIF, BAKIYE FROM QB_1_1_CARI WHERE CARIID = 2"));
    EXPECT_EQ(stored.value(0, QStringLiteral("UNVAN")).toString(), QStringLiteral("İstanbul Gıda A.Ş."));
    EXPECT_TRUE(stored.value(0, QStringLiteral("AKTIF")).toBool());
    EXPECT_EQ(stored.value(0, QStringLiteral("BAKIYE")).toDouble(), 99.5);

    // A value the column refuses is shown as an error and nothing changes.
    platform::dialogs::ScriptedDialogs dialogs;
    EXPECT_FALSE(model.setData(model.index(1, 3), QStringLiteral("not a date")));
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The refused edit leaves the query in Browse state, and the cell still shows its stored date.
    EXPECT_EQ(t.query.state(), platform::db::Query::State::Browse);
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), QStringLiteral("15.01.2024"));

    QList<GridColumn> cols = columns();
    // A read-only column and a calculated column both lose the editable flag, even while the model
    // is editable.
    cols[1].readOnly = true;
    cols[2].calculated = true;
    model.setColumns(cols);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(GridModel, WithoutColumnsEveryFieldIsShownAndAMissingFieldIsEmpty) {
    // With no columns given, every dataset field is shown in field order. The seventh field is
    // TUR.
    model.setColumns({});
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("TUR"));
    QList<GridColumn> cols(1);
    cols[0].fieldName = QStringLiteral("YOK");
    model.setColumns(cols);
    // A column naming a field that does not exist still shows every row, but its cells have empty
    // text.
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString());
}

} // namespace

namespace {

TEST(GridModelLifetime, ADatasetDestroyedFirstLeavesAnEmptyModel) {
    gridtest::AccountTable t;
    auto query = std::make_unique<platform::db::Query>();
    query->setConnection(&t.conn);
    query->setSql(QStringLiteral("SELECT * FROM QB_1_1_CARI"));
    query->open();
    DatasetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The tester exists before setQuery, so attaching the open query is also checked.
    model.setQuery(query.get());
    EXPECT_EQ(model.rowCount(), 6);
    // Destroying the query while the model lives makes the model drop its pointer and show no
    // rows, and reads of old indexes return an invalid QVariant.
    query.reset();
    EXPECT_EQ(model.query(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
}

} // namespace

namespace {

TEST_F(GridModel, ANewRowShowsLastTakesTypingAndIsGivenUpWhenNobodyTypedIntoIt) {
    model.setEditable(true);
    // The new-record hook fills a default name, which counts as a default and not as typing.
    t.query.setOnNewRecord([this] { t.query.setValue(QStringLiteral("UNVAN"), QStringLiteral("YENİ")); });
    t.query.append();
    ASSERT_EQ(model.rowCount(), 7);
    // The appended row is shown after the six stored rows, at index 6.
    EXPECT_EQ(model.insertRow(), 6);
    EXPECT_EQ(model.data(model.index(6, 1)).toString(), QStringLiteral("YENİ"));
    EXPECT_EQ(model.summaryText(0), QStringLiteral("6")) << "footers count stored rows only";
    // Only defaults: moving away gives the row up.
    t.query.setRecNo(0);
    EXPECT_EQ(t.query.state(), platform::db::Query::State::Browse);
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(t.query.recordCount(), 6);
    // Typed into: the before-post hook may refuse it, and the typing stays.
    t.query.append();
    ASSERT_TRUE(model.setData(model.index(6, 2), 42.0));
    EXPECT_EQ(t.query.recordCount(), 6) << "typing sets the buffer only";
    bool refuse = true;
    t.query.setBeforePost([&] {
        if (refuse)
            throw DbError(QStringLiteral("olmaz"));
    });
    // The before-post hook throws, so leaving fails. The query stays in Insert state and keeps the
    // typed 42,00.
    EXPECT_THROW(t.query.setRecNo(0), DbError);
    EXPECT_EQ(t.query.state(), platform::db::Query::State::Insert);
    EXPECT_EQ(model.data(model.index(6, 2)).toString(), QStringLiteral("42,00"));
    refuse = false;
    t.query.post();
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(t.query.recordCount(), 7);
}

TEST_F(GridModel, ANewRowTheScreenDoesNotKeepIsGivenUpWhenLeftAndOneItKeepsIsPosted) {
    model.setEditable(true);
    // The screen keeps a new row only with an amount (column 2).
    t.query.setKeepNewRow([this] { return t.query.value(QStringLiteral("BAKIYE")).toDouble() != 0.0; });
    t.query.append();
    ASSERT_TRUE(model.setData(model.index(6, 1), QStringLiteral("TUTARSIZ")));
    t.query.setRecNo(0);
    EXPECT_EQ(t.query.state(), platform::db::Query::State::Browse);
    EXPECT_EQ(t.query.recordCount(), 6) << "typed into, but not kept: given up";
    t.query.append();
    ASSERT_TRUE(model.setData(model.index(6, 1), QStringLiteral("TUTARLI")));
    ASSERT_TRUE(model.setData(model.index(6, 2), 12.5));
    t.query.setRecNo(0);
    EXPECT_EQ(t.query.recordCount(), 7) << "kept: posted";
}

TEST_F(GridModel, WithoutPostingPerCellARowKeepsItsEditsUntilItIsLeft) {
    model.setEditable(true);
    // With per-cell posting off, edits stay in the row's buffer, and only moving to another row
    // posts them, once.
    model.setPostPerCell(false);
    int posts = 0;
    QObject::connect(&t.query, &platform::db::Query::afterPost, [&] { ++posts; });
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("İLK")));
    ASSERT_TRUE(model.setData(model.index(0, 2), 5.0));
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("5,00")) << "shown as typed";
    ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("İKİNCİ")));
    EXPECT_EQ(posts, 1) << "leaving the first row posted it";
    EXPECT_EQ(t.conn.executeQuery(QStringLiteral("SELECT BAKIYE FROM QB_1_1_CARI WHERE CARIID=1"))
                  .rows[0]
                  .value(0)
                  .toDouble(),
              5.0);
}

} // namespace

namespace {

// Whoever sets a value into the row being typed into (a typed cell, a screen's rule, a listener
// that converts what was typed, the writes of its post) announces exactly the cells it changed,
// once they hold the new value: the view repaints those cells, and only those.
TEST_F(GridModel, AValueSetIntoTheRowBeingTypedAnnouncesTheCellsItChanged) {
    // A calculated column that follows the amount, as a line's money follows its inputs.
    t.query.close();
    // The calculated field is added while the query is closed and is filled by the calc hook each
    // time BAKIYE changes, so doubling 21 shows 42,00.
    t.query.addCalculatedField(QStringLiteral("IKIKAT"), QMetaType::Double);
    t.query.setOnCalcFields([](platform::db::Query& q) {
        q.setValue(QStringLiteral("IKIKAT"), q.value(QStringLiteral("BAKIYE")).toDouble() * 2);
    });
    t.query.open();
    QList<GridColumn> cols = columns();
    // Copying column 2 gives the new column 6 the same number format. Its summary is set to None
    // so that it adds no footer.
    cols.append(cols[2]);
    cols.back().fieldName = QStringLiteral("IKIKAT");
    cols.back().summary = SummaryKind::None;
    model.setColumns(cols);
    model.setEditable(true);
    const int kat = 6;

    // What was announced, with the texts of its cells as a view painting them then would show.
    struct Duyuru {
        int row, first, last;
        QString texts;
        bool operator==(const Duyuru&) const = default;
    };
    std::vector<Duyuru> duyurular;
    QObject baglam; // the listeners end with the test
    // Tying the connection to baglam ends the listener when the test's scope ends. The cell texts
    // are read inside the slot, so they show whether the cells already held the new value when the
    // signal was emitted.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &baglam,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         QStringList texts;
                         for (int c = from.column(); c <= to.column(); ++c)
                             texts.append(model.data(model.index(from.row(), c)).toString());
                         duyurular.push_back({from.row(), from.column(), to.column(), texts.join('|')});
                         // A type typed into the row names it, as a unit typed converts the quantity.
                         if (t.query.isEditing() && from.column() <= 5 && 5 <= to.column())
                             t.query.setValue(QStringLiteral("UNVAN"),
                                              QStringLiteral("TÜR %1").arg(t.query.value("TUR").toInt()));
                     });
    struct Adim {
        const char* what;
        std::function<void()> act;
        std::vector<Duyuru> expected;
    };
    // Posting the row gives it id 7 and announces columns 0 through 6 at once. The date and check
    // columns have empty text.
    const Adim adimlar[] = {
        {"a new row starts", [&] { t.query.append(); }, {}},
        {"an amount typed into it",
         [&] { ASSERT_TRUE(model.setData(model.index(6, 2), 21.0)); },
         {{6, 2, 2, "21,00"}, {6, kat, kat, "42,00"}}},
        {"the same amount again", [&] { ASSERT_TRUE(model.setData(model.index(6, 2), 21.0)); }, {}},
        {"a rule sets the type, a listener the name after it",
         [&] { t.query.setValue(QStringLiteral("TUR"), 2); },
         {{6, 5, 5, "Satıcı"}, {6, 1, 1, "TÜR 2"}}},
        {"the row posted: all of it, stored now",
         [&] { t.query.post(); },
         {{6, 0, kat, "7|TÜR 2|21,00|||Satıcı|42,00"}}},
        {"a stored row a rule edits, not yet posted",
         [&] {
             t.query.setRecNo(3);
             t.query.edit();
             t.query.setValue(QStringLiteral("BAKIYE"), 7.5);
         },
         {{3, 2, 2, "7,50"}, {3, kat, kat, "15,00"}}},
    };
    for (const Adim& a : adimlar) {
        SCOPED_TRACE(a.what);
        duyurular.clear();
        a.act();
        // Fields are compared only up to the shorter list, so a missing or extra announcement
        // shows up as a size mismatch instead of an out-of-range read.
        EXPECT_EQ(duyurular.size(), a.expected.size());
        for (std::size_t i = 0; i < std::min(duyurular.size(), a.expected.size()); ++i) {
            EXPECT_EQ(duyurular[i].row, a.expected[i].row) << i;
            EXPECT_EQ(duyurular[i].first, a.expected[i].first) << i;
            EXPECT_EQ(duyurular[i].last, a.expected[i].last) << i;
            EXPECT_EQ(duyurular[i].texts, a.expected[i].texts) << i;
        }
    }
}

} // namespace
