#pragma once
// HISTORYLIST ("History List"): the history of every client in date order,
// newest last (the list opens on it), with the client and the order of each
// event. Details (a double click) opens the event in "History Details",
// where a user-made event's text and alert change; the list adds and
// deletes nothing ("Delete Function Not Available."). Ctrl+Shift+Home
// shows the hidden events (SHOWHIDDEN), Ctrl+Shift+End goes back to the
// events shown before (HIDEHIDDEN).
#include <QPointer>
#include <memory>

#include "didodevo/data/clients/history.h"
#include "didodevo/orders/windows/order_history.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

class HISTORYLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit HISTORYLIST(QObject* owner);
  ~HISTORYLIST() override;

  didodevo::HISTORYCLIENT& history() { return *history_; }
  // The last form opened from here (tests read it).
  didodevo::orders::HISTORYFORM* lastForm() const { return last_; }

  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  // The hidden events, from the first; the order shown before is kept.
  Q_INVOKABLE void SHOWHIDDEN();
  // Back to the order kept by SHOWHIDDEN, on its newest event; nothing
  // when SHOWHIDDEN has not run.
  Q_INVOKABLE void HIDEHIDDEN();
  // Always false: events are not deleted from this list.
  bool DeleteOK() override { return false; }

 protected:
  void CellDoubleClick(grid::GridColumn*) override { ViewForm(); }

 private:
  std::unique_ptr<didodevo::HISTORYCLIENT> history_;
  int shownOrder_ = 0;  // 0: the hidden events are not shown
  QPointer<didodevo::orders::HISTORYFORM> last_;
};

}  // namespace didodevo::clients
