/*
 * Shows the stock items of one type in a grid and carries out the actions on them: opening
 * details, adding, finding, deleting and flagging. One shared stock object feeds the grid and is
 * passed to the details windows, so moving its cursor changes the current item for the list.
 * Actions on several items therefore collect the record numbers first, visit each record in turn,
 * and finally reposition the cursor and refresh the grid.
 */
#include "didodevo/stock/windows/stock_list.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/stock/windows/stock_browsers.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/headoffice/windows/head_office_add.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/stock_use.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/decision.h"
#include "peldll/app/shell_window.h"
#include "peldll/codetables/string_locate.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

// A type missing from the list gives an empty name, and the window title then ends after "Stock
// List - ".
std::string StockListTypeName(int type) {
  for (const didodevo::settings::CodePair& p : didodevo::settings::ASTOCKTYPES(true)) {
    if (p.code == type) return p.text;
  }
  return {};
}

std::vector<int> StockListGroups(int type) {
  switch (type) {
    case 2:
      return {3, 1, 4, 29};
    case 3:
    case 6:
      return {3, 1, 8, 4, 29};
    default:
      return {3, 1, 7, 4};
  }
}

// Type 5 differs from the others in two ways that belong together: it uses the order "pttype2" and
// sets no search base, because that order's key does not start with the type.
STOCKLISTS::STOCKLISTS(QObject* owner, int type)
    : BrowseData(owner, nullptr, {}), type_(type), stock_(std::make_shared<didodevo::ISTOCKS>(type)) {
  setObjectName("STOCKLISTS");
  setWindowTitle(QString::fromStdString("Stock List - " + StockListTypeName(type)));
  if (type != 5) SETKEYBASE();
  const std::string order = type == 5 ? "pttype2" : "pttype";
  const int context = type == 6 ? 8 : 7;
  STOCKBROWSER(*oGrid, *stock_, type, true, {{"PRODUCT", 0, 1, order}}, {context});
  setAMenu(StockListGroups(type));
}

// The derived part, with its hold on the stock object, is destroyed before the base class. The
// grid is detached first so that it does not keep pointing at a table that may be gone.
STOCKLISTS::~STOCKLISTS() { oGrid->use(nullptr); }

// The type is written two characters wide to match the start of the index key, so type 3 becomes "
// 3". Typed searches then stay among the items of this type.
void STOCKLISTS::SETKEYBASE() {
  oGrid->SearchBaseSet(runtime::Str(type_, 2));
  oGrid->SearchKeyReSet();
}

STOCKDETAILS* STOCKLISTS::SHOWDETAILS(int page, bool adding) {
  // Without a current item there is nothing to show and the result is null. Adding needs no
  // current item, so it works on an empty list too.
  if (!adding && (!stock_ || stock_->eof())) return nullptr;
  auto* w = new STOCKDETAILS(peldll::WindowOwner(owner()), stock_, adding, page, type_, oGrid);
  // The window deletes itself when closed. last_ is a QPointer, so it turns null then instead of
  // dangling.
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void STOCKLISTS::ADDRECORD() {
  if (!didodevo::GETHEADOFFICE()) {
    SHOWDETAILS(kAttributesPage, true);
    return;
  }
  didodevo::headoffice::STOCKHEADOFFICE add(peldll::WindowOwner(owner()), oGrid);
  add.exec();
  // Details open only when the dialog reports a positive RESULT; otherwise the list is left as it
  // was.
  if (add.RESULT > 0) VIEWFORM();
}

void STOCKLISTS::LOCATE() {
  peldll::StringLocate find(this, {runtime::Value(std::string("Find a Stock Item")),
                                   runtime::Value(std::string("Enter Name of Stock Item to Find...")),
                                   runtime::Value(std::string()), runtime::Value(std::string())});
  find.exec();
  if (find.Result()) LocateName(find.TString());
}

void STOCKLISTS::LocateName(const std::string& text) {
  // The Tough Sheets order has no type in its key: the name alone.
  const std::string key = (type_ == 5 ? std::string() : runtime::Str(type_, 2)) + runtime::Upper(text);
  (void)stock_->seek(runtime::Value(key), true);
  oGrid->refresh();
}

// Returns a copied list of record numbers, so callers may move the cursor while they walk through
// it. It is empty when nothing is highlighted and there is no current item.
std::vector<uint32_t> STOCKLISTS::Highlighted() const {
  std::vector<uint32_t> recnos = oGrid->selectedRecnos();
  if (recnos.empty() && !stock_->eof()) recnos.push_back(stock_->recNo());
  return recnos;
}

void STOCKLISTS::DeleteRecord() {
  if (!stock_ || stock_->eof()) return;
  if (!peldll::IfDeleteRecords("Confirm Delete Highlighted Item(s)?")) return;
  const uint32_t back = stock_->recNo();
  for (uint32_t recno : Highlighted()) {
    if (!stock_->goTo(recno) || stock_->eof()) continue;
    // The message is kept outside the inner block so that the lock has been released by the time
    // the warning is shown. Otherwise the record would stay locked while the user reads it.
    std::string inUse;
    {
      pel2dll::RecordEdit edit(*stock_, pel2dll::EditMode::kLock);
      // An item that cannot be locked is skipped and the loop goes on with the next.
      if (!edit) continue;
      // Nothing may be left naming a missing item: every table is asked,
      // with the row held.
      const StockUse use = StockInUse(Number(*stock_, "PRODUCTREF"));
      // An empty file name means that no table uses the item, and only then is it deleted.
      if (use.file.empty()) {
        if (edit.deleteRecord()) (void)edit.commit(xbase::kNotifyDelete);
        continue;
      }
      inUse = StockInUseMessage(stock_->STOCKDISPLAY(), use);
    }
    pel2dll::WarningMessage(inUse);
  }
  // Returns to the row that was current before the loop, or to the first row if that one was
  // deleted or can no longer be reached.
  if (!stock_->goTo(back) || stock_->deleted()) stock_->goTop();
  oGrid->refresh();
}

void STOCKLISTS::SetFlag(const std::string& field, bool value) {
  for (uint32_t recno : Highlighted()) {
    if (!stock_->goTo(recno) || stock_->eof()) continue;
    pel2dll::RecordEdit edit(*stock_, pel2dll::EditMode::kLock);
    // The change is committed only if the lock was obtained and the field accepted the value.
    if (edit && edit.put(field, runtime::Value(value))) (void)edit.commit(xbase::kNotifyRecordChange);
  }
  stock_->goTop();
  oGrid->refresh();
}

void STOCKLISTS::INACTIVEON() {
  if (peldll::IfDecision("Flag For Inactive", "Confirm Flag Inactive Highlighted Item(s)?")) SetFlag("INACTIVE", true);
}

void STOCKLISTS::INACTIVEOFF() {
  if (peldll::IfDecision("Flag For Active", "Confirm Flag Active Highlighted Item(s)?")) SetFlag("INACTIVE", false);
}

void STOCKLISTS::OPTIMISEON() {
  if (peldll::IfDecision("Flag For Optimisation", "Confirm Flag For Optimisation Highlighted Item(s)?")) {
    SetFlag("OPTIMISE", true);
  }
}

}  // namespace didodevo::stock
