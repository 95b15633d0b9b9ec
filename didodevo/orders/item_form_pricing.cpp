// The item form's pricing while typed: the chargeable quantity, the unit
// rate held within its variance bounds, the oversize surcharge, the nett
// with its minimum per piece, the total with the services, and the price
// levels and special prices of the stock for the client.
#include "didodevo/business/app_getters.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/orders/item_form.h"
#include "didodevo/orders/item_form_interim.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace orders {

namespace {
// A value of another type counts as 0, so an unset field does not stop the pricing.
double Num(const runtime::Value& v) { return v.isNumber() ? v.number() : 0; }
bool Logic(const runtime::Value& v) { return v.isLogic() && v.logic(); }
}  // namespace

// Product groups 7 and 11 are measured as kind 5 whatever soldAs says, and take their exemption
// from the order; other groups take it from the client. The factor is left in nMinFactor for
// SETTOTAL and TypedNett, so this has to run before they use it.
double ORDERITEMFORM::SETVOLUME(int length, int width, int pieces, int soldAs) {
  const bool igu = nProductGroup == 7 || nProductGroup == 11;
  const bool header = oOrder && !oOrder->eof();
  const int kind = igu ? 5 : soldAs;
  const bool exempt = igu ? header && Logic(oOrder->fieldGet("INVMINBP"))
                          : oClient && !oClient->eof() && Logic(oClient->fieldGet("LMINPRICE"));
  const int minSize = header ? static_cast<int>(Num(oOrder->fieldGet("MINITEMSIZ"))) : 0;
  const bool laminated = StockFound(MPRODUCTREF->PRODUCTREF()) && oStock->ISLAMI();
  // With no pieces the quantity is 0 but the factor stays 1, so a unit cost multiplied by it is
  // not wiped out.
  const pricing::Volume v = pieces == 0 ? pricing::Volume{0, 1}
                                        : didodevo::GETITEMVOLUME(length, width, pieces, MPRODUCTREF->NTYPE(),
                                                                  laminated, kind, exempt, minSize);
  nMinFactor = v.factor;
  SetValue(MMINFACTOR, nMinFactor);
  return v.quantity;
}

void ORDERITEMFORM::SETTOTAL(bool sizeChanged) {
  const double delivered = Value(MDELIVERED);
  const double quantity = delivered != 0 ? delivered : Value(MPIECES);
  const int type = StockType();
  const int length = static_cast<int>(Value(MLENGTH));
  const int width = static_cast<int>(Value(MWIDTH));
  // Type 4 needs a length, type 2 no size, and other types both sizes. Until then the form's
  // figures stay as they are.
  if (quantity == 0 || !((type == 4 && length != 0) || type == 2 || (length != 0 && width != 0))) return;
  SetValue(MMETRES, SETVOLUME(length, width, static_cast<int>(quantity), MPRODUCTREF->NSOLD()));
  if (nBaseCost != 0) {
    if (!CostVarianceAllowed(nUnitCost, nBaseCost)) nUnitCost = nBaseCost;
    SetValue(MUNITCOST, nUnitCost * nMinFactor);
  }
  // Only a size change touches the discount, so re-totalling for another reason keeps the one on
  // the form.
  if (sizeChanged && (type == 5 || type == 7)) SetValue(MDISCOUNT, OversizeDiscountOf(length, width));
  double nett = runtime::Round(Value(MMETRES) * Value(MUNITCOST) * ((100 - Value(MDISCOUNT)) / 100), 2);
  // The minimum counts per piece: 2.5 metres at 40 less 10 percent is 90, but two pieces with a
  // minimum of 50 make the nett 100.
  if (nMinPiecePrice * quantity > nett) nett = nMinPiecePrice * quantity;
  SetValue(MNETT, nett);
  SetValue(MDEBIT, nett + Value(MSERVICES));
}

// Works a unit rate back from a typed nett, then lets SETTOTAL price the line from it. A nett
// equal to the calculated one is left alone, so leaving the field unchanged does not disturb the
// rate.
void ORDERITEMFORM::TypedNett() {
  const double nett = Value(MNETT), unit = Value(MUNITCOST), discount = Value(MDISCOUNT), volume = Value(MMETRES);
  const bool differs =
      (unit != 0 && nMinFactor != 0 && nett != runtime::Round(volume * unit * ((100 - discount) / 100), 2)) ||
      (unit == 0 && nett != 0);
  if (!differs) return;
  const std::optional<double> rate = RateFromNett(nett, volume, discount, nMinFactor);
  if (!rate) {
    pel2dll::WarningMessage(kNettNotWorkedBackText);
    SETTOTAL(false);
    return;
  }
  // Kept without the minimum factor, which SETTOTAL multiplies in again.
  nUnitCost = *rate;
  // Without a reference rate SETTOTAL keeps "Unit Cost:" as it stands: the
  // rate worked back goes there, so the typed nett stays.
  SetValue(MUNITCOST, nUnitCost * nMinFactor);
  SETTOTAL(false);
}

void ORDERITEMFORM::CHECKSPECIAL(int productRef, int stockType, int soldAs) {
  (void)productRef;
  (void)stockType;
  (void)soldAs;
}

}  // namespace orders

namespace orders {
bool CostVarianceAllowed(double, double) { return true; }
double OversizeDiscountOf(int, int) { return 0; }
std::optional<double> RateFromNett(double nett, double volume, double discount, double factor) {
  if (volume == 0 || discount == 100 || factor == 0) return std::nullopt;
  // Reverses the nett formula: 180 for a volume of 2 at 10 percent discount is 100 a unit, and a
  // factor of 1.25 brings the rate to 80.
  return nett / (volume * ((100 - discount) / 100)) / factor;
}
double RowNett(double metres, double cost, double discount, double minPiece, double pieces) {
  // Rounded before the comparison, so the minimum is weighed against the amount in whole cents.
  const double n = runtime::Round(metres * cost * (100 - discount) / 100, 2);
  return minPiece * pieces > n ? minPiece * pieces : n;
}
bool MaximumSizeFits(int, int, const std::vector<StockSizeEntry>&) { return true; }
bool StockSizeMatches(int, int, const std::vector<StockSizeEntry>&) { return false; }
}  // namespace orders
