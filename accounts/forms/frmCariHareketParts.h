#pragma once
// What the statement form's behaviour and its control building both use.

#include "platform/grid/GridColumn.h"

#include <QString>

namespace carihareketform {

inline platform::grid::GridColumn column(const QString& field, const QString& caption, int width,
                                         bool visible = true) {
    platform::grid::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    return c;
}

} // namespace carihareketform
