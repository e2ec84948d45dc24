#pragma once
// Token navigation shared by the rewrite passes: making tokens, finding the partner of a
// parenthesis or CASE, looking for a word at the top level of a scope, and the bounds of an
// operand (Jet's & and + bind looser than * / and the dot of a qualified name).

#include "platform/db/JetLexer.h"

#include <QList>
#include <QPair>
#include <QString>

namespace platform::db::jet {

// [first, second) of a token list.
using TokenRange = QPair<qsizetype, qsizetype>;

Token wordToken(const QString& text, bool spaceBefore = true);
Token symbolToken(const char* text, bool spaceBefore = true);
Token numberToken(const QString& text, bool spaceBefore = true);
Token bracketedName(const QString& bare);

bool isName(const Token& token); // a word or a [name]
QString bareName(const Token& token);
bool sameName(const QString& a, const QString& b);
bool isKeyword(const Token& token);
bool isCompoundWord(const Token& token); // UNION, EXCEPT, INTERSECT

// Index of the ")" matching the "(" at i; size() when unbalanced.
qsizetype closeParen(const TokenList& tokens, qsizetype i);
// Index of the "(" matching the ")" at i; -1 when unbalanced.
qsizetype openParen(const TokenList& tokens, qsizetype i);
// The END of the CASE at i (size() when none) and the CASE of the END at i (-1 when none).
qsizetype caseEnd(const TokenList& tokens, qsizetype i);
qsizetype caseStart(const TokenList& tokens, qsizetype i);
// Index of the first token that is the symbol, at any depth; -1 when none.
qsizetype firstSymbol(const TokenList& tokens, const char* symbol);

// First index in [from, to) at parenthesis depth 0 where pred holds; -1 when none, or when the
// scope closes first.
template <typename Pred> qsizetype findTop(const TokenList& tokens, qsizetype from, qsizetype to, Pred pred) {
    int depth = 0;
    for (qsizetype k = from; k < to && k < tokens.size(); ++k) {
        if (tokens[k].isSymbol("(")) {
            ++depth;
            continue;
        }
        if (tokens[k].isSymbol(")")) {
            if (depth == 0)
                return -1;
            --depth;
            continue;
        }
        if (depth == 0 && pred(k))
            return k;
    }
    return -1;
}

qsizetype findTopWord(const TokenList& tokens, qsizetype from, qsizetype to, const char* keyword);

// Bounds of the expression scope that contains i: just after the unmatched "(" before it (or 0)
// and the unmatched ")" after it (or the end).
qsizetype scopeStart(const TokenList& tokens, qsizetype i);
qsizetype scopeEnd(const TokenList& tokens, qsizetype i);

// Ranges [from, to) split at the commas of depth 0.
QList<TokenRange> splitTop(const TokenList& tokens, qsizetype from, qsizetype to);

bool followedByParen(const TokenList& tokens, qsizetype i);
bool afterDot(const TokenList& tokens, qsizetype i);

// A value on its own: a name, literal, parameter or NULL.
bool isAtom(const Token& token);
bool isSign(const Token& token); // + or -
// + or - at k with an operand before it (not a sign of what follows).
bool isBinarySign(const TokenList& tokens, qsizetype k);
// How far an operand reaches: the operators that bind tighter than Jet's &, than + and -, or
// none but the dot of a qualified name.
enum class Binding { Concatenation, Addition, Primary };
bool isTightOperator(const Token& token, Binding binding);

// Start of the operand that ends at i (inclusive), and one past the operand that starts at i:
// atoms and groups joined by tight operators. An empty operand gives i + 1 and i.
qsizetype operandStart(const TokenList& tokens, qsizetype i, Binding binding = Binding::Concatenation);
qsizetype operandEnd(const TokenList& tokens, qsizetype i, Binding binding = Binding::Concatenation);

// name, [name], a.b, [a].[b] in [from, to).
bool isColumnRef(const TokenList& tokens, qsizetype from, qsizetype to);

// One item of a SELECT list: the expression [from, to) and its AS alias.
struct SelectItem {
    qsizetype from, to;
    QString alias;
};
QList<SelectItem> selectItems(const TokenList& tokens, qsizetype select);

void appendAll(TokenList& out, const TokenList& more);
// As appendAll, with a space before the first appended token.
void appendSpaced(TokenList& out, const TokenList& more);

[[noreturn]] void unsupported(const QString& what, const QString& sql);
[[noreturn]] void syntax(const QString& what, const QString& sql);

} // namespace platform::db::jet
