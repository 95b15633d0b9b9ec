/*
 * Builds an in-memory item table from the item library's column list, and looks a column up by
 * name before a put, so an unknown name is no failure.
 */
#include "didodevo/orders/item_buffer.h"

#include "didodevo/orders/item_row.h"

namespace didodevo::orders {

const std::vector<xbase::FieldSpec>& ItemBufferColumns() { return items::ItemRowColumns(); }

std::unique_ptr<xbase::MemTable> ITEMBUFFERSERVER() { return std::make_unique<xbase::MemTable>(ItemBufferColumns()); }

bool BufferPut(xbase::DataServer& buffer, std::string_view column, const runtime::Value& value) {
  if (buffer.fieldPos(column) <= 0) return true;
  return buffer.fieldPut(column, value);
}

}  // namespace didodevo::orders
