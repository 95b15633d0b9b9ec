/*
 * Shows and edits one running sheet through a window with a header page and two list pages.
 * RUNSHTDETAILS makes the pages in CreatePage and gives each list page the sheet number, which the
 * page then keeps for its lifetime. Each list page owns a table scoped to that number. Its
 * commands mostly follow one path: take the chosen rows, ask the user, hand the rows to a shared
 * delivery function, then reload the grid. A sheet number of 0 stands for a sheet not yet saved,
 * and commands that need a sheet return at once on it.
 */
#include "didodevo/delivery/windows/running_sheet_details.h"

#include <QBoxLayout>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "didodevo/data/delivery/reprun.h"
#include "didodevo/delivery/field_values.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/delivery/windows/details_pages.h"
#include "didodevo/delivery/windows/sheet_orders_dialog.h"
#include "didodevo/delivery/sheet_print.h"
#include "didodevo/delivery/windows/sheet_layout_print.h"
#include "didodevo/delivery/windows/sheet_paperwork.h"
#include "didodevo/delivery/windows/sheet_print_dialog.h"
#include "didodevo/delivery/windows/sheet_tagging.h"
#include "didodevo/delivery/sheet_rows.h"
#include "didodevo/orders/windows/item_grid.h"
#include "didodevo/orders/windows/item_transfer.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_open.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/reports/report_turn.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

// Works for a column that holds either a date or a number: a blank date and a 0 both count as not
// filled. A value of another type, text included, also gives false.
bool Filled(xbase::DataServer& s, const char* column) {
  const Value v = s.fieldGet(column);
  if (v.isDate()) return !v.date().isBlank();
  if (v.isNumber()) return v.number() != 0;
  return false;
}

// Shared by both list pages, so rows with a DELDATE look the same on each.
QColor OLIMITEXCEEDED() { return peldll::G4ToColor(44); }

// Each pair is {text, number}; an entry that is no array or has fewer than two parts is passed
// over. The number becomes the item data, which is what findData looks up when a driver is preset.
QComboBox* PairCombo(QWidget* parent, const char* name, const runtime::Array& pairs) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const Value& pair : pairs) {
    if (!pair.isArray() || pair.array().size() < 2) continue;
    box->addItem(QString::fromStdString(pair.array()[0].text()), pair.array()[1].number());
  }
  peldll::StoreItemData(box);
  // Qt selects the first entry when items go into an empty box. Without this reset a new sheet
  // would start with the first driver and the first area already chosen.
  box->setCurrentIndex(-1);
  return box;
}

QLineEdit* ShownOnly(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  QFont bold(QStringLiteral("Microsoft Sans Serif"), 14);
  bold.setBold(true);
  e->setFont(bold);
  return e;
}

// The ITEMTRANSFER number: above 0 to move, else nothing.
int AskSheet(QObject* owner, const char* caption) {
  didodevo::orders::ITEMTRANSFER dialog(owner, {caption, "Run Sheet Reference:"});
  dialog.exec();
  return dialog.NRESULT;
}

// Only the rows of the sheet, in the tag's order.
template <class T>
void ScopeTo(T& rows, double sheet) {
  // The 10 is the key width. SheetInUse builds its keys for the tags of the same names with the
  // same width, so sheet 123 is seven spaces followed by 123.
  ScopeToKey(rows, sheet, 10);
}

}  // namespace

runtime::Array USERARRAY() {
  runtime::Array list;
  didodevo::USERS users;
  if (!users.isOpen()) return list;
  for (bool on = users.goTop(); on && !users.eof(); on = users.skip(1)) {
    const Value inactive = users.fieldGet("INACTIVE");
    const Value driver = users.fieldGet("ISDRIVER");
    // The two flags fail in opposite ways: an INACTIVE that is not logical leaves the user in,
    // while an ISDRIVER that is not logical keeps the user out.
    if ((inactive.isLogic() && inactive.logic()) || !(driver.isLogic() && driver.logic())) continue;
    list.push_back(Value(runtime::Array{Value(users.USERNAMECOMPOSED()), Value(Num(users, "PAY_NO"))}));
  }
  return list;
}

std::string DISPLAYDELIVERYAREA(double area) {
  didodevo::RUNAREA areas;
  // The order must be set before the seek, and the && and || chain keeps that sequence. The found
  // row's AREAREF is compared again, so a row counts only when its reference equals the one asked
  // for.
  if (area == 0 || !areas.setOrder("arearef") || !areas.seek(Value(area)) || areas.eof() ||
      Num(areas, "AREAREF") != area)
    return {};
  return runtime::AllTrim(areas.fieldGet("AREANAME").text());
}

// --- the header page

RUNNINGSHEETFORM::RUNNINGSHEETFORM(peldll::PageOf page, bool newSheet, double presetPayNo)
    : NewRecordPage(page, newSheet) {
  setObjectName("RUNNINGSHEETFORM");
  setWindowTitle("Running Sheet Header Details");
  auto* grid = new QGridLayout(this);
  int row = 0;
  // Puts one control on the next grid row. An empty label leaves the first column free, as for the
  // driver box under the driver's name, and a null field leaves the control unbound, as for
  // RUNREF, which GetData fills by hand.
  const auto line = [&](const char* label, QWidget* control, const char* field) {
    if (*label) grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(control, row++, 1);
    if (field) Bind(control, field);
  };
  const auto edit = [&](const char* name, int length) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(length);
    return e;
  };
  RUNREF = new QLineEdit(this);
  RUNREF->setObjectName("RUNREF");
  // The number is not for typing: SaveData takes it from the counter when a new sheet is first
  // saved.
  RUNREF->setEnabled(false);
  line("Reference:", RUNREF, nullptr);
  MRUNDATE = new quil::DateSle(this);
  MRUNDATE->SetFieldSpec({"RUNDATE", 'D', 8, 0});
  MRUNDATE->setObjectName("MRUNDATE");
  line("Run Date:", MRUNDATE, "RUNDATE");
  MTIME = edit("MTIME", 8);
  line("Time:", MTIME, "RUNTIME");
  MDRINAME = edit("MDRINAME", 15);
  line("Driver Name:", MDRINAME, "DRINAME");
  MPAY_NO = PairCombo(this, "MPAY_NO", USERARRAY());
  line("", MPAY_NO, "PAYNO");
  MREGO = edit("MREGO", 10);
  line("Vehicle Reg:", MREGO, "REGO");
  MPHONE = edit("MPHONE", 15);
  line("Telephone:", MPHONE, "PHONE");
  runtime::Array areas;
  {
    didodevo::RUNAREA a;
    // Walks the areas in the order of the RUNAREA tag, so the box lists them that way. If the
    // table or tag can't be had, the box stays empty.
    if (a.isOpen() && a.setOrder("RUNAREA"))
      for (bool on = a.goTop(); on && !a.eof(); on = a.skip(1))
        areas.push_back(
            Value(runtime::Array{Value(runtime::AllTrim(a.fieldGet("AREANAME").text())), Value(Num(a, "AREAREF"))}));
  }
  MAREA = PairCombo(this, "MAREA", areas);
  line("Area:", MAREA, "AREAREF");
  MNOTE1 = edit("MNOTE1", 200);
  line("Notes:", MNOTE1, "NOTE1");
  MNOTE2 = edit("MNOTE2", 200);
  line("", MNOTE2, "NOTE2");
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  if (adding()) {
    // These defaults are for a new sheet alone. A preset driver who is not in USERARRAY, say one
    // who has become inactive, makes findData return -1, and the box stays without a choice.
    MRUNDATE->setValue(Value(runtime::Date::Today()));
    if (presetPayNo != 0) MPAY_NO->setCurrentIndex(MPAY_NO->findData(presetPayNo));
  }
  PostInit();
}

void RUNNINGSHEETFORM::GetData() {
  // In add mode the controls hold defaults and typed entries that belong to no record yet, so
  // nothing is read over them.
  if (adding() || !server() || !server()->isOpen() || server()->eof()) return;
  PelDataWindow::GetData();
  RUNREF->setText(QString::fromStdString(runtime::NTrim(Num(*server(), "RUNREF"))));
}

// The base call goes first because GetData returns early while adding() holds; run before it,
// GetData would leave the number field empty.
void RUNNINGSHEETFORM::Added() {
  NewRecordPage::Added();
  GetData();
}

QWidget* RUNNINGSHEETFORM::FirstField() const { return MRUNDATE; }

// In add mode the number goes into the record before the other fields. If it can't be taken, false
// comes back and the base save is not reached.
bool RUNNINGSHEETFORM::SaveData(xbase::DataServer& s) {
  if (adding()) {
    // The sheet number from the settings counter, held only for the taking.
    didodevo::GLASS glass;
    if (!peldll::PutNextNumber(glass, "GLASS", "RUNREF", s, "RUNREF")) return false;
  }
  return PelDataWindow::SaveData(s);
}

// --- the orders page

RUNSHTORDER::RUNSHTORDER(QObject* owner, double sheet)
    : BrowseData(owner, nullptr, {}), sheet_(sheet), orders_(std::make_shared<didodevo::INVOICEQTY>()) {
  setObjectName("RUNSHTORDER");
  setWindowTitle("Orders");
  if (orders_->isOpen() && orders_->setOrder("DRUNREF")) ScopeTo(*orders_, sheet_);
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(orders_.get(), {"ORDER"});
  if (auto* c = g.getColumn("ORDER")) c->setCaption("Order");
  didodevo::INVOICEQTY& o = *orders_;
  // Adds a column whose value comes from a function instead of straight from a field. Text columns
  // get a length of 40, since there is no field to take one from.
  const auto computed = [&](const char* name, const char* caption, char type, int width, auto fn) {
    auto* c = g.addColumn(grid::GridColumn(name, type, fn));
    c->setCaption(caption);
    c->setWidth(width);
    if (type == 'C') c->setLength(40);
    return c;
  };
  // ORDER already stands in column 1 through use(), so the added columns open from 2 on, and at
  // counts them up. Moving a block moves its column.
  int at = 2;
  g.openColumn(computed("CLIENT", "Client", 'C', 160,
                        [&o](xbase::DataServer&) { return Value(runtime::AllTrim(o.SHOWCLIENTNAME())); }),
               at++);
  g.openColumn(
      computed("STATUS", "Status", 'C', 60, [&o](xbase::DataServer&) { return Value(o.SHOWCLIENTACCSTATUS()); }), at++);
  g.openColumn(computed("NCR", "NCR", 'L', 30, [](xbase::DataServer& s) { return Value(Num(s, "NCRREF") != 0); }),
               at++);
  const std::pair<const char*, const char*> fields[] = {
      {"CUSTORDNO", "Customer Order No."}, {"TOBEDEL", "Scheduled"}, {"AMPM", "Time"}};
  for (const auto& [field, caption] : fields) {
    // The closure keeps its own copy of the name, because the grid calls it long after this loop
    // has ended.
    const std::string column = field;
    const int pos = o.fieldPos(column);
    // The column takes its type from the table's structure, so dates and numbers keep their kind;
    // a field that is not there falls back to 'C'.
    auto* c = g.addColumn(grid::GridColumn(field, pos > 0 ? o.field(pos).type : 'C',
                                           [column](xbase::DataServer& s) { return s.fieldGet(column); }));
    c->setCaption(caption);
    g.openColumn(c, at++);
  }
  g.openColumn(computed("QTY", "Qty", 'N', 50,
                        [&o](xbase::DataServer&) {
                          // The row is noted and restored around GETQUANTITY, so the grid goes on
                          // reading the row it was on even if the sum moves the table.
                          const uint32_t at = o.recNo();
                          const double n = o.GETQUANTITY();
                          (void)o.goTo(at);
                          return Value(n);
                        }),
               at++);
  auto* seq = g.addColumn(grid::GridColumn("PACKREF", 'N', [](xbase::DataServer& s) { return s.fieldGet("PACKREF"); }));
  seq->setCaption("Seq.");
  g.openColumn(seq, at++);
  g.SetColorCondition({
      grid::ColorCondition([](grid::RowInfo& r) { return Num(r.server, "NCRREF") != 0; }, didodevo::orders::ONCR()),
      grid::ColorCondition([](grid::RowInfo& r) { return Filled(r.server, "PRINTEDI"); },
                           didodevo::orders::OINVOICED()),
      grid::ColorCondition([](grid::RowInfo& r) { return Filled(r.server, "DELDATE"); }, OLIMITEXCEEDED()),
  });
  g.SetWindow({}, {}, 3);
  // RUNSHTDETAILS gives the same numbers as the menu of its Orders tab, so a change here belongs
  // there too.
  setAMenu({4, 1, 12, 23, 3});
}

// Members are destroyed before the base class, so the grid must let go of the table here, while
// orders_ still exists.
RUNSHTORDER::~RUNSHTORDER() { oGrid->use(nullptr); }

std::vector<uint32_t> RUNSHTORDER::Chosen() const { return ChosenRows(*oGrid, *orders_); }

void RUNSHTORDER::Reload() { ReloadFromTop(*oGrid, *orders_); }

void RUNSHTORDER::ADDRECORD() {
  if (sheet_ <= 0) return;
  RUNNINGSHEETF2 dialog(peldll::WindowOwner(this), sheet_);
  dialog.exec();
  Reload();
  // The dialog has closed but lives until this method ends, so its choices can still be read. The
  // first and third go together into one paperwork run, the second prints the sheet itself: {true,
  // false, true} gives dockets and cash-sale invoices but no sheet.
  const std::array<bool, 3> print = dialog.printChoices();
  if (print[0] || print[2]) {
    // The grid holds still while the paperwork runs, since both may use the same orders. The
    // reload comes after the resume, so the rows are read afresh once drawing is on again.
    oGrid->RefreshSuspend();
    (void)PrintSheetPaperwork(sheet_, print[0], print[2], DefaultSheetPaperwork(peldll::WindowOwner(this)));
    oGrid->RefreshResume();
    Reload();
  }
  if (print[1]) PRINTSHEET(sheet_, 2, false, false, false);
}

// The window stays open after this returns and frees itself on closing. It is handed this page
// along with the sheet number, and no reload follows here because nothing has been tagged yet.
void RUNSHTORDER::ADDORDER() {
  if (sheet_ <= 0) return;
  auto* w = new RUNNINGSHEETITEMFORM(peldll::WindowOwner(owner()), sheet_, this);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
}

void RUNSHTORDER::RUNNINGSHEETDOCKETPRINT() {
  auto* dialog = new PRINTDOCKET(peldll::WindowOwner(this));
  dialog->show();
  dialog->MDELREF()->setFocus();
}

void RUNSHTORDER::RUNNINGSHEETPRINT() {
  if (sheet_ <= 0) return;
  REPRUNNINGSHEET dialog(peldll::WindowOwner(this), sheet_);
  dialog.exec();
  Reload();
}

QString RUNSHTORDER::ToolTipGet(uint32_t recno, int column) {
  if (column <= 0 || recno == 0 || !orders_->isOpen()) return {};
  // The tip is read from the page's own table, so the current row must come back afterwards or the
  // next command would act on the row under the pointer. With row 12 current and the pointer on
  // row 30, the table goes to 30, reads the tip and returns to 12.
  const uint32_t at = orders_->recNo();
  if (!orders_->goTo(recno)) return {};
  const std::string tip = orders_->SHOWCLIENTTOOLTIP(peldll::ModuleID());
  if (at != recno) (void)orders_->goTo(at);
  return QString::fromStdString(tip);
}

void RUNSHTORDER::ViewForm() {
  (void)didodevo::orders::OpenOrder(orders_, didodevo::orders::kItemsPage, oGrid, owner());
}

void RUNSHTORDER::RUNNINGSHEETTRANSFER() {
  // The rows are fixed before the question is put, and with none there is no question. A result of
  // 0 from AskSheet moves nothing, though the page still reloads.
  const std::vector<uint32_t> chosen = Chosen();
  if (chosen.empty()) return;
  const int to = AskSheet(this, "Transfer Order(s) To Another Running Sheet");
  if (to > 0) (void)TransferToSheet(*orders_, SheetRow::kOrder, chosen, sheet_, to);
  Reload();
}

// The delivery:: prefix is needed: inside the class the plain name means this method, which hides
// the free function.
void RUNSHTORDER::RUNNINGSHEETTOTAL() { pel2dll::InfoMessage(SheetTotalText(delivery::RUNNINGSHEETTOTAL(sheet_))); }

// Replaces the base class's delete: a yes takes the orders off this sheet through RemoveFromSheet.
// The reload follows a no as well.
void RUNSHTORDER::DeleteRecord() {
  const std::vector<uint32_t> chosen = Chosen();
  if (chosen.empty()) return;
  if (peldll::AskDeleteRecords("Delete Selected Order(s) From The Running Sheet?"))
    (void)RemoveFromSheet(*orders_, SheetRow::kOrder, chosen, sheet_);
  Reload();
}

// --- the items page

RUNSHTITEM::RUNSHTITEM(QObject* owner, double sheet)
    : BrowseData(owner, nullptr, {}), sheet_(sheet), items_(std::make_unique<didodevo::DELIVERYLIST>()) {
  setObjectName("RUNSHTITEM");
  setWindowTitle("Items");
  if (items_->isOpen() && items_->setOrder("RUNREF")) ScopeTo(*items_, sheet_);
  peldll::BBROWSERCOLOR& g = *oGrid;
  g.use(items_.get(), {"ORDER"});
  if (auto* c = g.getColumn("ORDER")) c->setCaption("Order");
  didodevo::DELIVERYLIST& d = *items_;
  // The item's order, for its client and scheduled date.
  auto heads = std::make_shared<didodevo::INVOICEBLIST>();
  (void)heads->setOrder("IORDER");
  // Finds the item's order in heads and leaves that table on it, so the columns below may read
  // heads only after this gives true. An order number of 0 is refused without a seek. The closures
  // share ownership of heads, which keeps it open as long as the columns need it, and its moves
  // don't disturb the item table.
  const auto onOrder = [heads](xbase::DataServer& s) {
    const double order = Num(s, "ORDER");
    return order != 0 && heads->seek(Value(order)) && !heads->eof() && Num(*heads, "ORDER") == order;
  };
  int at = 2;
  const auto add = [&](const char* name, const char* caption, int width, auto fn) {
    auto* c = g.addColumn(grid::GridColumn(name, 'C', fn));
    c->setCaption(caption);
    c->setLength(40);
    c->setWidth(width);
    g.openColumn(c, at++);
  };
  add("CLIENT", "Client", 160, [heads, onOrder](xbase::DataServer& s) {
    return Value(onOrder(s) ? runtime::AllTrim(heads->SHOWCLIENTNAME()) : std::string());
  });
  add("REQUIRED", "Required", 100, [heads, onOrder](xbase::DataServer& s) {
    if (!onOrder(s)) return Value(std::string());
    const Value due = heads->fieldGet("TOBEDEL");
    // A blank date shows as empty text instead of a date picture without digits.
    return Value(due.isDate() && !due.date().isBlank() ? runtime::DTOC(due.date()) : std::string());
  });
  add("STOCK", "Stock", 160, [&d](xbase::DataServer&) {
    // SHOWSTOCK gets the same care as the quantity on the orders page: the row is noted first and
    // restored after.
    const uint32_t rec = d.recNo();
    const std::string text = d.SHOWSTOCK();
    (void)d.goTo(rec);
    return Value(text);
  });
  const std::pair<const char*, const char*> fields[] = {{"PIECES", "Qty"}, {"DELREF", "Item Ref."}};
  for (const auto& [field, caption] : fields) {
    const std::string column = field;
    auto* c = g.addColumn(grid::GridColumn(field, 'N', [column](xbase::DataServer& s) { return s.fieldGet(column); }));
    c->setCaption(caption);
    g.openColumn(c, at++);
  }
  g.SetColorCondition({
      grid::ColorCondition([](grid::RowInfo& r) { return Filled(r.server, "DELDATE"); }, OLIMITEXCEEDED()),
  });
  g.SetWindow({}, {}, 4);
  // Matches the menu of the Items tab in RUNSHTDETAILS; keep the two equal.
  setAMenu({4, 1, 3, 45});
}

// items_ is the sole owner of its table, which is gone before the base class is destroyed, so the
// grid has to drop it now.
RUNSHTITEM::~RUNSHTITEM() { oGrid->use(nullptr); }

std::vector<uint32_t> RUNSHTITEM::Chosen() const { return ChosenRows(*oGrid, *items_); }

void RUNSHTITEM::Reload() { ReloadFromTop(*oGrid, *items_); }

void RUNSHTITEM::ADDRECORD() {
  if (sheet_ <= 0) return;
  RUNNINGSHEETF3 dialog(peldll::WindowOwner(this), sheet_);
  dialog.exec();
  Reload();
}

void RUNSHTITEM::RUNNINGSHEETITEMPRINT() {
  if (sheet_ <= 0) return;
  const peldll::ReportPrint print;
  // The turn is asked for under the name of REPRUN's file, and without it nothing is filled or
  // shown. A negative count from the filling ends the command, while 0 still goes on to the print.
  if (!peldll::TakeReportTurn(std::string(didodevo::REPRUN::Description().file))) return;
  if (FillItemListReport(sheet_) < 0) return;
  PrintSheetLayout(sheet_, "repruni.rpt", 1);
}

void RUNSHTITEM::RUNNINGSHEETTRANSFER() {
  const std::vector<uint32_t> chosen = Chosen();
  if (chosen.empty()) return;
  const int to = AskSheet(this, "Transfer Item(s) To Another Running Sheet");
  if (to > 0) (void)TransferToSheet(*items_, SheetRow::kItem, chosen, sheet_, to);
  Reload();
}

// Same path as on the orders page, but with SheetRow::kItem, so the shared function knows that the
// records are items and not whole orders.
void RUNSHTITEM::DeleteRecord() {
  const std::vector<uint32_t> chosen = Chosen();
  if (chosen.empty()) return;
  if (peldll::AskDeleteRecords("Delete Selected Item(s) From The Running Sheet?"))
    (void)RemoveFromSheet(*items_, SheetRow::kItem, chosen, sheet_);
  Reload();
}

// --- the window

RUNSHTDETAILS::RUNSHTDETAILS(QObject* owner, std::shared_ptr<didodevo::RUNNINGSHEET> sheets,
                             const runtime::Array& extra, peldll::BBROWSERCOLORBASE* caller, double presetPayNo)
    : RecordDetails(owner, peldll::OwnRecordTable(sheets), extra, caller, "Running Sheet Details"),
      sheets_(OwnTable<didodevo::RUNNINGSHEET>()),
      presetPayNo_(presetPayNo) {
  setObjectName("RUNSHTDETAILS");
  QHBoxLayout* header = AddHeader();
  header->addWidget(new QLabel("Running Sheet:", this));
  MRUNREF = ShownOnly(this, "MRUNREF");
  header->addWidget(MRUNREF);
  header->addWidget(new QLabel("Qty:", this));
  MQUANTITY = ShownOnly(this, "MQUANTITY");
  header->addWidget(MQUANTITY);
  header->addWidget(new QLabel("Weight:", this));
  MWEIGHT = ShownOnly(this, "MWEIGHT");
  header->addWidget(MWEIGHT);
  header->addStretch(1);
  auto* recalc = new peldll::ButtonBase(this);
  recalc->setObjectName("RECALCBUTTON");
  recalc->setText("Recalculate");
  recalc->setToolTip("Recalculate Quantity And Weight");
  connect(recalc, &QPushButton::clicked, this, [this] { RECALCBUTTON(); });
  // Position 0 puts Recalculate ahead of the buttons already in the row; a window without a button
  // row goes without it.
  if (buttonRow()) buttonRow()->insertWidget(0, recalc);
  // The ids 1 to 3 tie several places together: the cases in CreatePage, the page getters, the
  // record commands and the first page asked for in extra. Renumber them all or none.
  peldll::TabEntry details{.caption = "Details", .id = 1, .symbol = "RUNNINGSHEETFORM", .save = true};
  peldll::TabEntry orders{.caption = "Orders", .id = 2, .symbol = "RUNSHTORDER", .menu = {4, 1, 12, 23, 3}};
  peldll::TabEntry items{.caption = "Items", .id = 3, .symbol = "RUNSHTITEM", .menu = {4, 1, 3, 45}};
  // The sheet's commands answer from any of its pages.
  SetRecordCommands({{"ADDORDER", 2}, {"RUNNINGSHEETPRINT", 2}, {"RUNNINGSHEETITEMPRINT", 3}});
  FinishTabs({details, orders, items}, {900, 560});
}

RUNSHTDETAILS::~RUNSHTDETAILS() {
  // The pages go while this window's own members still exist, since they were made with this
  // window as owner. Deleting a null page does nothing.
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

// These getters give null when the page is not there or is of another class, so a caller has to
// test the result.
RUNNINGSHEETFORM* RUNSHTDETAILS::form() const { return qobject_cast<RUNNINGSHEETFORM*>(pageOfId(1)); }
RUNSHTORDER* RUNSHTDETAILS::ordersPage() const { return qobject_cast<RUNSHTORDER*>(pageOfId(2)); }
RUNSHTITEM* RUNSHTDETAILS::itemsPage() const { return qobject_cast<RUNSHTITEM*>(pageOfId(3)); }

// Reads the shown record through a table of its own, so the window's table does not move. The 0
// for an unreadable record is what the list pages' checks for sheet_ <= 0 catch.
double RUNSHTDETAILS::Sheet() const {
  didodevo::RUNNINGSHEET own;
  return ReadShown(*this, own) ? Num(own, "RUNREF") : 0;
}

// Sheet() is read at the moment a list page is made, and the page does not ask again. It therefore
// has to be made after the sheet has its number.
peldll::PelDataWindow* RUNSHTDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case 1:
      return new RUNNINGSHEETFORM(peldll::PageOf(this), ACTION, presetPayNo_);
    case 2:
      return new RUNSHTORDER(this, Sheet());
    case 3:
      return new RUNSHTITEM(this, Sheet());
    default:
      return nullptr;
  }
}

void RUNSHTDETAILS::GetData() {
  // The header fields are made in the constructor body; before that there is nothing to fill.
  if (!MRUNREF) return;
  didodevo::RUNNINGSHEET own;
  if (!ReadShown(*this, own)) {
    MRUNREF->clear();
    MQUANTITY->clear();
    MWEIGHT->clear();
    return;
  }
  MRUNREF->setText(QString::fromStdString(runtime::NTrim(Num(own, "RUNREF"))));
  // Str pads to its width, so the result is trimmed. Quantity shows no decimals and weight shows
  // four: 12.5 reads 12.5000.
  MQUANTITY->setText(QString::fromStdString(runtime::AllTrim(runtime::Str(Num(own, "QUANTITY"), 6, 0))));
  MWEIGHT->setText(QString::fromStdString(runtime::AllTrim(runtime::Str(Num(own, "WEIGHT"), 12, 4))));
}

void RUNSHTDETAILS::RECALCBUTTON() {
  didodevo::RUNNINGSHEET own;
  // No record number means that the sheet is not saved yet, so there is nothing to sum.
  const uint32_t rec = ShownRecord();
  if (!rec || !own.isOpen()) return;
  (void)RecalculateSheet(own, rec);
  // Reads the record again, so the fields show what is stored after the sum, whatever
  // RecalculateSheet returned.
  GetData();
}

}  // namespace didodevo::delivery
