// The decision tree's wind step and table look-ups: each appends rows to
// the allowable glass list, raised to the wind list for external glazing.
#include <algorithm>
#include <cmath>
#include <optional>

#include "didodevo/glassselection/tree_defs.h"
#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::glassselection {

namespace {
constexpr const char* kOverheadNote = "Overhead Glazing as per AS 1288 Tables 6.2, 6.3, 6.4, 6.5";
// Loads such as 0.35 reach the tables as floating-point values, so they are matched within a tiny
// tolerance; an exact == could miss a section after rounding.
bool SameLoad(double a, double b) { return std::fabs(a - b) < 1e-9; }
}  // namespace

// --- wind

bool SelectionTree::windCalculate(bool edgesOnly) {
  // Dropping the old list and load first means that every early return below leaves no wind result
  // from an earlier size or site, and a later checkWind() then does nothing.
  clearWind();
  if (height_ <= 0 || width_ <= 0) {
    note_ = kExternalExplanation;
    return false;
  }
  std::string why;
  std::optional<std::vector<SpanRow>> span = ReadSpanTable(dataFolder_, &why);
  // A span table that cannot be read and one without rows end the same way, since neither can give
  // a thickness.
  if (!span || span->empty()) {
    note_ =
        "Wind data missing: the span table of AS 1288 (Span1288) is not installed in the data folder, so no "
        "thickness can be worked out for external glazing.";
    return false;
  }
  // The factors stay at 1 on the non-housing path, which takes both pressures straight from Table
  // A4; only the housing path replaces them.
  double pu = 0, ps = 0, fu = 1, fs = 1;
  if (housing_) {
    const std::string windClass = HousingWindClass(region_, terrain_, topography_, shielding_);
    if (windClass.empty()) {
      // No class table is held for Region D housing.
      note_ = kOutOfScope;
      return false;
    }
    const PressureSet set = HousingPressures(windClass, corner_);
    pu = set.ultimate;
    ps = set.serviceability;
    fu = set.ultimateFactor;
    fs = set.serviceabilityFactor;
  } else {
    // The site answers arrive as numeric codes and are turned into the texts used in Table A4. The
    // last choice catches every other code, so any region except 80, 81 and 82 reads as D, and any
    // terrain except 100, 86 and 84 reads as TC4.
    const std::string letter = region_ == 80 ? "A" : region_ == 81 ? "B" : region_ == 82 ? "C" : "D";
    const std::string terrain = terrain_ == 100 ? "TC1" : terrain_ == 86 ? "TC2" : terrain_ == 84 ? "TC3" : "TC4";
    const std::string shield = shielding_ == 89 ? "NS" : shielding_ == 88 ? "PS" : "";
    // Topography codes 90 to 94 become column digits 1 to 5 and any other code becomes 6. For
    // example, topography 92 with shielding 88 gives digit 3 and suffix PS, so the columns read
    // are UPS3 and SPS3.
    const std::string digit = topography_ >= 90 && topography_ <= 94 ? std::to_string(topography_ - 89) : "6";
    const std::string path = os::ResolvePath(dataFolder_ + "/TableA4.dbf");
    xbase::Table a4;
    xbase::OpenOptions options;
    options.shared = true;
    options.readOnly = true;
    options.structuralIndex = false;
    if (path.empty() || !a4.open(path, options).ok()) {
      note_ =
          "Wind data missing: Table A4 of AS 1288 (TableA4) is not installed in the data folder, so no design "
          "wind pressure can be worked out.";
      return false;
    }
    const int region = a4.fieldPos("REGION"), terr = a4.fieldPos("TERRAIN");
    const int u = a4.fieldPos("U" + shield + digit), s = a4.fieldPos("S" + shield + digit);
    bool found = false;
    // A column missing from the table leaves found false, so it ends in the same note as a region
    // and terrain pair that has no row.
    if (region > 0 && terr > 0 && u > 0 && s > 0) {
      for (bool more = a4.goTop(); more && !a4.eof(); more = a4.skip(1)) {
        // Character fields in a dBASE table are padded with blanks, so both keys are trimmed
        // before comparing. The first matching row wins.
        if (runtime::AllTrim(a4.fieldGet(region).text()) == letter &&
            runtime::AllTrim(a4.fieldGet(terr).text()) == terrain) {
          pu = a4.fieldGet(u).number();
          ps = a4.fieldGet(s).number();
          found = true;
          break;
        }
      }
    }
    if (!found) {
      note_ = "Wind data missing: Table A4 holds no design wind pressures for Region " + letter + " and terrain " +
              terrain + ".";
      return false;
    }
    if (pu == 0 || ps == 0) {
      // A blank cell is no pressure of 0 kPa: every glass would pass at its thinnest.
      note_ = "Wind data missing: Table A4 gives no design wind pressure for Region " + letter + ", terrain " +
              terrain + " in its columns U" + shield + digit + " and S" + shield + digit + ".";
      return false;
    }
  }
  wind_ = pu;
  // The whole load is kept, span rows included, so checkWind() can rebuild the list for another
  // size without reading the tables again. The rows are moved out of span, which must not be used
  // after this.
  windLoad_ = {true, pu, ps, fu, fs, edgesOnly, std::move(*span)};
  checkWind();
  return true;
}

void SelectionTree::clearWind() {
  windList_.clear();
  windLoad_ = WindLoad{};
}

// Rebuilds windList_ from the stored load and the current height, width and aspect. Without a
// stored load it changes nothing. With a size of zero or less it empties the list but keeps the
// load, so a later call with a valid size works again.
void SelectionTree::checkWind() {
  if (!windLoad_.set) return;
  if (height_ <= 0 || width_ <= 0) {
    windList_.clear();
    return;
  }
  const WindLoad& w = windLoad_;
  // An edges-only load passes 0 in place of the aspect ratio, so the real ratio plays no part in
  // that check.
  windList_ = WindLoadingSpanCheck(w.span, w.ultimate, w.serviceability, w.ultimateFactor, w.serviceabilityFactor,
                                   w.edgesOnly ? 0 : aspect_, height_, width_);
}

// Gives the thicker of the table's answer and the first wind row with the same glass code. With a
// table answer of 6, a wind row of 8 gives 8 and a wind row of 5 gives 6. Internal glazing gets
// the table's text back untouched. External glazing with no wind row for the code gets an empty
// string, which callers must expect.
std::string SelectionTree::minimumExternalThickness(int code, const std::string& thickness) const {
  if (internal_) return thickness;
  for (const WindRow& w : windList_) {
    if (w.code != code) continue;
    return runtime::Val(w.thickness) >= runtime::Val(thickness) ? w.thickness : runtime::AllTrim(thickness);
  }
  return {};
}

void SelectionTree::appendRow(std::string thickness, std::string description, int code) {
  glass_.push_back({std::move(thickness), std::move(description), code});
}

// Several glass kinds can run into the same gap in one table; comparing descriptions keeps that to
// a single refer row in the result.
void SelectionTree::appendRefer(const std::string& table) {
  const Row r = ReferRow(table);
  for (const GlassRow& g : glass_) {
    if (g.description == r.description) return;  // once per result
  }
  appendRow(r.thickness, r.description, r.code);
}

// --- the tables

void SelectionTree::table5p1(bool toughened, bool laminated, bool organic, bool mirror, bool wired, double area) {
  // A rung marked kUnknown is a thickness the table lists but whose area limit is not held here.
  // It stays in the ladder so that a size falling there leads to a refer row, not to a guessed
  // thickness.
  const double u = kUnknown;
  static const std::vector<Rung> kTough = {{1.0, "3"}, {u, "4"},  {u, "5"},     {u, "6"},    {u, "8"},
                                           {u, "10"},  {u, "12"}, {13.0, "15"}, {17.0, "19"}};
  static const std::vector<Rung> kLam = {{2.2, "5"}, {u, "6"}, {u, "8"}, {u, "10"}, {u, "12"}, {u, "15"}, {16.0, "19"}};
  static const std::vector<Rung> kOrganic = {{2.0, "3"}, {u, "5"}, {u, "6"}, {u, "8"}, {u, "10"}, {u, "12"}};
  static const std::vector<Rung> kWired = {{2.5, "6"}};
  static const std::vector<Rung> kMirror = {{3.0, "4"}, {3.5, "5"}, {4.0, "6"}};
  if (toughened) {
    // The answer from the ladder is provisional. For an area of 7 the fixed range below overrides
    // it with 10, because the limits around that range are unknown.
    LadderAnswer a = Climb(kTough, area);
    // The table answers 10 mm from 6.1 up to 8 square metres.
    if (area >= 6.1 && area <= 8.0) a = {LadderAnswer::kThickness, "10"};
    // Past the last limit, 17 for toughened here and 16 for laminated below, the answer is 25,
    // which is not a rung of either ladder.
    if (a.kind == LadderAnswer::kBeyond) a = {LadderAnswer::kThickness, "25"};
    if (a.kind == LadderAnswer::kRefer) {
      appendRefer("5.1");
    } else {
      const std::string t = minimumExternalThickness(4, a.thickness);
      appendRow(t, "Toughened Glass", 4);
      appendRow(t, "Toughened Laminated Glass", 1024);
    }
  }
  if (laminated) {
    LadderAnswer a = Climb(kLam, area);
    if (a.kind == LadderAnswer::kBeyond) a = {LadderAnswer::kThickness, "25"};
    if (a.kind == LadderAnswer::kRefer) {
      appendRefer("5.1");
    } else {
      const std::string t = minimumExternalThickness(2, a.thickness);
      appendRow(t, "Laminated Glass", 2);
      appendRow(t, "Heat Strengthened Laminated Glass", 2048);
    }
  }
  // Handles the kinds that have no 25 mm fallback: an area beyond the ladder adds no row at all.
  // The wind code and the row's own code are separate because the glass looked up in the wind list
  // can differ from the one reported.
  auto optional = [&](const std::vector<Rung>& ladder, int windCode, const char* description, int code) {
    LadderAnswer a = Climb(ladder, area);
    if (a.kind == LadderAnswer::kRefer) appendRefer("5.1");
    if (a.kind == LadderAnswer::kThickness)
      appendRow(minimumExternalThickness(windCode, a.thickness), description, code);
  };
  if (organic) optional(kOrganic, 512, "Safety Organic Coated Glass", 512);
  if (wired) optional(kWired, 16, "Grade B Safety Glass - Wired Glass", 16);
  // The mirror is checked against the toughened wind row, code 4, but is listed under 512, the
  // same code as organic coated glass.
  if (mirror) optional(kMirror, 4, "Safety Organic CoatedMirror (Vinyl Backed)", 512);
}

void SelectionTree::table5p2(int column) { appendTableRows({Table5p2(column, area_)}); }

void SelectionTree::table5p3(double h) { appendTableRows(Table5p3(h)); }

void SelectionTree::appendTableRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    // Code 0 marks a message, not a glass, so it skips the wind look-up, which would search for a
    // glass code. Only messages starting with "Refer To" are held to one per result; other
    // messages may repeat.
    if (r.code == 0) {
      bool shown = false;  // a refer row once per result
      for (const GlassRow& g : glass_) shown = shown || (g.code == 0 && g.description == r.description);
      if (!shown || r.description.rfind("Refer To", 0) != 0) appendRow(r.thickness, r.description, 0);
    } else {
      appendRow(minimumExternalThickness(r.code, r.thickness), r.description, r.code);
    }
  }
}

void SelectionTree::table5p4(bool fiveMillimetre) {
  // The 5 mm option applies only up to 2.2 square metres and gives the two kinds different
  // thicknesses. An area of 2.0 gives 5 and 6 with the option, but 6 for both without it, from the
  // ladder's first rung.
  if (area_ <= 2.2 && fiveMillimetre) {
    appendRow("5", "Grade A Toughened Glass", 4);
    appendRow("6", "Toughened Laminated Safety Glass", 1024);
    return;
  }
  static const std::vector<Rung> kLadder = {{3.0, "6"}, {kUnknown, "8"}, {kUnknown, "10"}, {7.5, "12"}};
  const LadderAnswer a = Climb(kLadder, area_);
  if (a.kind == LadderAnswer::kRefer) {
    appendRefer("5.4");
  } else if (a.kind == LadderAnswer::kBeyond) {
    appendRow("", "Area Too Large To Glaze - Maximum 7.5 sq m", 0);
  } else {
    appendRow(a.thickness, "Grade A Toughened Glass", 4);
    appendRow(a.thickness, "Toughened Laminated Safety Glass", 1024);
  }
}

namespace {
// Ties a glass description to its code and to the message shown when a size is past the end of its
// ladder.
struct Kind {
  const char* description;
  int code;
  const char* outOfRange;
};
const Kind kLaminatedKind{"Laminated", 2, "Glass Dimensions Are Outside Of Allowable Range For Laminated"};
const Kind kToughenedKind{"Toughened", 4, "Glass Dimensions Are Outside Of Allowable Range For Toughened"};
const Kind kToughLamKind{"Laminated Toughened", 1024,
                         "Glass Dimensions Are Outside Of Allowable Range For Laminated Toughened"};

// Pairs thicknesses with limits by position. Steps({"10", "12"}, {250, 700}) gives 10 up to 250
// and 12 up to 700. Thicknesses without a matching limit get kUnknown, so a call with no limits
// builds a ladder of unknown rungs.
std::vector<Rung> Steps(std::initializer_list<const char*> steps, std::initializer_list<double> limits = {}) {
  std::vector<Rung> out;
  auto l = limits.begin();
  for (const char* s : steps) {
    out.push_back({l != limits.end() ? *l : kUnknown, s});
    if (l != limits.end()) ++l;
  }
  return out;
}
}  // namespace

// Each kind climbs its own ladder, so one call can mix answers. At load 0.35 a height of 1200
// gives 12 for both kinds, while 2100 is past toughened's 2050 and yields its out-of-range
// message, though laminated toughened still gets 20.
void SelectionTree::table7p1(double height, double load) {
  // Sections 0.35 and 3.00 are held; 0.75, 1.50 and the last (the point
  // load) are not.
  std::vector<Rung> tough = Steps({"10", "12", "15", "19"});
  std::vector<Rung> toughLam = Steps({"10", "12", "16", "20"});
  if (SameLoad(load, 0.35)) {
    tough = Steps({"10", "12", "15", "19"}, {1100, 1330, 1650, 2050});
    toughLam = Steps({"10", "12", "16", "20"}, {1070, 1320, 1750, 2210});
  } else if (SameLoad(load, 3.0)) {
    tough = Steps({"10", "12", "15", "19"}, {250, 340, 460, 680});
    toughLam = Steps({"10", "12", "16", "20"}, {230, 310, 520, 780});
  }
  for (const auto& [kind, ladder] : {std::pair{kToughenedKind, tough}, std::pair{kToughLamKind, toughLam}}) {
    const LadderAnswer a = Climb(ladder, height);
    if (a.kind == LadderAnswer::kRefer) appendRefer("7.1");
    if (a.kind == LadderAnswer::kBeyond) appendRow("", kind.outOfRange, 0);
    if (a.kind == LadderAnswer::kThickness)
      appendRow(minimumExternalThickness(kind.code, a.thickness), kind.description, kind.code);
  }
}

void SelectionTree::table7p2(double span, double load) { appendTableRows(Table7p2(span, load)); }

void SelectionTree::table7p3(double span, double load, bool fourEdges) {
  // Sections keyed by the wizard's own loads (0.35, 0.75, 1.50, 3.00 kN/m,
  // and the point load); none of their limits is held here.
  (void)load;
  const std::pair<Kind, std::vector<Rung>> kinds[] = {
      {kLaminatedKind, Steps({"6", "8", "10", "12"})},
      {kToughenedKind, Steps({"6", "8", "10", "12", "15"})},
      {kToughLamKind, Steps({"8", "10", "12", "16"})},
  };
  // Marks where this call's rows begin, so the four-edge pass below leaves rows added by earlier
  // tables alone.
  const size_t firstRow = glass_.size();
  for (const auto& [kind, rungs] : kinds) {
    // Laminated glass is not offered when all four edges are supported.
    if (fourEdges && kind.code == 2) continue;
    const LadderAnswer a = Climb(rungs, span);
    if (a.kind == LadderAnswer::kRefer) appendRefer("7.3");
    if (a.kind == LadderAnswer::kBeyond) appendRow("", kind.outOfRange, 0);
    if (a.kind == LadderAnswer::kThickness)
      appendRow(minimumExternalThickness(kind.code, a.thickness), kind.description, kind.code);
  }
  if (!fourEdges) return;
  static const struct {
    double area;
    int t;
  } kSteps[] = {{1.0, 3}, {2.2, 4}, {3.0, 5}, {4.0, 6}, {6.0, 8}, {8.0, 10}, {10.0, 12}};
  // Replaces each thickness with the first step that covers both the area and the thickness
  // already found. With an area of 5 and a thickness of 6, the steps up to 4.0 fail on area and
  // the 6.0 step gives 8. If no step fits, the text becomes "> 12". Rows whose thickness reads as
  // 0, such as blank messages, are skipped.
  for (size_t i = firstRow; i < glass_.size(); ++i) {
    const int t = static_cast<int>(runtime::Val(glass_[i].thickness));
    if (t == 0) continue;
    std::string text = "> 12";
    for (const auto& s : kSteps) {
      if (area_ <= s.area && t <= s.t) {
        text = std::to_string(s.t);
        break;
      }
    }
    glass_[i].thickness = text;
  }
}

void SelectionTree::overheadGlass(int support) {
  // The longer side is taken as the span, whichever way the glass is turned.
  const double span = std::max(height_, width_);
  const bool two = support == 125;
  const bool awning = overheadClass_ == 124;
  const bool steep = angle_ >= 30;
  const int aspectClass = aspect_ >= 3 ? 2 : aspect_ >= 2 ? 1 : 0;  // >= 3, 2 to 3, below 2
  struct Table {
    const char* name;
    const char* description;
    int windCode;
    int flags;
  };
  // windCode picks the row in the wind list, while flags is the code stored with the result and
  // may combine several bits: 12288 is 8192 + 4096, and 4100 is 4096 + 4.
  static const Table kTables[] = {{"6.2", "Laminated Glass", 2, 2},
                                  {"6.3", "Laminated Heat Strengthened Glass", 2048, 2048},
                                  {"6.4", "Laminated Toughened Glass", 8192, 12288},
                                  {"6.5", "Toughened Glass", 4, 4100}};
  // The ladder of each table for the keys; nullopt where the table has none.
  auto ladder = [&](int table) -> std::optional<std::vector<Rung>> {
    switch (table) {
      case 0:  // 6.2
        // No ladder exists for laminated glass on this support below 30 degrees, so the table is
        // left out entirely, without even a refer row. The explicit optional gives both branches
        // of the choice a common type.
        if (two) return steep ? std::optional(Steps({"10", "12"}, {250, 700})) : std::nullopt;
        if (awning) return Steps({"12"});
        if (steep) {
          // For example, at 30 degrees or more with an aspect of 3 and a span of 1000, the 800
          // limit is passed and 1700 is not, so Table 6.2 answers 10.
          if (aspectClass == 2) return Steps({"6", "8", "10", "12"}, {250, 800, 1700, 1900});
          return aspectClass == 1 ? Steps({"6", "8", "10", "12"}) : Steps({"6", "8", "10"});
        }
        return aspectClass == 0 ? Steps({"8", "10", "12"}) : Steps({"10", "12"});
      case 1:  // 6.3
        if (two) return steep ? Steps({"8", "10", "12"}) : Steps({"10", "12"});
        if (awning) return Steps({"8", "10", "12"});
        if (steep) {
          if (aspectClass == 2) return Steps({"6", "8", "10", "12"});
          return aspectClass == 1 ? Steps({"6", "8", "10"}) : Steps({"6"});
        }
        return Steps({"6", "8", "10"});
      case 2:  // 6.4
      case 3:  // 6.5
        if (two) {
          if (awning) return table == 2 ? Steps({"12"}, {700}) : Steps({"10", "12"});
          return steep ? Steps({"6", "8", "10"}) : Steps({"8", "10", "12"});
        }
        if (awning) return aspectClass == 0 ? Steps({"6", "8", "10"}) : Steps({"8", "10"});
        if (steep) return table == 3 ? Steps({"6"}, {2000}) : Steps({"6"});
        return Steps({"6", "8"});
      default:
        return std::nullopt;
    }
  };
  // The tables are tried in order and each may add a row, so the result can offer several kinds. A
  // span past the end of a ladder adds nothing for that table.
  for (int i = 0; i < 4; ++i) {
    if (span > 2000) break;  // no overhead table reaches past 2000 mm
    const std::optional<std::vector<Rung>> rungs = ladder(i);
    if (!rungs) continue;
    const LadderAnswer a = Climb(*rungs, span);
    if (a.kind == LadderAnswer::kRefer) appendRefer(kTables[i].name);
    if (a.kind == LadderAnswer::kThickness)
      appendRow(minimumExternalThickness(kTables[i].windCode, a.thickness), kTables[i].description, kTables[i].flags);
  }
  // Set even when no row was added, and it replaces any earlier note.
  note_ = kOverheadNote;
}

// Offers the given thickness for each ordinary kind, raised to the wind list where needed. An
// external kind with no wind row comes back empty and is left out, while internal glazing gets all
// four rows. Mirrored glass has no look-up of its own and follows annealed, code 1.
void SelectionTree::ordinaryGlass(double thickness) {
  const std::string c = runtime::NTrim(thickness);
  if (std::string t = minimumExternalThickness(4, c); !t.empty()) appendRow(t, "Toughened Glass ", 4);
  if (std::string t = minimumExternalThickness(2, c); !t.empty()) appendRow(t, "Laminated Glass ", 2);
  if (std::string t = minimumExternalThickness(1, c); !t.empty()) {
    appendRow(t, "Annealed Glass ", 1);
    appendRow(t, "Mirrored Glass ", 256);
  }
}

}  // namespace didodevo::glassselection
