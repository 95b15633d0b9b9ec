/*
 * Turns a client's special stock price row into choice-list lines and names the stock item behind
 * it. PRICESEEK finds the live row through SeekLive and passes it to PriceLinesOf, which picks one
 * family of prices and skips zeros. The live and pending lists share RelatedStock, whose look-up
 * follows the price table through a relation and so has to be attached after that table is opened.
 */
#include "didodevo/data/services/prices.h"

#include "didodevo/data/services/live_seek.h"
#include "didodevo/data/services/pricepen.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {
namespace {

std::string Amount(double price) { return runtime::Transform(runtime::Value(price), "$99,999.99"); }

PriceLine Line(std::string label, std::string prefix, PriceKind kind, int band, double price) {
  PriceLine line{std::move(label), kind, band, price, {}};
  line.text = prefix + Amount(price);
  return line;
}

}  // namespace

void RelatedStock::Attach(xbase::Table& table) {
  stock_ = std::make_unique<STOCKLOOKUP>();
  if (!stock_->isOpen() || !table.isOpen()) return;
  (void)table.setRelation(stock_->table(), "productref");
  // Moving to the same record makes the new relation position the stock look-up, which otherwise
  // would wait for the next move.
  if (!table.eof()) (void)table.goTo(table.recNo());  // the first row's stock item
}

std::string RelatedStock::Show(double productRef, bool thicknessAfter) {
  // Product 0 is answered before the look-up is read, so the row it stands on does not matter.
  if (productRef == 0) return "Adjustment";
  return stock_->STOCKDISPLAY(false, false, thicknessAfter, false);
}

std::string RelatedStock::Name(double productRef) {
  if (productRef == 0) return "Adjustment";
  // Blanks as wide as the column when there is no such item.
  return stock_->isOpen() ? stock_->fieldGet("PRODUCT").text() : std::string(50, ' ');
}

void RelatedStock::Close() {
  if (stock_) stock_->close();
}

SPECIALPRICEI::SPECIALPRICEI(const peldll::OpenArgs& args) : SPECIALPRICE(peldll::DeferOpen{}) {
  // Init comes first because Attach sets no relation on a table that is not open.
  Init(args);
  oStock.Attach(table());
}

void SPECIALPRICEI::CLOSE() {
  oStock.Close();
  close();
}

SPECIALPRICEP::SPECIALPRICEP(const peldll::OpenArgs& args) : PRICEPEN(peldll::DeferOpen{}) {
  Init(args);
  oStock.Attach(table());
}

void SPECIALPRICEP::CLOSE() {
  oStock.Close();
  close();
}

std::vector<PriceLine> PriceLinesOf(xbase::DataServer& row, int priceType, int iguKind) {
  std::vector<PriceLine> lines;
  auto price = [&](std::string_view column) { return row.fieldGet(column).number(); };
  // An IGU kind overrides the price type and returns even without a price: kind 1 with price type
  // 5 and IGUANN 0 gives an empty list, not the toughened bands.
  if (iguKind == 2 || iguKind == 1) {
    const bool tough = iguKind == 2;
    const double p = price(tough ? "IGUTOUGH" : "IGUANN");
    if (p != 0) {
      lines.push_back(tough ? Line("IGU Tough", "IGU Tough: ", PriceKind::kIguToughened, 0, p)
                            : Line("IGU Annealed", "IGU Annealed: ", PriceKind::kIguAnnealed, 0, p));
    }
    return lines;
  }
  if (priceType == kToughenedPriceType) {
    for (int band = 1; band <= 12; ++band) {
      const double p = price("tough" + std::to_string(band));
      // Gaps do not renumber the bands: prices in bands 2 and 5 alone give two lines, carrying
      // band 2 and band 5.
      if (p == 0) continue;
      std::string label = runtime::AllTrim(row.fieldGet("label" + std::to_string(band)).text());
      // The prefix is built while label still holds its text, since the next statement moves it
      // away.
      std::string prefix = label + " : ";
      lines.push_back(Line(std::move(label), std::move(prefix), PriceKind::kToughBand, band, p));
    }
    return lines;
  }
  struct Annealed {
    const char* column;
    const char* label;
    PriceKind kind;
  };
  // Column names and labels do not match by word: BLOCK gives "Sheets" and SHEETS gives "Sqs Cts".
  // The array order is the order of the lines.
  static constexpr Annealed kAnnealed[] = {
      {"CASES", "Cases", PriceKind::kCases},        {"PACK", "Blocks", PriceKind::kBlocks},
      {"BLOCK", "Sheets", PriceKind::kSheets},      {"SHEETS", "Sqs Cts", PriceKind::kSquaresCut},
      {"CUT", "Blocks Cts", PriceKind::kBlocksCut},
  };
  for (const Annealed& a : kAnnealed) {
    const double p = price(a.column);
    // The longest label, "Blocks Cts", has 10 characters, so padding to 11 lines up the colons.
    if (p != 0) lines.push_back(Line(a.label, runtime::PadR(a.label, 11) + ": ", a.kind, 0, p));
  }
  return lines;
}

PRICELOOKUP::PRICELOOKUP(const peldll::OpenArgs&) : SPECIALPRICE(peldll::DeferOpen{}) {
  Init({});
  (void)setOrder("prproduc");
}

std::vector<PriceLine> PRICELOOKUP::PRICESEEK(double client, double product, double priceType, double iguKind) {
  // The key and the row comparison use the same truncated numbers, so they cannot disagree over a
  // fraction.
  const long c = static_cast<long>(client), p = static_cast<long>(product);
  auto same = [&] { return CLIENTREF() == c && PRODUCTREF() == p; };
  if (!services::SeekLive(*this, services::ProductClientKey(p, c), same)) return {};
  return PriceLinesOf(*this, static_cast<int>(priceType), static_cast<int>(iguKind));
}

}  // namespace didodevo
