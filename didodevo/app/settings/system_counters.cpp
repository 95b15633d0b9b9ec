/*
 * Builds a grid of reference counter edits from one table and adds the counter rules to the load
 * and save of SettingsWindow. The constructor binds one edit per table row to a record and column,
 * then loads the values. Load(), Refusal() and WriteUnchanged() each look up the setting's table
 * row again to learn whether the counter has a second copy in GLASS. Together they show that copy,
 * guard against going below it and move it into GCP.
 */
#include "didodevo/app/settings/system_counters.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace didodevo {

// The position of a row decides both its place on the grid and its slot in edits_, so edit()
// relies on this order staying the same after construction. The size 19 is repeated in the header
// for this table and for edits_; a new counter changes both.
const std::array<CounterRow, 19> kCounterRows{{
    {"MCLIENTREF", "Client:", Record::kGcp, "CLIENTREF", false},
    {"MCONTAINREF", "Container:", Record::kGlass, "CONTAINREF", false},
    {"MPAY_NO", "Employee:", Record::kGcp, "PAY_NO", true},
    {"MINVOICE", "Invoice:", Record::kGlass, "INVOICE", false},
    {"MDELREF", "Item (Delref):", Record::kGcp, "DELREF", false},
    {"MJOBNUM", "Contract:", Record::kGlass, "JOBNUM", false},
    {"MLOCREF", "Location:", Record::kGcp, "LOCREF", false},
    {"MMACHINEREF", "Machine:", Record::kGcp, "MACHINEREF", false},
    {"MNCRREF", "NCR:", Record::kGlass, "NCRREF", false},
    {"MOPTJOB", "Optimiser Job:", Record::kGlass, "OPTJOB", false},
    {"MPAYREF", "Payment (A/R):", Record::kGlass, "PAYREF", false},
    {"MPRODBATCH", "Production Batch:", Record::kGcp, "PRODBATCH", false},
    {"MQINVOICE", "Quote:", Record::kGlass, "QINVOICE", false},
    {"MREBATCH", "Re-Batch:", Record::kGcp, "REBATCH", false},
    {"MRUNREF", "Running Sheet:", Record::kGlass, "RUNREF", false},
    {"MSERVICEREF", "Service:", Record::kGcp, "SERVICEREF", true},
    {"MSTATIONREF", "Station:", Record::kGcp, "STATIONREF", false},
    {"MPRODUCTREF", "Stock Item:", Record::kGcp, "PRODUCTREF", true},
    {"MSUPPNUM", "Supplier:", Record::kGcp, "SUPPNUM", true},
}};

namespace {

// Matches on record and column together, the pair that Bind() was given. Null means the setting
// has no counter row, and the callers then treat it as having a single source.
const CounterRow* RowOf(const Setting& s) {
  for (const CounterRow& r : kCounterRows) {
    if (r.record == s.record && s.column == r.column) return &r;
  }
  return nullptr;
}

}  // namespace

SYSTEMCOUNTERS::SYSTEMCOUNTERS(QObject* owner) : SettingsWindow(owner, {Record::kGcp, Record::kGlass}) {
  setObjectName("SYSTEMCOUNTERS");
  setWindowTitle("System Counters");
  auto* grid = new QGridLayout(this);
  auto* heading = new QLabel("Reference Numbers", this);
  QFont bold("Microsoft Sans Serif", 10);
  bold.setBold(true);
  heading->setFont(bold);
  heading->setAlignment(Qt::AlignCenter);
  grid->addWidget(heading, 0, 0, 1, 4);
  constexpr int kLeftRows = 10;
  for (size_t i = 0; i < kCounterRows.size(); ++i) {
    const CounterRow& r = kCounterRows[i];
    auto* e = new quil::quillet(this);
    e->setObjectName(r.variable);
    e->setAlignment(Qt::AlignRight);
    // Each edit takes its own column's width: the 6-digit supplier counter too.
    Bind(e, r.record, r.column);
    edits_[i] = e;
    // Ten rows go left and the rest right: index 9 lands in row 10 of the left half, index 10 in
    // row 1 of the right half. Row 0 is the heading, and the buttons take row 11.
    const int row = 1 + static_cast<int>(i % kLeftRows);
    const int col = i < kLeftRows ? 0 : 2;
    grid->addWidget(new QLabel(r.caption, this), row, col);
    grid->addWidget(e, row, col + 1);
  }
  grid->addLayout(SaveCancelRow("Save"), kLeftRows + 1, 0, 1, 4);
  // Must follow the binding loop, since it walks the bound settings. Called from the constructor,
  // it runs this class's own Load(), even for an object of a derived class.
  Load();
}

QLineEdit* SYSTEMCOUNTERS::edit(std::string_view variable) const {
  for (size_t i = 0; i < kCounterRows.size(); ++i) {
    if (variable == kCounterRows[i].variable) return edits_[i];
  }
  return nullptr;
}

void SYSTEMCOUNTERS::Load() {
  SettingsWindow::Load();
  // The two-source counters: the branch value while the common one is 0.
  for (Setting& s : items()) {
    const CounterRow* r = RowOf(s);
    if (r == nullptr || !r->twoSources) continue;
    // A common counter that has started is shown as it stands, even when the branch copy is
    // larger; Refusal() still takes the larger one into account.
    if (gcp().fieldGet(s.column).number() != 0) continue;
    const int pos = glass().fieldPos(s.column);
    if (pos <= 0) continue;
    Show(s, glass().fieldGet(pos));
    // The branch value becomes the loaded value too, so filling it in does not look like something
    // the user typed. WriteUnchanged() is what gets it saved.
    s.loaded = ValueOf(s);
  }
}

// Returns the text of the refusal, or an empty string when the value may be stored. The checks of
// the base class come first. With 0 in GCP and 500 in GLASS for a two-source counter, 499 is
// refused, while 500 and 501 pass.
std::string SYSTEMCOUNTERS::Refusal(const Setting& s, const runtime::Value& stored, const runtime::Value& wanted) {
  std::string fit = SettingsWindow::Refusal(s, stored, wanted);
  if (!fit.empty()) return fit;
  const CounterRow* r = RowOf(s);
  if (wanted.isNumber() && wanted.number() < 0)
    return std::string("Counter ") + (r ? r->caption : "") + " Cannot Be Negative";
  if (!wanted.isNumber() || !stored.isNumber()) return {};
  double last = stored.number();
  // A two-source counter's numbers run on from the branch copy while the
  // common one is 0: that copy, as it is under the lock, is in use too.
  if (r != nullptr && r->twoSources && glass().fieldPos(s.column) > 0)
    last = std::max(last, glass().fieldGet(s.column).number());
  // Equality passes because the counter holds the last number given out, so the next one is still
  // unused.
  if (wanted.number() < last) {
    // Numbers up to the last one are given out already.
    return std::string("Counter ") + (r ? runtime::AllTrim(r->caption) : s.column) + " Cannot Be Set Below " +
           runtime::NTrim(last) + " - Numbers Up To It Are In Use";
  }
  return {};
}

bool SYSTEMCOUNTERS::WriteUnchanged(const Setting& s, const runtime::Value& stored, const runtime::Value& shown) {
  // The branch value shown for an empty common counter is adopted by it.
  const CounterRow* r = RowOf(s);
  // With 0 stored and 500 shown this is true, and GCP receives 500 although nobody edited it. Once
  // GCP holds any other number, an untouched counter is left alone.
  return r != nullptr && r->twoSources && stored.isNumber() && stored.number() == 0 && shown.isNumber() &&
         shown.number() > 0;
}

}  // namespace didodevo
