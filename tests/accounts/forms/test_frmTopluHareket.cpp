// The two bulk movement lists through their real datasets on the test database: the running
// balance per currency in display order (ties, two currencies, a zero), the "Mallar > " lines, the
// edit rules, the delete, the account picker's choice and the reports.

#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariHareket_Toplu.h"
#include "accounts/forms/frmCariProfil.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaHareket_Toplu.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/GridStyles.h"
#include "platform/db/MemTable.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

using namespace accountstest;
using platform::dialogs::mrYes;
using platform::grid::DatasetModel;

// Runs the bulk account and cash movement lists on the test database and checks the rows, running
// balances, footers, edit and delete actions, the account picker and the reports. The fixture
// makes the helper forms the lists open (currency list, print design, payment, picker and movement
// entry) before the two lists, and resets them in the reverse order. Each list's search timer
// handler is called by hand, so the search runs at once. The helpers read the grid through
// TopluHareketEkrani: balances, display texts and movement ids in display order, and footer texts.
// Dialogs are scripted through dialogs.onModal and dialogs.answers, and gun() gives midnight of a
// day in one fixed month.
QDateTime gun(int day) {
    return QDateTime(QDate(2031, 5, day), QTime(0, 0));
}

class TopluHareketTest : public KasaFormsFixture {
protected:
    void SetUp() override {
        KasaFormsFixture::SetUp();
        // If the base fixture failed fatally, no form is made.
        if (HasFatalFailure())
            return;
        // The Turkish locale writes numbers with a comma for decimals and a dot for thousands, as
        // the expected strings such as 1.250,00 need.
        fnk_SetTurkishLocale();
        m_doviz.make();
        m_yazdir.make();
        m_odeme.make();
        m_sec.make();
        m_giris.make();
        cari.make();
        kasa.make();
    }
    void TearDown() override {
        // The hook is cleared first, so no lambda of a test, which captures that test's locals,
        // runs while the forms are destroyed. The forms then go in the reverse of SetUp's order.
        dialogs.onModal = nullptr;
        kasa.reset();
        cari.reset();
        m_giris.reset();
        m_sec.reset();
        m_odeme.reset();
        m_yazdir.reset();
        m_doviz.reset();
        KasaFormsFixture::TearDown();
    }

    // The list as the menu shows it, its search timer run.
    void acCari() {
        cari->show();
        // Showing starts the search timer, and its handler is then called directly instead of
        // waiting for it.
        ASSERT_TRUE(cari->tmrAramaBaslat->isActive()) << "the show starts the search";
        cari->tmrAramaBaslatTimer();
    }
    void acKasa(int tur = 1) {
        // tur 1 is the cash kind these tests use; the timer handler is again called directly.
        kasa->fnk_ShowForm(tur);
        kasa->tmrAramaBaslatTimer();
    }
    // Also sets the document number, and a payment date equal to the movement date. Returns the
    // new movement's id.
    int satir(int cariId, double borc, double alacak, const QString& pb, const QDateTime& tarih, int tur = 0,
              int odeme = 0, const QString& evrak = {}) const {
        return addHareket(
            {.cariId = cariId,
             .borc = borc,
             .alacak = alacak,
             .paraBirimi = pb,
             .tarih = tarih,
             .hareketTuru = tur,
             .odemeKodu = odeme,
             .extra = Params{{QStringLiteral("EVRAKNO"), evrak}, {QStringLiteral("ODEMETARIHI"), tarih}}});
    }

    static DatasetModel* model(TopluHareketEkrani* f) { return f->DBGCxCariHareket->model(); }
    static QList<double> bakiyeler(TopluHareketEkrani* f) {
        QList<double> out;
        for (int r = 0; r < model(f)->rowCount(); ++r) {
            // A null balance becomes NaN, which equals no number, so it can't pass for 0.
            const QVariant v = f->bakiyeOf(r);
            out.append(v.isNull() ? std::nan("") : v.toDouble());
        }
        return out;
    }
    static QStringList kolon(TopluHareketEkrani* f, const QString& field) {
        QStringList out;
        const int c = model(f)->columnOfField(field);
        for (int r = 0; r < model(f)->rowCount(); ++r)
            out.append(model(f)->displayText(r, c));
        return out;
    }
    // Each view row is mapped to its dataset row before the id is read, so the ids come in display
    // order even after a sort.
    static QList<int> idler(TopluHareketEkrani* f) {
        QList<int> out;
        platform::db::Query* q = f->hareketQuery();
        for (int r = 0; r < model(f)->rowCount(); ++r)
            out.append(
                q->cell(model(f)->sourceRow(r), q->fieldIndex(QStringLiteral("CARIHAREKETID"))).toInt());
        return out;
    }
    static QString footer(TopluHareketEkrani* f, const QString& field) {
        // The footer is the model's summary text for the field's column.
        return model(f)->summaryText(model(f)->columnOfField(field));
    }

    testenv::ScopedForm<TfrmDovizBirimList> m_doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> m_yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmKasaBankaOdeme> m_odeme{frmKasaBankaOdeme};
    testenv::ScopedForm<TfrmCariSEC1> m_sec{frmCariSEC1};
    testenv::ScopedForm<TfrmCariHar_EkleDuzelt> m_giris{frmCariHar_EkleDuzelt};
    testenv::ScopedForm<TfrmCariHareket_Toplu> cari{frmCariHareket_Toplu};
    testenv::ScopedForm<TfrmKasaHareket_Toplu> kasa{frmKasaHareket_Toplu};
};

// ---- running balance -----------------------------------------------------------------------------

TEST_F(TopluHareketTest, TwoCurrenciesWithTiedDatesRunApartInDisplayOrderAndAZeroShowsOnNeitherSide) {
    const int ahmet = addCari(QStringLiteral("AHMET"));
    // Five rows in two currencies: TRY +100 and USD +50 on day 1, then TRY −30, USD −20 and TRY
    // +30 on day 2. The document numbers run E to A, so a descending sort on them reverses the
    // display.
    const int t1 = satir(ahmet, 100, 0, QStringLiteral("TRY"), gun(1), 0, 0, QStringLiteral("E"));
    const int u1 = satir(ahmet, 50, 0, QStringLiteral("USD"), gun(1), 0, 0, QStringLiteral("D"));
    const int t2 = satir(ahmet, 0, 30, QStringLiteral("TRY"), gun(2), 0, 0, QStringLiteral("C"));
    const int u2 = satir(ahmet, 0, 20, QStringLiteral("USD"), gun(2), 0, 0, QStringLiteral("B"));
    const int t3 = satir(ahmet, 30, 0, QStringLiteral("TRY"), gun(2), 0, 0, QStringLiteral("A"));
    acCari();
    // Newest first, the later row first within a day; each currency starts from 0.
    ASSERT_EQ(idler(cari.get()), (QList<int>{t3, u2, t2, u1, t1}));
    // The balances run top-down per currency. TRY goes 30, then 30 − 30 = 0, then 0 + 100 = 100;
    // USD goes −20, then −20 + 50 = 30.
    EXPECT_TRUE(sameBalances(bakiyeler(cari.get()), {30, -20, 0, 30, 100}));
    // A positive balance shows in CALC_BORCB, a negative one shows its size in CALC_ALACAKB, and
    // the zero shows as 0,00 in both.
    EXPECT_EQ(kolon(cari.get(), QStringLiteral("CALC_BORCB")),
              (QStringList{"30,00", "0,00", "0,00", "30,00", "100,00"}));
    EXPECT_EQ(kolon(cari.get(), QStringLiteral("CALC_ALACAKB")),
              (QStringList{"0,00", "20,00", "0,00", "0,00", "0,00"}));
    // The footers per currency, in the order first shown; never one sum of TRY and USD.
    EXPECT_EQ(footer(cari.get(), QStringLiteral("BAKIYE")), "100,00 TRY\n30,00 USD");
    // BORC sums TRY 100 + 30 = 130 and USD 50. ALACAK sums TRY 30 and USD 20.
    EXPECT_EQ(footer(cari.get(), QStringLiteral("BORC")), "130,00 TRY\n50,00 USD");
    EXPECT_EQ(footer(cari.get(), QStringLiteral("ALACAK")), "30,00 TRY\n20,00 USD");

    // A sort of the grid counts at the next search, in the order then displayed.
    model(cari.get())->sort(model(cari.get())->columnOfField(QStringLiteral("EVRAKNO")), Qt::DescendingOrder);
    // Descending by document number gives E, D, C, B, A, which is t1, u1, t2, u2, t3.
    ASSERT_EQ(idler(cari.get()), (QList<int>{t1, u1, t2, u2, t3}));
    EXPECT_TRUE(sameBalances(bakiyeler(cari.get()), {100, 30, 0, -20, 30}))
        << "the values stay with their rows";
    // The new search keeps the sorted order and reruns the balances in it. TRY goes 100, 100 − 30
    // = 70, 70 + 30 = 100; USD goes 50, 50 − 20 = 30.
    cari->fnk_AramaYap();
    ASSERT_EQ(idler(cari.get()), (QList<int>{t1, u1, t2, u2, t3}));
    EXPECT_TRUE(sameBalances(bakiyeler(cari.get()), {100, 50, 70, 30, 100}));
    // The footer is unchanged, because the totals do not depend on the order.
    EXPECT_EQ(footer(cari.get(), QStringLiteral("BAKIYE")), "100,00 TRY\n30,00 USD");
}

TEST_F(TopluHareketTest, TheCashListCountsInMinusOutAndAddsItsMallarLinesAtEverySearch) {
    const int merkez = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    // Adds a cash movement to the account and sets its TARIH to the day of its payment date.
    const auto kb = [&](double giren, double cikan, const char* pb, int day) {
        const int id = addKasaHareket({.kasaBankaId = merkez,
                                       .giren = giren,
                                       .cikan = cikan,
                                       .paraBirimi = QString::fromLatin1(pb),
                                       .odemeTarihi = gun(day)});
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET TARIH=:T WHERE CARIHAREKETID=:ID"),
             {{QStringLiteral("T"), gun(day)}, {QStringLiteral("ID"), id}});
        return id;
    };
    const int tahsilat = kb(100, 0, "TRY", 1);
    const int doviz = kb(50, 0, "USD", 2);
    const int odeme = kb(0, 30, "TRY", 3);
    kb(0, 999, "TRY", 4); // a bank payment is not listed among the cash movements
    // The 999 amount is stored in BORC, so this update marks just that row with payment code 2,
    // and that keeps it out of the cash list.
    exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET ODEMEKODU=2 WHERE BORC=999"));
    acKasa(1);
    EXPECT_EQ(kasa->windowTitle(), "Toplu Kasa Hareketleri");
    // Newest first, with in minus out per currency: TRY −30, then USD 50, then TRY −30 + 100 = 70.
    ASSERT_EQ(idler(kasa.get()), (QList<int>{odeme, doviz, tahsilat}));
    EXPECT_TRUE(sameBalances(bakiyeler(kasa.get()), {-30, 50, 70}));
    // The memo holds one line per currency, each with that currency's balance.
    EXPECT_EQ(kasa->mmInfo->toPlainText(), "Mallar > TRY (70 TL)\nMallar > USD (50 TL)");

    // The oldest first: the collection of 100, then the payment of 30 leaves 70.
    model(kasa.get())
        ->sort(model(kasa.get())->columnOfField(QStringLiteral("ODEMETARIHI")), Qt::AscendingOrder);
    // After the ascending sort and a new search, the balances are 100, USD 50, and 100 − 30 = 70.
    // The 70 is positive, so it shows in CALC_BORCB.
    kasa->fnk_AramaYap();
    ASSERT_EQ(idler(kasa.get()), (QList<int>{tahsilat, doviz, odeme}));
    EXPECT_TRUE(sameBalances(bakiyeler(kasa.get()), {100, 50, 70}));
    EXPECT_EQ(kolon(kasa.get(), QStringLiteral("CALC_BORCB")), (QStringList{"100,00", "50,00", "70,00"}));
    EXPECT_EQ(footer(kasa.get(), QStringLiteral("BAKIYE")), "70,00 TRY\n50,00 USD");
    EXPECT_EQ(kasa->mmInfo->toPlainText().split(QLatin1Char('\n')),
              (QStringList{"Mallar > TRY (70 TL)", "Mallar > USD (50 TL)", "Mallar > TRY (70 TL)",
                           "Mallar > USD (50 TL)"}))
        << "the memo is never cleared";
}

TEST_F(TopluHareketTest, TheOperationTextAndTheStockDescriptionOfARowWithoutOne) {
    const int ahmet = addCari(QStringLiteral("AHMET"));
    // A stock card whose name the first row's description falls back on.
    const int stok =
        insert(QStringLiteral("STOKKART"), {{QStringLiteral("STOKADI"), QStringLiteral("VİDA M8")}});
    // This row is on day 2, has kind 1, a stock id, quantity 3 and unit ADET, but no ACIKLAMA. Its
    // text is made from the stock name, the quantity and the unit.
    addHareket({.cariId = ahmet,
                .borc = 12,
                .tarih = gun(2),
                .hareketTuru = 1,
                .extra = Params{{QStringLiteral("STOKID"), stok},
                                {QStringLiteral("MIKTAR"), 3},
                                {QStringLiteral("STOKBIRIM"), QStringLiteral("ADET")}}});
    // This row is on day 1, has payment code 1, and has an ACIKLAMA of its own, which is shown as
    // given.
    addHareket({.cariId = ahmet,
                .alacak = 5,
                .tarih = gun(1),
                .odemeKodu = 1,
                .extra = Params{{QStringLiteral("ACIKLAMA"), QStringLiteral("peşin")}}});
    acCari();
    // The day-2 row is listed first, with the newest on top.
    EXPECT_EQ(kolon(cari.get(), TopluHareketEkrani::kAciklama), (QStringList{"VİDA M8- 3 ADET", "peşin"}));
    // Each row's operation text is whatever fnk_IslemKoduText gives for that row's codes, passed
    // in the order shown.
    EXPECT_EQ(kolon(cari.get(), QStringLiteral("HSB_ISLEMTURU")),
              (QStringList{TFonkDB::fnk_IslemKoduText(0, 0, 1), TFonkDB::fnk_IslemKoduText(1, 1, 0)}));
}

// ---- actions ---------------------------------------------------------------------------------------

TEST_F(TopluHareketTest, TheCashListOpensThePaymentFormOnlyForTheRowsItEdits) {
    const int merkez = addKasaBanka(QStringLiteral("DÜZELTME KASASI"));
    const int ahmet = addCari(QStringLiteral("AHMET"));
    struct Case {
        int tur;
        bool opens;
    };
    // Kind 0 opens the payment form; kinds 3, 50 and 1 get the refusal message instead, and no
    // dialog.
    for (const Case& c : {Case{0, true}, Case{3, false}, Case{50, false}, Case{1, false}}) {
        SCOPED_TRACE(c.tur);
        const int id =
            addKasaHareket({.kasaBankaId = merkez, .giren = 10, .odemeTarihi = gun(1), .hareketTuru = c.tur});
        // The movement is tied to an account before the list is opened.
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET CARIID=%1 WHERE CARIHAREKETID=%2")
                 .arg(ahmet)
                 .arg(id));
        acKasa(1);
        // The edit acts on the dataset's current row, so the new movement is located first.
        ASSERT_TRUE(kasa->adoHareketCH->locate(QStringLiteral("CARIHAREKETID"), id));
        QStringList opened;
        // Every dialog is recorded and rejected, so nothing is saved.
        dialogs.onModal = [&](QDialog* d) {
            opened.append(d->objectName());
            return int(QDialog::Rejected);
        };
        // Cleared, so that only this case's messages are checked.
        dialogs.records.clear();
        kasa->btnDuzeltClick();
        dialogs.onModal = nullptr;
        if (c.opens) {
            EXPECT_EQ(opened, QStringList{"frmKasaBankaOdeme"});
            // The payment form's dataset stands on the edited movement.
            EXPECT_EQ(frmKasaBankaOdeme->adoKBHareket->value(QStringLiteral("CARIHAREKETID")).toInt(), id);
            EXPECT_TRUE(dialogs.messages().isEmpty());
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(dialogs.messages(),
                      QStringList{"Bu kasa işlemi buradan düzeltilemez. Lütfen İlgili Modüle Gidin"});
        }
        // Marked deleted, so the next case's list no longer holds it.
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET SILINDI=1 WHERE CARIHAREKETID=%1").arg(id));
    }
}

TEST_F(TopluHareketTest, TheAccountListEditsInTheMovementEntryAndDeletesThroughTheStatement) {
    const int ahmet = addCari(QStringLiteral("AHMET"));
    const int kalan = satir(ahmet, 10, 0, QStringLiteral("TRY"), gun(1));
    const int id = satir(ahmet, 20, 0, QStringLiteral("TRY"), gun(2));
    acCari();
    // The newer row is made current before the edit.
    ASSERT_TRUE(cari->ADOHareketCH->locate(QStringLiteral("CARIHAREKETID"), id));
    QStringList opened;
    dialogs.onModal = [&](QDialog* d) {
        opened.append(d->objectName());
        return int(QDialog::Rejected);
    };
    cari->btnDuzeltClick();
    dialogs.onModal = nullptr;
    // The account list edits through the movement entry form, not through the payment form.
    EXPECT_EQ(opened, QStringList{"frmCariHar_EkleDuzelt"});
    EXPECT_EQ(cari->currentHareketID(), id) << "reloaded on the row";

    dialogs.records.clear();
    // The queued yes answers the delete confirmation.
    dialogs.answers.enqueue(mrYes);
    cari->btnKayitSilClick();
    EXPECT_EQ(dialogs.records.size(), 1);
    // The delete sets SILINDI rather than removing the row.
    EXPECT_NE(row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id)
                  .value(0, QStringLiteral("SILINDI"))
                  .toInt(),
              0);
    // After the list reloads, only the older row is left, with a balance of 10.
    EXPECT_EQ(idler(cari.get()), QList<int>{kalan});
    EXPECT_TRUE(sameBalances(bakiyeler(cari.get()), {10}));
}

TEST_F(TopluHareketTest, TheButtonOfTheTitleCellOpensTheRowsAccountProfile) {
    const int ahmet = addCari(QStringLiteral("AHMET"));
    const int mehmet = addCari(QStringLiteral("MEHMET"));
    satir(ahmet, 1, 0, QStringLiteral("TRY"), gun(1));
    const int id = satir(mehmet, 2, 0, QStringLiteral("TRY"), gun(2));
    acCari();
    // A wide window gives the title column a visible cell to click.
    cari->resize(1400, 800);
    QTableView* table = cari->DBGCxCariHareket->table();
    // Row 0 is MEHMET's day-2 movement, since the newest is on top.
    const QModelIndex cell =
        table->model()->index(0, model(cari.get())->columnOfField(QStringLiteral("JNCR_UNVAN")));
    table->scrollTo(cell);
    const QRect rect = table->visualRect(cell);
    ASSERT_FALSE(rect.isEmpty());
    QStringList opened;
    int profil = 0;
    dialogs.onModal = [&](QDialog* d) {
        opened.append(d->objectName());
        if (frmCariProfil != nullptr && d == frmCariProfil)
            profil = frmCariProfil->AdoCariKart->value(QStringLiteral("CARIID")).toInt();
        return int(QDialog::Rejected);
    };
    // A click on the text selects the row only; a click on the button opens the profile.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center() - QPoint(rect.width() / 3, 0));
    // A click a third of the width left of the centre lands on the text, so no dialog opens.
    EXPECT_TRUE(opened.isEmpty());
    // A click 5 pixels inside the right edge lands on the cell's button.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 5, rect.center().y()));
    dialogs.onModal = nullptr;
    EXPECT_EQ(opened, QStringList{"frmCariProfil"});
    // The profile opens on the account of the clicked row.
    EXPECT_EQ(profil, mehmet);
    EXPECT_EQ(cari->currentHareketID(), id) << "reloaded on the row";

    // The row under the mouse takes the hover colours; the other keeps the grid's own.
    const QModelIndex other = table->model()->index(1, cell.column());
    // A move event with no buttons at the centre of row 1 stands for hovering there.
    const QPointF at = table->visualRect(other).center();
    QMouseEvent move(QEvent::MouseMove, at, table->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(table->viewport(), &move);
    // fareSatiri holds the dataset row under the mouse, so it is compared with row 1's source row.
    EXPECT_EQ(cari->fareSatiri(), model(cari.get())->sourceRow(1));
    EXPECT_EQ(table->model()->data(other, Qt::BackgroundRole).value<QColor>(), style_mouseMove.color);
    EXPECT_FALSE(table->model()->data(cell, Qt::BackgroundRole).isValid());
    // Leaving the viewport resets it to −1 and clears the colour.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(table->viewport(), &leave);
    EXPECT_EQ(cari->fareSatiri(), -1);
    EXPECT_FALSE(table->model()->data(other, Qt::BackgroundRole).isValid());
}

TEST_F(TopluHareketTest, ThePickersTickedAccountsOrItsCurrentRowJoinTheListAndNarrowTheSearch) {
    const int ahmet = addCari(QStringLiteral("AHMET"));
    const int mehmet = addCari(QStringLiteral("MEHMET"));
    const int zeki = addCari(QStringLiteral("ZEKİ"));
    const int a = satir(ahmet, 1, 0, QStringLiteral("TRY"), gun(1));
    satir(mehmet, 2, 0, QStringLiteral("TRY"), gun(2));
    const int z = satir(zeki, 3, 0, QStringLiteral("TRY"), gun(3));
    acCari();
    // All three accounts are listed before any choice is made.
    ASSERT_EQ(idler(cari.get()).size(), 3);

    // The picker closes with two accounts ticked, left on its last row.
    dialogs.onModal = [&](QDialog* d) {
        EXPECT_EQ(d, frmCariSEC1);
        // The picker's memory table is emptied and filled with AHMET and ZEKİ, and cbSecimOK is
        // ticked; this stands in for ticks made in the picker.
        frmCariSEC1->FDMemCari->emptyTable();
        frmCariSEC1->FDMemCari->appendRecord(
            {{QStringLiteral("CARIID"), ahmet}, {QStringLiteral("UNVAN"), QStringLiteral("AHMET")}});
        frmCariSEC1->FDMemCari->appendRecord(
            {{QStringLiteral("CARIID"), zeki}, {QStringLiteral("UNVAN"), QStringLiteral("ZEKİ")}});
        frmCariSEC1->cbSecimOK->setChecked(true);
        return int(QDialog::Accepted);
    };
    cari->btnCariEkleClick();
    dialogs.onModal = nullptr;
    // The ticked accounts are taken in the table's order, and their titles are listed.
    EXPECT_EQ(cari->cariIDleri(), (QList<int>{ahmet, zeki}));
    EXPECT_EQ(cari->lstCariUnvan->count(), 2);
    // The choice starts the search timer. Running it lists only the two accounts, newest first:
    // ZEKİ's day-3 row, then AHMET's.
    ASSERT_TRUE(cari->tmrAramaBaslat->isActive());
    cari->tmrAramaBaslatTimer();
    EXPECT_EQ(idler(cari.get()), (QList<int>{z, a}));

    // Closed without a choice: nothing changes.
    dialogs.onModal = [](QDialog*) { return int(QDialog::Rejected); };
    cari->btnCariEkleClick();
    dialogs.onModal = nullptr;
    EXPECT_EQ(cari->cariIDleri().size(), 2);

    // Clearing empties the names and the ids, and the next search lists all three rows again.
    cari->btnCariTemizleClick();
    EXPECT_EQ(cari->lstCariUnvan->count(), 0);
    EXPECT_TRUE(cari->cariIDleri().isEmpty());
    cari->tmrAramaBaslatTimer();
    EXPECT_EQ(idler(cari.get()).size(), 3);

    // Nothing ticked: the picker's current row is taken and selected. The cash list's buttons
    // start no search.
    kasa->fnk_ShowForm(1);
    // The timer started by the showing is stopped, so any running timer checked later was started
    // by the buttons.
    kasa->tmrAramaBaslat->stop();
    // The hook runs the picker's search, locates MEHMET and applies the selection without ticking
    // anything.
    dialogs.onModal = [&](QDialog*) {
        frmCariSEC1->tmrAramaTimer();
        EXPECT_TRUE(frmCariSEC1->adoCariSEC->locate(QStringLiteral("CARIID"), mehmet));
        frmCariSEC1->btnSecimUygulaClick();
        return int(QDialog::Accepted);
    };
    kasa->btnCariEkleClick();
    dialogs.onModal = nullptr;
    EXPECT_EQ(kasa->cariIDleri(), QList<int>{mehmet});
    ASSERT_EQ(kasa->lstCariUnvan->count(), 1);
    // The one name taken is also the current item of the list.
    EXPECT_EQ(kasa->lstCariUnvan->currentItem()->text(), "MEHMET");
    EXPECT_FALSE(kasa->tmrAramaBaslat->isActive());
    kasa->btnCariTemizleClick();
    EXPECT_FALSE(kasa->tmrAramaBaslat->isActive());
    EXPECT_TRUE(kasa->cariIDleri().isEmpty());
}

TEST_F(TopluHareketTest, EveryReportItemPrintsTheListedMovementsAndTheRange) {
    // Copies the four report templates of the account list for printing.
    copyTemplates({"cari/topluchar-carihareket-dikey1.fr3", "cari/topluchar-carihareket-dikey2.fr3",
                   "cari/topluchar-carihareket-yatay1.fr3", "cari/topluchar-carihareket-yatay2.fr3"});
    QStringList texts;
    // Each preview's texts are gathered into texts.
    capturePreviews(texts);
    const int ahmet = addCari(QStringLiteral("AHMET TİCARET"));
    satir(ahmet, 1250, 0, QStringLiteral("TRY"), gun(3), 0, 0, QStringLiteral("EV-1"));
    acCari();
    // Filtering by movement date gives a range that the reports print.
    cari->CBFiltreKayitTarih->setChecked(true);
    cari->EDTBaslaTarih->setDate(QDate(2031, 5, 1));
    cari->EdtBitisTarih->setDate(QDate(2031, 5, 31));
    cari->fnk_AramaYap();
    const QStringList menus = TfrmCariHareket_Toplu::raporMenuleri();
    // Every one of the four report menus is tried.
    ASSERT_EQ(menus.size(), 4);
    for (const QString& menu : menus) {
        SCOPED_TRACE(menu.toStdString());
        texts.clear();
        cari->fnk_RaporYazdir(menu);
        const QString all = texts.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("AHMET TİCARET"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("1.250,00")));
        EXPECT_TRUE(all.contains(QStringLiteral("01.05.2031"))) << "the range";
        EXPECT_TRUE(texts.contains(QStringLiteral("TOPLAM :"))) << "one currency: its total";
    }
    // Lira and dollars: no total adds them.
    satir(ahmet, 300, 0, QStringLiteral("USD"), gun(4), 0, 0, QStringLiteral("EV-2"));
    // The USD row of 300 is now listed beside the TRY 1250.
    cari->fnk_AramaYap();
    for (const QString& menu : menus) {
        SCOPED_TRACE(menu.toStdString());
        texts.clear();
        cari->fnk_RaporYazdir(menu);
        EXPECT_TRUE(texts.contains(QStringLiteral("300,00")));
        EXPECT_TRUE(texts.contains(QStringLiteral("TOPLAM : birden çok para birimi, toplanmaz")))
            << texts.join(QLatin1Char('|')).toStdString();
        // 1250 + 300 = 1550 would be a sum across the two currencies, and no report prints it.
        EXPECT_FALSE(texts.contains(QStringLiteral("1.550,00")));
    }
}

} // namespace
