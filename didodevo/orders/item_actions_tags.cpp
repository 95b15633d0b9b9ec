/*
 * Marks order lines for re-batching by writing two fields of the line: PROV, whether it is tagged,
 * and STATRB, how many pieces are tagged. The tagging functions work on the cursor's current
 * record and end in WriteTag, which keeps the two fields in step. TagItem and TagAll walk the
 * lines and leave the cursor on another record, so a caller that needs its position must save it.
 * TagMenuVariant writes nothing: it turns a menu symbol and the delivered state into an action or
 * a message.
 */
#include "didodevo/orders/item_actions_tags.h"

#include <algorithm>
#include <vector>

#include "didodevo/data/column_number.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

bool Logic(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}
bool DateSet(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isDate() && !v.date().isBlank();
}
bool GoodsLine(xbase::DataServer& s) {
  const double t = Num(s, "TRANTYPE");
  return t == 3 || t == 4;
}
// Pieces not yet re-batched: PIECES 5 with PIECESRB 2 leaves 3.
int OpenPieces(xbase::DataServer& s) { return static_cast<int>(Num(s, "PIECES") - Num(s, "PIECESRB")); }

// Both fields go in under one record lock; false means the lock or the commit failed. Untagging
// stores 0 whatever count is passed.
bool WriteTag(didodevo::DELIVERY& lines, bool tag, int count) {
  pel2dll::RecordEdit edit(lines, pel2dll::EditMode::kLock);
  if (!edit) return false;
  edit.put("PROV", runtime::Value(tag));
  edit.put("STATRB", runtime::Value(static_cast<double>(tag ? count : 0)));
  return edit.commit(xbase::kNotifyRecordChange);
}

}  // namespace

void TagOne(didodevo::DELIVERY& lines, bool tag) {
  if (lines.eof() || !GoodsLine(lines)) return;
  if (Num(lines, "PIECES") <= 0) {
    pel2dll::WarningMessage("Cannot Tag - Already ReBatched");
    return;
  }
  // A line with an NCRREF keeps its tag fields as they are in both directions; only an attempt to
  // tag is told.
  if (const double ncr = Num(lines, "NCRREF"); ncr != 0) {
    if (tag) pel2dll::WarningMessage("This Item Re Batched on NCR : " + runtime::NTrim(ncr));
    return;
  }
  (void)WriteTag(lines, tag, OpenPieces(lines));
}

void TagItem(didodevo::DELIVERY& lines, bool delivered) {
  if (lines.eof()) return;
  const bool assembled = DateSet(lines, "ASSEMDATE");
  if (Logic(lines, "CUTFLAG")) {
    // On a delivered order a cut template passes even without an ASSEMDATE.
    if (!assembled && !delivered) {
      pel2dll::InfoMessage("Template Item Not Yet Assembled/Manufactured - Rebatch Defective Component");
      return;
    }
    TagOne(lines, !Logic(lines, "PROV"));
    uint32_t last = lines.recNo();
    if (!Logic(lines, "ITEMFLAG")) {
      // Read before goTop moves the cursor off the header, since components are matched by DELREFA
      // against it.
      const double delref = Num(lines, "DELREF");
      std::vector<uint32_t> components;
      for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
        if (Num(lines, "DELREFA") == delref && lines.recNo() != last) components.push_back(lines.recNo());
      }
      for (uint32_t rec : components) {
        (void)lines.goTo(rec);
        TagOne(lines, !Logic(lines, "PROV"));
        last = rec;
      }
    }
    (void)lines.goTo(last);
    // Steps past the last line handled, wrapping to the top, so repeated calls work down the list.
    if (!lines.skip(1) || lines.eof()) (void)lines.goTop();
    return;
  }
  if (Logic(lines, "ITEMFLAG")) {
    if (!assembled) {
      TagOne(lines, !Logic(lines, "PROV"));
    } else {
      pel2dll::InfoMessage(
          "Template Item Is Assembled/Manufactured - NCR/Rebatch Complete Template Using The Header Record");
    }
    return;
  }
  TagOne(lines, !Logic(lines, "PROV"));
}

void TagAll(didodevo::DELIVERY& lines, bool tag) {
  // Record numbers are gathered before the first write, so tagging cannot disturb the walk.
  std::vector<uint32_t> recs;
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) recs.push_back(lines.recNo());
  for (uint32_t rec : recs) {
    if (lines.goTo(rec) && !lines.eof()) TagOne(lines, tag);
  }
  (void)lines.goTop();
}

// Cycles through 0 to max: with max 3, up from 3 gives 0 and down from 0 gives 3.
int TagStep(int current, int max, bool up) {
  if (up) return current < max ? current + 1 : 0;
  return current > 0 ? current - 1 : max;
}

void TagUpDown(didodevo::DELIVERY& lines, bool up) {
  if (lines.eof() || !Logic(lines, "PROV")) return;
  // Stepping to 0 also clears PROV, after which this function ignores the line until it is tagged
  // again.
  const int next = TagStep(static_cast<int>(Num(lines, "STATRB")), OpenPieces(lines), up);
  (void)WriteTag(lines, next != 0, next);
}

bool TagCount(didodevo::DELIVERY& lines, int count) {
  if (lines.eof() || !GoodsLine(lines) || Num(lines, "NCRREF") != 0) return false;
  // The floor of 0 keeps the clamp's bounds in order. With 3 open pieces a count of 9 becomes 3,
  // and 0 untags.
  const int max = std::max(0, OpenPieces(lines));
  const int n = std::clamp(count, 0, max);
  return WriteTag(lines, n != 0, n);
}

TagVariant TagMenuVariant(std::string_view symbol, bool delivered) {
  if (symbol == "TAGITEMNCR") return {TagAction::kTagItem, {}};
  if (symbol == "TAGITEMRB")
    return delivered ? TagVariant{TagAction::kTell, "Item Delivered - Use NCR"} : TagVariant{TagAction::kTagItem, {}};
  // An NCR is raised on delivered work: there the menu line tags every
  // line, as its caption says.
  if (symbol == "TAGALLNCR")
    return delivered ? TagVariant{TagAction::kTagAll, {}}
                     : TagVariant{TagAction::kTell, "Item(s) Not Yet Delivered - Use Re-Batch"};
  if (symbol == "TAGALLRB")
    return delivered ? TagVariant{TagAction::kTell, "Item(s) Delivered - Use NCR"} : TagVariant{TagAction::kTagAll, {}};
  if (symbol == "TAGREBATCH")
    return {TagAction::kTell,
            delivered ? "Item Delivered - Cannot Re-batch - Create NCR" : "ReBatches Are Scanned In Production Module"};
  // An unknown symbol yields a default TagVariant.
  return {};
}

}  // namespace didodevo::orders
