#pragma once
// The designer's page canvas: the layout's bands stacked down the page, each
// under a caption strip, with their elements drawn where they print.
//
// Mouse: a click selects the element under it (or the band); dragging an
// element moves it, dragging its corner handle resizes it, dragging a band's
// lower edge changes the band's height; positions snap to 0.5 mm. Keys:
// arrows move the selected element by 0.5 mm (5 mm with Shift), Delete
// removes it.
#include <QWidget>

#include <vector>

#include "platform/report/layout.h"

namespace report {

class DesignCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit DesignCanvas(QWidget* parent = nullptr);

  // The layout to show and change; the caller keeps it alive. Call
  // refreshBands() after changing its bands.
  void setLayout(Layout* layout);
  void refreshBands();

  double zoom() const { return zoom_; }  // pixels per millimetre
  void setZoom(double pixelsPerMm);

  const std::vector<BandRef>& bands() const { return bands_; }
  int selectedBand() const { return band_; }        // -1: none
  int selectedElement() const { return element_; }  // -1: the band itself or none
  Band* currentBand() const { return band_ >= 0 ? bands_[static_cast<size_t>(band_)].band : nullptr; }
  Element* currentElement() const;
  void select(int band, int element);

  // Where band b and element e of it are drawn, in widget pixels.
  QRect bandRect(int band) const;
  QRect elementRect(int band, int element) const;
  // The corner handle that resizes the selected element.
  QRect handleRect() const;

  QSize sizeHint() const override;

 signals:
  void selectionChanged();
  // The layout was changed through the canvas (moved, resized, removed).
  void layoutEdited();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  enum class Drag { kNone, kMove, kResize, kBandHeight };
  int bandTop(int band) const;  // top of the band's area (below its caption)
  double snap(double mm) const;
  void paintElement(QPainter& p, const Element& e, bool selected) const;

  Layout* layout_ = nullptr;
  std::vector<BandRef> bands_;
  double zoom_ = 3.0;
  int band_ = -1;
  int element_ = -1;
  Drag drag_ = Drag::kNone;
  QPoint pressAt_;
  double startX_ = 0, startY_ = 0, startW_ = 0, startH_ = 0;
};

}  // namespace report
