/*
 * Turns the pricing code and station references held in a service row into texts and answers for
 * lists. The pricing functions share one text table, where code k sits at index k - 1. The station
 * methods share one look-up, which moves to another station with each successful seek.
 */
#include "didodevo/data/services/service.h"

namespace didodevo {
namespace {

constexpr const char* kPricingTexts[] = {
    "Each", "Area", "Lineal", "Item Percentage Gross", "Order Percentage", "Item Percentage Nett", "Flat Per Item"};

}  // namespace

std::vector<std::string> ASERVICEPRICING() { return {std::begin(kPricingTexts), std::end(kPricingTexts)}; }

std::vector<std::pair<std::string, int>> ASERVICEPRICINGPAIRS() {
  std::vector<std::pair<std::string, int>> pairs;
  for (int k = 1; k <= 7; ++k) pairs.emplace_back(kPricingTexts[k - 1], k);
  return pairs;
}

std::string PricingText(double code) {
  // The cast drops decimals before the range test: 2.9 reads as 2 and gives "Area", 0.5 reads as 0
  // and gives an empty text.
  const long k = static_cast<long>(code);
  return k >= 1 && k <= 7 ? kPricingTexts[k - 1] : "";
}

std::string SERVICE::SHOWPRICE() { return PricingText(fieldGet("PRICING").number()); }

SERVICELIST::SERVICELIST(const peldll::OpenArgs& args) : SERVICE(peldll::DeferOpen{}) { Init(args); }

long SERVICELIST::StationOf(std::string_view column, bool* found) {
  const long ref = static_cast<long>(fieldGet(column).number());
  *found = ref != 0 && oStation.Seek(ref);
  // A non-zero reference comes back even when its seek failed, so a missing station shows only in
  // found.
  return ref;
}

std::string SERVICELIST::SHOWSTATION(std::string_view column) {
  bool found = false;
  StationOf(column, &found);
  return found ? oStation.Description() : "Nil";
}

long SERVICELIST::SHOWSTATIONSEQUENCE(std::string_view column) {
  bool found = false;
  StationOf(column, &found);
  return found ? oStation.Sequence() : 0;
}

bool SERVICELIST::STATIONSIZESCHECK(std::string_view column, long length, long width) {
  bool found = false;
  // Reference 0 must pass here, because found is false for it and the last line would refuse the
  // piece.
  if (StationOf(column, &found) == 0) return true;
  // A folder without the station table refuses no service for its size.
  if (!oStation.usable()) return true;
  return found && oStation.SIZESCHECK(length, width);
}

void SERVICELIST::CLOSE() {
  oStation.close();
  close();
}

SERVICER::SERVICER(const peldll::OpenArgs&) : SERVICE(peldll::DeferOpen{}) {
  Init({});
  (void)setOrder("servref");  // without the index the table stays in record order
}

}  // namespace didodevo
