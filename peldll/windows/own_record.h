#pragma once
// A record window holds its own record: a table object of its own on the
// row its opener's table stands on (found by record number), never the
// opener's object, so that a list which moves, filters or refreshes its
// table moves nothing the window shows, saves or acts on.
#include <memory>

namespace peldll {

// A new table object of the opener's class on the record opener stands on;
// on no record (at its end) when the opener is null, closed or at its end.
template <class Table>
std::unique_ptr<Table> OwnRecordTable(Table* opener) {
  auto own = std::make_unique<Table>();
  const bool on = opener != nullptr && opener->isOpen() && !opener->eof() && own->isOpen();
  if (!on || !own->goTo(opener->recNo())) {
    if (own->goBottom()) (void)own->skip(1);
  }
  return own;
}

// The same, shared as the windows keep their tables.
template <class Table>
std::shared_ptr<Table> OwnRecordTable(const std::shared_ptr<Table>& opener) {
  return OwnRecordTable(opener.get());
}

}  // namespace peldll
