#pragma once
// Whether a table's tags hold what its records say, without re-indexing it:
// every order walked both ways equals the walk of a re-indexed copy, and
// every tag passes the index's own structural check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/cdx_file.h"
#include "tests/platform/xbase/table_test_util.h"

namespace xbase::testing {

// Record numbers of order `order` walked forwards, or backwards (reversed
// back into forward order). Stops at a failure, which goes into *fault.
inline std::vector<uint32_t> WalkOrder(Table& t, int order, bool backwards, std::string* fault) {
  std::vector<uint32_t> out;
  if (!t.setOrder(order)) {
    *fault += "order " + std::to_string(order) + " cannot be selected: " + t.status().message() + "\n";
    return out;
  }
  const uint32_t limit = t.recCount() + 1;
  bool ok = backwards ? t.goBottom() : t.goTop();
  while (ok && !(backwards ? t.bof() : t.eof()) && out.size() <= limit) {
    out.push_back(t.recNo());
    ok = t.skip(backwards ? -1 : 1);
  }
  if (!t.status().ok()) *fault += "walking " + t.orderName() + ": " + t.status().message() + "\n";
  if (backwards) std::reverse(out.begin(), out.end());
  return out;
}

// Empty when the table at dbfPath (its structural CDX) is sound; else what
// is wrong. The table is opened shared and read-write, as the next
// workstation would open it; scratch gets a re-indexed copy. The check
// needs to know which tags have numeric keys.
inline std::string TagFaults(const std::string& dbfPath, const TempDir& scratch,
                             const std::vector<std::string>& numericTags = {"NUM"}) {
  std::string fault;
  const std::filesystem::path dbf(dbfPath);
  std::vector<std::vector<uint32_t>> walks;
  std::vector<std::string> names;
  {
    Table t;
    Status s = t.open(dbfPath);
    if (!s.ok()) return "open: " + s.message();
    for (int o = 1; o <= t.orderCount(); ++o) {
      names.push_back(t.orderInfo(o).tag.name);
      std::vector<uint32_t> forwards = WalkOrder(t, o, false, &fault);
      std::vector<uint32_t> backwards = WalkOrder(t, o, true, &fault);
      if (forwards != backwards) fault += "tag " + names.back() + ": the two directions differ\n";
      walks.push_back(std::move(forwards));
    }
    t.close();
    std::unique_ptr<CdxFile> cdx;
    CdxOptions ro;
    ro.readOnly = true;
    s = CdxFile::Open(dbf.parent_path() / (dbf.stem().string() + ".cdx"), ro, &cdx);
    if (!s.ok()) return fault + "index open: " + s.message();
    for (size_t i = 0; i < cdx->tagCount(); ++i) {
      if (std::find(numericTags.begin(), numericTags.end(), cdx->tag(i).name) != numericTags.end())
        cdx->SetKeyKind(i, CdxKeyKind::kNumeric);
      s = cdx->Check(i);
      if (!s.ok()) fault += "check: " + s.message() + "\n";
    }
  }
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
    const std::filesystem::path from = dbf.parent_path() / (dbf.stem().string() + ext);
    if (std::filesystem::exists(from))
      std::filesystem::copy_file(from, scratch.file("copy" + std::string(ext)),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  Table copy;
  Status s = copy.open(scratch.file("copy.dbf"), Exclusive());
  if (s.ok()) s = copy.reindex();
  if (!s.ok()) return fault + "re-index of the copy: " + s.message();
  for (int o = 1; o <= copy.orderCount() && o <= static_cast<int>(walks.size()); ++o) {
    const std::vector<uint32_t> expected = WalkOrder(copy, o, false, &fault);
    if (walks[static_cast<size_t>(o - 1)] != expected) {
      const auto& got = walks[static_cast<size_t>(o - 1)];
      size_t at = 0;
      while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
      fault += "tag " + names[static_cast<size_t>(o - 1)] + ": " + std::to_string(got.size()) + " entries, " +
               std::to_string(expected.size()) + " after a re-index, first difference at entry " +
               std::to_string(at + 1) + "\n";
    }
  }
  return fault;
}

}  // namespace xbase::testing
