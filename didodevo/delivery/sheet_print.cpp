/*
 * Does the work around printing a running sheet: delivery charges, invoice e-mails, delivered
 * dates, the run time, and the rows and headings of the printed reports. Most steps take the
 * sheet's record numbers from SheetOrders or SheetItems first and then go to each record, so their
 * own writes and lookups cannot upset the walk. MarkSheetInvoicesForEmail sets the bit by which
 * EmailSheetInvoices picks its orders, so marking has to come before sending. The two report
 * functions fill the REPRUN work table and return its row count, or -1 after a warning.
 */
#include "didodevo/delivery/sheet_print.h"

#include <algorithm>
#include <vector>

#include "didodevo/delivery/field_values.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/delivery/reprun.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/orders/delivery_charge.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/weight.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

bool Dated(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}

// A column that holds no logical value counts as not set.
bool Flag(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}

// The record numbers of the sheet's orders, in sequence.
std::vector<uint32_t> SheetOrders(didodevo::INVOICE& orders, double sheet) {
  std::vector<uint32_t> recs;
  // This tag is sought by text, the number right-aligned in ten characters: sheet 42 is eight
  // blanks and "42". A sheet of 0 is turned away first, since RUNREF 0 marks the orders that are
  // on no sheet.
  if (sheet <= 0 || !orders.setOrder("DRUNREF") || !orders.seek(Value(runtime::Str(sheet, 10)))) return recs;
  for (; !orders.eof() && Num(orders, "RUNREF") == sheet; (void)orders.skip(1)) recs.push_back(orders.recNo());
  return recs;
}

// The record numbers of the sheet's items, in run sequence.
std::vector<uint32_t> SheetItems(didodevo::DELIVERY& items, double sheet) {
  std::vector<uint32_t> recs;
  if (sheet <= 0 || !items.setOrder("RUNREF") || !items.seek(Value(runtime::Str(sheet, 10)))) return recs;
  for (; !items.eof() && Num(items, "RUNREF") == sheet; (void)items.skip(1)) recs.push_back(items.recNo());
  return recs;
}

// Seeks by the number itself, not by text as the order and item lists do. On success sheets stands
// on the record, ready to be read or edited.
bool SeekSheet(didodevo::RUNNINGSHEET& sheets, double sheet) {
  return sheet > 0 && sheets.setOrder("runref") && sheets.seek(Value(sheet)) && !sheets.eof() &&
         Num(sheets, "RUNREF") == sheet;
}

// The caller must have set the "CLREF" order beforehand. When true, clients stands on that client,
// and callers read its columns next.
bool OnClient(didodevo::CLIENTPARENT& clients, double ref) {
  return ref != 0 && clients.seek(Value(ref)) && !clients.eof() && Num(clients, "CLIENTREF") == ref;
}

// What the charge pass needs to know of an order, copied out so that the orders can be sorted by
// client without touching the table.
struct ChargeEntry {
  double client = 0;
  double sequence = 0;
  uint32_t rec = 0;
  bool fixed = false;
};

}  // namespace

// Gives each client one delivery charge on the sheet: the first order by sequence whose charge is
// not fixed takes it, and the client's later ones are set to 0. With sequences 2 (fixed), 5 and 9,
// order 2 is left alone, 5 is charged and 9 gets 0. Returns how many orders were changed.
int ApplySheetCharges(double sheet) {
  didodevo::INVOICE orders;
  std::vector<ChargeEntry> entries;
  for (const uint32_t rec : SheetOrders(orders, sheet)) {
    if (!orders.goTo(rec)) continue;
    // Remakes take no charge; a printed invoice is not changed behind the client's back.
    if (Num(orders, "NCRREF") != 0 || Dated(orders, "PRINTEDI")) continue;
    entries.push_back({Num(orders, "CLIENTREF"), Num(orders, "PACKREF"), rec, Flag(orders, "DELCHGFLAG")});
  }
  // A client's orders must stand together, because the loop below notices a new client just by
  // comparing with the previous entry. Equal sequences keep the order in which they were gathered.
  std::stable_sort(entries.begin(), entries.end(), [](const ChargeEntry& a, const ChargeEntry& b) {
    return a.client != b.client ? a.client < b.client : a.sequence < b.sequence;
  });
  const orders::ChargeTable table = orders::GETDELCHGARRAY();
  const double rate = didodevo::GSTRATE();
  didodevo::CLIENTPARENT clients;
  (void)clients.setOrder("CLREF");
  int changed = 0;
  bool first = true;
  double last = -1;
  for (const ChargeEntry& e : entries) {
    // Orders without a client share nobody's charge, so each of them counts as a first one.
    if (e.client != last || e.client == 0) first = true;
    last = e.client;
    if (e.fixed) continue;  // the charge falls on the client's next order
    if (!orders.goTo(e.rec)) continue;
    const bool hasClient = OnClient(clients, e.client);
    const double minimum = didodevo::GETINVOICEMINIMUM(static_cast<int>(Num(orders, "INVMIN")));
    if (first) {
      first = false;
      if (orders::SETORDERDELIVERYCHARGE(orders, table, rate, hasClient ? &clients : nullptr, minimum)) ++changed;
      continue;
    }
    // Each order is its own change, so one that is refused does not undo those already written.
    pel2dll::ScopedChange change;
    // A client's own MINORDVAL goes before the order's minimum: 50 against 30 gives 50, while 0
    // leaves 30.
    const double own = hasClient ? Num(clients, "MINORDVAL") : 0;
    if (orders::ChangeDeliveryCharge(change, orders, hasClient ? &clients : nullptr, 0.0, rate,
                                     own != 0 ? own : minimum) &&
        change.commit())
      ++changed;
  }
  return changed;
}

// Orders with an NCRREF are passed over, and so is an order whose record cannot be held; neither
// is counted.
int MarkSheetInvoicesForEmail(double sheet) {
  didodevo::INVOICE orders;
  int marked = 0;
  for (const uint32_t rec : SheetOrders(orders, sheet)) {
    if (!orders.goTo(rec) || Num(orders, "NCRREF") != 0) continue;
    pel2dll::RecordEdit edit(orders, pel2dll::EditMode::kLock);
    if (!edit) continue;
    // Read once the edit holds the record, so the new word is built on the bits as they stand
    // then. The column is numeric, hence the turn to an integer and back.
    const int64_t word = static_cast<int64_t>(Num(orders, "EMAILFLAG"));
    if (edit.put("EMAILFLAG", double(orders::NotificationWord(word, kEmailInvoiceBit, true))) && edit.commit(0))
      ++marked;
  }
  return marked;
}

// The result counts the orders handed over for sending; how each send went is not part of it.
int EmailSheetInvoices(double sheet) {
  std::vector<double> numbers;
  {
    didodevo::INVOICE orders;
    for (const uint32_t rec : SheetOrders(orders, sheet)) {
      if (!orders.goTo(rec) || Num(orders, "NCRREF") != 0) continue;
      if (static_cast<int64_t>(Num(orders, "EMAILFLAG")) & kEmailInvoiceBit) numbers.push_back(Num(orders, "ORDER"));
    }
  }
  // The sheet's table is closed first: each send reads and writes its order itself.
  for (const double order : numbers) orders::SENDEMAILCONFIRMATION(order, kEmailInvoiceBit, false);
  return static_cast<int>(numbers.size());
}

// Orders not in production, invoiced or already delivered are skipped, so a second call does not
// tag the same orders again.
int TagSheetDelivered(double sheet) {
  didodevo::INVOICE orders;
  int tagged = 0;
  // The setting is read once, so the whole sheet is tagged under one value.
  const bool decremented = didodevo::GETSTOCKDECREMENT();
  for (const uint32_t rec : SheetOrders(orders, sheet)) {
    if (!orders.goTo(rec) || !Dated(orders, "PRINTEDC") || Dated(orders, "PRINTEDI") || Dated(orders, "DELDATE"))
      continue;
    didodevo::DELIVERY lines;
    if (orders::TAGORDERDELIVERED(lines, orders, false, decremented)) ++tagged;
  }
  return tagged;
}

// A run time that is already there is kept. It is tested before the lock and again under it,
// because another workstation may have stamped the sheet in between. False also when the sheet is
// not on file or is held elsewhere.
bool StampRunTime(double sheet, const std::string& now) {
  didodevo::RUNNINGSHEET sheets;
  if (!SeekSheet(sheets, sheet) || !runtime::AllTrim(sheets.fieldGet("RUNTIME").text()).empty()) return false;
  pel2dll::RecordEdit edit(sheets, pel2dll::EditMode::kLock);
  if (!edit || !runtime::AllTrim(sheets.fieldGet("RUNTIME").text()).empty()) return false;
  return edit.put("RUNTIME", Value(now)) && edit.commit(xbase::kNotifyRecordChange);
}

// Writes a row for each order on the sheet and then one for each item placed on it. An order row
// has no PRODUCT or DELREF, an item row has both.
int FillSheetReport(double sheet) {
  didodevo::REPRUN work;
  if (!work.isOpen()) {
    pel2dll::WarningMessage("Unable To Connect To Data Source - Try Again");
    return -1;
  }
  didodevo::INVOICEQTY orders;
  didodevo::CLIENTPARENT clients;
  (void)clients.setOrder("CLREF");
  const auto name = [&clients](double ref) {
    return OnClient(clients, ref) ? runtime::AllTrim(clients.fieldGet("SEARCHNAME").text()) : std::string("n/a");
  };
  int rows = 0;
  bool ok = true;
  for (const uint32_t rec : SheetOrders(orders, sheet)) {
    // After a failed row the rest are passed over, and the call ends in the warning below.
    if (!ok || !orders.goTo(rec)) continue;
    const double pieces = orders.GETQUANTITY();
    ok = work.table().append() && work.fieldPut("CLIENT", Value(name(Num(orders, "CLIENTREF")))) &&
         work.fieldPut("CUSTORDNO", orders.fieldGet("CUSTORDNO")) &&
         work.fieldPut("ORDER", Value(Num(orders, "ORDER"))) && work.fieldPut("QUANTITY", Value(pieces));
    rows += ok ? 1 : 0;
  }
  didodevo::DELIVERYLIST items;
  didodevo::INVOICE heads;
  (void)heads.setOrder("IORDER");
  for (const uint32_t rec : SheetItems(items, sheet)) {
    if (!ok || !items.goTo(rec)) continue;
    const double order = Num(items, "ORDER");
    // An item without an order, or whose order is not on file, still gets its row, with "n/a" as
    // client and no CUSTORDNO.
    const bool onOrder = order != 0 && heads.seek(Value(order)) && !heads.eof() && Num(heads, "ORDER") == order;
    const std::string stock = items.SHOWSTOCK();
    (void)items.goTo(rec);
    ok = work.table().append() &&
         work.fieldPut("CLIENT", Value(onOrder ? name(Num(heads, "CLIENTREF")) : std::string("n/a"))) &&
         work.fieldPut("PRODUCT", Value(runtime::Left(stock, 80))) &&
         (!onOrder || work.fieldPut("CUSTORDNO", heads.fieldGet("CUSTORDNO"))) &&
         work.fieldPut("ORDER", Value(order)) && work.fieldPut("DELREF", Value(Num(items, "DELREF"))) &&
         work.fieldPut("QUANTITY", Value(double(items.PRODUCTIONPIECES(false))));
    rows += ok ? 1 : 0;
  }
  // The commit stands left of the && so that it runs even after a failed row; ok then still stays
  // false. The table is closed before the warning is shown.
  ok = work.table().commit().ok() && ok;
  work.close();
  if (!ok) {
    pel2dll::WarningMessage("Unable To Print - Try Again : A Row Of Running Sheet " + runtime::NTrim(sheet) +
                            " Does Not Fit");
    return -1;
  }
  return rows;
}

// Lists items alone, with the size added to the product and a weight worked out for each row.
// Unlike FillSheetReport it leaves out flagged lines and items with no pieces to produce.
int FillItemListReport(double sheet) {
  didodevo::REPRUN work;
  if (!work.isOpen()) {
    pel2dll::WarningMessage("Unable To Connect To Data Source - Try Again");
    return -1;
  }
  didodevo::DELIVERYLIST items;
  didodevo::INVOICE heads;
  (void)heads.setOrder("IORDER");
  didodevo::CLIENTPARENT clients;
  (void)clients.setOrder("CLREF");
  int rows = 0;
  bool ok = true;
  for (const uint32_t rec : SheetItems(items, sheet)) {
    if (!ok || !items.goTo(rec) || Flag(items, "ITEMFLAG")) continue;
    const int pieces = items.PRODUCTIONPIECES(false);
    if (pieces <= 0) continue;
    const double order = Num(items, "ORDER");
    const bool onOrder = order != 0 && heads.seek(Value(order)) && !heads.eof() && Num(heads, "ORDER") == order;
    const std::string client = onOrder && OnClient(clients, Num(heads, "CLIENTREF"))
                                   ? runtime::AllTrim(clients.fieldGet("SEARCHNAME").text())
                                   : std::string("n/a");
    const std::string product = items.SHOWSTOCK() + " : " + items.SHOWSIZE();
    // The area of a piece from its width and length, in square metres.
    const double piece = runtime::Round(Num(items, "WIDTH") * Num(items, "LENGTH") / 1e6, 2);
    const Value thick = items.STOCKFIELD("THICK");
    // The area is rounded for one piece before it is multiplied: 333 by 333 is 0.110889, rounded
    // to 0.11, so 10 pieces weigh as 1.1 and not 1.11 square metres. A thickness that is not a
    // number counts as 0.
    const double weight = pel3dll::WeightCalc(runtime::Round(pieces * piece, 2), thick.isNumber() ? thick.number() : 0);
    (void)items.goTo(rec);
    ok = work.table().append() && work.fieldPut("CLIENT", Value(client)) &&
         work.fieldPut("PRODUCT", Value(runtime::Left(product, 80))) &&
         (!onOrder || work.fieldPut("CUSTORDNO", heads.fieldGet("CUSTORDNO"))) &&
         work.fieldPut("ORDER", Value(order)) && work.fieldPut("DELREF", Value(Num(items, "DELREF"))) &&
         work.fieldPut("QUANTITY", Value(double(pieces))) && work.fieldPut("WEIGHT", Value(runtime::Round(weight, 4)));
    rows += ok ? 1 : 0;
  }
  ok = work.table().commit().ok() && ok;
  work.close();
  if (!ok) {
    pel2dll::WarningMessage("Unable To Print - Try Again : A Row Of Running Sheet " + runtime::NTrim(sheet) +
                            " Does Not Fit");
    return -1;
  }
  return rows;
}

runtime::Array SheetHeadings(double sheet) {
  runtime::Array heads = didodevo::GETEMAILHEADER("");
  // Fixing the length at ten makes the values pushed below start at the same place however long
  // the e-mail header is. With seven columns and the area name the result has 18 entries.
  heads.resize(10);
  didodevo::RUNNINGSHEET sheets;
  const bool found = SeekSheet(sheets, sheet);
  heads[8] = Value(sheet);
  heads[9] = Value(std::string());
  for (const char* column : {"RUNDATE", "RUNTIME", "REGO", "DRINAME", "PHONE", "NOTE1", "NOTE2"}) {
    // A sheet that is not on file gives empty texts, so the positions do not shift. Texts are
    // trimmed below, and other values such as a date go in as they are.
    const Value v = found ? sheets.fieldGet(column) : Value(std::string());
    heads.push_back(v.isText() ? Value(runtime::AllTrim(v.text())) : v);
  }
  std::string area;
  didodevo::RUNAREA areas;
  // An area reference of 0, or one that is not on file, leaves the name empty.
  const double ref = found ? Num(sheets, "AREAREF") : 0;
  if (ref != 0 && areas.setOrder("arearef") && areas.seek(Value(ref)) && !areas.eof() && Num(areas, "AREAREF") == ref)
    area = runtime::AllTrim(areas.fieldGet("AREANAME").text());
  heads.push_back(Value(area));
  return heads;
}

}  // namespace didodevo::delivery
