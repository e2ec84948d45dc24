// The web API's reply to the company card's account import, read without the card: what is refused
// with which text, and which columns a good reply fills.

#include "shell/EDonusumHesap.h"

#include <gtest/gtest.h>

namespace {

using platform::dialogs::DialogType;

// A good reply: error 0 with an efaturauser object. mukelleftur is a JSON number, and eirsdefwsdl
// holds only the stub "x".
const QByteArray kHesap = R"({"error":0,"efaturauser":{"eftrusr":"firma","eftrpsw":"gizli","mukelleftur":1,
    "gib_pk":"urn:pk","gib_gb":"urn:gb","vergino":"1234567890","unvan":"DENEME LTD","adres":"CAD. 1",
    "sehir":"İSTANBUL","ilce":"KADIKÖY","vergid":"KADIKÖY","mersisno":"M","hizmetno":"H","ticsicilno":"T",
    "eftrdefwsdl":"https://e.example/s?wsdl","eftrdefurl":"https://e.example/s","eirsdefwsdl":"x"}})";

// Field names of a result in the order yanitiOku filled them; the tests compare whole lists, so
// the order counts.
QStringList alanlari(const edonusumhesap::HesapSonucu& r) {
    QStringList names;
    for (const auto& [field, value] : r.alanlar)
        names << field;
    return names;
}

TEST(EDonusumHesap, ARefusedOrUnreadableReplyFillsNothing) {
    const QString bozuk = QStringLiteral("HATA OLUŞTU!\r Hesap yüklemede hata oluştu");
    struct Case {
        QByteArray body;
        QString mesaj;
        DialogType tip;
    };
    // Unreadable bodies, a non-object top level, an efaturauser that is missing or not an object,
    // and a body longer than kYanitSiniri bytes all give the general error text. Only error 1
    // gives the credential warning.
    const Case cases[] = {
        {"", bozuk, DialogType::Error},
        {"<html>bakımda</html>", bozuk, DialogType::Error},
        {"[1,2]", bozuk, DialogType::Error},
        {R"({"error":1})", QStringLiteral("Hesap Mail adresi veya şifresi yanlış"), DialogType::Warning},
        {R"({"error":0})", bozuk, DialogType::Error},
        {R"({"error":0,"efaturauser":"firma"})", bozuk, DialogType::Error},
        {QByteArray(R"({"error":0,"efaturauser":{"eftrusr":")") +
             QByteArray(edonusumhesap::kYanitSiniri, 'a') + R"("}})",
         bozuk, DialogType::Error},
    };
    for (const Case& c : cases) {
        // Only the first 60 bytes label a failure, so the oversized case stays readable.
        SCOPED_TRACE(c.body.left(60).toStdString());
        // Asked for the company's data too, yet a refused reply fills no field.
        const edonusumhesap::HesapSonucu r = edonusumhesap::yanitiOku(c.body, "hesap@firma.example", true);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mesaj, c.mesaj);
        EXPECT_EQ(r.tip, c.tip);
        EXPECT_TRUE(r.alanlar.isEmpty());
    }
}

TEST(EDonusumHesap, TheAccountAloneOrWithTheCompanysOwnData) {
    // Without company data there are seven account fields. The first is the login mail passed in,
    // not a field taken from the reply.
    const edonusumhesap::HesapSonucu hesap = edonusumhesap::yanitiOku(kHesap, "hesap@firma.example", false);
    ASSERT_TRUE(hesap.ok);
    EXPECT_EQ(alanlari(hesap), (QStringList{"EFTR_LOGINMAIL", "E_FATURA_USERNAME", "E_FATURA_SIFRE",
                                            "EFATURA_GIB_MUKELLEFTURU", "E_FATURA_IDENTIFIER_PK",
                                            "E_FATURA_IDENTIFIER_GB", "VERGINO"}));
    EXPECT_EQ(hesap.alanlar[0].second, "hesap@firma.example");
    EXPECT_EQ(hesap.alanlar[3].second, "1") << "a number in the reply is written as its text";

    // With the company's data: the e-invoice service's addresses only when the reply names one,
    // the e-dispatch ones not for a stub of an address.
    const edonusumhesap::HesapSonucu firma = edonusumhesap::yanitiOku(kHesap, "hesap@firma.example", true);
    ASSERT_TRUE(firma.ok);
    const QStringList names = alanlari(firma);
    EXPECT_EQ(names.mid(7), (QStringList{"SIRKETADI", "ADRES1", "SEHIR1", "ILCE1", "VERGIDAIRESI", "MERSISNO",
                                         "HIZMETNO", "TICSICILNO", "EFTR_DEFWSDL", "EFTR_DEFURL"}));
    // Non-ASCII text from the reply comes through unchanged.
    EXPECT_EQ(firma.alanlar[names.indexOf("SEHIR1")].second, "İSTANBUL");
}

} // namespace
