/*
 * Lists the running sheets, opens the details window on one of them and guards their deletion.
 * RUNSHEETBROWSER lays out the columns on a grid and table that the caller owns, so other lists
 * can use it with fewer columns. RUNNINGSHEETLIST turns the reference order round to begin with
 * the newest. Before a delete, SheetsHeld collects the chosen sheet numbers and SheetInUse looks
 * for orders or items on them; one hit refuses the whole delete.
 */
#include "didodevo/delivery/windows/running_sheet_list.h"

#include <string_view>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/delivery/windows/running_sheet_details.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

void RUNSHEETBROWSER(peldll::BBROWSERCOLOR& g, didodevo::RUNNINGSHEET& sheets, bool withArea, bool withDriver) {
  g.use(&sheets, {"RUNREF", "RUNDATE", "RUNTIME"});
  const std::pair<const char*, const char*> captions[] = {
      {"RUNREF", "Run Sheet"}, {"RUNDATE", "Date"}, {"RUNTIME", "Time"}};
  for (const auto& [field, caption] : captions)
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  if (auto* date = g.getColumn("RUNDATE")) date->setWidth(90);  // the whole date with its year
  // The three fields given to use() fill columns 1 to 3. With the area shown it takes 4 and the
  // driver 5; without it the driver takes 4.
  int at = 4;
  if (withArea) {
    auto areas = std::make_shared<didodevo::RUNAREA>();
    (void)areas->setOrder("arearef");
    auto* area = g.addColumn(grid::GridColumn("AREA", 'C', [areas](xbase::DataServer& s) {
      const runtime::Value ref = s.fieldGet("AREAREF");
      // An area reference of 0, or one not on file, leaves the cell empty. The closure shares
      // ownership of areas, so the lookup table lives as long as the column.
      if (!ref.isNumber() || ref.number() == 0 || !areas->seek(ref) || areas->eof())
        return runtime::Value(std::string());
      return runtime::Value(runtime::AllTrim(areas->fieldGet("AREANAME").text()));
    }));
    area->setCaption("Area");
    area->setLength(30);
    area->setWidth(160);
    g.openColumn(area, at++);
  }
  const std::pair<const char*, const char*> more[] = {{"DRINAME", "Driver"},
                                                      {"REGO", "Vehicle Reg"},
                                                      {"PHONE", "Telephone"},
                                                      {"QUANTITY", "Quantity"},
                                                      {"WEIGHT", "Weight"}};
  for (const auto& [field, caption] : more) {
    // A driver column left out does not use up a position, so the columns after it close the gap.
    if (!withDriver && std::string_view(field) == "DRINAME") continue;
    const std::string column = field;
    const int pos = sheets.fieldPos(column);
    const char type = pos > 0 ? sheets.field(pos).type : 'C';
    auto* c = g.addColumn(grid::GridColumn(field, type, [column](xbase::DataServer& s) { return s.fieldGet(column); }));
    c->setCaption(caption);
    g.openColumn(c, at++);
  }
  g.SetWindow({}, {}, 0);
}

// Gives the message for the first sheet found in use and looks no further, or "" when none is.
std::string SheetInUse(const std::vector<double>& sheets) {
  didodevo::INVOICE orders;
  didodevo::DELIVERY items;
  const bool byOrder = orders.setOrder("DRUNREF");
  const bool byItem = items.setOrder("RUNREF");
  for (const double sheet : sheets) {
    // The tags are searched by text of width 10, so sheet 45 is sought as eight spaces and 45.
    // RUNREF is compared with the number afterwards to make sure the row found belongs to this
    // sheet.
    const runtime::Value key(runtime::Str(sheet, 10));
    const bool held = (byOrder && orders.seek(key) && !orders.eof() && orders.fieldGet("RUNREF").number() == sheet) ||
                      (byItem && items.seek(key) && !items.eof() && items.fieldGet("RUNREF").number() == sheet);
    if (held) return "Running Sheet " + runtime::NTrim(sheet) + " Holds Orders Or Items - Not Deleted";
  }
  return {};
}

RUNNINGSHEETLIST::RUNNINGSHEETLIST(QObject* owner)
    : BrowseData(owner, nullptr, {}), sheets_(std::make_shared<didodevo::RUNNINGSHEET>()) {
  setObjectName("RUNNINGSHEETLIST");
  setWindowTitle("List of Running Sheets");
  (void)sheets_->setOrder("runref");
  RUNSHEETBROWSER(*oGrid, *sheets_);
  // The newest sheet first: the reference tag read from its end.
  sheets_->table().setDescending(!sheets_->table().descending());
  // The grid was attached before the direction changed, so the table goes to its new top first and
  // the grid is then drawn again from there.
  sheets_->goTop();
  oGrid->refresh();
  setAMenu({3, 1, 22, 4});
}

RUNNINGSHEETLIST::~RUNNINGSHEETLIST() { oGrid->use(nullptr); }

RUNSHTDETAILS* RUNNINGSHEETLIST::SHOWDETAILS(int page, bool isNew) {
  // An existing sheet needs a current row to open on; a new one does not, so it can be started
  // from an empty list. The caller gets null when there is no row.
  if (!isNew && (!sheets_->isOpen() || sheets_->eof())) return nullptr;
  QObject* owner = peldll::WindowOwner(this->owner());
  auto* w =
      new RUNSHTDETAILS(owner, sheets_, {runtime::Value(isNew), runtime::Value(static_cast<double>(page))}, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

RUNSHTDETAILS* RUNNINGSHEETLIST::lastDetails() const { return last_.data(); }

bool SheetsHeld(peldll::BBROWSERCOLOR& grid, didodevo::RUNNINGSHEET& sheets) {
  std::vector<double> chosen;
  std::vector<uint32_t> rows = grid.selectedRecnos();
  // With nothing selected the current row counts as the choice.
  if (rows.empty() && !sheets.eof()) rows.push_back(sheets.recNo());
  // Collecting the numbers moves the list's own table, so its row is restored before the user sees
  // a message or the delete goes on.
  const uint32_t back = sheets.recNo();
  for (const uint32_t r : rows)
    if (sheets.goTo(r)) chosen.push_back(sheets.fieldGet("RUNREF").number());
  (void)sheets.goTo(back);
  const std::string refused = SheetInUse(chosen);
  if (refused.empty()) return false;
  peldll::InformUser(refused);
  return true;
}

// The check covers all chosen sheets before any is deleted: with three selected and an order on
// the second, none of the three goes.
void RUNNINGSHEETLIST::DeleteRecord() {
  if (SheetsHeld(*oGrid, *sheets_)) return;
  BrowseData::DeleteRecord();
}

}  // namespace didodevo::delivery
