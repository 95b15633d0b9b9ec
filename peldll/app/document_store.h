#pragma once
// The client document store: a folder tree under the attached documents
// folder ("AP=" of the paths file) by branch, client initial and client,
// and by year and month for dated documents:
//
//   <store>/[<branch 8>_<branch no>/]<initial>/<client 8>_<client no>/[<yyyy>/<Mon>/]
//
// Names are cut to 8 characters, not trimmed (a short name keeps its
// blanks), and made safe for a folder name: separators, ":", "*", "?",
// quotes, "<", ">", "|" and control characters become "_", and a name of
// dots only becomes "_", so every folder lies inside the store. Months are
// the English abbreviations (Jan ... Dec). A folder that cannot be made is
// warned "Could Not Create <level> Directory : <folder>.  Dos Error : <reason>".
#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace peldll {

// The attached-files folder ("AP=") as this system reaches it: a stored
// Windows-style path mapped (os::MapPath), with a trailing "/"; empty when
// none is set. The store and the clients' scan folders lie under it.
std::string AttachedFilesFolder();
// Whether path lies strictly inside folder, both taken with their links
// resolved and compared by whole path components (a sibling whose name
// merely starts with the folder's is outside). False when either is empty.
bool InsideFolder(const std::string& path, const std::string& folder);
// InsideFolder(path, AttachedFilesFolder()).
bool InsideDocumentStore(const std::string& path);

// The client's folder, made. A branch applies only with both its name and a
// number not 0. When a level cannot be made the function says so and
// returns the deepest folder it has (empty when not even the store).
std::string ClientDocumentPathGet(const std::string& clientName, long clientNumber, const std::string& branchName = {},
                                  long branchNumber = 0);
// The client's folder for the date's month, made; empty for a blank date or
// when a level cannot be made.
std::string ClientDocumentDatePathGet(const std::string& clientName, long clientNumber, runtime::Date date,
                                      const std::string& branchName = {}, long branchNumber = 0);
// Moves the file into the client's month folder under its own name, or with
// "_1", "_2", ... before the extension when the name is taken (across file
// systems the file is copied, then removed). Returns the name it was stored
// under; empty, with the file left where it was, when no folder could be had
// or the move failed ("Could Not Copy : <file>").
std::string ClientDocumentPut(const std::string& clientName, long clientNumber, runtime::Date date,
                              const std::string& file, const std::string& branchName = {}, long branchNumber = 0);
// The store with each name appended as a further level, made as needed.
std::string AttDirMake(const std::vector<std::string>& names);
// A relative folder name: the name trimmed without ".", ";", "/", "\", ","
// and "&", a blank and the number; then "\" and the trimmed text when there
// is one, and "\" and the sub-number when it is not 0.
std::string AttDirName(const std::string& name, long number, const std::string& text = {}, long subNumber = 0);
// The code table "FILE EXTENSIONS" in plain form, read once.
runtime::Array AFileExtensions();

// A name made safe as one folder name (see above).
std::string SafeFolderName(const std::string& name);

}  // namespace peldll
