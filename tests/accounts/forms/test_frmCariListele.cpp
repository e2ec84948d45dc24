// The account list and the account profile through their real datasets on the test database: the
// search with its filters and balance states, the totals, the card delete, the keys, the reports,
// the stored layout and values, and the profile's one currency.

#include "accounts/CariListe.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmCariListele.h"
#include "accounts/forms/frmCariProfil.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "data/common/zvk_fonk.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <set>

namespace {

using namespace accountstest;
using platform::dialogs::mrCancel;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;

// Fixture for every case below. It opens the list, its statement and its profile through scoped
// holders, and adds helpers that seed movements and read the list's dataset back as comparable
// strings.
class CariListeleTest : public FormsFixture {
protected:
    // Stops early when the base setup already failed fatally, so the locale and forms are never
    // touched on a broken fixture.
    void SetUp() override {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The expected sums below assume this locale's separators, such as "150,00 TRY" and
        // "1.234,50".
        fnk_SetTurkishLocale();
        // The currency list and print design forms are made before any case opens the list, and
        // they live until TearDown.
        m_doviz.make();
        m_yazdir.make();
    }
    // The forms are released in the reverse of their making: the profile, statement and list go
    // first, then print design and currency. All of them go before the base class tears down.
    void TearDown() override {
        m_profil.reset();
        m_hareket.reset();
        form.reset();
        m_yazdir.reset();
        m_doviz.reset();
        FormsFixture::TearDown();
    }

    // The list as the menu opens it, after its search timer.
    void ac() {
        form.make();
        form->show();
        // The timer's slot is called directly instead of waiting for it to fire, so the dataset is
        // filled before the next line reads it.
        ara();
    }
    // Cases call this after changing a filter, so the dataset reflects the new settings
    // synchronously.
    void ara() { form->tmrAramaBaslatTimer(); }

    // Seeds one movement. The defaults give a live TRY movement of kind 0, dated midnight of the
    // fixture's current day. Returns whatever addHareket returns.
    int hareket(int cari, double borc, double alacak, const QString& pb = QStringLiteral("TRY"), int tur = 0,
                const QDateTime& tarih = QDateTime(kSimdi.date(), QTime(0, 0)), bool silindi = false) {
        Hareket h;
        h.cariId = cari;
        h.borc = borc;
        h.alacak = alacak;
        h.paraBirimi = pb;
        h.hareketTuru = tur;
        h.tarih = tarih;
        h.silindi = silindi;
        return addHareket(h);
    }

    // "TITLE|PB|debit balance|credit balance|word" per listed row, as the list holds them.
    std::set<QString> satirlar() const {
        std::set<QString> out;
        Query* q = form->adoCariList;
        // A closed dataset yields an empty set, so a comparison fails on content rather than
        // crashing.
        if (!q->isOpen())
            return out;
        // Fields are looked up by name for each cell, so the dataset's column order does not
        // matter.
        const auto cell = [q](int r, const char* f) {
            return q->cell(r, q->fieldIndex(QString::fromLatin1(f)));
        };
        // A set drops order and duplicates: two identical rows count once, and cases compare
        // membership, not grid order. QString::number turns 100.0 into "100" and keeps 0.05 as
        // "0.05", which is how the expected strings are written.
        for (int r = 0; r < q->recordCount(); ++r)
            out.insert(cell(r, "UNVAN").toString() + QLatin1Char('|') +
                       cell(r, "JNCBky_PARABIRIMID").toString() + QLatin1Char('|') +
                       QString::number(cell(r, "CALC_BORCBAKIYESI").toDouble()) + QLatin1Char('|') +
                       QString::number(cell(r, "CALC_ALACAKBAKIYESI").toDouble()) + QLatin1Char('|') +
                       cell(r, "CALC_BAKIYEDURUM").toString());
        return out;
    }
    std::set<QString> unvanlar() const {
        // Keeps only the first '|' section, the title; two cards with the same title collapse into
        // one entry.
        std::set<QString> out;
        for (const QString& s : satirlar())
            out.insert(s.section(QLatin1Char('|'), 0, 0));
        return out;
    }
    void kriterler(std::initializer_list<int> ticked) {
        // Ticks exactly the listed indexes and unticks every other field, so each case starts from
        // a known state. An empty list unticks all fields.
        for (int i = 0; i < form->arama.kriterler->count(); ++i)
            form->arama.kriterler->item(i)->setCheckState(
                std::find(ticked.begin(), ticked.end(), i) != ticked.end() ? Qt::Checked : Qt::Unchecked);
    }
    bool kartAlani(int cari, const char* alan) const {
        // Reads the flag straight from the card's CHKART row, not through the form, and treats any
        // nonzero value as set.
        return row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), cari)
                   .value(0, QString::fromLatin1(alan))
                   .toInt() != 0;
    }
    std::unique_ptr<platform::ini::IniFile> formAyar() const {
        // Returns a new settings object on each call, so each check reads what the form last
        // wrote.
        return Fonk->fnkFormIni(QStringLiteral("form-ayar.ini"), 0);
    }
    void keyTo(QWidget* w, int key) {
        // Sends only a press, with no release and no modifier. sendEvent delivers it
        // synchronously, so the form has acted before the next line.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    // Each holder starts empty; make() creates the form and reset() destroys it, which lets a case
    // rebuild a form to make it read stored values again.
    testenv::ScopedForm<TfrmDovizBirimList> m_doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> m_yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmCariListele> form{frmCariListele};
    testenv::ScopedForm<TfrmCariHareket> m_hareket{frmCariHareket};
    testenv::ScopedForm<TfrmCariProfil> m_profil{frmCariProfil};
};

// ---- balances and filters ------------------------------------------------------------------------

TEST_F(CariListeleTest, EachBalanceStateListsItsRowsPerAccountAndCurrency) {
    // Each card has its own balance shape: pure debit, pure credit, debit and credit that cancel,
    // no movement, only a soft-deleted movement, a tiny debit, and two currencies on one card.
    hareket(addCari(QStringLiteral("BORÇLU")), 100, 0);
    hareket(addCari(QStringLiteral("ALACAKLI")), 0, 50);
    const int sifir = addCari(QStringLiteral("SIFIR"));
    hareket(sifir, 30, 0);
    hareket(sifir, 0, 30);
    addCari(QStringLiteral("HAREKETSİZ"));
    const int silinmis = addCari(QStringLiteral("SİLİNMİŞ HAREKET"));
    // The only movement is soft-deleted, so the card lists like one without movements: no
    // currency, zero balances and the word "-".
    hareket(silinmis, 70, 0, QStringLiteral("TRY"), 0, QDateTime(kSimdi.date(), QTime(0, 0)), true);
    // A 0.05 debit carries the word BORÇLU and counts in state 4. Yet the cases below leave it out
    // of state 1 as well as out of state 3.
    hareket(addCari(QStringLiteral("KÜÇÜK")), 0.05, 0);
    // Movements in two currencies give this card one row per currency, each with its own balance
    // and word.
    const int iki = addCari(QStringLiteral("İKİ DÖVİZ"));
    hareket(iki, 10, 0, QStringLiteral("TRY"));
    hareket(iki, 0, 20, QStringLiteral("USD"));
    // Invoice (3), retail (7) and 100 on stay out of the row; staff (50) counts.
    const int turler = addCari(QStringLiteral("TÜRLER"));
    hareket(turler, 500, 0, QStringLiteral("TRY"), 3);
    hareket(turler, 300, 0, QStringLiteral("TRY"), 7);
    hareket(turler, 200, 0, QStringLiteral("TRY"), 100);
    // Only the 40 of kind 50 reaches the row, so TÜRLER lists a debit of 40 and not 1040.
    hareket(turler, 40, 0, QStringLiteral("TRY"), 50);

    // Each expected string is title|currency|debit balance|credit balance|word, as satirlar builds
    // it. Cards with no live movement have an empty currency.
    const std::set<QString> borclu{"BORÇLU|TRY|100|0|BORÇLU"}, alacakli{"ALACAKLI|TRY|0|50|ALACAKLI"},
        sifirRow{"SIFIR|TRY|0|0|-"}, hareketsiz{"HAREKETSİZ||0|0|-", "SİLİNMİŞ HAREKET||0|0|-"},
        kucuk{"KÜÇÜK|TRY|0.05|0|BORÇLU"}, ikiTry{"İKİ DÖVİZ|TRY|10|0|BORÇLU"},
        ikiUsd{"İKİ DÖVİZ|USD|0|20|ALACAKLI"}, turRow{"TÜRLER|TRY|40|0|BORÇLU"};
    // USD is made an active currency before the list opens, so the currency filter below can find
    // it.
    insert(QStringLiteral("DVZ_PARABIRIMLIST"),
           {{QStringLiteral("PARABIRIMID"), QStringLiteral("USD")}, {QStringLiteral("AKTIF"), true}});
    const auto join = [](std::initializer_list<std::set<QString>> parts) {
        std::set<QString> out;
        for (const auto& p : parts)
            out.insert(p.begin(), p.end());
        return out;
    };
    // The combo indexes as the expected sets show them: 0 all rows, 1 debit, 2 credit, 3 zero
    // (cards without movements included), 4 nonzero.
    struct Case {
        int state;
        std::set<QString> rows;
    } cases[] = {
        {0, join({borclu, alacakli, sifirRow, hareketsiz, kucuk, ikiTry, ikiUsd, turRow})},
        {1, join({borclu, ikiTry, turRow})},
        {2, join({alacakli, ikiUsd})},
        {3, join({sifirRow, hareketsiz})},
        {4, join({borclu, alacakli, kucuk, ikiTry, ikiUsd, turRow})},
    };
    ac();
    // Every state reruns the search on the same open form, so a state's result must not depend on
    // the one before.
    for (const Case& c : cases) {
        form->arama.bakiyeDurumu->setCurrentIndex(c.state);
        ara();
        EXPECT_EQ(satirlar(), c.rows) << "state " << c.state;
    }
    // The grid: the row number from 0001 and the footer sums of the balances, per currency.
    form->arama.bakiyeDurumu->setCurrentIndex(1);
    // State 1 leaves three TRY rows, so the debit footer is a single line: 100 + 10 + 40 = 150.
    ara();
    const platform::grid::DatasetModel* m = form->DBGCxCariListe->model();
    const auto footer = [m](const char* field) {
        return m->summaryText(m->columnOfField(QString::fromLatin1(field)));
    };
    // SN counts from 1 and is padded to four digits: row 0 shows 0001, row 2 shows 0003.
    EXPECT_EQ(m->displayText(0, m->columnOfField(QStringLiteral("SN"))), QStringLiteral("0001"));
    EXPECT_EQ(m->displayText(2, m->columnOfField(QStringLiteral("SN"))), QStringLiteral("0003"));
    EXPECT_EQ(footer("CALC_BORCBAKIYESI"), QStringLiteral("150,00 TRY"));
    // The one-line footer height is kept for comparison with the two-currency footer below.
    const int birSatir = form->DBGCxCariListe->footer()->sizeHint().height();
    // Every state: TRY and USD each on a line of their own, never one sum of both; the cards
    // without movements (no currency, nothing to add) make no line.
    form->arama.bakiyeDurumu->setCurrentIndex(0);
    ara();
    // The debit balances add up to 100 + 0.05 + 10 + 40 = 150.05 TRY. The USD row contributes 0
    // but still gets its own line.
    EXPECT_EQ(footer("CALC_BORCBAKIYESI"), QStringLiteral("150,05 TRY\n0,00 USD"));
    EXPECT_EQ(footer("CALC_ALACAKBAKIYESI"), QStringLiteral("50,00 TRY\n20,00 USD"));
    // HSB_Borc sums debit movements rather than balances, so SIFIR's 30 joins in: 150.05 + 30 =
    // 180.05.
    EXPECT_EQ(footer("HSB_Borc"), QStringLiteral("180,05 TRY\n0,00 USD"));
    EXPECT_TRUE(m->summaryValue(m->columnOfField(QStringLiteral("CALC_ALACAKBAKIYESI"))).isNull())
        << "no single value over two currencies";
    EXPECT_GT(form->DBGCxCariListe->footer()->sizeHint().height(), birSatir) << "a line per currency";

    // A currency chosen: only its rows; an account without movements has none.
    form->arama.bakiyeDurumu->setCurrentIndex(0);
    // findData gives -1 when USD is absent. The assertion needs index 1 or above, because index 0
    // is the entry set back below for the count check.
    form->lbox_parabirimlist->setCurrentIndex(form->lbox_parabirimlist->findData(QStringLiteral("USD")));
    ASSERT_GE(form->lbox_parabirimlist->currentIndex(), 1) << "USD in the currency list";
    ara();
    // Only İKİ DÖVİZ's USD row remains. Cards without movements have no currency, so they drop
    // out.
    EXPECT_EQ(satirlar(), ikiUsd);

    // The count limits rows, not accounts.
    form->lbox_parabirimlist->setCurrentIndex(0);
    // State 0 with no currency gives nine rows, so 3 is a real cut, even though İKİ DÖVİZ alone
    // has two.
    form->edt_SonucSayisi->setValue(3);
    ara();
    EXPECT_EQ(form->adoCariList->recordCount(), 3);
}

TEST_F(CariListeleTest, TheTotalsTakeEveryLiveMovementWithAnAccountButStaffAndLines) {
    const int a = addCari(QStringLiteral("A"));
    // Of A's movements, only the live plain debit of 100 counts in TRY. The staff credit, the
    // invoice line of 900 and the deleted 5 all stay out.
    hareket(a, 100, 0);
    hareket(a, 0, 30, QStringLiteral("TRY"), 50); // staff: left out of the totals
    hareket(a, 900, 0, QStringLiteral("TRY"), 3);
    hareket(a, 5, 0, QStringLiteral("TRY"), 0, QDateTime(kSimdi.date(), QTime(0, 0)), true);
    // A retired card still counts: its 250 USD credit is the whole USD total.
    const int eski =
        addCari(QStringLiteral("ESKİ"), {}, QStringLiteral("TRY"), {{QStringLiteral("ESKICARI"), true}});
    hareket(eski, 0, 250, QStringLiteral("USD"));
    // Its 1000 debit must not appear in the TRY total of 100 below.
    hareket(0, 1000, 0); // no account
    ac();
    // HSB_ChTopBKY holds one row per currency. Keying them in a map keeps the check independent of
    // row order.
    Query* t = form->HSB_ChTopBKY;
    ASSERT_TRUE(t->isOpen());
    std::map<QString, QString> byPb;
    for (int r = 0; r < t->recordCount(); ++r) {
        const auto v = [&](const char* f) {
            return t->cell(r, t->fieldIndex(QString::fromLatin1(f))).toDouble();
        };
        // Each value reads as total debit/total credit/debit balance/credit balance. For TRY, the
        // one debit of 100 gives "100/0/100/0".
        byPb[t->cell(r, t->fieldIndex(QStringLiteral("PARABIRIMID"))).toString()] =
            QStringLiteral("%1/%2/%3/%4")
                .arg(v("topBORC"))
                .arg(v("topALACAK"))
                .arg(v("CALC_TOPBORCBKY"))
                .arg(v("CALC_TOPALACAKBKY"));
    }
    EXPECT_EQ(byPb, (std::map<QString, QString>{{"TRY", "100/0/100/0"}, {"USD", "0/250/0/250"}}));
    // The generated statement is matched on the literal text, so the condition must end right
    // before GROUP BY with exactly one space.
    EXPECT_TRUE(cariliste::toplamSQL().sql.contains(QStringLiteral("< 100 GROUP BY")))
        << "a separator before GROUP BY";
}

TEST_F(CariListeleTest, TheSearchFindsQuotesAndTurkishCaseAndJoinsTheTickedFields) {
    // The apostrophe in this title is searched for as plain text. The first case expects the card
    // to be found with no error dialog.
    addCari(QStringLiteral("O'Brien Ltd"), QStringLiteral("K1"), QStringLiteral("TRY"),
            {{QStringLiteral("SEHIR1"), QStringLiteral("İZMİR")}});
    addCari(QStringLiteral("YILDIZ ŞİRKETİ"), QStringLiteral("K2"), QStringLiteral("TRY"),
            {{QStringLiteral("SEHIR1"), QStringLiteral("ANKARA")}});
    addCari(QStringLiteral("Deniz Ticaret"), QStringLiteral("K3"), QStringLiteral("TRY"),
            {{QStringLiteral("SEHIR1"), QStringLiteral("Şirketköy")}});
    ac();
    // Lower-case "şirket" must find "ŞİRKETİ" by Turkish case folding, where i pairs with İ. With
    // title and town joined by OR, the town Şirketköy adds Deniz Ticaret. With AND, no card has
    // the word in both fields. "izmir" finds the town İZMİR the same way.
    struct Case {
        const char* text;
        std::initializer_list<int> fields; // 0 title, 3 town
        bool veya;
        std::set<QString> found;
    } cases[] = {
        {"O'Brien", {0}, false, {"O'Brien Ltd"}},
        {"şirket", {0}, false, {"YILDIZ ŞİRKETİ"}},
        {"şirket", {0, 3}, true, {"YILDIZ ŞİRKETİ", "Deniz Ticaret"}},
        {"şirket", {0, 3}, false, {}},
        {"izmir", {3}, false, {"O'Brien Ltd"}},
    };
    for (const Case& c : cases) {
        // Records are cleared for each case, so an error from one case is not counted against the
        // next.
        dialogs.records.clear();
        form->EdtAraBul->setText(QString::fromUtf8(c.text));
        kriterler(c.fields);
        // Index 1 joins the ticked fields with OR and index 0 with AND, as the cases show.
        form->arama.kosul->setCurrentIndex(c.veya ? 1 : 0);
        ara();
        EXPECT_TRUE(dialogs.records.isEmpty()) << c.text << ": no error";
        EXPECT_EQ(unvanlar(), c.found) << c.text;
        EXPECT_FALSE(form->mmInfo->toPlainText().isEmpty()) << "the field condition is shown in the memo";
        // With a field ticked, the text goes into the query, so the grid's find panel stays empty.
        EXPECT_TRUE(form->DBGCxCariListe->findPanel()->text().isEmpty());
    }
    // No field ticked: every card is read and the text filters the grid's rows.
    form->EdtAraBul->setText(QStringLiteral("deniz"));
    // With nothing ticked, the query reads all three cards. The text moves to the find panel,
    // which leaves one visible model row while the dataset still holds three, and the memo
    // empties.
    kriterler({});
    ara();
    EXPECT_EQ(form->adoCariList->recordCount(), 3);
    EXPECT_EQ(form->DBGCxCariListe->findPanel()->text(), QStringLiteral("deniz"));
    EXPECT_EQ(form->DBGCxCariListe->model()->rowCount(), 1);
    EXPECT_TRUE(form->mmInfo->toPlainText().isEmpty());
}

TEST_F(CariListeleTest, TheDateRangeTakesWholeDaysInsideTheJoinAndWarns) {
    const int c = addCari(QStringLiteral("TARİHLİ"));
    // The second movement falls in the afternoon of the later end day. The other card's only
    // movement falls before the start.
    hareket(c, 100, 0, QStringLiteral("TRY"), 0, QDateTime(QDate(2031, 5, 3), QTime(0, 0)));
    hareket(c, 50, 0, QStringLiteral("TRY"), 0, QDateTime(QDate(2031, 5, 20), QTime(15, 30)));
    const int disari = addCari(QStringLiteral("ARALIK DIŞI"));
    hareket(disari, 70, 0, QStringLiteral("TRY"), 0, QDateTime(QDate(2031, 4, 2), QTime(0, 0)));
    ac();
    // The warning stays hidden while the date filter is off.
    EXPECT_TRUE(form->lblTarihFiltreUyari->isHidden());
    form->arama.tarih->setChecked(true);
    form->arama.basla->setDate(QDate(2031, 5, 1));
    struct Case {
        QDate bitis;
        std::set<QString> rows;
    } cases[] = {
        {QDate(2031, 5, 20), {"TARİHLİ|TRY|150|0|BORÇLU", "ARALIK DIŞI||0|0|-"}},
        {QDate(2031, 5, 19), {"TARİHLİ|TRY|100|0|BORÇLU", "ARALIK DIŞI||0|0|-"}},
    };
    // With the end on the afternoon movement's day, 100 + 50 = 150, so the end covers the whole
    // day. One day earlier leaves only 100. ARALIK DIŞI is still listed with no currency and zero
    // balances: the range limits the joined movements, not the cards.
    for (const Case& k : cases) {
        form->arama.bitis->setDate(k.bitis);
        ara();
        EXPECT_EQ(satirlar(), k.rows) << k.bitis.toString().toStdString();
    }
    // The warning holds the range of the last search, written day.month.year.
    EXPECT_FALSE(form->lblTarihFiltreUyari->isHidden());
    EXPECT_EQ(
        form->lblTarihFiltreUyari->text(),
        QStringLiteral("UYARI : 01.05.2031 ile 19.05.2031 tarihli Cari Bakiyeler gösteriliyor. Bu durum cari "
                       "hesap bakiyelerin yanlış çıkmasına neden olabilir."));
    form->arama.tarih->setChecked(false);
    ara();
    EXPECT_TRUE(form->lblTarihFiltreUyari->isHidden());
    // Turning the filter off clears the text as well as hiding the label.
    EXPECT_TRUE(form->lblTarihFiltreUyari->text().isEmpty());
}

TEST_F(CariListeleTest, OldOpeningAndFrequentCardsAreTheirOwnViews) {
    addCari(QStringLiteral("NORMAL"));
    addCari(QStringLiteral("ESKİ"), {}, QStringLiteral("TRY"), {{QStringLiteral("ESKICARI"), true}});
    addCari(QStringLiteral("DEVİR"), {}, QStringLiteral("TRY"), {{QStringLiteral("DEVIRCARIHESABI"), true}});
    addCari(QStringLiteral("SIK"), {}, QStringLiteral("TRY"), {{QStringLiteral("SIKKULLANILAN"), true}});
    addCari(QStringLiteral("PERSONEL"), {}, QStringLiteral("TRY"), {{QStringLiteral("CARIHESAPTURID"), 1}});
    addCari(QStringLiteral("SİLİNMİŞ"), {}, QStringLiteral("TRY"), {{QStringLiteral("SILINDI"), true}});
    ac();
    // Each flag gives its own view. The default lists only unmarked cards, frequent ones included.
    // The card with CARIHESAPTURID 1 and the deleted card show in none of the cases.
    struct Case {
        bool eski, devir, sik;
        std::set<QString> found;
    } cases[] = {
        {false, false, false, {"NORMAL", "SIK"}},
        {true, false, false, {"ESKİ"}},
        {false, true, false, {"DEVİR"}},
        {false, false, true, {"SIK"}},
    };
    for (const Case& c : cases) {
        // All three boxes are set on every pass, so no flag from an earlier case stays on.
        form->arama.eskiCariler->setChecked(c.eski);
        form->arama.devirCariler->setChecked(c.devir);
        form->arama.sikKullanilan->setChecked(c.sik);
        ara();
        EXPECT_EQ(unvanlar(), c.found);
    }
}

// ---- the card delete -----------------------------------------------------------------------------

TEST_F(CariListeleTest, ACardIsDeletedOrRetiredOnlyOnEvet) {
    // The questions are matched exactly, including the two spaces before the period and the
    // carriage returns.
    const QString silSoru =
        QStringLiteral("CARİ HESAP KARTINI SİLMEK ÜZERESİNİZ  .\rDevam etmek ister misiniz?");
    const QString eskiSoru = QStringLiteral("MEVCUT HAREKET KAYITLARI VAR  .\rCAri Eski Cari Hesap olarak "
                                            "ayarlancak. \rDevam etmek ister misiniz?");
    // A card whose only movement is soft-deleted gets the delete question and SILINDI, like a card
    // without movements. A live movement, even an invoice line the totals leave out, turns the
    // delete into retiring. Hayır and a closed box change nothing.
    struct Case {
        const char* name;
        int tur;       // -1: no movement
        bool silinmis; // the one movement is soft-deleted
        int answer;
        QString question;
        bool silindi, eski;
    } cases[] = {
        {"only a deleted movement, Evet", 0, true, mrYes, silSoru, true, false},
        {"no movement, Evet", -1, false, mrYes, silSoru, true, false},
        {"a live invoice line, Evet", 3, false, mrYes, eskiSoru, false, true},
        {"no movement, Hayır", -1, false, mrNo, silSoru, false, false},
        {"no movement, closed", -1, false, mrCancel, silSoru, false, false},
        {"a live movement, closed", 0, false, mrCancel, eskiSoru, false, false},
    };
    for (const Case& c : cases) {
        const int cari = addCari(QString::fromUtf8(c.name));
        if (c.tur >= 0)
            hareket(cari, 10, 0, QStringLiteral("TRY"), c.tur, QDateTime(kSimdi.date(), QTime(0, 0)),
                    c.silinmis);
        dialogs.records.clear();
        dialogs.answers.clear();
        dialogs.answers.enqueue(c.answer);
        // Called through the class with only the id, so the list form need not be open.
        TfrmCariListele::fnk_CariSIL(cari);
        EXPECT_EQ(dialogs.messages(), QStringList{c.question}) << c.name;
        EXPECT_EQ(kartAlani(cari, "SILINDI"), c.silindi) << c.name;
        EXPECT_EQ(kartAlani(cari, "ESKICARI"), c.eski) << c.name;
        const RecordSet kart = row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), cari);
        if (c.silindi) {
            // A deleted card also records who deleted it and when: the fixture's admin user and
            // its fixed time kSimdi.
            EXPECT_EQ(kart.value(0, QStringLiteral("SILINDI_USERID")).toInt(), adminId) << c.name;
            EXPECT_EQ(kart.value(0, QStringLiteral("SILINDI_TARIHSAAT")).toDateTime(), kSimdi) << c.name;
        }
    }
}

TEST_F(CariListeleTest, TheKeysActOnTheCurrentRowAndSayWhenThereIsNone) {
    ac();
    // No card exists yet, so F9 and F6 must report a missing record instead of acting.
    ASSERT_TRUE(form->adoCariList->isEmpty());
    struct Case {
        int key;
        QString message;
    } empty[] = {
        {Qt::Key_F9, QStringLiteral("Silinecek Kayıt Bulunamadı")},
        {Qt::Key_F6, QStringLiteral("Düzeltilecek Kayıt Bulunamadı")},
    };
    for (const Case& c : empty) {
        dialogs.records.clear();
        keyTo(form->EdtAraBul, c.key);
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    }

    const int cari = addCari(QStringLiteral("TUŞ CARİ"));
    // F3 only starts the search timer; the case then runs the search itself.
    keyTo(form->EdtAraBul, Qt::Key_F3);
    EXPECT_TRUE(form->tmrAramaBaslat->isActive());
    ara();
    ASSERT_EQ(form->adoCariList->recordCount(), 1);

    // F2: the statement of the row's account.
    m_hareket.make();
    // The statement form must exist before F2, which hands it the current row's account id.
    keyTo(form->DBGCxCariListe->table(), Qt::Key_F2);
    EXPECT_EQ(frmCariHareket->aktifCariID(), cari);

    // F9 asks, deletes on "Evet" and the list no longer holds it.
    dialogs.records.clear();
    dialogs.answers.enqueue(mrYes);
    // F9 from the search edit acts on the grid's current row. Afterwards the list no longer holds
    // the retired card.
    keyTo(form->EdtAraBul, Qt::Key_F9);
    EXPECT_TRUE(kartAlani(cari, "SILINDI"));
    EXPECT_TRUE(form->adoCariList->isEmpty());
}

TEST_F(CariListeleTest, TheOtherItemsAddToTheCurrentRowsAccountAndTheEditionHidesTheCashItem) {
    testenv::ScopedForm<TfrmCariHar_EkleDuzelt> giris{frmCariHar_EkleDuzelt};
    testenv::ScopedForm<TfrmKasaBankaOdeme> odeme{frmKasaBankaOdeme};
    // The program id is read when the form is built. This one shows the cash item; the one set
    // later hides it.
    ProgramInfo.programID = QStringLiteral("Quilba3");
    addCari(QStringLiteral("BİRİNCİ CARİ"));
    const int ikinci = addCari(QStringLiteral("İKİNCİ CARİ"));
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    ac();
    // The second card is made current, so both added movements must land on it and not on the
    // first row.
    ASSERT_TRUE(form->adoCariList->locate(QStringLiteral("CARIID"), ikinci));
    // Every modal is filled in and saved. The movement entry gets 40. The cash form gets the till,
    // 15 and the first operation type, then continues and saves. Any other dialog returns 2.
    // setText does not emit editingFinished, so that signal is emitted by hand as an edit would.
    dialogs.onModal = [&](QDialog* d) {
        if (auto* f = qobject_cast<TfrmCariHar_EkleDuzelt*>(d)) {
            f->edtTUTAR->setText(QStringLiteral("40"));
            f->btnKaydetClick();
            return 1;
        }
        if (auto* f = qobject_cast<TfrmKasaBankaOdeme*>(d)) {
            f->lkpKasaBanka->setKeyValue(kasa);
            emit f->lkpKasaBanka->activated(f->lkpKasaBanka->currentIndex());
            f->edtTutar->setText(QStringLiteral("15"));
            emit f->edtTutar->editingFinished();
            f->rbIslemTuru1->click();
            f->btnDevamClick();
            f->btnKaydetClick();
            return 1;
        }
        return 2;
    };
    // The debit through the grid menu's copy, the collection through the tool bar's menu.
    auto* kopya = form->popGrid->findChild<QMenu*>(QStringLiteral("subPopupMenu_popDiger"));
    // The copy of the submenu inside the grid's popup holds two actions. The first adds a debit;
    // the second is the cash item, which the other program id hides.
    ASSERT_NE(kopya, nullptr);
    ASSERT_EQ(kopya->actions().size(), 2);
    EXPECT_TRUE(kopya->actions().at(1)->isVisible());
    kopya->actions().at(0)->trigger();
    form->mnuKasaTahsilatEkle->trigger();
    dialogs.onModal = nullptr;

    // Read in insertion order: the 40 debit first, then the 15 credit on the till.
    const RecordSet rows =
        sql(QStringLiteral("SELECT CARIID, BORC, ALACAK, KASABANKAID FROM qb_1_1_CARIHAREKET "
                           "ORDER BY CARIHAREKETID"));
    ASSERT_EQ(rows.rows.size(), 2) << dialogs.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows.value(0, QStringLiteral("CARIID")).toInt(), ikinci);
    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("BORC")).toDouble(), 40.0);
    EXPECT_EQ(rows.value(1, QStringLiteral("CARIID")).toInt(), ikinci);
    EXPECT_DOUBLE_EQ(rows.value(1, QStringLiteral("ALACAK")).toDouble(), 15.0);
    EXPECT_EQ(rows.value(1, QStringLiteral("KASABANKAID")).toInt(), kasa);
    EXPECT_EQ(form->adoCariList->value(QStringLiteral("CARIID")).toInt(), ikinci)
        << "the list is reloaded on the account";
    // The balance 40 − 15 = 25 debit shows as a single row.
    EXPECT_EQ(satirlar().count(QStringLiteral("İKİNCİ CARİ|TRY|25|0|BORÇLU")), 1u);

    // The edition without cash menus hides the cash item in both menus.
    form.reset();
    // The form was destroyed first, so the new program id applies when it is built again.
    ProgramInfo.programID = QStringLiteral("Pendra4");
    ac();
    EXPECT_FALSE(form->mnuKasaTahsilatEkle->isVisible());
    kopya = form->popGrid->findChild<QMenu*>(QStringLiteral("subPopupMenu_popDiger"));
    ASSERT_NE(kopya, nullptr);
    EXPECT_FALSE(kopya->actions().at(1)->isVisible());
    EXPECT_TRUE(kopya->actions().at(0)->isVisible());
}

TEST_F(CariListeleTest, TheStatementsCardDeleteAsksAndReloadsItsPane) {
    const int cari = addCari(QStringLiteral("EKSTRE CARİ"));
    hareket(cari, 10, 0);
    m_hareket.make();
    // The statement is shown with no account and its search timer is run by hand, so the card pane
    // fills.
    frmCariHareket->fnk_ShowForm(0, 0, faitDefault);
    frmCariHareket->tmrAramaTimer();
    ASSERT_EQ(frmCariHareket->fdAnaCariKart->recordCount(), 1);
    dialogs.answers.enqueue(mrYes);
    // The card has a live movement, so this asks the retire question. The card becomes old and
    // leaves the pane after it reloads.
    frmCariHareket->btnCariSilClick();
    EXPECT_TRUE(dialogs.messages().value(0).startsWith(QStringLiteral("MEVCUT HAREKET KAYITLARI VAR  .")));
    EXPECT_TRUE(kartAlani(cari, "ESKICARI"));
    EXPECT_TRUE(frmCariHareket->fdAnaCariKart->isEmpty()) << "an old card leaves the pane";
}

TEST_F(CariListeleTest, ThePanesPictureCellIsTheCardsPictureOrItsKindsIcon) {
    testenv::ScopedForm<TfrmUploadResim> resim{frmUploadResim};
    resim.make();
    // A real 120 by 120 file on disk, and below it a path that does not exist.
    const QString dosya = prog.file(QStringLiteral("kart.png"));
    QImage kare(120, 120, QImage::Format_ARGB32);
    kare.fill(Qt::darkBlue);
    ASSERT_TRUE(kare.save(dosya));
    addCari(QStringLiteral("RESİMLİ"), {}, QStringLiteral("TRY"), {{QStringLiteral("URLRESIM1"), dosya}});
    addCari(QStringLiteral("DOSYASI YOK"), {}, QStringLiteral("TRY"),
            {{QStringLiteral("URLRESIM1"), prog.file(QStringLiteral("yok.png"))}});
    addCari(QStringLiteral("SİMGELİ"), {}, QStringLiteral("TRY"), {{QStringLiteral("CARI_ICON_INDEX"), 1}});
    // Icon index 1 has an icon and 99 has none.
    addCari(QStringLiteral("SİMGESİZ"), {}, QStringLiteral("TRY"), {{QStringLiteral("CARI_ICON_INDEX"), 99}});
    m_hareket.make();
    frmCariHareket->fnk_ShowForm(0, 0, faitDefault);
    frmCariHareket->tmrAramaTimer();
    Query* q = frmCariHareket->fdAnaCariKart;
    ASSERT_EQ(q->recordCount(), 4);
    std::map<QString, QSize> sizes;
    QImage resimli;
    for (int r = 0; r < q->recordCount(); ++r) {
        // The sizes are keyed by title, so the pane's row order does not matter.
        const QImage image = frmCariHareket->paneResmi(r);
        const QString unvan = q->cell(r, q->fieldIndex(QStringLiteral("UNVAN"))).toString();
        sizes[unvan] = image.size();
        if (unvan == QStringLiteral("RESİMLİ"))
            resimli = image;
    }
    ASSERT_FALSE(resimli.isNull());
    // Pixel 22,22 lies near the centre of 45, so the colour there and the transparent corner show
    // the picture is cut to a circle.
    EXPECT_EQ(qAlpha(resimli.pixel(0, 0)), 0) << "outside the circle";
    EXPECT_EQ(QColor(resimli.pixel(22, 22)), QColor(Qt::darkBlue)) << "inside it";
    EXPECT_EQ(sizes[QStringLiteral("RESİMLİ")], QSize(45, 45)) << "the picture as a 45 x 45 circle";
    // An empty size means nothing was drawn.
    EXPECT_TRUE(sizes[QStringLiteral("DOSYASI YOK")].isEmpty())
        << "no file and no default picture: nothing drawn";
    EXPECT_FALSE(sizes[QStringLiteral("SİMGELİ")].isEmpty()) << "the kind's icon";
    EXPECT_TRUE(sizes[QStringLiteral("SİMGESİZ")].isEmpty()) << "no icon of that number";
}

// ---- stored values, reports ----------------------------------------------------------------------

TEST_F(CariListeleTest, AStoredResultCountWinsOnlyWhenItIsAWholeNumberAboveZero) {
    // The global 250 is the fallback when the form's own stored count is unusable.
    shell::ayarStore().setNumber(QLatin1String(shell::ayarkey::cariayar_edt_aramaSonucSayisi), 250);
    // Text, zero, a negative number and an empty value all fall back to 250; only 25 replaces it.
    struct Case {
        const char* stored;
        int shown;
    } cases[] = {{"abc", 250}, {"0", 250}, {"-3", 250}, {"", 250}, {"25", 25}};
    for (const Case& c : cases) {
        formAyar()->writeString(QStringLiteral("frmCariListele"), QStringLiteral("edt_SonucSayisi"),
                                QString::fromLatin1(c.stored));
        // The form is rebuilt each time, because the stored count is read at the first show.
        form.reset();
        ac();
        EXPECT_EQ(form->edt_SonucSayisi->value(), c.shown) << c.stored;
        EXPECT_TRUE(dialogs.records.isEmpty()) << c.stored << ": the search ran without an error";
        // Whatever is stored, the search still runs and opens the dataset.
        EXPECT_TRUE(form->adoCariList->isOpen()) << c.stored;
    }
}

TEST_F(CariListeleTest, ClosingStoresTheLayoutTheCountAndThePanelAndTheFirstShowReadsThem) {
    ac();
    // With nothing stored, the search options panel starts hidden.
    EXPECT_TRUE(form->pnlAramaSecenekleri->isHidden()) << "hidden at the first show";
    form->edt_SonucSayisi->setValue(42);
    form->pnlAramaSecenekleri->show();
    // Closing writes the count and the panel state to the form settings, and the layout to its own
    // ini file in the ini folder.
    form->fnk_FormClose();
    EXPECT_TRUE(QFileInfo::exists(AktifDizin.dir_iniFile + QStringLiteral("cari-listele1.ini")));
    const auto ini = formAyar();
    EXPECT_EQ(ini->readInteger(QStringLiteral("frmCariListele"), QStringLiteral("edt_SonucSayisi")), 42);
    EXPECT_TRUE(ini->readBool(QStringLiteral("frmCariListele"), QStringLiteral("pnlAramaSecenekleri")));

    form.reset();
    ac();
    EXPECT_EQ(form->edt_SonucSayisi->value(), 42);
    EXPECT_FALSE(form->pnlAramaSecenekleri->isHidden());
    // Dates are not stored: the defaults come from the fixture's fixed current time, and the date
    // filter starts off.
    EXPECT_EQ(form->arama.basla->date(), QDate(2031, 5, 31)) << "the last day of this month";
    EXPECT_EQ(form->arama.bitis->date(), QDate(2031, 6, 1)) << "the first day of the next";
    EXPECT_FALSE(form->arama.tarih->isChecked());
}

TEST_F(CariListeleTest, EveryReportPrintsTheListAndItsTotals) {
    QDir().mkpath(AktifDizin.dir_Yazdir + QStringLiteral("cari"));
    // Every report's template is copied into the print folder first. A failed copy stops the case,
    // since every later report would fail on it.
    for (const cariliste::Rapor& r : cariliste::raporlar())
        ASSERT_TRUE(QFile::copy(testenv::sourceDir() + QStringLiteral("/resources/yazdir/") + r.sablon,
                                AktifDizin.dir_Yazdir + r.sablon))
            << r.sablon.toStdString();
    const int cari = addCari(QStringLiteral("RAPOR CARİ"));
    hareket(cari, 1234.5, 0);
    hareket(addCari(QStringLiteral("DÖVİZLİ")), 0, 77, QStringLiteral("USD"));
    ac();
    // A date range is set, so each report must also print it.
    form->arama.tarih->setChecked(true);
    form->arama.basla->setDate(QDate(2031, 5, 1));
    form->arama.bitis->setDate(QDate(2031, 5, 31));
    ara();

    QStringList texts;
    dialogs.onModal = [&](QDialog* d) {
        // Each preview's pages are gathered as text before the handler returns 1.
        if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
            for (int i = 0; i < p->pageCount(); ++i)
                texts += p->report().pageTexts(i);
        return 1;
    };
    for (const cariliste::Rapor& r : cariliste::raporlar()) {
        texts.clear();
        form->fnk_RaporYazdir(r.menu);
        const QString all = texts.join(QLatin1Char('\n'));
        // 1234.5 prints as "1.234,50" under the Turkish locale. The USD card's 77 must appear as
        // well, in the totals.
        EXPECT_TRUE(all.contains(QStringLiteral("RAPOR CARİ"))) << r.menu.toStdString() << "\n"
                                                                << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("1.234,50"))) << r.menu.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("TOPLAM CARİ BAKİYE"))) << r.menu.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("77,00"))) << r.menu.toStdString() << ": the USD total";
        EXPECT_TRUE(all.contains(QStringLiteral("01.05.2031"))) << r.menu.toStdString() << ": the date range";
        // Printing may filter the list's dataset; the filter must be off again after each report.
        EXPECT_FALSE(form->adoCariList->filtered()) << "the grid filter is taken off after the report";
    }
}

// ---- the profile ---------------------------------------------------------------------------------

TEST_F(CariListeleTest, TheProfileShowsTheDefaultCurrencysBalanceFirst) {
    const int iki = addCari(QStringLiteral("PROFİL CARİ"), {}, QStringLiteral("TRY"),
                            {{QStringLiteral("ADRES1"), QStringLiteral("Cumhuriyet Cad. 5")},
                             {QStringLiteral("TEL1"), QStringLiteral("0212 555 00 00")}});
    // The TRY 150 is still shown first, because TRY is the default currency.
    hareket(iki, 0, 20, QStringLiteral("EUR")); // sorts before TRY by code
    hareket(iki, 150, 0, QStringLiteral("TRY"));
    const int bos = addCari(QStringLiteral("HAREKETSİZ PROFİL"));
    const int personel = addCari(QStringLiteral("PERSONEL"), {}, QStringLiteral("TRY"),
                                 {{QStringLiteral("CARIHESAPTURID"), 1}});
    m_profil.make();
    int shown = 0;
    dialogs.onModal = [&](QDialog* d) {
        // Counts only the profile dialog, so the case can check it was shown exactly once.
        shown += d == frmCariProfil;
        return 0;
    };
    // A card without movements shows zero balances, no currency and "-". The card with
    // CARIHESAPTURID 1 still opens the dialog, but every label is empty.
    struct Case {
        int cari;
        QString unvan, borc, alacak, pb, durum;
    } cases[] = {
        {iki, "PROFİL CARİ", "150,00", "0,00", "TRY", "BORÇLU"},
        {bos, "HAREKETSİZ PROFİL", "0,00", "0,00", "", "-"},
        {personel, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        shown = 0;
        // The return value is the modal result, here the handler's 0.
        EXPECT_EQ(frmCariProfil->fnkFormShow(c.cari), 0);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(frmCariProfil->lblUnvan->text(), c.unvan);
        EXPECT_EQ(frmCariProfil->lblBaslik->text(), c.unvan);
        EXPECT_EQ(frmCariProfil->lblBorcBakiye->text(), c.borc) << c.unvan.toStdString();
        EXPECT_EQ(frmCariProfil->lblAlacakBakiye->text(), c.alacak) << c.unvan.toStdString();
        EXPECT_EQ(frmCariProfil->lblParaBirimi->text(), c.pb) << c.unvan.toStdString();
        EXPECT_EQ(frmCariProfil->lblDurum->text(), c.durum) << c.unvan.toStdString();
    }
    shown = 0;
    // Id 0 returns without opening the dialog.
    frmCariProfil->fnkFormShow(0);
    EXPECT_EQ(shown, 0) << "0 shows nothing";

    // Another default currency puts its row first.
    ProgramInfo.paraBirimInfo.ParaBirimID = QStringLiteral("EUR");
    // With EUR as the default, its row comes first, so the 20 EUR credit is shown. The address
    // comes from ADRES1.
    frmCariProfil->fnkFormShow(iki);
    EXPECT_EQ(frmCariProfil->lblParaBirimi->text(), QStringLiteral("EUR"));
    EXPECT_EQ(frmCariProfil->lblAlacakBakiye->text(), QStringLiteral("20,00"));
    EXPECT_EQ(frmCariProfil->lblAdres->text(), QStringLiteral("Cumhuriyet Cad. 5"));
}

} // namespace
