#include "didodevo/data/orders/delivery_base.h"

#include "didodevo/data/orders/invoice.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {
int Int(xbase::DataServer& t, const char* name) { return static_cast<int>(t.fieldGet(name).number()); }
}  // namespace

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
  bool ok = true;
  auto put = [&](const char* name, double now, double was) {
    if (ok && now != was) ok = fieldPut(name, now);
  };
  put("NETT", m.nett, old.nett);
  put("DEBIT", m.debit, old.debit);
  put("SERVICES", m.services, old.services);
  put("CREDIT", m.credit, old.credit);
  return ok;
}

bool DELIVERY::BALANCE(double nett, double credit, double servicesChange) {
  orders::ItemMoney m = ReadMoney();
  orders::ItemBalance(m, nett, credit, servicesChange);
  return WriteMoney(m);
}

bool DELIVERY::PAYBALANCE(std::optional<double> credit, INVOICE* order) {
  orders::ItemMoney m = ReadMoney();
  const double change = orders::ItemPayBalance(m, credit);
  if (!WriteMoney(m)) return false;
  return order == nullptr || order->PAYMENTMODIFY(change);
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

}  // namespace didodevo
