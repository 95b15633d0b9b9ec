#pragma once
// The one reader of delimited text (comma-separated files other programs
// write) for every import.
//
// Lines end at CR LF, LF or CR alone. Each line is split as
// SplitDelimitedLine splits it (a doubled quote inside a quoted value is one
// quote). A line of blanks gives no row. Reading stops at an end-of-file
// byte (0x1A) that only line ends or further such bytes follow (an old DOS
// file's last byte).
//
// The encoding is known before a value is read: a file that starts with the
// UTF-8 byte order mark, or is valid UTF-8 throughout, is UTF-8; any other is
// in the table's code page. Values come out as UTF-8, the program's text, for
// the engine to store in the table's code page.
//
// Refused, naming the line ("Line <n>: ..."), with no rows: a NUL byte, a
// quoted value never closed, an end-of-file byte before the end of the file,
// text after a UTF-8 byte order mark that is not UTF-8, and a last line
// without its line end that holds fewer values than the first line (a file
// cut short as it was written).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/codepage.h"
#include "platform/xbase/status.h"

namespace xbase {

struct DelimitedRow {
  int line = 0;  // the file's line, from 1
  std::vector<std::string> values;
};

struct DelimitedText {
  std::vector<DelimitedRow> rows;
  std::string problem;  // "Line <n>: ..." when refused; rows are then empty
  bool utf8 = false;    // read as UTF-8 (else in the code page given)
  bool ok() const { return problem.empty(); }
};

// bytes: the whole file; cp: the code page of text that is not UTF-8.
DelimitedText ReadDelimitedText(std::string_view bytes, CodePage cp);

// The same rows handed to each in turn, none kept (a large file's rows need
// no room of their own): the problem of a refused file ("Line <n>: ..."),
// else empty. A problem of the encoding, a NUL or a stray end-of-file byte
// is found before the first row; a quote never closed or a last line cut
// short only where it stands, after the rows before it, so a caller that
// writes rows reads the file through once to check it first. each returns
// false to stop. utf8, when given, tells whether it was read as UTF-8.
std::string ForEachDelimitedRow(std::string_view bytes, CodePage cp, const std::function<bool(DelimitedRow&&)>& each,
                                bool* utf8 = nullptr);

// The bytes of the file at path; kNotFound when it cannot be opened.
Status ReadDelimitedBytes(const std::string& path, std::string* bytes);

}  // namespace xbase
