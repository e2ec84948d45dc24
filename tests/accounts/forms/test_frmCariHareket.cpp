// The account statement through its real datasets on the test database: the movement list and its
// filters, the running balance in display order, inline entry, delete and edit by type, the
// reports and the layout file.

#include "accounts/CariHareketListe.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/GridStyles.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/locale/AmountLimit.h"
#include "platform/report/TableExport.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmAktarGridForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace {

using namespace accountstest;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;
using platform::grid::DatasetModel;

// Fixture for the statement form tests. It builds the currency list, print design and statement
// forms over FormsFixture's test database. It gives each test helpers to open an account, relist,
// read grid cells and footers, and add movements with a chosen currency, type and payment code.
class CariHareketTest : public FormsFixture {
protected:
    // Forms are made only after the base setup has succeeded. If the database could not be
    // prepared, the test stops here instead of building forms over it.
    void SetUp() override {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale(); // as the program's start does
        // The three forms are made in this order and reset in the reverse order in TearDown, with
        // the statement form first.
        m_doviz.make();
        m_yazdir.make();
        form.make();
    }
    // The statement form is reset before the forms it was made after, and the base teardown runs
    // last, once no form is left holding the database.
    void TearDown() override {
        form.reset();
        m_yazdir.reset();
        m_doviz.reset();
        FormsFixture::TearDown();
    }

    // The statement of one account as the account list opens it.
    void ac(int cariId) {
        // The balance timer's handler is called directly, after the form is shown and the account
        // is loaded. This way the running balance and its footer are ready when ac returns, and
        // the test does not wait for the timer.
        form->fnk_ShowForm(cariId, 0, faitDefault);
        form->fnkAnaCariAc(cariId);
        form->tmrBakiyeTimer();
    }
    // Relisting drops the counted balance, so the timer handler is run again here for the same
    // reason as in ac.
    void listele() {
        form->btnListeleClick();
        form->tmrBakiyeTimer();
    }

    DatasetModel* model() const { return form->grdHareket->model(); }
    // The model can carry one extra row ready for typing, where insertRow() is not negative. It is
    // left out so that counts and loops cover only rows read from the dataset. An account with no
    // movements shows one grid row but gives 0 here.
    int storedRows() const { return model()->rowCount() - (model()->insertRow() >= 0 ? 1 : 0); }

    // The account pane after a search: "TITLE=balance word" per row.
    QStringList paneBalanceWords() {
        // Running the search timer's handler reruns the pane query with the current search text
        // and boxes before the rows are read.
        form->tmrAramaTimer();
        QStringList out;
        // Each pane row gives its UNVAN and CALC_BAKIYEDURUM, looked up by field index, joined by
        // '=' so that a whole pane compares as one list.
        for (int r = 0; r < form->fdAnaCariKart->recordCount(); ++r)
            out.append(form->fdAnaCariKart->cell(r, form->fdAnaCariKart->fieldIndex(QStringLiteral("UNVAN")))
                           .toString() +
                       QLatin1Char('=') +
                       form->fdAnaCariKart
                           ->cell(r, form->fdAnaCariKart->fieldIndex(QStringLiteral("CALC_BAKIYEDURUM")))
                           .toString());
        return out;
    }
    // This returns the cell as the grid formats it, with Turkish separators, or an empty string
    // where a row keeps no balance.
    QString cellText(int row, const QString& field) const {
        return model()->displayText(row, model()->columnOfField(field));
    }
    // This returns the grid's footer text for a column, which can hold several lines, one per
    // currency.
    QString footer(const QString& field) const { return model()->summaryText(model()->columnOfField(field)); }
    QList<double> bakiyeler() const {
        QList<double> out;
        for (int r = 0; r < storedRows(); ++r) {
            // A null balance, meaning a row that keeps none, becomes NaN. The list therefore keeps
            // one entry per stored row in display order.
            const QVariant v = form->bakiyeOf(r);
            out.append(v.isNull() ? std::nan("") : v.toDouble());
        }
        return out;
    }
    // Every movement date falls in one fixed month. Only the day, hour and minute vary, and the
    // time defaults to midnight.
    QDateTime gun(int d, int h = 0, int m = 0) const { return QDateTime(QDate(2031, 5, d), QTime(h, m)); }

    // This fills a Hareket and returns what addHareket returns, which the tests use as the new
    // CARIHAREKETID. tur goes to hareketTuru and odeme to odemeKodu, and both default to 0.
    int hareket(int cari, double borc, double alacak, const QDateTime& tarih,
                const QString& pb = QStringLiteral("TRY"), Params extra = {}, int tur = 0, int odeme = 0) {
        Hareket h;
        h.cariId = cari;
        h.borc = borc;
        h.alacak = alacak;
        h.tarih = tarih;
        h.paraBirimi = pb;
        h.extra = extra;
        h.hareketTuru = tur;
        h.odemeKodu = odeme;
        return addHareket(h);
    }
    // This reads the stored row back, and any nonzero SILINDI counts as deleted.
    bool silindi(int id) const {
        return row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id)
                   .value(0, QStringLiteral("SILINDI"))
                   .toInt() != 0;
    }

    // Each ScopedForm is bound to the form's global instance. SetUp makes the forms and TearDown
    // resets them explicitly.
    testenv::ScopedForm<TfrmDovizBirimList> m_doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> m_yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmCariHareket> form{frmCariHareket};
};

// ---- running balance -----------------------------------------------------------------------------

TEST_F(CariHareketTest, TheFirstDisplayedRowsCurrencyIsTheStatementsAndOtherCurrenciesKeepNoBalance) {
    // The first movement by date is in USD, so USD becomes the statement's currency. The TRY rows
    // take part in the debit and credit footers only.
    const int cari = addCari(QStringLiteral("ÇİFT DÖVİZ A.Ş."));
    hareket(cari, 100, 0, gun(1), QStringLiteral("USD"));
    hareket(cari, 500, 0, gun(2), QStringLiteral("TRY"));
    hareket(cari, 0, 30, gun(3), QStringLiteral("USD"));
    hareket(cari, 0, 200, gun(4), QStringLiteral("TRY"));
    hareket(cari, 0, 100, gun(5), QStringLiteral("USD"));
    ac(cari);
    ASSERT_EQ(storedRows(), 5);
    const double n = std::nan("");
    // The USD rows run 100, then 100 - 30 = 70, then 70 - 100 = -30. Both TRY rows hold no
    // balance, which shows as NaN.
    EXPECT_TRUE(sameBalances(bakiyeler(), {100, n, 70, n, -30}));
    EXPECT_EQ(form->bakiyeParaBirimi(), QStringLiteral("USD"));
    EXPECT_TRUE(form->bakiyeTamam());
    EXPECT_EQ(footer(QStringLiteral("BAKIYE")), QStringLiteral("-30,00"));
    // The debit and credit footers sum each currency's displayed rows, a line each in the order
    // first shown: never one sum of USD and TRY.
    EXPECT_EQ(footer(QStringLiteral("BORC")), QStringLiteral("100,00 USD\n500,00 TRY"));
    // The USD credits are 30 + 100 = 130 and the single TRY credit is 200. Each currency gets its
    // own line, in the order the currencies first appear.
    EXPECT_EQ(footer(QStringLiteral("ALACAK")), QStringLiteral("130,00 USD\n200,00 TRY"));
    // BORÇ B. / ALACAK B. split the balance by its side, and a negative balance is red.
    EXPECT_EQ(cellText(0, QStringLiteral("CALC_BORCB")), QStringLiteral("100,00"));
    // Row 4's balance of -30 shows as 30,00 on the credit side and 0,00 on the debit side, while
    // row 0's +100 shows on the debit side.
    EXPECT_EQ(cellText(4, QStringLiteral("CALC_ALACAKB")), QStringLiteral("30,00"));
    EXPECT_EQ(cellText(4, QStringLiteral("CALC_BORCB")), QStringLiteral("0,00"));
    // A row in another currency shows an empty balance cell, not 0,00.
    EXPECT_EQ(cellText(1, QStringLiteral("BAKIYE")), QString());
    const int col = model()->columnOfField(QStringLiteral("BAKIYE"));
    // Only a negative balance gets a foreground color. Row 0's positive balance returns an invalid
    // variant, so the grid keeps its default color.
    EXPECT_EQ(model()->data(model()->index(4, col), Qt::ForegroundRole).value<QColor>(),
              stlcolor_red.textColor);
    EXPECT_FALSE(model()->data(model()->index(0, col), Qt::ForegroundRole).isValid());
}

// By date the rows run 10, then 10 - 50 = -40, then -40 + 30 = -10.
TEST_F(CariHareketTest, SortingTheGridRecountsTheRunningBalanceInTheNewOrder) {
    const int cari = addCari(QStringLiteral("SIRALAMA LTD"));
    hareket(cari, 10, 0, gun(1));
    hareket(cari, 0, 50, gun(2));
    hareket(cari, 30, 0, gun(3));
    ac(cari);
    EXPECT_TRUE(sameBalances(bakiyeler(), {10, -40, -10}));
    // Sorting by debit descending gives 30, 10 and 0. The balances become 30, 30 + 10 = 40 and 40
    // - 50 = -10, so the final total is the same while every step differs.
    model()->sort(model()->columnOfField(QStringLiteral("BORC")), Qt::DescendingOrder);
    // The sort only starts the timer. The test then runs its handler itself.
    ASSERT_TRUE(form->tmrBakiye->isActive()) << "a new order starts the balance timer";
    form->tmrBakiyeTimer();
    EXPECT_TRUE(sameBalances(bakiyeler(), {30, 40, -10}));
    EXPECT_EQ(footer(QStringLiteral("BAKIYE")), QStringLiteral("-10,00"));
}

// The total is checked to be truly below zero, so the zero the grid shows comes from the
// formatting and not from the sum.
TEST_F(CariHareketTest, ABalanceThatComesBackToZeroShowsZeroNeverMinusZero) {
    const int cari = addCari(QStringLiteral("SIFIR BAKİYE"));
    // 0.3 - 0.1 - 0.2 is a tiny negative number in binary floating point.
    hareket(cari, 0.3, 0, gun(1));
    // The sum of 0.3 - 0.1 - 0.2 is about -2.8e-17, which is negative but rounds to zero at two
    // decimals.
    hareket(cari, 0, 0.1, gun(2));
    hareket(cari, 0, 0.2, gun(3));
    ac(cari);
    ASSERT_LT(form->bakiyeToplam(), 0.0);
    EXPECT_EQ(footer(QStringLiteral("BAKIYE")), QStringLiteral("0,00"));
    EXPECT_EQ(cellText(2, QStringLiteral("BAKIYE")), QStringLiteral("0,00"));
    EXPECT_EQ(cellText(2, QStringLiteral("CALC_ALACAKB")), QStringLiteral("0,00"));
    const int col = model()->columnOfField(QStringLiteral("BAKIYE"));
    // The red color follows the rounded value. A balance that shows 0,00 is not colored even
    // though the raw sum is negative.
    EXPECT_FALSE(model()->data(model()->index(2, col), Qt::ForegroundRole).isValid()) << "zero is not red";
    struct Case {
        double value;
        const char* text;
    };
    // tutarText rounds to the mask's two decimals before choosing the sign. Both -0.004 and -0.0
    // show 0,00, -0.005 rounds away from zero to -0,01, and -1234.5 gets a dot for thousands and a
    // comma for decimals.
    for (const Case& c :
         {Case{-0.004, "0,00"}, Case{-0.0, "0,00"}, Case{-0.005, "-0,01"}, Case{-1234.5, "-1.234,50"}})
        EXPECT_EQ(carihareket::tutarText(QStringLiteral("###,###,##0.00"), c.value),
                  QString::fromUtf8(c.text))
            << c.value;
}

// The 1500 rows are inserted in one transaction. They spread over days 1 to 28, so the date order
// has many ties.
TEST_F(CariHareketTest, APassThatTheRowsChangeUnderShowsNoTotalInsteadOfAPartialOne) {
    const int cari = addCari(QStringLiteral("UZUN EKSTRE"));
    conn().beginTransaction();
    for (int i = 0; i < 1500; ++i)
        hareket(cari, 1, 0, gun(1 + i % 28));
    conn().commit();
    ac(cari);
    ASSERT_EQ(footer(QStringLiteral("BAKIYE")), QStringLiteral("1.500,00"));
    // The user sorts while the pass lets the window work: the rows it counted are no longer shown.
    QTimer::singleShot(0, form.get(), [this] {
        // With zero delay the sort runs only once the event loop is entered. That happens inside
        // fnk_Bakiye's pass, after the pass has started counting rows in the old order.
        model()->sort(model()->columnOfField(QStringLiteral("EVRAKNO")), Qt::DescendingOrder);
    });
    // When the pass finds its rows reordered, it marks itself unfinished. It then shows no footer
    // and no per-row balances, and it starts the timer again, rather than leaving a total that
    // mixes two orders.
    form->fnk_Bakiye();
    EXPECT_FALSE(form->bakiyeTamam());
    EXPECT_EQ(footer(QStringLiteral("BAKIYE")), QString());
    EXPECT_TRUE(form->bakiyeOf(0).isNull());
    EXPECT_TRUE(form->tmrBakiye->isActive()) << "the new order is counted next";
    form->tmrBakiyeTimer();
    EXPECT_EQ(footer(QStringLiteral("BAKIYE")), QStringLiteral("1.500,00"));

    // The pure pass: a read that fails leaves it unfinished.
    const carihareket::RunningBalance rb = carihareket::runningBalance(3, [](int row) {
        // The reader throws on the third of three rows. runningBalance must then report ok as
        // false instead of returning the sum of the first two rows.
        if (row == 2)
            throw std::runtime_error("okunamadı");
        return carihareket::BalanceRow{QStringLiteral("TRY"), 5, 0};
    });
    EXPECT_FALSE(rb.ok);
}

// ---- filters -------------------------------------------------------------------------------------

TEST_F(CariHareketTest, TheListKeepsOnlyTheAccountsLiveMovementsThatMatchEveryFilter) {
    // USD is made an active currency so that the currency box has an entry to pick.
    insert(QStringLiteral("DVZ_PARABIRIMLIST"),
           {{QStringLiteral("PARABIRIMID"), QStringLiteral("USD")}, {QStringLiteral("AKTIF"), true}});
    const int cari = addCari(QStringLiteral("FİLTRE TİCARET"));
    const int diger = addCari(QStringLiteral("BAŞKA CARİ"));
    // This row falls at 23:59 on day 9, one minute before the range below begins, to check that
    // the start of the range is a whole day.
    const int once = hareket(cari, 1, 0, gun(9, 23, 59), QStringLiteral("TRY"),
                             {{QStringLiteral("ACIKLAMA"), QStringLiteral("kira")}});
    const int ilk = hareket(cari, 2, 0, gun(10), QStringLiteral("TRY"),
                            {{QStringLiteral("ACIKLAMA"), QStringLiteral("KİRA mayıs")}});
    const int son = hareket(cari, 4, 0, gun(20, 15, 30), QStringLiteral("TRY"),
                            {{QStringLiteral("ACIKLAMA"), QStringLiteral("elektrik")}});
    const int sonra = hareket(cari, 8, 0, gun(21), QStringLiteral("TRY"));
    const int usd = hareket(cari, 16, 0, gun(15), QStringLiteral("USD"));
    // Payment code 1 marks this row for the payment code filter.
    const int kasa = hareket(cari, 0, 32, gun(15), QStringLiteral("TRY"), {}, 0, 1);
    // The movement of another account must never appear in this statement.
    hareket(diger, 64, 0, gun(15));
    // A row flagged SILINDI is left out of every list, whatever its amounts.
    Hareket sil;
    sil.cariId = cari;
    sil.borc = 128;
    sil.silindi = true;
    addHareket(sil);
    // Rows of these four movement types are kept out of the statement's list.
    for (int tur : {3, 7, 100, 120})
        hareket(cari, 256, 0, gun(15), QStringLiteral("TRY"), {}, tur);

    ac(cari);
    const auto ids = [this] {
        QList<int> out;
        for (int r = 0; r < storedRows(); ++r)
            out.append(
                model()->sourceValue(r, model()->columnOfField(QStringLiteral("CARIHAREKETID"))).toInt());
        return out;
    };
    // The list is in date order, with ties broken by id. usd and kasa share day 15 at midnight,
    // and usd was added first.
    EXPECT_EQ(ids(), (QList<int>{once, ilk, usd, kasa, son, sonra})) << "by date, then by id";

    struct Case {
        const char* name;
        std::function<void()> set;
        QList<int> expected;
    };
    const QList<Case> cases{
        {"whole days: 15:30 on the last day is in",
         [this] {
             // The range runs from day 10 to day 20 as whole days. It takes ilk at midnight on the
             // 10th and son at 15:30 on the 20th, and leaves out once at 23:59 on the 9th and
             // sonra on the 21st.
             form->grpTarihAralik->setChecked(true);
             form->dtBaslangic->setDate(QDate(2031, 5, 10));
             form->dtBitis->setDate(QDate(2031, 5, 20));
         },
         {ilk, usd, kasa, son}},
        {"currency",
         [this] { form->cbParaBirimi->setCurrentIndex(form->cbParaBirimi->findData(QStringLiteral("USD"))); },
         {usd}},
        {"description, Turkish casing",
         [this] { form->edtAciklamaAra->setText(QStringLiteral("kira")); },
         {once, ilk}},
        {"payment code", [this] { form->rgOdemeSekli->button(1 + 1)->setChecked(true); }, {kasa}},
    };
    // Every filter is reset before each case, so only that case's filter differs from the full
    // list.
    for (const Case& c : cases) {
        form->grpTarihAralik->setChecked(false);
        form->cbParaBirimi->setCurrentIndex(0);
        form->edtAciklamaAra->clear();
        // A button's id is the payment code plus one. Id 0 (code -1) lists every code, and the
        // case above picks id 2 for code 1.
        form->rgOdemeSekli->button(-1 + 1)->setChecked(true);
        c.set();
        listele();
        EXPECT_EQ(ids(), c.expected) << c.name;
    }
}

// This checks how the range splits the totals. The range is days 5 to 10, and only the 40 credit
// on day 10 at 15:30 falls inside it.
TEST_F(CariHareketTest, TheRangeLeavesTheTotalsOnEveryDateAndTheReconciliationUpToItsEnd) {
    const int cari = addCari(QStringLiteral("MUTABAKAT"));
    hareket(cari, 100, 0, gun(1));
    hareket(cari, 0, 40, gun(10, 15, 30));
    hareket(cari, 500, 0, gun(25));
    ac(cari);
    form->grpTarihAralik->setChecked(true);
    form->dtBaslangic->setDate(QDate(2031, 5, 5));
    form->dtBitis->setDate(QDate(2031, 5, 10));
    listele();
    EXPECT_EQ(storedRows(), 1);
    Query* b = form->hsbCariBakiye;
    ASSERT_TRUE(b->isOpen());
    ASSERT_EQ(b->recordCount(), 1);
    // TOP_BORC ignores the range and covers every date: 100 + 500 = 600.
    EXPECT_DOUBLE_EQ(b->value(QStringLiteral("TOP_BORC")).toDouble(), 600.0);
    // The reconciliation balance counts every movement up to the end of the range, 100 - 40 = 60.
    // This leaves out the 500 on day 25, and a positive balance reads as BORÇLU.
    EXPECT_DOUBLE_EQ(b->value(QStringLiteral("CALC_MTBKT_BAKIYE")).toDouble(), 60.0);
    EXPECT_EQ(b->value(QStringLiteral("CALC_MTBKT_BAKIYEDURUM")).toString(), QStringLiteral("BORÇLU"));
    // The label shows the total debit less the total credit over all dates, 600 - 40 = 560.
    EXPECT_EQ(form->lblBorcBakiye->text(), QStringLiteral("560,00"));
    EXPECT_EQ(form->lblDurum->text(), QStringLiteral("BORÇLU TRY"));
}

// Only the default currency counts toward the pane's balance word.
TEST_F(CariHareketTest, ThePaneSearchesAccountsAndCountsOnlyTheDefaultCurrencyInItsBalanceWord) {
    const int borclu = addCari(QStringLiteral("ALFA BORÇLU"));
    const int alacakli = addCari(QStringLiteral("BETA ALACAKLI"));
    const int dolar = addCari(QStringLiteral("GAMA DOLAR"));
    // An account marked ESKICARI stays out of the pane until the old accounts box is ticked.
    const int eski = addCari(QStringLiteral("DELTA ESKİ"), {}, QStringLiteral("TRY"),
                             {{QStringLiteral("ESKICARI"), true}});
    hareket(borclu, 50, 0, gun(1));
    hareket(alacakli, 0, 50, gun(1));
    hareket(dolar, 0, 70, gun(1), QStringLiteral("USD"));
    hareket(eski, 5, 0, gun(1));
    form->fnk_ShowForm(0);
    const auto pane = [this] { return paneBalanceWords(); };
    // GAMA DOLAR has only a USD credit, so its default currency balance is zero and shows "-". The
    // old account is not listed.
    EXPECT_EQ(pane(),
              (QStringList{QStringLiteral("ALFA BORÇLU=BORÇLU"), QStringLiteral("BETA ALACAKLI=ALACAKLI"),
                           QStringLiteral("GAMA DOLAR=-")}));
    struct Case {
        int durum;
        QStringList expected;
    };
    // Box index 1 keeps debtors and 2 keeps creditors. Index 3 keeps accounts whose balance word
    // is "-", and index 4 keeps both debtors and creditors but not "-".
    for (const Case& c :
         {Case{1, {QStringLiteral("ALFA BORÇLU=BORÇLU")}},
          Case{2, {QStringLiteral("BETA ALACAKLI=ALACAKLI")}}, Case{3, {QStringLiteral("GAMA DOLAR=-")}},
          Case{4, {QStringLiteral("ALFA BORÇLU=BORÇLU"), QStringLiteral("BETA ALACAKLI=ALACAKLI")}}}) {
        form->arama.bakiyeDurumu->setCurrentIndex(c.durum);
        EXPECT_EQ(pane(), c.expected) << c.durum;
    }
    form->arama.bakiyeDurumu->setCurrentIndex(0);
    // With the box ticked the pane lists only the old account, and its single 5 debit reads as
    // BORÇLU.
    form->arama.eskiCariler->setChecked(true);
    EXPECT_EQ(pane(), QStringList{QStringLiteral("DELTA ESKİ=BORÇLU")});
    form->arama.eskiCariler->setChecked(false);
    // The search text matches the title without regard to case. The one account found becomes the
    // one loaded, as the title label shows.
    form->edtArama->setText(QStringLiteral("beta"));
    EXPECT_EQ(pane(), QStringList{QStringLiteral("BETA ALACAKLI=ALACAKLI")});
    // The pane's current account is the one loaded.
    EXPECT_EQ(form->lblUnvan->text(), QStringLiteral("BETA ALACAKLI"));
}

// This checks that the pane and the balance tab treat a leftover of floating point error as zero.
TEST_F(CariHareketTest, ThePaneAndTheBalanceTabReadABalanceOfFloatingDustAsZero) {
    const int toz = addCari(QStringLiteral("ALFA TOZ"));
    hareket(toz, 0.1, 0, gun(1));
    hareket(toz, 0.2, 0, gun(2));
    // The sum 0.1 + 0.2 - 0.3 leaves about 5.6e-17. The pane must read it as zero, so the account
    // shows "-" and never BORÇLU.
    hareket(toz, 0, 0.3, gun(3)); // 5.6e-17 left
    const int borclu = addCari(QStringLiteral("BETA KURUŞ"));
    // A debit of 0.015 is a real amount above a hundredth, and the pane reads it as BORÇLU.
    hareket(borclu, 0.015, 0, gun(1));
    form->fnk_ShowForm(0);
    const auto pane = [this] { return paneBalanceWords(); };
    const QString alfa = QStringLiteral("ALFA TOZ=-");
    const QString beta = QStringLiteral("BETA KURUŞ=BORÇLU");
    struct Case {
        int durum;
        QStringList expected;
    };
    // Each box index is run against the two accounts. The dust account shows only in the
    // unfiltered list and under index 3.
    for (const Case& c :
         {Case{0, {alfa, beta}}, Case{1, {}}, Case{2, {}}, Case{3, {alfa}}, Case{4, {beta}}}) {
        form->arama.bakiyeDurumu->setCurrentIndex(c.durum);
        EXPECT_EQ(pane(), c.expected) << c.durum;
    }

    form->arama.bakiyeDurumu->setCurrentIndex(0);
    // Opening the dust account checks that the balance tab rounds the same way as the pane. It
    // shows "-" with a zero debit balance, and the label reads 0,00.
    ac(toz);
    Query* b = form->hsbCariBakiye;
    ASSERT_TRUE(b->isOpen());
    ASSERT_EQ(b->recordCount(), 1);
    EXPECT_EQ(b->value(QStringLiteral("CALC_BAKIYEDURUM")).toString(), QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(b->value(QStringLiteral("CALC_BORCBAKIYE")).toDouble(), 0.0);
    EXPECT_EQ(form->lblBorcBakiye->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form->lblDurum->text(), QStringLiteral("- TRY"));
}

// ---- inline entry --------------------------------------------------------------------------------

TEST_F(CariHareketTest, AnAccountWithoutMovementsOffersOneRowAndTypingPostsItByTheInlineRules) {
    // Each case types one side only. islemKodu is the stored ISLEMKODU that the save must derive
    // from that side, 0 for a debit and 1 for a credit, and tutar is the expected TUTAR.
    struct Case {
        double borc;
        double alacak;
        int islemKodu;
        double tutar;
    };
    for (const Case& c : {Case{125.5, 0, 0, 125.5}, Case{0, 40, 1, 40}}) {
        // Each case gets its own account, and the card currency is EUR so that the new row's
        // currency can be seen to come from the card.
        const int cari =
            addCari(QStringLiteral("SATIR GİRİŞİ %1").arg(c.islemKodu), {}, QStringLiteral("EUR"));
        ac(cari);
        // An account with no movements still offers row 0 for typing, while storedRows stays at 0.
        const int insert = model()->insertRow();
        ASSERT_EQ(insert, 0) << "one empty row ready for typing";
        ASSERT_EQ(storedRows(), 0);
        if (c.borc != 0) {
            ASSERT_TRUE(model()->setData(
                model()->index(insert, model()->columnOfField(QStringLiteral("BORC"))), c.borc));
        }
        if (c.alacak != 0) {
            ASSERT_TRUE(model()->setData(
                model()->index(insert, model()->columnOfField(QStringLiteral("ALACAK"))), c.alacak));
        }
        // The dialog log is cleared, so the only message checked is the one from this save.
        dialogs.records.clear();
        form->btnKaydetClick();
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Kaydetme işlemi başarıyla gerçekleşti")});
        const RecordSet rs =
            sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE CARIID=") + QString::number(cari));
        ASSERT_EQ(rs.rows.size(), 1);
        EXPECT_EQ(rs.value(0, QStringLiteral("ISLEMKODU")).toInt(), c.islemKodu);
        EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("TUTAR")).toDouble(), c.tutar);
        // The side not typed is stored as 0, so BORC + ALACAK equals TUTAR.
        EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("BORC")).toDouble() +
                             rs.value(0, QStringLiteral("ALACAK")).toDouble(),
                         c.tutar);
        EXPECT_EQ(rs.value(0, QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("EUR"))
            << "the card's currency";
        EXPECT_EQ(rs.value(0, QStringLiteral("UNVAN")).toString(),
                  QStringLiteral("SATIR GİRİŞİ %1").arg(c.islemKodu));
        EXPECT_EQ(rs.value(0, QStringLiteral("HAREKETTURKODU")).toInt(), 0);
        EXPECT_FALSE(rs.value(0, QStringLiteral("EVRAKNO")).toString().isEmpty());
        EXPECT_FALSE(rs.value(0, QStringLiteral("REF_NO")).toString().isEmpty());
        // A new row is dated on kSimdi's day at midnight and carries no time of day.
        EXPECT_EQ(rs.value(0, QStringLiteral("TARIH")).toDateTime(), QDateTime(kSimdi.date(), QTime(0, 0)));
        // The last log row names the new CARIHAREKETID followed by the fixed text.
        const RecordSet log = logRows();
        ASSERT_FALSE(log.rows.isEmpty());
        EXPECT_EQ(log.value(log.rows.size() - 1, QStringLiteral("ACIKLAMA")).toString(),
                  rs.value(0, QStringLiteral("CARIHAREKETID")).toString() +
                      QStringLiteral(" Nolu Cari Hareket Kaydedildi "));
        // After the save, running the balance handler gives +125,50 for the debit case and -40,00
        // for the credit case.
        form->tmrBakiyeTimer();
        EXPECT_EQ(footer(QStringLiteral("BAKIYE")),
                  c.islemKodu == 0 ? QStringLiteral("125,50") : QStringLiteral("-40,00"));
    }
}

// The inline save refuses a row with a zero amount, and a row with amounts on both sides.
TEST_F(CariHareketTest, TheInlineGridRefusesAZeroAmountOrBothAmountsAndSaysNoSuccess) {
    const int cari = addCari(QStringLiteral("RET CARİ"));
    struct Case {
        double borc;
        double alacak;
        const char* message;
    };
    for (const Case& c : {Case{0, 0, "Tutar Sıfır Girdiniz."},
                          Case{10, 5, "Borç ve Alacak birlikte girilemez.\rTutarı yalnız birine girin."}}) {
        ac(cari);
        // The first call checks that a typing row exists, and the second keeps its index.
        ASSERT_GE(model()->insertRow(), 0);
        const int insert = model()->insertRow();
        model()->setData(model()->index(insert, model()->columnOfField(QStringLiteral("ACIKLAMA"))),
                         QStringLiteral("deneme"));
        if (c.borc != 0) {
            model()->setData(model()->index(insert, model()->columnOfField(QStringLiteral("BORC"))), c.borc);
        }
        if (c.alacak != 0) {
            model()->setData(model()->index(insert, model()->columnOfField(QStringLiteral("ALACAK"))),
                             c.alacak);
        }
        dialogs.records.clear();
        form->btnKaydetClick();
        // The message is the only one shown. The success message is never added to it.
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET"))
                      .value(0, QStringLiteral("N"))
                      .toInt(),
                  0);
        // The dataset stays in Insert state, so the row as typed can be corrected. cancel then
        // clears it before the next case calls ac.
        EXPECT_EQ(form->ADOHareketCH->state(), Query::State::Insert) << "what was typed stays for correction";
        form->ADOHareketCH->cancel();
    }
}

TEST_F(CariHareketTest, ANegativeAmountIsStoredSignedOnItsSideAsTheMovementEntryStoresIt) {
    // The movement entry posts a negative amount as entered: BORC (or ALACAK) = TUTAR < 0.
    struct Case {
        // A case either types a new row or types over an existing debit row, and yazilan is the
        // negative amount written to the alan field.
        const char* name;
        double mevcutBorc; // 0: a new row is typed
        const char* alan;
        double yazilan;
        int islemKodu;
    };
    for (const Case& c :
         {Case{"YENİ EKSİ BORÇ", 0, "BORC", -100, 0}, Case{"YENİ EKSİ ALACAK", 0, "ALACAK", -50, 1},
          Case{"BORCUN ÜSTÜNE EKSİ", 100, "BORC", -30, 0}}) {
        const int cari = addCari(QString::fromUtf8(c.name));
        // When mevcutBorc is 0 no row is added, and mevcut stays 0.
        const int mevcut = c.mevcutBorc != 0 ? hareket(cari, c.mevcutBorc, 0, gun(1)) : 0;
        ac(cari);
        // The last stored row is edited when one exists, otherwise the typing row.
        const int r = mevcut != 0 ? storedRows() - 1 : model()->insertRow();
        ASSERT_GE(r, 0) << c.name;
        ASSERT_TRUE(model()->setData(model()->index(r, model()->columnOfField(QString::fromLatin1(c.alan))),
                                     c.yazilan))
            << c.name;
        dialogs.records.clear();
        form->btnKaydetClick();
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Kaydetme işlemi başarıyla gerçekleşti")})
            << c.name;
        const RecordSet rs =
            sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE CARIID=") + QString::number(cari));
        ASSERT_EQ(rs.rows.size(), 1) << c.name;
        EXPECT_EQ(rs.value(0, QStringLiteral("ISLEMKODU")).toInt(), c.islemKodu) << c.name;
        // TUTAR keeps the sign as typed. A debit of -100 is stored as -100, not as a credit of
        // 100.
        EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("TUTAR")).toDouble(), c.yazilan) << c.name;
        // In the third case the existing 100 debit becomes -30 on the same side. There is still
        // one row, not a new counter movement.
        EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("BORC")).toDouble(), c.islemKodu == 0 ? c.yazilan : 0.0)
            << c.name;
        EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("ALACAK")).toDouble(), c.islemKodu == 1 ? c.yazilan : 0.0)
            << c.name;
    }
}

// This checks that opening and closing a cell editor does not round an amount the user never
// changed.
TEST_F(CariHareketTest, AnAmountTheUserLeavesAloneKeepsItsStoredDigitsThroughTheCellEditor) {
    const int cari = addCari(QStringLiteral("KURUŞ HASSAS"));
    // 10.0049 has more digits than the grid's two decimal display. An editor that wrote back its
    // shown text would store 10.00.
    const int id = hareket(cari, 10.0049, 0, gun(1));
    ac(cari);
    const int r = storedRows() - 1;
    ASSERT_GE(r, 0);
    // The user steps through the debit cell: its editor opens on the amount and closes unchanged.
    QTableView* view = form->grdHareket->table();
    const QModelIndex borc = model()->index(r, model()->columnOfField(QStringLiteral("BORC")));
    view->setCurrentIndex(borc);
    view->edit(borc);
    QWidget* editor = view->indexWidget(borc);
    ASSERT_NE(editor, nullptr);
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(borc);
    // These two signals are what the view sends when the user leaves a cell. commitData hands the
    // editor's value to the model before the editor closes.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
    // Only the description is really changed. After the save the debit and TUTAR must still hold
    // all four decimals.
    ASSERT_TRUE(model()->setData(model()->index(r, model()->columnOfField(QStringLiteral("ACIKLAMA"))),
                                 QStringLiteral("yalnız açıklama")));
    form->btnKaydetClick();
    const RecordSet rs = row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id);
    EXPECT_EQ(rs.value(0, QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("yalnız açıklama"));
    EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("BORC")).toDouble(), 10.0049);
    EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("TUTAR")).toDouble(), 10.0049);
}

// This checks that saving over a row someone else deleted fails and writes nothing.
TEST_F(CariHareketTest, AnInlineEditOfARowAnotherUserDeletedMeanwhileFailsAndWritesNothing) {
    const int cari = addCari(QStringLiteral("SİLİNEN SATIR"));
    const int id = hareket(cari, 25, 0, gun(1));
    ac(cari);
    const int r = storedRows() - 1;
    ASSERT_GE(r, 0);
    ASSERT_TRUE(model()->setData(model()->index(r, model()->columnOfField(QStringLiteral("ACIKLAMA"))),
                                 QStringLiteral("silinmişin üstüne")));
    // The row is flagged as deleted straight in the table, behind the open dataset. The grid still
    // holds it with its unsaved description.
    exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET SILINDI=True WHERE CARIHAREKETID=") +
         QString::number(id));
    dialogs.records.clear();
    form->btnKaydetClick();
    const QString said = dialogs.messages().join(QLatin1Char('\n'));
    // The message names another user, and the success message is never shown.
    EXPECT_TRUE(said.contains(QStringLiteral("başka bir kullanıcı"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("başarıyla"))) << said.toStdString();
    const RecordSet rs = row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id);
    // The row is still deleted and keeps its old description, so the save wrote nothing over it.
    EXPECT_NE(rs.value(0, QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("silinmişin üstüne"));
    EXPECT_TRUE(rs.value(0, QStringLiteral("SILINDI")).toBool());
}

// This checks the amount limit on inline entry.
TEST_F(CariHareketTest, TheInlineGridRefusesAnAmountFromTenToTheThirteenOn) {
    const int cari = addCari(QStringLiteral("BÜYÜK TUTAR"));
    // Every refused amount must show exactly this message, built from kAmountLimit.
    const QString sinir = platform::locale::amountLimitMessage(platform::locale::kAmountLimit);
    struct Case {
        const char* field;
        QVariant typed;
        bool saved;
    };
    // The refused values are scientific notation as text, a double near the type's maximum, and
    // 10^13 written with Turkish digit grouping. The last value is the largest with two decimals
    // below 10^13, and that one is saved.
    const Case cases[] = {
        {"BORC", QStringLiteral("1E21"), false},
        {"ALACAK", 1e308, false},
        {"BORC", QStringLiteral("10.000.000.000.000"), false},
        {"ALACAK", QStringLiteral("9.999.999.999.999,99"), true},
    };
    // All cases share one account and table. saved counts the rows the table must hold after each
    // case, so a refused value must never add one.
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toString().toStdString());
        ac(cari);
        ASSERT_GE(model()->insertRow(), 0);
        const int insert = model()->insertRow();
        model()->setData(model()->index(insert, model()->columnOfField(QString::fromLatin1(c.field))),
                         c.typed);
        dialogs.records.clear();
        form->btnKaydetClick();
        if (c.saved) {
            ++saved;
            EXPECT_EQ(dialogs.messages(),
                      QStringList{QStringLiteral("Kaydetme işlemi başarıyla gerçekleşti")});
        } else {
            EXPECT_EQ(dialogs.messages(), QStringList{sinir});
            EXPECT_EQ(form->ADOHareketCH->state(), Query::State::Insert);
            // A refused row is canceled, so the next case starts from a fresh typing row.
            form->ADOHareketCH->cancel();
        }
        const RecordSet rs = sql(QStringLiteral("SELECT TUTAR FROM qb_1_1_CARIHAREKET"));
        ASSERT_EQ(rs.rows.size(), saved);
        if (saved) {
            // The stored amount keeps its two decimals and equals the parsed Turkish text exactly.
            EXPECT_EQ(rs.value(0, QStringLiteral("TUTAR")).toDouble(), 9999999999999.99);
        }
    }
}

TEST_F(CariHareketTest, ANewRowTakesTheDefaultCurrencyWhenTheCardHasNone) {
    // The card is given an empty currency.
    const int cari = addCari(QStringLiteral("PARASIZ KART"), {}, QString());
    ac(cari);
    ASSERT_GE(model()->insertRow(), 0);
    // With no card currency, the typing row takes TRY as its currency.
    EXPECT_EQ(form->ADOHareketCH->value(QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("TRY"));
    // Rows that are not plain type-0 movements take no typing.
    form->ADOHareketCH->cancel();
    // A type 2 row and a row linked through BAGLI_ODENENFATURAID must both refuse typing.
    const int fatura = hareket(cari, 10, 0, gun(1), QStringLiteral("TRY"), {}, 2);
    const int odeme =
        hareket(cari, 0, 10, gun(2), QStringLiteral("TRY"), {{QStringLiteral("BAGLI_ODENENFATURAID"), 7}});
    const int duz = hareket(cari, 0, 10, gun(3));
    listele();
    const int borcCol = model()->columnOfField(QStringLiteral("BORC"));
    QMap<int, bool> editable;
    // This maps each row id to whether its debit cell is editable. Of the three rows, only the
    // plain type 0 row without a link can be typed in.
    for (int r = 0; r < storedRows(); ++r)
        editable[model()->sourceValue(r, model()->columnOfField(QStringLiteral("CARIHAREKETID"))).toInt()] =
            model()->flags(model()->index(r, borcCol)) & Qt::ItemIsEditable;
    EXPECT_FALSE(editable.value(fatura));
    EXPECT_FALSE(editable.value(odeme));
    EXPECT_TRUE(editable.value(duz));
    // An existing row edited in the grid goes through the same rules: credit typed over a debit.
    const int r = storedRows() - 1;
    // duz has the latest date, so it is the last stored row. Its 10 credit is cleared and 25 is
    // typed as a debit, and the save stores it as a debit: ISLEMKODU 0 with TUTAR 25.
    ASSERT_TRUE(model()->setData(model()->index(r, model()->columnOfField(QStringLiteral("ALACAK"))), 0.0));
    ASSERT_TRUE(model()->setData(model()->index(r, borcCol), 25.0));
    form->btnKaydetClick();
    const RecordSet rs = row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), duz);
    EXPECT_EQ(rs.value(0, QStringLiteral("ISLEMKODU")).toInt(), 0);
    EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("TUTAR")).toDouble(), 25.0);
}

// ---- delete and edit by type ---------------------------------------------------------------------

TEST_F(CariHareketTest, DeleteAsksOrRefusesByTypeAndOnlyEvetDeletes) {
    // This checks delete by movement type.
    const int cari = addCari(QStringLiteral("SİLME TİCARET"));
    struct Case {
        const char* name;
        int tur;
        int odeme;
        Params extra;
        // answer is the reply queued for the question. 2 means the dialog was closed with neither
        // Yes nor No, and -1 means no question is expected.
        int answer; // -1: no question expected
        QStringList messages;
        bool deleted;
        bool logged;
    };
    // The plain question for an open account movement, shared by the first three cases.
    const QString soru0 = QStringLiteral("Borç Alacak işlemini \rSİLMEK İSTİYOR MUSUNUZ?.");
    const QList<Case> cases{
        {"open account, Evet", 0, 0, {}, mrYes, {soru0}, true, true},
        {"open account, Hayır", 0, 0, {}, mrNo, {soru0}, false, false},
        {"open account, closed without an answer", 0, 0, {}, 2, {soru0}, false, false},
        {"cash",
         0,
         1,
         {},
         mrYes,
         {QStringLiteral("KASA TAHSİLAT/TEDİYE işlemini \rSİLMEK İSTİYOR MUSUNUZ?.")},
         true,
         true},
        {"bank",
         0,
         2,
         {},
         mrYes,
         {QStringLiteral("BANKA TAHSİLAT/TEDİYE işlemini \rSİLMEK İSTİYOR MUSUNUZ?.")},
         true,
         true},
        {"card",
         0,
         3,
         {},
         mrYes,
         {QStringLiteral("KREDİ KARTI TAHSİLAT/TEDİYE işlemini \rSİLMEK İSTİYOR MUSUNUZ?.")},
         true,
         true},
        {"transfer counter row",
         0,
         0,
         {{QStringLiteral("CIROANAHAREKETID"), 99}},
         -1,
         {QStringLiteral(
             "VİRMAN/CİRO bağlantısı yapılmış. Ana Kaydı düzelterek virman bağlantısını koparın")},
         false,
         false},
        {"transfer main row",
         0,
         10,
         {},
         -1,
         {QStringLiteral("VİRMAN/CİRO bağlantısı yapılmış. Bu Kaydı düzelterek virman bağlantısını koparın")},
         false,
         false},
        {"invoice payment",
         0,
         1,
         {{QStringLiteral("BAGLI_ODENENFATURAID"), 5}},
         -1,
         {QStringLiteral("Fatura Ödemesi ")},
         false,
         false},
        {"note", 4, 0, {}, mrYes, {QStringLiteral("SENET KAYDINI SİLMEK İSTİYOR MUSUNUZ?.\r")}, true, false},
        {"endorsed note",
         4,
         10,
         {},
         mrYes,
         {QStringLiteral("SENET KAYDINI SİLMEK İSTİYOR MUSUNUZ?.\r"),
          QStringLiteral("CİRO SENET SİLİNEMEZ. CİRO BAĞLANTISINI KOPARIN")},
         false,
         false},
        {"staff",
         50,
         0,
         {},
         mrYes,
         {QStringLiteral("PERSONEL HAREKET KAYDINI SİLMEK İSTİYOR MUSUNUZ?.")},
         true,
         false},
        {"cheque", 5, 0, {}, -1, {}, false, false},
        {"invoice posting", 2, 0, {}, -1, {}, false, false},
    };
    // Each case adds its own movement to the same account, so one case never sees another's row.
    for (const Case& c : cases) {
        const int id = hareket(cari, 10, 0, gun(1), QStringLiteral("TRY"), c.extra, c.tur, c.odeme);
        // The delete function works on the current row of the query it is given, so the query is
        // opened on just this movement.
        Query q;
        q.setConnection(&conn());
        q.setSql(QStringLiteral("SELECT CARIHAREKETID FROM qb_1_1_CARIHAREKET WHERE CARIHAREKETID=") +
                 QString::number(id));
        q.open();
        // The log is counted before the call, so only the log rows written by this delete are
        // compared.
        const int logsBefore = static_cast<int>(logRows().rows.size());
        dialogs.records.clear();
        dialogs.answers.clear();
        if (c.answer >= 0)
            dialogs.answers.enqueue(c.answer);
        // The function returns 0 in every case, whether it asked, refused or deleted. The effects
        // are checked through the messages, the SILINDI flag and the log.
        EXPECT_EQ(TfrmCariHareket::FNK_CariHarSil(&q), 0);
        EXPECT_EQ(dialogs.messages(), c.messages) << c.name;
        EXPECT_EQ(silindi(id), c.deleted) << c.name;
        // A deleted open account or payment row writes one log row. A deleted note or staff row
        // writes none.
        EXPECT_EQ(static_cast<int>(logRows().rows.size()) - logsBefore, c.logged ? 1 : 0) << c.name;
    }
}

// This checks that delete and edit act only on a row still being typed, with no question.
TEST_F(CariHareketTest, WithANewRowBeingTypedDeleteAndEditDropOnlyThatRow) {
    // The row current under the typed one would ask its question if the button reached it.
    struct Case {
        const char* name;
        int tur;
        // A pointer to the button's member handler, so that both cases share one body.
        void (TfrmCariHareket::*button)();
    };
    // Type 0 is a row delete would ask about, and type 2 is a row edit would ask about. Neither
    // question may appear while a row is being typed.
    for (const Case& c : {Case{"SİL BEKLEYEN", 0, &TfrmCariHareket::btnKayitSilClick},
                          Case{"DÜZELT BEKLEYEN", 2, &TfrmCariHareket::btnDuzeltClick}}) {
        const int cari = addCari(QString::fromUtf8(c.name));
        const int mevcut = hareket(cari, 70, 0, gun(1), QStringLiteral("TRY"), {}, c.tur);
        ac(cari);
        ASSERT_EQ(storedRows(), 1) << c.name;
        // This adds a typing row below the stored one and makes it current.
        form->fnk_YeniSatir();
        const int insert = model()->insertRow();
        ASSERT_GE(insert, 0) << c.name;
        model()->setData(model()->index(insert, model()->columnOfField(QStringLiteral("ACIKLAMA"))),
                         QStringLiteral("yarım kalan"));
        dialogs.records.clear();
        (form.get()->*c.button)();
        EXPECT_TRUE(dialogs.records.isEmpty()) << c.name << ": no question about another row";
        // The dataset is back in Browse state, and the model has no typing row left.
        EXPECT_EQ(form->ADOHareketCH->state(), Query::State::Browse) << c.name;
        EXPECT_EQ(model()->insertRow(), -1) << c.name << ": the typed row is gone";
        EXPECT_FALSE(silindi(mevcut)) << c.name;
        const RecordSet rs =
            sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE CARIID=") + QString::number(cari));
        // Only the stored 70 debit is in the table, and it is not deleted.
        ASSERT_EQ(rs.rows.size(), 1) << c.name << ": the typed row was not written";
        EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("BORC")).toDouble(), 70.0) << c.name;
    }
}

// This checks that deleting a stock movement also flags its stock row.
TEST_F(CariHareketTest, DeletingAStockRowFlagsItsStockRowTooAndTheStatementReloads) {
    const int cari = addCari(QStringLiteral("STOK CARİ"));
    // A live stock row is inserted only to get an id for the movement to link to.
    conn().execute(QStringLiteral("INSERT INTO qb_1_1_STOKHAREKET (SILINDI) VALUES (0)"));
    const int stok = conn().lastInsertId().toInt();
    // A type 1 movement linked to the stock row through BAGLI_CARIHAREKETID.
    const int id = hareket(cari, 10, 0, gun(1), QStringLiteral("TRY"),
                           {{QStringLiteral("BAGLI_CARIHAREKETID"), stok}}, 1);
    const int kalan = hareket(cari, 3, 0, gun(2));
    ac(cari);
    // locate makes the linked movement current, so that the delete button acts on it and not on
    // the later row.
    form->ADOHareketCH->locate(QStringLiteral("CARIHAREKETID"), id);
    dialogs.answers.enqueue(mrYes);
    form->btnKayitSilClick();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("STOK ALIŞ SATIŞ işlemini SİLMEK İSTİYOR MUSUNUZ?.\r")});
    EXPECT_TRUE(silindi(id));
    // The stock row's own SILINDI is set as well.
    EXPECT_EQ(row(QStringLiteral("STOKHAREKET"), QStringLiteral("STOKHAREKETID"), stok)
                      .value(0, QStringLiteral("SILINDI"))
                      .toInt() != 0,
              true);
    // The statement relists without the deleted row. Once the balance handler runs again, only the
    // 3 debit is left.
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(model()->sourceValue(0, model()->columnOfField(QStringLiteral("CARIHAREKETID"))).toInt(),
              kalan);
    form->tmrBakiyeTimer();
    EXPECT_EQ(footer(QStringLiteral("BAKIYE")), QStringLiteral("3,00"));
}

// This checks the edit paths by movement type.
TEST_F(CariHareketTest, EditAsksOrTellsByTypeAndChangesNothingItDoesNotOpen) {
    const int cari = addCari(QStringLiteral("DÜZELT CARİ"));
    struct Case {
        const char* name;
        int tur;
        Params extra;
        QStringList messages;
    };
    // Each case pairs a movement type and link with the messages that edit must show. The note
    // case shows none.
    const QList<Case> cases{
        {"invoice payment",
         0,
         {{QStringLiteral("BAGLI_ODENENFATURAID"), 3}},
         {carihareket::faturaOdemeMesaji()}},
        {"invoice posting", 2, {}, {QStringLiteral(" FATURA KAYDINI DÜZELTMEK İSTİYOR MUSUNUZ?.\r")}},
        {"retail sale", 6, {}, {QStringLiteral("Perakende Satış Düzelt")}},
        {"production", 9, {}, {QStringLiteral("ÜRETİM İŞLEMİNİ DÜZELTMEK İSTİYOR MUSUNUZ?.\r")}},
        {"linked stock row",
         1,
         {{QStringLiteral("BAGLI_CARIHAREKETID"), 4}},
         {QStringLiteral("Bu hareket kaydı başka bir hareket kaydına bağlı işlem görüyor")}},
        {"note", 4, {}, {}},
    };
    for (const Case& c : cases) {
        const int id = hareket(cari, 10, 0, gun(1), QStringLiteral("TRY"), c.extra, c.tur);
        const RecordSet before = row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id);
        dialogs.records.clear();
        // A Yes is queued for any question edit might ask. It is cleared after the call, so that a
        // leftover reply cannot reach the next case.
        dialogs.answers.enqueue(mrYes);
        TfrmCariHareket::FNK_CariHarDUZELT(id);
        dialogs.answers.clear();
        EXPECT_EQ(dialogs.messages(), c.messages) << c.name;
        // The whole stored row is compared before and after. Edit must leave it unchanged in every
        // case, whatever it asks.
        EXPECT_EQ(row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id).rows[0].toList(),
                  before.rows[0].toList())
            << c.name;
    }
    // No row: nothing at all.
    dialogs.records.clear();
    // An id with no row returns without any message.
    TfrmCariHareket::FNK_CariHarDUZELT(987654);
    EXPECT_TRUE(dialogs.records.isEmpty());
}

// ---- reports, export, layout, edition ------------------------------------------------------------

TEST_F(CariHareketTest, EveryReportPrintsTheStatementWithItsVariablesIntoThePreview) {
    // This checks that each report prints into the preview. The templates of every report are
    // copied from the resources into the print folder, under the relative names the reports use.
    QDir().mkpath(AktifDizin.dir_Yazdir + QStringLiteral("cari"));
    for (const carihareket::RaporTanim& r : carihareket::raporlar())
        ASSERT_TRUE(QFile::copy(testenv::sourceDir() + QStringLiteral("/resources/yazdir/") + r.sablon,
                                AktifDizin.dir_Yazdir + r.sablon))
            << r.sablon.toStdString();
    const int cari = addCari(QStringLiteral("RAPOR TİCARET"));
    // 41 is only a link value shared by the invoice row and its line.
    const int fatura = 41;
    hareket(cari, 150, 0, gun(3), QStringLiteral("TRY"),
            {{QStringLiteral("ACIKLAMA"), QStringLiteral("mal satışı")},
             {QStringLiteral("BAGLI_FATURAID"), fatura}});
    hareket(cari, 0, 50, gun(12), QStringLiteral("TRY"),
            {{QStringLiteral("ACIKLAMA"), QStringLiteral("tahsilat")}});
    // A type 3 row carries the invoice line with its stock name. Type 3 rows are kept out of the
    // list, so this text can reach a detailed report only through the link to invoice 41.
    hareket(cari, 0, 0, gun(3), QStringLiteral("TRY"),
            {{QStringLiteral("FATURAID"), fatura}, {QStringLiteral("STOKADI"), QStringLiteral("VİDA M8")}},
            3);
    ac(cari);
    form->grpTarihAralik->setChecked(true);
    form->dtBaslangic->setDate(QDate(2031, 5, 1));
    form->dtBitis->setDate(QDate(2031, 5, 31));
    listele();

    QStringList texts;
    // The modal hook collects the text of every preview page and returns 1, so the reports run
    // without a window.
    dialogs.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
            for (int i = 0; i < p->pageCount(); ++i)
                texts += p->report().pageTexts(i);
        return 1;
    };
    for (const QString& menu : TfrmCariHareket::raporMenuleri()) {
        texts.clear();
        dialogs.records.clear();
        form->fnk_RaporYazdir(menu);
        const QString all = texts.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("RAPOR TİCARET"))) << menu.toStdString() << "\n"
                                                                   << all.toStdString();
        // The start of the range is printed as a report variable.
        EXPECT_TRUE(all.contains(QStringLiteral("01.05.2031")))
            << menu.toStdString() << ": the date range variable";
        // The reconciliation prints the balance up to the end of the range, 150 - 50 = 100,
        // instead of the rows. Every other report prints the rows themselves.
        if (menu != QLatin1String("Cari Mutabakat Formu")) {
            EXPECT_TRUE(all.contains(QStringLiteral("150,00"))) << menu.toStdString();
            EXPECT_TRUE(all.contains(QStringLiteral("tahsilat"))) << menu.toStdString();
        } else {
            EXPECT_TRUE(all.contains(QStringLiteral("100,00"))) << "the reconciliation balance";
        }
        if (menu.contains(QStringLiteral("Ayrıntılı"))) {
            EXPECT_TRUE(all.contains(QStringLiteral("VİDA M8")))
                << menu.toStdString() << ": the invoice lines";
        }
        if (menu.contains(QStringLiteral("Borç Alacak"))) {
            // The Borç Alacak reports print the running balance, and after the 50 credit it reads
            // 100.
            EXPECT_TRUE(all.contains(QStringLiteral("100,00")))
                << menu.toStdString() << ": the running balance";
        }
        // Printing may filter the dataset, but the filter must be gone after each report so the
        // grid shows its full list again.
        EXPECT_TRUE(form->ADOHareketCH->filter().isEmpty() && !form->ADOHareketCH->filtered())
            << "the grid filter is taken off after the report";
    }
    // The reconciliation needs the range.
    form->grpTarihAralik->setChecked(false);
    // The range box was cleared just before. The reconciliation must then refuse with its message
    // and open no preview.
    dialogs.records.clear();
    texts.clear();
    form->fnk_RaporYazdir(QStringLiteral("Cari Mutabakat Formu"));
    EXPECT_EQ(
        dialogs.messages(),
        QStringList{QStringLiteral(
            "Kayıt Aralığı Seçilmemiş.\rArama > Tarih Filtreleme > Kayıt Tarih Aralığını işaretleyin")});
    EXPECT_TRUE(texts.isEmpty());
}

// This checks that each printed statement follows the screen's order, balance and operation names.
TEST_F(CariHareketTest, EveryPrintedStatementShowsTheRunningBalanceAndTheOperationAsTheScreenDoes) {
    QDir().mkpath(AktifDizin.dir_Yazdir + QStringLiteral("cari"));
    for (const carihareket::RaporTanim& r : carihareket::raporlar())
        ASSERT_TRUE(QFile::copy(testenv::sourceDir() + QStringLiteral("/resources/yazdir/") + r.sablon,
                                AktifDizin.dir_Yazdir + r.sablon))
            << r.sablon.toStdString();
    const int cari = addCari(QStringLiteral("BAKİYE YAZDIR"));
    // The rows are a plain TRY debit, a cash credit with code 1, a USD credit, and a bank debit
    // with code 2.
    hareket(cari, 150, 0, gun(3));
    hareket(cari, 0, 50, gun(5), QStringLiteral("TRY"), {}, 0, 1);
    hareket(cari, 0, 20, gun(7), QStringLiteral("USD"));
    hareket(cari, 30, 0, gun(9), QStringLiteral("TRY"), {}, 0, 2);
    ac(cari);
    // The user's order: newest first; the balance runs in that order.
    model()->sort(model()->columnOfField(QStringLiteral("TARIH")), Qt::DescendingOrder);
    // Newest first, the TRY balances run 30, then 30 - 50 = -20, then -20 + 150 = 130. The USD row
    // is skipped in the count.
    form->tmrBakiyeTimer();

    QStringList texts;
    dialogs.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
            for (int i = 0; i < p->pageCount(); ++i)
                texts += p->report().pageTexts(i);
        return 1;
    };
    int printed = 0;
    // Only the templates whose names contain "char-carihareket" are checked, and nine of them must
    // be found.
    for (const carihareket::RaporTanim& r : carihareket::raporlar()) {
        if (!r.sablon.contains(QStringLiteral("char-carihareket")))
            continue;
        ++printed;
        texts.clear();
        form->fnk_RaporYazdir(r.menu);
        const std::string menu = r.menu.toStdString();
        for (const char* caption : {"BAKİYE", "İŞLEM TÜRÜ"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(caption))) << menu << ": " << caption;
        // Newest first: 30 (TRY); the USD row keeps no balance (a repeated -20 would show it); -20
        // after the collection; 130.
        const qsizetype once = texts.count(QStringLiteral("TEDİYE (B)"));
        // once is the number of times the bank row is printed. The later counts scale by it, so a
        // template that prints the rows more than once still passes.
        ASSERT_GE(once, 1) << menu << "\n" << texts.join(QLatin1Char('|')).toStdString();
        // "30,00" is printed twice for each copy, once as the bank debit and once as the balance
        // on that row.
        EXPECT_EQ(texts.count(QStringLiteral("30,00")), 2 * once) << menu << ": the debit and its balance";
        EXPECT_EQ(texts.count(QStringLiteral("-20,00")), once) << menu;
        EXPECT_TRUE(texts.contains(QStringLiteral("130,00"))) << menu;
        // Each operation name follows from the side and the payment code. A plain debit is BORÇ, a
        // plain credit is ALACAK, code 1 is TAHSİLAT (K) and code 2 is TEDİYE (B).
        for (const char* islem : {"BORÇ", "TAHSİLAT (K)", "ALACAK", "TEDİYE (B)"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(islem))) << menu << ": " << islem;
    }
    EXPECT_EQ(printed, 9);
    dialogs.onModal = nullptr;
}

// This checks what the export takes from the grid.
TEST_F(CariHareketTest, TheExportKeepsEveryVisibleColumnWithItsCaptionTheComputedOnesIncluded) {
    const int cari = addCari(QStringLiteral("AKTARIM TİCARET"));
    hareket(cari, 150, 0, gun(3), QStringLiteral("TRY"),
            {{QStringLiteral("ACIKLAMA"), QStringLiteral("mal satışı")}});
    hareket(cari, 0, 50, gun(12), QStringLiteral("TRY"),
            {{QStringLiteral("ACIKLAMA"), QStringLiteral("tahsilat")}}, 0, 1);
    hareket(cari, 0, 20, gun(14), QStringLiteral("USD"),
            {{QStringLiteral("ACIKLAMA"), QStringLiteral("döviz")}});
    ac(cari);
    // The user hides one column and moves the running balance to the front.
    form->grdHareket->setColumnVisible(model()->columnOfField(QStringLiteral("OZELKOD3")), false);
    // Moving the balance to column 0 checks that the export follows the shown column order, not
    // the dataset's. The hidden OZELKOD3 must be left out.
    form->grdHareket->moveColumnTo(model()->columnOfField(QStringLiteral("BAKIYE")), 0);

    const QString file = AktifDizin.dir_iniFile + QStringLiteral("ekstre.csv");
    platform::report::ExportTable table;
    // The hook reads the export table and writes the CSV while the dialog is open. It then returns
    // 2 to close the dialog.
    dialogs.onModal = [&](QDialog* d) {
        if (auto* f = qobject_cast<TFAktarGridForm*>(d)) {
            table = f->exportTable();
            f->exportCsv(file);
            // The dialog's own grid shows the computed cells too.
            const DatasetModel* shown = f->AktarGridComp->model();
            // In the dialog's grid, row 1 holds the 100 balance in column 0 and TAHSİLAT (K) in
            // column 7, the İŞLEM TÜRÜ column.
            EXPECT_EQ(shown->displayText(1, 0), QStringLiteral("100,00"));
            EXPECT_EQ(shown->displayText(1, 7), QStringLiteral("TAHSİLAT (K)"));
        }
        return 2;
    };
    form->btnDisaAktarClick();
    dialogs.onModal = nullptr;

    // The titles are the visible columns in shown order with the balance first. The hidden third
    // special code is absent.
    const QStringList titles{
        QStringLiteral("BAKİYE"),     QStringLiteral("TARİH"),      QStringLiteral("EVRAK NO"),
        QStringLiteral("AÇIKLAMA"),   QStringLiteral("BORÇ"),       QStringLiteral("ALACAK"),
        QStringLiteral("PB"),         QStringLiteral("İŞLEM TÜRÜ"), QStringLiteral("ODEME YERİ"),
        QStringLiteral("1.ÖZEL KOD"), QStringLiteral("2.ÖZEL KOD")};
    EXPECT_EQ(table.titles, titles);
    ASSERT_EQ(table.rows.size(), 3);
    const int islem = titles.indexOf(QStringLiteral("İŞLEM TÜRÜ"));
    // The balances run 150, then 150 - 50 = 100. The USD row is exported empty, not as a number.
    EXPECT_EQ(table.rows[0][0].toDouble(), 150.0);
    EXPECT_EQ(table.rows[1][0].toDouble(), 100.0);
    EXPECT_TRUE(table.rows[2][0].isNull() || table.rows[2][0].toString().isEmpty())
        << "another currency keeps no balance";
    EXPECT_EQ(table.rows[0][islem].toString(), QStringLiteral("BORÇ"));
    EXPECT_EQ(table.rows[1][islem].toString(), QStringLiteral("TAHSİLAT (K)"));
    EXPECT_EQ(table.rows[2][islem].toString(), QStringLiteral("ALACAK"));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is read back as cp1254 and split on CRLF. It has a header line of titles joined by
    // ';', then one line per row.
    const QStringList lines = platform::report::fromCp1254(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], titles.join(QLatin1Char(';')));
    // The second data row starts with the balance, written as 100 without decimals or separators.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("100;"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral(";TAHSİLAT (K);"))) << lines[2].toStdString();
    // The statement's own dataset is as it was.
    EXPECT_FALSE(form->ADOHareketCH->filtered());
}

// This checks the variables handed to the reports.
TEST_F(CariHareketTest, TheReportVariablesFollowTheDateTickAndTheFamily) {
    const QDate a(2031, 3, 1), b(2031, 3, 31);
    const auto text = [](const QList<carihareket::RaporDegisken>& vars) {
        QStringList out;
        for (const auto& v : vars)
            out.append(v.name + QLatin1Char('=') + v.expression);
        return out;
    };
    // With the date box ticked outside the family, the dates are quoted in dd.MM.yyyy format,
    // followed by the chosen currency.
    EXPECT_EQ(
        text(carihareket::raporDegiskenleri(true, a, b, false, QStringLiteral("USD"), QStringLiteral("TRY"))),
        (QStringList{QStringLiteral("TarihFiltreOK='OK'"), QStringLiteral("TarihBasla='01.03.2031'"),
                     QStringLiteral("TarihBitis='31.03.2031'"), QStringLiteral("ParaBirimID='USD'")}));
    // With the family flag set, each date gets a trailing space inside the quotes and no
    // ParaBirimID is given.
    EXPECT_EQ(
        text(carihareket::raporDegiskenleri(true, a, b, true, QStringLiteral("USD"), QStringLiteral("TRY"))),
        (QStringList{QStringLiteral("TarihFiltreOK='OK'"), QStringLiteral("TarihBasla='01.03.2031 '"),
                     QStringLiteral("TarihBitis='31.03.2031 '")}));
    // With no date box ticked, every date variable is empty and ParaBirimID is the last argument
    // whatever the family flag. For these arguments that is TRY, not the chosen USD.
    for (bool family : {false, true})
        EXPECT_EQ(text(carihareket::raporDegiskenleri(false, a, b, family, QStringLiteral("USD"),
                                                      QStringLiteral("TRY"))),
                  (QStringList{QStringLiteral("TarihFiltreOK=''"), QStringLiteral("TarihBasla=''"),
                               QStringLiteral("TarihBitis=''"), QStringLiteral("ParaBirimID='TRY'")}));
}

// This checks what closing the form keeps and forgets.
TEST_F(CariHareketTest, ClosingStoresTheLayoutAndForgetsTheAccountAndTheEditionHidesTheCashItem) {
    const int cari = addCari(QStringLiteral("YERLEŞİM"));
    // Under this program ID the cash collection item is hidden and the debit/credit item stays
    // visible.
    ProgramInfo.programID = QStringLiteral("Pendra4");
    ac(cari);
    EXPECT_FALSE(form->mnuKasaTahsilatEkle->isVisible());
    EXPECT_TRUE(form->mnuBorcAlacakEkle->isVisible());
    // When an account is given to the form, the account pane is hidden.
    EXPECT_FALSE(form->pnlCariListe->isVisibleTo(form.get())) << "an account given: no pane";
    EXPECT_EQ(form->aktifCariID(), cari);
    form->grdHareket->setColumnWidth(form->grdHareket->model()->columnOfField(QStringLiteral("ACIKLAMA")),
                                     333);
    // Closing clears the current account and the shown-once flag, and it writes the grid layout to
    // the ini file.
    form->close();
    EXPECT_EQ(form->aktifCariID(), 0);
    EXPECT_FALSE(form->shownOnce());
    const QString file = AktifDizin.dir_iniFile + QStringLiteral("cari-hareketler.ini");
    ASSERT_TRUE(QFile::exists(file));
    // A new showing restores it.
    TfrmCariHareket other;
    // A separate form shown for the same account reads the ini file back. It gets the 333 width
    // set before closing.
    other.fnk_ShowForm(cari);
    EXPECT_EQ(
        other.grdHareket->columnWidth(other.grdHareket->model()->columnOfField(QStringLiteral("ACIKLAMA"))),
        333);
    ProgramInfo.programID = QStringLiteral("Pendra5");
    // Applying the settings again under the other program ID makes the cash collection item
    // visible.
    other.btnAyarUygula();
    EXPECT_TRUE(other.mnuKasaTahsilatEkle->isVisible());
}

} // namespace

namespace {

// This checks a cash collection added from the toolbar menu.
TEST_F(CariHareketTest, ACollectionAddedFromTheToolbarMenuIsListedAndCountedAtOnce) {
    const int cari = addCari(QStringLiteral("TAHSİLAT MÜŞTERİSİ"));
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    hareket(cari, 200, 0, gun(1));
    ac(cari);
    ASSERT_EQ(footer(QStringLiteral("BAKIYE")), QStringLiteral("200,00"));
    // The hook acts only on the payment dialog. Any other dialog returns 2 and is closed.
    dialogs.onModal = [&](QDialog* d) {
        auto* f = qobject_cast<TfrmKasaBankaOdeme*>(d);
        if (f == nullptr)
            return 2;
        // As the user picks, types and clicks.
        f->lkpKasaBanka->setKeyValue(kasa);
        // The activated signal is emitted by hand, as a real pick in the box would emit it, so
        // that the dialog reacts to the chosen account.
        emit f->lkpKasaBanka->activated(f->lkpKasaBanka->currentIndex());
        f->edtTutar->setText(QStringLiteral("75"));
        // editingFinished lets the dialog read the typed 75, as leaving the field would.
        emit f->edtTutar->editingFinished();
        f->rbIslemTuru1->click();
        f->btnDevamClick();
        f->btnKaydetClick();
        return 1;
    };
    form->mnuKasaTahsilatEkle->trigger();
    dialogs.onModal = nullptr;
    // The new row is listed at once, without relisting by hand. The dialog's messages are joined
    // into the failure text in case it never saves.
    ASSERT_EQ(storedRows(), 2) << dialogs.messages().join(QLatin1Char('|')).toStdString();
    const int id = form->ADOHareketCH->value(QStringLiteral("CARIHAREKETID")).toInt();
    const RecordSet rs = row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id);
    // The current row after the save is the new movement, and it carries the chosen cash account.
    EXPECT_EQ(rs.value(0, QStringLiteral("KASABANKAID")).toInt(), kasa) << "the new row is the current one";
    ASSERT_TRUE(form->tmrBakiye->isActive());
    form->tmrBakiyeTimer();
    // The save starts the balance timer, and running it gives 200 - 75 = 125.
    EXPECT_EQ(footer(QStringLiteral("BAKIYE")), QStringLiteral("125,00"));
}

} // namespace
