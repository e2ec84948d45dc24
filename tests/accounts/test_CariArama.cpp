// The account lists with their movement sums (the picker's, the account list's and the statement's
// account pane's statements), opened through the query service on the real schema: a row per account
// and currency in title order, accounts without live movements, several currencies, deleted rows and
// the types no balance counts, the balance bands and the currency filter that decide which cards can
// be listed at all, and the row limit at its edges.

#include "accounts/CariArama.h"
#include "accounts/CariHareketListe.h"
#include "tests/accounts/AccountsFixture.h"

#include <string>

namespace {

using accountstest::AccountsFixture;
using accountstest::kSimdi;
using accountstest::Params;
using accountstest::Query;

class CariArama : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // In title order (Turkish: C, Ç, D, I, İ); the two DELTA cards differ in their id alone.
        alfa = addCari(QStringLiteral("ALFA"));
        hareket(alfa, 100, 0);
        hareket(alfa, 0, 50, QStringLiteral("USD"));
        // None of these counts: deleted, invoice and retail lines, types from 100 on.
        hareket(alfa, 1000, 0, QStringLiteral("TRY"), 0, true);
        hareket(alfa, 1000, 0, QStringLiteral("USD"), 3);
        hareket(alfa, 0, 1000, QStringLiteral("TRY"), 7);
        hareket(alfa, 1000, 0, QStringLiteral("TRY"), 100);
        addCari(QStringLiteral("BETA")); // no movement at all
        const int ceviz = addCari(QStringLiteral("CEVİZ"));
        hareket(ceviz, 40, 0, QStringLiteral("TRY"), 0, true); // only rows that do not count
        hareket(ceviz, 40, 0, QStringLiteral("EUR"), 3);
        const int cinar = addCari(QStringLiteral("ÇINAR"));
        hareket(cinar, 30, 0);
        hareket(cinar, 0, 30);
        const int delta1 = addCari(QStringLiteral("DELTA"));
        hareket(delta1, 1, 0);
        const int delta2 = addCari(QStringLiteral("DELTA"));
        hareket(delta2, 2, 0);
        const int isik = addCari(QStringLiteral("IŞIK"));
        hareket(isik, 0, 10, QStringLiteral("EUR"));
        const int ipek = addCari(QStringLiteral("İPEK"));
        hareket(ipek, 5, 0, QStringLiteral("TRY"), 0, false,
                QDateTime(kSimdi.date().addDays(-40), QTime(15, 30)));
        personel = addCari(QStringLiteral("AAA PERSONEL"), {}, QStringLiteral("TRY"),
                           {{QStringLiteral("CARIHESAPTURID"), 1}});
        hareket(personel, 7, 0);
    }

    void hareket(int cari, double borc, double alacak, const QString& pb = QStringLiteral("TRY"), int tur = 0,
                 bool silindi = false, const QDateTime& tarih = QDateTime(kSimdi.date(), QTime(9, 0))) {
        Hareket h;
        h.cariId = cari;
        h.borc = borc;
        h.alacak = alacak;
        h.paraBirimi = pb;
        h.hareketTuru = tur;
        h.silindi = silindi;
        h.tarih = tarih;
        addHareket(h);
    }

    // The listed rows in list order, one a line: "title|currency|debit|credit", and "|balance" where
    // the list has one. An error of the query service is a failure.
    std::string ac(const QString& sql, const Params& params) {
        Query q;
        q.setConnection(FonkDB->mainConnection());
        q.setSql(sql);
        q.parameters() = params;
        EXPECT_TRUE(FonkDB->fnk_tblOPEN(&q)) << dialogs.messages().join(QLatin1Char('|')).toStdString();
        QStringList out;
        const int kalan = q.fieldIndex(QStringLiteral("HSB_KalanBKY"));
        for (int r = 0; r < q.recordCount(); ++r) {
            QString row = q.cell(r, q.fieldIndex(QStringLiteral("UNVAN"))).toString() + QLatin1Char('|') +
                          q.cell(r, q.fieldIndex(QStringLiteral("JNCBky_PARABIRIMID"))).toString() +
                          QLatin1Char('|') +
                          QString::number(q.cell(r, q.fieldIndex(QStringLiteral("HSB_Borc"))).toDouble()) +
                          QLatin1Char('|') +
                          QString::number(q.cell(r, q.fieldIndex(QStringLiteral("HSB_Alacak"))).toDouble());
            if (kalan >= 0)
                row += QLatin1Char('|') + QString::number(q.cell(r, kalan).toDouble());
            out << row;
        }
        // The two DELTA cards in id order.
        for (int r = 1; r < q.recordCount(); ++r)
            if (q.cell(r, q.fieldIndex(QStringLiteral("UNVAN"))).toString() == QLatin1String("DELTA") &&
                q.cell(r - 1, q.fieldIndex(QStringLiteral("UNVAN"))).toString() == QLatin1String("DELTA"))
                EXPECT_LT(q.cell(r - 1, q.fieldIndex(QStringLiteral("CARIID"))).toInt(),
                          q.cell(r, q.fieldIndex(QStringLiteral("CARIID"))).toInt());
        return satirlar(out);
    }
    static std::string satirlar(const QStringList& rows) {
        return rows.join(QLatin1Char('\n')).toStdString();
    }

    int alfa = 0;
    int personel = 0;
};

TEST_F(CariArama, ThePickerListsARowPerAccountAndCurrencyInEachBand) {
    const QStringList all = {"ALFA|TRY|100|0", "ALFA|USD|0|50",   "BETA||0|0",
                             "CEVİZ||0|0",     "ÇINAR|TRY|30|30", "DELTA|TRY|1|0",
                             "DELTA|TRY|2|0",  "IŞIK|EUR|0|10",   "İPEK|TRY|5|0"};
    struct Case {
        const char* what;
        int band;
        QString paraBirimi;
        bool tarih;
        QStringList expected;
    } cases[] = {
        {"every account", 0, {}, false, all},
        {"debit left", 1, {}, false, {"ALFA|TRY|100|0", "DELTA|TRY|1|0", "DELTA|TRY|2|0", "İPEK|TRY|5|0"}},
        {"credit left", 2, {}, false, {"ALFA|USD|0|50", "IŞIK|EUR|0|10"}},
        {"zero, an account without movements too",
         3,
         {},
         false,
         {"BETA||0|0", "CEVİZ||0|0", "ÇINAR|TRY|30|30"}},
        {"not zero",
         4,
         {},
         false,
         {"ALFA|TRY|100|0", "ALFA|USD|0|50", "DELTA|TRY|1|0", "DELTA|TRY|2|0", "IŞIK|EUR|0|10",
          "İPEK|TRY|5|0"}},
        // The currency drops the accounts without a movement in it.
        {"one currency", 0, QStringLiteral("USD"), false, {"ALFA|USD|0|50"}},
        {"one currency and a band", 2, QStringLiteral("EUR"), false, {"IŞIK|EUR|0|10"}},
        // Movements out of the range leave their account listed without a currency.
        {"the last 30 days",
         0,
         {},
         true,
         {"ALFA|TRY|100|0", "ALFA|USD|0|50", "BETA||0|0", "CEVİZ||0|0", "ÇINAR|TRY|30|30", "DELTA|TRY|1|0",
          "DELTA|TRY|2|0", "IŞIK|EUR|0|10", "İPEK||0|0"}},
        {"the last 30 days, zero", 3, {}, true, {"BETA||0|0", "CEVİZ||0|0", "ÇINAR|TRY|30|30", "İPEK||0|0"}},
    };
    for (const Case& c : cases) {
        cariarama::Filtre f;
        f.bakiyeDurumu = c.band;
        f.paraBirimi = c.paraBirimi;
        f.tarihAraligi = c.tarih;
        f.baslaTarih = kSimdi.date().addDays(-30);
        f.bitisTarih = kSimdi.date();
        Params params;
        const QString sql = cariarama::secimListesiSql(f, params);
        EXPECT_EQ(ac(sql, params), satirlar(c.expected)) << c.what;
    }
}

TEST_F(CariArama, TheRowLimitCountsRowsOfTheListAfterItsBandAndCurrency) {
    struct Case {
        int top;
        int band;
        QString paraBirimi;
        QStringList expected;
    } cases[] = {
        {1, 0, {}, {"ALFA|TRY|100|0|100"}},
        // The limit falls between the two currencies of one account.
        {2, 0, {}, {"ALFA|TRY|100|0|100", "ALFA|USD|0|50|-50"}},
        {3, 0, {}, {"ALFA|TRY|100|0|100", "ALFA|USD|0|50|-50", "BETA||0|0|0"}},
        // Between the two cards of one title.
        {6,
         0,
         {},
         {"ALFA|TRY|100|0|100", "ALFA|USD|0|50|-50", "BETA||0|0|0", "CEVİZ||0|0|0", "ÇINAR|TRY|30|30|0",
          "DELTA|TRY|1|0|1"}},
        // Exactly the rows there are, and more.
        {9,
         0,
         {},
         {"ALFA|TRY|100|0|100", "ALFA|USD|0|50|-50", "BETA||0|0|0", "CEVİZ||0|0|0", "ÇINAR|TRY|30|30|0",
          "DELTA|TRY|1|0|1", "DELTA|TRY|2|0|2", "IŞIK|EUR|0|10|-10", "İPEK|TRY|5|0|5"}},
        {10,
         0,
         {},
         {"ALFA|TRY|100|0|100", "ALFA|USD|0|50|-50", "BETA||0|0|0", "CEVİZ||0|0|0", "ÇINAR|TRY|30|30|0",
          "DELTA|TRY|1|0|1", "DELTA|TRY|2|0|2", "IŞIK|EUR|0|10|-10", "İPEK|TRY|5|0|5"}},
        // A band or a currency decides which cards come first: the first cards by title are not the
        // first rows.
        {2, 1, {}, {"ALFA|TRY|100|0|100", "DELTA|TRY|1|0|1"}},
        {2, 3, {}, {"BETA||0|0|0", "CEVİZ||0|0|0"}},
        {1, 2, {}, {"ALFA|USD|0|50|-50"}},
        {1, 0, QStringLiteral("EUR"), {"IŞIK|EUR|0|10|-10"}},
        {2, 0, QStringLiteral("TRY"), {"ALFA|TRY|100|0|100", "ÇINAR|TRY|30|30|0"}},
        // "-" is no currency.
        {1, 0, QStringLiteral("-"), {"ALFA|TRY|100|0|100"}},
    };
    for (const Case& c : cases) {
        carihareket::PaneFilter f; // the account list: every currency
        f.tumParaBirimleri = true;
        f.sonucSayisi = c.top;
        f.bakiyeDurumu = c.band;
        f.paraBirimi = c.paraBirimi;
        const carihareket::Statement st = carihareket::paneSQL(f);
        EXPECT_EQ(ac(st.sql, st.params), satirlar(c.expected))
            << "TOP " << c.top << " band " << c.band << " " << c.paraBirimi.toStdString();
    }
}

TEST_F(CariArama, TheStatementsPaneCountsTheDefaultCurrencyAlone) {
    struct Case {
        const char* what;
        int cariID;
        int band;
        int top;
        QStringList expected;
    } cases[] = {
        {"every account",
         0,
         0,
         100,
         {"ALFA|TRY|100|0|100", "BETA||0|0|0", "CEVİZ||0|0|0", "ÇINAR|TRY|30|30|0", "DELTA|TRY|1|0|1",
          "DELTA|TRY|2|0|2", "IŞIK||0|0|0", "İPEK|TRY|5|0|5"}},
        {"the first two", 0, 0, 2, {"ALFA|TRY|100|0|100", "BETA||0|0|0"}},
        // An account with movements in another currency alone has a zero balance here.
        {"zero", 0, 3, 100, {"BETA||0|0|0", "CEVİZ||0|0|0", "ÇINAR|TRY|30|30|0", "IŞIK||0|0|0"}},
        {"zero, the first two", 0, 3, 2, {"BETA||0|0|0", "CEVİZ||0|0|0"}},
        {"credit left", 0, 2, 100, {}},
        // An account given: that card alone, whatever its kind; the band still applies.
        {"a staff card given", -1, 0, 100, {"AAA PERSONEL|TRY|7|0|7"}},
        {"a staff card given, credit left", -1, 2, 100, {}},
        {"an account with two currencies given", -2, 0, 100, {"ALFA|TRY|100|0|100"}},
    };
    for (const Case& c : cases) {
        carihareket::PaneFilter f;
        f.cariID = c.cariID == -1 ? personel : c.cariID == -2 ? alfa : 0;
        f.bakiyeDurumu = c.band;
        f.sonucSayisi = c.top;
        f.varsayilanParaBirimi = QStringLiteral("TRY");
        const carihareket::Statement st = carihareket::paneSQL(f);
        EXPECT_EQ(ac(st.sql, st.params), satirlar(c.expected)) << c.what;
    }
}

} // namespace
