/*
 * Turns pane dimensions, loads and site codes into glass thicknesses, wind classes, pressures and
 * scope checks, all read from constant tables. No function keeps state between calls. The
 * thickness look-ups walk ascending limits and take the first one that is not exceeded; for Table
 * 7.2, Climb also decides between a thickness, a refer row and an out-of-range row. For wind, the
 * class name from HousingWindClass is the key by which HousingPressures and HousingGust search one
 * shared table.
 */
#include "didodevo/glassselection/standard_tables.h"

#include <cmath>
#include <cstring>

namespace didodevo::glassselection {

// With the limits 1760, 2080 and unknown, a value of 2000 stops at 2080, while 2100 passes it,
// meets the unknown rung and runs off the end, which gives kRefer. An empty ladder gives kBeyond.
LadderAnswer Climb(const std::vector<Rung>& rungs, double value) {
  bool unknownBelow = false;  // an unknown rung lies between the last passed limit and here
  for (const Rung& r : rungs) {
    // This test must come before the comparison: any comparison with NaN is false, so an unknown
    // limit would otherwise count as passed.
    if (std::isnan(r.limit)) {
      unknownBelow = true;
      continue;
    }
    if (value <= r.limit) {
      if (unknownBelow) return {LadderAnswer::kRefer, {}};
      return {LadderAnswer::kThickness, r.thickness};
    }
    unknownBelow = false;  // the limits ascend: every earlier rung ends below the value
  }
  return {unknownBelow ? LadderAnswer::kRefer : LadderAnswer::kBeyond, {}};
}

Row ReferRow(const std::string& table) { return {"", "Refer To AS 1288 Table " + table, 0}; }

namespace {
// Compares with a small tolerance, so that a load that went through arithmetic or text still finds
// its key.
bool SameLoad(double a, double b) { return std::fabs(a - b) < 1e-9; }
}  // namespace

// An area equal to a bound keeps that row: in column 2, 1.2 gives 5 mm and 1.3 gives 6 mm. The
// column counts from 1, so its range is checked before it is used as an index.
Row Table5p2(int column, double area) {
  static const struct {
    const char* thickness;
    double bound[3];
  } kRows[] = {{"5", {0.3, 1.2, 2.2}}, {"6", {0.9, 2.1, 3.3}}, {"8", {1.8, 3.2, 4.5}},  {"10", {2.7, 4.4, 6}},
               {"12", {4.5, 6.3, 8}},  {"15", {6.3, 8.2, 10}}, {"19", {8.5, 10.3, 12}}, {"25", {12, 13.5, 15}}};
  if (column >= 1 && column <= 3) {
    for (const auto& r : kRows) {
      if (area <= r.bound[column - 1]) return {r.thickness, "Annealed Glass ", kAnnealed};
    }
  }
  return {"", "Glass Dimensions Are Outside Of Allowable Range For Annealed Glass", 0};
}

// The band is returned whole, as alternatives to choose from: a height of 2400 falls in the 2500
// band and yields six rows. The bands must stay in ascending order, because the first match wins.
std::vector<Row> Table5p3(double h) {
  static const char* const kTB = "Toughened with Max 2 Vertical But Joints, Max Width 1.2";
  static const char* const kLB = "Laminated with Max 2 Vertical But Joints, Max Width 1.2";
  static const struct {
    double bound;
    std::vector<Row> rows;
  } kBands[] = {
      {1200, {{"6", "Annealed", 1}, {"6", "Heat Strengthened", 8}, {"6", "Toughened", 4}, {"6", "Laminated", 2}}},
      {1600, {{"8", "Annealed", 1}, {"8", "Heat Strengthened", 8}, {"6", "Toughened", 4}, {"6", "Laminated", 2}}},
      {2000,
       {{"10", "Annealed", 1},
        {"10", "Heat Strengthened", 8},
        {"6", kTB, 4},
        {"8", "Toughened", 4},
        {"6", kLB, 2},
        {"8", "Laminated", 2}}},
      {2500,
       {{"10", "Annealed with Max 1 Vertical But Joints, Max Width 1.0", 1},
        {"10", "Heat Strengthened with Max 1 Vertical But Joints, Max Width 1.0", 8},
        {"8", kTB, 4},
        {"10", "Toughened", 4},
        {"8", kLB, 2},
        {"10", "Laminated", 2}}},
      {2800, {{"10", kTB, 4}, {"12", "Toughened", 4}, {"10", kLB, 2}, {"12", "Laminated", 2}}},
      {3200, {{"12", kTB, 4}, {"15", "Toughened", 4}, {"12", kLB, 2}, {"16", "Laminated", 2}}},
      {3600, {{"15", kTB, 4}, {"19", "Toughened", 4}, {"16", kLB, 2}, {"20", "Laminated", 2}}},
  };
  for (const auto& band : kBands) {
    if (h <= band.bound) return band.rows;
  }
  return {{"", "Glass Dimensions Are Outside Of Allowable Range", 0}};
}

// The angle is rounded up to a multiple of 5: 71 gives ceil(14.2) * 5 = 75 and a held pair, 70
// stays 70 and gives kUnknown. A caller has to test the result with isnan, since NaN is not equal
// even to itself.
Pair6p1 Table6p1(double angle, bool insulatingUnit) {
  if (angle > 75) return {0, 0};
  // The band's upper degree: 0 for exactly 0 (and below), then 5, 10, ... 75.
  const int upper = angle <= 0 ? 0 : static_cast<int>(std::ceil(angle / 5.0)) * 5;
  if (upper == 0) return insulatingUnit ? Pair6p1{1.14, 0.26} : Pair6p1{0.57, 0.13};
  if (upper == 75) return insulatingUnit ? Pair6p1{0.29, 0.07} : Pair6p1{0.15, 0.03};
  return {kUnknown, kUnknown};
}

std::vector<Row> Table7p2(double span, double load) {
  // Stays 4, the last section, when no key matches, as with a load of 0.60.
  int section = 4;
  const double keys[] = {0.35, 0.75, 1.5, 3.0};
  for (int i = 0; i < 4; ++i) {
    if (SameLoad(load, keys[i])) {
      section = i;
      break;
    }
  }
  // In the three tables the first index is the section and the second the thickness step, in the
  // order of the steps given to ladder below.
  static const double kLam[5][3] = {
      {1210, 1490, 1770}, {820, 1020, 1200}, {580, 720, 850}, {410, 510, 600}, {180, 270, 400}};
  // The 19 mm bound of the 1.5 kN/m section is not held.
  static const double kTough[5][6] = {{1420, 1860, 2210, 2550, 2990, 3520},
                                      {1240, 1540, 1830, 2100, 2470, 2910},
                                      {870, 1160, 1460, 1760, 2080, kUnknown},
                                      {690, 910, 1130, 1330, 1620, 1960},
                                      {540, 930, 1630, 2170, 2690, 3350}};
  static const double kToughLam[5][5] = {{1840, 2200, 2530, 3130, 3720},
                                         {1430, 1810, 2090, 2590, 3080},
                                         {1140, 1440, 1750, 2180, 2590},
                                         {910, 1140, 1350, 1720, 2110},
                                         {900, 1590, 2150, 2860, 3600}};
  // Pairs each limit with the step at the same position. The number of steps must not exceed the
  // columns of the table row, as the pointer carries no length.
  auto ladder = [](const double* limits, std::initializer_list<const char*> steps) {
    std::vector<Rung> out;
    size_t i = 0;
    for (const char* s : steps) out.push_back({limits[i++], s});
    return out;
  };
  const struct {
    const char* description;
    int code;
    const char* outOfRange;
    std::vector<Rung> rungs;
  } kinds[] = {
      {"Laminated", kLaminated, "Glass Dimensions Are Outside Of Allowable Range For Laminated",
       ladder(kLam[section], {"8", "10", "12"})},
      {"Toughened", kToughened, "Glass Dimensions Are Outside Of Allowable Range For Toughened",
       ladder(kTough[section], {"6", "8", "10", "12", "15", "19"})},
      {"Laminated Toughened", kToughenedLaminated,
       "Glass Dimensions Are Outside Of Allowable Range For Laminated Toughened",
       ladder(kToughLam[section], {"8", "10", "12", "16", "20"})},
  };
  std::vector<Row> out;
  // Each kind adds exactly one row, so the result has three rows in the order of kinds. With load
  // 1.5 and span 2100 these are 16 mm laminated toughened last, the refer row for toughened before
  // it, and the out-of-range row for laminated first.
  for (const auto& kind : kinds) {
    const LadderAnswer a = Climb(kind.rungs, span);
    if (a.kind == LadderAnswer::kRefer) out.push_back(ReferRow("7.2"));
    if (a.kind == LadderAnswer::kBeyond) out.push_back({"", kind.outOfRange, 0});
    if (a.kind == LadderAnswer::kThickness) out.push_back({a.thickness, kind.description, kind.code});
  }
  return out;
}

namespace {

// Housing classes by terrain and shielding (rows) and by region and
// topography (columns A T1, A T2, A T3-T5, B T1 ... C T3-T5).
const char* const kHousingClasses[9][9] = {
    {"N1", "N1", "N2", "N2", "N2", "N3", "C1", "C2", "C2"},  // TC3 full
    {"N1", "N2", "N3", "N2", "N3", "N3", "C1", "C2", "C2"},  // TC3 partial
    {"N2", "N2", "N3", "N3", "N3", "N4", "C2", "C2", "C3"},  // TC3 none
    {"N1", "N2", "N2", "N2", "N3", "N3", "C1", "C2", "C2"},  // TC2.5 full
    {"N2", "N3", "N3", "N3", "N3", "N4", "C2", "C2", "C3"},  // TC2.5 partial
    {"N2", "N3", "N3", "N3", "N4", "N4", "C2", "C3", "C3"},  // TC2.5 none
    {"N2", "N3", "N3", "N3", "N3", "N4", "C2", "C2", "C3"},  // TC2 full
    {"N2", "N3", "N3", "N3", "N4", "N4", "C2", "C3", "C3"},  // TC2 partial
    {"N3", "N3", "N4", "N3", "N4", "N5", "C2", "C3", "C4"},  // TC2 none
};

// The suffix S is serviceability and U ultimate. The signed pressures already contain the factors
// that HousingPressures reports: the C2 value -3.01 is the N4 value 2.23 times -1.35.
struct ClassPressures {
  const char* name;
  double generalS, generalU, cornerS, cornerU;
  int gustS, gustU;
};
// Gusts are given for N1 and C4, and each C class has the pair of the N
// class two higher; the other N classes' gusts are not held (0).
const ClassPressures kClassPressures[] = {
    {"N1", 0.41, 0.69, -0.61, -1.04, 26, 34}, {"N2", 0.41, 0.96, -0.61, -1.44, 0, 0},
    {"N3", 0.61, 1.5, -0.92, -2.25, 0, 0},    {"N4", 0.91, 2.23, -1.37, -3.35, 0, 0},
    {"N5", 1.33, 3.29, -1.99, -4.93, 0, 0},   {"N6", 1.82, 4.44, -2.72, -6.66, 55, 86},
    {"C1", 0.61, -2.03, -0.92, -3.0, 0, 0},   {"C2", 0.91, -3.01, -1.37, -4.47, 0, 0},
    {"C3", 1.33, -4.44, -1.99, -6.57, 0, 0},  {"C4", 1.82, -5.99, -2.72, -8.88, 55, 86},
};

const ClassPressures* FindClass(const std::string& name) {
  for (const ClassPressures& c : kClassPressures) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

}  // namespace

// Region B (81), TC 2.5 (85), T3 (92) and partial shielding (88) give row 1 * 3 + 1 = 4 and column
// 1 * 3 + 2 = 5, hence "N4". Only the region is checked; any other unlisted code falls into the
// last group of its kind.
std::string HousingWindClass(int region, int terrain, int topography, int shielding) {
  int regionColumn = region == 80 ? 0 : region == 81 ? 1 : region == 82 ? 2 : -1;
  if (regionColumn < 0) return {};
  int topo = topography == 90 ? 0 : topography == 91 ? 1 : 2;
  int terrainRow = terrain == 84 ? 0 : terrain == 85 ? 1 : 2;
  int shield = shielding == 87 ? 0 : shielding == 88 ? 1 : 2;
  return kHousingClasses[terrainRow * 3 + shield][regionColumn * 3 + topo];
}

// The factors follow from the first letter alone, the pressures from the full name. At a corner, a
// name that does not start with N gets the ultimate factor -2.0, an empty one included.
PressureSet HousingPressures(const std::string& windClass, bool corner) {
  const bool cyclonic = !windClass.empty() && windClass[0] == 'C';
  const bool nonCyclonic = !windClass.empty() && windClass[0] == 'N';
  PressureSet set;
  if (corner) {
    set.serviceabilityFactor = -1.5;
    set.ultimateFactor = nonCyclonic ? -1.5 : -2.0;
  } else {
    set.serviceabilityFactor = 1;
    set.ultimateFactor = cyclonic ? -1.35 : 1;
  }
  if (const ClassPressures* c = FindClass(windClass)) {
    set.serviceability = corner ? c->cornerS : c->generalS;
    set.ultimate = corner ? c->cornerU : c->generalU;
  }
  return set;
}

GustPair HousingGust(const std::string& windClass) {
  // "C4" becomes "N6" by adding 2 to the digit and reads 55 and 86. The second FindClass keeps out
  // names such as "C0", which would otherwise land on the existing "N2".
  if (windClass.size() == 2 && windClass[0] == 'C') {
    // A C class has the pair of the N class two higher.
    const ClassPressures* n = FindClass(std::string("N") + static_cast<char>(windClass[1] + 2));
    if (n && FindClass(windClass)) return {n->gustS, n->gustU};
    return {};
  }
  if (const ClassPressures* c = FindClass(windClass)) return {c->gustS, c->gustU};
  return {};
}

// Each branch lists only restrictions, so a combination that is not named passes. In Region C with
// T5 and TC 2.5, partial shielding passes and none fails; in Region D, T5 fails whatever the
// shielding.
bool ShieldCheck(int shielding, int region, int terrain, int topography) {
  const bool fullOnly = shielding == 87;
  auto onlyFull = [&] { return fullOnly; };
  const bool tc1or2 = terrain == 100 || terrain == 86;
  if (region == 82) {  // Region C: only T5 restricts
    if (topography != 94) return true;
    if (terrain == 85) return shielding != 89;
    if (tc1or2) return onlyFull();
    return true;
  }
  if (region == 83) {  // Region D
    switch (topography) {
      case 91:
        return tc1or2 ? onlyFull() : true;
      case 92:
        return (tc1or2 || terrain == 85) ? onlyFull() : true;
      case 93:
        if (tc1or2) return false;
        if (terrain == 85 || terrain == 84) return onlyFull();
        return true;
      case 94:
        return false;
      default:
        return true;
    }
  }
  return true;
}

int WidenToughenedLaminated(int code) {
  if (code & (kToughenedLaminated | kLaminatedToughened)) code |= kToughenedLaminated | kLaminatedToughened;
  return code;
}

// Both sides are widened, so a stock item with bit 8192 fits a row with code 1024 and the reverse.
// A message row has code 0 and fits no stock.
bool StockFits(int stockBits, int rowCode) {
  return (WidenToughenedLaminated(stockBits) & WidenToughenedLaminated(rowCode)) != 0;
}

}  // namespace didodevo::glassselection
