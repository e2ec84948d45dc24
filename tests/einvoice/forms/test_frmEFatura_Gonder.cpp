// The send dialog through its real form, against the local integrator: the scenarios by company
// kind and registration, the registration-date warning, the preview that writes nothing, the send
// and the draft with its SMS signing writing the number and the status back, the refusals, the
// status update, the integrator's HTML view and the default preview design.

#include "data/common/zvk_guvenlik.h"
#include "data/forms/Fonk.h"
#include "einvoice/EFaturaTasarim.h"
#include "einvoice/forms/EFaturaGiris.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/Locale.h"
#include "shell/EntryPoints.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/einvoice/UblTestSupport.h"
#include "tests/einvoice/forms/GonderFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QUuid>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace gondertest;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;

// Copies the list into a queue in the same order. The scripted dialogs take answers and inputs
// from the front, so the first element answers the first question.
template <class T> QQueue<T> kuyruk(const QList<T>& l) {
    QQueue<T> q;
    for (const T& v : l)
        q.enqueue(v);
    return q;
}

// Fixture for the send dialog. It adds helpers for a send with scripted answers, for the
// integrator's status, and for a second header sharing an ETTN.
class GonderTest : public GonderFixture {
protected:
    // Approval ticked, the question answered: the send of the open dialog.
    void gonder(QList<int> cevaplar, QStringList girdiler = {}) {
        // Ticking the approval box comes first. Without it the send is refused before any question
        // is asked (see the refusal cases).
        form->cbFaturayiServereGonder->setChecked(true);
        // The answers are consumed one question at a time: the send confirmation first, then, for
        // an interactive company, whether to sign now.
        dialogs.answers = kuyruk(cevaplar);
        dialogs.inputs = kuyruk(girdiler);
        form->btnGonderClick();
    }
    // What the integrator answers for the invoice's status from now on.
    void durumOlsun(const QString& ettn, const QString& status) {
        // The invoice must already be kept by the local integrator. The ASSERT stops the helper if
        // nothing was uploaded yet.
        std::optional<entegratortest::KeptInvoice> k = server.invoice(ettn);
        ASSERT_TRUE(k.has_value());
        k->status = status;
        // Keeping the changed copy replaces the integrator's record, so the next status query
        // answers with the new status.
        server.keepInvoice(*k);
    }
    // A second header that carries the same ETTN (a copy of the invoice).
    int kopya(const QString& ettn) {
        // Only the ETTN and the number differ from the defaults, so the send's status write can be
        // checked against a header it did not open.
        Fatura f;
        f.ettn = ettn;
        f.evrakNo = QStringLiteral("SF000999");
        return addFatura(f);
    }
};

// ---- scenarios ---------------------------------------------------------------------------------

TEST_F(GonderTest, TheScenariosFollowTheCompanyKindAndTheReceiversRegistration) {
    // One company kind and registration, with the radio text, scenario list and group title the
    // dialog must show for it.
    struct Durum {
        QString tur;
        bool kayitli;
        QString radyo;
        QStringList senaryolar;
        QString grup;
    };
    // Neither KAMU nor IADE: the file would lack what they need (the public buyer and payment
    // account, the returned invoice).
    const Durum durumlar[] = {
        {"efatura", true, "E-FATURA", {"TEMELFATURA", "TICARIFATURA"}, "GİB Kayıt Bilgileri"},
        {"efatura", false, "E-ARSİV FATURA", {"EARSIVFATURA"}, "GİB Kayıtlı DEĞİL"},
        {"interaktif", true, "E-ARSİV FATURA", {"EARSIVFATURA"}, "GİB Kayıt Bilgileri"},
        {"interaktif", false, "E-ARSİV FATURA", {"EARSIVFATURA"}, "GİB Kayıtlı DEĞİL"},
        {"yok", true, "E-FATURA", {"TEMELFATURA", "TICARIFATURA"}, "GİB Kayıt Bilgileri"},
    };
    // The receiver is registered once, on the first registered case. The server keeps it for the
    // later cases.
    bool eklendi = false;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE((d.tur + (d.kayitli ? " kayıtlı" : " kayıtsız")).toStdString());
        sirketTuru(d.tur);
        if (d.kayitli && !eklendi) {
            aliciKayitli();
            eklendi = true;
        }
        Fatura f;
        // An unregistered case uses another tax number, so the receiver lookup finds no
        // registration.
        f.vergiNo = d.kayitli ? kAliciVkn : QStringLiteral("1111111111");
        // A fresh ETTN for each case keeps the invoices of the different cases apart at the
        // integrator.
        f.ettn = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const int id = fatura(f);
        // The lambda runs while the dialog is open on the invoice.
        ac(id, [&] {
            // profilIndex 0 means the e-invoice radio; otherwise the e-archive one. Its text is
            // compared with the expected one.
            EXPECT_EQ((form->profilIndex() == 0 ? form->rdEFatura : form->rdEArsiv)->text(), d.radyo);
            EXPECT_EQ(comboItems(form->cbProfileID), d.senaryolar);
            EXPECT_EQ(form->cbProfileID->currentIndex(), 0);
            EXPECT_EQ(comboItems(form->cbInvoiceType),
                      (QStringList{"SATIS", "TEVKIFAT", "ISTISNA", "KONAKLAMAVERGISI"}));
            EXPECT_EQ(form->pnlGibBilgi->title(), d.grup);
            // The registration group is enabled only for a registered receiver.
            EXPECT_EQ(form->pnlGibBilgi->isEnabled(), d.kayitli);
            EXPECT_EQ(form->edtgib_unvan->text(), d.kayitli ? kGibUnvan : QString());
            EXPECT_EQ(comboItems(form->cb_gib_pk_list), d.kayitli
                                                            ? QStringList{kAliciPk + QStringLiteral(" Özel")}
                                                            : QStringList{"Gib Kaydı Yok"});
            EXPECT_TRUE(form->btnOnizleme->isEnabled());
            EXPECT_TRUE(form->btnGonder->isEnabled());
            // The profile choice stays locked unless the registration-date warning of the next
            // test unlocks it.
            EXPECT_FALSE(form->rdFaturaProfil->isEnabled());
        });
    }
    // The read-only fields show the invoice.
    EXPECT_EQ(form->edt_faturaNo->text(), QStringLiteral("SF000123"));
    EXPECT_EQ(form->edt_faturaTarih->text(), QStringLiteral("15.03.2024"));
    EXPECT_EQ(form->edt_faturaVergiNo->text(), kAliciVkn);
}

TEST_F(GonderTest, AnInvoiceDatedBeforeTheRegistrationIsWarnedAboutAndUnlocksTheScenario) {
    // The invoice is dated 15.03.2024. Only a registration on a later day warns. The 23:59 case on
    // the same day does not, so the check compares dates, not times.
    const std::pair<QString, bool> durumlar[] = {
        {"2024-03-16T09:00:00", true},  // registered the day after the invoice
        {"2024-03-15T23:59:00", false}, // on the invoice's own day
        {"2019-05-01T08:00:00", false},
        {"bozuk", false}, // an unreadable date warns about nothing
    };
    for (const auto& [kayit, uyari] : durumlar) {
        SCOPED_TRACE(kayit.toStdString());
        server.addUser({kAliciVkn, kAliciPk, kGibUnvan, QStringLiteral("Özel"), QStringLiteral("PK"), kayit});
        dialogs.records.clear();
        ac(fatura(), [&] {
            // The registration date field shows the integrator's text unchanged, unreadable values
            // included.
            EXPECT_EQ(form->edtMukOlmaTarih->text(), kayit);
            EXPECT_EQ(form->rdFaturaProfil->isEnabled(), uyari);
        });
        // The warning shows both dates as dd.MM.yyyy, e.g. 2024-03-16T09:00:00 becomes 16.03.2024.
        const QStringList beklenen =
            uyari ? QStringList{QStringLiteral("DİKKAT 16.03.2024 Tarihinde e-Fatura mükellefi olmuş\r"
                                               "Kesilecek Fatura Tarihi :15.03.2024")}
                  : QStringList{};
        EXPECT_EQ(dialogs.messages(), beklenen);
        // Clears all headers, so each iteration's invoice is the only one in the table.
        exec(QStringLiteral("DELETE FROM qb_1_1_FATURABASLIK"));
    }
}

// ---- storing and preview -----------------------------------------------------------------------

TEST_F(GonderTest, StoringKeepsTheHeadersTitleUnlessTheRegisteredTitleIsLongerThanFive) {
    struct Durum {
        QString vergiNo;
        QString gibUnvan; // "" : not registered
        int profil;
        QString unvan;
    };
    const QString kendi = QStringLiteral("ALICI GIDA SANAYİ A.Ş.");
    // A registered title replaces the header's only for profile 0 and only when longer than five
    // characters. "AB AŞ" has 5, so it is kept out; "ABC AŞ" has 6, so it is stored. Profile 1 and
    // an unregistered receiver keep the header's title.
    const Durum durumlar[] = {
        {kAliciVkn, kGibUnvan, 0, kGibUnvan},
        {kAliciVkn, kGibUnvan, 1, kendi},
        {QStringLiteral("5555555555"), QStringLiteral("AB AŞ"), 0, kendi},
        {QStringLiteral("6666666666"), QStringLiteral("ABC AŞ"), 0, QStringLiteral("ABC AŞ")},
        {QStringLiteral("7777777777"), QString(), 0, kendi},
    };
    QStringList eklenen;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE((d.vergiNo + ' ' + d.gibUnvan).toStdString());
        // Each tax number is registered once. Duplicate numbers among the cases reuse the same
        // user.
        if (!d.gibUnvan.isEmpty() && !eklenen.contains(d.vergiNo)) {
            server.addUser({d.vergiNo, QStringLiteral("urn:mail:pk@") + d.vergiNo, d.gibUnvan});
            eklenen << d.vergiNo;
        }
        Fatura f;
        f.vergiNo = d.vergiNo;
        f.unvan = kendi;
        f.ettn = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const int id = fatura(f);
        ac(id, [&] {
            form->setProfilIndex(d.profil);
            form->cbInvoiceType->setCurrentIndex(form->cbInvoiceType->findText(QStringLiteral("ISTISNA")));
            form->cbIrsaliyeYerineGecer->setChecked(true);
            // Stores the dialog's choices into the header without sending anything.
            form->btnFaturaUpdateClick();
        });
        EXPECT_EQ(metin(id, "UNVAN"), d.unvan);
        // The stored scenario follows the registration, not the profile index chosen at 507. The
        // registered receiver with profile 1 still gets TEMELFATURA.
        EXPECT_EQ(metin(id, "EFATURA_SENARYO"),
                  d.gibUnvan.isEmpty() ? QStringLiteral("EARSIVFATURA") : QStringLiteral("TEMELFATURA"));
        EXPECT_EQ(metin(id, "EFATURA_FATURATIPKODU"), QStringLiteral("ISTISNA"));
        EXPECT_TRUE(baslik(id, "IRSALIYEYERINEGECER").toBool());
    }
}

// The preview file shows the choices; the header keeps what it had, from the dialog's button and
// from the invoice screen's preview alike.
TEST_F(GonderTest, APreviewShowsTheChoicesAndWritesNothingToTheHeader) {
    aliciKayitli();
    const int id = fatura();
    // A snapshot of the four header columns that a send would write. It is compared after each
    // preview.
    const auto oncesi = [&] {
        return QStringList{metin(id, "EFATURA_SENARYO"), metin(id, "EFATURA_FATURATIPKODU"),
                           metin(id, "UNVAN"), baslik(id, "IRSALIYEYERINEGECER").toString()};
    };
    const QStringList ilk = oncesi();
    const QString dosya = AktifDizin.dir_userDataSirket_temp + efaturatest::kEttn + QStringLiteral(".xml");
    // The same preview reached two ways. The dialog picks the second scenario, TICARIFATURA; the
    // invoice screen's function uses the default.
    const std::pair<const char*, std::function<void()>> yollar[] = {
        {"dialog",
         [&] {
             ac(id, [&] {
                 form->cbProfileID->setCurrentIndex(1);
                 form->btnOnizlemeClick();
             });
         }},
        {"fnk_Onizleme", [&] { form->fnk_Onizleme(id); }},
    };
    for (const auto& [ad, yol] : yollar) {
        SCOPED_TRACE(ad);
        // Removing the file first means its presence afterwards proves this path wrote it.
        QFile::remove(dosya);
        yol();
        EXPECT_EQ(oncesi(), ilk);
        ASSERT_TRUE(QFile::exists(dosya));
        // The viewer is given the XML file, not the HTML page.
        EXPECT_EQ(htmlpreview::gosterilenDosya(), dosya);
        const QString sayfa =
            AktifDizin.dir_userDataSirket_temp + efaturatest::kEttn + QStringLiteral(".onizleme.html");
        EXPECT_TRUE(pencereGosteriyor(sayfa));
        // The HTML page is written with owner-only read and write, 0600.
        EXPECT_EQ(testenv::modeOf(sayfa), 0600) << "owner-only, as every file the program writes";
        const QString html = QString::fromUtf8(efaturatest::EFaturaFixture::oku(sayfa));
        EXPECT_TRUE(html.contains(kGibUnvan)) << "the registered title the send would store";
        const QByteArray xml = efaturatest::EFaturaFixture::oku(dosya);
        EXPECT_TRUE(xml.contains(std::string(ad) == "dialog" ? "TICARIFATURA" : "TEMELFATURA"));
        // The stylesheet instruction links the XML to its design, so the XML can be shown styled.
        EXPECT_TRUE(xml.contains("<?xml-stylesheet"));
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(yuklemeSayisi(), 0);
}

// The invoice screen's preview takes the header's stored type and scenario where the lists offer
// them, so a withholding invoice is previewed as the withholding invoice it is; a type the lists
// no longer offer gives way to the first.
TEST_F(GonderTest, TheInvoiceScreensPreviewKeepsTheStoredChoicesTheListsOffer) {
    aliciKayitli();
    Fatura f;
    // The stored scenario and type, plus a line with withholding code 602 at 9/10, give a complete
    // withholding invoice.
    f.senaryo = QStringLiteral("TICARIFATURA");
    f.tip = QStringLiteral("TEVKIFAT");
    const int id = addFatura(f);
    Kalem k;
    k.tevkifat = true;
    k.tevkifatKodu = QStringLiteral("602");
    k.tevkifatAciklama = QStringLiteral("ETÜT, PLAN-PROJE, DANIŞMANLIK");
    k.pay = 9;
    k.payda = 10;
    addKalem(id, k);
    // Recomputes the stored totals after the line is added, before any preview reads them.
    hesapla(id);
    const QString dosya = AktifDizin.dir_userDataSirket_temp + efaturatest::kEttn + QStringLiteral(".xml");
    form->fnk_Onizleme(id);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    const ubltest::Xml xml = ubltest::Xml::file(dosya);
    EXPECT_EQ(xml.text(QStringLiteral("cbc:ProfileID")), QStringLiteral("TICARIFATURA"));
    EXPECT_EQ(xml.text(QStringLiteral("cbc:InvoiceTypeCode")), QStringLiteral("TEVKIFAT"));
    EXPECT_EQ(xml.count(QStringLiteral("cac:WithholdingTaxTotal")), 1);
    EXPECT_EQ(metin(id, "EFATURA_FATURATIPKODU"), QStringLiteral("TEVKIFAT"));

    // KAMU and IADE are not in the lists (see the scenario test), and the line's withholding is
    // turned off. The preview must then fall back to each list's first entry.
    exec(QStringLiteral("UPDATE qb_1_1_FATURABASLIK SET EFATURA_FATURATIPKODU='IADE', EFATURA_SENARYO='KAMU' "
                        "WHERE FATURAID=:ID"),
         Params{{"ID", id}});
    exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET TEVKIFATKULLAN=False WHERE FATURAID=:ID"),
         Params{{"ID", id}});
    hesapla(id);
    form->fnk_Onizleme(id);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    const ubltest::Xml ilk = ubltest::Xml::file(dosya);
    EXPECT_EQ(ilk.text(QStringLiteral("cbc:ProfileID")), QStringLiteral("TEMELFATURA"));
    EXPECT_EQ(ilk.text(QStringLiteral("cbc:InvoiceTypeCode")), QStringLiteral("SATIS"));
    // The fallback applies only to the preview file; the header keeps its stored type.
    EXPECT_EQ(metin(id, "EFATURA_FATURATIPKODU"), QStringLiteral("IADE")) << "the header keeps what it had";
}

TEST_F(GonderTest, ARawPreviewShowsTheXmlText) {
    const int id = fatura();
    ac(id, [&] {
        // With this box ticked, the preview shows the raw XML instead of the designed page.
        form->cbSafXMLGoster->setChecked(true);
        form->btnOnizlemeClick();
    });
    // The XML itself, as the engine shows XML.
    const QString dosya = htmlpreview::gosterilenDosya();
    EXPECT_TRUE(pencereGosteriyor(dosya));
    const QString text = QString::fromUtf8(efaturatest::EFaturaFixture::oku(dosya));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml"))) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<cbc:UUID>") + efaturatest::kEttn));
}

// ---- sending -----------------------------------------------------------------------------------

TEST_F(GonderTest, ASendWritesTheNumberAndThenTheStatusToEveryHeaderWithTheEttn) {
    aliciKayitli();
    const int id = fatura();
    // Shares the opened invoice's ETTN, so the status write can be checked on a header the dialog
    // never opened.
    const int ikinci = kopya(efaturatest::kEttn);
    Fatura baska;
    // A different ETTN, to check that the status write stays limited to the sent one.
    baska.ettn = QStringLiteral("11111111-2222-4333-8444-555555555555");
    const int ilgisiz = addFatura(baska);
    // The hook runs during the dialog's wait between the upload and the status query. It checks
    // that the number is already stored and no status was asked yet. Then it sets the status the
    // query will find.
    beklerken = [&] {
        // The number is on the header before the status is asked for.
        EXPECT_TRUE(baslik(id, "EFATURA_AKTIF").toBool());
        EXPECT_TRUE(server.requests(QStringLiteral("GetInvoiceStatus")).isEmpty());
        durumOlsun(efaturatest::kEttn, QStringLiteral("SEND-SUCCEED"));
    };
    ac(id, [&] { gonder({mrYes}); });

    const std::optional<entegratortest::KeptInvoice> k = server.invoice(efaturatest::kEttn);
    ASSERT_TRUE(k.has_value());
    EXPECT_FALSE(k->draft);
    EXPECT_TRUE(k->content.contains("<cbc:ProfileID>TEMELFATURA</cbc:ProfileID>"));
    EXPECT_TRUE(k->content.contains("EmbeddedDocumentBinaryObject")) << "the send design travels with it";
    const auto send = server.requests(QStringLiteral("SendInvoice"));
    ASSERT_EQ(send.size(), 1);
    // The SendInvoice request's envelope addresses the receiver's registered alias.
    const entegratortest::XmlNode* inv = send[0].element.child(QStringLiteral("INVOICE"));
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->child(QStringLiteral("HEADER"))->childText(QStringLiteral("TO")), kAliciPk);

    // The integrator's number replaces the header's own SF number after a successful upload.
    EXPECT_EQ(metin(id, "EVRAKNO"), k->id);
    EXPECT_FALSE(k->id.isEmpty());
    EXPECT_EQ(metin(id, "EFATURA_SENARYO"), QStringLiteral("TEMELFATURA"));
    EXPECT_EQ(metin(id, "UNVAN"), kGibUnvan);
    // The status goes to every header with the ETTN. The number goes only to the opened invoice,
    // so the copy keeps SF000999.
    for (int h : {id, ikinci}) {
        EXPECT_EQ(metin(h, "EFTR_DURUM_CODE"), QStringLiteral("SEND-SUCCEED"));
        EXPECT_EQ(metin(h, "EFTR_DURUM_YAP"), QStringLiteral("TAMAM"));
        EXPECT_EQ(metin(h, "EFTR_DURUMACIKLAMA"), QStringLiteral("Fatura Alıcı Tarafından Onaylandı"));
    }
    EXPECT_EQ(metin(ikinci, "EVRAKNO"), QStringLiteral("SF000999"));
    EXPECT_EQ(metin(ilgisiz, "EFTR_DURUM_YAP"), QString());
    // Exactly one wait with the argument 1000 is recorded before the status query.
    EXPECT_EQ(beklemeler.count(1000), 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Two messages: the confirmation question, then the result carrying the integrator's number.
    EXPECT_EQ(dialogs.messages(),
              (QStringList{QStringLiteral("GIB e GÖNDERİLECEK. \rGönderme işlemini onaylıyor musunuz?\r"),
                           QStringLiteral("SONUC\r") + k->id +
                               QStringLiteral(" Nolu fatura gönderildi.\rGönderim BAŞARILI")}));
}

TEST_F(GonderTest, ASendCarriesTheDesignTheEditorSavedForTheCompanyInUse) {
    aliciKayitli();
    const int id = fatura();
    // Saved as the send design while this company is in use (its copy exists already).
    efaturatasarim::Ayarlar a;
    // The ampersand and spaces show in the embedded bytes as the editor's escaping, checked at the
    // end.
    a.bankaMetni = QStringLiteral("IBAN TR00 & Co");
    const QString tasarim =
        efaturatasarim::tasarimYap(efaturatasarim::sablonMetni(efaturatasarim::Belge::EFatura, {}), a);
    // Only the send design is saved, so the preview designs stay as they were. What travels with
    // the invoice must come from the send copy.
    efaturatasarim::KayitSecimi secim;
    secim.onizleme = false;
    secim.gonderim = true;
    efaturatasarim::kaydet(efaturatasarim::Belge::EFatura, tasarim, secim, AktifDizin);
    beklerken = [&] { durumOlsun(efaturatest::kEttn, QStringLiteral("SEND-SUCCEED")); };
    ac(id, [&] { gonder({mrYes}); });

    const std::optional<entegratortest::KeptInvoice> k = server.invoice(efaturatest::kEttn);
    ASSERT_TRUE(k.has_value());
    QByteArray gomulu;
    // The embedded attachment is base64 text. Decoding it must succeed before the bytes can be
    // compared.
    ASSERT_TRUE(base64TryDecode(
        ubltest::Xml(k->content)
            .text(QStringLiteral(
                "cac:AdditionalDocumentReference/cac:Attachment/cbc:EmbeddedDocumentBinaryObject")),
        gomulu));
    // The attachment is exactly the design's UTF-8, unchanged.
    EXPECT_EQ(gomulu, tasarim.toUtf8());
    EXPECT_TRUE(gomulu.contains("IBAN&#160;TR00&#160;&amp;&#160;Co"));
}

TEST_F(GonderTest, AnInteractiveCompanyUploadsADraftAndSignsItWithTheSmsCode) {
    sirketTuru(efaturagonder::kInteraktif);
    aliciKayitli();
    const int id = fatura();
    server.setSmsCode(QStringLiteral("482913"));
    // SEND-PROCESSING maps to BEKLE, which the status check below expects.
    beklerken = [&] { durumOlsun(efaturatest::kEttn, QStringLiteral("SEND-PROCESSING")); };
    // Yes to sending, yes to signing now, and the SMS code the server was set to accept.
    ac(id, [&] { gonder({mrYes, mrYes}, {QStringLiteral("482913")}); });

    const std::optional<entegratortest::KeptInvoice> k = server.invoice(efaturatest::kEttn);
    ASSERT_TRUE(k.has_value());
    EXPECT_TRUE(k->content.contains("<cbc:ProfileID>EARSIVFATURA</cbc:ProfileID>"));
    // An interactive company uploads a draft with LoadInvoice and then signs it on the server, one
    // request each.
    EXPECT_EQ(server.requests(QStringLiteral("LoadInvoice")).size(), 1);
    EXPECT_EQ(server.requests(QStringLiteral("SendInvoiceResponseWithServerSign")).size(), 1);
    EXPECT_EQ(metin(id, "EVRAKNO"), k->id);
    EXPECT_TRUE(baslik(id, "EFATURA_AKTIF").toBool());
    EXPECT_EQ(metin(id, "EFTR_DURUM_YAP"), QStringLiteral("BEKLE"));
    const QStringList m = dialogs.messages();
    // At least the confirmation, the draft question, the result and the signing message. The
    // indexes below rely on this order.
    ASSERT_GE(m.size(), 4);
    EXPECT_EQ(m[1], k->id + QStringLiteral(" Nolu fatura Taslak Olarak Kaydedildi.\r"
                                           "E-İMZA sürecini Şimdi Başlatmak İstiyor Musunuz?"));
    EXPECT_TRUE(m[2].startsWith(QStringLiteral("SONUC\r")));
    EXPECT_EQ(m[3], QStringLiteral("IMZALAMA TAMAMLANDI \r Nolu fatura gönderildi.\r"));
    ASSERT_FALSE(dialogs.records.isEmpty());
    bool sorulan = false;
    // The SMS prompt is the only input request. Its text carries the reference the integrator sent
    // with the code.
    for (const auto& r : dialogs.records)
        if (r.kind == platform::dialogs::ScriptedDialogs::Record::Input) {
            sorulan = true;
            EXPECT_EQ(r.windowCaption, QStringLiteral("SMS DOĞRULA"));
            EXPECT_EQ(r.text,
                      k->smsReference + QStringLiteral(" Referans kodu \rSMS Doğrulama Mesajını girin"));
        }
    EXPECT_TRUE(sorulan);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(GonderTest, ADraftNotSignedNowStaysSentWithItsNumberAndTheDialogOpen) {
    sirketTuru(efaturagonder::kInteraktif);
    const int id = fatura();
    // -1 is a value no dialog close produces, so an unchanged result shows the dialog was never
    // accepted or rejected.
    form->setResult(-1);
    // Yes to sending, no to signing now. The draft stays at the integrator unsigned.
    ac(id, [&] { gonder({mrYes, mrNo}); });
    const std::optional<entegratortest::KeptInvoice> k = server.invoice(efaturatest::kEttn);
    ASSERT_TRUE(k.has_value());
    EXPECT_TRUE(k->draft);
    EXPECT_EQ(metin(id, "EVRAKNO"), k->id);
    EXPECT_TRUE(baslik(id, "EFATURA_AKTIF").toBool());
    // Without a signed send there is no status query and no wait before one.
    EXPECT_TRUE(server.requests(QStringLiteral("GetInvoiceStatus")).isEmpty());
    EXPECT_TRUE(beklemeler.count(1000) == 0);
    EXPECT_EQ(form->result(), -1);
}

// Each failing step of the signing says so and shows the integrator's error.
TEST_F(GonderTest, AFailedSigningStepSaysSoWithItsError) {
    sirketTuru(efaturagonder::kInteraktif);
    const int id = fatura();
    // Uploads a draft left unsigned. Each case below then calls fnk_TaslakGonder on it directly.
    ac(id, [&] { gonder({mrYes, mrNo}); });
    struct Durum {
        const char* ad;
        std::function<void()> hazirla;
        QStringList girdi;
        QString mesaj;
    };
    const Durum durumlar[] = {
        {"send of the draft",
         [&] {
             // A fault on the draft's SendInvoice makes the signing fail before any SMS prompt.
             server.queueReply(QStringLiteral("SendInvoice"),
                               entegratortest::Reply::fault(QStringLiteral("Taslak bulunamadı")));
         },
         {},
         QStringLiteral("SONUC-BAŞARISIZ\r")},
        {"wrong SMS code",
         [] {},
         {QStringLiteral("000000")},
         QStringLiteral("HATA OLUŞTU \rİmzalama tamamlanamadı, fatura gönderilmedi.\r")},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        d.hazirla();
        dialogs.records.clear();
        // The inputs are set per case. The wrong code is typed only in the second case.
        dialogs.inputs = kuyruk(d.girdi);
        form->fnk_TaslakGonder(efaturatest::kEttn);
        const QStringList m = dialogs.messages();
        ASSERT_FALSE(m.isEmpty());
        EXPECT_TRUE(m.last().startsWith(d.mesaj)) << m.last().toStdString();
        // A last message longer than its prefix shows that the integrator's error text was
        // appended.
        EXPECT_GT(m.last().size(), d.mesaj.size()) << "the error text follows";
        EXPECT_FALSE(m.last().contains(QStringLiteral("IMZALAMA TAMAMLANDI")));
    }
}

TEST_F(GonderTest, AFailedUploadShowsTheErrorAndLeavesTheInvoiceUnsent) {
    aliciKayitli();
    const int id = fatura();
    // One queued fault answers the next SendInvoice only.
    server.queueReply(QStringLiteral("SendInvoice"),
                      entegratortest::Reply::fault(QStringLiteral("Zarf reddedildi")));
    ac(id, [&] { gonder({mrYes}); });
    EXPECT_EQ(dialogs.messages().last(),
              QStringLiteral("SONUC\rİşlem Başarısızlıkla sonuçlandı.\r"
                             "Lütfen daha sonra tekrar deneyin.\rZarf reddedildi"));
    // The header stays unsent with its own number. The scenario, stored before the upload,
    // remains.
    EXPECT_FALSE(baslik(id, "EFATURA_AKTIF").toBool());
    EXPECT_EQ(metin(id, "EVRAKNO"), QStringLiteral("SF000123"));
    EXPECT_EQ(metin(id, "EFATURA_SENARYO"), QStringLiteral("TEMELFATURA")) << "the choices stay stored";
}

// A reply that returns the invoice without a number is a failed upload: nothing is marked as sent
// and the integrator's words are shown.
TEST_F(GonderTest, AnUploadAnsweredWithoutANumberLeavesTheInvoiceUnsent) {
    struct Durum {
        const char* ad;
        QString tur;
        QString islem;
        QString neden;
    };
    const Durum durumlar[] = {
        {"send", efaturagonder::kEFatura, QStringLiteral("SendInvoice"),
         QStringLiteral(
             "E-Fatura entegratörünün yanıtında fatura numarası yok; fatura gönderilmiş sayılmadı.")},
        {"draft", efaturagonder::kInteraktif, QStringLiteral("LoadInvoice"),
         QStringLiteral(
             "E-Fatura entegratörünün yanıtında fatura numarası yok; taslak yüklenmiş sayılmadı.")},
    };
    aliciKayitli();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        sirketTuru(d.tur);
        Fatura f;
        f.ettn = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const int id = fatura(f);
        // The reply carries the invoice with return code 12 and the text "Seri dolu" but no
        // number. Both appear after the reason in the expected message.
        server.queueReply(
            d.islem, entegratortest::Reply::invoiceWithoutNumber(f.ettn, 12, QStringLiteral("Seri dolu")));
        dialogs.records.clear();
        form->setResult(-1);
        // The second yes would answer a signing question. In neither case should a signing start.
        ac(id, [&] { gonder({mrYes, mrYes}); });
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_EQ(
            dialogs.messages().last(),
            QStringLiteral("SONUC\rİşlem Başarısızlıkla sonuçlandı.\rLütfen daha sonra tekrar deneyin.\r") +
                d.neden + QStringLiteral("\rEntegratörün yanıtı: dönüş kodu 12; Seri dolu"));
        for (const QString& m : dialogs.messages())
            EXPECT_FALSE(m.contains(QStringLiteral("Gönderim BAŞARILI"))) << m.toStdString();
        EXPECT_FALSE(baslik(id, "EFATURA_AKTIF").toBool());
        EXPECT_EQ(metin(id, "EVRAKNO"), QStringLiteral("SF000123"));
        EXPECT_NE(form->result(), QDialog::Accepted);
    }
    // Neither case went on to a status query or to server signing.
    EXPECT_TRUE(server.requests(QStringLiteral("GetInvoiceStatus")).isEmpty());
    EXPECT_TRUE(server.requests(QStringLiteral("SendInvoiceResponseWithServerSign")).isEmpty());
}

// ---- refusals ----------------------------------------------------------------------------------

// Nothing is stored, built or uploaded when a send must not start.
TEST_F(GonderTest, ASendThatMustNotStartIsRefusedBeforeAnythingIsStored) {
    // One reason a send must not start. hazirla prepares the header or the server, onay is the
    // approval box, cevap the answers, and mesajBasi the start of the last message.
    struct Durum {
        const char* ad;
        std::function<void(int id)> hazirla;
        bool onay;
        QList<int> cevap;
        QString mesajBasi;
    };
    const QString onayYok =
        QStringLiteral("GÖNDERİM İÇİN ONAY VERMEDİNİZ.\r[X] Faturamı doğru şekilde doldurdum "
                       "ve gönderiyi onaylıyorum \rOnay kutusunu işaretlemeniz gerekir.");
    // An empty answer queue stands for the question being closed. Then, like a "no", the question
    // itself is the last message.
    const Durum durumlar[] = {
        {"no approval", [](int) {}, false, {}, onayYok},
        {"answered no", [](int) {}, true, {mrNo}, QStringLiteral("GIB e GÖNDERİLECEK. ")},
        {"question closed", [](int) {}, true, {}, QStringLiteral("GIB e GÖNDERİLECEK. ")},
        {"already sent",
         [&](int id) {
             // A header marked active with a TAMAM status counts as already sent.
             exec(QStringLiteral("UPDATE qb_1_1_FATURABASLIK SET EFATURA_AKTIF=True, EFTR_DURUM_YAP='TAMAM' "
                                 "WHERE FATURAID=:ID"),
                  Params{{"ID", id}});
         },
         true,
         {mrYes},
         QStringLiteral("SF000123 Nolu fatura daha önce gönderilmiş.")},
        {"a sent status without the flag",
         [&](int id) {
             // A status alone, without the active flag, also counts as sent.
             exec(QStringLiteral("UPDATE qb_1_1_FATURABASLIK SET EFTR_DURUM_YAP='BEKLE' WHERE FATURAID=:ID"),
                  Params{{"ID", id}});
         },
         true,
         {mrYes},
         QStringLiteral("SF000123 Nolu fatura daha önce gönderilmiş.")},
        {"a draft not signed yet",
         [&](int id) {
             // The active flag without a status is an unsigned draft. It is refused like a sent
             // invoice, because signing goes through fnk_TaslakGonder.
             exec(QStringLiteral("UPDATE qb_1_1_FATURABASLIK SET EFATURA_AKTIF=True WHERE FATURAID=:ID"),
                  Params{{"ID", id}});
         },
         true,
         {mrYes},
         QStringLiteral("SF000123 Nolu fatura daha önce gönderilmiş.")},
        {"lookup failed",
         [&](int) {
             // A failed receiver lookup stops the send, rather than sending as if the receiver
             // were unregistered.
             server.queueReply(QStringLiteral("CheckUser"),
                               entegratortest::Reply::fault(QStringLiteral("Servis meşgul")));
         },
         true,
         {mrYes},
         QStringLiteral("Alıcı GİB mükellef sorgusu yapılamadı. Fatura gönderilmedi.")},
        {"lookup dropped",
         [&](int) { server.queueReply(QStringLiteral("CheckUser"), entegratortest::Reply::drop()); },
         true,
         {mrYes},
         QStringLiteral("Alıcı GİB mükellef sorgusu yapılamadı. Fatura gönderilmedi.")},
        {"unknown company kind",
         [&](int) { sirketTuru(QStringLiteral("yok")); },
         true,
         {mrYes},
         QStringLiteral("Şirketin e-Fatura mükellefiyet türü tanımlı değil (yok).")},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Reset on every case, because the last case changes the company kind.
        sirketTuru(efaturagonder::kEFatura);
        Fatura f;
        f.ettn = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const int id = fatura(f);
        d.hazirla(id);
        dialogs.records.clear();
        ac(id, [&] {
            form->cbFaturayiServereGonder->setChecked(d.onay);
            dialogs.answers = kuyruk(d.cevap);
            form->btnGonderClick();
        });
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_TRUE(dialogs.messages().last().startsWith(d.mesajBasi))
            << dialogs.messages().last().toStdString();
        EXPECT_EQ(yuklemeSayisi(), 0);
        // An empty scenario shows that these refusals come before the dialog's choices are stored.
        EXPECT_EQ(metin(id, "EFATURA_SENARYO"), QString());
        EXPECT_FALSE(QFile::exists(AktifDizin.dir_userDataSirket_temp + f.ettn + QStringLiteral(".xml")));
    }
}

// What the receiver refuses is refused by the writer before anything is built: its message is the
// last word, nothing is uploaded or written, and the invoice stays unsent with its number. A price
// of 1e308 is never reported "Gönderim BAŞARILI".
TEST_F(GonderTest, WhatTheReceiverRefusesIsNeitherBuiltNorSent) {
    aliciKayitli();
    struct Durum {
        const char* ad;
        const char* tip; // chosen in the dialog
        std::function<void(Fatura&, Kalem&)> ayar;
        QString mesaj;
        // Stored money the rule would not write, as a file of another build could hold it.
        QString saklanan = {};
    };
    // Builds a line adjustment for withholding with the given code and ratio pay/payda.
    const auto tevkifat = [](const char* kod, double pay, double payda) {
        return [=](Fatura&, Kalem& k) {
            k.tevkifat = true;
            k.tevkifatKodu = QString::fromLatin1(kod);
            k.tevkifatAciklama = QStringLiteral("Tevkifat");
            k.pay = pay;
            k.payda = payda;
        };
    };
    const QString kalem = QStringLiteral("1. Kalem (Ürün) : ");
    // The writer checks each case: a price at 1e308, withholding in a sales invoice, withholding
    // ratios off the code list (603 lists 7/10, 602 lists 9/10), a wrong-type exemption, non-ISO
    // currency, a non-UN/ECE unit, and a future date.
    const QList<Durum> durumlar{
        {"a stored price of 1e308", "SATIS", [](Fatura&, Kalem&) {},
         "1. Kalemin Birim Fiyatı e-Faturada gönderilemez.\r" + platform::locale::amountLimitMessage(1e308),
         QStringLiteral("CALC_BFIYAT_KDVHARIC=1e308")},
        {"a price of 1e308 whose money the rule refused", "SATIS", [](Fatura&, Kalem& k) { k.fiyat = 1e308; },
         QStringLiteral("Fatura Bilgileri Okunamadı. UBL Dosyası Oluşturulamadı!")},
        {"withholding in a sales invoice", "SATIS", tevkifat("602", 9, 10),
         kalem +
             "Tevkifatlı kalem SATIS tipindeki faturada gönderilemez.\rFatura Tipi TEVKIFAT seçilmelidir."},
        {"withholding at 2/3", "TEVKIFAT", tevkifat("603", 2, 3),
         kalem + "603 kodlu tevkifat 2/3 oranıyla gönderilemez.\rTevkifat kod listesinde 603 kodunun oranı "
                 "7/10."},
        {"withholding at 10/10", "TEVKIFAT", tevkifat("602", 10, 10),
         kalem + "602 kodlu tevkifat 10/10 oranıyla gönderilemez.\rTevkifat kod listesinde 602 kodunun oranı "
                 "9/10."},
        {"an exemption of another type", "SATIS",
         [](Fatura&, Kalem& k) {
             k.kdvOran = 0;
             k.istisnaKodu = QStringLiteral("301");
             k.istisnaAciklama = QStringLiteral("11/1-a Mal ihracatı");
         },
         kalem + "301 kodlu KDV istisnası SATIS tipindeki faturada kullanılamaz.\rBu istisna kodu ISTISNA "
                 "tipindeki "
                 "faturada gönderilir."},
        {"currency TL", "SATIS", [](Fatura& f, Kalem&) { f.paraBirimi = QStringLiteral("TL"); },
         "TL -Para Birimi Kodu uygun değil!\rPara birimi ISO 4217 koduyla yazılmalıdır (TRY, USD, EUR...)."},
        {"unit ADET", "SATIS", [](Fatura&, Kalem& k) { k.birimKodu = QStringLiteral("ADET"); },
         kalem + "ADET -Birim Kodu uygun değil!\rBirim, UN/ECE birim koduyla yazılmalıdır (C62 adet, KGM "
                 "kilogram...)."},
        {"dated after the program's today", "SATIS",
         [](Fatura&, Kalem&) {
             // The program's clock is set to 14.03.2024 23:00, so the invoice dated 15.03.2024
             // lies in the future.
             platform::clock::setNow([] { return QDateTime(QDate(2024, 3, 14), QTime(23, 0)); });
         },
         "Fatura Tarihi " + platform::locale::dateToStr(QDate(2024, 3, 15)) +
             " Günün Tarihinden İleri Olamaz.\rİleri tarihli fatura e-Fatura olarak gönderilemez."},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Fatura f;
        f.vergiNo = kAliciVkn;
        f.ettn = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // The header's scenario and type start empty, so the stored type checked at the end can
        // only come from this send.
        f.senaryo.clear();
        f.tip.clear();
        Kalem k;
        // Applied before the rows are added, so the changes reach both the header and the line.
        d.ayar(f, k);
        const int id = addFatura(f);
        addKalem(id, k);
        hesapla(id);
        if (!d.saklanan.isEmpty())
            exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET ") + d.saklanan +
                     QStringLiteral(" WHERE FATURAID=:F"),
                 Params{{"F", id}});
        dialogs.records.clear();
        form->setResult(-1);
        ac(id, [&] {
            form->cbInvoiceType->setCurrentIndex(form->cbInvoiceType->findText(QLatin1String(d.tip)));
            gonder({mrYes});
        });
        // Restores the fixture's clock after each case, because the date case moved it.
        platform::clock::setNow([] { return accountstest::kSimdi; });
        const QStringList m = dialogs.messages();
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.last(), d.mesaj);
        EXPECT_FALSE(m.join('|').contains(QStringLiteral("BAŞARILI")));
        EXPECT_EQ(yuklemeSayisi(), 0);
        EXPECT_FALSE(QFile::exists(AktifDizin.dir_userDataSirket_temp + f.ettn + QStringLiteral(".xml")));
        EXPECT_FALSE(baslik(id, "EFATURA_AKTIF").toBool());
        EXPECT_EQ(metin(id, "EVRAKNO"), QStringLiteral("SF000123"));
        // Unlike the refusals of the previous test, these come after the choices are stored, so
        // the header holds the type picked in the dialog.
        EXPECT_EQ(metin(id, "EFATURA_FATURATIPKODU"), QLatin1String(d.tip)) << "the choices stay stored";
        EXPECT_EQ(form->result(), -1) << "the dialog stays open";
    }
    EXPECT_TRUE(server.requests(QStringLiteral("GetInvoiceStatus")).isEmpty());
}

TEST_F(GonderTest, AnInvoiceWhoseSendFailedGoesAgain) {
    aliciKayitli();
    const int id = fatura();
    // The active flag with RESEND and SEND-FAILED marks a failed send. It is allowed again, unlike
    // the already-sent cases.
    exec(QStringLiteral("UPDATE qb_1_1_FATURABASLIK SET EFATURA_AKTIF=True, EFTR_DURUM_YAP='RESEND', "
                        "EFTR_DURUM_CODE='SEND-FAILED' WHERE FATURAID=:ID"),
         Params{{"ID", id}});
    beklerken = [&] { durumOlsun(efaturatest::kEttn, QStringLiteral("SEND-SUCCEED")); };
    ac(id, [&] { gonder({mrYes}); });
    EXPECT_EQ(server.requests(QStringLiteral("SendInvoice")).size(), 1);
    EXPECT_EQ(metin(id, "EFTR_DURUM_YAP"), QStringLiteral("TAMAM"));
}

// ---- status ------------------------------------------------------------------------------------

TEST_F(GonderTest, AFailedStatusQueryLeavesTheStoredStatus) {
    oturumAc();
    const int id = fatura();
    // No WHERE clause: every header gets the in-progress status, the only invoice included.
    exec(QStringLiteral(
        "UPDATE qb_1_1_FATURABASLIK SET EFTR_DURUM_CODE='SEND-PROCESSING', EFTR_DURUM_YAP='BEKLE', "
        "EFTR_DURUMACIKLAMA='Gönderim İşlemi Devam Ediyor'"));
    struct Durum {
        const char* ad;
        entegratortest::Reply reply;
    };
    // A fault, a dropped connection and a non-XML body. Each must make the update report failure
    // and write nothing.
    const Durum durumlar[] = {{"fault", entegratortest::Reply::fault(QStringLiteral("Fatura bulunamadı"))},
                              {"dropped", entegratortest::Reply::drop()},
                              {"not xml", entegratortest::Reply::notXml(QStringLiteral("<html>hata"))}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        server.queueReply(QStringLiteral("GetInvoiceStatus"), d.reply);
        EXPECT_FALSE(form->fnk_eDurumUpdate(efaturatest::kEttn));
        EXPECT_EQ(metin(id, "EFTR_DURUM_CODE"), QStringLiteral("SEND-PROCESSING"));
        EXPECT_EQ(metin(id, "EFTR_DURUM_YAP"), QStringLiteral("BEKLE"));
        EXPECT_EQ(metin(id, "EFTR_DURUMACIKLAMA"), QStringLiteral("Gönderim İşlemi Devam Ediyor"));
    }
}

TEST_F(GonderTest, TheStatusIsMappedAndWrittenWithItsValuesAsParameters) {
    oturumAc();
    const int id = fatura();
    entegratortest::KeptInvoice k;
    k.uuid = efaturatest::kEttn;
    k.id = QStringLiteral("EFA2024000000001");
    // CANCELLED-SUCCEED maps to RESEND with its description. The lower-case send-succeed is not
    // recognised, so matching is case-sensitive. The apostrophe in O'REILLY is stored as given.
    const std::pair<QString, QStringList> durumlar[] = {
        {"CANCELLED-SUCCEED", {"CANCELLED-SUCCEED", "RESEND", "Fatura Basariyla Iptal Edildi, IptalEdildi"}},
        {"send-succeed", {"send-succeed", "BILINMIYOR", "Durum Bulunamadı!"}},
        {"O'REILLY", {"O'REILLY", "BILINMIYOR", "Durum Bulunamadı!"}},
    };
    for (const auto& [status, beklenen] : durumlar) {
        SCOPED_TRACE(status.toStdString());
        k.status = status;
        server.keepInvoice(k);
        EXPECT_TRUE(form->fnk_eDurumUpdate(efaturatest::kEttn));
        EXPECT_EQ((QStringList{metin(id, "EFTR_DURUM_CODE"), metin(id, "EFTR_DURUM_YAP"),
                               metin(id, "EFTR_DURUMACIKLAMA")}),
                  beklenen);
    }
}

// ---- the invoice screen's operations -----------------------------------------------------------

// "Fatura Önizleme" shows the integrator's HTML only when this download wrote the file; an older
// copy of the file is never shown for a download that failed.
TEST_F(GonderTest, TheIntegratorsHtmlViewIsShownOnlyWhenItsOwnDownloadWroteIt) {
    oturumAc();
    // Fills the program's entry-point table; the HTML view is taken from it.
    efaturagiris::installEntryPoints();
    const auto& goster = shell::entryPoints().efaturaHtmlGoster;
    ASSERT_TRUE(goster);
    const QString dosya =
        AktifDizin.dir_userDataSirket_efatura_giden + efaturatest::kEttn + QStringLiteral(".html");
    // The old copy sits at the exact path a download would write, so showing it would pass
    // unnoticed if the download's result were not checked.
    ASSERT_TRUE(platform::files::makePath(AktifDizin.dir_userDataSirket_efatura_giden));
    {
        QFile eski(dosya);
        ASSERT_TRUE(eski.open(QIODevice::WriteOnly));
        eski.write("<html><body>ESKİ KOPYA</body></html>");
    }
    // Nothing at the integrator yet: the download fails, the old copy stays unseen.
    goster(QStringLiteral("EFA2024000000007"), efaturatest::kEttn, false);
    EXPECT_EQ(htmlpreview::gosterilenDosya(), QString());
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.messages().last().startsWith(QStringLiteral("Fatura Görüntüsü İndirilemedi.")));

    entegratortest::KeptInvoice k;
    k.uuid = efaturatest::kEttn;
    k.id = QStringLiteral("EFA2024000000007");
    // The kept invoice's HTML document is what the next download writes.
    k.documents[QStringLiteral("HTML")] =
        QStringLiteral("<html><body><h1>EFA2024000000007</h1>1.234,50 TL</body></html>").toUtf8();
    server.keepInvoice(k);
    goster(k.id, efaturatest::kEttn, false);
    EXPECT_EQ(htmlpreview::gosterilenDosya(), dosya);
    EXPECT_TRUE(pencereGosteriyor(dosya));
    // The page's text, with the heading and the body line separated by a newline.
    EXPECT_EQ(sayfaMetni(), QStringLiteral("EFA2024000000007\n1.234,50 TL"));
    // The integrator's page is outside content: a profile of its own.
    EXPECT_NE(browsertest::engineView(FrmExplorer->WebBrowser1)->page()->profile(),
              QWebEngineProfile::defaultProfile());

    // An ETTN that is no UUID names no file.
    dialogs.records.clear();
    // A path-like ETTN is refused by its format before any file name is built from it.
    goster(k.id, QStringLiteral("../../x/abc"), false);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("../../x/abc -ETTN formatı uygun değil!")});
}

TEST_F(GonderTest, TheDefaultPreviewDesignIsWrittenOnlyWhenMissing) {
    const QString hedef = AktifDizin.dir_Skin + QStringLiteral("e-fatura/efatura-temp.xslt");
    QFile::remove(hedef);
    // The whole folder goes, so the button must also recreate it.
    QDir(AktifDizin.dir_Skin + QStringLiteral("e-fatura")).removeRecursively();
    // Writes the default design from the program's design folder when the preview design is
    // missing.
    form->btnCheckTempXSLTClick();
    EXPECT_EQ(efaturatest::EFaturaFixture::oku(hedef),
              efaturatest::EFaturaFixture::oku(testenv::efaturaTasarimDir() +
                                               QStringLiteral("efatura-default.xslt")));
    {
        QFile f(hedef);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<!-- kullanıcının tasarımı -->");
    }
    // The file now exists with the user's content, so the second click leaves it as it is.
    form->btnCheckTempXSLTClick();
    EXPECT_EQ(efaturatest::EFaturaFixture::oku(hedef), QByteArray("<!-- kullanıcının tasarımı -->"));
}

} // namespace

// ---- from the invoice entry screen ---------------------------------------------------------------

class FaturaEkraniTest : public GonderTest {
protected:
    // The base fixture's setup runs first. A fatal failure there stops before the entry screen and
    // its helper forms are made.
    void SetUp() override {
        GonderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_fonk.make();
        m_doviz.make();
        m_yazdir.make();
        giris.make();
        efaturagiris::installEntryPoints(); // as the program's main does
    }
    // Resets in the reverse order of SetUp, the entry screen first.
    void TearDown() override {
        giris.reset();
        m_yazdir.reset();
        m_doviz.reset();
        m_fonk.reset();
        GonderTest::TearDown();
    }
    // Empty when Fonk shows no balloon hint, so the checks below can compare text either way.
    QString balon() const { return Fonk->balloonHint() != nullptr ? Fonk->balloonHint()->text() : QString(); }
    void duzelt(int id) {
        tfFaturaBaslik f;
        f.ft_FaturaID = id;
        // Runs the control timer's handler at once, so the screen finishes its checks on the
        // opened invoice without waiting for the timer to fire.
        giris->fnk_FaturaDUZELT(f, faitDuzelt);
        giris->tmrFaturaCTRLTimer();
    }
    testenv::ScopedForm<TFonk> m_fonk{Fonk};
    testenv::ScopedForm<TfrmDovizBirimList> m_doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> m_yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmFaturaGiris> giris{frmFaturaGiris};
};

// "Durum Güncelle" says it refreshed, with the status written, only once the integrator answered;
// a query that failed leaves the stored status and says nothing of a refresh.
TEST_F(FaturaEkraniTest, TheStatusRefreshSaysSoOnlyAfterTheIntegratorsAnswer) {
    const int id = fatura();
    // An invoice already sent and in progress, so the refresh has a stored status that a failed
    // query must keep.
    exec(QStringLiteral(
             "UPDATE qb_1_1_FATURABASLIK SET EFATURA_AKTIF=True, EFTR_DURUM_CODE='SEND-PROCESSING', "
             "EFTR_DURUM_YAP='BEKLE', EFTR_DURUMACIKLAMA='Gönderim İşlemi Devam Ediyor' "
             "WHERE FATURAID=:ID"),
         Params{{"ID", id}});
    duzelt(id);
    oturumAc();

    // A dropped query must leave the stored status and show no "Güncellendi".
    server.queueReply(QStringLiteral("GetInvoiceStatus"), entegratortest::Reply::drop());
    giris->btnEFtrDurumClick();
    EXPECT_EQ(metin(id, "EFTR_DURUM_YAP"), QStringLiteral("BEKLE"));
    EXPECT_FALSE(balon().contains(QStringLiteral("Güncellendi"))) << balon().toStdString();

    entegratortest::KeptInvoice k;
    k.uuid = efaturatest::kEttn;
    k.id = QStringLiteral("EFA2024000000042");
    k.status = QStringLiteral("SEND-SUCCEED");
    server.keepInvoice(k);
    giris->btnEFtrDurumClick();
    EXPECT_EQ(metin(id, "EFTR_DURUM_YAP"), QStringLiteral("TAMAM"));
    // After a real answer, the balloon says it refreshed and shows the mapped description.
    EXPECT_EQ(balon(), QStringLiteral("<b>FATURA</b><br>E-Fatura Durumu Güncellendi<br>"
                                      "Fatura Alıcı Tarafından Onaylandı"));
}

// The screen's buttons reach the dialog through the entry-point table: its preview writes
// nothing, "E-DÖNÜŞÜM İŞLEMLERİ" opens the dialog on the invoice, "Durum Güncelle" writes the
// integrator's status and the screen shows it.
TEST_F(FaturaEkraniTest, TheInvoiceScreensButtonsGoThroughTheSendDialog) {
    aliciKayitli();
    Fatura f;
    f.unvan = QStringLiteral("ALICI GIDA");
    const int id = fatura(f);
    // Links the header to a current account, so the entry screen opens it as a full invoice.
    exec(QStringLiteral("UPDATE qb_1_1_FATURABASLIK SET CARIID=:C WHERE FATURAID=:ID"),
         Params{{"C", addCari(QStringLiteral("ALICI GIDA"), QStringLiteral("C001"))}, {"ID", id}});
    duzelt(id);
    oturumAc();

    // The screen's preview writes the XML but stores neither scenario nor title.
    giris->btnOnizlemeClick();
    EXPECT_EQ(htmlpreview::gosterilenDosya(),
              AktifDizin.dir_userDataSirket_temp + efaturatest::kEttn + QStringLiteral(".xml"));
    EXPECT_EQ(metin(id, "EFATURA_SENARYO"), QString());
    EXPECT_EQ(metin(id, "UNVAN"), QStringLiteral("ALICI GIDA"));

    int acilan = 0;
    // The hook stands in for the dialog's modal run. It counts openings, checks that the dialog is
    // the send form opened on this ETTN, and returns 0 without waiting for input.
    dialogs.onModal = [&](QDialog* d) {
        ++acilan;
        EXPECT_EQ(d, form.get());
        EXPECT_EQ(form->edt_ETTNNo->text(), efaturatest::kEttn);
        return 0;
    };
    giris->btnEFaturaIslemClick();
    // Cleared so later modal dialogs are not counted or checked by this hook.
    dialogs.onModal = nullptr;
    EXPECT_EQ(acilan, 1);

    entegratortest::KeptInvoice k;
    k.uuid = efaturatest::kEttn;
    k.id = QStringLiteral("EFA2024000000042");
    k.status = QStringLiteral("SEND-SUCCEED");
    server.keepInvoice(k);
    giris->btnEFtrDurumClick();
    EXPECT_EQ(metin(id, "EFTR_DURUM_YAP"), QStringLiteral("TAMAM"));
    // The screen's own list shows the new status, so it was refreshed after the write.
    EXPECT_EQ(giris->adoFaturaList->value(QStringLiteral("EFTR_DURUM_YAP")).toString(),
              QStringLiteral("TAMAM"));
}

// Opened from the modal send dialog, the viewer is modal itself, or it could take no input until
// the dialog closes; from the invoice screen it stays a window of its own.
TEST_F(GonderTest, TheViewerIsModalOnlyOverAModalDialog) {
    const QString dosya = AktifDizin.dir_userDataSirket_temp + QStringLiteral("gorunum.html");
    {
        QFile f(dosya);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>GÖRÜNÜM</body></html>");
    }
    QDialog modal;
    // A modal dialog is shown first, so the viewer opens while another window takes the input.
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    htmlpreview::ac(QStringLiteral("file://") + dosya);
    // Over a modal dialog the viewer is itself application-modal, so it can take input.
    EXPECT_EQ(FrmExplorer->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(pencereGosteriyor(dosya));
    EXPECT_EQ(sayfaMetni(), QStringLiteral("GÖRÜNÜM"));
    FrmExplorer->close();
    // With the viewer closed and no modal window left, the next opening must be non-modal.
    modal.hide();
    htmlpreview::ac(QStringLiteral("file://") + dosya);
    EXPECT_EQ(FrmExplorer->windowModality(), Qt::NonModal);
}
