#pragma once
// What the account screens need beside the session of AccountsFixture: the grid helpers (Fonk),
// the event-log writer (frmSystemLOG) and the settings form with the saved settings loaded.

#include "data/forms/Fonk.h"
#include "data/forms/frmSystemLOG.h"
#include "shell/forms/frmAyarlar.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/KasaFixture.h"
#include "tests/support/ScopedForm.h"

namespace accountstest {

template <class Base> class WithForms : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        m_helpers.make();
        m_log.make();
        m_ayarlar.make();
        FrmAyarlar->btnAyarYukle();
    }

    void TearDown() override {
        m_ayarlar.reset();
        m_log.reset();
        m_helpers.reset();
        Base::TearDown();
    }

    testenv::ScopedForm<TFonk> m_helpers{Fonk};
    testenv::ScopedForm<TfrmSystemLOG> m_log{frmSystemLOG};
    testenv::ScopedForm<TFrmAyarlar> m_ayarlar{FrmAyarlar};
};

using FormsFixture = WithForms<AccountsFixture>;
using KasaFormsFixture = WithForms<KasaFixture>;

} // namespace accountstest
