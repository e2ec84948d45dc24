// The controls the two bulk movement lists share: the filter panel on the left ("Arama
// Seçenekleri" and "Devam"), the title, the tool bar and the movement grid on the right.

#include "accounts/forms/TopluHareketEkrani.h"

#include "accounts/forms/frmCariHareketParts.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Builds a formkit radio group whose buttons are named after the group with the item's index
// appended, so two items under "RDIslemTuru" become "RDIslemTuru_0" and "RDIslemTuru_1", each
// captioned with its item in order.
formkit::RadioGroup radios(const char* name, const QString& caption, QWidget* parent,
                           const QStringList& items) {
    QStringList names;
    for (int i = 0; i < items.size(); ++i)
        names.append(QString::fromLatin1(name) + QStringLiteral("_%1").arg(i));
    QList<formkit::RadioOption> options;
    for (int i = 0; i < items.size(); ++i)
        options.append({names[i], items[i]});
    return formkit::radioGroup(QString::fromLatin1(name), caption, parent, options, false);
}

// A cell with a small button at its right edge: a click on the button runs the action for the row
// (the grid's current row is that row by then).
class ButonluHucre : public QStyledItemDelegate {
public:
    ButonluHucre(std::function<void()> action, QObject* parent)
        : QStyledItemDelegate(parent), m_action(std::move(action)) {}
    // The button's rectangle is the rightmost kGenislik pixels of the cell, inset one pixel at the
    // top and bottom. For example, a cell spanning x 100..199 with top 10 and height 24 gives x
    // 180, y 11, width 19 and height 22. Painting and the click test both use it, so the area that
    // reacts is the area that is drawn.
    static QRect butonAlani(const QRect& cell) {
        return QRect(cell.right() - kGenislik + 1, cell.top() + 1, kGenislik - 1, cell.height() - 2);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem text = option;
        // The text is narrowed by the button's width so that it never runs under the button.
        text.rect.setRight(option.rect.right() - kGenislik);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton button;
        button.rect = butonAlani(option.rect);
        button.text = QStringLiteral("...");
        // Only State_Enabled is set, so the button is always drawn raised, never pressed or
        // hovered.
        button.state = QStyle::State_Enabled;
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, w);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // Only a release inside the button area runs the action and consumes the event. Presses,
        // and releases anywhere else in the cell, go to the base class, so row selection keeps
        // working.
        if (event->type() == QEvent::MouseButtonRelease &&
            butonAlani(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            m_action();
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    // One width, in pixels, shared by the text narrowing, the drawing and the hit test.
    static constexpr int kGenislik = 20;
    std::function<void()> m_action;
};

} // namespace

// First removes every ButonluHucre from every column, then puts a new one on the JNCR_UNVAN
// column. Calling this again after the columns change therefore leaves no stale button on a column
// that has moved. When the model has no such column, columnOfField gives -1 and no button is set.
void TopluHareketEkrani::profilButonuKur() {
    QTableView* table = DBGCxCariHareket->table();
    for (int c = 0; c < DBGCxCariHareket->model()->columnCount(); ++c)
        if (auto* old = dynamic_cast<ButonluHucre*>(table->itemDelegateForColumn(c))) {
            table->setItemDelegateForColumn(c, nullptr);
            // deleteLater defers the deletion to the event loop, so a delegate is not destroyed
            // while a call into it may still be running. The new delegate is parented to the table
            // and goes with it.
            old->deleteLater();
        }
    const int col = DBGCxCariHareket->model()->columnOfField(QStringLiteral("JNCR_UNVAN"));
    if (col >= 0)
        table->setItemDelegateForColumn(col, new ButonluHucre([this] { btnCariProfilClick(); }, table));
}

// Lays out the filter tabs on the left and the title, tool bar and grid on the right. It reads
// m_tanim for every caption and choice, and it binds the grid to m_hareket as that pointer stands
// at this moment.
void TopluHareketEkrani::buildControls() {
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);

    pgAramaSecenek = formkit::named(new QTabWidget(this), "pgAramaSecenek");
    pgAramaSecenek->setMaximumWidth(330);
    // buildFilter runs before the "Devam" tab exists. In the "Devam" case RDOdemeSekli is
    // therefore still null while buildFilter runs, and buildFilter skips it.
    buildFilter(formkit::scrollingPage("tabArama", QStringLiteral("Arama Seçenekleri"), pgAramaSecenek));
    QWidget* devam = formkit::page("tabDevam", QStringLiteral("Devam"), pgAramaSecenek);
    devamLayout = new QVBoxLayout(devam);
    devamLayout->addWidget(formkit::label({}, QStringLiteral("Listede gösterilecek sonuç sayısı"), devam));
    edt_SonucSayisi = formkit::spinBox("edt_SonucSayisi", devam, 1, 1000000, 100);
    devamLayout->addWidget(edt_SonucSayisi);
    // Exactly one of this branch and the matching one in buildFilter builds "ÖDEME ŞEKLİ", so
    // RDOdemeSekli and its items are set either way. Here it is inserted at index 0, above the
    // result count.
    if (m_tanim.odemeSekliDevamda) {
        const formkit::RadioGroup odeme =
            radios("RDOdemeSekli", QStringLiteral("ÖDEME ŞEKLİ"), devam, m_tanim.odemeSekilleri);
        RDOdemeSekli = odeme.box;
        RDOdemeSekliItems = odeme.buttons;
        devamLayout->insertWidget(0, RDOdemeSekli);
    }
    main->addWidget(pgAramaSecenek);

    auto* right = new QWidget(this);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    // The right side takes stretch 1 while the left is capped at 330 pixels, so any extra width
    // goes to the grid.
    main->addWidget(right, 1);

    pnlTitle = formkit::panel("pnlTitle", right);
    auto* tl = new QHBoxLayout(pnlTitle);
    lblTitle = formkit::label("lblTitle", m_tanim.baslik, pnlTitle);
    QFont title = lblTitle->font();
    title.setBold(true);
    // The title is 1.4 times the default size, so a 9 pt font becomes 12.6 pt.
    title.setPointSizeF(title.pointSizeF() * 1.4);
    lblTitle->setFont(title);
    tl->addWidget(lblTitle);
    rl->addWidget(pnlTitle);

    auto* bar = new QWidget(right);
    // Kept as a member so each list can insert its own buttons; the trailing stretch keeps all the
    // buttons packed to the left.
    toolBarLayout = new QHBoxLayout(bar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    btnAramaYap = formkit::toolButton("btnAramaYap", QStringLiteral("ARAMA YAP"), bar);
    btnDuzelt = formkit::toolButton("btnDuzelt", QStringLiteral("DÜZELT"), bar);
    btnKayitSil = formkit::toolButton("btnKayitSil", QStringLiteral("KAYIT SİL"), bar);
    btnDisaAktar = formkit::toolButton("btnDisaAktar", QStringLiteral("DIŞA AKTAR"), bar);
    btnKapat = formkit::toolButton("btnKapat", QStringLiteral("KAPAT"), bar);
    for (QToolButton* b : {btnAramaYap, btnDuzelt, btnKayitSil, btnDisaAktar, btnKapat})
        toolBarLayout->addWidget(b);
    toolBarLayout->addStretch(1);
    rl->addWidget(bar);

    DBGCxCariHareket = formkit::named(new platform::grid::GridView(right), "DBGCxCariHareket");
    DBGCxCariHareket->setQuery(m_hareket);
    // Movements of several currencies: "BORÇ" and "ALACAK" are footed per currency.
    DBGCxCariHareket->model()->setSummaryGroupField(QStringLiteral("PARABIRIMID"));
    // Every cell the model serves is first offered to movementCell with the source row, column and
    // role. Computed values therefore follow the stored row, not its sorted position.
    DBGCxCariHareket->model()->setCellHook(
        [this](int sr, int col, int role) { return movementCell(sr, col, role); });
    rl->addWidget(DBGCxCariHareket, 1);

    connect(btnAramaYap, &QToolButton::clicked, this, &TopluHareketEkrani::fnk_AramaYap);
    connect(btnKayitSil, &QToolButton::clicked, this, &TopluHareketEkrani::btnKayitSilClick);
    connect(btnDisaAktar, &QToolButton::clicked, this, &TopluHareketEkrani::btnDisaAktarClick);
    connect(btnKapat, &QToolButton::clicked, this, &TopluHareketEkrani::btnKapatClick);
    // When tiklamaArar is set, the payment kind buttons only restart the timer. Several quick
    // clicks then give one search when it fires. tmrAramaBaslat is read at click time, so it only
    // has to exist by the first click.
    if (m_tanim.tiklamaArar)
        for (QRadioButton* b : RDOdemeSekliItems)
            connect(b, &QRadioButton::clicked, this, [this] { tmrAramaBaslat->start(); });
}

void TopluHareketEkrani::buildFilter(QWidget* page) {
    // Kept as a member so that a list can add its own controls to the search tab.
    aramaLayout = new QVBoxLayout(page);
    QVBoxLayout* l = aramaLayout;
    EdtAraBul = formkit::lineEdit("EdtAraBul", page);
    EdtAraBul->setPlaceholderText(QStringLiteral("Arama yapın"));
    l->addWidget(EdtAraBul);
    cbAraUnvan = formkit::checkBox("cbAraUnvan", QStringLiteral("Cari Ünvan Ara"), page, true);
    cbAraEvrakNo = formkit::checkBox("cbAraEvrakNo", QStringLiteral("Evrak No Ara"), page);
    cbaraAciklama = formkit::checkBox("cbaraAciklama", QStringLiteral("Açıklama Ara"), page);
    for (QCheckBox* c : {cbAraUnvan, cbAraEvrakNo, cbaraAciklama})
        l->addWidget(c);

    const formkit::RadioGroup islem =
        radios("RDIslemTuru", QStringLiteral("İŞLEM TÜRÜ"), page, m_tanim.islemTurleri);
    RDIslemTuru = islem.box;
    RDIslemTuruItems = islem.buttons;
    l->addWidget(RDIslemTuru);
    if (!m_tanim.odemeSekliDevamda) {
        const formkit::RadioGroup odeme =
            radios("RDOdemeSekli", QStringLiteral("ÖDEME ŞEKLİ"), page, m_tanim.odemeSekilleri);
        RDOdemeSekli = odeme.box;
        RDOdemeSekliItems = odeme.buttons;
        l->addWidget(RDOdemeSekli);
    }

    CBFiltreKayitTarih =
        formkit::dateRangeGroup("CBFiltreKayitTarih", QStringLiteral("Kayıt Tarih Aralığı"), page,
                                "EDTBaslaTarih", EDTBaslaTarih, "EdtBitisTarih", EdtBitisTarih);
    // The second range's object name and caption come from the Tanim, so each list labels it as
    // its own date.
    grpIkinciTarih =
        formkit::dateRangeGroup(m_tanim.ikinciTarihAdi, m_tanim.ikinciTarihBaslik, page, "EDTIkinciBasla",
                                EDTIkinciBasla, "EdtIkinciBitis", EdtIkinciBitis);
    l->addWidget(CBFiltreKayitTarih);
    l->addWidget(grpIkinciTarih);

    auto* cariler = formkit::named(new QGroupBox(QStringLiteral("LİSTELENECEK CARİLER"), page), "grpCariler");
    auto* cl = new QVBoxLayout(cariler);
    lstCariUnvan = formkit::named(new QListWidget(cariler), "lstCariUnvan");
    lstCariID = formkit::named(new QListWidget(cariler), "lstCariID");
    // Never added to a layout and kept hidden; it only holds the ids of the titles shown in
    // lstCariUnvan, and cariIDleri reads them from here.
    lstCariID->hide();
    auto* buttons = new QHBoxLayout;
    btnCariEkle = formkit::toolButton("btnCariEkle", QStringLiteral("Cari Ekle"), cariler);
    btnCariTemizle = formkit::toolButton("btnCariTemizle", QStringLiteral("Temizle"), cariler);
    for (QToolButton* b : {btnCariEkle, btnCariTemizle}) {
        b->setToolTip(QStringLiteral("Seçtiğiniz Cari Karta Ait Kayıtları Listeler"));
        buttons->addWidget(b);
    }
    cl->addWidget(lstCariUnvan);
    cl->addLayout(buttons);
    l->addWidget(cariler);

    l->addWidget(formkit::label({}, QStringLiteral("Para Birimi"), page));
    lbox_parabirimlist = formkit::named(new QComboBox(page), "lbox_parabirimlist");
    // The currency list starts with the "TÜMÜ" entry alone; the currencies themselves are filled
    // in when the form is shown.
    fnk_ImageComboAdd(lbox_parabirimlist, QStringLiteral("TÜMÜ"), QStringLiteral("-"));
    l->addWidget(lbox_parabirimlist);
    l->addStretch(1);

    // The search text's events pass through this class's eventFilter.
    EdtAraBul->installEventFilter(this);
    const auto timer = [this] { tmrAramaBaslat->start(); };
    // Operation kind buttons always restart the search timer, whatever tiklamaArar says.
    for (QRadioButton* b : RDIslemTuruItems)
        connect(b, &QRadioButton::clicked, this, timer);
    connect(btnCariEkle, &QToolButton::clicked, this, &TopluHareketEkrani::btnCariEkleClick);
    connect(btnCariTemizle, &QToolButton::clicked, this, &TopluHareketEkrani::btnCariTemizleClick);
}
