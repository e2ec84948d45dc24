// The two import forms of the older products as a user drives them (offscreen, scripted dialogs):
// the settings page's buttons opening them, the browse button and its filter, the missing-file
// message, a file that is not the product's Access file, the log growing row by row while the
// start button is off and the window answers, the closing messages, a refused movement reported
// instead of the success message, and a file that crashes the Access library while it is read.

#include "accounts/forms/EskiAktarimGiris.h"
#include "accounts/forms/frmAktarPendra3.h"
#include "accounts/forms/frmAktar_Ostrika.h"
#include "data/common/zvk_fonk.h"
#include "platform/tablesource/MemoryTableSource.h"
#include "platform/tablesource/ProcessTableSource.h"
#include "tests/accounts/forms/FormsFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace accountstest;
using platform::dialogs::ScriptedDialogs;
using platform::tablesource::MemoryTableSource;

namespace {

// Adds to FormsFixture what the import forms need: their entry points, a reader program for Access
// files, and helpers that open a form from the settings page, put in-memory tables behind a form,
// and count the rows of a company-period table so a test can show that nothing was written.
class EskiAktarimFormTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        // The base SetUp stops on a failed assertion and leaves its forms unmade; going on would
        // call into forms that do not exist.
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale();
        // Installed after the base SetUp, because that SetUp resets the entry points before the
        // session opens.
        eskiaktarimgiris::installEntryPoints();
        // The forms read the Access files through the reader the build makes.
        platform::tablesource::setReaderProgramForTests(testenv::readerProgram());
    }
    void TearDown() override {
        // Cleared before the base TearDown so a later test in the same binary does not inherit the
        // reader program.
        platform::tablesource::setReaderProgramForTests(QString());
        FormsFixture::TearDown();
    }

    // The form as the settings page opens it; the modal window is closed at once.
    template <typename Form> Form* ac(QPushButton* button, Form*& global) {
        // Collects the object name of every modal window the click shows, so the test can check
        // that exactly one form opened.
        QStringList acilan;
        // Answering 0 closes the modal window at once, so click() returns while the form still
        // exists.
        dialogs.onModal = [&](QDialog* d) {
            acilan << d->objectName();
            return 0;
        };
        button->click();
        // The handler captures `acilan` by reference; left in place, it would point at a dead
        // local once ac returns.
        dialogs.onModal = nullptr;
        EXPECT_EQ(acilan.size(), 1);
        // Read after the click, because the click is what fills the global form pointer.
        return global;
    }

    // A file that exists, and the given tables behind it instead of an Access file.
    void kaynakVer(EskiAktarimForm& form, const MemoryTableSource& tablolar) {
        // The start button refuses a path that does not exist, so a real one-byte file is written
        // even though its content is never read.
        const QString dosya = prog.file(QStringLiteral("Kasa.data"));
        QFile f(dosya);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        form.edtDosya->setText(dosya);
        // The lambda ignores the path. It captures the tables by value, so each open gets a fresh
        // copy of the same rows.
        form.kaynakAc = [tablolar](const QString&) -> std::unique_ptr<platform::tablesource::TableSource> {
            return std::make_unique<MemoryTableSource>(tablolar);
        };
    }

    // One cash account with code 1 and two movements of that code: 10 in and 4 out. The log then
    // gains three rows after its header, and two movements join to the account.
    static MemoryTableSource ostrika() {
        MemoryTableSource s;
        s.addTable(QStringLiteral("KasaTanim"), {QStringLiteral("KasaKodu"), QStringLiteral("KasaAdi")},
                   {{1, QStringLiteral("AKTARILAN KASA")}});
        s.addTable(QStringLiteral("KasaHareket"),
                   {QStringLiteral("KasaKodu"), QStringLiteral("Tarih"), QStringLiteral("Aciklama"),
                    QStringLiteral("Giren"), QStringLiteral("Cikan"), QStringLiteral("IslemKodu")},
                   {{1, QDateTime(QDate(2020, 1, 2), QTime(0, 0)), QStringLiteral("GİRİŞ"), 10, 0, 0},
                    {1, QDateTime(QDate(2020, 1, 3), QTime(0, 0)), QStringLiteral("ÇIKIŞ"), 0, 4, 1}});
        return s;
    }

    // Card 5 with one movement of CariID 5 (debit 100, credit 40). `aciklama` lets the failure
    // test give the movement a text that the trigger refuses.
    static MemoryTableSource pendra3(const QString& aciklama = QStringLiteral("AÇILIŞ")) {
        MemoryTableSource s;
        s.addTable(QStringLiteral("ChKart"),
                   {QStringLiteral("Sn"), QStringLiteral("CHKODU"), QStringLiteral("CHADI"),
                    QStringLiteral("Unvan"), QStringLiteral("CHADRES"), QStringLiteral("CHADRES1"),
                    QStringLiteral("ILI"), QStringLiteral("ILCE"), QStringLiteral("EVTEL"),
                    QStringLiteral("ISTEL"), QStringLiteral("CEPTEL")},
                   {{5, QStringLiteral("P3-1"), QString(), QStringLiteral("ESKİ CARİ")}});
        s.addTable(QStringLiteral("Hareket"),
                   {QStringLiteral("Sn"), QStringLiteral("CariID"), QStringLiteral("TARIH"),
                    QStringLiteral("ACIKLAMA"), QStringLiteral("BORC"), QStringLiteral("ALACAK")},
                   {{1, 5, QDateTime(QDate(2020, 1, 2), QTime(0, 0)), aciklama, 100, 40}});
        return s;
    }

    // Counts the rows of a company-period table. Taken before and after a run, it shows whether
    // anything was written.
    int satirSayisi(const QString& tablo) const {
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_") + tablo).value(0, "N").toInt();
    }
};

TEST_F(EskiAktarimFormTest, TheSettingsPageButtonsOpenEachFormOnceOwnedByTheSettingsForm) {
    TfrmAktar_Ostrika* ostrikaFormu = ac(FrmAyarlar->btnAktarOstrika, frmAktar_Ostrika);
    ASSERT_NE(ostrikaFormu, nullptr);
    EXPECT_EQ(ostrikaFormu->parent(), FrmAyarlar);
    EXPECT_EQ(dialogs.records.last().kind, ScriptedDialogs::Record::Modal);
    EXPECT_EQ(dialogs.records.last().text, QStringLiteral("frmAktar_Ostrika"));
    // The second press must return the same pointer, not create a new form.
    EXPECT_EQ(ac(FrmAyarlar->btnAktarOstrika, frmAktar_Ostrika), ostrikaFormu) << "one instance for the run";

    TfrmAktarPendra3* pendra3Formu = ac(FrmAyarlar->btnAktarPendra3, frmAktarPendra3);
    ASSERT_NE(pendra3Formu, nullptr);
    EXPECT_EQ(pendra3Formu->parent(), FrmAyarlar);
    EXPECT_EQ(dialogs.records.last().text, QStringLiteral("frmAktarPendra3"));
    // Both forms start with the same button caption and log header.
    for (EskiAktarimForm* f :
         {static_cast<EskiAktarimForm*>(ostrikaFormu), static_cast<EskiAktarimForm*>(pendra3Formu)}) {
        EXPECT_EQ(f->btnAktarimBaslat->text(), QStringLiteral("AKTARMAYI BAŞLAT"));
        EXPECT_EQ(f->mmBilgi->toPlainText(), QStringLiteral("Aktarım Bilgisi"));
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "no \"henüz yok\" message";
}

TEST_F(EskiAktarimFormTest, TheBrowseButtonOffersTheProductsFileAndFillsTheField) {
    TfrmAktar_Ostrika* o = ac(FrmAyarlar->btnAktarOstrika, frmAktar_Ostrika);
    dialogs.files.enqueue(QStringLiteral("/veri/Kasa.data"));
    o->btnDosyaSec->click();
    EXPECT_EQ(dialogs.records.last().kind, ScriptedDialogs::Record::OpenFile);
    // The filter is recorded as given: description and pattern pairs joined by '|'.
    EXPECT_EQ(dialogs.records.last().text, QStringLiteral("Kasa Data Dosyası|Kasa.data|Data Dosyası|*.data"));
    EXPECT_EQ(o->edtDosya->text(), QStringLiteral("/veri/Kasa.data"));
    // A cancelled dialog keeps the field.
    o->btnDosyaSec->click();
    EXPECT_EQ(o->edtDosya->text(), QStringLiteral("/veri/Kasa.data"));

    // The Pendra3 filter has a single pair, naming its fixed file name.
    TfrmAktarPendra3* p = ac(FrmAyarlar->btnAktarPendra3, frmAktarPendra3);
    p->btnDosyaSec->click();
    EXPECT_EQ(dialogs.records.last().text, QStringLiteral("Pendra3 Data Dosyası|Pendra3_Data.mdb"));
}

TEST_F(EskiAktarimFormTest, AMissingFileIsRefusedAndNothingIsWritten) {
    TfrmAktar_Ostrika* o = ac(FrmAyarlar->btnAktarOstrika, frmAktar_Ostrika);
    const int kasalar = satirSayisi(QStringLiteral("KASABANKATANIM"));
    // Three refused inputs give the same message: an empty path, a file in a missing folder, and
    // an existing folder that is not a file.
    for (const QString& dosya : {QString(), prog.file(QStringLiteral("yok/Kasa.data")), prog.path()}) {
        dialogs.records.clear();
        o->edtDosya->setText(dosya);
        o->btnAktarimBaslat->click();
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Kaynak DB yok veya Seçilmemiş.")});
        // A refusal must leave the start button enabled so the user can try again.
        EXPECT_TRUE(o->btnAktarimBaslat->isEnabled());
    }
    EXPECT_EQ(satirSayisi(QStringLiteral("KASABANKATANIM")), kasalar);
}

TEST_F(EskiAktarimFormTest, AFileThatIsNotTheProductsAccessFileIsReportedAndNothingIsWritten) {
    TfrmAktarPendra3* p = ac(FrmAyarlar->btnAktarPendra3, frmAktarPendra3);
    const int kartlar = satirSayisi(QStringLiteral("CHKART"));
    // Not an Access file at all.
    const QString metin = prog.file(QStringLiteral("Pendra3_Data.mdb"));
    QFile f(metin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' make a file that the reader cannot open as an Access file.
    f.write(QByteArray(8192, 'x'));
    f.close();
    p->edtDosya->setText(metin);
    p->btnAktarimBaslat->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    // Only the start is compared, because the rest of the message carries the path.
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Kaynak veri dosyası okunamadı")));
    // A genuine Access file of something else.
    const QString nwind = prog.file(QStringLiteral("nwind.mdb"));
    // A real Access file that lacks the product's ChKart table.
    ASSERT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("jet/nwind.mdb")), nwind));
    dialogs.records.clear();
    p->edtDosya->setText(nwind);
    p->btnAktarimBaslat->click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Kaynak veri dosyasında \"ChKart\" tablosu yok.")});
    EXPECT_EQ(satirSayisi(QStringLiteral("CHKART")), kartlar);
    EXPECT_TRUE(p->btnAktarimBaslat->isEnabled());
}

// The table of the file's own catalog names the row of its usage map at byte 55 of page 2; pointed
// far outside the file it makes libmdb read through a wild pointer. Only the reader ends: the user
// is told the file cannot be read, and nothing is written.
TEST_F(EskiAktarimFormTest, AFileThatCrashesTheAccessLibraryIsUnreadableAndNothingIsWritten) {
    const QString dosya = prog.file(QStringLiteral("Kasa.data"));
    ASSERT_TRUE(QFile::copy(testenv::fixture(QStringLiteral("jet/DateTestDatabase.mdb")), dosya));
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // 2 * 4096 + 55 = 8247: byte 55 of page 2 with 4096-byte pages.
    ASSERT_TRUE(f.seek(2 * 4096 + 55));
    f.write("\xFF", 1);
    f.close();
    // Counted before either form runs, so both runs are checked against the same numbers.
    const int kasalar = satirSayisi(QStringLiteral("KASABANKATANIM"));
    const int kartlar = satirSayisi(QStringLiteral("CHKART"));
    const int hareketler = satirSayisi(QStringLiteral("CARIHAREKET"));
    TfrmAktar_Ostrika* o = ac(FrmAyarlar->btnAktarOstrika, frmAktar_Ostrika);
    TfrmAktarPendra3* p = ac(FrmAyarlar->btnAktarPendra3, frmAktarPendra3);
    // The same file goes through both forms; the trace names the form that failed.
    for (EskiAktarimForm* form : {static_cast<EskiAktarimForm*>(o), static_cast<EskiAktarimForm*>(p)}) {
        SCOPED_TRACE(form->objectName().toStdString());
        // Cleared so that messages() holds only this form's dialogs.
        dialogs.records.clear();
        form->edtDosya->setText(dosya);
        form->btnAktarimBaslat->click();
        EXPECT_EQ(
            dialogs.messages(),
            QStringList{
                QStringLiteral("Kaynak veri dosyası okunamadı (Access veri dosyası değil ya da bozuk):\r") +
                dosya});
        ASSERT_FALSE(dialogs.records.isEmpty());
        EXPECT_EQ(dialogs.records[0].type, platform::dialogs::DialogType::Error);
        EXPECT_TRUE(form->btnAktarimBaslat->isEnabled());
        // The log keeps only its header, because reading failed before any row was added.
        EXPECT_EQ(form->mmBilgi->toPlainText(), QStringLiteral("Aktarım Bilgisi"));
    }
    EXPECT_EQ(satirSayisi(QStringLiteral("KASABANKATANIM")), kasalar);
    EXPECT_EQ(satirSayisi(QStringLiteral("CHKART")), kartlar);
    EXPECT_EQ(satirSayisi(QStringLiteral("CARIHAREKET")), hareketler);
}

TEST_F(EskiAktarimFormTest, TheLogGrowsRowByRowWhileTheStartButtonIsOffAndTheWindowAnswers) {
    TfrmAktar_Ostrika* o = ac(FrmAyarlar->btnAktarOstrika, frmAktar_Ostrika);
    kaynakVer(*o, ostrika());
    // Shown, so that reject() would really hide it and isVisible() has a meaning.
    o->show();
    // What a user would see between the rows: a timer due at once runs while the import works.
    QList<int> satirlar;
    bool dugmeAcik = true;
    bool kapandi = false;
    // A zero-delay timer fires only when events are processed. If the import never processes them,
    // `satirlar` stays empty and the assertion below fails.
    QTimer::singleShot(0, o, [&] {
        satirlar << o->mmBilgi->blockCount();
        dugmeAcik = o->btnAktarimBaslat->isEnabled();
        // Closing while the import runs must be refused; `kapandi` records whether the window hid.
        o->reject();
        kapandi = !o->isVisible();
        o->btnAktarimBaslat->click(); // a second press while it runs does nothing
    });
    o->btnAktarimBaslat->click();
    ASSERT_EQ(satirlar.size(), 1) << "no events were processed while the import ran";
    EXPECT_GE(satirlar[0], 1);
    // The finished log has four blocks (header plus three rows). A count of 1 to 3 shows the timer
    // saw the log part-way through.
    EXPECT_LT(satirlar[0], 4);
    EXPECT_FALSE(dugmeAcik);
    EXPECT_FALSE(kapandi) << "the window closed while the import ran";
    EXPECT_EQ(o->mmBilgi->toPlainText().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Aktarım Bilgisi"), QStringLiteral("AKTARILAN KASA- Kasa Eklendi"),
                           QStringLiteral("GİRİŞ- Kasa Hareketi Eklendi"),
                           QStringLiteral("ÇIKIŞ- Kasa Hareketi Eklendi")}));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("İŞLEM TAMAMLANDI")});
    EXPECT_TRUE(o->btnAktarimBaslat->isEnabled());
    // Both imported movements must carry the key of the newly added account, found by its name.
    EXPECT_EQ(sql(QStringLiteral(
                      "SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET H INNER JOIN qb_1_1_KASABANKATANIM K "
                      "ON H.KASABANKAID=K.KASABANKAID WHERE K.KASABANKAADI='AKTARILAN KASA'"))
                  .value(0, "N")
                  .toInt(),
              2);
    // Hidden so that the shown window does not outlive the test.
    o->hide();
}

TEST_F(EskiAktarimFormTest, Pendra3ClosesWithItsMessageAndAFailureIsReportedInstead) {
    TfrmAktarPendra3* p = ac(FrmAyarlar->btnAktarPendra3, frmAktarPendra3);
    kaynakVer(*p, pendra3());
    p->btnAktarimBaslat->click();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Kayıtlar Aktarıldı.")});
    EXPECT_TRUE(p->mmBilgi->toPlainText().contains(QStringLiteral("ESKİ CARİ = Cari Hesap Aktarıldı! ")));
    EXPECT_TRUE(
        p->mmBilgi->toPlainText().contains(QStringLiteral("#Hareket# AÇILIŞ # Borc   :100 # Alacak :40")));

    // The trigger aborts any movement insert whose ACIKLAMA is 'RED', so the second import fails
    // on its movement after the card was added.
    conn().execute(
        QStringLiteral("CREATE TRIGGER HAREKET_RED BEFORE INSERT ON qb_1_1_CARIHAREKET "
                       "WHEN NEW.ACIKLAMA = 'RED' BEGIN SELECT RAISE(ABORT, 'hareket reddedildi'); END"));
    // Counted after the first import. An equal count afterwards shows that the refused run's card
    // was not kept either.
    const int kartlar = satirSayisi(QStringLiteral("CHKART"));
    kaynakVer(*p, pendra3(QStringLiteral("RED")));
    dialogs.records.clear();
    p->btnAktarimBaslat->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The trigger's own text reaches the user, in place of the success message.
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("hareket reddedildi")))
        << dialogs.messages()[0].toStdString();
    EXPECT_EQ(dialogs.records[0].type, platform::dialogs::DialogType::Error);
    EXPECT_EQ(satirSayisi(QStringLiteral("CHKART")), kartlar);
    EXPECT_TRUE(p->btnAktarimBaslat->isEnabled());
}

} // namespace
