/*
 * Puts the special price update behind two windows, one for stock and one for services, each
 * serving a single client or, with client 0, every client. Build lays out the entries, Change and
 * Scope read them back as plain values, and PROCESSBUTTON carries them through the run. That
 * method keeps a fixed order: take the turn for the table, deal with a stopped run, pick the rows,
 * ask, and only then write under a progress window. Leaving it before any writing keeps the window
 * open, so the user can correct the entries and try again.
 */
#include "didodevo/pricing/windows/special_price_update_windows.h"
#include "didodevo/pricing/windows/update_progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "didodevo/data/services/service.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/column_values.h"
#include "didodevo/pricing/windows/price_book_windows.h"
#include "didodevo/pricing/windows/run_progress.h"
#include "didodevo/pricing/stock_choices.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/progress.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

namespace {

// Percentages as the stock percentage columns hold them (N 8.3), dollar
// markups as the amount columns (N 10.2); the IGU dollar markups as the
// special prices themselves (N 7.2).
constexpr const char* kPercentPicture = "9,999.999";
constexpr const char* kDollarPicture = "9,999,999.99";
constexpr const char* kPricePicture = "9,999.99";

enum class Format { kPercent, kDollar, kPrice };

quil::quillet* Entry(QWidget* parent, const QString& name, Format format) {
  auto* e = new quil::quillet(parent);
  e->setObjectName(name);
  const char* picture = kPercentPicture;
  switch (format) {
    case Format::kPercent:
      e->SetFieldSpec({name.toStdString(), 'N', 8, 3}, kPercentPicture);
      break;
    case Format::kDollar:
      e->SetFieldSpec({name.toStdString(), 'N', 10, 2}, kDollarPicture);
      picture = kDollarPicture;
      break;
    case Format::kPrice:
      e->SetFieldSpec({name.toStdString(), 'N', 7, 2}, kPricePicture);
      picture = kPricePicture;
      break;
  }
  e->setAlignment(Qt::AlignRight);
  // Wide enough for the full picture plus a minus sign, so that a price cut can be read whole:
  // "9,999.999-" for a percentage.
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(picture) + "-") + 16);
  return e;
}

// No selection gives 0, which both scopes read as no restriction.
double ChoiceValue(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toDouble(); }

bool Ask(const std::string& text) {
  return pel2dll::CurrentMessageSink().AskDecision(pel2dll::kInfoCaption, text, "Process", "Cancel");
}

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "The special stock prices of 12 records will be changed", with the
// client's or pending set named.
// With all clients, the records left out for their client's mark are told.
std::string Question(const char* what, SpecialTable table, double client, size_t count, int suppressed) {
  // For 12 pending stock records of client 1234 the text reads "The pending special stock prices
  // of 12 records of client 1234 will be changed. Continue?"
  const bool pending = table == SpecialTable::kStockPending || table == SpecialTable::kServicePending;
  std::string s =
      std::string("The ") + (pending ? "pending " : "") + what + " of " + Plural(count, "record", "records");
  if (client != 0) {
    s += " of client " + runtime::AllTrim(runtime::Str(client, 10, 0));
  } else {
    s += " (all clients)";
  }
  s += " will be changed.";
  // suppressed is counted only in a run over all clients, so this sentence does not appear for a
  // single one. With 1 it reads "1 record of clients who suppress increases is left alone."
  if (suppressed > 0) {
    s += " " + Plural(static_cast<size_t>(suppressed), "record", "records") + " of clients who suppress increases " +
         (suppressed == 1 ? "is" : "are") + " left alone.";
  }
  return s + " Continue?";
}

}  // namespace

std::vector<std::pair<std::string, double>> ASERVICEPRICINGALL() {
  std::vector<std::pair<std::string, double>> out;
  // The code is stored with its text and becomes the scope's pricing value; 0 in the entry added
  // after the loop lifts that restriction. GSPSERVICE::Build relies on that entry being the last.
  for (int code = 1; code <= 7; ++code) out.emplace_back(didodevo::PricingText(code), code);
  out.emplace_back("All Service Pricing", 0);
  return out;
}

// --- special stock prices

GSPUPDATE::GSPUPDATE(QObject* owner) : GSPUPDATE(owner, SpecialTable::kStock, 0) {}

// The owner (the shell or a list) is not the parent: the shell frames the window.
GSPUPDATE::GSPUPDATE(QObject*, SpecialTable table, double client)
    : PelDataWindowBase(nullptr), table_(table), client_(client) {
  setObjectName(client == 0 ? "GSPUPDATE" : "GSPUPDATEC");
  setWindowTitle("Special Prices Stock - Global Price Update");
  Build();
}

void GSPUPDATE::Build() {
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  layout->addLayout(grid);
  MPRODUCT = new QComboBox(this);
  MPRODUCT->setObjectName("MPRODUCT");
  MPRODUCT->setMinimumWidth(260);
  MDEPART = new QComboBox(this);
  MDEPART->setObjectName("MDEPART");
  std::vector<StockChoice> items = ASTOCKALL();
  // Has to come before FillStockScope gets the list. Upper-casing both sides ignores case, and the
  // stable sort leaves items of equal name in the order ASTOCKALL gave them.
  std::stable_sort(items.begin(), items.end(), [](const StockChoice& a, const StockChoice& b) {
    return runtime::Upper(a.first) < runtime::Upper(b.first);
  });
  FillStockScope(MPRODUCT, items, MDEPART);
  grid->addWidget(new QLabel("Stock Item:", this), 0, 0);
  grid->addWidget(MPRODUCT, 0, 1, 1, 2);
  grid->addWidget(new QLabel("Department:", this), 1, 0);
  grid->addWidget(MDEPART, 1, 1, 1, 2);
  grid->setRowMinimumHeight(2, 6);
  grid->addWidget(new peldll::PelFixedTextB(this, "Annealed"), 3, 0);
  grid->addWidget(new peldll::PelFixedTextB(this, "% Markup"), 3, 1, Qt::AlignHCenter);
  grid->addWidget(new peldll::PelFixedTextB(this, "$ Markup"), 3, 2, Qt::AlignHCenter);
  // Indexed by SpecialStockRow, so a change to that enum has to be matched here; the last two
  // captions stand under the IGU heading.
  const char* captions[kSpecialStockRows] = {
      "Cases:", "Blocks:", "Sheets:", "Sqs Cts:", "Blocks Cts:", "Toughened", "Annealed:", "Toughened:"};
  int gridRow = 4;
  for (int r = 0; r < kSpecialStockRows; ++r) {
    // The heading takes a grid row of its own, which is why gridRow runs apart from r: Cases is at
    // 4, Toughened at 9, the heading at 10 and the IGU entries at 11 and 12.
    if (r == kRowIguAnnealed) grid->addWidget(new peldll::PelFixedTextB(this, "IGU"), gridRow++, 0);
    const bool igu = r >= kRowIguAnnealed;
    // Names count from 1 while the arrays count from 0: kRowCases is PM1 and DM1, kRowIguToughened
    // is PM8 and DM8.
    PM[r] = Entry(this, QString("PM%1").arg(r + 1), Format::kPercent);
    DM[r] = Entry(this, QString("DM%1").arg(r + 1), igu ? Format::kPrice : Format::kDollar);
    grid->addWidget(r == kRowToughened ? new peldll::PelFixedTextB(this, captions[r]) : new QLabel(captions[r], this),
                    gridRow, 0);
    grid->addWidget(PM[r], gridRow, 1);
    grid->addWidget(DM[r], gridRow, 2);
    ++gridRow;
  }
  OSONLY = new QCheckBox("Overseas Stock Only", this);
  OSONLY->setObjectName("OSONLY");
  grid->addWidget(OSONLY, gridRow++, 0, 1, 3);
  grid->setRowMinimumHeight(gridRow++, 6);
  processButton = new peldll::ButtonBase(this, "Process");
  processButton->setObjectName("PROCESSBUTTON");
  cancelButton = new peldll::ButtonCancel(this);
  cancelButton->setObjectName("CANCEL");
  // Enter does not start a run over many clients.
  cancelButton->setDefault(true);
  grid->addWidget(processButton, gridRow, 1);
  grid->addWidget(cancelButton, gridRow, 2);
  layout->addStretch();
  connect(processButton, &QPushButton::clicked, this, &GSPUPDATE::PROCESSBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
}

namespace {

// Runs a stopped update to its end on its own rows; its account, also told.
std::string FinishStopped(QWidget* owner, SpecialTable table, RunProgress& stopped, const RowChange& compute,
                          const char* title, const std::function<void()>& changed) {
  // compute is built from the change kept in the stopped record, so rows done before and after the
  // stop get the same markup. The progress window is sized by the recorded rows.
  const SpecialRunOutcome out = UnderProgress(
      owner, static_cast<int>(stopped.rows().size()), title, false,
      [&](const RunStep& step) { return RunSpecialUpdate(table, stopped.rows(), compute, step, &stopped); });
  // The opener is told only if something was written. A window opened without a callback holds an
  // empty function, and calling that would throw.
  if (out.changed > 0 && changed) changed();
  pel2dll::InfoMessage(out.Summary());
  return out.Summary();
}

}  // namespace

// roundCode stays 0 here; it is not an entry of the window, and PROCESSBUTTON fills it in from the
// company's settings.
SpecialStockChange GSPUPDATE::Change() const {
  SpecialStockChange c;
  for (int r = 0; r < kSpecialStockRows; ++r) {
    c.percent[r] = NumberIn(PM[r]);
    c.dollar[r] = NumberIn(DM[r]);
  }
  return c;
}

SpecialStockScope GSPUPDATE::Scope() const {
  SpecialStockScope s;
  s.productRef = ChoiceValue(MPRODUCT);
  s.department = ChoiceValue(MDEPART);
  s.overseasOnly = OSONLY->isChecked();
  return s;
}

// Returns true once a run has been made, even one the user aborted, and false when nothing was
// started; the window closes only in the first case.
bool GSPUPDATE::PROCESSBUTTON() {
  // One update of a table at a time, for one client or every one, from the
  // question to its end.
  const RunTurn turn(SpecialRunName(table_));
  if (!TurnHeldOrSay(turn, "Special Prices Global Update")) return false;
  // An update of this table stopped halfway is finished first, with its own change.
  const std::string run = SpecialRunName(table_, client_);
  if (std::optional<RunProgress> stopped = OfferToFinish(turn, run, "Special Prices Global Update")) {
    if (const std::optional<SpecialStockChange> was = SpecialStockChangeOf(stopped->change())) {
      const SpecialStockChange c = *was;
      const RowChange compute = [c](xbase::DataServer& row) { return SpecialStockChanges(row, c); };
      // The stopped run takes the place of the one just asked for: the entries now in the window
      // are not applied, and the window closes when the old run ends.
      summary_ = FinishStopped(window(), table_, *stopped, compute, "Special Prices Global Update", changed);
      close();
      return true;
    }
    // The recorded change could not be turned back into markups, so the record is dropped and the
    // new update goes on from the entries.
    RunProgress::Forget(turn, run);
  }
  SpecialStockChange change = Change();
  // Read once and kept inside change, so the count put to the user and the writing price by the
  // same code. The resumed run above does not read it again but uses the one in its own change.
  change.roundCode = ReadStockRoundCode();
  const RowChange compute = [change](xbase::DataServer& row) { return SpecialStockChanges(row, change); };
  int suppressed = 0;
  std::string unread;
  const std::vector<uint32_t> taken = SpecialStockRows(table_, Scope(), client_, &suppressed, &unread);
  // An unreadable table also gives an empty list, so this test must come before the one for no
  // rows, or the user would be told that no prices will change.
  if (!unread.empty()) {
    pel2dll::WarningMessage(unread + " - Nothing Updated");
    return false;
  }
  const std::vector<uint32_t> rows = RowsThatChange(table_, taken, compute);
  if (rows.empty()) {
    pel2dll::InfoMessage("No Special Stock Prices Will Change - Nothing To Update");
    return false;
  }
  if (!Ask(Question("special stock prices", table_, client_, rows.size(), suppressed))) return false;
  // Made only after the user has agreed, so Cancel leaves no new record behind. It holds the
  // change as numbers, from which the resume path above rebuilds the markups.
  RunProgress record(turn, run, ChangeNumbers(change));
  const SpecialRunOutcome out =
      UnderProgress(window(), static_cast<int>(rows.size()), "Special Prices Global Update", false,
                    [&](const RunStep& step) { return RunSpecialUpdate(table_, rows, compute, step, &record); });
  summary_ = out.Summary();
  if (out.changed > 0 && changed) changed();
  pel2dll::InfoMessage(summary_);
  // Comes last: the openers set WA_DeleteOnClose, and Qt then deletes the window from the event
  // loop, after this method has returned.
  close();
  return true;
}

GSPUPDATEC::GSPUPDATEC(QObject* owner, SpecialTable table, double client) : GSPUPDATE(owner, table, client) {}

// --- special service prices

GSPSERVICE::GSPSERVICE(QObject* owner) : GSPSERVICE(owner, SpecialTable::kService, 0) {}

GSPSERVICE::GSPSERVICE(QObject*, SpecialTable table, double client)
    : PelDataWindowBase(nullptr), table_(table), client_(client) {
  setObjectName(client == 0 ? "GSPSERVICE" : "GSPSERVICEC");
  setWindowTitle("Special Prices Services - Global Price Update");
  Build();
}

void GSPSERVICE::Build() {
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  layout->addLayout(grid);
  MPRICING = new peldll::PelcomboBox(this);
  MPRICING->setObjectName("MPRICING");
  // The rows "All Service Pricing" and "All Stations", chosen on opening,
  // stand first.
  const auto methods = ASERVICEPRICINGALL();
  // methods ends with the entry for everything, so back() puts it first, and the loop after it
  // adds the rest and stops short of the last.
  MPRICING->addItem(QString::fromStdString(methods.back().first), methods.back().second);
  for (size_t i = 0; i + 1 < methods.size(); ++i) {
    MPRICING->addItem(QString::fromStdString(methods[i].first), methods[i].second);
  }
  MSTATION = new peldll::PelcomboBox(this);
  MSTATION->setObjectName("MSTATION");
  MSTATION->setMinimumWidth(220);
  MSTATION->addItem("All Stations", 0.0);
  for (const auto& [text, ref] : ServicingStations()) MSTATION->addItem(QString::fromStdString(text), ref);
  MPRICING->setCurrentIndex(0);
  MSTATION->setCurrentIndex(0);
  grid->addWidget(new QLabel("Pricing:", this), 0, 0);
  grid->addWidget(MPRICING, 0, 1, 1, 2);
  grid->addWidget(new QLabel("Station:", this), 1, 0);
  grid->addWidget(MSTATION, 1, 1, 1, 2);
  grid->setRowMinimumHeight(2, 6);
  grid->addWidget(new peldll::PelFixedTextB(this, "% Markup"), 3, 1, Qt::AlignHCenter);
  MANNEAL = Entry(this, "MANNEAL", Format::kPercent);
  MLAM = Entry(this, "MLAM", Format::kPercent);
  MTOUGH = Entry(this, "MTOUGH", Format::kPercent);
  const std::pair<const char*, quil::quillet*> rows[] = {
      {"Annealed", MANNEAL}, {"Laminated", MLAM}, {"Toughened", MTOUGH}};
  // These take grid rows 4 to 6, under the heading in row 3. The check box, gap and buttons below
  // use fixed rows 7 to 9, so a fourth kind would need those moved.
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new peldll::PelFixedTextB(this, rows[i].first), 4 + i, 0);
    grid->addWidget(rows[i].second, 4 + i, 1);
  }
  ROUNDUP = new QCheckBox("Round Up All Prices To Next 10 Cents", this);
  ROUNDUP->setObjectName("ROUNDUP");
  grid->addWidget(ROUNDUP, 7, 0, 1, 3);
  grid->setRowMinimumHeight(8, 6);
  processButton = new peldll::ButtonBase(this, "Process");
  processButton->setObjectName("PROCESSBUTTON");
  cancelButton = new peldll::ButtonCancel(this);
  cancelButton->setObjectName("CANCEL");
  cancelButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(processButton);
  buttons->addWidget(cancelButton);
  grid->addLayout(buttons, 9, 0, 1, 3);
  layout->addStretch();
  connect(processButton, &QPushButton::clicked, this, &GSPSERVICE::PROCESSBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
}

ServicePriceChange GSPSERVICE::Change() const {
  ServicePriceChange c;
  c.percent[kServiceAnnealed] = NumberIn(MANNEAL);
  c.percent[kServiceLaminated] = NumberIn(MLAM);
  c.percent[kServiceToughened] = NumberIn(MTOUGH);
  c.roundUp = ROUNDUP->isChecked();
  return c;
}

// Filled by position, pricing first and station second; swapped, a station reference would be
// compared with the PRICING column.
ServiceScope GSPSERVICE::Scope() const { return {ChoiceValue(MPRICING), ChoiceValue(MSTATION)}; }

// Follows the same steps as the stock window's method, with two differences: no rounding code is
// read, and an update without any percentage is turned away early.
bool GSPSERVICE::PROCESSBUTTON() {
  const char* title = client_ == 0 ? "Special Services Global Update" : "Special Services Client Update";
  const RunTurn turn(SpecialRunName(table_));
  if (!TurnHeldOrSay(turn, title)) return false;
  const std::string run = SpecialRunName(table_, client_);
  if (std::optional<RunProgress> stopped = OfferToFinish(turn, run, title)) {
    if (const std::optional<ServicePriceChange> was = ServiceChangeOf(stopped->change())) {
      const ServicePriceChange c = *was;
      const RowChange compute = [c](xbase::DataServer& row) { return SpecialServiceChanges(row, c); };
      summary_ = FinishStopped(window(), table_, *stopped, compute, title, changed);
      close();
      return true;
    }
    RunProgress::Forget(turn, run);
  }
  const ServicePriceChange change = Change();
  // Ticking the round up box alone would move nothing, since SpecialServiceChanges passes over a
  // kind at 0 percent. The test stands after the offer to finish, so a stopped run can be
  // completed with no entry made.
  if (!change.any()) {
    pel2dll::InfoMessage("No Percentage Has Been Entered - Nothing To Update");
    return false;
  }
  const RowChange compute = [change](xbase::DataServer& row) { return SpecialServiceChanges(row, change); };
  int suppressed = 0;
  std::string unread;
  const std::vector<uint32_t> taken = SpecialServiceRows(table_, Scope(), client_, &suppressed, &unread);
  if (!unread.empty()) {
    pel2dll::WarningMessage(unread + " - Nothing Updated");
    return false;
  }
  // Prices the rows without writing, so the question counts the records that would really move and
  // not the whole scope.
  const std::vector<uint32_t> rows = RowsThatChange(table_, taken, compute);
  if (rows.empty()) {
    pel2dll::InfoMessage("No Special Service Prices Will Change - Nothing To Update");
    return false;
  }
  if (!Ask(Question("special service prices", table_, client_, rows.size(), suppressed))) return false;
  RunProgress record(turn, run, ChangeNumbers(change));
  const SpecialRunOutcome out =
      UnderProgress(window(), static_cast<int>(rows.size()), title, false,
                    [&](const RunStep& step) { return RunSpecialUpdate(table_, rows, compute, step, &record); });
  summary_ = out.Summary();
  if (out.changed > 0 && changed) changed();
  pel2dll::InfoMessage(summary_);
  close();
  return true;
}

GSPSERVICEC::GSPSERVICEC(QObject* owner, SpecialTable table, double client) : GSPSERVICE(owner, table, client) {}

// --- opening

QWidget* OpenAllClientsSpecialStockUpdate() {
  // Without the right no window is made, and the caller gets nullptr to test for.
  if (!StockRightOrSay()) return nullptr;
  auto* w = new GSPUPDATE(nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

QWidget* OpenAllClientsSpecialServiceUpdate() {
  if (!StockRightOrSay()) return nullptr;
  // Handed back without being shown and with changed unset, unlike the windows from OpenOnView;
  // showing it is left to the caller.
  auto* w = new GSPSERVICE(nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

}  // namespace didodevo::pricing
