/*
 * A dialog that writes the rows a grid shows to XLSX, CSV, RTF or HTML. fnkAktarFormAc borrows the
 * source grid's dataset: it applies the grid's filter to it, builds export columns from the
 * visible columns, shows the dialog modally, then removes the filter, restores the sort and
 * detaches. While the dialog is open, each button asks for a file name. exportTable then gathers
 * titles, widths and values, reading calculated columns from the source model through
 * computedValue. write runs the chosen writer and reports its errors. m_query and m_sourceModel
 * are set only during fnkAktarFormAc, so outside it exportTable yields an empty table.
 */
#include "shell/forms/frmAktarGridForm.h"

#include "data/forms/Fonk.h"
#include "platform/db/DatasetFilter.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "platform/report/ReportError.h"
#include "shell/AppForms.h"
#include "shell/forms/SaveFileDialog.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

using platform::dialogs::DialogType;

TFAktarGridForm::TFAktarGridForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAktarGridForm"));
    setWindowTitle(QStringLiteral("Liste Aktarımı"));
    auto* main = new QVBoxLayout(this);
    lblBaslik = formkit::label(
        "lblBaslik", QStringLiteral("Listeyi Excel, CSV,  Word veya HMTL Web Belgesi olarak kaydedin"), this);
    main->addWidget(lblBaslik);
    // The spreadsheet button does not export directly: it pops up mnuExcel at the cursor with the
    // XLSX and CSV choices.
    btnExcel = formkit::dialogButton("btnExcel", QStringLiteral("EXCEL'e AKTAR"), this);
    btnWord = formkit::dialogButton("btnWord", QStringLiteral("WORD'e AKTAR"), this);
    btnHtml = formkit::dialogButton("btnHtml", QStringLiteral("HTML'e AKTAR"), this);
    btnKapat = formkit::dialogButton("btnKapat", QStringLiteral("KAPAT"), this);
    main->addLayout(formkit::buttonRow({btnExcel, btnWord, btnHtml, btnKapat}, formkit::Side::Left));
    ProgressBarX = formkit::named(new QProgressBar(this), "ProgressBarX");
    main->addWidget(ProgressBarX);
    AktarGridComp = formkit::named(new platform::grid::GridView(this), "AktarGridComp");
    main->addWidget(AktarGridComp, 1);

    mnuExcel = formkit::named(new QMenu(this), "mnuExcel");
    mnuExcel->addAction(QStringLiteral("Excel XLS gönder"), this, &TFAktarGridForm::excelXlsGonder);
    mnuExcel->addAction(QStringLiteral("Excel CSV Gönder"), this, &TFAktarGridForm::excelCsvGonder);
    connect(btnExcel, &QPushButton::clicked, this, [this] { mnuExcel->popup(QCursor::pos()); });
    connect(btnWord, &QPushButton::clicked, this, &TFAktarGridForm::btnWordClick);
    connect(btnHtml, &QPushButton::clicked, this, &TFAktarGridForm::btnHtmlClick);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

void TFAktarGridForm::showEvent(QShowEvent* event) {
    // Reset on show and on close, so a bar left full by an earlier export does not greet the next
    // one.
    ProgressBarX->setValue(0);
    QDialog::showEvent(event);
}

void TFAktarGridForm::closeEvent(QCloseEvent* event) {
    ProgressBarX->setValue(0);
    QDialog::closeEvent(event);
}

void TFAktarGridForm::fnkAktarFormAc(platform::grid::GridView* cxGridAdi) {
    if (!cxGridAdi || !cxGridAdi->query())
        return;
    platform::db::Query* query = cxGridAdi->query();
    std::unique_ptr<TFonk> own;
    TFonk* fonk = Fonk;
    // Without the global helper object, a local TFonk is made and freed when this function
    // returns.
    if (!fonk) {
        own = std::make_unique<TFonk>();
        fonk = own.get();
    }
    // 1. The grid's filter (and its order) to the dataset, so it holds the rows the user sees.
    const QString sortBefore = query->sort();
    // The sort is saved first because applying the grid's order to the dataset replaces it. The
    // true here applies the filter, and the matching call with false in step 4 removes it.
    fonk->cxFilterToADOQuery(cxGridAdi, query, QString(), true);

    // 2. The export grid on the same dataset, with the view's visible field columns in its order.
    m_query = query;
    m_columns.clear();
    QList<platform::grid::GridColumn> columns;
    const platform::grid::DatasetModel* model = cxGridAdi->model();
    // visualColumns gives the on-screen order, so columns the user moved are exported where they
    // stand; hidden columns are skipped.
    for (int c : cxGridAdi->visualColumns()) {
        if (!cxGridAdi->columnVisible(c))
            continue;
        const platform::grid::GridColumn& source = model->column(c);
        // A column the screen computes (a running balance, an operation's name) has no field of its
        // own: its values are read from the view, as the user sees them.
        const bool bound = !source.fieldName.isEmpty() && query->hasField(source.fieldName);
        // A column whose field the dataset lacks and which the screen does not compute is left out
        // of the export.
        if (!bound && !source.calculated)
            continue;
        platform::grid::GridColumn col;
        col.fieldName = source.fieldName;
        col.caption = exportCaption(model->headerData(c, Qt::Horizontal).toString());
        col.width = cxGridAdi->columnWidth(c);
        col.displayFormat = source.displayFormat;
        col.kind = source.kind;
        col.lookupItems = source.lookupItems;
        col.calculated = !bound;
        columns.append(col);
        // sourceColumn -1 means the value is read from the dataset field by name. Any other value
        // is the source model's column index; for example, a calculated balance at view column 5
        // stores 5.
        m_columns.append({col.fieldName, col.caption, col.width, bound ? -1 : c});
    }
    m_sourceModel = model;
    AktarGridComp->setQuery(query);
    AktarGridComp->setColumns(columns);
    // The export grid asks this hook for its cells. Only edit-role requests for calculated columns
    // give a value; bound columns make computedValue return empty.
    AktarGridComp->model()->setCellHook([this](int sourceRow, int column, int role) {
        return role == Qt::EditRole && column >= 0 && column < m_columns.size()
                   ? computedValue(sourceRow, column)
                   : QVariant();
    });
    try {
        // The filter text is passed only while the dataset is actually filtered, and the filter
        // counts as active whenever its text is non-empty.
        AktarGridComp->model()->setFilterText(query->filtered() ? query->filter() : QString());
        AktarGridComp->model()->setFilterActive(!query->filter().isEmpty());
        AktarGridComp->model()->setFindText(model->findText()); // the rows the find panel left
    } catch (const platform::db::DbError&) {
        // The export reads the dataset's rows itself; the view only shows them.
    }

    // 3. Modal, unless it is already showing.
    if (!isVisible()) {
        // execModal blocks until the dialog closes, so step 4 runs after the user is done. When
        // the dialog is already visible, no second modal loop starts and step 4 runs at once.
        setWindowState(windowState() | Qt::WindowMaximized);
        platform::dialogs::execModal(this);
    }

    // 4. The filter off again, the dataset's own order back.
    fonk->cxFilterToADOQuery(cxGridAdi, query, QString(), false);
    // The sort is put back after the filter is switched off, leaving the dataset ordered as it was
    // before the export opened.
    query->setSort(sortBefore);
    // The hook is cleared and both pointers are reset, so nothing here refers to the borrowed
    // dataset or model afterwards.
    AktarGridComp->setQuery(nullptr);
    AktarGridComp->model()->setCellHook({});
    m_query = nullptr;
    m_sourceModel = nullptr;
}

// Example: "Kalan<br>Tutar" becomes "Kalan Tutar", and "  Tutar  " becomes "Tutar". Tags are
// stripped only when Qt's heuristic takes the text for rich text, so plain text with a lone "<"
// stays as it is.
QString TFAktarGridForm::exportCaption(const QString& caption) {
    // A file's title row holds one plain line per column: no rich-text tags, no line breaks, no
    // blanks the screen used for alignment.
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    QString text = caption;
    if (Qt::mightBeRichText(text))
        text.replace(tag, QStringLiteral(" "));
    return text.simplified();
}

QVariant TFAktarGridForm::computedValue(int sourceRow, int column) const {
    const int sourceColumn = m_columns.at(column).sourceColumn;
    if (sourceColumn < 0 || !m_sourceModel)
        return {};
    // Maps the dataset row to the source view's row. -1 means the view does not show that row, and
    // the cell is left empty.
    const int row = m_sourceModel->rowOfSource(sourceRow);
    return row < 0 ? QVariant() : m_sourceModel->sourceValue(row, sourceColumn);
}

platform::report::ExportTable TFAktarGridForm::exportTable() const {
    platform::report::ExportTable t;
    // With no dataset, or a closed one, the writers get a table with no titles and no rows.
    if (!m_query || !m_query->isOpen())
        return t;
    QList<int> fields;
    const QStringList names = m_query->fieldNames();
    for (const Column& c : m_columns) {
        t.titles.append(c.caption);
        t.widths.append(c.width);
        int idx = -1;
        // Runs only for bound columns and matches names regardless of case. The last match wins,
        // and a missing field keeps -1.
        for (int i = 0; c.sourceColumn < 0 && i < names.size(); ++i)
            if (names[i].compare(c.field, Qt::CaseInsensitive) == 0)
                idx = i;
        fields.append(idx);
    }
    QList<int> rows;
    try {
        // The dataset row numbers to export, in the dataset's current filter and order. If reading
        // them fails, the error is shown and the table goes back with its titles but no rows.
        rows = platform::db::datasetViewRows(*m_query);
    } catch (const platform::db::DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return t;
    }
    for (int r : rows) {
        QList<QVariant> values;
        for (int c = 0; c < fields.size(); ++c) {
            // Calculated columns come from the source view; bound ones come from the dataset cell
            // at the index found above.
            if (m_columns[c].sourceColumn >= 0)
                values.append(computedValue(r, c));
            else // a field that cannot be read: empty
                values.append(fields[c] >= 0 ? m_query->cell(r, fields[c]) : QVariant());
        }
        t.rows.append(values);
    }
    return t;
}

bool TFAktarGridForm::write(const std::function<void()>& writer) {
    // A range of 0..1 with no steps in between: the bar stays empty while the writer runs and is
    // full only after it succeeds.
    ProgressBarX->setRange(0, 1);
    ProgressBarX->setValue(0);
    // The export buttons are disabled while the writer runs and enabled again whether or not it
    // succeeded.
    btnExcel->setEnabled(false);
    btnWord->setEnabled(false);
    btnHtml->setEnabled(false);
    bool ok = true;
    try {
        writer();
    } catch (const platform::report::ReportError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        ok = false;
    }
    btnExcel->setEnabled(true);
    btnWord->setEnabled(true);
    btnHtml->setEnabled(true);
    ProgressBarX->setValue(ok ? 1 : 0);
    return ok;
}

bool TFAktarGridForm::ExcExportGrid(const TExcel& excel) {
    // Bold red titles and columns fitted to their content are built into the writer; the record's
    // ranges name the same ("A1:S1", "A1" to "Z1") for what the sheet holds.
    if (!write([&] { platform::report::writeXlsx(exportTable(), excel.Folder, excel.WorkSheetsName); }))
        return false;
    platform::dialogs::showMessage(QStringLiteral("Kayıtlar Başarıyla Dışa Aktarıldı."));
    return true;
}

bool TFAktarGridForm::exportCsv(const QString& fileName) {
    if (!write([&] { platform::report::writeCsv(exportTable(), fileName); }))
        return false;
    platform::dialogs::showMessage(QStringLiteral("Kayıtlar Başarıyla Dışa Aktarıldı."));
    return true;
}

bool TFAktarGridForm::exportWord(const QString& fileName) {
    if (!write([&] { platform::report::writeRtf(exportTable(), fileName); }))
        return false;
    // "\r" puts the file name and the message on separate lines of the message box.
    platform::dialogs::showMessage(fileName + QStringLiteral("\rMicrosoft Word belgesi olarak kaydedildi."));
    return true;
}

bool TFAktarGridForm::exportHtml(const QString& fileName) {
    if (!write([&] {
            platform::report::writeHtml(exportTable(), fileName, QStringLiteral("Sorvanta Quilba HTML"));
        }))
        return false;
    platform::dialogs::showMessage(fileName + QStringLiteral("\rHTML Web belgesi olarak kaydedildi."));
    return true;
}

void TFAktarGridForm::excelXlsGonder() {
    // The platform path set no default extension; the writer makes .xlsx whatever the name says.
    const QString fileName =
        shell::askSaveFileName(QStringLiteral("Excel"), QString(), QStringLiteral("Excel (*.xlsx)"));
    if (fileName.isEmpty())
        return;
    TExcel excel;
    excel.WorkSheetsName = QStringLiteral("Sorvanta Excel");
    excel.Folder = fileName;
    excel.AutoFit = {QStringLiteral("A1"), QStringLiteral("Z1")};
    excel.Header = QStringLiteral("A1:S1");
    ExcExportGrid(excel);
}

void TFAktarGridForm::excelCsvGonder() {
    const QString fileName =
        shell::askSaveFileName(QStringLiteral("CSV"), QStringLiteral("csv"), QStringLiteral("CSV (*.csv)"));
    if (!fileName.isEmpty())
        exportCsv(fileName);
}

void TFAktarGridForm::btnWordClick() {
    const QString fileName = shell::askSaveFileName(QStringLiteral("Word"), QStringLiteral("doc"),
                                                    QStringLiteral("Word (*.doc *.rtf)"));
    if (!fileName.isEmpty())
        exportWord(fileName);
}

void TFAktarGridForm::btnHtmlClick() {
    const QString fileName = shell::askSaveFileName(QStringLiteral("HTML"), QStringLiteral("html"),
                                                    QStringLiteral("HTML (*.html)"));
    if (!fileName.isEmpty())
        exportHtml(fileName);
}

// Creates the shared form on first use and runs the export on it.
void fnkAktarFormAc(platform::grid::GridView* cxGridAdi) {
    shell::appForm(FAktarGridForm, "FAktarGridForm")->fnkAktarFormAc(cxGridAdi);
}
