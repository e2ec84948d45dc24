// The design editor through its real form on a session's folders: showing prepares the design
// folder, a picture is refused from 64 KB on, the save panel writes the program-wide designs and
// the company's copy before it says so, and the preview page draws the logo and a QR code that a
// scanner reads back to the invoice's data (a screenshot of the tab's browser, through zbarimg).

#include "einvoice/forms/frmEFaturaTasarim.h"
#include "shell/forms/SaveFileDialog.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/einvoice/EFaturaFixture.h"
#include "tests/platform/browser/BrowserTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// The sample invoice's ETTN, which the QR data carries.
const QString kOrnekEttn = QStringLiteral("F47AC10B-58CC-4372-A567-0E02B2C3D479");

// Fixture that gives each test the design editor form over a session's folders. The form is made
// after the designs are set up and torn down before them.
class TasarimTest : public accountstest::WithForms<efaturatest::EFaturaFixture> {
protected:
    // If the base setup failed fatally, the test stops here, so the designs and the form are never
    // built on a half-prepared session. The records are cleared after the form is made, so
    // messages raised while building it never count in a test's dialogs.messages().
    void SetUp() override {
        WithForms::SetUp();
        if (HasFatalFailure())
            return;
        tasarimlariKur();
        form.make();
        dialogs.records.clear();
    }
    // The message hook and the save-name provider are lambdas that tests build with [&] over their
    // own locals. Both are dropped before the form goes, so a later test never calls into captures
    // that no longer exist.
    void TearDown() override {
        dialogs.onMessage = nullptr;
        shell::setSaveFileNameProvider(nullptr);
        form.reset();
        WithForms::TearDown();
    }

    // A file of exactly `bayt` bytes.
    QString dosya(const QString& ad, qint64 bayt) const {
        // The file goes in the company temp folder. WriteOnly truncates, so asking twice for the
        // same name rewrites it to the new size.
        const QString yol = AktifDizin.dir_userDataSirket_temp + ad;
        QFile f(yol);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // QByteArray(bayt, 'x') holds exactly bayt bytes, e.g. 64 * 1024 = 65536. The QFile closes
        // when it leaves scope, which flushes the bytes before the caller uses the path.
        f.write(QByteArray(bayt, 'x'));
        return yol;
    }

    // Bound to the program-wide frmEFaturaTasarim. SetUp makes it and TearDown resets it, so each
    // test gets a fresh form.
    testenv::ScopedForm<TfrmEFaturaTasarim> form{frmEFaturaTasarim};
};

TEST_F(TasarimTest, ShowingPreparesTheDesignFolderWithSavingOffUntilAPreview) {
    const QString klasor = AktifDizin.dir_Skin + "e-fatura/tasarim/";
    // Removing the folder first means the isDir check below can only pass if fnkFormShow created
    // it.
    QDir(klasor).removeRecursively();
    // Docked into its tab, the form is showing before the menu calls fnkFormShow.
    form->show();
    // Turned on by hand so the check below proves that fnkFormShow switches it off.
    form->btnEFaturaKaydet->setEnabled(true);
    form->fnkFormShow();
    EXPECT_TRUE(QFileInfo(klasor).isDir());
    EXPECT_EQ(form->tasarimKlasoru(), klasor);
    EXPECT_EQ(form->dosyalar().efatura_xlstSablonFile, klasor + "zvk-tasarim1-eftrstd.xslt");
    EXPECT_EQ(form->dosyalar().eirs_xmlFile, klasor + "zvk-eirsaliye-std.xml");
    EXPECT_EQ(form->pgcTasarim->currentWidget(), form->tabEFatura);
    EXPECT_FALSE(form->btnEFaturaKaydet->isEnabled());
    EXPECT_FALSE(form->btnEIrsKaydet->isEnabled());
    EXPECT_TRUE(form->pnlKaydet->isHidden());
    EXPECT_EQ(form->windowTitle(), "e-Fatura/e-Arşiv Tasarımı");
    // The left panel's defaults.
    const efaturatasarim::Ayarlar a = form->ayarlar();
    EXPECT_FALSE(a.olcuKullan);
    // The four parts are joined as height, unit, space, width, unit. The expected defaults are 150
    // in px by 100 in %.
    EXPECT_EQ(
        QString("%1%2 %3%4").arg(a.yukseklik).arg(a.yukseklikBirimi).arg(a.genislik).arg(a.genislikBirimi),
        "150px 100%");
    EXPECT_EQ(a.konum, "center");
    EXPECT_EQ(a.bankaMetni, "BANKA BİLGİSİ");
    EXPECT_EQ(a.karekodYeri, "orta");
    EXPECT_EQ(a.karekodBoyutu, 150);
    EXPECT_EQ(form->spnKarekodBoyut->maximum(), 300);

    // Previewing the e-invoice writes the working design and its HTML page into the design folder.
    // It enables only the e-invoice save button; the e-waybill one waits for its own preview.
    form->btnEFaturaOnizlemeClick();
    EXPECT_TRUE(form->btnEFaturaKaydet->isEnabled());
    EXPECT_FALSE(form->btnEIrsKaydet->isEnabled());
    EXPECT_TRUE(QFileInfo(klasor + "_tmp-file.XSLT").isFile());
    EXPECT_EQ(form->onizlemeSayfasi(efaturatasarim::Belge::EFatura), klasor + "_tmp-file.onizleme.html");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();

    // Shown again while open: what was previewed stays; after closing, it is prepared anew.
    form->fnkFormShow();
    EXPECT_TRUE(form->btnEFaturaKaydet->isEnabled());
    form->close();
    form->fnkFormShow();
    EXPECT_FALSE(form->btnEFaturaKaydet->isEnabled());
}

TEST_F(TasarimTest, APictureOf64KilobytesIsRefusedAndOneByteLessIsTakenAndPreviewed) {
    form->fnkFormShow();
    // 65536 bytes, exactly at the limit. btnLogoSecClick takes its file from the dialogs.files
    // queue instead of a real file picker.
    dialogs.files.enqueue(dosya("buyuk.png", 64 * 1024));
    form->btnLogoSecClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Dosya boyutu çok yüksek. Lütfen 64kb altı bir dosya seçin"});
    EXPECT_EQ(form->edtLogoFile->text(), "");
    EXPECT_FALSE(form->btnEFaturaKaydet->isEnabled()) << "nothing was previewed";

    dialogs.records.clear();
    // 65535 bytes, one under the limit.
    const QString kucuk = dosya("kucuk.png", 64 * 1024 - 1);
    dialogs.files.enqueue(kucuk);
    form->btnLogoSecClick();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(form->edtLogoFile->text(), kucuk);
    // 65535 / 1024 is 63.99. The form shows 63, so the size is cut down to whole kilobytes, not
    // rounded.
    EXPECT_EQ(form->mmInfo->toPlainText(), "Boyut :63");
    // Picking a logo runs both previews by itself, so both save buttons come on without a preview
    // click.
    EXPECT_TRUE(form->btnEFaturaKaydet->isEnabled()) << "both previews ran";
    EXPECT_TRUE(form->btnEIrsKaydet->isEnabled());

    // The signature: the same limit, no size line.
    dialogs.files.enqueue(kucuk);
    form->btnImzaSecClick();
    EXPECT_EQ(form->edtImzaFile->text(), kucuk);
    // The text is unchanged from the logo pick, so the signature pick wrote no line of its own.
    EXPECT_EQ(form->mmInfo->toPlainText(), "Boyut :63");
}

TEST_F(TasarimTest, TheSavePanelWritesTheChosenDesignsAndTheCompanysCopyBeforeItSaysSo) {
    form->fnkFormShow();
    // The ampersand, angle brackets, space and newline exercise the escaping checked further down.
    form->memBankaBilgi->setPlainText("A&B <C>\nIBAN");
    form->btnEFaturaOnizlemeClick();
    // Opens the save panel. Its three boxes start as checked below: only the preview design is
    // ticked.
    form->btnEFaturaKaydetClick();
    ASSERT_FALSE(form->pnlKaydet->isHidden());
    EXPECT_EQ(form->lblKaydetBaslik->text(), "e-fatura Tasarım Dosyasını Kaydet");
    EXPECT_FALSE(form->cbFarkliKaydet->isChecked());
    EXPECT_TRUE(form->cbOnizlemeKaydet->isChecked());
    EXPECT_FALSE(form->cbProgramaKaydet->isChecked());

    const QString sablonlar = AktifDizin.dir_Skin + "e-fatura/";
    const QString farkli = AktifDizin.dir_userDataSirket_temp + "kopya";
    form->cbFarkliKaydet->setChecked(true);
    form->cbProgramaKaydet->setChecked(true);
    // The provider returns a name without a suffix. The form adds ".XSLT" to it, as the info line
    // and the file read below show.
    shell::setSaveFileNameProvider([&](const QString& caption, const QString& suffix) {
        EXPECT_EQ(caption, "e-fatura Tasarım Dosyasını Kaydet");
        EXPECT_EQ(suffix, "XSLT");
        return farkli;
    });
    bool yazilmisti = false;
    // The hook runs at the moment the success message is raised. It records whether the
    // program-wide default copy already exists with the escaped bank text, which proves the writes
    // finished before the message.
    dialogs.onMessage = [&](const QString&) {
        yazilmisti =
            QFileInfo(AktifDizin.dir_appdataSkin_edonusum + "efatura-default.xslt").isFile() &&
            efaturatest::EFaturaFixture::oku(AktifDizin.dir_appdataSkin_edonusum + "efatura-default.xslt")
                .contains("A&amp;B");
    };
    form->btnPnlKaydetClick();
    // The message's two lines are joined with "\r", as in the other dialog texts.
    EXPECT_EQ(dialogs.messages(), QStringList{"e-FATURA TASARIMI KAYDETME\rİŞLEMİ BAŞARIYLA GERÇEKLEŞTİ"});
    EXPECT_TRUE(yazilmisti) << "the success message follows the writes";
    EXPECT_TRUE(form->pnlKaydet->isHidden());
    EXPECT_EQ(form->mmInfo->toPlainText().split('\n'),
              (QStringList{"KAYDETİLDİ :" + farkli + ".XSLT", "Önizleme Tasarımı Kaydedildi ",
                           "Gönderim Tasarımı Kaydedildi "}));
    const QByteArray tasarim = efaturatest::EFaturaFixture::oku(form->tasarimKlasoru() + "_tmp-file.XSLT");
    // The escaping traced: & becomes &amp;, a space &#160;, < and > become &lt; and &gt;, and the
    // newline becomes <br/>.
    ASSERT_TRUE(tasarim.contains("A&amp;B&#160;&lt;C&gt;<br/>IBAN"));
    // Every copy must match the previewed design byte for byte: the chosen file, the skin folder's
    // preview and default designs, and the same two in the appdata folder.
    for (const QString& yol :
         {farkli + ".XSLT", sablonlar + "efatura-temp.xslt", sablonlar + "efatura-default.xslt",
          AktifDizin.dir_appdataSkin_edonusum + "efatura-temp.xslt",
          AktifDizin.dir_appdataSkin_edonusum + "efatura-default.xslt"})
        EXPECT_EQ(efaturatest::EFaturaFixture::oku(yol), tasarim) << yol.toStdString();

    // The e-waybill panel: its own caption and message, nothing ticked refused without "saved".
    form->btnEIrsOnizlemeClick();
    form->btnEIrsKaydetClick();
    EXPECT_EQ(form->lblKaydetBaslik->text(), "e-Irsaliye Tasarım Dosyasını Kaydet");
    dialogs.records.clear();
    // Reopening the panel set the boxes back to their defaults, so unticking this one leaves none
    // ticked.
    form->cbOnizlemeKaydet->setChecked(false);
    form->btnPnlKaydetClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Kaydetmek için bir seçenek işaretleyin."});
    // The refusal keeps the panel open so the user can tick a box.
    EXPECT_FALSE(form->pnlKaydet->isHidden());
    dialogs.records.clear();
    form->cbOnizlemeKaydet->setChecked(true);
    form->btnPnlKaydetClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"KAYDETME İŞLEMİ BAŞARIYLA GERÇEKLEŞTİ"});
    EXPECT_TRUE(QFileInfo(sablonlar + "eirsaliye-temp.xslt").isFile());
    // Opened again only to check that the close button hides the panel without saving.
    form->btnEIrsKaydetClick();
    form->btnPnlKapatClick();
    EXPECT_TRUE(form->pnlKaydet->isHidden());
}

TEST_F(TasarimTest, ASaveThatCannotWriteSaysWhyAndKeepsThePanelOpen) {
    form->fnkFormShow();
    form->btnEFaturaOnizlemeClick();
    form->btnEFaturaKaydetClick();
    // The program-wide preview design's name taken by a folder: the write must fail.
    const QString engel = AktifDizin.dir_Skin + "e-fatura/efatura-temp.xslt";
    QFile::remove(engel);
    // The child "x" keeps the folder non-empty, so a plain remove of the name cannot clear it.
    ASSERT_TRUE(QDir().mkpath(engel + "/x"));
    form->btnPnlKaydetClick();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Tasarım dosyası yazılamadı: "))
        << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(form->pnlKaydet->isHidden());
    // The empty info box shows that nothing was reported as saved once a write failed.
    EXPECT_TRUE(form->mmInfo->toPlainText().isEmpty());
}

// A design given by someone else: what it tries to read of the disk shows nowhere, and one that
// cannot be previewed cannot be saved, the design previewed before it included.
TEST_F(TasarimTest, ADesignThatReadsALocalFileShowsNothingOfItAndCannotBeSaved) {
    // A local file with recognisable content. If that content shows up anywhere below, the page or
    // the transform managed to read it.
    const QString gizli = AktifDizin.dir_userDataSirket_temp + "gizli.xml";
    {
        QFile f(gizli);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<g>GİZLİ-İÇERİK</g>");
    }
    const QByteArray adres = QUrl::fromLocalFile(gizli).toEncoded();
    // Wraps a body in the smallest XSLT that turns any XML into an HTML page, so each case changes
    // only what the design's body does.
    const auto tasarim = [](const QByteArray& govde) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xsl:stylesheet version=\"1.0\" "
               "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\"/>"
               "<xsl:template match=\"/\"><html><body>" +
               govde + "</body></html></xsl:template></xsl:stylesheet>";
    };
    form->fnkFormShow();
    // The template the form previews from. Rewriting it changes what the next preview click
    // transforms.
    const QString sablon = form->dosyalar().efatura_xlstSablonFile;
    const auto sablonYaz = [&](const QByteArray& metin) {
        QFile f(sablon);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(metin);
    };

    // The page reads it: a frame, a picture and a request of its script get nothing.
    sablonYaz(
        tasarim("önizleme<iframe src=\"" + adres + "\"></iframe><img id=\"r\" src=\"" + adres + "\"/>"));
    bool yuklendi = false;
    // loadFinished carries ok; only a successful load sets the flag the wait below polls.
    QObject::connect(form->wbEFatura, &platform::browser::BrowserView::loadFinished,
                     [&](bool ok) { yuklendi = ok; });
    form->btnEFaturaOnizlemeClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return yuklendi; }, 60000)) << "the preview page did not load";
    QWebEnginePage* page = browsertest::engineView(form->wbEFatura)->page();
    // The preview runs in a profile of its own, not the shared default one.
    EXPECT_NE(page->profile(), QWebEngineProfile::defaultProfile());
    // The script first tries to read the frame's document. A throw or a null body leaves it
    // 'blocked'. Then it requests the file with XMLHttpRequest and resolves with both outcomes,
    // e.g. "blocked blocked" when both fail.
    const QString okunan = browsertest::evaluate(
        page,
        "new Promise(r => { let frame = 'blocked'; try { const d = document.querySelector('iframe')"
        ".contentDocument; if (d && d.body) frame = 'read:' + d.body.innerText; } catch (e) { } "
        "const x = new XMLHttpRequest(); x.open('GET', '" +
            QString::fromUtf8(adres) +
            "'); "
            "x.onload = () => r(frame + ' read:' + x.responseText); x.onerror = () => r(frame + ' blocked'); "
            "x.send(); })");
    EXPECT_FALSE(okunan.contains("GİZLİ")) << okunan.toStdString();
    // The last word comes from the XMLHttpRequest, so "blocked" here means its onerror fired.
    EXPECT_TRUE(okunan.endsWith("blocked")) << okunan.toStdString();
    // naturalWidth stays 0 when the picture got no data.
    EXPECT_EQ(browsertest::evaluate(page, "String(document.getElementById('r').naturalWidth)"), "0");
    // The transform itself succeeded, so the preview counts and saving stays possible.
    EXPECT_TRUE(form->btnEFaturaKaydet->isEnabled()) << "a design that only tries is previewed";

    // The design reads it: the preview fails with the path, and nothing can be saved.
    sablonYaz(tasarim("<xsl:value-of select=\"document('" + adres + "')\"/>"));
    dialogs.records.clear();
    form->btnEFaturaOnizlemeClick();
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The message names the path it refused but never the file's content.
    EXPECT_TRUE(dialogs.messages()[0].contains(gizli)) << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(dialogs.messages()[0].contains("GİZLİ")) << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(form->btnEFaturaKaydet->isEnabled());
    // Even with the earlier preview done, the click opens no panel, because the failed preview
    // switched saving off.
    form->btnEFaturaKaydetClick();
    EXPECT_TRUE(form->pnlKaydet->isHidden());
    EXPECT_FALSE(browsertest::evaluate(page, "document.body.innerText").contains("GİZLİ"));
}

TEST_F(TasarimTest, ThePreviewDrawsTheLogoAndAQrCodeThatReadsBackToTheInvoice) {
    // zbarimg is an external program found on PATH. Without it, the QR code cannot be read back
    // from the screenshot.
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    ASSERT_FALSE(zbarimg.isEmpty()) << "zbarimg is missing (zbar-tools, scripts/install-deps.sh)";
    // A solid 120 x 40 picture. The width checked below must come back as 120.
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 40));
    const QString logoYolu = AktifDizin.dir_userDataSirket_temp + "logo.png";
    ASSERT_TRUE(logo.save(logoYolu));

    // A large window, so the page area has room to draw the QR code at the size set below.
    form->resize(1400, 1000);
    form->fnkFormShow();
    // The QR position is chosen by the item's data "sag", not by its visible text.
    form->cbKarekodYeri->setCurrentIndex(form->cbKarekodYeri->findData("sag"));
    form->spnKarekodBoyut->setValue(240);
    bool yuklendi = false;
    QObject::connect(form->wbEFatura, &platform::browser::BrowserView::loadFinished,
                     [&](bool ok) { yuklendi = ok; });
    // Picking the logo starts the preview by itself, as in the logo test, so no preview click is
    // needed.
    dialogs.files.enqueue(logoYolu);
    form->btnLogoSecClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return yuklendi; }, 60000)) << "the preview page did not load";

    QWebEnginePage* page = browsertest::engineView(form->wbEFatura)->page();
    // The script polls every 50 ms until both pictures have loaded. It then scrolls the QR code
    // into view and waits two animation frames, so the scroll is painted. It resolves with
    // "qrWidth logoWidth".
    const QString hazir = browsertest::evaluate(
        page, "new Promise(r => { const t = () => { const q = document.querySelector('#qrcode img'); "
              "const l = document.querySelector('#firmaLOGO img'); "
              "if (q && q.complete && q.naturalWidth > 0 && l && l.complete) { q.scrollIntoView(); "
              "requestAnimationFrame(() => requestAnimationFrame(() => r(q.naturalWidth + ' ' + "
              "l.naturalWidth))); } "
              "else setTimeout(t, 50); }; t(); })");
    // These are the results this test treats as evaluate failing or running out of time.
    ASSERT_FALSE(hazir.startsWith("ERR") || hazir == "TIMEOUT") << hazir.toStdString();
    // The second space-separated field is the logo's natural width.
    EXPECT_EQ(hazir.section(' ', 1), "120") << "the logo is drawn";

    // The screenshot: what the user sees in the tab.
    QImage shot;
    const QString png = AktifDizin.dir_userDataSirket_temp + "onizleme.png";
    QString okunan;
    // The compositor may hand over the first frame a moment after the page says it is drawn.
    (void)QTest::qWaitFor(
        [&] {
            shot = browsertest::engineView(form->wbEFatura)->grab().toImage();
            // A null grab or a failed save is treated as "not yet" and tried again.
            if (shot.isNull() || !shot.save(png))
                return false;
            QProcess p;
            // --quiet drops zbarimg's summary and --raw drops the symbol-type prefix, so stdout
            // holds only the decoded data.
            p.start(zbarimg, {"--quiet", "--raw", png});
            if (!p.waitForFinished(30000))
                return false;
            okunan = QString::fromUtf8(p.readAllStandardOutput());
            return !okunan.isEmpty();
        },
        30000);
    // The decoded data is JSON text. Each field is matched as a "key":"value" pair.
    EXPECT_TRUE(okunan.contains("\"ettn\":\"" + kOrnekEttn + "\""))
        << okunan.toStdString() << " from " << png.toStdString();
    EXPECT_TRUE(okunan.contains("\"no\":\"ABC2024000000001\""));
    EXPECT_TRUE(okunan.contains("\"odenecek\":\"315.00\""));
}

} // namespace
