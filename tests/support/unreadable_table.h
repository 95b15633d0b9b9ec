#pragma once
// One table of the folder that no opening in this process gets, as though
// another workstation held it exclusively (a Re-index or a Pack holds each
// table so in turn), until the guard goes. No second process is needed, so
// a test may make every table of a folder unreadable in turn.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/write_hook.h"

namespace glass_testing {

class UnreadableTable {
 public:
  // file: the table's file name, any letter case ("CLIENT.DBF").
  explicit UnreadableTable(const std::string& file) {
    const std::string name = runtime::Upper(std::filesystem::path(file).filename().string());
    xbase::SetOpenHook([name](const std::string& path) {
      if (runtime::Upper(std::filesystem::path(path).filename().string()) != name) return xbase::Status::Ok();
      return xbase::Status(xbase::Code::kLocked, "\"" + path + "\" is open exclusively elsewhere");
    });
  }
  // The other workstation lets go: what the test does next is a new
  // command, with no failed opening standing against it.
  ~UnreadableTable() {
    xbase::SetOpenHook({});
    xbase::ClearReadFailures();
  }
  UnreadableTable(const UnreadableTable&) = delete;
  UnreadableTable& operator=(const UnreadableTable&) = delete;
};

// The table files (*.dbf) of the folder, by name.
inline std::vector<std::string> FolderTables(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (runtime::Upper(e.path().extension().string()) == ".DBF") out.push_back(e.path().filename().string());
  return out;
}

// A table's name as a refusal names it, from its file name.
inline std::string TableName(const std::string& file) {
  return runtime::Upper(std::filesystem::path(file).stem().string());
}

}  // namespace glass_testing
