// The account picker on the real schema through the real connection: the search over several
// criteria joined with VE or VEYA (Turkish casing included), the group and option filters, the
// balance bands with two currencies, the whole-day balance range, the ticks and the multi-select
// result, the choice flag, the card buttons, and the unit's picture and menu helpers.

#include "accounts/forms/frmCariEkleDuzelt.h"
#include "accounts/forms/frmCariSEC1.h"
#include "data/common/zvk_fonk.h"
#include "platform/db/MemTable.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmUploadResim.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/StatementFaults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

using accountstest::FormsFixture;
using accountstest::kSimdi;
using platform::db::Params;

using Satir = QPair<QString, QString>; // title and balance currency of one listed row

// Builds the account picker and the group list form on the fixture's database, then drives the
// picker the way a user would: it sets the search text, the ticked criteria, the VE/VEYA choice
// and the option widgets, calls the timer slot to run the query, and reads adoCariSEC back as
// (title, balance currency) pairs. Multi-select results are read from FDMemCari. Tests that open
// the picker with fnk_CariSEC script the user inside dialogs.onModal, which runs while the form is
// shown modally. The helpers depend on SetUp having made both forms. The tests after the fixture
// check the picture and menu helpers on plain Qt objects.
class CariSec : public FormsFixture {
protected:
    // The base SetUp opens the database everything here needs, so a fatal failure there stops the
    // setup before any form is made. The locale is set before the forms are built, so they are
    // created under it.
    void SetUp() override {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale(); // as the program's start does
        grupList.make();
        form.make();
    }

    // The card-form pointer is cleared first because CardButtonsReloadTheListOnTheReturnedAccount
    // points it at a card owned by a local unique_ptr, which is destroyed when that test body
    // ends. The forms are then released in the reverse order of SetUp.
    void TearDown() override {
        frmCariEkleDuzelt = nullptr;
        form.reset();
        grupList.reset();
        FormsFixture::TearDown();
    }

    // Ticks exactly the given criteria of "Arama Kriteri".
    void kriterler(const QList<int>& ticked) {
        // Every item in the list is visited, so an index that is missing from ticked is unticked.
        // An empty list therefore leaves no criterion ticked.
        for (int i = 0; i < form->arama.kriterler->count(); ++i)
            form->arama.kriterler->item(i)->setCheckState(ticked.contains(i) ? Qt::Checked : Qt::Unchecked);
    }

    // Runs the search as the timer does and returns the listed rows in list order.
    QList<Satir> ara() {
        // The timer's slot is called directly, so the search runs at once instead of after the
        // timer fires. If the query did not open, an empty list is returned.
        form->tmrAramaTimer();
        QList<Satir> out;
        platform::db::Query* q = form->adoCariSEC;
        if (!q->isOpen())
            return out;
        // The field indices are looked up once per call. An account with no movements yields an
        // empty currency string here, as the bNone rows in the balance tests show.
        const int unvan = q->fieldIndex(QStringLiteral("UNVAN"));
        const int pb = q->fieldIndex(QStringLiteral("JNCBky_PARABIRIMID"));
        for (int r = 0; r < q->recordCount(); ++r)
            out.append({q->cell(r, unvan).toString(), q->cell(r, pb).toString()});
        return out;
    }

    // The cell of the listed row of an account and currency.
    QVariant alan(const QString& unvan, const QString& pb, const char* field) {
        platform::db::Query* q = form->adoCariSEC;
        for (int r = 0; r < q->recordCount(); ++r)
            if (q->cell(r, q->fieldIndex(QStringLiteral("UNVAN"))).toString() == unvan &&
                q->cell(r, q->fieldIndex(QStringLiteral("JNCBky_PARABIRIMID"))).toString() == pb)
                return q->cell(r, q->fieldIndex(QString::fromLatin1(field)));
        ADD_FAILURE() << "no row " << unvan.toStdString() << " " << pb.toStdString();
        return {};
    }

    // Ticks the grid row of an account and currency as a click on its box does.
    void tikla(const QString& unvan, const QString& pb) {
        // The tick goes through the grid model's setData with CheckStateRole, the same path a
        // click on the check box takes, instead of writing to the dataset. ASSERT_TRUE inside this
        // void helper returns only from the helper, not from the test.
        platform::grid::DatasetModel* m = form->grdCariSEC->model();
        const int c = m->columnOfField(QStringLiteral("SECIM"));
        for (int row = 0; row < m->rowCount(); ++row) {
            if (m->displayText(row, m->columnOfField(QStringLiteral("UNVAN"))) == unvan &&
                m->displayText(row, m->columnOfField(QStringLiteral("JNCBky_PARABIRIMID"))) == pb) {
                ASSERT_TRUE(m->setData(m->index(row, c), Qt::Checked, Qt::CheckStateRole));
                return;
            }
        }
        ADD_FAILURE() << "no grid row " << unvan.toStdString();
    }

    // Types into an editor as a user does, key by key.
    static void yaz(QLineEdit* edit, const QString& text) {
        // Select-all followed by Delete empties the editor first. Each character is then sent as a
        // press and release carrying its text, so the editor's key handling runs; setText would
        // skip that.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &release);
        }
    }

    // Reading starts at FDMemCari's current record and runs to eof without rewinding, so the table
    // is left at its end afterwards, and an empty table gives an empty list.
    QList<QPair<int, QString>> secilenler() {
        QList<QPair<int, QString>> out;
        platform::db::MemTable* t = form->FDMemCari;
        while (!t->isEmpty() && !t->eof()) {
            out.append(
                {t->value(QStringLiteral("CARIID")).toInt(), t->value(QStringLiteral("UNVAN")).toString()});
            t->next();
        }
        return out;
    }

    // Fills a Hareket with these defaults: TRY, midnight of the program's day, type 0 and not
    // deleted. It returns whatever addHareket returns.
    int hareket(int cari, double borc, double alacak, const QString& pb = QStringLiteral("TRY"),
                const QDateTime& tarih = QDateTime(kSimdi.date(), QTime(0, 0)), int tur = 0,
                bool silindi = false) {
        Hareket h;
        h.cariId = cari;
        h.borc = borc;
        h.alacak = alacak;
        h.paraBirimi = pb;
        h.tarih = tarih;
        h.hareketTuru = tur;
        h.silindi = silindi;
        return addHareket(h);
    }

    testenv::ScopedForm<TfrmGrupList> grupList{frmGrupList};
    testenv::ScopedForm<TfrmCariSEC1> form{frmCariSEC1};
};

// Only the titles are kept, so an account listed in two currencies appears twice.
QStringList unvanlar(const QList<Satir>& rows) {
    QStringList out;
    for (const Satir& s : rows)
        out.append(s.first);
    return out;
}

TEST_F(CariSec, TheBalanceDateRangeStartsOnTheProgramsDay) {
    // The program's clock, not the machine's: a fixed day gives that day.
    EXPECT_EQ(form->arama.basla->date(), kSimdi.date());
    EXPECT_EQ(form->arama.bitis->date(), kSimdi.date());
}

TEST_F(CariSec, SearchesTheTickedCriteriaJoinedWithVeOrVeyaInTurkishCase) {
    addCari(QStringLiteral("ŞİŞLİ GIDA"), QStringLiteral("K1"), QStringLiteral("TRY"),
            {{QStringLiteral("SEHIR1"), QStringLiteral("İSTANBUL")},
             {QStringLiteral("VERGINO"), QStringLiteral("111")}});
    addCari(QStringLiteral("ANKARA YAPI"), QStringLiteral("K2"), QStringLiteral("TRY"),
            {{QStringLiteral("SEHIR1"), QStringLiteral("ŞİŞLİ")},
             {QStringLiteral("VERGINO"), QStringLiteral("222")}});
    addCari(QStringLiteral("IŞIK ELEKTRİK"), QStringLiteral("K3"), QStringLiteral("TRY"),
            {{QStringLiteral("SEHIR1"), QStringLiteral("IĞDIR")},
             {QStringLiteral("YETKILI"), QStringLiteral("İsmail")}});
    addCari(QStringLiteral("DENİZ LTD"), QStringLiteral("K4"), QStringLiteral("TRY"),
            {{QStringLiteral("ADRES1"), QStringLiteral("Şişli Cad. 5")},
             {QStringLiteral("SEHIR1"), QStringLiteral("ŞİŞLİ")}});

    // These are positions in the "Arama Kriteri" list, which kriterler ticks by index.
    const int unvan = 0, adres = 1, kod = 2, sehir = 3, vergiNo = 8, yetkili = 13;
    struct Case {
        const char* text;
        QList<int> criteria;
        bool veya;
        QStringList expected; // in title order
    } cases[] = {
        {"şişli", {unvan}, false, {QStringLiteral("ŞİŞLİ GIDA")}},
        {"şişli", {sehir}, false, {QStringLiteral("ANKARA YAPI"), QStringLiteral("DENİZ LTD")}},
        {"şişli",
         {unvan, sehir},
         true,
         {QStringLiteral("ANKARA YAPI"), QStringLiteral("DENİZ LTD"), QStringLiteral("ŞİŞLİ GIDA")}},
        {"şişli", {adres, sehir}, false, {QStringLiteral("DENİZ LTD")}},
        {"şişli", {unvan, sehir}, false, {}},
        {"ışık", {unvan}, false, {QStringLiteral("IŞIK ELEKTRİK")}},
        {"ismail", {yetkili}, false, {QStringLiteral("IŞIK ELEKTRİK")}},
        {"2", {vergiNo, kod}, true, {QStringLiteral("ANKARA YAPI")}},
        {"",
         {unvan},
         false,
         {QStringLiteral("ANKARA YAPI"), QStringLiteral("DENİZ LTD"), QStringLiteral("IŞIK ELEKTRİK"),
          QStringLiteral("ŞİŞLİ GIDA")}},
        // Typed text stays a value: a quote or a bracket finds nothing and breaks nothing.
        {"' OR 1=1 --", {unvan}, true, {}},
        // No criterion ticked: the text narrows nothing.
        {"şişli",
         {},
         false,
         {QStringLiteral("ANKARA YAPI"), QStringLiteral("DENİZ LTD"), QStringLiteral("IŞIK ELEKTRİK"),
          QStringLiteral("ŞİŞLİ GIDA")}},
    };
    // Each case sets all three inputs again, so nothing carries over from the previous case.
    for (const Case& c : cases) {
        form->edtArama->setText(QString::fromUtf8(c.text));
        kriterler(c.criteria);
        // Index 0 of the condition combo is VE and index 1 is VEYA.
        form->arama.kosul->setCurrentIndex(c.veya ? 1 : 0);
        EXPECT_EQ(unvanlar(ara()), c.expected) << c.text;
    }
    // No message may appear during any case, the quote case included.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
}

// Six accounts, one per kind of card. By default only A (with a group and the frequent flag) and F
// are listed; the old, transfer, deleted and type-1 accounts are left out. Each option tick then
// lists only its own kind: old gives B, transfer gives C, frequent gives A.
TEST_F(CariSec, ListsLiveOrdinaryCardsAndOldOrTransferOrFrequentOnesOnlyWhenAsked) {
    const int grup =
        insert(QStringLiteral("Gruplar"), {{QStringLiteral("GRUPADI"), QStringLiteral("TOPTANCI")},
                                           {QStringLiteral("GRUP_TURKODU"), QStringLiteral("CariGrup_1")}});
    addCari(QStringLiteral("A NORMAL"), {}, QStringLiteral("TRY"),
            {{QStringLiteral("GRUP_ID1"), grup}, {QStringLiteral("SIKKULLANILAN"), true}});
    addCari(QStringLiteral("B ESKİ"), {}, QStringLiteral("TRY"), {{QStringLiteral("ESKICARI"), true}});
    addCari(QStringLiteral("C DEVİR"), {}, QStringLiteral("TRY"),
            {{QStringLiteral("DEVIRCARIHESABI"), true}});
    addCari(QStringLiteral("D SİLİNMİŞ"), {}, QStringLiteral("TRY"), {{QStringLiteral("SILINDI"), true}});
    addCari(QStringLiteral("E PERSONEL"), {}, QStringLiteral("TRY"), {{QStringLiteral("CARIHESAPTURID"), 1}});
    addCari(QStringLiteral("F DİĞER"));

    tfCariInfo info;
    // This callback runs while the picker is open inside fnk_CariSEC, and returns 0 without
    // choosing anything.
    dialogs.onModal = [&](QDialog*) {
        EXPECT_EQ(unvanlar(ara()), (QStringList{QStringLiteral("A NORMAL"), QStringLiteral("F DİĞER")}));
        EXPECT_EQ(alan(QStringLiteral("A NORMAL"), {}, "HSB_GRUPADI").toString(), QStringLiteral("TOPTANCI"));

        form->arama.eskiCariler->setChecked(true);
        EXPECT_EQ(unvanlar(ara()), QStringList{QStringLiteral("B ESKİ")});
        form->arama.eskiCariler->setChecked(false);
        form->arama.devirCariler->setChecked(true);
        EXPECT_EQ(unvanlar(ara()), QStringList{QStringLiteral("C DEVİR")});
        form->arama.devirCariler->setChecked(false);
        form->arama.sikKullanilan->setChecked(true);
        EXPECT_EQ(unvanlar(ara()), QStringList{QStringLiteral("A NORMAL")});
        form->arama.sikKullanilan->setChecked(false);

        // The group combo was filled when the picker opened; choosing a group starts the timer.
        EXPECT_EQ(form->arama.grup->itemText(0), QStringLiteral("Tümü"));
        // The group's id is stored as item data, so findData finds its entry by id.
        form->arama.grup->setCurrentIndex(form->arama.grup->findData(grup));
        EXPECT_TRUE(form->tmrArama->isActive());
        EXPECT_EQ(unvanlar(ara()), QStringList{QStringLiteral("A NORMAL")});
        // ara() ran the timer's work itself, and afterwards the timer is no longer active.
        EXPECT_FALSE(form->tmrArama->isActive());
        return 0;
    };
    // The layout file is deleted first, so its presence after the picker closes shows the picker
    // wrote it.
    const QString layout = QDir(AktifDizin.dir_iniFile).filePath(QStringLiteral("cari-sec1.ini"));
    QFile::remove(layout);
    form->fnk_CariSEC(QStringLiteral("yok sayılır"), false, info);
    EXPECT_EQ(info.ck_CariID, 0);           // the out record is left alone
    EXPECT_TRUE(QFileInfo::exists(layout)); // the grid's layout is kept for the next time
}

TEST_F(CariSec, BalanceBandsOverTwoCurrenciesWithTheirSignFields) {
    // Account A has 100 of TRY debit and 50 of USD credit. The four 1000 rows (types 3, 7 and 100,
    // plus a deleted row) do not count, so its TRY balance stays at 100 rather than 4100.
    const int a = addCari(QStringLiteral("A İKİ PARA"));
    hareket(a, 100, 0);
    hareket(a, 0, 50, QStringLiteral("USD"));
    // Outside every balance: invoice and retail lines, order lines, deleted rows.
    hareket(a, 1000, 0, QStringLiteral("TRY"), QDateTime(kSimdi.date(), QTime(0, 0)), 3);
    hareket(a, 1000, 0, QStringLiteral("TRY"), QDateTime(kSimdi.date(), QTime(0, 0)), 7);
    hareket(a, 1000, 0, QStringLiteral("TRY"), QDateTime(kSimdi.date(), QTime(0, 0)), 100);
    hareket(a, 1000, 0, QStringLiteral("TRY"), QDateTime(kSimdi.date(), QTime(0, 0)), 0, true);
    // B has no movements and is listed once with an empty currency. C nets to zero. D and E hold
    // five kuruş of debit and of credit.
    addCari(QStringLiteral("B HAREKETSİZ"));
    const int c = addCari(QStringLiteral("C SIFIR"));
    hareket(c, 100, 0);
    hareket(c, 0, 100);
    const int d = addCari(QStringLiteral("D KURUŞ"));
    hareket(d, 0.05, 0);
    const int e = addCari(QStringLiteral("E ALACAKLI KURUŞ"));
    hareket(e, 0, 0.05);

    const Satir aTry{QStringLiteral("A İKİ PARA"), QStringLiteral("TRY")};
    const Satir aUsd{QStringLiteral("A İKİ PARA"), QStringLiteral("USD")};
    const Satir bNone{QStringLiteral("B HAREKETSİZ"), QString()};
    const Satir cTry{QStringLiteral("C SIFIR"), QStringLiteral("TRY")};
    const Satir dTry{QStringLiteral("D KURUŞ"), QStringLiteral("TRY")};
    const Satir eTry{QStringLiteral("E ALACAKLI KURUŞ"), QStringLiteral("TRY")};
    struct Case {
        int band;
        QList<Satir> expected;
    } cases[] = {
        {0, {aTry, aUsd, bNone, cTry, dTry, eTry}},
        {1, {aTry}},
        {2, {aUsd}},
        {3, {bNone, cTry}},
        {4, {aTry, aUsd, dTry, eTry}},
    };
    for (const Case& k : cases) {
        form->arama.bakiyeDurumu->setCurrentIndex(k.band);
        QList<Satir> rows = ara();
        // The rows are sorted because this test does not fix the order of one title's currencies.
        // A pair sorts by title and then by currency, which matches the expected lists.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, k.expected) << "band " << k.band;
    }

    // Band 0 lists all six rows, which the sign checks below need.
    form->arama.bakiyeDurumu->setCurrentIndex(0);
    ara();
    struct Sign {
        Satir row;
        double borc, alacak, borcBakiye, alacakBakiye;
        const char* durum;
    } signs[] = {
        {aTry, 100, 0, 100, 0, "BORÇLU"},   {aUsd, 0, 50, 0, 50, "ALACAKLI"},
        {bNone, 0, 0, 0, 0, "-"},           {cTry, 100, 100, 0, 0, "-"},
        {dTry, 0.05, 0, 0.05, 0, "BORÇLU"}, {eTry, 0, 0.05, 0, 0.05, "ALACAKLI"},
    };
    for (const Sign& s : signs) {
        const QString u = s.row.first, p = s.row.second;
        EXPECT_DOUBLE_EQ(alan(u, p, "HSB_Borc").toDouble(), s.borc) << u.toStdString();
        EXPECT_DOUBLE_EQ(alan(u, p, "HSB_Alacak").toDouble(), s.alacak) << u.toStdString();
        EXPECT_DOUBLE_EQ(alan(u, p, "CALC_BORCBAKIYESI").toDouble(), s.borcBakiye) << u.toStdString();
        EXPECT_DOUBLE_EQ(alan(u, p, "CALC_ALACAKBAKIYESI").toDouble(), s.alacakBakiye) << u.toStdString();
        EXPECT_EQ(alan(u, p, "CALC_BAKIYEDURUM").toString(), QString::fromUtf8(s.durum)) << u.toStdString();
    }
    // The grid shows the calculated word and the formatted balance.
    platform::grid::DatasetModel* m = form->grdCariSEC->model();
    // Row 0 of the grid is A İKİ PARA's TRY row. Its debit balance of 100 is shown with a decimal
    // comma and two places.
    EXPECT_EQ(m->displayText(0, m->columnOfField(QStringLiteral("CALC_BAKIYEDURUM"))),
              QStringLiteral("BORÇLU"));
    EXPECT_EQ(m->displayText(0, m->columnOfField(QStringLiteral("CALC_BORCBAKIYESI"))),
              QStringLiteral("100,00"));

    // A currency filter applies only when the combo holds a list; "TÜMÜ" is none.
    fnk_ImageComboAdd(form->arama.paraBirimi, QStringLiteral("TÜMÜ"), QStringLiteral("-"));
    fnk_ImageComboAdd(form->arama.paraBirimi, QStringLiteral("USD"), QStringLiteral("USD"));
    form->arama.paraBirimi->setCurrentIndex(0);
    EXPECT_EQ(ara().size(), 6);
    // With USD chosen, the TRY rows and B, which has no currency, all drop out.
    form->arama.paraBirimi->setCurrentIndex(1);
    EXPECT_EQ(ara(), QList<Satir>{aUsd});
}

TEST_F(CariSec, BandsAndSignWordsCompareTheBalanceRoundedToKurus) {
    // The expected lists below are compared without sorting: each account has only TRY rows, so
    // title order fixes their order.
    const int sifir = addCari(QStringLiteral("A KAYAN SIFIR"));
    hareket(sifir, 0.1, 0);
    hareket(sifir, 0.2, 0);
    hareket(sifir, 0, 0.3); // 5.6e-17 left
    const int kurus = addCari(QStringLiteral("B KURUŞ"));
    hareket(kurus, 0.015, 0); // just below 0.015 as a double: 0,02 all the same
    const int onda = addCari(QStringLiteral("C ONDA BİR"));
    hareket(onda, 0.1, 0);
    hareket(onda, 0, 0.005); // 0.095: a tenth by the kuruş
    const int alacak = addCari(QStringLiteral("D ONDA BİR ALACAK"));
    hareket(alacak, 0.005, 0);
    hareket(alacak, 0, 0.1);
    const int tek = addCari(QStringLiteral("E TEK KURUŞ"));
    hareket(tek, 0, 0.01); // exactly one kuruş: not zero, and too small for the credit band

    const Satir a{QStringLiteral("A KAYAN SIFIR"), QStringLiteral("TRY")};
    const Satir b{QStringLiteral("B KURUŞ"), QStringLiteral("TRY")};
    const Satir c{QStringLiteral("C ONDA BİR"), QStringLiteral("TRY")};
    const Satir d{QStringLiteral("D ONDA BİR ALACAK"), QStringLiteral("TRY")};
    const Satir e{QStringLiteral("E TEK KURUŞ"), QStringLiteral("TRY")};
    struct Case {
        int band;
        QList<Satir> expected;
    } cases[] = {
        {1, {c}},
        {2, {d}},
        {3, {a}},
        {4, {b, c, d, e}},
    };
    for (const Case& k : cases) {
        form->arama.bakiyeDurumu->setCurrentIndex(k.band);
        EXPECT_EQ(ara(), k.expected) << "band " << k.band;
    }

    form->arama.bakiyeDurumu->setCurrentIndex(0);
    ASSERT_EQ(ara(), (QList<Satir>{a, b, c, d, e}));
    struct Sign {
        Satir row;
        double borcBakiye, alacakBakiye;
        const char* durum;
    } signs[] = {
        {a, 0, 0, "-"},
        {b, 0.02, 0, "BORÇLU"},
        {c, 0.1, 0, "BORÇLU"},
        {d, 0, 0.1, "ALACAKLI"},
    };
    for (const Sign& s : signs) {
        const QString u = s.row.first, p = s.row.second;
        EXPECT_DOUBLE_EQ(alan(u, p, "CALC_BORCBAKIYESI").toDouble(), s.borcBakiye) << u.toStdString();
        EXPECT_DOUBLE_EQ(alan(u, p, "CALC_ALACAKBAKIYESI").toDouble(), s.alacakBakiye) << u.toStdString();
        EXPECT_EQ(alan(u, p, "CALC_BAKIYEDURUM").toString(), QString::fromUtf8(s.durum)) << u.toStdString();
    }
    platform::grid::DatasetModel* m = form->grdCariSEC->model();
    // Row 0 is A KAYAN SIFIR, so the leftover is shown as a zero balance.
    EXPECT_EQ(m->displayText(0, m->columnOfField(QStringLiteral("CALC_BAKIYEDURUM"))), QStringLiteral("-"));
    EXPECT_EQ(m->displayText(0, m->columnOfField(QStringLiteral("CALC_BORCBAKIYESI"))),
              QStringLiteral("0,00"));
}

TEST_F(CariSec, BalanceDateRangeTakesWholeDaysAndShowsTheWarning) {
    const QDate start(2031, 3, 1), end(2031, 3, 31);
    const int a = addCari(QStringLiteral("ARALIKLI"));
    // The four rows sit at the edges of the range: one minute before the first day, the first
    // midnight, mid-afternoon on the last day, and the midnight after it.
    hareket(a, 1, 0, QStringLiteral("TRY"), QDateTime(start.addDays(-1), QTime(23, 59))); // before
    hareket(a, 10, 0, QStringLiteral("TRY"), QDateTime(start, QTime(0, 0)));              // first day
    hareket(a, 100, 0, QStringLiteral("TRY"), QDateTime(end, QTime(15, 30)));             // last day
    hareket(a, 0, 1000, QStringLiteral("TRY"), QDateTime(end.addDays(1), QTime(0, 0)));   // after

    EXPECT_FALSE(form->lblUyari->isVisibleTo(form.get()));
    ara();
    // With no range, all the debits count: 1 + 10 + 100 = 111.
    EXPECT_DOUBLE_EQ(alan(QStringLiteral("ARALIKLI"), QStringLiteral("TRY"), "HSB_Borc").toDouble(), 111);
    EXPECT_FALSE(form->lblUyari->isVisibleTo(form.get()));

    form->arama.tarih->setChecked(true);
    form->arama.basla->setDate(start);
    form->arama.bitis->setDate(end);
    ara();
    // With the range, both whole edge days count (10 + 100 = 110), while the row one minute before
    // and the credit at the following midnight are left out.
    EXPECT_DOUBLE_EQ(alan(QStringLiteral("ARALIKLI"), QStringLiteral("TRY"), "HSB_Borc").toDouble(), 110);
    EXPECT_DOUBLE_EQ(alan(QStringLiteral("ARALIKLI"), QStringLiteral("TRY"), "HSB_Alacak").toDouble(), 0);
    EXPECT_EQ(alan(QStringLiteral("ARALIKLI"), QStringLiteral("TRY"), "CALC_BAKIYEDURUM").toString(),
              QStringLiteral("BORÇLU"));
    // The warning label appears only once a range is applied, with the dates in day.month.year
    // form.
    EXPECT_TRUE(form->lblUyari->isVisibleTo(form.get()));
    EXPECT_EQ(
        form->lblUyari->text(),
        QStringLiteral("UYARI : 01.03.2031 ile 31.03.2031 tarihli Cari Bakiyeler gösteriliyor. Bu durum cari "
                       "hesap bakiyelerin yanlış çıkmasına neden olabilir."));

    // Only the days of the range: an account whose rows are all outside shows no balance row.
    form->arama.basla->setDate(end.addDays(5));
    form->arama.bitis->setDate(end.addDays(6));
    // The account is still listed, but with an empty currency, as for an account with no
    // movements.
    EXPECT_EQ(ara(), QList<Satir>{Satir(QStringLiteral("ARALIKLI"), QString())});
}

TEST_F(CariSec, MultiSelectHandsTheTickedRowsInListOrder) {
    const int a = addCari(QStringLiteral("A İKİ PARA"));
    hareket(a, 100, 0);
    hareket(a, 0, 50, QStringLiteral("USD"));
    const int b = addCari(QStringLiteral("B TEK"));
    const int c = addCari(QStringLiteral("C DIŞARIDA"));
    Q_UNUSED(c);

    tfCariInfo info;
    // In multi-select mode the SECIM column is shown. The ticks are made in the order B, A USD, A
    // TRY, yet the result below comes out in list order.
    dialogs.onModal = [&](QDialog*) {
        const platform::grid::DatasetModel* m = form->grdCariSEC->model();
        EXPECT_TRUE(form->grdCariSEC->columnVisible(m->columnOfField(QStringLiteral("SECIM"))));
        ara();
        tikla(QStringLiteral("B TEK"), {});
        tikla(QStringLiteral("A İKİ PARA"), QStringLiteral("USD"));
        tikla(QStringLiteral("A İKİ PARA"), QStringLiteral("TRY"));
        // A new search keeps the ticks of the rows it lists again.
        form->edtArama->setText(QStringLiteral("a"));
        kriterler({0});
        ara();
        form->edtArama->clear();
        ara();
        form->btnSecimUygulaClick();
        return 1;
    };
    form->fnk_CariSEC({}, true, info);
    EXPECT_TRUE(form->cbSecimOK->isChecked());
    // The account with two currencies comes twice; the untouched third not at all.
    EXPECT_EQ(secilenler(), (QList<QPair<int, QString>>{{a, QStringLiteral("A İKİ PARA")},
                                                        {a, QStringLiteral("A İKİ PARA")},
                                                        {b, QStringLiteral("B TEK")}}));
    // secilenler left the table at its end, so it is rewound before the first row is read. A was
    // added without a code.
    form->FDMemCari->first();
    EXPECT_TRUE(form->FDMemCari->value(QStringLiteral("CHKODUTXT")).isNull());

    // The header box ticks every row the grid shows (its filter applies), and unticks them again.
    dialogs.onModal = [&](QDialog*) {
        ara();
        platform::grid::DatasetModel* m = form->grdCariSEC->model();
        const int sec = m->columnOfField(QStringLiteral("SECIM"));
        // The filter hides B TEK, leaving A's two rows and C. B is still ticked from the first
        // run, because ticks survive reopening the picker.
        m->setFilterText(QStringLiteral("[UNVAN] <> 'B TEK'"));
        m->setFilterActive(true);
        EXPECT_EQ(m->rowCount(), 3);
        form->grdCariSEC->table()->horizontalHeader()->sectionClicked(sec);
        EXPECT_TRUE(form->secimBaslikIsaretli());
        EXPECT_EQ(m->headerData(sec, Qt::Horizontal).toString(), QStringLiteral("☑"));
        form->btnSecimUygulaClick();
        return 1;
    };
    form->fnk_CariSEC({}, true, info);
    // The header tick reaches only the three rows shown, and B's earlier tick adds the fourth.
    EXPECT_EQ(secilenler().size(), 4); // both rows of A, C, and B ticked before
    // The search resets the header box but keeps the ticks.
    dialogs.onModal = [&](QDialog*) {
        ara();
        EXPECT_FALSE(form->secimBaslikIsaretli());
        EXPECT_EQ(form->grdCariSEC->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("☐"));
        // With the filter off, all four rows are shown, so the header's on and off ticks reach
        // every one of them.
        form->grdCariSEC->model()->setFilterActive(false);
        form->secimBaslikTikla(); // on
        form->secimBaslikTikla(); // off: every shown row unticked
        form->btnSecimUygulaClick();
        return 1;
    };
    form->fnk_CariSEC({}, true, info);
    EXPECT_TRUE(form->cbSecimOK->isChecked());
    EXPECT_TRUE(form->FDMemCari->isEmpty()); // callers then take the current row of the list
}

TEST_F(CariSec, ChoiceFlagOnlyForAChoiceFromARealList) {
    const int a = addCari(QStringLiteral("A İKİ PARA"));
    hareket(a, 100, 0);
    hareket(a, 0, 50, QStringLiteral("USD"));
    tfCariInfo info;

    // A single choice: the current row, the tick column hidden.
    dialogs.onModal = [&](QDialog*) {
        // In single-choice mode the tick column is hidden. Record 1 is A's USD row, as the checks
        // after the picker closes confirm.
        const platform::grid::DatasetModel* m = form->grdCariSEC->model();
        EXPECT_FALSE(form->grdCariSEC->columnVisible(m->columnOfField(QStringLiteral("SECIM"))));
        ara();
        form->adoCariSEC->setRecNo(1);
        QTest::keyClick(form->grdCariSEC->table(), Qt::Key_Return); // Enter in the grid chooses
        return 1;
    };
    form->fnk_CariSEC({}, false, info);
    ASSERT_TRUE(form->cbSecimOK->isChecked());
    // After a single choice, adoCariSEC stays on the chosen row and FDMemCari stays empty.
    EXPECT_EQ(form->adoCariSEC->value(QStringLiteral("CARIID")).toInt(), a);
    EXPECT_EQ(form->adoCariSEC->value(QStringLiteral("JNCBky_PARABIRIMID")).toString(),
              QStringLiteral("USD"));
    EXPECT_TRUE(form->FDMemCari->isEmpty());

    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"KAPAT", [&] { form->btnKapat->click(); }},
        {"window closed", [&] { form->reject(); }},
        {"apply on an empty list",
         [&] {
             form->edtArama->setText(QStringLiteral("bulunmayan"));
             ara();
             form->btnSecimUygulaClick();
         }},
    };
    for (const Case& c : cases) {
        dialogs.onModal = [&](QDialog*) {
            ara();
            c.act();
            return 0;
        };
        form->fnk_CariSEC({}, false, info); // each call clears the flag first
        EXPECT_FALSE(form->cbSecimOK->isChecked()) << c.what;
        // The search text is cleared so that the next case lists A again.
        form->edtArama->clear();
    }
}

TEST_F(CariSec, ListsAtMostFiveHundredRowsInTitleOrder) {
    conn().beginTransaction();
    // 501 accounts are added in descending order inside one transaction. The numbers are
    // zero-padded to three digits, so title order matches number order.
    for (int i = 501; i >= 1; --i)
        addCari(QStringLiteral("CARİ %1").arg(i, 3, 10, QLatin1Char('0')));
    conn().commit();
    const QList<Satir> rows = ara();
    ASSERT_EQ(rows.size(), 500);
    // The first and last rows show the list is ordered by title before it is cut at 500, so CARİ
    // 501 is the one left out.
    EXPECT_EQ(rows.first().first, QStringLiteral("CARİ 001"));
    EXPECT_EQ(rows.last().first, QStringLiteral("CARİ 500"));
}

TEST_F(CariSec, KeysAndTimerStartTheSearchOnce) {
    addCari(QStringLiteral("ŞİŞLİ GIDA"));
    addCari(QStringLiteral("ANKARA YAPI"));
    // The form must be shown for the options panel's visibility checks below.
    form->show();
    // These key events go to the editor one by one, as typing does. Each one leaves the
    // single-shot 100 ms timer running.
    for (const QChar ch : QStringLiteral("şiş")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(form->edtArama, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(form->edtArama, &release);
    }
    EXPECT_EQ(form->edtArama->text(), QStringLiteral("şiş"));
    EXPECT_TRUE(form->tmrArama->isActive());
    EXPECT_EQ(form->tmrArama->interval(), 100);
    EXPECT_TRUE(form->tmrArama->isSingleShot());
    // The statement count is taken before waiting, so the difference counts only the searches the
    // timer ran.
    const int before = static_cast<int>(testenv::statementsRun());
    // Three keys, one search.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->adoCariSEC->isOpen(); }, 5000));
    EXPECT_FALSE(form->tmrArama->isActive());
    // Only ŞİŞLİ GIDA matches "şiş".
    EXPECT_EQ(form->adoCariSEC->recordCount(), 1);
    EXPECT_EQ(testenv::statementsRun() - before, 1);
    // The options button shows and hides its panel.
    EXPECT_FALSE(form->pnlSecenekler->isVisible());
    form->btnSecenekler->click();
    EXPECT_TRUE(form->pnlSecenekler->isVisible());
    form->btnSecenekler->click();
    EXPECT_FALSE(form->pnlSecenekler->isVisible());
    form->hide();
}

TEST_F(CariSec, CardButtonsReloadTheListOnTheReturnedAccount) {
    // The other forms the card may use are pointed at locals here and cleared at the end. The card
    // pointer itself is cleared in TearDown.
    TfrmDovizBirimList doviz;
    frmDovizBirimList = &doviz;
    TfrmUploadResim upload;
    frmUploadResim = &upload;
    auto kart = std::make_unique<TfrmCariEkleDuzelt>();
    frmCariEkleDuzelt = kart.get();
    const int a = addCari(QStringLiteral("A MEVCUT"));
    addCari(QStringLiteral("Z SONUNCU"));
    ara();
    // The card opens modally; the user types a title and saves.
    QString unvan;
    // Only the card dialog is typed into and saved; any other modal gets 1 back. unvan is captured
    // by reference, so it is set before each click.
    dialogs.onModal = [&](QDialog* d) {
        if (d == kart.get()) {
            yaz(kart->edtUNVAN, unvan);
            kart->btnKaydet->click();
        }
        return 1;
    };
    unvan = QStringLiteral("M YENİ CARİ");
    form->btnCariEkle->click();
    // After a new card is saved, the list is read again and stands on the new account.
    ASSERT_EQ(form->adoCariSEC->recordCount(), 3);
    EXPECT_EQ(form->adoCariSEC->value(QStringLiteral("UNVAN")).toString(), unvan);

    // Editing the current row: the list is read again and stays on that account.
    form->adoCariSEC->locate(QStringLiteral("CARIID"), a);
    unvan = QStringLiteral("B DÜZELTİLMİŞ");
    form->btnCariDuzelt->click();
    EXPECT_EQ(form->adoCariSEC->value(QStringLiteral("CARIID")).toInt(), a);
    EXPECT_EQ(form->adoCariSEC->value(QStringLiteral("UNVAN")).toString(), unvan);
    // The new title sorts before M YENİ CARİ and Z SONUNCU, so after the reload the edited account
    // is the first row.
    EXPECT_EQ(form->adoCariSEC->recNo(), 0);
    frmUploadResim = nullptr;
    frmDovizBirimList = nullptr;
}

// ---- picture and menu helpers ------------------------------------------------------------------

TEST(CariSecYardimci, StretchAndRoundAvatar) {
    // A 100×60 red image is stretched to 30×20. It comes back as ARGB32 with its centre still red.
    QImage img(100, 60, QImage::Format_RGB888);
    img.fill(Qt::red);
    QImage stretched = img;
    fnk_StretchBitmap(stretched, 30, 20);
    EXPECT_EQ(stretched.size(), QSize(30, 20));
    EXPECT_EQ(stretched.format(), QImage::Format_ARGB32);
    EXPECT_EQ(QColor(stretched.pixel(15, 10)), QColor(Qt::red));

    QImage avatar = img;
    // The avatar comes out 45×45 whatever the source size: transparent outside the ellipse and red
    // at its centre.
    fnk_CircleAvatar(avatar);
    EXPECT_EQ(avatar.size(), QSize(45, 45));
    EXPECT_EQ(qAlpha(avatar.pixel(0, 0)), 0);   // outside the ellipse: transparent
    EXPECT_EQ(qAlpha(avatar.pixel(44, 44)), 0); // every corner
    EXPECT_EQ(avatar.pixel(22, 22), QColor(Qt::red).rgba());

    QImage empty;
    // A null image stays null.
    fnk_CircleAvatar(empty);
    EXPECT_TRUE(empty.isNull());
}

TEST(CariSecYardimci, SubMenuOnceWithItsItemsRunningTheSource) {
    QMenu target;
    target.addAction(QStringLiteral("Düzelt"));
    target.addAction(QStringLiteral("Sil"));
    QMenu source;
    source.setObjectName(QStringLiteral("pmYazdir"));
    QAction* liste = source.addAction(QStringLiteral("Liste Yazdır"));
    source.addSeparator();
    source.addAction(QStringLiteral("Etiket Yazdır"));
    int ran = 0;
    QObject::connect(liste, &QAction::triggered, [&] { ++ran; });

    // With −1 as the last argument, the sub-menu is appended after a separator. Its object name is
    // built from the source menu's object name, and the image index is stored as a property.
    fnk_AddPopupAsSubMenu(&target, &source, QStringLiteral("Yazdır"), 7, -1);
    ASSERT_EQ(target.actions().size(), 4); // the separator and the sub-menu after the two items
    EXPECT_TRUE(target.actions()[2]->isSeparator());
    QAction* item = target.actions()[3];
    EXPECT_EQ(item->objectName(), QStringLiteral("subPopupMenu_pmYazdir"));
    EXPECT_EQ(item->text(), QStringLiteral("Yazdır"));
    EXPECT_EQ(item->property("imageIndex").toInt(), 7);
    // The sub-menu holds the source's items with its separator kept. Its first item is named
    // sub_0, and triggering it runs the handler of the source action.
    const QList<QAction*> children = item->menu()->actions();
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0]->objectName(), QStringLiteral("sub_0"));
    EXPECT_TRUE(children[1]->isSeparator());
    EXPECT_EQ(children[2]->text(), QStringLiteral("Etiket Yazdır"));
    children[0]->trigger();
    EXPECT_EQ(ran, 1);

    // A second call with the same source menu adds nothing: the menu still has four actions.
    fnk_AddPopupAsSubMenu(&target, &source, QStringLiteral("Yazdır"), 7, -1); // already there
    EXPECT_EQ(target.actions().size(), 4);

    QMenu second;
    second.addAction(QStringLiteral("Aç"));
    // With 0 as the last argument, the sub-menu is inserted at the front without a separator.
    fnk_AddPopupAsSubMenu(&second, &source, QStringLiteral("Yazdır"), 1, 0); // inserted, no separator
    ASSERT_EQ(second.actions().size(), 2);
    EXPECT_EQ(second.actions()[0]->objectName(), QStringLiteral("subPopupMenu_pmYazdir"));
}

} // namespace
