#pragma once
// A record window holds its own record: a table object of its own on the
// row it was opened for (found by record number), never the opener's
// object, so that a list which moves, filters or refreshes its table moves
// nothing the window shows, saves or acts on.
#include <cstdint>
#include <memory>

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

// The same, shared as the windows keep their tables.
template <class Table>
std::shared_ptr<Table> OwnRecordTable(const std::shared_ptr<Table>& opener) {
  return OwnRecordTable(opener.get());
}

}  // namespace peldll
