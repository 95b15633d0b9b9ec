/*
 * Takes order and item rows off a running sheet or puts them on another, and works out a sheet's
 * totals. Both row changers take the same path: go to the record, test it, lock it, test it again,
 * then write. The tests answer with a message, and an empty one means that the row may be changed.
 * The totals are read through tables opened for the purpose, so the caller's place in its own rows
 * is not disturbed.
 */
#include "didodevo/delivery/sheet_rows.h"

#include <cmath>

#include "didodevo/delivery/field_values.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

// The sheet's record in sheets, or false.
bool SeekSheet(didodevo::RUNNINGSHEET& sheets, double sheet) {
  // The number is compared after the seek, so that landing on a neighbouring key does not pass for
  // finding the sheet.
  return sheet > 0 && sheets.setOrder("runref") && sheets.seek(Value(sheet)) && !sheets.eof() &&
         Num(sheets, "RUNREF") == sheet;
}

const char* SequenceOf(SheetRow kind) { return kind == SheetRow::kOrder ? "PACKREF" : "RUNSEQ"; }

}  // namespace

std::string DeliveredText(xbase::DataServer& row, SheetRow kind) {
  const Value d = row.fieldGet("DELDATE");
  if (!d.isDate() || d.date().isBlank()) return {};
  return std::string(kind == SheetRow::kOrder ? "Order " : "Item ") + runtime::NTrim(Num(row, "ORDER")) +
         " Already Delivered on " + runtime::DTOC(d.date());
}

std::string MovedOffText(xbase::DataServer& row, SheetRow kind, double from) {
  // With from 12, a row whose RUNREF is now 0 is no longer on sheet 12, and one whose RUNREF is 15
  // is now on 15.
  const double now = Num(row, "RUNREF");
  if (now == from) return {};
  const std::string named = std::string(kind == SheetRow::kOrder ? "Order " : "Item ") +
                            runtime::NTrim(Num(row, kind == SheetRow::kOrder ? "ORDER" : "DELREF"));
  if (now == 0) return named + " Is No Longer On Running Sheet " + runtime::NTrim(from);
  return named + " Is Now On Running Sheet " + runtime::NTrim(now) + " - Not Changed";
}

int RemoveFromSheet(peldll::dbServerData& rows, SheetRow kind, const std::vector<uint32_t>& recnos, double from) {
  int removed = 0;
  for (const uint32_t rec : recnos) {
    if (!rows.goTo(rec) || rows.eof()) continue;
    // Tested before the lock, so that a row already delivered is told without holding it.
    if (const std::string delivered = DeliveredText(rows, kind); !delivered.empty()) {
      pel2dll::WarningMessage(delivered);
      continue;
    }
    pel2dll::RecordEdit edit(rows, pel2dll::EditMode::kLock);
    if (!edit) continue;
    // Delivered, or put on another sheet, on another workstation since the
    // list was read.
    std::string refusal = DeliveredText(rows, kind);
    if (refusal.empty()) refusal = MovedOffText(rows, kind, from);
    if (!refusal.empty()) {
      pel2dll::WarningMessage(refusal);
      edit.abandon();
      continue;
    }
    // The puts and the commit are one chain: when a put fails the commit is not reached and the
    // row is not counted.
    if (edit.put("RUNREF", 0.0) && edit.put("PACKREF", 0.0) && edit.commit(xbase::kNotifyRecordChange)) ++removed;
  }
  return removed;
}

int TransferToSheet(peldll::dbServerData& rows, SheetRow kind, const std::vector<uint32_t>& recnos, double from,
                    double target) {
  if (target <= 0) return 0;
  didodevo::RUNNINGSHEET sheets;
  if (!SeekSheet(sheets, target)) {
    pel2dll::WarningMessage("Running Sheet " + runtime::NTrim(target) + " Not On File");
    return 0;
  }
  const uint32_t sheetRec = sheets.recNo();
  int moved = 0;
  for (const uint32_t rec : recnos) {
    if (!rows.goTo(rec) || rows.eof()) continue;
    if (const std::string delivered = DeliveredText(rows, kind); !delivered.empty()) {
      pel2dll::WarningMessage(delivered);
      continue;
    }
    // Without this a row already on the target would be refused with a message, or take a new
    // sequence when from is the target too.
    if (Num(rows, "RUNREF") == target) continue;  // already there
    pel2dll::ScopedChange change;
    // The row is locked first and the sheet after it; the sheet is not tried when the row could
    // not be held.
    const uint32_t row = change.lock(rows, rec, pel3dll::Rank::kItem);
    const uint32_t run = row ? change.lock(sheets, sheetRec, pel3dll::Rank::kHeader) : 0;
    if (!run) continue;
    // As held: delivered, or put on another sheet, since the page was read.
    std::string refusal = DeliveredText(rows, kind);
    if (refusal.empty()) refusal = MovedOffText(rows, kind, from);
    if (!refusal.empty()) {
      pel2dll::WarningMessage(refusal);
      change.abandon();
      continue;
    }
    // The sequence read under the sheet's lock: another workstation may add meanwhile.
    const double seq = Num(sheets, "RUNSEQ") + 1;
    // The sheet's counter and the row change together: with RUNSEQ 7 on the sheet, the row takes 8
    // and the sheet stores 8.
    bool ok = change.put(sheets, run, "RUNSEQ", seq) && change.put(rows, row, "RUNREF", target);
    if (kind == SheetRow::kItem) ok = ok && change.put(rows, row, "PACKREF", 0.0);
    ok = ok && change.put(rows, row, SequenceOf(kind), seq);
    if (ok && change.commit()) ++moved;
  }
  return moved;
}

SheetTotals SheetTotalsOf(double sheet) {
  SheetTotals t;
  didodevo::INVOICEQTY orders;
  if (sheet <= 0 || !orders.setOrder("DRUNREF")) return t;
  // The tag's key is text ten wide, so sheet 42 is sought as eight spaces and "42".
  const std::string key = runtime::Str(sheet, 10);
  if (!orders.seek(Value(key))) return t;
  // Record numbers are gathered first, so that the walk does not depend on where GETQUANTITY and
  // GETWEIGHT leave the table.
  std::vector<uint32_t> recs;
  for (; !orders.eof() && Num(orders, "RUNREF") == sheet; (void)orders.skip(1)) recs.push_back(orders.recNo());
  for (const uint32_t r : recs) {
    if (!orders.goTo(r)) continue;
    t.quantity += orders.GETQUANTITY();
    (void)orders.goTo(r);
    t.weight += orders.GETWEIGHT();
  }
  return t;
}

bool RecalculateSheet(didodevo::RUNNINGSHEET& sheets, uint32_t recno) {
  if (!sheets.goTo(recno) || sheets.eof()) return false;
  const SheetTotals t = SheetTotalsOf(Num(sheets, "RUNREF"));
  (void)sheets.goTo(recno);
  pel2dll::RecordEdit edit(sheets, pel2dll::EditMode::kLock);
  if (!edit) return false;
  // Pieces are stored whole and the weight to four decimals: 12.34567 becomes 12.3457.
  return edit.put("QUANTITY", std::round(t.quantity)) && edit.put("WEIGHT", std::round(t.weight * 10000) / 10000) &&
         edit.commit(xbase::kNotifyRecordChange);
}

double RUNNINGSHEETTOTAL(double sheet) {
  didodevo::INVOICE orders;
  double total = 0;
  if (sheet <= 0 || !orders.setOrder("DRUNREF") || !orders.seek(Value(runtime::Str(sheet, 10)))) return 0;
  for (; !orders.eof() && Num(orders, "RUNREF") == sheet; (void)orders.skip(1))
    total += Num(orders, "COST") + Num(orders, "STAX") + Num(orders, "DELIVCHG");
  // Rounded once, on the sum: orders of 10.004 and 20.004 give 30.01, where rounding them one by
  // one would give 30.00.
  return std::round(total * 100) / 100;
}

std::string SheetTotalText(double total) {
  return "Running Sheet Total Value = " + runtime::Transform(Value(total), "$999,999,999.99");
}

bool SheetOnFile(double sheet) {
  didodevo::RUNNINGSHEET sheets;
  return SeekSheet(sheets, sheet);
}

}  // namespace didodevo::delivery
