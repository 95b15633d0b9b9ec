#pragma once
// The arithmetic of an order item's price as the item form runs it while
// the user types: the chargeable quantity with its minimum cost factor, the
// unit rate held within the variance bounds around the reference rate, the
// oversize surcharge of toughened and IGU pieces kept apart from the user's
// discount, the nett with its minimum per piece, the total with the
// services, the unit rate worked back from a typed nett, and the minimum
// rate test of the save. Plain values in, plain values out: no table, no
// control.
#include <optional>
#include <string>

#include "didodevo/pricing/item_volume.h"

namespace didodevo::orders::items {

// --- variance of a typed rate against the reference rate
struct VarianceBounds {
  double below = 999.999;      // per cent allowed under the reference
  double above = 999.999;      // per cent allowed over it
  bool overrideRight = false;  // the user may go past both (right 0x10000)
};
// The bounds of the settings VARIMIN and VARIMAX: 999.999 each when both
// are 0, so an unset pair allows any rate.
VarianceBounds VarianceFromSettings(double variMin, double variMax, bool overrideRight);
// Whether rate may stand against reference: always with the override
// right, when equal, or when the reference is 0; below it when it is at
// most `below` per cent under; above it at most `above` per cent over.
// Both bounds inclusive.
bool CHECKCOSTVARIANCE(double rate, double reference, const VarianceBounds& bounds);

// --- oversize surcharge (settings TGOVERLEN, TGOVERWID, TGOVERPC)
struct OversizeLimits {
  int length = 0;
  int width = 0;
  double percent = 0;
};
// The surcharge in per cent (0 or more) of a toughened or IGU piece: 0
// when the percentage is 0; the percentage when either limit is 0; else
// the percentage when the piece fits the limits in neither orientation
// (didodevo::pricing::IsOversize), 0 when it fits either way round.
double OversizeSurcharge(int length, int width, const OversizeLimits& limits);
// The same as the value the "Discount %:" box took: 0 or minus the
// surcharge.
double CHECKOVERSIZESTOCK(int length, int width, const OversizeLimits& limits);
// Whether the surcharge applies to a stock type: 5 Tough Sheets, 7 IGU.
bool TakesOversizeSurcharge(int stockType);

// --- the discount the item stores
// The one percentage DISCOUNT holds for a user's discount d and a surcharge
// s, so that the re-total's metres x cost x (100 - DISCOUNT) / 100 gives
// the same nett: 100 - (100 - d) x (100 + s) / 100.
double StoredDiscount(double discount, double surcharge);
// The user's discount back from a stored one and the surcharge in it.
double UserDiscount(double stored, double surcharge);
// A typed discount above 0 is held to the stock's own limit when that is
// not 0; 0 and surcharges (below 0) stay.
double CappedDiscount(double typed, double stockLimit);

// --- chargeable quantity
// ISIGUTYPE: 7 IGU and 11 Custom Laminate.
bool ISIGUTYPE(int stockType);
struct VolumeInput {
  int length = 0, width = 0, pieces = 0;
  int soldAs = 0;             // NSOLD of the stock edit
  int stockType = 0;          // NTYPE of the stock edit
  int pickedGroup = 0;        // the stock type the user last picked (0: none)
  bool laminated = false;     // ISLAMI of the stock
  bool clientExempt = false;  // the client's LMINPRICE
  bool orderExempt = false;   // the header's INVMINBP
  bool hasHeader = true;
  int minItemSize = 0;  // the header's MINITEMSIZ
};
// SETVOLUME: {quantity, factor}; {0, 1} for no pieces. An IGU pick is
// charged as kind 5 with the header's exemption (false without a header).
didodevo::pricing::Volume SETVOLUME(const VolumeInput& in, const didodevo::pricing::ITEMVOLUME& volume);

// --- SETTOTAL
struct ItemPriceInput {
  VolumeInput volume;        // pieces: the ordered count
  int delivered = 0;         // used in place of the ordered count when not 0
  int groupType = 0;         // the value of "Stock Type:"
  double unitCost = 0;       // nUnitCost
  double baseCost = 0;       // nBaseCost, the reference rate (0: no check)
  double shownUnitCost = 0;  // "Unit Cost:" as it stands (kept when baseCost is 0)
  double discount = 0;       // the user's discount (negative: the user's markup)
  double surcharge = 0;      // the oversize surcharge now in force
  bool sizeChanged = false;  // a size was left or a stock size chosen
  double minPiecePrice = 0;  // nMinPiecePrice
  double services = 0;       // "Services:"
  OversizeLimits oversize;
  VarianceBounds variance;
};
struct ItemPrice {
  bool priced = false;  // false: the quantity or the sizes the stock type needs are missing; nothing changes
  int quantity = 0;     // delivered, else ordered
  double metres = 0;    // "Volume:"
  double minFactor = 1;
  double unitCost = 0;        // nUnitCost after the variance check
  bool rateReset = false;     // the rate was outside the bounds and went back to the reference
  double shownUnitCost = 0;   // "Unit Cost:" = unitCost x minFactor (kept when baseCost is 0)
  double discount = 0;        // the user's, never overwritten
  double surcharge = 0;       // per cent, recomputed on a size change of types 5 and 7
  double storedDiscount = 0;  // StoredDiscount(discount, surcharge): what DISCOUNT takes
  double nett = 0;            // "Sub-Total:", raised to minPiecePrice x quantity
  double total = 0;           // nett + services
  double services = 0;        // "Services:" as given
};
// Recomputes quantity, unit cost, surcharge, nett and total. When not
// priced every amount of the result is the input's.
ItemPrice SETTOTAL(const ItemPriceInput& in, const didodevo::pricing::ITEMVOLUME& volume);

// --- rates worked back
// A typed "Unit Cost:" before the minimum cost factor: typed / factor; 0
// for 0; the current rate when the factor is 0 or the typed value equals
// rate x factor.
double UnitCostFromTyped(double typed, double factor, double current);
// Whether a typed nett asks for the rate to be worked back: it differs from
// the nett of the rate shown, or there is no rate and the nett is not 0.
bool NettNeedsRateBack(double nett, double metres, double shownUnitCost, double storedDiscount, double factor);
// The unit rate worked back from a typed nett: nett / (volume x (100 -
// discount) / 100) / factor, with discount the stored (combined) one. No
// value, and the refusal text, when the volume is 0, the discount 100 % or
// more, or the factor 0: the entry is refused, never divided by zero.
struct RateBack {
  std::optional<double> unitCost;
  std::string refusal;
};
RateBack UnitCostFromNett(double nett, double volume, double discount, double factor);
inline constexpr const char* kNettNoVolumeText = "Sub-Total Cannot Be Worked Back To A Unit Cost - No Volume";
inline constexpr const char* kNettFullDiscountText =
    "Sub-Total Cannot Be Worked Back To A Unit Cost - Discount Is 100%";

// --- minimum rate authorisation (setting LLMINAUTH)
enum class MinimumRate {
  kClear,         // no code needed
  kBelowMinimum,  // the effective nett per unit is below the minimum: a supervisor's code
  kNoMinimum,     // no minimum rate could be found: refused unless a supervisor's code is given
};
// The effective nett per unit (nett / metres; with no metres the shown
// rate less the discount) against the minimum rate (the level-9 rate); a
// rate equal to it passes. With the setting off always kClear.
MinimumRate MinimumRateCheck(bool authorisationOn, double nett, double metres, double shownUnitCost,
                             double storedDiscount, double minimumRate);
double EffectiveRatePerUnit(double nett, double metres, double shownUnitCost, double storedDiscount);

// GSTRATEPC: the tax rate in per cent as a fraction; 0 when not set.
double GSTRATEPC(double ratePercent);

}  // namespace didodevo::orders::items
