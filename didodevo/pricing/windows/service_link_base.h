#pragma once
// SERVICELINKFORM: what the service link dialogs share: the service box,
// the edge choice from "LINEAR SERVICES", the cost, units, comment and
// allowance boxes, the Zero Cost box and the buttons, built in one order
// (their tab order) and laid out in one grid; the choice of a service by
// reference, the choice of edges with its comments, the units comment and
// the recalculation when focus leaves the unit cost, units or cost box.
// Each dialog builds the boxes in its constructor, with its own between,
// and supplies what a service choice, new edges and leaving a box do.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/services/service_pricing.h"
#include "didodevo/pricing/windows/service_link.h"
#include "helpers/pel3dll/loaded_row.h"
#include "helpers/pel3dll/record_edit.h"
#include "peldll/windows/pel_dialog.h"
#include "platform/runtime/value.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

// Readers and writers the service link dialogs share.
namespace linkform {
// Whether a date column holds a date.
bool DateSet(xbase::DataServer* s, std::string_view column);
// A number box named after its field, with its picture.
quil::quillet* NumberBox(QWidget* parent, const char* name, int width, int decimals, const char* picture);
}  // namespace linkform

// The client's unit price of the service on which `services` stands, for a
// glass kind and thickness band: its special price, else the price at the
// client's service rate level for the kind (SERV1, SERVL1, SERVT1; trade
// when none is set).
double ClientServiceRate(didodevo::SPECIALSERVICELOOKUP& specials, didodevo::SERVICELIST& services,
                         xbase::DataServer* client, didodevo::services::GlassKind kind, int band);

// The arris fitting of a lineal service saved on a toughened item, as a
// LinkHooks::fitting: the item's minimum toughened line of the band
// fitted to the edges the new line leaves (SETLINEAREDGES). The bands and
// the edge texts are read now; lines and item must outlive the hook.
std::function<bool(pel3dll::ScopedChange&, uint32_t line)> ArrisFitting(xbase::Table& lines, xbase::Table& item,
                                                                        int edges, int band,
                                                                        const runtime::Array& edgeTexts);

// What differs between the service link forms' boxes.
struct LinkBoxSpec {
  int costWidth = 12;
  const char* costPicture = "9,999,999.99";
  int unitsWidth = 12;
  int piecesWidth = 4;
  bool withItem = true;  // the item text and the pieces box
};

class SERVICELINKFORM : public peldll::PelDialog {
  Q_OBJECT

 public:
  explicit SERVICELINKFORM(QObject* owner);
  ~SERVICELINKFORM() override;

  QComboBox* mSERVICEREF = nullptr;
  quil::quillet* mSERVCOST = nullptr;
  QComboBox* EDGEBOX = nullptr;
  quil::quillet* mUNITS = nullptr;
  quil::quillet* mCOST = nullptr;
  QLineEdit* mCOMMENTS = nullptr;
  QLineEdit* mCOMMENT2 = nullptr;
  QLabel* itemText = nullptr;  // null on a form of no single item (bulk)
  QLabel* SERVICETYPE = nullptr;
  quil::quillet* mLEN = nullptr;
  quil::quillet* mWID = nullptr;
  quil::quillet* nQTY = nullptr;  // null with itemText
  QCheckBox* ZEROCOST = nullptr;  // null on the stock component form
  QPushButton* saveButton = nullptr;
  QPushButton* saveAddButton = nullptr;
  QPushButton* deleteButton = nullptr;  // the bulk form's only
  QPushButton* cancelButton = nullptr;

  // Chooses a service by reference, as picking it in the box does.
  void ChooseService(double serviceRef);
  // Chooses the edges, as picking them in the box does: the comments are
  // rebuilt from the service's own and the edge text (so a second choice
  // replaces the first's), then SETEDGE.
  void ChooseEdges(int code);
  // A lineal service is priced on the edges the box shows as it is chosen,
  // as if the user had picked them.
  void PriceShownEdges(int method);
  // The units, allowances and cost of the edges chosen; nothing here.
  virtual void SETEDGE() {}
  // Leaving the units box: what leaving the cost boxes does, then, for an
  // "Each" or "Flat Per Item" service with units whole and not 0, the
  // units comment.
  void LeaveUnits();
  // An empty line: no service, nothing priced, no allowances, the edges on
  // all edges; focus to the service box.
  virtual void REINIT();
  // The allowance per edge of the chosen service for the item's band (0 on
  // the forms that keep none: purchase lines, the bulk form until it saves).
  int edgeAllowance() const { return edgeAllow_; }

 protected:
  // The boxes from the service box to the pieces box, in that order; the
  // services {name, reference} are offered sorted, and the services table
  // is then ordered by reference. Connects the service and edge boxes and
  // watches focus leaving the unit cost, units and cost boxes.
  void BuildBoxes(std::vector<std::pair<std::string, double>> services, const LinkBoxSpec& spec = {});
  // Every service {name, reference}, in the table's own order.
  std::vector<std::pair<std::string, double>> AllServices();
  void BuildZeroCost();
  // Save and Exit (the default), Save and Add Another, the bulk form's
  // Delete, and Cancel (connected: it rejects).
  void BuildButtons(bool withDelete = false);
  // The one grid of the forms: the item rows when the form has them, the
  // Zero Cost box when built, the buttons in a row at the foot.
  QGridLayout* LayOut();

  // CONTROLDISABLE: the unit cost, units, edge, cost and allowance boxes off.
  void CONTROLDISABLE();
  // The boxes a pricing method needs on: the unit cost and cost always,
  // units for "Each", "Flat Per Item" and "Area", the allowances for the
  // first two, the edges for "Lineal"; the others off.
  void EnableForMethod(int method);
  // The boxes of an empty line, the edges on edgeCode (negative: none);
  // the focus is left where it is.
  void ClearLine(int edgeCode);
  // The service found by reference, or "Unable to locate service".
  bool LocateService(double serviceRef);
  // A service choice begins: the units comment off, then the chosen
  // service found (false with none chosen, or told it is gone).
  bool ChosenServiceFound();
  // "No Service Selected" when no service is chosen.
  bool ServiceSelected();
  // The default comments of the service on which services_ stands: its
  // COMMENTS (its name padded to 50 characters when it has none) and
  // COMMENT2.
  void TakeServiceComments();
  // "Unit Charge Is " + the pricing method of the service on which
  // services_ stands; the method.
  int ShowPricing();
  // The service's own comments, trimmed, into the comment boxes.
  void ShowServiceComments();
  // The service's allowance per edge in a thickness band (ALLOWS1-5).
  int ServiceAllowance(int band) const;
  // The service's minimum price for the item's stock type (MINPRICE + NTYPE).
  double ServiceMinimum(xbase::DataServer* item) const;
  // The units and both allowances of the edges chosen (all edges when
  // none) on an item of that size, into the boxes.
  void MeasureEdges(double length, double width, int allowance);
  // A recalculated cost into the units and cost boxes, when there is one.
  void ShowCost(const CostResult& r);
  // COSTCALCULATE of an order or quote item from the boxes: the item's
  // debit and nett, the document's cost and the service's minimum for the
  // item's stock type. REQUIRES: the Zero Cost box is built.
  void ItemCostCalculate(xbase::DataServer* item, xbase::DataServer* header, int docKind);
  // A line priced again: the rate, units and cost, and a lineal service's
  // allowances.
  void ShowRepriced(double rate, int method, const RepricedLine& r);

  // rows stands on the line an existing line's form shows: that row as
  // loaded, its fields named by the form's labels, and the save buttons
  // marked (peldll::MarkSaveButton). Its save hands loaded_ to its
  // RecordEdit or ScopedChange, so that it writes only what the user
  // changed and refuses a line deleted or a field changed elsewhere since.
  void TakeLoaded(xbase::DataServer& rows);

  // What choosing a service does.
  virtual void ServiceChosen() {}
  // What leaving the unit cost, units or cost box recalculates.
  virtual void Recalculate() {}
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::unique_ptr<didodevo::SERVICELIST> services_;
  runtime::Array edgeTexts_;
  int edgeAllow_ = 0;
  int lenAllow_ = 0, widAllow_ = 0;
  bool unitsComment_ = false;
  std::string serviceComment_, serviceComment2_;
  pel3dll::LoadedRow loaded_;  // the line as loaded (empty on a new one)
  uint32_t loadedRec_ = 0;
};

}  // namespace didodevo::pricing
