#pragma once
// Report expressions, as text objects carry them between brackets: "Sayfa [Page#] / [TotalPages#]",
// "[Liste.\"TUTAR\"]", "[IIF(<TarihFiltreOK>='OK', 'Tarih: ' + <TarihBasla>, '')]".
//
//   literals   'text' ('' inside), 12, 12.5 (a "." decimal point), True, False
//   fields     Dataset."FIELD" or Dataset.FIELD, also written <Dataset."FIELD">
//   variables  Name or <Name>; a variable's value is itself an expression ("'OK'")
//   operators  + (numbers add, anything else joins as text) - * / = <> < > <= >= and or not
//   functions  IIF(c, a, b), FormatFloat(mask, n), FormatDateTime(mask, d), FloatToStr(n),
//              IntToStr(n), DateToStr(d), Date, Now, Time, UpperCase(s), LowerCase(s), Trim(s),
//              Copy(s, from, count), Length(s), SUM(x [, band]), COUNT([band]), MIN, MAX, AVG
//   specials   Page#, TotalPages#, Line# (the row number within its data band)
// Names are case-insensitive. A fault gives a ReportError with a Turkish text; so does an expression
// more than 256 levels deep (brackets, calls, NOT and minus signs, and each operator of a chain).

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::report {

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

// What an expression reads while the report runs.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    virtual QVariant field(const QString& dataset, const QString& field) = 0;
    virtual QVariant variable(const QString& name) = 0; // throws ReportError when unknown
    virtual QVariant aggregate(const Expr* node) = 0;   // the running value of a SUM/COUNT node
    virtual int pageNumber() = 0;
    virtual int totalPages() = 0;
    virtual int lineNumber() = 0;
};

struct Expr {
    enum class Kind { Literal, Field, Variable, Unary, Binary, Call, Aggregate, Special };
    Kind kind = Kind::Literal;
    QVariant value; // literal
    QString name;   // dataset / variable / function / operator / special
    QString field;  // field of a dataset
    QString band;   // aggregate: the data band it counts, empty for the enclosing one
    std::vector<ExprPtr> args;
};

// Throws ReportError for a malformed expression.
ExprPtr parseExpression(const QString& text);
QVariant evaluate(const Expr& expr, ExpressionContext& context);
// Every SUM/COUNT/... node of the expression, and the datasets its fields read.
void collectAggregates(const ExprPtr& expr, std::vector<const Expr*>& out);
void collectDatasets(const Expr& expr, QStringList& out);

// A text object's content: literal parts and [expression] parts. "[[" is no escape: brackets nest.
struct TextPart {
    QString literal;
    ExprPtr expr; // null for a literal part
};
QList<TextPart> parseText(const QString& text);

// The text form of a value: numbers by the mask (formatFloat) or floatToStr, dates by the date mask
// (FormatDateTime's letters: "dd.mm.yyyy hh:nn") or the short date, booleans as "True"/"False".
QString valueText(const QVariant& value, const QString& numberMask = QString(),
                  const QString& dateMask = QString());
double toNumber(const QVariant& value);

} // namespace platform::report
