#include "accounts/forms/frmCariHareket.h"

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"
#include "accounts/CariHareketKural.h"
#include "accounts/CariHareketListe.h"
#include "accounts/OdemeKodu.h"
#include "accounts/forms/CariHareketDuzelt.h"
#include "accounts/forms/CariKartSil.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariEkleDuzelt.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariHareketParts.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "data/FonkDB.h"
#include "data/Kimlik.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "data/forms/frmSystemLOG.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/DatasetFilter.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/grid/GridView.h"
#include "platform/locale/TypedAmount.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "shell/AppForms.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmAktarGridForm.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <cmath>

using namespace carihareketform;
using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::GridView;

namespace {

using namespace formhelpers;

const QString kLayoutFile = QStringLiteral("cari-hareketler.ini");

} // namespace

struct TfrmCariHareket::Private {
    // Running balance of the last pass, by stored row of the movement query.
    std::vector<std::optional<double>> bakiye;
    int resets = 0; // model resets seen; a pass that sees one stops
    bool inPass = false;
    bool inSearch = false;
    bool inlinePost = false; // the post running now is the grid's own
    QString refusalShown;    // the refusal text the before-post hook has just shown
    QVariant paneLoadedId;
    mutable QHash<QString, QImage> paneResimleri; // by file, read once per search
    // The movements a report prints: the grid's rows in its order, with the running balance and
    // the operation's name the screen computes (fields "BAKIYE" and "HSB_ISLEMTURU").
    Query raporHareket;
};

namespace {

// The report's movement rows: every field of the movement query for the rows the grid shows, in
// its order, then the two computed columns as the grid shows them.
platform::db::RecordSet raporHareketleri(const Query& q, const std::vector<std::optional<double>>& bakiye) {
    platform::db::RecordSet rs;
    const QStringList names = q.fieldNames();
    for (int f = 0; f < names.size(); ++f)
        rs.fields.append({names[f], q.fieldType(f)});
    rs.fields.append({kBakiye, QMetaType::Double});
    rs.fields.append({kIslemTuru, QMetaType::QString});
    for (int r : platform::db::datasetViewRows(q)) {
        QList<QVariant> values;
        values.reserve(names.size() + 2);
        for (int f = 0; f < names.size(); ++f)
            values.append(q.cell(r, f));
        const bool has = r >= 0 && r < static_cast<int>(bakiye.size()) && bakiye[r];
        values.append(has ? QVariant(carihareket::gosterimTutari(*bakiye[r])) : QVariant());
        values.append(carihareketform::islemTuruText(q, r));
        rs.rows.append(values);
    }
    return rs;
}

} // namespace

TfrmCariHareket::TfrmCariHareket(QWidget* parent) : HareketEkrani(500, parent), d(new Private) {
    setObjectName(QStringLiteral("frmCariHareket"));
    setWindowTitle(QStringLiteral("Cari Hareket"));
    fdAnaCariKart = formkit::named(new Query(this), "fdAnaCariKart");
    fdCariKart = formkit::named(new Query(this), "fdCariKart");
    ADOHareketCH = formkit::named(new Query(this), "ADOHareketCH");
    // A row another user soft-deleted since it was listed is not written over.
    ADOHareketCH->setCriteriaFields({QStringLiteral("SILINDI")});
    hsbCariBakiye = formkit::named(new Query(this), "hsbCariBakiye");
    adoFatKalem = formkit::named(new Query(this), "adoFatKalem");
    for (const char* f : {"CALC_BORCBAKIYE", "CALC_ALACAKBAKIYE", "CALC_ONCEKI_BORCBKY",
                          "CALC_ONCEKI_ALACAKBKY", "CALC_MTBKT_BAKIYE"})
        hsbCariBakiye->addCalculatedField(QString::fromLatin1(f), QMetaType::Double);
    for (const char* f : {"CALC_BAKIYEDURUM", "CALC_MTBKT_BAKIYEDURUM"})
        hsbCariBakiye->addCalculatedField(QString::fromLatin1(f), QMetaType::QString);
    hsbCariBakiye->setOnCalcFields([](Query& q) {
        const caribakiye::BakiyeAlanlari b = caribakiye::bakiyeAlanlari(q);
        q.setValue(QStringLiteral("CALC_BORCBAKIYE"), b.CALC_BORCBAKIYE);
        q.setValue(QStringLiteral("CALC_ALACAKBAKIYE"), b.CALC_ALACAKBAKIYE);
        q.setValue(QStringLiteral("CALC_BAKIYEDURUM"), b.CALC_BAKIYEDURUM);
        // The balance before the range, by its side.
        const double once = floatOf(q.value(QStringLiteral("ONCEKI_BORC"))) -
                            floatOf(q.value(QStringLiteral("ONCEKI_ALACAK")));
        q.setValue(QStringLiteral("CALC_ONCEKI_BORCBKY"), once > 0 ? once : 0.0);
        q.setValue(QStringLiteral("CALC_ONCEKI_ALACAKBKY"), once < 0 ? -once : 0.0);
        const caribakiye::MutabakatAlanlari m = caribakiye::mutabakatAlanlari(q);
        q.setValue(QStringLiteral("CALC_MTBKT_BAKIYE"), m.CALC_MTBKT_BAKIYE);
        q.setValue(QStringLiteral("CALC_MTBKT_BAKIYEDURUM"), m.CALC_MTBKT_BAKIYEDURUM);
    });
    fdAnaCariKart->addCalculatedField(QStringLiteral("CALC_BAKIYEDURUM"), QMetaType::QString);
    fdAnaCariKart->setOnCalcFields([](Query& q) {
        q.setValue(QStringLiteral("CALC_BAKIYEDURUM"),
                   caribakiye::bakiyeAlanlari(floatOf(q.value(QStringLiteral("HSB_KalanBKY"))), 0.0)
                       .CALC_BAKIYEDURUM);
    });

    buildControls();

    ADOHareketCH->setOnNewRecord([this] {
        // The inline grid's new row. Its currency is the card's, and the default one when the card
        // has none: a row without a currency would count in no balance.
        Query& row = *ADOHareketCH;
        carihareket::kural3_RefNo(row);
        row.setValue(QStringLiteral("CARIID"), fdCariKart->value(QStringLiteral("CARIID")));
        carihareket::kural4_Unvan(row, fdCariKart->value(QStringLiteral("UNVAN")).toString());
        carihareket::kural6_YeniSatir(row, carihareket::ParaBirimiKaynagi::KartYoksaVarsayilan,
                                      fdCariKart->value(QStringLiteral("PARABIRIMID")).toString().trimmed());
        row.setValue(QStringLiteral("BAGLI_ODENENFATURAID"), 0);
    });
    ADOHareketCH->setBeforePost([this] { beforePost(); });
    connect(ADOHareketCH, &Query::afterPost, this, &TfrmCariHareket::afterPost);
    connect(grdHareket->model(), &QAbstractItemModel::modelReset, this, [this] {
        ++d->resets;
        tmrBakiye->start(); // a post, a reload, a new sort or filter: recount once
    });
    connect(fdAnaCariKart, &Query::afterScroll, this, [this] {
        if (d->inSearch || !fdAnaCariKart->isOpen() || fdAnaCariKart->isEmpty())
            return;
        if (fdAnaCariKart->value(QStringLiteral("CARIID")) != d->paneLoadedId)
            fnk_LoadAccount();
    });
}

TfrmCariHareket::~TfrmCariHareket() {
    // The queries are children, freed after this body by QWidget's destructor; the end of each
    // resets its grid, whose reset handler and cell hooks reach into d. Detach them first.
    for (GridView* g : {grdHareket, grdAnaCari}) {
        disconnect(g->model(), nullptr, this, nullptr);
        g->model()->setCellHook({});
        g->model()->setRowEditable({});
    }
    delete d;
}

// ---- grid cells --------------------------------------------------------------------------------

// The pane's one cell: title, group with the balance word, e-mail on three lines.
QVariant TfrmCariHareket::paneCell(int sr, int role) const {
    if (role != Qt::EditRole)
        return {};
    const auto cell = [this, sr](const char* f) {
        return fdAnaCariKart->cell(sr, fdAnaCariKart->fieldIndex(QString::fromLatin1(f)));
    };
    return cell("UNVAN").toString() + QLatin1Char('\n') + cell("HSB_GRUPADI").toString() +
           QStringLiteral(" - ") + cell("CALC_BAKIYEDURUM").toString() + QLatin1Char('\n') +
           cell("EPOSTA").toString();
}

QImage TfrmCariHareket::paneResmi(int sr) const {
    if (sr < 0 || !fdAnaCariKart->isOpen() || sr >= fdAnaCariKart->recordCount())
        return {};
    const QString url =
        fdAnaCariKart->cell(sr, fdAnaCariKart->fieldIndex(QStringLiteral("URLRESIM1"))).toString();
    if (url.isEmpty())
        return cariTurIkonu(
            intOf(fdAnaCariKart->cell(sr, fdAnaCariKart->fieldIndex(QStringLiteral("CARI_ICON_INDEX")))));
    const auto found = d->paneResimleri.constFind(url);
    if (found != d->paneResimleri.constEnd())
        return *found;
    QImage picture;
    if (frmUploadResim != nullptr) {
        try {
            frmUploadResim->fnk_ResimGoster(url, QStringLiteral("cari"), picture);
        } catch (const std::exception&) {
            picture = QImage();
        }
    }
    fnk_CircleAvatar(picture);
    d->paneResimleri.insert(url, picture);
    return picture;
}

// The running balance with its colour, and the operation's name, of a movement row.
QVariant TfrmCariHareket::movementCell(int sr, int col, int role) const {
    const GridColumn& c = grdHareket->model()->column(col);
    const bool bky = c.fieldName == kBakiye;
    if (role == Qt::ForegroundRole || role == Qt::BackgroundRole) {
        if (!bky || sr < 0 || sr >= static_cast<int>(d->bakiye.size()) || !d->bakiye[sr] ||
            carihareket::gosterimTutari(*d->bakiye[sr]) >= 0)
            return {};
        return carihareketform::eksiBakiyeRengi(role);
    }
    if (c.fieldName == kIslemTuru)
        return carihareketform::islemTuruText(*ADOHareketCH, sr);
    if (sr < 0 || sr >= static_cast<int>(d->bakiye.size()) || !d->bakiye[sr])
        return {};
    const double run = *d->bakiye[sr];
    if (bky)
        return carihareket::gosterimTutari(run);
    if (c.fieldName == kBorcB)
        return carihareket::gosterimTutari(run > 0 ? run : 0.0);
    if (c.fieldName == kAlacakB)
        return carihareket::gosterimTutari(run > 0 ? 0.0 : -run);
    return {};
}

QList<GridColumn> hareketKolonlari(const QString& format) {
    GridColumn islemTuru = calculated(column(kIslemTuru, QStringLiteral("İŞLEM TÜRÜ"), 110));
    GridColumn odemeYeri = column(QStringLiteral("KASABANKAADI"), QStringLiteral("ODEME YERİ"), 110);
    odemeYeri.readOnly = true;
    GridColumn odemeKodu = column(QStringLiteral("ODEMEKODU"), QStringLiteral("ÖDEME KODU"), 80, false);
    odemeKodu.kind = ColumnKind::Lookup;
    for (const odemekodu::OdemeSekli& s : odemekodu::odemeSekilleri())
        if (!s.listeAdi.isEmpty())
            odemeKodu.lookupItems.append({s.kod, s.listeAdi});
    odemeKodu.readOnly = true;
    GridColumn id = column(QStringLiteral("CARIHAREKETID"), QStringLiteral("ID"), 50, false);
    id.readOnly = true;
    GridColumn cariId = column(QStringLiteral("CARIID"), QStringLiteral("CARI ID"), 50, false);
    cariId.readOnly = true;
    return QList<GridColumn>{column(QStringLiteral("TARIH"), QStringLiteral("TARİH"), 80),
                             column(QStringLiteral("EVRAKNO"), QStringLiteral("EVRAK NO"), 90),
                             column(QStringLiteral("ACIKLAMA"), QStringLiteral("  AÇIKLAMA"), 200)} +
           tutarKolonlari(format, {QStringLiteral("BORC"), QStringLiteral("BORÇ")},
                          {QStringLiteral("ALACAK"), QStringLiteral("ALACAK")}) +
           QList<GridColumn>{column(QStringLiteral("PARABIRIMID"), QStringLiteral("PB"), 40), islemTuru,
                             odemeYeri} +
           ekKolonlar(format) + QList<GridColumn>{odemeKodu, id, cariId};
}

// ---- showing and closing -----------------------------------------------------------------------

int TfrmCariHareket::fnk_ShowForm(int vCariID, int vCariHareketID, tfFormAcIT vFormAcIT) {
    m_cariID = vCariID;
    m_cariHareketID = vCariHareketID;
    m_formAcIT = vFormAcIT;
    if (frmDovizBirimList != nullptr)
        frmDovizBirimList->fnk_ComboBoxLoad(cbParaBirimi, true);
    pgBakiye->setCurrentWidget(tabBakiyeler);
    btnAyarUygula();
    show();
    return 0;
}

void TfrmCariHareket::btnAyarUygula() {
    const QString format = amountFormat();
    grdHareket->setColumns(hareketKolonlari(format));
    if (Fonk != nullptr) {
        Fonk->CxIniKaydetYukle(grdHareket, kLayoutFile, QStringLiteral("YUKLE"));
        Fonk->CxDuzenleme(grdHareket, itDuzeltEkle);
        Fonk->fnk_CxGridSkin(grdHareket, QStringLiteral("UserSkin"));
    }
    QList<GridColumn> bakiye{
        column(QStringLiteral("PARABIRIMID"), QStringLiteral("BİRİM"), 60),
        column(QStringLiteral("CALC_BORCBAKIYE"), QStringLiteral("BORÇ BAKİYESİ"), 110),
        column(QStringLiteral("CALC_ALACAKBAKIYE"), QStringLiteral("ALACAK BAKİYESİ"), 110)};
    for (GridColumn& c : bakiye)
        if (c.fieldName != QLatin1String("PARABIRIMID")) {
            c.displayFormat = format;
            c.calculated = true;
        }
    grdBakiye->setColumns(bakiye);
    mnuKasaTahsilatEkle->setVisible(ProgramInfo.programID != QLatin1String("Pendra4"));
}

void TfrmCariHareket::shownAgain() {
    if (ADOHareketCH->isOpen())
        reloadOn(intOf(ADOHareketCH->state() == Query::State::Insert || ADOHareketCH->isEmpty()
                           ? QVariant()
                           : ADOHareketCH->value(QStringLiteral("CARIHAREKETID"))));
    tmrBakiye->start();
}

void TfrmCariHareket::firstShow() {
    spnSonucSayisi->setValue(shell::ayarStore().aramaSonucSayisi());
    const QDate today = platform::clock::today();
    const QDate from = platform::clock::now().addSecs(-720 * 3600).date();
    grpTarihAralik->setChecked(false);
    grpVadeAralik->setChecked(false);
    dtBaslangic->setDate(from);
    dtBitis->setDate(today);
    dtVadeBaslangic->setDate(from);
    dtVadeBitis->setDate(today);
    if (Fonk != nullptr)
        Fonk->fnk_Loading(this, false, {});
    pnlCariListe->setVisible(m_cariID == 0);
    tmrArama->start();
}

void TfrmCariHareket::fnk_FormClose() {
    if (Fonk != nullptr)
        Fonk->CxIniKaydetYukle(grdHareket, kLayoutFile, QStringLiteral("KAYDET"));
    m_cariID = 0;
    m_shownOnce = false;
}

bool TfrmCariHareket::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdHareket->table()->viewport() && event->type() == QEvent::Enter) {
        if (ADOHareketCH->isOpen() && ADOHareketCH->isEmpty() &&
            ADOHareketCH->state() == Query::State::Browse)
            fnk_YeniSatir();
    } else if (watched == arama.grup && event->type() == QEvent::MouseButtonPress) {
        listeparts::grupListesiniTazele(arama.grup);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- account pane ------------------------------------------------------------------------------

void TfrmCariHareket::fnkAnaCariAc(int vCariID) {
    Q_UNUSED(vCariID) // the account given to fnk_ShowForm is the one shown
    tmrAramaTimer();
}

void TfrmCariHareket::tmrAramaTimer() {
    tmrArama->stop();
    if (FonkDB == nullptr)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pnlCariListe->setVisible(m_cariID == 0);
    d->paneResimleri.clear();
    carihareket::PaneFilter f;
    f.cariID = m_cariID;
    listeparts::aramaFiltresiniOku(arama, f);
    f.sonucSayisi = spnSonucSayisi->value();
    f.varsayilanParaBirimi = ProgramInfo.paraBirimInfo.ParaBirimID;
    const carihareket::Statement st = carihareket::paneSQL(f);
    d->inSearch = true;
    const bool ok = listeparts::listeyiAc(fdAnaCariKart, st.sql, st.params);
    d->inSearch = false;
    QApplication::restoreOverrideCursor();
    if (ok)
        fnk_LoadAccount();
}

void TfrmCariHareket::fnk_LoadAccount() {
    if (FonkDB == nullptr)
        return;
    const bool any = fdAnaCariKart->isOpen() && !fdAnaCariKart->isEmpty();
    d->paneLoadedId = any ? fdAnaCariKart->value(QStringLiteral("CARIID")) : QVariant();
    const carihareket::Statement st = carihareket::cariKartSQL(any ? intOf(d->paneLoadedId) : 0);
    fdCariKart->close();
    fdCariKart->setConnection(FonkDB->mainConnection());
    fdCariKart->setSql(st.sql);
    fdCariKart->parameters() = st.params;
    if (any)
        FonkDB->fnk_tblOPEN(fdCariKart);
    const bool loaded = fdCariKart->isOpen() && !fdCariKart->isEmpty();
    const auto text = [&](const char* f) {
        return loaded ? fdCariKart->value(QString::fromLatin1(f)).toString() : QString();
    };
    lblUnvan->setText(text("UNVAN"));
    lblAdres->setText(text("ADRES1"));
    lblSehirIlce->setText(text("SEHIR1") + QStringLiteral(" / ") + text("ILCE1"));
    lblTelefon->setText(text("TEL1"));
    if (frmUploadResim != nullptr) {
        QImage picture;
        try {
            frmUploadResim->fnk_ResimGoster(text("URLRESIM1"), QStringLiteral("cari"), picture);
        } catch (const std::exception&) {
            picture = QImage(); // a picture that cannot be read is no reason to stop
        }
        imgProfil->setPixmap(
            picture.isNull() ? QPixmap()
                             : QPixmap::fromImage(picture.scaled(imgProfil->size(), Qt::KeepAspectRatio)));
    }
    btnListeleClick();
}

void TfrmCariHareket::btnCariEkleClick() {
    if (const int kayitli = listeparts::cariKarti(0, faitYeniEkle); kayitli > 0) {
        tmrAramaTimer();
        fdAnaCariKart->locate(QStringLiteral("CARIID"), kayitli);
    }
    fnk_LoadAccount();
}

void TfrmCariHareket::btnCariDuzeltClick() {
    if (!fdAnaCariKart->isOpen() || fdAnaCariKart->isEmpty())
        return;
    const int kayitli =
        listeparts::cariKarti(intOf(fdAnaCariKart->value(QStringLiteral("CARIID"))), faitDuzelt);
    if (kayitli > 0) {
        d->inSearch = true;
        listeparts::satiriYenile(fdAnaCariKart, QStringLiteral("CARIID"), kayitli);
        d->inSearch = false;
    }
    fnk_LoadAccount();
}

void TfrmCariHareket::btnCariSilClick() {
    if (!fdAnaCariKart->isOpen() || fdAnaCariKart->isEmpty())
        return;
    kartsil::soruylaSil(intOf(fdAnaCariKart->value(QStringLiteral("CARIID"))));
    tmrAramaTimer();
}

// ---- movement list -----------------------------------------------------------------------------

void TfrmCariHareket::btnListeleClick() {
    if (!fdAnaCariKart->isOpen() || fdAnaCariKart->isEmpty() || !fdCariKart->isOpen() ||
        fdCariKart->isEmpty()) {
        ADOHareketCH->close();
        d->bakiye.clear();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    carihareket::MovementFilter f;
    f.cariID = intOf(fdCariKart->value(QStringLiteral("CARIID")));
    f.paraBirimi = fnk_ImageComboValue(cbParaBirimi).toString();
    f.aciklama = edtAciklamaAra->text();
    listeparts::tarihAraligiOku(grpTarihAralik, dtBaslangic, dtBitis, f.tarihFiltre, f.tarihBasla,
                                f.tarihBitis);
    listeparts::tarihAraligiOku(grpVadeAralik, dtVadeBaslangic, dtVadeBitis, f.vadeFiltre, f.vadeBasla,
                                f.vadeBitis);
    f.odemeKodu = rgOdemeSekli->checkedId() - 1;
    const carihareket::Statement st = carihareket::movementSQL(f);
    ADOHareketCH->setUpdateTable(sirketDonemTablosu("CARIHAREKET"), QStringLiteral("CARIHAREKETID"));
    d->bakiye.clear();
    if (listeparts::listeyiAc(ADOHareketCH, st.sql, st.params)) {
        ADOHareketCH->last();
        if (ADOHareketCH->isEmpty())
            fnk_YeniSatir();
    }
    QApplication::restoreOverrideCursor();
    tmrBakiye->start();
}

void TfrmCariHareket::reloadOn(int cariHareketId) {
    if (FonkDB == nullptr || !ADOHareketCH->isOpen())
        return;
    if (ADOHareketCH->state() != Query::State::Browse)
        ADOHareketCH->cancel();
    listeparts::satiriYenile(ADOHareketCH, QStringLiteral("CARIHAREKETID"), cariHareketId);
}

// ---- running balance and the balance query -----------------------------------------------------

QVariant TfrmCariHareket::bakiyeOf(int gridRow) const {
    const int sr = grdHareket->model()->sourceRow(gridRow);
    if (sr < 0 || sr >= static_cast<int>(d->bakiye.size()) || !d->bakiye[sr])
        return {};
    return *d->bakiye[sr];
}

void TfrmCariHareket::tmrBakiyeTimer() {
    tmrBakiye->stop();
    fnk_Bakiye();
    if (FonkDB == nullptr || !fdCariKart->isOpen() || fdCariKart->isEmpty()) {
        hsbCariBakiye->close();
        fillBalancePanel();
        return;
    }
    const bool tarih = grpTarihAralik->isChecked();
    listeparts::listeyiAc(hsbCariBakiye,
                          TfrmCariEkleDuzelt::fnk_HSBCariBakiye(
                              intOf(fdCariKart->value(QStringLiteral("CARIID"))), tarih,
                              QDateTime(dtBaslangic->date(), QTime(0, 0)),
                              QDateTime(dtBitis->date(), QTime(0, 0)), ProgramInfo.paraBirimInfo.ParaBirimID),
                          {});
    fillBalancePanel();
}

void TfrmCariHareket::fnk_Bakiye() {
    if (d->inPass)
        return; // the pass running now is restarted by the timer
    platform::grid::DatasetModel* m = grdHareket->model();
    const int bakiyeCol = m->columnOfField(kBakiye);
    Query* q = ADOHareketCH;
    if (!q->isOpen()) {
        d->bakiye.clear();
        m_bakiyeOK = false;
        m_bakiyePB.clear();
        m_bakiyeToplam = 0;
        if (bakiyeCol >= 0)
            m->setSummaryText(bakiyeCol, QString());
        m->calculatedChanged();
        return;
    }
    const int rows = m->rowCount() - (m->insertRow() >= 0 ? 1 : 0);
    const int fPB = q->fieldIndex(QStringLiteral("PARABIRIMID"));
    const int fBorc = q->fieldIndex(QStringLiteral("BORC"));
    const int fAlacak = q->fieldIndex(QStringLiteral("ALACAK"));
    const int resets = d->resets;
    std::vector<int> sources(static_cast<size_t>(std::max(0, rows)), -1);
    d->inPass = true;
    const carihareket::RunningBalance rb = carihareket::runningBalance(
        rows,
        [&](int row) {
            const int sr = m->sourceRow(row);
            if (sr < 0 || fPB < 0 || fBorc < 0 || fAlacak < 0)
                throw DbError(QStringLiteral("Bakiye hesaplanamadı."));
            sources[row] = sr;
            return carihareket::BalanceRow{q->cell(sr, fPB).toString(), floatOf(q->cell(sr, fBorc)),
                                           floatOf(q->cell(sr, fAlacak))};
        },
        [&](int row) {
            // Long statements stay responsive; a change of the rows meanwhile ends this pass.
            if ((row & 1023) == 1023)
                QCoreApplication::processEvents();
            return resets == d->resets && q->isOpen();
        });
    d->inPass = false;
    d->bakiye.assign(static_cast<size_t>(q->isOpen() ? q->recordCount() : 0), std::nullopt);
    if (rb.ok) {
        for (int row = 0; row < rows; ++row)
            if (sources[row] >= 0 && sources[row] < static_cast<int>(d->bakiye.size()))
                d->bakiye[sources[row]] = rb.bakiye[row];
    }
    m_bakiyeOK = rb.ok;
    m_bakiyePB = rb.ok ? rb.paraBirimi : QString();
    m_bakiyeToplam = rb.ok ? rb.toplam : 0.0;
    // A pass that did not finish shows no total rather than a partial one as if it were final.
    if (bakiyeCol >= 0)
        m->setSummaryText(bakiyeCol, rb.ok ? carihareket::tutarText(amountFormat(), rb.toplam) : QString());
    m->calculatedChanged();
    if (!rb.ok && resets != d->resets)
        tmrBakiye->start(); // the rows changed under the pass: count the new ones
}

void TfrmCariHareket::fillBalancePanel() {
    const bool any = hsbCariBakiye->isOpen() && !hsbCariBakiye->isEmpty();
    if (!any) {
        lblBorcBakiye->clear();
        lblAlacakBakiye->clear();
        lblDurum->clear();
        return;
    }
    hsbCariBakiye->first();
    const QString format = QStringLiteral(",0.00;-,0.00");
    lblBorcBakiye->setText(
        carihareket::tutarText(format, floatOf(hsbCariBakiye->value(QStringLiteral("CALC_BORCBAKIYE")))));
    lblAlacakBakiye->setText(
        carihareket::tutarText(format, floatOf(hsbCariBakiye->value(QStringLiteral("CALC_ALACAKBAKIYE")))));
    lblDurum->setText(hsbCariBakiye->value(QStringLiteral("CALC_BAKIYEDURUM")).toString() + QLatin1Char(' ') +
                      hsbCariBakiye->value(QStringLiteral("PARABIRIMID")).toString());
}

// ---- inline entry ------------------------------------------------------------------------------

bool TfrmCariHareket::inlineEditable(int sourceRow) const {
    const int fTur = ADOHareketCH->fieldIndex(QStringLiteral("HAREKETTURKODU"));
    const int fOdenen = ADOHareketCH->fieldIndex(QStringLiteral("BAGLI_ODENENFATURAID"));
    if (fTur < 0 || fOdenen < 0)
        return false;
    return intOf(ADOHareketCH->cell(sourceRow, fTur)) == 0 &&
           intOf(ADOHareketCH->cell(sourceRow, fOdenen)) == 0;
}

void TfrmCariHareket::fnk_YeniSatir() {
    if (!ADOHareketCH->isOpen() || ADOHareketCH->state() != Query::State::Browse)
        return;
    if (!fdCariKart->isOpen() || fdCariKart->isEmpty())
        return; // no account loaded: nothing to type for
    try {
        ADOHareketCH->append();
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    const int row = grdHareket->model()->insertRow();
    if (row >= 0)
        grdHareket->table()->setCurrentIndex(grdHareket->model()->index(row, 0));
}

void TfrmCariHareket::beforePost() {
    Query* q = ADOHareketCH;
    d->refusalShown.clear();
    const auto refuse = [&](const QString& text) {
        d->refusalShown = text;
        platform::dialogs::showMessage(text, DialogType::Warning);
        throw DbError(text);
    };
    if (!fdCariKart->isOpen() || fdCariKart->isEmpty())
        refuse(QStringLiteral("Cari hesap seçilmemiş."));
    carihareket::kural4_Unvan(*q, fdCariKart->value(QStringLiteral("UNVAN")).toString());
    // Rule 1 reads the direction from what was typed; a row with both amounts has no direction.
    if (floatOf(q->value(QStringLiteral("BORC"))) != 0.0 &&
        floatOf(q->value(QStringLiteral("ALACAK"))) != 0.0)
        refuse(QStringLiteral("Borç ve Alacak birlikte girilemez.\rTutarı yalnız birine girin."));
    carihareket::kural1_GridBorcAlacak(*q);
    // The amount the row will store, after the rule, as the movement entry checks it.
    if (const QString hata = platform::locale::amountError(floatOf(q->value(QStringLiteral("TUTAR"))));
        !hata.isEmpty())
        refuse(hata);
    carihareket::kural2_EvrakNo(*q);
    carihareket::kural3_RefNo(*q);
    d->inlinePost = true;
}

void TfrmCariHareket::afterPost() {
    if (d->inlinePost)
        carihareket::kural7_LogYaz(
            carihareket::kural7_KayitLogu(intOf(ADOHareketCH->value(QStringLiteral("CARIHAREKETID")))));
    d->inlinePost = false;
    tmrBakiye->start();
}

void TfrmCariHareket::btnKaydetClick() {
    Query* q = ADOHareketCH;
    if (q->isOpen() && q->isEditing()) {
        try {
            q->post();
        } catch (const DbError& e) {
            d->inlinePost = false;
            // Nothing was saved: say why, never that it was.
            if (d->refusalShown != e.message())
                platform::dialogs::showMessage(e.message(), DialogType::Error);
            d->refusalShown.clear();
            return;
        }
    }
    platform::dialogs::showMessage(QStringLiteral("Kaydetme işlemi başarıyla gerçekleşti"),
                                   DialogType::Information);
    tmrBakiye->start();
}

void TfrmCariHareket::btnEvrakNoClick() {
    Query* q = ADOHareketCH;
    if (!q->isOpen() || FonkDB == nullptr)
        return;
    try {
        if (q->state() == Query::State::Browse) {
            if (q->isEmpty() || !inlineEditable(q->recNo()))
                return;
            if (!q->value(QStringLiteral("EVRAKNO")).toString().isEmpty())
                return;
            q->edit();
        }
        carihareket::kural2_EvrakNo(*q);
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
    grdHareket->model()->calculatedChanged();
}

// ---- adding through forms, edit, delete --------------------------------------------------------

void TfrmCariHareket::mnuBorcAlacakEkleClick() {
    if (!ADOHareketCH->isOpen())
        return;
    if (ADOHareketCH->state() == Query::State::Insert)
        ADOHareketCH->cancel();
    shell::appForm(frmCariHar_EkleDuzelt, "frmCariHar_EkleDuzelt");
    tfCariHarInfo out;
    frmCariHar_EkleDuzelt->fnk_CHHAR_EKLE(intOf(fdCariKart->value(QStringLiteral("CARIID"))), out);
    reloadOn(out.ch_CariHareketID);
    tmrBakiye->start();
}

void TfrmCariHareket::mnuKasaTahsilatEkleClick() {
    if (!ADOHareketCH->isOpen())
        return;
    if (ADOHareketCH->state() == Query::State::Insert)
        ADOHareketCH->cancel();
    const bool any = !ADOHareketCH->isEmpty();
    const int kasaBankaId = any ? intOf(ADOHareketCH->value(QStringLiteral("KASABANKAID"))) : 0;
    const int hareketId = any ? intOf(ADOHareketCH->value(QStringLiteral("CARIHAREKETID"))) : 0;
    shell::appForm(frmKasaBankaOdeme, "frmKasaBankaOdeme");
    const tfCariHarInfo out = frmKasaBankaOdeme->fnk_KBOdeme(
        kasaBankaId, hareketId, intOf(fdCariKart->value(QStringLiteral("CARIID"))), 1, faitYeniEkle);
    reloadOn(out.ch_CariHareketID);
    tmrBakiye->start();
}

void TfrmCariHareket::mnuDekontYazdirClick() {
    if (!ADOHareketCH->isOpen() || ADOHareketCH->isEmpty() || ADOHareketCH->state() == Query::State::Insert)
        return;
    shell::appForm(frmCariHar_EkleDuzelt, "frmCariHar_EkleDuzelt");
    tfCariHarInfo out;
    frmCariHar_EkleDuzelt->fnk_CharDekontYazdir(intOf(ADOHareketCH->value(QStringLiteral("CARIHAREKETID"))),
                                                intOf(ADOHareketCH->value(QStringLiteral("CARIID"))), out);
}

// A new row being typed is the row the user means: delete and edit drop it and touch no other.
bool TfrmCariHareket::dropPendingRow() {
    if (ADOHareketCH->state() != Query::State::Insert)
        return false;
    ADOHareketCH->cancel();
    tmrBakiye->start();
    return true;
}

void TfrmCariHareket::btnDuzeltClick() {
    Query* q = ADOHareketCH;
    if (!q->isOpen() || dropPendingRow() || q->isEmpty())
        return;
    const int id = intOf(q->value(QStringLiteral("CARIHAREKETID")));
    if (id == 0) {
        platform::dialogs::showMessage(QStringLiteral("Düzeltmeye uygun bir işlem bulunamadı"),
                                       DialogType::Warning);
        return;
    }
    if (Fonk != nullptr)
        Fonk->fnk_Loading(this, true, QStringLiteral("İŞLEM DEVAM EDİYOR. LÜTFEN BEKLEYİN"));
    FNK_CariHarDUZELT(id);
    reloadOn(id);
    tmrBakiye->start();
    if (Fonk != nullptr)
        Fonk->fnk_Loading(this, false, {});
}

void TfrmCariHareket::btnKayitSilClick() {
    Query* q = ADOHareketCH;
    if (!q->isOpen() || dropPendingRow() || q->isEmpty())
        return;
    const int id = intOf(q->value(QStringLiteral("CARIHAREKETID")));
    FNK_CariHarSil(q);
    reloadOn(id);
    tmrBakiye->start();
}

int TfrmCariHareket::FNK_CariHarSil(Query* adoCariHar) {
    if (adoCariHar == nullptr || !adoCariHar->isOpen() || adoCariHar->isEmpty() ||
        adoCariHar->state() == Query::State::Insert)
        return 0;
    const int id = intOf(adoCariHar->value(QStringLiteral("CariHareketID")));
    QVariantMap row;
    if (!hareketduzelt::hareketOku(
            id,
            {QStringLiteral("CARIHAREKETID"), QStringLiteral("BAGLI_CARIHAREKETID"),
             QStringLiteral("BAGLI_ODENENFATURAID"), QStringLiteral("CIROANAHAREKETID"),
             QStringLiteral("HAREKETTURKODU"), QStringLiteral("CARIID"), QStringLiteral("ISLEMKODU"),
             QStringLiteral("ODEMEKODU"), QStringLiteral("STOKID"), QStringLiteral("DEPOID")},
            row))
        return 0;
    carihareket::SilRow r;
    r.hareketTurKodu = intOf(row.value(QStringLiteral("HAREKETTURKODU")));
    r.ciroAnaHareketID = intOf(row.value(QStringLiteral("CIROANAHAREKETID")));
    r.odemeKodu = intOf(row.value(QStringLiteral("ODEMEKODU")));
    r.bagliOdenenFaturaID = intOf(row.value(QStringLiteral("BAGLI_ODENENFATURAID")));
    const carihareket::SilKarar k = carihareket::silKarari(r);
    switch (k.islem) {
    case carihareket::SilKarar::Islem::Hicbiri:
        return 0;
    case carihareket::SilKarar::Islem::Reddet:
        platform::dialogs::showMessage(k.mesaj, DialogType::Warning);
        return 0;
    case carihareket::SilKarar::Islem::Sor:
        break;
    }
    if (!evetMi(k.mesaj))
        return 0;
    if (k.sorusonraReddet) {
        platform::dialogs::showMessage(k.sonrakiRed, DialogType::Warning);
        return 0;
    }
    const carihareket::YazmaSonucu silme = carihareket::hareketSil(
        id, r.hareketTurKodu, intOf(row.value(QStringLiteral("BAGLI_CARIHAREKETID"))));
    if (!silme) {
        if (!silme.mesaj.isEmpty())
            platform::dialogs::showMessage(silme.mesaj, DialogType::Error);
        return 0;
    }
    if (k.log)
        carihareket::kural7_LogYaz(carihareket::kural7_SilmeLogu(id));
    return 0;
}

void TfrmCariHareket::FNK_CariHarDUZELT(int vCariHareketID) {
    hareketduzelt::duzelt(vCariHareketID);
}

// ---- reports and export ------------------------------------------------------------------------

const QStringList& TfrmCariHareket::raporMenuleri() {
    static const QStringList texts = [] {
        QStringList t;
        for (const carihareket::RaporTanim& r : carihareket::raporlar())
            t.append(r.menu);
        return t;
    }();
    return texts;
}

void TfrmCariHareket::fnk_RaporYazdir(const QString& menuText) {
    const carihareket::RaporTanim* def = raporOf(carihareket::raporlar(), menuText);
    if (def == nullptr || FrmYazdirDizayn == nullptr)
        return;
    if (def->tarihGerekli) {
        if (!grpTarihAralik->isChecked()) {
            platform::dialogs::showMessage(QStringLiteral("Kayıt Aralığı Seçilmemiş.\rArama > Tarih "
                                                          "Filtreleme > Kayıt Tarih Aralığını işaretleyin"),
                                           DialogType::Warning);
            return;
        }
        btnListeleClick();
        fnk_Bakiye();
    }
    if (ADOHareketCH->state() == Query::State::Insert)
        ADOHareketCH->cancel(); // the empty typing row is no movement to print
    if (tmrBakiye->isActive())
        tmrBakiyeTimer(); // the balances a report prints are those of the rows as they are now
    if (Fonk != nullptr)
        Fonk->cxFilterToADOQuery(grdHareket, ADOHareketCH, {}, true);
    d->raporHareket.close();
    if (ADOHareketCH->isOpen())
        d->raporHareket.openRows(raporHareketleri(*ADOHareketCH, d->bakiye));
    platform::report::Report* report = FrmYazdirDizayn->frxReport1;
    const bool loaded = FrmYazdirDizayn->frxLoadFromFile(report, AktifDizin.dir_Yazdir + def->sablon);
    if (loaded) {
        report->registerDataset(QStringLiteral("fxchar_cariHareket"),
                                ADOHareketCH->isOpen() ? &d->raporHareket : ADOHareketCH);
        report->registerDataset(QStringLiteral("fxchar_carikart"), fdCariKart);
        report->registerDataset(QStringLiteral("fxchar_cariBakiye"), hsbCariBakiye);
        report->registerDataset(QStringLiteral("fxchar_harfatkalem"), adoFatKalem);
        report->registerDataset(QStringLiteral("fxchar_baglistokhar"), adoFatKalem);
        const QString bakiyePB = hsbCariBakiye->isOpen() && !hsbCariBakiye->isEmpty()
                                     ? hsbCariBakiye->value(QStringLiteral("PARABIRIMID")).toString()
                                     : ProgramInfo.paraBirimInfo.ParaBirimID;
        for (const carihareket::RaporDegisken& v :
             carihareket::raporDegiskenleri(grpTarihAralik->isChecked(), dtBaslangic->date(), dtBitis->date(),
                                            def->ikinciAile, bakiyePB, ProgramInfo.paraBirimInfo.ParaBirimID))
            report->setVariable(v.name, v.expression);
        if (def->faturaKalem) {
            // The invoice lines of every listed movement's invoice; each row's lines follow it by
            // its BAGLI_FATURAID, as the report walks the movements.
            QList<int> ids;
            const int f = ADOHareketCH->fieldIndex(QStringLiteral("BAGLI_FATURAID"));
            for (int r = 0; r < ADOHareketCH->recordCount() && f >= 0; ++r) {
                const int id = intOf(ADOHareketCH->cell(r, f));
                if (id != 0 && !ids.contains(id))
                    ids.append(id);
            }
            const carihareket::Statement st = carihareket::faturaKalemSQL(ids);
            listeparts::listeyiAc(adoFatKalem, st.sql, st.params);
        }
        if (def->hostPreview) {
            FrmYazdirDizayn->fnk_Preview(false, {});
        } else {
            // The engine's own preview of the host's report: no preview set-up of the host.
            try {
                shell::TfrmPreview preview(this);
                preview.setReport(report->prepare());
                platform::dialogs::execModal(&preview);
            } catch (const platform::report::ReportError& e) {
                platform::dialogs::showMessage(e.message(), DialogType::Error);
            }
        }
        if (def->faturaKalem)
            adoFatKalem->close();
    }
    if (Fonk != nullptr)
        Fonk->cxFilterToADOQuery(grdHareket, ADOHareketCH, {}, false);
}

void TfrmCariHareket::btnDisaAktarClick() {
    fnkAktarFormAc(grdHareket);
}
