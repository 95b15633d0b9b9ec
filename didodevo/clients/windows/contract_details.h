#pragma once
// JOBDETAILS ("Contract Details"): the tabbed window of one contract (site
// job). Its band shows the client, the contract number, its dates and the
// running totals the statistics keep; its pages are created the first time
// their tab shows. A new contract shows only "Details" until Apply has
// created it under the branch settings lock (CreateContract: the number
// from GLASS.JOBNUM); then every page is offered and "Orders" selected. An
// existing contract saves the Details, Notes and Costings pages into the
// locked record, only the fields the user changed. A refused lock, append
// or page keeps the window open with its entries (Save and Exit closes only
// after a save).
//
// JOBFORM ("Details"): the site and invoice-to address, delivery area,
// dates, quote and customer reference. JOBCOST ("Costings"): the eleven
// figures entered by hand. JOBNOTES ("Notes"): the contract's notes.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <memory>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/orders/windows/order_notes.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/pick_lists.h"
#include "peldll/windows/styled_labels.h"
#include "peldll/windows/tab_data_window.h"
#include "quillet/date_edits.h"
#include "quillet/quillet_edit.h"

namespace didodevo::clients {

// The contract window's pages, by the numbers its openers pass.
enum ContractPage {
  kContractDetails = 1,
  kContractOrders = 2,
  kContractHistory = 3,
  kContractFiles = 4,
  kContractNotes = 5,
  kContractItems = 6,
  kContractCostings = 8,
  kContractPayments = 9,
  kContractStatistics = 10,
  kContractOrderItems = 11,
  kContractPurchases = 12,
};

class JOBFORM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  JOBFORM(peldll::PageOf page, bool newContract);
  QLineEdit *MCUSTORDNO = nullptr, *MSTREET1 = nullptr, *MSTREET2 = nullptr, *MCOUNTRY = nullptr;
  QLineEdit *MINVTO1 = nullptr, *MINVTO2 = nullptr, *MINVTO3 = nullptr, *MINVTO4 = nullptr;
  QLineEdit *MSITEPHONE = nullptr, *MQUOTE = nullptr;
  quil::quillet* MPOSTCODE = nullptr;
  peldll::bCEPostCode* MSUBURB = nullptr;
  peldll::PelcomboBox* MAREA = nullptr;
  quil::DateSle *MMEASDATE = nullptr, *MGLAZEDATE = nullptr;
};

class JOBCOST : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  JOBCOST(peldll::PageOf page, bool newContract);
  quil::quillet *MJOBPRICE = nullptr, *MGLASS = nullptr, *MLABOR = nullptr, *MOTHERFEE = nullptr, *MPROFIT = nullptr,
                *MHOURS = nullptr, *MSITEALLOW = nullptr, *MADDITIONS = nullptr, *MDELETIONS = nullptr,
                *MRETENTION = nullptr, *MBAL = nullptr;
};

class JOBNOTES : public didodevo::orders::CLIENTNOTES {
  Q_OBJECT

 public:
  explicit JOBNOTES(peldll::PageOf page) : CLIENTNOTES(page) {}
};

class JOBDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // contract: the contract's record number in JOB (opened in a table of
  // the window's own; ignored for a new contract); clientRef: the client
  // of a new contract, or 0 (the contract's own).
  JOBDETAILS(QObject* owner, uint32_t contract, bool newContract, int page, double clientRef = 0,
             peldll::BBROWSERCOLORBASE* callerBrowser = nullptr);
  ~JOBDETAILS() override;

  didodevo::JOB& jobs() const { return *jobs_; }
  didodevo::CLIENTPARENT& client() const { return *client_; }
  void ShowPage(int page);

  void GetData() override;
  bool ApplyButton() override;
  void SetButtonsForTab() override;
  // "Calculate Stats": the Statistics page's calculation.
  Q_INVOKABLE void CALCULATEBUTTON();

  QLabel *MSEARCHNAME = nullptr, *MREFERENCE = nullptr;
  QLabel *MJOB = nullptr, *MJOBDATE = nullptr, *MMEASDATE = nullptr, *MGLAZEDATE = nullptr, *MCUSTORDNO = nullptr;
  QLabel *MQUOTED = nullptr, *MESTIMATE = nullptr, *MPRODUCTION = nullptr, *MDELIVERED = nullptr,
         *MOUTSTANDING = nullptr, *MDEBIT = nullptr, *MCREDIT = nullptr, *MBAL = nullptr;
  QPushButton* calculateButton = nullptr;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;
  // The Details page starts in its first field.
  void showEvent(QShowEvent* event) override;
  // Files dropped on the window go to the Files Attached page when it is
  // the page shown.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool CreateNewContract();

  std::shared_ptr<didodevo::JOB> jobs_;
  std::unique_ptr<didodevo::CLIENTPARENT> client_;
  std::vector<std::unique_ptr<peldll::TableObject>> views_;
};

// Opens the contract window on the contract of record number contract (or
// a new one for the client) at a page, shown as a child of the shell; null
// without a contract to show.
JOBDETAILS* OpenContract(QObject* owner, uint32_t contract, bool newContract, int page, double clientRef,
                         peldll::BBROWSERCOLORBASE* callerBrowser);

}  // namespace didodevo::clients
