#pragma once
// The colours of the diary grids.
#include <QColor>

namespace didodevo::delivery {

// The time column of every diary grid.
inline QColor BRUSHLIGHTGREY() { return QColor(200, 200, 200); }
// Occupied slots and the chosen area's column.
inline QColor BRUSHPINK() { return QColor(255, 230, 230); }
// Slots outside business hours and the weekend days.
inline QColor BRUSHAFTERHOURS() { return QColor(240, 240, 240); }

}  // namespace didodevo::delivery
