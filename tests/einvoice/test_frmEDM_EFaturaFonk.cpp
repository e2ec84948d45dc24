// The integrator client's functions against the local integrator: the login and its session, the
// taxpayer lookup's array and combo rules, the send, the draft upload with its SMS signing, the
// status query, the download, the read mark, the credit counter, the status table and the login
// timer of the start-up.

#include "einvoice/MukellefCombo.h"
#include "platform/Error.h"
#include "tests/einvoice/EntegratorFixture.h"

#include <QTimer>

namespace {

using namespace entegratortest;

// The invoice UUID used as the key under which the local integrator stores and looks up each
// invoice.
const QString kEttn = QStringLiteral("0F8E2D4C-6B1A-4E3F-8D2C-1A2B3C4D5E6F");
// The recipient's tax number, which every mailbox in the lookup tests shares.
const QString kAliciVkn = QStringLiteral("9876543210");

// What the lookup put into the combo box.
class ComboKaydi : public MukellefCombo {
public:
    // One combo entry: `value` is what the entry stands for, and `description` is the text a user
    // would see.
    struct Item {
        QString value;
        QString description;
    };
    // Entries in the order the lookup added them, so tests can compare the whole list.
    QList<Item> items;
    // The last index the lookup selected; -1 means none has been set since the last clear.
    int index = -1;
    // Resets both the entries and the selection, which lets a test tell whether the lookup cleared
    // the box before filling it.
    void clear() override {
        items.clear();
        index = -1;
    }
    void addItem(const QString& value, const QString& description) override {
        items << Item{value, description};
    }
    int count() const override { return int(items.size()); }
    void setItemIndex(int i) override { index = i; }
};

// Tests of the integrator client against the fixture's local server. `girisYap` logs in first, and
// `server` records every request and can queue one reply per operation.
class EntegratorClient : public EntegratorFixture {
protected:
    // A recipient marked as registered, with a PK alias, passed to the send and draft calls.
    ttMukellefInfo alici() const {
        ttMukellefInfo a;
        a.efatura_Mukellefi_Mi = true;
        a.Identifier = kAliciVkn;
        a.Alias = QStringLiteral("urn:mail:defaultpk@alici.example");
        return a;
    }
};

// ---- login -----------------------------------------------------------------------------------------

TEST_F(EntegratorClient, ALoginKeepsTheIssuedSessionForTheLaterRequests) {
    // A stale session is set first, so the checks below prove the login replaced it rather than
    // merely filled an empty one.
    EFtrSessionID = QStringLiteral("eski");
    const ttLoginInfo login = fonk->fnkEDM_UserBagla(kKullanici, kSifre);
    ASSERT_FALSE(login.lgn_Error) << login.lgn_ErrorMsg.toStdString();
    EXPECT_EQ(login.lgn_userSession, server.issuedSession());
    EXPECT_EQ(EFtrSessionID, server.issuedSession());
    // The login request itself goes out with session "0", not with the stale value.
    EXPECT_EQ(server.requests(QStringLiteral("Login")).last().header(QStringLiteral("SESSION_ID")),
              QStringLiteral("0"));
    // The next request carries the newly issued session in its header.
    fonk->fnkEDM_KontorHesapla();
    EXPECT_EQ(server.requests(QStringLiteral("CheckCounter")).last().header(QStringLiteral("SESSION_ID")),
              server.issuedSession());
}

TEST_F(EntegratorClient, AFailedLoginLeavesTheSessionAsItWas) {
    // Logging in first leaves a session that each failed case must leave unchanged.
    girisYap();
    const QString session = EFtrSessionID;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString message;
    };
    // The cases run in order on one fixture. Each prepare step stays in effect afterwards, so the
    // secret key removed in the last case is still missing at the end.
    const QList<Case> cases = {
        {"wrong password", [] {}, QStringLiteral("Kullanıcı adı, şifre veya gizli anahtar hatalı")},
        {"a reply without a session",
         [this] {
             // A session element holding only a blank counts as no session at all.
             server.queueReply(QStringLiteral("Login"),
                               Reply::body(QStringLiteral("<SESSION_ID> </SESSION_ID>")));
         },
         QStringLiteral("E-Fatura entegratörü oturum numarası vermedi.")},
        {"no secret key", [] { testenv::setKurulum(kurulum::EFaturaGizliAnahtar, QString()); },
         QStringLiteral("E-Fatura entegratörünün gizli anahtarı kurulum ayarlarında tanımlı değil "
                        "(EFaturaGizliAnahtar).")},
    };
    // Each case logs in with a wrong password; in the first case that alone is the failure, which
    // the server reports.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const ttLoginInfo login = fonk->fnkEDM_UserBagla(kKullanici, QStringLiteral("yanlış"));
        EXPECT_TRUE(login.lgn_Error);
        EXPECT_TRUE(login.lgn_userSession.isEmpty());
        EXPECT_EQ(login.lgn_ErrorMsg, c.message);
        // A failed login leaves the stored session exactly as it was.
        EXPECT_EQ(EFtrSessionID, session);
    }
    // No secret key: nothing went out.
    EXPECT_EQ(server.requests(QStringLiteral("Login")).size(), 3);
}

// ---- taxpayer lookup -------------------------------------------------------------------------------

TEST_F(EntegratorClient, TheLookupListsTheMailboxesOfTheRole) {
    // Each case names the PK combo entries, one registered flag for each array element, and the
    // alias of the first element.
    girisYap();
    struct Case {
        const char* name;
        QList<Mailbox> mailboxes;
        QStringList comboDescriptions;
        QList<bool> registered; // per array element
        QString firstAlias;
    };
    // Two mailboxes of the same taxpayer, one GB and one PK; the lookup below asks for the PK
    // role.
    const Mailbox gb{kAliciVkn, QStringLiteral("urn:mail:defaultgb@alici.example"),
                     QStringLiteral("ALICI A.Ş."), QStringLiteral("Özel"), QStringLiteral("GB")};
    const Mailbox pk{kAliciVkn, QStringLiteral("urn:mail:defaultpk@alici.example"),
                     QStringLiteral("ALICI A.Ş."), QStringLiteral("Özel"), QStringLiteral("PK")};
    // A second PK mailbox, with its own alias and type.
    Mailbox pk2 = pk;
    pk2.alias = QStringLiteral("urn:mail:fatura@alici.example");
    pk2.type = QStringLiteral("Kamu");
    // Only PK mailboxes reach the combo, each shown as "alias type". The array holds one element
    // per mailbox, with the PK ones flagged first and the rest left unregistered: for {pk, gb,
    // pk2} that gives {true, true, false}. With no mailbox at all the array still has one element,
    // and the combo shows "Gib Kaydı Yok" with an empty value.
    const QList<Case> cases = {
        {"GB before PK",
         {gb, pk},
         {QStringLiteral("urn:mail:defaultpk@alici.example Özel")},
         {true, false},
         pk.alias},
        {"two PK",
         {pk, gb, pk2},
         {QStringLiteral("urn:mail:defaultpk@alici.example Özel"),
          QStringLiteral("urn:mail:fatura@alici.example Kamu")},
         {true, true, false},
         pk.alias},
        {"only GB", {gb}, {}, {false}, QString()},
        {"not registered", {}, {QStringLiteral("Gib Kaydı Yok")}, {false}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server holding only that case's mailboxes. The connection is
        // pointed at it and the login is repeated there.
        EntegratorTestServer other;
        EFtrConnInfo.cnn_defURL = other.serviceUrl();
        other.setLogin(kKullanici, kSifre, kGizliAnahtar);
        for (const Mailbox& m : c.mailboxes)
            other.addUser(m);
        girisYap();
        ComboKaydi combo;
        // A stale entry is added first, so the lookup must clear the box before filling it.
        combo.items << ComboKaydi::Item{QStringLiteral("eski"), QStringLiteral("eski")};
        const arrMukellefInfo arr = fonk->fnk_MukellefInfoCB(&combo, QStringLiteral("PK"), kAliciVkn);
        QStringList descriptions;
        for (const auto& item : combo.items)
            descriptions << item.description;
        EXPECT_EQ(descriptions, c.comboDescriptions);
        // The selection lands on the last entry. An empty combo gives 0 - 1 = -1, the same as no
        // selection.
        EXPECT_EQ(combo.index, int(combo.items.size()) - 1);
        ASSERT_EQ(arr.size(), c.registered.size());
        for (int i = 0; i < arr.size(); ++i)
            EXPECT_EQ(arr[i].efatura_Mukellefi_Mi, c.registered[i]) << i;
        EXPECT_EQ(arr[0].Alias, c.firstAlias);
        if (c.mailboxes.isEmpty()) {
            EXPECT_EQ(arr[0].Identifier, kAliciVkn);
            EXPECT_EQ(combo.items[0].value, QString());
        } else if (arr[0].efatura_Mukellefi_Mi) {
            EXPECT_EQ(arr[0].Identifier, kAliciVkn);
            EXPECT_EQ(arr[0].Unvan, QStringLiteral("ALICI A.Ş."));
            EXPECT_EQ(arr[0].Typex, QStringLiteral("Özel"));
            EXPECT_EQ(arr[0].RegisterTime, QStringLiteral("2020-01-02T10:11:12"));
            EXPECT_EQ(combo.items[0].value, c.firstAlias);
        }
        // The last matching mailbox, as one record.
        const ttMukellefInfo one = fonk->fnk_MukellefInfo(QStringLiteral("PK"), kAliciVkn);
        EXPECT_EQ(one.efatura_Mukellefi_Mi, !c.firstAlias.isEmpty());
        if (one.efatura_Mukellefi_Mi) {
            EXPECT_EQ(one.Alias, c.mailboxes.last().unit == u"PK" ? c.mailboxes.last().alias : pk.alias);
            EXPECT_TRUE(one.RegisterTime.isEmpty());
        }
        // `problems()` collects whatever the server found wrong in the requests it got; the case
        // must leave it empty.
        EXPECT_TRUE(other.problems().isEmpty()) << other.problems().join(QStringLiteral("\n")).toStdString();
    }
}

// A service fault on the lookup leaves an empty array and an empty combo, with the stale entry
// gone, and shows no dialog. After that, a dropped connection only gives an unregistered record.
TEST_F(EntegratorClient, AFailedLookupLeavesTheComboEmptyAndShowsNothing) {
    girisYap();
    server.queueReply(QStringLiteral("CheckUser"), Reply::fault(QStringLiteral("Servis meşgul")));
    ComboKaydi combo;
    combo.items << ComboKaydi::Item{QStringLiteral("eski"), QStringLiteral("eski")};
    const arrMukellefInfo arr = fonk->fnk_MukellefInfoCB(&combo, QStringLiteral("PK"), kAliciVkn);
    EXPECT_TRUE(arr.isEmpty());
    EXPECT_TRUE(combo.items.isEmpty());
    EXPECT_TRUE(dialogs.records.isEmpty());
    server.queueReply(QStringLiteral("CheckUser"), Reply::drop());
    EXPECT_FALSE(fonk->fnk_MukellefInfo(QStringLiteral("PK"), kAliciVkn).efatura_Mukellefi_Mi);
}

// ---- sending ---------------------------------------------------------------------------------------

TEST_F(EntegratorClient, ASendDeliversTheFileAndReturnsTheAssignedNumber) {
    girisYap();
    QByteArray ubl("<?xml version=\"1.0\"?><Invoice>");
    // 70,000 bytes, so the Base64 text sent runs past a single line or buffer; the server must
    // store exactly the same bytes.
    ubl += QByteArray(70000, 'x') + "</Invoice>"; // longer than one Base64 line or buffer
    const ttFaturaSend r =
        fonk->frmEDM_FaturaGonderFile(ublDosyasi(ubl), QStringLiteral("ABC2009123456789"), kEttn, alici());
    ASSERT_FALSE(r.tt_Error) << r.tt_Aciklama.toStdString();
    EXPECT_EQ(r.tt_Aciklama, QStringLiteral("Gönderim BAŞARILI"));
    EXPECT_EQ(r.tt_UUID, kEttn);
    EXPECT_EQ(r.tt_FaturaNo, QStringLiteral("TST2024000000001"));
    EXPECT_EQ(r.tt_RETURN_CODE, 0);
    const auto kept = server.invoice(kEttn);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->content, ubl);
    EXPECT_FALSE(kept->draft);
}

// A missing file fails before anything is sent, with its path and the system's reason. Only the
// fault case reaches the server, hence the single SendInvoice request at the end.
TEST_F(EntegratorClient, AFailedSendSaysWhy) {
    girisYap();
    struct Case {
        const char* name;
        QString file;
        std::optional<Reply> reply;
        QString message;
    };
    const QString missing = AktifDizin.dir_Temp + QStringLiteral("yok.xml");
    const QList<Case> cases = {
        {"missing file", missing, std::nullopt,
         QStringLiteral("Fatura dosyası okunamadı: %1 (No such file or directory)").arg(missing)},
        {"fault", ublDosyasi("<Invoice/>"), Reply::fault(QStringLiteral("Alıcı etiketi geçersiz")),
         QStringLiteral("Alıcı etiketi geçersiz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            server.queueReply(QStringLiteral("SendInvoice"), *c.reply);
        const ttFaturaSend r =
            fonk->frmEDM_FaturaGonderFile(c.file, QStringLiteral("ABC2009123456789"), kEttn, alici());
        EXPECT_TRUE(r.tt_Error);
        EXPECT_EQ(r.tt_Aciklama, c.message);
        EXPECT_TRUE(r.tt_FaturaNo.isEmpty());
    }
    EXPECT_EQ(server.requests(QStringLiteral("SendInvoice")).size(), 1);
}

// A reply without the invoice's number is no send: the integrator's own words are the reason.
TEST_F(EntegratorClient, ASendOrDraftReplyWithoutANumberIsAFailure) {
    girisYap();
    const QString gonderim = QStringLiteral(
        "E-Fatura entegratörünün yanıtında fatura numarası yok; fatura gönderilmiş sayılmadı.");
    const QString taslak =
        QStringLiteral("E-Fatura entegratörünün yanıtında fatura numarası yok; taslak yüklenmiş sayılmadı.");
    struct Case {
        const char* name;
        bool draft;
        Reply reply;
        QString message;
    };
    const QList<Case> cases = {
        {"send, invoice without ID", false,
         Reply::invoiceWithoutNumber(kEttn, 3, QStringLiteral("Numara serisi tükendi & <yok>")),
         gonderim + QStringLiteral("\rEntegratörün yanıtı: dönüş kodu 3; Numara serisi tükendi & <yok>")},
        {"draft, invoice without ID", true,
         Reply::invoiceWithoutNumber(kEttn, 7, QStringLiteral("Taslak kaydedilemedi")),
         taslak + QStringLiteral("\rEntegratörün yanıtı: dönüş kodu 7; Taslak kaydedilemedi")},
        {"send, no invoice at all", false, Reply::body(QString()), gonderim},
        {"draft, a blank ID", true,
         Reply::body(QStringLiteral("<INVOICE TRXID=\"0\" UUID=\"%1\" ID=\"  \"><HEADER><STATUS_DESCRIPTION>"
                                    "Kontör yetersiz</STATUS_DESCRIPTION><INTERNETSALES>false</INTERNETSALES>"
                                    "<EARCHIVE>false</EARCHIVE></HEADER></INVOICE>")
                         .arg(kEttn)),
         taslak + QStringLiteral("\rEntegratörün yanıtı: Kontör yetersiz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString operation = c.draft ? QStringLiteral("LoadInvoice") : QStringLiteral("SendInvoice");
        server.queueReply(operation, c.reply);
        const QString file = ublDosyasi("<Invoice/>");
        const ttFaturaSend r =
            c.draft ? fonk->frmEDM_FaturaGonderTaslakFile(file, QStringLiteral("ABC2009123456789"), kEttn,
                                                          alici())
                    : fonk->frmEDM_FaturaGonderFile(file, QStringLiteral("ABC2009123456789"), kEttn, alici());
        EXPECT_TRUE(r.tt_Error);
        EXPECT_EQ(r.tt_Aciklama, c.message);
        EXPECT_TRUE(r.tt_FaturaNo.isEmpty());
    }
    EXPECT_EQ(server.requests(QStringLiteral("SendInvoice")).size(), 2);
    EXPECT_EQ(server.requests(QStringLiteral("LoadInvoice")).size(), 2);
}

// The server expects SMS code 482913. The draft upload returns a number and leaves the invoice in
// TASLAK. Approval then returns the signing reference, which has to be passed back together with
// the code.
TEST_F(EntegratorClient, ADraftIsUploadedThenSignedWithTheSmsCode) {
    girisYap();
    server.setSmsCode(QStringLiteral("482913"));
    const ttFaturaSend load = fonk->frmEDM_FaturaGonderTaslakFile(
        ublDosyasi("<Invoice/>"), QStringLiteral("ABC2009123456789"), kEttn, alici());
    ASSERT_FALSE(load.tt_Error) << load.tt_Aciklama.toStdString();
    EXPECT_EQ(load.tt_FaturaNo, QStringLiteral("TST2024000000001"));
    EXPECT_EQ(
        TfrmEDM_EFaturaFonk::fnk_EFaturaDurumTXT(fonk->fnkFaturaStatu(QString(), kEttn).tt_STATUS).dt_yap,
        QStringLiteral("TASLAK"));

    const ttFaturaSend approve = fonk->frmEDM_TaslakOnayla(kEttn);
    ASSERT_FALSE(approve.tt_Error) << approve.tt_Aciklama.toStdString();
    EXPECT_EQ(approve.tt_RESPONSE_CODE, server.invoice(kEttn)->smsReference);
    EXPECT_FALSE(approve.tt_RESPONSE_CODE.isEmpty());

    // A wrong code: the signing step says so with the service's reason.
    const ttFaturaSend wrong = fonk->frmEDM_SendInvoiceResponseWithServerSign(kEttn, approve.tt_RESPONSE_CODE,
                                                                              QStringLiteral("000000"));
    EXPECT_TRUE(wrong.tt_Error);
    EXPECT_EQ(wrong.tt_Aciklama, QStringLiteral("SMS doğrulama kodu hatalı"));
    EXPECT_TRUE(server.invoice(kEttn)->draft);

    // The right code sends the draft. The invoice is no longer a draft, and its status turns to
    // BEKLE.
    const ttFaturaSend signedOk = fonk->frmEDM_SendInvoiceResponseWithServerSign(
        kEttn, approve.tt_RESPONSE_CODE, QStringLiteral("482913"));
    ASSERT_FALSE(signedOk.tt_Error) << signedOk.tt_Aciklama.toStdString();
    EXPECT_EQ(signedOk.tt_Aciklama, QStringLiteral("Gönderim BAŞARILI"));
    EXPECT_FALSE(server.invoice(kEttn)->draft);
    EXPECT_EQ(
        TfrmEDM_EFaturaFonk::fnk_EFaturaDurumTXT(fonk->fnkFaturaStatu(QString(), kEttn).tt_STATUS).dt_yap,
        QStringLiteral("BEKLE"));
}

// The queued reply has a number but no signing reference, so the approval is refused without
// signing. The next call gets the server's own answer, and since no draft was ever uploaded that
// answer is a fault.
TEST_F(EntegratorClient, ADraftSendWithoutASigningReferenceIsAFailure) {
    girisYap();
    server.queueReply(
        QStringLiteral("SendInvoice"),
        Reply::body(QStringLiteral("<INVOICE TRXID=\"0\" UUID=\"%1\" ID=\"TST1\"/>").arg(kEttn)));
    const ttFaturaSend r = fonk->frmEDM_TaslakOnayla(kEttn);
    EXPECT_TRUE(r.tt_Error);
    EXPECT_EQ(
        r.tt_Aciklama,
        QStringLiteral("E-Fatura entegratörü SMS onayının referansını vermedi; taslak fatura imzalanmadı."));
    // Unknown draft: the service's fault.
    const ttFaturaSend unknown = fonk->frmEDM_TaslakOnayla(kEttn);
    EXPECT_TRUE(unknown.tt_Error);
    EXPECT_EQ(unknown.tt_Aciklama, QStringLiteral("Taslak fatura bulunamadı"));
}

// ---- status ----------------------------------------------------------------------------------------

TEST_F(EntegratorClient, TheStatusQuerySendsOnlyLongEnoughKeys) {
    girisYap();
    struct Case {
        QString number;
        QString uuid;
        QString sentId;   // "-": no attribute
        QString sentUuid; // "-": no attribute
    };
    const QList<Case> cases = {
        {QString(), kEttn, QStringLiteral("-"), kEttn},
        {QStringLiteral("ABC"), QStringLiteral("12345"), QStringLiteral("-"), QStringLiteral("-")},
        {QStringLiteral("ABCD"), QStringLiteral("123456"), QStringLiteral("ABCD"), QStringLiteral("123456")},
    };
    for (const Case& c : cases) {
        server.queueReply(QStringLiteral("GetInvoiceStatus"),
                          Reply::body(QStringLiteral("<INVOICE_STATUS TRXID=\"0\" UUID=\"u\" ID=\"n\">"
                                                     "<STATUS>SEND-SUCCEED</STATUS></INVOICE_STATUS>")));
        fonk->fnkFaturaStatu(c.number, c.uuid);
        const XmlNode* invoice = server.requests(QStringLiteral("GetInvoiceStatus"))
                                     .last()
                                     .element.child(QStringLiteral("INVOICE"));
        ASSERT_NE(invoice, nullptr);
        EXPECT_EQ(invoice->attributes.value(QStringLiteral("ID"), QStringLiteral("-")), c.sentId);
        EXPECT_EQ(invoice->attributes.value(QStringLiteral("UUID"), QStringLiteral("-")), c.sentUuid);
    }
}

// Every blank inside the status is removed, so " SEND - SUCCEED\t" becomes "SEND-SUCCEED". The ID
// attribute fills both the invoice number and the status ID.
TEST_F(EntegratorClient, TheStatusIsReadWithItsBlanksRemoved) {
    girisYap();
    server.queueReply(
        QStringLiteral("GetInvoiceStatus"),
        Reply::body(QStringLiteral("<INVOICE_STATUS TRXID=\"0\" UUID=\"%1\" ID=\"TST2024000000009\">"
                                   "<STATUS> SEND - SUCCEED\t</STATUS>"
                                   "<STATUS_DESCRIPTION>Alıcıya ulaştı</STATUS_DESCRIPTION>"
                                   "</INVOICE_STATUS>")
                        .arg(kEttn)));
    const ttFaturaStatus st = fonk->fnkFaturaStatu(QString(), kEttn);
    ASSERT_FALSE(st.tt_Error) << st.tt_ErrorMsg.toStdString();
    EXPECT_EQ(st.tt_STATUS, QStringLiteral("SEND-SUCCEED"));
    EXPECT_EQ(st.tt_STATUS_DESCRIPTION, QStringLiteral("Alıcıya ulaştı"));
    EXPECT_EQ(st.tt_UUID, kEttn);
    EXPECT_EQ(st.tt_FaturaNo, QStringLiteral("TST2024000000009"));
    EXPECT_EQ(st.tt_STATUS_ID, QStringLiteral("TST2024000000009"));
    EXPECT_EQ(TfrmEDM_EFaturaFonk::fnk_EFaturaDurumTXT(st.tt_STATUS).dt_yap, QStringLiteral("TAMAM"));
}

// Each code maps to an action word and a text. The code itself is echoed back unchanged, and lower
// case, a trailing blank or an empty code all fall to BILINMIYOR.
TEST_F(EntegratorClient, TheStatusTableMapsEachCodeExactly) {
    struct Case {
        const char* code;
        const char* yap;
        const char* aciklama;
    };
    const Case cases[] = {
        {"PACKAGE-PROCESSING", "BEKLE", "Zarflama yapılıyor"},
        {"SEND-PROCESSING", "BEKLE", "Gönderim İşlemi Devam Ediyor"},
        {"SEND-WAIT_GIB_RESPONSE", "BEKLE", "Gönderim İşlemi Devam Ediyor"},
        {"SEND-WAIT_SYSTEM_RESPONSE", "BEKLE", "Gönderim İşlemi Devam Ediyor"},
        {"REJECT-PROCESSING", "BEKLE", "RED Yanıtı Gönderiliyor"},
        {"REJECT-WAIT_GIB_RESPONSE", "BEKLE", "RED Yanıtı Gönderiliyor"},
        {"REJECT-WAIT_SYSTEM_RESPONSE", "BEKLE", "RED Yanıtı Gönderiliyor"},
        {"ACCEPT-PROCESSING", "BEKLE", "KABUL Yanıtı Gönderiliyor"},
        {"ACCEPT-WAIT_GIB_RESPONSE", "BEKLE", "KABUL Yanıtı Gönderiliyor"},
        {"ACCEPT-WAIT_SYSTEM_RESPONSE", "BEKLE", "KABUL Yanıtı Gönderiliyor"},
        {"SEND-WAIT_APPLICATION_RESPONSE", "BEKLE", "Yanıt Bekleniyor"},
        {"UNKNOWN-UNKNOWN", "BEKLE", "Belirsiz Durum - İşlem Devam Ediyor"},
        {"RECEIVE-WAIT_SYSTEM_RESPONSE", "BEKLE", "Sistem Tarafından Yanıt Bekleniyor"},
        {"RECEIVE-SUCCEED", "ICERIAL", "Temel Fatura Başarı İle Alındı"},
        {"ACCEPT-SUCCEED", "ICERIAL", "KABUL Yanıtı Gönderildi"},
        {"SEND-SUCCEED", "TAMAM", "Fatura Alıcı Tarafından Onaylandı"},
        {"ACCEPTED-SUCCEED", "TAMAM", "Fatura Onaylandı."},
        {"RECEIVE-WAIT_APPLICATION_RESPONSE", "KABULRED", "Kabul veya Red Yanıtı Bekleniyor"},
        {"ACCEPT-FAILED", "KABULRED", "KABUL Yanıtı İletilemedi. Yeniden Gönder"},
        {"REJECT-FAILED", "KABULRED", "RED Yanıtı İletilemedi. Yeniden Gönderin"},
        {"REJECTED-SUCCEED", "REDET", "Fatura Red Edildi."},
        {"REJECT-SUCCEED", "REDET", "RED Yanıtı Gönderildi. Faturayı İptal Edin"},
        {"LOAD-SUCCEED", "TASLAK", "Taslak halinde kayıtlı. Gönderim gerekir"},
        {"PACKAGE-FAIL", "RESEND", "Zarflamada Hata Alındı"},
        {"SEND-FAILED", "RESEND", "Gönderim İşlemi Hatalı Bitti, Gönderilemedi"},
        {"CANCELLED-SUCCEED", "RESEND", "Fatura Basariyla Iptal Edildi, IptalEdildi"},
        // Compared exactly: other spellings are unknown.
        {"send-succeed", "BILINMIYOR", "Durum Bulunamadı!"},
        {"SEND-SUCCEED ", "BILINMIYOR", "Durum Bulunamadı!"},
        {"", "BILINMIYOR", "Durum Bulunamadı!"},
    };
    for (const Case& c : cases) {
        const ttStatuText t = TfrmEDM_EFaturaFonk::fnk_EFaturaDurumTXT(QString::fromUtf8(c.code));
        EXPECT_EQ(t.dt_DurumKodu, QString::fromUtf8(c.code));
        EXPECT_EQ(t.dt_yap, QString::fromUtf8(c.yap)) << c.code;
        EXPECT_EQ(t.dt_Aciklama, QString::fromUtf8(c.aciklama)) << c.code;
    }
}

// ---- download, marks, credits ----------------------------------------------------------------------

TEST_F(EntegratorClient, TheDownloadAsksForTheTypeItsExtensionNames) {
    // The stored invoice carries its XML and three documents. The file extension decides what is
    // asked for: .xml gives XML even when PDF is passed, and .zip asks for ALL but reports ZIP. An
    // unmatched extension uses the passed type, or PDF when that is empty.
    girisYap();
    KeptInvoice k;
    k.uuid = kEttn;
    k.id = QStringLiteral("TST2024000000005");
    k.content = "<Invoice>xml</Invoice>";
    k.documents = {{QStringLiteral("PDF"), QByteArray("%PDF-1.4")},
                   {QStringLiteral("HTML"), QByteArray("<html>fatura</html>")},
                   {QStringLiteral("ALL"), QByteArray("PK\x03\x04zip")}};
    server.keepInvoice(k);
    struct Case {
        QString file;
        QString type;
        QString asked;
        QString ext;
        QByteArray written;
    };
    const QList<Case> cases = {
        {QStringLiteral("f.xml"), QStringLiteral("PDF"), QStringLiteral("XML"), QStringLiteral("XML"),
         k.content},
        {QStringLiteral("f.pdf"), QString(), QStringLiteral("PDF"), QStringLiteral("PDF"), "%PDF-1.4"},
        {QStringLiteral("f.html"), QString(), QStringLiteral("HTML"), QStringLiteral("HTML"),
         "<html>fatura</html>"},
        {QStringLiteral("f.zip"), QString(), QStringLiteral("ALL"), QStringLiteral("ZIP"), "PK\x03\x04zip"},
        // An upper-case extension is no match; an empty type falls back to PDF.
        {QStringLiteral("F.XML"), QString(), QStringLiteral("PDF"), QStringLiteral("PDF"), "%PDF-1.4"},
        {QStringLiteral("f.dat"), QStringLiteral("HTML"), QStringLiteral("HTML"), QStringLiteral("HTML"),
         "<html>fatura</html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = AktifDizin.dir_Temp + c.file;
        const ttDownFile d = fonk->fnkEFaturaINDIR(QString(), kEttn, path, c.type);
        ASSERT_FALSE(d.tt_Error) << d.tt_ErrorMsg.toStdString();
        EXPECT_EQ(server.requests(QStringLiteral("GetInvoice"))
                      .last()
                      .element.childText(QStringLiteral("INVOICE_CONTENT_TYPE")),
                  c.asked);
        EXPECT_EQ(d.tt_fileExt, c.ext);
        EXPECT_EQ(d.tt_FileDirName, path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.written);
    }
}

// No stored invoice means an error with no message and no file name, while the extension still
// reports the type that was asked for.
TEST_F(EntegratorClient, ADownloadWithoutAnInvoiceOrWithAFaultWritesNothing) {
    girisYap();
    const QString path = AktifDizin.dir_Temp + QStringLiteral("yok.pdf");
    const ttDownFile none = fonk->fnkEFaturaINDIR(QString(), kEttn, path, QStringLiteral("XML"));
    EXPECT_TRUE(none.tt_Error);
    EXPECT_TRUE(none.tt_ErrorMsg.isEmpty());
    EXPECT_TRUE(none.tt_FileDirName.isEmpty());
    EXPECT_EQ(none.tt_fileExt, QStringLiteral("XML")); // the type asked for, until a file is written
    // An invoice without content: no file, and not reported as downloaded.
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("eski indirme");
    older.close();
    server.queueReply(
        QStringLiteral("GetInvoice"),
        Reply::body(QStringLiteral("<INVOICE TRXID=\"0\" UUID=\"%1\"><CONTENT></CONTENT></INVOICE>"
                                   "<INVOICE TRXID=\"0\" UUID=\"%1\"/>")
                        .arg(kEttn)));
    const ttDownFile empty = fonk->fnkEFaturaINDIR(QString(), kEttn, path, QString());
    EXPECT_TRUE(empty.tt_Error);
    EXPECT_EQ(empty.tt_ErrorMsg, QStringLiteral("E-Fatura entegratörünün gönderdiği faturanın içeriği boş."));
    EXPECT_TRUE(empty.tt_FileDirName.isEmpty());
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("eski indirme"));
    older.close();
    ASSERT_TRUE(QFile::remove(path));

    // A fault is passed through as the message, and no file is created.
    server.queueReply(QStringLiteral("GetInvoice"), Reply::fault(QStringLiteral("Yetkisiz")));
    const ttDownFile fault = fonk->fnkEFaturaINDIR(QString(), kEttn, path, QString());
    EXPECT_TRUE(fault.tt_Error);
    EXPECT_EQ(fault.tt_ErrorMsg, QStringLiteral("Yetkisiz"));
    EXPECT_FALSE(QFile::exists(path));
}

// The content arrives as Base64 in 76-character lines with CRLF and a leading newline, and it must
// decode to the exact bytes. The second reply contains a `*`, which is not a Base64 character, so
// it is refused with its own message.
TEST_F(EntegratorClient, DownloadedContentInLinesIsDecodedAndBrokenContentRefused) {
    girisYap();
    const QString path = AktifDizin.dir_Temp + QStringLiteral("satirli.xml");
    const QByteArray content = QByteArray("<Invoice>") + QByteArray(200, 'y') + "</Invoice>";
    QByteArray lines;
    const QByteArray b64 = content.toBase64();
    for (qsizetype i = 0; i < b64.size(); i += 76)
        lines += b64.mid(i, 76) + "\r\n";
    server.queueReply(
        QStringLiteral("GetInvoice"),
        Reply::body(QStringLiteral("<INVOICE TRXID=\"0\" UUID=\"%1\"><CONTENT>\n%2</CONTENT></INVOICE>")
                        .arg(kEttn, QString::fromLatin1(lines))));
    const ttDownFile d = fonk->fnkEFaturaINDIR(QString(), kEttn, path, QString());
    ASSERT_FALSE(d.tt_Error) << d.tt_ErrorMsg.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
    f.close();

    server.queueReply(
        QStringLiteral("GetInvoice"),
        Reply::body(QStringLiteral("<INVOICE TRXID=\"0\"><CONTENT>PD94b*Wwg</CONTENT></INVOICE>")));
    const ttDownFile broken = fonk->fnkEFaturaINDIR(QString(), kEttn, path, QString());
    EXPECT_TRUE(broken.tt_Error);
    EXPECT_EQ(broken.tt_ErrorMsg,
              QStringLiteral("Entegratör servisinin yanıtı okunamadı: CONTENT geçerli Base64 değil."));
}

// Marks the invoice read, then unread. The ID "12345" is five characters and is left out of the
// request, and a service fault comes back as the thrown message.
TEST_F(EntegratorClient, TheReadMarkSetsTheValueAndLetsErrorsThrough) {
    girisYap();
    KeptInvoice k;
    k.uuid = kEttn;
    k.id = QStringLiteral("TST2024000000005");
    server.keepInvoice(k);
    fonk->fnkIsaretle(k.id, kEttn, true);
    EXPECT_EQ(server.invoice(kEttn)->read, std::optional<bool>(true));
    fonk->fnkIsaretle(QStringLiteral("12345"), kEttn, false);
    EXPECT_EQ(server.invoice(kEttn)->read, std::optional<bool>(false));
    const XmlNode* invoice = server.requests(QStringLiteral("MarkInvoice"))
                                 .last()
                                 .element.child(QStringLiteral("MARK"))
                                 ->child(QStringLiteral("INVOICE"));
    EXPECT_FALSE(invoice->attributes.contains(QStringLiteral("ID"))); // 5 characters are not sent

    server.queueReply(QStringLiteral("MarkInvoice"), Reply::fault(QStringLiteral("İşaretlenemedi")));
    EXPECT_EQ(testenv::messageOf([&] { fonk->fnkIsaretle(k.id, kEttn, true); }),
              QStringLiteral("İşaretlenemedi"));
}

// The service's credit count is returned as it is.
TEST_F(EntegratorClient, TheCounterGivesTheCreditsLeft) {
    girisYap();
    server.setCounter(4321);
    const tteKontor k = fonk->fnkEDM_KontorHesapla();
    EXPECT_FALSE(k.tt_Error);
    EXPECT_EQ(k.tt_kontorSayisi, 4321);
}

// ---- the login timer -------------------------------------------------------------------------------

TEST_F(EntegratorClient, TheLoginTimerLogsTheCompanyInOnce) {
    // A one-second timer that is idle until started. One tick stops it, reads the addresses from
    // the company card and logs in exactly once with the card's user and password.
    EXPECT_EQ(fonk->tmrLoginEDM->interval(), 1000);
    EXPECT_FALSE(fonk->tmrLoginEDM->isActive());
    EFtrConnInfo = {};
    fonk->tmrLoginEDM->start();
    fonk->tmrLoginEDMTimer();
    EXPECT_FALSE(fonk->tmrLoginEDM->isActive());
    // The addresses of the company card, trimmed.
    EXPECT_EQ(EFtrConnInfo.cnn_defURL, server.serviceUrl());
    EXPECT_EQ(EFtrConnInfo.cnn_defWSDL, server.wsdlUrl());
    EXPECT_FALSE(EFtrConnInfo.cnn_UseWSDL);
    EXPECT_EQ(EFtrSessionID, server.issuedSession());
    const auto login = server.requests(QStringLiteral("Login"));
    ASSERT_EQ(login.size(), 1);
    EXPECT_EQ(login[0].element.childText(QStringLiteral("USER_NAME")), kKullanici);
    EXPECT_EQ(login[0].element.childText(QStringLiteral("PASSWORD")), kSifre);
}

// A plain stored password and a protected one both log in. A value that cannot be unprotected, or
// a company with e-invoicing off, makes no login at all, and none of the cases shows a dialog.
TEST_F(EntegratorClient, TheLoginTimerReadsTheStoredPasswordOrDoesNothing) {
    struct Case {
        const char* name;
        bool eFatura;
        QString stored;
        bool loggedIn;
    };
    const QList<Case> cases = {
        {"a password stored before it was protected", true, kSifre, true},
        {"protected", true, kayitlisifre::protect(kSifre), true},
        {"protected by another installation", true, QStringLiteral("{AES1}") + QByteArray(40, 'A').toBase64(),
         false},
        {"e-invoicing off", false, kayitlisifre::protect(kSifre), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sirketEFatura(c.stored, true);
        if (!c.eFatura) {
            // The table is reopened after the UPDATE, so the timer reads the changed company card.
            exec(QStringLiteral("UPDATE qb_SIRKETKARTI SET E_FATURA=False WHERE SIRKETID=1"));
            ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AktifSirket));
        }
        EFtrSessionID.clear();
        const qsizetype before = server.requests(QStringLiteral("Login")).size();
        fonk->tmrLoginEDMTimer();
        EXPECT_EQ(!EFtrSessionID.isEmpty(), c.loggedIn);
        EXPECT_EQ(server.requests(QStringLiteral("Login")).size() - before, c.loggedIn ? 1 : 0);
        if (c.eFatura) {
            EXPECT_TRUE(EFtrConnInfo.cnn_UseWSDL);
        }
    }
    // A failed background login shows nothing.
    EXPECT_TRUE(dialogs.records.isEmpty());
}

// The screens' company login reports an unreadable stored password and sends no request to the
// server.
TEST_F(EntegratorClient, TheCompanyLoginOfTheScreensReportsAnUnreadablePassword) {
    sirketEFatura(QStringLiteral("{AES1}") + QByteArray(40, 'A').toBase64());
    const ttLoginInfo r = fonk->aktifSirketleBaglan();
    EXPECT_TRUE(r.lgn_Error);
    EXPECT_TRUE(r.lgn_ErrorMsg.startsWith(QStringLiteral("Firma kartındaki E-Fatura şifresi")));
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
