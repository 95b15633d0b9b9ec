#pragma once
// The picture in the shell window's empty client area: a gradient from the
// scheme's background colour towards black, the logo in the middle and up
// to five caption lines (company, application, third line, user's name,
// message) in a script font, with an optional solid shadow.
//
// Coordinates are world units of a 300 by 300 grid over the client area:
// fx = W div 300 and fy = H div 300 pixels per unit, so a client area
// smaller than 300 pixels in a direction puts everything on one row or
// column. Font sizes are in 1/640 of the client width and 1/480 of its
// height.
#include <QColor>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

class QPainter;

namespace peldll {

struct ShellCaptions {
  std::string company;      // drawn as stored
  std::string application;  // trimmed
  std::string office;       // trimmed
  std::string user;         // trimmed
  std::string message;      // trimmed
};

struct ShellTextLine {
  std::string text;
  int bottom = 0;       // pixel row of the text's bottom edge
  int height = 0;       // font height in pixels
  int width = 0;        // average character width in pixels; 0: the font's own
  int shadowDepth = 0;  // 0: no shadow
};

struct ShellPaintPlan {
  int fx = 0;
  int fy = 0;
  QRect logo;                        // where the logo is stretched to
  std::vector<ShellTextLine> lines;  // in drawing order
};

// Where everything goes in a client area of w by h pixels.
ShellPaintPlan PlanShellPaint(int w, int h, const ShellCaptions& captions, bool shadow);

// The canvas style of a paint (0 to 7) for the canvas index 1 to 8; the
// same number is the shadow direction of every text of that paint.
int CanvasStyle(int canvasIndex);
// The fill's end point: the fraction of the fill's length after which the
// gradient has reached black, for strength 0 to 20 (may exceed 1).
double CanvasReach(int strength);
// Fills area from background towards black: styles 0 to 3 are straight
// fills from the bottom, top, right or left edge; 4 to 7 darken from a
// centre outwards (the middle, the top-left, the bottom-right, the bottom).
void PaintSpotCanvas(QPainter& painter, const QRect& area, const QColor& background, int strength, int style);

// The pixel offset of shadow step k (k/2 pixels along the direction's diagonal).
QPoint ShadowOffset(int direction, int k);
// Draws the plan's texts centred on x, each first in the shadow colour at
// offsets depth, depth - 1, ..., 0, then in the text colour.
void PaintShellTexts(QPainter& painter, const ShellPaintPlan& plan, int centreX, const QColor& text,
                     const QColor& shadow, int direction);

// The logo drawn stretched into rect, the colour of its top-left pixel
// transparent.
void PaintLogo(QPainter& painter, const QRect& rect, const QImage& logo);

}  // namespace peldll
