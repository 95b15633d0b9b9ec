/*
 * Drains two queues kept as flag fields on disk, one on orders and one on clients, a few records
 * at a time. Pass runs both walks. Each walk notes record numbers first, then returns to each
 * record, calls a sender and settles the flag. An order's outcome is read from the bits left in
 * its flag, a statement's from the sender's return value. Failures are remembered only in the
 * object, so the same WebScan has to serve successive passes for the skipping to hold.
 */
#include "didodevo/web/web_scan.h"

#include "didodevo/data/column_number.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/record_edit.h"
#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {

// Limits the records queued, not those walked: a stuck one is passed over without using a place.
constexpr int kPerPass = 5;
constexpr double kStatementAsked = 32;

using runtime::Date;
using runtime::Value;

using didodevo::DateOf;

int64_t Word(xbase::DataServer& s) { return static_cast<int64_t>(Num(s, "EMAILFLAG")); }

// Noted during the walk: rec finds the record again after the index has moved, and word keeps the
// flag as it was before any group was handled (0 for a client).
struct Queued {
  uint32_t rec;
  double key;
  int64_t word;
};

}  // namespace

// The masks share no bit, so a word splits cleanly: 0x1081 gives 0x1000 and 0x81, both judged by
// INVDATE.
const std::vector<NotificationGroup>& NotificationGroups() {
  static const std::vector<NotificationGroup> groups = {
      {0x1000, "INVDATE", false}, {0x81, "INVDATE", false},  {0x102, "PRINTEDC", false}, {0x204, "DINDESP", false},
      {0x408, "DELDATE", false},  {0x6000, "DELDATE", true}, {0x810, "", false}};
  return groups;
}

WebScan::WebScan(ScanSenders senders) : senders_(std::move(senders)) {
  if (!senders_.notify)
    senders_.notify = [](double order, int64_t bits) { didodevo::orders::SENDEMAILCONFIRMATION(order, bits, false); };
  if (!senders_.statement) senders_.statement = didodevo::orders::SENDSTATEMENTEMAIL;
}

Date WebScan::StartDate(Date today, int days) { return today.addDays(-(days == 0 ? 2 : days)); }

// Taking away the day of the month lands on day zero: 15 March less 15 days is the last day of
// February.
Date WebScan::StatementDate(Date asked, Date today) { return asked.isBlank() ? today.addDays(-today.day()) : asked; }

ScanPass WebScan::Pass(Date today, int days) {
  ScanPass pass;
  Orders(StartDate(today, days), pass);
  Statements(today, pass);
  return pass;
}

void WebScan::Orders(Date start, ScanPass& pass) {
  didodevo::INVOICE orders;
  if (!orders.isOpen() || !orders.setOrder("EMAIL")) return;
  // Walked forward first: handing an order over moves it in the index.
  std::vector<Queued> queued;
  for (bool more = orders.goTop(); more && !orders.eof() && queued.size() < kPerPass; more = orders.skip(1)) {
    const double order = Num(orders, "ORDER");
    const int64_t word = Word(orders);
    // An order marked at 0x81 is passed over while it reads 0x81; at 0x183 it is forgotten here
    // and queued again.
    if (const auto stuck = stuckOrders_.find(order); stuck != stuckOrders_.end()) {
      if (stuck->second == word) continue;
      stuckOrders_.erase(stuck);  // queued anew: tried again
    }
    queued.push_back({orders.recNo(), order, word});
  }
  for (const Queued& q : queued) {
    if (!orders.goTo(q.rec)) continue;
    ++pass.orders;
    int64_t sent = 0;
    for (const NotificationGroup& g : NotificationGroups()) {
      const int64_t bits = q.word & g.mask;
      if (bits == 0) continue;
      bool due = true;
      if (*g.dateField != '\0') {
        const Date d = DateOf(orders, g.dateField);
        // The start day itself counts as inside the window. An empty date makes an ordinary group
        // not due, so its bits are cleared, while for the whileEmpty group it is the condition for
        // sending.
        due = g.whileEmpty ? d.isBlank() : (!d.isBlank() && d >= start);
      }
      if (due) {
        senders_.notify(q.key, bits);
        sent |= bits;
        ++pass.groupsSent;
      } else {
        // A clear that fails leaves the bits out of sent, so it does not by itself mark the order
        // as stuck.
        if (!orders.goTo(q.rec) || !didodevo::orders::SETINVOICENOTIFICATION(orders, bits, false, true)) continue;
        ++pass.groupsCleared;
      }
    }
    // What the sender left queued is marked and skipped, never sent again
    // on the same word.
    if (!orders.goTo(q.rec)) continue;
    const int64_t now = Word(orders);
    if (sent != 0 && (now & sent) != 0) {
      // The word is stored as it stands now. If 0x183 had 0x102 cleared and 0x81 left, storing
      // 0x183 would look like a change next pass and send 0x81 again.
      stuckOrders_[q.key] = now;
      const std::string why = "Order " + runtime::NTrim(q.key) + " - Notification Not Sent - Skipped";
      pass.skipped.push_back(why);
      pel3dll::LogMessage("Web Scanner - " + why);
    }
  }
}

void WebScan::Statements(Date today, ScanPass& pass) {
  didodevo::CLIENTPARENT clients;
  if (!clients.isOpen() || !clients.setOrder("cliemail")) return;
  std::vector<Queued> queued;
  for (bool more = clients.goTop(); more && !clients.eof() && queued.size() < kPerPass; more = clients.skip(1)) {
    const double ref = Num(clients, "CLIENTREF");
    // Other flags are not a statement's: passed over, never in the way.
    if (Num(clients, "EMAILFLAG") != kStatementAsked) {
      // Any value but 32 ends the earlier request, so a later 32 starts afresh.
      stuckClients_.erase(ref);
      sentNotCleared_.erase(ref);
      continue;
    }
    if (stuckClients_.count(ref) != 0) continue;
    queued.push_back({clients.recNo(), ref, 0});
  }
  for (const Queued& q : queued) {
    if (!clients.goTo(q.rec)) continue;
    // A statement that went in an earlier pass goes straight to the clearing below.
    if (sentNotCleared_.count(q.key) == 0) {
      if (!senders_.statement(q.key, StatementDate(DateOf(clients, "ATBDATEA"), today))) {
        stuckClients_.insert(q.key);
        const std::string why = "Client " + runtime::NTrim(q.key) + " - Statement Not Sent - Skipped";
        pass.skipped.push_back(why);
        pel3dll::LogMessage("Web Scanner - " + why);
        continue;
      }
      ++pass.statements;
      sentNotCleared_.insert(q.key);
    }
    if (!clients.goTo(q.rec)) continue;
    // Untold (a timer must not wait on a box): sent, the flag is cleared on
    // a later pass.
    pel3dll::RecordEdit edit(clients, pel3dll::EditMode::kLock, nullptr);
    if (!edit) continue;
    // Read again under the lock, so a value set meanwhile by someone else is not overwritten.
    if (Num(clients, "EMAILFLAG") == kStatementAsked) edit.put("EMAILFLAG", Value(0.0));
    if (edit.commit()) sentNotCleared_.erase(q.key);
  }
}

}  // namespace didodevo::web
