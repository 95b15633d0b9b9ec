#pragma once
// What the year-to-date reports by a code (the NCR and the re-batch
// reports) share: the sums of one code month by month from July, the
// report's shape with the code as its row caption, and the rows made from
// the sums.
#include <map>
#include <string>
#include <vector>

#include "peldll/reports/report_run.h"
#include "peldll/reports/report_structure.h"

namespace didodevo::reports {

struct YtdCodeSums {
  std::string name;
  double val[12] = {}, serv[12] = {}, vol[12] = {}, unit[12] = {};
  double valTot = 0, servTot = 0, volTot = 0, unitTot = 0;
  // Adds to the month (0 July ... 11 June) and to the totals.
  void Add(int month, double value, double services, double metres, double pieces);
};

// The stock sales shape without the columns a code's row has no use for
// (and those named in `alsoRemoved`), the product column closed, nothing to
// open from the key, and `heading` over the key's name.
peldll::ReportStructure YtdCodeShape(const char* heading, std::vector<std::string> alsoRemoved = {});
// One row per code, in the stock sales structure's columns: the totals,
// the averages over `months`, the share of the grand value (HIGHAUG, 0
// when everything is worth nothing) and the months.
void AppendYtdCodeRows(const std::map<double, YtdCodeSums>& sums, double months, peldll::ReportRows& out);

}  // namespace didodevo::reports
