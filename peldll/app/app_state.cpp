#include "peldll/app/app_state.h"

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
uint32_t gApplicationId = 0;
uint32_t gProductId = 0;
std::string gFooter;
std::string gProgramFolder;
uint64_t gMemoryLimit = 0;
}  // namespace

uint32_t ApplicationID(uint32_t id) {
  if (id != 0) gApplicationId = id;
  return gApplicationId;
}

uint32_t ProductID(uint32_t id) {
  if (id != 0) gProductId = id;
  return gProductId;
}

std::string SetPelFooter(std::string_view footer) {
  if (runtime::AllTrim(gFooter).empty() && !runtime::AllTrim(footer).empty()) gFooter = std::string(footer);
  return gFooter;
}

std::string ProgramFolder() { return gProgramFolder.empty() ? os::CurrentFolder() : gProgramFolder; }

void SetProgramFolder(std::string_view folder) { gProgramFolder = os::WithSeparator(os::MapPath(folder)); }

uint64_t DynamicMemoryLimit() { return gMemoryLimit; }
void StoreDynamicMemoryLimit(uint64_t bytes) { gMemoryLimit = bytes; }

}  // namespace peldll
