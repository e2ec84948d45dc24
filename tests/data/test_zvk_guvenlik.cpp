/*
 * Tests the Base64 helpers and the scrambler. The Base64 tests cover encoding UTF-8 text and raw
 * bytes with a CR LF after every 76 characters, decoding across any line breaks, and rejecting
 * text that is not Base64. The scrambler masks bytes with a running key and packs them into
 * characters of a 64-character alphabet without padding. Its fixture points the installation
 * folder at a temporary folder and can write a settings file there, so scrambleKey() reads its
 * three values from that file or falls back to built-in constants.
 */
#include "data/common/KurulumAyar.h"
#include "data/common/zvk_guvenlik.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Scrambled output may use only these 64 characters, so a padding '=' never appears in it.
const QString kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

TEST(Base64, EncodesUtf8Text) {
    const struct {
        const char* text;
        const char* base64;
    } cases[] = {{"", ""}, {"Şirket", "xZ5pcmtldA=="}, {"Merhaba Dünya", "TWVyaGFiYSBEw7xueWE="}};
    for (const auto& c : cases) {
        EXPECT_EQ(fnk_Base64EncodeUTF8(QString::fromUtf8(c.text)), c.base64) << c.text;
        EXPECT_EQ(fnk_Base64DecodeUTF8(c.base64), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(Base64, BreaksLinesAfterEvery76Characters) {
    // 57 bytes fill exactly 76 characters, so there is no break; 58 bytes need 80 characters,
    // which gives 76, CR LF, then 4 more.
    EXPECT_FALSE(fnk_Base64EncodeUTF8(QString(57, 'a')).contains('\n')); // exactly one full line
    const QString two = fnk_Base64EncodeUTF8(QString(58, 'a'));
    ASSERT_EQ(two.indexOf("\r\n"), 76);
    EXPECT_EQ(two.size(), 76 + 2 + 4);
    // Each ş is two UTF-8 bytes, so 200 of them make 400 bytes and 134 groups of four characters:
    // 536 = 7 × 76 + 4.
    const QStringList lines = fnk_Base64EncodeUTF8(QString(200, QChar(0x15F))).split("\r\n"); // "ş" x 200
    ASSERT_EQ(lines.size(), 8); // 400 bytes -> 536 characters: seven full lines and 4 more
    for (int i = 0; i < lines.size() - 1; ++i)
        EXPECT_EQ(lines[i].size(), 76);
    EXPECT_FALSE(lines.back().isEmpty()); // no break after the last line

    // The second argument limits the input to its first 58 bytes, as the decoded result shows.
    const QByteArray bytes = fnk_Base64EncodeBytes(QByteArray(100, '\xFF'), 58);
    EXPECT_EQ(bytes.indexOf("\r\n"), 76);
    EXPECT_EQ(QByteArray::fromBase64(bytes), QByteArray(58, '\xFF'));
    // Raw bytes are encoded as they are, including a zero byte: two bytes give four characters
    // ending in one '='.
    EXPECT_EQ(fnk_Base64EncodeBytes(QByteArray("\0\x01", 2)), "AAE=");
}

// Decoding ignores CR LF breaks, LF-only breaks, a trailing newline, or no breaks at all.
TEST(Base64, DecodesAcrossAnyLineBreaksAndRoundTripsTurkishText) {
    const QString text = QString::fromUtf8("Gökçe Şahin, İstanbul; ığüşöç ĞÜŞİÖÇ — ").repeated(5);
    const QString encoded = fnk_Base64EncodeUTF8(text);
    EXPECT_EQ(fnk_Base64DecodeUTF8(encoded), text);
    QString lfOnly = encoded;
    lfOnly.replace("\r\n", "\n");
    EXPECT_EQ(fnk_Base64DecodeUTF8(lfOnly + "\n"), text);
    QString oneLine = encoded;
    oneLine.remove("\r\n");
    EXPECT_EQ(fnk_Base64DecodeUTF8(oneLine), text);
}

TEST(Base64, TellsTextThatIsNotBase64) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"YQ==", true},    {"YQ", true},     {"", true},          {"YWI=", true},
        {"<html>", false}, {"abcde", false}, {"ab=c", false},     {"YQ=", false},
        {"a===", false},   {"Şifre", false}, {"YQ==YQ==", false}, {"{\"appinfo\":1}", false},
    };
    // Full groups and unpadded tails such as "YQ" are valid, with padding only at the end and only
    // in the right count. On rejection the output buffer is left untouched and the UTF-8 decoder
    // returns an empty string.
    for (const auto& c : cases) {
        QByteArray out = "önceki";
        EXPECT_EQ(base64TryDecode(QString::fromUtf8(c.text), out), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(out, "önceki") << c.text;
            EXPECT_EQ(fnk_Base64DecodeUTF8(QString::fromUtf8(c.text)), "") << c.text;
        }
    }
}

class ScramblerTest : public ::testing::Test {
protected:
    void SetUp() override { kurulum::setFolder(folder.path()); }
    void TearDown() override { kurulum::setFolder({}); }
    void settings(const QByteArray& body) {
        QFile f(kurulum::fileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[kurulum]\n" + body);
    }
    testenv::ProgramFolder folder;
};

TEST_F(ScramblerTest, PacksThreeBytesIntoFourCharacters) {
    const ScrambleKey k = scrambleKey();
    // Every three bytes give four characters, and a remainder of one or two bytes gives two or
    // three more, with no padding: 7 bytes give 4 + 4 + 2 = 10.
    const int lengths[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 8}, {7, 10}};
    for (const auto& [bytes, chars] : lengths) {
        const QByteArray out = scrambleEncodeBytes(QByteArray(bytes, 'x'), k);
        EXPECT_EQ(out.size(), chars) << bytes;
        for (const char c : out)
            EXPECT_TRUE(kAlphabet.contains(QLatin1Char(c))) << c;
    }
}

TEST_F(ScramblerTest, DigitsAreLowestFirstOfALittleEndianGroup) {
    // A start key whose high byte is 0 leaves the first byte unmasked: "A" (65) is 1 + 1 * 64.
    EXPECT_EQ(scrambleEncodeBytes("A", ScrambleKey{0x00FF, 52845, 22719}), "BB");
    // Independently computed vectors of the running-key mask and packing.
    EXPECT_EQ(scrambleEncodeBytes("abc", ScrambleKey{47851, 52845, 22719}), "bLcA");
    EXPECT_EQ(scrambleEncodeBytes("abcd", ScrambleKey{1234, 52845, 22719}), "lFbpnD");
    EXPECT_EQ(fnk_ScrambleEncode("Gizli Şifre", 47851), "9PGMq6dQiLlHNkh3"); // built-in constants
}

TEST_F(ScramblerTest, RoundTripsEveryLengthAndRandomBytes) {
    // The fixed seed makes any failure repeat. 11 lengths × 20 rounds of random bytes and random
    // keys must each decode successfully back to the input.
    QRandomGenerator rng(1055);
    for (int length = 0; length <= 10; ++length) {
        for (int round = 0; round < 20; ++round) {
            QByteArray data(length, '\0');
            for (char& c : data)
                c = static_cast<char>(rng.bounded(256));
            const ScrambleKey k{quint16(rng.bounded(65536)), quint16(rng.bounded(65536)),
                                quint16(rng.bounded(65536))};
            QByteArray back;
            ASSERT_TRUE(scrambleDecodeBytes(scrambleEncodeBytes(data, k), k, back));
            EXPECT_EQ(back, data);
        }
    }
    const QString secret = QString::fromUtf8("Çok gizli şifre: İĞÜ-ığü 2025!");
    // Changing the key changes the output, and decoding with the wrong key does not give the text
    // back.
    EXPECT_EQ(fnk_ScrambleDecode(fnk_ScrambleEncode(secret, 4321), 4321), secret);
    EXPECT_NE(fnk_ScrambleEncode(secret, 4321), fnk_ScrambleEncode(secret, 4322));
    EXPECT_NE(fnk_ScrambleDecode(fnk_ScrambleEncode(secret, 4321), 4322), secret);
}

TEST_F(ScramblerTest, RejectsTextNoScrambledBytesGive) {
    const ScrambleKey k = scrambleKey();
    // One or five characters leave a tail that no byte count produces, so they are rejected, as
    // are characters outside the alphabet and '='. In each case the output keeps its earlier
    // value, and fnk_ScrambleDecode returns an empty string.
    for (const char* bad : {"a", "abcde", "ab*d", "//", "ab=="}) {
        QByteArray out = "önce";
        EXPECT_FALSE(scrambleDecodeBytes(bad, k, out)) << bad;
        EXPECT_EQ(out, "önce");
    }
    QString out = "önce";
    EXPECT_FALSE(scrambleTryDecode(QString::fromUtf8("Şş"), 1, out));
    EXPECT_EQ(fnk_ScrambleDecode("a", 1), "");
}

TEST_F(ScramblerTest, KeyComesFromTheInstallationSettings) {
    // Without a settings file the built-in key and constants are used. A file that sets all three
    // overrides them, and unusable or missing values bring back the built-in ones.
    const ScrambleKey builtIn = scrambleKey();
    EXPECT_EQ(builtIn.key, 47851);
    EXPECT_EQ(builtIn.c1, 52845);
    EXPECT_EQ(builtIn.c2, 22719);

    settings("KaristirmaAnahtari=1\nKaristirmaSabit1=2\nKaristirmaSabit2=3\n");
    const ScrambleKey site = scrambleKey();
    EXPECT_EQ(site.key, 1);
    EXPECT_EQ(site.c1, 2);
    EXPECT_EQ(site.c2, 3);
    const QString scrambled = fnk_ScrambleEncode("parola", 1);
    EXPECT_EQ(fnk_ScrambleDecode(scrambled, 1), "parola");

    settings("KaristirmaAnahtari=70000\nKaristirmaSabit1=abc\n"); // unusable values: built-in ones
    const ScrambleKey fallback = scrambleKey();
    EXPECT_EQ(fallback.key, builtIn.key);
    EXPECT_EQ(fallback.c1, builtIn.c1);
    EXPECT_EQ(fallback.c2, builtIn.c2);
    // The constants are back to the built-in ones, so the same key 1 now scrambles "parola"
    // differently.
    EXPECT_NE(fnk_ScrambleEncode("parola", 1), scrambled);
}

} // namespace
