#include "didodevo/data/data_folder_tables.h"

#include <gtest/gtest.h>

#include <set>

#include "didodevo/data/gcp.h"
#include "didodevo/data/glass.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {
namespace {

TEST(DataFolderTables, OneEntryPerFileOfTheDataFolder) {
  std::set<std::string> files;
  for (const DataFolderTable& entry : DataFolderTables()) {
    const peldll::TableDesc& desc = entry.description();
    EXPECT_EQ(desc.folder, peldll::Folder::Data) << desc.className;
    EXPECT_TRUE(files.insert(runtime::Upper(desc.Spec().file)).second) << desc.Spec().file << " twice";
  }
  EXPECT_TRUE(files.count("GCP.DBF") && files.count("GLASS.DBF") && files.count("EMPLOYEE.DBF"));
}

TEST(DataFolderTables, OnlyTheSettingsTablesStartWithARecord) {
  for (const DataFolderTable& entry : DataFolderTables()) {
    const peldll::TableDesc* desc = &entry.description();
    bool settings = desc == &GCP::Description() || desc == &GLASS::Description();
    EXPECT_EQ(entry.firstRecord != nullptr, settings) << desc->className;
  }
}

}  // namespace
}  // namespace didodevo
