#pragma once
// The folder settings of this library: the data folder of the shared tables,
// the report data folder of the work tables, the report definitions folder,
// the temporary files folder and the attached documents folder. Each is
// empty until the application sets it (from the paths file, paths_file.h,
// or the data-path dialog), and is never cleared: a call with an empty text
// (or blanks only) just reads the setting.
#include <string>
#include <string_view>

namespace pel3dll {

// A non-blank folder replaces the data folder; returns the data folder.
std::string SetDataPath(std::string_view folder = {});
// A non-blank folder replaces the report data folder; returns it.
std::string SetRepPath(std::string_view folder = {});
// A non-blank folder replaces the report definitions folder; returns it.
std::string SetRptPath(std::string_view folder = {});
// A non-blank folder replaces the temporary files folder; returns it.
std::string SetTempPath(std::string_view folder = {});
// A non-blank folder replaces the attached documents folder; returns it.
std::string SetAttPath(std::string_view folder = {});

// The part of path after its last "/" or "\"; the path unchanged when it
// has none or ends with one.
std::string SyExtractFileName(std::string_view path);

// Creates folder (and any missing parents; an existing folder or a failure
// is not reported) and returns it with a trailing separator, joined with
// fileName when that is not empty. Both are trimmed of blanks; doubled
// separators collapse to one, except the two that open a network path.
// The separator is the folder's own ("\" for a folder written with
// backslashes only, else "/"); the folder is created through the mapped
// local path.
std::string CreateFilePath(std::string_view folder, std::string_view fileName = {});

}  // namespace pel3dll
