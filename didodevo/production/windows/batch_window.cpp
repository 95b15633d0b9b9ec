/*
 * Shows one production batch in a window of four tabs (form, items, movements, stock usage), and a
 * list of batches from which that window is opened. Load fills the form from the batch and keeps
 * the row as read; SAVEBUTTON compares against that row under a lock, writes, then loads again so
 * the next save starts from the new values. The item commands turn the grid's ticks into item
 * references, do their work through tables opened for the purpose, and end with RefreshItems,
 * which rebuilds both grids. The station's kind, read once on opening, decides whether the item
 * grid lists order items or service lines, and with that which commands are enabled. The list
 * hands the window only a batch number, so the two share no table.
 */
#include "didodevo/production/windows/batch_window.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/typed_date.h"

#include "didodevo/data/column_number.h"
#include "didodevo/production/windows/production_lists.h"

#include <algorithm>
#include <utility>

#include <QComboBox>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/production/machine.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/business/lookup_lists.h"
#include "didodevo/production/windows/batch_bulk_form.h"
#include "didodevo/production/windows/batch_find.h"
#include "didodevo/production/batch_optimiser_jobs.h"
#include "didodevo/production/windows/batch_print_dialog.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/settings/glass.h"
#include "peldll/app/progress.h"
#include "didodevo/production/windows/batch_tagging.h"
#include "didodevo/production/windows/item_summary.h"
#include "didodevo/production/windows/production_browsers.h"
#include "peldll/windows/bbrowser_color.h"
#include "didodevo/production/windows/rebatch_form.h"
#include "didodevo/production/station_tagging.h"
#include "didodevo/production/windows/station_transfer.h"
#include "didodevo/production/windows/stream_transfer_dialog.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/shell_window.h"
#include "didodevo/production/windows/tag_labels.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/decision.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/glass_grid.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using runtime::Value;

QString Q(const std::string& s) { return QString::fromStdString(runtime::AllTrim(s)); }

// Plain columns for the item grid, used when the station has a batch column but its kind is none
// of those that get a browser of their own in RefreshItems.
const std::vector<std::string> kItemColumns = {"DELREF", "ORDER",  "PIECES",   "PIECESRB",
                                               "METRES", "LOCREF", "STATCURR", "RACK"};
const std::vector<std::string> kMoveColumns = {"DELREF", "STATIONREF", "QTYIN", "QTYOUT", "DATEIN", "DATEOUT"};

// Takes typing of up to width digits, so a width of 4 ends at 9999. Empty text is accepted too and
// converts to 0, which is how a number is cleared.
QLineEdit* Digits(QWidget* parent, int width, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString("\\d{0,%1}").arg(width)), e));
  return e;
}

double ComboValue(QComboBox* c) { return c->currentData().toDouble(); }
// A value missing from the list selects row 0, the blank entry that carries 0.0, and ComboValue
// then returns 0 for it.
void ComboSet(QComboBox* c, double v) {
  const int i = c->findData(v);
  c->setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace

// Reads the batch and its station first, since the station fills the machine list and the kind
// enables the commands, then builds the tabs, and only at the end loads values into them.
PRODUCTIONBATCHDETAILS::PRODUCTIONBATCHDETAILS(QWidget* parent, double batch, int page)
    : QWidget(parent), batch_(batch) {
  setObjectName("PRODUCTIONBATCHDETAILS");
  // Closing also deletes the window, so it has to be created with new, and a plain pointer to it
  // must not be used after close().
  setAttribute(Qt::WA_DeleteOnClose);
  PRODBAT b;
  // A batch that is not found still gives a window: station 0, a blank kind, the item commands
  // disabled and Save switched off.
  const bool found = b.setOrder("ProdBatch") && b.seek(Value(batch));
  station_ = found ? Num(b, "STATIONREF") : 0;
  STATIONLOOKUP stations;
  const QString stationName =
      stations.seek(Value(station_))
          ? QString::fromStdString(runtime::Proper(Q(stations.fieldGet("DESCRIPT").text()).toStdString()))
          : "";
  // Reads the station row on which the seek for the name above left the table, so that seek has to
  // come first.
  const StationKind kind = found ? KindOf(stations.fieldGet("STATTYPE").text()) : StationKind{};
  stattype_ = found ? runtime::AllTrim(stations.fieldGet("STATTYPE").text()) : std::string();
  // Left empty for a service station, whose batch number is held on the service lines and not in a
  // column of the order item. An empty name also disables the buttons of the Items tab.
  batchField_ = kind.serviceStation() ? "" : kind.batchField;
  dateField_ = kind.dateField;
  setWindowTitle("Production Batch - " + QString::fromStdString(runtime::NTrim(batch)));

  auto* layout = new QVBoxLayout(this);
  auto* head = new QLabel(QString("Batch : %1   Station : %2").arg(runtime::NTrim(batch).c_str(), stationName), this);
  QFont bold = head->font();
  bold.setBold(true);
  head->setFont(bold);
  layout->addWidget(head);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_, 1);

  // Details: the batch form.
  auto* details = new QWidget(tabs_);
  auto* form = new QFormLayout(details);
  date_ = new QLineEdit(details);
  date_->setObjectName("MBDATE");
  date_->setInputMask("99/99/9999");
  machine_ = new QComboBox(details);
  machine_->setObjectName("MMACHINE");
  machine_->addItem("", 0.0);
  {
    MACHINE machines;
    // The order keeps the machines of one station together, so the walk starts at the first match
    // and ends at the first row of another station.
    if (machines.setOrder("station") && machines.seek(Value(station_))) {
      for (; !machines.eof() && Num(machines, "STATIONREF") == station_; machines.skip())
        machine_->addItem(Q(machines.fieldGet("DESCRIPT").text()), Num(machines, "MACHINEREF"));
    }
  }
  payNo_ = new QComboBox(details);
  payNo_->setObjectName("MPAYNO");
  payNo_->addItem("", 0.0);
  {
    USERS users;
    for (users.goTop(); users.isOpen() && !users.eof(); users.skip())
      payNo_->addItem(Q(users.fieldGet("SURNAME").text()), Num(users, "PAY_NO"));
  }
  descript_ = new QLineEdit(details);
  descript_->setObjectName("MDESCRIPT");
  descript_->setMaxLength(50);
  // The width of 6 limits a typed purchase order number to 999999.
  prefNum_ = Digits(details, 6, "MPREFNUM");
  caseId_ = new QLineEdit(details);
  caseId_->setObjectName("MCASEID");
  caseId_->setMaxLength(20);
  form->addRow("Date :", date_);
  form->addRow("Machine :", machine_);
  form->addRow("Supervisor :", payNo_);
  form->addRow("Description :", descript_);
  form->addRow("Purchase Order :", prefNum_);
  form->addRow("Case ID :", caseId_);
  save_ = new QPushButton("&Save", details);
  save_->setObjectName("SAVEBUTTON");
  auto* cancel = new QPushButton("Cancel", details);
  cancel->setObjectName("CANCELBUTTON");
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(save_);
  row->addWidget(cancel);
  form->addRow(row);
  connect(save_, &QPushButton::clicked, this, [this] { (void)SAVEBUTTON(); });
  // The callback looks the batch up each time it runs, in a table of its own, so the mark follows
  // the record as stored and not as the form loaded it. Record 0 stands for a batch that is not
  // found.
  peldll::MarkSaveButton(save_, [this] {
    PRODBAT b;
    const bool found = b.setOrder("ProdBatch") && b.seek(Value(batch_));
    return peldll::SaveMarkOf(&b, found ? b.recNo() : 0);
  });
  // Enter in a field saves, as a form's default button does; Cancel and
  // Escape close without saving.
  for (QLineEdit* e : {date_, descript_, prefNum_, caseId_})
    connect(e, &QLineEdit::returnPressed, this, [this] { (void)SAVEBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Limits Escape to times when the focus is in this window or one of its children, so other
  // windows of the shell keep their own Escape.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  tabs_->addTab(details, "Details");

  // Items: the items on the batch.
  auto* itemsPage = new QWidget(tabs_);
  auto* itemsLayout = new QVBoxLayout(itemsPage);
  items_ = new peldll::BBROWSERCOLOR(itemsPage);
  // Its commands work on every ticked row.
  items_->setSelectionMode(grid::SelectionMode::kMultiple);
  items_->setSelectionColumn(true);
  itemsLayout->addWidget(items_, 1);
  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, void (PRODUCTIONBATCHDETAILS::*)()> commands[] = {
      {"Tag Completed", &PRODUCTIONBATCHDETAILS::TAGITEM},  {"Into Location", &PRODUCTIONBATCHDETAILS::TAGINTOLOCATION},
      {"Remove", &PRODUCTIONBATCHDETAILS::REMOVEITEM},      {"Add", &PRODUCTIONBATCHDETAILS::ADDRECORD},
      {"Bulk Tag", &PRODUCTIONBATCHDETAILS::TAGBULK},       {"ReBatch", &PRODUCTIONBATCHDETAILS::TAGREBATCH},
      {"Optimise", &PRODUCTIONBATCHDETAILS::OPTIMISEORDER},
  };
  for (const auto& [caption, slot] : commands) {
    auto* b = new QPushButton(caption, itemsPage);
    // A service station has no batch column here, so all of these buttons stay disabled for it.
    b->setEnabled(!batchField_.empty());
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, slot);
  }
  buttons->addStretch();
  itemsLayout->addLayout(buttons);
  tabs_->addTab(itemsPage, "Items");

  // Movement: the batch's movements.
  movements_ = new grid::GlassGrid(tabs_);
  connect(movements_, &grid::GlassGrid::cellDoubleClicked, this, [this] { VIEWFORM(); });
  tabs_->addTab(movements_, "Movement");

  // Stock Usage: the sheets of each size the batch used, saved with the
  // form; the stock itself moves only when a cutting batch is completed.
  auto* usagePage = new QWidget(tabs_);
  auto* usageGrid = new QGridLayout(usagePage);
  usageGrid->addWidget(new QLabel("Size", usagePage), 0, 0);
  usageGrid->addWidget(new QLabel("In Stock", usagePage), 0, 1);
  usageGrid->addWidget(new QLabel("Quantity Used", usagePage), 0, 2);
  // Row 0 of the grid holds the headings, so size n sits in grid row n while its box is usage_[n -
  // 1]. The boxes are made once; LoadUsage later decides which of them are shown.
  for (int n = 1; n <= 12; ++n) {
    auto* size = new QLabel(usagePage);
    auto* stock = new QLabel(usagePage);
    QLineEdit* qty = Digits(usagePage, 4, "");
    qty->setObjectName(QString("MQTY%1").arg(n));
    usageGrid->addWidget(size, n, 0);
    usageGrid->addWidget(stock, n, 1);
    usageGrid->addWidget(qty, n, 2);
    usage_.push_back(qty);
    usageLabels_.emplace_back(size, stock);
    connect(qty, &QLineEdit::returnPressed, this, [this] { (void)SAVEBUTTON(); });
  }
  // The headings and the 12 sizes fill rows 0 to 12; the empty row 13 takes the spare height and
  // keeps them together at the top.
  usageGrid->setRowStretch(13, 1);
  tabs_->addTab(usagePage, "Stock Usage");

  // Has to follow the building of the tabs: Load writes into the form fields and, through
  // LoadUsage, into the usage boxes, and RefreshItems attaches tables to both grids.
  Load();
  RefreshItems();
  save_->setEnabled(found);
  // Pages count from 1 and tabs from 0. Page 2 opens Items; a page outside the range goes to the
  // nearest end, so 0 opens Details and 9 opens Stock Usage.
  tabs_->setCurrentIndex(std::clamp(page, 1, 4) - 1);
  resize(760, 440);
}

// The grids are child widgets, destroyed by the QWidget base after the member tables are gone.
// Detaching them here keeps them from reaching into a table already freed.
PRODUCTIONBATCHDETAILS::~PRODUCTIONBATCHDETAILS() {
  items_->use(nullptr);
  movements_->use(nullptr);
}

// Leaves the form as it is when the batch cannot be found. The row is taken before any control is
// filled, so what is shown and what a save compares against come from one read.
void PRODUCTIONBATCHDETAILS::Load() {
  PRODBAT b;
  if (!b.setOrder("ProdBatch") || !b.seek(Value(batch_))) return;
  row_.take(b);
  // The same six fields that SAVEBUTTON writes from the Details tab, each with the caption it has
  // on the form.
  for (const auto& [field, caption] : {std::pair{"BDATE", "Date"},
                                       {"MACHINEREF", "Machine"},
                                       {"PAYNO", "Supervisor"},
                                       {"DESCRIPT", "Description"},
                                       {"PREFNUM", "Purchase Order"},
                                       {"CASEID", "Case ID"}})
    row_.name(field, caption);
  loaded_ = {b.fieldGet("BDATE"),    b.fieldGet("MACHINEREF"), b.fieldGet("PAYNO"),
             b.fieldGet("DESCRIPT"), b.fieldGet("PREFNUM"),    b.fieldGet("CASEID")};
  date_->setText(QString::fromStdString(runtime::DTOC(loaded_.bdate.date())));
  ComboSet(machine_, loaded_.machine.number());
  ComboSet(payNo_, loaded_.payno.number());
  descript_->setText(Q(loaded_.descript.text()));
  // A purchase order of 0 shows as blank, and blank converts back to 0 on saving, so leaving it
  // alone changes nothing.
  prefNum_->setText(loaded_.prefnum.number() == 0 ? "" : QString::number(loaded_.prefnum.number()));
  // A batch done by a supplier had its purchase order raised with it.
  prefNum_->setEnabled(Num(b, "SREFNUM") == 0);
  caseId_->setText(Q(loaded_.caseid.text()));
  LoadUsage();
}

// Builds sizes_, one entry for each row of the usage tab, in three passes: gather the used
// positions by item code, hand them to the product's sizes, then add the used codes left over.
// Each entry keeps the total it was shown with, against which PutUsage tells whether the user
// changed it.
void PRODUCTIONBATCHDETAILS::LoadUsage() {
  PRODBAT b;
  if (!b.setOrder("ProdBatch") || !b.seek(Value(batch_))) return;
  sizes_.clear();
  // The usage the batch holds, by the size's own code: a position belongs
  // to the size whose code it holds, wherever that size now sorts.
  std::vector<std::pair<double, std::vector<int>>> stored;
  // Groups positions that hold the same code. With code 40 in position 1 using 3 and again in
  // position 5 using 2, stored gets one entry, 40 with {1, 5}, which later shows as a single row
  // of 5. A position with a code but no usage is skipped and counts as free.
  for (int n = 1; n <= kUsagePositions; ++n) {
    const double code = Num(b, "ITEMCODE" + std::to_string(n));
    if (code == 0 || Num(b, "USAGE" + std::to_string(n)) == 0) continue;
    auto at = std::find_if(stored.begin(), stored.end(), [&](const auto& s) { return s.first == code; });
    if (at == stored.end()) at = stored.insert(stored.end(), {code, {}});
    at->second.push_back(n);
  }
  // Hands out the positions of a code once and leaves its list empty. The empty list marks the
  // code as already shown, so the pass over the leftovers skips it and no usage appears in two
  // rows.
  auto positionsOf = [&](double code) {
    for (auto& [c, positions] : stored)
      if (c == code) return std::exchange(positions, {});
    return std::vector<int>{};
  };
  // The total is summed before the positions are moved into the new entry, so the order of these
  // lines matters.
  auto add = [&](STOCKSIZE& size, std::vector<int> positions) {
    double used = 0;
    for (int n : positions) used += Num(b, "USAGE" + std::to_string(n));
    sizes_.push_back({Num(size, "ITEMCODE"), QString::fromStdString(runtime::AllTrim(STOCKSIZETEXT(size))),
                      QString::fromStdString(runtime::NTrim(Num(size, "QUANTITY"))), std::move(positions), used});
  };
  const double product = Num(b, "PRODUCTREF");
  // Without a product no sizes are offered, and the tab shows just the codes on which the batch
  // already holds usage.
  if (product != 0) {
    // The sizes in stock, and a size the batch used that is out of stock now.
    ISTOCKSIZE sizes(product);
    for (; sizes.isOpen() && !sizes.eof(); sizes.skip()) {
      // Asked for before the stock is tested, since a size with quantity 0 is still listed when
      // the batch has used some of it.
      std::vector<int> positions = positionsOf(Num(sizes, "ITEMCODE"));
      if (Num(sizes, "QUANTITY") > 0 || !positions.empty()) add(sizes, std::move(positions));
    }
  }
  // A used size no longer among the product's (moved or taken away) stays
  // shown, so its usage is seen before the batch books it.
  STOCKSIZE others;
  for (auto& [code, positions] : stored) {
    if (positions.empty()) continue;
    if (others.setOrder("ITEMCODE") && others.seek(Value(code))) {
      add(others, std::exchange(positions, {}));
    } else {
      // The code has no stock size record any more, so the row is made from the code itself, such
      // as "Item Code 57" with a stock of 0, and its usage stays visible and editable.
      double used = 0;
      for (int n : positions) used += Num(b, "USAGE" + std::to_string(n));
      sizes_.push_back(
          {code, "Item Code " + QString::fromStdString(runtime::NTrim(code)), "0", std::exchange(positions, {}), used});
    }
  }
  // The page has room for so many rows: sizes not used give way first, from
  // the last.
  for (size_t i = sizes_.size(); sizes_.size() > usage_.size() && i-- > 0;)
    if (sizes_[i].positions.empty()) sizes_.erase(sizes_.begin() + static_cast<std::ptrdiff_t>(i));
  // Box i belongs to sizes_[i], the pairing PutUsage relies on. Boxes beyond the last size are
  // hidden and may keep old text, which does no harm because PutUsage stops at the end of sizes_.
  for (size_t i = 0; i < usage_.size(); ++i) {
    const bool shown = i < sizes_.size();
    usageLabels_[i].first->setVisible(shown);
    usageLabels_[i].second->setVisible(shown);
    usage_[i]->setVisible(shown);
    if (!shown) continue;
    usageLabels_[i].first->setText(sizes_[i].text);
    usageLabels_[i].second->setText(sizes_[i].stock);
    // No usage shows as blank. Blank reads back as 0 and equals the loaded total, so an untouched
    // row is not written.
    usage_[i]->setText(sizes_[i].used == 0 ? "" : QString::number(sizes_[i].used));
  }
}

// Puts the changed usages into the caller's open edit without committing it. False means a size
// found no position; SAVEBUTTON then returns without a commit, so the form fields put before it
// are not saved either.
bool PRODUCTIONBATCHDETAILS::PutUsage(pel2dll::RecordEdit& edit, xbase::DataServer& held) {
  // Stops two sizes in one save from choosing the same free position. It is kept separately so
  // that the choice does not depend on whether held already shows the values put so far.
  std::vector<int> taken;  // positions given to a size by this save
  auto codeAt = [&](int n) { return Num(held, "ITEMCODE" + std::to_string(n)); };
  auto usageAt = [&](int n) { return Num(held, "USAGE" + std::to_string(n)); };
  auto isTaken = [&](int n) { return std::find(taken.begin(), taken.end(), n) != taken.end(); };
  for (size_t i = 0; i < sizes_.size() && i < usage_.size(); ++i) {
    const Size& size = sizes_[i];
    // A cleared box converts to 0, so emptying a row that had usage takes that usage off the
    // batch.
    const double typed = usage_[i]->text().toDouble();
    if (typed == size.used) continue;  // left as loaded: nothing written
    // The positions of the size as the batch holds them now, under its
    // lock; a size not held yet takes a position that holds no usage.
    std::vector<int> mine;
    for (int n = 1; n <= kUsagePositions; ++n)
      if (codeAt(n) == size.itemCode && !isTaken(n)) mine.push_back(n);
    // The first position with no code or with no usage is taken, and the search ends there. A
    // leftover code without usage is overwritten.
    if (mine.empty()) {
      for (int n = 1; n <= kUsagePositions && mine.empty(); ++n)
        if ((codeAt(n) == 0 || usageAt(n) == 0) && !isTaken(n)) mine.push_back(n);
    }
    if (mine.empty()) {
      pel2dll::WarningMessage("No Free Usage Position For " + size.text.toStdString() + " - Nothing Saved");
      usage_[i]->setFocus();
      return false;
    }
    // The whole amount goes into the size's first position and its others are set to 0. If code 40
    // holds 3 in position 1 and 2 in position 5, the row shows 5; typing 7 writes 7 and 0, so the
    // total is again what the user typed.
    for (size_t k = 0; k < mine.size(); ++k) {
      const std::string n = std::to_string(mine[k]);
      taken.push_back(mine[k]);
      edit.put("ITEMCODE" + n, Value(size.itemCode));
      edit.put("USAGE" + n, Value(k == 0 ? typed : 0.0));
    }
  }
  return true;
}

// Rows are numbered from 1 and the index is not checked, so n must lie between 1 and the number of
// sizes listed by the last LoadUsage. The same holds for inStock.
QString PRODUCTIONBATCHDETAILS::sizeText(int n) const { return sizes_[n - 1].text; }
QString PRODUCTIONBATCHDETAILS::inStock(int n) const { return sizes_[n - 1].stock; }

// Returns true only when the batch was written. A date that does not pass stops it before any
// table is opened or locked; every other early return leaves the typed text in place.
bool PRODUCTIONBATCHDETAILS::SAVEBUTTON() {
  runtime::Date date;
  if (!peldll::DateTyped(date_, &date)) return false;
  PRODBAT b;
  if (!b.setOrder("ProdBatch") || !b.seek(Value(batch_))) return false;
  pel2dll::RecordEdit edit(b, pel3dll::EditMode::kLock);
  if (!edit) return false;
  // The batch as the form loaded it: only what the user changed is written,
  // a batch deleted or a field changed both here and elsewhere is refused
  // in words with the typing kept.
  if (!edit.loadedAs(&row_)) return edit.commit();
  edit.put("BDATE", Value(date));
  edit.put("MACHINEREF", Value(ComboValue(machine_)));
  edit.put("PAYNO", Value(ComboValue(payNo_)));
  edit.put("DESCRIPT", Value(descript_->text().toStdString()));
  edit.put("PREFNUM", Value(prefNum_->text().toDouble()));
  edit.put("CASEID", Value(caseId_->text().toStdString()));
  // Only the sheets the user changed, each on its own size's position.
  if (!PutUsage(edit, b)) return false;
  if (!edit.commit(1)) {
    // The cursor goes to the control of the first conflicting field. A conflict on a usage column
    // matches none of these names, so the focus then stays where it was.
    const std::vector<std::string>& both = row_.conflicts();
    const std::pair<const char*, QWidget*> shown[] = {{"BDATE", date_},      {"MACHINEREF", machine_},
                                                      {"PAYNO", payNo_},     {"DESCRIPT", descript_},
                                                      {"PREFNUM", prefNum_}, {"CASEID", caseId_}};
    for (const auto& [field, control] : shown) {
      if (!both.empty() && both.front() == field) control->setFocus();
    }
    return false;
  }
  // Takes the saved batch as the new starting point. Without this, a second save would measure the
  // form and the usage totals against values from before the first one.
  Load();
  return true;
}

// Makes new tables, limits them to the batch and attaches the grids, and only then replaces the
// members that own the old tables. In this order a grid never shows a table that has been freed.
void PRODUCTIONBATCHDETAILS::RefreshItems() {
  // The commands write through tables of their own: read afresh.
  auto rows = std::make_unique<DELIVERYLISTPROD>();
  // Stays null unless the station works on services. SelectedItems and Unprocessed take a non-null
  // services_ as the sign that the grid's record numbers belong to the service lines.
  std::unique_ptr<DELSERVLIST> services;
  if (stattype_ == "2" || stattype_ == "6") {
    services = std::make_unique<DELSERVLIST>();
    // The item table is put in DELREF order because the relation finds each line's item through
    // that order. The same batch number as top and bottom of the scope leaves just this batch's
    // lines, and goTop comes last so that it lands inside the scope with the relation already set.
    if (rows->isOpen() && rows->setOrder("DELREF") && services->isOpen() && services->setOrder("PRODBATCH")) {
      (void)services->table().setScope(xbase::ScopeEnd::kTop, Value(batch_));
      (void)services->table().setScope(xbase::ScopeEnd::kBottom, Value(batch_));
      (void)services->table().setRelation(rows->table(), "delref");
      (void)services->goTop();
      STATIONSERVICEBROWSER(*items_, *services, *rows);
    } else {
      items_->use(nullptr);
    }
  } else if (!batchField_.empty() && rows->isOpen() && rows->setOrder(batchField_)) {
    (void)rows->table().setScope(xbase::ScopeEnd::kTop, Value(batch_));
    (void)rows->table().setScope(xbase::ScopeEnd::kBottom, Value(batch_));
    (void)rows->goTop();
    // 42: the batch items' context menu of the shell.
    if (stattype_ == "1" || stattype_ == "3" || stattype_ == "4" || stattype_ == "5")
      STATIONITEMBROWSER(*items_, *rows, true, stattype_, true, {42});
    else
      items_->use(rows.get(), kItemColumns);
  } else {
    items_->use(nullptr);
  }
  // Frees the old tables now that the grid has left them. The services go before the rows because
  // their relation points into the rows' table.
  services_ = std::move(services);
  rows_ = std::move(rows);
  auto moves = std::make_unique<PRODITEM>();
  if (moves->isOpen() && moves->setOrder("prodbat")) {
    // The movement order is searched by text, so the number is padded to 8 characters: batch 1234
    // becomes four spaces and "1234". An unpadded number would not match.
    const std::string key = runtime::Str(batch_, 8);
    (void)moves->table().setScope(xbase::ScopeEnd::kTop, Value(key));
    (void)moves->table().setScope(xbase::ScopeEnd::kBottom, Value(key));
    (void)moves->goTop();
    movements_->use(moves.get(), kMoveColumns);
  } else {
    movements_->use(nullptr);
  }
  moves_ = std::move(moves);
}

void PRODUCTIONBATCHDETAILS::VIEWFORM() {
  // Nothing opens when the movement table is missing or does not stand on a row, as with a batch
  // that has no movements.
  if (!moves_ || moves_->eof() || moves_->bof()) return;
  auto* summary = new ITEMSUMMARY(this, moves_->fieldGet("DELREF").number(), stattype_);
  summary->show();
}

// Ticks are record numbers of the table on show, and the commands need item references, so each
// record is visited and its DELREF read. This moves the table's cursor. Records that cannot be
// reached are left out, and two ticked service lines of one item give its reference twice.
std::vector<double> PRODUCTIONBATCHDETAILS::SelectedItems() const {
  std::vector<double> refs;
  xbase::DataServer* shown = services_ ? static_cast<xbase::DataServer*>(services_.get()) : rows_.get();
  if (shown == nullptr) return refs;
  for (uint32_t rec : items_->selectedRecnos()) {
    if (shown->goTo(rec)) refs.push_back(Num(*shown, "DELREF"));
  }
  return refs;
}

namespace {

// Only the lines this window answers come on; the others stay as they are.
void EnableBatchLines() {
  // The shell may have no menu, in which case there is nothing to enable.
  if (peldll::CorvanMenu* menu = peldll::ShellMenu()) {
    for (const char* symbol : {"TAGREBATCH", "TRANSFERPS", "TRANSFERSTAT", "PRODUCTIONBATCHPRINT"})
      menu->EnableItem(menu->GetIDByMethod(symbol));
  }
}

}  // namespace

// Handles activation both as an event of its own and through the MDI area's signal. The signal is
// connected at the first Show inside an area, since the frame does not exist during construction,
// and activation_ prevents a second connection. The event always goes on to QWidget.
bool PRODUCTIONBATCHDETAILS::event(QEvent* event) {
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (event->type() == QEvent::WindowActivate && frame) EnableBatchLines();
  // The area tells its windows' activation; the window itself hears none.
  if (event->type() == QEvent::Show && frame && frame->mdiArea() && !activation_) {
    QMdiArea* area = frame->mdiArea();
    activation_ = connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
      if (active && active == parentWidget()) EnableBatchLines();
    });
    // The frame may have become active before the connection was made, and that signal is not
    // repeated, so the state is checked once directly.
    if (area->activeSubWindow() == frame) EnableBatchLines();
  }
  return QWidget::event(event);
}

// Opens the report on the existing batch. The batch number is set and the member list is left
// empty, because nothing is to be created; a missing station is reported before any dialog is
// made.
void PRODUCTIONBATCHDETAILS::PRODUCTIONBATCHPRINT() {
  STATIONLOOKUP stations;
  if (!stations.isOpen() || !stations.setOrder("reference") || !stations.seek(Value(station_)) || stations.eof()) {
    pel2dll::WarningMessage("Station " + runtime::NTrim(station_) + " Not Found");
    return;
  }
  StationBatchArgs args;
  args.station = station_;
  args.batchField = batchField_;
  args.serviceLines = stattype_ == "2" || stattype_ == "6";
  args.batch = batch_;
  QWidget* owner = peldll::WindowOwner(this);
  print_ = new STATIONBATCHREPORT(owner, std::move(args));
  // The dialog is shown without blocking, so it must outlive this call; it deletes itself when
  // closed.
  print_->setAttribute(Qt::WA_DeleteOnClose);
  print_->show();
}

// Gives record numbers, not item references, of the rows still without a completion date. With
// three rows ticked and one of them dated, two come back.
std::vector<uint32_t> PRODUCTIONBATCHDETAILS::Unprocessed() const {
  std::vector<uint32_t> recs;
  xbase::DataServer* shown = services_ ? static_cast<xbase::DataServer*>(services_.get()) : rows_.get();
  if (shown == nullptr) return recs;
  std::vector<uint32_t> ticked = items_->selectedRecnos();
  // With nothing ticked the current row is used, which SelectedItems does not do. The recnos are
  // collected before the loop because goTo moves the cursor.
  if (ticked.empty() && !shown->eof() && !shown->bof()) ticked.push_back(shown->recNo());
  const char* date = TransferFieldsOf(stattype_).date;
  for (uint32_t rec : ticked) {
    if (!shown->goTo(rec) || shown->eof()) continue;
    const Value v = shown->fieldGet(date);
    // A date value is tested for being blank, a value of another type for being empty, so a column
    // that does not come back as a date is still handled.
    if (v.isDate() ? v.date().isBlank() : v.isEmpty()) recs.push_back(rec);
  }
  return recs;
}

void PRODUCTIONBATCHDETAILS::TRANSFERSTAT() {
  const std::vector<uint32_t> recs = Unprocessed();
  if (recs.empty()) return;
  QWidget* owner = peldll::WindowOwner(this);
  // This dialog takes the record numbers as they are, while TRANSFERPS turns them into item
  // references first. The grid is rebuilt whatever way the dialog was left.
  STATIONTRANSFER dialog(owner, station_, recs);
  dialog.exec();
  RefreshItems();
}

void PRODUCTIONBATCHDETAILS::TRANSFERPS() {
  std::vector<double> refs;
  xbase::DataServer* shown = services_ ? static_cast<xbase::DataServer*>(services_.get()) : rows_.get();
  for (uint32_t rec : Unprocessed()) {
    // shown is not tested for null here: Unprocessed returns an empty list in that case, so the
    // loop body does not run.
    if (shown->goTo(rec)) refs.push_back(Num(*shown, "DELREF"));
  }
  if (refs.empty()) return;
  QWidget* owner = peldll::WindowOwner(this);
  PRODUCTIONSTREAMTRANSFER dialog(owner, station_, refs);
  dialog.exec();
  RefreshItems();
}

// Tags each ticked item out on its own, so one that is refused does not hold up the rest. Items
// with no pieces left to make are passed over, and labels follow only a tag-out that was booked.
// Unlike TAGBATCH, this does not stamp the batch completed.
void PRODUCTIONBATCHDETAILS::TAGITEM() {
  if (!peldll::IfDecision("Tag Item(s)", "Confirm Tag Selected Item(s)As Completed?")) return;
  StationTagging tagging(station_, true);
  tagging.setBypass(GETSTATIONBYPASS());
  DELIVERY items;
  (void)items.setOrder("DELREF");
  for (double ref : SelectedItems()) {
    if (!items.seek(Value(ref))) continue;
    const int pieces = items.PRODUCTIONPIECES(false);
    if (pieces >= 1 && tagging.TagOut(ref, pieces).booked) (void)TagOutLabels(tagging, ref);
  }
  RefreshItems();
}

// Cancel leaves ok false and nothing happens. Accepting the initial 0 is harmless too, since
// location 0 writes no item.
void PRODUCTIONBATCHDETAILS::TAGINTOLOCATION() {
  bool ok = false;
  const int location =
      QInputDialog::getInt(this, "Tag Item(s) Into Location", "Location Reference:", 0, 0, 999999, 1, &ok);
  if (ok) TagIntoLocation(location);
}

// The call is qualified because the member of the same name hides the function in the namespace;
// the same applies in REMOVEITEM.
void PRODUCTIONBATCHDETAILS::TagIntoLocation(double location) {
  (void)production::TAGINTOLOCATION(SelectedItems(), location);
  RefreshItems();
}

// The station selects the batch column to clear. Items already dated at the station stay in the
// batch, with a warning for each.
void PRODUCTIONBATCHDETAILS::REMOVEITEM() {
  if (!peldll::IfDecision("Remove Item(s)", "Confirm Remove Selected Item(s)From This Batch If Not Tagged?")) return;
  (void)production::REMOVEITEM(SelectedItems(), station_);
  RefreshItems();
}

// Works on the row the item table stands on, not on the ticks, and so on one item at a time.
void PRODUCTIONBATCHDETAILS::TAGREBATCH() {
  if (!rows_ || rows_->eof()) return;
  // With 5 pieces and 2 re-batched the item goes on; with 5 and 5 nothing is left to re-batch and
  // the user is told.
  if (Num(*rows_, "PIECES") <= Num(*rows_, "PIECESRB")) {
    pel2dll::WarningMessage("Item(s) Already Re-Batched");
    return;
  }
  const double delref = Num(*rows_, "DELREF");
  PRODUCTIONITEMTAGREBATCH tag(this, station_);
  // The form is driven from code without being shown here, so the mode, the callback and the
  // reference must all be set before TAGBUTTON runs.
  tag.forcePieceMode();
  tag.onForm = onRebatchForm;
  // Format 'f' with no decimals writes the reference in full. The default format would turn
  // 1234567 into 1.23457e+06, which is no longer the same reference.
  tag.MDELREF()->setText(QString::number(delref, 'f', 0));
  tag.TAGBUTTON();
  RefreshItems();
}

// Adds a job for each ticked item, skipping delivered ones and asking again about those already
// sent. It does nothing when there is no settings row.
void PRODUCTIONBATCHDETAILS::OPTIMISEORDER() {
  const std::vector<double> refs = SelectedItems();
  GLASS settings;
  OPTJOB jobs;
  DELIVERYLIST items;
  if (!settings.goTop() || !items.setOrder("DELREF")) return;
  peldll::Progress progress(this, 1, 10, "Optimising");
  progress.Show();
  for (double ref : refs) {
    // Stopping the progress ends the loop, and the items not reached get no job; jobs added before
    // that are not taken back here.
    if (!progress.Advance()) break;
    if (!items.seek(Value(ref))) continue;
    if (!items.fieldGet("DELDATE").isEmpty()) {
      pel2dll::WarningMessage("Item Delivered - Cannot Optimise");
      continue;
    }
    const runtime::Date sent = items.fieldGet("OPDATE").date();
    if (!sent.isBlank()) {
      const std::string q = "Item " + runtime::NTrim(ref) + " Already Optimised on " + runtime::DTOC(sent);
      // The askAgain callback, when set, answers in place of the dialog. A refusal skips this item
      // and the loop goes on with the next.
      if (!(askAgain ? askAgain(q) : peldll::IfDecision("Warning!", q))) continue;
    }
    (void)ADDOPTIMISERJOB(items, settings, jobs);
  }
  progress.close();
  RefreshItems();
}

// The form opens without blocking, so the refresh is handed over as a callback instead of
// following the call. The callback uses this window and must not be run after it is gone. TAGBULK
// works the same way.
void PRODUCTIONBATCHDETAILS::ADDRECORD() {
  auto* f = new PRODUCTIONITEMBULK(this, batch_, station_, [this] { RefreshItems(); });
  f->show();
}

void PRODUCTIONBATCHDETAILS::TAGBULK() {
  auto* f = new PRODUCTIONITEMBULKTAG(this, batch_, station_, [this] { RefreshItems(); });
  f->show();
}

// Lists the batches in date order. The station table is a member as well, because the station
// column goes on reading from it for as long as the grid is shown.
PRODBATLIST::PRODBATLIST(QObject* owner, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra),
      batches_(std::make_unique<PRODBAT>()),
      stations_(std::make_unique<STATIONLOOKUP>()) {
  setObjectName("PRODBATLIST");
  setWindowTitle("List of Production Batches");
  (void)batches_->setOrder("bdate");
  (void)batches_->goTop();
  oGrid->GridSet(1);
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(batches_.get(), {"PRODBATCH", "BDATE", "DESCRIPT", "QUANTITY", "METRES", "PREFNUM", "OPFILE", "CASEID"});
  Captions(g, {{"PRODBATCH", "Batch No."},
               {"BDATE", "Date"},
               {"DESCRIPT", "Description"},
               {"QUANTITY", "Pieces"},
               {"METRES", "Metres"},
               {"PREFNUM", "Purchase Order"},
               {"OPFILE", "Optimisation file"},
               {"CASEID", "Case Id"}});
  StationColumn(g, *batches_, *stations_, 3);
  g.SetColorCondition({});
  g.SetWindow({}, {33}, 0);
  setAMenu({3, 4, 33});
}

// Runs before the member tables are destroyed, so the grid lets go of the batches while they still
// exist.
PRODBATLIST::~PRODBATLIST() { oGrid->use(nullptr); }

// An empty list has no batch to open. The page is passed on counting from 1, as the window
// expects.
void PRODBATLIST::Open(int page) {
  if (batches_->eof()) return;
  auto* w = new PRODUCTIONBATCHDETAILS(nullptr, Num(*batches_, "PRODBATCH"), page);
  peldll::ShowChildWindow(w);
  last_ = w;
}

void PRODBATLIST::LOCATE() {
  // Closes the earlier search window, so at most one works on this list's table at a time.
  if (finder_) finder_->close();
  finder_ = new PBLISTFIND(
      this, *batches_, [this] { TAGBATCHCOMPLETE(); }, 0, [this] { oGrid->refresh(); });
  finder_->show();
}

// Does nothing at the end of the list or on a completed batch. TAGBATCH gets the list's own table
// and moves it while working, so the record number is kept to bring the list back to the same row
// before it is redrawn.
void PRODBATLIST::TAGBATCHCOMPLETE() {
  if (batches_->eof() || batches_->fieldGet("COMPLETED").logic()) return;
  const uint32_t at = batches_->recNo();
  (void)TAGBATCH(*batches_, GETSTATIONBYPASS());
  (void)batches_->goTo(at);
  oGrid->refresh();
}

}  // namespace didodevo::production
