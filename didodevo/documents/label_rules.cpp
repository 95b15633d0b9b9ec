/*
 * Turns an item view and the label settings into the texts printed on a label. GlassLabelLines
 * builds the full set of twenty lines; the manufactured and assembly variants call it on an
 * adjusted copy of the label and then overwrite the lines that differ. A change to a line's index
 * or content there therefore reaches all three kinds of label.
 */
#include "didodevo/documents/label_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {

// With labelMax 10 and labelMqty 2, a count of 10 gives 10 labels and a count of 11 gives 2. A
// negative labelMqty counts as 0.
int LABELCOUNT(bool perPiece, int n, int labelMax, int labelMqty) {
  if (n <= 0) return 0;
  if (!perPiece) return 1;
  if (labelMax < 1) return n;
  return labelMax < n ? std::max(labelMqty, 0) : n;
}

std::vector<std::string> GlassLabelLines(const LabelItem& label, int n, const LabelSettings& s) {
  const OptimiserItem& it = label.item;
  std::vector<std::string> lines(20);
  lines[0] = s.licenceName;
  lines[1] = it.searchName;
  lines[2] = it.custOrdNo;
  lines[3] = label.stockDisplay;
  std::string size = it.sizeString;
  if (label.pieceArea != 0 && n != 0)
    size += "  " + runtime::AllTrim(runtime::Str(label.pieceArea, 8, 2));
  else
    size += " ";
  if (s.labelDued) size += " Req:" + runtime::DTOC(it.tobedel);
  lines[4] = size;
  // Order 5012, block value 3 and count 4 give "5012/3x4"; LabelLine6 then makes it "5012/3x4/2"
  // for the second label.
  lines[5] = std::to_string(it.order) + "/" + std::to_string(it.blocks) + "x" + std::to_string(n);
  lines[6] = runtime::AllTrim(runtime::AllTrim(it.descript) + " " + runtime::AllTrim(it.department));
  lines[7] = it.areaName;
  // Rounding to six places first keeps floating-point noise from adding a unit: 12.0000000001
  // prints as 12, while 12.01 prints as 13.
  lines[8] = std::to_string(static_cast<long long>(std::ceil(runtime::Round(it.weight, 6))));
  std::vector<StationLetter> letters = it.stations;
  std::size_t line = 9;
  for (const OptimiserService& service : it.services) {
    // Indexes 9 to 15 hold seven services. Any after that are dropped together with their letters,
    // and a noLabel service uses up no line and adds no letter.
    if (line > 15) break;
    if (service.noLabel) continue;
    lines[line++] = runtime::AllTrim(service.comments) + " " + runtime::AllTrim(service.comment2);
    letters.push_back({service.letter, service.sequence});
  }
  lines[16] = runtime::DTOC(it.tobedel);
  lines[17] = it.assemLabel;
  if (s.useStationLetters) {
    // The sort is stable and the services were appended after the item's stations, so on equal
    // sequence numbers the stations come first.
    std::stable_sort(letters.begin(), letters.end(),
                     [](const StationLetter& a, const StationLetter& b) { return a.sequence < b.sequence; });
    // Each entry gives exactly one character, a blank when it has no letter.
    for (const StationLetter& l : letters) lines[18] += l.letter.empty() ? std::string(" ") : l.letter.substr(0, 1);
  } else {
    lines[18] = runtime::AllTrim(std::string(it.toughened ? "T" : "") + it.labelLetter);
  }
  const std::string ref = std::to_string(it.delref);
  lines[19] = s.opDelref ? "*" + ref + "*" : ref;
  return lines;
}

std::string LabelLine6(const std::string& line6, int j) { return line6 + "/" + std::to_string(j); }

LabelStamp GlassLabelStamp(const LabelItem& label, const LabelSettings& s) {
  LabelStamp stamp;
  stamp.thickness = runtime::AllTrim(runtime::Str(label.thick, 5, 2)) + "mm ";
  // Annealed glass carries no safety marking.
  if (!label.item.toughened) return stamp;
  stamp.certId = s.certId;
  stamp.standard = s.standard;
  stamp.grade = s.grade;
  stamp.glassType = "Toughened";
  return stamp;
}

std::vector<std::string> ManufacturedLabelLines(const LabelItem& label, int n, const LabelSettings& s) {
  LabelItem plain = label;
  plain.pieceArea = 0;
  std::vector<std::string> lines = GlassLabelLines(plain, n, s);
  lines[4] = s.labelDued ? " Req:" + runtime::DTOC(label.item.tobedel) : std::string();
  lines[8].clear();
  lines[16].clear();
  // Set again here because the shared lines may hold sorted station letters, depending on
  // useStationLetters.
  lines[18] = runtime::AllTrim(std::string(label.item.toughened ? "T" : "") + label.item.labelLetter);
  return lines;
}

std::vector<std::string> AssemblyLabelLines(const LabelItem& label, const std::vector<std::string>& components, int n,
                                            const LabelSettings& s) {
  LabelItem own = label;
  // The services are cleared before the shared lines are built, otherwise their letters would be
  // merged into index 18.
  own.item.services.clear();
  std::vector<std::string> lines = GlassLabelLines(own, n, s);
  // Components past the seventh are left out, and unused places become empty lines.
  for (std::size_t i = 0; i < 7; ++i) lines[9 + i] = i < components.size() ? components[i] : std::string();
  lines[16].clear();
  return lines;
}

std::string PlainLayoutName(const std::string& name) {
  const std::string trimmed = runtime::AllTrim(name);
  // Two dots are refused anywhere in the name, so "a..b" gives an empty result too.
  if (trimmed.find_first_of("/\\:") != std::string::npos || trimmed.find("..") != std::string::npos) return {};
  return trimmed;
}

}  // namespace didodevo::documents
