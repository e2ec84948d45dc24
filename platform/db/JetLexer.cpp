/*
 * Splits an Access statement into tokens in one left-to-right scan, and joins tokens back into
 * text. At each position tokenize tries these forms in order, and the first match decides:
 * whitespace, block comment, quoted text, bracketed or backquoted name, the T-SQL-only
 * temporary-table and "::" forms, #date#, number, word, parameter, and then two- or one-character
 * symbols. Whitespace and comments only set a flag, which the next token carries and which
 * joinTokens turns back into one blank. stringValue and stringToken undo and apply the
 * doubled-quote escape, and an unterminated run throws DbError.
 */
#include "platform/db/JetLexer.h"

#include "platform/db/DbError.h"

namespace platform::db::jet {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}

// A word may go on with digits and '$', which isWordStart does not accept as its first character;
// the parameter branch also uses this test, so ":1" and "@a$" are parameters.
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Quotes the whole statement in the DbError text and never returns, so a caller's branch needs no
// value after it.
[[noreturn]] void syntaxError(const QString& what, const QString& sql) {
    throw DbError(QStringLiteral("Sorgu ifadesinde sözdizimi hatası (%1): %2").arg(what, sql));
}

// Index just past a quoted run that starts at i with quote q; a doubled quote is an escaped one.
qsizetype quotedEnd(const QString& s, qsizetype i, QChar q) {
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s[j] == q) {
            if (j + 1 < s.size() && s[j + 1] == q) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    // -1 when the text ends before a closing quote. For "'it''s'" starting at 0, the pair at 3–4
    // is skipped as one escaped quote and the result is 7.
    return -1;
}

} // namespace

// Only a–z of the token are upper-cased, so any other character must equal the literal exactly.
// The final length check makes "CASEX" fail the test for "CASE".
bool Token::isWord(const char* upper) const {
    if (kind != Word)
        return false;
    qsizetype i = 0;
    for (; upper[i] != '\0'; ++i) {
        if (i >= text.size())
            return false;
        const char16_t c = text[i].unicode();
        const char16_t u = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
        if (u != static_cast<unsigned char>(upper[i]))
            return false;
    }
    return i == text.size();
}

TokenList tokenize(const QString& sql, Dialect dialect) {
    const bool tsql = dialect == Dialect::TSql;
    TokenList out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Set by whitespace or a comment and cleared by each token, so only the token right after a
    // blank gets spaceBefore.
    bool space = false;
    auto push = [&](Token::Kind kind, qsizetype from, qsizetype to) {
        out.append(Token{kind, sql.mid(from, to - from), space});
        space = false;
    };

    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            space = true;
            ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                syntaxError(QStringLiteral("kapanmamış açıklama"), sql);
            i = end + 2;
            space = true;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            const qsizetype end = quotedEnd(sql, i, c);
            if (end < 0)
                syntaxError(QStringLiteral("kapanmamış metin"), sql);
            // Both quote kinds keep their quotes and doubled escapes in the token text;
            // stringValue undoes them later.
            push(c == u'\'' ? Token::String : Token::DoubleString, i, end);
            i = end;
            continue;
        }
        if (c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : u'`';
            qsizetype end = sql.indexOf(close, i + 1);
            while (tsql && c == u'[' && end >= 0 && end + 1 < n && sql[end + 1] == u']')
                end = sql.indexOf(close, end + 2); // T-SQL: "]]" is a "]" of the name
            if (end < 0)
                syntaxError(QStringLiteral("kapanmamış alan adı"), sql);
            // Jet allows no bracket in a name; as [..] it would end the name early.
            if (c == u'`' && QStringView(sql).mid(i + 1, end - i - 1).contains(u']'))
                syntaxError(QStringLiteral("alan adında geçersiz karakter"), sql);
            // Backquoted and bracketed names both come out as [name]. A T-SQL name keeps any "]]"
            // inside it as written.
            out.append(Token{Token::Bracketed,
                             QLatin1Char('[') + sql.mid(i + 1, end - i - 1) + QLatin1Char(']'), space});
            space = false;
            i = end + 1;
            continue;
        }
        if (tsql && c == u'#') { // a temporary table, #name or ##name
            qsizetype j = i + 1;
            while (j < n && (isWordPart(sql[j]) || sql[j] == u'#'))
                ++j;
            push(Token::Word, i, j);
            i = j;
            continue;
        }
        // Kept as one two-character symbol. The parameter branch would otherwise see a ':' that is
        // not followed by a word character and emit two ':' symbols.
        if (tsql && c == u':' && i + 1 < n && sql[i + 1] == u':') {
            push(Token::Symbol, i, i + 2);
            i += 2;
            continue;
        }
        if (c == u'#') {
            const qsizetype end = sql.indexOf(u'#', i + 1);
            const qsizetype eol = sql.indexOf(u'\n', i + 1);
            // A date may not cross a line: a '#' with no closing '#' before the next newline
            // counts as unterminated. In T-SQL every '#' is caught earlier as a temporary-table
            // name.
            if (end < 0 || (eol >= 0 && eol < end))
                syntaxError(QStringLiteral("kapanmamış tarih"), sql);
            push(Token::Date, i, end + 1);
            i = end + 1;
            continue;
        }
        // Digits, an optional fraction and an exponent taken only when digits follow it. A leading
        // ".5" is a number; "2E5" is one Number, but "2Ex" gives Number "2" and then Word "Ex".
        if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == u'.') {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-'))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    while (k < n && sql[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            push(Token::Number, i, j);
            i = j;
            continue;
        }
        if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordPart(sql[j]))
                ++j;
            push(Token::Word, i, j);
            i = j;
            continue;
        }
        // A lone ':' or '@' with no word character after it falls through to the symbols. "@@"
        // followed by a name gives one SystemVar; "@x" and ":x" give a Parameter.
        if ((c == u':' || c == u'@') && i + 1 < n && (isWordPart(sql[i + 1]) || sql[i + 1] == u'@')) {
            const bool system = c == u'@' && sql[i + 1] == u'@';
            qsizetype j = i + (system ? 2 : 1);
            while (j < n && isWordPart(sql[j]))
                ++j;
            push(system ? Token::SystemVar : Token::Parameter, i, j);
            i = j;
            continue;
        }
        if (c == u'?') {
            push(Token::Parameter, i, i + 1);
            ++i;
            continue;
        }
        // Two-character operators are tried before single ones, so "<>" stays one Symbol. Any
        // other character becomes a one-character Symbol, so no character is rejected here.
        static const char* const twoChar[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
        bool matched = false;
        if (i + 1 < n) {
            for (const char* op : twoChar) {
                if (sql[i] == QLatin1Char(op[0]) && sql[i + 1] == QLatin1Char(op[1])) {
                    push(Token::Symbol, i, i + 2);
                    i += 2;
                    matched = true;
                    break;
                }
            }
        }
        if (matched)
            continue;
        push(Token::Symbol, i, i + 1);
        ++i;
    }
    return out;
}

QString joinTokens(const TokenList& tokens) {
    QString out;
    qsizetype size = 0;
    for (const Token& t : tokens)
        size += t.text.size() + 1;
    // The sum of the token lengths plus one per token is an upper bound on the joined length,
    // since at most one blank goes before each token.
    out.reserve(size);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // Jet has no "--" comment: "30--7" is 30 minus -7, which SQLite must not read as one.
        if (i > 0 &&
            (tokens[i].spaceBefore || (tokens[i].text.startsWith(u'-') && tokens[i - 1].text.endsWith(u'-'))))
            out.append(QLatin1Char(' '));
        out.append(tokens[i].text);
    }
    return out;
}

// Drops the first and last characters and undoes the doubling of whichever quote opened the token,
// so it serves both String and DoubleString. "'it''s'" gives "it's", and text shorter than 2 gives
// an empty string.
QString stringValue(const Token& t) {
    if (t.text.size() < 2)
        return QString();
    const QChar q = t.text[0];
    QString inner = t.text.mid(1, t.text.size() - 2);
    inner.replace(QString(2, q), QString(q));
    return inner;
}

// Always builds a single-quoted String, doubling each "'" so that stringValue gives the value
// back.
Token stringToken(const QString& value, bool spaceBefore) {
    QString text = value;
    text.replace(QLatin1String("'"), QLatin1String("''"));
    return Token{Token::String, QLatin1Char('\'') + text + QLatin1Char('\''), spaceBefore};
}

} // namespace platform::db::jet
