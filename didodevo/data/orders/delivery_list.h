#pragma once
// The order item list servers.
//
// DELIVERYLIST: the item table with read-only operations that turn an item
// row into what grids, labels and reports show: its stock item (the stock
// table "STOCK.dbf" on tag "PPRODREF", followed to the current item's
// PRODUCTREF), its stations (the station table "Station.dbf", sought by
// number on each call), sizes, area, weight and purchase figures. Nothing
// shows a message or fails: a missing stock item or station gives the
// blank of the column's type or the text each operation names.
//
// DELIVERYTAG: on tag "delref", with the current item's services in
// station-sequence order (OSERV). DELIVERYLISTPROD: with the current
// item's order header, and the move of that order to another client.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/named_lookups.h"

namespace didodevo {

class INVOICE;

class DELIVERYLIST : public DELIVERY {
 public:
  explicit DELIVERYLIST(const peldll::OpenArgs& args = {});
  ~DELIVERYLIST() override;

  // --- stock texts
  // "Non Stock Item" (or for a payment line its date, "; Ref : " and the
  // payment) without a stock item; else the stock name, toughened when the
  // item is toughened, thickness in front (SHOWSTOCKLAST: behind).
  std::string SHOWSTOCK();
  std::string SHOWSTOCKLAST();
  // "Adjustment" without a stock item; never the toughened form.
  std::string SHOWSTOCKRAW();
  // "Adjustment" without a stock item; else OPIDCODE when not blank.
  std::string SHOWSTOCKOP4();
  // "Non Stock Item" without a stock item; else the name without thickness.
  std::string SHOWSTOCKNAME(double toughStation);
  // --- one stock column (its blank without a stock record)
  runtime::Value STOCKFIELD(std::string_view column);
  int STOCKTYPE();
  int STOCKPRODTYPE();
  int STOCKSTATUS();
  int STOCKDEPARTMENT();
  int STOCKCORVANREF();
  double STOCKPURCHASE();
  double STOCKTHICKMM();
  bool STOCKOPTIMISE();
  bool STOCKCONSOLIDATEDCOST();
  bool STOCKEXCOUNT();
  bool STOCKCOUNT();
  int OPTIMISEPRODREF();
  int CUTTINGSTATIONREF();
  std::string SHOWSTOCKPCUTFAMILY();
  bool DETECTLAMI();
  std::string STOCKDISPLAY(bool noThickness, bool toughened, bool thicknessAfter, bool withCode);
  // The band "1" to "5" of the stock thickness against SWID1 to SWID4.
  std::string STOCKTHICKGET(xbase::DataServer& settings);

  // --- stations
  runtime::Value STATIONFIELD(std::string_view itemColumn, std::string_view stationColumn);
  runtime::Value STATIONFIELDINT(double station, std::string_view stationColumn);
  int STATIONSEQUENCE(std::string_view itemColumn);
  int STATIONOPTIMISE(std::string_view itemColumn);
  int STATIONSUPPLIER(std::string_view itemColumn);
  std::string STATIONNAME(std::string_view itemColumn);
  std::string SHOWSTATIONNAME(double station);
  bool STATIONAUTOIN(double station);
  // " " for a payment row; "Delivered" in the STATCURR column of a
  // delivered item, " " in its other columns; else the station's DESCRIPT.
  std::string SHOWSTATION(std::string_view itemColumn);
  // Empty for a delivered item; else the RACKNAME of STATNEXT, or " ".
  std::string SHOWNEXTSTATION();
  std::string SHOWLOCATION() { return " "; }
  // {LABELLET, STATSEQ} of the cutting, toughening, assembly and despatch
  // stations the item has, in that order.
  std::vector<std::pair<std::string, int>> STATIONLETTERS();
  // Pieces a station does in a day for the item's thickness band: rate x
  // hours (6 when 0) x shifts (1 when 0), hours x shifts capped at LEADMAX
  // when set; whole numbers dropping fractions. bandLimits: the upper
  // thickness of bands 1 to 4.
  int STATIONDAYCAPACITY(double station, const std::array<double, 4>& bandLimits);
  std::string STATIONCUTTINGLABELFILE();
  std::string STATIONASSEMBLYLABELFILE();

  // --- sizes, area, weight
  std::string SIZESTRING();
  std::string SIZECUTSTRING();
  std::string DISPLAYSIZE();
  double VOLUMEPIECE();
  double VOLUME();
  // The glass weight in kilograms for stock sold by sheets; 0 otherwise and
  // for the header of a made-up item.
  double WEIGHT();
  // The stock columns a weight reads, so that a run over many items can read
  // them once a product and weigh each item with them.
  struct WeightStock {
    int type = 0, prodType = 0;
    double thickMm = 0;
  };
  WeightStock WEIGHTSTOCK();
  double WEIGHT(const WeightStock& stock);

  // --- purchase figures
  double STOCKSUPPLIERPRICE(bool toughened, bool unit, bool sheet);
  double SHOWPURCHASERATE();
  double SHOWPURCHASECOST();
  double SHOWITEMMARGIN();

  // The item's stock record (standing on it), or past the end.
  STOCKLOOKUP& Stock();
  orders::StationLookup& Station() { return *station_; }

 protected:
  explicit DELIVERYLIST(peldll::DeferOpen d);
  void OpenLookups();

 private:
  std::unique_ptr<STOCKLOOKUP> stock_;
  std::unique_ptr<orders::StationLookup> station_;
};

class DELIVERYTAG : public DELIVERYLIST {
 public:
  explicit DELIVERYTAG(const peldll::OpenArgs& args = {});
  ~DELIVERYTAG() override;
  // The services server on the current item's first service (tag
  // "delserv"); ServicesOfItem lists them in station-sequence order.
  DELSERV& OSERV();
  // The record numbers of the current item's services, in sequence order.
  std::vector<uint32_t> ServicesOfItem();

 private:
  std::unique_ptr<DELSERV> services_;
};

// What a move of an order to another client came to.
enum class ClientMove { kMoved, kUnchanged, kNoOrder, kInvoiced, kLocked, kFailed };

class DELIVERYLISTPROD : public DELIVERYLIST {
 public:
  explicit DELIVERYLISTPROD(const peldll::OpenArgs& args = {});
  ~DELIVERYLISTPROD() override;

  // The order header of the current item (INVOICE on tag "iorder"), past
  // its end when there is none.
  INVOICE& Order();
  double SHOWCLIENTREFERENCE();
  runtime::Date SHOWDELIVERY();
  runtime::Date SHOWINVOICETOBEDEL() { return SHOWDELIVERY(); }
  runtime::Date SHOWINVOICEPRINTED();
  runtime::Date SHOWINVOICECREATED();
  runtime::Date SHOWINVOICEPRINTEDC();
  double SHOWINVOICEDEBIT();
  double SHOWINVOICEPAID();
  double SHOWINVOICEBALANCE();
  std::string SHOWCUSTOMERORDERNO();

  // Moves the current item's order to another client, with its booking:
  // the order's goods total (the DEBIT of its goods lines, which their
  // saving booked) leaves the old client's BOOKED and joins the new one's
  // (the client table "CLIENT.dbf" by CLIENTREF). The order header and
  // both clients change as one (helpers/pel3dll/scoped_change.h, logging):
  // all are locked first, and when a lock or a write is refused nothing
  // changes. An invoiced order is not moved (its balance is
  // aged on the client's account), nor one that has no header.
  ClientMove REPLACECLIENTREFERENCE(double clientRef);

 private:
  std::unique_ptr<INVOICE> order_;
};

}  // namespace didodevo
