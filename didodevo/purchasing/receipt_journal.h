#pragma once
// The journal that makes a receipt whole or nothing across a crash. Before
// the first write of a receipt the records it may change (the item, its
// stock size and stock item, the size's ledger rows) are written with their
// values, and the record counts of the files it appends to, into a file of
// the data folder named after the process; the file goes once the receipt
// is committed or restored. A journal whose process is gone is rolled back
// by the next receipt on any workstation: every record gets its values
// back and the rows appended for that item are deleted.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/xbase/data_server.h"

namespace didodevo {

class ReceiptJournal {
 public:
  ReceiptJournal();
  ~ReceiptJournal();  // removes the file
  ReceiptJournal(const ReceiptJournal&) = delete;
  ReceiptJournal& operator=(const ReceiptJournal&) = delete;

  // The record's values now, under name (one of the receipt's tables).
  void Keep(const std::string& name, xbase::DataServer& table, uint32_t rec);
  // The file's record count now: rows past it whose key field holds key
  // were appended by the receipt.
  void KeepCount(const std::string& name, xbase::DataServer& table, const std::string& keyField, double key);
  // Writes the journal to the data folder (flushed to disk); false when it
  // cannot be written, and then nothing may be changed.
  bool Write();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Rolls back the journal of every receipt whose process is gone; true when
// none is left.
bool RecoverInterruptedReceipts();

}  // namespace didodevo
