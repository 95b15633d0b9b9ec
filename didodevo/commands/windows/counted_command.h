#pragma once
// The steps of a whole-table command that counts before it writes: the
// module's right, a counting pass, the question with its numbers, the run
// under a progress whose Abort stops after the current record, and what it
// changed told. A table that cannot be opened, locked or written is told
// with " - Nothing Changed".
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "didodevo/commands/windows/command_rights.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/app/progress.h"
#include "peldll/tables/table_object.h"

namespace didodevo::commands {

// A whole-file run commits what it holds (a checkpoint of its change) once
// it holds this many records, so that its memory does not grow with the
// table; the file stays held to the end.
inline constexpr size_t kRecordsPerCheckpoint = 256;

template <class Counts>
struct CommandAnswer {
  bool done = false;
  Counts counts;
  std::string told;  // the last message shown
};

// Counts has status, walked and stopped. run(write, advance) counts (write
// false) or writes; question and told word the numbers.
template <class Counts>
CommandAnswer<Counts> RunCountedCommand(QWidget* owner, int64_t right, std::string_view module,
                                        const std::string& title, const std::string& caption,
                                        const std::function<Counts(bool, const std::function<bool()>&)>& run,
                                        const std::function<std::string(const Counts&)>& question,
                                        const std::function<std::string(const Counts&)>& told) {
  CommandAnswer<Counts> a;
  if (!RightOrSay(right, module)) return a;
  const Counts plan = run(false, {});
  if (!plan.status.ok()) {
    a.told = plan.status.message() + " - Nothing Changed";
    pel2dll::WarningMessage(a.told);
    return a;
  }
  if (!pel2dll::CurrentMessageSink().AskDecision(caption, question(plan), "Yes", "No")) return a;
  {
    peldll::Progress progress(owner, 1, static_cast<int>(std::max<size_t>(plan.walked, 1)), title);
    progress.Show();
    a.counts = run(true, [&] { return progress.Advance(); });
  }
  if (!a.counts.status.ok()) {
    // A run that checkpoints keeps what it committed before the failure.
    bool saved = false;
    if constexpr (requires { a.counts.saved; }) saved = a.counts.saved;
    a.told = a.counts.status.message() + (saved ? " - Saved Before It: " + told(a.counts) : " - Nothing Changed");
    pel2dll::WarningMessage(a.told);
    return a;
  }
  a.done = true;
  a.told = std::string(a.counts.stopped ? "Stopped: " : "") + told(a.counts);
  pel2dll::InfoMessage(a.told);
  return a;
}

// The start of a whole-table run over t: the table open and, when writing,
// its whole file held in change. False with status set (nothing held) when
// the table is not open or another workstation holds one of its records.
inline bool HoldForRun(peldll::TableObject& t, const std::string& name, bool write, pel3dll::ScopedChange& change,
                       xbase::Status& status) {
  if (!t.isOpen()) {
    status = xbase::Status::Error("The " + name + " Table Could Not Be Opened");
    return false;
  }
  if (write && !change.holdFile(t)) {
    status = change.failure();  // "in use", or the kept journal it waits on
    return false;
  }
  return true;
}

}  // namespace didodevo::commands
