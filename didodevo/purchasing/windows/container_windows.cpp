/*
 * Shows the containers of purchase orders in lists, edits them in a form, finds them by key and
 * lists the order items packed in one. CONTAINERBROWSER lays out the grid for both container
 * lists: the full one and the one scoped to a single purchase order. The find dialog works on the
 * full list's own table, so its seek moves that list, while the item windows are handed a record
 * number and the form a table of its own. A new container takes its reference from a counter in
 * GLASS within the same change that appends the record. The list windows own the tables their
 * grids show, so each destructor takes the grid off its table first.
 */
#include "didodevo/purchasing/windows/container_windows.h"

#include "peldll/windows/own_record.h"

#include "didodevo/pricing/windows/service_link_lists.h"
#include "didodevo/purchasing/windows/purchase_item_services.h"
#include "didodevo/purchasing/windows/find_choices.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "didodevo/data/column_number.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/clients/windows/contract_pages.h"
#include "didodevo/purchasing/windows/purchase_order_print.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "didodevo/purchasing/windows/purchase_order_items.h"
#include "didodevo/purchasing/windows/purchase_order_open.h"
#include "didodevo/purchasing/supplier_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"

namespace didodevo::purchasing {

namespace {}  // namespace

// The grid is put on the table first, then recaptioned, then given its computed columns.
// showPurchaseOrder adds the order number at position 2 and moves the four coded columns one place
// along. sortRows is taken by value because it is moved into SetWindow at the end; a caller that
// needs a fixed index passes it empty.
void CONTAINERBROWSER(peldll::BBROWSERCOLOR& g, didodevo::CONTAINER& t, bool showPurchaseOrder,
                      const std::vector<int>& menuGroups, std::vector<peldll::SearchField> sortRows) {
  g.use(&t, {"NUMBER", "ETD", "ETA", "BLDATE", "TOTAL", "DELIVERED", "CLEARED", "CARTAGE", "BANKFEES", "CLEARING",
             "DEMURRAGE", "SHIPCOST"});
  // A row is coloured once its container has a delivery date. The type is tested before date() is
  // read, so a value that is not a date counts as not delivered.
  const auto delivered = [](grid::RowInfo& r) {
    const runtime::Value v = r.server.fieldGet("DELIVERED");
    return v.isDate() && !v.date().isBlank();
  };
  g.SetColorCondition({grid::ColorCondition(delivered, peldll::G4ToColor(38))});
  const std::pair<const char*, const char*> captions[] = {
      {"NUMBER", "Container"},       {"ETD", "ETD"},           {"ETA", "ETA"},
      {"BLDATE", "Bill Of Lad"},     {"TOTAL", "Value"},       {"CARTAGE", "Cartage"},
      {"BANKFEES", "Bank Fees"},     {"CLEARING", "Clearing"}, {"DEMURRAGE", "Demurrage"},
      {"SHIPCOST", "Shipping Costs"}};
  // A field with no column in the grid is passed over. DELIVERED and CLEARED are not in the list
  // and keep the captions that use() gave them.
  for (const auto& [field, caption] : captions) {
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  }
  // p is the position of the first coded column: 2 without the purchase order column, 3 with it.
  int p = 2;
  if (showPurchaseOrder) {
    auto* col =
        g.addColumn(grid::GridColumn("PREFNUM", 'N', [](xbase::DataServer& s) { return s.fieldGet("PREFNUM"); }));
    col->setCaption("P Order");
    col->setLength(6);
    g.openColumn(col, 2);
    p = 3;
  }
  // Adds a column that shows the text for a numeric code. The block keeps the field name and the
  // list function by value, since it runs long after this helper has returned, and it calls list()
  // at each read rather than holding the array. Positions rise from call to call: 2, 6, 10 and 11
  // when p is 2, and 3, 7, 11 and 12 when p is 3.
  const auto coded = [&g](const char* name, const char* caption, const char* field, const runtime::Array& (*list)(),
                          int at) {
    auto* col = g.addColumn(grid::GridColumn(name, 'C', [field, list](xbase::DataServer& s) {
      return runtime::Value(pel3dll::TableGet(list(), Num(s, field)));
    }));
    col->setCaption(caption);
    col->setLength(20);
    col->setWidth(80);
    g.openColumn(col, at);
  };
  coded("SHOWVESSEL", "Vessel", "VESSEL", &AVESSEL, p);
  coded("SHOWTYPE", "Type", "CONTTYPE", &ACONTAINERTYPE, p + 4);
  coded("SHOWINTERLEAVE", "Interleave", "INTERLEAVE", &AINTERLEAVE, p + 8);
  coded("SHOWPACKING", "Packing", "PACKTYPE", &APACKING, p + 9);
  g.SetWindow(std::move(sortRows), menuGroups, 0);
}

// --- CONTAINERFORM

namespace {
// One labelled control of the form. name is both the object name and the key in controls_, and
// field is the table column. row and col place the label; the control goes into the next column,
// so col 2 means label in 2 and control in 3.
struct FormField {
  const char* name;
  const char* field;
  const char* label;
  int row, col;
};
const FormField kEdits[] = {
    {"MNUMBER", "NUMBER", "Number:", 0, 0},
    {"PREFNUM", "PREFNUM", "Purchase Order:", 0, 2},
    {"MITEMS", "ITEMS", "Items:", 1, 2},
    {"MCARTAGE", "CARTAGE", "Cartage:", 2, 2},
    {"MBANKFEES", "BANKFEES", "Bank Fees:", 3, 2},
    {"MCLEARING", "CLEARING", "Clearing:", 4, 2},
    {"MDEMURRAGE", "DEMURRAGE", "Demurrage:", 5, 2},
    {"MSHIPCOST", "SHIPCOST", "Shipping Cost:", 6, 2},
    {"MTOTAL", "TOTAL", "Total:", 7, 2},
};
// These fill rows 5 to 9 on the left, under the number in row 0 and the four combo boxes in rows 1
// to 4. Another combo box would need these rows moved down.
const FormField kDates[] = {
    {"MBLDATE", "BLDATE", "Bill of Lading:", 5, 0},
    {"METD", "ETD", "ETD:", 6, 0},
    {"META", "ETA", "ETA:", 7, 0},
    {"MDELIVERED", "DELIVERED", "Delivered:", 8, 0},
    {"MCLEARED", "CLEARED", "Cleared:", 9, 0},
};
}  // namespace

CONTAINERFORM::CONTAINERFORM(QObject* owner, std::unique_ptr<didodevo::CONTAINER> containers, bool adding,
                             double prefnum)
    : PelDataWindow(owner, std::move(containers), {adding}),
      containers_(OwnTable<didodevo::CONTAINER>()),
      adding_(adding),
      prefnum_(prefnum) {
  // The containers argument has already been moved into the base class here and is null, so the
  // body works through containers_.
  setObjectName("CONTAINERFORM");
  setWindowTitle("Container Details");
  setWindowFlag(Qt::Window);
  auto* grid = new QGridLayout(this);
  for (const FormField& f : kEdits) {
    auto* e = new QLineEdit(this);
    e->setObjectName(f.name);
    // Position 0 stands for a column the table does not have, or for no table; the edit then gets
    // neither a validator nor a length limit. A numeric column takes 0 to 9999999.99 with two
    // decimals, others as many characters as the column is wide.
    const int pos = containers_ ? containers_->fieldPos(f.field) : 0;
    if (pos > 0 && containers_->field(pos).type == 'N') {
      e->setAlignment(Qt::AlignRight);
      e->setValidator(new QDoubleValidator(0, 9999999.99, 2, e));
    } else if (pos > 0) {
      e->setMaxLength(containers_->field(pos).length);
    }
    grid->addWidget(new QLabel(f.label, this), f.row, f.col);
    grid->addWidget(e, f.row, f.col + 1);
    controls_[f.name] = e;
    // The order number is shown but not bound, so the user cannot move a container to another
    // order here. AddContainer writes it from prefnum_ instead.
    if (std::string(f.name) == "PREFNUM") {
      e->setEnabled(false);
      e->setText(QString::fromStdString(runtime::NTrim(prefnum)));
    } else {
      Bind(e, f.field);
    }
  }
  const auto combo = [&](const char* name, const char* label, const char* field, const runtime::Array& list, int row) {
    QComboBox* b = CodeCombo(this, name, list);
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(b, row, 1);
    controls_[name] = b;
    Bind(b, field);
    return b;
  };
  MCONTTYPE = combo("MCONTTYPE", "Type:", "CONTTYPE", ACONTAINERTYPE(), 1);
  MPACKTYPE = combo("MPACKTYPE", "Packing:", "PACKTYPE", APACKING(), 2);
  MINTERLEAVE = combo("MINTERLEAVE", "Interleave:", "INTERLEAVE", AINTERLEAVE(), 3);
  MVESSEL = combo("MVESSEL", "Vessel:", "VESSEL", AVESSEL(), 4);
  for (const FormField& f : kDates) {
    auto* d = new quil::DateSle(this);
    d->SetFieldSpec({f.field, 'D', 8, 0});
    d->setObjectName(f.name);
    grid->addWidget(new QLabel(f.label, this), f.row, f.col);
    grid->addWidget(d, f.row, f.col + 1);
    controls_[f.name] = d;
    Bind(d, f.field);
  }
  auto* save = new QPushButton("Save", this);
  save->setObjectName("SAVEBUTTON");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  grid->addWidget(save, 10, 2);
  grid->addWidget(cancel, 10, 3);
  connect(save, &QPushButton::clicked, this, [this] { (void)SAVEBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  PostInit({save});
  // For an existing container the number shown comes from its own record and replaces the prefnum
  // set above.
  if (!adding && containers_ && !containers_->eof())
    controls_["PREFNUM"]->setProperty("text", QString::fromStdString(runtime::NTrim(Num(*containers_, "PREFNUM"))));
}

// Null for a name not in controls_ and for a control that is no line edit, such as the combo
// boxes, so callers must test the result.
QLineEdit* CONTAINERFORM::Edit(const std::string& name) const {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : qobject_cast<QLineEdit*>(it->second);
}

// Appends the container and its new reference in one change. The entries are checked first, so bad
// input takes no lock and uses no number. A false return leaves the form open with what was typed.
bool CONTAINERFORM::AddContainer() {
  auto* containers = dynamic_cast<didodevo::CONTAINER*>(server());
  if (!containers || !CheckData()) return false;
  didodevo::GLASS glass;
  if (!glass.isOpen() || glass.eof()) {
    pel2dll::WarningMessage("Unable to Update Counter CONTAINREF - File : GLASS");
    return false;
  }
  uint32_t rec = 0;
  {
    // GLASS is locked before the container is appended, kBalance ahead of kItem. The result of the
    // lock is not tested by itself; the test of change after the append answers for both steps.
    pel2dll::ScopedChange change;
    (void)change.lock(glass, pel3dll::Rank::kBalance);
    rec = change.append(*containers, pel3dll::Rank::kItem);
    if (!change) return false;
    std::string full;
    // A reference of 0 or less means no number was had. The text in full is then reported, or the
    // general counter message when full is empty.
    const int64_t ref = pel3dll::GetNextReference(glass, "CONTAINREF", &full);
    if (ref <= 0) {
      change.fail(xbase::Status::Error(full.empty() ? "Unable to Update Counter CONTAINREF - File : GLASS" : full));
      return false;
    }
    (void)change.wrote(true, glass);
    (void)change.put(*containers, rec, "CONTAINREF", static_cast<double>(ref));
    (void)change.put(*containers, rec, "PREFNUM", prefnum_);
    (void)containers->goTo(rec);
    // SaveData is given the table but no record number, so the table must stand on rec, hence the
    // goTo just before. It writes the bound controls; CONTAINREF and PREFNUM have none and were
    // put separately above.
    if (!change.wrote(SaveData(*containers), *containers)) return false;
    if (!change.commit()) return false;
  }
  (void)containers->goTo(rec);
  // The append is announced after the commit has succeeded and the change has gone out of scope,
  // with the table back on the new record.
  containers->notify(xbase::kNotifyAppend);
  return true;
}

bool CONTAINERFORM::SAVEBUTTON() {
  const bool saved = adding_ ? AddContainer() : SaveRecord();
  if (saved) close();
  return saved;
}

// --- CONTAINERFIND

CONTAINERFIND::CONTAINERFIND(QWidget* owner, didodevo::CONTAINER& containers)
    : QDialog(owner), containers_(containers) {
  // containers_ refers to the caller's table and is not a copy, so that table must outlive this
  // dialog.
  setObjectName("CONTAINERFIND");
  setWindowTitle("Find A Container");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Container:", this), 0, 0);
  grid->addWidget(MNUMBER = new QLineEdit(this), 0, 1);
  MNUMBER->setObjectName("MNUMBER");
  MNUMBER->setMaxLength(20);
  grid->addWidget(new QLabel("Purchase Order:", this), 1, 0);
  grid->addWidget(MPREFNUM = new QLineEdit(this), 1, 1);
  MPREFNUM->setObjectName("MPREFNUM");
  MPREFNUM->setValidator(new QIntValidator(0, 999999, MPREFNUM));
  const auto date = [this, grid](const char* name, const char* label, const char* field, int row) {
    auto* d = new quil::DateSle(this);
    d->SetFieldSpec({field, 'D', 8, 0});
    d->setObjectName(name);
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(d, row, 1);
    return d;
  };
  META = date("META", "ETA:", "ETA", 2);
  MBLDATE = date("MBLDATE", "Bill Of Lading:", "BLDATE", 3);
  MDELIVERED = date("MDELIVERED", "Delivered:", "DELIVERED", 4);
  grid->addWidget(new QLabel("Vessel:", this), 5, 0);
  grid->addWidget(MVESSEL = CodeCombo(this, "MVESSEL", AVESSEL()), 5, 1);
  auto* find = new QPushButton("Find", this);
  find->setObjectName("FINDBUTTON");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  grid->addWidget(find, 6, 0);
  grid->addWidget(cancel, 6, 1);
  connect(find, &QPushButton::clicked, this, [this] { FINDBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Pairs each index with a key, or with nullopt where the field was left blank. With the number
// blank, 512 as purchase order and an ETA typed, CTNNUMB has no key, CTNPREF has 512 and eta has
// the date. The order of the entries matters, as the seek goes by the first one given. The first
// vessel entry, index 0, counts as no choice.
void CONTAINERFIND::FINDBUTTON() {
  const auto given = [](const QLineEdit* e) { return !e->text().trimmed().isEmpty(); };
  using Key = std::optional<runtime::Value>;
  SeekFirstGiven(containers_,
                 {{"CTNNUMB", given(MNUMBER) ? Key(runtime::Value(MNUMBER->text().toStdString())) : std::nullopt},
                  {"CTNPREF", given(MPREFNUM) ? Key(runtime::Value(MPREFNUM->text().toDouble())) : std::nullopt},
                  {"eta", DateKey(META)},
                  {"bill", DateKey(MBLDATE)},
                  {"delivered", DateKey(MDELIVERED)},
                  {"Vessel", MVESSEL->currentIndex() > 0 ? Key(runtime::Value(MVESSEL->currentData().toDouble()))
                                                         : std::nullopt}});
  // The dialog closes whether or not a container was found; the result of the seek is not looked
  // at.
  accept();
}

// --- CONTAINERLIST

CONTAINERLIST::CONTAINERLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), containers_(std::make_unique<didodevo::CONTAINER>()) {
  setObjectName("CONTAINERLIST");
  setWindowTitle("List of Containers");
  CONTAINERBROWSER(*oGrid, *containers_, true, {25},
                   {{"NUMBER", 0, 1, "ctnnumb"},
                    {"ETA", 0, 3, "eta"},
                    {"BLDATE", 0, 3, "bill"},
                    {"DELIVERED", 0, 3, "delivered"},
                    {"CONTAINREF", 0, 3, "ctncref"},
                    {"VESSEL", 0, 1, "vessel"}});
  containers_->goTop();
  oGrid->goTop();
  setAMenu({2, 4, 25});
}

// containers_ is destroyed as soon as this body ends, before the base class part, so the grid must
// let go of the table here.
CONTAINERLIST::~CONTAINERLIST() { oGrid->use(nullptr); }

// The dialog is shown without blocking, so the list stays usable while it is open, and it deletes
// itself on closing.
void CONTAINERLIST::LOCATE() {
  auto* d = new CONTAINERFIND(peldll::WindowOwner(this), *containers_);
  d->setAttribute(Qt::WA_DeleteOnClose);
  // The Find moves this list's own table: it closes with the list.
  connect(this, &QObject::destroyed, d, &QWidget::close);
  d->show();
}

// Passes the record number rather than the table, so that browsing the items does not move this
// list.
void CONTAINERLIST::ITEMCONTAINER() {
  if (containers_->eof()) return;
  auto* w = new CONTAINERITEMS(peldll::WindowOwner(this), peldll::RecordOf(containers_.get()));
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
}

// --- CONTAINERITEMS

CONTAINERITEMS::CONTAINERITEMS(QObject* owner, uint32_t container)
    : BrowseData(owner, nullptr, {}), items_(std::make_unique<didodevo::PITEMSLIST>()) {
  setObjectName("CONTAINERITEMS");
  // This table serves just to read the heading values and is gone when the constructor ends; the
  // window afterwards lives on items_ alone.
  const std::unique_ptr<didodevo::CONTAINER> own = peldll::RecordTable<didodevo::CONTAINER>(container);
  didodevo::CONTAINER& containers = *own;
  // Without a container the key is -1. AddContainer refuses references of 0 or less, so no
  // container it makes can match.
  const double ref = containers.eof() ? -1 : Num(containers, "CONTAINREF");
  const double prefnum = containers.eof() ? 0 : Num(containers, "PREFNUM");
  std::string caption = "Container Items";
  if (!containers.eof()) {
    // Container ABC1 of order 512 gives "Container Items - ABC1, Purchase Order 512", followed by
    // the supplier when the order is found.
    caption +=
        " - " + runtime::AllTrim(containers.fieldGet("NUMBER").text()) + ", Purchase Order " + runtime::NTrim(prefnum);
    didodevo::PURCHASEORDER order;
    if (order.isOpen() && order.setOrder("PPREFNUM") && order.seek(runtime::Value(prefnum)))
      caption += ", " + GETSUPPLIER(Num(order, "SREFNUM"));
  }
  setWindowTitle(QString::fromStdString(caption));
  // Both ends of the scope are set to the same reference, which narrows the ITCONT index to this
  // one container's items. The scope must be in place before goTop, so that the list starts on an
  // item of its own.
  if (items_->isOpen() && items_->setOrder("ITCONT")) {
    (void)items_->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(ref));
    (void)items_->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(ref));
    items_->goTop();
  }
  didodevo::clients::PURCHASEORDERITEMBROWSER(*oGrid, *items_, true, true, {48});
  oGrid->goTop();
  setAMenu({2, 4, 48});
}

CONTAINERITEMS::~CONTAINERITEMS() { oGrid->use(nullptr); }

// The right to change the order is asked before the form is made, and a refusal opens nothing. The
// form gets the item's record number, not this window's table.
void CONTAINERITEMS::ViewForm() {
  if (items_->eof()) return;
  const double prefnum = Num(*items_, "PREFNUM");
  if (!MayChangePurchaseOrder(prefnum)) return;
  auto* form = new POITEMFORM(peldll::WindowOwner(this), nullptr, prefnum, items_->recNo());
  peldll::ShowChildWindow(form);
  form_ = form;
}

// An item whose PRODUCTREF is 0 is passed over. The callback may run after this window has closed,
// so it holds a QPointer, which turns null by then, instead of a bare this.
void CONTAINERITEMS::SERVICELIST() {
  if (items_->eof() || Num(*items_, "PRODUCTREF") == 0) return;
  QPointer<CONTAINERITEMS> self = this;
  services_ = OpenItemServices(this, items_->recNo(), [self] {
    if (self) self->oGrid->refresh();
  });
}

// --- PURCHASEORDERCONTAINERS

PURCHASEORDERCONTAINERS::PURCHASEORDERCONTAINERS(QObject* owner, didodevo::PURCHASEORDER& orders)
    : BrowseData(owner, nullptr, {}), orders_(orders), containers_(std::make_unique<didodevo::CONTAINER>()) {
  // orders_ refers to the caller's table, which must outlive this page. The grid gets no sort
  // rows, because the scope set in SetKeyBase relies on the CTNPREF index. SetKeyBase comes last,
  // once the grid has its table and columns.
  setObjectName("PURCHASEORDERCONTAINERS");
  setWindowTitle("Containers");
  if (containers_->isOpen()) (void)containers_->setOrder("CTNPREF");
  CONTAINERBROWSER(*oGrid, *containers_, false, {25}, {});
  setAMenu({4, 1, 2, 25});
  SetKeyBase();
}

PURCHASEORDERCONTAINERS::~PURCHASEORDERCONTAINERS() { oGrid->use(nullptr); }

// Narrows the page to the containers of the order that orders_ stands on at the time of the call.
// It has to be called again after orders_ moves, or the page keeps the former order's containers.
void PURCHASEORDERCONTAINERS::SetKeyBase() {
  if (!containers_->isOpen()) return;
  // For order 512 both ends of the scope become 512; with no current order the key is -1, meant to
  // match nothing.
  const runtime::Value key(orders_.eof() ? -1.0 : Num(orders_, "PREFNUM"));
  (void)containers_->setOrder("CTNPREF");
  (void)containers_->table().setScope(xbase::ScopeEnd::kTop, key);
  (void)containers_->table().setScope(xbase::ScopeEnd::kBottom, key);
  containers_->goTop();
  if (oGrid) oGrid->goTop();
}

void PURCHASEORDERCONTAINERS::ITEMCONTAINER() {
  if (containers_->eof()) return;
  auto* w = new CONTAINERITEMS(peldll::WindowOwner(this), peldll::RecordOf(containers_.get()));
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
}

// Prints for the order, not for the selected container, so it also works while the order has no
// containers.
void PURCHASEORDERCONTAINERS::PRINTHEADERSHEET() {
  if (orders_.eof()) return;
  (void)PrintPurchaseOrderHeaderSheet(Num(orders_, "PREFNUM"));
}

// Adding needs just a current order, while changing needs a current container too; otherwise the
// result is null and nothing opens.
CONTAINERFORM* PURCHASEORDERCONTAINERS::OpenForm(bool adding) {
  if (orders_.eof() || (!adding && containers_->eof())) return nullptr;
  auto* form = new CONTAINERFORM(peldll::WindowOwner(this), peldll::OwnRecordTable(containers_.get()), adding,
                                 Num(orders_, "PREFNUM"));
  // The form deletes itself on closing, so the returned pointer is good only until then.
  form->setAttribute(Qt::WA_DeleteOnClose);
  // The form saves through a table of its own: the page reads its
  // containers again once the form has gone.
  connect(form, &QObject::destroyed, this, [this] { SetKeyBase(); });
  form->show();
  return form;
}

}  // namespace didodevo::purchasing
