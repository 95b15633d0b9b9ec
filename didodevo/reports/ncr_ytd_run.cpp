#include "didodevo/reports/ncr_ytd_run.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/reports/table_scan.h"
#include "didodevo/reports/ytd_code_sums.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

const char* Field(NcrYtdBy by) {
  return by == NcrYtdBy::kReason ? "NCRREASON" : by == NcrYtdBy::kOrigin ? "NCRORIGIN" : "NCRACTION";
}
const runtime::Array& Codes(NcrYtdBy by) {
  return by == NcrYtdBy::kReason ? ANCRREASON(2) : by == NcrYtdBy::kOrigin ? ANCRORIGIN(2) : ANCRACTION(2);
}

}  // namespace

const char* NcrYtdHeading(NcrYtdBy by) {
  return by == NcrYtdBy::kReason ? "Reason" : by == NcrYtdBy::kOrigin ? "Origin" : "Action";
}

peldll::ReportStructure NcrYtdShape(NcrYtdBy by) { return YtdCodeShape(NcrYtdHeading(by)); }

namespace {

// A remake of the period: where it lies, its NCR, its order and the code
// its NCR gives.
struct Remake {
  int32_t julian = 0;
  uint32_t recno = 0;
  double ncr = 0, order = 0;
  int code = 0;
};
// What a remake order's live items add up to.
struct Sums {
  double metres = 0, value = 0, services = 0, pieces = 0;
};

// One run: the period's remakes, each order's items, then the sums into
// the rows of their codes.
class NcrYtdRun {
 public:
  NcrYtdRun(const NcrYtdCriteria& c, const peldll::RunProgress& progress)
      : c_(c), progress_(progress), codes_(Codes(c.by)) {}

  // The orders in the chosen date's tag over the period; false when they
  // cannot be read.
  bool Open() {
    if (!orders_.isOpen() || !orders_.setOrder(c_.intoProduction ? "ORDERPC" : "IDATE")) return false;
    ncrOpen_ = ncrs_.isOpen() && ncrs_.setOrder("NCRREF");
    itemsOpen_ = items_.isOpen() && items_.setOrder("DORDER");
    (void)orders_.table().setScope(xbase::ScopeEnd::kTop, Value(c_.start));
    (void)orders_.table().setScope(xbase::ScopeEnd::kBottom, Value(c_.end));
    dateColumn_ = c_.intoProduction ? "PRINTEDC" : "PRINTEDI";
    count_ = orders_.keyCount();
    return true;
  }

  // The rows of the period; false when progress stopped the run.
  bool Read() {
    if (c_.start.isBlank() || c_.end.isBlank()) return WalkAll();
    std::vector<Remake> remakes;
    if (!FindRemakes(&remakes)) return false;
    // Each remake's code; the items of those with one.
    std::map<double, Sums> sums;
    for (Remake& r : remakes) {
      r.code = CodeOf(r.ncr);
      if (r.code != 0) sums.try_emplace(r.order);
    }
    if (itemsOpen_ && !sums.empty()) SumItems(&sums);
    return AddRemakes(remakes, sums);
  }

  void HandOver(peldll::ReportRows* out) const { AppendYtdCodeRows(rows_, YtdMonths(c_.start, c_.end), *out); }

 private:
  int CodeOf(double ncr) {
    return ncrOpen_ && ncrs_.seek(Value(ncr)) && !ncrs_.eof() ? static_cast<int>(Num(ncrs_, Field(c_.by))) : 0;
  }
  YtdCodeSums& RowOf(int code) {
    auto [at, added] = rows_.try_emplace(code);
    if (added) at->second.name = pel3dll::TableGet(codes_, code);
    return at->second;
  }

  // The remakes met in the tag's order (by date, then record): found in a
  // pass of the orders when the period holds many, else through the tag
  // alone and read where they lie, in file order.
  bool FindRemakes(std::vector<Remake>* remakes) {
    TableScan scan(orders_.table(), {dateColumn_, "NCRREF", "ORDER"});
    const auto keep = [&] {
      const Date on = scan.DateOf(0);
      if (!on.isBlank() && !(on < c_.start) && !(c_.end < on) && scan.Num(1) != 0)
        remakes->push_back({on.julian(), scan.recNo(), scan.Num(1), scan.Num(2)});
      return true;
    };
    bool read = false;
    if (PassBetter(orders_.table(), 1, count_)) {
      read = scan.Each(
          [&] {
            return progress_(1 + static_cast<unsigned>(static_cast<double>(scan.read()) /
                                                       std::max(1u, orders_.recCount()) * (count_ / 2)),
                             count_);
          },
          keep);
    } else {
      std::vector<uint32_t> recnos;
      xbase::Table& t = orders_.table();
      t.setDeletedHidden(false);
      read = true;
      for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
        if (recnos.size() % 4096 == 0 && !progress_(1 + static_cast<unsigned>(recnos.size() / 2), count_)) {
          read = false;
          break;
        }
        recnos.push_back(t.recNo());
      }
      t.setDeletedHidden(std::nullopt);
      std::sort(recnos.begin(), recnos.end());
      read = read && scan.EachOf(recnos, keep);
    }
    std::sort(remakes->begin(), remakes->end(), [](const Remake& a, const Remake& b) {
      return std::tie(a.julian, a.recno) < std::tie(b.julian, b.recno);
    });
    return read;
  }

  // The live items of each order of sums, found through the items' tag
  // alone and read where they lie, in file order, rather than a seek into
  // the items a remake. Rising order numbers walk the tag's pages in turn;
  // the records are not read until every number is known (deleted ones
  // are left out by the read).
  void SumItems(std::map<double, Sums>* sums) {
    std::vector<uint32_t> recnos;
    xbase::Table& t = items_.table();
    t.setDeletedHidden(false);
    for (const auto& [order, unused] : *sums) {
      if (!t.setScope(xbase::ScopeEnd::kTop, Value(order)) || !t.setScope(xbase::ScopeEnd::kBottom, Value(order)))
        continue;
      for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) recnos.push_back(t.recNo());
    }
    t.clearScope();
    t.setDeletedHidden(std::nullopt);
    std::sort(recnos.begin(), recnos.end());
    recnos.erase(std::unique(recnos.begin(), recnos.end()), recnos.end());
    TableScan itemScan(t, {"ORDER", "METRES", "NCRVALUE", "SERVICES", "PIECES"});
    (void)itemScan.EachOf(recnos, [&] {
      auto at = sums->find(itemScan.Num(0));
      if (at == sums->end()) return true;
      Sums& s = at->second;
      s.metres += itemScan.Num(1);
      s.value += itemScan.Num(2);
      s.services += itemScan.Num(3);
      s.pieces += static_cast<int>(itemScan.Num(4));
      return true;
    });
  }

  // Each remake with a code into its code's month.
  bool AddRemakes(const std::vector<Remake>& remakes, const std::map<double, Sums>& sums) {
    for (size_t i = 0; i < remakes.size(); ++i) {
      if (!progress_(count_ / 2 + static_cast<unsigned>(i * (count_ - count_ / 2) / remakes.size()) + 1, count_))
        return false;
      const Remake& r = remakes[i];
      if (r.code == 0) continue;
      YtdCodeSums& row = RowOf(r.code);
      const Date date(r.julian);
      if (date.isBlank()) continue;
      const Sums& s = sums.at(r.order);
      row.Add(MonthFromJuly(date.month()), s.value, s.services, s.metres, s.pieces);
    }
    return true;
  }

  // Without both ends of the period: every remake of the tag, walked.
  bool WalkAll() {
    unsigned position = 0;
    for (bool more = orders_.goTop(); more && !orders_.eof(); more = orders_.skip(1)) {
      if (!progress_(++position, count_)) return false;
      const double ncr = Num(orders_, "NCRREF");
      if (ncr != 0) AddOrder(ncr);
    }
    return true;
  }
  // The order orders_ stands on, of NCR ncr, into its code's month.
  void AddOrder(double ncr) {
    const int code = CodeOf(ncr);
    if (code == 0) return;
    const Date date = orders_.fieldGet(dateColumn_).date();
    YtdCodeSums& row = RowOf(code);
    if (date.isBlank()) return;
    double metres = 0, value = 0, services = 0, pieces = 0;
    const Value order = orders_.fieldGet("ORDER");
    if (itemsOpen_ && items_.seek(order)) {
      for (; !items_.eof() && Num(items_, "ORDER") == order.number(); (void)items_.skip(1)) {
        metres += Num(items_, "METRES");
        value += Num(items_, "NCRVALUE");
        services += Num(items_, "SERVICES");
        pieces += static_cast<int>(Num(items_, "PIECES"));
      }
    }
    row.Add(MonthFromJuly(date.month()), value, services, metres, pieces);
  }

  const NcrYtdCriteria& c_;
  const peldll::RunProgress& progress_;
  const runtime::Array& codes_;
  INVOICE orders_;
  NCR ncrs_;
  DELIVERY items_;
  bool ncrOpen_ = false, itemsOpen_ = false;
  const char* dateColumn_ = "";
  unsigned count_ = 0;
  std::map<double, YtdCodeSums> rows_;
};

}  // namespace

peldll::ReportRows RunNcrYtd(const NcrYtdCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  NcrYtdRun run(c, progress);
  if (!run.Open()) return out;
  out.aborted = !run.Read();
  run.HandOver(&out);
  return out;
}

}  // namespace didodevo::reports
