#pragma once
// SuburbPick: a suburb edit with the post-code pick list and the two edits
// its pick fills. Down Arrow or Page Down in the suburb opens the list as
// its button does (the key is used up); after a pick, every exit from the
// suburb copies the picked post code and state into their edits. As long
// as nothing was picked, leaving the suburb changes neither.
#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include "peldll/windows/pick_lists.h"

namespace didodevo::clients {

class SuburbPick : public QObject {
  Q_OBJECT

 public:
  // Lives as long as the suburb edit (its child).
  SuburbPick(peldll::bCEPostCode* suburb, QLineEdit* postCode, QLineEdit* state);
  bool picked() const;
  // Opens the suburb's pick list.
  void Open();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  peldll::bCEPostCode* suburb_;
  QPointer<QLineEdit> postCode_;
  QPointer<QLineEdit> state_;
};

}  // namespace didodevo::clients
