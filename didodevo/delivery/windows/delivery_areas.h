#pragma once
// Delivery areas: the list DELIVERYAREA ("Delivery Areas"), the tabbed
// DELIVERYAREADETAILS ("Delivery Area Details") with its "Details" page
// DELIVERYAREAFORM, its post codes (AREAPCODE), the area's clients (AREACLIENT) and its running sheets (AREARUN), its
// orders delivered, active, on hold and ready for delivery (AREAJOB), and the client transfer
// DELIVERYAREACLIENTTRANSFER. A new area takes the next area number when first applied. An area is deleted only while
// no open client is delivered in it, asked of every selected area.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "didodevo/clients/windows/area_client_transfer.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "peldll/tables/post_code.h"
#include "peldll/windows/pick_lists.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/record_details.h"

class QCheckBox;
class QTableWidget;

namespace quil {
class DateSle;
}

namespace didodevo::delivery {

// The area grid: Delivery Area, Delivery Charge, Driver, Telephone, Reg.
// No., Into Desp, No DD, Ref.
void AREABROWSER(peldll::BBROWSERCOLOR& grid, didodevo::RUNAREA& areas);
// "" when no open client is delivered in the area, else the refusal.
std::string AreaInUse(double area);
inline constexpr const char* kAreaInUseText = "Cannot Delete Delivery Area - Transfer All Clients First.";
using didodevo::clients::kNoAreaText;

class DELIVERYAREAFORM : public peldll::NewRecordPage {
  Q_OBJECT

 public:
  DELIVERYAREAFORM(peldll::PageOf page, bool adding);
  QLineEdit* MAREANAME = nullptr;
  QLineEdit* MDRINAME = nullptr;
  QLineEdit* MPHONE = nullptr;
  QLineEdit* MREGO = nullptr;
  QComboBox* MDELCHGTYPE = nullptr;
  QComboBox* MDESPATCH = nullptr;
  QCheckBox* MLINTODESP = nullptr;
  QCheckBox* MLDD = nullptr;
  bool SaveData(xbase::DataServer& server) override;
  QWidget* FirstField() const override { return MAREANAME; }
};

class AREACLIENT : public peldll::BrowseData {
  Q_OBJECT

 public:
  AREACLIENT(QObject* owner, double area);
  ~AREACLIENT() override;
  didodevo::CLIENTPARENT& clients() const { return *clients_; }
  Q_INVOKABLE void CLIENTTRANSFER();

 private:
  std::unique_ptr<didodevo::CLIENTPARENT> clients_;
};

class AREAJOB : public peldll::BrowseData {
  Q_OBJECT

 public:
  // tag: "AREA" delivered, "AREAND" active, "ONHOLD", "INDESPA" ready.
  AREAJOB(QObject* owner, double area, const char* tag);
  ~AREAJOB() override;
  didodevo::INVOICEBLIST& orders() const { return *orders_; }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  // Toggles the current order's on-hold flag; false when held elsewhere.
  bool JOBONHOLD();

 private:
  std::shared_ptr<didodevo::INVOICEBLIST> orders_;
};

// The area's running sheets ("Running Sheets"), the newest first; a list
// only.
class AREARUN : public peldll::BrowseData {
  Q_OBJECT

 public:
  AREARUN(QObject* owner, double area);
  ~AREARUN() override;
  didodevo::RUNNINGSHEET& sheets() const { return *sheets_; }

 private:
  std::shared_ptr<didodevo::RUNNINGSHEET> sheets_;
};

class AREAPCODE : public peldll::BrowseData {
  Q_OBJECT

 public:
  AREAPCODE(QObject* owner, double area);
  ~AREAPCODE() override;
  double area() const { return area_; }
  // The post code form for this area.
  Q_INVOKABLE void ADDRECORD();
  // Takes the selected post codes off the area, after the question.
  void DeleteRecord() override;
  void Reload();

 private:
  double area_;
  std::unique_ptr<peldll::Post_Code> codes_;
};

// "Add Post Codes To A Delivery Area": five rows of suburb, state and post
// code (a suburb picked from the post codes fills its row's code and
// state), and a range.
class POSTCODEFORM : public QDialog {
  Q_OBJECT

 public:
  POSTCODEFORM(QWidget* owner, AREAPCODE* page);
  std::array<peldll::bCEPostCode*, 5> MSUBURB{};
  std::array<QLineEdit*, 5> MCOUNTRY{};   // the picked suburb's state, shown only
  std::array<QLineEdit*, 7> MPOSTCODE{};  // 1 to 5, then the range's from and to

 public slots:
  void SAVEBUTTON();
  void CANCELBUTTON() { reject(); }

 private:
  QPointer<AREAPCODE> page_;
  double area_;
};

// The area's deliveries of one day ("Day Diary") or of the Sunday-to-
// Saturday week that holds the day ("Week Diary") on the 96 slots; views
// only, a double click opens the order of a delivery.
class DELIVERYAREADAY : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  DELIVERYAREADAY(QObject* owner, double area, std::function<runtime::Date()> date, bool week);
  QTableWidget* grid() const { return grid_; }
  runtime::Date loaded() const { return loaded_; }
  // Reads the owner's date again when it changed; then row (1 to 96; 0: 40, the 09:45 slot) is current.
  Q_INVOKABLE void CHANGEOFDATE(int row = 0);
  // The order of the delivery at the cell (its start row for a covered slot); 0 for none.
  double OrderAt(int row, int column) const;
  void CELLDOUBLECLICK(int row, int column);

 private:
  double area_;
  std::function<runtime::Date()> date_;
  bool week_;
  runtime::Date loaded_;
  QTableWidget* grid_ = nullptr;
  std::shared_ptr<didodevo::INVOICEBLIST> orders_;
};

// The client transfer is the client windows' own dialog.
using didodevo::clients::DELIVERYAREACLIENTTRANSFER;

class DELIVERYAREADETAILS : public peldll::RecordDetails {
  Q_OBJECT

 public:
  // areas: the list's table on the area (the window holds a table of its
  // own on that row); extra: {new, first tab}.
  DELIVERYAREADETAILS(QObject* owner, std::shared_ptr<didodevo::RUNAREA> areas, const runtime::Array& extra,
                      peldll::BBROWSERCOLORBASE* caller = nullptr);
  ~DELIVERYAREADETAILS() override;
  DELIVERYAREAFORM* form() const;
  QLabel* MAREANAME = nullptr;
  quil::DateSle* MDATE = nullptr;  // the day the diary pages show; today when the window opens
  void EditChange(QWidget* control) override;
  // The reference of the area shown; 0 before a new one is saved.
  double Area() const;
  void GetData() override;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<didodevo::RUNAREA> areas_;
};

class DELIVERYAREA : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit DELIVERYAREA(QObject* owner);
  ~DELIVERYAREA() override;
  didodevo::RUNAREA& areas() const { return *areas_; }
  DELIVERYAREADETAILS* SHOWDETAILS(int tab, bool adding);
  DELIVERYAREADETAILS* lastDetails() const { return last_.data(); }
  Q_INVOKABLE void ADDRECORD() { SHOWDETAILS(1, true); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override { SHOWDETAILS(1, false); }
  Q_INVOKABLE void DELIVERYAREAPCODES() { SHOWDETAILS(2, false); }
  Q_INVOKABLE void DELIVERYAREADELIVERED() { SHOWDETAILS(4, false); }
  Q_INVOKABLE void DELIVERYAREAJOBND() { SHOWDETAILS(5, false); }
  Q_INVOKABLE void DELIVERYAREAJOBOH() { SHOWDETAILS(8, false); }
  Q_INVOKABLE void DELIVERYAREAREADY() { SHOWDETAILS(9, false); }
  Q_INVOKABLE void DELIVERYAREADAYDIARY() { SHOWDETAILS(6, false); }
  Q_INVOKABLE void DELIVERYAREAWEEKDIARY() { SHOWDETAILS(7, false); }
  Q_INVOKABLE void DELIVERYAREACLIENTS() { SHOWDETAILS(10, false); }
  Q_INVOKABLE void DELIVERYAREASHEETS() { SHOWDETAILS(3, false); }
  // Every selected area is asked first; none is deleted while one has open clients.
  void DeleteRecord() override;
  // Asked again under the area's lock, which a client transfer into the
  // area holds while it moves a client in.
  bool DeleteHeldOK(xbase::DataServer& held) override;

 private:
  std::shared_ptr<didodevo::RUNAREA> areas_;
  QPointer<DELIVERYAREADETAILS> last_;
};

}  // namespace didodevo::delivery
