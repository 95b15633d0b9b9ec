#include "didodevo/data/orders/invoice.h"

#include <vector>

#include "didodevo/data/money.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/xbase/field_codec.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

orders::HeaderMoney INVOICE::ReadMoney() {
  orders::HeaderMoney m;
  m.cost = fieldGet("COST").number();
  m.rounding = fieldGet("ROUNDING").number();
  m.prevbal = fieldGet("PREVBAL").number();
  m.delivchg = fieldGet("DELIVCHG").number();
  m.stax = fieldGet("STAX").number();
  m.paid = fieldGet("PAID").number();
  m.bal = fieldGet("BAL").number();
  m.debit = fieldGet("DEBIT").number();
  m.completed = fieldGet("COMPLETED").logic();
  m.invminbp = fieldGet("INVMINBP").logic();
  m.ncrref = static_cast<int64_t>(fieldGet("NCRREF").number());
  return m;
}

bool PutMoneyColumns(xbase::DataServer& t, std::initializer_list<MoneyPut> puts) {
  auto same = [](const MoneyPut& p) { return runtime::ExactEqual(p.now, p.was); };
  // A value too wide for its column is put first, alone: refused, it is the
  // table's status and nothing else was written.
  for (const MoneyPut& p : puts) {
    const int pos = t.fieldPos(p.column);
    if (same(p) || pos <= 0 || !p.now.isNumber()) continue;
    if (!FitsColumn(t, p.column, p.now.number())) return t.fieldPut(pos, p.now);
  }
  std::vector<const MoneyPut*> written;
  for (const MoneyPut& p : puts) {
    if (same(p)) continue;
    if (t.fieldPut(p.column, p.now)) {
      written.push_back(&p);
      continue;
    }
    // Put back what went in before the refusal.
    const xbase::Status why = t.status();
    bool restored = true;
    for (const MoneyPut* w : written) restored = t.fieldPut(w->column, w->was) && restored;
    if (!restored) pel3dll::LogMessage("Totals Not Restored : " + why.message());
    return false;
  }
  return true;
}

bool INVOICE::WriteMoney(const orders::HeaderMoney& m) {
  const orders::HeaderMoney old = ReadMoney();
  using runtime::Value;
  const bool ok = PutMoneyColumns(*this, {{"COST", Value(m.cost), Value(old.cost)},
                                          {"ROUNDING", Value(m.rounding), Value(old.rounding)},
                                          {"PREVBAL", Value(m.prevbal), Value(old.prevbal)},
                                          {"STAX", Value(m.stax), Value(old.stax)},
                                          {"PAID", Value(m.paid), Value(old.paid)},
                                          {"BAL", Value(m.bal), Value(old.bal)},
                                          {"DEBIT", Value(m.debit), Value(old.debit)},
                                          {"COMPLETED", Value(m.completed), Value(old.completed)}});
  if (ok) writeOff_ = m.writeOff;
  return ok;
}

bool INVOICE::BALANCE(double nett, double /*paid*/, double rate, double minimum, bool /*flag*/) {
  orders::HeaderMoney m = ReadMoney();
  orders::Balance(m, nett, rate, minimum);
  return WriteMoney(m);
}

bool INVOICE::SETBALANCE(double nett, double paid, double rate, double minimum, bool /*flag*/) {
  orders::HeaderMoney m = ReadMoney();
  orders::SetBalance(m, nett, paid, rate, minimum);
  return WriteMoney(m);
}

bool INVOICE::SHOWNCR() { return fieldGet("NCRREF").number() != 0; }

bool INVOICE::SETEMAILFLAG(int64_t bits) {
  const auto word = static_cast<int64_t>(fieldGet("EMAILFLAG").number());
  return fieldPut("EMAILFLAG", static_cast<double>(word | bits));
}

std::string INVOICE::SHOWSTATUS() {
  if (!fieldGet("DELDATE").isEmpty()) return "Delivered";
  if (!fieldGet("DINDESP").isEmpty()) return "In Dispatch";
  if (!fieldGet("PRINTEDC").isEmpty()) return fieldGet("CUTFLAG").logic() ? "Processing" : "Into Production";
  return "Order Entry";
}

bool INVOICE::SHOWFACTORY() { return fieldGet("FACTORY").number() != 0; }

bool INVOICE::PAYMENTMODIFY(double amount) {
  orders::HeaderMoney m = ReadMoney();
  orders::PaymentModify(m, amount);
  return WriteMoney(m);
}

bool INVOICE::TOTALSET() {
  orders::HeaderMoney m = ReadMoney();
  orders::TotalSet(m);
  return WriteMoney(m);
}

bool INVOICE::TotalSetAt(double rate) {
  orders::HeaderMoney m = ReadMoney();
  orders::TotalSetAt(m, rate);
  return WriteMoney(m);
}

double INVOICE::DEBITNETT() { return orders::DebitNett(ReadMoney()); }
double INVOICE::DEBITGROSS() { return orders::DebitGross(ReadMoney()); }
double INVOICE::WRITEOFF() const { return writeOff_; }

namespace {

// An order as its paying account holds it: whose it is, the day it was
// invoiced (blank: booked) and its value by that measure. A remake is held
// as nothing, whatever its date.
struct AccountHold {
  double client = 0;
  runtime::Date printed;
  double value = 0;
  bool deleted = false;
};

template <class Get>
AccountHold HoldOf(Get get) {
  const auto number = [&get](const char* column) {
    const runtime::Value v = get(column);
    return v.isNumber() ? v.number() : 0.0;
  };
  AccountHold h;
  h.client = number("CLIENTREF");
  const runtime::Value printed = get("PRINTEDI");
  if (printed.isDate()) h.printed = printed.date();
  // A remake (an NCR's order) is made good to the client: it owes nothing
  // for it, booked or invoiced, however its items are costed.
  if (number("NCRREF") != 0) {
    h.value = 0;
    h.printed = runtime::Date();
  } else if (h.printed.isBlank()) {
    h.value = number("COST");
  } else {
    orders::HeaderMoney m;
    m.cost = number("COST");
    m.stax = number("STAX");
    m.delivchg = number("DELIVCHG");
    h.value = runtime::Round(orders::DebitGross(m), 2);
  }
  return h;
}

// An order's value, client or invoice date is written only with its
// account moved by it: the writer that moved the account vouches the value
// the account now holds for the order (orders::OrderValueMove and the
// invoice's booking). A new order starts as worth nothing; a deleted one is
// not judged.
//
// The paths that write them, each through a move that vouches:
// - COST, ROUNDING, STAX (the re-total, INVOICEBALANCE): an item saved or
//   deleted, a service added or deleted (one or in bulk), Balance Order,
//   the client's Balance Invoices and Balance To $0, Round To 5, Exclude
//   From Minimum, the delivery charge, a remake's re-total, an order
//   cancelled, a quote taken into an order, an order copied, the purge's
//   and the invoice run's re-totals (orders::OrderValueMove,
//   FollowOrderValue);
// - STAX by the write-off of TOTALSET (a payment within cents): the
//   allocation form, Change Allocation, a credit note, Speed Payments'
//   Post, a dishonour, the cash sale at the docket print
//   (accounts::AllocationService::SetCredit), Balance To $0's credit;
// - DELIVCHG: the delivery charge rules (SETORDERDELIVERYCHARGE,
//   ChangeDeliveryCharge, DELIVERYCHARGEADD) and the invoice run's charge;
//   Cancel Order takes it off with the goods, in the same change moving a
//   quote's charge to another live order of the quote (orders::CancelOrder,
//   each order's value settled by OrderValueMove); a quote's transfer
//   carries the quote's charge when no live order made from it carries it
//   (clients::TransferQuote, vouched with the order's booking);
// - PRINTEDI: the invoice run (accounts::BookInvoice), Change Invoice
//   Printed Date, Tag For Invoicing of a printed invoice
//   (orders::SetInvoiceDate, ChangeOrderDates);
// - CLIENTREF: Transfer Invoice (orders::TransferOrder), its client and
//   both accounts read from the order as held, never from the list's row;
// - the order deleted: the purge, its payments pass, its orders pass and
//   the finish of an older run's journal (production::PurgeAged,
//   orders::TakeOrderOffAccount, vouched 0); a payment whose amount its
//   lines do not all take stays, with the orders it paid, and an order
//   never invoiced with money paid on it stays, with its payments, both
//   named (PurgeCounts::unallocated). The Data Files browser's Delete button and
//   Delete All For vouch nothing: an order that weighs anything is refused.
// - the order recalled (the Data Files browser's Recall button and Recall
//   All): vouched by nothing, so one that weighs anything (value or
//   BAL) is refused "Not Recalled"; its lines, deleted with it, cannot
//   come back alone. A payment recalled whose allocation lines no longer
//   take its ALLOCATED is refused likewise (PAYMENT's rule, beside the
//   lines in didodevo/data/orders/delivery_base.cpp).
// - the paying account itself (no column of the order): the Address
//   page's Parent moves the client's money in the window's own change of
//   the client record (clients::ChangeParent joined to
//   peldll::TabDataWindow::savingChange), so a save refused as changed
//   elsewhere moves nothing.
// - an allocation (the allocation form's Save, a credit note's allocation,
//   Speed Payments' Post) and a contract's Import Orders judge the invoice
//   as held: deleted, transferred or its paying account changed since it
//   was listed is refused in words (accounts::AllocationService::Hold and
//   PayerRefusal, clients::ContractImportRefusal).
// - NCRREF (a remake, worth nothing to its client): set by the NCR form on
//   its remake; kept by Copy Order and by Transfer Item(s) to a new order
//   (items::CopiedHeaderResets); a remake's lines moved onto a charged
//   order, or charged lines onto a remake, move the account through the
//   re-total of both and are told (orders::TransferredText).
// The date moves (PRINTEDI) and the transfer take the order held in their
// change (orders::MoveInvoiceDate refuses one that is not), so a list row
// read before another workstation transferred the invoice, made its
// client's branch an account of its own or paid it moves the account the
// order has now, or is refused in words (a payment meanwhile).
// A refusal on any of them is a fault of the writer, not of the user.
std::string OrderAccountRule(const pel3dll::JudgedRecord& r) {
  xbase::Table& t = r.table;
  const AccountHold now = HoldOf([&t](const char* column) { return t.fieldGet(t.fieldPos(column)); });
  // Appended in this change and deleted again, or deleted before it and
  // still: nothing to judge.
  const bool wasDeleted = !r.before.empty() && r.before[0] == '*';
  if (wasDeleted && t.deleted()) return {};
  if (t.deleted() && r.before.empty()) return {};
  const auto before = [&](const char* column) {
    size_t at = 1;
    for (const xbase::FieldSpec& f : t.fields()) {
      const auto width = static_cast<size_t>(f.length);
      if (f.name == column)
        return at + width <= r.before.size() ? xbase::DecodeField(f, r.before.substr(at, width)) : runtime::Value();
      at += width;
    }
    return runtime::Value();
  };
  const runtime::Value order = t.fieldGet(t.fieldPos("ORDER"));
  const std::string number = runtime::NTrim(order.isNumber() ? order.number() : 0);
  if (t.deleted()) {
    // An order that goes takes what it weighs on its account with it: its
    // writer vouches 0 once the account holds nothing for it. One worth
    // nothing and owing nothing weighs nothing.
    if (r.vouched != nullptr && runtime::Round(*r.vouched, 2) == 0) return {};
    const runtime::Value bal = before("BAL");
    if (runtime::Round(HoldOf(before).value, 2) == 0 && runtime::Round(bal.isNumber() ? bal.number() : 0, 2) == 0)
      return {};
    return "Order " + number + " - Its Money Was Not Taken Off Its Account : Not Deleted";
  }
  if (wasDeleted) {
    // A recall brings back what the order weighs, which no account holds
    // since it went (its lines stay deleted): only one that weighs nothing
    // comes back unvouched.
    if (r.vouched != nullptr && runtime::Round(*r.vouched, 2) == runtime::Round(now.value, 2)) return {};
    const runtime::Value bal = t.fieldGet(t.fieldPos("BAL"));
    if (runtime::Round(now.value, 2) == 0 && runtime::Round(bal.isNumber() ? bal.number() : 0, 2) == 0) return {};
    return "Order " + number + " - Its Money Is Not On Its Account : Not Recalled";
  }
  AccountHold was{now.client, runtime::Date(), 0, false};
  if (!r.before.empty()) was = HoldOf(before);
  if (r.vouched != nullptr && runtime::Round(*r.vouched, 2) == runtime::Round(now.value, 2)) return {};
  if (r.vouched == nullptr && was.client == now.client && was.printed == now.printed &&
      runtime::Round(was.value, 2) == runtime::Round(now.value, 2))
    return {};
  return "Order " + number + " - Its Value Was Not Moved On Its Account : Not Saved";
}

[[maybe_unused]] const bool kOrderAccountRule = (pel3dll::SetCommitRule("INVOICE", OrderAccountRule), true);

}  // namespace

double INVOICE::BalanceAmount() {
  return HoldOf([this](const char* column) { return fieldGet(column); }).value;
}

}  // namespace didodevo
