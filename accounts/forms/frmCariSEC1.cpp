/*
 * Runs a modal account picker over a balance list, and also holds small picture and menu helpers.
 * fnk_CariSEC restores the grid layout and options and starts the 100 ms one-shot timer. Each key
 * in the search box, the search button or a group change restarts that timer, so a search runs
 * only once typing pauses. tmrAramaTimer first saves the current ticks into m_secimler, then
 * builds the statement from the filter controls and reopens adoCariSEC, whose calculated SECIM
 * field reads the ticks back per account and currency. On apply, the ticked rows are copied to
 * FDMemCari and cbSecimOK is set before accept; the caller reads these after the window closes.
 */
#include "accounts/forms/frmCariSEC1.h"

#include "accounts/CariBakiye.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/frmCariSEC1Parts.h"

#include "data/FonkDB.h"
#include "data/common/WaitCursor.h"
#include "data/forms/Fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/CellValue.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "platform/locale/Locale.h"
#include "shell/AppForms.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmGrupList.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using platform::db::Params;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;

namespace {

// Loaded before the modal run and saved after it closes.
const QString kLayoutFile = QStringLiteral("cari-sec1.ini");
const QString kSecimField = QStringLiteral("SECIM");

// A tick survives a new search when the same account and currency is listed again.
QString secimAnahtari(const QVariant& cariId, const QVariant& paraBirimi) {
    // The two values are joined with "|", so account 12 in currency 3 gives "12|3".
    return cariId.toString() + QLatin1Char('|') + paraBirimi.toString();
}

// A null cell counts as unticked. A Bool reads as itself; any other value is ticked when its
// number is nonzero, so 1 or -1 is ticked and 0 is not.
bool isaretli(const QVariant& v) {
    if (platform::db::isNullCell(v))
        return false;
    return v.typeId() == QMetaType::Bool ? v.toBool() : v.toDouble() != 0.0;
}

} // namespace

TfrmCariSEC1::TfrmCariSEC1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCariSEC1"));
    setWindowTitle(QStringLiteral("CARİ SEÇİN"));
    resize(1100, 700);

    // The list. Its calculated fields are filled when it opens, before the grid reads it.
    adoCariSEC = formkit::named(new platform::db::Query(this), "adoCariSEC");
    listeparts::bakiyeAlanlari(adoCariSEC);
    // The SECIM field must exist before the calc handler is set, because adoCariSECCalcFields
    // writes to it for every record.
    adoCariSEC->addCalculatedField(kSecimField, QMetaType::Bool);
    adoCariSEC->setOnCalcFields([this](platform::db::Query& q) { adoCariSECCalcFields(q); });

    FDMemCari = new platform::db::MemTable(this);
    FDMemCari->setObjectName(QStringLiteral("FDMemCari"));
    // UNVAN is 225 long and CHKODUTXT 70; CARIID is an int with no length.
    FDMemCari->setFields({{QStringLiteral("CARIID"), QMetaType::Int, 0},
                          {QStringLiteral("UNVAN"), QMetaType::QString, 225},
                          {QStringLiteral("CHKODUTXT"), QMetaType::QString, 70}});

    buildControls();

    // A single shot of 100 ms, restarted by every search trigger, so a burst of keys leads to one
    // query.
    tmrArama = formhelpers::singleShotTimer(this, "tmrArama", 100, &TfrmCariSEC1::tmrAramaTimer);

    connect(btnSecimUygula, &QToolButton::clicked, this, &TfrmCariSEC1::btnSecimUygulaClick);
    connect(btnCariEkle, &QToolButton::clicked, this, &TfrmCariSEC1::btnCariEkleClick);
    connect(btnCariDuzelt, &QToolButton::clicked, this, &TfrmCariSEC1::btnCariDuzeltClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmCariSEC1::btnKapatClick);
    connect(btnAra, &QToolButton::clicked, this, &TfrmCariSEC1::aramaBaslat);
    connect(btnSecenekler, &QToolButton::clicked, this, &TfrmCariSEC1::btnSeceneklerClick);
    connect(arama.grup, &QComboBox::currentIndexChanged, this, &TfrmCariSEC1::aramaBaslat);
    connect(grdCariSEC->table(), &QTableView::doubleClicked, this, &TfrmCariSEC1::btnSecimUygulaClick);
    // Only a click on the tick column's header ticks or unticks rows; other headers keep their
    // normal behaviour.
    connect(grdCariSEC->table()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == grdCariSEC->model()->columnOfField(kSecimField))
            secimBaslikTikla();
    });
}

TfrmCariSEC1::~TfrmCariSEC1() = default;

QString TfrmCariSEC1::cariSecSql(const Filtre& filtre, Params& params) {
    return cariarama::secimListesiSql(filtre, params);
}

TfrmCariSEC1::Filtre TfrmCariSEC1::aramaFiltresi() const {
    Filtre f;
    // The picker never fills the currency combo itself; a caller may have.
    listeparts::aramaFiltresiniOku(arama, f);
    return f;
}

void TfrmCariSEC1::fnk_CariSEC(const QString& vTitle, bool vSecimAcik, tfCariInfo& out) {
    Q_UNUSED(vTitle);
    Q_UNUSED(out);
    // Reset first, so a window closed without apply reads as no choice.
    cbSecimOK->setChecked(false);

    // The group list as it is now, keeping the group chosen last time.
    {
        // Blocks signals so that refilling the combo does not fire currentIndexChanged and start a
        // search.
        const QSignalBlocker block(arama.grup);
        listeparts::grupListesiniTazele(arama.grup);
    }

    if (Fonk != nullptr) {
        // Without Fonk, the grid keeps its default layout and skin, and the options below still
        // apply.
        Fonk->CxIniKaydetYukle(grdCariSEC, kLayoutFile, QStringLiteral("YUKLE"));
        Fonk->CxDuzenleme(grdCariSEC, itSadeceDuzelt);
        Fonk->fnk_CxGridSkin(grdCariSEC, QString());
    }
    platform::grid::GridOptions& o = grdCariSEC->options();
    o.editing = true;
    o.cellSelect = true;
    o.invertSelect = true;
    o.immediateEditor = true;
    o.dataRowHeight = 20;
    o.headerHeight = 28;
    o.showFooter = true;
    grdCariSEC->applyOptions();
    // The tick column is visible only for a multi-select call.
    grdCariSEC->setColumnVisible(grdCariSEC->model()->columnOfField(kSecimField), vSecimAcik);

    edtArama->setFocus();
    // Started before the modal loop, so the first search runs 100 ms after the window opens.
    tmrArama->start();
    setWindowState(windowState() | Qt::WindowMaximized);
    platform::dialogs::execModal(this);
    // Stopped so that a pending search cannot run after the window has closed.
    tmrArama->stop();
    if (Fonk != nullptr)
        Fonk->CxIniKaydetYukle(grdCariSEC, kLayoutFile, QStringLiteral("KAYDET"));
}

void TfrmCariSEC1::aramaBaslat() {
    tmrArama->start();
}

void TfrmCariSEC1::tmrAramaTimer() {
    tmrArama->stop();
    if (FonkDB == nullptr)
        return;
    // The header goes back to unticked, because the new list's ticks come from m_secimler and not
    // from the header's state.
    setSecimBaslik(false);
    const Filtre filtre = aramaFiltresi();
    const WaitCursor cursor;

    lblUyari->hide();
    // The warning is shown only when a date range narrows the balances.
    if (filtre.tarihAraligi) {
        lblUyari->setText(QStringLiteral("UYARI : ") + platform::locale::dateToStr(filtre.baslaTarih) +
                          QStringLiteral(" ile ") + platform::locale::dateToStr(filtre.bitisTarih) +
                          QStringLiteral(" tarihli Cari Bakiyeler gösteriliyor. Bu durum cari hesap "
                                         "bakiyelerin yanlış çıkmasına neden olabilir."));
        lblUyari->show();
    }

    // Must run before the list reopens; otherwise the ticks made on the current rows would be lost
    // when the calculated field is recomputed.
    rememberTicks();
    Params params;
    const QString sql = cariSecSql(filtre, params);
    listeparts::listeyiAc(adoCariSEC, sql, params);
}

void TfrmCariSEC1::adoCariSECCalcFields(platform::db::Query& q) {
    listeparts::bakiyeyiHesapla(q);
    // When nothing has been ticked, the empty check skips building a key for every record.
    q.setValue(kSecimField, !m_secimler.isEmpty() && m_secimler.contains(secimAnahtari(
                                                         q.value(QStringLiteral("CARIID")),
                                                         q.value(QStringLiteral("JNCBky_PARABIRIMID")))));
}

void TfrmCariSEC1::setSecimBaslik(bool isaretli) {
    m_basliktaIsaret = isaretli;
    grdCariSEC->model()->setColumnCaption(grdCariSEC->model()->columnOfField(kSecimField),
                                          isaretli ? carisecform::kBaslikIsaretli : carisecform::kBaslikBos);
}

void TfrmCariSEC1::secimBaslikTikla() {
    const bool yeni = !m_basliktaIsaret;
    setSecimBaslik(yeni);
    if (!adoCariSEC->isOpen())
        return;
    const WaitCursor cursor;
    const platform::grid::DatasetModel* model = grdCariSEC->model();
    // Maps each grid row through sourceRow, so a sorted view ticks the records it actually shows.
    // Records the grid is not showing keep their tick.
    for (int row = 0; row < model->rowCount(); ++row)
        adoCariSEC->setCellValue(model->sourceRow(row), kSecimField, yeni);
    grdCariSEC->table()->viewport()->update();
}

void TfrmCariSEC1::btnSecimUygulaClick() {
    // Emptied first, so choices from an earlier run never remain.
    FDMemCari->emptyTable();
    if (adoCariSEC->isOpen()) {
        const int secim = adoCariSEC->fieldIndex(kSecimField);
        const int cari = adoCariSEC->fieldIndex(QStringLiteral("CARIID"));
        const int unvan = adoCariSEC->fieldIndex(QStringLiteral("UNVAN"));
        // Reads the records rather than the grid. Ticks kept only in m_secimler for accounts that
        // are not listed now are not copied.
        for (int r = 0; r < adoCariSEC->recordCount(); ++r)
            if (isaretli(adoCariSEC->cell(r, secim)))
                FDMemCari->appendRecord({{QStringLiteral("UNVAN"), adoCariSEC->cell(r, unvan)},
                                         {QStringLiteral("CARIID"), adoCariSEC->cell(r, cari)}});
        // Callers read from the current row to the end: start them at the first ticked account.
        FDMemCari->first();
        // Set whenever the list has rows, even with nothing ticked, because a single choice is
        // read from the current row.
        if (!adoCariSEC->isEmpty())
            cbSecimOK->setChecked(true);
    }
    // Accepts even when the list never opened, leaving FDMemCari empty and cbSecimOK unchecked.
    accept();
}

void TfrmCariSEC1::btnKapatClick() {
    reject();
}

void TfrmCariSEC1::btnSeceneklerClick() {
    // Toggles the options panel.
    pnlSecenekler->setVisible(pnlSecenekler->isHidden());
}

// Ticks stay with their account and currency while another search lists other rows, so a tick
// shows again when its row is listed again.
void TfrmCariSEC1::rememberTicks() {
    if (!adoCariSEC->isOpen())
        return;
    const int secim = adoCariSEC->fieldIndex(kSecimField);
    const int cari = adoCariSEC->fieldIndex(QStringLiteral("CARIID"));
    const int pb = adoCariSEC->fieldIndex(QStringLiteral("JNCBky_PARABIRIMID"));
    // Listed rows update the set both ways, so unticking a listed row drops its key; keys for rows
    // that are not listed stay as they are.
    for (int r = 0; r < adoCariSEC->recordCount(); ++r)
        if (isaretli(adoCariSEC->cell(r, secim)))
            m_secimler.insert(secimAnahtari(adoCariSEC->cell(r, cari), adoCariSEC->cell(r, pb)));
        else
            m_secimler.remove(secimAnahtari(adoCariSEC->cell(r, cari), adoCariSEC->cell(r, pb)));
}

void TfrmCariSEC1::reloadOn(int cariId) {
    // An ID of 0 or below leaves the list untouched.
    if (cariId <= 0 || FonkDB == nullptr)
        return;
    rememberTicks();
    // Ticks are saved first, because refreshing the row recomputes SECIM; a full search is passed
    // to satiriYenile as the callback.
    listeparts::satiriYenile(adoCariSEC, QStringLiteral("CARIID"), cariId, [this] { tmrAramaTimer(); });
}

void TfrmCariSEC1::btnCariEkleClick() {
    reloadOn(listeparts::cariKarti(0, faitYeniEkle));
}

void TfrmCariSEC1::btnCariDuzeltClick() {
    if (!adoCariSEC->isOpen() || adoCariSEC->isEmpty())
        return;
    reloadOn(listeparts::cariKarti(adoCariSEC->value(QStringLiteral("CARIID")).toInt(), faitDuzelt));
}

bool TfrmCariSEC1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtArama) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Enter in the search box only moves focus to the grid; it does not search.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                grdCariSEC->table()->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            // Every key release restarts the timer, including arrows and Shift.
            aramaBaslat();
        }
    } else if (watched == grdCariSEC->table() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Enter applies the choice; Enter with a modifier passes on to the grid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            btnSecimUygulaClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- pictures and menus -----------------------------------------------------------------------

void fnk_StretchBitmap(QImage& bitmap, int width, int height) {
    // A width or height of zero or less yields a null image.
    if (width <= 0 || height <= 0) {
        bitmap = QImage();
        return;
    }
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    QImage stretched(width, height, QImage::Format_ARGB32);
    stretched.fill(Qt::transparent);
    // A null source leaves a transparent image of the requested size.
    if (!source.isNull()) {
        QPainter painter(&stretched);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), source);
    }
    bitmap = stretched;
}

void fnk_CircleAvatar(QImage& picture) {
    if (picture.isNull())
        return;
    const QImage copy = picture.convertToFormat(QImage::Format_ARGB32);
    QImage round(copy.size(), QImage::Format_ARGB32);
    round.fill(Qt::transparent);
    // A picture of 10 pixels or less on either side stays fully transparent, because the 5-pixel
    // inset leaves no ellipse. For 100 x 80 the ellipse is 90 x 70 at (5, 5).
    if (copy.width() > 10 && copy.height() > 10) {
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addEllipse(QRectF(5, 5, copy.width() - 10, copy.height() - 10));
        painter.setClipPath(clip);
        painter.drawImage(0, 0, copy);
    }
    // Stretched to 45 x 45 whatever the aspect ratio.
    fnk_StretchBitmap(round, 45, 45);
    picture = round;
}

QImage cariTurIkonu(int index) {
    static constexpr QStyle::StandardPixmap kIkonlar[] = {
        QStyle::SP_DirHomeIcon,        QStyle::SP_ComputerIcon, QStyle::SP_DriveNetIcon,
        QStyle::SP_FileDialogInfoView, QStyle::SP_DesktopIcon,  QStyle::SP_DirIcon,
    };
    // There are six icons, so an index of -1 or 6 gives a null image.
    if (index < 0 || index >= int(std::size(kIkonlar)))
        return {};
    return QApplication::style()->standardIcon(kIkonlar[index]).pixmap(32, 32).toImage();
}

void fnk_AddPopupAsSubMenu(QMenu* target, QMenu* source, const QString& caption, int imageIndex,
                           int position) {
    if (target == nullptr || source == nullptr)
        return;
    const QString name = QStringLiteral("subPopupMenu_") + source->objectName();
    // The object name is the duplicate check, so a second call for the same source menu adds
    // nothing.
    for (const QAction* a : target->actions())
        if (a->objectName() == name)
            return;
    auto* sub = new QMenu(caption, target);
    sub->setObjectName(name);
    QAction* item = sub->menuAction();
    item->setObjectName(name);
    item->setProperty("imageIndex", imageIndex);
    const QList<QAction*> present = target->actions();
    // -1 appends a separator and then the sub-menu. An index inside the menu inserts before that
    // action; any other value appends with no separator.
    if (position == -1) {
        target->addSeparator();
        target->addAction(item);
    } else if (position >= 0 && position < present.size()) {
        target->insertAction(present[position], item);
    } else {
        target->addAction(item);
    }
    const QList<QAction*> items = source->actions();
    for (int i = 0; i < items.size(); ++i) {
        QAction* from = items[i];
        // Copies only the icon and text. triggered is forwarded to the source item's trigger, so
        // the source's own handlers run; separators get no connection.
        QAction* child =
            from->isSeparator() ? sub->addSeparator() : sub->addAction(from->icon(), from->text());
        child->setObjectName(QStringLiteral("sub_") + QString::number(i));
        child->setProperty("imageIndex", from->property("imageIndex"));
        child->setVisible(from->isVisible()); // an item the edition hides stays hidden in the copy
        if (!from->isSeparator())
            QObject::connect(child, &QAction::triggered, from, &QAction::trigger);
    }
}
