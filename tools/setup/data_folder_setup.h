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

// Makes folder (and its parents) a new data folder, with its own list of
// the tables it must have (peldll/tables/folder_tables.h). Refuses (kExists, and
// touches nothing) when it already holds a file matching "gcp.*".
// REQUIRES: folder as FolderPath gives it.
xbase::Status MakeDataFolder(const std::string& folder);

// Mends an existing data folder: creates each described table that is
// missing, mends each that is there (RepairTable: a torn last record
// recovered, narrow text columns widened, the index made again), and
// gives each settings table without its record that record, and writes
// the folder's list of the tables it must have. Tables that
// are there keep their data; a settings record that could be partly read
// is never replaced. *report says what was mended and what was found and
// left. Not ok only when the folder is missing or could not be worked in.
// REQUIRES: as MakeDataFolder.
xbase::Status RepairDataFolder(const std::string& folder, RepairReport* report);

// Compares every data table of the folder with its description
// (peldll::CheckTables): one status per table that is missing or differs.
std::vector<xbase::Status> CheckDataFolder(const std::string& folder);

// Refuses a paths file's place that holds anything but a plain file (the
// file is renamed over it), or a link another user made (a link to a plain
// file is written through): checked before anything is made.
xbase::Status PathsFileRefusal(const std::string& iniPath);
// Writes the paths file (helpers/pel3dll/paths_file.h) naming the data
// folder for "DD=" and "FP=", and its sub-folders reports/, layouts/, temp/
// and attachments/ for "RP=", "RD=", "TP=" and "AP=", one setting a line;
// a folder beneath the paths file's own is written relative to it.
xbase::Status WritePathsFile(const std::string& iniPath, const std::string& folder);

// Writes the web settings file (web.ini) into folder with a WebCipherKey of
// 32 random hexadecimal digits, readable and writable by its owner only
// (0600), so a new installation never runs on the built-in key. A web.ini
// that is there already is kept as it is (its key is shared with partners):
// kExists.
xbase::Status WriteWebSettings(const std::string& folder);

// Makes the data folder and everything in it readable and writable by the
// owner and one group only: folders 02770 (set-group-id, so the files the
// programs make in them later take the folder's group), files 0660. A group name given
// becomes the group of every one of them; a group that does not exist, or
// one the owner may not give, is refused.
xbase::Status ProtectDataFolder(const std::string& folder, const std::string& group);

// Beyond each table's structure, --check and --repair look at every
// counter of the settings tables against the largest number the tables it
// numbers hold (a counter behind them makes every save refuse its number),
// and walk every index from top to bottom (an index that skips records,
// repeats them or leaves the table is a fault the structure does not show).
// The item counter's numbers are those of the items' tables and of every
// table keyed on an item's number (service lines, production movements,
// rack slots, history lines, documents, re-batches). One status per
// counter behind its numbers: "GCP.DBF DELREF Is 5433 But DELIVERY.DBF
// Holds 5434"; and one per item number that service lines hold but no item
// table does (what a change set aside left half made): "DELSERV.DBF Holds
// Item Number 5095, Which No Item Holds (1 Record)".
// A table that could not be read (held by another workstation, damaged,
// missing) decides nothing: each is named with what was not checked, and
// with one item table unread no service line is taken for a line of no
// item.
std::vector<xbase::Status> CheckCounters(const std::string& folder);
// Moves each counter behind its numbers up to the largest number held, then
// marks deleted the service lines of no item, saying so for each number;
// what could not be checked goes into report->notDone and nothing is
// deleted on its strength. madeEmpty: the files this repair made because
// they were missing, read as not read.
void RepairCounters(const std::string& folder, RepairReport* report, const std::vector<std::string>& madeEmpty = {});

// One status per table beside which a pack's note stands (a pack stopped
// part way, or its note set aside unplayed).
std::vector<xbase::Status> StoppedPacks(const std::string& folder);
// Finishes each such pack from its note, forced where the note cannot tell
// every row's place, and builds the table's index again.
void RepairStoppedPacks(const std::string& folder, RepairReport* report);

// One status per table whose file holds rows past its header's count, or
// whose header counts records the file does not hold.
std::vector<xbase::Status> RowsPastCount(const std::string& folder);
// One status per index order that does not walk its table or fails the
// engine's own check of its tag (checkOrder).
std::vector<xbase::Status> WalkIndexes(const std::string& folder);
// One status per table whose memo file is cut short or whose records
// memo pointers lead past its end.
std::vector<xbase::Status> MemoFaults(const std::string& folder);
// One status per work table of the reports/ sub-folder that is there but
// not whole (empty or cut short); a missing one is no fault.
std::vector<xbase::Status> WorkTableFaults(const std::string& folder);
// One status per folder a making of a table left in the data folder or its
// reports/ sub-folder when it was stopped (killed) before its end.
std::vector<xbase::Status> StoppedMakings(const std::string& folder);
// Mends each such memo file: a next free block past its end set back to
// it, each memo pointer past it cleared, every one named, the files as
// they were kept as ".before-repair"; or says why it could not.
void RepairMemos(const std::string& folder, RepairReport* report);
// Builds again the index of each table one of whose orders does not walk.
void RepairIndexWalks(const std::string& folder, RepairReport* report);

}  // namespace setup
