#include "didodevo/data/orders/delivery_base.h"

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

orders::ItemMoney DELIVERY::ReadMoney() {
  orders::ItemMoney m;
  m.trantype = Int(*this, "TRANTYPE");
  m.nett = fieldGet("NETT").number();
  m.services = fieldGet("SERVICES").number();
  m.debit = fieldGet("DEBIT").number();
  m.credit = fieldGet("CREDIT").number();
  return m;
}

bool DELIVERY::WriteMoney(const orders::ItemMoney& m) {
  const orders::ItemMoney old = ReadMoney();
  using runtime::Value;
  return PutMoneyColumns(*this, {{"NETT", Value(m.nett), Value(old.nett)},
                                 {"DEBIT", Value(m.debit), Value(old.debit)},
                                 {"SERVICES", Value(m.services), Value(old.services)},
                                 {"CREDIT", Value(m.credit), Value(old.credit)}});
}

bool DELIVERY::BALANCE(double nett, double credit, double servicesChange) {
  orders::ItemMoney m = ReadMoney();
  orders::ItemBalance(m, nett, credit, servicesChange);
  return WriteMoney(m);
}

bool DELIVERY::PAYBALANCE(std::optional<double> credit, INVOICE* order, pel3dll::ScopedChange* within) {
  // The line and the header as one change: the header refused, the line
  // keeps its credit.
  pel3dll::ScopedChange change(within, nullptr);
  change.lock(*this, pel3dll::Rank::kItem);
  if (order) change.lock(*order, pel3dll::Rank::kHeader);
  if (!change) return false;
  orders::ItemMoney m = ReadMoney();
  const double paid = orders::ItemPayBalance(m, credit);
  if (!change.wrote(WriteMoney(m), *this)) return false;
  if (order && !change.wrote(order->PAYMENTMODIFY(paid), *order)) return false;
  return change.commit();
}

int DELIVERY::PRODUCTIONPIECES(bool all) {
  return orders::ProductionPieces(Int(*this, "PIECES"), Int(*this, "PIECESRB"), all);
}

bool DELIVERY::REBALANCE(double nett, double credit, double services) {
  orders::ItemMoney m = ReadMoney();
  orders::ItemRebalance(m, nett, credit, services);
  return WriteMoney(m);
}

double DELIVERY::SHOWCOST() { return orders::ShowCost(fieldGet("COST").number(), fieldGet("DISCOUNT").number()); }

std::string DELIVERY::SHOWSIZE() { return orders::ShowSize(Int(*this, "LENGTH"), Int(*this, "WIDTH")); }

std::string DELIVERY::SHOWCUTSIZE() {
  return orders::ShowCutSize(Int(*this, "LENGTH"), Int(*this, "WIDTH"), Int(*this, "OLENGTH"), Int(*this, "OWIDTH"));
}

bool DELIVERY::ISMERCH() { return Int(*this, "TRANTYPE") == orders::kOrderGoods; }

bool DELIVERY::ISMERCHCONTRACT() {
  const int t = Int(*this, "TRANTYPE");
  return t == orders::kOrderGoods || t == orders::kContractGoods;
}

namespace {

// What the live allocation lines of payment payRef take; none when the
// lines cannot be read.
std::optional<double> AllocatedOnLines(double payRef) {
  DELIVERY rows;
  if (!rows.isOpen() || !rows.setOrder("DPAYREF")) return std::nullopt;
  double sum = 0;
  for (bool on = rows.seek(runtime::Value(payRef)); on && !rows.eof() && Num(rows, "PAYREF") == payRef;
       on = rows.skip(1))
    if (!rows.deleted()) sum += Num(rows, "CREDIT");
  if (!pel3dll::WalkFailureText(rows).empty()) return std::nullopt;
  return runtime::Round(sum, 2);
}

// A payment recalled pays again the allocation lines that stand for it:
// deleted alone, its lines still take what its ALLOCATED says and it comes
// back; once they went too (the purge takes them with it) it would name
// money no line holds, and stays deleted. One that allocated nothing comes
// back. Every other write passes.
std::string PaymentRecallRule(const pel3dll::JudgedRecord& r) {
  xbase::Table& t = r.table;
  if (r.before.empty() || r.before[0] != '*' || t.deleted()) return {};
  const runtime::Value allocated = t.fieldGet(t.fieldPos("ALLOCATED"));
  const double named = runtime::Round(allocated.isNumber() ? allocated.number() : 0, 2);
  if (named == 0) return {};
  const runtime::Value payref = t.fieldGet(t.fieldPos("PAYREF"));
  const double payRef = payref.isNumber() ? payref.number() : 0;
  if (AllocatedOnLines(payRef) == named) return {};
  return "Payment " + runtime::NTrim(payRef) + " - Its Allocation Lines Went With It : Not Recalled";
}

[[maybe_unused]] const bool kPaymentRecallRule = (pel3dll::SetCommitRule("PAYMENT", PaymentRecallRule), true);

}  // namespace

}  // namespace didodevo
