#include "helpers/pel3dll/counters.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/cdx_map.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/table.h"

namespace pel3dll {

namespace {
constexpr int kWriteTries = 3;
// Numbers beyond this many digits do not survive a double.
constexpr int kMaxDigits = 15;

// Where the numbers of each counter are kept: the table beside the counters
// and its tag on the number. A folder brought from another system or put
// back from a backup has counters behind its data, so a number taken is
// looked up there and passed over while a record holds it.
struct NumberedTable {
  std::string_view counter;
  const char* file;
  const char* tag;    // its key is the number column alone
  const char* field;  // that column
};
constexpr NumberedTable kNumbered[] = {
    {"INVOICE", "INVOICE.dbf", "IORDER", "ORDER"},
    {"DELREF", "DELIVERY.dbf", "DELREF", "DELREF"},
    {"DELREF", "JobItem.dbf", "DELREF", "DELREF"},
    {"DELREF", "QDELIV.dbf", "DELREF", "DELREF"},
    {"PRODUCTREF", "STOCK.DBF", "PPRODREF", "PRODUCTREF"},
    // The selection edition's glass stock, which reaches the folder apart
    // (installed, copied, restored) and takes its new numbers from the same counter.
    {"PRODUCTREF", "cgstock.dbf", "productref", "PRODUCTREF"},
    {"SERVICEREF", "SERVICE.DBF", "SERVREF", "SERVICEREF"},
    {"RACKREF", "Racks.dbf", "Rackref", "RACKREF"},
    {"SLOTREF", "Slots.dbf", "SLOT", "SLOTREF"},
    {"LOCREF", "Location.dbf", "Reference", "LOCREF"},
    {"STATIONREF", "Station.dbf", "reference", "STATIONREF"},
    {"MACHINEREF", "machine.dbf", "macref", "MACHINEREF"},
    {"PAY_NO", "EMPLOYEE.DBF", "PAY_NO", "PAY_NO"},
    {"CLIENTREF", "CLIENT.DBF", "CLREF", "CLIENTREF"},
    {"CONTACTREF", "Contact.dbf", "CCONTREF", "CONTACTREF"},
    {"BRANCHREF", "BRANCH.DBF", "branchref", "BRANCHREF"},
    {"SUPPNUM", "SUPPLIER.DBF", "SSREFNUM", "SREFNUM"},
    {"RUNREF", "RUNSHT.dbf", "runref", "RUNREF"},
    {"RLIMIT", "RUNAREA.dbf", "arearef", "AREAREF"},
    {"PREFNUM", "PURCHASE.dbf", "PPREFNUM", "PREFNUM"},
    {"NCRREF", "NCR.dbf", "NCRREF", "NCRREF"},
    {"STREAMREF", "PStream.dbf", "streamref", "STREAMREF"},
    {"JOBNUM", "JOB.dbf", "jobref", "JOBREF"},
    {"PAYREF", "PAYMENT.DBF", "PPREF", "PAYREF"},
    {"QINVOICE", "Qinvoice.dbf", "QIQORDER", "QORDER"},
    {"CONTAINREF", "CONTAIN.DBF", "CTNCREF", "CONTAINREF"},
    {"PRODBATCH", "ProdBat.dbf", "ProdBatch", "PRODBATCH"},
    {"OPTJOB", "OPTOM.dbf", "JOB", "OPTJOB"},
    {"ITEMREF", "RackSlot.dbf", "ITEMREF", "ITEMREF"},
    {"ACCREF", "BankAcc.dbf", "accref", "ACCREF"},
    {"ITEMCODE", "PRODUCT2.dbf", "ITEMCODE", "ITEMCODE"},
    {"TSREF", "TSample.dbf", "tsref", "TSREF"},
};

struct Numbered {
  std::unique_ptr<xbase::Table> rows;
  const char* field;
};

// The tables holding a counter's numbers, each open on its tag; none when
// the counter numbers nothing kept in a table or its tables are not in the
// folder.
std::vector<Numbered> OpenNumbered(const TableRef& t, std::string_view field) {
  std::vector<Numbered> open;
  const std::string name = runtime::Upper(field);
  const std::filesystem::path folder = std::filesystem::path(t.table().path()).parent_path();
  for (const NumberedTable& n : kNumbered) {
    if (n.counter != name) continue;
    auto rows = std::make_unique<xbase::Table>();
    xbase::OpenOptions o;
    o.readOnly = true;
    if (!rows->open((folder / n.file).string(), o).ok() || !rows->setOrder(n.tag)) continue;
    // A deleted record holds no number: a change put back leaves its
    // appended records deleted, and their numbers are free again.
    rows->setDeletedHidden(true);
    open.push_back({std::move(rows), n.field});
  }
  return open;
}

// Tables holding a counter's numbers with no tag on them: purchase order
// lines and a made-up product's parts take item numbers, re-batched pieces
// their own. Their numbers above the counter are found by reading the
// records. A number is written with its record, so what was read is kept
// (in "counters/" beside the tables, written only under the counter's
// lock, the lock any take holds) and only the records appended since are
// read again: the whole table once, then a few records a take.
struct UnindexedTable {
  std::string_view counter;
  const char* file;
  const char* field;
};
constexpr UnindexedTable kUnindexed[] = {
    {"DELREF", "items.DBF", "DELREF"},
    {"DELREF", "CONSTRUC.DBF", "DELREF"},
    {"REBATCH", "ReBatch.dbf", "RBREF"},
};

// What was read of one such table: every number above `floor` that its
// records 1 to `records` hold (deleted ones hold none), and what the last
// of them held, so a table put in its place is read whole again.
struct Unindexed {
  std::unique_ptr<xbase::Table> rows;
  int pos = 0;
  std::string keep;  // the file it is kept in
  uint32_t records = 0;
  int64_t floor = 0;
  std::string last;
  std::set<int64_t> above;
  bool read = false;  // records were read this take
  // The file found at the table's name just before it was opened: a table
  // put in its place since (another inode) is opened and read anew.
  dev_t device = 0;
  ino_t inode = 0;
};

bool FileAt(const std::string& path, dev_t* device, ino_t* inode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  *device = st.st_dev;
  *inode = st.st_ino;
  return true;
}

// True when the file at u's name is still the one it was opened on.
bool StillThere(const Unindexed& u) {
  dev_t device = 0;
  ino_t inode = 0;
  return FileAt(u.rows->path(), &device, &inode) && device == u.device && inode == u.inode;
}

std::string NumberText(xbase::Table& rows, int pos) { return runtime::AllTrim(rows.fieldBytes(pos)); }

void LoadKept(Unindexed& u) {
  std::ifstream in(u.keep);
  unsigned long records = 0;
  long long floor = 0;
  std::string last;
  if (!(in >> records >> floor >> last)) return;
  u.records = static_cast<uint32_t>(records);
  u.floor = floor;
  u.last = last == "-" ? std::string() : last;
  for (long long n = 0; in >> n;) u.above.insert(n);
}

// Reads the records appended since it was kept; the whole table when it is
// kept for a counter that stood higher (put back since) or the table is
// not the one it was kept for.
void ReadAppended(Unindexed& u, int64_t counter) {
  xbase::Table& rows = *u.rows;
  const uint32_t count = rows.recCount();
  const bool same = u.records <= count && u.floor <= counter &&
                    (u.records == 0 || (rows.goTo(u.records) && NumberText(rows, u.pos) == u.last));
  if (!same) {
    u.records = 0;
    u.floor = counter;
    u.above.clear();
  }
  // A record appended by a change still under way may get its number after
  // it is read: a few such at the end are read again next time.
  constexpr uint32_t kUnderWay = 8;
  uint32_t numbered = u.records;
  std::string numberedLast = u.last;
  for (uint32_t r = u.records + 1; r <= count && rows.goTo(r); ++r) {
    u.read = true;
    const std::string text = NumberText(rows, u.pos);
    const int64_t n = static_cast<int64_t>(rows.fieldGet(u.pos).number());
    if (!rows.deleted() && n > u.floor) u.above.insert(n);
    if (n != 0 || rows.deleted() || r + kUnderWay <= count) {
      numbered = r;
      numberedLast = text;
    }
  }
  u.records = numbered;
  u.last = numberedLast;
}

// Keeps what was read for the counter now standing at `counter`: the
// numbers at or below it are behind it for good.
void Keep(Unindexed& u, int64_t counter) {
  const bool passed = !u.above.empty() && *u.above.begin() <= counter;
  if (!u.read && !passed) return;
  u.above.erase(u.above.begin(), u.above.upper_bound(counter));
  if (counter > u.floor) u.floor = counter;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(u.keep).parent_path(), ec);
  std::ostringstream text;
  text << u.records << " " << u.floor << " " << (u.last.empty() ? "-" : u.last) << "\n";
  for (int64_t n : u.above) text << n << "\n";
  std::ostringstream aside;
  aside << u.keep << ".new" << ::getpid() << "-" << std::this_thread::get_id();
  {
    std::ofstream out(aside.str(), std::ios::binary | std::ios::trunc);
    out << text.str();
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(aside.str(), ec);
      return;
    }
  }
  std::filesystem::rename(aside.str(), u.keep, ec);
  if (ec) std::filesystem::remove(aside.str(), ec);
}

// absent: set to the number of such tables that did not open; missing: of
// those, the ones not in the folder under any spelling of their name.
std::vector<Unindexed> OpenUnindexed(const TableRef& t, std::string_view field, int64_t counter, int* absent = nullptr,
                                     int* missing = nullptr) {
  std::vector<Unindexed> open;
  if (absent != nullptr) *absent = 0;
  if (missing != nullptr) *missing = 0;
  const std::string name = runtime::Upper(field);
  const std::filesystem::path folder = std::filesystem::path(t.table().path()).parent_path();
  for (const UnindexedTable& n : kUnindexed) {
    if (n.counter != name) continue;
    Unindexed u;
    u.rows = std::make_unique<xbase::Table>();
    xbase::OpenOptions o;
    o.readOnly = true;
    const std::string file = (folder / n.file).string();
    const bool found = FileAt(file, &u.device, &u.inode);
    if (const xbase::Status opened = u.rows->open(file, o); !opened.ok()) {
      if (absent != nullptr) ++*absent;
      if (missing != nullptr && !found && opened.code() == xbase::Code::kNotFound) ++*missing;
      continue;
    }
    // Found under another spelling of its name: known by the name it opened as.
    if (!found || u.rows->path() != file) (void)FileAt(u.rows->path(), &u.device, &u.inode);
    u.pos = u.rows->fieldPos(n.field);
    if (u.pos == 0) continue;
    u.rows->setDeletedHidden(false);
    u.keep = (folder / "counters" / (std::string(n.file) + "." + n.field)).string();
    LoadKept(u);
    ReadAppended(u, counter);
    open.push_back(std::move(u));
  }
  return open;
}

bool InTables(const std::vector<Numbered>& tables, int64_t number) {
  for (const Numbered& n : tables)
    if (n.rows->seek(runtime::Value(static_cast<double>(number))) && !n.rows->eof()) return true;
  return false;
}

bool InUnindexed(const std::vector<Unindexed>& unindexed, int64_t number) {
  for (const Unindexed& u : unindexed)
    if (u.above.count(number) != 0) return true;
  return false;
}

int64_t Failed(const TableRef& t, std::string_view field) {
  LogMessage("Unable to Update Counter " + runtime::Upper(field) + " - File : " + t.name());
  return 0;
}
}  // namespace

std::string CounterFullMessage(const TableRef& t, std::string_view field, int64_t largest) {
  return "Counter " + runtime::Upper(field) + " - File : " + t.name() + " is full: its largest number " +
         std::to_string(largest) + " is given out";
}

// The data folder as a take found tables with no tag missing from it. While
// its times stand as they were then, no name has been made there since, so
// they are missing still; a name made, renamed or removed there moves them
// on. They move in clock ticks, so the look counts only when the folder's
// last change lies well before it, and only on a local file system (a
// share's times may be cached).
class MissingLook {
 public:
  // Before the tables are looked for.
  void look(const std::string& folder) {
    trusted_ = false;
    struct timespec at {};
    ::clock_gettime(CLOCK_REALTIME, &at);
    if (!Stat(folder, &then_)) return;
    const int64_t last = std::max(Ns(then_.stx_mtime), Ns(then_.stx_ctime));
    if (int64_t{at.tv_sec} * 1'000'000'000 + at.tv_nsec - last < kMarginNs) return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    trusted_ = xbase::cdx::TraitsOf(fd).coherentMapping;
    ::close(fd);
  }
  // True when no name has been made in folder since the look.
  bool stillSo(const std::string& folder) const {
    struct statx now {};
    return trusted_ && Stat(folder, &now) && now.stx_dev_major == then_.stx_dev_major &&
           now.stx_dev_minor == then_.stx_dev_minor && now.stx_ino == then_.stx_ino &&
           Ns(now.stx_mtime) == Ns(then_.stx_mtime) && Ns(now.stx_ctime) == Ns(then_.stx_ctime);
  }

 private:
  static constexpr int64_t kMarginNs = 20'000'000;  // several clock ticks of any kernel
  static int64_t Ns(const statx_timestamp& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }
  static bool Stat(const std::string& folder, struct statx* out) {
    constexpr unsigned kWanted = STATX_INO | STATX_MTIME | STATX_CTIME;
    return ::statx(AT_FDCWD, folder.c_str(), AT_STATX_SYNC_AS_STAT, kWanted, out) == 0 &&
           (out->stx_mask & kWanted) == kWanted;
  }
  bool trusted_ = false;
  struct statx then_ {};
};

struct NumberTables::Impl {
  std::string folder;
  std::string field;
  std::vector<Numbered> open;
  // The tables with no tag, open with what was read of them: a later take
  // reads only the records appended since, with no file of its own to open.
  std::vector<Unindexed> unindexed;
  int absent = 0;  // tables with no tag that did not open: looked for again at each take
  // of those, the ones not in the folder, and the folder as they were looked for
  int missing = 0;
  MissingLook missingLook;
  int64_t firstHeld = 0;

  void openUnindexed(const TableRef& t, std::string_view field, int64_t counter) {
    missingLook.look(folder);
    unindexed = OpenUnindexed(t, field, counter, &absent, &missing);
  }
  // Every table that did not open is one the folder still lacks.
  bool onlyMissing() const { return absent == 0 || (absent == missing && missingLook.stillSo(folder)); }
};

NumberTables::NumberTables() : impl_(std::make_unique<Impl>()) {}
NumberTables::~NumberTables() = default;
int64_t NumberTables::firstHeld() const { return impl_->firstHeld; }

int64_t WebGetNextBulkReference(const TableRef& t, std::string_view field, int64_t count, std::string* refusal,
                                NumberTables* held) {
  xbase::DataServer& s = t.server();
  int pos = s.fieldPos(field);
  if (pos == 0 || s.field(pos).type != 'N' || count < 0) return Failed(t, field);
  int width = s.field(pos).length;
  if (width > kMaxDigits) width = kMaxDigits;
  const int64_t limit = static_cast<int64_t>(std::pow(10.0, width));  // one past the largest number
  if (count >= limit) return Failed(t, field);
  int64_t c = static_cast<int64_t>(s.fieldGet(pos).number());
  if (c < 0) c = 0;
  const int64_t stood = c;
  // Pass over every number a record holds already, so the block given out
  // is free from its first number to its last.
  std::vector<Unindexed> unindexed;
  std::vector<Unindexed>* notTagged = &unindexed;
  if (held != nullptr) held->impl_->firstHeld = 0;
  if (count > 0) {
    std::vector<Numbered> own;
    const std::vector<Numbered>* numbered = &own;
    if (held != nullptr) {
      NumberTables::Impl& h = *held->impl_;
      const std::string folder = std::filesystem::path(t.table().path()).parent_path().string();
      const std::string name = runtime::Upper(field);
      if (h.folder != folder || h.field != name) {
        h.open = OpenNumbered(t, field);
        h.folder = folder;
        h.field = name;
        h.openUnindexed(t, field, c);
      } else if (!h.onlyMissing() || !std::all_of(h.unindexed.begin(), h.unindexed.end(), StillThere)) {
        h.openUnindexed(t, field, c);
      } else {
        for (Unindexed& u : h.unindexed) {
          u.read = false;
          ReadAppended(u, c);
        }
      }
      numbered = &h.open;
      notTagged = &h.unindexed;
    } else {
      own = OpenNumbered(t, field);
      unindexed = OpenUnindexed(t, field, c);
    }
    const std::vector<Numbered>& rows = *numbered;
    const bool any = !rows.empty() || !notTagged->empty();
    int64_t firstHeld = 0;
    for (int64_t i = 1; any && i <= count && c <= limit - 1 - count;) {
      const bool inTables = InTables(rows, c + i);
      if (inTables && firstHeld == 0) firstHeld = c + i;
      if (inTables || InUnindexed(*notTagged, c + i)) {
        c += i;
        i = 1;
      } else {
        ++i;
      }
    }
    if (held != nullptr) held->impl_->firstHeld = firstHeld;
  }
  if (c > limit - 1 - count) {
    // The numbers passed over are in use: the counter keeps up with them.
    if (c > stood && c < limit) (void)s.fieldPut(pos, runtime::Value(static_cast<double>(c)));
    // Restarting would hand out numbers already in use.
    const std::string message = CounterFullMessage(t, field, limit - 1);
    LogMessage(message);
    if (refusal != nullptr) *refusal = message;
    return 0;
  }
  for (int i = 0; i < kWriteTries; ++i) {
    (void)s.fieldPut(pos, runtime::Value(static_cast<double>(c + count)));  // read back below
    int64_t r = static_cast<int64_t>(s.fieldGet(pos).number()) - count + 1;
    if (r == c + 1) {
      // Taken under the counter's lock: what was read is kept for the next take.
      for (Unindexed& u : *notTagged) Keep(u, c + count);
      return r;
    }
  }
  return Failed(t, field);
}

int64_t WebGetNextReference(const TableRef& t, std::string_view field, std::string* refusal) {
  return WebGetNextBulkReference(t, field, 1, refusal);
}

int64_t GetNextReference(const TableRef& t, std::string_view field, std::string* refusal) {
  return WebGetNextBulkReference(t, field, 1, refusal);
}

int64_t TakeReference(const TableRef& t, std::string_view field, int64_t count, std::string* refusal) {
  xbase::Table& table = t.table();
  if (table.eof() && !table.goTop()) return Failed(t, field);
  const uint32_t rec = table.recNo();
  // The holder's own lock: the number is taken under it and its commit keeps it.
  if (table.recordLocked(rec)) return WebGetNextBulkReference(t, field, count, refusal);
  // Each holder keeps the record for one take, so a short queue forms: it
  // is waited for in turn, each waiter given the record as it frees.
  const xbase::RecordLockWait wait(kCounterWait);
  if (!table.lockRecord(rec)) {
    const std::string message = "Unable to Lock Record - File : " + t.name() + ": Record In Use";
    LogMessage(message);
    if (refusal != nullptr) *refusal = message;
    return 0;
  }
  const int64_t number = WebGetNextBulkReference(t, field, count, refusal);
  const bool kept = table.commit().ok();
  (void)table.unlockRecord(rec);
  if (!kept) return Failed(t, field);
  return number;
}

int64_t SetPayno(int64_t number) {
  static std::atomic<int64_t> payno{0};
  if (number != 0) payno = number;
  return payno;
}

bool SecurityExpand(int64_t rights, int64_t right) { return (rights & right) != 0; }

}  // namespace pel3dll
