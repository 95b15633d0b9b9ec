// The decision tree's branches: what choosing each action code does, the
// next row's buttons or a result's note and table look-ups.
#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "didodevo/glassselection/tree_defs.h"

namespace didodevo::glassselection {

namespace {
// These texts explain buttons of the two entry rows, action 6 for internal and action 99 for
// external glazing. kDoorExternal belongs to row 99 and kDoorsInternal to row 6, while kSidePanel
// and kAtRisk serve both, so a change to either of the last two shows in both places.
const char* const kDoorExternal =
    "Glazing in doors shall be Grade A safety glass within the maximum areas of safety glazing.  AS 1288 "
    "Section 5.1";
const char* const kDoorsInternal =
    "Glazing in doors shall be Grade A safety glass within the maximum areas of Table 5.1.  AS 1288 Section 5.2";
const char* const kSidePanel =
    "A side panel is glazing whose nearest vertical sightline is less than 300 mm from the edge of a doorway.  "
    "AS 1288 Section 5.3";
const char* const kAtRisk =
    "Glazing that may be mistaken for a doorway or opening and can result in human impact.  AS 1288 Section 5.4";
// This text and the next are used by row 99 only. Row 6 spells out its own longer versions, so a
// change of wording has to be made in both places.
const char* const kBalustrade = "Balustrade panels are classified as structural or infill panels.";
const char* const kOverheadDefinition =
    "Glass that is glazed overhead and sloped with an angle < 75 degrees to the horizontal, and operable roof "
    "light windows.";
}  // namespace

// The rows of choice buttons that follow an action, by that action. The
// rows chosen in code (actions 2, 22, 97) are not listed here.
const std::map<int, std::vector<SelectionTree::ButtonDef>>& SelectionTree::Rows() {
  using D = ButtonDef;
  // Each entry reads caption, action, value, explanation and the condition for showing it. The
  // action is what dispatch receives when the button is chosen, and the value tells apart buttons
  // that lead to the same action: three buttons of row 7 go to 105 with 103, 111 or 104. A button
  // with action 0 only informs, as dispatch finds nothing to do for it. A new action needs a row
  // here, an entry in plainResult or a case in stepInCode, or choosing it leads nowhere.
  static const std::map<int, std::vector<D>> rows = {
      {1,
       {
           {"Panel <= 2000 mm Above Floor", 36},
           {"Panel > 2000 mm Above Floor", 101},
           {"Panel Above Vanity Or Bench", 37, 0,
            "The vanity or bench is at least 760 mm high and 300 mm deep and extends the full width of the glass "
            "or mirror, in front of it."},
           {"Panel Fully Adhered Fully Backed", 35, 0,
            "The glass is completely adhered to a solid material, so that all pieces stay bonded to the backing "
            "when it breaks."},
       }},
      {3,
       {
           {"Panel >= 300 mm From Edge Of Doorway", 0, 0,
            "Not Defined As A Side Panel - Please Choose A More Appropriate Glazing Category.", Show::kAskDoorway},
           {"Panel > 1200 mm From Floor", 20},
           {"Leadlight", 13, 0, "", Show::kInternal},
           {"Decorative Panel", 34},
           {"Fully Framed", 22},
           {"Not Fully Framed Exposed Edges", 31},
           {"Not Fully Framed No Exposed Edges", 72},
       }},
      {5,
       {
           {"Schools And Child Care", 57},
           {"Aged Care Retirement Village Nursing Home", 59},
           {"Panel On Room Perimeter Of Residential Building", 25},
           {"Internal Partitions", 38, 0, "", Show::kInternal},
           {"Window Seats", 107, 0,
            "Glazing extending to within 500mm of the seat level.  A horizontal ledge deeper than 200 mm and within "
            "1000 mm of the floor is a window seat.",
            Show::kInternal},
           {"Louvres", 33},
           {"Other Glazing", 73},
       }},
      {6,
       {
           {"Bathroom Or Spa Room", 1, 0,
            "Use glazing material in accordance with AS 1288 Section 5.8\r\nOrdinary annealed glass may be used if "
            "fully backed and fully adhered to a solid material."},
           {"Doors", 2, 0, kDoorsInternal},
           {"Side Panels", 3, 0, kSidePanel},
           {"Shop Fronts", 38},
           {"High Risk Of Breakages Or Can Be Mistaken For Doorway", 58, 0, kAtRisk},
           {"Other Glazing Inc. Schools Aged Care And Residential", 5},
           {"Balustrades", 71, 0,
            "Balustrade panels are classified as structural or infill panels.\r\nUse Grade A Safety Glass For All "
            "Balustrades - AS 1288 Section 7."},
           {"Overhead Glazing", 113, 0,
            "Glass that is glazed overhead and sloped with an angle < 75 degrees to the horizontal, and operable "
            "roof light windows.\r\nGlass Dimensions And Angle To The Horizontal Must Be Entered."},
       }},
      {7,
       {
           {"Building Has Average Roof Height > 10m", 0, 0,
            "AS 1288 may not apply.  See engineers computations for clarification."},
           {"Housing - Window > 1.2m From Corner", 105, 103},
           {"Housing - Window <= 1.2m From Corner", 105, 111},
           {"Other Buildings <= 10m Average Roof Height", 105, 104},
       }},
      {12, {{"Completely Adhered To A Solid Backing", 14}, {"Not Adhered To A Solid Backing", 15}}},
      {20, {{"Fully Framed", 22}, {"Not Fully Framed Exposed Edges", 31}, {"Not Fully Framed No Exposed Edges", 72}}},
      {25, {{"Panel < 300 mm From Doorway", 3}, {"Fully Framed", 27}, {"Not Fully Framed", 28}}},
      {27, {{"Bottom Edge >= 500 mm Above Floor", 73}, {"Area <= 1.2 Sq M", 69}, {"Area > 1.2 Sq M", 69}}},
      {28,
       {{"Bottom Edge < 500 mm Above Floor", 72},
        {"In Stairway <= 2m From Bottom Riser <= 1m From Stair Or Landing", 69},
        {"Other", 73}}},
      {34,
       {{"Decorative Panel <= 0.1 sq m", 11},
        {"Decorative Panel <= 0.26 sq m", 62},
        {"Decorative Panel <= 0.5 sq m", 63},
        {"Decorative Panel > 0.5 sq m", 64}}},
      {36, {{"Fully Framed", 16}, {"Partly Framed", 17}, {"Frameless", 18}}},
      {38,
       {{"Panel < 300 mm From Edge Of Doorway", 3},
        {"Glass Can Be Mistaken For Doorway", 2},
        {"Fully Framed", 42},
        {"Other Glazing Including Partially Framed", 44}}},
      {39,
       {{"Panel Not More Than 300 mm From Edge Of Doorway", 3},
        {"Glass Can Be Mistaken For Door", 3},
        {"Fully Framed", 47},
        {"Unframed Sides Only", 72},
        {"Other Glazing", 8}}},
      {44, {{"Side Edges Only Unframed", 49}, {"Tope Edge Only Unframed", 50}, {"Other Glazing", 51}}},
      {49, {{"Bottom Edge < 1500 mm Above Floor", 72}, {"Panel Height < 1000 mm", 72}, {"Other Glazing", 54}}},
      {50, {{"Bottom Edge < 1500 mm Above Floor", 55}, {"Other Glazing", 56}}},
      {57, {{"Bottom Edge >= 1000 mm Above Floor", 73}, {"Fully Framed", 66}, {"Not Fully Framed", 72}}},
      {58, {{"Fully Framed", 60}, {"Not Fully Framed", 72}}},
      {59, {{"Bottom Edge >= 1500 mm Above Floor", 73}, {"Fully Framed", 69}, {"Not Fully Framed", 72}}},
      {71,
       {{"Design Load <= 0.35 kN/m", 115, 0.35},
        {"Design Load <= 0.75 kN/m", 115, 0.75},
        {"Design Load <= 1.50 kN/m", 115, 1.50},
        {"Design Load <= 3.00 kN/m", 115, 3.00},
        {"Design Point Load 0.60 kN", 115, 0.60}}},
      {96,
       {
           {"Terrain TC 1", 98, 100, "Cut grass (10mm), Desert (hard surface), Natural flat snow.", Show::kNotHousing},
           {"Terrain TC 2", 98, 86,
            "Open terrain: sea coasts, airfields and grassland with few, well-scattered obstructions 1.5 m to 10 m "
            "high."},
           {"Terrain TC 2.5", 98, 85,
            "Terrain with a few trees and isolated obstructions, cane fields or long grass up to 600 mm, and "
            "developing outer urban areas.",
            Show::kHousing},
           {"Terrain TC 3", 98, 84, "Terrain with numerous closely spaced obstructions having the size of houses."},
           {"Terrain TC 4", 98, 106, "Large City Centres And Well Developed Industrial Complexes.", Show::kNotHousing},
       }},
      {98,
       {
           {"Topography Classification T1", 97, 90,
            "All slopes with a gradient <= 1:10, or the lower two thirds of slopes where the gradient is <= 1:5."},
           {"Topography Classification T2", 97, 91,
            "The top third of slopes with a gradient steeper than 1:10 up to 1:5, or the mid third of slopes with "
            "a gradient from 1:5 up to 1:3."},
           {"Topography Classification T3", 97, 92,
            "Slopes of class T3 by the height of the hill (up to 30 m, or above) and its gradient."},
           {"Topography Classification T4", 97, 93,
            "Slopes of class T4 by the height of the hill (up to 30 m, or above) and its gradient."},
           {"Topography Classification T5", 97, 94, "Top third of slopes with Hill > 30m and a gradient >= 1:3."},
       }},
      {99,
       {
           {"Door", 2, 0, kDoorExternal},
           {"Side Panel", 3, 0, kSidePanel},
           {"Shop Fronts And Partitions", 39, 0, "", Show::kNotHousing},
           {"High Risk Of Breakages Or Can Be Mistaken For Doorway", 58, 0, kAtRisk},
           {"Balustrades", 71, 0, kBalustrade},
           {"Overhead Glazing", 113, 0, kOverheadDefinition},
           {"Windows", 112, 0},
           {"Other Glazing Inc. Schools Aged Care And Residential", 5, 0, "", Show::kNotHousing},
       }},
      {105,
       {
           {"Region A", 96, 80,
            "Most of Australia including Tasmania, other than the coastal areas north of 30 degrees latitude."},
           {"Region B", 96, 81, "Non cyclonic costal areas north of 30 degrees latitude"},
           {"Region C", 96, 82, "Cyclonic costal areas north of 30 degrees latitude"},
           {"Region D", 96, 83, "Cyclonic costal areas north of 30 degrees latitude"},
       }},
      {110,
       {
           {"Lifts", 0, 0, "Glazing in Lift Cars and Lift Wells.  See AS 1735.2"},
           {"Furniture", 0, 0,
            "Glass cabinets, vanities, basins, refrigeration units, internal fitments and internal wall mirrors "
            "not covered by AS 1288 Section 5."},
           {"Agricutlural Buildings", 0, 0,
            "Buildings with no public access intended for horticultural or agricultural use."},
           {"Heritage Buildings", 0, 0,
            "Windows and doors in heritage buildings as defined by the State or Territorial authority."},
           {"Leadlight Repairs", 0, 0, "Restoration and or repairs to existing leadlights."},
           {"Glass Blocks Bricks Or Pavers", 0, 0},
           {"Special Applications", 0, 0,
            "Special glazing that might fail by stresses other than tensile stresses, such as shear."},
       }},
      {112, {{"4 Edge Support", 118}, {"3 Edge Support", 119}, {"2 Edge Support", 120}}},
      {113,
       {{"Highest Part < 3.0m Above Floor", 127, 122},
        {"Highest Part >= 3.0m Above Floor", 127, 123},
        {"Street Awning", 127, 124, "", Show::kExternal}}},
      {115,
       {
           {"Structural Difference Level >= 1000mm", 74, 0,
            "Assumes an interlinking handrail is used in accordance with Section 7.2.3(c)."},
           {"Structural Cantilevered", 74, 0,
            "Cantilevered glass protecting a difference in level below 1000 mm, with no handrail or a handrail "
            "that carries no load."},
           {"Structural 2 Edge Support", 75, 0,
            "Glass supported on two opposite edges, protecting a difference in level below 1000 mm."},
           {"Structural 3 Edge Support", 76, 0,
            "Glass supported on three edges (not the top), protecting a difference in level below 1000 mm."},
           {"Infill 2 Edge", 79, 0, "Full edge support on two opposite sides."},
           {"Infill 2 Edge Mechanical Fixings", 79, 0, "A minimum of 4 fixings per pane."},
           {"Infill 4 Edge", 78},
       }},
      {127, {{"Four (4) Edge Support", 126}, {"Two (2) Edge Support", 125}}},
  };
  // The map is built on the first call and lives until the program ends, so the reference stays
  // valid and dispatch can keep an iterator into it.
  return rows;
}

// Gives a flat copy of the listed rows in ascending order of action, since the map is sorted by
// key. The show conditions are not carried over, so the copy also holds buttons that a given path
// through the tree may not show. The rows built in stepInCode are absent.
std::vector<TreeRowDef> SelectionTree::ButtonRows() {
  std::vector<TreeRowDef> out;
  for (const auto& [action, defs] : Rows()) {
    TreeRowDef row{action, {}};
    for (const ButtonDef& d : defs) {
      TreeButton b;
      b.caption = d.caption;
      b.action = d.action;
      b.value = d.value;
      b.explanation = d.explanation;
      row.buttons.push_back(b);
    }
    out.push_back(std::move(row));
  }
  return out;
}

// The one value goes along with every button of the row. It lets a row pass on something learned
// earlier, as dispatch does with the balustrade load.
void SelectionTree::addRow(int row, const std::vector<ButtonDef>& defs, double value) {
  for (const ButtonDef& d : defs) add(row, d, value);
}

// Tries three kinds of action in turn: a final result, a step decided in code, and a plain row of
// buttons. The first two return at once when they handle the action, so an action listed in
// plainResult would never reach a case of the same number further down. The row argument says
// where the next buttons go.
void SelectionTree::dispatch(int action, double value, int row) {
  if (plainResult(action, value)) return;
  if (stepInCode(action, value, row)) return;
  // The state must be updated before the row is added. For action 115, enterRow stores the chosen
  // load, and addRow then reads that same load from balustradeLoad_. A false result, possible only
  // for action 99, leaves the tree without a next row.
  if (!enterRow(action, value)) return;
  const auto found = Rows().find(action);
  if (found == Rows().end()) return;
  // The buttons of row 115 are listed with value 0, so the load has to come from here. After
  // "Design Load <= 0.75 kN/m" the value passed is 0.75; the other rows pass -1.
  addRow(row, found->second, action == 115 ? balustradeLoad_ : -1);
  // The side-panel row offers "not a side panel" only when reached straight
  // from internal or external glazing, not under a row that already asked.
  if (action == 6 || action == 99) askDoorway_ = true;
  // These three rows have their own button about the distance to a doorway, which leads to action
  // 3. The flag changes after addRow, so it bears on rows opened later and not on the one just
  // added.
  if (action == 25 || action == 38 || action == 39) askDoorway_ = false;
}

// Handles the actions that end in a note and a fixed glass look-up, with no further question. It
// returns false for an action that is not listed, and dispatch goes on to the next kind.
bool SelectionTree::plainResult(int action, double value) {
  using S = SelectionTree;
  // One final result. The look-ups capture nothing, so they can be stored as plain function
  // pointers in a static table; the tree comes in as t. The value matters only to the balustrade
  // entries, and the others ignore it.
  struct Result {
    int action;
    const char* note;
    void (*glass)(S& t, double value);
  };
  // An action must appear once only, because the search below stops at the first match. Several
  // actions share a note and a look-up but keep separate entries, since they are reached from
  // different questions.
  static const Result results[] = {
      // External windows with four supported edges.
      {118, "Use Ordinary Annealed Glass", [](S& t, double) { t.ordinaryGlass(3); }},
      // Bathrooms.
      {16, "Use Grade A Safety Glass or Grade B safety glass to Table 5.1.",
       [](S& t, double) { t.table5p1(true, true, true, false, true, t.area_); }},
      {8, "Use Grade A Safety Glass or Grade B safety glass to Table 5.1.",
       [](S& t, double) { t.table5p1(true, true, true, false, true, t.area_); }},
      {18, "Use Grade A Toughened or Toughened Laminated Safety Glass to Table 5.4.",
       [](S& t, double) { t.table5p4(false); }},
      {101, "Use Ordinary annealed glass.", [](S& t, double) { t.ordinaryGlass(3); }},
      {37,
       "Ordinary annealed glass or mirror may be used provided the fixed vanity or bench is not less than 760 mm "
       "high, not less than 300 mm deep, extends the full width of the glass or mirror and stands in front of "
       "it.",
       [](S& t, double) { t.ordinaryGlass(3); }},
      {35, "Ordinary annealed glass may be used if fully backed and fully adhered to a solid material.",
       [](S& t, double) { t.ordinaryGlass(3); }},
      // Doors.
      {9, "Use toughened safety glass or laminated toughened safety glass 10 mm or thicker.",
       [](S& t, double) { t.table5p1(true, false, false, false, false, std::max(8.0, t.area_)); }},
      {10,
       "Use annealed glass in accordance with Col 1, Table 5.2.  For fully framed panels with a thickness >= "
       "10mm, the maximum area shall not exceed 0.5m2.",
       [](S& t, double) { t.table5p2(1); }},
      {109,
       "Grade A Safety Glass or Grade B Safety Wired, that complies with the maximum areas of safety glazing as "
       "set out in Table 5.1.",
       [](S& t, double) { t.table5p1(true, true, true, true, true, t.area_); }},
      {14, "Use ordinary annealed glass.", [](S& t, double) { t.ordinaryGlass(3); }},
      {15, "Use Grade A Safety organic-coated mirror to Table 5.1.",
       [](S& t, double) { t.table5p1(false, false, false, true, false, t.area_); }},
      {11, "Use 3 mm or 4 mm annealed glass to a maximum width of 125 mm", [](S& t, double) { t.ordinaryGlass(3); }},
      {62, "Use 5 mm or 6 mm annealed glass to a maximum width of 300 mm", [](S& t, double) { t.ordinaryGlass(5); }},
      {63, "Use minimum 10 mm annealed glass to a maximun area of 0.5 m2.", [](S& t, double) { t.ordinaryGlass(10); }},
      {64, "Glass to Table 5.1.", [](S& t, double) { t.table5p1(true, true, true, true, true, t.area_); }},
      // Side panels.
      {23, "Use Minimum 5 mm annealed Glass", [](S& t, double) { t.ordinaryGlass(5); }},
      {24, "Use Grade A Safety Glass to Table 5.1.",
       [](S& t, double) { t.table5p1(true, true, true, false, false, t.area_); }},
      {51, "Use Grade A Safety Glass to Table 5.1",
       [](S& t, double) { t.table5p1(true, true, true, false, false, t.area_); }},
      {55, "Use Grade A Safety Glass to Table 5.1",
       [](S& t, double) { t.table5p1(true, true, true, false, false, t.area_); }},
      {31, "Use Minimum 10 mm Toughened or Laminated Toughened Safety Glass to Table 5.1.",
       [](S& t, double) { t.table5p1(true, false, false, false, false, 6.1); }},
      {72, "Use Grade A Safety Glass to Table 5.3", [](S& t, double) { t.table5p3(t.height_); }},
      // Shop fronts and partitions.
      {42, "Use annealed glass in accordance with Col 2, Table 5.2", [](S& t, double) { t.table5p2(2); }},
      {54, "Glaze to Column 2 of Table 5.2  Minimum Thickness 6 mm",
       [](S& t, double) {
         // Raising the area enforces the 6 mm minimum of the note. In column 2 of Table 5.2 the 5
         // mm row ends at 1.2 and the 6 mm row at 2.1, so a pane of 1.0 m2 is looked up as 2.1 and
         // gets 6 mm, while one of 3.0 keeps its area and gets 8 mm. The raised area stays in
         // area_ afterwards.
         t.area_ = std::max(t.area_, 2.1);
         t.table5p2(2);
       }},
      {56, "Glaze to Column 1 of Table 5.2", [](S& t, double) { t.table5p2(1); }},
      {47, "Use Grade A Safety Glass Table 5.1.  Or Annealed Glass To Column 3 Of Table 5.2.",
       [](S& t, double) {
         // Shop fronts are taken as panes of at least 4.6 m2; a larger pane
         // keeps its own area, or Table 5.2 would give it thinner glass.
         t.area_ = std::max(t.area_, 4.6);
         // The area must be raised before this line, as both look-ups are meant to work on the
         // same figure. Two look-ups run because the note offers safety glass or annealed glass.
         t.table5p1(true, true, true, false, false, t.area_);
         // In column 3 the 8 mm row ends at 4.5 and the 10 mm row at 6, so a pane of 3.0 m2, taken
         // as 4.6, gets 10 mm annealed glass.
         t.table5p2(3);
       }},
      // Glazing at risk and other glazing.
      {60, "Glaze to Table 5.1", [](S& t, double) { t.table5p1(true, true, true, false, true, t.area_); }},
      {66, "Glaze to Table 5.1", [](S& t, double) { t.table5p1(true, true, true, false, true, t.area_); }},
      {69, "Glaze to Table 5.1", [](S& t, double) { t.table5p1(true, true, true, false, true, t.area_); }},
      {73, "Use Ordinary Annealed Glass", [](S& t, double) { t.ordinaryGlass(3); }},
      {107,
       "Use Grade A Safety Glass in accordance with Table 5.1, or ordinary annealed glass not less than 5 mm "
       "thickness in accordance with Column 2 of Table 5.2.",
       [](S& t, double) {
         // The note leaves a choice between safety glass and ordinary glass, so both look-ups run,
         // the second with the 5 mm minimum that the note names.
         t.table5p1(true, false, false, false, false, t.area_);
         t.ordinaryGlass(5);
       }},
      // Balustrades: the value is the design load.
      {74, "Use Toughened or Laminated Toughened Glass to Table 7.1",
       [](S& t, double load) { t.table7p1(t.height_, load); }},
      {75, "Use Annealed, Toughened or Laminated Toughened Glass to Table 7.2",
       [](S& t, double load) { t.table7p2(std::max(t.height_, t.width_), load); }},
      {76, "Use Annealed, Toughened or Laminated Toughened Glass to Table 7.2",
       [](S& t, double load) { t.table7p2(std::max(t.height_, t.width_), load); }},
      {79, "Use laminated, Toughened or Laminated Toughened Glass to Table 7.3",
       [](S& t, double load) { t.table7p3(std::max(t.height_, t.width_), load, false); }},
      {78, "Toughened or Laminated Toughened Glass to Table 7.3",
       [](S& t, double load) { t.table7p3(std::max(t.height_, t.width_), load, true); }},
  };
  for (const Result& r : results) {
    if (r.action != action) continue;
    // The note replaces any earlier one and is set before the look-up runs, so a note that the
    // look-up sets itself would stand in its place.
    note_ = r.note;
    r.glass(*this, value);
    return true;
  }
  return false;
}

// Handles the actions whose outcome depends on what was entered or chosen before, such as the
// area, the width or the site codes. True means the action is dealt with, even when no glass
// results, and dispatch must then not look for a listed row.
bool SelectionTree::stepInCode(int action, double value, int row) {
  using D = ButtonDef;
  switch (action) {
    case 97: {
      // The topography must be stored before the ShieldCheck calls below, which read it together
      // with the region and terrain chosen earlier.
      topography_ = static_cast<int>(value);
      clearWind();
      // The third field is the shielding code. All three buttons lead to action 99, where enterRow
      // stores that code and starts the wind calculation.
      static const D full{"Shielding Full", 99, 87,
                          "At least 2 rows of houses or permenant obstructions surround the house being considered."};
      static const D partial{"Shielding Partial", 99, 88, "At least 2.5 houses, sheds or trees per hectare."};
      static const D none{"Shielding None", 99, 89, "Less than 2.5 houses, sheds or trees per hectare."};
      // Full shielding is offered for housing only, the other two for any building. In Region C
      // with T5 and TC 2.5, housing gets the full and partial buttons but not "none". In Region D
      // with T5 all three checks fail and no button is added.
      if (ShieldCheck(87, region_, terrain_, topography_) && housing_) add(row, full);
      if (ShieldCheck(88, region_, terrain_, topography_)) add(row, partial);
      if (ShieldCheck(89, region_, terrain_, topography_)) add(row, none);
      if (place_ == 1) note_ = kOutOfScope;
      return true;
    }
    case 119:
    case 120:
      aspect_ = 0;  // two or three supported edges: the span check's own spans
      // The glass is looked up only after the wind calculation succeeds. On failure the action
      // still counts as handled, so no other branch runs. The four-edge action 118 differs: it
      // goes through plainResult without this step.
      if (!windCalculate(true)) return true;
      note_ = "Use Ordinary Annealed Glass";
      ordinaryGlass(3);
      return true;
    case 17:
      note_ = "For one unframed edge or two opposite unframed edges, use Grade A Safety Glass to Table 5.4.";
      // Exactly 2.2 m2 belongs to the second branch, which adds the 5 mm allowance to the note and
      // passes true to the look-up. An area of 0 takes that branch as well.
      if (area_ > 2.2) {
        table5p4(false);
      } else {
        note_ +=
            "\r\nGrade A Toughened Safety Glass with a minimum thickness of 5 mm may be used for a maximum "
            "area not exceeding 2.2 m2";
        table5p4(true);
      }
      return true;
    case 2: {
      // The short list on every path: an internal door row under another
      // question, never an external one.
      shortDoorList_ = internal_ && row >= 4;
      // Doors that need a special case. The last three are for internal glazing only, while the
      // roller door and fire door entries carry no condition. They are added before the two
      // general buttons, so they come first in the row.
      static const D full[] = {
          {"Fully Framed In Roller Or Sectional Door", 10},          {"Fire Door", 109, 0, "Fire Rated Glazing."},
          {"Wardrobe Door With Mirror", 12, 0, "", Show::kInternal}, {"Leadlight", 13, 0, "", Show::kInternal},
          {"Decorative Panel", 34, 0, "", Show::kInternal},
      };
      if (!shortDoorList_) addRow(row, full, std::size(full));
      // These two end the row on every path and are the whole row when the short list applies. An
      // internal door question in row 4 or below shows just these, one in row 2 shows the special
      // cases too.
      static const D always[] = {{"Fully Framed", 8}, {"Not Fully Framed", 9}};
      addRow(row, always, std::size(always));
      return true;
    }
    case 13:
      // An area of exactly 0.05 is still allowed. Above it there is only the note and no glass
      // look-up, because no thickness makes the piece acceptable.
      if (area_ > 0.05) {
        note_ =
            "Glass Area To Large For A Leadlight.  Maximum allowable area per individual piece is 0.05m2 regardless "
            "of thickness.";
      } else {
        note_ =
            "Use 3mm or thicker individual annealed glass pieces to a maximum area of 0.05m2 regardless of "
            "thickness.";
        ordinaryGlass(3);
      }
      return true;
    case 22:
      // The area question is asked only when no area was entered. Otherwise the known area answers
      // it: 0.3 goes to action 23 and 0.31 to action 24, the same actions the two buttons carry.
      // Both are in plainResult, so the nested dispatch call ends there and cannot come back here.
      if (area_ == 0) {
        static const D r[] = {{"Area <= 0.3 Sq m", 23}, {"Area > 0.3 Sq m", 24}};
        addRow(row, r, std::size(r));
      } else {
        dispatch(area_ > 0.3 ? 24 : 23, 0, row);
      }
      return true;
    case 33:
      // Without a width the louvre cannot be classed, so the note gives both rules and both
      // look-ups run, whatever the height is. Once a width is known, one side of at most 230 mm is
      // enough for the 5 mm rule: 200 by 900 gets it, 600 by 900 gets the 10 mm rule. A height of
      // 0 counts as not entered and does not satisfy the limit.
      if (width_ == 0) {
        note_ =
            "Use Minimum 10 mm toughened or laminated toughened safety Glass to Table 5.1.  For louvres <= 230 mm, "
            "use minimum 5 mm toughened safety Glass";
        table5p1(true, false, false, false, false, 8);
        ordinaryGlass(5);
      } else if ((height_ != 0 && height_ <= 230) || (width_ != 0 && width_ <= 230)) {
        note_ = "Use Minimum 5 mm toughened safety Glass";
        ordinaryGlass(5);
      } else {
        note_ = "Use Minimum 10 mm toughened or laminated toughened safety Glass to Table 5.1.";
        // The look-up runs on a fixed area of 8 instead of the pane's own, as it does in the
        // branch without a width.
        table5p1(true, false, false, false, false, 8);
      }
      return true;
    case 125:
    case 126:
      angleShown_ = true;
      // The action itself tells the look-up the support: 126 is the four-edge button of row 127
      // and 125 the two-edge one. The choice of height or awning was stored in overheadClass_ when
      // row 127 was entered.
      overheadGlass(action);
      return true;
    default:
      return false;
  }
}

// Records what the chosen button means for the tree's state before the next row is shown. Actions
// without a case change nothing and go on. The site answers build on one another in the order
// building, region, terrain, topography, shielding, and each one before the last calls clearWind.
bool SelectionTree::enterRow(int action, double value) {
  switch (action) {
    // External glazing: building, region, terrain, topography, shielding.
    case 7:
      internal_ = false;
      clearWind();
      windShown_ = true;
      iguShown_ = true;
      break;
    case 105:
      internal_ = false;
      clearWind();
      // 103 and 111 are the two housing buttons of row 7, and 104 is the one for other buildings.
      // Only housing answers the corner question, so corner_ is written in that case alone.
      housing_ = value == 103 || value == 111;
      if (housing_) corner_ = value == 111;
      break;
    case 96:
      // The region codes 80 to 83 arrive as the button's value and are whole numbers, so the cast
      // loses nothing. ShieldCheck compares them as integers later.
      region_ = static_cast<int>(value);
      clearWind();
      break;
    case 98:
      terrain_ = static_cast<int>(value);
      clearWind();
      break;
    case 99:
      // Shielding is the last of the site answers, so the wind can be calculated only now. If that
      // fails, the false result stops dispatch before it adds the row of glazing situations.
      shielding_ = static_cast<int>(value);
      return windCalculate();
    // Internal situations.
    case 6:
      // Internal glazing uses no site answers, so the wind is set to 0 and its input hidden, while
      // the insulating-unit input stays shown. The flag internal_ also decides later whether a
      // door question gets the short list.
      internal_ = true;
      clearWind();
      windShown_ = false;
      iguShown_ = true;
      wind_ = 0;
      break;
    case 110:
      // The buttons of this row describe glazing outside the selection and carry action 0, so
      // nothing is left to enter: wind, insulating unit and keypad are all hidden.
      exclusions_ = true;
      clearWind();
      iguShown_ = false;
      windShown_ = false;
      wind_ = 0;
      keypadShown_ = false;
      break;
    case 115:
      // Kept in a member because the load is chosen one row before the support type, and the
      // look-ups for Tables 7.1 to 7.3 need both.
      balustradeLoad_ = value;
      break;
    // Overhead glazing.
    case 113:
      // Puts back a class left from an earlier choice. It stays 0 until action 127 brings 122, 123
      // or 124 for the height or the street awning.
      overheadClass_ = 0;
      angleShown_ = true;
      break;
    case 127:
      overheadClass_ = static_cast<int>(value);
      angleShown_ = true;
      break;
    default:
      break;
  }
  return true;
}

}  // namespace didodevo::glassselection
