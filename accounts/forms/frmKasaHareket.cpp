/*
 * Runs the cash and bank movement screen. A pane lists the accounts of the chosen kind, refreshed
 * through the search timer. The current account's unremoved CARIHAREKET rows open in adoHareketCH,
 * with optional filters on currency, description and payment date. Each open or delete of that
 * query, and each sort or filter reset of its grid, goes through bakiyeBaslat to one tmrBakiye
 * pass; that pass rebuilds the balance panel when asked and always recomputes the running balance
 * that movementCell serves. Account changes go through frmKasaEkleDuzelt and movement changes
 * through frmKasaBankaOdeme, each followed by a reload on the affected id.
 */
#include "accounts/forms/frmKasaHareket.h"

#include "accounts/CariBakiye.h"
#include "accounts/CariHareketListe.h"
#include "accounts/KasaBakiye.h"
#include "accounts/ParaBirimBakiye.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariHareketParts.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaEkleDuzelt.h"
#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "platform/clock/Clock.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "platform/report/Report.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAktarGridForm.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <optional>

using namespace carihareketform;
using platform::db::Query;
using platform::dialogs::DialogType;
using platform::grid::GridColumn;
using platform::grid::GridView;

namespace {

using namespace formhelpers;

const QString kMakbuz = QStringLiteral("Tahsilat / Tediye Makbuzu");

// Built once from one space-separated string; hareketSQL selects these columns with the tblMAIN
// prefix.
const QStringList& hareketAlanlari() {
    static const QStringList fields =
        QStringLiteral(
            "CARIHAREKETID CARIID TARIH ODEMETARIHI ACIKLAMA BORC ALACAK ISLEMKODU ODEMEKODU VADETARIHI "
            "KASABANKAID KASABANKAADI EVRAKNO HAREKETTURKODU TUTAR VADEUYARIVER GUNONCEUYAR UNVAN OZELKOD1 "
            "OZELKOD2 OZELKOD3 EKACIKLAMA1 EKACIKLAMA2 SAAT BAGLI_CARIHAREKETID SILINDI SILINDI_TARIHSAAT "
            "SILINDI_USERID STOKID DEPOID HAREKETTURKODUTXT REF_NO BAGLI_FATURAID BAGLI_ODENENFATURAID "
            "PARABIRIMID")
            .split(QLatin1Char(' '));
    return fields;
}

// The SQL text and the parameter values bound to its :names.
struct Statement {
    QString sql;
    platform::db::Params params;
};

// "LİSTELE": every live row carrying the account, whatever its type or payment code; the date
// filter is on the payment date (whole days), the order on the record date.
Statement hareketSQL(int kasaBankaID, const QString& paraBirimi, const QString& aciklama, bool tarihFiltre,
                     const QDate& basla, const QDate& bitis) {
    Statement st;
    QStringList cols;
    for (const QString& f : hareketAlanlari())
        cols.append(QStringLiteral("tblMAIN.") + f);
    QString& s = st.sql;
    s = QStringLiteral("Select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
        sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" tblMAIN") +
        QStringLiteral(" WHERE tblMAIN.SILINDI<>#True and tblMAIN.KASABANKAID=") +
        QString::number(kasaBankaID) + QLatin1Char(' ');
    // An empty value or "-" means every currency. btnListeleClick turns an empty combo value into
    // "-".
    if (!paraBirimi.isEmpty() && paraBirimi != QLatin1String("-")) {
        s += QStringLiteral(" and tblMAIN.PARABIRIMID=:PARABIRIMID ");
        st.params.set(QStringLiteral("PARABIRIMID"), paraBirimi);
    }
    if (!aciklama.isEmpty()) {
        s += QStringLiteral(" and tblMAIN.ACIKLAMA LIKE :ACIKLAMA ");
        // Wrapped for a contains match: "kira" becomes "%kira%".
        st.params.set(QStringLiteral("ACIKLAMA"), QLatin1Char('%') + aciklama + QLatin1Char('%'));
    }
    if (tarihFiltre)
        s += QStringLiteral(" and ") +
             caribakiye::tarihAraligi(QStringLiteral("tblMAIN.ODEMETARIHI"), basla, bitis) + QLatin1Char(' ');
    // CARIHAREKETID gives a fixed order among rows with the same TARIH.
    s += QStringLiteral(" ORDER BY tblMAIN.TARIH ASC, tblMAIN.CARIHAREKETID ASC ");
    return st;
}

struct RaporTanim {
    int tur; // the print menu: 1 cash, 2 bank
    QString menu;
    QString sablon; // under the report folder
};

// The bank menu's second report and its two landscape ones print the cash layouts, whose title
// follows the account's kind.
const QList<RaporTanim>& raporlar() {
    static const QList<RaporTanim> list{
        {1, QStringLiteral("1. Kasa Hareket Raporu"), QStringLiteral("kasabanka/kasahar-hareket1.fr3")},
        {1, QStringLiteral("2. Kasa Hareket Raporu"), QStringLiteral("kasabanka/kasahar-hareket2.fr3")},
        {1, QStringLiteral("1. Kasa Hareket Raporu (yatay)"),
         QStringLiteral("kasabanka/kasahar-hareket-yatay1.fr3")},
        {1, QStringLiteral("2. Kasa Hareket Raporu (yatay)"),
         QStringLiteral("kasabanka/kasahar-hareket-yatay2.fr3")},
        {2, QStringLiteral("1. Banka Hareket Raporu"), QStringLiteral("kasabanka/bankahar-hareket1.fr3")},
        {2, QStringLiteral("2. Banka Hareket Raporu"), QStringLiteral("kasabanka/kasahar-hareket2.fr3")},
        {2, QStringLiteral("1. Banka Hareket Raporu (yatay)"),
         QStringLiteral("kasabanka/kasahar-hareket-yatay1.fr3")},
        {2, QStringLiteral("2. Banka Hareket Raporu (yatay)"),
         QStringLiteral("kasabanka/kasahar-hareket-yatay2.fr3")},
    };
    return list;
}

// The İŞLEM TÜRÜ column is calculated and filled by movementCell. The three id columns come last,
// with the extra fourth argument false.
QList<GridColumn> hareketKolonlari(const QString& format) {
    return QList<GridColumn>{column(QStringLiteral("ODEMETARIHI"), QStringLiteral("ÖDEME TARİHİ"), 80),
                             column(QStringLiteral("ACIKLAMA"), QStringLiteral("  AÇIKLAMA"), 200),
                             column(QStringLiteral("UNVAN"), QStringLiteral("FİRMA ADI/ÜNVAN"), 160)} +
           tutarKolonlari(format, {QStringLiteral("ALACAK"), QStringLiteral("GİREN (A)")},
                          {QStringLiteral("BORC"), QStringLiteral("ÇIKAN (B)")}) +
           QList<GridColumn>{column(QStringLiteral("PARABIRIMID"), QStringLiteral("PARA BİRİMİ"), 60),
                             calculated(column(kIslemTuru, QStringLiteral("İŞLEM TÜRÜ"), 110)),
                             column(QStringLiteral("KASABANKAADI"), QStringLiteral("ODEME YERİ"), 110),
                             column(QStringLiteral("EVRAKNO"), QStringLiteral("EVRAK NO"), 90)} +
           ekKolonlar(format) +
           QList<GridColumn>{column(QStringLiteral("CARIHAREKETID"), QStringLiteral("ID"), 50, false),
                             column(QStringLiteral("CARIID"), QStringLiteral("CARI ID"), 50, false),
                             column(QStringLiteral("KASABANKAID"), QStringLiteral("KASA ID"), 50, false)};
}

} // namespace

struct TfrmKasaHareket::Private {
    // The running balance of the last pass, by stored row of the movement query.
    std::vector<std::optional<parabirimbakiye::SatirBakiye>> bakiye;
    QImage resim; // the pane's one picture, made once
    // The next balance pass builds the balance panel (and its warning) too: a listing, a delete
    // or a reload asks for it, a sort or filter of the grid only recounts the running balance.
    bool panelBekliyor = false;
};

// All three queries use the main connection when FonkDB is present. buildControls must run before
// the connects, because the grid model is created there.
TfrmKasaHareket::TfrmKasaHareket(QWidget* parent) : HareketEkrani(1000, parent), d(new Private) {
    setObjectName(QStringLiteral("frmKasaHareket"));
    setWindowTitle(QStringLiteral("Kasa Hareketleri"));
    fdqKasaBankList = formkit::named(new Query(this), "fdqKasaBankList");
    adoHareketCH = formkit::named(new Query(this), "adoHareketCH");
    hsbKasaBakiye = formkit::named(new Query(this), "hsbKasaBakiye");
    if (FonkDB != nullptr)
        for (Query* q : {fdqKasaBankList, adoHareketCH, hsbKasaBakiye})
            q->setConnection(FonkDB->mainConnection());

    buildControls();

    connect(adoHareketCH, &Query::afterOpen, this, [this] { bakiyeBaslat(true); });
    connect(adoHareketCH, &Query::afterDelete, this, [this] { bakiyeBaslat(true); });
    // A new sort or filter of the user's: recount in the new order, without warning again.
    connect(DBGCxCariHareket->model(), &QAbstractItemModel::modelReset, this,
            [this] { bakiyeBaslat(false); });
}

TfrmKasaHareket::~TfrmKasaHareket() {
    // The queries are children, freed after this body; the end of each resets its grid, whose
    // handlers reach into d. Detach them first.
    for (GridView* g : {DBGCxCariHareket, grdKasaBankList}) {
        disconnect(g->model(), nullptr, this, nullptr);
        g->model()->setCellHook({});
    }
    delete d;
}

// ---- cells -------------------------------------------------------------------------------------

QImage TfrmKasaHareket::paneResmi() const {
    // Made on the first call and cached in d->resim; later calls return the copy.
    if (d->resim.isNull()) {
        QImage picture = QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(64, 64).toImage();
        fnk_CircleAvatar(picture);
        d->resim = picture;
    }
    return d->resim;
}

// sr is a stored row of adoHareketCH, not a grid row. Colours apply only to the balance column
// when the shown amount is below zero, for example -5. İŞLEM TÜRÜ is computed for every row. Other
// values come from the last pass, and rows that pass did not cover show empty.
QVariant TfrmKasaHareket::movementCell(int sr, int col, int role) const {
    const GridColumn& c = DBGCxCariHareket->model()->column(col);
    const bool bky = c.fieldName == kBakiye;
    const bool has = sr >= 0 && sr < static_cast<int>(d->bakiye.size()) && d->bakiye[sr].has_value();
    if (role == Qt::ForegroundRole || role == Qt::BackgroundRole) {
        if (!bky || !has || carihareket::gosterimTutari(d->bakiye[sr]->bakiye) >= 0)
            return {};
        return carihareketform::eksiBakiyeRengi(role);
    }
    if (c.fieldName == kIslemTuru)
        return carihareketform::islemTuruText(*adoHareketCH, sr);
    if (!has)
        return {};
    const parabirimbakiye::SatirBakiye& b = *d->bakiye[sr];
    if (bky)
        return carihareket::gosterimTutari(b.bakiye);
    if (c.fieldName == kBorcB)
        return carihareket::gosterimTutari(b.borcB);
    if (c.fieldName == kAlacakB)
        return carihareket::gosterimTutari(b.alacakB);
    return {};
}

// ---- showing and closing -----------------------------------------------------------------------

int TfrmKasaHareket::fnk_FormShow1(int vKasaID, int vKasaBankaTuru, tfFormAcIT vFormAcIT) {
    Q_UNUSED(vKasaID) // the screen starts on the pane's first account
    Q_UNUSED(vFormAcIT)
    ayarUygula();
    if (frmDovizBirimList != nullptr)
        frmDovizBirimList->fnk_ComboBoxLoad(cbParaBirimi, true);
    // The combo's index is the kind code, since kasaBankaTuru reads currentIndex; an out-of-range
    // kind leaves the combo as it was.
    if (vKasaBankaTuru >= 0 && vKasaBankaTuru < cbKasaBankaTuru->count())
        cbKasaBankaTuru->setCurrentIndex(vKasaBankaTuru);
    // Other kinds, such as POS, keep the current title and print menu.
    if (vKasaBankaTuru == kasabakiye::kbtKasa || vKasaBankaTuru == kasabakiye::kbtBanka) {
        const bool kasa = vKasaBankaTuru == kasabakiye::kbtKasa;
        const QString baslik =
            kasa ? QStringLiteral("Kasa Hareketleri") : QStringLiteral("Banka Hareketleri");
        setWindowTitle(baslik);
        lblBaslik->setText(baslik);
        btnYazdir->setMenu(kasa ? popKasaYazdir : popBankaYazdir);
    }
    formhelpers::sekmeBasligi(this);
    // The pane is filled by the timer, not directly.
    tmrArama->start();
    if (!isVisible())
        show();
    return 0;
}

// Rebuilds the columns with the current amount format at each opening.
void TfrmKasaHareket::ayarUygula() {
    const QString format = amountFormat();
    DBGCxCariHareket->setColumns(hareketKolonlari(format));
    if (Fonk != nullptr) {
        Fonk->CxDuzenleme(DBGCxCariHareket, itSaltOkunur);
        Fonk->fnk_CxGridSkin(DBGCxCariHareket, QStringLiteral("UserSkin"));
    }
    listeparts::kasaBakiyeKolonlari(grdBakiye, format, 50, 90);
    if (Fonk != nullptr)
        Fonk->CxDuzenleme(grdBakiye, itSaltOkunur);
}

// Reloads on the current movement's id, or on 0 when no row is being browsed.
void TfrmKasaHareket::shownAgain() {
    if (adoHareketCH->isOpen())
        reloadOn(satirVar() ? intOf(adoHareketCH->value(QStringLiteral("CARIHAREKETID"))) : 0);
}

// The date filter starts switched off, with a range of the last 30 days.
void TfrmKasaHareket::firstShow() {
    const QDate today = platform::clock::today();
    grpTarihAralik->setChecked(false);
    dtBaslangic->setDate(today.addDays(-30));
    dtBitis->setDate(today);
    tmrArama->start();
}

void TfrmKasaHareket::fnk_FormClose() {
    m_shownOnce = false;
}

// Each key release in the search box restarts the timer, so the pane is reread once typing pauses.
// Moving keys in the account list reload the movements of the new current account. Every event is
// still passed on.
bool TfrmKasaHareket::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtArama && event->type() == QEvent::KeyRelease) {
        tmrArama->start();
    } else if (watched == grdKasaBankList->table() && event->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            btnListeleClick();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- account pane ------------------------------------------------------------------------------

int TfrmKasaHareket::kasaBankaTuru() const {
    // An empty combo gives -1, which becomes 0.
    return std::max(0, cbKasaBankaTuru->currentIndex());
}

bool TfrmKasaHareket::hesapVar() const {
    return fdqKasaBankList->isOpen() && !fdqKasaBankList->isEmpty();
}

int TfrmKasaHareket::kasaBankaID() const {
    return hesapVar() ? intOf(fdqKasaBankList->value(QStringLiteral("KASABANKAID"))) : 0;
}

// The kind of the current account row, or the combo's kind when the pane is empty.
int TfrmKasaHareket::hesapTuru() const {
    return hesapVar() ? intOf(fdqKasaBankList->value(QStringLiteral("KASABANKATURU"))) : kasaBankaTuru();
}

// Stops the timer so that it fires once per start. The pane's balance counts only the default
// currency. After the open, the movements of the new current account are listed.
void TfrmKasaHareket::tmrAramaTimer() {
    tmrArama->stop();
    if (FonkDB == nullptr)
        return;
    kasabakiye::KasaBankaListeSecim secim;
    secim.kasaBankaTuru = kasaBankaTuru();
    // The pane's balance counts the default currency alone: one row per account.
    secim.hareketParaBirimi = ProgramInfo.paraBirimInfo.ParaBirimID;
    secim.aramaMetni = edtArama->text();
    if (chkKartAdiAra->isChecked())
        secim.aramaKolonlari.append(QStringLiteral("KASABANKAADI"));
    if (chkAciklamaAra->isChecked())
        secim.aramaKolonlari.append(QStringLiteral("ACIKLAMA"));
    kasabakiye::kasaBankaSorguUygula(fdqKasaBankList, kasabakiye::kasaBankaListeSQL(secim));
    fdqKasaBankList->setConnection(FonkDB->mainConnection());
    FonkDB->fnk_tblOPEN(fdqKasaBankList);
    btnListeleClick();
}

// Rebuilds the whole pane when it has never been opened; otherwise refreshes it around id.
void TfrmKasaHareket::paneReload(int id) {
    if (FonkDB == nullptr)
        return;
    if (!fdqKasaBankList->isOpen()) {
        tmrAramaTimer();
        return;
    }
    listeparts::satiriYenile(fdqKasaBankList, QStringLiteral("KASABANKAID"), id);
}

void TfrmKasaHareket::hesapBilgisi() {
    listeparts::kasaBilgisi(fdqKasaBankList, lblKasaAdi, lblAdres, lblAciklama);
}

void TfrmKasaHareket::btnKasaEkleClick() {
    shell::appForm(frmKasaEkleDuzelt, "frmKasaEkleDuzelt");
    // The returned id is 0 when the card was not saved, and the pane then stays on its current
    // account.
    const int id = frmKasaEkleDuzelt->fnk_FormShow(0, kasaBankaTuru(), faitYeniEkle);
    paneReload(id != 0 ? id : kasaBankaID());
    btnListeleClick();
}

void TfrmKasaHareket::btnKasaDuzeltClick() {
    if (!hesapVar())
        return;
    shell::appForm(frmKasaEkleDuzelt, "frmKasaEkleDuzelt");
    const int current = kasaBankaID();
    const int id = frmKasaEkleDuzelt->fnk_FormShow(current, kasaBankaTuru(), faitDuzelt);
    paneReload(id != 0 ? id : current);
    btnListeleClick();
}

void TfrmKasaHareket::btnKasaSilClick() {
    if (!hesapVar()) {
        platform::dialogs::showMessage(QStringLiteral("İşlem yapılacak Kasa/Banka Bulunamadı."),
                                       DialogType::Warning);
        return;
    }
    shell::appForm(frmKasaEkleDuzelt, "frmKasaEkleDuzelt");
    const int id = kasaBankaID();
    // fnk_KasaBankaSil returns 0 on every path, so the id read before the call is used to refresh
    // the pane.
    frmKasaEkleDuzelt->fnk_KasaBankaSil(id);
    paneReload(id);
    btnListeleClick();
}

// ---- movement list -----------------------------------------------------------------------------

bool TfrmKasaHareket::satirVar() const {
    // Only the Browse state counts, so a row being inserted or edited is not treated as a current
    // movement.
    return adoHareketCH->isOpen() && !adoHareketCH->isEmpty() &&
           adoHareketCH->state() == Query::State::Browse;
}

void TfrmKasaHareket::btnListeleClick() {
    hesapBilgisi();
    if (!hesapVar() || FonkDB == nullptr) {
        // With no account the list is closed and the balances cleared, but a panel pass is still
        // scheduled, so hsbKasaBakiye closes too.
        adoHareketCH->close();
        d->bakiye.clear();
        bakiyeBaslat(true);
        return;
    }
    QString pb = fnk_ImageComboValue(cbParaBirimi).toString();
    if (pb.isEmpty())
        pb = QStringLiteral("-");
    const Statement st = hareketSQL(kasaBankaID(), pb, edtAciklamaAra->text(), grpTarihAralik->isChecked(),
                                    dtBaslangic->date(), dtBitis->date());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    d->bakiye.clear();
    if (listeparts::listeyiAc(adoHareketCH, st.sql, st.params))
        adoHareketCH->last();
    QApplication::restoreOverrideCursor();
    bakiyeBaslat(true);
}

void TfrmKasaHareket::reloadOn(int cariHareketId) {
    if (FonkDB == nullptr || !adoHareketCH->isOpen())
        return;
    listeparts::satiriYenile(adoHareketCH, QStringLiteral("CARIHAREKETID"), cariHareketId);
    bakiyeBaslat(true);
}

// ---- balances ----------------------------------------------------------------------------------

QString TfrmKasaHareket::eksiBakiyeUyarisi() {
    return QStringLiteral("KASA/BANKA Eksi Kalan Veriyor!\rLütfen Kasanızı kontrol ediniz.\r");
}

bool TfrmKasaHareket::eksiBakiyeMi(double kalanTutar) {
    // With the balances' tolerance: -0.10000000000000003 is -0.1 and gives no warning, -0.104 does.
    return parabirimbakiye::karsilastir(kalanTutar, -0.1) < 0;
}

// The flag is ORed, so a later sort-only request cannot cancel a pending panel rebuild. Restarting
// the timer merges several requests into one pass: an afterOpen followed by a modelReset gives one
// pass that also builds the panel.
void TfrmKasaHareket::bakiyeBaslat(bool panel) {
    d->panelBekliyor = d->panelBekliyor || panel;
    tmrBakiye->start();
}

void TfrmKasaHareket::tmrBakiyeTimer() {
    tmrBakiye->stop();
    if (d->panelBekliyor) {
        // The flag is cleared before fnk_BakiyePaneli, whose warning dialog may let other requests
        // arrive.
        d->panelBekliyor = false;
        fnk_BakiyePaneli();
    }
    fnk_Bakiye();
}

void TfrmKasaHareket::fnk_BakiyePaneli() {
    hsbKasaBakiye->close();
    // The query is closed first, so with no account the panel stays empty.
    if (!hesapVar() || FonkDB == nullptr)
        return;
    QString pb = fnk_ImageComboValue(cbParaBirimi).toString();
    const QString sql = TfrmKasaEkleDuzelt::fnk_HSBKasaBakiye(
        kasaBankaID(), hesapTuru(), grpTarihAralik->isChecked(), QDateTime(dtBaslangic->date(), QTime(0, 0)),
        QDateTime(dtBitis->date(), QTime(0, 0)), pb);
    if (!listeparts::listeyiAc(hsbKasaBakiye, sql, {}) || hsbKasaBakiye->isEmpty())
        return;
    hsbKasaBakiye->first();
    // Only the first statement row is checked: a KALANTUTAR of -0.104 warns, while -0.1 does not.
    if (eksiBakiyeMi(fnk_VarToFloatDef(hsbKasaBakiye->value(QStringLiteral("KALANTUTAR")), 0.0)))
        platform::dialogs::showMessage(eksiBakiyeUyarisi(), DialogType::Warning);
}

QVariant TfrmKasaHareket::bakiyeOf(int gridRow) const {
    // Converts a grid row, after any sort or filter, into the stored row that indexes d->bakiye.
    const int sr = DBGCxCariHareket->model()->sourceRow(gridRow);
    if (sr < 0 || sr >= static_cast<int>(d->bakiye.size()) || !d->bakiye[sr])
        return {};
    return d->bakiye[sr]->bakiye;
}

void TfrmKasaHareket::fnk_Bakiye() {
    platform::grid::DatasetModel* m = DBGCxCariHareket->model();
    const int bakiyeCol = m->columnOfField(kBakiye);
    Query* q = adoHareketCH;
    // One slot for each stored row; rows the grid does not show keep nullopt.
    d->bakiye.assign(static_cast<size_t>(q->isOpen() ? q->recordCount() : 0), std::nullopt);
    QString footer;
    if (q->isOpen()) {
        // The running balance follows the grid's visible order, so a new sort changes every row's
        // balance.
        const carihareketform::GorunenSatirlar gorunen = carihareketform::gorunenSatirlar(*m, *q);
        const parabirimbakiye::Sonuc sonuc =
            parabirimbakiye::yuruyenBakiye(gorunen.satirlar, parabirimbakiye::Isaret::GirenEksiCikan);
        // kaynaklar[i] is the stored row of the i-th visible row and sets where each result goes.
        for (size_t i = 0; i < gorunen.kaynaklar.size(); ++i)
            d->bakiye[gorunen.kaynaklar[i]] = sonuc.satirlar[i];
        // The money left of each currency after its last row, a line each.
        QList<platform::grid::GroupTotal> toplamlar;
        for (const parabirimbakiye::ParaBirimToplam& t : sonuc.toplamlar)
            toplamlar.append({t.paraBirimi, carihareket::tutarText(amountFormat(), t.bakiye)});
        footer = platform::grid::groupTotalsText(toplamlar);
    }
    if (bakiyeCol >= 0)
        m->setSummaryText(bakiyeCol, footer);
    // Makes the grid read the calculated cells again.
    m->calculatedChanged();
}

// ---- entry, edit, delete -----------------------------------------------------------------------

void TfrmKasaHareket::btnYeniHareketClick() {
    if (!hesapVar())
        return;
    // The current movement, or 0, is handed to frmKasaBankaOdeme; the list reloads on the new id,
    // or on this one when nothing was saved.
    const int hareketId = satirVar() ? intOf(adoHareketCH->value(QStringLiteral("CARIHAREKETID"))) : 0;
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    const tfCariHarInfo out =
        frmKasaBankaOdeme->fnk_KBOdeme(kasaBankaID(), hareketId, 0, hesapTuru(), faitYeniEkle);
    reloadOn(out.ch_CariHareketID != 0 ? out.ch_CariHareketID : hareketId);
}

void TfrmKasaHareket::btnDuzeltClick() {
    if (!hesapVar() || !satirVar())
        return;
    const Query* q = adoHareketCH;
    // Rows that the payment form cannot edit are refused with the other-module message.
    if (!kasabakiye::odemeFormuDuzeltir(intOf(q->value(QStringLiteral("HAREKETTURKODU"))),
                                        intOf(q->value(QStringLiteral("ODEMEKODU"))))) {
        platform::dialogs::showMessage(kasabakiye::digerModulMesaji(), DialogType::Warning);
        return;
    }
    const int id = intOf(q->value(QStringLiteral("CARIHAREKETID")));
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    const tfCariHarInfo out = frmKasaBankaOdeme->fnk_KBOdeme(
        kasaBankaID(), id, intOf(q->value(QStringLiteral("CARIID"))), hesapTuru(), faitDuzelt);
    reloadOn(out.ch_CariHareketID != 0 ? out.ch_CariHareketID : id);
}

void TfrmKasaHareket::btnKayitSilClick() {
    if (!adoHareketCH->isOpen() || adoHareketCH->isEmpty() || adoHareketCH->state() == Query::State::Insert)
        return;
    // Only rows with HAREKETTURKODU 0 can be deleted here.
    if (intOf(adoHareketCH->value(QStringLiteral("HAREKETTURKODU"))) != 0) {
        platform::dialogs::showMessage(kasabakiye::digerModulMesaji(), DialogType::Warning);
        return;
    }
    if (!evetMi(QStringLiteral("HAREKET KAYDINI SİLMEK İSTİYOR MUSUNUZ?.\r")))
        return;
    const int id = intOf(adoHareketCH->value(QStringLiteral("CARIHAREKETID")));
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    frmKasaBankaOdeme->fnk_KBankHarSIL(id);
    reloadOn(id);
}

void TfrmKasaHareket::mnuMakbuzClick() {
    if (!hesapVar() || !satirVar())
        return;
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    frmKasaBankaOdeme->fnk_KBDekontYazdir(kasaBankaID(),
                                          intOf(adoHareketCH->value(QStringLiteral("CARIHAREKETID"))),
                                          intOf(adoHareketCH->value(QStringLiteral("CARIID"))), hesapTuru());
}

void TfrmKasaHareket::btnDisaAktarClick() {
    fnkAktarFormAc(DBGCxCariHareket);
}

// ---- reports -----------------------------------------------------------------------------------

QStringList TfrmKasaHareket::raporMenuleri(int kasaBankaTuru) {
    // The receipt always comes first; a kind with no reports, such as POS, gets only the receipt.
    QStringList out{kMakbuz};
    for (const RaporTanim& r : raporlar())
        if (r.tur == kasaBankaTuru)
            out.append(r.menu);
    return out;
}

void TfrmKasaHareket::fnk_RaporYazdir(const QString& menuText) {
    // The report is found by its menu text; an unknown text prints nothing.
    const RaporTanim* def = formhelpers::raporOf(raporlar(), menuText);
    if (def == nullptr)
        return;
    formhelpers::gridYazdir(
        DBGCxCariHareket, adoHareketCH, def->sablon, [this](platform::report::Report* report) {
            report->registerDataset(QStringLiteral("kasahar_kasaHareket"), adoHareketCH);
            report->registerDataset(QStringLiteral("kasahar_Bakiye"), hsbKasaBakiye);
            report->registerDataset(QStringLiteral("kasahar_kasalist"), fdqKasaBankList);
            const QString pb = ProgramInfo.paraBirimInfo.ParaBirimID;
            // Both currency arguments are the default currency, whatever the currency filter
            // shows.
            for (const carihareket::RaporDegisken& v : carihareket::raporDegiskenleri(
                     grpTarihAralik->isChecked(), dtBaslangic->date(), dtBitis->date(), false, pb, pb))
                report->setVariable(v.name, v.expression);
        });
}
