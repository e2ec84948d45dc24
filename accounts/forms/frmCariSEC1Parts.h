#pragma once
// What the account picker's behaviour and its control building both use.

#include <QString>

namespace carisecform {

// The tick column's header: an empty or a ticked box.
inline const QString kBaslikBos = QStringLiteral("☐");
inline const QString kBaslikIsaretli = QStringLiteral("☑");

} // namespace carisecform
