#pragma once
// The invoice entry, docked as a tab of the main window: one invoice at a time, its header row of
// FATURABASLIK, its lines (rows of CARIHAREKET with HAREKETTURKODU 3) in the lines grid, its totals,
// payments and linked documents in the tabs under the grid. One instance for the whole run,
// reused for every invoice; callers dock it and then call fnk_FaturaEKLE or fnk_FaturaDUZELT.
//
// The form owns three parts, each a class of its own: the lines grid with its editors, the barcode
// box and the line details (FaturaGirisKalem), the e-invoice tabs with their actions
// (FaturaGirisEFatura) and the totals and payments under the grid (FaturaGirisToplam). The rest is
// split by file: frmFaturaGiris.cpp (header, numbering, save, checks, states, printing),
// frmFaturaGirisLayout.cpp (the controls) and frmFaturaGirisKurallar.cpp, where the form calls the
// total and linked-document rules.

#include "invoices/forms/FaturaGirisEFatura.h"
#include "invoices/forms/FaturaGirisKalem.h"
#include "invoices/forms/FaturaGirisToplam.h"
#include "types/zvk_types.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QToolButton;
class TLookupComboBox;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
}

class TfrmFaturaGiris : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFaturaGiris(QWidget* parent = nullptr);
    ~TfrmFaturaGiris() override;

    // ---- entry functions (both show the form and return at once; the result carries nothing) ----
    // A new invoice of ft_IslemKodu / ft_IadeFaturasi for ft_CariID (0: none). vFormAcIT is not read.
    int fnk_FaturaEKLE(const tfFaturaBaslik& vFaturaInfo, tfFormAcIT vFormAcIT);
    // The invoice ft_FaturaID for editing; "Düzeltmeye Uygun Fatura Bulunamadı" when there is none.
    int fnk_FaturaDUZELT(const tfFaturaBaslik& vFaturaInfo, tfFormAcIT vFormAcIT);
    // The type text of a code and return flag ("SATIŞ", "ALIŞ", "ALIŞ İADE", "SATIŞ İADE").
    static QString fnk_faturaIslemTuruTXT(int vIslemKodu, bool vIadeFaturasi);
    // Reloads the current invoice and everything around it.
    void fnk_FaturaYenile();
    // The totals of any invoice written into its header without opening it (the invoice list).
    int fnk_upd_faturaBakiye(int vFaturaID);

    // ---- internal operations (public so that tests drive them) -------------------------------
    // The header check: false when it failed (its balloon shown, "Fatura Bilgileri" in front).
    bool fnk_FaturaKontrol();
    // Draws the next number into EVRAKNO when the setting allows it.
    void fnk_FaturaNoVer();
    void fnk_SaltOkunurKontrol();
    void fnk_BaslikAc(int vFaturaID);
    void fnk_BaslikYaz(bool duzelt);
    void tmrFaturaCTRLTimer();
    void tmrBakiyeHesaplaTimer();

    // Hidden operation buttons of the form.
    void btn_AyarlariUygula();
    void btnCariBul();
    void btn_IrsaliyeListe();
    void btnAcBagli_Siparisler();
    void btnFatKalemUPDATE();

    // Buttons and menu items as the user presses them.
    void btnFaturaKAYDETClick();
    void btnKaydetToolbarClick(); // "  KAYDET  " of the tool bar
    void btnCariDegistirClick();  // "CARİ SEÇ"
    void btnYeniFaturaClick();
    void mnuYeniFaturaClick(int tag);
    void mnuTurDegistirClick(int tag); // "DÖNÜŞTÜR"
    void edtEvrakNoEllipsisClick();
    void btnKapatClick();
    void btnOdemeYapClick();
    void btnIrsaliyeBaglantiKoparClick();
    void mnuYazdirClick(const QString& itemText);
    // The line operations callers press by name; the lines part does what they do.
    void BTNAcFtHareket() { kalem->ac(); }
    void btnAcTevkifatList() { kalem->tevkifatKodlariAc(); }
    void btnAcVergiIstisnaKodList() { kalem->istisnaKodlariAc(); }
    void btnYeniKalemClick() { kalem->yeni(); }
    void btnKayitSilClick() { kalem->sil(); }
    void btnBarkodClick() { kalem->barkodPaneli(); }
    void btnIsk1TutarClick() { kalem->iskontoTutari(); } // the ellipsis of "İSK1 %"
    // The barcode box: Enter with a text adds the stock of that barcode.
    void edtHZ_BarkodEnter() { kalem->barkodGir(); }
    // The e-invoice buttons callers press by name; the part does what they do.
    void btnEFaturaIslemClick() { efatura->gonderimPenceresi(); }
    void btnOnizlemeClick() { efatura->onizleme(); }
    void btnEttnDegistirClick() { efatura->ettnDegistir(); }
    void btnEFtrDurumClick() { efatura->durumGuncelle(true); }
    void btnFaturaIndirClick() { efatura->indir(); }

    // The print menu's item texts and their templates below the report folder.
    static const QList<std::pair<QString, QString>>& yazdirSablonlari();

    bool shownOnce() const { return m_shownOnce; }

    // Before the invoice goes (its tab or the program closes): a header or a line being typed is
    // asked about ("Evet" saves it, "Hayır" drops it, "İptal" keeps the form as it is), then a header
    // this form started that has no line and no number the user typed is removed. False: the form
    // stays (İptal, or the save did not go through). The main window calls it by name.
    Q_INVOKABLE bool kapatilabilir();
    // The question alone: true when nothing is being typed any more (saved or dropped).
    bool kaydedilmemisiSor();

    // ---- datasets ----------------------------------------------------------------------------
    platform::db::Query* adoFaturaList = nullptr;  // the header ("ftrBaslik")
    platform::db::Query* adoStokHareket = nullptr; // the lines ("ftrKalemler")
    platform::db::Query* adoCariBul = nullptr;     // the party card ("ftrCariBilgi")
    platform::db::Query* adoDepoList = nullptr;
    platform::db::Query* CALCFaturaTutar = nullptr; // totals ("ftrFaturaTutar")
    platform::db::Query* adoKDVListe = nullptr;
    platform::db::Query* adoIskontoListe = nullptr;
    platform::db::Query* adoTevkifatListe = nullptr;
    platform::db::Query* adoOdemeList = nullptr;
    platform::db::Query* adoIrsaliyeList = nullptr;
    platform::db::Query* adoBagliSiparisler = nullptr;
    platform::db::Query* adoStokBirimSec = nullptr;
    platform::db::Query* adoTevkifatKodList = nullptr;
    platform::db::Query* adoVergiIstisnaKodList = nullptr;

    // ---- tool bar ----------------------------------------------------------------------------
    QFrame* toolbar_main = nullptr;
    QToolButton* btnYeniKalem = nullptr;
    QToolButton* btnKaydet = nullptr;
    QToolButton* btnKayitSil = nullptr;
    QToolButton* btnDegistir = nullptr;
    QToolButton* btnEDonusum = nullptr;
    QToolButton* btnIndir = nullptr;
    QToolButton* btnYazdir = nullptr;
    QMenu* popYazdir = nullptr;
    QToolButton* btnYukle = nullptr;
    QMenu* popYukle = nullptr;
    QToolButton* btnBarkod = nullptr;
    QToolButton* btnKopyaOlustur = nullptr;
    QToolButton* btnKapat = nullptr;
    QLabel* lblTitle = nullptr;

    // ---- header tabs -------------------------------------------------------------------------
    QTabWidget* pgFaturaBaslik = nullptr;
    QWidget* tab_faturabilgileri = nullptr;
    QWidget* tab_efatura_gonder = nullptr;
    QWidget* tab_efatura_bilgi = nullptr;
    QWidget* tab_dovizInfo = nullptr;
    QWidget* tab_ekler1 = nullptr;
    QWidget* tab_ekler2 = nullptr;

    QFrame* pnlCariBilgi = nullptr; // the party panel
    QDateEdit* edt_ftTarih = nullptr;
    QTimeEdit* edt_saat = nullptr;
    QLineEdit* edt_evrakno = nullptr;
    QToolButton* btnEvrakNoVer = nullptr; // the ellipsis of edt_evrakno
    QLineEdit* edt_islemturu = nullptr;   // ISLEMKODU as its type text, read-only
    QCheckBox* cbIadeFaturasi = nullptr;  // hidden
    QLineEdit* edt_unvan = nullptr;
    QLineEdit* edt_Adres = nullptr;
    QLineEdit* edt_Sehir = nullptr;
    QLineEdit* edt_Ilce = nullptr;
    QLineEdit* edt_vergid = nullptr;
    QLineEdit* edt_vergino = nullptr;
    QPushButton* btnCariDegistir = nullptr;

    QFrame* pnlButonlar = nullptr; // the button panel
    QPushButton* btnFaturaKAYDET = nullptr;
    QToolButton* btnYeniFatura = nullptr;
    QMenu* popYeniFatura = nullptr;
    QAction* mnuSatisFaturasiEkle = nullptr;
    QAction* mnuAlisFaturasiEkle = nullptr;
    QAction* mnuAlisIadeFaturasi = nullptr;
    QAction* mnuSatisIadeFaturasi = nullptr;
    QAction* mnuYeniFaturaAyirac = nullptr;
    QPushButton* btnEFaturaIslem = nullptr;
    QPushButton* cxButton1 = nullptr; // "ÖNİZLEME"
    QToolButton* btnislemturudegistir = nullptr;
    QMenu* popTurDegistir = nullptr;

    // "E-FATURA / E-ARŞİV" and "E-FATURA BİLGİ ": their controls and actions.
    FaturaGirisEFatura* const efatura = new FaturaGirisEFatura(this);
    // "Para Birimi"
    TLookupComboBox* cbsec_parabirimi = nullptr;
    QLineEdit* edt_dovizkuru = nullptr;
    QLineEdit* edt_haneadi = nullptr;
    QLineEdit* edt_haneondalikadi = nullptr;
    // "Ek Bilgiler  "
    QLineEdit* edt_aciklama = nullptr;
    QPlainTextEdit* edt_faturanote = nullptr;
    QLineEdit* edt_ozelkod1 = nullptr;
    QLineEdit* edt_ozelkod2 = nullptr;
    QLineEdit* edt_ozelkod3 = nullptr;
    QGroupBox* grpVade = nullptr;
    QDateEdit* edt_vadetarihi = nullptr;
    QCheckBox* cb_vadeuyariver = nullptr;
    QSpinBox* edt_gunonceuyar = nullptr;
    QCheckBox* cb_irsaliyeyerinegecer = nullptr;
    TLookupComboBox* cbDepo = nullptr;
    // "Ek Bilgiler 2"
    QLineEdit* edt_personeladi = nullptr;

    QFrame* pnlUyari = nullptr; // the alert panel
    QLabel* lblUyari = nullptr;
    QPlainTextEdit* mmDurum = nullptr; // hidden diagnostics: the header's states

    // ---- lines -------------------------------------------------------------------------------
    // The grid with the barcode box, and "Kalem Ayrıntıları": their controls and what they do.
    // The controls callers reach are forwarded by name.
    FaturaGirisKalem* const kalem = new FaturaGirisKalem(this);
    platform::grid::GridView*& DBGCxStokHareket = kalem->DBGCxStokHareket;
    QFrame*& pnlBarkod = kalem->pnlBarkod;
    QLineEdit*& edtHZ_Barkod = kalem->edtHZ_Barkod;
    QFrame*& pnlKalemAyrinti = kalem->pnlKalemAyrinti;
    QLineEdit*& edtKA_StokAdi = kalem->edtKA_StokAdi;
    QLineEdit*& edtKA_Aciklama = kalem->edtKA_Aciklama;
    QCheckBox*& cbKA_KdvDahil = kalem->cbKA_KdvDahil;
    QDoubleSpinBox*& edtKA_KdvOran = kalem->edtKA_KdvOran;
    QCheckBox*& cbKA_TevkifatKullan = kalem->cbKA_TevkifatKullan;
    TLookupComboBox*& cbKA_TevkifatKodu = kalem->cbKA_TevkifatKodu;
    QLineEdit*& edtKA_TevkifatAciklama = kalem->edtKA_TevkifatAciklama;
    TLookupComboBox*& cbKA_IstisnaKodu = kalem->cbKA_IstisnaKodu;

    // ---- tabs under the grid -----------------------------------------------------------------
    QTabWidget* pgAltBilgi = nullptr;
    QWidget* tab_alttoplamlar = nullptr;
    QWidget* tab_kalemayrinti = nullptr;
    QWidget* tab_odemeliste = nullptr;
    QWidget* tab_vergiliste = nullptr;
    QWidget* tab_irsaliyeler = nullptr;
    QWidget* tab_siparisler = nullptr;
    QWidget* tab_baglihareket = nullptr;

    // "Alt Toplamlar" with the payment panel, "Ödeme Listesi", "Vergi / Tevkifat / İskonto ": their
    // controls and what fills them. The sums callers read are forwarded by name.
    FaturaGirisToplam* const toplam = new FaturaGirisToplam(this);
    QLabel*& lblTutar = toplam->etiket(FaturaGirisToplam::Tutar);
    QLabel*& lblTopKdvTutari = toplam->etiket(FaturaGirisToplam::TopKdvTutari);
    QLabel*& lblNetFaturaTutari = toplam->etiket(FaturaGirisToplam::NetFaturaTutari);
    QLabel*& lblKalemIskonto = toplam->etiket(FaturaGirisToplam::KalemIskonto);
    QLabel*& lblOdenen = toplam->etiket(FaturaGirisToplam::Odenen);
    QLabel*& lblFazlaOdeme = toplam->lblFazlaOdeme;

    // "İrsaliyeler"
    platform::grid::GridView* grdIrsaliyeList = nullptr;
    QPushButton* btnIrsaliyeBaglantiKopar = nullptr;
    QPushButton* btnIrsaliyeYukle = nullptr; // the waybill-load button: waybills are not linked here
    // "bağlı Siparişler"
    platform::grid::GridView* grdBagliSiparisler = nullptr;
    QPushButton* btnBagliSipariseGit = nullptr;
    QPushButton* btnSiparisYukle = nullptr;

    QTimer* tmrFaturaCTRL = nullptr;
    QTimer* tmrBakiyeHesapla = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FaturaGirisEFatura;
    friend class FaturaGirisKalem;
    friend class FaturaGirisToplam;

    // ---- frmFaturaGirisLayout.cpp ----
    void buildControls();
    void buildToolBar(QWidget* parent);
    QWidget* buildHeaderTabs(QWidget* parent);
    QWidget* buildBottomTabs(QWidget* parent);
    void connectControls();

    // ---- frmFaturaGiris.cpp ----
    void entryTabs();
    void depoListesiAc();
    void paraBirimleriAc();
    void yeniBaslikVarsayilanlari();
    void baslikKayitOncesi();
    void baslikDurumu();
    void baslikGoster();
    void baslikDegeri(const QString& field, const QVariant& value);
    QVariant baslik(const QString& field) const;
    bool baslikVar() const;
    bool kayitli() const; // saved: not a new row and FATURAID not 0
    int faturaId() const;
    int cariId() const;
    bool baslikKaydet();       // posts the header when it is being edited or has changes; false on failure
    bool bekleyenleriKaydet(); // the header, then the current line
    // Copies the party of the card row current in `kaynak` (CARIID; with unvanAdresDahil also the
    // title, address, tax office and the card's tax number, its TCKN for a person without a VKN).
    void cariBilgiAktar(platform::db::Query* kaynak, bool unvanAdresDahil);
    bool cariVergiNoIleBul();
    bool kaydet();
    void balon(QWidget* anchor, const QString& mesaj);
    void toolbarEnabled(bool on);
    void gridModu(platform::grid::GridView* grid, tfIslemTuru mode);
    void yazdirSablonu(const QString& sablon);
    void tabDegisti(int index);
    // Opens a list of the open invoice: the statement with the invoice as :FATURAID.
    void faturaListesiAc(platform::db::Query* liste, const QString& sql);
    // The stored rule on the lines of the open invoice that are missing their money.
    void kalemParalariniOnar();
    // After the header is read: its lines (their money mended first), the code lists, the payments
    // and the linked documents; the states follow on the timer.
    void baslikCevresiniAc();
    // The header or a line is being typed (the open cell editor's text written into it first).
    bool yaziliyor();
    void yazilaniBirak();
    void bosBaslikSil();

    // ---- frmFaturaGirisKurallar.cpp: the total and linked-document rules ----
    void kuralIrsaliyeBaglantiKopar(int irsaliyeId, const QString& evrakNo);

    // The header's editors and the field each writes.
    std::vector<std::pair<QWidget*, QString>> m_baslikEditorleri;
    bool m_shownOnce = false;
    bool m_gosteriliyor = false;      // the controls are being filled from the datasets
    bool m_duzelt = false;            // the title says "Düzelt"
    int m_sonDurum = -1;              // the header's state as last seen
    bool m_kaydetTamam = false;       // the last save went through
    bool m_baslikYazildi = false;     // the header was typed into since it was last stored or read
    bool m_yeniFatura = false;        // the header was started here (fnk_FaturaEKLE), not opened
    bool m_kullaniciNumarasi = false; // the user typed the invoice's number
};

inline TfrmFaturaGiris* frmFaturaGiris = nullptr;
