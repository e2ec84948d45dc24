#include "accounts/forms/frmKasaListe.h"

#include "accounts/KasaBakiye.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaDefteri.h"
#include "accounts/forms/frmKasaEkleDuzelt.h"
#include "accounts/forms/frmKasaParaTransfer.h"
#include "accounts/forms/frmKasaSEC.h"
#include "data/FonkDB.h"
#include "data/forms/Fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/GridView.h"
#include "platform/report/Report.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using formhelpers::formOf;
using platform::dialogs::DialogType;

namespace {

const QString kYok = QStringLiteral("İşlem yapılacak Kasa/Banka Bulunamadı.");

struct TurAdi {
    const char* formAdi;
    const char* layout;
    const char* baslik;
    int tur;
};

constexpr TurAdi kTurler[] = {
    {"Kasa", "kasa-liste1.ini", "Kasa Listesi", kasabakiye::kbtKasa},
    {"Banka", "banka-liste1.ini", "Banka Listesi", kasabakiye::kbtBanka},
    {"Pos", "banka-pos-liste1.ini", "Pos Listesi", kasabakiye::kbtPos},
};

struct ListeRaporu {
    const char* menu;
    const char* sablon;
};

constexpr ListeRaporu kRaporlar[] = {
    {"1. Kasa Listesi", "kasabanka/kasalist-liste1.fr3"},
    {"2. Kasa Listesi", "kasabanka/kasalist-liste2.fr3"},
    {"1. Banka Listesi Yazdır", "kasabanka/bankalist-liste1.fr3"},
    {"2. Banka Listesi Yazdır", "kasabanka/bankalist-liste2.fr3"},
};

} // namespace

TfrmKasaListe::TfrmKasaListe(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmKasaListe"));
    setWindowTitle(QStringLiteral("Kasa/Bankalar"));
    fdKasaBankaList = new platform::db::Query(this);
    fdKasaBankaList->setObjectName(QStringLiteral("fdKasaBankaList"));
    if (FonkDB != nullptr)
        fdKasaBankaList->setConnection(FonkDB->mainConnection());
    buildControls();
    gridAyar();
}

TfrmKasaListe::~TfrmKasaListe() = default;

void TfrmKasaListe::gridAyar() {
    // Setting the columns resets the layout, so it happens only when the amount format changed.
    const QString format = shell::ayarStore().tutarFormati();
    if (!m_columnsBuilt || format != m_amountFormat) {
        m_columnsBuilt = true;
        m_amountFormat = format;
        DBGCxCariHareket->setColumns(kasaBankaListeKolonlari(format));
    }
    DBGCxCariHareket->options().quickCustomization = false;
    shell::setGridEditMode(DBGCxCariHareket, itSaltOkunur);
    DBGCxCariHareket->applyOptions();
}

int TfrmKasaListe::fnk_ShowForm(const QString& formAdi) {
    setWindowTitle(QStringLiteral("Kasa/Banka Listesi"));
    gridAyar();
    if (frmDovizBirimList != nullptr) {
        const QVariant onceki = fnk_ImageComboValue(lbox_parabirimlist);
        frmDovizBirimList->fnk_ComboBoxLoad(lbox_parabirimlist, true);
        const int i = onceki.isValid() ? lbox_parabirimlist->findData(onceki) : -1;
        if (i >= 0)
            lbox_parabirimlist->setCurrentIndex(i);
    }
    for (const TurAdi& t : kTurler) {
        if (formAdi != QLatin1String(t.formAdi))
            continue;
        if (Fonk != nullptr)
            Fonk->CxIniKaydetYukle(DBGCxCariHareket, QString::fromLatin1(t.layout), QStringLiteral("YUKLE"));
        lblBaslik->setText(QString::fromUtf8(t.baslik));
        rdOdemeTuru->setCurrentIndex(t.tur);
        // POS keeps the print menu that was last set.
        if (t.tur == kasabakiye::kbtKasa)
            btnYazdir->setMenu(popKasaYazdir);
        else if (t.tur == kasabakiye::kbtBanka)
            btnYazdir->setMenu(popBankaYazdir);
    }
    btnAraClick();
    if (frmAnaForm != nullptr)
        if (TTabSheet* sheet = frmAnaForm->fnk_TabFind(this)) {
            const int at = frmAnaForm->pageCtrlMain->indexOf(sheet);
            if (at >= 0)
                frmAnaForm->pageCtrlMain->setTabText(at, windowTitle());
        }
    if (isVisible()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
    } else {
        // The list was just read: this show does not read it a second time.
        m_yeniArandi = true;
        show();
        m_yeniArandi = false;
    }
    return 0;
}

int TfrmKasaListe::kasaBankaTuru() const {
    return rdOdemeTuru->currentIndex();
}

int TfrmKasaListe::kasaBankaID() const {
    if (!fdKasaBankaList->isOpen() || fdKasaBankaList->isEmpty())
        return 0;
    return fnk_VarToIntDef(fdKasaBankaList->value(QStringLiteral("KASABANKAID")), 0);
}

void TfrmKasaListe::btnAraClick() {
    kasaBankaListeAra(fdKasaBankaList, kasaBankaTuru(), CBEskiCariGoster, EdtAraBul, lbox_AramaKriter,
                      lbox_parabirimlist);
}

void TfrmKasaListe::tmrAramaBaslatTimer() {
    tmrAramaBaslat->stop();
    btnAraClick();
}

void TfrmKasaListe::reloadOn(int kasaBankaId) {
    btnAraClick();
    if (fdKasaBankaList->isOpen() && kasaBankaId > 0)
        fdKasaBankaList->locate(QStringLiteral("KASABANKAID"), kasaBankaId);
}

int TfrmKasaListe::satirTuru() const {
    if (!fdKasaBankaList->isOpen() || fdKasaBankaList->isEmpty())
        return 0;
    return fnk_VarToIntDef(fdKasaBankaList->value(QStringLiteral("KASABANKATURU")), 0);
}

bool TfrmKasaListe::satirVar() {
    if (kasaBankaID() != 0)
        return true;
    platform::dialogs::showMessage(kYok, DialogType::Warning);
    return false;
}

// ---- actions -----------------------------------------------------------------------------------

void TfrmKasaListe::btnKasaBankaEkleClick() {
    const int onceki = kasaBankaID();
    formOf(frmKasaEkleDuzelt, "frmKasaEkleDuzelt")->fnk_FormShow(0, kasaBankaTuru(), faitYeniEkle);
    reloadOn(onceki);
}

void TfrmKasaListe::btnOdemeClick() {
    // Without a row the payment form would get id 0 and kind 0: refused here instead.
    if (!satirVar())
        return;
    const int id = kasaBankaID();
    const int tur = satirTuru();
    formOf(frmKasaBankaOdeme, "frmKasaBankaOdeme")->fnk_KBOdeme(id, 0, 0, tur, faitYeniEkle);
    reloadOn(id);
}

void TfrmKasaListe::btnDuzeltClick() {
    if (!satirVar())
        return;
    const int id = kasaBankaID();
    const int tur = satirTuru();
    formOf(frmKasaEkleDuzelt, "frmKasaEkleDuzelt")->fnk_FormShow(id, tur, faitDuzelt);
    reloadOn(id);
}

void TfrmKasaListe::btnKayitSilClick() {
    if (!satirVar())
        return;
    const int id = kasaBankaID();
    formOf(frmKasaEkleDuzelt, "frmKasaEkleDuzelt")->fnk_KasaBankaSil(id);
    reloadOn(id);
}

void TfrmKasaListe::mnuKasaDefteriClick() {
    if (!satirVar())
        return;
    const int id = kasaBankaID();
    const int tur = satirTuru();
    TfrmKasaDefteri* defter = formOf(frmKasaDefteri, "frmKasaDefteri");
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Show(defter, true);
    defter->fnk_FormShow1(id, tur, faitDefault);
    reloadOn(id);
}

void TfrmKasaListe::mnuKasayaTransferClick() {
    if (!satirVar())
        return;
    const int id = kasaBankaID();
    const int tur = satirTuru();
    formOf(frmKasaParaTransfer, "frmKasaParaTransfer")->fnk_FormAc(tur, kasabakiye::kbtKasa, id, 0);
    reloadOn(id);
}

void TfrmKasaListe::mnuBankayaTransferClick() {
    if (!satirVar())
        return;
    const int id = kasaBankaID();
    const int tur = satirTuru();
    formOf(frmKasaParaTransfer, "frmKasaParaTransfer")->fnk_FormAc(tur, kasabakiye::kbtBanka, id, 0);
    reloadOn(id);
}

void TfrmKasaListe::btnKapatClick() {
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Close(this);
    else
        close();
}

void TfrmKasaListe::fnk_Yazdir(const QString& menuText) {
    const ListeRaporu* def = nullptr;
    for (const ListeRaporu& r : kRaporlar)
        if (menuText == QString::fromUtf8(r.menu))
            def = &r;
    if (def == nullptr || FrmYazdirDizayn == nullptr)
        return;
    if (Fonk != nullptr)
        Fonk->cxFilterToADOQuery(DBGCxCariHareket, fdKasaBankaList, {}, true);
    platform::report::Report* report = FrmYazdirDizayn->frxReport1;
    if (FrmYazdirDizayn->frxLoadFromFile(report, AktifDizin.dir_Yazdir + QString::fromLatin1(def->sablon))) {
        report->registerDataset(QStringLiteral("kblist_kasaList"), fdKasaBankaList);
        report->registerDataset(QStringLiteral("kblist_bankaList"), fdKasaBankaList);
        FrmYazdirDizayn->fnk_Preview(false, {});
    }
    if (Fonk != nullptr)
        Fonk->cxFilterToADOQuery(DBGCxCariHareket, fdKasaBankaList, {}, false);
}

// ---- showing -----------------------------------------------------------------------------------

void TfrmKasaListe::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_yeniArandi)
        reloadOn(kasaBankaID());
}

bool TfrmKasaListe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdtAraBul && event->type() == QEvent::KeyRelease)
        tmrAramaBaslat->start();
    return QWidget::eventFilter(watched, event);
}
