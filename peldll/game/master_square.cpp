/*
 * Passes input from one coloured cell to the window, which holds all game state; a square keeps
 * nothing but its colour and identifies itself by its object name.
 */
#include "peldll/game/master_square.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "peldll/game/master_window.h"

namespace peldll {

// The window is both Qt parent, and so owner, and the target of the calls below.
MasterSquare::MasterSquare(MasterWindow* game, const QString& name) : QLineEdit(game), game_(game) {
  setObjectName(name);
  setReadOnly(true);
  setFrame(true);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void MasterSquare::SetColour(const QColor& colour) {
  colour_ = colour;
  clear();
  // A style sheet keeps the colour when the square is disabled too.
  setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %1; border: 1px inset gray; }").arg(colour.name()));
}

// The -1 lies outside the digit range, so PerformPlay goes by the square's name instead.
void MasterSquare::mousePressEvent(QMouseEvent* event) {
  if (!game_->IsAbleToPlay()) return;
  QLineEdit::mousePressEvent(event);
  game_->PerformPlay(objectName(), -1);
}

void MasterSquare::keyPressEvent(QKeyEvent* event) {
  if (!game_->IsAbleToPlay()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QString text = event->text();
  // The size test comes first because arrow keys carry no text, and text[0] needs one character.
  if (text.size() == 1 && text[0] >= QChar('0') && text[0] <= QChar('9')) {
    game_->PerformPlay(objectName(), text[0].digitValue());
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter presses the default button, Guess.
      event->ignore();
      break;
    case Qt::Key_Up:
      game_->KeyPressUp();
      break;
    case Qt::Key_Down:
      game_->KeyPressDown();
      break;
    case Qt::Key_Left:
      game_->KeyPressLeft();
      break;
    case Qt::Key_Right:
      game_->KeyPressRight();
      break;
    default:
      break;
  }
}

}  // namespace peldll
