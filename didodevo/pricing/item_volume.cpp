/*
 * Turns the sizes, piece count and sold-as code of a glass line into a chargeable quantity and a
 * price factor. MINIMUMVOLUME picks the rule, takes areas from PieceArea and, for sheets, searches
 * the bands that CONFIGURE stored. Until CONFIGURE switches them on, areas are charged as
 * measured. The oversize functions hold no state and use none of this.
 */
#include "didodevo/pricing/item_volume.h"

#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

double PieceArea(int length, int width) {
  if (length == 0 || width == 0) return 0;
  return runtime::Round(static_cast<double>(length) * width / 1000000.0, 6);
}

void ITEMVOLUME::CONFIGURE(bool useBands, const ChargeBands& annealed, const ChargeBands& toughened,
                           const ChargeBands& laminated) {
  useBands_ = useBands;
  // The order must match the BandKind numbers, since bands() indexes by them.
  bands_ = {annealed, toughened, laminated, ChargeBands{}};
}

BandKind BandKindOf(int stockType, bool laminated) {
  if (stockType == 5) return BandKind::kToughened;
  if (laminated) return BandKind::kLaminated;
  if (stockType == 7 || stockType == 11) return BandKind::kIgu;
  return BandKind::kAnnealed;
}

Volume ITEMVOLUME::MINIMUMVOLUME(int length, int width, int pieces, int stockType, bool laminated, int soldAs,
                                 bool noBands, int minItemSize) const {
  Volume v{0, 0};
  if (soldAs == kSoldAssembled) {
    double area = PieceArea(length, width);
    if (minItemSize == 2) {
      area = std::max(1.0, area);
    } else if (minItemSize == 1) {
      area = std::max(0.5, area);
    }
    v.quantity = area * pieces;
  } else if (soldAs == kSoldLengths && length != 0) {
    // A line sold by length with length 0 falls through: toughened stock then gives 0, other stock
    // the piece count.
    v.quantity = static_cast<double>(length) * pieces / 1000;
  } else if (soldAs == kSoldSheets || (soldAs != kSoldUnits && stockType == 5) ||
             (soldAs == kSoldUnset && length != 0 && width != 0)) {
    const double area = PieceArea(length, width);
    double perPiece = area;
    if (!noBands && useBands_ && area != 0) {
      // The first band holding the area, both ends counted in.
      for (const ChargeBand& b : bands(BandKindOf(stockType, laminated))) {
        // With a band of 0.01 to 0.30 at factor 1.5, four pieces of 0.2 give quantity 1.2 and
        // factor 1.5. An area outside the bands stays as measured.
        if (b.minimum <= area && area <= b.maximum) {
          perPiece = b.maximum;
          v.factor = b.factor;
          break;
        }
      }
    }
    v.quantity = perPiece * pieces;
  } else if (soldAs == kSoldKilos) {
    v.quantity = 0;
  } else {
    v.quantity = pieces;
  }
  if (v.factor == 0) v.factor = 1;
  return v;
}

bool IsOversize(int length, int width, int limitLength, int limitWidth) {
  if (limitLength <= 0 && limitWidth <= 0) return false;
  auto fits = [&](int a, int b) {
    return (limitLength <= 0 || a <= limitLength) && (limitWidth <= 0 || b <= limitWidth);
  };
  return !fits(length, width) && !fits(width, length);
}

double OversizeMarkup(int length, int width, int limitLength, int limitWidth, double percent) {
  return IsOversize(length, width, limitLength, limitWidth) ? percent : 0;
}

}  // namespace didodevo::pricing
