#include "didodevo/glassselection/standard_tables.h"

#include <cstring>

namespace glassselection {

LadderAnswer Climb(const std::vector<Rung>& rungs, double value) {
  bool unknownBelow = false;  // an unknown rung lies between the last passed limit and here
  for (const Rung& r : rungs) {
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

std::string HousingWindClass(int region, int terrain, int topography, int shielding) {
  int regionColumn = region == 80 ? 0 : region == 81 ? 1 : region == 82 ? 2 : -1;
  if (regionColumn < 0) return {};
  int topo = topography == 90 ? 0 : topography == 91 ? 1 : 2;
  int terrainRow = terrain == 84 ? 0 : terrain == 85 ? 1 : 2;
  int shield = shielding == 87 ? 0 : shielding == 88 ? 1 : 2;
  return kHousingClasses[terrainRow * 3 + shield][regionColumn * 3 + topo];
}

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
  if (windClass.size() == 2 && windClass[0] == 'C') {
    // A C class has the pair of the N class two higher.
    const ClassPressures* n = FindClass(std::string("N") + static_cast<char>(windClass[1] + 2));
    if (n && FindClass(windClass)) return {n->gustS, n->gustU};
    return {};
  }
  if (const ClassPressures* c = FindClass(windClass)) return {c->gustS, c->gustU};
  return {};
}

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

bool StockFits(int stockBits, int rowCode) {
  return (WidenToughenedLaminated(stockBits) & WidenToughenedLaminated(rowCode)) != 0;
}

}  // namespace glassselection
