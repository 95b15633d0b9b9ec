#pragma once
// An index damaged as a torn write or a faulty disk leaves it, for the
// paths that read through it: one tag's root pointer sent past the end of
// its file, two keys of its first leaf out of order, a record number past
// its table, or that leaf's key count lowered. A walk of the tag meets each
// as a damaged file. Or two entries of that leaf with their record numbers
// swapped: the keys stay in order, and a seek or walk is told by the rows
// it reads, which do not give the keys that led to them. Or one entry taken
// out of that leaf, the leaf otherwise consistent (another program wrote
// the row with the index closed, its change of the index counted as any
// writer's is): every walk and seek reads on, short of that row; or so,
// with the index's counters and times as they were (TakeEntryOut's
// IndexLeft::kAsItWas).
// REQUIRES: no object of this process has the index open.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_format.h"
#include "platform/xbase/cdx_impl.h"

namespace glass_testing {

enum class TagDamage {
  kRootPastTheEnd,
  kKeysOutOfOrder,
  kRecordPastTheTable,
  kKeyCountLowered,
  kRecordsSwapped,
  kEntryTakenOut
};

inline const char* TagDamageName(TagDamage d) {
  switch (d) {
    case TagDamage::kRootPastTheEnd:
      return "its root past the end of the file";
    case TagDamage::kKeysOutOfOrder:
      return "two keys of a leaf out of order";
    case TagDamage::kRecordPastTheTable:
      return "a record number past the table";
    case TagDamage::kKeyCountLowered:
      return "a leaf's key count lowered";
    case TagDamage::kRecordsSwapped:
      return "two entries' record numbers swapped";
    case TagDamage::kEntryTakenOut:
      return "one entry taken out of a leaf";
  }
  return "";
}

// A tag's file as bytes, with what its pages decode by.
struct TagBytes {
  std::string path, bytes;
  uint32_t header = 0, root = 0;
  uint16_t keyLength = 0;
  // A character key's cut-off bytes are blanks, another kind's NULs; the
  // file does not say which kind a tag is: the pad that decodes is taken.
  char pad = ' ';
  bool Load(uint32_t off, xbase::cdx::Node* n) const {
    return off + 512 <= bytes.size() &&
           xbase::cdx::DecodePage(reinterpret_cast<const uint8_t*>(bytes.data()) + off, off, keyLength, pad, "", n)
               .ok();
  }
  void Put(const xbase::cdx::Node& n) { xbase::cdx::EncodePage(n, pad, reinterpret_cast<uint8_t*>(&bytes[n.offset])); }
  void Write() const { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
  // As every engine's writer does: the tag's and the directory's version
  // counters moved on, so readers see a change they did not make.
  void BumpCounters() {
    for (const uint32_t at : {header + xbase::cdx::kVersionOffset, xbase::cdx::kVersionOffset}) {
      uint8_t* v = reinterpret_cast<uint8_t*>(&bytes[at]);
      xbase::cdx::PutLe32(v, xbase::cdx::Le32(v) + 1);
    }
  }
};

// Reads tag of cdx (found in any letter case) and decodes its first leaf.
// False when the file or the tag is not there.
inline bool ReadTag(const std::string& cdx, const std::string& tag, TagBytes* t, xbase::cdx::Node* leaf) {
  t->path = os::FindFileNoCase(cdx);
  if (t->path.empty()) return false;
  {
    std::unique_ptr<xbase::CdxFile> f;
    xbase::CdxOptions readOnly;
    readOnly.readOnly = true;
    if (!xbase::CdxFile::Open(t->path, readOnly, &f).ok()) return false;
    for (const xbase::cdx::TagState& s : f->impl().tags())
      if (runtime::Upper(s.info.name) == runtime::Upper(tag)) {
        t->header = s.headerOffset;
        t->root = s.header.root;
        t->keyLength = s.header.keyLength;
      }
  }
  if (t->header == 0) return false;
  {
    std::ifstream in(t->path, std::ios::binary);
    t->bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto firstLeaf = [&] {
    if (!t->Load(t->root, leaf)) return false;
    while (!leaf->leaf()) {
      if (leaf->children.empty() || !t->Load(leaf->children[0], leaf)) return false;
    }
    return true;
  };
  if (firstLeaf()) return true;
  t->pad = '\0';
  return firstLeaf();
}

// How an index is left by a change: its version counters moved on, as
// every writer's change moves them, or the counters and the file's times
// as they were (a damaged copy put over it in place, its times set back as
// `cp -p` sets them, the same file by its number and size).
enum class IndexLeft { kCounted, kAsItWas };

// Takes the entry of record recno out of tag's leaf that holds it, the
// leaf left consistent (the branch keys above still bound it). False when
// no leaf holds it, or it is its leaf's only entry.
inline bool TakeEntryOut(const std::string& cdx, const std::string& tag, uint32_t recno,
                         IndexLeft left = IndexLeft::kCounted) {
  TagBytes t;
  xbase::cdx::Node leaf;
  if (!ReadTag(cdx, tag, &t, &leaf)) return false;
  struct stat was {};
  if (::stat(t.path.c_str(), &was) != 0) return false;
  for (size_t hops = 0; hops < t.bytes.size() / 512; ++hops) {
    for (size_t i = 0; i < leaf.count(); ++i) {
      if (leaf.recnos[i] != recno) continue;
      if (leaf.count() < 2) return false;
      leaf.Erase(i);
      t.Put(leaf);
      if (left == IndexLeft::kCounted) t.BumpCounters();
      t.Write();
      if (left == IndexLeft::kCounted) return true;
      const struct timespec times[2] = {was.st_atim, was.st_mtim};
      struct stat now {};
      return ::utimensat(AT_FDCWD, t.path.c_str(), times, 0) == 0 && ::stat(t.path.c_str(), &now) == 0 &&
             now.st_ino == was.st_ino && now.st_size == was.st_size;
    }
    if (leaf.right == xbase::cdx::kNoPage || !t.Load(leaf.right, &leaf)) return false;
  }
  return false;
}

// Damages tag of cdx (found in any letter case) so; records: how many the
// table holds. False when the file or the tag is not there, or its first
// leaf has too few entries for the damage.
inline bool DamageTag(const std::string& cdx, const std::string& tag, TagDamage damage, uint32_t records = 0) {
  TagBytes t;
  xbase::cdx::Node leaf;
  if (!ReadTag(cdx, tag, &t, &leaf)) return false;
  std::string& bytes = t.bytes;
  const uint32_t header = t.header;
  const char pad = t.pad;
  switch (damage) {
    case TagDamage::kRootPastTheEnd: {
      const uint32_t past = static_cast<uint32_t>(bytes.size() + 512 * 8);
      for (int i = 0; i < 4; ++i) bytes[header + i] = static_cast<char>(past >> (8 * i));
      break;
    }
    case TagDamage::kKeysOutOfOrder: {
      size_t j = 1;
      while (j < leaf.count() && leaf.key(j) == leaf.key(0)) ++j;
      if (j >= leaf.count()) return false;
      const std::string a(leaf.key(0)), b(leaf.key(j));
      const uint32_t ra = leaf.recnos[0], rb = leaf.recnos[j];
      leaf.Set(0, b, ra);
      leaf.Set(j, a, rb);
      xbase::cdx::EncodePage(leaf, pad, reinterpret_cast<uint8_t*>(&bytes[leaf.offset]));
      break;
    }
    case TagDamage::kRecordPastTheTable: {
      if (leaf.count() == 0) return false;
      leaf.recnos[0] = records + 40;
      xbase::cdx::EncodePage(leaf, pad, reinterpret_cast<uint8_t*>(&bytes[leaf.offset]));
      break;
    }
    case TagDamage::kRecordsSwapped: {
      // The last entry of the first key and the first of the next: where
      // keys repeat, each entry keeps to its key's record order.
      size_t j = 1;
      while (j < leaf.count() && leaf.key(j) == leaf.key(0)) ++j;
      if (j >= leaf.count()) return false;
      std::swap(leaf.recnos[j - 1], leaf.recnos[j]);
      xbase::cdx::EncodePage(leaf, pad, reinterpret_cast<uint8_t*>(&bytes[leaf.offset]));
      break;
    }
    case TagDamage::kEntryTakenOut:
      // Its first entry: the branch keys above still bound the leaf.
      if (leaf.count() < 2) return false;
      leaf.Erase(0);
      xbase::cdx::EncodePage(leaf, pad, reinterpret_cast<uint8_t*>(&bytes[leaf.offset]));
      t.BumpCounters();  // another program's write, not a disk's fault
      break;
    case TagDamage::kKeyCountLowered:
      if (leaf.count() < 2) return false;
      bytes[leaf.offset + 2] = static_cast<char>(static_cast<uint8_t>(bytes[leaf.offset + 2]) - 1);
      break;
  }
  t.Write();
  return true;
}

// The damage the walk has long met: the tag's root past the end.
inline bool DamageTagRoot(const std::string& cdx, const std::string& tag) {
  return DamageTag(cdx, tag, TagDamage::kRootPastTheEnd);
}

}  // namespace glass_testing
