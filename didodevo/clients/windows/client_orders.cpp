/*
 * Builds the order grids and carries out the commands of a client's order pages. ORDERBROWSER
 * chooses columns, captions and row colours for a kind of list, and the page constructors call it
 * on the shared order table before going to the top. The commands read an order's stage from its
 * dates: PRINTEDC for production, DINDESP for despatch, DELDATE for delivery and PRINTEDI for the
 * invoice. Many of them move the same table the grid shows, so they work from record numbers,
 * return to the row where it matters and refresh the grid at the end.
 */
#include "didodevo/clients/windows/client_orders.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/clients/windows/client_form_acc.h"
#include "didodevo/clients/client_invoice_mail.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/orders/windows/order_list_actions.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/orders/order_commands.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/orders/windows/order_open.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/gui/progress_dialog.h"
#include <QProgressBar>
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

// A date counts as filled only when the column holds a date and it is not blank; this is how the
// code below decides whether an order has reached a stage.
bool Filled(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}

// Anything that is not a number reads as 0, which the callers take as "none", as with PAID and
// NCRREF.
double NumberIn(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

std::string ClearDeliveredQuestion(xbase::DataServer& order) {
  return "Order " + runtime::NTrim(NumberIn(order, "ORDER")) +
         " Is Already Tagged Delivered - Clear The Delivered Quantities Of Its Items?";
}

// The first flag that applies decides. Without withClient the other flags are not looked at, and a
// kind with both optimising and address set gets the optimising list. The order of the names is
// the starting order of the columns, into which ORDERBROWSER then inserts its computed ones by
// place.
std::vector<std::string> VariantFields(const OrderGridKind& k) {
  if (!k.withClient)
    return {"INVDATE", "ORDER",  "CUSTORDNO", "BAL",      "TOBEDEL", "PRIORITY",
            "DINDESP", "RUNREF", "DELDATE",   "PRINTEDI", "USERID"};
  if (k.optimising)
    return {"ORDER",  "CUSTORDNO", "OPDATE",  "TOBEDEL",  "PRIORITY",
            "RUNREF", "INVDATE",   "DELDATE", "PRINTEDI", "USERID"};
  if (k.address)
    return {"ORDER",   "CUSTORDNO", "TOBEDEL", "STREET1", "STREET2",
            "AHPHONE", "PRIORITY",  "RUNREF",  "DELDATE", "USERID"};
  if (k.shortList) return {"ORDER", "CUSTORDNO", "TOBEDEL", "PRIORITY", "USERID", "STREET1", "STREET2", "AHPHONE"};
  return {"ORDER",   "CUSTORDNO", "PRINTEDC", "TOBEDEL", "PRIORITY", "DINDESP", "RUNREF",
          "DELDATE", "PRINTEDI",  "BAL",      "INVDATE", "USERID",   "OPDATE",  "CHECKED"};
}

// The client's delivered notices: 8 e-mail, 1024 SMS.
int DeliveredNotices(xbase::DataServer& client) {
  const auto on = [&client](const char* column) {
    const runtime::Value v = client.fieldGet(column);
    return v.isLogic() && v.logic();
  };
  // The two values are separate bits, so they can be added: a client with both notices on gives
  // 1032, one with neither gives 0.
  return (on("EMAILDEL") ? 8 : 0) + (on("SMSDEL") ? 1024 : 0);
}

// The page's commands of the Invoices menu need the accounts right.
bool AccountsRight() { return didodevo::CHECKSECURITY(didodevo::rights::kBypassTotalCreditLimit, true); }

}  // namespace

void ORDERBROWSER(peldll::BBROWSERCOLOR& g, didodevo::INVOICE& orders, const OrderGridKind& kind,
                  std::vector<peldll::SearchField> sorts) {
  const bool prices = didodevo::USERORDERPRICE();
  std::vector<std::string> fields = VariantFields(kind);
  // For a full grid the balance is taken out of the list before the grid is bound, so a user
  // without the price right has no such column to show. The Cost column further down depends on
  // the same flag.
  if (!kind.shortList && !prices) std::erase(fields, std::string("BAL"));
  g.use(&orders, fields);
  if (kind.withClient) {
    auto clients = std::make_shared<didodevo::CLIENTLOOKUP>();
    (void)clients->setOrder("CLREF");
    // The column holds the lookup table by shared pointer, so the table lives as long as the
    // column does. Being a table of its own, it can seek a client for each row without moving any
    // other client table.
    auto* c = g.addColumn(grid::GridColumn("CLIENT", 'C', [clients](xbase::DataServer& s) {
      const runtime::Value ref = s.fieldGet("CLIENTREF");
      return runtime::Value(clients->SEEKCLIENT(ref.isNumber() ? ref.number() : 0));
    }));
    c->setCaption("Client");
    c->setLength(50);
    c->setWidth(160);
    g.openColumn(c, 2);
  }
  const std::pair<const char*, const char*> captions[] = {{"CUSTORDNO", "Customer Order No"},
                                                          {"TOBEDEL", "Scheduled"},
                                                          {"RUNREF", "Run Sht"},
                                                          {"STREET1", "Address"},
                                                          {"STREET2", "Suburb"},
                                                          {"AHPHONE", "Telephone"},
                                                          {"USERID", "User"},
                                                          {"PRINTEDI", "Invoiced"},
                                                          {"PRINTEDC", "Into Production"},
                                                          {"INVDATE", "Created"},
                                                          {"DELDATE", "Delivered"},
                                                          {"OPDATE", "Optimised"},
                                                          {"DINDESP", "Into Despatch"},
                                                          {"PRIORITY", "Priority"},
                                                          {"CHECKED", "Checked"},
                                                          {"ORDER", "Order"}};
  for (const auto& [field, caption] : captions) {
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
  // A whole date in each date column.
  for (const char* date : {"INVDATE", "TOBEDEL", "PRINTEDC", "OPDATE", "DINDESP", "DELDATE", "PRINTEDI"}) {
    // The width is only ever raised: 60 becomes 80, while 100 stays 100.
    if (auto* c = g.getColumn(date)) c->setWidth(std::max(c->width(), 80));
  }
  if (!kind.shortList) {
    // This column, like Cost and Status below, reads the captured order table and not the server
    // it is passed. At end of file it shows an empty value instead of calling into the order. The
    // reference means that orders must outlive the grid's use of it.
    auto* ncr = g.addColumn(grid::GridColumn(
        "NCR", 'L', [&orders](xbase::DataServer&) { return runtime::Value(!orders.eof() && orders.SHOWNCR()); }));
    ncr->setCaption("NCR");
    ncr->setWidth(30);
    g.openColumn(ncr, 4);
    // Has to come after the caption loop, which would otherwise set the heading back to "Order".
    if (peldll::ModuleID() == kModuleAccounts) {
      if (auto* c = g.getColumn("ORDER")) c->setCaption("Invoice");
    }
    if (prices) {
      if (auto* c = g.getColumn("BAL")) c->setCaption("Balance");
      // Cost appears on a client's own list (a) and on the full list of all clients (b), but not
      // on the optimising or address lists.
      const bool a = !kind.withClient;
      const bool b = kind.withClient && !kind.optimising && !kind.address;
      if (a || b) {
        auto* cost = g.addColumn(grid::GridColumn("COST", 'N', [&orders](xbase::DataServer&) {
          return runtime::Value(orders.eof() ? 0.0 : orders.DEBITGROSS());
        }));
        cost->setCaption("Cost");
        cost->setLength(12);
        cost->setPicture("999,999,999.99");
        cost->setWidth(80);
        // Places count from one and later columns push earlier ones along. On a client's own list
        // NCR takes place 4 and Cost place 5; Status is then opened at 5 as well, so the row reads
        // NCR, Status, Cost. Changing the order of these calls changes the layout.
        g.openColumn(cost, a ? 5 : 9);
      }
    }
  }
  auto* status = g.addColumn(grid::GridColumn("STATUS", 'C', [&orders](xbase::DataServer&) {
    return runtime::Value(orders.eof() ? std::string() : orders.SHOWSTATUS());
  }));
  status->setCaption("Status");
  status->setLength(16);
  status->setWidth(100);
  g.openColumn(status, 5);
  // Invoiced, then delivered, then NCR orders; each on the band of an even row.
  const QBrush band = g.GetAlternative();
  const QColor invoiced = peldll::G4ToColor(38), delivered = peldll::G4ToColor(44), ncrColour(255, 40, 40);
  // Rows at positions 2, 4, 6 and so on get the band, whatever their state.
  const auto even = [](grid::RowInfo& r) { return r.orderPosition % 2 == 0; };
  const auto ncrOf = [](grid::RowInfo& r) { return NumberIn(r.server, "NCRREF") != 0; };
  // Each state is listed as a pair with the even-row test first. The plain test is true for even
  // rows too, so the narrower one must stay ahead of it to keep the band.
  g.SetColorCondition({
      grid::ColorCondition([even](grid::RowInfo& r) { return Filled(r.server, "PRINTEDI") && even(r); }, invoiced,
                           band),
      grid::ColorCondition([](grid::RowInfo& r) { return Filled(r.server, "PRINTEDI"); }, invoiced),
      grid::ColorCondition([even](grid::RowInfo& r) { return Filled(r.server, "DELDATE") && even(r); }, delivered,
                           band),
      grid::ColorCondition([](grid::RowInfo& r) { return Filled(r.server, "DELDATE"); }, delivered),
      grid::ColorCondition([even, ncrOf](grid::RowInfo& r) { return ncrOf(r) && even(r); }, ncrColour, band),
      grid::ColorCondition(ncrOf, ncrColour),
  });
  g.SetWindow(std::move(sorts), {12}, 3);
}

// The base only sets the title and the grid's mode. The columns, menu and starting row come from
// the derived constructors, as each page calls ORDERBROWSER in its own way.
CLIENTORDERBASE::CLIENTORDERBASE(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders,
                                 didodevo::CLIENTPARENT& client, const QString& caption)
    : BrowseData(owner, nullptr, {}), orders_(std::move(orders)), client_(client) {
  setWindowTitle(caption);
  oGrid->GridSet(2);
}

// The computed columns refer to the order table, so the grid is detached before this page gives up
// its share of it.
CLIENTORDERBASE::~CLIENTORDERBASE() { oGrid->use(nullptr); }

// Gives record numbers, not grid positions. The commands move the table while they work through
// the list, and a record number still finds its order afterwards.
std::vector<uint32_t> CLIENTORDERBASE::Chosen() const { return didodevo::orders::ChosenOrders(*oGrid, *orders_); }

// The shared path of the tab commands below. A new order goes through ADDRECORD, where page has no
// effect; an existing one needs a current row, and null is returned at end of file.
didodevo::orders::ORDERDETAILS* CLIENTORDERBASE::DISPLAYTAB(bool newOrder, int page) {
  if (newOrder) {
    ADDRECORD();
    return details_;
  }
  if (orders_->eof()) return nullptr;
  details_ = didodevo::orders::OpenOrder(orders_, page, oGrid, owner());
  return details_;
}

void CLIENTORDERBASE::ViewForm() { DISPLAYTAB(false, didodevo::orders::kDetailsPage); }
void CLIENTORDERBASE::ORDERTABITEM() { DISPLAYTAB(false, didodevo::orders::kItemsPage); }
void CLIENTORDERBASE::ORDERTABSTATUS() { DISPLAYTAB(false, didodevo::orders::kStatusPage); }
void CLIENTORDERBASE::ORDERTABFILES() { DISPLAYTAB(false, didodevo::orders::kFilesPage); }
void CLIENTORDERBASE::ORDERTABHISTORY() { DISPLAYTAB(false, didodevo::orders::kHistoryPage); }
void CLIENTORDERBASE::ORDERTABNOTES() { DISPLAYTAB(false, didodevo::orders::kNotesPage); }
void CLIENTORDERBASE::CellDoubleClick(grid::GridColumn*) { ORDERTABITEM(); }

void CLIENTORDERBASE::ADDRECORD() {
  // A new order is made in a table of the window's own.
  if (auto* w = didodevo::orders::ADDORDER(peldll::WindowOwner(owner()), nullptr, client_, oGrid)) details_ = w;
}

void CLIENTORDERBASE::LOCATE() {
  auto* dialog = new CLIENTORDERFIND(peldll::WindowOwner(owner()), *orders_, oGrid);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  find_ = dialog;
  // Blocks until the dialog is closed. It is deleted on closing, so the local pointer must not be
  // used after this line.
  dialog->exec();
}

bool CLIENTORDERBASE::RelationReset() {
  // Moving the client onto its own row scopes the orders again.
  if (!client_.isOpen() || client_.eof()) return false;
  (void)client_.goTo(client_.recNo());
  orders_->goTop();
  return true;
}

// Handles each chosen order on its own: a refusal, a failed lock or a "Cancel" skips that order
// and goes on to the next. An order not in production is refused, one without a printed invoice is
// tagged as delivered, and one already invoiced has its dates changed after a question. Only the
// first failure, a missing right, ends the whole command.
void CLIENTORDERBASE::TAGINVOICING() {
  if (!AccountsRight()) return;
  for (const uint32_t rec : Chosen()) {
    if (!orders_->goTo(rec)) continue;
    if (!Filled(*orders_, "PRINTEDC")) {
      pel2dll::WarningMessage("Order Not In Production (Cutting Slip Not Printed) - Cannot Tag As Delivered");
      continue;
    }
    if (!Filled(*orders_, "PRINTEDI")) {
      // Delivered quantities are cleared only when the user asks for it,
      // whatever module the list is in.
      bool clear = false;
      // The question comes up only for an order that already has a delivery date; in the other
      // cases the quantities are kept without asking.
      if (Filled(*orders_, "DELDATE"))
        clear = pel2dll::CurrentMessageSink().AskDecision("Order Already Tagged", ClearDeliveredQuestion(*orders_),
                                                          "Clear", "Keep");
      didodevo::DELIVERY items;
      // Tagging can leave the table on another row, so it is brought back to this order before the
      // notification is set. A failed tagging sets no notification.
      if (didodevo::orders::TAGORDERDELIVERED(items, *orders_, clear, didodevo::GETSTOCKDECREMENT()) &&
          orders_->goTo(rec))
        (void)didodevo::orders::SETINVOICENOTIFICATION(*orders_, DeliveredNotices(client_), true, true);
      continue;
    }
    // An invoice already printed takes the tag date as its printed date.
    if (!pel2dll::CurrentMessageSink().AskDecision(
            "Invoice Already Printed", "Confirm Tag and Alter Invoice Printed Date to Tag Date.", "Continue", "Cancel"))
      continue;
    // Asked inside the loop, so each order with a printed invoice gets a date of its own.
    const runtime::Value tagDate = didodevo::orders::GETINVOICEDATE(runtime::Date(), 0);
    // An existing delivery date is kept. When the date cannot be locked or saved, the order is
    // skipped before its invoice date is touched, so the invoice is not moved for an order whose
    // delivery date failed to save.
    if (!Filled(*orders_, "DELDATE")) {
      pel2dll::RecordEdit edit(*orders_, pel2dll::EditMode::kLock);
      if (!edit) continue;
      edit.put("DELDATE", tagDate);
      if (!edit.commit(xbase::kNotifyRecordChange)) continue;
    }
    // The invoice's money moves to its new date on the paying account.
    (void)didodevo::orders::SetInvoiceDate(*orders_, tagDate);
  }
  oGrid->refresh();
}

void CLIENTORDERBASE::PRINTDELIVERYDOCKETS() {
  if (orders_->eof()) return;
  // The three tests follow the stages of an order and each has its own message. An order with
  // PRINTEDC filled but DINDESP blank, for example, is told to be still in production. Nothing is
  // asked or printed until all three have passed.
  if (Filled(*orders_, "DELDATE")) {
    pel2dll::WarningMessage("Order Already Delivered!");
    return;
  }
  if (!Filled(*orders_, "PRINTEDC")) {
    pel2dll::WarningMessage("Order Not In Production!");
    return;
  }
  if (!Filled(*orders_, "DINDESP")) {
    pel2dll::WarningMessage("Order Still In Production!");
    return;
  }
  if (!pel2dll::CurrentMessageSink().AskDecision("Print And Deliver", "Confirm Print Paperwork And Deliver?", "Yes",
                                                 "No"))
    return;
  // The press takes the order's lock itself (an order held elsewhere prints
  // nothing); only paperwork that printed delivers the order, decided again
  // under its lock (another workstation may have delivered it meanwhile). A
  // cash client takes its invoice with the goods.
  const uint32_t at = orders_->recNo();
  // The row was noted just before because printing may move the table; the order is found again by
  // that record number before anything is marked.
  const bool printed = didodevo::orders::PrintDespatchDockets(this, static_cast<int>(NumberIn(*orders_, "ORDER")),
                                                              client_.SHOWCASH() ? 1 : 0);
  (void)orders_->goTo(at);
  if (printed) {
    // Delivered as every delivery is: its lines with their stock. An order
    // its paperwork invoiced takes the date alone; one never made is refused.
    didodevo::DELIVERY items;
    const didodevo::orders::OrderTag tag =
        didodevo::orders::MarkOrderDelivered(items, *orders_, runtime::Date::Today(), didodevo::GETSTOCKDECREMENT());
    (void)orders_->goTo(at);
    // This is the only outcome reported here; the others go on to the refresh without a message.
    if (tag == didodevo::orders::OrderTag::kNotInProduction)
      pel2dll::WarningMessage(didodevo::orders::kNotInProductionTagText);
  }
  oGrid->refresh();
}

void CLIENTORDERBASE::TAGPRINTINVOICE() {
  // Takes only rows the user has selected and says so when there are none, where the tagging
  // command works from Chosen.
  const std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) {
    pel2dll::InfoMessage("No Orders Selected");
  } else {
    // The dialog is reached through the shell's services by key, not by a direct call. With no
    // answer the pointer is null, and the cast then leaves tagPrint_ null as well.
    QWidget* dialog =
        gui::Services::shell()
            .ask(didodevo::orders::kPrintTaggedInvoices, qobject_cast<QWidget*>(peldll::WindowOwner(owner())), recs)
            .value_or(nullptr);
    tagPrint_ = qobject_cast<QDialog*>(dialog);
  }
  oGrid->refresh();
}

void CLIENTORDERBASE::UNTAGINVOICE() {
  // Works on the current order alone, even when several rows are selected.
  if (!AccountsRight() || orders_->eof()) return;
  didodevo::orders::UntagDelivered(*orders_);
  oGrid->refresh();
}

void CLIENTORDERBASE::CHANGEINVOICEDATE() {
  if (!AccountsRight()) return;
  if (!pel2dll::CurrentMessageSink().AskDecision(
          "Change Invoice Date", "Confirm Change Invoice Date For Selected Invoice(s)", "Change", "Cancel"))
    return;
  // Asked once, after the confirmation and before the loop, so all the chosen invoices get the
  // same date.
  const runtime::Date date = didodevo::orders::GETINVOICEDATE(runtime::Date(), 0);
  for (const uint32_t rec : Chosen()) {
    if (orders_->goTo(rec))
      (void)didodevo::orders::ChangeOrderDates(*orders_, didodevo::orders::DateChange::kInvoice, date);
  }
  oGrid->refresh();
}

void CLIENTORDERBASE::TRANSFERINVOICE() {
  if (!AccountsRight() || orders_->eof()) return;
  // An order with anything paid on it is refused before the user is asked for a client. TransferTo
  // makes the same tests again, so they also hold when it is called directly.
  if (NumberIn(*orders_, "PAID") != 0) {
    pel2dll::WarningMessage(didodevo::orders::kTransferPaidText);
    return;
  }
  // A client number of 0 or less means none was chosen, and nothing is transferred.
  if (const int client = didodevo::orders::AskTransferClient(peldll::WindowOwner(owner())); client > 0)
    (void)TransferTo(client);
}

bool CLIENTORDERBASE::TransferTo(double clientRef) {
  if (!AccountsRight() || orders_->eof()) return false;
  if (NumberIn(*orders_, "PAID") != 0) {
    pel2dll::WarningMessage(didodevo::orders::kTransferPaidText);
    return false;
  }
  std::string refusal;
  // On failure refusal may carry the reason; when it comes back empty the general message is shown
  // instead.
  const bool moved =
      didodevo::orders::TransferOrder(*orders_, clientRef, didodevo::orders::TransferAgeingDate(), &refusal);
  if (!moved) {
    pel2dll::WarningMessage(refusal.empty() ? std::string("Error Transferring Invoice - Could Not Transfer") : refusal);
    return false;
  }
  // The moved order now belongs to another client, so the list restarts at its top and does not
  // stay on that row.
  orders_->goTop();
  oGrid->refresh();
  return true;
}

void CLIENTORDERBASE::CLIENTORDERBALANCE() { Run(false); }
void CLIENTORDERBASE::CLIENTINVOICEBALANCE2ZERO() { Run(true); }

// One body for both re-balance commands. Only the run to zero needs the accounts right and asks
// for a date; the plain run passes no date on. The user's confirmation comes before either starts.
void CLIENTORDERBASE::Run(bool toZero) {
  if (toZero && !AccountsRight()) return;
  if (client_.eof()) return;
  const std::string name = runtime::Trim(client_.fieldGet("SEARCHNAME").text());
  if (!pel2dll::CurrentMessageSink().AskDecision(name + " : Invoice Re-Balance", "Continue?", "Yes", "No")) return;
  const runtime::Date date = toZero ? didodevo::orders::GETINVOICEDATE(runtime::Date(), 0) : runtime::Date();
  gui::ProgressDialog progress(this);
  progress.setWindowTitle("Invoice Re-Balance");
  // The maximum is at least 1, because a progress bar with the range 0 to 0 shows a busy indicator
  // instead of progress. The count is that of the table, not of this client's orders, so it is an
  // upper limit.
  progress.bar()->setRange(0, static_cast<int>(std::max<uint32_t>(orders_->table().recCount(), 1)));
  progress.start();
  // Called with an order number for each step. It refers to the local progress window, so it must
  // not be kept beyond this call.
  const OrderStep step = [&progress](double order) {
    progress.setWindowTitle(QString::fromStdString("Invoice Re-Balance : " + runtime::NTrim(order)));
    return progress.advance();
  };
  // The run moves the table the grid is showing. Redrawing is held back until it ends, and the
  // resume has to come before the grid is sent to the top and refreshed.
  oGrid->RefreshSuspend();
  // The clients:: prefix is needed: inside this class the plain names would find the member
  // commands, which themselves call Run.
  run_ = toZero ? clients::CLIENTINVOICEBALANCE2ZERO(*orders_, &client_, date, step)
                : clients::CLIENTORDERBALANCE(*orders_, &client_, step);
  oGrid->RefreshResume();
  progress.close();
  oGrid->goTop();
  oGrid->refresh();
}

CLIENTORDER::CLIENTORDER(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, didodevo::CLIENTPARENT& client,
                         const QString& caption)
    : CLIENTORDERBASE(owner, std::move(orders), client, caption) {
  // Each search field comes with its own tag, so a search by date, order number or customer order
  // number runs in the matching order. BaseKeyGet supplies the client part in front of what is
  // typed.
  ORDERBROWSER(*oGrid, *orders_, {},
               {{"INVDATE", 0, 1, "ICLIREFD"}, {"ORDER", 0, 4, "CLIORD"}, {"CUSTORDNO", 0, 1, "ICUSTO"}});
  setAMenu({4, 2, 1, 12, 992});
  orders_->goTop();
  oGrid->goTop();
}

// Client 42 gives four spaces and "42", the same six-character form as on the payment and contact
// pages. With no current client there is no key.
std::optional<std::string> CLIENTORDER::BaseKeyGet() {
  if (!client_.isOpen() || client_.eof()) return std::nullopt;
  return runtime::Str(NumberIn(client_, "CLIENTREF"), 6);
}

bool CLIENTORDER::INVOICESELECTEDEMAIL() {
  const std::vector<uint32_t> picked = oGrid->selectedRecnos();
  if (picked.empty()) {
    pel2dll::InfoMessage(kNoInvoicesSelected);
    return false;
  }
  // The mailer is looked up before the confirmation, so the user is not asked to confirm something
  // that cannot be done.
  const auto mail = gui::Services::shell().find(kSelectedInvoicesMailer);
  if (!mail) {
    pel2dll::WarningMessage(kInvoiceMailMissing);
    return false;
  }
  if (!pel2dll::CurrentMessageSink().AskDecision("Email Selected Invoice(s)", "Confirm Email Selected Invoice(s)",
                                                 "Yes", "No"))
    return false;
  const uint32_t at = orders_->recNo();
  std::vector<double> numbers;
  // The order numbers are gathered before any mail is sent, because the mailer is given numbers
  // and not rows. A record that can no longer be reached is left out without a message.
  for (uint32_t rec : picked) {
    if (orders_->goTo(rec) && !orders_->eof()) numbers.push_back(NumberIn(*orders_, "ORDER"));
  }
  if (at != 0) (void)orders_->goTo(at);
  const bool went = mail(client_, numbers);
  // The row is restored twice: once after the numbers were gathered and again here, as the mailer
  // may move the table too. A noted record number of 0 means there was no row to return to.
  if (at != 0) (void)orders_->goTo(at);
  oGrid->refresh();
  if (went) pel2dll::InfoMessage(kEmailsSent);
  return went;
}

CLIENTORDERREADY::CLIENTORDERREADY(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders,
                                   didodevo::CLIENTPARENT& client)
    : CLIENTORDERBASE(owner, std::move(orders), client, "Orders Ready For Delivery") {
  // No search fields are passed, so this page has no typed search by column.
  ORDERBROWSER(*oGrid, *orders_, {}, {});
  // The latest required date first.
  orders_->table().setDescending(!orders_->table().descending());
  setAMenu({4, 2, 1, 12});
  // Going to the top has to follow the change of direction, since the flip decides which end of
  // the list is the top.
  orders_->goTop();
  oGrid->goTop();
}

}  // namespace didodevo::clients
