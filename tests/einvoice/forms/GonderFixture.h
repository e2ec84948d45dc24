#pragma once
// The send dialog against the local test integrator: the invoices of the UBL writer's fixture in a
// real period database, the active company set up for e-invoicing of a kind, the client module and
// the dialog made, the designs in the company's folder, and the dialog's pauses recorded instead
// of waited (a test can act in them, as the integrator would change an invoice's status meanwhile).

#include "data/common/zvk_fonk.h"
#include "einvoice/forms/HtmlPreview.h"
#include "einvoice/forms/frmEFatura_Gonder.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "shell/forms/ExplorerUnit.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/einvoice/EFaturaFixture.h"
#include "tests/einvoice/EntegratorFixture.h"
#include "tests/platform/browser/BrowserTestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <functional>

namespace gondertest {

using accountstest::Params;
using efaturatest::Fatura;
using efaturatest::Kalem;

inline const QString kAliciVkn = QStringLiteral("9876543210");
inline const QString kAliciPk = QStringLiteral("urn:mail:defaultpk@alici.example");
inline const QString kGibUnvan = QStringLiteral("ALICI GIDA SANAYİ VE TİCARET A.Ş.");

class GonderFixture : public accountstest::WithForms<efaturatest::EFaturaFixture> {
protected:
    void SetUp() override {
        WithForms::SetUp();
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale();
        entegratortest::entegratorHazirla(server);
        sirketTuru(efaturagonder::kEFatura);
        tasarimlariKur();
        m_istemci.make();
        form.make();
        form->beklemeYerine = [this](int ms) {
            beklemeler << ms;
            if (ms == 1000 && beklerken)
                beklerken();
        };
        dialogs.records.clear();
    }

    // True once the browser window shows the file, loaded.
    static bool pencereGosteriyor(const QString& path) {
        if (FrmExplorer == nullptr || !FrmExplorer->isVisible())
            return false;
        const QUrl url = QUrl::fromLocalFile(path);
        return QTest::qWaitFor([&] { return FrmExplorer->WebBrowser1->url() == url; }, 30000) &&
               QTest::qWaitFor(
                   [&] {
                       return browsertest::evaluate(browsertest::engineView(FrmExplorer->WebBrowser1)->page(),
                                                    "document.readyState") == "complete";
                   },
                   30000);
    }
    // The text of the page the browser window shows.
    static QString sayfaMetni() {
        return browsertest::evaluate(browsertest::engineView(FrmExplorer->WebBrowser1)->page(),
                                     "document.body.innerText");
    }

    void TearDown() override {
        dialogs.onModal = nullptr;
        delete FrmExplorer;
        form.reset();
        m_istemci.reset();
        EXPECT_TRUE(server.problems().isEmpty())
            << server.problems().join(QStringLiteral("\n")).toStdString();
        WithForms::TearDown();
    }

    // The company's kind and whether it uses e-invoicing (the login and addresses are the
    // integrator fixture's).
    void sirketTuru(const QString& tur, bool eFatura = true) {
        exec(QStringLiteral(
                 "UPDATE qb_SIRKETKARTI SET E_FATURA=:E, EFATURA_GIB_MUKELLEFTURU=:T WHERE SIRKETID=1"),
             Params{{"E", eFatura}, {"T", tur}});
        ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AktifSirket));
    }

    // The session the login timer opens after the user's login (the invoice screen's operations
    // run on it without the dialog).
    void oturumAc() {
        const ttLoginInfo login = m_istemci->aktifSirketleBaglan();
        ASSERT_FALSE(login.lgn_Error) << login.lgn_ErrorMsg.toStdString();
    }

    // The receiver as a registered e-invoice user with its PK mailbox.
    void aliciKayitli(const QString& registerTime = QStringLiteral("2020-01-02T10:11:12")) {
        entegratortest::Mailbox m;
        m.identifier = kAliciVkn;
        m.alias = kAliciPk;
        m.title = kGibUnvan;
        m.registerTime = registerTime;
        server.addUser(m);
    }

    // A saved invoice with one line, its stored columns computed.
    int fatura(Fatura f = {}) {
        f.senaryo.clear();
        f.tip.clear();
        const int id = addFatura(f);
        addKalem(id, Kalem{});
        hesapla(id);
        return id;
    }

    // Opens the dialog on the invoice; `icinde` runs while it is shown, after its lookup timer.
    void ac(int faturaId, const std::function<void()>& icinde) {
        dialogs.onModal = [&](QDialog* d) {
            EXPECT_EQ(d, form.get());
            form->tmrShowTimer();
            icinde();
            return 0;
        };
        form->fnk_ShowForm(faturaId);
        dialogs.onModal = nullptr;
    }

    QVariant baslik(int faturaId, const char* alan) const {
        return sql(QStringLiteral("SELECT ") + QLatin1String(alan) +
                       QStringLiteral(" FROM qb_1_1_FATURABASLIK WHERE FATURAID=:ID"),
                   Params{{"ID", faturaId}})
            .value(0, QLatin1String(alan));
    }
    QString metin(int faturaId, const char* alan) const {
        const QVariant v = baslik(faturaId, alan);
        return v.isNull() ? QString() : v.toString();
    }

    QStringList comboItems(const QComboBox* c) const {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }

    int yuklemeSayisi() const {
        return int(server.requests(QStringLiteral("SendInvoice")).size() +
                   server.requests(QStringLiteral("LoadInvoice")).size());
    }

    entegratortest::EntegratorTestServer server{entegratortest::EntegratorTestServer::Scheme::Https};
    testenv::ScopedForm<TfrmEDM_EFaturaFonk> m_istemci{frmEDM_EFaturaFonk};
    testenv::ScopedForm<TfrmEFatura_Gonder> form{frmEFatura_Gonder};
    QList<int> beklemeler;
    std::function<void()> beklerken; // runs in the dialog's 1000 ms pause
};

} // namespace gondertest
