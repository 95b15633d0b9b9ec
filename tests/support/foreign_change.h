#pragma once
// A change of a table of the folder that no writer of this program made or
// noted, met by a command as a user meets it: after the folder's tags were
// found whole and kept so (a second opening trusts them), another program
// changes one table (a number written in place in its DBF, as a DBF editor,
// a library without index support or an xBase program with its index
// closed writes it: the row's bytes alone, the header's counts, the index
// and the change log as they were; or its index put back in place with an
// entry missing and its counters and times as they were). The command run
// then passes only when the user was told in words naming that table that
// it was refused (its own refusal, or a box it showed), with the
// folder's live rows as the change left them, or gave what it gives over
// the same rows with that table's index built again from them, the folder's
// rows as that run leaves them.
// REQUIRES: between runs no object of this process holds a table of the
// folder open (the files are written in place).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "tests/support/failed_read_sweep.h"

namespace glass_testing {

// Writes value into the number column of record recno of the DBF at path,
// in place, as the column's width and decimals show it. False when the
// file, the column or the record is not there, or the value is too wide.
inline bool WriteNumberInPlace(const std::string& dbf, uint32_t recno, const std::string& column, double value) {
  const int fd = ::open(dbf.c_str(), O_RDWR);
  if (fd < 0) return false;
  const auto readAt = [fd](void* to, size_t n, off_t at) { return ::pread(fd, to, n, at) == static_cast<ssize_t>(n); };
  unsigned char head[32];
  bool done = false;
  if (readAt(head, sizeof head, 0)) {
    const uint32_t records = head[4] | head[5] << 8 | head[6] << 16 | static_cast<uint32_t>(head[7]) << 24;
    const unsigned headerLength = head[8] | head[9] << 8, recordLength = head[10] | head[11] << 8;
    unsigned offset = 1;  // the deletion flag
    for (off_t at = 32; !done && at + 32 <= static_cast<off_t>(headerLength); at += 32) {
      unsigned char field[32];
      if (!readAt(field, sizeof field, at) || field[0] == 0x0D) break;
      const std::string name(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), 11));
      const unsigned width = field[16], decimals = field[17];
      if (runtime::Upper(name) == runtime::Upper(column)) {
        if (field[11] != 'N' || recno == 0 || recno > records) break;
        char text[64];
        const int n =
            std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(width), static_cast<int>(decimals), value);
        if (n != static_cast<int>(width)) break;
        const off_t place = static_cast<off_t>(headerLength) + static_cast<off_t>(recno - 1) * recordLength + offset;
        done = ::pwrite(fd, text, width, place) == static_cast<ssize_t>(width);
        break;
      }
      offset += width;
    }
  }
  ::close(fd);
  return done;
}

// Appends a row to the DBF at path in place, its number columns as given
// and every other blank, the header's count moved on: the index and the
// change log as they were, as a writer with the index closed leaves them.
inline bool AppendRowInPlace(const std::string& dbf, const std::map<std::string, double>& numbers) {
  const int fd = ::open(dbf.c_str(), O_RDWR);
  if (fd < 0) return false;
  unsigned char head[12];
  bool done = ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
  const uint32_t records = head[4] | head[5] << 8 | head[6] << 16 | static_cast<uint32_t>(head[7]) << 24;
  const unsigned headerLength = head[8] | head[9] << 8, recordLength = head[10] | head[11] << 8;
  std::string row(recordLength, ' ');
  row.push_back('\x1A');
  done = done && ::pwrite(fd, row.data(), row.size(),
                          static_cast<off_t>(headerLength) + static_cast<off_t>(records) * recordLength) ==
                     static_cast<ssize_t>(row.size());
  const uint32_t now = records + 1;
  const unsigned char count[4] = {static_cast<unsigned char>(now), static_cast<unsigned char>(now >> 8),
                                  static_cast<unsigned char>(now >> 16), static_cast<unsigned char>(now >> 24)};
  done = done && ::pwrite(fd, count, sizeof count, 4) == static_cast<ssize_t>(sizeof count);
  ::close(fd);
  for (const auto& [column, value] : numbers) done = done && WriteNumberInPlace(dbf, now, column, value);
  return done;
}

class ForeignChange {
 public:
  // folder: ends with "/".
  explicit ForeignChange(std::string folder) : folder_(std::move(folder)), start_(FolderTableFiles(folder_)) {}

  // Opens each table of the folder and chooses each tag (the first run
  // over the folder as the caller's work left it, each later one over the
  // folder put back as it stood then, written over in place, so checked
  // once), makes change (table: the file it changes, "DELIVERY.DBF"), and
  // runs command over it and over the same rows with table's index built
  // again, judging it as described above; what is wrong is added as test
  // failures naming what.
  // afterCommand: called once the command over the change ran (a lock the
  // change took let go).
  void Run(const std::string& what, const std::string& table, const std::function<bool()>& change,
           const SweptCommand& command, const std::function<void()>& afterCommand = {}) {
    SCOPED_TRACE(what);
    if (ran_) RestoreTableFiles(folder_, start_);
    ran_ = true;
    ASSERT_TRUE(SettleTags()) << "a tag of the folder read as damaged before the change";
    const uint64_t settled = xbase::TagCountsTaken();
    ASSERT_TRUE(SettleTags());
    ASSERT_EQ(xbase::TagCountsTaken(), settled) << "the tags found whole are trusted by the next opening";
    ASSERT_TRUE(change()) << "the change could not be made";
    const std::map<std::string, std::string> changed = FolderTableFiles(folder_);
    const LiveTableRows before = LiveRows(folder_);
    // What the user is told: a failed read left standing behind the
    // command, told to no one, is no refusal.
    const CommandTold told = RunCommand([&command] {
      SweepOutcome out = command();
      xbase::ClearReadFailures();
      return out;
    });
    if (afterCommand) afterCommand();
    const LiveTableRows after = LiveRows(folder_);

    RestoreTableFiles(folder_, changed);
    {
      xbase::Table t;
      ASSERT_TRUE(t.open(os::FindFileNoCase(folder_ + table), {.shared = false}).ok()) << table;
      ASSERT_TRUE(t.reindex().ok()) << table;
    }
    const CommandTold sound = RunCommand(command);
    const LiveTableRows soundRows = LiveRows(folder_);
    EXPECT_EQ(sound.refusal.find(" Could Not Be Read"), std::string::npos)
        << "refused with the index built again from the rows: " << sound.refusal;
    const std::string name = runtime::Upper(std::filesystem::path(table).stem().string());
    const bool asTheRowsGive =
        told.result == sound.result && told.refusal == sound.refusal && RowDifferences(soundRows, after).empty();
    const bool refusedByName = !told.refusal.empty() && told.refusal != sound.refusal &&
                               told.refusal.find("File : " + name + " ") != std::string::npos;
    if (refusedByName) {
      EXPECT_EQ(RowDifferences(before, after), "") << "refused (" << told.refusal << ") but written";
    } else {
      EXPECT_TRUE(asTheRowsGive) << "neither refused naming " << name << " nor what the rows give:\n"
                                 << "  given:    " << told.result << " / " << told.refusal << "\n"
                                 << "  the rows: " << sound.result << " / " << sound.refusal << "\n"
                                 << "  tables written otherwise: " << RowDifferences(soundRows, after);
    }
    RestoreTableFiles(folder_, start_);
    xbase::ClearReadFailures();
  }

 private:
  // Every table of the folder opened and each of its tags chosen, as any
  // workstation's reading does; false when one read as damaged.
  bool SettleTags() const {
    xbase::ClearReadFailures();
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      if (runtime::Upper(e.path().extension().string()) != ".DBF") continue;
      xbase::Table t;
      if (!t.open(e.path().string()).ok()) return false;
      for (int i = 1; i <= t.orderCount(); ++i)
        if (!t.setOrder(i)) return false;
    }
    const bool whole = !xbase::CommandReadFailure();
    xbase::ClearReadFailures();
    return whole;
  }

  std::string folder_;
  std::map<std::string, std::string> start_;
  bool ran_ = false;
};

}  // namespace glass_testing
