#pragma once
// The colour palette: 411 numbered colours, the vocabulary in which every
// setting, colour scheme and window of the system names its colours. A
// palette index outside 1 to 411 stands for entry 16 (black). Entry 15 is
// white. The G4To functions turn an index into the colour, brush or packed
// RGB value (red in the low byte, blue in the third) a window needs, plain,
// darkened or lightened towards white.
#include <QBrush>
#include <QColor>
#include <cstdint>

namespace peldll {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int kPaletteSize = 411;
extern const Rgb kPaletteTable[kPaletteSize];

// Entry n; entry 16 for an index outside 1 to 411.
Rgb PaletteEntry(int n);

// The packed RGB value of a colour, and back.
uint32_t PackRgb(Rgb c);
QColor ColorFromRgb(uint32_t packed);

QColor G4ToColor(int n);
QBrush G4ToBrush(int n);
uint32_t G4ToRGB(int n);
// Each component less amount, never below 0.
uint32_t G4ToRGBDark(int n, int amount);
// c + floor((255 - c) / d): the component moved towards 255.
int G4ToBackGrad(int c, double d);
// Entry n lightened component by component with G4ToBackGrad(d).
QBrush G4ToBackgroundBase(int n, double d);
QBrush G4ToBackground(int n);  // d = 1.25: window backgrounds
QBrush G4ToBackTab(int n);     // d = 1.15: tabbed windows and dialogs
uint32_t G4ToRGBBackTab(int n, double d);
QColor G4ToBackgroundColour(int n);  // d = 1.15
// The text variants leave the colour as it is.
int G4ToTextGrad(int c, double d);
uint32_t G4ToRGBText(int n, double d);
QColor G4ToTextBase(int n, double d);
// The text colour (element 3) of the current colour scheme.
uint32_t G4ToText();
// Black on a surface of colour n whose red, green and blue add up to more
// than 450; white otherwise.
QColor G4ToButtonText(int n);
// Entry 101: the brush of alternate grid lines.
QBrush oAlternateLineColor();

// The contrast ratio of two colours by their relative luminance (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);
// Readable text for a background: text itself when its contrast reaches
// 4.5:1, else black or white, whichever stands out more (always above 4.5).
QColor ReadableText(const QColor& text, const QColor& background);

}  // namespace peldll
