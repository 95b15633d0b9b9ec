// The item form's pricing while typed, through the item pricing rules: the
// chargeable quantity, the unit rate held within its variance bounds, the
// oversize surcharge kept apart from the user's discount, the nett with its
// minimum per piece, the total with the services, and the price levels and
// special prices of the stock for the client.
#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/money.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/orders/item_pricing.h"
#include "didodevo/orders/special_check.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

// A value of any other type counts as false, so a text or numeric field cannot switch an exemption
// on.
bool Logic(const runtime::Value& v) { return v.isLogic() && v.logic(); }
constexpr uint32_t kRightOverrideVariance = 0x10000;

// The picture has room for five digits before the point, so 99,999.99 is the largest rate it can
// show.
QString Dollars(double v) { return QString::fromStdString("$" + runtime::Transform(runtime::Value(v), "99,999.99")); }

// Without a client row the levels keep their defaults, so callers may pass a null or exhausted
// server. CTSA1 to CTSA4 are levels for four different kinds of sale, not four steps of one price.
items::ClientLevels LevelsOf(xbase::DataServer* client) {
  items::ClientLevels l;
  if (!client || client->eof()) return l;
  const auto level = [client](const char* column) { return didodevo::PriceLevel(Num(client->fieldGet(column))); };
  l.bulk = level("BULK1");
  l.sheet = level("SHEET1");
  l.tough = level("CTSD1");
  l.cutToSize = level("CTSA1");
  l.lengths = level("CTSA2");
  l.units = level("CTSA3");
  l.manufactured = level("CTSA4");
  l.igu = level("IGU1");
  l.iguTough = level("IGUT1");
  return l;
}

// Reads the row the stock server stands on, so the caller has to find the stock first. Levels
// count from 1 and the arrays from 0: level 3 goes to index 2.
items::StockBreaks BreaksOf(xbase::DataServer& stock) {
  items::StockBreaks b;
  const auto fill = [&stock](didodevo::pricing::StockKind kind, std::array<double, 9>& to) {
    for (int level = 1; level <= 9; ++level)
      to[level - 1] = Num(stock.fieldGet(didodevo::pricing::StockColumns(kind, level).unit));
  };
  fill(didodevo::pricing::StockKind::kIguToughened, b.iguTough);
  fill(didodevo::pricing::StockKind::kIguAnnealed, b.igu);
  fill(didodevo::pricing::StockKind::kBlocks, b.block);
  fill(didodevo::pricing::StockKind::kSheets, b.sheet);
  fill(didodevo::pricing::StockKind::kCutToSize, b.cutToSize);
  fill(didodevo::pricing::StockKind::kToughened, b.tough);
  return b;
}

// The level names of a kind's code table, kept for the run.
const runtime::Array& NamesOf(items::LevelNames names) {
  // The arrays are static because the caller gets a reference that must outlive the call.
  static runtime::Array tough, cut, block;
  switch (names) {
    case items::LevelNames::kToughCutToSize:
      if (tough.empty()) tough = pel3dll::TableExpand("TOUGH CUT TO SIZE PRICING", 2);
      return tough;
    case items::LevelNames::kBlock:
      if (block.empty()) block = pel3dll::TableExpand("BLOCK RATE - ORIGINALS", 2);
      return block;
    default:
      cut = pel3dll::TableExpand("CUT TO SIZE PRICING", 2);
      return cut;
  }
}

}  // namespace

// Works out the quantity without a price. The factor goes both to nMinFactor, which the typed rate
// and nett are worked back with, and to its control. The quantity is returned and not shown:
// SETTOTAL is what fills MMETRES.
double ORDERITEMFORM::SETVOLUME(int length, int width, int pieces, int soldAs) {
  items::VolumeInput in;
  in.length = length;
  in.width = width;
  in.pieces = pieces;
  in.soldAs = soldAs;
  in.stockType = MPRODUCTREF->NTYPE();
  in.pickedGroup = nProductGroup;
  // StockFound has to come first: it puts oStock on the product's row, which ISLAMI then reads.
  in.laminated = StockFound(MPRODUCTREF->PRODUCTREF()) && oStock->ISLAMI();
  in.clientExempt = oClient && !oClient->eof() && Logic(oClient->fieldGet("LMINPRICE"));
  in.hasHeader = oOrder && !oOrder->eof();
  // Without a header there is no exemption and the minimum size is 0.
  in.orderExempt = in.hasHeader && Logic(oOrder->fieldGet("INVMINBP"));
  in.minItemSize = in.hasHeader ? static_cast<int>(Num(oOrder->fieldGet("MINITEMSIZ"))) : 0;
  const didodevo::pricing::Volume v = items::SETVOLUME(in, didodevo::GETITEMVOLUMEOBJECT());
  nMinFactor = v.factor;
  SetValue(MMINFACTOR, nMinFactor);
  return v.quantity;
}

// The handlers for a typed rate, nett and discount all end here. Inputs come from the controls and
// from the members kept since the last total, and the results go back to both. A caller must
// therefore set its control or member before the call. The flag is true when the sizes are new and
// false when a rate, nett or discount was typed.
void ORDERITEMFORM::SETTOTAL(bool sizeChanged) {
  items::ItemPriceInput in;
  in.volume.length = static_cast<int>(Value(MLENGTH));
  in.volume.width = static_cast<int>(Value(MWIDTH));
  in.volume.pieces = static_cast<int>(Value(MPIECES));
  in.volume.soldAs = MPRODUCTREF->NSOLD();
  in.volume.stockType = MPRODUCTREF->NTYPE();
  in.volume.pickedGroup = nProductGroup;
  in.volume.laminated = StockFound(MPRODUCTREF->PRODUCTREF()) && oStock->ISLAMI();
  in.volume.clientExempt = oClient && !oClient->eof() && Logic(oClient->fieldGet("LMINPRICE"));
  in.volume.hasHeader = oOrder && !oOrder->eof();
  in.volume.orderExempt = in.volume.hasHeader && Logic(oOrder->fieldGet("INVMINBP"));
  in.volume.minItemSize = in.volume.hasHeader ? static_cast<int>(Num(oOrder->fieldGet("MINITEMSIZ"))) : 0;
  in.delivered = static_cast<int>(Value(MDELIVERED));
  in.groupType = StockType();
  // The rate is passed twice: nUnitCost is the one before the minimum factor, MUNITCOST the one
  // the user sees.
  in.unitCost = nUnitCost;
  in.baseCost = nBaseCost;
  in.shownUnitCost = Value(MUNITCOST);
  in.discount = Value(MDISCOUNT);
  in.surcharge = nSurcharge;
  in.sizeChanged = sizeChanged;
  in.minPiecePrice = nMinPiecePrice;
  in.services = Value(MSERVICES);
  in.oversize = {static_cast<int>(Num(oGcp->fieldGet("TGOVERLEN"))), static_cast<int>(Num(oGcp->fieldGet("TGOVERWID"))),
                 Num(oGcp->fieldGet("TGOVERPC"))};
  const didodevo::AppSettings& s = didodevo::CurrentSettings();
  in.variance =
      items::VarianceFromSettings(s.NCOSTVARMIN, s.NCOSTVARMAX, didodevo::CHECKSECURITY(kRightOverrideVariance, false));
  const items::ItemPrice p = items::SETTOTAL(in, didodevo::GETITEMVOLUMEOBJECT());
  // An item that cannot be priced leaves controls and members exactly as they were, with no
  // half-updated total.
  if (!p.priced) return;
  nMinFactor = p.minFactor;
  SetValue(MMINFACTOR, nMinFactor);
  SetValue(MMETRES, p.metres);
  nUnitCost = p.unitCost;
  SetValue(MUNITCOST, p.shownUnitCost);
  // The surcharge goes back in as an input of the next total, while nStoredDiscount is the
  // discount the save writes to the item.
  nSurcharge = p.surcharge;
  nStoredDiscount = p.storedDiscount;
  SetValue(MNETT, p.nett);
  SetValue(MDEBIT, p.total);
}

// The typed figure is converted with the factor of the last total, so that total must be current.
// SETTOTAL then applies the variance bounds to the result.
void ORDERITEMFORM::TypedUnitCost() {
  nUnitCost = items::UnitCostFromTyped(Value(MUNITCOST), nMinFactor, nUnitCost);
  SETTOTAL(false);
}

// The typed nett is not kept as such. It is turned into a rate, and SETTOTAL writes MNETT again
// from that rate, so nett, rate and total agree.
void ORDERITEMFORM::TypedNett() {
  const double nett = Value(MNETT);
  if (!items::NettNeedsRateBack(nett, Value(MMETRES), Value(MUNITCOST), nStoredDiscount, nMinFactor)) return;
  const items::RateBack back = items::UnitCostFromNett(nett, Value(MMETRES), nStoredDiscount, nMinFactor);
  if (!back.unitCost) {
    // Refused, never divided by zero: the nett goes back to what the rate gives.
    pel2dll::WarningMessage(back.refusal);
    SETTOTAL(false);
    return;
  }
  // With a rate of 40 worked back and a factor of 1.25, nUnitCost becomes 40 and "Unit Cost:"
  // shows 50.
  nUnitCost = *back.unitCost;
  // Without a reference rate the total keeps "Unit Cost:" as it stands: the
  // rate worked back goes there, so the typed nett stays.
  SetValue(MUNITCOST, nUnitCost * nMinFactor);
  SETTOTAL(false);
}

void ORDERITEMFORM::TypedDiscount() {
  // A stock that is not found gives a limit of 0. The capped figure must be in the control before
  // SETTOTAL reads it.
  const double limit = StockFound(MPRODUCTREF->PRODUCTREF()) ? Num(oStock->fieldGet("DISCOUNT")) : 0;
  SetValue(MDISCOUNT, items::CappedDiscount(Value(MDISCOUNT), limit));
  SETTOTAL(false);
}

// Finds the rate for this stock and client, from a price level or a special price, and refreshes
// the price list and labels. It sets nUnitCost and nBaseCost but does not run SETTOTAL, so the
// total follows once the caller runs it.
void ORDERITEMFORM::CHECKSPECIAL(int productRef, int stockType, int soldAs) {
  if (!StockFound(productRef)) return;
  items::SpecialCheckInput in;
  const int itemIgu = static_cast<int>(ItemNum("IGU"));
  in.iguSetting = items::IguSetting(lNewItem, nIgu, itemIgu);
  in.stockType = stockType;
  in.blockTicked = MBLOCKRATE->isChecked();
  in.sizeChosen = StockSizeCode() != 0;
  in.adding = lNewItem;
  in.changed = lStockChanged;
  in.levels = LevelsOf(oClient);
  in.breaks = BreaksOf(*oStock);
  // The stock is sought again after this call, so oStock stands on the product's row whatever the
  // call moved.
  in.supplyAndFit = SFITSERVICE();
  (void)StockFound(productRef);
  in.currentRate = nUnitCost;
  in.derivedRate = nBaseCost;
  in.special.iguKind = items::SpecialIguKind(lNewItem, itemIgu, stockType);
  in.special.soldAs = soldAs;
  in.special.supplyAndFit = in.supplyAndFit;
  // The list reports row -1 when nothing is selected, which becomes 0, the first line.
  in.special.chosenLine = std::max(0, MSPECIALPRICE->currentRow());
  {
    didodevo::PRICELOOKUP& prices = *oPrice;
    in.special.lines = prices.PRICESEEK(oClient && !oClient->eof() ? Num(oClient->fieldGet("CLIENTREF")) : 0,
                                        productRef, stockType, in.special.iguKind);
    // These rates come from the row PRICESEEK leaves the server on, so they are read before
    // anything else moves it.
    if (!in.special.lines.empty() && !prices.eof()) {
      in.special.annealed = {Num(prices.fieldGet("PACK")), Num(prices.fieldGet("CASES")), Num(prices.fieldGet("BLOCK")),
                             Num(prices.fieldGet("CUT")), Num(prices.fieldGet("SHEETS"))};
    }
  }
  const items::SpecialCheck out = items::CHECKSPECIAL(in, nMinimumRate);
  const bool prices = didodevo::USERORDERPRICE();
  {
    // Clearing and refilling the list changes its current row, which emits signals; lResetting is
    // up meanwhile. The former value is put back instead of false, so a call made during a reset
    // does not end it.
    const bool held = lResetting;
    lResetting = true;
    MSPECIALPRICE->clear();
    for (const didodevo::PriceLine& l : in.special.lines) MSPECIALPRICE->addItem(QString::fromStdString(l.text));
    MSPECIALPRICE->setEnabled(!in.special.lines.empty());
    // The selection survives the refill where it can: with row 4 chosen and two lines left, row 1
    // is selected.
    if (!in.special.lines.empty())
      MSPECIALPRICE->setCurrentRow(std::min<int>(in.special.chosenLine, MSPECIALPRICE->count() - 1));
    lResetting = held;
  }
  // With no price kind the nine level labels stay as they were, but a special price still shows
  // itself in the branch below.
  if (out.choice.kind != items::PriceKindId::kNone) {
    const runtime::Array& names = NamesOf(out.choice.names);
    std::vector<std::string> texts;
    // Table entries count from 1, so entry 1 becomes the first text.
    for (int i = 1; i <= 9; ++i) texts.push_back(pel3dll::TableGet(names, i));
    DISPLAYMARKUPLABEL(texts);
    DISPLAYMARKUPPRICE(out.nine);
    MARKUPLABEL->setText(QString::fromStdString(out.choice.label));
    MARKUPRATE->setText(out.special ? QString("Special")
                                    : QString::fromStdString(pel3dll::TableGet(names, out.clientLevel)));
    MARKUPPRICE->setText(prices ? Dollars(out.levelPrice) : QString());
  } else if (out.special) {
    MARKUPRATE->setText("Special");
    MARKUPPRICE->setText(prices ? Dollars(out.levelPrice) : QString());
  }
  nMinimumRate = out.minimumRate;
  lSpecial = out.special;
  // Without a special price the stock types sold by the sheet may take the block rate.
  if (!out.special && (stockType == 1 || stockType == 5 || stockType == 12)) {
    // The list is closed here even when lines were found, since none of them was taken as the
    // special price.
    MSPECIALPRICE->setEnabled(false);
    MBLOCKRATE->setEnabled(!lCut);
  }
  // Both rates went in as inputs and come back as a pair, so replace them together.
  nUnitCost = out.currentRate;
  nBaseCost = out.derivedRate;
}

}  // namespace didodevo::orders
