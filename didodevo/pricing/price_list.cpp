/*
 * Works out the rows, captions and e-mail text of a client's price lists from values passed in.
 * StockPriceListRows filters products by visibility, selection and attachment, then fills each
 * ticked column from the client's special price or, failing that, from Fallback.
 * ServicePriceListRows goes through services by kind and thickness band in a similar way. The
 * eight stock columns share one 0-based index across the choice, the captions, the special fields,
 * Fallback and the row rates, so these orders must change together. The mail function only names
 * its attachments and does not create them.
 */
#include "didodevo/pricing/price_list.h"

#include <algorithm>
#include <cstdio>

#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

// Department 3 tests bit 2, a mask value of 4. The range check keeps the shift within a long long,
// and a department of 0 or above 62 is not visible.
bool DepartmentVisible(long long mask, int department) {
  return department >= 1 && department <= 62 && (mask & (1LL << (department - 1))) != 0;
}

long long MaskFromBoxes(const std::vector<bool>& ticked) {
  long long mask = 0;
  for (size_t i = 0; i < ticked.size() && i < kMaskDepartments; ++i)
    if (ticked[i]) mask |= 1LL << i;
  return mask;
}

std::vector<bool> BoxesFromMask(long long mask, std::vector<bool> boxes) {
  if (mask == 0) return boxes;
  // Once the mask is not 0, clear bits untick boxes as well as set bits ticking them; boxes from
  // the 63rd on keep their state.
  for (size_t i = 0; i < boxes.size() && i < 62; ++i) boxes[i] = (mask & (1LL << i)) != 0;
  return boxes;
}

long long ClientDepartmentMask(long long clientMask, long long companyDefault) {
  return clientMask != 0 ? clientMask : companyDefault;
}

std::array<std::string, 8> StockColumnCaptions(const PriceListChoice& choice) {
  // For types 4 and 2 the one word replaces both the "Sheets" and the "Sqs Cts" caption; other
  // types keep the two apart.
  const std::string unitWord = choice.stockType == 4 ? "Lengths" : choice.stockType == 2 ? "Units" : "";
  const std::array<std::string, 8> names = {"Cases",
                                            "Blocks",
                                            unitWord.empty() ? "Sheets" : unitWord,
                                            unitWord.empty() ? "Sqs Cts" : unitWord,
                                            "Blocks Cts",
                                            "Toughened",
                                            "IGU",
                                            "IGU Tough"};
  std::array<std::string, 8> out;
  // An unticked column keeps its place as a blank, so captions still line up with the rates by
  // index.
  for (int i = 0; i < 8; ++i) out[i] = choice.columns[i] ? names[i] : " ";
  return out;
}

std::array<std::string, 5> ServiceBandCaptions(const std::array<double, 5>& limits) {
  std::array<std::string, 5> out;
  for (int i = 0; i < 5; ++i) {
    char text[32];
    // The width of 6 pads small limits with a blank: 4 in the first band becomes "<=  4.000mm",
    // with two blanks after the sign.
    std::snprintf(text, sizeof text, "%6.3f", runtime::Round(limits[i], 3));
    out[i] = std::string(i < 4 ? "<= " : "> ") + text + "mm";
  }
  return out;
}

std::string ServiceBandReportCaption(const std::string& caption) {
  std::string s = caption;
  // Each pass removes one "mm" and searches again from the start, so the loop ends once none is
  // left.
  for (size_t at; (at = s.find("mm")) != std::string::npos;) s.erase(at, 2);
  return runtime::AllTrim(s);
}

const std::vector<std::pair<std::string, int>>& PriceListStockTypes() {
  // The codes do not follow the list order, so a chosen entry must be mapped through its pair and
  // not through its position.
  static const std::vector<std::pair<std::string, int>> types = {
      {"Sheets", 1},       {"Lengths", 4},    {"Units", 2},           {"Tough Sheets", 5},
      {"Manufactured", 3}, {"Laminated", 12}, {"Template", 6},        {"IGU", 7},
      {"Shower Unit", 8},  {"Fencing", 9},    {"Custom Laminate", 11}};
  return types;
}

std::array<bool, 8> PresetStockColumns(const std::vector<int>& types) {
  std::array<bool, 8> on{};
  // The lists below number columns from 1, while the array is 0-based: types 4 and 5 together tick
  // columns 3 and 6, which are on[2] and on[5].
  auto tick = [&](std::initializer_list<int> cols) {
    for (int c : cols) on[c - 1] = true;
  };
  for (int t : types) {
    switch (t) {
      case 1:
      case 12:
        tick({1, 2, 3, 4, 5, 6});
        break;
      case 4:
        tick({3});
        break;
      case 5:
        tick({6});
        break;
      case 2:
      case 3:
      case 6:
        tick({4});
        break;
      case 7:
        tick({7, 8});
        break;
      // Types 8, 9 and 11 reach this and tick nothing.
      default:
        break;
    }
  }
  return on;
}

namespace {

double Cts(const StockPrices& p, int level) { return LevelPrice(UnitPrices(p.kind(StockKind::kCutToSize)), level); }

// The squares-cut-to-size column's price-book price by the chosen type.
double CutToSizeFallback(const PriceListClient& c, const PriceListProduct& p, int stockType) {
  switch (stockType) {
    case 1:
      return Cts(p.prices, c.cts);
    case 4:
      return Cts(p.prices, c.length);
    case 2:
      return Cts(p.prices, c.unit);
    case 3:
      return Cts(p.prices, c.man);
    case 6: {
      // A template with its own price uses it directly; only without one is the price built from
      // the component.
      if (p.templatePrice) return Cts(p.prices, c.man);
      // No component: nothing to price the template from.
      if (!p.component) return 0;
      // The component's price is multiplied by the chargeable area only for product type 1: a
      // price of 20 with an area of 0.75 gives 15.00. Other product types take the component's
      // price as it is.
      const double price = Cts(*p.component, c.man);
      return p.prodType == 1 ? runtime::Round(price * p.componentArea, 2) : price;
    }
    default:
      return 0;
  }
}

// The price-book price for one column by its 0-based index, at the client's level for that kind of
// stock. A result of 0 means there is no price to show.
double Fallback(int column, const PriceListClient& c, const PriceListProduct& p, int stockType) {
  const StockPrices& b = p.prices;
  switch (column) {
    case 1:
      return SheetPrice(UnitPrices(b.kind(StockKind::kBlocks)), UnitPrices(b.kind(StockKind::kCutToSize)), c.bulk, 0);
    case 2:
      return SheetPrice(UnitPrices(b.kind(StockKind::kSheets)), UnitPrices(b.kind(StockKind::kCutToSize)), c.sheet, 0);
    case 3:
      return CutToSizeFallback(c, p, stockType);
    case 5:
      return LevelPrice(UnitPrices(b.kind(StockKind::kToughened)), c.tough);
    case 6:
      return LevelPrice(UnitPrices(b.kind(StockKind::kIguAnnealed)), c.igu);
    case 7:
      return LevelPrice(UnitPrices(b.kind(StockKind::kIguToughened)), c.igut);
    default:
      return 0;  // cases and blocks cut to size have no price-book price
  }
}

// The array order is the column order, and column must be 0 to 7, which the loop in
// StockPriceListRows keeps to.
double SpecialField(const SpecialStock& s, int column) {
  // Blocks show PACK, sheets BLOCK, squares cut to size SHEETS.
  const double fields[8] = {s.cases, s.pack, s.block, s.sheets, s.cut, s.tough1, s.iguAnn, s.iguTough};
  return fields[column];
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::vector<PriceListRow> StockPriceListRows(const PriceListClient& client,
                                             const std::vector<PriceListProduct>& products,
                                             const SpecialLookup& special, const PriceListChoice& choice) {
  std::vector<PriceListRow> rows;
  for (const PriceListProduct& p : products) {
    if (p.inactive || p.excluded) continue;
    // A product needs both the client's mask and the selection below, so an empty selection lists
    // nothing.
    if (!DepartmentVisible(client.mask, p.department)) continue;
    if (std::find(choice.departments.begin(), choice.departments.end(), p.department) == choice.departments.end())
      continue;
    if (choice.attachedOnly && p.clientRef != client.ref) continue;
    // An empty lookup function counts as no special prices for any product.
    const std::optional<SpecialStock> sp = special ? special(p.ref) : std::nullopt;
    // Toughened sizes come only from the special record, one row for each labelled size with its
    // price in the "Sqs Cts" column. Without that column ticked, or without a special record, the
    // product gives no row. There is no price-book fallback, so specialsOnly makes no difference
    // here.
    if (choice.stockType == 5) {
      if (!choice.columns[3] || !sp) continue;
      const std::string base = p.toughenedName.empty() ? p.name + " - Toughened" : TrimRight(p.toughenedName);
      for (int n = 0; n < 12; ++n) {
        const std::string label = TrimRight(sp->labels[n]);
        if (label.empty()) continue;
        if (choice.nonZeroOnly && sp->tough[n] == 0) continue;
        PriceListRow row{p.ref, base + " - " + label, p.department, p.thick, {}};
        row.rates[3] = sp->tough[n];
        rows.push_back(row);
      }
      continue;
    }
    PriceListRow row{p.ref, p.name, p.department, p.thick, {}};
    for (int col = 0; col < 8; ++col) {
      if (!choice.columns[col]) continue;
      if (sp) row.rates[col] = SpecialField(*sp, col);
      // Rates start at 0, so a missing special and one of 0 or less both end here. A special of
      // 12.50 stays, while one of 0 takes the price-book price, or 0 when only specials are
      // wanted.
      if (row.rates[col] <= 0) row.rates[col] = choice.specialsOnly ? 0 : Fallback(col, client, p, choice.stockType);
    }
    // Unticked columns are still 0, so the product is dropped when no ticked column has a price.
    if (choice.nonZeroOnly && std::all_of(row.rates.begin(), row.rates.end(), [](double r) { return r == 0; }))
      continue;
    rows.push_back(row);
  }
  return rows;
}

std::vector<ServiceRow> ServicePriceListRows(const std::vector<PriceListService>& services,
                                             const std::array<bool, 3>& kinds, const std::array<bool, 5>& bands,
                                             bool specialsOnly) {
  static const char* const kSuffix[3] = {" - Annealed", " - Laminated", " - Toughened"};
  std::vector<ServiceRow> rows;
  for (const PriceListService& s : services) {
    if (s.excluded) continue;
    for (int k = 0; k < 3; ++k) {
      if (!kinds[k]) continue;
      ServiceRow row{s.ref, s.description, s.group + kSuffix[k], {}};
      double sum = 0;
      for (int b = 0; b < 5; ++b) {
        if (!bands[b]) continue;
        // -1 stands for no special, so a negative stored price and a missing set are treated
        // alike. Unlike in the stock columns, a special of exactly 0 is passed on as present.
        const double special = s.special ? (*s.special)[k][b] : -1;
        row.rates[b] = SpecialServicePrice(special >= 0, special, s.listPrice[k][b], specialsOnly);
        sum += row.rates[b];
      }
      // Only ticked bands count towards the sum, so a service priced solely in unticked bands
      // gives no row for this kind.
      if (sum > 0) rows.push_back(row);
    }
  }
  return rows;
}

// The folder is joined as given, so it must already end with its separator. The reference is
// printed without decimals.
std::string PriceListFileBase(const std::string& folder, double clientRef, const std::string& kind) {
  char ref[32];
  std::snprintf(ref, sizeof ref, "%.0f", clientRef);
  return folder + ref + kind;
}

PriceListMail ClientPriceListMail(const std::string& folder, double clientRef, bool stock, bool services,
                                  const std::string& date, const std::vector<std::string>& stockHeadings,
                                  const std::vector<std::string>& serviceHeadings, const std::string& company) {
  PriceListMail m;
  // With neither list the message stays empty, so the caller can tell from the empty attachments
  // that there is nothing to send.
  if (!stock && !services) return m;
  if (stock) {
    m.body = "Please See Stock Price List As At:" + date + ".\r\n\r\nColumn Headings For Attached Stock txt File = ";
    for (const std::string& h : stockHeadings) m.body += "\r\n" + h;
    const std::string base = PriceListFileBase(folder, clientRef, "Stock");
    m.attachments = {base + ".pdf", base + ".txt"};
  }
  if (services) {
    // The blank line is added only when the stock text comes first, so a services-only message
    // does not start with empty lines.
    if (!m.body.empty()) m.body += "\r\n\r\n";
    m.body +=
        "Please See Services Price List As At:" + date + ".\r\n\r\nColumn Headings For Attached Services txt File = ";
    for (const std::string& h : serviceHeadings) m.body += "\r\n" + h;
    const std::string base = PriceListFileBase(folder, clientRef, "Services");
    // Appended, not assigned, so the stock files already in the list are kept and come first.
    m.attachments.push_back(base + ".pdf");
    m.attachments.push_back(base + ".txt");
  }
  const std::string kinds = stock && services ? "Stock And Services" : stock ? "Stock" : "Services";
  m.subject = company + " - Price List(s)";
  m.history = kinds + " Price List:" + date + " emailed.";
  return m;
}

}  // namespace didodevo::pricing
