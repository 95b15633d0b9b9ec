#include "didodevo/clients/windows/client_details.h"

#include "peldll/windows/own_record.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QGridLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/clients/windows/client_documents.h"
#include "didodevo/clients/windows/client_form.h"
#include "didodevo/clients/windows/client_form_acc.h"
#include "didodevo/clients/windows/client_lists.h"
#include "didodevo/clients/windows/client_quotes.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/clients/windows/client_other_pages.h"
#include "didodevo/clients/client_rules.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/clients/windows/client_sales_analysis.h"
#include "didodevo/data/services/cservice.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/stock/cli_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/client_code_lists.h"
#include "didodevo/pricing/client_codes.h"
#include "didodevo/pricing/windows/price_list_departments.h"
#include "didodevo/pricing/windows/special_lists.h"
#include "didodevo/pricing/windows/special_service_form.h"
#include "didodevo/pricing/windows/special_stock_form.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

bool ClientPageBuilt(int id) {
  switch (id) {
    case kTabAddress:
    case kTabAccount:
    case kTabSpecialStock:
    case kTabSpecialService:
    case kTabPendingStock:
    case kTabPendingService:
    case kTabStockCodes:
    case kTabServiceCodes:
    case kTabStockItems:
    case kTabDepartments:
    case kTabNotes:
    case kTabCheckList:
    case kTabHistory:
    case kTabMarkups:
    case kTabOrders:
    case kTabOrdersReady:
    case kTabNcrs:
    case kTabContacts:
    case kTabFiles:
    case kTabPayments:
    case kTabQuotes:
    case kTabContracts:
    case kTabSalesAnalysis:
    case kTabDocuments:
      return true;
    default:
      return false;
  }
}

namespace {

std::vector<peldll::TabEntry> Entries(int module) {
  std::vector<peldll::TabEntry> entries;
  const bool pending = didodevo::CHECKSECURITY(didodevo::rights::kSpecialPricePendingTabs, false);
  for (const ClientTabSpec& t : ClientTabList(module, pending, didodevo::DOCSTOREON())) {
    if (!ClientPageBuilt(t.id)) continue;
    peldll::TabEntry e;
    e.caption = t.caption;
    e.id = t.id;
    e.symbol = t.symbol;
    e.save = t.save;
    e.menu = t.menu;
    entries.push_back(std::move(e));
  }
  return entries;
}

QString Words(const std::string& text) { return QString::fromStdString(runtime::Proper(runtime::Trim(text))); }

}  // namespace

CLIENTDETAILS::CLIENTDETAILS(QObject* owner, std::shared_ptr<didodevo::CLIENTPARENT> client, bool newClient, int tab,
                             peldll::BBROWSERCOLORBASE* callerBrowser)
    : TabDataWindow(owner, peldll::OwnRecordTable(client), {newClient, tab}, callerBrowser),
      client_(OwnTable<didodevo::CLIENTPARENT>()) {
  setWindowTitle("Client Details");
  SetCaption("Client Details");
  auto* header = new QGridLayout;
  header->addWidget(new peldll::PelFixedText(this, "Client:"), 0, 0);
  nameLabel = new peldll::PelFixedTextBL(this);
  nameLabel->setObjectName("MNAMELABEL");
  header->addWidget(nameLabel, 0, 1);
  header->addWidget(new peldll::PelFixedText(this, "Suburb:"), 1, 0);
  suburbLabel = new peldll::PelFixedTextBL(this);
  suburbLabel->setObjectName("MSUBURBLABEL");
  header->addWidget(suburbLabel, 1, 1);
  phoneLabel = new peldll::PelFixedTextBL(this);
  phoneLabel->setObjectName("MPHONE");
  header->addWidget(phoneLabel, 1, 2);
  header->setColumnStretch(1, 1);
  header->setColumnStretch(2, 1);
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);
  const int module = peldll::ModuleID();
  SetATab(Entries(module), true);
  AddDummies();
  PostInit();
  // Clients are not changed from Order Entry or Quotes; one added there is saved.
  if (module == kModuleOrderEntry || module == kModuleQuotes) SaveNothingHere();
  saveExitButton()->setDefault(true);
  // The account page's three columns of options need the room: the window
  // opens at it where the screen has it, and its pages scroll where not.
  resize(1180, 760);
  // Files dropped on the Files Attached page are filed under the client.
  setAcceptDrops(true);
  GetData();
}

CLIENTDETAILS::~CLIENTDETAILS() {
  // The pages let go of their views before the views close.
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

peldll::PelDataWindow* CLIENTDETAILS::CreatePage(const peldll::TabEntry& entry) {
  didodevo::CLIENTPARENT& c = *client_;
  const auto related = [&](std::unique_ptr<peldll::TableObject> view, const char* order) -> peldll::TableObject* {
    if (!view || !view->isOpen()) return nullptr;
    if (order) view->setOrder(order);
    if (!didodevo::pricing::LimitToClient(c, *view).ok()) return nullptr;
    peldll::TableObject* raw = view.get();
    views_.push_back(std::move(view));
    return raw;
  };
  switch (entry.id) {
    case kTabAddress:
      return new CLIENTFORM(peldll::PageOf(this), ACTION);
    case kTabAccount:
      return new CLIENTFORMACC(peldll::PageOf(this), ACTION);
    case kTabSpecialStock:
    case kTabPendingStock: {
      const bool pending = entry.id == kTabPendingStock;
      auto view = didodevo::pricing::SpecialPageView(didodevo::pricing::SpecialKind::kStock, pending, c);
      if (!view) return nullptr;
      peldll::TableObject& v = *view;
      views_.push_back(std::move(view));
      if (pending) return new didodevo::pricing::SPECIALSTOCKPEND(this, v, c);
      return new didodevo::pricing::SPECIALSTOCK(this, v, c);
    }
    case kTabSpecialService:
    case kTabPendingService: {
      const bool pending = entry.id == kTabPendingService;
      auto view = didodevo::pricing::SpecialPageView(didodevo::pricing::SpecialKind::kService, pending, c);
      if (!view) return nullptr;
      peldll::TableObject& v = *view;
      views_.push_back(std::move(view));
      if (pending) return new didodevo::pricing::SPECIALSERVICEPEND(this, v, c);
      return new didodevo::pricing::SPECIALSERVICELIST(this, v, c);
    }
    case kTabStockCodes:
      if (auto* v = related(std::make_unique<didodevo::CLISTOCK>(), "clientref"))
        return new didodevo::pricing::CLIENTSTOCKCODE(this, *v, c);
      return nullptr;
    case kTabServiceCodes:
      if (auto* v = related(std::make_unique<didodevo::CLIENTSERVICE>(), "clientref"))
        return new didodevo::pricing::CLIENTSERVICECODE(this, *v, c);
      return nullptr;
    case kTabStockItems:
      if (auto* v = related(std::make_unique<didodevo::STOCK>(), "client"))
        return new didodevo::pricing::CLIENTSTOCK(this, static_cast<didodevo::STOCK&>(*v), c);
      return nullptr;
    case kTabDepartments:
      return new didodevo::pricing::ASSMOBILITY(peldll::PageOf(this));
    case kTabNotes:
      return new CLIENTNOTES(peldll::PageOf(this));
    case kTabCheckList:
      return new CLIENTCHECKLIST(peldll::PageOf(this));
    case kTabMarkups:
      return new CLIENTMARKUP(peldll::PageOf(this));
    case kTabHistory:
      if (auto* v = related(std::make_unique<didodevo::HISTORYCLIENT>(), "HISCLI"))
        return new CLIENTHISTORY(this, static_cast<didodevo::HISTORYCLIENT&>(*v), &c);
      return nullptr;
    case kTabOrders:
    case kTabOrdersReady: {
      auto view = std::make_shared<didodevo::INVOICE>();
      if (!view->isOpen() || !view->setOrder(entry.id == kTabOrders ? "ICLIREFD" : "INDESPC") ||
          !didodevo::pricing::LimitToClient(c, *view).ok())
        return nullptr;
      sharedViews_.push_back(view);
      if (entry.id == kTabOrders) return new CLIENTORDER(this, view, c, QString::fromStdString(entry.caption));
      return new CLIENTORDERREADY(this, view, c);
    }
    case kTabNcrs: {
      auto view = std::make_shared<didodevo::NCR>();
      if (!view->isOpen() || !view->setOrder("NCRCLI") || !didodevo::pricing::LimitToClient(c, *view).ok())
        return nullptr;
      sharedViews_.push_back(view);
      return new CLIENTNCR(this, view, c);
    }
    case kTabPayments:
      if (auto* v = related(std::make_unique<didodevo::PAYMENT>(), "PCREF"))
        return new CLIENTPAYMENT(this, static_cast<didodevo::PAYMENT&>(*v), c);
      return nullptr;
    case kTabQuotes:
      if (auto* v = related(std::make_unique<didodevo::QINVOICE>(), "QOCLIREF"))
        return new CLIENTQUOTELIST(this, static_cast<didodevo::QINVOICE&>(*v), c);
      return nullptr;
    case kTabContracts:
      if (auto* v = related(std::make_unique<didodevo::JOB>(), "clientref"))
        return new CLIENTCONTRACT(this, static_cast<didodevo::JOB&>(*v), c);
      return nullptr;
    case kTabFiles:
      if (auto* v = related(std::make_unique<didodevo::SCANNED>(), "cliref"))
        return new CLIENTSCAN(this, static_cast<didodevo::SCANNED&>(*v), &c);
      return nullptr;
    case kTabContacts: {
      // Shared: the contact windows the page opens work on it.
      auto view = std::make_shared<didodevo::CONTACT>();
      if (!view->isOpen() || !view->setOrder("CLIENTREF") || !didodevo::pricing::LimitToClient(c, *view).ok())
        return nullptr;
      sharedViews_.push_back(view);
      return new CLIENTCONTACT(this, view, c);
    }
    case kTabSalesAnalysis:
      return new CLIENTSALESANALYSIS(this, c);
    case kTabDocuments:
      return new DOCUMENTTREEGLASS(this, &c);
    default:
      return nullptr;
  }
}

void CLIENTDETAILS::showEvent(QShowEvent* event) {
  TabDataWindow::showEvent(event);
  gui::Later(this, [this] {
    QWidget* page = currentPage();
    if (!page) return;
    if (auto* form = qobject_cast<CLIENTFORM*>(page)) {
      form->Edit("MNAME")->setFocus();
      return;
    }
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (w->isEnabled() && w->isVisibleTo(page) && (w->focusPolicy() & Qt::TabFocus)) {
        w->setFocus();
        return;
      }
    }
  });
}

void CLIENTDETAILS::dragEnterEvent(QDragEnterEvent* event) {
  if (qobject_cast<CLIENTSCAN*>(currentPage()) && !didodevo::orders::DroppedFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
    return;
  }
  TabDataWindow::dragEnterEvent(event);
}

void CLIENTDETAILS::dropEvent(QDropEvent* event) {
  auto* files = qobject_cast<CLIENTSCAN*>(currentPage());
  const std::vector<std::string> dropped = didodevo::orders::DroppedFiles(event->mimeData());
  if (files == nullptr || dropped.empty()) return TabDataWindow::dropEvent(event);
  event->acceptProposedAction();
  (void)files->DROP(dropped);
}

void CLIENTDETAILS::ShowPage(int tab) {
  SETTAB = tab;
  SelectTab();
}

void CLIENTDETAILS::GetData() {
  if (ACTION || !client_ || client_->eof()) {
    nameLabel->clear();
    suburbLabel->clear();
    phoneLabel->clear();
    return;
  }
  nameLabel->setText(Words(client_->fieldGet("SEARCHNAME").text()));
  suburbLabel->setText(Words(client_->fieldGet("SUBURB").text()));
  phoneLabel->setText(QString::fromStdString(runtime::PadR(client_->SHOWTELEPHONES(), 50)));
}

bool CLIENTDETAILS::ApplyButton() {
  const bool adding = ACTION;
  afterSave_.clear();
  const bool saved = TabDataWindow::ApplyButton();
  std::vector<std::function<void()>> steps;
  steps.swap(afterSave_);
  if (!saved) return false;
  for (const auto& step : steps) step();
  // The client is now on file: every page of the module is offered.
  if (adding) AddDummies();
  GetData();
  return true;
}

}  // namespace didodevo::clients
