#pragma once
// RUNNINGSHEETLIST ("List of Running Sheets"): every running sheet, the
// newest first. Delete removes the selected sheets, but refuses while a
// sheet still holds orders or items, so that none is left carrying the
// reference of a sheet that no longer exists.
#include <QPointer>
#include <memory>

#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::delivery {

// The sheet's grid: Run Sheet, Date, Time, Area (withArea), Driver
// (withDriver), Vehicle Reg, Telephone, Quantity, Weight.
void RUNSHEETBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::RUNNINGSHEET& sheets, bool withArea = true,
                     bool withDriver = true);

// "Running Sheet n Holds Orders Or Items - Not Deleted" for the first sheet
// of those that any order or item still names; "" when none does.
std::string SheetInUse(const std::vector<double>& sheets);
// Whether a sheet of the grid's selection (else its current row) still
// holds orders or items, told when so: a list's Delete then removes none.
bool SheetsHeld(peldll::BBROWSERCOLOR& grid, didodevo::RUNNINGSHEET& sheets);

class RUNSHTDETAILS;

class RUNNINGSHEETLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit RUNNINGSHEETLIST(QObject* owner);
  ~RUNNINGSHEETLIST() override;
  didodevo::RUNNINGSHEET& sheets() { return *sheets_; }
  void DeleteRecord() override;
  // The details window on its Details (1), Orders (2) or Items (3) page.
  RUNSHTDETAILS* SHOWDETAILS(int page, bool isNew);
  RUNSHTDETAILS* lastDetails() const;
  Q_INVOKABLE void ADDRECORD() { SHOWDETAILS(1, true); }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override { SHOWDETAILS(1, false); }
  Q_INVOKABLE void RUNNINGSHEETORDERS() { SHOWDETAILS(2, false); }
  Q_INVOKABLE void RUNNINGSHEETITEMS() { SHOWDETAILS(3, false); }

 private:
  std::shared_ptr<didodevo::RUNNINGSHEET> sheets_;
  QPointer<RUNSHTDETAILS> last_;
};

}  // namespace didodevo::delivery
