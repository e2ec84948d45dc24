#include "invoices/forms/FaturaGirisKalem.h"

#include "accounts/forms/FormHelpers.h"
#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaKalem.h"
#include "invoices/FaturaKalemKural.h"
#include "invoices/FaturaToplam.h"
#include "invoices/fonkKontrol.h"
#include "invoices/forms/FaturaGirisSayfa.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "platform/db/CellValue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "platform/locale/Locale.h"
#include "platform/locale/TurkishNumber.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

using formhelpers::intOf;
using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;

namespace {

// The keys of a line's cell editor that belong to the grid: Up and Down go to the row above or
// below, what was typed written first, as a spin box or a closed list would step its value with
// them. The grid's own keys then do the rest (Down on the last line settles the new line).
class SatirTuslari : public QObject {
public:
    explicit SatirTuslari(QTableView* table) : QObject(table), m_table(table) {}

    static void kur(QTableView* table, QWidget* editor) {
        QObject* tuslar =
            table->findChild<QObject*>(QStringLiteral("satirTuslari"), Qt::FindDirectChildrenOnly);
        if (tuslar == nullptr) {
            tuslar = new SatirTuslari(table);
            tuslar->setObjectName(QStringLiteral("satirTuslari"));
        }
        editor->installEventFilter(tuslar);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const QModelIndex index = m_table->currentIndex();
        QWidget* editor = index.isValid() ? m_table->indexWidget(index) : nullptr;
        auto* w = qobject_cast<QWidget*>(watched);
        if (editor == nullptr || w == nullptr || (editor != w && !editor->isAncestorOf(w)))
            return false;
        m_table->itemDelegateForIndex(index)->setModelData(editor, m_table->model(), index);
        m_table->setFocus();
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       key->count());
        QCoreApplication::sendEvent(m_table, &copy);
        return true;
    }

private:
    QTableView* m_table;
};

// The line editor of a number typed into a line: the text as typed, which the lines dataset reads
// the Turkish way ("1.234,56", "1,5E3").
QLineEdit* sayiEditoru(QWidget* parent, const char* name, QTableView* table) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFrame(false);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formkit::selectsAllOnFocus(e);
    SatirTuslari::kur(table, e);
    return e;
}

void sayiGoster(QLineEdit* e, const QModelIndex& index) {
    const QVariant v = index.data(Qt::EditRole);
    const QString metin =
        platform::db::isNullCell(v) ? QString() : platform::locale::floatToStr(v.toDouble());
    e->setText(metin);
    e->setProperty("gosterilen", metin);
    if (e->hasFocus())
        e->selectAll();
}

// A text that is no number is refused with its message and the editor shows the cell again; a
// number is checked with the line before it is stored. Closed without a change it writes nothing
// (a focus change must never post a row).
void sayiYaz(QLineEdit* e, QAbstractItemModel* model, const QModelIndex& index) {
    const QString gosterilen = e->property("gosterilen").toString();
    const QString yazilan = e->text().trimmed();
    if (e->text() == gosterilen)
        return;
    double sayi = 0.0;
    if (!yazilan.isEmpty() && !platform::locale::parseTurkishNumber(yazilan, sayi)) {
        platform::dialogs::showMessage(
            model->headerData(index.column(), Qt::Horizontal).toString() +
                QStringLiteral(" Hatalı. \"%1\" bir sayı değil. Sayıyı 1.234,56 biçiminde yazın.")
                    .arg(yazilan),
            DialogType::Warning);
        e->setText(gosterilen); // the cell keeps its value, and the editor shows it again
        return;
    }
    if (!model->setData(index, yazilan, Qt::EditRole))
        e->setText(gosterilen); // refused (said): not handed over a second time
    else
        e->setProperty("gosterilen", e->text()); // written: the next close writes it no more
}

// The editor of "İSK1 %": the rate as a typed number, with the ellipsis that takes the discount
// as an amount.
class IskontoDelegate : public QStyledItemDelegate {
public:
    IskontoDelegate(std::function<void()> tutarIle, QTableView* table)
        : QStyledItemDelegate(table), m_tutarIle(std::move(tutarIle)), m_table(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QWidget(parent);
        auto* l = new QHBoxLayout(editor);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        QLineEdit* oran = sayiEditoru(editor, "edtIsk1Oran", m_table);
        auto* tutar = new QToolButton(editor);
        tutar->setObjectName(QStringLiteral("btnIsk1Tutar"));
        tutar->setText(QStringLiteral("..."));
        tutar->setFocusPolicy(Qt::NoFocus);
        l->addWidget(oran, 1);
        l->addWidget(tutar);
        editor->setFocusProxy(oran);
        // A container takes no focus by itself, and the grid opens the editor of its current cell
        // only when it does.
        editor->setFocusPolicy(Qt::StrongFocus);
        // The keys are typed into the rate box, not into the editor the grid knows: the keys that
        // end an edit are handed on as the editor's own, or Tab would only reach the "..." button
        // and the typed rate would never be committed.
        oran->installEventFilter(const_cast<IskontoDelegate*>(this));
        const std::function<void()> tutarIle = m_tutarIle;
        QObject::connect(tutar, &QToolButton::clicked, editor, [tutarIle] { tutarIle(); });
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* oran = editor->findChild<QLineEdit*>())
            sayiGoster(oran, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* oran = editor->findChild<QLineEdit*>())
            sayiYaz(oran, model, index);
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* oran = qobject_cast<QLineEdit*>(object);
        if (oran != nullptr) {
            QWidget* editor = oran->parentWidget();
            if (event->type() == QEvent::FocusOut) {
                // The grid hides an editor it closes, which takes the focus from the rate box: that
                // editor is not the grid's any more and is not handed back to it.
                if (!editor->isVisible())
                    return false;
                return QStyledItemDelegate::eventFilter(editor, event);
            }
            if (event->type() != QEvent::KeyPress)
                return false;
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                return QStyledItemDelegate::eventFilter(editor, event);
            default:
                break;
            }
            return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void()> m_tutarIle;
    QTableView* m_table;
};

// The editor of a number typed into a line (quantity, price, VAT rate): the text as typed. A spin
// box would drop the letters of "abc" without a word, could not take 1E308 to be refused, and steps
// its value with the arrows; this way a text that is no number is refused with its message.
class SayiDelegate : public QStyledItemDelegate {
public:
    explicit SayiDelegate(QTableView* table) : QStyledItemDelegate(table), m_table(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return sayiEditoru(parent, "edtKalemSayi", m_table);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        sayiGoster(static_cast<QLineEdit*>(editor), index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        sayiYaz(static_cast<QLineEdit*>(editor), model, index);
    }

private:
    QTableView* m_table;
};

// The editor of "BİRİM": the unit list of the line it edits, loaded when it opens; a choice is
// handed to that line (its name, code, factor and the conversion), never typed into the cell.
class BirimDelegate : public QStyledItemDelegate {
public:
    // `liste` gives the unit names of a grid row, `kalem` the line on a grid row (0 the new one, -1
    // none) and `sec` takes a choice for that line.
    BirimDelegate(std::function<QStringList(int)> liste, std::function<int(int)> kalem,
                  std::function<void(int, int)> sec, QTableView* table)
        : QStyledItemDelegate(table), m_liste(std::move(liste)), m_kalem(std::move(kalem)),
          m_sec(std::move(sec)), m_table(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cbBirimSec"));
        combo->addItems(m_liste(index.row()));
        auto* self = const_cast<BirimDelegate*>(this);
        // A choice is committed at once; the editor keeps the focus, so Tab goes on to the price
        // as from any cell (the grid keeps the editor of its current cell open). An editor the
        // grid has closed meanwhile is no longer its own and hands nothing back.
        QTableView* table = m_table;
        const QPersistentModelIndex hucre(index);
        QObject::connect(combo, &QComboBox::activated, self, [self, combo, table, hucre] {
            if (hucre.isValid() && table->indexWidget(hucre) == combo)
                emit self->commitData(combo);
        });
        // Up and Down go to the other lines; the unit is chosen from the open list.
        SatirTuslari::kur(m_table, combo);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
        combo->setProperty("ilkSecim", combo->currentIndex());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        // Closed on the unit it had: nothing to convert. The choice changes the line after the
        // editor's own handling of the key or click is over.
        // The line is taken now: by then the rows may have moved under the editor's row.
        const int secim = combo->currentIndex();
        const int kalem = m_kalem(index.row());
        if (secim >= 0 && kalem >= 0 && secim != combo->property("ilkSecim").toInt())
            QMetaObject::invokeMethod(
                const_cast<BirimDelegate*>(this), [sec = m_sec, kalem, secim] { sec(kalem, secim); },
                Qt::QueuedConnection);
    }

private:
    std::function<QStringList(int)> m_liste;
    std::function<int(int)> m_kalem;
    std::function<void(int, int)> m_sec;
    QTableView* m_table;
};

void uyar(const QString& metin) {
    if (!metin.isEmpty())
        platform::dialogs::showMessage(metin, DialogType::Warning);
}

// A lookup over a code list: the code, then its text.
void kodListesiBagla(TLookupComboBox* combo, Query* liste) {
    TLookupProperties& p = combo->properties();
    p.listSource = liste;
    p.keyField = QStringLiteral("kodu");
    p.listColumns = {{QStringLiteral("KODU"), QStringLiteral("kodu"), 60, false},
                     {QStringLiteral("AÇIKLAMA"), QStringLiteral("aciklama"), 300, false}};
    p.fixedList = true;
    p.dropDownAutoSize = false;
    combo->applyProperties();
    // The box and its list show each code with its text, as the code alone says little; the box
    // keeps its width in the panel and its list opens wide enough for the texts.
    const int satir = liste->isOpen() ? liste->recNo() : -1;
    if (satir >= 0) {
        int i = 0;
        for (liste->first(); !liste->eof() && i < combo->count(); liste->next(), ++i)
            combo->setItemText(i, liste->value(QStringLiteral("kodu")).toString() + QStringLiteral(" - ") +
                                      liste->value(QStringLiteral("aciklama")).toString());
        liste->setRecNo(std::min(satir, std::max(0, liste->recordCount() - 1)));
    }
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(24);
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
}

// A number of the line details: typed without the spin box's buttons.
QDoubleSpinBox* ayrintiSayisi(const char* name, QWidget* parent) {
    auto* e = formkit::named(new QDoubleSpinBox(parent), name);
    e->setDecimals(2);
    e->setRange(-1e12, 1e12);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return e;
}

} // namespace

FaturaGirisKalem::FaturaGirisKalem(TfrmFaturaGiris* form) : QObject(form), m_form(form) {}

Query& FaturaGirisKalem::kalemler() const {
    return *m_form->adoStokHareket;
}

bool FaturaGirisKalem::satirVar() const {
    const Query& q = kalemler();
    return q.isOpen() && (!q.isEmpty() || q.state() == Query::State::Insert);
}

// ---- controls ----------------------------------------------------------------------------------

QWidget* FaturaGirisKalem::kalemAlaniniKur(QWidget* parent) {
    auto* alan = new QWidget(parent);
    auto* l = new QVBoxLayout(alan);
    l->setContentsMargins(0, 0, 0, 0);
    pnlBarkod = formkit::panel("pnlBarkod", alan);
    auto* barkod = new QHBoxLayout(pnlBarkod);
    barkod->addWidget(formkit::label("lblBarkod", QStringLiteral("Barkod"), pnlBarkod));
    edtHZ_Barkod = formkit::lineEdit("edtHZ_Barkod", pnlBarkod);
    barkod->addWidget(edtHZ_Barkod, 1);
    pnlBarkod->hide();
    l->addWidget(pnlBarkod);
    DBGCxStokHareket = shell::createQueryGrid(QStringLiteral("DBGCxStokHareket"), &kalemler(), {}, alan);
    l->addWidget(DBGCxStokHareket, 1);
    return alan;
}

void FaturaGirisKalem::ayrintiSayfasiniKur(QWidget* sayfa) {
    auto* ka = new QHBoxLayout(sayfa);
    ka->setContentsMargins(0, 0, 0, 0);
    pnlKalemAyrinti = formkit::panel("pnlKalemAyrinti", sayfa);
    ka->addWidget(pnlKalemAyrinti);
    auto* kl = new QHBoxLayout(pnlKalemAyrinti);
    auto* kaSol = new QFormLayout;
    edtKA_StokAdi = formkit::lineEdit("edtKA_StokAdi", pnlKalemAyrinti, true);
    edtKA_Aciklama = formkit::lineEdit("edtKA_Aciklama", pnlKalemAyrinti);
    cbKA_KdvDahil = formkit::checkBox("cbKA_KdvDahil", QStringLiteral("KDV Dahil"), pnlKalemAyrinti);
    edtKA_KdvOran = ayrintiSayisi("edtKA_KdvOran", pnlKalemAyrinti);
    formkit::labelledRow(kaSol, "lblKA_StokAdi", QStringLiteral("Stok/Hizmet Adı"), edtKA_StokAdi);
    formkit::labelledRow(kaSol, "lblKA_Aciklama", QStringLiteral("KAlem Açıklaması"), edtKA_Aciklama);
    kaSol->addRow(cbKA_KdvDahil);
    formkit::labelledRow(kaSol, "lblKA_KdvOran", QStringLiteral("KDV Oranı"), edtKA_KdvOran);
    kl->addLayout(kaSol, 1);
    grpTevkifat = formkit::named(new QGroupBox(QStringLiteral("Tevkifat"), pnlKalemAyrinti), "grpTevkifat");
    auto* tv = new QFormLayout(grpTevkifat);
    cbKA_TevkifatKullan =
        formkit::checkBox("cbKA_TevkifatKullan", QStringLiteral("Tevkifat Kullan"), grpTevkifat);
    cbKA_TevkifatKodu = formkit::named(new TLookupComboBox(grpTevkifat), "cbKA_TevkifatKodu");
    edtKA_TevkifatKodu = formkit::lineEdit("edtKA_TevkifatKodu", grpTevkifat, true);
    edtKA_TevkifatAciklama = formkit::lineEdit("edtKA_TevkifatAciklama", grpTevkifat, true);
    edtKA_TevkifatPay = ayrintiSayisi("edtKA_TevkifatPay", grpTevkifat);
    edtKA_TevkifatPayda = ayrintiSayisi("edtKA_TevkifatPayda", grpTevkifat);
    tv->addRow(cbKA_TevkifatKullan);
    formkit::labelledRow(tv, "lblKA_TevkifatKodu", QStringLiteral("Tevkifat Kodu"), cbKA_TevkifatKodu);
    tv->addRow(QString(), edtKA_TevkifatKodu);
    formkit::labelledRow(tv, "lblKA_TevkifatAciklama", QStringLiteral("Açıklama"), edtKA_TevkifatAciklama);
    auto* payPayda = new QHBoxLayout;
    payPayda->addWidget(edtKA_TevkifatPay);
    payPayda->addWidget(formkit::label({}, QStringLiteral("/"), grpTevkifat));
    payPayda->addWidget(edtKA_TevkifatPayda);
    formkit::labelledRow(tv, "lblKA_TevkifatPayPayda", QStringLiteral("Tevkifat Pay/Payda"), payPayda);
    kl->addWidget(grpTevkifat, 1);
    auto* kaSag = new QFormLayout;
    cbKA_IstisnaKodu = formkit::named(new TLookupComboBox(pnlKalemAyrinti), "cbKA_IstisnaKodu");
    edtKA_IstisnaAciklama = formkit::lineEdit("edtKA_IstisnaAciklama", pnlKalemAyrinti, true);
    formkit::labelledRow(kaSag, "lblKA_IstisnaKodu", QStringLiteral("Vergi İstisna Kodu"), cbKA_IstisnaKodu);
    formkit::labelledRow(kaSag, "lblKA_IstisnaAciklama", QStringLiteral("Vergi İstisna Açıklaması"),
                         edtKA_IstisnaAciklama);
    kl->addLayout(kaSag, 1);
}

// ---- the grid and the lines dataset ------------------------------------------------------------

void FaturaGirisKalem::baglan() {
    Query* q = &kalemler();
    for (const char* f : faturakalem::kHsbAdlari)
        q->addCalculatedField(QString::fromLatin1(f), QMetaType::Double);
    q->setOnCalcFields([](Query& satir) {
        if (fonkKontrol != nullptr)
            fonkKontrol->fnkStokHar_Calc(satir);
    });
    q->setUpdateCriteria(Query::UpdateCriteria::Key);
    q->setOnNewRecord([this] {
        m_varsayilanUygulandi = m_form->baslikVar();
        if (m_varsayilanUygulandi)
            faturakalemkural::yeniKalem(kalemler(), *m_form->adoFaturaList);
    });
    q->setBeforePost([this] { kayitOncesi(); });
    connect(q, &Query::afterPost, this, &FaturaGirisKalem::kayitSonrasi);
    // The line details follow the current line from the moment it exists: a new line with its
    // defaults, a stored one, and what is typed into it.
    for (auto signal : {&Query::afterScroll, &Query::afterOpen, &Query::afterClose, &Query::afterCancel,
                        &Query::afterInsert, &Query::afterPost})
        connect(q, signal, this, &FaturaGirisKalem::ayrintiGoster);

    QTableView* table = DBGCxStokHareket->table();
    QFont font = table->font();
    font.setPointSize(14);
    table->setFont(font);
    DBGCxStokHareket->options().dataRowHeight = 35;
    DBGCxStokHareket->applyOptions();
    // Eight lines at the least, whatever the tabs above and below would take (a horizontal scroll
    // bar counted in): the splitter takes the room from them.
    DBGCxStokHareket->setMinimumHeight(
        table->horizontalHeader()->sizeHint().height() + 8 * table->verticalHeader()->defaultSectionSize() +
        2 * table->frameWidth() + DBGCxStokHareket->footer()->sizeHint().height() +
        table->horizontalScrollBar()->sizeHint().height());
    // A line that came from a waybill is not typed into.
    DBGCxStokHareket->model()->setRowEditable(
        [this](int sr) { return !faturakalemkural::irsaliyeKalemi(kalemler(), sr); });
    shell::setNewItemRow(DBGCxStokHareket, [this] { yeni(); });
    // A new line shows its money as it is typed: the typed unit into the base unit at once (the
    // screen rule reads the base unit), as the post would do it.
    connect(
        DBGCxStokHareket->model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
            Query* q = &kalemler();
            if (m_form->m_gosteriliyor || q->state() != Query::State::Insert ||
                from.row() != DBGCxStokHareket->model()->insertRow())
                return;
            m_form->m_gosteriliyor = true;
            faturakalemkural::ikinciBirimdenTemele(*q); // a refused factor is said when the line is stored
            m_form->m_gosteriliyor = false;
            ayrintiGoster();
        });
    table->installEventFilter(this);
    kolonlar();
    // The line details write into the current line.
    connect(edtKA_Aciklama, &QLineEdit::editingFinished, this, [this] {
        if (edtKA_Aciklama->isModified())
            ayrintiDegeri(QStringLiteral("ACIKLAMA"), edtKA_Aciklama->text());
    });
    connect(cbKA_KdvDahil, &QCheckBox::clicked, this,
            [this](bool on) { ayrintiDegeri(QStringLiteral("KDVDAHIL"), on); });
    connect(cbKA_TevkifatKullan, &QCheckBox::clicked, this,
            [this](bool on) { ayrintiDegeri(QStringLiteral("TEVKIFATKULLAN"), on); });
    const auto sayi = [this](QDoubleSpinBox* e, const char* field) {
        const QString f = QString::fromLatin1(field);
        connect(e, &QDoubleSpinBox::editingFinished, this, [this, e, f] {
            if (kalemler().isOpen() && !kalemler().isEmpty() &&
                fnk_VarToFloatDef(kalemler().value(f), 0.0) != e->value())
                ayrintiDegeri(f, e->value());
        });
    };
    sayi(edtKA_KdvOran, "KDVORAN");
    sayi(edtKA_TevkifatPay, "TEVKIFATPAYORAN");
    sayi(edtKA_TevkifatPayda, "TEVKIFATPAYDAORAN");
    connect(cbKA_TevkifatKodu, &QComboBox::activated, this, [this] {
        if (!m_form->m_gosteriliyor && kalemler().isOpen() && !kalemler().isEmpty())
            tevkifatKoduSecimi(cbKA_TevkifatKodu->keyValue());
    });
    connect(cbKA_IstisnaKodu, &QComboBox::activated, this, [this] {
        if (!m_form->m_gosteriliyor && kalemler().isOpen() && !kalemler().isEmpty())
            istisnaKoduSecimi(cbKA_IstisnaKodu->keyValue());
    });
    // Enter moves on to the next field, as everywhere on the form.
    for (QWidget* w : std::initializer_list<QWidget*>{
             edtKA_Aciklama, cbKA_KdvDahil, edtKA_KdvOran, cbKA_TevkifatKullan, cbKA_TevkifatKodu,
             edtKA_TevkifatPay, edtKA_TevkifatPayda, cbKA_IstisnaKodu})
        w->installEventFilter(m_form);
    edtHZ_Barkod->installEventFilter(this);
}

void FaturaGirisKalem::kolonlar() {
    const shell::AyarStore& ayar = shell::ayarStore();
    const auto kolon = [](const char* field, const QString& caption, int width, bool visible = true) {
        GridColumn c = shell::gridColumn(caption, QString::fromLatin1(field), width);
        c.visible = visible;
        return c;
    };
    const auto bicimli = [&](GridColumn c, const QString& format) {
        c.displayFormat = format;
        return c;
    };
    const auto hesap = [&](const char* field, const QString& caption, int width) {
        GridColumn c = bicimli(kolon(field, caption, width), ayar.tutarFormati());
        c.calculated = true;
        c.readOnly = true;
        c.filtering = false;
        return c;
    };
    const auto onay = [&](const char* field, const QString& caption, int width, bool visible) {
        GridColumn c = kolon(field, caption, width, visible);
        c.kind = ColumnKind::Check;
        return c;
    };
    // A cell editor shows the widest value it usually takes, in the grid's own 14-point font.
    const QFontMetrics fm(DBGCxStokHareket->table()->font());
    const auto sigar = [&fm](const char* ornek, int ek = 0) {
        return fm.horizontalAdvance(QString::fromLatin1(ornek)) + 16 + ek;
    };
    const int elips = fm.horizontalAdvance(QStringLiteral("...")) + 14; // the "..." of "İSK1 %"
    GridColumn birim = kolon("STOKBIRIM2", QStringLiteral("BİRİM"), std::max(80, sigar("KOLI", 24)));
    GridColumn islem = kolon("ISLEMKODU", QStringLiteral("İŞLEM TÜRÜ"), 80, false);
    islem.kind = ColumnKind::Lookup;
    islem.lookupItems = {{0, QStringLiteral("SATIŞ")}, {1, QStringLiteral("ALIŞ")}};
    islem.readOnly = true;
    QList<GridColumn> columns{
        kolon("STOKADI", QStringLiteral("STOK ADI"), 240),
        bicimli(kolon("MIKTAR2", QStringLiteral("MİKTAR"), std::max(80, sigar("99.999,999"))),
                ayar.miktarFormati()),
        birim,
        bicimli(kolon("BFIYAT2", QStringLiteral("BİRİM FİYAT"), std::max(100, sigar("9.999.999,99"))),
                ayar.tutarFormati()),
        onay("KDVDAHIL", QStringLiteral("KDV Dahil"), 60, true),
        bicimli(kolon("KDVORAN", QStringLiteral("KDV %"), std::max(60, sigar("100,00"))),
                ayar.yuzdeFormati()),
        hesap("HSB_KDVTutar", QStringLiteral("KDV TUTAR"), 100),
        hesap("HSB_AraToplam_KDVHaric", QStringLiteral("ARA TOPLAM"), 110),
        bicimli(kolon("ISKORAN1", QStringLiteral("İSK1 %"), std::max(70, sigar("100,00", elips))),
                ayar.yuzdeFormati()),
        hesap("HSB_KalemIskToplamTutar", QStringLiteral("İSKONTO TUTAR"), 100),
        hesap("HSB_NetTutar", QStringLiteral("NET TUTAR"), 110),
        kolon("STOKKODUTXT", QStringLiteral("STOK KODU"), 100, false),
        bicimli(kolon("MIKTAR", QStringLiteral("TEMEL MİKTAR"), 80, false), ayar.miktarFormati()),
        kolon("STOKBIRIM", QStringLiteral("TEMEL BİRİM"), 80, false),
        bicimli(kolon("BFIYAT", QStringLiteral("TEMEL B. FİYAT"), 100, false), ayar.tutarFormati()),
        kolon("EVRAKNO", QStringLiteral("EVRAK NO"), 90, false),
        islem,
        kolon("TARIH", QStringLiteral("TARİH"), 80, false),
        kolon("UNVAN", QStringLiteral("CARİ UNVAN"), 160, false),
        kolon("ACIKLAMA", QStringLiteral("  AÇIKLAMA"), 160, false),
        kolon("PARABIRIMID", QStringLiteral("P.B."), 40, false),
        onay("TEVKIFATKULLAN", QStringLiteral("TEVKİFAT KULLAN"), 60, false),
        kolon("TEVKIFAT_KODU", QStringLiteral("TEVK.KODU"), 60, false),
        kolon("TEVKIFATPAYORAN", QStringLiteral("TEVK. PAY"), 50, false),
        kolon("TEVKIFATPAYDAORAN", QStringLiteral("TEVK. PAYDA"), 50, false),
        kolon("DEPOADI", QStringLiteral("DEPO ADI"), 100, false),
        kolon("STOKBIRIMKODU2", QStringLiteral("2.Birim Kodu"), 60, false),
        kolon("STOKBIRIM2_KATSAYI", QStringLiteral("Birim Katsayı"), 60, false),
        kolon("STOKBIRIM2_KATSAYIISLEMKODU", QStringLiteral("Birim İşlem"), 50, false),
        kolon("OZELKOD1", QStringLiteral("1.ÖZEL KOD"), 80, false),
        kolon("OZELKOD2", QStringLiteral("2.ÖZEL KOD"), 80, false),
        kolon("OZELKOD3", QStringLiteral("3.ÖZEL KOD"), 80, false)};
    for (int i = 1; i <= 5; ++i) {
        GridColumn ek = kolon("", QStringLiteral("EK BİLGİ %1").arg(i), 100, false);
        ek.fieldName = QStringLiteral("JNSTK_EKALAN%1").arg(i);
        ek.readOnly = true;
        columns.append(ek);
    }
    // Money the stored rule keeps, and what the line's keys are: shown, never typed.
    for (GridColumn& c : columns)
        if (c.fieldName == QLatin1String("EVRAKNO") || c.fieldName == QLatin1String("TARIH") ||
            c.fieldName == QLatin1String("UNVAN") || c.fieldName == QLatin1String("PARABIRIMID") ||
            c.fieldName == QLatin1String("STOKBIRIM") || c.fieldName == QLatin1String("STOKBIRIMKODU2") ||
            c.fieldName == QLatin1String("STOKBIRIM2_KATSAYI") ||
            c.fieldName == QLatin1String("STOKBIRIM2_KATSAYIISLEMKODU") ||
            c.fieldName == QLatin1String("DEPOADI"))
            c.readOnly = true;
    DBGCxStokHareket->setColumns(columns);
    const int isk = DBGCxStokHareket->model()->columnOfField(QStringLiteral("ISKORAN1"));
    if (isk >= 0 && DBGCxStokHareket->table()->itemDelegateForColumn(isk) == nullptr)
        DBGCxStokHareket->table()->setItemDelegateForColumn(
            isk, new IskontoDelegate([this] { iskontoTutari(); }, DBGCxStokHareket->table()));
    for (const char* alan :
         {"MIKTAR2", "BFIYAT2", "KDVORAN", "MIKTAR", "BFIYAT", "TEVKIFATPAYORAN", "TEVKIFATPAYDAORAN"}) {
        const int sutun = DBGCxStokHareket->model()->columnOfField(QString::fromLatin1(alan));
        if (sutun >= 0 && DBGCxStokHareket->table()->itemDelegateForColumn(sutun) == nullptr)
            DBGCxStokHareket->table()->setItemDelegateForColumn(sutun,
                                                                new SayiDelegate(DBGCxStokHareket->table()));
    }
    const int brm = DBGCxStokHareket->model()->columnOfField(QStringLiteral("STOKBIRIM2"));
    if (brm >= 0 && DBGCxStokHareket->table()->itemDelegateForColumn(brm) == nullptr)
        DBGCxStokHareket->table()->setItemDelegateForColumn(
            brm, new BirimDelegate([this](int satir) { return birimAdlari(satir); },
                                   [this](int satir) { return birimKalemi(satir); },
                                   [this](int kalem, int secim) { birimSecildi(kalem, secim); },
                                   DBGCxStokHareket->table()));
}

void FaturaGirisKalem::ac() {
    Query* q = &kalemler();
    q->close();
    if (FonkDB == nullptr)
        return;
    faturakalemkural::kalemlerHazirla(*q, m_form->faturaId());
    if (!FonkDB->fnk_tblOPEN(q))
        return;
    birimListesi(q->isEmpty() ? 0 : intOf(q->value(QStringLiteral("STOKID"))));
    if (q->isEmpty() && m_form->kayitli() && m_form->cariId() != 0)
        yeni();
    m_form->tmrBakiyeHesapla->start();
}

void FaturaGirisKalem::hucreEditorunuKapat() {
    DBGCxStokHareket->closeCellEditor();
}

void FaturaGirisKalem::yeni() {
    Query* q = &kalemler();
    if (!q->isOpen() || !m_form->kayitli() || m_form->cariId() == 0)
        return;
    // A new line nobody typed into yet is the new line; a typed one is posted first.
    const bool bosYeni = q->state() == Query::State::Insert && !q->modified();
    // 1. and 2.
    if (!m_form->fnk_FaturaKontrol() || !m_form->baslikKaydet()) {
        if (bosYeni)
            q->cancel();
        return;
    }
    if (!bosYeni) {
        // The editor of the current cell goes before the lines change under it; left open, the
        // grid loses track of it and it stays on screen over the row it was typed in.
        hucreEditorunuKapat();
        // 3. The defaults come with the row; a row without them is no line of this invoice.
        try {
            q->append();
        } catch (const DbError& e) {
            platform::dialogs::showMessage(e.message(), DialogType::Error);
            return;
        }
        if (!m_varsayilanUygulandi) {
            q->cancel();
            return;
        }
    }
    const int row = DBGCxStokHareket->model()->insertRow();
    if (row >= 0)
        DBGCxStokHareket->table()->setCurrentIndex(DBGCxStokHareket->model()->index(row, 0));
}

bool FaturaGirisKalem::birimDonusumu(Query& kalem, bool ikinciBirimden) {
    const QString hata = ikinciBirimden ? faturakalemkural::ikinciBirimdenTemele(kalem)
                                        : faturakalemkural::temeldenIkinciBirime(kalem);
    uyar(hata);
    return hata.isEmpty();
}

void FaturaGirisKalem::kayitOncesi() {
    Query& q = kalemler();
    // The typed unit is converted into the other one before the row is stored; a unit whose factor
    // is refused (said already) keeps the whole row from being stored.
    const faturakalemkural::YazilanBirim yazilan = faturakalemkural::yazilanBirim(q);
    if (yazilan != faturakalemkural::YazilanBirim::Yok &&
        !birimDonusumu(q, yazilan == faturakalemkural::YazilanBirim::Ikinci))
        throw DbError(QStringLiteral("Miktar ve fiyat kaydedilmedi."));
    // The line as it will be stored: rates in their range (a VAT rate below 0 would turn the VAT
    // into a discount) and every amount within the limit, or nothing of it is stored.
    QString hata = faturakalemkural::kalemTutarHatasi(q);
    if (hata.isEmpty())
        hata = faturatoplam::faturaToplamiHatasi(
            m_form->faturaId(), intOf(q.value(QStringLiteral("CARIHAREKETID"))), faturakalemkural::girdi(q));
    if (!hata.isEmpty())
        throw DbError(hata);
    faturakalemkural::kayitOncesi(q);
}

void FaturaGirisKalem::kayitSonrasi() {
    // The post stored the line with its money and the row on screen holds it.
    m_form->tmrBakiyeHesapla->start();
}

void FaturaGirisKalem::ayrintiGoster() {
    const bool var = satirVar();
    const bool gosteriliyor = m_form->m_gosteriliyor;
    m_form->m_gosteriliyor = true;
    // Each control of the line details and the column it shows.
    const std::pair<QWidget*, const char*> alanlar[] = {
        {edtKA_StokAdi, "STOKADI"},
        {edtKA_Aciklama, "ACIKLAMA"},
        {cbKA_KdvDahil, "KDVDAHIL"},
        {edtKA_KdvOran, "KDVORAN"},
        {cbKA_TevkifatKullan, "TEVKIFATKULLAN"},
        {cbKA_TevkifatKodu, "TEVKIFAT_KODU"},
        {edtKA_TevkifatKodu, "TEVKIFAT_KODU"},
        {edtKA_TevkifatAciklama, "TEVKIFATACIKLAMA"},
        {edtKA_TevkifatPay, "TEVKIFATPAYORAN"},
        {edtKA_TevkifatPayda, "TEVKIFATPAYDAORAN"},
        {cbKA_IstisnaKodu, "KDVISTISNAKODU"},
        {edtKA_IstisnaAciklama, "KDVISTISNAKODUACIKLAMA"},
    };
    for (const auto& [editor, alan] : alanlar)
        faturagiris::degerGoster(editor, var ? kalemler().value(QString::fromLatin1(alan)) : QVariant());
    m_form->m_gosteriliyor = gosteriliyor;
}

void FaturaGirisKalem::ayrintiDegeri(const QString& field, const QVariant& value) {
    Query* q = &kalemler();
    if (m_form->m_gosteriliyor || !satirVar())
        return;
    // An edit of a waybill's line that starts anyway is given up at once.
    if (q->state() != Query::State::Insert && faturakalemkural::irsaliyeKalemi(*q, q->recNo())) {
        if (q->state() == Query::State::Edit)
            q->cancel();
        ayrintiGoster();
        return;
    }
    try {
        q->edit();
        q->setValue(field, value);
        if (q->state() == Query::State::Edit)
            q->post();
    } catch (const DbError& e) {
        if (q->state() == Query::State::Edit)
            q->cancel();
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
    ayrintiGoster();
}

void FaturaGirisKalem::yenidenAc(int cariHareketId) {
    ac();
    kalemler().locate(QStringLiteral("CARIHAREKETID"), cariHareketId);
    m_form->tmrBakiyeHesapla->start();
}

void FaturaGirisKalem::sil() {
    if (!m_form->fnk_FaturaKontrol())
        return;
    Query* q = &kalemler();
    if (!q->isOpen())
        return;
    if (q->state() == Query::State::Insert) {
        q->cancel(); // the line being typed is not stored yet
        return;
    }
    if (q->isEmpty())
        return;
    if (faturakalemkural::irsaliyeKalemi(*q, q->recNo())) {
        platform::dialogs::showMessage(faturakalemkural::irsaliyeKalemiSilinemez(), DialogType::Warning);
        m_form->pgAltBilgi->setCurrentWidget(m_form->tab_irsaliyeler);
        return;
    }
    // Only "Evet" deletes: a question closed without an answer is no consent.
    if (!evetMi(faturakalemkural::silmeSorusu()))
        return;
    const int id = intOf(q->value(QStringLiteral("CARIHAREKETID")));
    const transaction::YazmaSonucu sonuc = faturakalemkural::kalemSil(id);
    if (!sonuc.ok) {
        uyar(sonuc.mesaj);
        return;
    }
    yenidenAc(id);
}

// ---- rules that edit the current line ----------------------------------------------------------

void FaturaGirisKalem::duzenle(Query& kalem, const std::function<QString()>& kural) {
    const bool yeni = kalem.state() == Query::State::Insert;
    try {
        kalem.edit();
        const QString hata = kural();
        if (!hata.isEmpty()) {
            if (!yeni)
                kalem.cancel();
            uyar(hata);
            return;
        }
        if (!yeni)
            kalem.post();
    } catch (const DbError& e) {
        if (!yeni && kalem.state() == Query::State::Edit)
            kalem.cancel();
        platform::dialogs::showMessage(e.message(), DialogType::Error);
    }
}

void FaturaGirisKalem::iskontoTutari() {
    if (!satirVar())
        return;
    QString tutar = QStringLiteral("0");
    if (!platform::dialogs::inputBox(QStringLiteral("İskonto Tutar"),
                                     QStringLiteral("İskontoyu Tutar Olarak Girin"), tutar))
        return;
    Query& kalem = kalemler();
    duzenle(kalem, [&] { return faturakalemkural::iskontoTutariUygula(kalem, tutar); });
}

void FaturaGirisKalem::tevkifatKodlariAc() {
    faturakalemkural::tevkifatKodlariAc(*m_form->adoTevkifatKodList);
    kodListesiBagla(cbKA_TevkifatKodu, m_form->adoTevkifatKodList);
    ayrintiGoster();
}

void FaturaGirisKalem::istisnaKodlariAc() {
    faturakalemkural::istisnaKodlariAc(*m_form->adoVergiIstisnaKodList);
    kodListesiBagla(cbKA_IstisnaKodu, m_form->adoVergiIstisnaKodList);
    ayrintiGoster();
}

void FaturaGirisKalem::tevkifatKoduSecimi(const QVariant& kod) {
    Query* liste = m_form->adoTevkifatKodList;
    if (kod.isNull() || !liste->isOpen() || !liste->locate(QStringLiteral("kodu"), kod))
        return;
    Query& kalem = kalemler();
    duzenle(kalem, [&] {
        faturakalemkural::tevkifatKoduSec(kalem, *liste);
        return QString();
    });
    ayrintiGoster();
}

void FaturaGirisKalem::istisnaKoduSecimi(const QVariant& kod) {
    Query* liste = m_form->adoVergiIstisnaKodList;
    const bool secildi = !kod.isNull() && !kod.toString().isEmpty() && liste->isOpen() &&
                         liste->locate(QStringLiteral("kodu"), kod);
    Query& kalem = kalemler();
    duzenle(kalem, [&] {
        faturakalemkural::istisnaKoduSec(kalem, secildi ? liste : nullptr);
        return QString();
    });
    ayrintiGoster();
}

// ---- the units ---------------------------------------------------------------------------------

void FaturaGirisKalem::birimListesi(int stokId) {
    faturakalemkural::birimListesiAc(*m_form->adoStokBirimSec, stokId);
}

int FaturaGirisKalem::birimKalemi(int gridSatiri) const {
    Query* q = &kalemler();
    platform::grid::DatasetModel* m = DBGCxStokHareket->model();
    if (!q->isOpen())
        return -1;
    if (gridSatiri >= 0 && gridSatiri == m->insertRow())
        return q->state() == Query::State::Insert ? 0 : -1;
    const int sr = m->sourceRow(gridSatiri);
    const int id = sr < 0 ? 0 : intOf(q->cell(sr, q->fieldIndex(QStringLiteral("CARIHAREKETID"))));
    return id > 0 ? id : -1;
}

std::optional<int> FaturaGirisKalem::birimStokId(int kalem) const {
    Query* q = &kalemler();
    if (kalem == 0)
        return q->state() == Query::State::Insert
                   ? std::optional<int>(intOf(q->value(QStringLiteral("STOKID"))))
                   : std::nullopt;
    const int key = q->fieldIndex(QStringLiteral("CARIHAREKETID"));
    for (int sr = 0; sr < q->recordCount(); ++sr)
        if (intOf(q->cell(sr, key)) == kalem)
            return intOf(q->cell(sr, q->fieldIndex(QStringLiteral("STOKID"))));
    return std::nullopt;
}

QStringList FaturaGirisKalem::birimAdlari(int gridSatiri) {
    QStringList adlar;
    // The units of the line the editor is on, whichever row the dataset stands on.
    const int kalem = birimKalemi(gridSatiri);
    const std::optional<int> stokId = kalem < 0 ? std::nullopt : birimStokId(kalem);
    if (!stokId)
        return adlar;
    birimListesi(*stokId);
    Query* liste = m_form->adoStokBirimSec;
    if (!liste->isOpen())
        return adlar;
    for (int i = 0; i < liste->recordCount(); ++i) {
        liste->setRecNo(i);
        adlar << liste->value(QStringLiteral("STOKBIRIM")).toString();
    }
    return adlar;
}

void FaturaGirisKalem::birimSecildi(int kalem, int satir) {
    Query* q = &kalemler();
    if (!q->isOpen() || kalem < 0)
        return;
    const bool yeni = kalem == 0;
    if (yeni && q->state() != Query::State::Insert)
        return; // the new line it was offered for is gone
    if (!yeni) {
        // The choice goes to the line it was offered for: that line becomes the current one (a
        // line being typed elsewhere is posted first, as leaving it does).
        if (q->state() == Query::State::Insert || intOf(q->value(QStringLiteral("CARIHAREKETID"))) != kalem) {
            try {
                if (!q->locate(QStringLiteral("CARIHAREKETID"), kalem))
                    return;
            } catch (const DbError& e) {
                platform::dialogs::showMessage(e.message(), DialogType::Error);
                return;
            }
        }
        if (q->state() == Query::State::Insert || intOf(q->value(QStringLiteral("CARIHAREKETID"))) != kalem ||
            faturakalemkural::irsaliyeKalemi(*q, q->recNo()))
            return;
    }
    // The list again for that line's card, so the chosen row is one of its own units.
    const std::optional<int> stokId = birimStokId(kalem);
    if (!stokId)
        return;
    birimListesi(*stokId);
    Query* liste = m_form->adoStokBirimSec;
    if (!liste->isOpen() || satir < 0 || satir >= liste->recordCount())
        return;
    liste->setRecNo(satir);
    const faturakalemkural::Birim secilen = faturakalemkural::birim(*liste);
    duzenle(*q, [&] { return faturakalemkural::birimSec(*q, secilen); });
    // A stored line was posted and the grid rebuilt: back to its unit cell, its editor with the
    // focus, so the next Tab goes on to the price.
    platform::grid::DatasetModel* m = DBGCxStokHareket->model();
    QTableView* t = DBGCxStokHareket->table();
    const int row = yeni ? m->insertRow() : m->rowOfSource(q->recNo());
    const QModelIndex birim = m->index(row, m->columnOfField(QStringLiteral("STOKBIRIM2")));
    if (birim.isValid() && t->currentIndex() != birim) {
        t->setCurrentIndex(birim);
        t->edit(birim);
    }
}

// ---- barcode -----------------------------------------------------------------------------------

void FaturaGirisKalem::barkodPaneli() {
    pnlBarkod->setVisible(pnlBarkod->isHidden());
    if (!pnlBarkod->isHidden())
        edtHZ_Barkod->setFocus();
}

bool FaturaGirisKalem::barkodTusu(QKeyEvent* key) {
    if (key->text() == QLatin1String("+"))
        return true; // the scanner's suffix, never part of a barcode
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        barkodGir();
        return true;
    }
    return false;
}

void FaturaGirisKalem::barkodGir() {
    if (!m_form->fnk_FaturaKontrol())
        return;
    const QString barkod = edtHZ_Barkod->text();
    if (!barkod.isEmpty()) {
        edtHZ_Barkod->clear();
        const int id = fonkKontrol == nullptr
                           ? 0
                           : fonkKontrol->fnk_KalemEkle(*m_form->adoFaturaList, QMetaType::QString,
                                                        QStringLiteral("Barkod"), barkod,
                                                        QStringLiteral("FATURA"), QStringLiteral("UPDATE"));
        if (id != 0)
            yenidenAc(id);
    }
    edtHZ_Barkod->setFocus();
}

bool FaturaGirisKalem::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == edtHZ_Barkod)
        return barkodTusu(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusIn && watched == DBGCxStokHareket->table()) {
        // Only an invoice without lines gets its first line here: the focus comes back to the grid
        // after every cell edit, and a new line then would post the line being typed and move away.
        const Query& q = kalemler();
        if (q.isOpen() && q.isEmpty() && q.state() == Query::State::Browse)
            yeni();
    }
    return QObject::eventFilter(watched, event);
}

// ---- work being typed --------------------------------------------------------------------------

void FaturaGirisKalem::hucreyiYaz() {
    QTableView* t = DBGCxStokHareket->table();
    const QModelIndex hucre = t->currentIndex();
    if (hucre.isValid() && t->isPersistentEditorOpen(hucre))
        if (QWidget* editor = t->indexWidget(hucre))
            t->itemDelegateForIndex(hucre)->setModelData(editor, t->model(), hucre);
}

bool FaturaGirisKalem::yaziliyor() const {
    const Query& q = kalemler();
    return q.isOpen() &&
           (q.state() == Query::State::Edit || (q.state() == Query::State::Insert && q.modified()));
}

void FaturaGirisKalem::birak() {
    hucreEditorunuKapat();
    Query& q = kalemler();
    if (q.isOpen() && q.isEditing())
        q.cancel();
}

bool FaturaGirisKalem::kaydet() {
    Query& q = kalemler();
    if (!q.isOpen())
        return true;
    try {
        if (q.state() == Query::State::Insert && !q.modified())
            q.cancel(); // a new line nobody typed into is no line
        else if (q.isEditing())
            q.post();
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return false;
    }
    return true;
}
