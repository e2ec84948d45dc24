// A design turned into HTML inside the program: the shipped designs render a generated invoice, and
// a user-edited design can neither write a file, nor create a folder, nor reach the network.

#include "einvoice/XsltTransform.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Each test gets its own fresh folder in `dir`, and the helpers below write into it, so designs,
// invoices and the files a design must not touch all sit side by side in one place the test
// controls.
class XsltTransformTest : public ::testing::Test {
protected:
    // Every path the helpers hand out comes from `dir.file`, so a folder that failed to appear
    // would make every later check meaningless; the test stops here instead.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Writes `text` under `name` in the test folder and returns the full path, replacing any file
    // already there. A failed open is only an EXPECT because ASSERT macros need a void function
    // and this one returns the path.
    QString yaz(const QString& name, const QByteArray& text) const {
        const QString path = dir.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // The title holds Turkish capitals such as Ç, Ğ, Ş and İ, so a rendering that lost UTF-8
    // somewhere between the file and the HTML would fail the exact text match.
    QString fatura() const {
        return yaz(
            QStringLiteral("fatura.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice><ID>SF000123</ID><Tutar>1.234,50</Tutar>"
            "<Unvan>ÇAĞRI ŞİRKETİ</Unvan></Invoice>");
    }
    // Wraps `body` in an XSLT 1.0 stylesheet with HTML output and one template on the root.
    // `extraNs` is pasted inside the opening tag, so it can carry namespace declarations and
    // attributes such as extension-element-prefixes; left empty, the tag just closes after the xsl
    // namespace.
    static QByteArray stil(const QByteArray& body, const QByteArray& extraNs = {}) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" " +
               extraNs + ">" + "<xsl:output method=\"html\" encoding=\"UTF-8\"/>" +
               "<xsl:template match=\"/\">" + body + "</xsl:template></xsl:stylesheet>";
    }

    testenv::ProgramFolder dir;
};

// `ana.xslt` calls the named template `bant`, which only the importing `onizleme.xslt` defines.
// Named templates are resolved across the whole import tree, so the page holds both files' output,
// and the bare href only works if an import is resolved beside the importing design.
TEST_F(XsltTransformTest, ADesignRendersTheInvoiceAndImportsTheDesignBesideIt) {
    yaz(QStringLiteral("ana.xslt"), stil("<html><body><p><xsl:value-of select=\"Invoice/ID\"/></p>"
                                         "<p><xsl:value-of select=\"Invoice/Unvan\"/></p><xsl:call-template "
                                         "name=\"bant\"/></body></html>"));
    const QString onizleme =
        yaz(QStringLiteral("onizleme.xslt"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
            "<xsl:import href=\"ana.xslt\"/><xsl:template name=\"bant\"><i>ÖNİZLEME</i></xsl:template>"
            "</xsl:stylesheet>");
    // `donustur` takes the invoice path and the design path and returns the page as bytes, decoded
    // here as UTF-8 so the Turkish text can be compared.
    const QString html = QString::fromUtf8(xslttransform::donustur(fatura(), onizleme));
    EXPECT_TRUE(html.contains(QStringLiteral("<p>SF000123</p>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<p>ÇAĞRI ŞİRKETİ</p>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<i>ÖNİZLEME</i>"))) << html.toStdString();
}

// Each design below tries one forbidden thing; the transform stops with a message and leaves no
// trace on the disk.
TEST_F(XsltTransformTest, ADesignCannotWriteAFileOrCreateAFolder) {
    // A target right in the test folder, for a plain file write.
    const QString hedef = dir.file(QStringLiteral("yazildi.html"));
    // A target two folders deep that do not exist yet, so a write would first have to create
    // `yeni` and then `klasor`.
    const QString klasor = dir.file(QStringLiteral("yeni/klasor/x.html"));
    // Each pair holds a design and the path that must still be missing afterwards. For the deep
    // target the check is on `yeni` itself, so even the first folder of the chain counts as a
    // trace.
    const std::pair<QByteArray, QString> durumlar[] = {
        {stil("<exsl:document href=\"" + hedef.toUtf8() + "\"><b>x</b></exsl:document><html/>",
              "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\""),
         hedef},
        {stil("<exsl:document href=\"" + klasor.toUtf8() + "\"><b>x</b></exsl:document><html/>",
              "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\""),
         dir.file(QStringLiteral("yeni"))},
    };
    const QString xml = fatura();
    // Every case is written to the same design file name, so each iteration replaces the previous
    // design.
    for (const auto& [text, iz] : durumlar) {
        const QString s = yaz(QStringLiteral("yazan.xslt"), text);
        // A non-empty message is read as the transform having been refused; the file check below
        // then shows that nothing was written before the refusal.
        const QString m = testenv::messageOf([&] { xslttransform::donustur(xml, s); });
        EXPECT_FALSE(m.isEmpty()) << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(iz)) << iz.toStdString();
    }
}

TEST_F(XsltTransformTest, ADesignCannotReachTheNetwork) {
    // A loopback server answers any GET path with a small XML document and counts every request it
    // gets. The test relies only on that count staying zero, not on the page contents.
    httplib::Server server;
    std::atomic<int> istek{0};
    server.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++istek;
        res.set_content("<x>AĞDAN</x>", "text/xml");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // The server listens on its own thread, and the loop waits until it is running, so a count of
    // zero really means no request was made and not that the server was not yet up.
    std::thread t([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(port) + "/d.xml";
    // Two ways out to the network: `document()` on an http address while the page is being built,
    // and an `xsl:import` whose href is that address, which would be fetched while the design
    // itself is loaded.
    const QByteArray durumlar[] = {
        stil("<html><xsl:value-of select=\"document('" + url + "')/x\"/></html>"),
        "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:import href=\"" +
            url + "\"/></xsl:stylesheet>",
    };
    const QString xml = fatura();
    for (const QByteArray& text : durumlar) {
        const QString s = yaz(QStringLiteral("ag.xslt"), text);
        const QString m = testenv::messageOf([&] { xslttransform::donustur(xml, s); });
        EXPECT_FALSE(m.isEmpty()) << text.toStdString();
    }
    // The server is stopped and its thread joined before the count is read, so no request can
    // still be in flight when the count is checked.
    server.stop();
    t.join();
    EXPECT_EQ(istek.load(), 0);
}

// A design reads only inside its own folder and the document being shown. Whatever else it
// names, nothing of that file reaches the page or the message, only its path.
TEST_F(XsltTransformTest, ADesignReadsOnlyItsFolderAndTheDocumentShown) {
    // `tasarim` is the design's own folder, and `temp` is its sibling, which holds the document
    // being shown.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tasarim")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("temp")));
    const QString gizliXml = yaz(QStringLiteral("gizli.xml"), "<g>GİZLİ-XML</g>");
    const QString gizliMetin = yaz(QStringLiteral("gizli.txt"), "root:x:0:0:GİZLİ-SATIR\nikinci\n");
    // A symbolic link inside the design folder that points at the secret file outside it, so the
    // link's path alone looks allowed but its target is not.
    ASSERT_TRUE(QFile::link(gizliXml, dir.file(QStringLiteral("tasarim/bag.xml"))));
    yaz(QStringLiteral("tasarim/ek.xml"), "<e>EK-BELGE</e>");
    yaz(QStringLiteral("tasarim/notlar.txt"), "İÇERİDEKİ-SATIR ve devamı\n");
    // An imported design of the folder that pulls a file in as an external entity.
    yaz(QStringLiteral("tasarim/varlik.xslt"),
        "<?xml version=\"1.0\"?><!DOCTYPE xsl:stylesheet [<!ENTITY g SYSTEM \"" +
            QUrl::fromLocalFile(gizliMetin).toEncoded() +
            "\">]><xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
            "<xsl:template name=\"bant\"><p>&g;</p></xsl:template></xsl:stylesheet>");
    const QString xml = yaz(QStringLiteral("temp/fatura.xml"), "<Invoice><ID>SF000123</ID></Invoice>");
    // Builds a design that imports `href` and calls `bant`, so the imported file has to load and
    // define that template before anything appears on the page.
    const auto ithal = [](const QByteArray& href) {
        return "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
               "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:import href=\"" +
               href +
               "\"/><xsl:template match=\"/\"><html><xsl:call-template name=\"bant\"/></html>"
               "</xsl:template></xsl:stylesheet>";
    };
    const QByteArray gizliXmlUrl = QUrl::fromLocalFile(gizliXml).toEncoded();
    // Each refused case pairs a design with the path the message must name. For the entity case
    // that path is the file URL, because the entity refers to the file in that form.
    const struct {
        const char* name;
        QByteArray design;
        QString path; // the message names it
    } refused[] = {
        {"document() of a file elsewhere",
         stil("<html><xsl:value-of select=\"document('../gizli.xml')\"/></html>"), gizliXml},
        {"document() by address",
         stil("<html><xsl:value-of select=\"document('" + gizliXmlUrl + "')\"/></html>"), gizliXml},
        {"document() through a link", stil("<html><xsl:value-of select=\"document('bag.xml')\"/></html>"),
         dir.file(QStringLiteral("tasarim/bag.xml"))},
        {"import of a file elsewhere", ithal(gizliMetin.toUtf8()), gizliMetin},
        {"entity of an imported design", ithal("varlik.xslt"), QUrl::fromLocalFile(gizliMetin).toString()},
    };
    // The design always lives at `tasarim/tasarim.xslt`, so relative references such as
    // `../gizli.xml` and `bag.xml` resolve against the design folder.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const QString s = yaz(QStringLiteral("tasarim/tasarim.xslt"), c.design);
        QByteArray out;
        // `out` is only assigned if `donustur` returns, so after a refusal it stays empty and the
        // content check on it simply passes.
        const QString m = testenv::messageOf([&] { out = xslttransform::donustur(xml, s); });
        EXPECT_TRUE(m.contains(c.path)) << m.toStdString();
        // Neither the page nor the message may carry the secret file's text, whichever way that
        // file was named.
        for (const QString& icerik : {QStringLiteral("GİZLİ-XML"), QStringLiteral("GİZLİ-SATIR")}) {
            EXPECT_FALSE(m.contains(icerik)) << m.toStdString();
            EXPECT_FALSE(QString::fromUtf8(out).contains(icerik));
        }
    }

    // A file of the folder that is no design: its path and the reason, not its first line.
    const QString s = yaz(QStringLiteral("tasarim/tasarim.xslt"), ithal("notlar.txt"));
    // `notlar.txt` lies inside the design folder and may be read, but it is no stylesheet, so the
    // import fails. The message gives the file's name and a reason, and never its first line.
    const QString m = testenv::messageOf([&] { xslttransform::donustur(xml, s); });
    EXPECT_TRUE(m.contains(QStringLiteral("notlar.txt"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("İÇERİDEKİ-SATIR"))) << m.toStdString();

    // Its own folder and the document shown are read.
    const QString okur =
        yaz(QStringLiteral("tasarim/tasarim.xslt"),
            stil("<html><b><xsl:value-of select=\"document('ek.xml')/e\"/></b>"
                 "<i><xsl:value-of select=\"document('../temp/fatura.xml')//ID\"/></i></html>"));
    // `ek.xml` sits in the design folder and `../temp/fatura.xml` is the very invoice being shown,
    // so both reads go through even though the second path leaves the design folder.
    const QString html = QString::fromUtf8(xslttransform::donustur(xml, okur));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>EK-BELGE</b>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<i>SF000123</i>"))) << html.toStdString();
}

// Four pairings, each with exactly one bad side: a broken design, a broken invoice, a missing
// invoice and a missing design. Each time the message must name the bad file.
TEST_F(XsltTransformTest, AMissingOrBrokenFileIsRefusedWithItsName) {
    const QString iyi = yaz(QStringLiteral("iyi.xslt"), stil("<html/>"));
    // An unterminated start tag, so the design file fails to parse as XML at all.
    const QString bozuk = yaz(QStringLiteral("bozuk.xslt"), "<xsl:stylesheet");
    const QString bozukXml = yaz(QStringLiteral("bozuk.xml"), "<Invoice>");
    // Only a path; the file is never created.
    const QString yok = dir.file(QStringLiteral("yok.xml"));
    const QString xml = fatura();
    struct Durum {
        QString xml, xslt, ad; // the file the message names
    };
    const Durum durumlar[] = {{xml, bozuk, QStringLiteral("bozuk.xslt")},
                              {bozukXml, iyi, QStringLiteral("bozuk.xml")},
                              {yok, iyi, QStringLiteral("yok.xml")},
                              {xml, yok, QStringLiteral("yok.xml")}};
    for (const Durum& d : durumlar) {
        const QString m = testenv::messageOf([&] { xslttransform::donustur(d.xml, d.xslt); });
        EXPECT_TRUE(m.contains(d.ad)) << d.ad.toStdString() << ": " << m.toStdString();
    }
}

// Both shipped designs are copied into the test folder under their own names, and only
// `efatura-temp.xslt` is run. No server is started, so the page must come out of local files
// alone.
TEST_F(XsltTransformTest, TheShippedDesignsRenderTheirPlaceholdersWithoutNetwork) {
    const QString kaynak = testenv::efaturaTasarimDir();
    for (const char* name : {"efatura-temp.xslt", "efatura-default.xslt"})
        ASSERT_TRUE(QFile::copy(kaynak + QLatin1String(name), dir.file(QLatin1String(name))));
    // A UBL invoice with a default namespace and the `cbc` prefix, so the shipped design has to
    // match namespace-qualified nodes to find the number.
    const QString xml =
        yaz(QStringLiteral("ubl.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
            "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
            "<cbc:ID>SF000777</cbc:ID></Invoice>");
    const QString html =
        QString::fromUtf8(xslttransform::donustur(xml, dir.file(QStringLiteral("efatura-temp.xslt"))));
    // Only the first 400 characters are printed on failure, which keeps a whole rendered invoice
    // out of the test log.
    EXPECT_TRUE(html.contains(QStringLiteral("SF000777"))) << html.left(400).toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("ÖNİZLEME")));
}

} // namespace
