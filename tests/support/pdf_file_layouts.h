#pragma once
// Layouts of the source tree registered with the report kit, each printing
// to "PDF file" as a user sets a layout's printer, so a print goes through
// the real kit into a file. The report register (Reports) must exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/reports.h"
#include "platform/runtime/strfuncs.h"
#include "tests/support/test_paths.h"

namespace glass_testing {

// Copies each layout file ("repinv.rpt") into folder (ending in a
// separator), makes folder the layouts' path and registers each under
// title with "PDF file" as its printer.
inline ::testing::AssertionResult LayoutsPrintToPdfFile(const std::string& folder,
                                                        std::initializer_list<const char*> layouts,
                                                        const std::string& title) {
  std::filesystem::create_directories(folder);
  pel3dll::SetRptPath(folder);
  for (const std::string layout : layouts) {
    std::filesystem::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + layout, folder + layout,
                               std::filesystem::copy_options::overwrite_existing);
    (void)peldll::RPTFileGet(layout, title);
    peldll::Reports r;
    const std::string name = runtime::PadR(runtime::Upper(layout.substr(0, layout.size() - 4)), 20);
    if (!r.setOrder("origname") || !r.seek(runtime::Value(name)))
      return ::testing::AssertionFailure() << layout << " not registered";
    pel2dll::RecordEdit edit(r, pel2dll::EditMode::kLock, false);
    edit.put("PNAME", std::string(peldll::kPdfFilePrinter));
    if (!edit.commit()) return ::testing::AssertionFailure() << layout << ": its printer not stored";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace glass_testing
