#pragma once
// What the interoperability tests share: running a peer program, the
// canonical dump of a table (as tests/platform/xbase/interop_dbf_dump.py
// prints it), and the peers' availability.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/xbase/table.h"

namespace xbase::interop {

struct RunResult {
  int exitCode = -1;  // -1 when the program could not be started or was killed
  std::string out;
  std::string err;
};

// Runs argv[0] (a full path) with the arguments, without a shell; stdout and
// stderr are captured whole.
RunResult Run(const std::vector<std::string>& argv);

// The peers, or why they cannot run (empty when they can).
std::string PythonDbfMissing();
std::string PerlXbaseMissing();

// Full path of a peer script beside these tests.
std::string Script(std::string_view name);

// Bytes outside printable ASCII, and the backslash, as \xHH.
std::string Escape(std::string_view utf8);

// The table in the canonical dump form, read through our engine in natural
// order with deleted rows shown. The table's position is lost.
std::string Dump(Table& t);

// The lines of a text (without their line ends).
std::vector<std::string> Lines(std::string_view text);

// One row of the sample tables our engine writes for the peers.
struct SampleRow {
  std::string name;   // ASCII and upper-case accented letters, so UPPER() is plain ASCII work
  std::string city;   // any Windows-1252 letters
  int code = 0;       // fits N(6,0), negative ones included
  double bal = 0;     // whole cents, fits N(12,2)
  runtime::Date dat;  // blank now and then
  bool flag = false;
  std::string notes;  // empty, short, exactly one block, many blocks; CR LF; accented letters
  bool deleted = false;
};

// count rows, the same for the same seed.
std::vector<SampleRow> SampleRows(int count, unsigned seed);

// NAME C(20), CITY C(15), CODE N(6), BAL N(12,2), DAT D, FLAG L, NOTES M
// (without NOTES when !memo) and, when tags, a structural CDX with
//   NAME    UPPER(NAME)
//   CODEDAT STR(CODE,6)+DTOS(DAT)
//   BALDESC BAL, descending
//   FLAGDAT DAT FOR FLAG
TableSpec SampleSpec(bool memo, bool tags);

// Appends rows to the open table t and writes every field the table has;
// deleted rows are marked. Returns an empty text, or what failed.
std::string AppendRows(Table& t, const std::vector<SampleRow>& rows);
// Writes row's fields into the current record of t (locked by the caller).
std::string PutRow(Table& t, const SampleRow& row);

// The canonical dump that a table of spec holding rows must give.
std::string ExpectedDump(const TableSpec& spec, const std::vector<SampleRow>& rows);

}  // namespace xbase::interop
