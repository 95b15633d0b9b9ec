/*
 * Carries out the public operations on one index file by checking arguments, taking the lock and
 * handing page and tree work to FileImpl and the cdx tree functions. Counting and checking run
 * inside FileImpl::Run, while changes to the stored keys or tags hold the write lock, either the
 * caller's or one taken for the call. A new tag's tree is built first and named in the directory
 * afterwards; the directory is itself a tree whose entries carry header offsets as record numbers.
 * Sessions opened through the public lock calls are measured at both ends for the owner's watch.
 */
#include "platform/xbase/cdx_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/xbase/cdx_impl.h"
#include "platform/xbase/fnv_hash.h"
#include "platform/xbase/write_hook.h"

namespace xbase {

using cdx::FileImpl;
using cdx::TagState;

namespace {

Status OpenFd(const std::string& path, int flags, int* fd) {
  // A signal can interrupt open before it finishes, so that one failure is tried again. Any other
  // leaves the loop with errno still set for the two messages below.
  do {
    *fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (*fd < 0 && errno == EINTR);
  if (*fd >= 0) return Status::Ok();
  if (errno == ENOENT) return Status(Code::kNotFound, "index file \"" + path + "\" not found");
  return Status(Code::kIo, "cannot open \"" + path + "\": " + std::strerror(errno));
}

std::string UpperName(std::string_view name, size_t n) {
  std::string s(name.substr(0, n));
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Holds the write lock for one call unless the caller holds it already.
class WriteScope {
 public:
  // The caller must look at status() before changing anything: when the lock cannot be had, the
  // object still exists, took_ stays false and the destructor gives nothing back.
  explicit WriteScope(FileImpl& f) : f_(f) {
    if (f.writeLocked()) return;  // the caller's session: nothing to take or give back
    status_ = f.LockWrite(true);
    took_ = status_.ok();
  }
  ~WriteScope() {
    if (took_) f_.UnlockWrite();
  }
  const Status& status() const { return status_; }

 private:
  FileImpl& f_;
  Status status_;
  bool took_ = false;
};

// The key padded to the tag's length, in buf when it needs padding.
Status PadKey(const TagState& t, std::string_view key, char (&buf)[cdx::kMaxKeyLength], std::string_view* out) {
  const size_t kl = t.header.keyLength;
  if (key.size() > kl)
    return Status(Code::kInvalidArgument, t.where + ": a key of " + std::to_string(key.size()) +
                                              " bytes is longer than the tag's " + std::to_string(kl));
  // The view handed back points either at the caller's bytes or into buf, so both must outlive its
  // use.
  if (key.size() == kl) {
    *out = key;
    return Status::Ok();
  }
  std::memcpy(buf, key.data(), key.size());
  // With a key length of 10 and the key "AB", 2 bytes are copied and the other 8 become t.pad. The
  // pad byte depends on the key kind, so a wrong kind makes short keys compare as different
  // entries.
  std::memset(buf + key.size(), t.pad, kl - key.size());
  *out = std::string_view(buf, kl);
  return Status::Ok();
}

}  // namespace

CdxFile::CdxFile(std::unique_ptr<FileImpl> impl) : impl_(std::move(impl)) {}
CdxFile::~CdxFile() = default;

Status CdxFile::Open(const std::string& path, const CdxOptions& options, std::unique_ptr<CdxFile>* out) {
  int fd;
  Status s = OpenFd(path, options.readOnly ? O_RDONLY : O_RDWR, &fd);
  if (!s.ok()) return s;
  auto impl = std::make_unique<FileImpl>(path, fd, options);
  // An empty operation still goes through what Run does before any operation, so a file with a bad
  // directory is refused here. *out is set only after that, and a failed open leaves it as it was.
  s = impl->Run([] { return Status::Ok(); });
  if (!s.ok()) return s;
  out->reset(new CdxFile(std::move(impl)));
  return Status::Ok();
}

Status CdxFile::Create(const std::string& path, bool structural, const CdxOptions& options,
                       std::unique_ptr<CdxFile>* out) {
  // The file is about to be written whatever the caller's options say, so readOnly is overruled in
  // a copy.
  CdxOptions writable = options;
  writable.readOnly = false;
  int fd;
  // O_TRUNC is left out on purpose of order: an existing file keeps its content until the write
  // lock is held and Format replaces it.
  Status s = OpenFd(path, O_RDWR | O_CREAT, &fd);
  if (!s.ok()) return s;
  auto impl = std::make_unique<FileImpl>(path, fd, writable);
  // The first argument asks to wait for the lock. The second is false only here and in
  // RebuildAside, the two places where the file may be brand new and Format has yet to give it a
  // directory.
  s = impl->LockWrite(true, false);
  if (!s.ok()) return s;
  s = impl->Format(structural, 0);
  impl->UnlockWrite();
  if (!s.ok()) return s;
  out->reset(new CdxFile(std::move(impl)));
  return Status::Ok();
}

const std::string& CdxFile::path() const { return impl_->path(); }
int CdxFile::fd() const { return impl_->fd(); }
const uint64_t* CdxFile::identity() const { return impl_->identity(); }
bool CdxFile::unflushed() const { return impl_->unflushed(); }
void CdxFile::flushed() { impl_->Flushed(); }
bool CdxFile::readOnly() const { return impl_->readOnly(); }

Status CdxFile::Refresh() {
  return impl_->Run([] { return Status::Ok(); });
}

size_t CdxFile::tagCount() const { return impl_->tags().size(); }

uint64_t CdxFile::ChangeCount() const { return impl_->CounterSum(); }

uint64_t CdxFile::WrittenMark() const { return cdx::WrittenMarkOf(impl_->fd()); }

uint64_t CdxPagesAsked() { return cdx::pagesAsked.load(std::memory_order_relaxed); }

namespace {
// Plain statistics: relaxed order is enough because no other data is published through them. The
// two are read one after the other, so a pair taken during a rebuild in another thread may mix two
// moments.
std::atomic<uint64_t> rebuilds{0}, rebuildsAside{0};
}  // namespace

CdxRebuildCount CdxRebuilds() {
  return {rebuilds.load(std::memory_order_relaxed), rebuildsAside.load(std::memory_order_relaxed)};
}
const CdxTagInfo& CdxFile::tag(size_t i) const { return impl_->tags()[i].info; }

int CdxFile::FindTag(std::string_view name) const {
  // Both sides are cut to the tag name length, so with 10 characters a search for "customer_name"
  // looks for "CUSTOMER_N". PrepareTag, by contrast, refuses a longer name instead of cutting it.
  std::string want = UpperName(name, cdx::kTagNameLength);
  const auto& tags = impl_->tags();
  for (size_t i = 0; i < tags.size(); ++i)
    if (UpperName(tags[i].info.name, cdx::kTagNameLength) == want) return int(i);
  return -1;
}

void CdxFile::SetKeyKind(size_t i, CdxKeyKind kind) {
  TagState& t = impl_->tags()[i];
  if (t.info.kind == kind) return;
  t.info.kind = kind;
  // The pad byte must change together with the kind, since PadKey reads only t.pad. An unchanged
  // kind returned above, which spares the cursors a needless decode.
  t.pad = CdxPadByte(kind);
  impl_->Touched();  // cursors decode their leaves again
}

Status CdxFile::TryLockWrite() {
  Status s = impl_->LockWrite(false);
  if (s.ok()) SessionBegan();
  return s;
}
Status CdxFile::LockWrite() {
  Status s = impl_->LockWrite(true);
  if (s.ok()) SessionBegan();
  return s;
}
void CdxFile::UnlockWrite() {
  // The order of the tests matters. A depth of zero is caught before the decrement, and the
  // decrement comes before the look at watch_, so the depth falls even when nobody watches. From
  // depth 2 the first unlock leaves 1 and just unlocks; the second reaches 0 and goes on to report
  // the session.
  if (sessionDepth_ == 0 || --sessionDepth_ > 0 || !watch_) return impl_->UnlockWrite();
  // The counters and the state of the change mark are taken before the unlock, while no other
  // writer can move them. The last field is filled in by tell, because clearing the mark is itself
  // a write that moves the written mark.
  SessionEnd end{sessionBefore_, impl_->CounterSum(), sessionRebuilt_, impl_->LeavesMark(), sessionMark_, 0};
  // Told after the session's last write (its change mark cleared), the
  // lock still held.
  bool told = false;
  const auto tell = [&] {
    told = true;
    end.markAfter = WrittenMark();
    watch_(end);
  };
  impl_->UnlockWrite(tell);
  // If UnlockWrite came back without having called tell, the owner is told here, so that an
  // outermost session does not end unreported.
  if (!told) tell();
}

void CdxFile::WatchSessions(SessionWatch watch) { watch_ = std::move(watch); }

void CdxFile::SessionBegan() {
  // Only the step from 0 to 1 takes the starting values; nested locks must not overwrite them.
  // They have to be read right after the lock is won, before the session's first write, or the
  // report would miss part of its own changes.
  if (sessionDepth_++ > 0) return;
  sessionBefore_ = impl_->CounterSum();
  sessionMark_ = watch_ ? WrittenMark() : 0;
  sessionRebuilt_ = false;
}
Status CdxFile::TryLockRead() { return impl_->LockRead(false); }
Status CdxFile::LockRead() { return impl_->LockRead(true); }
void CdxFile::UnlockRead() { impl_->UnlockRead(); }
bool CdxFile::writeLocked() const { return impl_->writeLocked(); }
bool CdxFile::Interrupted() const { return impl_->writeLocked() && impl_->interrupted(); }
void CdxFile::Repaired() {
  impl_->Repaired();
  sessionRebuilt_ = true;
}
void CdxFile::KeepMarked() { impl_->KeepMarked(); }
bool CdxFile::HasPendingRows() const { return impl_->AnyPending(); }

bool CdxFile::AnyPendingNow() const { return impl_->AnyPendingNow(); }
bool CdxFile::RowPendingNow(uint32_t recno) const { return impl_->RowPendingNow(recno); }
bool CdxFile::LeftoversNow() const { return impl_->LeftoversNow(); }

std::vector<uint32_t> CdxFile::PendingRows() const {
  std::vector<uint32_t> out;
  // A slot holding 0 is free, which is why 0 can never stand for a pending row here or in the
  // functions below.
  for (size_t i = 0; i < cdx::kPendingSlots; ++i)
    if (impl_->pending()[i] != 0) out.push_back(impl_->pending()[i]);
  return out;
}

Status CdxFile::AddPendingRow(uint32_t recno, bool* noted) {
  *noted = false;
  if (!impl_->writeLocked())
    return Status(Code::kNotLocked, "\"" + impl_->path() + "\": pending rows need the write lock");
  // The first free slot is taken without looking for recno in the others, so noting a row twice
  // uses two slots. With no slot free the result is still Ok, and only *noted tells the caller
  // that nothing was written.
  for (size_t i = 0; i < cdx::kPendingSlots; ++i) {
    if (impl_->pending()[i] != 0) continue;
    Status s = impl_->SetPending(i, recno);
    *noted = s.ok();
    return s;
  }
  return Status::Ok();
}

Status CdxFile::RemovePendingRow(uint32_t recno) {
  if (!impl_->writeLocked())
    return Status(Code::kNotLocked, "\"" + impl_->path() + "\": pending rows need the write lock");
  // The loop goes on after a match, so a row noted more than once is cleared from every slot.
  // Finding none is no error.
  for (size_t i = 0; i < cdx::kPendingSlots; ++i) {
    if (impl_->pending()[i] != recno) continue;
    Status s = impl_->SetPending(i, 0);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

Status CdxFile::ReloadPendingRows() {
  if (!impl_->writeLocked())
    return Status(Code::kNotLocked, "\"" + impl_->path() + "\": pending rows need the write lock");
  return impl_->ReloadPending();
}

// A note made without the lock is a write of this object's too: told as a
// session that moved no counter, so its owner keeps the file as it leaves it.
template <class Write>
void CdxFile::WriteUnlocked(Write write) {
  // Inside a session the write is covered by the report UnlockWrite makes at its end; a second
  // report here would count it twice.
  if (!watch_ || sessionDepth_ > 0) return write();
  const uint64_t counters = impl_->CounterSum(), before = WrittenMark();
  write();
  const uint64_t after = WrittenMark();
  // The counter sum is given as both before and after, since a note moves none. When the written
  // mark stands still, as when no slot could be taken, there is nothing to report.
  if (after != before) watch_(SessionEnd{counters, counters, false, false, before, after});
}

void CdxFile::NotePendingUnlocked(uint32_t recno, size_t* slot) {
  // Slot numbers run from 0 to kPendingSlots - 1, so the count itself serves as the value for "no
  // slot". Changing one constant without the other would make a real slot look like none, or the
  // reverse.
  static_assert(kNoPendingSlot == cdx::kPendingSlots);
  WriteUnlocked([&] { impl_->NotePendingUnlocked(recno, slot); });
}

void CdxFile::ClearPendingUnlocked(size_t slot) {
  WriteUnlocked([&] { impl_->ClearPendingUnlocked(slot); });
}

Status CdxFile::MarkChanging() {
  if (!impl_->writeLocked())
    return Status(Code::kNotLocked, "\"" + impl_->path() + "\": marking a change needs the write lock");
  return impl_->Mark();
}

Status CdxFile::Insert(size_t tag, std::string_view key, uint32_t recno, bool* added) {
  if (added) *added = false;
  WriteScope lock(*impl_);
  if (!lock.status().ok()) return lock.status();
  if (tag >= impl_->tags().size()) return Status(Code::kInvalidArgument, "no tag number " + std::to_string(tag));
  TagState& t = impl_->tags()[tag];
  char buf[cdx::kMaxKeyLength];
  std::string_view k = key;
  Status s;
  // Keys of full length are used where they lie, without a copy. After PadKey, k may point into
  // buf, which therefore has to live until the tree calls are done.
  if (key.size() != t.header.keyLength) {  // the owner's keys are mostly of the full length already
    s = PadKey(t, key, buf, &k);
    if (!s.ok()) return s;
  }
  if (t.info.unique) {
    // The key's holder, if any: the lowest record number keeps it.
    cdx::Node leaf;
    size_t idx;
    cdx::Probe probe{cdx::Probe::Kind::kLowerKey, k, 0};
    s = impl_->Descend(t, probe, &leaf, &idx);
    // The place for the key can be just past the end of a leaf, in which case the next entry is
    // the first of a leaf further right; empty leaves are stepped over too. More hops than the
    // file can have pages means the sibling links form a ring.
    for (uint64_t hops = 0; s.ok() && idx == leaf.count() && leaf.right != cdx::kNoPage; ++hops) {
      if (hops > impl_->pageLimit()) return Status(Code::kCorrupt, t.where + ": the leaf pages loop");
      s = impl_->Load(t, leaf.right, &leaf);
      idx = 0;
    }
    if (!s.ok()) return s;
    if (idx < leaf.count() && leaf.key(idx) == k) {
      uint32_t holder = leaf.recnos[idx];
      // With record 9 holding the key, inserting record 12, or 9 again, changes nothing and leaves
      // *added false. Inserting record 4 removes the entry of 9 first, so that the tag does not
      // hold the key twice, and then adds 4.
      if (holder <= recno) return Status::Ok();
      s = cdx::TreeRemove(*impl_, t, k, holder);
      if (!s.ok()) return s;
    }
  }
  bool put = false;
  s = cdx::TreeInsert(*impl_, t, k, recno, &put);
  if (added) *added = put;
  return s;
}

Status CdxFile::Remove(size_t tag, std::string_view key, uint32_t recno) {
  WriteScope lock(*impl_);
  if (!lock.status().ok()) return lock.status();
  if (tag >= impl_->tags().size()) return Status(Code::kInvalidArgument, "no tag number " + std::to_string(tag));
  TagState& t = impl_->tags()[tag];
  char buf[cdx::kMaxKeyLength];
  std::string_view k;
  Status s = PadKey(t, key, buf, &k);
  if (!s.ok()) return s;
  return cdx::TreeRemove(*impl_, t, k, recno);
}

namespace {

// The tag as it is stored (its name upper case) with its entries padded,
// sorted and unique as it needs them; kInvalidArgument for a spec or entry
// it cannot take.
Status PrepareTag(const std::string& path, const CdxNewTag& spec, CdxNewTag* out, std::vector<CdxKeyEntry>* list) {
  const std::string where = "\"" + path + "\"";
  CdxNewTag& tag = *out;
  tag = spec;
  tag.name = UpperName(spec.name, std::string::npos);
  // The length is checked on the whole name, which was not cut above, so an overlong one is an
  // error and cannot silently collide with another tag.
  bool nameOk = !tag.name.empty() && tag.name.size() <= cdx::kTagNameLength &&
                std::all_of(tag.name.begin(), tag.name.end(),
                            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
  if (!nameOk) return Status(Code::kInvalidArgument, where + ": \"" + spec.name + "\" is not a tag name");
  // Zero means that the kind allows any length within the limits; otherwise the length asked for
  // must be exactly the kind's own.
  size_t fixed = CdxFixedKeyLength(tag.kind);
  if (tag.keyLength == 0 || tag.keyLength > cdx::kMaxKeyLength || (fixed && tag.keyLength != fixed))
    return Status(Code::kInvalidArgument,
                  where + ", tag " + tag.name + ": key length " + std::to_string(tag.keyLength) + " not allowed");
  // Two bytes of the pool are set aside besides the texts. With a pool of 512, texts of 300 and
  // 210 bytes just fit and 300 and 211 do not.
  if (tag.key.empty() || tag.key.size() + tag.condition.size() + 2 > cdx::kPoolSize ||
      tag.key.find('\0') != std::string::npos || tag.condition.find('\0') != std::string::npos)
    return Status(Code::kInvalidArgument, where + ", tag " + tag.name + ": expression texts empty or too long");
  std::vector<CdxKeyEntry>& entries = *list;
  const char pad = CdxPadByte(tag.kind);
  for (CdxKeyEntry& e : entries) {
    if (e.key.size() > tag.keyLength)
      return Status(Code::kInvalidArgument, where + ", tag " + tag.name + ": a key longer than the key length");
    e.key.resize(tag.keyLength, pad);
  }
  // Padding has to come before the sort, as the order and the equality test below work on
  // full-length keys. Equal keys are ordered by record number, which puts the lowest one first.
  std::sort(entries.begin(), entries.end(), [](const CdxKeyEntry& a, const CdxKeyEntry& b) {
    return cdx::CompareEntry(a.key, a.recno, b.key, b.recno) < 0;
  });
  const bool unique = tag.unique;
  // std::unique keeps the first of each run. From ("A", 3), ("A", 3), ("A", 7) a unique tag keeps
  // only record 3, while an ordinary tag keeps 3 and 7 and loses just the exact repeat.
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [unique](const CdxKeyEntry& a, const CdxKeyEntry& b) {
                              return a.key == b.key && (unique || a.recno == b.recno);
                            }),
                entries.end());
  return Status::Ok();
}

}  // namespace

Status CdxFile::AddTag(const CdxNewTag& spec, std::vector<CdxKeyEntry> entries) {
  CdxNewTag tag;
  // The spec and entries are settled before the lock is taken, so a bad spec costs other users of
  // the file no wait, and the sorting is done outside the lock.
  Status s = PrepareTag(impl_->path(), spec, &tag, &entries);
  if (!s.ok()) return s;
  WriteScope lock(*impl_);
  if (!lock.status().ok()) return lock.status();
  FileImpl& f = *impl_;
  // The new tag is complete before the directory names it instead of the old one.
  uint32_t header = 0;
  s = cdx::BuildTag(f, tag, entries, &header);
  if (!s.ok()) return s;
  std::string dirKey = tag.name;
  dirKey.resize(f.dir().header.keyLength, ' ');
  const int old = FindTag(tag.name);
  if (old >= 0) {
    // The old tag named until the new one is, in one write.
    std::vector<CdxKeyEntry> named;
    for (const TagState& t : f.tags())
      if (&t != &f.tags()[size_t(old)]) named.push_back(CdxKeyEntry{t.dirKey, t.headerOffset});
    named.push_back(CdxKeyEntry{dirKey, header});
    s = cdx::WriteDirectory(f, std::move(named));
  } else {
    s = cdx::TreeInsert(f, f.dir(), dirKey, header, nullptr);
  }
  if (s.ok()) s = f.Refresh();
  if (!s.ok()) return s;
  // The key kind is not stored in the file, so it is set again after Refresh. The tag is found by
  // its header offset, which no other tag shares, and not by a position that the refresh may have
  // changed.
  for (size_t i = 0; i < f.tags().size(); ++i)
    if (f.tags()[i].headerOffset == header) SetKeyKind(i, tag.kind);
  f.Touched();
  return Status::Ok();
}

Status CdxFile::RebuildTags(const std::vector<CdxNewTag>& specs, const EntriesOf& entriesOf, bool compact) {
  const bool took = !impl_->writeLocked();
  if (took) {
    Status s = impl_->LockWrite(true);
    if (!s.ok()) return s;
  }
  rebuilds.fetch_add(1, std::memory_order_relaxed);
  // kNotSupported doubles as the signal to build in place: it stands for "not compact or not
  // exclusive" here and for "cannot be done beside" from RebuildAside. Any other failure is final
  // and goes to the caller.
  Status s = compact && impl_->exclusiveUse() ? RebuildAside(specs, entriesOf) : Status(Code::kNotSupported, "");
  if (s.code() == Code::kNotSupported) s = RebuildInPlace(specs, entriesOf);
  // RebuildAside may have exchanged impl_ for the new file's, so the unlock must go through the
  // member and not through a reference kept from before.
  if (took) impl_->UnlockWrite();
  return s;
}

Status CdxFile::RebuildInPlace(const std::vector<CdxNewTag>& specs, const EntriesOf& entriesOf) {
  FileImpl& f = *impl_;
  // Each new tag is written past the end of the file, out of the
  // directory's sight; the old ones stay named, untouched, until the
  // directory names every new one at once.
  std::vector<CdxKeyEntry> named;
  std::vector<CdxKeyKind> kinds;
  for (size_t i = 0; i < specs.size(); ++i) {
    std::vector<CdxKeyEntry> entries;
    Status s = entriesOf(i, &entries);
    CdxNewTag tag;
    if (s.ok()) s = PrepareTag(f.path(), specs[i], &tag, &entries);
    uint32_t header = 0;
    if (s.ok()) s = cdx::BuildTag(f, tag, entries, &header);
    if (!s.ok()) return s;
    std::string dirKey = tag.name;
    dirKey.resize(f.dir().header.keyLength, ' ');
    named.push_back(CdxKeyEntry{std::move(dirKey), header});
    kinds.push_back(tag.kind);
  }
  std::vector<uint32_t> headers;
  // The offsets are copied out now because named is moved into WriteDirectory. headers and kinds
  // stay in the order of specs, so the same j picks a tag's offset and its kind further down.
  for (const CdxKeyEntry& e : named) headers.push_back(e.recno);
  Status s = cdx::WriteDirectory(f, std::move(named));
  if (s.ok()) s = f.Refresh();
  f.Touched();
  if (!s.ok()) return s;
  for (size_t i = 0; i < f.tags().size(); ++i)
    for (size_t j = 0; j < headers.size(); ++j)
      if (f.tags()[i].headerOffset == headers[j]) SetKeyKind(i, kinds[j]);
  return Status::Ok();
}

Status CdxFile::RebuildAside(const std::vector<CdxNewTag>& specs, const EntriesOf& entriesOf) {
  // Built whole in a file of its own, which then takes this one's place:
  // a stop before the rename leaves this file as it was (and the aside
  // file for the next rebuild to start over).
  const std::string aside = impl_->path() + ".new";
  CdxOptions o = impl_->options();
  o.exclusive = true;
  o.readOnly = false;
  int fd;
  if (!OpenFd(aside, O_RDWR | O_CREAT, &fd).ok()) return Status(Code::kNotSupported, "");
  // Named as the file it replaces; its counters go on from this file's, so
  // a reader's stamp of the index moves.
  std::unique_ptr<CdxFile> fresh(new CdxFile(std::make_unique<FileImpl>(impl_->path(), fd, o)));
  Status s = fresh->impl_->LockWrite(true, false);
  if (s.ok()) {
    // The new directory counter starts above the sum of all the old ones. With a directory at 5
    // and tags at 3 and 4, the sum is 12 and the new file starts at 13, so ChangeCount does not
    // fall back to a value a reader has already seen.
    s = fresh->impl_->Format((impl_->dir().header.options & cdx::kOptStructural) != 0,
                             static_cast<uint32_t>(impl_->CounterSum() + 1));
    fresh->impl_->UnlockWrite();
  }
  struct stat st {};
  // st must be filled here, since the mode and group below come from it. Both tests fail towards
  // building in place, where neither is needed.
  if (s.ok() && (!fresh->impl_->exclusiveUse() || ::fstat(impl_->fd(), &st) != 0)) s = Status(Code::kNotSupported, "");
  if (!s.ok()) {
    fresh.reset();
    ::unlink(aside.c_str());
    return Status(Code::kNotSupported, "");  // built in place instead
  }
  // The mode and group of the file it replaces, where the system lets it.
  if (::fchmod(fresh->fd(), st.st_mode & 07777) != 0 || ::fchown(fresh->fd(), static_cast<uid_t>(-1), st.st_gid) != 0) {
    // as made: the process's mask and the folder's group
  }
  auto giveUp = [&](Status failed) {
    fresh.reset();
    ::unlink(aside.c_str());
    return failed;
  };
  // AddTag takes and releases the new file's write lock for each tag, which is why that lock was
  // given back after Format. A failure here removes the new file and leaves the old one named as
  // before.
  for (size_t i = 0; i < specs.size(); ++i) {
    std::vector<CdxKeyEntry> entries;
    s = entriesOf(i, &entries);
    if (s.ok()) s = fresh->AddTag(specs[i], std::move(entries));
    if (!s.ok()) return giveUp(s);
  }
  FileImpl& f = *fresh->impl_;
  s = f.LockWrite(true);
  if (!s.ok()) return giveUp(s);
  // Rows still pending: for the owner to settle, as in this file.
  for (size_t i = 0; i < cdx::kPendingSlots && s.ok(); ++i)
    if (impl_->pending()[i] != 0) s = f.SetPending(i, impl_->pending()[i]);
  f.UnlockWrite();
  // The hook is asked last, just before the rename makes the new file visible under the old name;
  // if it refuses, the old file is still in place.
  if (s.ok()) s = BeforeWrite(WriteKind::kIndex, impl_->path());
  if (!s.ok()) return giveUp(s);
  if (::rename(aside.c_str(), impl_->path().c_str()) != 0) {
    giveUp(Status());
    return Status(Code::kNotSupported, "");
  }
  rebuildsAside.fetch_add(1, std::memory_order_relaxed);
  // TakeOver needs the old impl still alive, so it comes before the swap. After the swap, fresh
  // owns the old impl and this object the new one, so callers keep their CdxFile pointer; f still
  // refers to the same FileImpl, now held by impl_.
  fresh->impl_->TakeOver(*impl_);
  std::swap(impl_, fresh->impl_);
  fresh.reset();  // closes the file that was replaced
  return Status::Ok();
}

Status CdxFile::DropAllTags(bool truncate) {
  WriteScope lock(*impl_);
  if (!lock.status().ok()) return lock.status();
  FileImpl& f = *impl_;
  Status s;
  if (truncate) {
    uint8_t b[4];
    s = f.ReadAt(b, 4, cdx::kVersionOffset);
    // Format starts the emptied file one above the directory counter read from the file, so other
    // holders of the old counter see a change.
    if (s.ok()) s = f.Format((f.dir().header.options & cdx::kOptStructural) != 0, cdx::Le32(b) + 1);
  } else {
    std::vector<std::pair<std::string, uint32_t>> gone;
    for (const TagState& t : f.tags()) gone.emplace_back(t.dirKey, t.headerOffset);
    for (const auto& [key, header] : gone) {
      s = cdx::TreeRemove(f, f.dir(), key, header);
      if (!s.ok()) return s;
    }
    s = f.Refresh();
  }
  f.Touched();
  return s;
}

Status CdxFile::SetStructural(bool structural) {
  WriteScope lock(*impl_);
  if (!lock.status().ok()) return lock.status();
  FileImpl& f = *impl_;
  uint8_t options = f.dir().header.options;
  options = structural ? options | cdx::kOptStructural : options & ~cdx::kOptStructural;
  if (options == f.dir().header.options) return Status::Ok();
  Status s = f.WriteAt(&options, 1, cdx::kOptionsOffset);
  // The copy in memory follows only after a successful write, so that it does not claim a flag the
  // file lacks.
  if (s.ok()) f.dir().header.options = options;
  f.Touched();
  return s;
}

bool CdxFile::Structural() const { return (impl_->dir().header.options & cdx::kOptStructural) != 0; }

Status CdxFile::KeyCount(size_t tag, uint64_t* count) {
  *count = 0;
  return impl_->Run([&] {
    // The tag number is checked inside Run because Run may have re-read the tag list after another
    // writer's change.
    if (tag >= impl_->tags().size()) return Status(Code::kInvalidArgument, "no tag number " + std::to_string(tag));
    cdx::KeyIndex* k;
    Status s = impl_->Keys(impl_->tags()[tag], &k);
    if (s.ok()) *count = k->Total();
    return s;
  });
}

namespace {
// The files' key counts this process knows, by what the file was as each
// was counted.
struct CountedAs {
  dev_t device;
  ino_t inode;
  off_t size;
  int64_t changedSec, changedNsec;
  uint32_t tagHeader, tagVersion, directoryVersion;
  // The change time too: a copy put in place with its times set back keeps
  // the modification time, never this.
  int64_t statusSec, statusNsec;
  // Every field has to take part in the comparison. One left out would make two states of a file
  // equal as map keys, and an old count would be returned for a changed file.
  bool operator<(const CountedAs& o) const {
    return std::tie(device, inode, size, changedSec, changedNsec, tagHeader, tagVersion, directoryVersion, statusSec,
                    statusNsec) < std::tie(o.device, o.inode, o.size, o.changedSec, o.changedNsec, o.tagHeader,
                                           o.tagVersion, o.directoryVersion, o.statusSec, o.statusNsec);
  }
};
std::mutex g_countedMutex;
std::map<CountedAs, uint64_t> g_counted;
constexpr size_t kCountsKept = 512;
constexpr time_t kSettledSeconds = 2;
}  // namespace

Status CdxFile::KnownKeyCount(size_t tag, uint64_t* count) {
  *count = 0;
  return impl_->Run([&] {
    if (tag >= impl_->tags().size()) return Status(Code::kInvalidArgument, "no tag number " + std::to_string(tag));
    TagState& t = impl_->tags()[tag];
    struct stat st {};
    // When fstat fails, st is all zeros and would match any other failed call, so known bars both
    // the lookup and the store.
    const bool known = ::fstat(impl_->fd(), &st) == 0;
    const CountedAs as{st.st_dev,          st.st_ino,         st.st_size,       st.st_mtim.tv_sec,
                       st.st_mtim.tv_nsec, t.headerOffset,    t.header.version, impl_->dir().header.version,
                       st.st_ctim.tv_sec,  st.st_ctim.tv_nsec};
    if (known && t.keys.epoch != impl_->epoch()) {
      std::lock_guard<std::mutex> lock(g_countedMutex);
      if (const auto it = g_counted.find(as); it != g_counted.end()) {
        *count = it->second;
        return Status::Ok();
      }
    }
    // Keys indexed for this version already know their total; otherwise
    // the leaf pages are counted a level at a time, in few reads.
    Status s;
    if (t.keys.epoch == impl_->epoch()) {
      cdx::KeyIndex* k;
      s = impl_->Keys(t, &k);
      if (!s.ok()) return s;
      *count = k->Total();
    } else {
      s = cdx::CountByLevel(*impl_, t, count);
      if (!s.ok()) return s;
    }
    // A file changed within the last moments may change again within the
    // same tick of the clock, its time as it was: its count is not kept.
    const bool settled = known && st.st_mtim.tv_sec + kSettledSeconds < ::time(nullptr);
    if (settled) {
      std::lock_guard<std::mutex> lock(g_countedMutex);
      // The whole map is emptied when it is full, which bounds its size without tracking use; the
      // price is only that counts are made again.
      if (g_counted.size() >= kCountsKept) g_counted.clear();
      g_counted[as] = *count;
    }
    return Status::Ok();
  });
}

Status CdxFile::Check(size_t tag) {
  return impl_->Run([&] {
    if (tag >= impl_->tags().size()) return Status(Code::kInvalidArgument, "no tag number " + std::to_string(tag));
    return cdx::CheckTree(*impl_, impl_->tags()[tag]);
  });
}

}  // namespace xbase
