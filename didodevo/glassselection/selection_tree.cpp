/*
 * Turns a click into the next row of questions or into a result. click() finds the visible button,
 * choose() records it in path_ and current_, and setRows() has populate() run the action through
 * dispatch for the row below. An action that leaves note_ empty has asked another question; one
 * that sets it has ended the path, and the glass list is then filtered and matched to the stock.
 * Sizes and angle are shared by the steps, so changing one while a result shows runs the last step
 * again.
 */
#include "didodevo/glassselection/selection_tree.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "didodevo/glassselection/tree_defs.h"
#include "helpers/pel3dll/weight.h"
#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"

namespace didodevo::glassselection {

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
  // In the results view the rows come from path_ instead of rows_, one answer to a row, and rows
  // after the last answer are empty.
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
    // An entry whose row is 0 has not been answered, so the path ends there.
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
    // Row 1 goes through choose(), which also empties the later path entries. The last answered
    // row needs no work, because its buttons are still in rows_ and clearing resultsShown_ brings
    // them back.
    if (row == 1 && row != last) {
      choose(*it);
    } else if (row != last) {
      // The steps are replayed from the saved path and not from the clicked button, because
      // buttons() sets the value to 0 in the results view and dispatch needs the real one.
      // Starting at row 1 runs the actions in the order they were first chosen.
      const auto saved = path_;
      for (int i = 1; i <= row; ++i) {
        current_ = saved[static_cast<size_t>(i)];
        setRows(i);
      }
    }
    // A replayed step may itself end in a result, so the keypad follows what setRows() left.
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
    // Returning before current_ and path_ are touched keeps the earlier answers and rows as they
    // were.
    return;
  }
  current_ = b;
  const auto r = static_cast<size_t>(b.row);
  path_[r] = b;
  // Later answers depended on the one replaced: choosing again in row 3 of a five-row path leaves
  // three entries.
  for (size_t i = r + 1; i < path_.size(); ++i) path_[i] = TreeButton{};
  setRows(b.row);
}

void SelectionTree::setRows(int row) {
  explanation_ = current_.explanation;
  // The external path asks for the pane's size only while it is missing.
  if (explanation_ == kExternalExplanation && height_ > 0 && width_ > 0) explanation_.clear();
  // Must come before populate(), which sets it again through showResults() when the action ends
  // the path.
  resultsShown_ = false;
  populate(row + 1);
  // A choice in row 3 shows row 4 and hides 5 to 11. A choice in row 10 fills row 11, which
  // buttons() does not return, so the player is told by a message instead.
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
  // Starting at 2 or later keeps row 1 visible whatever is asked. Position 0 makes buttons() skip
  // an entry even if its row is shown again.
  for (int k = std::max(row, 2); k <= 11; ++k) {
    rowShown_[static_cast<size_t>(k)] = false;
    for (TreeButton& b : rows_[static_cast<size_t>(k)]) b.position = 0;
  }
}

bool SelectionTree::setSizes(double height, double width) {
  // Values are made whole before the comparison, so 1200.9 after 1200 counts as no change and -5
  // becomes 0, not entered.
  const double h = std::max(0.0, std::trunc(height)), w = std::max(0.0, std::trunc(width));
  if (h == height_ && w == width_) return false;
  height_ = h;
  width_ = w;
  setArea();
  recomputeResult();
  return true;
}

bool SelectionTree::setAngle(double degrees) {
  const double a = std::max(0.0, std::trunc(degrees));
  if (a == angle_) return false;
  angle_ = a;
  recomputeResult();
  return true;
}

void SelectionTree::recomputeResult() {
  // A result holds only for the sizes it was worked out from: the last
  // step runs again on the new ones.
  if (!resultsShown_ || current_.row < 1) return;
  // The new values may turn the result into another result or back into a question; in the second
  // case the keypad has to return.
  setRows(current_.row);
  if (!resultsShown_) keypadShown_ = true;
}

void SelectionTree::setArea() {
  // Zero sizes are caught before the division; area and aspect 0 then stand for an unknown pane.
  if (height_ == 0 || width_ == 0) {
    area_ = 0;
    aspect_ = 0;
    return;
  }
  area_ = height_ * width_ / 1000000.0;
  // The longer side goes on top, so the ratio is at least 1 whichever way the pane is turned: 1000
  // by 2500 gives 2.5, and an area of 2.5 square metres.
  aspect_ = runtime::Round(std::max(height_, width_) / std::min(height_, width_), 4);
}

void SelectionTree::add(int row, const ButtonDef& def, double value) {
  // A button that does not suit the path returns before place_ moves on, so the buttons after it
  // close up without a gap.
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
  // A row has as many places as populate() gave it, 8 below row 1; a button beyond them is
  // dropped.
  if (place_ > static_cast<int>(buttons.size())) return;
  TreeButton& b = buttons[static_cast<size_t>(place_ - 1)];
  b.caption = def.caption;
  b.action = def.action;
  // A negative value, the default argument, means the definition's own value is used; 0 or more
  // replaces it.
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
  // Done before dispatch, so that an external step reads a wind list worked out for the present
  // sizes.
  if (!internal_) checkWind();
  angleShown_ = false;
  auto& buttons = rows_[static_cast<size_t>(row)];
  // Fresh entries have position 0, so whatever the action does not fill stays invisible. add()
  // writes by place_, which therefore restarts at 1 below.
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
      const std::string file = os::ResolvePath(pictureFolder_ + "/advfile" + std::to_string(b.action) + ".jpg");
      if (!file.empty()) b.addFile = file;
    }
  }
  // No note means the action only filled a row of questions, and nothing below applies.
  if (note_.empty()) return;
  if (!internal_ && windLoad_.set && (height_ <= 0 || width_ <= 0)) {
    // The wind list needs the pane: without it nothing can be allowed.
    note_ = kExternalExplanation;
    glass_.clear();
  }
  if (!internal_) {
    // External glazing: a glass type the wind data give no thickness for is
    // not allowable; say which instead of listing it as "any thickness".
    std::vector<std::string> missing;
    std::vector<GlassRow> kept;
    for (const GlassRow& g : glass_) {
      // Code 0 marks a message row, which has no thickness by design and must be kept.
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
  // Runs after the last addition to the note, so the added sentence gets the same capitals as the
  // rest.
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

// --- stock

void SelectionTree::suggestStock() {
  stock_.clear();
  // Turns true only once the table has opened, so it is also false after a result with an empty
  // glass list.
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
      // Both ends count: a row of 6.00 takes stock from 6 to 7 mm, while 5.9 and 7.1 are passed
      // over.
      if (!StockFits(g, row.code) || th < m || th > m + 1) continue;
      StockSuggestion s;
      s.productRef = static_cast<int>(t.fieldGet(ref).number());
      s.thick = th;
      s.name = runtime::Proper(runtime::AllTrim(t.fieldGet(product).text()));
      // The suffix is left out when the row also allows annealed glass. An item with both bits is
      // named Toughened, as that test comes first.
      if ((g & kToughened) && !(row.code & kAnnealed)) {
        s.name += " Toughened";
      } else if ((g & kHeatStrengthened) && !(row.code & kAnnealed)) {
        s.name += " Heat Strengthened";
      }
      s.weightMetre = pel3dll::WeightCalc(1, th);
      // Sizes are in mm, so dividing by 1e6 gives square metres: 2000 by 1000 is weighed as 2.
      if (height_ != 0 && width_ != 0) s.weight = pel3dll::WeightCalc(runtime::Round(height_ * width_ / 1e6, 6), th);
      s.rowIndex = static_cast<int>(i);
      stock_.push_back(s);
      // Ends the search at the first fitting row, so an item is listed once and rowIndex points to
      // that row.
      break;
    }
  }
}

// --- note

std::string ProperNote(const std::string& note) {
  // Standards' names and units kept as written.
  static const std::set<std::string> kKept = {"AS", "NZS", "mm", "m2", "kN"};
  std::string out;
  size_t i = 0;
  while (i < note.size()) {
    // The cast matters because isalnum is undefined for a negative char. Spaces, punctuation and
    // line breaks are copied unchanged.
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
    // The match is on exact case: "AS" stays, "as" becomes "As". A word with a digit, such as
    // "10MM", is left entirely alone.
    if (!digit && !kKept.count(word)) {
      for (size_t k = 0; k < word.size(); ++k) {
        const auto ch = static_cast<unsigned char>(word[k]);
        word[k] = static_cast<char>(k == 0 ? std::toupper(ch) : std::tolower(ch));
      }
      if (word == "Mm") word = "mm";  // the unit, however it was written
    }
    out += word;
    i = j;
  }
  return out;
}

}  // namespace didodevo::glassselection
