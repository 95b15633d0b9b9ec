#pragma once
// Starting an outside program (the web scanner of the accounts menu): by
// its configured absolute path with its own argument list, never through a
// shell and never found by a bare name on the search path, so neither a
// file planted in the working folder nor a blank or quote in an argument
// can change what runs. The program runs on its own; nobody waits for it.
#include <string>
#include <vector>

namespace didodevo {

enum class StartResult {
  kStarted,
  kNotConfigured,  // no path, or a path that is not absolute
  kNotFound,       // no executable file there
  kFailed,         // the system would not start it
};

StartResult StartOutsideProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace didodevo
