/*
 * Turns a report template and its registered datasets into a PreparedReport of positioned page
 * items. A single-use Layout compiles every band's text into parts and gives each aggregate a slot
 * up front. It then walks the master data bands, each detail band once per master row, placing
 * bands downward and starting a page when one passes the page footer's top. Layout is also the
 * ExpressionContext that expressions call back for fields, variables, totals and page numbers.
 * Report holds the template, its variables and the datasets; prepare runs the layout a second time
 * when TotalPages# is used.
 */
#include "platform/report/Report.h"

#include "platform/db/DatasetFilter.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/locale/Locale.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExpression.h"

#include <QFontMetricsF>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace platform::report {

namespace {

// Process-wide datasets shared by every Report. QPointer entries turn null when their query is
// destroyed, and dataset() skips such entries.
QHash<QString, QPointer<db::Query>>& globalDatasets() {
    static QHash<QString, QPointer<db::Query>> list;
    return list;
}

// Text is measured on a device of 720 dpi, so a width in mm maps onto whole device pixels finely.
constexpr double kMeasureDpi = 720.0;
constexpr double kMmPerInch = 25.4;

QFont qfont(const FontStyle& style) {
    QFont f(style.family);
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    return f;
}

// Height in mm that the text needs at that width, wrapped.
double textHeight(const FontStyle& style, const QString& text, double widthMm) {
    // Built once and shared by all calls; the 1x1 image only carries the measuring resolution for
    // QFontMetricsF.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        // Dots per metre: 720 / 25.4 * 1000 = 28346.46, rounded to 28346.
        const int dpm = static_cast<int>(std::lround(kMeasureDpi / kMmPerInch * 1000.0));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    QFontMetricsF fm(qfont(style), &device);
    // Example: 50 mm at 720 dpi is 50 / 25.4 * 720 = 1417.3 px. The 1e7 height below leaves the
    // wrapped text unbounded downward.
    const double widthPx = widthMm / kMmPerInch * kMeasureDpi;
    const QRectF r = fm.boundingRect(QRectF(0, 0, widthPx, 1e7), Qt::TextWordWrap, text);
    // Example: a bounding height of 100 px gives 102 / 720 * 25.4 = 3.6 mm.
    return (r.height() + 2) / kMeasureDpi * kMmPerInch; // a hair of padding against clipping
}

// A template object whose text is parsed once into literal and expression parts; parts stay empty
// for non-text objects.
struct CompiledObject {
    const ReportObject* object = nullptr;
    QList<TextPart> parts;
};

struct CompiledBand {
    const Band* band = nullptr;
    QList<CompiledObject> objects;
};

// Running sum, count, minimum and maximum of one aggregate over the rows fed to it.
struct Accumulator {
    double sum = 0;
    int count = 0;
    // Numbers; a text that is no number keeps MIN and MAX as texts (one currency on a page: MIN = MAX).
    QVariant min, max;
    void reset() { *this = Accumulator{}; }
    void add(const QVariant& value) {
        // The sum always uses the numeric value. A string that parses as a locale number compares
        // numerically ("9" < "12"); any other string compares as text.
        const double number = toNumber(value);
        double parsed = 0;
        const bool text =
            value.typeId() == QMetaType::QString && !locale::tryStrToFloat(value.toString(), parsed);
        const QVariant v = text ? value : QVariant(number);
        const auto less = [text](const QVariant& a, const QVariant& b) {
            return text ? a.toString() < b.toString() : a.toDouble() < b.toDouble();
        };
        // The first value becomes both MIN and MAX, whatever the previous contents.
        if (count == 0 || less(v, min))
            min = v;
        if (count == 0 || less(max, v))
            max = v;
        sum += number;
        ++count;
    }
};

// One aggregate call in a band. Page-scope slots (page footer) are reset at every page start and
// fed when a row band is placed, not when the row is read.
struct AggregateSlot {
    const Expr* node = nullptr;
    Accumulator acc;
    bool pageScope = false;
};

// One walk of a dataset by a data band: the stored rows in view order and the current position.
struct Cursor {
    db::Query* query = nullptr;
    // Row numbers of the query in view order, narrowed to the rows linked to the master row for a
    // detail band.
    QList<int> rows;
    int pos = -1; // index into rows; -1: no row (an empty band printed anyway)
    int line = 0; // Line#
};

// Lays out one pass of a template. run moves its result out, so each instance runs once.
class Layout : public ExpressionContext {
public:
    // Variable names are lowercased so lookups ignore case. Compiling here ensures every band and
    // aggregate slot exists before run places anything.
    Layout(const Report& report, const ReportTemplate& t, const QList<std::pair<QString, QString>>& vars,
           int totalPages)
        : m_report(report), m_t(t), m_totalPages(totalPages) {
        for (const auto& [name, expr] : vars)
            m_variables.insert(name.toLower(), expr);
        compileAll();
    }

    // Order: first page with its headers, every master band in template order, any unfinished
    // column row, the summary, then the last page's footer.
    PreparedReport run() {
        m_out.title = m_t.title;
        startPage(true);
        for (const auto& m : m_t.masters)
            runData(*m, nullptr);
        flushColumns();
        if (m_t.summary.present)
            placeBand(m_compiled.at(&m_t.summary), nullptr);
        finishPage();
        return std::move(m_out);
    }

    // ExpressionContext
    QVariant field(const QString& dataset, const QString& fieldName) override {
        db::Query* q = nullptr;
        int row = -1;
        const auto it = m_cursors.find(dataset.toLower());
        if (it != m_cursors.end() && it->second) {
            q = it->second->query;
            row = it->second->pos >= 0 ? it->second->rows.at(it->second->pos) : -1;
        } else {
            q = requireDataset(dataset);
            row = q->recNo();
        }
        const int idx = fieldIndex(q, dataset, fieldName);
        return row < 0 ? QVariant() : q->cell(row, idx);
    }

    // Variables are parsed on first use and cached. m_evaluating holds the names being evaluated,
    // so a variable that reaches itself, directly or through others, throws instead of recursing
    // without end; the name is removed on both paths so later evaluations are not blocked.
    QVariant variable(const QString& name) override {
        const QString key = name.toLower();
        const auto it = m_variables.constFind(key);
        if (it == m_variables.constEnd())
            throw ReportError(QStringLiteral("Rapor değişkeni bulunamadı: %1").arg(name));
        if (it->trimmed().isEmpty())
            return QString();
        if (m_evaluating.contains(key))
            throw ReportError(QStringLiteral("Rapor değişkeni kendine başvuruyor: %1").arg(name));
        auto parsed = m_parsedVariables.find(key);
        if (parsed == m_parsedVariables.end())
            parsed = m_parsedVariables.insert(key, parseExpression(*it));
        m_evaluating.insert(key);
        QVariant v;
        try {
            v = evaluate(**parsed, *this);
        } catch (...) {
            m_evaluating.remove(key);
            throw;
        }
        m_evaluating.remove(key);
        return v;
    }

    // Node names are compared in lower case; any name other than count, min, max and avg yields
    // the sum. With no rows, count and sum give 0 and the others null. Example: sum 30 over 4 rows
    // gives avg 7.5. A node without a slot gives 0.
    QVariant aggregate(const Expr* node) override {
        const auto it = m_slotOf.find(node);
        if (it == m_slotOf.end())
            return 0;
        const Accumulator& a = m_slots[it->second].acc;
        if (node->name == QLatin1String("count"))
            return a.count;
        if (node->name == QLatin1String("min"))
            return a.count ? a.min : QVariant();
        if (node->name == QLatin1String("max"))
            return a.count ? a.max : QVariant();
        if (node->name == QLatin1String("avg"))
            return a.count ? QVariant(a.sum / a.count) : QVariant();
        return a.sum;
    }

    // startPage appends the page before any band is evaluated, so the first page is 1.
    int pageNumber() override { return static_cast<int>(m_out.pages.size()); }
    // 0 on the counting pass of prepare().
    int totalPages() override { return m_totalPages; }
    int lineNumber() override { return m_currentLine; }

private:
    db::Query* requireDataset(const QString& name) const {
        db::Query* q = m_report.dataset(name);
        if (!q)
            throw ReportError(QStringLiteral("Rapor veri kümesi bulunamadı: %1").arg(name));
        if (!q->isOpen())
            throw ReportError(QStringLiteral("Rapor veri kümesi açık değil: %1").arg(name));
        return q;
    }

    // Cached per dataset and field, joined with a separator character. An entry is used only for
    // the same query pointer, so a different query registered under the name is looked up again.
    int fieldIndex(db::Query* q, const QString& dataset, const QString& name) {
        const QString key = dataset.toLower() + QLatin1Char('\x1f') + name.toLower();
        const auto it = m_fieldIndex.constFind(key);
        if (it != m_fieldIndex.constEnd() && it->first == q)
            return it->second;
        const QStringList names = q->fieldNames();
        int idx = -1;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
                idx = i;
                break;
            }
        if (idx < 0)
            throw ReportError(
                QStringLiteral("Rapor veri kümesinde alan bulunamadı: %1.\"%2\"").arg(dataset, name));
        m_fieldIndex.insert(key, {q, idx});
        return idx;
    }

    // Keyed by the band's address, so the template must neither move nor change while the Layout
    // lives.
    void compileBand(const Band& b) {
        CompiledBand cb;
        cb.band = &b;
        for (const ReportObject& o : b.objects) {
            CompiledObject co;
            co.object = &o;
            if (o.kind == ItemKind::Text)
                co.parts = parseText(o.text);
            cb.objects.append(co);
        }
        m_compiled.emplace(&b, std::move(cb));
    }

    // Aggregates of a band count the rows of `owner` (or the band they name, or for report-wide
    // bands every master that their fields read, else every master).
    void registerAggregates(const Band& b, const DataBand* owner, bool pageScope, const void* resetKey) {
        for (const CompiledObject& co : m_compiled.at(&b).objects)
            for (const TextPart& p : co.parts) {
                std::vector<const Expr*> nodes;
                collectAggregates(p.expr, nodes);
                for (const Expr* n : nodes) {
                    const size_t index = m_slots.size();
                    m_slots.push_back({n, {}, pageScope});
                    m_slotOf[n] = index;
                    for (const DataBand* d : countedBands(*n, owner))
                        m_rowSlots[d].push_back(index);
                    if (resetKey)
                        m_resetIndex[resetKey].push_back(index);
                }
            }
    }

    // Example: a summary total over Orders fields counts every band, master or detail, on the
    // Orders dataset; with no dataset named in its arguments it counts every master band.
    QList<const DataBand*> countedBands(const Expr& n, const DataBand* owner) const {
        if (!n.band.isEmpty()) {
            const DataBand* named = findBand(n.band);
            if (!named)
                throw ReportError(QStringLiteral("Rapor toplamında bilinmeyen bant: %1").arg(n.band));
            return {named};
        }
        if (owner)
            return {owner};
        QStringList datasets;
        for (const ExprPtr& a : n.args)
            collectDatasets(*a, datasets);
        QList<const DataBand*> all, reading;
        forEachBand([&](const DataBand& d, bool master) {
            if (master)
                all.append(&d);
            if (datasets.contains(d.dataset, Qt::CaseInsensitive))
                reading.append(&d);
        });
        return reading.isEmpty() ? all : reading;
    }

    // Depth first, each band before its details; only top-level bands are flagged as masters.
    template <typename F> void forEachBand(F f) const {
        std::function<void(const DataBand&, bool)> walk = [&](const DataBand& d, bool master) {
            f(d, master);
            for (const auto& c : d.details)
                walk(*c, false);
        };
        for (const auto& m : m_t.masters)
            walk(*m, true);
    }

    // The first band of that name in walk order, or null.
    const DataBand* findBand(const QString& name) const {
        const DataBand* found = nullptr;
        forEachBand([&](const DataBand& d, bool) {
            if (!found && d.name.compare(name, Qt::CaseInsensitive) == 0)
                found = &d;
        });
        return found;
    }

    // Bands are compiled before aggregates are registered, since registerAggregates reads
    // m_compiled.at, which throws for an unknown band.
    void compileAll() {
        for (const Band* b :
             {&m_t.reportTitle, &m_t.pageHeader, &m_t.columnHeader, &m_t.summary, &m_t.pageFooter})
            compileBand(*b);
        forEachBand([&](const DataBand& d, bool) {
            compileBand(d.row);
            compileBand(d.footer);
            for (const Group& g : d.groups) {
                compileBand(g.header);
                compileBand(g.footer);
            }
        });
        for (const Band* b : {&m_t.reportTitle, &m_t.pageHeader, &m_t.columnHeader, &m_t.summary})
            registerAggregates(*b, nullptr, false, nullptr);
        registerAggregates(m_t.pageFooter, nullptr, true, nullptr);
        forEachBand([&](const DataBand& d, bool) {
            // A data band's totals start again with each walk of it, a group's with each group.
            registerAggregates(d.row, &d, false, &d);
            // A footer per value totals each value's rows on its own, after the walk.
            registerAggregates(d.footer, &d, false,
                               d.footerPer.isEmpty() ? static_cast<const void*>(&d)
                                                     : static_cast<const void*>(&d.footer));
            // Header and footer totals of a group share the group as their reset key, so both
            // restart when that group starts again.
            for (const Group& g : d.groups) {
                registerAggregates(g.header, &d, false, &g);
                registerAggregates(g.footer, &d, false, &g);
            }
        });
    }

    void resetSlots(const void* key) {
        const auto it = m_resetIndex.find(key);
        if (it == m_resetIndex.end())
            return;
        for (size_t i : it->second)
            m_slots[i].acc.reset();
    }

    // COUNT adds a dummy 0 because only the count matters. Other aggregates evaluate their first
    // argument at the current cursor positions. Row totals and page totals are fed at different
    // moments, hence the scope filter.
    void accumulate(const DataBand& d, bool pageScope) {
        const auto it = m_rowSlots.find(&d);
        if (it == m_rowSlots.end())
            return;
        for (size_t i : it->second) {
            AggregateSlot& s = m_slots[i];
            if (s.pageScope != pageScope)
                continue;
            if (s.node->name == QLatin1String("count"))
                s.acc.add(0);
            else
                s.acc.add(evaluate(*s.node->args.at(0), *this));
        }
    }

    // Evaluates a band's objects into items in band coordinates; returns the band's height.
    double evaluateBand(const CompiledBand& cb, QVector<PageItem>& items) {
        double height = cb.band->height;
        items.clear();
        items.reserve(cb.objects.size());
        for (const CompiledObject& co : cb.objects) {
            const ReportObject& o = *co.object;
            PageItem item;
            item.kind = o.kind;
            item.name = o.name;
            item.rect = o.rect;
            item.font = o.font;
            item.align = o.align;
            item.wordWrap = o.wrap;
            item.color = o.color;
            item.fill = o.fill;
            item.frame = o.frame;
            item.lineWidth = o.lineWidth;
            if (o.kind == ItemKind::Text) {
                QString text;
                for (const TextPart& p : co.parts)
                    text += p.expr ? valueText(evaluate(*p.expr, *this), o.format, o.dateFormat) : p.literal;
                item.text = text;
                // Stretching only grows a text's rectangle, never below its designed height.
                if (o.stretch && !text.isEmpty()) {
                    const double need = textHeight(o.font, text, o.rect.width());
                    if (need > o.rect.height())
                        item.rect.setHeight(need);
                }
            } else if (o.kind == ItemKind::Picture) {
                item.picture = o.picture;
            }
            if (cb.band->stretch || o.stretch)
                height = std::max(height, item.rect.bottom());
            items.append(std::move(item));
        }
        return height;
    }

    double contentTop() const { return m_t.page.top; }
    // Lowest y a band may reach, leaving room for the page footer. Example: height 297, bottom
    // margin 10, footer 15 gives 272.
    double limit() const { return m_t.page.height - m_t.page.bottom - m_t.pageFooter.height; }
    double usableWidth() const { return m_t.page.width - m_t.page.left - m_t.page.right; }

    // x is relative to the left margin; y is already in page millimetres.
    void put(const QVector<PageItem>& items, double x, double y) {
        Page& page = m_out.pages.last();
        for (PageItem item : items) {
            item.rect.translate(m_t.page.left + x, y);
            page.items.append(std::move(item));
        }
    }

    // Page-scope totals restart here, so the page footer totals only the rows placed on its own
    // page.
    void startPage(bool first) {
        Page p;
        p.width = m_t.page.width;
        p.height = m_t.page.height;
        m_out.pages.append(p);
        m_y = contentTop();
        for (AggregateSlot& s : m_slots)
            if (s.pageScope)
                s.acc.reset();
        if (first && m_t.reportTitle.present)
            placeFixed(m_t.reportTitle);
        if (m_t.pageHeader.present)
            placeFixed(m_t.pageHeader);
        if (m_t.columnHeader.present)
            placeFixed(m_t.columnHeader);
        // Bands placed below this y mean the page has content. The break tests require it so that
        // a band taller than the page is placed once instead of breaking pages forever.
        m_pageContentTop = m_y;
    }

    void placeFixed(const Band& b) {
        QVector<PageItem> items;
        const double h = evaluateBand(m_compiled.at(&b), items);
        put(items, 0, m_y);
        m_y += h;
    }

    // Drawn at the fixed footer position after the page's content, so its page totals are
    // complete.
    void finishPage() {
        if (!m_t.pageFooter.present)
            return;
        QVector<PageItem> items;
        evaluateBand(m_compiled.at(&m_t.pageFooter), items);
        put(items, 0, m_t.page.height - m_t.page.bottom - m_t.pageFooter.height);
    }

    // An unfinished column row is closed first, so the next page starts at column 0.
    void newPage() {
        flushColumns();
        finishPage();
        startPage(false);
    }

    // Closes a row of columns by moving down by its tallest band.
    void flushColumns() {
        if (m_column > 0) {
            m_y += m_columnRowHeight;
            m_column = 0;
            m_columnRowHeight = 0;
        }
    }

    // Places a band at the current position, starting a new page when it does not fit.
    // `rowOf` is the data band whose row this is (for page totals), or null.
    void placeBand(const CompiledBand& cb, const DataBand* rowOf, int columns = 1) {
        QVector<PageItem> items;
        if (columns <= 1)
            flushColumns();
        // A band's page-break-before applies only when content already sits below the headers and
        // no column row is open.
        if (cb.band->newPage && m_y > m_pageContentTop && m_column == 0)
            newPage();
        double h = evaluateBand(cb, items);
        // Only a band starting a column row can break the page; the 1e-9 absorbs floating rounding
        // at the exact limit.
        if (m_column == 0 && m_y + h > limit() + 1e-9 && m_y > m_pageContentTop) {
            newPage();
            h = evaluateBand(cb, items); // Page# and friends on the new page
        }
        // Page totals are fed after any break, so the row counts toward the page it lands on.
        if (rowOf)
            accumulate(*rowOf, true);
        if (columns <= 1) {
            put(items, 0, m_y);
            m_y += h;
            return;
        }
        // Example: 180 mm usable in 3 columns gives 60 mm each; the third band closes the row.
        const double columnWidth = usableWidth() / columns;
        put(items, m_column * columnWidth, m_y);
        m_columnRowHeight = std::max(m_columnRowHeight, h);
        if (++m_column >= columns)
            flushColumns();
    }

    void runData(const DataBand& d, const Cursor* master) {
        Cursor cursor;
        cursor.query = requireDataset(d.dataset);
        try {
            // Database errors become report errors naming the dataset.
            cursor.rows = db::datasetViewRows(*cursor.query);
        } catch (const db::DbError& e) {
            throw ReportError(
                QStringLiteral("Rapor veri kümesi okunamadı: %1\r%2").arg(d.dataset, e.message()));
        }
        // The link key is read from the master row; when both bands walk the same query it is read
        // under the detail's dataset name. A null key keeps no rows.
        if (master) {
            const QVariant key =
                field(master->query == cursor.query ? d.dataset : masterDataset(d), d.masterField);
            const int linkIdx = fieldIndex(cursor.query, d.dataset, d.linkField);
            QList<int> kept;
            for (int r : cursor.rows)
                if (!key.isNull() && db::compareCells(cursor.query->cell(r, linkIdx), key) == 0)
                    kept.append(r);
            cursor.rows = kept;
        }
        const QString key = d.dataset.toLower();
        // A nested walk of the same dataset hides the outer cursor, which is restored at the end.
        Cursor* saved = m_cursors.count(key) ? m_cursors[key] : nullptr;
        m_cursors[key] = &cursor;
        const int savedLine = m_currentLine;
        // Row totals, and footer totals without a per expression, restart with each walk.
        resetSlots(&d);

        const CompiledBand& row = m_compiled.at(&d.row);
        QList<QVariant> previous;
        QList<ExprPtr> conditions;
        for (const Group& g : d.groups)
            conditions.append(parseExpression(stripBrackets(g.condition)));

        // The row band prints once with no current row, so its fields read null.
        if (cursor.rows.isEmpty() && d.printIfEmpty) {
            cursor.pos = -1;
            m_currentLine = 0;
            placeBand(row, &d, d.columns);
        }
        for (int i = 0; i < cursor.rows.size(); ++i) {
            cursor.pos = i;
            QList<QVariant> keys;
            for (const ExprPtr& c : conditions)
                keys.append(evaluate(*c, *this));
            // changed ends as the outermost level whose key differs, or the number of levels when
            // none does; a type difference counts as a change. Example: groups Country, City with
            // only City changing gives 1, so City's footer and header print and Country's do not.
            int changed = 0;
            if (i > 0) {
                changed = static_cast<int>(conditions.size());
                for (int level = 0; level < conditions.size(); ++level)
                    if (db::compareCells(keys[level], previous[level]) != 0 ||
                        keys[level].typeId() != previous[level].typeId()) {
                        changed = level;
                        break;
                    }
                if (changed < conditions.size()) {
                    // Footers close innermost first, with the cursor on the previous row so they
                    // show the closing group's last row.
                    cursor.pos = i - 1;
                    for (int level = static_cast<int>(conditions.size()) - 1; level >= changed; --level)
                        if (d.groups[level].footer.present)
                            placeBand(m_compiled.at(&d.groups[level].footer), nullptr);
                    cursor.pos = i;
                }
            }
            // On the first row changed is 0, so every group header prints.
            for (int level = changed; level < conditions.size(); ++level) {
                const Group& g = d.groups[level];
                resetSlots(&g);
                flushColumns();
                if (g.newPage && m_y > m_pageContentTop)
                    newPage();
                if (g.header.present)
                    placeBand(m_compiled.at(&g.header), nullptr);
            }
            previous = keys;
            cursor.line = i + 1;
            m_currentLine = cursor.line;
            // Totals are fed before the row band prints, so it shows a running total including its
            // own row.
            accumulate(d, false);
            placeBand(row, &d, d.columns);
            for (const auto& detail : d.details)
                runData(*detail, &cursor);
            // Detail walks change the line number, so it is set back for anything evaluated after
            // them.
            m_currentLine = cursor.line;
        }
        // The open groups close with the cursor on the last row.
        if (!cursor.rows.isEmpty()) {
            cursor.pos = static_cast<int>(cursor.rows.size()) - 1;
            for (int level = static_cast<int>(conditions.size()) - 1; level >= 0; --level)
                if (d.groups[level].footer.present)
                    placeBand(m_compiled.at(&d.groups[level].footer), nullptr);
        }
        flushColumns();
        if (d.footer.present && !d.footerPer.isEmpty())
            placeFooterPerValue(d, cursor);
        else if (d.footer.present && (!cursor.rows.isEmpty() || d.printIfEmpty))
            placeBand(m_compiled.at(&d.footer), nullptr);
        m_cursors[key] = saved;
        m_currentLine = savedLine;
    }

    // The footer once per value of its `per` expression, in the order the values are met: its totals
    // over that value's rows only, its fields read from the value's last row.
    void placeFooterPerValue(const DataBand& d, Cursor& cursor) {
        const ExprPtr per = parseExpression(stripBrackets(d.footerPer));
        QList<QVariant> values;
        QList<QList<int>> rowsOf; // positions in the cursor
        for (int i = 0; i < cursor.rows.size(); ++i) {
            cursor.pos = i;
            const QVariant v = evaluate(*per, *this);
            qsizetype at = 0;
            while (at < values.size() &&
                   (db::compareCells(values[at], v) != 0 || values[at].typeId() != v.typeId()))
                ++at;
            if (at == values.size()) {
                values.append(v);
                rowsOf.append(QList<int>());
            }
            rowsOf[at].append(i);
        }
        const auto footerSlots = m_resetIndex.find(&d.footer);
        for (const QList<int>& rows : rowsOf) {
            resetSlots(&d.footer);
            for (int i : rows) {
                cursor.pos = i;
                if (footerSlots == m_resetIndex.end())
                    continue;
                for (size_t s : footerSlots->second) {
                    AggregateSlot& slot = m_slots[s];
                    if (slot.node->name == QLatin1String("count"))
                        slot.acc.add(0);
                    else
                        slot.acc.add(evaluate(*slot.node->args.at(0), *this));
                }
            }
            // Each value has at least one row, so last() has an element.
            cursor.pos = rows.last();
            placeBand(m_compiled.at(&d.footer), nullptr);
        }
    }

    // Dataset of the band that lists this one among its details; empty when none does.
    QString masterDataset(const DataBand& detail) const {
        QString found;
        forEachBand([&](const DataBand& d, bool) {
            for (const auto& c : d.details)
                if (c.get() == &detail)
                    found = d.dataset;
        });
        return found;
    }

    // "[Total]" becomes "Total", but "[A] - [B]" stays whole because it parses into more than one
    // part.
    static QString stripBrackets(const QString& condition) {
        const QString c = condition.trimmed();
        if (c.startsWith(QLatin1Char('[')) && c.endsWith(QLatin1Char(']'))) {
            const QList<TextPart> parts = parseText(c);
            if (parts.size() == 1 && parts[0].expr)
                return c.mid(1, c.size() - 2);
        }
        return c;
    }

    // The report and template are held by reference and must outlive the Layout.
    const Report& m_report;
    const ReportTemplate& m_t;
    int m_totalPages;
    PreparedReport m_out;
    double m_y = 0;
    double m_pageContentTop = 0;
    int m_column = 0;
    double m_columnRowHeight = 0;
    int m_currentLine = 0;
    QHash<QString, QString> m_variables;
    QHash<QString, ExprPtr> m_parsedVariables;
    QSet<QString> m_evaluating;
    std::map<const Band*, CompiledBand> m_compiled;
    std::vector<AggregateSlot> m_slots;
    std::map<const Expr*, size_t> m_slotOf;
    std::map<const DataBand*, std::vector<size_t>> m_rowSlots;
    std::map<const void*, std::vector<size_t>> m_resetIndex;
    // Points at Cursor objects on runData's stack, valid only during that walk.
    std::map<QString, Cursor*> m_cursors;
    QHash<QString, std::pair<db::Query*, int>> m_fieldIndex;
};

// A case-insensitive search of raw object text: any occurrence, even outside an expression,
// triggers the second pass.
bool usesTotalPages(const ReportTemplate& t) {
    auto inBand = [](const Band& b) {
        for (const ReportObject& o : b.objects)
            if (o.text.contains(QLatin1String("TotalPages#"), Qt::CaseInsensitive))
                return true;
        return false;
    };
    bool found = false;
    std::function<void(const DataBand&)> walk = [&](const DataBand& d) {
        found = found || inBand(d.row) || inBand(d.footer);
        for (const Group& g : d.groups)
            found = found || inBand(g.header) || inBand(g.footer);
        for (const auto& c : d.details)
            walk(*c);
    };
    for (const Band* b : {&t.reportTitle, &t.pageHeader, &t.columnHeader, &t.summary, &t.pageFooter})
        found = found || inBand(*b);
    for (const auto& m : t.masters)
        walk(*m);
    return found;
}

} // namespace

// Tops within 0.5 mm count as one line and order by left edge; the stable sort keeps item order on
// ties. The pointers stay valid only while items is unchanged.
QVector<const PageItem*> Page::textsInReadingOrder() const {
    QVector<const PageItem*> texts;
    for (const PageItem& item : items)
        if (item.kind == ItemKind::Text && !item.text.isEmpty())
            texts.append(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    return texts;
}

// An out-of-range page gives an empty list.
QStringList PreparedReport::pageTexts(int page) const {
    QStringList out;
    if (page < 0 || page >= pages.size())
        return out;
    for (const PageItem* t : pages[page].textsInReadingOrder())
        out.append(t->text);
    return out;
}

Report::Report() = default;
Report::~Report() = default;

// Clearing comes first, so a load that fails by throwing leaves the report empty rather than
// holding the old template.
void Report::loadFromFile(const QString& fileName) {
    clear();
    ReportTemplate t = ReportTemplate::load(fileName);
    setTemplate(std::move(t));
}

// Variables restart from those defined in the new template.
void Report::setTemplate(ReportTemplate t) {
    m_template = std::move(t);
    m_variables = m_template.variables;
}

// Variables set so far override same-named template variables, compared without case, and the rest
// are appended.
void Report::replaceTemplate(ReportTemplate t) {
    const QList<std::pair<QString, QString>> kept = m_variables;
    setTemplate(std::move(t));
    for (const auto& [name, expr] : kept)
        setVariable(name, expr);
}

void Report::clear() {
    m_template = ReportTemplate{};
    m_variables.clear();
}

// An existing name keeps its spelling and position; only its expression changes.
void Report::setVariable(const QString& name, const QString& expression) {
    for (auto& v : m_variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            v.second = expression;
            return;
        }
    m_variables.append({name, expression});
}

// Empty when absent; hasVariable tells that apart from an empty expression.
QString Report::variable(const QString& name) const {
    for (const auto& v : m_variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return v.second;
    return {};
}

bool Report::hasVariable(const QString& name) const {
    for (const auto& v : m_variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Keys are lowercased; a report's own datasets take precedence over global ones in dataset().
void Report::registerDataset(const QString& name, db::Query* query) {
    m_datasets.insert(name.toLower(), query);
}

void Report::registerGlobalDataset(const QString& name, db::Query* query) {
    globalDatasets().insert(name.toLower(), query);
}

void Report::unregisterGlobalDataset(const QString& name) {
    globalDatasets().remove(name.toLower());
}

// A null entry here falls through to the global table.
db::Query* Report::dataset(const QString& name) const {
    const QString key = name.toLower();
    if (const auto it = m_datasets.constFind(key); it != m_datasets.constEnd() && *it)
        return it->data();
    if (const auto it = globalDatasets().constFind(key); it != globalDatasets().constEnd() && *it)
        return it->data();
    return nullptr;
}

// Sets every picture object of that name, not just the first.
bool Report::setPicture(const QString& objectName, const QImage& picture) {
    bool found = false;
    for (ReportObject* o : m_template.allObjects())
        if (o->kind == ItemKind::Picture && o->name.compare(objectName, Qt::CaseInsensitive) == 0) {
            o->picture = picture;
            found = true;
        }
    return found;
}

// With TotalPages#, a first pass with a total of 0 counts the pages and a second pass lays out
// with that count.
PreparedReport Report::prepare() const {
    if (!usesTotalPages(m_template))
        return Layout(*this, m_template, m_variables, 0).run();
    const int pages = static_cast<int>(Layout(*this, m_template, m_variables, 0).run().pages.size());
    return Layout(*this, m_template, m_variables, pages).run();
}

} // namespace platform::report
