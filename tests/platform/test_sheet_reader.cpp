// The .xls reader against workbooks that two independent writers make at test time: the sheet
// list, the header names, the cells with their types, the stored results of formula cells, and a
// shared-string table long enough to continue over several records, and texts holding a NUL, which
// come whole rather than cut short at it. Every workbook is read through the reader process, as the
// program reads it; one that makes FreeXL read outside its buffers, or a reader that crashes, is a
// workbook that cannot be read.

#include "platform/sheet/SheetReader.h"
#include "platform/tablesource/ProcessTableSource.h"
#include "tests/support/SheetWriter.h"
#include "tests/support/TestEnv.h"

#include "platform/Error.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The reader the build makes, for every test of the binary.
class ReaderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { platform::tablesource::setReaderProgramForTests(testenv::readerProgram()); }
    void TearDown() override { platform::tablesource::setReaderProgramForTests(QString()); }
};
[[maybe_unused]] ::testing::Environment* const kReader =
    ::testing::AddGlobalTestEnvironment(new ReaderEnvironment);

using platform::sheet::CellType;
using platform::sheet::Workbook;
using testenv::SheetCell;
using testenv::TestSheet;

enum class Writer { Xlwt, Ssconvert };

class SheetReader : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override {
        const QString missing =
            GetParam() == Writer::Xlwt ? testenv::xlwtMissing() : testenv::ssconvertMissing();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
    }
    QString write(const QList<TestSheet>& sheets) {
        const QString path = dir.file(QStringLiteral("kitap.xls"));
        QFile::remove(path);
        if (GetParam() == Writer::Xlwt)
            testenv::writeWithXlwt(path, sheets);
        else
            testenv::writeWithSsconvert(path, sheets);
        return path;
    }
    testenv::ProgramFolder dir;
};

TEST_P(SheetReader, SheetsHeadersAndTypedCells) {
    const QString path = write({{QStringLiteral("Cariler"),
                                 {{"Kod", "Ünvan", "Borç", "", "Tel"},
                                  {"K-1", "ŞİŞLİ ÇİÇEKÇİLİK ığüşöç", 1234.5, SheetCell(), 2125550000.0},
                                  {7, SheetCell(), "1.234,50"},
                                  {},
                                  {SheetCell(), "SON SATIR"}}},
                                {QStringLiteral("İkinci Sayfa"), {{"A"}}}});
    const auto wb = Workbook::open(path);
    EXPECT_EQ(wb->sheetNames(), (QStringList{QStringLiteral("Cariler"), QStringLiteral("İkinci Sayfa")}));
    const platform::sheet::Sheet s = wb->readSheet(0);
    EXPECT_EQ(s.name, QStringLiteral("Cariler"));
    EXPECT_EQ(s.columns, (QStringList{"Kod", "Ünvan", "Borç", "F4", "Tel"}))
        << "an empty header is F + its number";
    ASSERT_EQ(s.rows.size(), 4) << "the empty row in the middle counts, nothing after the last value";
    for (const auto& row : s.rows)
        EXPECT_EQ(row.size(), 5);
    EXPECT_EQ(s.rows[0][0].type, CellType::Text);
    EXPECT_EQ(s.rows[0][1].text, QStringLiteral("ŞİŞLİ ÇİÇEKÇİLİK ığüşöç"));
    EXPECT_EQ(s.rows[0][2].type, CellType::Number);
    EXPECT_DOUBLE_EQ(s.rows[0][2].number, 1234.5);
    EXPECT_DOUBLE_EQ(s.rows[0][4].number, 2125550000.0);
    EXPECT_EQ(s.rows[1][0].type, CellType::Number);
    EXPECT_DOUBLE_EQ(s.rows[1][0].number, 7);
    EXPECT_TRUE(s.rows[1][1].isEmpty());
    EXPECT_EQ(s.rows[1][2].type, CellType::Text);
    EXPECT_EQ(s.rows[1][2].text, QStringLiteral("1.234,50")) << "a text stays a text";
    EXPECT_TRUE(s.rows[2][1].isEmpty());
    EXPECT_EQ(s.rows[3][1].text, QStringLiteral("SON SATIR"));

    const platform::sheet::Sheet second = wb->readSheet(1);
    EXPECT_EQ(second.columns, QStringList{"A"});
    EXPECT_TRUE(second.rows.isEmpty());
    EXPECT_FALSE(testenv::messageOf([&] { wb->readSheet(2); }).isEmpty());
}

TEST_P(SheetReader, LongSharedStringsContinueOverSeveralRecords) {
    TestSheet s{QStringLiteral("Uzun"), {{"Ünvan"}}};
    for (int i = 0; i < 120; ++i)
        s.rows.append({QStringLiteral("CARİ %1 ").arg(i) + QString(150, QChar(u'Ş'))});
    const auto wb = Workbook::open(write({s}));
    const platform::sheet::Sheet read = wb->readSheet(0);
    ASSERT_EQ(read.rows.size(), 120);
    for (int i : {0, 50, 119})
        EXPECT_EQ(read.rows[i][0].text, s.rows[i + 1][0].text) << i;
}

TEST(SheetReaderFormulas, AFormulaCellGivesItsStoredResult) {
    if (const QString missing = testenv::ssconvertMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    testenv::ProgramFolder dir;
    const QString path = dir.file(QStringLiteral("formul.xls"));
    testenv::writeWithSsconvert(path, {{QStringLiteral("Sayfa1"),
                                        {{"Ünvan", "Borç"},
                                         {SheetCell::formula(QStringLiteral("\"ÇAĞ\"&\"RI\"")),
                                          SheetCell::formula(QStringLiteral("10*2+0.5"))},
                                         {SheetCell::formula(QStringLiteral("1=1")), 3}}}});
    const platform::sheet::Sheet s = Workbook::open(path)->readSheet(0);
    ASSERT_EQ(s.rows.size(), 2);
    EXPECT_EQ(s.rows[0][0].type, CellType::Text);
    EXPECT_EQ(s.rows[0][0].text, QStringLiteral("ÇAĞRI"));
    EXPECT_EQ(s.rows[0][1].type, CellType::Number);
    EXPECT_DOUBLE_EQ(s.rows[0][1].number, 20.5);
    EXPECT_EQ(s.rows[1][0].type, CellType::Boolean);
    EXPECT_DOUBLE_EQ(s.rows[1][0].number, 1.0);
}

// A NUL inside a text: FreeXL ends the text there, the reader gives it whole so that the import can
// refuse it, also where the text goes on in the next record of the shared strings and where it is
// kept in 16-bit characters. Texts without one read as before.
TEST(SheetReaderNul, ATextHoldingANulComesWhole) {
    if (const QString missing = testenv::xlwtMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    testenv::ProgramFolder dir;
    const QString path = dir.file(QStringLiteral("nul.xls"));
    const QString nul(QChar(0));
    TestSheet sheet{QStringLiteral("Sayfa1"), {{"Ünvan", "Not"}}};
    sheet.rows.append({SheetCell(QStringLiteral("AB") + nul + QStringLiteral("CD")), "düz"});
    sheet.rows.append({SheetCell(QStringLiteral("İŞ") + nul + QStringLiteral("Ğ")), SheetCell(nul)});
    // Enough text before it that the last one's characters go on in a CONTINUE record.
    for (int i = 0; i < 60; ++i)
        sheet.rows.append({QStringLiteral("CARİ %1 ").arg(i) + QString(150, QChar(u'Ş')), "x"});
    const QString uzun = QString(3000, QChar(u'Ç')) + nul + QString(3000, QChar(u'a'));
    sheet.rows.append({SheetCell(uzun), "son"});
    testenv::writeWithXlwt(path, {sheet});

    const platform::sheet::Sheet s = Workbook::open(path)->readSheet(0);
    ASSERT_EQ(s.rows.size(), sheet.rows.size() - 1);
    EXPECT_EQ(s.rows[0][0].type, CellType::Text);
    EXPECT_EQ(s.rows[0][0].text, QStringLiteral("AB") + nul + QStringLiteral("CD"));
    EXPECT_EQ(s.rows[0][1].text, QStringLiteral("düz"));
    EXPECT_EQ(s.rows[1][0].text, QStringLiteral("İŞ") + nul + QStringLiteral("Ğ"));
    EXPECT_EQ(s.rows[1][1].text, nul);
    EXPECT_EQ(s.rows[2][0].text, QStringLiteral("CARİ 0 ") + QString(150, QChar(u'Ş')));
    EXPECT_EQ(s.rows.last()[0].text.size(), uzun.size());
    EXPECT_EQ(s.rows.last()[0].text, uzun);
    EXPECT_EQ(s.rows.last()[1].text, QStringLiteral("son"));
}

INSTANTIATE_TEST_SUITE_P(Writers, SheetReader, ::testing::Values(Writer::Xlwt, Writer::Ssconvert),
                         [](const auto& info) {
                             return std::string(info.param == Writer::Xlwt ? "Xlwt" : "Ssconvert");
                         });

TEST(SheetReaderFiles, AnExcel2007FileAMissingOneAndAnotherKindAreRefusedInWords) {
    testenv::ProgramFolder dir;
    const QString xlsx = dir.file(QStringLiteral("yeni.xls"));
    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("PK\x03\x04", 4) + QByteArray(" not really a zip"));
    f.close();
    EXPECT_TRUE(testenv::messageOf([&] { Workbook::open(xlsx); }).contains(QStringLiteral("(.xlsx)")))
        << "by content, whatever the name says";
    EXPECT_TRUE(testenv::messageOf([&] {
                    Workbook::open(dir.file(QStringLiteral("yok.xls")));
                }).contains(QStringLiteral("Dosya bulunamadı")));
    const QString text = dir.file(QStringLiteral("metin.xls"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("Ünvan;Borç\r\nA;1\r\n");
    t.close();
    EXPECT_TRUE(testenv::messageOf([&] {
                    Workbook::open(text);
                }).startsWith(QStringLiteral("Excel dosyası okunamadı")));
}

TEST(SheetReaderFiles, ADamagedWorkbookIsRefusedOrReadButNeverReadOutsideItself) {
    if (const QString missing = testenv::ssconvertMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    testenv::ProgramFolder dir;
    const QString good = dir.file(QStringLiteral("saglam.xls"));
    TestSheet s{QStringLiteral("Sayfa1"), {{"Ünvan", "Borç"}}};
    for (int i = 0; i < 40; ++i)
        s.rows.append({QStringLiteral("CARİ %1").arg(i), SheetCell::formula(QStringLiteral("%1*2").arg(i))});
    testenv::writeWithSsconvert(good, {s});
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    const QString bad = dir.file(QStringLiteral("bozuk.xls"));
    const auto tryRead = [&](const QByteArray& content) {
        QFile out(bad);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        out.close();
        try {
            const auto wb = Workbook::open(bad);
            for (int i = 0; i < wb->sheetNames().size(); ++i)
                wb->readSheet(i);
        } catch (const platform::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Excel dosyası okunamadı")))
                << e.message().toStdString();
        }
    };
    for (qsizetype length :
         {qsizetype(0), qsizetype(100), qsizetype(600), bytes.size() / 2, bytes.size() - 1})
        tryRead(bytes.left(length));
    // Damage spread over the header, the tables and the workbook stream.
    for (qsizetype at = 0; at + 8 < bytes.size(); at += bytes.size() / 37) {
        QByteArray damaged = bytes;
        for (int i = 0; i < 8; ++i)
            damaged[at + i] = char(0xFF);
        tryRead(damaged);
    }
}

TEST(SheetReaderFiles, AWorkbookThatBreaksFreeXlOrItsReaderIsUnreadable) {
    // A file the fuzzer found: FreeXL's opening reads past a buffer of its own (the sanitizer's
    // report), so it is read in the reader process only. Whatever the reader does with it, the
    // program gets a message.
    const QString found = testenv::fixture(QStringLiteral("xls/freexl-reads-past-a-stack-buffer.xls"));
    EXPECT_TRUE(testenv::messageOf([&] {
                    Workbook::open(found);
                }).startsWith(QStringLiteral("Excel dosyası okunamadı")));

    // A reader that crashes in the middle of a workbook.
    testenv::ProgramFolder dir;
    const QString path = dir.file(QStringLiteral("kitap.xls"));
    testenv::writeWithXlwt(path, {{QStringLiteral("Sayfa1"), {{"Ünvan"}, {"A"}}}});
    const QString script = dir.file(QStringLiteral("okuyucu.sh"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf 'W\\001\\000\\000\\000'; kill -SEGV $$\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::tablesource::setReaderProgramForTests(script);
    const QString message = testenv::messageOf([&] { Workbook::open(path); });
    platform::tablesource::setReaderProgramForTests(testenv::readerProgram());
    EXPECT_EQ(message, QStringLiteral(
                           "Excel dosyası okunamadı: %1\rDosya bozuk ya da desteklenmeyen bir Excel dosyası.")
                           .arg(path));
    // The same file through the genuine reader reads.
    EXPECT_EQ(Workbook::open(path)->readSheet(0).rows.value(0).value(0).text, QStringLiteral("A"));
}

} // namespace
