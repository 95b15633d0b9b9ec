#include "didodevo/orders/item_buffer.h"

namespace orders {

const std::vector<xbase::FieldSpec>& ItemBufferColumns() {
  // A logical column holds one character in the memory table.
  static const std::vector<xbase::FieldSpec> kColumns = {
      {"PRODUCTREF", 'N', 4, 0}, {"DELREF", 'N', 8, 0},    {"DELREFA", 'N', 8, 0},    {"ORDER", 'N', 8, 0},
      {"QORDER", 'N', 8, 0},     {"JOBREF", 'N', 6, 0},    {"ITEMCODE", 'N', 6, 0},   {"CUTSTAT", 'N', 6, 0},
      {"TOUGHSTAT", 'N', 6, 0},  {"PAINTSTAT", 'N', 6, 0}, {"WASHSTAT", 'N', 6, 0},   {"ASSEMSTAT", 'N', 6, 0},
      {"DESSTAT", 'N', 6, 0},    {"PSCUTREF", 'N', 3, 0},  {"PSTOUGHREF", 'N', 3, 0}, {"PSASSEMREF", 'N', 3, 0},
      {"PIECES", 'N', 4, 0},     {"DELIVERED", 'N', 4, 0}, {"LENGTH", 'N', 4, 0},     {"LENGTH1", 'N', 4, 0},
      {"WIDTH", 'N', 4, 0},      {"WIDTH1", 'N', 4, 0},    {"NOTSQUARE", 'L', 1, 0},  {"METRES", 'N', 12, 6},
      {"COST", 'N', 12, 2},      {"DISCOUNT", 'N', 12, 2}, {"MANUALREF", 'N', 10, 0}, {"DESCRIPT", 'C', 32, 0},
      {"SHAPEFILE", 'C', 20, 0}, {"DEPARTMT", 'C', 25, 0}, {"NOTES", 'C', 120, 0},    {"LABELLET", 'C', 1, 0},
      {"NTYPE", 'N', 2, 0},      {"NSOLD", 'N', 2, 0},     {"TRANTYPE", 'N', 1, 0},   {"LNOTES", 'L', 1, 0},
      {"GPO", 'N', 4, 0},        {"HOLE", 'N', 4, 0},      {"COUT", 'N', 4, 0},       {"SCO", 'N', 4, 0},
      {"RCS", 'N', 4, 0},        {"GPOREF", 'N', 4, 0},    {"HOLEREF", 'N', 4, 0},    {"COUTREF", 'N', 4, 0},
      {"SCOREF", 'N', 4, 0},     {"RCSREF", 'N', 4, 0},    {"PTREF", 'N', 4, 0},      {"CUTFLAG", 'L', 1, 0},
      {"ITEMFLAG", 'L', 1, 0},   {"BLOCKRATE", 'L', 1, 0}, {"SIZEFLAG", 'L', 1, 0},   {"LTEMPCOST", 'L', 1, 0},
      {"IGU", 'N', 1, 0},        {"SREFNUM", 'N', 6, 0},   {"STAMPPOS", 'N', 2, 0},   {"NETT", 'N', 12, 2},
  };
  return kColumns;
}

std::unique_ptr<xbase::MemTable> ITEMBUFFERSERVER() { return std::make_unique<xbase::MemTable>(ItemBufferColumns()); }

bool BufferPut(xbase::DataServer& buffer, std::string_view column, const runtime::Value& value) {
  if (buffer.fieldPos(column) <= 0) return true;
  return buffer.fieldPut(column, value);
}

}  // namespace orders
