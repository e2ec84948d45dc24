// The cash book through its real datasets on the test database: the rows of each grid by account,
// range and currency, the head notes and the totals before the range, the first and later shows,
// inline entry through the grid model, the rows the grids keep read-only, delete and edit through
// the payment form, the layouts and the eight printed books.

#include "accounts/CariHareketKural.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaDefteri.h"
#include "accounts/forms/frmKasaSEC.h"
#include "data/common/zvk_fonk.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/TypedAmount.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace accountstest;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;
using platform::grid::DatasetModel;
using Taraf = kasadefteri::Taraf;

// Today's date from the fixture's fixed clock. The expected head notes elsewhere assume it is 6
// May 2031, and every movement built by `an()` falls in that same year.
const QDate kBugun = kSimdi.date();

// Each test gets a fresh book and the helper forms it opens: the group list, the currency list,
// the print designer, the party picker, the payment form and the account picker. A modal dialog
// goes to `dialogs.onModal`, so a test can drive it and return its result.
class KasaDefteriTest : public KasaFormsFixture {
protected:
    void SetUp() override {
        KasaFormsFixture::SetUp();
        // If the base fixture failed fatally, no form is made, because none could load its
        // datasets.
        if (HasFatalFailure())
            return;
        // The Turkish locale is what makes amounts read "125,50" and "1.234,50" and dates read
        // "06.05.2031" in the expectations below.
        fnk_SetTurkishLocale();
        grupList.make();
        doviz.make();
        yazdir.make();
        picker.make();
        odeme.make();
        kasaSec.make();
        // The book is made last, after every form it can open.
        form.make();
    }
    void TearDown() override {
        // This clears the handler first, so a lambda that captured a finished test's locals is
        // never called while the forms are torn down.
        dialogs.onModal = nullptr;
        // The forms are reset in the reverse order of `SetUp`, the book first.
        form.reset();
        kasaSec.reset();
        odeme.reset();
        picker.reset();
        yazdir.reset();
        doviz.reset();
        grupList.reset();
        KasaFormsFixture::TearDown();
    }

    // The book as a caller opens it, after its list timer and its balance timer have fired.
    void ac(int kasaId, int tur = 1) {
        // The timers are fired by hand instead of through the event loop. By the time `ac`
        // returns, both grids are listed and `adoKasaBakiye` holds the balance for the account
        // just opened.
        form->fnk_FormShow1(kasaId, tur, faitDefault);
        ASSERT_TRUE(form->tmrListe->isActive()) << "the entry starts the list timer";
        form->tmrListeTimer();
        form->tmrBakiyeTimer();
    }
    // The date range ticked from..to, listed.
    void aralik(const QDate& from, const QDate& to) {
        form->cbTarihAralik->setChecked(true);
        form->dtBaslangic->setDate(from);
        form->dtBitis->setDate(to);
        // Listing reruns both grid queries with the range. The balance timer is fired afterwards
        // so the heads and the balance panel match the new range.
        form->btnListeleClick();
        form->tmrBakiyeTimer();
    }

    DatasetModel* model(Taraf t) const { return form->grid(t)->model(); }
    // The model may show one extra row for entry, and this count leaves it out. For example, an
    // empty grid with a new row has `rowCount()` 1 and `insertRow()` 0, so it gives 0.
    int storedRows(Taraf t) const { return model(t)->rowCount() - (model(t)->insertRow() >= 0 ? 1 : 0); }
    // "EVRAKNO" of each stored row in the grid's order.
    QStringList evraklar(Taraf t) const {
        // The column is found by field name, so a layout that moves columns does not change which
        // text is read.
        QStringList out;
        const int col = model(t)->columnOfField(QStringLiteral("EVRAKNO"));
        for (int r = 0; r < storedRows(t); ++r)
            out << model(t)->displayText(r, col);
        return out;
    }
    bool yaz(Taraf t, int row, const char* field, const QVariant& v) {
        // This writes through the model as the grid's editor would. It returns false where the
        // model refuses the cell, as it does on the read-only rows.
        return model(t)->setData(model(t)->index(row, model(t)->columnOfField(QString::fromLatin1(field))),
                                 v);
    }

    int kasaHareket(int kasa, double giren, double cikan, const QDateTime& odeme, const QString& evrak,
                    const QString& pb = QStringLiteral("TRY"), int tur = 0, int odemeKodu = 1,
                    Params extra = {}) {
        // The defaults are TRY, movement type 0 and payment code 1. `extra` is copied first and
        // EVRAKNO is set after it, so an EVRAKNO inside `extra` is overwritten. The returned id is
        // the row's CARIHAREKETID.
        KasaHareket k;
        k.kasaBankaId = kasa;
        k.giren = giren;
        k.cikan = cikan;
        k.paraBirimi = pb;
        k.odemeTarihi = odeme;
        k.odemeKodu = odemeKodu;
        k.hareketTuru = tur;
        k.extra = extra;
        k.extra.set(QStringLiteral("EVRAKNO"), evrak);
        return addKasaHareket(k);
    }
    QVariant hareket(int id, const char* column) const {
        // A missing id gives an invalid QVariant, which reads as 0 or false in the checks.
        const RecordSet r = row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id);
        return r.rows.isEmpty() ? QVariant() : r.value(0, QString::fromLatin1(column));
    }
    RecordSet kasaSatirlari(int kasa) const {
        // This reads the table directly, with no SILINDI filter, ordered by id. Row counts here
        // include rows the book has marked deleted and show exactly what was written.
        return sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE KASABANKAID=") +
                   QString::number(kasa) + QStringLiteral(" ORDER BY CARIHAREKETID"));
    }
    static QDateTime an(int month, int day, int h = 0, int m = 0) {
        return QDateTime(QDate(2031, month, day), QTime(h, m));
    }

    testenv::ScopedForm<TfrmGrupList> grupList{frmGrupList};
    testenv::ScopedForm<TfrmDovizBirimList> doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmCariSEC1> picker{frmCariSEC1};
    testenv::ScopedForm<TfrmKasaBankaOdeme> odeme{frmKasaBankaOdeme};
    testenv::ScopedForm<TfrmKasaSEC> kasaSec{frmKasaSEC};
    testenv::ScopedForm<TfrmKasaDefteri> form{frmKasaDefteri};
};

// ---- entry, shows, heads ---------------------------------------------------------------------------

TEST_F(KasaDefteriTest, TheFirstShowListsWithoutADateFilterAndALaterEntryTakesTheSettings) {
    // The only movement is dated January, months before the fixed today. It can appear only when
    // no date filter is applied.
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    kasaHareket(kasa, 10, 0, an(1, 15), QStringLiteral("ESKİ"));
    // Id 0 is the book's first show. It ignores the stored settings: the filter stays off, the
    // range runs from 30 days back to today, and both notes say there is no filter.
    ac(0);
    EXPECT_FALSE(form->cbTarihAralik->isChecked());
    EXPECT_EQ(form->dtBaslangic->date(), kBugun.addDays(-30));
    EXPECT_EQ(form->dtBitis->date(), kBugun);
    EXPECT_EQ(form->lblGirenNot->text(), QStringLiteral("Tarih Filtresi Yok"));
    EXPECT_EQ(form->lblCikanNot->text(), QStringLiteral("Tarih Filtresi Yok"));
    EXPECT_EQ(evraklar(Taraf::Giren), QStringList{QStringLiteral("ESKİ")}) << "no filter: January is listed";
    EXPECT_EQ(form->kasaBankaID(), kasa) << "0 opens the first account of the kind";
    EXPECT_EQ(form->lblKasaAdi->text(), QStringLiteral("MERKEZ KASA"));
    EXPECT_TRUE(form->shownOnce());

    // From the cash/bank list with the default settings: the filter ticked, today to today.
    ac(kasa);
    // A second entry takes the default settings: the filter is ticked and the range runs from
    // today to today. The January row therefore drops out, and the note names today with a
    // trailing space.
    EXPECT_TRUE(form->cbTarihAralik->isChecked());
    EXPECT_EQ(form->dtBaslangic->date(), kBugun);
    EXPECT_EQ(form->dtBitis->date(), kBugun);
    EXPECT_EQ(form->lblGirenNot->text(), QStringLiteral("06.05.2031 tarihinden önce "));
    EXPECT_EQ(form->lblCikanNot->text(), QStringLiteral("06.05.2031 tarihinden önce "));
    EXPECT_EQ(storedRows(Taraf::Giren), 0);

    // Other settings: unticked, seven days back.
    shell::ayarStore().setFlag(QLatin1String(shell::ayarkey::cbKasaBanka_KayitTarihAralik), false);
    // The setting stores an index into `tarihFarkGunleri()`, not a day count. The index of "7" is
    // looked up and stored, and the entry then sets the start seven days back.
    const int yedi = shell::AyarStore::tarihFarkGunleri().indexOf(QStringLiteral("7"));
    ASSERT_GE(yedi, 0);
    shell::ayarStore().setNumber(QLatin1String(shell::ayarkey::cbKasaBanka_TarihFarkGun), yedi);
    ac(kasa);
    EXPECT_FALSE(form->cbTarihAralik->isChecked());
    EXPECT_EQ(form->dtBaslangic->date(), kBugun.addDays(-7));
    EXPECT_EQ(form->dtBitis->date(), kBugun);
}

TEST_F(KasaDefteriTest, TheCaptionAndThePrintMenuFollowTheKind) {
    // Kind 1 is a cash book, kind 2 a bank book and kind 3 a POS book. Only kind 1 gets the cash
    // print menu; kinds 2 and 3 share the bank menu.
    struct Case {
        int tur;
        const char* caption;
        bool kasaMenu;
    };
    for (const Case& c :
         {Case{1, "Kasa Defteri", true}, Case{2, "Banka Defteri", false}, Case{3, "POS Defteri", false}}) {
        SCOPED_TRACE(c.tur);
        // Each kind gets its own account, and the same form is re-entered with `ac` on each pass.
        const int kasa = addKasaBanka(QStringLiteral("HESAP %1").arg(c.tur), c.tur);
        ac(kasa, c.tur);
        EXPECT_EQ(form->kasaBankaTuru(), c.tur);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->lblBaslik->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->btnYazdir->menu(), c.kasaMenu ? form->popKasaYazdir : form->popBankaYazdir);
        EXPECT_EQ(form->kasaBankaID(), kasa);
    }
}

TEST_F(KasaDefteriTest, EachGridListsItsDirectionOfTheAccountByPaymentDateWithinWholeDays) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int diger = addKasaBanka(QStringLiteral("ŞUBE KASA"), 1);
    // The movements are inserted out of date order, so the grid's order shows a sort by payment
    // date rather than by id.
    kasaHareket(kasa, 100, 0, an(3, 10), QStringLiteral("G2"));
    kasaHareket(kasa, 50, 0, an(3, 2), QStringLiteral("G1"));
    kasaHareket(kasa, 70, 0, an(3, 31, 15, 30), QStringLiteral("G3-SON-GUN"));
    kasaHareket(kasa, 90, 0, an(4, 1), QStringLiteral("G-SONRA"));
    kasaHareket(kasa, 20, 0, an(2, 28), QStringLiteral("G-ONCE"));
    kasaHareket(kasa, 0, 30, an(3, 5), QStringLiteral("C1"));
    kasaHareket(kasa, 0, 40, an(3, 4), QStringLiteral("C0"));
    // This row has payment code 0. It is absent from the expected lists, so a row with that code
    // is not listed.
    kasaHareket(kasa, 15, 0, an(3, 6), QStringLiteral("ACIK-HESAP"), QStringLiteral("TRY"), 0, 0);
    // A movement of another account, which must not appear.
    kasaHareket(diger, 500, 0, an(3, 6), QStringLiteral("DIGER"));
    const int silinen = kasaHareket(kasa, 5, 0, an(3, 7), QStringLiteral("SILINEN"));
    // A row marked SILINDI stays in the table but is left out of the grid.
    exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET SILINDI=#True WHERE CARIHAREKETID=") +
         QString::number(silinen));
    // This is the first show of a fresh form, so no date filter applies and both February and
    // April are listed.
    ac(kasa);
    EXPECT_EQ(evraklar(Taraf::Giren), (QStringList{"G-ONCE", "G1", "G2", "G3-SON-GUN", "G-SONRA"}));
    EXPECT_EQ(evraklar(Taraf::Cikan), (QStringList{"C0", "C1"}));
    // `recNo` counts from 0 here, so 4 is the last of the five rows.
    EXPECT_EQ(form->adoGirenKasa->recNo(), 4) << "the grid goes to its last row";

    // The range ends on 31 March. A payment at 15:30 that day is still inside it, so the end date
    // covers the whole day while February and April drop out.
    aralik(QDate(2031, 3, 1), QDate(2031, 3, 31));
    EXPECT_EQ(evraklar(Taraf::Giren), (QStringList{"G1", "G2", "G3-SON-GUN"}))
        << "a payment at 15:30 on the last day is within the range";
    EXPECT_EQ(evraklar(Taraf::Cikan), (QStringList{"C0", "C1"}));
}

TEST_F(KasaDefteriTest, TheHeadsShowTheTotalsPaidBeforeTheRangeInTheBalanceRowsCurrency) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    // Money in before 1 March is 100 + 25.5 = 125.5, including a payment at 23:00 on the day
    // before the range starts.
    kasaHareket(kasa, 100, 0, an(2, 10), QStringLiteral("G-ONCE1"));
    kasaHareket(kasa, 25.5, 0, an(2, 28, 23, 0), QStringLiteral("G-ONCE2"));
    // Money out before the range is only the 40 in January.
    kasaHareket(kasa, 0, 40, an(1, 3), QStringLiteral("C-ONCE"));
    kasaHareket(kasa, 10, 0, an(3, 1), QStringLiteral("G-ICINDE"));
    kasaHareket(kasa, 0, 7, an(3, 31, 18, 0), QStringLiteral("C-ICINDE"));
    ac(kasa);
    aralik(QDate(2031, 3, 1), QDate(2031, 3, 31));
    EXPECT_EQ(form->lblGirenNot->text(), QStringLiteral("01.03.2031 tarihinden önce "));
    EXPECT_EQ(form->lblCikanNot->text(), QStringLiteral("01.03.2031 tarihinden önce "));
    EXPECT_EQ(form->lblGirenOnceki->text(), QStringLiteral("125,50 TRY"));
    EXPECT_EQ(form->lblCikanOnceki->text(), QStringLiteral("40,00 TRY"));
    // The balance panel: every date.
    ASSERT_TRUE(form->adoKasaBakiye->isOpen());
    ASSERT_EQ(form->adoKasaBakiye->recordCount(), 1);
    // The balance ignores the range. Money in is 100 + 25.5 + 10 = 135.5 and money out is 40 + 7 =
    // 47, which leaves 88.5.
    EXPECT_DOUBLE_EQ(form->adoKasaBakiye->value(QStringLiteral("KALANTUTAR")).toDouble(), 135.5 - 47);
    // Only C-ICINDE, paid at 18:00 on the range's last day, counts as money out within the range.
    EXPECT_DOUBLE_EQ(form->adoKasaBakiye->value(QStringLiteral("HSB_CIKAN_TARIHARALIK")).toDouble(), 7);
}

TEST_F(KasaDefteriTest, ACurrencyNarrowsBothGridsButNotTheBalancePanel) {
    // An active USD entry in the currency list makes the combo offer it.
    insert(QStringLiteral("DVZ_PARABIRIMLIST"),
           {{QStringLiteral("PARABIRIMID"), QStringLiteral("USD")}, {QStringLiteral("AKTIF"), true}});
    const int kasa = addKasaBanka(QStringLiteral("DÖVİZ KASA"), 1);
    kasaHareket(kasa, 100, 0, an(3, 1), QStringLiteral("G-TRY"));
    kasaHareket(kasa, 30, 0, an(3, 2), QStringLiteral("G-USD"), QStringLiteral("USD"));
    kasaHareket(kasa, 0, 10, an(3, 3), QStringLiteral("C-TRY"));
    kasaHareket(kasa, 0, 5, an(3, 4), QStringLiteral("C-USD"), QStringLiteral("USD"));
    ac(kasa);
    const int usd = form->cbParaBirimi->findData(QStringLiteral("USD"));
    ASSERT_GE(usd, 0) << "the currency combo lists USD";
    form->cbParaBirimi->setCurrentIndex(usd);
    // `setCurrentIndex` alone does not emit `activated`, which Qt sends only on user choice. The
    // signal is emitted by hand so the book re-lists.
    emit form->cbParaBirimi->activated(usd);
    form->tmrBakiyeTimer();
    EXPECT_EQ(evraklar(Taraf::Giren), QStringList{QStringLiteral("G-USD")});
    EXPECT_EQ(evraklar(Taraf::Cikan), QStringList{QStringLiteral("C-USD")});
    // The balance panel still holds one row per currency. The list is sorted because the dataset's
    // order is not part of the check.
    QStringList birimler;
    for (form->adoKasaBakiye->first(); !form->adoKasaBakiye->eof(); form->adoKasaBakiye->next())
        birimler << form->adoKasaBakiye->value(QStringLiteral("PARABIRIMID")).toString();
    birimler.sort();
    EXPECT_EQ(birimler, (QStringList{"TRY", "USD"}));
    // "TÜMÜ" lists every currency again.
    form->cbParaBirimi->setCurrentIndex(0);
    emit form->cbParaBirimi->activated(0);
    EXPECT_EQ(evraklar(Taraf::Giren), (QStringList{"G-TRY", "G-USD"}));
}

// ---- inline entry ------------------------------------------------------------------------------------

TEST_F(KasaDefteriTest, AnAmountTypedIntoANewRowIsWrittenByTheBooksRulesWhenTheRowIsLeft) {
    struct Case {
        // Money in is typed into ALACAK and posts with operation code 1 as a cash collection.
        // Money out is typed into BORC and posts with code 0 as a cash payment. The second case
        // saves with the button instead of leaving the row.
        Taraf taraf;
        const char* alan;
        double tutar;
        int islemKodu;
        const char* aciklama;
        bool kaydet; // " KAYDET " rather than moving off the row
    };
    for (const Case& c : {Case{Taraf::Giren, "ALACAK", 250, 1, "Nakit Tahsilat", false},
                          Case{Taraf::Cikan, "BORC", 75.25, 0, "Nakit Ödeme", true}}) {
        // Each case gets its own empty account, named by its code so the posted KASABANKAADI can
        // be checked.
        const int kasa = addKasaBanka(QStringLiteral("BOŞ KASA %1").arg(c.islemKodu), 1);
        ac(kasa);
        Query* q = form->query(c.taraf);
        const int insert = model(c.taraf)->insertRow();
        // An empty grid shows its entry row at index 0 without any action.
        ASSERT_EQ(insert, 0) << "an empty grid offers a new row at once";
        // The new row already carries the direction's default description before anything is
        // typed.
        EXPECT_EQ(q->value(QStringLiteral("ACIKLAMA")).toString(), QString::fromUtf8(c.aciklama));
        ASSERT_TRUE(yaz(c.taraf, insert, c.alan, c.tutar));
        // Records are cleared so only messages from posting are counted.
        dialogs.records.clear();
        if (c.kaydet) {
            form->btnKaydetClick();
            // The expected text, spelling included, is the book's own success message.
            EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("İşlemler Başarıyla Kaydededildi.")});
        } else {
            q->first(); // the grid leaving the row moves the dataset
            EXPECT_TRUE(dialogs.messages().isEmpty());
        }
        const RecordSet rs = kasaSatirlari(kasa);
        ASSERT_EQ(rs.rows.size(), 1);
        EXPECT_DOUBLE_EQ(rs.value(0, QString::fromLatin1(c.alan)).toDouble(), c.tutar);
        EXPECT_DOUBLE_EQ(rs.value(0, QStringLiteral("TUTAR")).toDouble(), c.tutar);
        // The other direction's amount field is written as 0.
        EXPECT_DOUBLE_EQ(
            rs.value(0, c.islemKodu == 1 ? QStringLiteral("BORC") : QStringLiteral("ALACAK")).toDouble(),
            0.0);
        EXPECT_EQ(rs.value(0, QStringLiteral("ISLEMKODU")).toInt(), c.islemKodu);
        EXPECT_EQ(rs.value(0, QStringLiteral("ODEMEKODU")).toInt(), 1);
        // TARIH is today at midnight, and ODEMETARIHI is the same value.
        EXPECT_EQ(rs.value(0, QStringLiteral("TARIH")).toDateTime(), QDateTime(kBugun, QTime(0, 0)));
        EXPECT_EQ(rs.value(0, QStringLiteral("TARIH")), rs.value(0, QStringLiteral("ODEMETARIHI")));
        EXPECT_FALSE(rs.value(0, QStringLiteral("EVRAKNO")).toString().isEmpty()) << "a new document number";
        // CARIID and HAREKETTURKODU must hold a stored 0, not NULL.
        ASSERT_FALSE(rs.value(0, QStringLiteral("CARIID")).isNull()) << "written, not left to the table";
        EXPECT_EQ(rs.value(0, QStringLiteral("CARIID")).toInt(), 0);
        ASSERT_FALSE(rs.value(0, QStringLiteral("HAREKETTURKODU")).isNull());
        EXPECT_EQ(rs.value(0, QStringLiteral("HAREKETTURKODU")).toInt(), 0);
        EXPECT_EQ(rs.value(0, QStringLiteral("ACIKLAMA")).toString(), QString::fromUtf8(c.aciklama));
        EXPECT_EQ(rs.value(0, QStringLiteral("KASABANKAADI")).toString(),
                  QStringLiteral("BOŞ KASA %1").arg(c.islemKodu));
        EXPECT_EQ(rs.value(0, QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("TRY"));
        ASSERT_TRUE(form->tmrBakiye->isActive()) << "a post starts the balance timer";
        form->tmrBakiyeTimer();
        // The balance rises by the amount for money in and falls for money out, for example +250
        // or −75.25.
        EXPECT_DOUBLE_EQ(form->adoKasaBakiye->value(QStringLiteral("KALANTUTAR")).toDouble(),
                         c.islemKodu == 1 ? c.tutar : -c.tutar);
    }
}

TEST_F(KasaDefteriTest, ANewRowWithoutAnAmountIsGivenUpNotSaved) {
    // An account of kind 2, so the defaults are the bank's: money out reads "Banka Ödeme".
    const int kasa = addKasaBanka(QStringLiteral("BOŞ KASA"), 2);
    ac(kasa, 2);
    ASSERT_EQ(model(Taraf::Giren)->insertRow(), 0);
    ASSERT_EQ(model(Taraf::Cikan)->insertRow(), 0);
    EXPECT_EQ(form->adoCikanKasa->value(QStringLiteral("ACIKLAMA")).toString(),
              QStringLiteral("Banka Ödeme"));
    // Text is written on both sides, but no amount on either.
    ASSERT_TRUE(yaz(Taraf::Giren, 0, "ACIKLAMA", QStringLiteral("yazıldı ama tutar yok")));
    ASSERT_TRUE(yaz(Taraf::Cikan, 0, "EVRAKNO", QStringLiteral("E-1")));
    form->adoGirenKasa->first(); // leaving the row
    dialogs.records.clear();
    form->btnKaydetClick();
    // Neither row is posted, and saving still reports success because nothing failed.
    EXPECT_EQ(kasaSatirlari(kasa).rows.size(), 0) << "no zero-amount movement";
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("İşlemler Başarıyla Kaydededildi.")})
        << "nothing failed";
}

TEST_F(KasaDefteriTest, AnAmountThePaymentFormWouldRefuseIsRefusedWithItsMessageAndNothingIsWritten) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    // A stored row of 10 that each refused write must leave unchanged.
    const int mevcut = kasaHareket(kasa, 10, 0, an(3, 1), QStringLiteral("G1"));
    ac(kasa);
    struct Case {
        const char* name;
        double tutar;
        QString mesaj;
    };
    const Case cases[] = {
        {"the limit", 1e13, platform::locale::amountLimitMessage(platform::locale::kAmountLimit)},
        {"zero on a stored row", 0.0, platform::locale::amountError(0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty message would make the equality below meaningless.
        ASSERT_FALSE(c.mesaj.isEmpty());
        ASSERT_TRUE(yaz(Taraf::Giren, 0, "ALACAK", c.tutar));
        dialogs.records.clear();
        form->btnKaydetClick();
        // Exactly one message: the refusal, with no success message after it.
        EXPECT_EQ(dialogs.messages(), QStringList{c.mesaj}) << "the refusal once, no success";
        EXPECT_DOUBLE_EQ(hareket(mevcut, "ALACAK").toDouble(), 10);
        EXPECT_DOUBLE_EQ(hareket(mevcut, "TUTAR").toDouble(), 10);
        // The refused edit is dropped so the next case starts from the stored 10 in browse state.
        form->adoGirenKasa->cancel();
    }
}

TEST_F(KasaDefteriTest, StaffPaymentsAndInvoicePaymentsAreReadOnlyInTheGrids) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int duz = kasaHareket(kasa, 10, 0, an(3, 1), QStringLiteral("DUZ"));
    // The row written with movement type 50 is the one the test treats as a staff payment.
    const int personel =
        kasaHareket(kasa, 20, 0, an(3, 2), QStringLiteral("PERSONEL"), QStringLiteral("TRY"), 50);
    const int fatura = kasaHareket(kasa, 30, 0, an(3, 3), QStringLiteral("FATURA"), QStringLiteral("TRY"), 0,
                                   1, {{QStringLiteral("BAGLI_ODENENFATURAID"), 77}});
    ac(kasa);
    ASSERT_EQ(evraklar(Taraf::Giren), (QStringList{"DUZ", "PERSONEL", "FATURA"}));
    DatasetModel* m = model(Taraf::Giren);
    const int col = m->columnOfField(QStringLiteral("ALACAK"));
    // Only the plain row's amount cell is editable, and `setData` on the staff row returns false
    // and writes nothing.
    EXPECT_TRUE(m->flags(m->index(0, col)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, col)) & Qt::ItemIsEditable) << "a staff payment";
    EXPECT_FALSE(m->flags(m->index(2, col)) & Qt::ItemIsEditable) << "an invoice payment";
    EXPECT_FALSE(m->setData(m->index(1, col), 999.0));
    EXPECT_DOUBLE_EQ(hareket(personel, "ALACAK").toDouble(), 20);
    Q_UNUSED(duz)

    // Its buttons: the book's refusal, nothing asked, nothing changed.
    const QString reddi = QStringLiteral("Bu kasa işlemi buradan düzeltilemez. Lütfen İlgili Modüle Gidin");
    // Row 1, counting from 0, is the staff payment.
    form->adoGirenKasa->setRecNo(1);
    // Delete and edit share the signature taking a `Taraf`, so both are run through member
    // pointers in one loop.
    for (auto button : {&TfrmKasaDefteri::btnSilClick, &TfrmKasaDefteri::btnDuzeltClick}) {
        dialogs.records.clear();
        (form.get()->*button)(Taraf::Giren);
        // Only the book's refusal is shown. No question is asked and the row stays undeleted.
        EXPECT_EQ(dialogs.messages(), QStringList{reddi});
        EXPECT_FALSE(hareket(personel, "SILINDI").toBool());
    }
    // An invoice payment passes the type test and meets the payment form's refusal.
    form->adoGirenKasa->locate(QStringLiteral("CARIHAREKETID"), fatura);
    dialogs.records.clear();
    form->btnDuzeltClick(Taraf::Giren);
    EXPECT_EQ(dialogs.messages(), QStringList{carihareket::faturaOdemesiReddi()});
    // The cursor is placed on the invoice row again before delete.
    form->adoGirenKasa->locate(QStringLiteral("CARIHAREKETID"), fatura);
    dialogs.records.clear();
    // Yes answers the delete question. The payment form's refusal follows it, and the row is not
    // deleted.
    dialogs.answers.enqueue(mrYes);
    form->btnSilClick(Taraf::Giren);
    EXPECT_EQ(dialogs.messages(),
              (QStringList{QStringLiteral("GİREN KASA HAREKETİNİ SİLMEK İSTİYOR MUSUNUZ?.\r"),
                           carihareket::faturaOdemesiReddi()}));
    EXPECT_FALSE(hareket(fatura, "SILINDI").toBool()) << "an invoice payment belongs to its invoice";
}

TEST_F(KasaDefteriTest, DeleteAsksItsGridsQuestionAndOnlyYesDeletes) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int giren = kasaHareket(kasa, 10, 0, an(3, 1), QStringLiteral("G"));
    const int cikan = kasaHareket(kasa, 0, 20, an(3, 1), QStringLiteral("C"));
    ac(kasa);
    struct Case {
        Taraf taraf;
        int id;
        const char* soru;
    };
    // Each question ends with ".\r" exactly as the book shows it.
    for (const Case& c : {Case{Taraf::Giren, giren, "GİREN KASA HAREKETİNİ SİLMEK İSTİYOR MUSUNUZ?.\r"},
                          Case{Taraf::Cikan, cikan, "ÇIKAN KASA HAREKETİNİ SİLMEK İSTİYOR MUSUNUZ?.\r"}}) {
        // No is answered first and must leave the row alone. Yes follows, and SILINDI is set only
        // then.
        for (int answer : {mrNo, mrYes}) {
            dialogs.records.clear();
            dialogs.answers.enqueue(answer);
            form->btnSilClick(c.taraf);
            EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.soru)});
            EXPECT_EQ(hareket(c.id, "SILINDI").toBool(), answer == mrYes);
        }
        // After a delete the grid is reloaded without the row, offers its entry row, and starts
        // the balance timer.
        EXPECT_EQ(storedRows(c.taraf), 0) << "reloaded without the deleted row";
        EXPECT_EQ(model(c.taraf)->insertRow(), 0) << "and an empty grid offers a new row";
        EXPECT_TRUE(form->tmrBakiye->isActive());
    }
}

TEST_F(KasaDefteriTest, WithANewRowPendingDeleteAndEditTouchOnlyThatRow) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int mevcut = kasaHareket(kasa, 10, 0, an(3, 1), QStringLiteral("G"));
    ac(kasa);
    bool opened = false;
    // This notes whether any dialog opens at all, and answers 0.
    dialogs.onModal = [&](QDialog*) {
        opened = true;
        return 0;
    };
    for (auto button : {&TfrmKasaDefteri::btnSilClick, &TfrmKasaDefteri::btnDuzeltClick}) {
        // A new row with an amount is left pending in the dataset before each button.
        form->adoGirenKasa->append();
        form->adoGirenKasa->setValue(QStringLiteral("ALACAK"), 5.0);
        dialogs.records.clear();
        (form.get()->*button)(Taraf::Giren);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << "no question about the stored row";
        EXPECT_FALSE(opened);
        // Delete and edit only drop the pending row. They ask nothing, open nothing, and the
        // stored row and the table's single row stay as they were.
        EXPECT_EQ(form->adoGirenKasa->state(), Query::State::Browse) << "the pending row is given up";
        EXPECT_FALSE(hareket(mevcut, "SILINDI").toBool());
        EXPECT_EQ(kasaSatirlari(kasa).rows.size(), 1);
    }
}

TEST_F(KasaDefteriTest, EditOpensThePaymentFormOnTheRowAndReloadsAtIt) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    kasaHareket(kasa, 10, 0, an(3, 1), QStringLiteral("G1"));
    const int id = kasaHareket(kasa, 25, 0, an(3, 2), QStringLiteral("G2"));
    kasaHareket(kasa, 30, 0, an(3, 3), QStringLiteral("G3"));
    ac(kasa);
    // The middle row is made current, so the test shows that edit opens the current row rather
    // than the first or the last.
    form->adoGirenKasa->locate(QStringLiteral("CARIHAREKETID"), id);
    QString gosterilen;
    dialogs.onModal = [&](QDialog* d) {
        if (d == frmKasaBankaOdeme) {
            gosterilen = frmKasaBankaOdeme->adoKBHareket->value(QStringLiteral("EVRAKNO")).toString();
            // The user changes the row in the form: another statement writes it meanwhile.
            exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET ACIKLAMA='düzeltildi' WHERE CARIHAREKETID=") +
                 QString::number(id));
        }
        return 0;
    };
    form->btnDuzeltClick(Taraf::Giren);
    // The payment form loaded G2.
    EXPECT_EQ(gosterilen, QStringLiteral("G2"));
    // The reload lands on the same id and shows the description written while the form was open.
    EXPECT_EQ(form->adoGirenKasa->value(QStringLiteral("CARIHAREKETID")).toInt(), id)
        << "reloaded at the row";
    EXPECT_EQ(form->adoGirenKasa->value(QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("düzeltildi"));
}

TEST_F(KasaDefteriTest, ThePartyEllipsisPutsTheChosenAccountOnThePlainRow) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int cari = addCari(QStringLiteral("SEÇİLEN MÜŞTERİ"));
    const int id = kasaHareket(kasa, 10, 0, an(3, 1), QStringLiteral("G1"));
    ac(kasa);
    dialogs.onModal = [&](QDialog* d) {
        if (d == frmCariSEC1) {
            // The picker's search timer is fired by hand to fill its list. A party is then located
            // and the selection is ticked, and 1 is returned as the dialog result.
            frmCariSEC1->tmrAramaTimer();
            frmCariSEC1->adoCariSEC->locate(QStringLiteral("CARIID"), cari);
            frmCariSEC1->cbSecimOK->setChecked(true);
        }
        return 1;
    };
    form->btnUnvanClick(Taraf::Giren);
    // The chosen party's id and name are written onto the row, and its amount is untouched.
    EXPECT_EQ(hareket(id, "CARIID").toInt(), cari);
    EXPECT_EQ(hareket(id, "UNVAN").toString(), QStringLiteral("SEÇİLEN MÜŞTERİ"));
    EXPECT_DOUBLE_EQ(hareket(id, "ALACAK").toDouble(), 10) << "nothing else changes";
}

TEST_F(KasaDefteriTest, ANewEntryThroughThePaymentFormReloadsTheGridOfItsDirection) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    kasaHareket(kasa, 10, 0, an(3, 1), QStringLiteral("G1"));
    kasaHareket(kasa, 0, 10, an(3, 1), QStringLiteral("C1"));
    ac(kasa);
    dialogs.onModal = [&](QDialog* d) {
        if (d != frmKasaBankaOdeme)
            return 0;
        TfrmKasaBankaOdeme& f = *frmKasaBankaOdeme;
        // Shown and activated so that focus and the Return key reach the amount field.
        f.show();
        QApplication::setActiveWindow(&f);
        // The form opens for a new row on the book's account.
        EXPECT_EQ(f.adoKBHareket->state(), Query::State::Insert);
        EXPECT_EQ(f.adoKBHareket->value(QStringLiteral("KASABANKAID")).toInt(), kasa);
        f.edtTutar->setFocus();
        f.edtTutar->setText(QStringLiteral("44"));
        QTest::keyClick(f.edtTutar, Qt::Key_Return);
        // The first operation-type button is chosen for money out.
        f.rbIslemTuru0->click(); // money out
        f.edtEvrakNo->setText(QStringLiteral("YENİ"));
        // `setText` does not emit `textEdited`, so the signal is sent by hand as typing would send
        // it.
        emit f.edtEvrakNo->textEdited(f.edtEvrakNo->text());
        f.btnDevam->click();
        f.btnKaydet->click();
        // On failure, the messages the form showed are printed.
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc) << dialogs.messages().join(" | ").toStdString();
        f.hide();
        return 0;
    };
    form->btnYeniEkleClick();
    // The payment form's result carries the new row's id.
    const int yeni = frmKasaBankaOdeme->sonuc().ch_CariHareketID;
    ASSERT_GT(yeni, 0);
    // Only the money-out grid is reloaded. The new row sorts after C1 and becomes current, while
    // the money-in grid still holds only G1.
    EXPECT_EQ(evraklar(Taraf::Cikan), (QStringList{"C1", "YENİ"}));
    EXPECT_EQ(form->adoCikanKasa->value(QStringLiteral("CARIHAREKETID")).toInt(), yeni);
    EXPECT_EQ(evraklar(Taraf::Giren), QStringList{QStringLiteral("G1")});
    EXPECT_TRUE(form->tmrBakiye->isActive());
}

TEST_F(KasaDefteriTest, TheLayoutsOfTheKindAreLoadedAtEachEntryAndNeverStored) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    ac(kasa);
    platform::grid::GridView* g = form->dbgCxGirenKasa;
    const int col = g->model()->columnOfField(QStringLiteral("ACIKLAMA"));
    // A width of 321 is stored to the layout file for the money-in grid of kind 1.
    g->setColumnWidth(col, 321);
    Fonk->CxIniKaydetYukle(g, QStringLiteral("kbdefter-giren-1.ini"), QStringLiteral("KAYDET"));
    const QString file = AktifDizin.dir_iniFile + QStringLiteral("kbdefter-giren-1.ini");
    ASSERT_TRUE(QFile::exists(file));
    // The width is changed so that a later load can be seen restoring 321.
    g->setColumnWidth(col, 111);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes are kept to show later that nothing writes to it.
    const QByteArray before = f.readAll();
    f.close();
    ac(kasa);
    EXPECT_EQ(g->columnWidth(col), 321) << "loaded at the entry";
    g->setColumnWidth(col, 222);
    form->hide();
    // Hiding and showing reloads the layout, undoing the 222.
    form->show();
    EXPECT_EQ(g->columnWidth(col), 321) << "and at every later show";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "the book never stores a layout";
}

TEST_F(KasaDefteriTest, DegistirOpensTheAccountChosenInThePickerOfTheKind) {
    const int bir = addKasaBanka(QStringLiteral("BİRİNCİ BANKA"), 2);
    const int iki = addKasaBanka(QStringLiteral("İKİNCİ BANKA"), 2);
    ac(bir, 2);
    dialogs.onModal = [&](QDialog* d) {
        if (d == frmKasaSEC) {
            // The picker opens on the book's kind, and the second bank is located; 1 is returned
            // as the result.
            EXPECT_EQ(frmKasaSEC->kasaBankaTuru(), 2);
            frmKasaSEC->adoKasaBankaList->locate(QStringLiteral("KASABANKAID"), iki);
        }
        return 1;
    };
    form->btnDegistirClick();
    // Changing the account restarts listing, and the timer is fired by hand.
    form->tmrListeTimer();
    EXPECT_EQ(form->kasaBankaID(), iki);
    EXPECT_EQ(form->lblKasaAdi->text(), QStringLiteral("İKİNCİ BANKA"));
    EXPECT_EQ(form->kasaBankaTuru(), 2);
}

// ---- printing ----------------------------------------------------------------------------------------

TEST_F(KasaDefteriTest, EveryBookPrintsTheGridsTheBalanceAndTheAccountIntoThePreview) {
    // Each report's template is copied from the sources under the print directory. `r.sablon` is a
    // path relative to that directory.
    QDir().mkpath(AktifDizin.dir_Yazdir + QStringLiteral("kasabanka"));
    for (const kasadefteri::DefterRaporu& r : kasadefteri::raporlar())
        ASSERT_TRUE(QFile::copy(testenv::sourceDir() + QStringLiteral("/resources/yazdir/") + r.sablon,
                                AktifDizin.dir_Yazdir + r.sablon))
            << r.sablon.toStdString();
    for (int tur : {1, 2}) {
        // The IBAN is set on both kinds, but only the bank book should print it.
        const int kasa =
            addKasaBanka(QStringLiteral("YAZDIRILAN HESAP %1").arg(tur), tur, QStringLiteral("TRY"),
                         {{QStringLiteral("IBANNO"), QStringLiteral("TR11 2222")}});
        // The payment code equals the kind, 1 for the cash book and 2 for the bank book.
        kasaHareket(kasa, 1234.5, 0, an(5, 2), QStringLiteral("GIREN-EVRAK"), QStringLiteral("TRY"), 0, tur,
                    {{QStringLiteral("ACIKLAMA"), QStringLiteral("peşin tahsilat")}});
        kasaHareket(kasa, 0, 234.25, an(5, 3), QStringLiteral("CIKAN-EVRAK"), QStringLiteral("TRY"), 0, tur,
                    {{QStringLiteral("ACIKLAMA"), QStringLiteral("kira ödemesi")}});
        ac(kasa, tur);
        aralik(QDate(2031, 5, 1), QDate(2031, 5, 31));
        QStringList texts;
        // Every page's texts are collected from each preview shown.
        dialogs.onModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
                for (int i = 0; i < p->pageCount(); ++i)
                    texts += p->report().pageTexts(i);
            return 1;
        };
        for (const kasadefteri::DefterRaporu& r : kasadefteri::raporlar()) {
            // Reports marked `kasa` belong to kind 1 and the rest to kind 2; those of the other
            // kind are skipped.
            if (r.kasa != (tur == 1))
                continue;
            SCOPED_TRACE(r.menu.toStdString());
            texts.clear();
            form->fnk_Yazdir(r.menu);
            const QString all = texts.join(QLatin1Char('\n'));
            EXPECT_TRUE(all.contains(QStringLiteral("YAZDIRILAN HESAP %1").arg(tur))) << all.toStdString();
            EXPECT_TRUE(all.contains(QStringLiteral("01.05.2031 - 31.05.2031"))) << "the date variables";
            EXPECT_TRUE(texts.contains(QStringLiteral("peşin tahsilat")));
            // Amounts print in Turkish format, for example 1234.5 as "1.234,50".
            EXPECT_TRUE(texts.contains(QStringLiteral("1.234,50")));
            EXPECT_TRUE(texts.contains(QStringLiteral("kira ödemesi")));
            EXPECT_TRUE(texts.contains(QStringLiteral("234,25")));
            // The balance left is 1234.5 − 234.25 = 1000.25.
            EXPECT_TRUE(texts.contains(QStringLiteral("1.000,25"))) << "the balance left";
            EXPECT_EQ(all.contains(QStringLiteral("TR11 2222")), tur == 2) << "a bank book shows the IBAN";
        }
        // Printing applies filters to the grid datasets and must remove them afterwards.
        EXPECT_FALSE(form->adoGirenKasa->filtered()) << "the filters come off again";
    }
}

} // namespace
