#pragma once
// The glass system's own pictures, drawn in code: the toolbar strip that
// the module menus hand to their toolbars (GLASSRIBBON) and the program's
// icons (GLASSICON).
//
// The strip is 122 cells of 32 by 32 pixels side by side (3904 by 32); the
// toolbar uses the first 121, picture n in cell n - 1. The framework's
// pictures keep their numbers (1 to 21 moves, add, delete, selection,
// help, filters, search, tree; 25 e-mail; 28, 29 layouts; 31 print; 32
// find; 33, 34 row height; 35 colours: the Window sub-menu of every bar
// uses them), the module menus' image numbers get pictures of their own
// (GlassRibbonHasPicture), and every other cell shows its number.
#include <QIcon>
#include <QImage>
#include <QString>

namespace didodevo {

inline constexpr int kGlassRibbonCells = 122;
inline constexpr int kGlassRibbonImages = 121;

QImage GLASSRIBBON();
// Whether picture n of the strip is one of the glass system's own (not a
// framework picture and not a numbered cell).
bool GlassRibbonHasPicture(int n);

// The icon of the didodevo edition: 64 by 64 pixels.
QImage IDI_1288ICON();
// The icon group of that name, matched without regard to case
// ("idi_1288Icon" finds "IDI_1288ICON"; "IDI_CORVANGLASSICON" is the 768 by
// 768 logo); a null icon for any other name.
QIcon GLASSICON(const QString& resourceName);

}  // namespace didodevo
