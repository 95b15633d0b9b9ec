/*
 * Shows one service in a tabbed window, with its name and reference above the tabs. The
 * constructor builds that header, lists the tabs and then fills the header through GetData;
 * CreatePage turns a tab's id into its page. The four matrix tabs share the SERVICECOST class and
 * differ in prefixes, row captions and mapping. After a successful save ApplyButton refreshes the
 * header, and for a new service also the offered tabs.
 */
#include "didodevo/pricing/windows/service_details.h"

#include "peldll/windows/own_record.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "didodevo/pricing/windows/service_cost.h"
#include "didodevo/pricing/windows/service_pages.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

// The number of names decides how many rows a price page shows. Entries that are not text are left
// out, and the names after them move up a row.
std::vector<std::string> RateNames(const char* title) {
  std::vector<std::string> names;
  for (const runtime::Value& v : pel3dll::TableExpand(title, 1)) {
    if (v.isText()) names.push_back(runtime::AllTrim(v.text()));
  }
  return names;
}

}  // namespace

SERVICEDETAILS::SERVICEDETAILS(QObject* owner, std::shared_ptr<didodevo::SERVICE> services, bool adding, int page,
                               peldll::BBROWSERCOLORBASE* callerBrowser)
    : TabDataWindow(owner, peldll::OwnRecordTable(services), {adding, page}, callerBrowser),
      services_(OwnTable<didodevo::SERVICE>()) {
  setWindowTitle("Service Details");
  SetCaption("Service Details");
  // The header above the tabs: the service's name and reference.
  auto* header = new QGridLayout;
  header->addWidget(new peldll::PelFixedText(this, "Service:"), 0, 0);
  mTYPE = new peldll::PelFixedTextBL(this);
  mTYPE->setObjectName("MTYPE");
  header->addWidget(mTYPE, 0, 1);
  header->addWidget(new peldll::PelFixedText(this, "Reference:"), 0, 2);
  mREFERENCE = new peldll::PelFixedTextBL(this);
  mREFERENCE->setObjectName("MREFERENCE");
  header->addWidget(mREFERENCE, 0, 3);
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);
  // Index 0 places the header above what the base class has already put in the layout.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, header);
  SetATab({{"Details", kDetailsPage, "SERVICEFORM1", true},
           {"Edging Allowances", kAllowancePage, "SERVICEALLOW", true},
           {"Station(s)", kStationPage, "SERVICESTATION", true},
           {"Annealed Pricing", kAnnealedPage, "SERVICEANN", true},
           {"Toughened Pricing", kToughenedPage, "SERVICETOUGH", true},
           {"Laminated Pricing", kLaminatedPage, "SERVICELAM", true},
           {"Manufactured Pricing", kManufacturedPage, "SERVICEMAN", true},
           {"Minimum Pricing", kMinimumPage, "SERVICEMINIMUMPRICE", true},
           // Offered, so that the list's "Supplier Pricing" opens on it.
           {"Supplier Pricing", kSupplierPage, "SERVICESUPPLIER", false}},
          true);
  AddDummies();
  PostInit();
  saveExitButton()->setDefault(true);        // Enter saves and closes
  oTabControl->setUsesScrollButtons(false);  // every tab's caption in view
  // Comes last, as it writes into the header labels made above.
  GetData();
}

peldll::PelDataWindow* SERVICEDETAILS::CreatePage(const peldll::TabEntry& entry) {
  const peldll::PageOf s(this);
  switch (entry.id) {
    case kDetailsPage:
      return new SERVICEFORM1(s, ACTION);
    case kAllowancePage:
      return new SERVICEALLOW(s, ACTION);
    case kStationPage:
      return new SERVICESTATION(s, ACTION);
    case kAnnealedPage:
      return new SERVICECOST(s, ACTION, {"AN"}, RateNames("ANNEALED SERVICE RATES"));
    case kToughenedPage:
      // The mixed case does no harm: SERVICECOST puts prefixes in upper case when it forms column
      // names.
      return new SERVICECOST(s, ACTION, {"Tough"}, RateNames("TOUGHENED SERVICE RATES"));
    case kLaminatedPage:
      // The laminated page takes its row names from the annealed table, while its prices have
      // columns of their own under LAM.
      return new SERVICECOST(s, ACTION, {"LAM"}, RateNames("ANNEALED SERVICE RATES"));
    case kManufacturedPage:
      // Prefixes and captions pair up by position, so a change to the order of one list needs the
      // same change in the other.
      return new SERVICECOST(s, ACTION, {"ANM", "TOUGHM", "LAMM"}, {"Annealed", "Toughened", "Laminated"},
                             SERVICECOST::Mapping::kManufactured);
    case kMinimumPage:
      return new SERVICEMINIMUMPRICE(s);
    case kSupplierPage:
      return new SERVICESUPPLIER(s);
    default:
      return nullptr;
  }
}

void SERVICEDETAILS::ShowPage(int page) {
  // SelectTab takes no argument, so the wanted page has to be in SETTAB before the call.
  SETTAB = page;
  SelectTab();
}

void SERVICEDETAILS::GetData() {
  // A service being added has no record to show yet, and a table at its end has no current one;
  // the labels are cleared so that no earlier text stays.
  if (ACTION || !server() || server()->eof()) {
    mTYPE->clear();
    mREFERENCE->clear();
    return;
  }
  mTYPE->setText(QString::fromStdString(runtime::Trim(server()->fieldGet("TYPE").text())));
  const runtime::Value ref = server()->fieldGet("SERVICEREF");
  // Str pads to four places, so reference 42 comes as "  42" and is trimmed to "42". A value that
  // is not a number shows as 0.
  mREFERENCE->setText(QString::fromStdString(runtime::LTrim(runtime::Str(ref.isNumber() ? ref.number() : 0, 4))));
}

bool SERVICEDETAILS::ApplyButton() {
  // Taken before the base class saves, because a successful save can turn adding into editing and
  // the test below needs the state before it.
  const bool adding = ACTION;
  if (!TabDataWindow::ApplyButton()) return false;
  // The new service is now edited: its other pages are offered.
  if (adding) AddDummies();
  // The save may have changed the name or reference, so the header is read again; a refused save
  // returns earlier and leaves it alone.
  GetData();
  return true;
}

}  // namespace didodevo::pricing
