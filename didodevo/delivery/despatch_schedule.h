#pragma once
// The despatch schedule's scan: the orders in production whose required
// date lies in a range, one row each with its area, dates, pieces, square
// metres and glass weight, so that despatch can plan the loads.
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace delivery {

enum class DespatchScope { kAll = 1, kOnSheets = 2, kNotOnSheets = 3 };

struct DespatchCriteria {
  runtime::Date from, to;  // the required dates, both included
  std::vector<int> areas;  // none: every area
  DespatchScope scope = DespatchScope::kAll;
  bool excludeDelivered = true;
};

struct DespatchRow {
  std::string client;
  double order = 0;
  std::string areaName;
  runtime::Date created, printed, required, intoDespatch, delivered;
  std::string customerOrder;
  double quantity = 0;
  double metres = 0;
  double weight = 0;
};

// By required date, then order number. Orders with no pieces of stock to
// deliver are left out.
std::vector<DespatchRow> DespatchScheduleRows(const DespatchCriteria& criteria);

}  // namespace delivery
