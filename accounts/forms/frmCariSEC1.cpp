#include "accounts/forms/frmCariSEC1.h"

#include "accounts/CariBakiye.h"
#include "accounts/forms/frmCariEkleDuzelt.h"

#include "data/forms/Fonk.h"
#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/CellValue.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/grid/DateEditors.h"
#include "platform/grid/GridView.h"
#include "platform/locale/Locale.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmGrupList.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::DbError;
using platform::db::Params;
using platform::grid::ColumnKind;
using platform::grid::GridColumn;

namespace {

const QString kLayoutFile = QStringLiteral("cari-sec1.ini");
const QString kSecimField = QStringLiteral("SECIM");
const QString kTutarFormat = QStringLiteral("###,###,##0.00#");
// The tick column's header: an empty or a ticked box.
const QString kBaslikBos = QStringLiteral("☐");
const QString kBaslikIsaretli = QStringLiteral("☑");

// The card columns of the list, in select order; the statement groups by the same list.
const FieldList& kartAlanlari() {
    static const FieldList fields = [] {
        FieldList list;
        for (const char* name :
             {"GRUP_ID1",  "CARIID",   "UNVAN",          "ADRES1",        "SEHIR1",        "ILCE1",
              "CHKODUTXT", "TEL1",     "TEL2",           "TEL3",          "TEL4",          "VERGIDAIRESI",
              "VERGINO",   "TCKIMLIK", "CARIHESAPTURID", "ESKICARI",      "SIKKULLANILAN", "CARI_ICON_INDEX",
              "ANACARIID", "YETKILI",  "SILINDI",        "URLRESIM1",     "OZELKOD1",      "OZELKOD2",
              "OZELKOD3",  "EPOSTA",   "EKACIKLAMA",     "MERSISNO",      "HIZMETNO",      "TICSICILNO",
              "WEBSITESI", "ADI",      "SOYADI",         "BANKAADI_SUBE", "BANKA_IBAN",    "BANKA_HESAPNO",
              "POSTAKODU"})
            list.append(FieldDesc{QString::fromLatin1(name)});
        return list;
    }();
    return fields;
}

// The hourglass while the list is read.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QToolButton* makeButton(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

GridColumn column(const QString& caption, const char* field, int width, bool visible = true,
                  ColumnKind kind = ColumnKind::Text) {
    GridColumn c;
    c.caption = caption;
    c.fieldName = QString::fromLatin1(field);
    c.width = width;
    c.visible = visible;
    c.kind = kind;
    c.readOnly = true; // only the tick column is edited
    return c;
}

GridColumn tutarColumn(const QString& caption, const char* field, bool calculated) {
    GridColumn c = column(caption, field, 110);
    c.displayFormat = kTutarFormat;
    c.calculated = calculated;
    return c;
}

// A tick survives a new search when the same account and currency is listed again.
QString secimAnahtari(const QVariant& cariId, const QVariant& paraBirimi) {
    return cariId.toString() + QLatin1Char('|') + paraBirimi.toString();
}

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
    auto* layout = new QVBoxLayout(this);

    // Tool bar
    auto* bar = new QHBoxLayout;
    btnSecimUygula = makeButton("btnSecimUygula", QStringLiteral(" SEÇİMİ UYGULA "), this);
    btnCariEkle = makeButton("btnCariEkle", QStringLiteral(" CARİ EKLE "), this);
    btnCariDuzelt = makeButton("btnCariDuzelt", QStringLiteral(" CARİ DÜZELT "), this);
    btnKapat = makeButton("btnKapat", QStringLiteral("  KAPAT  "), this);
    for (QToolButton* b : {btnSecimUygula, btnCariEkle, btnCariDuzelt, btnKapat})
        bar->addWidget(b);
    bar->addStretch(1);
    cbSecimOK = named(new QCheckBox(QStringLiteral("cbSecimOK"), this), "cbSecimOK");
    cbSecimOK->hide();
    layout->addLayout(bar);

    // Search row
    auto* search = new QHBoxLayout;
    edtArama = named(new QLineEdit(this), "edtArama");
    edtArama->setPlaceholderText(QStringLiteral("arama yapın"));
    edtArama->installEventFilter(this);
    search->addWidget(edtArama, 2);
    auto* grupBox = new QVBoxLayout;
    grupBox->addWidget(new QLabel(QStringLiteral("Cari Grup Seçin"), this));
    cmbCariGrup = named(new QComboBox(this), "cmbCariGrup");
    fnk_ImageComboAdd(cmbCariGrup, QStringLiteral("Tümü"), 0);
    grupBox->addWidget(cmbCariGrup);
    search->addLayout(grupBox, 1);
    auto* kosulBox = new QVBoxLayout;
    kosulBox->addWidget(new QLabel(QStringLiteral("Sorgu Koşulu"), this));
    cmbSorguKosulu = named(new QComboBox(this), "cmbSorguKosulu");
    fnk_ImageComboAdd(cmbSorguKosulu, QStringLiteral("VE"), QStringLiteral("AND"));
    fnk_ImageComboAdd(cmbSorguKosulu, QStringLiteral("VEYA"), QStringLiteral("OR"));
    kosulBox->addWidget(cmbSorguKosulu);
    search->addLayout(kosulBox);
    auto* kriterBox = new QVBoxLayout;
    kriterBox->addWidget(new QLabel(QStringLiteral("Arama Kriteri"), this));
    clbAramaKriteri = named(new QListWidget(this), "clbAramaKriteri");
    for (int i = 0; i < aramaKriterleri().size(); ++i) {
        auto* item = new QListWidgetItem(aramaKriterleri()[i], clbAramaKriteri);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
    clbAramaKriteri->setMaximumHeight(80);
    kriterBox->addWidget(clbAramaKriteri);
    search->addLayout(kriterBox, 1);
    btnAra = makeButton("btnAra", QStringLiteral("ARA"), this);
    btnSecenekler = makeButton("btnSecenekler", QStringLiteral("SEÇENEKLER"), this);
    search->addWidget(btnAra);
    search->addWidget(btnSecenekler);
    layout->addLayout(search);

    // Options panel
    pnlSecenekler = named(new QWidget(this), "pnlSecenekler");
    auto* options = new QHBoxLayout(pnlSecenekler);
    auto* checks = new QVBoxLayout;
    cbSikKullanilan = named(new QCheckBox(QStringLiteral("Sık Kullanılan Cari Hesapları Listele"), this),
                            "cbSikKullanilan");
    cbEskiCariler = named(new QCheckBox(QStringLiteral("Eski olarak işeretlenmiş carileri göster"), this),
                          "cbEskiCariler");
    cbDevirCariler =
        named(new QCheckBox(QStringLiteral("Devir cari hesapları göster"), this), "cbDevirCariler");
    for (QCheckBox* c : {cbSikKullanilan, cbEskiCariler, cbDevirCariler})
        checks->addWidget(c);
    options->addLayout(checks);
    gbBakiyeTarih = named(new QGroupBox(QStringLiteral("Bakiye Tarih Aralığı"), this), "gbBakiyeTarih");
    gbBakiyeTarih->setCheckable(true);
    gbBakiyeTarih->setChecked(false);
    auto* dates = new QHBoxLayout(gbBakiyeTarih);
    dtBaslaTarih = named(new QDateEdit(gbBakiyeTarih), "dtBaslaTarih");
    dtBitisTarih = named(new QDateEdit(gbBakiyeTarih), "dtBitisTarih");
    for (QDateEdit* d : {dtBaslaTarih, dtBitisTarih}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        platform::grid::setJetDateRange(d);
        d->setDate(QDate::currentDate());
        dates->addWidget(d);
    }
    options->addWidget(gbBakiyeTarih);
    auto* combos = new QVBoxLayout;
    auto* pbRow = new QHBoxLayout;
    pbRow->addWidget(new QLabel(QStringLiteral("Para Birimi  :"), this));
    cmbParaBirimi = named(new QComboBox(this), "cmbParaBirimi");
    pbRow->addWidget(cmbParaBirimi, 1);
    combos->addLayout(pbRow);
    auto* bdRow = new QHBoxLayout;
    bdRow->addWidget(new QLabel(QStringLiteral("Bakiye Durumu :"), this));
    cmbBakiyeDurumu = named(new QComboBox(this), "cmbBakiyeDurumu");
    const QStringList durumlar{QStringLiteral("Tümü"), QStringLiteral("Borç Kalanı Verenler"),
                               QStringLiteral("Alacak Kalanı Verenler"),
                               QStringLiteral("Bakiyesi Sıfır Olanlar"),
                               QStringLiteral("Bakiyesi Sıfır OlMAYANLAR")};
    for (int i = 0; i < durumlar.size(); ++i)
        fnk_ImageComboAdd(cmbBakiyeDurumu, durumlar[i], i);
    bdRow->addWidget(cmbBakiyeDurumu, 1);
    combos->addLayout(bdRow);
    options->addLayout(combos);
    options->addStretch(1);
    pnlSecenekler->hide();
    layout->addWidget(pnlSecenekler);

    lblUyari = named(new QLabel(this), "lblUyari");
    lblUyari->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblUyari->setWordWrap(true);
    lblUyari->hide();
    layout->addWidget(lblUyari);

    // The list. Its calculated fields are filled when it opens, before the grid reads it.
    adoCariSEC = new platform::db::Query(this);
    adoCariSEC->setObjectName(QStringLiteral("adoCariSEC"));
    adoCariSEC->addCalculatedField(QStringLiteral("CALC_BORCBAKIYESI"), QMetaType::Double);
    adoCariSEC->addCalculatedField(QStringLiteral("CALC_ALACAKBAKIYESI"), QMetaType::Double);
    adoCariSEC->addCalculatedField(QStringLiteral("CALC_BAKIYEDURUM"), QMetaType::QString);
    adoCariSEC->addCalculatedField(kSecimField, QMetaType::Bool);
    adoCariSEC->setOnCalcFields([this](platform::db::Query& q) { adoCariSECCalcFields(q); });

    FDMemCari = new platform::db::MemTable(this);
    FDMemCari->setObjectName(QStringLiteral("FDMemCari"));
    FDMemCari->setFields({{QStringLiteral("CARIID"), QMetaType::Int, 0},
                          {QStringLiteral("UNVAN"), QMetaType::QString, 225},
                          {QStringLiteral("CHKODUTXT"), QMetaType::QString, 70}});

    GridColumn secim = column(kBaslikBos, "SECIM", 30, true, ColumnKind::Check);
    secim.readOnly = false;
    secim.clientOnly = true;
    secim.sorting = false;
    secim.filtering = false;
    QList<GridColumn> columns{
        secim,
        column(QStringLiteral("GRUP ADI"), "HSB_GRUPADI", 120),
        column(QStringLiteral("FİRMA ADI / ÜNVAN"), "UNVAN", 300),
        tutarColumn(QStringLiteral("BORÇ BAKİYESİ"), "CALC_BORCBAKIYESI", true),
        tutarColumn(QStringLiteral("ALACAK BAKİYESİ"), "CALC_ALACAKBAKIYESI", true),
        column(QStringLiteral("BAKİYE DURUMU"), "CALC_BAKIYEDURUM", 90),
        tutarColumn(QStringLiteral("TOP. BORÇ"), "HSB_Borc", false),
        tutarColumn(QStringLiteral("TOP. ALACAK"), "HSB_Alacak", false),
        column(QStringLiteral("PB."), "JNCBky_PARABIRIMID", 45),
        column(QStringLiteral("1. ÖZEL KOD"), "OZELKOD1", 90, false),
        column(QStringLiteral("2. ÖZEL KOD"), "OZELKOD2", 90, false),
        column(QStringLiteral("3. ÖZEL KOD"), "OZELKOD3", 90, false),
        column(QStringLiteral("ADRES"), "ADRES1", 200, false),
        column(QStringLiteral("CARİ KODU"), "CHKODUTXT", 90, false),
        column(QStringLiteral("ŞEHİR"), "SEHIR1", 90, false),
        column(QStringLiteral("İLÇE"), "ILCE1", 90, false),
        column(QStringLiteral("TEL 1"), "TEL1", 90, false),
        column(QStringLiteral("TEL 2"), "TEL2", 90, false),
        column(QStringLiteral("TEL 3"), "TEL3", 90, false),
        column(QStringLiteral("TEL 4"), "TEL4", 90, false),
        column(QStringLiteral("VERGİ DAİRESİ"), "VERGIDAIRESI", 100, false),
        column(QStringLiteral("VERGİ NO"), "VERGINO", 90, false),
        column(QStringLiteral("SIK KULLANILAN"), "SIKKULLANILAN", 60, false, ColumnKind::Check),
        column(QStringLiteral("TC. KİMLİK"), "TCKIMLIK", 90, false),
        column(QStringLiteral("EK AÇIKLAMA"), "EKACIKLAMA", 150, false),
    };
    columns[5].calculated = true; // the balance word
    grdCariSEC = new platform::grid::GridView(this);
    grdCariSEC->setObjectName(QStringLiteral("grdCariSEC"));
    grdCariSEC->setColumns(columns);
    grdCariSEC->setQuery(adoCariSEC);
    grdCariSEC->table()->installEventFilter(this);
    layout->addWidget(grdCariSEC, 1);

    tmrArama = new QTimer(this);
    tmrArama->setObjectName(QStringLiteral("tmrArama"));
    tmrArama->setSingleShot(true);
    tmrArama->setInterval(100);
    connect(tmrArama, &QTimer::timeout, this, &TfrmCariSEC1::tmrAramaTimer);

    connect(btnSecimUygula, &QToolButton::clicked, this, &TfrmCariSEC1::btnSecimUygulaClick);
    connect(btnCariEkle, &QToolButton::clicked, this, &TfrmCariSEC1::btnCariEkleClick);
    connect(btnCariDuzelt, &QToolButton::clicked, this, &TfrmCariSEC1::btnCariDuzeltClick);
    connect(btnKapat, &QToolButton::clicked, this, &TfrmCariSEC1::btnKapatClick);
    connect(btnAra, &QToolButton::clicked, this, &TfrmCariSEC1::aramaBaslat);
    connect(btnSecenekler, &QToolButton::clicked, this, &TfrmCariSEC1::btnSeceneklerClick);
    connect(cmbCariGrup, &QComboBox::currentIndexChanged, this, &TfrmCariSEC1::aramaBaslat);
    connect(grdCariSEC->table(), &QTableView::doubleClicked, this, &TfrmCariSEC1::btnSecimUygulaClick);
    connect(grdCariSEC->table()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == grdCariSEC->model()->columnOfField(kSecimField))
            secimBaslikTikla();
    });
}

TfrmCariSEC1::~TfrmCariSEC1() = default;

const QStringList& TfrmCariSEC1::aramaKriterleri() {
    static const QStringList list{QStringLiteral("Cari Adı/ Ünvan Ara"),
                                  QStringLiteral("Adres Ara"),
                                  QStringLiteral("Cari Kodu Ara"),
                                  QStringLiteral("Şehire Göre Ara"),
                                  QStringLiteral("İlçeye Göre Ara"),
                                  QStringLiteral("1. Özel Kod Ara"),
                                  QStringLiteral("2. Özel Kod Ara"),
                                  QStringLiteral("3. Özel Kod Ara"),
                                  QStringLiteral("Vergi No Ara"),
                                  QStringLiteral("TC Kimlik Ara"),
                                  QStringLiteral("1. Telefon Ara"),
                                  QStringLiteral("2. Telefon Ara"),
                                  QStringLiteral("Tel 3"),
                                  QStringLiteral("Yetkili Ara")};
    return list;
}

const QStringList& TfrmCariSEC1::aramaAlanlari() {
    static const QStringList list{
        QStringLiteral("UNVAN"),    QStringLiteral("ADRES1"),   QStringLiteral("CHKODUTXT"),
        QStringLiteral("SEHIR1"),   QStringLiteral("ILCE1"),    QStringLiteral("OzelKod1"),
        QStringLiteral("OzelKod2"), QStringLiteral("OzelKod3"), QStringLiteral("VERGINO"),
        QStringLiteral("TCKIMLIK"), QStringLiteral("Tel1"),     QStringLiteral("Tel2"),
        QStringLiteral("Tel3"),     QStringLiteral("YETKILI")};
    return list;
}

QString TfrmCariSEC1::cariSecSql(const Filtre& filtre, Params& params) {
    params.clear();
    const QString kart = SirketDonemTablePrefix + QStringLiteral("ChKart");
    const QString hareket = SirketDonemTablePrefix + QStringLiteral("CARIHAREKET");
    const QString gruplar = SirketDonemTablePrefix + QStringLiteral("Gruplar");
    const QString fark = QStringLiteral("tblCHARBAKIYE.Borc - tblCHARBAKIYE.Alacak");

    QString sql =
        QStringLiteral("SELECT TOP 500 ") + fnk_SQLFieldList(kartAlanlari(), QStringLiteral("tblMAIN"));
    sql += QStringLiteral(",\r\n tblCHARBAKIYE.PARABIRIMID as JNCBky_PARABIRIMID");
    sql +=
        QStringLiteral(",\r\n (SELECT GRUPADI FROM ") + gruplar +
        QStringLiteral(" WHERE GRUP_ID = tblMAIN.GRUP_ID1 AND GRUP_TURKODU = \"CariGrup_1\") as HSB_GRUPADI");
    sql += QStringLiteral(",\r\n") + TFonkDB::fnk_Sum_SQL(QStringLiteral("tblCHARBAKIYE.Borc")) +
           QStringLiteral(" as HSB_Borc");
    sql += QStringLiteral(",\r\n") + TFonkDB::fnk_Sum_SQL(QStringLiteral("tblCHARBAKIYE.Alacak")) +
           QStringLiteral(" as HSB_Alacak");
    sql += QStringLiteral("\r\nFROM ") + kart + QStringLiteral(" AS tblMAIN LEFT JOIN ") + hareket +
           QStringLiteral(" AS tblCHARBAKIYE ON (tblMAIN.CARIID = tblCHARBAKIYE.CARIID"
                          " AND tblCHARBAKIYE.SILINDI = #False AND ") +
           caribakiye::bakiyeTurKosulu(QStringLiteral("tblCHARBAKIYE"));
    if (filtre.tarihAraligi)
        sql += QStringLiteral(" AND ") + caribakiye::tarihAraligi(QStringLiteral("tblCHARBAKIYE.TARIH"),
                                                                  filtre.baslaTarih, filtre.bitisTarih);
    sql += QStringLiteral(")");

    sql += QStringLiteral("\r\nWHERE tblMAIN.CARIHESAPTURID = 0 AND tblMAIN.SILINDI <> #True");
    QStringList kosullar;
    if (!filtre.aramaMetni.isEmpty()) {
        for (int k : filtre.kriterler)
            if (k >= 0 && k < aramaAlanlari().size())
                kosullar.append(QStringLiteral("tblMAIN.") + aramaAlanlari()[k] +
                                QStringLiteral(" LIKE :ARAMA"));
    }
    // No ticked criterion searches nothing rather than leaving an empty "( )" behind.
    if (!kosullar.isEmpty()) {
        sql += QStringLiteral(" AND ( ") +
               kosullar.join(filtre.veyaIle ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) +
               QStringLiteral(" )");
        params.set(QStringLiteral("ARAMA"), QLatin1Char('%') + filtre.aramaMetni + QLatin1Char('%'));
    }
    if (!filtre.paraBirimi.isEmpty()) {
        sql += QStringLiteral(" AND tblCHARBAKIYE.PARABIRIMID = :PARABIRIMID");
        params.set(QStringLiteral("PARABIRIMID"), filtre.paraBirimi);
    }
    sql += QStringLiteral(" AND tblMAIN.ESKICARI = ") + fnk_SQLBoolText(filtre.eskiCariler);
    sql += QStringLiteral(" AND tblMAIN.DEVIRCARIHESABI = ") + fnk_SQLBoolText(filtre.devirCariler);
    if (filtre.sikKullanilan)
        sql += QStringLiteral(" AND tblMAIN.SIKKULLANILAN = #True");
    if (filtre.grupId != 0) {
        sql += QStringLiteral(" AND tblMAIN.GRUP_ID1 = :GRUPID");
        params.set(QStringLiteral("GRUPID"), filtre.grupId);
    }

    // The account first: the movements of one account come together and the grouping compares
    // the card's texts only within it. The result is the same for any order of the list.
    FieldList kartinDigerleri;
    for (const FieldDesc& f : kartAlanlari())
        if (f.name != QLatin1String("CARIID"))
            kartinDigerleri.append(f);
    sql += QStringLiteral("\r\nGROUP BY tblMAIN.[CARIID], tblCHARBAKIYE.PARABIRIMID, ") +
           fnk_SQLFieldList(kartinDigerleri, QStringLiteral("tblMAIN"));
    const QString having = caribakiye::bakiyeDurumuKosulu(filtre.bakiyeDurumu, fark);
    if (!having.isEmpty())
        sql += QStringLiteral("\r\n") + having;
    sql += QStringLiteral("\r\nORDER BY tblMAIN.Unvan ASC");
    return sql;
}

TfrmCariSEC1::Filtre TfrmCariSEC1::aramaFiltresi() const {
    Filtre f;
    f.aramaMetni = edtArama->text();
    for (int i = 0; i < clbAramaKriteri->count(); ++i)
        if (clbAramaKriteri->item(i)->checkState() == Qt::Checked)
            f.kriterler.append(i);
    f.veyaIle = cmbSorguKosulu->currentIndex() == 1;
    f.grupId = fnk_VarToIntDef(fnk_ImageComboValue(cmbCariGrup), 0);
    // The picker never fills the currency combo itself; a caller's "TÜMÜ" ("-") is no filter.
    if (cmbParaBirimi->count() >= 2) {
        const QVariant value = fnk_ImageComboValue(cmbParaBirimi);
        const QString pb = value.isValid() ? value.toString() : cmbParaBirimi->currentText();
        if (pb != QLatin1String("-"))
            f.paraBirimi = pb;
    }
    f.sikKullanilan = cbSikKullanilan->isChecked();
    f.eskiCariler = cbEskiCariler->isChecked();
    f.devirCariler = cbDevirCariler->isChecked();
    f.tarihAraligi = gbBakiyeTarih->isChecked();
    f.baslaTarih = dtBaslaTarih->date();
    f.bitisTarih = dtBitisTarih->date();
    f.bakiyeDurumu = std::max(0, cmbBakiyeDurumu->currentIndex());
    return f;
}

void TfrmCariSEC1::fnk_CariSEC(const QString& vTitle, bool vSecimAcik, tfCariInfo& out) {
    Q_UNUSED(vTitle);
    Q_UNUSED(out);
    cbSecimOK->setChecked(false);

    // The group list as it is now, keeping the group chosen last time.
    if (frmGrupList != nullptr) {
        const QVariant grup = fnk_ImageComboValue(cmbCariGrup);
        const QSignalBlocker block(cmbCariGrup);
        frmGrupList->fnkCB_GrupSec(cmbCariGrup, QStringLiteral("CariGrup_1"));
        const int at = cmbCariGrup->findData(grup.isValid() ? grup : QVariant(0));
        cmbCariGrup->setCurrentIndex(at >= 0 ? at : 0);
    }

    if (Fonk != nullptr) {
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
    grdCariSEC->setColumnVisible(grdCariSEC->model()->columnOfField(kSecimField), vSecimAcik);

    edtArama->setFocus();
    tmrArama->start();
    setWindowState(windowState() | Qt::WindowMaximized);
    platform::dialogs::execModal(this);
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
    setSecimBaslik(false);
    const Filtre filtre = aramaFiltresi();
    const WaitCursor cursor;

    lblUyari->hide();
    if (filtre.tarihAraligi) {
        lblUyari->setText(QStringLiteral("UYARI : ") + platform::locale::dateToStr(filtre.baslaTarih) +
                          QStringLiteral(" ile ") + platform::locale::dateToStr(filtre.bitisTarih) +
                          QStringLiteral(" tarihli Cari Bakiyeler gösteriliyor. Bu durum cari hesap "
                                         "bakiyelerin yanlış çıkmasına neden olabilir."));
        lblUyari->show();
    }

    rememberTicks();
    Params params;
    const QString sql = cariSecSql(filtre, params);
    adoCariSEC->close();
    adoCariSEC->setConnection(FonkDB->mainConnection());
    adoCariSEC->setSql(sql);
    adoCariSEC->parameters() = params;
    FonkDB->fnk_tblOPEN(adoCariSEC);
}

void TfrmCariSEC1::adoCariSECCalcFields(platform::db::Query& q) {
    const caribakiye::BakiyeAlanlari isaret =
        caribakiye::bakiyeAlanlari(fnk_VarToFloatDef(q.value(QStringLiteral("HSB_Borc")), 0.0),
                                   fnk_VarToFloatDef(q.value(QStringLiteral("HSB_Alacak")), 0.0));
    q.setValue(QStringLiteral("CALC_BORCBAKIYESI"), isaret.CALC_BORCBAKIYE);
    q.setValue(QStringLiteral("CALC_ALACAKBAKIYESI"), isaret.CALC_ALACAKBAKIYE);
    q.setValue(QStringLiteral("CALC_BAKIYEDURUM"), isaret.CALC_BAKIYEDURUM);
    q.setValue(kSecimField, !m_secimler.isEmpty() && m_secimler.contains(secimAnahtari(
                                                         q.value(QStringLiteral("CARIID")),
                                                         q.value(QStringLiteral("JNCBky_PARABIRIMID")))));
}

void TfrmCariSEC1::setSecimBaslik(bool isaretli) {
    m_basliktaIsaret = isaretli;
    grdCariSEC->model()->setColumnCaption(grdCariSEC->model()->columnOfField(kSecimField),
                                          isaretli ? kBaslikIsaretli : kBaslikBos);
}

void TfrmCariSEC1::secimBaslikTikla() {
    const bool yeni = !m_basliktaIsaret;
    setSecimBaslik(yeni);
    if (!adoCariSEC->isOpen())
        return;
    const WaitCursor cursor;
    const platform::grid::DatasetModel* model = grdCariSEC->model();
    for (int row = 0; row < model->rowCount(); ++row)
        adoCariSEC->setCellValue(model->sourceRow(row), kSecimField, yeni);
    grdCariSEC->table()->viewport()->update();
}

void TfrmCariSEC1::btnSecimUygulaClick() {
    FDMemCari->emptyTable();
    if (adoCariSEC->isOpen()) {
        const int secim = adoCariSEC->fieldIndex(kSecimField);
        const int cari = adoCariSEC->fieldIndex(QStringLiteral("CARIID"));
        const int unvan = adoCariSEC->fieldIndex(QStringLiteral("UNVAN"));
        for (int r = 0; r < adoCariSEC->recordCount(); ++r)
            if (isaretli(adoCariSEC->cell(r, secim)))
                FDMemCari->appendRecord({{QStringLiteral("UNVAN"), adoCariSEC->cell(r, unvan)},
                                         {QStringLiteral("CARIID"), adoCariSEC->cell(r, cari)}});
        // Callers read from the current row to the end: start them at the first ticked account.
        FDMemCari->first();
        if (!adoCariSEC->isEmpty())
            cbSecimOK->setChecked(true);
    }
    accept();
}

void TfrmCariSEC1::btnKapatClick() {
    reject();
}

void TfrmCariSEC1::btnSeceneklerClick() {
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
    for (int r = 0; r < adoCariSEC->recordCount(); ++r)
        if (isaretli(adoCariSEC->cell(r, secim)))
            m_secimler.insert(secimAnahtari(adoCariSEC->cell(r, cari), adoCariSEC->cell(r, pb)));
        else
            m_secimler.remove(secimAnahtari(adoCariSEC->cell(r, cari), adoCariSEC->cell(r, pb)));
}

void TfrmCariSEC1::reloadOn(int cariId) {
    if (cariId <= 0 || FonkDB == nullptr)
        return;
    try {
        rememberTicks();
        if (adoCariSEC->isOpen())
            FonkDB->fnk_ReLoad_id(adoCariSEC, QStringLiteral("CARIID"), cariId);
        else {
            tmrAramaTimer();
            adoCariSEC->locate(QStringLiteral("CARIID"), cariId);
        }
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), platform::dialogs::DialogType::Error);
    }
}

void TfrmCariSEC1::btnCariEkleClick() {
    if (frmCariEkleDuzelt == nullptr)
        return;
    tfCariInfo info;
    frmCariEkleDuzelt->fnk_ShowForm(0, faitYeniEkle, info);
    reloadOn(info.ck_CariID);
}

void TfrmCariSEC1::btnCariDuzeltClick() {
    if (frmCariEkleDuzelt == nullptr || !adoCariSEC->isOpen() || adoCariSEC->isEmpty())
        return;
    tfCariInfo info;
    frmCariEkleDuzelt->fnk_ShowForm(adoCariSEC->value(QStringLiteral("CARIID")).toInt(), faitDuzelt, info);
    reloadOn(info.ck_CariID);
}

bool TfrmCariSEC1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtArama) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                grdCariSEC->table()->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            aramaBaslat();
        }
    } else if (watched == grdCariSEC->table() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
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
    if (width <= 0 || height <= 0) {
        bitmap = QImage();
        return;
    }
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    QImage stretched(width, height, QImage::Format_ARGB32);
    stretched.fill(Qt::transparent);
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
    if (copy.width() > 10 && copy.height() > 10) {
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addEllipse(QRectF(5, 5, copy.width() - 10, copy.height() - 10));
        painter.setClipPath(clip);
        painter.drawImage(0, 0, copy);
    }
    fnk_StretchBitmap(round, 45, 45);
    picture = round;
}

void fnk_AddPopupAsSubMenu(QMenu* target, QMenu* source, const QString& caption, int imageIndex,
                           int position) {
    if (target == nullptr || source == nullptr)
        return;
    const QString name = QStringLiteral("subPopupMenu_") + source->objectName();
    for (const QAction* a : target->actions())
        if (a->objectName() == name)
            return;
    auto* sub = new QMenu(caption, target);
    sub->setObjectName(name);
    QAction* item = sub->menuAction();
    item->setObjectName(name);
    item->setProperty("imageIndex", imageIndex);
    const QList<QAction*> present = target->actions();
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
        QAction* child =
            from->isSeparator() ? sub->addSeparator() : sub->addAction(from->icon(), from->text());
        child->setObjectName(QStringLiteral("sub_") + QString::number(i));
        child->setProperty("imageIndex", from->property("imageIndex"));
        if (!from->isSeparator())
            QObject::connect(child, &QAction::triggered, from, &QAction::trigger);
    }
}
