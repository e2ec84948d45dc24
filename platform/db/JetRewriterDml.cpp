/*
 * Rewrites Jet-dialect queries into SQLite SQL by editing a Statement's token list in place; each
 * exported function runs one or more DmlRewrite passes over the same tokens. normalize handles
 * forms that depend on one token (double-quoted text, date literals, @@IDENTITY, TRUE and FALSE,
 * function names). The other passes reshape larger structures: TOP into LIMIT, conditions used as
 * values, & chains into jet_concat calls, joined UPDATE and DELETE, and collations on orderings,
 * groupings, DISTINCT items and literals. The order in which the passes run is set by their
 * caller; several scan from the end so that inserted tokens do not shift positions still to be
 * visited.
 */
#include "platform/db/JetRewriterStatement.h"

#include "platform/db/DbError.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetDate.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetRewriterTokens.h"

#include <QHash>

namespace platform::db::jet {

namespace {

// Holds references to the statement and its tokens, so every edit lands directly in the statement;
// an instance keeps no other state and is made for each call.
class DmlRewrite {
public:
    explicit DmlRewrite(Statement& statement) : m_statement(statement), m_tokens(statement.tokens) {}

    // Literals, Booleans, @@IDENTITY and function names: the rewrites that look at one token.
    void normalize() {
        // Function names that are replaced, looked up by the upper-cased word; some map to SQLite
        // built-ins such as length, char and unicode, the rest to jet_ names.
        static const QHash<QString, QString> renamed = {
            {QStringLiteral("NOW"), QStringLiteral("jet_now")},
            {QStringLiteral("DATE"), QStringLiteral("jet_date")},
            {QStringLiteral("TIME"), QStringLiteral("jet_time")},
            {QStringLiteral("LEFT"), QStringLiteral("jet_left")},
            {QStringLiteral("RIGHT"), QStringLiteral("jet_right")},
            {QStringLiteral("MID"), QStringLiteral("jet_mid")},
            {QStringLiteral("INSTR"), QStringLiteral("jet_instr")},
            {QStringLiteral("ROUND"), QStringLiteral("jet_round")},
            {QStringLiteral("FORMAT"), QStringLiteral("jet_format")},
            {QStringLiteral("STRING"), QStringLiteral("jet_string")},
            {QStringLiteral("FIRST"), QStringLiteral("jet_first")},
            {QStringLiteral("LAST"), QStringLiteral("jet_last")},
            {QStringLiteral("LEN"), QStringLiteral("length")},
            {QStringLiteral("CHR"), QStringLiteral("char")},
            {QStringLiteral("CHRW"), QStringLiteral("char")},
            {QStringLiteral("ASC"), QStringLiteral("unicode")},
            {QStringLiteral("ASCW"), QStringLiteral("unicode")},
        };
        // Wherever tokens are inserted or removed, i is adjusted so that the loop goes on at the
        // right token.
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            Token& tok = m_tokens[i];
            switch (tok.kind) {
            case Token::DoubleString:
                // Access reads "..." as text; SQLite would take it for a column name.
                tok = stringToken(stringValue(tok), tok.spaceBefore);
                break;
            case Token::Date: {
                double day = 0;
                // The first and last characters of the token are stripped and the rest is parsed;
                // an unparsable date throws DbError.
                if (!parseDateLiteral(tok.text.mid(1, tok.text.size() - 2), day))
                    throw DbError(
                        QStringLiteral("Sorgu ifadesinde tarih sözdizimi hatası: %1").arg(tok.text));
                // The date literal becomes a number token holding its day number, flagged with
                // dayNumber.
                tok = numberToken(dayNumberLiteral(day), tok.spaceBefore);
                tok.dayNumber = true;
                break;
            }
            case Token::SystemVar:
                if (tok.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) != 0)
                    unsupported(tok.text, m_statement.sql);
                // @@IDENTITY becomes last_insert_rowid(); i then skips the two inserted
                // parentheses. Any other @@ variable is reported as unsupported.
                m_tokens.replace(i, wordToken(QStringLiteral("last_insert_rowid"), tok.spaceBefore));
                m_tokens.insert(i + 1, symbolToken("(", false));
                m_tokens.insert(i + 2, symbolToken(")", false));
                i += 2;
                break;
            case Token::Word: {
                // A word after a dot is part of a qualified name, never a function or a constant,
                // so it is left alone.
                if (afterDot(m_tokens, i))
                    break;
                if (tok.text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 &&
                    i + 1 < m_tokens.size() && m_tokens[i + 1].kind == Token::String &&
                    !m_tokens[i + 1].spaceBefore) {
                    m_tokens[i + 1].spaceBefore = tok.spaceBefore; // N'...' of T-SQL: just a text
                    // removeAt(i--) drops the N, and after the loop's ++i the same index is
                    // visited, where the text token now sits.
                    m_tokens.removeAt(i--);
                    break;
                }
                QString upper = tok.text.toUpper();
                // The $ is dropped only before a call, both from the lookup key and from the
                // token, so Left$( is handled exactly like Left(.
                if (followedByParen(m_tokens, i) && upper.size() > 1 && upper.endsWith(u'$')) {
                    upper.chop(1); // Left$, Mid$, Format$: the text forms of the same functions
                    tok.text.chop(1);
                }
                // A word without a following ( is a constant or an operator: TRUE becomes -1 and
                // FALSE 0 as in Jet, MOD becomes %, and DISTINCTROW is removed.
                if (!followedByParen(m_tokens, i)) {
                    if (upper == QLatin1String("TRUE"))
                        tok = numberToken(QStringLiteral("-1"), tok.spaceBefore);
                    else if (upper == QLatin1String("FALSE"))
                        tok = numberToken(QStringLiteral("0"), tok.spaceBefore);
                    else if (upper == QLatin1String("MOD"))
                        tok = symbolToken("%", tok.spaceBefore);
                    else if (upper == QLatin1String("DISTINCTROW"))
                        m_tokens.removeAt(i--);
                    break;
                }
                if (upper == QLatin1String("CDATE") || upper == QLatin1String("CVDATE")) {
                    foldCDate(i);
                    break;
                }
                if (upper == QLatin1String("NZ")) {
                    nz(i);
                    break;
                }
                // In DDL a name followed by "(" is mostly a type (TEXT(50)); only defaults call.
                if (m_statement.ddl &&
                    !(i > 0 && (m_tokens[i - 1].isWord("DEFAULT") || m_tokens[i - 1].kind == Token::Symbol)))
                    break;
                const auto it = renamed.constFind(upper);
                if (it != renamed.constEnd())
                    tok.text = it.value();
                break;
            }
            default:
                break;
            }
        }
    }

    // CDate('2024-03-31 10:00:00') with a literal becomes its day number in the text.
    void foldCDate(qsizetype i) {
        // Only the form CDate ( arg ) with one token inside is folded; anything longer stays a
        // call.
        if (i + 3 >= m_tokens.size() || !m_tokens[i + 3].isSymbol(")"))
            return;
        const Token& arg = m_tokens[i + 2];
        double day = 0;
        // The number is kept as the day number and CDate and its parentheses are removed; the
        // closing parenthesis goes first, so the later index is still valid when the two tokens at
        // i are removed.
        if (arg.kind == Token::Number && inJetRange(arg.text.toDouble())) { // else CDate reports the overflow
            m_tokens[i + 2].spaceBefore = m_tokens[i].spaceBefore;
            m_tokens[i + 2].dayNumber = true;
            m_tokens.remove(i + 3);
            m_tokens.remove(i, 2);
            return;
        }
        // A text that parses as a date becomes a day-number token in CDate's place, and the
        // parenthesis, argument and closing parenthesis are removed.
        if ((arg.kind == Token::String || arg.kind == Token::DoubleString) &&
            parseDateText(stringValue(arg), day)) {
            Token folded = numberToken(dayNumberLiteral(day), m_tokens[i].spaceBefore);
            folded.dayNumber = true;
            m_tokens.remove(i + 1, 3);
            m_tokens[i] = folded;
        }
    }

    // Nz(x, y) is coalesce; Nz(x) gives an empty text for NULL.
    void nz(qsizetype i) {
        // If the parentheses never close, the call is left as Nz.
        const qsizetype close = closeParen(m_tokens, i + 1);
        if (close >= m_tokens.size())
            return;
        m_tokens[i].text = QStringLiteral("coalesce");
        // With one argument, a comma and an empty text go before the closing parenthesis; both are
        // inserted at close, the text first, so the comma ends up before it and Nz(X) becomes
        // coalesce(X, '').
        if (splitTop(m_tokens, i + 2, close).size() == 1) {
            m_tokens.insert(close, stringToken(QString()));
            m_tokens.insert(close, symbolToken(",", false));
        }
    }

    // Tokens that make an expression a truth value: comparisons and the logical and set-test
    // words.
    static bool decides(const Token& token) {
        static const char* const symbols[] = {"=", "<>", "<", ">", "<=", ">=", "!="};
        for (const char* op : symbols) {
            if (token.isSymbol(op))
                return true;
        }
        return token.isWord("LIKE") || token.isWord("IS") || token.isWord("BETWEEN") || token.isWord("AND") ||
               token.isWord("OR") || token.isWord("NOT") || token.isWord("IN") || token.isWord("EXISTS");
    }

    // Neighbours that use a parenthesized condition as a value: arithmetic and comparison
    // operators, a comma, or a clause word after which a value starts.
    static bool takesValue(const Token& token) {
        static const char* const symbols[] = {
            ",", "=", "<>", "<", ">", "<=", ">=", "!=", "+", "-", "*", "/", "%", "&"};
        for (const char* op : symbols) {
            if (token.isSymbol(op))
                return true;
        }
        return token.isWord("SELECT") || token.isWord("DISTINCT") || token.isWord("BY") ||
               token.isWord("THEN") || token.isWord("ELSE");
    }

    // [from, to) is a condition at its own level (not inside (...) or CASE ... END); with
    // symbolsOnly, a comparison by a symbol.
    bool decidesAtTop(qsizetype from, qsizetype to, bool symbolsOnly) const {
        // Parenthesized parts and CASE ... END are jumped over, so (A = 1) + 2 has no deciding
        // token at its own level.
        for (qsizetype k = from; k < to; ++k) {
            const Token& tok = m_tokens[k];
            if (tok.isSymbol("("))
                k = closeParen(m_tokens, k);
            else if (tok.isWord("CASE"))
                k = caseEnd(m_tokens, k);
            else if (decides(tok) && (!symbolsOnly || tok.kind == Token::Symbol))
                return true;
        }
        return false;
    }

    // [a, e) is a value of its own: when it is a condition at its top level, -(condition).
    void negateCondition(qsizetype a, qsizetype e) {
        // The ) is inserted at e first so that a is still valid, then ( and - at a; the leading
        // space moves to the minus. Example: A IS NULL becomes -(A IS NULL).
        if (a >= e || !decidesAtTop(a, e, false))
            return;
        m_tokens.insert(e, symbolToken(")", false));
        const bool space = m_tokens[a].spaceBefore;
        m_tokens[a].spaceBefore = false;
        m_tokens.insert(a, symbolToken("(", false));
        m_tokens.insert(a, symbolToken("-", space));
    }

    // Conditions that are whole values: the items of a SELECT ("SELECT A IS NULL"), the values of
    // an UPDATE's SET and of an INSERT's VALUES. Their operands may already carry a minus
    // ("-(A = 1) OR (B = 2)"): SQLite's OR and AND still give 1, so the whole gets one too.
    void conditionItems() {
        // Scans from the end, and each list from its last item, so the tokens inserted for one
        // item do not move positions still to be visited.
        for (qsizetype i = m_tokens.size() - 1; i >= 0; --i) {
            const Token& tok = m_tokens[i];
            if (tok.isWord("SELECT")) {
                const QList<SelectItem> items = selectItems(m_tokens, i);
                for (qsizetype n = items.size() - 1; n >= 0; --n)
                    negateCondition(items[n].from, items[n].to);
            } else if (tok.isWord("VALUES") && i + 1 < m_tokens.size() && m_tokens[i + 1].isSymbol("(")) {
                const QList<TokenRange> parts = splitTop(m_tokens, i + 2, closeParen(m_tokens, i + 1));
                for (qsizetype n = parts.size() - 1; n >= 0; --n)
                    negateCondition(parts[n].first, parts[n].second);
            } else if (tok.isWord("SET") && i > 0 && m_tokens[0].isWord("UPDATE")) {
                const qsizetype whereAt = findTopWord(m_tokens, i + 1, m_tokens.size(), "WHERE");
                const QList<TokenRange> parts =
                    splitTop(m_tokens, i + 1, whereAt < 0 ? m_tokens.size() : whereAt);
                for (qsizetype n = parts.size() - 1; n >= 0; --n) {
                    const qsizetype eq = findTop(m_tokens, parts[n].first, parts[n].second,
                                                 [&](qsizetype k) { return m_tokens[k].isSymbol("="); });
                    if (eq >= 0)
                        negateCondition(eq + 1, parts[n].second);
                }
            }
        }
    }

    // Jet's True is -1 where SQLite's is 1: a condition used as a value ("SELECT (A = B)",
    // "(A = B) = True", "x + (y > 0)") gets a minus. One that only decides (WHERE (A = 1) AND ...)
    // stays as it is, so an index still serves it.
    void conditionValues() {
        // Walks the opening parentheses from the end, so inserting a minus before one does not
        // shift those not yet seen.
        for (qsizetype i = m_tokens.size() - 1; i >= 0; --i) {
            if (!m_tokens[i].isSymbol("("))
                continue;
            const Token* before = i > 0 ? &m_tokens[i - 1] : nullptr;
            if (before && (before->isWord("IN") || before->isWord("EXISTS") || before->isWord("VALUES") ||
                           (isName(*before) && !isKeyword(*before))))
                continue; // a list, a sub-query test or a call: its arguments are looked at one by one
            const qsizetype close = closeParen(m_tokens, i);
            // A parenthesis that opens a SELECT holds a sub-query, not a condition.
            if (close >= m_tokens.size() || (i + 1 < close && m_tokens[i + 1].isWord("SELECT")))
                continue;
            if (!decidesAtTop(i + 1, close, false))
                continue;
            // A condition directly inside a call's parentheses, as in f((A > 0)), counts as a
            // value.
            const bool call = before && before->isSymbol("(") && i > 1 && isName(m_tokens[i - 2]) &&
                              !isKeyword(m_tokens[i - 2]);
            const bool valueBefore = before && (takesValue(*before) || call);
            // A comma after the close does not count on its own. Example: in WHERE (A = 1) AND B
            // neither side takes a value, so it stays; in x + (y > 0) the + does, giving x + -(y >
            // 0).
            const bool valueAfter = close + 1 < m_tokens.size() && takesValue(m_tokens[close + 1]) &&
                                    !m_tokens[close + 1].isSymbol(",");
            if (!valueBefore && !valueAfter)
                continue;
            Token minus = symbolToken("-", m_tokens[i].spaceBefore);
            m_tokens[i].spaceBefore = false;
            m_tokens.insert(i, minus);
        }
    }

    // a & b & c -> jet_concat(a, b, c): Jet's & treats NULL as "" (SQLite's & is a bitwise AND).
    void concatenations() {
        // Each round rewrites the first & chain in the statement and starts over, until no & is
        // left; all operands of one chain go into a single call.
        for (;;) {
            const qsizetype amp = firstSymbol(m_tokens, "&");
            if (amp < 0)
                return;
            // operandStart finds where the left operand begins; if it finds no token before the &,
            // a syntax error is reported.
            const qsizetype start = amp > 0 ? operandStart(m_tokens, amp - 1) : amp;
            if (start >= amp)
                syntax(QStringLiteral("'&' işlecinin sol tarafı boş"), m_statement.sql);
            QList<TokenList> operands{m_tokens.mid(start, amp - start)};
            qsizetype k = amp;
            // Collects the right operands of consecutive & at this level; k ends on the first
            // token after the last operand.
            while (k < m_tokens.size() && m_tokens[k].isSymbol("&")) {
                const qsizetype end = operandEnd(m_tokens, k + 1);
                if (end <= k + 1)
                    syntax(QStringLiteral("'&' işlecinin sağ tarafı boş"), m_statement.sql);
                operands.append(m_tokens.mid(k + 1, end - k - 1));
                k = end;
            }
            TokenList call{wordToken(QStringLiteral("jet_concat"), m_tokens[start].spaceBefore),
                           symbolToken("(", false)};
            for (qsizetype n = 0; n < operands.size(); ++n) {
                if (n > 0)
                    call.append(symbolToken(",", false));
                TokenList op = operands[n];
                // The first operand gets no space after the opening parenthesis; each later one
                // gets a space after its comma.
                op[0].spaceBefore = n > 0;
                call.append(op);
            }
            call.append(symbolToken(")", false));
            // The chain is removed and the call inserted token by token at its start, so A & B & C
            // becomes jet_concat(A, B, C).
            m_tokens.remove(start, k - start);
            for (qsizetype n = 0; n < call.size(); ++n)
                m_tokens.insert(start + n, call[n]);
        }
    }

    // SELECT [DISTINCT] TOP n ... -> ... LIMIT n, at the end of that SELECT (also in sub-selects).
    void tops() {
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (!m_tokens[i].isWord("SELECT"))
                continue;
            qsizetype j = i + 1;
            if (j < m_tokens.size() && (m_tokens[j].isWord("DISTINCT") || m_tokens[j].isWord("ALL")))
                ++j;
            if (j >= m_tokens.size() || !m_tokens[j].isWord("TOP"))
                continue;
            // TOP must be followed by a number, and TOP n PERCENT is refused.
            if (j + 1 >= m_tokens.size() || m_tokens[j + 1].kind != Token::Number)
                syntax(QStringLiteral("TOP sonrası sayı bekleniyor"), m_statement.sql);
            if (j + 2 < m_tokens.size() && m_tokens[j + 2].isWord("PERCENT"))
                unsupported(QStringLiteral("TOP ... PERCENT"), m_statement.sql);
            const QString n = m_tokens[j + 1].text;
            m_tokens.remove(j, 2); // "SELECT TOP n DISTINCT" leaves DISTINCT first, where SQLite wants it

            // Within this SELECT's scope, any top-level compound word makes the query compound,
            // and the first one after this SELECT ends its branch.
            const qsizetype begin = scopeStart(m_tokens, i);
            const qsizetype end = scopeEnd(m_tokens, i);
            bool compound = false;
            qsizetype branchEnd = end;
            for (qsizetype k = begin; k < end; ++k) {
                if (m_tokens[k].isSymbol("(")) {
                    k = closeParen(m_tokens, k);
                    continue;
                }
                if (isCompoundWord(m_tokens[k])) {
                    compound = true;
                    if (k > i && branchEnd == end)
                        branchEnd = k;
                }
            }
            TokenList limit{wordToken(QStringLiteral("LIMIT")), numberToken(n)};
            // A plain query gets LIMIT n at the end of its scope, after any ORDER BY.
            if (!compound) {
                for (qsizetype n2 = 0; n2 < limit.size(); ++n2)
                    m_tokens.insert(end + n2, limit[n2]);
                continue;
            }
            // In a UNION the TOP belongs to its branch: SELECT * FROM (branch LIMIT n).
            if (branchEnd == end) {
                // The last branch runs to the end of the scope, so a top-level ORDER BY there
                // belongs to the whole compound and the branch ends before it.
                const qsizetype order = findTopWord(m_tokens, i + 1, end, "ORDER");
                if (order >= 0)
                    branchEnd = order;
            }
            TokenList wrapped{wordToken(QStringLiteral("SELECT"), m_tokens[i].spaceBefore), symbolToken("*"),
                              wordToken(QStringLiteral("FROM")), symbolToken("(")};
            m_tokens[i].spaceBefore = false;
            const TokenList branch = m_tokens.mid(i, branchEnd - i);
            wrapped.append(branch);
            wrapped.append(limit);
            wrapped.append(symbolToken(")"));
            m_tokens.remove(i, branchEnd - i);
            for (qsizetype n2 = 0; n2 < wrapped.size(); ++n2)
                m_tokens.insert(i + n2, wrapped[n2]);
            i += 4; // the branch's own SELECT is looked at again, without its TOP
        }
    }

    struct TableRef {
        TokenList tokens; // name [AS alias]
        QString name;     // last part of the table name
        QString alias;
        // Matches the alias or, even when there is an alias, the table's own name.
        bool matches(const QString& q) const {
            return sameName(q, alias.isEmpty() ? name : alias) || sameName(q, name);
        }
        // The name the rest of the query uses for this table: the alias when there is one.
        QString reference() const { return alias.isEmpty() ? name : alias; }
    };

    // "a INNER JOIN (b INNER JOIN c ON ...) ON ..." between from and to: the tables and the ON
    // conditions. outer is set when any join is LEFT or RIGHT.
    void parseJoins(qsizetype from, qsizetype to, QList<TableRef>& refs, QList<TokenList>& conditions,
                    bool& outer) {
        qsizetype i = from;
        // Skips the opening parentheses of nested joins.
        auto skipOpen = [&] {
            while (i < to && m_tokens[i].isSymbol("("))
                ++i;
        };
        // After a table, skips closing parentheses and any number of ON clauses. Each condition
        // ends at an unmatched ) or at a top-level INNER, LEFT, RIGHT or JOIN, and is stored
        // without its ON.
        auto skipCloseAndOn = [&] {
            for (;;) {
                while (i < to && m_tokens[i].isSymbol(")"))
                    ++i;
                if (i < to && m_tokens[i].isWord("ON")) {
                    const qsizetype start = ++i;
                    int depth = 0;
                    while (i < to) {
                        if (m_tokens[i].isSymbol("("))
                            ++depth;
                        else if (m_tokens[i].isSymbol(")")) {
                            if (depth == 0)
                                break;
                            --depth;
                        } else if (depth == 0 && (m_tokens[i].isWord("INNER") || m_tokens[i].isWord("LEFT") ||
                                                  m_tokens[i].isWord("RIGHT") || m_tokens[i].isWord("JOIN")))
                            break;
                        ++i;
                    }
                    conditions.append(m_tokens.mid(start, i - start));
                    continue;
                }
                break;
            }
        };
        while (i < to) {
            skipOpen();
            TableRef ref;
            const qsizetype start = i;
            // A dotted name a.b.c is read part by part, and ref.name keeps the last part.
            while (i < to && isName(m_tokens[i]) && !isKeyword(m_tokens[i])) {
                ref.name = bareName(m_tokens[i]);
                ++i;
                if (i < to && m_tokens[i].isSymbol("."))
                    ++i;
                else
                    break;
            }
            // No name at all, or a name that ends in a dot, is a syntax error.
            if (i == start || m_tokens[i - 1].isSymbol("."))
                syntax(QStringLiteral("tablo adı bekleniyor"), m_statement.sql);
            // An alias comes either after AS or as the next name that is not a keyword.
            if (i < to && m_tokens[i].isWord("AS") && i + 1 < to) {
                ref.alias = bareName(m_tokens[i + 1]);
                i += 2;
            } else if (i < to && isName(m_tokens[i]) && !isKeyword(m_tokens[i])) {
                ref.alias = bareName(m_tokens[i]);
                ++i;
            }
            ref.tokens = m_tokens.mid(start, i - start);
            refs.append(ref);
            skipCloseAndOn();
            if (i >= to)
                break;
            // The word right after a table's ON clauses decides outer; the words up to JOIN, such
            // as INNER or OUTER, are skipped.
            if (m_tokens[i].isWord("LEFT") || m_tokens[i].isWord("RIGHT") || m_tokens[i].isWord("FULL"))
                outer = true;
            while (i < to && !m_tokens[i].isWord("JOIN"))
                ++i;
            ++i;
        }
    }

    // UPDATE a INNER JOIN b ON c SET a.x = b.y WHERE w -> UPDATE a SET x = b.y FROM b WHERE (c) AND (w).

    // SET targets lose the table in front of them, which SQLite does not accept.
    void update() {
        // Without a top-level SET the statement is left unchanged.
        const qsizetype set = findTopWord(m_tokens, 1, m_tokens.size(), "SET");
        if (set < 0)
            return;
        const qsizetype whereAt = findTopWord(m_tokens, set + 1, m_tokens.size(), "WHERE");
        const qsizetype setEnd = whereAt < 0 ? m_tokens.size() : whereAt;

        // A JOIN anywhere between UPDATE and SET makes it a joined update, and an outer join is
        // refused.
        bool join = false;
        for (qsizetype k = 1; k < set; ++k)
            join = join || m_tokens[k].isWord("JOIN");

        QList<TableRef> refs;
        QList<TokenList> conditions;
        bool outer = false;
        if (join) {
            parseJoins(1, set, refs, conditions, outer);
            if (outer)
                unsupported(QStringLiteral("UPDATE ... LEFT/RIGHT JOIN"), m_statement.sql);
        }

        // Assignments with their targets unqualified; the qualifier tells the updated table.
        QString target;
        TokenList assignments;
        // For each assignment, the last name before = that is followed by a dot gives the
        // qualifier, and the target starts after it: a.x = b.y becomes x = b.y with qualifier a.
        for (const auto& part : splitTop(m_tokens, set + 1, setEnd)) {
            qsizetype a = part.first;
            const qsizetype eq =
                findTop(m_tokens, a, part.second, [&](qsizetype k) { return m_tokens[k].isSymbol("="); });
            if (eq < 0)
                syntax(QStringLiteral("SET listesinde '=' bekleniyor"), m_statement.sql);
            QString qualifier;
            for (qsizetype k = a; k + 1 < eq; ++k) {
                if (m_tokens[k + 1].isSymbol(".")) {
                    qualifier = bareName(m_tokens[k]);
                    a = k + 2;
                }
            }
            // Every qualified target must name the same table; unqualified targets leave the
            // choice open.
            if (!qualifier.isEmpty()) {
                if (target.isEmpty())
                    target = qualifier;
                else if (!sameName(target, qualifier))
                    unsupported(QStringLiteral("birden çok tabloyu güncelleyen UPDATE"), m_statement.sql);
            }
            if (!assignments.isEmpty())
                assignments.append(symbolToken(",", false));
            TokenList piece = m_tokens.mid(a, part.second - a);
            piece[0].spaceBefore = true;
            appendAll(assignments, piece);
        }

        TokenList out{m_tokens[0]};
        // Without a join only the targets change; the tokens before SET and from WHERE on are
        // kept.
        if (!join) {
            appendAll(out, m_tokens.mid(1, set - 1));
            out.append(m_tokens[set]);
            appendAll(out, assignments);
            appendAll(out, m_tokens.mid(setEnd));
            m_tokens = out;
            return;
        }
        // With no qualifier at all, the first table of the join is the one updated.
        qsizetype targetIndex = 0;
        if (!target.isEmpty()) {
            targetIndex = -1;
            for (qsizetype r = 0; r < refs.size(); ++r) {
                if (refs[r].matches(target)) {
                    targetIndex = r;
                    break;
                }
            }
            if (targetIndex < 0)
                syntax(QStringLiteral("SET listesinde bilinmeyen tablo '%1'").arg(target), m_statement.sql);
        }
        // The target keeps its alias tokens, and the other tables follow FROM, separated by
        // commas.
        appendSpaced(out, refs[targetIndex].tokens);
        out.append(wordToken(QStringLiteral("SET")));
        appendAll(out, assignments);
        out.append(wordToken(QStringLiteral("FROM")));
        bool firstFrom = true;
        for (qsizetype r = 0; r < refs.size(); ++r) {
            if (r == targetIndex)
                continue;
            if (!firstFrom)
                out.append(symbolToken(",", false));
            appendSpaced(out, refs[r].tokens);
            firstFrom = false;
        }
        // The ON conditions and the original WHERE are each parenthesized and joined by AND, the
        // first after WHERE, so the precedence of OR inside any of them is kept.
        QList<TokenList> all = conditions;
        if (whereAt >= 0)
            all.append(m_tokens.mid(whereAt + 1));
        for (qsizetype c = 0; c < all.size(); ++c) {
            out.append(wordToken(c == 0 ? QStringLiteral("WHERE") : QStringLiteral("AND")));
            out.append(symbolToken("("));
            appendSpaced(out, all[c]);
            out.append(symbolToken(")"));
        }
        m_tokens = out;
    }

    // DELETE * FROM m_tokens / DELETE m_tokens.* FROM m_tokens; with a join the rows go by rowid of the first
    // table.
    void deleteStatement() {
        const qsizetype from = findTopWord(m_tokens, 1, m_tokens.size(), "FROM");
        if (from < 0)
            return;
        QString qualifier;
        // A name right after DELETE, as in DELETE t.* FROM, is kept as the qualifier; everything
        // between DELETE and FROM is then removed.
        if (from > 1 && isName(m_tokens[1]))
            qualifier = bareName(m_tokens[1]);
        m_tokens.remove(1, from - 1);
        const qsizetype fromAt = 1;
        const qsizetype whereAt = findTopWord(m_tokens, fromAt + 1, m_tokens.size(), "WHERE");
        const qsizetype headEnd = whereAt < 0 ? m_tokens.size() : whereAt;
        bool join = false;
        for (qsizetype k = fromAt + 1; k < headEnd; ++k)
            join = join || m_tokens[k].isWord("JOIN");
        // Without a join, DELETE FROM ... is already a form SQLite takes.
        if (!join)
            return;
        QList<TableRef> refs;
        QList<TokenList> conditions;
        bool outer = false;
        parseJoins(fromAt + 1, headEnd, refs, conditions, outer);
        qsizetype target = 0;
        // The qualifier chooses the table to delete from; without one, or when nothing matches, it
        // is the first table.
        for (qsizetype r = 0; r < refs.size() && !qualifier.isEmpty(); ++r) {
            if (refs[r].matches(qualifier)) {
                target = r;
                break;
            }
        }
        TokenList out{m_tokens[0], wordToken(QStringLiteral("FROM"))};
        // The target is written without its alias: its first name token plus any following dot and
        // name pairs.
        TokenList tableOnly{refs[target].tokens[0]};
        for (qsizetype k = 1; k < refs[target].tokens.size() && refs[target].tokens[k].isSymbol(".");
             k += 2) {
            tableOnly.append(refs[target].tokens[k]);
            tableOnly.append(refs[target].tokens[k + 1]);
        }
        appendSpaced(out, tableOnly);
        out.append(wordToken(QStringLiteral("WHERE")));
        // Rows are chosen by rowid: WHERE rowid IN (SELECT ref.rowid FROM ...), where the
        // sub-query keeps the original FROM, joins and WHERE as written.
        out.append(wordToken(QStringLiteral("rowid")));
        out.append(wordToken(QStringLiteral("IN")));
        out.append(symbolToken("("));
        out.append(wordToken(QStringLiteral("SELECT")));
        out.append(bracketedName(refs[target].reference()));
        out.append(symbolToken(".", false));
        out.append(wordToken(QStringLiteral("rowid"), false));
        appendSpaced(out, m_tokens.mid(fromAt));
        out.append(symbolToken(")"));
        m_tokens = out;
    }

    // columns are declared with it); other terms get it spelt out. Numbers ignore a collation.
    void orderings() {
        // An ORDER BY clause ends at a top-level LIMIT or compound word, or at the scope end. Its
        // SELECT is the nearest SELECT before it at the same level, whose items resolve positions
        // and aliases. Terms with their own COLLATE are kept as they are.
        for (qsizetype i = 0; i + 1 < m_tokens.size(); ++i) {
            if (!(m_tokens[i].isWord("ORDER") && m_tokens[i + 1].isWord("BY")))
                continue;
            const qsizetype end = scopeEnd(m_tokens, i);
            qsizetype clauseEnd = findTop(m_tokens, i + 2, end, [&](qsizetype k) {
                return m_tokens[k].isWord("LIMIT") || isCompoundWord(m_tokens[k]);
            });
            if (clauseEnd < 0)
                clauseEnd = end;
            // the SELECT this clause belongs to
            qsizetype select = -1;
            const qsizetype begin = scopeStart(m_tokens, i);
            for (qsizetype k = i - 1; k >= begin; --k) {
                if (m_tokens[k].isSymbol(")")) {
                    k = openParen(m_tokens, k);
                    continue;
                }
                if (m_tokens[k].isWord("SELECT")) {
                    select = k;
                    break;
                }
            }
            const QList<SelectItem> items = select >= 0 ? selectItems(m_tokens, select) : QList<SelectItem>();
            const auto terms = splitTop(m_tokens, i + 2, clauseEnd);
            for (qsizetype n = terms.size() - 1; n >= 0; --n) {
                const qsizetype a = terms[n].first;
                qsizetype e = terms[n].second;
                if (findTopWord(m_tokens, a, e, "COLLATE") >= 0)
                    continue;
                // NULLS FIRST/LAST and then ASC or DESC are stepped over, so for Left(AD, 1) DESC
                // NULLS LAST the collation lands right after the expression.
                if (e - 2 >= a && m_tokens[e - 2].isWord("NULLS"))
                    e -= 2;
                if (e - 1 > a && (m_tokens[e - 1].isWord("ASC") || m_tokens[e - 1].isWord("DESC")))
                    --e;
                if (needsCollation(a, e, items)) {
                    // Both tokens are inserted at e, the name first, so COLLATE ends up before it.
                    m_tokens.insert(e, wordToken(QString::fromLatin1(kTurkishCollation)));
                    m_tokens.insert(e, wordToken(QStringLiteral("COLLATE")));
                }
            }
            // Going on after the clause lets a later ORDER BY in the statement, in a sub-select or
            // another branch, be handled too.
            i = clauseEnd;
        }
    }

    // GROUP BY terms that are not plain columns (Left(AD, 1)) group by the Turkish collation.
    void groupings() {
        for (qsizetype i = 0; i + 1 < m_tokens.size(); ++i) {
            if (!(m_tokens[i].isWord("GROUP") && m_tokens[i + 1].isWord("BY")))
                continue;
            const qsizetype end = scopeEnd(m_tokens, i);
            // The clause ends at a top-level HAVING, ORDER, LIMIT or compound word, or else at the
            // scope end.
            qsizetype clauseEnd = findTop(m_tokens, i + 2, end, [&](qsizetype k) {
                const Token& tok = m_tokens[k];
                return tok.isWord("HAVING") || tok.isWord("ORDER") || tok.isWord("LIMIT") ||
                       isCompoundWord(tok);
            });
            if (clauseEnd < 0)
                clauseEnd = end;
            const auto terms = splitTop(m_tokens, i + 2, clauseEnd);
            for (qsizetype n = terms.size() - 1; n >= 0; --n) {
                const auto [a, e] = terms[n];
                // A plain column reference keeps its column's own collation, and so can still be
                // served by an index.
                if (isColumnRef(m_tokens, a, e) || findTopWord(m_tokens, a, e, "COLLATE") >= 0)
                    continue;
                m_tokens.insert(e, wordToken(QString::fromLatin1(kTurkishCollation)));
                m_tokens.insert(e, wordToken(QStringLiteral("COLLATE")));
            }
            i = clauseEnd;
        }
    }

    // SELECT DISTINCT UCase(AD): the items that are not plain columns tell rows apart by the
    // Turkish collation too; the result column keeps the name SQLite gives the expression.
    void distinctItems() {
        // Scans backwards for SELECT DISTINCT, so the tokens inserted into one item list do not
        // move lists earlier in the statement.
        for (qsizetype i = m_tokens.size() - 2; i >= 0; --i) {
            if (!m_tokens[i].isWord("SELECT") || !m_tokens[i + 1].isWord("DISTINCT"))
                continue;
            const QList<SelectItem> items = selectItems(m_tokens, i);
            for (qsizetype n = items.size() - 1; n >= 0; --n) {
                qsizetype e = items[n].to;
                const qsizetype a = items[n].from;
                bool aliased = !items[n].alias.isEmpty();
                // An item that ends in a bare name after ) or after another name is read as "expr
                // ALIAS", and the collation goes before the alias.
                if (!aliased && e - a >= 2 && isName(m_tokens[e - 1]) && !isKeyword(m_tokens[e - 1]) &&
                    (m_tokens[e - 2].isSymbol(")") || isName(m_tokens[e - 2]))) {
                    --e; // "expr ALIAS"
                    aliased = true;
                }
                // Column references, single tokens that are not words (numbers, texts), * and
                // items that already carry a COLLATE are left as they are.
                if (isColumnRef(m_tokens, a, e) || (e - a == 1 && m_tokens[a].kind != Token::Word) ||
                    m_tokens[a].isSymbol("*") || findTopWord(m_tokens, a, e, "COLLATE") >= 0)
                    continue;
                TokenList collate{wordToken(QStringLiteral("COLLATE")),
                                  wordToken(QString::fromLatin1(kTurkishCollation))};
                const QString name = joinTokens(m_tokens.mid(a, e - a));
                // Without an alias, the expression's own text becomes the name through AS [text],
                // so the added COLLATE does not change the result column's name; a text containing
                // ] gets no AS.
                if (!aliased && !name.contains(u']')) {
                    collate.append(wordToken(QStringLiteral("AS")));
                    collate.append(bracketedName(name));
                }
                for (qsizetype k = collate.size() - 1; k >= 0; --k)
                    m_tokens.insert(e, collate[k]);
            }
        }
    }

    // Decides for one ORDER BY term. A number is a position in the SELECT list: it needs the
    // collation unless its item is a column or *, and a position outside 1..size gives false. A
    // single name equal to an item's alias follows that item, other column references never need
    // it, and any other expression always does. Example: ORDER BY 2 over SELECT A, Left(B, 1)
    // gives true.
    bool needsCollation(qsizetype a, qsizetype e, const QList<SelectItem>& items) const {
        if (e - a == 1 && m_tokens[a].kind == Token::Number) {
            const int pos = m_tokens[a].text.toInt();
            if (pos < 1 || pos > items.size())
                return false;
            const SelectItem& item = items[pos - 1];
            return !isColumnRef(m_tokens, item.from, item.to) &&
                   !(item.to - item.from == 1 && m_tokens[item.from].isSymbol("*"));
        }
        if (isColumnRef(m_tokens, a, e)) {
            if (e - a != 1)
                return false;
            const QString n = bareName(m_tokens[a]);
            for (const SelectItem& item : items) {
                if (sameName(item.alias, n))
                    return !isColumnRef(m_tokens, item.from, item.to);
            }
            return false;
        }
        return true;
    }

    // Text literals compare by the Turkish collation wherever they meet a value, also where the
    // other side is an expression without a collation of its own.
    static bool isComparison(const Token& token) {
        // Comparison operators only, used to find the other operand of a parameter.
        static const char* const symbols[] = {"=", "<>", "<", ">", "<=", ">=", "!="};
        for (const char* op : symbols) {
            if (token.isSymbol(op))
                return true;
        }
        return false;
    }

    // A parameter compared with something other than a column (":A = :B", "Left(AD, 1) = :H")
    // has no collation of its own; next to a column the column's applies, and an index on it
    // still serves the comparison.
    bool parameterNeedsCollation(qsizetype i) const {
        if (i > 0 && isComparison(m_tokens[i - 1])) {
            // Parameter on the right: the other operand runs back from i - 2 to its start; a
            // parameter next to no comparison gets no collation.
            const qsizetype start = operandStart(m_tokens, i - 2);
            return !isColumnRef(m_tokens, start, i - 1);
        }
        if (i + 1 < m_tokens.size() && isComparison(m_tokens[i + 1])) {
            const qsizetype end = operandEnd(m_tokens, i + 2);
            return !isColumnRef(m_tokens, i + 2, end);
        }
        return false;
    }

    // Every text literal, and each parameter that parameterNeedsCollation picks, gets COLLATE and
    // the collation name after it. Texts after AS or COLLATE are names, and a token already
    // followed by COLLATE is kept; i then skips the two inserted tokens.
    void literalCollations() {
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (m_tokens[i].kind != Token::String &&
                !(m_tokens[i].kind == Token::Parameter && parameterNeedsCollation(i)))
                continue;
            if (i > 0 && (m_tokens[i - 1].isWord("AS") || m_tokens[i - 1].isWord("COLLATE")))
                continue;
            if (i + 1 < m_tokens.size() && m_tokens[i + 1].isWord("COLLATE"))
                continue;
            m_tokens.insert(i + 1, wordToken(QString::fromLatin1(kTurkishCollation)));
            m_tokens.insert(i + 1, wordToken(QStringLiteral("COLLATE")));
            i += 2;
        }
    }

private:
    Statement& m_statement;
    TokenList& m_tokens;
};

} // namespace

void normalizeTokens(Statement& statement) {
    DmlRewrite(statement).normalize();
}

void rewriteTops(Statement& statement) {
    DmlRewrite(statement).tops();
}

// Parenthesized conditions are handled first, then whole SELECT items, VALUES and SET values, on
// the same tokens.
void rewriteConditionValues(Statement& statement) {
    DmlRewrite rewrite(statement);
    rewrite.conditionValues();
    rewrite.conditionItems();
}

void rewriteConcatenations(Statement& statement) {
    DmlRewrite(statement).concatenations();
}

void rewriteUpdate(Statement& statement) {
    DmlRewrite(statement).update();
}

void rewriteDelete(Statement& statement) {
    DmlRewrite(statement).deleteStatement();
}

void collateOrderings(Statement& statement) {
    DmlRewrite rewrite(statement);
    rewrite.distinctItems();
    rewrite.groupings();
    rewrite.orderings();
}

void collateLiterals(Statement& statement) {
    DmlRewrite(statement).literalCollations();
}

} // namespace platform::db::jet
