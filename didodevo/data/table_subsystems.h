#pragma once
// The program's tables, subsystem by subsystem: the one list a subsystem
// joins with one line (table_subsystems.cpp) when it brings tables.
#include "peldll/tables/table_registry.h"

namespace didodevo {

// Registers the tables of the framework and of every subsystem.
void AddProgramTables(peldll::TableRegistry& tables);

// A registry filled once by AddProgramTables, for tools that need no more
// (the setup tool, the structure check).
const peldll::TableRegistry& ProgramTables();

}  // namespace didodevo
