#pragma once
// Grid export: a list hands its grid view to fnkAktarFormAc; the dialog shows the same rows and
// visible columns and writes them as a spreadsheet (.xlsx), CSV (";", cp1254), a word-processor
// table (RTF) or an HTML page.

#include "platform/report/TableExport.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace platform::db {
class Query;
}
namespace platform::grid {
class DatasetModel;
class GridView;
} // namespace platform::grid

class TFAktarGridForm : public QDialog {
    Q_OBJECT
public:
    // The spreadsheet export's settings.
    struct TAutoFit {
        QString Baslangic;
        QString Bitis;
    };
    struct TExcel {
        QString WorkSheetsName;
        QString Folder;
        TAutoFit AutoFit;
        QString Header;
    };

    explicit TFAktarGridForm(QWidget* parent = nullptr);

    // Filter handed to the dataset, columns built, the dialog shown modally, the filter taken off.
    void fnkAktarFormAc(platform::grid::GridView* cxGridAdi);

    // The rows and columns the export grid holds now (titles, values in the dataset's filter and order).
    platform::report::ExportTable exportTable() const;

    // The buttons' work once the file is chosen; each shows its message. False on a write failure
    // (the message has been shown).
    bool ExcExportGrid(const TExcel& excel);
    bool exportCsv(const QString& fileName);
    bool exportWord(const QString& fileName);
    bool exportHtml(const QString& fileName);

    // The menu items and buttons, asking for the file first (cancel ends with no message).
    void excelXlsGonder();
    void excelCsvGonder();
    void btnWordClick();
    void btnHtmlClick();

    QLabel* lblBaslik = nullptr;
    QPushButton* btnExcel = nullptr;
    QPushButton* btnWord = nullptr;
    QPushButton* btnHtml = nullptr;
    QPushButton* btnKapat = nullptr;
    QMenu* mnuExcel = nullptr;
    QProgressBar* ProgressBarX = nullptr;
    platform::grid::GridView* AktarGridComp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool write(const std::function<void()>& writer);
    static QString exportCaption(const QString& caption);
    QVariant computedValue(int sourceRow, int column) const;
    struct Column {
        QString field;
        QString caption;
        int width;
        int sourceColumn; // the view's column a computed value is read from; -1 for a field
    };
    QList<Column> m_columns;
    platform::db::Query* m_query = nullptr;
    QPointer<const platform::grid::DatasetModel> m_sourceModel;
};

inline TFAktarGridForm* FAktarGridForm = nullptr;

// The list screens' entry: export what the view shows.
void fnkAktarFormAc(platform::grid::GridView* cxGridAdi);
