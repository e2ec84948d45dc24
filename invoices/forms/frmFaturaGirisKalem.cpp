// The lines of the open invoice: the lines dataset and its grid, the new line and its triggers,
// the lines that came from a waybill, the line details tab and the barcode box.

#include "invoices/forms/frmFaturaGiris.h"

#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/zvk_fonkDB.h"
#include "invoices/fonkKontrol.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <functional>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;

namespace {

// The stored columns of a line, in the dataset's order.
const FieldList& kalemAlanlari() {
    static const FieldList fields = [] {
        FieldList f;
        QStringList names{QStringLiteral("CALC_EKVERGITOPTUTAR"),
                          QStringLiteral("MATRAHAEKLENECEKVERGITUTARI"),
                          QStringLiteral("REF_NO"),
                          QStringLiteral("CARIHAREKETID"),
                          QStringLiteral("CARIID"),
                          QStringLiteral("ISLEMKODU"),
                          QStringLiteral("HAREKETTURKODU"),
                          QStringLiteral("EVRAKNO"),
                          QStringLiteral("TARIH"),
                          QStringLiteral("ACIKLAMA"),
                          QStringLiteral("STOKID"),
                          QStringLiteral("STOKKODUTXT"),
                          QStringLiteral("BARKOD"),
                          QStringLiteral("STOKADI"),
                          QStringLiteral("MIKTAR"),
                          QStringLiteral("STOKBIRIM"),
                          QStringLiteral("STOKBIRIMKODU"),
                          QStringLiteral("BFIYAT"),
                          QStringLiteral("VERGIKODU"),
                          QStringLiteral("KDVDAHIL"),
                          QStringLiteral("KDVORAN"),
                          QStringLiteral("KDVTUTAR"),
                          QStringLiteral("DEPOID"),
                          QStringLiteral("DEPOADI")};
        for (int i = 1; i <= 5; ++i)
            names << QStringLiteral("ISKORAN%1").arg(i);
        names << QStringLiteral("TEVKIFATKULLAN") << QStringLiteral("TEVKIFAT_KODU")
              << QStringLiteral("TEVKIFATACIKLAMA") << QStringLiteral("TEVKIFATPAYORAN")
              << QStringLiteral("TEVKIFATPAYDAORAN") << QStringLiteral("PARABIRIMID")
              << QStringLiteral("SILINDI") << QStringLiteral("SILINDI_TARIHSAAT") << QStringLiteral("SAAT")
              << QStringLiteral("SILINDI_USERID") << QStringLiteral("DEPOTRANSFERISLEMI")
              << QStringLiteral("DEPOTRANSFERKODU") << QStringLiteral("STOKBIRIM2")
              << QStringLiteral("STOKBIRIMKODU2") << QStringLiteral("STOKBIRIM2_KATSAYIISLEMKODU")
              << QStringLiteral("STOKBIRIM2_KATSAYI") << QStringLiteral("STOKBIRIM2_STOK_EKBIRIMID")
              << QStringLiteral("MIKTAR2") << QStringLiteral("BFIYAT2") << QStringLiteral("BORC")
              << QStringLiteral("ALACAK") << QStringLiteral("TUTAR") << QStringLiteral("UNVAN")
              << QStringLiteral("FATURAID") << QStringLiteral("KDVISTISNAKODU")
              << QStringLiteral("KDVISTISNAKODUACIKLAMA") << QStringLiteral("IRSALIYEID")
              << QStringLiteral("SIPARISID") << QStringLiteral("FATURALANDI")
              << QStringLiteral("BAGLI_FATURAID") << QStringLiteral("BAGLI_IRS_KALEM")
              << QStringLiteral("BAGLI_SIP_KALEM") << QStringLiteral("EKACIKLAMA1")
              << QStringLiteral("EKACIKLAMA2");
        for (int i = 1; i <= 3; ++i)
            names << QStringLiteral("OZELKOD%1").arg(i);
        for (const char* n : {"CALC_BRM_ISKTUTAR",
                              "CALC_BRM_BRUT_KDVTUTAR",
                              "CALC_BRM_KDVTUTAR",
                              "CALC_BRM_TEVKIFATLI_KDVTUTAR",
                              "CALC_BRM_TEVKIFATTUTAR",
                              "CALC_BFIYAT_KDVHARIC",
                              "CALC_BFIYAT_KDVHARIC_ISKHARIC",
                              "CALC_BFIYAT_KDVDAHIL",
                              "CALC_TOP_KALEMISK",
                              "CALC_TOP_GENELISK",
                              "CALC_TOPKDVTUTAR",
                              "CALC_TOPTEVKIFATTUTAR",
                              "CALC_TOPISKONTOTUTAR",
                              "CALC_TOPFIYAT_KDVHARIC",
                              "CALC_TOPFIYAT_KDVDAHIL",
                              "CALC_CIKANSTOKTUTAR_KDVSIZ",
                              "CALC_GIRENSTOKTUTAR_KDVSIZ",
                              "CALC_GIREN_KDVTUTAR",
                              "CALC_CIKAN_KDVTUTAR",
                              "CALC_GIREN_TOPISK",
                              "CALC_CIKAN_TOPISK",
                              "CALC_ARATOPLAM",
                              "CALC_TOPKDVTUTAR_BRUT",
                              "CALC_VERGIMATRAHI",
                              "CALC_GIRENSTOKMIK",
                              "CALC_CIKANSTOKMIK",
                              "CALC_GIRENSTOKTUTAR",
                              "CALC_CIKANSTOKTUTAR"})
            names << QString::fromLatin1(n);
        for (const QString& n : names)
            f.append(FieldDesc{n});
        return f;
    }();
    return fields;
}

// The thirteen values of the screen rule, calculated fields of the lines dataset.
const char* const kHsbAlanlari[] = {
    "HSB_BFiyat_KDVHaric",     "HSB_BFiyat_KDVDahil",    "HSB_BFiyat_KDVHaric_IskHaric",
    "HSB_VergiMatrahi",        "HSB_AraToplam_KDVHaric", "HSB_AraToplam_KDVDahil",
    "HSB_TopFiyat_KDVHaric",   "HSB_TopFiyat_KDVDahil",  "HSB_NetTutar",
    "HSB_KalemIskToplamTutar", "HSB_KDVTutar",           "HSB_KDVTutar_Brut",
    "HSB_TevkifatTutar"};

int intOf(const QVariant& v) {
    return fnk_VarToIntDef(v, 0);
}

// The editor of "İSK1 %": the rate, with the ellipsis that takes the discount as an amount.
class IskontoDelegate : public QStyledItemDelegate {
public:
    IskontoDelegate(std::function<void()> tutarIle, QObject* parent)
        : QStyledItemDelegate(parent), m_tutarIle(std::move(tutarIle)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QWidget(parent);
        auto* l = new QHBoxLayout(editor);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* oran = new QDoubleSpinBox(editor);
        oran->setObjectName(QStringLiteral("edtIsk1Oran"));
        oran->setDecimals(4);
        oran->setRange(-1e6, 1e6);
        oran->setButtonSymbols(QAbstractSpinBox::NoButtons);
        auto* tutar = new QToolButton(editor);
        tutar->setObjectName(QStringLiteral("btnIsk1Tutar"));
        tutar->setText(QStringLiteral("..."));
        l->addWidget(oran, 1);
        l->addWidget(tutar);
        editor->setFocusProxy(oran);
        const std::function<void()> tutarIle = m_tutarIle;
        QObject::connect(tutar, &QToolButton::clicked, editor, [tutarIle] { tutarIle(); });
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* oran = editor->findChild<QDoubleSpinBox*>())
            oran->setValue(fnk_VarToFloatDef(index.data(Qt::EditRole), 0.0));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* oran = editor->findChild<QDoubleSpinBox*>();
        if (oran == nullptr)
            return;
        // Closed without a change it writes nothing: the shown value is rounded to its decimals.
        const double stored = fnk_VarToFloatDef(index.data(Qt::EditRole), 0.0);
        if (QString::number(stored, 'f', oran->decimals()) ==
            QString::number(oran->value(), 'f', oran->decimals()))
            return;
        model->setData(index, oran->value(), Qt::EditRole);
    }

private:
    std::function<void()> m_tutarIle;
};

} // namespace

void TfrmFaturaGiris::kalemGridKur() {
    for (const char* f : kHsbAlanlari)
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
    for (auto signal : {&Query::afterScroll, &Query::afterOpen, &Query::afterClose, &Query::afterCancel})
        connect(adoStokHareket, signal, this, &TfrmFaturaGiris::kalemAyrintiGoster);

    QTableView* table = DBGCxStokHareket->table();
    QFont font = table->font();
    font.setPointSize(14);
    table->setFont(font);
    DBGCxStokHareket->options().dataRowHeight = 35;
    DBGCxStokHareket->applyOptions();
    // A line that came from a waybill is not typed into.
    DBGCxStokHareket->model()->setRowEditable([this](int sr) { return !irsaliyeKalemi(sr); });
    shell::setNewItemRow(DBGCxStokHareket, [this] { yeniKalem(false); });
    table->installEventFilter(this);
    kalemKolonlari();
    // "BİRİM" is chosen from the line's unit list, loaded when the choice opens.
    connect(table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const platform::grid::DatasetModel* m = DBGCxStokHareket->model();
        if (index.column() != m->columnOfField(QStringLiteral("STOKBIRIM2")) || !adoStokHareket->isOpen() ||
            adoStokHareket->isEmpty() || !m->editable())
            return;
        kuralBirimListesi(intOf(adoStokHareket->value(QStringLiteral("STOKID"))));
        kuralBirimSecimi(*adoStokHareket);
    });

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
    GridColumn birim = kolon("STOKBIRIM2", QStringLiteral("BİRİM"), 80);
    birim.readOnly = true; // chosen from the unit list, never typed
    GridColumn islem = kolon("ISLEMKODU", QStringLiteral("İŞLEM TÜRÜ"), 80, false);
    islem.kind = ColumnKind::Lookup;
    islem.lookupItems = {{0, QStringLiteral("SATIŞ")}, {1, QStringLiteral("ALIŞ")}};
    islem.readOnly = true;
    QList<GridColumn> columns{
        kolon("STOKADI", QStringLiteral("STOK ADI"), 260),
        bicimli(kolon("MIKTAR2", QStringLiteral("MİKTAR"), 80), ayar.miktarFormati()),
        birim,
        bicimli(kolon("BFIYAT2", QStringLiteral("BİRİM FİYAT"), 100), ayar.tutarFormati()),
        onay("KDVDAHIL", QStringLiteral("KDV Dahil"), 60, true),
        bicimli(kolon("KDVORAN", QStringLiteral("KDV %"), 60), ayar.yuzdeFormati()),
        hesap("HSB_KDVTutar", QStringLiteral("KDV TUTAR"), 100),
        hesap("HSB_AraToplam_KDVHaric", QStringLiteral("ARA TOPLAM"), 110),
        bicimli(kolon("ISKORAN1", QStringLiteral("İSK1 %"), 70), ayar.yuzdeFormati()),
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
}

void TfrmFaturaGiris::BTNAcFtHareket() {
    Query* q = adoStokHareket;
    q->close();
    if (FonkDB == nullptr)
        return;
    q->setConnection(FonkDB->mainConnection());
    const QString prefix = SirketDonemTablePrefix;
    q->setSql(QStringLiteral("SELECT ") + fnk_SQLFieldList(kalemAlanlari(), QStringLiteral("tblMAIN")) +
              QStringLiteral(",") + fnk_SQLJoinFieldList(QStringLiteral("tblCARI")) + QStringLiteral(",") +
              fnk_SQLJoinFieldList(QStringLiteral("tblSTOK")) + QStringLiteral("\r\nFROM (") + prefix +
              QStringLiteral("CARIHAREKET AS tblMAIN LEFT JOIN ") + prefix +
              QStringLiteral("ChKart AS tblCari ON tblCari.CARIID = tblMAIN.CARIID) LEFT JOIN ") + prefix +
              QStringLiteral("StokKart AS tblStok ON tblStok.StokID = tblMAIN.STOKID"
                             "\r\nWHERE tblMAIN.SILINDI = False AND tblMAIN.HAREKETTURKODU = 3 AND "
                             "tblMAIN.FATURAID <> 0 AND tblMAIN.FATURAID = :FATURAID"
                             "\r\nORDER BY tblMAIN.CARIHAREKETID"));
    q->parameters().set(QStringLiteral("FATURAID"), faturaId());
    q->setUpdateTable(prefix + QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"));
    q->setUpdateCriteria(Query::UpdateCriteria::Key);
    if (!FonkDB->fnk_tblOPEN(q))
        return;
    kuralBirimListesi(q->isEmpty() ? 0 : intOf(q->value(QStringLiteral("STOKID"))));
    if (q->isEmpty() && kayitli() && cariId() != 0)
        yeniKalem(false);
    tmrBakiyeHesapla->start();
}

bool TfrmFaturaGiris::irsaliyeKalemi(int sourceRow) const {
    const int f = adoStokHareket->fieldIndex(QStringLiteral("IRSALIYEID"));
    return f >= 0 && intOf(adoStokHareket->cell(sourceRow, f)) != 0;
}

void TfrmFaturaGiris::yeniKalem(bool mesajla) {
    Query* q = adoStokHareket;
    if (!q->isOpen() || !kayitli() || cariId() == 0 || q->state() == Query::State::Insert)
        return;
    // 1. and 2.
    if (!fnk_FaturaKontrol() || !baslikKaydet())
        return;
    // 3. The defaults come with the row; a row without them is no line of this invoice.
    m_yeniKalemMesajla = mesajla;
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
    const int row = DBGCxStokHareket->model()->insertRow();
    if (row >= 0)
        DBGCxStokHareket->table()->setCurrentIndex(DBGCxStokHareket->model()->index(row, 0));
}

void TfrmFaturaGiris::btnYeniKalemClick() {
    yeniKalem(true);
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
    // A quantity or price of one unit without the other would store a line whose money does not
    // follow what is shown: refused until the conversion is there.
    if ((ikinci || temel) && !kuralBirimDonusumu(q, ikinci))
        throw DbError(QStringLiteral("Birim dönüşümü bu sürümde henüz yok; miktar ve fiyat kaydedilmedi."));
    kuralKalemKayitOncesi(q);
}

void TfrmFaturaGiris::kalemKayitSonrasi() {
    const int id = intOf(adoStokHareket->value(QStringLiteral("CARIHAREKETID")));
    if (fonkKontrol != nullptr && id != 0)
        fonkKontrol->fnk_StokHarGuncelle(id);
    tmrBakiyeHesapla->start();
}

void TfrmFaturaGiris::kalemAyrintiGoster() {
    Query* q = adoStokHareket;
    const bool var = q->isOpen() && (!q->isEmpty() || q->state() == Query::State::Insert);
    const auto v = [&](const char* f) { return var ? q->value(QString::fromLatin1(f)) : QVariant(); };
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
    m_gosteriliyor = false;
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
        platform::dialogs::showMessage(
            QStringLiteral("Bağlı İrsaliye Hareketi Silinemez. \rİrsaliye Bağlantısını Koparın.  "),
            DialogType::Warning);
        pgAltBilgi->setCurrentWidget(tab_irsaliyeler);
        return;
    }
    // Only "Evet" deletes: a question closed without an answer is no consent.
    if (!evetMi(QStringLiteral("Fatura Hareketini SİLMEK İSTİYOR MUSUNUZ?.") + QLatin1Char('\r')))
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
