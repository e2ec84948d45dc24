// Grid export from a list's view: the visible field columns in the view's order and captions, the
// rows of the user's filter in its order, each file format read back, and the filter taken off.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridView.h"
#include "platform/locale/Locale.h"
#include "platform/report/TableExport.h"
#include "shell/forms/SaveFileDialog.h"
#include "shell/forms/frmAktarGridForm.h"
#include "tests/support/JetFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>

#include <gtest/gtest.h>

using platform::grid::GridColumn;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing export file
// fails the comparison instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test starts from a fresh data file with four CARI rows and a grid over them. The grid's
// view hides CARIID, moves ŞEHİR before the title, filters to İzmir and sorts by balance, largest
// first. The export form is run on that grid through exportWith.
class GridExport : public ::testing::Test {
protected:
    void SetUp() override {
        // The process-wide format settings are set before any data is made, so numbers leave the
        // export with a comma decimal, e.g. 1234.5 becomes "1234,5". TearDown resets them.
        auto& fs = platform::locale::formatSettings();
        fs.decimalSeparator = QLatin1Char(',');
        fs.thousandSeparator = QLatin1Char('.');
        fs.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        fs.dateSeparator = QLatin1Char('.');
        // The data file lives in this test's program folder, so the CARI table is always new and
        // empty here.
        testenv::openNewJetFile(conn, prog.file("t.fdb"));
        conn.execute("CREATE TABLE CARI (CARIID INTEGER PRIMARY KEY, UNVAN VARCHAR(100), SEHIR VARCHAR(50), "
                     "BAKIYE FLOAT, TARIH DATETIME)");
        // The titles hold what each format has to handle: a semicolon, which is the CSV separator,
        // an embedded CR LF, and the characters &, < and >, along with Turkish letters.
        const struct {
            int id;
            const char* unvan;
            const char* sehir;
            double bakiye;
        } rows[] = {{1, "Işık; Ticaret", "İzmir", 1234.5},
                    {2, "Şahin Gıda", "Ankara", -20},
                    {3, "Çınar\r\nYapı", "İzmir", 0.25},
                    {4, "Doğan & Oğlu <Ltd>", "İzmir", 100}};
        // TARIH is a day in March 2024 equal to the row's id, e.g. id 3 gets the 3rd.
        for (const auto& r : rows)
            conn.execute("INSERT INTO CARI VALUES (:I, :U, :S, :B, :T)", {{"I", r.id},
                                                                          {"U", QString::fromUtf8(r.unvan)},
                                                                          {"S", QString::fromUtf8(r.sehir)},
                                                                          {"B", r.bakiye},
                                                                          {"T", QDate(2024, 3, r.id)}});
        // The query is ordered by CARIID, so stored rows 0 to 3 are ids 1 to 4. The cell hook in
        // the second test indexes rows this way.
        query.setConnection(&conn);
        query.setSql("SELECT * FROM CARI ORDER BY CARIID");
        query.open();
        grid.setQuery(&query);
        // The columns are in field order. Column 0 is hidden twice: by its visible flag and again
        // by setColumnVisible once the columns are set.
        QList<GridColumn> cols(4);
        cols[0].fieldName = "CARIID";
        cols[0].caption = "NO";
        cols[0].visible = false; // hidden: not exported
        cols[1].fieldName = "UNVAN";
        cols[1].caption = "FİRMA ADI / ÜNVAN";
        cols[1].width = 220;
        cols[2].fieldName = "BAKIYE";
        // The caption contains the CSV separator on purpose. The CSV header shows it blanked.
        cols[2].caption = "BAKİYE;TL";
        cols[3].fieldName = "SEHIR";
        cols[3].caption = "ŞEHİR";
        grid.setColumns(cols);
        grid.setColumnVisible(0, false);
        // The view order becomes CARIID, ŞEHİR, UNVAN, BAKIYE. With CARIID dropped, each exported
        // row holds the city at index 0, the title at 1 and the balance at 2.
        grid.moveColumnTo(3, 1); // the user put ŞEHİR before the title
        // The user's filter and sort: İzmir only, largest balance first.
        grid.model()->setFilterText("[SEHIR] = 'İzmir'");
        // Three rows pass the filter: ids 1, 3 and 4. By balance, largest first, they come as
        // 1234.5, 100 and 0.25, the order the first test checks.
        grid.model()->setFilterActive(true);
        grid.model()->setSortOrder({{2, Qt::DescendingOrder}});
        // With no parent the form is its own top-level window, and the fixture member alone owns
        // it.
        form.setParent(nullptr);
    }
    void TearDown() override {
        // The save-file-name provider is process-wide. Clearing it here keeps one test's scripted
        // answer out of the next.
        shell::setSaveFileNameProvider(nullptr);
        platform::locale::resetFormatSettings();
    }

    // Runs the export with the dialog's work done inside it.
    void exportWith(const std::function<void(TFAktarGridForm&)>& work) {
        // The export actions only run while the form is open modally, which is also when the query
        // carries the grid's filter. The hook gets the form itself, and the 2 it returns is handed
        // back as the modal result.
        dialogs.onModal = [&](QDialog* d) {
            EXPECT_EQ(d, &form);
            work(form);
            return 2;
        };
        // The call returns only after the modal hook has run, so everything the work captured is
        // set once exportWith returns.
        form.fnkAktarFormAc(&grid);
    }

    // Members are destroyed in reverse order. The form goes before the grid, the grid before the
    // query, and the query before its connection.
    testenv::ProgramFolder prog;
    platform::dialogs::ScriptedDialogs dialogs;
    platform::db::Connection conn;
    platform::db::Query query;
    platform::grid::GridView grid;
    TFAktarGridForm form;
};

TEST_F(GridExport, ExportsTheVisibleColumnsOfTheFilteredRowsInTheViewsOrder) {
    platform::report::ExportTable table;
    exportWith([&](TFAktarGridForm& f) {
        EXPECT_EQ(f.windowTitle(), "Liste Aktarımı");
        // Inside the dialog the caller's query itself carries the filter, not just the grid's
        // model.
        EXPECT_TRUE(query.filtered()) << "the dataset holds the rows the user sees";
        table = f.exportTable();
    });
    EXPECT_EQ(table.titles, (QStringList{"ŞEHİR", "FİRMA ADI / ÜNVAN", "BAKİYE;TL"}));
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(table.rows[0][1].toString(), "Işık; Ticaret");
    EXPECT_EQ(table.rows[1][1].toString(), "Doğan & Oğlu <Ltd>");
    EXPECT_EQ(table.rows[2][2].toDouble(), 0.25);
    // Widths follow their column through the move. The 220 given to UNVAN is found at exported
    // index 1.
    EXPECT_EQ(table.widths[1], 220);
    // Afterwards the caller's dataset is unfiltered again and keeps its own order.
    EXPECT_FALSE(query.filtered());
    EXPECT_TRUE(query.filter().isEmpty());
    EXPECT_TRUE(query.sort().isEmpty());
    EXPECT_EQ(platform::db::datasetViewRows(query).size(), 4);
}

TEST_F(GridExport, AColumnTheScreenComputesIsExportedAndCaptionsAreOnePlainLine) {
    QList<GridColumn> cols = grid.model()->columns();
    GridColumn note;
    // A calculated column has no field of its own. Its values come only from the cell hook.
    note.fieldName = "HSB_NOT"; // no such field: the screen computes it
    note.caption = "DURUM";
    note.calculated = true;
    cols.append(note);
    GridColumn loose;
    loose.fieldName = "YOK"; // neither a field nor computed: nothing to export
    cols.append(loose);
    // Replacing the columns resets their visibility, so CARIID is hidden again.
    grid.setColumns(cols);
    grid.setColumnVisible(0, false);
    // The hook answers only the edit role of the HSB_NOT column, giving "satır" plus the stored
    // row index. An empty QVariant leaves every other cell to the data.
    grid.model()->setCellHook([&](int sourceRow, int column, int role) -> QVariant {
        if (role != Qt::EditRole || grid.model()->column(column).fieldName != "HSB_NOT")
            return {};
        return QStringLiteral("satır %1").arg(sourceRow);
    });
    // Captions set here carry a line break, HTML markup and surrounding spaces. The titles check
    // below expects each as one plain trimmed line.
    grid.model()->setColumnCaption(1, "FİRMA\nADI");
    grid.model()->setColumnCaption(3, "<b>ŞEHİR</b>");
    grid.model()->setColumnCaption(2, "  BAKİYE;TL ");
    grid.model()->setSortOrder({{2, Qt::DescendingOrder}});
    platform::report::ExportTable table;
    exportWith([&](TFAktarGridForm& f) { table = f.exportTable(); });
    // Four titles come from six columns: CARIID is hidden, and YOK is dropped because it is
    // neither a field nor calculated.
    EXPECT_EQ(table.titles, (QStringList{"ŞEHİR", "FİRMA ADI", "BAKİYE;TL", "DURUM"})); // ŞEHİR moved first
    ASSERT_EQ(table.rows.size(), 3);
    // Largest balance first: the rows stored first, fourth and third.
    EXPECT_EQ(table.rows[0][3].toString(), "satır 0");
    EXPECT_EQ(table.rows[1][3].toString(), "satır 3");
    EXPECT_EQ(table.rows[2][3].toString(), "satır 2");
}

TEST_F(GridExport, TheFindPanelsTextNarrowsTheExportedRowsAndTheDialogsGrid) {
    grid.showFindPanel();
    // The find text applies on top of the İzmir filter and matches without regard to case.
    grid.findPanel()->setText(QStringLiteral("oğlu")); // within the İzmir filter: one row
    platform::report::ExportTable table;
    int shown = -1;
    exportWith([&](TFAktarGridForm& f) {
        table = f.exportTable();
        // The form's own grid shows the same one row as the export.
        shown = f.AktarGridComp->model()->rowCount();
    });
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0][1].toString(), "Doğan & Oğlu <Ltd>");
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(query.filtered());
    EXPECT_EQ(platform::db::datasetViewRows(query).size(), 4);

    // Without a grid filter the find alone narrows.
    grid.model()->setFilterActive(false);
    grid.findPanel()->setText(QStringLiteral("ankara"));
    exportWith([&](TFAktarGridForm& f) { table = f.exportTable(); });
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0][1].toString(), "Şahin Gıda");
}

TEST_F(GridExport, CsvIsTheTurkishCodePageWithSeparatorsAndBreaksBlanked) {
    shell::setSaveFileNameProvider([&](const QString&, const QString& suffix) {
        EXPECT_EQ(suffix, "csv");
        // The path has no extension. The file is read back below as liste.csv.
        return prog.file("liste"); // the default extension is added
    });
    exportWith([](TFAktarGridForm& f) { f.excelCsvGonder(); });
    // The file is compared byte for byte, so the code page, the separators, the number format from
    // SetUp, the blanked semicolons and line breaks, and the CR LF line ends are all checked at
    // once.
    const QByteArray expected("\xDE"
                              "EH\xDDR;F\xDDRMA ADI / \xDCNVAN;BAK\xDDYE TL\r\n"
                              "\xDDzmir;I\xFE\xFDk  Ticaret;1234,5;\r\n"
                              "\xDDzmir;Do\xF0"
                              "an & O\xF0lu <Ltd>;100;\r\n"
                              "\xDDzmir;\xC7\xFDnar  Yap\xFD;0,25;\r\n");
    EXPECT_EQ(readAll(prog.file("liste.csv")), expected);
    EXPECT_EQ(dialogs.messages(), QStringList{"Kayıtlar Başarıyla Dışa Aktarıldı."});

    // Cancelling the save question ends the export with no message and no file.
    dialogs.records.clear();
    // An empty name is a cancelled save question. Each of the four actions must then stop without
    // writing a file or showing a message.
    shell::setSaveFileNameProvider([](const QString&, const QString&) { return QString(); });
    exportWith([](TFAktarGridForm& f) {
        f.excelCsvGonder();
        f.btnHtmlClick();
        f.btnWordClick();
        f.excelXlsGonder();
    });
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(GridExport, SpreadsheetHtmlAndWordFilesAndTheirMessages) {
    QStringList asked;
    // The provider records every suffix it is asked with. The spreadsheet export asks with an
    // empty suffix and gets an .xlsx path.
    shell::setSaveFileNameProvider([&](const QString&, const QString& suffix) {
        asked.append(suffix);
        return prog.file("liste." + (suffix.isEmpty() ? QString("xlsx") : suffix));
    });
    exportWith([](TFAktarGridForm& f) {
        f.excelXlsGonder();
        f.btnHtmlClick();
        f.btnWordClick();
    });
    EXPECT_EQ(asked, (QStringList{"", "html", "doc"}));
    // Only the spreadsheet gives the plain success text. The HTML and Word messages are the saved
    // path, a CR, then the text.
    EXPECT_EQ(dialogs.messages(),
              (QStringList{"Kayıtlar Başarıyla Dışa Aktarıldı.",
                           prog.file("liste.html") + "\rHTML Web belgesi olarak kaydedildi.",
                           prog.file("liste.doc") + "\rMicrosoft Word belgesi olarak kaydedildi."}));

    QProcess py;
    // python3 unzips the workbook and prints three XML parts joined by the 0x1e character, which
    // cannot occur in them, so the output splits back into exactly three.
    py.start(
        "python3",
        {"-c",
         "import sys, zipfile\n"
         "z = zipfile.ZipFile(sys.argv[1])\n"
         "sys.stdout.write(z.read('xl/workbook.xml').decode() + '\\x1e' + "
         "z.read('xl/worksheets/sheet1.xml').decode() + '\\x1e' + z.read('xl/sharedStrings.xml').decode())",
         prog.file("liste.xlsx")});
    ASSERT_TRUE(py.waitForFinished(60000));
    const QStringList parts = QString::fromUtf8(py.readAllStandardOutput()).split(QChar(0x1e));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts[0].contains("name=\"Sorvanta Excel\""));
    // Inside the sheet the number is written with a dot, whatever the comma setting chose for
    // display.
    EXPECT_TRUE(parts[1].contains("<v>1234.5</v>"));
    EXPECT_EQ(parts[1].count("<row "), 4) << "the title row and three rows";
    EXPECT_TRUE(parts[2].contains("FİRMA ADI / ÜNVAN"));

    const QString html = QString::fromUtf8(readAll(prog.file("liste.html")));
    EXPECT_TRUE(html.contains("<title>Sorvanta Quilba HTML</title>"));
    // The HTML escapes &, < and >, so the title survives as text instead of markup.
    EXPECT_TRUE(html.contains("Doğan &amp; Oğlu &lt;Ltd&gt;"));
    EXPECT_EQ(html.count("<tr>"), 4);
    // The Word file is RTF, as its opening control word shows.
    EXPECT_TRUE(readAll(prog.file("liste.doc")).startsWith("{\\rtf1"));

    // A file that cannot be written: the message, not the success text.
    dialogs.records.clear();
    // The folder yok does not exist, so the file cannot be created.
    shell::setSaveFileNameProvider(
        [&](const QString&, const QString&) { return prog.file("yok/liste.csv"); });
    exportWith([](TFAktarGridForm& f) { f.excelCsvGonder(); });
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("yazılamadı"));
}

} // namespace
