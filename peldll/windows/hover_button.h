#pragma once
// HoverButton: the framework's owner-drawn push button. It paints its face
// itself (a brush, an optional bitmap, an optional icon, the caption) and
// changes its look while the pointer is over it, while it is pressed, when
// it has the focus, when it is its dialog's default button and when it is
// disabled. It tells an owner that is a HoverListener when the pointer
// enters or leaves it. Return pressed on the focused button clicks it.
//
// The placement rules of the bitmap and the icon are free functions, so
// they can be checked without painting.
#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <optional>

class QPainter;

namespace peldll {

// Where a bitmap of size bitmap is drawn on a button of size button (item
// rectangle from 0,0), before the 1-pixel offset of the pushed look.
// Stretched with the ratio kept: the longer side fills the button, the
// other is centred; stretched only: from 2,2 over the whole button; not
// stretched: centred (the caller cuts it to the face).
QRect BitmapRect(QSize bitmap, QSize button, bool stretch, bool keepRatio);

// Icon alignments: 1 left of the caption, 2 right of it, 3 above it, 4
// below it, any other value 4 pixels from the left edge.
struct IconPlacement {
  QPoint icon;  // top-left of the icon
  QRect text;   // the caption's rectangle after the icon moved it
};
// style: the button's alignment bits (BS_LEFT 0x100, BS_RIGHT 0x200,
// BS_TOP 0x400, BS_BOTTOM 0x800; both pairs set is centred).
IconPlacement PlaceIcon(int align, unsigned style, QSize icon, QRect text, QSize button);

// The font a caption is drawn in on a button face of item's size: font
// itself, or a point at a time smaller (down to 6) while the caption,
// wrapped, is taller than the face.
QFont CaptionFont(const QFont& font, const QRect& item, const QString& caption);

class HoverButton : public QPushButton {
  Q_OBJECT

 public:
  explicit HoverButton(QWidget* owner, const QString& caption = {});

  // --- looks (a read changes nothing; writes do not repaint, except Icon)
  bool MouseOver() const { return mouseOver_; }
  bool ButtonDown() const { return isDown(); }
  bool ShowFocus = true;
  bool BitmapStretch = false;
  bool BitmapRatio = false;
  unsigned FrameNormal = 1;
  unsigned FrameHover = 1;
  unsigned FramePushed = 5;
  unsigned IconAlign = 1;
  std::optional<QColor> TextColorHover;
  QPixmap Bitmap, BitmapHover, BitmapDisabled;
  QIcon IconHover, IconDisabled;
  QSize IconSize;
  // The caption's alignment bits (see PlaceIcon); 0: centred.
  unsigned AlignStyle = 0;

  const QIcon& Icon() const { return icon_; }
  // Sets the icon and takes its size as IconSize; repaints.
  void SetIcon(const QIcon& icon);
  // Face brush of the normal look, of the hover and pushed looks.
  void SetBackground(const QBrush& b);
  const QBrush& Background() const { return face_; }
  void SetBackgroundHover(const std::optional<QBrush>& b) { faceHover_ = b; }
  const std::optional<QBrush>& BackgroundHover() const { return faceHover_; }
  void SetBackgroundHoverColor(const QColor& c) { faceHover_ = QBrush(c); }
  // Caption colour of the normal look.
  void SetTextColor(const QColor& c) { text_ = c; }
  const QColor& TextColor() const { return text_; }
  void SetHoverCursor(const QCursor& c) { setCursor(c); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 protected:
  // The drawing steps, each free for a subclass to replace: the frame (the
  // default button's border, the face through DrawBitmap), the face (its
  // bitmap or brush), the caption (with the icon through DrawIcon, which
  // may move the caption's rectangle). Each leaves the painter as it was.
  virtual void DrawFrame(QPainter& p, const QRect& item);
  virtual void DrawBitmap(QPainter& p, const QRect& item, const QBrush& face, const QRect& faceRect);
  virtual void DrawText(QPainter& p, const QRect& item);
  virtual void DrawIcon(QPainter& p, const QRect& item, QRect& text, unsigned style);

 public:
  // Tells the owner (the nearest HoverListener above) of the button's
  // state: on entering, on leaving and on a press. False when no owner
  // listens.
  virtual bool NotifyButtonState();

 private:
  bool mouseOver_ = false;
  QIcon icon_;
  QBrush face_;
  std::optional<QBrush> faceHover_;
  QColor text_;
};

}  // namespace peldll
