// A report expression on any text, as a text object or a variable carries it: it parses or is
// refused with ReportError, and what parses evaluates to a value or a ReportError, in bounded
// depth. One more pair of brackets around what parses keeps its value.

#include "fuzz/FuzzSupport.h"
#include "platform/clock/Clock.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExpression.h"

#include <QDate>

using namespace platform::report;

namespace {

// Fixed answers for everything an expression may read; unknown variables are the engine's error.
struct Context : ExpressionContext {
    QVariant field(const QString&, const QString& field) override {
        switch (field.size() % 4) {
        case 0:
            return 1234.5;
        case 1:
            return QDate(2024, 3, 1);
        case 2:
            return QStringLiteral("Işık; \"x\"");
        default:
            return QVariant();
        }
    }
    QVariant variable(const QString& name) override {
        if (name.compare(QLatin1String("TarihFiltreOK"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("OK");
        throw ReportError(QStringLiteral("Rapor değişkeni bulunamadı: %1").arg(name));
    }
    QVariant aggregate(const Expr*) override { return 3; }
    int pageNumber() override { return 2; }
    int totalPages() override { return 5; }
    int lineNumber() override { return 7; }
};

// The value's text, or the error's.
QString valueOf(const ExprPtr& expr, Context& context) {
    try {
        return QStringLiteral("= ") + valueText(evaluate(*expr, context));
    } catch (const ReportError& e) {
        return QStringLiteral("! ") + e.message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool setUp = [] {
        platform::clock::setNow([] { return QDateTime(QDate(2024, 3, 1), QTime(10, 30)); });
        fuzz::turkishFormats();
        return true;
    }();
    (void)setUp;
    const QString text = fuzz::text(data, size);
    Context context;
    try {
        parseText(text);
    } catch (const ReportError&) {
    }
    ExprPtr expr;
    try {
        expr = parseExpression(text);
    } catch (const ReportError&) {
        return 0;
    }
    std::vector<const Expr*> aggregates;
    collectAggregates(expr, aggregates);
    QStringList datasets;
    collectDatasets(*expr, datasets);
    const QString value = valueOf(expr, context);

    ExprPtr wrapped;
    try {
        wrapped = parseExpression(QLatin1Char('(') + text + QLatin1Char(')'));
    } catch (const ReportError& e) {
        // Only the one level the brackets add may be too many.
        if (!e.message().endsWith(QStringLiteral("en çok 256 düzey iç içe olabilir")))
            fuzz::requireSame(QString(), e.message(), "an expression that parses is refused in brackets");
        return 0;
    }
    // Errors of the evaluation name a function or variable, never the whole text, so they match too.
    fuzz::requireSame(value, valueOf(wrapped, context), "brackets changed the value");
    return 0;
}
