// The report engine laid out into its page model: bands, groups, totals per group and per page,
// two passes for the page count, masks, variables, the source's filter and order, master/detail,
// columns, and the messages for what a template asks for but does not find.

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExpression.h"
#include "tests/platform/ReportTestData.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Each run wraps the page element and the body in a report element and registers the movement
// query as Liste and the customer table as Cari. It opens both if they are closed and then
// prepares the report. Turkish number and date formats are set for each test and reset afterwards.
class ReportEngine : public ::testing::Test {
protected:
    void SetUp() override { reporttest::turkishFormats(); }
    void TearDown() override { platform::locale::resetFormatSettings(); }

    // The default page element has no attributes, so the engine's defaults apply. The layout
    // checks below rely on 10 mm margins and a 190 mm printable width.
    PreparedReport run(const QString& body, const QString& page = QStringLiteral("<page/>")) {
        report.setTemplate(ReportTemplate::parse(("<report>" + page + body + "</report>").toUtf8()));
        report.registerDataset(QStringLiteral("Liste"), &t.query);
        report.registerDataset(QStringLiteral("Cari"), &t.cari);
        // A test that changed the table closes the query, and the query is reopened here so the
        // engine sees the new rows.
        if (!t.query.isOpen())
            t.query.open();
        if (!t.cari.isOpen())
            t.cari.open();
        return report.prepare();
    }

    // Joins the texts of every page in order, for checks that ignore where pages break.
    static QStringList allTexts(const PreparedReport& r) {
        QStringList out;
        for (int p = 0; p < r.pages.size(); ++p)
            out += r.pageTexts(p);
        return out;
    }

    reporttest::MovementTable t;
    Report report;
};

// A master band printing one row per Liste record: the description in the left 60 mm and the
// amount right-aligned with two decimals in the next 40 mm.
const char* kRowBand = R"(<masterData name="M" dataset="Liste" height="6">
    <text left="0" width="60" height="6">[Liste."ACIKLAMA"]</text>
    <text left="60" width="40" height="6" align="right" format="#,##0.00">[Liste."TUTAR"]</text>
  </masterData>)";

TEST(ReportExpression, EvaluatesLiteralsOperatorsAndFunctions) {
    reporttest::turkishFormats();
    struct Ctx : ExpressionContext {
        QVariant field(const QString&, const QString& f) override {
            if (f == "N")
                return 1234.5;
            return f == "D" ? QVariant(QDate(2024, 3, 1)) : QVariant("x;y");
        }
        QVariant variable(const QString& n) override {
            if (n.compare("TarihFiltreOK", Qt::CaseInsensitive) == 0)
                return QStringLiteral("OK");
            throw ReportError("yok");
        }
        QVariant aggregate(const Expr*) override { return 0; }
        int pageNumber() override { return 2; }
        int totalPages() override { return 3; }
        int lineNumber() override { return 7; }
    } ctx;
    // Expected values are valueText of the result. Booleans print as True or False and numbers
    // with a decimal comma. For example, -ds."N" + 0.5 is -1234.5 + 0.5, which prints -1234.
    // IntToStr(7.9) gives 7 and FloatToStr(1.5) gives 1,5, joined as 71,5. Copy counts from 1, so
    // Copy('Pendra', 2, 3) gives end.
    struct Case {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"'Sayfa ' + Page# + ' / ' + TotalPages#", "Sayfa 2 / 3"},
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 / 4", "2,5"},
        {"-ds.\"N\" + 0.5", "-1234"},
        {"'a''b' + 'c'", "a'bc"},
        {"IIF(<TarihFiltreOK> = 'OK', 'evet', 'hayır')", "evet"},
        {"IIF(ds.N > 2000, 'büyük', 'küçük')", "küçük"},
        {"IIF(<TarihFiltreOK>='OK', 'var', 'yok') + IIF(<ds.\"N\">>=1000, '+', '-')", "var+"},
        {"FormatFloat('#,##0.00', ds.\"N\")", "1.234,50"},
        {"FormatFloat('0.0', 0.05)", "0,1"},
        {"1 < 2 and not (2 <= 1) or False", "True"},
        {"'abc' <> 'abd'", "True"},
        {"UpperCase('istanbul') + Trim('  x ')", "ISTANBULx"},
        {"Copy('Pendra', 2, 3) + Length('ğüş')", "end3"},
        {"IntToStr(7.9) + FloatToStr(1.5)", "71,5"},
        {"FormatDateTime('dd.mm.yyyy', ds.D) + ' ' + ds.X", "01.03.2024 x;y"},
        {"Line#", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(valueText(evaluate(*parseExpression(QString::fromUtf8(c.expr)), ctx)),
                  QString::fromUtf8(c.expected));
    }
    // An incomplete expression, an unclosed string, a wrong argument count, an unknown function or
    // name, division by zero and an empty aggregate call must each throw ReportError rather than
    // yield a value.
    for (const char* bad : {"1 +", "'open", "IIF(1, 2)", "Foo(1)", "1 / 0", "Nope", "a.", "SUM()"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(evaluate(*parseExpression(QString::fromUtf8(bad)), ctx), ReportError);
    }
    // Reset by hand because this plain TEST has no fixture TearDown.
    platform::locale::resetFormatSettings();
}

// Each shape is parsed exactly 256 levels deep and must evaluate. At 257 levels and at 100000,
// parseExpression must throw the depth message instead of overflowing the stack.
TEST(ReportExpression, NestingPastItsDepthIsAMessageNotACrash) {
    struct Ctx : ExpressionContext {
        QVariant field(const QString&, const QString&) override { return 1; }
        QVariant variable(const QString&) override { throw ReportError("yok"); }
        QVariant aggregate(const Expr*) override { return 0; }
        int pageNumber() override { return 1; }
        int totalPages() override { return 1; }
        int lineNumber() override { return 1; }
    } ctx;
    const auto repeat = [](const char* piece, int n) { return QString::fromUtf8(piece).repeated(n); };
    // Each shape n levels deep, and its value at the limit.
    struct Shape {
        const char* what;
        std::function<QString(int)> text;
        std::function<QString(int)> value;
    } shapes[] = {
        {"brackets", [&](int n) { return repeat("(", n) + "7" + repeat(")", n); }, [](int) { return "7"; }},
        {"NOT", [&](int n) { return repeat("not ", n) + "True"; },
         [](int n) { return n % 2 ? "False" : "True"; }},
        {"minus signs", [&](int n) { return repeat("-", n) + "7"; },
         [](int n) { return n % 2 ? "-7" : "7"; }},
        {"calls", [&](int n) { return repeat("IIF(True, ", n) + "7" + repeat(", 0)", n); },
         [](int) { return "7"; }},
        {"a chain of +", [&](int n) { return "1" + repeat(" + 1", n); },
         [](int n) { return QString::number(n + 1); }},
        {"a chain of or", [&](int n) { return "False" + repeat(" or False", n); },
         [](int) { return "False"; }},
        {"a chain inside brackets",
         [&](int n) { return repeat("(", n / 2) + "1" + repeat(" * 1", n - n / 2) + repeat(")", n / 2); },
         [](int) { return "1"; }},
    };
    // A chain counts as nesting too. 1 followed by 256 "+ 1" parses and gives 257; one more "+ 1"
    // is refused. The mixed shape at 256 puts 128 brackets around 1 followed by 128 "* 1", so
    // brackets and chain length add up.
    constexpr int limit = 256;
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(valueText(evaluate(*parseExpression(s.text(limit)), ctx)), s.value(limit));
        for (int deeper : {limit + 1, 100000}) {
            try {
                parseExpression(s.text(deeper));
                ADD_FAILURE() << deeper << " levels parsed";
            } catch (const ReportError& e) {
                EXPECT_TRUE(e.message().endsWith("ifade çok derin, en çok 256 düzey iç içe olabilir"))
                    << e.message().right(80).toStdString();
            }
        }
    }
}

// Three rows fit on one page: a 10 mm title, a 6 mm page header, a 6 mm column header, three 6 mm
// rows and a summary.
TEST_F(ReportEngine, PlacesEveryBandInOrderWithTotals) {
    t.add(1, 1, "A", "Kira", 1234.5);
    t.add(2, 1, "A", "Elektrik", 100);
    t.add(3, 1, "B", "Su", 0.25);
    const PreparedReport r = run(QString(R"(
      <reportTitle height="10"><text width="100" height="10" bold="1">CARİ LİSTESİ</text></reportTitle>
      <pageHeader height="6"><text width="100" height="6">Başlık</text></pageHeader>
      <columnHeader height="6"><text width="60" height="6">AÇIKLAMA</text><text left="60" width="40" height="6">TUTAR</text></columnHeader>
      %1
      <summary height="6"><text width="100" height="6">Toplam [FormatFloat('#,##0.00', SUM(Liste."TUTAR"))] / [COUNT()] kayıt</text></summary>)")
                                     .arg(kRowBand));
    ASSERT_EQ(r.pages.size(), 1);
    EXPECT_EQ(r.pageTexts(0), (QStringList{"CARİ LİSTESİ", "Başlık", "AÇIKLAMA", "TUTAR", "Kira", "1.234,50",
                                           "Elektrik", "100,00", "Su", "0,25", "Toplam 1.334,75 / 3 kayıt"}));
    // The bands follow each other from the top margin down.
    const auto& items = r.pages[0].items;
    // From the 10 mm top margin the tops are 10, 20 and 26. The first row starts at 32, and the
    // summary follows the rows at 32, 38 and 44, at 50.
    EXPECT_DOUBLE_EQ(items[0].rect.top(), 10.0);
    EXPECT_DOUBLE_EQ(items[1].rect.top(), 20.0);
    EXPECT_DOUBLE_EQ(items[2].rect.top(), 26.0);
    EXPECT_DOUBLE_EQ(items[4].rect.top(), 32.0);
    EXPECT_DOUBLE_EQ(items[4].rect.left(), 10.0);
    // Item 5 is the first row's amount, 60 mm right of the 10 mm left margin.
    EXPECT_DOUBLE_EQ(items[5].rect.left(), 70.0);
    EXPECT_DOUBLE_EQ(items.last().rect.top(), 50.0);
}

// A group header prints whenever GRUP changes, and each group footer totals only its own rows, for
// example KİRA 100 + 150.5 = 250,50 over 2 rows. Line# keeps counting across groups, from 1 to 5,
// and the master footer sums every row: 282,50.
TEST_F(ReportEngine, GroupsPrintTheirOwnTotalsAndTheFooterTheWholeSum) {
    t.add(1, 1, "KİRA", "Ocak", 100);
    t.add(2, 1, "KİRA", "Şubat", 150.5);
    t.add(3, 1, "SU", "Ocak", 20);
    t.add(4, 1, "ÇAY", "Ocak", 5);
    t.add(5, 1, "ÇAY", "Mart", 7);
    const PreparedReport r = run(R"(
      <masterData name="M" dataset="Liste" height="5">
        <group condition="[Liste.&quot;GRUP&quot;]">
          <header height="5"><text width="80" height="5">Grup: [Liste."GRUP"]</text></header>
          <footer height="5"><text width="80" height="5">[Liste."GRUP"] toplamı [FormatFloat('#,##0.00', SUM(Liste."TUTAR"))] ([COUNT()])</text></footer>
        </group>
        <band height="5"><text width="80" height="5">[Line#]. [Liste."ACIKLAMA"]</text></band>
        <footer height="5"><text width="80" height="5" format="#,##0.00">Genel [SUM(Liste."TUTAR")]</text></footer>
      </masterData>)");
    EXPECT_EQ(allTexts(r), (QStringList{"Grup: KİRA", "1. Ocak", "2. Şubat", "KİRA toplamı 250,50 (2)",
                                        "Grup: SU", "3. Ocak", "SU toplamı 20,00 (1)", "Grup: ÇAY", "4. Ocak",
                                        "5. Mart", "ÇAY toplamı 12,00 (2)", "Genel 282,50"}));
}

// A footer with per= keeps one total for each distinct GRUP value. All of them print after the
// last row, in the order each value first appeared: TRY 100 + 20, USD 7.5 + 2.5, EUR 3. The field
// in each footer reads that value's last row.
TEST_F(ReportEngine, AFooterPerValueTotalsEachValueApartInTheOrderMet) {
    // Rows of several currencies mixed by date: a footer per currency, never one sum of them.
    t.add(1, 1, "TRY", "kira", 100);
    t.add(2, 1, "USD", "döviz", 7.5);
    t.add(3, 1, "TRY", "su", 20);
    t.add(4, 1, "EUR", "avro", 3);
    t.add(5, 1, "USD", "döviz 2", 2.5);
    const PreparedReport r = run(R"(
      <masterData name="M" dataset="Liste" height="5">
        <band height="5"><text width="80" height="5">[Liste."ACIKLAMA"]</text></band>
        <footer height="5" per="[Liste.&quot;GRUP&quot;]"><text width="80" height="5">[Liste."GRUP"] [FormatFloat('#,##0.00', SUM(Liste."TUTAR"))] ([COUNT()]) son: [Liste."ACIKLAMA"]</text></footer>
      </masterData>
      <summary height="5"><text width="80" height="5">Satır [COUNT()]</text></summary>)");
    EXPECT_EQ(allTexts(r), (QStringList{"kira", "döviz", "su", "avro", "döviz 2", "TRY 120,00 (2) son: su",
                                        "USD 10,00 (2) son: döviz 2", "EUR 3,00 (1) son: avro", "Satır 5"}));
    // No rows: no footer line at all.
    t.conn.execute("DELETE FROM HAREKET");
    // Closed so that run reopens the query over the now empty table.
    t.query.close();
    const PreparedReport empty = run(R"(
      <masterData name="M" dataset="Liste" height="5" printIfEmpty="1">
        <band height="5"><text width="80" height="5">satır</text></band>
        <footer height="5" per="[Liste.&quot;GRUP&quot;]"><text width="80" height="5">[SUM(Liste."TUTAR")]</text></footer>
      </masterData>)");
    // printIfEmpty prints the band once, but a per-value footer with no values has nothing to
    // print.
    EXPECT_EQ(allTexts(empty), QStringList{"satır"});
}

// The page sums below take each numbered row's amount to be its number: 39 × 40 / 2 = 780 on page
// 1, and 1830 − 780 = 1050 on page 2.
TEST_F(ReportEngine, ALongListCarriesPageTotalsAndThePageCount) {
    t.addNumbered(60);
    // 297 - 2 x 10 margins - 10 page footer - 10 column header = 257 mm, 6 mm rows: 42 per page.
    // With a 20 mm title on page 1: 39 rows there, then 21.
    const PreparedReport r =
        run(QString(R"(
      <reportTitle height="20"><text width="100" height="10">LİSTE</text></reportTitle>
      <columnHeader height="10"><text width="100" height="10">AÇIKLAMA</text></columnHeader>
      %1
      <pageFooter height="10">
        <text width="60" height="5" format="#,##0.00">Sayfa toplamı [SUM(Liste."TUTAR")]</text>
        <text left="100" width="60" height="5" align="right">Sayfa [Page#] / [TotalPages#]</text>
      </pageFooter>)")
                .arg(kRowBand),
            QStringLiteral(R"(<page width="210" height="297" left="10" top="10" right="10" bottom="10"/>)"));
    // TotalPages# already reads 2 on page 1, so the page count is known before page 1's footer
    // text is set.
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_TRUE(r.pageTexts(0).contains("Sayfa 1 / 2"));
    EXPECT_TRUE(r.pageTexts(1).contains("Sayfa 2 / 2"));
    EXPECT_TRUE(r.pageTexts(0).contains("Sayfa toplamı 780,00"));   // 1 + ... + 39
    EXPECT_TRUE(r.pageTexts(1).contains("Sayfa toplamı 1.050,00")); // 40 + ... + 60
    EXPECT_TRUE(r.pageTexts(1).contains("AÇIKLAMA"));               // the column header repeats
    EXPECT_FALSE(r.pageTexts(1).contains("LİSTE"));                 // the title does not
    // No item may reach past the bottom margin, 297 − 10 = 287 mm, allowing a tiny tolerance for
    // floating error.
    for (const Page& p : r.pages)
        for (const PageItem& item : p.items)
            EXPECT_LE(item.rect.bottom(), 287.0 + 1e-9);
}

// 80 rows at 28 a page give pages of 28, 28 and 24 rows, and the page footer is the last text on
// each page.
TEST_F(ReportEngine, ThreePagesNumberThemselvesOfThree) {
    t.addNumbered(80);
    const PreparedReport r = run(QString(R"(%1
      <pageFooter height="8"><text width="190" height="8" align="center">Sayfa [Page#] / [TotalPages#]</text></pageFooter>)")
                                     .arg(kRowBand),
                                 QStringLiteral(R"(<page height="200"/>)"));
    ASSERT_EQ(r.pages.size(), 3); // (200 - 20 - 8) / 6 = 28 rows a page
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(r.pageTexts(p).last(), QStringLiteral("Sayfa %1 / 3").arg(p + 1));
    // Page 2 begins with row 29, whose description addNumbered sets to Satır 29.
    EXPECT_EQ(r.pageTexts(1).first(), QStringLiteral("Satır 29"));
}

// Each case becomes one text object in a single row. Number masks use a dot for thousands and a
// comma for decimals. A three-part mask picks the positive, negative or zero form. -0.001 rounds
// to 0,00 with no sign. A / in a date format prints as the locale's separator, giving 01.03.24. A
// mask on a text field leaves the text as it is.
TEST_F(ReportEngine, MasksFollowThePlatformFormatWithTurkishSeparators) {
    struct Case {
        const char* format;
        const char* dateFormat;
        const char* expr;
        const char* expected;
    } cases[] = {
        {"#,##0.00", "", "1234.5", "1.234,50"},
        {"###,###,##0.00#", "", "1234567.125", "1.234.567,125"},
        {"#,##0.00", "", "-0.001", "0,00"},
        {"0.00;(0.00);'sıfır'", "", "-12.5", "(12,50)"},
        {"0.00;(0.00);'sıfır'", "", "0", "sıfır"},
        {"", "", "2.5", "2,5"},
        {"", "yyyy-mm-dd", "Liste.\"TARIH\"", "2024-03-01"},
        {"", "d mmmm yyyy dddd", "Liste.\"TARIH\"", "1 Mart 2024 Cuma"},
        {"", "dd/mm/yy hh:nn 'saat'", "Liste.\"TARIH\"", "01.03.24 00:00 saat"},
        {"", "", "Liste.\"TARIH\"", "01.03.2024"},
        {"#,##0", "", "Liste.\"ACIKLAMA\"", "Kira"},
    };
    t.add(1, 1, "A", "Kira", 1);
    QString body = "<masterData name=\"M\" dataset=\"Liste\" height=\"5\">";
    // Masks and expressions are HTML-escaped because they go into an XML attribute and element
    // text.
    for (const Case& c : cases)
        body += QStringLiteral("<text width=\"50\" height=\"5\" format=\"%1\" dateFormat=\"%2\">[%3]</text>")
                    .arg(QString::fromUtf8(c.format).toHtmlEscaped(), QString::fromUtf8(c.dateFormat),
                         QString::fromUtf8(c.expr).toHtmlEscaped());
    body += "</masterData>";
    const PreparedReport r = run(body);
    // There is one item per case, in case order, so items[i] belongs to cases[i].
    ASSERT_EQ(r.pages[0].items.size(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].expr);
        EXPECT_EQ(r.pages[0].items[static_cast<int>(i)].text, QString::fromUtf8(cases[i].expected));
    }
}

// Variables hold expression text, hence the inner quotes. The template's own default for
// TarihFiltreOK is the empty string.
TEST_F(ReportEngine, VariablesAreExpressionsTheScreensSet) {
    const QString body = R"(<variable name="TarihFiltreOK" value="''"/>
      <reportTitle height="5"><text width="190" height="5">[IIF(&lt;TarihFiltreOK&gt; = 'OK', 'Tarih Aralığı: ' + &lt;TarihBasla&gt; + '- ' + &lt;TarihBitis&gt;, 'Tüm Tarihler')]</text></reportTitle>)";
    report.setVariable("TarihBasla", "'01.03.2024 '");
    report.setVariable("TarihBitis", "'31.03.2024 '");
    // Only the two dates were set, so the template's empty TarihFiltreOK sends IIF to its default
    // branch.
    EXPECT_EQ(run(body).pageTexts(0), QStringList{"Tüm Tarihler"}) << "the template's default";

    report.setTemplate(ReportTemplate::parse(("<report>" + body + "</report>").toUtf8()));
    // Written in lower case, yet it still replaces the template's TarihFiltreOK, so variable names
    // ignore case.
    report.setVariable("tarihfiltreok", "'OK'");
    report.setVariable("TarihBasla", "'01.03.2024 '");
    report.setVariable("TarihBitis", "'31.03.2024 '");
    EXPECT_EQ(report.prepare().pageTexts(0), QStringList{"Tarih Aralığı: 01.03.2024 - 31.03.2024 "});

    // A variable may use another; one that refers to itself is a message, not a stack overflow.
    report.setVariable("TarihBasla", "<TarihBitis> + 'x'");
    // TarihBasla now evaluates TarihBitis plus x, so the title reads 31.03.2024 x before the dash.
    EXPECT_EQ(report.prepare().pageTexts(0), QStringList{"Tarih Aralığı: 31.03.2024 x- 31.03.2024 "});
    // A variable that refers to itself must raise a ReportError that names it.
    report.setVariable("TarihBasla", "<TarihBasla>");
    try {
        report.prepare();
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("TarihBasla"));
    }
}

// The engine reads the dataset filtered and sorted: only GRUP A, by TUTAR descending (40, 20, 10).
// The summary prints its sum of 70 with no mask.
TEST_F(ReportEngine, ReadsTheSourceInItsFilterAndOrder) {
    t.add(1, 1, "A", "bir", 10);
    t.add(2, 1, "B", "iki", 30);
    t.add(3, 1, "A", "üç", 20);
    t.add(4, 1, "A", "dört", 40);
    t.query.open();
    t.query.setFilter("[GRUP] = 'A'");
    t.query.setFiltered(true);
    t.query.setSort("[TUTAR] DESC");
    const PreparedReport r =
        run(QString(kRowBand) +
            R"(<summary height="5"><text width="50" height="5">[SUM(Liste."TUTAR")]</text></summary>)");
    EXPECT_EQ(r.pageTexts(0), (QStringList{"dört", "40,00", "üç", "20,00", "bir", "10,00", "70"}));
    // The filter taken off: every row again, in stored order.
    t.query.setFiltered(false);
    t.query.setSort(QString());
    // With filter and sort off, all four rows return with two texts each, plus the summary: 9
    // texts.
    EXPECT_EQ(report.prepare().pageTexts(0).size(), 9);
}

// Each Cari row is followed by the Liste rows whose CARIID equals its own, and each detail footer
// sums only those rows. Boş Cari has no rows, so it prints without detail rows or a footer.
TEST_F(ReportEngine, DetailRowsFollowTheirMaster) {
    t.addCari(1, "Ayşe Işık");
    t.addCari(2, "Boş Cari");
    t.addCari(3, "Can Öz");
    t.add(1, 3, "A", "c1", 5);
    t.add(2, 1, "A", "a1", 1);
    t.add(3, 1, "A", "a2", 2);
    const PreparedReport r = run(R"(
      <masterData name="Kart" dataset="Cari" height="5">
        <text width="80" height="5">[Cari."UNVAN"]</text>
        <detailData name="Har" dataset="Liste" link="CARIID=CARIID" height="5">
          <text left="10" width="60" height="5">[Liste."ACIKLAMA"]</text>
          <footer height="5"><text left="10" width="60" height="5">ara toplam [SUM(Liste."TUTAR")]</text></footer>
        </detailData>
      </masterData>)");
    EXPECT_EQ(r.pageTexts(0), (QStringList{"Ayşe Işık", "a1", "a2", "ara toplam 3", "Boş Cari", "Can Öz",
                                           "c1", "ara toplam 5"}));
}

// Only the exact lower-case words right, center and left, and top and bottom, change the
// alignment. Anything else keeps the default of left and vertically centred.
TEST_F(ReportEngine, TextAlignsByItsTwoWordsAndAnyOtherWordKeepsTheDefault) {
    struct Case {
        const char* attributes;
        Qt::Alignment align;
    };
    const QList<Case> cases = {
        {"", Qt::AlignLeft | Qt::AlignVCenter},
        {R"(align="right")", Qt::AlignRight | Qt::AlignVCenter},
        {R"(align="center" valign="top")", Qt::AlignHCenter | Qt::AlignTop},
        {R"(align="left" valign="bottom")", Qt::AlignLeft | Qt::AlignBottom},
        // The words are matched as written: another case or another word is the default.
        {R"(align="Right" valign="middle")", Qt::AlignLeft | Qt::AlignVCenter},
        {R"(align="top" valign="right")", Qt::AlignLeft | Qt::AlignVCenter},
    };
    QString texts;
    for (const Case& c : cases)
        texts +=
            QStringLiteral(R"(<text width="40" height="6" %1>x</text>)").arg(QLatin1String(c.attributes));
    const PreparedReport r = run(QStringLiteral(R"(<reportTitle height="6">%1</reportTitle>)").arg(texts));
    ASSERT_EQ(r.pages.size(), 1);
    const auto& items = r.pages[0].items;
    ASSERT_EQ(items.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(items[i].align, cases[i].align) << cases[i].attributes;
}

// Three columns, each 190 / 3 mm wide. Rows 1 to 3 share one line, and row 4 goes back to the
// first column 5 mm lower.
TEST_F(ReportEngine, BandOptionsColumnsNewPageEmptyAndStretch) {
    for (int i = 1; i <= 5; ++i)
        t.add(i, 1, i <= 2 ? "A" : "B", QStringLiteral("e%1").arg(i), i);
    // Three columns: rows run left to right, then down.
    PreparedReport r = run(R"(<masterData name="M" dataset="Liste" height="5" columns="3">
        <text width="50" height="5">[Liste."ACIKLAMA"]</text></masterData>)");
    const auto& items = r.pages[0].items;
    ASSERT_EQ(items.size(), 5);
    EXPECT_DOUBLE_EQ(items[1].rect.left() - items[0].rect.left(), 190.0 / 3);
    EXPECT_DOUBLE_EQ(items[2].rect.top(), items[0].rect.top());
    EXPECT_DOUBLE_EQ(items[3].rect.top(), items[0].rect.top() + 5);
    EXPECT_DOUBLE_EQ(items[3].rect.left(), items[0].rect.left());

    // A group that starts a new page.
    r = run(R"(<masterData name="M" dataset="Liste" height="5">
        <group condition="[Liste.&quot;GRUP&quot;]" newPage="1"><header height="5"><text width="50" height="5">[Liste."GRUP"]</text></header></group>
        <text width="50" height="5">[Liste."ACIKLAMA"]</text></masterData>)");
    // newPage on the group starts group B on page 2, with its header first.
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_EQ(r.pageTexts(1), (QStringList{"B", "e3", "e4", "e5"}));

    // A long text stretches its band; the next row moves down with it.
    t.conn.execute("UPDATE HAREKET SET ACIKLAMA = :A WHERE ID = 1",
                   {{"A", QString("uzun açıklama ").repeated(20)}});
    // Closed so that run reopens the query and sees the long description.
    t.query.close();
    r = run(R"(<masterData name="M" dataset="Liste" height="5" stretch="1">
        <text width="40" height="5" stretch="1">[Liste."ACIKLAMA"]</text></masterData>)");
    const double first = r.pages[0].items[0].rect.height();
    // The 280-character text wraps in 40 mm to more than 20 mm of height, and the next row starts
    // exactly where the stretched one ends.
    EXPECT_GT(first, 20.0);
    EXPECT_NEAR(r.pages[0].items[1].rect.top(), r.pages[0].items[0].rect.top() + first, 1e-9);

    // An empty source prints nothing, unless the band prints when empty.
    t.conn.execute("DELETE FROM HAREKET");
    t.query.close();
    r = run(
        R"(<masterData name="M" dataset="Liste" height="5"><text width="50" height="5">Kayıt: [Liste."ACIKLAMA"]</text>
        <footer height="5"><text width="50" height="5">[COUNT()]</text></footer></masterData>)");
    // Without printIfEmpty, an empty source prints neither the band nor its footer.
    EXPECT_TRUE(r.pages[0].items.isEmpty());
    t.query.close();
    r = run(
        R"(<masterData name="M" dataset="Liste" height="5" printIfEmpty="1"><text width="50" height="5">Kayıt: [Liste."ACIKLAMA"]</text>
        <footer height="5"><text width="50" height="5">[COUNT()]</text></footer></masterData>)");
    // With printIfEmpty, the band prints once with an empty field and the footer counts 0 rows.
    EXPECT_EQ(r.pageTexts(0), (QStringList{"Kayıt: ", "0"}));
}

// Each template must fail with a message naming what is missing. The cases are an unregistered
// dataset, a field, a variable, a broken expression, and an aggregate over an unknown band.
TEST_F(ReportEngine, WhatIsMissingIsAMessageWithItsName) {
    t.add(1, 1, "A", "x", 1);
    struct Case {
        const char* body;
        const char* mentions;
    } cases[] = {
        {R"(<masterData name="M" dataset="Yok" height="5"/>)", "Rapor veri kümesi bulunamadı: Yok"},
        {R"(<reportTitle height="5"><text width="5" height="5">[Yok."ALAN"]</text></reportTitle>)", "Yok"},
        {R"(<masterData name="M" dataset="Liste" height="5"><text width="5" height="5">[Liste."OLMAYAN"]</text></masterData>)",
         "alan bulunamadı: Liste.\"OLMAYAN\""},
        {R"(<reportTitle height="5"><text width="5" height="5">[Bilinmeyen]</text></reportTitle>)",
         "Rapor değişkeni bulunamadı: Bilinmeyen"},
        {R"(<reportTitle height="5"><text width="5" height="5">[1 +]</text></reportTitle>)",
         "Rapor ifadesi hatalı"},
        {R"(<summary height="5"><text width="5" height="5">[SUM(1, Yok)]</text></summary>)",
         "bilinmeyen bant: Yok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            run(c.body);
            ADD_FAILURE() << "no error";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.message().toStdString();
        }
    }
    // A missing template file must throw with its path in the message and leave the report's
    // template empty.
    const QString missing = t.m_folder.file("yazdir/cari/yok.fr3");
    try {
        report.loadFromFile(missing);
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(missing));
    }
    EXPECT_TRUE(report.reportTemplate().isEmpty());
    // Each of these must throw from parse: broken XML, a wrong root element, a page size that is
    // not a number, a master band without its other attributes, and an unknown object element.
    for (const char* bad : {"<report><page", "<rapor/>", "<report><page width=\"abc\"/></report>",
                            "<report><masterData name=\"M\"/></report>",
                            "<report><reportTitle><blob/></reportTitle></report>"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ReportTemplate::parse(bad), ReportError);
    }
}

// A text 10000 brackets deep fails at prepare with the expression message and does not crash.
TEST_F(ReportEngine, TemplatesNestedPastTheirDepthAreAMessageNotACrash) {
    // A text object 10,000 brackets deep, as a preview meets it while the designer types.
    const QString deepText = "[" + QString("(").repeated(10000) + "1" + QString(")").repeated(10000) + "]";
    try {
        run("<reportTitle height=\"5\"><text width=\"5\" height=\"5\">" + deepText + "</text></reportTitle>");
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith("Rapor ifadesi hatalı")) << e.message().left(80).toStdString();
    }

    // Elements: <report> and <masterData> hold detail bands nested to 256 levels in all.
    const auto nested = [](int details) {
        QByteArray xml = "<report><masterData name=\"M\" dataset=\"Liste\" height=\"5\">";
        for (int i = 0; i < details; ++i)
            xml += "\n<detailData name=\"D\" dataset=\"Liste\" link=\"CARIID=CARIID\" height=\"5\">";
        return xml + QByteArray("</detailData>").repeated(details) + "</masterData></report>";
    };
    // report and masterData take two levels, so 254 details reach the 256-element limit and still
    // parse.
    const ReportTemplate atLimit = ReportTemplate::parse(nested(254));
    int depth = 0;
    // Walks the chain of first details to count how deep it goes.
    for (const DataBand* d = atLimit.masters.front().get(); !d->details.empty(); d = d->details.front().get())
        ++depth;
    EXPECT_EQ(depth, 254);
    for (int details : {255, 100000}) {
        try {
            ReportTemplate::parse(nested(details), "derin.fr3");
            ADD_FAILURE() << details << " detail bands read";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(),
                      "Rapor şablonu okunamadı: derin.fr3\rSatır 256: öğeler en çok 256 düzey iç içe "
                      "olabilir.");
        }
    }
}

// Numbers of a template are read within what they can mean: a number that is no number, an
// infinity, a NaN, one out of range or a negative length is its error, naming the element and the
// attribute; the values at the edges of each range still load.
TEST_F(ReportEngine, TemplateNumbersOutsideTheirMeaningAreAMessage) {
    // Wraps a single object in a title band, so only that object's numbers are under test.
    const auto inBand = [](const QString& object) {
        return "<report><reportTitle height=\"5\">" + object + "</reportTitle></report>";
    };
    const auto master = [](const QString& attributes) {
        return "<report><masterData name=\"M\" dataset=\"Liste\" height=\"5\" " + attributes + "/></report>";
    };
    struct Case {
        QString xml;
        const char* shown; // the part of the element the message quotes
    };
    // The refused values are: columns outside 1 to 100 or not whole, lengths that are not finite
    // or are negative, page and band sizes above 5000, zero or huge font sizes, and line widths
    // that are negative or infinite.
    const Case refused[] = {
        {master("columns=\"1e300\""), "<masterData columns=\"1e300\">"},
        {master("columns=\"-3\""), "<masterData columns=\"-3\">"},
        {master("columns=\"0\""), "<masterData columns=\"0\">"},
        {master("columns=\"2.5\""), "<masterData columns=\"2.5\">"},
        {master("columns=\"nan\""), "<masterData columns=\"nan\">"},
        {master("columns=\"101\""), "<masterData columns=\"101\">"},
        {"<report><masterData name=\"M\" dataset=\"Liste\" height=\"inf\"/></report>",
         "<masterData height=\"inf\">"},
        {"<report><masterData name=\"M\" dataset=\"Liste\" height=\"-5\"/></report>",
         "<masterData height=\"-5\">"},
        {"<report><page width=\"NaN\"/></report>", "<page width=\"NaN\">"},
        {"<report><page height=\"1e308\"/></report>", "<page height=\"1e308\">"},
        {"<report><page left=\"-1\"/></report>", "<page left=\"-1\">"},
        {"<report><page bottom=\"-inf\"/></report>", "<page bottom=\"-inf\">"},
        {"<report><pageHeader height=\"5001\"/></report>", "<pageHeader height=\"5001\">"},
        {inBand("<text left=\"-10\" width=\"5\" height=\"5\">x</text>"), "<text left=\"-10\">"},
        {inBand("<text top=\"1e300\" width=\"5\" height=\"5\">x</text>"), "<text top=\"1e300\">"},
        {inBand("<text width=\"-5\" height=\"5\">x</text>"), "<text width=\"-5\">"},
        {inBand("<rect width=\"5\" height=\"-0.1\"/>"), "<rect height=\"-0.1\">"},
        {inBand("<text width=\"5\" height=\"5\" size=\"0\">x</text>"), "<text size=\"0\">"},
        {inBand("<text width=\"5\" height=\"5\" size=\"1e9\">x</text>"), "<text size=\"1e9\">"},
        {inBand("<text width=\"5\" height=\"5\" size=\"nan\">x</text>"), "<text size=\"nan\">"},
        {inBand("<line width=\"-1e300\" height=\"0\"/>"), "<line width=\"-1e300\">"},
        {inBand("<line width=\"5\" lineWidth=\"-1\"/>"), "<line lineWidth=\"-1\">"},
        {inBand("<line width=\"5\" lineWidth=\"inf\"/>"), "<line lineWidth=\"inf\">"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.xml.toStdString());
        try {
            // The file name given to parse is carried into the message alongside the element.
            ReportTemplate::parse(c.xml.toUtf8(), "bozuk.fr3");
            ADD_FAILURE() << "read";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().startsWith("Rapor şablonunda geçersiz sayı: "))
                << e.message().toStdString();
            // The element's tag and the attribute with its text as the file has it.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.shown))) << e.message().toStdString();
        }
    }
    // The edges of the ranges, and a line drawn up and to the left, are layouts.
    const ReportTemplate edges = ReportTemplate::parse(
        "<report><page width=\"5000\" height=\"5000\" left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/>"
        "<reportTitle height=\"0\"><line left=\"10\" top=\"4\" width=\"-10\" height=\"-4\" lineWidth=\"0\"/>"
        "<text width=\"5000\" height=\"5\" size=\"0.5\">x</text></reportTitle>"
        "<masterData name=\"M\" dataset=\"Liste\" height=\"5\" columns=\"100\"/></report>");
    EXPECT_EQ(edges.masters.front()->columns, 100);
    // The negative extents are kept as given, not normalised.
    EXPECT_EQ(edges.reportTitle.objects.front().rect, QRectF(10, 4, -10, -4));
    EXPECT_EQ(edges.page.width, 5000.0);
}

// setPicture returns true only when the template has a picture object of that name. The prepared
// item carries the image, here solid red.
TEST_F(ReportEngine, PicturesAreSetByName) {
    report.setTemplate(ReportTemplate::parse(R"(<report><reportTitle height="20">
        <picture name="rprLogoResmi" width="30" height="20"/></reportTitle></report>)"));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    EXPECT_TRUE(report.setPicture("rprLogoResmi", logo));
    EXPECT_FALSE(report.setPicture("baskaResim", logo));
    const PreparedReport r = report.prepare();
    ASSERT_EQ(r.pages[0].items.size(), 1);
    EXPECT_EQ(r.pages[0].items[0].picture.pixelColor(5, 5), QColor(Qt::red));
}

} // namespace
