#pragma once
// The chargeable quantity of a line of glass: square metres, lineal metres,
// pieces or nothing by how it is sold, with small pieces charged at the
// maximum area of the minimum band they fall in and at its price factor;
// and the oversize markup of toughened and IGU pieces.
#include <array>

namespace didodevo::pricing {

// The glass kinds of the minimum bands.
enum class BandKind { kAnnealed = 0, kToughened = 1, kLaminated = 2, kIgu = 3 };

struct ChargeBand {
  double minimum = 0;  // m², N 5.2
  double maximum = 0;  // m², N 5.2
  double factor = 0;   // N 7.2; 0 means 1
  bool operator==(const ChargeBand&) const = default;
};
using ChargeBands = std::array<ChargeBand, 5>;

// Which line takes part: the sold-as codes of stock and order lines.
enum SoldAs { kSoldUnset = 0, kSoldSheets = 1, kSoldUnits = 2, kSoldLengths = 3, kSoldKilos = 4, kSoldAssembled = 5 };

struct Volume {
  double quantity = 0;
  double factor = 1;
  bool operator==(const Volume&) const = default;
};

// length x width / 1,000,000 to 6 decimals; 0 when a size is 0.
double PieceArea(int length, int width);

class ITEMVOLUME {
 public:
  // The bands are off and empty until configured.
  ITEMVOLUME() = default;
  // The settings' switch and the bands of annealed, toughened and
  // laminated glass; IGU has none.
  void CONFIGURE(bool useBands, const ChargeBands& annealed, const ChargeBands& toughened,
                 const ChargeBands& laminated);
  // {quantity, factor} of one line; see the rules in item_volume.cpp.
  // minItemSize: 1 half a square metre, 2 one square metre, else none.
  Volume MINIMUMVOLUME(int length, int width, int pieces, int stockType, bool laminated, int soldAs, bool noBands,
                       int minItemSize) const;
  double MINIMUMINVOICE(double amount) const { return amount; }

  bool useBands() const { return useBands_; }
  const ChargeBands& bands(BandKind kind) const { return bands_[static_cast<int>(kind)]; }

 private:
  bool useBands_ = false;
  std::array<ChargeBands, 4> bands_{};
};

// The band kind of a line charged by area: toughened stock (type 5), else
// laminated glass, else IGU stock (types 7 and 11), else annealed.
BandKind BandKindOf(int stockType, bool laminated);

// Whether a piece is oversize against a length and width limit (mm): it
// fits neither way round. A limit of 0 is no limit on that side; both 0,
// nothing is oversize.
bool IsOversize(int length, int width, int limitLength, int limitWidth);
// The oversize markup in per cent of a piece, 0 when it is not oversize.
double OversizeMarkup(int length, int width, int limitLength, int limitWidth, double percent);

}  // namespace didodevo::pricing
