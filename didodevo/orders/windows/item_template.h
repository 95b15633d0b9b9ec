#pragma once
// ITEMTEMPLATEFORM: the item template dialog. It enters one made-up item
// at once: a header line (the item, its pieces and mark-glass text) and up
// to ten component lines filled from the template's component rows
// (CONSTRUC), each with its stock type, stock, quantity, size, unit rate,
// stamp position, mark-glass text and five processing counts. "Save And
// Exit" and "Save Add Another" append the item's panel rows (the main row,
// then one row per filled line) to the opener's APANELS; the opener saves
// them as items. The dialog writes no table.
//
// The rules that need no window (the rows a save appends, the size that
// line 1 carries into the others, the overall size, the precedence of the
// line prices) are plain functions beside it.
#include <QComboBox>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/stock/windows/stock_choosers.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/windows/pel_dialog.h"
#include "platform/runtime/value.h"
#include "quillet/quillet_edit.h"

namespace didodevo::orders {

// --- the rules

// One component line as a save and the size rules read it.
struct TemplateLine {
  int stockType = 0;   // STYPEn
  int listType = 0;    // NTYPE of the stock chooser: the type the size rules test
  int productRef = 0;  // PRODUCTREF of MPRODUCTREFn, 0 while empty
  int sold = 0;        // NSOLD
  int delref = 0;      // NDELREF: the template line it came from
  int pieces = 0, length = 0, width = 0;
  double cost = 0;
  std::array<int, 5> counts{};    // GPO, R/Cs, holes, cut-outs, side cut-outs
  std::array<int, 5> services{};  // the component's five service references
  std::string descript;
  int stampPos = 0;
  int cutStation = 0;
  bool cutToSize = false;  // filled from a cut-to-size component
  int part = 0;            // 1 or 2 of such a component; 0 otherwise
};

struct TemplateHeader {
  int stockType = 0;  // the template stock's TYPE
  int templateRef = 0;
  int pieces = 0;  // MPIECES0
  std::string descript;
  int stationA = 0;
  bool templatePrice = false;
  double price = 0;  // the whole item's price when templatePrice
};

// The largest length and width over the lines (sizes of lines without a
// stock count too).
int MaxLength(const std::vector<TemplateLine>& lines);
int MaxWidth(const std::vector<TemplateLine>& lines);

// The rows a save appends: none without header pieces; else the main row
// and one 23-element row per line with a stock and a quantity (its pieces
// times the header's).
std::vector<runtime::Array> TemplateRows(const TemplateHeader& header, const std::vector<TemplateLine>& lines);

// Line 1's length (lengthLeft) or width carried into lines 2 to 10: a
// sheet takes it as it is; a cut-to-size Lengths component's part 1 takes
// the length, part 2 the width; another Lengths line the perimeter.
void CarrySize(std::vector<TemplateLine>& lines, bool lengthLeft);

// What a line's price is found from, in its order of precedence.
struct LinePriceFacts {
  std::optional<double> costLevelPrice;  // the template's cost level set: the stock's price there
  std::optional<double> special;         // the client's special price field for the line (0: none)
  double levelPrice = 0;                 // the price break at the client's level
};
double TemplateLinePrice(const LinePriceFacts& f);

// Finds the facts of one line: the stock reference, the line's stock type,
// the template's stock type and cost level, and the client. The pricing
// installs it; without one a line is not priced.
using TemplateLinePricer = std::function<std::optional<LinePriceFacts>(int productRef, int stockType, int templateType,
                                                                       int costLevel, didodevo::CLIENTPARENT* client)>;
void SetTemplateLinePricer(TemplateLinePricer pricer);

// --- the dialog

// What the opener hands over (its own table objects, moved by the dialog).
struct TemplateOpening {
  std::string display;  // the template stock's display text
  didodevo::CLIENTPARENT* client = nullptr;
  xbase::DataServer* specialPrices = nullptr;
  int templateRef = 0;
  didodevo::CONSTRUC* components = nullptr;
  didodevo::STOCKLOOKUP* stock = nullptr;  // on the template stock item
};

class ITEMTEMPLATEFORM : public peldll::PelDataDialog {
  Q_OBJECT

 public:
  // apanels: the opener's APANELS, emptied here and appended to by each
  // save; ownerPieces: the opener's MPIECES, set by a save.
  ITEMTEMPLATEFORM(QObject* owner, const TemplateOpening& opening, std::vector<runtime::Array>& apanels,
                   int* ownerPieces = nullptr);

  struct Line {
    QComboBox* STYPE = nullptr;
    didodevo::stock::BCESTOCK* MPRODUCTREF = nullptr;
    quil::quillet *MPIECES = nullptr, *MLENGTH = nullptr, *MWIDTH = nullptr, *MCOST = nullptr;
    QComboBox* STAMPPOS = nullptr;
    quil::quillet* MDESCRIPT = nullptr;
    std::array<quil::quillet*, 5> counts{};  // MGPO, RCS, HOLE, COUT, SCO
    bool cutToSize = false;
    int part = 0;
  };
  const Line& line(int n) const { return lines_[static_cast<size_t>(n - 1)]; }
  int filledLines() const { return filled_; }

  didodevo::stock::BCESTOCK* MPRODUCTREF0 = nullptr;
  quil::quillet *MPIECES0 = nullptr, *MDESCRIPT = nullptr;
  QPushButton *saveButton = nullptr, *saveAddButton = nullptr, *cancelButton = nullptr;

  Q_INVOKABLE void SAVEBUTTON();
  Q_INVOKABLE void SAVEADDBUTTON();
  Q_INVOKABLE void CANCELBUTTON();
  void SAVEDATA();
  int MAXLENGTH() const { return MaxLength(Lines()); }
  int MAXWIDTH() const { return MaxWidth(Lines()); }
  void CHECKSPECIALBULK(int n);
  // The line's price (CHECKSPECIAL): 0 when the stock is not found.
  double CHECKSPECIAL(int productRef, int stockType);
  // The rules run when a line's stock or line 1's size is left.
  void EDITFOCUSCHANGE(QWidget* control);
  void LISTBOXSELECT(QWidget* control);

  // The lines as the rules read them.
  std::vector<TemplateLine> Lines() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PREINIT(const TemplateOpening& o);
  void BuildControls();
  void POSTINIT(const TemplateOpening& o);

  std::vector<runtime::Array>& apanels_;
  int* ownerPieces_ = nullptr;
  didodevo::CLIENTPARENT* oClient = nullptr;
  didodevo::CONSTRUC* oComponents = nullptr;
  didodevo::STOCKLOOKUP* oStock = nullptr;
  xbase::DataServer* oSpecialPrices = nullptr;
  int nTemplateRef = 0, nCostLevel = 0, nStationA = 0, nStockType = 0;
  bool lUseSize = false, lTemplatePrice = false, lCompNo = false, lRate = false, lQty = false;
  double nTemplatePrice = 0;
  std::array<int, 10> aCutStations{};
  std::vector<std::array<int, 5>> aServices;
  std::array<Line, 10> lines_;
  int filled_ = 0;
};

}  // namespace didodevo::orders
