/*
 * Parses report expressions into Expr trees and evaluates them against an ExpressionContext, which
 * supplies fields, variables, aggregates and page or line numbers. A hand-written tokenizer feeds
 * a recursive-descent Parser. Its levels run from loosest to tightest: or, and, not, a single
 * comparison, + and -, * and /, unary minus, and finally literals, names, calls and brackets.
 * parseText cuts a text object's content into literal parts and bracketed expressions. valueText
 * and platformDateTime turn the evaluated values into display text. A Parser is used once: its
 * constructor reads the first token and parseAll consumes the rest.
 */
#include "platform/report/ReportExpression.h"

#include "platform/clock/Clock.h"
#include "platform/db/CellValue.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "platform/locale/QuotedText.h"
#include "platform/report/ReportError.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace platform::report {

namespace {

// LAngle and RAngle are kept apart from Op because < and > both compare and bracket a name, as in
// <Dataset."FIELD">. isOp still reads them as operators.
enum class Tok { End, Number, String, Ident, QuotedName, Op, LParen, RParen, Comma, Dot, LAngle, RAngle };

struct Token {
    Tok kind = Tok::End;
    QString text;
    double number = 0;
};

// Far deeper than any template writes. The parser, the evaluation and the release of the tree
// each recurse once per level, so a pasted or broken text must stop here rather than overflow
// the stack (a live preview parses on every key).
constexpr int kMaxDepth = 256;

// Digits and '#' may only follow the first character, so Page# and Line# lex as one identifier,
// while "1abc" starts with a number token instead.
bool identChar(QChar c, bool first) {
    return c.isLetter() || c == QLatin1Char('_') || (!first && (c.isDigit() || c == QLatin1Char('#')));
}

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    // Anything left after a full expression is rejected. So "a = b = c" fails here: a comparison
    // does not chain, and the second "=" is left over.
    ExprPtr parseAll() {
        ExprPtr e = parseOr();
        if (m_tok.kind != Tok::End)
            fail(QStringLiteral("beklenmeyen '%1'").arg(m_tok.text));
        return e;
    }

private:
    [[noreturn]] void fail(const QString& why) const {
        throw ReportError(QStringLiteral("Rapor ifadesi hatalı: %1\r%2").arg(m_text, why));
    }

    // The levels one parsing step has taken, given back when it returns: a bracket, a call, a NOT
    // or a minus sign, and each further operand of a chain (a + b + c grows the tree by one level
    // per operator, though the parser loops over it).
    class Depth {
    public:
        // Each Depth gives back only the levels its own step took, so after a return or a throw
        // m_depth is back where it stood before that step.
        explicit Depth(Parser& parser) : m_parser(parser) {}
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        ~Depth() { m_parser.m_depth -= m_taken; }
        void deeper() {
            ++m_taken;
            if (++m_parser.m_depth > kMaxDepth)
                m_parser.fail(
                    QStringLiteral("ifade çok derin, en çok %1 düzey iç içe olabilir").arg(kMaxDepth));
        }

    private:
        Parser& m_parser;
        int m_taken = 0;
    };

    // Reads the next token into m_tok, skipping spaces first. At the end of the text the token
    // stays End.
    void advance() {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_tok = Token{};
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text.at(m_pos);
        if (c.isDigit()) {
            int end = m_pos;
            while (end < m_text.size() && (m_text.at(end).isDigit() || m_text.at(end) == QLatin1Char('.')))
                ++end;
            m_tok.kind = Tok::Number;
            m_tok.text = m_text.mid(m_pos, end - m_pos);
            bool ok = false;
            m_tok.number = m_tok.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("sayı okunamadı: %1").arg(m_tok.text));
            m_pos = end;
            return;
        }
        // Single quotes give a string literal and double quotes a quoted name. A doubled quote
        // stands for one, so 'it''s' reads as it's.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString s;
            int i = m_pos + 1;
            for (;;) {
                if (i >= m_text.size())
                    fail(QStringLiteral("kapanmayan tırnak"));
                if (m_text.at(i) == c) {
                    if (i + 1 < m_text.size() && m_text.at(i + 1) == c) {
                        s += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                s += m_text.at(i++);
            }
            m_tok.kind = c == QLatin1Char('\'') ? Tok::String : Tok::QuotedName;
            m_tok.text = s;
            m_pos = i + 1;
            return;
        }
        if (identChar(c, true)) {
            int end = m_pos;
            while (end < m_text.size() && identChar(m_text.at(end), end == m_pos))
                ++end;
            m_tok.kind = Tok::Ident;
            m_tok.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return;
        }
        // Two-character operators are tried before single characters, so "<=" is not read as an
        // angle followed by "=".
        const QString two = m_text.mid(m_pos, 2);
        if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
            m_tok = {Tok::Op, two, 0};
            m_pos += 2;
            return;
        }
        ++m_pos;
        struct Single {
            char c;
            Tok kind;
        };
        static constexpr Single kSingles[] = {{'(', Tok::LParen}, {')', Tok::RParen}, {',', Tok::Comma},
                                              {'.', Tok::Dot},    {'<', Tok::LAngle}, {'>', Tok::RAngle},
                                              {'+', Tok::Op},     {'-', Tok::Op},     {'*', Tok::Op},
                                              {'/', Tok::Op},     {'=', Tok::Op}};
        for (const Single& single : kSingles) {
            if (c == QLatin1Char(single.c)) {
                m_tok = {single.kind, QString(c), 0};
                return;
            }
        }
        fail(QStringLiteral("tanınmayan karakter '%1'").arg(c));
    }

    // Keywords such as and, or and not are plain identifiers compared without regard to case, so
    // AND and And work too.
    bool isWord(const char* w) const {
        return m_tok.kind == Tok::Ident && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* op) const {
        if (m_tok.kind == Tok::Op)
            return m_tok.text == QLatin1String(op);
        if (m_tok.kind == Tok::LAngle)
            return qstrcmp(op, "<") == 0;
        if (m_tok.kind == Tok::RAngle)
            return qstrcmp(op, ">") == 0;
        return false;
    }
    void expect(Tok kind, const char* what) {
        if (m_tok.kind != kind)
            fail(QStringLiteral("'%1' bekleniyordu").arg(QLatin1String(what)));
        advance();
    }

    static ExprPtr binary(const QString& op, ExprPtr a, ExprPtr b) {
        auto e = std::make_shared<Expr>();
        e->kind = Expr::Kind::Binary;
        e->name = op;
        e->args = {std::move(a), std::move(b)};
        return e;
    }

    // A left-associative chain: operands read by `operand`, joined while `op` names an operator.
    template <typename OperatorAt> ExprPtr chain(ExprPtr (Parser::*operand)(), OperatorAt op) {
        // Only the operators after the first operand take a level, which matches the left-nested
        // tree: a + b + c holds two levels while it is built, and they are given back on return.
        Depth depth(*this);
        ExprPtr left = (this->*operand)();
        for (QString name = op(); !name.isEmpty(); name = op()) {
            depth.deeper();
            advance();
            left = binary(name, left, (this->*operand)());
        }
        return left;
    }
    // A prefix operator read, its operand read by `operand`.
    ExprPtr prefixed(const QString& name, ExprPtr (Parser::*operand)()) {
        Depth depth(*this);
        // Each prefix takes one level, so "- - x" nests two.
        depth.deeper();
        advance();
        auto e = std::make_shared<Expr>();
        e->kind = Expr::Kind::Unary;
        e->name = name;
        e->args = {(this->*operand)()};
        return e;
    }

    ExprPtr parseOr() {
        return chain(&Parser::parseAnd, [this] { return isWord("or") ? QStringLiteral("or") : QString(); });
    }
    ExprPtr parseAnd() {
        return chain(&Parser::parseNot, [this] { return isWord("and") ? QStringLiteral("and") : QString(); });
    }
    ExprPtr parseNot() {
        return isWord("not") ? prefixed(QStringLiteral("not"), &Parser::parseNot) : parseCompare();
    }
    ExprPtr parseCompare() {
        ExprPtr left = parseAdd();
        // At most one comparison is taken per level: the first operator that matches is used, and
        // the function returns at once.
        for (const char* op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (isOp(op)) {
                advance();
                return binary(QLatin1String(op), left, parseAdd());
            }
        }
        return left;
    }
    ExprPtr parseAdd() {
        return chain(&Parser::parseMul, [this] { return isOp("+") || isOp("-") ? m_tok.text : QString(); });
    }
    ExprPtr parseMul() {
        return chain(&Parser::parseUnary, [this] { return isOp("*") || isOp("/") ? m_tok.text : QString(); });
    }
    ExprPtr parseUnary() {
        return isOp("-") ? prefixed(QStringLiteral("-"), &Parser::parseUnary) : parsePrimary();
    }

    ExprPtr parsePrimary() {
        auto e = std::make_shared<Expr>();
        switch (m_tok.kind) {
        case Tok::Number:
            e->value = m_tok.number;
            advance();
            return e;
        case Tok::String:
            e->value = m_tok.text;
            advance();
            return e;
        case Tok::LParen: {
            Depth depth(*this);
            depth.deeper();
            advance();
            ExprPtr inner = parseOr();
            expect(Tok::RParen, ")");
            return inner;
        }
        case Tok::LAngle: { // <Dataset."FIELD"> or <Variable>
            advance();
            ExprPtr inner = parseName();
            // Rewriting the token in place leaves an Op "=" behind, which parseCompare reads once
            // this primary returns.
            if (m_tok.kind == Tok::Op && m_tok.text == QLatin1String(">=")) {
                // <Name>='OK': the ">" closes the name, the "=" compares.
                m_tok.text = QStringLiteral("=");
                return inner;
            }
            if (m_tok.kind != Tok::RAngle)
                fail(QStringLiteral("'>' bekleniyordu"));
            advance();
            return inner;
        }
        case Tok::Ident:
        case Tok::QuotedName:
            return parseName();
        default:
            fail(m_tok.kind == Tok::End ? QStringLiteral("ifade eksik")
                                        : QStringLiteral("beklenmeyen '%1'").arg(m_tok.text));
        }
    }

    // Decides what a name is, in this order: Dataset.Field, true or false, a special counter, a
    // call when "(" follows, a bare date, now or time, and otherwise a variable. Quoted names skip
    // the keyword, counter and call checks, so "true" in double quotes is a variable.
    ExprPtr parseName() {
        if (m_tok.kind != Tok::Ident && m_tok.kind != Tok::QuotedName)
            fail(QStringLiteral("ad bekleniyordu"));
        const QString name = m_tok.text;
        const bool quoted = m_tok.kind == Tok::QuotedName;
        advance();
        auto e = std::make_shared<Expr>();
        if (m_tok.kind == Tok::Dot) {
            advance();
            if (m_tok.kind != Tok::Ident && m_tok.kind != Tok::QuotedName)
                fail(QStringLiteral("alan adı bekleniyordu"));
            e->kind = Expr::Kind::Field;
            e->name = name;
            e->field = m_tok.text;
            advance();
            return e;
        }
        const QString lower = name.toLower();
        if (!quoted && (lower == QLatin1String("true") || lower == QLatin1String("false"))) {
            e->value = lower == QLatin1String("true");
            return e;
        }
        if (!quoted && (lower == QLatin1String("page#") || lower == QLatin1String("totalpages#") ||
                        lower == QLatin1String("line#"))) {
            e->kind = Expr::Kind::Special;
            e->name = lower;
            return e;
        }
        if (!quoted && m_tok.kind == Tok::LParen) {
            Depth depth(*this);
            depth.deeper();
            advance();
            std::vector<ExprPtr> args;
            // An empty pair of brackets gives no arguments. A trailing comma, as in f(a,), fails
            // inside parseOr with a missing expression.
            if (m_tok.kind != Tok::RParen) {
                for (;;) {
                    args.push_back(parseOr());
                    if (m_tok.kind != Tok::Comma)
                        break;
                    advance();
                }
            }
            expect(Tok::RParen, ")");
            static const QStringList aggregates{"sum", "count", "min", "max", "avg"};
            if (aggregates.contains(lower)) {
                e->kind = Expr::Kind::Aggregate;
                e->name = lower;
                // The last argument may name the data band: SUM(x, MasterData1), COUNT(MasterData1).
                const size_t valueArgs = lower == QLatin1String("count") ? 0 : 1;
                // SUM(<x>, MasterData1) has two arguments against one value argument, so the last
                // one becomes the band. SUM(a, b, c) still has two after the pop and fails the
                // count check below.
                if (args.size() > valueArgs) {
                    const ExprPtr& b = args.back();
                    if (b->kind != Expr::Kind::Variable)
                        fail(QStringLiteral("%1 için bant adı bekleniyordu").arg(name));
                    e->band = b->name;
                    args.pop_back();
                }
                if (args.size() != valueArgs)
                    fail(QStringLiteral("%1 için bağımsız değişken sayısı yanlış").arg(name));
            } else {
                // Any other name becomes a call without checking the name or the argument count;
                // call() checks both when the expression is evaluated.
                e->kind = Expr::Kind::Call;
                e->name = lower;
            }
            e->args = std::move(args);
            return e;
        }
        static const QStringList noArgFunctions{"date", "now", "time"};
        // date, now and time may be written without brackets; any other bare name falls through to
        // a variable.
        if (!quoted && noArgFunctions.contains(lower)) {
            e->kind = Expr::Kind::Call;
            e->name = lower;
            return e;
        }
        e->kind = Expr::Kind::Variable;
        e->name = name;
        return e;
    }

    QString m_text;
    int m_pos = 0;
    Token m_tok;
    int m_depth = 0;
};

// A day or a month of a date mask: its name from four letters on, its short name at three, else its
// number in as many digits as letters.
template <typename Name> QString nameOrNumber(int letters, int number, Name name) {
    if (letters >= 4)
        return name(QLocale::LongFormat);
    if (letters == 3)
        return name(QLocale::ShortFormat);
    // With one or two letters, the fifth day gives "5" for d and "05" for dd.
    return QString::number(number).rightJustified(letters, QLatin1Char('0'));
}

// FormatDateTime with the platform's letters: d dd ddd dddd, m mm mmm mmmm (minutes right after an
// hour), yy yyyy, h hh, n nn, s ss, am/pm not supported; "/" and ":" are the process's separators,
// 'text' and "text" literal.
QString platformDateTime(const QString& format, const QDateTime& dt) {
    const locale::FormatSettings& fs = locale::formatSettings();
    // Day and month names always come from the Turkish locale, whatever the process locale is. The
    // separators come from formatSettings.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QString out;
    bool lastWasHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        int run = 1;
        // Letters are counted without regard to case, so "Dd" is one run of two.
        while (i + run < format.size() && format.at(i + run).toLower() == lc)
            ++run;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote with no closing partner takes the rest of the format as literal text.
            const int end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        bool hour = false;
        if (lc == QLatin1Char('d')) {
            out += nameOrNumber(run, dt.date().day(),
                                [&](QLocale::FormatType f) { return tr.dayName(dt.date().dayOfWeek(), f); });
        } else if (lc == QLatin1Char('m')) {
            // "hh:mm" gives minutes, because ':' is not a letter and leaves lastWasHour set.
            // "dd/mm/yyyy" gives the month. mmm and longer always give a month name.
            if (lastWasHour && run <= 2)
                out += QString::number(dt.time().minute()).rightJustified(run, QLatin1Char('0'));
            else
                out += nameOrNumber(run, dt.date().month(), [&](QLocale::FormatType f) {
                    return tr.monthName(dt.date().month(), f);
                });
        } else if (lc == QLatin1Char('y')) {
            // y or yy gives the last two digits, so a year ending in 07 gives "07". Three or more
            // letters give four digits.
            out += run <= 2 ? QString::number(dt.date().year() % 100).rightJustified(2, QLatin1Char('0'))
                            : QString::number(dt.date().year()).rightJustified(4, QLatin1Char('0'));
        } else if (lc == QLatin1Char('h')) {
            out += QString::number(dt.time().hour()).rightJustified(std::min(run, 2), QLatin1Char('0'));
            hour = true;
        } else if (lc == QLatin1Char('n')) {
            out += QString::number(dt.time().minute()).rightJustified(std::min(run, 2), QLatin1Char('0'));
        } else if (lc == QLatin1Char('s')) {
            out += QString::number(dt.time().second()).rightJustified(std::min(run, 2), QLatin1Char('0'));
        } else if (c == QLatin1Char('/')) {
            // Each '/' in a run becomes one separator, so "//" gives two.
            out += QString(fs.dateSeparator).repeated(run);
        } else if (c == QLatin1Char(':')) {
            out += QString(fs.timeSeparator).repeated(run);
        } else {
            // Any other character, letters included, is copied as it stands.
            out += format.mid(i, run);
        }
        // A minute "m" may follow the hour with separators between them.
        if (hour)
            lastWasHour = true;
        else if (lc.isLetter())
            lastWasHour = false;
        i += run;
    }
    return out;
}

bool isNumeric(const QVariant& v) {
    return db::isNumericType(v.typeId());
}

bool isDate(const QVariant& v) {
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// A value that is neither a bool, a number nor a string is false, and that includes dates and
// nulls. A string counts only when, trimmed and compared without case, it is "true" or "1".
bool truthy(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumeric(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("1");
    }
    return false;
}

// Two numbers or bools compare as numbers, and two dates or date-times as date-times. Any mixed
// pair compares as the case-sensitive text valueText gives each side, so a number against a
// numeric string is compared character by character.
int compareValues(const QVariant& a, const QVariant& b) {
    if ((isNumeric(a) || a.typeId() == QMetaType::Bool) && (isNumeric(b) || b.typeId() == QMetaType::Bool)) {
        const double x = toNumber(a), y = toNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(valueText(a), valueText(b));
}

// Arguments are evaluated only when asked for, so IIF computes its test and just one of its
// branches.
QVariant arg(const Expr& e, size_t i, ExpressionContext& ctx) {
    return evaluate(*e.args.at(i), ctx);
}

void needArgs(const Expr& e, size_t n) {
    if (e.args.size() != n)
        throw ReportError(
            QStringLiteral("Rapor ifadesi hatalı: %1 için %2 bağımsız değişken gerekir.").arg(e.name).arg(n));
}

// Names arrive lower-cased from the parser. An unknown name throws only when it is evaluated, so
// one inside an IIF branch that is never taken raises no error.
QVariant call(const Expr& e, ExpressionContext& ctx) {
    const QString& f = e.name;
    if (f == QLatin1String("iif")) {
        needArgs(e, 3);
        return truthy(arg(e, 0, ctx)) ? arg(e, 1, ctx) : arg(e, 2, ctx);
    }
    if (f == QLatin1String("formatfloat")) {
        needArgs(e, 2);
        // FormatFloat takes the mask first and the value second.
        return locale::formatFloat(arg(e, 0, ctx).toString(), toNumber(arg(e, 1, ctx)));
    }
    if (f == QLatin1String("formatdatetime")) {
        needArgs(e, 2);
        // FormatDateTime(mask, value): valueText applies the mask only to dates, date-times and
        // times. Other values come out as they would without any mask.
        return valueText(arg(e, 1, ctx), QString(), arg(e, 0, ctx).toString());
    }
    if (f == QLatin1String("floattostr")) {
        needArgs(e, 1);
        return locale::floatToStr(toNumber(arg(e, 0, ctx)));
    }
    if (f == QLatin1String("inttostr")) {
        needArgs(e, 1);
        // Truncates toward zero, so -2.7 gives "-2".
        return QString::number(static_cast<qlonglong>(std::trunc(toNumber(arg(e, 0, ctx)))));
    }
    if (f == QLatin1String("datetostr")) {
        needArgs(e, 1);
        return locale::dateToStr(arg(e, 0, ctx).toDate());
    }
    if (f == QLatin1String("date"))
        return platform::clock::now().date();
    if (f == QLatin1String("now"))
        return platform::clock::now();
    if (f == QLatin1String("time"))
        return platform::clock::now().time();
    if (f == QLatin1String("uppercase")) {
        needArgs(e, 1);
        return valueText(arg(e, 0, ctx)).toUpper();
    }
    if (f == QLatin1String("lowercase")) {
        needArgs(e, 1);
        return valueText(arg(e, 0, ctx)).toLower();
    }
    if (f == QLatin1String("trim")) {
        needArgs(e, 1);
        return valueText(arg(e, 0, ctx)).trimmed();
    }
    if (f == QLatin1String("length")) {
        needArgs(e, 1);
        return static_cast<int>(valueText(arg(e, 0, ctx)).size());
    }
    if (f == QLatin1String("copy")) {
        needArgs(e, 3);
        const QString s = valueText(arg(e, 0, ctx));
        const int from = static_cast<int>(toNumber(arg(e, 1, ctx)));
        const int count = static_cast<int>(toNumber(arg(e, 2, ctx)));
        // Positions are 1-based: Copy('Rapor', 2, 3) gives "apo". A start below 1 or a negative
        // count gives empty text, and QString::mid cuts a count that runs past the end.
        return from < 1 || count < 0 ? QString() : s.mid(from - 1, count);
    }
    throw ReportError(QStringLiteral("Rapor ifadesinde bilinmeyen işlev: %1").arg(e.name));
}

} // namespace

ExprPtr parseExpression(const QString& text) {
    return Parser(text).parseAll();
}

// This conversion never fails. Text is read with tryStrToFloat, while nulls, dates and unreadable
// text give 0.
double toNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (isNumeric(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        double d = 0;
        if (locale::tryStrToFloat(value.toString(), d))
            return d;
    }
    return 0;
}

QString valueText(const QVariant& value, const QString& numberMask, const QString& dateMask) {
    // Null and invalid values give empty text. Each mask applies only to the kinds it fits: the
    // number mask to numbers, the date mask to dates, date-times and times.
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isNumeric(value))
        return numberMask.isEmpty() ? locale::floatToStr(value.toDouble())
                                    : locale::formatFloat(numberMask, value.toDouble());
    if (value.typeId() == QMetaType::QDate)
        return dateMask.isEmpty() ? locale::dateToStr(value.toDate())
                                  : platformDateTime(dateMask, QDateTime(value.toDate(), QTime(0, 0)));
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        if (!dateMask.isEmpty())
            return platformDateTime(dateMask, dt);
        QString s = locale::dateToStr(dt.date());
        // A time of exactly midnight is left off, so a date-time shows as a plain date.
        if (dt.time() != QTime(0, 0))
            s += QLatin1Char(' ') + dt.time().toString(QStringLiteral("hh:mm:ss"));
        return s;
    }
    // With a mask, the time is set on a fixed date so the mask's time letters can be applied to
    // it.
    if (value.typeId() == QMetaType::QTime)
        return dateMask.isEmpty()
                   ? value.toTime().toString(QStringLiteral("hh:mm:ss"))
                   : platformDateTime(dateMask, QDateTime(QDate(1899, 12, 30), value.toTime()));
    return value.toString();
}

QVariant evaluate(const Expr& e, ExpressionContext& ctx) {
    switch (e.kind) {
    case Expr::Kind::Literal:
        return e.value;
    case Expr::Kind::Field:
        return ctx.field(e.name, e.field);
    case Expr::Kind::Variable:
        return ctx.variable(e.name);
    case Expr::Kind::Aggregate:
        return ctx.aggregate(&e);
    case Expr::Kind::Special:
        if (e.name == QLatin1String("page#"))
            return ctx.pageNumber();
        if (e.name == QLatin1String("totalpages#"))
            return ctx.totalPages();
        return ctx.lineNumber();
    case Expr::Kind::Call:
        return call(e, ctx);
    case Expr::Kind::Unary: {
        const QVariant v = evaluate(*e.args.at(0), ctx);
        if (e.name == QLatin1String("not"))
            return !truthy(v);
        return -toNumber(v);
    }
    case Expr::Kind::Binary: {
        const QString& op = e.name;
        // C++ && and || leave the right side unevaluated when the left side decides, so a right
        // side that would throw is skipped.
        if (op == QLatin1String("and"))
            return truthy(evaluate(*e.args[0], ctx)) && truthy(evaluate(*e.args[1], ctx));
        if (op == QLatin1String("or"))
            return truthy(evaluate(*e.args[0], ctx)) || truthy(evaluate(*e.args[1], ctx));
        const QVariant a = evaluate(*e.args[0], ctx);
        const QVariant b = evaluate(*e.args[1], ctx);
        // + adds only when both sides are numeric; otherwise it joins their texts, so 'No ' +
        // Line# builds a label.
        if (op == QLatin1String("+")) {
            if (isNumeric(a) && isNumeric(b))
                return a.toDouble() + b.toDouble();
            return valueText(a) + valueText(b);
        }
        // The other arithmetic goes through toNumber, so '3' * 2 gives 6 when the text reads as a
        // number.
        if (op == QLatin1String("-"))
            return toNumber(a) - toNumber(b);
        if (op == QLatin1String("*"))
            return toNumber(a) * toNumber(b);
        if (op == QLatin1String("/")) {
            const double d = toNumber(b);
            if (d == 0)
                throw ReportError(QStringLiteral("Rapor ifadesinde sıfıra bölme."));
            return toNumber(a) / d;
        }
        // Every remaining operator is a comparison: the -1, 0 or 1 from compareValues goes to
        // db::orderHolds together with the operator.
        return db::orderHolds(op, compareValues(a, b));
    }
    }
    return {};
}

// Gathers the outermost aggregate nodes in tree order; the pointers stay valid only while the tree
// is alive.
void collectAggregates(const ExprPtr& expr, std::vector<const Expr*>& out) {
    if (!expr)
        return;
    if (expr->kind == Expr::Kind::Aggregate) {
        out.push_back(expr.get());
        return; // an aggregate inside an aggregate is evaluated per row as a plain value
    }
    for (const ExprPtr& a : expr->args)
        collectAggregates(a, out);
}

// Gathers the dataset names used by Field nodes. Duplicates are dropped without regard to case,
// and the first spelling found is kept.
void collectDatasets(const Expr& expr, QStringList& out) {
    if (expr.kind == Expr::Kind::Field && !out.contains(expr.name, Qt::CaseInsensitive))
        out.append(expr.name);
    for (const ExprPtr& a : expr.args)
        collectDatasets(*a, out);
}

// Cuts text into parts: literal runs carry a null expression, and each [...] becomes a parsed
// expression. So "No [Line#]." gives "No ", Line# and ".". A "]" outside any bracket stays
// literal.
QList<TextPart> parseText(const QString& text) {
    QList<TextPart> parts;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // Find the matching "]", skipping quoted texts and nested brackets.
        int depth = 0;
        int j = i;
        platform::locale::QuotedText quotes;
        for (; j < text.size(); ++j) {
            const QChar d = text.at(j);
            if (quotes.quoted(d))
                continue;
            if (d == QLatin1Char('['))
                ++depth;
            else if (d == QLatin1Char(']') && --depth == 0)
                break;
        }
        // An unclosed "[" fails for the whole text, and the full text is quoted in the message.
        if (j >= text.size())
            throw ReportError(QStringLiteral("Rapor ifadesi hatalı: %1\rkapanmayan köşeli ayraç").arg(text));
        if (!literal.isEmpty())
            parts.append({literal, nullptr});
        literal.clear();
        QString inner = text.mid(i + 1, j - i - 1);
        // Brackets inside an expression group like parentheses: [IIF([x]=1, ...)].
        platform::locale::QuotedText innerQuotes;
        // "[IIF([x]=1,'a','b')]" has the inner text "IIF((x)=1,'a','b')". Brackets inside quotes
        // are left as they are.
        for (QChar& d : inner) {
            if (innerQuotes.quoted(d))
                continue;
            if (d == QLatin1Char('[')) {
                d = QLatin1Char('(');
            } else if (d == QLatin1Char(']')) {
                d = QLatin1Char(')');
            }
        }
        // An empty "[]" parses an empty text and fails as a missing expression.
        parts.append({QString(), parseExpression(inner)});
        i = j + 1;
    }
    if (!literal.isEmpty())
        parts.append({literal, nullptr});
    return parts;
}

} // namespace platform::report
