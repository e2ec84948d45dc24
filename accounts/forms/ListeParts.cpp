#include "accounts/forms/ListeParts.h"

#include "accounts/CariArama.h"
#include "accounts/CariBakiye.h"
#include "data/FonkDB.h"
#include "data/forms/Fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/report/Report.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

namespace listeparts {

QFrame* baslikPaneli(QWidget* parent, const QString& baslik, QLabel*& etiket) {
    QFrame* panel = formkit::panel("pnlTitle", parent);
    auto* title = new QHBoxLayout(panel);
    etiket = formkit::label("lblTitle", baslik, panel);
    title->addWidget(etiket);
    return panel;
}

void raporMenusu(QMenu* menu, const QStringList& raporlar, QObject* context,
                 const std::function<void(const QString& menuText)>& yazdir) {
    for (const QString& text : raporlar)
        QObject::connect(menu->addAction(text), &QAction::triggered, context,
                         [yazdir, text] { yazdir(text); });
}

QToolButton* yazdirButonu(QWidget* parent, const char* menuAdi, QMenu*& menu) {
    QToolButton* button = formkit::toolButton("btnYazdir", QStringLiteral("YAZDIR"), parent);
    menu = formkit::named(new QMenu(button), menuAdi);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QListWidget* aramaKriterListesi(QWidget* parent, const char* name, int maxHeight) {
    auto* list = formkit::named(new QListWidget(parent), name);
    for (int i = 0; i < cariarama::aramaKriterleri().size(); ++i) {
        auto* item = new QListWidgetItem(cariarama::aramaKriterleri()[i].metin, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
    list->setMaximumHeight(maxHeight);
    return list;
}

QComboBox* sorguKosulu(QWidget* parent, const char* name) {
    auto* combo = formkit::named(new QComboBox(parent), name);
    fnk_ImageComboAdd(combo, QStringLiteral("VE"), QStringLiteral("AND"));
    fnk_ImageComboAdd(combo, QStringLiteral("VEYA"), QStringLiteral("OR"));
    return combo;
}

QComboBox* bakiyeDurumu(QWidget* parent, const char* name) {
    auto* combo = formkit::named(new QComboBox(parent), name);
    const QStringList& durumlar = caribakiye::bakiyeDurumuMetinleri();
    for (int i = 0; i < durumlar.size(); ++i)
        fnk_ImageComboAdd(combo, durumlar[i], i);
    return combo;
}

QComboBox* grupSecimi(QWidget* parent, const char* name) {
    auto* combo = formkit::named(new QComboBox(parent), name);
    fnk_ImageComboAdd(combo, QStringLiteral("Tümü"), 0);
    return combo;
}

void grupListesiniTazele(QComboBox* grup) {
    if (frmGrupList == nullptr)
        return;
    const QVariant current = fnk_ImageComboValue(grup);
    frmGrupList->fnkCB_GrupSec(grup, QLatin1String(cariarama::kGrupTurKodu));
    const int at = grup->findData(current);
    grup->setCurrentIndex(at >= 0 ? at : 0);
}

void paraBirimleriniYukle(QComboBox* paraBirimleri) {
    if (frmDovizBirimList == nullptr)
        return;
    const QVariant onceki = fnk_ImageComboValue(paraBirimleri);
    frmDovizBirimList->fnk_ComboBoxLoad(paraBirimleri, true);
    const int i = onceki.isValid() ? paraBirimleri->findData(onceki) : -1;
    if (i >= 0)
        paraBirimleri->setCurrentIndex(i);
}

void filtreliYazdir(platform::grid::GridView* grid, platform::db::Query* liste, const QString& sablon,
                    const std::function<void(platform::report::Report& report)>& veriler) {
    if (FrmYazdirDizayn == nullptr)
        return;
    if (Fonk != nullptr)
        Fonk->cxFilterToADOQuery(grid, liste, {}, true);
    platform::report::Report* report = FrmYazdirDizayn->frxReport1;
    if (FrmYazdirDizayn->frxLoadFromFile(report, AktifDizin.dir_Yazdir + sablon)) {
        veriler(*report);
        FrmYazdirDizayn->fnk_Preview(false, {});
    }
    if (Fonk != nullptr)
        Fonk->cxFilterToADOQuery(grid, liste, {}, false);
}

void listeyiAc(platform::db::Query* liste, const QString& sql, const platform::db::Params& params) {
    if (FonkDB == nullptr)
        return;
    liste->close();
    liste->setConnection(FonkDB->mainConnection());
    liste->setSql(sql);
    liste->parameters() = params;
    FonkDB->fnk_tblOPEN(liste);
}

void bakiyeAlanlari(platform::db::Query* liste) {
    liste->addCalculatedField(QStringLiteral("CALC_BORCBAKIYESI"), QMetaType::Double);
    liste->addCalculatedField(QStringLiteral("CALC_ALACAKBAKIYESI"), QMetaType::Double);
    liste->addCalculatedField(QStringLiteral("CALC_BAKIYEDURUM"), QMetaType::QString);
    liste->setOnCalcFields(&bakiyeyiHesapla);
}

void bakiyeyiHesapla(platform::db::Query& satir) {
    const caribakiye::BakiyeAlanlari b =
        caribakiye::bakiyeAlanlari(fnk_VarToFloatDef(satir.value(QStringLiteral("HSB_Borc")), 0.0),
                                   fnk_VarToFloatDef(satir.value(QStringLiteral("HSB_Alacak")), 0.0));
    satir.setValue(QStringLiteral("CALC_BORCBAKIYESI"), b.CALC_BORCBAKIYE);
    satir.setValue(QStringLiteral("CALC_ALACAKBAKIYESI"), b.CALC_ALACAKBAKIYE);
    satir.setValue(QStringLiteral("CALC_BAKIYEDURUM"), b.CALC_BAKIYEDURUM);
}

void listeyiKapat(QWidget* form) {
    if (frmAnaForm != nullptr)
        frmAnaForm->fnk_TabForm_Close(form);
    else
        form->close();
}

} // namespace listeparts
