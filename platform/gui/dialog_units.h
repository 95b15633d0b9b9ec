#pragma once
// Dialog units of a font, as window layouts measure their controls: a
// horizontal unit is a quarter of the font's average character width, a
// vertical one an eighth of its height. Layouts given in these units grow
// with the font and with the screen's scale, so their texts keep fitting.
#include <QFont>
#include <QRect>

class QLineEdit;
class QWidget;

namespace gui {

struct DialogUnits {
  double x = 1.5;  // pixels per horizontal unit
  double y = 1.625;
};

// The units of font (the application's font when none is given).
DialogUnits UnitsOf(const QFont& font);
DialogUnits UnitsOf();
// Units shrunk, each direction on its own, so that a layout of width by
// height units fits room (never grown); room empty: units unchanged.
DialogUnits FitUnits(DialogUnits units, double width, double height, const QSize& room);
// The room a child window of the shell has: the shell's area when it is
// shown, else the screen's available size, less a frame's borders.
QSize ChildWindowRoom();
// A rectangle given in units, in pixels.
QRect UnitsRect(const DialogUnits& units, double x, double y, double w, double h);

// Widens every label, check box and radio button placed by hand in window
// (its parent has no layout) whose caption does not fit, and moves the controls to its right on the same
// row along so that nothing overlaps; the window grows when its controls
// no longer fit in it. Run it once the window's controls are in place.
void FitLabels(QWidget* window);

// Makes edit's font smaller, point by point down to smallest, until sample
// fits in the room its box leaves for text (beside an embedded button).
void FitEditText(QLineEdit* edit, const QString& sample, int smallest = 6);

// The width at which a window of its own holds title whole in its title bar:
// the text in bold (as an active title shows) beside the room the system's
// frame takes for its icon and buttons.
int TopLevelTitleWidth(const QWidget* window, const QString& title);

}  // namespace gui
