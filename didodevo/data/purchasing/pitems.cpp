/*
 * Computes the money, size text and unit names of purchase lines, and reads each line's stock item
 * and container for display. The free functions hold the rules on plain values, and PITEMS applies
 * them to the current record. PITEMSLIST owns the stock and container tables and follows them by
 * relation, while its product getters seek the stock item themselves.
 */
#include "didodevo/data/purchasing/pitems.h"

#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/weight.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

using runtime::Value;

PurchaseLineMoney PurchaseLineBalance(double credit, double services, double gstRate) {
  PurchaseLineMoney m;
  m.services = services;
  m.credit = credit;
  const double goods = credit + services;
  // Credit 100 and services 50 at rate 10 give goods 150, tax 15 and total 165; nothing is rounded
  // here.
  m.tax = (goods == 0 || gstRate == 0) ? 0 : goods * gstRate / 100;
  m.total = goods + m.tax;
  return m;
}

std::string PurchaseLineSize(double length, double width) {
  // Fractions are cut off before the zero tests, so a length of 0.5 counts as no length, and
  // 1200.9 by 800 reads "1200 x  800".
  const long l = static_cast<long>(length);
  const long w = static_cast<long>(width);
  if (l == 0) return " ";
  if (w == 0) return runtime::Str(static_cast<double>(l), 4);
  return runtime::Str(static_cast<double>(l), 4) + " x " + runtime::Str(static_cast<double>(w), 4);
}

std::string PurchaseLineUnit(double unit) {
  static const char* const kUnits[] = {"Sheets", "Units", "Lengths", "Kilos"};
  const long u = static_cast<long>(unit);
  // The comparison with the uncut value rejects fractional codes: 2.5 gives an empty name, not
  // "Units".
  return u >= 1 && u <= 4 && u == unit ? kUnits[u - 1] : std::string();
}

bool PITEMS::BALANCE(double credit, double services) {
  // The puts are chained, so the first refused column skips those after it and makes the result
  // false.
  const PurchaseLineMoney m = PurchaseLineBalance(credit, services, fieldGet("GSTRATE").number());
  return fieldPut("SERVICES", Value(m.services)) && fieldPut("CREDIT", Value(m.credit)) &&
         fieldPut("GSTCR", Value(m.tax)) && fieldPut("ITOTAL", Value(m.total));
}

std::string PITEMS::SHOWUNITS() { return PurchaseLineUnit(fieldGet("UNIT").number()); }

std::string PITEMS::SIZESTRING() { return PurchaseLineSize(fieldGet("LENGTH").number(), fieldGet("WIDTH").number()); }

PITEMSLIST::PITEMSLIST(const peldll::OpenArgs& args) : PITEMS(peldll::DeferOpen{}) {
  Init(args);
  stock_ = std::make_unique<STOCKLOOKUP>();
  container_ = std::make_unique<CONTAINER>();
  if (!isOpen()) return;
  if (stock_->isOpen()) (void)table().setRelation(stock_->table(), "productref");
  // The relation looks containers up by reference, so it is made only once the order "CTNCREF" is
  // set.
  if (container_->isOpen() && container_->setOrder("CTNCREF")) {
    (void)table().setRelation(container_->table(), "containref");
  }
  goTop();
}

PITEMSLIST::~PITEMSLIST() {
  // Both relations refer to tables owned by this object and must go before those tables do.
  table().clearRelations();
  stock_.reset();
  container_.reset();
}

// Moves the shared stock table to the line's product, so callers may read stock_ fields only after
// it returns true. A product of 0 means none and is not sought.
bool PITEMSLIST::SeekStock() {
  const double product = fieldGet("PRODUCTREF").number();
  return product != 0 && stock_->isOpen() && stock_->seek(Value(product)) && !stock_->eof();
}

std::string PITEMSLIST::SHOWSTOCK() {
  if (fieldGet("PRODUCTREF").number() == 0) return std::string();
  return stock_->isOpen() ? stock_->STOCKDISPLAY() : std::string("n/a");
}

std::string PITEMSLIST::STOCKTHICKGET(peldll::TableObject& settings) {
  if (fieldGet("PRODUCTREF").number() == 0) return " ";
  const double thick = SeekStock() ? stock_->fieldGet("THICK").number() : 0;
  auto limit = [&](const char* name) { return settings.fieldGet(name).number(); };
  // Each limit belongs to the lower band: with SWID1 at 4 and SWID2 at 6, a thickness of 6 gives
  // "2" and 6.1 gives "3". The tests run in sequence, so the limits need to ascend.
  if (thick <= limit("SWID1")) return "1";
  if (thick <= limit("SWID2")) return "2";
  if (thick <= limit("SWID3")) return "3";
  if (thick <= limit("SWID4")) return "4";
  return "5";
}

int PITEMSLIST::CORVANREF() { return SeekStock() ? static_cast<int>(stock_->fieldGet("CORVANREF").number()) : 0; }

std::string PITEMSLIST::SUPPLIERCODE() {
  return SeekStock() ? runtime::AllTrim(stock_->fieldGet("PILKS").text()) : std::string();
}

double PITEMSLIST::STOCKTHICK() { return SeekStock() ? stock_->fieldGet("THICK").number() : 0; }

std::string PITEMSLIST::SHOWCONTAINER() {
  if (fieldGet("CONTAINREF").number() == 0 || !container_->isOpen() || container_->eof()) return std::string();
  return container_->fieldGet("NUMBER").text();
}

double PITEMSLIST::SHOWWEIGHT() {
  if (!SeekStock()) return 0;
  // Length and width are divided from millimetres to metres: 2000 by 1000 with a quantity of 3
  // gives 2 x 1 x 3 = 6.00.
  const double area = runtime::Round(
      fieldGet("LENGTH").number() / 1000 * fieldGet("WIDTH").number() / 1000 * fieldGet("QUANT").number(), 2);
  return pel3dll::WeightCalc(area, STOCKTHICK());
}

}  // namespace didodevo
