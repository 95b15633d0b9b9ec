#include "didodevo/data/orders/delivery_list.h"

#include <algorithm>
#include <cmath>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/weight.h"
#include "helpers/pel3dll/web_record.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

DELIVERYLIST::DELIVERYLIST(const peldll::OpenArgs& args) : DELIVERY(peldll::DeferOpen{}) {
  Init(args);
  OpenLookups();
}

DELIVERYLIST::DELIVERYLIST(peldll::DeferOpen d) : DELIVERY(d) {}

void DELIVERYLIST::OpenLookups() {
  stock_ = std::make_unique<STOCKLOOKUP>();
  station_ = std::make_unique<orders::StationLookup>();
}

DELIVERYLIST::~DELIVERYLIST() = default;

STOCKLOOKUP& DELIVERYLIST::Stock() { return orders::StockOf(*stock_, Num(*this, "PRODUCTREF")); }

// --- stock texts

std::string DELIVERYLIST::SHOWSTOCK() {
  if (Num(*this, "PRODUCTREF") == 0) {
    if (Num(*this, "PAYREF") > 0)
      return runtime::DTOC(fieldGet("DELDATE").date()) + "; Ref : " + runtime::NTrim(Num(*this, "PAYREF"));
    return "Non Stock Item";
  }
  return STOCKDISPLAY(false, Num(*this, "TOUGHSTAT") != 0, false, false);
}

std::string DELIVERYLIST::SHOWSTOCKLAST() {
  if (Num(*this, "PRODUCTREF") == 0) return SHOWSTOCK();
  return STOCKDISPLAY(false, Num(*this, "TOUGHSTAT") != 0, true, false);
}

std::string DELIVERYLIST::SHOWSTOCKRAW() {
  if (Num(*this, "PRODUCTREF") == 0) {
    if (Num(*this, "PAYREF") > 0) return SHOWSTOCK();
    return "Adjustment";
  }
  return STOCKDISPLAY(false, false, false, false);
}

std::string DELIVERYLIST::SHOWSTOCKOP4() {
  if (Num(*this, "PRODUCTREF") == 0) return "Adjustment";
  const std::string code = Stock().fieldGet("OPIDCODE").text();
  if (!runtime::AllTrim(code).empty()) return code;
  return STOCKDISPLAY(false, Num(*this, "TOUGHSTAT") != 0, false, false);
}

std::string DELIVERYLIST::SHOWSTOCKNAME(double toughStation) {
  if (Num(*this, "PRODUCTREF") == 0) return "Non Stock Item";
  return STOCKDISPLAY(true, toughStation != 0, false, false);
}

std::string DELIVERYLIST::STOCKDISPLAY(bool noThickness, bool toughened, bool thicknessAfter, bool withCode) {
  return Stock().STOCKDISPLAY(noThickness, toughened, thicknessAfter, withCode);
}

// --- stock columns

runtime::Value DELIVERYLIST::STOCKFIELD(std::string_view column) {
  // Past the end: the blank of the column's type.
  STOCKLOOKUP& s = Stock();
  return s.isOpen() ? s.fieldGet(column) : runtime::Value();
}

int DELIVERYLIST::STOCKTYPE() { return static_cast<int>(STOCKFIELD("TYPE").number()); }
int DELIVERYLIST::STOCKPRODTYPE() { return static_cast<int>(STOCKFIELD("PRODTYPE").number()); }
int DELIVERYLIST::STOCKSTATUS() { return static_cast<int>(STOCKFIELD("PSTATUS").number()); }
int DELIVERYLIST::STOCKDEPARTMENT() { return static_cast<int>(STOCKFIELD("DEPART").number()); }
int DELIVERYLIST::STOCKCORVANREF() { return static_cast<int>(STOCKFIELD("CORVANREF").number()); }
double DELIVERYLIST::STOCKPURCHASE() { return STOCKFIELD("PURCHASE").number(); }
double DELIVERYLIST::STOCKTHICKMM() { return STOCKFIELD("THICK").number(); }
bool DELIVERYLIST::STOCKOPTIMISE() { return STOCKFIELD("OPTIMISE").logic(); }
bool DELIVERYLIST::STOCKCONSOLIDATEDCOST() { return STOCKFIELD("CONSOLCOST").logic(); }
bool DELIVERYLIST::STOCKEXCOUNT() { return STOCKFIELD("LEXCOUNT").logic(); }
bool DELIVERYLIST::STOCKCOUNT() { return !STOCKEXCOUNT(); }

int DELIVERYLIST::OPTIMISEPRODREF() {
  const int opt = static_cast<int>(STOCKFIELD("OPTREF").number());
  return opt != 0 ? opt : static_cast<int>(STOCKFIELD("PRODUCTREF").number());
}

int DELIVERYLIST::CUTTINGSTATIONREF() {
  const int tough = static_cast<int>(STOCKFIELD("STATIONT").number());
  if (Num(*this, "TOUGHSTAT") != 0 && tough != 0) return tough;
  return static_cast<int>(STOCKFIELD("STATIONREF").number());
}

std::string DELIVERYLIST::SHOWSTOCKPCUTFAMILY() {
  if (Num(*this, "PRODUCTREF") == 0) return "";
  return runtime::AllTrim(STOCKFIELD("PCUTFAM").text());
}

bool DELIVERYLIST::DETECTLAMI() { return orders::IsLami(Stock().fieldGet("PRODUCT").text()); }

std::string DELIVERYLIST::STOCKTHICKGET(xbase::DataServer& settings) {
  std::array<double, 4> limits{};
  for (int i = 0; i < 4; ++i) limits[i] = settings.fieldGet("SWID" + std::to_string(i + 1)).number();
  return orders::ThickBand(Stock().fieldGet("THICK").number(), limits);
}

// --- stations

runtime::Value DELIVERYLIST::STATIONFIELD(std::string_view itemColumn, std::string_view stationColumn) {
  return station_->Column(Num(*this, itemColumn), stationColumn);
}

runtime::Value DELIVERYLIST::STATIONFIELDINT(double station, std::string_view stationColumn) {
  return station_->Column(station, stationColumn);
}

int DELIVERYLIST::STATIONSEQUENCE(std::string_view itemColumn) {
  return static_cast<int>(STATIONFIELD(itemColumn, "STATSEQ").number());
}
int DELIVERYLIST::STATIONOPTIMISE(std::string_view itemColumn) {
  return static_cast<int>(STATIONFIELD(itemColumn, "OPTIMISER").number());
}
int DELIVERYLIST::STATIONSUPPLIER(std::string_view itemColumn) {
  return static_cast<int>(STATIONFIELD(itemColumn, "SREFNUM").number());
}

std::string DELIVERYLIST::STATIONNAME(std::string_view itemColumn) {
  if (!station_->Seek(Num(*this, itemColumn))) return " ";
  return station_->Text("DESCRIPT");
}

std::string DELIVERYLIST::SHOWSTATIONNAME(double station) {
  if (!station_->Find("reference", "STATIONREF", station)) return "Station Not Found";
  return station_->Text("DESCRIPT");
}

bool DELIVERYLIST::STATIONAUTOIN(double station) {
  if (!station_->Seek(station)) return false;
  return station_->Logic("LMOVEMENT") && station_->Logic("LMONIN");
}

std::string DELIVERYLIST::SHOWSTATION(std::string_view itemColumn) {
  if (Num(*this, "PAYREF") != 0) return " ";
  if (!fieldGet("DELDATE").isEmpty()) return runtime::Upper(itemColumn) == "STATCURR" ? "Delivered" : " ";
  if (!station_->Seek(Num(*this, itemColumn))) return " ";
  return station_->Text("DESCRIPT");
}

std::string DELIVERYLIST::SHOWNEXTSTATION() {
  if (!fieldGet("DELDATE").isEmpty()) return "";
  if (!station_->Seek(Num(*this, "STATNEXT"))) return " ";
  return station_->Text("RACKNAME");
}

std::vector<std::pair<std::string, int>> DELIVERYLIST::STATIONLETTERS() {
  std::vector<std::pair<std::string, int>> out;
  for (const char* column : {"CUTSTAT", "TOUGHSTAT", "ASSEMSTAT", "DESSTAT"}) {
    if (station_->Seek(Num(*this, column)))
      out.emplace_back(station_->Text("LABELLET"), static_cast<int>(station_->Number("STATSEQ")));
  }
  return out;
}

int DELIVERYLIST::STATIONDAYCAPACITY(double station, const std::array<double, 4>& bandLimits) {
  if (!station_->Seek(station)) return 0;
  const double t = STOCKTHICKMM();
  int band = 5;
  for (int n = 0; n < 4; ++n)
    if (t <= bandLimits[n]) {
      band = n + 1;
      break;
    }
  const auto rate = static_cast<long>(station_->Number("UPD" + std::to_string(band)));
  double hours = station_->Number("SHIFTHOURS");
  if (hours == 0) hours = 6;
  auto shifts = static_cast<long>(station_->Number("SHIFTDAY"));
  if (shifts == 0) shifts = 1;
  const auto cap = static_cast<long>(station_->Number("LEADMAX"));
  const double time = cap == 0 ? hours * shifts : std::min(hours * shifts, static_cast<double>(cap));
  return static_cast<int>(time * rate);
}

std::string DELIVERYLIST::STATIONCUTTINGLABELFILE() {
  if (!station_->Seek(Num(*this, "CUTSTAT"))) return "replabel";
  auto file = [&](const char* column) { return runtime::AllTrim(station_->Text(column)); };
  if (Num(*this, "ASSEMSTAT") != 0 && !file("LABELFILEA").empty()) return file("LABELFILEA");
  if (Num(*this, "TOUGHSTAT") != 0 && !file("LABELFILET").empty()) return file("LABELFILET");
  if (!file("LABELFILEC").empty()) return file("LABELFILEC");
  return "replabel";
}

std::string DELIVERYLIST::STATIONASSEMBLYLABELFILE() {
  if (!station_->Seek(Num(*this, "ASSEMSTAT"))) return "replabela";
  return runtime::Lower(runtime::AllTrim(station_->Text("LABELFILE")));
}

// --- sizes, area, weight

std::string DELIVERYLIST::SIZESTRING() { return orders::SizeString(Int(*this, "LENGTH"), Int(*this, "WIDTH")); }

std::string DELIVERYLIST::SIZECUTSTRING() {
  return orders::SizeCutString(Int(*this, "LENGTH"), Int(*this, "WIDTH"), Int(*this, "OLENGTH"), Int(*this, "OWIDTH"));
}

std::string DELIVERYLIST::DISPLAYSIZE() { return " - " + SIZESTRING(); }

double DELIVERYLIST::VOLUMEPIECE() {
  return orders::VolumePiece(Int(*this, "LENGTH"), Int(*this, "WIDTH"), STOCKTYPE());
}

double DELIVERYLIST::VOLUME() { return runtime::Round(VOLUMEPIECE() * Int(*this, "PIECES"), 4); }

double DELIVERYLIST::WEIGHT() {
  if (STOCKPRODTYPE() != 1 || fieldGet("CUTFLAG").logic()) return 0;
  return pel3dll::WeightCalc(VOLUME(), STOCKTHICKMM());
}

DELIVERYLIST::WeightStock DELIVERYLIST::WEIGHTSTOCK() { return {STOCKTYPE(), STOCKPRODTYPE(), STOCKTHICKMM()}; }

double DELIVERYLIST::WEIGHT(const WeightStock& stock) {
  if (stock.prodType != 1 || fieldGet("CUTFLAG").logic()) return 0;
  const double piece = orders::VolumePiece(Int(*this, "LENGTH"), Int(*this, "WIDTH"), stock.type);
  return pel3dll::WeightCalc(runtime::Round(piece * Int(*this, "PIECES"), 4), stock.thickMm);
}

// --- purchase figures

double DELIVERYLIST::STOCKSUPPLIERPRICE(bool toughened, bool unit, bool sheet) {
  const char* column = unit && toughened ? "SUPIGUTGH"
                       : unit            ? "SUPIGUCTS"
                       : toughened       ? "SUPTOUGH"
                       : sheet           ? "SUPSHEETS"
                                         : "SUPCTS";
  return STOCKFIELD(column).number();
}

double DELIVERYLIST::SHOWPURCHASERATE() {
  return STOCKSUPPLIERPRICE(Int(*this, "NTYPE") == 5, Num(*this, "DELREFA") != 0, fieldGet("STOCKSIZE").logic());
}

double DELIVERYLIST::SHOWPURCHASECOST() { return runtime::Round(SHOWPURCHASERATE() * Num(*this, "METRES"), 2); }

double DELIVERYLIST::SHOWITEMMARGIN() {
  return runtime::Round((Num(*this, "COST") - SHOWPURCHASERATE()) * Num(*this, "METRES"), 2);
}

// --- DELIVERYTAG

DELIVERYTAG::DELIVERYTAG(const peldll::OpenArgs& args) : DELIVERYLIST(peldll::DeferOpen{}) {
  Init(args);
  OpenLookups();
  (void)setOrder("delref");
  services_ = std::make_unique<DELSERV>();
  (void)services_->setOrder("delserv");
}

DELIVERYTAG::~DELIVERYTAG() = default;

DELSERV& DELIVERYTAG::OSERV() {
  const double delref = Num(*this, "DELREF");
  if (delref == 0 || !services_->seek(runtime::Value(runtime::Str(delref, 8)), true) ||
      Num(*services_, "DELREF") != delref) {
    if (services_->goBottom()) (void)services_->skip(1);
  }
  return *services_;
}

std::vector<uint32_t> DELIVERYTAG::ServicesOfItem() {
  std::vector<uint32_t> out;
  const double delref = Num(*this, "DELREF");
  DELSERV& s = OSERV();
  for (; !s.eof() && Num(s, "DELREF") == delref && delref != 0; (void)s.skip(1)) out.push_back(s.recNo());
  (void)OSERV();
  return out;
}

// --- DELIVERYLISTPROD

DELIVERYLISTPROD::DELIVERYLISTPROD(const peldll::OpenArgs& args) : DELIVERYLIST(peldll::DeferOpen{}) {
  Init(args);
  OpenLookups();
  order_ = std::make_unique<INVOICE>();
  (void)order_->setOrder("iorder");
}

DELIVERYLISTPROD::~DELIVERYLISTPROD() = default;

INVOICE& DELIVERYLISTPROD::Order() {
  const double order = Num(*this, "ORDER");
  if (!order_->isOpen()) return *order_;
  const bool on = !order_->eof() && Num(*order_, "ORDER") == order && order != 0;
  if (!on && (order == 0 || !order_->seek(runtime::Value(order)) || !order_->found())) {
    if (order_->goBottom()) (void)order_->skip(1);
  }
  return *order_;
}

double DELIVERYLISTPROD::SHOWCLIENTREFERENCE() { return Num(Order(), "CLIENTREF"); }
runtime::Date DELIVERYLISTPROD::SHOWDELIVERY() { return Order().fieldGet("TOBEDEL").date(); }
runtime::Date DELIVERYLISTPROD::SHOWINVOICEPRINTED() { return Order().fieldGet("PRINTEDI").date(); }
runtime::Date DELIVERYLISTPROD::SHOWINVOICECREATED() { return Order().fieldGet("INVDATE").date(); }
runtime::Date DELIVERYLISTPROD::SHOWINVOICEPRINTEDC() { return Order().fieldGet("PRINTEDC").date(); }
double DELIVERYLISTPROD::SHOWINVOICEDEBIT() { return Num(Order(), "COST"); }
double DELIVERYLISTPROD::SHOWINVOICEPAID() { return Num(Order(), "PAID"); }
double DELIVERYLISTPROD::SHOWINVOICEBALANCE() { return Num(Order(), "BAL"); }
std::string DELIVERYLISTPROD::SHOWCUSTOMERORDERNO() { return Order().fieldGet("CUSTORDNO").text(); }

ClientMove DELIVERYLISTPROD::REPLACECLIENTREFERENCE(double clientRef) {
  if (clientRef == 0) return ClientMove::kUnchanged;
  INVOICE& order = Order();
  if (!order.isOpen() || order.eof()) {
    pel3dll::LogMessage("Order " + runtime::NTrim(Num(*this, "ORDER")) + " Not Found - Client Not Changed");
    return ClientMove::kNoOrder;
  }
  const double oldRef = Num(order, "CLIENTREF");
  if (oldRef == clientRef) return ClientMove::kUnchanged;
  if (!order.fieldGet("PRINTEDI").isEmpty()) return ClientMove::kInvoiced;

  // What the order's goods lines booked to the client.
  const double orderNo = Num(order, "ORDER");
  double booked = 0;
  {
    DELIVERY lines;
    if (lines.setOrder("DORDER") && lines.seek(runtime::Value(orderNo))) {
      for (; !lines.eof() && Num(lines, "ORDER") == orderNo; (void)lines.skip(1)) {
        if (Num(lines, "PAYREF") == 0 && lines.ISMERCHCONTRACT() && Num(lines, "REBATCH") == 0)
          booked += Num(lines, "DEBIT");
      }
    }
  }
  // The booked value moves between the accounts that pay for the order.
  CLIENTLOOKUP oldClient;
  CLIENTLOOKUP newClient;
  const auto onAccount = [](CLIENTLOOKUP& t, double ref) {
    if (!t.isOpen() || !t.seek(runtime::Value(ref)) || t.eof()) return false;
    const double account = PayingAccountRef(t);
    return account == ref || (t.seek(runtime::Value(account)) && !t.eof());
  };
  const bool haveOld = oldRef != 0 && onAccount(oldClient, oldRef);
  if (!onAccount(newClient, clientRef)) {
    pel3dll::LogMessage("Client " + runtime::NTrim(clientRef) + " Not Found - Order " + runtime::NTrim(orderNo) +
                        " Not Moved");
    return ClientMove::kFailed;
  }
  const bool moves = !haveOld || oldClient.recNo() != newClient.recNo();
  // The order and both accounts' booked values change as one.
  pel3dll::WebScopedChange change;
  change.lock(order, pel3dll::Rank::kHeader);
  if (moves && haveOld) change.lock(oldClient, pel3dll::Rank::kBalance);
  if (moves) change.lock(newClient, pel3dll::Rank::kBalance);
  if (!change) return ClientMove::kLocked;  // logged
  const double oldBooked = haveOld ? Num(oldClient, "BOOKED") : 0;
  const double newBooked = Num(newClient, "BOOKED");
  const bool ok =
      (!moves || !haveOld ||
       change.put(oldClient, oldClient.recNo(), "BOOKED", runtime::Value(runtime::Round(oldBooked - booked, 2)))) &&
      (!moves ||
       change.put(newClient, newClient.recNo(), "BOOKED", runtime::Value(runtime::Round(newBooked + booked, 2)))) &&
      change.put(order, order.recNo(), "CLIENTREF", clientRef) && change.commit();
  if (!ok) pel3dll::LogMessage("Order " + runtime::NTrim(orderNo) + " Not Moved");
  return ok ? ClientMove::kMoved : ClientMove::kFailed;
}

}  // namespace didodevo
