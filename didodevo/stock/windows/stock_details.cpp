/*
 * Shows one stock item in a tabbed window with a header naming it. StockTabs works out which tabs
 * an item gets from its type, its sold-as code and the running application, and CreatePage builds
 * the page belonging to a tab. Pages get at the item through the window, its table stock_, or a
 * key taken from the current row. ApplyButton saves the record first, then posts a changed
 * quantity as a movement, and after adding an item rebuilds the tabs, because the sold-as code is
 * known only from then on.
 */
#include "didodevo/stock/windows/stock_details.h"

#include "peldll/windows/own_record.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "didodevo/stock/windows/stock_attributes.h"
#include "didodevo/stock/windows/stock_components.h"
#include "didodevo/stock/windows/stock_movement_pages.h"
#include "didodevo/stock/windows/pricing_pages.h"
#include "didodevo/stock/stock_movements.h"
#include "didodevo/stock/windows/stock_on_order.h"
#include "didodevo/stock/windows/stock_quantity.h"
#include "didodevo/stock/windows/stock_processing.h"
#include "didodevo/stock/windows/stock_sizes.h"
#include "didodevo/stock/windows/stock_stations.h"
#include "didodevo/stock/windows/stock_template.h"
#include "didodevo/stock/windows/stock_usage_pages.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_state.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

// An application with this ID gets the Attributes tab alone, since StockTabs is then called with
// fullEdition false.
constexpr uint32_t kSelectionEdition = 2048;

// Anything that is not a number reads as 0.
double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// While adding, or without a row, the code is 0. That matches none of the sold-as tests in
// StockTabs, so Stock Sizes cannot appear before the item is saved.
int SoldAs(xbase::DataServer* s, bool adding) {
  return (adding || !s || s->eof()) ? 0 : static_cast<int>(Number(*s, "PRODTYPE"));
}

}  // namespace

// The order of the pushes is the order of the returned tabs. For example, a type 1 item that is
// not templated and is sold as 1 gets 14 tabs in the full edition; sold as 2 it gets 13, because
// Stock Sizes drops out.
std::vector<peldll::TabEntry> StockTabs(int type, int soldAs, bool fullEdition) {
  std::vector<peldll::TabEntry> tabs;
  tabs.push_back({"Attributes", kAttributesPage, "STOCKATTRIBUTES", true});
  if (!fullEdition) return tabs;
  tabs.push_back({"Stations And Production Streams", kStationsPage, "STOCKSTATIONS", true, {}});
  tabs.push_back({"Pricing", kPricingPage, "STOCKPRICING", true});
  // A templated item gets none of the purchase, incoming, quantity, stock take and breakage tabs,
  // but gains Components and Template further down.
  const bool templated = didodevo::settings::ISSTANDARDSTOCKTYPE(type);
  if (!templated) {
    tabs.push_back({"Processing Markups", kProcessingPage, "STOCKPROCESSING", true, {}});
    tabs.push_back({"P.O. - On Order", kOnOrderPage, "STOCKONORDER", false, {2, 4}});
    tabs.push_back({"P.O. - Received", kReceivedPage, "STOCKRECEIVED", false, {2, 4}});
    tabs.push_back({"Stock Movement In", kMoveInPage, "STOCKIN", false, {2, 4}});
    // Types 2 and 3 have this tab whatever they are sold as; other types need sold-as code 4.
    if (type == 2 || type == 3 || soldAs == 4) tabs.push_back({"Quantity", kQuantityPage, "STOCKQUANTITY", true});
    tabs.push_back({"Stock Take", kStockTakePage, "STOCKTAKELIST", false, {2, 4}});
    tabs.push_back({"Breakages", kBreakagesPage, "STOCKBREAK", false, {2, 4, 1}});
  }
  tabs.push_back({"Stock Movement Out", kMoveOutPage, "STOCKOUT", false, {2, 4}});
  // Types 1, 4 and 5 share the usage and batch tabs. Stock Sizes also depends on the sold-as code,
  // so it is tested separately.
  const bool sheetLike = type == 1 || type == 4 || type == 5;
  if (sheetLike && (soldAs == 1 || soldAs == 3)) {
    tabs.push_back({"Stock Sizes", kSizesPage, "STOCKSIZELIST", false, {2, 1, 4, 29, 310}});
  }
  if (sheetLike) {
    tabs.push_back({"Usage - Items To Be Cut", kBookedPage, "STOCKTAKEBOOKED", false, {2, 4}});
    tabs.push_back({"Usage - Items Cut", kUsedPage, "STOCKTAKEUSED", false, {2, 4}});
    tabs.push_back({"Re Batches", kRebatchPage, "STOCKREBATCH", false, {2, 4}});
  }
  if (type == 3 || templated) tabs.push_back({"Components", kComponentsPage, "STOCKCOMPONENTS", false, {2, 1, 9, 4}});
  if (templated) tabs.push_back({"Template", kTemplatePage, "STOCKTEMPLATE", true, {}});
  if (type == 2 || type == 3) tabs.push_back({"Levels", kLevelsPage, "STOCKLEVELSS", false, {4}});
  return tabs;
}

// The window works on the table OwnRecordTable makes from the caller's, and stock_ is fetched back
// from the base class once that has it. type_ is the type the window was opened with, which need
// not equal the TYPE stored in the record.
STOCKDETAILS::STOCKDETAILS(QObject* owner, std::shared_ptr<didodevo::STOCK> stock, bool adding, int page, int type,
                           peldll::BBROWSERCOLORBASE* callerBrowser)
    : TabDataWindow(owner, peldll::OwnRecordTable(stock), {adding, page}, callerBrowser),
      stock_(OwnTable<didodevo::STOCK>()),
      type_(type) {
  setObjectName("STOCKDETAILS");
  setWindowTitle("Stock Details");
  SetCaption("Stock Details");
  auto* header = new QGridLayout;
  header->addWidget(new peldll::PelFixedText(this, "Stock:"), 0, 0);
  mTHICK = new peldll::PelFixedTextBR(this);
  mTHICK->setObjectName("MTHICK");
  header->addWidget(mTHICK, 0, 1);
  mPRODUCT = new peldll::PelFixedTextBL(this);
  mPRODUCT->setObjectName("MPRODUCT");
  header->addWidget(mPRODUCT, 0, 2);
  header->addWidget(new peldll::PelFixedText(this, "Stock Ref:"), 0, 3);
  mREFERENCE = new peldll::PelFixedTextBL(this);
  mREFERENCE->setObjectName("MREFERENCE");
  header->addWidget(mREFERENCE, 0, 4);
  toughLabel = new peldll::PelFixedText(this, "Toughened Name:");
  header->addWidget(toughLabel, 1, 0, 1, 2);
  mTOUGHNAME = new peldll::PelFixedTextBL(this);
  mTOUGHNAME->setObjectName("MTOUGHNAME");
  header->addWidget(mTOUGHNAME, 1, 2);
  header->setColumnStretch(2, 1);
  header->setColumnStretch(4, 1);
  // Index 0 puts the header above whatever the base class has already laid out. The cast gives
  // null for a layout of another kind, and the header is then not inserted.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);

  const bool full = peldll::ApplicationID() != kSelectionEdition;
  SetATab(StockTabs(type, SoldAs(stock_.get(), adding), full), true);
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);
  // The item's own type decides which header texts it has.
  const int itemType = (adding || stock_->eof()) ? type : static_cast<int>(Number(*stock_, "TYPE"));
  // The two tests are independent: type 1 shows thickness and toughened name, type 4 shows only
  // the thickness, and type 3 shows neither.
  if (itemType == 2 || itemType == 3 || itemType == 6) mTHICK->hide();
  if (itemType != 1 && itemType != 5) {
    toughLabel->hide();
    mTOUGHNAME->hide();
  }
  GetData();
}

// Pages that show the item itself are created through PageOf(this), while the list pages take the
// window as owner and mostly bring rows selected by ItemKey or ItemRef. An unknown id gives
// nullptr.
peldll::PelDataWindow* STOCKDETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case kAttributesPage:
      return new STOCKATTRIBUTES(peldll::PageOf(this), ACTION, type_);
    case kPricingPage:
      // The pricing page is obtained by request instead of being constructed here; without an
      // answer the result is nullptr, as for an unknown id.
      return gui::Services::shell().ask(kStockPricingPage, peldll::PageOf(this)).value_or(nullptr);
    case kQuantityPage:
      return new STOCKQUANTITY(peldll::PageOf(this), ACTION);
    case kSizesPage:
      return new STOCKSIZELIST(this, *stock_, type_);
    case kProcessingPage:
      return new STOCKPROCESSING(peldll::PageOf(this));
    case kTemplatePage:
      return new STOCKTEMPLATE(peldll::PageOf(this));
    case kStationsPage:
      return new STOCKSTATIONS(peldll::PageOf(this));
    case kMoveInPage:
      return new STOCKIN(this, MovementsOf("STOCKIN", ItemKey()), ItemType(), true);
    case kMoveOutPage:
      return new STOCKOUT(this, MovementsOf("STOCKOUT", ItemKey()), ItemType(), true);
    case kStockTakePage:
      return new STOCKTAKELIST(this, MovementsOf("STOCKTAKE", ItemKey()), ItemType(), true);
    case kBreakagesPage:
      return new STOCKBREAK(this, MovementsOf("BREAKAGES", ItemKey()), ItemType(), true, 0);
    case kOnOrderPage:
      return new STOCKONORDER(this, PurchaseLinesOf("stockonorder", ItemKey()));
    case kReceivedPage:
      return new STOCKRECEIVED(this, PurchaseLinesOf("stockreceived", ItemKey()));
    case kLevelsPage:
      return new STOCKLEVELS(this, LevelsOf("STOCK", ItemKey()));
    case kComponentsPage:
      // The page keeps a reference to the table behind stock_, so it must not outlive this window.
      return new STOCKCOMPONENTS(this, *stock_, ComponentsOf(ItemRef()));
    case kUsedPage:
      return new STOCKUSED(this, ItemRef());
    case kBookedPage:
      return new STOCKBOOKED(this, ItemRef());
    case kRebatchPage:
      return new STOCKREBATCH(this, RebatchesOf(ItemRef()));
    default:
      return nullptr;
  }
}

// The number is padded on the left to 4 characters: reference 57 becomes two spaces followed by
// 57. Do not trim it, as the padding is part of the key.
std::string STOCKDETAILS::ItemKey() const { return runtime::Str(ItemRef(), 4); }

// Without a row the reference is 0, so the list pages are still created, only for reference 0.
double STOCKDETAILS::ItemRef() const {
  xbase::DataServer* s = server();
  return (!s || s->eof()) ? 0 : Number(*s, "PRODUCTREF");
}

// The stored type wins over the one the window was opened with; type_ serves only when there is no
// row to read.
int STOCKDETAILS::ItemType() const {
  xbase::DataServer* s = server();
  return (!s || s->eof()) ? type_ : static_cast<int>(Number(*s, "TYPE"));
}

void STOCKDETAILS::OfferAllTabs() {
  // The copy has to be taken before SetATab replaces aTabs, because the old entries hold the pages
  // already made.
  std::vector<peldll::TabEntry> before = aTabs;
  SetATab(StockTabs(type_, SoldAs(server(), false), peldll::ApplicationID() != kSelectionEdition), true);
  // The pages already made keep what they show and the user typed.
  for (peldll::TabEntry& e : aTabs) {
    // Entries are matched by id, not by position, since the new list may have tabs in between:
    // once an item is sold as 1, Stock Sizes moves in ahead of the usage tabs.
    for (const peldll::TabEntry& old : before) {
      if (old.id != e.id) continue;
      e.created = old.created;
      e.page = old.page;
      e.inControl = old.inControl;
    }
  }
  // A tab that was in the control but is not in the new list is taken out of it.
  for (const peldll::TabEntry& old : before) {
    if (old.inControl && entryOfId(old.id) == nullptr) oTabControl->DeleteTab(old.symbol);
  }
  AddDummies();
}

// SelectTab takes no argument, so the wanted page is put into SETTAB before the call.
void STOCKDETAILS::ShowPage(int page) {
  SETTAB = page;
  SelectTab();
}

// Fills only the header. While adding, or without a row, the texts are cleared so that they cannot
// go on showing an earlier item.
void STOCKDETAILS::GetData() {
  if (ACTION || !server() || server()->eof()) {
    for (QLabel* l : {static_cast<QLabel*>(mTHICK), static_cast<QLabel*>(mPRODUCT), static_cast<QLabel*>(mTOUGHNAME),
                      static_cast<QLabel*>(mREFERENCE)}) {
      l->clear();
    }
    return;
  }
  xbase::DataServer& s = *server();
  // Str pads to 5 characters with 2 decimals and AllTrim removes the padding, so a thickness of 6
  // shows as 6.00.
  mTHICK->setText(QString::fromStdString(runtime::AllTrim(runtime::Str(Number(s, "THICK"), 5, 2))));
  mPRODUCT->setText(QString::fromStdString(runtime::Trim(s.fieldGet("PRODUCT").text())));
  mTOUGHNAME->setText(QString::fromStdString(runtime::Trim(s.fieldGet("TOUGHNAME").text())));
  mREFERENCE->setText(QString::fromStdString(runtime::AllTrim(runtime::Str(Number(s, "PRODUCTREF"), 4))));
}

// Whether an item is being added and whether its quantity changed are both noted before the base
// class saves, because the steps after the save depend on how things stood before it.
bool STOCKDETAILS::ApplyButton() {
  const bool adding = ACTION;
  // The result is null when the Quantity page has not been made or the item has no such tab, and
  // then no movement is posted.
  auto* quantity = qobject_cast<STOCKQUANTITY*>(pageOfId(kQuantityPage));
  const bool posting = quantity && quantity->QuantityChanged();
  const double onHand = posting ? quantity->Quantity() : 0;
  if (!TabDataWindow::ApplyButton()) return false;
  if (posting) {
    // The quantity on hand changes with a movement that records it.
    didodevo::STOCK saved;
    // The reference is read from a fresh STOCK placed on the record just saved.
    if (!saved.goTo(loadedRecord()) || !AdjustItemQuantity(Number(saved, "PRODUCTREF"), onHand)) return false;
    quantity->QuantityShown(onHand);
  }
  // The new item is now edited: its other pages are offered, chosen by
  // what it was saved as (its sold-as unit was unknown while adding).
  if (adding) OfferAllTabs();
  // Brings the header up to date with a name, thickness or reference changed by this save.
  GetData();
  if (server() && !server()->eof()) {
    // The value is read as a logical only after isLogic confirms that it is one. The warning does
    // not undo or refuse the save; the method still returns true.
    const runtime::Value optimise = server()->fieldGet("OPTIMISE");
    if (optimise.isLogic() && optimise.logic() && Number(*server(), "STATIONREF") == 0) {
      pel2dll::WarningMessage(
          "Optimise Has Been Checked But No Cutting Station Assigned.  See Stations And Production Streams Tab");
    }
  }
  return true;
}

}  // namespace didodevo::stock
