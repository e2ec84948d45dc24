#include "platform/db/JetRewriterStatement.h"

#include "platform/db/DbError.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetRewriterTokens.h"

#include <QHash>
#include <QSet>

#include <algorithm>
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

    // Other: not known from the statement (a parameter, a column of an unknown table).
    enum class ValueType { Other, Null, Date, Text, Number };

    static bool isNumeric(ValueType type) {
        return type == ValueType::Number || type == ValueType::Date || type == ValueType::Null;
    }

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
    // sourcesOf(), kept per SELECT while the tokens stay where they are (forgetSources()).
    QList<Source> sourcesAt(qsizetype select) { // a copy: a nested look-up may add to the hash
        auto found = m_sources.constFind(select);
        if (found == m_sources.constEnd())
            found = m_sources.insert(select, sourcesOf(select));
        return found.value();
    }

    void forgetSources() { m_sources.clear(); }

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
        for (const Source& src : sourcesAt(select)) {
            if (!qualifier.isEmpty() && !src.matches(qualifier))
                continue;
            named = true;
            if (src.select >= 0) {
                if (const std::optional<ValueType> ty = derivedColumn(src.select, column))
                    return ty;
                continue;
            }
            switch (m_statement.probe(src.table, column)) {
            case kDateColumn:
                return ValueType::Date;
            case kTextColumn:
                return ValueType::Text;
            case kIntegerColumn:
            case kRealColumn:
            case kYesNoColumn:
                return ValueType::Number;
            case kPlainColumn:
                return ValueType::Other;
            default:
                break; // not in this table
            }
        }
        if (named && !qualifier.isEmpty())
            return ValueType::Other; // the table named has no such column: not one of an outer query
        return std::nullopt;
    }

    // name, [name], t.name: the innermost query that has the column decides, as in a correlated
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

    // The one type of the values, NULLs aside (with orEmpty, a date also with the "" that Nz(x)
    // gives); Other when they differ.
    ValueType eitherType(const QList<TokenRange>& values, qsizetype select, bool orEmpty) {
        ValueType common = ValueType::Null;
        bool emptyText = false;
        for (const auto& v : values) {
            if (orEmpty && isEmptyText(v.first, v.second)) {
                emptyText = true;
                continue;
            }
            const ValueType ty = typeOf(v.first, v.second, select);
            if (ty == ValueType::Null)
                continue;
            if (common != ValueType::Null && common != ty)
                return ValueType::Other;
            common = ty;
        }
        if (emptyText && common != ValueType::Date)
            return common == ValueType::Text || common == ValueType::Null ? ValueType::Text
                                                                          : ValueType::Other;
        return common;
    }

    ValueType callType(qsizetype from, qsizetype to, qsizetype select) {
        static const QSet<QString> dateFunctions = {
            QStringLiteral("jet_now"),   QStringLiteral("jet_date"),   QStringLiteral("jet_time"),
            QStringLiteral("cdate"),     QStringLiteral("cvdate"),     QStringLiteral("dateadd"),
            QStringLiteral("datevalue"), QStringLiteral("dateserial"), QStringLiteral("timeserial"),
            QStringLiteral("timevalue"),
        };
        static const QSet<QString> textFunctions = {
            QStringLiteral("ucase"),        QStringLiteral("lcase"),   QStringLiteral("trim"),
            QStringLiteral("ltrim"),        QStringLiteral("rtrim"),   QStringLiteral("jet_left"),
            QStringLiteral("jet_right"),    QStringLiteral("jet_mid"), QStringLiteral("cstr"),
            QStringLiteral("jet_concat"),   QStringLiteral("space"),   QStringLiteral("jet_string"),
            QStringLiteral("strreverse"),   QStringLiteral("replace"), QStringLiteral("jet_format"),
            QStringLiteral("jet_datetext"), QStringLiteral("char"),    QStringLiteral("str"),
        };
        static const QSet<QString> numberFunctions = {
            QStringLiteral("count"),     QStringLiteral("sum"),        QStringLiteral("avg"),
            QStringLiteral("abs"),       QStringLiteral("length"),     QStringLiteral("jet_instr"),
            QStringLiteral("cint"),      QStringLiteral("clng"),       QStringLiteral("cdbl"),
            QStringLiteral("csng"),      QStringLiteral("ccur"),       QStringLiteral("cbyte"),
            QStringLiteral("val"),       QStringLiteral("int"),        QStringLiteral("fix"),
            QStringLiteral("jet_round"), QStringLiteral("sgn"),        QStringLiteral("sqr"),
            QStringLiteral("year"),      QStringLiteral("month"),      QStringLiteral("day"),
            QStringLiteral("hour"),      QStringLiteral("minute"),     QStringLiteral("second"),
            QStringLiteral("weekday"),   QStringLiteral("datepart"),   QStringLiteral("datediff"),
            QStringLiteral("unicode"),   QStringLiteral("jet_number"), QStringLiteral("jet_divisor"),
            QStringLiteral("isnumeric"), QStringLiteral("isdate"),     QStringLiteral("last_insert_rowid"),
        };
        const QString fn = m_tokens[from].text.toLower();
        if (dateFunctions.contains(fn))
            return ValueType::Date;
        if (textFunctions.contains(fn))
            return ValueType::Text;
        if (numberFunctions.contains(fn))
            return ValueType::Number;
        auto args = splitTop(m_tokens, from + 2, to - 1);
        if (fn == QLatin1String("min") || fn == QLatin1String("max") || fn == QLatin1String("jet_first") ||
            fn == QLatin1String("jet_last")) {
            if (args.isEmpty())
                return ValueType::Other;
            if (args[0].first < args[0].second && m_tokens[args[0].first].isWord("DISTINCT"))
                ++args[0].first;
            return eitherType(args, select, false);
        }
        if (fn == QLatin1String("iif"))
            return args.size() == 3 ? eitherType(args.mid(1), select, false) : ValueType::Other;
        if (fn == QLatin1String("coalesce") || fn == QLatin1String("ifnull"))
            return eitherType(args, select, true);
        return ValueType::Other;
    }

    // CASE ... THEN a ... ELSE b END: the THEN and ELSE values; no ELSE is a NULL one.
    ValueType caseType(qsizetype from, qsizetype to, qsizetype select) {
        QList<TokenRange> values;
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

    static bool isProductOperator(const Token& token) {
        return token.isSymbol("*") || token.isSymbol("/") || token.isSymbol("%");
    }

    // a * b, -a: a number when the operands are numbers.
    ValueType productType(qsizetype from, qsizetype to, qsizetype select) {
        if (isSign(m_tokens[from]))
            return typeOf(from + 1, to, select) == ValueType::Number ? ValueType::Number : ValueType::Other;
        QList<TokenRange> factors;
        qsizetype start = from;
        for (qsizetype k = from; k < to; ++k) {
            if (m_tokens[k].isSymbol("(")) {
                k = closeParen(m_tokens, k);
            } else if (isProductOperator(m_tokens[k])) {
                factors.append({start, k});
                start = k + 1;
            }
        }
        if (factors.isEmpty())
            return ValueType::Other;
        factors.append({start, to});
        for (const TokenRange& factor : factors) {
            if (!isNumeric(typeOf(factor.first, factor.second, select)))
                return ValueType::Other;
        }
        return ValueType::Number;
    }

    // a + b - c: a date when exactly one added term is a date and no date is taken away (a date
    // minus a date is a number of days); a number when every term is one.
    ValueType sumType(qsizetype from, qsizetype to, qsizetype select) {
        qsizetype end = operandEnd(m_tokens, from, Binding::Addition);
        if (end <= from)
            return ValueType::Other;
        if (end >= to)
            return productType(from, to, select);
        int added = 0, taken = 0;
        bool numeric = true;
        auto count = [&](qsizetype a, qsizetype b, bool minus) {
            const ValueType type = typeOf(a, b, select);
            numeric = numeric && isNumeric(type);
            if (type == ValueType::Date)
                ++(minus ? taken : added);
        };
        count(from, end, false);
        while (end < to) {
            if (!isBinarySign(m_tokens, end))
                return ValueType::Other;
            const bool minus = m_tokens[end].isSymbol("-");
            const qsizetype next = operandEnd(m_tokens, end + 1, Binding::Addition);
            if (next <= end + 1)
                return ValueType::Other;
            count(end + 1, next, minus);
            end = next;
        }
        if (added == 1 && taken == 0)
            return ValueType::Date;
        return numeric ? ValueType::Number : ValueType::Other;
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
        if (to - from == 1 && m_tokens[from].kind == Token::Number)
            return ValueType::Number;
        if (to - from == 1 && m_tokens[from].kind == Token::String)
            return ValueType::Text;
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
            {QStringLiteral("jet_format"), Format}, {QStringLiteral("isdate"), All},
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
                forgetSources();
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

    // ---- arithmetic ----
    // Jet's + joins two texts (SQLite adds them as numbers, AD + AD giving 0) and a NULL makes
    // NULL; a chain of + and - whose terms are not all known numbers goes through jet_plus, which
    // decides by the values. Numbers known from the statement and the schema keep SQLite's own +.
    void plusChains() {
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (!isBinarySign(m_tokens, i))
                continue;
            const qsizetype start = operandStart(m_tokens, i - 1, Binding::Addition);
            if (start >= i)
                continue; // a typo ("SELECT END + 1"): SQLite names it
            QList<TokenRange> terms{{start, i}};
            QList<bool> minus{false};
            qsizetype k = i;
            while (k < m_tokens.size() && isBinarySign(m_tokens, k)) {
                const qsizetype end = operandEnd(m_tokens, k + 1, Binding::Addition);
                if (end <= k + 1)
                    break; // "SELECT 1 +": SQLite reports the statement incomplete
                minus.append(m_tokens[k].isSymbol("-"));
                terms.append({k + 1, end});
                k = end;
            }
            if (!minus.mid(1).contains(false))
                continue; // only minus: arithmeticOperands() looks at its terms
            const qsizetype select = selectAround(i, false);
            bool numeric = true;
            for (const TokenRange& term : terms)
                numeric = numeric && isNumeric(typeOf(term.first, term.second, select));
            if (numeric)
                continue;
            auto termTokens = [&](qsizetype n) {
                TokenList term = m_tokens.mid(terms[n].first, terms[n].second - terms[n].first);
                term[0].spaceBefore = n > 0;
                return term;
            };
            TokenList sum = termTokens(0);
            bool sumIsPlus = false;
            for (qsizetype n = 1; n < terms.size();) {
                TokenList next;
                if (!minus[n]) { // a run of + is one jet_plus, left to right
                    next = {wordToken(QStringLiteral("jet_plus"), false), symbolToken("(", false)};
                    appendAll(next, sum);
                    for (; n < terms.size() && !minus[n]; ++n) {
                        next.append(symbolToken(",", false));
                        appendAll(next, termTokens(n));
                    }
                    next.append(symbolToken(")", false));
                    sumIsPlus = true;
                } else {
                    if (sumIsPlus) { // joined texts taken away from: a number or Jet's mismatch
                        next = {wordToken(QStringLiteral("jet_number"), false), symbolToken("(", false)};
                        appendAll(next, sum);
                        next.append(symbolToken(")", false));
                    } else {
                        next = sum;
                    }
                    next.append(symbolToken("-"));
                    appendAll(next, termTokens(n));
                    ++n;
                    sumIsPlus = false;
                }
                sum = next;
            }
            sum[0].spaceBefore = m_tokens[start].spaceBefore;
            forgetSources();
            m_tokens.remove(start, k - start);
            for (qsizetype n = 0; n < sum.size(); ++n)
                m_tokens.insert(start + n, sum[n]);
            i = start + 1; // the terms' own groups are looked at next
        }
    }

    // The operator at k is a binary - * / or MOD (not a sign, nor the * of COUNT(*) or t.*).
    bool isArithmeticOperator(qsizetype k) const {
        const Token& tok = m_tokens[k];
        if (tok.kind != Token::Symbol || tok.text.size() != 1)
            return false;
        if (tok.isSymbol("-"))
            return isBinarySign(m_tokens, k);
        if (!isProductOperator(tok) || k == 0)
            return false;
        const Token& before = m_tokens[k - 1];
        return isAtom(before) || before.isSymbol(")") || before.isWord("END");
    }

    bool isNonZeroNumber(qsizetype from, qsizetype to) const {
        if (to - from == 2 && isSign(m_tokens[from]))
            ++from;
        return to - from == 1 && m_tokens[from].kind == Token::Number && !m_tokens[from].dayNumber &&
               m_tokens[from].text.toDouble() != 0;
    }

    // SQLite reads a text that is no number as 0 (12 - 'foo' is 12); Jet raises a type mismatch:
    // a text or parameter next to - * / MOD goes through jet_number. Jet also refuses to divide by
    // zero where SQLite gives NULL: a divisor other than a non-zero number goes through
    // jet_divisor. Jet divides as reals: 18/100 is 0.18, never 0.
    void arithmeticOperands() {
        struct Insert {
            qsizetype at;
            int order; // among inserts at one place, the lower comes first
            TokenList tokens;
        };
        QList<Insert> inserts;
        auto wrap = [&](TokenRange range, const char* function) {
            const bool space = m_tokens[range.first].spaceBefore;
            inserts.append(
                {range.first, 2, {wordToken(QString::fromLatin1(function), space), symbolToken("(", false)}});
            inserts.append({range.second, 0, {symbolToken(")", false)}});
        };
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            if (!isArithmeticOperator(i))
                continue;
            const TokenRange left{operandStart(m_tokens, i - 1, Binding::Primary), i};
            const TokenRange right{i + 1, operandEnd(m_tokens, i + 1, Binding::Primary)};
            if (left.first >= left.second || right.second <= right.first)
                continue; // a typo ("SELEC * FROM t"): SQLite names it
            const qsizetype select = selectAround(i, false);
            auto needsNumber = [&](TokenRange range) {
                if (range.second - range.first == 1 && m_tokens[range.first].kind == Token::Parameter)
                    return true;
                return typeOf(range.first, range.second, select) == ValueType::Text;
            };
            if (needsNumber(left))
                wrap(left, "jet_number");
            const bool divides = m_tokens[i].isSymbol("/") || m_tokens[i].isSymbol("%");
            if (divides && !isNonZeroNumber(right.first, right.second))
                wrap(right, "jet_divisor");
            else if (needsNumber(right))
                wrap(right, "jet_number");
            if (m_tokens[i].isSymbol("/"))
                inserts.append({i, 1, {symbolToken("*"), numberToken(QStringLiteral("1.0"))}});
        }
        forgetSources();
        std::stable_sort(inserts.begin(), inserts.end(), [](const Insert& a, const Insert& b) {
            return a.at != b.at ? a.at > b.at : a.order > b.order;
        });
        for (const Insert& insert : inserts) {
            for (qsizetype n = insert.tokens.size() - 1; n >= 0; --n)
                m_tokens.insert(insert.at, insert.tokens[n]);
            if (insert.order == 2) // the wrapped operand follows the "("
                m_tokens[insert.at + insert.tokens.size()].spaceBefore = false;
        }
    }

    void arithmetic() {
        plusChains();
        arithmeticOperands();
    }

    // ---- comparisons ----

    static bool isComparison(const Token& token) {
        static const char* const operators[] = {"=", "<>", "<", ">", "<=", ">=", "!="};
        for (const char* op : operators) {
            if (token.isSymbol(op))
                return true;
        }
        return false;
    }

    // The kind of column [from, to) names (kPlainColumn when it is none or not known).
    int columnKindOf(qsizetype from, qsizetype to, qsizetype select) {
        if (!isColumnRef(m_tokens, from, to))
            return kPlainColumn;
        const QString column = bareName(m_tokens[to - 1]);
        const QString qualifier = to - from >= 3 ? bareName(m_tokens[to - 3]) : QString();
        for (qsizetype scope = select;;) {
            for (const Source& src : sourcesAt(scope)) {
                if (src.select >= 0 || (!qualifier.isEmpty() && !src.matches(qualifier)))
                    continue;
                const int answer = m_statement.probe(src.table, column);
                if (answer >= kPlainColumn)
                    return answer;
            }
            if (scope < 0)
                return kPlainColumn;
            scope = selectAround(scope, true);
        }
    }

    // value at `at` meets a column of the given kind: a text literal becomes the date it names
    // (Jet converts it, or refuses it as a type mismatch), a parameter learns the column's type.
    void meetColumn(qsizetype at, int kind, const QString& column) {
        Token& value = m_tokens[at];
        if (value.kind == Token::Parameter && kind != kTextColumn && kind != kPlainColumn) {
            const QString name = value.text.mid(1).toUpper();
            if (!name.isEmpty() && !m_statement.parameterTargets.contains(name))
                m_statement.parameterTargets.insert(name, ParameterTarget{kind, column});
            return;
        }
        if (value.kind != Token::String || kind != kDateColumn)
            return;
        double day = 0;
        if (!parseDateText(stringValue(value), day))
            throw DbError(QStringLiteral("Ölçüt ifadesinde veri türü uyuşmazlığı: '%1' alanı bir tarih, %2 "
                                         "tarih olarak okunamıyor.")
                              .arg(column, value.text));
        Token folded = numberToken(dayNumberLiteral(day), value.spaceBefore);
        folded.dayNumber = true;
        value = folded;
    }

    void comparisons() {
        if (!m_statement.db)
            return; // no schema: no column kinds to learn
        for (qsizetype i = 1; i + 1 < m_tokens.size(); ++i) {
            if (m_tokens[i].kind != Token::Symbol && m_tokens[i].kind != Token::Word)
                continue;
            const bool compares = isComparison(m_tokens[i]);
            const bool between = m_tokens[i].isWord("BETWEEN");
            const bool in = m_tokens[i].isWord("IN") && m_tokens[i + 1].isSymbol("(") &&
                            !(i + 2 < m_tokens.size() && m_tokens[i + 2].isWord("SELECT"));
            if (!compares && !between && !in)
                continue;
            const qsizetype leftEnd = (between || in) && m_tokens[i - 1].isWord("NOT") ? i - 1 : i;
            if (leftEnd < 1)
                continue;
            const qsizetype leftStart = operandStart(m_tokens, leftEnd - 1);
            auto isValue = [&](qsizetype at) {
                return m_tokens[at].kind == Token::String || m_tokens[at].kind == Token::Parameter;
            };
            if (compares) {
                const qsizetype rightEnd = operandEnd(m_tokens, i + 1);
                const bool valueRight = rightEnd == i + 2 && isValue(i + 1);
                const bool valueLeft = leftEnd - leftStart == 1 && isValue(leftStart);
                if (valueRight == valueLeft)
                    continue; // two values or none: no column to learn from
                const qsizetype select = selectAround(i, false);
                if (valueRight) {
                    const int kind = columnKindOf(leftStart, leftEnd, select);
                    if (kind != kPlainColumn)
                        meetColumn(i + 1, kind, bareName(m_tokens[leftEnd - 1]));
                } else {
                    const int kind = columnKindOf(i + 1, rightEnd, select);
                    if (kind != kPlainColumn)
                        meetColumn(leftStart, kind, bareName(m_tokens[rightEnd - 1]));
                }
                continue;
            }
            const qsizetype select = selectAround(i, false);
            const int kind = columnKindOf(leftStart, leftEnd, select);
            const QString column = leftStart < leftEnd ? bareName(m_tokens[leftEnd - 1]) : QString();
            if (kind == kPlainColumn)
                continue;
            if (between) { // col BETWEEN a AND b
                const qsizetype andAt = findTopWord(m_tokens, i + 1, m_tokens.size(), "AND");
                if (andAt == i + 2)
                    meetColumn(i + 1, kind, column);
                if (andAt > 0 && andAt + 1 < m_tokens.size() && operandEnd(m_tokens, andAt + 1) == andAt + 2)
                    meetColumn(andAt + 1, kind, column);
                continue;
            }
            const qsizetype close = closeParen(m_tokens, i + 1);
            for (const TokenRange& item : splitTop(m_tokens, i + 2, close)) {
                if (item.second - item.first == 1)
                    meetColumn(item.first, kind, column);
            }
        }
        writeTargets();
    }

    // What an INSERT or UPDATE stores into which column: each value meets its column.
    void writeTargets() {
        if (m_tokens[0].isWord("UPDATE"))
            updateTargets();
        else if (m_tokens.size() >= 4 && m_tokens[0].isWord("INSERT") && m_tokens[1].isWord("INTO"))
            insertTargets();
    }

    // INSERT INTO t [(a, b)] VALUES (:A, :B) / SELECT x, y ...; without a list, the table's columns.
    void insertTargets() {
        qsizetype k = 2;
        QString table;
        while (k < m_tokens.size() && isName(m_tokens[k])) {
            table = bareName(m_tokens[k++]);
            if (k < m_tokens.size() && m_tokens[k].isSymbol("."))
                ++k;
            else
                break;
        }
        if (table.isEmpty() || k >= m_tokens.size())
            return;
        QStringList columns;
        qsizetype source = k;
        if (m_tokens[k].isSymbol("(") && !(k + 1 < m_tokens.size() && m_tokens[k + 1].isWord("SELECT"))) {
            const qsizetype columnsEnd = closeParen(m_tokens, k);
            for (const TokenRange& c : splitTop(m_tokens, k + 1, columnsEnd))
                columns << (c.second - c.first == 1 ? bareName(m_tokens[c.first]) : QString());
            source = columnsEnd + 1;
        } else {
            if (m_statement.probe(table, QString()) <= 0)
                return; // no such table: SQLite names it
            columns = tableColumnNames(m_statement.db, table);
        }
        if (source >= m_tokens.size())
            return;
        // the values, last first: wrapping one moves the tokens after it
        QList<QList<TokenRange>> rows;
        if (m_tokens[source].isWord("VALUES") && source + 1 < m_tokens.size() &&
            m_tokens[source + 1].isSymbol("(")) {
            rows << splitTop(m_tokens, source + 2, closeParen(m_tokens, source + 1));
        } else {
            for (qsizetype s = source; s >= 0 && s < m_tokens.size();
                 s = findTopWord(m_tokens, s + 1, m_tokens.size(), "SELECT")) {
                if (!m_tokens[s].isWord("SELECT"))
                    continue;
                QList<TokenRange> items;
                for (const SelectItem& item : selectItems(m_tokens, s))
                    items << TokenRange{item.from, item.to};
                rows << items;
            }
        }
        for (qsizetype r = rows.size() - 1; r >= 0; --r) {
            const QList<TokenRange>& values = rows[r];
            for (qsizetype n = std::min(columns.size(), values.size()) - 1; n >= 0; --n) {
                if (!columns[n].isEmpty())
                    storeInto(table, columns[n], values[n].first, values[n].second);
            }
        }
    }

    // UPDATE t [INNER JOIN u ON ...] SET [t.]a = value, ...: the column's table is the one its
    // qualifier names, else the first that has it.
    void updateTargets() {
        const qsizetype set = findTopWord(m_tokens, 1, m_tokens.size(), "SET");
        if (set < 0)
            return;
        const qsizetype whereAt = findTopWord(m_tokens, set + 1, m_tokens.size(), "WHERE");
        const QList<TokenRange> parts = splitTop(m_tokens, set + 1, whereAt < 0 ? m_tokens.size() : whereAt);
        const QList<Source> sources = sourcesAt(-1);
        for (qsizetype n = parts.size() - 1; n >= 0; --n) {
            const auto [a, e] = std::pair{parts[n].first, parts[n].second};
            const qsizetype eq =
                findTop(m_tokens, a, e, [&](qsizetype k) { return m_tokens[k].isSymbol("="); });
            if (eq < 0 || !isColumnRef(m_tokens, a, eq))
                continue;
            const QString column = bareName(m_tokens[eq - 1]);
            const QString qualifier = eq - a >= 3 ? bareName(m_tokens[eq - 3]) : QString();
            for (const Source& src : sources) {
                if (src.select >= 0 || src.table.isEmpty() ||
                    (!qualifier.isEmpty() && !src.matches(qualifier)))
                    continue;
                if (m_statement.probe(src.table, column) >= kPlainColumn) {
                    storeInto(src.table, column, eq + 1, e);
                    break;
                }
            }
        }
    }

    // [from, to) is stored into table.column. A parameter learns the column (its value is typed,
    // checked and made -1/0 when it is bound); a literal is folded or checked here; another
    // expression going into a Yes/No column or a text column of a declared width is wrapped in
    // jet_yesno / jet_textfit, so what is stored is still what Jet stores.
    void storeInto(const QString& table, const QString& column, qsizetype from, qsizetype to) {
        if (from >= to)
            return;
        const int kind = m_statement.probe(table, column);
        if (kind < kPlainColumn)
            return;
        const int width = kind == kTextColumn ? m_statement.probe(table, column, true) : 0;
        const Token& first = m_tokens[from];
        if (to - from == 1 && first.kind == Token::Parameter) {
            const QString name = first.text.mid(1).toUpper();
            if (!name.isEmpty())
                m_statement.parameterTargets.insert(name, ParameterTarget{kind, column, true, width});
            return;
        }
        if (to - from == 1 && first.isWord("NULL"))
            return;
        if (kind == kYesNoColumn) {
            if (foldYesNo(from, to))
                return;
            wrap(from, to, QStringLiteral("jet_yesno"), {});
        } else if (width > 0) {
            if (to - from == 1 && first.kind == Token::String) {
                const qsizetype length = stringValue(first).size();
                if (length > width)
                    throw DbError(textTooLongMessage(column, width, length));
                return;
            }
            if (to - from == 1 && first.kind == Token::Number)
                return;
            wrap(from, to, QStringLiteral("jet_textfit"),
                 {symbolToken(",", false), numberToken(QString::number(width)), symbolToken(",", false),
                  stringToken(column)});
        }
    }

    // A number literal into a Yes/No column becomes -1 or 0 (Jet keeps any non-zero as -1); a
    // condition made a value (-(...)) already is one. False for anything else.
    bool foldYesNo(qsizetype from, qsizetype to) {
        const bool signed_ = to - from == 2 && isSign(m_tokens[from]);
        if ((to - from == 1 || signed_) && m_tokens[to - 1].kind == Token::Number) {
            const bool zero = m_tokens[to - 1].text.toDouble() == 0;
            const Token folded =
                numberToken(zero ? QStringLiteral("0") : QStringLiteral("-1"), m_tokens[from].spaceBefore);
            m_tokens.remove(from, to - from);
            m_tokens.insert(from, folded);
            return true;
        }
        if (to - from < 3 || !m_tokens[from].isSymbol("-") || !m_tokens[from + 1].isSymbol("(") ||
            closeParen(m_tokens, from + 1) != to - 1)
            return false;
        return findTop(m_tokens, from + 2, to - 1, [&](qsizetype k) {
                   const Token& t = m_tokens[k];
                   return isComparison(t) || t.isWord("IS") || t.isWord("LIKE") || t.isWord("BETWEEN") ||
                          t.isWord("IN") || t.isWord("EXISTS") || t.isWord("NOT") || t.isWord("AND") ||
                          t.isWord("OR");
               }) >= 0;
    }

    void wrap(qsizetype from, qsizetype to, const QString& function, const TokenList& moreArguments) {
        TokenList tail = moreArguments;
        tail << symbolToken(")", false);
        for (qsizetype k = tail.size() - 1; k >= 0; --k)
            m_tokens.insert(to, tail[k]);
        const bool space = m_tokens[from].spaceBefore;
        m_tokens[from].spaceBefore = false;
        m_tokens.insert(from, symbolToken("(", false));
        m_tokens.insert(from, wordToken(function, space));
    }

private:
    Statement& m_statement;
    TokenList& m_tokens;
    int m_depth = 0;
    QHash<qsizetype, QList<Source>> m_sources;
};

} // namespace

void wrapDateTexts(Statement& statement) {
    TypeAnalysis(statement).dateTexts();
}

void rewriteArithmetic(Statement& statement) {
    TypeAnalysis(statement).arithmetic();
}

void typeComparisons(Statement& statement) {
    TypeAnalysis(statement).comparisons();
}

QList<bool> resultDates(Statement& statement) {
    return TypeAnalysis(statement).resultDates();
}

} // namespace platform::db::jet
