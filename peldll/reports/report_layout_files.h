#pragma once
// The layout files of the registry windows: where a registry name's file
// lies, the customised copy's name, copying a layout, checking a name the
// user types for a new layout, and opening a layout in the report kit's
// designer. Every file is in the report definitions folder
// (ReportDefFullFileName): a name taken from the registry or typed by the
// user never reaches another folder.
#include <cstdint>
#include <string>
#include <string_view>

namespace report {
class DesignerWindow;
}

namespace peldll {

class Reports;

inline constexpr std::string_view kCopyFailed = "Error Copying File - Cannot Proceed";
// Follows the file's full path.
inline constexpr std::string_view kLayoutNotFound = " - Report Defininition File Not Found";
inline constexpr std::string_view kLayoutNameRefused =
    "File Name Must Be A Report File Name Without A Folder - Cannot Proceed";

// "U" followed by the trimmed original name, cut to USERNAME's 20 characters.
std::string CustomisedName(std::string_view origName);

// Whether the file exists (letter case ignored).
bool LayoutExists(const std::string& path);
// Copies a layout to a file that does not exist yet; false when the copy
// failed (nothing is left at to then).
bool CopyLayout(const std::string& from, const std::string& to);

// A name the user types for a new layout: a plain file name (no folder
// separator, no ".."), whose file (ReportDefFileName) is a ".rpt" layout.
bool LayoutNameAllowed(std::string_view name);

// Opens the layout in a designer window of its own (owned by the main
// window, deleted when closed) over the report data folder's work tables;
// returns it shown. A layout the kit cannot read gets the kit's message as
// a warning and nothing opens (nullptr).
report::DesignerWindow* OpenInDesigner(const std::string& path);

// Sets EDITED of record recno to today under its lock (release code 1).
// False, after the helpers' warning, when the lock or commit failed. The
// table goes back to the record it was on.
bool StampEdited(Reports& reports, uint32_t recno);

}  // namespace peldll
