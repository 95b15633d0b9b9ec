#pragma once
// One pass of the web scanner over the two queues that other parts of the
// system fill: order notifications (bits of an order's EMAILFLAG, grouped by
// event) and statements (a client's EMAILFLAG of 32, dated ATBDATEA).
//
// Each pass walks forward through each queue, at most five orders and five
// clients: a group whose date has passed the window is cleared, the others
// are handed to the sender. What the sender leaves queued (the order or
// client not found, a mail server down, a record held) is marked and
// skipped: it is not handed over again while its queue word stays as it
// was, so nothing is sent twice unless its flag is set anew, and one stuck
// order or client never holds back those behind it. A statement that went
// but whose flag could not be cleared is not sent again; its flag is
// cleared on a later pass.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::web {

// The event groups of an order's EMAILFLAG, in the order they are handled.
struct NotificationGroup {
  int64_t mask;
  const char* dateField;  // sent while this date is on or after the start; empty: always
  bool whileEmpty;        // sent while dateField is empty (estimated delivery)
};
const std::vector<NotificationGroup>& NotificationGroups();

// What a pass hands its work to; empty members use the program's senders
// (the order notification mailer and the statement mailer it installs).
struct ScanSenders {
  std::function<void(double order, int64_t bits)> notify;
  std::function<bool(double clientRef, runtime::Date date)> statement;
};

struct ScanPass {
  int orders = 0;                    // orders looked at
  int groupsSent = 0;                // groups handed to the sender
  int groupsCleared = 0;             // groups past their window, cleared unsent
  int statements = 0;                // statements that went
  std::vector<std::string> skipped;  // what was marked this pass, and why
};

class WebScan {
 public:
  explicit WebScan(ScanSenders senders = {});

  // One pass on today with a day window of days (0: 2 days).
  ScanPass Pass(runtime::Date today, int days);

  // The start of the window: today minus days (0: 2).
  static runtime::Date StartDate(runtime::Date today, int days);
  // A statement's date: ATBDATEA, else the last day of the month before.
  static runtime::Date StatementDate(runtime::Date asked, runtime::Date today);

 private:
  void Orders(runtime::Date start, ScanPass& pass);
  void Statements(runtime::Date today, ScanPass& pass);

  ScanSenders senders_;
  std::map<double, int64_t> stuckOrders_;  // order -> its word when marked
  std::set<double> stuckClients_;          // statements that did not go
  std::set<double> sentNotCleared_;        // statements that went, flag still set
};

}  // namespace didodevo::web
