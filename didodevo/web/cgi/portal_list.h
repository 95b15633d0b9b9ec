#pragma once
// One client's rows of a table in one of its orders, paged as the portal
// lists page: 20 rows, "Previous" and "Next" moving 19, so the last row of
// a page is the first of the next.
#include <cstdint>
#include <string>

#include "peldll/tables/table_object.h"

namespace didodevo::web {

class ClientList {
 public:
  // tag's key begins with Str(CLIENTREF,6); the table is scoped to the
  // client's keys and walks descending when asked.
  ClientList(peldll::TableObject& table, const std::string& tag, bool descending, double clientRef);
  bool ok() const { return ok_; }

  // Stands on the first row of the page: direction 0 on record start (the
  // first row when start is 0 or not the client's), -1 rows - 1 before it
  // (the first row when that runs off the top), 1 rows - 1 after it (start
  // again when that runs off the end).
  void Position(int direction, uint32_t start, int rows);
  // The table stands on one of the client's rows.
  bool Within();

 private:
  bool GoToOwn(uint32_t record);

  peldll::TableObject& table_;
  double clientRef_;
  bool ok_ = false;
};

}  // namespace didodevo::web
