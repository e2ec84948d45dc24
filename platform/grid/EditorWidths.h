#pragma once
// Line editors of a form stop at the declared width of the field they edit, as the grid's cell
// editors do, so a text the engine would refuse cannot be typed in the first place.

#include <QList>
#include <QString>

#include <utility>

class QWidget;

namespace platform::db {
class Query;
}

namespace platform::grid {

using EditorField = std::pair<QWidget*, QString>;

// Sets the line editor's maxLength to the field's width in the open dataset; see below.
void applyFieldWidth(const platform::db::Query& dataset, QWidget* editor, const QString& field);
// Sets each line editor's maxLength to its field's width in the open dataset. Other editors,
// masked line editors and fields with no width (or missing from the dataset) are left as they are.
void applyFieldWidths(const platform::db::Query& dataset, const QList<EditorField>& editors);

} // namespace platform::grid
