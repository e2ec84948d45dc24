// The company screen on a main database with the real user and company tables: who may open it,
// "KAYDET" with the integrator's test addresses, the session's endpoints, the account fetched from
// the maker's web API (a local HTTPS service, certificates verified), the protected passwords, the
// integrator login test against the local integrator, and the warnings.

#include "tests/shell/forms/AyarTestEnv.h"

#include "data/forms/Fonk.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "platform/browser/widgets/AutomationWidgets.h"
#include "platform/clock/Clock.h"
#include "platform/db/Query.h"
#include "shell/KayitliSifre.h"
#include "shell/forms/frmSirketDonemIslem.h"
#include "shell/forms/frmUploadResim.h"
#include "tests/einvoice/EntegratorTestServer.h"
#include "tests/support/ScopedForm.h"

#include <httplib.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QUrlQuery>

#include <mutex>
#include <thread>

namespace {

using platform::db::Params;
using platform::dialogs::DialogType;

const QString kTestKok = QStringLiteral("https://test.entegrator.example");
const QString kGizliAnahtar = QStringLiteral("5E2C9A7B-41D3-4F08-A6B2-C0FFEE123456");
const QString kSirketSifre = QStringLiteral("oturum-Şifre");
const QString kDigerSifre = QStringLiteral("diğer&<şifre>");
const QString kHesapHatali = QStringLiteral("HATA OLUŞTU!\r Hesap yüklemede hata oluştu");
const QString kYuklenemiyor =
    QStringLiteral("e-fatura / e-Arşiv Bilgileriniz Yüklenemiyor.\rHesabınız bulunamadı!");

// Returns the fixture path without an extension; WebApiServer appends ".pem" and ".key" to it to
// load a matching certificate and key pair.
QString fixtureCert(const char* name) {
    return testenv::sourceDir() + QStringLiteral("/tests/fixtures/updater/") + QString::fromLatin1(name);
}

// The maker's web API on 127.0.0.1 over HTTPS: records each request and answers with the queued
// status and body.
class WebApiServer {
public:
    // The default pair is one the client accepts once SetUp has called trustTestCa, as the
    // EGirisYukle tests show. The "test-only-untrusted" pair is refused by the client before any
    // request reaches the handler.
    explicit WebApiServer(const char* cert = "test-only-server")
        : m_server(fixtureCert(cert).append(QStringLiteral(".pem")).toLocal8Bit().constData(),
                   fixtureCert(cert).append(QStringLiteral(".key")).toLocal8Bit().constData()) {
        // Each connection serves a single request, so every click on the screen arrives on a
        // connection of its own and none stays idle between the cases of a loop.
        m_server.set_keep_alive_max_count(1);
        // Only POSTs, on any path, are routed and recorded. Any other method gets httplib's
        // not-found answer and never shows up in seen().
        m_server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server thread while the test thread calls reply() and
            // seen(). The mutex keeps the recorded list and the queued answer consistent between
            // them.
            std::lock_guard lock(m_mutex);
            // The request is recorded before it is answered, so requests answered with an error
            // status still count. AFailedFetchWritesNothingAndSaysWhy relies on this when it
            // compares the number of requests with the number of cases.
            m_seen.append({QString::fromStdString(req.path), QByteArray::fromStdString(req.body),
                           QString::fromStdString(req.get_header_value("Accept")),
                           QString::fromStdString(req.get_header_value("User-Agent")),
                           QString::fromStdString(req.get_header_value("Content-Type"))});
            // Status and body are read under the same lock, so a reply() made between two clicks
            // never mixes one case's status with another case's body. The content type stays JSON
            // even for the HTML body; the not-JSON case therefore depends on the body alone.
            res.status = m_status;
            res.set_content(m_body.toStdString(), "application/json");
        });
        // Binding happens on the constructing thread, so m_port and apiRoot() are valid before any
        // test code runs. Only the accept loop moves to the thread.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until stop() is called from the destructor.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // stop() must come before join(). Joining first would wait forever on a loop that only stop()
    // ends.
    ~WebApiServer() {
        m_server.stop();
        m_thread.join();
    }
    struct Seen {
        QString path;
        QByteArray body;
        QString accept, userAgent, contentType;
    };
    // The answer applies to every later request until changed. Until then a request gets status
    // 200 with an empty body.
    void reply(int status, const QByteArray& body) {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = body;
    }
    // Returns a copy taken under the lock, so the caller can iterate it while the server thread
    // appends.
    QList<Seen> seen() const {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    // The root ends in "/api/". The expected request path has a doubled slash after it, which
    // shows the screen appends a path that begins with a slash and does not collapse the two.
    QString apiRoot() const { return QStringLiteral("https://127.0.0.1:%1/api/").arg(m_port); }

private:
    httplib::SSLServer m_server;
    std::thread m_thread;
    // Stays 0 only if binding fails. Otherwise it holds the port bind_to_any_port chose.
    int m_port = 0;
    // Mutable so the const seen() can lock it.
    mutable std::mutex m_mutex;
    QList<Seen> m_seen;
    int m_status = 200;
    QByteArray m_body;
};

// A successful reply that carries every field the screen maps. "eirsdefwsdl" is empty while
// "eirsdefurl" is not, so the mapped test can check that a short e-waybill WSDL makes the screen
// skip both e-waybill addresses.
const QByteArray kTamYanit = R"({"error":0,"efaturauser":{
    "eftrusr":"firma.kullanici","eftrpsw":"entegre-Şifre","mukelleftur":"efatura",
    "gib_pk":"urn:mail:pk@firma.example","gib_gb":"urn:mail:gb@firma.example","vergino":"9876543210",
    "unvan":"YENİ UNVAN A.Ş.","adres":"Yeni Cadde 1","sehir":"İzmir","ilce":"Konak","vergid":"Kordon",
    "mersisno":"0123","hizmetno":"H-9","ticsicilno":"T-77",
    "eftrdefwsdl":"https://canli.example/e?wsdl","eftrdefurl":"https://canli.example/e",
    "eirsdefwsdl":"","eirsdefurl":"https://canli.example/i"}})";

// Each test starts from two active users, two live companies and a session opened as admin on
// sirket1. The session's connection globals are set to distinct values so a test can tell whether
// the screen changed them.
class SirketDonemIslem : public ayartest::AyarFixture {
protected:
    void SetUp() override {
        AyarFixture::SetUp();
        // Only these two tables are created. Dropping QB_SIRKETKARTI in a test therefore leaves
        // the user table intact.
        createTables({"KULLANICI", "SIRKETKARTI"});
        // This value comes back in the "programid" field of the web API request.
        ProgramInfo.programID = QStringLiteral("Pendra4");
        // Makes the client accept the default WebApiServer certificate. Without it every fetch in
        // EGirisYukle would fail the TLS check.
        entegratortest::trustTestCa();
        // The fixed clock makes the request's "sysdate" field predictable. The expected value is
        // this day written as two-digit day, two-digit month and four-digit year, separated by
        // dots.
        platform::clock::setNow([] { return QDateTime(QDate(2025, 3, 7), QTime(10, 0)); });
        // Stored with a trailing slash. The addresses Kaydet writes still have exactly one slash
        // between the root and the service path.
        testenv::setKurulum(kurulum::EFaturaTestAdresi, kTestKok + QStringLiteral("/"));
        testenv::setKurulum(kurulum::EFaturaGizliAnahtar, kGizliAnahtar);
        // Both users are active. Only "admin" opens the screen, and "ali" gets the permission
        // message, as the first test checks.
        conn()->execute("INSERT INTO QB_KULLANICI (KULLANICIADI, SIFRE, ADISOYADI, AKTIF) VALUES "
                        "('admin', 'x', 'Yönetici', True)");
        conn()->execute("INSERT INTO QB_KULLANICI (KULLANICIADI, SIFRE, ADISOYADI, AKTIF) VALUES "
                        "('ali', 'x', 'Ali', True)");
        // Empty addresses, so that saving the session's company fills all four from the test root.
        sirket1 = addCompany("OTURUM ŞİRKETİ", "", "", "", "");
        // The surrounding spaces on the WSDL stay in the row when that field is not edited.
        // SavingAnotherCompanyKeepsItsAddressesAndLeavesTheSessionAlone checks this.
        sirket2 = addCompany("DİĞER ŞİRKET", " https://kendi.example/e?wsdl ", "https://kendi.example/e",
                             "https://kendi.example/i?wsdl", "https://kendi.example/i");
        // The session company is sirket1. The screen treats it differently from sirket2 when it
        // saves and when it logs in.
        oturumAc("admin", sirket1);
        EFtrConnInfo.cnn_defWSDL = QStringLiteral("https://oturum.example/e?wsdl");
        EFtrConnInfo.cnn_defURL = QStringLiteral("https://oturum.example/e");
        EIrsConnInfo.cnn_defURL = QStringLiteral("https://oturum.example/i");
        // This id is what the tests expect to survive any save or login that is not a successful
        // login of the session's own company.
        EFtrSessionID = QStringLiteral("OTURUM-ESKI");
        // The picture form is made before the company screen and reset after it in TearDown,
        // mirroring construction order.
        resimler.make();
        form.make();
        // The modal returns 0 at once instead of blocking, and its object name is recorded. The
        // size of modallar then tells whether the screen actually opened.
        dialogs.onModal = [this](QDialog* d) {
            modallar << d->objectName();
            return 0;
        };
    }
    void TearDown() override {
        // Cleared before the forms are reset, so nothing shown while they close is recorded or
        // calls back into a fixture that is being torn down.
        dialogs.onModal = nullptr;
        form.reset();
        resimler.reset();
        AyarFixture::TearDown();
    }

    // Writes a live company in TRY with use-WSDL on and fixed address, city and tax number. The
    // EGirisYukle tests compare against these values when checking what a fetch may overwrite.
    // Returns the new SIRKETID taken from the connection's last insert id.
    int addCompany(const char* name, const char* wsdl, const char* url, const char* iWsdl, const char* iUrl) {
        conn()->execute(
            "INSERT INTO QB_SIRKETKARTI (SIRKETADI, PARABIRIMID, SILINDI, EFTR_DEFWSDL, EFTR_DEFURL, "
            "EFTR_USEWDSL, EIRS_DEFWSDL, EIRS_DEFURL, ADRES1, SEHIR1, VERGINO) VALUES "
            "(:A, 'TRY', False, :W, :U, True, :IW, :IU, 'Eski Adres', 'Ankara', '111')",
            Params{{"A", QString::fromUtf8(name)},
                   {"W", QString::fromUtf8(wsdl)},
                   {"U", QString::fromUtf8(url)},
                   {"IW", QString::fromUtf8(iWsdl)},
                   {"IU", QString::fromUtf8(iUrl)}});
        return conn()->lastInsertId().toInt();
    }
    // Reopens the two session datasets for the given user and company. Each is closed before its
    // SQL changes, and its parameters are cleared so a previous parameter cannot linger. A failing
    // ASSERT here only returns from this helper; the calling test carries on.
    void oturumAc(const QString& user, int sirketId) {
        frmData->AKtifUser->close();
        frmData->AKtifUser->setSql("SELECT * FROM QB_KULLANICI WHERE KULLANICIADI=:A");
        frmData->AKtifUser->parameters().clear();
        frmData->AKtifUser->parameters().set("A", user);
        ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AKtifUser));
        frmData->AktifSirket->close();
        frmData->AktifSirket->setSql("SELECT * FROM QB_SIRKETKARTI WHERE SIRKETID=:I");
        frmData->AktifSirket->parameters().clear();
        frmData->AktifSirket->parameters().set("I", sirketId);
        ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AktifSirket));
    }
    // Writes straight to the table, bypassing the screen. Tests call it before ac() so that the
    // screen loads the new value.
    void set(int id, const QString& column, const QVariant& value) {
        conn()->execute("UPDATE QB_SIRKETKARTI SET " + column + "=:V WHERE SIRKETID=:I",
                        Params{{"V", value}, {"I", id}});
    }
    // Reads one column of one company from the database rather than from the screen's dataset.
    // This lets a test see what was really stored; it indexes row 0, so the company must exist.
    QVariant col(int id, const QString& column) {
        return rows("SELECT " + column + " FROM QB_SIRKETKARTI WHERE SIRKETID=:I", Params{{"I", id}})
            .rows[0]
            .value(0);
    }
    // Opens the screen (the modal returns at once) and makes the company of `id` current.
    void ac(int id) {
        // Because onModal returns at once, fnkShowForm comes back with the screen loaded. Exactly
        // one modal proves it opened, and the assertion prints any message that was shown instead.
        form->fnkShowForm();
        ASSERT_EQ(modallar.size(), 1) << dialogs.messages().join('|').toStdString();
        // Moving the list's current row is expected to move adoSirket to the matching record. The
        // loop stops on the first row whose SIRKETID is the wanted one.
        for (int i = 0; i < form->lstSirket->count(); ++i) {
            form->lstSirket->setCurrentRow(i);
            if (form->adoSirket->value("SIRKETID").toInt() == id)
                return;
        }
        FAIL() << "company " << id << " is not listed";
    }
    // QLineEdit::setText does not emit textEdited; Qt emits that signal only for user edits.
    // Emitting it here runs the screen's edit handlers, as typing would, so the dataset enters
    // edit mode.
    static void yaz(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Matches a whole message exactly, not a part of one.
    bool mesajVar(const QString& text) const { return dialogs.messages().contains(text); }
    // The message boxes and questions shown (not the modal forms).
    QList<platform::dialogs::ScriptedDialogs::Record> kutular() const {
        // Open-file records and others are left out, so counts cover only message boxes and
        // questions.
        QList<platform::dialogs::ScriptedDialogs::Record> out;
        for (const auto& r : dialogs.records)
            if (r.kind == platform::dialogs::ScriptedDialogs::Record::Message ||
                r.kind == platform::dialogs::ScriptedDialogs::Record::Ask)
                out << r;
        return out;
    }

    // Filled in SetUp with the ids addCompany returns.
    int sirket1 = 0;
    int sirket2 = 0;
    QStringList modallar;
    testenv::ScopedForm<TfrmUploadResim> resimler{frmUploadResim};
    // ScopedForm wraps the screen's global pointer; SetUp calls make() and TearDown calls reset().
    testenv::ScopedForm<TfrmSirketDonemIslem> form{frmSirketDonemIslem};
};

// fnkShowForm returns 0 whether or not the screen opens. The tests therefore judge by modal count
// and message, not by the return value.
TEST_F(SirketDonemIslem, OnlyTheAdministratorOpensItAndOnlyWithALiveCompany) {
    const struct {
        const char* user;
        bool opens;
    } cases[] = {{"admin", true}, {"ali", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // Both lists are cleared so each case counts only its own modal and messages.
        modallar.clear();
        dialogs.records.clear();
        oturumAc(QString::fromUtf8(c.user), sirket1);
        EXPECT_EQ(form->fnkShowForm(), 0);
        EXPECT_EQ(modallar.size(), c.opens ? 1 : 0);
        EXPECT_EQ(mesajVar(QStringLiteral("bu işlem için yönetici admin yetkisi gereklidir")), !c.opens);
    }
    // The screen as it opened: the live companies, the company page, the period page hidden.
    oturumAc("admin", sirket1);
    form->fnkShowForm();
    // Both seeded companies are live, so both are listed.
    EXPECT_EQ(form->lstSirket->count(), 2);
    EXPECT_EQ(form->adoSirket->fieldNames().size(), 44);
    EXPECT_EQ(form->pcSirket->currentWidget(), form->tbSirketBilgi);
    EXPECT_FALSE(form->pcSirket->isTabVisible(form->pcSirket->indexOf(form->tbDonem)));
    // TEL2 carries an input mask. This is why the save test types punctuation into it and expects
    // only digits in the column.
    EXPECT_FALSE(form->edtTEL2->inputMask().isEmpty());

    // No live company: nothing opens and nothing is said.
    conn()->execute("UPDATE QB_SIRKETKARTI SET SILINDI=True");
    modallar.clear();
    dialogs.records.clear();
    form->fnkShowForm();
    EXPECT_TRUE(modallar.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
}

TEST_F(SirketDonemIslem, KaydetFillsEmptyAddressesWithTheTestServiceAndRebindsTheSession) {
    ac(sirket1);
    yaz(form->edtSIRKETADI, "YENİ AD");
    // With the mask's punctuation stripped on save, "0(532)123-4567" is stored as "05321234567".
    yaz(form->edtTEL2, "0(532)123-4567");
    form->btnKaydetClick();

    EXPECT_EQ(col(sirket1, "SIRKETADI").toString(), "YENİ AD");
    EXPECT_EQ(col(sirket1, "TEL2").toString(), "05321234567");
    // Saving sets the connector id to 1 and fills each empty address as the test root plus a fixed
    // service path, with a "?singleWsdl" suffix for the two WSDLs.
    EXPECT_EQ(col(sirket1, "EFATURA_KONNEKTORID").toInt(), 1);
    EXPECT_EQ(col(sirket1, "EFTR_DEFWSDL").toString(),
              kTestKok + "/EFaturaEDM21ea/EFaturaEDM.svc?singleWsdl");
    EXPECT_EQ(col(sirket1, "EFTR_DEFURL").toString(), kTestKok + "/EFaturaEDM21ea/EFaturaEDM.svc");
    EXPECT_EQ(col(sirket1, "EIRS_DEFWSDL").toString(),
              kTestKok + "/EFaturaEDM21ea/EIrsaliyeEDM.svc?singleWsdl");
    EXPECT_EQ(col(sirket1, "EIRS_DEFURL").toString(), kTestKok + "/EFaturaEDM21ea/EIrsaliyeEDM.svc");
    // The session's company: its endpoints follow at once.
    EXPECT_EQ(EFtrConnInfo.cnn_defURL, kTestKok + "/EFaturaEDM21ea/EFaturaEDM.svc");
    EXPECT_TRUE(EFtrConnInfo.cnn_UseWSDL);
    EXPECT_EQ(EIrsConnInfo.cnn_defURL, kTestKok + "/EFaturaEDM21ea/EIrsaliyeEDM.svc");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
}

TEST_F(SirketDonemIslem, KaydetSaysSoOnlyAfterTheCardIsStored) {
    // Returns an empty string when no balloon hint exists, so the final comparison also holds when
    // no hint was ever shown.
    const auto balon = [] {
        return Fonk->balloonHint() != nullptr ? Fonk->balloonHint()->text() : QString();
    };
    const QString kaydedildi = QStringLiteral("<b>ŞİRKET</b><br>Şirket Kartı Başarıyla Kaydedildi");

    // The table gone under the open card: the write fails, the error is shown and nothing says saved.
    ac(sirket1);
    yaz(form->edtSIRKETADI, "YAZILAMAYAN AD");
    // The table disappears after the card is loaded, so only the write fails. Exactly one box must
    // appear, the dialog must not be accepted, and the "saved" hint must not be shown.
    conn()->execute("DROP TABLE QB_SIRKETKARTI");
    dialogs.records.clear();
    form->btnKaydetClick();
    ASSERT_EQ(kutular().size(), 1) << dialogs.messages().join('|').toStdString();
    EXPECT_TRUE(kutular()[0].text.startsWith("Şirket kartı kaydedilemedi."))
        << kutular()[0].text.toStdString();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_NE(balon(), kaydedildi);
}

TEST_F(SirketDonemIslem, KaydetSaysTheCardWasSaved) {
    ac(sirket1);
    yaz(form->edtSIRKETADI, "YENİ AD");
    form->btnKaydetClick();
    // The column is asserted before the hint, so the "saved" hint is only checked once the row
    // really changed.
    ASSERT_EQ(col(sirket1, "SIRKETADI").toString(), "YENİ AD");
    ASSERT_NE(Fonk->balloonHint(), nullptr);
    EXPECT_EQ(Fonk->balloonHint()->text(), "<b>ŞİRKET</b><br>Şirket Kartı Başarıyla Kaydedildi");
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// A tax number whose check digit fails is warned about and saved all the same; a right one is not.
TEST_F(SirketDonemIslem, AWrongCheckDigitIsWarnedAboutAndTheCardIsSavedAnyway) {
    const struct {
        const char* vkn;
        bool uyar;
    } cases[] = {{"1234567891", true}, {"1234567890", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vkn);
        modallar.clear();
        // ac() is called in every case, so modallar is cleared first to keep its single-modal
        // assertion true.
        ac(sirket1);
        dialogs.records.clear();
        yaz(form->edtVERGINO, QString::fromLatin1(c.vkn));
        form->btnKaydetClick();
        EXPECT_EQ(col(sirket1, "VERGINO").toString(), QString::fromLatin1(c.vkn));
        EXPECT_EQ(form->result(), QDialog::Accepted);
        const QString uyari = QStringLiteral("Vergi No ") + QString::fromLatin1(c.vkn) +
                              QStringLiteral(" geçerli görünmüyor (kontrol hanesi tutmuyor).\r"
                                             "Numarayı kontrol edin; kayıt yine de yapılacak.");
        EXPECT_EQ(mesajVar(uyari), c.uyar) << dialogs.messages().join('|').toStdString();
    }
}

TEST_F(SirketDonemIslem, SavingAnotherCompanyKeepsItsAddressesAndLeavesTheSessionAlone) {
    // Copies of the session globals, taken before the save, for comparison afterwards.
    const TEFtrConnInfo eFatura = EFtrConnInfo;
    const auto eIrsaliye = EIrsConnInfo;
    ac(sirket2);
    // Only the e-invoice URL is edited. The untouched WSDL must stay with its spaces, and the
    // e-waybill URL must stay as seeded.
    yaz(form->eFaturaBaglanti.edtDefUrl, "https://kendi.example/yeni");
    form->btnKaydetClick();

    EXPECT_EQ(col(sirket2, "EFTR_DEFURL").toString(), "https://kendi.example/yeni");
    EXPECT_EQ(col(sirket2, "EFTR_DEFWSDL").toString(), " https://kendi.example/e?wsdl ");
    EXPECT_EQ(col(sirket2, "EIRS_DEFURL").toString(), "https://kendi.example/i");
    // sirket2 is not the session's company, so saving it must leave all three global values as
    // they were.
    EXPECT_EQ(EFtrConnInfo.cnn_defURL, eFatura.cnn_defURL);
    EXPECT_EQ(EFtrConnInfo.cnn_defWSDL, eFatura.cnn_defWSDL);
    EXPECT_EQ(EIrsConnInfo.cnn_defURL, eIrsaliye.cnn_defURL);
}

TEST_F(SirketDonemIslem, AnAddressThatIsNotHttpsIsWarnedAbout) {
    ac(sirket2);
    // The address is saved as typed. The single warning names only the edited address and not the
    // e-waybill WSDL that already uses https.
    yaz(form->eIrsaliyeBaglanti.edtDefUrl, "http://acik.example/i");
    form->btnKaydetClick();
    EXPECT_EQ(col(sirket2, "EIRS_DEFURL").toString(), "http://acik.example/i");
    ASSERT_EQ(kutular().size(), 1) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(kutular()[0].type, DialogType::Warning);
    EXPECT_TRUE(kutular()[0].text.contains("http://acik.example/i"));
    EXPECT_FALSE(kutular()[0].text.contains("https://kendi.example/i"));
}

TEST_F(SirketDonemIslem, TheLoginPasswordIsStoredProtectedAndOpenedForTheScreen) {
    ac(sirket1);
    yaz(form->edtEFTR_LOGINPASS, "gizli-Şifre");
    form->btnKaydetClick();
    // The column holds the protected form: isProtected is true, the plain text does not appear,
    // and unprotect gives the typed password back.
    const QString stored = col(sirket1, "EFTR_LOGINPASS").toString();
    EXPECT_TRUE(kayitlisifre::isProtected(stored));
    EXPECT_FALSE(stored.contains("gizli"));
    EXPECT_EQ(kayitlisifre::unprotect(stored), "gizli-Şifre");

    modallar.clear();
    // Reopening shows the opened password, but only in password echo mode.
    ac(sirket1);
    EXPECT_EQ(form->edtEFTR_LOGINPASS->text(), "gizli-Şifre");
    EXPECT_EQ(form->edtEFTR_LOGINPASS->echoMode(), QLineEdit::Password);
    // Saving again without a change keeps the stored form as it was.
    form->btnKaydetClick();
    EXPECT_EQ(col(sirket1, "EFTR_LOGINPASS").toString(), stored);
}

// Passwords protected under one key cannot be opened after the installation's key is changed. Both
// actions that need them refuse with an error box, send nothing, and leave both stored columns as
// they were.
TEST_F(SirketDonemIslem, APasswordThisInstallationCannotOpenIsRefusedAndKept) {
    WebApiServer api;
    ProgramInfo.urlAPIRoot = api.apiRoot();
    set(sirket1, "EFTR_LOGINMAIL", "hesap@firma.example");
    set(sirket1, "EFTR_LOGINPASS", kayitlisifre::protect("ilk-şifre"));
    set(sirket1, "E_FATURA", true);
    set(sirket1, "E_FATURA_USERNAME", "firma");
    set(sirket1, "E_FATURA_SIFRE", kayitlisifre::protect(kSirketSifre));
    const QString storedLogin = col(sirket1, "EFTR_LOGINPASS").toString();
    const QString storedEFatura = col(sirket1, "E_FATURA_SIFRE").toString();
    // The key changes after protect() and before the screen loads. This is what makes the stored
    // values unreadable to this installation.
    testenv::setKurulum(kurulum::PostaSifreAnahtari, "başka kurulumun anahtarı");
    int logins = 0;
    // The login entry point is replaced with a counter, so the test can show the integrator login
    // is never reached.
    shell::entryPoints().efaturaUserBagla = [&logins](const TEFtrConnInfo&, const QString&, const QString&) {
        ++logins;
        return ttLoginInfo{};
    };

    ac(sirket1);
    // A password that cannot be opened is shown as empty, not as its protected text.
    EXPECT_TRUE(form->edtEFTR_LOGINPASS->text().isEmpty());
    form->btnEGirisYukleClick();
    EXPECT_TRUE(api.seen().isEmpty());
    ASSERT_EQ(kutular().size(), 1) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(kutular()[0].type, DialogType::Error);

    dialogs.records.clear();
    form->btnEFaturaBaglanClick();
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(kutular().size(), 1) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(kutular()[0].type, DialogType::Error);
    EXPECT_EQ(col(sirket1, "EFTR_LOGINPASS").toString(), storedLogin);
    EXPECT_EQ(col(sirket1, "E_FATURA_SIFRE").toString(), storedEFatura);
}

TEST_F(SirketDonemIslem, APictureForAnEditedCardAsksToSaveFirstAndClearingEmptiesIt) {
    set(sirket1, "RESIMURL1", prog.file("resim/eski.jpg"));
    ac(sirket1);
    yaz(form->edtSIRKETADI, "DÜZENLENİYOR");
    // The answer is queued before the click, so the question the unsaved edit raises takes "No".
    dialogs.answers.enqueue(platform::dialogs::mrNo);
    form->btnResimYukleClick();
    ASSERT_EQ(kutular().size(), 1);
    EXPECT_EQ(kutular()[0].kind, platform::dialogs::ScriptedDialogs::Record::Ask);
    EXPECT_EQ(kutular()[0].text, "Hesap Henüz Kaydedilmemiş .\rKaydederek Devam etmek ister misiniz?");
    EXPECT_EQ(kutular()[0].type, DialogType::Warning);
    EXPECT_EQ(kutular()[0].captions, QStringList({"Evet", "Hayır"}));
    // No: nothing saved, no picture asked for.
    EXPECT_EQ(col(sirket1, "SIRKETADI").toString(), "OTURUM ŞİRKETİ");
    for (const auto& r : dialogs.records)
        EXPECT_NE(r.kind, platform::dialogs::ScriptedDialogs::Record::OpenFile);

    // Yes saves the card, then the picture is asked for (cancelled here).
    dialogs.records.clear();
    dialogs.answers.enqueue(platform::dialogs::mrYes);
    // "Yes" saves the card first. The picture dialog that follows is cancelled, so only the name
    // changes.
    form->btnResimYukleClick();
    EXPECT_EQ(col(sirket1, "SIRKETADI").toString(), "DÜZENLENİYOR");

    // Clearing takes effect on the next save. It empties RESIMURL1 and leaves the screen's image
    // null.
    form->btnResimSilClick();
    form->btnKaydetClick();
    EXPECT_TRUE(col(sirket1, "RESIMURL1").toString().isEmpty());
    EXPECT_TRUE(form->resim.isNull());
}

// ---- the account from the web API -----------------------------------------------------------------

class EGirisYukle : public SirketDonemIslem {
protected:
    // The mail has spaces to trim, the password has "&" to test form encoding, and the old
    // e-invoice password is stored unprotected.
    void SetUp() override {
        SirketDonemIslem::SetUp();
        ProgramInfo.urlAPIRoot = api.apiRoot();
        set(sirket1, "EFTR_LOGINMAIL", "  hesap@firma.example ");
        set(sirket1, "EFTR_LOGINPASS", kayitlisifre::protect("hesap&şifre"));
        set(sirket1, "E_FATURA_USERNAME", "eski.kullanici");
        set(sirket1, "E_FATURA_SIFRE", "eski-düz");
        set(sirket1, "EFATURA_GIB_MUKELLEFTURU", "interaktif");
    }
    // The columns a failed fetch must leave alone.
    QVariantList satir() {
        // Reads from the database, so a comparison before and after shows whether a failed fetch
        // wrote anything.
        QVariantList out;
        for (const char* c : {"E_FATURA_USERNAME", "E_FATURA_SIFRE", "EFATURA_GIB_MUKELLEFTURU", "VERGINO",
                              "SIRKETADI", "ADRES1", "EFTR_DEFWSDL", "EFTR_LOGINMAIL"})
            out << col(sirket1, QString::fromLatin1(c));
        return out;
    }
    // As a member it is built before SetUp runs and destroyed after TearDown. Its port is
    // therefore known when SetUp sets the API root.
    WebApiServer api;
};

TEST_F(EGirisYukle, TheReplyIsWrittenAsMappedWithTheCompanyDataWhenAsked) {
    api.reply(200, kTamYanit);
    ac(sirket1);
    form->cbFirmaBilgiYukle->setChecked(true);
    form->btnEGirisYukleClick();

    // One click makes exactly one request, with the fixed Accept, User-Agent and form content-type
    // headers checked next.
    ASSERT_EQ(api.seen().size(), 1);
    const WebApiServer::Seen r = api.seen()[0];
    EXPECT_EQ(r.path, "/api//e-fatura/user-info.php");
    EXPECT_EQ(r.accept, "text/html, */*");
    EXPECT_EQ(r.userAgent, "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    // Fully decoded, the password comes back with its "&" intact. Together with the list
    // comparison, which checks order and that there are no extra fields, this shows the value was
    // percent-encoded and did not split the body.
    const QList<QPair<QString, QString>> fields =
        QUrlQuery(QString::fromLatin1(r.body)).queryItems(QUrl::FullyDecoded);
    const QList<QPair<QString, QString>> expected{{"mail", "hesap@firma.example"},
                                                  {"sifre", "hesap&şifre"},
                                                  {"sysdate", "07.03.2025"},
                                                  {"programid", "Pendra4"}};
    EXPECT_EQ(fields, expected);

    EXPECT_EQ(dialogs.messages(), QStringList{"AYARLARINIZ BAŞARIYLA YÜKLENDİ"});
    EXPECT_EQ(col(sirket1, "EFTR_LOGINMAIL").toString(), "hesap@firma.example");
    EXPECT_EQ(col(sirket1, "E_FATURA_USERNAME").toString(), "firma.kullanici");
    const QString sifre = col(sirket1, "E_FATURA_SIFRE").toString();
    // The integrator password arrives as plain text but is stored protected.
    EXPECT_TRUE(kayitlisifre::isProtected(sifre));
    EXPECT_EQ(kayitlisifre::unprotect(sifre), "entegre-Şifre");
    EXPECT_EQ(col(sirket1, "EFATURA_GIB_MUKELLEFTURU").toString(), "efatura");
    EXPECT_EQ(col(sirket1, "E_FATURA_IDENTIFIER_PK").toString(), "urn:mail:pk@firma.example");
    EXPECT_EQ(col(sirket1, "E_FATURA_IDENTIFIER_GB").toString(), "urn:mail:gb@firma.example");
    EXPECT_EQ(col(sirket1, "VERGINO").toString(), "9876543210");
    EXPECT_EQ(col(sirket1, "SIRKETADI").toString(), "YENİ UNVAN A.Ş.");
    EXPECT_EQ(col(sirket1, "ADRES1").toString(), "Yeni Cadde 1");
    EXPECT_EQ(col(sirket1, "SEHIR1").toString(), "İzmir");
    EXPECT_EQ(col(sirket1, "ILCE1").toString(), "Konak");
    EXPECT_EQ(col(sirket1, "VERGIDAIRESI").toString(), "Kordon");
    EXPECT_EQ(col(sirket1, "MERSISNO").toString(), "0123");
    EXPECT_EQ(col(sirket1, "HIZMETNO").toString(), "H-9");
    EXPECT_EQ(col(sirket1, "TICSICILNO").toString(), "T-77");
    EXPECT_EQ(col(sirket1, "EFTR_DEFWSDL").toString(), "https://canli.example/e?wsdl");
    EXPECT_EQ(col(sirket1, "EFTR_DEFURL").toString(), "https://canli.example/e");
    // An e-waybill WSDL of 3 characters or fewer leaves both e-waybill addresses.
    EXPECT_TRUE(col(sirket1, "EIRS_DEFURL").toString().isEmpty());
    EXPECT_EQ(col(sirket1, "EFATURA_KONNEKTORID").toInt(), 1);
    // Besides the row, the open screen shows the new user name and taxpayer type.
    EXPECT_EQ(form->edtE_FATURA_USERNAME->text(), "firma.kullanici");
    EXPECT_EQ(form->cbMukellefTuru->currentData().toString(), "efatura");
}

// Without the company-data box, the account fields and the tax number are still written. Name,
// address and e-invoice WSDL keep their seeded values.
TEST_F(EGirisYukle, WithoutTheBoxTheCompanyDataStays) {
    api.reply(200, kTamYanit);
    ac(sirket1);
    form->btnEGirisYukleClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"AYARLARINIZ BAŞARIYLA YÜKLENDİ"});
    EXPECT_EQ(col(sirket1, "E_FATURA_USERNAME").toString(), "firma.kullanici");
    EXPECT_EQ(col(sirket1, "VERGINO").toString(), "9876543210");
    EXPECT_EQ(col(sirket1, "SIRKETADI").toString(), "OTURUM ŞİRKETİ");
    EXPECT_EQ(col(sirket1, "ADRES1").toString(), "Eski Adres");
    EXPECT_TRUE(col(sirket1, "EFTR_DEFWSDL").toString().isEmpty());
}

// Each failure shows exactly one message, leaves the watched columns unchanged and returns the
// dataset to Browse rather than leaving it in edit. Every case still reaches the server, so the
// request count equals the number of cases.
TEST_F(EGirisYukle, AFailedFetchWritesNothingAndSaysWhy) {
    const struct {
        const char* name;
        int status;
        QByteArray body;
        QString message;
    } cases[] = {
        {"wrong account", 200, R"({"error":1})", QStringLiteral("Hesap Mail adresi veya şifresi yanlış")},
        {"no efaturauser", 200, R"({"error":0})", kHesapHatali},
        {"efaturauser not an object", 200, R"({"error":0,"efaturauser":null})", kHesapHatali},
        {"not JSON", 200, "<html>bakımda</html>", kHesapHatali},
        {"HTTP error", 500, R"({"error":0})", kYuklenemiyor},
    };
    set(sirket1, "EFTR_LOGINMAIL", "hesap@firma.example"); // nothing to trim: the row stays unedited
    ac(sirket1);
    form->cbFirmaBilgiYukle->setChecked(true);
    const QVariantList before = satir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.records.clear();
        api.reply(c.status, c.body);
        form->btnEGirisYukleClick();
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
        EXPECT_EQ(satir(), before);
        EXPECT_EQ(form->adoSirket->state(), platform::db::Query::State::Browse);
    }
    EXPECT_EQ(api.seen().size(), int(std::size(cases)));
}

// The fetch trims the mail in both the edit and the dataset but does not save it. The column keeps
// its spaces until Kaydet stores what the screen shows.
TEST_F(EGirisYukle, TheTrimmedMailGoesIntoTheRowAsTheScreenShowsIt) {
    api.reply(500, R"({"error":0})");
    ac(sirket1);
    ASSERT_EQ(form->edtEFTR_LOGINMAIL->text(), "  hesap@firma.example ");
    form->btnEGirisYukleClick();
    EXPECT_EQ(dialogs.messages(), QStringList{kYuklenemiyor});
    EXPECT_EQ(form->edtEFTR_LOGINMAIL->text(), "hesap@firma.example");
    EXPECT_EQ(form->adoSirket->value("EFTR_LOGINMAIL").toString(), "hesap@firma.example");
    EXPECT_EQ(col(sirket1, "EFTR_LOGINMAIL").toString(), "  hesap@firma.example ") << "not saved by itself";
    // Saved, the row holds what the screen showed.
    form->btnKaydetClick();
    EXPECT_EQ(col(sirket1, "EFTR_LOGINMAIL").toString(), "hesap@firma.example");
    EXPECT_EQ(form->edtEFTR_LOGINMAIL->text(), "hesap@firma.example");
}

// The opened login password is in the screen only as a password field, and a dashboard page,
// reading the screen through the script bridge, gets nothing of that field.
TEST_F(EGirisYukle, TheOpenedPasswordIsInNoControlAPageCanRead) {
    ac(sirket1);
    ASSERT_EQ(form->edtEFTR_LOGINPASS->text(), "hesap&şifre");
    using namespace platform::browser;
    QObject holder;
    // The holder owns the dispatch objects the bridge creates, and they go with it when the test
    // ends.
    TAutoObjectDispatch* screen = dispatchFor(form.get(), automationClassMap(), &holder);
    ASSERT_NE(screen, nullptr);
    int read = 0;
    for (QObject* c : widgetObjectModel().components(form.get())) {
        const QVariant got = screen->get(c->objectName());
        auto* d = qobject_cast<TAutoObjectDispatch*>(got.value<QObject*>());
        ASSERT_NE(d, nullptr) << c->objectName().toStdString();
        for (const char* member :
             {"Text", "text", "displayText", "placeholderText", "toolTip", "currentText"}) {
            const QVariant v = d->get(QString::fromLatin1(member));
            // Failed reads are not counted but are still checked. Counting successes keeps the
            // loop from passing without reading anything.
            if (!TAutoObjectDispatch::isFailure(v))
                ++read;
            EXPECT_FALSE(v.toString().contains("hesap&şifre"))
                << c->objectName().toStdString() << "." << member;
        }
    }
    // More than 50 successful reads shows the bridge really reached the screen's other controls.
    EXPECT_GT(read, 50) << "the screen's other controls are read";
    const QVariant field = screen->get("edtEFTR_LOGINPASS");
    auto* d = qobject_cast<TAutoObjectDispatch*>(field.value<QObject*>());
    ASSERT_NE(d, nullptr);
    // The password field answers a Text read with a bridge error map instead of a value.
    EXPECT_EQ(d->get("Text").toMap().value("bridgeError").toString(), "'Text' is not available");
}

TEST_F(EGirisYukle, AShortLoginSendsNothing) {
    set(sirket1, "EFTR_LOGINMAIL", " ab ");
    ac(sirket1);
    form->btnEGirisYukleClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Kullanıcı adı ve Şifre geçersiz"});
    EXPECT_TRUE(api.seen().isEmpty());
}

TEST_F(EGirisYukle, AServerWhoseCertificateIsNotTrustedGetsNoPassword) {
    // A second server with the certificate the client does not trust. The TLS handshake fails
    // before any HTTP request, so it records nothing.
    WebApiServer yabanci("test-only-untrusted");
    yabanci.reply(200, kTamYanit);
    ProgramInfo.urlAPIRoot = yabanci.apiRoot();
    ac(sirket1);
    const QVariantList before = satir();
    form->btnEGirisYukleClick();
    // The message is the same as for an HTTP error, and the watched columns are unchanged.
    EXPECT_EQ(dialogs.messages(), QStringList{kYuklenemiyor});
    EXPECT_TRUE(yabanci.seen().isEmpty());
    EXPECT_EQ(satir(), before);
}

TEST_F(EGirisYukle, APlainHttpRootIsRefused) {
    // An http root is refused with an error box before any connection is made, and the fixture's
    // server also receives nothing.
    ProgramInfo.urlAPIRoot = QStringLiteral("http://127.0.0.1:1/api/");
    ac(sirket1);
    form->btnEGirisYukleClick();
    ASSERT_EQ(kutular().size(), 1) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(kutular()[0].type, DialogType::Error);
    EXPECT_TRUE(api.seen().isEmpty());
}

// ---- the integrator login test ---------------------------------------------------------------------

class EFaturaBaglan : public SirketDonemIslem {
protected:
    // The local integrator knows only sirket2's account. sirket1 has its own account, which the
    // integrator refuses, so a login of the session's company fails until the test registers that
    // account.
    void SetUp() override {
        SirketDonemIslem::SetUp();
        testenv::setKurulum(kurulum::EFaturaUygulamaAdi, QStringLiteral("Pendra4"));
        entegrator.setLogin("diger.firma", kDigerSifre, kGizliAnahtar);
        // The session's company has an account of its own; the other company's points at the
        // local integrator.
        set(sirket1, "E_FATURA", true);
        set(sirket1, "E_FATURA_USERNAME", "oturum.firma");
        set(sirket1, "E_FATURA_SIFRE", kayitlisifre::protect(kSirketSifre));
        // The session dataset is reopened after sirket1's columns change, so it sees the new
        // account values.
        ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AktifSirket));
        set(sirket2, "E_FATURA", true);
        set(sirket2, "E_FATURA_USERNAME", "diger.firma");
        set(sirket2, "E_FATURA_SIFRE", kayitlisifre::protect(kDigerSifre));
        set(sirket2, "EFTR_USEWDSL", false);
        set(sirket2, "EFTR_DEFURL", entegrator.serviceUrl());
        fonk.make();
        // Wraps the real login, recording the session globals as they are while the login runs. A
        // test can then show they were not swapped even for the length of the call.
        shell::entryPoints().efaturaUserBagla = [this](const TEFtrConnInfo& a, const QString& u,
                                                       const QString& s) {
            cagridaAdres = EFtrConnInfo;
            cagridaOturum = EFtrSessionID;
            return frmEDM_EFaturaFonk->fnkEDM_UserBagla(a, u, s);
        };
    }
    void TearDown() override {
        // The client form goes first. Any problem the integrator recorded fails the test, unless
        // the test took it with takeProblems.
        fonk.reset();
        EXPECT_TRUE(entegrator.problems().isEmpty()) << entegrator.problems().join('\n').toStdString();
        SirketDonemIslem::TearDown();
    }
    entegratortest::EntegratorTestServer entegrator;
    testenv::ScopedForm<TfrmEDM_EFaturaFonk> fonk{frmEDM_EFaturaFonk};
    // The session's globals as the client found them during the login.
    TEFtrConnInfo cagridaAdres;
    QString cagridaOturum;
};

TEST_F(EFaturaBaglan, AnotherCompanyIsTestedWithItsOwnAccountAndTheSessionStays) {
    const TEFtrConnInfo oturum = EFtrConnInfo;
    ac(sirket2);
    form->btnEFaturaBaglanClick();

    // Exactly one Login, carrying sirket2's user name and password. The password's special
    // characters reach the integrator unchanged.
    const auto logins = entegrator.requests("Login");
    ASSERT_EQ(logins.size(), 1) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(logins[0].element.childText("USER_NAME"), "diger.firma");
    EXPECT_EQ(logins[0].element.childText("PASSWORD"), kDigerSifre);
    const QString issued = entegrator.issuedSession();
    ASSERT_FALSE(issued.isEmpty());
    // The id is a credential: the message shows it masked.
    EXPECT_EQ(dialogs.messages(), QStringList{"E-Dönüşüm Bağlandı :*****\r"});
    EXPECT_FALSE(dialogs.messages().join('|').contains(issued));
    // The session keeps its company's endpoints and login.
    EXPECT_EQ(EFtrSessionID, "OTURUM-ESKI");
    EXPECT_EQ(EFtrConnInfo.cnn_defURL, oturum.cnn_defURL);
    EXPECT_EQ(EFtrConnInfo.cnn_defWSDL, oturum.cnn_defWSDL);
}

// The card's record goes to the client with the call: the session's address and id are never put
// aside for it, not even while the login runs, so nothing else can see another company's service.
TEST_F(EFaturaBaglan, TheTestOfAnotherCompanyNeverTouchesTheSessionsGlobals) {
    const TEFtrConnInfo oturum = EFtrConnInfo;
    ac(sirket2);
    form->btnEFaturaBaglanClick();
    ASSERT_EQ(entegrator.requests("Login").size(), 1) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(dialogs.messages(), QStringList{"E-Dönüşüm Bağlandı :*****\r"});
    // The globals must equal the session's values both as seen inside the login call and after it.
    for (const TEFtrConnInfo* adres : {&cagridaAdres, &EFtrConnInfo}) {
        EXPECT_EQ(adres->cnn_defURL, oturum.cnn_defURL);
        EXPECT_EQ(adres->cnn_defWSDL, oturum.cnn_defWSDL);
        EXPECT_EQ(adres->cnn_UseWSDL, oturum.cnn_UseWSDL);
    }
    EXPECT_EQ(cagridaOturum, "OTURUM-ESKI");
    EXPECT_EQ(EFtrSessionID, "OTURUM-ESKI");
}

TEST_F(EFaturaBaglan, TheSessionsCompanyBindsTheSessionAndAFailureShowsTheReason) {
    set(sirket1, "EFTR_USEWDSL", false);
    set(sirket1, "EFTR_DEFWSDL", entegrator.wsdlUrl());
    set(sirket1, "EFTR_DEFURL", "  " + entegrator.serviceUrl() + " ");
    ac(sirket1);
    form->btnEFaturaBaglanClick(); // the integrator knows only the other company's account
    ASSERT_EQ(entegrator.requests("Login").size(), 1) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(entegrator.requests("Login")[0].element.childText("USER_NAME"), "oturum.firma");
    // Takes the integrator's record of the refused login, so the TearDown check does not fail the
    // test for it.
    entegrator.takeProblems(); // the refused login is the point
    ASSERT_EQ(kutular().size(), 1) << dialogs.messages().join('|').toStdString();
    EXPECT_TRUE(kutular()[0].text.startsWith("E-Dönüşüm Bağlantı Hatası \r"));
    EXPECT_EQ(EFtrConnInfo.cnn_defURL, entegrator.serviceUrl());
    // A failed login leaves the session id as it was.
    EXPECT_EQ(EFtrSessionID, "OTURUM-ESKI");

    // Once the integrator knows this account, the second click succeeds and the session id becomes
    // the one the integrator issued.
    entegrator.setLogin("oturum.firma", kSirketSifre, kGizliAnahtar);
    dialogs.records.clear();
    form->btnEFaturaBaglanClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"E-Dönüşüm Bağlandı :*****\r"});
    EXPECT_EQ(EFtrSessionID, entegrator.issuedSession());
}

TEST_F(EFaturaBaglan, ACompanyWithoutEInvoicingIsOnlySaved) {
    set(sirket2, "E_FATURA", false);
    ac(sirket2);
    yaz(form->edtSIRKETADI, "KAYDEDİLDİ");
    form->btnEFaturaBaglanClick();
    EXPECT_EQ(col(sirket2, "SIRKETADI").toString(), "KAYDEDİLDİ");
    EXPECT_TRUE(entegrator.requests("Login").isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
}

} // namespace
