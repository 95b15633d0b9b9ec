// The run of a report window: its two states, the bars, Abort, Help, the
// spare buttons, the standing check boxes and the Graph guard.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/palette.h"
#include "peldll/app/random_source.h"
#include "peldll/reports/report_centre.h"
#include "platform/grid/glass_grid.h"
#include "platform/grid/row_window.h"
#include "platform/gui/command_dispatch.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"

namespace peldll {

namespace {

constexpr char kHelpText[] =
    "After selecting criteria, click Process to create report data.\r\n\r\n"
    "Once processed, double click on any Column Heading to Sort by that Column.\r\n\r\n"
    "Select any rows or all rows to print or graph (if available) selected rows.\r\n\r\n"
    "Right Click on any row for Context Menu.\r\n\r\n"
    "Column Headings in Italics = double click on a cell in that column to display source data.";

// A run's first rows wait at most this long for a page of them to fill;
// the rows found after are counted into the grid this often.
constexpr qint64 kFirstRowsMs = 200;
constexpr qint64 kMoreRowsMs = 1000;

// The rows a run has put into the grid's table so far, on show while it
// goes on: the first page as soon as it is full (or what there is after a
// moment), then the grid's row count and scroll bar now and then. The grid
// reads only the rows it shows, and no totals are made until the end.
class RowsOnShow {
 public:
  RowsOnShow(grid::GlassGrid* grid, xbase::MemTable& t) : grid_(grid), t_(t) { since_.start(); }

  void Added() {
    if (!shown_ && grid_ && t_.recCount() >= static_cast<uint32_t>(grid_->visibleRowCount())) Show();
  }
  void Tick() {
    if (!grid_ || t_.recCount() == seen_) return;
    if (since_.elapsed() >= (shown_ ? kMoreRowsMs : kFirstRowsMs) || PageShort()) Show();
  }

 private:
  // A page shown with room for rows the table now holds (the grid grew as
  // its window was laid out).
  bool PageShort() const {
    const grid::RowWindow* rows = grid_->rowWindow();
    return shown_ && rows && rows->rows().size() < static_cast<size_t>(rows->capacity()) &&
           t_.recCount() > rows->rows().size();
  }

  void Show() {
    const bool first = !shown_;
    shown_ = true;
    seen_ = t_.recCount();
    since_.restart();
    if (first) {
      // From the first row; the run's appends do not move the grid.
      (void)t_.goTop();
      grid_->reload();
      QCoreApplication::processEvents();
    } else {
      grid_->refresh();
    }
  }

  grid::GlassGrid* grid_;
  xbase::MemTable& t_;
  QElapsedTimer since_;
  bool shown_ = false;
  uint32_t seen_ = 0;
};

}  // namespace

std::vector<QWidget*> ReportCentre::CriteriaControls() const {
  return {oAllButton1,   oAllButton2,   oAllButton3,   oAllButton4,
          oClearButton1, oClearButton2, oClearButton3, oClearButton4,
          oListBox1,     oListBox2,     oListBox3,     oListBox4,
          oListBox5,     oSDate,        oEDate,        oTotalNonSelectedBox,
          oBranchBox,    oBox1,         oBox2,         oComboBox1,
          oComboBox2};
}

xbase::MemTable* ReportCentre::BrowserCreate() {
  lSuspend = true;
  SetBrowser(oBBROWSER1);
  xbase::MemTable* t = ReportCentreBase::BrowserCreate();
  SetForProcess(true);
  return t;
}

namespace {
// A run's result as a check compares it: its rows' values, what refused it.
std::string ShownText(xbase::MemTable& t) {
  if (const std::string failed = pel3dll::ReadFailureText(); !failed.empty()) return "refused: " + failed;
  std::string text;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    for (int i = 1; i <= t.fieldCount(); ++i) {
      const runtime::Value v = t.fieldGet(i);
      text += v.isText() ? v.text() : runtime::Transform(v, "");
      text += '\t';
    }
    text += '\n';
  }
  return text;
}
}  // namespace

bool ReportCentre::Run(const ReportStructure& shape, const std::function<ReportRows(const RunProgress&)>& run) {
  return RunStreamed(shape, [&run](const RunProgress& progress, const RowSink& sink) {
    ReportRows rows = run(progress);
    if (!rows.refused.empty()) {
      // A failed read of the run is told once, as the run ends.
      if (pel3dll::ReadFailureText().empty()) pel2dll::WarningMessage(rows.refused);
      return true;
    }
    for (ReportRow& row : rows.rows) {
      if (!sink(std::move(row))) break;
    }
    return rows.aborted;
  });
}

bool ReportCentre::RunStreamed(const ReportStructure& shape,
                               const std::function<bool(const RunProgress&, const RowSink&)>& run) {
  aStructure = shape;
  xbase::MemTable* t = BrowserCreate();
  bool ranged = false;
  ReportTableFill fill(*t, shape);
  RowsOnShow shown(oBBROWSER1, *t);
  (void)run(
      [this, &ranged, &shown](unsigned position, unsigned count) {
        if (!ranged) {
          SetBarRange(count);
          ranged = true;
        }
        shown.Tick();
        return AdvanceBar(static_cast<int>(position));
      },
      [&fill, &shown](ReportRow&& row) {
        if (!fill(row)) return false;
        shown.Added();
        return true;
      });
  if (pel3dll::ResultsWatched()) pel3dll::ObserveResult(ShownText(*t));
  // A run that read only part of its rows (a table that did not open, a
  // walk that failed) shows nothing: its rows would answer short in silence.
  if (const std::string failed = pel3dll::ReadFailureText(); !failed.empty()) {
    pel2dll::WarningMessage(failed);
    (void)t->zap();
    BrowserInit(t);
    return false;
  }
  if (!fill.ok()) pel2dll::WarningMessage("Unable To Show The Report - A Value Does Not Fit Its Column");
  BrowserInit(t);
  return fill.ok();
}

void ReportCentre::BrowserInit(xbase::MemTable* table) {
  ReportCentreBase::BrowserInit(table);
  SetForResume();
}

void ReportCentre::BarColour(QProgressBar* bar, double multiplier) {
  const int index = static_cast<int>(std::fmod(AppRandom() * multiplier, 410.0)) + 1;
  QPalette p = bar->palette();
  p.setColor(QPalette::Highlight, G4ToColor(index));
  bar->setPalette(p);
}

void ReportCentre::SetForProcess(bool clear) {
  for (QWidget* w : CriteriaControls()) w->setEnabled(false);
  // Every list is captured: one with nothing chosen restricts nothing,
  // rather than keeping what an earlier run chose.
  ListBoxSelection1();
  ListBoxSelection2();
  ListBoxSelection3();
  ListBoxSelection4();
  if (clear && Table()) Table()->zap();
  for (QWidget* w : std::initializer_list<QWidget*>{oExportButton, oPreviewButton, oPrintButton, oCancelButton,
                                                    oProcessButton, oSpareButton1, oSpareButton2, oImportButton,
                                                    oGraphButtonSuper, oExportBrowserButton}) {
    w->hide();
  }
  oAbortButton->show();
  lAbort = false;
  lCanClose = false;
  oPBAR->setValue(1);
  BarColour(oPBAR, 3030307);
  oPBARS->setValue(1);
  BarColour(oPBARS, 3050711);
}

void ReportCentre::SetForResume() {
  for (QWidget* w : CriteriaControls()) w->setEnabled(true);
  oAbortButton->setEnabled(true);
  oExportButton->show();
  oCancelButton->show();
  oProcessButton->show();
  oAbortButton->hide();
  if (oSpareButton1->text().toUpper() != "SPARE") oSpareButton1->show();
  if (oSpareButton2->text().toUpper() != "SPARE") oSpareButton2->show();
  oImportButton->show();
  if (!lNoPrint) {
    oPrintButton->show();
    oPreviewButton->show();
  }
  if (!lNoGraph) oGraphButtonSuper->show();
  oExportBrowserButton->show();
  if (SysBranchN() > 0) oBranchBox->show();
}

void ReportCentre::SetBarRange(unsigned max) { oPBAR->setRange(1, static_cast<int>(std::max(1u, max))); }
void ReportCentre::SetBarRangeS(unsigned max) { oPBARS->setRange(1, static_cast<int>(std::max(1u, max))); }

bool ReportCentre::Advance(QProgressBar* bar, int position) {
  const int wanted = position == 0 ? bar->value() + 1 : position;
  bar->setValue(std::clamp(wanted, bar->minimum(), bar->maximum()));
  QCoreApplication::processEvents();
  return !lAbort;
}

bool ReportCentre::AdvanceBar(int position) { return Advance(oPBAR, position); }
bool ReportCentre::AdvanceBarS(int position) { return Advance(oPBARS, position); }

void ReportCentre::AbortButton() {
  lAbort = true;
  oAbortButton->setEnabled(false);
  pel2dll::InfoMessage("Processing Aborted - Data May Not Be Complete.");
  oPBAR->setValue(1);
  oPBARS->setValue(1);
}

void ReportCentre::HelpButton() { pel2dll::InfoMessage(kHelpText); }

void ReportCentre::SetSpareButton(int button, const std::string& caption, const std::string& method) {
  ButtonBase* b = button == 1 ? oSpareButton1 : button == 2 ? oSpareButton2 : nullptr;
  if (!b) return;
  b->setText(QString::fromStdString(caption));
  (button == 1 ? symSpare1 : symSpare2) = method;
  b->show();
}

void ReportCentre::SpareButton1() {
  if (!symSpare1.empty()) gui::InvokeCommand(this, QString::fromStdString(symSpare1));
}
void ReportCentre::SpareButton2() {
  if (!symSpare2.empty()) gui::InvokeCommand(this, QString::fromStdString(symSpare2));
}

void ReportCentre::GraphButtonSuper() {
  if (Table() && Table()->recCount() > 0 && oBBROWSER1->selectionRowCount() > 0) {
    GraphButton();
  } else {
    pel2dll::InfoMessage("No Records - Or No Records Selected To Graph");
  }
}

void ReportCentre::ButtonClick(QWidget* control) {
  ReportCentreBase::ButtonClick(control);
  if (!control) return;
  if (control == oTotalNonSelectedBox) {
    lTotalNonSelected = oTotalNonSelectedBox->isChecked();
  } else if (control == oBranchBox) {
    grid::GridColumn* branch = oBBROWSER1->getColumn("BRANCH");
    if (oBranchBox->isChecked()) {
      if (branch) oBBROWSER1->openColumn(branch, 1);
      oListBox1->show();
      oLISTTEXT1->show();
    } else {
      if (branch) oBBROWSER1->closeColumn(branch);
      oListBox1->hide();
      oLISTTEXT1->hide();
    }
    oBBROWSER1->recalculate();
  }
}

}  // namespace peldll
