#pragma once
// Asked with the file name ("REPSOH.DBF") before a work table opens and is
// emptied: false leaves it shut, since another workstation's print still
// has its rows in it. The report prints set it (peldll/reports/report_turn.h);
// unset, every work table opens.
#include <functional>
#include <string>

namespace peldll {

using WorkTableOpening = std::function<bool(const std::string& fileName)>;
void SetWorkTableOpening(WorkTableOpening asked);

}  // namespace peldll
