#pragma once
// The invoice list, docked as a tab: the headers of one invoice kind of the active period, searched
// by the fields of "Arama Kriteri", a date range and an account group. From it an invoice is
// added, opened, deleted with its linked rows, its party's card opened, and its e-document sent
// or its status refreshed. One instance for the whole run.
//
// The behaviour is in frmFaturaListe.cpp, the controls in frmFaturaListeLayout.cpp; the
// statements and rules in invoices/FaturaListe.h.

#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QTimer;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
}

class TfrmFaturaListe : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFaturaListe(QWidget* parent = nullptr);
    ~TfrmFaturaListe() override;

    // Sets the kind and return flag, the caption (and its tab's) and shows the form. Returns 0.
    int fnk_ShowForm(int vIslemKodu, bool vIadeFaturasi);
    // Deletes one invoice with its linked rows, after the e-document question when it is one.
    // Returns 0.
    int fnk_FaturaSIL(int vFaturaID);

    // ---- operations (buttons, menu items and timers, public so that tests drive them) --------
    void tmrAramaBaslatTimer(); // the search
    void btnListeleClick();     // "   LİSTELE   "
    void btnYeniFaturaClick();  // " YENİ FATURA ", "Yeni Fatura Ekle"
    void btnDuzeltClick();      // "   DÜZELT  ", "Fatura Düzelt"
    void btnKayitSilClick();    // "  KAYIT SİL  ", "Fatura Sil"
    void mnuCariKartGuncelleClick();
    void mnuEDonusumIslemleriClick();
    void mnuEFaturaIndirClick();
    void mnuSeciliDurumClick();
    void mnuTumDurumClick();
    // Hidden: the status refresh of the current row. False when the integrator answered an error.
    bool btnEFaturaDurumCtrl();
    void btnKapatClick();

    // The kind and return flag as the hidden controls hold them.
    int islemKodu() const;
    bool iadeFaturasi() const;
    // True while "TÜM e-Durum Bilgisini Güncelle" walks the rows.
    bool tumDurumCalisiyor() const { return m_tumDurum; }

    // ---- datasets and controls ---------------------------------------------------------------
    platform::db::Query* adoFaturaList = nullptr;

    QGroupBox* rdIslemTuru = nullptr; // hidden: 0 sales, 1 purchase
    QRadioButton* rdSatis = nullptr;
    QRadioButton* rdAlis = nullptr;
    QCheckBox* cbIadeFaturalari = nullptr; // hidden

    QToolButton* btnYeniFatura = nullptr;
    QToolButton* btnDuzelt = nullptr;
    QToolButton* btnKayitSil = nullptr;
    QToolButton* btnEDonusum = nullptr;
    QMenu* popEDonusum = nullptr;
    QAction* mnuEDonusumIslemleri = nullptr;
    QAction* mnuEFaturaIndir = nullptr;
    QAction* mnuSeciliDurum = nullptr;
    QAction* mnuTumDurum = nullptr;
    QToolButton* btnKapat = nullptr;

    QLineEdit* EdtAraBul = nullptr;
    QListWidget* cbara_alanlist = nullptr;
    QComboBox* cbara_AndOr = nullptr;
    QComboBox* cbAra_GrupList = nullptr;
    QGroupBox* CBFiltreKayitTarih = nullptr;
    QDateEdit* EDTBaslaTarih = nullptr;
    QDateEdit* EdtBitisTarih = nullptr;
    QToolButton* btnListele = nullptr;

    platform::grid::GridView* DBGCxFaturaList = nullptr;
    QMenu* popGrid = nullptr;
    QAction* mnuYeniFatura = nullptr;
    QAction* mnuFaturaDuzelt = nullptr;
    QAction* mnuFaturaSil = nullptr;
    QAction* mnuCariKartGuncelle = nullptr;

    QTimer* tmrAramaBaslat = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, in frmFaturaListeLayout.cpp.
    void buildControls();
    // The grid's columns for the kind, its layout, mode, styles and formats.
    void gridAyarlari();
    void aramaBaslat(); // starts the timer unless it is waiting
    void yenidenYukle();
    // The totals of every listed header that has none, through the entry form's
    // fnk_upd_faturaBakiye; true when one was written (the list is opened again then).
    bool toplamlariTamamla();
    int seciliFaturaId() const;
    bool satirVar() const;

    bool m_ilkGosterim = true;
    bool m_tumDurum = false;
    bool m_kapandi = false;
};

inline TfrmFaturaListe* frmFaturaListe = nullptr;
