/*
 * Lists the component rows of one made-up stock item and edits a single row in a separate form.
 * The page reads the item through stock_, gathers its reference, display name and production
 * streams in Open, and hands them to the form together with a second table placed on the chosen
 * row. The form moves most columns through bound controls, while GetData and SaveData carry the
 * component reference by hand, comparing it with loadedStock_ to see whether it changed. After a
 * save, Saved refreshes the page's grid if that grid still exists.
 */
#include "didodevo/stock/windows/stock_components.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "didodevo/orders/order_delivery.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/quotes/stock_description.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/stock_choices.h"
#include "didodevo/stock/windows/pricing_pages.h"
#include "didodevo/stock/windows/stock_stations.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/decision.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

// A value that is not a number counts as 0, so callers can compare and convert the result without
// testing its type.
double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

double Number(const quil::quillet* e) {
  const runtime::Value v = e->value();
  return v.isNumber() ? v.number() : 0;
}

// The spec gives the edit its name, type, length and decimals: {"MCOST", 'N', 12, 2} is a number
// 12 wide with 2 decimals. The picture stays empty unless the caller passes one.
template <class Edit>
Edit* Typed(QWidget* parent, const char* name, xbase::FieldSpec spec, const std::string& picture = {}) {
  auto* e = new Edit(parent);
  e->SetFieldSpec(spec, picture);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// Filling comes first and the index is then set to -1, so the box starts with nothing chosen
// rather than with its first entry; ComboValue reads that state as 0.
peldll::PelcomboBox* Combo(QWidget* parent, const char* name, runtime::Array items) {
  auto* box = new peldll::PelcomboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  (void)box->FillUsing(items);
  box->setCurrentIndex(-1);
  peldll::StoreItemData(box);
  return box;
}

// Each row becomes an array of two, text first and value second, the same shape StockTypes builds
// for its own box.
runtime::Array Pairs(const std::vector<std::pair<std::string, double>>& rows) {
  runtime::Array pairs;
  for (const auto& [text, value] : rows) pairs.push_back(runtime::Value(runtime::Array{text, value}));
  return pairs;
}

// The type code is widened to double so that its pairs hold the same kind of number as those from
// Pairs.
runtime::Array StockTypes() {
  runtime::Array pairs;
  for (const didodevo::settings::CodePair& t : didodevo::settings::ASTOCKTYPES(true)) {
    pairs.push_back(runtime::Value(runtime::Array{t.text, static_cast<double>(t.code)}));
  }
  return pairs;
}

// With nothing chosen the result is 0, which eventFilter takes to mean that there is no type to
// pass on.
int ComboValue(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

}  // namespace

// The result is never null: a table that did not open is still returned, and the page's methods
// test isOpen before they touch a row.
std::shared_ptr<didodevo::CONSTRUCLIST> ComponentsOf(double productRef) {
  auto rows = std::make_shared<didodevo::CONSTRUCLIST>();
  // The order has to be set before the scope, because the scope's ends are keys of the current
  // order. Giving both ends the same reference keeps just that item's rows, and goTop then moves
  // onto the first of them.
  if (rows->isOpen() && rows->setOrder("CONSTRUC")) {
    (void)rows->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(productRef));
    (void)rows->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(productRef));
    rows->goTop();
  }
  return rows;
}

// The name column is computed by a function that holds components by reference, so the table must
// outlive the grid's use of it; the page's destructor sees to that.
void COMPONENTBROWSER(peldll::BBROWSERCOLOR& g, didodevo::CONSTRUCLIST& components) {
  g.use(&components, {"PIECES", "COST", "LENGTH", "WIDTH", "CUTTOSIZE"});
  auto* name = g.addColumn(grid::GridColumn(
      "SHOWSTOCK", 'C', [&components](xbase::DataServer&) { return runtime::Value(components.SHOWSTOCK()); }));
  name->setCaption("Stock Item");
  name->setLength(40);
  name->setWidth(300);
  // Positions count from 1: after PIECES, COST, LENGTH and WIDTH the name takes place 5 and pushes
  // CUTTOSIZE to place 6.
  g.openColumn(name, 5);
  if (auto* col = g.getColumn("CUTTOSIZE")) col->setCaption("Cut To Size");
  if (auto* col = g.getColumn("COST")) col->setCaption("Cost");
  g.SetColorCondition({});
  g.SetWindow({}, {}, 0);
}

// The base gets no table; COMPONENTBROWSER attaches the rows to the grid instead. stock_ is kept
// as a reference, so the caller's table has to live at least as long as this page.
STOCKCOMPONENTS::STOCKCOMPONENTS(QObject* owner, xbase::DataServer& stock,
                                 std::shared_ptr<didodevo::CONSTRUCLIST> components)
    : BrowseData(owner, nullptr, {}), stock_(stock), components_(std::move(components)) {
  setObjectName("STOCKCOMPONENTS");
  setWindowTitle("Components");
  COMPONENTBROWSER(*oGrid, *components_);
}

// The grid lets go of the rows here because components_ is released right after this body, before
// the base class is torn down; otherwise the grid could still point at a destroyed table.
STOCKCOMPONENTS::~STOCKCOMPONENTS() { oGrid->use(nullptr); }

// Returns nullptr when there is no item to add to or no row to edit. Adding is allowed on an empty
// list, so only editing tests the end of the components.
COMPONENTFORM* STOCKCOMPONENTS::Open(bool adding) {
  if (!components_->isOpen() || stock_.eof()) return nullptr;
  // Editing the end of the list would write a row nobody chose.
  if (!adding && components_->eof()) return nullptr;
  // The description is taken from a second STOCK on the same record, so stock_ is not handed to
  // it. If that table does not open or cannot reach the record, the display stays empty and the
  // form opens all the same.
  didodevo::STOCK item;
  std::string display;
  if (item.isOpen() && item.goTo(stock_.recNo()))
    display = runtime::Trim(didodevo::GETSTOCKDESCRIPTION(item, 0, false, false));
  const ComponentStreams streams{Number(stock_, "PSASSEM"), Number(stock_, "PSCUT"), Number(stock_, "PSTOUGH")};
  // Record 0 stands for no row, which is what a new component starts from; editing passes the
  // number of the page's current row.
  auto own = peldll::RecordTable<didodevo::CONSTRUCLIST>(adding ? 0 : peldll::RecordOf(components_.get()));
  auto* form = new COMPONENTFORM(peldll::WindowOwner(this), std::move(own), adding, Number(stock_, "PRODUCTREF"),
                                 display, oGrid, streams);
  // The form deletes itself on closing. form_ is a QPointer, so it turns null at that moment and
  // lastForm never returns a dead window.
  form->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(form);
  form_ = form;
  return form;
}

void STOCKCOMPONENTS::ADDRECORD() { (void)Open(true); }

void STOCKCOMPONENTS::VIEWFORM() { (void)Open(false); }

// An empty list returns before the question is asked, and a refused question leaves both the row
// and the position as they were.
void STOCKCOMPONENTS::DELETERECORD() {
  if (!components_->isOpen() || components_->eof()) return;
  if (!peldll::IfDeleteRecords("Confirm Delete Highlighted Item(s)?")) return;
  {
    // The edit tests false when it could not be started, and the commit runs only after
    // deleteRecord succeeded. The block destroys the edit before the list is moved and redrawn.
    pel2dll::RecordEdit edit(*components_, pel2dll::EditMode::kLock);
    if (edit && edit.deleteRecord()) (void)edit.commit(xbase::kNotifyDelete);
  }
  // The row the page stood on may be gone, so the list returns to its first row before the grid is
  // drawn again.
  components_->goTop();
  oGrid->refresh();
}

// The component is passed by its record number. When the request yields no window, services_
// becomes null instead of keeping the one from an earlier call.
void STOCKCOMPONENTS::COMPSERVICE() {
  if (!components_->isOpen() || components_->eof()) return;
  services_ =
      gui::Services::shell().ask(kComponentServices, peldll::WindowOwner(this), components_->recNo()).value_or(nullptr);
}

// The table is moved into the base class, which leaves the parameter empty, so component_ is
// fetched back through OwnTable. The base is initialised before the members, which makes this
// order work.
COMPONENTFORM::COMPONENTFORM(QObject* owner, std::unique_ptr<didodevo::CONSTRUCLIST> component, bool adding,
                             double productRef, const std::string& display, peldll::BBROWSERCOLOR* pageGrid,
                             ComponentStreams streams)
    : PelDataWindow(owner, std::move(component), {runtime::Value(adding)}),
      component_(OwnTable<didodevo::CONSTRUCLIST>()),
      productRef_(productRef),
      grid_(pageGrid),
      streams_(streams) {
  setObjectName("COMPONENTFORM");
  setWindowTitle("Component Details");
  PRODUCTDISPLAY = new QLineEdit(this);
  PRODUCTDISPLAY->setObjectName("PRODUCTDISPLAY");
  PRODUCTDISPLAY->setReadOnly(true);
  PRODUCTDISPLAY->setFocusPolicy(Qt::NoFocus);
  PRODUCTDISPLAY->setText(QString::fromStdString(display));
  MPIECES = Typed<quil::quillet>(this, "MPIECES", {"MPIECES", 'N', 4, 0});
  MPIECES->FocusSelect = 0;
  MCOST = Typed<quil::CalcSLE>(this, "MCOST", {"MCOST", 'N', 12, 2}, "999,999,999.99");
  PRODUCTGROUP = Combo(this, "PRODUCTGROUP", StockTypes());
  MCUTTOSIZE = new peldll::PelCheckBox(this);
  MCUTTOSIZE->setObjectName("MCUTTOSIZE");
  MCUTTOSIZE->setText("Cut To Size");
  MPRODUCTREF = new BCESTOCK(this);
  MPRODUCTREF->setObjectName("MPRODUCTREF");
  MLENGTH = Typed<quil::quillet>(this, "MLENGTH", {"MLENGTH", 'N', 4, 0});
  MLENGTH->FocusSelect = 0;
  MWIDTH = Typed<quil::quillet>(this, "MWIDTH", {"MWIDTH", 'N', 4, 0});
  MWIDTH->FocusSelect = 0;
  MNOTSQUARE = new peldll::PelCheckBox(this);
  MNOTSQUARE->setObjectName("MNOTSQUARE");
  MDIMFILE = Typed<quil::quillet>(this, "MDIMFILE", {"MDIMFILE", 'C', 20, 0});
  MDIMFILE->FocusSelect = 0;
  MDESCRIPT = Typed<quil::quillet>(this, "MDESCRIPT", {"MDESCRIPT", 'C', 30, 0});
  MMINPRICE = Typed<quil::CalcSLE>(this, "MMINPRICE", {"MMINPRICE", 'N', 12, 2}, "999,999,999.99");
  const runtime::Array services = Pairs(didodevo::pricing::ASERVICES());
  MSERVICEREFGPO = Combo(this, "MSERVICEREFGPO", services);
  MSERVICEREFRCS = Combo(this, "MSERVICEREFRCS", services);
  MSERVICEREFHOLE = Combo(this, "MSERVICEREFHOLE", services);
  MSERVICEREFCOUT = Combo(this, "MSERVICEREFCOUT", services);
  MSERVICEREFSCO = Combo(this, "MSERVICEREFSCO", services);
  MSCUT = Combo(this, "MSCUT", ASTATION("1"));

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  // Puts a label in column 0 and its control across columns 1 to 3, then moves to the next row.
  // The size row holds two edits, so it is laid out by hand and advances row only with its last
  // control.
  auto line = [&](const char* label, QWidget* control) {
    grid->addWidget(new peldll::PelFixedText(this, label), row, 0);
    grid->addWidget(control, row++, 1, 1, 3);
  };
  line("Stock Item:", PRODUCTDISPLAY);
  line("Quantity:", MPIECES);
  line("Rate $:", MCOST);
  line("Stock Type:", PRODUCTGROUP);
  grid->addWidget(MCUTTOSIZE, row++, 1, 1, 3);
  line("Component:", MPRODUCTREF);
  grid->addWidget(new peldll::PelFixedText(this, "Size:"), row, 0);
  grid->addWidget(MLENGTH, row, 1);
  auto* by = new peldll::PelFixedText(this, "x");
  by->setObjectName("SC_WIDTH");
  grid->addWidget(by, row, 2);
  grid->addWidget(MWIDTH, row++, 3);
  line("Out Of Square:", MNOTSQUARE);
  line("Shape File:", MDIMFILE);
  line("Mark Glass:", MDESCRIPT);
  line("Min Price $:", MMINPRICE);
  grid->addWidget(new peldll::PelFixedTextB(this, "Services:"), row++, 0, 1, 4);
  line("GPO:", MSERVICEREFGPO);
  line("R/Cs:", MSERVICEREFRCS);
  line("Holes:", MSERVICEREFHOLE);
  line("Cut Outs:", MSERVICEREFCOUT);
  line("Side Cut Outs:", MSERVICEREFSCO);
  line("Cutting Station", MSCUT);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCEL");
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] { (void)SAVEBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &COMPONENTFORM::CancelButton);

  // MPRODUCTREF is missing from this table on purpose: it shows a name while the row stores a
  // number in P2REF, so GetData and SaveData transfer it themselves.
  const std::pair<QWidget*, const char*> bound[] = {{MWIDTH, "WIDTH"},
                                                    {MLENGTH, "LENGTH"},
                                                    {MPIECES, "PIECES"},
                                                    {MDIMFILE, "DIMFILE"},
                                                    {MNOTSQUARE, "NOTSQUARE"},
                                                    {MCUTTOSIZE, "CUTTOSIZE"},
                                                    {PRODUCTGROUP, "PRODTYPE"},
                                                    {MSERVICEREFGPO, "SERVGPO"},
                                                    {MSERVICEREFRCS, "SERVRCS"},
                                                    {MSERVICEREFHOLE, "SERVHOLE"},
                                                    {MSERVICEREFCOUT, "SERVCOUT"},
                                                    {MSERVICEREFSCO, "SERVSCO"},
                                                    {MSCUT, "CUTSTAT"},
                                                    {MDESCRIPT, "DESCRIPT"},
                                                    {MCOST, "COST"},
                                                    {MMINPRICE, "MINPRICE"}};
  for (const auto& [control, field] : bound) Bind(control, field);
  // These two controls are watched so that eventFilter sees the keys pressed in the component edit
  // and the moment the focus leaves the stock type.
  MPRODUCTREF->installEventFilter(this);
  PRODUCTGROUP->installEventFilter(this);
  PostInit();
  MPIECES->setFocus();
}

// A new component has no row to read, so nothing is loaded and loadedStock_ stays 0. The cast
// holds because the constructor accepts only a CONSTRUCLIST as the form's table.
void COMPONENTFORM::GetData() {
  if (lAction || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  auto& rows = static_cast<didodevo::CONSTRUCLIST&>(*server());
  // Remembered so that SaveData can tell a newly chosen component from the one the row already
  // had.
  loadedStock_ = static_cast<int>(Number(rows, "P2REF"));
  MPRODUCTREF->PRODUCTREF(loadedStock_);
  MPRODUCTREF->NTYPE(static_cast<int>(Number(rows, "PRODTYPE")));
  // The text matters beyond display: BCESTOCK reports reference 0 while its text is empty. With 57
  // loaded, clearing the text makes PRODUCTREF() return 0 even though 57 is still stored inside
  // the edit.
  MPRODUCTREF->setText(loadedStock_ == 0 ? QString() : QString::fromStdString(runtime::Trim(rows.SHOWSTOCK())));
}

// Runs the base class's part first and gives up at the first write that is refused, returning
// false.
bool COMPONENTFORM::SaveData(xbase::DataServer& server) {
  if (!PelDataWindow::SaveData(server)) return false;
  if (lAction) {
    // The reference keys the component's services: a row without one
    // would share them with every other such row.
    didodevo::GCP gcp;
    // The next reference is asked for only when the GCP table is open and stands on a row;
    // otherwise 0 takes its place and the test below refuses the save.
    const int64_t delref = gcp.isOpen() && !gcp.eof() ? didodevo::orders::GETNEXTDELREF(gcp) : 0;
    if (delref <= 0) return false;
    if (!server.fieldPut("DELREF", runtime::Value(static_cast<double>(delref))) ||
        !server.fieldPut("PRODUCTREF", runtime::Value(productRef_))) {
      return false;
    }
  }
  // P2REF is written for each new row, but for an existing one only when the choice changed. With
  // 57 loaded, an untouched edit writes nothing, choosing 80 writes 80, and an emptied text writes
  // 0.
  const int chosen = MPRODUCTREF->PRODUCTREF();
  if (lAction || chosen != loadedStock_) {
    if (!server.fieldPut("P2REF", runtime::Value(static_cast<double>(chosen)))) return false;
  }
  return server.fieldPut("PSASSEM", runtime::Value(streams_.assembly)) &&
         server.fieldPut("PSCUT", runtime::Value(streams_.cutting)) &&
         server.fieldPut("PSTOUGH", runtime::Value(streams_.toughening));
}

// The test for pieces applies to new components only; an existing row set to 0 pieces goes through
// the normal save. True means that the form closed, not that something was written.
bool COMPONENTFORM::SAVEBUTTON() {
  if (lAction && Number(MPIECES) == 0) {
    close();  // a component of no pieces is not one
    return true;
  }
  if (!SaveRecord()) return false;
  close();
  return true;
}

// The saved component becomes the new point of comparison for the next save. grid_ is null once
// the page's grid is gone, hence the test.
void COMPONENTFORM::Saved() {
  loadedStock_ = MPRODUCTREF->PRODUCTREF();
  if (grid_) grid_->refresh();
}

bool COMPONENTFORM::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MPRODUCTREF && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true consumes the key, so the edit's own key handling does not act on it a second
    // time.
    if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
      MPRODUCTREF->dropButton()->click();
      return true;
    }
  }
  // Leaving the type narrows the component's pop-up list to that type.
  if (watched == PRODUCTGROUP && event->type() == QEvent::FocusOut && ComboValue(PRODUCTGROUP) != 0) {
    // A box with nothing chosen never gets here, so the list keeps the type it had, such as the
    // one GetData took from the row.
    MPRODUCTREF->NTYPE(ComboValue(PRODUCTGROUP));
  }
  // The focus change is passed on like any other event, since setting the type does not replace
  // its normal handling.
  return PelDataWindow::eventFilter(watched, event);
}

}  // namespace didodevo::stock
