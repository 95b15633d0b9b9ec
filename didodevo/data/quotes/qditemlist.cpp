/*
 * Works out what the quote item list shows for the current quote line: stock and station texts,
 * sizes, cost and volumes. Each stock method finds the product of PRODUCTREF afresh in one look-up
 * table, stock_, so its answer follows the line the list stands on. That look-up and station_ are
 * created on first use and then kept. A volume runs from VOLUME through VOLUMEPIECE and
 * QuoteVolumePiece to GETPIECEAREA. Of the methods here only BALANCE writes to the line.
 */
#include "didodevo/data/quotes/qditemlist.h"
#include "didodevo/data/column_number.h"

#include "didodevo/data/money.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/orders/named_lookups.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

#include <array>

namespace didodevo {

// The base is built deferred, so that the table is opened once, by Init in this body. The order
// can be set only after that, and only when the open succeeded.
QDITEMLIST::QDITEMLIST(const peldll::OpenArgs& args) : QDELIVERY(peldll::DeferOpen{}) {
  Init(args);
  if (isOpen()) (void)setOrder("QDQORDER");
}

// Neither opens the table nor sets an order; a derived class has to do both in its own
// constructor.
QDITEMLIST::QDITEMLIST(peldll::DeferOpen d) : QDELIVERY(d) {}

// Defined here because the header only declares the two look-up classes, and unique_ptr needs the
// complete types to delete them.
QDITEMLIST::~QDITEMLIST() = default;

bool QDITEMLIST::BALANCE(double nett, double addedServices) {
  bool ok = true;
  if (addedServices != 0) ok = fieldPut("SERVICES", runtime::Value(Cents(Num(*this, "SERVICES") + addedServices)));
  if (ok && nett >= 0) ok = fieldPut("NETT", runtime::Value(Cents(nett)));
  // Reads both fields back, so DEBIT also covers an amount that was left unchanged above.
  return ok && fieldPut("DEBIT", runtime::Value(Cents(Num(*this, "NETT") + Num(*this, "SERVICES"))));
}

std::string QDITEMLIST::SHOWSTOCK() {
  const double product = Num(*this, "PRODUCTREF");
  if (product == 0) return "Non Stock Item";
  if (!stock_) stock_ = std::make_unique<STOCKLOOKUP>();
  return stock_->STOCKDISPLAYSEEK(product, false, Num(*this, "TOUGHSTAT") != 0);
}

// The pointer belongs to stock_ and is shared: the next stock call may move it to another record,
// so use it at once.
STOCKLOOKUP* QDITEMLIST::Stock() {
  const double product = Num(*this, "PRODUCTREF");
  if (product == 0) return nullptr;
  if (!stock_) stock_ = std::make_unique<STOCKLOOKUP>();
  return stock_->seek(runtime::Value(product)) && !stock_->eof() ? stock_.get() : nullptr;
}

double QDITEMLIST::STOCKTHICKMM() {
  STOCKLOOKUP* s = Stock();
  return s ? Num(*s, "THICK") : 0;
}

bool QDITEMLIST::DETECTLAMI() {
  STOCKLOOKUP* s = Stock();
  // An empty Value is not text, so a line without stock counts as not laminated.
  const runtime::Value product = s ? s->fieldGet("PRODUCT") : runtime::Value();
  return product.isText() && orders::IsLami(product.text());
}

const runtime::Array& ASTAMPPOSITION() {
  static runtime::Array choices;
  if (choices.empty()) choices = pel3dll::TableExpand("Stamp Position", 2);
  return choices;
}

double GETPIECEAREA(double length, double width) {
  if (length == 0 || width == 0) return 0;
  // Millimetres to square metres: 1200 x 800 gives 0.96.
  return runtime::Round(length * width / 1000000.0, 6);
}

double QuoteVolumePiece(double length, double width, int stockType, int prodType) {
  if (stockType == 1 || stockType == 5) return GETPIECEAREA(length, width);
  if (stockType == 4) {
    // Rounded to centimetres before the sold-as rule: a length of 6000 is 6 metres, or (6 - 2) / 2
    // = 2 when prodType is 1.
    const double metres = runtime::Round(length / 1000.0, 2);
    return prodType == 1 ? (metres - 2) / 2 : metres;
  }
  return 1;
}

std::string QDITEMLIST::STOCKTHICKGET(xbase::DataServer& settings) {
  std::array<double, 4> limits{};
  for (int i = 0; i < 4; ++i) limits[static_cast<size_t>(i)] = Num(settings, "SWID" + std::to_string(i + 1));
  return orders::ThickBand(STOCKTHICKMM(), limits);
}

runtime::Value QDITEMLIST::STOCKFIELD(std::string_view column) {
  if (STOCKLOOKUP* s = Stock()) return s->fieldGet(column);
  // Stock() returns before creating the look-up when the line has no product, so it may still be
  // missing here.
  if (!stock_) stock_ = std::make_unique<STOCKLOOKUP>();
  // Past the end: the empty value of the column's type.
  (void)stock_->seek(runtime::Value(-1.0));
  const runtime::Value v = stock_->fieldGet(column);
  if (v.isNumber()) return runtime::Value(0.0);
  if (v.isLogic()) return runtime::Value(false);
  if (v.isDate()) return runtime::Value(runtime::Date());
  return runtime::Value(std::string());
}

std::string QDITEMLIST::SHOWSTATION(std::string_view itemColumn) {
  const double n = Num(*this, itemColumn);
  if (n == 0) return "Nil";
  if (!station_) station_ = std::make_unique<orders::StationLookup>();
  if (!station_->Seek(n)) return "Nil";
  const runtime::Value d = station_->Column(n, "DESCRIPT");
  return d.isText() ? d.text() : "Nil";
}

runtime::Value QDITEMLIST::STATIONFIELDINT(double station, std::string_view stationColumn) {
  if (!station_) station_ = std::make_unique<orders::StationLookup>();
  return station_->Column(station, stationColumn);
}

std::string QDITEMLIST::SHOWSTAMPPOSITION() {
  const double pos = Num(*this, "STAMPPOS");
  if (pos == 0) return "";
  return pel3dll::TableGetScan(ASTAMPPOSITION(), pos, 1);
}

int QDITEMLIST::STOCKTYPE() {
  STOCKLOOKUP* s = Stock();
  return s ? static_cast<int>(Num(*s, "TYPE")) : 0;
}

// Without stock both codes are 0, which makes the measure 1 and VOLUME the plain number of pieces.
double QDITEMLIST::VOLUMEPIECE() {
  STOCKLOOKUP* s = Stock();
  const int type = s ? static_cast<int>(Num(*s, "TYPE")) : 0;
  const int prodType = s ? static_cast<int>(Num(*s, "PRODTYPE")) : 0;
  return QuoteVolumePiece(Num(*this, "LENGTH"), Num(*this, "WIDTH"), type, prodType);
}

double QDITEMLIST::VOLUME() { return runtime::Round(VOLUMEPIECE() * Num(*this, "PIECES"), 4); }

std::string QDITEMLIST::SIZESTRING() {
  return orders::ShowSize(static_cast<int>(Num(*this, "LENGTH")), static_cast<int>(Num(*this, "WIDTH")));
}

std::string QDITEMLIST::SHOWCUTSIZE() {
  return orders::ShowCutSize(static_cast<int>(Num(*this, "LENGTH")), static_cast<int>(Num(*this, "WIDTH")),
                             static_cast<int>(Num(*this, "OLENGTH")), static_cast<int>(Num(*this, "OWIDTH")));
}

double QDITEMLIST::SHOWCOST() { return orders::ShowCost(Num(*this, "COST"), Num(*this, "DISCOUNT")); }

}  // namespace didodevo
