// The checks of an invoice model before it becomes a file: the ETTN's form, an invoice without
// lines, a return invoice without the invoice it returns.

#include "einvoice/UblKontrol.h"
#include "einvoice/UblYazici.h"
#include "tests/einvoice/UblTestSupport.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(UblKontrol, AnEttnIsAUuidAndNothingElse) {
    const std::pair<const char*, bool> durumlar[] = {
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", true},
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", true},
        {"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C330", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C33011", false},
        {"3F2504E04F8911D39A0C0305E82C3301", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C330G", false},
        {" 3F2504E0-4F89-11D3-9A0C-0305E82C3301", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301\n", false},
        {"../../x/abc", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301/../../x", false},
        {"", false},
    };
    for (const auto& [ettn, gecerli] : durumlar)
        EXPECT_EQ(ubl::ettnGecerli(QString::fromLatin1(ettn)), gecerli) << ettn;
}

TEST(UblKontrol, AWrongEttnIsRefusedBeforeAnythingIsWritten) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    m.eftr_ETTN = QStringLiteral("../../x/abc");
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublYaz(m, {}); }), "../../x/abc -ETTN formatı uygun değil!");
}

TEST(UblKontrol, AnInvoiceWithoutLinesIsRefused) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    m.eftr_KalemList.clear();
    m.eftr_LineCountNumeric = 0;
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublKontrol(m); }),
              "Faturada Kalem Bulunamadı. \rKalemi olmayan fatura e-Fatura olarak oluşturulamaz.");
}

TEST(UblKontrol, AReturnInvoiceNeedsTheInvoiceItReturns) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    m.eftr_InvoiceTypeCode = QStringLiteral("IADE");
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublKontrol(m); }),
              "İade Edilen Fatura Bilgisi Bulunamadı. \rİade faturası, iade edilen faturanın numarası ve "
              "tarihi olmadan oluşturulamaz.");

    m.eftr_IadeFaturaListArr = {{QStringLiteral("ABC2024000000012"), QStringLiteral("2024-02-01"), {}, {}}};
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublKontrol(m); }), QString());
    const ubltest::Xml xml(ubl::ublYaz(m, {}));
    EXPECT_EQ(xml.text("cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID"), "ABC2024000000012");
    EXPECT_EQ(xml.text("cac:BillingReference/cac:InvoiceDocumentReference/cbc:IssueDate"), "2024-02-01");
    // Only a return needs it.
    m.eftr_InvoiceTypeCode = QStringLiteral("SATIS");
    m.eftr_IadeFaturaListArr.clear();
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublKontrol(m); }), QString());
}

} // namespace
