// Damaged files: a clear status, no crash, no write, no endless loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "table_test_util.h"

namespace xbase {
namespace table_damage_test {

using runtime::Value;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A healthy table of two records with memos: NAME C20 CODE N6 AMOUNT N12,2 DAT D ACTIVE L NOTES M.
std::string MakeHealthy(const testing::TempDir& dir) {
  const std::string path = dir.file("t.dbf");
  Table t;
  testing::CreateAndOpen(t, path, testing::SampleSpec(), testing::Exclusive());
  testing::AppendRow(t, {{"NAME", Value("a")}, {"NOTES", Value("memo one")}});
  testing::AppendRow(t, {{"NAME", Value("b")}, {"NOTES", Value(std::string(300, 'x'))}});
  return path;
}

void PutLe16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

struct HeaderCase {
  const char* name;
  std::function<void(std::string&)> damage;
};

TEST(DamagedFiles, BrokenHeadersAreRefusedWithoutWrites) {
  const std::vector<HeaderCase> cases = {
      {"empty file", [](std::string& b) { b.clear(); }},
      {"cut inside the header", [](std::string& b) { b.resize(20); }},
      {"cut inside the field list", [](std::string& b) { b.resize(100); }},
      {"unknown version", [](std::string& b) { b[0] = 0x7F; }},
      {"header longer than the file", [](std::string& b) { PutLe16(b, 8, 0xFFF0); }},
      {"header too short", [](std::string& b) { PutLe16(b, 8, 10); }},
      {"no terminator",
       [](std::string& b) {
         const size_t hdr = static_cast<uint8_t>(b[8]) | (static_cast<uint8_t>(b[9]) << 8);
         for (size_t i = 32; i < hdr; ++i)
           if (b[i] == 0x0D) b[i] = 'X';
       }},
      {"descriptor past the header", [](std::string& b) { PutLe16(b, 8, 32 + 32 * 3 + 16); }},
      {"record length zero", [](std::string& b) { PutLe16(b, 10, 0); }},
      {"record shorter than the fields", [](std::string& b) { PutLe16(b, 10, 20); }},
      {"field of width zero", [](std::string& b) { b[32 + 16] = 0; }},
      {"nameless field", [](std::string& b) { b[32] = 0; }},
  };
  for (const HeaderCase& c : cases) {
    testing::TempDir dir;
    const std::string path = MakeHealthy(dir);
    std::string bytes = ReadFile(path);
    c.damage(bytes);
    WriteFile(path, bytes);
    Table t;
    Status s = t.open(path);
    EXPECT_FALSE(s.ok()) << c.name;
    EXPECT_TRUE(s.code() == Code::kCorrupt) << c.name << ": " << s.message();
    EXPECT_NE(s.message().find("t.dbf"), std::string::npos) << c.name;
    EXPECT_FALSE(t.isOpen());
    EXPECT_EQ(ReadFile(path), bytes) << c.name << " was written to";
  }
}

TEST(DamagedFiles, MemoPointersPastTheEndGiveAStatus) {
  testing::TempDir dir;
  const std::string path = MakeHealthy(dir);
  const std::string fpt = dir.file("t.fpt");
  // Record 1's pointer to a block far past the end; record 2's memo claims a huge length.
  std::string bytes = ReadFile(path);
  const size_t hdr = static_cast<uint8_t>(bytes[8]) | (static_cast<uint8_t>(bytes[9]) << 8);
  const size_t recLen = static_cast<uint8_t>(bytes[10]) | (static_cast<uint8_t>(bytes[11]) << 8);
  bytes.replace(hdr + recLen - 10, 10, "   9999999");
  WriteFile(path, bytes);
  std::string memo = ReadFile(fpt);
  const size_t block2 = std::stoul(bytes.substr(hdr + 2 * recLen - 10, 10));
  memo[block2 * 64 + 4] = '\x7F';
  WriteFile(fpt, memo);

  Table t;
  ASSERT_TRUE(t.open(path).ok());
  EXPECT_EQ(t.fieldGet("NOTES").text(), "");
  EXPECT_EQ(t.status().code(), Code::kCorrupt);
  EXPECT_EQ(t.fieldGet("NAME").text().substr(0, 1), "a");  // the rest of the record reads
  t.skip();
  EXPECT_EQ(t.fieldGet("NOTES").text(), "");
  EXPECT_EQ(t.status().code(), Code::kCorrupt);
  t.close();
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_EQ(ReadFile(fpt), memo);
}

TEST(DamagedFiles, ADamagedIndexFailsTheOpenUnlessLeftOut) {
  testing::TempDir dir;
  const std::string path = testing::CopyPeer(dir, "items");
  std::string cdx = ReadFile(dir.file("items.cdx"));
  const std::string before = ReadFile(path);
  cdx.resize(700);
  WriteFile(dir.file("items.cdx"), cdx);
  Table t;
  Status s = t.open(path);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("items.cdx"), std::string::npos) << s.message();
  EXPECT_FALSE(t.isOpen());
  OpenOptions bare;
  bare.structuralIndex = false;
  ASSERT_TRUE(t.open(path, bare).ok());
  EXPECT_EQ(t.recCount(), 5000u);
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(ReadFile(dir.file("items.cdx")), cdx);
}

TEST(DamagedFiles, AMissingMemoFileIsAStatus) {
  testing::TempDir dir;
  const std::string path = MakeHealthy(dir);
  std::filesystem::remove(dir.file("t.fpt"));
  Table t;
  EXPECT_EQ(t.open(path).code(), Code::kNotFound);
}

}  // namespace table_damage_test
}  // namespace xbase
