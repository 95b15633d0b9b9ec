#pragma once
// The debtors' trial balance posting, with no window: every client's
// invoices, deposits and unallocated payments aged as at the ATB date and
// stored on the client records (the paying account's record for a branch).
//
// A posting is whole or not at all. It holds the settings record GLASS
// (one posting at a time: another workstation's is refused) and the client
// file, works out every client's figures first, reading invoices, rows and
// payments, and only then writes them with GLASS.ATBDATE in one change. An
// abort while the figures are worked out, or a client record in use, leaves
// every client as it was and stamps no date. A marker file in the data
// folder is written before the writes and removed after them: a posting
// killed half-way leaves it, and the next posting (which works every figure
// out again from nothing) is told it finishes an incomplete one.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "didodevo/accounts/allocation_service.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "platform/runtime/date.h"

namespace didodevo::accounts {

struct AtbOptions {
  runtime::Date atbDate;
  bool current = false;     // "Update Current Balances": the real-time balances and booked too
  bool tradeOnly = false;   // CUSTTYPE 0 only
  bool retailOnly = false;  // CUSTTYPE 1 only; with tradeOnly no client
};

// The client columns of the month split of the oldest bucket.
inline constexpr std::array<const char*, 5> kAtbMonthColumns = {"OD120", "OD150", "OD180", "OD210", "OD240"};

// One client's (or one account's) figures.
struct AtbFigures {
  double current = 0, days30 = 0, days60 = 0, days90 = 0;
  std::array<double, 5> months{};  // 3, 4, 5, 6, 7 and more months: kAtbMonthColumns
  double booked = 0, deposit = 0, notAllocated = 0;
  // The real-time figures ("Update Current Balances"): every printed invoice
  // less everything paid on it, whenever; one printed after the date in the
  // current month. So booked and these always add up to what is owed.
  double nowCurrent = 0, nowDays30 = 0, nowDays60 = 0, nowDays90 = 0;
  AtbFigures& operator+=(const AtbFigures& o);
};

// The client filter of the dialog.
bool PassesAtbFilter(int custType, bool tradeOnly, bool retailOnly);
// Adds balance to the period of its age in months (0 current, 1, 2, 3 and
// more the 90 days and one month total); 0 adds nothing.
void AddAged(AtbFigures& f, double balance, int age);
// The figures of one client's own invoices and payments as at atb, read
// without locks. A deposit (paid by atb on an order not invoiced by then) is
// the order's, counted with its client's figures whoever paid it, by the
// rule of Balance Account; a payment not allocated is the payer's. A table
// they are read from that cannot be used (held elsewhere exclusively, its
// index damaged) leaves why in unread (cleared otherwise): the figures are
// then not the client's.
AtbFigures ClientFigures(double clientRef, runtime::Date atb, std::string* unread = nullptr);
// The tables the figures are read from, opened once for a run over many
// clients: opening them again for each client costs more than reading it.
struct AtbTables {
  didodevo::INVOICE invoices;
  didodevo::DELIVERY rows;
  didodevo::PAYMENT payments;
  AllocationRowReader allocations{rows};  // a payment's rows, confirmed from the table's
};
AtbFigures ClientFigures(AtbTables& tables, double clientRef, runtime::Date atb, std::string* unread);

enum class AtbOutcome {
  kPosted,
  kAborted,  // the user stopped it: nothing written
  kBusy,     // another workstation posts (told)
  kHeld,     // a client record or the settings record in use, or a table unusable (told): nothing written
  kFailed,   // a write or commit failed (told): nothing written
  kRefused,  // the user lacks the right to post (told): nothing read or written
};
struct AtbRun {
  AtbOutcome outcome = AtbOutcome::kFailed;
  int clients = 0;               // clients that passed the filter
  bool finishedEarlier = false;  // an earlier posting had been cut short
};

inline constexpr const char* kAtbBusy = "The Debtors Trial Balance Is Being Posted On Another Workstation";
inline constexpr const char* kAtbIncomplete =
    "The Last Debtors Trial Balance Posting Did Not Finish - It Is Posted Again In Full";
inline constexpr const char* kAtbMarker = "ATBPOST.RUN";
// How a posting the disk could not take is told, before the reason.
inline constexpr const char* kAtbNotPosted = "Trial Balance Not Posted - ";

// True when a posting was cut short (its marker is in the data folder).
bool AtbPostingIncomplete();

// step(done, total, caption) shows progress; false from it aborts.
using AtbProgress = std::function<bool(int done, int total, const std::string& caption)>;
AtbRun PostTrialBalance(const AtbOptions& options, const AtbProgress& step = {});

// --- the listings into the work table REPATB

struct AtbListOptions {
  bool extended = false;     // the month split of "repatbex.rpt"
  bool zeroBalance = false;  // "Print Clients With $0.00 Balance"
  bool tradeOnly = false, retailOnly = false;
  runtime::Date atbDate;  // the dialog's date: the last payment on or before it
};
inline constexpr const char* kAtbLayout = "repatb.rpt";
inline constexpr const char* kAtbExtendedLayout = "repatbex.rpt";
inline constexpr const char* kNoClientsFound = "No Clients Found.";

// The account line of a client, cut to 150 characters: "A/c : 12;  Ph :
// ...;  Terms : ...;  Limits - T $5000 M $0[;  Payments Not Allocated:$40.00];
// Sales : SMITH, ANNE[ - Refer| - Stop Credit]".
std::string AtbAccountLine(double clientRef, const std::string& phone, const std::string& terms, double limit,
                           double monthLimit, double notAllocated, const std::string& salesPerson);
// "Jan-Current", "Dec-30 Days", "Nov-60 Days", "Oct-90 Days+" for a date in January.
std::array<std::string, 4> AtbMonthLabels(runtime::Date atb);
// The heading values: company, caption, "As at " and the date, then (the
// trial balance only) the four month labels.
std::vector<std::string> AtbHeadings(const std::string& company, runtime::Date stamped, bool extended);
// Empties REPATB and lists every client without a parent account that
// passes the filter, in name order, from the figures the last posting
// stored. Returns the rows written; -1 when the work table cannot be used,
// or a client or payment table is held elsewhere or a walk of it fails
// (told). An abort keeps the rows so far.
int ListTrialBalance(const AtbListOptions& options, const AtbProgress& step = {});

}  // namespace didodevo::accounts
