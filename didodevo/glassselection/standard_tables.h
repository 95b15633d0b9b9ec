#pragma once
// The look-up tables of the glass selection as far as this program holds
// them, as plain functions of plain values: the thickness ladders of the
// human-impact, overhead and balustrade tables, the housing wind classes
// with their design pressures, and the shielding check.
//
// A ladder is a list of rungs (upper limit, thickness), thinnest first; the
// first rung whose limit is not less than the value answers. A limit this
// program does not hold is unknown (NaN): a value that may fall on such a
// rung gets no thickness but the answer "refer", so that nothing is guessed.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace didodevo::glassselection {

inline constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

struct Rung {
  double limit;           // kUnknown when not held
  const char* thickness;  // nominal mm as text
};

// What a ladder answers for a value.
struct LadderAnswer {
  enum Kind { kThickness, kBeyond, kRefer } kind = kBeyond;
  std::string thickness;  // kThickness only
};

// Walks the rungs: a known limit not below the value answers with its
// thickness, unless a rung of unknown limit stands between it and the
// last known limit below the value (then kRefer). Past the last rung:
// kRefer when the last rungs are unknown, else kBeyond. The limits ascend.
LadderAnswer Climb(const std::vector<Rung>& rungs, double value);

// A row of a result list: {thickness text, description, glass-type code};
// a message row has empty thickness and code 0.
struct Row {
  std::string thickness, description;
  int code;
  bool operator==(const Row&) const = default;
};
// The message row for an answer this program cannot give from its tables.
Row ReferRow(const std::string& table);

// --- Human-impact and balustrade look-ups, before any wind minimum: the
// nominal thickness of each row as the table gives it (a bound belongs to
// its rung).
// Table 5.2, annealed glass by area (m2) in column 1, 2 or 3: one row, or
// the message row past the column's last bound (any other column too).
Row Table5p2(int column, double area);
// Table 5.3 by height (mm): the rows of the first band the height does not
// exceed, or one message row above 3600.
std::vector<Row> Table5p3(double height);
// Table 7.2 by the longer side (mm) and the design load (kN/m; a load that
// is none of 0.35, 0.75, 1.5 and 3.0 reads the last section): laminated,
// toughened and laminated toughened, each a thickness, its message row past
// the last bound, or the refer row where the bound is not held.
std::vector<Row> Table7p2(double span, double load);

// --- Overhead glazing
// Table 6.1, the pair of its slope band for an angle in whole degrees to
// the horizontal: the band of exactly 0, else the first band of 5 degrees
// whose upper degree is not below the angle; {0, 0} above 75. The unit
// column for an insulating glass unit, else the single-glass column. Only
// the bands of 0 and 75 degrees are held: any other band gives kUnknown
// for both numbers, never a guessed value.
struct Pair6p1 {
  double first = 0, second = 0;
};
Pair6p1 Table6p1(double angle, bool insulatingUnit);

// --- Wind
// Housing class "N1".."N5", "C1".."C4" of regions A (80), B (81), C (82);
// empty for any other region (no class table is held for Region D).
std::string HousingWindClass(int region, int terrain, int topography, int shielding);
// {serviceability kPa, ultimate kPa, serviceability factor, ultimate factor}.
struct PressureSet {
  double serviceability = 0, ultimate = 0, serviceabilityFactor = 1, ultimateFactor = 1;
};
// Away from a corner (false) or within 1.2 m of one (true); a class that is
// none of the ten gives pressures 0 with the factors of its first letter.
PressureSet HousingPressures(const std::string& windClass, bool corner);
// {serviceability, ultimate} design gust speed in m/s of a housing class;
// {0, 0} for an unknown class.
struct GustPair {
  int serviceability = 0, ultimate = 0;
};
GustPair HousingGust(const std::string& windClass);
// True when the shielding code (87 full, 88 partial, 89 none) lies within
// the selection's scope for the region, terrain and topography codes.
bool ShieldCheck(int shielding, int region, int terrain, int topography);

// --- Glass-type codes
inline constexpr int kAnnealed = 1, kLaminated = 2, kToughened = 4, kHeatStrengthened = 8, kWired = 16, kMirror = 256,
                     kVinylMirror = 512, kToughenedLaminated = 1024, kHsLaminated = 2048, kLaminatedThick = 4096,
                     kLaminatedToughened = 8192;
// The bits with 1024 and 8192 taken as one kind: toughened laminated glass
// carries either bit in different tables, so each stands for both.
int WidenToughenedLaminated(int code);
// True when a stock item of `stockBits` fits a result row of `rowCode`.
bool StockFits(int stockBits, int rowCode);

}  // namespace didodevo::glassselection
