// The engine's side of a run beside the peer's programs (bench/peer_compare.sh):
// the operations the peer's `bench` and `ops` time, on a copy of the table
// the peer's `bench` made (bench.dbf, its CDX with the tags NAME and CODEDAT,
// its memo file), each printed in the peer's own line with the time in ms.
//
//   xbase_peer_cases bench DIR N [EXCL|SHARED]
//       the table's first N rows read, the table emptied, and the rows
//       appended again (opened shared or exclusively), then N seeks on each
//       tag of the keys of rows drawn at random, and one walk through NAME.
//   xbase_peer_cases ops DIR NREPL NLOCK WHAT
//       WHAT: app (NREPL shared appends), lock (NLOCK record locks and
//       releases at random rows), repl (NREPL replaces of NAME under a
//       record lock; OPSNC=1 keeps to rows within one 4 KiB page), firstrep
//       (NLOCK times: the filter ACTIVE set and its first 24 rows read, in
//       natural and NAME order), filter (the filters many, few and none
//       pass: first page and whole walk, natural and NAME order), all (lock,
//       repl, filter), open (NLOCK openings with NAME chosen and a seek:
//       of the table as it stands, then each after a bare touch of the
//       files, then each after another program's change of the index).
//
// Random rows come from the peer's generator (seed = seed * 1103515245 +
// 12345 masked to 31 bits, value = (seed >> 16) % max), so both sides lock
// and replace rows 1 to 32,768 as the peer does.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/value.h"
#include "platform/xbase/table.h"

namespace {

using runtime::Value;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Lcg {
 public:
  explicit Lcg(uint32_t seed) : seed_(seed) {}
  uint32_t next(uint32_t max) {
    seed_ = (seed_ * 1103515245u + 12345u) & 0x7FFFFFFFu;
    return (seed_ >> 16) % max;
  }

 private:
  uint32_t seed_;
};

uint32_t SeedFrom(const char* name, uint32_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? static_cast<uint32_t>(std::strtoul(v, nullptr, 10)) : fallback;
}

[[noreturn]] void Die(const std::string& what, const xbase::Table& t) {
  std::fprintf(stderr, "xbase_peer_cases: %s: %s\n", what.c_str(), t.status().message().c_str());
  std::exit(2);
}

std::string TablePath(const std::string& dir) { return dir + "/bench.dbf"; }

bool Open(xbase::Table& t, const std::string& dir, bool shared) {
  xbase::OpenOptions o;
  o.shared = shared;
  return t.open(TablePath(dir), o).ok();
}

// A name of letters drawn from the generator, as wide as the field.
std::string NameFrom(Lcg& rng) {
  std::string name(8 + rng.next(12), ' ');
  for (char& c : name) c = static_cast<char>('A' + rng.next(26));
  return name;
}

struct Row {
  std::string name;
  double code = 0;
  runtime::Date dat;
  double amount = 0;
  bool active = false;
  std::string notes;
};

Row RowOf(xbase::Table& t) {
  return {t.fieldGet(t.fieldPos("NAME")).text(),    t.fieldGet(t.fieldPos("CODE")).number(),
          t.fieldGet(t.fieldPos("DAT")).date(),     t.fieldGet(t.fieldPos("AMOUNT")).number(),
          t.fieldGet(t.fieldPos("ACTIVE")).logic(), t.fieldGet(t.fieldPos("NOTES")).text()};
}

bool Put(xbase::Table& t, const Row& r) {
  return t.fieldPut("NAME", Value(r.name)) && t.fieldPut("CODE", Value(r.code)) && t.fieldPut("DAT", Value(r.dat)) &&
         t.fieldPut("AMOUNT", Value(r.amount)) && t.fieldPut("ACTIVE", Value(r.active)) &&
         (r.notes.empty() || t.fieldPut("NOTES", Value(r.notes)));
}

std::string NameKey(const Row& r) { return runtime::Upper(r.name); }
std::string CodeDatKey(const Row& r) { return runtime::Str(r.code, 6) + runtime::DTOS(r.dat); }

int Bench(const std::string& dir, uint32_t n, bool shared) {
  std::vector<Row> rows;
  {
    xbase::Table t;
    if (!Open(t, dir, false)) Die("open", t);
    for (bool ok = t.goTop(); ok && !t.eof() && rows.size() < n; ok = t.skip(1)) rows.push_back(RowOf(t));
    if (!t.zap().ok()) Die("zap", t);
  }
  std::printf("mode=%s n=%u tags=2\n", shared ? "SHARED" : "EXCL", n);
  xbase::Table t;
  if (!Open(t, dir, shared)) Die("open", t);
  auto start = Clock::now();
  for (const Row& r : rows) {
    if (!t.append() || !Put(t, r)) Die("append", t);
    if (shared && (!t.commit().ok() || !t.unlock())) Die("append", t);
  }
  if (!t.commit().ok() || !t.unlock()) Die("append", t);
  std::printf("append        n=%zu ms=%.3f\n", rows.size(), MsSince(start));
  const uint32_t count = static_cast<uint32_t>(rows.size());
  for (const char* tag : {"NAME", "CODEDAT"}) {
    Lcg rng(777);
    std::vector<std::string> keys;
    keys.reserve(count);
    const bool byName = std::strcmp(tag, "NAME") == 0;
    for (uint32_t i = 0; i < count; ++i) {
      const Row& r = rows[rng.next(count)];
      keys.push_back(byName ? NameKey(r) : CodeDatKey(r));
    }
    if (!t.setOrder(std::string_view(tag))) Die("order", t);
    uint32_t found = 0;
    start = Clock::now();
    for (const std::string& k : keys) found += t.seek(Value(k)) ? 1 : 0;
    std::printf("seek_%-8s n=%u ms=%.3f found=%u\n", tag, count, MsSince(start), found);
    if (found != count) return 1;
  }
  if (!t.setOrder("NAME")) Die("order", t);
  uint32_t walked = 0;
  start = Clock::now();
  for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1)) ++walked;
  std::printf("skip_NAME     n=%u ms=%.3f\n", walked, MsSince(start));
  return 0;
}

void Appends(xbase::Table& t, uint32_t n) {
  Lcg rng(SeedFrom("OPSSEED", 777));
  const auto start = Clock::now();
  for (uint32_t i = 1; i <= n; ++i) {
    Row r{NameFrom(rng),
          double(rng.next(999999)),
          runtime::Date::FromYmd(2000 + int(rng.next(25)), 1, 1),
          double(rng.next(10000000)) / 100,
          rng.next(3) != 0,
          i % 10 == 0 ? "a note of appended row " + std::to_string(i) : std::string()};
    if (!t.append() || !Put(t, r) || !t.commit().ok() || !t.unlock()) Die("append", t);
  }
  std::printf("append_shared          n=%u ms=%.3f\n", n, MsSince(start));
}

void Locks(xbase::Table& t, uint32_t n) {
  const uint32_t count = t.recCount();
  Lcg rng(777);
  std::vector<uint32_t> recs(n);
  for (uint32_t& r : recs) r = rng.next(count) + 1;
  const auto start = Clock::now();
  for (uint32_t r : recs)
    if (!t.lockRecord(r) || !t.unlock()) Die("lock", t);
  std::printf("lock_unlock            n=%u ms=%.3f\n", n, MsSince(start));
}

void Replaces(xbase::Table& t, uint32_t n) {
  const uint32_t count = t.recCount();
  const bool withinPage = std::getenv("OPSNC") != nullptr && std::strcmp(std::getenv("OPSNC"), "1") == 0;
  Lcg rows(777), names(SeedFrom("OPSSEED", 4242));
  std::vector<uint32_t> recs;
  recs.reserve(n);
  while (recs.size() < n) {
    const uint32_t r = rows.next(count) + 1;
    if (!withinPage || !t.recordCrossesPage(r)) recs.push_back(r);
  }
  std::vector<std::string> newNames(n);
  for (std::string& s : newNames) s = NameFrom(names);
  if (!t.setOrder("NAME")) Die("order", t);
  const auto start = Clock::now();
  for (uint32_t i = 0; i < n; ++i) {
    if (!t.lockRecord(recs[i]) || !t.goTo(recs[i]) || !t.fieldPut("NAME", Value(newNames[i])) || !t.commit().ok() ||
        !t.unlock())
      Die("replace", t);
  }
  std::printf("replace_NAME           n=%u ms=%.3f\n", n, MsSince(start));
}

// The first page of a filtered list: up to 24 rows, two fields each.
uint32_t FirstPage(xbase::Table& t, bool* more) {
  uint32_t shown = 0;
  bool ok = t.goTop();
  for (; ok && !t.eof() && shown < 24; ok = t.skip(1)) {
    (void)t.fieldGet(t.fieldPos("NAME"));
    (void)t.fieldGet(t.fieldPos("AMOUNT"));
    ++shown;
  }
  *more = ok && !t.eof();
  return shown;
}

void FirstPages(xbase::Table& t, uint32_t reps) {
  for (const char* order : {"natural", "NAME"}) {
    if (!(std::strcmp(order, "NAME") == 0 ? t.setOrder("NAME") : t.setOrder(0))) Die("order", t);
    uint32_t rows = 0;
    const auto start = Clock::now();
    for (uint32_t i = 0; i < reps; ++i) {
      t.clearFilter();
      if (!t.setFilter("ACTIVE").ok()) Die("filter", t);
      bool more = false;
      rows += FirstPage(t, &more);
    }
    std::printf("firstpage_many_%s reps=%u ms=%.3f rows=%u\n", order, reps, MsSince(start), rows);
  }
  t.clearFilter();
}

void Filters(xbase::Table& t) {
  // The peer's "few" passes its 20 largest amounts: the same 20 rows here.
  std::vector<double> amounts;
  if (!t.setOrder(0)) Die("order", t);
  for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1))
    amounts.push_back(t.fieldGet(t.fieldPos("AMOUNT")).number());
  std::sort(amounts.begin(), amounts.end(), std::greater<double>());
  const double few = amounts.size() > 20 ? amounts[20] : -1;
  const std::string fewExpr = "AMOUNT > " + runtime::Str(few, 14, 2);
  struct Kind {
    const char* name;
    std::string expr;
  };
  const Kind kinds[] = {{"many", "ACTIVE"}, {"few", fewExpr}, {"none", "AMOUNT < 0"}};
  for (const char* order : {"natural", "NAME"}) {
    for (const Kind& k : kinds) {
      if (!(std::strcmp(order, "NAME") == 0 ? t.setOrder("NAME") : t.setOrder(0))) Die("order", t);
      t.clearFilter();
      const auto start = Clock::now();
      if (!t.setFilter(k.expr).ok()) Die("filter", t);
      bool more = false;
      uint32_t rows = FirstPage(t, &more);
      const double first = MsSince(start);
      for (bool ok = more; ok && !t.eof(); ok = t.skip(1)) ++rows;
      std::printf("filter_%s_%s first_ms=%.3f whole_ms=%.3f rows=%u\n", k.name, order, first, MsSince(start), rows);
    }
  }
  t.clearFilter();
}

// NLOCK openings as a command makes them (shared, NAME chosen, one seek of
// a row's name, the close; to_seek_ms: the time to the seek's end, without
// the close): of the table as it stands (settled), then each
// after a bare touch of the table and its index, then each after a change
// of the index another program made (its directory's version counter moved
// on, as every engine's writer moves it): the tags are counted once for
// each such change. The seeks' names are read first, from rows the
// generator draws.
void Openings(const std::string& dir, uint32_t n) {
  const std::string table = TablePath(dir);
  const std::string cdx = table.substr(0, table.size() - 4) + ".cdx";
  std::vector<std::string> names;
  {
    xbase::Table t;
    if (!Open(t, dir, true)) Die("open", t);
    Lcg rng(777);
    for (uint32_t i = 0; i < std::max<uint32_t>(n, 1); ++i)
      if (t.goTo(rng.next(t.recCount()) + 1))
        names.push_back(runtime::Upper(runtime::AllTrim(t.fieldGet("NAME").text())));
  }
  const auto bump = [&] {
    const int fd = ::open(cdx.c_str(), O_RDWR | O_CLOEXEC);
    unsigned char v[4] = {};
    const bool ok = fd >= 0 && ::pread(fd, v, 4, 8) == 4 && (++v[0], ::pwrite(fd, v, 4, 8) == 4);
    if (fd >= 0) ::close(fd);
    return ok;
  };
  enum class Before { kNothing, kTouch, kChange };
  for (const Before before : {Before::kNothing, Before::kTouch, Before::kChange}) {
    const bool change = before == Before::kChange;
    double ms = 0, toSeek = 0;
    uint32_t found = 0;
    for (uint32_t i = 0; i < n; ++i) {
      if (before != Before::kNothing && (change ? !bump()
                                                : (::utimensat(AT_FDCWD, table.c_str(), nullptr, 0) != 0 ||
                                                   ::utimensat(AT_FDCWD, cdx.c_str(), nullptr, 0) != 0))) {
        std::fprintf(stderr, "cannot change %s\n", cdx.c_str());
        std::exit(1);
      }
      const auto start = Clock::now();
      xbase::Table t;
      if (!Open(t, dir, true) || !t.setOrder("NAME")) Die("open", t);
      found += t.seek(Value(names[i % names.size()]));
      toSeek += MsSince(start);  // as far as the peer's opening goes: it closes nothing
      t.close();
      ms += MsSince(start);
    }
    const char* line = before == Before::kNothing ? "open_settled          "
                       : change                   ? "open_after_change     "
                                                  : "open_after_touch      ";
    std::printf("%s n=%u ms=%.3f found=%u to_seek_ms=%.3f\n", line, n, ms, found, toSeek);
  }
}

int Ops(const std::string& dir, uint32_t nrepl, uint32_t nlock, const std::string& what) {
  if (what == "open") {
    Openings(dir, nlock);
    return 0;
  }
  xbase::Table t;
  if (!Open(t, dir, true)) Die("open", t);
  std::printf("rows=%u\n", t.recCount());
  const bool all = what == "all";
  if (what == "app") Appends(t, nrepl);
  if (all || what == "lock") Locks(t, nlock);
  if (all || what == "repl") Replaces(t, nrepl);
  if (what == "firstrep") FirstPages(t, nlock);
  if (all || what == "filter") Filters(t);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() >= 3 && a[0] == "bench")
    return Bench(a[1], static_cast<uint32_t>(std::strtoul(a[2].c_str(), nullptr, 10)), a.size() < 4 || a[3] != "EXCL");
  if (a.size() >= 5 && a[0] == "ops")
    return Ops(a[1], static_cast<uint32_t>(std::strtoul(a[2].c_str(), nullptr, 10)),
               static_cast<uint32_t>(std::strtoul(a[3].c_str(), nullptr, 10)), a[4]);
  std::fprintf(stderr,
               "usage: xbase_peer_cases bench DIR N [EXCL|SHARED]\n"
               "       xbase_peer_cases ops DIR NREPL NLOCK app|lock|repl|firstrep|filter|open|all\n");
  return 2;
}
