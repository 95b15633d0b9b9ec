/*
 * Draws a layout's bands on the widget and turns mouse and key input into changes made directly in
 * that layout. Positions and sizes stay in millimetres; pixel positions are worked out from the
 * zoom when needed, and painting and hit testing both build on bandRect. The selection is a pair
 * of indexes, into bands_ and into that band's elements, so bands_ must be refreshed whenever
 * bands come or go. A mouse press picks the target and notes its starting values, later moves
 * compute from those, and signals tell the owner of selections and edits.
 */
#include "platform/report/designer/design_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/report/barcode.h"
#include "platform/report/text_metrics.h"

namespace report {

namespace {

constexpr int kPad = 20;      // around the page, in pixels
constexpr int kCaption = 18;  // the strip naming a band
constexpr int kHandle = 7;
constexpr int kEdge = 4;  // how near a band's lower edge a drag takes its height
// In millimetres. It is also the smallest width a resize leaves and the plain arrow-key step.
constexpr double kSnap = 0.5;

// Stands in for the printed value, since the canvas has no data: a field NAME shows as [NAME].
// Lines, boxes and bar codes give an empty text.
std::string DesignText(const Element& e) {
  switch (e.kind) {
    case ElementKind::kText:
    case ElementKind::kPageNumber:
      return e.text;
    case ElementKind::kField:
      return "[" + e.field + "]";
    case ElementKind::kVariable:
      return "<" + e.variable + ">";
    case ElementKind::kExpression:
      return "=" + e.expression;
    case ElementKind::kTotal:
      return "[total " + e.total + "]";
    case ElementKind::kImage:
      return "image: " + e.expression;
    default:
      return {};
  }
}

}  // namespace

DesignCanvas::DesignCanvas(QWidget* parent) : QWidget(parent) {
  // Strong focus lets the canvas take the keyboard by click or Tab, which keyPressEvent depends
  // on.
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
}

// Drops the selection without emitting selectionChanged, so a caller that shows the selection
// elsewhere has to update that itself. Null is allowed and leaves an empty canvas.
void DesignCanvas::setLayout(Layout* layout) {
  layout_ = layout;
  band_ = element_ = -1;
  refreshBands();
}

// Keeps the selected indexes where they still fit and emits nothing. After a band is added or
// removed the same index may mean another band, so callers then select anew.
void DesignCanvas::refreshBands() {
  bands_ = layout_ ? ListBands(*layout_) : std::vector<BandRef>();
  if (band_ >= static_cast<int>(bands_.size())) band_ = -1;
  // band_ is checked against the new list first, because currentBand() indexes bands_ with it.
  if (band_ < 0 || !currentBand() || element_ >= static_cast<int>(currentBand()->elements.size())) element_ = -1;
  resize(sizeHint());
  updateGeometry();
  update();
}

void DesignCanvas::setZoom(double pixelsPerMm) {
  zoom_ = std::clamp(pixelsPerMm, 1.0, 12.0);
  refreshBands();
}

Element* DesignCanvas::currentElement() const {
  Band* b = currentBand();
  return b && element_ >= 0 && element_ < static_cast<int>(b->elements.size())
             ? &b->elements[static_cast<size_t>(element_)]
             : nullptr;
}

// An index out of range becomes -1, and without a band there is no element either. The signal goes
// out even when the selection stays the same, which also serves to renew pointers held by
// listeners.
void DesignCanvas::select(int band, int element) {
  band_ = band >= 0 && band < static_cast<int>(bands_.size()) ? band : -1;
  element_ = band_ >= 0 && element >= 0 && element < static_cast<int>(currentBand()->elements.size()) ? element : -1;
  update();
  emit selectionChanged();
}

// Adds up the captions down to and including this band's and the heights of the bands before it.
// At zoom 3 band 0 starts at 10 + 18 = 28; if it is 20 mm high, band 1 starts at 28 + 60 + 18 =
// 106.
int DesignCanvas::bandTop(int band) const {
  int y = kPad / 2;
  for (int i = 0; i <= band; ++i) {
    y += kCaption;
    if (i < band) y += std::max(4, static_cast<int>(std::lround(bands_[static_cast<size_t>(i)].band->height * zoom_)));
  }
  return y;
}

QRect DesignCanvas::bandRect(int band) const {
  const double width = layout_ ? layout_->page.bodyWidth() : 0;
  // A band of no height still gets 4 pixels, so that its edge can be seen and dragged. bandTop
  // uses the same floor; the two must agree or the bands would overlap.
  const int h = std::max(4, static_cast<int>(std::lround(bands_[static_cast<size_t>(band)].band->height * zoom_)));
  return QRect(kPad, bandTop(band), static_cast<int>(std::lround(width * zoom_)), h);
}

QRect DesignCanvas::elementRect(int band, int element) const {
  const Element& e = bands_[static_cast<size_t>(band)].band->elements[static_cast<size_t>(element)];
  return QRect(
      kPad + static_cast<int>(std::lround(e.x * zoom_)), bandTop(band) + static_cast<int>(std::lround(e.y * zoom_)),
      std::max(3, static_cast<int>(std::lround(e.w * zoom_))), std::max(3, static_cast<int>(std::lround(e.h * zoom_))));
}

QRect DesignCanvas::handleRect() const {
  if (!currentElement()) return QRect();
  const QRect r = elementRect(band_, element_);
  // Centred on the corner pixel, with 3 pixels to each side, so part of the handle lies outside
  // the element.
  return QRect(r.right() - kHandle / 2, r.bottom() - kHandle / 2, kHandle, kHandle);
}

QSize DesignCanvas::sizeHint() const {
  const double width = layout_ ? layout_->page.bodyWidth() : 100;
  const int w = 2 * kPad + static_cast<int>(std::lround(width * zoom_));
  const int h = bands_.empty() ? 100 : bandRect(static_cast<int>(bands_.size()) - 1).bottom() + kPad;
  return QSize(w, h);
}

// Rounds to the nearest half millimetre: 3.3 / 0.5 = 6.6, rounded to 7, gives 3.5.
double DesignCanvas::snap(double mm) const { return std::round(mm / kSnap) * kSnap; }

// Expects the painter to be moved to the element's top already, hence the 0 for y; the left
// padding is still added here.
void DesignCanvas::paintElement(QPainter& p, const Element& e, bool selected) const {
  const QRectF box(kPad + e.x * zoom_, 0, std::max(1.0, e.w * zoom_), std::max(1.0, e.h * zoom_));
  const QColor color(QString::fromStdString(e.color.empty() ? "#000000" : e.color));
  p.save();
  switch (e.kind) {
    case ElementKind::kLine: {
      QPen pen(color);
      pen.setWidthF(std::max(1.0, e.lineWidth * zoom_));
      p.setPen(pen);
      // Runs to the true width and height, not to the box's minimum of one pixel, so a line of
      // height 0 stays level.
      p.drawLine(box.topLeft(), QPointF(box.left() + e.w * zoom_, e.h * zoom_));
      break;
    }
    case ElementKind::kBox: {
      p.setPen(e.lineWidth > 0 ? QPen(color, std::max(1.0, e.lineWidth * zoom_)) : QPen(Qt::NoPen));
      p.setBrush(e.fill.empty() ? QBrush(Qt::NoBrush) : QBrush(QColor(QString::fromStdString(e.fill))));
      p.drawRect(box);
      break;
    }
    case ElementKind::kBarcode: {
      const std::vector<int> modules = EncodeBarcode(e.symbology, "DESIGN");
      // The 20 extra modules leave a blank margin of 10 on each side. With 100 modules in a 240
      // pixel box a module is 2 pixels wide and the first bar starts 20 pixels in.
      const double unit = box.width() / (std::accumulate(modules.begin(), modules.end(), 0) + 20);
      double x = box.left() + 10 * unit;
      for (size_t i = 0; i < modules.size(); ++i) {
        // The widths alternate between bar and gap, starting with a bar, so the even ones are
        // filled.
        if (i % 2 == 0) p.fillRect(QRectF(x, box.top(), modules[i] * unit, box.height() * 0.75), Qt::black);
        x += modules[i] * unit;
      }
      break;
    }
    default: {
      if (e.kind == ElementKind::kImage) {
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawRect(box);
      }
      // Text in the page's own units, as the renderer sets it.
      p.translate(box.topLeft());
      // After scaling, a width of e.w * kUnitsPerMm covers e.w * zoom_ pixels, and the font grows
      // and shrinks with the page.
      p.scale(zoom_ / kUnitsPerMm, zoom_ / kUnitsPerMm);
      p.setFont(MakeFont(e.font));
      p.setPen(e.kind == ElementKind::kText || e.kind == ElementKind::kPageNumber ? color : QColor("#1f4e8c"));
      p.drawText(QRectF(0, 0, e.w * kUnitsPerMm, std::max(e.h, 1.0) * kUnitsPerMm),
                 AlignmentFlags(e.align, e.valign, e.wrap || e.grow), QString::fromStdString(DesignText(e)));
      break;
    }
  }
  // Undoes the text scaling before the frame is drawn, as box is in pixels.
  p.restore();
  p.setPen(QPen(selected ? QColor("#2a6fdb") : QColor(200, 200, 200), 1, selected ? Qt::SolidLine : Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box.adjusted(0, 0, -1, -1));
}

void DesignCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor("#8a9099"));
  if (!layout_) return;
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int b = 0; b < static_cast<int>(bands_.size()); ++b) {
    const QRect area = bandRect(b);
    const QRect caption(area.left(), area.top() - kCaption, area.width(), kCaption);
    const bool bandSelected = b == band_ && element_ < 0;
    p.fillRect(caption, bandSelected ? QColor("#bcd3f2") : QColor("#dfe4ea"));
    p.setPen(QColor("#30343a"));
    p.setFont(QFont("DejaVu Sans", 8));
    p.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromStdString(bands_[static_cast<size_t>(b)].name));
    p.fillRect(area, Qt::white);
    // A 5 mm grid of dots.
    p.setPen(QColor(210, 214, 220));
    // Steps in millimetres, so the dots spread with the zoom: 15 pixels apart at zoom 3.
    for (double x = 0; x * zoom_ < area.width(); x += 5) {
      for (double y = 0; y * zoom_ < area.height(); y += 5)
        p.drawPoint(QPointF(area.left() + x * zoom_, area.top() + y * zoom_));
    }
    p.save();
    // Elements reaching beyond their band are cut off here, though elementRect still gives their
    // full size.
    p.setClipRect(area.adjusted(0, 0, 1, 1));
    p.translate(0, area.top());
    const Band& band = *bands_[static_cast<size_t>(b)].band;
    for (size_t e = 0; e < band.elements.size(); ++e) {
      p.save();
      p.translate(0, band.elements[e].y * zoom_);
      paintElement(p, band.elements[e], b == band_ && static_cast<int>(e) == element_);
      p.restore();
    }
    p.restore();
    if (bandSelected) {
      p.setPen(QPen(QColor("#2a6fdb"), 1));
      p.drawRect(area.adjusted(0, 0, -1, -1));
    }
  }
  // Drawn last and outside the clipping, so that neither elements nor later bands cover the
  // handle.
  if (currentElement()) p.fillRect(handleRect(), QColor("#2a6fdb"));
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
  if (!layout_ || event->button() != Qt::LeftButton) return;
  setFocus();
  const QPoint at = event->position().toPoint();
  pressAt_ = at;
  drag_ = Drag::kNone;
  // The handle is tried first because it overlaps its own element and may overlap others; a press
  // there must not change the selection.
  if (Element* e = currentElement(); e && handleRect().contains(at)) {
    drag_ = Drag::kResize;
    startW_ = e->w;
    startH_ = e->h;
    return;
  }
  for (int b = 0; b < static_cast<int>(bands_.size()); ++b) {
    const QRect area = bandRect(b);
    if (at.x() < area.left() || at.x() > area.right() + kEdge) continue;
    // Tested before the elements, so within 4 pixels of the lower edge the band's height wins over
    // an element lying there, and over the next band's caption.
    if (std::abs(at.y() - area.bottom()) <= kEdge) {
      select(b, -1);
      drag_ = Drag::kBandHeight;
      startH_ = currentBand()->height;
      return;
    }
    if (at.y() < area.top() - kCaption || at.y() > area.bottom()) continue;
    const auto& elements = bands_[static_cast<size_t>(b)].band->elements;
    // Later elements are painted over earlier ones, so the search runs backwards to find the
    // topmost. The 2 pixels of slack make thin lines easier to hit.
    for (int e = static_cast<int>(elements.size()) - 1; e >= 0; --e) {
      if (elementRect(b, e).adjusted(-2, -2, 2, 2).contains(at)) {
        select(b, e);
        drag_ = Drag::kMove;
        startX_ = elements[static_cast<size_t>(e)].x;
        startY_ = elements[static_cast<size_t>(e)].y;
        return;
      }
    }
    select(b, -1);
    return;
  }
  select(-1, -1);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == Drag::kNone || !(event->buttons() & Qt::LeftButton)) return;
  // Measured from the press, not from the last move, so rounding does not pile up. At zoom 3, 10
  // pixels are 3.33 mm; from x = 12 that gives 15.33, snapped to 15.5.
  const QPoint delta = event->position().toPoint() - pressAt_;
  const double dx = delta.x() / zoom_, dy = delta.y() / zoom_;
  if (drag_ == Drag::kBandHeight) {
    currentBand()->height = std::max(0.0, snap(startH_ + dy));
    // A new height shifts the bands below and changes the canvas size, so a repaint alone would
    // not do.
    refreshBands();
  } else if (Element* e = currentElement()) {
    if (drag_ == Drag::kMove) {
      e->x = std::max(0.0, snap(startX_ + dx));
      e->y = std::max(0.0, snap(startY_ + dy));
    } else {
      e->w = std::max(kSnap, snap(startW_ + dx));
      // Height may go down to 0, which a level line needs, while width stops at one snap step.
      e->h = std::max(0.0, snap(startH_ + dy));
    }
    update();
  }
  emit layoutEdited();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*) { drag_ = Drag::kNone; }

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
  Element* e = currentElement();
  if (!e) return QWidget::keyPressEvent(event);
  // Keys add the step to the present position without snapping, so an element off the grid keeps
  // its offset. Left and up stop at 0.
  const double step = event->modifiers() & Qt::ShiftModifier ? 5 : kSnap;
  switch (event->key()) {
    case Qt::Key_Left:
      e->x = std::max(0.0, e->x - step);
      break;
    case Qt::Key_Right:
      e->x += step;
      break;
    case Qt::Key_Up:
      e->y = std::max(0.0, e->y - step);
      break;
    case Qt::Key_Down:
      e->y += step;
      break;
    case Qt::Key_Delete: {
      auto& elements = currentBand()->elements;
      elements.erase(elements.begin() + element_);
      // Selecting the band before layoutEdited goes out lets listeners drop their pointer to the
      // erased element before they refresh. e must not be used from here on.
      select(band_, -1);
      break;
    }
    default:
      return QWidget::keyPressEvent(event);
  }
  update();
  emit layoutEdited();
}

}  // namespace report
