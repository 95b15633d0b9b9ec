#pragma once
// The table-library tests' fixture builder: a fresh folder per test with a
// data folder, a report data folder and a work folder, set as this
// process's folder settings, and tables created from their descriptions.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "helpers/pel3dll/paths.h"
#include "peldll/tables/file_name.h"
#include "peldll/tables/table_desc.h"
#include "peldll/tables/work_folder.h"
#include "platform/xbase/table.h"

namespace peldll::testing {

class TableFolders {
 public:
  TableFolders() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glass-tables-XXXXXX").string();
    EXPECT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl + "/";
    data = root + "data/";
    rep = root + "rep/";
    work = root + "work/";
    for (const std::string& f : {data, rep, work}) std::filesystem::create_directories(f);
    pel3dll::SetDataPath(data);
    pel3dll::SetRepPath(rep);
    pel3dll::SetTempPath(root + "temp/");
    SetWorkFolder(work);
  }
  ~TableFolders() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  TableFolders(const TableFolders&) = delete;
  TableFolders& operator=(const TableFolders&) = delete;

  // Creates the table a description describes, with its CDX, in folder
  // (the data folder unless told), under the name the class opens.
  std::string Create(const TableDesc& desc, const std::string& folder = {}) const {
    std::string path = (folder.empty() ? data : folder) + GetcNameRule(desc.file);
    xbase::CreateOptions options;
    options.overwrite = true;
    xbase::Status s = xbase::Table::Create(path, desc.Spec(), options);
    EXPECT_TRUE(s.ok()) << s.message();
    return path;
  }

  std::string Write(const std::string& name, const std::string& text) const {
    std::string path = root + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::string root, data, rep, work;
};

}  // namespace peldll::testing
