// A report template on any file content, as the designer's live preview reads it: it loads or is
// refused with ReportError, every text object, variable and group condition of what loads parses
// or is refused the same way, and a template without data bands prepares its pages or gives a
// ReportError.

#include "fuzz/FuzzSupport.h"
#include "platform/clock/Clock.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportTemplate.h"

#include <QGuiApplication>

using namespace platform::report;

namespace {

void parseParts(const QString& text) {
    try {
        parseText(text);
    } catch (const ReportError&) {
    }
}

void parseBand(const Band& band) {
    for (const ReportObject& o : band.objects)
        parseParts(o.text);
}

void parseData(const DataBand& d) {
    for (const Group& g : d.groups) {
        parseParts(g.condition);
        parseBand(g.header);
        parseBand(g.footer);
    }
    parseBand(d.row);
    parseBand(d.footer);
    for (const auto& detail : d.details)
        parseData(*detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_report_template";
    static char* argv[] = {name, nullptr};
    static const bool setUp = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::clock::setNow([] { return QDateTime(QDate(2024, 3, 1), QTime(10, 30)); });
        fuzz::turkishFormats();
        return true;
    }();
    (void)setUp;
    static QGuiApplication app(argc, argv);

    ReportTemplate t;
    try {
        t = ReportTemplate::parse(fuzz::bytes(data, size), QStringLiteral("fuzz.fr3"));
    } catch (const ReportError&) {
        return 0;
    }
    for (const auto& [variable, expression] : t.variables) {
        try {
            parseExpression(expression);
        } catch (const ReportError&) {
        }
    }
    for (const Band* b : {&t.reportTitle, &t.pageHeader, &t.columnHeader, &t.summary, &t.pageFooter})
        parseBand(*b);
    for (const auto& m : t.masters)
        parseData(*m);
    t.isEmpty();
    t.allObjects();

    if (!t.masters.empty())
        return 0; // the data bands need datasets; the engine's tests cover them
    Report report;
    report.setTemplate(t);
    try {
        const PreparedReport prepared = report.prepare();
        fuzz::require(!prepared.pages.isEmpty(), "a prepared report has a page");
    } catch (const ReportError&) {
    }
    return 0;
}
