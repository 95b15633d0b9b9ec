#include "peldll/app/palette.h"

#include <algorithm>
#include <cmath>

#include "peldll/app/colour_schemes.h"

namespace peldll {

namespace {
constexpr int kBlack = 16;
constexpr int kWhite = 15;

Rgb Lighten(Rgb c, double d) {
  return Rgb{static_cast<uint8_t>(G4ToBackGrad(c.r, d)), static_cast<uint8_t>(G4ToBackGrad(c.g, d)),
             static_cast<uint8_t>(G4ToBackGrad(c.b, d))};
}

QColor ToColor(Rgb c) { return QColor(c.r, c.g, c.b); }
}  // namespace

Rgb PaletteEntry(int n) {
  if (n < 1 || n > kPaletteSize) n = kBlack;
  return kPaletteTable[n - 1];
}

uint32_t PackRgb(Rgb c) { return c.r | (uint32_t{c.g} << 8) | (uint32_t{c.b} << 16); }

QColor ColorFromRgb(uint32_t packed) { return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF); }

QColor G4ToColor(int n) { return ToColor(PaletteEntry(n)); }
QBrush G4ToBrush(int n) { return QBrush(G4ToColor(n)); }
uint32_t G4ToRGB(int n) { return PackRgb(PaletteEntry(n)); }

uint32_t G4ToRGBDark(int n, int amount) {
  Rgb c = PaletteEntry(n);
  auto dark = [amount](uint8_t v) { return static_cast<uint8_t>(std::max(0, int{v} - amount)); };
  return PackRgb(Rgb{dark(c.r), dark(c.g), dark(c.b)});
}

int G4ToBackGrad(int c, double d) { return c + static_cast<int>(std::floor((255 - c) / d)); }

QBrush G4ToBackgroundBase(int n, double d) { return QBrush(ToColor(Lighten(PaletteEntry(n), d))); }
QBrush G4ToBackground(int n) { return G4ToBackgroundBase(n, 1.25); }
QBrush G4ToBackTab(int n) { return G4ToBackgroundBase(n, 1.15); }
uint32_t G4ToRGBBackTab(int n, double d) { return PackRgb(Lighten(PaletteEntry(n), d)); }
QColor G4ToBackgroundColour(int n) { return ToColor(Lighten(PaletteEntry(n), 1.15)); }

int G4ToTextGrad(int c, double) { return c; }
uint32_t G4ToRGBText(int n, double) { return G4ToRGB(n); }
QColor G4ToTextBase(int n, double) { return G4ToColor(n); }
uint32_t G4ToText() { return G4ToRGBText(SysModuleColour().text, 1); }

QColor G4ToButtonText(int n) {
  Rgb c = PaletteEntry(n);
  return G4ToColor(int{c.r} + c.g + c.b > 450 ? kBlack : kWhite);
}

QBrush oAlternateLineColor() { return G4ToBrush(101); }

namespace {
double Linear(int component) {
  const double c = component / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}
}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableText(const QColor& text, const QColor& background) {
  if (ContrastRatio(text, background) >= 4.5) return text;
  const QColor black(0, 0, 0), white(255, 255, 255);
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

}  // namespace peldll
