/*
 * Makes a table file agree with its description: a missing file is created, and one whose fields
 * differ is rebuilt under a temporary name and swapped in. DataBaseCheck does this for one table,
 * and CheckStructures runs it over a list until one fails. A swap cut short earlier is completed
 * by FinishAlignment before the file is judged. When the fields disagree, ChangeDBStructure copies
 * the records, writes the swap note and calls Swap. FinishAlignment calls the same Swap from the
 * note, so its steps must stay repeatable from any point.
 */
#include "peldll/datatools/structure_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/path_resolve.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/fpt_file.h"
#include "platform/xbase/table.h"

namespace peldll {

namespace fs = std::filesystem;
using platform::Code;
using platform::Status;
using runtime::Value;

namespace {

std::function<void(AlignStage)>& StageHook() {
  static std::function<void(AlignStage)> hook;
  return hook;
}
void Stage(AlignStage s) {
  if (StageHook()) StageHook()(s);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string WithoutExtension(const std::string& path) {
  const fs::path p(path);
  return (p.parent_path() / p.stem()).string();
}

// symlink_status looks at the link itself, so a link whose target is gone still counts as a file
// and FreeBase does not take its name as free.
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(fs::symlink_status(path, ec));
}

// The companion of a DBF with another extension, as it is on disk (any
// letter case), else with the extension in lower case.
std::string Companion(const std::string& dbf, const char* ext) {
  const std::string base = WithoutExtension(dbf);
  const std::string found = os::ResolvePath(base + ext);
  return found.empty() ? base + ext : found;
}

// Makes what was written reach the disk before the next step relies on it.
void SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}
void SyncFolder(const std::string& file) { SyncFile(fs::path(file).parent_path().string()); }

// The swap note beside the table: what replaces what.
struct SwapNote {
  std::string dbf, newDbf, oldDbf;  // target, new copy, where the old one waits
  std::string fpt, newFpt;          // newFpt empty: the table keeps no memo file
  std::string cdx, newCdx;          // newCdx empty: no index file
};

// The opening failed because the table's memo file is gone (the table is there).
bool MemoGone(const Status& opened, const std::string& file) {
  // The cause is told by the wording of the open error, so a change of that message in the table
  // code changes this test too. Asking for the .fpt as well keeps a memo file that is there but
  // unreadable from being taken for a missing one.
  const std::string table = os::ResolvePath(file);
  return !opened.ok() && !table.empty() && opened.message().find("the memo file of") != std::string::npos &&
         !Exists(os::ResolvePath(WithoutExtension(table) + ".fpt"));
}

// The name follows from the table's alone, /d/orders.dbf to /d/orders.aln, so the note can be
// found even while no DBF stands under that name.
std::string NotePath(const std::string& dbf) { return WithoutExtension(dbf) + ".aln"; }

Status WriteNote(const SwapNote& n) {
  // Written under another name, synced and only then renamed, so a note found under its real name
  // is whole.
  const std::string path = NotePath(n.dbf);
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << n.dbf << '\n'
        << n.newDbf << '\n'
        << n.oldDbf << '\n'
        << n.fpt << '\n'
        << n.newFpt << '\n'
        << n.cdx << '\n'
        << n.newCdx << '\n';
    out.flush();
    if (!out) return Status(Code::kIo, "Could not write " + part);
  }
  SyncFile(part);
  std::error_code ec;
  fs::rename(part, path, ec);
  if (ec) return Status(Code::kIo, "Could not write " + path + " : " + ec.message());
  SyncFolder(path);
  return {};
}

bool ReadNote(const std::string& path, SwapNote* n) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Pointers to the members in the order WriteNote puts them down; the two lists must change
  // together.
  std::string* parts[] = {&n->dbf, &n->newDbf, &n->oldDbf, &n->fpt, &n->newFpt, &n->cdx, &n->newCdx};
  for (std::string* p : parts)
    if (!std::getline(in, *p)) return false;
  return !n->dbf.empty() && !n->newDbf.empty() && !n->oldDbf.empty();
}

Status Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return Status(Code::kIo, "Could not rename " + from + " to " + to + " : " + ec.message());
  return {};
}

// The swap itself, from wherever an earlier run stopped. The DBF leaves its
// place first and the new one takes it last, so no reader ever finds a DBF
// beside a memo or index file that is not its own.
Status Swap(const SwapNote& n, bool hooks) {
  // The new DBF is the last to be renamed, so finding it under its temporary name means the swap
  // is not finished. Once it is gone only the cleaning up below is left, and a repeated run goes
  // straight to that.
  if (Exists(n.newDbf)) {
    if (Exists(n.dbf)) {
      if (Status s = Rename(n.dbf, n.oldDbf); !s.ok()) return s;
    }
    if (hooks) Stage(AlignStage::kNoted);
    std::error_code ec;
    // Three cases: a new memo file that is waiting is renamed in; one named but no longer there
    // was renamed by an earlier run and is left alone; an empty name means the new table has no
    // memo fields, so the old memo file goes.
    if (!n.newFpt.empty() && Exists(n.newFpt)) {
      if (Status s = Rename(n.newFpt, n.fpt); !s.ok()) return s;
    } else if (n.newFpt.empty()) {
      fs::remove(n.fpt, ec);
    }
    if (hooks) Stage(AlignStage::kMemoSwapped);
    if (!n.newCdx.empty() && Exists(n.newCdx)) {
      if (Status s = Rename(n.newCdx, n.cdx); !s.ok()) return s;
    } else if (n.newCdx.empty()) {
      fs::remove(n.cdx, ec);
    }
    if (hooks) Stage(AlignStage::kIndexSwapped);
    if (Status s = Rename(n.newDbf, n.dbf); !s.ok()) return s;
    // The renames are synced before the old DBF is removed, so the old records are given up only
    // after the new ones have their place.
    SyncFolder(n.dbf);
  }
  std::error_code ec;
  fs::remove(n.oldDbf, ec);
  fs::remove(WithoutExtension(n.oldDbf) + ".fpt", ec);
  // The note goes last: a stop before this line leaves it behind, and the next run repeats the
  // removals, which do no harm on files already gone.
  fs::remove(NotePath(n.dbf), ec);
  return {};
}

// A name beside dbf that no file has yet, for each extension the rebuild writes.
std::string FreeBase(const std::string& dbf, const char* tag) {
  const std::string base = WithoutExtension(dbf);
  // Counts up until no extension is taken: beside orders.dbf the tag "new" gives orders-new1, or
  // orders-new2 when orders-new1.cdx is there. The name is only found, not reserved.
  for (int n = 1;; ++n) {
    const std::string candidate = base + "-" + tag + std::to_string(n);
    bool taken = false;
    for (const char* ext : {".dbf", ".fpt", ".cdx", ".DBF", ".FPT", ".CDX"}) taken = taken || Exists(candidate + ext);
    if (!taken) return candidate;
  }
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A number text without needless zeros: 12.50 -> "12.5".
std::string NumberText(double n) {
  std::ostringstream s;
  // Fifteen significant digits hide the rounding of a double, so the sum of 0.1 and 0.2 reads 0.3
  // and not 0.30000000000000004.
  s.precision(15);
  s << n;
  return s.str();
}

}  // namespace

// A value of the old field as the new field's type takes it.
Value ConvertToField(const Value& v, const xbase::FieldSpec& to) {
  if (v.isNil()) return v;
  switch (to.type) {
    case 'C':
    case 'M':
      if (v.isText()) return v;
      if (v.isNumber()) return Value(NumberText(v.number()));
      if (v.isDate()) return Value(runtime::DTOC(v.date()));
      if (v.isLogic()) return Value(std::string(v.logic() ? "T" : "F"));
      return Value(std::string());
    case 'N':
    case 'F':
      if (v.isNumber()) return v;
      if (v.isText()) return Value(runtime::Val(v.text()));
      if (v.isLogic()) return Value(v.logic() ? 1.0 : 0.0);
      return Value();
    case 'D':
      if (v.isDate()) return v;
      if (v.isText()) {
        const std::string t = Trim(v.text());
        // CTOD reads the written form with separators; when it finds no date, STOD tries the bare
        // yyyymmdd digits.
        runtime::Date d = runtime::CTOD(t);
        if (d.isBlank()) d = runtime::STOD(t);
        return Value(d);
      }
      return Value();
    case 'L':
      if (v.isLogic()) return v;
      if (v.isText()) {
        const std::string t = Upper(Trim(v.text()));
        return Value(!t.empty() && (t[0] == 'T' || t[0] == 'Y'));
      }
      if (v.isNumber()) return Value(v.number() != 0);
      return Value(false);
    default:
      return v;
  }
}

void SetAlignStageHook(std::function<void(AlignStage)> hook) { StageHook() = std::move(hook); }

bool AEqual(const std::vector<xbase::FieldSpec>& a, const std::vector<xbase::FieldSpec>& b) {
  if (a.size() != b.size()) return false;
  bool equal = true;
  for (size_t i = 0; i < a.size(); ++i) {
    equal =
        equal && Upper(a[i].name) == Upper(b[i].name) &&
        std::toupper(static_cast<unsigned char>(a[i].type)) == std::toupper(static_cast<unsigned char>(b[i].type)) &&
        a[i].length == b[i].length && a[i].decimals == b[i].decimals;
  }
  return equal;
}

Status FinishAlignment(const std::string& file) {
  // During an unfinished swap the DBF may not be found; the name as given then leads to the note.
  const std::string dbf = os::ResolvePath(file).empty() ? file : os::ResolvePath(file);
  const std::string note = NotePath(dbf);
  if (!Exists(note)) return {};
  SwapNote n;
  if (!ReadNote(note, &n)) return Status(Code::kCorrupt, "The alignment note " + note + " cannot be read");
  return Swap(n, false);
}

Status ChangeDBStructure(const std::string& file, const xbase::TableSpec& spec, std::vector<std::string>* warnings) {
  auto warn = [warnings](std::string w) {
    if (warnings) warnings->push_back(std::move(w));
  };
  xbase::Table old;
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  // The index file is not opened: records are read by number, and the swap replaces or removes the
  // .cdx in any case.
  exclusive.structuralIndex = false;
  Status s = old.open(file, exclusive);
  const std::string fpt = WithoutExtension(os::ResolvePath(file)) + ".fpt";
  if (MemoGone(s, file)) {
    // The memo file is gone: its notes are lost already, the records are not.
    if (xbase::MemoFile::Create(fpt, xbase::MemoFile::Kind::kFpt).ok()) {
      warn("The memo file of " + file + " was missing: its memo fields are empty");
      s = old.open(file, exclusive);
    }
  }
  if (!s.ok()) {
    return Status(Code::kLocked, "Could not open " + file +
                                     " for exclusive use\r\nThe file is probably opened with another program or "
                                     "another user.");
  }
  const std::string dbf = old.path();
  const std::string base = FreeBase(dbf, "new");
  SwapNote note;
  note.dbf = dbf;
  note.newDbf = base + ".dbf";
  note.oldDbf = FreeBase(dbf, "old") + ".dbf";
  note.fpt = Companion(dbf, ".fpt");
  note.cdx = Companion(dbf, ".cdx");
  bool memo = false;
  for (const auto& f : spec.fields) memo = memo || f.type == 'M';
  // An empty new name is how Swap learns that the old memo or index file is to be removed and not
  // replaced.
  if (memo) note.newFpt = base + ".fpt";
  if (!spec.indexes.empty()) note.newCdx = base + ".cdx";

  s = xbase::Table::Create(note.newDbf, spec, {.codePageByte = old.codePageByte()});
  if (!s.ok()) return Status(Code::kIo, "Failed to create " + note.newDbf + " : " + s.message());
  // Serves only the failures before the note is written; after that the new files belong to the
  // swap and must stay.
  auto dropNew = [&note] {
    std::error_code ec;
    for (const std::string& p : {note.newDbf, note.newFpt, note.newCdx})
      if (!p.empty()) fs::remove(p, ec);
  };
  {
    xbase::Table fresh;
    s = fresh.open(note.newDbf, xbase::OpenOptions{.shared = false});
    if (!s.ok()) {
      dropNew();
      return Status(Code::kIo, "Failed to open " + note.newDbf + " : " + s.message());
    }
    // Every record, deleted ones too, whatever the application hides.
    old.setDeletedHidden(false);
    // For each new field, the position of the old one with the same name, so fields that only
    // changed places keep their data. Zero or less marks a field the old table lacks, which stays
    // as append made it.
    std::vector<int> from;
    for (const auto& f : fresh.fields()) from.push_back(old.fieldPos(f.name));
    bool cut = false;
    const uint32_t count = old.recCount();
    for (uint32_t r = 1; r <= count && s.ok(); ++r) {
      if (!old.goTo(r)) {
        s = Status(Code::kIo, "Record " + std::to_string(r) + " of " + file + " cannot be read");
        break;
      }
      if (!fresh.append()) {
        s = fresh.status();
        break;
      }
      for (int i = 0; i < fresh.fieldCount() && s.ok(); ++i) {
        if (from[i] <= 0) continue;
        Value v = old.fieldGet(from[i]);
        if (old.field(from[i]).type == 'M' && !v.isText()) v = Value(std::string());
        const xbase::FieldSpec& to = fresh.field(i + 1);
        v = ConvertToField(v, to);
        if (!fresh.fieldPut(i + 1, v)) {
          // A cut text is accepted and warned of once for the whole table; any other refusal ends
          // the rebuild with the old table untouched.
          if (fresh.status().code() == Code::kTruncated) {
            cut = true;
          } else {
            s = Status(Code::kOverflow, "Field " + to.name + " of record " + std::to_string(r) +
                                            " does not fit its new width: " + fresh.status().message());
          }
        }
      }
      if (s.ok() && old.deleted() && !fresh.deleteRecord()) s = fresh.status();
      if (s.ok()) s = fresh.commit();
    }
    if (s.ok() && fresh.recCount() != count) s = Status(Code::kCorrupt, "The new copy of " + file + " lost records");
    fresh.close();
    if (!s.ok()) {
      dropNew();
      return s;
    }
    if (cut) warn("Some texts of " + file + " were cut to their new widths");
  }
  // The new files must be on disk before a note can point to them: FinishAlignment goes by the
  // note and would otherwise put a half-written copy in the table's place.
  for (const std::string& p : {note.newDbf, note.newFpt, note.newCdx})
    if (!p.empty()) SyncFile(p);
  Stage(AlignStage::kCopied);
  if (s = WriteNote(note); !s.ok()) {
    dropNew();
    return s;
  }
  // The old file stays open exclusively until the new one is in its place.
  s = Swap(note, true);
  old.close();
  return s;
}

TableCheck DataBaseCheck(const std::string& file, const TableDesc* desc) {
  TableCheck out;
  if (file.empty() || desc == nullptr) {
    out.good = false;
    return out;
  }
  // Must come before the test for a missing file: a swap cut short can leave no DBF under the
  // table's name, and the code below would then create an empty table while the records wait in
  // the new copy.
  if (Status s = FinishAlignment(file); !s.ok()) {
    out.good = false;
    out.warnings.push_back(s.message());
    return out;
  }
  const xbase::TableSpec spec = desc->Spec();
  if (os::ResolvePath(file).empty()) {
    const std::string target = os::ResolveForCreate(file).empty() ? file : os::ResolveForCreate(file);
    Status s = xbase::Table::Create(target, spec);
    if (!s.ok()) {
      out.good = false;
      out.warnings.push_back("Failed to create " + file);
      return out;
    }
    out.created = true;
    return out;
  }
  // Stays empty when the open failed for a reason let through below, and an empty list leads to
  // the rebuild, which also mends a missing memo file.
  std::vector<xbase::FieldSpec> onDisk;
  {
    xbase::Table t;
    xbase::OpenOptions o;
    o.shared = false;
    o.structuralIndex = false;
    Status s = t.open(file, o);
    // A memo file gone is mended below, as a table gone is made.
    if (!s.ok() && s.code() != Code::kNotFound && !MemoGone(s, file)) {
      // In use elsewhere: nothing is moved.
      out.good = false;
      out.warnings.push_back("Could not open " + file +
                             " for exclusive use\r\nThe file is probably opened with another program or another "
                             "user.");
      return out;
    }
    // Copied out because t ends with this block; ChangeDBStructure opens the file exclusively
    // itself and needs it free by then.
    if (s.ok()) onDisk = t.fields();
  }
  // Only fields are compared. A description that differs just in its indexes does not cause a
  // rebuild.
  if (!onDisk.empty() && AEqual(onDisk, spec.fields)) return out;
  std::vector<std::string> warnings;
  Status s = ChangeDBStructure(file, spec, &warnings);
  out.warnings = std::move(warnings);
  if (!s.ok()) {
    out.good = false;
    out.warnings.push_back(s.message());
    return out;
  }
  out.aligned = true;
  return out;
}

StructureOutcome CheckStructures(const std::vector<ReIndexTable>& tables, const ReIndexStep& step) {
  StructureOutcome out;
  std::string failed;
  const int count = static_cast<int>(tables.size());
  for (int i = 0; i < count; ++i) {
    const ReIndexTable& t = tables[static_cast<size_t>(i)];
    out.currentFile = "Checking " + Trim(t.title);
    if (step) step(i + 1, count, out.currentFile, "");
    const TableCheck c = DataBaseCheck(t.file, t.desc);
    for (const std::string& w : c.warnings) out.warnings.push_back(w);
    if (step && c.created) step(i + 1, count, out.currentFile, "Creating.....");
    if (step && c.aligned) step(i + 1, count, out.currentFile, "Updating.....");
    if (!c.good) {
      out.good = false;
      failed = Trim(t.title);
      break;
    }
    // Counts the tables that passed: if the third of five fails, done is 2 and the last two are
    // not looked at.
    ++out.done;
  }
  if (out.good) {
    out.currentFile = "Structure Check Complete";
    out.currentTag = "Re-Index Is Required";
  } else {
    out.currentFile = failed + " - Structure Check Failed";
    out.currentTag = "System Unsafe To Use";
    out.warnings.push_back("Structure Check Failed!  Data is Unsafe to Use!  Exit the Program and Re-Try");
  }
  return out;
}

}  // namespace peldll
