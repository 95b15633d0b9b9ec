#pragma once
// A running sheet's layout printed through the report kit.
#include <string>

namespace didodevo::delivery {

// The print itself (destination 1 preview, 2 printer, 3-5 PDF to
// outputName); the work table closed first. True when it came out.
bool PrintSheetLayout(double sheet, const std::string& layout, int destination, const std::string& outputName = {});

}  // namespace didodevo::delivery
