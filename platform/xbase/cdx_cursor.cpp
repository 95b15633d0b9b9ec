/*
 * Moves a position through one tag by holding a decoded copy of a single leaf and an index into
 * it. A seek builds a probe, descends to a leaf, settles on a real entry across sibling links if
 * need be, and then copies the key and record number out and tests them against the range. A step
 * works from the leaf at hand while the file's epoch is unchanged, and otherwise finds its place
 * again from the copied entry. Key numbers add the index in the leaf to the count of entries in
 * the leaves before it. The bodies handed to Run and RunFrom may be run again, so each must be
 * able to start over.
 */
#include "platform/xbase/cdx_cursor.h"

#include <algorithm>
#include <cstring>

#include "platform/xbase/cdx_impl.h"

namespace xbase {

using cdx::FileImpl;
using cdx::Probe;
using cdx::TagState;

CdxCursor::CdxCursor(CdxFile* file, size_t tag) : file_(file), tag_(tag) {
  // The header offset and the name together let CheckTag tell later whether this tag number still
  // means the same tag.
  tagHeader_ = file->impl().tags()[tag].headerOffset;
  tagName_ = file->impl().tags()[tag].info.name;
}

void CdxCursor::SetRange(std::optional<std::string> low, std::optional<std::string> high) {
  low_ = std::move(low);
  high_ = std::move(high);
  valid_ = false;
  // Zero marks the cached counts as stale, because they belong to the old bounds.
  rangeEpoch_ = 0;
}

// Must come before other uses of tags()[tag_] in a call, since it is what proves the number is in
// range. A tag of the same name at a new header offset is followed, with both epochs zeroed so
// that the leaf and the counts are read anew. A tag that moved to another number is not followed.
Status CdxCursor::CheckTag(FileImpl& f) {
  auto& tags = f.tags();
  if (tag_ < tags.size() && tags[tag_].headerOffset == tagHeader_) return Status::Ok();
  if (tag_ < tags.size() && tags[tag_].info.name == tagName_) {  // the tag was rebuilt
    tagHeader_ = tags[tag_].headerOffset;
    epoch_ = 0;
    rangeEpoch_ = 0;
    return Status::Ok();
  }
  valid_ = false;
  return Status(Code::kNotFound, "\"" + f.path() + "\": tag " + tagName_ + " is no longer in the file");
}

// Needs idx_ on a real entry. A bound is compared over its own length only, so a high of "AB"
// keeps "ABZ" and shuts out "AC". The comparison is by unsigned bytes, as the keys are stored.
int CdxCursor::Side() const {
  if (!low_ && !high_) return 0;
  std::string_view k = leaf_.key(idx_);
  if (low_ && std::memcmp(k.data(), low_->data(), std::min(low_->size(), k.size())) < 0) return -1;
  if (high_ && std::memcmp(k.data(), high_->data(), std::min(high_->size(), k.size())) > 0) return 1;
  return 0;
}

// The copy is what lets the cursor find its place after leaf_ is out of date. An entry outside the
// range is copied as well; it just leaves the cursor not valid.
void CdxCursor::TakeCurrent() {
  const std::string_view k = leaf_.key(idx_);
  if (key_.size() == k.size())
    std::memcpy(key_.data(), k.data(), k.size());  // the common case: no assign's checks
  else
    key_.assign(k);
  recno_ = leaf_.recnos[idx_];
  exact_ = true;
  valid_ = (!low_ && !high_) || Side() == 0;
}

// Moves from a position past (or at) idx_ to the nearest real entry in the
// given direction: forward over the ends of leaves, backward from idx_ - 1.
Status CdxCursor::Settle(FileImpl& f, Move dir) {
  const TagState& t = f.tags()[tag_];
  const uint64_t limit = f.pageLimit();
  // The next leaf with entries must continue the order from the page left
  // behind (empty pages in between or not), which stops any loop of pages.
  std::string edgeKey;
  uint32_t edgeRecno = 0;
  bool haveEdge = false;
  for (uint64_t hops = 0;; ++hops) {
    // idx_ works as a gap between entries here: going backward from 3 gives entry 2, and 0 means
    // that nothing is left on this leaf.
    if (dir == Move::kForward ? idx_ < leaf_.count() : idx_ > 0) {
      if (dir == Move::kBackward) --idx_;
      return Status::Ok();
    }
    uint32_t next = dir == Move::kForward ? leaf_.right : leaf_.left;
    if (next == cdx::kNoPage) {
      // Running off the chain of leaves is a normal end, not an error. Settle never sets valid_ to
      // true, so callers do that beforehand.
      valid_ = false;
      return Status::Ok();
    }
    // Empty pages have no keys to compare, so a ring of them is stopped by this count of hops
    // alone.
    if (hops > limit) return Status(Code::kCorrupt, t.where + ": the leaf pages loop");
    // Taking the edge on the first hop is enough: any later page left behind was empty, or the
    // walk would have stopped on it.
    if (hops == 0 && leaf_.count() > 0) {
      size_t e = dir == Move::kForward ? leaf_.count() - 1 : 0;
      edgeKey.assign(leaf_.key(e));
      edgeRecno = leaf_.recnos[e];
      haveEdge = true;
    }
    Status s = f.Load(t, next, &leaf_);
    if (!s.ok()) return s;
    if (!leaf_.leaf())
      return Status(Code::kCorrupt, t.where + ": " + cdx::PageName(next) + ": the sibling of a leaf is not a leaf");
    if (haveEdge && leaf_.count() > 0) {
      size_t e = dir == Move::kForward ? 0 : leaf_.count() - 1;
      int c = cdx::CompareEntry(leaf_.key(e), leaf_.recnos[e], edgeKey, edgeRecno);
      if (dir == Move::kForward ? c <= 0 : c >= 0)
        return Status(Code::kCorrupt, t.where + ": " + cdx::PageName(next) + ": sibling pages out of order");
    }
    // Going backward, the index starts one past the last entry, and the next turn of the loop
    // steps down onto it.
    idx_ = dir == Move::kForward ? 0 : leaf_.count();
    const uint32_t after = dir == Move::kForward ? leaf_.right : leaf_.left;
    if (after != cdx::kNoPage) f.Prefetch(after);
  }
}

// probe must point to a cdx::Probe; the header passes it untyped. A forward settle takes the entry
// at the place found, a backward one the entry before it.
Status CdxCursor::Place(FileImpl& f, const void* probe, Move settle) {
  const TagState& t = f.tags()[tag_];
  // Set first because Settle can only clear it, when it finds no further entry.
  valid_ = true;
  Status s = f.Descend(t, *static_cast<const Probe*>(probe), &leaf_, &idx_);
  // The entry Settle stands on when it stays in this leaf.
  if (hint_ && s.ok() && (settle == Move::kForward ? idx_ < leaf_.count() : idx_ > 0))
    hint_(hintContext_, leaf_.recnos[settle == Move::kForward ? idx_ : idx_ - 1]);
  epoch_ = f.epoch();
  if (s.ok()) s = Settle(f, settle);
  if (!s.ok()) valid_ = false;
  if (s.ok() && valid_) TakeCurrent();
  return s;
}

// After a change in the file, looks for the first entry not below the remembered one. If B was
// removed from A, B, C, idx_ lands on C with exact_ false: Next then takes C as it stands, and
// Prev takes A. key_ and recno_ are left alone, so the cursor still reports B until it moves.
Status CdxCursor::Resync(FileImpl& f) {
  if (epoch_ == f.epoch()) return Status::Ok();
  const TagState& t = f.tags()[tag_];
  Probe probe{Probe::Kind::kLowerEntry, key_, recno_};
  Status s = f.Descend(t, probe, &leaf_, &idx_);
  if (!s.ok()) return s;
  epoch_ = f.epoch();
  exact_ = idx_ < leaf_.count() && leaf_.recnos[idx_] == recno_ && leaf_.key(idx_) == key_;
  return Status::Ok();
}

// Runs before CheckTag has looked at the tag number, hence the bounds test. The 0 for a missing
// tag does no more than start the call, in which CheckTag reports the error.
uint32_t CdxCursor::RootOf(FileImpl& f) const { return tag_ < f.tags().size() ? f.tags()[tag_].header.root : 0; }

Status CdxCursor::First() {
  FileImpl& f = file_->impl();
  return f.RunFrom(RootOf(f), [&] {
    Status s = CheckTag(f);
    if (!s.ok()) return s;
    // With no lower bound the empty key compares equal to everything, which leads to the leftmost
    // entry. If the entry found lies above the upper bound, TakeCurrent leaves the cursor not
    // valid: the range is empty.
    Probe probe{Probe::Kind::kLowerKey, low_ ? std::string_view(*low_) : std::string_view(), 0};
    if (probe.key.size() > f.tags()[tag_].header.keyLength)
      probe.key = probe.key.substr(0, f.tags()[tag_].header.keyLength);
    return Place(f, &probe, Move::kForward);
  });
}

Status CdxCursor::Last() {
  FileImpl& f = file_->impl();
  return f.RunFrom(RootOf(f), [&] {
    Status s = CheckTag(f);
    if (!s.ok()) return s;
    if (!high_) {
      const TagState& t = f.tags()[tag_];
      // The greatest entry there can be, all 0xFF bytes with the highest record number, so the
      // place found is at the right end of the tag.
      std::string top(t.header.keyLength, '\xFF');
      Probe probe{Probe::Kind::kUpperEntry, top, 0xFFFFFFFFu};
      return Place(f, &probe, Move::kBackward);
    }
    // The upper probe stands just after the last key that begins with or sorts below the bound,
    // and the backward settle takes the entry before that place.
    Probe probe{Probe::Kind::kUpperKey, *high_, 0};
    if (probe.key.size() > f.tags()[tag_].header.keyLength)
      probe.key = probe.key.substr(0, f.tags()[tag_].header.keyLength);
    return Place(f, &probe, Move::kBackward);
  });
}

Status CdxCursor::Step(FileImpl& f, Move dir) {
  Status s = CheckTag(f);
  if (s.ok()) s = Resync(f);
  if (!s.ok()) {
    valid_ = false;
    return s;
  }
  // When the remembered entry is gone, idx_ is already on its successor, and advancing would skip
  // one. Backward needs no such case, as Settle looks at idx_ - 1 either way.
  if (dir == Move::kForward && exact_) ++idx_;
  s = Settle(f, dir);
  if (!s.ok()) valid_ = false;
  if (s.ok() && valid_) TakeCurrent();
  return s;
}

Status CdxCursor::Next() {
  FileImpl& f = file_->impl();
  // The common case: the next entry is on the leaf at hand and nothing changed.
  if (valid_ && epoch_ == f.epoch() && exact_ && idx_ + 1 < leaf_.count() && f.Quiet()) {
    ++idx_;
    TakeCurrent();
    return Status::Ok();
  }
  // A retried step starts from the entry the cursor stood on, valid again
  // (the failed attempt may have dropped it).
  const bool wasValid = valid_;
  return f.Run([&] {
    valid_ = wasValid;
    return Step(f, Move::kForward);
  });
}

Status CdxCursor::Prev() {
  FileImpl& f = file_->impl();
  // The test against count() keeps --idx_ from starting at a place past the leaf's last entry.
  if (valid_ && epoch_ == f.epoch() && exact_ && idx_ > 0 && idx_ < leaf_.count() && f.Quiet()) {
    --idx_;
    TakeCurrent();
    return Status::Ok();
  }
  const bool wasValid = valid_;
  return f.Run([&] {
    valid_ = wasValid;
    return Step(f, Move::kBackward);
  });
}

Status CdxCursor::Find(bool forward, bool (*pass)(const void*, uint32_t), const void* context) {
  FileImpl& f = file_->impl();
  const Move dir = forward ? Move::kForward : Move::kBackward;
  // In sessions of a bounded number of entries, so that a long walk does
  // not keep writers waiting for the index lock.
  constexpr uint32_t kPerSession = 1u << 16;
  bool done = false;
  while (!done) {
    // Read anew for each session, so that a retry starts with the state this session began with.
    const bool wasValid = valid_;
    Status s = f.Run([&] {
      valid_ = wasValid;
      Status st = CheckTag(f);
      if (st.ok()) st = Resync(f);
      if (!st.ok()) {
        valid_ = false;
        return st;
      }
      // The entry the cursor stands on is not offered to pass again. Going backward, Settle's own
      // decrement does this.
      if (dir == Move::kForward && exact_) ++idx_;
      for (uint32_t seen = 0;;) {
        st = Settle(f, dir);
        if (!st.ok()) {
          valid_ = false;
          return st;
        }
        if (!valid_) {
          done = true;
          return st;
        }
        // The rest of this leaf without a step each; a leaf that begins
        // outside the range ends the walk at its first entry looked at.
        bool found = Side() != 0;
        // From here found means "stop on idx_", be it for an accepted entry or one outside the
        // range; TakeCurrent tells the two apart.
        const uint32_t* recnos = leaf_.recnos.data();
        if (!found && dir == Move::kForward) {
          const size_t n = leaf_.count();
          while (idx_ < n && !pass(context, recnos[idx_])) ++idx_, ++seen;
          // The entries within the leaf are not tested against the range one by one. Because they
          // are in order, an accepted entry that lies beyond the far bound proves that no accepted
          // one was left inside it.
          found = idx_ < n;
          if (!found) idx_ = n - 1;  // the leaf's last entry, passed over
        } else if (!found) {
          while (idx_ > 0 && !pass(context, recnos[idx_])) --idx_, ++seen;
          // The loop also ends at index 0 without having asked about that entry, so it is asked
          // here.
          found = pass(context, recnos[idx_]);
        }
        // The quota is looked at once a leaf is done, so a session can run over it by part of a
        // leaf. The refused entry then becomes the current one, and the next session steps on from
        // it.
        if (found || seen >= kPerSession) {
          TakeCurrent();
          done = found || !valid_;
          return st;
        }
        if (!low_ && !high_) {
          // No range to keep to: the leaves after this one by their record
          // numbers alone, decoded whole only where an entry passes.
          bool end = false;
          st = SkipLeaves(f, dir == Move::kForward, pass, context, &seen, &end);
          if (!st.ok()) {
            valid_ = false;
            return st;
          }
          if (end) {
            valid_ = false;
            done = true;
            return st;
          }
          // SkipLeaves returns either on an accepted entry or on a refused one where the quota ran
          // out; asking once more tells which, and so whether the walk goes on.
          found = pass(context, leaf_.recnos[idx_]);
          TakeCurrent();
          done = found || !valid_;
          return st;
        }
        // Going backward idx_ is already 0, which sends Settle to the left sibling without any
        // change here.
        if (dir == Move::kForward) idx_ = leaf_.count();  // on to the next leaf
      }
    });
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

// Reads record numbers straight from the raw pages, leaving the keys undecoded. On success without
// *end, leaf_ and idx_ stand on a real entry for the caller to take; with *end, they still
// describe the leaf the walk set out from.
Status CdxCursor::SkipLeaves(FileImpl& f, bool forward, bool (*pass)(const void*, uint32_t), const void* context,
                             uint32_t* seen, bool* end) {
  constexpr uint32_t kPerSession = 1u << 16;
  const TagState& t = f.tags()[tag_];
  const uint64_t limit = f.pageLimit();
  uint32_t next = forward ? leaf_.right : leaf_.left;
  std::vector<uint32_t>& recnos = skipRecnos_;
  for (uint64_t hops = 0; next != cdx::kNoPage; ++hops) {
    if (hops > limit) return Status(Code::kCorrupt, t.where + ": the leaf pages loop");
    const uint8_t* p = nullptr;
    Status s = f.Page(next, &p);
    if (!s.ok()) return s;
    uint32_t left = 0, right = 0;
    if (!cdx::LeafRecnos(p, &recnos, &left, &right)) {
      // Let the full decode say what is wrong.
      s = f.Load(t, next, &leaf_);
      if (!s.ok()) return s;
      return Status(Code::kCorrupt, t.where + ": " + cdx::PageName(next) + ": the sibling of a leaf is not a leaf");
    }
    const size_t n = recnos.size();
    size_t at = n;
    if (forward) {
      for (size_t i = 0; i < n; ++i)
        if (pass(context, recnos[i])) {
          at = i;
          break;
        }
    } else {
      for (size_t i = n; i-- > 0;)
        if (pass(context, recnos[i])) {
          at = i;
          break;
        }
    }
    *seen += static_cast<uint32_t>(n);
    // An empty leaf offers no entry to stand on, so the quota cannot end the session there.
    if (at < n || (*seen >= kPerSession && n > 0)) {
      s = f.Load(t, next, &leaf_);
      if (!s.ok()) return s;
      // at was found in the record numbers alone; equal counts make it a valid index into the
      // decoded leaf too.
      if (leaf_.count() != n) return Status(Code::kCorrupt, t.where + ": " + cdx::PageName(next) + ": leaf count");
      // On a refused leaf of 40 entries the cursor rests on 39 going forward and on 0 going
      // backward, the edge from which the next session moves to the following leaf.
      idx_ = at < n ? at : (forward ? n - 1 : 0);
      return Status::Ok();
    }
    next = forward ? right : left;
  }
  *end = true;
  return Status::Ok();
}

Status CdxCursor::Seek(std::string_view key) {
  FileImpl& f = file_->impl();
  return f.RunFrom(RootOf(f), [&] {
    Status s = CheckTag(f);
    if (!s.ok()) return s;
    const uint16_t kl = f.tags()[tag_].header.keyLength;
    // A key longer than the tag's is cut to the key length, as the bounds are in First and Last.
    Probe probe{Probe::Kind::kLowerKey, key.substr(0, kl), 0};
    s = Place(f, &probe, Move::kForward);
    // With the range M to P, seeking "C" may land on a "D", which is below the range, so a second
    // descent goes to the first entry from "M" on. The count test keeps Side off a place past the
    // leaf's end. A negative Side implies that low_ is set.
    if (s.ok() && !valid_ && leaf_.count() > idx_ && Side() < 0) {  // before the range: its first entry
      probe.key = std::string_view(*low_).substr(0, kl);
      s = Place(f, &probe, Move::kForward);
    }
    return s;
  });
}

Status CdxCursor::SeekLast(std::string_view key) {
  FileImpl& f = file_->impl();
  return f.RunFrom(RootOf(f), [&] {
    Status s = CheckTag(f);
    if (!s.ok()) return s;
    const uint16_t kl = f.tags()[tag_].header.keyLength;
    Probe probe{Probe::Kind::kUpperKey, key.substr(0, kl), 0};
    s = Place(f, &probe, Move::kBackward);
    // The mirror of Seek: with the range M to P, a search for "T" that lands on an "S" is sent on
    // to the last entry under "P".
    if (s.ok() && !valid_ && leaf_.count() > idx_ && Side() > 0) {  // past the range: its last entry
      probe.key = std::string_view(*high_).substr(0, kl);
      s = Place(f, &probe, Move::kBackward);
    }
    return s;
  });
}

Status CdxCursor::SeekEntry(std::string_view key, uint32_t recno) {
  FileImpl& f = file_->impl();
  return f.RunFrom(RootOf(f), [&] {
    Status s = CheckTag(f);
    if (!s.ok()) return s;
    const TagState& t = f.tags()[tag_];
    // Refused rather than cut as in Seek, because a shortened key would name a different entry.
    if (key.size() > t.header.keyLength)
      return Status(Code::kInvalidArgument, t.where + ": a key longer than the key length");
    std::string k(key);
    // With a key length of 5 and a blank as pad, "AB" becomes "AB" and three blanks, the form in
    // which whole keys are compared.
    k.resize(t.header.keyLength, t.pad);
    Probe probe{Probe::Kind::kLowerEntry, k, recno};
    s = Place(f, &probe, Move::kForward);
    if (!s.ok()) return s;
    // valid_ is part of the test, so an entry that exists but lies outside the range is reported
    // as not found.
    if (valid_ && recno_ == recno && key_ == k) return Status::Ok();
    return Status(Code::kNotFound, t.where + ": no entry for record " + std::to_string(recno) + " with that key");
  });
}

// Entries before the cursor's entry (or where it would stand).
Status CdxCursor::Position(FileImpl& f, uint64_t* before) {
  // If the entry was removed, idx_ now marks where it would stand, and that place is what gets
  // counted.
  Status s = Resync(f);
  cdx::KeyIndex* k;
  if (s.ok()) s = f.Keys(f.tags()[tag_], &k);
  if (!s.ok()) return s;
  // A leaf with 120 entries before it and idx_ 4 gives 124, a number that starts from 0. A
  // negative answer means that the index does not know the leaf.
  const int64_t entries = k->EntriesBefore(leaf_.offset);
  if (entries < 0)
    return Status(Code::kCorrupt,
                  f.tags()[tag_].where + ": " + cdx::PageName(leaf_.offset) + ": a leaf the branches do not reach");
  *before = uint64_t(entries) + idx_;
  return Status::Ok();
}

// Entries before the range, and before its end.
Status CdxCursor::RangeCounts(FileImpl& f, uint64_t* before, uint64_t* end) {
  cdx::KeyIndex* k;
  TagState& t = f.tags()[tag_];
  Status s = f.Keys(t, &k);
  if (!s.ok()) return s;
  // The counts are kept for one epoch, so repeated KeyNo calls on an unchanged file do without the
  // two descents.
  if (rangeEpoch_ == f.epoch()) {
    *before = rangeBefore_;
    *end = rangeEnd_;
    return Status::Ok();
  }
  // Counts the entries before the place where the bound's probe lands: for low those below the
  // range, for high those up to the range's end. It descends into a leaf of its own, which leaves
  // the cursor's position untouched.
  auto count = [&](const std::optional<std::string>& bound, Probe::Kind kind, uint64_t* out) {
    if (!bound) {
      *out = kind == Probe::Kind::kLowerKey ? 0 : k->Total();
      return Status::Ok();
    }
    cdx::Node leaf;
    size_t idx;
    Probe probe{kind, std::string_view(*bound).substr(0, t.header.keyLength), 0};
    Status st = f.Descend(t, probe, &leaf, &idx);
    if (!st.ok()) return st;
    const int64_t entries = k->EntriesBefore(leaf.offset);
    if (entries < 0)
      return Status(Code::kCorrupt, t.where + ": " + cdx::PageName(leaf.offset) + ": a leaf the branches do not reach");
    *out = uint64_t(entries) + idx;
    return Status::Ok();
  };
  uint64_t lo = 0, hi = 0;
  s = count(low_, Probe::Kind::kLowerKey, &lo);
  if (s.ok()) s = count(high_, Probe::Kind::kUpperKey, &hi);
  if (!s.ok()) return s;
  // The key index is still this epoch's: Descend read nothing that changed.
  rangeBefore_ = lo;
  // If low lies above high, hi can be smaller than lo. Raising it to lo makes the range empty and
  // keeps the unsigned hi - lo from wrapping round.
  rangeEnd_ = std::max(lo, hi);
  rangeEpoch_ = f.epoch();
  *before = rangeBefore_;
  *end = rangeEnd_;
  return Status::Ok();
}

Status CdxCursor::KeyNo(uint64_t* n) {
  *n = 0;
  FileImpl& f = file_->impl();
  return f.Run([&] {
    Status s = CheckTag(f);
    // All three count from the start of the tag, with hi exclusive. With lo 100, hi 150 and at 104
    // the key number is 5; a place outside gives 0.
    uint64_t at = 0, lo = 0, hi = 0;
    if (s.ok()) s = Position(f, &at);
    if (s.ok()) s = RangeCounts(f, &lo, &hi);
    if (!s.ok()) return s;
    *n = at >= lo && at < hi ? at - lo + 1 : 0;
    return Status::Ok();
  });
}

Status CdxCursor::KeyCount(uint64_t* n) {
  *n = 0;
  FileImpl& f = file_->impl();
  return f.Run([&] {
    Status s = CheckTag(f);
    uint64_t lo = 0, hi = 0;
    if (s.ok()) s = RangeCounts(f, &lo, &hi);
    if (s.ok()) *n = hi - lo;
    return s;
  });
}

Status CdxCursor::GoToKeyNo(uint64_t n) {
  FileImpl& f = file_->impl();
  return f.Run([&] {
    // Cleared first, so that each early return, for an error or for n out of range, leaves the
    // cursor not valid.
    valid_ = false;
    Status s = CheckTag(f);
    uint64_t lo = 0, hi = 0;
    if (s.ok()) s = RangeCounts(f, &lo, &hi);
    // An n outside the range is no error: the status is ok and the cursor is simply not valid.
    if (!s.ok() || n < 1 || n > hi - lo) return s;
    cdx::KeyIndex* k;
    s = f.Keys(f.tags()[tag_], &k);
    if (!s.ok()) return s;
    // The reverse of KeyNo: with lo 100, n 5 is entry 104 counted from 0, and in a leaf with 90
    // entries before it that is index 14.
    uint64_t target = lo + n - 1;
    size_t ord = k->LeafOf(target);
    s = f.Load(f.tags()[tag_], k->leaf(ord), &leaf_);
    if (!s.ok()) return s;
    idx_ = size_t(target - k->Before(ord));
    if (idx_ >= leaf_.count())
      return Status(Code::kCorrupt,
                    f.tags()[tag_].where + ": " + cdx::PageName(leaf_.offset) + ": key count changed under the reader");
    // The leaf came from the key index and not from a descent, so the epoch is noted here;
    // otherwise the next step would look the entry up again.
    epoch_ = f.epoch();
    TakeCurrent();
    return Status::Ok();
  });
}

}  // namespace xbase
