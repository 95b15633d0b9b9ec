/*
 * Turns one optimiser job and its items into the text pieces of an input file, held in memory, for
 * one of six cutting optimisers. ComposeOptimiserFile drives the rest: it copies and cleans the
 * job, settings and items, picks the header by optimiser code, then walks the items and hands
 * those whose order was found to that code's record function. The record functions join texts as
 * they get them, so the cleaning has to come first. Easy Cut gathers an order's lines in
 * EasyCutWriter and FastCUT grows one long string, so both are closed after the loop.
 */
#include "didodevo/documents/optimiser_layouts.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using runtime::PadR;
using runtime::Str;

std::string Digits(std::int64_t n) { return std::to_string(n); }
// "99999999" and "99999": a whole number right-aligned in width.
std::string Whole(double n, int width) { return Str(n, width); }
// "999999.9": right-aligned in 8 with one decimal.
std::string Tenths(double n) { return Str(n, 8, 1); }
// The fixed text columns rely on PadR cutting a long text as well as padding a short one;
// otherwise the columns after it would shift.
std::string Field(const std::string& s, int width) { return PadR(s, width); }

// The columns 1 to 106 common to both Optima records: stock, sequence,
// client, order, [shape], zero, "Y", pieces, zero, cut sizes, zero.
std::string OptimaFront(const std::string& headerStock, int sequence, const OptimiserItem& item,
                        const std::string& shape) {
  // The parts add up to 137 characters: 105 up to the last zero, 30 of description and 2 blanks.
  // OptimaRecord adds 13 to reach 150 and OptimaV4Record builds its 825 on the same front, so a
  // width changed here moves the later columns of both formats.
  std::string s;
  s += Field(Field(headerStock, 32), 16);
  s += Whole(sequence, 5);
  s += Field(item.searchName, 12);
  s += runtime::Space(4);
  s += Whole(item.order, 8);
  s += Field(shape, 8);
  s += Tenths(0);
  s += runtime::Space(3);
  s += "Y";
  s += Whole(item.pieces, 8);
  s += Tenths(0);
  s += Tenths(item.CutLength());
  s += Tenths(item.CutHeight());
  s += Tenths(0);
  s += Field(item.descript, 30) + "  ";
  return s;
}

std::string HeaderLine2(int itemCount) { return Whole(itemCount, 8) + runtime::Space(120) + kLineEnd; }

std::string CommentText(const OptimiserService& s) {
  return runtime::AllTrim(s.comments) + " " + runtime::AllTrim(s.comment2);
}

}  // namespace

std::vector<std::string> OptimaHeader(const std::string& firstStockRaw, runtime::Date today, int itemCount) {
  std::string line1 = Field(firstStockRaw, 32) + runtime::DTOC(today) + runtime::Space(8) + Whole(0, 8);
  // Padding the joined line keeps it at 128 characters whatever length DTOC gives the day.
  return {Field(line1, 128) + kLineEnd, HeaderLine2(itemCount)};
}

std::string OptimaRecord(const std::string& headerStock, int sequence, const OptimiserItem& item) {
  return OptimaFront(headerStock, sequence, item, "") + Whole(0, 5) + Whole(0, 5) + Whole(0, 3) + kLineEnd;
}

std::vector<std::string> OptimaV4Header(const std::string& stockOp4, runtime::Date today, int itemCount) {
  const std::string ymd = runtime::DTOS(today);  // yyyymmdd
  // 9 March 2024 comes as "20240309" and goes out as "09032024". DTOS must return at least six
  // characters, as substr throws when its start lies past the end.
  const std::string dmy = ymd.substr(6, 2) + ymd.substr(4, 2) + ymd.substr(0, 4);
  return {Field(stockOp4, 32) + dmy + runtime::Space(8) + Whole(0, 8) + "V4" + kLineEnd, HeaderLine2(itemCount)};
}

std::string OptimaV4ShapeName(const std::string& shapeFile) {
  const std::size_t dot = shapeFile.find('.');
  return Field(dot == std::string::npos ? shapeFile : shapeFile.substr(0, dot), 8);
}

std::string OptimaV4SizeText(const OptimiserItem& item, const OptimiserSettings& settings) {
  std::string s = item.sizeString;
  if (item.metres == 0) {
    s += " ";
  } else {
    // An item with an area and no pieces shows its whole area.
    const double each = item.pieces != 0 ? item.metres / item.pieces : item.metres;
    // An area of 6 over 4 pieces shows as "1.50".
    s += "  " + runtime::AllTrim(Str(each, 8, 2));
  }
  if (settings.labelDued) s += " Req:" + runtime::DTOC(item.tobedel);
  // The due date stands last, so it is the first part lost when the text runs past 32 characters.
  return Field(s, 32);
}

std::string OptimaV4ItemReference(std::int64_t delref, bool asterisks) {
  const std::string digits = Digits(delref);
  return Field(asterisks ? "*" + digits + "*" : digits, 32);
}

namespace {

// The services that reach a label slot: at most five, those not marked
// to stay off the labels.
std::vector<const OptimiserService*> SlotServices(const OptimiserItem& item) {
  // A service left off leaves no gap: with the second of three marked noLabel, the third takes
  // slot two. The pointers lead into item.services, so the result must not outlive the item.
  std::vector<const OptimiserService*> out;
  for (const OptimiserService& s : item.services) {
    if (s.noLabel) continue;
    out.push_back(&s);
    if (out.size() == 5) break;
  }
  return out;
}

}  // namespace

std::string OptimaV4LabelLetters(const OptimiserItem& item, const OptimiserSettings& settings) {
  std::string s;
  if (settings.useStationLetters) {
    // A copy, as the services' letters are merged into the list and the item is const.
    std::vector<StationLetter> letters = item.stations;
    for (const OptimiserService* service : SlotServices(item)) letters.push_back({service->letter, service->sequence});
    // The sort must be stable: at equal sequence the item's own station letters stay ahead of the
    // services' letters, which were added after them. Stations C at 10 and P at 30 with a service
    // H at 20 give "CHP".
    std::stable_sort(letters.begin(), letters.end(),
                     [](const StationLetter& a, const StationLetter& b) { return a.sequence < b.sequence; });
    // One character per station; a station without a letter still takes its place as a blank.
    for (const StationLetter& l : letters) s += l.letter.empty() ? std::string(" ") : l.letter.substr(0, 1);
  } else {
    // Labels "A" and "B" on a toughened item give "ABT" with opToughT set and "AByes" without it.
    s = runtime::AllTrim(item.assemLabel);
    s += runtime::AllTrim(item.labelLetter);
    if (settings.opToughT)
      s += item.toughened ? "T" : " ";
    else
      s += item.toughened ? "yes" : "no";
  }
  return Field(s, 32);
}

std::vector<std::string> OptimaV4Record(const std::string& headerStock, int sequence, const OptimiserItem& item,
                                        const OptimiserSettings& settings) {
  // Also decides whether a shape line follows the record: it stays empty only for a blank shape
  // file, since OptimaV4ShapeName returns eight characters even when nothing stands before the
  // dot.
  const std::string shape = runtime::AllTrim(item.shapeFile).empty() ? "" : OptimaV4ShapeName(item.shapeFile);
  std::string s = OptimaFront(headerStock, sequence, item, shape);
  s += Whole(0, 5) + Whole(0, 5) + Whole(0, 5);
  s += Field(item.nextRack, 6);
  s += runtime::Space(8);
  s += "000";
  s += Tenths(0);
  s += Field(settings.licenceName, 32);
  s += Field(item.searchName, 32);
  s += Field(item.custOrdNo, 32);
  s += Field(item.stockText, 32);
  s += OptimaV4SizeText(item, settings);
  s += Field(Digits(item.order) + "/" + Digits(item.blocks) + "x" + Digits(item.pieces), 32);
  s += Field(item.descript, 32);
  s += Field(item.areaName, 32);
  // Rounded to a millionth first, so a weight of exactly 12 kg stays 12.
  s += Field(Digits(static_cast<std::int64_t>(std::ceil(runtime::Round(item.weight, 6)))), 32);
  const std::vector<const OptimiserService*> slotted = SlotServices(item);
  // Slots past the last service are still written as 32 blanks, so an item without services keeps
  // the record's length. The first slot stands apart from the other four, with five number columns
  // between them.
  auto slot = [&](std::size_t i) { return Field(i < slotted.size() ? CommentText(*slotted[i]) : "", 32); };
  s += slot(0);
  s += runtime::Replicate(Tenths(0), 5);
  for (std::size_t i = 1; i < 5; ++i) s += slot(i);
  s += runtime::Space(32);
  s += Field(item.department, 32);
  s += OptimaV4LabelLetters(item, settings);
  const std::string ref = OptimaV4ItemReference(item.delref, settings.opDelref);
  s += ref + ref + kLineEnd;
  std::vector<std::string> out{std::move(s)};
  if (!shape.empty()) out.push_back(shape + " 0 0 0 0" + kLineEnd);
  return out;
}

std::string EasyCutMaterialText(const std::string& stockRaw) {
  // At counts from 1: in "6mm Clear.X" the "mm" is at 2, so position 5 gives "C" and the result is
  // "C6mm Clear".
  const int mm = runtime::At("mm", stockRaw);
  const std::string letter = runtime::SubStr(stockRaw, mm + 3, 1);
  const std::size_t dot = stockRaw.find('.');
  return letter + (dot == std::string::npos ? stockRaw : stockRaw.substr(0, dot));
}

std::vector<std::string> EasyCutWriter::Add(const OptimiserItem& item) {
  std::vector<std::string> out;
  // Only a change of order opens a block, so orders 7, 7, 9, 7 make three blocks and not two.
  // Finish has to run before block_ is overwritten, and returns nothing for the first item.
  if (item.order != previousOrder_) {
    out = Finish();
    block_ = "<ORD>" + Whole(item.order, 8) + EasyCutMaterialText(item.stockRaw) + "-" + Digits(job_.productRef) +
             kLineEnd + "<CLI>" + runtime::Left(item.searchName, 30) + kLineEnd;
    previousOrder_ = item.order;
  }
  std::string size;
  if (runtime::AllTrim(item.shapeFile).empty()) {
    size = "<DIM>" + runtime::Trim(Str(item.CutLength(), 7, 2)) + "x" + runtime::Trim(Str(item.CutHeight(), 7, 2));
  } else {
    // A shaped item names its drawing file in place of its sizes. The extension is looked for in
    // upper case, so "door" becomes "door.dsg" while "door.dsg" and "door.DSG" stay as they are.
    size = "<DSG>" + runtime::AllTrim(job_.folder) + runtime::AllTrim(item.shapeFile);
    if (!runtime::Contains(".DSG", runtime::Upper(size))) size += ".dsg";
  }
  std::string note1 = runtime::Left(item.stockRaw, 24);
  // Keeps the first note from being empty when the stock has no description.
  if (note1.empty()) note1 = ".";
  const std::string note2 = Field(Digits(item.order) + " / " + Digits(item.blocks) + " x " + Digits(item.pieces), 24);
  block_ += "<MAT>" + job_.materialCode + "<QUA>" + Whole(item.pieces, 4) + size + "<NT1>" + note1 + "<NT2>" + note2 +
            "<MOL>0" + kLineEnd;
  return out;
}

std::vector<std::string> EasyCutWriter::Finish() {
  // An empty block_ means that nothing is open, so a second call returns nothing. It does not
  // reset previousOrder_, so an item of the same order added afterwards would get no order line;
  // call it from outside only after the last item.
  if (block_.empty()) return {};
  std::string closed = std::move(block_) + "<HALT_ORD>" + kLineEnd;
  block_.clear();
  return {std::move(closed)};
}

std::string PerfectCutHeader() { return std::string("[PIECES]") + kLineEnd; }

std::string PerfectCutLine(int sequence, const OptimiserItem& item) {
  // The item reference goes out twice, as ORD and as COD; the order number itself appears only
  // inside the CL text, behind the client.
  return "N" + Digits(sequence) + "=;N=" + Digits(item.pieces) + ";B=" + Digits(item.CutLength()) +
         ";H=" + Digits(item.CutHeight()) + ";CL=" + runtime::AllTrim(item.searchName) + " : " + Digits(item.order) +
         ";ORD=" + Digits(item.delref) + ";FAM=" + runtime::AllTrim(item.cutFamily) +
         ";MOL=0;STND=0;PRIO=0;NOROT=0;;;;;;;;COD=" + Digits(item.delref) + kLineEnd;
}

// A quote inside the field is doubled, as the format's quoted fields are read.
std::string SETQUOTES(const std::string& text) {
  // The separating comma is part of the result, so callers just join the fields. The text 6" pane
  // becomes "6"" pane", and a blank one becomes an empty pair of quotes.
  return "\"" + runtime::StrTran(runtime::AllTrim(text), "\"", "\"\"") + "\",";
}
std::string SETQUOTESN(std::int64_t number) { return "\"" + Digits(number) + "\","; }

// The count comes first, then that many fields: 2 gives 2,"RESERVED","RESERVED", with the closing
// comma.
std::string FASTCUTRESERVED(int count) {
  std::string s = Digits(count) + ",";
  for (int i = 0; i < count; ++i) s += SETQUOTES("RESERVED");
  return s;
}

std::string FASTCUTHEADER(const OptimiserJob& job, const OptimiserSettings& settings) {
  std::string s = "\"32Win95FastCUT\",6,5,0,";
  s += SETQUOTESN(job.number);
  s += SETQUOTES("Corvan Glass");
  s += SETQUOTESN(0);
  s += SETQUOTES(settings.userName);
  s += SETQUOTES(runtime::DTOC(settings.today));
  s += SETQUOTES(job.stockOp4);
  s += "0";
  s += SETQUOTES("0");
  s += SETQUOTES(Str(job.thick, 10, 2));
  s += SETQUOTES("1");
  s += "Corvan Software";
  s += FASTCUTRESERVED(5);
  s += "1,";
  // The job's item count taken beforehand, not the number of records that follow: items passed
  // over or cut off by a cancel are still in it.
  s += Digits(job.itemCount);
  s += ",1,6,";
  return s;
}

// Height goes before length here, the reverse of the Optima and Perfect Cut records. Reference 501
// with 2 pieces, 800 high and 1000 long, gives "501","2","800","1000","","1",
std::string FASTCUTDATA(const OptimiserItem& item) {
  return SETQUOTES(Digits(item.delref)) + SETQUOTESN(item.pieces) + SETQUOTESN(item.CutHeight()) +
         SETQUOTESN(item.CutLength()) + SETQUOTES(" ") + SETQUOTESN(1);
}

// Order 12, reference 501, 800 high and 1000 long, 2 pieces gives "12:501,800,1000,2".
std::string GyGlassCutLine(const OptimiserItem& item) {
  return Digits(item.order) + ":" + Digits(item.delref) + "," + Digits(item.CutHeight()) + "," +
         Digits(item.CutLength()) + "," + Digits(item.pieces) + kLineEnd;
}

std::string OptimiserName(int code) {
  switch (code) {
    case kEasyCut:
      return "Easy Cut";
    case kOptima:
      return "Optima";
    case kOptimaV4:
      return "Optima V4";
    case kPerfectCut:
      return "Perfect Cut";
    case kFastCut:
      return "FastCUT";
    case kGyGlassCutCsv:
      return "GYGlassCutCSV";
    default:
      return "";
  }
}

// Easy Cut's name leaves out the key character. Optima and Optima V4 share one extension, so a job
// has the same file name under both.
std::string OptimiserFileName(int code, const OptimiserJob& job) {
  const std::string number = Digits(job.number);
  const std::string key = runtime::AllTrim(job.keyChar);
  switch (code) {
    case kEasyCut:
      return "Opt" + number + ".txt";
    case kOptima:
    case kOptimaV4:
      return key + number + ".ASC";
    case kPerfectCut:
      return key + number + ".imp";
    case kFastCut:
      return key + number + ".cut";
    case kGyGlassCutCsv:
      return key + number + ".csv";
    default:
      return "";
  }
}

namespace {

// A text of the data as a line-based file of the format may hold it: a line
// end or any other control character, and the format's own separator or
// tag marks, become a space (Perfect Cut's ";" a ","; Easy Cut's "<" and
// ">" round brackets), so that each record stays one record and each field
// reads back as one field. *changed counts the texts that were changed.
std::string OneField(int code, std::string text, int* changed) {
  bool any = false;
  for (char& c : text) {
    // Through unsigned char, as a plain char may be signed and bytes from 0x80 up, such as
    // accented letters, would then count as below 0x20 and be blanked.
    const unsigned char u = static_cast<unsigned char>(c);
    char to = c;
    if (u < 0x20 || u == 0x7F) to = ' ';
    if (code == kPerfectCut && c == ';') to = ',';
    if (code == kEasyCut && c == '<') to = '(';
    if (code == kEasyCut && c == '>') to = ')';
    if (to != c) {
      c = to;
      any = true;
    }
  }
  // Counted once per text, however many characters changed: "A;B;C" for Perfect Cut becomes
  // "A,B,C" and adds 1. Each character is replaced by one other, so the length stays the same.
  if (any) ++*changed;
  return text;
}

// Whether the format's file holds the item's text: only those are counted
// as changed (the others are made one field all the same).
bool Holds(int code, std::string OptimiserItem::*text) {
  using I = OptimiserItem;
  // Must keep step with the record functions: a text newly written by a layout has to be named
  // here, or its changes go uncounted.
  switch (code) {
    case kEasyCut:
      return text == &I::stockRaw || text == &I::searchName || text == &I::shapeFile;
    case kOptima:
      return text == &I::stockRaw || text == &I::searchName || text == &I::descript;
    case kOptimaV4:
      return text != &I::stockRaw && text != &I::cutFamily;
    case kPerfectCut:
      return text == &I::searchName || text == &I::cutFamily;
    default:
      // FastCUT and GYGlassCutCSV write only numbers of an item.
      return false;
  }
}

OptimiserItem OneFieldItem(int code, OptimiserItem item, int* changed) {
  using I = OptimiserItem;
  int unheld = 0;
  // A new text member of OptimiserItem has to join this list, or its line ends would reach the
  // file unchanged.
  for (std::string I::*t :
       {&I::descript, &I::stockRaw, &I::stockText, &I::sizeString, &I::shapeFile, &I::department, &I::nextRack,
        &I::areaName, &I::searchName, &I::custOrdNo, &I::cutFamily, &I::assemLabel, &I::labelLetter})
    item.*t = OneField(code, std::move(item.*t), Holds(code, t) ? changed : &unheld);
  // The station letters and the services' texts reach the V4 labels only.
  int* const v4 = code == kOptimaV4 ? changed : &unheld;
  for (StationLetter& l : item.stations) l.letter = OneField(code, std::move(l.letter), v4);
  for (OptimiserService& sv : item.services)
    for (std::string* t : {&sv.comments, &sv.comment2, &sv.letter}) *t = OneField(code, std::move(*t), v4);
  return item;
}

}  // namespace

bool ComposeOptimiserFile(int code, const OptimiserJob& rawJob, const std::vector<JobItem>& rawItems,
                          const OptimiserSettings& rawSettings, OptimiserFile& file,
                          const std::function<bool()>& advance) {
  // Has to come before the cleaning, which already counts into file.cleaned.
  file = {};
  // Counted only where the file (or its name) holds the text.
  int unheld = 0;
  const auto counted = [&](bool held) { return held ? &file.cleaned : &unheld; };
  OptimiserJob job = rawJob;
  job.keyChar = OneField(code, std::move(job.keyChar), counted(code != kEasyCut));
  job.stockOp4 = OneField(code, std::move(job.stockOp4), counted(code == kOptimaV4 || code == kFastCut));
  job.materialCode = OneField(code, std::move(job.materialCode), counted(code == kEasyCut));
  OptimiserSettings settings = rawSettings;
  settings.licenceName = OneField(code, std::move(settings.licenceName), counted(code == kOptimaV4));
  settings.userName = OneField(code, std::move(settings.userName), counted(code == kFastCut));
  std::vector<JobItem> items;
  items.reserve(rawItems.size());
  // One entry for each raw item, in the same order, so an index into items is also an index into
  // rawItems. Texts of items whose order was not found are cleaned but not counted.
  for (const JobItem& j : rawItems) items.push_back({OneFieldItem(code, j.item, counted(j.orderFound)), j.orderFound});
  // Relies on the codes running without a gap from kEasyCut to kGyGlassCutCsv.
  if (code < kEasyCut || code > kGyGlassCutCsv) return false;
  file.name = OptimiserName(code);
  file.fileName = OptimiserFileName(code, job);
  // Optima's header names the first item's stock; V4 the job's stock code.
  const std::string optimaStock = items.empty() ? std::string() : items.front().item.stockRaw;
  std::string fastCut;
  switch (code) {
    case kOptima:
      file.pieces = OptimaHeader(optimaStock, settings.today, job.itemCount);
      break;
    case kOptimaV4:
      file.pieces = OptimaV4Header(job.stockOp4, settings.today, job.itemCount);
      break;
    case kPerfectCut:
      file.pieces.push_back(PerfectCutHeader());
      break;
    case kFastCut:
      fastCut = FASTCUTHEADER(job, settings);
      break;
    default:
      break;
  }
  // The writer keeps a reference to job, so it must be given the cleaned copy, which lives to the
  // end of this function.
  EasyCutWriter easyCut(job);
  int sequence = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Leaves only the loop: the closing steps below still run, so a cancelled export yields a
    // complete file of the items so far.
    if (advance && !advance()) break;
    const JobItem& j = items[i];
    // Skipped before the sequence is raised, so the numbers in the file have no gaps: with the
    // second of three items missing, sequences 1 and 2 belong to indexes 0 and 2. An order with
    // several items is listed once for each.
    if (!j.orderFound) {
      file.missingOrders.push_back(j.item.order);
      continue;
    }
    ++sequence;
    switch (code) {
      case kEasyCut:
        for (std::string& block : easyCut.Add(j.item)) file.pieces.push_back(std::move(block));
        break;
      case kOptima:
        file.pieces.push_back(OptimaRecord(Field(optimaStock, 32), sequence, j.item));
        break;
      case kOptimaV4:
        for (std::string& line : OptimaV4Record(Field(job.stockOp4, 32), sequence, j.item, settings))
          file.pieces.push_back(std::move(line));
        break;
      case kPerfectCut:
        file.pieces.push_back(PerfectCutLine(sequence, j.item));
        break;
      case kFastCut:
        fastCut += FASTCUTDATA(j.item);
        break;
      case kGyGlassCutCsv:
        file.pieces.push_back(GyGlassCutLine(j.item));
        break;
      default:
        break;
    }
    file.written.push_back(i);
  }
  // Add hands out a block only when the next order begins, so the last one is still held here.
  if (code == kEasyCut)
    for (std::string& block : easyCut.Finish()) file.pieces.push_back(std::move(block));
  if (code == kFastCut) file.pieces.push_back(std::move(fastCut));
  // True also after a cancel or when no item was written; file.written tells what the file really
  // holds.
  return true;
}

}  // namespace didodevo::documents
