// The payment form as a user drives it, on the real schema through the real connection: the pages,
// the captions by kind, the checks in order with their texts and focus, rules 1 and 2 on the written
// row, the card stamp and the account-name copy, staff payments, the party picker, editing and the
// invoice-payment refusals, the soft delete, the receipt through the report host, and a collection
// through a bank account that moves the account's list balance.

#include "accounts/KasaBakiye.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "data/common/zvk_fonk.h"
#include "platform/db/Connection.h"
#include "platform/locale/AmountLimit.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/StatementFaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <functional>

namespace {

using accountstest::KasaFormsFixture;
using accountstest::kSimdi;
using platform::db::Params;
using platform::db::Query;
using platform::db::RecordSet;
using platform::dialogs::ScriptedDialogs;

// Midnight of the fixture's fixed moment kSimdi. The opening test expects TARIH and ODEMETARIHI at
// this midnight, while SAAT keeps the full moment kSimdi.
const QDateTime kBugun(kSimdi.date(), QTime(0, 0));

// Builds on the accounts fixture. It adds every global form the payment form can reach (group
// list, currency list, print designer, party picker) and a receipt template in the print folder.
class KasaBankaOdeme : public KasaFormsFixture {
protected:
    // The base fixture is set up first. A fatal failure there returns before any form is built.
    // The locale is set before the forms because the amount tests expect Turkish number reading.
    // The payment form is made last, after the forms it opens.
    void SetUp() override {
        KasaFormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale();
        grupList.make();
        doviz.make();
        yazdir.make();
        picker.make();
        form.make();
        // QFile::copy returns false when the destination already exists, so this assertion also
        // fails if a template is left in the print folder from an earlier run. The receipt tests
        // render this file through the print designer and preview.
        QDir().mkpath(AktifDizin.dir_Yazdir + QStringLiteral("kasabanka"));
        ASSERT_TRUE(QFile::copy(testenv::sourceDir() +
                                    QStringLiteral("/resources/yazdir/kasabanka/odeme-dekont1.fr3"),
                                AktifDizin.dir_Yazdir + QStringLiteral("kasabanka/odeme-dekont1.fr3")));
    }

    // Forms are reset in the reverse order of their making, the payment form first. All of this
    // happens before the base fixture tears down the database it relies on.
    void TearDown() override {
        form.reset();
        picker.reset();
        yazdir.reset();
        doviz.reset();
        grupList.reset();
        KasaFormsFixture::TearDown();
    }

    // Opens the form and runs `user` while it is up (shown, so focus can be checked). Other modal
    // windows (the picker, the preview) go to `nested`.
    tfCariHarInfo ac(int kasaBankaID, int hareketID, int cariID, int odemeKodu, tfFormAcIT mod,
                     const std::function<void(TfrmKasaBankaOdeme&)>& user, bool* shown = nullptr) {
        // Becomes true only when the modal hook meets the payment form itself. A refused opening
        // (missing row, invoice payment, unreadable card) leaves it false.
        bool up = false;
        // Every modal exec goes through this hook. The form is shown and made the active window so
        // that focusWidget checks mean something. Then the user script runs, and the form is
        // hidden again. Returning 0 ends the modal loop. Any other dialog (picker, preview) is
        // passed to `nested` when one is set.
        dialogs.onModal = [&](QDialog* d) {
            if (d == form.get()) {
                up = true;
                form->show();
                QApplication::setActiveWindow(form.get());
                user(*form);
                form->hide();
            } else if (nested) {
                return nested(d);
            }
            return 0;
        };
        // fnk_KBOdeme runs the whole modal session before it returns, so the script has finished
        // by this point. The hook is cleared afterwards so a later modal cannot reach a lambda
        // whose captured locals are gone.
        const tfCariHarInfo out = form->fnk_KBOdeme(kasaBankaID, hareketID, cariID, odemeKodu, mod);
        dialogs.onModal = nullptr;
        // Callers that pass `shown` are testing a refused opening and check the flag themselves.
        // For every other caller, a form that never came up is a failure.
        if (shown != nullptr)
            *shown = up;
        else
            EXPECT_TRUE(up) << "the form was not shown";
        return out;
    }

    // What a user does on the entry page.
    static void kasaBankaSec(TfrmKasaBankaOdeme& f, int kasaBankaID) {
        // The account list is keyed by account id. An account that is missing from the list means
        // the form filtered it out.
        const int at = f.lkpKasaBanka->findData(kasaBankaID);
        ASSERT_GE(at, 0) << "account " << kasaBankaID << " is not listed";
        f.lkpKasaBanka->setCurrentIndex(at);
        // setCurrentIndex does not emit activated, because Qt sends that signal only for user
        // choices. It is emitted by hand so the form's handler writes the choice into the row, as
        // a click would.
        emit f.lkpKasaBanka->activated(at);
    }
    // The amount is read when Enter is pressed in the editor. The Enter test shows this: after
    // Enter, TUTAR holds the value and the focus moves to Devam. Setting the text alone stores
    // nothing.
    static void tutarYaz(TfrmKasaBankaOdeme& f, const QString& text) {
        f.edtTutar->setFocus();
        f.edtTutar->setText(text);
        QTest::keyClick(f.edtTutar, Qt::Key_Return);
    }
    static void odemeTarihiSil(TfrmKasaBankaOdeme& f) {
        // The checks test expects the payment-date error after this call. So the editor's minimum
        // date counts as "no date entered" for the form.
        f.edtOdemeTarihi->setDate(f.edtOdemeTarihi->minimumDate());
    }

    // Reads one column of one movement row straight from the database, bypassing the form's
    // queries. It returns a null QVariant when no row has that id, so checks on a missing row read
    // 0 or empty.
    QVariant hareket(int id, const char* column) const {
        const RecordSet r = row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id);
        return r.rows.isEmpty() ? QVariant() : r.value(0, QString::fromLatin1(column));
    }
    // Reads one column of the party card by CARIID. It is used for the LASTUPDATE_HAREKET stamp
    // the save writes, and it is null for a card the save never touched.
    QVariant kart(int id, const char* column) const {
        const RecordSet r = row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), id);
        return r.rows.isEmpty() ? QVariant() : r.value(0, QString::fromLatin1(column));
    }
    // The count has no SILINDI filter, so soft-deleted rows are counted too. The fault walks rely
    // on this total to see whether a save committed.
    int hareketSayisi() const {
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET"))
            .value(0, QStringLiteral("N"))
            .toInt();
    }

    // Handler for modal dialogs other than the payment form. A script sets it just before the
    // click that opens the picker or the preview, and clears it afterwards.
    std::function<int(QDialog*)> nested;
    // Each wrapper is bound to the global form variable in its braces. make in SetUp and reset in
    // TearDown limit every form to one test.
    testenv::ScopedForm<TfrmGrupList> grupList{frmGrupList};
    testenv::ScopedForm<TfrmDovizBirimList> doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmCariSEC1> picker{frmCariSEC1};
    testenv::ScopedForm<TfrmKasaBankaOdeme> form{frmKasaBankaOdeme};
};

// ---- the pure pieces -------------------------------------------------------------------------------

TEST(KasaBankaOdemeKurallari, TheChecksStopAtTheFirstFailureInTheirOrder) {
    using kasabankaodeme::Kontrol;
    struct Case {
        kasabankaodeme::OdemeSatiri satir;
        Kontrol devam;
        Kontrol kaydet;
    };
    // Each case mends one field of the one before it, so the next check in the order is reached.
    // Account 0 stops at KasaBanka. Amount 0 stops at Tutar. The fourth field true with payment
    // code 1 stops at OdemeTarihi. With it false and kind 50 but party 0, Devam passes and Kaydet
    // stops at Personel. Party 7 passes both.
    const Case cases[] = {
        // everything wrong: the account comes first
        {{0, 0.0, 1, true, 50, 0}, Kontrol::KasaBanka, Kontrol::KasaBanka},
        {{3, 0.0, 1, true, 50, 0}, Kontrol::Tutar, Kontrol::Tutar},
        {{3, 10.0, 1, true, 50, 0}, Kontrol::OdemeTarihi, Kontrol::OdemeTarihi},
        {{3, 10.0, 1, false, 50, 0}, Kontrol::Tamam, Kontrol::Personel},
        {{3, 10.0, 1, false, 50, 7}, Kontrol::Tamam, Kontrol::Tamam},
        {{3, -10.0, 2, false, 0, 0}, Kontrol::Tamam, Kontrol::Tamam}, // negative amounts pass
        {{3, 10.0, 0, true, 0, 0}, Kontrol::Tamam, Kontrol::Tamam},   // no payment: no payment date needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.satir.tutar);
        // In these cases only the save check reports Personel. The Devam check stops short of the
        // staff check, so the user can reach the party page before choosing a staff member.
        EXPECT_EQ(kasabankaodeme::fnk_DevamKontrol(c.satir).kontrol, c.devam);
        EXPECT_EQ(kasabankaodeme::fnk_KaydetKontrol(c.satir).kontrol, c.kaydet);
    }
    // These texts are the same ones the form tests later expect in the dialog records, one per
    // check in the order above.
    EXPECT_EQ(kasabankaodeme::fnk_KaydetKontrol(cases[0].satir).mesaj,
              QStringLiteral("Kasa/Banka Seçilmemiş"));
    EXPECT_EQ(kasabankaodeme::fnk_KaydetKontrol(cases[1].satir).mesaj,
              QStringLiteral("Tutar Sıfır Girdiniz."));
    EXPECT_EQ(kasabankaodeme::fnk_KaydetKontrol(cases[2].satir).mesaj,
              QStringLiteral("HATA: Odeme Tarihi Girilmemiş."));
    EXPECT_EQ(kasabankaodeme::fnk_KaydetKontrol(cases[3].satir).mesaj,
              QStringLiteral("Personel Seçilmemiş. Lütfen İlgili Personeli Seçin."));
}

TEST(KasaBankaOdemeKurallari, TheReceiptWordsFollowThePaymentAndTheDirection) {
    struct Case {
        int odemeKodu, islemKodu;
        const char* sekil;
        const char* tur;
    };
    // Payment code 1 gives 'KASA ' and 2 gives 'BANKA '. Direction 0 gives 'TEDİYE ' and 1 gives
    // 'TAHSİLAT '. When either code is outside these values, both words are blank: 1/2 yields "'
    // '" for the payment form even though 1 alone is valid. The quotes and trailing space are kept
    // because the receipt test reads them back as report variables.
    const Case cases[] = {
        {1, 0, "'KASA '", "'TEDİYE '"},
        {1, 1, "'KASA '", "'TAHSİLAT '"},
        {2, 0, "'BANKA '", "'TEDİYE '"},
        {2, 1, "'BANKA '", "'TAHSİLAT '"},
        {3, 1, "' '", "' '"},
        {0, 0, "' '", "' '"},
        {1, 2, "' '", "' '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.odemeKodu << "/" << c.islemKodu);
        const kasabankaodeme::DekontDegiskenleri d =
            kasabankaodeme::fnk_DekontDegiskenleri(c.odemeKodu, c.islemKodu);
        EXPECT_EQ(d.odemeSekli, QString::fromUtf8(c.sekil));
        EXPECT_EQ(d.islemTuru, QString::fromUtf8(c.tur));
    }
}

// ---- opening ---------------------------------------------------------------------------------------

TEST_F(KasaBankaOdeme, EachKindOpensWithItsCaptionsAndListsOnlyItsAccountsPerCurrency) {
    // Four accounts: a cash box (kind 1), two bank accounts (kind 2) of which one carries
    // ESKIKASABANKA, and a POS (kind 3). Each kind should list only its own accounts.
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int banka = addKasaBanka(QStringLiteral("VADESİZ HESAP"), 2);
    const int eski = addKasaBanka(QStringLiteral("ESKİ BANKA"), 2, QStringLiteral("TRY"),
                                  Params{{QStringLiteral("ESKIKASABANKA"), true}});
    const int pos = addKasaBanka(QStringLiteral("POS 1"), 3);
    // The bank's movements: 500 in and 120 out in TRY, 40 in USD, and a deleted 999. These feed
    // the per-currency balance checked after the loop.
    addHareket({.alacak = 500, .odemeKodu = 2, .kasaBankaId = banka});
    addHareket({.borc = 120, .odemeKodu = 2, .kasaBankaId = banka});
    addHareket({.alacak = 40, .paraBirimi = QStringLiteral("USD"), .odemeKodu = 2, .kasaBankaId = banka});
    addHareket({.alacak = 999, .odemeKodu = 2, .kasaBankaId = banka, .silindi = true});
    struct Case {
        int kod;
        const char *caption, *title, *item0, *item1;
        QList<int> listed;
    };
    // Kind 0 opens exactly like kind 1. The bank list holds the current account twice, once per
    // currency it has movements in (TRY and USD), and the flagged old account is still listed.
    const Case cases[] = {
        {0, "KASA TAHSİLAT / ÖDEME", "KASA TAHSİLAT / TEDİYE ", "NAKİT TEDİYE ", "NAKİT TAHSİLAT", {kasa}},
        {1, "KASA TAHSİLAT / ÖDEME", "KASA TAHSİLAT / TEDİYE ", "NAKİT TEDİYE ", "NAKİT TAHSİLAT", {kasa}},
        {2,
         "BANKA TAHSİLAT / ÖDEME",
         "BANKA TAHSİLAT / TEDİYE ",
         "BANKA TEDİYE",
         "BANKADAN TAHSİLAT",
         {banka, banka, eski}},
        {3, "POS TAHSİLAT / İADE", "POS TAHSİLAT / İADE ", "POS İADE", "POS TAHSİLAT", {pos}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        // Account, movement and party are all 0 here, so each opening starts an empty new entry.
        // Only the kind code changes between cases.
        ac(0, 0, 0, c.kod, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(f.lblBaslik->text(), QString::fromUtf8(c.title));
            EXPECT_EQ(f.rbIslemTuru0->text(), QString::fromUtf8(c.item0));
            EXPECT_EQ(f.rbIslemTuru1->text(), QString::fromUtf8(c.item1));
            EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
            EXPECT_EQ(f.pcHareket->currentWidget(), f.tsHareketIslemi);
            // The linked-invoice tab is hidden on a new entry, and both page sets start on their
            // first page.
            EXPECT_FALSE(f.pcHareket->isTabVisible(f.pcHareket->indexOf(f.tsBagliFatura)));
            QList<int> listed;
            for (int i = 0; i < f.lkpKasaBanka->count(); ++i)
                listed << f.lkpKasaBanka->itemData(i).toInt();
            // The ids are sorted because only the set of listed accounts is checked, not their
            // order.
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, c.listed);
            // The new row's defaults.
            Query* q = f.adoKBHareket;
            // Kind 0 is stored as payment code 1. Both dates start at midnight of the fixed day,
            // SAAT holds the full moment, and the currency starts as TRY.
            EXPECT_EQ(q->state(), Query::State::Insert);
            EXPECT_EQ(q->value("ODEMEKODU").toInt(), c.kod == 0 ? 1 : c.kod);
            EXPECT_EQ(q->value("ODEMETARIHI").toDateTime(), kBugun);
            EXPECT_EQ(q->value("TARIH").toDateTime(), kBugun);
            EXPECT_EQ(q->value("SAAT").toDateTime(), kSimdi);
            EXPECT_EQ(q->value("PARABIRIMID").toString(), QStringLiteral("TRY"));
            EXPECT_EQ(f.edtOdemeTarihi->date(), kSimdi.date());
        });
    }
    // The bank's balance per currency in the list: 500 - 120 in TRY, 40 in USD; the deleted row
    // does not count.
    ac(0, 0, 0, 2, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        // The list is walked in full and keyed by currency for the bank only. The result is 500 −
        // 120 = 380 in TRY and 40 in USD; the deleted 999 counts in neither.
        QMap<QString, double> bakiye;
        Query* l = f.adoKasaBankaList;
        for (l->first(); !l->eof(); l->next())
            if (l->value("KASABANKAID").toInt() == banka)
                bakiye[l->value("TT_PARABIRIMID").toString()] = l->value("TT_KALANTUTAR").toDouble();
        EXPECT_DOUBLE_EQ(bakiye.value("TRY"), 380.0);
        EXPECT_DOUBLE_EQ(bakiye.value("USD"), 40.0);
        // Each entry's tooltip shows the name, two spaces, the balance in Turkish format, two
        // spaces and the currency. For the TRY entry of the bank this gives 380,00.
        QStringList tips;
        for (int i = 0; i < f.lkpKasaBanka->count(); ++i)
            tips << f.lkpKasaBanka->itemData(i, Qt::ToolTipRole).toString();
        EXPECT_TRUE(tips.contains(QStringLiteral("VADESİZ HESAP  380,00  TRY")))
            << tips.join("|").toStdString();
    });
}

// ---- the checks ------------------------------------------------------------------------------------

TEST_F(KasaBankaOdeme, DevamChecksInOrderPutTheFocusOnTheFieldAndKaydetRepeatsThem) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    ac(0, 0, 0, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        // The payment date is cleared first so that all three entry checks fail at the start. Each
        // step then has exactly one field left to report.
        odemeTarihiSil(f);
        struct Step {
            std::function<void()> fix; // what the user mends before pressing again
            const char* message;
            QWidget* focus;
        };
        // The amount "-25,5" passes the amount check: only zero is refused, as the pure-rules
        // table shows for −10.
        const Step steps[] = {
            {[] {}, "Kasa/Banka Seçilmemiş", f.lkpKasaBanka},
            {[&] { kasaBankaSec(f, kasa); }, "Tutar Sıfır Girdiniz.", f.edtTutar},
            {[&] { tutarYaz(f, "-25,5"); }, "HATA: Odeme Tarihi Girilmemiş.", f.edtOdemeTarihi},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.message);
            s.fix();
            // The focus is put elsewhere first, so the focus check proves that Devam itself moved
            // the focus to the failing field.
            f.edtAciklama->setFocus();
            dialogs.records.clear();
            f.btnDevam->click();
            ASSERT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(s.message)});
            EXPECT_EQ(f.focusWidget(), s.focus);
            EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
            // The same check on " KAYDET", without moving the focus, and nothing is written.
            f.edtAciklama->setFocus();
            dialogs.records.clear();
            // Kaydet repeats the same checks but leaves the focus where it was. The zero row count
            // shows the refused save wrote nothing.
            f.btnKaydet->click();
            EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(s.message)});
            EXPECT_EQ(f.focusWidget(), f.edtAciklama);
            EXPECT_EQ(hareketSayisi(), 0);
        }
        // With a real payment date all checks pass. Devam then moves to the party page, where the
        // party group shows and the staff group stays hidden for the default movement kind.
        f.edtOdemeTarihi->setDate(QDate(2031, 5, 7));
        dialogs.records.clear();
        f.btnDevam->click();
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsCari);
        EXPECT_TRUE(f.grpCari->isVisible());
        EXPECT_FALSE(f.grpPersonel->isVisible());
    });
}

TEST_F(KasaBankaOdeme, AnAmountFromTenToTheThirteenOnStopsDevamAndKaydet) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    // The expected text is whatever the platform builds for its amount limit. The checks compare
    // against it rather than a fixed string.
    const QString sinir = platform::locale::amountLimitMessage(platform::locale::kAmountLimit);
    ac(0, 0, 0, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        kasaBankaSec(f, kasa);
        f.edtOdemeTarihi->setDate(QDate(2031, 5, 7));
        // Scientific notation is read as an amount: these values reach the limit message, not the
        // invalid-amount one. "-10.000.000.000.000" is −10^13 in Turkish grouping, so the limit
        // applies to the size of the amount whatever its sign.
        for (const char* big : {"1E308", "1e21", "-10.000.000.000.000"}) {
            SCOPED_TRACE(big);
            tutarYaz(f, big);
            f.edtAciklama->setFocus();
            dialogs.records.clear();
            f.btnDevam->click();
            EXPECT_EQ(dialogs.messages(), QStringList{sinir});
            EXPECT_EQ(f.focusWidget(), f.edtTutar);
            EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
            dialogs.records.clear();
            f.btnKaydet->click();
            EXPECT_EQ(dialogs.messages(), QStringList{sinir});
            EXPECT_EQ(hareketSayisi(), 0);
        }
        // 9.999.999.999.999,99 is just under 10^13, so it passes and Devam reaches the party page.
        tutarYaz(f, "9.999.999.999.999,99");
        dialogs.records.clear();
        f.btnDevam->click();
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsCari);
    });
}

TEST_F(KasaBankaOdeme, EnterMovesThroughTheFieldsAndFromTheAmountToDevam) {
    ac(0, 0, 0, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        // Enter in the document-number field moves the focus away. Enter in the amount stores the
        // value and moves the focus to Devam. Enter in the party title moves it to Kaydet.
        f.edtEvrakNo->setFocus();
        QTest::keyClick(f.edtEvrakNo, Qt::Key_Return);
        EXPECT_NE(f.focusWidget(), f.edtEvrakNo);
        tutarYaz(f, "10");
        EXPECT_EQ(f.focusWidget(), f.btnDevam);
        EXPECT_DOUBLE_EQ(f.adoKBHareket->value("TUTAR").toDouble(), 10.0);
        f.edtUnvan->setFocus();
        QTest::keyClick(f.edtUnvan, Qt::Key_Return);
        EXPECT_EQ(f.focusWidget(), f.btnKaydet);
        // Amounts are read the Turkish way; text that is no amount is refused and the amount stays.
        tutarYaz(f, "-1.234,5");
        // "-1.234,5" is read with the dot as grouping and the comma as decimal, giving −1234.5. It
        // is redisplayed with two decimals.
        EXPECT_DOUBLE_EQ(f.adoKBHareket->value("TUTAR").toDouble(), -1234.5);
        EXPECT_EQ(f.edtTutar->text(), QStringLiteral("-1.234,50"));
        // "12.5" has a dot where Turkish reading expects a group of three digits, and "1,2,3" has
        // two decimal commas. Each is refused with a message quoting the text, and both the stored
        // amount and the shown text keep −1234.5.
        for (const char* bad : {"on lira", "12.5", "1,2,3"}) {
            SCOPED_TRACE(bad);
            dialogs.records.clear();
            tutarYaz(f, bad);
            EXPECT_EQ(dialogs.messages(),
                      QStringList{QStringLiteral("Tutar geçersiz: \"%1\". Tutarı 1.234,56 biçiminde yazın.")
                                      .arg(QString::fromUtf8(bad))});
            EXPECT_DOUBLE_EQ(f.adoKBHareket->value("TUTAR").toDouble(), -1234.5);
            EXPECT_EQ(f.edtTutar->text(), QStringLiteral("-1.234,50"));
        }
    });
}

// ---- saving ----------------------------------------------------------------------------------------

TEST_F(KasaBankaOdeme, ASavedPaymentFollowsRulesOneAndTwoAndStampsTheCard) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int cari = addCari(QStringLiteral("ÖDEYEN LTD"), QStringLiteral("C-1"));
    struct Case {
        bool tahsilat;
        double borc, alacak;
        const char* evrakNo; // "" : numbered by the counter at posting
        const char* expectedEvrakNo;
    };
    // The first two saves leave the number empty, so posting draws 000001 and then 000002 from the
    // counter. The third keeps the typed number.
    const Case cases[] = {
        {true, 0.0, 100.0, "", "000001"},
        {false, 75.25, 0.0, "", "000002"},
        {true, 0.0, 100.0, "EL-7", "EL-7"}, // a typed number is kept and consumes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedEvrakNo);
        const tfCariHarInfo out = ac(kasa, 0, cari, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
            EXPECT_EQ(f.edtUnvan->text(), QStringLiteral("ÖDEYEN LTD"));
            // The direction decides the side: a collection (direction 1) puts 100 in ALACAK, a
            // payment (direction 0) puts 75,25 in BORC, and the other side stays 0.
            tutarYaz(f, c.tahsilat ? "100" : "75,25");
            (c.tahsilat ? f.rbIslemTuru1 : f.rbIslemTuru0)->click();
            f.edtEvrakNo->setText(QString::fromUtf8(c.evrakNo));
            // setText does not emit textEdited, because Qt sends it only for user edits. It is
            // emitted so the form copies the text into the row.
            emit f.edtEvrakNo->textEdited(f.edtEvrakNo->text());
            f.edtAciklama->setText(QStringLiteral("Mayıs taksidi"));
            emit f.edtAciklama->textEdited(f.edtAciklama->text());
            f.btnDevam->click();
            ASSERT_EQ(f.pcSayfalar->currentWidget(), f.tsCari);
            f.btnKaydet->click();
            ASSERT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
            EXPECT_EQ(f.lblSonuc->text(), QStringLiteral("İşlem Başarıyla Kaydedildi"));
            // The result page shows the saved row's date and payment date in dd.MM.yyyy form for
            // the fixed day, the account's name and the amount with two decimals.
            EXPECT_EQ(f.edtSonucTarih->text(), QStringLiteral("06.05.2031"));
            EXPECT_EQ(f.edtSonucOdemeTarihi->text(), QStringLiteral("06.05.2031"));
            EXPECT_EQ(f.edtSonucAciklama->text(), QStringLiteral("Mayıs taksidi"));
            EXPECT_EQ(f.edtSonucKasaBanka->text(), QStringLiteral("MERKEZ KASA"));
            EXPECT_EQ(f.edtSonucTutar->text(),
                      c.tahsilat ? QStringLiteral("100,00") : QStringLiteral("75,25"));
        });
        // The returned info carries the new id, the party, the direction, the payment code and the
        // day the caller needs to relocate on the row.
        ASSERT_GT(out.ch_CariHareketID, 0);
        EXPECT_EQ(out.ch_CariID, cari);
        EXPECT_EQ(out.ch_IslemKodu, c.tahsilat ? 1 : 0);
        EXPECT_EQ(out.ch_OdemeKodu, 1);
        EXPECT_EQ(out.ch_Tarih, kBugun);
        const int id = out.ch_CariHareketID;
        EXPECT_DOUBLE_EQ(hareket(id, "BORC").toDouble(), c.borc);
        EXPECT_DOUBLE_EQ(hareket(id, "ALACAK").toDouble(), c.alacak);
        EXPECT_EQ(hareket(id, "ISLEMKODU").toInt(), c.tahsilat ? 1 : 0);
        EXPECT_EQ(hareket(id, "EVRAKNO").toString(), QString::fromUtf8(c.expectedEvrakNo));
        EXPECT_EQ(hareket(id, "KASABANKAID").toInt(), kasa);
        EXPECT_EQ(hareket(id, "KASABANKAADI").toString(), QStringLiteral("MERKEZ KASA"));
        // The save leaves the due date null and the movement kind 0, and copies the party's title
        // into UNVAN.
        EXPECT_TRUE(hareket(id, "VADETARIHI").isNull());
        EXPECT_EQ(hareket(id, "UNVAN").toString(), QStringLiteral("ÖDEYEN LTD"));
        EXPECT_EQ(hareket(id, "HAREKETTURKODU").toInt(), 0);
        EXPECT_TRUE(hareket(id, "REF_NO").toString().isEmpty()); // the form sets no reference
        // The party card is stamped with the save's moment. That moment is the fixture's clock
        // value kSimdi.
        EXPECT_EQ(kart(cari, "LASTUPDATE_HAREKET").toDateTime(), kSimdi);
    }
    EXPECT_EQ(logRows().rows.size(), 0) << "the form writes no event-log entry";
}

// The movement's text editors stop at their columns' widths, on a new row and an edited one.
TEST_F(KasaBankaOdeme, TextEditorsStopAtTheirColumnsWidth) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int cari = addCari(QStringLiteral("GENİŞLİK AŞ"));
    const int id = addHareket({.cariId = cari, .alacak = 10, .odemeKodu = 1, .kasaBankaId = kasa});
    // Runs once on a new row and once on an existing row in edit mode, so both openings set the
    // limits.
    for (const auto& [hareketID, mod] : {std::pair{0, faitYeniEkle}, std::pair{id, faitDuzelt}}) {
        SCOPED_TRACE(hareketID);
        ac(kasa, hareketID, cari, 1, mod, [&](TfrmKasaBankaOdeme& f) {
            const QList<std::pair<QLineEdit*, const char*>> editors{
                {f.edtEvrakNo, "EVRAKNO"},   {f.edtAciklama, "ACIKLAMA"}, {f.edtUnvan, "UNVAN"},
                {f.edtOzelKod1, "OZELKOD1"}, {f.edtOzelKod2, "OZELKOD2"}, {f.edtOzelKod3, "OZELKOD3"}};
            for (const auto& [editor, column] : editors) {
                // The width comes from the schema, not from a fixed number. The assertion above
                // the comparison guards against a column the schema gives no width.
                const int width = schemaWidth(QStringLiteral("CARIHAREKET"), QString::fromLatin1(column));
                ASSERT_GT(width, 0) << column;
                EXPECT_EQ(editor->maxLength(), width) << editor->objectName().toStdString();
            }
        });
    }
}

TEST_F(KasaBankaOdeme, APureCashMovementSavesWithoutTitleAndStampsNoCardInTheChosenCurrency) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int baska = addCari(QStringLiteral("BAŞKA"));
    // Both currencies are added as active so that EUR appears in the currency list alongside TRY.
    for (const char* pb : {"TRY", "EUR"})
        insert(QStringLiteral("DVZ_PARABIRIMLIST"), Params{{"PARABIRIMID", QString::fromLatin1(pb)},
                                                           {"ADI", QString::fromLatin1(pb)},
                                                           {"AKTIF", true}});
    // No party is passed, so the row stays a pure cash movement with party 0.
    const tfCariHarInfo out = ac(kasa, 0, 0, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        EXPECT_EQ(f.lblParaBirim->text(), QStringLiteral("TRY"));
        // activated is emitted by hand for the same reason as for the account list. The label then
        // follows the chosen currency.
        const int eur = f.lkpParaBirim->findData(QStringLiteral("EUR"));
        ASSERT_GE(eur, 0);
        f.lkpParaBirim->setCurrentIndex(eur);
        emit f.lkpParaBirim->activated(eur);
        EXPECT_EQ(f.lblParaBirim->text(), QStringLiteral("EUR"));
        tutarYaz(f, "30");
        f.btnDevam->click();
        f.btnKaydet->click();
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
    });
    // No direction was clicked, yet the 30 lands in BORC, so a new entry starts as a payment. The
    // title is empty, and the currency stored is the one chosen.
    EXPECT_EQ(hareket(out.ch_CariHareketID, "CARIID").toInt(), 0);
    EXPECT_EQ(hareket(out.ch_CariHareketID, "UNVAN").toString(), QString());
    EXPECT_DOUBLE_EQ(hareket(out.ch_CariHareketID, "BORC").toDouble(), 30.0);
    EXPECT_EQ(hareket(out.ch_CariHareketID, "PARABIRIMID").toString(), QStringLiteral("EUR"));
    // An unrelated card stays unstamped: only the row's own party gets LASTUPDATE_HAREKET.
    EXPECT_TRUE(kart(baska, "LASTUPDATE_HAREKET").isNull());
}

TEST_F(KasaBankaOdeme, AStaffPaymentNeedsItsPartyChosenThroughThePicker) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int personel = addCari(QStringLiteral("AYŞE ÇALIŞKAN"), QStringLiteral("P-1"));
    addCari(QStringLiteral("ZEYNEP ÖZ"), QStringLiteral("P-2"));
    const tfCariHarInfo out = ac(kasa, 0, 0, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        tutarYaz(f, "2500");
        f.btnDevam->click();
        // Movement kind 50 switches the party page to the staff group and writes 50 into
        // HAREKETTURKODU at once.
        f.rbHareketTuru50->click();
        EXPECT_FALSE(f.grpCari->isVisible());
        EXPECT_TRUE(f.grpPersonel->isVisible());
        EXPECT_EQ(f.adoKBHareket->value("HAREKETTURKODU").toInt(), 50);
        dialogs.records.clear();
        // With no staff member chosen, the save stops with the staff message and stays on the
        // party page.
        f.btnKaydet->click();
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QStringLiteral("Personel Seçilmemiş. Lütfen İlgili Personeli Seçin.")});
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsCari);
        EXPECT_EQ(hareketSayisi(), 0);

        // The picker closed without a choice changes nothing.
        nested = [&](QDialog* d) {
            // tmrAramaTimer runs the search the picker's timer would run, and locate stands its
            // list on the staff card. Without cbSecimOK checked, the form takes no choice from the
            // picker.
            if (d == picker.get()) {
                picker->tmrAramaTimer();
                EXPECT_TRUE(picker->adoCariSEC->locate("CARIID", personel));
            }
            return 0;
        };
        dialogs.records.clear();
        f.btnPersonelSec->click();
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(f.adoKBHareket->value("CARIID").toInt(), 0);

        // Chosen: the title is shown and the row takes the account.
        nested = [&](QDialog* d) {
            if (d == picker.get()) {
                picker->tmrAramaTimer();
                EXPECT_TRUE(picker->adoCariSEC->locate("CARIID", personel));
                // Checking cbSecimOK marks the picker's current row as chosen. The form then
                // copies that card into the row.
                picker->cbSecimOK->setChecked(true);
            }
            return 0;
        };
        f.btnPersonelSec->click();
        nested = nullptr;
        // On a choice the form shows the chosen card's title in a message. That message is the
        // only dialog record here.
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("AYŞE ÇALIŞKAN")});
        EXPECT_EQ(f.adoKBHareket->value("CARIID").toInt(), personel);
        EXPECT_EQ(f.edtPersonelUnvan->text(), QStringLiteral("AYŞE ÇALIŞKAN"));
        // Once a staff member is set the save goes through. It keeps kind 50, the staff card's id
        // and title, and stamps that card.
        f.btnKaydet->click();
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
    });
    EXPECT_EQ(hareket(out.ch_CariHareketID, "HAREKETTURKODU").toInt(), 50);
    EXPECT_EQ(hareket(out.ch_CariHareketID, "CARIID").toInt(), personel);
    EXPECT_EQ(hareket(out.ch_CariHareketID, "UNVAN").toString(), QStringLiteral("AYŞE ÇALIŞKAN"));
    EXPECT_EQ(kart(personel, "LASTUPDATE_HAREKET").toDateTime(), kSimdi);
}

// Mended: the name and the copy follow the row's own account, whatever row the list stands on, and
// a row without an account copies nothing.
TEST_F(KasaBankaOdeme, TheAccountNameAndItsCopyFollowTheRowsOwnAccount) {
    const int a = addKasaBanka(QStringLiteral("KASA A"), 1);
    const int b = addKasaBanka(QStringLiteral("KASA B"), 1);
    // Account A gets an old row with an outdated name and a deleted row with a NULL name. B gets
    // its own row, and a row with no account (id 0) carries a name of its own.
    const int eskiA =
        addHareket({.alacak = 10, .odemeKodu = 1, .kasaBankaId = a, .extra = {{"KASABANKAADI", "ESKİ AD"}}});
    const int silinmisA = addHareket({.alacak = 10,
                                      .odemeKodu = 1,
                                      .kasaBankaId = a,
                                      .silindi = true,
                                      .extra = {{"KASABANKAADI", QVariant()}}});
    const int hareketB =
        addHareket({.alacak = 5, .odemeKodu = 1, .kasaBankaId = b, .extra = {{"KASABANKAADI", "B ESKİ"}}});
    const int acik =
        addHareket({.borc = 8, .odemeKodu = 0, .kasaBankaId = 0, .extra = {{"KASABANKAADI", "BOŞTA"}}});
    // The card was renamed since the old rows were written.
    exec(QStringLiteral("UPDATE qb_1_1_KASABANKATANIM SET KASABANKAADI='KASA A YENİ' WHERE KASABANKAID=") +
         QString::number(a));
    // The movement is opened with account A passed in, so the row belongs to A whatever the list's
    // cursor does afterwards.
    const tfCariHarInfo out = ac(a, 0, 0, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        // The list cursor is moved to the other account. The name written must still come from the
        // row's KASABANKAID, not from where the list stands.
        f.adoKasaBankaList->last(); // the list stands on another account
        ASSERT_NE(f.adoKasaBankaList->value("KASABANKAID").toInt(), a);
        tutarYaz(f, "1");
        f.btnDevam->click();
        f.btnKaydet->click();
    });
    // The new row gets A's current card name, and the save copies that name onto every row of A,
    // deleted or NULL-named ones included. B's row and the row without an account keep their
    // names.
    EXPECT_EQ(hareket(out.ch_CariHareketID, "KASABANKAADI").toString(), QStringLiteral("KASA A YENİ"));
    EXPECT_EQ(hareket(eskiA, "KASABANKAADI").toString(), QStringLiteral("KASA A YENİ"));
    EXPECT_EQ(hareket(silinmisA, "KASABANKAADI").toString(), QStringLiteral("KASA A YENİ"))
        << "a NULL name too";
    EXPECT_EQ(hareket(hareketB, "KASABANKAADI").toString(), QStringLiteral("B ESKİ"));
    EXPECT_EQ(hareket(acik, "KASABANKAADI").toString(), QStringLiteral("BOŞTA"));

    // An open-account row edited here keeps no account, and nothing is copied for id 0.
    const int odemesiz = addHareket({.borc = 3, .odemeKodu = 0, .kasaBankaId = b});
    // An open-account row (payment code 0, account 0) is edited with kind 1 and account B passed.
    // The save keeps its account 0 and empty name, and copying for account 0 leaves "BOŞTA" alone.
    ac(b, odemesiz, 0, 1, faitDuzelt, [&](TfrmKasaBankaOdeme& f) {
        f.btnDevam->click();
        f.btnKaydet->click();
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
    });
    EXPECT_EQ(hareket(odemesiz, "KASABANKAID").toInt(), 0);
    EXPECT_EQ(hareket(odemesiz, "KASABANKAADI").toString(), QString());
    EXPECT_EQ(hareket(acik, "KASABANKAADI").toString(), QStringLiteral("BOŞTA"));
}

// ---- editing and the invoice payments --------------------------------------------------------------

TEST_F(KasaBankaOdeme, EditingLoadsTheRowOfThatAccountAndWritesItBack) {
    const int banka = addKasaBanka(QStringLiteral("VADESİZ"), 2);
    const int cari = addCari(QStringLiteral("DÜZELTİLEN AŞ"));
    // A stored bank collection with its own payment date, document number and special code.
    // Editing should load all of these.
    const int id = addHareket({.cariId = cari,
                               .alacak = 40,
                               .odemeKodu = 2,
                               .kasaBankaId = banka,
                               .extra = {{"ODEMETARIHI", kBugun}, {"EVRAKNO", "B-1"}, {"OZELKOD1", "K1"}}});
    // The edit opens in Browse state. The direction radio is set from the stored ISLEMKODU, so the
    // collection button is checked.
    const tfCariHarInfo out = ac(banka, id, cari, 2, faitDuzelt, [&](TfrmKasaBankaOdeme& f) {
        EXPECT_EQ(f.adoKBHareket->state(), Query::State::Browse);
        EXPECT_EQ(f.edtOzelKod1->text(), QStringLiteral("K1"));
        EXPECT_TRUE(f.rbIslemTuru1->isChecked());
        EXPECT_EQ(f.rbIslemTuru1->text(), QStringLiteral("BANKADAN TAHSİLAT"));
        // Turning the collection into a payment and typing 45 moves the amount from ALACAK to BORC
        // on the same row. Still one row exists, and the document number and title are kept.
        f.rbIslemTuru0->click(); // turned into a payment
        tutarYaz(f, "45");
        f.btnDevam->click();
        f.btnKaydet->click();
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
    });
    EXPECT_EQ(out.ch_CariHareketID, id);
    EXPECT_EQ(hareketSayisi(), 1);
    EXPECT_DOUBLE_EQ(hareket(id, "BORC").toDouble(), 45.0);
    EXPECT_DOUBLE_EQ(hareket(id, "ALACAK").toDouble(), 0.0);
    EXPECT_EQ(hareket(id, "EVRAKNO").toString(), QStringLiteral("B-1"));
    EXPECT_EQ(hareket(id, "UNVAN").toString(), QStringLiteral("DÜZELTİLEN AŞ"));

    // The row of another account, or a deleted one, is not there to edit.
    for (const auto& [hareketID, cariID] : {std::pair{id, cari + 1}, std::pair{id + 100, cari}}) {
        // The first pair passes a party that is not the row's owner; the second passes a row id
        // that does not exist. Both are refused before the form is shown, with the same message.
        bool shown = true;
        dialogs.records.clear();
        ac(
            banka, hareketID, cariID, 2, faitDuzelt, [](TfrmKasaBankaOdeme&) {}, &shown);
        EXPECT_FALSE(shown);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Düzeltilecek Hareket Bulunamadı")});
    }
}

TEST_F(KasaBankaOdeme, AnInvoicePaymentIsRefusedOnEditAndOnDeleteButNeverBlocksANewEntry) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int cari = addCari(QStringLiteral("FATURALI LTD"));
    // A nonzero BAGLI_ODENENFATURAID marks the row as an invoice payment. That mark is what the
    // edit and delete refusals below look at.
    const int fatura = addHareket({.cariId = cari,
                                   .alacak = 300,
                                   .odemeKodu = 1,
                                   .kasaBankaId = kasa,
                                   .extra = {{"BAGLI_ODENENFATURAID", 12}, {"ACIKLAMA", "FATURA ÖDEMESİ"}}});
    // Edit: the text, no form, the record as the opening set it.
    bool shown = true;
    // The edit is refused before the form is shown. The message is the only dialog, and the
    // returned info still names the row with direction 0.
    const tfCariHarInfo duzelt = ac(
        kasa, fatura, cari, 1, faitDuzelt, [](TfrmKasaBankaOdeme&) {}, &shown);
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Fatura Ödemesi ")});
    EXPECT_EQ(duzelt.ch_CariHareketID, fatura);
    EXPECT_EQ(duzelt.ch_IslemKodu, 0);

    // Mended: a new entry from the statement standing on that row opens a new, empty row.
    dialogs.records.clear();
    // Passing the invoice row's id in new-entry mode still opens an empty insert row. No
    // description is carried over, no invoice link is set, and no refusal is shown.
    const tfCariHarInfo yeni = ac(kasa, fatura, cari, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        EXPECT_EQ(f.adoKBHareket->state(), Query::State::Insert);
        EXPECT_TRUE(f.edtAciklama->text().isEmpty());
        EXPECT_EQ(fnk_VarToIntDef(f.adoKBHareket->value("BAGLI_ODENENFATURAID"), 0), 0);
        tutarYaz(f, "20");
        f.btnDevam->click();
        f.btnKaydet->click();
    });
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_NE(yeni.ch_CariHareketID, fatura);
    EXPECT_EQ(hareket(yeni.ch_CariHareketID, "ACIKLAMA").toString(), QString());
    // The invoice row itself keeps its 300, so the new entry never touched it.
    EXPECT_DOUBLE_EQ(hareket(fatura, "ALACAK").toDouble(), 300.0);

    // Mended: deleting it is refused with the same text; nothing changes.
    dialogs.records.clear();
    // The delete returns an empty optional on refusal, shows the same text, and leaves SILINDI
    // false.
    EXPECT_FALSE(form->fnk_KBankHarSIL(fatura).has_value());
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Fatura Ödemesi ")});
    EXPECT_FALSE(hareket(fatura, "SILINDI").toBool());
}

TEST_F(KasaBankaOdeme, ClosingANewEntryWithoutSavingWritesNothingAndTheNextOpeningStartsAfresh) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    // A movement id of 7 is passed although no such row exists. The amount is typed and Devam
    // taken, then the form is closed from the party page without saving.
    const tfCariHarInfo out = ac(kasa, 7, 0, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        tutarYaz(f, "99");
        f.btnDevam->click();
        f.btnKapat2->click();
    });
    // The returned info gives back the id that was passed in, even though nothing was saved.
    EXPECT_EQ(out.ch_CariHareketID, 7) << "the caller relocates on its own row";
    EXPECT_EQ(hareketSayisi(), 0);
    // The next opening starts on the entry page with amount 0, so nothing typed in the closed
    // session carries over.
    ac(kasa, 0, 0, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
        EXPECT_DOUBLE_EQ(f.adoKBHareket->value("TUTAR").toDouble(), 0.0);
    });
    EXPECT_EQ(hareketSayisi(), 0);
}

// ---- soft delete -----------------------------------------------------------------------------------

TEST_F(KasaBankaOdeme, SoftDeleteFlagsTheRowWithTheMomentAndTheUserAndAsksNothing) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int id = addHareket({.alacak = 10, .odemeKodu = 1, .kasaBankaId = kasa});
    const int diger = addHareket({.alacak = 20, .odemeKodu = 1, .kasaBankaId = kasa});
    // The clock is pinned so that the deletion moment can be compared exactly.
    platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 6), QTime(15, 30, 12)); });
    // The delete returns a value on success and asks nothing, so no dialog record appears.
    EXPECT_TRUE(form->fnk_KBankHarSIL(id).has_value());
    EXPECT_TRUE(dialogs.records.isEmpty());
    EXPECT_TRUE(hareket(id, "SILINDI").toBool());
    // The row is flagged, not removed. It gets the pinned moment and the signed-in user's id, and
    // the other row is untouched.
    EXPECT_EQ(hareket(id, "SILINDI_TARIHSAAT").toDateTime(), QDateTime(QDate(2031, 5, 6), QTime(15, 30, 12)));
    EXPECT_EQ(hareket(id, "SILINDI_USERID").toInt(), adminId);
    EXPECT_FALSE(hareket(diger, "SILINDI").toBool());
    // The list balance drops from 30 to 20 because deleted rows no longer count. No event-log row
    // is written.
    EXPECT_DOUBLE_EQ(listeBakiyesi(kasa, 1, "TRY"), 20.0);
    EXPECT_EQ(logRows().rows.size(), 0);
}

// ---- the receipt -----------------------------------------------------------------------------------

TEST_F(KasaBankaOdeme, TheReceiptBindsTheRowThePartyAndTheWordsThroughTheReportHost) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int banka = addKasaBanka(QStringLiteral("VADESİZ HESAP"), 2);
    // The card carries an address and a city. The receipt case with a party expects the card's
    // title on the page.
    const int cari = addCari(QStringLiteral("MAKBUZ TİCARET"), QStringLiteral("M-1"), QStringLiteral("TRY"),
                             Params{{"ADRES1", "Gül Sok. 3"}, {"SEHIR1", "İzmir"}});
    struct Case {
        int kasaBanka, odemeKodu, islemKodu, cariId;
        const char* baslik;
        const char* sekil;
    };
    // A cash collection with a party, a bank payment with a party, and a bank collection with
    // none. Between them they cover both payment words, both directions and the missing party.
    const Case cases[] = {
        {kasa, 1, 1, cari, "KASA TAHSİLAT MAKBUZU", "'KASA '"},
        {banka, 2, 0, cari, "BANKA TEDİYE MAKBUZU", "'BANKA '"},
        {banka, 2, 1, 0, "BANKA TAHSİLAT MAKBUZU", "'BANKA '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baslik);
        // 1500 goes to BORC for a payment and to ALACAK for a collection, matching the direction
        // the receipt's title names.
        const int id =
            addHareket({.cariId = c.cariId,
                        .borc = c.islemKodu == 0 ? 1500.0 : 0.0,
                        .alacak = c.islemKodu == 1 ? 1500.0 : 0.0,
                        .odemeKodu = c.odemeKodu,
                        .kasaBankaId = c.kasaBanka,
                        .extra = {{"KASABANKAADI", c.odemeKodu == 1 ? "MERKEZ KASA" : "VADESİZ HESAP"},
                                  {"ODEMETARIHI", QDateTime(QDate(2031, 5, 7), QTime(0, 0))},
                                  {"EVRAKNO", "MK-9"},
                                  {"ACIKLAMA", "Kira"}}});
        QStringList texts;
        // The preview dialog is intercepted, and the first page's texts are taken from its report
        // before the modal returns.
        dialogs.onModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
                texts = p->report().pageTexts(0);
            return 0;
        };
        // Account 999 and payment code 3 are passed, yet the titles and words match each row's own
        // codes. So the receipt is built from the stored row, not from these arguments.
        const tfCariHarInfo out = form->fnk_KBDekontYazdir(999, id, c.cariId, 3);
        dialogs.onModal = nullptr;
        // The receipt call never fills the returned id; only the opening and saving paths do.
        EXPECT_EQ(out.ch_CariHareketID, 0) << "never filled";
        // The print designer's report holds the payment-form variable in the same quoted form the
        // pure function returns.
        EXPECT_EQ(yazdir->frxReport1->variable("OdemeSekli"), QString::fromUtf8(c.sekil));
        const QString all = texts.join(QLatin1Char('\n'));
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.baslik))) << all.toStdString();
        // The amount is printed in Turkish format with the currency. The payment date and document
        // number come from the row.
        EXPECT_TRUE(texts.contains(QStringLiteral(": 1.500,00 TRY"))) << all.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral(": 07.05.2031")));
        EXPECT_TRUE(texts.contains(QStringLiteral(": MK-9")));
        EXPECT_TRUE(texts.contains(c.odemeKodu == 1 ? QStringLiteral(": MERKEZ KASA")
                                                    : QStringLiteral(": VADESİZ HESAP")));
        // The party's title appears only when the row has a party. For the third case it must be
        // absent.
        EXPECT_EQ(texts.contains(QStringLiteral("MAKBUZ TİCARET")), c.cariId != 0);
        // The company title set up by the fixture heads the page.
        EXPECT_TRUE(all.contains(QStringLiteral("DENEME TİCARET LTD"))) << "the company heads it";
    }
}

TEST_F(KasaBankaOdeme, YazdirOnTheResultPagePrintsTheRowJustSaved) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int cari = addCari(QStringLiteral("SONUÇ LTD"));
    QStringList texts;
    // A payment of 12,5 is saved with a party. Yazdir is then pressed on the result page while
    // `nested` captures the preview's texts.
    ac(kasa, 0, cari, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        tutarYaz(f, "12,5");
        f.rbIslemTuru0->click();
        f.btnDevam->click();
        f.btnKaydet->click();
        nested = [&](QDialog* d) {
            if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
                texts = p->report().pageTexts(0);
            return 0;
        };
        f.btnYazdir->click();
        nested = nullptr;
    });
    // The printed receipt is of the row just saved: a cash payment, 12,50 TRY, and the number
    // 000001 drawn at posting.
    EXPECT_TRUE(texts.contains(QStringLiteral("KASA TEDİYE MAKBUZU"))) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral(": 12,50 TRY")));
    EXPECT_TRUE(texts.contains(QStringLiteral(": 000001")));
    EXPECT_TRUE(texts.contains(QStringLiteral("SONUÇ LTD")));
}

// ---- a user's day ----------------------------------------------------------------------------------

TEST_F(KasaBankaOdeme, ACollectionThroughABankAccountMovesItsListBalanceAndStampsTheCard) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int banka = addKasaBanka(QStringLiteral("VADESİZ HESAP"), 2);
    const int cari = addCari(QStringLiteral("MÜŞTERİ AŞ"));
    // Starting balances: 1000 on the bank account and 50 on the cash box.
    addHareket({.alacak = 1000, .odemeKodu = 2, .kasaBankaId = banka});
    addHareket({.alacak = 50, .odemeKodu = 1, .kasaBankaId = kasa});
    ASSERT_DOUBLE_EQ(listeBakiyesi(banka, 2, "TRY"), 1000.0);

    // From the menu (bank, no account): choose the bank, the customer, the amount and the direction.
    const tfCariHarInfo out = ac(0, 0, 0, 2, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        // Opened from the menu with no account and no party, the user picks the bank, types 250
        // and chooses collection. The party is chosen through the picker on the party page.
        kasaBankaSec(f, banka);
        tutarYaz(f, "250");
        f.rbIslemTuru1->click();
        f.btnDevam->click();
        ASSERT_EQ(f.pcSayfalar->currentWidget(), f.tsCari);
        nested = [&](QDialog* d) {
            if (d == picker.get()) {
                picker->tmrAramaTimer();
                EXPECT_TRUE(picker->adoCariSEC->locate("CARIID", cari));
                picker->cbSecimOK->setChecked(true);
            }
            return 0;
        };
        f.btnCariSec->click();
        nested = nullptr;
        EXPECT_EQ(f.edtUnvan->text(), QStringLiteral("MÜŞTERİ AŞ"));
        f.btnKaydet->click();
        EXPECT_EQ(f.edtSonucKasaBanka->text(), QStringLiteral("VADESİZ HESAP"));
    });
    EXPECT_EQ(out.ch_CariID, cari);
    EXPECT_EQ(out.ch_OdemeKodu, 2);
    EXPECT_DOUBLE_EQ(hareket(out.ch_CariHareketID, "ALACAK").toDouble(), 250.0);
    EXPECT_EQ(kart(cari, "LASTUPDATE_HAREKET").toDateTime(), kSimdi);
    // The bank's list balance goes from 1000 to 1000 + 250 = 1250, and the cash box stays at 50.
    EXPECT_DOUBLE_EQ(listeBakiyesi(banka, 2, "TRY"), 1250.0);
    EXPECT_DOUBLE_EQ(listeBakiyesi(kasa, 1, "TRY"), 50.0);
    // The next opening shows the new balance in the account choice.
    ac(0, 0, 0, 2, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        // A fresh opening's account list already shows the new balance for the bank.
        ASSERT_TRUE(f.adoKasaBankaList->locate("KASABANKAID", banka));
        EXPECT_DOUBLE_EQ(f.adoKasaBankaList->value("TT_KALANTUTAR").toDouble(), 1250.0);
    });
}

// ---- one transaction -------------------------------------------------------------------------------

// A failure at any statement of the save (a kill, a full disk) leaves all of it or nothing: no
// drawn number without its row, no row without its number, stamp or name copy. The form keeps the
// row as typed, and the next try draws the number again.
TEST_F(KasaBankaOdeme, ASaveFailingAtAnyStatementLeavesAllOfItOrNothing) {
    // The account's card is now called "YENİ AD". An older row still carries "ESKİ AD", which only
    // a committed save renames.
    const int kasa = addKasaBanka(QStringLiteral("YENİ AD"), 1);
    const int cari = addCari(QStringLiteral("ÖDEYEN LTD"));
    // An older row of the account still carries its former name: the save's copy renames it.
    const int eski = addHareket({.alacak = 5,
                                 .odemeKodu = 1,
                                 .kasaBankaId = kasa,
                                 .extra = {{"KASABANKAADI", "ESKİ AD"}, {"ODEMETARIHI", kBugun}}});
    // Reads the document-number counter, or 0 when the counter row does not exist yet. A failed
    // save must leave it at 0.
    const auto sayac = [this] {
        const RecordSet r =
            sql(QStringLiteral("SELECT SAYI FROM qb_1_1_KODLAR WHERE KODADI='CariHareketEvrakNo'"));
        return r.rows.isEmpty() ? 0 : r.value(0, QStringLiteral("SAYI")).toInt();
    };
    // The card's stamp before any try. Each failed save must leave it at this value.
    const QDateTime damgaOnce = kart(cari, "LASTUPDATE_HAREKET").toDateTime();
    int basarisiz = 0;
    int yeniID = 0;
    ac(kasa, 0, cari, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
        tutarYaz(f, "100");
        f.rbIslemTuru1->click();
        f.btnDevam->click();
        ASSERT_EQ(f.pcSayfalar->currentWidget(), f.tsCari);
        // The walk fails the first statement of the save, then the second, and so on. It stops
        // once a save commits, seen as two rows in the table.
        for (int n = 1; n < 60; ++n) {
            SCOPED_TRACE(n);
            dialogs.records.clear();
            testenv::failNthStatement(n);
            f.btnKaydet->click();
            // Setting the fault back to 0 keeps the checks' own SELECTs from being failed. It is
            // done before any check runs.
            testenv::failNthStatement(0);
            // Two rows means the old one plus the new one. A fault placed after the commit can no
            // longer undo the save.
            if (hareketSayisi() == 2)
                break; // committed: whatever failed came after the transaction
            ++basarisiz;
            EXPECT_FALSE(dialogs.records.isEmpty()) << "a failure with no word";
            EXPECT_EQ(sayac(), 0) << "a number drawn without its row";
            EXPECT_EQ(kart(cari, "LASTUPDATE_HAREKET").toDateTime(), damgaOnce);
            EXPECT_EQ(hareket(eski, "KASABANKAADI").toString(), QStringLiteral("ESKİ AD"));
            // After every failure the form still holds the typed row in Insert state. The document
            // number stays empty, so the next try draws it afresh.
            EXPECT_EQ(f.adoKBHareket->state(), Query::State::Insert);
            EXPECT_TRUE(f.adoKBHareket->value("EVRAKNO").toString().isEmpty());
            EXPECT_DOUBLE_EQ(f.adoKBHareket->value("TUTAR").toDouble(), 100.0);
            EXPECT_NE(f.pcSayfalar->currentWidget(), f.tsSonuc);
        }
        ASSERT_EQ(hareketSayisi(), 2);
        // sonuc() gives the info of the save that committed. It is read inside the session, while
        // the form still holds it.
        yeniID = f.sonuc().ch_CariHareketID;
    });
    // At least five failing positions show that the walk passed through several statements of the
    // save, not just one.
    EXPECT_GE(basarisiz, 5) << "the walk missed the statements of the save";
    ASSERT_GT(yeniID, 0);
    // After all the failed tries the number is still 000001 and the counter is 1, so every failed
    // draw was rolled back.
    EXPECT_EQ(hareket(yeniID, "EVRAKNO").toString(), QStringLiteral("000001"));
    EXPECT_EQ(sayac(), 1);
    EXPECT_DOUBLE_EQ(hareket(yeniID, "ALACAK").toDouble(), 100.0);
    EXPECT_EQ(hareket(yeniID, "UNVAN").toString(), QStringLiteral("ÖDEYEN LTD"));
    EXPECT_EQ(kart(cari, "LASTUPDATE_HAREKET").toDateTime(), kSimdi);
    EXPECT_EQ(hareket(eski, "KASABANKAADI").toString(), QStringLiteral("YENİ AD"));
}

// The same for an edit whose party the user changed: on a failure the stored row keeps its amount
// and its account, and the form holds the row in edit with what was typed.
TEST_F(KasaBankaOdeme, AnEditFailingAtAnyStatementLeavesTheStoredRowAsItWas) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int eskiCari = addCari(QStringLiteral("ESKİ TARAF"));
    const int yeniCari = addCari(QStringLiteral("YENİ TARAF"));
    const int id =
        addHareket({.cariId = eskiCari,
                    .alacak = 40,
                    .odemeKodu = 1,
                    .kasaBankaId = kasa,
                    .extra = {{"ODEMETARIHI", kBugun}, {"EVRAKNO", "E-1"}, {"UNVAN", "ESKİ TARAF"}}});
    // The picker handler is set before the opening. Every click on the party button therefore
    // chooses the new party.
    nested = [&](QDialog* d) {
        if (d == picker.get()) {
            picker->tmrAramaTimer();
            EXPECT_TRUE(picker->adoCariSEC->locate(QStringLiteral("CARIID"), yeniCari));
            picker->cbSecimOK->setChecked(true);
        }
        return 0;
    };
    int basarisiz = 0;
    ac(kasa, id, eskiCari, 1, faitDuzelt, [&](TfrmKasaBankaOdeme& f) {
        tutarYaz(f, "45");
        f.btnDevam->click();
        f.btnCariSec->click();
        // The walk ends when the stored row carries the new party, which means the edit committed.
        for (int n = 1; n < 40; ++n) {
            SCOPED_TRACE(n);
            dialogs.records.clear();
            testenv::failNthStatement(n);
            f.btnKaydet->click();
            testenv::failNthStatement(0);
            if (hareket(id, "CARIID").toInt() == yeniCari)
                break;
            ++basarisiz;
            EXPECT_FALSE(dialogs.records.isEmpty()) << "a failure with no word";
            EXPECT_DOUBLE_EQ(hareket(id, "ALACAK").toDouble(), 40.0);
            EXPECT_EQ(hareket(id, "UNVAN").toString(), QStringLiteral("ESKİ TARAF"));
            EXPECT_TRUE(kart(yeniCari, "LASTUPDATE_HAREKET").isNull());
            // After a failure the form stays in Edit with the typed 45 and the new party, while
            // the stored row keeps its 40 and old title.
            ASSERT_EQ(f.adoKBHareket->state(), Query::State::Edit);
            EXPECT_DOUBLE_EQ(f.adoKBHareket->value("TUTAR").toDouble(), 45.0);
            EXPECT_EQ(f.adoKBHareket->value("CARIID").toInt(), yeniCari);
        }
    });
    nested = nullptr;
    // At least two failing positions are needed, or the walk never reached the edit's own
    // statements.
    EXPECT_GE(basarisiz, 2);
    EXPECT_DOUBLE_EQ(hareket(id, "ALACAK").toDouble(), 45.0);
    EXPECT_EQ(hareket(id, "UNVAN").toString(), QStringLiteral("YENİ TARAF"));
    EXPECT_EQ(kart(yeniCari, "LASTUPDATE_HAREKET").toDateTime(), kSimdi);
}

// ---- what the user did not change --------------------------------------------------------------------

TEST_F(KasaBankaOdeme, AnAmountTheUserDidNotChangeKeepsEveryDigitAndATypedOneIsStored) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int cari = addCari(QStringLiteral("KURUŞLU AŞ"));
    // 10.0049 has more digits than the editor shows. An untouched amount must not be replaced by
    // its two-decimal display.
    const int id = addHareket({.cariId = cari,
                               .alacak = 10.0049,
                               .odemeKodu = 1,
                               .kasaBankaId = kasa,
                               .extra = {{"ODEMETARIHI", kBugun}, {"EVRAKNO", "K-1"}}});
    struct Case {
        const char* yazilan; // nullptr: the amount is passed through but not typed over
        double beklenen;
    };
    // The untouched case expects 10.0049 back in full, while the typed case expects 12.5 exactly.
    for (const Case c : {Case{nullptr, 10.0049}, Case{"12,5", 12.5}}) {
        SCOPED_TRACE(c.yazilan ? c.yazilan : "untouched");
        ac(kasa, id, cari, 1, faitDuzelt, [&](TfrmKasaBankaOdeme& f) {
            f.edtAciklama->setText(QStringLiteral("yalnız açıklama"));
            emit f.edtAciklama->textEdited(f.edtAciklama->text());
            // selectAll followed by keyClicks replaces the text the way a user typing over it
            // would.
            if (c.yazilan) {
                f.edtTutar->selectAll();
                QTest::keyClicks(f.edtTutar, QString::fromUtf8(c.yazilan));
            }
            // Enter is pressed in the amount in both cases. The untouched amount is thus passed
            // through the same handler without being typed over.
            f.edtTutar->setFocus();
            QTest::keyClick(f.edtTutar, Qt::Key_Return); // Enter in the amount, typed over or not
            f.btnDevam->click();
            f.btnKaydet->click();
            EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
        });
        // TUTAR and ALACAK agree in both cases, and the description change is saved alongside.
        EXPECT_DOUBLE_EQ(hareket(id, "TUTAR").toDouble(), c.beklenen);
        EXPECT_DOUBLE_EQ(hareket(id, "ALACAK").toDouble(), c.beklenen);
        EXPECT_EQ(hareket(id, "ACIKLAMA").toString(), QStringLiteral("yalnız açıklama"));
    }
}

// ---- other users -------------------------------------------------------------------------------------

TEST_F(KasaBankaOdeme, AnEditOfARowAnotherUserDeletedMeanwhileFailsAndWritesNothing) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int cari = addCari(QStringLiteral("SİLİNEN LTD"));
    const int id = addHareket({.cariId = cari,
                               .alacak = 40,
                               .odemeKodu = 1,
                               .kasaBankaId = kasa,
                               .extra = {{"ODEMETARIHI", kBugun}, {"EVRAKNO", "S-1"}}});
    const QDateTime damgaOnce = kart(cari, "LASTUPDATE_HAREKET").toDateTime();
    // The edit is opened, 45 typed and Devam taken. Then another station deletes the row before
    // the save.
    ac(kasa, id, cari, 1, faitDuzelt, [&](TfrmKasaBankaOdeme& f) {
        tutarYaz(f, "45");
        f.btnDevam->click();
        // Another workstation soft-deletes the row while it is on the screen.
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET SILINDI=#True WHERE CARIHAREKETID=") +
             QString::number(id));
        // The save meets a row that is already deleted. It shows one message naming another user
        // and does not reach the result page.
        dialogs.records.clear();
        f.btnKaydet->click();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("başka bir kullanıcı")))
            << dialogs.messages().front().toStdString();
        EXPECT_NE(f.pcSayfalar->currentWidget(), f.tsSonuc);
    });
    // The stored row keeps 40 on both amount columns, stays deleted, and the card keeps its
    // earlier stamp.
    EXPECT_DOUBLE_EQ(hareket(id, "ALACAK").toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(hareket(id, "TUTAR").toDouble(), 40.0);
    EXPECT_TRUE(hareket(id, "SILINDI").toBool());
    EXPECT_EQ(kart(cari, "LASTUPDATE_HAREKET").toDateTime(), damgaOnce);
}

// A card that cannot be read (the file locked past the wait, a dropped connection) never leads to a
// row without its title: the opening stops, and after the picker the save reads the card again or
// stops with the error.
TEST_F(KasaBankaOdeme, ACardThatCannotBeReadStopsTheOpeningOrTheSaveWithItsError) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int cari = addCari(QStringLiteral("OKUNAMAYAN LTD"));
    // The opening: the card's SELECT fails, nothing is shown.
    {
        // Counts the statements run before this opening. The first statement whose text mentions
        // the party card gets its position relative to that count.
        const qint64 once = testenv::statementsRun();
        bool shown = true;
        int kartSirasi = 0;
        // The willExecute probe finds the card's SELECT position in a normal opening. That same
        // position is then failed in a second opening.
        const auto probe =
            QObject::connect(&conn(), &platform::db::Connection::willExecute, [&](const QString& text) {
                if (kartSirasi == 0 && text.contains(QLatin1String("CHKart"), Qt::CaseInsensitive))
                    kartSirasi = static_cast<int>(testenv::statementsRun() - once);
            });
        ac(
            kasa, 0, cari, 1, faitYeniEkle, [](TfrmKasaBankaOdeme&) {}, &shown);
        QObject::disconnect(probe);
        ASSERT_GT(kartSirasi, 0);
        dialogs.records.clear();
        // Failing the card read stops the opening. The form is not shown and an error is reported.
        testenv::failNthStatement(kartSirasi);
        ac(
            kasa, 0, cari, 1, faitYeniEkle, [](TfrmKasaBankaOdeme&) {}, &shown);
        testenv::failNthStatement(0);
        EXPECT_FALSE(shown);
        EXPECT_FALSE(dialogs.records.isEmpty()) << "the failure was not shown";
    }
    // The picker's choice: the reload after it fails; the save reads the card once more, and when
    // that fails too the save stops with its error and writes nothing.
    for (const bool ikinciKezDe : {true, false}) {
        SCOPED_TRACE(ikinciKezDe);
        // After the choice, the very next statement, the card's reload, is failed. The form
        // therefore holds a chosen party whose card it could not reread.
        nested = [&](QDialog* d) {
            if (d == picker.get()) {
                picker->tmrAramaTimer();
                EXPECT_TRUE(picker->adoCariSEC->locate(QStringLiteral("CARIID"), cari));
                picker->cbSecimOK->setChecked(true);
                testenv::failNthStatement(1); // the card's reload after the choice
                return 0;
            }
            return 0;
        };
        const tfCariHarInfo out = ac(kasa, 0, 0, 1, faitYeniEkle, [&](TfrmKasaBankaOdeme& f) {
            tutarYaz(f, "10");
            f.btnDevam->click();
            f.btnCariSec->click();
            // In the true case the save's first statement fails too. The comment above this test
            // says that statement is the card's second read, so the save must stop with an error.
            testenv::failNthStatement(ikinciKezDe ? 1 : 0);
            dialogs.records.clear();
            f.btnKaydet->click();
            testenv::failNthStatement(0);
            // Only when the second read succeeds does the save reach the result page. It then
            // writes the party's id and title.
            EXPECT_EQ(f.pcSayfalar->currentWidget() == f.tsSonuc, !ikinciKezDe);
            if (ikinciKezDe) {
                EXPECT_FALSE(dialogs.records.isEmpty());
            }
        });
        nested = nullptr;
        // A stopped save writes no row. The successful one writes exactly one, with the card's
        // title.
        if (ikinciKezDe) {
            EXPECT_EQ(hareketSayisi(), 0);
        } else {
            ASSERT_EQ(hareketSayisi(), 1);
            EXPECT_EQ(hareket(out.ch_CariHareketID, "CARIID").toInt(), cari);
            EXPECT_EQ(hareket(out.ch_CariHareketID, "UNVAN").toString(), QStringLiteral("OKUNAMAYAN LTD"));
        }
    }
}

// ---- from the statement ------------------------------------------------------------------------------

// "KASA TAHSİLAT/TEDİYE EKLE" passes the account of the statement's current row. A cash row's box
// is taken; a bank or POS row's account is no cash box and the new entry starts without one, so the
// cash payment is never booked against a bank account.
TEST_F(KasaBankaOdeme, TheStatementsCashEntryStartsOnTheRowsAccountOnlyWhenItIsACashBox) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int banka = addKasaBanka(QStringLiteral("VADESİZ"), 2);
    const int pos = addKasaBanka(QStringLiteral("POS CİHAZI"), 3);
    const int cari = addCari(QStringLiteral("EKSTRE MÜŞTERİSİ"));
    // A real statement form is put behind the global pointer so the payment form and the menu
    // action can reach it. The pointer is cleared at the end, before the local goes away.
    TfrmCariHareket ekstre;
    frmCariHareket = &ekstre;
    struct Case {
        int satirHesabi;
        int odemeKodu;
        int beklenen; // the new entry's account before the user chooses
    };
    // Bank and POS rows start the new cash entry with no account, while a cash row starts it on
    // its own cash box.
    const Case cases[] = {{banka, 2, 0}, {pos, 3, 0}, {kasa, 1, kasa}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.odemeKodu);
        // Each case adds a collection for the party on that case's account, so the statement has a
        // row to stand on.
        addHareket({.cariId = cari,
                    .alacak = 10,
                    .odemeKodu = c.odemeKodu,
                    .kasaBankaId = c.satirHesabi,
                    .extra = {{"ODEMETARIHI", kBugun}}});
        ekstre.fnk_ShowForm(cari, 0, faitDefault);
        ekstre.fnkAnaCariAc(cari);
        // The cursor moves to the last row. An Insert state left there is cancelled, and the
        // cursor is then located on the case's account.
        ekstre.ADOHareketCH->last(); // the row just added
        if (ekstre.ADOHareketCH->state() == Query::State::Insert)
            ekstre.ADOHareketCH->cancel();
        ekstre.ADOHareketCH->locate(QStringLiteral("KASABANKAID"), c.satirHesabi);
        ASSERT_EQ(ekstre.ADOHareketCH->value(QStringLiteral("KASABANKAID")).toInt(), c.satirHesabi);
        const int once = hareketSayisi();
        bool up = false;
        // Only the payment form is driven here. The account check is made before the user does
        // anything.
        dialogs.onModal = [&](QDialog* d) {
            if (d != form.get())
                return 0;
            up = true;
            EXPECT_EQ(fnk_VarToIntDef(form->adoKBHareket->value("KASABANKAID"), 0), c.beklenen);
            EXPECT_EQ(form->lkpKasaBanka->keyValue().toInt(), c.beklenen);
            // With no account set, Devam is refused first, and then the cash box is chosen. Both
            // paths end with a save of 25.
            if (c.beklenen == 0) { // nothing chosen: refused, then the user picks the cash box
                tutarYaz(*form, "25");
                dialogs.records.clear();
                form->btnDevam->click();
                EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Kasa/Banka Seçilmemiş")});
                kasaBankaSec(*form, kasa);
            } else {
                tutarYaz(*form, "25");
            }
            form->btnDevam->click();
            form->btnKaydet->click();
            EXPECT_EQ(form->pcSayfalar->currentWidget(), form->tsSonuc);
            // Returning 1 ends the modal with a nonzero result, unlike the 0 the other hooks
            // return.
            return 1;
        };
        ekstre.mnuKasaTahsilatEkle->trigger();
        dialogs.onModal = nullptr;
        ASSERT_TRUE(up);
        // Each case adds one row. It is booked on the cash box with its name, payment code 1 and
        // the statement's party.
        ASSERT_EQ(hareketSayisi(), once + 1);
        const int id = form->sonuc().ch_CariHareketID;
        EXPECT_EQ(hareket(id, "KASABANKAID").toInt(), kasa);
        EXPECT_EQ(hareket(id, "KASABANKAADI").toString(), QStringLiteral("MERKEZ KASA"));
        EXPECT_EQ(hareket(id, "ODEMEKODU").toInt(), 1);
        EXPECT_EQ(hareket(id, "CARIID").toInt(), cari);
    }
    // The global pointer is cleared so that no later code can reach the statement form after it is
    // destroyed.
    frmCariHareket = nullptr;
}

} // namespace
