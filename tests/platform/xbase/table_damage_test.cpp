// Damaged files: a clear status, no crash, no write, no endless loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_format.h"
#include "platform/xbase/cdx_impl.h"
#include "platform/xbase/fpt_file.h"
#include "table_test_util.h"
#include "tests/support/damaged_index.h"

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
  const Status s = t.open(path);
  EXPECT_EQ(s.code(), Code::kCorrupt) << "the table is there: not a table absent";
  EXPECT_NE(s.message().find("t.fpt\", the memo file of"), std::string::npos) << s.message();
}

// The memo file's block size is read at the first memo asked for, whatever
// is asked first after the opening; a file too short for its header is
// refused at the opening.
TEST(DamagedFiles, AMemoFileReadsAtItsOwnBlockSizeWhateverIsAskedFirst) {
  testing::TempDir dir;
  const struct {
    uint16_t made;    // the block size the file was made with
    bool zeroStored;  // the header says 0, as some writers store for 512
  } sizes[] = {{32, false}, {64, false}, {512, false}, {512, true}};
  const char* firsts[] = {"read", "write", "checkEnd", "clear"};
  for (const auto& size : sizes)
    for (const char* first : firsts) {
      SCOPED_TRACE(std::to_string(size.made) + (size.zeroStored ? " stored as 0, " : ", ") + first + " first");
      const std::string fpt = dir.file("m.fpt");
      ASSERT_TRUE(MemoFile::Create(fpt, MemoFile::Kind::kFpt, size.made, true).ok());
      if (size.zeroStored) {
        std::string bytes = ReadFile(fpt);
        bytes[6] = bytes[7] = '\0';
        WriteFile(fpt, bytes);
      }
      uint32_t block = 0;
      {
        MemoFile m;
        ASSERT_TRUE(m.open(fpt, MemoFile::Kind::kFpt, false, true).ok());
        ASSERT_TRUE(m.write(0, "the first memo", &block).ok());
      }
      ASSERT_EQ(ReadFile(fpt).size() % size.made, 0u) << "written in whole blocks of the file's size";
      MemoFile m;
      ASSERT_TRUE(m.open(fpt, MemoFile::Kind::kFpt, false, true).ok());
      std::string text;
      if (std::string(first) == "read") {
        ASSERT_TRUE(m.read(block, &text).ok());
        EXPECT_EQ(text, "the first memo");
      } else if (std::string(first) == "write") {
        uint32_t second = 0;
        ASSERT_TRUE(m.write(0, "the second memo", &second).ok());
        EXPECT_EQ(uint64_t{second} * size.made, ReadFile(fpt).size() - size.made) << "taken at the file's end";
        ASSERT_TRUE(m.read(second, &text).ok());
        EXPECT_EQ(text, "the second memo");
      } else if (std::string(first) == "checkEnd") {
        EXPECT_TRUE(m.checkEnd().ok());
      } else {
        ASSERT_TRUE(m.clear().ok());
        EXPECT_EQ(ReadFile(fpt).size(), (512u + size.made - 1) / size.made * size.made);
      }
    }
  const std::string cut = dir.file("cut.fpt");
  WriteFile(cut, std::string(4, '\0'));
  MemoFile m;
  const Status s = m.open(cut, MemoFile::Kind::kFpt, false, true);
  EXPECT_EQ(s.code(), Code::kCorrupt);
  EXPECT_NE(s.message().find("memo file header missing"), std::string::npos) << s.message();
  EXPECT_FALSE(m.isOpen());
}

// A table of 200 orders of 3 lines each and the tag REF over its ORDREF;
// the tag has a root branch over several leaves.
constexpr int kOrders = 200;
std::string MakeOrderLines(const testing::TempDir& dir) {
  const std::string path = dir.file("t.dbf");
  TableSpec spec;
  spec.fields = {testing::F("ORDREF", 'C', 24), testing::F("LINE", 'N', 3)};
  TagSpec ref;
  ref.name = "REF";
  ref.key = "ORDREF";
  spec.indexes = {IndexSpec{"", {ref}}};
  Table t;
  testing::CreateAndOpen(t, path, spec, testing::Exclusive());
  for (int o = 1; o <= kOrders; ++o)
    for (int l = 1; l <= 3; ++l) {
      char ref[32];
      std::snprintf(ref, sizeof ref, "ORDER %05d %c%c", o, 'A' + o % 23, 'a' + (o * 7) % 26);
      testing::AppendRow(t, {{"ORDREF", Value(ref)}, {"LINE", Value(double(l))}});
    }
  return path;
}

// The pages of tag REF in the index file's bytes, decoded and written back.
struct TagPages {
  std::string bytes;
  uint32_t header = 0, root = 0;
  uint16_t keyLength = 0;
  cdx::Node Load(uint32_t off) const {
    cdx::Node n;
    EXPECT_TRUE(
        cdx::DecodePage(reinterpret_cast<const uint8_t*>(bytes.data()) + off, off, keyLength, ' ', "", &n).ok());
    return n;
  }
  void Store(const cdx::Node& n) { cdx::EncodePage(n, ' ', reinterpret_cast<uint8_t*>(&bytes[n.offset])); }
  uint32_t Leaf(size_t i) const { return Load(root).children.at(i); }
};

TagPages ReadTag(const std::string& cdxPath) {
  TagPages p;
  {
    std::unique_ptr<CdxFile> f;
    EXPECT_TRUE(CdxFile::Open(cdxPath, CdxOptions{}, &f).ok());
    const cdx::TagState& t = f->impl().tags()[size_t(f->FindTag("REF"))];
    p.header = t.headerOffset;
    p.root = t.header.root;
    p.keyLength = t.header.keyLength;
  }
  p.bytes = ReadFile(cdxPath);
  return p;
}

struct TagDamage {
  const char* name;
  std::function<void(TagPages&)> damage;
};

// What each way of reading the tag gives: rows met, and whether a move
// ended in kCorrupt naming the index file.
struct WalkSeen {
  size_t rows = 0;
  bool damaged = false;
  bool ordered = true;
  std::string message;
};

void Note(Table& t, WalkSeen* w) {
  if (t.status().ok()) return;
  EXPECT_EQ(t.status().code(), Code::kCorrupt) << t.status().message();
  EXPECT_NE(t.status().message().find("t.cdx"), std::string::npos) << t.status().message();
  w->damaged = true;
  w->message = t.status().message();
}

TEST(DamagedFiles, AWalkOverADamagedTagFailsAsDamagedInsteadOfEndingShort) {
  const std::vector<TagDamage> cases = {
      {"two keys of a leaf out of order",
       [](TagPages& p) {
         cdx::Node n = p.Load(p.Leaf(1));
         const size_t j = n.count() / 2;  // three lines of an order share a key: two orders' keys
         std::string a(n.key(0)), b(n.key(j));
         ASSERT_NE(a, b);
         n.Set(0, b, n.recnos[0]);
         n.Set(j, a, n.recnos[j]);
         p.Store(n);
       }},
      {"a leaf's first key past the next leaf's last",
       [](TagPages& p) {
         cdx::Node l = p.Load(p.Leaf(1)), r = p.Load(p.Leaf(2));
         std::string a(l.key(0)), b(r.key(r.count() - 1));
         ASSERT_NE(a, b);
         l.Set(0, b, l.recnos[0]);
         r.Set(r.count() - 1, a, r.recnos.back());
         p.Store(l);
         p.Store(r);
       }},
      {"a leaf's last key past the next leaf's first, its branch key with it",
       [](TagPages& p) {
         cdx::Node root = p.Load(p.root), l = p.Load(root.children[1]), r = p.Load(root.children[2]);
         const std::string high(r.key(r.count() / 2));
         l.Set(l.count() - 1, high, l.recnos.back());
         root.Set(1, high, l.recnos.back());
         p.Store(l);
         p.Store(root);
       }},
      {"two branch keys swapped",
       [](TagPages& p) {
         cdx::Node n = p.Load(p.root);
         std::string a(n.key(1)), b(n.key(2));
         const uint32_t ra = n.recnos[1], rb = n.recnos[2];
         n.Set(1, b, rb);
         n.Set(2, a, ra);
         p.Store(n);
       }},
      {"a leaf's key count lowered",
       [](TagPages& p) {
         const uint32_t off = p.Leaf(1);
         p.bytes[off + 2] = char(uint8_t(p.bytes[off + 2]) - 1);
       }},
      {"a record number past the table",
       [](TagPages& p) {
         cdx::Node n = p.Load(p.Leaf(1));
         size_t j = 1;  // the last line of an order, inside the leaf: the entries stay in order
         while (n.key(j) == n.key(j + 1)) ++j;
         n.recnos[j] = 3 * kOrders + 40;
         p.Store(n);
       }},
      {"two entries of other orders with their record numbers swapped",
       [](TagPages& p) {
         // The last line of the leaf's first order and the first line of a
         // later one: each entry still follows its key's others in record
         // order, so every entry stands where a sound one would.
         cdx::Node n = p.Load(p.Leaf(1));
         size_t last = 0, first = n.count() / 2;
         while (n.key(last + 1) == n.key(0)) ++last;
         while (n.key(first) == n.key(first - 1)) ++first;
         ASSERT_LT(last, first);
         std::swap(n.recnos[last], n.recnos[first]);
         p.Store(n);
       }},
      {"the root on a leaf",
       [](TagPages& p) {
         const uint32_t leaf = p.Leaf(2);
         for (int i = 0; i < 4; ++i) p.bytes[p.header + i] = char(leaf >> (8 * i));
       }},
  };
  for (const TagDamage& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string path = MakeOrderLines(dir);
    TagPages pages = ReadTag(dir.file("t.cdx"));
    ASSERT_GE(pages.Load(pages.root).count(), 4u);
    c.damage(pages);
    WriteFile(dir.file("t.cdx"), pages.bytes);

    Table t;
    ASSERT_TRUE(t.open(path).ok());
    ASSERT_TRUE(t.setOrder("REF"));
    // The whole walk, both ways.
    for (const bool down : {false, true}) {
      WalkSeen w;
      down ? t.goBottom() : t.goTop();
      Note(t, &w);
      std::string last;
      while (!w.damaged && !t.eof() && !t.bof() && w.rows <= 3 * kOrders) {
        ++w.rows;
        const std::string ref = t.fieldGet("ORDREF").text();
        if (!last.empty() && (down ? ref > last : ref < last)) w.ordered = false;
        last = ref;
        t.skip(down ? -1 : 1);
        Note(t, &w);
      }
      EXPECT_TRUE(w.damaged || (w.rows == 3 * kOrders && w.ordered))
          << (down ? "down" : "up") << ": " << w.rows << " rows and no error";
    }
    // Each order's lines as a caller reads them: a seek, then while the key holds.
    size_t shortOrders = 0;
    for (int o = 1; o <= kOrders; ++o) {
      char ref[16];
      std::snprintf(ref, sizeof ref, "ORDER %05d ", o);
      WalkSeen w;
      t.seek(Value(ref));
      Note(t, &w);
      while (!w.damaged && t.found() && !t.eof() && t.fieldGet("ORDREF").text().rfind(ref, 0) == 0) {
        ++w.rows;
        t.skip();
        Note(t, &w);
      }
      Note(t, &w);  // as the walk's caller asks when it ends (a read of a row may have failed it)
      if (w.rows != 3 && !w.damaged) ++shortOrders;
    }
    EXPECT_EQ(shortOrders, 0u) << "orders read short with no error";
  }
}

// Six rows A1..F1 under the tag NAME, its entries of A1 and B1 holding
// each other's record numbers (the keys in order, as --check finds them:
// "holds a key of record 1 its records do not give").
std::string MakeSwapped(const testing::TempDir& dir) {
  const std::string path = dir.file("t.dbf");
  TableSpec spec;
  spec.fields = {testing::F("NAME", 'C', 10), testing::F("N", 'N', 3)};
  TagSpec name;
  name.name = "NAME";
  name.key = "UPPER(NAME)";
  spec.indexes = {IndexSpec{"", {name}}};
  {
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive());
    int n = 0;
    for (const char* k : {"a1", "b1", "c1", "d1", "e1", "f1"})
      testing::AppendRow(t, {{"NAME", Value(k)}, {"N", Value(double(++n))}});
  }
  EXPECT_TRUE(glass_testing::DamageTag(dir.file("t.cdx"), "NAME", glass_testing::TagDamage::kRecordsSwapped));
  return path;
}

// How each way of reading through the tag meets the swapped pair: the move
// (its field read after it, where a row is shown) fails as damaged, naming
// the index file and the tag, and never hands out the other row as found.
TEST(DamagedFiles, ARowThatDoesNotGiveItsEntrysKeyFailsTheReadAsDamaged) {
  struct Read {
    const char* name;
    std::function<void(Table&)> move;  // the moves, ending on the one that meets the pair
    bool seek;                         // the last move is a seek
  };
  const std::vector<Read> reads = {
      {"exact seek of the first key", [](Table& t) { t.seek(Value("A1")); }, true},
      {"exact seek of the second key", [](Table& t) { t.seek(Value("B1")); }, true},
      {"prefix seek", [](Table& t) { t.seek(Value("A")); }, true},
      {"soft seek before the first key", [](Table& t) { t.seek(Value("A0"), true); }, true},
      {"last seek", [](Table& t) { t.seek(Value("B1"), false, true); }, true},
      {"go top", [](Table& t) { t.goTop(); }, false},
      {"walk back from a sound row",
       [](Table& t) {
         ASSERT_TRUE(t.seek(Value("C1")));
         ASSERT_EQ(runtime::AllTrim(t.fieldGet("NAME").text()), "c1");
         t.skip(-1);
       },
       false},
      {"walk back from the bottom",
       [](Table& t) {
         t.goBottom();
         for (int i = 0; i < 4 && t.status().ok(); ++i) {
           EXPECT_EQ(t.fieldGet("N").number(), 6 - i);
           t.skip(-1);
         }
       },
       false},
      {"descending walk to the end",
       [](Table& t) {
         ASSERT_TRUE(t.setDescending(true));
         t.goTop();
         for (int i = 0; i < 4 && t.status().ok(); ++i) {
           EXPECT_EQ(t.fieldGet("N").number(), 6 - i);
           t.skip(1);
         }
       },
       false},
  };
  struct Mode {
    const char* name;
    bool shared, hideDeleted, filtered, lockedElsewhere;
  };
  const std::vector<Mode> modes = {
      {"exclusive, deleted rows shown", false, false, false, false},
      {"exclusive, deleted rows hidden", false, true, false, false},
      {"shared, deleted rows shown", true, false, false, false},
      {"shared, deleted rows hidden, filtered", true, true, true, false},
      {"shared, filtered, deleted rows shown", true, false, true, false},
      {"shared, both rows locked by another workstation", true, true, false, true},
  };
  for (const Mode& mode : modes) {
    for (const Read& read : reads) {
      SCOPED_TRACE(std::string(mode.name) + ": " + read.name);
      testing::TempDir dir;
      const std::string path = MakeSwapped(dir);
      Table other;
      if (mode.lockedElsewhere) {
        ASSERT_TRUE(other.open(path).ok());
        ASSERT_TRUE(other.lockRecord(1) && other.lockRecord(2));
      }
      Table t;
      OpenOptions o;
      o.shared = mode.shared;
      ASSERT_TRUE(t.open(path, o).ok());
      t.setDeletedHidden(mode.hideDeleted);
      if (mode.filtered) {
        ASSERT_TRUE(t.setFilter("N > 0").ok());
      }
      ASSERT_TRUE(t.setOrder("NAME"));
      read.move(t);
      const bool found = t.found();
      const std::string name = runtime::AllTrim(t.fieldGet("NAME").text());  // as its reader reads it next
      ASSERT_EQ(t.status().code(), Code::kCorrupt) << "read " << name << " and no error";
      EXPECT_NE(t.status().message().find("t.cdx"), std::string::npos) << t.status().message();
      EXPECT_NE(t.status().message().find("NAME"), std::string::npos) << t.status().message();
      // A seek that reads its row (deleted rows hidden, a filter) or on a
      // table held exclusively finds nothing; a bare seek on a shared table
      // leaves the check to the row's first read, here the field's.
      if (read.seek && (!mode.shared || mode.hideDeleted || mode.filtered)) {
        EXPECT_FALSE(found);
      }
      // Past either end (a walk back stays at the top of what it read),
      // nothing of the other row read.
      EXPECT_TRUE(t.eof() || t.bof());
      EXPECT_TRUE(name.empty() || name == "c1") << name;
      // The failure stands for the reader who asks after its next step.
      t.skip(1);
      EXPECT_EQ(t.status().code(), Code::kCorrupt);
      // A move that places the table anew starts clean, on a sound row.
      ASSERT_TRUE(t.setOrder("NAME"));
      ASSERT_TRUE(t.seek(Value("D1")));
      EXPECT_TRUE(t.status().ok()) << t.status().message();
      EXPECT_EQ(runtime::AllTrim(t.fieldGet("NAME").text()), "d1");
      EXPECT_TRUE(t.status().ok()) << t.status().message();
    }
  }
}

// Which orders' rows are compared with their keys: every key and condition
// on the record's own fields, not one that reads a memo or the date.
TEST(DamagedFiles, OnlyATagOnTheRecordsOwnFieldsHasItsRowsChecked) {
  struct Case {
    const char* key;
    const char* condition;
    bool checked;
  };
  const Case cases[] = {
      {"NAME", "", true},
      {"UPPER(NAME)+STR(N,3)", "", true},
      {"NAME", "N > 0 .AND. !DELETED()", true},
      {"DTOS(DAT)", "", true},
      {"LEFT(NOTES+SPACE(10),10)", "", false},
      {"NAME", "DAT < DATE()", false},
      {"DTOS(DATE())+NAME", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " FOR " + c.condition);
    testing::TempDir dir;
    TableSpec spec;
    spec.fields = {testing::F("NAME", 'C', 10), testing::F("N", 'N', 3), testing::F("DAT", 'D', 8),
                   testing::F("NOTES", 'M', 10)};
    TagSpec tag;
    tag.name = "T";
    tag.key = c.key;
    tag.condition = c.condition;
    spec.indexes = {IndexSpec{"", {tag}}};
    Table t;
    testing::CreateAndOpen(t, dir.file("t.dbf"), spec, testing::Exclusive());
    ASSERT_EQ(t.orderCount(), 1);
    EXPECT_EQ(t.orderRowsChecked(1), c.checked);
  }
}

// A row a tag gave and read after a change of order is never compared with
// the key of the order current at the read.
TEST(DamagedFiles, ARowReadInAnotherOrderIsNoDamage) {
  testing::TempDir dir;
  const std::string path = dir.file("t.dbf");
  TableSpec spec;
  spec.fields = {testing::F("NAME", 'C', 10), testing::F("N", 'N', 3)};
  TagSpec name, n;
  name.name = "NAME";
  name.key = "NAME";
  n.name = "N";
  n.key = "STR(N,3)";
  spec.indexes = {IndexSpec{"", {name, n}}};
  Table t;
  testing::CreateAndOpen(t, path, spec, testing::Exclusive());
  testing::AppendRow(t, {{"NAME", Value("b")}, {"N", Value(1.0)}});
  testing::AppendRow(t, {{"NAME", Value("a")}, {"N", Value(2.0)}});
  t.setDeletedHidden(false);
  ASSERT_TRUE(t.setOrder("NAME"));
  ASSERT_TRUE(t.goTop());
  ASSERT_TRUE(t.setOrder("N"));
  EXPECT_EQ(t.fieldGet("N").number(), 2);
  EXPECT_TRUE(t.status().ok()) << t.status().message();
}

// A row another workstation changed after the tag gave it (its entry gone
// with the change) is the row as it now stands, not damage.
TEST(DamagedFiles, ARowChangedElsewhereAfterItsTagGaveItIsNoDamage) {
  testing::TempDir dir;
  const std::string path = dir.file("t.dbf");
  TableSpec spec;
  spec.fields = {testing::F("NAME", 'C', 10)};
  TagSpec name;
  name.name = "NAME";
  name.key = "NAME";
  spec.indexes = {IndexSpec{"", {name}}};
  {
    Table t;
    testing::CreateAndOpen(t, path, spec, testing::Exclusive());
    for (const char* k : {"a1", "b1", "c1"}) testing::AppendRow(t, {{"NAME", Value(k)}});
  }
  Table reader, writer;
  ASSERT_TRUE(reader.open(path).ok());
  ASSERT_TRUE(writer.open(path).ok());
  reader.setDeletedHidden(false);
  ASSERT_TRUE(reader.setOrder("NAME"));
  reader.goTop();  // on a1, not read yet
  ASSERT_TRUE(writer.goTo(1) && writer.lockRecord());
  ASSERT_TRUE(writer.fieldPut("NAME", Value("z9")));
  ASSERT_TRUE(writer.commit().ok());
  EXPECT_EQ(runtime::AllTrim(reader.fieldGet("NAME").text()), "z9");
  EXPECT_TRUE(reader.status().ok()) << reader.status().message();
  EXPECT_FALSE(reader.eof());
}

}  // namespace table_damage_test
}  // namespace xbase
