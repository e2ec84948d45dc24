// The files the report and the grid export write, read back the way a user's program would: the PDF
// through poppler's pdftotext and pdfinfo, the XLSX unzipped, the CSV byte for byte in cp1254.

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportRender.h"
#include "platform/report/TableExport.h"
#include "tests/platform/ReportTestData.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform::report;

namespace {

// Runs an external tool and returns its standard output, waiting at most 60 seconds. On a timeout
// or a nonzero exit it returns the tool's name and its stderr in angle brackets instead. Every
// later contains-check then fails, and the streamed message shows why.
QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Members of a zip file, through python3's zipfile (one start of python for all of them).
QStringList zipMembers(const QString& zip, const QStringList& members) {
    // The Python script joins the decoded members with the 0x1e character, which is then used as
    // the split point below. All members therefore cost one process start instead of one each.
    const QString out =
        runTool("python3",
                QStringList{"-c",
                            "import sys, zipfile\n"
                            "z = zipfile.ZipFile(sys.argv[1])\n"
                            "sys.stdout.write('\\x1e'.join(z.read(m).decode('utf-8') for m in sys.argv[2:]))",
                            zip} +
                    members);
    // If Python fails, the error text holds no separator and splits into a single part.
    QStringList parts = out.split(QChar(0x1e));
    // Pads with the whole output so every requested index exists. Each member then carries the
    // error text instead of the test crashing on an out-of-range index.
    while (parts.size() < members.size())
        parts.append(out);
    return parts;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // An unopenable file yields an empty array, so the comparisons that follow fail rather than
    // throw.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds one prepared report that all three export tests share. It has a title band, a column
// header, one data band per movement row and a footer with page numbers.
class ReportExport : public ::testing::Test {
protected:
    void SetUp() override {
        // Switches number and date formatting to the Turkish settings the expected texts assume,
        // such as the decimal comma in 1,00. TearDown undoes this.
        reporttest::turkishFormats();
        t.addNumbered(80, 30);
        t.query.open();
        // The XML escapes in the data band become the literal text <&> after parsing. Each export
        // must then escape it in its own way: HTML and XLSX as entities, while CSV and PDF keep it
        // raw.
        report.setTemplate(ReportTemplate::parse(R"(<report title="Hareket Listesi"><page height="200"/>
          <reportTitle height="10"><text width="190" height="10" size="14" bold="1">HAREKET LİSTESİ — Şirket Ğ İ ı</text></reportTitle>
          <columnHeader height="6"><text width="60" height="6" bold="1">AÇIKLAMA</text><text left="60" width="40" height="6" align="right" bold="1">TUTAR</text>
            <line top="6" width="190" height="0"/></columnHeader>
          <masterData name="M" dataset="Liste" height="6">
            <text width="60" height="6">[Liste."ACIKLAMA"] &lt;&amp;&gt;</text>
            <text left="60" width="40" height="6" align="right" format="#,##0.00">[Liste."TUTAR"]</text>
          </masterData>
          <pageFooter height="8"><text width="190" height="8" align="center">Sayfa [Page#] / [TotalPages#]</text></pageFooter>
        </report>)"));
        // The dataset is registered as liste while the template refers to Liste. The rows the
        // tests find in every output therefore depend on a name match that ignores case.
        report.registerDataset("liste", &t.query);
        prepared = report.prepare();
    }
    // Restores the default format settings so later tests do not inherit the Turkish decimal
    // comma.
    void TearDown() override { platform::locale::resetFormatSettings(); }

    reporttest::MovementTable t;
    Report report;
    PreparedReport prepared;
    testenv::ProgramFolder out;
};

TEST_F(ReportExport, PdfCarriesTheTextsAndThePages) {
    ASSERT_EQ(prepared.pages.size(), 3);
    const QString pdf = out.file("liste.pdf");
    exportPdf(prepared, pdf);
    // pdfinfo prints the page count and the document's metadata fields. The expected name must
    // appear among them.
    const QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("Sorvanta Yazılım")) << info.toStdString();
    const QString page2 = runTool("pdftotext", {"-f", "2", "-l", "2", "-layout", pdf, "-"});
    EXPECT_TRUE(page2.contains("Sayfa 2 / 3")) << page2.toStdString();
    EXPECT_TRUE(page2.contains("Satır 30 <&>")) << page2.toStdString();
    EXPECT_TRUE(page2.contains("1.234,00") || page2.contains("30,00"));
    const QString page1 = runTool("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
    EXPECT_TRUE(page1.contains("HAREKET LİSTESİ — Şirket Ğ İ ı")) << page1.toStdString();

    // The mode is checked on a fresh file: owner read and write only.
    EXPECT_EQ(testenv::modeOf(pdf), 0600) << "a new export is written like every file the program makes";

    // A folder that is not there: a message, and no file.
    EXPECT_THROW(exportPdf(prepared, out.file("yok/liste.pdf")), ReportError);
    // A failed export must not leave a partial file behind at the target path.
    EXPECT_FALSE(QFile::exists(out.file("yok/liste.pdf")));
}

TEST_F(ReportExport, PagesBecomeImagesAndHtml) {
    // One JPEG per page is written, numbered from 1 after the base name, at 50 dots per inch.
    const QStringList files = exportReportJpeg(prepared, out.file("liste.jpg"), 50);
    ASSERT_EQ(files,
              (QStringList{out.file("liste_1.jpg"), out.file("liste_2.jpg"), out.file("liste_3.jpg")}));
    const QImage first(files[0]);
    // The page is 210 by 200 millimetres: 210/25.4*50 = 413.4, which rounds to 413 pixels wide.
    // Likewise 200/25.4*50 = 393.7, which rounds to 394 pixels high.
    EXPECT_EQ(first.width(), qRound(210 / 25.4 * 50));
    EXPECT_EQ(first.height(), qRound(200 / 25.4 * 50));
    // Something dark was drawn where the title stands, and the margin stays white.
    const QImage page = renderPage(prepared.pages[0], 100);
    bool ink = false;
    // At 100 dpi, pixels 40 to 78 down span roughly 10 to 20 millimetres from the top edge. The
    // search stops at the first pixel darker than gray level 100.
    for (int x = 40; x < 400 && !ink; ++x)
        for (int y = 40; y < 78 && !ink; ++y)
            ink = qGray(page.pixel(x, y)) < 100;
    EXPECT_TRUE(ink);
    // Pixel (5,5) is about 1.3 millimetres from the corner.
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));

    exportReportHtml(prepared, out.file("liste.html"));
    const QString html = QString::fromUtf8(readAll(out.file("liste.html")));
    EXPECT_TRUE(html.contains("<title>Hareket Listesi</title>"));
    EXPECT_TRUE(html.contains("Satır 1 &lt;&amp;&gt;"));
    EXPECT_FALSE(html.contains("Satır 1 <&>"));
    // Each of the three pages becomes one element with class page.
    EXPECT_EQ(html.count("class=\"page\""), 3);
}

TEST_F(ReportExport, ReportLinesGoToCsvAndXlsx) {
    exportReportCsv(prepared, out.file("liste.csv"));
    const QByteArray csv = readAll(out.file("liste.csv"));
    EXPECT_TRUE(
        csv.startsWith(toCp1254("HAREKET LİSTESİ — Şirket Ğ İ ı\r\nAÇIKLAMA;TUTAR\r\nSatır 1 <&>;1,00\r\n")))
        << csv.left(80).toStdString();
    exportReportXlsx(prepared, out.file("liste.xlsx"));
    const QString strings = zipMembers(out.file("liste.xlsx"), {"xl/sharedStrings.xml"}).first();
    // Row 80 appears, so the workbook holds every data row, with the markup characters stored as
    // XML entities.
    EXPECT_TRUE(strings.contains("Satır 80 &lt;&amp;&gt;")) << strings.left(300).toStdString();
}

TEST(TableExport, Cp1254MapsTheTurkishLetters) {
    struct Case {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"ş", QByteArray("\xFE")},
        {"ŞşĞğİı", QByteArray("\xDE\xFE\xD0\xF0\xDD\xFD")},
        {"ÇçÖöÜü", QByteArray("\xC7\xE7\xD6\xF6\xDC\xFC")},
        {"€ – “x”", QByteArray("\x80 \x96 \x93x\x94")},
        {"Ðý漢", QByteArray("???")}, // Latin-1 letters cp1254 gave up for the Turkish ones
        {"a;b", QByteArray("a;b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toCp1254(QString::fromUtf8(c.text)), c.bytes);
        // A question mark marks a character the code page lacks. Such cases cannot decode back to
        // the original text, so only the others are checked in both directions.
        if (!c.bytes.contains('?')) {
            EXPECT_EQ(fromCp1254(c.bytes), QString::fromUtf8(c.text));
        }
    }
}

class TableFiles : public ::testing::Test {
protected:
    void SetUp() override {
        reporttest::turkishFormats();
        // The values contain a semicolon, a CRLF, markup characters and a null date, each of which
        // the writers below must handle.
        table.titles = {"Ünvan;Adı", "Bakiye", "Tarih", "Not"};
        table.rows = {{QString("Işık; Ltd"), 1234.5, QDate(2024, 3, 1), QString("satır\r\nbir")},
                      {QString("<Çınar & Oğul>"), -20, QVariant(), QString("ş")}};
    }
    void TearDown() override { platform::locale::resetFormatSettings(); }
    ExportTable table;
    testenv::ProgramFolder out;
};

TEST_F(TableFiles, CsvIsByteForByteInTheTurkishCodePage) {
    writeCsv(table, out.file("a.csv"));
    // A semicolon inside a title or cell becomes a space, and so do CR and LF each. That is why
    // two spaces appear in the first row. Data rows end with an extra semicolon and the title row
    // does not. A null value gives an empty field, and 1234.5 is written without thousands
    // separators.
    const QByteArray expected = QByteArray("\xDCnvan Ad\xFD;Bakiye;Tarih;Not\r\n"
                                           "I\xFE\xFDk  Ltd;1234,5;01.03.2024;sat\xFDr  bir;\r\n"
                                           "<\xC7\xFDnar & O\xF0ul>;-20;;\xFE;\r\n");
    EXPECT_EQ(readAll(out.file("a.csv")), expected);

    ExportTable empty;
    empty.titles = table.titles;
    // A table with no rows still gets its title line.
    writeCsv(empty, out.file("b.csv"));
    EXPECT_EQ(readAll(out.file("b.csv")), QByteArray("\xDCnvan Ad\xFD;Bakiye;Tarih;Not\r\n"));
}

TEST_F(TableFiles, XlsxOpensBackWithTypesBoldRedTitlesAndWidths) {
    writeXlsx(table, out.file("a.xlsx"), "Sorvanta Excel");
    // All four parts are read in one Python run and come back in the order asked for.
    const QStringList parts = zipMembers(out.file("a.xlsx"), {"xl/workbook.xml", "xl/worksheets/sheet1.xml",
                                                              "xl/sharedStrings.xml", "xl/styles.xml"});
    const QString& workbook = parts[0];
    EXPECT_TRUE(workbook.contains("name=\"Sorvanta Excel\"")) << workbook.toStdString();
    const QString& sheet = parts[1];
    EXPECT_TRUE(sheet.contains("<v>1234.5</v>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<v>-20</v>"));
    EXPECT_TRUE(sheet.contains("<v>45352</v>")) << "01.03.2024 as a date serial";
    EXPECT_TRUE(sheet.contains("<col min=\"1\" max=\"1\""));
    const QString& strings = parts[2];
    EXPECT_TRUE(strings.contains("Işık; Ltd"));
    EXPECT_TRUE(strings.contains("&lt;Çınar &amp; Oğul&gt;"));
    const QString& styles = parts[3];
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("FFFF0000")) << styles.toStdString();
    // The first column is wider than the last one, as its content is.
    const QRegularExpression col("<col min=\"(\\d)\" max=\"\\d\" width=\"([0-9.]+)\"");
    QList<double> widths;
    for (auto it = col.globalMatch(sheet); it.hasNext();)
        widths.append(it.next().captured(2).toDouble());
    ASSERT_EQ(widths.size(), 4);
    // This allows equal widths: the first column must be at least as wide as the last, within
    // 1e-9.
    EXPECT_GT(widths[0], widths[3] - 1e-9);
    EXPECT_GT(widths[0], widths[1]);

    EXPECT_THROW(writeXlsx(table, out.file("yok/a.xlsx"), "x"), ReportError);
    // The listing includes hidden files, so a leftover temporary with a leading dot would also be
    // found.
    EXPECT_TRUE(QDir(out.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The spreadsheet is written by a library that opens its file by name; it still gets the modes of
// every file the program writes, whatever the umask: private in an ordinary folder, group-shared in
// a group-writable one, and a file it replaces keeps its own.
TEST_F(TableFiles, XlsxGetsTheModeOfEveryFileTheProgramWrites) {
    struct Case {
        mode_t folderMode;
        mode_t existing; // 0: a new file
        mode_t expected;
    };
    // With umask 022 a plainly created file would be 0644. A fresh file in a group-writable folder
    // gets 0660, in any other folder 0600, and an existing file keeps the mode it had.
    const Case cases[] = {
        {0755, 0, 0600}, {0775, 0, 0660}, {0770, 0, 0660}, {0755, 0640, 0640}, {0775, 0604, 0604},
    };
    // Fixes the umask for the loop and restores the previous one in the destructor, even when an
    // ASSERT leaves the test early.
    struct Umask {
        mode_t old = ::umask(022);
        ~Umask() { ::umask(old); }
    } umask022;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each case gets its own folder, so files from an earlier case cannot turn a new-file case
        // into a replacement.
        const QString dir = out.file(QStringLiteral("k%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), c.folderMode), 0);
        const QString grid = dir + QStringLiteral("/liste.xlsx");
        const QString report = dir + QStringLiteral("/rapor.xlsx");
        if (c.existing != 0) {
            for (const QString& f : {grid, report}) {
                QFile file(f);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("eski");
                file.close();
                ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), c.existing), 0);
            }
        }
        writeXlsx(table, grid, "Sorvanta Excel");
        EXPECT_EQ(testenv::modeOf(grid), int(c.expected));
        // A report with a single empty page is enough to make exportReportXlsx write a file whose
        // mode can be checked.
        PreparedReport one;
        one.pages.append(Page());
        exportReportXlsx(one, report);
        EXPECT_EQ(testenv::modeOf(report), int(c.expected));
        // A zip archive starts with the bytes PK, while the old content was the text eski.
        EXPECT_TRUE(readAll(grid).startsWith("PK")) << "the new workbook, not the old bytes";
        EXPECT_TRUE(QDir(dir).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(TableFiles, HtmlAndRtfEscapeWhatWouldBreakThem) {
    writeHtml(table, out.file("a.html"), "Sorvanta Quilba HTML");
    const QString html = QString::fromUtf8(readAll(out.file("a.html")));
    EXPECT_TRUE(html.contains("<title>Sorvanta Quilba HTML</title>"));
    EXPECT_TRUE(html.contains("<style>"));
    EXPECT_TRUE(html.contains("<td>&lt;Çınar &amp; Oğul&gt;</td>"));
    EXPECT_TRUE(html.contains("<th>Ünvan;Adı</th>"));
    EXPECT_TRUE(html.trimmed().endsWith("</body>\n</html>"));

    // Braces and a backslash are special in RTF and must come out escaped.
    table.rows[0][0] = QString("a{b}\\c");
    writeRtf(table, out.file("a.rtf"));
    const QByteArray rtf = readAll(out.file("a.rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("a\\{b\\}\\\\c"));
    EXPECT_TRUE(rtf.contains("<\\u199?\\u305?nar & O\\u287?ul>")) << "Ç, ı and ğ as unicode escapes";
    // One title row plus two data rows.
    EXPECT_EQ(rtf.count("\\row"), 3);
    // Braces balance, so a word processor reads the file to its end.
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        // Skips the character after each backslash, so escaped braces and an escaped backslash do
        // not change the depth.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : (rtf[i] == '}' ? -1 : 0);
    }
    EXPECT_EQ(depth, 0);
}

} // namespace
