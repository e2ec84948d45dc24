#pragma once
// The report: a loaded template, its variables and datasets, and prepare(), which lays the bands out
// into pages. Datasets are Queries known by name (case-insensitive): the report's own, then the
// global list every report sees (the engine's global dataset list). A data band walks its dataset's
// rows in the dataset's filter and sort order, as the grid's filter hand-over left them; a dataset
// no band walks is read at its current row.
//
// Page totals ("Sayfa 2 / 3") need the page count before the first page is written: a template that
// asks for TotalPages# is laid out twice, the second time with the count of the first.

#include "platform/report/PageModel.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QPointer>
#include <QString>

namespace platform::db {
class Query;
}

namespace platform::report {

class Report {
public:
    Report();
    ~Report();

    // Loads the template (its variables become the report's); throws ReportError with the path
    // when the file is missing or unreadable, leaving the report empty.
    void loadFromFile(const QString& fileName);
    void setTemplate(ReportTemplate t);
    // A new template under the same bindings: the variables set so far stay, the template's own
    // defaults fill in the rest (the designer's save, the editor's live preview).
    void replaceTemplate(ReportTemplate t);
    void clear();
    const ReportTemplate& reportTemplate() const { return m_template; }
    ReportTemplate& reportTemplate() { return m_template; }
    QString fileName() const { return m_template.fileName; }

    // A variable holds an expression: "'OK'", "''", "'01.03.2024 '".
    void setVariable(const QString& name, const QString& expression);
    QString variable(const QString& name) const;
    bool hasVariable(const QString& name) const;
    const QList<std::pair<QString, QString>>& variables() const { return m_variables; }

    void registerDataset(const QString& name, db::Query* query);
    static void registerGlobalDataset(const QString& name, db::Query* query);
    static void unregisterGlobalDataset(const QString& name);
    db::Query* dataset(const QString& name) const; // nullptr when unknown

    // Puts a picture into every picture object of that name; false when the template has none.
    bool setPicture(const QString& objectName, const QImage& picture);

    // Lays the report out; throws ReportError for a missing dataset or field or a bad expression.
    PreparedReport prepare() const;

private:
    ReportTemplate m_template;
    QList<std::pair<QString, QString>> m_variables;
    QHash<QString, QPointer<db::Query>> m_datasets; // by lower-case name
};

} // namespace platform::report
