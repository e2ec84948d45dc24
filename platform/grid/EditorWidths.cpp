/*
 * Limits a form's line editors to the declared width of their dataset fields, one at a time or
 * over a list of editor-field pairs.
 */
#include "platform/grid/EditorWidths.h"

#include "platform/db/Query.h"

#include <QLineEdit>

namespace platform::grid {

void applyFieldWidth(const platform::db::Query& dataset, QWidget* widget, const QString& field) {
    // The cast gives null for widgets that are not line editors, so those are skipped.
    auto* editor = qobject_cast<QLineEdit*>(widget);
    // A mask sets its own length; maxLength is ignored there.
    if (editor == nullptr || !editor->inputMask().isEmpty())
        return;
    const int width = dataset.fieldWidth(dataset.fieldIndex(field));
    if (width > 0)
        editor->setMaxLength(width);
}

void applyFieldWidths(const platform::db::Query& dataset, const QList<EditorField>& editors) {
    for (const auto& [editor, field] : editors)
        applyFieldWidth(dataset, editor, field);
}

} // namespace platform::grid
