/*
 * Hands the registry LetterPrint's description function, its only entry from here.
 */
#include "peldll/reports/report_tables.h"

#include "peldll/reports/letprint.h"

namespace peldll {

void AddReportTables(TableRegistry& tables) { tables.Add({&LetterPrint::Description}); }

}  // namespace peldll
