// The import rule of the grid helpers: the text cleaner for statements built from typed values.

#include "data/forms/Fonk.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- import text cleaner

TEST(SQLMetinDuzelt, QuotesAndBreaksBecomeBlanksAndAsterisksX) {
    struct Case {
        QString input;
        QString expected;
    };
    const QList<Case> cases = {
        {QStringLiteral("ABC Ltd. Şti."), QStringLiteral("ABC Ltd. Şti.")},
        {QStringLiteral("O'Neil \"Kardeşler\""), QStringLiteral("O Neil  Kardeşler ")},
        {QStringLiteral("5*3"), QStringLiteral("5x3")},
        {QStringLiteral("satır1\r\nsatır2\nsatır3\r"), QStringLiteral("satır1  satır2 satır3 ")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        const QString cleaned = TFonk::SQLMetinDuzelt(c.input);
        EXPECT_EQ(cleaned, c.expected) << c.input.toStdString();
        EXPECT_EQ(cleaned.size(), c.input.size());
    }
}

} // namespace
