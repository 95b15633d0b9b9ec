/*
 * Filters the events of a suburb edit, so that keys open its pick list and losing focus passes the
 * picked values on.
 */
#include "didodevo/clients/windows/suburb_pick.h"

#include <QKeyEvent>
#include <QToolButton>

namespace didodevo::clients {

SuburbPick::SuburbPick(peldll::bCEPostCode* suburb, QLineEdit* postCode, QLineEdit* state)
    : QObject(suburb), suburb_(suburb), postCode_(postCode), state_(state) {
  suburb->installEventFilter(this);
}

// A pick is the only thing that gives the edit a post code or state.
bool SuburbPick::picked() const { return !suburb_->PCode.empty() || !suburb_->cstate.empty(); }

void SuburbPick::Open() {
  // A read-only suburb opens nothing, though the filter still uses up the key.
  if (!suburb_->isReadOnly()) suburb_->dropButton()->click();
}

bool SuburbPick::eventFilter(QObject* watched, QEvent* event) {
  if (watched == suburb_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
      Open();
      return true;
    }
  }
  if (watched == suburb_ && event->type() == QEvent::FocusOut && picked()) {
    // Both edits are written after a pick, so an empty state clears the state edit. Either edit
    // may be absent or already destroyed.
    if (postCode_) postCode_->setText(QString::fromStdString(suburb_->PCode));
    if (state_) state_->setText(QString::fromStdString(suburb_->cstate));
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace didodevo::clients
