/*
 * Holds one prepared report and shows its current page in a scroll area, under a tool bar for
 * printing, page setup, export, mail, zoom, paging, search and design. Page, zoom and report
 * changes go through setCurrentPage or setZoom, which clamp the value and then call refresh.
 * refresh rewrites the page label, enables the paging buttons and resizes the PreviewPage, which
 * paints from the report. Export looks up its caption, suffix, filter and writer by the
 * PreviewExport value, and mail and design are handed to the onMail and onDesign callbacks, which
 * do nothing when empty.
 */
#include "shell/forms/frmPreview.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportRender.h"
#include "shell/forms/SaveFileDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace shell {

namespace {

using platform::report::PreparedReport;

// The export menu's kinds in the order of PreviewExport: caption, file suffix, dialog filter and
// the writer.
struct ExportKind {
    const char* caption;
    const char* suffix;
    const char* filter;
    void (*write)(const PreparedReport& report, const QString& fileName);
};
// The position of each entry is its PreviewExport value, so a new kind goes in at the same index
// as in the enumeration. The PDF and JPEG writers are adapted through captureless lambdas, which
// convert to the plain function pointer.
const ExportKind kExportKinds[] = {
    {"PDF", "pdf", "PDF (*.pdf)",
     [](const PreparedReport& r, const QString& f) { platform::report::exportPdf(r, f); }},
    {"HTML", "html", "HTML (*.html)", &platform::report::exportReportHtml},
    {"CSV", "csv", "CSV (*.csv)", &platform::report::exportReportCsv},
    {"Excel (XLSX)", "xlsx", "Excel (*.xlsx)", &platform::report::exportReportXlsx},
    {"JPEG", "jpg", "JPEG (*.jpg)",
     [](const PreparedReport& r, const QString& f) { platform::report::exportReportJpeg(r, f); }},
};

} // namespace

// Draws the current page at the window's zoom, on screen pixels.
class PreviewPage : public QWidget {
public:
    explicit PreviewPage(TfrmPreview* preview) : QWidget(preview), m_preview(preview) {}

    // Logical DPI over 25.4 gives screen pixels per millimetre at 100 %, and that is scaled by the
    // zoom: 96 dpi at zoom 1.5 gives about 3.78 × 1.5 ≈ 5.67 px/mm.
    double pixelsPerMm() const { return logicalDpiX() / 25.4 * m_preview->zoom(); }
    void updateSize() {
        // An empty report gets a 1×1 widget, so the page list is never indexed.
        if (m_preview->pageCount() == 0) {
            setFixedSize(1, 1);
            return;
        }
        const auto& page = m_preview->report().pages.at(m_preview->currentPage());
        // The +1 makes up for the truncated fraction: 210 mm at 3.78 px/mm is 793.7, which becomes
        // 793 + 1 = 794.
        setFixedSize(static_cast<int>(page.width * pixelsPerMm()) + 1,
                     static_cast<int>(page.height * pixelsPerMm()) + 1);
        // setFixedSize does not repaint when the size is unchanged, for example when moving to a
        // page of the same format, so the repaint is asked for here.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_preview->pageCount() > 0)
            platform::report::drawPage(painter, m_preview->report().pages.at(m_preview->currentPage()),
                                       pixelsPerMm());
    }

private:
    TfrmPreview* m_preview;
};

// refresh is called last because it touches lblPage, the paging buttons and m_view, so all of them
// must exist by then.
TfrmPreview::TfrmPreview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Önizleme"));
    resize(1000, 800);
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    main->addLayout(bar);
    // The tool bar, left to right.
    const auto onBar = [bar](auto* widget) {
        bar->addWidget(widget);
        return widget;
    };
    using formkit::toolButton;
    btnPrint = onBar(toolButton("btnPrint", QStringLiteral("Yazdır"), this));
    btnPageSetup = onBar(toolButton("btnPageSetup", QStringLiteral("Sayfa Ayarı"), this));
    btnExport = onBar(toolButton("btnExport", QStringLiteral("Dışa Aktar"), this));
    btnMail = onBar(toolButton("btnMail", QStringLiteral("E-Posta"), this));
    btnZoomOut = onBar(toolButton("btnZoomOut", QStringLiteral("−"), this));
    cmbZoom = formkit::named(new QComboBox(this), "cmbZoom");
    // Each item's data is the zoom factor (50 → 0.5), and index 2 is the 100 % entry.
    for (int z : {50, 75, 100, 150, 200})
        cmbZoom->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    cmbZoom->setCurrentIndex(2);
    bar->addWidget(cmbZoom);
    btnZoomIn = onBar(toolButton("btnZoomIn", QStringLiteral("+"), this));
    btnFirst = onBar(toolButton("btnFirst", QStringLiteral("|<"), this));
    btnPrior = onBar(toolButton("btnPrior", QStringLiteral("<"), this));
    lblPage = onBar(formkit::label("lblPage", {}, this));
    btnNext = onBar(toolButton("btnNext", QStringLiteral(">"), this));
    btnLast = onBar(toolButton("btnLast", QStringLiteral(">|"), this));
    edtFind = formkit::lineEdit("edtFind", this);
    edtFind->setPlaceholderText(QStringLiteral("Bul"));
    bar->addWidget(edtFind);
    btnFind = onBar(toolButton("btnFind", QStringLiteral("Bul"), this));
    btnTasarla = onBar(toolButton("btnTasarla", QStringLiteral(" TASARLA "), this));
    bar->addStretch();
    btnClose = onBar(toolButton("btnClose", QStringLiteral("Kapat"), this));

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PreviewPage(this);
    m_scroll->setWidget(m_view);
    main->addWidget(m_scroll, 1);

    auto* exportMenu = new QMenu(btnExport);
    for (int i = 0; i < int(std::size(kExportKinds)); ++i)
        exportMenu->addAction(QString::fromUtf8(kExportKinds[i].caption), this,
                              [this, i] { exportClicked(static_cast<PreviewExport>(i)); });
    btnExport->setMenu(exportMenu);
    btnExport->setPopupMode(QToolButton::InstantPopup);

    connect(btnPrint, &QToolButton::clicked, this, &TfrmPreview::printClicked);
    connect(btnPageSetup, &QToolButton::clicked, this, &TfrmPreview::pageSetupClicked);
    connect(btnMail, &QToolButton::clicked, this, [this] {
        if (onMail)
            onMail();
    });
    // Each press multiplies or divides by 1.25, and setZoom holds the result within 0.25–4.0. Four
    // presses from 1.0 give 1.25, 1.5625, 1.95 and 2.44.
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });
    // activated fires only on a user's choice, not when the index is set from code.
    connect(cmbZoom, &QComboBox::activated, this,
            [this](int i) { setZoom(cmbZoom->itemData(i).toDouble()); });
    connect(btnFirst, &QToolButton::clicked, this, &TfrmPreview::firstPage);
    connect(btnPrior, &QToolButton::clicked, this, &TfrmPreview::priorPage);
    connect(btnNext, &QToolButton::clicked, this, &TfrmPreview::nextPage);
    connect(btnLast, &QToolButton::clicked, this, &TfrmPreview::lastPage);
    // Empty text does nothing. A miss shows a message and leaves the page where it was.
    const auto findClicked = [this] {
        if (!edtFind->text().isEmpty() && !find(edtFind->text()))
            platform::dialogs::showMessage(
                QStringLiteral("Aranan metin bulunamadı: %1").arg(edtFind->text()));
    };
    connect(btnFind, &QToolButton::clicked, this, findClicked);
    connect(edtFind, &QLineEdit::returnPressed, this, findClicked);
    connect(btnTasarla, &QToolButton::clicked, this, [this] {
        if (onDesign)
            onDesign();
    });
    connect(btnClose, &QToolButton::clicked, this, &QDialog::accept);
    refresh();
}

// The search state is cleared so the next find starts on the current page. The page number is kept
// where possible: page 5 with a new 3-page report becomes min(5, 2) = 2, and for an empty report
// min gives −1, which setCurrentPage clamps to 0.
void TfrmPreview::setReport(platform::report::PreparedReport report) {
    m_report = std::move(report);
    m_found.clear();
    m_foundPage = -1;
    if (!m_report.title.isEmpty())
        setWindowTitle(m_report.title);
    setCurrentPage(std::min(m_page, pageCount() - 1));
}

void TfrmPreview::setCurrentPage(int page) {
    // The upper bound is kept at 0 or more because std::clamp needs low ≤ high, even for an empty
    // report.
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    refresh();
}

QString TfrmPreview::pageLabelText() const {
    // The label is one-based: m_page 2 of 10 reads "3 / 10", and an empty report reads "0 / 0".
    return QStringLiteral("%1 / %2").arg(pageCount() ? m_page + 1 : 0).arg(pageCount());
}

void TfrmPreview::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    refresh();
}

bool TfrmPreview::find(const QString& text) {
    if (text.isEmpty() || pageCount() == 0)
        return false;
    // Repeating the last text (ignoring case) continues after the page of the last hit. New text
    // starts on the current page, so that page is searched first. The modulo wraps: with 5 pages
    // and a hit on page 4, start is 5 and the first page checked is 0. The search moves page by
    // page, so several hits on one page count as one.
    const int start =
        text.compare(m_found, Qt::CaseInsensitive) == 0 && m_foundPage >= 0 ? m_foundPage + 1 : m_page;
    for (int i = 0; i < pageCount(); ++i) {
        const int p = (start + i) % pageCount();
        for (const QString& s : m_report.pageTexts(p))
            if (s.contains(text, Qt::CaseInsensitive)) {
                m_found = text;
                m_foundPage = p;
                setCurrentPage(p);
                return true;
            }
    }
    return false;
}

void TfrmPreview::exportTo(PreviewExport kind, const QString& fileName) const {
    kExportKinds[static_cast<int>(kind)].write(m_report, fileName);
}

void TfrmPreview::exportClicked(PreviewExport kind) {
    const ExportKind& k = kExportKinds[static_cast<int>(kind)];
    // An empty name means the dialog was cancelled. Only ReportError is caught and shown as an
    // error message.
    const QString fileName =
        askSaveFileName(QStringLiteral("Dışa Aktar"), QLatin1String(k.suffix), QLatin1String(k.filter));
    if (fileName.isEmpty())
        return;
    try {
        exportTo(kind, fileName);
    } catch (const platform::report::ReportError& e) {
        platform::dialogs::showMessage(e.message(), platform::dialogs::DialogType::Error);
    }
}

void TfrmPreview::printTo(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // QPrinter's range is one-based and 0 when none was chosen. It is turned into 0-based pages
    // and capped at the page count: 2–99 on 10 pages prints pages 1 to 9. With no range on an
    // empty report, to is −1 and nothing is printed.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pageCount()) - 1 : pageCount() - 1;
    for (int p = from; p <= to; ++p) {
        if (p > from)
            printer.newPage();
        // The printable area starts at the printer's margin; the template has its own margins.
        const double k = printer.resolution() / 25.4;
        painter.save();
        // The device origin is the corner of the printable area, so shifting it back to the paper
        // corner lets the template's own margins be measured from the paper's edge.
        painter.translate(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
        platform::report::drawPage(painter, m_report.pages.at(p), k);
        painter.restore();
    }
    painter.end();
}

void TfrmPreview::printClicked() {
    QPrinter printer(QPrinter::HighResolution); // the default printer ("Varsayılan")
    // The paper size and orientation come from the first page, and every printed page uses them.
    // Wider than high means landscape.
    if (pageCount() > 0) {
        const auto& page = m_report.pages.first();
        printer.setPageSize(QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter));
        printer.setPageOrientation(page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    printer.setFromTo(1, pageCount());
    QPrintDialog dialog(&printer, this);
    // The minimum stays 1 so the dialog still gets a valid range for an empty report.
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (platform::dialogs::execModal(&dialog) == QDialog::Accepted)
        printTo(printer);
}

void TfrmPreview::pageSetupClicked() {
    // This printer exists only inside this call; printClicked builds its own.
    QPrinter printer(QPrinter::HighResolution);
    QPageSetupDialog dialog(&printer, this);
    platform::dialogs::execModal(&dialog);
}

void TfrmPreview::refresh() {
    lblPage->setText(pageLabelText());
    // The paging buttons are enabled only when there is a page in that direction, so none of them
    // is enabled on a one-page or empty report.
    btnFirst->setEnabled(m_page > 0);
    btnPrior->setEnabled(m_page > 0);
    btnNext->setEnabled(m_page + 1 < pageCount());
    btnLast->setEnabled(m_page + 1 < pageCount());
    m_view->updateSize();
}

} // namespace shell
