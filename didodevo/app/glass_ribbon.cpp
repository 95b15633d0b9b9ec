/*
 * Paints the toolbar strip and the program's icons with QPainter at run time. GLASSRIBBON walks
 * the picture numbers and fills each 32 by 32 cell from one of three sources: a motif listed in
 * Cells(), a cell copied from the framework's strip, or a box showing the number. For a listed
 * picture, Cells() gives the motif and an optional badge, DrawMotif finds the drawing function in
 * kMotifDrawings, and Badge is painted over the result. The drawing helpers leave their pen, brush
 * and font set on the painter, so the strip loop saves and restores it around each cell. GLASSICON
 * stands apart and turns a resource name into an icon.
 */
#include "didodevo/app/glass_ribbon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>
#include <map>

#include "peldll/app/palette.h"
#include "peldll/app/shell_bitmaps.h"

namespace didodevo {

namespace {

// Side of a cell in pixels. The coordinates in the motif drawings are written out for 32, so
// changing S alone would move the cells but not scale the pictures.
constexpr int S = 32;
using peldll::G4ToColor;

// The palette shared by the motifs and the badges, so that a change here recolours many pictures
// at once.
const QColor kInk(30, 30, 40);
const QColor kGlass(150, 205, 230);
const QColor kGreen(30, 150, 60);
const QColor kRed(210, 40, 40);
const QColor kBlue(40, 90, 200);
const QColor kGold(230, 170, 20);
const QColor kBrown(150, 100, 50);
const QColor kGrey(120, 125, 135);

// The basic pictures, without badges. Several image numbers can share one: 45, 55, 57 and 66 are
// all kPrinter and differ in the badge. A value added here also needs an entry in kMotifDrawings,
// or its cell stays empty.
enum class Motif {
  kPeopleList,
  kPersonCard,
  kPerson,
  kPrinter,
  kMonitor,
  kClock,
  kTruck,
  kContract,
  kTransfer,
  kBook,
  kGear,
  kCoinList,
  kImport,
  kPencilPage,
  kScissors,
  kCalendar,
  kTag,
  kFolder,
  kCoin,
  kStop,
  kScales,
  kMapPin,
  kList,
  kCutSheet,
  kCheckBox,
  kPageCross,
  kTick,
  kGlobe,
  kBoxUp,
  kLabel,
  kFactory,
  kPane,
  kFlag,
  kArrowIn,
  kArrowOut,
  kCycle,
  kLabels,
  kStack,
  kEnvelope,
  kMinus,
  kPlus,
  kSigma,
  kPage,
  kCart,
  kBoxes,
  kWrench,
  kCalculator,
  kGauge,
};

// What to paint for one image number: the motif first, then the badge over its lower right corner.
struct Cell {
  Motif motif;
  QColor badge;  // invalid: no badge
  // Text inside the badge, not read when badge is invalid. The badge is 14 pixels wide with an 11
  // pixel font, which leaves room for about one character.
  const char* mark = "";
};

// The module menus' pictures by image number.
const std::map<int, Cell>& Cells() {
  // Built on the first call and unchanged afterwards. An entry here takes precedence over the
  // framework's picture of the same number; numbers in neither set, such as 41 or 63, become
  // numbered cells. An empty {} as the second value makes an invalid QColor, which means no badge.
  static const std::map<int, Cell> cells = {
      {26, {Motif::kPeopleList, {}}},
      {27, {Motif::kPersonCard, {}}},
      {37, {Motif::kTag, kBlue, "P"}},
      {38, {Motif::kMonitor, {}}},
      {39, {Motif::kClock, {}}},
      {40, {Motif::kTruck, {}}},
      {44, {Motif::kContract, {}}},
      {45, {Motif::kPrinter, kBlue, "Q"}},
      {46, {Motif::kTransfer, kGreen, "O"}},
      {47, {Motif::kBook, {}}},
      {48, {Motif::kGear, {}}},
      {50, {Motif::kCoinList, kGreen, ">"}},
      {51, {Motif::kImport, {}}},
      {52, {Motif::kPencilPage, kBlue, "R"}},
      {53, {Motif::kScissors, {}}},
      {54, {Motif::kCalendar, kBlue, "I"}},
      {55, {Motif::kPrinter, kGreen, "$"}},
      {56, {Motif::kTag, kGreen, "$"}},
      {57, {Motif::kPrinter, {}}},
      {58, {Motif::kTransfer, {}}},
      {59, {Motif::kFolder, {}}},
      {60, {Motif::kCoin, kRed, "x"}},
      {61, {Motif::kStop, {}}},
      {62, {Motif::kScales, {}}},
      {64, {Motif::kCoinList, {}}},
      {65, {Motif::kTruck, kGreen, "$"}},
      {66, {Motif::kPrinter, kRed, "-"}},
      {67, {Motif::kMapPin, {}}},
      {68, {Motif::kList, kGold, "O"}},
      {69, {Motif::kCutSheet, {}}},
      {70, {Motif::kCheckBox, {}}},
      {71, {Motif::kPageCross, {}}},
      {72, {Motif::kTransfer, kBlue, "J"}},
      {73, {Motif::kTick, {}}},
      {74, {Motif::kGlobe, kRed, "?"}},
      {75, {Motif::kBoxUp, {}}},
      {76, {Motif::kLabel, {}}},
      {77, {Motif::kFactory, kBlue, "S"}},
      {78, {Motif::kPane, {}}},
      {79, {Motif::kPane, kBlue, "D"}},
      {80, {Motif::kFlag, {}}},
      {81, {Motif::kArrowIn, {}}},
      {82, {Motif::kArrowOut, {}}},
      {83, {Motif::kCycle, {}}},
      {84, {Motif::kTag, kGold, "S"}},
      {85, {Motif::kList, kBlue, "J"}},
      {87, {Motif::kList, kBlue, "Q"}},
      {88, {Motif::kLabels, {}}},
      {89, {Motif::kStack, kGreen, "+"}},
      {90, {Motif::kEnvelope, kBlue, "Q"}},
      {91, {Motif::kList, kBrown, "S"}},
      {92, {Motif::kList, kGreen, "P"}},
      {93, {Motif::kMinus, {}}},
      {94, {Motif::kPlus, {}}},
      {95, {Motif::kGear, kGreen, ">"}},
      {96, {Motif::kCalendar, {}}},
      {98, {Motif::kSigma, {}}},
      {100, {Motif::kCoin, {}}},
      {102, {Motif::kPencilPage, {}}},
      {103, {Motif::kFactory, {}}},
      {104, {Motif::kCart, {}}},
      {105, {Motif::kCutSheet, kGold, "A"}},
      {106, {Motif::kBoxes, {}}},
      {107, {Motif::kPage, kBlue, "Q"}},
      {108, {Motif::kWrench, {}}},
      {112, {Motif::kCalculator, {}}},
      {113, {Motif::kCalendar, kGold, ">"}},
      {114, {Motif::kStack, kBlue, "S"}},
      {115, {Motif::kPerson, {}}},
      {116, {Motif::kPerson, kGreen, "A"}},
      {117, {Motif::kImport, kGreen, "$"}},
      {118, {Motif::kGlobe, kGreen, "v"}},
      {119, {Motif::kTag, kRed, "!"}},
      {120, {Motif::kGauge, {}}},
      {121, {Motif::kPageCross, kRed, "O"}},
  };
  return cells;
}

// The framework's own pictures the glass strip keeps at their numbers.
bool FrameworkPicture(int n) { return (n >= 1 && n <= 21) || n == 25 || n == 28 || n == 29 || (n >= 31 && n <= 35); }

// Replaces the whole pen with a solid, round-ended one, so nothing of an earlier pen, such as
// dashes, carries over. The brush is left alone, and callers set it themselves before drawing
// filled shapes.
void SetPen(QPainter& p, const QColor& c, qreal w = 1.5) {
  p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A white sheet with grey text lines. The lines start 6 below the top, step by 4 and stop short of
// 3 above the bottom: the default sheet runs from 3 to 28, so they fall at 9, 13, 17 and 21. A
// smaller rectangle gets fewer lines, not tighter ones.
void Page(QPainter& p, QRectF r = QRectF(7, 3, 18, 25)) {
  SetPen(p, kInk);
  p.setBrush(Qt::white);
  p.drawRect(r);
  SetPen(p, kGrey, 1);
  for (qreal y = r.top() + 6; y < r.bottom() - 3; y += 4)
    p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// A head and shoulders, where centre is the middle of the face and not of the whole figure. At
// scale 1 the face has radius 5 and the shoulders end 12 below centre, so centre must sit high in
// the cell.
void Head(QPainter& p, QPointF centre, qreal scale, const QColor& shirt) {
  SetPen(p, kInk, 1.2);
  p.setBrush(shirt);
  // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to 180 * 16
  // is the upper half of the circle. The face is painted afterwards and covers the top of the
  // shoulders.
  p.drawChord(QRectF(centre.x() - 9 * scale, centre.y() + 3 * scale, 18 * scale, 18 * scale), 0, 180 * 16);
  p.setBrush(QColor(245, 205, 165));
  p.drawEllipse(centre, 5 * scale, 5 * scale);
}

// A white sheet with a blue bullet and a grey line per row, one row every 5 pixels. For the
// rectangle of kList, top 3 and bottom 29, the rows fall at 7, 12, 17, 22 and 27.
void ListLines(QPainter& p, QRectF r) {
  SetPen(p, kInk);
  p.setBrush(Qt::white);
  p.drawRect(r);
  // The sheet's outline uses the ink pen, so it has to be drawn before the grey pen is set in this
  // loop. fillRect uses neither pen nor brush, which is why the bullets have no outline.
  for (qreal y = r.top() + 4; y < r.bottom() - 1; y += 5) {
    p.fillRect(QRectF(r.left() + 3, y - 1, 3, 3), kBlue);
    SetPen(p, kGrey, 1.2);
    p.drawLine(QPointF(r.left() + 8, y), QPointF(r.right() - 3, y));
  }
}

// Painted from back to front: the body covers the foot of the upper sheet, and the lower sheet
// then covers the front of the body.
void Printer(QPainter& p) {
  SetPen(p, kInk);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 3, 14, 9));
  p.setBrush(QColor(170, 175, 185));
  p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 19, 14, 10));
  p.fillRect(QRectF(23, 14, 3, 2), kGreen);
}

// A gold disc of radius r around c with a dollar sign in it. The bold font and the brown pen stay
// set on the painter afterwards.
void Coin(QPainter& p, QPointF c, qreal r) {
  SetPen(p, QColor(150, 110, 10));
  p.setBrush(kGold);
  p.drawEllipse(c, r, r);
  QFont f = p.font();
  // The sign grows with the coin and the size is cut to whole pixels: radius 7 gives 9, radius 11
  // gives 15. Qt needs a pixel size above 0, so r must not be smaller than about 1.
  f.setPixelSize(static_cast<int>(r * 1.4));
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(120, 80, 0));
  p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, "$");
}

// The red band starts half a pixel inside the frame so that the frame's outline stays visible. The
// days form 3 rows of 4: columns start at 7, 12.5, 18 and 23.5, rows at 15, 19.3 and 23.6, which
// keeps the last one inside the frame ending at 28.
void Calendar(QPainter& p) {
  SetPen(p, kInk);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 6, 24, 22));
  p.fillRect(QRectF(4.5, 6.5, 23.5, 6), kRed);
  SetPen(p, kInk, 2);
  p.drawLine(10, 3, 10, 9);
  p.drawLine(22, 3, 22, 9);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) p.fillRect(QRectF(7 + c * 5.5, 15 + r * 4.3, 3, 2.5), kGrey);
}

// drawPolygon joins the last point to the first, which gives the slanted lower edge of the point.
// The hole is painted white and is not transparent.
void Tag(QPainter& p) {
  SetPen(p, kInk);
  p.setBrush(QColor(250, 225, 120));
  p.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(12, 6), QPointF(28, 6), QPointF(28, 26), QPointF(12, 26)}));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(11, 16), 2.5, 2.5);
}

// A thick shaft with a filled triangular head. The tip lies 4 pixels beyond to, so callers must
// leave room for it. The two points must differ, because the direction is divided by the distance
// between them.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  SetPen(p, c, 3.5);
  p.drawLine(from, to);
  const QPointF d = to - from;
  const qreal len = std::hypot(d.x(), d.y());
  // u points along the arrow and n across it, both of length 1. From (16, 2) to (16, 14), u is (0,
  // 1) and n is (-1, 0), so the head has its tip at (16, 18) and its back corners at (10, 9) and
  // (22, 9).
  const QPointF u(d.x() / len, d.y() / len), n(-u.y(), u.x());
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(QPolygonF({to + u * 4, to - u * 5 + n * 6, to - u * 5 - n * 6}));
}

// A sheet of glass with a white glint rising from the lower left. The glint keeps fixed distances
// from the edges except for its upper end, which lies at 55 percent of the width, so it leans more
// on a wide pane.
void Pane(QPainter& p, QRectF r) {
  SetPen(p, QColor(40, 70, 90), 1.5);
  p.setBrush(kGlass);
  p.drawRect(r);
  SetPen(p, Qt::white, 2);
  p.drawLine(QPointF(r.left() + 4, r.bottom() - 5), QPointF(r.left() + r.width() * 0.55, r.top() + 4));
}

// The line across, a third of the way down, marks the lid; it uses the same brown pen as the
// outline.
void Box(QPainter& p, QRectF r) {
  SetPen(p, QColor(100, 65, 25));
  p.setBrush(QColor(215, 170, 110));
  p.drawRect(r);
  p.drawLine(QPointF(r.left(), r.top() + r.height() / 3), QPointF(r.right(), r.top() + r.height() / 3));
}

// Always takes the square from 17 to 31 in both directions, the lower right of the cell, and hides
// whatever the motif has there. It sets its own pen, brush and font size, so it does not depend on
// what the motif left behind.
void Badge(QPainter& p, const QColor& colour, const QString& mark) {
  SetPen(p, Qt::white, 1);
  p.setBrush(colour);
  p.drawEllipse(QRectF(17, 17, 14, 14));
  QFont f = p.font();
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(17, 17, 14, 14), Qt::AlignCenter, mark);
}

// Each motif as it is drawn in a 32 by 32 cell.
struct MotifDrawing {
  // The key DrawMotif searches by; the order of the entries does not have to follow the enum.
  Motif motif;
  // A plain function pointer, so the lambdas in the table cannot capture anything. They draw in
  // cell coordinates from 0 to 32 and rely on the caller to have moved the origin.
  void (*draw)(QPainter& p);
};

// One entry per Motif. Within an entry the order of the calls is the stacking order, later shapes
// covering earlier ones.
const MotifDrawing kMotifDrawings[] = {
    {Motif::kPeopleList,
     [](QPainter& p) {
       ListLines(p, QRectF(12, 4, 17, 24));
       Head(p, QPointF(9, 12), 0.9, kBlue);
     }},
    {Motif::kPersonCard,
     [](QPainter& p) {
       SetPen(p, kInk);
       p.setBrush(QColor(235, 240, 250));
       p.drawRoundedRect(QRectF(2, 6, 28, 20), 3, 3);
       Head(p, QPointF(10, 13), 0.7, kBlue);
       SetPen(p, kGrey, 1.5);
       for (int y : {12, 16, 20}) p.drawLine(17, y, 27, y);
     }},
    {Motif::kPerson, [](QPainter& p) { Head(p, QPointF(16, 10), 1.3, kBlue); }},
    {Motif::kPrinter, [](QPainter& p) { Printer(p); }},
    {Motif::kMonitor,
     [](QPainter& p) {
       SetPen(p, kInk);
       p.setBrush(QColor(40, 60, 90));
       p.drawRect(QRectF(3, 4, 26, 18));
       SetPen(p, kGreen, 2);
       p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(11, 12), QPointF(15, 15), QPointF(20, 8), QPointF(26, 11)}));
       p.fillRect(QRectF(13, 22, 6, 4), kGrey);
       p.fillRect(QRectF(8, 26, 16, 3), kGrey);
     }},
    {Motif::kClock,
     [](QPainter& p) {
       SetPen(p, kInk, 2);
       p.setBrush(Qt::white);
       p.drawEllipse(QPointF(16, 16), 12, 12);
       p.drawLine(16, 16, 16, 8);
       p.drawLine(16, 16, 22, 19);
     }},
    {Motif::kTruck,
     [](QPainter& p) {
       SetPen(p, kInk);
       p.setBrush(kBlue);
       p.drawRect(QRectF(2, 8, 17, 14));
       p.setBrush(QColor(200, 60, 50));
       p.drawPolygon(QPolygonF({QPointF(19, 12), QPointF(26, 12), QPointF(30, 17), QPointF(30, 22), QPointF(19, 22)}));
       p.setBrush(kInk);
       p.drawEllipse(QPointF(8, 24), 3.5, 3.5);
       p.drawEllipse(QPointF(24, 24), 3.5, 3.5);
     }},
    {Motif::kContract,
     [](QPainter& p) {
       Page(p);
       SetPen(p, QColor(150, 20, 20));
       p.setBrush(kRed);
       p.drawEllipse(QPointF(21, 23), 5, 5);
     }},
    {Motif::kTransfer,
     [](QPainter& p) {
       Page(p, QRectF(2, 4, 13, 18));
       Page(p, QRectF(17, 10, 13, 18));
       // The tip reaches x = 19, so the arrow runs over the foot of both sheets and has to be
       // drawn after them.
       Arrow(p, QPointF(6, 26), QPointF(15, 26), kGreen);
     }},
    {Motif::kBook,
     [](QPainter& p) {
       SetPen(p, kInk);
       p.setBrush(QColor(60, 110, 170));
       p.drawRect(QRectF(6, 3, 20, 26));
       p.fillRect(QRectF(10, 3, 2, 26), QColor(30, 60, 110));
       p.fillRect(QRectF(14, 8, 9, 5), Qt::white);
     }},
    {Motif::kGear,
     [](QPainter& p) {
       SetPen(p, kInk);
       p.setBrush(kGrey);
       QPainterPath g;
       for (int i = 0; i < 8; ++i) {
         // Each tooth is the same rectangle above the centre, turned by a further 45 degrees.
         // Restoring after each one brings back the cell's origin; without it the translations and
         // rotations would add up.
         p.save();
         p.translate(16, 16);
         p.rotate(i * 45);
         p.drawRect(QRectF(-3, -14, 6, 6));
         p.restore();
       }
       // The teeth reach from 8 to 14 pixels out, and this disc of radius 10 covers their inner
       // ends, so they seem to grow from the rim.
       p.drawEllipse(QPointF(16, 16), 10, 10);
       p.setBrush(Qt::white);
       p.drawEllipse(QPointF(16, 16), 4, 4);
     }},
    {Motif::kCoinList,
     [](QPainter& p) {
       ListLines(p, QRectF(3, 3, 18, 25));
       Coin(p, QPointF(23, 11), 7);
     }},
    {Motif::kImport,
     [](QPainter& p) {
       Box(p, QRectF(4, 16, 24, 13));
       Arrow(p, QPointF(16, 2), QPointF(16, 14), kGreen);
     }},
    {Motif::kPencilPage,
     [](QPainter& p) {
       Page(p);
       SetPen(p, QColor(120, 80, 0), 1);
       p.setBrush(kGold);
       p.drawPolygon(QPolygonF({QPointF(27, 5), QPointF(30, 8), QPointF(15, 23), QPointF(11, 25), QPointF(12, 20)}));
     }},
    {Motif::kScissors,
     [](QPainter& p) {
       SetPen(p, kGrey, 3);
       p.drawLine(8, 4, 22, 22);
       p.drawLine(24, 4, 10, 22);
       SetPen(p, kRed, 2.5);
       p.setBrush(Qt::NoBrush);
       p.drawEllipse(QPointF(8, 25), 4, 4);
       p.drawEllipse(QPointF(24, 25), 4, 4);
     }},
    {Motif::kCalendar, [](QPainter& p) { Calendar(p); }},
    {Motif::kTag, [](QPainter& p) { Tag(p); }},
    {Motif::kFolder,
     [](QPainter& p) {
       SetPen(p, QColor(150, 110, 20));
       p.setBrush(QColor(245, 200, 80));
       p.drawPolygon(QPolygonF(
           {QPointF(2, 8), QPointF(12, 8), QPointF(15, 11), QPointF(30, 11), QPointF(30, 27), QPointF(2, 27)}));
       // The white strip lies over the folder's upper edge, like a sheet of paper showing out of
       // it.
       p.fillRect(QRectF(6, 4, 18, 8), Qt::white);
     }},
    {Motif::kCoin, [](QPainter& p) { Coin(p, QPointF(14, 14), 11); }},
    {Motif::kStop,
     [](QPainter& p) {
       QPolygonF oct;
       for (int i = 0; i < 8; ++i) {
         // Starting at 22.5 degrees puts flat sides at the top, bottom, left and right; starting
         // at 0 would stand the octagon on a corner. The first corner is at about (28.9, 21.4).
         const double a = (22.5 + 45 * i) * M_PI / 180;
         oct << QPointF(16 + 14 * std::cos(a), 16 + 14 * std::sin(a));
       }
       SetPen(p, Qt::white, 1.5);
       p.setBrush(kRed);
       p.drawPolygon(oct);
       p.fillRect(QRectF(7, 14, 18, 4), Qt::white);
     }},
    {Motif::kScales,
     [](QPainter& p) {
       SetPen(p, kInk, 2);
       p.drawLine(16, 4, 16, 27);
       p.drawLine(4, 8, 28, 8);
       p.drawLine(9, 28, 23, 28);
       p.setBrush(kGold);
       SetPen(p, kInk, 1);
       // Start 180 degrees and span 180 degrees give the lower half of the ellipse. Its box runs
       // from 10 to 20, so each pan is flat at 15 and hangs down to 20.
       p.drawChord(QRectF(0, 10, 12, 10), 180 * 16, 180 * 16);
       p.drawChord(QRectF(20, 10, 12, 10), 180 * 16, 180 * 16);
     }},
    {Motif::kMapPin,
     [](QPainter& p) {
       SetPen(p, kInk, 1);
       p.setBrush(QColor(200, 230, 190));
       p.drawRect(QRectF(2, 14, 28, 15));
       p.setBrush(kRed);
       p.drawEllipse(QPointF(16, 10), 7, 7);
       p.drawPolygon(QPolygonF({QPointF(10, 13), QPointF(22, 13), QPointF(16, 25)}));
       p.setBrush(Qt::white);
       p.drawEllipse(QPointF(16, 10), 2.5, 2.5);
     }},
    {Motif::kList, [](QPainter& p) { ListLines(p, QRectF(4, 3, 24, 26)); }},
    {Motif::kCutSheet,
     [](QPainter& p) {
       Pane(p, QRectF(3, 3, 26, 26));
       SetPen(p, kRed, 1.5);
       // SetPen makes solid pens, so the dashed one for the cutting lines is set directly. The
       // second cut starts at 13, on the first one, and divides just the lower part of the sheet.
       p.setPen(QPen(kRed, 1.5, Qt::DashLine));
       p.drawLine(3, 13, 29, 13);
       p.drawLine(15, 13, 15, 29);
     }},
    {Motif::kCheckBox,
     [](QPainter& p) {
       SetPen(p, kInk, 1.5);
       p.setBrush(Qt::white);
       p.drawRect(QRectF(4, 4, 24, 24));
       SetPen(p, kGreen, 4);
       p.drawPolyline(QPolygonF({QPointF(8, 16), QPointF(14, 23), QPointF(25, 8)}));
     }},
    {Motif::kPageCross,
     [](QPainter& p) {
       Page(p);
       SetPen(p, kRed, 3.5);
       p.drawLine(10, 9, 22, 23);
       p.drawLine(22, 9, 10, 23);
     }},
    {Motif::kTick,
     [](QPainter& p) {
       SetPen(p, kGreen, 5);
       p.drawPolyline(QPolygonF({QPointF(4, 17), QPointF(12, 25), QPointF(28, 6)}));
     }},
    {Motif::kGlobe,
     [](QPainter& p) {
       SetPen(p, QColor(20, 60, 130), 1.5);
       p.setBrush(QColor(110, 170, 240));
       p.drawEllipse(QPointF(15, 15), 12, 12);
       p.setBrush(Qt::NoBrush);
       p.drawEllipse(QRectF(9, 3, 12, 24));
       p.drawLine(3, 15, 27, 15);
       p.drawLine(15, 3, 15, 27);
     }},
    {Motif::kBoxUp,
     [](QPainter& p) {
       Box(p, QRectF(4, 14, 24, 15));
       Arrow(p, QPointF(16, 13), QPointF(16, 2), kBlue);
     }},
    {Motif::kLabel,
     [](QPainter& p) {
       SetPen(p, kInk);
       p.setBrush(Qt::white);
       p.drawRoundedRect(QRectF(2, 7, 28, 18), 3, 3);
       // The bars start at 5, 8, 11 and so on to 26, odd and even in turn, so their widths
       // alternate between 1 and 2 like a bar code.
       for (int x = 5; x < 27; x += 3) p.fillRect(QRectF(x, 11, x % 2 ? 1 : 2, 10), kInk);
     }},
    {Motif::kFactory,
     [](QPainter& p) {
       SetPen(p, kInk);
       p.setBrush(QColor(170, 120, 90));
       p.drawPolygon(QPolygonF({QPointF(2, 28), QPointF(2, 14), QPointF(10, 19), QPointF(10, 14), QPointF(18, 19),
                                QPointF(18, 14), QPointF(24, 18), QPointF(24, 4), QPointF(29, 4), QPointF(29, 28)}));
       p.fillRect(QRectF(6, 22, 4, 4), kGold);
       p.fillRect(QRectF(14, 22, 4, 4), kGold);
     }},
    {Motif::kPane,
     [](QPainter& p) {
       Pane(p, QRectF(4, 3, 18, 26));
       Pane(p, QRectF(12, 6, 16, 22));
     }},
    {Motif::kFlag,
     [](QPainter& p) {
       SetPen(p, kInk, 2);
       p.drawLine(7, 3, 7, 29);
       p.setPen(Qt::NoPen);
       p.setBrush(kRed);
       p.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(28, 9), QPointF(8, 16)}));
     }},
    {Motif::kArrowIn,
     [](QPainter& p) {
       SetPen(p, kInk, 1.5);
       p.setBrush(QColor(220, 220, 225));
       p.drawRect(QRectF(16, 4, 13, 24));
       // The box is drawn first, so the arrow's head, with its tip at 24, lies on top of it.
       Arrow(p, QPointF(2, 16), QPointF(20, 16), kGreen);
     }},
    {Motif::kArrowOut,
     [](QPainter& p) {
       SetPen(p, kInk, 1.5);
       p.setBrush(QColor(220, 220, 225));
       p.drawRect(QRectF(3, 4, 13, 24));
       Arrow(p, QPointF(10, 16), QPointF(27, 16), kRed);
     }},
    {Motif::kCycle,
     [](QPainter& p) {
       SetPen(p, kBlue, 3.5);
       p.setBrush(Qt::NoBrush);
       // Two arcs of 150 degrees, from 30 to 180 and from 210 to 360, leave a gap of 30 degrees
       // before each start, where the arrowheads sit. The second head is the first turned half way
       // round the centre: (22, 3) becomes (10, 29).
       p.drawArc(QRectF(5, 5, 22, 22), 30 * 16, 150 * 16);
       p.drawArc(QRectF(5, 5, 22, 22), 210 * 16, 150 * 16);
       p.setPen(Qt::NoPen);
       p.setBrush(kBlue);
       p.drawPolygon(QPolygonF({QPointF(22, 3), QPointF(29, 10), QPointF(20, 12)}));
       p.drawPolygon(QPolygonF({QPointF(10, 29), QPointF(3, 22), QPointF(12, 20)}));
     }},
    {Motif::kLabels,
     [](QPainter& p) {
       for (int i = 0; i < 3; ++i) {
         SetPen(p, kInk, 1);
         p.setBrush(i == 2 ? Qt::white : QColor(235, 235, 235));
         // Each label lies 3 further right and 8 further down than the one before. The last one
         // reaches x = 32, so half of its outline's width falls outside the cell and is clipped by
         // GLASSRIBBON.
         p.drawRoundedRect(QRectF(2 + i * 3, 3 + i * 8, 24, 9), 2, 2);
       }
     }},
    {Motif::kStack,
     [](QPainter& p) {
       // Each pane is 4 further right and 4 higher than the one before, and being painted later it
       // covers the earlier one, so the front pane is at the upper right.
       for (int i = 0; i < 3; ++i) Pane(p, QRectF(3 + i * 4, 12 - i * 4, 18, 16));
     }},
    {Motif::kEnvelope,
     [](QPainter& p) {
       SetPen(p, kInk, 1.5);
       p.setBrush(Qt::white);
       p.drawRect(QRectF(3, 8, 26, 17));
       p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
     }},
    {Motif::kMinus, [](QPainter& p) { p.fillRect(QRectF(5, 13, 22, 6), kRed); }},
    {Motif::kPlus,
     [](QPainter& p) {
       p.fillRect(QRectF(13, 5, 6, 22), kGreen);
       p.fillRect(QRectF(5, 13, 22, 6), kGreen);
     }},
    {Motif::kSigma,
     [](QPainter& p) {
       QFont f = p.font();
       f.setPixelSize(28);
       f.setBold(true);
       p.setFont(f);
       p.setPen(kBlue);
       // The text box is the whole cell, so AlignCenter centres the letter in it whatever its
       // width in the default font.
       p.drawText(QRectF(0, 0, S, S), Qt::AlignCenter, QString(QChar(0x03A3)));
     }},
    {Motif::kPage, [](QPainter& p) { Page(p); }},
    {Motif::kCart,
     [](QPainter& p) {
       SetPen(p, kInk, 2);
       p.setBrush(kBlue);
       p.drawPolyline(QPolygonF({QPointF(2, 5), QPointF(7, 5), QPointF(11, 21), QPointF(26, 21)}));
       p.drawPolygon(QPolygonF({QPointF(8, 8), QPointF(29, 8), QPointF(26, 18), QPointF(10, 18)}));
       p.setBrush(kInk);
       p.drawEllipse(QPointF(12, 26), 2.5, 2.5);
       p.drawEllipse(QPointF(24, 26), 2.5, 2.5);
     }},
    {Motif::kBoxes,
     [](QPainter& p) {
       Box(p, QRectF(2, 16, 14, 13));
       Box(p, QRectF(16, 16, 14, 13));
       Box(p, QRectF(9, 3, 14, 13));
     }},
    {Motif::kWrench,
     [](QPainter& p) {
       SetPen(p, kGrey, 6);
       p.drawLine(8, 24, 20, 12);
       SetPen(p, kGrey, 1);
       p.setBrush(kGrey);
       p.drawEllipse(QPointF(22, 10), 7, 7);
       p.setBrush(Qt::white);
       p.setPen(Qt::NoPen);
       // The jaw is cut out by painting white over the grey disc, so the opening shows white on a
       // toolbar of another colour.
       p.drawRect(QRectF(22, 3, 4, 8));
     }},
    {Motif::kCalculator,
     [](QPainter& p) {
       SetPen(p, kInk);
       p.setBrush(QColor(70, 75, 85));
       p.drawRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
       p.fillRect(QRectF(9, 5, 14, 6), QColor(190, 220, 180));
       for (int r = 0; r < 3; ++r)
         for (int c = 0; c < 3; ++c) p.fillRect(QRectF(9 + c * 5, 14 + r * 5, 3.5, 3.5), Qt::white);
     }},
    {Motif::kGauge,
     [](QPainter& p) {
       SetPen(p, kInk, 1.5);
       p.setBrush(Qt::white);
       // The dial is the upper half of a circle around (16, 20). Both coloured arcs and the needle
       // use that same centre, so moving one of them means moving all.
       p.drawChord(QRectF(2, 6, 28, 28), 0, 180 * 16);
       SetPen(p, kGreen, 3);
       // Green covers 100 to 180 degrees, the left side, and red below covers 0 to 40, the right
       // side. The needle points up to the right at 45 degrees, just short of the red.
       p.drawArc(QRectF(5, 9, 22, 22), 100 * 16, 80 * 16);
       SetPen(p, kRed, 3);
       p.drawArc(QRectF(5, 9, 22, 22), 0, 40 * 16);
       SetPen(p, kInk, 2.5);
       p.drawLine(16, 20, 24, 12);
     }},
};

// Searches the table from the start and runs the first match. A motif without an entry draws
// nothing and reports nothing, so the cell would show at most its badge.
void DrawMotif(QPainter& p, Motif m) {
  for (const MotifDrawing& d : kMotifDrawings) {
    if (d.motif == m) {
      d.draw(p);
      return;
    }
  }
}

void NumberCell(QPainter& p, int n) {
  SetPen(p, kGrey, 1);
  p.setBrush(QColor(225, 228, 235));
  p.drawRoundedRect(QRectF(3.5, 3.5, 25, 25), 5, 5);
  QFont f = p.font();
  f.setPixelSize(12);
  f.setBold(true);
  p.setFont(f);
  p.setPen(kInk);
  p.drawText(QRectF(0, 0, S, S), Qt::AlignCenter, QString::number(n));
}

}  // namespace

bool GlassRibbonHasPicture(int n) { return Cells().count(n) > 0; }

// Paints a new strip on every call, so a caller that needs it often should keep the result. The
// text on coins, badges and numbered cells needs a running QGuiApplication for its fonts.
QImage GLASSRIBBON() {
  QImage strip(S * kGlassRibbonCells, S, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it must be cleared first. The cells past
  // kGlassRibbonImages are not painted by the loop and stay transparent.
  strip.fill(Qt::transparent);
  const QImage framework = peldll::PelRibbon();
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  for (int n = 1; n <= kGlassRibbonImages; ++n) {
    // Numbers count from 1 and cells from 0: picture 26 starts at x = 25 * 32 = 800.
    const QPoint cell((n - 1) * S, 0);
    // The program's own pictures win over the framework's. A framework number beyond the end of
    // its strip falls through to the branch below and gets a numbered cell.
    if (!GlassRibbonHasPicture(n) && FrameworkPicture(n) && n <= peldll::kRibbonImages) {
      // Source mode copies the pixels with their transparency as they are, without blending. This
      // branch leaves by continue and skips save and restore, so the normal mode has to be set
      // back by hand.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(cell, framework, QRect((n - 1) * S, 0, S, S));
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      continue;
    }
    p.save();
    p.translate(cell);
    // The clip is set after the move and is therefore in cell coordinates. It keeps shapes that
    // reach over the edge, such as the last sheet of kLabels, out of the neighbouring cell.
    p.setClipRect(QRect(0, 0, S, S));
    if (auto it = Cells().find(n); it != Cells().end()) {
      DrawMotif(p, it->second.motif);
      if (it->second.badge.isValid()) Badge(p, it->second.badge, it->second.mark);
    } else {
      NumberCell(p, n);
    }
    // Takes back the origin, the clip and the pen, brush and font the motif left; without it the
    // next cell would be shifted and clipped to this one.
    p.restore();
  }
  return strip;
}

// Drawn from back to front at a fixed size of 64: background, pane, glints, then the number in the
// strip below the pane.
QImage IDI_1288ICON() {
  QImage icon(64, 64, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient back(0, 0, 0, 64);
  back.setColorAt(0, QColor(70, 120, 230));
  back.setColorAt(1, QColor(20, 50, 150));
  p.setPen(QPen(QColor(15, 35, 100), 2));
  p.setBrush(back);
  // The pen is 2 wide and centred on the edge, so a rectangle inset by 1 makes the outline end
  // exactly at the border of the image.
  p.drawRoundedRect(QRectF(1, 1, 62, 62), 10, 10);
  // A pane of glass standing in the wind.
  p.setPen(QPen(QColor(20, 50, 70), 2));
  // The alpha of 230 lets a little of the blue background show through the pane.
  p.setBrush(QColor(175, 225, 245, 230));
  p.drawPolygon(QPolygonF({QPointF(14, 8), QPointF(46, 5), QPointF(50, 40), QPointF(16, 43)}));
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(21, 34), QPointF(30, 13));
  p.drawLine(QPointF(29, 36), QPointF(35, 22));
  QFont f = p.font();
  f.setPixelSize(17);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 215, 0));
  // The text box starts at 43, where the pane ends, and leaves 1 pixel free at the bottom.
  p.drawText(QRectF(0, 43, 64, 20), Qt::AlignCenter, "1288");
  return icon;
}

// Blanks around the name are ignored as well as case. Both icons are made anew on each call, and
// for an unknown name the caller can test the result with isNull().
QIcon GLASSICON(const QString& resourceName) {
  const QString name = resourceName.trimmed().toUpper();
  if (name == "IDI_1288ICON") return QIcon(QPixmap::fromImage(IDI_1288ICON()));
  if (name == "IDI_CORVANGLASSICON") return QIcon(peldll::TransparentPixmap(peldll::CorvanLogo()));
  return {};
}

}  // namespace didodevo
