/*
 * Lists the lines of one quote and carries out the actions on them. Limit ties the line table to
 * the QORDER of the borrowed header record, and the lines to act on come from the highlighted rows
 * or, for the whole quote, from QuoteLines. The changing actions leave the work to the quote rules
 * under a ScopedChange and then call Changed, which reloads the list and lets the quote window
 * refresh its totals. Printing and e-mailing share PrintQuote and change no lines here.
 */
#include "didodevo/clients/windows/quote_items.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/business/windows/glass_senders.h"
#include "didodevo/clients/quote_rules.h"
#include "didodevo/data/column_number.h"
#include "didodevo/orders/delivery_charge.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_grid.h"
#include "didodevo/pricing/windows/service_link_bulk.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/tab_data_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

std::string QuoteNumber(didodevo::QINVOICE& header) { return runtime::NTrim(Num(header, "QORDER")); }

}  // namespace

// header and client are kept as references, so the quote window that passes them must outlive the
// list; the line table is the list's own.
QUOTEITEMLIST::QUOTEITEMLIST(QObject* owner, didodevo::QINVOICE& header, didodevo::CLIENTPARENT& client,
                             std::function<void()> changed)
    : BrowseData(owner, nullptr, {}),
      header_(header),
      client_(client),
      changed_(std::move(changed)),
      items_(std::make_unique<didodevo::QDITEMLIST>()),
      send_(DefaultQuoteSend()) {
  setObjectName("QUOTEITEMLIST");
  setWindowTitle("Items");
  // The scope is set before the grid gets the table, so the grid starts with this quote's lines
  // and not the whole table.
  Limit();
  didodevo::orders::ORDERITEMBROWSER(*oGrid, *items_, didodevo::orders::CurrentSwitches(true, false, false), {}, {10});
  // The stock and size columns read the quote line itself.
  if (auto* c = oGrid->getColumn("SHOWSTOCK"))
    c->setValueFunction([this](xbase::DataServer&) { return runtime::Value(items_->SHOWSTOCK()); });
  if (auto* c = oGrid->getColumn("SIZESTRING"))
    c->setValueFunction([this](xbase::DataServer&) { return runtime::Value(items_->SIZESTRING()); });
  if (auto* c = oGrid->getColumn("SHOWCUTSIZE"))
    c->setValueFunction([this](xbase::DataServer&) { return runtime::Value(items_->SHOWCUTSIZE()); });
  if (auto* c = oGrid->getColumn("SHOWCOST"))
    c->setValueFunction([this](xbase::DataServer&) { return runtime::Value(items_->SHOWCOST()); });
  (void)items_->goTop();
  oGrid->goTop();
  setAMenu({2, 1, 10, 4});
}

// The grid lets go of items_ before that table is destroyed; the grid belongs to the base class
// and lives longer.
QUOTEITEMLIST::~QUOTEITEMLIST() { oGrid->use(nullptr); }

void QUOTEITEMLIST::Limit() {
  // Both ends of the scope get the same number: for quote 1234 the range runs from 1234 to 1234
  // and holds that quote's lines. Without a quote -1 is used, so no number is read from a missing
  // record.
  const double quote = header_.eof() ? -1 : Num(header_, "QORDER");
  (void)items_->setOrder("QDQORDER");
  (void)items_->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(quote));
  (void)items_->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(quote));
  // The filtered order: the quote's lines without the components.
  if (lFiltered) {
    (void)items_->table().setFilter(".not. itemflag");
  } else {
    // A filter set earlier stays on the table until it is cleared, so turning lFiltered off needs
    // this step.
    items_->table().clearFilter();
  }
}

void QUOTEITEMLIST::GetData() {
  const double quote = header_.eof() ? -1 : Num(header_, "QORDER");
  // Limit runs again just when the header has moved, say from quote 1200 to 1201. The -1 above
  // must match the one in Limit, or the comparison would fail whenever there is no quote.
  if (quote != items_->table().scope(xbase::ScopeEnd::kTop).number()) Limit();
  (void)items_->goTop();
  oGrid->reload();
  oGrid->goTop();
}

// The list is reloaded first, then the quote window is told; changed_ may be empty and is tested.
void QUOTEITEMLIST::Changed() {
  GetData();
  if (changed_) changed_();
}

std::vector<uint32_t> QUOTEITEMLIST::Chosen(bool all) {
  if (all) {
    // This just highlights the rows for the user. With three visible lines and two hidden
    // components the grid has three rows, but five record numbers are returned.
    oGrid->selectAll();
    // Every line of the quote, the components the filter hides among them.
    return QuoteLines(header_.eof() ? -1 : Num(header_, "QORDER"));
  }
  // Empty when nothing is highlighted; there is no fallback to the current row here, and
  // TRANSFERITEMS tells the user instead.
  return oGrid->selectedRecnos();
}

void QUOTEITEMLIST::DELETERECORD() {
  if (items_->eof() || header_.eof()) return;
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  // With nothing highlighted the current line is deleted.
  if (recs.empty()) recs.push_back(items_->recNo());
  if (!pel2dll::CurrentMessageSink().AskDecision("Delete Record(s)", "Confirm Delete Highlighted Item(s)?", "Delete",
                                                 "Cancel"))
    return;
  // The grid does not follow the table while lines disappear; Changed reloads it afterwards.
  // DeleteQuoteItems gets a function that makes changes, not one open change, so it can begin a
  // new one whenever it needs to.
  oGrid->suspendNotification();
  (void)DeleteQuoteItems(header_, recs, &client_, didodevo::orders::CurrentOrderRates(),
                         [] { return std::make_unique<pel2dll::ScopedChange>(); });
  oGrid->resetNotification();
  Changed();
}

void QUOTEITEMLIST::OpenItem(bool adding, int page) {
  // Adding works on a quote that has no lines yet; the other uses need a current line to open.
  if (header_.eof() || (!adding && items_->eof())) return;
  // The item save and the Services page re-total the quote in their own
  // change, over their tables.
  QWidget* w =
      didodevo::orders::OpenQuoteItem(*items_, header_, client_, adding, page, QuoteRetotalOf(&client_), oGrid);
  if (!w) return;
  item_ = w;
  // The quote window shows the new totals once the item window is done.
  connect(w, &QObject::destroyed, this, [this] { Changed(); });
}

void QUOTEITEMLIST::ADDRECORD() { OpenItem(true, didodevo::orders::kItemDetailsPage); }

void QUOTEITEMLIST::ViewForm() { OpenItem(false, didodevo::orders::kItemDetailsPage); }

void QUOTEITEMLIST::QUOTESERVICELIST() { OpenItem(false, didodevo::orders::kItemServicesPage); }

void QUOTEITEMLIST::BALANCEQUOTE() {
  if (header_.eof()) return;
  if (auto* window = qobject_cast<peldll::TabDataWindow*>(owner())) window->SetSuspend(true);
  pel2dll::ScopedChange change;
  (void)BalanceQuote(change, header_, &client_, didodevo::orders::CurrentOrderRates());
  Changed();
}

void QUOTEITEMLIST::DELIVERYCHARGE() {
  if (header_.eof()) return;
  const runtime::Value fixed = header_.fieldGet("DELCHGFLAG");
  // A true DELCHGFLAG marks the charge as fixed, and it is left alone; a value that is not logical
  // counts as not fixed.
  if (fixed.isLogic() && fixed.logic()) return;
  if (auto* window = qobject_cast<peldll::TabDataWindow*>(owner())) window->SetSuspend(true);
  pel2dll::ScopedChange change;
  (void)QuoteDeliveryCharge(change, header_, &client_, didodevo::orders::CurrentOrderRates(),
                            didodevo::orders::GETDELCHGARRAY());
  Changed();
}

void QUOTEITEMLIST::CANCELQUOTE() {
  if (header_.eof()) return;
  pel2dll::ScopedChange change;
  // A transferred quote is not cancelled: the user is told and the list is not reloaded, as
  // nothing changed.
  if (CancelQuote(change, header_) == CancelResult::kTransferred) {
    pel2dll::InfoMessage(kTransferredCancelText);
    return;
  }
  Changed();
}

void QUOTEITEMLIST::QUOTEREVISION() {
  if (header_.eof()) return;
  if (!pel2dll::CurrentMessageSink().AskDecision(
          "Quote Revision", "Confirm Create A Revision For Quote : " + QuoteNumber(header_), "Create", "Cancel"))
    return;
  // Collected after the question, so Cancel leaves the user's highlighting as it was. The whole
  // quote is taken, so components hidden by the filter reach the revision too.
  const std::vector<uint32_t> recs = Chosen(true);
  oGrid->suspendNotification();
  pel2dll::ScopedChange change;
  const Revision r = ReviseQuote(change, header_, recs, &client_, didodevo::orders::CurrentUserId(),
                                 runtime::Date::Today(), didodevo::orders::CurrentOrderRates());
  oGrid->resetNotification();
  Changed();
  // A quote number of 0 means no revision was made, so no success message is shown.
  if (r.quote != 0) pel2dll::InfoMessage("Quote : " + std::to_string(r.quote) + " Created.");
}

void QUOTEITEMLIST::TRANSFERITEMS(bool all) {
  if (header_.eof()) return;
  const std::vector<uint32_t> recs = Chosen(all);
  const std::string number = QuoteNumber(header_);
  // ORDER carries the state as well as the number of the order made, and QuoteStateOf tells the
  // cases apart. A cancelled quote stops here, while a transferred one may go on after an extra
  // question.
  const double made = Num(header_, "ORDER");
  switch (QuoteStateOf(made)) {
    case QuoteState::kCancelled:
      pel2dll::WarningMessage(kQuoteCancelled);
      return;
    case QuoteState::kTransferred:
      if (!pel2dll::CurrentMessageSink().AskDecision("Transfer Quote To An Order", TransferAgainQuestion(made),
                                                     "Transfer", "Cancel"))
        return;
      break;
    case QuoteState::kOpen:
      break;
  }
  if (recs.empty()) {
    pel2dll::InfoMessage(kNoItemsChosen);
    return;
  }
  if (!pel2dll::CurrentMessageSink().AskDecision(
          "Transfer Quote To An Order",
          "Confirm Transfer " + std::string(all ? "All" : "Selected") + " Items - Quote " + number + " To An Order",
          "Transfer", "Cancel"))
    return;
  // The credit check weighs what is transferred, not the whole quote.
  if (!didodevo::CHECKLIMIT(client_, &header_, "Transfer Quote : " + number, QuoteLinesValue(recs))) return;
  oGrid->suspendNotification();
  // Declared outside the block so that the result survives it. The block ends the change before
  // the list reloads and before the closing message waits for the user.
  QuoteTransfer t;
  {
    pel2dll::ScopedChange change;
    // An earlier order is passed on by its number, so 5120 goes as 5120; a value not above 0 goes
    // as 0.
    t = TransferQuote(change, header_, recs, client_, didodevo::orders::CurrentUserId(), runtime::Date::Today(),
                      didodevo::orders::CurrentOrderRates(), made > 0 ? made : 0);
  }
  oGrid->resetNotification();
  Changed();
  if (t.ok) pel2dll::InfoMessage(t.message);
}

void QUOTEITEMLIST::FILTERTOGGLE() {
  oGrid->suspendNotification();
  // Flipped before Limit, which reads the flag to set or clear the filter.
  lFiltered = !lFiltered;
  Limit();
  (void)items_->goTop();
  oGrid->resetNotification();
  oGrid->reload();
  oGrid->goTop();
}

}  // namespace didodevo::clients

namespace didodevo::clients {

void QUOTEITEMLIST::SERVICEBULK() {
  // One bulk form at a time: nothing is opened while bulk_ still points to one.
  if (items_->eof() || bulk_) return;
  // Kept as a member because the form works on this table through a plain pointer after this
  // method has returned.
  if (!bulkLines_) bulkLines_ = std::make_unique<didodevo::DELSERVQUOTE>();
  (void)bulkLines_->setOrder("DELSERV");
  // The context holds plain pointers to the tables of this list and of the quote window, so they
  // must outlive the form.
  didodevo::pricing::BulkContext c;
  c.quoteItems = true;
  c.lines = &bulkLines_->table();
  c.item = &items_->table();
  c.header = &header_.table();
  c.client = client_.eof() ? nullptr : &client_.table();
  c.selected = oGrid->selectedRecnos();
  if (c.selected.empty()) c.selected.push_back(items_->recNo());
  c.listRows = static_cast<uint32_t>(items_->table().keyCount());
  // Worked out when the form calls it, from the line items_ stands on at that moment; c.item is
  // the same table, so moving it changes the answer.
  c.glassOf = [this] { return didodevo::pricing::ItemGlass{items_->STOCKTHICKMM(), items_->DETECTLAMI()}; };
  // A quote books nothing to the client.
  c.book = [](double) { return true; };
  QObject* shell = peldll::WindowOwner(static_cast<QObject*>(this));
  auto* form = new didodevo::pricing::SERVICELINKFORMBULK(shell, std::move(c));
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Set before show, because Qt does not apply a new modality to a window already visible. show
  // returns at once, so the total is left to the finished signal.
  form->setWindowModality(Qt::ApplicationModal);
  // finished comes whether the form is accepted or cancelled, so the quote is totalled again in
  // both cases.
  connect(form, &QDialog::finished, this, [this] { BALANCEQUOTE(); });
  form->show();
  bulk_ = form;
}

void QUOTEITEMLIST::PRINTQUOTE() {
  if (!header_.eof()) (void)PrintQuote(header_, client_, *items_, kQuotePrint, send_);
}

void QUOTEITEMLIST::PRINTQUOTEAPPROVAL() {
  if (!header_.eof()) (void)PrintQuote(header_, client_, *items_, kQuoteApproval, send_);
}

void QUOTEITEMLIST::PRINTQUOTESITE() {
  if (!header_.eof()) (void)PrintQuote(header_, client_, *items_, kQuoteSite, send_);
}

void QUOTEITEMLIST::EMAILQUOTE() {
  if (header_.eof()) return;
  const runtime::Value to = header_.fieldGet("DELCOM");
  // A DELCOM that is not text gives an empty address. This is tested before PrintQuote, so nothing
  // is printed for a quote that cannot be mailed.
  const std::string address = runtime::AllTrim(to.isText() ? to.text() : std::string());
  if (address.empty()) {
    pel2dll::WarningMessage(kNoQuoteEmailText);
    return;
  }
  const std::string number = QuoteNumber(header_);
  const QuotePrinted printed = PrintQuote(header_, client_, *items_, kQuoteEmail, send_);
  if (printed.pdf.empty()) return;  // another workstation's print kept the tables (told)
  // Here a file name was returned but the document was not made, so there is nothing to attach and
  // the user is told.
  if (!printed.made) {
    pel2dll::WarningMessage(QuoteNotMadeText(number));
    return;
  }
  const std::string& pdf = printed.pdf;
  using runtime::Array;
  using runtime::Value;
  // A list with one entry, made of the event's text, the client reference and the quote's gross
  // value.
  const Array history{
      Value(Array{Value("Quote No:" + number + " emailed."), Value(Num(header_, "CLIENTREF")), Value(printed.gross)})};
  // The values carry no names and are told apart by position, so their order must stay as it is.
  const Array params{Value(Array{Value(pdf)}),
                     Value("Please See Attached Quotation No:" + number),
                     Value("Quote No:" + number),
                     Value(Array{Value(address)}),
                     Value(peldll::LicenceName()),
                     Value(didodevo::GETEMAILACCOUNT()),
                     Value(history),
                     Value(Array{})};
  QObject* shell = peldll::WindowOwner(static_cast<QObject*>(this));
  auto* w = new didodevo::EMAILSENDGLASSQUOTE(shell, 0, nullptr, params);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  email_ = w;
}

}  // namespace didodevo::clients
