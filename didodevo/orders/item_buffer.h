#pragma once
// ITEMBUFFERSERVER: the item buffer, an in-memory table of order item rows
// (a main item followed by its component rows, the lines of a multi-line
// template, the items of one incoming order) that the writers fill and
// hand to the item writer in one go. Its 56 columns carry the order item
// fields of the same names; nothing is written to disk or locked. A new row
// is blank (0, empty text, false) in every column until a value is put.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::orders {

// The buffer's columns, in their order (the item library's row columns).
const std::vector<xbase::FieldSpec>& ItemBufferColumns();

// A new, empty buffer; the caller owns it.
std::unique_ptr<xbase::MemTable> ITEMBUFFERSERVER();

// Puts a value into the current row by column name. Some writers also put
// names the buffer has no column for (NMTYPE, STOCKSIZE): such a put is
// dropped and still answers true. False only for a column that refuses the
// value (the wrong type, no current row).
bool BufferPut(xbase::DataServer& buffer, std::string_view column, const runtime::Value& value);

}  // namespace didodevo::orders
