// The controls of the cash/bank movement screen: the account pane, the head with the balance
// panel, the tool bar with the two print menus, the movement search panel and the movement grid.

#include "accounts/forms/frmKasaHareket.h"

#include "accounts/forms/ListeParts.h"
#include "accounts/forms/frmCariHareketParts.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using carihareketform::column;
using platform::grid::GridView;

// Builds the pane first, then the right-hand column that paneAndColumn returns, and fills it from
// top to bottom: the head with the titles and the balance panel, the tool bar and search panel,
// and last the movement grid.
void TfrmKasaHareket::buildControls() {
    auto* pane = formkit::named(new QWidget(this), "pnlKasaBankList");
    buildPane(pane);
    QVBoxLayout* rl = paneAndColumn(pane);
    QWidget* right = rl->parentWidget();

    auto* head = new QWidget(right);
    auto* hl = new QGridLayout(head);
    listeparts::kasaBasligi(hl, head, QStringLiteral("Kasa Hareketleri"), lblBaslik, lblKasaAdi, lblAdres,
                            lblAciklama);
    // Sets the chosen account's name in bold at 1.3 times the label's own point size, so it stands
    // out from the other head labels.
    QFont title = lblKasaAdi->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    lblKasaAdi->setFont(title);
    // The balance panel spans head rows 0 to 3 in column 2. Column 1 stretches, so the labels take
    // the spare width and the panel keeps its minimum width.
    hl->addWidget(listeparts::kasaBakiyesi(head, hsbKasaBakiye, grdBakiye), 0, 2, 4, 1);
    grdBakiye->setMinimumWidth(360); // the four columns, money left included, without scrolling
    hl->setColumnStretch(1, 1);
    rl->addWidget(head);
    toolBarAndSearchPanel(rl);

    DBGCxCariHareket = formkit::named(new GridView(right), "DBGCxCariHareket");
    DBGCxCariHareket->setQuery(adoHareketCH);
    // Movements of several currencies: "GİREN (A)" and "ÇIKAN (B)" are footed per currency.
    DBGCxCariHareket->model()->setSummaryGroupField(QStringLiteral("PARABIRIMID"));
    // The movement grid asks movementCell for each cell, passing the source row, the column and
    // the role. The running balance and the other computed values come from there rather than from
    // the query.
    DBGCxCariHareket->model()->setCellHook(
        [this](int sr, int col, int role) { return movementCell(sr, col, role); });
    // A stretch of 1 gives the movement grid all the height that the head, tool bar and search
    // panel leave free.
    rl->addWidget(DBGCxCariHareket, 1);
}

void TfrmKasaHareket::buildPane(QWidget* parent) {
    auto* l = new QVBoxLayout(parent);
    QHBoxLayout* row = searchRow(l, parent, QStringLiteral("..."));
    // The search runs at once from the button between the box and the options.
    btnAra = formkit::iconButton("btnAra", QStyle::SP_FileDialogContentsView, parent);
    // Index 1 puts the button right after the search box, which the search row added first.
    row->insertWidget(1, btnAra);
    setTabOrder(edtArama, btnAra);

    auto* ol = new QVBoxLayout(pnlAramaAyar);
    chkKartAdiAra = formkit::checkBox("chkKartAdiAra", QStringLiteral("Kart Adı Ada"), pnlAramaAyar, true);
    chkAciklamaAra = formkit::checkBox("chkAciklamaAra", QStringLiteral("Açıklama Ara"), pnlAramaAyar);
    chkEvrakNoAra = formkit::checkBox("chkEvrakNoAra", QStringLiteral("Evrak No Ara"), pnlAramaAyar);
    for (QCheckBox* c : {chkKartAdiAra, chkAciklamaAra, chkEvrakNoAra})
        ol->addWidget(c);
    l->addWidget(pnlAramaAyar);

    cbKasaBankaTuru = formkit::named(new QComboBox(parent), "cbKasaBankaTuru");
    for (const char* t : {"", "Kasa", "Banka", "POS"})
        cbKasaBankaTuru->addItem(QString::fromUtf8(t));
    // The combo starts on index 1, "Kasa". The empty item at index 0 keeps the index equal to the
    // kind number: 1 is Kasa, 2 is Banka, 3 is POS.
    cbKasaBankaTuru->setCurrentIndex(1);
    cbKasaBankaTuru->hide();

    grdKasaBankList = formkit::named(new GridView(parent), "grdKasaBankList");
    grdKasaBankList->setQuery(fdqKasaBankList);
    grdKasaBankList->setColumns(
        {pictureColumn(), column(QStringLiteral("KASABANKAADI"), QStringLiteral("KASA/BANKA ADI"), 160),
         column(QStringLiteral("KASAKODUTXT"), QStringLiteral("KODU"), 70),
         column(QStringLiteral("ACIKLAMA"), QStringLiteral("AÇIKLAMA"), 120),
         column(QStringLiteral("ADRES1"), QStringLiteral("ADRES"), 120),
         column(QStringLiteral("KASABANKAID"), QStringLiteral("ID"), 40, false)});
    // The row index is ignored, so every pane row shows the same picture from paneResmi.
    drawPictures(grdKasaBankList, [this](int) { return paneResmi(); });
    grdKasaBankList->options().dataRowHeight = 50; // room for the 45 x 45 picture
    grdKasaBankList->applyOptions();
    // Only the font role of the KASABANKAADI column is answered, with the screen's font in bold.
    // For every other cell and role the hook returns an empty QVariant, which leaves the model's
    // own value in place.
    grdKasaBankList->model()->setCellHook([this](int, int col, int role) -> QVariant {
        if (role == Qt::FontRole &&
            grdKasaBankList->model()->column(col).fieldName == QLatin1String("KASABANKAADI")) {
            QFont f = font();
            f.setBold(true);
            return f;
        }
        return {};
    });
    l->addWidget(grdKasaBankList, 1);

    auto* buttons = new QHBoxLayout;
    imgKasaEkle = formkit::iconButton("imgKasaEkle", QStyle::SP_FileDialogNewFolder, parent);
    imgKasaDuzelt = formkit::iconButton("imgKasaDuzelt", QStyle::SP_FileDialogDetailedView, parent);
    imgKasaSil = formkit::iconButton("imgKasaSil", QStyle::SP_TrashIcon, parent);
    imgKasaEkle->setToolTip(QStringLiteral("Ekle"));
    imgKasaDuzelt->setToolTip(QStringLiteral("Düzelt"));
    imgKasaSil->setToolTip(QStringLiteral("Sil"));
    buttons->addWidget(imgKasaEkle);
    buttons->addWidget(imgKasaDuzelt);
    buttons->addWidget(imgKasaSil);
    buttons->addStretch(1);
    l->addLayout(buttons);

    // Key and other events from the search box and the pane's table reach eventFilter before those
    // widgets handle them.
    edtArama->installEventFilter(this);
    grdKasaBankList->table()->installEventFilter(this);
    connect(btnAra, &QToolButton::clicked, this, &TfrmKasaHareket::tmrAramaTimer);
    // A single click and a double click both list the movements of the account that was clicked.
    connect(grdKasaBankList->table(), &QTableView::clicked, this, &TfrmKasaHareket::btnListeleClick);
    connect(grdKasaBankList->table(), &QTableView::doubleClicked, this, &TfrmKasaHareket::btnListeleClick);
    connect(imgKasaEkle, &QToolButton::clicked, this, &TfrmKasaHareket::btnKasaEkleClick);
    connect(imgKasaDuzelt, &QToolButton::clicked, this, &TfrmKasaHareket::btnKasaDuzeltClick);
    connect(imgKasaSil, &QToolButton::clicked, this, &TfrmKasaHareket::btnKasaSilClick);
}

void TfrmKasaHareket::buildToolBar(QWidget* parent) {
    // The new-movement button is made before makeToolBarButtons, so it is ready when layOutToolBar
    // places it at the front.
    btnYeniHareket = formkit::toolButton("btnYeniHareket", QStringLiteral("YENİ HAREKET"), parent);
    makeToolBarButtons(parent);
    popKasaYazdir = formkit::named(new QMenu(btnYazdir), "popKasaYazdir");
    popBankaYazdir = formkit::named(new QMenu(btnYazdir), "popBankaYazdir");
    // Both menus are built the same way. The first item of each kind's list opens the receipt and
    // is followed by a separator. Each later item passes its own text to fnk_RaporYazdir.
    for (auto [menu, tur] : {std::pair{popKasaYazdir, 1}, std::pair{popBankaYazdir, 2}}) {
        const QStringList items = raporMenuleri(tur);
        for (int i = 0; i < items.size(); ++i) {
            QAction* a = menu->addAction(items[i]);
            // The text is copied inside the loop, so each lambda keeps its own item's text, not
            // the last one read.
            const QString text = items[i];
            if (i == 0) {
                connect(a, &QAction::triggered, this, &TfrmKasaHareket::mnuMakbuzClick);
                menu->addSeparator();
            } else {
                connect(a, &QAction::triggered, this, [this, text] { fnk_RaporYazdir(text); });
            }
        }
    }
    // At build time the print button carries the cash menu.
    btnYazdir->setMenu(popKasaYazdir);
    layOutToolBar(parent,
                  {btnYeniHareket, btnDuzelt, btnArama, btnKayitSil, btnDisaAktar, btnYazdir, btnKapat});
    connect(btnYeniHareket, &QToolButton::clicked, this, &TfrmKasaHareket::btnYeniHareketClick);
}

void TfrmKasaHareket::buildSearchPanel(QWidget* parent) {
    listButton(searchPanelRows(parent, QStringLiteral("Ödeme Tarih Aralığı")), 3);
}
