// The integrator's document list and the download dialog against the local test integrator: the
// request fields of both directions as the server received them, the rows and their match to the
// invoices of a real period database, the status written back only to a matched outgoing invoice,
// a refused listing that says why, and downloads of each type byte for byte, reported as done only
// when this download wrote the file.

#include "data/common/zvk_fonk.h"
#include "einvoice/forms/frmEDM_EFaturaListe.h"
#include "einvoice/forms/frmEFTR_Indir.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "platform/clock/Clock.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/grid/GridView.h"
#include "shell/forms/SaveFileDialog.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/einvoice/EFaturaFixture.h"
#include "tests/einvoice/EntegratorFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

using accountstest::Params;
using efaturatest::Fatura;
using entegratortest::KeptInvoice;
using entegratortest::Reply;

// The counterparty tax number of the outgoing documents and of the local sales invoices made to
// match them; kTedarikciVkn plays the same part for incoming documents and purchase invoices.
const QString kMusteriVkn = QStringLiteral("9876543210");
const QString kTedarikciVkn = QStringLiteral("5554443332");

// Each test starts with the client module, the list and the download dialog made, and a session
// already issued by the local server; TearDown fails the test if the server recorded any rule
// break in the requests it got.
class EFaturaListeTest : public accountstest::WithForms<efaturatest::EFaturaFixture> {
protected:
    void SetUp() override {
        WithForms::SetUp();
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale();
        ProgramInfo.ProgramAdi = QStringLiteral("Pendra4");
        // The server is prepared before the client module is made, so the module's addresses and
        // login are the ones that reach this server.
        entegratortest::entegratorHazirla(server);
        istemci.make();
        form.make();
        indir.make();
        // This login makes server.issuedSession() the id every later request must carry in
        // SESSION_ID; a failed login stops the test with the client's own message.
        const ttLoginInfo login = istemci->aktifSirketleBaglan();
        ASSERT_FALSE(login.lgn_Error) << login.lgn_ErrorMsg.toStdString();
        // Forgets any message shown while setting up, so each test sees only the dialogs its own
        // steps raised.
        dialogs.records.clear();
    }

    void TearDown() override {
        // The save-name provider is reset before anything else because the download fixture
        // installs a lambda that captures the fixture itself.
        shell::setSaveFileNameProvider(nullptr);
        dialogs.onModal = nullptr;
        indir.reset();
        form.reset();
        istemci.reset();
        // Checked after the forms are gone, so requests sent while they close are judged too.
        EXPECT_TRUE(server.problems().isEmpty())
            << server.problems().join(QStringLiteral("\n")).toStdString();
        WithForms::TearDown();
    }

    // Builds a document for the server to keep. For "OUT" the counterparty goes to receiver and
    // the company's kVergiNo to sender; any other direction swaps them. The fixed issue date lets
    // a listing with the date range off return it whatever today is.
    static KeptInvoice belge(const QString& uuid, const QString& no, const QString& yon, const QString& durum,
                             const QString& karsiVkn) {
        KeptInvoice k;
        k.uuid = uuid;
        k.id = no;
        k.direction = yon;
        k.status = durum;
        k.profileId = QStringLiteral("TICARIFATURA");
        k.invoiceType = QStringLiteral("SATIS");
        k.sendType = QStringLiteral("EFATURA");
        k.issueDate = QDate(2024, 3, 15);
        k.customer = QStringLiteral("ALICI GIDA SANAYİ A.Ş.");
        (yon == u"OUT" ? k.receiver : k.sender) = karsiVkn;
        (yon == u"OUT" ? k.sender : k.receiver) = entegratortest::kVergiNo;
        k.content = "<Invoice/>";
        return k;
    }

    // The list shown for the direction, with the timer's listing run.
    void listele(int yon) {
        // Showing the form only arms tmrAramaYap; the assertion proves it was armed, and calling
        // the timer's slot runs the listing at once without an event loop.
        form->fnkFormShow(yon);
        ASSERT_TRUE(form->tmrAramaYap->isActive());
        form->tmrAramaYapTimer();
    }

    // memEFatura's rows as "FaturaNo KAYITLI bagliFaturaID durumText".
    QStringList satirlar() const {
        // Walks memEFatura from first to eof. bagliFaturaID is read with toInt, so an unmatched
        // row's null link prints as 0, as in "TST2024000000003 HAYIR 0 ...".
        QStringList out;
        platform::db::MemTable* m = form->memEFatura;
        for (m->first(); !m->eof(); m->next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(m->value(QStringLiteral("FaturaNo")).toString(),
                            m->value(QStringLiteral("ProgramdaKayitliMi")).toString())
                       .arg(m->value(QStringLiteral("bagliFaturaID")).toInt())
                       .arg(m->value(QStringLiteral("efaturaStatuText")).toString());
        return out;
    }

    QString durumKodu(int faturaId) const {
        const QVariant v =
            sql(QStringLiteral("SELECT EFTR_DURUM_CODE FROM qb_1_1_FATURABASLIK WHERE FATURAID=:ID"),
                Params{{"ID", faturaId}})
                .value(0, QStringLiteral("EFTR_DURUM_CODE"));
        // A null column becomes "", so an invoice whose status was never set compares equal to "".
        return v.isNull() ? QString() : v.toString();
    }

    // Declared before the forms, so it is built before them and destroyed after them.
    entegratortest::EntegratorTestServer server{entegratortest::EntegratorTestServer::Scheme::Https};
    testenv::ScopedForm<TfrmEDM_EFaturaFonk> istemci{frmEDM_EFaturaFonk};
    testenv::ScopedForm<TfrmEDM_EFaturaListe> form{frmEDM_EFaturaListe};
    testenv::ScopedForm<TfrmEFTR_Indir> indir{frmEFTR_Indir};
};

// ---- the request -------------------------------------------------------------------------------

TEST_F(EFaturaListeTest, BothDirectionsSendTheSearchAsTheServerReceivedIt) {
    struct Case {
        const char* name;
        int yon;
        QString no;
        int limit;
        bool tarih;
        QString direction;
        // The expected ID element's text; the cases show the rule that a number of three
        // characters is left out while one of four is sent.
        QString id; // "" when not sent
    } cases[] = {
        {"outgoing, dates, number", 0, "SF0001234", 20, true, "OUT", "SF0001234"},
        {"incoming, no dates", 1, "GLN0000099", 50, false, "IN", "GLN0000099"},
        {"a number of 3 characters is not sent", 0, "ABC", 5, true, "OUT", ""},
        {"a number of 4 characters is", 1, "ABCD", 5, false, "IN", "ABCD"},
    };
    // Both dates are set even in the cases with the range off, so a missing START_DATE proves the
    // tick alone decides whether dates are sent.
    const QDate basla(2024, 3, 1), bitis(2024, 3, 31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case shows the form again, which ticks the range and resets the start date to
        // today; both are checked before the case overwrites them.
        form->fnkFormShow(c.yon);
        EXPECT_TRUE(form->CBFiltreKayitTarih->isChecked()) << "the show ticks the range";
        EXPECT_EQ(form->EDTBaslaTarih->date(), platform::clock::today());
        form->edtFaturaNo->setText(c.no);
        form->edtKayitSayisi->setValue(c.limit);
        form->CBFiltreKayitTarih->setChecked(c.tarih);
        form->EDTBaslaTarih->setDate(basla);
        form->EdtBitisTarih->setDate(bitis);
        form->tmrAramaYapTimer();

        // Requests accumulate over the cases, so the last GetInvoice is the one this case's
        // listing sent.
        const QList<entegratortest::ReceivedRequest> r = server.requests(QStringLiteral("GetInvoice"));
        ASSERT_FALSE(r.isEmpty());
        const entegratortest::ReceivedRequest& q = r.last();
        EXPECT_EQ(q.header(QStringLiteral("REASON")), "PROD");
        EXPECT_EQ(q.header(QStringLiteral("APPLICATION_NAME")), "Pendra4");
        EXPECT_EQ(q.header(QStringLiteral("SESSION_ID")), server.issuedSession());
        EXPECT_EQ(q.element.childText(QStringLiteral("HEADER_ONLY")), "Y");
        const entegratortest::XmlNode* key = q.element.child(QStringLiteral("INVOICE_SEARCH_KEY"));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->childText(QStringLiteral("LIMIT")), QString::number(c.limit));
        EXPECT_EQ(key->childText(QStringLiteral("DIRECTION")), c.direction);
        // Presence and text are checked separately: an empty ID element would pass the text check
        // for "" but fail has().
        EXPECT_EQ(key->has(QStringLiteral("ID")), !c.id.isEmpty());
        EXPECT_EQ(key->childText(QStringLiteral("ID")), c.id);
        EXPECT_EQ(key->has(QStringLiteral("START_DATE")), c.tarih);
        EXPECT_EQ(key->has(QStringLiteral("END_DATE")), c.tarih);
        if (c.tarih) {
            EXPECT_EQ(key->childText(QStringLiteral("START_DATE")), "2024-03-01");
            EXPECT_EQ(key->childText(QStringLiteral("END_DATE")), "2024-03-31");
        }
        // Both buttons must be usable again once a listing has finished.
        EXPECT_TRUE(form->btnIndir->isEnabled()) << "after a listing";
        EXPECT_TRUE(form->btnListele->isEnabled());
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
}

TEST_F(EFaturaListeTest, WithoutASessionTheListSaysSoAndAsksNothing) {
    // With the session id cleared the form must refuse locally, show the settings message and send
    // no GetInvoice at all.
    EFtrSessionID.clear();
    listele(0);
    EXPECT_EQ(dialogs.messages(), QStringList{"Kullanmak için ayarlar yapılandırılmamış"});
    EXPECT_TRUE(server.requests(QStringLiteral("GetInvoice")).isEmpty());
    EXPECT_EQ(form->memEFatura->recordCount(), 0);
}

TEST_F(EFaturaListeTest, TheHourglassOfAWaitingListingEndsWithTheListingOrWithTheScreen) {
    listele(0);
    // A click arms the timer and puts up the override cursor; the timer's listing must take it
    // down again.
    form->btnListeleClick();
    EXPECT_TRUE(form->tmrAramaYap->isActive());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    form->tmrAramaYapTimer();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Switching to incoming retitles the form and starts another waiting listing, so the cursor is
    // up again before the close.
    form->rbGelen->click();
    EXPECT_EQ(form->lblBaslik->text(), "GELEN (ALIŞ) FATURALARI");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Closing with a listing still pending must stop the timer and leave the application's cursor
    // stack empty.
    form->close();
    EXPECT_FALSE(form->tmrAramaYap->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "a closed list leaves no hourglass";
}

TEST_F(EFaturaListeTest, TheGridsLayoutComesBackAfterTheScreenCloses) {
    listele(0);
    // Column 1 is widened by 37 pixels from whatever width it had, so the restored value cannot be
    // a default by chance.
    const int genislik = form->DBGCxEFatura->columnWidth(1) + 37;
    form->DBGCxEFatura->setColumnWidth(1, genislik);
    form->close();
    // Closing writes the layout file into the ini folder; a fresh form shown for the other
    // direction must read the same width back.
    EXPECT_TRUE(QFile::exists(QDir(AktifDizin.dir_iniFile).filePath(QStringLiteral("efatura-listele.ini"))));
    form.reset();
    form.make();
    listele(1);
    EXPECT_EQ(form->DBGCxEFatura->columnWidth(1), genislik);
}

// ---- rows, matching, status ---------------------------------------------------------------------

TEST_F(EFaturaListeTest, DocumentsMatchLocalInvoicesByUuidOrByNumberOfTheSameDirectionAndParty) {
    // The local invoices cover each matching case: A shares its ETTN with a document, B only its
    // number, D is a purchase (islemKodu 1) with an incoming document's number and party, E is a
    // sale sharing an incoming number, and the deleted one shares both UUID and number.
    const QString uuidA = QStringLiteral("A1A1A1A1-0000-4000-8000-000000000001");
    Fatura satisA;
    satisA.evrakNo = QStringLiteral("TST2024000000001");
    satisA.ettn = uuidA;
    satisA.vergiNo = kMusteriVkn;
    const int a = addFatura(satisA);
    Fatura satisB; // same number as the integrator's, another ETTN (sent again)
    satisB.evrakNo = QStringLiteral("TST2024000000002");
    satisB.ettn = QStringLiteral("B2B2B2B2-0000-4000-8000-0000000000FF");
    satisB.vergiNo = kMusteriVkn;
    const int b = addFatura(satisB);
    Fatura alisD; // a purchase invoice typed in with the supplier's number
    alisD.evrakNo = QStringLiteral("GLN2024000000010");
    alisD.ettn = QStringLiteral("D4D4D4D4-0000-4000-8000-0000000000FF");
    alisD.vergiNo = kTedarikciVkn;
    alisD.islemKodu = 1;
    const int d = addFatura(alisD);
    Fatura satisE; // a sales invoice whose number an incoming document also has
    satisE.evrakNo = QStringLiteral("GLN2024000000011");
    satisE.ettn = QStringLiteral("E5E5E5E5-0000-4000-8000-0000000000FF");
    satisE.vergiNo = kTedarikciVkn;
    const int e = addFatura(satisE);
    Fatura silinmis; // deleted: never matched
    silinmis.evrakNo = QStringLiteral("TST2024000000003");
    silinmis.ettn = QStringLiteral("C3C3C3C3-0000-4000-8000-000000000003");
    silinmis.vergiNo = kMusteriVkn;
    silinmis.silindi = true;
    addFatura(silinmis);
    // A, B and D start at a waiting status so a status write shows as a change and a skipped write
    // as the same value.
    exec(QStringLiteral("UPDATE qb_1_1_FATURABASLIK SET EFTR_DURUM_CODE='SEND-WAIT_GIB_RESPONSE', "
                        "EFTR_DURUM_YAP='BEKLE' WHERE FATURAID IN (:A, :B, :D)"),
         Params{{"A", a}, {"B", b}, {"D", d}});

    // The status is kept with blanks around the dash; the later check on A reads it back as
    // "SEND-SUCCEED".
    server.keepInvoice(belge(uuidA, satisA.evrakNo, "OUT", "SEND - SUCCEED", kMusteriVkn));
    server.keepInvoice(belge(QStringLiteral("B2B2B2B2-0000-4000-8000-000000000002"), satisB.evrakNo, "OUT",
                             "SEND-FAILED", kMusteriVkn));
    server.keepInvoice(belge(QStringLiteral("C3C3C3C3-0000-4000-8000-000000000003"), silinmis.evrakNo, "OUT",
                             "SEND-SUCCEED", kMusteriVkn));
    server.keepInvoice(belge(QStringLiteral("D4D4D4D4-0000-4000-8000-000000000004"), alisD.evrakNo, "IN",
                             "RECEIVE-SUCCEED", kTedarikciVkn));
    server.keepInvoice(belge(QStringLiteral("E5E5E5E5-0000-4000-8000-000000000005"), satisE.evrakNo, "IN",
                             "RECEIVE-SUCCEED", kTedarikciVkn));
    // Same number as D but another party, so this incoming document stays unmatched and gives the
    // third incoming row.
    server.keepInvoice(belge(QStringLiteral("F6F6F6F6-0000-4000-8000-000000000006"), alisD.evrakNo, "IN",
                             "RECEIVE-SUCCEED", QStringLiteral("1112223334")));

    listele(0);
    // The range is turned off so the documents dated 2024-03-15 are listed whatever the default
    // dates are.
    form->CBFiltreKayitTarih->setChecked(false);
    form->tmrAramaYapTimer();
    // The rows come in the order the documents were kept; B is linked by its number yet, as
    // checked below, its status is not written.
    EXPECT_EQ(
        satirlar(),
        (QStringList{
            QStringLiteral("TST2024000000001 EVET %1 Fatura Alıcı Tarafından Onaylandı").arg(a),
            QStringLiteral("TST2024000000002 EVET %1 Gönderim İşlemi Hatalı Bitti, Gönderilemedi").arg(b),
            QStringLiteral("TST2024000000003 HAYIR 0 Fatura Alıcı Tarafından Onaylandı"),
        }));
    // The status goes back only where the header's ETTN is the document's UUID, blanks removed,
    // with its group and text.
    EXPECT_EQ(durumKodu(a), "SEND-SUCCEED");
    EXPECT_EQ(sql(QStringLiteral("SELECT EFTR_DURUM_YAP FROM qb_1_1_FATURABASLIK WHERE FATURAID=:ID"),
                  Params{{"ID", a}})
                  .value(0, QStringLiteral("EFTR_DURUM_YAP"))
                  .toString(),
              "TAMAM");
    EXPECT_EQ(durumKodu(b), "SEND-WAIT_GIB_RESPONSE") << "another document of the same number";

    // Incoming: by number only within purchases of the same party; never a status write.
    form->rbGelen->setChecked(true);
    // Incoming listing of the same form; the direction is taken from the radio at the time the
    // timer runs.
    form->tmrAramaYapTimer();
    EXPECT_EQ(satirlar(),
              (QStringList{
                  QStringLiteral("GLN2024000000010 EVET %1 Temel Fatura Başarı İle Alındı").arg(d),
                  QStringLiteral("GLN2024000000011 HAYIR 0 Temel Fatura Başarı İle Alındı"),
                  QStringLiteral("GLN2024000000010 HAYIR 0 Temel Fatura Başarı İle Alındı"),
              }));
    // D is linked but keeps its waiting status, and E, a sale, is neither linked nor touched, so
    // its column stays null.
    EXPECT_EQ(durumKodu(d), "SEND-WAIT_GIB_RESPONSE");
    EXPECT_EQ(durumKodu(e), "");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();

    // The grid shows the rows, a local invoice's in bold green.
    ASSERT_EQ(form->DBGCxEFatura->model()->rowCount(), 3);
    // Row 0 is the linked incoming document and row 1 an unlinked one; only a linked row gets a
    // font and the colour 0x008000.
    const QModelIndex kayitli = form->DBGCxEFatura->model()->index(0, 0);
    const QModelIndex diger = form->DBGCxEFatura->model()->index(1, 0);
    EXPECT_TRUE(kayitli.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(kayitli.data(Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x80, 0x00));
    EXPECT_FALSE(diger.data(Qt::FontRole).isValid());
}

TEST_F(EFaturaListeTest, ARefusedListingShowsItsReasonInsteadOfAnEmptyList) {
    server.keepInvoice(belge(QStringLiteral("A1A1A1A1-0000-4000-8000-000000000001"), QStringLiteral("TST1"),
                             "OUT", "SEND-SUCCEED", kMusteriVkn));
    // A first listing that succeeds leaves one row, so each refused case can prove it empties the
    // table rather than keeping old rows.
    listele(0);
    form->CBFiltreKayitTarih->setChecked(false);
    form->tmrAramaYapTimer();
    ASSERT_EQ(form->memEFatura->recordCount(), 1);

    struct Case {
        const char* name;
        Reply reply;
        QString reason;
    } cases[] = {
        {"a fault", Reply::fault(QStringLiteral("Oturum süresi doldu")),
         QStringLiteral("Oturum süresi doldu")},
        {"not XML", Reply::notXml(QStringLiteral("bakımda")),
         QStringLiteral("Entegratör servisinin yanıtı okunamadı")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A queued reply replaces only the next GetInvoice answer, so each case sets its own.
        server.queueReply(QStringLiteral("GetInvoice"), c.reply);
        dialogs.records.clear();
        // Called directly, the listing returns its reason; the message shows a fixed title, "\r",
        // then the same reason. For text that is not XML the reason is a generic one, not the body
        // received.
        const QString sonuc = form->fnkEFaturaLISTE();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(
            dialogs.messages().first().startsWith(QStringLiteral("E-Fatura listesi alınamadı.\r") + c.reason))
            << dialogs.messages().first().toStdString();
        EXPECT_TRUE(sonuc.startsWith(c.reason)) << sonuc.toStdString();
        EXPECT_EQ(form->memEFatura->recordCount(), 0) << "nothing of the earlier listing stays";
    }
}

// ---- download ----------------------------------------------------------------------------------

// Binary contents with NUL bytes, taken to their last character.
QByteArray pdfIcerik() {
    static const char pdf[] = "%PDF-1.4\n\x00\xff binary";
    // sizeof counts the terminating NUL the literal adds, so minus one keeps every byte up to the
    // last character, including the NUL inside that a plain char pointer constructor would stop
    // at.
    return QByteArray(pdf, sizeof pdf - 1);
}
QByteArray zipIcerik() {
    static const char zip[] = "PK\x03\x04\x00\x01zip";
    return QByteArray(zip, sizeof zip - 1);
}

// Keeps one outgoing document with its XML and its "PDF", "HTML" and "ALL" documents, and replaces
// the save question with a lambda that records "suffix|proposed" and answers with cevap; an empty
// cevap is taken as a cancelled question.
class EFaturaIndirTest : public EFaturaListeTest {
protected:
    void SetUp() override {
        EFaturaListeTest::SetUp();
        if (HasFatalFailure())
            return;
        KeptInvoice k = belge(kUuid, kNo, "OUT", "SEND-SUCCEED", kMusteriVkn);
        // Non-ASCII letters in the XML make a byte comparison fail on any recoding of the content.
        k.content = QByteArray("<?xml version=\"1.0\"?><Invoice>ğüşİ</Invoice>");
        k.documents = {{QStringLiteral("PDF"), pdfIcerik()},
                       {QStringLiteral("HTML"), QStringLiteral("<html>fatura ğ</html>").toUtf8()},
                       {QStringLiteral("ALL"), zipIcerik()}};
        server.keepInvoice(k);
        shell::setSaveFileNameProvider(
            [this](const QString&, const QString& suffix, const QString& proposed) {
                sorulan << suffix + QLatin1Char('|') + proposed;
                return cevap;
            });
    }

    static QByteArray oku(const QString& path) {
        QFile f(path);
        // A missing file reads as an empty array, so a download that wrote nothing fails the
        // comparison with the expected bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QString kUuid = QStringLiteral("6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D");
    const QString kNo = QStringLiteral("TST2024000000007");
    QStringList sorulan;
    QString cevap;
};

TEST_F(EFaturaIndirTest, EachTypeIsSavedByteForByteAfterTheUnreadMark) {
    struct Case {
        // The radio is a pointer to member so one case table can pick a different button of the
        // same dialog; contentType is what GetInvoice must ask for, "ALL" for a ZIP.
        QRadioButton* TfrmEFTR_Indir::*radio;
        QString tur;
        QString contentType;
        QByteArray bytes;
    } cases[] = {
        {&TfrmEFTR_Indir::rbXML, "XML", "XML", QByteArray("<?xml version=\"1.0\"?><Invoice>ğüşİ</Invoice>")},
        {&TfrmEFTR_Indir::rbPDF, "PDF", "PDF", pdfIcerik()},
        {&TfrmEFTR_Indir::rbHTML, "HTML", "HTML", QStringLiteral("<html>fatura ğ</html>").toUtf8()},
        {&TfrmEFTR_Indir::rbZIP, "ZIP", "ALL", zipIcerik()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tur.toStdString());
        indir->fnk_ShowForm(kNo, kUuid);
        EXPECT_TRUE(indir->isVisible());
        EXPECT_FALSE(indir->isModal());
        EXPECT_EQ(indir->edtFaturaNo->text(), kNo);
        EXPECT_EQ(indir->edtETTN->text(), kUuid);
        (indir.get()->*c.radio)->setChecked(true);
        sorulan.clear();
        dialogs.records.clear();
        // The answer to the save question is a file in the temp folder named number.type, the same
        // name the dialog must propose.
        cevap = AktifDizin.dir_Temp + kNo + QLatin1Char('.') + c.tur;
        // Marks are counted before the click because requests accumulate over the cases; exactly
        // one more must follow.
        const int marks = int(server.requests(QStringLiteral("MarkInvoice")).size());
        indir->btnIndirClick();

        EXPECT_EQ(sorulan, QStringList{c.tur.toLower() + QLatin1Char('|') + kNo + QLatin1Char('.') + c.tur});
        EXPECT_EQ(oku(cevap), c.bytes);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Dosya Başarıyla İndirildi\r") + cevap});
        const auto mark = server.requests(QStringLiteral("MarkInvoice"));
        ASSERT_EQ(mark.size(), marks + 1);
        EXPECT_EQ(
            mark.last().element.child(QStringLiteral("MARK"))->attributes.value(QStringLiteral("value")),
            "UNREAD");
        // The server records the last mark per invoice; an UNREAD mark leaves read set to false.
        const std::optional<bool> okundu = server.invoice(kUuid)->read;
        ASSERT_TRUE(okundu.has_value());
        EXPECT_FALSE(*okundu);
        EXPECT_EQ(server.requests(QStringLiteral("GetInvoice"))
                      .last()
                      .element.childText(QStringLiteral("INVOICE_CONTENT_TYPE")),
                  c.contentType);
        EXPECT_FALSE(indir->isVisible()) << "closed after the download";
    }
}

TEST_F(EFaturaIndirTest, AnOlderFileOfTheSameNameIsNeverTakenAsADownload) {
    // An older file sits at the path the question answers before each case, so a download that
    // reports success without writing would be caught.
    const QString dosya = AktifDizin.dir_Temp + QStringLiteral("eski.pdf");
    struct Case {
        const char* name;
        std::optional<Reply> reply;
        QString uuid;
        QString reason;
    } cases[] = {
        {"the integrator has no such document", std::nullopt,
         QStringLiteral("00000000-0000-4000-8000-000000000000"),
         QStringLiteral("E-Fatura entegratörü bu fatura için dosya göndermedi.")},
        {"a fault", Reply::fault(QStringLiteral("Belge bulunamadı")), kUuid,
         QStringLiteral("Belge bulunamadı")},
        {"a dropped connection", Reply::drop(), kUuid, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(dosya);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("eski dosya");
        }
        if (c.reply)
            server.queueReply(QStringLiteral("GetInvoice"), *c.reply);
        // The number shown is the kept document's for its UUID and an unknown one otherwise,
        // matching the UUID asked for.
        indir->fnk_ShowForm(c.uuid == kUuid ? kNo : QStringLiteral("YOK2024000000001"), c.uuid);
        indir->rbPDF->setChecked(true);
        cevap = dosya;
        dialogs.records.clear();
        indir->btnIndirClick();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Dosya İndirilemedi.\r") + c.reason))
            << dialogs.messages().first().toStdString();
        EXPECT_EQ(oku(dosya), "eski dosya") << "left as it was";
    }
}

TEST_F(EFaturaIndirTest, ACancelledQuestionOrAFailedMarkDownloadsNothing) {
    indir->fnk_ShowForm(kNo, kUuid);
    // An empty answer cancels the question: the dialog closes and neither a mark nor a message
    // follows.
    cevap.clear();
    indir->btnIndirClick();
    EXPECT_FALSE(indir->isVisible()) << "cancelling closes the dialog";
    EXPECT_TRUE(server.requests(QStringLiteral("MarkInvoice")).isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    indir->fnk_ShowForm(kNo, kUuid);
    // The mark comes before the download; when it fails its fault text is the only message, no
    // GetInvoice is sent, no file appears and the dialog stays open.
    server.queueReply(QStringLiteral("MarkInvoice"), Reply::fault(QStringLiteral("İşaretlenemedi")));
    cevap = AktifDizin.dir_Temp + QStringLiteral("x.xml");
    indir->btnIndirClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"İşaretlenemedi"});
    EXPECT_TRUE(server.requests(QStringLiteral("GetInvoice")).isEmpty()) << "the download is not tried";
    EXPECT_FALSE(QFile::exists(cevap));
    EXPECT_TRUE(indir->isVisible());
}

TEST_F(EFaturaIndirTest, TheListsDownloadOpensTheDialogModallyOnTheChosenRow) {
    // A second outgoing document makes the listing give two rows, so the dialog's fields show
    // which row it was opened on.
    KeptInvoice ikinci = belge(QStringLiteral("A1A1A1A1-0000-4000-8000-000000000009"),
                               QStringLiteral("TST2024000000009"), "OUT", "SEND-SUCCEED", kMusteriVkn);
    server.keepInvoice(ikinci);
    listele(0);
    form->CBFiltreKayitTarih->setChecked(false);
    form->tmrAramaYapTimer();
    ASSERT_EQ(form->dsEFatura->recordCount(), 2);
    // Chooses the row of the second document kept; the dialog must open on its number and UUID.
    form->dsEFatura->setRecNo(1);
    QStringList acilan;
    // The hook runs while the dialog is shown modally, so the fields are read at that moment;
    // returning 0 ends the modal run.
    dialogs.onModal = [&](QDialog* d) {
        EXPECT_EQ(d, indir.get());
        acilan << indir->edtFaturaNo->text() << indir->edtETTN->text();
        return 0;
    };
    form->btnIndirClick();
    EXPECT_EQ(acilan, (QStringList{ikinci.id, ikinci.uuid}));
}

} // namespace
