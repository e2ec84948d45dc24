// The cash/bank list through its real dataset on the test database: the list balance per kind and
// currency, the filters and the search timer, the refusals on an empty list, and every action
// opening its screen with the current row's account and coming back to it after a reload.

#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaDefteri.h"
#include "accounts/forms/frmKasaEkleDuzelt.h"
#include "accounts/forms/frmKasaListe.h"
#include "accounts/forms/frmKasaParaTransfer.h"
#include "data/common/zvk_fonk.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

using namespace accountstest;

// Fixture that builds every screen the list form can open, then the list form itself, and seeds
// currencies, cash and bank accounts and movements on the test database.
class KasaListeTest : public KasaFormsFixture {
protected:
    // SetUp stops right after a fatal failure in the base fixture, so nothing is built on a
    // database that did not come up.
    void SetUp() override {
        KasaFormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The currency form is made before the TRY and USD rows are inserted. TRY is the only one
        // marked VARSAYILAN.
        doviz.make();
        for (const char* pb : {"TRY", "USD"})
            insert(QStringLiteral("DVZ_PARABIRIMLIST"),
                   Params{{QStringLiteral("PARABIRIMID"), QString::fromLatin1(pb)},
                          {QStringLiteral("ADI"), QString::fromLatin1(pb)},
                          {QStringLiteral("AKTIF"), true},
                          {QStringLiteral("VARSAYILAN"), QLatin1String(pb) == QLatin1String("TRY")}});
        yazdir.make();
        kart.make();
        odeme.make();
        defter.make();
        transfer.make();
        // The list form is made last, after the screens its actions open.
        form.make();

        // The ids are kept for the checks. The deleted account's id is not kept, because it must
        // never appear in any list.
        kasa = addKasaBanka(QStringLiteral("ANA KASA"), 1, QStringLiteral("TRY"),
                            Params{{QStringLiteral("KASAKODUTXT"), QStringLiteral("K001")}});
        yedek = addKasaBanka(QStringLiteral("YEDEK KASA"), 1, QStringLiteral("TRY"),
                             Params{{QStringLiteral("KASAKODUTXT"), QStringLiteral("K002")}});
        eski = addKasaBanka(QStringLiteral("ESKİ KASA"), 1, QStringLiteral("TRY"),
                            Params{{QStringLiteral("ESKIKASABANKA"), true}});
        addKasaBanka(QStringLiteral("SİLİNMİŞ KASA"), 1, QStringLiteral("TRY"),
                     {{QStringLiteral("SILINDI"), true}});
        banka = addKasaBanka(QStringLiteral("ZİRAAT"), 2);
        // The seeded movements fix the expected list balances. ANA KASA has TRY 100 in and 25 out,
        // so 75, plus USD 20 in, so 20. The deleted 999 row is left out. ESKİ KASA has 10 and
        // ZİRAAT has 500 in and 40 out, so 460. YEDEK KASA has no movements at all.
        addKasaHareket({kasa, 100, 0, QStringLiteral("TRY"), kSimdi});
        addKasaHareket({kasa, 0, 25, QStringLiteral("TRY"), std::nullopt, 0, 3}); // any code, type, date
        addKasaHareket({kasa, 20, 0, QStringLiteral("USD"), kSimdi});
        addKasaHareket({kasa, 999, 0, QStringLiteral("TRY"), kSimdi, 1, 0, true}); // deleted: not counted
        addKasaHareket({eski, 10, 0, QStringLiteral("TRY"), kSimdi});
        addKasaHareket({banka, 500, 40, QStringLiteral("TRY"), kSimdi, 2});
    }
    // The modal handler is cleared first so no captured test lambda runs while the forms are
    // destroyed. The forms are then reset in the reverse of their make order.
    void TearDown() override {
        dialogs.onModal = nullptr;
        form.reset();
        transfer.reset();
        defter.reset();
        odeme.reset();
        kart.reset();
        yazdir.reset();
        doviz.reset();
        KasaFormsFixture::TearDown();
    }

    // Each row is rendered as "id|currency|in|out|balance". satir builds the same shape so
    // expected rows read like the seeded numbers.
    QStringList rows() { return listeSatirlari(*form->fdKasaBankaList); }
    static QString satir(int id, const QString& rest) {
        return QString::number(id) + QLatin1Char('|') + rest;
    }
    // Walks the list dataset from its first row and stops on the row for that account and
    // currency, leaving it current. If there is no such row, it records a failure with the cursor
    // at eof.
    void locate(int id, const QString& pb) {
        Query* q = form->fdKasaBankaList;
        for (q->first(); !q->eof(); q->next())
            if (q->value(QStringLiteral("KASABANKAID")).toInt() == id &&
                q->value(QStringLiteral("TT_PARABIRIMID")).toString() == pb)
                return;
        ADD_FAILURE() << "no list row for " << id;
    }

    testenv::ScopedForm<TfrmDovizBirimList> doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmKasaEkleDuzelt> kart{frmKasaEkleDuzelt};
    testenv::ScopedForm<TfrmKasaBankaOdeme> odeme{frmKasaBankaOdeme};
    testenv::ScopedForm<TfrmKasaDefteri> defter{frmKasaDefteri};
    testenv::ScopedForm<TfrmKasaParaTransfer> transfer{frmKasaParaTransfer};
    testenv::ScopedForm<TfrmKasaListe> form{frmKasaListe};
    // These stay 0 until SetUp fills them from addKasaBanka.
    int kasa = 0, yedek = 0, eski = 0, banka = 0;
};

// Each case shows the list for one kind. YEDEK KASA appears as "|0|0|0" with an empty currency
// because it has no movements. The old and the deleted accounts never appear in the default list.
TEST_F(KasaListeTest, EachKindListsItsAccountsOncePerCurrencyWithTheListBalance) {
    struct Case {
        QString formAdi;
        QString baslik;
        int tur;
        QMenu* menu;
        QStringList rows;
    };
    // The case order matters. Pos runs after Banka and keeps the bank print menu. The final Kasa
    // case shows that switching back restores the cash menu and rows.
    const QList<Case> cases{
        {QStringLiteral("Kasa"),
         QStringLiteral("Kasa Listesi"),
         1,
         form->popKasaYazdir,
         {satir(kasa, "TRY|100|25|75"), satir(kasa, "USD|20|0|20"), satir(yedek, "|0|0|0")}},
        {QStringLiteral("Banka"),
         QStringLiteral("Banka Listesi"),
         2,
         form->popBankaYazdir,
         {satir(banka, "TRY|500|40|460")}},
        // POS keeps the print menu that was last set.
        {QStringLiteral("Pos"), QStringLiteral("Pos Listesi"), 3, form->popBankaYazdir, {}},
        {QStringLiteral("Kasa"),
         QStringLiteral("Kasa Listesi"),
         1,
         form->popKasaYazdir,
         {satir(kasa, "TRY|100|25|75"), satir(kasa, "USD|20|0|20"), satir(yedek, "|0|0|0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formAdi.toStdString());
        // fnk_ShowForm returns 0 for each of the three kind names. The window title stays the same
        // while the heading label changes.
        EXPECT_EQ(form->fnk_ShowForm(c.formAdi), 0);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Kasa/Banka Listesi"));
        EXPECT_EQ(form->lblBaslik->text(), c.baslik);
        EXPECT_EQ(form->kasaBankaTuru(), c.tur);
        EXPECT_EQ(form->btnYazdir->menu(), c.menu);
        EXPECT_EQ(rows(), c.rows);
        // The grid's model has exactly as many rows as the dataset, so the grid reflects the same
        // query.
        EXPECT_EQ(form->DBGCxCariHareket->model()->rowCount(), c.rows.size());
    }
    // No list load or kind switch raises any message box.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
}

// The filters take effect only when a search runs, either through the timer or the search button.
TEST_F(KasaListeTest, TheFiltersApplyAtTheNextSearchAndTheTimerRunsItOnce) {
    form->fnk_ShowForm(QStringLiteral("Kasa"));
    // A released key only starts the timer; the timer stops itself and searches.
    form->lbox_AramaKriter->setCurrentIndex(1);
    QTest::keyClicks(form->EdtAraBul, QStringLiteral("k002"));
    EXPECT_TRUE(form->tmrAramaBaslat->isActive());
    EXPECT_EQ(form->tmrAramaBaslat->interval(), 200);
    EXPECT_EQ(rows().size(), 3) << "not searched yet";
    form->tmrAramaBaslatTimer();
    EXPECT_FALSE(form->tmrAramaBaslat->isActive());
    EXPECT_EQ(rows(), QStringList{satir(yedek, "|0|0|0")});
    // By name, typed text with a quote is just text.
    form->lbox_AramaKriter->setCurrentIndex(0);
    form->EdtAraBul->setText(QStringLiteral("ana'"));
    form->btnAraClick();
    EXPECT_TRUE(rows().isEmpty());
    form->EdtAraBul->setText(QStringLiteral("ana"));
    form->btnAraClick();
    EXPECT_EQ(rows(), (QStringList{satir(kasa, "TRY|100|25|75"), satir(kasa, "USD|20|0|20")}));
    // A currency drops the accounts without movements in it.
    form->EdtAraBul->clear();
    form->lbox_parabirimlist->setCurrentIndex(form->lbox_parabirimlist->findData(QStringLiteral("USD")));
    QTest::mouseClick(form->btnAra, Qt::LeftButton);
    EXPECT_EQ(rows(), QStringList{satir(kasa, "USD|20|0|20")});
    // Old accounts only, then only the others again.
    form->lbox_parabirimlist->setCurrentIndex(0);
    form->CBEskiCariGoster->setChecked(true);
    form->btnAraClick();
    EXPECT_EQ(rows(), QStringList{satir(eski, "TRY|10|0|10")});
    form->CBEskiCariGoster->setChecked(false);
    form->btnAraClick();
    EXPECT_EQ(rows().size(), 3);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
}

// On the POS list, which has no POS accounts, each action shows the same single message and opens
// no modal.
TEST_F(KasaListeTest, EveryActionOnAnEmptyListIsRefusedAndOpensNothing) {
    form->fnk_ShowForm(QStringLiteral("Pos"));
    ASSERT_TRUE(rows().isEmpty());
    QStringList opened;
    // Any modal that does open is recorded by object name and rejected, so a wrong opening fails
    // the final check instead of blocking.
    dialogs.onModal = [&](QDialog* d) {
        opened << d->objectName();
        return int(QDialog::Rejected);
    };
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"payment", [&] { form->btnOdemeClick(); }},
        {"edit", [&] { form->btnDuzeltClick(); }},
        {"delete", [&] { form->btnKayitSilClick(); }},
        {"book", [&] { form->mnuKasaDefteriClick(); }},
        {"to cash", [&] { form->mnuKasayaTransferClick(); }},
        {"to bank", [&] { form->mnuBankayaTransferClick(); }},
    };
    // The records are cleared per action, so each action must produce exactly that one message on
    // its own.
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        dialogs.records.clear();
        action();
        EXPECT_EQ(dialogs.messages(), QStringList{"İşlem yapılacak Kasa/Banka Bulunamadı."});
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join('|').toStdString();
    // The book is not modal, so its visibility is checked separately.
    EXPECT_FALSE(defter->isVisible()) << "the book is not opened either";
}

// Each action starts on kasa's USD row and must open its screen for kasa. After the reload, kasa
// must be current again.
TEST_F(KasaListeTest, EachActionOpensItsScreenWithTheRowsAccountAndComesBackToIt) {
    form->fnk_ShowForm(QStringLiteral("Kasa"));
    struct Case {
        const char* name;
        std::function<void()> action;
        const char* dialog;          // "" : no modal (the book docks)
        std::function<void()> check; // while the dialog is up, or after the action
    };
    const QList<Case> cases{
        {"edit", [&] { form->btnDuzeltClick(); }, "frmKasaEkleDuzelt",
         [&] { EXPECT_EQ(frmKasaEkleDuzelt->adoKasaBanka->value("KASABANKAID").toInt(), kasa); }},
        {"payment", [&] { form->btnOdemeClick(); }, "frmKasaBankaOdeme",
         [&] {
             Query* q = frmKasaBankaOdeme->adoKBHareket;
             EXPECT_EQ(q->state(), Query::State::Insert);
             EXPECT_EQ(q->value("KASABANKAID").toInt(), kasa);
             EXPECT_EQ(q->value("ODEMEKODU").toInt(), 1);
             EXPECT_EQ(q->value("CARIID").toInt(), 0);
         }},
        {"to cash", [&] { form->mnuKasayaTransferClick(); }, "frmKasaParaTransfer",
         [&] {
             EXPECT_EQ(frmKasaParaTransfer->lblBaslik->text(), QStringLiteral("KASA > KASA NAKİT TRANSFERİ"));
             EXPECT_EQ(frmKasaParaTransfer->adoKaynak->value("KASABANKAID").toInt(), kasa);
         }},
        {"to bank", [&] { form->mnuBankayaTransferClick(); }, "frmKasaParaTransfer",
         [&] {
             EXPECT_EQ(frmKasaParaTransfer->lblBaslik->text(),
                       QStringLiteral("KASA > BANKA NAKİT TRANSFERİ"));
             EXPECT_EQ(frmKasaParaTransfer->adoKaynak->value("KASABANKAID").toInt(), kasa);
         }},
        {"book", [&] { form->mnuKasaDefteriClick(); }, "",
         [&] {
             EXPECT_EQ(frmKasaDefteri->kasaBankaTuru(), 1);
             EXPECT_EQ(frmKasaDefteri->kasaBankaID(), kasa);
         }},
    };
    // giren tracks kasa's TRY in-total. Each modal case adds a row of 1 through the handler, so
    // the four modal cases take it from 100 to 104. For example, after edit the first row is
    // "TRY|101|25|76". The book opens no modal and adds nothing.
    double giren = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting on the USD row, which is the second row, shows that the reload puts the cursor
        // back on the account's first row, the TRY row.
        locate(kasa, QStringLiteral("USD"));
        QStringList opened;
        dialogs.onModal = [&](QDialog* d) {
            opened << d->objectName();
            // The case's check runs only inside its own dialog. Any other modal is still recorded
            // and shows up in the opened list.
            if (d->objectName() == QLatin1String(c.dialog))
                c.check();
            // What the screen saved in the meantime shows after the reload.
            addKasaHareket({kasa, 1, 0, QStringLiteral("TRY"), kSimdi});
            return int(QDialog::Rejected);
        };
        dialogs.records.clear();
        c.action();
        // The handler captures the loop's case by reference, so it is cleared before the next
        // iteration.
        dialogs.onModal = nullptr;
        // An empty dialog name marks the book case, whose check runs after the action returns.
        if (*c.dialog != '\0') {
            EXPECT_EQ(opened.value(0), QLatin1String(c.dialog));
            giren += 1;
        } else {
            c.check();
        }
        EXPECT_EQ(form->kasaBankaID(), kasa) << "the account is current again";
        EXPECT_EQ(rows().value(0), satir(kasa, QString("TRY|%1|25|%2").arg(giren).arg(giren - 25)));
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    }
}

// On the bank list, add opens a blank card of kind 2 and leaves the current account unchanged.
TEST_F(KasaListeTest, AddOpensANewCardOfTheListsKindAndDeleteRemovesTheRowsAccount) {
    form->fnk_ShowForm(QStringLiteral("Banka"));
    QStringList opened;
    dialogs.onModal = [&](QDialog* d) {
        opened << d->objectName();
        EXPECT_EQ(frmKasaEkleDuzelt->adoKasaBanka->value("KASABANKATURU").toInt(), 2);
        EXPECT_EQ(frmKasaEkleDuzelt->adoKasaBanka->value("KASABANKAID").toInt(), 0) << "a new card";
        return int(QDialog::Rejected);
    };
    form->btnKasaBankaEkleClick();
    EXPECT_EQ(opened, QStringList{"frmKasaEkleDuzelt"});
    EXPECT_EQ(form->kasaBankaID(), banka);

    // The bank account has live movements: after the question it becomes old and leaves the list.
    dialogs.onModal = nullptr;
    dialogs.records.clear();
    // The queued yes answers the delete question, which is the only message. Because ZİRAAT has
    // movements, it is flagged ESKIKASABANKA instead of being removed, and it leaves the default
    // list.
    dialogs.answers.enqueue(platform::dialogs::mrYes);
    form->btnKayitSilClick();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(row(QStringLiteral("KASABANKATANIM"), QStringLiteral("KASABANKAID"), banka)
                    .value(0, QStringLiteral("ESKIKASABANKA"))
                    .toBool());
}

// Dropping the movements table makes the list query fail. That failure is recorded once, and the
// closed dataset makes edit find no account.
TEST_F(KasaListeTest, AFailingListIsReportedAndEditThenFindsNoAccount) {
    conn().execute(QStringLiteral("DROP TABLE qb_1_1_CARIHAREKET"));
    dialogs.records.clear();
    form->fnk_ShowForm(QStringLiteral("Kasa"));
    EXPECT_FALSE(form->fdKasaBankaList->isOpen());
    EXPECT_EQ(dialogs.records.size(), 1) << "the failure is shown once, not again by the first show";
    dialogs.records.clear();
    form->btnDuzeltClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"İşlem yapılacak Kasa/Banka Bulunamadı."});
}

TEST_F(KasaListeTest, EachKindPrintsItsOwnListsThroughTheReportHost) {
    fnk_SetTurkishLocale(); // as every start of the program does
    // Both cash and both bank templates are copied so that either menu's two items can build a
    // report.
    copyTemplates({"kasabanka/kasalist-liste1.fr3", "kasabanka/kasalist-liste2.fr3",
                   "kasabanka/bankalist-liste1.fr3", "kasabanka/bankalist-liste2.fr3"});
    QStringList texts;
    // capturePreviews collects the texts each report preview would show into texts.
    capturePreviews(texts);
    struct Case {
        const char* formAdi;
        const char* baslik;
        const char* ad;
        const char* kalan;
    };
    // The expected remainders are the seeded balances in the Turkish format: 75 for ANA KASA and
    // 460 for ZİRAAT.
    for (const Case& c : {Case{"Kasa", "KASA LİSTESİ", "ANA KASA", "75,00"},
                          Case{"Banka", "BANKA LİSTESİ", "ZİRAAT", "460,00"}}) {
        SCOPED_TRACE(c.formAdi);
        form->fnk_ShowForm(QString::fromLatin1(c.formAdi));
        const QList<QAction*> items = form->btnYazdir->menu()->actions();
        // Each kind's print menu has exactly two items, one per copied template of that kind.
        ASSERT_EQ(items.size(), 2);
        for (QAction* item : items) {
            SCOPED_TRACE(item->text().toStdString());
            texts.clear();
            item->trigger();
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.baslik))) << texts.join('|').toStdString();
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.ad)));
            EXPECT_TRUE(texts.contains(QString::fromLatin1(c.kalan)));
            EXPECT_FALSE(form->fdKasaBankaList->filtered())
                << "the grid filter is taken off after the report";
        }
    }
    // The preview capture is left in place, but the modal handler is cleared before teardown.
    dialogs.onModal = nullptr;
}

} // namespace
