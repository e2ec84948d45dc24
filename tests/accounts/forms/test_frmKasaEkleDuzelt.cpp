// The cash/bank/POS account card as a user drives it (offscreen, scripted dialogs): the texts,
// tabs and code counters per kind, saving, the balance tab, and removal as old account or soft
// delete with their questions.

#include "accounts/forms/frmKasaEkleDuzelt.h"
#include "platform/grid/GridView.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace accountstest;
using platform::dialogs::ScriptedDialogs;

namespace {

// Collects, in index order, the texts of the tabs whose visibility flag is set. Hidden tabs are
// skipped, so the comparison sees only the tabs a user can reach. Because the result is compared
// as a list, the order of the tabs matters too.
QStringList visibleTabs(const QTabWidget* tabs) {
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            out << tabs->tabText(i);
    return out;
}

// The number at the end of a counter's text.
int trailingNumber(const QString& code) {
    // Walks back from the end over digits and converts what follows. For example, "K0012" stops at
    // index 1 and yields 12. A text with no trailing digits gives an empty tail, which toInt turns
    // into 0.
    int i = code.size();
    while (i > 0 && code.at(i - 1).isDigit())
        --i;
    return code.mid(i).toInt();
}

// Replaces the whole text by real key input rather than setText, so the editor's maxLength and its
// text-change handlers act as they would for a user. An empty `text` leaves the editor cleared by
// the Delete key alone.
void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

// Every test starts with a freshly made card. TearDown resets the form before the base fixture's
// TearDown runs, so no card is alive while the fixture cleans up.
class KasaKartTest : public KasaFormsFixture {
protected:
    // make() must run after the base SetUp, so the card is built on what the fixture has prepared.
    void SetUp() override {
        KasaFormsFixture::SetUp();
        form.make();
    }
    void TearDown() override {
        form.reset();
        KasaFormsFixture::TearDown();
    }

    // Shows the card; `user` acts on it while it is up.
    int show(int id, int tur, tfFormAcIT mode, const std::function<void(TfrmKasaEkleDuzelt&)>& user) {
        // Reset on every call, so a test can tell whether the card went modal at all. The hook
        // captures `user` by reference, so it is only valid while fnk_FormShow runs. It checks
        // that the modal dialog is this very card, runs the user's steps while it is up, then
        // reports 0 as the modal result.
        modalShown = false;
        dialogs.onModal = [&](QDialog* d) {
            modalShown = true;
            EXPECT_EQ(d, form.get());
            user(*form);
            return 0;
        };
        // The tests read this result as the id of the account: the saved or edited one, the given
        // id in edit mode, or 0 when a new card is closed unsaved.
        return form->fnk_FormShow(id, tur, mode);
    }

    // Counts every row with no filter, soft-deleted ones included. Any refused or abandoned save
    // must leave this number unchanged.
    int kartSayisi() const {
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_KASABANKATANIM"))
            .value(0, QStringLiteral("N"))
            .toInt();
    }

    testenv::ScopedForm<TfrmKasaEkleDuzelt> form{frmKasaEkleDuzelt};
    bool modalShown = false;
};

// Opens a new card of each kind (1 cash, 2 bank, 3 POS) and closes it without saving.
TEST_F(KasaKartTest, aNewCardOfEachKindHasItsTextsTabsAndCodeCounter) {
    struct Case {
        int tur;
        QString yeniAd;
        QString baslik;
        QStringList tabs;
        QString sayac; // empty: no number
    };
    const QList<Case> cases{
        {1,
         QStringLiteral("YENİ KASA"),
         QStringLiteral("KASA EKLE"),
         {QStringLiteral("Genel Bilgiler"), QStringLiteral("Diğer")},
         QStringLiteral("KasaKoduTXT")},
        {2,
         QStringLiteral("YENİ BANKA"),
         QStringLiteral("BANKA EKLE"),
         {QStringLiteral("Banka Bilgileri "), QStringLiteral("Banka Ek Bilgi"), QStringLiteral("Diğer")},
         QStringLiteral("BankaKoduTXT")},
        {3,
         QStringLiteral("YENİ POS HESABI"),
         QStringLiteral("POS HESABI EKLE"),
         {QStringLiteral("Banka Bilgileri "), QStringLiteral("Banka Ek Bilgi"), QStringLiteral("Diğer")},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tur);
        const int before = kartSayisi();
        QString code;
        // Id 0 with faitYeniEkle opens an empty card of the requested kind.
        const int result = show(0, c.tur, faitYeniEkle, [&](TfrmKasaEkleDuzelt& f) {
            EXPECT_EQ(f.windowTitle(), c.baslik);
            EXPECT_EQ(f.lblBaslik->text(), c.baslik);
            EXPECT_EQ(visibleTabs(f.pgcKart), c.tabs);
            EXPECT_EQ(f.pgcKart->tabText(f.pgcKart->currentIndex()), c.tabs.first());
            // Kind 1 is driven through the cash editors, while kinds 2 and 3 use the bank editors.
            QLineEdit* ad = c.tur == 1 ? f.edtKasaAdi : f.edtBankaKartAdi;
            QLineEdit* kod = c.tur == 1 ? f.edtKasaKodu : f.edtBankaKodu;
            QToolButton* kodVer = c.tur == 1 ? f.btnKasaKodu : f.btnBankaKodu;
            EXPECT_EQ(ad->text(), c.yeniAd);
            EXPECT_EQ(f.adoKasaBanka->value(QStringLiteral("KASABANKATURU")).toInt(), c.tur);
            // The first press fills the code from the kind's counter. For kind 3 it is expected to
            // leave the code empty.
            QTest::mouseClick(kodVer, Qt::LeftButton);
            code = kod->text();
            QTest::mouseClick(kodVer, Qt::LeftButton); // a filled code is left alone
            EXPECT_EQ(kod->text(), code);
            EXPECT_EQ(f.adoKasaBanka->value(QStringLiteral("KASAKODUTXT")).toString(), code);
            // Closing here is why the result must be 0 and the card count unchanged.
            QTest::mouseClick(f.imgKapat, Qt::LeftButton); // closed without saving
        });
        EXPECT_TRUE(modalShown);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(kartSayisi(), before);
        if (c.sayac.isEmpty()) {
            EXPECT_TRUE(code.isEmpty());
        } else {
            // Worked case: if the first press gave "…0012", the counter must now hand out 13. Had
            // the second press also drawn a number, it would hand out 14.
            ASSERT_FALSE(code.isEmpty());
            // The second press drew no number: the counter's next one follows the first.
            EXPECT_EQ(trailingNumber(FonkDB->fnk_OtoKodVer(c.sayac)), trailingNumber(code) + 1);
        }
    }
}

// Saves a new cash card through the UI and checks the stored row and the result page.
TEST_F(KasaKartTest, savingANewCardWritesTheRowAndShowsTheResultPage) {
    int shownId = 0;
    const int result = show(0, 1, faitYeniEkle, [&](TfrmKasaEkleDuzelt& f) {
        retype(f.edtKasaAdi, QStringLiteral("MERKEZ KASA"));
        EXPECT_EQ(f.edtBankaKartAdi->text(), QStringLiteral("MERKEZ KASA")); // the other editor follows
        retype(f.edtKasaAciklama, QStringLiteral("giris kati"));
        // Ticking the box is what makes ESKIKASABANKA non-zero in the saved row.
        QTest::mouseClick(f.cbEskiKasaBanka, Qt::LeftButton);
        QTest::mouseClick(f.btnKaydet, Qt::LeftButton);
        EXPECT_EQ(f.pgcSayfalar->currentWidget(), f.tabSonuc);
        EXPECT_EQ(f.lblSonuc->text(), QStringLiteral("İşlem Başarıyla Kaydedildi"));
        // The id is read from the card's own dataset after the save, and it must match what
        // fnk_FormShow returns.
        shownId = f.adoKasaBanka->value(QStringLiteral("KASABANKAID")).toInt();
        QTest::mouseClick(f.btnSonucKapat, Qt::LeftButton);
    });
    ASSERT_GT(result, 0);
    EXPECT_EQ(result, shownId);
    const RecordSet r = row(QStringLiteral("KASABANKATANIM"), QStringLiteral("KASABANKAID"), result);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, QStringLiteral("KASABANKAADI")).toString(), QStringLiteral("MERKEZ KASA"));
    EXPECT_EQ(r.value(0, QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("giris kati"));
    EXPECT_EQ(r.value(0, QStringLiteral("KASABANKATURU")).toInt(), 1);
    EXPECT_NE(r.value(0, QStringLiteral("ESKIKASABANKA")).toInt(), 0);
    EXPECT_EQ(r.value(0, QStringLiteral("SILINDI")).toInt(), 0);
    // A successful save must raise no dialog at all. Any messages are printed on failure.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('\n')).toStdString();
}

// Every text editor of the card stops at its column's width, for a new card and an existing one.
TEST_F(KasaKartTest, textEditorsStopAtTheirColumnsWidth) {
    const int banka = addKasaBanka(QStringLiteral("VADESİZ"), 2);
    // The same check runs on a new card and on an existing bank card, both opened as kind 2.
    for (const auto& [id, mode] : {std::pair{0, faitYeniEkle}, std::pair{banka, faitDuzelt}}) {
        SCOPED_TRACE(id);
        show(id, 2, mode, [&](TfrmKasaEkleDuzelt& f) {
            // Cash and bank editors come in pairs bound to the same column, so both members of
            // each pair are checked.
            const QList<std::pair<QLineEdit*, const char*>> editors{
                {f.edtKasaKodu, "KASAKODUTXT"},  {f.edtBankaKodu, "KASAKODUTXT"},
                {f.edtKasaAdi, "KASABANKAADI"},  {f.edtBankaKartAdi, "KASABANKAADI"},
                {f.edtKasaAciklama, "ACIKLAMA"}, {f.edtBankaAciklama, "ACIKLAMA"},
                {f.edtKasaAdres1, "ADRES1"},     {f.edtBankaAdres1, "ADRES1"},
                {f.edtBankaSube, "BANKASUBE"},   {f.edtBankaHesapNo, "BANKAHESAPNO"},
                {f.edtBankaAdi, "BANKAADI"},     {f.edtIbanNo, "IBANNO"}};
            for (const auto& [editor, column] : editors) {
                const int width = schemaWidth(QStringLiteral("KASABANKATANIM"), QString::fromLatin1(column));
                // A non-positive width stops the case here rather than comparing maxLength to it.
                ASSERT_GT(width, 0) << column;
                EXPECT_EQ(editor->maxLength(), width) << editor->objectName().toStdString();
            }
            QTest::mouseClick(f.imgKapat, Qt::LeftButton);
        });
        EXPECT_TRUE(modalShown);
    }
}

// Typing past the width stops at it, and what is saved is what the editor kept.
TEST_F(KasaKartTest, typingPastTheWidthStopsAtItAndSavesTheKeptText) {
    const int width = schemaWidth(QStringLiteral("KASABANKATANIM"), QStringLiteral("KASABANKAADI"));
    ASSERT_GT(width, 0);
    // Worked example: with a width of 50, 55 characters are typed and the editor keeps the 50
    // 'K's.
    const QString kept = QString(width, QLatin1Char('K'));
    const int result = show(0, 1, faitYeniEkle, [&](TfrmKasaEkleDuzelt& f) {
        retype(f.edtKasaAdi, kept + QStringLiteral("FAZLA"));
        EXPECT_EQ(f.edtKasaAdi->text(), kept);
        // The mirrored bank editor receives the truncated text, not the typed one.
        EXPECT_EQ(f.edtBankaKartAdi->text(), kept);
        QTest::mouseClick(f.btnKaydet, Qt::LeftButton);
        EXPECT_EQ(f.pgcSayfalar->currentWidget(), f.tabSonuc);
        QTest::mouseClick(f.btnSonucKapat, Qt::LeftButton);
    });
    ASSERT_GT(result, 0);
    EXPECT_EQ(row(QStringLiteral("KASABANKATANIM"), QStringLiteral("KASABANKAID"), result)
                  .value(0, QStringLiteral("KASABANKAADI"))
                  .toString(),
              kept);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('\n')).toStdString();
}

// An empty name is refused with a message, the card stays on the input page and no row is written.
// Two blanks are accepted and stored untrimmed.
TEST_F(KasaKartTest, anEmptyNameIsRefusedButBlanksAreAName) {
    const int before = kartSayisi();
    const int result = show(0, 2, faitYeniEkle, [&](TfrmKasaEkleDuzelt& f) {
        retype(f.edtBankaKartAdi, QString());
        QTest::mouseClick(f.btnKaydet, Qt::LeftButton);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Kasa/Banka Adı Girilmemiş")});
        EXPECT_EQ(f.pgcSayfalar->currentWidget(), f.tabGiris);
        EXPECT_EQ(kartSayisi(), before);
        retype(f.edtBankaKartAdi, QStringLiteral("  "));
        QTest::mouseClick(f.btnKaydet, Qt::LeftButton);
        EXPECT_EQ(f.pgcSayfalar->currentWidget(), f.tabSonuc);
    });
    ASSERT_GT(result, 0);
    EXPECT_EQ(row(QStringLiteral("KASABANKATANIM"), QStringLiteral("KASABANKAID"), result)
                  .value(0, QStringLiteral("KASABANKAADI"))
                  .toString(),
              QStringLiteral("  "));
}

TEST_F(KasaKartTest, editingShowsTheCallersKindAndTheCashBalancePerCurrency) {
    // The soft-deleted account has no movements, so its balance grid must be empty.
    const int kasa = addKasaBanka(QStringLiteral("ANA KASA"), 1);
    const int silinmis = addKasaBanka(QStringLiteral("KAPANMIŞ"), 1, QStringLiteral("TRY"),
                                      Params{{QStringLiteral("SILINDI"), true}});
    // Expected TRY balance: 100 in minus 40 out leaves 60. The 8 is excluded by its open-account
    // marker. The movement with no fifth value still counts.
    addKasaHareket({kasa, 100, 0, QStringLiteral("TRY"), kSimdi});
    addKasaHareket({kasa, 0, 40, QStringLiteral("TRY"), std::nullopt});
    addKasaHareket({kasa, 8, 0, QStringLiteral("TRY"), kSimdi, 0}); // open account: not cash
    addKasaHareket({kasa, 25, 0, QStringLiteral("USD"), kSimdi, 2});
    struct Case {
        int id;
        int tur;
        QString baslik;
        QStringList tabs;
        // Numbers are formatted from doubles with arg, so 100.0 prints as "100".
        QStringList bakiye; // "currency in out left"
    };
    const QStringList bankaTabs{QStringLiteral("Banka Bilgileri "), QStringLiteral("Banka Ek Bilgi"),
                                QStringLiteral("Diğer"), QStringLiteral("Bakiye ")};
    const QList<Case> cases{
        {kasa,
         1,
         QStringLiteral("KASA DÜZELT"),
         {QStringLiteral("Genel Bilgiler"), QStringLiteral("Diğer"), QStringLiteral("Bakiye ")},
         {QStringLiteral("TRY 100 40 60"), QStringLiteral("USD 25 0 25")}},
        // The caller's kind decides, not the stored one.
        {kasa,
         2,
         QStringLiteral("BANKA DÜZELT"),
         bankaTabs,
         {QStringLiteral("TRY 100 40 60"), QStringLiteral("USD 25 0 25")}},
        {kasa,
         3,
         QStringLiteral("POS HESABI DÜZELT"),
         bankaTabs,
         {QStringLiteral("TRY 100 40 60"), QStringLiteral("USD 25 0 25")}},
        // A soft-deleted account can still be edited when its id is given.
        {silinmis,
         1,
         QStringLiteral("KASA DÜZELT"),
         {QStringLiteral("Genel Bilgiler"), QStringLiteral("Diğer"), QStringLiteral("Bakiye ")},
         {}},
    };
    // Each case opens the card in edit mode, checks it, and closes it through the modal hook
    // without saving.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baslik.toStdString());
        const int result = show(c.id, c.tur, faitDuzelt, [&](TfrmKasaEkleDuzelt& f) {
            EXPECT_EQ(f.windowTitle(), c.baslik);
            EXPECT_EQ(f.lblBaslik->text(), c.baslik);
            EXPECT_EQ(visibleTabs(f.pgcKart), c.tabs);
            EXPECT_EQ(f.pgcSayfalar->currentWidget(), f.tabGiris);
            QStringList bakiye;
            platform::db::Query* q = f.adoBakiye;
            for (q->first(); !q->eof(); q->next())
                bakiye << QStringLiteral("%1 %2 %3 %4")
                              .arg(q->value(QStringLiteral("PARABIRIMID")).toString())
                              .arg(q->value(QStringLiteral("GIRENTUTAR")).toDouble())
                              .arg(q->value(QStringLiteral("CIKANTUTAR")).toDouble())
                              .arg(q->value(QStringLiteral("KALANTUTAR")).toDouble());
            // Sorting makes the check independent of the query's row order. The expected lists are
            // already in sorted order, TRY before USD.
            bakiye.sort();
            EXPECT_EQ(bakiye, c.bakiye);
            // The grid must show exactly the rows the balance query holds.
            EXPECT_EQ(f.grdBakiye->model()->rowCount(), c.bakiye.size());
        });
        EXPECT_TRUE(modalShown);
        // In edit mode the given id comes back even though nothing was saved.
        EXPECT_EQ(result, c.id);
    }
}

// Only the retyped fields change; the untouched name must keep its stored value.
TEST_F(KasaKartTest, editingSavesTheChangedFields) {
    const int banka = addKasaBanka(QStringLiteral("ZİRAAT"), 2);
    show(banka, 2, faitDuzelt, [&](TfrmKasaEkleDuzelt& f) {
        retype(f.edtIbanNo, QStringLiteral("TR000000000000000000000001"));
        retype(f.edtBankaSube, QStringLiteral("KADIKOY"));
        QTest::mouseClick(f.btnKaydet, Qt::LeftButton);
    });
    const RecordSet r = row(QStringLiteral("KASABANKATANIM"), QStringLiteral("KASABANKAID"), banka);
    EXPECT_EQ(r.value(0, QStringLiteral("IBANNO")).toString(), QStringLiteral("TR000000000000000000000001"));
    EXPECT_EQ(r.value(0, QStringLiteral("BANKASUBE")).toString(), QStringLiteral("KADIKOY"));
    EXPECT_EQ(r.value(0, QStringLiteral("KASABANKAADI")).toString(), QStringLiteral("ZİRAAT"));
}

// An unknown id gives one message and no modal card, yet the result is still the requested id.
TEST_F(KasaKartTest, editingAMissingAccountSaysSoAndDoesNotShowTheCard) {
    const int result = show(4711, 1, faitDuzelt, [](TfrmKasaEkleDuzelt&) {});
    EXPECT_FALSE(modalShown);
    EXPECT_EQ(result, 4711);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Düzeltilecek Kasa/Banka Bulunamadı")});
}

// fnk_KasaBankaSil is called directly. An account with a movement that is not deleted can only be
// retired as an old account, while one whose movements are all deleted is soft-deleted. Anything
// but an explicit yes leaves the row as it was.
TEST_F(KasaKartTest, removalRetiresAnAccountWithLiveMovementsAndSoftDeletesOneWithout) {
    const QString retire = QStringLiteral(
        "MEVCUT HAREKET KAYITLARI VAR  .\rESKİ HESAP olarak ayarlancak. \rDevam etmek ister misiniz?");
    const QString remove =
        QStringLiteral("KASA/BANKA KARTINI SİLMEK ÜZERESİNİZ  .\rDevam etmek ister misiniz?");
    struct Case {
        const char* name;
        bool liveMovement;
        // No queued answer makes the scripted question return as if it were closed.
        std::optional<int> answer; // none: the question is closed without an answer
        QString question;
        bool eski;
        bool silindi;
    };
    const QList<Case> cases{
        {"live movement, yes", true, platform::dialogs::mrYes, retire, true, false},
        {"live movement, no", true, platform::dialogs::mrNo, retire, false, false},
        {"live movement, closed", true, std::nullopt, retire, false, false},
        {"only deleted movements, yes", false, platform::dialogs::mrYes, remove, false, true},
        {"only deleted movements, closed", false, std::nullopt, remove, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a new account, so flags set by an earlier case cannot leak into it.
        const int kasa = addKasaBanka(QStringLiteral("KASA"), 1);
        const int hareket =
            addKasaHareket({kasa, 10, 0, QStringLiteral("TRY"), kSimdi, 1, 0, !c.liveMovement});
        // Cleared so each case sees only its own question and answer.
        dialogs.records.clear();
        dialogs.answers.clear();
        if (c.answer)
            dialogs.answers.enqueue(*c.answer);
        // The call returns 0 whatever the answer and whichever question was asked.
        EXPECT_EQ(form->fnk_KasaBankaSil(kasa), 0);
        EXPECT_EQ(dialogs.messages(), QStringList{c.question});
        ASSERT_FALSE(dialogs.records.isEmpty());
        EXPECT_EQ(dialogs.records.first().type, platform::dialogs::DialogType::Warning);
        const RecordSet r = row(QStringLiteral("KASABANKATANIM"), QStringLiteral("KASABANKAID"), kasa);
        EXPECT_EQ(r.value(0, QStringLiteral("ESKIKASABANKA")).toInt() != 0, c.eski);
        EXPECT_EQ(r.value(0, QStringLiteral("SILINDI")).toInt() != 0, c.silindi);
        // Only a soft delete stamps the time, and it must equal the fixture's kSimdi. Every other
        // outcome leaves the stamp null.
        if (c.silindi) {
            EXPECT_EQ(r.value(0, QStringLiteral("SILINDI_TARIHSAAT")).toDateTime(), kSimdi);
        } else {
            EXPECT_TRUE(r.value(0, QStringLiteral("SILINDI_TARIHSAAT")).isNull());
        }
        // The movements are never touched.
        EXPECT_EQ(row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), hareket)
                          .value(0, QStringLiteral("SILINDI"))
                          .toInt() != 0,
                  !c.liveMovement);
    }
    // Id 0 must return 0 without asking any question.
    dialogs.records.clear();
    EXPECT_EQ(form->fnk_KasaBankaSil(0), 0);
    EXPECT_TRUE(dialogs.records.isEmpty());
}
