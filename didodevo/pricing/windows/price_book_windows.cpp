/*
 * Two windows that turn typed percentages and dollar amounts into one price change and apply it to
 * many records. GLOBALSTOCK builds its panels, then PostInit closes the entries the stock type or
 * the book settings have no use for; Entries and Scope later copy the widgets into plain
 * structures. Both process handlers go the same way: take the turn for the run's name, offer to
 * finish a stopped run, check the entries, count the records, ask, then run under a progress
 * dialog with a record of the change. The turn is held to the end of the handler, and the window
 * closes once a run has ended.
 */
#include "didodevo/pricing/windows/price_book_windows.h"

#include "didodevo/pricing/windows/charge_settings.h"
#include "didodevo/pricing/windows/column_values.h"
#include "didodevo/pricing/windows/run_progress.h"
#include "didodevo/pricing/windows/update_progress.h"
#include "didodevo/pricing/stock_choices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/progress.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

namespace {

constexpr const char* kDollarPicture = "9,999,999.99";
constexpr const char* kPercentPicture = "9,999.999";

// The field width counts the decimal point and matches the picture: 7 digits, the point and 2
// decimals make 10 for 9,999,999.99; 4 digits, the point and 3 decimals make 8 for 9,999.999.
// Change a width and its picture together. The name serves as both the widget's object name and
// the field's name.
quil::quillet* Entry(QWidget* parent, const QString& name, bool dollar) {
  auto* e = new quil::quillet(parent);
  e->setObjectName(name);
  if (dollar) {
    e->SetFieldSpec({name.toStdString(), 'N', 10, 2}, kDollarPicture);
  } else {
    e->SetFieldSpec({name.toStdString(), 'N', 8, 3}, kPercentPicture);
  }
  // Measured in the widget's own font, so the widest value the picture allows stays readable
  // whatever font is set.
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(dollar ? kDollarPicture : kPercentPicture) + 14);
  return e;
}

// The bold font set for the caption also passes down to widgets placed in the box; PlainChildren
// takes it off them again.
QGroupBox* Panel(QWidget* parent, const QString& caption) {
  auto* g = new QGroupBox(caption, parent);
  QFont f = g->font();
  f.setBold(true);
  g->setFont(f);
  return g;
}

// The children of a group box keep the ordinary font.
void PlainChildren(QGroupBox* g) {
  // Reaches only the widgets that exist at the time of the call, at any depth, so call it after
  // the panel has been filled. A child added later would show in the caption's bold.
  QFont plain = g->font();
  plain.setBold(false);
  for (QWidget* w : g->findChildren<QWidget*>()) w->setFont(plain);
}

// True lets the run go on; both process handlers take false as a refusal and leave before anything
// is recorded or written.
bool Ask(const std::string& text) {
  return pel2dll::CurrentMessageSink().AskDecision(pel2dll::kInfoCaption, text, "Process", "Cancel");
}

// The panel prefixes of the kinds, by StockKind.
struct KindPanel {
  const char* caption;
  const char* percent;  // RP1 ...
  const char* dollar;   // RD1 ...
  const char* labels;   // the code table of the level names
};
// Indexed by the number of the StockKind, so the rows must stay in the order of that enumeration;
// a row moved here would put a kind's caption, names and labels on another kind's entries. A
// prefix and a level make an entry's object name: "RP" and level 3 give "RP3".
const std::array<KindPanel, 6> kPanels = {{
    {"Cut To Size Markups", "RP", "RD", "CUT TO SIZE PRICING"},
    {"Block Markups", "SP", "SD", "BLOCK RATE - ORIGINALS"},
    {"IGU Annealed Markups", "IGUP", "IGUD", "CUT TO SIZE PRICING"},
    {"Toughened Markups", "TP", "TD", "CUT TO SIZE PRICING"},
    {"Stock Size Markups", "CP", "CD", "BLOCK RATE - ORIGINALS"},
    {"IGU Toughened Markups", "IGUTP", "IGUTD", "CUT TO SIZE PRICING"},
}};

// A type outside 1 to 5 gets the general title without a type name.
QString TypeCaption(int type) {
  switch (type) {
    case 1:
      return "Global Stock Price Update - Sheets";
    case 2:
      return "Global Stock Price Update - Units";
    case 3:
      return "Global Stock Price Update - Manufactured";
    case 4:
      return "Global Stock Price Update - Lengths";
    case 5:
      return "Global Stock Price Update - Toughened";
  }
  return "Global Stock Price Update";
}

// Only exactly 1 takes the singular: 1 gives "1 stock item", 0 gives "0 stock items".
std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

// Adds to whatever the choosers hold, so it expects them empty. The blank first entry carries 0,
// which the scope takes as every item or every department. A department row that is not an array
// of at least two elements is passed over; a text that is missing becomes a blank caption and a
// value that is no number becomes 0.
void FillStockScope(QComboBox* products, const std::vector<StockChoice>& items, QComboBox* departments) {
  products->addItem(QString(), 0.0);
  for (const StockChoice& c : items) products->addItem(QString::fromStdString(c.first), c.second);
  departments->addItem(QString(), 0.0);
  for (const runtime::Value& pair : didodevo::ASTOCKDEPARTMENT()) {
    if (!pair.isArray() || pair.array().size() < 2) continue;
    const runtime::Array& a = pair.array();
    departments->addItem(QString::fromStdString(a[0].isText() ? runtime::AllTrim(a[0].text()) : std::string()),
                         a[1].isNumber() ? a[1].number() : 0.0);
  }
}

// Tests one bit of the user's rights, so other rights do not matter. The message has already been
// shown when this returns false, and a caller need only leave.
bool StockRightOrSay() {
  if ((peldll::UserRights() & didodevo::rights::kStock) != 0) return true;
  pel2dll::WarningMessage("You Do Not Have Access To The Stock Module");
  return false;
}

// The owner (the shell) is not the parent: the shell frames the window.
GLOBALSTOCK::GLOBALSTOCK(QObject*, int stockType) : PelDataWindowBase(nullptr), type_(stockType) {
  setObjectName("GLOBALSTOCK");
  setWindowTitle(TypeCaption(stockType));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  MPRODUCT = new QComboBox(this);
  MPRODUCT->setObjectName("MPRODUCT");
  MPRODUCT->setMinimumWidth(220);
  MDEPART = new QComboBox(this);
  MDEPART->setObjectName("MDEPART");
  OSONLY = new QCheckBox("Overseas Stock Only", this);
  OSONLY->setObjectName("OSONLY");
  processButton = new peldll::ButtonBase(this, "Process");
  processButton->setObjectName("BUTTONPROCESS");
  cancelButton = new peldll::ButtonCancel(this);
  // Where Enter presses the default button, it closes the window and does not start a run.
  cancelButton->setDefault(true);
  top->addWidget(new QLabel("Stock Item:", this));
  top->addWidget(MPRODUCT, 1);
  top->addWidget(new QLabel("Department:", this));
  top->addWidget(MDEPART);
  top->addWidget(OSONLY);
  top->addStretch();
  top->addWidget(processButton);
  top->addWidget(cancelButton);
  layout->addLayout(top);

  auto* columns = new QHBoxLayout;
  layout->addLayout(columns);
  auto* first = new QVBoxLayout;
  columns->addLayout(first);

  QGroupBox* purchase = Panel(this, "Purchase Price");
  {
    auto* g = new QGridLayout(purchase);
    g->addWidget(new QLabel("% markup", purchase), 0, 1);
    g->addWidget(new QLabel("$ markup", purchase), 0, 2);
    g->addWidget(new QLabel("Purchase Price", purchase), 1, 0);
    PURP = Entry(purchase, "PURP", false);
    PURD = Entry(purchase, "PURD", true);
    g->addWidget(PURP, 1, 1);
    g->addWidget(PURD, 1, 2);
  }
  QGroupBox* flow = Panel(this, "Price Flow On");
  {
    auto* g = new QGridLayout(flow);
    auto box = [&](const char* text, const char* name, int row, int col) {
      auto* b = new QCheckBox(text, flow);
      b->setObjectName(name);
      g->addWidget(b, row, col);
      return b;
    };
    ADJUSTCUTTING = box("Adjust Cutting", "ADJUSTCUTTING", 0, 0);
    ADJUSTWASTAGE = box("Adjust Wastage", "ADJUSTWASTAGE", 1, 0);
    ADJUSTMARGIN = box("Adjust Margin", "ADJUSTMARGIN", 2, 0);
    ADJUSTSTOCK = box("Adjust Block + Stock Markups", "ADJUSTSTOCK", 0, 1);
    ADJUSTTOUGH = box("Adjust Toughened Markups", "ADJUSTTOUGH", 1, 1);
    ADJUSTTRADE = box("Adjust Trade/Retail Markups", "ADJUSTTRADE", 2, 1);
    keepUnitPrices = new QRadioButton("Adjust Markups, Unit Price Unchanged", flow);
    keepUnitPrices->setObjectName("ADJUST_52_MARKUP");
    moveUnitPrices = new QRadioButton("Adjust Unit Price", flow);
    moveUnitPrices->setObjectName("ADJUST_52_MARKUP1");
    // The group keeps exactly one of the two choices on, which is why Entries need read only
    // keepUnitPrices. The ids 1 and 2 are those of the FLOWON values.
    auto* group = new QButtonGroup(flow);
    group->addButton(keepUnitPrices, 1);
    group->addButton(moveUnitPrices, 2);
    // Set before the user sees the window, so there is a choice from the start: unit prices move
    // unless the other button is picked.
    moveUnitPrices->setChecked(true);
    g->addWidget(keepUnitPrices, 3, 0, 1, 2);
    g->addWidget(moveUnitPrices, 4, 0, 1, 2);
  }
  QGroupBox* processing = Panel(this, "Processing Markups on Purchase Price");
  {
    auto* g = new QGridLayout(processing);
    g->addWidget(new QLabel("% markup", processing), 0, 1);
    g->addWidget(new QLabel("$ markup", processing), 0, 2);
    const char* rows[] = {"Cutting:", "Wastage:", "Margin:"};
    // The index is the step throughout: 0 cutting, 1 wastage, 2 margin. PostInit and Entries rely
    // on the same order, while the object names count from 1, so PD[0] is "PD1".
    for (int i = 0; i < 3; ++i) {
      g->addWidget(new QLabel(rows[i], processing), i + 1, 0);
      PP[i] = Entry(processing, QString("PP%1").arg(i + 1), true);
      PD[i] = Entry(processing, QString("PD%1").arg(i + 1), true);
      g->addWidget(PP[i], i + 1, 1);
      g->addWidget(PD[i], i + 1, 2);
    }
  }
  QGroupBox* manufactured = Panel(this, "Manufactured Markups on Wastage Price");
  {
    auto* g = new QGridLayout(manufactured);
    g->addWidget(new QLabel("% markup", manufactured), 0, 1);
    g->addWidget(new QLabel("$ markup", manufactured), 0, 2);
    const char* rows[] = {"Annealed:", "Toughened:"};
    // Index 0 is annealed and 1 toughened, as Entries hands them on to the run.
    for (int i = 0; i < 2; ++i) {
      g->addWidget(new QLabel(rows[i], manufactured), i + 1, 0);
      MP[i] = Entry(manufactured, QString("MP%1").arg(i + 1), true);
      MD[i] = Entry(manufactured, QString("MD%1").arg(i + 1), true);
      g->addWidget(MP[i], i + 1, 1);
      g->addWidget(MD[i], i + 1, 2);
    }
  }
  // Done after the four grids are filled, since the plain font reaches only children already
  // there.
  for (QGroupBox* g : {purchase, flow, processing, manufactured}) {
    PlainChildren(g);
    first->addWidget(g);
  }
  first->addStretch();

  // The six kinds two by two on three pages: cut to size beside toughened,
  // blocks beside stock sizes, IGU annealed beside IGU toughened.
  auto* pages = new QTabWidget(this);
  pages->setObjectName("KINDPAGES");
  const StockKind byPage[3][2] = {{StockKind::kCutToSize, StockKind::kToughened},
                                  {StockKind::kBlocks, StockKind::kSheets},
                                  {StockKind::kIguAnnealed, StockKind::kIguToughened}};
  const char* pageNames[3] = {"Cut To Size / Toughened", "Blocks / Stock Sizes", "IGU"};
  for (int pg = 0; pg < 3; ++pg) {
    auto* page = new QWidget(pages);
    auto* row = new QHBoxLayout(page);
    for (StockKind kind : byPage[pg]) {
      // Widgets are stored by kind and not by place on the pages. Toughened stands second on the
      // first page but is kept at its own number, the one kPanels and the entries of a run use, so
      // the pages can be rearranged through byPage alone.
      const int k = static_cast<int>(kind);
      const KindPanel& p = kPanels[k];
      QGroupBox* box = Panel(page, p.caption);
      panels_[k] = box;
      auto* g = new QGridLayout(box);
      g->addWidget(new QLabel("% markup", box), 0, 1);
      g->addWidget(new QLabel("$ markup", box), 0, 2);
      // The level names come from the kind's code table, so the labels follow what the company has
      // set up there and only the table's name is fixed here.
      const runtime::Array names = pel3dll::TableExpand(p.labels, 1);
      // Levels run from 1 to 9 in names, labels and grid rows, and from 0 to 8 in the arrays. Row
      // 0 of the grid holds the headings, so level l sits on row l.
      for (int l = 1; l <= 9; ++l) {
        labels_[k][l - 1] = new QLabel(QString::fromStdString(pel3dll::TableGet(names, l)), box);
        percent_[k][l - 1] = Entry(box, QString("%1%2").arg(p.percent).arg(l), false);
        dollar_[k][l - 1] = Entry(box, QString("%1%2").arg(p.dollar).arg(l), true);
        g->addWidget(labels_[k][l - 1], l, 0);
        g->addWidget(percent_[k][l - 1], l, 1);
        g->addWidget(dollar_[k][l - 1], l, 2);
      }
      PlainChildren(box);
      row->addWidget(box);
    }
    pages->addTab(page, pageNames[pg]);
  }
  columns->addWidget(pages, 1, Qt::AlignTop);
  connect(processButton, &QPushButton::clicked, this, &GLOBALSTOCK::BUTTONPROCESS);
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
  // Has to come last: it fills the choosers and closes panels and entries through pointers set
  // above.
  PostInit();
}

// Only closes widgets and never opens one, so the order of the checks below does not matter and an
// entry closed for one reason stays closed whatever the others say.
void GLOBALSTOCK::PostInit() {
  // The items of the type, and the departments.
  FillStockScope(MPRODUCT, StockChoices(type_), MDEPART);
  // The panels a type has no use for.
  if (type_ >= 1 && type_ <= 4) panels_[static_cast<int>(StockKind::kToughened)]->setEnabled(false);
  // Closing a group box also makes isEnabled false for the entries inside it, and Entries goes by
  // that. The two IGU panels stay open for every type.
  if (type_ == 5) {
    for (StockKind kind : {StockKind::kCutToSize, StockKind::kBlocks, StockKind::kSheets}) {
      panels_[static_cast<int>(kind)]->setEnabled(false);
    }
  }
  // Each setting closes the entries of its own step or kind: a percentage
  // mode the dollar entries, derived levels all but level 2.
  BookSettings s;
  {
    // The settings object lives only in this block; the settings are copied out and it is gone
    // before the entries are worked on.
    didodevo::GCP gcp;
    s = ReadBookSettings(gcp);
  }
  // Mode "2" means percentages only for the step, so the dollar entry closes and the percentage
  // beside it stays open.
  if (s.cascade.cutting == "2") PD[0]->setEnabled(false);
  if (s.cascade.wastage == "2") PD[1]->setEnabled(false);
  if (s.cascade.margin == "2") PD[2]->setEnabled(false);
  // One setting governs both manufactured rows, annealed and toughened.
  if (s.cascade.manuf == "2") {
    MD[0]->setEnabled(false);
    MD[1]->setEnabled(false);
  }
  for (StockKind kind : kStockKinds) {
    const int k = static_cast<int>(kind);
    const KindSettings& ks = s.kind(kind);
    for (int l = 1; l <= 9; ++l) {
      if (ks.mode == "2") dollar_[k][l - 1]->setEnabled(false);
      // Either derive flag leaves level 2 as the one level to be typed. With a flag set and mode
      // "2" as well, only the percentage of level 2 stays open out of the kind's 18 entries.
      if ((ks.deriveFlag || ks.deriveFlagChain) && l != 2) {
        dollar_[k][l - 1]->setEnabled(false);
        percent_[k][l - 1]->setEnabled(false);
      }
    }
  }
}

// The level must be 1 to 9 and is not checked; level 1 is at index 0.
quil::quillet* GLOBALSTOCK::percentEntry(StockKind kind, int level) const {
  return percent_[static_cast<int>(kind)][level - 1];
}
quil::quillet* GLOBALSTOCK::dollarEntry(StockKind kind, int level) const {
  return dollar_[static_cast<int>(kind)][level - 1];
}
QLabel* GLOBALSTOCK::levelLabel(StockKind kind, int level) const { return labels_[static_cast<int>(kind)][level - 1]; }
QGroupBox* GLOBALSTOCK::panel(StockKind kind) const { return panels_[static_cast<int>(kind)]; }

// Takes a copy of the window's state, so what is typed afterwards does not reach a run. An entry
// also counts as closed while a widget around it is disabled, so call this while the window itself
// is enabled, or every amount comes out as 0.
GlobalStockEntries GLOBALSTOCK::Entries() const {
  // A closed entry (or one in a closed panel) counts as empty.
  auto open = [](const quil::quillet* e) { return e->isEnabled() ? NumberIn(e) : 0.0; };
  GlobalStockEntries e;
  e.purchaseDollar = open(PURD);
  e.purchasePercent = open(PURP);
  e.adjustCutting = ADJUSTCUTTING->isChecked();
  e.adjustWastage = ADJUSTWASTAGE->isChecked();
  e.adjustMargin = ADJUSTMARGIN->isChecked();
  e.adjustStock = ADJUSTSTOCK->isChecked();
  e.adjustTough = ADJUSTTOUGH->isChecked();
  e.adjustTrade = ADJUSTTRADE->isChecked();
  e.keepUnitPrices = keepUnitPrices->isChecked();
  for (int i = 0; i < 3; ++i) {
    e.processDollar[i] = open(PD[i]);
    e.processPercent[i] = open(PP[i]);
  }
  for (int i = 0; i < 2; ++i) {
    e.manufDollar[i] = open(MD[i]);
    e.manufPercent[i] = open(MP[i]);
  }
  // Both tables use the same indexes as the window's arrays, kind first and then level less 1, so
  // dollar[0][1] is level 2 of the first kind.
  for (int k = 0; k < 6; ++k) {
    for (int l = 0; l < 9; ++l) {
      e.dollar[k][l] = open(dollar_[k][l]);
      e.percent[k][l] = open(percent_[k][l]);
    }
  }
  return e;
}

// The choosers' data is the number itself, and the blank entry's 0 means no restriction. A chooser
// with nothing selected also gives 0.
StockScope GLOBALSTOCK::Scope() const {
  StockScope s;
  s.stockType = type_;
  s.productRef = MPRODUCT->currentData().toDouble();
  s.department = MDEPART->currentData().toDouble();
  s.overseasOnly = OSONLY->isChecked();
  return s;
}

// Returns true once a run has ended, also one that finished an earlier stopped run or was stopped
// by the user; the summary tells these apart. Each false return leaves the window open with its
// entries.
bool GLOBALSTOCK::BUTTONPROCESS() {
  // One run of a type at a time, from the question to its end.
  const RunTurn turn(StockRunName(type_));
  if (!TurnHeldOrSay(turn, "Stock Prices Global Update")) return false;
  // A run of this type stopped halfway is finished first, with its own change.
  if (std::optional<RunProgress> stopped = OfferToFinish(turn, StockRunName(type_), "Stock Prices Global Update")) {
    // The stopped run's own numbers are used, not what the window shows now, so all its records
    // get the same change. The scope is left empty because the record already names the rows, and
    // their count sizes the progress dialog.
    if (const std::optional<GlobalStockEntries> was = StockEntriesOf(stopped->change())) {
      const StockRunOutcome out =
          UnderProgress(window(), static_cast<int>(stopped->rows().size()), "Stock Prices Global Update", false,
                        [&](const RunStep& step) { return RunGlobalStockUpdate(*was, {}, step, &*stopped); });
      summary_ = out.Summary();
      pel2dll::InfoMessage(summary_);
      // The window closes here without using the entries typed in it; a new change needs the
      // window opened again.
      close();
      return true;
    }
    // Reached only when the kept change cannot be turned back into entries. The record is dropped,
    // and the handler goes on with the window's entries as if there had been none.
    RunProgress::Forget(turn, StockRunName(type_));
  }
  const GlobalStockEntries entries = Entries();
  if (!entries.any()) {
    pel2dll::InfoMessage("No Change Has Been Entered - Nothing To Update");
    return false;
  }
  const StockScope scope = Scope();
  // The list serves only for its size, in the question and in the progress dialog. The run is
  // given the scope and not this list.
  const int count = static_cast<int>(StockInScope(scope).size());
  if (count == 0) {
    pel2dll::InfoMessage("No Stock Items Match - Nothing To Update");
    return false;
  }
  if (!Ask("The prices of " + Plural(count, "stock item", "stock items") + " will be recalculated. Continue?")) {
    return false;
  }
  // Made only after the user has agreed, so a cancelled question leaves no record behind. It keeps
  // the change as numbers, the form StockEntriesOf reads back when a stopped run is finished.
  RunProgress record(turn, StockRunName(type_), ChangeNumbers(entries));
  const StockRunOutcome out =
      UnderProgress(window(), count, "Stock Prices Global Update", true,
                    [&](const RunStep& step) { return RunGlobalStockUpdate(entries, scope, step, &record); });
  // Kept before the message is shown, so lastSummary already answers while the message is open.
  summary_ = out.Summary();
  pel2dll::InfoMessage(summary_);
  close();
  return true;
}

// Layout, criteria and percentages come from the base window; only the object name and the
// processing differ.
GLOBALSERVICEPRICE::GLOBALSERVICEPRICE(QObject* owner) : GSPSERVICE(owner) { setObjectName("GLOBALSERVICEPRICE"); }

// Takes the place of the base window's own processing, with Change and Scope read from its
// widgets. There is one run name for all services, so two windows with different criteria still
// take turns, whereas stock runs take turns per stock type.
bool GLOBALSERVICEPRICE::PROCESSBUTTON() {
  const RunTurn turn(kServiceRunName);
  if (!TurnHeldOrSay(turn, "Service Prices Global Update")) return false;
  if (std::optional<RunProgress> stopped = OfferToFinish(turn, kServiceRunName, "Service Prices Global Update")) {
    // As for stock, the stopped run goes on with its recorded percentages and rows, and the
    // criteria in the window are ignored.
    if (const std::optional<ServicePriceChange> was = ServiceChangeOf(stopped->change())) {
      const ServiceRunOutcome out =
          UnderProgress(window(), static_cast<int>(stopped->rows().size()), "Service Prices Global Update", false,
                        [&](const RunStep& step) { return RunGlobalServiceUpdate(*was, {}, step, &*stopped); });
      summary_ = out.Summary();
      pel2dll::InfoMessage(summary_);
      close();
      return true;
    }
    // Without a readable change the stopped run cannot be continued, so its record goes before a
    // new one is made under the same name.
    RunProgress::Forget(turn, kServiceRunName);
  }
  const ServicePriceChange change = Change();
  if (!change.any()) {
    pel2dll::InfoMessage("No Percentage Has Been Entered - Nothing To Update");
    return false;
  }
  const ServiceScope scope = Scope();
  // Counted before the question so that the user sees how many services will be touched; a count
  // of 0 ends here without asking.
  const int count = static_cast<int>(ServicesInScope(scope).size());
  if (count == 0) {
    pel2dll::InfoMessage("No Services Match - Nothing To Update");
    return false;
  }
  if (!Ask("The prices of " + Plural(count, "service", "services") + " will be changed. Continue?")) return false;
  // Holds the turn taken at the top, so both stay in place until the run has returned.
  RunProgress record(turn, kServiceRunName, ChangeNumbers(change));
  const ServiceRunOutcome out =
      UnderProgress(window(), count, "Service Prices Global Update", true,
                    [&](const RunStep& step) { return RunGlobalServiceUpdate(change, scope, step, &record); });
  summary_ = out.Summary();
  pel2dll::InfoMessage(summary_);
  close();
  return true;
}

}  // namespace didodevo::pricing
