#include "peldll/windows/hover_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>

#include "peldll/windows/window_protocol.h"

namespace peldll {

namespace {

constexpr unsigned kLeft = 0x100, kRight = 0x200, kTop = 0x400, kBottom = 0x800;

// The system's multiply-then-divide: rounded to nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const double v = static_cast<double>(a) * b / c;
  return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

int Half(int v) { return v >> 1; }

int Within(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

QRect BitmapRect(QSize bitmap, QSize button, bool stretch, bool keepRatio) {
  const int W = button.width(), H = button.height();
  const int bw = bitmap.width(), bh = bitmap.height();
  if (stretch && keepRatio && bw > 0 && W > 0) {
    const int aB = MulDiv(1024, bh, bw);
    const int aR = MulDiv(1024, H, W);
    if (aB > aR) {
      const int dh = H;
      const int dw = MulDiv(dh, 1024, aB) + 1;
      return QRect(Half(W - dw), 2, dw, dh);
    }
    const int dw = W;
    const int dh = MulDiv(dw, aB, 1024) + 1;
    return QRect(2, Half(H - dh), dw, dh);
  }
  if (stretch) return QRect(2, 2, W, H);
  return QRect(MulDiv(1, W - bw, 2), MulDiv(1, H - bh, 2), bw, bh);
}

IconPlacement PlaceIcon(int align, unsigned style, QSize icon, QRect text, QSize button) {
  const int iw = icon.width(), ih = icon.height(), H = button.height();
  const unsigned hz = style & 0x0300, vt = style & 0x0C00;
  int ix = 0, iy = 0;
  if (align == 1 || align == 2) {
    if (align == 1) {
      if (hz == kRight) {
        ix = text.left() - (iw + 2);
      } else if (hz == kLeft) {
        ix = text.left();
        text.translate(iw + 2, 0);
      } else {
        text.translate(Half(iw + 2), 0);
        ix = text.left() - (iw + 2);
      }
    } else {
      if (hz == kRight) {
        text.translate(-(iw + 2), 0);
      } else if (hz != kLeft) {
        text.translate(-Half(iw + 2), 0);
      }
      ix = text.right() + 1 + 2;
    }
    iy = vt == (kTop | kBottom) ? Half(H - ih) : Half(text.top() + text.bottom() + 1 - ih);
    iy = std::max(iy, 2);
  } else if (align == 3 || align == 4) {
    if (align == 3) {
      if (vt == kBottom) {
        iy = text.top() - ih;
      } else if (vt == kTop) {
        text.translate(0, ih + 2);
        iy = 2;
      } else {
        text.translate(0, Half(ih + 2));
        iy = text.top() - ih;
      }
    } else {
      if (vt == kBottom) {
        text.translate(0, -(ih + 2));
        iy = H - ih - 2;
      } else if (vt == kTop) {
        iy = text.bottom() + 1 + 2;
      } else {
        text.translate(0, -Half(ih + 2));
        iy = text.bottom() + 1;
      }
    }
    iy = Within(iy, 2, H - ih - 2);
    ix = Half(text.left() + text.right() + 1 - iw);
  } else {
    iy = Half(H - ih);
    ix = 4;
  }
  return {QPoint(ix, iy), text};
}

HoverButton::HoverButton(QWidget* owner, const QString& caption) : QPushButton(caption, owner) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover, true);
  ShowFocus = focusPolicy() & Qt::TabFocus;
  face_ = palette().brush(QPalette::Button);
  text_ = palette().color(QPalette::ButtonText);
  // The press is told to the owner too, as the pointer's coming and going.
  connect(this, &QPushButton::pressed, this, [this] { NotifyButtonState(); });
}

void HoverButton::SetIcon(const QIcon& icon) {
  icon_ = icon;
  const QList<QSize> sizes = icon.availableSizes();
  IconSize = sizes.isEmpty() ? QSize() : sizes.first();
  update();
}

void HoverButton::SetBackground(const QBrush& b) {
  face_ = b;
  update();
}

void HoverButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect item = rect();
  DrawFrame(p, item);
  DrawText(p, item);
  if (ShowFocus && hasFocus()) {
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = item.adjusted(3, 3, -3, -3);
    o.backgroundColor = Qt::white;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
  }
}

void HoverButton::DrawFrame(QPainter& p, const QRect& item) {
  p.save();
  const bool down = isDown();
  const bool hot = mouseOver_ || down;
  QRect face = item;
  if (isDefault()) {
    p.setPen(Qt::black);
    p.drawRect(item.adjusted(0, 0, -1, -1));
    face.adjust(1, 1, -1, -1);
  }
  const unsigned frame = down ? FramePushed : (mouseOver_ ? FrameHover : FrameNormal);
  if (frame & 1) {
    face.adjust(1, 1, -1, -1);
    p.setClipRect(face.adjusted(1, 1, -1, -1));
  } else if (frame & 2) {
    face.adjust(1, 1, -1, -1);
  }
  QBrush brush = hot && faceHover_ ? *faceHover_ : face_;
  if (!isEnabled()) {
    // A disabled button's face fades towards the window behind it, so that
    // it does not look like the enabled one beside it.
    const QColor c = brush.color(), back = palette().color(QPalette::Window);
    brush = QBrush(
        QColor((c.red() + 2 * back.red()) / 3, (c.green() + 2 * back.green()) / 3, (c.blue() + 2 * back.blue()) / 3));
  }
  DrawBitmap(p, item, brush, face);
  p.restore();
}

void HoverButton::DrawBitmap(QPainter& p, const QRect& item, const QBrush& brush, const QRect& face) {
  p.save();
  const bool down = isDown();
  const bool hot = mouseOver_ || down;
  QPixmap bitmap = hot && !BitmapHover.isNull() ? BitmapHover : Bitmap;
  if (!isEnabled() && !hot && !BitmapDisabled.isNull()) bitmap = BitmapDisabled;
  if (bitmap.isNull()) {
    p.fillRect(face, brush);
  } else {
    QRect r = BitmapRect(bitmap.size(), item.size(), BitmapStretch, BitmapRatio);
    if (!BitmapStretch) r = r.intersected(face);
    if (down) r.translate(1, 1);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(r, bitmap);
  }
  p.restore();
}

QFont CaptionFont(const QFont& font, const QRect& item, const QString& caption) {
  QFont f = font;
  auto tall = [&] {
    return !caption.isEmpty() &&
           QFontMetrics(f).boundingRect(item, Qt::TextWordWrap, caption).height() > item.height() - 2;
  };
  while (f.pointSize() > 6 && tall()) f.setPointSize(f.pointSize() - 1);
  return f;
}

void HoverButton::DrawText(QPainter& p, const QRect& item) {
  p.save();
  const bool down = isDown();
  const bool hot = mouseOver_ || down;
  const QString caption = text();
  p.setFont(CaptionFont(font(), item, caption));
  const QFontMetrics fm(p.font());
  QRect textRect;
  if (!caption.isEmpty()) {
    const QRect measured = fm.boundingRect(item, Qt::TextWordWrap, caption);
    const int tw = measured.width(), th = measured.height();
    const unsigned vt = AlignStyle & 0x0C00, hz = AlignStyle & 0x0300;
    int y = vt == 0x0800 ? item.height() - th - 3 : vt == 0x0400 ? 3 : Half(item.height() - th);
    int x = hz == 0x0200 ? item.width() - tw - 6 : hz == 0x0100 ? 4 : Half(item.width() - tw);
    x = std::max(x, 2);
    textRect = QRect(x, y, tw + 1, th);
  } else {
    textRect = QRect(Half(item.width()) + 1, Half(item.height()) + 1, 0, 0);
  }
  if (!icon_.isNull() && IconSize.isValid()) DrawIcon(p, item, textRect, caption.isEmpty() ? 0 : AlignStyle);
  if (!caption.isEmpty()) {
    if (down) textRect.translate(1, 1);
    if (isEnabled()) {
      p.setPen(hot && TextColorHover ? *TextColorHover : text_);
      p.drawText(textRect, Qt::TextWordWrap, caption);
    } else {
      p.setPen(palette().color(QPalette::Light));
      p.drawText(textRect.translated(1, 1), Qt::TextWordWrap, caption);
      p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
      p.drawText(textRect, Qt::TextWordWrap, caption);
    }
  }
  p.restore();
}

void HoverButton::DrawIcon(QPainter& p, const QRect& item, QRect& textRect, unsigned style) {
  p.save();
  const bool down = isDown();
  const bool hot = mouseOver_ || down;
  const IconPlacement place = PlaceIcon(static_cast<int>(IconAlign), style, IconSize, textRect, item.size());
  textRect = place.text;
  QPoint at = place.icon;
  if (down) at += QPoint(1, 1);
  QIcon shown = icon_;
  QIcon::Mode mode = QIcon::Normal;
  if (!isEnabled()) {
    if (!IconDisabled.isNull()) {
      shown = IconDisabled;
    } else {
      mode = QIcon::Disabled;
    }
  } else if (hot && !IconHover.isNull()) {
    shown = IconHover;
  } else if (hot) {
    mode = QIcon::Active;
  }
  shown.paint(&p, QRect(at, IconSize), Qt::AlignCenter, mode);
  p.restore();
}

bool HoverButton::NotifyButtonState() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* l = dynamic_cast<HoverListener*>(w)) {
      l->ButtonStateChanged(this, mouseOver_);
      return true;
    }
  }
  return false;
}

void HoverButton::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  if (mouseOver_) return;
  mouseOver_ = true;
  NotifyButtonState();
  repaint();
}

void HoverButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  if (!mouseOver_) return;
  mouseOver_ = false;
  NotifyButtonState();
  repaint();
}

void HoverButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace peldll
