#pragma once
// The check a post-code file passes before it replaces the table: its rows
// read as every import reads delimited text (platform/xbase/delimited_text.h:
// any line end, a doubled quote one quote, the encoding known; a NUL byte, a
// quote never closed, a stray end-of-file byte or a last line cut short
// refuse the file, naming the line), values beyond the area number dropped,
// missing ones empty. A line is refused when a text is longer than its field
// or its area number (the fourth value) is not a whole number of up to 3
// digits (Post_Code::RowProblem). The first line is the heading, whatever it
// holds (a blank line too), and is not checked.
#include <string>

namespace peldll {

struct PostCodeFileCheck {
  bool ok = false;
  int rows = 0;         // data lines found
  std::string problem;  // "Line <n>: ..." when not ok
};

PostCodeFileCheck CheckPostCodeFile(const std::string& path);

}  // namespace peldll
