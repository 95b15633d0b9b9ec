#pragma once
// WorkTableGuard: one print of a report work table at a time over one
// report data folder. Several workstations may name the same report data
// folder; the work table is emptied and filled under an exclusive open, but
// the report kit reads it again after that open is closed, and another
// workstation's print could empty and refill it in between. The guard
// holds a lock on "<work table>.use" beside the table from before the table
// is emptied until the print is done, so a second print of the same report
// waits for nobody and is refused instead.
#include <string>

namespace peldll {

class WorkTableGuard {
 public:
  // fileName: the work table's file ("Repsales.dbf"), in the report data
  // folder in force. held() tells whether this print may go on.
  explicit WorkTableGuard(const std::string& fileName);
  // The same lock beside fileName in folder (ending in a separator), such
  // as the data folder for a turn every workstation of it shares.
  WorkTableGuard(const std::string& folder, const std::string& fileName);
  ~WorkTableGuard();
  WorkTableGuard(const WorkTableGuard&) = delete;
  WorkTableGuard& operator=(const WorkTableGuard&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace peldll
