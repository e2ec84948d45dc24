#pragma once
// The integrator client against the local test integrator: a real period database with the active
// company set up for e-invoicing (its login, sender alias, tax number and the service addresses on
// its card), the installation settings of the client (secret key, caller texts), the test CA
// trusted, the client module frmEDM_EFaturaFonk made and EFtrConnInfo pointing at the service.
// Every request the server saw must have kept its rules, unless a test took the problems itself.

#include "data/common/KurulumAyar.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "shell/KayitliSifre.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/einvoice/EntegratorTestServer.h"

#include <QFile>

namespace entegratortest {

inline const QString kKullanici = QStringLiteral("firma.entegre");
inline const QString kSifre = QStringLiteral("Şifre&<>]]>ğü");
inline const QString kGizliAnahtar = QStringLiteral("5E2C9A7B-41D3-4F08-A6B2-C0FFEE123456");
inline const QString kVergiNo = QStringLiteral("1234567890");
inline const QString kGonderenEtiket = QStringLiteral("urn:mail:defaultgb@firma.example");

// The e-invoice columns of the active company (company 1) pointing at `server` (the addresses with
// blanks around, as typed), the password as stored; AktifSirket read again. Needs the session of
// accountstest::AccountsFixture (or one built like it).
inline void sirketKartiEFatura(const EntegratorTestServer& server, const QString& storedPassword,
                               bool useWsdl = false) {
    frmData->Bagla_AdoMainConnect->execute(
        TFonkDB::fnk_SQL_Suz(QStringLiteral(
            "UPDATE qb_SIRKETKARTI SET E_FATURA=True, E_FATURA_USERNAME=:U, E_FATURA_SIFRE=:S, "
            "E_FATURA_IDENTIFIER_GB=:GB, VERGINO=:V, EFTR_DEFWSDL=:W, EFTR_DEFURL=:URL, EFTR_USEWDSL=:UW "
            "WHERE SIRKETID=1")),
        platform::db::Params{{"U", kKullanici},
                             {"S", storedPassword},
                             {"GB", kGonderenEtiket},
                             {"V", kVergiNo},
                             {"W", QStringLiteral("  ") + server.wsdlUrl() + QStringLiteral(" ")},
                             {"URL", QStringLiteral(" ") + server.serviceUrl() + QStringLiteral("  ")},
                             {"UW", useWsdl}});
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AktifSirket));
}

// Everything the client needs to talk to `server`: its installation settings (secret key, caller
// texts), the test CA trusted, the server's login, the company card and EFtrConnInfo (direct
// binding to the service address).
inline void entegratorHazirla(EntegratorTestServer& server) {
    trustTestCa();
    testenv::setKurulum(kurulum::EFaturaGizliAnahtar, kGizliAnahtar);
    testenv::setKurulum(kurulum::EFaturaUygulamaAdi, QStringLiteral("Pendra4"));
    testenv::setKurulum(kurulum::EFaturaKanalAdi, QStringLiteral("MASAUSTU"));
    testenv::setKurulum(kurulum::EFaturaIstemciAdi, QStringLiteral("ofis-pc"));
    server.setLogin(kKullanici, kSifre, kGizliAnahtar);
    sirketKartiEFatura(server, kayitlisifre::protect(kSifre));
    EFtrConnInfo.cnn_UseWSDL = false;
    EFtrConnInfo.cnn_defWSDL = server.wsdlUrl();
    EFtrConnInfo.cnn_defURL = server.serviceUrl();
}

class EntegratorFixture : public accountstest::AccountsFixture {
protected:
    explicit EntegratorFixture(EntegratorTestServer::Scheme scheme = EntegratorTestServer::Scheme::Https)
        : server(scheme) {}

    void SetUp() override {
        AccountsFixture::SetUp();
        entegratorHazirla(server);
        fonk.make();
    }

    void TearDown() override {
        fonk.reset();
        EXPECT_TRUE(server.problems().isEmpty())
            << server.problems().join(QStringLiteral("\n")).toStdString();
        AccountsFixture::TearDown();
    }

    // The active company's e-invoice columns (the password as stored).
    void sirketEFatura(const QString& storedPassword, bool useWsdl = false) {
        sirketKartiEFatura(server, storedPassword, useWsdl);
    }

    // Logs in through the client (the session the server issued is then EFtrSessionID).
    void girisYap() {
        const ttLoginInfo login = fonk->fnkEDM_UserBagla(kKullanici, kSifre);
        ASSERT_FALSE(login.lgn_Error) << login.lgn_ErrorMsg.toStdString();
    }

    // A UBL file in the session's temporary folder.
    QString ublDosyasi(const QByteArray& content, const QString& name = QStringLiteral("fatura.xml")) const {
        const QString path = AktifDizin.dir_Temp + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    EntegratorTestServer server;
    testenv::ScopedForm<TfrmEDM_EFaturaFonk> fonk{frmEDM_EFaturaFonk};
};

} // namespace entegratortest
