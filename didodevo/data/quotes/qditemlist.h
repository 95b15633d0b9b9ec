#pragma once
// QDITEMLIST: the quote lines as the quote item list shows and totals them.
// Opens in order "QDQORDER" (the lines of a quote together).
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

#include "didodevo/data/quotes/qdelivery.h"

namespace didodevo {

class STOCKLOOKUP;
namespace orders {
class StationLookup;
}
// The choices of the code table "Stamp Position", read once and kept.
const runtime::Array& ASTAMPPOSITION();
// The area of one piece in square metres, to six decimals; 0 without a size.
double GETPIECEAREA(double length, double width);
// The quote line's piece measure by stock type and sold-as code (see
// QDITEMLIST::VOLUMEPIECE).
double QuoteVolumePiece(double length, double width, int stockType, int prodType);

class QDITEMLIST : public QDELIVERY {
 public:
  explicit QDITEMLIST(const peldll::OpenArgs& args = {});
  ~QDITEMLIST() override;

  // BALANCE: a non-zero services amount is added to SERVICES, a nett not
  // below 0 becomes NETT, then DEBIT = NETT + SERVICES. The caller holds
  // the record.
  [[nodiscard]] bool BALANCE(double nett, double addedServices);
  // "Non Stock Item" without a product; else the stock's name, or "n/a"
  // when the stock item is gone.
  std::string SHOWSTOCK();
  // The size of a piece, each number right-aligned in four: " 600 x  450",
  // " 600" without a width, " " without a length.
  std::string SIZESTRING();
  // The same for the cut size (the allowances OLENGTH and OWIDTH added); a
  // number wider than four shows as "****".
  std::string SHOWCUTSIZE();
  // COST after the line's DISCOUNT, to the cent.
  double SHOWCOST();
  // The line's stock thickness in millimetres (0 without a stock item) and
  // whether it is laminated glass.
  double STOCKTHICKMM();
  bool DETECTLAMI();
  // The thickness band "1" to "5" of the line's stock against the settings'
  // SWID1 to SWID4 (the top of a band belongs to it); a missing stock has
  // thickness 0.
  std::string STOCKTHICKGET(xbase::DataServer& settings);
  // A column of the line's stock; the column's empty value without one.
  runtime::Value STOCKFIELD(std::string_view column);
  // "Nil" for station 0 or one not on file; else its DESCRIPT as stored.
  std::string SHOWSTATION(std::string_view itemColumn);
  // A column of station `station`; the column's empty value without one.
  runtime::Value STATIONFIELDINT(double station, std::string_view stationColumn);
  // The text of STAMPPOS in the "Stamp Position" choices; "" for 0 or none.
  std::string SHOWSTAMPPOSITION();
  // The stock's TYPE; 0 without a stock record.
  int STOCKTYPE();
  // One piece: its area in square metres for sheets (types 1 and 5); for
  // lengths (type 4) its metres, or (metres - 2) / 2 when sold as 1;
  // otherwise 1.
  double VOLUMEPIECE();
  // VOLUMEPIECE x PIECES to four decimals.
  double VOLUME();

 protected:
  explicit QDITEMLIST(peldll::DeferOpen d);

 private:
  // The line's stock record, or none.
  STOCKLOOKUP* Stock();
  std::unique_ptr<STOCKLOOKUP> stock_;  // opened on first use
  std::unique_ptr<orders::StationLookup> station_;
};

}  // namespace didodevo
