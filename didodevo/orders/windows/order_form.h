#pragma once
// ORDERFORM: the "Details" page of the order details window: the header of
// one order (customer order number, delivery address typed or taken from a
// branch of the client, invoice-to lines, delivery area and charge, the
// delivery date checked against the lock-out calendar, priority, the
// notification addresses and the site details). A new order starts from
// the client's defaults; the details window appends the record and has the
// form write into it (SaveData, which also carries a changed priority to
// the order's items and services with a client history line).
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "didodevo/data/clients/branch.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/lockout_dates.h"
#include "didodevo/orders/windows/order_history.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/pel_data_window.h"
#include "peldll/windows/pick_lists.h"
#include "peldll/windows/styled_labels.h"
#include "quillet/date_edits.h"
#include "quillet/pe_calendar.h"
#include "quillet/quillet_edit.h"

namespace didodevo::orders {

// One delivery area as the form lists it.
struct Area {
  std::string name;
  int ref = 0;
  int charge = 0;    // the area's delivery-charge type
  int despatch = 0;  // the area's despatch station
};
// The delivery areas of "RUNAREA.DBF" in the table's order (none when the
// folder has no such table).
std::vector<Area> ReadAreas();

// ONMONTHYEARMOVE: the lock-out days of the month of date as the pop-up
// calendar shows them: each with its reason's text, coloured as excluded
// from rolling or as locked.
std::vector<quil::Holiday> ONMONTHYEARMOVE(const didodevo::LockOutCalendar& calendar, runtime::Date date);
inline constexpr const char* kRolledExColour = "200,200,250";
inline constexpr const char* kLockedColour = "250,175,170";

class ORDERFORM : public peldll::PelDataWindow, public quil::CalendarOwner {
  Q_OBJECT

 public:
  // page: the details window, on its order or quote; client: the order's
  // client, positioned; newOrder: no record yet; quote: the header of a
  // quote (its priority is not carried to any order's items).
  ORDERFORM(peldll::PageOf page, didodevo::CLIENTPARENT* client, bool newOrder, bool quote = false);
  ~ORDERFORM() override;

  void GetData() override;
  // A quote's save also works out its delivery charge (and the tax on it).
  bool SaveData(xbase::DataServer& record) override;
  void EditChange(QWidget* control) override;

  // The lock-out check of the delivery date (on leaving the field).
  void CheckDeliveryDate();
  // The suburb's post-code choice list; leaving the suburb after a pick
  // puts its post code and state into Post Code and Country.
  void OpenSuburbChoice();
  void TakeSuburbChoice();
  // The delivery date's calendar colours the month's lock-out days.
  std::optional<std::vector<quil::Holiday>> onMonthYearMove(runtime::Date date) override;
  // Fills the delivery fields from the client's branch whose first line is text.
  void ChooseBranch(const QString& text);
  // The first address lines of the client's branches.
  std::vector<std::string> ABRANCH();

  runtime::Date DeliveryDate() const;
  std::string CustomerOrderNo() const;
  // "Exclude From Minimum Value:" as the form shows it.
  bool ExcludeFromMinimum() const;
  int Priority() const;
  bool newOrder() const { return newOrder_; }
  void setNewOrder(bool on) { newOrder_ = on; }

  QLineEdit* mCUSTORDNO = nullptr;
  peldll::PelcomboBox* mBRANCH = nullptr;
  QLineEdit *mSTREET1 = nullptr, *mSTREET2 = nullptr, *mCOUNTRY = nullptr;
  peldll::bCEPostCode* mSUBURB = nullptr;
  quil::quillet* mPOSTCODE = nullptr;
  QLineEdit *mINVTO1 = nullptr, *mINVTO2 = nullptr, *mINVTO3 = nullptr, *mINVTO4 = nullptr;
  peldll::PelcomboBox* mAREA = nullptr;
  peldll::PelcomboBox* mDELCHGTYPE = nullptr;
  QCheckBox *mDELCHGFLAG = nullptr, *mINVMINBP = nullptr;
  quil::DateSle* mTOBEDEL = nullptr;
  QLabel* DATEMESSAGE = nullptr;
  quil::DateSle* mESTDEL = nullptr;
  QLineEdit* mAMPM = nullptr;
  quil::quillet* mPRIORITY = nullptr;
  QCheckBox *mURGENT = nullptr, *mPRITEM = nullptr, *mPRSERVITEM = nullptr, *mQUOTEREQ = nullptr;
  QLineEdit *mREFER = nullptr, *mREFNUM = nullptr, *mDELCOM = nullptr;
  QLineEdit *mEMAIL2 = nullptr, *mEMAIL3 = nullptr, *mEMAIL4 = nullptr, *mTELEPHONE1 = nullptr;
  quil::DateSle* mDATEREC = nullptr;
  peldll::PelcomboBox* mTIMEREC = nullptr;
  QLineEdit *mAHPHONE = nullptr, *mCUTCOM = nullptr;
  peldll::PelcomboBox *mJOBTYPE = nullptr, *mJOBLEVEL = nullptr, *mFRAMETYPE = nullptr, *mGLASSTYPE = nullptr,
                      *mTHICKNESS = nullptr, *mPMETHOD = nullptr, *mISOURCE = nullptr;
  peldll::PelRadioButtonGroup* MINSIZE = nullptr;
  peldll::PelcomboBox* STREAMBOX = nullptr;
  peldll::BBROWSERCOLOR* BALERT = nullptr;  // "Client Alerts"

  // The production streams order entry may choose: (name, reference).
  static std::vector<std::pair<std::string, int>> PSFILL();
  // Opens the alert under the alerts grid's cursor in "History Details".
  Q_INVOKABLE void VIEWFORM();
  didodevo::HISTORYCLIENT& alerts() { return *alerts_; }
  HISTORYFORM* lastAlert() const { return lastAlert_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window's making, in order: controls (their order the tab order), the
  // two columns, and the fields bound to the record.
  void MakeControls();
  QFormLayout* OrderColumn();
  QFormLayout* SiteColumn(xbase::DataServer* orders);
  void BindFields();
  void Defaults();
  void SetChargeFromArea();
  int MinSize() const;
  void SetMinSize(int value);
  // The priority's history line and each item's and service's priority,
  // in the order's save's change (ORDERDETAILS::saveChange): false (told)
  // refuses the save.
  bool CarryPriority(xbase::DataServer& record, int priority);
  bool SaveQuoteCharge(xbase::DataServer& record);

  didodevo::CLIENTPARENT* client_ = nullptr;
  bool newOrder_ = false;
  // The form's own columns as SaveData would write them, and as they were
  // shown when the record was loaded (empty for a new order: all written).
  std::map<std::string, runtime::Value> Shown() const;
  std::map<std::string, runtime::Value> loaded_;
  bool quote_ = false;
  std::unique_ptr<didodevo::BRANCH> branches_;
  std::unique_ptr<didodevo::HISTORYCLIENT> alerts_;
  QPointer<HISTORYFORM> lastAlert_;
  // The alerts of the client, the grid set up over them.
  void ShowAlerts();
  std::vector<Area> areas_;
};

// The code-table lists of the form: (text, element number) in element order.
std::vector<std::pair<std::string, int>> CodePairs(const char* title);

}  // namespace didodevo::orders
