#pragma once
// Every failed read a command can meet, tried: the command run once on the
// sound folder, then again from the same folder with each table it opened
// made unreadable in turn (as though another workstation held it
// exclusively) and moved out of the folder in turn (a table the folder may
// lack until its first use then reads as empty; its absence must give the
// sound run's result), and each tag of those tables damaged each way the
// setup tool's check names, or lacking one entry where it holds a key for
// every record (no FOR condition, not unique). Each run passes only when the command was refused in
// words naming a table with the folder's table files as they were before
// it, or gave the sound run's result with the files as the sound run left
// them. The files are compared by their live rows' values, in file order:
// a change refused and put back may leave other index pages, new memo
// blocks or a deleted blank row where it appended, and still hold what
// was there.
//
// The runs of one command are many (one a table, four a tag), so a run of
// the tests takes a slice of them: the variants in a fixed order, every
// stride-th from an offset the day gives (GLASS_SWEEP_DAY overrides the
// day), the stride such that a slice is at most the budget. Over stride
// days every variant of every command has run; set GLASS_SWEEP_ALL=1 to run
// them all at once. A failing case prints its variant and the day to run it
// again.
// REQUIRES: between runs no object of this process holds a table of the
// folder open (a damage is written into the index file).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_hook.h"
#include "tests/support/damaged_index.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/missing_table.h"

namespace glass_testing {

// What a command showed: its result as text (rows, figures; empty for one
// that shows none) and the refusal it returned itself, if any (a report's
// refused).
struct SweepOutcome {
  std::string result;
  std::string refused;
};
using SweptCommand = std::function<SweepOutcome()>;

// What a command told as it ran: its result, and the refusal it gave in
// words (empty: none).
struct CommandTold {
  std::string result, refusal;
};

// The command as a user's action runs it, with what it told gathered.
inline CommandTold RunCommand(const SweptCommand& command) {
  class Gather : public pel2dll::MessageSink {
   public:
    explicit Gather(pel2dll::MessageSink& next) : next_(next) {}
    int ShowMessage(pel2dll::MessageKind kind, std::string_view caption, std::string_view text) override {
      texts.emplace_back(text);
      return next_.ShowMessage(kind, caption, text);
    }
    bool AskDecision(std::string_view caption, std::string_view text, std::string_view first,
                     std::string_view second) override {
      return next_.AskDecision(caption, text, first, second);
    }
    std::vector<std::string> texts;

   private:
    pel2dll::MessageSink& next_;
  };
  pel2dll::MessageSink& next = pel2dll::CurrentMessageSink();
  Gather gather(next);
  pel2dll::SetMessageSink(&gather);
  CommandTold told;
  {
    const xbase::CommandStart command_start;
    const SweepOutcome out = command();
    told.result = out.result;
    // What refused it: its own word, the run's door (a report's window
    // tells what stands in place of its rows), or a box it showed.
    told.refusal = out.refused.empty() ? pel3dll::ReadFailureText() : out.refused;
    for (auto t = gather.texts.rbegin(); told.refusal.empty() && t != gather.texts.rend(); ++t)
      if (t->find("File : ") != std::string::npos) told.refusal = *t;
    // Any other word it told, for the failure to show.
    if (told.refusal.empty() && !gather.texts.empty()) told.refusal = gather.texts.back();
  }
  pel2dll::SetMessageSink(&next);
  return told;
}

// Puts the folder's table files back as files holds them, written over in
// place, and removes any made since.
inline void RestoreTableFiles(const std::string& folder, const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) std::ofstream(folder + name, std::ios::binary | std::ios::trunc) << bytes;
  for (const auto& [name, bytes] : FolderTableFiles(folder))
    if (files.count(name) == 0) std::filesystem::remove(folder + name);
}

// Each table's live rows by their values, in the order of the file.
using LiveTableRows = std::map<std::string, std::vector<std::string>>;
inline LiveTableRows LiveRows(const std::string& folder) {
  LiveTableRows rows = FolderRows(folder);
  for (auto& [name, list] : rows) std::erase_if(list, [](const std::string& row) { return row.rfind('*', 0) == 0; });
  xbase::ClearReadFailures();
  return rows;
}

// The tables whose live rows differ.
inline std::string RowDifferences(const LiveTableRows& want, const LiveTableRows& have) {
  std::string out;
  for (const auto& [name, list] : have) {
    const auto w = want.find(name);
    if (w == want.end() || w->second != list) out += name + " ";
  }
  for (const auto& [name, list] : want)
    if (have.count(name) == 0) out += name + " (gone) ";
  return out;
}

class FailedReadSweep {
 public:
  // budget: the most variants of a command one run of the tests takes.
  explicit FailedReadSweep(std::string folder, size_t budget = 16) : folder_(std::move(folder)), budget_(budget) {
    if (const char* all = std::getenv("GLASS_SWEEP_ALL"); all != nullptr && std::string_view(all) == "1") budget_ = 0;
    const char* day = std::getenv("GLASS_SWEEP_DAY");
    day_ = day != nullptr ? std::strtoull(day, nullptr, 10)
                          : static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::hours>(
                                                                std::chrono::system_clock::now().time_since_epoch())
                                                                .count() /
                                                            24);
  }

  // Runs command as described above; what is wrong is added as test
  // failures, each naming the command and the variant. Returns how many
  // variants ran.
  size_t Run(const std::string& what, const SweptCommand& command) {
    const std::map<std::string, std::string> before = FolderTableFiles(folder_);
    std::set<std::string> opened;
    xbase::SetOpenHook([&opened](const std::string& path) {
      opened.insert(runtime::Upper(std::filesystem::path(path).filename().string()));
      return xbase::Status::Ok();
    });
    CommandTold sound = RunCommand(command);
    xbase::SetOpenHook({});
    EXPECT_TRUE(sound.refusal.empty()) << what << ": refused on the sound folder: " << sound.refusal;
    const Rows after = [&] {
      Rows rows = RowsNow();
      Restore(before);
      return rows;
    }();
    std::vector<Variant> variants;
    std::map<std::string, std::string> named;  // the folder's files by their names in capitals
    for (const auto& [name, bytes] : before) named[runtime::Upper(name)] = name;
    for (const std::string& upper : opened) {
      if (named.count(upper) == 0) continue;  // one the command made (a work table), or elsewhere
      const std::string& file = named[upper];
      variants.push_back({file, "", {}, false, ""});
      variants.push_back({file, "", {}, false, "", true});
      for (const auto& [cdx, tag, everyRecord] : TagsOf(file))
        for (const TagDamage d :
             {TagDamage::kRootPastTheEnd, TagDamage::kKeysOutOfOrder, TagDamage::kRecordPastTheTable,
              TagDamage::kKeyCountLowered, TagDamage::kEntryTakenOut})
          if (d != TagDamage::kEntryTakenOut || everyRecord) variants.push_back({file, tag, d, true, cdx});
    }
    const size_t stride = budget_ == 0 ? 1 : std::max<size_t>(1, (variants.size() + budget_ - 1) / budget_);
    size_t ran = 0;
    for (size_t i = 0; i < variants.size(); ++i) {
      if ((i + day_) % stride != 0) continue;
      const Variant& v = variants[i];
      Restore(before);
      const std::string name = v.damaged   ? v.file + "'s tag " + v.tag + " with " + TagDamageName(v.damage)
                               : v.missing ? v.file + " missing from the folder"
                                           : v.file + " held elsewhere";
      const std::string where =
          what + " with " + name + " (variant " + std::to_string(i) + ", GLASS_SWEEP_DAY=" + std::to_string(day_) + ")";
      CommandTold told;
      Rows start = RowsNow();
      Rows soundRows = after;
      if (v.damaged) {
        if (!DamageTag(folder_ + v.cdx, v.tag, v.damage, Records(v.file))) continue;  // too few keys for it
        told = RunCommand(command);
      } else if (v.missing) {
        // The table's files (its index and memo too) are put back by the
        // next variant's restoring of the folder.
        const MissingTable gone(folder_, v.file);
        start.erase(v.file);
        soundRows.erase(v.file);
        told = RunCommand(command);
      } else {
        const std::string held = runtime::Upper(v.file);
        xbase::SetOpenHook([held](const std::string& path) {
          if (runtime::Upper(std::filesystem::path(path).filename().string()) != held) return xbase::Status::Ok();
          return xbase::Status(xbase::Code::kLocked, "\"" + path + "\" is open exclusively elsewhere");
        });
        told = RunCommand(command);
        xbase::SetOpenHook({});
      }
      ++ran;
      Rows now = RowsNow();
      // A table the folder may lack, made by the command's first use of it.
      if (v.missing) now.erase(v.file);
      if (!told.refusal.empty()) {
        EXPECT_TRUE(NamesATable(told.refusal, named)) << where << ": refused naming no table: " << told.refusal;
        EXPECT_EQ(Differences(start, now), "") << where << ": refused (" << told.refusal << ") but written";
      } else {
        EXPECT_EQ(told.result, sound.result) << where << ": neither refused nor the sound folder's result";
        EXPECT_EQ(Differences(soundRows, now), "") << where << ": neither refused nor written as on the sound folder";
      }
    }
    Restore(before);
    xbase::ClearReadFailures();
    std::printf("%s: %zu of %zu variants run (one in %zu)\n", what.c_str(), ran, variants.size(), stride);
    return ran;
  }

 private:
  struct Variant {
    std::string file, tag;
    TagDamage damage{};
    bool damaged = false;
    std::string cdx;
    bool missing = false;
  };

  // The tags of a table's open index files, with each file's name in the
  // folder, and whether the tag holds a key for every record (no FOR
  // condition, not unique: the engine knows one lacking an entry).
  std::vector<std::tuple<std::string, std::string, bool>> TagsOf(const std::string& file) const {
    std::vector<std::tuple<std::string, std::string, bool>> tags;
    xbase::Table t;
    if (!t.open(folder_ + file, {.readOnly = true}).ok()) return tags;
    for (int i = 1; i <= t.orderCount(); ++i) {
      const xbase::TagSpec& tag = t.orderInfo(i).tag;
      tags.emplace_back(std::filesystem::path(t.orderInfo(i).file).filename().string(), tag.name,
                        runtime::AllTrim(tag.condition).empty() && !tag.unique);
    }
    return tags;
  }
  uint32_t Records(const std::string& file) const {
    xbase::Table t;
    if (!t.open(folder_ + file, {.readOnly = true, .structuralIndex = false}).ok()) return 0;
    return t.recCount();
  }
  void Restore(const std::map<std::string, std::string>& files) const { RestoreTableFiles(folder_, files); }
  // A refusal names a table as the system's words do: "File : NAME ..."
  // (a table not open, a read that failed) or "NAME - ..." (a commit the
  // engine refused, a lock).
  static bool NamesATable(const std::string& text, const std::map<std::string, std::string>& named) {
    if (text.find("File : ") != std::string::npos) return true;
    for (const auto& [upper, file] : named)
      if (text.rfind(std::filesystem::path(upper).stem().string() + " - ", 0) == 0) return true;
    return false;
  }

  using Rows = LiveTableRows;
  Rows RowsNow() const { return LiveRows(folder_); }
  static std::string Differences(const Rows& want, const Rows& have) { return RowDifferences(want, have); }

  std::string folder_;
  size_t budget_;
  unsigned long long day_ = 0;
};

}  // namespace glass_testing
