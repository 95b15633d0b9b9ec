#pragma once
// Helpers for the CDX tests: a fresh folder per test, the peer fixtures, a
// tiny DBF reader for the keys a tag should hold, and walks of a tag.
#include "tests/support/temp_folder.h"
#include <cstdint>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/cdx_cursor.h"
#include "platform/xbase/cdx_file.h"

namespace cdxtest {

using TempDir = glass_testing::TempFolder;

// Copies tests/fixtures/xbase-peer/<name> into dir; returns the copy's path.
std::string CopyFixture(const std::string& name, const TempDir& dir);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Every record of a DBF (deleted ones included): field name -> stored bytes.
struct DbfRecord {
  uint32_t recno = 0;
  bool deleted = false;
  std::map<std::string, std::string> fields;
};
std::vector<DbfRecord> ReadDbf(const std::string& path);

struct Entry {
  std::string key;
  uint32_t recno = 0;
  friend bool operator==(const Entry&, const Entry&) = default;
  friend bool operator<(const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.recno < b.recno; }
};
// std::string compares chars as unsigned in operator<, like memcmp: the tag's order.
void PrintTo(const Entry& e, std::ostream* os);  // key in hex, record number

// Opens path; fails the test (and returns null) on a bad status.
std::unique_ptr<xbase::CdxFile> Open(const std::string& path, bool readOnly = false);

// Every entry of the cursor's range, first to last / last to first. A bad
// status fails the test.
std::vector<Entry> WalkForward(xbase::CdxCursor& c);
std::vector<Entry> WalkBackward(xbase::CdxCursor& c);
std::vector<Entry> Walk(xbase::CdxFile& f, size_t tag);

// Walks every tag both ways without checking statuses (for damaged files):
// the first bad status, or ok. Never more steps than limit per tag.
xbase::Status WalkAll(xbase::CdxFile& f, size_t limit);

}  // namespace cdxtest
