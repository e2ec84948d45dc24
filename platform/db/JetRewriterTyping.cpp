#include "platform/db/JetRewriterStatement.h"

#include "platform/db/JetRewriterTokens.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace platform::db::jet {

namespace {

// Jet types a computed value by its expression: MAX(TARIH), Now(), DateAdd(...) and TARIH + 1
// are dates. SQLite keeps only the day number, so the type is worked out here from the
// statement and the schema: the engine reads such result columns as dates, and the text
// contexts (CStr, &, the text functions) get the date's text as Jet writes it.
class TypeAnalysis {
public:
    explicit TypeAnalysis(Statement& statement) : m_statement(statement), m_tokens(statement.tokens) {}

    enum class ValueType { Other, Date, Null };

    // A source of a FROM clause: a table, or a derived table (the index of its SELECT).
    struct Source {
        QString table;
        QString alias;
        qsizetype select = -1;
        bool matches(const QString& q) const {
            return sameName(q, alias) || (!table.isEmpty() && sameName(q, table));
        }
    };

    // Bounds the mutual recursion of the typing (a derived table naming itself through the outer
    // query, malformed text).
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
        bool tooDeep() const { return depth > 24; }
    };

    static bool endsSelectList(const Token& tok) {
        return tok.isWord("FROM") || tok.isWord("WHERE") || tok.isWord("GROUP") || tok.isWord("HAVING") ||
               tok.isWord("ORDER") || tok.isWord("LIMIT") || isCompoundWord(tok);
    }

    static bool endsFromClause(const Token& tok) {
        return tok.isWord("WHERE") || tok.isWord("GROUP") || tok.isWord("HAVING") || tok.isWord("ORDER") ||
               tok.isWord("LIMIT") || tok.isWord("WINDOW") || isCompoundWord(tok);
    }

    // The result items of one SELECT (its own branch of a UNION), with their AS or bare aliases.
    QList<SelectItem> outputItems(qsizetype select) const {
        qsizetype begin = select + 1;
        if (begin < m_tokens.size() && (m_tokens[begin].isWord("DISTINCT") || m_tokens[begin].isWord("ALL")))
            ++begin;
        const qsizetype end = scopeEnd(m_tokens, select);
        qsizetype stop =
            findTop(m_tokens, begin, end, [&](qsizetype k) { return endsSelectList(m_tokens[k]); });
        if (stop < 0)
            stop = end;
        QList<SelectItem> items;
        for (const auto& part : splitTop(m_tokens, begin, stop)) {
            SelectItem item{part.first, part.second, QString()};
            const qsizetype last = part.second - 1;
            if (part.second - part.first >= 3 && m_tokens[last - 1].isWord("AS")) {
                item.alias = bareName(m_tokens[last]);
                item.to = last - 1;
            } else if (part.second - part.first >= 2 && isName(m_tokens[last]) &&
                       !isKeyword(m_tokens[last])) {
                const Token& before = m_tokens[last - 1];
                const bool ends = before.isSymbol(")") || before.isWord("END") ||
                                  before.kind == Token::String || before.kind == Token::Number ||
                                  before.kind == Token::Parameter || (isName(before) && !isKeyword(before));
                if (ends) {
                    item.alias = bareName(m_tokens[last]);
                    item.to = last;
                }
            }
            items.append(item);
        }
        return items;
    }

    bool isStar(const SelectItem& item) const {
        const qsizetype n = item.to - item.from;
        return (n == 1 && m_tokens[item.from].isSymbol("*")) ||
               (n == 3 && m_tokens[item.from + 1].isSymbol(".") && m_tokens[item.from + 2].isSymbol("*"));
    }

    QString itemName(const SelectItem& item) const {
        if (!item.alias.isEmpty())
            return item.alias;
        return isColumnRef(m_tokens, item.from, item.to) ? bareName(m_tokens[item.to - 1]) : QString();
    }

    // The SELECT whose clauses hold position p, or -1 outside every SELECT. With leave set, the
    // search first goes out of the parenthesis (or UNION branch) that p stands in.
    qsizetype selectAround(qsizetype p, bool leave) const {
        for (qsizetype k = p - 1; k >= 0; --k) {
            const Token& tok = m_tokens[k];
            if (tok.isSymbol(")")) {
                k = openParen(m_tokens, k);
                if (k < 0)
                    return -1;
            } else if (tok.isSymbol("(")) {
                leave = false;
            } else if (isCompoundWord(tok)) {
                leave = true;
            } else if (!leave && tok.isWord("SELECT")) {
                return k;
            }
        }
        return -1;
    }

    // The sources of a SELECT's FROM clause; for -1 the tables of an UPDATE or DELETE.
    QList<Source> sourcesOf(qsizetype select) const {
        qsizetype from = -1, to = -1;
        if (select >= 0) {
            const qsizetype end = scopeEnd(m_tokens, select);
            from =
                findTop(m_tokens, select + 1, end, [&](qsizetype k) { return endsSelectList(m_tokens[k]); });
            if (from < 0 || !m_tokens[from].isWord("FROM"))
                return {};
            to = findTop(m_tokens, from + 1, end, [&](qsizetype k) { return endsFromClause(m_tokens[k]); });
            if (to < 0)
                to = end;
            ++from;
        } else if (m_tokens[0].isWord("UPDATE")) {
            from = 1;
            to = findTopWord(m_tokens, 1, m_tokens.size(), "SET");
        } else if (m_tokens[0].isWord("DELETE")) {
            from = findTopWord(m_tokens, 1, m_tokens.size(), "FROM");
            if (from < 0)
                return {};
            ++from;
            to = findTopWord(m_tokens, from, m_tokens.size(), "WHERE");
        }
        if (from < 0)
            return {};
        if (to < 0)
            to = m_tokens.size();

        QList<Source> out;
        auto readAlias = [&](qsizetype k, Source& s) {
            if (k + 1 < to && m_tokens[k].isWord("AS")) {
                s.alias = bareName(m_tokens[k + 1]);
                return k + 2;
            }
            if (k < to && isName(m_tokens[k]) && !isKeyword(m_tokens[k])) {
                s.alias = bareName(m_tokens[k]);
                return k + 1;
            }
            return k;
        };
        bool wantSource = true;
        for (qsizetype k = from; k < to;) {
            const Token& tok = m_tokens[k];
            if (wantSource) {
                if (tok.isSymbol("(") && k + 1 < to && m_tokens[k + 1].isWord("SELECT")) {
                    Source s;
                    s.select = k + 1;
                    k = readAlias(closeParen(m_tokens, k) + 1, s);
                    out.append(s);
                    wantSource = false;
                } else if (isName(tok) && !isKeyword(tok)) {
                    Source s;
                    s.table = bareName(tok);
                    ++k;
                    while (k + 1 < to && m_tokens[k].isSymbol(".") && isName(m_tokens[k + 1])) {
                        s.table = bareName(m_tokens[k + 1]);
                        k += 2;
                    }
                    k = readAlias(k, s);
                    out.append(s);
                    wantSource = false;
                } else {
                    ++k;
                }
                continue;
            }
            if (tok.isWord("ON")) { // skip the condition: up to the next join or the closing group
                int depth = 0;
                for (++k; k < to; ++k) {
                    if (m_tokens[k].isSymbol("(")) {
                        ++depth;
                    } else if (m_tokens[k].isSymbol(")")) {
                        if (depth-- == 0)
                            break;
                    } else if (depth == 0 && (m_tokens[k].isWord("INNER") || m_tokens[k].isWord("LEFT") ||
                                              m_tokens[k].isWord("RIGHT") || m_tokens[k].isWord("FULL") ||
                                              m_tokens[k].isWord("CROSS") || m_tokens[k].isWord("JOIN") ||
                                              m_tokens[k].isSymbol(","))) {
                        break;
                    }
                }
                continue;
            }
            if (tok.isWord("JOIN") || tok.isSymbol(","))
                wantSource = true;
            ++k;
        }
        return out;
    }

    // A column of a derived table by name; nullopt when it has none of that name.
    std::optional<ValueType> derivedColumn(qsizetype select, const QString& name) {
        bool star = false;
        for (const SelectItem& item : outputItems(select)) {
            if (isStar(item))
                star = true;
            else if (sameName(itemName(item), name))
                return typeOf(item.from, item.to, select);
        }
        if (star)
            return columnIn(select, QString(), name);
        return std::nullopt;
    }

    // The column looked up in the sources of one SELECT; nullopt when none of them has it.
    std::optional<ValueType> columnIn(qsizetype select, const QString& qualifier, const QString& column) {
        const DepthGuard guard(m_depth);
        if (guard.tooDeep())
            return ValueType::Other;
        bool named = false;
        for (const Source& src : sourcesOf(select)) {
            if (!qualifier.isEmpty() && !src.matches(qualifier))
                continue;
            named = true;
            if (src.select >= 0) {
                if (const std::optional<ValueType> ty = derivedColumn(src.select, column))
                    return ty;
                continue;
            }
            const int answer = m_statement.probe(src.table, column);
            if (answer == kDateColumn)
                return ValueType::Date;
            if (answer == kPlainColumn)
                return ValueType::Other;
        }
        if (named && !qualifier.isEmpty())
            return ValueType::Other; // the table named has no such column: not one of an outer query
        return std::nullopt;
    }

    // name, [name], m_tokens.name: the innermost query that has the column decides, as in a correlated
    // sub-query.
    ValueType columnType(qsizetype from, qsizetype to, qsizetype select) {
        const QString column = bareName(m_tokens[to - 1]);
        const QString qualifier = to - from >= 3 ? bareName(m_tokens[to - 3]) : QString();
        for (qsizetype s = select;;) {
            if (const std::optional<ValueType> ty = columnIn(s, qualifier, column))
                return *ty;
            if (s < 0)
                return ValueType::Other;
            s = selectAround(s, true);
        }
    }

    bool isEmptyText(qsizetype from, qsizetype to) const {
        return to - from == 1 && m_tokens[from].kind == Token::String &&
               stringValue(m_tokens[from]).isEmpty();
    }

    // A date when one of the values is a date and the others are dates or NULL (with orEmpty, also
    // the "" that Nz(x) gives).
    ValueType eitherType(const QList<QPair<qsizetype, qsizetype>>& values, qsizetype select, bool orEmpty) {
        bool date = false;
        for (const auto& v : values) {
            if (orEmpty && isEmptyText(v.first, v.second))
                continue;
            const ValueType ty = typeOf(v.first, v.second, select);
            if (ty == ValueType::Other)
                return ValueType::Other;
            date = date || ty == ValueType::Date;
        }
        return date ? ValueType::Date : ValueType::Other;
    }

    ValueType callType(qsizetype from, qsizetype to, qsizetype select) {
        static const QSet<QString> dateFunctions = {
            QStringLiteral("jet_now"),   QStringLiteral("jet_date"),   QStringLiteral("jet_time"),
            QStringLiteral("cdate"),     QStringLiteral("cvdate"),     QStringLiteral("dateadd"),
            QStringLiteral("datevalue"), QStringLiteral("dateserial"), QStringLiteral("timeserial"),
            QStringLiteral("timevalue"),
        };
        const QString fn = m_tokens[from].text.toLower();
        if (dateFunctions.contains(fn))
            return ValueType::Date;
        auto args = splitTop(m_tokens, from + 2, to - 1);
        if (fn == QLatin1String("min") || fn == QLatin1String("max") || fn == QLatin1String("jet_first") ||
            fn == QLatin1String("jet_last")) {
            if (args.isEmpty())
                return ValueType::Other;
            if (args[0].first < args[0].second && m_tokens[args[0].first].isWord("DISTINCT"))
                ++args[0].first;
            for (const auto& a : args) {
                if (typeOf(a.first, a.second, select) != ValueType::Date)
                    return ValueType::Other;
            }
            return ValueType::Date;
        }
        if (fn == QLatin1String("iif"))
            return args.size() == 3 ? eitherType(args.mid(1), select, false) : ValueType::Other;
        if (fn == QLatin1String("coalesce") || fn == QLatin1String("ifnull"))
            return eitherType(args, select, true);
        return ValueType::Other;
    }

    // CASE ... THEN a ... ELSE b END: the THEN and ELSE values; no ELSE is a NULL one.
    ValueType caseType(qsizetype from, qsizetype to, qsizetype select) {
        QList<QPair<qsizetype, qsizetype>> values;
        qsizetype valueStart = -1;
        int depth = 0;
        for (qsizetype k = from + 1; k < to; ++k) {
            const Token& tok = m_tokens[k];
            if (tok.isSymbol("(") || tok.isWord("CASE")) {
                ++depth;
                continue;
            }
            if ((tok.isSymbol(")") || tok.isWord("END")) && depth > 0) {
                --depth;
                continue;
            }
            if (depth > 0)
                continue;
            if (tok.isWord("WHEN") || tok.isWord("ELSE") || tok.isWord("END")) {
                if (valueStart >= 0)
                    values.append({valueStart, k});
                valueStart = tok.isWord("ELSE") ? k + 1 : -1;
            } else if (tok.isWord("THEN")) {
                valueStart = k + 1;
            }
        }
        const ValueType ty = eitherType(values, select, false);
        return ty; // a missing ELSE adds a NULL, which leaves a date a date
    }

    // a + b - c: a date when exactly one added term is a date and no date is taken away (a date
    // minus a date is a number of days).
    ValueType sumType(qsizetype from, qsizetype to, qsizetype select) {
        qsizetype end = operandEnd(m_tokens, from, true);
        if (end <= from || end >= to)
            return ValueType::Other;
        int added = 0, taken = 0;
        auto count = [&](qsizetype a, qsizetype b, bool minus) {
            if (typeOf(a, b, select) == ValueType::Date)
                ++(minus ? taken : added);
        };
        count(from, end, false);
        while (end < to) {
            if (!isBinarySign(m_tokens, end))
                return ValueType::Other;
            const bool minus = m_tokens[end].isSymbol("-");
            const qsizetype next = operandEnd(m_tokens, end + 1, true);
            if (next <= end + 1)
                return ValueType::Other;
            count(end + 1, next, minus);
            end = next;
        }
        return added == 1 && taken == 0 ? ValueType::Date : ValueType::Other;
    }

    // The type of the expression [from, to) in the scope of the given SELECT (-1: none).
    ValueType typeOf(qsizetype from, qsizetype to, qsizetype select) {
        const DepthGuard guard(m_depth);
        if (to <= from || guard.tooDeep())
            return ValueType::Other;
        while (m_tokens[from].isSymbol("(") && closeParen(m_tokens, from) == to - 1) {
            if (m_tokens[from + 1].isWord("SELECT")) { // a scalar sub-query: its one value
                const QList<SelectItem> items = outputItems(from + 1);
                if (items.isEmpty() || isStar(items[0]))
                    return ValueType::Other;
                return typeOf(items[0].from, items[0].to, from + 1);
            }
            ++from;
            --to;
            if (to <= from)
                return ValueType::Other;
        }
        if (to - from == 1 && m_tokens[from].dayNumber)
            return ValueType::Date;
        if (to - from == 1 && m_tokens[from].isWord("NULL"))
            return ValueType::Null;
        if (isColumnRef(m_tokens, from, to))
            return columnType(from, to, select);
        if (m_tokens[from].kind == Token::Word && to - from >= 3 && m_tokens[from + 1].isSymbol("(") &&
            closeParen(m_tokens, from + 1) == to - 1)
            return callType(from, to, select);
        if (m_tokens[from].isWord("CASE") && caseEnd(m_tokens, from) == to - 1)
            return caseType(from, to, select);
        return sumType(from, to, select);
    }

    // Where Jet turns a date into text (CStr, &, Len, Left, ...) it writes it as the Turkish
    // settings show dates; SQLite would write the day number. Such arguments get jet_datetext.
    void dateTexts() {
        enum Which { All, First, InStr, Format };
        static const QHash<QString, Which> textFunctions = {
            {QStringLiteral("cstr"), All},          {QStringLiteral("jet_concat"), All},
            {QStringLiteral("ucase"), All},         {QStringLiteral("lcase"), All},
            {QStringLiteral("trim"), All},          {QStringLiteral("ltrim"), All},
            {QStringLiteral("rtrim"), All},         {QStringLiteral("length"), All},
            {QStringLiteral("strreverse"), All},    {QStringLiteral("replace"), All},
            {QStringLiteral("jet_left"), First},    {QStringLiteral("jet_right"), First},
            {QStringLiteral("jet_mid"), First},     {QStringLiteral("jet_instr"), InStr},
            {QStringLiteral("jet_format"), Format},
        };
        for (qsizetype i = m_tokens.size() - 2; i >= 0; --i) {
            if (m_tokens[i].kind != Token::Word || !m_tokens[i + 1].isSymbol("(") || afterDot(m_tokens, i))
                continue;
            const auto found = textFunctions.constFind(m_tokens[i].text.toLower());
            if (found == textFunctions.constEnd())
                continue;
            const qsizetype close = closeParen(m_tokens, i + 1);
            if (close >= m_tokens.size())
                continue;
            const auto args = splitTop(m_tokens, i + 2, close);
            if (found.value() == Format && args.size() != 1)
                continue; // Format(x, "...") formats the day number itself
            const qsizetype select = selectAround(i, false);
            for (qsizetype n = args.size() - 1; n >= 0; --n) {
                if (found.value() == First && n > 0)
                    continue;
                if (found.value() == InStr && args.size() >= 3 && n == 0)
                    continue; // InStr(start, text, text)
                const auto [a, b] = args[n];
                if (typeOf(a, b, select) != ValueType::Date)
                    continue;
                m_tokens.insert(b, symbolToken(")", false));
                const bool space = m_tokens[a].spaceBefore;
                m_tokens[a].spaceBefore = false;
                m_tokens.insert(a, symbolToken("(", false));
                m_tokens.insert(a, wordToken(QStringLiteral("jet_datetext"), space));
            }
        }
    }

    // Segments of a result row: typed columns, or the columns of a table that a `*` brings, whose
    // count is read only when a date column follows them.
    struct Segment {
        QList<bool> dates;
        QString table;
    };

    QList<Segment> outputSegments(qsizetype select) {
        const DepthGuard guard(m_depth);
        QList<Segment> out;
        if (guard.tooDeep())
            return out;
        const QList<Source> sources = sourcesOf(select);
        bool derived = false;
        for (const Source& src : sources)
            derived = derived || src.select >= 0;
        for (const SelectItem& item : outputItems(select)) {
            if (!derived && isColumnRef(m_tokens, item.from, item.to)) {
                out.append({{false}, QString()}); // a table's column: its declared type tells
                continue;
            }
            if (!isStar(item)) {
                out.append({{typeOf(item.from, item.to, select) == ValueType::Date}, QString()});
                continue;
            }
            const QString qualifier = item.to - item.from == 3 ? bareName(m_tokens[item.from]) : QString();
            for (const Source& src : sources) {
                if (!qualifier.isEmpty() && !src.matches(qualifier))
                    continue;
                if (src.select >= 0)
                    out.append(outputSegments(src.select));
                else
                    out.append({{}, src.table});
            }
        }
        return out;
    }

    // The date flags of the statement's result columns (a UNION takes its first branch's types).
    QList<bool> resultDates() {
        if (!m_tokens[0].isWord("SELECT"))
            return {};
        const QList<Segment> segments = outputSegments(0);
        qsizetype last = -1;
        for (qsizetype n = 0; n < segments.size(); ++n) {
            if (segments[n].dates.contains(true))
                last = n;
        }
        QList<bool> out;
        for (qsizetype n = 0; n <= last; ++n) {
            if (segments[n].table.isEmpty()) {
                out.append(segments[n].dates);
                continue;
            }
            const int count = m_statement.probe(segments[n].table, QString());
            if (count <= 0)
                break; // the columns after an unknown table's `*` cannot be placed
            out.append(QList<bool>(count, false));
        }
        return out;
    }

private:
    Statement& m_statement;
    TokenList& m_tokens;
    int m_depth = 0;
};

} // namespace

void wrapDateTexts(Statement& statement) {
    TypeAnalysis(statement).dateTexts();
}

QList<bool> resultDates(Statement& statement) {
    return TypeAnalysis(statement).resultDates();
}

} // namespace platform::db::jet
