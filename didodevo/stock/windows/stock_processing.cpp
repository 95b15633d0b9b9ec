/*
 * Works out a chain of markups in which each step's unit price can be the base of later steps, and
 * shows it as five rows of three edits. The free functions do the arithmetic on a MarkupRow; the
 * window reads a row from its edits with Values, finds its base with BaseOf, and writes the result
 * back with Show. ByMode recalculates from the figure the company's mode names, OnLeave from the
 * edit just left. Since bases are read from the edits of earlier rows, rows must be recalculated
 * from the top down: cutting, wastage, then the other three.
 */
#include "didodevo/stock/windows/stock_processing.h"

#include <QEvent>
#include <QGridLayout>
#include <algorithm>

#include "didodevo/data/settings/gcp.h"
#include "didodevo/pricing/price_rules.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace didodevo::stock {

namespace {

constexpr double kLargest = 9999.99;

double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

double Number(const quil::quillet* e) {
  const runtime::Value v = e->value();
  return v.isNumber() ? v.number() : 0;
}

// One line of the page. Both arrays run percentage, amount, unit price, the order of MarkupField,
// because a column index is cast to that type.
struct RowSpec {
  const char* label;
  std::array<const char*, 3> names;   // %, $, unit price
  std::array<const char*, 3> fields;  // STOCK columns
};
// The order must match the Row enum and the sums array in GetData, since all are indexed by the
// same row number.
const RowSpec kRows[] = {
    {"Cutting:", {"MCUTTINGPC", "MCUTTING", "MCUTTINGAMT"}, {"CUTTINGPC", "CUTTING", "CUTVAL"}},
    {"Wastage:", {"MWASTEPC", "MWASTE", "MWASTEAMT"}, {"WASTEPC", "WASTE", "WASTEVAL"}},
    {"Margin:", {"MMARGINPC", "MMARGIN", "MMARGINAMT"}, {"MARGINPC", "MARGIN", "MARGINVAL"}},
    {"Annealed:", {"MMANUFPC", "MMANUF", "MMANUFAMT"}, {"MANUFPC", "MANUF", "MANUFVAL"}},
    {"Toughened:", {"MMANTPC", "MMANT", "MMANTAMT"}, {"MANTPC", "MANT", "MANTVAL"}},
};

MarkupStep StepOf(int row) {
  return row == 0 ? MarkupStep::kCutting : row <= 2 ? MarkupStep::kPlain : MarkupStep::kManufactured;
}

}  // namespace

double PercentOf(double amount, double base) { return didodevo::pricing::CALCNUMERIC1002(amount, base); }

double AmountFrom(double percent, double base) {
  // The result is held between 0 and kLargest: 30 percent of 50000 is 15000 and comes back as
  // 9999.99, and a negative percentage of a positive base gives 0.
  if (percent == 0 || base == 0) return 0;
  return std::clamp(runtime::Round(base * percent / 100, 2), 0.0, kLargest);
}

// A zero markup gives 0 and not the bare base, so a manufactured row without a markup shows no
// unit price. OnLeave also passes a negative base to subtract: 60 and -50 give 10, while a unit
// price of 0 gives 0 and not -50.
double SETAMOUNT(double base, double markup) { return (base != 0 && markup != 0) ? base + markup : 0; }

MarkupRow ByMode(MarkupRow r, double base, std::string_view mode, MarkupStep step) {
  const bool amount = mode == "1";
  // An empty or unknown mode therefore works from the percentage on the cutting row, but from the
  // unit price on the other rows.
  const bool unit = step == MarkupStep::kCutting ? mode == "3" : (mode != "1" && mode != "2");
  if (amount) {
    r.percent = PercentOf(r.amount, base);
    r.unit = base + r.amount;
  } else if (unit) {
    r.amount = step == MarkupStep::kManufactured ? didodevo::pricing::SETNEGATIVE(r.unit, base) : r.unit - base;
    r.percent = PercentOf(r.amount, base);
  } else {
    // With a base of 50 and 10 percent, the amount is 5 and the unit price 55.
    r.amount = AmountFrom(r.percent, base);
    r.unit = base + r.amount;
  }
  return r;
}

MarkupRow OnLeave(MarkupRow r, double base, MarkupField left, MarkupStep step) {
  const bool manufactured = step == MarkupStep::kManufactured;
  switch (left) {
    case MarkupField::kPercent:
      r.amount = AmountFrom(r.percent, base);
      r.unit = manufactured ? SETAMOUNT(base, r.amount) : base + r.amount;
      break;
    case MarkupField::kAmount:
      r.percent = PercentOf(r.amount, base);
      r.unit = manufactured ? SETAMOUNT(base, r.amount) : base + r.amount;
      break;
    case MarkupField::kUnit:
      r.amount = manufactured ? SETAMOUNT(r.unit, -base) : r.unit - base;
      r.percent = PercentOf(r.amount, base);
      break;
  }
  return r;
}

STOCKPROCESSING::STOCKPROCESSING(peldll::PageOf page) : PelDataWindow(page, {}) {
  setObjectName("STOCKPROCESSING");
  auto* grid = new QGridLayout(this);
  int line = 0;
  const auto heading = [&](const char* text) {
    // A heading takes two grid lines, the text and then the column titles. Column 0 is left for
    // the row labels, hence c + 1.
    grid->addWidget(new peldll::PelFixedTextBox(this, text), line++, 0, 1, 4);
    const char* columns[] = {"%", "$", "Unit Price"};
    for (int c = 0; c < 3; ++c) {
      auto* label = new peldll::PelFixedTextB(this, columns[c]);
      grid->addWidget(label, line, c + 1);
    }
    ++line;
  };
  for (int row = 0; row < 5; ++row) {
    if (row == 0) heading("Processing Markups on Purchase Price");
    if (row == 3) heading("Manufactured Markups on Wastage Price");
    grid->addWidget(new peldll::PelFixedText(this, kRows[row].label), line, 0);
    for (int c = 0; c < 3; ++c) {
      auto* e = new quil::quillet(this);
      e->SetFieldSpec({kRows[row].fields[c], 'N', c == 0 ? 8 : 10, c == 0 ? 3 : 2});
      e->setObjectName(kRows[row].names[c]);
      e->FocusSelect = 0;
      // The filter is how the page learns that an edit lost the focus; see eventFilter.
      e->installEventFilter(this);
      grid->addWidget(e, line, c + 1);
      Bind(e, kRows[row].fields[c]);
      edits[row][c] = e;
    }
    ++line;
  }
  grid->addWidget(
      new peldll::PelFixedText(this, "Hit Apply button to save processing markups, and cascade to other tabs."), line++,
      0, 1, 4);
  grid->setRowStretch(line, 1);
  grid->setColumnStretch(4, 1);
  PostInit();
}

STOCKPROCESSING::~STOCKPROCESSING() {
  // The edits are child widgets, deleted by the QWidget base destructor after this class's members
  // are gone, so the filter comes off while they still exist.
  for (auto& row : edits) {
    for (quil::quillet* e : row) e->removeEventFilter(this);
  }
}

MarkupRow STOCKPROCESSING::Values(Row row) const {
  return {Number(edits[row][0]), Number(edits[row][1]), Number(edits[row][2])};
}

void STOCKPROCESSING::Show(Row row, const MarkupRow& v) {
  edits[row][0]->setValue(runtime::Value(v.percent));
  edits[row][1]->setValue(runtime::Value(v.amount));
  edits[row][2]->setValue(runtime::Value(v.unit));
}

double STOCKPROCESSING::BaseOf(Row row) const {
  // The purchase price comes from the record, as this page has no edit for it; without a current
  // record the base is 0.
  if (row == kCut) return (server() && !server()->eof()) ? Number(*server(), "PURCHASE") : 0;
  if (row == kWaste) return Number(edits[kCut][2]);
  return Number(edits[kWaste][2]);
}

void STOCKPROCESSING::GetData() {
  if (!server() || server()->eof()) return;
  {
    didodevo::GCP gcp;
    const char* columns[] = {"STOCKXCUT", "STOCKXWAS", "STOCKXMAR", "STOCKXMAN"};
    for (int i = 0; i < 4; ++i) {
      // Without settings the mode is an empty string, and ByMode then uses its default for the
      // step.
      modes_[i] = (gcp.isOpen() && !gcp.eof()) ? runtime::AllTrim(gcp.fieldGet(columns[i]).text()) : std::string();
    }
  }
  PelDataWindow::GetData();
  xbase::DataServer& s = *server();
  // A unit price not stored but with its percentage set: from the amounts.
  const double purchase = Number(s, "PURCHASE");
  const double cut = Number(s, "CUTTING"), waste = Number(s, "WASTE");
  // The manufactured sums leave the margin out, as those rows stand on the wastage price. Purchase
  // 40, cutting 4, wastage 2 and an annealed amount of 10 give 44, 46 and 56.
  const double sums[] = {purchase + cut, purchase + cut + waste, purchase + cut + waste + Number(s, "MARGIN"),
                         purchase + cut + waste + Number(s, "MANUF"), purchase + cut + waste + Number(s, "MANT")};
  for (int row = 0; row < 5; ++row) {
    if (Number(s, kRows[row].fields[2]) == 0 && Number(s, kRows[row].fields[0]) != 0) {
      edits[row][2]->setValue(runtime::Value(sums[row]));
    }
    // There are four modes for five rows: annealed and toughened share the last one.
    const didodevo::pricing::DisabledCells shut = didodevo::pricing::MARKUPDISABLE(modes_[std::min(row, 3)]);
    // The mode's own edit stays open; any other mode shuts all three.
    edits[row][0]->setEnabled(!shut.percent);
    edits[row][1]->setEnabled(!shut.dollar);
    edits[row][2]->setEnabled(!shut.unit);
  }
}

void STOCKPROCESSING::ByModeOf(Row row) {
  Show(row, ByMode(Values(row), BaseOf(row), modes_[std::min<int>(row, 3)], StepOf(row)));
}

void STOCKPROCESSING::SLSETCUT() {
  // Cutting comes first because wastage reads its new unit price. By percentage, a purchase price
  // of 40 with 10 percent cutting gives 44, 5 percent wastage then 46.20, and 10 percent margin
  // 50.82.
  ByModeOf(kCut);
  SLSETWASTE();
}

void STOCKPROCESSING::SLSETWASTE() {
  ByModeOf(kWaste);
  ByModeOf(kMargin);
  ByModeOf(kManuf);
  ByModeOf(kMant);
}

void STOCKPROCESSING::Left(QWidget* edit) {
  for (int row = 1; row < 5; ++row) {
    for (int c = 0; c < 3; ++c) {
      // The match gives both the row and which of its three figures was typed; a widget that is
      // not found changes nothing.
      if (edits[row][c] != edit) continue;
      const auto r = static_cast<Row>(row);
      Show(r, OnLeave(Values(r), BaseOf(r), static_cast<MarkupField>(c), StepOf(row)));
      // The margin stands on the wastage price; the manufactured rows
      // follow when they are edited themselves.
      if (r == kWaste) ByModeOf(kMargin);
      return;
    }
  }
}

bool STOCKPROCESSING::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (auto* w = qobject_cast<QWidget*>(watched)) Left(w);
  }
  // The event is passed on, so the edit still handles its own loss of focus.
  return PelDataWindow::eventFilter(watched, event);
}

bool STOCKPROCESSING::SaveData(xbase::DataServer& server) {
  // The field being typed in counts as left.
  if (QWidget* focus = focusWidget()) Left(focus);
  return PelDataWindow::SaveData(server);
}

}  // namespace didodevo::stock
