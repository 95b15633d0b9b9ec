#pragma once
// The check a post-code file passes before it replaces the table. Its lines
// are read as the table layer reads delimited text: values separated by
// commas, a value may be enclosed in double quotes, values beyond the area
// number are dropped, missing ones stay empty and texts are cut to their
// field's width. A line is refused when a quoted value is never closed or
// when its area number (the fourth value) is not a whole number of up to 3
// digits. The first line is the heading and is not checked.
#include <string>

namespace peldll {

struct PostCodeFileCheck {
  bool ok = false;
  int rows = 0;          // data lines found
  std::string problem;   // "Line <n>: ..." when not ok
};

PostCodeFileCheck CheckPostCodeFile(const std::string& path);

}  // namespace peldll
