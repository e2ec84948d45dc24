/*
 * The base of the movement list screens: a picture pane on the left and, on the right, a column
 * holding a tool bar, a hidden search panel and whatever the screen adds. A screen builds itself
 * through these helpers: paneAndColumn, then toolBarAndSearchPanel (which calls its buildToolBar
 * and buildSearchPanel), makeToolBarButtons with layOutToolBar, and searchPanelRows with
 * listButton. The tool bar clicks go to the btn…Click handlers. Two single-shot timers delay the
 * search and the balance work. The first show runs firstShow once, and every later show runs
 * shownAgain.
 */
#include "accounts/forms/HareketEkrani.h"

#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariHareketParts.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmAnaForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Each restart of the search timer waits the full aramaGecikmesi milliseconds again, while the
// balance timer waits 100 ms.
HareketEkrani::HareketEkrani(int aramaGecikmesi, QWidget* parent) : QWidget(parent) {
    tmrArama = formhelpers::singleShotTimer(this, "tmrArama", aramaGecikmesi, &HareketEkrani::tmrAramaTimer);
    tmrBakiye = formhelpers::singleShotTimer(this, "tmrBakiye", 100, &HareketEkrani::tmrBakiyeTimer);
}

HareketEkrani::~HareketEkrani() = default;

// ---- showing and closing -----------------------------------------------------------------------

void HareketEkrani::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // m_shownOnce makes firstShow run on the first show only; every later show goes to shownAgain.
    if (!m_shownOnce) {
        m_shownOnce = true;
        firstShow();
        return;
    }
    shownAgain();
}

void HareketEkrani::closeEvent(QCloseEvent* event) {
    // fnk_FormClose runs before the base close handling.
    fnk_FormClose();
    QWidget::closeEvent(event);
}

void HareketEkrani::btnKapatClick() {
    // Closes through the main form's tab handling rather than by closing the widget; with no main
    // form the button does nothing.
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Close(this);
}

void HareketEkrani::btnAramaClick() {
    pnlHareketArama->setVisible(!pnlHareketArama->isVisible());
}

// ---- building ----------------------------------------------------------------------------------

QVBoxLayout* HareketEkrani::paneAndColumn(QWidget* pane) {
    // The layout is installed on this widget; the stretches 1 and 3 give the pane a quarter of the
    // width and the column three quarters.
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(pane, 1);
    auto* column = new QWidget(this);
    auto* cl = new QVBoxLayout(column);
    cl->setContentsMargins(0, 0, 0, 0);
    main->addWidget(column, 3);
    return cl;
}

void HareketEkrani::toolBarAndSearchPanel(QVBoxLayout* column) {
    // The column's parent widget is the one paneAndColumn made, so the bar and the panel belong to
    // it; the layout must already be installed on a widget.
    QWidget* host = column->parentWidget();
    auto* bar = new QWidget(host);
    buildToolBar(bar);
    column->addWidget(bar);
    pnlHareketArama = formkit::named(new QWidget(host), "pnlHareketArama");
    buildSearchPanel(pnlHareketArama);
    // The panel stays hidden until ARAMA toggles it.
    pnlHareketArama->hide();
    column->addWidget(pnlHareketArama);
}

QHBoxLayout* HareketEkrani::searchRow(QVBoxLayout* pane, QWidget* parent, const QString& ayarMetni) {
    auto* row = new QHBoxLayout;
    edtArama = formkit::lineEdit("edtArama", parent);
    edtArama->setPlaceholderText(QStringLiteral("arama yapın"));
    imgAramaAyar = formkit::toolButton("imgAramaAyar", ayarMetni, parent);
    row->addWidget(edtArama);
    row->addWidget(imgAramaAyar);
    pane->addLayout(row);
    // The settings panel starts hidden and is not put into any layout here; its toggle is
    // connected just below.
    pnlAramaAyar = formkit::named(new QWidget(parent), "pnlAramaAyar");
    pnlAramaAyar->hide();
    connect(imgAramaAyar, &QToolButton::clicked, this,
            [this] { pnlAramaAyar->setVisible(!pnlAramaAyar->isVisible()); });
    return row;
}

platform::grid::GridColumn HareketEkrani::pictureColumn() {
    platform::grid::GridColumn resim =
        carihareketform::column(QStringLiteral("HSB_RESIM"), QStringLiteral("RESİM"), 55);
    // The cells are drawn by a delegate rather than read from the data, so sorting and filtering
    // are turned off.
    resim.calculated = true;
    resim.sorting = false;
    resim.filtering = false;
    return resim;
}

void HareketEkrani::drawPictures(platform::grid::GridView* grid, std::function<QImage(int row)> resim) {
    // The delegate is set on column 0, so the picture column must come first in the grid; the grid
    // is its parent, so it is deleted with the grid.
    grid->table()->setItemDelegateForColumn(0,
                                            new carihareketform::PaneResimDelegate(std::move(resim), grid));
    // The footer is hidden.
    grid->options().showFooter = false;
}

void HareketEkrani::makeToolBarButtons(QWidget* parent) {
    btnDuzelt = formkit::toolButton("btnDuzelt", QStringLiteral("  DÜZELT  "), parent);
    btnArama = formkit::toolButton("btnArama", QStringLiteral("  ARAMA  "), parent);
    btnKayitSil = formkit::toolButton("btnKayitSil", QStringLiteral(" KAYIT SİL "), parent);
    btnDisaAktar = formkit::toolButton("btnDisaAktar", QStringLiteral(" DIŞA AKTAR "), parent);
    btnYazdir = formkit::toolButton("btnYazdir", QStringLiteral("   YAZDIR   "), parent);
    // InstantPopup opens the button's menu on the click itself, so no clicked handler is connected
    // for YAZDIR below.
    btnYazdir->setPopupMode(QToolButton::InstantPopup);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("  KAPAT  "), parent);
    connect(btnDuzelt, &QToolButton::clicked, this, &HareketEkrani::btnDuzeltClick);
    connect(btnArama, &QToolButton::clicked, this, &HareketEkrani::btnAramaClick);
    connect(btnKayitSil, &QToolButton::clicked, this, &HareketEkrani::btnKayitSilClick);
    connect(btnDisaAktar, &QToolButton::clicked, this, &HareketEkrani::btnDisaAktarClick);
    connect(btnKapat, &QToolButton::clicked, this, &HareketEkrani::btnKapatClick);
}

void HareketEkrani::layOutToolBar(QWidget* parent, std::initializer_list<QToolButton*> buttons) {
    auto* l = new QHBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    QWidget* before = nullptr;
    for (QToolButton* b : buttons) {
        l->addWidget(b);
        // Tab goes along the bar, whichever button was made first.
        if (before != nullptr)
            setTabOrder(before, b);
        before = b;
    }
    // The trailing stretch keeps the buttons packed at the left.
    l->addStretch(1);
}

QGridLayout* HareketEkrani::searchPanelRows(QWidget* parent, const QString& tarihBasligi) {
    auto* l = new QGridLayout(parent);
    edtAciklamaAra = formkit::lineEdit("edtAciklamaAra", parent);
    cbParaBirimi = formkit::named(new QComboBox(parent), "cbParaBirimi");
    // The first entry "TÜMÜ" carries "-" as its value.
    fnk_ImageComboAdd(cbParaBirimi, QStringLiteral("TÜMÜ"), QStringLiteral("-"));
    grpTarihAralik = formkit::dateRangeGroup("grpTarihAralik", tarihBasligi, parent, "dtBaslangic",
                                             dtBaslangic, "dtBitis", dtBitis);
    listeparts::etiketliSatirlar(l, parent, 0, 0,
                                 {{QStringLiteral("Açıklama Ara :"), edtAciklamaAra},
                                  {QStringLiteral("Para Birimi  :"), cbParaBirimi}});
    // The date group sits at column 2 and spans both rows, beside the two label and editor rows.
    l->addWidget(grpTarihAralik, 0, 2, 2, 1);
    return l;
}

void HareketEkrani::listButton(QGridLayout* layout, int column) {
    // The layout must already be installed on a widget, since the button takes that widget as its
    // parent.
    QWidget* parent = layout->parentWidget();
    btnListele = formkit::toolButton("btnListele", QStringLiteral("LİSTELE"), parent);
    // LİSTELE spans both rows at the column the caller gives.
    layout->addWidget(btnListele, 0, column, 2, 1);
    connect(btnListele, &QToolButton::clicked, this, &HareketEkrani::btnListeleClick);
}
