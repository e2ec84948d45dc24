// The invoice list through its real datasets on the test database: the first show, the captions
// and columns, the search from its controls with the timer and the find panel, the list model
// under Qt's model checker, edit and delete with their questions, the e-document menu on a fixed
// clock, the status refresh of one row and of all rows (re-entry and a list freed while a status
// is waited for), and the menu's tab.

#include "accounts/forms/frmCariEkleDuzelt.h"
#include "accounts/forms/frmCariSEC1.h"
#include "data/common/zvk_dizin.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/frmLisan.h"
#include "invoices/forms/InvoicesMenu.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "invoices/forms/frmFaturaListe.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "shell/AppForms.h"
#include "shell/MenuTablosu.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/invoices/FaturaFixture.h"
#include "tests/support/ScopedForm.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

using namespace faturatest;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;

class FaturaListeFormTest : public accountstest::WithForms<FaturaFixture> {
protected:
    // Runs the base setup first and stops if it failed fatally, so no form is made over a
    // half-built fixture. The locale is set before the form is made, because the captions and
    // number texts the tests expect are in Turkish form, such as "1.200,50" and "03.05.2031". The
    // dialog records are cleared last, so nothing shown while the form was being made counts
    // against a test.
    void SetUp() override {
        WithForms::SetUp();
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale(); // as the program's start does
        form.make();
        dialogs.records.clear();
    }
    // The form is freed before the base teardown runs, so it goes while the database and dialogs
    // it was built on still exist.
    void TearDown() override {
        form.reset();
        WithForms::TearDown();
    }

    // Adds one invoice header and returns the id that addFatura gives it. The account id comes
    // from the CARIID entry of extra; when that entry is absent, QVariant's toInt gives 0, which
    // means no account. The whole extra map is also kept on the header, so any other column can be
    // set through it.
    int fatura(const QString& no, const QString& unvan, const QDateTime& tarih, Params extra = {},
               int islemKodu = 0) {
        Baslik b;
        b.evrakNo = no;
        b.unvan = unvan;
        b.tarih = tarih;
        b.islemKodu = islemKodu;
        b.cariId = extra.value(QStringLiteral("CARIID")).toInt();
        b.extra = extra;
        return addFatura(b);
    }
    // A sent e-document with its ETTN and status group.
    int efatura(const QString& no, const QString& ettn, const QString& yap, const QDateTime& tarih = kSimdi) {
        // The title is always ALICI and the scenario TEMELFATURA. The date defaults to the
        // fixture's kSimdi, so a test only passes a date when its age matters.
        return fatura(no, QStringLiteral("ALICI"), tarih,
                      {{"EFATURA_AKTIF", true},
                       {"EFATURA_ETTN", ettn},
                       {"EFTR_DURUM_YAP", yap},
                       {"EFATURA_SENARYO", "TEMELFATURA"}});
    }
    // Shows the list and runs the search its timer would run.
    void goster(int islemKodu = 0, bool iade = false) {
        // Showing the form only starts the timer. Calling the timer's handler straight away runs
        // the search at once instead of waiting out its delay. The ASSERT returns from this helper
        // only, so after a failure here the calling test goes on.
        form->fnk_ShowForm(islemKodu, iade);
        ASSERT_TRUE(form->tmrAramaBaslat->isActive()) << "the show starts the search timer";
        form->tmrAramaBaslatTimer();
    }
    // Ticks exactly those search fields whose code, stored as UserRole data, is in kodlar, and
    // unticks every other field. An empty list unticks them all, which the find-panel test relies
    // on.
    void alanlar(const QStringList& kodlar) {
        for (int i = 0; i < form->cbara_alanlist->count(); ++i) {
            QListWidgetItem* item = form->cbara_alanlist->item(i);
            item->setCheckState(kodlar.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                     : Qt::Unchecked);
        }
    }
    // The invoice numbers the grid shows, in its order.
    QStringList gorunen() const {
        // Reads the numbers through the grid's model, so the order is the model's row order. That
        // order need not match the order in which the invoices were added: F1 added before F2
        // still comes second.
        platform::grid::DatasetModel* m = form->DBGCxFaturaList->model();
        const int c = m->columnOfField(QStringLiteral("EvrakNo"));
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, c)).toString();
        return out;
    }
    // Returns the text the model displays, not the stored value, so money and dates come back
    // already formatted.
    QString hucre(int row, const char* field) const {
        platform::grid::DatasetModel* m = form->DBGCxFaturaList->model();
        return m->data(m->index(row, m->columnOfField(QString::fromLatin1(field)))).toString();
    }
    // Moves the list dataset's cursor to the row with this FATURAID, so that the form's actions
    // work on that row. A failed locate ends only this helper, with a fatal failure.
    void sec(int faturaId) { ASSERT_TRUE(form->adoFaturaList->locate(QStringLiteral("FATURAID"), faturaId)); }
    // Replaces any answers still waiting. Each question the form asks takes the next answer in
    // queue order, so {mrYes, mrNo} answers the first question yes and the second no.
    void cevapla(const QList<int>& a) {
        dialogs.answers.clear();
        for (int x : a)
            dialogs.answers.enqueue(x);
    }

    // The form is held through the global frmFaturaListe that the program's own code uses. It is
    // made in SetUp and freed by reset, and reset leaves the global null, as the last status test
    // checks.
    testenv::ScopedForm<TfrmFaturaListe> form{frmFaturaListe};
};

// ---- showing, columns, the model ----------------------------------------------------------------

TEST_F(FaturaListeFormTest, TheFirstShowSetsTheMonthAndTheCaptionsFollowTheReturnFlag) {
    goster();
    // At the first show the record-date filter is off, and the range is the whole month of the
    // fixture's clock: for May 2031 that is the 1st to the 31st.
    EXPECT_FALSE(form->CBFiltreKayitTarih->isChecked());
    EXPECT_EQ(form->EDTBaslaTarih->date(), QDate(2031, 5, 1));
    EXPECT_EQ(form->EdtBitisTarih->date(), QDate(2031, 5, 31));
    EXPECT_EQ(form->windowTitle(), "Fatura Listesi");
    EXPECT_EQ(form->rdSatis->text(), "SATIŞ FATURASI");
    EXPECT_EQ(form->rdAlis->text(), "ALIŞ FATURASI");
    EXPECT_EQ(form->tmrAramaBaslat->interval(), 200);
    // On a first show only the first search field is ticked.
    EXPECT_TRUE(form->cbara_alanlist->item(0)->checkState() == Qt::Checked);
    for (int i = 1; i < form->cbara_alanlist->count(); ++i)
        EXPECT_TRUE(form->cbara_alanlist->item(i)->checkState() == Qt::Unchecked) << i;

    // A date the user set stays when the list is shown again.
    form->EDTBaslaTarih->setDate(QDate(2031, 1, 1));
    // Hidden and shown again, so that the second fnk_ShowForm is a repeat show of the same form.
    // The date the user set survives it, while the captions switch to the return wording with the
    // two kinds swapped: rdSatis now reads as the purchase return.
    form->hide();
    goster(1, true);
    EXPECT_EQ(form->EDTBaslaTarih->date(), QDate(2031, 1, 1));
    EXPECT_EQ(form->windowTitle(), "İade Faturaları");
    EXPECT_EQ(form->rdSatis->text(), "ALIŞ İADE FATURASI");
    EXPECT_EQ(form->rdAlis->text(), "SATIŞ İADE FATURASI");
    EXPECT_EQ(form->islemKodu(), 1);
    EXPECT_TRUE(form->iadeFaturasi());
}

TEST_F(FaturaListeFormTest, TheGridShowsItsColumnsFootersAndTheEDocumentWordUnderTheModelChecker) {
    // Fatal mode aborts the test at the first model rule that is broken. Because the checker is
    // attached before any data is added, every reset, insert and removal made by the show, the
    // search and the delete below is checked as it happens.
    QAbstractItemModelTester tester(form->DBGCxFaturaList->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    fatura("F1", QStringLiteral("IŞIK TİCARET"), QDateTime(QDate(2031, 5, 2), QTime(0, 0)),
           {{"CALC_NETTUTAR", 1200.5}, {"CALC_TOPKDVTUTAR", 200.25}});
    // F2 is an active e-archive invoice that has no ETTN, while F1 has no e-document at all.
    fatura("F2", QStringLiteral("DENİZ"), QDateTime(QDate(2031, 5, 3), QTime(0, 0)),
           {{"CALC_NETTUTAR", 1000.0},
            {"CALC_TOPKDVTUTAR", 100.0},
            {"EFATURA_AKTIF", true},
            {"EFATURA_SENARYO", "EARSIVFATURA"}});
    goster();
    platform::grid::DatasetModel* m = form->DBGCxFaturaList->model();
    QStringList visible;
    // Only the visible columns are collected, in visual order; the last one has a caption of a
    // single space.
    for (int c : form->DBGCxFaturaList->visualColumns())
        if (form->DBGCxFaturaList->columnVisible(c))
            visible << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(visible, (QStringList{"E-FATURA", "E-DÖNÜŞÜM", "E-DURUM", "EFATURA ETTN", "SENARYO",
                                    "FATURATIP", "İŞLEM TÜRÜ", "FATURA NO", "TARİH", " FİRMA ÜNVAN/ ADI",
                                    "NET TUTAR", "PB", "ÖDENEN TUTAR", "VERGİ TOPLAMI", "İSKONTO TOPLAMI",
                                    "TEVKİFAT TOPLAMI", "BRÜT VERGİ", "CARİ KODU", " "}));
    // Hidden fields are not part of the model at all, so their column is -1 rather than a column
    // that is merely hidden.
    EXPECT_EQ(m->columnOfField(QStringLiteral("FATURAID")), -1) << "the ids are never offered";
    EXPECT_EQ(m->columnOfField(QStringLiteral("SILINDI_USERID")), -1);
    EXPECT_GE(m->columnOfField(QStringLiteral("JNCR_UNVAN")), 0);
    EXPECT_EQ(gorunen(), (QStringList{"F2", "F1"}));
    // The e-archive scenario shows as "E-ARŞİV", and an invoice without an e-document shows as
    // "TASLAK".
    EXPECT_EQ(hucre(0, "CALC_EDONUSUM"), "E-ARŞİV");
    EXPECT_EQ(hucre(1, "CALC_EDONUSUM"), "TASLAK");
    // Operation code 0 displays with a trailing space.
    EXPECT_EQ(hucre(0, "ISLEMKODU"), "SATIŞ FATURA ");
    EXPECT_EQ(hucre(0, "TARIH"), "03.05.2031");
    EXPECT_EQ(hucre(1, "CALC_NETTUTAR"), "1.200,50");
    // The footers sum their column: 1200.50 + 1000.00 = 2200.50, shown as "2.200,50", and 200.25 +
    // 100.00 = 300.25.
    EXPECT_EQ(m->summaryText(m->columnOfField(QStringLiteral("CALC_NETTUTAR"))), "2.200,50");
    EXPECT_EQ(m->summaryText(m->columnOfField(QStringLiteral("CALC_TOPKDVTUTAR"))), "300,25");

    // Searching, reloading and deleting under the checker.
    form->EdtAraBul->setText(QStringLiteral("ışık"));
    alanlar({QStringLiteral("Unvan")});
    form->btnListeleClick();
    EXPECT_EQ(gorunen(), QStringList{"F1"});
    cevapla({mrYes});
    form->btnKayitSilClick();
    EXPECT_TRUE(gorunen().isEmpty());
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

// ---- the search ---------------------------------------------------------------------------------

// A header whose totals were never written is totalled before it is listed, its lines without
// money given their money first; written totals stay. With the entry screen there, through its
// fnk_upd_faturaBakiye.
TEST_F(FaturaListeFormTest, AHeaderWithoutTotalsIsTotalledWithItsLinesMoneyBeforeItIsListed) {
    // The order of the two passes matters: the second pass only clicks the list button, so it
    // depends on the first pass's goster having shown the form. Both tables are emptied in every
    // pass, so the second pass finds only its own T1, T2 and account movements.
    for (const bool girisVar : {false, true}) {
        SCOPED_TRACE(girisVar ? "with the entry screen" : "without it");
        testenv::ScopedForm<TfrmDovizBirimList> doviz{frmDovizBirimList};
        testenv::ScopedForm<TFrmYazdirDizayn> yazdir{FrmYazdirDizayn};
        testenv::ScopedForm<TfrmFaturaGiris> giris{frmFaturaGiris};
        if (girisVar) {
            doviz.make();
            yazdir.make();
            giris.make();
        }
        exec(QStringLiteral("DELETE FROM qb_1_1_FATURABASLIK"));
        const int id = fatura("T1", "TOPLAMSIZ", kSimdi);
        Satir s;
        s.faturaId = id;
        s.miktar = 2;
        const int kalem = addSatir(s); // 2 x 100 + VAT 20 %, never given its money
        ASSERT_TRUE(satir(kalem, "CALC_TOPFIYAT_KDVDAHIL").isNull());
        const int dolu = fatura("T2", "TOPLAMLI", kSimdi, {{"CALC_NETTUTAR", 50.0}});
        if (girisVar)
            form->btnListeleClick(); // shown already
        else
            goster();
        // The line's total with VAT is 2 × 100 = 200 plus 20 % of 200, which is 40, giving 240.
        // The header takes 240 as its net total and 40 as its VAT, and 0 as paid, because nothing
        // was paid.
        EXPECT_DOUBLE_EQ(satir(kalem, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 240.0);
        EXPECT_DOUBLE_EQ(baslikDegeri(id, "CALC_NETTUTAR").toDouble(), 240.0);
        EXPECT_DOUBLE_EQ(baslikDegeri(id, "CALC_TOPKDVTUTAR").toDouble(), 40.0);
        EXPECT_DOUBLE_EQ(baslikDegeri(id, "CALC_ODENENTUTAR").toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(baslikDegeri(dolu, "CALC_NETTUTAR").toDouble(), 50.0) << "written totals stay";
        // The pre-set 50 on T2 is left untouched, and the grid shows the new totals of T1 without
        // a further reload.
        ASSERT_EQ(gorunen(), (QStringList{"T2", "T1"}));
        EXPECT_EQ(hucre(1, "CALC_NETTUTAR"), "240,00");
        EXPECT_EQ(hucre(1, "CALC_TOPKDVTUTAR"), "40,00");
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
        exec(QStringLiteral("DELETE FROM qb_1_1_CARIHAREKET"));
    }
}

TEST_F(FaturaListeFormTest, AKeyInTheSearchTextStartsTheTimerAndTheListFindsByTurkishCase) {
    // The dotted and dotless I's are used to test Turkish case folding. Lowercasing "IŞIK" gives
    // "ışık", but lowercasing "ISIK" gives "ısık"; in the same way "istanbul" matches only the
    // city "İSTANBUL".
    fatura("S1", QStringLiteral("IŞIK TİCARET"), kSimdi, {{"SEHIR1", "İSTANBUL"}});
    fatura("S2", QStringLiteral("ISIK LTD"), kSimdi, {{"SEHIR1", "ISTANBUL"}});
    goster();
    // The timer started by the show is stopped, so that the one started by the typed key can be
    // seen.
    form->tmrAramaBaslat->stop();
    alanlar({QStringLiteral("Unvan"), QStringLiteral("Şehir")});
    form->cbara_AndOr->setCurrentIndex(1); // VEYA
    form->EdtAraBul->setFocus();
    QTest::keyClicks(form->EdtAraBul, QStringLiteral("i"));
    // A key typed into the search text starts the timer, so the search runs once typing pauses.
    EXPECT_TRUE(form->tmrAramaBaslat->isActive());
    form->EdtAraBul->setText(QStringLiteral("ışık"));
    form->tmrAramaBaslatTimer();
    // Running the handler stops the timer, so the search is not run a second time.
    EXPECT_FALSE(form->tmrAramaBaslat->isActive());
    EXPECT_EQ(gorunen(), QStringList{"S1"});
    // With VEYA selected, only the city has to match, and it matches S1 alone.
    form->EdtAraBul->setText(QStringLiteral("istanbul"));
    form->tmrAramaBaslatTimer();
    EXPECT_EQ(gorunen(), QStringList{"S1"});
    // With VE, both the title and the city must contain "istanbul", and no title does, so the list
    // comes back empty.
    form->cbara_AndOr->setCurrentIndex(0); // VE: the title and the city both
    form->tmrAramaBaslatTimer();
    EXPECT_TRUE(gorunen().isEmpty());
    // When a field is ticked, the text goes into the query, never into the grid's find panel.
    EXPECT_TRUE(form->DBGCxFaturaList->findPanel()->text().isEmpty());
}

// With no field ticked, the query loads every row, and the text only filters the loaded rows in
// the find panel.
TEST_F(FaturaListeFormTest, ATextWithNoFieldTickedFiltersTheLoadedRowsInTheFindPanel) {
    fatura("P1", QStringLiteral("IŞIK TİCARET"), kSimdi);
    fatura("P2", QStringLiteral("DENİZ"), kSimdi);
    goster();
    alanlar({});
    form->EdtAraBul->setText(QStringLiteral("DENİZ"));
    form->tmrAramaBaslatTimer();
    EXPECT_EQ(form->adoFaturaList->recordCount(), 2) << "loaded without a text condition";
    EXPECT_TRUE(form->DBGCxFaturaList->findPanelVisible());
    EXPECT_EQ(form->DBGCxFaturaList->findPanel()->text(), "DENİZ");
    EXPECT_EQ(form->DBGCxFaturaList->findPanel()->placeholderText(), "Aranacak kelime girin");
    EXPECT_EQ(gorunen(), QStringList{"P2"});
}

TEST_F(FaturaListeFormTest, TheDateRangeAndTheReturnFlagNarrowTheList) {
    // R1 lies on the last day of the month at 15:45, R2 on the first day of the next month, and R3
    // is a return dated within the month.
    fatura("R1", "X", QDateTime(QDate(2031, 5, 31), QTime(15, 45)));
    fatura("R2", "X", QDateTime(QDate(2031, 6, 1), QTime(0, 0)));
    fatura("R3", "X", QDateTime(QDate(2031, 5, 10), QTime(0, 0)), {{"IADEFATURASI", true}});
    goster();
    // With the date filter off, both sales invoices are listed, while the return R3 is left out
    // because the return flag is off.
    EXPECT_EQ(gorunen(), (QStringList{"R2", "R1"}));
    form->CBFiltreKayitTarih->setChecked(true);
    form->tmrAramaBaslatTimer();
    // With the May range, R1 is kept despite its 15:45 time, and R2 from June 1 drops out.
    EXPECT_EQ(gorunen(), QStringList{"R1"}) << "the last day counts whole";
    form->cbIadeFaturalari->setChecked(true); // a change of the flag searches at once
    EXPECT_EQ(gorunen(), QStringList{"R3"});
}

// ---- edit and delete ----------------------------------------------------------------------------

TEST_F(FaturaListeFormTest, AnEmptyListNeitherEditsNorDeletes) {
    // No row is current, so each action returns without asking a question or showing a message.
    goster();
    form->btnDuzeltClick();
    form->btnKayitSilClick();
    form->mnuCariKartGuncelleClick();
    form->mnuEDonusumIslemleriClick();
    EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join(" | ").toStdString();
}

TEST_F(FaturaListeFormTest, DeletingAsksWithTheKindAndAnEDocumentAsksTwice) {
    const int taslak = fatura("D1", "X", kSimdi, {{"CALC_NETTUTAR", 1234.5}});
    const int gonderilmis = efatura("D2", QStringLiteral("E-2"), QStringLiteral("TAMAM"));
    const int kalem = addSatir({gonderilmis});
    goster();

    sec(taslak);
    cevapla({mrNo});
    form->btnKayitSilClick();
    // The question names the kind, the number, the party and the total in Turkish format with the
    // currency, with lines split by \r. The answer no leaves the invoice in place.
    EXPECT_EQ(dialogs.messages(), QStringList{"SATIŞ FATURASI SİLMEK istediğinize emin misiniz?\r"
                                              "Fatura No : D1\rCari : X\rToplam : 1.234,50 TRY"});
    EXPECT_FALSE(baslikDegeri(taslak, "SILINDI").toBool());

    // Each case gives the answers, how many questions were asked, and whether the row was deleted.
    // An e-document asks a second time after a first yes, and only yes to both deletes it. The
    // case that deletes must come last, because the deleted row leaves the list and sec could no
    // longer find it.
    struct Case {
        QList<int> answers;
        int asked;
        bool deleted;
    } cases[] = {{{mrYes, mrNo}, 2, false},
                 {{mrYes, platform::dialogs::mrCancel}, 2, false},
                 {{mrYes, mrYes}, 2, true}};
    for (const Case& c : cases) {
        sec(gonderilmis);
        dialogs.records.clear();
        cevapla(c.answers);
        form->btnKayitSilClick();
        EXPECT_EQ(dialogs.records.size(), c.asked);
        EXPECT_EQ(dialogs.messages().value(1),
                  "DİKKAT Bu kayıt E-Fatura/Arşiv işlemi.\r Kaydını Silmek İstediğinize Emin misiniz? ");
        EXPECT_EQ(baslikDegeri(gonderilmis, "SILINDI").toBool(), c.deleted);
        // The line is deleted together with its header.
        EXPECT_EQ(satir(kalem, "SILINDI").toBool(), c.deleted);
    }
    EXPECT_EQ(gorunen(), QStringList{"D1"});
}

TEST_F(FaturaListeFormTest, EditAsksAndOpensTheInvoiceInTheEntryScreen) {
    testenv::ScopedForm<TfrmDovizBirimList> doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmFaturaGiris> giris{frmFaturaGiris};
    // Editing needs the currency list, the print design and entry forms to exist. They are made
    // here and freed when the test ends.
    doviz.make();
    yazdir.make();
    giris.make();
    const int id = fatura("E1", "X", kSimdi);
    goster();
    sec(id);
    cevapla({mrNo});
    form->btnDuzeltClick();
    // The edit question starts with a space and ends with ".\r", and it is shown as a warning.
    EXPECT_EQ(dialogs.messages(), QStringList{" SATIŞ FATURASI DÜZELTMEK İSTİYOR MUSUNUZ?.\r"});
    EXPECT_EQ(dialogs.records.value(0).type, platform::dialogs::DialogType::Warning);
    // The answer no leaves the entry screen's dataset closed. The answer yes opens it on the same
    // FATURAID.
    EXPECT_FALSE(giris->adoFaturaList->isOpen());
    cevapla({mrYes});
    form->btnDuzeltClick();
    ASSERT_TRUE(giris->adoFaturaList->isOpen());
    EXPECT_EQ(giris->adoFaturaList->value(QStringLiteral("FATURAID")).toInt(), id);
}

TEST_F(FaturaListeFormTest, TheAccountCardOpensForTheRowsPartyAndTheListShowsItAfterwards) {
    testenv::ScopedForm<TfrmDovizBirimList> doviz{frmDovizBirimList};
    testenv::ScopedForm<TfrmUploadResim> upload{frmUploadResim};
    testenv::ScopedForm<TfrmCariEkleDuzelt> kart{frmCariEkleDuzelt};
    doviz.make();
    upload.make();
    kart.make();
    const int cari = addCari(QStringLiteral("ESKİ ÜNVAN"), QStringLiteral("C-1"));
    const int fat = fatura("A1", QStringLiteral("ESKİ ÜNVAN"), kSimdi, {{"CARIID", cari}});
    const int carisiz = fatura("A2", QStringLiteral("PERAKENDE"), kSimdi);
    goster();
    int acilan = 0;
    // Instead of showing a modal dialog, the fake hands it to this hook. For the card, the hook
    // retypes the title and saves. Every modal returns 1.
    dialogs.onModal = [&](QDialog* d) {
        if (d == kart.get()) {
            ++acilan;
            EXPECT_EQ(kart->fdCariKart->value(QStringLiteral("CARIID")).toInt(), cari);
            // Typed as the user types: the editor's own edit functions.
            kart->edtUNVAN->selectAll();
            kart->edtUNVAN->del();
            kart->edtUNVAN->insert(QStringLiteral("YENİ ÜNVAN"));
            kart->btnKaydet->click();
        }
        return 1;
    };
    sec(carisiz);
    form->mnuCariKartGuncelleClick();
    // The retail invoice has no CARIID, which gives 0, so no card opens.
    EXPECT_EQ(acilan, 0) << "a row without an account opens no card";
    sec(fat);
    form->mnuCariKartGuncelleClick();
    EXPECT_EQ(acilan, 1);
    EXPECT_EQ(form->adoFaturaList->value(QStringLiteral("FATURAID")).toInt(), fat) << "back on the row";
    // After the card is saved, the list reloads, returns to the row and shows the new title
    // through JNCR_UNVAN.
    EXPECT_EQ(form->adoFaturaList->value(QStringLiteral("JNCR_UNVAN")).toString(), "YENİ ÜNVAN");
    // Cleared so that no later modal calls a hook whose captured locals are gone.
    dialogs.onModal = nullptr;
}

// ---- e-documents --------------------------------------------------------------------------------

TEST_F(FaturaListeFormTest, TheEDocumentActionWarnsOrRefusesByTheDateOnTheFixedClock) {
    QList<int> gonderilen;
    // Sending is replaced so that the test only records the id that would have been sent.
    shell::entryPoints().efaturaGonder = [&](int id) { gonderilen << id; };
    const QString uyari = QStringLiteral("VUK Hükümlerine göre 7 günlük fatura kesme sınırını aşıyorsunuz. \r"
                                         "Cezai işlemle karşılaşabilirisiniz.");
    // A six-day-old invoice is warned about but still sent. Five days old or less gives no
    // warning.
    const int alti = fatura("G6", "X", QDateTime(kSimdi.date().addDays(-6), QTime(0, 0)));
    const int bes = fatura("G5", "X", QDateTime(kSimdi.date().addDays(-5), QTime(0, 0)));
    const int dun = fatura("G1", "X", QDateTime(kSimdi.date().addDays(-1), QTime(0, 0)));
    const int bugun = fatura("G0", "X", QDateTime(kSimdi.date(), QTime(14, 0)));
    const int gonderilmis = efatura("GX", QStringLiteral("E-9"), QStringLiteral("BEKLIYOR"));
    goster();
    struct Case {
        const char* name;
        int id;
        bool bugunZorunlu;
        QStringList messages;
        bool sent;
    } cases[] = {
        {"six days ago", alti, false, {uyari}, true},
        {"five days ago", bes, false, {}, true},
        {"yesterday", dun, false, {}, true},
        {"yesterday, today only", dun, true, {"E-Fatura Tarihi Bugün olmalı"}, false},
        {"today with a time, today only", bugun, true, {}, true},
        {"already an e-document",
         gonderilmis,
         false,
         {"Bu fatura işlemi için e-dönüşüm işlemi zaten gerçekleşmiş"},
         false},
    };
    for (const Case& c : cases) {
        // The today-only setting is set for each case before the click, because the cases differ
        // in it.
        shell::ayarStore().setFlag(shell::ayarkey::cb_efatura_FaturaTarihiBugunZorunlu, c.bugunZorunlu);
        sec(c.id);
        dialogs.records.clear();
        gonderilen.clear();
        form->mnuEDonusumIslemleriClick();
        EXPECT_EQ(dialogs.messages(), c.messages) << c.name;
        // Compared as std::vector: Qt's own == of two empty QList<int> hands memcmp a null pointer.
        EXPECT_EQ(std::vector<int>(gonderilen.begin(), gonderilen.end()),
                  c.sent ? std::vector<int>{c.id} : std::vector<int>{})
            << c.name;
        // Each time, the list comes back to the row the action was taken on.
        EXPECT_EQ(form->adoFaturaList->value(QStringLiteral("FATURAID")).toInt(), c.id) << "back on the row";
    }

    shell::entryPoints().efaturaGonder = nullptr; // its capture ends with this test

    // The download refuses a draft.
    shell::ayarStore().setFlag(shell::ayarkey::cb_efatura_FaturaTarihiBugunZorunlu, false);
    sec(bes);
    QStringList indirilen;
    // Downloading is replaced so that the test only records the number and ETTN it is given.
    shell::entryPoints().efaturaIndir = [&](const QString& no, const QString& ettn) {
        indirilen << no << ettn;
    };
    dialogs.records.clear();
    form->mnuEFaturaIndirClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Fatura E-Dönüşüm İşlemi Yapmaya Uygun Değil"});
    EXPECT_TRUE(indirilen.isEmpty());

    // A sent one opens the download dialog on its number and ETTN, and the list stays on it.
    sec(gonderilmis);
    dialogs.records.clear();
    form->mnuEFaturaIndirClick();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(indirilen, (QStringList{"GX", "E-9"}));
    EXPECT_EQ(form->adoFaturaList->value(QStringLiteral("FATURAID")).toInt(), gonderilmis);
}

// Replaces the two status entry points. The status query records each ETTN it is asked for,
// expects no invoice number, and runs beklerken while it is being waited on. "E-YOK" returns an
// error; every other ETTN returns SUCCEED. Any code maps to the group TAMAM with the text
// "Başarılı".
class FaturaDurumTest : public FaturaListeFormTest {
protected:
    void SetUp() override {
        FaturaListeFormTest::SetUp();
        if (HasFatalFailure())
            return;
        shell::EntryPoints& ep = shell::entryPoints();
        ep.efaturaStatu = [this](const QString& no, const QString& uuid) {
            sorulan << uuid;
            EXPECT_TRUE(no.isEmpty());
            if (beklerken)
                beklerken();
            ttFaturaStatus s;
            s.tt_Error = uuid == QLatin1String("E-YOK");
            s.tt_STATUS = QStringLiteral("SUCCEED");
            return s;
        };
        ep.efaturaDurumTXT = [](const QString& kod) {
            ttStatuText t;
            t.dt_DurumKodu = kod;
            t.dt_yap = QStringLiteral("TAMAM");
            t.dt_Aciklama = QStringLiteral("Başarılı");
            return t;
        };
    }
    // Each ETTN asked for, in the order in which it was asked.
    QStringList sorulan;
    // Runs inside each status query, in the middle of the form's call; it is empty unless a test
    // sets it.
    std::function<void()> beklerken;
};

TEST_F(FaturaDurumTest, TheStatusRefreshSkipsFinalRowsAndWritesTheMappedStatus) {
    const int bekleyen = efatura("K1", QStringLiteral("E-1"), QStringLiteral("BEKLIYOR"));
    const int tamam = efatura("K2", QStringLiteral("E-2"), QStringLiteral("TAMAM"));
    const int yok = efatura("K3", QStringLiteral("E-YOK"), QString());
    const int taslak = fatura("K4", "X", kSimdi);
    goster();
    for (int id : {tamam, taslak}) {
        sec(id);
        form->mnuSeciliDurumClick();
    }
    // TAMAM counts as a final status, and a draft has no e-document, so neither is asked for.
    EXPECT_TRUE(sorulan.isEmpty()) << "a final status and a draft are not asked for";
    sec(yok);
    form->mnuSeciliDurumClick();
    EXPECT_EQ(
        dialogs.messages(),
        QStringList{"ETTN :E-YOK\rFatura No :K3\rnolu faturanın E-Fatura/Arşiv GIB Kaydı Bulunamadı. "});
    // An error only shows its message; the row's status columns are left as they were.
    EXPECT_TRUE(baslikDegeri(yok, "EFTR_DURUM_CODE").isNull()) << "an error changes nothing";
    sec(bekleyen);
    form->mnuSeciliDurumClick();
    // The SUCCEED code is written together with the group and text it maps to, and the list
    // reloads to show them.
    EXPECT_EQ(baslikDegeri(bekleyen, "EFTR_DURUM_CODE").toString(), "SUCCEED");
    EXPECT_EQ(baslikDegeri(bekleyen, "EFTR_DURUM_YAP").toString(), "TAMAM");
    EXPECT_EQ(baslikDegeri(bekleyen, "EFTR_DURUMACIKLAMA").toString(), "Başarılı");
    EXPECT_EQ(form->adoFaturaList->value(QStringLiteral("EFTR_DURUM_YAP")).toString(), "TAMAM") << "reloaded";
}

TEST_F(FaturaDurumTest, RefreshingAllWalksTheRowsOnceAndCannotBeStartedAgainMeanwhile) {
    efatura("T1", QStringLiteral("E-1"), QStringLiteral("BEKLIYOR"));
    efatura("T2", QStringLiteral("E-YOK"), QStringLiteral("BEKLIYOR"));
    efatura("T3", QStringLiteral("E-3"), QStringLiteral("TAMAM"));
    goster();
    int icIce = 0;
    // Runs during each of the walk's queries and presses both refresh actions again while the walk
    // is still running.
    beklerken = [&] {
        EXPECT_TRUE(form->tumDurumCalisiyor());
        ++icIce;
        form->mnuTumDurumClick(); // the user presses it again while a status is waited for
        form->mnuSeciliDurumClick();
    };
    form->mnuTumDurumClick();
    // Only E-1 and E-YOK are asked for, so this runs twice. The nested presses add no query of
    // their own, or else sorulan would hold more entries.
    EXPECT_EQ(icIce, 2);
    QStringList sirali = sorulan;
    // Sorted because the order of the walk is not part of what is checked.
    sirali.sort();
    EXPECT_EQ(sirali, (QStringList{"E-1", "E-YOK"})) << "each row once, TAMAM skipped";
    EXPECT_EQ(dialogs.messages(),
              (QStringList{"ETTN :E-YOK\rFatura No :T2\rnolu faturanın E-Fatura/Arşiv GIB Kaydı Bulunamadı. ",
                           "E-FATURA DURUM BİLGİLERİ GÜNCELLENDİ"}));
    EXPECT_FALSE(form->tumDurumCalisiyor());
    // When the walk ends, its flag is cleared and the timer is started for the reload.
    EXPECT_TRUE(form->tmrAramaBaslat->isActive()) << "the list reloads 200 ms later";
}

TEST_F(FaturaDurumTest, TheListClosedOrFreedWhileAStatusIsWaitedForEndsTheWalk) {
    efatura("T1", QStringLiteral("E-1"), QStringLiteral("BEKLIYOR"));
    efatura("T2", QStringLiteral("E-2"), QStringLiteral("BEKLIYOR"));
    goster();
    // Closing the form during the first query stops the walk before the second invoice is asked
    // for.
    beklerken = [&] { form->close(); };
    form->mnuTumDurumClick();
    EXPECT_EQ(sorulan.size(), 1) << "the walk stops once the list is closed";
    EXPECT_FALSE(dialogs.messages().contains("E-FATURA DURUM BİLGİLERİ GÜNCELLENDİ"));
    EXPECT_FALSE(form->tumDurumCalisiyor());

    sorulan.clear();
    // The form was only closed, not freed, so it can be shown again.
    goster();
    // This time the form is freed inside the query. The call is made through the global, and
    // afterwards the walk must have ended after that one query, with the global left null.
    beklerken = [&] { form.reset(); };
    frmFaturaListe->mnuTumDurumClick();
    EXPECT_EQ(sorulan.size(), 1);
    EXPECT_EQ(frmFaturaListe, nullptr);
}

// ---- the menu -----------------------------------------------------------------------------------

class FaturaListeMenuTest : public FaturaListeFormTest {
protected:
    void SetUp() override {
        FaturaListeFormTest::SetUp();
        if (HasFatalFailure())
            return;
        // The fixture's form is freed, because the menu makes the list through its own path.
        form.reset(); // the menu makes its own
        main.make(prog.path());
        dizin::setSessionFolders(AktifDizin, accountstest::kPrefix);
        lisan.make();
        invoicesmenu::installMenuEntryPoints();
        dialogs.records.clear();
    }
    void TearDown() override {
        // The list the menu made is freed by its form name first, then the license and main forms,
        // the reverse of the order in which they were made.
        shell::freeAppForm(QStringLiteral("frmFaturaListe"));
        lisan.reset();
        main.reset();
        FaturaListeFormTest::TearDown();
    }
    testenv::ScopedForm<TfrmAnaForm> main{frmAnaForm};
    testenv::ScopedForm<TfrmLisan> lisan{frmLisan};
};

TEST_F(FaturaListeMenuTest, MenuItem432DocksTheSalesInvoiceListInOneTab) {
    fatura("M1", QStringLiteral("ALICI"), kSimdi);
    // M2 has operation code 1, so the sales list leaves it out.
    fatura("M2", QStringLiteral("SATICI"), kSimdi, {}, 1);
    main->fnkMenuSEC(432);
    ASSERT_NE(frmFaturaListe, nullptr);
    TTabSheet* sheet = main->fnk_TabFind(frmFaturaListe);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->caption(), "Fatura Listesi");
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_EQ(frmFaturaListe->islemKodu(), 0);
    EXPECT_FALSE(frmFaturaListe->iadeFaturasi());
    // The menu's show starts the timer; its handler is called here so the search runs at once.
    frmFaturaListe->tmrAramaBaslatTimer();
    EXPECT_EQ(frmFaturaListe->adoFaturaList->recordCount(), 1);
    EXPECT_EQ(frmFaturaListe->adoFaturaList->value(QStringLiteral("EVRAKNO")).toString(), "M1");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();

    TfrmFaturaListe* first = frmFaturaListe;
    main->pageCtrlMain->setCurrentWidget(main->tabmain_start);
    // A second selection made from the start tab reuses the same form and tab: only the start tab
    // and the list tab exist.
    main->fnkMenuSEC(432);
    EXPECT_EQ(frmFaturaListe, first);
    EXPECT_EQ(main->pageCtrlMain->count(), 2);
}

} // namespace
