#pragma once
// Storage locations (trolleys): LOCATIONLIST ("List of Locations"), the
// tabbed LOCATIONDETAILS ("Location Details") with its "Details" page
// LOCATIONFORM (description and colour) and its "Items" page LOCATIONITEM
// (the order items at the location). A new location takes the next
// location number when first applied (a counter with no number left
// refuses); a refused save keeps the window in add mode with its entries.
// A location is deleted only with the module's right and while no order
// item stands at it.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <string>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/location.h"
#include "peldll/windows/bbrowser_color.h"
#include "peldll/windows/browse_data.h"
#include "peldll/windows/record_details.h"

namespace didodevo::production {

// The colours {name, number} of the code table "LOCATION COLOUR", read
// once a run.
const runtime::Array& ALOCATIONCOLOUR();
// Empty when no order item stands at the location; otherwise the refusal.
std::string LocationInUse(double location);

class LOCATIONFORM : public peldll::NewRecordPage {
  Q_OBJECT

 public:
  LOCATIONFORM(peldll::PageOf page, bool newLocation);
  QLineEdit* MDESCRIPT = nullptr;
  QComboBox* MCOLOUR = nullptr;
  bool SaveData(xbase::DataServer& server) override;
  QWidget* FirstField() const override { return MDESCRIPT; }
};

class LOCATIONITEM : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  LOCATIONITEM(QObject* owner, double location);
  ~LOCATIONITEM() override;
  peldll::BBROWSERCOLOR* grid() const { return grid_; }

 private:
  std::unique_ptr<DELIVERYLISTPROD> items_;
  peldll::BBROWSERCOLOR* grid_ = nullptr;
};

class LOCATIONDETAILS : public peldll::RecordDetails {
  Q_OBJECT

 public:
  // location: the list's table, on the location (the window holds a table
  // of its own on that row); extra: {new, first tab}.
  LOCATIONDETAILS(QObject* owner, std::shared_ptr<LOCATION> location, const runtime::Array& extra,
                  peldll::BBROWSERCOLORBASE* caller = nullptr);
  ~LOCATIONDETAILS() override;
  LOCATIONFORM* form() const;
  QLineEdit* MDESCRIPT = nullptr;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;

 private:
  std::shared_ptr<LOCATION> location_;
};

class LOCATIONLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit LOCATIONLIST(QObject* owner);
  ~LOCATIONLIST() override;
  LOCATION& locations() const { return *locations_; }
  LOCATIONDETAILS* lastDetails() const;
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void ADDRECORD();
  Q_INVOKABLE void SHOWITEMS();
  // The printed list: every location the list shows, in its order, with
  // its colour, previewed through the layout "reploc"; "No Items Found."
  // when there is none. False when nothing was printed.
  Q_INVOKABLE bool PRINTLOCATIONLIST();
  // The current location, after the question, the right and the check
  // that no item stands at it.
  void DeleteRecord() override;

 private:
  LOCATIONDETAILS* Open(bool isNew, int tab);
  std::shared_ptr<LOCATION> locations_;
  QPointer<LOCATIONDETAILS> last_;
};

}  // namespace didodevo::production
