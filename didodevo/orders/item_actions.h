#pragma once
// The order item list's actions on the lines of one order that need no
// window: deleting a line with its services, cancelling, copying and
// re-scheduling the order, moving lines to another order, and the supplier
// share of a transfer to a purchase order. Each change of several records
// is one change (helpers/pel2dll/scoped_change.h): everything is locked
// before the first write, and a refused lock or write leaves every record
// as it was; the user is told through the message helpers.
//
// The rules the commands decide on are plain functions, so that a table
// of cases can call them.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/gui/services.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

// Where an order stands, from its header's stamps.
struct OrderState {
  bool inProduction = false;  // PRINTEDC set
  bool delivered = false;     // DELDATE set
  bool invoiced = false;      // PRINTEDI set
  bool cutting = false;       // CUTDATE set
  bool despatch = false;      // DINDESP set
  bool underWay = false;      // CUTFLAG set
  bool locked = false;        // COMPLETED
  bool cancelled = false;     // TAGGED holds kCancelledMark
};
OrderState StateOf(didodevo::INVOICE& order);

// The right that allows deleting lines of an order past processing.
inline constexpr uint32_t kRightDeleteProcessed = 0x1000;

// --- deleting lines
// The deletion level "1" to "4": "4" with the right; else the setting when
// it is one of "1234", otherwise "1".
char ItemDeleteLevel(const std::string& setting, bool deleteRight);
// Why lines of the order may not be deleted; empty when they may.
std::string ItemDeleteRefusal(char level, const OrderState& state, int module, bool orderEntryDeletes);
inline constexpr const char* kPaymentLineText = "Payment Line - Cannot Delete - Reverse The Payment Instead";

// Deletes the current line of lines: its services, the line, and re-totals
// the order, as one change (the header's lock granted again when the caller
// holds it), the value it takes off the order coming off the paying account
// by the measure of booking and invoicing: off BOOKED while the order is
// not invoiced, off the invoice's current or aged figure once it is. A payment line
// is refused (its allocation would be lost). A deletion of an order in
// production whose PREVBAL exceeded its COST writes a hidden history line
// telling what went, in the same change. With returnStock the pieces the line's own usage
// records show out of stock go back to their sizes in the same change
// (LineStock::HoldReturn): what left and no more, nothing when none left.
// False when refused or not deleted (told).
bool DELETEORDERITEM(didodevo::INVOICE& order, didodevo::COMPANYPARENT* client, didodevo::DELSERV& services,
                     didodevo::DELIVERYLIST& lines, bool returnStock = false);
// The pieces of the current line of lines its own usage records show out
// of stock now (what a delete with returnStock would give back), for the
// question whether to; the return itself is decided under the line's lock.
double LinePiecesOut(didodevo::DELIVERYLIST& lines);

// --- cancelling
// The mark an order cancelled by the item list carries in TAGGED.
inline constexpr const char* kCancelledMark = "Cancel";
// Why the order cannot be cancelled; empty when it can.
std::string CancelRefusal(double order, const OrderState& state);
struct CancelOutcome {
  int deleted = 0;      // goods lines deleted
  int left = 0;         // lines kept because the cancel was refused
  bool marked = false;  // the order now carries the cancelled mark
  std::string refusal;  // CancelRefusal of the order as held, when refused
};
// Deletes every goods line of the order (payment lines stay), each with its
// services and its return of the stock its usage records show out (none
// for an order that never went into production), re-totals the order and
// marks it cancelled (TAGGED), its delivery charge taken off, all as one
// change: a refused lock or a kill leaves it as it was, never in part. The
// order's paying account follows its value. Whether it may be cancelled is
// judged again on the order as held (CancelRefusal, told). The delivery
// charge of an order made from a quote goes to another live order of the
// quote that may still change, or the user is told that it stands on none
// while such an order lives. Its history line is written in the same
// change. The customer's order number and
// the production, delivery and invoice stamps are left as they were.
CancelOutcome CancelOrder(didodevo::INVOICE& order, didodevo::COMPANYPARENT* client, didodevo::DELIVERYLIST& lines);

// --- re-scheduling
std::string RescheduleRefusal(const OrderState& state);
// Writes one line's station schedule afresh in change (which holds the
// line; its services are taken into it) and returns the day after its last
// station, or a blank date when the line has no station sequence or the
// change has ended. The production subsystem offers it; without one no
// line has a schedule.
inline constexpr gui::Service<runtime::Date(pel3dll::ScopedChange& change, didodevo::DELIVERY& line,
                                            didodevo::DELSERV& services, didodevo::INVOICE& order)>
    kLineScheduler{"LineScheduler"};
// The new estimated delivery date: the latest of the lines' dates; none
// when no line had a schedule (the order keeps its date).
std::optional<runtime::Date> LatestLineDate(const std::vector<runtime::Date>& lineDates);
// The notification bits a changed delivery date sets: those of the
// client's delivery-date-change notices (0x2000 e-mail, 0x4000 SMS).
int64_t DateChangeNoticeBits(int64_t clientWants);
struct RescheduleOutcome {
  bool held = false;  // the order could be locked
  int scheduled = 0;  // lines re-scheduled
  bool dateChanged = false;
};
// Re-schedules every line of the order and sets its estimated delivery
// date to the latest line's (with the client's date-change notice), all in
// one change: a stop at any write leaves every line and the date as they
// were or all re-scheduled. A line (or a service of it) another
// workstation holds is told and the re-schedule made again without it: it
// keeps its schedule and does not count towards the date. Without the
// order's lock nothing is re-scheduled.
RescheduleOutcome RescheduleOrder(didodevo::INVOICE& order, didodevo::CLIENTLOOKUP* client,
                                  didodevo::DELIVERYLIST& lines);

// --- copying and moving
// Copies the order to a new one (numbered from GLASS.INVOICE): the header
// with its state, dates and money reset, today as its dates, the
// customer's order number followed by "(C) "; every goods line of lines in
// its current index (so a filtered list copies what it shows) under a new
// DELREF with its production fields reset and its services, a component's
// DELREFA following its header's copy; then books the lines on the client
// and re-totals the copy. All or nothing. Returns the new number, 0 when
// refused (told).
int64_t CopyOrder(didodevo::INVOICE& source, didodevo::DELIVERYLIST& lines, didodevo::COMPANYPARENT* client);

// Why lines may not move to the order recipient of that client, or an
// empty text. found: the recipient exists.
std::string TransferRefusal(double source, double recipient, bool found, double sourceClient, double recipientClient,
                            const OrderState& recipientState);
// What moving lines changed in what their client is charged: the value
// (DEBIT) of a remake's lines moved onto an order that charges them, and
// of charged lines moved onto a remake, which charges nothing.
struct ChargeChange {
  double nowCharged = 0;
  double nowFree = 0;
};
// Moves the lines (record numbers of lines) to recipient, an existing
// order of the same client neither invoiced nor locked, or with 0 to a
// new copy of the source header (state, dates and money reset, its
// CUSTORDNO "Transfer From <source>"; a remake's copy stays a remake);
// both orders are re-totalled, all as one change. Returns the recipient's
// number, 0 when refused (told; kNoItemsToTransferText when no line of the
// source moves); charge, when given, what the move changed
// in the client's charge, judged from both orders as held.
int64_t TransferItems(didodevo::INVOICE& source, didodevo::DELIVERYLIST& lines, const std::vector<uint32_t>& recnos,
                      double recipient, ChargeChange* charge = nullptr);
// Told when none of recnos is a line of the source as held (none picked,
// or every one moved off it meanwhile): no order is made, nothing moves.
inline constexpr const char* kNoItemsToTransferText = "No Item(s) Selected - Nothing Transferred";
// The word after a transfer: its recipient, and any value a remake's lines
// are now charged or charged lines are no longer.
std::string TransferredText(int64_t recipient, const ChargeChange& charge);

// --- transfer to a purchase order
// The share of the sales values a supplier is paid: ORDERPC / 100 when its
// flag is set and the percentage is above 0 (12.5 stays 0.125); none
// otherwise.
std::optional<double> SupplierFraction(bool useFlag, double percent);
// A sales value scaled by the share, rounded to cents.
double SupplierValue(double value, std::optional<double> fraction);
// The lines of recnos whose DELREF is not yet on a purchase order item
// (onPurchase: the sales DELREFs the purchase items name), in order.
std::vector<uint32_t> LinesNotYetTransferred(didodevo::DELIVERY& lines, const std::vector<uint32_t>& recnos,
                                             const std::set<double>& onPurchase);

}  // namespace didodevo::orders
