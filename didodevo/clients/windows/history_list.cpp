/*
 * Shows one history table through two of its index orders, EVENTDATE and histhide; SHOWHIDDEN and
 * HIDEHIDDEN switch between them, with shownOrder_ remembering the order to return to.
 */
#include "didodevo/clients/windows/history_list.h"

#include <QKeySequence>

#include "didodevo/clients/windows/client_other_pages.h"

namespace didodevo::clients {

HISTORYLIST::HISTORYLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), history_(std::make_unique<didodevo::HISTORYCLIENT>()) {
  setObjectName("HISTORYLIST");
  setWindowTitle("History List");
  (void)history_->setOrder("EVENTDATE");
  CLIENTHISTORYBROWSER(*oGrid, *history_, true, true);
  if (auto* date = oGrid->getColumn("EVENTDATE")) date->setWidth(84);
  oGrid->recalculate();
  oGrid->addKeyCommand(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Home), [this] { SHOWHIDDEN(); });
  oGrid->addKeyCommand(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_End), [this] { HIDEHIDDEN(); });
  (void)history_->goBottom();
  oGrid->refresh();
  // Navigation, find, filter and selection; neither Add nor Delete.
  setAMenu({3, 4});
}

// The grid lets go of the table first: history_ is destroyed before the base class part that holds
// the grid.
HISTORYLIST::~HISTORYLIST() { oGrid->use(nullptr); }

void HISTORYLIST::ViewForm() {
  if (history_->eof()) return;
  last_ = didodevo::orders::ShowHistoryForm(owner(), false, history_->recNo(), nullptr, nullptr, oGrid);
}

void HISTORYLIST::SHOWHIDDEN() {
  // Kept on the first call alone; a second one would store the number of histhide itself, and
  // HIDEHIDDEN would stay on the hidden events.
  if (shownOrder_ == 0) shownOrder_ = history_->orderNumber();
  (void)history_->setOrder("histhide");
  oGrid->reload();
  oGrid->goTop();
}

void HISTORYLIST::HIDEHIDDEN() {
  if (shownOrder_ == 0) return;
  (void)history_->setOrder(shownOrder_);
  shownOrder_ = 0;
  oGrid->reload();
  oGrid->goBottom();
}

}  // namespace didodevo::clients
