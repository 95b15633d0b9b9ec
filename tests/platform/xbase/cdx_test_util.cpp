/*
 * Gives the CDX tests their files and plain lists to compare. Fixtures are copied into a test's
 * temporary directory and opened from there, while DBF records are parsed directly from bytes,
 * without the CDX code, so expected keys can be computed from them. The walk helpers turn a
 * cursor's path into a vector of entries and report a bad status as a test failure; WalkAll
 * returns it instead.
 */
#include "tests/platform/xbase/cdx_test_util.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace cdxtest {

using xbase::Status;

std::string CopyFixture(const std::string& name, const TempDir& dir) {
  std::string to = dir.file(name);
  std::filesystem::copy_file(std::string(GLASS_FIXTURE_DIR) + "/xbase-peer/" + name, to,
                             std::filesystem::copy_options::overwrite_existing);
  // copy_file carries the source's permissions over, so a read-only fixture would give a copy that
  // tests could not write to.
  std::filesystem::permissions(to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  return to;
}

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<DbfRecord> ReadDbf(const std::string& path) {
  std::string d = ReadBytes(path);
  // Little-endian: bytes 88 13 (hex) give 0x1388 = 5000. The uint8_t casts keep bytes above 7F
  // from turning negative.
  auto u16 = [&](size_t o) { return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8; };
  uint32_t count = u16(4) | u16(6) << 16;
  size_t headerLen = u16(8), recLen = u16(10);
  struct Field {
    std::string name;
    size_t offset, length;
  };
  std::vector<Field> fields;
  // Byte 0 of a record is its deletion mark, so the first field starts at 1.
  size_t at = 1;
  for (size_t o = 32; o < headerLen && d[o] != '\r'; o += 32) {
    std::string name(d.data() + o, 11);
    name.resize(name.find('\0') == std::string::npos ? 11 : name.find('\0'));
    size_t len = uint8_t(d[o + 16]);
    fields.push_back({name, at, len});
    at += len;
  }
  std::vector<DbfRecord> out;
  for (uint32_t r = 0; r < count; ++r) {
    const char* rec = d.data() + headerLen + r * recLen;
    DbfRecord x;
    x.recno = r + 1;
    x.deleted = rec[0] == '*';
    for (const Field& f : fields) x.fields[f.name] = std::string(rec + f.offset, f.length);
    out.push_back(std::move(x));
  }
  return out;
}

// GoogleTest calls this to show an entry in a failure. Keys may hold unprintable bytes, hence the
// hex: key "A" of record 3 prints as 41/3.
void PrintTo(const Entry& e, std::ostream* os) {
  static const char* digits = "0123456789abcdef";
  for (unsigned char c : e.key) *os << digits[c >> 4] << digits[c & 15];
  *os << "/" << e.recno;
}

std::unique_ptr<xbase::CdxFile> Open(const std::string& path, bool readOnly) {
  xbase::CdxOptions o;
  o.readOnly = readOnly;
  std::unique_ptr<xbase::CdxFile> f;
  Status s = xbase::CdxFile::Open(path, o, &f);
  EXPECT_TRUE(s.ok()) << s.message();
  return f;
}

std::vector<Entry> WalkForward(xbase::CdxCursor& c) {
  std::vector<Entry> out;
  Status s = c.First();
  while (s.ok() && c.Valid()) {
    out.push_back({std::string(c.key()), c.recno()});
    s = c.Next();
  }
  // The loop ends both at the last entry and on an error; this tells them apart.
  EXPECT_TRUE(s.ok()) << s.message();
  return out;
}

std::vector<Entry> WalkBackward(xbase::CdxCursor& c) {
  std::vector<Entry> out;
  Status s = c.Last();
  while (s.ok() && c.Valid()) {
    out.push_back({std::string(c.key()), c.recno()});
    s = c.Prev();
  }
  EXPECT_TRUE(s.ok()) << s.message();
  return out;
}

std::vector<Entry> Walk(xbase::CdxFile& f, size_t tag) {
  xbase::CdxCursor c(&f, tag);
  return WalkForward(c);
}

// The limit applies to each direction of each tag, so a walk that would never reach an end still
// stops.
Status WalkAll(xbase::CdxFile& f, size_t limit) {
  for (size_t t = 0; t < f.tagCount(); ++t) {
    xbase::CdxCursor c(&f, t);
    Status s = c.First();
    for (size_t n = 0; s.ok() && c.Valid() && n < limit; ++n) s = c.Next();
    if (!s.ok()) return s;
    s = c.Last();
    for (size_t n = 0; s.ok() && c.Valid() && n < limit; ++n) s = c.Prev();
    if (!s.ok()) return s;
    uint64_t count;
    s = c.KeyCount(&count);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

}  // namespace cdxtest
