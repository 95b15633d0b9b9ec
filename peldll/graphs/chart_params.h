#pragma once
// The chart parameter array of the chart painter: 59 positions (1-based as
// the callers number them), validated in position order; a position that is
// missing, of the wrong type or out of range takes its default, and the
// default is written back, so after ValidateChartParams every position holds
// a valid value. Positions 1-24 describe the horizontal axis, 25-48 the
// vertical axis in the same layout (n + 24 is the twin of n), 49-59 are
// shared. Colours are numbers holding an RGB value (red + 256 green +
// 65536 blue); a font size is a number n (n by n) or an array {width,
// height}, each 2 to 50, stored back as the array. The label formatters
// (11, 35) are the painter's own: those positions are left empty.
#include <QColor>

#include "platform/runtime/value.h"

namespace peldll {

inline constexpr int kChartParams = 59;
inline constexpr double kChartBound = 1000000000.0;

// The colours the painter takes when a colour position is bad.
struct ChartDefaults {
  QColor text = Qt::black;
  QColor line = Qt::black;
  QColor fill = Qt::white;
  QColor arrow = QColor(0, 128, 0);
};

// Makes params an array of 59 valid positions (creating or extending it).
// Position 21 (45) is written 1 when the horizontal (vertical) axis is
// reversed (its first offset greater than its second), else 0; position 55
// becomes a new empty array.
void ValidateChartParams(runtime::Value& params, const ChartDefaults& defaults = {});

// 1-based access to a validated array.
const runtime::Value& ChartParam(const runtime::Value& params, int pos);
double ChartNumber(const runtime::Value& params, int pos);
QColor ChartColour(const runtime::Value& params, int pos);
// The stored RGB number of a colour, and back.
double ColourNumber(const QColor& c);
QColor NumberColour(double n);

}  // namespace peldll
