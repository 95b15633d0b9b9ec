#pragma once
// RowWindow: the rows a grid shows, read from its server a window at a time
// so that a list over a million rows opens and scrolls at once. The window
// holds at most capacity() consecutive rows of the server's current order,
// scope and filter; moving it walks the server from the first row shown,
// from either end, or jumps by order position.
//
// The grid's current row is the server's current record. Reading a window
// moves the server with its notification suspended and puts it back on the
// current record afterwards, so attached windows see no move; moving the
// current row moves the server with notification on (moving() is true
// meanwhile, so the grid can tell its own moves from others').
//
// No Qt: the reader fills each row's values while the server stands on it.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/grid/server_context.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace grid {

struct RowData {
  uint32_t recno = 0;
  uint32_t orderPosition = 0;  // position in the current order, counted from the window's first row
  bool deleted = false;
  std::vector<runtime::Value> values;  // one per column, filled by the reader
  int condition = -1;                  // first grid colour condition that holds, -1 none
  std::vector<int> columnConditions;   // per column: its own first condition that holds, -1 none
};

class RowWindow {
 public:
  using Reader = std::function<void(xbase::DataServer&, ServerContext&, RowData&)>;

  RowWindow(xbase::DataServer& server, Reader reader);

  xbase::DataServer& server() const { return *server_; }

  // Rows the window holds at most (at least 1). Takes effect at the next read.
  void setCapacity(int rows);
  int capacity() const { return capacity_; }

  const std::vector<RowData>& rows() const { return rows_; }
  // Index of the current record among rows(), -1 when it is not shown (or
  // the server stands at EOF).
  int currentRow() const;
  uint32_t currentRecno() const { return currentEof_ ? 0 : current_; }
  bool currentAtEof() const { return currentEof_; }
  // The row of a record in the window, -1 when not shown.
  int rowOf(uint32_t recno) const;

  // Position of the first row in the current order (1-based, 0 when the
  // window is empty) and the order's key count: what the scroll bar shows.
  uint32_t topPosition() const { return topPosition_; }
  uint32_t positionCount() const { return positionCount_; }
  // True once a read reached the order's first / last row.
  bool atTop() const { return atTop_; }
  bool atBottom() const { return atBottom_; }

  // Takes the server's record as the current one, then reads the window
  // again from the same first row when the current record is among the rows
  // shown, otherwise from the current record (the last rows of the order
  // when it stands near the end).
  void reload();
  // Reads the window again from its first row; the current record stays.
  void refresh();
  void forgetEmpty() { knownEmpty_ = false; }
  // Re-reads the values of the current row only (after a field change).
  bool refreshCurrentRow();

  // First / last rows of the order; the first / last row becomes current.
  // An order a fill found empty stays so (no walk) until refresh, reload
  // or forgetEmpty.
  void goTop();
  void goBottom();
  // Moves the window n rows down (negative: up); the current record stays
  // current (it may leave the window).
  void scroll(long n);
  // Shows the rows from about order position p (1-based) on.
  void showPosition(uint32_t p);
  // Moves the current row n rows, scrolling the window when it leaves it.
  // False when there is no row.
  bool moveCurrent(long n);
  // Row index of rows() becomes current (the server goes there).
  bool setCurrentRow(int row);
  // Makes the server's record current and shows it (first row of the
  // window when it was not shown).
  void followServer();

  // True while the window moves the server itself (its own notifications).
  bool moving() const { return moving_ > 0; }

  // While a table's filter is still finding its rows, each move and read of
  // the window passes over at most entries rows the filter hides (0: no
  // limit), so that it answers at once with the rows found so far.
  void setWalkBudget(uint32_t entries) { walkBudget_ = entries; }
  uint32_t walkBudget() const { return walkBudget_; }
  // The last read stopped on the budget: the rows shown are those found so
  // far, more may follow them (or, read from the bottom, come before them).
  bool cut() const { return cut_; }
  // After the filter found more rows: reads on from where the last read
  // stopped while the window has room. True when rows were added.
  bool extend();
  // Once the filter knows every row: reads the window again as the user
  // last asked for it (the top, the bottom, or from its first row).
  void resume();

  // Walks every row of the order from the top, calling visit on each with
  // the server on it; the server goes back to the current record after.
  // Notification is suspended during the walk.
  void forEachRow(const std::function<void(xbase::DataServer&)>& visit);
  // The same over the records given, in their order (missing ones skipped).
  void forEachRecord(const std::vector<uint32_t>& recnos, const std::function<void(xbase::DataServer&)>& visit);

 private:
  class ReadScope;
  class MoveScope;

  void fillFrom(uint32_t top);
  // While no row showed since the last reload: an empty window at once.
  bool showEmpty();
  void fillFromBottom();
  void fillEndingAt(uint32_t last);
  void readForward();
  void readRow(RowData& row, uint32_t position);
  void settle();
  void restore();
  void takeServerRecord();
  void commitCurrent(uint32_t recno);
  // The engine table's record the last move stopped on for the budget (0: none).
  uint32_t cutOfMove() const;
  void startFill();

  xbase::DataServer* server_;
  Reader reader_;
  ServerContext context_;
  int capacity_ = 20;
  bool knownEmpty_ = false;  // a fill walked the order and found no row; reload forgets it
  std::vector<RowData> rows_;
  uint32_t current_ = 0;
  bool currentEof_ = true;
  uint32_t topPosition_ = 0;
  uint32_t positionCount_ = 0;
  bool atTop_ = true;
  bool atBottom_ = true;
  int moving_ = 0;
  uint32_t walkBudget_ = 0;
  bool cut_ = false;
  bool cutFromBottom_ = false;
  uint32_t cutAt_ = 0;  // the entry a forward read stopped on, to read on from
};

}  // namespace grid
