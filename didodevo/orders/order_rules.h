#pragma once
// The rules of order entry that need no window: the ten views of the order
// list, the delivery-date and lock-out checks, the duplicate customer order
// number, a production priority step and the creation of a new order under
// the lock of the branch settings record.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/data/clients/lockout_dates.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/gui/services.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

// --- the order list's views
struct ListKind {
  int kind;
  const char* symbol;   // the shell command that opens it
  const char* caption;  // kind 0: "List of Orders" (see ListCaption)
  const char* tag;      // the order table's index tag
};
// Kinds 0 to 9 in order.
const std::vector<ListKind>& ListKinds();
// The kind's view; any kind outside 1 to 9 is the all-orders view.
const ListKind& ListKindOf(int kind);
// The caption: kind 0 reads "List of Invoices" in Accounts Receivable.
std::string ListCaption(int kind, int module);

inline constexpr int kModuleAccounts = 32;
inline constexpr int kModuleProduction = 16;
inline constexpr int kModuleOrderEntry = 256;
inline constexpr int kModuleOptimising = 512;

// --- dates
// A new order's delivery date is refused outside Accounts Receivable when
// it is set and before today.
bool DeliveryDateRefused(runtime::Date date, runtime::Date today, bool newOrder, int module);
inline constexpr const char* kDatePastText = "Delivery Date Is Prior To Today - Cannot Add";

// What leaving the delivery date does: the message shown and the date the
// field then holds. The reason is the calendar's (today .. today + 400);
// a day excluded from rolling keeps the date, any other not available one
// moves to the first available day after it. When none is available in the
// window the typed date stays with the message: the window's last day may
// itself be locked, and a blank date would lose the entry.
struct DateCheck {
  std::string message;
  runtime::Date date;
};
DateCheck CheckDeliveryDate(runtime::Date date, runtime::Date today, const didodevo::LockOutCalendar& calendar);

// --- duplicate customer order numbers
// The number of another order of the client that carries custOrdNo (the
// first the "ICUSTO" tag finds), or 0. The order itself (ownOrder) does not
// count unless newOrder. lookup ends on tag "IORDER".
double DuplicateCustomerOrder(didodevo::INVOICE& lookup, double clientRef, const std::string& custOrdNo,
                              double ownOrder, bool newOrder);
std::string DuplicateText(const std::string& custOrdNo, double found);

// --- checking an order
// Whether "Checked" and "Check Internet Order" apply to an order: an order
// not from the internet may be checked once; an internet order only by
// "Check Internet Order", and only while it still reads "Internet" in
// proper case (once checked it holds the checker's id).
struct CheckCommands {
  bool checked = false;
  bool internet = false;
};
CheckCommands CheckCommandStates(const std::string& checkedBy, const std::string& internet);

// --- production priority
// One step up (a smaller number, not below 1) or down (not above 99); a
// step of 0 is 2 and a current of 0 starts from normal.
int PriorityMoved(int current, int step, bool up, int normal);
inline constexpr uint32_t kRightPriority = 0x8000;
inline constexpr uint32_t kRightAlterInvoice = 1;

// --- creation
// The identity of a new order.
struct NewOrder {
  double clientRef = 0;
  double delChgPc = 0;
  double delChgType = 0;
  double jobRef = 0;
  double branchRef = 0;
  std::string userId;
  double payNo = 0;
  runtime::Date today;
  // The client's order-received notices (EMAILFLAG bits; 0: none).
  int64_t notify = 0;
  // The order's first delivery charge, by its charge code, for client (may
  // be null: no free-delivery threshold nor minimum of its own).
  bool deliveryCharge = false;
  xbase::DataServer* client = nullptr;
};
// The default delivery charge code of a new order: 0 without the automatic
// charge; 4 for a client with a percentage; else the charge code of the
// client's delivery area (areaCharge, 0 when the area is not found).
int DefaultChargeCode(bool autoCharge, double clientPct, int areaCharge);

// Creates an order as one change: locks the branch settings record of
// glass, appends a record to orders, takes the next order number from
// GLASS.INVOICE, writes the identity and then lets fill write the header
// (the header page's save; it may be empty), sets the client's notices and
// the first delivery charge with its re-total, and commits all: a new order
// is whole or absent. The client is held in the change too, and a client
// deleted meanwhile refuses the order ("Client N Has Been Deleted"). The
// number is taken only once all are held, so a refusal consumes none. Returns the new order number, 0 when refused
// (told by the change); orders then stands on the new record.
int64_t CreateOrder(pel3dll::ScopedChange& change, const pel3dll::TableRef& glass, didodevo::INVOICE& orders,
                    const NewOrder& order, const std::function<bool(xbase::DataServer&)>& fill);

// The user whose id new orders and checks are stamped with, as the settings
// offer it (none offered: empty).
inline constexpr gui::Service<std::string()> kUserId{"UserId"};
std::string CurrentUserId();

}  // namespace didodevo::orders
