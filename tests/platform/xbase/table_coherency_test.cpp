// Coherency: one object sees another's committed appends and changes without
// reopening; a writer killed between record and header loses nothing the
// header announced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "table_order_util.h"
#include "table_test_util.h"

namespace xbase {
namespace {

using runtime::Value;

TEST(Coherency, AppendsAndChangesOfAnotherObjectAreSeen) {
  testing::TempDir dir;
  const std::string path = dir.file("coh.dbf");
  Table a, b;
  testing::CreateAndOpen(a, path, testing::SampleSpec());
  ASSERT_TRUE(b.open(path).ok());
  EXPECT_EQ(b.recCount(), 0u);
  testing::AppendRow(a, {{"CODE", Value(1)}, {"NOTES", Value("first memo")}});
  testing::AppendRow(a, {{"CODE", Value(2)}});
  ASSERT_TRUE(a.unlock());
  EXPECT_EQ(b.recCount(), 2u);
  b.goBottom();
  EXPECT_EQ(b.recNo(), 2u);
  EXPECT_EQ(b.fieldGet("CODE").number(), 2);
  b.goTop();
  EXPECT_EQ(b.fieldGet("NOTES").text(), "first memo");

  // b stays on record 1 while a changes it; b's next move reads afresh.
  a.goTo(1);
  ASSERT_TRUE(a.lockRecord());
  ASSERT_TRUE(a.fieldPut("CODE", Value(11)));
  ASSERT_TRUE(a.fieldPut("NOTES", Value("second memo, longer than the first one, so it moves")));
  ASSERT_TRUE(a.unlock());
  b.goTo(1);
  EXPECT_EQ(b.fieldGet("CODE").number(), 11);
  EXPECT_EQ(b.fieldGet("NOTES").text(), "second memo, longer than the first one, so it moves");

  // Skipping past the end b knew of finds a's new records.
  b.goBottom();
  testing::AppendRow(a, {{"CODE", Value(3)}});
  ASSERT_TRUE(a.unlock());
  b.skip();
  EXPECT_FALSE(b.eof());
  EXPECT_EQ(b.fieldGet("CODE").number(), 3);

  // A lock reads the record afresh, so what is changed is what is stored.
  a.goTo(2);
  b.goTo(2);
  EXPECT_EQ(b.fieldGet("CODE").number(), 2);
  ASSERT_TRUE(a.lockRecord());
  ASSERT_TRUE(a.fieldPut("CODE", Value(22)));
  ASSERT_TRUE(a.unlock());
  ASSERT_TRUE(b.lockRecord());
  EXPECT_EQ(b.fieldGet("CODE").number(), 22);
}

uint32_t HeaderCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[8];
  in.read(reinterpret_cast<char*>(h), 8);
  return h[4] | (h[5] << 8) | (h[6] << 16) | (uint32_t{h[7]} << 24);
}

void SetHeaderCount(const std::string& path, uint32_t n) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(4);
  for (int i = 0; i < 4; ++i) f.put(static_cast<char>((n >> (8 * i)) & 0xFF));
}

TEST(Coherency, AKilledWriterLeavesTheAnnouncedRecordsIntact) {
  testing::TempDir dir;
  const std::string path = dir.file("crash.dbf");
  {
    Table a;
    testing::CreateAndOpen(a, path, testing::SampleSpec());
    for (int i = 1; i <= 5; ++i) testing::AppendRow(a, {{"CODE", Value(i)}});
  }
  // Another program killed after writing record 6 but before the header
  // count: the header says 5, and nothing writes over record 6 until it is
  // counted again.
  {
    Table a;
    ASSERT_TRUE(a.open(path).ok());
    testing::AppendRow(a, {{"CODE", Value(6)}});
  }
  SetHeaderCount(path, 5);
  Table r;
  ASSERT_TRUE(r.open(path).ok());
  EXPECT_EQ(r.recCount(), 5u);
  r.goBottom();
  EXPECT_EQ(r.fieldGet("CODE").number(), 5);
  EXPECT_FALSE(r.append());
  EXPECT_EQ(r.status().code(), Code::kCorrupt) << r.status().message();
  EXPECT_EQ(HeaderCount(path), 5u);
  r.close();
  ASSERT_TRUE(r.open(path, testing::Exclusive()).ok());
  uint32_t taken = 0;
  ASSERT_TRUE(r.takeBackRowsPastCount(&taken).ok());
  EXPECT_EQ(taken, 1u);
  ASSERT_TRUE(r.goTo(6));
  EXPECT_EQ(r.fieldGet("CODE").number(), 6);
  r.close();
  // Our own append killed before its count leaves its deleted placeholder:
  // the next append takes its place.
  ASSERT_TRUE(r.open(path).ok());
  ASSERT_TRUE(r.append());
  const std::string before = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  r.close();  // the blank row committed: its bytes as they stood after the append put back below
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << before;
  }
  SetHeaderCount(path, 6);
  ASSERT_TRUE(r.open(path).ok());
  testing::AppendRow(r, {{"CODE", Value(7)}});
  EXPECT_EQ(r.recNo(), 7u);
  EXPECT_EQ(HeaderCount(path), 7u);
  r.close();

  // A header that claims more than the file holds (cut short): only whole records count.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);
  SetHeaderCount(path, 9);
  ASSERT_TRUE(r.open(path).ok());
  const uint32_t n = r.recCount();
  EXPECT_LT(n, 7u);
  uint32_t seen = 0;
  for (r.goTop(); !r.eof(); r.skip()) ++seen;
  EXPECT_EQ(seen, n);
  EXPECT_TRUE(r.status().ok()) << r.status().message();
}

TEST(Coherency, ProcessesAppendingWithTagsOpenKeepEveryTagInOrder) {
  testing::TempDir dir;
  const std::string path = dir.file("tags.dbf");
  TableSpec spec = testing::SampleSpec();
  IndexSpec cdx;
  cdx.tags = {{"NAME", "UPPER(NAME)", "", false, false}, {"CODE", "CODE", "ACTIVE", true, false}};
  spec.indexes = {cdx};
  ASSERT_TRUE(Table::Create(path, spec).ok());
  Table watcher;
  ASSERT_TRUE(watcher.open(path).ok());
  ASSERT_TRUE(watcher.setOrder("NAME"));
  EXPECT_EQ(watcher.keyCount(), 0u);
  constexpr int kProcs = 3, kEach = 40;
  std::vector<pid_t> pids;
  for (int p = 0; p < kProcs; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      Table t;
      if (!t.open(path).ok()) _exit(1);
      for (int i = 0; i < kEach; ++i) {
        int tries = 0;
        while (!t.append()) {
          if (++tries > 100000) _exit(2);
        }
        const int code = p * 1000 + i;
        if (!t.fieldPut("NAME", Value("n" + std::to_string((code * 37) % 101))) || !t.fieldPut("CODE", Value(code)) ||
            !t.fieldPut("ACTIVE", Value(i % 3 != 0)) || !t.unlock())
          _exit(3);
      }
      _exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  // The object opened before the appends sees them all, in every tag.
  EXPECT_EQ(watcher.recCount(), static_cast<uint32_t>(kProcs * kEach));
  EXPECT_EQ(watcher.keyCount(), static_cast<uint32_t>(kProcs * kEach));
  EXPECT_TRUE(watcher.seek(Value("N37")));
  testing::ExpectTagsMatchRecords(watcher);
}

}  // namespace
}  // namespace xbase
