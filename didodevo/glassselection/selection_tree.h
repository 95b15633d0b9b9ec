#pragma once
// didodevo::glassselection::SelectionTree: the decision tree of the AS 1288 selection
// wizard without a window. It holds the ten rows of choice buttons, the
// path of chosen buttons, the measured sizes and the answers of the path,
// and at the end of a path the note, the allowable glass list and the
// stock that fits. The wizard window shows what it holds and hands it the
// clicks and the keypad's values; tests drive it the same way.
//
// Data of the standard read from the data folder (opened shared and
// read-only, each within the step that needs it): the span table
// "Span1288.dbf" and the wind table "TableA4.dbf" for external glazing, and
// the glass stock "cgstock.dbf" for the suggested stock. Without them the
// external steps end in a note that the wind data are missing, and the
// results list no stock.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "didodevo/glassselection/span_check.h"
#include "didodevo/glassselection/standard_tables.h"

namespace didodevo::glassselection {

// A row of the allowable glass list or of the wind list: minimum thickness
// in mm as text (empty in a message row), description, glass-type code (0
// in a message row).
struct GlassRow {
  std::string thickness, description;
  int code;
  bool operator==(const GlassRow&) const = default;
};

// One wizard button as the tree fills it.
struct TreeButton {
  std::string caption;
  int action = 0;    // what choosing it does; 0: information only
  double value = 0;  // the answer's code, or a design load
  std::string explanation;
  std::string addFile;  // picture shown when it is clicked; empty for none
  int position = 0;     // place in its row from 1; 0: not in use
  int row = 0;
};

// A row of choice buttons as the tree holds it: the action whose choice
// shows it, and its buttons in place order (position and row not set; a
// conditional button listed whatever the path).
struct TreeRowDef {
  int action = 0;
  std::vector<TreeButton> buttons;
};

// A glass-stock item that fits a row of the allowable glass list.
struct StockSuggestion {
  int productRef = 0;
  double thick = 0;
  std::string name;        // proper case, with " Toughened" or " Heat Strengthened" where it applies
  double weightMetre = 0;  // kg per square metre
  double weight = 0;       // kg of the measured pane; 0 without both sizes
  int rowIndex = 0;        // the glass list row it fits (0-based)
};

class SelectionTree {
 public:
  // dataFolder holds the standard's tables and the glass stock; a missing
  // file is found missing at the step that reads it.
  explicit SelectionTree(std::string dataFolder);

  // The tree's constant rows of buttons, by the action that shows each: a
  // test lists them. The rows a step builds in code (the door kinds of
  // action 2, the area choice of 22 and the shielding of 97) are not
  // listed.
  static std::vector<TreeRowDef> ButtonRows();

  // --- the rows
  // The visible buttons of a row (1 to 10), in place order; in the results
  // view rows 2 to the last answered one show the path's answer only.
  std::vector<std::string> captions(int row) const;
  std::vector<TreeButton> buttons(int row) const;
  // Chooses the visible button of that caption in the row; false when the
  // row shows no such button. A click that is refused (see message())
  // still returns true and changes nothing else.
  bool click(int row, const std::string& caption);
  // Why the last click was refused; empty when it was not.
  std::string message() const { return message_; }
  // The explanation shown beside row 1 (the chosen button's).
  std::string explanation() const { return explanation_; }
  // The captions of the chosen path, row 1 first.
  std::vector<std::string> path() const;

  // --- measured values
  // Height and width in whole mm (0: not entered); area and aspect ratio
  // follow at once, and so does a result shown (worked out again, wind
  // list included, from the new sizes). True when a size changed.
  bool setSizes(double height, double width);
  // The angle in whole degrees; a result shown follows. True when it changed.
  bool setAngle(double degrees);
  void setIgu(bool igu) { igu_ = igu; }
  double height() const { return height_; }
  double width() const { return width_; }
  double angle() const { return angle_; }
  bool igu() const { return igu_; }
  double area() const { return area_; }
  double aspect() const { return aspect_; }
  // The wind display: the ultimate design pressure of the last wind step.
  double wind() const { return wind_; }
  // The keypad typing into the wind display changes the display only.
  void setWind(double kPa) { wind_ = kPa; }

  // --- what the window shows
  bool resultsShown() const { return resultsShown_; }
  bool exclusions() const { return exclusions_; }
  bool keypadShown() const { return keypadShown_; }
  bool windShown() const { return windShown_; }
  bool iguShown() const { return iguShown_; }
  bool angleShown() const { return angleShown_; }
  bool internal() const { return internal_; }

  // --- results
  // The note of the last result, in proper case ("AS", "mm", "m2", "kN" and
  // numbers as written); empty while no result is shown.
  std::string note() const { return note_; }
  std::vector<GlassRow> glassList() const;
  std::vector<GlassRow> windList() const;
  // The stock of the last result: each item of the glass stock (by product
  // reference) whose glass type shares a bit with a row and whose
  // thickness lies between the row's and 1 mm more, once, for the first
  // such row.
  const std::vector<StockSuggestion>& suggestedStock() const { return stock_; }
  // False when the last result found no glass stock file.
  bool stockFound() const { return stockFound_; }

  // Where the buttons' pictures "advfile<action>.jpg" are looked for;
  // empty (the default): none.
  void setPictureFolder(std::string folder) { pictureFolder_ = std::move(folder); }
  const std::string& dataFolder() const { return dataFolder_; }

 private:
  struct ButtonDef;
  void choose(const TreeButton& b);
  void setRows(int row);
  void populate(int row);
  void dispatch(int action, double value, int row);
  // The steps of a choice, tried in this order by dispatch. A result that
  // is a note and a look-up; true when the action is one.
  bool plainResult(int action, double value);
  // A step whose row or note is worked out in code; true when it is one.
  bool stepInCode(int action, double value, int row);
  // What choosing an action sets before its row of buttons is shown; false
  // when no row follows (the wind check refused it).
  bool enterRow(int action, double value);
  void add(int row, const ButtonDef& def, double value = -1);
  void addRow(int row, const ButtonDef* defs, size_t count, double value = -1);
  void addRow(int row, const std::vector<ButtonDef>& defs, double value = -1);
  static const std::map<int, std::vector<ButtonDef>>& Rows();
  void showResults();
  void setArea();
  void hideRowsFrom(int row);

  // Wind steps: fill the wind list, or set the note that says why not.
  // edgesOnly: two or three supported edges, checked on the two-sided
  // spans (aspect ratio 0).
  bool windCalculate(bool edgesOnly = false);
  // Forgets the wind step's pressures and list.
  void clearWind();
  // The wind list of the current pane under the wind step's pressures:
  // every step after the wind step checks the sizes as they are now.
  void checkWind();
  // A shown result worked out again from the current sizes and angle.
  void recomputeResult();
  // Thickness for external glazing raised to the wind list; unchanged for
  // internal glazing; empty when the wind list has no row of that code.
  std::string minimumExternalThickness(int code, const std::string& thickness) const;
  void appendRow(std::string thickness, std::string description, int code);
  // Rows of a table look-up, each thickness raised to the wind list.
  void appendTableRows(const std::vector<Row>& rows);
  void appendRefer(const std::string& table);
  void table5p1(bool toughened, bool laminated, bool organic, bool mirror, bool wired, double area);
  void table5p2(int column);
  void table5p3(double height);
  void table5p4(bool fiveMillimetre);
  void table7p1(double height, double load);
  void table7p2(double span, double load);
  void table7p3(double span, double load, bool fourEdges);
  void overheadGlass(int support);
  void ordinaryGlass(double thickness);
  void suggestStock();

  std::string dataFolder_, pictureFolder_;
  std::array<std::vector<TreeButton>, 12> rows_;  // 1..10 shown; 11 holds what a row-10 choice would need
  std::array<bool, 12> rowShown_{};
  std::array<TreeButton, 12> path_;
  TreeButton current_;
  int place_ = 1;

  double height_ = 0, width_ = 0, angle_ = 0, area_ = 0, aspect_ = 0, wind_ = 0;
  bool igu_ = false;
  bool internal_ = false, housing_ = false, corner_ = false;
  int region_ = 0, terrain_ = 0, topography_ = 0, shielding_ = 0;
  bool askDoorway_ = false, shortDoorList_ = false;
  double balustradeLoad_ = 0;
  int overheadClass_ = 0;
  bool exclusions_ = false, resultsShown_ = false;
  bool keypadShown_ = true, windShown_ = false, iguShown_ = false, angleShown_ = false;

  std::string note_, explanation_, message_;
  std::vector<GlassRow> glass_;
  std::vector<WindRow> windList_;
  // What the wind step found, kept for the later steps.
  struct WindLoad {
    bool set = false;
    double ultimate = 0, serviceability = 0, ultimateFactor = 1, serviceabilityFactor = 1;
    bool edgesOnly = false;
    std::vector<SpanRow> span;
  };
  WindLoad windLoad_;
  std::vector<StockSuggestion> stock_;
  bool stockFound_ = false;
};

// The note's proper case: each word capitalised, the rest lower case,
// except words holding a digit and "AS", "NZS", "mm", "m2", "kN", kept as
// written; "mm" in any letter case becomes "mm".
std::string ProperNote(const std::string& note);

}  // namespace didodevo::glassselection
