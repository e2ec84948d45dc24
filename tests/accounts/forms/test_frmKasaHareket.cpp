// The cash/bank movement screen through its real datasets on the test database: the account pane
// and its search, the movement list and its payment-date filter, the running balance per currency
// in display order, the negative-balance warning, edit and delete through the payment form, and
// the movement reports through the report host.

#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaEkleDuzelt.h"
#include "accounts/forms/frmKasaHareket.h"
#include "data/common/zvk_fonk.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

using namespace accountstest;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;
using platform::grid::DatasetModel;

// Drives the cash/bank movement form against the test database through a fixture that builds the
// helper forms before the form under test and drops them in reverse order. Movement rows are
// inserted through the fixture, then their description, record date and null amounts are patched
// by SQL, so each test sets exactly the data it checks. No event loop runs during a test, so the
// search and balance timers are fired by hand: after opening, after each listing, and after any
// sort or delete that starts the balance timer. Results are read from the grid model, the
// per-currency footer, the account pane query and the fixture's dialog recorder, which is cleared
// before each action whose messages are checked. Dates all fall in 2031 at midnight, so record and
// payment dates compare by day alone.
QDateTime gun(int month, int day) {
    return QDateTime(QDate(2031, month, day), QTime(0, 0));
}

class KasaHareketTest : public KasaFormsFixture {
protected:
    // The forms are only made when the base fixture set up without a fatal failure. The locale is
    // set before any form exists, and every expected amount uses a comma decimal, as in "100,00".
    void SetUp() override {
        KasaFormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale();
        m_doviz.make();
        m_yazdir.make();
        m_odeme.make();
        m_kart.make();
        form.make();
    }
    // Resets in the reverse order of SetUp: the movement form first, then the forms it opens, then
    // the database fixture.
    void TearDown() override {
        form.reset();
        m_kart.reset();
        m_odeme.reset();
        m_yazdir.reset();
        m_doviz.reset();
        KasaFormsFixture::TearDown();
    }

    // The screen of a kind as the menu opens it, its search and balance timers run.
    void ac(int tur) {
        // The kind is 1 for cash and 2 for bank, as the captions and print menus in the tests
        // show.
        form->fnk_FormShow1(0, tur, faitDefault);
        form->tmrAramaTimer();
        form->tmrBakiyeTimer();
    }
    // A listing leaves the balances empty until the balance timer fires, so the timer is run right
    // after the button.
    void listele() {
        form->btnListeleClick();
        form->tmrBakiyeTimer();
    }
    // A movement of the account: in, out, currency, description, record and payment dates.
    int hareket(int kasa, std::optional<double> giren, std::optional<double> cikan, const QString& pb,
                const QString& aciklama, const QDateTime& tarih = gun(5, 6), int tur = 0, int odeme = 1,
                std::optional<QDateTime> odemeTarihi = gun(5, 6)) {
        // The struct carries the amounts and codes, but not the description or record date, so
        // those are written by SQL after the insert. A missing amount is first stored as 0 and
        // then set to NULL. Money in lands in ALACAK and money out in BORC.
        KasaHareket k;
        k.kasaBankaId = kasa;
        k.giren = giren.value_or(0);
        k.cikan = cikan.value_or(0);
        k.paraBirimi = pb;
        k.odemeKodu = odeme;
        k.hareketTuru = tur;
        k.odemeTarihi = odemeTarihi;
        const int id = addKasaHareket(k);
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET ACIKLAMA=:A, TARIH=:T WHERE CARIHAREKETID=:ID"),
             {{QStringLiteral("A"), aciklama}, {QStringLiteral("T"), tarih}, {QStringLiteral("ID"), id}});
        if (!giren)
            exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET ALACAK=NULL WHERE CARIHAREKETID=%1").arg(id));
        if (!cikan)
            exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET BORC=NULL WHERE CARIHAREKETID=%1").arg(id));
        return id;
    }

    DatasetModel* model() const { return form->DBGCxCariHareket->model(); }
    // A null balance becomes NaN rather than 0, so a row the balance pass skipped cannot pass as a
    // zero balance.
    QList<double> bakiyeler() const {
        QList<double> out;
        for (int r = 0; r < model()->rowCount(); ++r) {
            const QVariant v = form->bakiyeOf(r);
            out.append(v.isNull() ? std::nan("") : v.toDouble());
        }
        return out;
    }
    // Returns the model's display text, so amounts come back formatted in the locale set in SetUp.
    QString cellText(int row, const QString& field) const {
        return model()->displayText(row, model()->columnOfField(field));
    }
    QStringList column(const QString& field) const {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out.append(cellText(r, field));
        return out;
    }
    // The BAKIYE column's summary holds one line per currency, as in "70,00 TRY\n50,00 USD".
    QString footer() const { return model()->summaryText(model()->columnOfField(QStringLiteral("BAKIYE"))); }
    // Reads the pane's query directly and gives an empty list when it is closed. The names are
    // sorted so checks ignore the pane's own order.
    QStringList pane(const char* field = "KASABANKAADI") const {
        QStringList out;
        Query* q = form->fdqKasaBankList;
        for (int r = 0; q->isOpen() && r < q->recordCount(); ++r)
            out.append(q->cell(r, q->fieldIndex(QString::fromLatin1(field))).toString());
        out.sort();
        return out;
    }
    // Returns false without listing when the account is not in the pane; otherwise it makes the
    // account current and relists its movements.
    bool pickAccount(int id) {
        if (!form->fdqKasaBankList->locate(QStringLiteral("KASABANKAID"), id))
            return false;
        listele();
        return true;
    }
    // Reads the soft-delete flag straight from the table, because deleted rows drop out of the
    // grid.
    bool silindi(int id) const {
        return row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id)
                   .value(0, QStringLiteral("SILINDI"))
                   .toInt() != 0;
    }

    // Each wrapper holds one of the global form pointers, and SetUp makes them in this order:
    // currency list, print design, payment form, account card, then the movement form.
    testenv::ScopedForm<TfrmDovizBirimList> m_doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> m_yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmKasaBankaOdeme> m_odeme{frmKasaBankaOdeme};
    testenv::ScopedForm<TfrmKasaEkleDuzelt> m_kart{frmKasaEkleDuzelt};
    testenv::ScopedForm<TfrmKasaHareket> form{frmKasaHareket};
};

// ---- running balance -----------------------------------------------------------------------------

TEST_F(KasaHareketTest, EachCurrencyRunsInDisplayOrderANullRowCountsAsZeroAndASortRecounts) {
    // Worked balances in record-date order: TRY 100; the null TRY row adds 0 and stays at 100; USD
    // runs on its own at 50; TRY 100 - 30 gives 70.
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    hareket(kasa, 100, 0, QStringLiteral("TRY"), QStringLiteral("d tahsilat"), gun(5, 1));
    hareket(kasa, std::nullopt, std::nullopt, QStringLiteral("TRY"), QStringLiteral("c boş"), gun(5, 2));
    hareket(kasa, 50, 0, QStringLiteral("USD"), QStringLiteral("b döviz"), gun(5, 3));
    hareket(kasa, 0, 30, QStringLiteral("TRY"), QStringLiteral("a ödeme"), gun(5, 4));
    ac(1);
    ASSERT_EQ(model()->rowCount(), 4);
    EXPECT_TRUE(sameBalances(bakiyeler(), {100, 100, 50, 70})) << "the rows after the null one keep running";
    EXPECT_EQ(column(QStringLiteral("BAKIYE")), (QStringList{"100,00", "100,00", "50,00", "70,00"}));
    // A positive running balance shows in CALC_BORCB with 0 in CALC_ALACAKB. After the sort below,
    // a negative one (-30) shows as 30 in CALC_ALACAKB.
    EXPECT_EQ(cellText(3, QStringLiteral("CALC_BORCB")), QStringLiteral("70,00"));
    EXPECT_EQ(cellText(3, QStringLiteral("CALC_ALACAKB")), QStringLiteral("0,00"));
    // Each currency's money left after its last row, a line each in the order first shown.
    EXPECT_EQ(footer(), QStringLiteral("70,00 TRY\n50,00 USD"));
    const auto summary = [this](const char* field) {
        return model()->summaryText(model()->columnOfField(QString::fromLatin1(field)));
    };
    // The inflow column sums per currency: TRY 100 + null gives 100, and USD gives 50.
    EXPECT_EQ(summary("ALACAK"), QStringLiteral("100,00 TRY\n50,00 USD")) << "never one sum of TRY and USD";
    // USD has no outflow, yet it still gets its own line at 0.
    EXPECT_EQ(summary("BORC"), QStringLiteral("30,00 TRY\n0,00 USD"));

    // The user's sort: by description, the rows run the other way round.
    model()->sort(model()->columnOfField(QStringLiteral("ACIKLAMA")), Qt::AscendingOrder);
    ASSERT_TRUE(form->tmrBakiye->isActive()) << "a new order starts the balance timer";
    form->tmrBakiyeTimer();
    EXPECT_EQ(column(QStringLiteral("ACIKLAMA")), (QStringList{"a ödeme", "b döviz", "c boş", "d tahsilat"}));
    EXPECT_TRUE(sameBalances(bakiyeler(), {-30, 50, -30, 70}));
    EXPECT_EQ(footer(), QStringLiteral("70,00 TRY\n50,00 USD"));
    EXPECT_EQ(cellText(0, QStringLiteral("CALC_ALACAKB")), QStringLiteral("30,00"));
    EXPECT_EQ(cellText(0, QStringLiteral("CALC_BORCB")), QStringLiteral("0,00"));

    // One currency chosen: the footer is its money left after the last row.
    form->cbParaBirimi->setCurrentIndex(form->cbParaBirimi->findData(QStringLiteral("TRY")));
    ASSERT_GE(form->cbParaBirimi->currentIndex(), 0);
    listele();
    EXPECT_EQ(model()->rowCount(), 3);
    EXPECT_EQ(footer(), QStringLiteral("70,00 TRY"));
}

TEST_F(KasaHareketTest, MoneyLeftBelowMinusATenthWarnsAndATenthOrLessDoesNot) {
    const int kasa = addKasaBanka(QStringLiteral("EKSİ KASA"));
    // A single row is rewritten in each case, so the account's money left is always giren - cikan.
    const int id = hareket(kasa, 0, 0, QStringLiteral("TRY"), QStringLiteral("çıkış"));
    struct Case {
        double giren, cikan;
        bool uyar;
    };
    // 0.3 - 0.4 is -0.10000000000000003 in floating point: still a tenth. -0.104 is below a tenth,
    // though it shows as -0,10.
    for (const Case& c : {Case{0, 0.05, false}, Case{0, 0.1, false}, Case{0.3, 0.4, false},
                          Case{0, 0.11, true}, Case{0, 25, true}, Case{10, 0, false}, Case{0, 0.104, true},
                          Case{0.3, 0.404, true}, Case{0, 0.1004, true}}) {
        // The trace shows the net outflow, so a failing case can be told apart from the others.
        SCOPED_TRACE(c.cikan - c.giren);
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET ALACAK=:A, BORC=:B WHERE CARIHAREKETID=:ID"),
             {{QStringLiteral("A"), c.giren}, {QStringLiteral("B"), c.cikan}, {QStringLiteral("ID"), id}});
        dialogs.records.clear();
        // Reopening the form lists the account again, and the negative check runs once per
        // listing.
        ac(1);
        EXPECT_EQ(dialogs.messages(),
                  c.uyar ? QStringList{"KASA/BANKA Eksi Kalan Veriyor!\rLütfen Kasanızı kontrol ediniz.\r"}
                         : QStringList{});
    }
}

TEST_F(KasaHareketTest, TheWarningComesWithEachListingNotWithEachSort) {
    const int kasa = addKasaBanka(QStringLiteral("EKSİ KASA"));
    hareket(kasa, 10, 0, QStringLiteral("TRY"), QStringLiteral("b giriş"), gun(5, 1));
    hareket(kasa, 0, 25, QStringLiteral("TRY"), QStringLiteral("a çıkış"), gun(5, 2));
    // The expected text comes from the form's own static, so this test checks when the warning
    // appears rather than its wording.
    const QStringList uyari{TfrmKasaHareket::eksiBakiyeUyarisi()};
    dialogs.records.clear();
    ac(1);
    EXPECT_EQ(dialogs.messages(), uyari);
    EXPECT_TRUE(sameBalances(bakiyeler(), {10, -15}));

    // Sorted twice by the user: the running balance follows the order, the warning stays away.
    dialogs.records.clear();
    // Descending order by description brings back the record-date order, b giriş then a çıkış,
    // with balances 10 and -15.
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        model()->sort(model()->columnOfField(QStringLiteral("ACIKLAMA")), order);
        ASSERT_TRUE(form->tmrBakiye->isActive());
        form->tmrBakiyeTimer();
    }
    EXPECT_EQ(column(QStringLiteral("ACIKLAMA")), (QStringList{"b giriş", "a çıkış"}));
    EXPECT_TRUE(sameBalances(bakiyeler(), {10, -15}));
    model()->sort(model()->columnOfField(QStringLiteral("ACIKLAMA")), Qt::AscendingOrder);
    form->tmrBakiyeTimer();
    // Ascending order: a çıkış 0 - 25 = -25, then b giriş -25 + 10 = -15. The -25 row raises no
    // warning, because sorting only reruns the balance.
    EXPECT_TRUE(sameBalances(bakiyeler(), {-25, -15}));
    EXPECT_EQ(dialogs.messages(), QStringList{});

    // A listing warns again.
    listele();
    EXPECT_EQ(dialogs.messages(), uyari);
}

// ---- the list --------------------------------------------------------------------------------------

TEST_F(KasaHareketTest, TheDateFilterIsOnThePaymentDateWhileTheGridIsOrderedByTheRecordDate) {
    // Grid order follows the record date: şubat kaydı 27.02, birinci 04.03, geç kayıt 05.03,
    // ikinci 06.03, fatura 07.03. The payment dates differ from that order.
    const int kasa = addKasaBanka(QStringLiteral("TARİH KASA"));
    hareket(kasa, 10, 0, QStringLiteral("TRY"), QStringLiteral("geç kayıt erken ödeme"), gun(3, 5), 0, 1,
            gun(2, 20));
    hareket(kasa, 20, 0, QStringLiteral("TRY"), QStringLiteral("ikinci"), gun(3, 6), 0, 1, gun(3, 2));
    hareket(kasa, 30, 0, QStringLiteral("TRY"), QStringLiteral("birinci"), gun(3, 4), 0, 1, gun(3, 10));
    hareket(kasa, 40, 0, QStringLiteral("TRY"), QStringLiteral("şubat kaydı"), gun(2, 27), 0, 1, gun(3, 1));
    // A row of another type and payment code 0 is listed too; a deleted one never.
    hareket(kasa, 5, 0, QStringLiteral("TRY"), QStringLiteral("fatura"), gun(3, 7), 1, 0, gun(3, 7));
    const int silinen = hareket(kasa, 7, 0, QStringLiteral("TRY"), QStringLiteral("silinmiş"), gun(3, 8));
    // The row is set deleted after insert, and its absence from every listing below shows that
    // deleted rows are left out.
    exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET SILINDI=1 WHERE CARIHAREKETID=%1").arg(silinen));
    ac(1);
    EXPECT_FALSE(form->grpTarihAralik->isChecked());
    // The range defaults to the 30 days up to the fixture's now, and the group is unchecked, so
    // the first listing ignores dates.
    EXPECT_EQ(form->dtBaslangic->date(), kSimdi.date().addDays(-30));
    EXPECT_EQ(form->dtBitis->date(), kSimdi.date());
    EXPECT_EQ(column(QStringLiteral("ACIKLAMA")),
              (QStringList{"şubat kaydı", "birinci", "geç kayıt erken ödeme", "ikinci", "fatura"}));
    // Filtering on March payment dates keeps şubat kaydı, which was paid on 01.03, and drops geç
    // kayıt, which was paid on 20.02.
    form->grpTarihAralik->setChecked(true);
    form->dtBaslangic->setDate(QDate(2031, 3, 1));
    form->dtBitis->setDate(QDate(2031, 3, 31));
    listele();
    EXPECT_EQ(column(QStringLiteral("ACIKLAMA")), (QStringList{"şubat kaydı", "birinci", "ikinci", "fatura"}))
        << "recorded on 05.03 and paid on 20.02 falls outside a filter from 01.03";
    EXPECT_EQ(model()->rowCount(), 4);
    // The description search is a parameter: a quote is only text.
    form->edtAciklamaAra->setText(QStringLiteral("ik'"));
    listele();
    EXPECT_EQ(model()->rowCount(), 0);
    // "ikin" matches inside "ikinci" but not "birinci", so the search is a part-of-text match on
    // the description.
    form->edtAciklamaAra->setText(QStringLiteral("ikin"));
    listele();
    EXPECT_EQ(column(QStringLiteral("ACIKLAMA")), QStringList{"ikinci"});
}

TEST_F(KasaHareketTest, AForeignOnlyAccountListsItsRowsWhileThePaneCountsOnlyTheDefaultCurrency) {
    const int kasa = addKasaBanka(QStringLiteral("DÖVİZ KASASI"));
    hareket(kasa, 80, 0, QStringLiteral("USD"), QStringLiteral("dolar girişi"));
    hareket(kasa, 0, 30, QStringLiteral("USD"), QStringLiteral("dolar çıkışı"));
    ac(1);
    // The pane's remaining amount and currency stay empty for this account because all its rows
    // are USD.
    ASSERT_EQ(form->fdqKasaBankList->recordCount(), 1) << "one row per account";
    EXPECT_TRUE(form->fdqKasaBankList->value(QStringLiteral("TT_PARABIRIMID")).toString().isEmpty());
    // A null remaining amount reads as 0 here, so an empty value and a zero value both pass.
    EXPECT_EQ(fnk_VarToFloatDef(form->fdqKasaBankList->value(QStringLiteral("TT_KALANTUTAR")), 0.0), 0.0);
    EXPECT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(footer(), QStringLiteral("50,00 USD"));
    ASSERT_TRUE(form->hsbKasaBakiye->isOpen());
    ASSERT_EQ(form->hsbKasaBakiye->recordCount(), 1);
    // The per-currency balance query holds the USD money left: 80 - 30 = 50.
    EXPECT_EQ(form->hsbKasaBakiye->value(QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(form->hsbKasaBakiye->value(QStringLiteral("KALANTUTAR")).toDouble(), 50.0);
    EXPECT_EQ(form->lblKasaAdi->text(), QStringLiteral("DÖVİZ KASASI"));
}

TEST_F(KasaHareketTest, TheSearchMatchesEveryTickedColumnTakesQuotesAsTextAndRunsASecondAfterAKey) {
    // The description text is set on the card so that the description search has something to
    // match.
    addKasaBanka(QStringLiteral("MERKEZ KASA"), 1, QStringLiteral("TRY"),
                 {{QStringLiteral("ACIKLAMA"), QStringLiteral("ana kasa")}});
    addKasaBanka(QStringLiteral("ŞUBE KASA"), 1, QStringLiteral("TRY"),
                 {{QStringLiteral("ACIKLAMA"), QStringLiteral("MERKEZ yedeği")}});
    addKasaBanka(QStringLiteral("MERKEZ DEPO"), 1, QStringLiteral("TRY"),
                 {{QStringLiteral("ACIKLAMA"), QStringLiteral("MERKEZ depo kasası")}});
    addKasaBanka(QStringLiteral("O'Brien KASA"), 1);
    // Kind 2 makes this a bank account, so it stays out of the kind-1 pane even though its name
    // matches.
    addKasaBanka(QStringLiteral("MERKEZ BANKA"), 2);
    ac(1);
    EXPECT_EQ(pane(), (QStringList{"MERKEZ DEPO", "MERKEZ KASA", "O'Brien KASA", "ŞUBE KASA"}))
        << "the kind's accounts only";
    EXPECT_TRUE(form->chkKartAdiAra->isChecked());
    struct Case {
        const char* text;
        bool ad, aciklama;
        QStringList expected;
    };
    // Name only: DEPO and KASA. Description only: ŞUBE ("MERKEZ yedeği") and DEPO ("MERKEZ depo
    // kasası"). "ana kasa" never matches. The quote-laden text matches nothing and raises no
    // dialog.
    const Case cases[] = {
        {"MERKEZ", true, false, {"MERKEZ DEPO", "MERKEZ KASA"}},
        {"MERKEZ", false, true, {"MERKEZ DEPO", "ŞUBE KASA"}},
        {"MERKEZ", true, true, {"MERKEZ DEPO"}}, // both ticked: both must match
        {"O'Brien", true, false, {"O'Brien KASA"}},
        {"x' OR 'a'='a", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form->edtArama->setText(QString::fromUtf8(c.text));
        form->chkKartAdiAra->setChecked(c.ad);
        form->chkAciklamaAra->setChecked(c.aciklama);
        dialogs.records.clear();
        form->tmrAramaTimer();
        EXPECT_EQ(pane(), c.expected);
        // An empty message list means the query ran without any error dialog.
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    }
    // "Evrak No Ara" changes nothing.
    form->edtArama->setText(QStringLiteral("MERKEZ"));
    form->chkKartAdiAra->setChecked(true);
    form->chkAciklamaAra->setChecked(false);
    // With the document-number box also ticked, the result is the same as the name-only case.
    form->chkEvrakNoAra->setChecked(true);
    form->tmrAramaTimer();
    EXPECT_EQ(pane(), (QStringList{"MERKEZ DEPO", "MERKEZ KASA"}));

    // A key released in the search text starts the one-second timer.
    form->tmrArama->stop();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(form->edtArama, &release);
    EXPECT_TRUE(form->tmrArama->isActive());
    EXPECT_EQ(form->tmrArama->interval(), 1000);
    EXPECT_TRUE(form->tmrArama->isSingleShot());
}

TEST_F(KasaHareketTest, TheMenuKindSetsTheCaptionsAndThePrintMenuAndAnEmptyPaneClosesTheGrid) {
    addKasaBanka(QStringLiteral("İLK BANKA"), 2);
    ac(2);
    // The kind passed at opening is kept, and it picks the bank captions and the bank print menu.
    EXPECT_EQ(form->kasaBankaTuru(), 2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Banka Hareketleri"));
    EXPECT_EQ(form->lblBaslik->text(), QStringLiteral("Banka Hareketleri"));
    EXPECT_EQ(form->btnYazdir->menu(), form->popBankaYazdir);
    EXPECT_EQ(pane(), QStringList{"İLK BANKA"});
    // The same form instance reopened with kind 1 switches its caption and print menu. There are
    // no cash accounts, so the pane is empty.
    ac(1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kasa Hareketleri"));
    EXPECT_EQ(form->btnYazdir->menu(), form->popKasaYazdir);
    ASSERT_TRUE(form->fdqKasaBankList->isEmpty());
    EXPECT_FALSE(form->adoHareketCH->isOpen()) << "no account: no movement list";
    dialogs.records.clear();
    // With no current account, deleting an account stops at a message.
    form->btnKasaSilClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"İşlem yapılacak Kasa/Banka Bulunamadı."});
}

// ---- edit and delete -------------------------------------------------------------------------------

TEST_F(KasaHareketTest, EditOpensThePaymentFormOnlyForItsOwnRows) {
    const int kasa = addKasaBanka(QStringLiteral("DÜZELTME KASASI"));
    struct Case {
        int tur, odeme;
        bool opens;
    };
    // Only type 0 with payment code 1 or 2 opens the payment form. Payment code 0 or any other
    // type is refused with a message.
    const Case cases[] = {{0, 1, true},  {0, 2, true},   {1, 1, false},
                          {1, 0, false}, {50, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 payment %2").arg(c.tur).arg(c.odeme).toStdString());
        const int id =
            hareket(kasa, 10, 0, QStringLiteral("TRY"), QStringLiteral("satır"), gun(5, 6), c.tur, c.odeme);
        // The inflow is captured before the edit, to prove that neither a refusal nor a cancelled
        // form changes the row.
        const QVariant borc = row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id)
                                  .value(0, QStringLiteral("ALACAK"));
        ac(1);
        ASSERT_TRUE(form->adoHareketCH->locate(QStringLiteral("CARIHAREKETID"), id));
        QStringList opened;
        // The hook records which dialog opened and returns Rejected, so the payment form closes
        // without saving.
        dialogs.onModal = [&](QDialog* d) {
            opened.append(d->objectName());
            return int(QDialog::Rejected);
        };
        dialogs.records.clear();
        form->btnDuzeltClick();
        dialogs.onModal = nullptr;
        if (c.opens) {
            EXPECT_EQ(opened, QStringList{"frmKasaBankaOdeme"});
            // The payment form's dataset is positioned on the movement that was current in the
            // grid.
            EXPECT_EQ(frmKasaBankaOdeme->adoKBHareket->value(QStringLiteral("CARIHAREKETID")).toInt(), id);
            EXPECT_TRUE(dialogs.messages().isEmpty());
        } else {
            EXPECT_TRUE(opened.isEmpty()) << "an invoice line or a staff payment never reaches the form";
            EXPECT_EQ(dialogs.messages(),
                      QStringList{"Bu kasa işlemi buradan düzeltilemez. Lütfen İlgili Modüle Gidin"});
        }
        EXPECT_EQ(row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id)
                      .value(0, QStringLiteral("ALACAK")),
                  borc);
        // Each case's row is soft-deleted, so the next listing holds only the next case's row.
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET SILINDI=1 WHERE CARIHAREKETID=%1").arg(id));
    }
}

TEST_F(KasaHareketTest, DeleteAsksForThePaymentRowsRefusesOtherTypesAndSoftDeletesOnEvet) {
    const int kasa = addKasaBanka(QStringLiteral("SİLME KASASI"));
    const int odeme = hareket(kasa, 100, 0, QStringLiteral("TRY"), QStringLiteral("tahsilat"), gun(5, 1));
    // Type 1 with payment code 1 is an invoice row, which the delete refuses before asking
    // anything.
    const int fatura = hareket(kasa, 40, 0, QStringLiteral("TRY"), QStringLiteral("fatura"), gun(5, 2), 1, 1);
    ac(1);
    ASSERT_EQ(model()->rowCount(), 2);
    const QString soru = QStringLiteral("HAREKET KAYDINI SİLMEK İSTİYOR MUSUNUZ?.\r");

    ASSERT_TRUE(form->adoHareketCH->locate(QStringLiteral("CARIHAREKETID"), fatura));
    dialogs.records.clear();
    form->btnKayitSilClick();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Bu kasa işlemi buradan düzeltilemez. Lütfen İlgili Modüle Gidin"});
    EXPECT_FALSE(silindi(fatura));

    ASSERT_TRUE(form->adoHareketCH->locate(QStringLiteral("CARIHAREKETID"), odeme));
    dialogs.records.clear();
    // The queued answer is consumed by the confirmation question, and No leaves the flag unset.
    dialogs.answers.enqueue(mrNo);
    form->btnKayitSilClick();
    EXPECT_EQ(dialogs.messages(), QStringList{soru});
    EXPECT_FALSE(silindi(odeme));

    dialogs.records.clear();
    dialogs.answers.enqueue(mrYes);
    form->btnKayitSilClick();
    EXPECT_EQ(dialogs.messages(), QStringList{soru});
    EXPECT_TRUE(silindi(odeme));
    // The delete reloads the list and starts the balance timer, and the footer is right only after
    // that timer runs.
    EXPECT_TRUE(form->tmrBakiye->isActive());
    form->tmrBakiyeTimer();
    EXPECT_EQ(column(QStringLiteral("ACIKLAMA")), QStringList{"fatura"}) << "the grid reloads without it";
    // Only the invoice row's 40 is left in TRY.
    EXPECT_EQ(footer(), QStringLiteral("40,00 TRY"));
}

// ---- reports ---------------------------------------------------------------------------------------

TEST_F(KasaHareketTest, EveryReportItemPrintsTheAccountTheMovementsAndTheBalance) {
    // The templates for both kinds are copied, so every print item finds its report file.
    copyTemplates({"kasabanka/kasahar-hareket1.fr3", "kasabanka/kasahar-hareket2.fr3",
                   "kasabanka/kasahar-hareket-yatay1.fr3", "kasabanka/kasahar-hareket-yatay2.fr3",
                   "kasabanka/bankahar-hareket1.fr3"});
    QStringList texts;
    // Each preview's text is collected into texts, which is cleared before every report.
    capturePreviews(texts);
    for (int tur : {1, 2}) {
        SCOPED_TRACE(tur);
        const QString ad = tur == 1 ? QStringLiteral("ÖRNEK KASA") : QStringLiteral("ÖRNEK BANKA");
        const int kasa = addKasaBanka(ad, tur);
        // Payment code 0 is listed but is no cash: the balance's money left (75) is nowhere else.
        hareket(kasa, 1000, 0, QStringLiteral("TRY"), QStringLiteral("açılış kaydı"), gun(5, 1), 0, 0);
        // The payment code equals the kind: 1 for the cash rows and 2 for the bank rows.
        hareket(kasa, 100, 0, QStringLiteral("TRY"), QStringLiteral("nakit tahsilat"), gun(5, 2), 0, tur);
        hareket(kasa, 0, 25, QStringLiteral("TRY"), QStringLiteral("kira ödemesi"), gun(5, 3), 0, tur);
        ac(tur);
        ASSERT_EQ(model()->rowCount(), 3);
        form->grpTarihAralik->setChecked(true);
        form->dtBaslangic->setDate(QDate(2031, 5, 1));
        form->dtBitis->setDate(QDate(2031, 5, 31));
        // The date range is set, so the reports receive 01.05.2031 as their start date.
        listele();
        const QStringList items = TfrmKasaHareket::raporMenuleri(tur);
        ASSERT_EQ(items.size(), 5);
        // The first of the five menu items is skipped, and each of the other four is printed once.
        for (const QString& menu : items.mid(1)) {
            SCOPED_TRACE(menu.toStdString());
            texts.clear();
            form->fnk_RaporYazdir(menu);
            const QString all = texts.join(QLatin1Char('\n'));
            EXPECT_TRUE(all.contains(ad)) << "the account pane's row\n" << all.toStdString();
            EXPECT_TRUE(all.contains(QStringLiteral("kira ödemesi"))) << "the movements";
            EXPECT_TRUE(all.contains(QStringLiteral("75,00"))) << "the balance";
            EXPECT_TRUE(all.contains(QStringLiteral("01.05.2031"))) << "the date range variable";
            EXPECT_TRUE(all.contains(tur == 1 ? QStringLiteral("KASA HAREKET RAPORU")
                                              : QStringLiteral("BANKA HAREKET RAPORU")));
            // Each report may filter the movement dataset, and the filter must be off again before
            // the next item prints.
            EXPECT_FALSE(form->adoHareketCH->filtered()) << "the grid filter is taken off after the report";
        }
    }
    dialogs.onModal = nullptr;
}

} // namespace
