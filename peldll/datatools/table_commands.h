#pragma once
// The bulk table commands of the data file browser, without a window. A
// condition is a typed predicate: a field, an operator and a value that is
// converted to the field's type before anything runs, and compared in code,
// never parsed as an expression (so a typed "x .or. .T." is a text to
// compare, or refused for a field that is not text).
//
// Every command that changes the table needs the Utilities right (the
// caller says whether the user holds it), takes the whole-file lock first
// (a record held elsewhere refuses the command with the lock's own
// message, and nothing changes), writes a log line naming the user, and
// reports its real outcome. Each decides every write first, every value
// checked against its column (one that does not fit refuses the command
// before anything is written, naming the row), and then makes them in one
// change: a kill or a failure part way leaves the table as it was. A stop
// asked through the step makes what was decided before it, as one change.
// Records are walked in record-number order, so
// a written key field cannot make the walk miss or repeat a record; records
// hidden by the browser's deleted-records choice are passed over.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/status/status.h"
#include "platform/xbase/table.h"

namespace peldll {

// Operator codes, as the composer offers them.
enum Operand { kIsEqual = 1, kIsLess, kIsGreater, kIsLessOrEqual, kIsGreaterOrEqual, kNotEqual, kContains };
// "Is Equal To" ...; empty for a code not known.
std::string OperandCaption(int op);

// A typed value for a field: the text as typed, converted to the field's
// type. kInvalidArgument names the field when the text is not of that type.
platform::Status TypedValue(const xbase::FieldSpec& field, const std::string& typed, runtime::Value* out);

struct Condition {
  std::string field;
  int op = kIsEqual;
  std::string value;  // as typed
};

// Whether the current record satisfies c, whose value was converted with
// TypedValue. Text: "equal" is "begins with" (the blanks that fill a field
// do not count), Contains: the value occurs in the field.
bool Holds(xbase::Table& t, int fieldPos, int op, const runtime::Value& value);

enum CommandCode {
  kDeleteFor = 1,
  kAppendFrom = 2,
  kReplaceValueFor = 3,
  kReplaceWithField = 4,
  kReplaceValue = 5,
  kReplaceFieldPlus = 6,
  kReplaceFieldFor = 7,
  kReplaceStrings = 8,
  kRecallFor = 9,
  kRecallAll = 10,
  kCopyFrom = 11,
  // The browser's own buttons, run the same way.
  kPack = 12,
  kZap = 13,
};

// A command and its parameters, by code:
// 1 {field, op, value}; 2 and 11 {file}; 3 {target, value, field, op, value};
// 4 {target, source}; 5 {target, value}; 6 {target, source, value};
// 7 {target, source, field, op, value}; 8 {field, search, replacement};
// 9 {field, op, value}; 10, 12, 13 {}.
struct TableCommand {
  int code = 0;
  std::vector<std::string> params;
};

// The text the Command box shows.
std::string CommandText(const TableCommand& c);

struct CommandContext {
  bool mayChange = false;  // the user holds the Utilities right (and may change this table)
  std::string user;        // for the log line
  // Called once a record (position, count); false stops the command.
  std::function<bool(int, int)> step;
  std::string refusal = {};  // what a user who may not change is told; empty: "Access Denied"
  // Columns no command may name, and whose table no command copies records
  // into (a password's hash, a protected secret).
  std::vector<std::string> sealed = {};
};

// The field names among a command's parameters, by its code.
std::vector<std::string> FieldsNamed(const TableCommand& c);
// True when name is one of sealed, in any letter case.
bool IsSealed(const std::vector<std::string>& sealed, std::string_view name);

struct CommandResult {
  bool ok = false;
  int changed = 0;
  bool stopped = false;
  std::string message;  // what the user is told, in the system's words
};

CommandResult RunTableCommand(xbase::Table& t, const TableCommand& c, const CommandContext& context);

// "Remove Memo": each record of recnos rewritten into a fresh record (its
// memos into new blocks) and the original marked deleted, under the file
// lock taken first, all in one change: a failure or a kill part way leaves
// every record as it was, so no record is ever doubled.
CommandResult RemoveMemos(xbase::Table& t, const std::vector<uint32_t>& recnos, const CommandContext& context);

}  // namespace peldll
