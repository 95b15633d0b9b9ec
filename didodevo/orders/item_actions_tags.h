#pragma once
// Tagging the lines of an order for an NCR or a rebatch (PROV, and the tag
// count STATRB: how many of the line's open pieces are meant). Each line is
// locked, changed and released by itself (a RecordEdit); a line held
// elsewhere keeps its tag (the lock's warning told) and a walk goes on.
#include <string>
#include <string_view>

#include "didodevo/data/orders/delivery_base.h"

namespace didodevo::orders {

// Sets (tag) or clears the tag of the current line: only a goods line
// with pieces and no NCR of its own is changed; tagging sets STATRB to the
// open pieces (PIECES less PIECESRB), untagging clears both.
void TagOne(didodevo::DELIVERY& lines, bool tag);
// Toggles the current line under the made-up item rules: a header of an
// assembled item (or of a delivered order) toggles with its components,
// each on its own state, and the list then stands after its last component;
// a component is tagged alone only until the item is assembled.
void TagItem(didodevo::DELIVERY& lines, bool delivered);
// TagOne on every line of the server's index, then the first line.
void TagAll(didodevo::DELIVERY& lines, bool tag);

// The next tag count of a tagged line: up one, past max back to 0; down
// one, below 0 round to max.
int TagStep(int current, int max, bool up);
// TAGUP / TAGDOWN on the current line; an untagged line is left alone.
void TagUpDown(didodevo::DELIVERY& lines, bool up);
// The tag count typed into the grid's "RB/NCR" column: kept within 0 and
// the open pieces, the tag following it, through the same lock as a click.
// False when the line is not a goods line, or the lock or write failed.
bool TagCount(didodevo::DELIVERY& lines, int count);

// What a tagging menu line does on an order delivered or not.
enum class TagAction { kTagItem, kTagAll, kTell };
struct TagVariant {
  TagAction action = TagAction::kTell;
  std::string message;  // the information for kTell
};
// symbol: TAGITEMNCR, TAGITEMRB, TAGALLNCR, TAGALLRB or TAGREBATCH.
TagVariant TagMenuVariant(std::string_view symbol, bool delivered);

}  // namespace didodevo::orders
