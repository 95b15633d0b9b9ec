/*
 * Passes navigation, sort and selection commands on to a grid that the subclass supplies later.
 * Movement, sorting and SELECTALL go through GridServer(), so a missing grid, or one bound to no
 * table, turns them into no-ops; SELECTNONE needs the grid alone.
 */
#include "didodevo/app/b_pel_data_window.h"

#include "platform/grid/server_context.h"

namespace didodevo {

void bPelDataWindow::HandOver(xbase::DataServer* table, grid::GlassGrid* grid) {
  oTable_ = table;
  // Cuts the old link first: otherwise the previous grid would still open records here, and
  // handing the same grid over twice would run VIEWFORM twice per double click.
  if (oGrid_ != nullptr) disconnect(oGrid_, &grid::GlassGrid::cellDoubleClicked, this, nullptr);
  oGrid_ = grid;
  if (oGrid_ != nullptr) {
    connect(oGrid_, &grid::GlassGrid::cellDoubleClicked, this, [this](grid::GridColumn*) { CELLDOUBLECLICK(); });
  }
}

xbase::DataServer* bPelDataWindow::GridServer() const { return oGrid_ != nullptr ? oGrid_->server() : nullptr; }

void bPelDataWindow::GOTOP() {
  if (GridServer() != nullptr) oGrid_->goTop();
}

void bPelDataWindow::GOBOTTOM() {
  if (GridServer() != nullptr) oGrid_->goBottom();
}

void bPelDataWindow::SKIPNEXT() {
  if (GridServer() != nullptr) oGrid_->skip(1);
}

void bPelDataWindow::SKIPPREVIOUS() {
  if (GridServer() != nullptr) oGrid_->skip(-1);
}

void bPelDataWindow::SetDirection(bool descending) {
  xbase::DataServer* server = GridServer();
  if (server == nullptr) return;
  // The direction has to be set before the notification below, because the re-read follows the
  // order found then.
  grid::SetDescendingOn(*server, descending);
  // The grid re-reads in the new order; the record pointer is not moved.
  server->notify(xbase::kNotifyFileChange);
}

void bPelDataWindow::ORDERASCEND() { SetDirection(false); }

void bPelDataWindow::ORDERDESCEND() { SetDirection(true); }

bool bPelDataWindow::SELECTALL() {
  if (GridServer() == nullptr) return false;
  oGrid_->selectAll();
  return true;
}

bool bPelDataWindow::SELECTNONE() {
  if (oGrid_ == nullptr) return false;
  oGrid_->selectNone();
  return true;
}

void bPelDataWindow::CELLDOUBLECLICK() { VIEWFORM(); }

}  // namespace didodevo
