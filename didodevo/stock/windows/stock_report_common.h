#pragma once
// The small pieces the stock report files share: the numeric column
// reader, the chosen codes of a criteria list, the texts of a code table,
// the stock type choices and the blank row of a report shape, with the
// sales grid's shape and the months counted from July from the stock core.
// Included by the report .cpp files only, never by a header, so a file's
// own helpers of these names do not clash.
#include <cstddef>
#include <string>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/stock/stock_sales_base.h"
#include "peldll/reports/report_run.h"
#include "peldll/reports/report_structure.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace didodevo::stock {

// A numeric column's value; 0 for a blank or non-numeric one.
inline double Number(xbase::DataServer& s, const char* column) { return didodevo::Num(s, column); }

// True when the record's INACTIVE column is set.
bool Inactive(xbase::DataServer& s);

// The codes chosen in a criteria list; the 0 of " Not Specified" is left
// out, so that choice alone stands for every code (see Chosen).
std::vector<int> Codes(const runtime::Array& selection);

// True when code is among the chosen; an empty choice takes every code.
bool Chosen(const std::vector<int>& chosen, int code);

// The trimmed text of a code table's {text, code} pair for code; empty
// when no pair has it.
std::string CodeText(const runtime::Array& pairs, int code);

// The stock types as {text, code} pairs for a criteria list (all of them,
// or the kinds of stock alone: see didodevo::settings::ASTOCKTYPES).
runtime::Array StockTypeChoices(bool allTypes);

// A row of the shape with every column empty: "" for a text column, 0
// for the others.
peldll::ReportRow BlankRow(const peldll::ReportStructure& shape);

// The position of the column called name; shape.size() when none is.
size_t ColumnAt(const peldll::ReportStructure& shape, const std::string& name);

// Puts v into the row's column called name; a column the shape lacks
// (one the report closed) takes nothing.
void PutColumn(peldll::ReportRow& row, const peldll::ReportStructure& shape, const std::string& name, runtime::Value v);

}  // namespace didodevo::stock
