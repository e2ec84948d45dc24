// The UBL writer on invoice models: the number format, the root and the order of its children,
// the currency, waybill and note elements, the stylesheet instruction and the embedded stylesheet,
// the party blocks with their refusals, the line discount and the exemption of 0 % lines.

#include "data/common/zvk_guvenlik.h"
#include "einvoice/UblWriter.h"
#include "platform/locale/Locale.h"
#include "tests/einvoice/UblTestSupport.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using ubltest::Xml;

// ASSERT_* cannot be used in a function that returns a value, so a parse failure is reported with
// EXPECT and the Xml is still returned.
Xml yaz(const ttEFaturaUBLInfo& m, const ubl::Tasarim& t = {}) {
    Xml xml(ubl::ublYaz(m, t));
    EXPECT_TRUE(xml.ok()) << xml.error().toStdString();
    return xml;
}

// Rounds half away from zero even where the binary double lies just below the half: 2.675 gives
// 2.68 and 1.005 gives 1.01. Trailing zeros are dropped (100 stays 100), -0.001 becomes 0 with no
// sign, and 1e20 is written in full with no exponent and no grouping.
TEST(UblSayiFormat, RoundsToAtMostTheDecimalsWithoutTrailingZerosOrGrouping) {
    struct Durum {
        int ondalik;
        double deger;
        const char* beklenen;
    };
    const Durum durumlar[] = {
        {2, 1234.5, "1234.5"},
        {2, 100, "100"},
        {2, 0, "0"},
        {2, 2.675, "2.68"},
        {2, 1.005, "1.01"},
        {2, -3.456, "-3.46"},
        {2, -0.001, "0"},
        {2, 1234567.891, "1234567.89"},
        {4, 32.12345, "32.1235"},
        {4, 1, "1"},
        {6, 0.1, "0.1"},
        {6, 1.0 / 9.0, "0.111111"},
        {0, 2.5, "3"},
        {0, 0.4, "0"},
        {4, 0.001, "0.001"},
        {2, 0.005, "0.01"},
        {2, -1234.5, "-1234.5"},
        {2, 1e20, "100000000000000000000"},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(fnk_UBLSayiFormat(d.ondalik, d.deger), QLatin1String(d.beklenen)) << d.deger;
}

TEST(UblSayiFormat, KeepsThePointWhateverTheSessionsNumberFormat) {
    // Even with the Turkish formats applied to the session's settings, the point is kept. The
    // settings are reset afterwards so that later tests see the defaults, and a failed EXPECT does
    // not skip the reset.
    platform::locale::applyTurkishFormats(platform::locale::formatSettings());
    EXPECT_EQ(fnk_UBLSayiFormat(2, 1234.5), QStringLiteral("1234.5"));
    platform::locale::resetFormatSettings();
}

TEST(UblWriter, TheRootCarriesTheNamespacesInOrderAndTheElementsAreInThem) {
    const QByteArray bytes = ubl::ublYaz(ubltest::ornekModel(), {});
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // mid(start, length) takes the text from "<Invoice" up to its first '>', which is only the
    // root's start tag.
    const QByteArray root = bytes.mid(
        bytes.indexOf("<Invoice"), bytes.indexOf('>', bytes.indexOf("<Invoice")) - bytes.indexOf("<Invoice"));
    // Only the prefix of n4 is fixed; its namespace value is not checked.
    const char* const sira[] = {
        "xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"",
        "xsi:schemaLocation=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2 UBL-Invoice-2.1.xsd\"",
        "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"",
        "xmlns:ext=\"urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2\"",
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
        "xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\"",
        "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\"",
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\"",
        "xmlns:n4=\"",
    };
    qsizetype at = 0;
    // Each attribute must be found at or after the previous one's position, so the order is
    // checked as well as presence. ASSERT stops at the first attribute that is out of place.
    for (const char* attr : sira) {
        const qsizetype found = root.indexOf(attr, at);
        ASSERT_GE(found, at) << attr << " in " << root.toStdString();
        at = found;
    }

    // Parsing then confirms that the prefixed elements resolve to the writer's namespace
    // constants.
    const Xml xml(bytes);
    ASSERT_TRUE(xml.ok()) << xml.error().toStdString();
    EXPECT_EQ(xml.root().namespaceURI(), QLatin1String(ubl::kInvoiceNs));
    EXPECT_EQ(xml.one("cbc:UUID").namespaceURI(), QLatin1String(ubl::kCbcNs));
    EXPECT_EQ(xml.one("cac:LegalMonetaryTotal").namespaceURI(), QLatin1String(ubl::kCacNs));
    EXPECT_EQ(xml.one("ext:UBLExtensions").namespaceURI(), QLatin1String(ubl::kExtNs));
    // The n4 placeholder element sits inside the extension content exactly once.
    EXPECT_EQ(
        xml.count("ext:UBLExtensions/ext:UBLExtension/ext:ExtensionContent/n4:auto-generated_for_wildcard"),
        1);
}

TEST(UblWriter, EveryPartStandsInTheSchemasOrder) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    m.eftr_PBK = QStringLiteral("USD");
    // The rate's source is USD and its target TRY, at 32.5. The waybill flag and the two
    // references add a note and two DespatchDocumentReference elements.
    m.eftr_dovizInfo = {QStringLiteral("USD"), QStringLiteral("TRY"), 32.5};
    m.eftr_Notlar = {QStringLiteral("Birinci not"), QStringLiteral("İkinci not")};
    m.eftr_IrsaliyeYerineGecer = true;
    m.eftr_irsaliyeListArr = {{QStringLiteral("IRS001"), QStringLiteral("2024-03-10")},
                              {QStringLiteral("IRS002"), QStringLiteral("2024-03-12")}};
    m.eftr_ToplamIskonto = 12.5;
    ttEFtrVergiInfo tevkifat;
    tevkifat.ev_XML_Namespace = QStringLiteral("WithholdingTaxTotal");
    tevkifat.ev_TaxableAmount = 20;
    tevkifat.ev_TaxAmount = 18;
    tevkifat.ev_Percent = 90;
    tevkifat.ev_Name = QStringLiteral("YAPIM İŞLERİ");
    tevkifat.ev_TaxTypeCode = QStringLiteral("601");
    m.eftr_TevkifatListArr = {tevkifat};

    // The second member of Tasarim is the stylesheet to embed; it alone produces the
    // AdditionalDocumentReference.
    const Xml xml = yaz(m, {{}, QByteArray("<xsl:stylesheet/>")});
    EXPECT_EQ(xml.children(), (QStringList{"ext:UBLExtensions",
                                           "cbc:UBLVersionID",
                                           "cbc:CustomizationID",
                                           "cbc:ProfileID",
                                           "cbc:ID",
                                           "cbc:CopyIndicator",
                                           "cbc:UUID",
                                           "cbc:IssueDate",
                                           "cbc:IssueTime",
                                           "cbc:InvoiceTypeCode",
                                           "cbc:Note",
                                           "cbc:Note",
                                           "cbc:Note",
                                           "cbc:Note",
                                           "cbc:Note",
                                           "cbc:DocumentCurrencyCode",
                                           "cbc:LineCountNumeric",
                                           "cac:DespatchDocumentReference",
                                           "cac:DespatchDocumentReference",
                                           "cac:AdditionalDocumentReference",
                                           "cac:AccountingSupplierParty",
                                           "cac:AccountingCustomerParty",
                                           "cac:AllowanceCharge",
                                           "cac:PricingExchangeRate",
                                           "cac:TaxTotal",
                                           "cac:WithholdingTaxTotal",
                                           "cac:LegalMonetaryTotal",
                                           "cac:InvoiceLine",
                                           "cac:InvoiceLine"}));
    // Note order: amount in words first, then the exchange rate, then the model's own notes, then
    // the waybill note last.
    EXPECT_EQ(xml.texts("cbc:Note"), (QStringList{"YALNIZ İKİYÜZKIRK -TL", "DÖVİZ KURU : 1USD=32.5 TRY",
                                                  "Birinci not", "İkinci not", "* İrsaliye Yerine Geçer"}));
    EXPECT_EQ(xml.text("cbc:UBLVersionID"), "2.1");
    EXPECT_EQ(xml.text("cbc:CustomizationID"), "TR1.2.1");
    EXPECT_EQ(xml.text("cbc:ID"), "ABC2009123456789");
    EXPECT_EQ(xml.text("cbc:CopyIndicator"), "false");
    EXPECT_EQ(xml.text("cbc:UUID"), ubltest::kEttn);
    EXPECT_EQ(xml.text("cbc:IssueDate"), "2024-03-15");
    EXPECT_EQ(xml.text("cbc:IssueTime"), "14:30:05");
    EXPECT_EQ(xml.text("cbc:LineCountNumeric"), "2");
    EXPECT_EQ(xml.texts("cac:DespatchDocumentReference/cbc:ID"), (QStringList{"IRS001", "IRS002"}));
    EXPECT_EQ(xml.texts("cac:DespatchDocumentReference/cbc:IssueDate"),
              (QStringList{"2024-03-10", "2024-03-12"}));
    EXPECT_EQ(xml.text("cac:AllowanceCharge/cbc:ChargeIndicator"), "false");
    EXPECT_EQ(xml.text("cac:AllowanceCharge/cbc:Amount"), "12.5");
    EXPECT_EQ(xml.one("cac:AllowanceCharge/cbc:Amount").attribute("currencyID"), "USD");
    EXPECT_EQ(xml.text("cac:PricingExchangeRate/cbc:SourceCurrencyCode"), "USD");
    EXPECT_EQ(xml.text("cac:PricingExchangeRate/cbc:TargetCurrencyCode"), "TRY");
    EXPECT_EQ(xml.text("cac:PricingExchangeRate/cbc:CalculationRate"), "32.5");
    // The monetary totals and a line's children are also checked in the order the schema gives
    // them.
    EXPECT_EQ(xml.children(xml.one("cac:LegalMonetaryTotal")),
              (QStringList{"cbc:LineExtensionAmount", "cbc:TaxExclusiveAmount", "cbc:TaxInclusiveAmount",
                           "cbc:AllowanceTotalAmount", "cbc:PayableAmount"}));
    EXPECT_EQ(xml.texts("cac:InvoiceLine/cbc:ID"), (QStringList{"1", "2"}));
    EXPECT_EQ(xml.children(xml.one("cac:InvoiceLine")),
              (QStringList{"cbc:ID", "cbc:InvoicedQuantity", "cbc:LineExtensionAmount", "cac:TaxTotal",
                           "cac:Item", "cac:Price"}));
}

TEST(UblWriter, OnlyTheExactCodeTryIsTheLira) {
    // Only the exact code TRY counts as lira. try and Try get a rate element and a rate note like
    // EUR, and 35.12345 appears there with four decimals as 35.1235. Whether such a code is valid
    // is left to the receiver's rules.
    for (const char* pb : {"TRY", "try", "Try", "EUR"}) {
        ttEFaturaUBLInfo m = ubltest::ornekModel();
        m.eftr_PBK = QLatin1String(pb);
        m.eftr_dovizInfo.CalculationRate = 35.12345;
        const Xml xml = yaz(m);
        const bool doviz = QLatin1String(pb) != QLatin1String("TRY");
        EXPECT_EQ(xml.count("cac:PricingExchangeRate"), doviz ? 1 : 0) << pb;
        EXPECT_EQ(xml.count("cbc:Note"), doviz ? 2 : 1) << pb;
        if (doviz) {
            EXPECT_EQ(xml.texts("cbc:Note").at(1),
                      QStringLiteral("DÖVİZ KURU : 1") + QLatin1String(pb) + QStringLiteral("=35.1235 TRY"));
        }
    }
}

TEST(UblWriter, NoWaybillNoOwnNotesNoDiscountWriteNothingForThem) {
    // The sample model has no waybill, own notes, discount or withholding, so only the
    // amount-in-words note is written.
    const Xml xml = yaz(ubltest::ornekModel());
    EXPECT_EQ(xml.count("cac:DespatchDocumentReference"), 0);
    EXPECT_EQ(xml.count("cac:AllowanceCharge"), 0);
    EXPECT_EQ(xml.count("cac:WithholdingTaxTotal"), 0);
    EXPECT_EQ(xml.texts("cbc:Note"), QStringList{"YALNIZ İKİYÜZKIRK -TL"});
    EXPECT_EQ(xml.count("cac:InvoiceLine/cac:AllowanceCharge"), 0);
}

TEST(UblWriter, APreviewNamesItsStylesheetInAProcessingInstruction) {
    // The double quotes in the path are escaped as &quot; in the processing instruction, which
    // comes before the root. The document still parses, with the instruction as its first node.
    const QByteArray with =
        ubl::ublYaz(ubltest::ornekModel(), {QStringLiteral("/x/a \"b\"/efatura-temp.xslt"), {}});
    EXPECT_TRUE(
        with.contains("<?xml-stylesheet type=\"text/xsl\" href=\"/x/a &quot;b&quot;/efatura-temp.xslt\"?>"))
        << with.left(300).toStdString();
    EXPECT_LT(with.indexOf("<?xml-stylesheet"), with.indexOf("<Invoice"));
    EXPECT_FALSE(Xml(with).doc().firstChild().isNull());

    // With neither a path nor stylesheet bytes, there is no instruction and no embedded document.
    const QByteArray without = ubl::ublYaz(ubltest::ornekModel(), {});
    EXPECT_FALSE(without.contains("xml-stylesheet"));
    EXPECT_EQ(Xml(without).count("cac:AdditionalDocumentReference"), 0);
}

TEST(UblWriter, TheSendStylesheetIsEmbeddedAsBase64InLinesOf76) {
    QByteArray xslt;
    // 300 copies of a template containing non-ASCII letters make the Base64 text run over many
    // lines and check that the UTF-8 bytes survive the round trip.
    for (int i = 0; i < 300; ++i)
        xslt += "<xsl:template match=\"x\">Çağrı ş</xsl:template>\n";
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    const Xml xml = yaz(m, {{}, xslt});
    const QDomElement ref = xml.one("cac:AdditionalDocumentReference");
    EXPECT_EQ(xml.text("cbc:ID", ref), "1");
    EXPECT_EQ(xml.text("cbc:IssueDate", ref), "2024-03-15");
    EXPECT_EQ(xml.text("cbc:DocumentTypeCode", ref), "XSLT");
    EXPECT_EQ(xml.text("cbc:DocumentType", ref), "XSLT");
    const QDomElement obj = xml.one("cac:Attachment/cbc:EmbeddedDocumentBinaryObject", ref);
    EXPECT_EQ(obj.attribute("characterSetCode"), "UTF-8");
    EXPECT_EQ(obj.attribute("encodingCode"), "Base64");
    EXPECT_EQ(obj.attribute("filename"), "SF000123.xslt");
    EXPECT_EQ(obj.attribute("mimeCode"), "application/xml");
    const QStringList lines = obj.text().split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 2);
    // Every line but the last must hold exactly 76 characters, and the last may hold fewer.
    for (int i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size())
            EXPECT_EQ(lines[i].size(), 76) << i;
        else
            EXPECT_LE(lines[i].size(), 76);
    }
    QByteArray decoded;
    // base64TryDecode comes from the zvk_guvenlik header. Decoding must give back the stylesheet
    // byte for byte.
    ASSERT_TRUE(base64TryDecode(obj.text(), decoded));
    EXPECT_EQ(decoded, xslt);
}

TEST(UblWriter, AVknPartyHasItsNameAndATcknPartyItsPersonSplitAtTheLastBlank) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    // A Mersis number adds a second PartyIdentification with scheme MERSISNO after the VKN.
    m.eftr_gonderenInfo.ck_MersisNo = QStringLiteral("0123456789012345");
    // With the customer's title cleared and an 11-digit number, the customer is written as a
    // person under TCKN, with no PartyName.
    m.eftr_aliciInfo.ck_Unvan.clear();
    m.eftr_aliciInfo.ck_VergiNo = QStringLiteral("12345678901");
    m.eftr_aliciInfo.ck_AdiSoyadi = QStringLiteral("Ayşe Nur Yılmaz");
    m.eftr_aliciInfo.ck_EMail = QStringLiteral("a@b.c");
    const Xml xml = yaz(m);

    const QDomElement s = xml.one("cac:AccountingSupplierParty/cac:Party");
    EXPECT_EQ(xml.children(s),
              (QStringList{"cac:PartyIdentification", "cac:PartyIdentification", "cac:PartyName",
                           "cac:PostalAddress", "cac:PartyTaxScheme", "cac:Contact"}));
    const QList<QDomElement> ids = xml.all("cac:PartyIdentification/cbc:ID", s);
    EXPECT_EQ(ids[0].attribute("schemeID"), "VKN");
    EXPECT_EQ(ids[0].text(), "1234567890");
    EXPECT_EQ(ids[1].attribute("schemeID"), "MERSISNO");
    EXPECT_EQ(ids[1].text(), "0123456789012345");
    EXPECT_EQ(xml.text("cac:PartyName/cbc:Name", s), "DENEME TİCARET LTD");
    EXPECT_EQ(xml.children(xml.one("cac:PostalAddress", s)),
              (QStringList{"cbc:BuildingName", "cbc:CitySubdivisionName", "cbc:CityName", "cac:Country"}));
    EXPECT_EQ(xml.text("cac:PostalAddress/cbc:BuildingName", s), "Atatürk Cad. No 5");
    EXPECT_EQ(xml.text("cac:PostalAddress/cbc:CitySubdivisionName", s), "KADIKÖY");
    EXPECT_EQ(xml.text("cac:PostalAddress/cbc:CityName", s), "İSTANBUL");
    EXPECT_EQ(xml.text("cac:PostalAddress/cac:Country/cbc:IdentificationCode", s), "TR");
    EXPECT_EQ(xml.text("cac:PostalAddress/cac:Country/cbc:Name", s), "Türkiye");
    EXPECT_EQ(xml.text("cac:PartyTaxScheme/cac:TaxScheme/cbc:Name", s), "KADIKÖY");
    // The supplier's contact here holds only a telephone; the e-mail appears only on the customer.
    EXPECT_EQ(xml.children(xml.one("cac:Contact", s)), QStringList{"cbc:Telephone"});

    const QDomElement c = xml.one("cac:AccountingCustomerParty/cac:Party");
    EXPECT_EQ(xml.children(c), (QStringList{"cac:PartyIdentification", "cac:PostalAddress",
                                            "cac:PartyTaxScheme", "cac:Contact", "cac:Person"}));
    EXPECT_EQ(xml.one("cac:PartyIdentification/cbc:ID", c).attribute("schemeID"), "TCKN");
    EXPECT_EQ(xml.text("cac:Contact/cbc:ElectronicMail", c), "a@b.c");
    // The name is split at its last blank, so a three-word name gives the first two words as
    // FirstName and the last word as FamilyName.
    EXPECT_EQ(xml.text("cac:Person/cbc:FirstName", c), "Ayşe Nur");
    EXPECT_EQ(xml.text("cac:Person/cbc:FamilyName", c), "Yılmaz");
}

TEST(UblWriter, APartyWithAWrongTaxNumberOrAOneWordPersonIsRefused) {
    struct Durum {
        const char* vergiNo;
        const char* adiSoyadi;
        const char* mesaj;
    };
    // Numbers of 9 or 12 digits, or an empty number, are refused as VKNTCKN. With 11 digits, a
    // one-word name, a name whose only blank comes first and an empty name are all refused as
    // UNVAN.
    const Durum durumlar[] = {
        {"123456789", "", "123456789 -VKNTCKN formatı uygun değil!"},
        {"123456789012", "", "123456789012 -VKNTCKN formatı uygun değil!"},
        {"", "", " -VKNTCKN formatı uygun değil!"},
        {"12345678901", "Cem", "Cem -UNVAN formatı uygun değil!"},
        {"12345678901", " Cem", " Cem -UNVAN formatı uygun değil!"},
        {"12345678901", "", " -UNVAN formatı uygun değil!"},
    };
    for (const Durum& d : durumlar) {
        ttEFaturaUBLInfo m = ubltest::ornekModel();
        m.eftr_aliciInfo.ck_VergiNo = QString::fromUtf8(d.vergiNo);
        m.eftr_aliciInfo.ck_AdiSoyadi = QString::fromUtf8(d.adiSoyadi);
        EXPECT_EQ(testenv::messageOf([&] { ubl::ublYaz(m, {}); }), QString::fromUtf8(d.mesaj)) << d.vergiNo;
    }
    // The supplier's number is checked the same way.
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    // A 9-digit supplier number is refused with the same message as the customer's.
    m.eftr_gonderenInfo.ck_VergiNo = QStringLiteral("123456789");
    EXPECT_EQ(testenv::messageOf([&] { ubl::ublYaz(m, {}); }), "123456789 -VKNTCKN formatı uygun değil!");
}

TEST(UblWriter, ALineDiscountAndTheExemptionOfA0PercentLine) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    ttEFtrKalemInfo& indirimli = m.eftr_KalemList[0];
    // 19/119 = 0.1596638…, which is written with six decimals as 0.159664, while the amount and
    // base are written as 19 and 119.
    indirimli.eftr_iskontolar = {19.0 / 119.0, 19, 119};
    // At 20 % the exemption code is not written, so that line's TaxCategory holds only TaxScheme.
    indirimli.eftr_KalemVergiArr[0].ev_TaxExemptionReasonCode = QStringLiteral("301"); // ignored at 20 %
    ttEFtrKalemInfo& istisna = m.eftr_KalemList[1];
    istisna.eftr_KalemVergiArr[0].ev_Percent = 0;
    istisna.eftr_KalemVergiArr[0].ev_TaxAmount = 0;
    istisna.eftr_KalemVergiArr[0].ev_TaxExemptionReasonCode = QStringLiteral("301");
    // At 0 % the code and reason are written before TaxScheme, and the scheme is KDV with type
    // code 0015.
    istisna.eftr_KalemVergiArr[0].ev_TaxExemptionReason = QStringLiteral("11/1-a Mal ihracatı");
    const Xml xml = yaz(m);

    const QList<QDomElement> lines = xml.all("cac:InvoiceLine");
    ASSERT_EQ(lines.size(), 2);
    const QDomElement isk = xml.one("cac:AllowanceCharge", lines[0]);
    EXPECT_EQ(xml.children(isk), (QStringList{"cbc:ChargeIndicator", "cbc:MultiplierFactorNumeric",
                                              "cbc:Amount", "cbc:BaseAmount"}));
    EXPECT_EQ(xml.text("cbc:MultiplierFactorNumeric", isk), "0.159664");
    EXPECT_EQ(xml.text("cbc:Amount", isk), "19");
    EXPECT_EQ(xml.text("cbc:BaseAmount", isk), "119");
    EXPECT_EQ(xml.children(xml.one("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory", lines[0])),
              QStringList{"cac:TaxScheme"});
    EXPECT_EQ(xml.count("cac:AllowanceCharge", lines[1]), 0);

    const QDomElement kategori = xml.one("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory", lines[1]);
    EXPECT_EQ(xml.children(kategori),
              (QStringList{"cbc:TaxExemptionReasonCode", "cbc:TaxExemptionReason", "cac:TaxScheme"}));
    EXPECT_EQ(xml.text("cbc:TaxExemptionReasonCode", kategori), "301");
    EXPECT_EQ(xml.text("cbc:TaxExemptionReason", kategori), "11/1-a Mal ihracatı");
    EXPECT_EQ(xml.text("cac:TaxScheme/cbc:Name", kategori), "KDV");
    EXPECT_EQ(xml.text("cac:TaxScheme/cbc:TaxTypeCode", kategori), "0015");
    EXPECT_EQ(xml.text("cac:TaxTotal/cbc:TaxAmount", lines[1]), "0");
    EXPECT_EQ(xml.text("cac:TaxTotal/cac:TaxSubtotal/cbc:Percent", lines[1]), "0");
    EXPECT_EQ(xml.one("cbc:InvoicedQuantity", lines[1]).attribute("unitCode"), "C62");
    EXPECT_EQ(xml.text("cac:Item/cbc:Name", lines[1]), "Kalem B");
    EXPECT_EQ(xml.text("cac:Price/cbc:PriceAmount", lines[1]), "50");
}

TEST(UblWriter, ATaxBlockSumsItsSubtotalsUnderTheElementOfItsFirst) {
    ttEFaturaUBLInfo m = ubltest::ornekModel();
    ttEFtrVergiInfo a;
    a.ev_XML_Namespace = QStringLiteral("WithholdingTaxTotal");
    a.ev_TaxableAmount = 40;
    a.ev_TaxAmount = 36;
    a.ev_Percent = 90;
    a.ev_Name = QStringLiteral("A");
    a.ev_TaxTypeCode = QStringLiteral("602");
    ttEFtrVergiInfo b = a;
    b.ev_TaxAmount = 20.005;
    b.ev_Percent = 50;
    b.ev_TaxTypeCode = QStringLiteral("603");
    // The invoice type is left unchanged; the writer does not apply the receiver's withholding
    // rules.
    m.eftr_TevkifatListArr = {a, b};
    const Xml xml = yaz(m);
    const QDomElement t = xml.one("cac:WithholdingTaxTotal");
    // 36 + 20.005 = 56.005, which is written as 56.01 under the element named by the first entry's
    // ev_XML_Namespace.
    EXPECT_EQ(xml.text("cbc:TaxAmount", t), "56.01");
    // The subtotals keep the order of the list, and each carries its own percent and code.
    EXPECT_EQ(xml.texts("cac:TaxSubtotal/cbc:Percent", t), (QStringList{"90", "50"}));
    EXPECT_EQ(xml.texts("cac:TaxSubtotal/cac:TaxCategory/cac:TaxScheme/cbc:TaxTypeCode", t),
              (QStringList{"602", "603"}));
    EXPECT_EQ(xml.children(xml.one("cac:TaxSubtotal", t)),
              (QStringList{"cbc:TaxableAmount", "cbc:TaxAmount", "cbc:Percent", "cac:TaxCategory"}));
}

} // namespace
