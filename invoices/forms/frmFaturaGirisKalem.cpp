// The lines of the open invoice: the lines dataset and its grid, the new line and its triggers,
// the lines that came from a waybill, the line details tab and the barcode box.

#include "invoices/forms/frmFaturaGiris.h"

#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaKalem.h"
#include "invoices/FaturaKalemKural.h"
#include "invoices/fonkKontrol.h"
#include "platform/db/CellValue.h"
#include "platform/db/DbError.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/RecordSet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "platform/locale/Locale.h"
#include "platform/locale/TurkishNumber.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <optional>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;

namespace {

int intOf(const QVariant& v) {
    return fnk_VarToIntDef(v, 0);
}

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

} // namespace

void TfrmFaturaGiris::kalemGridKur() {
    for (const char* f : faturakalem::kHsbAdlari)
        adoStokHareket->addCalculatedField(QString::fromLatin1(f), QMetaType::Double);
    adoStokHareket->setOnCalcFields([](Query& q) {
        if (fonkKontrol != nullptr)
            fonkKontrol->fnkStokHar_Calc(q);
    });
    adoStokHareket->setUpdateCriteria(Query::UpdateCriteria::Key);
    adoStokHareket->setOnNewRecord(
        [this] { m_kalemVarsayilanUygulandi = kuralYeniKalemVarsayilanlari(*adoStokHareket); });
    adoStokHareket->setBeforePost([this] { kalemKayitOncesi(); });
    connect(adoStokHareket, &Query::afterPost, this, &TfrmFaturaGiris::kalemKayitSonrasi);
    // The line details follow the current line from the moment it exists: a new line with its
    // defaults, a stored one, and what is typed into it.
    for (auto signal : {&Query::afterScroll, &Query::afterOpen, &Query::afterClose, &Query::afterCancel,
                        &Query::afterInsert, &Query::afterPost})
        connect(adoStokHareket, signal, this, &TfrmFaturaGiris::kalemAyrintiGoster);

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
    DBGCxStokHareket->model()->setRowEditable([this](int sr) { return !irsaliyeKalemi(sr); });
    shell::setNewItemRow(DBGCxStokHareket, [this] { yeniKalem(); });
    // A new line shows its money as it is typed: the typed unit into the base unit at once (the
    // screen rule reads the base unit), as the post would do it.
    connect(
        DBGCxStokHareket->model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
            Query* q = adoStokHareket;
            if (m_gosteriliyor || q->state() != Query::State::Insert ||
                from.row() != DBGCxStokHareket->model()->insertRow())
                return;
            m_gosteriliyor = true;
            faturakalemkural::ikinciBirimdenTemele(*q); // a refused factor is said when the line is stored
            m_gosteriliyor = false;
            kalemAyrintiGoster();
        });
    table->installEventFilter(this);
    kalemKolonlari();
    // The line details write into the current line.
    connect(edtKA_Aciklama, &QLineEdit::editingFinished, this, [this] {
        if (edtKA_Aciklama->isModified())
            kalemDegeri(QStringLiteral("ACIKLAMA"), edtKA_Aciklama->text());
    });
    connect(cbKA_KdvDahil, &QCheckBox::clicked, this,
            [this](bool on) { kalemDegeri(QStringLiteral("KDVDAHIL"), on); });
    connect(cbKA_TevkifatKullan, &QCheckBox::clicked, this,
            [this](bool on) { kalemDegeri(QStringLiteral("TEVKIFATKULLAN"), on); });
    const auto sayi = [this](QDoubleSpinBox* e, const char* field) {
        const QString f = QString::fromLatin1(field);
        connect(e, &QDoubleSpinBox::editingFinished, this, [this, e, f] {
            if (adoStokHareket->isOpen() && !adoStokHareket->isEmpty() &&
                fnk_VarToFloatDef(adoStokHareket->value(f), 0.0) != e->value())
                kalemDegeri(f, e->value());
        });
    };
    sayi(edtKA_KdvOran, "KDVORAN");
    sayi(edtKA_TevkifatPay, "TEVKIFATPAYORAN");
    sayi(edtKA_TevkifatPayda, "TEVKIFATPAYDAORAN");
    connect(cbKA_TevkifatKodu, &QComboBox::activated, this, [this] {
        if (!m_gosteriliyor && adoStokHareket->isOpen() && !adoStokHareket->isEmpty())
            kuralTevkifatKoduSecimi(*adoStokHareket, cbKA_TevkifatKodu->keyValue());
    });
    connect(cbKA_IstisnaKodu, &QComboBox::activated, this, [this] {
        if (!m_gosteriliyor && adoStokHareket->isOpen() && !adoStokHareket->isEmpty())
            kuralIstisnaKoduSecimi(*adoStokHareket, cbKA_IstisnaKodu->keyValue());
    });
    for (QWidget* w : std::initializer_list<QWidget*>{
             edtKA_Aciklama, cbKA_KdvDahil, edtKA_KdvOran, cbKA_TevkifatKullan, cbKA_TevkifatKodu,
             edtKA_TevkifatPay, edtKA_TevkifatPayda, cbKA_IstisnaKodu})
        w->installEventFilter(this);
    edtHZ_Barkod->installEventFilter(this);
}

void TfrmFaturaGiris::kalemKolonlari() {
    const shell::AyarStore& ayar = shell::ayarStore();
    const auto kolon = [](const char* field, const QString& caption, int width, bool visible = true) {
        GridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.caption = caption;
        c.width = width;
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
            isk, new IskontoDelegate([this] { btnIsk1TutarClick(); }, DBGCxStokHareket->table()));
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

void TfrmFaturaGiris::BTNAcFtHareket() {
    Query* q = adoStokHareket;
    q->close();
    if (FonkDB == nullptr)
        return;
    faturakalemkural::kalemlerHazirla(*q, faturaId());
    if (!FonkDB->fnk_tblOPEN(q))
        return;
    kuralBirimListesi(q->isEmpty() ? 0 : intOf(q->value(QStringLiteral("STOKID"))));
    if (q->isEmpty() && kayitli() && cariId() != 0)
        yeniKalem();
    tmrBakiyeHesapla->start();
}

bool TfrmFaturaGiris::irsaliyeKalemi(int sourceRow) const {
    const int f = adoStokHareket->fieldIndex(QStringLiteral("IRSALIYEID"));
    return f >= 0 && intOf(adoStokHareket->cell(sourceRow, f)) != 0;
}

void TfrmFaturaGiris::yeniKalem() {
    Query* q = adoStokHareket;
    if (!q->isOpen() || !kayitli() || cariId() == 0)
        return;
    // A new line nobody typed into yet is the new line; a typed one is posted first.
    const bool bosYeni = q->state() == Query::State::Insert && !q->modified();
    // 1. and 2.
    if (!fnk_FaturaKontrol() || !baslikKaydet()) {
        if (bosYeni)
            q->cancel();
        return;
    }
    if (!bosYeni) {
        // The editor of the current cell goes before the lines change under it; left open, the
        // grid loses track of it and it stays on screen over the row it was typed in.
        QTableView* t = DBGCxStokHareket->table();
        if (t->currentIndex().isValid() && t->isPersistentEditorOpen(t->currentIndex()))
            t->closePersistentEditor(t->currentIndex());
        // 3. The defaults come with the row; a row without them is no line of this invoice.
        try {
            q->append();
        } catch (const DbError& e) {
            platform::dialogs::showMessage(e.message(), DialogType::Error);
            return;
        }
        if (!m_kalemVarsayilanUygulandi) {
            q->cancel();
            return;
        }
    }
    const int row = DBGCxStokHareket->model()->insertRow();
    if (row >= 0)
        DBGCxStokHareket->table()->setCurrentIndex(DBGCxStokHareket->model()->index(row, 0));
}

void TfrmFaturaGiris::btnYeniKalemClick() {
    yeniKalem();
}

void TfrmFaturaGiris::kalemKayitOncesi() {
    Query& q = *adoStokHareket;
    // Which side of the units was typed: the stored row against the buffer.
    const auto degisti = [&](const char* field) {
        if (q.state() == Query::State::Insert)
            return false;
        const QString f = QString::fromLatin1(field);
        const QVariant eski = q.cell(q.recNo(), q.fieldIndex(f));
        const QVariant yeni = q.value(f);
        return eski.isNull() != yeni.isNull() || eski.toString() != yeni.toString();
    };
    const bool ikinci = q.state() == Query::State::Insert || degisti("MIKTAR2") || degisti("BFIYAT2") ||
                        degisti("STOKBIRIM2_STOK_EKBIRIMID");
    const bool temel = degisti("MIKTAR") || degisti("BFIYAT");
    // The typed unit is converted into the other one before the row is stored; a unit whose factor
    // is refused (said already) keeps the whole row from being stored.
    if ((ikinci || temel) && !kuralBirimDonusumu(q, ikinci))
        throw DbError(QStringLiteral("Miktar ve fiyat kaydedilmedi."));
    kuralKalemKayitOncesi(q);
}

void TfrmFaturaGiris::kalemKayitSonrasi() {
    // The post stored the line with its money and the row on screen holds it.
    tmrBakiyeHesapla->start();
}

void TfrmFaturaGiris::kalemAyrintiGoster() {
    Query* q = adoStokHareket;
    const bool var = q->isOpen() && (!q->isEmpty() || q->state() == Query::State::Insert);
    const auto v = [&](const char* f) { return var ? q->value(QString::fromLatin1(f)) : QVariant(); };
    const bool gosteriliyor = m_gosteriliyor;
    m_gosteriliyor = true;
    edtKA_StokAdi->setText(v("STOKADI").toString());
    edtKA_Aciklama->setText(v("ACIKLAMA").toString());
    edtKA_Aciklama->setModified(false);
    cbKA_KdvDahil->setChecked(v("KDVDAHIL").toBool());
    edtKA_KdvOran->setValue(fnk_VarToFloatDef(v("KDVORAN"), 0.0));
    cbKA_TevkifatKullan->setChecked(v("TEVKIFATKULLAN").toBool());
    cbKA_TevkifatKodu->setKeyValue(v("TEVKIFAT_KODU"));
    edtKA_TevkifatKodu->setText(v("TEVKIFAT_KODU").toString());
    edtKA_TevkifatAciklama->setText(v("TEVKIFATACIKLAMA").toString());
    edtKA_TevkifatPay->setValue(fnk_VarToFloatDef(v("TEVKIFATPAYORAN"), 0.0));
    edtKA_TevkifatPayda->setValue(fnk_VarToFloatDef(v("TEVKIFATPAYDAORAN"), 0.0));
    cbKA_IstisnaKodu->setKeyValue(v("KDVISTISNAKODU"));
    edtKA_IstisnaAciklama->setText(v("KDVISTISNAKODUACIKLAMA").toString());
    m_gosteriliyor = gosteriliyor;
}

void TfrmFaturaGiris::kalemDegeri(const QString& field, const QVariant& value) {
    Query* q = adoStokHareket;
    if (m_gosteriliyor || !q->isOpen() || (q->isEmpty() && q->state() != Query::State::Insert))
        return;
    // An edit of a waybill's line that starts anyway is given up at once.
    if (q->state() != Query::State::Insert && irsaliyeKalemi(q->recNo())) {
        if (q->state() == Query::State::Edit)
            q->cancel();
        kalemAyrintiGoster();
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
    kalemAyrintiGoster();
}

void TfrmFaturaGiris::btnKayitSilClick() {
    if (!fnk_FaturaKontrol())
        return;
    Query* q = adoStokHareket;
    if (!q->isOpen())
        return;
    if (q->state() == Query::State::Insert) {
        q->cancel(); // the line being typed is not stored yet
        return;
    }
    if (q->isEmpty())
        return;
    if (irsaliyeKalemi(q->recNo())) {
        platform::dialogs::showMessage(faturakalemkural::irsaliyeKalemiSilinemez(), DialogType::Warning);
        pgAltBilgi->setCurrentWidget(tab_irsaliyeler);
        return;
    }
    // Only "Evet" deletes: a question closed without an answer is no consent.
    if (!evetMi(faturakalemkural::silmeSorusu()))
        return;
    const int id = intOf(q->value(QStringLiteral("CARIHAREKETID")));
    if (!kuralKalemSil(id))
        return;
    BTNAcFtHareket();
    adoStokHareket->locate(QStringLiteral("CARIHAREKETID"), id);
    tmrBakiyeHesapla->start();
}

void TfrmFaturaGiris::btnIsk1TutarClick() {
    if (!adoStokHareket->isOpen() ||
        (adoStokHareket->isEmpty() && adoStokHareket->state() != Query::State::Insert))
        return;
    kuralIskontoTutar(*adoStokHareket);
}

int TfrmFaturaGiris::birimKalemi(int gridSatiri) const {
    Query* q = adoStokHareket;
    platform::grid::DatasetModel* m = DBGCxStokHareket->model();
    if (!q->isOpen())
        return -1;
    if (gridSatiri >= 0 && gridSatiri == m->insertRow())
        return q->state() == Query::State::Insert ? 0 : -1;
    const int sr = m->sourceRow(gridSatiri);
    const int id = sr < 0 ? 0 : intOf(q->cell(sr, q->fieldIndex(QStringLiteral("CARIHAREKETID"))));
    return id > 0 ? id : -1;
}

std::optional<int> TfrmFaturaGiris::birimStokId(int kalem) const {
    Query* q = adoStokHareket;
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

QStringList TfrmFaturaGiris::birimAdlari(int gridSatiri) {
    QStringList adlar;
    // The units of the line the editor is on, whichever row the dataset stands on.
    const int kalem = birimKalemi(gridSatiri);
    const std::optional<int> stokId = kalem < 0 ? std::nullopt : birimStokId(kalem);
    if (!stokId)
        return adlar;
    kuralBirimListesi(*stokId);
    Query* liste = adoStokBirimSec;
    if (!liste->isOpen())
        return adlar;
    for (int i = 0; i < liste->recordCount(); ++i) {
        liste->setRecNo(i);
        adlar << liste->value(QStringLiteral("STOKBIRIM")).toString();
    }
    return adlar;
}

void TfrmFaturaGiris::birimSecildi(int kalem, int satir) {
    Query* q = adoStokHareket;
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
            irsaliyeKalemi(q->recNo()))
            return;
    }
    // The list again for that line's card, so the chosen row is one of its own units.
    const std::optional<int> stokId = birimStokId(kalem);
    if (!stokId)
        return;
    kuralBirimListesi(*stokId);
    if (!adoStokBirimSec->isOpen() || satir < 0 || satir >= adoStokBirimSec->recordCount())
        return;
    adoStokBirimSec->setRecNo(satir);
    kuralBirimSecimi(*q);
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

void TfrmFaturaGiris::btnBarkodClick() {
    pnlBarkod->setVisible(pnlBarkod->isHidden());
    if (!pnlBarkod->isHidden())
        edtHZ_Barkod->setFocus();
}

bool TfrmFaturaGiris::barkodTusu(QKeyEvent* key) {
    if (key->text() == QLatin1String("+"))
        return true; // the scanner's suffix, never part of a barcode
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        edtHZ_BarkodEnter();
        return true;
    }
    return false;
}

void TfrmFaturaGiris::edtHZ_BarkodEnter() {
    if (!fnk_FaturaKontrol())
        return;
    const QString barkod = edtHZ_Barkod->text();
    if (!barkod.isEmpty()) {
        edtHZ_Barkod->clear();
        const int id = kuralKalemEkle(barkod);
        if (id != 0) {
            BTNAcFtHareket();
            adoStokHareket->locate(QStringLiteral("CARIHAREKETID"), id);
            tmrBakiyeHesapla->start();
        }
    }
    edtHZ_Barkod->setFocus();
}
