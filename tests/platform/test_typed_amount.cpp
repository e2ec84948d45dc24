// The one reading of a typed amount and the one check of an amount to be stored.

#include "platform/locale/AmountLimit.h"
#include "platform/locale/Locale.h"
#include "platform/locale/TypedAmount.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::locale::amountError;
using platform::locale::readTypedAmount;

// Unlike the bare number parser, readTypedAmount reads an empty or blank box as 0 with ok() true
// and leaves the refusal of 0 to amountError. A text it refuses yields value 0 and an error
// message quoting the text after trimming.
TEST(TypedAmount, ReadsTheTurkishWayAndNamesATextThatIsNoAmount) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.234,56", true, 1234.56},
        {"12,5", true, 12.5},
        {"-1.500", true, -1500},
        {"  42 ", true, 42},
        {"", true, 0}, // an empty box is 0: the amount check refuses it
        {"  ", true, 0},
        {"1E21", true, 1e21}, // read; the amount check refuses it
        {"9.999.999.999.999,99", true, 9999999999999.99},
        {"12.5", false, 0},
        {"12 TL", false, 0},
        {"1,2,3", false, 0},
        {"on lira", false, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const platform::locale::TypedAmount a = readTypedAmount(text);
        EXPECT_EQ(a.ok(), c.ok) << c.text;
        // Checked in both branches, so a refused read must also leave value at 0.
        EXPECT_DOUBLE_EQ(a.value, c.value) << c.text;
        if (c.ok)
            EXPECT_TRUE(a.error.isEmpty()) << c.text;
        else
            EXPECT_EQ(a.error, QStringLiteral("Tutar geçersiz: \"%1\". Tutarı 1.234,56 biçiminde yazın.")
                                   .arg(text.trimmed()))
                << c.text;
    }
}

TEST(TypedAmount, ReadsTheSameWhateverTheProcessFormatsSay) {
    // The process's own format ("." decimals before the Turkish formats are applied) never changes
    // what a typed amount means.
    platform::locale::FormatSettings& fs = platform::locale::formatSettings();
    // Sets the process formats to the opposite convention. "12.5" must still be refused and
    // "1.500" must still mean 1500, so readTypedAmount does not consult them.
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    EXPECT_FALSE(readTypedAmount(QStringLiteral("12.5")).ok());
    EXPECT_DOUBLE_EQ(readTypedAmount(QStringLiteral("1.500")).value, 1500);
    EXPECT_DOUBLE_EQ(readTypedAmount(QStringLiteral("12,5")).value, 12.5);
    // Puts the default formats back so later tests in the same process do not see the changed
    // separators.
    platform::locale::resetFormatSettings();
}

// amountError returns an empty string for an amount that may be stored. It returns the zero
// message for 0.0 and for -0.0, which compares equal to 0. It returns the limit message for 1e13,
// -1e21, infinity and NaN. 9999999999999.99 is the largest case still allowed, on either sign.
TEST(TypedAmount, AnAmountToStoreMustBeNeitherZeroNorFromTheLimitOn) {
    const QString sinir = platform::locale::amountLimitMessage(platform::locale::kAmountLimit);
    // An empty limit message would make the refused cases expect the same empty error as the
    // allowed ones, so the test stops here instead.
    ASSERT_FALSE(sinir.isEmpty());
    struct Case {
        double amount;
        QString error;
    };
    const Case cases[] = {
        {0.0, QStringLiteral("Tutar Sıfır Girdiniz.")},
        {-0.0, QStringLiteral("Tutar Sıfır Girdiniz.")},
        {0.01, {}},
        {-1500, {}},
        {9999999999999.99, {}},
        {-9999999999999.99, {}},
        {1e13, sinir},
        {-1e21, sinir},
        {std::numeric_limits<double>::infinity(), sinir},
        {std::nan(""), sinir},
    };
    for (const Case& c : cases)
        EXPECT_EQ(amountError(c.amount), c.error) << c.amount;
}
