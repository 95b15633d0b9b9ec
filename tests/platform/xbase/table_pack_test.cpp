// A pack stopped at any of its writes, and rows the file holds past its
// header's count: no live row is lost or doubled, and no tag leaves the
// table.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/dbf_header.h"
#include "tests/platform/xbase/table_consistency_util.h"
#include "tests/support/crash_points.h"
#include "tests/support/lock_elsewhere.h"

namespace xbase {
namespace table_pack_test {

using runtime::Value;
using testing::TempDir;

TableSpec PackSpec() {
  TableSpec s;
  s.fields = {testing::F("NUM", 'N', 8), testing::F("NAME", 'C', 20), testing::F("NOTES", 'M')};
  IndexSpec cdx;
  cdx.tags = {{"NUM", "NUM", "", false, false}, {"NAME", "UPPER(NAME)", "", false, false}};
  s.indexes.push_back(cdx);
  return s;
}

std::string NameOf(int i) { return "row " + std::to_string(i); }
std::string NotesOf(int i) { return "notes of row " + std::to_string(i); }

// The rows the table shows, NUM by NUM, with deleted ones apart; opened
// shared and read-write, as the next workstation opens it.
struct Shown {
  std::multiset<int> live, deleted;
  uint32_t count = 0;
  std::string fault;
};

Shown ShownBy(const std::string& path) {
  Shown out;
  Table t;
  const Status s = t.open(path);
  if (!s.ok()) {
    out.fault = "open: " + s.message();
    return out;
  }
  out.count = t.recCount();
  for (uint32_t r = 1; r <= out.count; ++r) {
    if (!t.goTo(r)) {
      out.fault += "goTo " + std::to_string(r) + ": " + t.status().message() + "\n";
      continue;
    }
    const int num = static_cast<int>(t.fieldGet("NUM").number());
    (t.deleted() ? out.deleted : out.live).insert(num);
    if (runtime::AllTrim(t.fieldGet("NAME").text()) != NameOf(num) || t.fieldGet("NOTES").text() != NotesOf(num))
      out.fault += "record " + std::to_string(r) + " does not hold row " + std::to_string(num) + " whole\n";
  }
  return out;
}

void MakeTable(const std::string& path, int rows, const std::set<int>& deleted) {
  Table t;
  testing::CreateAndOpen(t, path, PackSpec(), testing::Exclusive());
  for (int i = 1; i <= rows; ++i)
    testing::AppendRow(t, {{"NUM", Value(i)}, {"NAME", Value(NameOf(i))}, {"NOTES", Value(NotesOf(i))}});
  for (int i : deleted) {
    ASSERT_TRUE(t.goTo(static_cast<uint32_t>(i)) && t.deleteRecord()) << t.status().message();
  }
  ASSERT_TRUE(t.commit().ok());
}

// Killed at each of its writes in turn, exclusive, under the file lock and
// with the index not opened, with the deleted rows first, in the middle, last and scattered: after the
// next opening the table is as it was or packed, each live row once and
// whole, every tag walking it, and no note left beside it.
TEST(PackKilled, LeavesTheTableAsItWasOrPackedAtEveryWrite) {
  const int kRows = 12;
  const std::vector<std::pair<const char*, std::set<int>>> cases = {
      {"deleted first", {1, 2, 3}},
      {"deleted in the middle", {5, 6, 9}},
      {"deleted last", {10, 11, 12}},
      {"deleted scattered", {1, 4, 7, 12}},
  };
  enum class Use { kExclusive, kFileLock, kIndexClosed };
  const std::vector<std::pair<Use, const char*>> uses = {
      {Use::kExclusive, ", exclusive"},
      {Use::kFileLock, ", shared under the file lock"},
      {Use::kIndexClosed, ", exclusive with the index not opened (as a re-index packs)"},
  };
  for (const auto& [use, how] : uses) {
    const bool locked = use == Use::kFileLock;
    OpenOptions o = locked ? OpenOptions{} : testing::Exclusive();
    o.structuralIndex = use != Use::kIndexClosed;
    for (const auto& [what, deleted] : cases) {
      SCOPED_TRACE(std::string(what) + how);
      TempDir dir, scratch;
      const std::string path = dir.file("t.dbf");
      MakeTable(path, kRows, deleted);
      std::multiset<int> live;
      for (int i = 1; i <= kRows; ++i)
        if (!deleted.count(i)) live.insert(i);
      const glass_testing::FolderSnapshot before(dir.path());
      int kills = 0;
      bool finished = false;
      for (int nth = 1; nth < 400 && !finished; ++nth) {
        SCOPED_TRACE("killed at write " + std::to_string(nth));
        before.restore();
        const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
          Table t;
          if (!t.open(path, o).ok()) return false;
          if (locked && !t.lockFile()) return false;
          return t.pack().ok();
        });
        ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
        finished = end == glass_testing::ChildEnd::kFinished;
        kills += !finished;
        const Shown shown = ShownBy(path);
        EXPECT_EQ(shown.fault, "");
        EXPECT_EQ(shown.live, live);
        const bool packed = shown.count == live.size();
        EXPECT_TRUE(packed ? shown.deleted.empty()
                           : shown.deleted == std::multiset<int>(deleted.begin(), deleted.end()))
            << shown.count << " records, " << shown.deleted.size() << " deleted";
        if (finished) {
          EXPECT_TRUE(packed);
        }
        EXPECT_EQ(testing::TagFaults(path, scratch), "");
        EXPECT_FALSE(std::filesystem::exists(path + ".pack"));
      }
      EXPECT_TRUE(finished);
      EXPECT_GE(kills, 3);
    }
  }
}

// The opening that finishes a stopped pack killed in turn at each of its
// own writes: the opening after it still finds each live row once and
// whole, every tag walking the table, and no note left.
TEST(PackKilled, AFinishKilledAtEveryWriteIsFinishedByTheNextOpening) {
  const int kRows = 12;
  const std::set<int> deleted = {1, 4, 7, 12};
  std::multiset<int> live;
  for (int i = 1; i <= kRows; ++i)
    if (!deleted.count(i)) live.insert(i);
  TempDir dir, scratch;
  const std::string path = dir.file("t.dbf");
  MakeTable(path, kRows, deleted);
  const glass_testing::FolderSnapshot made(dir.path());
  int finishesKilled = 0;
  bool packFinished = false;
  for (int nth = 1; nth < 400 && !packFinished; ++nth) {
    made.restore();
    const glass_testing::ChildEnd packEnd = glass_testing::RunKilledAt(nth, [&] {
      Table t;
      return t.open(path, testing::Exclusive()).ok() && t.pack().ok();
    });
    ASSERT_NE(packEnd, glass_testing::ChildEnd::kFailed);
    packFinished = packEnd == glass_testing::ChildEnd::kFinished;
    if (packFinished || !std::filesystem::exists(path + ".pack")) continue;
    const glass_testing::FolderSnapshot stopped(dir.path());
    bool finished = false;
    for (int mth = 1; mth < 400 && !finished; ++mth) {
      SCOPED_TRACE("pack killed at write " + std::to_string(nth) + ", its finish at write " + std::to_string(mth));
      stopped.restore();
      const glass_testing::ChildEnd end = glass_testing::RunKilledAt(mth, [&] {
        Table t;
        return t.open(path).ok();
      });
      ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
      finished = end == glass_testing::ChildEnd::kFinished;
      finishesKilled += !finished;
      const Shown shown = ShownBy(path);
      EXPECT_EQ(shown.fault, "");
      EXPECT_EQ(shown.live, live);
      EXPECT_EQ(testing::TagFaults(path, scratch), "");
      EXPECT_FALSE(std::filesystem::exists(path + ".pack"));
    }
    EXPECT_TRUE(finished);
  }
  EXPECT_TRUE(packFinished);
  EXPECT_GE(finishesKilled, 1) << "no finish was killed part way";
}

// Where the peer's programs are (beside the source tree, or GLASS_PEER_DIR).
std::string PeerDir() {
  const char* named = std::getenv("GLASS_PEER_DIR");
  return named != nullptr ? named : std::string(GLASS_SOURCE_DIR) + "/../shared/peer";
}

// The exit code of one of the peer's programs run on dir, its output put aside.
int RunPeer(const std::string& peer, const std::string& program, const std::string& args) {
  const int status = std::system((peer + "/" + program + " " + args + " > /dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The live rows of the peer's table, as their bytes.
std::multiset<std::string> LiveRows(const std::string& path) {
  std::multiset<std::string> out;
  Table t;
  if (!t.open(path).ok()) return out;
  for (uint32_t r = 1; r <= t.recCount(); ++r)
    if (t.goTo(r) && !t.deleted()) out.insert(t.recordBytes());
  return out;
}

// A pack killed at each of its writes, exclusive (as the Data Files browser
// packs), shared under the file lock and with its index not opened (as the
// re-index facility packs), and before this program opens the
// table again the peer (Harbour's DBFCDX, keeping the CDX) opens it: to
// check every tag, to append, to replace an indexed name under a record
// lock. The peer never reads keys that point at rows moved: it is refused
// the table while the rows move, or finds it sound; what it wrote stays, and
// the next opening here leaves each live row once, every tag sound for this
// program and for the peer.
TEST(PackKilled, ThePeerIsRefusedOrFindsTheTableSoundAtEveryWrite) {
  const std::string peer = PeerDir();
  if (!std::filesystem::exists(peer + "/ops")) GTEST_SKIP() << "the peer's programs are not at " << peer;
  TempDir made, scratch;
  ASSERT_EQ(RunPeer(peer, "bench", made.path() + " 40 SHARED"), 0);
  const std::string madePath = made.file("bench.dbf");
  {
    Table t;
    ASSERT_TRUE(t.open(madePath, testing::Exclusive()).ok());
    for (uint32_t r = 3; r <= t.recCount(); r += 7) ASSERT_TRUE(t.goTo(r) && t.deleteRecord());
    ASSERT_TRUE(t.commit().ok());
  }
  const std::multiset<std::string> live = LiveRows(madePath);
  ASSERT_EQ(live.size(), 34u);  // rows 3, 10, ..., 38 deleted
  struct PeerStep {
    const char* name;
    std::string program, args;
    int rowsAdded;  // when the peer is not refused
  };
  enum class Use { kExclusive, kFileLock, kIndexClosed };
  for (const auto& [use, how] :
       {std::pair{Use::kExclusive, "exclusive"}, std::pair{Use::kFileLock, "shared, file locked"},
        std::pair{Use::kIndexClosed, "exclusive, its index not opened (as a re-index packs)"}}) {
    const bool locked = use == Use::kFileLock;
    OpenOptions o = locked ? OpenOptions{} : testing::Exclusive();
    o.structuralIndex = use != Use::kIndexClosed;
    for (const PeerStep& step : {PeerStep{"verify", "verify", "bench", 0}, PeerStep{"append", "ops", "5 0 app", 5},
                                 PeerStep{"replace", "ops", "5 0 repl", 0}}) {
      int refused = 0, stops = 0;
      bool finished = false;
      for (int nth = 1; nth < 1000 && !finished; nth += glass_testing::KillStride()) {
        SCOPED_TRACE(std::string(how) + ": killed at write " + std::to_string(nth) + ", then the peer's " + step.name);
        TempDir dir;
        for (const auto& e : std::filesystem::directory_iterator(made.path()))
          std::filesystem::copy_file(e.path(), dir.file(e.path().filename().string()));
        const std::string path = dir.file("bench.dbf");
        const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
          Table t;
          if (!t.open(path, o).ok()) return false;
          if (locked && !t.lockFile()) return false;
          return t.pack().ok();
        });
        ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
        finished = end == glass_testing::ChildEnd::kFinished;
        stops += !finished;
        const int peerEnd = RunPeer(peer, step.program, dir.path() + " " + step.args);
        // verify: 0 sound, 1 a tag that does not follow its rows, 2 refused.
        EXPECT_NE(peerEnd, step.program == "verify" ? 1 : -1) << "the peer read keys of rows moved";
        const bool peerRefused = peerEnd != 0;
        refused += peerRefused;
        EXPECT_TRUE(peerEnd == 0 || peerEnd == (step.program == "verify" ? 2 : 1)) << peerEnd;
        // The next opening here finishes the pack.
        const std::multiset<std::string> after = LiveRows(path);
        EXPECT_EQ(after.size(), live.size() + (peerRefused ? 0 : step.rowsAdded));
        if (step.rowsAdded > 0 || peerRefused) {
          for (const std::string& row : live) EXPECT_EQ(after.count(row), live.count(row)) << "a row lost or twice";
        }
        EXPECT_EQ(testing::TagFaults(path, scratch), "");
        EXPECT_EQ(RunPeer(peer, "verify", dir.path() + " bench"), 0);
        EXPECT_FALSE(std::filesystem::exists(path + ".pack"));
        // What a stop left beside the index goes at the next exclusive opening.
        EXPECT_TRUE(Table().open(path, testing::Exclusive()).ok());
        EXPECT_FALSE(std::filesystem::exists(path + ".pack-cdx"));
      }
      EXPECT_TRUE(finished);
      EXPECT_GT(stops, 0);
      EXPECT_GT(refused, 0) << "the peer was refused while the rows moved";
    }
  }
}

// A pack killed at each of its writes, then a reader's opening here (read
// only, as the selection tree opens its tables) before the peer opens the
// table: while another workstation holds a row the reader is refused in
// words and the index stays out of every engine's sight; once it lets go
// the reader reads each live row once, and brings back no index that does
// not follow the rows, for this program or the peer.
TEST(PackKilled, AReadersOpeningAfterAStopBringsBackNoIndexBehindTheRows) {
  const std::string peer = PeerDir();
  const bool peerHere = std::filesystem::exists(peer + "/verify");
  const int kRows = 40;
  std::set<int> deleted;
  for (int i = 3; i <= kRows; i += 7) deleted.insert(i);
  std::multiset<int> live;
  for (int i = 1; i <= kRows; ++i)
    if (!deleted.count(i)) live.insert(i);
  TempDir dir, scratch;
  const std::string path = dir.file("t.dbf");
  MakeTable(path, kRows, deleted);
  const glass_testing::FolderSnapshot made(dir.path());
  OpenOptions reader;
  reader.readOnly = true;
  int aside = 0;
  bool finished = false;
  for (int nth = 1; nth < 1000 && !finished; nth += glass_testing::KillStride()) {
    SCOPED_TRACE("killed at write " + std::to_string(nth));
    made.restore();
    const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
      Table t;
      return t.open(path, testing::Exclusive()).ok() && t.pack().ok();
    });
    ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
    finished = end == glass_testing::ChildEnd::kFinished;
    // The index out of sight: aside, an empty file in its name.
    const bool hidden =
        std::filesystem::exists(path + ".pack-cdx") && std::filesystem::file_size(dir.file("t.cdx")) == 0;
    aside += hidden;
    if (hidden) {
      glass_testing::LockElsewhere row(path, RecordLockOffset(2), 1);
      ASSERT_TRUE(row.held());
      for (const OpenOptions& o : {reader, OpenOptions{}}) {
        Table t;
        const Status opened = t.open(path, o);
        EXPECT_FALSE(opened.ok()) << "read while the pack could not be finished";
        // No pack is under way: the words say what lets the table open.
        EXPECT_NE(opened.message().find("pack of the table stopped part way"), std::string::npos) << opened.message();
        EXPECT_TRUE(std::filesystem::exists(path + ".pack-cdx")) << "the index came back behind the rows";
      }
    }
    {
      Table t;
      const Status opened = t.open(path, reader);
      ASSERT_TRUE(opened.ok()) << opened.message();
      std::multiset<int> read;
      for (uint32_t r = 1; r <= t.recCount(); ++r)
        if (t.goTo(r) && !t.deleted()) read.insert(static_cast<int>(t.fieldGet("NUM").number()));
      EXPECT_EQ(read, live) << "the reader read the rows half moved";
      EXPECT_EQ(t.orderCount(), 2);
    }
    // verify: 0 sound, 1 a tag that does not follow its rows, 2 refused.
    if (peerHere) {
      EXPECT_EQ(RunPeer(peer, "verify", dir.path() + " t"), 0) << "the peer reads keys of rows moved";
    }
    EXPECT_GT(std::filesystem::file_size(dir.file("t.cdx")), 0u);
    EXPECT_EQ(testing::TagFaults(path, scratch), "");
    const Shown shown = ShownBy(path);
    EXPECT_EQ(shown.fault, "");
    EXPECT_EQ(shown.live, live);
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(aside, 0);
}

// A pack killed while its rows move, then packed again by an opening that
// opens no index (shared, under the file lock): the index the stop left
// aside is put back and rebuilt, never lost, and the table is packed.
TEST(PackKilled, APackAfterAStoppedOneOpeningNoIndexKeepsTheIndexItLeftAside) {
  const int kRows = 12;
  const std::set<int> deleted = {1, 4, 7, 12};
  std::multiset<int> live;
  for (int i = 1; i <= kRows; ++i)
    if (!deleted.count(i)) live.insert(i);
  TempDir dir, scratch;
  const std::string path = dir.file("t.dbf");
  MakeTable(path, kRows, deleted);
  const glass_testing::FolderSnapshot made(dir.path());
  int aside = 0;
  bool finished = false;
  for (int nth = 1; nth < 400 && !finished; ++nth) {
    SCOPED_TRACE("killed at write " + std::to_string(nth));
    made.restore();
    const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
      Table t;
      return t.open(path, testing::Exclusive()).ok() && t.pack().ok();
    });
    ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
    finished = end == glass_testing::ChildEnd::kFinished;
    aside += std::filesystem::exists(path + ".pack-cdx");
    std::multiset<int> left = live;
    {
      OpenOptions noIndex;
      noIndex.structuralIndex = false;
      Table t;
      ASSERT_TRUE(t.open(path, noIndex).ok()) << t.status().message();
      ASSERT_TRUE(t.lockFile()) << t.status().message();
      // One more row deleted, so that this pack moves rows too.
      ASSERT_TRUE(t.goTo(t.recCount()));
      if (!t.deleted()) left.erase(left.find(static_cast<int>(t.fieldGet("NUM").number())));
      ASSERT_TRUE(t.deleteRecord() && t.commit().ok());
      EXPECT_TRUE(t.pack().ok()) << t.status().message();
    }
    const Shown shown = ShownBy(path);
    EXPECT_EQ(shown.fault, "");
    EXPECT_EQ(shown.live, left);
    EXPECT_TRUE(shown.deleted.empty());
    EXPECT_EQ(testing::TagFaults(path, scratch), "");
    Table t;
    ASSERT_TRUE(t.open(path).ok());
    EXPECT_EQ(t.orderCount(), 2) << "the index's tags are kept";
    t.close();
    EXPECT_TRUE(Table().open(path, testing::Exclusive()).ok());
    EXPECT_FALSE(std::filesystem::exists(path + ".pack-cdx"));
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(aside, 0);
}

// Every pack road (exclusive, shared under the file lock, exclusive with
// the index not opened, as Re Index Files packs) killed at each of its
// writes, then opened as the program's tables open (the table alone,
// shared, then the index files its list names): the opening that finishes
// the rows puts the index back behind them, so every live row is listed
// through its tags and the peer finds the index sound.
TEST(PackKilled, AnOpeningThatNamesItsIndexApartFindsTheIndexBackAfterEveryStop) {
  const std::string peer = PeerDir();
  const bool peerHere = std::filesystem::exists(peer + "/verify");
  const int kRows = 40;
  std::set<int> deleted;
  for (int i = 3; i <= kRows; i += 3) deleted.insert(i);
  std::multiset<int> live;
  for (int i = 1; i <= kRows; ++i)
    if (!deleted.count(i)) live.insert(i);
  enum class Use { kExclusive, kFileLock, kIndexClosed };
  for (const auto& [use, how] :
       {std::pair{Use::kExclusive, "exclusive"}, std::pair{Use::kFileLock, "shared, file locked"},
        std::pair{Use::kIndexClosed, "exclusive, its index not opened (as a re-index packs)"}}) {
    const bool locked = use == Use::kFileLock;
    OpenOptions o = locked ? OpenOptions{} : testing::Exclusive();
    o.structuralIndex = use != Use::kIndexClosed;
    TempDir dir, scratch;
    const std::string path = dir.file("t.dbf");
    MakeTable(path, kRows, deleted);
    const glass_testing::FolderSnapshot made(dir.path());
    int aside = 0;
    bool finished = false;
    for (int nth = 1; nth < 1000 && !finished; nth += glass_testing::KillStride()) {
      SCOPED_TRACE(std::string(how) + ": killed at write " + std::to_string(nth));
      made.restore();
      const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
        Table t;
        if (!t.open(path, o).ok()) return false;
        if (locked && !t.lockFile()) return false;
        return t.pack().ok();
      });
      ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
      finished = end == glass_testing::ChildEnd::kFinished;
      aside += std::filesystem::exists(path + ".pack-cdx");
      {
        Table t;
        OpenOptions listed;
        listed.structuralIndex = false;
        const Status opened = t.open(path, listed);
        ASSERT_TRUE(opened.ok()) << opened.message();
        const Status index = t.openIndex(dir.file("t.cdx"));
        ASSERT_TRUE(index.ok()) << index.message();
        EXPECT_EQ(t.orderCount(), 2);
        ASSERT_TRUE(t.setOrder("NUM"));
        std::multiset<int> listedRows;
        for (t.goTop(); !t.eof(); t.skip())
          if (!t.deleted()) listedRows.insert(static_cast<int>(t.fieldGet("NUM").number()));
        EXPECT_EQ(listedRows, live) << "every live row through the tag";
      }
      EXPECT_GT(std::filesystem::file_size(dir.file("t.cdx")), 0u);
      EXPECT_FALSE(std::filesystem::exists(path + ".pack-cdx"));
      EXPECT_FALSE(std::filesystem::exists(path + ".pack"));
      EXPECT_EQ(testing::TagFaults(path, scratch), "");
      if (peerHere) {
        EXPECT_EQ(RunPeer(peer, "verify", dir.path() + " t"), 0) << "the peer finds the index sound";
      }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(aside, 0);
  }
}

// A table's bytes as another program writes them: its header, records by
// number, its count.
struct RawTable {
  std::string path, bytes;
  DbfHeader h;
  explicit RawTable(const std::string& p) : path(p) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    size_t needed = 0;
    EXPECT_TRUE(ParseDbfHeader(bytes, bytes.size(), path, &h, &needed).ok());
  }
  size_t at(uint32_t r, int field = -1) const {
    return h.headerLength + size_t{r - 1} * h.recordLength + (field < 0 ? 0 : h.offsets[size_t(field)]);
  }
  int num(uint32_t r) const { return std::stoi(bytes.substr(at(r, 0), 8)); }
  uint32_t count() const { return Le32(4); }
  uint32_t Le32(size_t o) const {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[o + i])) << (8 * i);
    return v;
  }
  void write() const { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
};

// What the next opening is to show: each live row once, by NUM, and the
// name of the row another program edited.
struct Expected {
  std::multiset<int> live;
  int edited = 0;
};

// A pack stopped at each of its writes under the file lock, a workstation
// keeping the table open through it, then another program's edit, delete,
// recall or append by the table's bytes: the workstation writes nothing
// before the pack is finished, and the next opening plays the note from
// what it holds (or refuses in words until the repair does), each live row
// once, none lost, the other program's change kept, every tag sound.
TEST(PackKilled, AStoppedPackWrittenSinceByAnotherProgramIsFinishedFromItsNote) {
  const int kRows = 12;
  const std::set<int> deleted = {1, 4, 7, 12};
  std::multiset<int> live;
  for (int i = 1; i <= kRows; ++i)
    if (!deleted.count(i)) live.insert(i);
  TempDir dir, scratch;
  const std::string path = dir.file("t.dbf");
  MakeTable(path, kRows, deleted);
  const glass_testing::FolderSnapshot made(dir.path());
  enum class Op { kEdit, kDelete, kRecall, kAppend };
  const std::vector<std::pair<Op, const char*>> ops = {
      {Op::kEdit, "an edit"}, {Op::kDelete, "a delete"}, {Op::kRecall, "a recall"}, {Op::kAppend, "an append"}};
  int stops = 0, refused = 0;
  bool packFinished = false;
  for (int nth = 1; nth < 400 && !packFinished; ++nth) {
    made.restore();
    // A workstation keeps the table open (the data tools' list) through
    // the pack under the file lock.
    Table kept;
    ASSERT_TRUE(kept.open(path).ok());
    const glass_testing::ChildEnd end = glass_testing::RunKilledAt(nth, [&] {
      Table t;
      return t.open(path).ok() && t.lockFile() && t.pack().ok();
    });
    ASSERT_NE(end, glass_testing::ChildEnd::kFailed);
    packFinished = end == glass_testing::ChildEnd::kFinished;
    if (packFinished || !std::filesystem::exists(path + ".pack")) continue;
    ++stops;
    {
      SCOPED_TRACE("pack killed at write " + std::to_string(nth) + ", the open table's edit");
      EXPECT_FALSE(kept.goTo(2) && kept.lockRecord());
      EXPECT_NE(kept.status().message().find("a pack of the table was stopped part way"), std::string::npos)
          << kept.status().message();
      kept.close();
    }
    const glass_testing::FolderSnapshot stopped(dir.path());
    for (const auto& [op, what] : ops) {
      SCOPED_TRACE(std::string("pack killed at write ") + std::to_string(nth) + ", then " + what);
      stopped.restore();
      RawTable raw(path);
      Expected want{live, 0};
      const uint32_t n = raw.count();
      switch (op) {
        case Op::kEdit:
          want.edited = raw.num(2);
          raw.bytes.replace(raw.at(2, 1), 20, "edited              ");
          break;
        case Op::kDelete:
          raw.bytes[raw.at(3)] = '*';
          want.live.erase(want.live.find(raw.num(3)));
          break;
        case Op::kRecall:
          if (n < 12 || raw.bytes[raw.at(12)] != '*') continue;  // every row in place: none to recall
          raw.bytes[raw.at(12)] = ' ';
          want.live.insert(12);
          break;
        case Op::kAppend: {
          std::string row = raw.bytes.substr(raw.at(2), raw.h.recordLength);
          row.replace(raw.h.offsets[0], 8, "      99");
          row.replace(raw.h.offsets[2], 10, std::string(10, ' '));
          raw.bytes.resize(raw.at(n + 1));
          raw.bytes += row;
          raw.bytes += '\x1A';
          for (int i = 0; i < 4; ++i) raw.bytes[4 + i] = char((n + 1) >> (8 * i));
          want.live.insert(99);
          break;
        }
      }
      raw.write();
      Table t;
      Status s = t.open(path);
      if (!s.ok()) {
        EXPECT_NE(s.message().find("glass-setup --repair"), std::string::npos) << s.message();
        ++refused;
        OpenOptions repair;
        repair.playStoppedPack = true;
        s = t.open(path, repair);
        ASSERT_TRUE(s.ok()) << s.message();
      }
      std::multiset<int> shown;
      for (uint32_t r = 1; r <= t.recCount(); ++r) {
        ASSERT_TRUE(t.goTo(r));
        if (t.deleted()) continue;
        const int num = static_cast<int>(t.fieldGet("NUM").number());
        shown.insert(num);
        if (num == want.edited) {
          EXPECT_EQ(runtime::AllTrim(t.fieldGet("NAME").text()), "edited");
        }
      }
      t.close();
      EXPECT_EQ(shown, want.live);
      EXPECT_EQ(testing::TagFaults(path, scratch), "");
      EXPECT_FALSE(std::filesystem::exists(path + ".pack"));
    }
  }
  EXPECT_TRUE(packFinished);
  EXPECT_GE(stops, 3);
  RecordProperty("refused", refused);
}

// The header's count set below the rows the file holds, as another program
// stopped between its rows and its count leaves it: the rows past it are
// named, no append or pack writes over them, and taking them back counts
// them again with every tag walking them. The deleted blank row an append
// of ours leaves there when stopped before its count is no such row: the
// next append takes its place.
TEST(RowsPastTheCount, AreNamedNeverWrittenOverAndTakenBack) {
  TempDir dir, scratch;
  const std::string path = dir.file("t.dbf");
  MakeTable(path, 10, {});
  std::string bytes;
  DbfHeader h;
  auto readHeader = [&] {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    size_t needed = 0;
    ASSERT_TRUE(ParseDbfHeader(bytes, bytes.size(), path, &h, &needed).ok());
  };
  auto setCount = [&](uint32_t n) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    const char le[4] = {static_cast<char>(n), static_cast<char>(n >> 8), 0, 0};
    f.seekp(4);
    f.write(le, 4);
  };
  readHeader();
  const std::string rows = bytes.substr(h.headerLength, size_t{10} * h.recordLength);
  setCount(7);
  {
    Table t;
    ASSERT_TRUE(t.open(path).ok());
    EXPECT_EQ(t.recCount(), 7u);
    const Status named = t.checkRowsPastCount();
    EXPECT_EQ(named.code(), Code::kCorrupt);
    EXPECT_NE(named.message().find("holds 3 records past the 7 its header counts (records 8 to 10)"), std::string::npos)
        << named.message();
    EXPECT_FALSE(t.append());
    EXPECT_EQ(t.status().code(), Code::kCorrupt) << t.status().message();
    t.close();
    ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
    EXPECT_FALSE(t.append());
    EXPECT_EQ(t.pack().code(), Code::kCorrupt);
  }
  readHeader();
  EXPECT_EQ(bytes.substr(h.headerLength, rows.size()), rows) << "nothing written over the rows";
  EXPECT_EQ(h.recordCount, 7u);
  {
    Table t;
    ASSERT_TRUE(t.open(path).ok());
    uint32_t taken = 0;
    EXPECT_EQ(t.takeBackRowsPastCount(&taken).code(), Code::kNeedsExclusive);
    t.close();
    ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
    ASSERT_TRUE(t.takeBackRowsPastCount(&taken).ok()) << t.status().message();
    EXPECT_EQ(taken, 3u);
    EXPECT_EQ(t.recCount(), 10u);
    EXPECT_TRUE(t.checkRowsPastCount().ok());
    for (int o = 1; o <= t.orderCount(); ++o) EXPECT_TRUE(t.checkOrder(o).ok()) << t.checkOrder(o).message();
  }
  EXPECT_EQ(testing::TagFaults(path, scratch), "");
  const Shown shown = ShownBy(path);
  EXPECT_EQ(shown.fault, "");
  EXPECT_EQ(shown.live.size(), 10u);

  // Our own append stopped before its count leaves its placeholder (a
  // deleted blank row) and the end byte past it: the next append reuses it.
  {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(h.headerLength + 10 * h.recordLength));
    const std::string placeholder = "*" + std::string(h.recordLength - 1, ' ') + "\x1A";
    f.write(placeholder.data(), static_cast<std::streamsize>(placeholder.size()));
  }
  {
    Table t;
    ASSERT_TRUE(t.open(path).ok());
    EXPECT_TRUE(t.checkRowsPastCount().ok()) << t.checkRowsPastCount().message();
    testing::AppendRow(t, {{"NUM", Value(11)}, {"NAME", Value(NameOf(11))}, {"NOTES", Value(NotesOf(11))}});
    EXPECT_EQ(t.recNo(), 11u);
  }
  EXPECT_EQ(testing::TagFaults(path, scratch), "");
}

// What a re-index or pack stopped before its rename leaves beside the table
// is taken away by the next exclusive opening (a re-index, pack or repair);
// a file a live builder still holds stays, and a shared opening changes
// nothing.
TEST(LeftoverIndexes, AreTakenAwayByTheNextExclusiveOpening) {
  TempDir dir;
  const std::string path = dir.file("t.dbf");
  MakeTable(path, 3, {});
  const std::string cdx = dir.file("t.cdx");
  const std::vector<std::string> left = {cdx + ".new", dir.file("t-idx1.cdx"), dir.file("t-idx2.cdx")};
  for (const std::string& f : left) std::ofstream(f) << "stopped";
  for (const OpenOptions& o : {OpenOptions{.readOnly = true}, OpenOptions{}}) {
    Table t;
    ASSERT_TRUE(t.open(path, o).ok());
  }
  for (const std::string& f : left) EXPECT_TRUE(std::filesystem::exists(f)) << f;
  const int held = ::open(left[1].c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);  // a re-index at work on it
  {
    Table t;
    ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
  }
  EXPECT_FALSE(std::filesystem::exists(left[0]));
  EXPECT_TRUE(std::filesystem::exists(left[1]));
  EXPECT_FALSE(std::filesystem::exists(left[2]));
  ::close(held);
  {
    Table t;
    ASSERT_TRUE(t.open(path, testing::Exclusive()).ok());
  }
  EXPECT_FALSE(std::filesystem::exists(left[1]));
  EXPECT_TRUE(std::filesystem::exists(cdx));
  EXPECT_EQ(testing::TagFaults(path, dir), "");
}

}  // namespace table_pack_test
}  // namespace xbase
