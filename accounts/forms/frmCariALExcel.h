#pragma once
// The account import from an Excel sheet, docked as a tab: a workbook is opened, its sheet's
// columns are mapped to the card fields and the opening balances, and every row becomes a new or
// an updated card, each with its opening-balance movements, while the log grows below.

#include "platform/sheet/SheetReader.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TfrmCariALExcel : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCariALExcel(QWidget* parent = nullptr);
    ~TfrmCariALExcel() override;

    // The opening-balance date becomes today, then the form to the front.
    void fnk_ShowForm();

    // ---- operations (buttons, public so that tests drive them) -------------------------------
    void btnDosyaYukleClick();
    // Opens the workbook at the path as the file dialog's choice does.
    void dosyaYukle(const QString& path);
    // Reopens the chosen sheet and refills the mapping lists.
    void CBTabloListeChange(int index);
    void BTNTumuAktarClick();
    void btnKapatClick();
    // Closes the sheet and the workbook.
    void fnk_FormClose();

    // Whether a sheet is open, and its rows.
    bool sayfaAcik() const { return m_sayfa.has_value(); }
    const platform::sheet::Sheet* sayfa() const { return m_sayfa ? &*m_sayfa : nullptr; }
    // Whether an import is running (the start button is disabled meanwhile).
    bool aktariliyor() const { return m_aktariliyor; }
    // The mapping list of a card field by its name (ExlChUnvan, ...); nullptr for none.
    QComboBox* eslesme(const QString& name) const;
    // Chooses the sheet column by its name in the mapping list ("" chooses the empty entry).
    bool eslestir(QComboBox* liste, const QString& kolon);

    // ---- controls ----------------------------------------------------------------------------
    QWidget* pnlTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QPushButton* btnDosyaYukle = nullptr;
    QPushButton* BTNTumuAktar = nullptr;
    QPushButton* btnKapat = nullptr;
    QComboBox* CBTabloListe = nullptr;
    QList<QComboBox*> alanListeleri; // the card fields, in the order of cariexcel::alanlar()
    QComboBox* ExlChKodu = nullptr;
    QComboBox* ExlChUnvan = nullptr;
    QComboBox* ExlDevirBorcBakiye = nullptr;
    QComboBox* ExlDevirAlacakBakiye = nullptr;
    QDateEdit* EdtDevirTarih = nullptr;
    QCheckBox* CbAktarOnay = nullptr;
    QCheckBox* CBVarsaSor = nullptr;
    QCheckBox* CBAyniKayitCariUnvan = nullptr;
    QCheckBox* CBAyniKayitCariAdi = nullptr;
    QCheckBox* CBAyniKayitCariKodu = nullptr;
    QRadioButton* rbSorguVeya = nullptr; // RDSorguKesinlik item 0
    QRadioButton* rbSorguVe = nullptr;   // item 1
    QPlainTextEdit* MMDurum = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls, in frmCariALExcelLayout.cpp.
    void buildControls();
    QWidget* buildMappings(QWidget* parent);
    QWidget* buildOptions(QWidget* parent);

    void durum(const QString& line);
    void sayfaAc(int index);
    void listeleriDoldur();
    int kolonu(const QComboBox* liste) const; // -1 for the empty entry
    void aktar();
    void kontrollerAcik(bool acik);

    std::unique_ptr<platform::sheet::Workbook> m_kitap; // the Excel connection
    std::optional<platform::sheet::Sheet> m_sayfa;      // the sheet dataset
    bool m_aktariliyor = false;
};

inline TfrmCariALExcel* frmCariALExcel = nullptr;
