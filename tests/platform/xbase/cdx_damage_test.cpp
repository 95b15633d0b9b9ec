// Damaged files: a clear status, no crash, no endless walk, and no write.
#include <gtest/gtest.h>

#include <random>

#include "platform/xbase/cdx_format.h"
#include "tests/platform/xbase/cdx_test_util.h"

namespace cdx_damage_test {

using namespace cdxtest;
using xbase::CdxCursor;
using xbase::Code;
using xbase::Status;

uint32_t Le32(const std::string& b, size_t o) {
  return uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8 | uint32_t(uint8_t(b[o + 2])) << 16 |
         uint32_t(uint8_t(b[o + 3])) << 24;
}
void PutLe32(std::string* b, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[o + i] = char(v >> (8 * i));
}
void PutBe32(std::string* b, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[o + 3 - i] = char(v >> (8 * i));
}

// items.cdx, the SKU tag: header 0x600 (key length 12), a root branch over 22 leaves.
class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = CopyFixture("items.cdx", dir_);
    bytes_ = ReadBytes(path_);
    root_ = Le32(bytes_, 0x600);
    firstLeaf_ = ChildOf(root_, 0);
  }
  uint32_t ChildOf(uint32_t branch, size_t i) const {
    size_t e = branch + 12 + i * 20 + 16;
    return uint32_t(uint8_t(bytes_[e])) << 24 | uint32_t(uint8_t(bytes_[e + 1])) << 16 |
           uint32_t(uint8_t(bytes_[e + 2])) << 8 | uint8_t(bytes_[e + 3]);
  }
  // Writes the damaged bytes, then expects every way of reading tag SKU to
  // end in kCorrupt (or a clean open failure) and the file to stay as it was.
  void ExpectCorrupt(const std::string& what) {
    SCOPED_TRACE(what);
    WriteBytes(path_, bytes_);
    std::unique_ptr<xbase::CdxFile> f;
    Status s = xbase::CdxFile::Open(path_, xbase::CdxOptions{}, &f);
    if (!s.ok()) {
      EXPECT_TRUE(s.code() == Code::kCorrupt || s.code() == Code::kNotSupported) << s.message();
      return;
    }
    int sku = f->FindTag("SKU");
    ASSERT_GE(sku, 0);
    s = WalkAll(*f, 100000);
    EXPECT_EQ(s.code(), Code::kCorrupt) << s.message();
    EXPECT_EQ(f->Check(size_t(sku)).code(), Code::kCorrupt);
    Status ins = f->Insert(size_t(sku), "SKU-000001", 1);
    if (!ins.ok()) {
      EXPECT_EQ(ins.code(), Code::kCorrupt);
      EXPECT_EQ(ReadBytes(path_), bytes_) << "a failed change wrote to the file";
    }
    EXPECT_NE(s.message().find("items.cdx"), std::string::npos) << s.message();
  }
  TempDir dir_;
  std::string path_, bytes_;
  uint32_t root_ = 0, firstLeaf_ = 0;
};

TEST_F(DamageTest, ABranchPointerOutOfRangeOrOffAPage) {
  PutBe32(&bytes_, root_ + 12 + 16, 0x7FFFFE00);
  ExpectCorrupt("past the end");
  PutBe32(&bytes_, root_ + 12 + 16, firstLeaf_ + 3);
  ExpectCorrupt("not page-aligned");
  PutBe32(&bytes_, root_ + 12 + 16, 0);
  ExpectCorrupt("into the header");
}

TEST_F(DamageTest, ALoopOfPages) {
  PutBe32(&bytes_, root_ + 12 + 16, root_);  // the root is its own child
  ExpectCorrupt("child loop");
}

TEST_F(DamageTest, ASiblingLoop) {
  uint32_t third = ChildOf(root_, 2);
  PutLe32(&bytes_, third + 8, firstLeaf_);  // the third leaf's right sibling is the first
  ExpectCorrupt("sibling loop");
}

TEST_F(DamageTest, ASiblingLoopThroughAnEmptyPage) {
  uint32_t second = ChildOf(root_, 1);
  bytes_[second + 2] = 0;  // no keys
  bytes_[second + 3] = 0;
  PutLe32(&bytes_, second + 8, firstLeaf_);  // and back to the first leaf
  ExpectCorrupt("loop through an empty page");
}

TEST_F(DamageTest, CountsAndBitCountsThatDoNotFitThePage) {
  std::string good = bytes_;
  bytes_[firstLeaf_ + 2] = char(0xE8);  // 1,000 keys
  bytes_[firstLeaf_ + 3] = 3;
  ExpectCorrupt("key count");
  bytes_ = good;
  bytes_[firstLeaf_ + 20] = 40;  // record number bits beyond the entry
  ExpectCorrupt("bit counts");
  bytes_ = good;
  bytes_[firstLeaf_ + 23] = 0;  // bytes per entry
  ExpectCorrupt("bytes per entry");
  bytes_ = good;
  bytes_[root_ + 2] = 100;  // branch count
  ExpectCorrupt("branch count");
  bytes_ = good;
  bytes_[firstLeaf_] = 9;  // attributes
  ExpectCorrupt("attributes");
}

TEST_F(DamageTest, KeysOutOfOrder) {
  // The last key byte of the first leaf's first key (packed at the page end) raised.
  bytes_[firstLeaf_ + 511] = char(0x7F);
  ExpectCorrupt("order");
}

TEST_F(DamageTest, TruncatedFilesFailCleanly) {
  const std::string full = bytes_;
  for (size_t size : {size_t(0), size_t(100), size_t(1023), size_t(1536), size_t(0x600 + 700), size_t(4096),
                      full.size() / 2, full.size() - 1}) {
    SCOPED_TRACE(size);
    WriteBytes(path_, full.substr(0, size));
    std::unique_ptr<xbase::CdxFile> f;
    Status s = xbase::CdxFile::Open(path_, xbase::CdxOptions{}, &f);
    if (s.ok()) s = WalkAll(*f, 100000);
    EXPECT_EQ(s.code(), Code::kCorrupt) << s.message();
  }
}

// Random byte damage anywhere: only statuses come back, and walks end.
TEST_F(DamageTest, RandomDamageNeverCrashes) {
  std::mt19937 rng(1);
  const std::string full = bytes_;
  for (int round = 0; round < 60; ++round) {
    std::string b = full;
    for (int i = 0; i < 8; ++i) b[rng() % b.size()] = char(rng());
    for (int i = 0; i < 4; ++i) b[(rng() % (b.size() / 512)) * 512 + rng() % 24] = char(rng());  // page heads
    WriteBytes(path_, b);
    std::unique_ptr<xbase::CdxFile> f;
    if (!xbase::CdxFile::Open(path_, xbase::CdxOptions{}, &f).ok()) continue;
    WalkAll(*f, 100000);
    for (size_t t = 0; t < f->tagCount(); ++t) f->Check(t);
  }
}

}  // namespace cdx_damage_test
