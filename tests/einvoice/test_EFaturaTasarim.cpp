// The design rules on the shipped templates and a real session: the tag-pair rule, the blocks
// (typed texts escaped so the design stays well-formed), the picture limit at its boundary, the
// preview files, the saved designs in the program-wide folder and the company's own copy under their
// lower-case names, and an invoice sent with the saved design that still passes the UBL 2.1 schema.

#include "data/common/zvk_dizin.h"
#include "data/common/zvk_guvenlik.h"
#include "einvoice/EFaturaTasarim.h"
#include "einvoice/XsltTransform.h"
#include "tests/einvoice/EFaturaFixture.h"
#include "tests/einvoice/UblTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

using efaturatasarim::Ayarlar;
using efaturatasarim::Belge;

// Where the XML parser stops ("" when the text is well-formed).
QString xmlHatasi(const QString& text) {
    QXmlStreamReader r(text);
    while (!r.atEnd())
        r.readNext();
    // The reader reports an error only once readNext reaches the bad token, so the loop walks the
    // whole text before hasError is asked.
    return r.hasError() ? r.errorString() : QString();
}

// Rules traced on the table below. "xy" has two characters and becomes "YENİ", while "x" has one
// and stays. The first pair's content "ab" is replaced wherever a pair holds it, and the later
// "cd" pair keeps its own. A missing end tag or another tag name leaves the text untouched. A pair
// already holding the block comes back unchanged, so filling twice gives the same text.
TEST(EtiketDoldur, OnlyAPairThatIsEmptyOrHoldsAtLeastTwoCharactersIsFilled) {
    struct Durum {
        const char* ad;
        QString metin;
        QString beklenen;
    };
    const Durum durumlar[] = {
        {"empty pair", "a<pnlLogo></pnlLogo>b", "a<pnlLogo>YENİ</pnlLogo>b"},
        {"one character stays", "<pnlLogo>x</pnlLogo>", "<pnlLogo>x</pnlLogo>"},
        {"two characters replaced", "<pnlLogo>xy</pnlLogo>", "<pnlLogo>YENİ</pnlLogo>"},
        {"every copy of the first content",
         "<pnlLogo>ab</pnlLogo>-<pnlLogo>ab</pnlLogo>-<pnlLogo>cd</pnlLogo>",
         "<pnlLogo>YENİ</pnlLogo>-<pnlLogo>YENİ</pnlLogo>-<pnlLogo>cd</pnlLogo>"},
        {"no pair", "<pnlImza></pnlImza>", "<pnlImza></pnlImza>"},
        {"no end tag", "<pnlLogo>abc", "<pnlLogo>abc"},
        {"already holding the block", "<pnlLogo>YENİ</pnlLogo>", "<pnlLogo>YENİ</pnlLogo>"},
    };
    // Each case streams its name into the failure output, so a broken rule points at its own row.
    for (const Durum& d : durumlar)
        EXPECT_EQ(efaturatasarim::etiketDoldur(d.metin, QStringLiteral("pnlLogo"), QStringLiteral("YENİ")),
                  d.beklenen)
            << d.ad;
}

// The limit sits at 64 * 1024 = 65536 bytes: 65535 passes, 65536 is refused, and a 0-byte picture
// passes.
TEST(ResimBoyutu, SixtyFourKilobytesIsRefusedOneByteLessIsAccepted) {
    EXPECT_TRUE(efaturatasarim::resimBoyutuUygun(0));
    EXPECT_TRUE(efaturatasarim::resimBoyutuUygun(64 * 1024 - 1));
    EXPECT_FALSE(efaturatasarim::resimBoyutuUygun(64 * 1024));
}

// Each test gets the design folder of the fixture's session and the set of design file paths in
// it; onizlemeYaz and sablonMetni both take that set.
class EFaturaTasarimTest : public efaturatest::EFaturaFixture {
protected:
    void SetUp() override {
        EFaturaFixture::SetUp();
        klasor = efaturatasarim::tasarimKlasoru(AktifDizin);
        // Stops here if no folder came back, since every expected path below is klasor with a file
        // name appended.
        ASSERT_FALSE(klasor.isEmpty());
        dosyalar = efaturatasarim::tasarimDosyalari(klasor);
    }

    // Runs the preview XML through its own stylesheet, so the checks see rendered HTML rather than
    // the design text.
    QString html(const efaturatasarim::Onizleme& o) const {
        return QString::fromUtf8(xslttransform::donustur(o.xmlYolu, o.xsltYolu));
    }

    QString klasor;
    tfTasarimFile dosyalar;
};

// No template file is written into klasor here, so the preview falls back to the shipped design
// with default settings.
TEST_F(EFaturaTasarimTest,
       WithoutFilesTheSampleShowsThroughTheShippedDesignWithEmptyPicturesAndTheDefaultBankText) {
    const efaturatasarim::Onizleme o =
        efaturatasarim::onizlemeYaz(Belge::EFatura, dosyalar, Ayarlar{}, klasor);
    // Worked names: the e-invoice preview writes "_tmp-file.XSLT" and "_tmp-file.xml" into klasor,
    // and the e-waybill one writes "_tmp-file-irs.XSLT".
    EXPECT_EQ(o.xsltYolu, klasor + "_tmp-file.XSLT");
    EXPECT_EQ(o.xmlYolu, klasor + "_tmp-file.xml");
    // The stylesheet on disk is byte for byte the returned design text as UTF-8.
    EXPECT_EQ(EFaturaFixture::oku(o.xsltYolu), o.tasarim.toUtf8());
    EXPECT_TRUE(EFaturaFixture::oku(o.xmlYolu).startsWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"" +
        o.xsltYolu.toUtf8() + "\"?>\n"))
        << "the instruction is the document's first node";
    // With no picture chosen, the logo and signature blocks keep their div but hold only two
    // carriage returns.
    EXPECT_TRUE(o.tasarim.contains(
        "<pnlLogo><div id=\"firmaLOGO\" style=\"text-align:center;padding-top:15px\">\r\r</div></pnlLogo>"));
    EXPECT_TRUE(o.tasarim.contains(
        "<pnlImza><div id=\"frmImza\" style=\"text-align:center;padding-top:15px\">\r\r</div></pnlImza>"));
    // Default settings put the QR code in the centre pair and leave the right pair empty.
    EXPECT_TRUE(o.tasarim.contains("<pnlKareKod_sag></pnlKareKod_sag>")) << "the QR code goes to the centre";
    EXPECT_TRUE(o.tasarim.contains("<pnlKareKod_orta><div id=\"qrcode\""));
    const QString h = html(o);
    // The default bank text reaches the HTML with a non-breaking space in place of its blank.
    EXPECT_TRUE(h.contains(u"BANKA\u00A0BİLGİSİ")) << h.right(2000).toStdString();
    // The sample's document number and the QR data show that the sample XML itself was rendered,
    // not just the stylesheet's fixed text.
    EXPECT_TRUE(h.contains("ABC2024000000001"));
    EXPECT_TRUE(h.contains("F47AC10B-58CC-4372-A567-0E02B2C3D479")) << "the QR data";

    // The e-waybill twin through its own files.
    const efaturatasarim::Onizleme irs =
        efaturatasarim::onizlemeYaz(Belge::EIrsaliye, dosyalar, Ayarlar{}, klasor);
    EXPECT_EQ(irs.xsltYolu, klasor + "_tmp-file-irs.XSLT");
    // The e-waybill preview renders its own sample, whose number differs from the invoice's.
    EXPECT_TRUE(html(irs).contains("IRS2024000000001"));
}

TEST_F(EFaturaTasarimTest, TypedTextsAreEscapedSoTheDesignStaysWellFormedAndShowsThem) {
    Ayarlar a;
    // Worked escape: "&" becomes "&amp;", "<" and ">" become "&lt;" and "&gt;", each quote becomes
    // "&quot;", each blank becomes "&#160;" and "\r\n" becomes "<br/>".
    a.bankaMetni = QStringLiteral("A&B <C>\r\nIBAN \"TR00\"");
    // konum carries a quote and a "<" as well, and the whole design must still parse with no
    // error.
    a.konum = QStringLiteral("left\"><x");
    const efaturatasarim::Onizleme o = efaturatasarim::onizlemeYaz(Belge::EFatura, dosyalar, a, klasor);
    EXPECT_EQ(xmlHatasi(o.tasarim), QString());
    EXPECT_TRUE(o.tasarim.contains(
        "<pnlBanka><div style=\"padding:5px "
        "15px\">\rA&amp;B&#160;&lt;C&gt;<br/>IBAN&#160;&quot;TR00&quot;\r</div></pnlBanka>"));
    const QString h = html(o);
    // After rendering, the HTML keeps "&amp;", "&lt;" and "&gt;", turns the quotes back into plain
    // quotes and writes the break as "<br>".
    EXPECT_TRUE(h.contains(u"A&amp;B\u00A0&lt;C&gt;<br>IBAN\u00A0\"TR00\"")) << h.right(3000).toStdString();
}

TEST_F(EFaturaTasarimTest, TheLogoAndSignatureBlocksCarryTheirPicturesAndTheSizeStyle) {
    const QString logo = AktifDizin.dir_userDataSirket_temp + "logo.png";
    // The bytes only begin like a PNG. The blocks embed them unchanged as base64 under a
    // data:image/jpeg URI, whatever they hold.
    const QByteArray bytes("\x89PNG fake picture bytes");
    {
        QFile f(logo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Ayarlar a;
    a.logoDosyasi = logo;
    a.imzaDosyasi = logo;
    // olcuKullan switches on the size styles. The logo is 150px high at full width, and the
    // signature is auto height at 150px wide. Without olcuKullan the img style is empty.
    a.olcuKullan = true;
    // konum "right" becomes the text-align of both divs.
    a.konum = QStringLiteral("right");
    const QString b64 = QString::fromLatin1(fnk_Base64EncodeBytes(bytes));
    EXPECT_EQ(efaturatasarim::logoBlogu(a),
              "<div id=\"firmaLOGO\" style=\"text-align:right;padding-top:15px\">\r<img  style=\"Height : "
              "150px;Width : "
              "100%;\" align=\"middle\" alt=\"firma LOGO\"\t\rsrc=\"data:image/jpeg;base64," +
                  b64 + "\"/>\r</div>");
    EXPECT_EQ(efaturatasarim::imzaBlogu(a),
              "<div id=\"frmImza\" style=\"text-align:right;padding-top:15px\">\r<img  style=\"Height : auto "
              "; width : "
              "150px\" align=\"middle\" alt=\"firma LOGO\"\t\rsrc=\"data:image/jpeg;base64," +
                  b64 + "\"/>\r</div>");
    a.olcuKullan = false;
    EXPECT_TRUE(efaturatasarim::logoBlogu(a).contains("<img  style=\"\" align"));
}

TEST_F(EFaturaTasarimTest, TheRightPlaceFillsOnlyTheRightPairAndATemplateFileReplacesTheShippedOne) {
    {
        // A template file written into the design folder takes the place of the shipped design in
        // sablonMetni.
        QDir().mkpath(klasor);
        QFile f(dosyalar.efatura_xlstSablonFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<x><pnlKareKod_sag></pnlKareKod_sag><pnlKareKod_orta>şablon</pnlKareKod_orta><pnlLogo>1</"
                "pnlLogo></x>");
    }
    Ayarlar a;
    // With karekodYeri "sag" only the right QR pair is filled. The centre pair keeps "şablon"
    // although it has more than two characters, and the logo pair keeps "1" because a
    // one-character content is never filled.
    a.karekodYeri = QStringLiteral("sag");
    a.karekodBoyutu = 220;
    const QString t = efaturatasarim::tasarimYap(efaturatasarim::sablonMetni(Belge::EFatura, dosyalar), a);
    EXPECT_TRUE(t.contains("<pnlKareKod_sag>" + efaturatasarim::karekodBlogu(220) + "</pnlKareKod_sag>"));
    EXPECT_TRUE(t.contains("<pnlKareKod_orta>şablon</pnlKareKod_orta>"));
    EXPECT_TRUE(t.contains("<pnlLogo>1</pnlLogo>"));
    // The size 220 reaches the QR script as both width and height.
    EXPECT_TRUE(efaturatasarim::karekodBlogu(220).contains("{width: 220,height: 220});"));
}

TEST_F(EFaturaTasarimTest, ASavedDesignGoesToTheProgramsFilesAndTheCompanysCopyUnderLowerCaseNames) {
    tasarimlariKur();
    const QString tasarim =
        efaturatasarim::tasarimYap(efaturatasarim::sablonMetni(Belge::EFatura, dosyalar), Ayarlar{});
    efaturatasarim::KayitSecimi secim;
    secim.onizleme = true;
    secim.gonderim = true;
    // farkliDosya names an extra copy outside the design folders, and its upper-case suffix is
    // kept as given.
    secim.farkliDosya = AktifDizin.dir_userDataSirket_temp + "benim.XSLT";
    // kaydet reports its steps in order: the extra copy, then the preview design, then the send
    // design.
    EXPECT_EQ(efaturatasarim::kaydet(Belge::EFatura, tasarim, secim, AktifDizin),
              (QStringList{"KAYDETİLDİ :" + secim.farkliDosya, "Önizleme Tasarımı Kaydedildi ",
                           "Gönderim Tasarımı Kaydedildi "}));
    const QString sablonlar = AktifDizin.dir_Skin + "e-fatura/";
    for (const QString& yol :
         {secim.farkliDosya, sablonlar + "efatura-temp.xslt", sablonlar + "efatura-default.xslt",
          AktifDizin.dir_appdataSkin_edonusum + "efatura-temp.xslt",
          AktifDizin.dir_appdataSkin_edonusum + "efatura-default.xslt"})
        EXPECT_EQ(EFaturaFixture::oku(yol), tasarim.toUtf8()) << yol.toStdString();
    // Without QDir::CaseSensitive the name filter ignores case, so "*.XSLT" also matches the
    // lower-case files. Exactly two names proves that no upper-case twin and no pending copy
    // remained.
    for (const QString& d : {sablonlar, AktifDizin.dir_appdataSkin_edonusum})
        EXPECT_EQ(QDir(d).entryList({"*.XSLT"}, QDir::Files, QDir::Name),
                  (QStringList{"efatura-default.xslt", "efatura-temp.xslt"}))
            << "one lower-case name each, no temporary left: " << d.toStdString();

    // The e-waybill twins stay program-wide.
    secim.farkliDosya.clear();
    const QString irs =
        efaturatasarim::tasarimYap(efaturatasarim::sablonMetni(Belge::EIrsaliye, dosyalar), Ayarlar{});
    efaturatasarim::kaydet(Belge::EIrsaliye, irs, secim, AktifDizin);
    EXPECT_EQ(EFaturaFixture::oku(sablonlar + "eirsaliye-temp.xslt"), irs.toUtf8());
    EXPECT_EQ(EFaturaFixture::oku(sablonlar + "eirsaliye-default.xslt"), irs.toUtf8());
    // The company's e-invoice design is still the earlier one, so the e-waybill save touched only
    // the program's folder.
    EXPECT_EQ(EFaturaFixture::oku(AktifDizin.dir_appdataSkin_edonusum + "efatura-default.xslt"),
              tasarim.toUtf8());
}

TEST_F(EFaturaTasarimTest, ADesignThatDoesNotCompileIsWrittenNowhere) {
    tasarimlariKur();
    const QString sablonlar = AktifDizin.dir_Skin + "e-fatura/";
    const QStringList hedefler{sablonlar + "efatura-temp.xslt", sablonlar + "efatura-default.xslt",
                               AktifDizin.dir_appdataSkin_edonusum + "efatura-temp.xslt",
                               AktifDizin.dir_appdataSkin_edonusum + "efatura-default.xslt"};
    // Contents before the attempts, compared after every case so that a partial write to any of
    // the four targets shows.
    QList<QByteArray> once;
    for (const QString& yol : hedefler)
        once << EFaturaFixture::oku(yol);
    const QByteArray xsl =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
    const struct {
        const char* name;
        QString tasarim;
    } bozuklar[] = {
        {"not XML", QStringLiteral("<xsl:stylesheet")},
        {"not a stylesheet", QStringLiteral("<html><body/></html>")},
        {"an XPath that does not compile",
         QString::fromUtf8(xsl + "<xsl:template match=\"/\"><xsl:value-of select=\"((\"/></xsl:template>"
                                 "</xsl:stylesheet>")},
        {"an import from outside the design folder",
         QString::fromUtf8(xsl + "<xsl:import href=\"/etc/passwd\"/></xsl:stylesheet>")},
    };
    // Preview, send and an extra copy are all chosen, so every target kaydet can write is in play.
    efaturatasarim::KayitSecimi secim;
    secim.onizleme = true;
    secim.gonderim = true;
    secim.farkliDosya = AktifDizin.dir_userDataSirket_temp + "benim.XSLT";
    for (const auto& b : bozuklar) {
        SCOPED_TRACE(b.name);
        const QString m =
            testenv::messageOf([&] { efaturatasarim::kaydet(Belge::EFatura, b.tasarim, secim, AktifDizin); });
        // The refusal must name the design file and must quote nothing taken from the imported
        // file.
        EXPECT_TRUE(m.startsWith("Tasarım dosyası")) << m.toStdString();
        EXPECT_FALSE(m.contains("root:")) << m.toStdString();
        // farkliDosya never existed, so its absence shows that no case wrote the extra copy.
        EXPECT_FALSE(QFileInfo::exists(secim.farkliDosya));
        for (int i = 0; i < hedefler.size(); ++i)
            EXPECT_EQ(EFaturaFixture::oku(hedefler[i]), once[i]) << hedefler[i].toStdString();
    }
}

TEST_F(EFaturaTasarimTest, AnInvoiceSentWithTheSavedDesignCarriesItAndPassesTheSchema) {
    tasarimlariKur();
    Ayarlar a;
    // The bank text holds "&", "<" and ">", so the final render checks that the escaping survives
    // the trip through base64.
    a.bankaMetni = QStringLiteral("Ziraat & Co <TR12 0001>");
    const QString tasarim =
        efaturatasarim::tasarimYap(efaturatasarim::sablonMetni(Belge::EFatura, dosyalar), a);
    efaturatasarim::KayitSecimi secim;
    // Only the send design is saved, and the invoice build then embeds it.
    secim.gonderim = true;
    efaturatasarim::kaydet(Belge::EFatura, tasarim, secim, AktifDizin);

    const int id = addFatura(efaturatest::Fatura{});
    addKalem(id, efaturatest::Kalem{});
    hesapla(id);
    const QString dosya = uret(id);
    ASSERT_FALSE(dosya.isEmpty());
    const ubltest::Xml sent = ubltest::Xml::file(dosya);
    QByteArray gomulu;
    ASSERT_TRUE(base64TryDecode(
        sent.text("cac:AdditionalDocumentReference/cac:Attachment/cbc:EmbeddedDocumentBinaryObject"),
        gomulu));
    // The embedded object decodes to exactly the saved design bytes.
    EXPECT_EQ(gomulu, tasarim.toUtf8());

    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is missing (scripts/install-deps.sh installs it)";
    QProcess p;
    // Merged channels put xmllint's messages into the failure output when validation fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(xmllint,
            {"--noout", "--schema", testenv::fixture("ubl-tr/xsd/maindoc/UBL-Invoice-2.1.xsd"), dosya});
    // Waits up to 120000 ms, two minutes, for the schema check to finish.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();

    // The embedded design renders the sent file on its own.
    const QString gomuluYol = AktifDizin.dir_userDataSirket_temp + "gomulu.xslt";
    {
        QFile f(gomuluYol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gomulu);
    }
    const QString h = QString::fromUtf8(xslttransform::donustur(dosya, gomuluYol));
    // "Ziraat & Co <TR12 0001>" comes out with every blank as U+00A0 and with "&", "<" and ">"
    // escaped, rendered from the decoded design alone.
    EXPECT_TRUE(h.contains(u"Ziraat\u00A0&amp;\u00A0Co\u00A0&lt;TR12\u00A00001&gt;"))
        << h.right(2000).toStdString();
    EXPECT_TRUE(h.contains("function QRCode")) << "the QR library travels inside the design";
}

} // namespace
