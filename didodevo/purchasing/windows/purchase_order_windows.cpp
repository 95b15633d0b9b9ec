#include "didodevo/purchasing/windows/purchase_order_windows.h"

#include "peldll/windows/own_record.h"
#include "didodevo/purchasing/windows/find_choices.h"

#include <QBoxLayout>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QIntValidator>
#include <QPushButton>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/purchasing/purchase_order_rules.h"
#include "didodevo/purchasing/purchasing_receive.h"
#include "didodevo/purchasing/supplier_rules.h"
#include "didodevo/purchasing/purchase_order_submit.h"
#include "didodevo/purchasing/supplier_web.h"
#include "didodevo/purchasing/windows/container_windows.h"
#include "didodevo/purchasing/windows/purchase_order_items.h"
#include "didodevo/purchasing/windows/purchase_order_email.h"
#include "didodevo/purchasing/windows/purchase_order_open.h"
#include "didodevo/purchasing/windows/web_request_progress.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pelweb/field_record.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/palette.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::purchasing {

namespace {

using didodevo::DateOf;

std::string Text(xbase::DataServer& s, const char* field) {
  const runtime::Value v = s.fieldGet(field);
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}

QString DateText(const runtime::Date& d) { return d.isBlank() ? QString() : QString::fromStdString(runtime::DTOC(d)); }

void SetCode(QComboBox* box, double code) {
  const int i = box->findData(code);
  box->setCurrentIndex(i < 0 ? 0 : i);
}

// The header's own fields, saved by the window itself (not by a page).
constexpr const char* kHeaderFields[] = {"REQUEST", "ETA", "RECDATE", "TERMS", "EXTORDER"};

double CodeOf(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toDouble(); }

QLineEdit* Shown(QWidget* parent, const char* name, Qt::Alignment align = Qt::AlignLeft) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEnabled(false);
  e->setAlignment(align);
  return e;
}

quil::DateSle* DateEdit(QWidget* parent, const char* name, const char* field) {
  auto* d = new quil::DateSle(parent);
  d->SetFieldSpec({field, 'D', 8, 0});
  d->setObjectName(name);
  return d;
}

std::string Money(double v) { return runtime::AllTrim(runtime::Transform(runtime::Value(v), "$999,999,999.99")); }

}  // namespace

// --- the grid set-up

std::string GETSUPPLIER(double supplier) {
  if (supplier == 0) return {};
  // One table for the run, opened again only for another data folder.
  static std::unique_ptr<didodevo::SUPPLIERLOOKUP> lookup;
  static std::string folder;
  if (!lookup || folder != pel3dll::SetDataPath()) {
    lookup = std::make_unique<didodevo::SUPPLIERLOOKUP>();
    folder = pel3dll::SetDataPath();
  }
  return lookup->SEEKSUPPLIER(runtime::Value(supplier));
}

void PURCHASEORDERBROWSER(peldll::BBROWSERCOLOR& g, didodevo::PURCHASEORDER& orders, bool showCreditor,
                          std::vector<peldll::SearchField> searchFields) {
  g.use(&orders, {"PREFNUM", "REQUEST", "DATEENT", "PRINTED", "ETA", "RECDATE", "ORDER", "QORDER", "BAL", "EXTORDER",
                  "EXTREC", "EXTPROD", "EXTDESP", "EXTDELIV"});
  const auto received = [](grid::RowInfo& r) {
    const runtime::Value v = r.server.fieldGet("RECDATE");
    return v.isDate() && !v.date().isBlank();
  };
  g.SetColorCondition({grid::ColorCondition(received, peldll::G4ToColor(38))});
  const std::pair<const char*, const char*> captions[] = {{"PREFNUM", "Purchase Order"},
                                                          {"REQUEST", "Requested"},
                                                          {"DATEENT", "Entered"},
                                                          {"PRINTED", "Printed"},
                                                          {"ETA", "ETA"},
                                                          {"RECDATE", "Received"},
                                                          {"ORDER", "Order"},
                                                          {"QORDER", "Quote"},
                                                          {"BAL", "Amount"}};
  for (const auto& [field, caption] : captions) {
    if (auto* col = g.getColumn(field)) {
      col->setCaption(caption);
      col->setGroup("DETAILS", "Details");
    }
  }
  const auto computed = [&g](const char* name, const char* caption, int width, grid::GridColumn::ValueFunction value,
                             int at, char type = 'C') {
    auto* col = g.addColumn(grid::GridColumn(name, type, std::move(value)));
    col->setCaption(caption);
    if (type == 'C') col->setLength(30);
    col->setWidth(width);
    col->setGroup("DETAILS", "Details");
    g.openColumn(col, at);
  };
  const int shift = showCreditor ? 1 : 0;
  if (showCreditor) {
    computed(
        "CREDITOR", "Creditor", 120,
        [](xbase::DataServer& s) { return runtime::Value(GETSUPPLIER(Num(s, "SREFNUM"))); }, 3);
  }
  // The linked order and its client, looked up as each row is drawn.
  auto orderOf = std::make_shared<didodevo::INVOICELOOKUP>();
  auto clientOf = std::make_shared<didodevo::CLIENTLOOKUP>();
  if (orderOf->isOpen()) (void)orderOf->setOrder("IORDER");
  if (clientOf->isOpen()) (void)clientOf->setOrder("CLREF");
  const auto findOrder = [orderOf](xbase::DataServer& s) {
    const double order = Num(s, "ORDER");
    return order != 0 && orderOf->isOpen() && orderOf->seek(runtime::Value(order));
  };
  computed(
      "REQUIRED", "Required", 80,
      [orderOf, findOrder](xbase::DataServer& s) {
        return findOrder(s) ? orderOf->fieldGet("TOBEDEL") : runtime::Value(runtime::Date());
      },
      7 + shift, 'D');
  computed(
      "CLIENT", "Client", 120,
      [orderOf, clientOf, findOrder](xbase::DataServer& s) {
        if (!findOrder(s) || !clientOf->isOpen() || !clientOf->seek(orderOf->fieldGet("CLIENTREF")))
          return runtime::Value(std::string());
        return runtime::Value(Text(*clientOf, "SEARCHNAME"));
      },
      8 + shift);
  computed(
      "ORIGIN", "Origin", 80,
      [](xbase::DataServer& s) { return runtime::Value(pel3dll::TableGet(APOSTATUS(), Num(s, "PSTATUS"))); },
      10 + shift);
  computed(
      "USER", "User", 60, [](xbase::DataServer& s) { return runtime::Value(UserIdOf(Num(s, "PAY_NO"))); }, 12 + shift);
  const std::pair<const char*, const char*> production[] = {{"EXTORDER", "Order No"},
                                                            {"EXTREC", "Order Received"},
                                                            {"EXTPROD", "Into Production"},
                                                            {"EXTDESP", "Into Despatch"},
                                                            {"EXTDELIV", "Delivered"}};
  for (const auto& [field, caption] : production) {
    if (auto* col = g.getColumn(field)) {
      col->setCaption(caption);
      col->setWidth(80);
      col->setGroup("PRODUCTION", "Creditor Production Details");
    }
  }
  g.SetWindow(std::move(searchFields), {49}, 1);
}

// --- opening

QWidget* ShowPurchaseOrder(std::shared_ptr<didodevo::PURCHASEORDER> orders, bool adding, double supplier, int page,
                           peldll::BBROWSERCOLORBASE* grid) {
  if (!orders || !orders->isOpen() || (!adding && orders->eof())) return nullptr;
  auto* w = new PURCHASEORDERDETAILS(peldll::WindowOwner(), std::move(orders), adding, supplier, page, grid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

QWidget* OpenPurchaseOrderByNumber(double prefnum, int page) {
  if (prefnum == 0) return nullptr;
  auto orders = std::make_shared<didodevo::PURCHASEORDER>();
  if (!orders->isOpen() || !orders->setOrder("PPREFNUM") || !orders->seek(runtime::Value(prefnum))) {
    pel2dll::WarningMessage("Purchase Order : " + runtime::NTrim(prefnum) + " not found.");
    return nullptr;
  }
  if (!MayOpenPurchaseOrder(Num(*orders, "PAY_NO"))) return nullptr;
  return ShowPurchaseOrder(orders, false, Num(*orders, "SREFNUM"), page, nullptr);
}

// --- PURCHASEORDERLIST

PURCHASEORDERLIST::PURCHASEORDERLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), orders_(std::make_shared<didodevo::PURCHASEORDER>()) {
  setObjectName("PURCHASEORDERLIST");
  setWindowTitle("Purchase Order List");
  PURCHASEORDERBROWSER(*oGrid, *orders_, true,
                       {{"PREFNUM", 0, 2, "pprefnum"},
                        {"REQUEST", 0, 1, "poreq"},
                        {"PRINTED", 0, 3, "pprinted"},
                        {"ETA", 0, 3, "poeta"},
                        {"ORDER", 0, 2, "poorder"}});
  if (orders_->isOpen() && orders_->setOrder("PPREFNUM")) orders_->table().setDescending(true);
  orders_->goTop();
  oGrid->goTop();
  setAMenu({2, 4, 49});
}

PURCHASEORDERLIST::~PURCHASEORDERLIST() { oGrid->use(nullptr); }

PURCHASEORDERDETAILS* PURCHASEORDERLIST::DISPLAYTAB(bool adding, int page) {
  if (orders_->eof() || !MayOpenPurchaseOrder(Num(*orders_, "PAY_NO"))) return nullptr;
  last_ =
      qobject_cast<PURCHASEORDERDETAILS*>(ShowPurchaseOrder(orders_, adding, Num(*orders_, "SREFNUM"), page, oGrid));
  return last_;
}

void PURCHASEORDERLIST::LOCATE() {
  auto* d = new PURCHASEORDERFIND(peldll::WindowOwner(this), *orders_);
  d->setAttribute(Qt::WA_DeleteOnClose);
  // The Find moves this list's own table: it closes with the list.
  connect(this, &QObject::destroyed, d, &QWidget::close);
  d->show();
  find_ = d;
}

// --- PURCHASEORDERFIND

PURCHASEORDERFIND::PURCHASEORDERFIND(QWidget* owner, didodevo::PURCHASEORDER& orders)
    : QDialog(owner), orders_(orders) {
  setObjectName("PURCHASEORDERFIND");
  setWindowTitle("Find a Purchase Order");
  auto* grid = new QGridLayout(this);
  const auto edit = [this, grid](const char* name, const char* label, int row, int length, bool number) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (number) {
      e->setValidator(new QIntValidator(0, length == 6 ? 999999 : 99999999, e));
    } else {
      e->setMaxLength(length);
    }
    grid->addWidget(new QLabel(label, this), row, 0, Qt::AlignRight);
    grid->addWidget(e, row, 1);
    return e;
  };
  MPREFNUM = edit("MPREFNUM", "Purchase Order Number :", 0, 6, true);
  MREQUEST = edit("MREQUEST", "Request Number :", 1, 30, false);
  grid->addWidget(new QLabel("Purchase Order Printed Date :", this), 2, 0, Qt::AlignRight);
  grid->addWidget(MPRINTED = DateEdit(this, "MPRINTED", "PRINTED"), 2, 1);
  MORDER = edit("MORDER", "Order Entry Order Number :", 3, 8, true);
  grid->addWidget(new QLabel("Scheduled ETA :", this), 4, 0, Qt::AlignRight);
  grid->addWidget(META = DateEdit(this, "META", "ETA"), 4, 1);
  auto* find = new QPushButton("Find", this);
  find->setObjectName("FINDBUTTON");
  find->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCEL");
  grid->addWidget(find, 5, 0);
  grid->addWidget(cancel, 5, 1);
  connect(find, &QPushButton::clicked, this, [this] { FINDBUTTON(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PURCHASEORDERFIND::FINDBUTTON() {
  using Key = std::optional<runtime::Value>;
  if (!peldll::DateTyped(MPRINTED, nullptr) || !peldll::DateTyped(META, nullptr)) return;
  const double number = MPREFNUM->text().toDouble(), order = MORDER->text().toDouble();
  SeekFirstGiven(orders_, {{"PPREFNUM", number != 0 ? Key(runtime::Value(number)) : std::nullopt},
                           {"POREQ", !MREQUEST->text().trimmed().isEmpty()
                                         ? Key(runtime::Value(runtime::Upper(MREQUEST->text().toStdString())))
                                         : std::nullopt},
                           {"POORDER", order != 0 ? Key(runtime::Value(order)) : std::nullopt},
                           {"PPRINTED", DateKey(MPRINTED)},
                           {"POETA", DateKey(META)}});
  accept();
}

// --- PURCHASEORDERFORM

namespace {
struct FormEdit {
  const char* name;
  const char* field;
  const char* label;
  int row, col;
  bool money;
};
const FormEdit kFormEdits[] = {
    {"MDELIVER1", "DELIVER1", "Deliver To:", 4, 0, false},
    {"MDELIVER2", "DELIVER2", "", 5, 0, false},
    {"MDELIVER3", "DELIVER3", "", 6, 0, false},
    {"MORDER", "ORDER", "Order Entry:", 7, 0, false},
    {"MQORDER", "QORDER", "Quote Ref:", 8, 0, false},
    {"MDUTY", "DUTY", "Duty:", 2, 2, true},
    {"MCARTAGE", "CARTAGE", "Cartage:", 3, 2, true},
    {"MINSURE", "INSURE", "Insurance:", 4, 2, true},
    {"MCLEARING", "CLEARING", "Clearing:", 5, 2, true},
    {"MBANKFEE", "BANKFEE", "Bank Fees:", 6, 2, true},
    {"MDEMURR", "DEMURR", "Demurrage:", 7, 2, true},
};
}  // namespace

PURCHASEORDERFORM::PURCHASEORDERFORM(peldll::PageOf page, bool adding, peldll::Supplier& supplier)
    : PelDataWindow(page, {adding}), supplier_(supplier) {
  setObjectName("PURCHASEORDERFORM");
  setWindowTitle("Purchase Order Details");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Instructions:", this), 0, 0);
  MINSTRUC = new QPlainTextEdit(this);
  MINSTRUC->setTabChangesFocus(true);  // Tab leaves the box
  MINSTRUC->setObjectName("MINSTRUC");
  grid->addWidget(MINSTRUC, 0, 1);
  Bind(MINSTRUC, "INSTRUC");
  auto* codes = new QHBoxLayout;
  codes->addWidget(new QLabel("Terms:", this));
  codes->addWidget(MTERMS = CodeCombo(this, "MTERMS", didodevo::APAYMENTTERMS()));
  codes->addWidget(new QLabel("Currency:", this));
  codes->addWidget(MCURRENCY = CodeCombo(this, "MCURRENCY", ACURRENCY()));
  codes->addWidget(new QLabel("Origin:", this));
  codes->addWidget(MPSTATUS = CodeCombo(this, "MPSTATUS", APOSTATUS()));
  grid->addLayout(codes, 1, 0, 1, 2);
  Bind(MTERMS, "TERMS");
  Bind(MCURRENCY, "CURRENCY");
  Bind(MPSTATUS, "PSTATUS");
  grid->addWidget(new QLabel("Notes:", this), 2, 0);
  MNOTES = new QPlainTextEdit(this);
  MNOTES->setTabChangesFocus(true);  // Tab leaves the box
  MNOTES->setObjectName("MNOTES");
  grid->addWidget(MNOTES, 2, 1, 2, 1);
  Bind(MNOTES, "NOTES");
  for (const FormEdit& e : kFormEdits) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(e.name);
    const int pos = server() ? server()->fieldPos(e.field) : 0;
    if (pos > 0) {
      const xbase::FieldSpec& spec = server()->field(pos);
      if (spec.type == 'N') {
        edit->setAlignment(Qt::AlignRight);
        if (spec.decimals > 0) {
          edit->setValidator(new QDoubleValidator(0, 9999999.99, spec.decimals, edit));
        } else {
          edit->setValidator(new QIntValidator(0, 99999999, edit));
        }
      } else {
        edit->setMaxLength(spec.length);
      }
    }
    if (*e.label) grid->addWidget(new QLabel(e.label, this), e.row, e.col);
    grid->addWidget(edit, e.row, e.col + 1);
    edits_[e.name] = edit;
    Bind(edit, e.field);
  }
  grid->addWidget(new QLabel("Required In Store:", this), 8, 2);
  auto* store = DateEdit(this, "MDATESTORE", "DATESTORE");
  grid->addWidget(store, 8, 3);
  Bind(store, "DATESTORE");
  MGSTFLAG = new peldll::PelCheckBox(this, "Amounts are EX GST");
  MGSTFLAG->setObjectName("MGSTFLAG");
  grid->addWidget(MGSTFLAG, 9, 3);
  Bind(MGSTFLAG, "GSTFLAG");
  grid->addWidget(new QLabel("Client Total:", this), 0, 2);
  MARVALUE = new QLabel(this);
  MARVALUE->setObjectName("MARVALUE");
  grid->addWidget(MARVALUE, 0, 3);
  grid->addWidget(new QLabel("Item(s) Total:", this), 1, 2);
  edits_["MOTOTAL"] = Shown(this, "MOTOTAL", Qt::AlignRight);
  grid->addWidget(edits_["MOTOTAL"], 1, 3);
  MPERCENT = new QLabel("Inc. GST", this);
  MPERCENT->setObjectName("MPERCENT");
  grid->addWidget(MPERCENT, 1, 4);
  grid->addWidget(new QLabel("GST:", this), 9, 2);
  edits_["MGSTPO"] = Shown(this, "MGSTPO", Qt::AlignRight);
  grid->addWidget(edits_["MGSTPO"], 10, 3);
  grid->addWidget(new QLabel("Total:", this), 11, 2);
  MTOTAL = new QLabel(this);
  MTOTAL->setObjectName("MTOTAL");
  grid->addWidget(MTOTAL, 11, 3);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 1);
  if (adding) {
    // A new order starts with its supplier's terms and the company's address.
    SetCode(MTERMS, Num(supplier_, "TERMS"));
    SetCode(MCURRENCY, Num(supplier_, "CURRENCY"));
    SetCode(MPSTATUS, Num(supplier_, "ORIGIN"));
    didodevo::GLASS glass;
    const char* lines[] = {"MDELIVER1", "MDELIVER2", "MDELIVER3"};
    const char* address[] = {"ADDR1", "ADDR2", "ADDR3"};
    for (int i = 0; i < 3; ++i) {
      edits_[lines[i]]->setText(glass.isOpen() && !glass.eof() ? QString::fromStdString(Text(glass, address[i]))
                                                               : QString());
    }
  }
  PostInit();
}

bool PURCHASEORDERFORM::adding() const {
  auto* w = qobject_cast<peldll::TabDataWindow*>(owner());
  return w ? w->ACTION : lAction;
}

QLineEdit* PURCHASEORDERFORM::Edit(const std::string& name) const {
  const auto it = edits_.find(name);
  return it == edits_.end() ? nullptr : it->second;
}

void PURCHASEORDERFORM::GetData() {
  if (adding() || !server() || server()->eof()) return;
  PelDataWindow::GetData();
  xbase::DataServer& s = *server();
  edits_["MOTOTAL"]->setText(QString::fromStdString(runtime::Str(Num(s, "CREDIT") + Num(s, "GST"), 10, 2)).trimmed());
  edits_["MGSTPO"]->setText(QString::fromStdString(runtime::Str(Num(s, "GSTPO"), 8, 2)).trimmed());
  MTOTAL->setText(QString::fromStdString(Money(Num(s, "TOTAL"))));
  MARVALUE->setText(QString::fromStdString(Money(Num(s, "ARVALUE"))));
  MPERCENT->setText(QString::fromStdString(runtime::Str(Num(supplier_, "ORDERPC"), 6, 2) + "% Of Client Total"));
}

bool PURCHASEORDERFORM::SaveData(xbase::DataServer& s) {
  if (!PelDataWindow::SaveData(s)) return false;
  auto* order = dynamic_cast<didodevo::PURCHASEORDER*>(&s);
  if (!order) return true;
  return order->FEESGSTSET(didodevo::GSTRATE()) && order->SETTOTAL();
}

// --- PURCHASEORDERSHIPPING

PURCHASEORDERSHIPPING::PURCHASEORDERSHIPPING(peldll::PageOf page, bool adding) : PelDataWindow(page, {adding}) {
  setObjectName("PURCHASEORDERSHIPPING");
  setWindowTitle("Purchase Order Details");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Original Documents", this), 0, 0, 1, 2, Qt::AlignHCenter);
  const std::pair<const char*, const char*> dates[][2] = {{{"MARRIVED", "ARRIVED"}, {"Arrived:", ""}},
                                                          {{"MPOSTED", "POSTED"}, {"Posted:", ""}},
                                                          {{"MBLDATE", "BLDATE"}, {"Bill of Lading:", ""}},
                                                          {{"MCF", "CF"}, {"C and F:", ""}},
                                                          {{"MCIF", "CIF"}, {"C.I.F.:", ""}},
                                                          {{"MFIS", "FIS"}, {"F.I.S.:", ""}}};
  int row = 1;
  for (const auto& d : dates) {
    grid->addWidget(new QLabel(d[1].first, this), row, 0);
    auto* edit = DateEdit(this, d[0].first, d[0].second);
    grid->addWidget(edit, row, 1);
    Bind(edit, d[0].second);
    ++row;
  }
  grid->addWidget(new QLabel("Agent:", this), 1, 2);
  MAGENT = new QLineEdit(this);
  MAGENT->setObjectName("MAGENT");
  MAGENT->setMaxLength(30);
  grid->addWidget(MAGENT, 1, 3);
  Bind(MAGENT, "AGENT");
  grid->addWidget(new QLabel("Agent Number:", this), 2, 2);
  MAGENTNO = new QLineEdit(this);
  MAGENTNO->setObjectName("MAGENTNO");
  MAGENTNO->setMaxLength(10);
  grid->addWidget(MAGENTNO, 2, 3);
  Bind(MAGENTNO, "AGENTNO");
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(3, 1);
  PostInit();
}

bool PURCHASEORDERSHIPPING::adding() const {
  auto* w = qobject_cast<peldll::TabDataWindow*>(owner());
  return w ? w->ACTION : lAction;
}

void PURCHASEORDERSHIPPING::GetData() {
  if (adding() || !server() || server()->eof()) return;
  PelDataWindow::GetData();
}

// --- PURCHASEORDERDETAILS

namespace {
peldll::TabEntry Tab(const char* caption, int id, const char* symbol, bool save, std::vector<int> menu) {
  peldll::TabEntry e;
  e.caption = caption;
  e.id = id;
  e.symbol = symbol;
  e.save = save;
  e.menu = std::move(menu);
  return e;
}
}  // namespace

PURCHASEORDERDETAILS::PURCHASEORDERDETAILS(QObject* owner, std::shared_ptr<didodevo::PURCHASEORDER> orders, bool adding,
                                           double supplier, int page, peldll::BBROWSERCOLORBASE* callerGrid)
    : TabDataWindow(owner, peldll::OwnRecordTable(orders), {adding, page}, callerGrid),
      orders_(OwnTable<didodevo::PURCHASEORDER>()),
      supplier_(std::make_unique<didodevo::SUPPLIERLOOKUP>(runtime::Value(supplier))) {
  setObjectName("PURCHASEORDERDETAILS");
  setWindowTitle("Purchase Order Details");
  SetCaption("Purchase Order Details");
  auto* header = new QGridLayout;
  const std::pair<const char*, const char*> strip[] = {
      {"MSUPPLIER", "Creditor:"}, {"MADDRESS", ""},         {"MSUBURB", ""},  {"MCOUNTRY", ""},
      {"MKEYCON", "Contact:"},    {"MPHONE", "Telephone:"}, {"MFAX", "Fax:"}, {"MEMAIL", "Email:"}};
  int row = 0;
  for (const auto& [name, label] : strip) {
    if (*label) header->addWidget(new peldll::PelFixedText(this, label), row, 0);
    edits_[name] = Shown(this, name);
    header->addWidget(edits_[name], row, 1);
    ++row;
  }
  header->addWidget(new peldll::PelFixedText(this, "Reference:"), 0, 2);
  header->addWidget(edits_["MSREFNUM"] = Shown(this, "MSREFNUM", Qt::AlignRight), 0, 3);
  header->addWidget(new peldll::PelFixedText(this, "Terms:"), 1, 2);
  header->addWidget(MTERMS = CodeCombo(this, "MTERMS", didodevo::APAYMENTTERMS()), 1, 3);
  header->addWidget(new peldll::PelFixedText(this, "Post Code:"), 2, 2);
  header->addWidget(edits_["MPOST"] = Shown(this, "MPOST", Qt::AlignRight), 2, 3);
  header->addWidget(new peldll::PelFixedText(this, "Creditor Production Status:"), 3, 2, 1, 2);
  const std::pair<const char*, const char*> production[] = {{"MEXTORDER", "Order"},     {"MEXTREC", "Received"},
                                                            {"MEXTPROD", "Production"}, {"MEXTDESP", "Despatch"},
                                                            {"MEXTDELIV", "Delivered"}, {"MSTATUS", "Status"}};
  row = 4;
  for (const auto& [name, label] : production) {
    header->addWidget(new QLabel(label, this), row, 2);
    edits_[name] = Shown(this, name, Qt::AlignCenter);
    header->addWidget(edits_[name], row, 3);
    ++row;
  }
  edits_["MEXTORDER"]->setEnabled(true);
  auto* status = new QPushButton("Internet Order Status", this);
  status->setObjectName("INTERNETORDERSTATUSBUTTON");
  header->addWidget(status, row, 3);
  connect(status, &QPushButton::clicked, this, [this] { INTERNETORDERSTATUSBUTTON(); });
  auto* submit = new QPushButton("Submit Via Internet", this);
  submit->setObjectName("SUBMITINTERNETBUTTON");
  header->addWidget(submit, row + 1, 3);
  header->addWidget(new peldll::PelFixedText(this, "Statement As At:"), row + 2, 0);
  header->addWidget(MSTATEMENTDATE = DateEdit(this, "MSTATEMENTDATE", "STATEMENT"), row + 2, 1);
  auto* statement = new QPushButton("Request Statement", this);
  statement->setObjectName("REQUESTSTATEMENTBUTTON");
  header->addWidget(statement, row + 2, 3);
  connect(statement, &QPushButton::clicked, this, [this] { REQUESTSTATEMENTBUTTON(); });
  connect(submit, &QPushButton::clicked, this, [this] { SUBMITINTERNETBUTTON(); });
  auto* invoice = new QPushButton("Request Invoice", this);
  invoice->setObjectName("REQUESTINVOICEBUTTON");
  header->addWidget(invoice, row, 2);
  connect(invoice, &QPushButton::clicked, this, [this] { REQUESTINVOICEBUTTON(); });
  edits_["MEXTORDER"]->setValidator(new QIntValidator(0, 99999999, edits_["MEXTORDER"]));
  auto* line = new QGridLayout;
  const char* captions[] = {"Purchase Order", "Request No", "Created", "Printed",
                            "E.T.A.",         "Received",   "Amount",  "Team Member"};
  for (int i = 0; i < 8; ++i) line->addWidget(new QLabel(captions[i], this), 0, i, Qt::AlignHCenter);
  line->addWidget(edits_["MPREFNUM"] = Shown(this, "MPREFNUM"), 1, 0);
  auto* request = new QLineEdit(this);
  request->setObjectName("MREQUEST");
  request->setMaxLength(30);
  edits_["MREQUEST"] = request;
  line->addWidget(request, 1, 1);
  line->addWidget(edits_["MDATEENT"] = Shown(this, "MDATEENT", Qt::AlignCenter), 1, 2);
  line->addWidget(edits_["MPRINTED"] = Shown(this, "MPRINTED", Qt::AlignCenter), 1, 3);
  line->addWidget(META = DateEdit(this, "META", "ETA"), 1, 4);
  line->addWidget(MRECDATE = DateEdit(this, "MRECDATE", "RECDATE"), 1, 5);
  line->addWidget(edits_["MBAL"] = Shown(this, "MBAL", Qt::AlignRight), 1, 6);
  line->addWidget(edits_["MPAY_NO"] = Shown(this, "MPAY_NO"), 1, 7);
  line->setColumnStretch(1, 1);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    box->insertLayout(0, line);
    box->insertLayout(0, header);
  }
  SetATab({Tab("Details", kPoDetailsPage, "PURCHASEORDERFORM", true, {}),
           Tab("Containers", kPoContainersPage, "PURCHASEORDERCONTAINERS", false, {4, 1, 2, 25}),
           Tab("Items", kPoItemsPage, "PURCHASEORDERITEMS", false, {1, 2, 4, 48}),
           Tab("Shipping", kPoShippingPage, "PURCHASEORDERSHIPPING", true, {})},
          true);
  // The order prints from any of its pages, as from its Items.
  SetRecordCommands({{"PRINTPURCHASEORDER", kPoItemsPage}});
  if (adding) {
    SetCode(MTERMS, Num(*supplier_, "TERMS"));
    edits_["MPAY_NO"]->setText(QString::fromStdString(UserIdOf(static_cast<double>(pel3dll::SetPayno()))));
  }
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);
  resize(1000, 680);
  GetData();
}

PURCHASEORDERDETAILS::~PURCHASEORDERDETAILS() {
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

QLineEdit* PURCHASEORDERDETAILS::Edit(const std::string& name) const {
  const auto it = edits_.find(name);
  return it == edits_.end() ? nullptr : it->second;
}

PURCHASEORDERFORM* PURCHASEORDERDETAILS::form() const {
  return qobject_cast<PURCHASEORDERFORM*>(pageOfId(kPoDetailsPage));
}
PURCHASEORDERITEMS* PURCHASEORDERDETAILS::items() const {
  return qobject_cast<PURCHASEORDERITEMS*>(pageOfId(kPoItemsPage));
}

peldll::PelDataWindow* PURCHASEORDERDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kPoDetailsPage:
      return new PURCHASEORDERFORM(peldll::PageOf(this), ACTION, *supplier_);
    case kPoItemsPage:
      return new PURCHASEORDERITEMS(this, *orders_);
    case kPoContainersPage:
      return new PURCHASEORDERCONTAINERS(this, *orders_);
    case kPoShippingPage:
      return new PURCHASEORDERSHIPPING(peldll::PageOf(this), ACTION);
    default:
      return nullptr;
  }
}

void PURCHASEORDERDETAILS::ShowPage(int page) {
  SETTAB = page;
  SelectTab();
}

void PURCHASEORDERDETAILS::GetData() {
  if (edits_.empty() || !MRECDATE) return;
  lSuspend = true;
  didodevo::SUPPLIERLOOKUP& sup = *supplier_;
  const bool hasSupplier = sup.isOpen() && !sup.eof() && Num(sup, "SREFNUM") != 0;
  for (const char* f : {"SUPPNAME", "ADDRESS", "SUBURB", "COUNTRY", "KEYCON", "PHONE", "FAX", "EMAIL"}) {
    const std::string name = std::string("M") + (std::string(f) == "SUPPNAME" ? "SUPPLIER" : f);
    edits_[name]->setText(hasSupplier ? QString::fromStdString(Text(sup, f)) : QString());
  }
  edits_["MSREFNUM"]->setText(hasSupplier ? QString::fromStdString(runtime::NTrim(Num(sup, "SREFNUM"))) : QString());
  edits_["MPOST"]->setText(
      hasSupplier && Num(sup, "POST") != 0 ? QString::fromStdString(runtime::NTrim(Num(sup, "POST"))) : QString());
  edits_["MSTATUS"]->clear();
  didodevo::PURCHASEORDER& o = *orders_;
  if (ACTION || o.eof()) {
    lSuspend = false;
    return;
  }
  // Once per order loaded: the supplier's latest dates of a submitted order.
  if (hasSupplier && Num(o, "PREFNUM") != refreshed_) {
    refreshed_ = Num(o, "PREFNUM");
    bool stored = false;
    std::string told;
    {
      WebRequestProgress progress(this);
      stored = RefreshOrderStatus(sup, refreshed_, &told);
    }
    if (stored) (void)o.goTo(o.recNo());
    // A supplier out of reach leaves the order as it is, untold; a reply
    // refused (too large, a value that does not fit, its certificate) is told.
    if (!stored && !told.empty() && told != "Connection Failed") (void)pel2dll::InfoMessage(told);
  }
  edits_["MPAY_NO"]->setText(QString::fromStdString(UserIdOf(Num(o, "PAY_NO"))));
  edits_["MREQUEST"]->setText(QString::fromStdString(Text(o, "REQUEST")));
  META->setValue(runtime::Value(DateOf(o, "ETA")));
  SetCode(MTERMS, Num(o, "TERMS"));
  edits_["MPREFNUM"]->setText(QString::fromStdString(runtime::NTrim(Num(o, "PREFNUM"))));
  MRECDATE->setValue(runtime::Value(DateOf(o, "RECDATE")));
  edits_["MDATEENT"]->setText(DateText(DateOf(o, "DATEENT")));
  edits_["MPRINTED"]->setText(DateText(DateOf(o, "PRINTED")));
  edits_["MBAL"]->setText(QString::fromStdString(runtime::Str(Num(o, "BAL"), 10, 2)).trimmed());
  edits_["MEXTORDER"]->setText(Num(o, "EXTORDER") != 0 ? QString::fromStdString(runtime::NTrim(Num(o, "EXTORDER")))
                                                       : QString());
  for (const char* f : {"EXTREC", "EXTPROD", "EXTDESP", "EXTDELIV"})
    edits_[std::string("M") + f]->setText(DateText(DateOf(o, f)));
  read_.clear();
  for (const char* f : kHeaderFields) read_[f] = {o.fieldGet(f), HeaderValue(f)};
  lSuspend = false;
}

runtime::Value PURCHASEORDERDETAILS::HeaderValue(const std::string& field) const {
  // Apply has read the dates through DateTyped first.
  const auto date = [](const quil::DateSle* e) { return runtime::Value(peldll::DateShown(e)); };
  if (field == "REQUEST") return runtime::Value(edits_.at("MREQUEST")->text().toStdString());
  if (field == "ETA") return date(META);
  if (field == "RECDATE") return date(MRECDATE);
  if (field == "TERMS") return runtime::Value(CodeOf(MTERMS));
  const QString ext = edits_.at("MEXTORDER")->text().trimmed();
  return runtime::Value(ext.isEmpty() ? 0.0 : ext.toDouble());
}

bool PURCHASEORDERDETAILS::HeaderChanged(const std::string& field) const {
  const auto it = read_.find(field);
  return it == read_.end() || !peldll::SameValue(HeaderValue(field), it->second.shown);
}

pel3dll::LoadedRow& PURCHASEORDERDETAILS::HeaderLoaded(xbase::DataServer& server) {
  pel3dll::LoadedRow& row = LoadedForSave(server);
  const std::pair<const char*, const char*> captions[] = {{"REQUEST", "Request No"},
                                                          {"ETA", "E.T.A."},
                                                          {"RECDATE", "Received"},
                                                          {"TERMS", "Terms"},
                                                          {"EXTORDER", "Creditor Order"}};
  for (const auto& [field, caption] : captions) row.name(field, caption);
  return row;
}

void PURCHASEORDERDETAILS::INTERNETORDERSTATUSBUTTON() {
  if (ACTION || orders_->eof() || !SupplierOrderRequestable()) return;
  WebRequestProgress progress(this);
  const OrderStatusResult r = RequestOrderStatus(*supplier_, Num(*orders_, "PREFNUM"));
  if (!r.told.empty()) (void)pel2dll::InfoMessage(r.told);
  (void)orders_->goTo(orders_->recNo());
  GetData();
  if (r.stored || !r.status.empty()) edits_["MSTATUS"]->setText(QString::fromStdString(r.status));
}

bool PURCHASEORDERDETAILS::SupplierOrderRequestable() {
  if (supplier_->eof() || !SupplierCanTakeOrders(*supplier_)) {
    (void)pel2dll::InfoMessage("Supplier Internet Credentials Imcomplete - Cannot Connect");
    return false;
  }
  if (Num(*orders_, "EXTORDER") == 0) {
    (void)pel2dll::InfoMessage("No Supplier Order Number - Cannot Request");
    edits_["MEXTORDER"]->setFocus();
    return false;
  }
  return true;
}

void PURCHASEORDERDETAILS::REQUESTINVOICEBUTTON() {
  if (ACTION || orders_->eof() || !SupplierOrderRequestable()) return;
  WebRequestProgress progress(this);
  (void)pel2dll::InfoMessage(RequestSupplierInvoice(*supplier_, Num(*orders_, "EXTORDER")));
}

void PURCHASEORDERDETAILS::REQUESTSTATEMENTBUTTON() {
  runtime::Date asAt;
  if (!peldll::DateTyped(MSTATEMENTDATE, &asAt)) return;
  if (asAt.isBlank()) {
    pel2dll::WarningMessage("No Statement Date Entered");
    MSTATEMENTDATE->setFocus();
    return;
  }
  if (supplier_->eof() || !SupplierCanTakeOrders(*supplier_)) {
    (void)pel2dll::InfoMessage("Supplier Internet Credentials Imcomplete - Cannot Connect");
    return;
  }
  pelweb::PairList pairs = {{"G000", "5"}};
  const std::optional<std::string> action = pelweb::EncodeAction(pairs);
  pairs.emplace_back("G006", runtime::NTrim(Num(*supplier_, "EXTREF")));
  pairs.emplace_back("G045", runtime::DTOS(asAt));
  const std::optional<std::string> header = pelweb::EncodeHeader(pairs);
  if (!action || !header) return;
  SupplierElementReply r;
  {
    WebRequestProgress progress(this);
    r = SupplierElementRequest(*supplier_, *action + *header);
  }
  (void)pel2dll::InfoMessage(r.ok ? r.text : r.error);
}

void PURCHASEORDERDETAILS::SUBMITINTERNETBUTTON() {
  if (ACTION || orders_->eof()) return;
  if (supplier_->eof() || !SupplierCanTakeOrders(*supplier_)) {
    (void)pel2dll::InfoMessage("Supplier Internet Credentials Imcomplete - Cannot Submit");
    return;
  }
  if (Num(*orders_, "EXTORDER") != 0) {
    INTERNETORDERSTATUSBUTTON();
    (void)pel2dll::InfoMessage("Purchase Order Already Submitted - Check Status");
    return;
  }
  if (!pel2dll::CurrentMessageSink().AskDecision("Submit Internet Order", "Confirm Submit Internet Order", "Continue",
                                                 "Cancel"))
    return;
  const double prefnum = Num(*orders_, "PREFNUM");
  const std::string record = PurchaseOrderRecord(prefnum, *supplier_, peldll::SysUser());
  // Read beside a table it could not read, the record is short: it does not go.
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    pel2dll::WarningMessage(refused);
    return;
  }
  if (record.empty()) {
    pel2dll::WarningMessage("Purchase Order Is Empty - Cannot Submit");
    return;
  }
  OrderStatusResult r;
  {
    WebRequestProgress progress(this);
    r = SubmitPurchaseOrder(*supplier_, prefnum, record);
  }
  if (!r.told.empty()) (void)pel2dll::InfoMessage(r.told);
  (void)orders_->goTo(orders_->recNo());
  GetData();
  if (r.stored || !r.status.empty()) edits_["MSTATUS"]->setText(QString::fromStdString(r.status));
}

QWidget* PURCHASEORDERDETAILS::SUBMITEMAILBUTTON() {
  if (ACTION || orders_->eof()) return nullptr;
  const double prefnum = Num(*orders_, "PREFNUM");
  const std::string record = PurchaseOrderRecord(prefnum, *supplier_, peldll::SysUser());
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    pel2dll::WarningMessage(refused);
    return nullptr;
  }
  if (record.empty()) {
    pel2dll::WarningMessage("Purchase Order Is Empty - Cannot Submit");
    return nullptr;
  }
  const runtime::Value email = supplier_->fieldGet("EMAIL");
  const std::string address = email.isText() ? runtime::AllTrim(email.text()) : std::string();
  if (address.empty()) {
    pel2dll::WarningMessage("Cannot Send - No Email Address");
    return nullptr;
  }
  const ExchangeFile file =
      WriteExchangeFile(prefnum, record, pel3dll::SetTempPath(), ExchangeFileKey(Num(*supplier_, "SREFNUM")));
  if (!file.ok) {
    pel2dll::WarningMessage(file.error);
    return nullptr;
  }
  const std::string number = runtime::NTrim(prefnum);
  const runtime::Array params{runtime::Value(runtime::Array{runtime::Value(file.file)}),
                              runtime::Value("Please See Attached Purchase Order " + number),
                              runtime::Value("Purchase Order " + number),
                              runtime::Value(runtime::Array{runtime::Value(address)}),
                              runtime::Value(peldll::LicenceName()),
                              runtime::Value(didodevo::GETEMAILACCOUNT()),
                              runtime::Value(runtime::Array{}),
                              runtime::Value(runtime::Array{})};
  QWidget* owner = peldll::WindowOwner(parentWidget());
  auto* w = new EMAILSENDPURCHASEORDER(owner, prefnum, file.file, params);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  return w;
}

bool PURCHASEORDERDETAILS::ApplyButton() {
  didodevo::PURCHASEORDER& o = *orders_;
  if (!o.isOpen() || (!ACTION && loadedRecord() == 0)) return false;
  if (!CheckTabs()) return false;
  // A date that is not one is told before anything is written.
  runtime::Date recdate;
  if (!peldll::DateTyped(META, nullptr) || !peldll::DateTyped(MRECDATE, &recdate)) return false;
  bool newlyReceived = false;
  uint32_t rec = 0;
  {
    pel2dll::ScopedChange change;
    didodevo::GLASS glass;
    if (ACTION) {
      if (!glass.isOpen() || glass.eof()) {
        pel2dll::WarningMessage("Unable to Lock Record - File : GLASS: Record In Use");
        return false;
      }
      (void)change.lock(glass, pel3dll::Rank::kBalance);
      rec = change.append(o, pel3dll::Rank::kHeader);
      const int64_t number = NextPurchaseOrderNumber(change, glass);
      if (number == 0 || !change) return false;
      (void)change.put(o, rec, "PREFNUM", static_cast<double>(number));
      (void)change.put(o, rec, "SREFNUM", Num(*supplier_, "SREFNUM"));
      (void)change.put(o, rec, "DATEENT", runtime::Value(runtime::Date::Today()));
      (void)change.put(o, rec, "PAY_NO", static_cast<double>(pel3dll::SetPayno()));
    } else {
      rec = change.lock(o, loadedRecord(), pel3dll::Rank::kHeader);
      // Deleted since: refused; a field changed both here and elsewhere is
      // told at the commit, not overwritten.
      if (!change || !change.loadedAs(o, rec, &HeaderLoaded(o))) return false;
      // A printed order changes only with the right to alter it.
      if (!MayChangePurchaseOrder(o)) return false;
      const runtime::Date stored = DateOf(o, "RECDATE");
      newlyReceived = HeaderChanged("RECDATE") && stored.isBlank() && !recdate.isBlank();
      // The date receives the open items: with a table of theirs unusable
      // the order would stand received with nothing received.
      if (newlyReceived) {
        const std::string unread = ReceivingRefusal(Num(o, "PREFNUM"));
        if (!unread.empty()) {
          change.fail({xbase::Code::kLocked, "Date Received Not Saved - " + unread});
          return false;
        }
      }
    }
    if (!change) return false;
    if (!HeldChecks(o)) return false;
    // A new order takes every field; an existing one what the user changed,
    // so that another workstation's save of the others stays.
    const bool adding = ACTION;
    for (const char* f : kHeaderFields) {
      if (!adding && !HeaderChanged(f)) continue;
      if (adding && std::string_view(f) == "EXTORDER") continue;
      // A date newly set is stamped by the receipt, once every item is in.
      if (newlyReceived && std::string_view(f) == "RECDATE") continue;
      (void)change.put(o, rec, f, HeaderValue(f));
    }
    if (!change) return false;
    // The Details page's terms, when it is open, prevail over the strip's.
    if (!change.wrote(SaveTabs(o), o)) return false;
    if (!change.commit()) {
      if (!ACTION) ConflictRefused(o);
      return false;
    }
  }
  const bool added = ACTION;
  ACTION = false;
  (void)o.goTo(rec);
  o.notify(xbase::kNotifyRecordChange);
  MarkSaved(o);
  if (added) {
    if (callerBrowser()) callerBrowser()->refresh();
    AddDummies();
  }
  // A received date set now receives what is still on order, on that date.
  if (newlyReceived) {
    const TagResult r = TagAllItems(Num(o, "PREFNUM"), recdate);
    if (!r.refused.empty()) {
      std::string text = "Not Received:";
      for (const std::string& line : r.refused) text += "\n" + line;
      pel2dll::WarningMessage(text);
    }
    if (PURCHASEORDERITEMS* page = items()) page->Refresh();
  }
  ButtonDisable();
  GetData();
  return true;
}

}  // namespace didodevo::purchasing
