/*
 * Draws the shell's pictures with QPainter at run time instead of loading them. PelRibbon lays
 * numbered images side by side in one transparent strip, moving the origin for each so that
 * DrawImage and its helpers work in coordinates local to one cell. The helpers share the painter,
 * so pen, brush and font carry over from one to the next within an image. CorvanLogo paints on a
 * solid key colour instead, which TransparentPixmap can mask out by reading the top left pixel.
 */
#include "peldll/app/shell_bitmaps.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "peldll/app/palette.h"

namespace peldll {

namespace {

// Most shapes below use fixed coordinates reaching about 30, so changing this size moves the cells
// but does not scale the drawings.
constexpr int S = kRibbonImageSize;

void Arrow(QPainter& p, bool up, bool bar) {
  QPolygon tri = up ? QPolygon({QPoint(16, 6), QPoint(26, 20), QPoint(6, 20)})
                    : QPolygon({QPoint(16, 26), QPoint(26, 12), QPoint(6, 12)});
  p.setBrush(G4ToColor(122));
  p.drawPolygon(tri);
  // The bar sits at the arrow's tip: for the upward arrow it fills rows 3 to 5, just above the tip
  // at 6.
  if (bar) p.fillRect(up ? QRect(6, 3, 20, 3) : QRect(6, 26, 20, 3), G4ToColor(124));
}

void Page(QPainter& p) {
  p.setBrush(Qt::white);
  p.drawRect(8, 4, 16, 24);
  for (int y = 10; y <= 22; y += 4) p.drawLine(11, y, 21, y);
}

void Funnel(QPainter& p) {
  p.setBrush(G4ToColor(135));
  p.drawPolygon(
      QPolygon({QPoint(5, 6), QPoint(27, 6), QPoint(18, 17), QPoint(18, 27), QPoint(14, 24), QPoint(14, 17)}));
}

void Lens(QPainter& p) {
  p.setBrush(G4ToColor(189));
  p.drawEllipse(5, 5, 15, 15);
  p.setPen(QPen(G4ToColor(16), 4));
  p.drawLine(18, 18, 27, 27);
  // Back to a thin pen, or a Badge drawn next would get the handle's thick outline.
  p.setPen(QPen(G4ToColor(16), 1));
}

// Covers the lower right of the cell, so it has to come after the base picture. The pen is put
// back at the end, but the small bold font stays set.
void Badge(QPainter& p, const QColor& colour, const QString& mark) {
  p.setBrush(colour);
  p.drawEllipse(17, 17, 13, 13);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(17, 17, 13, 13), Qt::AlignCenter, mark);
  p.setPen(G4ToColor(16));
}

void Plus(QPainter& p, const QColor& colour) {
  p.fillRect(13, 5, 6, 22, colour);
  p.fillRect(5, 13, 22, 6, colour);
}

void Tree(QPainter& p, bool expanded) {
  p.drawLine(9, 8, 9, 26);
  for (int y : {8, 17, 26}) {
    p.drawLine(9, y, 15, y);
    p.setBrush(expanded ? G4ToColor(102) : G4ToColor(7));
    p.drawRect(15, y - 3, 12, 6);
  }
}

void Number(QPainter& p, int n) {
  p.setBrush(G4ToColor(150));
  p.drawRoundedRect(3, 3, 26, 26, 5, 5);
  QFont f = p.font();
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 0, S, S), Qt::AlignCenter, QString::number(n));
}

// Image numbers start at 1. A number without a case, such as 22, falls to the default and shows
// its own number on a tile.
void DrawImage(QPainter& p, int n) {
  // Outline pen that the cases rely on unless they set their own.
  p.setPen(QPen(G4ToColor(16), 1));
  switch (n) {
    case 1:
      Arrow(p, true, true);
      break;
    case 2:
      Arrow(p, true, false);
      break;
    case 3:
      Arrow(p, false, false);
      break;
    case 4:
      Arrow(p, false, true);
      break;
    case 5:
      Plus(p, G4ToColor(10));
      break;
    case 6:
      p.setPen(QPen(G4ToColor(12), 5));
      p.drawLine(7, 7, 25, 25);
      p.drawLine(25, 7, 7, 25);
      break;
    case 7:
      Page(p);
      p.setPen(QPen(G4ToColor(8), 2));
      // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half circle, here the top
      // of the clip.
      p.drawArc(18, 2, 8, 18, 0, 180 * 16);
      break;
    case 8:
    case 9:
      for (int y : {5, 13, 21}) {
        p.setBrush(Qt::white);
        p.drawRect(6, y, 7, 7);
        // Images 8 and 9 are the same list of boxes; only 8 has its boxes struck through.
        if (n == 8) p.drawLine(7, y + 3, 12, y + 6);
        p.drawLine(16, y + 3, 27, y + 3);
      }
      break;
    case 10:
      p.setBrush(G4ToColor(2));
      p.drawPolygon(QPolygon({QPoint(9, 5), QPoint(26, 16), QPoint(9, 27)}));
      break;
    case 11:
      p.fillRect(8, 8, 16, 16, G4ToColor(4));
      break;
    case 12: {
      p.setBrush(G4ToColor(1));
      p.drawEllipse(4, 4, 24, 24);
      p.setPen(Qt::white);
      QFont f = p.font();
      f.setPixelSize(20);
      f.setBold(true);
      p.setFont(f);
      p.drawText(QRect(4, 4, 24, 24), Qt::AlignCenter, "?");
      break;
    }
    case 13:
      Funnel(p);
      break;
    case 14:
      Funnel(p);
      Badge(p, G4ToColor(12), "x");
      break;
    case 15:
      Funnel(p);
      Badge(p, G4ToColor(1), "i");
      break;
    case 16:
      Lens(p);
      break;
    case 17:
      Lens(p);
      Badge(p, G4ToColor(2), ">");
      break;
    case 18:
      p.setBrush(Qt::white);
      p.drawRect(4, 4, 16, 12);
      p.drawRect(10, 10, 16, 12);
      Badge(p, G4ToColor(12), "x");
      break;
    case 19:
      Tree(p, false);
      break;
    case 20:
      p.setPen(QPen(G4ToColor(2), 4));
      // Starts at 30 degrees and sweeps 300 counter-clockwise, leaving a 60 degree gap on the
      // right.
      p.drawArc(6, 6, 20, 20, 30 * 16, 300 * 16);
      break;
    case 21:
      Tree(p, true);
      break;
    case 25:
      p.setBrush(Qt::white);
      p.drawRect(4, 8, 24, 16);
      p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(16, 18), QPoint(28, 8)}));
      break;
    case 28:
      Page(p);
      Badge(p, G4ToColor(135), "U");
      break;
    case 29:
      Page(p);
      break;
    case 31:
      p.setBrush(G4ToColor(7));
      p.drawRect(4, 12, 24, 11);
      p.setBrush(Qt::white);
      p.drawRect(9, 4, 14, 8);
      p.drawRect(9, 20, 14, 8);
      break;
    case 32:
      Lens(p);
      break;
    case 33:
    case 34:
      // Step 5 gives five lines (6, 11, 16, 21, 26) and step 10 gives three (6, 16, 26).
      for (int y = 6; y <= 26; y += (n == 33 ? 5 : 10)) p.drawLine(5, y, 27, y);
      break;
    case 35:
      p.fillRect(4, 4, 12, 12, G4ToColor(122));
      p.fillRect(16, 4, 12, 12, G4ToColor(321));
      p.fillRect(4, 16, 12, 12, G4ToColor(135));
      p.fillRect(16, 16, 12, 12, G4ToColor(153));
      break;
    default:
      Number(p, n);
      break;
  }
}

}  // namespace

QImage PelRibbon() {
  QImage strip(S * kRibbonImages, S, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  for (int n = 1; n <= kRibbonImages; ++n) {
    // Saving and restoring undoes the shift and any pen, brush or font change, so no image affects
    // the next. Nothing clips to the cell, so a shape drawn past its edge would spill into the
    // neighbour.
    p.save();
    p.translate((n - 1) * S, 0);
    DrawImage(p, n);
    p.restore();
  }
  return strip;
}

// A null image, for which TransparentPixmap skips the mask and returns a null pixmap.
QImage PelMiscRibbon() { return QImage(); }

QImage CorvanLogo() {
  constexpr int kSide = 768;
  QImage logo(kSide, kSide, QImage::Format_RGB32);
  // The panes stay well inside the square (x from 150 to 650), so pixel (0, 0) keeps this colour,
  // as TransparentPixmap needs.
  const QColor key(255, 0, 255);
  logo.fill(key);
  QPainter p(&logo);
  // No smoothing against the key colour: blended edge pixels would stay
  // behind as a magenta fringe once the key is made transparent.
  p.setRenderHint(QPainter::Antialiasing, false);
  // Three panes of glass leaning on one another, with light on their faces.
  const QColor edge(40, 70, 90);
  const QColor faces[3] = {QColor(170, 215, 230), QColor(130, 190, 215), QColor(95, 160, 195)};
  for (int i = 0; i < 3; ++i) {
    QPainterPath pane;
    // Panes are 200 wide at most but start 150 apart, so each later one overlaps the one before
    // and is painted over it.
    const int x = 150 + i * 150;
    pane.moveTo(x, 650);
    pane.lineTo(x + 40, 150);
    pane.lineTo(x + 200, 120);
    pane.lineTo(x + 160, 640);
    pane.closeSubpath();
    p.setPen(QPen(edge, 10));
    p.setBrush(faces[i]);
    p.drawPath(pane);
    p.setPen(QPen(QColor(255, 255, 255), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(x + 60, 220, x + 90, 420);
  }
  return logo;
}

QPixmap TransparentPixmap(const QImage& bitmap) {
  QPixmap pixmap = QPixmap::fromImage(bitmap);
  // Every pixel of exactly the corner's colour turns transparent, also inside the picture, so a
  // drawing must not use its key colour. The null test comes first because a null image has no
  // pixel to read.
  if (!bitmap.isNull()) pixmap.setMask(pixmap.createMaskFromColor(bitmap.pixelColor(0, 0), Qt::MaskInColor));
  return pixmap;
}

}  // namespace peldll
