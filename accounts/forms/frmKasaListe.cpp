/*
 * Shows the cash, bank or POS accounts of one kind with their balances and runs the account
 * actions on the current row. The constructor binds the list query to the main connection when
 * FonkDB exists, then builds the controls and sets up the grid. fnk_ShowForm picks the kind,
 * title, layout and print menu from the form name, searches, and shows or raises the form. Each
 * row action goes through satirIslemi: it checks that a row exists, runs the action with the row's
 * id and kind, then reloads and goes back to that id. showEvent reloads on its own unless
 * fnk_ShowForm has just searched, and key releases in the search editor restart the search timer.
 */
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

using platform::dialogs::DialogType;

namespace {

// The warning every row action shows when the current row has no KASABANKAID (an empty list gives
// 0).
const QString kYok = QStringLiteral("İşlem yapılacak Kasa/Banka Bulunamadı.");

struct ListeRaporu {
    const char* menu;
    const char* sablon;
};

// Maps print menu text to report template. fnk_Yazdir compares the text exactly, so the menu texts
// built in the layout must match these strings character for character.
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
    // Without FonkDB the query is created but gets no connection.
    fdKasaBankaList = formkit::named(new platform::db::Query(this), "fdKasaBankaList");
    if (FonkDB != nullptr)
        fdKasaBankaList->setConnection(FonkDB->mainConnection());
    buildControls();
    gridAyar();
}

TfrmKasaListe::~TfrmKasaListe() = default;

void TfrmKasaListe::gridAyar() {
    kasaBankaGridAyar(DBGCxCariHareket, m_amountFormat, false);
}

int TfrmKasaListe::fnk_ShowForm(const QString& formAdi) {
    setWindowTitle(QStringLiteral("Kasa/Banka Listesi"));
    gridAyar();
    listeparts::paraBirimleriniYukle(lbox_parabirimlist);
    // For a form name kasaBankaListeTuru does not know, kind, title, layout and print menu stay as
    // they were, and the search below still runs with the previous kind.
    if (const KasaBankaListeTuru* t = kasaBankaListeTuru(formAdi)) {
        if (Fonk != nullptr)
            Fonk->CxIniKaydetYukle(DBGCxCariHareket, QString::fromLatin1(t->listeLayout),
                                   QStringLiteral("YUKLE"));
        lblBaslik->setText(QString::fromUtf8(t->baslik));
        // The hidden combo's item index is the kind: kasaBankaTuru reads it back, and it is set
        // before the search at the end.
        rdOdemeTuru->setCurrentIndex(t->tur);
        // POS keeps the print menu that was last set.
        if (t->tur == kasabakiye::kbtKasa)
            btnYazdir->setMenu(popKasaYazdir);
        else if (t->tur == kasabakiye::kbtBanka)
            btnYazdir->setMenu(popBankaYazdir);
    }
    btnAraClick();
    formhelpers::sekmeBasligi(this);
    if (isVisible()) {
        // Already showing: the form is only un-minimized and raised; the search above was the only
        // read.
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
    return kasaBankaSatiri(fdKasaBankaList, "KASABANKAID");
}

void TfrmKasaListe::btnAraClick() {
    kasaBankaListeAra(*this, fdKasaBankaList);
}

void TfrmKasaListe::tmrAramaBaslatTimer() {
    tmrAramaBaslat->stop();
    btnAraClick();
}

void TfrmKasaListe::reloadOn(int kasaBankaId) {
    btnAraClick();
    // A closed query or an id of 0 (no row before) leaves the cursor where the search put it.
    if (fdKasaBankaList->isOpen() && kasaBankaId > 0)
        fdKasaBankaList->locate(QStringLiteral("KASABANKAID"), kasaBankaId);
}

int TfrmKasaListe::satirTuru() const {
    return kasaBankaSatiri(fdKasaBankaList, "KASABANKATURU");
}

void TfrmKasaListe::satirIslemi(const std::function<void(int id, int tur)>& islem) {
    const int id = kasaBankaID();
    // Example: an empty list gives id 0, so the warning appears and neither the action nor the
    // reload runs.
    if (id == 0) {
        platform::dialogs::showMessage(kYok, DialogType::Warning);
        return;
    }
    islem(id, satirTuru());
    reloadOn(id);
}

// ---- actions -----------------------------------------------------------------------------------

void TfrmKasaListe::btnKasaBankaEkleClick() {
    // The id is taken before the add form opens, so the reload returns to the row that was current
    // then, not to a new account.
    const int onceki = kasaBankaID();
    shell::appForm(frmKasaEkleDuzelt, "frmKasaEkleDuzelt")->fnk_FormShow(0, kasaBankaTuru(), faitYeniEkle);
    reloadOn(onceki);
}

void TfrmKasaListe::btnOdemeClick() {
    // Without a row the payment form would get id 0 and kind 0: refused here instead.
    satirIslemi([](int id, int tur) {
        shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme")->fnk_KBOdeme(id, 0, 0, tur, faitYeniEkle);
    });
}

void TfrmKasaListe::btnDuzeltClick() {
    satirIslemi([](int id, int tur) {
        shell::appForm(frmKasaEkleDuzelt, "frmKasaEkleDuzelt")->fnk_FormShow(id, tur, faitDuzelt);
    });
}

void TfrmKasaListe::btnKayitSilClick() {
    satirIslemi(
        [](int id, int) { shell::appForm(frmKasaEkleDuzelt, "frmKasaEkleDuzelt")->fnk_KasaBankaSil(id); });
}

void TfrmKasaListe::mnuKasaDefteriClick() {
    satirIslemi([](int id, int tur) {
        TfrmKasaDefteri* defter = shell::appForm(frmKasaDefteri, "frmKasaDefteri");
        // The book is docked as a tab only when the main form exists; it is filled either way.
        if (frmAnaForm != nullptr)
            frmAnaForm->fnk_TabForm_Show(defter, true);
        defter->fnk_FormShow1(id, tur, faitDefault);
    });
}

void TfrmKasaListe::mnuKasayaTransferClick() {
    satirIslemi([](int id, int tur) {
        // The row's kind is the source kind and the row's account the source; the target kind is
        // fixed to cash and the target id is 0.
        shell::appForm(frmKasaParaTransfer, "frmKasaParaTransfer")
            ->fnk_FormAc(tur, kasabakiye::kbtKasa, id, 0);
    });
}

void TfrmKasaListe::mnuBankayaTransferClick() {
    satirIslemi([](int id, int tur) {
        shell::appForm(frmKasaParaTransfer, "frmKasaParaTransfer")
            ->fnk_FormAc(tur, kasabakiye::kbtBanka, id, 0);
    });
}

void TfrmKasaListe::btnKapatClick() {
    listeparts::listeyiKapat(this);
}

void TfrmKasaListe::fnk_Yazdir(const QString& menuText) {
    const ListeRaporu* def = nullptr;
    // The last matching entry wins; a text with no match returns without printing.
    for (const ListeRaporu& r : kRaporlar)
        if (menuText == QString::fromUtf8(r.menu))
            def = &r;
    if (def == nullptr)
        return;
    listeparts::filtreliYazdir(DBGCxCariHareket, fdKasaBankaList, QString::fromLatin1(def->sablon),
                               [this](platform::report::Report& report) {
                                   // The one list query is registered under both dataset names, so
                                   // both the cash and the bank templates find their data.
                                   report.registerDataset(QStringLiteral("kblist_kasaList"), fdKasaBankaList);
                                   report.registerDataset(QStringLiteral("kblist_bankaList"),
                                                          fdKasaBankaList);
                               });
}

// ---- showing -----------------------------------------------------------------------------------

void TfrmKasaListe::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Any later show, such as a return to the tab, reloads and stays on the current account.
    if (!m_yeniArandi)
        reloadOn(kasaBankaID());
}

bool TfrmKasaListe::eventFilter(QObject* watched, QEvent* event) {
    // Every key release restarts the single-shot timer, so the search runs once, a timer period
    // after the last key.
    if (watched == EdtAraBul && event->type() == QEvent::KeyRelease)
        tmrAramaBaslat->start();
    // The event is always passed on; typing is never consumed here.
    return QWidget::eventFilter(watched, event);
}
