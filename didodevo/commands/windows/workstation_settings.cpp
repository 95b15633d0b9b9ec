/*
 * Reads the workstation file afresh on each call and filters it by one key. The single-value
 * lookup takes the first hit of the list lookup, so with a repeated key the earliest line wins.
 */
#include "didodevo/commands/windows/workstation_settings.h"

#include <fstream>

#include "peldll/app/app_state.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

std::vector<std::string> WorkstationValues(std::string_view key) {
  std::vector<std::string> values;
  std::ifstream in(os::ResolveInside(peldll::ProgramFolder(), kWorkstationFile));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = runtime::AllTrim(line);
    if (t.empty() || t[0] == '#') continue;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    // Only the first "=" splits, so "Path=a=b" gives "a=b"; the key must match in case.
    if (runtime::AllTrim(t.substr(0, eq)) == key) values.push_back(runtime::AllTrim(t.substr(eq + 1)));
  }
  return values;
}

std::string WorkstationValue(std::string_view key) {
  const std::vector<std::string> v = WorkstationValues(key);
  return v.empty() ? std::string() : v.front();
}

}  // namespace didodevo::commands
