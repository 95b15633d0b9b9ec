#pragma once
// Preparing the report data folder at start-up: it becomes the current
// folder, and the empty template of each registered work table found in
// the program's work folder (its ".dbf", with its ".fpt" and ".cdx" when the
// template has them) is refreshed into it by the one rule of
// peldll/tables/work_table_refresh.h that a work table also follows as it
// opens: copied when the folder lacks the table or the table there is dated
// on or before the template; never while someone has it open; the set as
// one, the old set put back when a step fails, which is reported. When the
// program's folder is the data folder, its tables are the shared data and
// nothing is copied.
#include <string>

#include "peldll/tables/table_registry.h"

namespace peldll {

// Warns "Report Data Folder : <folder> - Not Found.  Please Contact Corvan
// Software" and changes nothing when the report data folder cannot be made
// current. A work table without a template is left to be made from its
// description when it first opens.
void InitReportsFolder(const TableRegistry& tables);

// Refreshes one work table from templates into folder (both ending with a
// separator); name is the template's file name (".dbf"). False, with the
// reason in error, when a copy failed; true also when nothing was needed.
bool RefreshWorkTable(const std::string& templates, const std::string& folder, const std::string& name,
                      std::string& error);

}  // namespace peldll
