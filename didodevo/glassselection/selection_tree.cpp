#include "didodevo/glassselection/selection_tree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

#include "helpers/pel3dll/weight.h"
#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace glassselection {

// A button as the tree's constant rows hold it; `show` says when a
// conditional button is offered.
enum class Show { kAlways, kHousing, kNotHousing, kInternal, kExternal, kAskDoorway };

struct SelectionTree::ButtonDef {
  const char* caption;
  int action;
  double value = 0;
  const char* explanation = "";
  Show show = Show::kAlways;
};

namespace {

constexpr const char* kExternalExplanation =
    "External Selection Will Not Compute Unless Height And Width Are Supplied.";
constexpr const char* kOutOfScope =
    "The request combination of region, topography and terrain is beyond the scope of AS 1288.  Please see AS "
    "1170.2";
constexpr const char* kOverheadNote = "Overhead Glazing as per AS 1288 Tables 6.2, 6.3, 6.4, 6.5";

bool SameLoad(double a, double b) { return std::fabs(a - b) < 1e-9; }

}  // namespace

// --- the constant rows

namespace {
// Row 1.
const struct {
  const char* caption;
  int action;
  const char* explanation;
} kFirstRow[] = {
    {"External", 7, kExternalExplanation},
    {"Internal", 6, ""},
    {"Exclusions", 110, "Glazing Not Covered By Corvan Vitrasel"},
};
}  // namespace

namespace {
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
const char* const kBalustrade = "Balustrade panels are classified as structural or infill panels.";
const char* const kOverheadDefinition =
    "Glass that is glazed overhead and sloped with an angle < 75 degrees to the horizontal, and operable roof "
    "light windows.";
}  // namespace

SelectionTree::SelectionTree(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
  rows_[1].clear();
  for (size_t i = 0; i < 3; ++i) {
    TreeButton b;
    b.caption = kFirstRow[i].caption;
    b.action = kFirstRow[i].action;
    b.explanation = kFirstRow[i].explanation;
    b.position = static_cast<int>(i) + 1;
    b.row = 1;
    rows_[1].push_back(b);
  }
  rowShown_[1] = true;
}

// --- rows and clicks

std::vector<TreeButton> SelectionTree::buttons(int row) const {
  std::vector<TreeButton> out;
  if (row < 1 || row > 10) return out;
  if (resultsShown_ && row >= 2) {
    if (row <= current_.row) {
      TreeButton b = path_[static_cast<size_t>(row)];
      b.value = 0;
      b.position = 1;
      b.row = row;
      out.push_back(b);
    }
    return out;
  }
  if (!rowShown_[static_cast<size_t>(row)]) return out;
  for (const TreeButton& b : rows_[static_cast<size_t>(row)]) {
    if (b.position > 0) out.push_back(b);
  }
  std::sort(out.begin(), out.end(), [](const TreeButton& a, const TreeButton& b) { return a.position < b.position; });
  return out;
}

std::vector<std::string> SelectionTree::captions(int row) const {
  std::vector<std::string> out;
  for (const TreeButton& b : buttons(row)) out.push_back(b.caption);
  return out;
}

std::vector<std::string> SelectionTree::path() const {
  std::vector<std::string> out;
  for (int r = 1; r <= 10; ++r) {
    if (path_[static_cast<size_t>(r)].row == 0) break;
    out.push_back(path_[static_cast<size_t>(r)].caption);
  }
  return out;
}

bool SelectionTree::click(int row, const std::string& caption) {
  const std::vector<TreeButton> shown = buttons(row);
  auto it = std::find_if(shown.begin(), shown.end(), [&](const TreeButton& b) { return b.caption == caption; });
  if (it == shown.end()) return false;
  message_.clear();
  if (resultsShown_) {
    // Leaving the results view: a click on an earlier answer rebuilds the
    // rows as they stood after it; the path itself is not changed.
    const int last = current_.row;
    resultsShown_ = false;
    keypadShown_ = true;
    if (row == 1 && row != last) {
      choose(*it);
    } else if (row != last) {
      const auto saved = path_;
      for (int i = 1; i <= row; ++i) {
        current_ = saved[static_cast<size_t>(i)];
        setRows(i);
      }
    }
    keypadShown_ = !resultsShown_;
    return true;
  }
  if (exclusions_) {
    exclusions_ = false;
    keypadShown_ = true;
  }
  choose(*it);
  return true;
}

void SelectionTree::choose(const TreeButton& b) {
  const bool windStep = b.action == 99 || b.action == 119 || b.action == 120;
  if (windStep && !internal_ && (height_ <= 0 || width_ <= 0)) {
    // The span check needs the pane: with no size every glass would pass
    // at its thinnest.
    message_ = kExternalExplanation;
    return;
  }
  current_ = b;
  const auto r = static_cast<size_t>(b.row);
  path_[r] = b;
  for (size_t i = r + 1; i < path_.size(); ++i) path_[i] = TreeButton{};
  setRows(b.row);
}

void SelectionTree::setRows(int row) {
  explanation_ = current_.explanation;
  resultsShown_ = false;
  populate(row + 1);
  if (row <= 9) {
    rowShown_[static_cast<size_t>(row + 1)] = true;
    hideRowsFrom(row + 2);
  } else if (!resultsShown_) {
    // A choice in the last row has no row below to offer more questions in.
    bool offered = false;
    for (const TreeButton& b : rows_[11]) offered = offered || b.position > 0;
    if (offered) message_ = "The Height And Width Are Needed To Finish This Selection.";
  }
}

void SelectionTree::hideRowsFrom(int row) {
  for (int k = std::max(row, 2); k <= 11; ++k) {
    rowShown_[static_cast<size_t>(k)] = false;
    for (TreeButton& b : rows_[static_cast<size_t>(k)]) b.position = 0;
  }
}

void SelectionTree::setSizes(double height, double width) {
  height_ = std::max(0.0, std::trunc(height));
  width_ = std::max(0.0, std::trunc(width));
  setArea();
}

void SelectionTree::setAngle(double degrees) { angle_ = std::max(0.0, std::trunc(degrees)); }

void SelectionTree::setArea() {
  if (height_ == 0 || width_ == 0) {
    area_ = 0;
    aspect_ = 0;
    return;
  }
  area_ = height_ * width_ / 1000000.0;
  aspect_ = runtime::Round(std::max(height_, width_) / std::min(height_, width_), 4);
}

void SelectionTree::add(int row, const ButtonDef& def, double value) {
  switch (def.show) {
    case Show::kHousing:
      if (!housing_) return;
      break;
    case Show::kNotHousing:
      if (housing_) return;
      break;
    case Show::kInternal:
      if (!internal_) return;
      break;
    case Show::kExternal:
      if (internal_) return;
      break;
    case Show::kAskDoorway:
      if (!askDoorway_) return;
      break;
    case Show::kAlways:
      break;
  }
  auto& buttons = rows_[static_cast<size_t>(row)];
  if (place_ > static_cast<int>(buttons.size())) return;
  TreeButton& b = buttons[static_cast<size_t>(place_ - 1)];
  b.caption = def.caption;
  b.action = def.action;
  b.value = value >= 0 ? value : def.value;
  b.explanation = def.explanation;
  b.position = place_;
  b.row = row;
  ++place_;
}

void SelectionTree::addRow(int row, const ButtonDef* defs, size_t count, double value) {
  for (size_t i = 0; i < count; ++i) add(row, defs[i], value);
}

void SelectionTree::populate(int row) {
  setArea();
  angleShown_ = false;
  auto& buttons = rows_[static_cast<size_t>(row)];
  buttons.assign(row == 1 ? 3 : 8, TreeButton{});
  for (TreeButton& b : buttons) b.row = row;
  note_.clear();
  glass_.clear();
  stock_.clear();
  place_ = 1;
  dispatch(current_.action, current_.value, row);

  // Pictures of the buttons.
  if (!pictureFolder_.empty()) {
    for (TreeButton& b : buttons) {
      if (b.action == 0) continue;
      const std::string file =
          os::ResolvePath(pictureFolder_ + "/advfile" + std::to_string(b.action) + ".jpg");
      if (!file.empty()) b.addFile = file;
    }
  }
  if (note_.empty()) return;
  if (!internal_) {
    // External glazing: a glass type the wind data give no thickness for is
    // not allowable; say which instead of listing it as "any thickness".
    std::vector<std::string> missing;
    std::vector<GlassRow> kept;
    for (const GlassRow& g : glass_) {
      if (g.thickness.empty() && g.code != 0) {
        std::string d = runtime::AllTrim(g.description);
        if (std::find(missing.begin(), missing.end(), d) == missing.end()) missing.push_back(d);
      } else {
        kept.push_back(g);
      }
    }
    glass_ = kept;
    if (!missing.empty()) {
      std::string list;
      for (size_t i = 0; i < missing.size(); ++i) list += (i ? ", " : "") + missing[i];
      note_ += "\r\nThe wind data give no thickness for " + list + ".";
    }
  }
  note_ = ProperNote(note_);
  showResults();
}

void SelectionTree::showResults() {
  resultsShown_ = true;
  explanation_.clear();
  keypadShown_ = false;
  suggestStock();
}

std::vector<GlassRow> SelectionTree::glassList() const { return glass_; }

std::vector<GlassRow> SelectionTree::windList() const {
  std::vector<GlassRow> out;
  for (const WindRow& w : windList_) out.push_back({w.thickness, w.description, w.code});
  return out;
}

// --- the branches

void SelectionTree::dispatch(int action, double value, int row) {
  using D = ButtonDef;
  switch (action) {
    // External glazing: building, region, terrain, topography, shielding.
    case 7: {
      internal_ = false;
      windList_.clear();
      windShown_ = true;
      iguShown_ = true;
      static const D r[] = {
          {"Building Has Average Roof Height > 10m", 0, 0,
           "AS 1288 may not apply.  See engineers computations for clarification."},
          {"Housing - Window > 1.2m From Corner", 105, 103},
          {"Housing - Window <= 1.2m From Corner", 105, 111},
          {"Other Buildings <= 10m Average Roof Height", 105, 104},
      };
      addRow(row, r, std::size(r));
      break;
    }
    case 105: {
      internal_ = false;
      if (value == 103) {
        corner_ = false;
        housing_ = true;
      } else if (value == 111) {
        corner_ = true;
        housing_ = true;
      } else {
        housing_ = false;
      }
      static const D r[] = {
          {"Region A", 96, 80,
           "Most of Australia including Tasmania, other than the coastal areas north of 30 degrees latitude."},
          {"Region B", 96, 81, "Non cyclonic costal areas north of 30 degrees latitude"},
          {"Region C", 96, 82, "Cyclonic costal areas north of 30 degrees latitude"},
          {"Region D", 96, 83, "Cyclonic costal areas north of 30 degrees latitude"},
      };
      addRow(row, r, std::size(r));
      break;
    }
    case 96: {
      region_ = static_cast<int>(value);
      static const D r[] = {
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
      };
      addRow(row, r, std::size(r));
      break;
    }
    case 98: {
      terrain_ = static_cast<int>(value);
      static const D r[] = {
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
      };
      addRow(row, r, std::size(r));
      break;
    }
    case 97: {
      topography_ = static_cast<int>(value);
      static const D full{"Shielding Full", 99, 87,
                          "At least 2 rows of houses or permenant obstructions surround the house being considered."};
      static const D partial{"Shielding Partial", 99, 88, "At least 2.5 houses, sheds or trees per hectare."};
      static const D none{"Shielding None", 99, 89, "Less than 2.5 houses, sheds or trees per hectare."};
      if (ShieldCheck(87, region_, terrain_, topography_) && housing_) add(row, full);
      if (ShieldCheck(88, region_, terrain_, topography_)) add(row, partial);
      if (ShieldCheck(89, region_, terrain_, topography_)) add(row, none);
      if (place_ == 1) note_ = kOutOfScope;
      break;
    }
    case 99: {
      shielding_ = static_cast<int>(value);
      windList_.clear();
      if (!windCalculate()) break;
      static const D r[] = {
          {"Door", 2, 0, kDoorExternal},
          {"Side Panel", 3, 0, kSidePanel},
          {"Shop Fronts And Partitions", 39, 0, "", Show::kNotHousing},
          {"High Risk Of Breakages Or Can Be Mistaken For Doorway", 58, 0, kAtRisk},
          {"Balustrades", 71, 0, kBalustrade},
          {"Overhead Glazing", 113, 0, kOverheadDefinition},
          {"Windows", 112, 0},
          {"Other Glazing Inc. Schools Aged Care And Residential", 5, 0, "", Show::kNotHousing},
      };
      addRow(row, r, std::size(r));
      askDoorway_ = true;
      break;
    }
    case 112: {
      static const D r[] = {{"4 Edge Support", 118}, {"3 Edge Support", 119}, {"2 Edge Support", 120}};
      addRow(row, r, std::size(r));
      break;
    }
    case 118:
      note_ = "Use Ordinary Annealed Glass";
      ordinaryGlass(3);
      break;
    case 119:
    case 120:
      aspect_ = 0;  // two or three supported edges: the span check's own spans
      windList_.clear();
      if (!windCalculate()) break;
      note_ = "Use Ordinary Annealed Glass";
      ordinaryGlass(3);
      break;

    // Internal situations.
    case 6: {
      internal_ = true;
      windList_.clear();
      windShown_ = false;
      iguShown_ = true;
      wind_ = 0;
      static const D r[] = {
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
      };
      addRow(row, r, std::size(r));
      askDoorway_ = true;
      break;
    }
    case 110: {
      exclusions_ = true;
      windList_.clear();
      iguShown_ = false;
      windShown_ = false;
      wind_ = 0;
      keypadShown_ = false;
      static const D r[] = {
          {"Lifts", 0, 0, "Glazing in Lift Cars and Lift Wells.  See AS 1735.2"},
          {"Furniture", 0, 0,
           "Glass cabinets, vanities, basins, refrigeration units, internal fitments and internal wall mirrors "
           "not covered by AS 1288 Section 5."},
          {"Agricutlural Buildings", 0, 0, "Buildings with no public access intended for horticultural or agricultural use."},
          {"Heritage Buildings", 0, 0,
           "Windows and doors in heritage buildings as defined by the State or Territorial authority."},
          {"Leadlight Repairs", 0, 0, "Restoration and or repairs to existing leadlights."},
          {"Glass Blocks Bricks Or Pavers", 0, 0},
          {"Special Applications", 0, 0,
           "Special glazing that might fail by stresses other than tensile stresses, such as shear."},
      };
      addRow(row, r, std::size(r));
      break;
    }

    // Bathrooms.
    case 1: {
      static const D r[] = {
          {"Panel <= 2000 mm Above Floor", 36},
          {"Panel > 2000 mm Above Floor", 101},
          {"Panel Above Vanity Or Bench", 37, 0,
           "The vanity or bench is at least 760 mm high and 300 mm deep and extends the full width of the glass "
           "or mirror, in front of it."},
          {"Panel Fully Adhered Fully Backed", 35, 0,
           "The glass is completely adhered to a solid material, so that all pieces stay bonded to the backing "
           "when it breaks."},
      };
      addRow(row, r, std::size(r));
      break;
    }
    case 36: {
      static const D r[] = {{"Fully Framed", 16}, {"Partly Framed", 17}, {"Frameless", 18}};
      addRow(row, r, std::size(r));
      break;
    }
    case 16:
    case 8:
      note_ = "Use Grade A Safety Glass or Grade B safety glass to Table 5.1.";
      table5p1(true, true, true, false, true, area_);
      break;
    case 17:
      note_ = "For one unframed edge or two opposite unframed edges, use Grade A Safety Glass to Table 5.4.";
      if (area_ > 2.2) {
        table5p4(false);
      } else {
        note_ += "\r\nGrade A Toughened Safety Glass with a minimum thickness of 5 mm may be used for a maximum "
                 "area not exceeding 2.2 m2";
        table5p4(true);
      }
      break;
    case 18:
      note_ = "Use Grade A Toughened or Toughened Laminated Safety Glass to Table 5.4.";
      table5p4(false);
      break;
    case 101:
      note_ = "Use Ordinary annealed glass.";
      ordinaryGlass(3);
      break;
    case 37:
      note_ =
          "Ordinary annealed glass or mirror may be used provided the fixed vanity or bench is not less than 760 mm "
          "high, not less than 300 mm deep, extends the full width of the glass or mirror and stands in front of "
          "it.";
      ordinaryGlass(3);
      break;
    case 35:
      note_ = "Ordinary annealed glass may be used if fully backed and fully adhered to a solid material.";
      ordinaryGlass(3);
      break;

    // Doors.
    case 2: {
      // The short list on every path: an internal door row under another
      // question, never an external one.
      shortDoorList_ = internal_ && row >= 4;
      static const D full[] = {
          {"Fully Framed In Roller Or Sectional Door", 10},
          {"Fire Door", 109, 0, "Fire Rated Glazing."},
          {"Wardrobe Door With Mirror", 12, 0, "", Show::kInternal},
          {"Leadlight", 13, 0, "", Show::kInternal},
          {"Decorative Panel", 34, 0, "", Show::kInternal},
      };
      if (!shortDoorList_) addRow(row, full, std::size(full));
      static const D always[] = {{"Fully Framed", 8}, {"Not Fully Framed", 9}};
      addRow(row, always, std::size(always));
      break;
    }
    case 12: {
      static const D r[] = {{"Completely Adhered To A Solid Backing", 14}, {"Not Adhered To A Solid Backing", 15}};
      addRow(row, r, std::size(r));
      break;
    }
    case 34: {
      static const D r[] = {{"Decorative Panel <= 0.1 sq m", 11},
                            {"Decorative Panel <= 0.26 sq m", 62},
                            {"Decorative Panel <= 0.5 sq m", 63},
                            {"Decorative Panel > 0.5 sq m", 64}};
      addRow(row, r, std::size(r));
      break;
    }
    case 13:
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
      break;
    case 9:
      note_ = "Use toughened safety glass or laminated toughened safety glass 10 mm or thicker.";
      table5p1(true, false, false, false, false, std::max(8.0, area_));
      break;
    case 10:
      note_ =
          "Use annealed glass in accordance with Col 1, Table 5.2.  For fully framed panels with a thickness >= "
          "10mm, the maximum area shall not exceed 0.5m2.";
      table5p2(1);
      break;
    case 109:
      note_ =
          "Grade A Safety Glass or Grade B Safety Wired, that complies with the maximum areas of safety glazing as "
          "set out in Table 5.1.";
      table5p1(true, true, true, true, true, area_);
      break;
    case 14:
      note_ = "Use ordinary annealed glass.";
      ordinaryGlass(3);
      break;
    case 15:
      note_ = "Use Grade A Safety organic-coated mirror to Table 5.1.";
      table5p1(false, false, false, true, false, area_);
      break;
    case 11:
      note_ = "Use 3 mm or 4 mm annealed glass to a maximum width of 125 mm";
      ordinaryGlass(3);
      break;
    case 62:
      note_ = "Use 5 mm or 6 mm annealed glass to a maximum width of 300 mm";
      ordinaryGlass(5);
      break;
    case 63:
      note_ = "Use minimum 10 mm annealed glass to a maximun area of 0.5 m2.";
      ordinaryGlass(10);
      break;
    case 64:
      note_ = "Glass to Table 5.1.";
      table5p1(true, true, true, true, true, area_);
      break;

    // Side panels.
    case 3: {
      static const D r[] = {
          {"Panel >= 300 mm From Edge Of Doorway", 0, 0,
           "Not Defined As A Side Panel - Please Choose A More Appropriate Glazing Category.", Show::kAskDoorway},
          {"Panel > 1200 mm From Floor", 20},
          {"Leadlight", 13, 0, "", Show::kInternal},
          {"Decorative Panel", 34},
          {"Fully Framed", 22},
          {"Not Fully Framed Exposed Edges", 31},
          {"Not Fully Framed No Exposed Edges", 72},
      };
      addRow(row, r, std::size(r));
      break;
    }
    case 20: {
      static const D r[] = {
          {"Fully Framed", 22}, {"Not Fully Framed Exposed Edges", 31}, {"Not Fully Framed No Exposed Edges", 72}};
      addRow(row, r, std::size(r));
      break;
    }
    case 22:
      if (area_ == 0) {
        static const D r[] = {{"Area <= 0.3 Sq m", 23}, {"Area > 0.3 Sq m", 24}};
        addRow(row, r, std::size(r));
      } else {
        dispatch(area_ > 0.3 ? 24 : 23, 0, row);
      }
      break;
    case 23:
      note_ = "Use Minimum 5 mm annealed Glass";
      ordinaryGlass(5);
      break;
    case 24:
    case 51:
    case 55:
      note_ = action == 24 ? "Use Grade A Safety Glass to Table 5.1." : "Use Grade A Safety Glass to Table 5.1";
      table5p1(true, true, true, false, false, area_);
      break;
    case 31:
      note_ = "Use Minimum 10 mm Toughened or Laminated Toughened Safety Glass to Table 5.1.";
      table5p1(true, false, false, false, false, 6.1);
      break;
    case 72:
      note_ = "Use Grade A Safety Glass to Table 5.3";
      table5p3(height_);
      break;

    // Shop fronts and partitions.
    case 38: {
      static const D r[] = {{"Panel < 300 mm From Edge Of Doorway", 3},
                            {"Glass Can Be Mistaken For Doorway", 2},
                            {"Fully Framed", 42},
                            {"Other Glazing Including Partially Framed", 44}};
      addRow(row, r, std::size(r));
      askDoorway_ = false;
      break;
    }
    case 44: {
      static const D r[] = {{"Side Edges Only Unframed", 49}, {"Tope Edge Only Unframed", 50}, {"Other Glazing", 51}};
      addRow(row, r, std::size(r));
      break;
    }
    case 49: {
      static const D r[] = {
          {"Bottom Edge < 1500 mm Above Floor", 72}, {"Panel Height < 1000 mm", 72}, {"Other Glazing", 54}};
      addRow(row, r, std::size(r));
      break;
    }
    case 50: {
      static const D r[] = {{"Bottom Edge < 1500 mm Above Floor", 55}, {"Other Glazing", 56}};
      addRow(row, r, std::size(r));
      break;
    }
    case 39: {
      static const D r[] = {{"Panel Not More Than 300 mm From Edge Of Doorway", 3},
                            {"Glass Can Be Mistaken For Door", 3},
                            {"Fully Framed", 47},
                            {"Unframed Sides Only", 72},
                            {"Other Glazing", 8}};
      addRow(row, r, std::size(r));
      askDoorway_ = false;
      break;
    }
    case 42:
      note_ = "Use annealed glass in accordance with Col 2, Table 5.2";
      table5p2(2);
      break;
    case 54:
      note_ = "Glaze to Column 2 of Table 5.2  Minimum Thickness 6 mm";
      area_ = std::max(area_, 2.1);
      table5p2(2);
      break;
    case 56:
      note_ = "Glaze to Column 1 of Table 5.2";
      table5p2(1);
      break;
    case 47:
      note_ = "Use Grade A Safety Glass Table 5.1.  Or Annealed Glass To Column 3 Of Table 5.2.";
      area_ = 4.6;
      table5p1(true, true, true, false, false, area_);
      table5p2(3);
      break;

    // Glazing at risk and other glazing.
    case 58: {
      static const D r[] = {{"Fully Framed", 60}, {"Not Fully Framed", 72}};
      addRow(row, r, std::size(r));
      break;
    }
    case 5: {
      static const D r[] = {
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
      };
      addRow(row, r, std::size(r));
      break;
    }
    case 57: {
      static const D r[] = {
          {"Bottom Edge >= 1000 mm Above Floor", 73}, {"Fully Framed", 66}, {"Not Fully Framed", 72}};
      addRow(row, r, std::size(r));
      break;
    }
    case 59: {
      static const D r[] = {
          {"Bottom Edge >= 1500 mm Above Floor", 73}, {"Fully Framed", 69}, {"Not Fully Framed", 72}};
      addRow(row, r, std::size(r));
      break;
    }
    case 25: {
      static const D r[] = {{"Panel < 300 mm From Doorway", 3}, {"Fully Framed", 27}, {"Not Fully Framed", 28}};
      addRow(row, r, std::size(r));
      askDoorway_ = false;
      break;
    }
    case 27: {
      static const D r[] = {
          {"Bottom Edge >= 500 mm Above Floor", 73}, {"Area <= 1.2 Sq M", 69}, {"Area > 1.2 Sq M", 69}};
      addRow(row, r, std::size(r));
      break;
    }
    case 28: {
      static const D r[] = {{"Bottom Edge < 500 mm Above Floor", 72},
                            {"In Stairway <= 2m From Bottom Riser <= 1m From Stair Or Landing", 69},
                            {"Other", 73}};
      addRow(row, r, std::size(r));
      break;
    }
    case 60:
    case 66:
    case 69:
      note_ = "Glaze to Table 5.1";
      table5p1(true, true, true, false, true, area_);
      break;
    case 73:
      note_ = "Use Ordinary Annealed Glass";
      ordinaryGlass(3);
      break;
    case 107:
      note_ =
          "Use Grade A Safety Glass in accordance with Table 5.1, or ordinary annealed glass not less than 5 mm "
          "thickness in accordance with Column 2 of Table 5.2.";
      table5p1(true, false, false, false, false, area_);
      ordinaryGlass(5);
      break;
    case 33:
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
        table5p1(true, false, false, false, false, 8);
      }
      break;

    // Balustrades.
    case 71: {
      static const D r[] = {{"Design Load <= 0.35 kN/m", 115, 0.35},
                            {"Design Load <= 0.75 kN/m", 115, 0.75},
                            {"Design Load <= 1.50 kN/m", 115, 1.50},
                            {"Design Load <= 3.00 kN/m", 115, 3.00},
                            {"Design Point Load 0.60 kN", 115, 0.60}};
      addRow(row, r, std::size(r));
      break;
    }
    case 115: {
      balustradeLoad_ = value;
      static const D r[] = {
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
      };
      addRow(row, r, std::size(r), balustradeLoad_);
      break;
    }
    case 74:
      note_ = "Use Toughened or Laminated Toughened Glass to Table 7.1";
      table7p1(height_, value);
      break;
    case 75:
    case 76:
      note_ = "Use Annealed, Toughened or Laminated Toughened Glass to Table 7.2";
      table7p2(std::max(height_, width_), value);
      break;
    case 79:
      note_ = "Use laminated, Toughened or Laminated Toughened Glass to Table 7.3";
      table7p3(std::max(height_, width_), value, false);
      break;
    case 78:
      note_ = "Toughened or Laminated Toughened Glass to Table 7.3";
      table7p3(std::max(height_, width_), value, true);
      break;

    // Overhead glazing.
    case 113: {
      overheadClass_ = 0;
      angleShown_ = true;
      static const D r[] = {{"Highest Part < 3.0m Above Floor", 127, 122},
                            {"Highest Part >= 3.0m Above Floor", 127, 123},
                            {"Street Awning", 127, 124, "", Show::kExternal}};
      addRow(row, r, std::size(r));
      break;
    }
    case 127: {
      overheadClass_ = static_cast<int>(value);
      angleShown_ = true;
      static const D r[] = {{"Four (4) Edge Support", 126}, {"Two (2) Edge Support", 125}};
      addRow(row, r, std::size(r));
      break;
    }
    case 125:
    case 126:
      angleShown_ = true;
      overheadGlass(action);
      break;
    default:
      break;
  }
}

// --- wind

bool SelectionTree::windCalculate() {
  if (height_ <= 0 || width_ <= 0) {
    note_ = kExternalExplanation;
    return false;
  }
  std::string why;
  std::optional<std::vector<SpanRow>> span = ReadSpanTable(dataFolder_, &why);
  if (!span || span->empty()) {
    note_ =
        "Wind data missing: the span table of AS 1288 (Span1288) is not installed in the data folder, so no "
        "thickness can be worked out for external glazing.";
    return false;
  }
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
    const std::string letter = region_ == 80 ? "A" : region_ == 81 ? "B" : region_ == 82 ? "C" : "D";
    const std::string terrain = terrain_ == 100 ? "TC1" : terrain_ == 86 ? "TC2" : terrain_ == 84 ? "TC3" : "TC4";
    const std::string shield = shielding_ == 89 ? "NS" : shielding_ == 88 ? "PS" : "";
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
    if (region > 0 && terr > 0 && u > 0 && s > 0) {
      for (bool more = a4.goTop(); more && !a4.eof(); more = a4.skip(1)) {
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
  }
  wind_ = pu;
  windList_ = WindLoadingSpanCheck(*span, pu, ps, fu, fs, aspect_, height_, width_);
  return true;
}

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

void SelectionTree::appendRefer(const std::string& table) {
  const Row r = ReferRow(table);
  for (const GlassRow& g : glass_) {
    if (g.description == r.description) return;  // once per result
  }
  appendRow(r.thickness, r.description, r.code);
}

// --- the tables

void SelectionTree::table5p1(bool toughened, bool laminated, bool organic, bool mirror, bool wired, double area) {
  const double u = kUnknown;
  static const std::vector<Rung> kTough = {{1.0, "3"}, {u, "4"},  {u, "5"},   {u, "6"},  {u, "8"},
                                           {u, "10"},  {u, "12"}, {13.0, "15"}, {17.0, "19"}};
  static const std::vector<Rung> kLam = {{2.2, "5"}, {u, "6"}, {u, "8"}, {u, "10"}, {u, "12"}, {u, "15"}, {16.0, "19"}};
  static const std::vector<Rung> kOrganic = {{2.0, "3"}, {u, "5"}, {u, "6"}, {u, "8"}, {u, "10"}, {u, "12"}};
  static const std::vector<Rung> kWired = {{2.5, "6"}};
  static const std::vector<Rung> kMirror = {{3.0, "4"}, {3.5, "5"}, {4.0, "6"}};
  if (toughened) {
    LadderAnswer a = Climb(kTough, area);
    // The table answers 10 mm from 6.1 up to 8 square metres.
    if (area >= 6.1 && area <= 8.0) a = {LadderAnswer::kThickness, "10"};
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
  auto optional = [&](const std::vector<Rung>& ladder, int windCode, const char* description, int code) {
    LadderAnswer a = Climb(ladder, area);
    if (a.kind == LadderAnswer::kRefer) appendRefer("5.1");
    if (a.kind == LadderAnswer::kThickness) appendRow(minimumExternalThickness(windCode, a.thickness), description, code);
  };
  if (organic) optional(kOrganic, 512, "Safety Organic Coated Glass", 512);
  if (wired) optional(kWired, 16, "Grade B Safety Glass - Wired Glass", 16);
  if (mirror) optional(kMirror, 4, "Safety Organic CoatedMirror (Vinyl Backed)", 512);
}

void SelectionTree::table5p2(int column) {
  static const struct {
    const char* thickness;
    double bound[3];
  } kRows[] = {{"5", {0.3, 1.2, 2.2}},  {"6", {0.9, 2.1, 3.3}},   {"8", {1.8, 3.2, 4.5}},   {"10", {2.7, 4.4, 6}},
               {"12", {4.5, 6.3, 8}},   {"15", {6.3, 8.2, 10}},   {"19", {8.5, 10.3, 12}},  {"25", {12, 13.5, 15}}};
  if (column >= 1 && column <= 3) {
    for (const auto& r : kRows) {
      if (area_ <= r.bound[column - 1]) {
        appendRow(minimumExternalThickness(1, r.thickness), "Annealed Glass ", 1);
        return;
      }
    }
  }
  appendRow("", "Glass Dimensions Are Outside Of Allowable Range For Annealed Glass", 0);
}

void SelectionTree::table5p3(double h) {
  struct Entry {
    const char* thickness;
    const char* description;
    int code;
  };
  static const char* const kTB = "Toughened with Max 2 Vertical But Joints, Max Width 1.2";
  static const char* const kLB = "Laminated with Max 2 Vertical But Joints, Max Width 1.2";
  static const struct {
    double bound;
    std::vector<Entry> entries;
  } kBands[] = {
      {1200, {{"6", "Annealed", 1}, {"6", "Heat Strengthened", 8}, {"6", "Toughened", 4}, {"6", "Laminated", 2}}},
      {1600, {{"8", "Annealed", 1}, {"8", "Heat Strengthened", 8}, {"6", "Toughened", 4}, {"6", "Laminated", 2}}},
      {2000,
       {{"10", "Annealed", 1}, {"10", "Heat Strengthened", 8}, {"6", kTB, 4}, {"8", "Toughened", 4}, {"6", kLB, 2},
        {"8", "Laminated", 2}}},
      {2500,
       {{"10", "Annealed with Max 1 Vertical But Joints, Max Width 1.0", 1},
        {"10", "Heat Strengthened with Max 1 Vertical But Joints, Max Width 1.0", 8}, {"8", kTB, 4},
        {"10", "Toughened", 4}, {"8", kLB, 2}, {"10", "Laminated", 2}}},
      {2800, {{"10", kTB, 4}, {"12", "Toughened", 4}, {"10", kLB, 2}, {"12", "Laminated", 2}}},
      {3200, {{"12", kTB, 4}, {"15", "Toughened", 4}, {"12", kLB, 2}, {"16", "Laminated", 2}}},
      {3600, {{"15", kTB, 4}, {"19", "Toughened", 4}, {"16", kLB, 2}, {"20", "Laminated", 2}}},
  };
  for (const auto& band : kBands) {
    if (h <= band.bound) {
      for (const Entry& e : band.entries) appendRow(minimumExternalThickness(e.code, e.thickness), e.description, e.code);
      return;
    }
  }
  appendRow("", "Glass Dimensions Are Outside Of Allowable Range", 0);
}

void SelectionTree::table5p4(bool fiveMillimetre) {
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
struct Kind {
  const char* description;
  int code;
  const char* outOfRange;
};
const Kind kLaminatedKind{"Laminated", 2, "Glass Dimensions Are Outside Of Allowable Range For Laminated"};
const Kind kToughenedKind{"Toughened", 4, "Glass Dimensions Are Outside Of Allowable Range For Toughened"};
const Kind kToughLamKind{"Laminated Toughened", 1024,
                         "Glass Dimensions Are Outside Of Allowable Range For Laminated Toughened"};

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

void SelectionTree::table7p2(double span, double load) {
  int section = 4;
  const double keys[] = {0.35, 0.75, 1.5, 3.0};
  for (int i = 0; i < 4; ++i) {
    if (SameLoad(load, keys[i])) {
      section = i;
      break;
    }
  }
  static const double kLam[5][3] = {
      {1210, 1490, 1770}, {820, 1020, 1200}, {580, 720, 850}, {410, 510, 600}, {180, 270, 400}};
  static const double kTough[5][6] = {{1420, 1860, 2210, 2550, 2990, 3520}, {1240, 1540, 1830, 2100, 2470, 2910},
                                      {870, 1160, 1460, 1760, 2080, kUnknown}, {690, 910, 1130, 1330, 1620, 1960},
                                      {540, 930, 1630, 2170, 2690, 3350}};
  static const double kToughLam[5][5] = {{1840, 2200, 2530, 3130, 3720}, {1430, 1810, 2090, 2590, 3080},
                                         {1140, 1440, 1750, 2180, 2590}, {910, 1140, 1350, 1720, 2110},
                                         {900, 1590, 2150, 2860, 3600}};
  auto ladder = [](const double* limits, std::initializer_list<const char*> steps) {
    std::vector<Rung> out;
    size_t i = 0;
    for (const char* s : steps) out.push_back({limits[i++], s});
    return out;
  };
  const std::pair<Kind, std::vector<Rung>> kinds[] = {
      {kLaminatedKind, ladder(kLam[section], {"8", "10", "12"})},
      {kToughenedKind, ladder(kTough[section], {"6", "8", "10", "12", "15", "19"})},
      {kToughLamKind, ladder(kToughLam[section], {"8", "10", "12", "16", "20"})},
  };
  for (const auto& [kind, rungs] : kinds) {
    const LadderAnswer a = Climb(rungs, span);
    if (a.kind == LadderAnswer::kRefer) appendRefer("7.2");
    if (a.kind == LadderAnswer::kBeyond) appendRow("", kind.outOfRange, 0);
    if (a.kind == LadderAnswer::kThickness)
      appendRow(minimumExternalThickness(kind.code, a.thickness), kind.description, kind.code);
  }
}

void SelectionTree::table7p3(double span, double load, bool fourEdges) {
  // Sections keyed by the wizard's own loads (0.35, 0.75, 1.50, 3.00 kN/m,
  // and the point load); none of their limits is held here.
  (void)load;
  const std::pair<Kind, std::vector<Rung>> kinds[] = {
      {kLaminatedKind, Steps({"6", "8", "10", "12"})},
      {kToughenedKind, Steps({"6", "8", "10", "12", "15"})},
      {kToughLamKind, Steps({"8", "10", "12", "16"})},
  };
  const size_t firstRow = glass_.size();
  for (const auto& [kind, rungs] : kinds) {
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
  static const Table kTables[] = {{"6.2", "Laminated Glass", 2, 2},
                                  {"6.3", "Laminated Heat Strengthened Glass", 2048, 2048},
                                  {"6.4", "Laminated Toughened Glass", 8192, 12288},
                                  {"6.5", "Toughened Glass", 4, 4100}};
  // The ladder of each table for the keys; nullopt where the table has none.
  auto ladder = [&](int table) -> std::optional<std::vector<Rung>> {
    switch (table) {
      case 0:  // 6.2
        if (two) return steep ? std::optional(Steps({"10", "12"}, {250, 700})) : std::nullopt;
        if (awning) return Steps({"12"});
        if (steep) {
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
  for (int i = 0; i < 4; ++i) {
    if (span > 2000) break;  // no overhead table reaches past 2000 mm
    const std::optional<std::vector<Rung>> rungs = ladder(i);
    if (!rungs) continue;
    const LadderAnswer a = Climb(*rungs, span);
    if (a.kind == LadderAnswer::kRefer) appendRefer(kTables[i].name);
    if (a.kind == LadderAnswer::kThickness)
      appendRow(minimumExternalThickness(kTables[i].windCode, a.thickness), kTables[i].description, kTables[i].flags);
  }
  note_ = kOverheadNote;
}

void SelectionTree::ordinaryGlass(double thickness) {
  const std::string c = runtime::NTrim(thickness);
  if (std::string t = minimumExternalThickness(4, c); !t.empty()) appendRow(t, "Toughened Glass ", 4);
  if (std::string t = minimumExternalThickness(2, c); !t.empty()) appendRow(t, "Laminated Glass ", 2);
  if (std::string t = minimumExternalThickness(1, c); !t.empty()) {
    appendRow(t, "Annealed Glass ", 1);
    appendRow(t, "Mirrored Glass ", 256);
  }
}

// --- stock

void SelectionTree::suggestStock() {
  stock_.clear();
  stockFound_ = false;
  if (glass_.empty()) return;
  const std::string path = os::ResolvePath(dataFolder_ + "/cgstock.dbf");
  if (path.empty()) return;
  xbase::Table t;
  xbase::OpenOptions options;
  options.shared = true;
  options.readOnly = true;
  if (!t.open(path, options).ok()) return;
  stockFound_ = true;
  (void)t.setOrder("productref");
  const int ref = t.fieldPos("PRODUCTREF"), product = t.fieldPos("PRODUCT"), thick = t.fieldPos("THICK"),
            gtypen = t.fieldPos("GTYPEN");
  if (ref <= 0 || product <= 0 || thick <= 0 || gtypen <= 0) return;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    const int g = static_cast<int>(t.fieldGet(gtypen).number());
    const double th = t.fieldGet(thick).number();
    for (size_t i = 0; i < glass_.size(); ++i) {
      const GlassRow& row = glass_[i];
      const double m = runtime::Val(row.thickness);
      if (!StockFits(g, row.code) || th < m || th > m + 1) continue;
      StockSuggestion s;
      s.productRef = static_cast<int>(t.fieldGet(ref).number());
      s.thick = th;
      s.name = runtime::Proper(runtime::AllTrim(t.fieldGet(product).text()));
      if ((g & kToughened) && !(row.code & kAnnealed)) {
        s.name += " Toughened";
      } else if ((g & kHeatStrengthened) && !(row.code & kAnnealed)) {
        s.name += " Heat Strengthened";
      }
      s.weightMetre = pel3dll::WeightCalc(1, th);
      if (height_ != 0 && width_ != 0) s.weight = pel3dll::WeightCalc(runtime::Round(height_ * width_ / 1e6, 6), th);
      s.rowIndex = static_cast<int>(i);
      stock_.push_back(s);
      break;
    }
  }
}

// --- note

std::string ProperNote(const std::string& note) {
  static const std::set<std::string> kKept = {"AS", "mm", "m2", "kN"};
  std::string out;
  size_t i = 0;
  while (i < note.size()) {
    if (!std::isalnum(static_cast<unsigned char>(note[i]))) {
      out += note[i++];
      continue;
    }
    size_t j = i;
    bool digit = false;
    while (j < note.size() && std::isalnum(static_cast<unsigned char>(note[j]))) {
      digit = digit || std::isdigit(static_cast<unsigned char>(note[j]));
      ++j;
    }
    std::string word = note.substr(i, j - i);
    if (!digit && !kKept.count(word)) {
      for (size_t k = 0; k < word.size(); ++k) {
        const auto ch = static_cast<unsigned char>(word[k]);
        word[k] = static_cast<char>(k == 0 ? std::toupper(ch) : std::tolower(ch));
      }
    }
    out += word;
    i = j;
  }
  return out;
}

}  // namespace glassselection
