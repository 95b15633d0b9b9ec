#pragma once
// The order import's work without a window: the exchange files of the
// import folder (this workstation's temporary-files folder) and the import
// of the chosen ones. Each file is claimed, read, deciphered under the web
// cipher key and made into its orders by WEBORDERPUT; a file from which the
// orders were made (now or by an earlier, killed import) is deleted, any
// other stays in the folder for a later import and the report says why.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "didodevo/web/web_order_writer.h"
#include "platform/runtime/date.h"

namespace didodevo::web {

struct ExchangeFileEntry {
  std::string name;  // without the folder
  runtime::Date date;
  double size = 0;   // bytes
  std::string time;  // "hh:mm:ss"
};

// The exchange files (IsExchangeFileName) of folder, by name.
std::vector<ExchangeFileEntry> ListExchangeFiles(const std::string& folder);

struct ImportedFile {
  std::string name;
  bool imported = false;
  std::vector<int64_t> orders{};
  std::string message{};  // why not imported
};

struct ImportReport {
  std::vector<ImportedFile> files;
  bool stopped = false;  // the user stopped the run
  int ordersMade() const;
  int filesImported() const;
  // The closing message: the orders created and each file not imported.
  std::string Text() const;
};

// Called before each file with the number done so far; false stops.
using ImportProgress = std::function<bool(int done)>;

inline constexpr char kInUseText[] = "In Use - Being Imported On Another Workstation";
inline constexpr char kImportedElsewhereText[] = "No Longer In The Folder - Imported On Another Workstation";
// Said after the orders of a file an earlier (killed) import left behind.
inline constexpr char kLeftBehindDeletedText[] = "Left By An Earlier Import - File Deleted";
// The largest exchange file read (bytes): far above any order.
inline constexpr long kLargestFile = 16L << 20;

// Imports the named files of folder in the order given. Each file is
// claimed (os::FileClaim) before it is read, so that a file another
// workstation holds or has finished with is skipped; its orders are made
// with the record of the file (name, size, digest), and a file imported
// before, under any name, is refused. A file refused so under the name it
// was imported by, left by an import killed after its orders were made, is
// deleted and the report says so; a copy under another name stays.
ImportReport ImportExchangeFiles(const std::string& folder, const std::vector<std::string>& names, std::string_view key,
                                 const ImportProgress& progress = {}, const WebOrderOptions& options = {});

}  // namespace didodevo::web
