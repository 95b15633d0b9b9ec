#pragma once
// A record window holds its own record: a table object of its own on the
// row it was opened for (found by record number), never the opener's
// object, so that a list which moves, filters or refreshes its table moves
// nothing the window shows, saves or acts on.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/xbase/data_server.h"

namespace peldll {

// The record number table stands on; 0 when table is null, closed or at
// its end. What an opener hands a record window in place of its table.
template <class Table>
uint32_t RecordOf(Table* table) {
  return table != nullptr && table->isOpen() && !table->eof() ? table->recNo() : 0;
}

// A new table object of class Table on record rec; on no record (at its
// end) when rec is 0 or not in the file.
template <class Table>
std::unique_ptr<Table> RecordTable(uint32_t rec) {
  auto own = std::make_unique<Table>();
  if (rec == 0 || !own->isOpen() || !own->goTo(rec)) {
    if (own->goBottom()) (void)own->skip(1);
  }
  return own;
}

// A new table object of the opener's class on the record opener stands on;
// on no record (at its end) when the opener is null, closed or at its end.
template <class Table>
std::unique_ptr<Table> OwnRecordTable(Table* opener) {
  return RecordTable<Table>(RecordOf(opener));
}

// The same, from an opener that keeps its table shared.
template <class Table>
std::unique_ptr<Table> OwnRecordTable(const std::shared_ptr<Table>& opener) {
  return OwnRecordTable(opener.get());
}

// The table a record window is built on, and owns from then on. It is made
// only from a table object handed over whole (RecordTable, OwnRecordTable,
// a new table), so no window can be built on an object its opener or a
// list keeps; empty for a window that shows no record.
class WindowRecord {
 public:
  WindowRecord() = default;
  template <class Table>
  WindowRecord(std::unique_ptr<Table> table) : table_(std::move(table)) {}  // NOLINT: ownership moves in
  WindowRecord(std::nullptr_t) {}                                           // NOLINT: no record
  // An opener's object is never a window's record.
  WindowRecord(xbase::DataServer*) = delete;
  template <class Table>
  WindowRecord(const std::shared_ptr<Table>&) = delete;

  xbase::DataServer* get() const { return table_.get(); }
  const std::shared_ptr<xbase::DataServer>& shared() const { return table_; }

 private:
  std::shared_ptr<xbase::DataServer> table_;
};

}  // namespace peldll
