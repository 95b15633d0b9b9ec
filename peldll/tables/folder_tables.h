#pragma once
// The data folder's own list of its tables: the tables it must have, one
// file name a line, written by the setup tool from the table registry as
// it makes or mends the folder (a table the registry marks as one that may
// be missing until its first use is not on it). A table on the list that
// the folder lacks is a failed opening, named, never an empty table, by
// whatever path it is opened (a table class or a path of its own): the
// table layer gives the engine the rule (xbase::MustExistRule) as the
// program starts. The list is not needed to judge the data folder: the
// program's own table descriptions (GiveProgramTables) say which tables it
// must have, and the list, where present, adds what it names; a folder
// without one (made before it, by hand, by another program, a restore of
// the tables alone) is judged the same.
#include <string>
#include <vector>

#include "platform/xbase/status.h"

namespace peldll {

// The list's file name in the data folder.
inline constexpr char kFolderTablesFile[] = "folder-tables.txt";

// Writes folder's list (folder ends with a separator): files, one a line.
xbase::Status WriteFolderTables(const std::string& folder, const std::vector<std::string>& files);
// Whether the list of folder names the table file (any letter case, with or
// without its extension); false when the folder has no list. Read again
// whenever the list changed.
bool FolderMustHave(const std::string& folder, const std::string& file);
// The engine's rule: whether the list of path's own folder names its file,
// or path is in the data folder (pel3dll::SetDataPath) and the program's
// descriptions name its file as one the data folder must have.
bool ListedInItsFolder(const std::string& path);

// The program's descriptions of its tables, given once as it starts (a
// table of the data folder that is not marked firstUse must be there).
class TableRegistry;
void GiveProgramTables(const TableRegistry& (*tables)());
// The data folder's table files the descriptions say it must have, in the
// order registered; empty when none were given.
std::vector<std::string> ProgramMustHave();
// Whether the descriptions judge the data folder (on unless turned off).
// The business code's test programs, whose folders are made table by table
// with only the tables a case needs, turn it off for the process
// (tests/support/account_check.cpp) and on where a case tests it; returns
// what it was.
bool JudgeByProgramTables(bool on);
// Whether the program's own descriptions were given (GiveProgramTables):
// a program that links none judges a folder by its list alone.
bool ProgramTablesGiven();

}  // namespace peldll
