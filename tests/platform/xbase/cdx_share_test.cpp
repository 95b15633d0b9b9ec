// Several objects and processes on one file: each sees the others' changes
// without reopening, the index lock excludes writers, and concurrent
// writers in several processes leave a valid tag with every entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include "tests/platform/xbase/cdx_test_util.h"

namespace {

using namespace cdxtest;
using xbase::CdxCursor;
using xbase::Code;
using xbase::Status;

class ShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::unique_ptr<xbase::CdxFile> f;
    ASSERT_TRUE(xbase::CdxFile::Create(path(), true, xbase::CdxOptions{}, &f).ok());
    xbase::CdxNewTag t;
    t.name = "T";
    t.key = "K";
    t.keyLength = 8;
    std::vector<xbase::CdxKeyEntry> entries;
    for (uint32_t r = 1; r <= 2000; ++r) entries.push_back({Key(r), r});
    ASSERT_TRUE(f->AddTag(t, entries).ok());
  }
  static std::string Key(uint32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08u", n);
    return buf;
  }
  std::unique_ptr<xbase::CdxFile> OpenWith(int lockWaitMs) {
    xbase::CdxOptions o;
    o.lockWaitMs = lockWaitMs;
    std::unique_ptr<xbase::CdxFile> f;
    Status s = xbase::CdxFile::Open(path(), o, &f);
    EXPECT_TRUE(s.ok()) << s.message();
    return f;
  }
  std::string path() const { return dir_.file("t.cdx"); }
  TempDir dir_;
};

TEST_F(ShareTest, EachObjectSeesTheOthersChangesWithoutReopening) {
  auto a = Open(path()), b = Open(path());
  ASSERT_TRUE(a && b);
  CdxCursor cb(b.get(), 0);
  ASSERT_EQ(WalkForward(cb).size(), 2000u);  // b's cache now holds the tag
  ASSERT_TRUE(cb.Seek(Key(1000)).ok());
  ASSERT_TRUE(a->Insert(0, Key(1000) + "", 5000).ok());
  ASSERT_TRUE(a->Remove(0, Key(1001), 1001).ok());
  uint64_t n = 0;
  ASSERT_TRUE(b->KeyCount(0, &n).ok());
  EXPECT_EQ(n, 2000u);
  ASSERT_TRUE(cb.Next().ok());  // (1000, 5000) follows (1000, 1000)
  EXPECT_EQ(cb.recno(), 5000u);
  ASSERT_TRUE(cb.Next().ok());  // 1001 is gone
  EXPECT_EQ(cb.key(), Key(1002));
  // b's entry removed by a: b's cursor moves on from where it stood.
  ASSERT_TRUE(a->Remove(0, Key(1002), 1002).ok());
  ASSERT_TRUE(cb.Next().ok());
  EXPECT_EQ(cb.key(), Key(1003));
  ASSERT_TRUE(a->Remove(0, Key(1003), 1003).ok());
  ASSERT_TRUE(cb.Prev().ok());
  EXPECT_EQ(cb.recno(), 5000u);
  ASSERT_TRUE(a->Remove(0, Key(1000), 5000).ok());
  uint64_t at = 0;
  ASSERT_TRUE(cb.KeyNo(&at).ok());  // where (1000, 5000) would stand: after 1..1000
  EXPECT_EQ(at, 1001u);
  std::vector<Entry> seenByB = Walk(*b, 0);
  EXPECT_EQ(seenByB, Walk(*a, 0));
  EXPECT_EQ(seenByB.size(), 1997u);
}

// Writers keep the leaves they wrote decoded; taking turns on the same
// leaves, each must start from the other's last write, not its own.
TEST_F(ShareTest, WritersTakingTurnsOnTheSameLeavesKeepEachOthersEntries) {
  auto a = Open(path()), b = Open(path());
  ASSERT_TRUE(a && b);
  std::set<Entry> model;
  for (const Entry& e : Walk(*a, 0)) model.insert(e);
  for (uint32_t i = 0; i < 400; ++i) {
    xbase::CdxFile& w = i % 2 ? *b : *a;
    const Entry e{Key(1000 + i % 7), 3000 + i};
    ASSERT_TRUE(w.Insert(0, e.key, e.recno).ok());
    model.insert(e);
    if (i % 5 == 4) {  // and removes, so leaves also shrink under the other
      const Entry gone{Key(900 + i / 5), 900 + i / 5};
      ASSERT_TRUE((i % 2 ? *a : *b).Remove(0, gone.key, gone.recno).ok());
      model.erase(gone);
    }
  }
  const std::vector<Entry> want(model.begin(), model.end());
  EXPECT_EQ(Walk(*a, 0), want);
  EXPECT_EQ(Walk(*b, 0), want);
  Status s = a->Check(0);
  EXPECT_TRUE(s.ok()) << s.message();
}

// Writers taking turns, each through many leaf splits: the pages each takes
// at the file's end, and the zeros it writes past them for its next ones,
// never land on a page the other has put in the tree; and each goes on with
// its own zeros after the other's turn, so the file grows by little more
// than it does under one writer.
TEST_F(ShareTest, WritersSplittingInTurnsTakeNoPageTheOtherUses) {
  const std::string alone = dir_.file("alone.cdx");
  std::filesystem::copy_file(path(), alone);
  auto a = Open(path()), b = Open(path());
  ASSERT_TRUE(a && b);
  std::set<Entry> model;
  for (const Entry& e : Walk(*a, 0)) model.insert(e);
  std::vector<Entry> inserted;
  std::mt19937 rng(7);
  for (uint32_t batch = 0; batch < 40; ++batch) {
    xbase::CdxFile& w = batch % 2 ? *b : *a;
    for (uint32_t i = 0; i < 1 + batch % 5 * 20; ++i) {
      const Entry e{Key(uint32_t(rng() % 100000)), 5000 + batch * 100 + i};
      ASSERT_TRUE(w.Insert(0, e.key, e.recno).ok());
      model.insert(e);
      inserted.push_back(e);
    }
  }
  const std::vector<Entry> want(model.begin(), model.end());
  EXPECT_EQ(Walk(*a, 0), want);
  EXPECT_EQ(Walk(*b, 0), want);
  a.reset();
  b.reset();
  auto again = Open(path());
  ASSERT_TRUE(again);
  EXPECT_EQ(Walk(*again, 0), want);
  Status s = again->Check(0);
  EXPECT_TRUE(s.ok()) << s.message();
  {
    auto one = Open(alone);
    ASSERT_TRUE(one);
    for (const Entry& e : inserted) ASSERT_TRUE(one->Insert(0, e.key, e.recno).ok());
  }
  EXPECT_LE(std::filesystem::file_size(path()), std::filesystem::file_size(alone) + 2 * 20480);
}

// A writer that takes few new pages (a portal's request) writes no zeros
// past them, so closing it leaves none in the file; one that takes many
// writes them and goes on taking its pages from them.
TEST_F(ShareTest, OnlyAWriterTakingManyNewPagesWritesZerosPastThem) {
  auto lastPageZero = [&] {
    const uint64_t size = std::filesystem::file_size(path());
    std::string page(512, '\1');
    const int fd = ::open(path().c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::pread(fd, page.data(), page.size(), off_t(size - page.size())), ssize_t(page.size()));
    ::close(fd);
    return page.find_first_not_of('\0') == std::string::npos;
  };
  std::vector<Entry> want = Walk(*Open(path()), 0);
  uint32_t next = 0;
  auto insert = [&](xbase::CdxFile& w) {
    const Entry e{Key(next % 3000), 9000 + next};
    ++next;
    ASSERT_TRUE(w.Insert(0, e.key, e.recno).ok());
    want.push_back(e);
  };
  for (uint32_t request = 0; request < 3; ++request) {
    auto w = Open(path());
    ASSERT_TRUE(w);
    for (uint32_t grown = 0; grown < 2;) {
      const uint64_t before = std::filesystem::file_size(path());
      insert(*w);
      if (std::filesystem::file_size(path()) > before) ++grown;
    }
    EXPECT_FALSE(lastPageZero()) << "request " << request << " wrote zeros past its pages";
  }
  {
    auto w = Open(path());
    ASSERT_TRUE(w);
    const uint64_t before = std::filesystem::file_size(path());
    for (uint32_t i = 0; i < 4000; ++i) insert(*w);
    EXPECT_GT(std::filesystem::file_size(path()), before) << "no page was taken";
    EXPECT_TRUE(lastPageZero()) << "a writer taking many pages wrote no zeros past them";
  }
  std::sort(want.begin(), want.end());
  auto again = Open(path());
  ASSERT_TRUE(again);
  EXPECT_EQ(Walk(*again, 0), want);
  Status s = again->Check(0);
  EXPECT_TRUE(s.ok()) << s.message();
}

TEST_F(ShareTest, TheWriteLockExcludesOtherObjectsInOneProcess) {
  auto a = OpenWith(30), b = OpenWith(30);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(Walk(*b, 0).size(), 2000u);
  ASSERT_TRUE(a->TryLockWrite().ok());
  EXPECT_EQ(b->TryLockWrite().code(), Code::kLocked);
  EXPECT_EQ(b->TryLockRead().code(), Code::kLocked);
  EXPECT_EQ(b->Insert(0, "X", 1).code(), Code::kLocked);  // waited 30 ms, then gave up
  EXPECT_EQ(Walk(*b, 0).size(), 2000u);                   // from b's cache: a has changed nothing yet
  ASSERT_TRUE(a->Insert(0, "A", 1).ok());
  ASSERT_TRUE(a->Insert(0, "B", 2).ok());
  CdxCursor cb(b.get(), 0);
  EXPECT_EQ(cb.First().code(), Code::kLocked);  // a changed the file: b waits for a's pages
  a->UnlockWrite();
  EXPECT_EQ(Walk(*b, 0).size(), 2002u);
  ASSERT_TRUE(b->TryLockWrite().ok());
  b->UnlockWrite();
  // A read lock keeps writers out; nested locks need as many unlocks.
  ASSERT_TRUE(a->LockRead().ok());
  ASSERT_TRUE(a->TryLockRead().ok());
  a->UnlockRead();
  EXPECT_EQ(b->TryLockWrite().code(), Code::kLocked);
  a->UnlockRead();
  EXPECT_TRUE(b->TryLockWrite().ok());
  b->UnlockWrite();
}

// A reader's walks are served from its cache without the index lock while
// no writer changed the file, whether its pages came in by reads or through
// the mapping its own writes made: a writer holding the lock and changing
// nothing keeps none of them waiting.
TEST_F(ShareTest, AWalkFromTheCacheWaitsForNoWriterHoldingTheLock) {
  auto a = OpenWith(30);
  ASSERT_TRUE(a);
  enum class Change { kNone, kOwn, kOther };
  const struct {
    const char* first;  // after the opening
    Change change;
  } cases[] = {
      {"a walk", Change::kNone}, {"a change of its own", Change::kOwn}, {"another writer's change", Change::kOther}};
  uint32_t rows = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("first after the opening: ") + c.first);
    auto b = OpenWith(30);
    ASSERT_TRUE(b);
    if (c.change != Change::kNone) {
      ASSERT_TRUE((c.change == Change::kOwn ? b : a)->Insert(0, Key(5000 + rows), 5000 + rows).ok());
      ++rows;
    }
    ASSERT_EQ(Walk(*b, 0).size(), rows);
    ASSERT_TRUE(a->TryLockWrite().ok());
    const std::vector<Entry> seen = Walk(*b, 0);
    a->UnlockWrite();
    EXPECT_EQ(seen.size(), rows) << "the walk waited for the writer's lock";
  }
}

// Exclusive use is taken as the share mode of the file, and trusted only
// when that mode is had: an object asking for it while another description
// holds the shared mode takes the index lock like any writer, and its
// changes reach the others.
TEST_F(ShareTest, ExclusiveUseIsTrustedOnlyWhenTheShareModeIsHad) {
  xbase::CdxOptions exclusive;
  exclusive.exclusive = true;
  exclusive.lockWaitMs = 30;
  {
    std::unique_ptr<xbase::CdxFile> a;
    ASSERT_TRUE(xbase::CdxFile::Open(path(), exclusive, &a).ok());
    const int other = ::open(path().c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_SH | LOCK_NB), 0) << "the exclusive object holds the share mode";
    ::close(other);
  }
  const int fd = ::open(path().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
  std::unique_ptr<xbase::CdxFile> a;
  ASSERT_TRUE(xbase::CdxFile::Open(path(), exclusive, &a).ok());
  auto b = OpenWith(30);
  ASSERT_TRUE(b);
  ASSERT_EQ(Walk(*b, 0).size(), 2000u);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(a->LockWrite().ok());
    EXPECT_EQ(b->TryLockWrite().code(), Code::kLocked);
    ASSERT_TRUE(a->Insert(0, Key(5000 + round), 5000 + round).ok());
    a->UnlockWrite();
    ASSERT_TRUE(b->Insert(0, Key(6000 + round), 6000 + round).ok());  // between a's sessions
    EXPECT_EQ(Walk(*b, 0).size(), 2002u + 2 * round);
  }
  EXPECT_EQ(Walk(*a, 0), Walk(*b, 0));
  ::close(fd);
}

// Objects keep the tags they read while another writer changes their
// trees: a root the writer moved is followed by a reader and by another
// writer, and a tag header another program rewrote where it stood is read
// afresh, its key with it.
TEST_F(ShareTest, AnotherWritersMovedRootAndAHeaderRewrittenInPlaceAreSeen) {
  const std::string file = dir_.file("two.cdx");
  {
    std::unique_ptr<xbase::CdxFile> f;
    ASSERT_TRUE(xbase::CdxFile::Create(file, true, xbase::CdxOptions{}, &f).ok());
    for (const char* name : {"ONE", "TWO"}) {
      xbase::CdxNewTag t;
      t.name = name;
      t.key = std::string("KEYEXPR") + name;
      t.keyLength = 8;
      std::vector<xbase::CdxKeyEntry> entries;
      for (uint32_t r = 1; r <= 20; ++r) entries.push_back({Key(r), r});
      ASSERT_TRUE(f->AddTag(t, entries).ok());
    }
  }
  // Where a tag's header lies: its key text opens the header's second half.
  auto headerOf = [&](const std::string& key) {
    const std::string bytes = ReadBytes(file);
    const size_t at = bytes.find(key + std::string(1, '\0'));
    return at == std::string::npos || at < 512 ? std::string::npos : at - 512;
  };
  const size_t one = headerOf("KEYEXPRONE"), two = headerOf("KEYEXPRTWO");
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(two, std::string::npos);
  auto reader = Open(file, true), writer = Open(file), other = Open(file);
  ASSERT_TRUE(reader && writer && other);
  auto tag = [](xbase::CdxFile& f, const char* name) { return static_cast<size_t>(f.FindTag(name)); };
  ASSERT_EQ(Walk(*reader, tag(*reader, "ONE")).size(), 20u);
  ASSERT_EQ(Walk(*other, tag(*other, "ONE")).size(), 20u);
  const std::string rootBefore = ReadBytes(file).substr(one, 4);
  for (uint32_t r = 21; r <= 3000; ++r) ASSERT_TRUE(writer->Insert(tag(*writer, "ONE"), Key(r), r).ok());
  ASSERT_NE(ReadBytes(file).substr(one, 4), rootBefore) << "the root stayed where it was";
  EXPECT_EQ(Walk(*reader, tag(*reader, "ONE")).size(), 3000u);
  ASSERT_TRUE(other->Insert(tag(*other, "ONE"), Key(3001), 3001).ok());
  EXPECT_EQ(Walk(*other, tag(*other, "ONE")).size(), 3001u);
  EXPECT_EQ(Walk(*writer, tag(*writer, "ONE")).size(), 3001u);
  Status s = other->Check(tag(*other, "ONE"));
  EXPECT_TRUE(s.ok()) << s.message();

  // Tag TWO's key rewritten in its header, and the directory's counter moved on.
  const int fd = ::open(file.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  uint8_t counter[4] = {};
  ASSERT_EQ(::pwrite(fd, "KEYEXPRTW2", 10, off_t(two + 512)), 10);
  ASSERT_EQ(::pread(fd, counter, 4, 8), 4);
  ++counter[0];
  ASSERT_EQ(::pwrite(fd, counter, 4, 8), 4);
  ::close(fd);
  for (xbase::CdxFile* f : {reader.get(), writer.get(), other.get()}) {
    ASSERT_TRUE(f->Refresh().ok());
    EXPECT_EQ(f->tag(tag(*f, "TWO")).key, "KEYEXPRTW2");
    EXPECT_EQ(f->tag(tag(*f, "ONE")).key, "KEYEXPRONE");
    EXPECT_EQ(Walk(*f, tag(*f, "TWO")).size(), 20u);
  }
}

// An opening reads the file's first pages with its header and keeps them;
// a seek straight after it still sees another writer's change made since,
// whether the tag's root is a leaf kept from the opening or lies past it.
TEST_F(ShareTest, ASeekStraightAfterTheOpeningSeesAChangeMadeSince) {
  for (const uint32_t rows : {20u, 2000u}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    const std::string file = dir_.file("fresh" + std::to_string(rows) + ".cdx");
    {
      std::unique_ptr<xbase::CdxFile> f;
      ASSERT_TRUE(xbase::CdxFile::Create(file, true, xbase::CdxOptions{}, &f).ok());
      xbase::CdxNewTag t;
      t.name = "T";
      t.key = "K";
      t.keyLength = 8;
      std::vector<xbase::CdxKeyEntry> entries;
      for (uint32_t r = 1; r <= rows; ++r) entries.push_back({Key(r), r});
      ASSERT_TRUE(f->AddTag(t, entries).ok());
    }
    auto writer = Open(file);
    ASSERT_TRUE(writer);
    for (const bool seekFirst : {true, false}) {
      auto reader = Open(file);
      ASSERT_TRUE(reader);
      const uint32_t gone = seekFirst ? 5 : 6, added = rows + (seekFirst ? 1 : 2);
      ASSERT_TRUE(writer->Remove(0, Key(gone), gone).ok());
      ASSERT_TRUE(writer->Insert(0, Key(gone), added).ok());
      CdxCursor c(reader.get(), 0);
      if (seekFirst) {
        ASSERT_TRUE(c.Seek(Key(gone)).ok());
      } else {
        ASSERT_TRUE(c.First().ok());
        for (uint32_t r = 1; r < gone && c.Valid(); ++r) ASSERT_TRUE(c.Next().ok());
      }
      ASSERT_TRUE(c.Valid());
      EXPECT_EQ(c.key(), Key(gone));
      EXPECT_EQ(c.recno(), added) << "the entry as it stood at the opening";
      EXPECT_EQ(Walk(*reader, 0), Walk(*writer, 0));
    }
  }
}

TEST_F(ShareTest, ConcurrentWritersInSeveralProcessesLoseNothing) {
  const int kProcesses = 4, kEach = 250;
  std::vector<pid_t> kids;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      {
        auto f = OpenWith(10000);
        for (int i = 0; f && i < kEach; ++i) {
          uint32_t r = 100000 + uint32_t(p * kEach + i);
          if (!f->Insert(0, Key(r % 3000), r).ok()) ++failures;
          if (i % 5 == 0 && !f->Remove(0, Key(uint32_t(p * 500 + i + 1)), uint32_t(p * 500 + i + 1)).ok()) ++failures;
        }
        if (!f) ++failures;
      }
      _exit(failures == 0 ? 0 : 1);
    }
    kids.push_back(pid);
  }
  // Meanwhile every walk here sees one consistent version.
  auto reader = OpenWith(10000);
  ASSERT_TRUE(reader);
  for (int i = 0; i < 20; ++i) {
    std::vector<Entry> seen = Walk(*reader, 0);
    ASSERT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    ASSERT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  }
  for (pid_t pid : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<Entry> want;
  for (uint32_t r = 1; r <= 2000; ++r) want.insert({Key(r), r});
  for (int p = 0; p < kProcesses; ++p)
    for (int i = 0; i < kEach; ++i) {
      uint32_t r = 100000 + uint32_t(p * kEach + i);
      want.insert({Key(r % 3000), r});
      if (i % 5 == 0) want.erase({Key(uint32_t(p * 500 + i + 1)), uint32_t(p * 500 + i + 1)});
    }
  EXPECT_EQ(Walk(*reader, 0), std::vector<Entry>(want.begin(), want.end()));
  Status s = reader->Check(0);
  EXPECT_TRUE(s.ok()) << s.message();
}

}  // namespace
