// The dialect translator on any text, for both database kinds and an unknown one: it must end and
// give a text. Translating its own result again may change it where a removal joins its neighbours
// into a new word ("'or'" before "ELSE"); every caller translates a statement once.

#include "data/FonkDB.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const QString kinds[] = {QStringLiteral("msSQL"), QStringLiteral("Access"),
                                    QStringLiteral("MySQL")};
    const QString& kind = kinds[data[0] % 3];
    const QString once = TFonkDB::fnk_SQL_Suz(fuzz::text(data + 1, size - 1), kind);
    (void)TFonkDB::fnk_SQL_Suz(once, kind);
    return 0;
}
