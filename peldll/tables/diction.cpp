#include "peldll/tables/diction.h"

#include "peldll/tables/csv_cell.h"

#include "peldll/tables/row_lock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"

namespace peldll {

namespace {
constexpr Label kInfo[] = {
    {"DBFREF", "Dbfref", "", "DICTION_DBFREF"},       {"FLDNAME", "Fldname", "", "DICTION_FLDNAME"},
    {"LABEL", "Label", "", "DICTION_LABEL"},          {"DBFNAME", "Dbfname", "", "DICTION_DBFNAME"},
    {"DDTABLE", "Ddtable", "", "DICTION_DDTABLE"},    {"EFLAG", "Eflag", "", "DICTION_EFLAG"},
    {"DECIMALS", "Decimals", "", "DICTION_DECIMALS"}, {"FLENGTH", "Flength", "", "DICTION_FLENGTH"},
    {"FTYPE", "Ftype", "", "DICTION_FTYPE"},
};

std::string Quoted(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  return "\"" + runtime::StrTran(text, "\"", "\"\"") + "\"";
}
// A text cell: one a spreadsheet would take for a formula opens as text.
std::string TextCell(const std::string& text) {
  if (LooksLikeFormula(text)) return "\"'" + runtime::StrTran(text, "\"", "\"\"") + "\"";
  return Quoted(text);
}
}  // namespace

std::optional<Label> DICTION::GetFieldInfo(std::string_view field) {
  for (const Label& info : kInfo) {
    if (runtime::SameName(info.name, field)) return info;
  }
  return std::nullopt;
}

std::string DICTION::DnameKey(int dbfref, std::string_view fldname) {
  return runtime::Str(dbfref, 6) + runtime::PadR(runtime::Upper(fldname), 10);
}

std::vector<DictRow> DICTION::ReadRows(int dbfref) {
  std::vector<DictRow> rows;
  if (!setOrder("dbfref") || !seek(runtime::Value(dbfref))) return rows;
  while (!eof() && fieldGet("DBFREF").number() == dbfref) {
    rows.push_back(DictRow{runtime::AllTrim(fieldGet("FLDNAME").text()), runtime::AllTrim(fieldGet("FTYPE").text()),
                           static_cast<int>(fieldGet("FLENGTH").number()),
                           static_cast<int>(fieldGet("DECIMALS").number()), fieldGet("EFLAG").logic(),
                           runtime::AllTrim(fieldGet("LABEL").text()), runtime::AllTrim(fieldGet("DDTABLE").text())});
    skip();
  }
  return rows;
}

bool DICTION::SaveRows(int dbfref, std::string_view tableName, const std::vector<DictRow>& rows) {
  xbase::Table& t = table();
  if (!setOrder("dname") || !LockWholeFile(t)) return false;
  bool ok = true;
  for (const DictRow& row : rows) {
    const bool added = !seek(runtime::Value(DnameKey(dbfref, row.fldname)));
    if (added) {
      if (!AppendRow(t)) {
        ok = false;
        break;
      }
      ok = fieldPut("DBFREF", dbfref) && fieldPut("DBFNAME", runtime::Upper(runtime::AllTrim(tableName)));
    }
    ok = ok && fieldPut("FLDNAME", row.fldname) && fieldPut("FTYPE", row.ftype) && fieldPut("FLENGTH", row.flength) &&
         fieldPut("DECIMALS", row.decimals) && fieldPut("EFLAG", row.eflag) && fieldPut("LABEL", row.label) &&
         fieldPut("DDTABLE", row.ddtable);
    // The next seek must see this row's key.
    if (ok) ok = t.commit().ok();
    if (!ok) {
      // No half-made row stays behind (a refused delete is as far as it goes).
      if (added) (void)t.deleteRecord();
      break;
    }
  }
  return Release(t) && ok;
}

std::string DICTION::HeadingLine(const std::vector<DictRow>& rows) {
  std::string line;
  bool first = true;
  for (const DictRow& row : rows) {
    if (!row.eflag) continue;
    if (!first) line += ",";
    line += TextCell(runtime::AllTrim(row.label));
    first = false;
  }
  return line;
}

std::string DICTION::ExportLine(const std::vector<DictRow>& rows, xbase::DataServer& source,
                                const Translate& translate) {
  std::string line;
  bool first = true;
  for (const DictRow& row : rows) {
    if (!row.eflag) continue;
    runtime::Value v = source.fieldGet(row.fldname);
    std::string text;
    std::string type = runtime::Upper(row.ftype);
    if (!row.ddtable.empty() && translate) {
      text = translate(v, runtime::Upper(runtime::AllTrim(row.ddtable)));
    } else if (type == "N") {
      text = runtime::NTrim(v.number());
    } else if (type == "D") {
      text = runtime::DTOC(v.date());
    } else if (type == "L") {
      text = v.logic() ? "True" : "False";
    } else {
      text = runtime::AllTrim(v.text());
    }
    const bool number = row.ddtable.empty() && type == "N";
    if (!first) line += ",";
    line += number ? Quoted(text) : TextCell(text);
    first = false;
  }
  return line;
}

}  // namespace peldll
