// The two balances of a cash/bank account: the cash balance (payment rows only, split by whole
// payment days) and the list balance (every live row carrying the account), on the real database.

#include "accounts/KasaBakiye.h"
#include "platform/Error.h"
#include "tests/accounts/KasaFixture.h"

using namespace accountstest;
using kasabakiye::EskiKasaBanka;
using kasabakiye::KasaBankaListeSecim;

namespace {

// Checks the two balance builders of cash/bank accounts: kasaBakiyeSQL, giving a cash balance per
// currency with in, out, left and the amounts before, within and after a range, and
// kasaBankaListeSQL, giving list rows per account and currency. The fixtures add accounts and
// movement rows through KasaFixture, run the built SQL with open(), and read the results either
// into Bakiye values keyed by currency or, through listeSatirlari, as "id|currency|…" strings.
// Every date comes from at(), which fixes the year at 2031, so a month and a day are enough to
// place a row before, inside or after March. A separate fixture-free test checks that search
// columns are limited to card columns.
QDateTime at(int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(2031, month, day), QTime(hour, minute));
}

// These nine fields hold the nine sum columns of one kasaBakiyeSQL row, in the order the tests'
// brace lists give them.
struct Bakiye {
    double giren = 0, cikan = 0, kalan = 0;
    double aralikGiren = 0, aralikCikan = 0;
    double oncekiGiren = 0, oncekiCikan = 0;
    double sonrakiGiren = 0, sonrakiCikan = 0;
};

// Comparing the doubles exactly is enough here because every amount in these tests is a whole
// number.
bool operator==(const Bakiye& a, const Bakiye& b) {
    return a.giren == b.giren && a.cikan == b.cikan && a.kalan == b.kalan && a.aralikGiren == b.aralikGiren &&
           a.aralikCikan == b.aralikCikan && a.oncekiGiren == b.oncekiGiren &&
           a.oncekiCikan == b.oncekiCikan && a.sonrakiGiren == b.sonrakiGiren &&
           a.sonrakiCikan == b.sonrakiCikan;
}

// Lets gtest print both sides of a failed Bakiye comparison in a readable form.
std::ostream& operator<<(std::ostream& os, const Bakiye& b) {
    return os << "in " << b.giren << " out " << b.cikan << " left " << b.kalan << " range " << b.aralikGiren
              << "/" << b.aralikCikan << " before " << b.oncekiGiren << "/" << b.oncekiCikan << " after "
              << b.sonrakiGiren << "/" << b.sonrakiCikan;
}

} // namespace

class KasaBakiyeTest : public KasaFixture {
protected:
    void SetUp() override {
        KasaFixture::SetUp();
        kasa = addKasaBanka(QStringLiteral("ANA KASA"));
        const int baska = addKasaBanka(QStringLiteral("YEDEK KASA"));
        // The fields after the account are in, out, currency and payment date; the optional
        // trailing ones are used below for the USD row, the open-account row and the deleted row.
        addKasaHareket({kasa, 100, 0, QStringLiteral("TRY"), at(2, 28, 10)});          // before
        addKasaHareket({kasa, 200, 0, QStringLiteral("TRY"), at(3, 1, 0)});            // first day, 00:00
        addKasaHareket({kasa, 0, 30, QStringLiteral("TRY"), at(3, 31, 15, 30)});       // last day, 15:30
        addKasaHareket({kasa, 0, 40, QStringLiteral("TRY"), at(4, 1, 0)});             // after
        addKasaHareket({kasa, 1000, 0, QStringLiteral("TRY"), std::nullopt});          // no payment date
        addKasaHareket({kasa, 5000, 0, QStringLiteral("TRY"), at(3, 15), 1, 0, true}); // deleted
        addKasaHareket({kasa, 50, 0, QStringLiteral("USD"), at(3, 10), 2});
        addKasaHareket({kasa, 7, 0, QStringLiteral("TRY"), at(3, 15), 0, 50}); // open account, type 50
        // The 900 goes to a second account and must never appear; bakiye() also checks that every
        // row it reads belongs to kasa.
        addKasaHareket({baska, 900, 0, QStringLiteral("TRY"), at(3, 15)});
    }

    QMap<QString, Bakiye> bakiye(bool tarihFiltre) {
        // The range is given as dates, from 1 March to 31 March, so a row at 15:30 on the last day
        // still falls inside it.
        const QString text = kasabakiye::kasaBakiyeSQL(kasa, tarihFiltre, at(3, 1).date(), at(3, 31).date());
        auto q = open(text);
        QMap<QString, Bakiye> out;
        // Each currency gives one row, and the map keys it by PARABIRIMID so that the keys come
        // back sorted as TRY, USD.
        for (q->first(); !q->eof(); q->next()) {
            EXPECT_EQ(q->value(QStringLiteral("KASABANKAID")).toInt(), kasa);
            auto v = [&](const char* f) { return q->value(QString::fromLatin1(f)).toDouble(); };
            out[q->value(QStringLiteral("PARABIRIMID")).toString()] = {v("GIRENTUTAR"),
                                                                       v("CIKANTUTAR"),
                                                                       v("KALANTUTAR"),
                                                                       v("HSB_GIREN_TARIHARALIK"),
                                                                       v("HSB_CIKAN_TARIHARALIK"),
                                                                       v("HSB_ONCEKIBAKIYEGIREN"),
                                                                       v("HSB_ONCEKIBAKIYECIKAN"),
                                                                       v("HSB_SONRAKIBAKIYEGIREN"),
                                                                       v("HSB_SONRAKIBAKIYECIKAN")};
        }
        return out;
    }

    // Set in SetUp, before any test reads it.
    int kasa = 0;
};

TEST_F(KasaBakiyeTest, aRangeCountsWholePaymentDaysAndTheTotalsEveryDate) {
    const auto rows = bakiye(true);
    ASSERT_EQ(rows.keys(), (QStringList{QStringLiteral("TRY"), QStringLiteral("USD")}));
    // TRY: 28.02 before; 01.03 00:00 and 31.03 15:30 within; 01.04 after; the row without a payment
    // date only in the totals; the deleted row and the open-account row nowhere.
    EXPECT_EQ(rows[QStringLiteral("TRY")], (Bakiye{1300, 70, 1230, 200, 30, 100, 0, 0, 40}));
    // The USD row carries a different payment code (2) and still counts, both in the totals and in
    // the March range.
    EXPECT_EQ(rows[QStringLiteral("USD")], (Bakiye{50, 0, 50, 50, 0, 0, 0, 0, 0}));
}

TEST_F(KasaBakiyeTest, withoutDateFilterTheRangeIsTheTotalAndNothingIsBeforeOrAfter) {
    const auto rows = bakiye(false);
    ASSERT_EQ(rows.keys(), (QStringList{QStringLiteral("TRY"), QStringLiteral("USD")}));
    // Without a date filter the range columns repeat the totals, including the 1000 row that has
    // no payment date.
    EXPECT_EQ(rows[QStringLiteral("TRY")], (Bakiye{1300, 70, 1230, 1300, 70, 0, 0, 0, 0}));
    EXPECT_EQ(rows[QStringLiteral("USD")], (Bakiye{50, 0, 50, 50, 0, 0, 0, 0, 0}));
}

TEST_F(KasaBakiyeTest, theListBalanceCountsEveryLiveRowOfTheAccountWhateverItsPaymentCode) {
    KasaBankaListeSecim secim;
    secim.kasaBankaID = kasa;
    secim.girenCikan = true;
    // With girenCikan set, each line is "id|currency|in|out|left"; setting the account limits the
    // list to kasa, so the 900 row is left out.
    const auto sorgu = kasabakiye::kasaBankaListeSQL(secim);
    auto q = open(sorgu.sql, sorgu.params);
    const QString id = QString::number(kasa);
    // The open-account row (7) counts here; the deleted row does not; no date plays a part.
    EXPECT_EQ(listeSatirlari(*q),
              (QStringList{id + QStringLiteral("|TRY|1307|70|1237"), id + QStringLiteral("|USD|50|0|50")}));
}

// Accounts of every kind and state, and which rows each choice of the list balance gives.
class KasaBankaListeTest : public KasaFixture {
protected:
    // Seeds, per account type, a current account with a code and description, a plain current one,
    // an old one and a deleted one of type 1, plus one of type 2 and one of type 3, each with its
    // own rows.
    void SetUp() override {
        KasaFixture::SetUp();
        k1 = addKasaBanka(QStringLiteral("ANA KASA"), 1, QStringLiteral("TRY"),
                          Params{{QStringLiteral("KASAKODUTXT"), QStringLiteral("K001")},
                                 {QStringLiteral("ACIKLAMA"), QStringLiteral("ANA KASA MERKEZ")}});
        k2 = addKasaBanka(QStringLiteral("YEDEK KASA"), 1, QStringLiteral("TRY"),
                          Params{{QStringLiteral("KASAKODUTXT"), QStringLiteral("K002")}});
        k3 = addKasaBanka(QStringLiteral("ESKİ KASA"), 1, QStringLiteral("TRY"),
                          Params{{QStringLiteral("ESKIKASABANKA"), true}});
        const int k4 = addKasaBanka(QStringLiteral("SİLİNMİŞ KASA"), 1, QStringLiteral("TRY"),
                                    Params{{QStringLiteral("SILINDI"), true}});
        b1 = addKasaBanka(QStringLiteral("ZİRAAT"), 2);
        p1 = addKasaBanka(QStringLiteral("POS HESABI"), 3);
        addKasaHareket({k1, 100, 0, QStringLiteral("TRY"), at(1, 5)});
        addKasaHareket({k1, 0, 30, QStringLiteral("TRY"), std::nullopt});
        // This type-50 row adds 5 to k1's list balance, so k1 has 100+5=105 in and 30 out, leaving
        // 75 in TRY.
        addKasaHareket({k1, 5, 0, QStringLiteral("TRY"), std::nullopt, 0, 50});
        // The deleted 999 row must never be counted.
        addKasaHareket({k1, 999, 0, QStringLiteral("TRY"), at(1, 5), 1, 0, true});
        addKasaHareket({k1, 20, 0, QStringLiteral("USD"), at(1, 6)});
        addKasaHareket({k3, 10, 0, QStringLiteral("TRY"), at(1, 6)});
        // The row on the deleted account k4 never shows, because k4 itself is never listed.
        addKasaHareket({k4, 10, 0, QStringLiteral("TRY"), at(1, 6)});
        addKasaHareket({b1, 500, 0, QStringLiteral("TRY"), at(1, 7), 2});
    }
    // These ids are assigned in SetUp and used by the tests after it runs.
    int k1 = 0, k2 = 0, k3 = 0, b1 = 0, p1 = 0;
};

TEST_F(KasaBankaListeTest, oneRowPerAccountAndCurrencyForEachChoice) {
    enum Hesap { K1, K2, K3, B1, P1 };
    struct Case {
        const char* name;
        int tur;
        EskiKasaBanka eski;
        const char* paraBirimi;
        const char* hareketParaBirimi;
        const char* aranan;
        QStringList kolonlar;
        bool tekHesap;                         // only k1
        QList<std::pair<Hesap, QString>> rows; // account, "currency|in|out|left"
    };
    // A single-column search list holding the account name, reused by the name-search case.
    const QStringList ad{QStringLiteral("KASABANKAADI")};
    const QList<Case> cases{
        {"current cash accounts",
         1,
         EskiKasaBanka::SadeceGuncel,
         "",
         "",
         "",
         {},
         false,
         {{K1, "TRY|105|30|75"}, {K1, "USD|20|0|20"}, {K2, "|0|0|0"}}},
        {"old ones too",
         1,
         EskiKasaBanka::Hepsi,
         "",
         "",
         "",
         {},
         false,
         {{K1, "TRY|105|30|75"}, {K1, "USD|20|0|20"}, {K2, "|0|0|0"}, {K3, "TRY|10|0|10"}}},
        {"only old ones", 1, EskiKasaBanka::SadeceEski, "", "", "", {}, false, {{K3, "TRY|10|0|10"}}},
        {"bank accounts", 2, EskiKasaBanka::SadeceGuncel, "", "", "", {}, false, {{B1, "TRY|500|0|500"}}},
        {"POS accounts", 3, EskiKasaBanka::SadeceGuncel, "", "", "", {}, false, {{P1, "|0|0|0"}}},
        {"a currency hides accounts without it",
         1,
         EskiKasaBanka::SadeceGuncel,
         "USD",
         "",
         "",
         {},
         false,
         {{K1, "USD|20|0|20"}}},
        {"the all-currencies item",
         1,
         EskiKasaBanka::SadeceGuncel,
         "-",
         "",
         "",
         {},
         false,
         {{K1, "TRY|105|30|75"}, {K1, "USD|20|0|20"}, {K2, "|0|0|0"}}},
        {"counting one currency keeps every account",
         1,
         EskiKasaBanka::SadeceGuncel,
         "",
         "TRY",
         "",
         {},
         false,
         {{K1, "TRY|105|30|75"}, {K2, "|0|0|0"}}},
        {"search by name, Turkish case",
         1,
         EskiKasaBanka::SadeceGuncel,
         "",
         "",
         "yedek",
         ad,
         false,
         {{K2, "|0|0|0"}}},
        {"search by code",
         1,
         EskiKasaBanka::SadeceGuncel,
         "",
         "",
         "k001",
         {QStringLiteral("KasaKoduTXT")},
         false,
         {{K1, "TRY|105|30|75"}, {K1, "USD|20|0|20"}}},
        {"every searched column must match",
         1,
         EskiKasaBanka::SadeceGuncel,
         "",
         "",
         "merkez",
         {QStringLiteral("KASABANKAADI"), QStringLiteral("ACIKLAMA")},
         false,
         {}},
        {"one account",
         1,
         EskiKasaBanka::Hepsi,
         "",
         "",
         "",
         {},
         true,
         {{K1, "TRY|105|30|75"}, {K1, "USD|20|0|20"}}},
    };
    // The Hesap labels map to ids only after SetUp has run, so the expected lines are built inside
    // the loop.
    const QMap<Hesap, int> ids{{K1, k1}, {K2, k2}, {K3, k3}, {B1, b1}, {P1, p1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KasaBankaListeSecim secim;
        secim.kasaBankaTuru = c.tur;
        // These three switches are the same in every case; only the filters in Case vary.
        secim.turSifirHaric = true;
        secim.tumKartAlanlari = true;
        secim.girenCikan = true;
        secim.eski = c.eski;
        secim.paraBirimi = QString::fromLatin1(c.paraBirimi);
        secim.hareketParaBirimi = QString::fromLatin1(c.hareketParaBirimi);
        secim.aramaMetni = QString::fromUtf8(c.aranan);
        secim.aramaKolonlari = c.kolonlar;
        secim.kasaBankaID = c.tekHesap ? k1 : 0;
        const auto sorgu = kasabakiye::kasaBankaListeSQL(secim);
        auto q = open(sorgu.sql, sorgu.params);
        QStringList expected;
        // An account with no rows, such as k2 or p1, shows as "id||0|0|0", with an empty currency
        // and zero sums.
        for (const auto& [hesap, rest] : c.rows)
            expected << QString::number(ids[hesap]) + QLatin1Char('|') + rest;
        expected.sort();
        // In "counting one currency keeps every account", k1's USD line is gone but k2 still has
        // its zero line; "merkez" matches only k1's description and not its name, so requiring all
        // columns leaves no rows.
        EXPECT_EQ(listeSatirlari(*q), expected);
    }
}

TEST_F(KasaBankaListeTest, theEntryListsCarryTheElevenColumnsAndTheBalanceOnly) {
    KasaBankaListeSecim secim; // as the payment entry loads it: old accounts included
    // A default choice lists only current and old type-1 accounts: the type-2, type-3 and deleted
    // accounts do not appear.
    const auto sorgu = kasabakiye::kasaBankaListeSQL(secim);
    auto q = open(sorgu.sql, sorgu.params);
    // Without girenCikan there are no in/out columns, so each line is just "id|currency|left", for
    // example 105−30=75 for k1 in TRY.
    EXPECT_FALSE(q->hasField(QStringLiteral("ESKIKASABANKA")));
    EXPECT_FALSE(q->hasField(QStringLiteral("TT_BORCCIKAN")));
    EXPECT_TRUE(q->hasField(QStringLiteral("IBANNO")));
    const QString k1s = QString::number(k1), k3s = QString::number(k3);
    EXPECT_EQ(listeSatirlari(*q),
              (QStringList{k1s + QStringLiteral("|TRY|75"), k1s + QStringLiteral("|USD|20"),
                           QString::number(k2) + QStringLiteral("||0"), k3s + QStringLiteral("|TRY|10")}));
}

TEST(KasaBankaListeSQL, aSearchOnAnythingButACardColumnIsRefused) {
    KasaBankaListeSecim secim;
    secim.aramaMetni = QStringLiteral("x");
    // A column name that carries SQL text is not a card column and makes the builder throw
    // platform::Error.
    secim.aramaKolonlari = {QStringLiteral("KASABANKAADI) OR (1=1")};
    EXPECT_THROW(kasabakiye::kasaBankaListeSQL(secim), platform::Error);
    secim.aramaKolonlari = {QStringLiteral("kasakodutxt")};
    // A lower-case card column is accepted and upper-cased in the clause, and the search text goes
    // in through the :ARANAN parameter.
    EXPECT_TRUE(kasabakiye::kasaBankaListeSQL(secim).sql.contains(
        QStringLiteral("(tblMAIN.KASAKODUTXT) LIKE :ARANAN")));
}
