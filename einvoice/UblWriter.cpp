/*
 * Turns an invoice model into the bytes of a UBL-TR invoice. ublYaz runs the model checks, then a
 * Yazici writes the whole document into one QString through a QXmlStreamWriter, and the text is
 * encoded to UTF-8 once. Yazici::belge walks the model from top to bottom: the header, the
 * references, the parties, the totals, then one InvoiceLine for each model line. The helpers ac,
 * kapat, cbc and tutar open and close elements, so each ac must be matched by a kapat in the same
 * method. Every amount goes through fnk_UBLSayiFormat and carries the document currency.
 */
#include "einvoice/UblWriter.h"

#include "data/common/zvk_guvenlik.h"
#include "einvoice/UblKontrol.h"
#include "platform/Error.h"
#include "platform/locale/Rounding.h"

#include <QXmlStreamWriter>

// The text is built from the rounded digit string and its exponent. For example, digits "12345"
// with exponent 3 give tam 4 and the result "1234.5". Digits "5" with exponent -2 (0.05) give tam
// -1 and the result "0.05".
QString fnk_UBLSayiFormat(int ondalik, double deger) {
    // The pattern "#############0.##..." laid out by hand from the one rounding rule: a file has
    // some thousand numbers, and "." stays the point whatever the session's number format.
    using platform::locale::DecimalDigits;
    // A negative `ondalik` is rounded as 0 decimals.
    const DecimalDigits r =
        platform::locale::roundedToDecimals(platform::locale::decimalDigits(deger), qMax(ondalik, 0));
    if (r.digits.isEmpty())
        return QStringLiteral("0"); // zero, and what rounds to it: never "-0"
    QString text;
    text.reserve(r.digits.size() + 4);
    // The sign comes from the unrounded value. This line is reached only when rounding left some
    // digits, so -0.001 at 2 decimals has already returned "0".
    if (deger < 0)
        text += QLatin1Char('-');
    const qsizetype tam = r.exponent + 1; // digits before the point
    if (tam <= 0) {
        text += QLatin1String("0.");
        text += QString(-tam, QLatin1Char('0'));
        text += r.digits;
    } else if (tam >= r.digits.size()) {
        text += r.digits;
        text += QString(tam - r.digits.size(), QLatin1Char('0'));
        return text;
    } else {
        text += QStringView(r.digits).left(tam);
        text += QLatin1Char('.');
        text += QStringView(r.digits).mid(tam);
    }
    // Only the two branches that wrote a point reach this loop, so it removes fraction zeros alone
    // and then a bare point: "12.50" becomes "12.5".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

namespace ubl {

QString stilTalimati(const QString& yol) {
    QString href = yol;
    // & is replaced first, because the later replacement writes "&gt;", whose & must not be
    // escaped again. A '"' would end the href value early, and "?>" would end the instruction
    // early.
    href.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"))
        .replace(QStringLiteral("?>"), QStringLiteral("?&gt;"));
    return QStringLiteral("type=\"text/xsl\" href=\"") + href + QLatin1Char('"');
}

namespace {

const QString kTry = QStringLiteral("TRY");

// Writes one invoice model into the string it is given. It keeps a reference to the model, so the
// model must outlive it, and each instance serves one belge call.
class Yazici {
public:
    Yazici(const ttEFaturaUBLInfo& model, QString* out) : m(model), w(out) {
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
    }

    // Elements are written in schema order, so moving a call reorders the file's elements.
    void belge(const Tasarim& tasarim) {
        if (!tasarim.islemeYolu.isEmpty())
            w.writeProcessingInstruction(QStringLiteral("xml-stylesheet"), stilTalimati(tasarim.islemeYolu));
        w.writeStartElement(QStringLiteral("Invoice"));
        w.writeAttribute(QStringLiteral("xmlns"), QLatin1String(kInvoiceNs));
        w.writeAttribute(QStringLiteral("xsi:schemaLocation"),
                         QLatin1String(kInvoiceNs) + QStringLiteral(" UBL-Invoice-2.1.xsd"));
        w.writeAttribute(QStringLiteral("xmlns:ds"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#"));
        w.writeAttribute(QStringLiteral("xmlns:ext"), QLatin1String(kExtNs));
        w.writeAttribute(QStringLiteral("xmlns:xsi"),
                         QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
        w.writeAttribute(QStringLiteral("xmlns:xades"), QStringLiteral("http://uri.etsi.org/01903/v1.3.2#"));
        w.writeAttribute(QStringLiteral("xmlns:cac"), QLatin1String(kCacNs));
        w.writeAttribute(QStringLiteral("xmlns:cbc"), QLatin1String(kCbcNs));
        w.writeAttribute(QStringLiteral("xmlns:n4"), QLatin1String(kN4Ns));

        // The extension block holds only an empty placeholder element. The three end calls close
        // ExtensionContent, UBLExtension and UBLExtensions in that order.
        w.writeStartElement(QStringLiteral("ext:UBLExtensions"));
        w.writeStartElement(QStringLiteral("ext:UBLExtension"));
        w.writeStartElement(QStringLiteral("ext:ExtensionContent"));
        w.writeEmptyElement(QStringLiteral("n4:auto-generated_for_wildcard"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();

        cbc("UBLVersionID", QStringLiteral("2.1"));
        cbc("CustomizationID", QStringLiteral("TR1.2.1"));
        cbc("ProfileID", m.eftr_ProfileID);
        // A placeholder in the form the receiver checks; the integrator gives the number.
        cbc("ID", QStringLiteral("ABC2009123456789"));
        cbc("CopyIndicator", QStringLiteral("false"));
        cbc("UUID", m.eftr_ETTN);
        cbc("IssueDate", m.eftr_tarih);
        cbc("IssueTime", m.eftr_saat);
        cbc("InvoiceTypeCode", m.eftr_InvoiceTypeCode);
        cbc("Note", m.eftr_TutarYaziIle);
        const bool doviz = m.eftr_PBK != kTry; // exact: "try" counts as foreign
        if (doviz)
            cbc("Note", QStringLiteral("DÖVİZ KURU : 1") + m.eftr_PBK + QLatin1Char('=') +
                            fnk_UBLSayiFormat(4, m.eftr_dovizInfo.CalculationRate) + QStringLiteral(" TRY"));
        for (const QString& not_ : m.eftr_Notlar)
            cbc("Note", not_);
        if (m.eftr_IrsaliyeYerineGecer)
            cbc("Note", QStringLiteral("* İrsaliye Yerine Geçer"));
        cbc("DocumentCurrencyCode", m.eftr_PBK);
        // The line count is taken from the model as given; it is not counted from eftr_KalemList.
        cbc("LineCountNumeric", QString::number(m.eftr_LineCountNumeric));

        // Writes one BillingReference for each returned invoice, and its two kapat calls close
        // InvoiceDocumentReference and then BillingReference. The document type code and the
        // document type are written only when they are not empty.
        for (const ttIadeFaturaList& iade : m.eftr_IadeFaturaListArr) {
            ac("BillingReference");
            ac("InvoiceDocumentReference");
            cbc("ID", iade.ftr_id);
            cbc("IssueDate", iade.ftr_IssueDate);
            if (!iade.ftr_DocumentTypeCode.isEmpty())
                cbc("DocumentTypeCode", iade.ftr_DocumentTypeCode);
            if (!iade.ftr_DocumentType.isEmpty())
                cbc("DocumentType", iade.ftr_DocumentType);
            kapat();
            kapat();
        }
        for (const ttIrsaliyeList& irsaliye : m.eftr_irsaliyeListArr) {
            ac("DespatchDocumentReference");
            cbc("ID", irsaliye.irsaliye_no);
            cbc("IssueDate", irsaliye.irsaliye_tarih);
            kapat();
        }
        // Only the send path embeds the stylesheet; a preview uses the processing instruction
        // written before the root element instead.
        if (tasarim.ekliDosya)
            ekliTasarim(*tasarim.ekliDosya);

        taraf("AccountingSupplierParty", m.eftr_gonderenInfo);
        taraf("AccountingCustomerParty", m.eftr_aliciInfo);

        // Any nonzero overall discount, including a negative one, gives one document-level
        // AllowanceCharge, and ChargeIndicator false marks it as an allowance.
        if (m.eftr_ToplamIskonto != 0.0) {
            ac("AllowanceCharge");
            cbc("ChargeIndicator", QStringLiteral("false"));
            tutar("Amount", m.eftr_ToplamIskonto);
            kapat();
        }
        // Writes the same rate as the note above, at 4 decimals, from the document currency to
        // TRY.
        if (doviz) {
            ac("PricingExchangeRate");
            cbc("SourceCurrencyCode", m.eftr_PBK);
            cbc("TargetCurrencyCode", kTry);
            cbc("CalculationRate", fnk_UBLSayiFormat(4, m.eftr_dovizInfo.CalculationRate));
            kapat();
        }
        // Tax totals come before withholding totals, and each call writes nothing for an empty
        // list.
        vergiBlogu(m.eftr_VergiListArr);
        vergiBlogu(m.eftr_TevkifatListArr);

        const ttEftrAltToplam& t = m.eftr_AltToplam;
        ac("LegalMonetaryTotal");
        tutar("LineExtensionAmount", t.at_LineExtensionAmount);
        tutar("TaxExclusiveAmount", t.at_TaxExclusiveAmount);
        tutar("TaxInclusiveAmount", t.at_TaxInclusiveAmount);
        tutar("AllowanceTotalAmount", t.at_AllowanceTotalAmount);
        tutar("PayableAmount", t.at_PayableAmount);
        kapat();

        // Lines are numbered from 1 in model order, and that number becomes the line's ID.
        int sira = 0;
        for (const ttEFtrKalemInfo& kalem : m.eftr_KalemList)
            satir(++sira, kalem);

        w.writeEndElement(); // Invoice
        w.writeEndDocument();
    }

private:
    // A value inside the double quotes of a processing instruction's pseudo-attribute.
    void ac(const char* cacName) { w.writeStartElement(QStringLiteral("cac:") + QLatin1String(cacName)); }
    void kapat() { w.writeEndElement(); }

    void cbc(const char* name, const QString& text) {
        w.writeTextElement(QStringLiteral("cbc:") + QLatin1String(name), text);
    }

    // Every amount carries the document currency and 2 decimals, so a foreign-currency invoice
    // states all its amounts in that currency.
    void tutar(const char* name, double value) {
        w.writeStartElement(QStringLiteral("cbc:") + QLatin1String(name));
        w.writeAttribute(QStringLiteral("currencyID"), m.eftr_PBK);
        w.writeCharacters(fnk_UBLSayiFormat(2, value));
        w.writeEndElement();
    }

    // Embeds the stylesheet as a Base64 attachment whose file name is the invoice number plus
    // ".xslt". The end element and the two kapat calls close the binary object, Attachment and
    // AdditionalDocumentReference.
    void ekliTasarim(const QByteArray& xslt) {
        ac("AdditionalDocumentReference");
        cbc("ID", QStringLiteral("1"));
        cbc("IssueDate", m.eftr_tarih);
        cbc("DocumentTypeCode", QStringLiteral("XSLT"));
        cbc("DocumentType", QStringLiteral("XSLT"));
        ac("Attachment");
        w.writeStartElement(QStringLiteral("cbc:EmbeddedDocumentBinaryObject"));
        w.writeAttribute(QStringLiteral("characterSetCode"), QStringLiteral("UTF-8"));
        w.writeAttribute(QStringLiteral("encodingCode"), QStringLiteral("Base64"));
        w.writeAttribute(QStringLiteral("filename"), m.eftr_faturano + QStringLiteral(".xslt"));
        w.writeAttribute(QStringLiteral("mimeCode"), QStringLiteral("application/xml"));
        // Base64 lines of 76 characters; a line feed between them (a CR would be written as a
        // character reference, and the parser drops it anyway).
        QByteArray base64 = fnk_Base64EncodeBytes(xslt);
        base64.replace("\r\n", "\n");
        w.writeCharacters(QString::fromLatin1(base64));
        w.writeEndElement();
        kapat();
        kapat();
    }

    // The scheme depends only on the tax number's length: 11 characters means TCKN, 10 means VKN,
    // and any other length throws before the party writes an element. Only a TCKN party needs a
    // split name: "Ab Cd Ef" splits at index 5 into "Ab Cd" and "Ef".
    void taraf(const char* blok, const ttCariInfo& c) {
        QString sema;
        if (c.ck_VergiNo.size() == 11)
            sema = QStringLiteral("TCKN");
        else if (c.ck_VergiNo.size() == 10)
            sema = QStringLiteral("VKN");
        else
            throw platform::Error(c.ck_VergiNo + QStringLiteral(" -VKNTCKN formatı uygun değil!"));
        QString ad;
        QString soyad;
        if (sema == QLatin1String("TCKN")) {
            // The last blank splits first and family name; a blank only at the start splits nothing.
            const qsizetype bosluk = c.ck_AdiSoyadi.lastIndexOf(QLatin1Char(' '));
            if (bosluk < 1)
                throw platform::Error(c.ck_AdiSoyadi + QStringLiteral(" -UNVAN formatı uygun değil!"));
            ad = c.ck_AdiSoyadi.left(bosluk).trimmed();
            soyad = c.ck_AdiSoyadi.mid(bosluk + 1).trimmed();
        }

        ac(blok);
        ac("Party");
        ac("PartyIdentification");
        w.writeStartElement(QStringLiteral("cbc:ID"));
        w.writeAttribute(QStringLiteral("schemeID"), sema);
        w.writeCharacters(c.ck_VergiNo);
        w.writeEndElement();
        kapat();
        // The size thresholds decide whether each optional element is written at all: a MERSIS
        // number needs more than 1 character, a title more than 3 and an e-mail more than 2.
        // Shorter values are left out without an error.
        if (c.ck_MersisNo.size() > 1) {
            ac("PartyIdentification");
            w.writeStartElement(QStringLiteral("cbc:ID"));
            w.writeAttribute(QStringLiteral("schemeID"), QStringLiteral("MERSISNO"));
            w.writeCharacters(c.ck_MersisNo);
            w.writeEndElement();
            kapat();
        }
        if (c.ck_Unvan.size() > 3) {
            ac("PartyName");
            cbc("Name", c.ck_Unvan.trimmed());
            kapat();
        }
        // The address, tax office and telephone are written even when empty, and the country is
        // always TR.
        ac("PostalAddress");
        cbc("BuildingName", c.ck_Adres);
        cbc("CitySubdivisionName", c.ck_Ilce);
        cbc("CityName", c.ck_Sehir);
        ac("Country");
        cbc("IdentificationCode", QStringLiteral("TR"));
        cbc("Name", QStringLiteral("Türkiye"));
        kapat();
        kapat();
        ac("PartyTaxScheme");
        ac("TaxScheme");
        cbc("Name", c.ck_VergiD);
        kapat();
        kapat();
        ac("Contact");
        cbc("Telephone", c.ck_Tel);
        if (c.ck_EMail.size() > 2)
            cbc("ElectronicMail", c.ck_EMail);
        kapat();
        // Only a TCKN party gets a Person element with the split names, placed after Contact.
        if (sema == QLatin1String("TCKN")) {
            ac("Person");
            cbc("FirstName", ad);
            cbc("FamilyName", soyad);
            kapat();
        }
        kapat(); // Party
        kapat(); // the block
    }

    // Only the first entry's ev_XML_Namespace names the block, so one list must not mix kinds. The
    // block's TaxAmount is the sum of all entries: for example, 18.0 and 1.5 give "19.5".
    void vergiBlogu(const arrEFtrVergiList& liste) {
        if (liste.isEmpty())
            return;
        double toplam = 0.0;
        for (const ttEFtrVergiInfo& v : liste)
            toplam += v.ev_TaxAmount;
        w.writeStartElement(QStringLiteral("cac:") + liste.first().ev_XML_Namespace);
        tutar("TaxAmount", toplam);
        for (const ttEFtrVergiInfo& v : liste) {
            ac("TaxSubtotal");
            tutar("TaxableAmount", v.ev_TaxableAmount);
            tutar("TaxAmount", v.ev_TaxAmount);
            cbc("Percent", QString::number(v.ev_Percent));
            ac("TaxCategory");
            // The exemption code and reason are written only at exactly 0 percent with tax type
            // code 0015; other taxes at 0 percent carry neither.
            if (v.ev_Percent == 0 && v.ev_TaxTypeCode == QLatin1String("0015")) {
                cbc("TaxExemptionReasonCode", v.ev_TaxExemptionReasonCode);
                cbc("TaxExemptionReason", v.ev_TaxExemptionReason);
            }
            ac("TaxScheme");
            cbc("Name", v.ev_Name);
            cbc("TaxTypeCode", v.ev_TaxTypeCode);
            kapat();
            kapat();
            kapat();
        }
        w.writeEndElement();
    }

    // Each line writes its quantity with the unit code, its amount, an optional discount, its tax
    // and withholding blocks, the item name and the unit price. The final kapat closes
    // InvoiceLine.
    void satir(int sira, const ttEFtrKalemInfo& k) {
        ac("InvoiceLine");
        cbc("ID", QString::number(sira));
        w.writeStartElement(QStringLiteral("cbc:InvoicedQuantity"));
        w.writeAttribute(QStringLiteral("unitCode"), k.eftr_BirimKodu);
        w.writeCharacters(fnk_UBLSayiFormat(2, k.eftr_Miktar));
        w.writeEndElement();
        tutar("LineExtensionAmount", k.eftr_TopFiyat);
        const ttIskontoInfo& isk = k.eftr_iskontolar;
        if (isk.isk_Amount != 0.0) {
            ac("AllowanceCharge");
            cbc("ChargeIndicator", QStringLiteral("false"));
            // The discount rate is written at 6 decimals, while the discount amounts use 2.
            cbc("MultiplierFactorNumeric", fnk_UBLSayiFormat(6, isk.isk_MultiplierFactorNumeric));
            tutar("Amount", isk.isk_Amount);
            tutar("BaseAmount", isk.isk_BaseAmount);
            kapat();
        }
        vergiBlogu(k.eftr_KalemVergiArr);
        vergiBlogu(k.eftr_KalemTevkifatArr);
        ac("Item");
        cbc("Name", k.eftr_StokAdi);
        kapat();
        ac("Price");
        tutar("PriceAmount", k.eftr_BFiyat);
        kapat();
        kapat();
    }

    const ttEFaturaUBLInfo& m;
    QXmlStreamWriter w;
};

} // namespace

// The checks run first, so a refused model writes nothing. A party refusal thrown later from taraf
// leaves its partial text in `out`, which is discarded with the exception.
QByteArray ublYaz(const ttEFaturaUBLInfo& model, const Tasarim& tasarim) {
    ublKontrol(model);
    // Written as text and encoded once: far cheaper than encoding each piece into a byte buffer.
    QString out;
    // Reserves 4096 characters for the header, 2500 for each line, and for an attachment its
    // Base64 growth of 4/3 plus 64. For example, 10 lines without an attachment reserve 29096
    // characters.
    out.reserve(4096 + 2500 * model.eftr_KalemList.size() +
                (tasarim.ekliDosya ? tasarim.ekliDosya->size() * 4 / 3 + 64 : 0));
    // The writer declares no encoding for a text target; the bytes are UTF-8.
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Yazici(model, &out).belge(tasarim);
    return out.toUtf8();
}

} // namespace ubl
