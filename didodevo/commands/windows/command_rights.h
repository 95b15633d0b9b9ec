#pragma once
// The right a bulk command's menu line names: held, or told and refused.
#include <cstdint>
#include <string_view>

namespace didodevo::commands {

// True when the user's rights word holds right; otherwise tells "You Do Not
// Have Access To The <module> Module" and returns false.
bool RightOrSay(int64_t right, std::string_view module);

}  // namespace didodevo::commands
