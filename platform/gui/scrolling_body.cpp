#include "platform/gui/scrolling_body.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace gui {

namespace {

// Asks for its whole body (the toolkit's scroll area caps its hint at a few
// dozen lines); the frame it stands in bounds it to the room there is.
class BodyScroller : public QScrollArea {
 public:
  explicit BodyScroller(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundRole(QPalette::NoRole);
    viewport()->setAutoFillBackground(false);
    // The fields inside take the focus, never the scroller itself.
    setFocusPolicy(Qt::NoFocus);
  }
  QSize sizeHint() const override {
    if (widget() == nullptr) return QScrollArea::sizeHint();
    // Room for the upright bar it shows once the frame is shorter.
    const int f = 2 * frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return widget()->sizeHint() + QSize(f + bar, f);
  }
  QSize minimumSizeHint() const override {
    // Room for a scroll bar and a few lines: the body scrolls below that.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int line = fontMetrics().height();
    QSize least(bar + 12 * line, bar + 6 * line);
    if (widget() != nullptr) least.setWidth(std::min(least.width(), widget()->sizeHint().width() + bar));
    return least;
  }
};

}  // namespace

QScrollArea* NewBodyScroller(QWidget* parent) { return new BodyScroller(parent); }

QWidget* AddScrollingBody(QWidget* window) {
  auto* outer = new QVBoxLayout(window);
  auto* scroller = new BodyScroller(window);
  scroller->setObjectName("SCROLLINGBODY");
  auto* body = new QWidget(scroller);
  body->setObjectName("BODY");
  scroller->setWidget(body);
  body->setAutoFillBackground(false);
  outer->addWidget(scroller, 1);
  return body;
}

}  // namespace gui
