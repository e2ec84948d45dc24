#pragma once
// Tokens of an Access SQL statement. Strings ('...' with '' escapes and "..."), [bracketed] names,
// #date# literals, :NAME parameters and numbers come out whole, so a rewrite never looks inside them.
// /* comments */ and whitespace are dropped (Jet has no "--" comment: "30--7" is 37); a token remembers
// whether blank space stood before it.

#include <QList>
#include <QString>

namespace platform::db::jet {

struct Token {
    enum Kind {
        Word,         // bare identifier or keyword
        Bracketed,    // [name] (a `name` is kept in this form too)
        String,       // '...' as written, quotes included
        DoubleString, // "..." as written; Access means a text literal
        Number,
        Date,      // #...# as written
        Parameter, // :NAME, ?, @name
        SystemVar, // @@IDENTITY and the like
        Symbol,    // operators and punctuation
    };
    Kind kind = Symbol;
    QString text;
    bool spaceBefore = false;
    bool dayNumber = false; // a #date# or CDate literal already turned into its day number

    bool isWord(const char* upper) const; // keyword test, ignoring ASCII case
    bool isSymbol(const char* s) const { return kind == Symbol && text == QLatin1String(s); }
};

using TokenList = QList<Token>;

// Splits the statement; throws DbError on an unterminated string, name, comment or date.
TokenList tokenize(const QString& sql);

// Joins tokens back into statement text.
QString joinTokens(const TokenList& tokens);

// Value of a string token ('' and "" escapes undone) and a token for a text value.
QString stringValue(const Token& t);
Token stringToken(const QString& value, bool spaceBefore = true);

} // namespace platform::db::jet
