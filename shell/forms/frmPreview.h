#pragma once
// The preview window of the report host: one page at a time, zoom, page navigation, find, print
// through the platform's printer dialogs, the exports and mail, and " TASARLA " after find.

#include "platform/report/PageModel.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QToolButton;
class QComboBox;

namespace shell {

enum class PreviewExport { Pdf, Html, Csv, Xlsx, Jpeg };

class PreviewPage;

class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPreview(QWidget* parent = nullptr);

    void setReport(platform::report::PreparedReport report);
    const platform::report::PreparedReport& report() const { return m_report; }

    int pageCount() const { return static_cast<int>(m_report.pages.size()); }
    int currentPage() const { return m_page; } // 0-based
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(0); }
    void priorPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(pageCount() - 1); }
    QString pageLabelText() const;

    double zoom() const { return m_zoom; } // 1.0 is 100 %
    void setZoom(double zoom);             // kept within 25 % .. 400 %

    // Looks for the text (case-insensitive) from the page after the last hit on, wrapping round;
    // shows the page it is on. False when no page has it.
    bool find(const QString& text);
    QString lastFound() const { return m_found; }

    // Writes the export; throws ReportError. The button asks for the file first.
    void exportTo(PreviewExport kind, const QString& fileName) const;
    void exportClicked(PreviewExport kind);
    void printTo(QPrinter& printer) const;
    void printClicked();
    void pageSetupClicked();

    // Set by the report host.
    std::function<void()> onDesign; // " TASARLA "
    std::function<void()> onMail;

    QToolButton* btnPrint = nullptr;
    QToolButton* btnPageSetup = nullptr;
    QToolButton* btnExport = nullptr;
    QToolButton* btnMail = nullptr;
    QToolButton* btnZoomIn = nullptr;
    QToolButton* btnZoomOut = nullptr;
    QComboBox* cmbZoom = nullptr;
    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrior = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QLabel* lblPage = nullptr;
    QLineEdit* edtFind = nullptr;
    QToolButton* btnFind = nullptr;
    QToolButton* btnTasarla = nullptr;
    QToolButton* btnClose = nullptr;

private:
    void refresh();

    platform::report::PreparedReport m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    QString m_found;
    int m_foundPage = -1;
    QScrollArea* m_scroll = nullptr;
    PreviewPage* m_view = nullptr;
};

} // namespace shell
