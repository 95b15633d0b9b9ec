/*
 * Compares an item's size with a list of stock sizes and stops at the first match; one check asks
 * whether the item fits, the other whether it is equal.
 */
#include "didodevo/orders/size_checks.h"

namespace didodevo::orders::items {

bool MAXIMUMSIZECHECK(int length, int width, const std::vector<StockSize>& sizes) {
  if (sizes.empty()) return true;
  for (const StockSize& s : sizes) {
    // Turning matters: 2000 by 1000 fits a 1200 by 2400 size only through the swapped comparison.
    if (width == 0) {
      if (s.length >= length) return true;
    } else if ((s.length >= length && s.width >= width) || (s.length >= width && s.width >= length)) {
      return true;
    }
  }
  return false;
}

bool STOCKSIZECHECK(int length, int width, const std::vector<StockSize>& sizes) {
  for (const StockSize& s : sizes) {
    if (width == 0) {
      if (s.length == length) return true;
    } else if ((s.length == length && s.width == width) || (s.length == width && s.width == length)) {
      return true;
    }
  }
  return false;
}

}  // namespace didodevo::orders::items
