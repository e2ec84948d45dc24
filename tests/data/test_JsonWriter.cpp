/*
 * Tests the jsonwriter builders: metin turns a QString into a quoted JSON literal escaped by a
 * Kacis mode, Nesne appends members in call order and returns the object text, and dizi joins
 * already formed item texts into an array. Each escaped literal is also parsed back, so a case
 * passes only if a JSON parser recovers the original string.
 */
#include "data/common/JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using jsonwriter::Kacis;

TEST(JsonWriter, StringLiteralsEscapeByMode) {
    struct Case {
        QString value;
        Kacis kacis;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("A \"B\" \\ Ş"), Kacis::Kontrol, QStringLiteral("\"A \\\"B\\\" \\\\ Ş\"")},
        {QStringLiteral("A \"B\" \\ Ş"), Kacis::Ascii, QStringLiteral("\"A \\\"B\\\" \\\\ \\u015e\"")},
        {QStringLiteral("a\r\nb\tc\x01"), Kacis::Kontrol, QStringLiteral("\"a\\r\\nb\\tc\\u0001\"")},
        {QStringLiteral("\u007f\u0080"), Kacis::Ascii, QStringLiteral("\"\u007f\\u0080\"")},
        // A character outside the BMP is written as its two UTF-16 units.
        {QString::fromUtf8("\xF0\x9F\x98\x80"), Kacis::Ascii, QStringLiteral("\"\\ud83d\\ude00\"")},
        {QString(), Kacis::Ascii, QStringLiteral("\"\"")},
    };
    for (const Case& c : cases) {
        const QString got = jsonwriter::metin(c.value, c.kacis);
        EXPECT_EQ(got, c.expected) << c.value.toStdString();
        if (c.kacis == Kacis::Ascii) {
            for (const QChar ch : got)
                EXPECT_LT(ch.unicode(), 128) << got.toStdString();
        }
        // Whatever the mode, a parser reads the value back unchanged.
        const QJsonDocument doc = QJsonDocument::fromJson(("{\"v\":" + got + "}").toUtf8());
        // The null QString case also reads back as equal, because QString compares a null string
        // and an empty one as equal.
        EXPECT_EQ(doc.object().value(QStringLiteral("v")).toString(), c.value);
    }
}

TEST(JsonWriter, ObjectKeepsMemberOrderRawValuesAndBlanks) {
    jsonwriter::Nesne inner(Kacis::Ascii);
    inner.raw(QStringLiteral("b"), QStringLiteral("1")).member(QStringLiteral("ş"), QStringLiteral("ö"));
    jsonwriter::Nesne outer(Kacis::Ascii);
    // The third argument of member appears right after the comma that follows that member, hence
    // the blank before "a"; raw values go in unquoted, and keys are escaped by the same mode as
    // values.
    outer.member(QStringLiteral("z"), QStringLiteral("1"), QStringLiteral(" "))
        .raw(QStringLiteral("a"), inner.text())
        .raw(QStringLiteral("d"),
             jsonwriter::dizi({QStringLiteral("1"), jsonwriter::metin(QStringLiteral("x"))}));
    EXPECT_EQ(outer.text(),
              QStringLiteral("{\"z\":\"1\", \"a\":{\"b\":1,\"\\u015f\":\"\\u00f6\"},\"d\":[1,\"x\"]}"));
    EXPECT_EQ(jsonwriter::Nesne().text(), QStringLiteral("{}"));
    EXPECT_EQ(jsonwriter::dizi({}), QStringLiteral("[]"));
}
