// The stream the reader process hands back: every kind of value written by the reader's side comes
// back the same, and a stream that is cut, malformed, of the other kind or over a limit is the
// caller's "unreadable" error, never a short table; the reader's own error text passes through.

#include "platform/Error.h"
#include "platform/tablesource/TableStream.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdio>

using namespace platform::tablesource;

namespace {

// Passed in as the caller's error text; every stream that does not hold together must produce
// exactly this message, never a partial table.
const QString kUnreadable = QStringLiteral("okunamadı");

// What the writer puts into a C stream, as bytes.
template <typename Write> QByteArray written(Write write) {
    // The writer fills a tmpfile; its size comes from ftell after the flush, and the bytes are
    // read back after a rewind. w.ok() must still be true afterwards, so a failing write fails the
    // test using it.
    std::FILE* f = std::tmpfile();
    TableStreamWriter w(f);
    write(w);
    std::fflush(f);
    const long size = std::ftell(f);
    std::rewind(f);
    QByteArray out(size, '\0');
    EXPECT_EQ(std::fread(out.data(), 1, size_t(size), f), size_t(size));
    std::fclose(f);
    EXPECT_TRUE(w.ok());
    return out;
}

// Little-endian 32-bit values, as the hand-built streams below use for counts and lengths.
QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A length-prefixed text: str("A") is the bytes 01 00 00 00 'A'.
QByteArray str(const QByteArray& s) {
    return u32(quint32(s.size())) + s;
}

// The values reach the ends of the date range, milliseconds, the smallest qint64, an empty text
// and bytes holding a zero; typeId is compared as well as the value, so a qint64 coming back as a
// double fails even when equal.
TEST(TableStream, EveryKindOfValueComesBackTheSame) {
    const QStringList columns{"Sn", "Unvan", "Tutar", "Tarih", "Aktif", "Resim", "Bos", "Saat"};
    const QList<QVariantList> rows{
        {qint64(1), QStringLiteral("ŞİĞ Ltd. \"çift\" tırnak"), 1234.5,
         QDateTime(QDate(632, 1, 1), QTime(0, 0)), true, QByteArray("\x00\xFF\x01", 3), QVariant(),
         QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59, 999))},
        {qint64(-9223372036854775807LL - 1), QString(""), -0.0001,
         QDateTime(QDate(9999, 12, 31), QTime(12, 0)), false, QByteArray(), QVariant(), QVariant()},
    };
    const QByteArray stream = written([&](TableStreamWriter& w) {
        w.columns(columns);
        for (const QVariantList& r : rows)
            w.row(r);
        w.end();
    });
    const StreamedTable t = parseTable(stream, kUnreadable);
    EXPECT_EQ(t.columns, columns);
    ASSERT_EQ(t.rows.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            SCOPED_TRACE(columns[c].toStdString());
            EXPECT_EQ(t.rows[r][c].typeId(), rows[r][c].typeId());
            EXPECT_EQ(t.rows[r][c], rows[r][c]);
        }
    // An invalid date goes as a null.
    const StreamedTable one = parseTable(written([](TableStreamWriter& w) {
                                             w.columns({"T"});
                                             w.row({QDateTime()});
                                             w.end();
                                         }),
                                         kUnreadable);
    EXPECT_TRUE(one.rows.at(0).at(0).isNull());

    // The empty name must come back as an empty entry, not be dropped.
    const QStringList names{"KasaTanim", "KasaHareket", "Umsätze", ""};
    EXPECT_EQ(parseTableNames(written([&](TableStreamWriter& w) {
                                  w.tableNames(names);
                                  w.end();
                              }),
                              kUnreadable),
              names);
}

// As the hand-built streams show: 'C' starts a table with a column count and names, 'R' a row with
// one tagged value per column ('N' null, 'I' eight bytes, 'S' a text), 'E' the end, 'X' an error
// text and 'L' a list of names.
TEST(TableStream, TheReadersErrorPassesThroughAndAnythingElseIsUnreadable) {
    const QByteArray error = written([](TableStreamWriter& w) {
        w.error(QStringLiteral("Kaynak veri dosyasında \"ChKart\" tablosu yok."));
    });
    EXPECT_EQ(testenv::messageOf([&] { parseTableNames(error, kUnreadable); }),
              QStringLiteral("Kaynak veri dosyasında \"ChKart\" tablosu yok."));
    EXPECT_EQ(testenv::messageOf([&] { parseTable(error, kUnreadable); }),
              QStringLiteral("Kaynak veri dosyasında \"ChKart\" tablosu yok."));
    // An error after some rows: the error, not the rows.
    EXPECT_EQ(testenv::messageOf(
                  [&] { parseTable("C" + u32(1) + str("A") + "RN" + "X" + str("yarıda"), kUnreadable); }),
              QStringLiteral("yarıda"));

    // A valid table of columns A and B with one row, an integer of eight 0x01 bytes and the text
    // "x", so each case below differs from a readable stream only by its damage.
    const QByteArray table =
        "C" + u32(2) + str("A") + str("B") + "R" + "I" + QByteArray(8, '\1') + "S" + str("x") + "E";
    ASSERT_EQ(parseTable(table, kUnreadable).rows.size(), 1);
    struct Case {
        const char* name;
        QByteArray stream;
    };
    // "cut in a value" drops the last four bytes, 00 00 'x' 'E', leaving the length of "x" half
    // written; a time of 86400000 ms is one whole day, so times must be below it, and a Yes/No
    // byte other than 0 or 1 is refused.
    const Case tables[] = {
        {"empty", QByteArray()},
        {"no end", table.chopped(1)},
        {"cut in a value", table.left(table.size() - 4)},
        {"bytes after the end", table + "E"},
        {"a row after the end", table + "RNN"},
        {"names instead of a table", "L" + u32(0) + "E"},
        {"unknown record", "C" + u32(1) + str("A") + "Q" + "E"},
        {"unknown value", "C" + u32(1) + str("A") + "RZ" + "E"},
        {"text longer than the stream", "C" + u32(1) + str("A") + "RS" + u32(0xFFFFFFFF) + "E"},
        {"name longer than the stream", "C" + u32(1) + u32(1000) + "AB" + "E"},
        {"more columns than allowed", "C" + u32(kMaxStreamNames + 1) + "E"},
        {"Yes/No of 2", "C" + u32(1) + str("A") + "RB\2" + "E"},
        {"date out of range",
         "C" + u32(1) + str("A") + "RT" + QByteArray::fromHex("ffffffffffffff7f") + u32(0) + "E"},
        {"time past the day", "C" + u32(1) + str("A") + "RT" + QByteArray(8, '\0') + u32(86400000) + "E"},
        {"empty error text", "X" + str("")},
        {"bytes after the error", "X" + str("hata") + "E"},
    };
    for (const Case& c : tables) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testenv::messageOf([&] { parseTable(c.stream, kUnreadable); }), kUnreadable);
    }
    // Name lists are checked the same way: cut, over the limit, without their end, or of the table
    // kind.
    const Case lists[] = {
        {"empty", QByteArray()},          {"a table instead of names", table},
        {"cut", "L" + u32(2) + str("A")}, {"more names than allowed", "L" + u32(kMaxStreamNames + 1)},
        {"no end", "L" + u32(0)},
    };
    for (const Case& c : lists) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testenv::messageOf([&] { parseTableNames(c.stream, kUnreadable); }), kUnreadable);
    }
}

// The sheets of a workbook: each with its name, read or refused alone, dates and times of day as
// their own kinds.
TEST(TableStream, SeveralTablesComeBackEachWithItsRowsOrItsError) {
    // 'W' starts a list of parts with a count; each part is a name, then a table ending in 'E' or
    // an error 'X'. partError ends its part without partEnd.
    const QByteArray stream = written([](TableStreamWriter& w) {
        w.tablesStart(3);
        w.part(QStringLiteral("Cariler"));
        w.columns({"Ünvan", "Gün", "Saat"});
        // The literal keeps the NUL between A and B, so the text must pass with it rather than
        // stop there.
        w.row({QStringLiteral("A\0B"), QDate(2024, 3, 1), QTime(13, 45, 10)});
        // A null QDate and QTime come back as nulls while keeping their column's place.
        w.row({QVariant(), QDate(), QTime()});
        w.partEnd();
        w.part(QStringLiteral("Bozuk"));
        w.partError(QStringLiteral("sayfa okunamadı"));
        w.part(QStringLiteral("Boş"));
        w.columns({});
        w.partEnd();
        w.end();
    });
    // Parts come back in the order written, a failed one holding its error and an empty table.
    const QList<StreamedPart> parts = parseTables(stream, kUnreadable);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].name, QStringLiteral("Cariler"));
    EXPECT_TRUE(parts[0].error.isEmpty());
    ASSERT_EQ(parts[0].table.rows.size(), 2);
    EXPECT_EQ(parts[0].table.rows[0],
              (QVariantList{QStringLiteral("A\0B"), QDate(2024, 3, 1), QTime(13, 45, 10)}));
    EXPECT_EQ(parts[0].table.rows[0][1].typeId(), QMetaType::QDate);
    EXPECT_EQ(parts[0].table.rows[0][2].typeId(), QMetaType::QTime);
    for (const QVariant& v : parts[0].table.rows[1])
        EXPECT_TRUE(v.isNull());
    EXPECT_EQ(parts[1].name, QStringLiteral("Bozuk"));
    EXPECT_EQ(parts[1].error, QStringLiteral("sayfa okunamadı"));
    EXPECT_TRUE(parts[2].error.isEmpty());
    EXPECT_TRUE(parts[2].table.rows.isEmpty());

    // The reader's error for the whole file, and streams that do not hold together.
    EXPECT_EQ(testenv::messageOf([&] { parseTables("X" + str("dosya açılamadı"), kUnreadable); }),
              QStringLiteral("dosya açılamadı"));
    struct Case {
        const char* name;
        QByteArray stream;
    };
    // parseTables refuses a single-table stream as well as lists whose count, ends or kinds do not
    // match; 'd' is a date of eight bytes and 't' a time of four.
    const Case cases[] = {
        {"cut", stream.chopped(1)},
        {"fewer parts than counted", "W" + u32(2) + str("A") + "C" + u32(0) + "E" + "E"},
        {"a part without its end", "W" + u32(1) + str("A") + "C" + u32(0) + "RE"},
        {"a part of another kind", "W" + u32(1) + str("A") + "L" + u32(0) + "E"},
        {"an empty error of a part", "W" + u32(1) + str("A") + "X" + str("") + "E"},
        {"a single table", "C" + u32(0) + "E"},
        {"more parts than allowed", "W" + u32(kMaxStreamNames + 1)},
        {"a day out of range", "W" + u32(1) + str("A") + "C" + u32(1) + str("G") + "Rd" +
                                   QByteArray::fromHex("ffffffffffffff7f") + "E" + "E"},
        {"a time past the day",
         "W" + u32(1) + str("A") + "C" + u32(1) + str("S") + "Rt" + u32(86400000) + "E" + "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testenv::messageOf([&] { parseTables(c.stream, kUnreadable); }), kUnreadable);
    }
    // The cells of all the sheets count against one limit.
    const QByteArray two = "W" + u32(2) + str("A") + "C" + u32(1) + str("x") + "RN" + "RN" + "E" + str("B") +
                           "C" + u32(1) + str("y") + "RN" + "E" + "E";
    EXPECT_EQ(parseTables(two, kUnreadable, 3).size(), 2);
    EXPECT_EQ(testenv::messageOf([&] { parseTables(two, kUnreadable, 2); }), kUnreadable);
}

TEST(TableStream, MoreCellsThanTheLimitAreRefusedBeforeTheyAreKept) {
    // Null cells cost a byte each in the stream but a value each in memory.
    const int width = 10;
    const qsizetype limit = 1000;
    QByteArray s = "C" + u32(width);
    for (int c = 0; c < width; ++c)
        s += str(QByteArray::number(c));
    const QByteArray row = "R" + QByteArray(width, 'N');
    const QByteArray body = row.repeated(limit / width);
    EXPECT_EQ(parseTable(s + body + "E", kUnreadable, limit).rows.size(), limit / width);
    EXPECT_EQ(testenv::messageOf([&] { parseTable(s + body + row + "E", kUnreadable, limit); }), kUnreadable);
    // Rows of no columns count as well: a stream of nothing but row marks.
    EXPECT_EQ(parseTable("C" + u32(0) + QByteArray(limit, 'R') + "E", kUnreadable, limit).rows.size(), limit);
    EXPECT_EQ(testenv::messageOf(
                  [&] { parseTable("C" + u32(0) + QByteArray(limit + 1, 'R') + "E", kUnreadable, limit); }),
              kUnreadable);
    // A stream past the byte limit is refused before it is read.
    EXPECT_EQ(testenv::messageOf([&] { parseTableNames(QByteArray(kMaxStreamBytes + 1, 'E'), kUnreadable); }),
              kUnreadable);
}

} // namespace
