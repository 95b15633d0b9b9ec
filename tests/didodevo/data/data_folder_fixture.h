#pragma once
// A fresh, empty data folder per test, made the data folder of the table
// classes, with tables created from their descriptions on demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "didodevo/data/table_subsystems.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/table_desc.h"
#include "platform/os/file_spec.h"
#include "platform/xbase/table.h"

namespace didodevo::testing {

class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glass-data-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    pel3dll::SetDataPath(path_);
  }
  ~DataFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Ends with "/".
  const std::string& path() const { return path_; }

  // Creates the table (and its CDX) of a description in this folder.
  void Create(const peldll::TableDesc& desc) const { Create(desc.Spec()); }
  void Create(const xbase::TableSpec& spec) const {
    xbase::Status status = xbase::Table::Create(path_ + spec.file, spec);
    ASSERT_TRUE(status.ok()) << status.message();
  }
  // Every other table the program's own descriptions say a data folder
  // must have, empty, as a folder the setup tool made holds them: for a
  // program that judges the folder as every program does.
  void CreateTheRest() const {
    for (const peldll::RegisteredTable& entry : didodevo::ProgramTables().InFolder(peldll::Folder::Data)) {
      const xbase::TableSpec spec = entry.description().Spec();
      if (!entry.description().firstUse && os::FindFileNoCase(path_ + spec.file).empty()) Create(spec);
    }
  }

 private:
  std::string path_;
};

}  // namespace didodevo::testing
