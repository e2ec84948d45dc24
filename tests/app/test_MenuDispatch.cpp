// The menu as the program sets it up: every screen id either opens its screen (docked, or as the
// modal the test intercepts, with the menu's arguments) or is on the list of screens still to
// come, never both; a docked screen chosen twice keeps one tab.

#include "accounts/forms/frmCariALExcel.h"
#include "accounts/forms/frmCariAylikRapor1.h"
#include "accounts/forms/frmCariEkleDuzelt.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariHareket.h"
#include "accounts/forms/frmCariHareket_Toplu.h"
#include "accounts/forms/frmCariListele.h"
#include "accounts/forms/frmCariSEC1.h"
#include "accounts/forms/frmKasaBankaOdeme.h"
#include "accounts/forms/frmKasaDefteri.h"
#include "accounts/forms/frmKasaHareket.h"
#include "accounts/forms/frmKasaHareket_Toplu.h"
#include "accounts/forms/frmKasaListe.h"
#include "accounts/forms/frmKasaParaTransfer.h"
#include "app/AppSetup.h"
#include "data/common/zvk_dizin.h"
#include "data/forms/frmLisan.h"
#include "einvoice/forms/frmEDM_EFaturaListe.h"
#include "einvoice/forms/frmEFaturaTasarim.h"
#include "shell/AppForms.h"
#include "shell/MenuTablosu.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/accounts/forms/MenuForms.h"

#include "platform/db/Query.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using accountstest::FormsFixture;

// Builds a main window over the test program's folder, with lookup data and a filled entry-point
// table, so main->fnkMenuSEC dispatches through the same menuActions the program uses. dialogs
// records messages and, through onModal, the modal screens.
class MenuDispatch : public FormsFixture, protected accountstest::MenuForms {
protected:
    // Returns early on a fatal failure of the base set-up. The dialog records are cleared last so
    // that messages raised during set-up never reach a test's checks.
    void SetUp() override {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        makeMainWindow(prog.path(), accountstest::kPrefix);
        makeLookups();
        appsetup::fillEntryPoints();
        dialogs.records.clear();
    }

    void TearDown() override {
        // The modal hook is dropped first: a test's hook captures its locals by reference, and
        // those are gone once the test body ends.
        dialogs.onModal = nullptr;
        // The screens the dispatcher made; their globals clear themselves.
        for (const char* name :
             {"frmKasaDefteri", "frmCariHareket", "frmCariEkleDuzelt", "frmCariHar_EkleDuzelt",
              "frmKasaBankaOdeme", "frmKasaHareket", "frmKasaParaTransfer", "frmCariAylikRapor1",
              "frmKasaListe", "frmCariALExcel", "frmEDM_EFaturaListe", "frmEFaturaTasarim",
              "frmCariHareket_Toplu", "frmKasaHareket_Toplu"})
            shell::freeAppForm(QString::fromLatin1(name));
        // The base fixture tears down last, after the screens above are freed.
        resetMenuForms();
        FormsFixture::TearDown();
    }
};

// Checks both ways: each id in menutablosu::ekranKimlikleri has an action, and each registered
// action's id is on that list. A new menu entry without a handler, or a handler for no entry,
// fails here.
TEST_F(MenuDispatch, EveryScreenIdOpensItsScreen) {
    const auto& actions = shell::entryPoints().menuActions;
    for (int id : menutablosu::ekranKimlikleri())
        EXPECT_TRUE(actions.contains(id)) << "menu id " << id << " opens nothing";
    for (const auto& [id, action] : actions)
        EXPECT_TRUE(menutablosu::ekranKimlikleri().contains(id)) << "a registered id no menu has: " << id;
}

TEST_F(MenuDispatch, ModalScreensOpenWithTheMenusArguments) {
    struct Opened {
        QString name;
        QString title;
        QString detail;
    };
    QList<Opened> opened;
    // Each modal screen reaches this hook instead of running. The hook records the dialog's object
    // name, its title and a detail read from its state, then returns Rejected so the screen ends
    // as cancelled.
    dialogs.onModal = [&](QDialog* d) {
        QString detail;
        // A new row of the payment kind, for no account yet.
        const auto yeniSatir = [](platform::db::Query* q) {
            return QStringLiteral("yeni:%1 cari:%2 odeme:%3")
                .arg(q->state() == platform::db::Query::State::Insert)
                .arg(q->value("CARIID").toInt())
                .arg(q->value("ODEMEKODU").toInt());
        };
        // Screens with nothing to read here, such as the group list and the settings, leave the
        // detail empty.
        if (d == frmCariEkleDuzelt)
            detail = "unvan:" + frmCariEkleDuzelt->edtUNVAN->text();
        else if (d == frmCariHar_EkleDuzelt)
            detail = yeniSatir(frmCariHar_EkleDuzelt->ADOHareketCH);
        else if (d == frmKasaBankaOdeme)
            detail = yeniSatir(frmKasaBankaOdeme->adoKBHareket);
        else if (d == frmKasaParaTransfer)
            detail = frmKasaParaTransfer->lblBaslik->text();
        opened.append({d->objectName(), d->windowTitle(), detail});
        return int(QDialog::Rejected);
    };
    struct Case {
        int id;
        Opened expected;
    };
    // 202 and 252 open one payment screen that differs only by title and by payment code 1 or 2.
    // The four transfer ids open one screen told apart only by its heading label. The 106 and 5001
    // titles are taken from the code rather than spelled out.
    const Case cases[] = {
        {104, {"frmCariEkleDuzelt", "Cari Kart Ekle/Düzelt", "unvan:YENİ HESAP"}}, // a new card
        {105, {"frmCariHar_EkleDuzelt", "HAREKET EKLE/DÜZELT", "yeni:1 cari:0 odeme:0"}},
        {106, {"frmGrupList", TfrmGrupList::fnk_GrupCaption("CariGrup_1"), ""}},
        {202, {"frmKasaBankaOdeme", "KASA TAHSİLAT / ÖDEME", "yeni:1 cari:0 odeme:1"}},
        {252, {"frmKasaBankaOdeme", "BANKA TAHSİLAT / ÖDEME", "yeni:1 cari:0 odeme:2"}},
        {205, {"frmKasaParaTransfer", "Para Transferi", "KASA > KASA NAKİT TRANSFERİ"}},
        {206, {"frmKasaParaTransfer", "Para Transferi", "KASA > BANKA NAKİT TRANSFERİ"}},
        {255, {"frmKasaParaTransfer", "Para Transferi", "BANKA > BANKA NAKİT TRANSFERİ"}},
        {256, {"frmKasaParaTransfer", "Para Transferi", "BANKA > KASA NAKİT TRANSFERİ"}},
        {5001, {"FrmAyarlar", FrmAyarlar->windowTitle(), ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // opened is cleared per case, so each id must open exactly one screen.
        opened.clear();
        main->fnkMenuSEC(c.id);
        // ASSERT stops the case if no screen or more than one opened; the dialog messages printed
        // show what came up instead.
        ASSERT_EQ(opened.size(), 1) << dialogs.messages().join(" | ").toStdString();
        EXPECT_EQ(opened[0].name, c.expected.name);
        EXPECT_EQ(opened[0].title, c.expected.title);
        EXPECT_EQ(opened[0].detail, c.expected.detail);
    }
    // After all ten cases, only the start tab remains.
    EXPECT_EQ(main->pageCtrlMain->count(), 1) << "modal screens get no tab";
}

// fnkMenuSEC returns 1 when it docks the screen. Choosing the id again, or triggering
// CariHareketler1, activates the one existing tab, so there stay two tabs: the start tab plus the
// statement.
TEST_F(MenuDispatch, TheStatementDocksOnceAndTheSameItemActivatesItsTab) {
    EXPECT_EQ(main->fnkMenuSEC(102), 1);
    ASSERT_NE(frmCariHareket, nullptr);
    TTabSheet* sheet = main->fnk_TabFind(frmCariHareket);
    ASSERT_NE(sheet, nullptr);
    // Docked tabs are named "pform_" followed by the form's object name.
    EXPECT_EQ(sheet->objectName(), "pform_frmCariHareket");
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_EQ(sheet->form(), frmCariHareket);
    EXPECT_TRUE(!frmCariHareket->fdCariKart->isOpen() || frmCariHareket->fdCariKart->isEmpty())
        << "no account chosen";

    // Switching to the start tab first makes the second selection's re-activation visible.
    main->pageCtrlMain->setCurrentWidget(main->tabmain_start);
    TfrmCariHareket* first = frmCariHareket;
    main->fnkMenuSEC(102);
    EXPECT_EQ(frmCariHareket, first);
    EXPECT_EQ(main->pageCtrlMain->count(), 2);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);

    // The pop-up's "Cari Hareketler" reaches the same tab.
    main->pageCtrlMain->setCurrentWidget(main->tabmain_start);
    main->CariHareketler1->trigger();
    EXPECT_EQ(main->pageCtrlMain->count(), 2);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
}

// Ids 204, 254 and then 204 again run on one TfrmKasaHareket. The kind, the tab caption and the
// listed account switch with each selection, while the form and its tab stay the same.
TEST_F(MenuDispatch, TheCashAndBankMovementsDockOneScreenWhoseKindAndTabCaptionFollowTheItem) {
    addKasaBanka("MENÜ KASASI", 1);
    addKasaBanka("MENÜ BANKASI", 2);
    struct Case {
        int id;
        int kind;
        const char* caption;
        const char* account;
    };
    TfrmKasaHareket* first = nullptr;
    for (const Case& c :
         {Case{204, 1, "Kasa Hareketleri", "MENÜ KASASI"}, Case{254, 2, "Banka Hareketleri", "MENÜ BANKASI"},
          Case{204, 1, "Kasa Hareketleri", "MENÜ KASASI"}}) {
        SCOPED_TRACE(c.id);
        main->fnkMenuSEC(c.id);
        ASSERT_NE(frmKasaHareket, nullptr);
        if (first == nullptr)
            first = frmKasaHareket;
        EXPECT_EQ(frmKasaHareket, first) << "one screen for both kinds";
        TTabSheet* sheet = main->fnk_TabFind(frmKasaHareket);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
        EXPECT_EQ(main->pageCtrlMain->count(), 2);
        EXPECT_EQ(main->pageCtrlMain->tabText(main->pageCtrlMain->indexOf(sheet)), c.caption);
        EXPECT_EQ(frmKasaHareket->kasaBankaTuru(), c.kind);
        // The search waits on tmrArama. Calling tmrAramaTimer directly runs it now, after which
        // fdqKasaBankList's current row is the account of that kind added at the start of the
        // test.
        ASSERT_TRUE(frmKasaHareket->tmrArama->isActive()) << "the search starts a second later";
        frmKasaHareket->tmrAramaTimer();
        ASSERT_TRUE(frmKasaHareket->fdqKasaBankList->isOpen());
        EXPECT_EQ(frmKasaHareket->fdqKasaBankList->value("KASABANKAADI").toString(), c.account);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
}

// Only a cash box exists. 203 opens the book on it, then 253 turns the same tab to the bank kind,
// which has no account.
TEST_F(MenuDispatch, TheCashAndBankBooksDockOneTabThatTakesTheKindsCaption) {
    const int kasa = insert(QStringLiteral("KASABANKATANIM"),
                            {{QStringLiteral("KASABANKAADI"), QStringLiteral("MERKEZ KASA")},
                             {QStringLiteral("KASABANKATURU"), 1},
                             {QStringLiteral("PARABIRIMID"), QStringLiteral("TRY")}});
    main->fnkMenuSEC(203);
    ASSERT_NE(frmKasaDefteri, nullptr);
    TTabSheet* sheet = main->fnk_TabFind(frmKasaDefteri);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), "pform_frmKasaDefteri");
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_EQ(frmKasaDefteri->kasaBankaTuru(), 1);
    EXPECT_EQ(frmKasaDefteri->kasaBankaID(), kasa) << "the first cash box";
    EXPECT_EQ(sheet->caption(), "Kasa Defteri");

    main->fnkMenuSEC(253);
    EXPECT_EQ(main->pageCtrlMain->count(), 2) << "one book, one tab";
    EXPECT_EQ(frmKasaDefteri->kasaBankaTuru(), 2);
    EXPECT_EQ(frmKasaDefteri->kasaBankaID(), 0) << "no bank account yet";
    // The tab caption and the window title both follow the kind.
    EXPECT_EQ(sheet->caption(), "Banka Defteri");
    EXPECT_EQ(frmKasaDefteri->windowTitle(), "Banka Defteri");
}

// The tab text stays "Kasa/Banka Listesi" for both ids, while lblBaslik and the chosen account
// follow the kind. One account of each kind is inserted, so kasaBankaID has exactly one match per
// case.
TEST_F(MenuDispatch, TheCashAndBankListsDockOneTabAndListTheMenusKind) {
    const int kasa = insert(QStringLiteral("KASABANKATANIM"),
                            {{QStringLiteral("KASABANKAADI"), QStringLiteral("MERKEZ KASA")},
                             {QStringLiteral("KASABANKATURU"), 1},
                             {QStringLiteral("PARABIRIMID"), QStringLiteral("TRY")}});
    const int banka =
        insert(QStringLiteral("KASABANKATANIM"), {{QStringLiteral("KASABANKAADI"), QStringLiteral("ZİRAAT")},
                                                  {QStringLiteral("KASABANKATURU"), 2},
                                                  {QStringLiteral("PARABIRIMID"), QStringLiteral("TRY")}});
    struct Case {
        int id;
        int kind;
        QString title;
        int account;
    };
    for (const Case& c : {Case{201, 1, "Kasa Listesi", kasa}, Case{251, 2, "Banka Listesi", banka}}) {
        SCOPED_TRACE(c.id);
        main->fnkMenuSEC(c.id);
        ASSERT_NE(frmKasaListe, nullptr);
        TTabSheet* sheet = main->fnk_TabFind(frmKasaListe);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->objectName(), "pform_frmKasaListe");
        EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
        EXPECT_EQ(main->pageCtrlMain->count(), 2) << "one list, one tab";
        EXPECT_EQ(main->pageCtrlMain->tabText(main->pageCtrlMain->indexOf(sheet)), "Kasa/Banka Listesi");
        EXPECT_FALSE(frmKasaListe->isHidden());
        EXPECT_EQ(frmKasaListe->kasaBankaTuru(), c.kind);
        EXPECT_EQ(frmKasaListe->lblBaslik->text(), c.title);
        EXPECT_EQ(frmKasaListe->kasaBankaID(), c.account);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
}

// Besides docking once, F10 and Escape on the search box close the tab after one confirmation, and
// leave the form for the next selection.
TEST_F(MenuDispatch, TheAccountListDocksOnceAndShows) {
    EXPECT_EQ(main->fnkMenuSEC(101), 1);
    ASSERT_NE(frmCariListele, nullptr);
    TTabSheet* sheet = main->fnk_TabFind(frmCariListele);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), "pform_frmCariListele");
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_FALSE(frmCariListele->isHidden()) << "shown in its tab";
    EXPECT_TRUE(dialogs.messages().isEmpty());

    main->pageCtrlMain->setCurrentWidget(main->tabmain_start);
    TfrmCariListele* first = frmCariListele;
    main->fnkMenuSEC(101);
    EXPECT_EQ(frmCariListele, first);
    EXPECT_EQ(main->pageCtrlMain->count(), 2);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);

    // F10 and Escape close the tab; the form stays for the next time.
    for (int key : {Qt::Key_F10, Qt::Key_Escape}) {
        // Reopens the tab each round, since the previous key closed it.
        main->fnkMenuSEC(101);
        ASSERT_EQ(main->pageCtrlMain->count(), 2);
        // Cleared so that the check below sees only the close prompt.
        dialogs.records.clear();
        // The queued Yes answers the close prompt.
        dialogs.answers.enqueue(platform::dialogs::mrYes);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The key is sent to the search edit; the checks that follow show it asks once and closes
        // the tab.
        QApplication::sendEvent(frmCariListele->EdtAraBul, &press);
        EXPECT_EQ(dialogs.messages(), QStringList{"Cari Listesi\rKapatmak istiyor musunuz?"});
        EXPECT_EQ(main->pageCtrlMain->count(), 1) << key;
        EXPECT_EQ(frmCariListele, first);
    }
}

// The form offers the year of platform::clock::today(), and a second selection keeps the one form
// and its tab.
TEST_F(MenuDispatch, TheMonthlyReportDocksOnceAndOffersTheCurrentYear) {
    EXPECT_EQ(main->fnkMenuSEC(114), 1);
    ASSERT_NE(frmCariAylikRapor1, nullptr);
    TTabSheet* sheet = main->fnk_TabFind(frmCariAylikRapor1);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_FALSE(frmCariAylikRapor1->isHidden());
    EXPECT_EQ(frmCariAylikRapor1->secilenYil(), platform::clock::today().year());
    TfrmCariAylikRapor1* first = frmCariAylikRapor1;
    main->fnkMenuSEC(114);
    EXPECT_EQ(frmCariAylikRapor1, first);
    EXPECT_EQ(main->pageCtrlMain->count(), 2);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
}

// EdtDevirTarih starts at platform::clock::today(), and a second selection keeps the one form and
// its tab.
TEST_F(MenuDispatch, TheExcelImportDocksOnceWithTodayAsTheOpeningBalanceDate) {
    EXPECT_EQ(main->fnkMenuSEC(113), 1);
    ASSERT_NE(frmCariALExcel, nullptr);
    TTabSheet* sheet = main->fnk_TabFind(frmCariALExcel);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_FALSE(frmCariALExcel->isHidden());
    EXPECT_EQ(frmCariALExcel->EdtDevirTarih->date(), platform::clock::today());
    TfrmCariALExcel* first = frmCariALExcel;
    main->fnkMenuSEC(113);
    EXPECT_EQ(frmCariALExcel, first);
    EXPECT_EQ(main->pageCtrlMain->count(), 2);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
}

// 433 and 434 share one TfrmEDM_EFaturaListe. rbGelen and the heading follow the direction, and
// the listing itself is left to tmrAramaYap.
TEST_F(MenuDispatch, TheIntegratorListsDockOneTabForBothDirections) {
    struct Case {
        int id;
        bool gelen;
        const char* title;
    };
    TfrmEDM_EFaturaListe* first = nullptr;
    for (const Case& c :
         {Case{433, false, "GİDEN (SATIŞ) FATURALARI"}, Case{434, true, "GELEN (ALIŞ) FATURALARI"}}) {
        SCOPED_TRACE(c.id);
        main->fnkMenuSEC(c.id);
        ASSERT_NE(frmEDM_EFaturaListe, nullptr);
        if (first == nullptr)
            first = frmEDM_EFaturaListe;
        EXPECT_EQ(frmEDM_EFaturaListe, first) << "one list for both directions";
        TTabSheet* sheet = main->fnk_TabFind(frmEDM_EFaturaListe);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->objectName(), "pform_frmEDM_EFaturaListe");
        EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
        EXPECT_EQ(main->pageCtrlMain->count(), 2);
        EXPECT_EQ(frmEDM_EFaturaListe->rbGelen->isChecked(), c.gelen);
        EXPECT_EQ(frmEDM_EFaturaListe->lblBaslik->text(), c.title);
        EXPECT_TRUE(frmEDM_EFaturaListe->tmrAramaYap->isActive()) << "the listing follows on its timer";
        // Stopped so the listing does not run later in the test.
        frmEDM_EFaturaListe->tmrAramaYap->stop();
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
}

// Opening the editor makes the tasarim folder exist under AktifDizin.dir_Skin and leaves
// btnEFaturaKaydet disabled. Choosing it again from the start tab brings back the same form and
// tab.
TEST_F(MenuDispatch, TheDesignEditorDocksOnceWithItsFolderPreparedAndSavingOff) {
    main->fnkMenuSEC(439);
    ASSERT_NE(frmEFaturaTasarim, nullptr);
    TTabSheet* sheet = main->fnk_TabFind(frmEFaturaTasarim);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), "pform_frmEFaturaTasarim");
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_FALSE(frmEFaturaTasarim->isHidden());
    EXPECT_TRUE(QFileInfo(AktifDizin.dir_Skin + "e-fatura/tasarim/").isDir());
    EXPECT_FALSE(frmEFaturaTasarim->btnEFaturaKaydet->isEnabled());
    TfrmEFaturaTasarim* first = frmEFaturaTasarim;
    main->pageCtrlMain->setCurrentWidget(main->tabmain_start);
    main->fnkMenuSEC(439);
    EXPECT_EQ(frmEFaturaTasarim, first);
    EXPECT_EQ(main->pageCtrlMain->count(), 2);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
}

// 103 and 270 dock separate forms, so after choosing 270 twice there are three tabs: start, the
// account bulk list and the cash bulk list. The cash one filters on payment code 1.
TEST_F(MenuDispatch, TheBulkMovementListsDockOneTabEachAndTheCashOneListsCash) {
    EXPECT_EQ(main->fnkMenuSEC(103), 1);
    ASSERT_NE(frmCariHareket_Toplu, nullptr);
    TTabSheet* sheet = main->fnk_TabFind(frmCariHareket_Toplu);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_FALSE(frmCariHareket_Toplu->isHidden());
    EXPECT_EQ(frmCariHareket_Toplu->windowTitle(), "Toplu Cari Hareketler");
    TfrmCariHareket_Toplu* first = frmCariHareket_Toplu;
    main->fnkMenuSEC(103);
    EXPECT_EQ(frmCariHareket_Toplu, first);
    EXPECT_EQ(main->pageCtrlMain->count(), 2);

    main->fnkMenuSEC(270);
    ASSERT_NE(frmKasaHareket_Toplu, nullptr);
    TTabSheet* kasa = main->fnk_TabFind(frmKasaHareket_Toplu);
    ASSERT_NE(kasa, nullptr);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), kasa);
    EXPECT_EQ(main->pageCtrlMain->tabText(main->pageCtrlMain->indexOf(kasa)), "Toplu Kasa Hareketleri");
    EXPECT_EQ(frmKasaHareket_Toplu->filtre().odemeKodu, 1) << "kind 1: cash";
    main->fnkMenuSEC(270);
    EXPECT_EQ(main->pageCtrlMain->count(), 3);
    // Runs the delayed search start of both lists right away, so any message it raises is caught
    // by the check below.
    frmCariHareket_Toplu->tmrAramaBaslatTimer();
    frmKasaHareket_Toplu->tmrAramaBaslatTimer();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
}

} // namespace
