/*
 * Lists the movements of several chosen accounts in one grid, with a running balance per currency
 * over the rows as they are displayed. The constructor makes the movement query, the 500 ms search
 * timer and the controls. gosterimHazirla resets the search to the current month and starts the
 * timer. The timer's tick builds a statement from filtre() with topluhareket::aramaSQL and opens
 * it; fnk_Bakiye then computes balances into m_bakiye, indexed by source row. movementCell serves
 * the grid's computed values and colours from m_hareket, m_bakiye and the hovered row that
 * eventFilter tracks. Delete and profile go through satirIslemi, which afterwards reloads that row
 * and the balances. m_tanim carries the variant's names, title, list kind, sign and whether
 * account changes search at once.
 */
#include "accounts/forms/TopluHareketEkrani.h"

#include "accounts/CariHareketListe.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmCariHareketParts.h"
#include "accounts/forms/frmCariProfil.h"
#include "accounts/forms/frmCariSEC1.h"
#include "data/FonkDB.h"
#include "data/common/WaitCursor.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "data/forms/GridStyles.h"
#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmAktarGridForm.h"
#include "shell/forms/frmDovizBirimList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace carihareketform;
using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

using formhelpers::intOf;

// The query gets a connection only when FonkDB exists. Without FonkDB, fnk_AramaYap returns before
// opening it. buildControls runs last, after the query and timer exist.
TopluHareketEkrani::TopluHareketEkrani(const Tanim& tanim, QWidget* parent)
    : QWidget(parent), m_tanim(tanim) {
    setObjectName(QString::fromLatin1(tanim.formAdi));
    setWindowTitle(tanim.baslik);
    m_hareket = new Query(this);
    m_hareket->setObjectName(QString::fromLatin1(tanim.hareketAdi));
    if (FonkDB != nullptr)
        m_hareket->setConnection(FonkDB->mainConnection());

    tmrAramaBaslat =
        formhelpers::singleShotTimer(this, "tmrAramaBaslat", 500, &TopluHareketEkrani::tmrAramaBaslatTimer);

    buildControls();
}

TopluHareketEkrani::~TopluHareketEkrani() = default;

// ---- showing -----------------------------------------------------------------------------------

void TopluHareketEkrani::gosterimHazirla() {
    // Both date ranges are switched off and set to the current month. For a 30-day month, start is
    // its 1st and end its 30th, because the 1st plus one month minus one day is always the month's
    // last day. The currency combo is reloaded only when frmDovizBirimList exists. Starting the
    // timer makes a search run once control returns to the event loop.
    pgAramaSecenek->setCurrentIndex(0);
    if (frmDovizBirimList != nullptr)
        frmDovizBirimList->fnk_ComboBoxLoad(lbox_parabirimlist, true);
    const QDate today = platform::clock::today();
    const QDate first(today.year(), today.month(), 1);
    for (QGroupBox* g : {CBFiltreKayitTarih, grpIkinciTarih})
        g->setChecked(false);
    for (QDateEdit* e : {EDTBaslaTarih, EDTIkinciBasla})
        e->setDate(first);
    for (QDateEdit* e : {EdtBitisTarih, EdtIkinciBitis})
        e->setDate(first.addMonths(1).addDays(-1));
    setWindowState(windowState() | Qt::WindowMaximized);
    tmrAramaBaslat->start();
}

void TopluHareketEkrani::gridAyarla() {
    // Columns are rebuilt with the amount format stored now, so a changed format shows from the
    // next call on.
    DBGCxCariHareket->setColumns(kolonlar(shell::ayarStore().tutarFormati()));
    if (Fonk != nullptr) {
        Fonk->CxDuzenleme(DBGCxCariHareket, itSadeceDuzelt);
        Fonk->fnk_CxGridSkin(DBGCxCariHareket, QStringLiteral("UserSkin"));
    }
    // No cell is typed into: the rows are edited through the movement's own screen.
    DBGCxCariHareket->model()->setEditable(false);
    profilButonuKur();
}

void TopluHareketEkrani::btnKapatClick() {
    listeparts::listeyiKapat(this);
}

// Mouse tracking makes the viewport send MouseMove with no button held. The filter goes on the
// viewport because that is where mouse events arrive.
void TopluHareketEkrani::satirIzle() {
    m_satirIzle = true;
    QTableView* table = DBGCxCariHareket->table();
    table->setMouseTracking(true);
    table->viewport()->installEventFilter(this);
}

bool TopluHareketEkrani::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdtAraBul && event->type() == QEvent::KeyRelease)
        tmrAramaBaslat->start();
    // The hovered view row is turned into a source row because movementCell compares m_fareSatiri
    // with source rows; view rows shift with sorting. Leave and a spot below the last row give -1.
    // The viewport repaints only when the row changes.
    if (m_satirIzle && watched == DBGCxCariHareket->table()->viewport() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
        int sr = -1;
        if (event->type() == QEvent::MouseMove) {
            const int row =
                DBGCxCariHareket->table()->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            sr = row >= 0 ? DBGCxCariHareket->model()->sourceRow(row) : -1;
        }
        if (sr != m_fareSatiri) {
            m_fareSatiri = sr;
            DBGCxCariHareket->table()->viewport()->update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- search ------------------------------------------------------------------------------------

int TopluHareketEkrani::secilenIndex(const QList<QRadioButton*>& items) {
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return 0;
}

platform::grid::GridColumn TopluHareketEkrani::tutarKolonu(const QString& alan, const QString& baslik,
                                                           const QString& format, bool gorunur) {
    return amountColumn(alan, baslik, 90, format, gorunur);
}

// `alan` is decoded as Latin-1 and `baslik` as UTF-8; the column is 90 wide and hidden.
platform::grid::GridColumn TopluHareketEkrani::gizliKolon(const char* alan, const char* baslik) {
    return column(QString::fromLatin1(alan), QString::fromUtf8(baslik), 90, false);
}

// Ids are read back from lstCariID's texts, where toInt gives 0 for a non-number. lstCariID and
// lstCariUnvan are filled and cleared together, row for row.
QList<int> TopluHareketEkrani::cariIDleri() const {
    QList<int> out;
    for (int i = 0; i < lstCariID->count(); ++i)
        out.append(lstCariID->item(i)->text().toInt());
    return out;
}

topluhareket::Filtre TopluHareketEkrani::filtre() const {
    topluhareket::Filtre f;
    f.sonucSayisi = edt_SonucSayisi->value();
    f.aramaMetni = EdtAraBul->text();
    f.unvanAra = cbAraUnvan->isChecked();
    f.evrakNoAra = cbAraEvrakNo->isChecked();
    f.aciklamaAra = cbaraAciklama->isChecked();
    // "TÜMÜ" alone, or a list that could not be read: no currency condition.
    f.paraBirimi = lbox_parabirimlist->count() < 2 ? QStringLiteral("-")
                                                   : fnk_ImageComboValue(lbox_parabirimlist).toString();
    // The option order fixes the direction: 1 is debit, 2 is credit, and anything else is all.
    switch (secilenIndex(RDIslemTuruItems)) {
    case 1:
        f.yon = topluhareket::Yon::Borc;
        break;
    case 2:
        f.yon = topluhareket::Yon::Alacak;
        break;
    default:
        f.yon = topluhareket::Yon::Tumu;
        break;
    }
    f.odemeKodu = odemeKodu();
    listeparts::tarihAraligiOku(CBFiltreKayitTarih, EDTBaslaTarih, EdtBitisTarih, f.kayitTarih, f.kayitBasla,
                                f.kayitBitis);
    listeparts::tarihAraligiOku(grpIkinciTarih, EDTIkinciBasla, EdtIkinciBitis, f.ikinciTarih, f.ikinciBasla,
                                f.ikinciBitis);
    f.cariIDs = cariIDleri();
    // The screen's own conditions go in last, after every shared one.
    filtreEkle(f);
    return f;
}

void TopluHareketEkrani::fnk_AramaYap() {
    if (FonkDB == nullptr)
        return;
    // A statement is recorded in m_sonArama only once it opens. On failure the last good one is
    // opened again, if there is one. The wait cursor ends with the block, before the balances are
    // computed, and the balances are recomputed in either case.
    const carihareket::Statement st = topluhareket::aramaSQL(m_tanim.liste, filtre());
    {
        const WaitCursor cursor;
        const auto ac = [this](const carihareket::Statement& s) {
            return listeparts::listeyiAc(m_hareket, s.sql, s.params);
        };
        if (ac(st))
            m_sonArama = st;
        else if (m_sonArama)
            ac(*m_sonArama); // the failure has been shown; the list stays as it was
    }
    fnk_Bakiye();
}

void TopluHareketEkrani::tmrAramaBaslatTimer() {
    // Stopped before the search, so a key released during the search starts a fresh 500 ms wait.
    tmrAramaBaslat->stop();
    fnk_AramaYap();
}

// ---- running balance ---------------------------------------------------------------------------

QVariant TopluHareketEkrani::bakiyeOf(int gridRow) const {
    // View row to source row. An invalid value comes back for a row out of range or one without a
    // computed balance.
    const int sr = DBGCxCariHareket->model()->sourceRow(gridRow);
    if (sr < 0 || sr >= static_cast<int>(m_bakiye.size()) || !m_bakiye[sr])
        return {};
    return m_bakiye[sr]->bakiye;
}

void TopluHareketEkrani::fnk_Bakiye() {
    platform::grid::DatasetModel* m = DBGCxCariHareket->model();
    const int bakiyeCol = m->columnOfField(kBakiye);
    // m_bakiye is sized to the record count with every entry empty, so rows that are not displayed
    // hold no balance. gorunenSatirlar gives display-order rows and their source indexes; result i
    // goes to source kaynaklar[i]. For example, sources {4, 1} put satirlar[0] in m_bakiye[4]. An
    // exception leaves the footer empty.
    m_bakiye.assign(static_cast<size_t>(m_hareket->isOpen() ? m_hareket->recordCount() : 0), std::nullopt);
    QString footer;
    try {
        const carihareketform::GorunenSatirlar gorunen = carihareketform::gorunenSatirlar(*m, *m_hareket);
        const parabirimbakiye::Sonuc sonuc = parabirimbakiye::yuruyenBakiye(gorunen.satirlar, m_tanim.isaret);
        for (size_t i = 0; i < gorunen.kaynaklar.size(); ++i)
            m_bakiye[gorunen.kaynaklar[i]] = sonuc.satirlar[i];
        // The final balance of each currency, a line each.
        const QString format = shell::ayarStore().tutarFormati();
        QList<platform::grid::GroupTotal> toplamlar;
        for (const parabirimbakiye::ParaBirimToplam& t : sonuc.toplamlar)
            toplamlar.append({t.paraBirimi, carihareket::tutarText(format, t.bakiye)});
        footer = platform::grid::groupTotalsText(toplamlar);
        bakiyeSonrasi(sonuc);
    } catch (const std::exception&) {
        // a row that cannot be read ends the pass; the rows done keep their values
    }
    // The footer is set only when the grid has the balance column; calculatedChanged then makes
    // the model show the new values.
    if (bakiyeCol >= 0)
        m->setSummaryText(bakiyeCol, footer);
    m->calculatedChanged();
}

QVariant TopluHareketEkrani::movementCell(int sourceRow, int column, int role) const {
    const QString& field = DBGCxCariHareket->model()->column(column).fieldName;
    const auto bakiye = [&]() -> const parabirimbakiye::SatirBakiye* {
        if (sourceRow < 0 || sourceRow >= static_cast<int>(m_bakiye.size()) || !m_bakiye[sourceRow])
            return nullptr;
        return &*m_bakiye[sourceRow];
    };
    // Foreground: a negative balance, judged on the displayed amount, takes the negative colour
    // before the hover colour. Background shows only the hover. Values are given only for
    // EditRole.
    if (role == Qt::ForegroundRole) {
        const auto* b = bakiye();
        if (field == kBakiye && b != nullptr && carihareket::gosterimTutari(b->bakiye) < 0)
            return carihareketform::eksiBakiyeRengi(role);
        if (m_satirIzle && sourceRow == m_fareSatiri)
            return style_mouseMove.textColor;
        return {};
    }
    if (role == Qt::BackgroundRole)
        return m_satirIzle && sourceRow == m_fareSatiri ? QVariant(style_mouseMove.color) : QVariant();
    if (role != Qt::EditRole)
        return {};
    if (field == kIslemTuru)
        return carihareketform::islemTuruText(*m_hareket, sourceRow);
    // An empty ACIKLAMA is built from the movement type by fnk_AciklamaOlustur; if that throws
    // DbError, the text stays empty.
    if (field == kAciklama) {
        const auto cell = [&](const char* f) {
            return m_hareket->cell(sourceRow, m_hareket->fieldIndex(QString::fromLatin1(f)));
        };
        QString text = cell("ACIKLAMA").toString();
        if (text.isEmpty()) {
            try {
                TFonkDB::fnk_AciklamaOlustur(intOf(cell("HAREKETTURKODU")), m_hareket, text, sourceRow);
            } catch (const DbError&) {
                // no stock columns: nothing to describe
            }
        }
        return text;
    }
    const auto* b = bakiye();
    if (b == nullptr)
        return {};
    if (field == kBakiye)
        return carihareket::gosterimTutari(b->bakiye);
    if (field == kBorcB)
        return carihareket::gosterimTutari(b->borcB);
    if (field == kAlacakB)
        return carihareket::gosterimTutari(b->alacakB);
    return {};
}

// ---- the chosen accounts -----------------------------------------------------------------------

void TopluHareketEkrani::btnCariEkleClick() {
    // appForm creates the picker if needed. An unticked cbSecimOK means nothing was chosen, so
    // nothing is added. A filled FDMemCari holds a multiple choice; otherwise the picker's current
    // row is the one added, and only in that case is the new item made current.
    shell::appForm(frmCariSEC1, "frmCariSEC1");
    tfCariInfo out;
    frmCariSEC1->fnk_CariSEC(QString(), true, out);
    if (!frmCariSEC1->cbSecimOK->isChecked())
        return;
    const auto ekle = [this](const QVariant& id, const QVariant& unvan) {
        lstCariID->addItem(QString::number(intOf(id)));
        lstCariUnvan->addItem(unvan.toString());
    };
    platform::db::MemTable* secilen = frmCariSEC1->FDMemCari;
    if (secilen != nullptr && !secilen->isEmpty()) {
        // Every ticked account, whatever row the table was left on.
        for (secilen->first(); !secilen->eof(); secilen->next())
            ekle(secilen->value(QStringLiteral("CARIID")), secilen->value(QStringLiteral("UNVAN")));
    } else {
        Query* liste = frmCariSEC1->adoCariSEC;
        if (liste == nullptr || !liste->isOpen() || liste->isEmpty())
            return;
        ekle(liste->value(QStringLiteral("CARIID")), liste->value(QStringLiteral("UNVAN")));
        lstCariUnvan->setCurrentRow(lstCariUnvan->count() - 1);
    }
    if (m_tanim.tiklamaArar)
        tmrAramaBaslat->start();
}

// Both lists are cleared together to keep them parallel. With tiklamaArar, an empty list searches
// at once.
void TopluHareketEkrani::btnCariTemizleClick() {
    lstCariUnvan->clear();
    lstCariID->clear();
    if (m_tanim.tiklamaArar)
        tmrAramaBaslat->start();
}

// ---- delete and export -------------------------------------------------------------------------

bool TopluHareketEkrani::satirVar() const {
    return m_hareket->isOpen() && !m_hareket->isEmpty();
}

// Gives 0 when the list is closed or empty.
int TopluHareketEkrani::currentHareketID() const {
    return satirVar() ? intOf(m_hareket->value(QStringLiteral("CARIHAREKETID"))) : 0;
}

// Only the row with this id is reloaded; with no search callback, a closed list does nothing. The
// balances are recomputed afterwards because the row's amounts may have changed.
void TopluHareketEkrani::reloadOn(int cariHareketId) {
    if (FonkDB == nullptr || !m_hareket->isOpen())
        return;
    listeparts::satiriYenile(m_hareket, QStringLiteral("CARIHAREKETID"), cariHareketId);
    fnk_Bakiye();
}

void TopluHareketEkrani::satirIslemi(const std::function<void(int cariHareketId)>& islem) {
    if (!satirVar())
        return;
    // The id is taken before the action, which may move or remove the current row; the reload uses
    // the saved id.
    const int id = currentHareketID();
    islem(id);
    reloadOn(id);
}

void TopluHareketEkrani::btnKayitSilClick() {
    // Deletes the current movement through the movement screen's delete routine, then reloads its
    // id.
    satirIslemi([this](int) { TfrmCariHareket::FNK_CariHarSil(m_hareket); });
}

void TopluHareketEkrani::btnCariProfilClick() {
    // Opens the profile of the account of the current movement.
    satirIslemi([this](int) {
        shell::appForm(frmCariProfil, "frmCariProfil")
            ->fnkFormShow(intOf(m_hareket->value(QStringLiteral("CARIID"))));
    });
}

void TopluHareketEkrani::btnDisaAktarClick() {
    fnkAktarFormAc(DBGCxCariHareket);
}
