#pragma once
// Fonts and text sizes in the kit's drawing units. Pages are drawn with one
// logical unit = 0.01 mm whatever the device, so a font is given its size in
// those units and measures the same on screen, printer and PDF.
// REQUIRES: a QGuiApplication exists (Qt's fonts need one).
#include <QFont>

#include <string>

#include "platform/report/layout.h"

namespace report {

constexpr double kUnitsPerMm = 100;

// The font of spec, sized in drawing units, without hinting (so that its
// measures do not depend on the device's resolution).
QFont MakeFont(const FontSpec& spec);

// Height in millimetres of text set in a box widthMm wide: one line per
// line break, and with wrap also where words no longer fit.
double TextHeightMm(const FontSpec& spec, double widthMm, const std::string& text, bool wrap);

// Qt alignment flags of an element.
int AlignmentFlags(HAlign align, VAlign valign, bool wrap);

}  // namespace report
