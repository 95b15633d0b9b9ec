/*
 * Runs the lists of a client's special prices, for stock and for services, each in a form for
 * prices in force and one for pending prices. SpecialPageView picks the table and ties it to the
 * client's row, and the lists then browse that view without owning it. Editing happens in separate
 * forms on views of their own, which report the saved row back so that the list can move to it and
 * redraw. The pending classes reuse the code of the lists in force through a flag that changes
 * titles, menu groups and the commands allowed.
 */
#include "didodevo/pricing/windows/special_lists.h"

#include <functional>
#include <memory>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/cliservp.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/pricepen.h"
#include "didodevo/pricing/windows/special_price_copy.h"
#include "didodevo/pricing/windows/special_price_import_window.h"
#include "didodevo/pricing/windows/special_price_update.h"
#include "didodevo/pricing/windows/special_service_form.h"
#include "didodevo/pricing/windows/special_stock_form.h"
#include "didodevo/pricing/special_transfer.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

// The colour of highlighted rows (the client windows' "limit exceeded").
constexpr int kHighlightColour = 44;

// Gives 0 when the table is closed, stands past its end or holds no number, so callers get a plain
// number in every case.
double Ref(xbase::DataServer& s) {
  if (!s.isOpen() || s.eof()) return 0;
  const runtime::Value v = s.fieldGet("CLIENTREF");
  return v.isNumber() ? v.number() : 0;
}

// Follows the same rule as Ref, with an empty name in place of 0.
std::string Name(xbase::DataServer& s) {
  if (!s.isOpen() || s.eof()) return {};
  return runtime::AllTrim(s.fieldGet("SEARCHNAME").text());
}

// A column the grid does not have is passed over in silence, so one misspelt field name shows up
// only as a missing caption.
void Caption(peldll::BBROWSERCOLOR& g, const char* field, const char* caption) {
  if (grid::GridColumn* c = g.getColumn(field)) c->setCaption(QString::fromUtf8(caption));
}

// Shows a window the commands opened, when its opener did not.
void Show(QWidget* w) {
  if (w && !w->isVisible()) peldll::ShowChildWindow(w);
}

// Opens a price form on a view of its own (OwnSpecialView): the form writes
// the row it was opened on (or the row it adds) whatever the user does in
// the list meanwhile. A save writes the client's history line with the row
// and hands the saved row to onSaved, which the list uses while it is still
// open.
template <class Form>
Form* OpenPriceForm(QWidget* list, peldll::TableObject& view, bool adding, double client, const std::string& name,
                    const char* historyText, std::function<void(uint32_t)> onSaved) {
  if (!adding && (!view.isOpen() || view.eof())) return nullptr;  // an empty list has no row to edit
  // The form takes ownership of this second view, so moving the list's cursor or closing the list
  // does not disturb an edit in progress.
  std::unique_ptr<peldll::TableObject> own = OwnSpecialView(view);
  if (!own) {
    pel2dll::WarningMessage("Unable To Open The Special Prices - Please Try Again");
    return nullptr;
  }
  auto* form = new Form(peldll::WindowOwner(list), std::move(own), adding, client, name);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // The form writes the line in its save's change, for the client it
  // saves: it may outlive the list (and the client window).
  form->historyText = historyText;
  QPointer<Form> saving(form);
  // The callback is stored inside the form it asks, so it holds a guarded pointer and not a plain
  // one. The number the form passes is ignored; what goes on is the record number of the saved
  // row, or 0 when the form no longer exists.
  form->saved = [saving, onSaved = std::move(onSaved)](double) { onSaved(saving ? saving->savedRecord() : 0); };
  peldll::ShowChildWindow(form);
  return form;
}

}  // namespace

// Returns null when either table is closed, the order cannot be set or the relation fails, so a
// view that is handed out is already tied to the client. The caller owns the view, while the
// relation is set on the client's table, which therefore has to stay open as long as the page is
// in use.
std::unique_ptr<peldll::TableObject> SpecialPageView(SpecialKind kind, bool pending, peldll::TableObject& client) {
  std::unique_ptr<peldll::TableObject> v;
  const char* order = nullptr;
  if (kind == SpecialKind::kStock) {
    if (pending) {
      v = std::make_unique<didodevo::SPECIALPRICEP>();
      order = "prproref";
    } else {
      v = std::make_unique<didodevo::SPECIALPRICEI>();
      order = "PRPROREF";
    }
  } else if (pending) {
    v = std::make_unique<didodevo::SPECIALSERVICEP>();
    order = "cliservs";
  } else {
    v = std::make_unique<didodevo::SPECIALSERVICE>();
    order = "clialpha";
  }
  if (!v->isOpen() || !client.isOpen() || !v->setOrder(order)) return nullptr;
  // The order is set first because the relation looks up its key in the view's active order. The
  // key is the client number padded on the left to six characters: client 42 becomes four spaces
  // and "42", and an order with another width would not match it.
  if (!client.table().setRelation(v->table(), "Str(clientref,6)", true).ok()) return nullptr;
  return v;
}

// Rows whose LABEL1 is filled are highlighted. Two conditions do this: the first covers even
// positions in the order and also passes the grid's alternative colour, the second covers any
// labelled row. A labelled row at position 4 meets both and one at position 3 only the second, so
// the narrower condition stands first.
void SPECIALSTOCKBROWSER(peldll::BBROWSERCOLOR& g, peldll::TableObject& view, int contextGroup) {
  g.use(&view, {"PRODUCT", "PRODUCTREF", "CASES", "PACK", "BLOCK", "SHEETS", "CUT", "LABEL1", "TOUGH1", "LABEL2",
                "TOUGH2", "LABEL3", "TOUGH3", "LABEL4", "TOUGH4", "IGUANN", "IGUTOUGH"});
  const QColor colour = peldll::G4ToColor(kHighlightColour);
  const std::string labelled = ".not. empty(Server:FIELDGET(#label1))";
  g.SetColorCondition(
      {grid::ColorCondition::FromText(view, labelled + " .and. server:orderkeyno%2 = 0", colour, g.GetAlternative()),
       grid::ColorCondition::FromText(view, labelled, colour)});
  // Several captions differ from the names of their fields: PACK is headed "Blocks", BLOCK
  // "Sheets", SHEETS "Sqs Cts" and CUT "Blks Cts". Go by the field name when changing what a
  // column shows.
  const std::pair<const char*, const char*> captions[] = {
      {"PRODUCT", "Stock"},     {"PRODUCTREF", "Ref"}, {"CASES", "Cases"},  {"PACK", "Blocks"},
      {"BLOCK", "Sheets"},      {"SHEETS", "Sqs Cts"}, {"CUT", "Blks Cts"}, {"LABEL1", "Label 1"},
      {"TOUGH1", "$"},          {"LABEL2", "Label 2"}, {"TOUGH2", "$"},     {"LABEL3", "Label 3"},
      {"TOUGH3", "$"},          {"LABEL4", "Label 4"}, {"TOUGH4", "$"},     {"IGUANN", "IGU Ann"},
      {"IGUTOUGH", "IGU Tough"}};
  for (const auto& [field, caption] : captions) Caption(g, field, caption);
  if (grid::GridColumn* c = g.getColumn("PRODUCT")) c->setWidth(300);
  // A band label is short ("Up To 2m"); at its 40 characters four of them
  // would push the IGU prices off a page.
  for (const char* label : {"LABEL1", "LABEL2", "LABEL3", "LABEL4"}) {
    if (grid::GridColumn* c = g.getColumn(label)) c->setWidth(110);
  }
  g.SetWindow({{"PRODUCT", 0, 1, "PRPROREF"}}, {contextGroup}, 1);
}

void SPECIALSERVICEBROWSER(peldll::BBROWSERCOLOR& g, peldll::TableObject& view, int contextGroup) {
  g.use(&view, {"TYPE", "COMMENTS", "COMMENT2"});
  g.SetColorCondition({});
  g.SetWindow({}, {contextGroup}, 0);
}

// --- stock

SPECIALSTOCK::SPECIALSTOCK(QObject* owner, peldll::TableObject& view, peldll::TableObject& client)
    : SPECIALSTOCK(owner, view, client, false) {}

// Both forms of the list are built here. The view and the client are kept as references, so the
// caller must keep them alive longer than the list. The same group number goes to the grid's
// context menu and to the window's menu, which keeps their commands alike.
SPECIALSTOCK::SPECIALSTOCK(QObject* owner, peldll::TableObject& view, peldll::TableObject& client, bool pending)
    : BrowseData(owner), view_(view), client_(client), pending_(pending) {
  setObjectName(pending ? "SPECIALSTOCKPEND" : "SPECIALSTOCK");
  setWindowTitle(pending ? "Special Prices - Stock - Pending" : "Special Prices - Stock");
  const int group = pending ? kPendingStockGroup : kSpecialStockGroup;
  SETKEYBASE();
  SPECIALSTOCKBROWSER(*oGrid, view_, group);
  setAMenu({4, 2, 1, group});
}

// The view belongs to the caller and may outlive this window, so the grid is detached from it
// first.
SPECIALSTOCK::~SPECIALSTOCK() { oGrid->use(nullptr); }

// Read from the client table at each call, so commands act on the client that table stands on now,
// not the one it stood on when the list opened.
double SPECIALSTOCK::ClientRef() const { return Ref(client_); }

// Limits searching to the client's own part of the order. The base is the client number at width
// 6, the same form as the key in SpecialPageView, so client 42 gives four spaces and "42". It is a
// fixed text and does not follow the client table: after a move to another client this has to be
// called again.
void SPECIALSTOCK::SETKEYBASE() {
  oGrid->SearchBaseSet(runtime::Str(ClientRef(), 6, 0));
  oGrid->SearchKeyReSet();
}

SPECIALSTOCKFORM* SPECIALSTOCK::OpenForm(bool adding) {
  // The form can stay open after the list is closed. The callback holds a guarded pointer and does
  // nothing once the list is gone.
  QPointer<SPECIALSTOCK> list(this);
  form_ = OpenPriceForm<SPECIALSTOCKFORM>(this, view_, adding, ClientRef(), Name(client_), kStockHistoryText,
                                          [list](uint32_t saved) {
                                            if (!list) return;
                                            // The list stands on the row saved, a new one too.
                                            if (saved != 0) (void)list->view_.goTo(saved);
                                            list->oGrid->refresh();
                                          });
  return form_;
}

void SPECIALSTOCK::ADDRECORD() { OpenForm(true); }
void SPECIALSTOCK::VIEWFORM() { OpenForm(false); }

// The opener may return null or a window that is already visible; Show handles both, and window_
// keeps whatever came back.
void SPECIALSTOCK::SPECIALPRICEUPDATE() {
  QWidget* w = OpenClientSpecialStockUpdate(peldll::WindowOwner(this), view_);
  Show(w);
  window_ = w;
}

void SPECIALSTOCK::SPECIALPRICECOPY() {
  if (pending_) return;  // the copy is of the prices in force
  auto* w = new CLIENTSPECIALPRICECOPY(peldll::WindowOwner(this), view_, ClientRef(), Name(client_));
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  window_ = w;
}

void SPECIALSTOCK::SPECIALPRICEIMPORT() {
  if (pending_) return;  // the import writes the prices in force
  auto* w = new SPECIALSTOCKCSVIMPORT(peldll::WindowOwner(this), ClientRef());
  w->setAttribute(Qt::WA_DeleteOnClose);
  // The import window stays open beside the list and may outlast it, so its callback checks the
  // list before redrawing.
  QPointer<SPECIALSTOCK> list(this);
  w->saved = [list] {
    if (list) list->oGrid->refresh();
  };
  w->show();
  window_ = w;
}

// The client number is taken at the moment of the command, and the transfer works on the tables
// for that client, not through this list's view. The grid is redrawn whatever the transfer
// returns.
void SPECIALSTOCK::TRANSFERPRICE(bool toPending) {
  (void)TransferSpecialPrices(SpecialKind::kStock, toPending ? TransferWay::kToPending : TransferWay::kToLive,
                              ClientRef());
  oGrid->refresh();
}

// The pending list inherits this command, and its prices are pending already, so there it does
// nothing.
void SPECIALSTOCK::SPECIALPRICETRANSFERPENDING() {
  if (pending_) return;
  TRANSFERPRICE(true);
}

SPECIALSTOCKPEND::SPECIALSTOCKPEND(QObject* owner, peldll::TableObject& view, peldll::TableObject& client)
    : SPECIALSTOCK(owner, view, client, true) {}

// The opposite direction, from pending to in force. It needs no test of the flag because only the
// pending class declares it.
void SPECIALSTOCKPEND::SPECIALPRICETRANSFER() { TRANSFERPRICE(false); }

// --- services

SPECIALSERVICELIST::SPECIALSERVICELIST(QObject* owner, peldll::TableObject& view, peldll::TableObject& client)
    : SPECIALSERVICELIST(owner, view, client, false) {}

// Built like the stock list, with the same lifetime rule for the view and the client, but without
// a search base: SETKEYBASE has no counterpart here.
SPECIALSERVICELIST::SPECIALSERVICELIST(QObject* owner, peldll::TableObject& view, peldll::TableObject& client,
                                       bool pending)
    : BrowseData(owner), view_(view), client_(client), pending_(pending) {
  setObjectName(pending ? "SPECIALSERVICEPEND" : "SPECIALSERVICELIST");
  setWindowTitle(pending ? "Special Prices - Services - Pending" : "Special Prices - Services");
  const int group = pending ? kPendingServiceGroup : kSpecialServiceGroup;
  SPECIALSERVICEBROWSER(*oGrid, view_, group);
  setAMenu({4, 2, 1, group});
}

// Detaches the grid from a view this window does not own, as the stock list does.
SPECIALSERVICELIST::~SPECIALSERVICELIST() { oGrid->use(nullptr); }

double SPECIALSERVICELIST::ClientRef() const { return Ref(client_); }

SPECIALSERVICEFORM* SPECIALSERVICELIST::OpenForm(bool adding) {
  QPointer<SPECIALSERVICELIST> list(this);
  // Shares its opening steps with the stock list through the template; only the form class and the
  // history text differ. An empty list gives null when editing, and form_ is then null too.
  form_ = OpenPriceForm<SPECIALSERVICEFORM>(this, view_, adding, ClientRef(), Name(client_), kServiceHistoryText,
                                            [list](uint32_t saved) {
                                              if (!list) return;
                                              // The list stands on the row saved, a new one too.
                                              if (saved != 0) (void)list->view_.goTo(saved);
                                              list->oGrid->refresh();
                                            });
  return form_;
}

void SPECIALSERVICELIST::ADDRECORD() { OpenForm(true); }
void SPECIALSERVICELIST::VIEWFORM() { OpenForm(false); }

void SPECIALSERVICELIST::SPECIALPRICEUPDATE() {
  QWidget* w = OpenClientSpecialServiceUpdate(peldll::WindowOwner(this), view_);
  Show(w);
  window_ = w;
}

void SPECIALSERVICELIST::SPECIALPRICECOPY() {
  // The pending list inherits the command, but copying is offered for the prices in force only.
  if (pending_) return;
  auto* w = new CLIENTSPECIALSERVICECOPY(peldll::WindowOwner(this), view_, ClientRef(), Name(client_));
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  window_ = w;
}

// Same course as in the stock list; the kind passed on selects the service prices.
void SPECIALSERVICELIST::TRANSFERPRICE(bool toPending) {
  (void)TransferSpecialPrices(SpecialKind::kService, toPending ? TransferWay::kToPending : TransferWay::kToLive,
                              ClientRef());
  oGrid->refresh();
}

void SPECIALSERVICELIST::SPECIALPRICETRANSFERPENDING() {
  // Has no effect on the pending list, whose rows are already where this would send them.
  if (pending_) return;
  TRANSFERPRICE(true);
}

SPECIALSERVICEPEND::SPECIALSERVICEPEND(QObject* owner, peldll::TableObject& view, peldll::TableObject& client)
    : SPECIALSERVICELIST(owner, view, client, true) {}

// Puts the client's pending service prices in force, through the same method that sends them the
// other way.
void SPECIALSERVICEPEND::SPECIALPRICETRANSFER() { TRANSFERPRICE(false); }

}  // namespace didodevo::pricing
