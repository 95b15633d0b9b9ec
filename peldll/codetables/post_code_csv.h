#pragma once
// The check a post-code file passes before it replaces the table. Its lines
// are read as the table layer reads delimited text: values separated by
// commas, a value may be enclosed in double quotes, values beyond the area
// number are dropped, missing ones stay empty and texts are cut to their
// field's width. A line is refused when a quoted value is never closed or
// when its area number (the fourth value) is not a whole number of up to 3
// digits. The first line is the heading, whatever it holds (a blank line
// too), and is not checked. The table layer's reader stops at an end-of-file
// byte (0x1A): one before the end of the file would drop the lines after it
// unseen, so the file is refused, naming the line.
#include <optional>
#include <string>

namespace peldll {

struct PostCodeFileCheck {
  bool ok = false;
  int rows = 0;         // data lines found
  std::string problem;  // "Line <n>: ..." when not ok
};

PostCodeFileCheck CheckPostCodeFile(const std::string& path);

// The line (from 1) of the first end-of-file byte (0x1A) of text that
// anything but line ends or further 0x1A bytes follows; nullopt when there
// is none, or only the closing one of an old DOS file.
std::optional<int> StrayEndOfFileLine(const std::string& text);
// The problem text of such a line: "Line <n>: an end-of-file byte (0x1A)
// stands before the end of the file".
std::string StrayEndOfFileProblem(int line);

}  // namespace peldll
