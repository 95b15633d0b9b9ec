#pragma once
// What a table file holds, measured without opening it as a table: the
// record count its header states, the whole records the file holds, and
// the bytes of a last record cut short. The engine reads a file cut short
// as its whole records, so a settings table whose one record was torn
// looks empty to it; the repair and start-up tell the two apart here.
#include <cstdint>
#include <string>

#include "platform/xbase/dbf_header.h"
#include "platform/xbase/status.h"

namespace peldll {

struct TableSurvey {
  xbase::DbfHeader header;  // fields, lengths, the stated count
  uint64_t fileSize = 0;
  uint32_t held = 0;    // whole records in the file
  std::string partial;  // the bytes of a record cut short after them (no end-of-file byte)

  uint32_t stated() const { return header.recordCount; }
  // The file ends inside a record the header counts.
  bool tornLast() const { return !partial.empty() && stated() == held + 1; }
  // The header counts records the file does not hold (a torn last one aside).
  bool countsMissing() const { return stated() > held && !tornLast(); }
};

// Reads path's header and measures the file. kCorrupt (from the header
// parser) for a file too short for its header or with a damaged one.
xbase::Status SurveyTable(const std::string& path, TableSurvey* out);

}  // namespace peldll
