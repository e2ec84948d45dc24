#pragma once
// What the account screens need beside the session of AccountsFixture: the grid helpers (Fonk),
// the event-log writer (frmSystemLOG) and the settings form with the saved settings loaded.

#include "data/forms/Fonk.h"
#include "data/forms/frmSystemLOG.h"
#include "shell/forms/frmAyarlar.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/KasaFixture.h"

#include <memory>

namespace accountstest {

template <class Base> class WithForms : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        m_helpers = std::make_unique<TFonk>();
        Fonk = m_helpers.get();
        m_log = std::make_unique<TfrmSystemLOG>();
        frmSystemLOG = m_log.get();
        m_ayarlar = std::make_unique<TFrmAyarlar>();
        FrmAyarlar = m_ayarlar.get();
        FrmAyarlar->btnAyarYukle();
    }

    void TearDown() override {
        FrmAyarlar = nullptr;
        m_ayarlar.reset();
        frmSystemLOG = nullptr;
        m_log.reset();
        Fonk = nullptr;
        m_helpers.reset();
        Base::TearDown();
    }

    std::unique_ptr<TFonk> m_helpers;
    std::unique_ptr<TfrmSystemLOG> m_log;
    std::unique_ptr<TFrmAyarlar> m_ayarlar;
};

using FormsFixture = WithForms<AccountsFixture>;
using KasaFormsFixture = WithForms<KasaFixture>;

} // namespace accountstest
