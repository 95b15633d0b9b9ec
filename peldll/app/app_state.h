#pragma once
// Process-wide values of the framework that start-up sets: the application
// and product identifiers, the report footer text, the program's working
// folder (where the paths file lies) and the dynamic-memory limit. Each get
// and set function takes one optional argument: an empty (0, blank) one
// only reads.
#include <cstdint>
#include <string>
#include <string_view>

namespace peldll {

uint32_t ApplicationID(uint32_t id = 0);
uint32_t ProductID(uint32_t id = 0);
// The first footer text that is not blank is kept; later ones are ignored.
std::string SetPelFooter(std::string_view footer = {});

// The program's working folder, with a trailing separator: set by start-up
// (the folder the program was started in); the current folder until then.
std::string ProgramFolder();
void SetProgramFolder(std::string_view folder);

// The dynamic-memory limit in bytes that SetDynamicMemory last set (0 before).
uint64_t DynamicMemoryLimit();
void StoreDynamicMemoryLimit(uint64_t bytes);

}  // namespace peldll
