#pragma once
// The check a post-code file passes before it replaces the table: after the
// heading, every non-blank line holds 3 or 4 comma-separated values (post
// code, suburb, state, area number), quotes closed, each value within its
// field's width and the area a whole number of up to 3 digits.
#include <string>

namespace peldll {

struct PostCodeFileCheck {
  bool ok = false;
  int rows = 0;          // data lines found
  std::string problem;   // "Line <n>: ..." when not ok
};

PostCodeFileCheck CheckPostCodeFile(const std::string& path);

}  // namespace peldll
