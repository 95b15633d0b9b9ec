#include "helpers/pel3dll/weight.h"

#include <gtest/gtest.h>

namespace {

struct WeightCase {
  const char* rule;
  double area;
  double thickness;
  double kilograms;
};

// Each expected weight is the area times 2.5 kg per millimetre of the band's
// nominal thickness, rounded to 4 decimals.
const WeightCase kCases[] = {
    {"zero thickness takes the first band", 1, 0, 5.0},
    {"negative thickness takes the first band", 1, -3, 5.0},
    {"2 mm bound belongs to its band", 1, 2, 5.0},
    {"just above 2 mm is 3 mm glass", 1, 2.01, 7.5},
    {"4 mm", 1, 4, 10.0},
    {"5 mm is in the 5.76 band", 1, 5, 12.5},
    {"6 mm", 1, 6, 15.0},
    {"6.38 laminated is 6 mm", 1, 6.38, 15.0},
    {"6.76 bound belongs to 6 mm", 1, 6.76, 15.0},
    {"6.77 is 8 mm", 1, 6.77, 20.0},
    {"10.38 is in the 10.76 band", 1, 10.38, 25.0},
    {"12.76 bound", 1, 12.76, 30.0},
    {"15 mm", 1, 15, 37.5},
    {"19 mm", 1, 19, 47.5},
    {"above 19 mm", 1, 25, 62.5},
    {"area scales the weight", 0.54, 6, 8.1},
    {"rounded to 4 decimals", 0.123456, 4, 1.2346},
    {"zero area", 0, 10, 0},
};

TEST(WeightCalc, BandsAndRounding) {
  for (const WeightCase& c : kCases) {
    EXPECT_DOUBLE_EQ(pel3dll::WeightCalc(c.area, c.thickness), c.kilograms) << c.rule;
  }
}

}  // namespace
