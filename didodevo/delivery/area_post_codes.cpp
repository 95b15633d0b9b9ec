/*
 * Gives post-code rows to a delivery area and frees them again, with a message for what could not
 * be done. AREAREF on the row carries the whole state: 0 is free, another value is the owning
 * area. PostCodeNumbers turns the typed entry into the list that AssignPostCodes works through,
 * while RemovePostCodes starts from record numbers. Both decide on AREAREF as it stands once the
 * row is locked.
 */
#include "didodevo/delivery/area_post_codes.h"

#include <cmath>

#include "didodevo/delivery/field_values.h"
#include "didodevo/data/production/runarea.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/post_code.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

int CodeOf(xbase::DataServer& s) { return static_cast<int>(std::lround(runtime::Val(s.fieldGet("POSTCODE").text()))); }

// Gives a single blank when the area is 0 or not on file, so the messages can still be built.
std::string AreaName(double area) {
  didodevo::RUNAREA areas;
  if (area != 0 && areas.setOrder("arearef") && areas.seek(Value(area)) && !areas.eof() &&
      Num(areas, "AREAREF") == area)
    return runtime::AllTrim(areas.fieldGet("AREANAME").text());
  return " ";
}

std::string AssignedText(int code, double area) {
  return "Post Code : " + std::to_string(code) + " Already Assigned To " + AreaName(area);
}

}  // namespace

std::vector<int> PostCodeNumbers(const PostCodeEntry& entry) {
  std::vector<int> out;
  for (const double c : entry.codes)
    if (c > 0) out.push_back(static_cast<int>(c));
  // An empty start counts from 1: code 3000 with a range of 0 to 2 gives 3000, 1, 2. An end below
  // the start adds nothing.
  for (int n = std::max(1, static_cast<int>(entry.from)); n <= static_cast<int>(entry.to); ++n) out.push_back(n);
  return out;
}

std::string MissingPostCodesText(const std::vector<int>& missing) {
  if (missing.empty()) return {};
  if (missing.size() == 1) return "Post Code : " + std::to_string(missing[0]) + " Not On File - Cannot Assign";
  // Names just the first and last in the order tried: 1, 2 and 5 missing reads "3 Post Codes ...
  // (1 To 5)".
  return std::to_string(missing.size()) + " Post Codes Not On File - Cannot Assign (" +
         std::to_string(missing.front()) + " To " + std::to_string(missing.back()) + ")";
}

AssignResult AssignPostCodes(double area, const std::vector<int>& numbers) {
  AssignResult r;
  peldll::Post_Code codes;
  if (area <= 0) return r;
  if (!codes.isOpen() || !codes.setOrder("pcoden")) {
    pel2dll::WarningMessage(pel3dll::NotOpenText(codes));
    r.refused = true;
    return r;
  }
  for (const int n : numbers) {
    // Every row of the number: one post code may serve several suburbs.
    std::vector<uint32_t> rows;
    if (codes.seek(Value(double(n))))
      for (; !codes.eof() && CodeOf(codes) == n; (void)codes.skip(1)) rows.push_back(codes.recNo());
    if (rows.empty()) {
      r.missing.push_back(n);
      continue;
    }
    // One message and one entry in elsewhere per number, however many of its suburbs are taken.
    bool told = false;
    // The record numbers were collected before the first write, so locking and editing cannot
    // disturb the walk through the index.
    for (const uint32_t rec : rows) {
      if (!codes.goTo(rec)) continue;
      if (Num(codes, "AREAREF") == 0) {
        pel2dll::RecordEdit edit(codes, pel2dll::EditMode::kLock);
        if (!edit) continue;
        if (Num(codes, "AREAREF") == 0) {  // not taken meanwhile
          if (edit.put("AREAREF", Value(area)) && edit.commit(0)) ++r.assigned;
          continue;
        }
        // Taken between the first look and the lock: the edit is dropped and the row is told below
        // like one that was taken from the start.
        edit.abandon();
      }
      if (!told) {
        pel2dll::WarningMessage(AssignedText(n, Num(codes, "AREAREF")));
        r.elsewhere.push_back(n);
        told = true;
      }
    }
  }
  if (const std::string text = MissingPostCodesText(r.missing); !text.empty()) pel2dll::WarningMessage(text);
  return r;
}

int RemovePostCodes(double area, const std::vector<uint32_t>& recnos) {
  peldll::Post_Code codes;
  int removed = 0;
  for (const uint32_t rec : recnos) {
    if (!codes.goTo(rec) || codes.eof()) continue;
    pel2dll::RecordEdit edit(codes, pel2dll::EditMode::kLock);
    if (!edit) continue;
    // Judged as held: another workstation may have moved it to another area.
    if (const double now = Num(codes, "AREAREF"); now != area) {
      edit.abandon();
      // A row found at 0 is already free, so it is passed over without a message and not counted.
      if (now != 0) pel2dll::WarningMessage(MovedPostCodeText(CodeOf(codes), now));
      continue;
    }
    if (edit.put("AREAREF", Value(0.0)) && edit.commit(0)) ++removed;
  }
  return removed;
}

std::string MovedPostCodeText(int code, double area) {
  return "Post Code : " + std::to_string(code) + " Is Now Assigned To " + AreaName(area) + " - Not Removed";
}

}  // namespace didodevo::delivery
