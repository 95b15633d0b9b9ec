/*
 * Prints one running sheet through the report kit, with headings built from the sheet number;
 * layout, destination and output name pass through as the caller gave them.
 */
#include "didodevo/delivery/windows/sheet_layout_print.h"

#include "didodevo/delivery/sheet_print.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/value.h"

namespace didodevo::delivery {

bool PrintSheetLayout(double sheet, const std::string& layout, int destination, const std::string& outputName) {
  return peldll::AEmailgoprint({runtime::Value(std::string("Running Sheet"))}, 1, layout, destination,
                               SheetHeadings(sheet), outputName, 1, false);
}

}  // namespace didodevo::delivery
