/*
 * Works out an order item's price from plain values. SETTOTAL is the centre: it takes the
 * chargeable quantity from SETVOLUME, holds the rate with CHECKCOSTVARIANCE, folds the oversize
 * surcharge into the discount through StoredDiscount and rounds the nett and total.
 * UnitCostFromTyped and UnitCostFromNett go the other way, from a typed amount to a rate. Nothing
 * is kept between calls, so the caller carries the results forward.
 */
#include "didodevo/orders/item_pricing.h"

#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace didodevo::orders::items {

using runtime::Round;

VarianceBounds VarianceFromSettings(double variMin, double variMax, bool overrideRight) {
  VarianceBounds b;
  // One value set is enough to replace both defaults: 10 and 0 allow 10 % under the reference and
  // nothing over it.
  if (variMin != 0 || variMax != 0) {
    b.below = variMin;
    b.above = variMax;
  }
  b.overrideRight = overrideRight;
  return b;
}

bool CHECKCOSTVARIANCE(double rate, double reference, const VarianceBounds& bounds) {
  if (bounds.overrideRight) return true;
  if (rate == reference || reference == 0) return true;
  // Six decimals take the binary noise off a bound met exactly (90 of 100 is 10 %).
  if (rate < reference) {
    const double under = Round(100 - rate / reference * 100, 6);
    // The test against 0 matters for a negative reference, where the percentage turns negative and
    // the rate is refused.
    return under >= 0 && under <= bounds.below;
  }
  const double over = Round(rate / reference * 100 - 100, 6);
  return over >= 0 && over <= bounds.above;
}

double OversizeSurcharge(int length, int width, const OversizeLimits& limits) {
  if (limits.percent == 0) return 0;
  if (limits.length == 0 || limits.width == 0) return limits.percent;
  return didodevo::pricing::OversizeMarkup(length, width, limits.length, limits.width, limits.percent);
}

double CHECKOVERSIZESTOCK(int length, int width, const OversizeLimits& limits) {
  const double s = OversizeSurcharge(length, width, limits);
  // Negating a plain 0 would give a negative zero, hence the separate case.
  return s == 0 ? 0 : -s;
}

bool TakesOversizeSurcharge(int stockType) { return stockType == 5 || stockType == 7; }

double StoredDiscount(double discount, double surcharge) {
  if (surcharge == 0) return discount;
  // A discount of 10 with a surcharge of 20 gives 100 - 90 x 120 / 100 = -8, stored as a markup.
  return Round(100 - (100 - discount) * (100 + surcharge) / 100, 2);
}

double UserDiscount(double stored, double surcharge) {
  // A surcharge of -100 would make the divisor below 0. For the stored -8 and a surcharge of 20
  // the result is 100 - 108 x 100 / 120 = 10.
  if (surcharge == 0 || surcharge <= -100) return stored;
  return Round(100 - (100 - stored) * 100 / (100 + surcharge), 2);
}

double CappedDiscount(double typed, double stockLimit) {
  if (typed > 0 && stockLimit != 0) return std::min(typed, stockLimit);
  return typed;
}

bool ISIGUTYPE(int stockType) { return stockType == 7 || stockType == 11; }

didodevo::pricing::Volume SETVOLUME(const VolumeInput& in, const didodevo::pricing::ITEMVOLUME& volume) {
  if (in.pieces == 0) return {0, 1};
  const bool igu = ISIGUTYPE(in.pickedGroup);
  // The IGU case follows the stock type the user picked, not stockType, and changes both the sold
  // kind and whose exemption counts.
  const int kind = igu ? didodevo::pricing::kSoldAssembled : in.soldAs;
  const bool exempt = igu ? (in.hasHeader && in.orderExempt) : in.clientExempt;
  const int minSize = in.hasHeader ? in.minItemSize : 0;
  didodevo::pricing::Volume v =
      volume.MINIMUMVOLUME(in.length, in.width, in.pieces, in.stockType, in.laminated, kind, exempt, minSize);
  // A factor of 0 would wipe out the unit cost it multiplies in SETTOTAL.
  if (v.factor == 0) v.factor = 1;
  return v;
}

ItemPrice SETTOTAL(const ItemPriceInput& in, const didodevo::pricing::ITEMVOLUME& volume) {
  ItemPrice p;
  p.quantity = in.delivered != 0 ? in.delivered : in.volume.pieces;
  p.unitCost = in.unitCost;
  p.shownUnitCost = in.shownUnitCost;
  p.discount = in.discount;
  p.surcharge = in.surcharge;
  p.storedDiscount = StoredDiscount(in.discount, in.surcharge);
  p.services = in.services;
  const int length = in.volume.length;
  const int width = in.volume.width;
  // Type 4 needs a length only, type 2 no size at all, and the others both.
  const bool sized = (in.groupType == 4 && length != 0) || in.groupType == 2 || (length != 0 && width != 0);
  if (p.quantity == 0 || !sized) return p;

  VolumeInput v = in.volume;
  v.pieces = p.quantity;
  const didodevo::pricing::Volume q = SETVOLUME(v, volume);
  p.metres = q.quantity;
  p.minFactor = q.factor;
  // Without a reference rate the shown cost stays as given and the minimum factor is not applied
  // to it.
  if (in.baseCost != 0) {
    if (!CHECKCOSTVARIANCE(p.unitCost, in.baseCost, in.variance)) {
      p.unitCost = in.baseCost;
      p.rateReset = true;
    }
    p.shownUnitCost = p.unitCost * p.minFactor;
  }
  if (in.sizeChanged && TakesOversizeSurcharge(in.groupType))
    p.surcharge = OversizeSurcharge(length, width, in.oversize);
  // Worked out again because the surcharge may just have changed.
  p.storedDiscount = StoredDiscount(p.discount, p.surcharge);
  p.nett = Round(p.metres * p.shownUnitCost * ((100 - p.storedDiscount) / 100), 2);
  // 2 metres at 50 less 10 % come to 90, but 4 pieces at a minimum of 30 raise the nett to 120.
  if (in.minPiecePrice * p.quantity > p.nett) p.nett = Round(in.minPiecePrice * p.quantity, 2);
  p.total = Round(p.nett + in.services, 2);
  p.priced = true;
  return p;
}

double UnitCostFromTyped(double typed, double factor, double current) {
  if (typed == 0) return 0;
  // An untouched value gives back the current rate itself, so no rounding creeps in through the
  // division.
  if (factor == 0 || typed == current * factor) return current;
  return typed / factor;
}

// Rounds as SETTOTAL does, so an unchanged nett compares equal; one raised by the minimum piece
// price does not.
bool NettNeedsRateBack(double nett, double metres, double shownUnitCost, double storedDiscount, double factor) {
  if (shownUnitCost != 0 && factor != 0)
    return nett != Round(metres * shownUnitCost * ((100 - storedDiscount) / 100), 2);
  return shownUnitCost == 0 && nett != 0;
}

RateBack UnitCostFromNett(double nett, double volume, double discount, double factor) {
  RateBack r;
  if (volume == 0 || factor == 0) {
    r.refusal = kNettNoVolumeText;
    return r;
  }
  if (discount >= 100) {
    r.refusal = kNettFullDiscountText;
    return r;
  }
  // A nett of 90 for volume 2, discount 10 and factor 1.25 gives 90 / 1.8 / 1.25 = 40.
  r.unitCost = nett / (volume * ((100 - discount) / 100)) / factor;
  return r;
}

double EffectiveRatePerUnit(double nett, double metres, double shownUnitCost, double storedDiscount) {
  if (metres > 0) return nett / metres;
  return shownUnitCost * (100 - storedDiscount) / 100;
}

MinimumRate MinimumRateCheck(bool authorisationOn, double nett, double metres, double shownUnitCost,
                             double storedDiscount, double minimumRate) {
  if (!authorisationOn) return MinimumRate::kClear;
  if (minimumRate <= 0) return MinimumRate::kNoMinimum;
  // Both sides are rounded to cents, so 99.996 against 100 is clear.
  const double rate = Round(EffectiveRatePerUnit(nett, metres, shownUnitCost, storedDiscount), 2);
  return rate < Round(minimumRate, 2) ? MinimumRate::kBelowMinimum : MinimumRate::kClear;
}

double GSTRATEPC(double ratePercent) { return ratePercent == 0 ? 0 : ratePercent / 100; }

}  // namespace didodevo::orders::items
