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

DELIVERYLIST::DELIVERYLIST(const peldll::OpenArgs& args) : DELIVERY(peldll::DeferOpen{}) {
  Init(args);
  stock_ = std::make_unique<orders::NamedTable>("STOCK.dbf");
}

DELIVERYLIST::~DELIVERYLIST() = default;

orders::NamedTable& DELIVERYLIST::Stock() {
  const double ref = fieldGet("PRODUCTREF").number();
  if (ref == 0) {
    stock_->Leave();
  } else if (!stock_->OnRecord() || stock_->Number("PRODUCTREF") != ref) {
    (void)stock_->Find("PPRODREF", "PRODUCTREF", ref);
  }
  return *stock_;
}

std::string DELIVERYLIST::STOCKTHICKGET(xbase::DataServer& settings) {
  std::array<double, 4> limits{};
  for (int i = 0; i < 4; ++i) limits[i] = settings.fieldGet("SWID" + std::to_string(i + 1)).number();
  return orders::ThickBand(Stock().Number("THICK"), limits);
}

bool DELIVERYLIST::DETECTLAMI() { return orders::IsLami(Stock().Text("PRODUCT")); }

double DELIVERYLIST::VOLUMEPIECE() {
  return orders::VolumePiece(Int(*this, "LENGTH"), Int(*this, "WIDTH"), static_cast<int>(Stock().Number("TYPE")));
}

double DELIVERYLIST::VOLUME() { return runtime::Round(VOLUMEPIECE() * Int(*this, "PIECES"), 4); }

std::string DELIVERYLIST::SIZESTRING() { return orders::SizeString(Int(*this, "LENGTH"), Int(*this, "WIDTH")); }

std::string DELIVERYLIST::SIZECUTSTRING() {
  return orders::SizeCutString(Int(*this, "LENGTH"), Int(*this, "WIDTH"), Int(*this, "OLENGTH"), Int(*this, "OWIDTH"));
}

std::string DELIVERYLIST::DISPLAYSIZE() { return " - " + SIZESTRING(); }

}  // namespace didodevo
