#pragma once
// The layout-registry tests' fixture: the table folders with an empty
// Reports registry, a report definitions folder with layouts written by
// the test, made-up printers with their trays, recorded message boxes and
// lock tries without pauses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "helpers/pel2dll/record_helpers.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/reports.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "tests/peldll/reports/fake_printers.h"
#include "tests/peldll/tables/table_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace registry_testing {

using namespace windows_testing;

struct Row {
  std::string title = {};
  std::string origName = {};
  bool custom = false;
  std::string userName = {};
  std::string printer = {};
  std::string bin = {};
  bool label = false;
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    xbase::SetDeletedHidden(true);
    folders_.Create(peldll::Reports::Description());
    defs = folders_.root + "defs/";
    std::filesystem::create_directories(defs);
    pel3dll::SetRptPath(defs);
  }

  // A registry record as another workstation writes it; its number.
  uint32_t Add(const Row& r) {
    peldll::Reports t;
    EXPECT_TRUE(pel2dll::AddRecNS(t));
    EXPECT_TRUE(t.fieldPut("TITLE", runtime::Value(r.title)));
    EXPECT_TRUE(t.fieldPut("ORIGNAME", runtime::Value(r.origName)));
    EXPECT_TRUE(t.fieldPut("LCUSTOM", runtime::Value(r.custom)));
    EXPECT_TRUE(t.fieldPut("USERNAME", runtime::Value(r.userName)));
    EXPECT_TRUE(t.fieldPut("PNAME", runtime::Value(r.printer)));
    EXPECT_TRUE(t.fieldPut("PBIN", runtime::Value(r.bin)));
    EXPECT_TRUE(t.fieldPut("LABELFILE", runtime::Value(r.label)));
    const uint32_t recno = t.recNo();
    EXPECT_TRUE(pel2dll::DbRelease(t));
    return recno;
  }
  // A field of a record as another workstation reads it (text trimmed).
  runtime::Value Stored(uint32_t recno, const char* field) {
    peldll::Reports t;
    EXPECT_TRUE(t.goTo(recno));
    const runtime::Value v = t.fieldGet(field);
    return v.isText() ? runtime::Value(runtime::Trim(v.text())) : v;
  }
  std::string Text(uint32_t recno, const char* field) { return Stored(recno, field).text(); }
  uint32_t RecordCount() {
    peldll::Reports t;
    return t.recCount();
  }
  // A layout file in the definitions folder whose title tells it apart.
  std::string WriteLayout(const std::string& file, const std::string& title) {
    const std::string path = defs + file;
    std::ofstream(path) << "{ \"glassReport\": 1, \"title\": \"" << title
                        << "\",\n  \"sources\": [ { \"alias\": \"ITEMS\", \"file\": \"items.dbf\" } ],\n"
                        << "  \"body\": { \"source\": \"ITEMS\", \"detail\": { \"height\": 5, \"elements\": [] } } }\n";
    return path;
  }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
  static bool IsToday(const runtime::Value& v) { return v.isDate() && v.date() == runtime::Date::Today(); }

  peldll::testing::TableFolders folders_;
  printer_testing::PrinterScope printers_;
  std::string defs;
  RecordingSink sink_;
  FastLocks locks_;
};

}  // namespace registry_testing
