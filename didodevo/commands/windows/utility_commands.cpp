/*
 * Offers repair and import jobs to users with the Utilities right, each behind a question that
 * states what will change. A command runs its worker without writing to get those numbers, and a
 * second time with writing after a Yes. Most of the workers report each step to a progress dialog,
 * whose answer goes back to them as the sign to go on or stop; the duplicate code fix runs in one
 * call with no dialog. done is set only after a writing run that ended without an error status, so
 * a caller can tell it from a refusal or a No.
 */
#include "didodevo/commands/windows/utility_commands.h"

#include <algorithm>

#include "didodevo/commands/counts_text.h"
#include "didodevo/commands/windows/command_rights.h"
#include "didodevo/commands/windows/workstation_settings.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/progress.h"

namespace didodevo::commands {

namespace {

// Gives an empty string for an empty list, and "A, B" for A and B.
std::string Joined(const std::vector<std::string>& items) {
  std::string s;
  for (const std::string& i : items) s += (s.empty() ? "" : ", ") + i;
  return s;
}

}  // namespace

RepairAnswer FixNonDelivered(QWidget* owner, runtime::Date today) {
  RepairAnswer a;
  if (!RightOrSay(didodevo::rights::kUtilities, "Utilities")) return a;
  // Both runs and the cut-off text use the same today, so the date in the question is the one the
  // run works with, even if midnight passes while it is open.
  const RepairCounts plan = FixNonDeliveredItems(today, false);
  const std::string cutoff = runtime::DTOC(NonDeliveredCutOff(today));
  const std::string question = Count(plan.items, "item", "items") + " of " + Count(plan.orders, "order", "orders") +
                               " not delivered by " + cutoff + " will be marked delivered on " + cutoff + ", with " +
                               Count(plan.services, "service", "services") + ". Continue?";
  // A No returns the answer as it was made: done not set, nothing told.
  if (!pel2dll::CurrentMessageSink().AskDecision("Fix Non-Delivered Items", question, "Yes", "No")) return a;
  {
    // The range is the number of orders walked, one step each.
    peldll::Progress progress(owner, 1, static_cast<int>(std::max<size_t>(plan.walked, 1)), "Fix Non-Delivered Items");
    progress.Show();
    // The worker stops when Advance returns false, and the counts it returns then cover the part
    // it did.
    a.counts = FixNonDeliveredItems(today, true, [&] { return progress.Advance(); });
  }
  a.done = true;
  // Built from the writing run's counts, not the plan's, as orders may have changed or been held
  // since the question.
  a.told = std::string(a.counts.stopped ? "Stopped: " : "") + Count(a.counts.items, "item", "items") +
           " marked delivered, with " + Count(a.counts.services, "service", "services") + ".";
  if (!a.counts.held.empty())
    a.told += "\nIn use on another workstation, left as they were: " + Joined(a.counts.held) + ".";
  pel2dll::InfoMessage(a.told);
  return a;
}

RepairAnswer FixItemServices(QWidget* owner) {
  RepairAnswer a;
  if (!RightOrSay(didodevo::rights::kUtilities, "Utilities")) return a;
  // walked serves twice: as the total in the question and as the length of the progress range
  // below.
  const RepairCounts plan = DeleteUnattachedServices(false);
  const std::string question = std::to_string(plan.services) + " of " + std::to_string(plan.walked) +
                               " item services belong to no item and will be deleted. Continue?";
  if (!pel2dll::CurrentMessageSink().AskDecision("Fix Item Services", question, "Yes", "No")) return a;
  {
    peldll::Progress progress(owner, 1, static_cast<int>(std::max<size_t>(plan.walked, 1)), "Fix Item Services");
    progress.Show();
    a.counts = DeleteUnattachedServices(true, [&] { return progress.Advance(); });
  }
  // Set for a stopped run and for one with held records too; the text tells these cases apart.
  a.done = true;
  a.told = std::string(a.counts.stopped ? "Stopped: " : "") +
           Count(a.counts.services, "item service", "item services") + " deleted.";
  if (!a.counts.held.empty())
    a.told += "\nIn use on another workstation, left as they were: " + Joined(a.counts.held) + ".";
  pel2dll::InfoMessage(a.told);
  return a;
}

DuplicateAnswer FixDuplicateStockItem() {
  DuplicateAnswer a;
  if (!RightOrSay(didodevo::rights::kUtilities, "Utilities")) return a;
  const DuplicateFix plan = FixDuplicateItemCodes(false);
  // With no shared code there is nothing to ask, so the command ends here with done not set.
  if (!plan.status.ok() || plan.codes == 0) {
    a.told = plan.status.ok() ? "No Two Stock Sizes Share An Item Code - Nothing Changed" : plan.status.message();
    pel2dll::InfoMessage(a.told);
    return a;
  }
  std::string question =
      Count(plan.codes, "item code is", "item codes are") + " shared: " + Count(plan.recoded, "size", "sizes") +
      " will get a new code and " +
      Count(plan.references, "ledger, movement, order or purchase row", "ledger, movement, order and purchase rows") +
      " will follow";
  // Such a row names a product that has two of the sizes sharing the code, so the product does not
  // tell which of them is meant. The user is told before agreeing, because these rows stay as they
  // are.
  if (plan.unsure != 0) {
    question += "; " + Count(plan.unsure, "row names", "rows name") +
                " a product with two of the sizes and will keep the shared code";
  }
  question += ". Confirm Fix?";
  if (!pel2dll::CurrentMessageSink().AskDecision("Fix Duplicate Stock Item", question, "Yes", "No")) return a;
  // No advance function is passed, so the user can't stop the fix once it has begun.
  a.fix = FixDuplicateItemCodes(true);
  if (!a.fix.status.ok()) {
    a.told = a.fix.status.message();
    pel2dll::WarningMessage(a.told);
    return a;
  }
  a.done = true;
  a.told = Count(a.fix.recoded, "size", "sizes") + " given a new item code, " + Count(a.fix.references, "row", "rows") +
           " moved with them.";
  pel2dll::InfoMessage(a.told);
  return a;
}

ImportAnswer ImportRefs(QWidget* owner, ImportKind kind) {
  ImportAnswer a;
  if (!RightOrSay(didodevo::rights::kUtilities, "Utilities")) return a;
  const char* caption = kind == ImportKind::kStock      ? "Import Stock References"
                        : kind == ImportKind::kServices ? "Import Service References"
                                                        : "Import Item Codes";
  // Read once and passed to both runs, so the import takes its data from the folder named in the
  // question. An empty value is treated as not set and ends the command before any table is looked
  // at.
  const std::string source = WorkstationValue("ImportSource");
  if (source.empty()) {
    a.told = std::string("The Import Source Folder Is Not Set - Give It In ImportSource= Of ") + kWorkstationFile;
    pel2dll::WarningMessage(a.told);
    return a;
  }
  // The trial run also brings out a failing source or table before the user is asked anything.
  const ImportCounts plan = ImportReferences(kind, source, false);
  if (!plan.status.ok()) {
    a.told = plan.status.message();
    pel2dll::WarningMessage(a.told);
    return a;
  }
  std::string question;
  // Only the item code import speaks of added sizes; the other kinds are described by changed
  // references alone, here and in the report.
  if (kind == ImportKind::kItemCodes) {
    question = Count(plan.added, "size", "sizes") + " of " + std::to_string(plan.walked) +
               " will be added with new item codes and " + Count(plan.changed, "size", "sizes") +
               " will take a new reference from " + source + ".";
  } else {
    question = Count(plan.changed, kind == ImportKind::kStock ? "stock item" : "service",
                     kind == ImportKind::kStock ? "stock items" : "services") +
               " of " + std::to_string(plan.walked) + " will take a new reference from " + source + ".";
  }
  if (!pel2dll::CurrentMessageSink().AskDecision(caption, question + " Confirm Import?", "Yes", "No")) return a;
  {
    const char* title = kind == ImportKind::kStock      ? "Import Stock Ref"
                        : kind == ImportKind::kServices ? "Import Service Ref"
                                                        : "Import Item Codes";
    // The range comes from the trial run's walked count, with 1 as the least, so that an empty
    // import still has a valid range.
    peldll::Progress progress(owner, 1, static_cast<int>(std::max<size_t>(plan.walked, 1)), title);
    progress.Show();
    a.counts = ImportReferences(kind, source, true, [&] { return progress.Advance(); });
  }
  if (!a.counts.status.ok()) {
    // Added to every failure, so this text depends on a failed import leaving the tables as they
    // were.
    a.told = a.counts.status.message() + " - Nothing Changed";
    pel2dll::WarningMessage(a.told);
    return a;
  }
  a.done = true;
  // A stopped import is reported as done, with the counts reached so far after "Stopped: ".
  a.told = std::string(a.counts.stopped ? "Stopped: " : "") + Count(a.counts.changed, "reference", "references") +
           " imported" +
           (kind == ImportKind::kItemCodes ? ", " + Count(a.counts.added, "size", "sizes") + " added" : "") + ".";
  pel2dll::InfoMessage(a.told);
  return a;
}

}  // namespace didodevo::commands
