#pragma once
// The rules of the docket print that need no window and no table: the
// cash-on-delivery test of the client's terms, the default copies, the
// refusals, how one press is split into calls of the ticket run, the item
// numbers, the cutting ticket layout, what each mode changes, and the
// proposed delivery date.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::documents {

// Print modes of the docket print.
enum DocketMode : int {
  kPreview = 1,
  kPrint = 2,
  kEmail = 3,
  kProof = 99,
  kDespatchOnly = 100,
  kIntoProduction = 101,
};

// True when the client's payment-terms text (the "PAYMENT TERMS" entry)
// means cash on delivery: it holds "COD" or "C.O.D.", any case.
bool TermsAreCod(const std::string& terms);
// The docket's REFNUM: the terms upper-cased and cut to 10 characters for a
// cash-on-delivery client, else a single blank.
std::string REFNUM(const std::string& terms);

// The copies a press starts with.
struct DocketCopies {
  int cut = 0, services = 0, bevel = 0, tough = 0, despatch = 0, invoice = 0, job = 0;
  int Tickets() const { return cut + services + bevel + tough + despatch; }
};
struct DocketDefaults {
  int oecut = 0, oeservice = 0, oebevel = 0, oetough = 0, oedespatch = 0, oeinvoice = 0;
  bool serviceCopy = false;  // "One Copy Per Service"
};
// servicesPerItem: the service lines with a station of each item of the
// order. The services count without a fixed setting is their sum over the
// whole order.
DocketCopies DefaultCopies(const DocketDefaults& d, const std::vector<int>& servicesPerItem, bool toughItems,
                           const std::string& terms, bool invoiceGoods);

// Why a press prints nothing, or nothing.
struct DocketOrder {
  bool prepayProduction = false;  // the client's "Pay Before Production"
  double cost = 0, balance = 0;
  runtime::Date printedCut;  // PRINTEDC
  runtime::Date due;         // TOBEDEL
};
std::optional<std::string> DocketRefusal(const DocketOrder& order, const DocketCopies& copies, int mode,
                                         runtime::Date today);

// One call of the ticket run.
struct TicketCall {
  int mode = 0;
  std::array<int, 5> kinds{};  // copies of cutting, services, bevel, toughening, despatch
  int job = 0, invoice = 0;
  bool labels = false, filterManufactured = false, hideRebatch = false, reprint = false, final = false;
  bool operator==(const TicketCall&) const = default;
};
// The routing of each ticket kind: "Filter Manufactured Items" and "Hide
// Re-Batch Items" of its docket row.
struct KindRouting {
  std::array<bool, 5> filterManufactured{};
  std::array<bool, 5> hideRebatch{};
};
std::vector<TicketCall> PlanTicketCalls(int mode, const DocketCopies& copies, const KindRouting& routing, bool labels,
                                        bool reprint);

// The cutting ticket layout of kinds 1 to 4: "oecutg" for cash on
// delivery, else "oecutb", with "r" for an order with an NCR, and ".rpt".
std::string CuttingTicketLayout(bool cod, bool ncr);
// The despatch ticket layout: the setting GLASS.FILERPT5 trimmed, cut
// before its first "." and without any folder, with the suffix of the
// cutting layout ("r" for an order with an NCR, and ".rpt"); the cutting
// layout when the setting is empty.
std::string DespatchTicketLayout(const std::string& setting, bool cod, bool ncr);

// The item numbers of a press: with renumbering every item from 1 in the
// order of the items; else only items without a number, after the
// order's counter. counter is the order's ITEMCNT, left as the last number
// given.
std::vector<int> ItemNumbers(const std::vector<int>& blocks, bool renumber, int& counter);

// What one press changes on the order, by mode. A preview and a proof
// change nothing; a despatch-only run prints only; the history line of
// dates out of order is written once a press, not once a call.
struct PressEffects {
  bool intoProduction = false;  // item numbers, schedules, jobs, stamps
  bool moveDueDate = false;     // TOBEDEL := the proposed date
  bool resetItemCount = false;  // ITEMCNT := 0 with renumbering
};
PressEffects EffectsOf(int mode);
// True when the press writes the history line "Incorrect Dates - Created >
// Ticket Printed": an order dated after today, put into production.
bool WritesIncorrectDates(int mode, runtime::Date orderDate, runtime::Date today);

// The days one station needs for an item: the larger of its lead days and
// the whole days its area takes at its daily capacity (none without a
// capacity or an area).
int GETPROCESSINGDAYS(int capacity, double metres, int leadDays);
struct RouteStation {
  int leadDays = 0;
  int capacity = 0;
  double metres = 0;
};
// The processing days of an item over the stations it passes.
int INVOICECALCULATEDDELIVERYDAYS(const std::vector<RouteStation>& route);
// The proposed delivery date: counting n available days from start (the
// start day included), the n-th of them; with n 0 the first available day
// from start. Never a locked-out day.
runtime::Date SCHEDULEDDELIVERYDATE(runtime::Date start, int n, const std::function<bool(runtime::Date)>& lockedOut);
// The same from today plus the minimum lead days, over the lock-out
// calendar (DATES) of the data folder.
runtime::Date SCHEDULEDDELIVERYDATE(int n, int minLeadDays);

}  // namespace didodevo::documents
