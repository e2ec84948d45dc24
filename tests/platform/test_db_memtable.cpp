// The in-memory table: rows appended by field name, read back from the first row to the end as a
// dataset is, and refused values that would not fit.

#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

namespace {

using platform::db::DbError;
using platform::db::MemTable;

TEST(MemTable, ReadsItsRowsFromTheCurrentOneToTheEnd) {
    MemTable t;
    // Each field is a name, a type and a size; the size 5 on UNVAN is what the seven-character
    // "too long" value in the next test exceeds.
    t.setFields(
        {{QStringLiteral("CARIID"), QMetaType::Int, 0}, {QStringLiteral("UNVAN"), QMetaType::QString, 5}});
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof());
    // With no rows there is no current row, so reading a field throws rather than giving a null
    // value.
    EXPECT_THROW(t.value(QStringLiteral("CARIID")), DbError);

    // Names match without regard to case, and the text "7" is turned into the Int field's type, as
    // the typeId check below shows.
    t.appendRecord(
        {{QStringLiteral("UNVAN"), QStringLiteral("BİR")}, {QStringLiteral("cariid"), QStringLiteral("7")}});
    t.appendRecord({{QStringLiteral("CARIID"), 8}});
    EXPECT_EQ(t.recNo(), 1); // the appended row is current
    // A field left out of appendRecord reads as null in that row.
    EXPECT_TRUE(t.value(QStringLiteral("UNVAN")).isNull());

    QList<int> ids;
    for (t.first(); !t.eof(); t.next())
        ids.append(t.value(QStringLiteral("CARIID")).toInt());
    EXPECT_EQ(ids, (QList<int>{7, 8}));
    EXPECT_EQ(t.value(QStringLiteral("CARIID")).typeId(), QMetaType::Int);

    t.last();
    t.prior();
    EXPECT_EQ(t.value(QStringLiteral("UNVAN")).toString(), QStringLiteral("BİR"));
    t.prior();
    EXPECT_TRUE(t.bof());

    t.emptyTable();
    EXPECT_TRUE(t.isEmpty());
    // emptyTable drops the rows but keeps the field list in its order.
    EXPECT_EQ(t.fieldNames(), (QStringList{QStringLiteral("CARIID"), QStringLiteral("UNVAN")}));
}

TEST(MemTable, RefusesWhatDoesNotFitAndKeepsItsRows) {
    MemTable t;
    t.setFields(
        {{QStringLiteral("CARIID"), QMetaType::Int, 0}, {QStringLiteral("UNVAN"), QMetaType::QString, 5}});
    t.appendRecord({{QStringLiteral("CARIID"), 1}});
    struct Case {
        const char* what;
        QList<QPair<QString, QVariant>> values;
    } cases[] = {
        {"unknown field", {{QStringLiteral("YOK"), 1}}},
        {"too long", {{QStringLiteral("UNVAN"), QStringLiteral("ALTI HR")}}},
        {"not a number", {{QStringLiteral("CARIID"), QVariant::fromValue(QStringList{})}}},
    };
    // After each refused append the count must still be 1, so a bad value adds no partial row.
    for (const Case& c : cases) {
        EXPECT_THROW(t.appendRecord(c.values), DbError) << c.what;
        EXPECT_EQ(t.recordCount(), 1) << c.what;
    }
}

} // namespace
