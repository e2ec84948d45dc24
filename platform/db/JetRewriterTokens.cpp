/*
 * Helpers that build tokens and walk a flat token list by index, for the rewrite passes. Nesting
 * is found by counting depth: parentheses, and CASE ... END, are matched this way, and the
 * top-level search and comma split count parentheses only. The operand functions walk outwards
 * from an index, joining atoms, groups and function calls over the operators that bind tighter
 * than the given Binding. Unbalanced input gives an index of -1 or size() instead of an error.
 * Only unsupported() and syntax() throw.
 */
#include "platform/db/JetRewriterTokens.h"

#include "platform/db/DbError.h"

#include <QSet>

namespace platform::db::jet {

namespace {

const QSet<QString>& keywords() {
    // Built once on first use. A word outside this set counts as a name or atom. isKeyword looks
    // up the upper-cased text, so lower-case keywords match too.
    static const QSet<QString> set = {
        QStringLiteral("SELECT"),    QStringLiteral("FROM"),   QStringLiteral("WHERE"),
        QStringLiteral("GROUP"),     QStringLiteral("BY"),     QStringLiteral("HAVING"),
        QStringLiteral("ORDER"),     QStringLiteral("UNION"),  QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("ALL"),    QStringLiteral("AND"),
        QStringLiteral("OR"),        QStringLiteral("NOT"),    QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"),   QStringLiteral("IN"),     QStringLiteral("IS"),
        QStringLiteral("ON"),        QStringLiteral("AS"),     QStringLiteral("SET"),
        QStringLiteral("VALUES"),    QStringLiteral("INTO"),   QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"),    QStringLiteral("DELETE"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"),      QStringLiteral("ELSE"),   QStringLiteral("CASE"),
        QStringLiteral("END"),       QStringLiteral("JOIN"),   QStringLiteral("INNER"),
        QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),  QStringLiteral("OUTER"),
        QStringLiteral("FULL"),      QStringLiteral("CROSS"),  QStringLiteral("DISTINCT"),
        QStringLiteral("TOP"),       QStringLiteral("LIMIT"),  QStringLiteral("OFFSET"),
        QStringLiteral("ESCAPE"),    QStringLiteral("ASC"),    QStringLiteral("DESC"),
        QStringLiteral("COLLATE"),   QStringLiteral("EXISTS"), QStringLiteral("GLOB"),
        QStringLiteral("REGEXP"),    QStringLiteral("MATCH"),  QStringLiteral("ISNULL"),
        QStringLiteral("NOTNULL"),   QStringLiteral("WITH"),   QStringLiteral("NULLS"),
    };
    return set;
}

// A pair of tokens that nest: "(" ... ")", CASE ... END.
struct Pair {
    // Captureless lambdas convert to these plain function pointers, so one otherEnd() serves both
    // kinds of pair.
    bool (*opens)(const Token&);
    bool (*closes)(const Token&);
};
const Pair kParens{[](const Token& x) { return x.isSymbol("("); },
                   [](const Token& x) { return x.isSymbol(")"); }};
const Pair kCase{[](const Token& x) { return x.isWord("CASE"); },
                 [](const Token& x) { return x.isWord("END"); }};

// Walks from the pair's end at i towards its other end (forwards from an opening one, backwards
// from a closing one) counting levels; the index where the level of i closes, or the index just
// past the list on that side when it never does.
qsizetype otherEnd(const TokenList& tokens, qsizetype i, const Pair& pair, bool forwards) {
    const int step = forwards ? 1 : -1;
    const auto deepens = forwards ? pair.opens : pair.closes;
    const auto ends = forwards ? pair.closes : pair.opens;
    int depth = 0;
    // The token at i raises the depth to 1 itself, so the result is where the depth falls back to
    // 0. For "( a ( b ) )" from 0 the depth goes 1, 2, 1, 0, and 5 is returned.
    for (qsizetype k = i; k >= 0 && k < tokens.size(); k += step) {
        if (deepens(tokens[k]))
            ++depth;
        else if (ends(tokens[k]) && --depth == 0)
            return k;
    }
    return forwards ? tokens.size() : -1;
}

} // namespace

Token wordToken(const QString& s, bool spaceBefore) {
    return Token{Token::Word, s, spaceBefore};
}

Token symbolToken(const char* s, bool spaceBefore) {
    return Token{Token::Symbol, QString::fromLatin1(s), spaceBefore};
}

Token numberToken(const QString& s, bool spaceBefore) {
    return Token{Token::Number, s, spaceBefore};
}

Token bracketedName(const QString& bare) {
    // Always marked with a space before it, whatever precedes it.
    return Token{Token::Bracketed, QLatin1Char('[') + bare + QLatin1Char(']'), true};
}

bool isName(const Token& token) {
    return token.kind == Token::Word || token.kind == Token::Bracketed;
}

QString bareName(const Token& token) {
    // Drops the first and last characters, so "[Ad Soyad]" gives "Ad Soyad". A word comes back
    // unchanged.
    if (token.kind == Token::Bracketed)
        return token.text.mid(1, token.text.size() - 2);
    return token.text;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isKeyword(const Token& token) {
    // NULL is not in the set, so it is not a keyword here; isAtom() also accepts it by name.
    return token.kind == Token::Word && keywords().contains(token.text.toUpper());
}

// Index of the ")" matching the "(" at i; size() when unbalanced.
qsizetype closeParen(const TokenList& tokens, qsizetype i) {
    return otherEnd(tokens, i, kParens, true);
}

// Index of the "(" matching the ")" at i; -1 when unbalanced.
qsizetype openParen(const TokenList& tokens, qsizetype i) {
    return otherEnd(tokens, i, kParens, false);
}

qsizetype caseEnd(const TokenList& tokens, qsizetype i) {
    // Inner CASE ... END pairs are counted, so an inner END never closes the outer CASE.
    return otherEnd(tokens, i, kCase, true);
}

qsizetype caseStart(const TokenList& tokens, qsizetype i) {
    return otherEnd(tokens, i, kCase, false);
}

qsizetype firstSymbol(const TokenList& tokens, const char* symbol) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].isSymbol(symbol))
            return i;
    }
    return -1;
}

qsizetype findTopWord(const TokenList& tokens, qsizetype from, qsizetype to, const char* kw) {
    // Stops with -1 as soon as an unmatched ")" closes the scope, even before `to`.
    return findTop(tokens, from, to, [&](qsizetype k) { return tokens[k].isWord(kw); });
}

// End of the expression scope that contains i: the unmatched ")" or the end.
qsizetype scopeEnd(const TokenList& tokens, qsizetype i) {
    int depth = 0;
    for (qsizetype k = i; k < tokens.size(); ++k) {
        if (tokens[k].isSymbol("("))
            ++depth;
        else if (tokens[k].isSymbol(")") && depth-- == 0)
            return k;
    }
    return tokens.size();
}

qsizetype scopeStart(const TokenList& tokens, qsizetype i) {
    int depth = 0;
    // Starts just before i, so the token at i is never read. The result is one past the unmatched
    // "(", so it is the first token of the scope.
    for (qsizetype k = i - 1; k >= 0; --k) {
        if (tokens[k].isSymbol(")"))
            ++depth;
        else if (tokens[k].isSymbol("(") && depth-- == 0)
            return k + 1;
    }
    return 0;
}

// Ranges [from, to) split at the commas of depth 0.
QList<TokenRange> splitTop(const TokenList& tokens, qsizetype from, qsizetype to) {
    QList<TokenRange> parts;
    qsizetype start = from;
    int depth = 0;
    // Only parentheses are counted here, not CASE ... END.
    for (qsizetype k = from; k < to; ++k) {
        if (tokens[k].isSymbol("("))
            ++depth;
        else if (tokens[k].isSymbol(")"))
            --depth;
        else if (depth == 0 && tokens[k].isSymbol(",")) {
            parts.append({start, k});
            start = k + 1;
        }
    }
    // A trailing comma adds no empty last part, and an empty [from, to) gives no parts. "a,,b"
    // still gives an empty middle range.
    if (start < to)
        parts.append({start, to});
    return parts;
}

bool isCompoundWord(const Token& token) {
    return token.isWord("UNION") || token.isWord("EXCEPT") || token.isWord("INTERSECT");
}

[[noreturn]] void unsupported(const QString& what, const QString& sql) {
    // The message carries `what` and the statement as written.
    throw DbError(QStringLiteral("Bu SQL ifadesi desteklenmiyor (%1): %2").arg(what, sql));
}

[[noreturn]] void syntax(const QString& what, const QString& sql) {
    throw DbError(QStringLiteral("Sorgu ifadesinde sözdizimi hatası (%1): %2").arg(what, sql));
}

bool followedByParen(const TokenList& tokens, qsizetype i) {
    return i + 1 < tokens.size() && tokens[i + 1].isSymbol("(");
}
bool afterDot(const TokenList& tokens, qsizetype i) {
    return i > 0 && tokens[i - 1].isSymbol(".");
}

bool isAtom(const Token& tok) {
    switch (tok.kind) {
    case Token::Word:
        // A keyword is never a value, except NULL.
        return tok.isWord("NULL") || !isKeyword(tok);
    case Token::Bracketed:
    case Token::String:
    case Token::DoubleString:
    case Token::Number:
    case Token::Parameter:
    case Token::SystemVar:
    case Token::Date:
        return true;
    case Token::Symbol:
        break;
    }
    return false;
}

bool isTightOperator(const Token& tok, Binding binding) {
    if (tok.kind != Token::Symbol)
        return false;
    // The dot of a qualified name binds under every Binding, so t.x stays one operand.
    if (tok.text == QLatin1String("."))
        return true;
    if (binding == Binding::Primary)
        return false;
    // Under Addition only * / % and || bind tighter. Under Concatenation + and - also join the
    // operand, so in "a + b & c" the left operand of & is "a + b".
    if (tok.text == QLatin1String("+") || tok.text == QLatin1String("-"))
        return binding == Binding::Concatenation;
    return tok.text == QLatin1String("*") || tok.text == QLatin1String("/") ||
           tok.text == QLatin1String("%") || tok.text == QLatin1String("||");
}

bool isBinarySign(const TokenList& tokens, qsizetype k) {
    // A sign after a value, ")" or END is binary, as in "a - b". After an operator or at the start
    // it is a sign of what follows, as in "= -b".
    return isSign(tokens[k]) && k > 0 &&
           (isAtom(tokens[k - 1]) || tokens[k - 1].isSymbol(")") || tokens[k - 1].isWord("END"));
}

bool isSign(const Token& tok) {
    return tok.isSymbol("-") || tok.isSymbol("+");
}

// Start of the operand that ends at i (inclusive): atoms and groups joined by tight operators.
qsizetype operandStart(const TokenList& tokens, qsizetype i, Binding binding) {
    // Starting past i means a token at i that is no operand gives i + 1, the empty operand.
    qsizetype start = i + 1;
    bool wantAtom = true;
    for (qsizetype k = i; k >= 0;) {
        const Token& tok = tokens[k];
        if (wantAtom) {
            if (tok.isSymbol(")")) {
                qsizetype open = openParen(tokens, k);
                if (open < 0)
                    break;
                // A non-keyword word just before the "(" is a function name, so the call is one
                // atom.
                if (open > 0 && tokens[open - 1].kind == Token::Word && !isKeyword(tokens[open - 1]))
                    --open; // a function call
                start = open;
                k = open - 1;
            } else if (tok.isWord("END")) {
                const qsizetype c = caseStart(tokens, k);
                if (c < 0)
                    break;
                start = c;
                k = c - 1;
            } else if (isAtom(tok)) {
                start = k--;
            } else if (isSign(tok)) {
                start = k--; // a sign before a sign: "- -a"
                continue;
            } else {
                break;
            }
            wantAtom = false;
        } else {
            // a sign with an operator or a boundary before it is unary: part of this operand
            if (isSign(tok) && !isBinarySign(tokens, k)) {
                start = k--;
                continue;
            }
            if (!isTightOperator(tok, binding))
                break;
            wantAtom = true;
            --k;
        }
    }
    return start;
}

// One past the operand that starts at i.
qsizetype operandEnd(const TokenList& tokens, qsizetype i, Binding binding) {
    qsizetype k = i;
    qsizetype end = i;
    bool wantAtom = true;
    while (k < tokens.size()) {
        const Token& tok = tokens[k];
        if (wantAtom) {
            // Leading signs are stepped over, but end only moves after an atom, so a lone "-"
            // gives the empty operand i.
            if (isSign(tok)) {
                ++k;
                continue;
            }
            if (tok.isSymbol("(")) {
                // closeParen() gives size() when unbalanced, so k may go one past the end. The
                // min() below keeps end inside the list.
                k = closeParen(tokens, k) + 1;
            } else if (tok.isWord("CASE")) {
                k = caseEnd(tokens, k) + 1;
            } else if (isAtom(tok)) {
                ++k;
                // Only a word can start a call. A [name] or literal followed by "(" ends here.
                if (k < tokens.size() && tokens[k].isSymbol("(") && tok.kind == Token::Word)
                    k = closeParen(tokens, k) + 1; // a function call
            } else {
                break;
            }
            // From f in "f(x) * 2 + 3" under Addition: the call reaches index 4, "*" binds tight,
            // 2 sets end to 6, and "+" stops the walk.
            end = std::min(k, tokens.size());
            wantAtom = false;
        } else {
            if (!isTightOperator(tok, binding))
                break;
            wantAtom = true;
            ++k;
        }
    }
    return end;
}

QList<SelectItem> selectItems(const TokenList& tokens, qsizetype select) {
    QList<SelectItem> items;
    qsizetype begin = select + 1;
    if (begin < tokens.size() && (tokens[begin].isWord("DISTINCT") || tokens[begin].isWord("ALL")))
        ++begin;
    // Bounds a sub-select by its closing ")", so a FROM of the outer query is not taken.
    const qsizetype end = scopeEnd(tokens, select);
    qsizetype from = findTopWord(tokens, begin, end, "FROM");
    if (from < 0)
        from = end;
    for (const auto& part : splitTop(tokens, begin, from)) {
        SelectItem item{part.first, part.second, QString()};
        // Only "AS alias" is recognized here. For "SELECT a AS x, b FROM t" the items are [1, 2)
        // named x and [5, 6) with no alias.
        if (part.second - part.first >= 2 && tokens[part.second - 2].isWord("AS")) {
            item.alias = bareName(tokens[part.second - 1]);
            item.to = part.second - 2;
        }
        items.append(item);
    }
    return items;
}

// name, [name], a.b, [a].[b]
bool isColumnRef(const TokenList& tokens, qsizetype from, qsizetype to) {
    if (to <= from)
        return false;
    for (qsizetype k = from; k < to; ++k) {
        const bool wantName = (k - from) % 2 == 0;
        // Even offsets must be non-keyword names and odd ones dots. The odd total length then
        // excludes a trailing dot, as in "a.".
        if (wantName ? !(isName(tokens[k]) && !isKeyword(tokens[k])) : !tokens[k].isSymbol("."))
            return false;
    }
    return (to - from) % 2 == 1;
}

void appendAll(TokenList& out, const TokenList& more) {
    for (const Token& tok : more)
        out.append(tok);
}

void appendSpaced(TokenList& out, const TokenList& more) {
    const qsizetype at = out.size();
    appendAll(out, more);
    // Only the first appended token gets the space. An empty `more` leaves `out` as it was.
    if (at < out.size())
        out[at].spaceBefore = true;
}

} // namespace platform::db::jet
