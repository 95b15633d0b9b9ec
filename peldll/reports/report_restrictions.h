#pragma once
// Report restrictions take effect twice: the reports menu leaves a
// restricted item out, and a report window refuses to open for a user whom
// a restriction names, however it was asked to open (a toolbar button, a
// drill-down, a command typed by name).
#include <string>

namespace peldll {

// Whether the logged-on user (SetPayno) may open the report window of that
// caption and command symbol (its class name). False, after the warning
// "Report Restricted : " and the caption, when one of the user's SecMen rows
// names the caption or the symbol (SecMen::Hides, as the menu compares
// them). Pay number 0 restricts nothing, nor a folder without SecMen that
// may lack it (one without its own list of tables). A SecMen that could not
// be opened (held by another workstation, damaged, or missing from a folder
// that must have it) refuses, with the table named (pel3dll::NotOpenText).
bool ReportWindowAllowed(const std::string& caption, const std::string& symbol = {});

}  // namespace peldll
