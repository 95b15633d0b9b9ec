#pragma once
// The client windows' rules over plain values: which tabs the client
// window offers in a module to a user, the history lines an account save
// writes, and the row state the client grids colour. No Qt, no tables.
#include <string>
#include <vector>

#include "platform/runtime/value.h"

namespace didodevo::clients {

// Module ids the client windows look at.
inline constexpr int kModuleUtilities = 2;
inline constexpr int kModuleStock = 8;
inline constexpr int kModuleAccounts = 32;
inline constexpr int kModuleOrderEntry = 256;
inline constexpr int kModuleQuotes = 1024;

// Tab ids of the client window.
enum ClientTab {
  kTabAddress = 1,
  kTabAccount = 2,
  kTabHistory = 3,
  kTabNcrs = 5,
  kTabOrders = 6,
  kTabPayments = 7,
  kTabSpecialStock = 8,
  kTabSpecialService = 9,
  kTabStockItems = 10,
  kTabQuotes = 11,
  kTabContracts = 14,
  kTabMarkups = 15,
  kTabNotes = 16,
  kTabCheckList = 17,
  kTabFiles = 18,
  kTabContacts = 19,
  kTabSalesAnalysis = 20,
  kTabOrdersReady = 21,
  kTabStockCodes = 22,
  kTabServiceCodes = 23,
  kTabPendingStock = 24,
  kTabPendingService = 25,
  kTabDocuments = 26,
  kTabDepartments = 27,
};

struct ClientTabSpec {
  std::string caption;
  int id = 0;
  std::string symbol;  // the page's class
  bool save = false;   // an edit page Apply writes
  std::vector<int> menu;
};

// The tabs of the client window in the module for a user with or without
// the pending right and with document storage on or off, sorted by caption.
std::vector<ClientTabSpec> ClientTabList(int module, bool pendingRight, bool docStore);

// The account values the history compares.
struct AccountValues {
  double terms = 0, limit = 0, mlimit = 0, priority = 0, minOrdVal = 0;
};
// One line per change, in the order terms (only from a code other than 0),
// total limit, monthly limit, priority, minimum invoice value. termsText is
// the text of the new terms code (empty when not in the list).
std::vector<std::string> AccountHistoryLines(const AccountValues& stored, const AccountValues& shown,
                                             const std::string& termsText);

// The address change line of a save: "Address (Street) Altered" when the
// street changed, else "Address (Suburb) Altered" when the suburb changed,
// else none. Compared as stored (trailing blanks ignored).
std::string AddressHistoryLine(const std::string& storedStreet, const std::string& shownStreet,
                               const std::string& storedSuburb, const std::string& shownSuburb);

// The state a client row is coloured by, first that holds: closed (-2),
// stop credit (-1), refer (0), over its limit (a positive limit below the
// exposure), none.
enum class RowState { kNone, kClosed, kStopCredit, kRefer, kLimitExceeded };
RowState ClientRowState(double limit, double exposure);

}  // namespace didodevo::clients
