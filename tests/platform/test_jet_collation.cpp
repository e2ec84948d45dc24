// The Turkish collation and LIKE on their own: the ASCII fast path must agree with the general
// path, equal means "same letters ignoring case", and the order is the Turkish alphabet.

#include "platform/db/JetCollation.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

namespace jet = platform::db::jet;

namespace {

int cmp(const char* a, const char* b) {
    return jet::turkishCompare(a, b);
}

} // namespace

TEST(JetCollation, EqualIgnoresCaseWithTheTurkishPairs) {
    const std::pair<const char*, const char*> equal[] = {
        {"ankara", "ANKARA"}, {"ılgaz", "ILGAZ"}, {"izmir", "İZMİR"}, {"şişli", "ŞİŞLİ"},
        {"çağrı", "ÇAĞRI"},   {"öğün", "ÖĞÜN"},   {"", ""},           {"a1-b", "A1-B"},
    };
    for (const auto& [a, b] : equal) {
        EXPECT_EQ(cmp(a, b), 0) << a << " / " << b;
        EXPECT_EQ(cmp(b, a), 0) << b << " / " << a;
    }
    const std::pair<const char*, const char*> different[] = {
        {"izmir", "IZMIR"}, {"ılgaz", "ilgaz"}, {"hala", "hâlâ"}, {"abc", "abc "}, {"a", ""},
    };
    for (const auto& [a, b] : different) {
        EXPECT_NE(cmp(a, b), 0) << a << " / " << b;
        EXPECT_EQ(cmp(a, b), -cmp(b, a)) << a << " / " << b;
    }
}

TEST(JetCollation, OrdersByTheTurkishAlphabet) {
    // punctuation before digits before letters; ç after c, ğ after g, ı before i, ö after o, ş after s,
    // ü after u; q, w and x where Windows puts them; other letters after z; an accent weighs less than
    // a letter ("î" before "İ2")
    const std::vector<std::string> expected = {
        " x", "-x", "0", "9", "a", "â", "b", "c", "ç", "d", "e", "é", "g", "ğ", "h", "ı", "I2", "i", "î",
        "İ2", "j",  "o", "ö", "p", "q", "r", "s", "ş", "t", "u", "ü", "v", "w", "x", "y", "z",  "ß", "α",
    };
    std::vector<std::string> shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    std::stable_sort(shuffled.begin(), shuffled.end(), [](const std::string& a, const std::string& b) {
        return jet::turkishCompare(a, b) < 0;
    });
    EXPECT_EQ(shuffled, expected);
    EXPECT_LT(cmp("Cem", "Çiçek"), 0);
    EXPECT_LT(cmp("Çiçek", "Deniz"), 0);
    EXPECT_LT(cmp("ab", "abc"), 0);
    EXPECT_LT(cmp("Ilgaz", "inci"), 0); // I is the capital of ı
    EXPECT_GT(cmp("İnci", "Ilgaz"), 0);
}

TEST(JetCollation, FastPathAgreesWithTheLetterWeights) {
    // the comparison walks bytes while both sides are ASCII; it must order as the weights of the
    // decoded letters do
    auto reference = [](const char* a, const char* b) {
        std::vector<std::uint32_t> wa, wb;
        for (const char32_t c : QString::fromUtf8(a).toUcs4())
            wa.push_back(jet::turkishWeight(c));
        for (const char32_t c : QString::fromUtf8(b).toUcs4())
            wb.push_back(jet::turkishWeight(c));
        return wa < wb ? -1 : (wb < wa ? 1 : 0);
    };
    const char* words[] = {"ADMIN", "admin", "Admİn", "adm", "admş", "b",  "B1",
                           "_x",    "[x]",   "0a",    "a0",  "ış",   "Iş", "iş"};
    for (const char* a : words) {
        for (const char* b : words) {
            const int got = cmp(a, b), want = reference(a, b);
            EXPECT_EQ((got > 0) - (got < 0), want) << a << " / " << b;
        }
    }
}

TEST(JetCollation, LikePatterns) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"%ŞİŞ%", "şişli", true},
        {"%ısp%", "ISPARTA", true},
        {"%isp%", "ISPARTA", false},
        {"a%", "", false},
        {"%", "", true},
        {"", "", true},
        {"_", "ğ", true},
        {"__", "ğ", false},
        {"a%b%c", "aXbYc", true},
        {"a%b%c", "aXbY", false},
        {"%a%a", "aaa", true},
        {"[ç-d]%", "Çay", true},
        {"[!ç]%", "Çay", false},
        {"x[]y", "xy", true},
        {"a[b", "a[b", true},
        {"100!%", "100%", true},
        {"100!%", "1000", false},
        {"*", "abc", false},
        {"?", "a", false},
        {"#", "1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jet::turkishLike(c.pattern, c.text, U'!'), c.match) << c.pattern << " ~ " << c.text;
}

TEST(JetCollation, TurkishCase) {
    EXPECT_EQ(jet::turkishUpper(QStringLiteral("istanbul ılıca çğöşü")),
              QStringLiteral("İSTANBUL ILICA ÇĞÖŞÜ"));
    EXPECT_EQ(jet::turkishLower(QStringLiteral("ISPARTA İZMİR ÇĞÖŞÜ")),
              QStringLiteral("ısparta izmir çğöşü"));
}
