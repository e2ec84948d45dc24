// The grid's filter and sort texts on any input, as a layout file or the hand-over gives them to a
// dataset. A filter parses or is refused with DbError; what parses binds and decides every row the
// same way as its copy, and NOT around it in brackets decides every row the other way. A sort
// text parses or is refused, and what parses writes back to a text that reads as the same keys.
// The first byte picks which text the rest is.

#include "fuzz/FuzzSupport.h"
#include "platform/db/DatasetFilter.h"
#include "platform/db/DbError.h"

#include <QDate>
#include <QDateTime>

using namespace platform::db;

namespace {

// Rows of the kinds the grids show: text, number, date, Yes/No and null.
const QList<QList<QVariant>>& rows() {
    static const QList<QList<QVariant>> r = {
        {QStringLiteral("IŞIK TİCARET"), 150.5, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), true, QVariant()},
        {QStringLiteral("ışıklar ltd"), -20.0, QDateTime(QDate(2024, 1, 15), QTime(9, 30)), false, 7},
        {QString(), 0.0, QVariant(), true, QStringLiteral("O'Neil %_")},
        {QStringLiteral("12"), 1e300, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), false, QStringLiteral("")},
    };
    return r;
}

void filterText(const QString& text) {
    DatasetFilter filter;
    try {
        filter = DatasetFilter::parse(text);
    } catch (const DbError&) {
        return;
    }
    // Any name finds a column by its length, as the grid's lookup finds one by name.
    const QStringList names = filter.fieldNames();
    for (const QString& name : names)
        fuzz::require(!name.isEmpty(), "a field without a name");
    try {
        filter.bind([](const QString& name) { return static_cast<int>(name.size() % 6) - 1; });
    } catch (const DbError&) {
        return; // a name the lookup gave -1 for
    }
    const DatasetFilter copy = filter;
    DatasetFilter negated;
    bool hasNegated = true;
    try {
        negated = DatasetFilter::parse(QStringLiteral("NOT (") + text + QLatin1Char(')'));
        negated.bind([](const QString& name) { return static_cast<int>(name.size() % 6) - 1; });
    } catch (const DbError&) {
        hasNegated = false; // one level more than the limit allows
    }
    for (const QList<QVariant>& row : rows()) {
        const auto cell = [&row](int i) { return row.value(i); };
        const bool hit = filter.matches(cell);
        fuzz::require(copy.matches(cell) == hit, "a copied filter decides otherwise");
        if (hasNegated && !filter.isEmpty())
            fuzz::require(negated.matches(cell) == !hit, "NOT in brackets does not turn the decision");
    }
}

void sortText(const QString& text) {
    QList<SortKey> keys;
    try {
        keys = parseSortText(text);
    } catch (const DbError&) {
        return;
    }
    QList<SortKey> again;
    try {
        again = parseSortText(platform::db::sortText(keys));
    } catch (const DbError&) {
        fuzz::require(false, "a written sort text does not read");
    }
    fuzz::require(again.size() == keys.size(), "a written sort text reads as other keys");
    for (int i = 0; i < keys.size(); ++i)
        fuzz::require(again[i].field == keys[i].field && again[i].descending == keys[i].descending,
                      "a written sort text reads as other keys");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QString text = fuzz::text(data + 1, size - 1);
    if (data[0] % 2 == 0)
        filterText(text);
    else
        sortText(text);
    return 0;
}
