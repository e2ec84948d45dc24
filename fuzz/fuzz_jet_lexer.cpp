// The Jet lexer on any text: it either splits the statement or refuses it with DbError. Joining the
// tokens and splitting again must give the same tokens (the rewriter relies on that round trip).

#include "fuzz/FuzzSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/JetLexer.h"

using namespace platform::db::jet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TokenList tokens;
    try {
        tokens = tokenize(fuzz::text(data, size));
    } catch (const platform::db::DbError&) {
        return 0;
    }
    for (const Token& t : tokens)
        if (t.kind == Token::String || t.kind == Token::DoubleString)
            stringToken(stringValue(t));
    TokenList again;
    try {
        again = tokenize(joinTokens(tokens));
    } catch (const platform::db::DbError&) {
        fuzz::require(false, "joined tokens no longer split");
    }
    fuzz::require(again.size() == tokens.size(), "joined tokens split into another count");
    for (qsizetype i = 0; i < tokens.size(); ++i)
        fuzz::require(again[i].kind == tokens[i].kind && again[i].text == tokens[i].text,
                      "joined tokens split into other tokens");
    return 0;
}
