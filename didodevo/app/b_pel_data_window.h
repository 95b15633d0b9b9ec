#pragma once
// bPelDataWindow: an edit window that lists a table in a grid and answers
// the record-navigation, sort-direction and selection commands by acting on
// that grid and the table it is bound to. It builds nothing itself: a
// subclass creates its table and grid, binds the grid to the table and
// hands both over with HandOver() at the end of its construction.
//
// Commands (menu symbols, answered by name): GOTOP, GOBOTTOM, SKIPNEXT,
// SKIPPREVIOUS move the table through the grid, which shows the new record;
// ORDERASCEND / ORDERDESCEND switch the direction of the table's current
// order and tell the grid the order changed (the record stays current);
// SELECTALL / SELECTNONE act on the grid's selection. A double click on a
// cell runs VIEWFORM, the subclass's record opener.
//
// REQUIRES: HandOver() before the first command; a command that comes
// earlier does nothing.
#include <QPointer>

#include "peldll/windows/pel_data_window.h"
#include "platform/grid/glass_grid.h"
#include "platform/xbase/data_server.h"

namespace didodevo {

class bPelDataWindow : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  // The window holds no record of its own: what it lists comes with
  // HandOver().
  explicit bPelDataWindow(QObject* owner, const runtime::Array& extra = {}, int ownerColour = 0)
      : PelDataWindow(owner, peldll::WindowRecord(), extra, ownerColour) {}

  xbase::DataServer* oTable() const { return oTable_; }
  grid::GlassGrid* oGrid() const { return oGrid_; }

  Q_INVOKABLE virtual void GOTOP();
  Q_INVOKABLE virtual void GOBOTTOM();
  Q_INVOKABLE virtual void SKIPNEXT();
  Q_INVOKABLE virtual void SKIPPREVIOUS();
  Q_INVOKABLE virtual void ORDERASCEND();
  Q_INVOKABLE virtual void ORDERDESCEND();
  // True when the grid took the request (it has a table to select in).
  Q_INVOKABLE bool SELECTALL();
  Q_INVOKABLE bool SELECTNONE();
  // The grid's double click: opens the current record through VIEWFORM.
  void CELLDOUBLECLICK();
  // The subclass's record opener; nothing by default.
  Q_INVOKABLE virtual void VIEWFORM() {}

 protected:
  // The subclass's table and the grid bound to it; the window never closes
  // or clears them (the subclass closes its table with the window).
  void HandOver(xbase::DataServer* table, grid::GlassGrid* grid);

 private:
  // The grid's table, when the grid is there and bound.
  xbase::DataServer* GridServer() const;
  void SetDirection(bool descending);

  xbase::DataServer* oTable_ = nullptr;
  QPointer<grid::GlassGrid> oGrid_;
};

}  // namespace didodevo
