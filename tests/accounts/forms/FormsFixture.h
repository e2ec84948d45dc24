#pragma once
// What the account screens need beside the session of AccountsFixture: the grid helpers (Fonk),
// the event-log writer (frmSystemLOG) and the settings form with the saved settings loaded.

#include "data/forms/Fonk.h"
#include "data/forms/frmSystemLOG.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmPreview.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/KasaFixture.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QList>

#include <cmath>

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

    // The shipped templates (paths below resources/yazdir/) copied into the session's report folder.
    void copyTemplates(std::initializer_list<const char*> files) {
        for (const char* f : files) {
            const QString name = QString::fromLatin1(f);
            QDir().mkpath(QFileInfo(AktifDizin.dir_Yazdir + name).path());
            ASSERT_TRUE(QFile::copy(testenv::sourceDir() + QStringLiteral("/resources/yazdir/") + name,
                                    AktifDizin.dir_Yazdir + name))
                << f;
        }
    }
    // Every preview the report host shows adds its page texts to `texts` and is closed.
    void capturePreviews(QStringList& texts) {
        this->dialogs.onModal = [&texts](QDialog* d) {
            if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
                for (int i = 0; i < p->pageCount(); ++i)
                    texts += p->report().pageTexts(i);
            return 1;
        };
    }

    testenv::ScopedForm<TFonk> m_helpers{Fonk};
    testenv::ScopedForm<TfrmSystemLOG> m_log{frmSystemLOG};
    testenv::ScopedForm<TFrmAyarlar> m_ayarlar{FrmAyarlar};
};

// Running balances of a grid, a NaN for a row without one: equal row by row.
inline bool sameBalances(const QList<double>& a, const QList<double>& b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::isnan(a[i]) != std::isnan(b[i]) || (!std::isnan(a[i]) && std::abs(a[i] - b[i]) > 1e-9))
            return false;
    return true;
}

using FormsFixture = WithForms<AccountsFixture>;
using KasaFormsFixture = WithForms<KasaFixture>;

} // namespace accountstest
