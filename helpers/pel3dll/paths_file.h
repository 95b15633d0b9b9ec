#pragma once
// The paths file "glass.ini": how each workstation finds the shared data.
//
// Format: the keys "DD=" (data dictionary), "FP=" (data), "CP=" (unused,
// always empty), "RP=" (report data), "RD=" (report definitions), "TP="
// (temporary files) and "AP=" (attached documents), each followed by its
// folder, written on one line without a line end in exactly that order:
//   DD=/srv/dict/FP=/srv/data/CP=RP=/srv/reports/RD=/srv/layouts/TP=/tmp/AP=/srv/docs/
// Keys are upper case and found at their first occurrence; a value runs to
// the next key found after it, so a file edited into one key per line reads
// the same. Line ends around a value are not part of it; a folder that does
// not end with a separator gains one ("\" for a folder written with
// backslashes only, else "/"); an empty value means "not set" and leaves
// its setting as it is.
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/status.h"

namespace pel3dll {

struct PathsList {
  std::string dictionary;         // "DD=": read and shown, applied to nothing
  std::string data;               // "FP=": SetDataPath
  std::string common;             // "CP=": always empty
  std::string reportData;         // "RP=": SetRepPath
  std::string reportDefinitions;  // "RD=": SetRptPath
  std::string temp;               // "TP=": SetTempPath
  std::string attachments;        // "AP=": SetAttPath
};

// The largest paths file read; anything after it is ignored.
inline constexpr size_t kMaxPathsFile = 64 * 1024;

// Parses a paths file's text. Empty unless "FP=", "CP=", "RP=", "RD=" and
// "TP=" all occur (an empty or damaged file); "DD=" and "AP=" may be absent.
std::optional<PathsList> PathsGet(std::string_view text);

// Reads the paths file and applies its data, report data, report
// definitions, temporary and attached documents folders, in that order
// (ApplyPaths). A relative name is taken in the current folder, its letter
// case ignored. True when the file was found and read, also when it set
// nothing. Logs "<full name> Not Found" or "Cannot open <full name>" and
// returns false; logs each folder ApplyPaths refuses, and returns false
// when that is the data folder.
bool WebPaths(std::string_view fileName);

// As WebPaths, with the reason: kNotFound or kIo for the paths file
// itself, or the first folder ApplyPaths refused (the others applied).
xbase::Status LoadPaths(std::string_view fileName);

// Writes the paths file as the data-path dialog saves it: one line, every
// non-empty folder with trailing blanks removed and a separator appended
// when it lacks one. The file is replaced whole (written aside, then renamed),
// so a reader never sees half of it; a link to a plain file is written
// through, the link kept. Failures: "Cannot create ", "Cannot
// write to " or "Cannot close " and the file name. With linePerSetting
// (the setup tool's file, for a person to read) each key begins a line of
// its own; the reader takes either form.
xbase::Status PathsPut(const std::string& fileName, const PathsList& list, bool linePerSetting = false);

// Applies the list's non-empty folders to the five folder settings. A
// relative folder ("data/", "..\\reports\\") is taken in the folder of the
// paths file, so it means the same whatever the current folder is later;
// it is applied as that absolute folder. A folder that does not exist is
// refused: not applied, the others still are, and the result names the
// first one refused: "Data Folder /srv/glass/data/ (FP=data/ In
// /srv/glass/glass.ini) Does Not Exist".
xbase::Status ApplyPaths(const PathsList& list, std::string_view pathsFile);

}  // namespace pel3dll
