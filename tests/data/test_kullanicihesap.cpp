// The user rows' password rule and the room the schema gives the stored verifier.

#include "data/KullaniciHesap.h"
#include "data/common/SifreHash.h"
#include "platform/crypto/Pbkdf2.h"
#include "resources/tools/SchemaSource.h"
#include "tests/support/TestEnv.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using kullanicihesap::SifreDurumu;

TEST(KullaniciHesap, PasswordMeetsTheStoredValue) {
    const QString hash = sifrehash::hashPassword(QStringLiteral("Gizli'*\"1"), 1000);
    struct Case {
        QString typed;
        QString stored;
        SifreDurumu expected;
    } cases[] = {
        {"Gizli'*\"1", hash, SifreDurumu::Dogru},
        {"gizli'*\"1", hash, SifreDurumu::Yanlis},
        {"Gizli1", hash, SifreDurumu::Yanlis},
        {hash, hash, SifreDurumu::Yanlis}, // the stored text itself is no password
        {"düz*Şifre", "düz*Şifre", SifreDurumu::DogruEskiBicim},
        {"düz*şifre", "düz*Şifre", SifreDurumu::Yanlis},
        {"düz*Şifre ", "düz*Şifre", SifreDurumu::Yanlis},
        {"", "", SifreDurumu::Yanlis}, // an empty stored value never opens
        {"x", "", SifreDurumu::Yanlis},
        // A broken verifier is no plain password either when it is typed back.
        {"pbkdf2-sha256$1000$AAAA$BBBB", "pbkdf2-sha256$1000$AAAA$BBBB", SifreDurumu::Yanlis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kullanicihesap::sifreDurumu(c.typed, c.stored), c.expected)
            << c.typed.toStdString() << " / " << c.stored.toStdString();
}

TEST(KullaniciHesap, SchemaGivesSifreRoomForTheLongestVerifierTheLoginAccepts) {
    const schemasource::Source source =
        schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt"));
    int width = -1;
    for (const schemasource::Table& t : source.tables) {
        if (t.name != QLatin1String("KULLANICI"))
            continue;
        for (const schemasource::Column& c : t.columns) {
            const auto m = QRegularExpression(QStringLiteral("^N?VARCHAR\\((\\d+)\\)$"),
                                              QRegularExpression::CaseInsensitiveOption)
                               .match(c.type);
            if (c.name == QLatin1String("SIFRE") && m.hasMatch())
                width = m.captured(1).toInt();
        }
    }
    // "pbkdf2-sha256$" + the largest count + "$" + 64 salt bytes + "$" + 64 hash bytes, in base64.
    const int longest = int(QStringLiteral("pbkdf2-sha256$").size()) +
                        int(QString::number(platform::crypto::kMaxIterations).size()) + 1 +
                        int(QByteArray(64, 'x').toBase64().size()) + 1 +
                        int(QByteArray(64, 'x').toBase64().size());
    EXPECT_GE(width, longest);
    EXPECT_GE(width, sifrehash::hashPassword(QStringLiteral("x"), 1000).size());
}

} // namespace
