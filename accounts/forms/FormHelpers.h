#pragma once
// What the account screens share: the entry form made on first use, field readings, timers and the
// printing of a grid.

#include "data/forms/Fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/formkit/FormKit.h"
#include "platform/report/Report.h"
#include "shell/AppForms.h"
#include "shell/AyarStore.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>

namespace formhelpers {

// The tab of a docked form takes the form's caption.
inline void sekmeBasligi(QWidget* form) {
    if (frmAnaForm == nullptr)
        return;
    if (TTabSheet* sheet = frmAnaForm->fnk_TabFind(form)) {
        const int at = frmAnaForm->pageCtrlMain->indexOf(sheet);
        if (at >= 0)
            frmAnaForm->pageCtrlMain->setTabText(at, form->windowTitle());
    }
}

// A field's value as a whole number or an amount: 0 when it is empty or not a number.
inline int intOf(const QVariant& v) {
    return fnk_VarToIntDef(v, 0);
}
inline double floatOf(const QVariant& v) {
    return fnk_VarToFloatDef(v, 0.0);
}

// The amount format of the settings, for the cells and footers of amount columns.
inline QString amountFormat() {
    return shell::ayarStore().tutarFormati();
}

// A single-shot timer of the form's, named for the tests; each start() waits the whole interval
// again, so typing on postpones the work until the user pauses.
template <typename Form, typename Slot>
QTimer* singleShotTimer(Form* form, const char* componentName, int interval, Slot slot) {
    QTimer* timer = formkit::singleShotTimer(QLatin1String(componentName), form, interval);
    QObject::connect(timer, &QTimer::timeout, form, slot);
    return timer;
}

// The report of `raporlar` whose menu item reads `menuText` (the last of them), or null.
template <typename List>
auto raporOf(const List& raporlar, const QString& menuText) -> decltype(&*raporlar.begin()) {
    decltype(&*raporlar.begin()) found = nullptr;
    for (const auto& r : raporlar)
        if (r.menu == menuText)
            found = &r;
    return found;
}

// Prints the rows `grid` shows, its filter laid on `rows` meanwhile, through the template `sablon`
// of the print folder: `hazirla` registers the datasets and sets the variables, then the preview
// opens. Without the print designer nothing happens.
template <typename Grid, typename Rows>
void gridYazdir(Grid* grid, Rows* rows, const QString& sablon,
                const std::function<void(platform::report::Report* report)>& hazirla) {
    if (FrmYazdirDizayn == nullptr)
        return;
    if (Fonk != nullptr)
        Fonk->cxFilterToADOQuery(grid, rows, {}, true);
    platform::report::Report* report = FrmYazdirDizayn->frxReport1;
    if (FrmYazdirDizayn->frxLoadFromFile(report, AktifDizin.dir_Yazdir + sablon)) {
        hazirla(report);
        FrmYazdirDizayn->fnk_Preview(false, {});
    }
    if (Fonk != nullptr)
        Fonk->cxFilterToADOQuery(grid, rows, {}, false);
}

// An item of a menu with the object name the design gives it.
inline QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

// A caption in bold, `extraPoints` larger than the form's font.
inline void boldCaption(QWidget* caption, int extraPoints = 0) {
    QFont f = caption->font();
    f.setBold(true);
    if (extraPoints != 0)
        f.setPointSize(f.pointSize() + extraPoints);
    caption->setFont(f);
}

} // namespace formhelpers
