// The older products' Access files through libmdb, over the genuine Jet 4 and Jet 3 files of the
// fixtures (copied first): the table list, the column names, every row against what mdb-export
// prints where its text is right, dates by their stored day number from year 632 to 9999, a table
// name that is not ASCII, Jet 3 text read as Turkish, the numeric locale left as it was, and the
// refusals. Then the same files through the reader process, which gives the same tables and rows,
// and a file that crashes libmdb, which ends only the reader; and readers that go wrong.

#include "platform/Error.h"
#include "platform/mdb/MdbTableSource.h"
#include "platform/tablesource/ProcessTableSource.h"
#include "platform/tablesource/TableSource.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

using platform::mdb::MdbTableSource;
using platform::tablesource::ProcessTableSource;
using platform::tablesource::Table;

// mdb-export's CSV: fields split on commas, quoted texts with doubled quotes and line breaks.
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += ch;
                ++i;
            } else if (ch == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (ch == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += ch;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

class MdbTableSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A fresh copy of the fixture in the test's folder.
    QString copy(const QString& name) {
        const QString target = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("jet/") + name), target));
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    // What mdb-export prints for the table (header first), dates as ISO texts.
    static QList<QStringList> oracle(const QString& file, const QString& table,
                                     const QStringList& extra = {}) {
        QProcess p;
        QStringList args{QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
                         QStringLiteral("%Y-%m-%d %H:%M:%S")};
        p.start(QStringLiteral("mdb-export"), args << extra << file << table);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            ADD_FAILURE() << "mdb-export failed: " << p.errorString().toStdString();
            return {};
        }
        return parseCsv(QString::fromUtf8(p.readAllStandardOutput()));
    }

    static QStringList tablesOracle(const QString& file) {
        QProcess p;
        p.start(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            ADD_FAILURE() << "mdb-tables failed";
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Every row of the table, each value as mdb-export would print a text or a whole number.
    static QList<QVariantList> rowsOf(Table& t) {
        QList<QVariantList> out;
        while (t.next()) {
            QVariantList r;
            for (const QString& c : t.columnNames())
                r << t.value(c);
            out << r;
        }
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(MdbTableSourceTest, AJet4FileListsItsTableAndColumns) {
    MdbTableSource src(copy(QStringLiteral("DateTestDatabase.mdb")));
    EXPECT_FALSE(src.isJet3());
    EXPECT_EQ(src.tableNames(), QStringList{QStringLiteral("DateTest")});
    const auto t = src.openTable(QStringLiteral("datetest"));
    EXPECT_EQ(
        t->columnNames(),
        oracle(dir.filePath(QStringLiteral("DateTestDatabase.mdb")), QStringLiteral("DateTest")).value(0));
}

TEST_F(MdbTableSourceTest, DatesComeFromTheStoredDayNumberFromYear632To9999) {
    const QString file = copy(QStringLiteral("DateTestDatabase.mdb"));
    MdbTableSource src(file);
    const auto t = src.openTable(QStringLiteral("DateTest"));
    const QList<QVariantList> rows = rowsOf(*t);
    const QList<QStringList> expected = oracle(file, QStringLiteral("DateTest"));
    ASSERT_EQ(rows.size() + 1, expected.size());

    // What the file holds, by the row's id: DateTimeCol, DateCol, TimeCol.
    const QDate d2021(2021, 12, 2);
    const QMap<int, QList<QDate>> dates{{1, {d2021, d2021, d2021}},
                                        {2, {QDate(9999, 1, 1), QDate(9999, 1, 1), QDate(9999, 1, 1)}},
                                        {3, {QDate(1898, 1, 1), QDate(1899, 1, 1), QDate(1900, 1, 1)}},
                                        {4, {QDate(632, 1, 1), QDate(633, 1, 1), QDate(634, 1, 1)}},
                                        {5, {d2021, d2021, d2021}},
                                        {6, {d2021, d2021, d2021}}};
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList& r = rows[i];
        const QStringList& o = expected[i + 1];
        SCOPED_TRACE(o.join(QLatin1Char('|')).toStdString());
        const int id = r[0].toInt();
        EXPECT_EQ(QString::number(id), o[0]);
        for (int c = 1; c <= 3; ++c) {
            ASSERT_EQ(r[c].typeId(), QMetaType::QDateTime);
            EXPECT_EQ(r[c].toDateTime(), QDateTime(dates.value(id).value(c - 1), QTime(0, 0)));
            // The library's own text is right only where it is a real date.
            const QDateTime shown = QDateTime::fromString(o[c], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (shown.isValid()) {
                EXPECT_EQ(r[c].toDateTime(), shown);
            }
        }
        EXPECT_EQ(r[4].toString(), o[4]); // memo
        EXPECT_EQ(r[5].toString(), o[5]); // text
    }
}

TEST_F(MdbTableSourceTest, AJet3FileListsTheSameTablesAsTheToolsWithANonAsciiName) {
    const QString file = copy(QStringLiteral("nwind.mdb"));
    MdbTableSource src(file);
    EXPECT_TRUE(src.isJet3());
    EXPECT_EQ(src.tableNames(), tablesOracle(file));
    EXPECT_TRUE(src.tableNames().contains(QStringLiteral("Umsätze")));

    const auto t = src.openTable(QStringLiteral("UMSÄTZE"));
    EXPECT_EQ(t->name(), QStringLiteral("Umsätze"));
    const QList<QStringList> expected = oracle(file, QStringLiteral("Umsätze"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(t->columnNames(), expected[0]);
    const QList<QVariantList> rows = rowsOf(*t);
    ASSERT_EQ(rows.size() + 1, expected.size());
}

TEST_F(MdbTableSourceTest, Jet3RowsMatchTheToolsTextsNumbersYesNoAndDates) {
    const QString file = copy(QStringLiteral("nwind.mdb"));
    MdbTableSource src(file);
    for (const QString& table :
         {QStringLiteral("Customers"), QStringLiteral("Orders"), QStringLiteral("Products")}) {
        SCOPED_TRACE(table.toStdString());
        const auto t = src.openTable(table);
        const QList<QStringList> expected = oracle(file, table);
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(t->columnNames(), expected[0]);
        const QList<QVariantList> rows = rowsOf(*t);
        ASSERT_EQ(rows.size() + 1, expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            for (int c = 0; c < rows[i].size(); ++c) {
                const QVariant& v = rows[i][c];
                const QString& o = expected[i + 1][c];
                SCOPED_TRACE((expected[0][c] + QStringLiteral(" = ") + o).toStdString());
                if (v.typeId() == QMetaType::QDateTime)
                    EXPECT_EQ(v.toDateTime(),
                              QDateTime::fromString(o, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                else if (v.typeId() == QMetaType::Bool)
                    EXPECT_EQ(v.toBool(), o == QStringLiteral("1"));
                else if (v.typeId() == QMetaType::Double)
                    EXPECT_NEAR(v.toDouble(), o.toDouble(), 1e-9);
                else if (v.isNull())
                    EXPECT_TRUE(o.isEmpty());
                else
                    EXPECT_EQ(v.toString(), o);
            }
        }
    }
}

TEST_F(MdbTableSourceTest, Jet3TextIsReadAsTurkish) {
    // The customer name bytes of a Turkish Windows: "ŞİĞşığüç" in code page 1254.
    const QString file = copy(QStringLiteral("nwind.mdb"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const QByteArray from("Bon app'");
    ASSERT_TRUE(bytes.contains(from));
    bytes.replace(from, QByteArray("\xDE\xDD\xD0\xFE\xFD\xF0\xFC\xE7"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();

    MdbTableSource src(file);
    const auto t = src.openTable(QStringLiteral("Customers"));
    QStringList names;
    while (t->next())
        names << t->value(QStringLiteral("CompanyName")).toString();
    EXPECT_TRUE(names.contains(QStringLiteral("ŞİĞşığüç")));
    // The tools take the header's Western code page; the bytes are the same row there.
    const QList<QStringList> western = oracle(file, QStringLiteral("Customers"));
    int at = -1;
    for (int i = 1; i < western.size(); ++i)
        if (western[i].value(1) == QStringLiteral("ÞÝÐþýðüç"))
            at = i - 1;
    ASSERT_GE(at, 0);
    EXPECT_EQ(names.value(at), QStringLiteral("ŞİĞşığüç"));
}

TEST_F(MdbTableSourceTest, ReadingLeavesTheThreadsNumericLocaleAsItWas) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const locale_t current = uselocale(static_cast<locale_t>(nullptr));
    MdbTableSource src(copy(QStringLiteral("nwind.mdb")));
    const auto t = src.openTable(QStringLiteral("Orders"));
    ASSERT_TRUE(t->next());
    EXPECT_DOUBLE_EQ(t->value(QStringLiteral("freight")).toDouble(), 12.75);
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), current);
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
}

TEST_F(MdbTableSourceTest, RefusesWhatItCannotRead) {
    const QString missing = dir.filePath(QStringLiteral("yok.mdb"));
    EXPECT_TRUE(testenv::messageOf([&] { MdbTableSource s(missing); }).contains(missing));

    const QString text = dir.filePath(QStringLiteral("Kasa.data"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_TRUE(testenv::messageOf([&] {
                    MdbTableSource s(text);
                }).startsWith(QStringLiteral("Kaynak veri dosyası")));

    MdbTableSource src(copy(QStringLiteral("nwind.mdb")));
    EXPECT_EQ(testenv::messageOf([&] { src.openTable(QStringLiteral("KasaTanim")); }),
              QStringLiteral("Kaynak veri dosyasında \"KasaTanim\" tablosu yok."));
    const auto t = src.openTable(QStringLiteral("Shippers"));
    ASSERT_TRUE(t->next());
    EXPECT_EQ(testenv::messageOf([&] { t->value(QStringLiteral("KasaAdi")); }),
              QStringLiteral("Kaynak veri dosyasının \"Shippers\" tablosunda \"KasaAdi\" alanı yok."));
}

// ---- Through the reader process --------------------------------------------------------------------

class ReaderProcessTest : public MdbTableSourceTest {
protected:
    void SetUp() override {
        MdbTableSourceTest::SetUp();
        platform::tablesource::setReaderProgramForTests(testenv::readerProgram());
    }
    void TearDown() override { platform::tablesource::setReaderProgramForTests(QString()); }

    // A reader of our own making: a shell script in place of the program.
    void readerScript(const QByteArray& body) {
        const QString script = dir.filePath(QStringLiteral("okuyucu.sh"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        platform::tablesource::setReaderProgramForTests(script);
    }

    // The DateTest table's definition page (page 18 of 4 KiB) names the row of its usage map at
    // byte 55; pointing it far outside the file makes libmdb read through a wild pointer.
    QString crashingFile() {
        const QString file = copy(QStringLiteral("DateTestDatabase.mdb"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.seek(18 * 4096 + 55));
        f.write("\xFF", 1);
        f.close();
        return file;
    }
};

TEST_F(ReaderProcessTest, TheGenuineFilesGiveTheSameTablesColumnsAndRowsAsTheLibrary) {
    for (const QString& name : {QStringLiteral("nwind.mdb"), QStringLiteral("DateTestDatabase.mdb")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = copy(name);
        MdbTableSource direct(file);
        ProcessTableSource child(file);
        ASSERT_EQ(child.tableNames(), direct.tableNames());
        int rows = 0;
        for (const QString& table : direct.tableNames()) {
            SCOPED_TRACE(table.toStdString());
            const auto a = direct.openTable(table);
            const auto b = child.openTable(table.toUpper()); // names without regard to case, as there
            EXPECT_EQ(b->name(), a->name());
            ASSERT_EQ(b->columnNames(), a->columnNames());
            const QList<QVariantList> expected = rowsOf(*a);
            const QList<QVariantList> got = rowsOf(*b);
            ASSERT_EQ(got.size(), expected.size());
            for (int r = 0; r < got.size(); ++r)
                for (int c = 0; c < got[r].size(); ++c) {
                    // Same kind and same value: a text stays a text, a date a date, a null a null.
                    EXPECT_EQ(got[r][c].typeId(), expected[r][c].typeId()) << r << "," << c;
                    EXPECT_EQ(got[r][c], expected[r][c]) << r << "," << c;
                }
            rows += got.size();
        }
        EXPECT_GT(rows, 0);
    }
    // The interface's own refusals, the same texts as in the program.
    ProcessTableSource src(dir.filePath(QStringLiteral("nwind.mdb")));
    EXPECT_EQ(testenv::messageOf([&] { src.openTable(QStringLiteral("KasaTanim")); }),
              QStringLiteral("Kaynak veri dosyasında \"KasaTanim\" tablosu yok."));
    const auto t = src.openTable(QStringLiteral("Shippers"));
    EXPECT_EQ(testenv::messageOf([&] { t->value(QStringLiteral("CompanyName")); }),
              QStringLiteral("Kaynak tabloda okunacak satır yok: Shippers"));
    ASSERT_TRUE(t->next());
    EXPECT_EQ(testenv::messageOf([&] { t->value(QStringLiteral("KasaAdi")); }),
              QStringLiteral("Kaynak veri dosyasının \"Shippers\" tablosunda \"KasaAdi\" alanı yok."));
}

TEST_F(ReaderProcessTest, AFileThatCrashesTheLibraryEndsOnlyTheReader) {
    const QString file = crashingFile();
    // The reader itself dies of it: the file is a real crash of the library, not a refusal.
    QProcess p;
    // Under the address sanitizer the crash would become its report and exit code 1; the signal is
    // left to end the reader, as it does in the shipped program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":handle_segv=0"));
    p.setProcessEnvironment(env);
    p.start(testenv::readerProgram(), {QStringLiteral("--mdb-tablo"), file, QStringLiteral("DateTest")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);

    // The program lists the tables (that part of the file is sound) and is told the file is unreadable
    // when it opens the table.
    ProcessTableSource src(file);
    EXPECT_EQ(src.tableNames(), QStringList{QStringLiteral("DateTest")});
    EXPECT_EQ(testenv::messageOf([&] { src.openTable(QStringLiteral("DateTest")); }),
              platform::tablesource::unreadableText(file));
    EXPECT_EQ(platform::tablesource::unreadableText(file),
              QStringLiteral("Kaynak veri dosyası okunamadı (Access veri dosyası değil ya da bozuk):\r") +
                  file);

    // A file that is no Access file at all, and one that is not there.
    const QString text = dir.filePath(QStringLiteral("Kasa.data"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_EQ(testenv::messageOf([&] { ProcessTableSource s(text); }),
              platform::tablesource::unreadableText(text));
    const QString missing = dir.filePath(QStringLiteral("yok.mdb"));
    EXPECT_EQ(testenv::messageOf([&] { ProcessTableSource s(missing); }),
              platform::tablesource::unreadableText(missing));
}

TEST_F(ReaderProcessTest, AReaderThatGoesWrongIsAnUnreadableFile) {
    const QString file = copy(QStringLiteral("DateTestDatabase.mdb"));
    const QString unreadable = platform::tablesource::unreadableText(file);
    // `stoppedMs`: below the time the reader would have been waited for (its idle time-out, or the
    // 30 s sleep of the silent one), so that it shows the reader was stopped rather than waited out.
    struct Case {
        const char* name;
        QByteArray script;
        int idleMs;
        int stoppedMs;
    };
    const Case cases[] = {
        // A complete, valid stream and then a failing exit: what it wrote is not trusted.
        {"bad exit", "printf 'L\\001\\000\\000\\000\\001\\000\\000\\000AE'; exit 3", 60000, 50000},
        {"killed by a signal", "printf 'L'; kill -SEGV $$", 60000, 50000},
        {"cut in the middle", "printf 'L\\002\\000\\000\\000\\001'", 60000, 50000},
        {"something else", "echo merhaba", 60000, 50000},
        {"silent", "exec sleep 30", 300, 20000},
        // The stream limit ends it; reading that much is slow under the sanitizers.
        {"without end", "exec cat /dev/zero", 60000, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readerScript(c.script);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(testenv::messageOf([&] {
                      platform::tablesource::runReader({QStringLiteral("--mdb-tablolar"), file}, unreadable,
                                                       c.idleMs);
                      ProcessTableSource s(file);
                  }),
                  unreadable);
        EXPECT_LT(clock.elapsed(), c.stoppedMs) << "the reader was stopped";
    }
    // The reader's own text for what it refuses reaches the user as it is.
    readerScript("printf 'X\\005\\000\\000\\000hat\\303\\247'");
    EXPECT_EQ(testenv::messageOf([&] { ProcessTableSource s(file); }), QStringLiteral("hatç"));
    // No reader beside the program.
    platform::tablesource::setReaderProgramForTests(dir.filePath(QStringLiteral("yok/Pendra4Okuyucu")));
    EXPECT_EQ(
        testenv::messageOf([&] { ProcessTableSource s(file); }),
        QStringLiteral("Kaynak veri dosyası okunamadı (okuyucu program bulunamadı ya da başlatılamadı):\r") +
            dir.filePath(QStringLiteral("yok/Pendra4Okuyucu")));
}

} // namespace
