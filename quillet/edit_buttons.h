#pragma once
// The picture buttons of the library: the button embedded at the right end
// of an edit (SLEButton: its click asks the edit to open its pop-up), a
// two-picture push button that can latch (wmBitmapButton), and a push
// button showing a picture of the library or of a ".bmp" file
// (wmNewBitmapButton). The pictures are drawn by the library itself.
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <string>

namespace quil {

class quillet;

// The library's pictures by name, matched without regard to case:
// QUIL_CALCUP / QUIL_CALCDN (30 x 20, a calculator), QUIL_CALUP / QUIL_CALDN
// (26 x 21, a calendar leaf), QUIL_FOLDUP / QUIL_FOLDDN (22 x 21, a folder),
// QUIL_MAGNIFUP / QUIL_MAGNIFDN (22 x 21, a magnifier). A null pixmap for
// any other name.
QPixmap LibraryPicture(const std::string& name);

class SLEButton : public QToolButton {
  Q_OBJECT

 public:
  SLEButton(quillet* edit, const QPixmap& picture);
  quillet* edit() const { return edit_; }
  // Width of the picture plus 8.
  int buttonWidth() const { return width_; }

 private:
  quillet* edit_;
  int width_;
};

class wmBitmapButton : public QPushButton {
  Q_OBJECT

 public:
  explicit wmBitmapButton(QWidget* owner, const QString& caption = {});
  QPixmap HBITMAPUP;
  QPixmap HBITMAPDOWN;
  // Latching: the first click holds it down, the second lets it up.
  bool LTWOSTATE = false;
  bool LDOWN = false;
  bool LINSTATE = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The old-style embedded button: two pictures of the library, the name
// given with its last two characters replaced by "UP" and by "DN" (so
// "quil_CALUP" shows QUIL_CALUP and, while down, QUIL_CALDN). A click, the
// press and the release both on the button, asks the edit to open its
// pop-up, as SLEButton does.
class SLEButtonOld : public wmBitmapButton {
  Q_OBJECT

 public:
  SLEButtonOld(quillet* edit, const std::string& picture);
  quillet* edit() const { return edit_; }
  bool lPressed = false;  // the left button went down on this button

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  quillet* edit_;
};

class wmNewBitmapButton : public QPushButton {
  Q_OBJECT

 public:
  explicit wmNewBitmapButton(QWidget* owner, const QString& caption = {});
  void UseResource(bool on) { lUseResource = on; }
  // A library picture (UseResource) or the file name + ".bmp"; an empty
  // name changes nothing. The caption goes; the picture is the image.
  bool AssignBitmap(const std::string& name);
  bool AssignBitmap(const QPixmap& picture);
  // The library's icon of that name: the caption goes and the icon is the
  // image. A name the library has no image for changes nothing (false).
  bool AssignIcon(const std::string& name);

 private:
  bool lUseResource = false;
};

}  // namespace quil
