/*
 * Keeps the old values of records in a text file before a receipt changes them, and puts them back
 * once the process that wrote the file is gone. A caller collects lines with Keep and KeepCount,
 * publishes them with Write before its first change, and keeps the object alive until that change
 * is committed or restored, since destroying it removes the file. RecoverInterruptedReceipts takes
 * the process number from each file name, and RollBack replays the lines in one change: an "R"
 * line restores a record's fields, an "A" line deletes rows appended past a count.
 */
#include "didodevo/purchasing/receipt_journal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/po_receipt.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/scoped_change.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

constexpr const char* kPrefix = "poreceipt-";
constexpr const char* kSuffix = ".jnl";

// One value as a line's word: its type letter, then the value.
std::string Encode(const runtime::Value& v) {
  if (v.isNumber()) {
    // Seventeen significant digits bring a double back to exactly the same value, so a restored
    // quantity or price does not drift.
    char buf[40];
    std::snprintf(buf, sizeof buf, "N%.17g", v.number());
    return buf;
  }
  if (v.isDate()) return "D" + runtime::DTOS(v.date());
  if (v.isLogic()) return v.logic() ? "LT" : "LF";
  std::string text = v.isText() ? v.text() : std::string();
  // The letter stands even before an empty text, so the field name still has a word after it when
  // RollBack reads the pairs. A percent sign becomes %37; and a tab %9;, which Decode turns back
  // by number.
  std::string out = "C";
  for (char c : text)
    out += (c == '\n' || c == '\t' || c == '%') ? "%" + std::to_string(static_cast<int>(c)) + ";" : std::string(1, c);
  return out;
}

runtime::Value Decode(const std::string& w) {
  if (w.empty()) return {};
  const std::string rest = w.substr(1);
  switch (w[0]) {
    case 'N':
      return runtime::Value(std::strtod(rest.c_str(), nullptr));
    case 'D':
      return runtime::Value(runtime::STOD(rest));
    case 'L':
      return runtime::Value(rest == "T");
    default: {
      std::string text;
      for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
          const size_t end = rest.find(';', i);
          text += static_cast<char>(std::atoi(rest.substr(i + 1, end - i - 1).c_str()));
          i = end;
        } else {
          text += rest[i];
        }
      }
      return runtime::Value(text);
    }
  }
}

// The receipt's tables by name, opened for a roll-back.
struct Tables {
  PITEMS items;
  STOCKSIZE sizes;
  STOCK stock;
  STORE store;
  STOCKLVL level;
  PORECEIPT prices;
  xbase::DataServer* Of(const std::string& name) {
    if (name == "items") return &items;
    if (name == "sizes") return &sizes;
    if (name == "stock") return &stock;
    if (name == "store") return &store;
    if (name == "level") return &level;
    if (name == "prices") return &prices;
    return nullptr;
  }
  // Null for an unknown name as well as for a table of another class; RollBack skips the line in
  // both cases.
  peldll::TableObject* Object(const std::string& name) { return dynamic_cast<peldll::TableObject*>(Of(name)); }
};

bool RollBack(const std::string& path) {
  std::ifstream in(path);
  Tables t;
  pel3dll::ScopedChange change(nullptr);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    peldll::TableObject* table = t.Object(name);
    if (!table || !table->isOpen()) continue;
    if (kind == "R") {
      uint32_t rec = 0;
      words >> rec;
      if (rec == 0 || rec > table->recCount() || change.lock(*table, rec, pel3dll::Rank::kHeader) == 0) continue;
      std::string field, value;
      while (words >> field >> value) (void)change.put(*table, rec, field, Decode(value));
    } else if (kind == "A") {
      uint32_t before = 0;
      std::string field, key;
      words >> before >> field >> key;
      const runtime::Value k = Decode(key);
      // Records count from 1, so with a kept count of 120 the first row looked at is 121. Rows
      // with another key stay, since they may belong to someone else's work.
      for (uint32_t rec = before + 1; rec <= table->recCount(); ++rec) {
        if (!table->goTo(rec) || table->deleted()) continue;
        const runtime::Value v = table->fieldGet(field);
        if (!(v.isNumber() && k.isNumber() && v.number() == k.number())) continue;
        if (change.lock(*table, rec, pel3dll::Rank::kDetail) != 0) (void)change.deleteRecord(*table, rec);
      }
    }
  }
  // The file goes only after the commit. A rollback that fails leaves its journal for the next
  // attempt, and writing the same old values a second time gives the same result.
  if (!change.commit()) return false;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  pel3dll::LogMessage("A receipt left unfinished was rolled back: " + path);
  return true;
}

// This machine's name, so that a process number is read on its own host.
std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "host";
  std::string host;
  // A dash becomes an underscore too, so the dash after the host marks its end: pc-1 is written
  // pc_1, and a machine named pc does not match its journals.
  for (const char* c = name; *c; ++c) host += (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
  return host.empty() ? "host" : host;
}

}  // namespace

struct ReceiptJournal::State {
  std::ostringstream text;
  std::string path;
};

ReceiptJournal::ReceiptJournal() : s_(std::make_unique<State>()) {
  static std::atomic<int> counter{0};
  // The counter keeps apart several journals of one process, as in poreceipt-pc_1-4242-1.jnl and
  // poreceipt-pc_1-4242-2.jnl.
  s_->path = pel3dll::SetDataPath() + kPrefix + HostName() + "-" + std::to_string(::getpid()) + "-" +
             std::to_string(++counter) + kSuffix;
}

ReceiptJournal::~ReceiptJournal() {
  std::error_code ec;
  std::filesystem::remove(s_->path, ec);
}

void ReceiptJournal::Keep(const std::string& name, xbase::DataServer& table, uint32_t rec) {
  // Moves the table to rec and leaves it there. A record that is 0 or cannot be reached adds no
  // line, so a rollback would not restore it.
  if (rec == 0 || !table.goTo(rec)) return;
  s_->text << "R " << name << " " << rec;
  for (int i = 1; i <= table.fieldCount(); ++i) {
    const xbase::FieldSpec& f = table.field(i);
    // Fields of other types are not written, and a rollback therefore leaves them as they are.
    if (f.type != 'N' && f.type != 'D' && f.type != 'L' && f.type != 'C') continue;
    s_->text << " " << f.name << " " << Encode(table.fieldGet(f.name));
  }
  s_->text << "\n";
}

void ReceiptJournal::KeepCount(const std::string& name, xbase::DataServer& table, const std::string& keyField,
                               double key) {
  // Has to run before the receipt appends, because a rollback takes rows up to this count as older
  // and keeps them.
  s_->text << "A " << name << " " << table.recCount() << " " << keyField << " " << Encode(runtime::Value(key)) << "\n";
}

bool ReceiptJournal::Write() {
  // A name ending in .tmp fails the suffix test in RecoverInterruptedReceipts, so a leftover of
  // this step is not replayed.
  const std::string temp = s_->path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string text = s_->text.str();
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  // The close stands before ok so that the descriptor is released even after a failed write.
  ok = ::close(fd) == 0 && ok;
  // Published whole by the rename: a half-written journal is never read.
  ok = ok && std::rename(temp.c_str(), s_->path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool RecoverInterruptedReceipts() {
  const std::string folder = pel3dll::SetDataPath();
  if (folder.empty()) return true;
  std::error_code ec;
  bool clear = true;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kPrefix, 0) != 0 || name.size() <= std::string(kSuffix).size() ||
        name.compare(name.size() - 4, 4, kSuffix) != 0)
      continue;
    const std::string own = kPrefix + HostName() + "-";
    if (name.rfind(own, 0) != 0) continue;  // another machine's receipt
    // atol stops at the dash after the number, so 4242-1.jnl gives 4242. Signal 0 below delivers
    // nothing and just asks whether the process exists; EPERM means it does, under another user.
    const long pid = std::atol(name.c_str() + own.size());
    // A receipt still running on this machine is its process's own.
    if (pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
    // RollBack stands before clear so that one failure does not keep later journals from being
    // tried.
    clear = RollBack(entry.path().string()) && clear;
  }
  return clear;
}

}  // namespace didodevo
