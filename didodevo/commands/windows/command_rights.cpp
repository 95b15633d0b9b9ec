/*
 * Tests the user's rights word against a mask, where one shared bit is enough, and warns with the
 * module's name otherwise.
 */
#include "didodevo/commands/windows/command_rights.h"

#include <string>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/window_services.h"

namespace didodevo::commands {

bool RightOrSay(int64_t right, std::string_view module) {
  if ((peldll::UserRights() & right) != 0) return true;
  pel2dll::WarningMessage("You Do Not Have Access To The " + std::string(module) + " Module");
  return false;
}

}  // namespace didodevo::commands
