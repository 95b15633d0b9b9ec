#include "tools/setup/table_repair.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "peldll/tables/table_survey.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/table.h"

namespace setup {

namespace fs = std::filesystem;
using xbase::Code;
using xbase::Status;

namespace {

std::string Name(const std::string& path) { return os::SplitPath(path).name; }

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

const peldll::ColumnRow* RowOf(std::span<const peldll::ColumnRow> rows, const std::string& field) {
  for (const peldll::ColumnRow& r : rows) {
    if (runtime::SameName(r.column.name, field)) return &r;
  }
  return nullptr;
}

// A torn last record: the fields that lie whole in its readable bytes are
// kept; the others take their new-installation value (blank in other
// tables). A lost counter is not guessed: numbers would be issued again.
void RecoverTornRecord(const std::string& path, const peldll::TableSurvey& survey,
                       std::span<const peldll::ColumnRow> rows, RepairReport* report) {
  const xbase::DbfHeader& h = survey.header;
  const std::string name = Name(path);
  const std::string cut = name + " Has Its Record " + std::to_string(survey.stated()) + " Cut Short (" +
                          std::to_string(survey.partial.size()) + " Of " + std::to_string(h.recordLength) + " Bytes)";
  std::string record = survey.partial;
  record.resize(h.recordLength, ' ');
  std::vector<std::string> lost;
  for (size_t i = 0; i < h.fields.size(); ++i) {
    const xbase::FieldSpec& f = h.fields[i];
    if (h.offsets[i] + static_cast<size_t>(f.length) <= survey.partial.size()) continue;
    const peldll::ColumnRow* row = RowOf(rows, f.name);
    if (row && row->role == peldll::ColumnRole::kCounter) {
      report->notDone.push_back(cut + ": Its Counter " + f.name + " Is Lost - Not Repaired; Restore " + name +
                                " From A Backup Or Set " + f.name + " By Hand");
      return;
    }
    runtime::Value v = row ? peldll::InitialValue(*row) : runtime::Value();
    if (f.type == 'M') v = runtime::Value();
    char* at = record.data() + h.offsets[i];
    if (f.type == 'M' || !xbase::EncodeField(f, v, at).ok()) std::fill(at, at + f.length, ' ');
    lost.push_back(f.name);
  }
  if (record[0] != xbase::kRecordDeleted) record[0] = xbase::kRecordLive;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    report->notDone.push_back(cut + ": Cannot Open It To Mend It");
    return;
  }
  if (!xbase::TryShareMode(fd, true)) {
    ::close(fd);
    report->notDone.push_back(cut + ": It Is In Use - Close The Program On Every Workstation And Repair Again");
    return;
  }
  record.push_back(xbase::kEofByte);
  const off_t at = static_cast<off_t>(h.headerLength + uint64_t{survey.held} * h.recordLength);
  bool written = ::pwrite(fd, record.data(), record.size(), at) == static_cast<ssize_t>(record.size());
  written = ::fsync(fd) == 0 && written;
  ::close(fd);
  if (!written) {
    report->notDone.push_back(cut + ": Cannot Write It");
    return;
  }
  std::string line = cut + ": Recovered From Its Readable Bytes";
  if (!lost.empty()) line += "; Its Columns " + Join(lost) + " Were Lost And Take Their First Values";
  report->done.push_back(line);
  // Its keys were never written: the index is built again below.
  xbase::Table t;
  if (t.open(path, {.shared = false, .readOnly = false, .structuralIndex = true}).ok()) t.reindex();
}

// Rows the file holds past the header's count (another program stopped
// between its row and its count): counted again, as far as they read whole,
// and the index built again over them. The deleted blank rows our own
// stopped appends leave there are left for the next append.
void TakeBackRowsPastCount(const std::string& path, const peldll::TableSurvey& survey, RepairReport* report) {
  const std::string name = Name(path);
  const std::string past = name + " Holds " + std::to_string(survey.held - survey.stated()) + " Records Past The " +
                           std::to_string(survey.stated()) + " Its Header Counts";
  xbase::Table t;
  Status s = t.open(path, {.shared = false, .readOnly = false, .structuralIndex = true});
  if (s.code() == Code::kLocked) {
    report->notDone.push_back(past + " And Is In Use - Close The Program On Every Workstation And Repair Again");
    return;
  }
  if (s.ok() && t.checkRowsPastCount().ok()) return;
  uint32_t taken = 0;
  if (s.ok()) s = t.takeBackRowsPastCount(&taken);
  if (!s.ok()) {
    report->notDone.push_back(past + ": Not Taken Back (" + s.message() + ")");
    return;
  }
  report->done.push_back(past + ": " + std::to_string(taken) + " Taken Back, Its Header Now Counts " +
                         std::to_string(t.recCount()) + " And Its Index Was Built Again");
}

// Digits before the point of a numeric column.
int Whole(int length, int decimals) { return decimals > 0 ? length - decimals - 1 : length; }

std::string Width(const xbase::FieldSpec& f) {
  return f.type == 'N' ? std::to_string(f.length) + "," + std::to_string(f.decimals) : std::to_string(f.length);
}

// The text and numeric columns that the file holds narrower than the
// description. A numeric column keeps whatever of its own is wider (digits
// before the point, decimals), so every stored value still fits.
std::vector<xbase::FieldSpec> Widened(const std::vector<xbase::FieldSpec>& have, const peldll::TableDesc& desc,
                                      std::vector<std::string>* changes) {
  std::vector<xbase::FieldSpec> out = have;
  for (xbase::FieldSpec& f : out) {
    const int pos = desc.ColumnPos(f.name);
    if (pos == 0 || (f.type != 'C' && f.type != 'N')) continue;
    const peldll::ColumnDesc& c = desc.columns[static_cast<size_t>(pos - 1)];
    if (c.type != f.type) continue;
    xbase::FieldSpec wide = f;
    if (f.type == 'C') {
      wide.length = std::max(f.length, c.width);
    } else {
      wide.decimals = std::max(f.decimals, c.decimals);
      const int whole = std::max(Whole(f.length, f.decimals), Whole(c.width, c.decimals));
      wide.length = whole + (wide.decimals > 0 ? wide.decimals + 1 : 0);
    }
    if (wide.length == f.length && wide.decimals == f.decimals) continue;
    changes->push_back(f.name + " From " + Width(f) + " To " + Width(wide));
    f = wide;
  }
  return out;
}

// Copies the table into one with the wider columns (every row, deleted
// ones too, memos and tags), then puts the copy in the original's place;
// the original files are kept beside it as "<name>.before-repair".
void WidenColumns(const std::string& path, const peldll::TableDesc& desc, RepairReport* report) {
  const std::string name = Name(path);
  xbase::Table old;
  Status s = old.open(path, {.shared = false, .readOnly = false, .structuralIndex = true});
  if (!s.ok()) {
    if (s.code() == Code::kLocked) {
      std::vector<std::string> changes;
      xbase::Table peek;
      if (peek.open(path, {.shared = true, .readOnly = true, .structuralIndex = false}).ok() &&
          !Widened(peek.fields(), desc, &changes).empty() && !changes.empty()) {
        report->notDone.push_back(name + " Has Columns Too Narrow (" + Join(changes) +
                                  ") And Is In Use - Close The Program On Every Workstation And Repair Again");
      }
    }
    return;
  }
  std::vector<std::string> changes;
  xbase::TableSpec spec;
  spec.fields = Widened(old.fields(), desc, &changes);
  if (changes.empty()) return;
  for (int i = 1; i <= old.orderCount(); ++i) {
    if (spec.indexes.empty()) spec.indexes.emplace_back();
    spec.indexes[0].tags.push_back(old.orderInfo(i).tag);
  }
  if (spec.indexes.empty()) spec.indexes = desc.Spec().indexes;
  const uint32_t rows = old.recCount();
  const uint8_t version = old.version();
  const uint8_t codePage = old.codePageByte();
  const std::string memo = old.memoPath();
  std::string cdx;
  if (old.orderCount() > 0) cdx = old.orderInfo(1).file;
  old.close();

  const std::string folder = os::SplitPath(path).folder;
  const std::string aside = folder + ".repair/";
  std::error_code ec;
  fs::remove_all(aside, ec);
  fs::create_directories(aside, ec);
  const std::string copy = aside + name;
  xbase::CreateOptions co;
  co.version = version == 0x30 || version == 0x83 ? version : 0;
  co.codePageByte = codePage;
  s = xbase::Table::Create(copy, spec, co);
  xbase::Table fresh;
  if (s.ok()) s = fresh.open(copy, {.shared = false, .readOnly = false, .structuralIndex = true});
  const bool hidden = xbase::DeletedHidden();
  xbase::SetDeletedHidden(false);
  if (s.ok()) s = fresh.appendFrom(path);
  xbase::SetDeletedHidden(hidden);
  if (s.ok() && fresh.recCount() != rows) s = Status(Code::kCorrupt, "the copy holds another number of rows");
  fresh.close();
  if (!s.ok()) {
    fs::remove_all(aside, ec);
    report->notDone.push_back(name + " Has Columns Too Narrow (" + Join(changes) + ") But Could Not Be Copied (" +
                              s.message() + ") - Not Widened");
    return;
  }
  // The original files stay beside the new ones until someone removes them.
  auto swap = [&](const std::string& original, const std::string& made) {
    if (original.empty() || made.empty()) return;
    fs::rename(original, original + ".before-repair", ec);
    fs::rename(made, original, ec);
  };
  const std::string base = copy.substr(0, copy.rfind('.'));
  swap(path, copy);
  swap(memo, os::FindFileNoCase(base + ".fpt").empty() ? os::FindFileNoCase(base + ".dbt")
                                                       : os::FindFileNoCase(base + ".fpt"));
  const std::string madeCdx = os::FindFileNoCase(base + ".cdx");
  swap(cdx.empty() ? os::WithSeparator(folder) + name.substr(0, name.rfind('.')) + ".cdx" : cdx, madeCdx);
  fs::remove_all(aside, ec);
  report->done.push_back(name + ": Widened " + Join(changes) + ", Its " + std::to_string(rows) +
                         " Rows Kept (The Old Files Are Kept As .before-repair)");
}

// Expression texts compared as the structure check compares them: letter
// case and blanks outside quotes do not count.
bool SameExpression(std::string_view a, std::string_view b) {
  auto canonical = [](std::string_view text) {
    std::string out;
    char quote = 0;
    for (char c : text) {
      if (quote) {
        out.push_back(c);
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'' || c == '[') {
        quote = c == '[' ? ']' : c;
        out.push_back(c);
      } else if (c != ' ' && c != '\t') {
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
      }
    }
    return out;
  };
  return canonical(a) == canonical(b);
}

// The production index: made again when it is missing or does not open,
// given every described order it lacks, and each order it holds under
// another key, condition or direction built again as described.
void MendIndex(const std::string& path, const peldll::TableDesc& desc, RepairReport* report) {
  xbase::TableSpec spec = desc.Spec();
  if (spec.indexes.empty()) return;
  const std::string name = Name(path);
  const std::string cdxName = name.substr(0, name.rfind('.')) + ".cdx";
  xbase::Table t;
  Status s = t.open(path, {.shared = false, .readOnly = false, .structuralIndex = false});
  if (!s.ok()) {
    if (s.code() == Code::kLocked)
      report->notDone.push_back(name +
                                " Is In Use: Its Index Was Not Checked - Close The Program On Every Workstation");
    return;
  }
  std::string cdx = os::FindFileNoCase(os::SplitPath(path).folder + cdxName);
  std::string why;
  if (cdx.empty()) {
    why = "It Was Missing";
    cdx = os::SplitPath(path).folder + cdxName;
  } else if (Status o = t.openIndex(cdx); !o.ok()) {
    std::error_code ec;
    fs::rename(cdx, cdx + ".damaged", ec);
    why = "It Was Damaged (" + o.message() + "; Kept As " + Name(cdx) + ".damaged)";
  }
  std::vector<std::string> added;
  std::vector<std::string> rebuilt;
  for (const xbase::TagSpec& tag : spec.indexes[0].tags) {
    const xbase::TagSpec* have = nullptr;
    for (int i = 1; i <= t.orderCount() && !have; ++i) {
      if (runtime::SameName(t.orderInfo(i).tag.name, tag.name)) have = &t.orderInfo(i).tag;
    }
    // An order kept under an older key or condition (a date keyed as
    // day-first text) is built again as described.
    const bool stale = have && (SameExpression(have->key, tag.key) == false ||
                                SameExpression(have->condition, tag.condition) == false ||
                                have->descending != tag.descending || have->unique != tag.unique);
    if (have && !stale) continue;
    Status c = t.createOrder(tag, cdx);
    if (c.code() == Code::kExpression) continue;  // over a column this file lacks
    if (!c.ok()) {
      report->notDone.push_back(Name(cdx) + ": The Order " + tag.name + " Could Not Be Built (" + c.message() + ")");
      return;
    }
    (stale ? rebuilt : added).push_back(tag.name);
  }
  if (!why.empty()) {
    report->done.push_back(Name(cdx) + " Built Again From The Table: " + why);
  } else {
    if (!added.empty()) report->done.push_back(Name(cdx) + ": Added The Orders " + Join(added));
    if (!rebuilt.empty())
      report->done.push_back(Name(cdx) + ": Built Again The Orders Keyed Otherwise " + Join(rebuilt));
  }
}

}  // namespace

void RepairTable(const std::string& path, const peldll::TableDesc& desc, std::span<const peldll::ColumnRow> rows,
                 RepairReport* report) {
  const std::string name = Name(path);
  peldll::TableSurvey survey;
  Status s = peldll::SurveyTable(path, &survey);
  if (!s.ok()) {
    report->notDone.push_back(name + " Cannot Be Read (" + s.message() + ") - Not Repaired; Restore It From A Backup");
    return;
  }
  if (survey.countsMissing()) {
    report->notDone.push_back(name + ": Its Header Counts " + std::to_string(survey.stated()) +
                              " Records But The File Holds " + std::to_string(survey.held) +
                              " - Not Repaired; Restore It From A Backup Or Have Its Header Mended");
    return;
  }
  if (survey.tornLast()) {
    RecoverTornRecord(path, survey, rows, report);
    peldll::TableSurvey again;
    if (!peldll::SurveyTable(path, &again).ok() || again.tornLast()) return;
  }
  if (survey.held > survey.stated()) TakeBackRowsPastCount(path, survey, report);
  WidenColumns(path, desc, report);
  MendIndex(path, desc, report);
}

}  // namespace setup
