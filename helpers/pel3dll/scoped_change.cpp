#include "helpers/pel3dll/scoped_change.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "helpers/pel3dll/loaded_row.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/change_journal.h"
#include "platform/xbase/read_failure.h"

namespace pel3dll {

namespace {
// The most rows a change notes in its journal ahead of their appends.
constexpr uint32_t kAppendedAhead = 4096;
std::mutex g_mutex;
CommitPause g_pause;
std::atomic<bool> g_journalled{true};
CommitObserver g_observer;
CommitObserver g_watch;
std::atomic<bool> g_observed{false};
std::function<void(const std::string&)> g_resultWatch;
std::atomic<bool> g_resultsWatched{false};
thread_local bool t_observing = false;
// Set by the tables' own code as the program starts: made on first use.
std::map<std::string, std::shared_ptr<const CommitRule>>& Rules() {
  static std::map<std::string, std::shared_ptr<const CommitRule>> rules;
  return rules;
}
std::atomic<bool> g_ruled{false};
std::map<std::string, std::shared_ptr<const CommitFollower>>& Followers() {
  static std::map<std::string, std::shared_ptr<const CommitFollower>> followers;
  return followers;
}
std::atomic<bool> g_followed{false};

// A file's name as its rule is kept: the base name without the extension,
// upper case.
std::string RuleName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const size_t dot = path.find_last_of('.');
  if (dot != std::string_view::npos) path = path.substr(0, dot);
  return runtime::Upper(std::string(path));
}

// What a file is held to (its rule) or followed by, from one of the maps
// above; none asked by name while the map is empty.
template <class Kept>
std::shared_ptr<const Kept> KeptFor(const xbase::Table& t, const std::atomic<bool>& any,
                                    std::map<std::string, std::shared_ptr<const Kept>>& (*kept)()) {
  if (!any.load()) return nullptr;
  const std::string name = RuleName(t.path());
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = kept().find(name);
  return it == kept().end() ? nullptr : it->second;
}

std::shared_ptr<const CommitRule> RuleOf(const xbase::Table& t) { return KeptFor(t, g_ruled, &Rules); }
std::shared_ptr<const CommitFollower> FollowerOf(const xbase::Table& t) { return KeptFor(t, g_followed, &Followers); }

void PauseAfter(int commitsMade) {
  CommitPause pause;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    pause = g_pause;
  }
  if (pause) pause(commitsMade);
}
}  // namespace

void SetCommitPause(CommitPause pause) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pause = std::move(pause);
}

void SetJournalled(bool on) { g_journalled = on; }

void SetCommitRule(const std::string& fileName, CommitRule rule) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (rule)
    Rules()[RuleName(fileName)] = std::make_shared<const CommitRule>(std::move(rule));
  else
    Rules().erase(RuleName(fileName));
  g_ruled = !Rules().empty();
}

std::vector<std::pair<std::string, CommitRule>> CommitRules() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<std::pair<std::string, CommitRule>> rules;
  for (const auto& [name, rule] : Rules()) rules.emplace_back(name, *rule);
  return rules;
}

bool HasCommitRule(const xbase::Table& t) { return RuleOf(t) != nullptr; }

std::string JudgedCommit(xbase::Table& t, uint32_t rec, std::string_view before) {
  const std::shared_ptr<const CommitRule> rule = RuleOf(t);
  if (!rule) return {};
  return (*rule)({t, rec, before, nullptr});
}

void SetCommitFollower(const std::string& fileName, CommitFollower follower) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (follower.changes && follower.committed)
    Followers()[RuleName(fileName)] = std::make_shared<const CommitFollower>(std::move(follower));
  else
    Followers().erase(RuleName(fileName));
  g_followed = !Followers().empty();
}

std::function<void()> FollowedCommit(xbase::Table& t, uint32_t rec, std::string_view before) {
  const std::shared_ptr<const CommitFollower> follower = FollowerOf(t);
  if (!follower || !follower->changes({t, rec, before, nullptr})) return {};
  return follower->committed;
}

void FollowRewrite(const xbase::Table& t) {
  if (const std::shared_ptr<const CommitFollower> follower = FollowerOf(t)) follower->committed();
}

void SetCommitObserver(CommitObserver observer) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_observer = std::move(observer);
  g_observed = g_observer || g_watch;
}

void SetCommitWatch(CommitObserver watch) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_watch = std::move(watch);
  g_observed = g_observer || g_watch;
}

void SetResultWatch(std::function<void(const std::string& shown)> watch) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_resultsWatched = static_cast<bool>(watch);
  g_resultWatch = std::move(watch);
}

bool ResultsWatched() { return g_resultsWatched.load(); }

void ObserveResult(const std::string& shown) {
  std::function<void(const std::string&)> watch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    watch = g_resultWatch;
  }
  if (watch) watch(shown);
}

bool CommitsObserved() { return g_observed.load() && !t_observing; }

bool ObservingCommits() { return t_observing; }

void ObserveCommitted(const std::vector<CommittedRecord>& records) {
  if (t_observing || records.empty()) return;
  CommitObserver observer, watch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    observer = g_observer;
    watch = g_watch;
  }
  if (!observer && !watch) return;
  // What the check reads is no read of the command that committed.
  const xbase::ReadsAside aside;
  t_observing = true;
  if (watch) watch(records);
  if (observer) observer(records);
  t_observing = false;
}

struct ScopedChange::State {
  // First, so it goes last: the tables of the records below.
  std::vector<std::shared_ptr<void>> kept;
  // One table object the change holds records of.
  struct Object {
    TableRef ref;
    bool fileLock = false;                           // taken by the change
    bool suspended = false;                          // notification suspended by the change
    bool appended = false;                           // a record was appended
    bool checkpointed = false;                       // records of it were committed by a checkpoint
    std::vector<uint32_t> callers;                   // the caller's record locks under the file lock
    std::shared_ptr<const CommitRule> rule;          // what its records are held to at the commit
    std::shared_ptr<const CommitFollower> follower;  // what follows a commit that changed them
    // Under the file lock: the rows up to this number are in the journal
    // as appended already, ahead of their appends (see append()).
    uint32_t journalledTo = 0;
    uint32_t appends = 0;  // rows the change appended to it
  };
  // One record the change holds.
  struct Held {
    size_t object;
    uint32_t rec;
    Rank rank;
    bool appended;
    bool callers;        // locked by the object before the change: the lock stays the caller's
    bool own;            // locked by the change itself (not under its file lock)
    bool deleted;        // as it was taken
    std::string before;  // its bytes as taken (none for an appended record)
  };

  EditTeller tell;
  bool interactive;
  std::vector<Object> objects;
  std::vector<Held> held;
  xbase::Status failure;
  bool ended = false;
  bool restoreFailed = false;
  int commitsMade = 0;  // across checkpoints, for the commit pause
  bool journalled = g_journalled.load();
  // Followed for the commit observer: what every commit so far wrote.
  bool observed = CommitsObserved();
  std::vector<CommittedRecord> committed;
  xbase::ChangeJournal journal;  // what a crash rolls back
  // The records a window loaded, with their values as locked.
  struct Loaded {
    size_t object;
    uint32_t rec;
    LoadedRow* row;
    std::vector<runtime::Value> locked;
  };
  std::vector<Loaded> loaded;

  // Before the commit: a window's records compared with what it loaded;
  // the refusal when one changed both here and elsewhere, else empty.
  std::string settleLoaded() {
    for (const Held& h : held) {
      if (h.appended) continue;
      const bool given = std::any_of(loaded.begin(), loaded.end(),
                                     [&](const Loaded& l) { return l.object == h.object && l.rec == h.rec; });
      CheckLoadedGiven(objects[h.object].ref.table().path(), h.rec, given);
    }
    for (Loaded& l : loaded) {
      xbase::Table& t = objects[l.object].ref.table();
      if (t.recNo() != l.rec && !t.goTo(l.rec)) return t.name() + " - Record " + std::to_string(l.rec) + " Not Held";
      const std::string why = l.row->settle(t, l.locked);
      if (!why.empty()) return why;
    }
    return {};
  }

  bool ok() const { return !ended && failure.ok(); }

  size_t objectOf(const TableRef& t) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (&objects[i].ref.table() == &t.table()) return i;
    const bool wasSuspended = t.server().notificationSuspended();
    if (!wasSuspended) t.server().suspendNotification();
    objects.push_back({t, false, !wasSuspended, false, false, {}, RuleOf(t.table()), FollowerOf(t.table())});
    return objects.size() - 1;
  }

  // Where each held record stands in held, by its object and number: a
  // change of a whole table holds many thousands.
  std::unordered_map<uint64_t, size_t> index;
  static uint64_t Key(size_t object, uint32_t rec) { return (static_cast<uint64_t>(object) << 32) | rec; }
  // What the writers vouched for held records (ScopedChange::vouch).
  std::unordered_map<uint64_t, double> vouched;

  // Before the commit: every held record of a file with a rule, held to
  // it; the first refusal, else empty. The followers of the records that
  // changed are noted for after it.
  std::string judge() {
    following.clear();
    for (const Held& h : held) {
      const Object& o = objects[h.object];
      if (!o.rule && !o.follower) continue;
      if (!at(h)) return o.ref.name() + " - Record " + std::to_string(h.rec) + " Not Held";
      const auto v = vouched.find(Key(h.object, h.rec));
      const JudgedRecord judged{o.ref.table(), h.rec, h.before, v == vouched.end() ? nullptr : &v->second};
      if (o.rule)
        if (const std::string why = (*o.rule)(judged); !why.empty()) return why;
      if (o.follower && std::find(following.begin(), following.end(), o.follower) == following.end() &&
          o.follower->changes(judged))
        following.push_back(o.follower);
    }
    return {};
  }
  std::vector<std::shared_ptr<const CommitFollower>> following;
  // After a commit that held: what follows it, once each.
  void follow() {
    for (const auto& f : following) f->committed();
    following.clear();
  }

  const Held* find(const TableRef& t, uint32_t rec) const {
    for (size_t i = 0; i < objects.size(); ++i) {
      if (&objects[i].ref.table() != &t.table()) continue;
      const auto it = index.find(Key(i, rec));
      return it == index.end() ? nullptr : &held[it->second];
    }
    return nullptr;
  }

  void keep(size_t object, uint32_t rec, Rank rank, bool appended, bool callers) {
    xbase::Table& t = objects[object].ref.table();
    const bool own = !callers && !objects[object].fileLock;
    Held h{object, rec, rank, appended, callers, own, t.deleted(), {}};
    if (!appended) h.before = t.recordBytes();
    if (journalled && !(appended && rec <= objects[object].journalledTo))
      journal.add(t.path(), rec, h.before, appended);
    index.emplace(Key(object, rec), held.size());
    held.push_back(std::move(h));
  }

  bool at(const Held& h) {
    xbase::Table& t = objects[h.object].ref.table();
    return t.recNo() == h.rec || t.goTo(h.rec);
  }

  // Puts every record back as it was taken, in the reverse order.
  void restore() {
    auto failed = [&](bool done) {
      if (!done) restoreFailed = true;
    };
    // A write lost on a move was told already: it is not the restore's.
    for (Object& o : objects) (void)o.ref.table().commit();
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
      xbase::Table& t = objects[it->object].ref.table();
      if (!at(*it)) {
        restoreFailed = true;
        continue;
      }
      if (it->appended) {
        if (!t.deleted()) failed(t.deleteRecord());
        continue;
      }
      if (it->before.empty()) {
        restoreFailed = true;
        continue;
      }
      if (t.recordBytes() != it->before) failed(t.putRecordBytes(it->before));
    }
    for (Object& o : objects) failed(o.ref.table().commit().ok());
    if (!restoreFailed) restoreFailed = !durable().ok();
  }

  // Every table the change wrote, on the disk: their files flushed side by
  // side, one wait for all (a file open on two objects flushed once).
  xbase::Status durable() {
    if (!journalled) return xbase::Status::Ok();
    std::vector<xbase::Table*> tables;
    tables.reserve(objects.size());
    for (Object& o : objects) tables.push_back(&o.ref.table());
    return xbase::Table::SyncTogether(tables);
  }

  // After a restore: the journal goes when it put everything back, else it
  // stays for the next opening of the folder; the text to add, if any.
  std::string settleJournal() {
    if (!restoreFailed) {
      if (journal.remove().ok()) return {};
      restoreFailed = true;
    }
    if (!journal.written()) return {};
    journal.keep();
    return "\nThe change is kept in \"" + journal.path() + "\" and put back when the data folder is next opened";
  }

  // After a restore that put everything back and ended its journal: each
  // row the change appended goes out of its file again while it is still
  // the file's last (the last first), so the table is as it was; one that
  // another workstation appended after stays deleted.
  // An index another holds past the engine's wait (its keys written under
  // a heavy load) is waited for in turn, as a lock is: a row still the last
  // goes out rather than stay a blank.
  void takeBackAppended() {
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
      if (!it->appended) continue;
      xbase::Table& t = objects[it->object].ref.table();
      (void)RetryWhileLocked([&] {
        bool taken = false;
        return t.takeBackAppended(it->rec, &taken);
      });
    }
  }

  // Gives back every lock the change took and resumes notification;
  // notifies each table once when the change was saved. The name of the
  // first table whose locks could not all be given back (or the caller's
  // taken again), empty when none.
  std::string release(bool saved) {
    std::string unreleased;
    for (size_t i = 0; i < objects.size(); ++i) {
      Object& o = objects[i];
      xbase::Table& t = o.ref.table();
      bool released = true;
      if (o.fileLock) {
        released = t.unlock();
        // The caller's own record locks were covered by the file lock.
        for (uint32_t rec : o.callers) released = t.lockRecord(rec) && released;
      } else {
        for (const Held& h : held)
          if (h.object == i && h.own) released = t.unlockRecord(h.rec) && released;
      }
      if (!released && unreleased.empty()) unreleased = o.ref.name();
      if (o.suspended) o.ref.server().resetNotification();
      if (saved || o.checkpointed) {
        o.ref.server().notify(o.appended ? xbase::kNotifyAppend : xbase::kNotifyRecordChange);
      }
    }
    objects.clear();
    held.clear();
    index.clear();
    vouched.clear();
    ended = true;
    return unreleased;
  }

  void end(const xbase::Status& why, bool told) {
    if (ended) return;
    if (failure.ok()) failure = why;
    restore();
    const std::string kept = settleJournal();
    if (!restoreFailed) takeBackAppended();
    const std::string unreleased = release(false);
    // The failure itself says so, for a caller that tells it.
    if (restoreFailed)
      failure = xbase::Status(failure.code(),
                              failure.message() + "\nThe records could not all be put back as they were" + kept);
    if (!told || !tell) return;
    std::string text = failure.message();
    if (!unreleased.empty()) text += "\n" + unreleased + " - Unlock Failed";
    tell(text, false);
  }

  // Commits every held record by rank, lowest first; pausing after each
  // commit but the very last of the change (last: this is its end). False
  // with the change ended and told when one fails.
  bool commitHeld(bool last) {
    std::vector<size_t> order(held.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return held[a].rank < held[b].rank; });
    for (size_t n = 0; n < order.size(); ++n) {
      const Held& h = held[order[n]];
      const TableRef& ref = objects[h.object].ref;
      xbase::Table& t = ref.table();
      if (!at(h)) {
        end(t.status(), true);
        return false;
      }
      const xbase::Status c = t.commit();
      if (!c.ok()) {
        // An index another held past the wait: in use, to be tried again.
        if (c.code() == xbase::Code::kLocked) {
          end({c.code(), InUseText(ref)}, true);
          return false;
        }
        // No help context exists on this platform: its place stays empty.
        end({c.code(), ref.name() + " - Commit Failed : " + runtime::AllTrim(c.caption()) + ":" +
                           runtime::AllTrim(c.message()) + ":"},
            true);
        return false;
      }
      ++commitsMade;
      if (!last || n + 1 < order.size()) PauseAfter(commitsMade);
    }
    // The commit point: every record and index on the disk, then the
    // journal goes (a checkpoint empties it).
    xbase::Status s = durable();
    if (s.ok()) s = last ? journal.remove() : journal.clear();
    if (!s.ok()) {
      end(s, true);
      return false;
    }
    if (observed)
      for (const Held& h : held)
        committed.push_back({objects[h.object].ref.table().path(), h.rec, h.before, h.appended});
    return true;
  }

  // A table that is not open: no lock of it was tried, so none of the lock
  // texts fits; the table is named with why it is not open.
  uint32_t refuseNotOpen(const TableRef& t) {
    end({HeldExclusively(t) ? xbase::Code::kLocked : xbase::Code::kNotOpen, NotOpenText(t)}, true);
    return 0;
  }

  uint32_t refuse(const TableRef& t, LockKind kind, const std::string& refusalText) {
    // A record that could not be written (an append's new record), or a
    // file whose rows an append may not write over, is no lock another
    // workstation holds: told as what failed.
    const xbase::Status& why = t.table().status();
    const bool unwritable = why.code() == xbase::Code::kCorrupt || why.code() == xbase::Code::kOverflow;
    if (why.code() == xbase::Code::kIo || (unwritable && xbase::KeptJournalName(why).empty())) {
      end({why.code(), runtime::AllTrim(t.name()) + " - " + why.message()}, true);
      return 0;
    }
    const std::string text = refusalText.empty() ? LockFailureText(kind, t.name(), interactive, why) : refusalText;
    end({xbase::Code::kLocked, text}, true);
    return 0;
  }
};

ScopedChange::ScopedChange(EditTeller tell, bool interactive) : ScopedChange(nullptr, tell, interactive) {}

ScopedChange::ScopedChange(ScopedChange* outer, EditTeller tell, bool interactive) {
  if (outer != nullptr) {
    s_ = outer->s_;
    joined_ = true;
    return;
  }
  own_ = std::make_unique<State>();
  own_->tell = tell;
  own_->interactive = interactive;
  s_ = own_.get();
}

ScopedChange::~ScopedChange() { abandon(); }

bool ScopedChange::ok() const { return s_->ok(); }

uint32_t ScopedChange::lock(const TableRef& t, Rank rank) {
  if (!ok()) return 0;
  xbase::Table& table = t.table();
  if (!table.isOpen()) return s_->refuseNotOpen(t);
  if (table.eof()) return s_->refuse(t, LockKind::kRecord, refusalText_);
  const uint32_t rec = table.recNo();
  if (s_->find(t, rec) != nullptr) return rec;
  const size_t object = s_->objectOf(t);
  const bool covered = s_->objects[object].fileLock;
  const bool callers = !covered && (table.fileLocked() || table.recordLocked(rec));
  if (!covered && !callers && !TryLock(t, LockKind::kRecord, false))
    return s_->refuse(t, LockKind::kRecord, refusalText_);
  s_->keep(object, rec, rank, false, callers);
  return rec;
}

uint32_t ScopedChange::lock(const TableRef& t, uint32_t recNo, Rank rank) {
  if (!ok()) return 0;
  xbase::Table& table = t.table();
  if (!table.isOpen()) return s_->refuseNotOpen(t);
  if (table.recNo() != recNo && !table.goTo(recNo)) return s_->refuse(t, LockKind::kRecord, refusalText_);
  return lock(t, rank);
}

uint32_t ScopedChange::append(const TableRef& t, Rank rank) {
  if (!ok()) return 0;
  if (!t.table().isOpen()) return s_->refuseNotOpen(t);
  const size_t object = s_->objectOf(t);
  if (!TryLock(t, LockKind::kAppend, false, true)) return s_->refuse(t, LockKind::kAppend, refusalText_);
  const uint32_t rec = t.table().recNo();
  State::Object& o = s_->objects[object];
  o.appended = true;
  // A change that appends many rows under the file lock (an import) notes
  // the rows it is about to append in its journal ahead, in growing runs:
  // each row must be in the journal on the disk before it is written live,
  // and so the journal waits on the disk once a run, not once a row. No
  // other writer appends while the file is held; a row noted but never
  // appended is past the table's end, which the rollback passes over.
  if (s_->journalled && rec > o.journalledTo && (o.fileLock || !t.table().shared())) {
    const uint32_t run = std::clamp<uint32_t>(o.appends, 1, kAppendedAhead);
    for (uint32_t ahead = rec + 1; ahead <= rec + run - 1; ++ahead) s_->journal.add(t.table().path(), ahead, {}, true);
    s_->keep(object, rec, rank, true, false);
    o.journalledTo = rec + run - 1;
  } else {
    s_->keep(object, rec, rank, true, false);
  }
  ++o.appends;
  return rec;
}

bool ScopedChange::holdFile(const TableRef& t) {
  if (!ok()) return false;
  if (!t.table().isOpen()) return s_->refuseNotOpen(t) != 0;
  const size_t object = s_->objectOf(t);
  State::Object& o = s_->objects[object];
  if (o.fileLock || t.table().fileLocked()) return true;
  for (uint32_t rec : t.table().lockedRecords()) {
    const State::Held* h = s_->find(t, rec);
    if (h == nullptr || h->callers) o.callers.push_back(rec);
  }
  if (!TryLock(t, LockKind::kFile, false)) return s_->refuse(t, LockKind::kFile, refusalText_) != 0;
  s_->objects[object].fileLock = true;
  return true;
}

bool ScopedChange::reads(const TableRef& t) {
  if (!ok()) return false;
  return OpenOrAbsent(t) || s_->refuseNotOpen(t) != 0;
}

bool ScopedChange::walked(const TableRef& t) {
  if (!ok()) return false;
  const std::string why = WalkFailureText(t);
  if (why.empty()) return true;
  s_->end({t.table().status().code(), why}, true);
  return false;
}

void ScopedChange::setRefusalText(std::string text) { refusalText_ = std::move(text); }

bool ScopedChange::loadedAs(const TableRef& t, uint32_t recNo, LoadedRow* row) {
  if (!ok() || row == nullptr) return ok();
  const State::Held* h = s_->find(t, recNo);
  if (h == nullptr) {
    s_->end({xbase::Code::kNotLocked, t.name() + " - Record " + std::to_string(recNo) + " Not Held"}, true);
    return false;
  }
  if (h->appended) return true;
  if (!s_->at(*h)) return wrote(false, t);
  xbase::Table& table = t.table();
  const std::string why = row->refusal(table);
  if (!why.empty()) {
    s_->end({xbase::Code::kFailed, why}, true);
    return false;
  }
  s_->loaded.push_back({h->object, recNo, row, RecordValues(table)});
  return true;
}

bool ScopedChange::put(const TableRef& t, uint32_t recNo, std::string_view field, const runtime::Value& value) {
  if (!ok()) return false;
  const State::Held* h = s_->find(t, recNo);
  xbase::Table& table = t.table();
  if (h == nullptr) {
    s_->end({xbase::Code::kNotLocked, t.name() + " - Record " + std::to_string(recNo) + " Not Held"}, true);
    return false;
  }
  if (!s_->at(*h)) return wrote(false, t);
  const int pos = table.fieldPos(field);
  if (pos == 0) {
    s_->end({xbase::Code::kInvalidArgument, "No Field " + std::string(field)}, true);
    return false;
  }
  return wrote(table.fieldPut(pos, value), t);
}

bool ScopedChange::deleteRecord(const TableRef& t, uint32_t recNo) {
  if (!ok()) return false;
  const State::Held* h = s_->find(t, recNo);
  if (h == nullptr) {
    s_->end({xbase::Code::kNotLocked, t.name() + " - Record " + std::to_string(recNo) + " Not Held"}, true);
    return false;
  }
  return wrote(s_->at(*h) && t.table().deleteRecord(), t);
}

bool ScopedChange::wrote(bool written, const TableRef& t) {
  if (written || !ok()) return ok();
  xbase::Status why = t.table().status();
  // A routine that wrote nothing because a read of it failed: that read is why.
  if (why.ok() && !ReadFailureText().empty()) why = xbase::Status(xbase::Code::kFailed, ReadFailureText());
  if (why.ok()) why = xbase::Status(xbase::Code::kInvalidArgument, "Field Refused");
  // A write lost to an index another held past the wait: in use, not damage.
  if (why.code() == xbase::Code::kLocked) why = xbase::Status(xbase::Code::kLocked, InUseText(t));
  s_->end(why, true);
  return false;
}

void ScopedChange::fail(const xbase::Status& why) {
  s_->end(why.ok() ? xbase::Status(xbase::Code::kFailed, "The change was refused") : why, true);
}

bool ScopedChange::vouch(const TableRef& t, uint32_t recNo, double figure) {
  if (!ok()) return false;
  if (s_->find(t, recNo) == nullptr) {
    s_->end({xbase::Code::kNotLocked, t.name() + " - Record " + std::to_string(recNo) + " Not Held"}, true);
    return false;
  }
  s_->vouched[State::Key(s_->objectOf(t), recNo)] = figure;
  return true;
}

bool ScopedChange::holds(const TableRef& t, uint32_t recNo) const { return s_->ok() && s_->find(t, recNo); }

bool ScopedChange::refusedForRead() {
  // Nothing is written on rows a failed read of the command never gave.
  const std::string why = ReadFailureText();
  if (why.empty()) return false;
  s_->end({xbase::Code::kFailed, why}, true);
  return true;
}

bool ScopedChange::commit() {
  if (joined_) {
    done_ = true;
    return ok();
  }
  if (done_) return false;
  done_ = true;
  if (!ok()) {
    s_->end(s_->failure, false);
    return false;
  }
  if (refusedForRead()) return false;
  if (const std::string why = s_->settleLoaded(); !why.empty()) {
    s_->end({xbase::Code::kFailed, why}, true);
    return false;
  }
  if (const std::string why = s_->judge(); !why.empty()) {
    s_->end({xbase::Code::kFailed, why}, true);
    return false;
  }
  if (!s_->commitHeld(true)) return false;
  const std::string unreleased = s_->release(true);
  for (const State::Loaded& l : s_->loaded) {
    xbase::Table& t = s_->objects[l.object].ref.table();
    if (t.recNo() == l.rec || t.goTo(l.rec)) l.row->committed(t);
  }
  s_->follow();
  if (s_->observed) ObserveCommitted(s_->committed);
  if (unreleased.empty()) return true;
  if (s_->tell) s_->tell(unreleased + " - Unlock Failed", false);
  return false;
}

void ScopedChange::abandon() {
  if (done_ && !joined_) return;
  if (joined_) {
    if (!done_) s_->end({xbase::Code::kFailed, "The change was left unfinished"}, false);
    done_ = true;
    return;
  }
  done_ = true;
  s_->end({xbase::Code::kFailed, "The change was abandoned"}, false);
}

bool ScopedChange::checkpoint() {
  if (joined_ || !ok()) return ok();
  if (refusedForRead()) return false;
  if (const std::string why = s_->judge(); !why.empty()) {
    s_->end({xbase::Code::kFailed, why}, true);
    return false;
  }
  if (!s_->commitHeld(false)) return false;
  s_->follow();
  std::string unreleased;
  for (const State::Held& h : s_->held) {
    State::Object& o = s_->objects[h.object];
    o.checkpointed = true;
    if (h.own && !o.ref.table().unlockRecord(h.rec) && unreleased.empty()) unreleased = o.ref.name();
  }
  s_->held.clear();
  s_->index.clear();
  s_->vouched.clear();
  // The journal starts again empty: rows noted ahead are noted no more.
  for (State::Object& o : s_->objects) o.journalledTo = 0;
  if (unreleased.empty()) return true;
  s_->end({xbase::Code::kFailed, unreleased + " - Unlock Failed"}, true);
  return false;
}

void ScopedChange::keep(std::shared_ptr<void> object) { s_->kept.push_back(std::move(object)); }

size_t ScopedChange::heldCount() const { return s_->held.size(); }

const xbase::Status& ScopedChange::failure() const { return s_->failure; }

bool ScopedChange::restoreFailed() const { return s_->restoreFailed; }

}  // namespace pel3dll
