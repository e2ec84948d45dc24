// The check digits of the identity number (TCKN) and the tax number (VKN), and which texts the
// cards warn about.

#include "data/VergiNoKontrol.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* no;
    bool tckn; // tcknGecerli
    bool vkn;  // vknGecerli
    bool uyar; // uyari() is not empty
};

TEST(VergiNoKontrol, CheckDigitsAndWarnings) {
    const Case cases[] = {
        // identity numbers
        {"10000000146", true, false, false},
        {"12345678950", true, false, false},
        {"99999999990", true, false, false},
        {"19090909018", true, false, false}, // the tenth digit's sum is negative before its modulo
        {"12345678951", false, false, true}, // last digit wrong
        {"12345678940", false, false, true}, // tenth digit wrong
        {"11111111111", false, false, true},
        {"01234567890", false, false, true}, // an identity number never starts with 0
        // tax numbers
        {"1234567890", false, true, false},
        {"4840847211", false, true, false},
        {"0000000001", false, true, false}, // a leading 0 is allowed
        {"9999999994", false, true, false},
        {"1234567891", false, false, true},
        {"0000000000", false, false, true},
        {"9999999999", false, false, true},
        // not a number of either length: left to the other checks
        {"", false, false, false},
        {"123456789", false, false, false},
        {"123456789012", false, false, false},
        {"12345678A0", false, false, false},
        {"1234 567890", false, false, false},
        {"١٢٣٤٥٦٧٨٩٠", false, false, false}, // other digits than 0-9
    };
    for (const Case& c : cases) {
        const QString no = QString::fromUtf8(c.no);
        SCOPED_TRACE(c.no);
        EXPECT_EQ(verginokontrol::tcknGecerli(no), c.tckn);
        EXPECT_EQ(verginokontrol::vknGecerli(no), c.vkn);
        EXPECT_EQ(!verginokontrol::uyari(no).isEmpty(), c.uyar);
    }
}

TEST(VergiNoKontrol, TheWarningNamesTheNumberAndItsKindAndBlanksAroundDoNotCount) {
    EXPECT_EQ(verginokontrol::uyari(QStringLiteral(" 1234567891 ")),
              QStringLiteral("Vergi No 1234567891 geçerli görünmüyor (kontrol hanesi tutmuyor).\r"
                             "Numarayı kontrol edin; kayıt yine de yapılacak."));
    EXPECT_EQ(verginokontrol::uyari(QStringLiteral("12345678951")),
              QStringLiteral("T.C. Kimlik No 12345678951 geçerli görünmüyor (kontrol hanesi tutmuyor).\r"
                             "Numarayı kontrol edin; kayıt yine de yapılacak."));
    EXPECT_TRUE(verginokontrol::uyari(QStringLiteral(" 1234567890\t")).isEmpty());
}

} // namespace
