/*
 * Reads a DBF's records straight from its file, through a descriptor of its own, and decodes the
 * wanted columns out of the raw bytes. A pass points rec_ at one record after another in a buffer
 * local to it, and Num, DateOf and Logic decode from there, so outside a visit they give blank
 * values. ShardedScan gives each thread its own TableScan and slice of the file, and keeps the
 * caller's progress question on the calling thread. The page estimates settle whether a run should
 * walk a tag or pass over the file: PassBetter weighs PagesTouched against the rule's share and
 * looks at real entries through WalkPages only when arithmetic cannot decide.
 */
#include "didodevo/reports/table_scan.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <utility>
#include <string_view>

#include "platform/runtime/strfuncs.h"
#include "platform/xbase/field_codec.h"

namespace didodevo::reports {

namespace {

// About a mebibyte a read: large enough that the reads cost nothing beside
// the decoding, small enough to stay in the processor's cache.
constexpr size_t kBlockBytes = size_t{1} << 20;
// Counted on the record number, not on the records of the slice: a slice starting at record 5000
// asks there, then at 8192, 12288 and so on.
constexpr uint32_t kAskEvery = 4096;

class File {
 public:
  explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The object owns its descriptor; a copy would close the same one twice.
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool ok() const { return fd_ >= 0; }
  // All of n bytes at offset; false short of them.
  bool Read(uint64_t offset, size_t n, char* out) const {
    // pread may return fewer bytes than asked for, so the rest is asked for again. The end of the
    // file and an error both give false, with out perhaps partly filled.
    while (n > 0) {
      const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
      if (got <= 0) return false;
      out += got;
      offset += static_cast<uint64_t>(got);
      n -= static_cast<size_t>(got);
    }
    return true;
  }
  // Asks the kernel to start reading n bytes at offset now, beside others.
  void Prefetch(uint64_t offset, uint64_t n) const {
    (void)::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(n), POSIX_FADV_WILLNEED);
  }
  // Moves the descriptor's position, which pread neither uses nor changes. A failure gives 0, and
  // ReadLayout then counts no records.
  uint64_t Size() const {
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
  }

 private:
  int fd_;
};

// Indexed by the number of decimals, which cannot pass 15 because NumberOf hands longer numbers on
// before it divides.
constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The number of a numeric field as the engine reads it. The usual bytes
// (blanks, a sign, at most 15 digits and a point) are read here: the digits
// and the power of ten are exact doubles, so their quotient is the nearest
// double to the decimal, as the engine's reading gives; the rest is left to it.
double NumberOf(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && bytes[i] == ' ') ++i;
  if (i == bytes.size()) return 0;
  const bool negative = bytes[i] == '-';
  if (negative) ++i;
  // "  -12.50" gives digits 1250, count 4 and decimals 2, so 1250 / 100 = 12.5, then negated. A
  // very long run of digits may wrap here, but its count is over 15 and the value is dropped.
  uint64_t digits = 0;
  int count = 0, decimals = -1;
  for (; i < bytes.size(); ++i) {
    const char ch = bytes[i];
    if (ch >= '0' && ch <= '9') {
      digits = digits * 10 + static_cast<uint64_t>(ch - '0');
      ++count;
      if (decimals >= 0) ++decimals;
    } else if (ch == '.' && decimals < 0) {
      decimals = 0;
    } else {
      break;
    }
  }
  // A trailing blank, a plus sign, a second point or any other byte ends the loop early, and the
  // whole field then goes to the engine's decoder.
  if (i != bytes.size() || count == 0 || count > 15) return xbase::DecodeNumber(bytes);
  const double v = static_cast<double>(digits) / kTens[decimals > 0 ? decimals : 0];
  return negative ? -v : v;
}

// Where a DBF's records start, their length and how many the file holds
// (however far the header's count runs).
struct Layout {
  uint32_t headerLength = 0, length = 0, count = 0;
};
// Puts the little-endian header fields together byte by byte, whatever the machine's byte order.
// False when the header cannot be read or gives a record length of 0, which the division below
// could not take.
bool ReadLayout(const File& file, Layout* layout) {
  unsigned char header[12];
  if (!file.ok() || !file.Read(0, sizeof header, reinterpret_cast<char*>(header))) return false;
  const uint32_t headerCount = static_cast<uint32_t>(header[4]) | static_cast<uint32_t>(header[5]) << 8 |
                               static_cast<uint32_t>(header[6]) << 16 | static_cast<uint32_t>(header[7]) << 24;
  layout->headerLength = static_cast<uint32_t>(header[8]) | static_cast<uint32_t>(header[9]) << 8;
  layout->length = static_cast<uint32_t>(header[10]) | static_cast<uint32_t>(header[11]) << 8;
  if (layout->length == 0) return false;
  const uint64_t size = file.Size();
  // Whole records only: with a 200-byte header, 50-byte records and a file of 40,200 bytes, 800
  // are held, so a header claiming 1,000 is cut to 800 and no pass reads past the end.
  const uint64_t held = size > layout->headerLength ? (size - layout->headerLength) / layout->length : 0;
  layout->count = static_cast<uint32_t>(std::min<uint64_t>(headerCount, held));
  return true;
}

}  // namespace

TableScan::TableScan(xbase::Table& t, std::vector<std::string> columns) : t_(t) {
  const std::vector<xbase::FieldSpec>& fields = t.fields();
  std::vector<int> at(fields.size());
  int offset = 1;  // after the deletion flag
  for (size_t i = 0; i < fields.size(); ++i) {
    // Fields of 10, 8 and 8 bytes start at 1, 11 and 19.
    at[i] = offset;
    offset += fields[i].length;
  }
  for (const std::string& name : columns) {
    const int pos = t.isOpen() ? t.fieldPos(name) : 0;
    if (pos >= 1 && pos <= static_cast<int>(fields.size())) {
      specs_.push_back(fields[static_cast<size_t>(pos - 1)]);
      offsets_.push_back(at[static_cast<size_t>(pos - 1)]);
    } else {
      // A placeholder keeps specs_ and offsets_ in step with the caller's list; the offset of -1
      // is what makes the getters answer blank.
      specs_.push_back({name, 'C', 0, 0});
      offsets_.push_back(-1);
    }
  }
}

bool TableScan::Each(const std::function<bool()>& going, const std::function<bool()>& visit, unsigned part,
                     unsigned parts) {
  if (!t_.isOpen()) return false;
  File file(t_.path());
  Layout layout;
  if (!ReadLayout(file, &layout)) return false;
  const uint32_t headerLength = layout.headerLength, length = layout.length;
  parts = std::max(parts, 1u);
  // Each slice ends where the next begins, so none overlap and no record is missed: 10 records in
  // 4 parts end at 2, 5, 7 and 10. The product is taken in 64 bits because count times p can pass
  // 32.
  const auto sliceEnd = [&](uint64_t p) { return static_cast<uint32_t>(uint64_t{layout.count} * p / parts); };
  // count is the number of the slice's last record, not how many it has; an empty slice has from
  // above count and never asks going.
  const uint32_t from = sliceEnd(part) + 1, count = sliceEnd(uint64_t{part} + 1);
  const bool hideDeleted = t_.deletedHidden();
  const uint32_t perBlock = static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length));
  std::string block(size_t{perBlock} * length, '\0');
  for (uint32_t first = from; first <= count; first += perBlock) {
    const uint32_t n = std::min(perBlock, count - first + 1);
    if (!file.Read(headerLength + uint64_t{first - 1} * length, size_t{n} * length, block.data())) {
      // Every way out clears rec_, since the block it points into goes with this call.
      rec_ = nullptr;
      return false;
    }
    for (uint32_t k = 0; k < n; ++k) {
      recno_ = first + k;
      rec_ = block.data() + size_t{k} * length;
      ++read_;
      // Asked before the deleted test, so that a long stretch of deleted records can still be
      // stopped.
      if ((recno_ == from || recno_ % kAskEvery == 0) && !going()) {
        rec_ = nullptr;
        return false;
      }
      if (hideDeleted && rec_[0] == '*') continue;
      if (!visit()) {
        rec_ = nullptr;
        return false;
      }
    }
  }
  rec_ = nullptr;
  return true;
}

bool TableScan::EachOf(const std::vector<uint32_t>& recnos, const std::function<bool()>& visit) {
  if (!t_.isOpen()) return false;
  File file(t_.path());
  Layout layout;
  if (!ReadLayout(file, &layout)) return false;
  const bool hideDeleted = t_.deletedHidden();
  // Every wanted record asked for at once: scattered records that are not
  // in the cache arrive together rather than one wait each.
  uint64_t from = 0, to = 0;
  // Neighbouring records are joined into one request when the gap is at most 64 KiB, which relies
  // on recnos rising. With 100-byte records, 1 and 600 share a request, while 1 and 1000 get one
  // each. A to of 0 means no stretch is open yet.
  for (const uint32_t recno : recnos) {
    if (recno == 0 || recno > layout.count) continue;
    const uint64_t at = layout.headerLength + uint64_t{recno - 1} * layout.length;
    if (to != 0 && at <= to + kBlockBytes / 16) {
      to = std::max(to, at + layout.length);
      continue;
    }
    if (to != 0) file.Prefetch(from, to - from);
    from = at;
    to = at + layout.length;
  }
  if (to != 0) file.Prefetch(from, to - from);
  std::string record(layout.length, '\0');
  for (const uint32_t recno : recnos) {
    if (recno == 0 || recno > layout.count) continue;
    if (!file.Read(layout.headerLength + uint64_t{recno - 1} * layout.length, layout.length, record.data())) {
      rec_ = nullptr;
      return false;
    }
    recno_ = recno;
    rec_ = record.data();
    ++read_;
    if (hideDeleted && rec_[0] == '*') continue;
    if (!visit()) {
      rec_ = nullptr;
      return false;
    }
  }
  rec_ = nullptr;
  return true;
}

namespace {

// Read when a ShardedScan is made, so a change leaves existing ones as they were.
uint64_t shardedFrom = uint64_t{64} << 20;
constexpr unsigned kMostShards = 4;
// How often the calling thread asks going while the shards are read.
constexpr auto kAskAfter = std::chrono::milliseconds(5);

}  // namespace

uint64_t SetShardedScanFrom(uint64_t bytes) { return std::exchange(shardedFrom, bytes); }

ShardedScan::ShardedScan(xbase::Table& t, const std::vector<std::string>& columns) {
  std::error_code ec;
  const uint64_t size = t.isOpen() ? std::filesystem::file_size(t.path(), ec) : 0;
  // hardware_concurrency may give 0 when it is unknown; the result runs from 2 to kMostShards. A
  // file whose size cannot be read stays in one shard.
  const unsigned threads = std::max(2u, std::min(kMostShards, std::thread::hardware_concurrency()));
  const size_t n = !ec && size >= shardedFrom ? threads : 1;
  for (size_t i = 0; i < n; ++i) scans_.push_back(std::make_unique<TableScan>(t, columns));
  // Slices differ by at most one record, so the quotient plus one covers the largest: 10 records
  // in 4 shards give 3.
  shardRecords_ = t.isOpen() ? t.recCount() / n + 1 : 0;
}

// Adds up plain counters that the shards' threads advance; during a pass the running total comes
// from the atomic reads in Each instead.
uint64_t ShardedScan::read() const {
  uint64_t n = 0;
  for (const auto& s : scans_) n += s->read();
  return n;
}

bool ShardedScan::Each(const std::function<bool(uint64_t)>& going,
                       const std::function<bool(size_t, const TableScan&)>& visit) {
  TableScan& only = *scans_.front();
  if (scans_.size() == 1) return only.Each([&] { return going(only.read()); }, [&] { return visit(0, only); });
  // Asked before any thread starts, so a run already cancelled starts none.
  if (!going(0)) return false;
  const size_t n = scans_.size();
  std::atomic<bool> stop{false};
  std::atomic<size_t> left{n};
  std::unique_ptr<std::atomic<uint64_t>[]> reads(new std::atomic<uint64_t>[n]);
  // Chars rather than vector<bool>, whose packed bits the threads could not write side by side
  // without a data race.
  std::vector<char> ok(n, 0);
  std::vector<std::thread> pool;
  for (size_t s = 0; s < n; ++s) {
    reads[s] = 0;
    pool.emplace_back([&, s] {
      TableScan& scan = *scans_[s];
      ok[s] = scan.Each(
          [&] {
            // Published only when the shard asks, so the sum given to going may trail the true
            // count by some thousands of records a shard.
            reads[s] = scan.read();
            return !stop.load();
          },
          [&] { return visit(s, scan); }, static_cast<unsigned>(s), static_cast<unsigned>(n));
      --left;
    });
  }
  // Once stop is set, going is not asked again; the loop just waits for the shards to notice at
  // their next ask.
  while (left.load() > 0) {
    std::this_thread::sleep_for(kAskAfter);
    if (stop.load() || left.load() == 0) continue;
    uint64_t sum = 0;
    for (size_t s = 0; s < n; ++s) sum += reads[s].load();
    if (!going(sum)) stop = true;
  }
  // The threads hold references to this call's locals, so all must end before ok is read and the
  // call returns.
  for (std::thread& t : pool) t.join();
  return !stop.load() && std::all_of(ok.begin(), ok.end(), [](char v) { return v != 0; });
}

// Plain numeric columns take the quick reading; other types go through the engine's decoder and
// count as 0 unless they come out as numbers.
double TableScan::Num(int i) const {
  const auto c = static_cast<size_t>(i);
  if (rec_ == nullptr || offsets_[c] < 0) return 0;
  const std::string_view bytes(rec_ + offsets_[c], static_cast<size_t>(specs_[c].length));
  if (specs_[c].type == 'N' || specs_[c].type == 'F') return NumberOf(bytes);
  const runtime::Value v = xbase::DecodeField(specs_[c], bytes);
  return v.isNumber() ? v.number() : 0;
}

runtime::Date TableScan::DateOf(int i) const {
  const auto c = static_cast<size_t>(i);
  if (rec_ == nullptr || offsets_[c] < 0) return {};
  const runtime::Value v =
      xbase::DecodeField(specs_[c], std::string_view(rec_ + offsets_[c], static_cast<size_t>(specs_[c].length)));
  return v.isDate() ? v.date() : runtime::Date();
}

bool TableScan::Logic(int i) const {
  const auto c = static_cast<size_t>(i);
  if (rec_ == nullptr || offsets_[c] < 0) return false;
  const runtime::Value v =
      xbase::DecodeField(specs_[c], std::string_view(rec_ + offsets_[c], static_cast<size_t>(specs_[c].length)));
  return v.isLogic() && v.logic();
}

namespace {
WalkThenPass& Rule() {
  static WalkThenPass rule;
  return rule;
}
}  // namespace

const WalkThenPass& WalkThenPassNow() { return Rule(); }

WalkThenPass SetWalkThenPass(WalkThenPass rule) {
  const WalkThenPass was = Rule();
  Rule() = rule;
  return was;
}

namespace {
constexpr double kPageBytes = 4096;
// The entries looked up along a walk to see where its records lie.
constexpr uint32_t kLooks = 17;

double RecordBytes(const xbase::Table& t) {
  double bytes = 1;  // the deletion flag
  for (const xbase::FieldSpec& f : t.fields()) bytes += f.length;
  return bytes;
}
// At least one page, so that PagesTouched can divide by the result. 1,000 records of 100 bytes
// fill 24.4 pages, taken as 25.
double FilePages(double records, double recordBytes) {
  return std::max(1.0, std::ceil(records * recordBytes / kPageBytes));
}
}  // namespace

double PagesTouched(double keys, double span, double recordBytes) {
  if (keys <= 0 || span <= 0) return 0;
  const double pages = FilePages(span, recordBytes);
  // With one page the logarithm below would be of zero.
  if (pages == 1) return 1;
  // expm1 and log1p keep their precision when 1 / pages is tiny. 10 keys over 100 pages touch
  // about 9.6.
  return pages * -std::expm1(keys * std::log1p(-1 / pages));
}

double WalkPages(xbase::Table& t, uint32_t first, uint32_t keys) {
  const double records = t.recCount(), bytes = RecordBytes(t);
  if (keys == 0 || records == 0) return 0;
  uint32_t lowest = UINT32_MAX, highest = 0;
  const uint32_t looks = std::min(keys, kLooks);
  for (uint32_t i = 0; i < looks; ++i) {
    // Spaces the looks evenly from the first entry to the last: 161 keys give offsets 0, 10, 20 up
    // to 160. A single look is set apart to avoid dividing by 0.
    const uint64_t offset = looks == 1 ? 0 : uint64_t{keys - 1} * i / (looks - 1);
    if (!t.goToKeyNo(first + static_cast<uint32_t>(offset))) continue;
    lowest = std::min(lowest, t.recNo());
    highest = std::max(highest, t.recNo());
  }
  // Where they could not be seen, anywhere in the file.
  const double seen = lowest > highest ? records : static_cast<double>(highest - lowest) + 1;
  // The looks may see a narrower stretch than the walk covers, so it is widened to hold at least
  // keys records. The inner max keeps clamp's upper bound from falling below its lower one.
  return PagesTouched(keys, std::clamp(seen, static_cast<double>(keys), std::max(records, 1.0 * keys)), bytes);
}

// At a share of 1/5, 10,000 records of 400 bytes fill 977 pages, so the limit is about 195. 5,000
// keys pass it even side by side, 100 keys cannot reach it however spread, and neither case moves
// t. 1,000 keys touch at most 98 pages packed but some 626 spread, so only there are the entries
// looked at.
bool PassBetter(xbase::Table& t, uint32_t first, uint32_t keys) {
  const double share = WalkThenPassNow().share, records = t.recCount(), bytes = RecordBytes(t);
  if (keys == 0 || records == 0) return false;
  const double pages = FilePages(records, bytes);
  // Lying side by side, the fewest pages they could fill; spread over the
  // whole file, the most.
  if (PagesTouched(keys, keys, bytes) > share * pages) return true;
  if (PagesTouched(keys, records, bytes) <= share * pages) return false;
  return WalkPages(t, first, keys) > share * pages;
}

bool DatedRecords(xbase::Table& t, const std::string& dateColumn, runtime::Date first, runtime::Date last,
                  const std::function<bool(uint64_t read)>& going, std::vector<uint32_t>* records) {
  std::vector<std::pair<int32_t, uint32_t>> found;
  TableScan scan(t, {dateColumn});
  // A stopped or failed pass returns before records is touched, leaving the caller's list as it
  // was.
  if (!scan.Each([&] { return going(scan.read()); },
                 [&] {
                   const runtime::Date on = scan.DateOf(0);
                   if (!on.isBlank() && !(on < first) && !(last < on)) found.emplace_back(on.julian(), scan.recNo());
                   return true;
                 }))
    return false;
  // Pairs compare by day number first and record number second, which gives the tag's order.
  std::sort(found.begin(), found.end());
  records->clear();
  records->reserve(found.size());
  for (const auto& f : found) records->push_back(f.second);
  return true;
}

}  // namespace didodevo::reports
