/*
 * Moves item rows between ItemRow structs and a table by way of one list that pairs each column
 * with the struct member holding it. Reading and writing both walk that list and look each column
 * up by name, so the table may keep its columns in another order or lack some. The single-row
 * functions work on the row the table stands on; ItemRowsOf moves the cursor and reads each row
 * through ItemRowOf.
 */
#include "didodevo/orders/item_row.h"

#include <cmath>
#include <variant>

namespace didodevo::orders::items {
namespace {

using Member =
    std::variant<int ItemRow::*, int64_t ItemRow::*, double ItemRow::*, bool ItemRow::*, std::string ItemRow::*>;
// The member's C++ type, not the field's type letter, picks the conversion in both directions, so
// the two must agree. An 'N' column tied to a bool member would read as false.
struct Column {
  xbase::FieldSpec field;
  Member member;
};

xbase::FieldSpec N(const char* name, int width, int decimals = 0) { return {name, 'N', width, decimals}; }
xbase::FieldSpec C(const char* name, int width) { return {name, 'C', width, 0}; }
xbase::FieldSpec L(const char* name) { return {name, 'L', 1, 0}; }

// The order here is the column order ItemRowColumns hands out. A member added to ItemRow needs an
// entry here, or reading leaves it at its default and writing passes it over.
const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      {N("PRODUCTREF", 4), &ItemRow::PRODUCTREF},
      {N("DELREF", 8), &ItemRow::DELREF},
      {N("DELREFA", 8), &ItemRow::DELREFA},
      {N("ORDER", 8), &ItemRow::ORDER},
      {N("QORDER", 8), &ItemRow::QORDER},
      {N("JOBREF", 6), &ItemRow::JOBREF},
      {N("ITEMCODE", 6), &ItemRow::ITEMCODE},
      {N("CUTSTAT", 6), &ItemRow::CUTSTAT},
      {N("TOUGHSTAT", 6), &ItemRow::TOUGHSTAT},
      {N("PAINTSTAT", 6), &ItemRow::PAINTSTAT},
      {N("WASHSTAT", 6), &ItemRow::WASHSTAT},
      {N("ASSEMSTAT", 6), &ItemRow::ASSEMSTAT},
      {N("DESSTAT", 6), &ItemRow::DESSTAT},
      {N("PSCUTREF", 3), &ItemRow::PSCUTREF},
      {N("PSTOUGHREF", 3), &ItemRow::PSTOUGHREF},
      {N("PSASSEMREF", 3), &ItemRow::PSASSEMREF},
      {N("PIECES", 4), &ItemRow::PIECES},
      {N("DELIVERED", 4), &ItemRow::DELIVERED},
      {N("LENGTH", 4), &ItemRow::LENGTH},
      {N("LENGTH1", 4), &ItemRow::LENGTH1},
      {N("WIDTH", 4), &ItemRow::WIDTH},
      {N("WIDTH1", 4), &ItemRow::WIDTH1},
      {L("NOTSQUARE"), &ItemRow::NOTSQUARE},
      {N("METRES", 12, 6), &ItemRow::METRES},
      {N("COST", 12, 2), &ItemRow::COST},
      {N("DISCOUNT", 12, 2), &ItemRow::DISCOUNT},
      {N("MANUALREF", 10), &ItemRow::MANUALREF},
      {C("DESCRIPT", 32), &ItemRow::DESCRIPT},
      {C("SHAPEFILE", 20), &ItemRow::SHAPEFILE},
      {C("DEPARTMT", 25), &ItemRow::DEPARTMT},
      {C("NOTES", 120), &ItemRow::NOTES},
      {C("LABELLET", 1), &ItemRow::LABELLET},
      {N("NTYPE", 2), &ItemRow::NTYPE},
      {N("NSOLD", 2), &ItemRow::NSOLD},
      {N("TRANTYPE", 1), &ItemRow::TRANTYPE},
      {L("LNOTES"), &ItemRow::LNOTES},
      {N("GPO", 4), &ItemRow::GPO},
      {N("HOLE", 4), &ItemRow::HOLE},
      {N("COUT", 4), &ItemRow::COUT},
      {N("SCO", 4), &ItemRow::SCO},
      {N("RCS", 4), &ItemRow::RCS},
      {N("GPOREF", 4), &ItemRow::GPOREF},
      {N("HOLEREF", 4), &ItemRow::HOLEREF},
      {N("COUTREF", 4), &ItemRow::COUTREF},
      {N("SCOREF", 4), &ItemRow::SCOREF},
      {N("RCSREF", 4), &ItemRow::RCSREF},
      {N("PTREF", 4), &ItemRow::PTREF},
      {L("CUTFLAG"), &ItemRow::CUTFLAG},
      {L("ITEMFLAG"), &ItemRow::ITEMFLAG},
      {L("BLOCKRATE"), &ItemRow::BLOCKRATE},
      {L("SIZEFLAG"), &ItemRow::SIZEFLAG},
      {L("LTEMPCOST"), &ItemRow::LTEMPCOST},
      {N("IGU", 1), &ItemRow::IGU},
      {N("SREFNUM", 6), &ItemRow::SREFNUM},
      {N("STAMPPOS", 2), &ItemRow::STAMPPOS},
      {N("NETT", 12, 2), &ItemRow::NETT},
  };
  return columns;
}

}  // namespace

// Copies the field half of Columns once, on the first call, in the same order; later calls return
// the same vector.
const std::vector<xbase::FieldSpec>& ItemRowColumns() {
  static const std::vector<xbase::FieldSpec> specs = [] {
    std::vector<xbase::FieldSpec> out;
    for (const Column& c : Columns()) out.push_back(c.field);
    return out;
  }();
  return specs;
}

ItemRow ItemRowOf(xbase::DataServer& buffer) {
  ItemRow row;
  for (const Column& c : Columns()) {
    // Position 0 stands for a column the table lacks; the member then keeps its default from
    // ItemRow.
    const int pos = buffer.fieldPos(c.field.name);
    if (pos == 0) continue;
    const runtime::Value v = buffer.fieldGet(pos);
    // The lambda is compiled once for each member type in Member, so T is the type of the member
    // this column fills.
    std::visit(
        [&](auto m) {
          using T = std::remove_cvref_t<decltype(row.*m)>;
          // A value of another kind than the member expects reads as blank instead of being
          // converted. Whole-number members are rounded, not cut off: 2.9999999 gives 3, where a
          // plain cast would give 2.
          if constexpr (std::is_same_v<T, std::string>)
            row.*m = v.isText() ? v.text() : std::string();
          else if constexpr (std::is_same_v<T, bool>)
            row.*m = v.isLogic() && v.logic();
          else if constexpr (std::is_same_v<T, double>)
            row.*m = v.isNumber() ? v.number() : 0;
          else
            row.*m = v.isNumber() ? static_cast<T>(std::llround(v.number())) : 0;
        },
        c.member);
  }
  // Texts as the producer meant them, without the column's padding.
  for (std::string* t : {&row.DESCRIPT, &row.SHAPEFILE, &row.DEPARTMT, &row.NOTES, &row.LABELLET})
    while (!t->empty() && t->back() == ' ') t->pop_back();
  return row;
}

ItemRowBuffer ItemRowsOf(xbase::DataServer& buffer) {
  ItemRowBuffer rows;
  // An empty table gives an empty buffer. The cursor is not put back, so a caller that needs its
  // old row must return to it.
  for (bool more = buffer.goTop(); more && !buffer.eof(); more = buffer.skip(1)) rows.push_back(ItemRowOf(buffer));
  return rows;
}

// Stops at the first value refused. The columns before it in the list are already in the row by
// then, so after false the row may be partly filled.
bool PutItemRow(xbase::DataServer& buffer, const ItemRow& row) {
  for (const Column& c : Columns()) {
    const int pos = buffer.fieldPos(c.field.name);
    if (pos == 0) continue;
    // Whole numbers go in as doubles, which hold integers exactly up to 2^53. The widest
    // whole-number column has 10 digits, far below that.
    const runtime::Value v = std::visit(
        [&](auto m) -> runtime::Value {
          using T = std::remove_cvref_t<decltype(row.*m)>;
          if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, double>)
            return runtime::Value(row.*m);
          else
            return runtime::Value(static_cast<double>(row.*m));
        },
        c.member);
    if (!buffer.fieldPut(pos, v)) return false;
  }
  return true;
}

}  // namespace didodevo::orders::items
