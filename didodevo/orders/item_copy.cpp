/*
 * Copies order records by matching fields on name and type, and reports the writes to a change
 * that the caller commits or drops. A record is read whole into a list before its first put, so
 * source and target may be the same table. CopyOrder ties the steps together: it holds the source,
 * collects header and lines, takes locks and new numbers, writes the header, then the items with
 * their services, re-totals, books the client and commits. Copied values go in first, and the
 * resets and the copy's own values are written over them.
 */
#include "didodevo/orders/item_copy.h"

#include <map>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/item_stations.h"
#include "didodevo/orders/order_account.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/value.h"

namespace didodevo::orders::items {
namespace {

// The blank must match the column's type; a type letter other than N, D or L gets empty text.
runtime::Value BlankOf(const xbase::FieldSpec& f) {
  switch (f.type) {
    case 'N':
      return runtime::Value(0.0);
    case 'D':
      return runtime::Value(runtime::Date());
    case 'L':
      return runtime::Value(false);
    default:
      return runtime::Value(std::string());
  }
}

// Walks the names and stops at the first refused put. A name the table lacks is passed over, so
// one list can serve tables that differ in their columns.
bool ResetFields(pel3dll::ScopedChange& change, const pel3dll::TableRef& t, uint32_t rec,
                 const std::vector<std::string>& fields) {
  xbase::DataServer& s = t.server();
  for (const std::string& name : fields) {
    const int pos = s.fieldPos(name);
    if (pos == 0) continue;
    if (!change.put(t, rec, name, BlankOf(s.field(pos)))) return false;
  }
  return change.ok();
}

// A record's non-empty fields with their types, read before anything is
// written: a put moves the row pointer of the table it writes.
struct Field {
  std::string name;
  char type;
  runtime::Value value;
};
// Empty values are left out, which is enough for a newly appended record since it is blank
// already. Writing the result over a filled record would leave old values standing wherever the
// source was empty.
std::vector<Field> ReadFields(xbase::DataServer& from) {
  std::vector<Field> out;
  for (int pos = 1; pos <= from.fieldCount(); ++pos) {
    runtime::Value v = from.fieldGet(pos);
    if (!v.isEmpty()) out.push_back({from.field(pos).name, from.field(pos).type, std::move(v)});
  }
  return out;
}

// A field is written only when the target has the same name with the same type letter; the others
// are passed over without failing the copy.
bool PutFields(pel3dll::ScopedChange& change, const std::vector<Field>& fields, const pel3dll::TableRef& to,
               uint32_t rec) {
  xbase::DataServer& target = to.server();
  for (const Field& f : fields) {
    const int there = target.fieldPos(f.name);
    if (there == 0 || target.field(there).type != f.type) continue;
    if (!change.put(to, rec, f.name, f.value)) return false;
  }
  return change.ok();
}

}  // namespace

// The argument is evaluated in full before PutFields runs, so the row pointer of `from` is no
// longer needed once writing starts.
bool CopyRecord(pel3dll::ScopedChange& change, xbase::DataServer& from, const pel3dll::TableRef& to, uint32_t rec) {
  return PutFields(change, ReadFields(from), to, rec);
}

// The record is copied first and the copy's own values are put after it, since the other order
// would let the old number and dates overwrite them. The puts are chained, so the first refusal
// skips the rest.
bool ITEMSAVEHEADER(pel3dll::ScopedChange& change, const pel3dll::TableRef& created, uint32_t rec,
                    xbase::DataServer& old, int priority, std::string_view numberField, int64_t number,
                    std::string_view dateField, runtime::Date today) {
  if (today.isBlank()) today = runtime::Date::Today();
  // Read before the copy, because a put may move the pointer of `old` when both headers are in one
  // table.
  const runtime::Date due = old.fieldGet("TOBEDEL").date();
  if (!CopyRecord(change, old, created, rec)) return false;
  return change.put(created, rec, "PRIORITY", runtime::Value(double(priority))) &&
         change.put(created, rec, "TOBEDEL", runtime::Value(due.isBlank() ? today.addDays(1) : due)) &&
         change.put(created, rec, "UPDATED", runtime::Value(today)) &&
         change.put(created, rec, dateField, runtime::Value(today)) &&
         change.put(created, rec, numberField, runtime::Value(double(number)));
}

// The references follow the copy for the same reason as in the header: the old item's DELREF and
// DELREFA are among the fields just copied.
bool ITEMSAVEITEMS(pel3dll::ScopedChange& change, const pel3dll::TableRef& created, uint32_t rec,
                   xbase::DataServer& old, int64_t delref, int64_t delrefA, int64_t number,
                   std::string_view numberField) {
  if (!CopyRecord(change, old, created, rec)) return false;
  return change.put(created, rec, numberField, runtime::Value(double(number))) &&
         change.put(created, rec, "DELREF", runtime::Value(double(delref))) &&
         change.put(created, rec, "DELREFA", runtime::Value(double(delrefA)));
}

// Works in two passes, reading the old lines into memory and then appending. An empty result means
// either that the item has no services or that a write was refused, so the caller has to test the
// change to tell them apart.
std::vector<uint32_t> ITEMSAVESERVICES(pel3dll::ScopedChange& change, xbase::DataServer& oldServices,
                                       const pel3dll::TableRef& newServices, int64_t oldDelRef, int64_t newDelRef) {
  // The old lines are found first: appending to the same table moves its pointer.
  std::vector<std::vector<Field>> sources;
  const int order = oldServices.orderNumber();
  oldServices.setOrder("DELSERV");
  // The key is the number padded on the left to 8 characters, so 1234 is sought as four blanks and
  // 1234. The loop compares DELREF itself, so landing on another item's row yields no lines.
  oldServices.seek(runtime::Value(runtime::Str(double(oldDelRef), 8)), true);
  while (!oldServices.eof() && static_cast<int64_t>(oldServices.fieldGet("DELREF").number()) == oldDelRef) {
    sources.push_back(ReadFields(oldServices));
    oldServices.skip(1);
  }
  // The caller's index order is put back before the appends start.
  oldServices.setOrder(order);
  std::vector<uint32_t> made;
  for (const std::vector<Field>& src : sources) {
    const uint32_t rec = change.append(newServices);
    if (rec == 0) return {};
    // DELREF is put after the copied fields, which carry the old item's reference; without it the
    // new line would belong to the source item.
    if (!PutFields(change, src, newServices, rec) ||
        !change.put(newServices, rec, "DELREF", runtime::Value(double(newDelRef))))
      return {};
    made.push_back(rec);
  }
  return made;
}

// These names are blanked after the source's fields have been written, so a header field missing
// from the list is carried into the copy unless CopyOrder puts its own value.
const std::vector<std::string>& CopiedHeaderResets() {
  static const std::vector<std::string> fields = {
      // state: delivered, invoiced, in production, despatched, optimised, locked, checked, on a run. NCRREF
      // stays: a copy of a remake is a remake of the same report, made good to its client like it.
      "DELDATE", "PRINTEDI", "PRINTEDC", "DINDESP", "OPDATE", "COMPLETED", "CUTDATE", "RUNREF", "PACKREF", "LABELS",
      "INTERNET", "CHECKED", "ONHOLD", "EMAILFLAG", "SCDATE", "SCTIME", "SCPRIORITY", "ESTDEL", "NCRACTION",
      "NCRREASON",
      // money: set again by the re-total from the copied items
      "COST", "STAX", "BAL", "PAID", "DEBIT", "PREVBAL", "ROUNDING", "INVMIN"};
  return fields;
}

// NCRREF is blanked here although the header keeps its own. DELREF, DELREFA, ORDER and the
// schedule dates are absent because CopyOrder puts them for each item.
const std::vector<std::string>& CopiedItemResets() {
  // NCRVALUE stays: a remade item's copy keeps what its client was charged
  // for the glass it makes good.
  static const std::vector<std::string> fields = {
      "DELDATE",    "CUTDATE",    "TOUGHDATE",  "ASSEMDATE", "WASHDATE",  "CUTTICKET",  "OPDATE",     "OPTJOB",
      "STATCURR",   "STATNEXT",   "STATNEXTNM", "SEQNEXT",   "SEQCURR",   "PRODBATCHC", "PRODBATCHT", "PRODBATCHD",
      "PRODBATCHS", "PRODBATCHA", "MACHINEREF", "REBATCH",   "PIECESRB",  "STATRB",     "DELREFRB",   "DELIVERED",
      "CSPROC",     "CSAVAIL",    "TSREQ",      "TSAVAIL",   "TSPROC",    "ASREQ",      "ASAVAIL",    "ASPROC",
      "DSREQ",      "DSAVAIL",    "DSPROC",     "WASHPROC",  "WASHAVAIL", "WASHREQ",    "RSREQ",      "RSLOADED",
      "RACK",       "SLOT",       "SLOTREF",    "LOCREF",    "RUNREF",    "RUNSEQ",     "PACKREF",    "SLIPREF",
      "POSTED",     "LABELFLAG",  "LABELBAR",   "NCRREF",    "PAYREF",    "CREDIT"};
  return fields;
}

// Must follow the copying of the fields, or the source's state and money would be written back
// over the blanks.
bool ResetCopiedHeader(pel3dll::ScopedChange& change, const pel3dll::TableRef& header, uint32_t rec) {
  return ResetFields(change, header, rec, CopiedHeaderResets());
}

bool ResetCopiedItem(pel3dll::ScopedChange& change, const pel3dll::TableRef& item, uint32_t rec) {
  return ResetFields(change, item, rec, CopiedItemResets());
}

const std::vector<std::string>& CopiedServiceResets() {
  static const std::vector<std::string> fields = {"SCHEDULED", "ACTUAL",  "STATPEND", "SEQNEXT",
                                                  "STATNEXT",  "SEQPEND", "STATCURR", "PRODBATCH",
                                                  "SSREQ",     "SSAVAIL", "SSPROC",   "MACHINEREF"};
  return fields;
}

// Runs in three stages: read the source under its lock, take the remaining locks and numbers, then
// write. A blank `today` becomes the current date. An order with no lines to copy still gets a
// header, and then no item numbers are drawn.
OrderCopy CopyOrder(double sourceOrder, didodevo::COMPANYPARENT* client, int priority, const std::string& userId,
                    runtime::Date today, const std::optional<didodevo::orders::OrderRates>& rates,
                    const std::optional<std::vector<uint32_t>>& only) {
  OrderCopy out;
  if (today.isBlank()) today = runtime::Date::Today();
  didodevo::INVOICE source, header;
  didodevo::DELIVERYLIST sourceItems, items;
  didodevo::DELSERV services;
  didodevo::GLASS glass;
  didodevo::GCP gcp;
  // An unknown order is turned away before the change is opened, so there is nothing to undo.
  if (!source.setOrder("IORDER") || !source.seek(runtime::Value(sourceOrder)) || source.eof()) {
    out.message = "Order " + runtime::NTrim(sourceOrder) + " Not Found - Not Copied";
    return out;
  }
  pel3dll::WebScopedChange change;
  (void)glass.goTop();
  (void)gcp.goTop();
  (void)change.lock(glass, pel3dll::Rank::kDetail);
  // The source as it stands now, held: its header and its lines are read
  // under its lock, and its client (another workstation may have moved the
  // order since the caller read it) decides the account the copy books on.
  const uint32_t sourceHead = change ? change.lock(source, pel3dll::Rank::kHeader) : 0;
  // The change's own message wins over the general one given here. A change still standing is
  // failed explicitly, and the numbers are cleared so that the caller sees no order that was not
  // kept.
  auto fail = [&](const std::string& why) {
    out.message = change.failure().message().empty() ? why : change.failure().message();
    if (change) change.fail({xbase::Code::kOverflow, out.message});
    out.delrefs.clear();
    out.order = 0;
    return out;
  };
  if (sourceHead == 0 || source.fieldGet("ORDER").number() != sourceOrder)
    return fail("Order Not Copied - Unable To Lock Record - Please Try Again");
  // The goods lines to copy, each record whole.
  struct Source {
    std::vector<Field> fields;
    int64_t delref = 0, delrefA = 0;
    // cutFlag marks the line that later assembled lines fall back to, itemFlag a line whose
    // DELREFA is looked up among the copies, and tough (NTYPE 5) a line that gets a toughening
    // date.
    bool cutFlag = false, itemFlag = false, assembled = false, tough = false;
  };
  std::vector<Source> lines;
  // Takes the current row only if it is undeleted, belongs to this order, has no PAYREF and is a
  // goods line. The ORDER test also guards the caller's record list, which may name rows that have
  // since moved to another order.
  auto take = [&] {
    const int trantype = static_cast<int>(sourceItems.fieldGet("TRANTYPE").number());
    if (sourceItems.deleted() || sourceItems.fieldGet("ORDER").number() != sourceOrder ||
        sourceItems.fieldGet("PAYREF").number() != 0 ||
        (trantype != didodevo::orders::kOrderGoods && trantype != didodevo::orders::kContractGoods))
      return;
    lines.push_back({ReadFields(sourceItems), static_cast<int64_t>(sourceItems.fieldGet("DELREF").number()),
                     static_cast<int64_t>(sourceItems.fieldGet("DELREFA").number()),
                     sourceItems.fieldGet("CUTFLAG").logic(), sourceItems.fieldGet("ITEMFLAG").logic(),
                     sourceItems.fieldGet("ASSEMSTAT").number() != 0, sourceItems.fieldGet("NTYPE").number() == 5});
  };
  if (only) {
    for (const uint32_t rec : *only)
      if (sourceItems.goTo(rec) && !sourceItems.eof()) take();
  } else if (sourceItems.setOrder("DORDER") && sourceItems.seek(runtime::Value(sourceOrder))) {
    // Rows of one order stand together in this index, so the first row of another order ends the
    // walk.
    for (; !sourceItems.eof() && sourceItems.fieldGet("ORDER").number() == sourceOrder; (void)sourceItems.skip(1))
      take();
  }
  // Header values are kept in memory here, since the locking and writing below may move the
  // source's pointer.
  const std::vector<Field> headerFields = ReadFields(source);
  const runtime::Date sourceDue = source.fieldGet("TOBEDEL").date();
  const runtime::Value custOrdNo = source.fieldGet("CUSTORDNO");
  const std::string customerOrder = custOrdNo.isText() ? custOrdNo.text() : std::string();

  // The item number counter is held only when there are lines to number.
  if (!lines.empty()) (void)change.lock(gcp, pel3dll::Rank::kDetail);
  // The copy is the held source's client's: its goods book on the account
  // that pays for that client now (its head office read from the file).
  (void)source.goTo(sourceHead);
  didodevo::COMPANYPARENT* booking = change ? didodevo::orders::HoldPayingAccount(change, source, client) : nullptr;
  // The account's record number is kept because its pointer may have moved by the time the goods
  // are booked. It is 0 without an account, and the booking is then passed over.
  const uint32_t clientRec = booking != nullptr ? booking->recNo() : 0;
  const uint32_t head = change ? change.append(header, pel3dll::Rank::kHeader) : 0;
  // Testing the change here covers the earlier locks too, before a number is drawn.
  if (!change || head == 0) return fail("Order Not Copied - Unable To Lock Record - Please Try Again");
  std::string refusal;
  // A number of 0 is a refusal, with its reason in `refusal`. The counter is written outside the
  // change's own put, so wrote reports it to the change.
  const int64_t number = pel3dll::GetNextReference(glass, "INVOICE", &refusal);
  if (number == 0 || !change.wrote(true, glass)) return fail("Order Not Copied - " + refusal);
  int64_t next = 0;
  if (!lines.empty()) {
    // One call reserves a block for all the lines: with three lines and a first number of 500, the
    // items become 500, 501 and 502.
    next = pel3dll::WebGetNextBulkReference(gcp, "DELREF", static_cast<int64_t>(lines.size()), &refusal);
    if (next == 0 || !change.wrote(true, gcp)) return fail("Order Not Copied - " + refusal);
  }
  const runtime::Date due = sourceDue.isBlank() ? today.addDays(1) : sourceDue;
  // CUSTORDNO is trimmed, marked and cut to 30 characters: "PO77" becomes "PO77(C) ", while a
  // 28-character number keeps only "(C" of the mark.
  if (!PutFields(change, headerFields, header, head) || !ResetCopiedHeader(change, header, head) ||
      !change.put(header, head, "PRIORITY", double(priority)) || !change.put(header, head, "TOBEDEL", due) ||
      !change.put(header, head, "UPDATED", today) || !change.put(header, head, "INVDATE", today) ||
      !change.put(header, head, "ORDER", double(number)) || !change.put(header, head, "USERID", userId) ||
      !change.put(header, head, "CUSTORDNO", runtime::Left(runtime::AllTrim(customerOrder) + "(C) ", 30)) ||
      !change.put(header, head, "TAGGED", std::string()))
    return fail("Order Not Copied");

  const LockedOut locked = CalendarLockOuts();
  // Both dates are worked out once, as the lines share one delivery date and differ only in
  // whether they take the toughening date.
  const runtime::Date cutSched = ScheduleBack(due, static_cast<int>(glass.fieldGet("TICDAY1").number()), today, locked);
  const runtime::Date toughSched =
      ScheduleBack(due, static_cast<int>(glass.fieldGet("TICDAY4").number()), today, locked);
  // The new number of the latest cutFlag line, 0 until one has been copied.
  int64_t made = 0;
  std::map<int64_t, int64_t> copiedAs;  // old item reference to new
  for (const Source& l : lines) {
    const int64_t delref = next++;
    // Recorded before the lookup below, which finds only lines already copied; a component
    // therefore has to come after its made-up item to be linked by reference.
    copiedAs[l.delref] = delref;
    // A component links to the copy of its made-up item, else to the
    // made-up item copied before it.
    const auto header = l.itemFlag ? copiedAs.find(l.delrefA) : copiedAs.end();
    // Say old item 100 is copied as 500 and its component, with itemFlag and DELREFA 100, as 501:
    // the lookup gives link 500. If the lookup fails, an assembled line without cutFlag links to
    // `made`, and other lines get 0.
    const int64_t link = header != copiedAs.end() && l.delrefA != 0 ? header->second
                         : !l.cutFlag && l.assembled                ? made
                                                                    : 0;
    if (l.cutFlag) made = delref;
    const uint32_t rec = change.append(items, pel3dll::Rank::kItem);
    // The new values overwrite the source's order, references and dates. TOUGHSCHED is put even
    // when blank, so that a line which is not toughened does not keep the source's date.
    if (rec == 0 || !PutFields(change, l.fields, items, rec) || !ResetCopiedItem(change, items, rec) ||
        !change.put(items, rec, "ORDER", double(number)) || !change.put(items, rec, "DELREF", double(delref)) ||
        !change.put(items, rec, "DELREFA", double(link)) || !change.put(items, rec, "USERID", userId) ||
        !change.put(items, rec, "PRIORITY", double(priority)) || !change.put(items, rec, "TBDDATE", due) ||
        !change.put(items, rec, "CUTSCHED", cutSched) ||
        !change.put(items, rec, "TOUGHSCHED", l.tough ? toughSched : runtime::Date()))
      return fail("Order Not Copied");
    // The same table is both source and target, which works because the old lines are read before
    // the first append.
    const std::vector<uint32_t> copied = ITEMSAVESERVICES(change, services, services, l.delref, delref);
    for (uint32_t s : copied)
      if (!ResetFields(change, services, s, CopiedServiceResets())) return fail("Order Not Copied");
    // Catches a refusal inside ITEMSAVESERVICES, whose empty list looks the same as an item
    // without services.
    if (!change) return fail("Order Not Copied");
    out.delrefs.push_back(delref);
  }
  (void)header.goTo(head);
  // Runs after the last item is written, because the total is made from the copied items, and
  // inside the same change, so a failure drops the copy with it.
  if (!didodevo::orders::InvoiceBalanceWith(rates ? *rates : didodevo::orders::CurrentOrderRates(), items, header,
                                            &services, true, &change))
    return fail("Order Not Copied - Invoice Balance Failed");
  // The copy's value (its COST, raised to any minimum) is booked to the
  // client as saving its items would.
  (void)header.goTo(head);
  const double booked = runtime::Round(header.BalanceAmount(), 2);
  // A zero value needs no booking. The account is moved back to its own record first, so the
  // amount reaches the right client.
  if (clientRec != 0 && booked != 0) {
    (void)booking->goTo(clientRec);
    if (!change.wrote(booking->BOOKEDIT(booked), *booking)) return fail("Order Not Copied");
  }
  // Success is reported only after the commit; a refused commit goes through fail, which clears
  // the numbers collected so far.
  if (!change.vouch(header, head, booked) || !change.commit()) return fail("Order Not Copied");
  out.ok = true;
  out.order = number;
  return out;
}

}  // namespace didodevo::orders::items
