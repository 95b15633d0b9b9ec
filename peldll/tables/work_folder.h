#pragma once
// The program's work folder: the folder of the program file, where the
// paths file and the empty work-table templates lie.
#include <string>
#include <string_view>

namespace peldll {

// With a trailing separator; the program file's folder until set.
std::string WorkFolder();
// A non-blank folder replaces the work folder (start-up tools and tests).
void SetWorkFolder(std::string_view folder);

}  // namespace peldll
