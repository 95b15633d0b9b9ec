/*
 * Runs maintenance commands on an open table, such as delete, replace, append, pack and empty, and
 * moves single records to fresh copies in RemoveMemos. A command is a code with text parameters.
 * RunTableCommand refuses it by right and by protected column, lets Prepare turn the parameters
 * into typed values, takes the file lock and walks the records. The walk only collects writes in a
 * Plan; Plan::write then makes them in one change, so a value that does not fit is found before
 * the table is touched. Pack and empty use the table's own calls instead.
 */
#include "peldll/datatools/table_commands.h"

#include <cctype>
#include <cstdlib>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pel3dll/scoped_change.h"
#include "peldll/datatools/structure_check.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/number_read.h"
#include "platform/xbase/field_codec.h"

namespace peldll {

using platform::Code;
using platform::Status;
using runtime::Value;

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
std::string RTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Gives -1, 0 or 1. Values of one kind compare as that kind, false before true; in any other
// pairing whatever is not text counts as an empty text, so nil and an empty text are equal. Texts
// compare byte by byte, letter case included.
int CompareValues(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) return a.number() < b.number() ? -1 : a.number() > b.number() ? 1 : 0;
  if (a.isDate() && b.isDate()) return a.date() < b.date() ? -1 : b.date() < a.date() ? 1 : 0;
  if (a.isLogic() && b.isLogic()) return static_cast<int>(a.logic()) - static_cast<int>(b.logic());
  const std::string x = a.isText() ? a.text() : std::string();
  const std::string y = b.isText() ? b.text() : std::string();
  return x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
}

std::string ValueText(const std::string& v) { return v; }

}  // namespace

std::string OperandCaption(int op) {
  switch (op) {
    case kIsEqual:
      return "Is Equal To";
    case kIsLess:
      return "Is Less Than";
    case kIsGreater:
      return "Is Greater Than";
    case kIsLessOrEqual:
      return "Is Less Than And Equal To";
    case kIsGreaterOrEqual:
      return "Is Greater Than And Equal To";
    case kNotEqual:
      return "Does Not Equal";
    case kContains:
      return "Contains";
    default:
      return "";
  }
}

Status TypedValue(const xbase::FieldSpec& field, const std::string& typed, Value* out) {
  const std::string t = Trim(typed);
  switch (field.type) {
    case 'N':
    case 'F': {
      // The system's one number reader: plain decimals only, so "0x10" or
      // "1e5" is refused rather than written as 16 or 100000 into every record.
      const runtime::NumberRead n = runtime::ReadNumber(t, {field.length, field.decimals});
      // Empty input is refused as no number, unlike the date and logic cases below, which take it
      // as a blank date and as false.
      if (t.empty() || (!n.ok && n.why == "is not a number"))
        return Status(Code::kInvalidArgument, "The Value For " + field.name + " Must Be A Number");
      if (!n.ok)
        return Status(Code::kInvalidArgument, "The Value For " + field.name + " Is Too Wide For Its Column (N " +
                                                  std::to_string(field.length) + "." + std::to_string(field.decimals) +
                                                  ")");
      *out = Value(n.value);
      return {};
    }
    case 'D': {
      runtime::Date d = runtime::CTOD(t);
      // A blank date is also what unreadable text gives, so only the typed text tells a date left
      // empty from one mistyped.
      if (d.isBlank() && !t.empty())
        return Status(Code::kInvalidArgument, "The Value For " + field.name + " Must Be A Date (dd/mm/yyyy)");
      *out = Value(d);
      return {};
    }
    case 'L': {
      const std::string u = Upper(t);
      if (u == "T" || u == ".T." || u == "TRUE" || u == "Y" || u == "YES") {
        *out = Value(true);
      } else if (u == "F" || u == ".F." || u == "FALSE" || u == "N" || u == "NO" || u.empty()) {
        *out = Value(false);
      } else {
        return Status(Code::kInvalidArgument, "The Value For " + field.name + " Must Be True Or False");
      }
      return {};
    }
    // Text is passed on as typed, spaces included; the trimmed copy serves the other types only.
    default:
      *out = Value(typed);
      return {};
  }
}

// Tests the record t stands on, so the caller must have moved there. Between two texts Is Equal To
// follows the xBase habit: the field need only begin with the given text, so Smith holds for
// Smithson, and Does Not Equal is the exact opposite. Trailing spaces of the given text do not
// count for these or for Contains. The order operators, and values that are not both text, go by
// CompareValues.
bool Holds(xbase::Table& t, int pos, int op, const Value& value) {
  const Value v = t.fieldGet(pos);
  if (v.isText() && value.isText()) {
    const std::string field = v.text();
    const std::string given = RTrim(value.text());
    // An empty given text begins every field: Is Equal To then holds for each text, while Contains
    // below holds for none.
    const bool begins = field.compare(0, given.size(), given) == 0;
    switch (op) {
      case kIsEqual:
        return begins;
      case kNotEqual:
        return !begins;
      case kContains:
        return !given.empty() && field.find(given) != std::string::npos;
      default:
        break;
    }
  }
  const int c = CompareValues(v, value);
  switch (op) {
    case kIsEqual:
      return c == 0;
    case kIsLess:
      return c < 0;
    case kIsGreater:
      return c > 0;
    case kIsLessOrEqual:
      return c <= 0;
    case kIsGreaterOrEqual:
      return c >= 0;
    case kNotEqual:
      return c != 0;
    default:
      return false;
  }
}

// Made from the raw parameters before Prepare has seen them, so the helper answers an empty text
// for one not given. PRICE, COST and 5 under kReplaceFieldPlus read "Replace All PRICE With COST +
// 5". A code without wording gives an empty text, and the log then shows its number.
std::string CommandText(const TableCommand& c) {
  const auto& a = c.params;
  auto at = [&a](size_t i) { return i < a.size() ? a[i] : std::string(); };
  auto op = [&](size_t i) { return OperandCaption(std::atoi(at(i).c_str())); };
  switch (c.code) {
    case kDeleteFor:
      return "Delete All For " + at(0) + " " + op(1) + " " + ValueText(at(2));
    case kAppendFrom:
      return "Append From " + at(0);
    case kReplaceValueFor:
      return "Replace All " + at(0) + " With " + at(1) + " For " + at(2) + " " + op(3) + " " + at(4);
    case kReplaceWithField:
      return "Replace All " + at(0) + " With " + at(1);
    case kReplaceValue:
      return "Replace All " + at(0) + " With " + at(1);
    case kReplaceFieldPlus:
      return "Replace All " + at(0) + " With " + at(1) + " + " + at(2);
    case kReplaceFieldFor:
      return "Replace All " + at(0) + " With " + at(1) + " For " + at(2) + " " + op(3) + " " + at(4);
    case kRecallAll:
      return "Recall All Deleted Records";
    case kCopyFrom:
      return "Copy (All) From " + at(0);
    case kPack:
      return "Pack";
    case kZap:
      return "Empty";
    default:
      return "";
  }
}

namespace {

// The parameters checked and converted before the lock is taken.
struct Prepared {
  // Field positions count from 1, and 0 stands for one the command does not use.
  int target = 0, source = 0, condField = 0, condOp = 0;
  Value value, condValue;
  std::string search, replacement, file;
};

// Names are trimmed before the lookup; a position of 0 or less means the table has no such field
// and must not be used to read or write one.
Status Field(xbase::Table& t, const std::string& name, int* pos) {
  *pos = t.fieldPos(Trim(name));
  if (*pos <= 0) return Status(Code::kInvalidArgument, "There Is No Field " + Trim(name) + " In This Table");
  return {};
}

// Fills p with what the parameters mean for this table, or says why they cannot be used; it
// changes no record. Each case that reads parameters calls need first, since indexing the vector
// checks nothing by itself.
Status Prepare(xbase::Table& t, const TableCommand& c, Prepared* p) {
  const auto& a = c.params;
  auto need = [&](size_t n) -> Status {
    if (a.size() < n) return Status(Code::kInvalidArgument, "The Command Is Not Complete");
    return {};
  };
  Status s;
  // A condition is three parameters in a row from the given index: field, operator code, value.
  // For kReplaceValueFor these are 2, 3 and 4, behind the target and its new value. The value is
  // read by the type of the condition's own field.
  auto condition = [&](size_t at) -> Status {
    if (Status e = Field(t, a[at], &p->condField); !e.ok()) return e;
    p->condOp = std::atoi(a[at + 1].c_str());
    if (p->condOp < kIsEqual || p->condOp > kContains) return Status(Code::kInvalidArgument, "Choose An Operator");
    const xbase::FieldSpec& f = t.field(p->condField);
    if (p->condOp == kContains && f.type != 'C' && f.type != 'M')
      return Status(Code::kInvalidArgument, "Contains Is Offered For Text Fields Only");
    return TypedValue(f, a[at + 2], &p->condValue);
  };
  switch (c.code) {
    case kDeleteFor:
    case kRecallFor:
      if (s = need(3); !s.ok()) return s;
      return condition(0);
    case kAppendFrom:
    case kCopyFrom:
      if (s = need(1); !s.ok()) return s;
      p->file = Trim(a[0]);
      if (p->file.empty()) return Status(Code::kInvalidArgument, "Name Not Specified");
      return {};
    case kReplaceValueFor:
      if (s = need(5); !s.ok()) return s;
      if (s = Field(t, a[0], &p->target); !s.ok()) return s;
      if (s = TypedValue(t.field(p->target), a[1], &p->value); !s.ok()) return s;
      return condition(2);
    case kReplaceFieldFor:
      if (s = need(5); !s.ok()) return s;
      if (s = Field(t, a[0], &p->target); !s.ok()) return s;
      if (s = Field(t, a[1], &p->source); !s.ok()) return s;
      return condition(2);
    case kReplaceWithField:
      if (s = need(2); !s.ok()) return s;
      if (s = Field(t, a[0], &p->target); !s.ok()) return s;
      return Field(t, a[1], &p->source);
    case kReplaceValue:
      if (s = need(2); !s.ok()) return s;
      if (s = Field(t, a[0], &p->target); !s.ok()) return s;
      return TypedValue(t.field(p->target), a[1], &p->value);
    case kReplaceFieldPlus: {
      if (s = need(3); !s.ok()) return s;
      if (s = Field(t, a[0], &p->target); !s.ok()) return s;
      if (s = Field(t, a[1], &p->source); !s.ok()) return s;
      // The addition is the source's: a number to a number, text to text, days to a date.
      const xbase::FieldSpec& src = t.field(p->source);
      // A date source takes a number of days, so a typed 30 is read against this made-up numeric
      // column; VALUE is the name a refusal shows.
      const xbase::FieldSpec days{"VALUE", 'N', 10, 0};
      return TypedValue(src.type == 'D' ? days : src, a[2], &p->value);
    }
    case kReplaceStrings:
      if (s = need(3); !s.ok()) return s;
      if (s = Field(t, a[0], &p->target); !s.ok()) return s;
      if (t.field(p->target).type != 'C' && t.field(p->target).type != 'M')
        return Status(Code::kInvalidArgument, "Strings Are Replaced In Text Fields Only");
      p->search = a[1];
      p->replacement = a[2];
      // An empty search text is found at every position, and the loop in ReplaceAll would never
      // end.
      if (p->search.empty()) return Status(Code::kInvalidArgument, "The Text To Replace Is Empty");
      return {};
    case kRecallAll:
    case kPack:
    case kZap:
      return {};
    default:
      return Status(Code::kInvalidArgument, "No Command Chosen");
  }
}

// Another file fits when it opens and every field it shares with the table
// by name has the table's type; Copy From needs the very same fields.
Status SourceFits(xbase::Table& t, const std::string& file, bool sameFields) {
  xbase::Table src;
  if (Status s = src.open(file, {.shared = true, .readOnly = true}); !s.ok())
    return Status(Code::kNotFound, "The File " + file + " Cannot Be Opened");
  if (sameFields) {
    if (!AEqual(src.fields(), t.fields()))
      return Status(Code::kInvalidArgument, "The File " + file + " Does Not Have The Structure Of This Table");
    return {};
  }
  // Counts the fields both tables have. Source fields the table lacks are passed over, but with
  // none in common there would be nothing to copy. Widths may differ here, as PlanAppend checks
  // each value against its column.
  int shared = 0;
  for (const auto& f : src.fields()) {
    const int pos = t.fieldPos(f.name);
    if (pos <= 0) continue;
    if (std::toupper(static_cast<unsigned char>(t.field(pos).type)) != std::toupper(static_cast<unsigned char>(f.type)))
      return Status(Code::kInvalidArgument, "The Field " + f.name + " Of " + file + " Is Of Another Type");
    ++shared;
  }
  if (shared == 0) return Status(Code::kInvalidArgument, "The File " + file + " Shares No Field With This Table");
  return {};
}

// The result has the type of a. Trailing spaces of a text go first, so AB padded to five
// characters plus C gives ABC. A blank date stays blank, and a pair that does not fit leaves a as
// it is.
Value Plus(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) return Value(a.number() + b.number());
  if (a.isText() && b.isText()) return Value(RTrim(a.text()) + b.text());
  if (a.isDate() && b.isNumber() && !a.date().isBlank())
    return Value(a.date().addDays(static_cast<int32_t>(b.number())));
  return a;
}

// The search goes on behind the text just put in, so a replacement that contains the search text
// is not replaced again: a to aa turns aba into aabaa.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// One record's writes of a command, decided before any is made.
struct Planned {
  enum Kind { kPut, kDelete, kRecall, kAppend };
  uint32_t rec = 0;  // 0 for a record appended
  std::vector<std::pair<int, Value>> puts;
  Kind kind = kPut;
  bool deleted = false;  // an appended record that comes in deleted
};

// The refusal of v for the column f, naming the row; ok when it fits. A
// text is cut to its width as every write cuts it.
Status Fits(const xbase::FieldSpec& f, const Value& v, const std::string& row) {
  if (f.type == 'C' || f.type == 'M') return {};
  // A trial encoding into a scratch buffer of the field's width; only its status matters. It
  // happens while planning, which is why the message can say that no record has changed.
  std::string bytes(static_cast<size_t>(f.length), ' ');
  if (Status e = xbase::EncodeField(f, v, bytes.data()); !e.ok())
    return Status(e.code(), row + ": " + e.message() + " - No Record Changed");
  return {};
}

// The writes of one command in the order they are to be made. Filling it leaves the table
// unchanged; write carries it out.
struct Plan {
  std::vector<Planned> rows;

  Status put(uint32_t rec, int pos, const Value& v, const xbase::FieldSpec& f) {
    if (Status e = Fits(f, v, "Record " + std::to_string(rec)); !e.ok()) return e;
    rows.push_back({rec, {{pos, v}}, Planned::kPut});
    return {};
  }
  // Counts rows, not records: RemoveMemos plans two rows for each record and halves this.
  int changed() const { return static_cast<int>(rows.size()); }

  // Makes every row's writes in one change under the file lock the caller
  // holds; all committed, or the table as it was.
  Status write(xbase::Table& t) const {
    if (rows.empty()) return {};
    pel3dll::ScopedChange change(nullptr);
    if (!change.holdFile(t)) return change.failure();
    auto put = [&](uint32_t rec, int pos, const Value& v) {
      // fieldPut writes to the current record, so t is moved first; a failed move is handed to the
      // change as a failed write.
      if (!t.goTo(rec)) return change.wrote(false, t);
      // A text cut to its column's width is written as every write cuts it.
      return change.wrote(t.fieldPut(pos, v) || t.status().code() == Code::kTruncated, t);
    };
    // Every record the command changes is taken first, so the journal
    // goes to the disk once before the first write, not once a record.
    for (const Planned& row : rows)
      if (row.kind != Planned::kAppend && change.lock(t, row.rec) == 0) break;
    for (const Planned& row : rows) {
      if (!change) break;
      const uint32_t rec = row.kind == Planned::kAppend ? change.append(t) : row.rec;
      if (rec == 0) break;
      for (const auto& [pos, v] : row.puts)
        if (!put(rec, pos, v)) break;
      // The break above leaves only the loop over the fields; this one leaves the loop over the
      // rows.
      if (!change) break;
      if (row.kind == Planned::kDelete || row.deleted) {
        (void)change.deleteRecord(t, rec);
      } else if (row.kind == Planned::kRecall) {
        (void)change.wrote(t.goTo(rec) && t.recall(), t);
      }
      if (!change) break;
    }
    if (change && change.commit()) return {};
    return change.failure().ok() ? Status(Code::kIo, "Not Saved") : change.failure();
  }
};

// Append From and Copy From: a row of the table for each record of file
// (its deleted ones too, deleted, unless the browser hides them), with the
// fields the two share by name, each value checked against its column.
Status PlanAppend(xbase::Table& t, const std::string& file, const CommandContext& context, Plan& plan, bool& stopped) {
  xbase::Table src;
  if (Status e = src.open(file, {.shared = true, .readOnly = true}); !e.ok())
    return Status(Code::kNotFound, "The File " + file + " Cannot Be Opened");
  std::vector<std::pair<int, int>> map;  // ours, theirs
  for (int i = 1; i <= t.fieldCount(); ++i)
    if (const int j = src.fieldPos(t.field(i).name); j > 0) map.emplace_back(i, j);
  const uint32_t n = src.recCount();
  for (uint32_t r = 1; r <= n; ++r) {
    // A false answer from step stops the reading, not the command: the rows planned so far are
    // kept and RunTableCommand still writes them.
    if (context.step && !context.step(static_cast<int>(r), static_cast<int>(n))) {
      stopped = true;
      break;
    }
    if (!src.goTo(r)) return src.status();
    const bool gone = src.deleted();
    if (gone && t.deletedHidden()) continue;
    Planned row{0, {}, Planned::kAppend, gone};
    for (const auto& [ours, theirs] : map) {
      const Value v = ConvertToField(src.fieldGet(theirs), t.field(ours));
      if (Status e = Fits(t.field(ours), v, "Record " + std::to_string(r) + " Of " + file); !e.ok()) return e;
      // Empty values are written too, except for a memo, which is then left as append made it.
      if (t.field(ours).type != 'M' || !v.isEmpty()) row.puts.emplace_back(ours, v);
    }
    plan.rows.push_back(std::move(row));
  }
  return {};
}

}  // namespace

// Lists the parameters that are column names, for the check against protected columns. Source and
// condition columns are included, as using them can give away their content. A new command that
// names columns needs its case here, or the check does not see them.
std::vector<std::string> FieldsNamed(const TableCommand& c) {
  std::vector<int> at;
  switch (c.code) {
    case kDeleteFor:
    case kReplaceValue:
    case kReplaceStrings:
    case kRecallFor:
      at = {0};
      break;
    case kReplaceValueFor:
      at = {0, 2};
      break;
    case kReplaceWithField:
    case kReplaceFieldPlus:
      at = {0, 1};
      break;
    case kReplaceFieldFor:
      at = {0, 1, 2};
      break;
    default:
      break;
  }
  std::vector<std::string> out;
  for (int i : at)
    if (static_cast<size_t>(i) < c.params.size()) out.push_back(c.params[static_cast<size_t>(i)]);
  return out;
}

bool IsSealed(const std::vector<std::string>& sealed, std::string_view name) {
  const std::string n = runtime::Upper(runtime::AllTrim(std::string(name)));
  for (const std::string& s : sealed)
    if (runtime::Upper(s) == n) return true;
  return false;
}

CommandResult RunTableCommand(xbase::Table& t, const TableCommand& c, const CommandContext& context) {
  CommandResult r;
  const std::string text = CommandText(c);
  auto log = [&](const std::string& outcome) {
    pel3dll::LogMessage("Table command by " + (context.user.empty() ? std::string("(no user)") : context.user) +
                        " on " + t.name() + ": " + (text.empty() ? std::to_string(c.code) : text) + ": " + outcome);
  };
  if (c.code == kRecallFor) {
    r.message = "Not Implemented";
    return r;
  }
  if (!context.mayChange) {
    r.message = context.refusal.empty() ? std::string("Access Denied") : context.refusal;
    log("refused, no right");
    return r;
  }
  for (const std::string& f : FieldsNamed(c)) {
    if (IsSealed(context.sealed, f)) {
      r.message = runtime::Upper(runtime::AllTrim(f)) + " Is Protected - It Cannot Be Read Or Written Here";
      log("refused: " + r.message);
      return r;
    }
  }
  // These two write whole rows and name no columns, so FieldsNamed lists none for them; a table
  // with any protected column is refused outright.
  if ((c.code == kAppendFrom || c.code == kCopyFrom) && !context.sealed.empty()) {
    r.message = "Records Cannot Be Copied Into A Table With Protected Columns";
    log("refused: " + r.message);
    return r;
  }
  Prepared p;
  if (Status s = Prepare(t, c, &p); !s.ok()) {
    r.message = s.message();
    return r;
  }
  if (c.code == kAppendFrom || c.code == kCopyFrom) {
    if (Status s = SourceFits(t, p.file, c.code == kCopyFrom); !s.ok()) {
      r.message = s.message();
      log("refused: " + r.message);
      return r;
    }
  }
  if (!pel3dll::TryLock(t, pel3dll::LockKind::kFile, false)) {
    r.message = pel3dll::LockFailureText(pel3dll::LockKind::kFile, t.name(), true, t.status());
    log("refused: " + r.message);
    return r;
  }
  // The file lock is held from here to ReleaseTable below. No step in between returns from the
  // function; failures are kept in s so that the release is reached.
  Status s;
  const uint32_t count = t.recCount();
  // Every write is decided first, each value checked against its column,
  // and then made in one change: a value that does not fit refuses the
  // command before anything is written, and a kill part way leaves the
  // table as it was (the change's journal puts it back).
  Plan plan;
  // Moves t to the records in turn and lets the callback decide about each; it ends at the first
  // failure in s or when step answers false. Records that cannot be reached are passed over, as
  // are deleted ones while the table hides them.
  auto walk = [&](const std::function<Status(uint32_t)>& each) {
    for (uint32_t rec = 1; rec <= count && s.ok(); ++rec) {
      if (context.step && !context.step(static_cast<int>(rec), static_cast<int>(count))) {
        r.stopped = true;
        break;
      }
      if (!t.goTo(rec)) continue;
      if (t.deletedHidden() && t.deleted()) continue;
      s = each(rec);
    }
  };
  auto put = [&](uint32_t rec, int pos, const Value& v) -> Status {
    // Converted to the target's type before the check, so the number 12.5 goes into a text column
    // as "12.5" and a text into a numeric one by its value.
    return plan.put(rec, pos, ConvertToField(v, t.field(pos)), t.field(pos));
  };
  switch (c.code) {
    case kDeleteFor:
      walk([&](uint32_t rec) -> Status {
        if (t.deleted() || !Holds(t, p.condField, p.condOp, p.condValue)) return {};
        plan.rows.push_back({rec, {}, Planned::kDelete});
        return {};
      });
      break;
    case kReplaceValueFor:
      walk([&](uint32_t rec) -> Status {
        return Holds(t, p.condField, p.condOp, p.condValue) ? put(rec, p.target, p.value) : Status();
      });
      break;
    case kReplaceFieldFor:
      walk([&](uint32_t rec) -> Status {
        return Holds(t, p.condField, p.condOp, p.condValue) ? put(rec, p.target, t.fieldGet(p.source)) : Status();
      });
      break;
    case kReplaceWithField:
      // The source is read during the walk, when nothing has been written yet, so it gives the
      // value from before the command.
      walk([&](uint32_t rec) { return put(rec, p.target, t.fieldGet(p.source)); });
      break;
    case kReplaceValue:
      walk([&](uint32_t rec) { return put(rec, p.target, p.value); });
      break;
    case kReplaceFieldPlus:
      walk([&](uint32_t rec) { return put(rec, p.target, Plus(t.fieldGet(p.source), p.value)); });
      break;
    case kReplaceStrings:
      walk([&](uint32_t rec) -> Status {
        const Value v = t.fieldGet(p.target);
        if (!v.isText() || v.text().find(p.search) == std::string::npos) return {};
        return put(rec, p.target, Value(ReplaceAll(v.text(), p.search, p.replacement)));
      });
      break;
    case kRecallAll:
      walk([&](uint32_t rec) -> Status {
        if (t.deleted()) plan.rows.push_back({rec, {}, Planned::kRecall});
        return {};
      });
      break;
    case kAppendFrom:
    case kCopyFrom:
      s = PlanAppend(t, p.file, context, plan, r.stopped);
      break;
    case kPack:
      s = t.pack();
      break;
    case kZap:
      // A file with a commit rule empties only when its rule lets every
      // record go as a delete: each taken through one change first.
      if (pel3dll::HasCommitRule(t)) {
        walk([&](uint32_t rec) -> Status {
          if (!t.deleted()) plan.rows.push_back({rec, {}, Planned::kDelete});
          return {};
        });
        // The deletes are made as a change of their own before zap; if that change fails, or the
        // walk was stopped, the file is not emptied.
        if (s.ok() && !r.stopped) s = plan.write(t);
      }
      if (s.ok() && !r.stopped) {
        r.changed = static_cast<int>(count);
        s = t.zap();
      }
      break;
    default:
      break;
  }
  // A stopped command comes here as well and writes the rows it had planned; pack and zap have
  // done their own writing above.
  if (s.ok() && c.code != kPack && c.code != kZap) {
    s = plan.write(t);
    r.changed = s.ok() ? plan.changed() : 0;
  }
  // Released after success and failure alike. The release can report a failed commit, which turns
  // a good result into a failed one but does not replace an earlier error.
  const pel3dll::ReleaseResult released = pel3dll::ReleaseTable(t, 0);
  if (s.ok() && !released.ok) s = Status(Code::kIo, released.commitFailure);
  // A file rewritten whole passes no commit: what follows its commits
  // follows the rewrite.
  if (c.code == kPack || c.code == kZap) pel3dll::FollowRewrite(t);
  t.goTop();
  if (!s.ok()) {
    r.message = "The Command Failed: " + s.message();
  } else if (r.stopped) {
    r.message = "The Command Was Stopped - " + std::to_string(r.changed) + " Record(s) Changed";
  } else {
    r.ok = true;
    r.message = "The Command Has Been Completed - " + std::to_string(r.changed) + " Record(s) Changed";
  }
  log(r.message);
  return r;
}

// Replaces each record in recnos by a copy appended to the table and deletes the original. The
// copy takes over the values that are not empty; it has a record number of its own, and the
// original stays in the file marked as deleted.
CommandResult RemoveMemos(xbase::Table& t, const std::vector<uint32_t>& recnos, const CommandContext& context) {
  CommandResult r;
  auto log = [&](const std::string& outcome) {
    pel3dll::LogMessage("Table command by " + (context.user.empty() ? std::string("(no user)") : context.user) +
                        " on " + t.name() + ": Remove Memo: " + outcome);
  };
  if (!context.mayChange) {
    r.message = context.refusal.empty() ? std::string("Access Denied") : context.refusal;
    log("refused, no right");
    return r;
  }
  // A copy reads and writes the protected columns along with the others, so a single one is enough
  // to refuse.
  if (!context.sealed.empty()) {
    r.message = "Records Cannot Be Copied Within A Table With Protected Columns";
    log("refused: " + r.message);
    return r;
  }
  if (!pel3dll::TryLock(t, pel3dll::LockKind::kFile, false)) {
    r.message = pel3dll::LockFailureText(pel3dll::LockKind::kFile, t.name(), true, t.status());
    log("refused: " + r.message);
    return r;
  }
  // Each copy and the original's delete are decided first and made in one
  // change, so a kill or a refusal part way leaves every record as it was,
  // none doubled.
  Plan plan;
  int position = 0;
  for (uint32_t rec : recnos) {
    if (context.step && !context.step(++position, static_cast<int>(recnos.size()))) {
      r.stopped = true;
      break;
    }
    // Numbers that lead to no record, or to one already deleted, are passed over without an error.
    if (!t.goTo(rec) || t.deleted()) continue;
    Planned copy{0, {}, Planned::kAppend};
    for (int i = 1; i <= t.fieldCount(); ++i) {
      const Value v = t.fieldGet(i);
      if (!v.isEmpty()) copy.puts.emplace_back(i, v);
    }
    plan.rows.push_back(std::move(copy));
    plan.rows.push_back({rec, {}, Planned::kDelete});
  }
  Status failed = plan.write(t);
  // Two rows were planned for each record, the copy and the delete: 6 rows are 3 records.
  if (failed.ok()) r.changed = plan.changed() / 2;
  (void)pel3dll::ReleaseTable(t, 0);
  t.goTop();
  if (!failed.ok()) {
    r.message = "The Command Failed: " + failed.message();
  } else if (r.stopped) {
    r.message = "The Command Was Stopped - " + std::to_string(r.changed) + " Record(s) Changed";
  } else {
    r.ok = true;
    r.message = "The Command Has Been Completed - " + std::to_string(r.changed) + " Record(s) Changed";
  }
  log(r.message);
  return r;
}

}  // namespace peldll
