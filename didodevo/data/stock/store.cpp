#include "didodevo/data/stock/store.h"

#include <ctime>

#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"

namespace didodevo {

std::string TimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

std::string STORE::MoveTypeText(int moveType) {
  switch (moveType) {
    case kMoveIn:
      return "In";
    case kMoveOut:
      return "Out";
    case kMoveTake:
      return "Stock Take";
    case kMoveCut:
      return "Cut";
    default:
      return "Breakage";
  }
}

std::string STORE::SHOWREASON() { return MoveTypeText(static_cast<int>(fieldGet("MOVETYPE").number())); }

STOREBASE::STOREBASE(const peldll::OpenArgs& args) : STORE(peldll::DeferOpen{}) {
  Init(args);
  if (isOpen() && setOrder("ITEMMOVE")) goTop();
  level_ = std::make_unique<STOCKLEVEL>();
  sizes_ = std::make_unique<STOCKSIZE>();
}

STOREBASE::~STOREBASE() = default;

bool STOREBASE::RECORDADD(int moveType, const Movement& m, double payNo, pel3dll::ScopedChange* within) {
  if (!isOpen() || eof()) return false;
  const runtime::Date date = m.date.isBlank() ? runtime::Date::Today() : m.date;
  const std::string time = !m.time.empty() ? m.time : TimeOfDay();
  const std::pair<const char*, runtime::Value> values[] = {
      {"PAY_NO", runtime::Value(payNo)},
      {"MOVEDATE", runtime::Value(date)},
      {"MOVETIME", runtime::Value(time)},
      {"PRODUCTREF", runtime::Value(m.productRef)},
      {"ITEMCODE", runtime::Value(m.itemCode)},
      {"MOVETYPE", runtime::Value(static_cast<double>(moveType))},
      {"STATIONREF", runtime::Value(m.stationRef)},
      {"QUANTITY", runtime::Value(m.quantity)},
      {"STOCKRATE", runtime::Value(m.stockRate)},
      {"ORDER", runtime::Value(m.order)},
      {"PREFNUM", runtime::Value(m.poNumber)},
      {"PRODBATCH", runtime::Value(m.prodBatch)},
  };
  for (const auto& [field, value] : values) {
    if (!fieldPut(field, value)) return within != nullptr && within->wrote(false, *this);
  }
  return SETLEVEL(within);
}

bool STOREBASE::RECORDADDPO(double productRef, double itemCode, double quantity, double unitCost, double poNumber,
                            double payNo) {
  return RECORDADD(kMoveIn, {productRef, itemCode, 0, quantity, unitCost, 0, poNumber, 0, {}, {}}, payNo);
}

bool STOREBASE::RECORDADDOUT(double productRef, double itemCode, double stationRef, double quantity, double rate,
                             double order, double prodBatch, double payNo, pel3dll::ScopedChange* within) {
  return RECORDADD(kMoveOut, {productRef, itemCode, stationRef, quantity, rate, order, 0, prodBatch, {}, {}}, payNo,
                   within);
}

bool STOREBASE::RECORDADDTAKE(double productRef, double itemCode, double stationRef, double quantity, double rate,
                              double order, runtime::Date date, double payNo) {
  Movement m{productRef, itemCode, stationRef, quantity, rate, order, 0, 0, date, {}};
  if (!date.isBlank() && date != runtime::Date::Today()) m.time = "23:59:00";
  return RECORDADD(kMoveTake, m, payNo);
}

bool STOREBASE::RECORDADDCUT(double productRef, double itemCode, double stationRef, double quantity, double rate,
                             double order, double prodBatch, double payNo) {
  return RECORDADD(kMoveCut, {productRef, itemCode, stationRef, quantity, rate, order, 0, prodBatch, {}, {}}, payNo);
}

bool STOREBASE::RECORDADDBREAK(double productRef, double itemCode, double stationRef, double quantity, double rate,
                               double prodBatch, double payNo) {
  return RECORDADD(kMoveBreak, {productRef, itemCode, stationRef, quantity, rate, 0, 0, prodBatch, {}, {}}, payNo);
}

bool STOREBASE::SETLEVEL(pel3dll::ScopedChange* within) {
  if (!isOpen() || eof()) return false;
  return level_->ADDLEVEL(fieldGet("PRODUCTREF").number(), fieldGet("ITEMCODE").number(),
                          static_cast<int>(fieldGet("MOVETYPE").number()), fieldGet("QUANTITY").number(),
                          fieldGet("MOVEDATE").date(), fieldGet("MOVETIME").text(), *sizes_, within);
}

STORES::STORES(const peldll::OpenArgs& args) : STORE(peldll::DeferOpen{}) { Init(args); }

STORES::~STORES() = default;

bool STORES::FindSize() {
  if (!isOpen() || eof()) return false;
  if (!sizes_) {
    sizes_ = std::make_unique<STOCKSIZE>();
    (void)sizes_->setOrder("ITEMCODE");
  }
  const double itemCode = fieldGet("ITEMCODE").number();
  return sizes_->isOpen() && itemCode != 0 && sizes_->seek(runtime::Value(itemCode));
}

double STORES::SHOWHEIGHT() { return FindSize() ? sizes_->fieldGet("HEIGHT").number() : 0; }
double STORES::SHOWWIDTH() { return FindSize() ? sizes_->fieldGet("WIDTH").number() : 0; }
double STORES::SHOWLENGTH() { return FindSize() ? sizes_->fieldGet("LENGTH").number() : 0; }

double STORES::SHOWVOLUME() {
  if (!FindSize()) return 0;
  const double quantity = fieldGet("QUANTITY").number();
  const double area = sizes_->GETAREA();
  if (area != 0) return quantity * area;
  const double length = sizes_->fieldGet("LENGTH").number();
  return length != 0 ? quantity * length / 1000.0 : 0;
}

std::string STORES::SHOWSTOCK() {
  if (!FindSize()) return "Not Found";
  if (!stock_) stock_ = std::make_unique<STOCKLOOKUP>();
  const std::string text = stock_->STOCKDISPLAYSEEK(sizes_->fieldGet("PRODUCTREF").number());
  return text == "n/a" ? "Not Found" : text;
}

}  // namespace didodevo
