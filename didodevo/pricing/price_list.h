#pragma once
// The client stock price list on plain values: which products a client's
// list shows, in the walk's order, and what each column prices at, from the
// client's special price where it is above 0, else the price book at the
// client's level. Also the department mask of the visible departments.
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "didodevo/pricing/price_book.h"

namespace didodevo::pricing {

// The department mask: bit n-1 for department n, departments 1 to 25.
inline constexpr int kMaskDepartments = 25;
bool DepartmentVisible(long long mask, int department);
// The mask of the ticked boxes (box i is department i + 1); a ticked box
// beyond 25 is not stored.
long long MaskFromBoxes(const std::vector<bool>& ticked);
// Boxes ticked from a mask; a mask of 0 leaves the boxes as they are.
std::vector<bool> BoxesFromMask(long long mask, std::vector<bool> boxes);
// The client's mask, or the company default when the client's is 0.
long long ClientDepartmentMask(long long clientMask, long long companyDefault);

// The captions of the five service band boxes from the band limits:
// "<= " + the limit 6 wide with 3 decimals + "mm", band 5 "> ".
std::array<std::string, 5> ServiceBandCaptions(const std::array<double, 5>& limits);
// A band caption as the report shows it: trimmed, without "mm".
std::string ServiceBandReportCaption(const std::string& caption);

// The stock types of the dialog's list, {text, code}, in the order the
// list is filled.
const std::vector<std::pair<std::string, int>>& PriceListStockTypes();
// The stock column boxes a selection of stock types ticks (the union).
std::array<bool, 8> PresetStockColumns(const std::vector<int>& types);

// What the dialog chose.
struct PriceListChoice {
  int stockType = 0;              // 0 none chosen; 5 the toughened sizes
  bool attachedOnly = false;      // "Print Stock Items Attached To Clients Only"
  bool specialsOnly = false;      // "Print Special Prices Only"
  bool nonZeroOnly = false;       // "Print Non-Zero Prices Only"
  std::array<bool, 8> columns{};  // Cases .. IGU Toughened
  std::vector<int> departments;   // the selected departments
};

// The client's levels (1 to 9; a stored 0 is already read as 2).
struct PriceListClient {
  double ref = 0;
  std::string searchName;
  long long mask = 0;  // after the company default
  int bulk = 2, sheet = 2, cts = 2, length = 2, unit = 2, man = 2, tough = 2, igu = 2, igut = 2;
};

struct PriceListProduct {
  double ref = 0;
  std::string name;           // trimmed
  std::string toughenedName;  // TOUGHNAME, may be empty
  double thick = 0;
  int department = 0;
  bool inactive = false, excluded = false;
  double clientRef = 0;        // the client the product is attached to
  bool templatePrice = false;  // LTEMPPRICE
  int prodType = 0;            // 1 sold as sheets
  StockPrices prices;
  // A template's first component, and its chargeable area per piece.
  std::optional<StockPrices> component;
  double componentArea = 0;
};

struct SpecialStock {
  double cases = 0, pack = 0, block = 0, sheets = 0, cut = 0, tough1 = 0, iguAnn = 0, iguTough = 0;
  std::array<std::string, 12> labels{};
  std::array<double, 12> tough{};
};

struct PriceListRow {
  double productRef = 0;
  std::string product;
  int department = 0;
  double thick = 0;
  std::array<double, 8> rates{};
  bool operator==(const PriceListRow&) const = default;
};

// The column captions for the report and the text headings; " " for a
// column that is not ticked.
std::array<std::string, 8> StockColumnCaptions(const PriceListChoice& choice);

using SpecialLookup = std::function<std::optional<SpecialStock>(double productRef)>;

// The client's stock rows over the products in the walk's order (the
// caller has already limited them to the chosen type, or to the products
// that can be toughened for type 5).
std::vector<PriceListRow> StockPriceListRows(const PriceListClient& client,
                                             const std::vector<PriceListProduct>& products,
                                             const SpecialLookup& special, const PriceListChoice& choice);

// One service as the service list reads it; kinds in the order annealed,
// laminated, toughened, bands 1 to 5.
struct PriceListService {
  double ref = 0;
  std::string description;                           // name or comments, with the pricing method
  std::string group;                                 // "Services", "Miscellaneous" or the station
  bool excluded = false;                             // PLEXCLUDE
  std::array<std::array<double, 5>, 3> listPrice{};  // at the client's level of the kind
  // The client's special prices; a negative one is none.
  std::optional<std::array<std::array<double, 5>, 3>> special;
};

struct ServiceRow {
  double serviceRef = 0;
  std::string service;
  std::string department;  // group + " - Annealed" ...
  std::array<double, 5> rates{};
  bool operator==(const ServiceRow&) const = default;
};

// The client's service rows in the services' order: for each service and
// each chosen kind (annealed, laminated, toughened) the ticked bands'
// prices, a row only when they add up to more than 0.
std::vector<ServiceRow> ServicePriceListRows(const std::vector<PriceListService>& services,
                                             const std::array<bool, 3>& kinds, const std::array<bool, 5>& bands,
                                             bool specialsOnly);

// A client's e-mail file base: folder + the reference without blanks +
// "Stock" or "Services" (client 125: "<folder>125Stock").
std::string PriceListFileBase(const std::string& folder, double clientRef, const std::string& kind);

// The message of one client's price lists; nothing to send when neither
// list was produced.
struct PriceListMail {
  std::vector<std::string> attachments;
  std::string body, subject, history;
};
PriceListMail ClientPriceListMail(const std::string& folder, double clientRef, bool stock, bool services,
                                  const std::string& date, const std::vector<std::string>& stockHeadings,
                                  const std::vector<std::string>& serviceHeadings, const std::string& company);

}  // namespace didodevo::pricing
