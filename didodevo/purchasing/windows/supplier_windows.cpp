/*
 * Drives the creditor list and the tabbed window it opens, and carries out the list's web requests
 * and deletions. The list keeps one creditor table whose current record is what nearly each
 * command acts on, so commands first test for end of file. A details window works on a table
 * object of its own, makes its pages through CreatePage and fills its heading again after each
 * successful Apply. Downloads go in stages: ask the supplier, stage the reply, show a summary,
 * merge once confirmed, then tell the result. The stock download ends by starting the services
 * download.
 */
#include "didodevo/purchasing/windows/supplier_windows.h"

#include "peldll/windows/own_record.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <functional>
#include <optional>

#include "didodevo/data/column_number.h"
#include "didodevo/purchasing/supplier_download.h"
#include "didodevo/purchasing/windows/web_request_progress.h"
#include "didodevo/business/check_security.h"
#include "didodevo/stock/windows/stock_browsers.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/purchasing/supplier_rules.h"
#include "didodevo/purchasing/supplier_web.h"
#include "didodevo/settings/windows/date_asker.h"
#include "didodevo/purchasing/windows/supplier_pages.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/app_state.h"
#include "peldll/app/decision.h"
#include "peldll/app/progress.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

// Asks the supplier behind the stoppable progress bar; a failure is told
// and gives nothing.
std::optional<SupplierWebReply> Asked(QWidget* owner, const std::function<SupplierWebReply()>& ask) {
  SupplierWebReply r;
  {
    // The bar lives only in this inner block, so it is gone from the screen before a warning box
    // is shown.
    WebRequestProgress progress(owner);
    r = ask();
  }
  if (r.ok) return r;
  pel2dll::WarningMessage(r.error);
  return std::nullopt;
}

// The bar of a download's merge over the main window: 1 to 200, a step a
// record (full past 200), Abort stopping it between records.
class DownloadProgress {
 public:
  DownloadProgress(QWidget* owner, const std::string& text)
      : bar_(qobject_cast<QWidget*>(peldll::WindowOwner(owner)), 1, 200, text) {
    bar_.Show();
  }
  // The returned function holds a pointer to this object, so it must not be called after the
  // DownloadProgress has gone. Both merges use it up inside the block that declares the progress.
  std::function<bool()> step() {
    return [this] { return bar_.Advance(); };
  }

 private:
  peldll::Progress bar_;
};

// Whether the reply's account status admits this supplier's account.
bool AccountServed(const SupplierWebReply& r, xbase::DataServer& supplier) {
  // Xbase character fields are padded with blanks, so the name and telephone are trimmed before
  // they are passed on.
  return CORVANSUPPLIERACCESSOK(WebValue(r.pairs, "G072"), runtime::AllTrim(supplier.fieldGet("SUPPNAME").text()),
                                runtime::AllTrim(supplier.fieldGet("PHONE").text()));
}

// A download request for the supplier's own number of us.
std::string DownloadRequest(const char* action, xbase::DataServer& supplier) {
  // EXTREF is read as a number and goes out as text in the single parameter G006.
  return SupplierParameterRequest(action, {{"G006", runtime::NTrim(Num(supplier, "EXTREF"))}});
}

// Fills one tab entry. The id is what CreatePage later switches on; save is true here for the
// pages that override SaveData and false for the browse lists.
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

// --- SUPPLIERDETAILS

SUPPLIERDETAILS::SUPPLIERDETAILS(QObject* owner, std::shared_ptr<peldll::Supplier> suppliers, bool adding, int page,
                                 peldll::BBROWSERCOLORBASE* callerGrid)
    : TabDataWindow(owner, peldll::OwnRecordTable(suppliers), {adding, page}, callerGrid),
      suppliers_(OwnTable<peldll::Supplier>()) {
  // The base class is built first, on the table from OwnRecordTable, and only then can suppliers_
  // fetch that same table through OwnTable. Moving the record in this window therefore does not go
  // through the list's own object.
  setObjectName("SUPPLIERDETAILS");
  setWindowTitle("Creditor's Details");
  SetCaption("Creditor's Details");
  auto* header = new QGridLayout;
  const auto value = [this](const char* name) {
    auto* v = new peldll::PelFixedTextBL(this);
    v->setObjectName(name);
    return v;
  };
  header->addWidget(new peldll::PelFixedText(this, "Creditor:"), 0, 0);
  header->addWidget(MSUPPLIER = value("MSUPPLIER"), 0, 1, 1, 3);
  header->addWidget(new peldll::PelFixedText(this, "Key Contact:"), 1, 0);
  header->addWidget(MKEYCON = value("MKEYCON"), 1, 1, 1, 3);
  header->addWidget(new peldll::PelFixedText(this, "Telephone:"), 2, 0);
  header->addWidget(MPHONE = value("MPHONE"), 2, 1);
  header->addWidget(new peldll::PelFixedText(this, "Fax:"), 2, 2);
  header->addWidget(MFAX = value("MFAX"), 2, 3);
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);
  // Index 0 puts the heading above what the layout already holds. The labels keep this window as
  // parent, which is what frees them.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);

  // The selection edition keeps its creditors' details only.
  std::vector<peldll::TabEntry> tabs = {Tab("Details", kSupplierDetailsPage, "SUPPLIERFORM", true, {})};
  if (peldll::ApplicationID() != 2048) {
    // The tabs are not added in the order of their ids (1, 3, 4, 5, 6, 9, 2, 10), so a page must
    // be found by its id and not by its position.
    tabs.push_back(Tab("Purchase Orders", kSupplierOrdersPage, "SUPPLIERPOLIST", false, {1, 2, 4, 49}));
    tabs.push_back(Tab("All P/O Items", kSupplierAllItemsPage, "SUPPLIERPOITEM", false, {1, 2, 4, 48}));
    tabs.push_back(Tab("Stock Items", kSupplierStockItemsPage, "SUPPLIERPOITEMSTOCK", false, {2, 4, 48}));
    tabs.push_back(Tab("Stock Items On Order", kSupplierStockOnOrderPage, "SUPPLIERPOITEMSND", false, {1, 2, 4, 48}));
    tabs.push_back(Tab("All P/O Items On Order", kSupplierItemsOnOrderPage, "SUPPLIERPOITEMIND", false, {1, 2, 4, 48}));
    tabs.push_back(Tab("Notes", kSupplierNotesPage, "SUPPLIERNOTES", true, {}));
    tabs.push_back(Tab("Web Access", kSupplierWebPage, "SUPPLIERWEBFORM", true, {}));
  }
  SetATab(std::move(tabs), true);
  // Called here and again from ApplyButton, once a new creditor has been stored and the remaining
  // tabs can be offered.
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);
  resize(900, 560);
  GetData();
}

// The list pages hold a plain reference to the table in suppliers_. Left to Qt, child widgets
// would be deleted in the base destructor, after suppliers_ has been released, so they are deleted
// here first. A page that was never made is null, and deleting null does nothing.
SUPPLIERDETAILS::~SUPPLIERDETAILS() {
  // The pages let go of the table before it may close.
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

// The four item tabs share one class and differ only in the id handed to it, which chooses the
// selection. An id with no page gives nullptr.
peldll::PelDataWindow* SUPPLIERDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kSupplierDetailsPage:
      return new SUPPLIERFORM(peldll::PageOf(this), ACTION);
    case kSupplierNotesPage:
      return new SUPPLIERNOTES(peldll::PageOf(this));
    case kSupplierWebPage:
      return new SUPPLIERWEBFORM(peldll::PageOf(this));
    case kSupplierOrdersPage:
      return new SUPPLIERPOLIST(this, *suppliers_);
    case kSupplierAllItemsPage:
    case kSupplierStockItemsPage:
    case kSupplierStockOnOrderPage:
    case kSupplierItemsOnOrderPage:
      return new SUPPLIERPOITEM(this, *suppliers_, entry.id);
    default:
      return nullptr;
  }
}

// SelectTab takes no argument and works from SETTAB, so the number has to be set first.
void SUPPLIERDETAILS::ShowPage(int page) {
  SETTAB = page;
  SelectTab();
}

void SUPPLIERDETAILS::GetData() {
  // The labels are null until the constructor has made them.
  if (!MSUPPLIER) return;
  peldll::Supplier& s = *suppliers_;
  // While a creditor is being added, or with no record to read, each heading label is set to empty
  // text and no field is touched.
  const bool on = !ACTION && s.isOpen() && !s.eof();
  const auto text = [&](const char* field) {
    return on ? QString::fromStdString(runtime::AllTrim(s.fieldGet(field).text())) : QString();
  };
  MSUPPLIER->setText(on ? QString::fromStdString(runtime::Proper(runtime::AllTrim(s.fieldGet("SUPPNAME").text())))
                        : QString());
  MKEYCON->setText(text("KEYCON"));
  MPHONE->setText(text("PHONE"));
  MFAX->setText(text("FAX"));
}

bool SUPPLIERDETAILS::ApplyButton() {
  // Read before the base Apply runs, because the test below needs to know whether the window was
  // adding when the button was pressed, not what it is afterwards.
  const bool adding = ACTION;
  if (!TabDataWindow::ApplyButton()) return false;
  // The creditor is on file: every page is offered.
  if (adding) AddDummies();
  GetData();
  return true;
}

// --- SUPPLIERLIST

SUPPLIERLIST::SUPPLIERLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), suppliers_(std::make_shared<didodevo::SUPPLIERBYNAME>()) {
  setObjectName("SUPPLIERLIST");
  setWindowTitle("List of Creditors");
  didodevo::stock::SUPPLIERBROWSER(*oGrid, *suppliers_, {{"SUPPNAME", 0, 1, "sname"}, {"SREFNUM", 0, 2, "ssrefnum"}},
                                   {5});
  // Several rows can be highlighted at once; DeleteRecord works through them all, while the other
  // commands use the current record.
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  suppliers_->goTop();
  oGrid->goTop();
  setAMenu({2, 1, 4, 5});
}

// The grid belongs to the base class and outlives suppliers_, so it is detached from the table
// before that pointer is released.
SUPPLIERLIST::~SUPPLIERLIST() { oGrid->use(nullptr); }

SUPPLIERLIST1288::SUPPLIERLIST1288(QObject* owner) : SUPPLIERLIST(owner) {
  // The base constructor has already set the creditor list's name and title; these replace them.
  setObjectName("SUPPLIERLIST1288");
  setWindowTitle("List of Suppliers");
  setAMenu({2, 1, 4, 5});
}

SUPPLIERDETAILS* SUPPLIERLIST::SHOWDETAILS(int page, bool adding) {
  // Adding is allowed on an empty list, but there must be a current creditor to show one.
  if (!adding && suppliers_->eof()) return nullptr;
  auto* w = new SUPPLIERDETAILS(peldll::WindowOwner(owner()), suppliers_, adding, page, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  // The window deletes itself when closed. last_ is a QPointer and turns null then, so lastDetails
  // never returns a dangling pointer.
  last_ = w;
  return w;
}

void SUPPLIERLIST::PREFERREDSUPPLIER() {
  // With no current creditor the number passed is 0. The message appears only when
  // SetPreferredSupplier reports success.
  const double supplier = suppliers_->eof() ? 0 : Num(*suppliers_, "SREFNUM");
  if (SetPreferredSupplier(supplier)) (void)peldll::SuccesfulMessage("Highlighted\tCreditor\tSet as Stock Supplier");
}

void SUPPLIERLIST::WEBSTATEMENTREQUEST() {
  if (suppliers_->eof()) return;
  const std::optional<runtime::Date> asAt = gui::Services::shell().ask(
      didodevo::settings::kOneDateAsker, qobject_cast<QWidget*>(peldll::WindowOwner(owner())),
      std::string("Select Statement Date"));
  // A cancelled dialog gives no date and an empty entry gives a blank one; neither sends a
  // request.
  if (asAt && !asAt->isBlank()) StatementRequest(*asAt);
}

void SUPPLIERLIST::StatementRequest(runtime::Date asAt) {
  if (suppliers_->eof()) return;
  const auto r = Asked(this, [&] { return RequestSupplierStatement(*suppliers_, asAt); });
  if (!r) return;
  // Only an account the supplier serves gets its statement.
  if (AccountServed(*r, *suppliers_))
    (void)peldll::SuccesfulMessage("Your Statement Will Be Emailed - You Should Receive It Within a Few Seconds");
  oGrid->refresh();
}

// A failed request, an account not served or a reply that cannot be staged ends the whole run,
// services included. Nothing is merged before the staged counts have been confirmed.
void SUPPLIERLIST::WEBDOWNLOADSTOCK() {
  if (suppliers_->eof()) return;
  const std::string request = DownloadRequest("RUVDownLoadStock", *suppliers_);
  const auto r = Asked(this, [&] { return SUPPLIERWEBREQUEST(*suppliers_, request); });
  if (!r || !AccountServed(*r, *suppliers_)) return;
  const StockDownload staged = StageStockDownload(r->pairs);
  if (!staged.ok) {
    pel2dll::WarningMessage(staged.error);
    return;
  }
  auto& ask = pel2dll::CurrentMessageSink();
  // Declining the stock merge skips only the stock; the services are still asked for.
  if (!ask.AskDecision("Download Stock", staged.Summary() + "\n\nConfirm Merge Downloaded Stock?", "Merge", "Cancel")) {
    WEBDOWNLOADSERVICES();
    return;
  }
  // The second question is put only when components would change. With 0 removed and 3 added the
  // sum is 3 and it is asked; with 0 and 0 it is skipped and replace stays false.
  const bool replace = staged.componentsRemoved + staged.componentsAdded > 0 &&
                       ask.AskDecision("Download Stock",
                                       "Replace The Components Of The Downloaded Products (" +
                                           std::to_string(staged.componentsRemoved) + " Removed)?",
                                       "Replace", "Keep");
  MergeResult merged;
  {
    // The block closes the progress bar before the result is told.
    DownloadProgress progress(this, "Downloading Stock - Please wait.....");
    merged = MergeStockDownload(staged, Num(*suppliers_, "SREFNUM"), replace, progress.step());
  }
  std::string told = "Products Merged: " + std::to_string(merged.written);
  for (const std::string& refused : merged.refused) told += "\nNot Merged: " + refused;
  if (merged.stopped) told += "\nDownload Stopped - The Rest Not Merged";
  (void)pel2dll::InfoMessage(told);
  WEBDOWNLOADSERVICES();
  oGrid->refresh();
}

void SUPPLIERLIST::WEBDOWNLOADSERVICES() {
  if (suppliers_->eof()) return;
  const std::string request = DownloadRequest("RUVDownloadService", *suppliers_);
  const auto r = Asked(this, [&] { return SUPPLIERWEBREQUEST(*suppliers_, request); });
  if (!r) return;
  const ServiceDownload staged = StageServiceDownload(r->pairs);
  if (!staged.ok) {
    pel2dll::WarningMessage(staged.error);
    return;
  }
  // With nothing offered and nothing refused it ends without a question. If there are only
  // refusals the summary is still shown.
  if (staged.services.empty() && staged.refused.empty()) return;
  if (!pel2dll::CurrentMessageSink().AskDecision(
          "Download Services", staged.Summary() + "\n\nConfirm Merge Downloaded Services?", "Merge", "Cancel"))
    return;
  MergeResult merged;
  {
    DownloadProgress progress(this, "Downloading Services");
    merged = MergeServiceDownload(staged, progress.step());
  }
  std::string told = "Services Merged: " + std::to_string(merged.written);
  for (const std::string& refused : merged.refused) told += "\nNot Merged: " + refused;
  if (merged.stopped) told += "\nDownload Stopped - The Rest Not Merged";
  (void)pel2dll::InfoMessage(told);
}

void SUPPLIERLIST::DeleteRecord() {
  if (suppliers_->eof()) return;
  if (!didodevo::CHECKSECURITY(didodevo::rights::kPurchaseOrders, true)) return;
  if (!peldll::IfDeleteRecords("Confirm Delete Highlighted Creditor(s)?")) return;
  // With no rows highlighted, the current record is the one deleted. Record numbers are collected
  // first because the loop moves the table's position.
  std::vector<uint32_t> rows = oGrid->selectedRecnos();
  if (rows.empty()) rows.push_back(suppliers_->recNo());
  const uint32_t back = suppliers_->recNo();
  for (uint32_t recno : rows) {
    // A row that can no longer be reached is passed over and the rest still go ahead.
    if (!suppliers_->goTo(recno) || suppliers_->eof()) continue;
    // A purchase order or item left naming a missing creditor shows "n/a".
    const std::string name = runtime::AllTrim(suppliers_->fieldGet("SUPPNAME").text());
    // An empty answer means the creditor was deleted; otherwise it holds the reason, shown after
    // the name, and the loop goes on to the next row.
    if (const std::string why = DeleteSupplier(*suppliers_, recno); !why.empty())
      pel2dll::WarningMessage(name + " - " + why);
  }
  oGrid->selectNone();
  // Returns to the record that was current before the loop. If that one was deleted or cannot be
  // reached, the list goes to the top, so the grid is not refreshed on a deleted record.
  if (!suppliers_->goTo(back) || suppliers_->deleted()) suppliers_->goTop();
  oGrid->refresh();
}

}  // namespace didodevo::purchasing
