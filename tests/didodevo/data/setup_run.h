#pragma once
// The setup tool run as an administrator runs it (GLASS_SETUP_EXE, set by
// the test target): its exit code and everything it wrote.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/test_paths.h"

namespace didodevo::testing {

struct ToolRun {
  int exit = -1;
  std::string output;
};

// Runs the tool with input as its standard input (printf's escapes, so
// "y\n" answers a question); without input it reads an empty one.
inline ToolRun RunSetup(const std::string& args, const std::string& input = "") {
  ToolRun run;
  const std::string command = "printf '" + input + "' | " + std::string(GLASS_SETUP_EXE) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace didodevo::testing
