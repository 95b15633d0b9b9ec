#pragma once
// Making and mending a data folder from the table classes' own descriptions
// (the data tables of didodevo::ProgramTables): every table with its CDX, the one record of
// each settings table with the values of a new installation, the folders of
// reports, layouts, temporary files and attachments, and the paths file.
#include <string>
#include <vector>

#include "platform/xbase/status.h"
#include "tools/setup/table_repair.h"

namespace setup {

// Absolute, normalised, with a trailing "/".
std::string FolderPath(const std::string& folder);

// The name of a file in folder that matches "gcp.*" in any letter case;
// empty when there is none (or no such folder).
std::string SettingsFileIn(const std::string& folder);

// Makes folder (and its parents) a new data folder. Refuses (kExists, and
// touches nothing) when it already holds a file matching "gcp.*".
// REQUIRES: folder as FolderPath gives it.
xbase::Status MakeDataFolder(const std::string& folder);

// Mends an existing data folder: creates each described table that is
// missing, mends each that is there (RepairTable: a torn last record
// recovered, narrow text columns widened, the index made again), and
// gives each settings table without its record that record. Tables that
// are there keep their data; a settings record that could be partly read
// is never replaced. *report says what was mended and what was found and
// left. Not ok only when the folder is missing or could not be worked in.
// REQUIRES: as MakeDataFolder.
xbase::Status RepairDataFolder(const std::string& folder, RepairReport* report);

// Compares every data table of the folder with its description
// (peldll::CheckTables): one status per table that is missing or differs.
std::vector<xbase::Status> CheckDataFolder(const std::string& folder);

// Writes the paths file (helpers/pel3dll/paths_file.h) naming the data
// folder for "DD=" and "FP=", and its sub-folders reports/, layouts/, temp/
// and attachments/ for "RP=", "RD=", "TP=" and "AP=", one setting a line.
xbase::Status WritePathsFile(const std::string& iniPath, const std::string& folder);

}  // namespace setup
