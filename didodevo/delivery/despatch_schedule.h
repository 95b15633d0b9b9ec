#pragma once
// "Despatch Schedule - Orders": for a range of required dates, the orders
// whose cutting docket is printed, one row each with its area, dates, piece
// count, square metres and glass weight, so that despatch can plan loads.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace didodevo::delivery {

enum class DespatchScope { kAll = 1, kOnSheets = 2, kNotOnSheets = 3 };

struct DespatchCriteria {
  runtime::Date from, to;                     // the required dates, both included
  std::vector<int> areas;                     // none: every area
  DespatchScope scope = DespatchScope::kAll;  // any other value lists nothing
  bool excludeDelivered = true;
};

struct DespatchRow {
  std::string client;
  double order = 0;
  std::string areaName;
  runtime::Date created{};
  std::string customerOrder{};
  runtime::Date printed{};  // the cutting docket
  runtime::Date required{};
  runtime::Date intoDespatch{};
  runtime::Date delivered{};
  double quantity = 0;
  double metres = 0;
  double weight = 0;
};

// "All Orders", "Orders On Running Sheets", "Orders Not On Running Sheets".
std::string DespatchScopeText(int scope);

// Told before each order: its position and the number in the range; false
// stops the run with the rows so far.
using DespatchProgress = std::function<bool(unsigned position, unsigned count)>;

// By required date, then order number. An order is listed only when its
// stock items give pieces to deliver.
std::vector<DespatchRow> RunDespatchSchedule(const DespatchCriteria& criteria, const DespatchProgress& progress = {});

// The same without a progress.
std::vector<DespatchRow> DespatchScheduleRows(const DespatchCriteria& criteria);

// The sort keys of the Delivery Area and Client columns.
std::string DespatchAreaKey(const DespatchRow& row);
std::string DespatchClientKey(const DespatchRow& row);

}  // namespace didodevo::delivery
