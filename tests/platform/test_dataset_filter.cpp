// The dataset's client-side filter and sort: the texts the grid hands over, evaluated over the
// stored rows with the Jet engine's Turkish text rules.

#include "platform/db/DatasetFilter.h"
#include "platform/db/DbError.h"
#include "tests/platform/GridTestData.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::db;

namespace {

// Turns view row indexes into the CARIID of each row, so expectations name accounts rather than
// positions; the column is found by name, so the helper does not depend on column order.
QList<int> ids(const Query& q, const QList<int>& rows) {
    QList<int> out;
    const int id = q.fieldNames().indexOf(QStringLiteral("CARIID"));
    for (int r : rows)
        out.append(q.cell(r, id).toInt());
    return out;
}

// Each test gets its own AccountTable and opens its query in SetUp, so a filter or sort set in one
// test never reaches the next.
class DatasetFilterTest : public ::testing::Test {
protected:
    void SetUp() override { t.query.open(); }
    gridtest::AccountTable t;
};

TEST_F(DatasetFilterTest, FilterTextsSelectTheRows) {
    struct Case {
        const char* filter;
        QList<int> expected;
    };
    // Expected ids are listed in stored row order. "=NULL" and "<>NULL" give the same rows as IS
    // NULL and IS NOT NULL. Only row 3 has a null KOD. A doubled quote inside a literal stands for
    // one quote, so 'O''Neil' must parse even though no row matches it. An empty filter keeps all
    // six rows.
    const Case cases[] = {
        {"[UNVAN] = 'ışık ticaret'", {1}}, // Turkish case folding: I/ı and İ/i
        {"[UNVAN] LIKE 'ış%'", {1, 5}},
        {"[UNVAN] NOT LIKE '%ltd'", {1, 2, 3, 6}},
        {"[KOD] IS NULL", {3}},
        {"[KOD] =NULL", {3}},
        {"[KOD] IS NOT NULL", {1, 2, 4, 5, 6}},
        {"[KOD] <>NULL", {1, 2, 4, 5, 6}},
        {"[KOD] <> 'K1'", {2, 4, 5, 6}}, // a null compares to nothing
        {"[BAKIYE] >= 100", {1, 3, 6}},
        {"[BAKIYE] < 0", {2}},
        {"[BAKIYE] = 75.25", {5}},
        {"[TARIH] = #2024-03-01#", {1, 4}},
        {"[TARIH] > #2024-01-31# AND [TARIH] < #2024-03-01#", {5}},
        {"[AKTIF] = True", {1, 3, 4, 6}},
        {"([AKTIF] = False OR [BAKIYE] = 1000) AND NOT [UNVAN] LIKE 'Z%'", {2, 3, 5}},
        {"[UNVAN] = 'O''Neil'", {}},
        {"", {1, 2, 3, 4, 5, 6}},
    };
    // Each pass replaces the previous filter text. datasetViewRows reads the text and the filtered
    // flag on every call, so no case leaves anything behind for the next.
    for (const Case& c : cases) {
        t.query.setFilter(QString::fromUtf8(c.filter));
        t.query.setFiltered(true);
        EXPECT_EQ(ids(t.query, datasetViewRows(t.query)), c.expected) << c.filter;
    }
    // Not filtered: the text is kept but every row is read.
    t.query.setFilter(QStringLiteral("[BAKIYE] < 0"));
    // Turning filtering off does not clear the text; datasetViewRows then returns all six rows
    // even though the kept text would select only row 2.
    t.query.setFiltered(false);
    EXPECT_EQ(datasetViewRows(t.query).size(), 6);
}

TEST_F(DatasetFilterTest, SortTextsOrderTheFilteredRows) {
    t.query.setFilter(QStringLiteral("[KOD] <>NULL"));
    t.query.setFiltered(true);
    // Keys are separated by commas and applied in order. Rows are grouped by AKTIF first, then
    // ordered by BAKIYE descending inside each group. Row 3 is absent because the KOD filter drops
    // its null.
    t.query.setSort(QStringLiteral("[AKTIF] ASC,[BAKIYE] DESC"));
    // Yes is -1, so the ticked rows come first, as Jet orders them.
    EXPECT_EQ(ids(t.query, datasetViewRows(t.query)), (QList<int>{6, 1, 4, 5, 2}));
    t.query.setFiltered(false);
    // Filtering is off and the new sort replaces the old one, so all six rows are ordered by UNVAN
    // alone.
    t.query.setSort(QStringLiteral("[UNVAN] ASC"));
    // Turkish alphabet order: C, Ç, I/ı, İ/i, Z
    EXPECT_EQ(ids(t.query, datasetViewRows(t.query)), (QList<int>{4, 3, 1, 5, 2, 6}));
    // Only row 3 has a null KOD. Nulls sort before every value, so in descending order it comes
    // last.
    t.query.setSort(QStringLiteral("[KOD] DESC"));
    EXPECT_EQ(ids(t.query, datasetViewRows(t.query)).last(), 3); // nulls first, so last descending
}

// parse takes only the text, so it can catch syntax and literal errors without knowing any
// columns. An unknown field such as [YOK] is caught only when datasetViewRows evaluates the filter
// against the query's fields.
TEST_F(DatasetFilterTest, BadTextsAreClearErrorsNotSilentResults) {
    for (const char* bad : {"[UNVAN] = ", "[UNVAN] = 'open", "[UNVAN] LIKE 5", "([BAKIYE] > 1",
                            "[BAKIYE] ? 1", "[BAKIYE] > 1 AND", "[TARIH] = #2024-13-45#"}) {
        // The last text fails on its date: month 13 and day 45 are refused while parsing, not
        // treated as no match.
        EXPECT_THROW(DatasetFilter::parse(QString::fromUtf8(bad)), DbError) << bad;
    }
    t.query.setFilter(QStringLiteral("[YOK] = 1"));
    t.query.setFiltered(true);
    EXPECT_THROW(datasetViewRows(t.query), DbError);
    // Filtering is turned off first, so each error below can only come from reading the sort text.
    t.query.setFiltered(false);
    for (const char* bad : {"[UNVAN] UP", "[YOK] ASC", "UNVAN ASC DESC"}) {
        t.query.setSort(QString::fromUtf8(bad));
        EXPECT_THROW(datasetViewRows(t.query), DbError) << bad;
    }
}

TEST_F(DatasetFilterTest, NestingPastItsDepthIsRefusedWhileLongListsStayFlat) {
    // Builds a filter nested n levels around the same comparison, in four shapes. Every shape
    // selects only row 2, the one negative balance.
    const auto repeat = [](const char* piece, int n) { return QString::fromUtf8(piece).repeated(n); };
    struct Shape {
        const char* what;
        std::function<QString(int)> filter; // n levels deep around "[BAKIYE] < 0"
    } shapes[] = {
        {"brackets", [&](int n) { return repeat("(", n) + "[BAKIYE] < 0" + repeat(")", n); }},
        {"NOT", [&](int n) { return repeat("NOT ", n) + "[BAKIYE] < 0"; }},
        // The grid's own shape: each column filter brackets what was there before.
        {"column filters",
         [&](int n) { return repeat("(", n) + "[BAKIYE] < 0" + repeat(") AND [KOD] <> 'x'", n); }},
        {"NOT and brackets",
         [&](int n) {
             // Each "NOT (" adds two levels, a NOT and a bracket, and an odd n adds one bare NOT.
             // For n = 256 that is 128 pairs. For n = 257 it is 128 pairs plus one NOT, which is
             // one level past the limit.
             return repeat("NOT (", n / 2) + repeat("NOT ", n % 2) + "[BAKIYE] < 0" + repeat(")", n / 2);
         }},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        t.query.setFiltered(true);
        // 256 levels is the deepest accepted and must still evaluate to row 2.
        t.query.setFilter(s.filter(256));
        EXPECT_EQ(ids(t.query, datasetViewRows(t.query)), QList<int>{2});
        // Both one level past the limit and far past it must be refused with the same depth
        // message.
        for (int deeper : {257, 100000}) {
            t.query.setFilter(s.filter(deeper));
            try {
                datasetViewRows(t.query);
                // ADD_FAILURE does not end the test, so the remaining depths and shapes still run
                // after a miss.
                ADD_FAILURE() << deeper << " levels parsed";
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), "Filtre ifadesi çok derin: en çok 256 düzey iç içe parantez ya da NOT "
                                       "olabilir.");
            }
        }
    }

    // A long list of alternatives is one level, however long: read, copied and evaluated flat.
    QStringList alternatives;
    // Ids run from 20000 down to 1. All of them joined by OR form one level of nesting, not 20000.
    for (int id = 20000; id > 0; --id)
        alternatives << QStringLiteral("[CARIID] = %1").arg(id);
    const QString some = "(" + alternatives.join(" OR ") + ") AND NOT [BAKIYE] < 0";
    // The filter is parsed directly and then copied. fieldNames lists each field once, in
    // first-seen order, so 20000 mentions of CARIID still give one entry before BAKIYE.
    const DatasetFilter copy = DatasetFilter::parse(some);
    EXPECT_EQ(DatasetFilter(copy).fieldNames(), (QStringList{"CARIID", "BAKIYE"}));
    t.query.setFilter(some);
    // Every stored id is among the alternatives, so only NOT [BAKIYE] < 0 removes a row: row 2.
    EXPECT_EQ(ids(t.query, datasetViewRows(t.query)), (QList<int>{1, 3, 4, 5, 6}));
    // The first 19998 entries are ids 20000 down to 3, so rows 1 and 2 drop out.
    t.query.setFilter(alternatives.mid(0, 19998).join(" OR ")); // ids 3 to 20000
    EXPECT_EQ(ids(t.query, datasetViewRows(t.query)), (QList<int>{3, 4, 5, 6}));
}

// sortText writes each key as "[field] ASC" or "[field] DESC", joined by commas with no blank.
// parseSortText reads that text back with the same order and direction; the second member of
// SortKey is the descending flag.
TEST(SortText, RoundTripsKeysInOrder) {
    const QList<SortKey> keys = {{QStringLiteral("TARIH"), false}, {QStringLiteral("EVRAKNO"), true}};
    EXPECT_EQ(sortText(keys), QStringLiteral("[TARIH] ASC,[EVRAKNO] DESC"));
    const QList<SortKey> back = parseSortText(sortText(keys));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1].field, QStringLiteral("EVRAKNO"));
    EXPECT_TRUE(back[1].descending);
    EXPECT_FALSE(back[0].descending);
}

} // namespace
