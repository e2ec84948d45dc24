// The monthly account report through its real dataset on the test database: the year list, the
// criteria of its search panel, and its printed report.

#include "accounts/forms/frmCariAylikRapor1.h"
#include "data/common/zvk_fonk.h"
#include "platform/report/Report.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <set>

namespace {

using namespace accountstest;

// The currency list and print-design forms are made before each test and destroyed after the
// report form, in reverse order.
class CariAylikRapor1Test : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The Turkish locale gives the report its dot thousands separator and comma decimals, as
        // in "1.234,50".
        fnk_SetTurkishLocale();
        m_doviz.make();
        m_yazdir.make();
    }
    void TearDown() override {
        form.reset();
        m_yazdir.reset();
        m_doviz.reset();
        FormsFixture::TearDown();
    }

    // As the menu opens it, then its search timer.
    void ac() {
        // Shows the form as the menu does, then runs the search timer's slot at once instead of
        // waiting for it.
        form.make();
        form->fnk_ShowForm();
        EXPECT_TRUE(form->tmrAramaBaslat->isActive()) << "the show starts the search timer";
        form->tmrAramaBaslatTimer();
    }
    // Years are read from the item data, not the displayed text.
    QList<int> yillar() const {
        QList<int> out;
        for (int i = 0; i < form->lbox_YilSec->count(); ++i)
            out.append(form->lbox_YilSec->itemData(i).toInt());
        return out;
    }
    // Each row becomes "title|currency". The set ignores row order and duplicates, and it stays
    // empty while the query is closed.
    std::set<QString> satirlar() const {
        std::set<QString> out;
        Query* q = form->AdoCariRapor;
        for (int r = 0; q->isOpen() && r < q->recordCount(); ++r)
            out.insert(q->cell(r, q->fieldIndex(QStringLiteral("JNCR_UNVAN"))).toString() + QLatin1Char('|') +
                       q->cell(r, q->fieldIndex(QStringLiteral("PARABIRIMID"))).toString());
        return out;
    }
    // Each movement is a debit at 09:00 on the given day.
    void hareket(int cari, double borc, const QDate& gun, const QString& pb = QStringLiteral("TRY")) {
        Hareket h;
        h.cariId = cari;
        h.borc = borc;
        h.paraBirimi = pb;
        h.tarih = QDateTime(gun, QTime(9, 0));
        addHareket(h);
    }

    testenv::ScopedForm<TfrmDovizBirimList> m_doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> m_yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmCariAylikRapor1> form{frmCariAylikRapor1};
};

TEST_F(CariAylikRapor1Test, TheYearListRunsFromThisYearDownToTheOldestData) {
    const int cari = addCari(QStringLiteral("ESKİ VERİ"));
    hareket(cari, 5, QDate(2027, 6, 1));
    hareket(cari, 5, QDate(2031, 2, 1));
    ac();
    // The current year comes first, then the next year, then every year downward to the year of
    // the oldest movement.
    EXPECT_EQ(yillar(), (QList<int>{2031, 2032, 2030, 2029, 2028, 2027}));
    EXPECT_EQ(form->secilenYil(), 2031) << "the current year is selected";
    EXPECT_EQ(form->lbox_YilSec->currentText(), QStringLiteral("2031"));
    EXPECT_EQ(satirlar(), (std::set<QString>{QStringLiteral("ESKİ VERİ|TRY")}));

    // Shown again: the chosen year stays, the list is not doubled.
    form->lbox_YilSec->setCurrentIndex(form->lbox_YilSec->findData(2027));
    // Showing the form again keeps the chosen year and does not add the years a second time.
    form->fnk_ShowForm();
    EXPECT_EQ(yillar().size(), 6);
    EXPECT_EQ(form->secilenYil(), 2027);
}

TEST_F(CariAylikRapor1Test, WithoutDataOnlyThisAndTheNextYear) {
    ac();
    // With no movements, only the current year and the next one are listed.
    EXPECT_EQ(yillar(), (QList<int>{2031, 2032}));
    EXPECT_EQ(form->AdoCariRapor->recordCount(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CariAylikRapor1Test, TheCriteriaAndTheCurrencyNarrowTheRows) {
    // Card A has Bursa as its city and is marked old. Card B has Bursa in its title and is
    // deleted.
    const int a = addCari(
        QStringLiteral("ANKARA GIDA"), QStringLiteral("K-1"), QStringLiteral("TRY"),
        Params{{QStringLiteral("SEHIR1"), QStringLiteral("Bursa")}, {QStringLiteral("ESKICARI"), true}});
    const int b = addCari(QStringLiteral("BURSA YAPI"), QStringLiteral("K-2"), QStringLiteral("TRY"),
                          Params{{QStringLiteral("SILINDI"), true}});
    hareket(a, 10, QDate(2031, 3, 1));
    hareket(a, 20, QDate(2031, 3, 2), QStringLiteral("USD"));
    hareket(b, 30, QDate(2031, 4, 1));
    // An active USD entry lets the currency list offer USD.
    insert(QStringLiteral("DVZ_PARABIRIMLIST"),
           {{QStringLiteral("PARABIRIMID"), QStringLiteral("USD")}, {QStringLiteral("AKTIF"), true}});
    ac();
    EXPECT_TRUE(form->cbCariAdiAra->isChecked());
    EXPECT_EQ(satirlar(),
              (std::set<QString>{QStringLiteral("ANKARA GIDA|TRY"), QStringLiteral("ANKARA GIDA|USD"),
                                 QStringLiteral("BURSA YAPI|TRY")}))
        << "old and deleted cards are listed";

    // "Bursa" is B's title and A's city: with both ticked no card holds both.
    form->EdtAraBul->setText(QStringLiteral("Bursa"));
    // Searching by title alone matches only B.
    form->tmrAramaBaslatTimer();
    EXPECT_EQ(satirlar(), (std::set<QString>{QStringLiteral("BURSA YAPI|TRY")}));
    // With city ticked as well, a row must match on both, and no card does.
    form->cbSehirAra->setChecked(true);
    form->tmrAramaBaslatTimer();
    EXPECT_TRUE(satirlar().empty());
    // With the city search alone, both of A's currency rows come back.
    form->cbCariAdiAra->setChecked(false);
    form->tmrAramaBaslatTimer();
    EXPECT_EQ(satirlar(),
              (std::set<QString>{QStringLiteral("ANKARA GIDA|TRY"), QStringLiteral("ANKARA GIDA|USD")}));

    const int usd = form->lbox_parabirimlist->findData(QStringLiteral("USD"));
    ASSERT_GE(usd, 0);
    // Choosing USD keeps only the USD row among the city matches.
    form->lbox_parabirimlist->setCurrentIndex(usd);
    form->tmrAramaBaslatTimer();
    EXPECT_EQ(satirlar(), (std::set<QString>{QStringLiteral("ANKARA GIDA|USD")}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CariAylikRapor1Test, BothReportsPrintTheMonthsAndTheYear) {
    QDir().mkpath(AktifDizin.dir_Yazdir + QStringLiteral("cari"));
    // The report template is copied into the print folder, where the print path reads it.
    ASSERT_TRUE(
        QFile::copy(testenv::sourceDir() + QStringLiteral("/resources/yazdir/cari/cari-aylik-rapor1.fr3"),
                    AktifDizin.dir_Yazdir + QStringLiteral("cari/cari-aylik-rapor1.fr3")));
    const int cari = addCari(QStringLiteral("RAPOR CARİ"));
    hareket(cari, 1234.5, QDate(2031, 3, 10));
    hareket(cari, 99, QDate(2031, 12, 31));
    ac();
    QStringList texts;
    // The hook collects every page's texts from the preview and returns 1 to close it.
    dialogs.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
            for (int i = 0; i < p->pageCount(); ++i)
                texts += p->report().pageTexts(i);
        return 1;
    };
    // Every report menu must print both amounts, their debit total of 1234.5 + 99 = 1333.50, and
    // the year, and must leave the dataset unfiltered.
    for (const QString& menu : TfrmCariAylikRapor1::raporMenuleri()) {
        texts.clear();
        form->fnk_RaporYazdir(menu);
        const QString all = texts.join(QLatin1Char('\n'));
        EXPECT_TRUE(texts.contains(QStringLiteral("RAPOR CARİ (TRY)"))) << menu.toStdString() << "\n"
                                                                        << all.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("1.234,50"))) << menu.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("99,00"))) << menu.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Top. Borç: 1.333,50"))) << menu.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Yıl: 2031 "))) << menu.toStdString();
        EXPECT_FALSE(form->AdoCariRapor->filtered());
    }
}

} // namespace
