#pragma once
// MasterSquare: a square of the game's board, answer row or colour palette.
// It shows its colour as its background and text colour; while a game is in
// progress it hands clicks, digit keys and arrow keys to the game window and
// keeps every key from the edit, between games a key is the edit's own and a
// click does nothing.
#include <QColor>
#include <QLineEdit>

namespace peldll {

class MasterWindow;

class MasterSquare : public QLineEdit {
  Q_OBJECT

 public:
  MasterSquare(MasterWindow* game, const QString& name);

  // Background and text colour at once; the text is emptied.
  void SetColour(const QColor& colour);
  QColor colour() const { return colour_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  MasterWindow* game_;
  QColor colour_;
};

}  // namespace peldll
