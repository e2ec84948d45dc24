// The running balance per currency: each currency runs on its own in the order given, a null
// amount counts as 0, the sign is the caller's, and the value splits into BORÇ B. / ALACAK B.

#include "accounts/ParaBirimBakiye.h"

#include <gtest/gtest.h>

using parabirimbakiye::Isaret;
using parabirimbakiye::Satir;
using parabirimbakiye::yuruyenBakiye;

namespace {

Satir satir(std::optional<double> giren, std::optional<double> cikan, const char* pb) {
    return Satir{giren, cikan, QString::fromLatin1(pb)};
}

TEST(ParaBirimBakiye, EachCurrencyRunsOnItsOwnAndANullAmountCountsAsZero) {
    const std::vector<Satir> rows{satir(100, 0, "TRY"), satir(std::nullopt, std::nullopt, "TRY"),
                                  satir(50, std::nullopt, "USD"), satir(0, 30, "TRY"),
                                  satir(std::nullopt, 20, "")};
    const auto s = yuruyenBakiye(rows, Isaret::GirenEksiCikan);
    ASSERT_EQ(s.satirlar.size(), rows.size());
    const double expected[] = {100, 100, 50, 70, -20};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(s.satirlar[i].bakiye, expected[i]);
        EXPECT_EQ(s.satirlar[i].paraBirimi, rows[i].paraBirimi);
    }
    // The rows after the null one still run: the pass does not stop there.
    ASSERT_EQ(s.toplamlar.size(), 3);
    EXPECT_EQ(s.toplamlar[0].paraBirimi, QStringLiteral("TRY"));
    EXPECT_DOUBLE_EQ(s.toplamlar[0].bakiye, 70);
    EXPECT_EQ(s.toplamlar[1].paraBirimi, QStringLiteral("USD"));
    EXPECT_EQ(s.toplamlar[2].paraBirimi, QString()) << "a row without a currency keeps its own";
    EXPECT_DOUBLE_EQ(s.toplamlar[2].bakiye, -20);
}

TEST(ParaBirimBakiye, TheSignIsTheCallersAndTheValueSplitsByItsSide) {
    struct Case {
        Isaret isaret;
        double bakiye, borcB, alacakB;
    };
    const std::vector<Satir> rows{satir(40, 0, "TRY"), satir(0, 100, "TRY")};
    for (const Case& c :
         {Case{Isaret::GirenEksiCikan, -60, 0, 60}, Case{Isaret::CikanEksiGiren, 60, 60, 0}}) {
        const auto s = yuruyenBakiye(rows, c.isaret);
        ASSERT_EQ(s.satirlar.size(), 2u);
        EXPECT_DOUBLE_EQ(s.satirlar[1].bakiye, c.bakiye);
        EXPECT_DOUBLE_EQ(s.satirlar[1].borcB, c.borcB);
        EXPECT_DOUBLE_EQ(s.satirlar[1].alacakB, c.alacakB);
    }
    // Zero is on the ALACAK B. side, as 0.
    const auto zero = yuruyenBakiye({satir(10, 10, "TRY")}, Isaret::GirenEksiCikan);
    EXPECT_DOUBLE_EQ(zero.satirlar[0].borcB, 0);
    EXPECT_DOUBLE_EQ(zero.satirlar[0].alacakB, 0);
    EXPECT_TRUE(yuruyenBakiye({}, Isaret::GirenEksiCikan).toplamlar.isEmpty());
}

TEST(ParaBirimBakiye, BalancesCompareWithAToleranceNotAfterRounding) {
    struct Case {
        double tutar, sinir;
        int sonuc;
    };
    const Case cases[] = {
        {0.3 - 0.4, -0.1, 0},    // -0.10000000000000003: floating-point noise
        {-0.104, -0.1, -1},      // shows as -0,10, yet below a tenth
        {-0.1004, -0.1, -1},     // a sub-kuruş amount is no noise
        {-0.0996, -0.1, 1},      // above it
        {-0.1, -0.1, 0},         // the edge itself
        {0.1 + 0.2 - 0.3, 0, 0}, // 5.6e-17
        {0.3 - 0.1 - 0.2, 0, 0}, // -2.8e-17
        {0.001, 0, 1},           // a tenth of a kuruş counts
        {-0.001, 0, -1},         // on the other side too
        {1e12 + 0.01, 1e12, 1},  // a kuruş on a large balance counts
        {1e12 + 1e-4, 1e12, 0},  // far below a kuruş there is noise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tutar << " vs " << c.sinir);
        EXPECT_EQ(parabirimbakiye::karsilastir(c.tutar, c.sinir), c.sonuc);
        EXPECT_EQ(parabirimbakiye::karsilastir(c.sinir, c.tutar), -c.sonuc);
    }
}

TEST(ParaBirimBakiye, ARunningValueWithinTheToleranceOfZeroIsOnNeitherSide) {
    struct Case {
        std::vector<Satir> rows;
        double borcB, alacakB;
    };
    const Case cases[] = {
        {{satir(0.1, 0, "TRY"), satir(0.2, 0, "TRY"), satir(0, 0.3, "TRY")}, 0, 0},
        {{satir(0.3, 0, "TRY"), satir(0, 0.1, "TRY"), satir(0, 0.2, "TRY")}, 0, 0},
        {{satir(0.1, 0, "TRY"), satir(0.2, 0, "TRY"), satir(0, 0.299, "TRY")}, 0.001, 0},
        {{satir(0.1, 0, "TRY"), satir(0, 0.104, "TRY")}, 0, 0.004},
    };
    for (const Case& c : cases) {
        const auto s = yuruyenBakiye(c.rows, Isaret::GirenEksiCikan);
        SCOPED_TRACE(s.satirlar.back().bakiye);
        EXPECT_NEAR(s.satirlar.back().borcB, c.borcB, 1e-12);
        EXPECT_NEAR(s.satirlar.back().alacakB, c.alacakB, 1e-12);
        EXPECT_FALSE(s.satirlar.back().borcB != 0 && s.satirlar.back().alacakB != 0);
        if (c.borcB == 0)
            EXPECT_EQ(s.satirlar.back().borcB, 0.0) << "noise is no debit";
        if (c.alacakB == 0)
            EXPECT_EQ(s.satirlar.back().alacakB, 0.0) << "noise is no credit";
    }
}

} // namespace
