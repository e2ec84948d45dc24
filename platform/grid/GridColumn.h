#pragma once
// One column of a grid: the dataset field it shows and how.

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace platform::grid {

enum class ColumnKind {
    Text,   // the field's value, numbers through the display format
    Check,  // a Yes/No field shown as a check box (any non-zero is ticked)
    Lookup, // a key field shown as the text of its lookup item
};

enum class SummaryKind { None, Sum, Count, Min, Max, Average };

struct GridColumn {
    QString fieldName;
    QString caption; // header text; the field name when empty
    ColumnKind kind = ColumnKind::Text;
    // Number format of platform::locale::formatFloat ("###,###,##0.00#"), or for a date column a Qt
    // date-time format ("dd.MM.yyyy", "HH:mm"); empty: as stored.
    QString displayFormat;
    // Key and shown text of a lookup column; a key missing from the list shows empty.
    QList<std::pair<QVariant, QString>> lookupItems;
    bool visible = true;
    int width = 100;
    bool calculated = false; // bound to a calculated field of the screen: no filtering, no sort hand-over
    bool filtering = true;   // may carry a condition of the grid filter
    bool sorting = true;     // a header click sorts on it
    bool readOnly = false;
    // The value lives in the dataset only (a tick of a picker): a cell edit sets it in place and
    // is never posted.
    bool clientOnly = false;
    SummaryKind summary = SummaryKind::None;
    QString summaryFormat; // footer number format; the display format when empty
};

} // namespace platform::grid
