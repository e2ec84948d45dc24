#pragma once
// The main window and the lookups the menu's screens reach, for a fixture that opens screens from
// the menu. Mixed into a fixture beside FormsFixture, so the tests keep the forms' short names.

#include "accounts/forms/frmCariSEC1.h"
#include "data/common/zvk_dizin.h"
#include "data/forms/frmLisan.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/support/ScopedForm.h"
#include "types/zvk_globals.h"

#include <QString>

namespace accountstest {

struct MenuForms {
    // The main window's creation fills the folder record anew; the session's folders again.
    void makeMainWindow(const QString& programFolder, const QString& prefix) {
        main.make(programFolder);
        dizin::setSessionFolders(AktifDizin, prefix);
    }

    void makeLookups() {
        lisan.make();
        doviz.make();
        yazdir.make();
        picker.make();
        grupList.make();
        upload.make();
    }

    // In the reverse order of their making.
    void resetMenuForms() {
        upload.reset();
        grupList.reset();
        picker.reset();
        yazdir.reset();
        doviz.reset();
        lisan.reset();
        main.reset();
    }

    testenv::ScopedForm<TfrmAnaForm> main{frmAnaForm};
    testenv::ScopedForm<TfrmLisan> lisan{frmLisan};
    testenv::ScopedForm<TfrmDovizBirimList> doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmCariSEC1> picker{frmCariSEC1};
    testenv::ScopedForm<TfrmGrupList> grupList{frmGrupList};
    testenv::ScopedForm<TfrmUploadResim> upload{frmUploadResim};
};

} // namespace accountstest
