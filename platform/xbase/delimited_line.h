#pragma once
// One line of a comma-separated file as the table layer's delimited append
// reads it: values separated by commas, blanks before a value skipped, a
// value that starts with a double quote running to the quote that stands
// before a comma or the line's end; inside it a doubled quote is one quote
// of the text, and other quotes belong to the text as they stand. A comma
// at the end gives a last, empty value.
#include <string>
#include <vector>

namespace xbase {

struct DelimitedLine {
  std::vector<std::string> values;
  // A quoted value found no closing quote; it then runs to the line's end.
  bool unclosedQuote = false;
};

DelimitedLine SplitDelimitedLine(const std::string& line);

}  // namespace xbase
