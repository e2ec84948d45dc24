// The compact row store against a plain list of rows: the same writes must give the same reads,
// across the store's block boundaries, for every kind of cell.

#include "platform/db/JetDate.h"
#include "platform/db/RecordSet.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>

using platform::db::RecordSet;
using platform::db::RowStore;

namespace {

QList<QVariant> rowOf(int i) {
    // texts, numbers, a 64-bit number, a truth, a null, a date and bytes take turns
    switch (i % 5) {
    case 0:
        return {i, QStringLiteral("satır %1 ığüşöç").arg(i), i * 0.5};
    case 1:
        return {i, QVariant(), std::numeric_limits<qint64>::max() - i};
    case 2:
        return {i, true, QDateTime(QDate(2024, 3, 1 + i % 28), QTime(i % 24, 30))};
    case 3:
        return {i, false, QByteArray("\0ab", 3)};
    default:
        return {i, QString(), QVariant(QMetaType::fromType<QString>())}; // an empty text, a typed null
    }
}

// What the store hands back for a value put in: nulls of any type read as null.
QVariant expectedRead(const QVariant& v) {
    return v.isNull() && v.typeId() != QMetaType::QString ? QVariant() : v;
}

void expectSame(const RowStore& store, const QList<QList<QVariant>>& model, const char* step) {
    ASSERT_EQ(store.size(), model.size()) << step;
    for (int r = 0; r < model.size(); ++r) {
        for (int c = 0; c < 3; ++c) {
            const QVariant want = expectedRead(model[r][c]);
            const QVariant got = store.value(r, c);
            if (want.isNull())
                ASSERT_TRUE(got.isNull()) << step << " " << r << "," << c;
            else
                ASSERT_EQ(got, want) << step << " " << r << "," << c;
        }
    }
}

TEST(RowStoreTest, WritesAcrossBlocksReadAsAPlainListWould) {
    RowStore store;
    QList<QList<QVariant>> model;
    for (int i = 0; i < 3000; ++i) { // 9000 cells: three blocks of cells
        store.append(rowOf(i));
        model.append(rowOf(i));
    }
    expectSame(store, model, "filled");

    for (const int row : {0, 1364, 1365, 2000, 2995}) { // a row that spans two blocks among them
        store.removeAt(row);
        model.removeAt(row);
        expectSame(store, model, "removed");
    }
    for (const int row : {0, 1500, 2994}) {
        store.replace(row, rowOf(row + 7));
        model[row] = rowOf(row + 7);
    }
    expectSame(store, model, "replaced");
    store.removeAt(-1);
    store.removeAt(store.size());
    expectSame(store, model, "out of range");

    EXPECT_EQ(store.toList().size(), model.size());
    EXPECT_EQ(store[2].toList().size(), 3);
    EXPECT_TRUE(store.value(store.size()).isEmpty());
    EXPECT_FALSE(store.value(0, 3).isValid());
    int rows = 0;
    for (const RowStore::Row row : store) {
        EXPECT_EQ(row.value(0), store.value(rows, 0));
        ++rows;
    }
    EXPECT_EQ(rows, store.size());
}

TEST(RowStoreTest, EngineCellsReadAsTheirFieldTypes) {
    RecordSet rs;
    rs.fields = {{QStringLiteral("TARIH"), QMetaType::QDateTime}, {QStringLiteral("AKTIF"), QMetaType::Bool}};
    rs.rows.setColumnCount(2);
    const double day = platform::db::jet::toDayNumber(QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15)));
    rs.rows.appendDayNumber(day);
    rs.rows.appendBool(true);
    rs.rows.appendNull();
    rs.rows.appendBool(false);
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.value(0, QStringLiteral("tarih")),
              QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15))));
    EXPECT_EQ(rs.rows.storedValue(0, 0), QVariant(day)) << "matched again by the number the file holds";
    EXPECT_EQ(rs.value(0, 1), QVariant(true));
    EXPECT_FALSE(rs.value(1, 0).isValid());
    EXPECT_EQ(rs.value(1, 1), QVariant(false));
    EXPECT_FALSE(rs.value(0, QStringLiteral("YOK")).isValid());
}

} // namespace
