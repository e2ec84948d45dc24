// The UBL writer's data module on a real period database: the file named by the ETTN in the
// session's temporary folder, the header, parties, lines, waybills, notes and currency read from
// the tables, the amounts from the stored line columns (gross VAT in the tax totals and as the
// withholding's base), only the invoice's own live lines counted and in a fixed order, the
// stylesheet of each build kind, and the refusals, after which an older file stays as it was.

#include "data/ErrorReport.h"
#include "data/common/zvk_guvenlik.h"
#include "einvoice/UblKontrol.h"
#include "platform/db/Connection.h"
#include "platform/files/FileMode.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/Locale.h"
#include "tests/einvoice/EFaturaFixture.h"
#include "tests/einvoice/UblTestSupport.h"
#include "tests/support/StatementFaults.h"

#include <QCoreApplication>
#include <QDirIterator>

#include <functional>

namespace {

using accountstest::Params;
using accountstest::RecordSet;
using efaturatest::EFaturaFixture;
using efaturatest::Fatura;
using efaturatest::Kalem;
using efaturatest::kEttn;
using platform::db::Connection;
using ubltest::Xml;

class EFaturaUBLCreate : public EFaturaFixture {
protected:
    Xml xmlOf(int faturaId, bool onizleme = false, bool ham = false) {
        // The preview and raw flags go straight to uret. When the file does not parse, the test is
        // marked failed but the Xml is still returned.
        const QString path = uret(faturaId, onizleme, ham);
        Xml xml = Xml::file(path);
        EXPECT_TRUE(xml.ok()) << xml.error().toStdString();
        return xml;
    }

    // Every file below the program folder, relative to it.
    QStringList dosyalar() const {
        QStringList out;
        // Hidden files are included so that a build's pending copy shows up. Each name is cut to
        // the part after the program folder and sorted, so two listings compare equal whatever
        // order the iteration gives.
        QDirIterator it(prog.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(prog.path().size());
        out.sort();
        return out;
    }

    // An invoice of one plain line.
    int basitFatura(const Fatura& f = {}) {
        const int id = addFatura(f);
        addKalem(id, Kalem{});
        // hesapla stores the line money before the build runs, because the writer reads the stored
        // columns.
        hesapla(id);
        return id;
    }
};

TEST_F(EFaturaUBLCreate, TheFileIsNamedByTheEttnInTheSessionsTemporaryFolder) {
    const int id = basitFatura();
    const QString path = uret(id);
    // The name is the ETTN plus ".xml" in the session's temporary folder, returned as an absolute
    // path.
    EXPECT_EQ(path, QFileInfo(AktifDizin.dir_userDataSirket_temp + kEttn + ".xml").absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).isFile());
    // The folder holds that single file, so no pending copy was left beside it.
    EXPECT_EQ(QDir(AktifDizin.dir_userDataSirket_temp).entryList(QDir::Files), QStringList{kEttn + ".xml"});
    // The build also records the ETTN in its info record.
    EXPECT_EQ(frmEFaturaUBLCreate->EFaturaUBLInfo().eftr_ETTN, kEttn);
}

TEST_F(EFaturaUBLCreate, HeaderAndPartiesComeFromTheInvoiceAndTheCompanyCard) {
    Fatura f;
    f.senaryo = QStringLiteral("TICARIFATURA");
    // The title and the tax number carry blanks around them, and the checks below expect them
    // trimmed.
    f.unvan = QStringLiteral("  ALICI GIDA SANAYİ A.Ş.  ");
    f.vergiNo = QStringLiteral(" 9876543210 ");
    f.mersis = QStringLiteral("0987654321098765");
    const Xml xml = xmlOf(basitFatura(f));
    // The scenario comes from the invoice, the type code SATIS from the default invoice type, and
    // the supplier's data from the company card the fixture sets up.
    EXPECT_EQ(xml.text("cbc:ProfileID"), "TICARIFATURA");
    EXPECT_EQ(xml.text("cbc:InvoiceTypeCode"), "SATIS");
    EXPECT_EQ(xml.text("cbc:UUID"), kEttn);
    EXPECT_EQ(xml.text("cbc:IssueDate"), "2024-03-15");
    EXPECT_EQ(xml.text("cbc:IssueTime"), "14:30:05");
    EXPECT_EQ(xml.text("cbc:DocumentCurrencyCode"), "TRY");
    EXPECT_EQ(xml.text("cbc:LineCountNumeric"), "1");

    const QDomElement s = xml.one("cac:AccountingSupplierParty/cac:Party");
    // A 10-digit company number is a VKN, so the supplier is an organisation with no Person
    // element.
    EXPECT_EQ(xml.one("cac:PartyIdentification/cbc:ID", s).attribute("schemeID"), "VKN");
    EXPECT_EQ(xml.text("cac:PartyIdentification/cbc:ID", s), "1234567890");
    EXPECT_EQ(xml.text("cac:PartyName/cbc:Name", s), "DENEME TİCARET LTD");
    EXPECT_EQ(xml.text("cac:PostalAddress/cbc:BuildingName", s), "Atatürk Cad. No 5");
    EXPECT_EQ(xml.text("cac:PostalAddress/cbc:CityName", s), "İSTANBUL");
    EXPECT_EQ(xml.text("cac:PartyTaxScheme/cac:TaxScheme/cbc:Name", s), "KADIKÖY");
    EXPECT_EQ(xml.count("cac:Person", s), 0);

    const QDomElement c = xml.one("cac:AccountingCustomerParty/cac:Party");
    // The customer carries two identifications in this order: the VKN, then the MERSIS number.
    const QList<QDomElement> ids = xml.all("cac:PartyIdentification/cbc:ID", c);
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0].attribute("schemeID"), "VKN");
    EXPECT_EQ(ids[0].text(), "9876543210");
    EXPECT_EQ(ids[1].attribute("schemeID"), "MERSISNO");
    EXPECT_EQ(ids[1].text(), "0987654321098765");
    EXPECT_EQ(xml.text("cac:PartyName/cbc:Name", c), "ALICI GIDA SANAYİ A.Ş.");
    EXPECT_EQ(xml.text("cac:PostalAddress/cbc:BuildingName", c), "İnönü Sok. No 3");
    EXPECT_EQ(xml.text("cac:PostalAddress/cbc:CitySubdivisionName", c), "ÇANKAYA");
    EXPECT_EQ(xml.text("cac:PostalAddress/cbc:CityName", c), "ANKARA");
    EXPECT_EQ(xml.text("cac:PartyTaxScheme/cac:TaxScheme/cbc:Name", c), "ÇANKAYA");
    EXPECT_EQ(xml.count("cac:Person", c), 0);
}

TEST_F(EFaturaUBLCreate, TcknPartiesArePersonsNamedByTitleOrByTheCompanysPersonName) {
    struct Durum {
        const char* sirketVergiNo;
        const char* adiSoyadi;
        const char* ad;
        const char* soyad;
    };
    // A person's name of fewer than 6 characters gives way to the company's name.
    const Durum durumlar[] = {
        {"12345678901", "Mehmet Öz", "Mehmet", "Öz"},
        {"12345678901", "Ali K", "DENEME TİCARET", "LTD"},
    };
    Fatura f;
    // Worked split: the title is trimmed, its last word "Yılmaz" becomes the family name and the
    // rest, "Ayşe Nur", becomes the first name.
    f.unvan = QStringLiteral("  Ayşe Nur Yılmaz ");
    f.vergiNo = QStringLiteral("12345678901");
    const int id = basitFatura(f);
    // The company card is rewritten each round and the same invoice is built again, so only the
    // supplier's person name changes between the two files.
    for (const Durum& d : durumlar) {
        sirketKarti(QString::fromUtf8(d.sirketVergiNo), QStringLiteral("KADIKÖY"),
                    QString::fromUtf8(d.adiSoyadi));
        const Xml xml = xmlOf(id);
        const QDomElement s = xml.one("cac:AccountingSupplierParty/cac:Party");
        EXPECT_EQ(xml.one("cac:PartyIdentification/cbc:ID", s).attribute("schemeID"), "TCKN");
        // In the second case "Ali K" has 5 characters, so the company name "DENEME TİCARET LTD" is
        // split instead: "DENEME TİCARET" and "LTD".
        EXPECT_EQ(xml.text("cac:Person/cbc:FirstName", s), QString::fromUtf8(d.ad)) << d.adiSoyadi;
        EXPECT_EQ(xml.text("cac:Person/cbc:FamilyName", s), QString::fromUtf8(d.soyad)) << d.adiSoyadi;

        const QDomElement c = xml.one("cac:AccountingCustomerParty/cac:Party");
        EXPECT_EQ(xml.one("cac:PartyIdentification/cbc:ID", c).attribute("schemeID"), "TCKN");
        // An 11-digit customer is a person, written without a PartyName.
        EXPECT_EQ(xml.count("cac:PartyName", c), 0);
        EXPECT_EQ(xml.text("cac:Person/cbc:FirstName", c), "Ayşe Nur");
        EXPECT_EQ(xml.text("cac:Person/cbc:FamilyName", c), "Yılmaz");
    }
}

TEST_F(EFaturaUBLCreate, ABlankTypedAfterTheCompanysVknLeavesItAVkn) {
    // "1234567890 " reaches 11 characters only through its trailing blank. Trimmed to 10 digits it
    // stays a VKN instead of turning into a TCKN.
    sirketKarti(QStringLiteral("1234567890 "), QStringLiteral("KADIKÖY"));
    const Xml xml = xmlOf(basitFatura());
    const QDomElement s = xml.one("cac:AccountingSupplierParty/cac:Party");
    EXPECT_EQ(xml.one("cac:PartyIdentification/cbc:ID", s).attribute("schemeID"), "VKN");
    EXPECT_EQ(xml.text("cac:PartyIdentification/cbc:ID", s), "1234567890");
    EXPECT_EQ(xml.count("cac:Person", s), 0);
}

TEST_F(EFaturaUBLCreate, AmountsComeFromTheStoredColumnsWithTheGrossVatInTheTaxTotals) {
    Fatura f;
    f.tip = QStringLiteral("TEVKIFAT");
    const int id = addFatura(f);
    Kalem indirimli;
    indirimli.miktar = 2;
    indirimli.fiyat = 100;
    indirimli.iskonto = {10, 0, 0, 0, 0};
    addKalem(id, indirimli); // base 180, VAT 36, discount 20 on 200
    Kalem tevkifatli;
    tevkifatli.fiyat = 1000;
    tevkifatli.tevkifat = true;
    tevkifatli.tevkifatKodu = QStringLiteral("602");
    tevkifatli.tevkifatAciklama = QStringLiteral("ETÜT, PLAN-PROJE, DANIŞMANLIK");
    tevkifatli.pay = 9;
    tevkifatli.payda = 10;
    addKalem(id, tevkifatli); // base 1000, gross VAT 200, 180 withheld, 20 left
    hesapla(id);
    const Xml xml = xmlOf(id);

    const QList<QDomElement> lines = xml.all("cac:InvoiceLine");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(xml.text("cbc:InvoicedQuantity", lines[0]), "2");
    // 2 × 100 = 200 gross, minus the 10% discount of 20, gives the stored 180. VAT at 20% on 180
    // is 36.
    EXPECT_EQ(xml.text("cbc:LineExtensionAmount", lines[0]), "180");
    EXPECT_EQ(xml.text("cac:AllowanceCharge/cbc:MultiplierFactorNumeric", lines[0]), "0.1");
    EXPECT_EQ(xml.text("cac:AllowanceCharge/cbc:Amount", lines[0]), "20");
    EXPECT_EQ(xml.text("cac:AllowanceCharge/cbc:BaseAmount", lines[0]), "200");
    EXPECT_EQ(xml.text("cac:TaxTotal/cbc:TaxAmount", lines[0]), "36");
    EXPECT_EQ(xml.text("cac:Price/cbc:PriceAmount", lines[0]), "100");
    EXPECT_EQ(xml.count("cac:WithholdingTaxTotal", lines[0]), 0);

    EXPECT_EQ(xml.count("cac:AllowanceCharge", lines[1]), 0);
    // The line's tax total is the gross VAT of 200 on 1000, not the 20 left after withholding.
    EXPECT_EQ(xml.text("cac:TaxTotal/cbc:TaxAmount", lines[1]), "200");
    EXPECT_EQ(xml.text("cac:TaxTotal/cac:TaxSubtotal/cbc:TaxableAmount", lines[1]), "1000");
    const QDomElement w = xml.one("cac:WithholdingTaxTotal", lines[1]);
    EXPECT_EQ(xml.text("cbc:TaxAmount", w), "180");
    // The withholding's base is that gross VAT of 200, and 9/10 of it gives 180, shown as percent
    // 90.
    EXPECT_EQ(xml.text("cac:TaxSubtotal/cbc:TaxableAmount", w), "200");
    EXPECT_EQ(xml.text("cac:TaxSubtotal/cbc:Percent", w), "90");
    EXPECT_EQ(xml.text("cac:TaxSubtotal/cac:TaxCategory/cac:TaxScheme/cbc:Name", w),
              "ETÜT, PLAN-PROJE, DANIŞMANLIK");
    EXPECT_EQ(xml.text("cac:TaxSubtotal/cac:TaxCategory/cac:TaxScheme/cbc:TaxTypeCode", w), "602");

    const QDomElement kdv = xml.one("cac:TaxTotal");
    // Invoice VAT 236 = 36 + 200, in a single 20% group on 180 + 1000 = 1180.
    EXPECT_EQ(xml.text("cbc:TaxAmount", kdv), "236");
    EXPECT_EQ(xml.count("cac:TaxSubtotal", kdv), 1);
    EXPECT_EQ(xml.text("cac:TaxSubtotal/cbc:TaxableAmount", kdv), "1180");
    EXPECT_EQ(xml.text("cac:TaxSubtotal/cbc:Percent", kdv), "20");
    const QDomElement tevkifat = xml.one("cac:WithholdingTaxTotal");
    EXPECT_EQ(xml.text("cbc:TaxAmount", tevkifat), "180");
    EXPECT_EQ(xml.text("cac:TaxSubtotal/cbc:TaxableAmount", tevkifat), "200");

    EXPECT_EQ(xml.text("cac:AllowanceCharge/cbc:Amount"), "20");
    const QDomElement t = xml.one("cac:LegalMonetaryTotal");
    // 1200 is the sum before discount (200 + 1000). Minus the discount of 20 gives 1180
    // tax-exclusive, plus 236 VAT gives 1416, and the 180 withheld leaves 1236 payable.
    EXPECT_EQ(xml.text("cbc:LineExtensionAmount", t), "1200");
    EXPECT_EQ(xml.text("cbc:TaxExclusiveAmount", t), "1180");
    EXPECT_EQ(xml.text("cbc:TaxInclusiveAmount", t), "1416");
    EXPECT_EQ(xml.text("cbc:AllowanceTotalAmount", t), "20");
    EXPECT_EQ(xml.text("cbc:PayableAmount", t), "1236");
    EXPECT_EQ(xml.one("cbc:PayableAmount", t).attribute("currencyID"), "TRY");
}

TEST_F(EFaturaUBLCreate, OnlyTheInvoicesOwnLiveLinesCountInLinesGroupsAndTotals) {
    const int id = addFatura(Fatura{});
    const int other = addFatura(Fatura{});
    addKalem(id, Kalem{});
    Kalem silinmis;
    // The three rows that must not count all use rate 10, so any leak would add a 10% VAT group.
    // The file shows only the live 20% line: 100 plus 20 VAT gives 120.
    silinmis.kdvOran = 10;
    silinmis.silindi = true;
    addKalem(id, silinmis);
    Kalem irsaliyeSatiri; // a linked waybill's row carries the invoice's id under its own type
    irsaliyeSatiri.kdvOran = 10;
    irsaliyeSatiri.hareketTuru = 5;
    addKalem(id, irsaliyeSatiri);
    Kalem baskasi;
    baskasi.kdvOran = 10;
    addKalem(other, baskasi);
    hesapla(id);
    hesapla(other);
    const Xml xml = xmlOf(id);
    EXPECT_EQ(xml.text("cbc:LineCountNumeric"), "1");
    EXPECT_EQ(xml.count("cac:InvoiceLine"), 1);
    EXPECT_EQ(xml.texts("cac:TaxTotal/cac:TaxSubtotal/cbc:Percent"), QStringList{"20"});
    EXPECT_EQ(xml.text("cac:TaxTotal/cbc:TaxAmount"), "20");
    EXPECT_EQ(xml.text("cac:LegalMonetaryTotal/cbc:LineExtensionAmount"), "100");
    EXPECT_EQ(xml.text("cac:LegalMonetaryTotal/cbc:PayableAmount"), "120");
}

// An exemption invoice for the VAT groups and a withholding invoice for the withholding groups:
// the receiver takes no invoice with both.
TEST_F(EFaturaUBLCreate, LinesByKeyVatGroupsByRateThenExemptionWithholdingByCode) {
    Fatura istisnaFaturasi;
    istisnaFaturasi.tip = QStringLiteral("ISTISNA");
    const int id = addFatura(istisnaFaturasi);
    Fatura tevkifatFaturasi;
    tevkifatFaturasi.tip = QStringLiteral("TEVKIFAT");
    tevkifatFaturasi.ettn = QStringLiteral("7C2F8D3B-4E50-4B6C-8D9E-1F2A3B4C5D6E");
    const int tevkifatId = addFatura(tevkifatFaturasi);
    // An empty exemption or withholding code means none. The description is derived from the code,
    // so "301" gives "İstisna 301".
    const auto kalem = [&](int fatura, const char* ad, double oran, const char* istisna = "",
                           const char* tevkifat = "", double pay = 0) {
        Kalem k;
        k.stokAdi = QString::fromUtf8(ad);
        k.kdvOran = oran;
        k.istisnaKodu = QString::fromUtf8(istisna);
        k.istisnaAciklama = *istisna ? QStringLiteral("İstisna ") + QString::fromUtf8(istisna) : QString();
        if (*tevkifat) {
            k.tevkifat = true;
            k.tevkifatKodu = QString::fromUtf8(tevkifat);
            k.tevkifatAciklama = QStringLiteral("Tevkifat ") + QString::fromUtf8(tevkifat);
            k.pay = pay;
            k.payda = 10;
        }
        addKalem(fatura, k);
    };
    kalem(id, "A", 20);
    kalem(tevkifatId, "A", 20, "", "603", 7);
    kalem(id, "B", 0, "351");
    kalem(id, "C", 10);
    kalem(id, "D", 0, "301");
    kalem(id, "E", 20);
    kalem(tevkifatId, "E", 20, "", "602", 9);
    hesapla(id);
    hesapla(tevkifatId);
    const Xml xml = xmlOf(id);
    EXPECT_EQ(xml.texts("cac:InvoiceLine/cac:Item/cbc:Name"), (QStringList{"A", "B", "C", "D", "E"}));
    // Worked grouping: the rate-0 groups come first, split by exemption code in code order (301
    // from D before 351 from B). Next comes 10 (C), then 20 (A and E, taxable 100 + 100 = 200).
    EXPECT_EQ(xml.texts("cac:TaxTotal/cac:TaxSubtotal/cbc:Percent"), (QStringList{"0", "0", "10", "20"}));
    EXPECT_EQ(xml.texts("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReasonCode"),
              (QStringList{"301", "351"}));
    EXPECT_EQ(xml.texts("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReason"),
              (QStringList{"İstisna 301", "İstisna 351"}));
    EXPECT_EQ(xml.texts("cac:TaxTotal/cac:TaxSubtotal/cbc:TaxableAmount"),
              (QStringList{"100", "100", "100", "200"}));
    EXPECT_EQ(xml.count("cac:WithholdingTaxTotal"), 0);

    const Xml tevkifat = xmlOf(tevkifatId);
    EXPECT_EQ(tevkifat.texts("cac:InvoiceLine/cac:Item/cbc:Name"), (QStringList{"A", "E"}));
    EXPECT_EQ(tevkifat.texts(
                  "cac:WithholdingTaxTotal/cac:TaxSubtotal/cac:TaxCategory/cac:TaxScheme/cbc:TaxTypeCode"),
              (QStringList{"602", "603"}));
    EXPECT_EQ(tevkifat.texts("cac:WithholdingTaxTotal/cac:TaxSubtotal/cbc:Percent"),
              (QStringList{"90", "70"}));
    // Each line carries 20 VAT on 100. 7/10 of it withholds 14 and 9/10 withholds 18, which make
    // 32.
    EXPECT_EQ(tevkifat.text("cac:WithholdingTaxTotal/cbc:TaxAmount"), "32");
    // The same rows read again give the same file.
    const QByteArray first = oku(uret(id));
    EXPECT_EQ(oku(uret(id)), first);
}

TEST_F(EFaturaUBLCreate, AWithholdingWithoutADenominatorIsNoWithholding) {
    const int id = addFatura(Fatura{});
    Kalem k;
    k.tevkifat = true;
    k.tevkifatKodu = QStringLiteral("602");
    k.pay = 9;
    // A zero denominator turns the withholding off rather than dividing by zero. The full VAT of
    // 20 stays, and 100 + 20 = 120 is payable.
    k.payda = 0;
    addKalem(id, k);
    hesapla(id);
    const Xml xml = xmlOf(id);
    EXPECT_EQ(xml.count("cac:WithholdingTaxTotal"), 0);
    EXPECT_EQ(xml.count("cac:InvoiceLine/cac:WithholdingTaxTotal"), 0);
    EXPECT_EQ(xml.text("cac:TaxTotal/cbc:TaxAmount"), "20");
    EXPECT_EQ(xml.text("cac:LegalMonetaryTotal/cbc:PayableAmount"), "120");
}

TEST_F(EFaturaUBLCreate, TheLinkedLiveWaybillsAreReferencedByNumberAndDate) {
    const int id = basitFatura();
    const int other = basitFatura();
    addIrsaliye(id, QStringLiteral("IRS2024-2"), QDate(2024, 3, 12));
    addIrsaliye(id, QStringLiteral("IRS2024-1"), QDate(2024, 3, 10));
    // Only the two numbered, undeleted waybills of this invoice are referenced. The deleted one,
    // the one of type 301, the one without a number and the other invoice's one are left out.
    addIrsaliye(id, QStringLiteral("IRS-SILINDI"), QDate(2024, 3, 11), 300, true);
    addIrsaliye(id, QStringLiteral("IRS-ALIS"), QDate(2024, 3, 11), 301);
    addIrsaliye(id, QString(), QDate(2024, 3, 11));
    addIrsaliye(other, QStringLiteral("IRS-BASKA"), QDate(2024, 3, 11));
    const Xml xml = xmlOf(id);
    // IRS2024-1 (10 March) comes first although it was added after IRS2024-2 (12 March).
    EXPECT_EQ(xml.texts("cac:DespatchDocumentReference/cbc:ID"), (QStringList{"IRS2024-1", "IRS2024-2"}));
    EXPECT_EQ(xml.texts("cac:DespatchDocumentReference/cbc:IssueDate"),
              (QStringList{"2024-03-10", "2024-03-12"}));
    // An invoice with no waybill gets no reference element at all.
    EXPECT_EQ(xmlOf(basitFatura()).count("cac:DespatchDocumentReference"), 0);
}

TEST_F(EFaturaUBLCreate, NotesLineByLineTheCurrencyAndTheWaybillNote) {
    Fatura f;
    f.paraBirimi = QStringLiteral("USD");
    f.kur = 32.51239;
    f.not_ = QStringLiteral("Birinci satır\r\nİkinci satır\n\nDördüncü satır\r\n");
    f.irsaliyeYerineGecer = true;
    const Xml xml = xmlOf(basitFatura(f));
    const QStringList notlar = xml.texts("cbc:Note");
    // Seven notes: the amount in words, the rate line, the note's four lines, and the waybill
    // note. The blank third line of the note is kept, and the trailing line break adds none.
    ASSERT_EQ(notlar.size(), 7);
    EXPECT_TRUE(notlar[0].startsWith("YALNIZ "));
    EXPECT_EQ(notlar.mid(1), (QStringList{"DÖVİZ KURU : 1USD=32.5124 TRY", "Birinci satır", "İkinci satır",
                                          "", "Dördüncü satır", "* İrsaliye Yerine Geçer"}));
    EXPECT_EQ(xml.text("cac:PricingExchangeRate/cbc:SourceCurrencyCode"), "USD");
    // The rate 32.51239 is written rounded to four decimals, 32.5124, in both the note and the
    // exchange-rate element.
    EXPECT_EQ(xml.text("cac:PricingExchangeRate/cbc:CalculationRate"), "32.5124");
    // Totals and line amounts both carry the invoice's currency USD as currencyID.
    EXPECT_EQ(xml.one("cac:LegalMonetaryTotal/cbc:PayableAmount").attribute("currencyID"), "USD");
    EXPECT_EQ(xml.one("cac:InvoiceLine/cbc:LineExtensionAmount").attribute("currencyID"), "USD");
}

TEST_F(EFaturaUBLCreate, TheAmountInWordsTakesTheInvoicesUnitWordsOrTheSettings) {
    Fatura f;
    f.haneAdi = QStringLiteral("TL"); // shorter than 3: the settings' words
    const int kisa = addFatura(f);
    Kalem k;
    k.fiyat = 1234.5;
    addKalem(kisa, k); // 1481.40 with VAT
    hesapla(kisa);
    // "TL" has 2 characters, under 3, so the settings' words frame the amount as "-TL-" and
    // "-Krş". 1481.40 reads as BİNDÖRTYÜZSEKSENBİR and KIRK.
    EXPECT_EQ(xmlOf(kisa).texts("cbc:Note").first(), "YALNIZ BİNDÖRTYÜZSEKSENBİR -TL-KIRK -Krş");

    f.haneAdi = QStringLiteral("LİRA");
    f.haneOndalikAdi = QStringLiteral("KURUŞ");
    const int uzun = addFatura(f);
    addKalem(uzun, k);
    hesapla(uzun);
    // With "LİRA" and "KURUŞ" the invoice's own unit words replace the settings'.
    EXPECT_EQ(xmlOf(uzun).texts("cbc:Note").first(), "YALNIZ BİNDÖRTYÜZSEKSENBİR LİRA-KIRK KURUŞ");
}

TEST_F(EFaturaUBLCreate, EachBuildKindTakesItsOwnStylesheetWhenTheCompanyHasIt) {
    const int id = basitFatura();
    // No designs in the company's folder yet.
    EXPECT_FALSE(oku(uret(id, true)).contains("xml-stylesheet"));
    EXPECT_EQ(xmlOf(id).count("cac:AdditionalDocumentReference"), 0);

    tasarimlariKur();
    // The preview build points at the company's temp design by absolute path and records that file
    // name in the info record.
    const QByteArray onizleme = oku(uret(id, true));
    const QString temp =
        QFileInfo(AktifDizin.dir_appdataSkin_edonusum + "efatura-temp.xslt").absoluteFilePath();
    EXPECT_TRUE(onizleme.contains(("<?xml-stylesheet type=\"text/xsl\" href=\"" + temp + "\"?>").toUtf8()))
        << onizleme.left(400).toStdString();
    // A preview embeds no design.
    EXPECT_EQ(Xml(onizleme).count("cac:AdditionalDocumentReference"), 0);
    EXPECT_EQ(frmEFaturaUBLCreate->EFaturaUBLInfo().eftr_XLST_FileName,
              AktifDizin.dir_appdataSkin_edonusum + "efatura-temp.xslt");

    // The raw preview, third flag true, carries no stylesheet instruction even when the design
    // exists.
    const QByteArray ham = oku(uret(id, true, true));
    EXPECT_FALSE(ham.contains("xml-stylesheet"));

    // The send build carries no instruction. It embeds the company's default design as base64
    // under the name "SF000123.xslt".
    const QString path = uret(id);
    const QByteArray gonderim = oku(path);
    EXPECT_FALSE(gonderim.contains("xml-stylesheet"));
    const Xml xml(gonderim);
    const QDomElement obj =
        xml.one("cac:AdditionalDocumentReference/cac:Attachment/cbc:EmbeddedDocumentBinaryObject");
    EXPECT_EQ(obj.attribute("filename"), "SF000123.xslt");
    QByteArray decoded;
    ASSERT_TRUE(base64TryDecode(obj.text(), decoded));
    EXPECT_EQ(decoded, oku(AktifDizin.dir_appdataSkin_edonusum + "efatura-default.xslt"));
}

TEST_F(EFaturaUBLCreate, ARefusalWritesNothingAndLeavesTheOlderFileAsItWas) {
    const int id = addFatura(Fatura{});
    const int kalem = addKalem(id, Kalem{});
    hesapla(id);
    const QString path = uret(id);
    const QByteArray eski = oku(path);
    ASSERT_FALSE(eski.isEmpty());
    // A listing of every program file, to prove that a refusal adds, removes or changes none.
    const QStringList onceki = dosyalar();

    struct Durum {
        const char* ad;
        QString tablo;
        QString kolon;
        QVariant deger;
        QString mesaj;
        QString unvan = {}; // a title for the header as well
    };
    // Cases in order: an empty unit code, a zero quantity, a 9-digit tax number, an 11-digit
    // number with the one-word title "ALICI", a return invoice with no returned-invoice data, the
    // only line deleted, and the invoice itself deleted.
    const QList<Durum> durumlar{
        {"unit", "CARIHAREKET", "STOKBIRIMKODU", QString(""), "Stok Birim Kodu uygun değil"},
        {"quantity", "CARIHAREKET", "MIKTAR", 0.0, "Miktar 0 belirtilemez"},
        {"VKN", "FATURABASLIK", "VERGINO", "987654321", "987654321 -VKNTCKN formatı uygun değil!"},
        {"person", "FATURABASLIK", "VERGINO", "98765432101", "ALICI -UNVAN formatı uygun değil!", "ALICI"},
        {"return", "FATURABASLIK", "EFATURA_FATURATIPKODU", "IADE",
         "İade Edilen Fatura Bilgisi Bulunamadı. \rİade faturası, iade edilen faturanın numarası ve tarihi "
         "olmadan oluşturulamaz."},
        {"no lines", "CARIHAREKET", "SILINDI", true,
         "Faturada Kalem Bulunamadı. \rKalemi olmayan fatura e-Fatura olarak oluşturulamaz."},
        {"deleted", "FATURABASLIK", "SILINDI", true, "Fatura Bulunamadı. Henüz kaydedilmemiş olabilir"},
    };
    // Each round changes one column, expects its refusal, then restores the saved values, so every
    // case starts from the rows that built eski.
    for (const Durum& d : durumlar) {
        const bool kalemde = d.tablo == QLatin1String("CARIHAREKET");
        const QString key = kalemde ? QStringLiteral("CARIHAREKETID") : QStringLiteral("FATURAID");
        const RecordSet before = row(d.tablo, key, kalemde ? kalem : id);
        // The old value is read before the change so it can be put back afterwards.
        const QVariant old = before.value(0, d.kolon);
        const QString set = "UPDATE qb_1_1_" + d.tablo + " SET " + d.kolon + "=:V WHERE " + key + "=:ID";
        exec(set, Params{{"V", d.deger}, {"ID", kalemde ? kalem : id}});
        // The title is saved and restored every round because the person case overwrites it as
        // well.
        const QVariant unvan = row("FATURABASLIK", "FATURAID", id).value(0, "UNVAN");
        if (!d.unvan.isEmpty())
            exec("UPDATE qb_1_1_FATURABASLIK SET UNVAN=:U WHERE FATURAID=:ID",
                 Params{{"U", d.unvan}, {"ID", id}});
        EXPECT_EQ(testenv::messageOf([&] { uret(id); }), d.mesaj) << d.ad;
        // The earlier file keeps its bytes, and no other file appears or disappears.
        EXPECT_EQ(oku(path), eski) << d.ad;
        EXPECT_EQ(dosyalar(), onceki) << d.ad;
        exec(set, Params{{"V", old}, {"ID", kalemde ? kalem : id}});
        exec("UPDATE qb_1_1_FATURABASLIK SET UNVAN=:U WHERE FATURAID=:ID", Params{{"U", unvan}, {"ID", id}});
    }
    EXPECT_EQ(oku(uret(id)), eski); // everything back: the same file again
}

// What the receiver refuses and what no file may carry, on invoices saved as the invoice screen
// saves them: each refused with its own message before the file is built, so no file is written;
// the codes of the program's constants file and the program's clock decide.
TEST_F(EFaturaUBLCreate, WhatTheReceiverRefusesIsRefusedBeforeTheFileIsBuilt) {
    // These builders compose each case's setup. tevkifat marks the line withheld with a code and
    // fraction. tip sets the invoice type and then runs another setup. istisna sets rate 0 with an
    // exemption code and gives no description for an empty code.
    const auto tevkifat = [](const char* kod, double pay, double payda) {
        return [=](Fatura&, Kalem& k) {
            k.tevkifat = true;
            k.tevkifatKodu = QString::fromLatin1(kod);
            k.tevkifatAciklama = QStringLiteral("Tevkifat");
            k.pay = pay;
            k.payda = payda;
        };
    };
    const auto tip = [](const char* t, std::function<void(Fatura&, Kalem&)> ayar) {
        return [=](Fatura& f, Kalem& k) {
            f.tip = QString::fromLatin1(t);
            ayar(f, k);
        };
    };
    const auto istisna = [](const char* kod) {
        return [=](Fatura&, Kalem& k) {
            k.kdvOran = 0;
            k.istisnaKodu = QString::fromLatin1(kod);
            k.istisnaAciklama = *kod ? QStringLiteral("İstisna") : QString();
        };
    };
    struct Durum {
        const char* ad;
        std::function<void(Fatura&, Kalem&)> ayar;
        QString mesaj; // empty: built
        // Stored values the rule would not write, as a file of another build could hold them.
        QString saklanan = {};
    };
    const QString kalem = QStringLiteral("1. Kalem (Ürün) : ");
    // The stored cases write an out-of-range value straight into the line after hesapla. The third
    // case enters 1e308 as a price, so the money step already fails and only the general read
    // message comes back. The messages show that code 602 is listed at 9/10 and 603 at 7/10, while
    // 623 and 250 are not in the list.
    const QList<Durum> durumlar{
        {"a stored price of 1e308", [](Fatura&, Kalem&) {},
         "1. Kalemin Birim Fiyatı e-Faturada gönderilemez.\r" + platform::locale::amountLimitMessage(1e308),
         QStringLiteral("CALC_BFIYAT_KDVHARIC=1e308")},
        {"a stored quantity of 1e300", [](Fatura&, Kalem&) {},
         "1. Kalemin Miktarı e-Faturada gönderilemez.\r" + platform::locale::amountLimitMessage(1e300),
         QStringLiteral("MIKTAR=1e300")},
        {"a price of 1e308 whose money the rule refused", [](Fatura&, Kalem& k) { k.fiyat = 1e308; },
         QStringLiteral("Fatura Bilgileri Okunamadı. UBL Dosyası Oluşturulamadı!")},
        {"withholding in a sales invoice", tevkifat("602", 9, 10),
         kalem +
             "Tevkifatlı kalem SATIS tipindeki faturada gönderilemez.\rFatura Tipi TEVKIFAT seçilmelidir."},
        {"withholding 602 at 9/10", tip("TEVKIFAT", tevkifat("602", 9, 10)), {}},
        {"withholding 650 at 5/10", tip("TEVKIFAT", tevkifat("650", 5, 10)), {}},
        {"withholding 603 at 2/3", tip("TEVKIFAT", tevkifat("603", 2, 3)),
         kalem + "603 kodlu tevkifat 2/3 oranıyla gönderilemez.\rTevkifat kod listesinde 603 kodunun oranı "
                 "7/10."},
        {"withholding 602 at 10/10", tip("TEVKIFAT", tevkifat("602", 10, 10)),
         kalem + "602 kodlu tevkifat 10/10 oranıyla gönderilemez.\rTevkifat kod listesinde 602 kodunun oranı "
                 "9/10."},
        {"a withholding code the list lacks", tip("TEVKIFAT", tevkifat("623", 5, 10)),
         kalem + "623 -Tevkifat Kodu listede yok!"},
        {"exemption 301 in an exemption invoice", tip("ISTISNA", istisna("301")), {}},
        {"exemption 351 in a sales invoice", istisna("351"), {}},
        {"exemption 301 in a sales invoice", istisna("301"),
         kalem + "301 kodlu KDV istisnası SATIS tipindeki faturada kullanılamaz.\rBu istisna kodu ISTISNA "
                 "tipindeki "
                 "faturada gönderilir."},
        {"rate 0 without an exemption", tip("ISTISNA", istisna("")),
         kalem + "KDV oranı 0 olan kalemin KDV İstisna Kodu seçilmemiş."},
        {"an exemption code the list lacks", tip("ISTISNA", istisna("250")),
         kalem + "250 -KDV İstisna Kodu listede yok!"},
        {"currency TL", [](Fatura& f, Kalem&) { f.paraBirimi = QStringLiteral("TL"); },
         "TL -Para Birimi Kodu uygun değil!\rPara birimi ISO 4217 koduyla yazılmalıdır (TRY, USD, EUR...)."},
        {"unit ADET", [](Fatura&, Kalem& k) { k.birimKodu = QStringLiteral("ADET"); },
         kalem + "ADET -Birim Kodu uygun değil!\rBirim, UN/ECE birim koduyla yazılmalıdır (C62 adet, KGM "
                 "kilogram...)."},
        // The program's clock, not the machine's, says which day it is.
        {"dated after the program's today",
         [](Fatura&, Kalem&) {
             // The program's today becomes 14 March 23:00, so the invoice dated 15 March lies
             // ahead of it.
             platform::clock::setNow([] { return QDateTime(QDate(2024, 3, 14), QTime(23, 0)); });
         },
         "Fatura Tarihi " + platform::locale::dateToStr(QDate(2024, 3, 15)) +
             " Günün Tarihinden İleri Olamaz.\rİleri tarihli fatura e-Fatura olarak gönderilemez."},
        {"a KAMU invoice", [](Fatura& f, Kalem&) { f.senaryo = QStringLiteral("KAMU"); },
         "KAMU Senaryosu Desteklenmiyor. \rKamu faturasının alıcı kurum ve ödeme hesabı bilgileri e-Faturaya "
         "yazılamaz."},
    };
    int n = 0;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Fatura f;
        // Each case gets its own valid ETTN (n = 1 gives "00000000-0000-4000-8000-000000000001"),
        // so one case's file is never mistaken for another's.
        f.ettn = QStringLiteral("00000000-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0'));
        Kalem k;
        // The setup runs before the rows are added, so it shapes what is saved. Only the clock
        // case acts on the program instead.
        d.ayar(f, k);
        const int id = addFatura(f);
        addKalem(id, k);
        hesapla(id);
        // Runs after hesapla so that the stored value replaces the computed one.
        if (!d.saklanan.isEmpty())
            exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET ") + d.saklanan +
                     QStringLiteral(" WHERE FATURAID=:F"),
                 Params{{"F", id}});
        const QStringList onceki = dosyalar();
        const QString mesaj = testenv::messageOf([&] { uret(id); });
        // The clock goes back to the fixture's time right after the build, so no later case sees
        // the earlier day.
        platform::clock::setNow([] { return accountstest::kSimdi; });
        EXPECT_EQ(mesaj, d.mesaj);
        // An empty message means the build went through and wrote its file.
        if (d.mesaj.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(AktifDizin.dir_userDataSirket_temp + f.ettn + ".xml"));
        } else {
            EXPECT_EQ(dosyalar(), onceki);
            EXPECT_FALSE(QFileInfo::exists(AktifDizin.dir_userDataSirket_temp + f.ettn + ".xml"));
        }
    }
}

TEST_F(EFaturaUBLCreate, AnEttnThatIsNoUuidNamesNoFile) {
    const QStringList onceki = dosyalar();
    // Two of these names contain "../" and would lead out of the temporary folder. Each name is
    // refused with its own text before anything is written.
    for (const char* ettn : {"../../x/abc", "", "ABC", "6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D/../../y"}) {
        Fatura f;
        f.ettn = QString::fromLatin1(ettn);
        const int id = basitFatura(f);
        EXPECT_EQ(testenv::messageOf([&] { uret(id); }),
                  QString::fromLatin1(ettn) + " -ETTN formatı uygun değil!");
        EXPECT_EQ(dosyalar(), onceki) << ettn;
    }
    // Nothing appears at the place the first name points to.
    EXPECT_FALSE(QFileInfo::exists(AktifDizin.dir_userDataSirket_temp + "../../x/abc.xml"));
}

TEST_F(EFaturaUBLCreate, AFileThatCannotBeWrittenIsReportedAndLeavesNoPartOfItBehind) {
    const int id = basitFatura();
    const QString path = AktifDizin.dir_userDataSirket_temp + kEttn + ".xml";
    // A folder sits at the file's path, so writing the file must fail.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should go
    const QString message = testenv::messageOf([&] { uret(id); });
    // The message starts with the full target path.
    EXPECT_TRUE(message.startsWith("UBL Dosyası Yazılamadı : " + path)) << message.toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Hidden files are listed too, so a pending copy left behind would show.
    EXPECT_EQ(QDir(AktifDizin.dir_userDataSirket_temp).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(EFaturaUBLCreate, WhatAKilledBuildLeftBehindGoesWithTheNextBuild) {
    const int id = basitFatura();
    const QString path = AktifDizin.dir_userDataSirket_temp + kEttn + ".xml";
    QString stale = platform::files::pendingName(path);
    // pendingName gives this process's pending name for path. Swapping the process id in it for
    // another number gives a different name, which the assert confirms: a copy left by another
    // build.
    stale.replace("." + QString::number(QCoreApplication::applicationPid()), QStringLiteral(".4194305"));
    ASSERT_NE(stale, platform::files::pendingName(path));
    {
        QFile f(stale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Invoice");
    }
    // The build still succeeds, and afterwards the folder holds only the final file, so the
    // foreign pending copy is gone.
    EXPECT_EQ(uret(id), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(QDir(AktifDizin.dir_userDataSirket_temp).entryList(QDir::Files | QDir::Hidden),
              QStringList{kEttn + ".xml"});
}

TEST_F(EFaturaUBLCreate, AFailedStatementEndsTheBuildAfterItsErrorDialog) {
    const int id = basitFatura();
    QStringList hatalar;
    // The handler collects one joined entry per error dialog instead of showing it.
    errorreport::setHandler([&](const QStringList& lines, const QString&) { hatalar << lines.join(' '); });
    // The first read looks for lines still missing their money; the writer's six reads follow.
    for (int n = 1; n <= 7; ++n) {
        // Statement n of the build fails. Every one, from the first read to the last, must end the
        // build with the same read-failure message.
        testenv::failNthStatement(n);
        EXPECT_EQ(testenv::messageOf([&] { uret(id); }),
                  "Fatura Bilgileri Okunamadı. UBL Dosyası Oluşturulamadı!")
            << n;
        testenv::failNthStatement(0);
        // hatalar keeps every round's entries, so n entries after round n means exactly one dialog
        // per failed statement.
        EXPECT_EQ(hatalar.size(), n) << n;
    }
    // The handler is reset so that later tests report as usual.
    errorreport::setHandler({});
    // No failing round left a file in the temporary folder.
    EXPECT_EQ(QDir(AktifDizin.dir_userDataSirket_temp).entryList(QDir::Files), QStringList());
}

} // namespace
