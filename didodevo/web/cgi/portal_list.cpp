/*
 * Narrows a table to one client's keys, then moves the table's own record pointer to where a page
 * starts; callers read the rows from that same table.
 */
#include "didodevo/web/cgi/portal_list.h"

#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

ClientList::ClientList(peldll::TableObject& table, const std::string& tag, bool descending, double clientRef)
    : table_(table), clientRef_(clientRef) {
  if (!table_.isOpen() || !table_.setOrder(tag)) return;
  xbase::Table& t = table_.table();
  if (t.descending() != descending && !t.setDescending(descending)) return;
  runtime::Value key(runtime::Str(clientRef, 6));
  // The same key bounds both ends: client 42 gives "    42", padded to six places. If either bound
  // fails, ok_ stays false.
  ok_ = t.setScope(xbase::ScopeEnd::kTop, key) && t.setScope(xbase::ScopeEnd::kBottom, key);
}

// A false result can leave the table on the rejected record, so Position then goes to the top.
bool ClientList::GoToOwn(uint32_t record) {
  // A record number from the page is taken only for a row of this client.
  return record != 0 && table_.goTo(record) && !table_.eof() && !table_.deleted() &&
         table_.fieldGet("CLIENTREF").number() == clientRef_;
}

void ClientList::Position(int direction, uint32_t start, int rows) {
  if (direction < 0) {
    if (!GoToOwn(start)) {
      (void)table_.goTop();
      return;
    }
    (void)table_.skip(-(rows - 1));
    if (table_.bof() || table_.eof()) (void)table_.goTop();
  } else if (direction > 0) {
    if (!GoToOwn(start)) {
      (void)table_.goTop();
      return;
    }
    (void)table_.skip(rows - 1);
    // Start passed the same check above, so the result is dropped.
    if (table_.eof()) (void)GoToOwn(start);
  } else if (!GoToOwn(start)) {
    (void)table_.goTop();
  }
}

bool ClientList::Within() { return !table_.eof() && table_.fieldGet("CLIENTREF").number() == clientRef_; }

}  // namespace didodevo::web
