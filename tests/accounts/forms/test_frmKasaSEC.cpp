// The cash/bank picker as a user drives it (offscreen, scripted dialogs): the rows per account and
// currency of each kind, the highlighted account coming back whichever button closes it, the
// filters and the layouts.

#include "accounts/forms/frmKasaSEC.h"
#include "data/common/zvk_fonk.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace accountstest;

// Drives the picker through its modal showing and checks what comes back. show() sets the dialog
// hook to check that the dialog is the picker, run the test's actions on it and return 0, then
// passes back what fnk_ShowForm returns; the tests compare that with the account highlighted at
// closing. SetUp creates the currency form and the two currencies before the picker, then four
// accounts of kinds 1 and 2 and their movements. TearDown resets the forms in the reverse order.
// rows() reads the list's dataset as strings built by row(), and highlight() moves the grid's
// current index the way a click would.
class KasaSecTest : public KasaFormsFixture {
protected:
    void SetUp() override {
        KasaFormsFixture::SetUp();
        doviz.make();
        // Both currencies are active, and only TRY is marked VARSAYILAN.
        for (const char* pb : {"TRY", "USD"})
            insert(QStringLiteral("DVZ_PARABIRIMLIST"),
                   Params{{QStringLiteral("PARABIRIMID"), QString::fromLatin1(pb)},
                          {QStringLiteral("ADI"), QString::fromLatin1(pb)},
                          {QStringLiteral("AKTIF"), true},
                          {QStringLiteral("VARSAYILAN"), QLatin1String(pb) == QLatin1String("TRY")}});
        form.make();

        // The codes K001 and K002 are what the code search in the filter test matches. The first
        // three accounts are of kind 1 and the bank is of kind 2.
        kasa = addKasaBanka(QStringLiteral("ANA KASA"), 1, QStringLiteral("TRY"),
                            Params{{QStringLiteral("KASAKODUTXT"), QStringLiteral("K001")}});
        yedek = addKasaBanka(QStringLiteral("YEDEK KASA"), 1, QStringLiteral("TRY"),
                             Params{{QStringLiteral("KASAKODUTXT"), QStringLiteral("K002")}});
        // This account is marked ESKIKASABANKA, so it stays out of the lists until the
        // old-accounts box is ticked.
        eski = addKasaBanka(QStringLiteral("ESKİ KASA"), 1, QStringLiteral("TRY"),
                            Params{{QStringLiteral("ESKIKASABANKA"), true}});
        banka = addKasaBanka(QStringLiteral("ZİRAAT"), 2);
        // kasa ends with TRY 100 in and 25 out, which gives the row TRY|100|25|75, plus a USD row
        // of 20. yedek gets no movement, so it is listed once with an empty currency and zeros.
        addKasaHareket({kasa, 100, 0, QStringLiteral("TRY"), kSimdi});
        addKasaHareket({kasa, 0, 25, QStringLiteral("TRY"), std::nullopt, 0}); // open account counts too
        addKasaHareket({kasa, 20, 0, QStringLiteral("USD"), kSimdi});
        addKasaHareket({eski, 10, 0, QStringLiteral("TRY"), kSimdi});
        addKasaHareket({banka, 500, 0, QStringLiteral("TRY"), kSimdi, 2});
    }
    // The picker goes before the currency form, the reverse of SetUp's order.
    void TearDown() override {
        form.reset();
        doviz.reset();
        KasaFormsFixture::TearDown();
    }

    // Opens the picker; `user` acts on it while it is up.
    int show(const QString& formAdi, const std::function<void(TfrmKasaSEC&)>& user = {}) {
        // The hook only fires inside fnk_ShowForm below, so the user callback it captures by
        // reference is still alive when it runs.
        dialogs.onModal = [&](QDialog* d) {
            EXPECT_EQ(d, form.get());
            if (user)
                user(*form);
            return 0;
        };
        return form->fnk_ShowForm(formAdi);
    }

    // Reads the list dataset rather than the grid; the first test also checks that the grid has as
    // many rows.
    QStringList rows() { return listeSatirlari(*form->adoKasaBankaList); }

    QString row(int id, const char* rest) const {
        return QString::number(id) + QLatin1Char('|') + QLatin1String(rest);
    }

    // Highlights the grid row of the account in the currency, as a click would.
    static void highlight(TfrmKasaSEC& f, int id, const QString& paraBirimi) {
        // Matches on the edit values of the id and currency fields, so display formatting plays no
        // part. The current index goes to column 0 of the row it finds.
        auto* model = f.grdKasaBankaList->model();
        const int idColumn = model->columnOfField(QStringLiteral("KASABANKAID"));
        const int pbColumn = model->columnOfField(QStringLiteral("TT_PARABIRIMID"));
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->data(model->index(r, idColumn), Qt::EditRole).toInt() == id &&
                model->data(model->index(r, pbColumn), Qt::EditRole).toString() == paraBirimi) {
                f.grdKasaBankaList->table()->setCurrentIndex(model->index(r, 0));
                return;
            }
        }
        // A missing row is a non-fatal failure and leaves the current row where it was.
        ADD_FAILURE() << "no grid row for " << id;
    }

    testenv::ScopedForm<TfrmDovizBirimList> doviz{frmDovizBirimList};
    testenv::ScopedForm<TfrmKasaSEC> form{frmKasaSEC};
    // Ids of the accounts that SetUp adds.
    int kasa = 0, yedek = 0, eski = 0, banka = 0;
};

TEST_F(KasaSecTest, eachKindListsItsAccountsOncePerCurrencyWithTheListBalance) {
    struct Case {
        QString formAdi;
        QString baslik;
        int tur;
        QStringList rows;
    };
    // Kasa lists kasa once per currency and yedek once, while eski, being old, is absent. Banka
    // lists only the bank. No account is of kind 3, so Pos is empty.
    const QList<Case> cases{
        {QStringLiteral("Kasa"),
         QStringLiteral("Kasa Listesi"),
         1,
         {row(kasa, "TRY|100|25|75"), row(kasa, "USD|20|0|20"), row(yedek, "|0|0|0")}},
        {QStringLiteral("Banka"), QStringLiteral("Banka Listesi"), 2, {row(banka, "TRY|500|0|500")}},
        {QStringLiteral("Pos"), QStringLiteral("Pos Listesi"), 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formAdi.toStdString());
        int highlighted = -1;
        // The id read at the highlighted row while the picker is up must be what the show returns.
        const int result = show(c.formAdi, [&](TfrmKasaSEC& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Kasa/Banka Listesi"));
            EXPECT_EQ(f.lblBaslik->text(), c.baslik);
            EXPECT_EQ(f.kasaBankaTuru(), c.tur);
            EXPECT_EQ(rows(), c.rows);
            EXPECT_EQ(f.grdKasaBankaList->model()->rowCount(), c.rows.size());
            highlighted = f.seciliKasaBankaID();
        });
        EXPECT_EQ(result, highlighted);
        EXPECT_EQ(result != 0, !c.rows.isEmpty()); // an empty list gives 0
    }
}

TEST_F(KasaSecTest, theHighlightedAccountComesBackWhicheverButtonClosesThePicker) {
    // A second cash account with only a USD movement gives a row to highlight first, so the later
    // highlight of kasa's USD row is a real move.
    const int ikinciKasa = addKasaBanka(QStringLiteral("ŞUBE KASA"), 1);
    addKasaHareket({ikinciKasa, 5, 0, QStringLiteral("USD"), kSimdi});
    for (const bool secimUygula : {true, false}) {
        SCOPED_TRACE(secimUygula ? "SEÇİMİ UYGULA" : "KAPAT");
        const int result = show(QStringLiteral("Kasa"), [&](TfrmKasaSEC& f) {
            highlight(f, ikinciKasa, QStringLiteral("USD"));
            highlight(f, kasa, QStringLiteral("USD")); // the second row of a two-currency account
            // The list dataset follows the grid's current row, so it stands on USD and not on
            // kasa's TRY row.
            EXPECT_EQ(f.adoKasaBankaList->value(QStringLiteral("TT_PARABIRIMID")).toString(),
                      QStringLiteral("USD"));
            // The loop tries both the apply and the close button, and each returns the highlighted
            // account.
            QTest::mouseClick(secimUygula ? f.btnSecimUygula : f.btnKapat, Qt::LeftButton);
        });
        EXPECT_EQ(result, kasa);
    }
}

TEST_F(KasaSecTest, filtersApplyAtTheNextSearchAndStayBetweenOpenings) {
    show(QStringLiteral("Kasa"), [&](TfrmKasaSEC& f) {
        // Typing searches at each key: by code here.
        f.lbox_AramaKriter->setCurrentIndex(1);
        // "k00" matches both K001 and K002 despite the lower case, so every kind-1 row that is not
        // old stays.
        QTest::keyClicks(f.EdtAraBul, QStringLiteral("k00"));
        EXPECT_EQ(rows(),
                  (QStringList{row(kasa, "TRY|100|25|75"), row(kasa, "USD|20|0|20"), row(yedek, "|0|0|0")}));
        // The text becomes k002, so only yedek is left.
        QTest::keyClicks(f.EdtAraBul, QStringLiteral("2"));
        EXPECT_EQ(rows(), QStringList{row(yedek, "|0|0|0")});
        // A currency hides the accounts without movements in it, at the next search.
        f.EdtAraBul->clear();
        // Clearing the text and picking USD search nothing yet; the list keeps the last result
        // until Ara is clicked.
        f.lbox_parabirimlist->setCurrentIndex(f.lbox_parabirimlist->findData(QStringLiteral("USD")));
        EXPECT_EQ(rows(), QStringList{row(yedek, "|0|0|0")});
        QTest::mouseClick(f.btnAra, Qt::LeftButton);
        // With the text empty and USD chosen, yedek drops out for having no movements, and kasa
        // shows only its USD row.
        EXPECT_EQ(rows(), QStringList{row(kasa, "USD|20|0|20")});
        // Old accounts only.
        f.lbox_parabirimlist->setCurrentIndex(0);
        // With index 0 of the currency box and the box ticked, only eski is listed, with its TRY
        // 10.
        f.CBEskiCariGoster->setChecked(true);
        QTest::mouseClick(f.btnAra, Qt::LeftButton);
        EXPECT_EQ(rows(), QStringList{row(eski, "TRY|10|0|10")});
        // USD is chosen again without a search, so the next opening shows that the choice itself
        // is kept.
        f.lbox_parabirimlist->setCurrentIndex(f.lbox_parabirimlist->findData(QStringLiteral("USD")));
    });
    // The next opening keeps the box and the currency.
    const int result = show(QStringLiteral("Kasa"), [&](TfrmKasaSEC& f) {
        EXPECT_TRUE(f.CBEskiCariGoster->isChecked());
        EXPECT_EQ(fnk_ImageComboValue(f.lbox_parabirimlist).toString(), QStringLiteral("USD"));
        // Only old accounts in USD are asked for, and eski has no USD movement, so the list is
        // empty and 0 comes back.
        EXPECT_TRUE(rows().isEmpty());
    });
    EXPECT_EQ(result, 0);
}

TEST_F(KasaSecTest, bankAndPosRestoreTheirLayoutsAndCashKeepsTheGridsLayout) {
    // Both layout files live in the ini folder; the cash kind writes neither.
    const QString bankaLayout = AktifDizin.dir_iniFile + QStringLiteral("banka-liste1.ini");
    const QString posLayout = AktifDizin.dir_iniFile + QStringLiteral("banka-pos-liste1.ini");
    show(QStringLiteral("Kasa"));
    // Opening the cash kind writes no bank layout.
    EXPECT_FALSE(QFile::exists(bankaLayout));
    show(QStringLiteral("Banka"));
    ASSERT_TRUE(QFile::exists(bankaLayout)); // a missing layout first receives the designed one
    const int aciklama = form->grdKasaBankaList->model()->columnOfField(QStringLiteral("ACIKLAMA"));
    // The user's bank layout without the description column.
    form->grdKasaBankaList->setColumnVisible(aciklama, false);
    // The stored file hides ACIKLAMA while the live grid shows it again, so only a restore from
    // the file can hide it at the next bank opening.
    form->grdKasaBankaList->storeLayout(bankaLayout);
    form->grdKasaBankaList->setColumnVisible(aciklama, true);

    show(QStringLiteral("Banka"));
    EXPECT_FALSE(form->grdKasaBankaList->columnVisible(aciklama));
    show(QStringLiteral("Kasa"));
    EXPECT_FALSE(form->grdKasaBankaList->columnVisible(aciklama)); // kept, nothing restored
    // The POS kind writes its own layout file when it is missing, as the bank kind does.
    show(QStringLiteral("Pos"));
    EXPECT_TRUE(QFile::exists(posLayout));
}

TEST_F(KasaSecTest, theFooterSumsTheAmountsInLira) {
    fnk_SetTurkishLocale(); // as every start of the program does
    // The footer adds the balance column over all rows: kasa's 75 and 20 and yedek's 1200 give
    // 1295. The USD 20 is included as it stands, and the total is written in Turkish format with
    // the lira sign.
    addKasaHareket({yedek, 1200, 0, QStringLiteral("TRY"), kSimdi});
    show(QStringLiteral("Kasa"), [&](TfrmKasaSEC& f) {
        const int kalan = f.grdKasaBankaList->model()->columnOfField(QStringLiteral("TT_KALANTUTAR"));
        EXPECT_EQ(f.grdKasaBankaList->footer()->textAt(kalan), QStringLiteral("1.295,00₺"));
    });
}

TEST_F(KasaSecTest, aFailingListIsReportedAndGivesNoAccount) {
    // Without the movement table, the list query fails.
    conn().execute(QStringLiteral("DROP TABLE qb_1_1_CARIHAREKET"));
    QStringList shown;
    // The hook records every modal dialog, not only the picker, and checks that the picker comes
    // up with its list closed.
    dialogs.onModal = [&](QDialog* d) {
        shown << d->objectName();
        if (d == form.get()) {
            EXPECT_FALSE(form->adoKasaBankaList->isOpen());
        }
        return 0;
    };
    // A failed list gives 0 as the result.
    EXPECT_EQ(form->fnk_ShowForm(QStringLiteral("Kasa")), 0);
    ASSERT_EQ(shown.size(), 2); // the error dialog, then the picker with no list
    EXPECT_NE(shown.first(), form->objectName());
    EXPECT_EQ(shown.last(), form->objectName());
}
