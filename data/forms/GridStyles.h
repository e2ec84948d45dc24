#pragma once
// The shared grid styles of the data module: one look for every list of the program.

#include "platform/grid/GridView.h"

inline const platform::grid::GridStyle cstl_background{
    QStringLiteral("cstl_background"), QColor(0xF4, 0xF6, 0xF8), {}, false};
inline const platform::grid::GridStyle cstl_content{QStringLiteral("cstl_content"), QColor(0xFF, 0xFF, 0xFF),
                                                    QColor(0x20, 0x20, 0x20), false};
inline const platform::grid::GridStyle cstl_footer{QStringLiteral("cstl_footer"), QColor(0xE8, 0xEC, 0xF0),
                                                   QColor(0x10, 0x10, 0x10), true};
inline const platform::grid::GridStyle cstl_header1{QStringLiteral("cstl_header1"), QColor(0xDD, 0xE3, 0xEA),
                                                    QColor(0x10, 0x10, 0x10), true};
inline const platform::grid::GridStyle cstl_selected{
    QStringLiteral("cstl_selected"), QColor(0x3A, 0x7B, 0xD5), QColor(0xFF, 0xFF, 0xFF), false};
inline const platform::grid::GridStyle cstl_FindPanel{
    QStringLiteral("cstl_FindPanel"), QColor(0xFF, 0xF8, 0xDC), QColor(0x20, 0x20, 0x20), false};
// Negative running balances of the statement.
inline const platform::grid::GridStyle stlcolor_red{
    QStringLiteral("stlcolor_red"), {}, QColor(0xD0, 0x10, 0x10), false};
// The row under the mouse, in the lists that follow it.
inline const platform::grid::GridStyle style_mouseMove{
    QStringLiteral("style_mouseMove"), QColor(0xE3, 0xEE, 0xFB), QColor(0x10, 0x10, 0x10), false};
