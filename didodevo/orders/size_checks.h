#pragma once
// The item's entered size against the sizes its stock item is kept in.
#include <vector>

namespace didodevo::orders::items {

// One active size of a stock item, in mm; width 0 for stock sold by length.
struct StockSize {
  int length = 0;
  int width = 0;
};

// True when the item fits at least one size (either way round; a width of
// 0 compares the lengths only), or when there are no sizes.
bool MAXIMUMSIZECHECK(int length, int width, const std::vector<StockSize>& sizes);
// True when the item's size is one of the sizes (either way round; a width
// of 0 compares the lengths only); false when there are none.
bool STOCKSIZECHECK(int length, int width, const std::vector<StockSize>& sizes);

}  // namespace didodevo::orders::items
