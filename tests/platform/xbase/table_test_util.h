#pragma once
// The table tests' fixture builder: a fresh folder per test, copies of the
// peer engine's tables, and small tables made from descriptions.
#include "tests/support/temp_folder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/xbase/schema.h"
#include "platform/xbase/table.h"
#include "tests/support/test_paths.h"

namespace xbase::testing {

using TempDir = glass_testing::TempFolder;

// Copies the peer table `name` (dbf, fpt, cdx) into dir; returns the DBF path.
inline std::string CopyPeer(const TempDir& dir, const std::string& name) {
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
    const std::filesystem::path from = std::filesystem::path(GLASS_FIXTURE_DIR) / "xbase-peer" / (name + ext);
    const std::filesystem::path to = std::filesystem::path(dir.path()) / (name + ext);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  return dir.file(name + ".dbf");
}

inline FieldSpec F(const std::string& name, char type, int length = 0, int decimals = 0) {
  return FieldSpec{name, type, length, decimals};
}

// A table of C, N, D, L and M fields with no index.
inline TableSpec SampleSpec() {
  TableSpec s;
  s.fields = {F("NAME", 'C', 20), F("CODE", 'N', 6),   F("AMOUNT", 'N', 12, 2),
              F("DAT", 'D', 8),   F("ACTIVE", 'L', 1), F("NOTES", 'M', 10)};
  return s;
}

inline OpenOptions Exclusive() {
  OpenOptions o;
  o.shared = false;
  return o;
}

// Creates path from spec and opens it (shared unless told otherwise).
inline void CreateAndOpen(Table& t, const std::string& path, const TableSpec& spec, OpenOptions o = {},
                          CreateOptions c = {}) {
  Status s = Table::Create(path, spec, c);
  ASSERT_TRUE(s.ok()) << s.message();
  s = t.open(path, o);
  ASSERT_TRUE(s.ok()) << s.message();
}

// Appends a record and fills it from values (position, value); the record stays locked.
inline void AppendRow(Table& t, const std::vector<std::pair<std::string, runtime::Value>>& values) {
  ASSERT_TRUE(t.append()) << t.status().message();
  for (const auto& [name, v] : values) ASSERT_TRUE(t.fieldPut(name, v)) << name << ": " << t.status().message();
  ASSERT_TRUE(t.commit().ok()) << t.status().message();
}

}  // namespace xbase::testing
