#pragma once
// The settings form: the dialog that edits the settings store (shell/AyarStore). Each setting's
// control carries the setting's key as its name and shows the store's value when the form is made;
// the store's file is loaded by btnAyarYukle and written by "Uygula", and only then do the edits
// take effect. The form also edits a few small tables (counters, mail sender, currencies, stock
// units, the favourite tax codes), repairs old data and opens the two legacy imports.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TImageComboProperties;
class TLookupComboRepositoryItem;

namespace platform::db {
class Query;
} // namespace platform::db
namespace platform::grid {
class GridView;
}

class TFrmAyarlar : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAyarlar(QWidget* parent = nullptr);
    ~TFrmAyarlar() override;

    // The 16 stock units seeded into an empty STOKBIRIMLIST, in their order (code, name).
    static const QList<std::pair<QString, QString>>& fnk_VarsayilanStokBirimleri();
    // The language file of an item of cbProgramLanguage ("lang-tr.lng", ...); "" out of range.
    static QString fnk_LisanDosyasi(int itemIndex);
    // The amount display format of the settings store.
    static QString tutarFormati();

    // ---- named operations (hidden buttons) ----------------------------------------------------
    // Loads the settings file into the store and shows the persisted settings; a missing file or
    // key keeps the store's value.
    void btnAyarYukle();
    // Puts every setting's control into the store and saves it. Throws platform::Error when the
    // file cannot be written.
    void btnAyarkaydet();
    void btn_YukleER_All();
    void btn_YukleER_ParaBirim();
    // Seeds the stock units when the list is empty, then fills the combo (value STOKBIRIMKODU,
    // description STOKBIRIMADI).
    void fnk_StokListYukle(QComboBox* myImgComboBox);

    // ---- handlers (public so that tests drive them) --------------------------------------------
    void FormShow();
    void btnUygulaClick();
    void btnIptalClick();
    void cbProgramLanguageChange(int index);
    void btnLisanDuzenleClick();
    void nbAyarlarItemClick(QTreeWidgetItem* item);
    // Shows one page (the general, counters, ... page widget) and runs its show action.
    void fnk_SayfaGoster(QWidget* page);

    void btnKodlarYenileClick();
    void btnKodlarKaydetClick();
    void btnMailKaydetClick();
    void btnParaBirimYenileClick();
    void btnStokBirimSifirlaClick();
    void tmrStokBirimTimer();
    // One of the favourite tax code lists: its page, grid, buttons, dataset and table.
    struct KodListesi {
        QWidget* tab = nullptr;
        platform::grid::GridView* grd = nullptr;
        QPushButton* btnYenile = nullptr;
        QPushButton* btnKaydet = nullptr;
        platform::db::Query* ado = nullptr;
        QString tablo;
    };
    // Reopens the list; saves its current row and says so.
    void kodListesiYenile(const KodListesi& liste);
    void kodListesiKaydet(const KodListesi& liste);
    void btnTevkifatYenileClick() { kodListesiYenile(tevkifat); }
    void btnTevkifatKaydetClick() { kodListesiKaydet(tevkifat); }
    void btnIstisnaYenileClick() { kodListesiYenile(istisna); }
    void btnIstisnaKaydetClick() { kodListesiKaydet(istisna); }
    void btnFClick(); // data repair
    void btnAktarOstrikaClick();
    void btnAktarPendra3Click();

    // ---- the settings' controls (named after their keys) -----------------------------------------
    QComboBox* cbProgramLanguage = nullptr;
    QLineEdit* EdtSayiFormatMiktar = nullptr;
    QLineEdit* EdtSayiFormatTutar = nullptr;
    QLineEdit* EdtYuzdeFormat = nullptr;
    QLineEdit* edtTarihFormat = nullptr;
    QLineEdit* edtSaatFormat = nullptr;
    QSpinBox* edtgnl_anasayfarefreshtime = nullptr;
    QCheckBox* cb_efatura_modul_iptal = nullptr;
    QCheckBox* cariayar_AyniUnvanGirilebilir = nullptr;
    QCheckBox* cariayar_AyniChKoduGirilebilir = nullptr;
    QSpinBox* cariayar_edt_aramaSonucSayisi = nullptr;

    QCheckBox* cbKasaBanka_KayitTarihAralik = nullptr;
    QComboBox* cbKasaBanka_TarihFarkGun = nullptr;
    QCheckBox* CBKodBolumuBossaKodVer = nullptr;
    QCheckBox* edtfatura_ftrkalem_stokbirlestir = nullptr;
    QCheckBox* cb_efatura_FaturaTarihiBugunZorunlu = nullptr;
    QLineEdit* EdtTLBirim = nullptr;
    QLineEdit* EdtKurusBirim = nullptr;

    // ---- lists and editors other units use -----------------------------------------------------
    QComboBox* edtStok_BirimList = nullptr;
    TLookupComboRepositoryItem* cxER_lup_ParaBirimList = nullptr;
    TImageComboProperties* cxER_IT_CariHareket = nullptr;
    TImageComboProperties* cxER_IT_StokHareket = nullptr;
    TImageComboProperties* cxER_IT_KasaHareket = nullptr;
    TImageComboProperties* cxER_IT_ParaBirimList = nullptr;

    // ---- navigation and pages ------------------------------------------------------------------
    QTreeWidget* nbAyarlar = nullptr;
    QStackedWidget* pcAyarlar = nullptr;
    QWidget* tabGenel = nullptr;
    QWidget* tabKodTanimlari = nullptr;
    QWidget* tabMail = nullptr;
    QWidget* tabVeriAktarimi = nullptr;
    QWidget* tabCariHesap = nullptr;
    QWidget* tabKasaBanka = nullptr;
    QWidget* tabStok = nullptr;
    QWidget* tabFatura = nullptr;
    QWidget* tabEFatura = nullptr;
    QWidget* tabParaBirimleri = nullptr;
    QTabWidget* pcEFatura = nullptr;
    QWidget* tabEFaturaAyar = nullptr;
    KodListesi tevkifat; // "Tevkifat Kod Listesi": tabTevkifat, grdTevkifat, AdoTevkifatKodList, ...
    KodListesi istisna;  // "Vergi İstisna Kodları": tabIstisna, grdIstisna, AdoIstisnaKodList, ...

    QPushButton* btnLisanDuzenle = nullptr;
    platform::grid::GridView* grdKodlar = nullptr;
    QPushButton* btnKodlarYenile = nullptr;
    QPushButton* btnKodlarKaydet = nullptr;
    QLineEdit* dbedtUNVAN = nullptr;
    QLineEdit* dbedtSTRMAIL = nullptr;
    QLineEdit* dbedtSTRSIFRE = nullptr;
    QLineEdit* dbedtSMTPHOST = nullptr;
    QSpinBox* dbedtSMTPPORT = nullptr;
    platform::grid::GridView* grdMail = nullptr;
    QPushButton* btnMailKaydet = nullptr;
    QPushButton* btnAktarOstrika = nullptr;
    QPushButton* btnAktarPendra3 = nullptr;
    QPushButton* btnF = nullptr;
    platform::grid::GridView* grdStokBirim = nullptr;
    QPushButton* btnStokBirimSifirla = nullptr;
    QTimer* tmrStokBirim = nullptr;
    platform::grid::GridView* grdParaBirim = nullptr;
    QPushButton* btnParaBirimYenile = nullptr;
    QLabel* lblParaBirimUyari = nullptr;
    QPushButton* btnUygula = nullptr;
    QPushButton* btnIptal = nullptr;

    // ---- datasets ------------------------------------------------------------------------------
    platform::db::Query* adoKodlar = nullptr;
    platform::db::Query* AdoMailAyar = nullptr;
    platform::db::Query* adoParaBirimList = nullptr;    // the currency editors' list (active only)
    platform::db::Query* adoParaBirimDuzenle = nullptr; // the currencies page (every row)
    platform::db::Query* adoStokBirimList = nullptr;

    void done(int result) override; // a typed new currency row is posted before the form goes

protected:
    void showEvent(QShowEvent* event) override;
    // Escape is the cancel button ("İptal"); closing by the frame only closes.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The page a navigation item opens, kept in the item's data.
    static constexpr int kPageRole = Qt::UserRole + 1;

    // Built in frmAyarlarLayout.cpp.
    void buildControls();
    QWidget* buildGenelPage();
    QWidget* buildKodlarPage();
    QWidget* buildMailPage();
    QWidget* buildVeriAktarimiPage();
    QWidget* buildCariPage();
    QWidget* buildKasaBankaPage();
    QWidget* buildStokPage();
    QWidget* buildFaturaPage();
    QWidget* buildEFaturaPage();
    QWidget* buildParaBirimPage();
    void buildNavigation();
    void connectSignals();
    // The currencies grid's new row: a row is appended once something is typed into it.
    void paraBirimSatiriAc();

    // The control of every setting of the store.
    QList<QWidget*> settingControls() const;
    void applyGridModes();
    void translateCaptions();
    void openKodlar();
    void openMailAyar();
    void fillMailEdits();
    bool openSabitListe(platform::db::Query* query, const QString& table);
    bool postCurrent(platform::db::Query* query);

    bool m_mailSifreOkunamadi = false; // the stored password could not be opened: keep it
    QString m_mailSifreYuklenen;       // the password as shown after loading
};

inline TFrmAyarlar* FrmAyarlar = nullptr;

namespace shell {
// Fills the main window's settings slots (load the file, prepare the currency editors, show the
// form, the palette colours) from FrmAyarlar and frmAyarSkin. FrmAyarlar is made on its first use:
// before it the file goes into the settings store alone.
void installSettingsEntryPoints();
// Fills the main window's first-records slot: the seed rules on FonkDB, the stock units (the last
// rule) through FrmAyarlar; a failure the error dialog has not shown is shown here.
void installFirstRecordsEntryPoint();
} // namespace shell
