#pragma once
// BRANCHDATA: the branches as the program holds them for a run, read once
// from BRANCH: one entry per record not deleted, in record order. The
// client menu numbers its per-branch lines by entry position, so positions
// stay the same for every caller while the object lives.
#include <string>
#include <utility>
#include <vector>

namespace didodevo {

struct BranchEntry {
  std::string name;        // BRANCHNAME trimmed
  std::string labelFile;   // SHOWLABEL: empty on an older file
  std::string ticketFile;  // SHOWTICKET
  bool useBranch = false;  // SHOWBRANCH
  double branchRef = 0;    // BRANCHREF
};

class BRANCHDATA {
 public:
  // Reads the branch table of the data folder; no entries when it is empty
  // or does not open.
  BRANCHDATA();
  // The entries as given (tests, and a caller that read them elsewhere).
  explicit BRANCHDATA(std::vector<BranchEntry> entries) : entries_(std::move(entries)) {}

  // Each looks the reference up first (SETPOINTER); empty text when no
  // entry has it.
  std::string GETLABELFILE(double branchRef);
  std::string GETCUTTINGTICKETFILE(double branchRef);
  std::string GETBRANCHNAME(double branchRef);
  // {name, branch reference} per entry, in entry order.
  std::vector<std::pair<std::string, double>> GETBRANCHARRAY() const;
  // The pointer := the 1-based position of the first entry with that
  // reference, or 0 when none has it.
  void SETPOINTER(double branchRef);
  int GETPOINTER() const { return pointer_; }
  int GETBRANCHCOUNT() const { return static_cast<int>(entries_.size()); }
  const std::vector<BranchEntry>& entries() const { return entries_; }

 private:
  const BranchEntry* AtPointer() const;

  std::vector<BranchEntry> entries_;
  int pointer_ = 0;
};

}  // namespace didodevo
