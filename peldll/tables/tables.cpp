#include "peldll/tables/tables.h"

#include "peldll/tables/row_lock.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

const TableDesc& Tables::Description() {
  // Slots A1 to A80 stand in the character order of their names, A81 to A99
  // after TITLE: the layout of existing files.
  static const TableDesc desc{
      "Tables", "TABLES.DBF", Folder::Data, true, 1,
      {
      Col("A1", Tables_A1), Col("A10", Tables_A10), Col("A11", Tables_A11), Col("A12", Tables_A12),
      Col("A13", Tables_A13), Col("A14", Tables_A14), Col("A15", Tables_A15),
      Col("A16", Tables_A16), Col("A17", Tables_A17), Col("A18", Tables_A18),
      Col("A19", Tables_A19), Col("A2", Tables_A2), Col("A20", Tables_A20), Col("A21", Tables_A21),
      Col("A22", Tables_A22), Col("A23", Tables_A23), Col("A24", Tables_A24),
      Col("A25", Tables_A25), Col("A26", Tables_A26), Col("A27", Tables_A27),
      Col("A28", Tables_A28), Col("A29", Tables_A29), Col("A3", Tables_A3), Col("A30", Tables_A30),
      Col("A31", Tables_A31), Col("A32", Tables_A32), Col("A33", Tables_A33),
      Col("A34", Tables_A34), Col("A35", Tables_A35), Col("A36", Tables_A36),
      Col("A37", Tables_A37), Col("A38", Tables_A38), Col("A39", Tables_A39), Col("A4", Tables_A4),
      Col("A40", Tables_A40), Col("A41", Tables_A41), Col("A42", Tables_A42),
      Col("A43", Tables_A43), Col("A44", Tables_A44), Col("A45", Tables_A45),
      Col("A46", Tables_A46), Col("A47", Tables_A47), Col("A48", Tables_A48),
      Col("A49", Tables_A49), Col("A5", Tables_A5), Col("A50", Tables_A50), Col("A51", Tables_A51),
      Col("A52", Tables_A52), Col("A53", Tables_A53), Col("A54", Tables_A54),
      Col("A55", Tables_A55), Col("A56", Tables_A56), Col("A57", Tables_A57),
      Col("A58", Tables_A58), Col("A59", Tables_A59), Col("A6", Tables_A6), Col("A60", Tables_A60),
      Col("A61", Tables_A61), Col("A62", Tables_A62), Col("A63", Tables_A63),
      Col("A64", Tables_A64), Col("A65", Tables_A65), Col("A66", Tables_A66),
      Col("A67", Tables_A67), Col("A68", Tables_A68), Col("A69", Tables_A69), Col("A7", Tables_A7),
      Col("A70", Tables_A70), Col("A71", Tables_A71), Col("A72", Tables_A72),
      Col("A73", Tables_A73), Col("A74", Tables_A74), Col("A75", Tables_A75),
      Col("A76", Tables_A76), Col("A77", Tables_A77), Col("A78", Tables_A78),
      Col("A79", Tables_A79), Col("A8", Tables_A8), Col("A80", Tables_A80), Col("A9", Tables_A9),
      Col("ELEMENTS", Tables_ELEMENTS), Col("TITLE", Tables_title), Col("A81", Tables_A81),
      Col("A82", Tables_A82), Col("A83", Tables_A83), Col("A84", Tables_A84),
      Col("A85", Tables_A85), Col("A86", Tables_A86), Col("A87", Tables_A87),
      Col("A88", Tables_A88), Col("A89", Tables_A89), Col("A90", Tables_A90),
      Col("A91", Tables_A91), Col("A92", Tables_A92), Col("A93", Tables_A93),
      Col("A94", Tables_A94), Col("A95", Tables_A95), Col("A96", Tables_A96),
      Col("A97", Tables_A97), Col("A98", Tables_A98), Col("A99", Tables_A99),
      Col("MAXELEM", Tables_MAXELEM), Col("SYSGEN", Tables_SYSGEN),
      },
      {{"Tables", "", {{"Title", "Upper(title)", "", true}}}},
  };
  return desc;
}

namespace {
constexpr int kTitleWidth = 25;
constexpr int kMaxSlots = 99;

std::string Slot(int n) { return "A" + std::to_string(n); }
}  // namespace

bool Tables::SeekTitle(std::string_view title) {
  std::string key = runtime::PadR(runtime::Upper(runtime::AllTrim(title)), kTitleWidth);
  return setOrder("title") && seek(runtime::Value(key));
}

runtime::Array Tables::ListEntries(int mode) {
  runtime::Array list;
  if (!isOpen() || eof()) return list;
  int n = static_cast<int>(fieldGet("ELEMENTS").number());
  if (n > kMaxSlots) n = kMaxSlots;
  for (int i = 1; i <= n; ++i) {
    runtime::Value text = fieldGet(Slot(i));
    if (mode == 1) {
      list.push_back(text);
    } else {
      list.push_back(runtime::Array{text, runtime::Value(i)});
    }
  }
  return list;
}

runtime::Array Tables::Lookup(std::string_view title, int mode) {
  if (SeekTitle(title)) return ListEntries(mode);
  xbase::Table& t = table();
  if (!LockWholeFile(t)) return {};
  // Another workstation may have added it while we waited for the lock.
  if (SeekTitle(title)) {
    Release(t);
    return ListEntries(mode);
  }
  bool appended = AppendRow(t);
  bool made = appended && fieldPut("TITLE", runtime::Upper(runtime::AllTrim(title))) &&
              fieldPut("ELEMENTS", 2) && fieldPut("A1", std::string(kPlaceholder1)) &&
              fieldPut("A2", std::string(kPlaceholder2));
  if (appended && !made) t.deleteRecord();  // no half-made list stays behind
  bool released = Release(t);
  if (!made || !released) return {};
  return ListEntries(mode);
}

bool Tables::AddMissingElement(std::string_view text) {
  if (!isOpen() || eof()) return false;
  int n = static_cast<int>(fieldGet("ELEMENTS").number());
  if (n > kMaxSlots) n = kMaxSlots;
  int blank = 0;
  for (int i = 1; i <= n; ++i) {
    runtime::Value v = fieldGet(Slot(i));
    if (runtime::AllTrim(v.text()) == runtime::AllTrim(text)) return true;
    if (blank == 0 && v.isEmpty()) blank = i;
  }
  if (blank == 0 || !LockRow(table())) return false;
  bool written = fieldPut(Slot(blank), std::string(text));
  return Release(table()) && written;
}

}  // namespace peldll
