/*
 * Parses a row filter written in the dataset's expression language into a tree of Node and
 * evaluates that tree against rows. The language covers bracketed or bare field names,
 * comparisons, LIKE, IS NULL, AND/OR/NOT, parentheses, and text, number, #date# and True/False
 * literals. A filter goes through three steps in order: parse builds the tree, bind resolves each
 * field name to a column index (fieldIndex stays -1 until then), and matches evaluates the tree
 * through a callback that returns the cell at a given index. The file also parses and writes sort
 * text, writes literals the tokenizer reads back, and orders cells with compareCells.
 * datasetViewRows combines a query's filter text, its record callback and its sort into the list
 * of visible row numbers.
 */
#include "platform/db/DatasetFilter.h"

#include "platform/db/DbError.h"
#include "platform/db/JetCollation.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QDateTime>

#include "platform/db/CellValue.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::db {

namespace {

// Because Bool counts as a number, True and False order among numbers as -1 and 0.
bool isNumber(int type) {
    return isNumericType(type) || type == QMetaType::Bool; // Yes/No compares as -1 / 0
}

bool isDate(int type) {
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

// True maps to -1.0, so True sorts before False and before any value of 0 or more.
double numberOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    return v.toDouble();
}

// A QDate is widened to midnight, so a date compares with a date-time on equal terms.
QDateTime dateOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

// Both texts are handed to jet::turkishCompare as UTF-8 bytes; callers use only the sign of the
// result.
int textCompare(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return jet::turkishCompare(std::string_view(ua.constData(), ua.size()),
                               std::string_view(ub.constData(), ub.size()));
}

// --- tokens --------------------------------------------------------------------------------------

struct Token {
    // Name is a field in [brackets], Word is any bare identifier or keyword, Text is a '...'
    // literal with its doubled quotes already undone, and Date is the trimmed text between #
    // marks.
    enum Kind { End, Name, Word, Text, Number, Date, Op, Open, Close, Comma } kind = End;
    QString text;
};

QString syntaxError(const QString& text) {
    return QStringLiteral("Filtre ifadesi hatalı: %1").arg(text);
}

// Far deeper than the grid ever writes (one level per column filter added to it). The parser and
// every walk of the tree recurse once per bracket or NOT, so a deeper text is refused rather than
// left to overflow the stack.
constexpr int kMaxDepth = 256;

// Reads left to right. Any text that cannot be read throws, and the error message quotes the whole
// filter. The list always ends with an End token, which peek relies on.
QList<Token> tokenize(const QString& s) {
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                throw DbError(syntaxError(s));
            // Everything up to the first "]" is the name, so "[Unit Price]" yields Name "Unit
            // Price"; a name cannot contain "]".
            out.append({Token::Name, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    throw DbError(syntaxError(s));
                if (s[j] == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one, so 'it''s' yields Text "it's".
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        ++j;
                        continue;
                    }
                    break;
                }
                text += s[j];
            }
            out.append({Token::Text, text});
            i = j + 1;
        } else if (c == QLatin1Char('#')) {
            const qsizetype end = s.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0)
                throw DbError(syntaxError(s));
            out.append({Token::Date, s.mid(i + 1, end - i - 1).trimmed()});
            i = end + 1;
        } else if (c.isDigit() ||
                   ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            out.append({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            out.append({Token::Word, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('(')) {
            out.append(Token{Token::Open, QString()});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.append(Token{Token::Close, QString()});
            ++i;
        } else if (c == QLatin1Char(',')) {
            out.append(Token{Token::Comma, QString()});
            ++i;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            QString op(c);
            // "<=", ">=" and "<>" are read as a single two-character operator token.
            if (i + 1 < n &&
                (s[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i + 1] == QLatin1Char('>'))))
                op += s[++i];
            out.append({Token::Op, op});
            ++i;
        } else {
            // Any other character, such as "*" or a double quote, makes the whole filter invalid.
            throw DbError(syntaxError(s));
        }
    }
    out.append(Token{Token::End, QString()});
    return out;
}

bool isWord(const Token& t, const char* word) {
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

// --- the expression tree -------------------------------------------------------------------------

struct DatasetFilter::Node {
    // And and Or hold their operands in a flat list, Not holds one operand, and Compare, Like and
    // IsNull are leaves that read one field.
    enum Kind { And, Or, Not, Compare, Like, IsNull } kind = Compare;
    // And / Or: every operand of the chain, so a long list of alternatives stays one level deep;
    // Not: its one operand.
    std::vector<std::shared_ptr<Node>> operands;
    QString field;
    // Stays -1 until bind sets it, and evaluate passes it unchecked to the cell callback.
    int fieldIndex = -1;
    QString op;          // = <> < <= > >=
    bool negate = false; // NOT LIKE, IS NOT NULL
    QVariant value;      // QString, double, QDateTime or bool
    QByteArray pattern;  // LIKE pattern, UTF-8
};

namespace {

using Node = std::shared_ptr<DatasetFilter::Node>;

// Recursive descent with orExpr above andExpr above unary above condition, so AND binds more
// tightly than OR: "a=1 OR b=2 AND c=3" is read as a=1 OR (b=2 AND c=3).
class Parser {
public:
    Parser(const QString& text) : m_text(text), m_tokens(tokenize(text)) {}

    Node parseAll() {
        Node root = orExpr();
        if (peek().kind != Token::End)
            fail();
        return root;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    [[noreturn]] void fail() const { throw DbError(syntaxError(m_text)); }

    // One level deeper while the bracket or NOT being read lasts.
    class Level {
    public:
        // Counts nesting depth for as long as the guard lives. Going past kMaxDepth throws before
        // any further recursion happens.
        explicit Level(Parser& parser) : m_parser(parser) {
            if (++m_parser.m_depth > kMaxDepth)
                throw DbError(
                    QStringLiteral("Filtre ifadesi çok derin: en çok %1 düzey iç içe parantez ya da "
                                   "NOT olabilir.")
                        .arg(kMaxDepth));
        }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        ~Level() { --m_parser.m_depth; }

    private:
        Parser& m_parser;
    };

    // a OP b OP c as one node over all its operands; a single operand stands for itself.
    Node chain(DatasetFilter::Node::Kind kind, const char* word, Node (Parser::*operand)()) {
        // "a=1 OR b=2 OR c=3" becomes a single Or node with three operands; if no OR follows, the
        // first operand is returned with no wrapper node.
        Node first = (this->*operand)();
        if (!isWord(peek(), word))
            return first;
        auto n = std::make_shared<DatasetFilter::Node>();
        n->kind = kind;
        n->operands.push_back(std::move(first));
        while (isWord(peek(), word)) {
            take();
            n->operands.push_back((this->*operand)());
        }
        return n;
    }

    Node orExpr() { return chain(DatasetFilter::Node::Or, "OR", &Parser::andExpr); }
    Node andExpr() { return chain(DatasetFilter::Node::And, "AND", &Parser::unary); }

    Node unary() {
        // NOT applies to a single unary, so "NOT a=1 AND b=2" is read as (NOT a=1) AND b=2.
        if (isWord(peek(), "NOT")) {
            const Level level(*this);
            take();
            auto n = std::make_shared<DatasetFilter::Node>();
            n->kind = DatasetFilter::Node::Not;
            n->operands.push_back(unary());
            return n;
        }
        if (peek().kind == Token::Open) {
            const Level level(*this);
            take();
            // The bracketed expression is returned as is, so parentheses add a level of depth but
            // no node to the tree.
            Node inner = orExpr();
            if (take().kind != Token::Close)
                fail();
            return inner;
        }
        return condition();
    }

    QVariant literal() {
        const Token t = take();
        switch (t.kind) {
        case Token::Text:
            return t.text;
        case Token::Number: {
            bool ok = false;
            const double v = t.text.toDouble(&ok);
            if (!ok)
                fail();
            return v;
        }
        case Token::Date: {
            // The full date-time format is tried first, then the date-only one, which takes
            // midnight as its time.
            QDateTime dt = QDateTime::fromString(t.text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(t.text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
            if (!dt.isValid())
                fail();
            return dt;
        }
        case Token::Word:
            if (isWord(t, "True"))
                return true;
            if (isWord(t, "False"))
                return false;
            break;
        default:
            break;
        }
        // fail is [[noreturn]], so every path out of literal either returns a value or throws.
        fail();
    }

    Node condition() {
        const Token name = take();
        // A bare Word is accepted as a field name as well as a bracketed Name.
        if (name.kind != Token::Name && name.kind != Token::Word)
            fail();
        auto n = std::make_shared<DatasetFilter::Node>();
        n->field = name.text.trimmed();
        if (isWord(peek(), "IS")) {
            take();
            n->kind = DatasetFilter::Node::IsNull;
            if (isWord(peek(), "NOT")) {
                take();
                n->negate = true;
            }
            if (!isWord(take(), "NULL"))
                fail();
            return n;
        }
        if (isWord(peek(), "NOT") || isWord(peek(), "LIKE")) {
            if (isWord(peek(), "NOT")) {
                take();
                n->negate = true;
                if (!isWord(peek(), "LIKE"))
                    fail();
            }
            take();
            // A LIKE pattern must be a quoted text literal; it is stored as UTF-8 so
            // jet::turkishLike can read it directly.
            const Token pattern = take();
            if (pattern.kind != Token::Text)
                fail();
            n->kind = DatasetFilter::Node::Like;
            n->pattern = pattern.text.toUtf8();
            return n;
        }
        const Token op = take();
        if (op.kind != Token::Op)
            fail();
        // "=NULL" / "<>NULL": the hand-over's spelling of IS NULL / IS NOT NULL.
        if (isWord(peek(), "NULL") && (op.text == QLatin1String("=") || op.text == QLatin1String("<>"))) {
            take();
            n->kind = DatasetFilter::Node::IsNull;
            n->negate = op.text == QLatin1String("<>");
            return n;
        }
        n->kind = DatasetFilter::Node::Compare;
        n->op = op.text;
        // The right-hand side must be a literal: a text, a number, a #date#, True or False.
        n->value = literal();
        return n;
    }

    QString m_text;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

// And and Or stop early, through all_of and any_of. A null cell makes both Compare and Like false,
// including NOT LIKE: with a null cell, "x NOT LIKE 'a%'" is false. IsNull inverts its test only
// through negate.
bool evaluate(const DatasetFilter::Node& n, const std::function<QVariant(int)>& cell) {
    switch (n.kind) {
    case DatasetFilter::Node::And:
        return std::all_of(n.operands.begin(), n.operands.end(),
                           [&cell](const auto& operand) { return evaluate(*operand, cell); });
    case DatasetFilter::Node::Or:
        return std::any_of(n.operands.begin(), n.operands.end(),
                           [&cell](const auto& operand) { return evaluate(*operand, cell); });
    case DatasetFilter::Node::Not:
        return !evaluate(*n.operands.front(), cell);
    case DatasetFilter::Node::IsNull:
        return isNullCell(cell(n.fieldIndex)) != n.negate;
    case DatasetFilter::Node::Like: {
        const QVariant v = cell(n.fieldIndex);
        if (isNullCell(v))
            return false;
        const QByteArray text = v.toString().toUtf8();
        const bool hit = jet::turkishLike(std::string_view(n.pattern.constData(), n.pattern.size()),
                                          std::string_view(text.constData(), text.size()));
        return hit != n.negate;
    }
    case DatasetFilter::Node::Compare: {
        const QVariant v = cell(n.fieldIndex);
        if (isNullCell(v))
            return false;
        // compareCells returns -1, 0 or 1 for cell against literal, and orderHolds applies the
        // node's operator to that result.
        return orderHolds(n.op, compareCells(v, n.value));
    }
    }
    return false;
}

// Walks the tree depth first and lists each field once, ignoring case, in the spelling it first
// appears with.
void collectNames(const DatasetFilter::Node* n, QStringList& names) {
    if (!n)
        return;
    if (!n->field.isEmpty() && !names.contains(n->field, Qt::CaseInsensitive))
        names.append(n->field);
    for (const auto& operand : n->operands)
        collectNames(operand.get(), names);
}

// Must run before matches. A name the callback cannot resolve throws with that name, and the nodes
// bound before it keep their new indices.
void bindNames(DatasetFilter::Node* n, const std::function<int(const QString&)>& fieldIndex) {
    if (!n)
        return;
    if (!n->field.isEmpty()) {
        n->fieldIndex = fieldIndex(n->field);
        if (n->fieldIndex < 0)
            throw DbError(QStringLiteral("Filtre ifadesindeki '%1' alanı bulunamadı.").arg(n->field));
    }
    for (const auto& operand : n->operands)
        bindNames(operand.get(), fieldIndex);
}

// A deep copy, so binding one filter never changes the column indices of a copy that shares the
// same parsed text.
std::shared_ptr<DatasetFilter::Node> cloneTree(const std::shared_ptr<DatasetFilter::Node>& n) {
    if (!n)
        return nullptr;
    auto copy = std::make_shared<DatasetFilter::Node>(*n);
    for (auto& operand : copy->operands)
        operand = cloneTree(operand);
    return copy;
}

} // namespace

DatasetFilter::DatasetFilter() = default;
DatasetFilter::~DatasetFilter() = default;
// Copying goes through cloneTree because a copy of the shared_ptr would share the nodes that bind
// writes to.
DatasetFilter::DatasetFilter(const DatasetFilter& other) : m_root(cloneTree(other.m_root)) {}
DatasetFilter& DatasetFilter::operator=(const DatasetFilter& other) {
    if (this != &other)
        m_root = cloneTree(other.m_root);
    return *this;
}

// Blank or whitespace-only text gives a filter with no root, and matches accepts every row for it.
DatasetFilter DatasetFilter::parse(const QString& text) {
    DatasetFilter filter;
    if (!text.trimmed().isEmpty())
        filter.m_root = Parser(text).parseAll();
    return filter;
}

bool DatasetFilter::isEmpty() const {
    return !m_root;
}

QStringList DatasetFilter::fieldNames() const {
    QStringList names;
    collectNames(m_root.get(), names);
    return names;
}

void DatasetFilter::bind(const std::function<int(const QString&)>& fieldIndex) {
    bindNames(m_root.get(), fieldIndex);
}

bool DatasetFilter::matches(const std::function<QVariant(int)>& cell) const {
    return !m_root || evaluate(*m_root, cell);
}

// --- sort ----------------------------------------------------------------------------------------

QList<SortKey> parseSortText(const QString& text) {
    // Each comma-separated part is tokenized alone, and the count includes the trailing End token.
    // "[Price] DESC" gives Name, Word and End, three tokens; a lone name gives two.
    QList<SortKey> keys;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QList<Token> tokens = tokenize(part);
        if (tokens.size() < 2 || (tokens[0].kind != Token::Name && tokens[0].kind != Token::Word))
            throw DbError(QStringLiteral("Sıralama ifadesi hatalı: %1").arg(text));
        SortKey key{tokens[0].text.trimmed(), false};
        if (tokens.size() == 3 && isWord(tokens[1], "DESC"))
            key.descending = true;
        else if (!(tokens.size() == 2 || (tokens.size() == 3 && isWord(tokens[1], "ASC"))))
            throw DbError(QStringLiteral("Sıralama ifadesi hatalı: %1").arg(text));
        keys.append(key);
    }
    return keys;
}

// Always writes the brackets and ASC or DESC, so parseSortText reads the result back to the same
// keys.
QString sortText(const QList<SortKey>& keys) {
    QStringList parts;
    for (const SortKey& key : keys)
        parts.append(QLatin1Char('[') + key.field +
                     (key.descending ? QStringLiteral("] DESC") : QStringLiteral("] ASC")));
    return parts.join(QLatin1Char(','));
}

// Writes a value in the form tokenize reads back. A date-time at midnight is written as a date
// only, a number uses 17 significant digits so a double parses back unchanged, and text doubles
// its quotes, so "it's" becomes 'it''s'.
QString filterLiteral(const QVariant& value) {
    if (isNullCell(value))
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return QLatin1Char('#') + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('#');
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const QString format = dt.time().msecsSinceStartOfDay() == 0 ? QStringLiteral("yyyy-MM-dd")
                                                                     : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        return QLatin1Char('#') + dt.toString(format) + QLatin1Char('#');
    }
    default:
        if (isNumber(value.typeId()))
            return QString::number(value.toDouble(), 'g', 17);
        return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    }
}

// Null sorts before any value, and two nulls are equal. Two numbers compare as doubles and two
// dates as date-times. A number against a text compares numerically when the trimmed text parses:
// 9 against "12" gives x=9, y=12, result -1, where a text comparison would put "12" first.
// Anything else compares as Turkish-collated text.
int compareCells(const QVariant& a, const QVariant& b) {
    const bool na = isNullCell(a);
    const bool nb = isNullCell(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (isNumber(a.typeId()) && isNumber(b.typeId())) {
        const double x = numberOf(a);
        const double y = numberOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a.typeId()) && isDate(b.typeId())) {
        const QDateTime x = dateOf(a);
        const QDateTime y = dateOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumber(a.typeId()) || isNumber(b.typeId())) {
        // A number against a text compares as numbers when the text reads as one.
        bool okA = false;
        bool okB = false;
        const double x = isNumber(a.typeId()) ? numberOf(a) : a.toString().trimmed().toDouble(&okA);
        const double y = isNumber(b.typeId()) ? numberOf(b) : b.toString().trimmed().toDouble(&okB);
        if ((isNumber(a.typeId()) || okA) && (isNumber(b.typeId()) || okB))
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = textCompare(a.toString(), b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QList<int> datasetViewRows(const Query& query) {
    const int count = query.recordCount();
    const QStringList names = query.fieldNames();
    const auto indexOf = [&names](const QString& name) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    QList<int> rows;
    rows.reserve(count);
    // The filter text counts only while the query reports filtered(), and the same flag gates
    // filterRecord. A row must pass both.
    const bool byText = query.filtered() && !query.filter().trimmed().isEmpty();
    const auto& byRecord = query.filterRecord();
    if (byText || (query.filtered() && byRecord)) {
        DatasetFilter filter;
        if (byText) {
            // Parsed and bound anew on each call, against the query's current field names.
            filter = DatasetFilter::parse(query.filter());
            filter.bind(indexOf);
        }
        for (int r = 0; r < count; ++r)
            if ((!byText || filter.matches([&query, r](int field) { return query.cell(r, field); })) &&
                (!byRecord || byRecord(r)))
                rows.append(r);
    } else {
        for (int r = 0; r < count; ++r)
            rows.append(r);
    }
    const QList<SortKey> keys = parseSortText(query.sort());
    if (keys.isEmpty())
        return rows;
    QList<std::pair<int, bool>> fields;
    for (const SortKey& key : keys) {
        const int index = indexOf(key.field);
        // An unknown sort field throws even when the filter was empty.
        if (index < 0)
            throw DbError(QStringLiteral("Sıralama ifadesindeki '%1' alanı bulunamadı.").arg(key.field));
        fields.append({index, key.descending});
    }
    // A stable sort, so rows whose keys are all equal keep their order in the query. Keys are
    // tried in turn until one of them differs.
    std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
        for (const auto& [field, descending] : fields) {
            const int c = compareCells(query.cell(x, field), query.cell(y, field));
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
    return rows;
}

} // namespace platform::db
