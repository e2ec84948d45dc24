// The account card as a user drives it, on the real schema through the real connection: the title
// check, the duplicate questions and their two settings, "Evet" taking over the existing card, the
// opening balance with its checks and rules, the title cascade, the balances tab, the code counter,
// groups, the picture, the print through the report host, the keys, and a new user's first card.

#include "accounts/forms/frmCariEkleDuzelt.h"
#include "data/common/zvk_fonk.h"
#include "platform/db/Connection.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/TypedAmount.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/StatementFaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

using accountstest::FormsFixture;
using accountstest::kSimdi;
using platform::db::Params;
using platform::db::RecordSet;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;
using platform::dialogs::ScriptedDialogs;

// The exact text of the refusal for an empty or blank title. The first test compares the whole
// message list to it, so any wording change shows up there.
const QString kUnvanBos = QStringLiteral("Cari Ünvan Boş veya Olası gerekenden Küçük");
// The question asked once the opening-balance button has saved the card. Every opening-balance
// case expects it as the first message and answers it from dialogs.answers.
const QString kDevirSoru = QStringLiteral(
    "Cari Hesap Kartı Başarıyla Kaydedildi. \rBu Cari Hesaba Borç Alacak Bakiyesi eklemek istiyor musunuz?");

// Each test gets fresh helper forms and a fresh card form on top of FormsFixture's database, clock
// and scripted dialogs. All of them are torn down again after the test.
class CariKart : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        // Creating forms without the base fixture's connection would only add noise to an already
        // fatal failure, so setup stops here.
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale(); // as the program's start does
        // The helper forms reached from the card's buttons are made before the card, and TearDown
        // resets them in the opposite order. This means the card is always gone before any form it
        // could still point at.
        grupList.make();
        doviz.make();
        upload.make();
        yazdir.make();
        form.make();
    }

    void TearDown() override {
        // The card form goes first, mirroring SetUp, before the base fixture drops the database.
        form.reset();
        yazdir.reset();
        upload.reset();
        doviz.reset();
        grupList.reset();
        FormsFixture::TearDown();
    }

    // Opens the card and runs `user` while it is up, as the user would act on the shown form.
    tfCariInfo ac(int cariId, tfFormAcIT mod, const std::function<void(TfrmCariEkleDuzelt&)>& user) {
        // A marker is put in a field the card does not own. The check after fnk_ShowForm then
        // shows that the form writes back only its own fields of the caller's struct.
        tfCariInfo out;
        out.ck_VergiNo = QStringLiteral("çağıranın");
        bool shown = false;
        // Every modal dialog passes through this hook. Only the card form itself runs `user`; any
        // other modal dialog returns at once with 0.
        dialogs.onModal = [&](QDialog* d) {
            if (d == form.get()) {
                shown = true;
                user(*form);
            }
            return 0;
        };
        // fnk_ShowForm blocks in the card's modal loop, and `user` runs inside it. When the call
        // returns the card has closed, and `out` holds whatever it handed back.
        form->fnk_ShowForm(cariId, mod, out);
        // Stays false if fnk_ShowForm returned without ever showing the card, in which case
        // nothing in `user` was checked.
        EXPECT_TRUE(shown);
        EXPECT_EQ(out.ck_VergiNo, QStringLiteral("çağıranın")); // the caller's other fields stay
        // Cleared so that a later call, or a test's own hook, never runs a lambda holding this
        // call's dead references.
        dialogs.onModal = nullptr;
        return out;
    }

    // Typing into an editor, one key press per character (Turkish letters included).
    static void yaz(QLineEdit* edit, const QString& text) {
        // Clearing through the editor's own selection and Delete key keeps its validators, mask
        // and maxLength in play, just as for a user.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar ch : text) {
            // The key code is unknown, but the event carries the character as text. QLineEdit
            // inserts that text whatever the keyboard layout, so letters like ş or İ arrive
            // intact. An empty string only clears the editor.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &release);
        }
    }

    int cariSayisi() const {
        // Counts every card row, deleted and old ones included, so the tests compare totals before
        // and after an action rather than absolute numbers.
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CHKART")).value(0, 0).toInt();
    }
    RecordSet hareketler(int cariId) const {
        // Ordered by id, so row 0 is always the earliest movement posted for the account.
        return sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE CARIID=:C ORDER BY CARIHAREKETID"),
                   {{QStringLiteral("C"), cariId}});
    }
    QVariant kart(int cariId, const char* column) const {
        // Reads the single card row through the fixture's row() helper and returns one column of
        // its first row.
        return row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), cariId)
            .value(0, QString::fromLatin1(column));
    }

    // make() in SetUp and reset() in TearDown bound each form's lifetime to one test.
    testenv::ScopedForm<TfrmGrupList> grupList{frmGrupList};
    testenv::ScopedForm<TfrmDovizBirimList> doviz{frmDovizBirimList};
    testenv::ScopedForm<TfrmUploadResim> upload{frmUploadResim};
    testenv::ScopedForm<TFrmYazdirDizayn> yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmCariEkleDuzelt> form{frmCariEkleDuzelt};
};

TEST_F(CariKart, ANewCardIsSavedWithItsStampAndAnEmptyTitleIsRefused) {
    // A null title and a blank one are both refused in the same way, so both run through the same
    // loop.
    for (const QString& bos : {QString(), QStringLiteral("   ")}) {
        dialogs.records.clear();
        const int once = cariSayisi();
        const tfCariInfo out = ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
            // A new card opens with a default title, and its balances tab is hidden because there
            // is nothing to sum yet.
            EXPECT_EQ(f.edtUNVAN->text(), QStringLiteral("YENİ HESAP"));
            EXPECT_FALSE(f.pcGiris->isTabVisible(f.pcGiris->indexOf(f.tsBakiyeler)));
            yaz(f.edtUNVAN, bos);
            f.btnKaydet->click();
            // The refusal keeps the user on the entry page instead of moving on to the result
            // page.
            EXPECT_EQ(f.pcCariKart->currentWidget(), f.tsGiris);
        });
        EXPECT_EQ(dialogs.messages(), QStringList{kUnvanBos});
        EXPECT_EQ(cariSayisi(), once);
        // Nothing was saved, so the form hands back no id.
        EXPECT_EQ(out.ck_CariID, 0);
    }

    const tfCariInfo out = ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
        yaz(f.edtUNVAN, QStringLiteral("Işık Gıda"));
        yaz(f.edtADRES1, QStringLiteral("Çarşı Cad. 5"));
        // F5 pressed inside an editor saves just as the save button does, and then switches to the
        // result page showing the saved title.
        QTest::keyClick(f.edtADRES1, Qt::Key_F5);
        EXPECT_EQ(f.pcCariKart->currentWidget(), f.tsSonuc);
        EXPECT_EQ(f.edtSonucUNVAN->text(), QStringLiteral("Işık Gıda"));
    });
    ASSERT_GT(out.ck_CariID, 0);
    EXPECT_EQ(out.ck_Unvan, QStringLiteral("Işık Gıda"));
    EXPECT_EQ(out.ck_Adres, QStringLiteral("Çarşı Cad. 5"));
    EXPECT_EQ(kart(out.ck_CariID, "UNVAN").toString(), QStringLiteral("Işık Gıda"));
    // A new card is stored with account type 0.
    EXPECT_EQ(kart(out.ck_CariID, "CARIHESAPTURID").toInt(), 0);
    // The movement stamp is set from the fixture's clock on the first save.
    EXPECT_EQ(kart(out.ck_CariID, "LASTUPDATE_HAREKET").toDateTime(), kSimdi);
}

// A TCKN or VKN whose check digits fail is warned about before the save, and the card is saved
// with it all the same; a right one, or a text of another length, says nothing.
TEST_F(CariKart, AWrongCheckDigitIsWarnedAboutAndTheCardIsSavedAnyway) {
    // Four cases: a TCKN and VKN pair that passes, a TCKN whose last digit is off, a VKN whose
    // last digit is off, and numbers of lengths 5 and 9 that are not checked at all.
    const struct {
        const char* tckn;
        const char* vkn;
        QStringList uyarilar;
    } cases[] = {
        {"10000000146", "1234567890", {}},
        {"10000000147",
         "1234567890",
         {"T.C. Kimlik No 10000000147 geçerli görünmüyor (kontrol hanesi tutmuyor).\r"
          "Numarayı kontrol edin; kayıt yine de yapılacak."}},
        {"",
         "1234567891",
         {"Vergi No 1234567891 geçerli görünmüyor (kontrol hanesi tutmuyor).\r"
          "Numarayı kontrol edin; kayıt yine de yapılacak."}},
        {"12345", "123456789", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tckn);
        dialogs.records.clear();
        // Each case saves a new card. A warning must never stop the save, so the result page is
        // expected every time.
        const tfCariInfo out = ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
            yaz(f.edtUNVAN, QStringLiteral("Kontrol Hanesi"));
            yaz(f.edtTCKIMLIK, QString::fromLatin1(c.tckn));
            yaz(f.edtVERGINO, QString::fromLatin1(c.vkn));
            f.btnKaydet->click();
            EXPECT_EQ(f.pcCariKart->currentWidget(), f.tsSonuc) << "saved after the warning";
        });
        QStringList uyarilar;
        // Only warning-type records are gathered, so any information or question dialog during the
        // save does not disturb the comparison.
        for (const auto& r : dialogs.records)
            if (r.type == platform::dialogs::DialogType::Warning)
                uyarilar << r.text;
        EXPECT_EQ(uyarilar, c.uyarilar);
        ASSERT_GT(out.ck_CariID, 0);
        // A number that failed its check is still stored exactly as typed.
        EXPECT_EQ(kart(out.ck_CariID, "TCKIMLIK").toString(), QString::fromLatin1(c.tckn));
        EXPECT_EQ(kart(out.ck_CariID, "VERGINO").toString(), QString::fromLatin1(c.vkn));
    }
}

// The card's text editors, and the opening balance's, stop at their columns' widths.
TEST_F(CariKart, TextEditorsStopAtTheirColumnsWidth) {
    const int cari = addCari(QStringLiteral("GENİŞLİK"));
    // The queued Yes answers kDevirSoru. The opening-balance button saves the card, asks that
    // question, and on Yes opens the balance page, whose two text editors are checked as well.
    dialogs.answers.enqueue(mrYes);
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        const QList<std::tuple<QLineEdit*, const char*, const char*>> editors{
            {f.edtCHKODUTXT, "CHKART", "CHKODUTXT"},
            {f.edtTCKIMLIK, "CHKART", "TCKIMLIK"},
            {f.edtUNVAN, "CHKART", "UNVAN"},
            {f.edtADRES1, "CHKART", "ADRES1"},
            {f.edtSEHIR1, "CHKART", "SEHIR1"},
            {f.edtILCE1, "CHKART", "ILCE1"},
            {f.edtPOSTAKODU, "CHKART", "POSTAKODU"},
            {f.edtTEL1, "CHKART", "TEL1"},
            {f.edtTEL3, "CHKART", "TEL3"},
            {f.edtTEL4, "CHKART", "TEL4"},
            {f.edtVERGIDAIRESI, "CHKART", "VERGIDAIRESI"},
            {f.edtVERGINO, "CHKART", "VERGINO"},
            {f.edtEPOSTA, "CHKART", "EPOSTA"},
            {f.edtYETKILI, "CHKART", "YETKILI"},
            {f.edtOZELKOD1, "CHKART", "OZELKOD1"},
            {f.edtOZELKOD2, "CHKART", "OZELKOD2"},
            {f.edtOZELKOD3, "CHKART", "OZELKOD3"},
            {f.edtEKACIKLAMA, "CHKART", "EKACIKLAMA"},
            {f.edtDevirEVRAKNO, "CARIHAREKET", "EVRAKNO"},
            {f.edtDevirACIKLAMA, "CARIHAREKET", "ACIKLAMA"}};
        // The balance page has to be the current one before its editors are compared.
        f.btnDevirBakiyeEkle->click();
        ASSERT_EQ(f.pcCariKart->currentWidget(), f.tsDevirBakiye);
        for (const auto& [editor, table, column] : editors) {
            // The width comes from the live schema, so the expected limits follow any schema
            // change. Zero would mean the column was not found.
            const int width = schemaWidth(QString::fromLatin1(table), QString::fromLatin1(column));
            ASSERT_GT(width, 0) << column;
            EXPECT_EQ(editor->maxLength(), width) << editor->objectName().toStdString();
        }
        // The mobile number keeps its mask, which sets its own length.
        EXPECT_FALSE(f.edtTEL2->inputMask().isEmpty());
    });
}

// Typed past its width, the title stops at it and is saved as the editor kept it.
TEST_F(CariKart, TypingPastTheWidthStopsAtItAndSavesTheKeptText) {
    // A title of exactly the column's width, built from a non-ASCII letter. The limit is therefore
    // also exercised for text whose UTF-8 form is longer than its character count.
    const QString kept(schemaWidth(QStringLiteral("CHKART"), QStringLiteral("UNVAN")), QChar(0x015E));
    ASSERT_FALSE(kept.isEmpty());
    const tfCariInfo out = ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
        // The five extra letters are dropped by maxLength while typing, so the editor keeps only
        // the first `width` characters.
        yaz(f.edtUNVAN, kept + QStringLiteral("FAZLA"));
        EXPECT_EQ(f.edtUNVAN->text(), kept);
        f.btnKaydet->click();
        EXPECT_EQ(f.pcCariKart->currentWidget(), f.tsSonuc);
    });
    ASSERT_GT(out.ck_CariID, 0);
    EXPECT_EQ(kart(out.ck_CariID, "UNVAN").toString(), kept);
    // The full-width title passes the title check and saves with no dialog at all.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CariKart, LeavingACheckedEditorAsksAboutALiveDuplicateOnly) {
    // One live card carries a code, a title, a TCKN and a VKN. The next two carry a VKN and a
    // TCKN, but one is marked old and the other deleted, so they must never match.
    const int mevcut = addCari(QStringLiteral("ŞİŞLİ GIDA"), QStringLiteral("C-1"), QStringLiteral("TRY"),
                               {{QStringLiteral("TCKIMLIK"), QStringLiteral("11111111111")},
                                {QStringLiteral("VERGINO"), QStringLiteral("2222222222")}});
    addCari(QStringLiteral("ESKİ FİRMA"), QStringLiteral("E-1"), QStringLiteral("TRY"),
            {{QStringLiteral("ESKICARI"), true}, {QStringLiteral("VERGINO"), QStringLiteral("3333333333")}});
    addCari(QStringLiteral("SİLİNEN FİRMA"), QStringLiteral("S-1"), QStringLiteral("TRY"),
            {{QStringLiteral("SILINDI"), true}, {QStringLiteral("TCKIMLIK"), QStringLiteral("44444444444")}});
    // This card's VKN is emptied. If blank editors were compared, an empty or blank VKN editor
    // would find this card, and the last two cases would then show a question.
    const int vergisiz = addCari(QStringLiteral("VERGİSİZ"), QStringLiteral("V-0"));
    exec(QStringLiteral("UPDATE qb_1_1_CHKART SET VERGINO='' WHERE CARIID=:C"),
         {{QStringLiteral("C"), vergisiz}});
    Q_UNUSED(mevcut)
    const QString soru =
        QStringLiteral("ŞİŞLİ GIDA İsimli Cari Kart ZATEN Kaydedilmiş!\rBU KAYDI DÜZELTMEK İSTER "
                       "MİSİNİZ?");
    struct Case {
        // A pointer to member lets one table pick the editor on the form instance that each
        // iteration opens.
        QLineEdit* TfrmCariEkleDuzelt::*editor;
        QString typed;
        bool ayniKod, ayniUnvan; // the two settings
        QString question;        // "" : nothing is asked
    };
    // With both settings off, a code padded with spaces still matches, and the title matches
    // whatever the letter case (Turkish letters included). Each question starts with what matched,
    // except a title match, which is asked with the bare question.
    const Case cases[] = {
        {&TfrmCariEkleDuzelt::edtCHKODUTXT, QStringLiteral("C-1"), false, false,
         QStringLiteral("Kodu :C-1 \r") + soru},
        {&TfrmCariEkleDuzelt::edtCHKODUTXT, QStringLiteral(" C-1 "), false, false,
         QStringLiteral("Kodu :C-1 \r") + soru},
        {&TfrmCariEkleDuzelt::edtUNVAN, QStringLiteral("şişli gıda"), false, false, soru},
        {&TfrmCariEkleDuzelt::edtTCKIMLIK, QStringLiteral("11111111111"), false, false,
         QStringLiteral("TCKimlik :11111111111 \r") + soru},
        {&TfrmCariEkleDuzelt::edtVERGINO, QStringLiteral("2222222222"), false, false,
         QStringLiteral("Vergi No :2222222222\r") + soru},
        // both settings ticked: only the national id and the tax number are compared
        {&TfrmCariEkleDuzelt::edtCHKODUTXT, QStringLiteral("C-1"), true, true, QString()},
        {&TfrmCariEkleDuzelt::edtUNVAN, QStringLiteral("ŞİŞLİ GIDA"), true, true, QString()},
        {&TfrmCariEkleDuzelt::edtTCKIMLIK, QStringLiteral("11111111111"), true, true,
         QStringLiteral("TCKimlik :11111111111 \r") + soru},
        {&TfrmCariEkleDuzelt::edtVERGINO, QStringLiteral("2222222222"), true, true,
         QStringLiteral("Vergi No :2222222222\r") + soru},
        // old and deleted cards never count; neither does an empty editor
        {&TfrmCariEkleDuzelt::edtVERGINO, QStringLiteral("3333333333"), false, false, QString()},
        {&TfrmCariEkleDuzelt::edtTCKIMLIK, QStringLiteral("44444444444"), false, false, QString()},
        {&TfrmCariEkleDuzelt::edtCHKODUTXT, QString(), false, false, QString()},
        {&TfrmCariEkleDuzelt::edtVERGINO, QStringLiteral("   "), false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Both settings are written to the store before the card opens for this case.
        shell::ayarStore().setFlag(shell::ayarkey::cariayar_AyniChKoduGirilebilir, c.ayniKod);
        shell::ayarStore().setFlag(shell::ayarkey::cariayar_AyniUnvanGirilebilir, c.ayniUnvan);
        dialogs.records.clear();
        dialogs.answers.clear();
        // One No is queued. Cases that ask nothing leave it unused, and the clear at the top of
        // the next iteration drops it.
        dialogs.answers.enqueue(mrNo);
        ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
            QLineEdit* editor = f.*(c.editor);
            yaz(editor, c.typed);
            // Emitted directly because the editor of an unshown form may never have had focus to
            // lose.
            emit editor->editingFinished();
            // "Hayır" keeps what was typed on the new card
            EXPECT_EQ(editor->text(), c.typed);
            EXPECT_EQ(f.fdCariKart->state(), platform::db::Query::State::Insert);
        });
        // Cases with an empty question must show no dialog at all.
        EXPECT_EQ(dialogs.messages(), c.question.isEmpty() ? QStringList() : QStringList{c.question});
        if (!c.question.isEmpty()) {
            const auto ask =
                std::find_if(dialogs.records.cbegin(), dialogs.records.cend(),
                             [](const auto& r) { return r.kind == ScriptedDialogs::Record::Ask; });
            ASSERT_NE(ask, dialogs.records.cend());
            EXPECT_EQ(ask->type, platform::dialogs::DialogType::Warning);
            EXPECT_EQ(ask->captions, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
        }
    }
}

TEST_F(CariKart, TheCardItselfIsNoDuplicateAndAClosedQuestionKeepsWhatWasTyped) {
    const int mevcut = addCari(QStringLiteral("ŞİŞLİ GIDA"), QStringLiteral("C-1"));
    // A card's own code and title compared against the table would match itself. Leaving those
    // editors on an existing card therefore must ask nothing.
    ac(mevcut, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        emit f.edtCHKODUTXT->editingFinished();
        emit f.edtUNVAN->editingFinished();
    });
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // With no answer queued, the question counts as closed with no answer, and that behaves like
    // No.
    dialogs.answers.clear(); // the question is closed without an answer
    ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
        yaz(f.edtUNVAN, QStringLiteral("ŞİŞLİ GIDA"));
        emit f.edtUNVAN->editingFinished();
        // The duplicate question has been shown once while the form is still open.
        EXPECT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(f.fdCariKart->state(), platform::db::Query::State::Insert);
        // No id label: the existing card was not loaded over the new one.
        EXPECT_EQ(f.lblCARIID->text(), QString());
    });
}

TEST_F(CariKart, EvetTakesOverTheExistingCardAndASaveUpdatesIt) {
    const int mevcut = addCari(QStringLiteral("ŞİŞLİ GIDA"), QStringLiteral("C-1"), QStringLiteral("TRY"),
                               {{QStringLiteral("VERGINO"), QStringLiteral("2222222222")},
                                {QStringLiteral("ADRES1"), QStringLiteral("Eski Adres")}});
    // The card count before, so the save can be shown to update the found card rather than insert
    // a second one.
    const int once = cariSayisi();
    dialogs.answers.clear();
    dialogs.answers.enqueue(mrYes);
    // The title typed first is overwritten once Evet loads the existing card's stored values and
    // id into the form.
    const tfCariInfo out = ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
        yaz(f.edtUNVAN, QStringLiteral("Yazılan Yeni"));
        yaz(f.edtVERGINO, QStringLiteral("2222222222"));
        emit f.edtVERGINO->editingFinished();
        EXPECT_EQ(f.edtUNVAN->text(), QStringLiteral("ŞİŞLİ GIDA"));
        EXPECT_EQ(f.edtCHKODUTXT->text(), QStringLiteral("C-1"));
        EXPECT_EQ(f.lblCARIID->text(), QString::number(mevcut));
        yaz(f.edtADRES1, QStringLiteral("Yeni Adres"));
        // This save goes to the taken-over card, so the new address lands on it while its stored
        // title is kept.
        f.btnKaydet->click();
    });
    EXPECT_EQ(cariSayisi(), once);
    EXPECT_EQ(out.ck_CariID, mevcut);
    EXPECT_EQ(kart(mevcut, "ADRES1").toString(), QStringLiteral("Yeni Adres"));
    EXPECT_EQ(kart(mevcut, "UNVAN").toString(), QStringLiteral("ŞİŞLİ GIDA"));
}

TEST_F(CariKart, TheCardNeverReadsOrWritesThePasswords) {
    const int cari = addCari(QStringLiteral("KASİYERLİ"), {}, QStringLiteral("TRY"),
                             {{QStringLiteral("KASIYER_PASSWORD"), QStringLiteral("k-gizli")},
                              {QStringLiteral("WEB_SIFRE"), QStringLiteral("w-gizli")}});
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        // The form's query leaves both password columns out but keeps the cashier user name.
        // Because of this a save cannot overwrite the stored secrets.
        EXPECT_FALSE(f.fdCariKart->hasField(QStringLiteral("KASIYER_PASSWORD")));
        EXPECT_FALSE(f.fdCariKart->hasField(QStringLiteral("WEB_SIFRE")));
        EXPECT_TRUE(f.fdCariKart->hasField(QStringLiteral("KASIYER_USERNAME")));
        // The query text itself is checked, case-insensitively, so the column cannot reach the
        // form under another alias either.
        EXPECT_FALSE(f.fdCariKart->sql().contains(QStringLiteral("SIFRE"), Qt::CaseInsensitive));
        yaz(f.edtUNVAN, QStringLiteral("KASİYERLİ 2"));
        f.btnKaydet->click();
    });
    EXPECT_EQ(kart(cari, "UNVAN").toString(), QStringLiteral("KASİYERLİ 2"));
    // After a save of another field, both secret columns still hold the values added with the
    // card.
    EXPECT_EQ(kart(cari, "KASIYER_PASSWORD").toString(), QStringLiteral("k-gizli"));
    EXPECT_EQ(kart(cari, "WEB_SIFRE").toString(), QStringLiteral("w-gizli"));
}

TEST_F(CariKart, TheCellPhoneIsShownInItsMaskAndStoredAsDigits) {
    const int cari = addCari(QStringLiteral("CEPLİ"), {}, QStringLiteral("TRY"),
                             {{QStringLiteral("TEL2"), QStringLiteral("05321234567")}});
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        // Eleven stored digits are shown through the editor's input mask, with its brackets and
        // dash.
        EXPECT_EQ(f.edtTEL2->text(), QStringLiteral("0(532)123-4567"));
        EXPECT_EQ(f.edtTEL2->toolTip(), QStringLiteral("SMS gönderme hizmetlerinde bu numara kullanılır."));
        f.edtTEL2->setFocus();
        f.edtTEL2->selectAll();
        QTest::keyClick(f.edtTEL2, Qt::Key_Delete);
        // After clearing a masked editor the cursor can be left past the first slot. Home puts it
        // back so the eleven digits fill the mask from its start.
        QTest::keyClick(f.edtTEL2, Qt::Key_Home);
        QTest::keyClicks(f.edtTEL2, QStringLiteral("05419876543"));
        f.btnKaydet->click();
    });
    // The mask characters are stripped on save, so only the digits are stored.
    EXPECT_EQ(kart(cari, "TEL2").toString(), QStringLiteral("05419876543"));
}

TEST_F(CariKart, AMissingCardToEditSaysSoAndOpensEmpty) {
    // No card with this id was added, so the edit finds nothing and opens with an empty dataset
    // and an empty title.
    ac(9999, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        EXPECT_TRUE(f.edtUNVAN->text().isEmpty());
        EXPECT_TRUE(f.fdCariKart->isEmpty());
    });
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Düzeltilecek Kayıt Bulunamadı")});
}

TEST_F(CariKart, OpeningBalanceChecksItsAmountAndFollowsThePostingRules) {
    // The limit message comes from the same helper the form uses, so the expected text follows its
    // wording.
    const QString kTutarSiniri = platform::locale::amountLimitMessage(platform::locale::kAmountLimit);
    struct Case {
        QString kartPB;
        QString tutar;
        bool alacak;
        QString message; // "" : posted
        double borc, alacakTutar;
        QString pb;
    };
    // An empty card currency, and the code "U", both post in TRY. 1.200 reads as twelve hundred
    // because the dot is the thousands separator. A negative debit is stored as a negative BORC.
    // The largest amount just under the limit still posts.
    const Case cases[] = {
        {QStringLiteral("TRY"),
         QStringLiteral("0"),
         false,
         QStringLiteral("Tutar Sıfır Girdiniz."),
         0,
         0,
         {}},
        {QStringLiteral("TRY"), QString(), true, QStringLiteral("Tutar Sıfır Girdiniz."), 0, 0, {}},
        {QStringLiteral("TRY"), QStringLiteral("-150,50"), false, {}, -150.5, 0, QStringLiteral("TRY")},
        {QStringLiteral("USD"), QStringLiteral("1.200"), true, {}, 0, 1200, QStringLiteral("USD")},
        {QString(), QStringLiteral("10"), false, {}, 10, 0, QStringLiteral("TRY")},
        {QStringLiteral("U"), QStringLiteral("10"), true, {}, 0, 10, QStringLiteral("TRY")},
        // From 10^13 on a double no longer holds the kuruş; two such amounts make an infinite balance.
        {QStringLiteral("TRY"), QStringLiteral("1E21"), false, kTutarSiniri, 0, 0, {}},
        {QStringLiteral("TRY"), QStringLiteral("-10.000.000.000.000"), true, kTutarSiniri, 0, 0, {}},
        {QStringLiteral("TRY"),
         QStringLiteral("9.999.999.999.999,99"),
         true,
         {},
         0,
         9999999999999.99,
         QStringLiteral("TRY")},
    };
    // The log row count before any posting, compared again at the end.
    const int loglar = logRows().rows.size();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kartPB + " " + c.tutar).toStdString());
        // Each card gets a title that includes its amount. The cards stay distinct, and the
        // movement's title can be checked as copied from the card.
        const int cari = addCari(QStringLiteral("DEVİRLİ ") + c.tutar, {}, c.kartPB);
        dialogs.records.clear();
        dialogs.answers.clear();
        // Yes to kDevirSoru, so every case reaches the balance page.
        dialogs.answers.enqueue(mrYes);
        ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
            f.btnDevirBakiyeEkle->click();
            ASSERT_EQ(f.pcCariKart->currentWidget(), f.tsDevirBakiye);
            // The balance page opens with the default description, the debit side chosen, and
            // today's date from the fixture's clock.
            EXPECT_EQ(f.edtDevirACIKLAMA->text(), QStringLiteral("DEVİR HAREKETİ"));
            EXPECT_TRUE(f.rbBorc->isChecked());
            EXPECT_EQ(f.dtDevirTARIH->date(), kSimdi.date());
            if (c.alacak)
                f.rbAlacak->click();
            yaz(f.edtDevirTUTAR, c.tutar);
            f.btnDevirKaydet->click();
            // A refused amount keeps the user on the balance page; a posted one moves on to the
            // result page.
            EXPECT_EQ(f.pcCariKart->currentWidget(), c.message.isEmpty() ? f.tsSonuc : f.tsDevirBakiye);
        });
        // The expected dialogs are the question first, then the refusal when there is one.
        QStringList expected{kDevirSoru};
        if (!c.message.isEmpty())
            expected << c.message;
        EXPECT_EQ(dialogs.messages(), expected);
        const RecordSet h = hareketler(cari);
        if (!c.message.isEmpty()) {
            // A refused amount posts no movement at all.
            EXPECT_EQ(h.rows.size(), 0);
            continue;
        }
        ASSERT_EQ(h.rows.size(), 1);
        EXPECT_DOUBLE_EQ(h.value(0, "BORC").toDouble(), c.borc);
        EXPECT_DOUBLE_EQ(h.value(0, "ALACAK").toDouble(), c.alacakTutar);
        // TUTAR carries whichever side was filled, since the other side is always 0. For example,
        // -150,50 as a debit gives BORC -150.5, ALACAK 0 and TUTAR -150.5.
        EXPECT_DOUBLE_EQ(h.value(0, "TUTAR").toDouble(), c.borc + c.alacakTutar);
        // The side is also recorded as a code: 1 for credit, 0 for debit.
        EXPECT_EQ(h.value(0, "ISLEMKODU").toInt(), c.alacak ? 1 : 0);
        EXPECT_EQ(h.value(0, "PARABIRIMID").toString(), c.pb);
        EXPECT_EQ(h.value(0, "ACIKLAMA").toString(), QStringLiteral("DEVİR HAREKETİ"));
        EXPECT_EQ(h.value(0, "UNVAN").toString(), QStringLiteral("DEVİRLİ ") + c.tutar);
        EXPECT_EQ(h.value(0, "HAREKETTURKODU").toInt(), 0);
        EXPECT_EQ(h.value(0, "ODEMEKODU").toInt(), 0);
        EXPECT_EQ(h.value(0, "KASABANKAID").toInt(), 0);
        EXPECT_EQ(h.value(0, "GUNONCEUYAR").toInt(), 1);
        EXPECT_FALSE(h.value(0, "EVRAKNO").toString().isEmpty());
        EXPECT_FALSE(h.value(0, "REF_NO").toString().isEmpty());
        // The movement date keeps only the day, at midnight, even though the clock carries a time.
        EXPECT_EQ(h.value(0, "TARIH").toDateTime(), QDateTime(kSimdi.date(), QTime(0, 0)));
    }
    EXPECT_EQ(logRows().rows.size(), loglar); // the opening balance writes no log entry
}

TEST_F(CariKart, AnOpeningBalanceThatIsNoAmountIsRefusedWithTheAmountReadersMessage) {
    // A dot used as the decimal mark, an amount with a unit after it, and two commas all fail the
    // amount reader.
    for (const char* typed : {"12.5", "12 TL", "1,2,3"}) {
        SCOPED_TRACE(typed);
        const QString text = QString::fromUtf8(typed);
        const int cari = addCari(QStringLiteral("OKUNMAYAN ") + text);
        dialogs.records.clear();
        dialogs.answers.clear();
        dialogs.answers.enqueue(mrYes);
        ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
            f.btnDevirBakiyeEkle->click();
            yaz(f.edtDevirTUTAR, text);
            f.btnDevirKaydet->click();
            EXPECT_EQ(f.pcCariKart->currentWidget(), f.tsDevirBakiye);
        });
        // The same text the movement entry and the payment form show for it.
        EXPECT_EQ(dialogs.messages(),
                  (QStringList{kDevirSoru, platform::locale::readTypedAmount(text).error}));
        // Pins the reader's exact wording for the first case, with the typed text quoted inside
        // it.
        EXPECT_EQ(dialogs.messages().value(1),
                  QStringLiteral("Tutar geçersiz: \"%1\". Tutarı 1.234,56 biçiminde yazın.").arg(text));
        // An unreadable amount posts nothing.
        EXPECT_EQ(hareketler(cari).rows.size(), 0);
    }
}

TEST_F(CariKart, OpeningBalanceSavesTheCardFirstEvenWithAnEmptyTitleAndOnlyEvetGoesOn) {
    // Both No and a question closed with no answer must stop after the card is saved.
    for (const bool kapatildi : {false, true}) { // "Hayır", or the question closed without an answer
        SCOPED_TRACE(kapatildi);
        dialogs.records.clear();
        dialogs.answers.clear();
        if (!kapatildi)
            dialogs.answers.enqueue(mrNo);
        const tfCariInfo out = ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
            // Unlike the save button, the opening-balance button saves even an empty title before
            // asking kDevirSoru.
            yaz(f.edtUNVAN, QString());
            f.btnDevirBakiyeEkle->click();
            // Without Evet the form goes back to the entry page instead of the balance page.
            EXPECT_EQ(f.pcCariKart->currentWidget(), f.tsGiris);
        });
        EXPECT_EQ(dialogs.messages(), QStringList{kDevirSoru});
        ASSERT_GT(out.ck_CariID, 0);
        EXPECT_EQ(kart(out.ck_CariID, "UNVAN").toString(), QString());
        // The card saved this way is still stamped from the clock, but has no movement.
        EXPECT_EQ(kart(out.ck_CariID, "LASTUPDATE_HAREKET").toDateTime(), kSimdi);
        EXPECT_EQ(hareketler(out.ck_CariID).rows.size(), 0);
    }
}

TEST_F(CariKart, SavingARenamedCardCopiesTheTitleIntoItsMovementsByType) {
    const int cari = addCari(QStringLiteral("ESKİ AD"));
    QMap<int, int> idOfType;
    // One movement of each type, so each type's share in the title cascade is seen separately.
    for (int tur : {0, 1, 2, 3, 4, 5, 50})
        idOfType[tur] =
            addHareket({.cariId = cari, .borc = 1, .hareketTuru = tur, .unvan = QStringLiteral("ESKİ AD")});
    // A deleted movement of the default type, which must be renamed like a live one.
    const int silinmis =
        addHareket({.cariId = cari, .borc = 1, .silindi = true, .unvan = QStringLiteral("ESKİ AD")});
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        yaz(f.edtUNVAN, QStringLiteral("YENİ AD"));
        f.btnKaydet->click();
    });
    const auto unvan = [&](int id) {
        return row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id)
            .value(0, "UNVAN")
            .toString();
    };
    // Types 0, 1, 4 and 5 take the new title; types 2, 3 and 50 keep the title they were written
    // with.
    for (int tur : {0, 1, 4, 5})
        EXPECT_EQ(unvan(idOfType[tur]), QStringLiteral("YENİ AD")) << tur;
    for (int tur : {2, 3, 50})
        EXPECT_EQ(unvan(idOfType[tur]), QStringLiteral("ESKİ AD")) << tur;
    EXPECT_EQ(unvan(silinmis), QStringLiteral("YENİ AD"));
}

TEST_F(CariKart, ARenameThatOnlyChangesLetterCaseReachesTheMovementsToo) {
    struct Case {
        const char* eski;
        const char* yeni;
    };
    // Every rename here changes only the letter case, including the Turkish dotted and dotless I.
    // The cascade must therefore run even when the old and new titles are equal ignoring case.
    const Case cases[] = {
        {"ACME LTD", "Acme Ltd"},         // to mixed case
        {"beta ltd", "BETA LTD"},         // to capitals
        {"IŞIK TİCARET", "Işık Ticaret"}, // Turkish casing: I/ı and İ/i
        {"çiçek ışığı", "ÇİÇEK IŞIĞI"},   // and back
        {"Kiraz", "kiraz"},               // one letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yeni);
        const QString eski = QString::fromUtf8(c.eski);
        const QString yeni = QString::fromUtf8(c.yeni);
        const int cari = addCari(eski);
        const int hareket = addHareket({.cariId = cari, .borc = 5, .unvan = eski});
        // A type 2 row is added next to a plain one, to show the cascade still leaves that type
        // alone.
        const int fatura = addHareket({.cariId = cari, .borc = 5, .hareketTuru = 2, .unvan = eski});
        ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
            yaz(f.edtUNVAN, yeni);
            f.btnKaydet->click();
        });
        // The card itself has to carry the new casing before its movements are compared.
        ASSERT_EQ(kart(cari, "UNVAN").toString(), yeni);
        const auto unvan = [&](int id) {
            return row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id)
                .value(0, "UNVAN")
                .toString();
        };
        EXPECT_EQ(unvan(hareket), yeni);
        EXPECT_EQ(unvan(fatura), eski) << "an invoice row keeps the title it was written with";
    }
}

TEST_F(CariKart, TheBalancesTabShowsOneRowPerCurrencyWithItsSign) {
    const int cari = addCari(QStringLiteral("İKİ DÖVİZLİ"));
    // TRY has a debit of 100 and a credit of 30.25, giving a debtor balance of 69.75. The type 3
    // debit of 999 is left out of every balance.
    addHareket({.cariId = cari, .borc = 100});
    addHareket({.cariId = cari, .alacak = 30.25});
    addHareket({.cariId = cari, .borc = 999, .hareketTuru = 3}); // invoice line: no balance
    // USD has a single credit of 50, giving a creditor balance.
    addHareket({.cariId = cari, .alacak = 50, .paraBirimi = QStringLiteral("USD")});
    // EUR has a debit of 40 dated forty days back and a credit of 40 today. The two net to zero,
    // shown as "-".
    addHareket({.cariId = cari,
                .borc = 40,
                .paraBirimi = QStringLiteral("EUR"),
                .tarih = QDateTime(kSimdi.date().addDays(-40), QTime(9, 0))});
    addHareket({.cariId = cari, .alacak = 40, .paraBirimi = QStringLiteral("EUR")});
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        ASSERT_TRUE(f.pcGiris->isTabVisible(f.pcGiris->indexOf(f.tsBakiyeler)));
        // The date filter starts off, and its range defaults to the last thirty days ending today.
        EXPECT_FALSE(f.gbTarihFiltre->isChecked());
        EXPECT_EQ(f.dtBaslaTarih->date(), kSimdi.date().addDays(-30));
        EXPECT_EQ(f.dtBitisTarih->date(), kSimdi.date());
        f.pcGiris->setCurrentWidget(f.tsBakiyeler); // showing the tab computes the balances
        platform::db::Query* q = f.hsbCariBakiye;
        ASSERT_TRUE(q->isOpen());
        // One grid row per currency that has movements: TRY, USD and EUR.
        EXPECT_EQ(f.grdBakiye->model()->rowCount(), 3);
        QMap<QString, std::tuple<double, double, QString>> got;
        // The rows are read straight from the query behind the grid, keyed by currency.
        for (q->first(); !q->eof(); q->next())
            got.insert(q->value("PARABIRIMID").toString(),
                       {q->value("CALC_BORCBAKIYE").toDouble(), q->value("CALC_ALACAKBAKIYE").toDouble(),
                        q->value("CALC_BAKIYEDURUM").toString()});
        EXPECT_EQ(got.value("TRY"), std::make_tuple(69.75, 0.0, QStringLiteral("BORÇLU")));
        EXPECT_EQ(got.value("USD"), std::make_tuple(0.0, 50.0, QStringLiteral("ALACAKLI")));
        EXPECT_EQ(got.value("EUR"), std::make_tuple(0.0, 0.0, QStringLiteral("-")));
        // The summary field below the grid is filled once the tab has been shown.
        EXPECT_FALSE(f.edtBakiyeDurum->text().isEmpty());

        // With the date filter the balance before the range is split the same way.
        f.gbTarihFiltre->setChecked(true);
        // Changing the filter does not recompute by itself; the recompute button has to be
        // pressed.
        f.btnTekrarHesapla->click();
        ASSERT_TRUE(q->locate("PARABIRIMID", "EUR"));
        EXPECT_DOUBLE_EQ(q->value("CALC_ONCEKI_BORCBKY").toDouble(), 40.0);
        EXPECT_DOUBLE_EQ(q->value("CALC_ONCEKI_ALACAKBKY").toDouble(), 0.0);
        EXPECT_EQ(q->value("CALC_BAKIYEDURUM").toString(), QStringLiteral("-"));
    });
}

TEST_F(CariKart, TheCodeEllipsisFillsOnlyAnEmptyCode) {
    ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
        // An empty code takes the next number from the counter, 000001.
        f.btnCariKoduVer->click();
        EXPECT_EQ(f.edtCHKODUTXT->text(), QStringLiteral("000001"));
        // Existing comment covers this click; the check after the save shows the counter gave out
        // only one number.
        f.btnCariKoduVer->click(); // left alone, no number drawn
        EXPECT_EQ(f.edtCHKODUTXT->text(), QStringLiteral("000001"));
        yaz(f.edtUNVAN, QStringLiteral("KODLU"));
        f.btnKaydet->click();
    });
    // The counter's next number is 000002, so exactly one number was drawn from it during the
    // whole session.
    EXPECT_EQ(FonkDB->fnk_OtoKodVer(QStringLiteral("CariKoduTXT")), QStringLiteral("000002"));
    EXPECT_EQ(
        sql(QStringLiteral("SELECT CHKODUTXT FROM qb_1_1_CHKART WHERE UNVAN='KODLU'")).value(0, 0).toString(),
        QStringLiteral("000001"));
}

TEST_F(CariKart, AGroupIsChosenFromTheListOrTakenFromTheGroupEditor) {
    // One account group and one stock group, told apart by GRUP_TURKODU.
    const int g1 =
        insert(QStringLiteral("Gruplar"), {{QStringLiteral("GRUPADI"), QStringLiteral("TOPTANCI")},
                                           {QStringLiteral("GRUP_TURKODU"), QStringLiteral("CariGrup_1")}});
    insert(QStringLiteral("Gruplar"), {{QStringLiteral("GRUPADI"), QStringLiteral("STOK GRUBU")},
                                       {QStringLiteral("GRUP_TURKODU"), QStringLiteral("StokGrup_1")}});
    const int cari = addCari(QStringLiteral("GRUPLU"));
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        // Only the account group appears in the card's group list.
        ASSERT_EQ(f.lupGrupSec->count(), 1); // only the account groups
        f.lupGrupSec->setCurrentIndex(0);
        // Emitted as a user's choice would be, since setting the index alone does not signal it.
        emit f.lupGrupSec->activated(0);
        f.btnKaydet->click();
    });
    // The save stores both the chosen group's id and its name on the card.
    EXPECT_EQ(kart(cari, "GRUP_ID1").toInt(), g1);
    EXPECT_EQ(kart(cari, "GRUPADI1").toString(), QStringLiteral("TOPTANCI"));

    // The editor adds a group; the card takes the editor's current group and is posted at once.
    dialogs.inputs.clear();
    dialogs.inputs.enqueue(QStringLiteral("PERAKENDECİ"));
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        // Replacing the hook inside `user` affects only dialogs opened from here on; the card's
        // own modal loop is already running. ac clears the hook after the card closes.
        dialogs.onModal = [&](QDialog* d) {
            if (d == grupList.get())
                grupList->btnYeniEkle->click();
            return 0;
        };
        // The group list adds the group and closes. The card then reloads its list, selects the
        // new group, and writes it to the card with no save click.
        f.btnCariGruplar->click();
        EXPECT_EQ(f.lupGrupSec->count(), 2);
        EXPECT_EQ(f.lupGrupSec->currentText(), QStringLiteral("PERAKENDECİ"));
    });
    EXPECT_EQ(kart(cari, "GRUPADI1").toString(), QStringLiteral("PERAKENDECİ"));
    // The id changes along with the name, because the new group has its own row.
    EXPECT_NE(kart(cari, "GRUP_ID1").toInt(), g1);
}

TEST_F(CariKart, APictureOnANewCardSavesTheCardFirstAndCarriesItsId) {
    // A real image file in the program folder, for the file dialog to hand back.
    const QString kaynak = prog.path() + QStringLiteral("foto.png");
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(kaynak));
    const int once = cariSayisi();

    dialogs.answers.clear();
    // No to "not saved yet": neither the card nor a picture is saved.
    dialogs.answers.enqueue(mrNo);
    ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) { f.btnResimYukle->click(); });
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral(
                                      "Hesap Henüz Kaydedilmemiş .\rKaydederek Devam etmek ister misiniz?")});
    // The count is unchanged after the refusal.
    EXPECT_EQ(cariSayisi(), once);

    dialogs.answers.clear();
    // Yes saves the new card first, so its id exists when the picture is copied under it.
    dialogs.answers.enqueue(mrYes);
    dialogs.files.clear();
    // The path the scripted file dialog returns.
    dialogs.files.enqueue(kaynak);
    QString beklenen;
    const tfCariInfo out = ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
        f.btnResimYukle->click();
        // Built while the form is open, from the id label filled by the save the picture button
        // forced. The check after the card closes shows it matches the id handed back.
        beklenen = AktifDizin.dir_userDataSirket_Resim + QStringLiteral("cari_") + f.lblCARIID->text() +
                   QStringLiteral(".jpg");
        EXPECT_EQ(f.lblURLRESIM1->text(), beklenen);
        // The picture is shown on the card straight away.
        EXPECT_FALSE(f.resim().isNull());
        f.btnKaydet->click();
    });
    ASSERT_GT(out.ck_CariID, 0);
    EXPECT_EQ(beklenen,
              AktifDizin.dir_userDataSirket_Resim + QStringLiteral("cari_%1.jpg").arg(out.ck_CariID));
    // The picture is stored as a file named from the card's id, and that path is saved on the
    // card.
    EXPECT_TRUE(QFileInfo::exists(beklenen));
    EXPECT_EQ(kart(out.ck_CariID, "URLRESIM1").toString(), beklenen);

    // Shown again when the card opens; the clear button empties it; closing clears the picture.
    ac(out.ck_CariID, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        EXPECT_FALSE(f.resim().isNull());
        // The clear button empties the shown picture; the save then stores an empty path.
        f.btnResimTemizle->click();
        EXPECT_TRUE(f.resim().isNull());
        f.btnKaydet->click();
    });
    EXPECT_EQ(kart(out.ck_CariID, "URLRESIM1").toString(), QString());
}

TEST_F(CariKart, PrintBindsTheCardAndItsBalanceRowsThroughTheReportHost) {
    // The report template is copied from the source resources into the print folder, where the
    // print button looks for it.
    QDir().mkpath(AktifDizin.dir_Yazdir + QStringLiteral("cari"));
    ASSERT_TRUE(
        QFile::copy(testenv::sourceDir() + QStringLiteral("/resources/yazdir/cari/carikart-info-1.fr3"),
                    AktifDizin.dir_Yazdir + QStringLiteral("cari/carikart-info-1.fr3")));
    const int cari = addCari(QStringLiteral("YAZDIRILAN LTD"), QStringLiteral("Y-7"));
    addHareket({.cariId = cari, .borc = 1234.5});
    addHareket({.cariId = cari, .alacak = 20, .paraBirimi = QStringLiteral("USD")});
    QStringList texts;
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        // Saving moves to the result page, whose grid holds one balance row each for TRY and USD.
        f.btnKaydet->click();
        ASSERT_EQ(f.pcCariKart->currentWidget(), f.tsSonuc);
        EXPECT_EQ(f.grdSonucBakiye->model()->rowCount(), 2);
        // The preview's first page texts are taken while it is still up, before it closes.
        dialogs.onModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
                texts = p->report().pageTexts(0);
            return 0;
        };
        f.btnYazdir->click();
    });
    const QString all = texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("YAZDIRILAN LTD"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Y-7")));
    // The amount is printed in Turkish number format, with a dot for thousands and a comma for
    // decimals.
    EXPECT_TRUE(all.contains(QStringLiteral("1.234,50")));
    EXPECT_TRUE(all.contains(QStringLiteral("BORÇLU")));
    EXPECT_TRUE(all.contains(QStringLiteral("ALACAKLI")));
    EXPECT_TRUE(all.contains(QStringLiteral("DENEME TİCARET LTD"))); // the active company row
}

TEST_F(CariKart, KeysSaveTheVisiblePageAndEscapeCloses) {
    const int cari = addCari(QStringLiteral("TUŞLU"));
    dialogs.answers.clear();
    // Yes answers kDevirSoru so the balance page opens.
    dialogs.answers.enqueue(mrYes);
    bool closed = false;
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        // The form has to be shown and active before real key events reach it and its shortcuts.
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.btnDevirBakiyeEkle->click();
        ASSERT_EQ(f.pcCariKart->currentWidget(), f.tsDevirBakiye);
        yaz(f.edtDevirTUTAR, QStringLiteral("75"));
        f.edtDevirTUTAR->setFocus();
        // Return in the amount editor only moves focus on to the save button; it does not post.
        QTest::keyClick(f.edtDevirTUTAR, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.btnDevirKaydet);
        // F5 saves the page that is visible, here the balance page. It posts the movement and
        // moves on to the result page.
        QTest::keyClick(f.edtDevirTUTAR, Qt::Key_F5);
        EXPECT_EQ(f.pcCariKart->currentWidget(), f.tsSonuc);
        // Escape closes the card and ends its modal loop.
        QTest::keyClick(&f, Qt::Key_Escape);
        closed = !f.isVisible();
    });
    EXPECT_TRUE(closed);
    ASSERT_EQ(hareketler(cari).rows.size(), 1);
    // One debit movement of 75, because debit is the default side.
    EXPECT_DOUBLE_EQ(hareketler(cari).value(0, "BORC").toDouble(), 75.0);
}

// A new user's first account: a card, its opening balance, and the balance it shows afterwards.
TEST_F(CariKart, ANewUserAddsACardEntersAnOpeningBalanceAndSeesTheBalance) {
    dialogs.answers.clear();
    // The single Yes answers kDevirSoru after the card is saved.
    dialogs.answers.enqueue(mrYes);
    const tfCariInfo out = ac(0, faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
        yaz(f.edtUNVAN, QStringLiteral("ŞİŞLİ KIRTASİYE"));
        // The code counter gives this card 000001.
        f.btnCariKoduVer->click();
        yaz(f.edtSEHIR1, QStringLiteral("İSTANBUL"));
        f.btnDevirBakiyeEkle->click();
        ASSERT_EQ(f.pcCariKart->currentWidget(), f.tsDevirBakiye);
        // 1.250,75 is read as one thousand two hundred fifty and seventy-five hundredths.
        yaz(f.edtDevirTUTAR, QStringLiteral("1.250,75"));
        f.btnDevirKaydet->click();
        ASSERT_EQ(f.pcCariKart->currentWidget(), f.tsSonuc);
        EXPECT_EQ(f.edtSonucUNVAN->text(), QStringLiteral("ŞİŞLİ KIRTASİYE"));
        const auto* model = f.grdSonucBakiye->model();
        ASSERT_EQ(model->rowCount(), 1);
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->data(model->index(0, c)).toString();
        // The result row shows the currency, then the debit, then the credit, formatted as text.
        EXPECT_EQ(cells,
                  (QStringList{QStringLiteral("TRY"), QStringLiteral("1.250,75"), QStringLiteral("0,00")}));
        // Closing from the result page ends the session with the card's id handed back.
        f.btnSonucKapat->click();
    });
    ASSERT_GT(out.ck_CariID, 0);
    EXPECT_EQ(dialogs.messages(), QStringList{kDevirSoru});

    ac(out.ck_CariID, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        // On reopening, the drawn code is still on the card.
        EXPECT_EQ(f.edtCHKODUTXT->text(), QStringLiteral("000001"));
        f.pcGiris->setCurrentWidget(f.tsBakiyeler);
        // The balances tab computes when shown, and reports the opening debit as a debtor balance.
        EXPECT_EQ(f.edtBorcBakiye->text(), QStringLiteral("1.250,75"));
        EXPECT_EQ(f.edtBakiyeDurum->text(), QStringLiteral("BORÇLU"));
    });
}

// The card and the title cascade are one transaction: a failure at any of their statements (a
// kill, a full disk) leaves the old title on the card and on every movement, or no new card at
// all, and the form keeps what was typed for the next try.
TEST_F(CariKart, ASaveFailingAtAnyStatementLeavesTheCardAndItsMovementsOnOneTitle) {
    // An existing card with three movements sharing its title, so a rename has a cascade to fail
    // in.
    const int cari = addCari(QStringLiteral("ESKİ AD"));
    QList<int> ids;
    for (int i = 0; i < 3; ++i)
        ids << addHareket({.cariId = cari, .borc = 1, .unvan = QStringLiteral("ESKİ AD")});
    const auto unvanlar = [&] {
        // The card's title first, then each movement's, so one comparison covers all of them.
        QStringList out{kart(cari, "UNVAN").toString()};
        for (int id : ids)
            out << row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id)
                       .value(0, "UNVAN")
                       .toString();
        return out;
    };
    struct Case {
        int cariId; // 0: a new card
        const char* unvan;
    };
    // The edit case runs first. The new-card case has no movements, so for it only the unchanged
    // card count and titles show that nothing was written.
    for (const Case c : {Case{cari, "YENİ AD"}, Case{0, "YENİ KART"}}) {
        SCOPED_TRACE(c.unvan);
        const int kartlar = cariSayisi();
        const QStringList onceki = unvanlar();
        int basarisiz = 0;
        ac(c.cariId, c.cariId ? faitDuzelt : faitYeniEkle, [&](TfrmCariEkleDuzelt& f) {
            yaz(f.edtUNVAN, QString::fromUtf8(c.unvan));
            // Each try fails a later statement of the save. The first n at which the save reaches
            // the result page means every earlier statement has had its failure.
            for (int n = 1; n < 20; ++n) {
                SCOPED_TRACE(n);
                dialogs.records.clear();
                // The failure is armed just for this click and disarmed right after it, so the
                // checks' own queries run normally.
                testenv::failNthStatement(n);
                f.btnKaydet->click();
                testenv::failNthStatement(0);
                if (f.pcCariKart->currentWidget() == f.tsSonuc)
                    break;
                ++basarisiz;
                // Every failed save must show some dialog.
                EXPECT_FALSE(dialogs.records.isEmpty()) << "a failure with no word";
                // After a failure, the card and every movement still carry the titles from before,
                // and no card has been added.
                EXPECT_EQ(unvanlar(), onceki);
                EXPECT_EQ(cariSayisi(), kartlar);
                // The typed title is kept, so the next click retries with it.
                EXPECT_EQ(f.edtUNVAN->text(), QString::fromUtf8(c.unvan));
                // Back to the entry page, in case the failure left the form elsewhere.
                f.pcCariKart->setCurrentWidget(f.tsGiris);
            }
            EXPECT_EQ(f.pcCariKart->currentWidget(), f.tsSonuc);
        });
        // At least two failing statements, one for the card and one for the cascade, must have
        // been met before the save went through.
        EXPECT_GE(basarisiz, 2) << "the walk missed the card or its cascade";
    }
    // After the edit case, the card and all three movements carry the new title.
    EXPECT_EQ(unvanlar(), QStringList(4, QStringLiteral("YENİ AD")));
    // Exactly one new card with the new title was made, despite all the failed tries.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CHKART WHERE UNVAN='YENİ KART'"))
                  .value(0, 0)
                  .toInt(),
              1);
}

TEST_F(CariKart, AnEditOfACardAnotherUserDeletedMeanwhileFailsAndWritesNothing) {
    const int cari = addCari(QStringLiteral("SİLİNECEK"));
    const int hareket = addHareket({.cariId = cari, .borc = 1, .unvan = QStringLiteral("SİLİNECEK")});
    ac(cari, faitDuzelt, [&](TfrmCariEkleDuzelt& f) {
        yaz(f.edtUNVAN, QStringLiteral("YENİ AD"));
        // Another connection marks the card deleted while it is open on the form.
        exec(QStringLiteral("UPDATE qb_1_1_CHKART SET SILINDI=#True WHERE CARIID=") + QString::number(cari));
        dialogs.records.clear();
        // The save finds the card gone. It refuses with a message naming another user and stays on
        // the entry page.
        f.btnKaydet->click();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("başka bir kullanıcı")))
            << dialogs.messages().front().toStdString();
        EXPECT_EQ(f.pcCariKart->currentWidget(), f.tsGiris);
    });
    // Nothing was written: the card and its movement keep the title from before the edit.
    EXPECT_EQ(kart(cari, "UNVAN").toString(), QStringLiteral("SİLİNECEK"));
    EXPECT_EQ(row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), hareket)
                  .value(0, "UNVAN")
                  .toString(),
              QStringLiteral("SİLİNECEK"));
}

} // namespace
