#pragma once
// Paths as the tables and their users give them. Stored data and the table
// classes write Windows-style paths ("F:\Data\", "\\server\share\x.dbf");
// on this platform a backslash is a folder separator and a drive letter has
// no meaning. Folders always end with a separator, so a file name can be
// joined to them directly.
#include <string>
#include <string_view>

namespace os {

// Backslashes become "/", a leading drive ("F:") is dropped, a doubled
// leading separator (a network path) becomes one.
std::string MapPath(std::string_view path);

// A folder with a trailing "/" (an empty folder stays empty).
std::string WithSeparator(std::string_view folder);

struct FileSpec {
  std::string folder;  // ends with "/"; empty when the path names none
  std::string name;    // file name with its extension; empty when none
};
FileSpec SplitPath(std::string_view path);

// The current directory with a trailing "/".
std::string CurrentFolder();

// `name` placed inside `folder`: only the name's last part (after the last
// "/" or "\") is kept, so a stored path can never reach another folder.
// Empty when that part is empty, "." or "..", or the folder is empty.
std::string ResolveInside(std::string_view folder, std::string_view name);

// The existing file that `path` names, each part matched without regard to
// letter case (an exact match first); empty when there is none.
std::string FindFileNoCase(std::string_view path);

}  // namespace os
