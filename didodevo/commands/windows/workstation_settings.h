#pragma once
// This workstation's own settings, kept beside the program rather than in
// the shared data: the file "workstation.ini" in the program's folder, one
// "Key=value" a line ("#" starts a comment; blanks around key and value and
// a Windows line end are dropped). A key may occur more than once.
#include <string>
#include <string_view>
#include <vector>

namespace didodevo::commands {

inline constexpr const char* kWorkstationFile = "workstation.ini";

// The values of key in the workstation file, in file order.
std::vector<std::string> WorkstationValues(std::string_view key);
// The first value of key; empty when none.
std::string WorkstationValue(std::string_view key);

}  // namespace didodevo::commands
