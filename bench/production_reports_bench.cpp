// The production, NCR, service, station and year-to-date reports' speed
// aims and goods on order, run by hand (not by CI): on a folder of 200,000
// orders, 1,000,000 order items, 2,000,000 service lines and 100,000
// purchase items, each report's run over its period (the rows of its first
// page and all after) under 10 s, its memory under 200 MB; each figure is
// printed as a counter (seconds, rows, the run's own peak resident MB). The
// folder is built once, in /tmp, or kept in GLASS_BENCH_DIR and used again
// (GLASS_BENCH_ORDERS, GLASS_BENCH_ITEMS, GLASS_BENCH_MOVEMENTS and
// GLASS_BENCH_PO_ITEMS give other counts).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_cold.h"
#include "bench/bench_first_page.h"
#include "bench/bench_folder.h"
#include "bench/bench_tables.h"
#include "bench/bench_walk_or_pass.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/production/windows/station_item_report.h"
#include "didodevo/production/windows/station_schedule_report.h"
#include "didodevo/reports/windows/ncr_reports.h"
#include "didodevo/reports/windows/on_time_reports.h"
#include "didodevo/reports/windows/ncr_ytd.h"
#include "didodevo/reports/windows/open_orders_reports.h"
#include "didodevo/reports/windows/rebatch_reports.h"
#include "didodevo/reports/windows/service_reports.h"
#include "didodevo/reports/windows/service_volumes.h"
#include "didodevo/reports/windows/special_service_prices.h"
#include "didodevo/reports/windows/station_reports.h"
#include "didodevo/reports/windows/station_volumes.h"
#include "didodevo/reports/table_scan.h"
#include "didodevo/reports/windows/work_in_progress.h"
#include "didodevo/reports/windows/ytd_volumes.h"
#include "helpers/pel3dll/paths.h"
#include "didodevo/purchasing/windows/goods_on_order.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/tables.h"
#include "platform/xbase/mem_table.h"
#include "platform/xbase/table.h"

namespace {

namespace fs = std::filesystem;
using runtime::Date;

// The fixed day that all the data and all the periods hang on. Orders are dated back from it and
// the criteria end on it, so a run gives the same rows whatever the real date is.
const Date kToday = Date::FromYmd(2026, 12, 31);

// Row counts of the small tables, the same at every folder size. The larger tables refer to them
// by remainder, as in 1 + i % kClients, so a changed count still gives references that exist.
constexpr long kClients = 2000;
constexpr long kStock = 200;
// Must stay even: a service line takes its service from i % kServices and its station from i % 2,
// and the two agree with the SERVICE table only while the remainder keeps the parity of i.
constexpr long kServices = 20;
constexpr long kSuppliers = 500;
// Items of an order's last days still to be processed at their stations.
constexpr long kPendingDays = 20;

// The counts of the folder: full, small under GLASS_BENCH_SMALL, or from
// the environment.
struct Counts {
  // The defaults keep five items an order and two service lines an item. Other proportions wrap
  // round instead of failing: 2,000 orders with 1,000,000 items give each order 500 items, in 100
  // groups of five.
  long orders = benchfolder::Count("GLASS_BENCH_ORDERS", benchfolder::Size(200'000, 1'000));
  long items = benchfolder::Count("GLASS_BENCH_ITEMS", benchfolder::Size(1'000'000, 5'000));
  long lines = benchfolder::Count("GLASS_BENCH_MOVEMENTS", benchfolder::Size(2'000'000, 10'000));
  long purchases = benchfolder::Count("GLASS_BENCH_PO_ITEMS", benchfolder::Size(100'000, 1'000));
  // The text kept in the folder's marker file, such as "200000 1000000 2000000 100000" and a line
  // end. It holds the counts alone, so a kept folder must be removed by hand after a change to
  // what Fill writes.
  std::string Text() const {
    return std::to_string(orders) + " " + std::to_string(items) + " " + std::to_string(lines) + " " +
           std::to_string(purchases) + "\n";
  }
};

// A file that cannot be opened reads as an empty string. Folder relies on this: an absent marker
// can't equal the text of the counts, so the folder is built.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Spreads the orders evenly over the 730 days that end on kToday. Order 0 falls on 31 December
// 2026, order 364 on 1 January 2026, order 729 on 1 January 2025, and order 730 is back on 31
// December 2026. With 200,000 orders a day holds 273 or 274 of them.
Date DayOf(long order) { return Date(kToday.julian() - static_cast<int>(order % 730)); }
// Uses the same remainder as DayOf, so the pending orders are exactly those dated 12 to 31
// December 2026. The items and the service lines both ask here, which keeps an order's cutting,
// toughening and servicing in one state.
bool Pending(long order) { return order % 730 < kPendingDays; }

// Writes each table from its row number alone, with no random values, so two folders of the same
// counts hold the same rows. Tables refer to one another by repeating the same arithmetic on the
// row number; a formula changed in one place must be changed in the tables that point to it.
void Fill(const std::string& f, const Counts& n) {
  const long orders = n.orders, items = n.items;
  // References are the row number plus 1, as in the other tables here. PAY_NO runs from 1 to 5 and
  // so meets the five USERS rows, which the grouping of volumes by sales representative needs.
  benchfolder::Fill(f, didodevo::CLIENT::Description(), kClients, [](xbase::Table& t, long i) {
    (void)t.fieldPut("CLIENTREF", static_cast<double>(i + 1));
    (void)t.fieldPut("SEARCHNAME", "CLIENT " + std::to_string(i + 1));
    (void)t.fieldPut("PAY_NO", static_cast<double>(1 + i % 5));
    (void)t.fieldPut("ISECTOR", static_cast<double>(1 + i % 6));
    (void)t.fieldPut("POINTS", static_cast<double>(1 + i % 4));
  });
  // Five rows with PAY_NO 1 to 5, the range that CLIENT's PAY_NO and INVOICE's DEUSER take their
  // values from.
  benchfolder::Fill(f, didodevo::USERS::Description(), 5, [](xbase::Table& t, long i) {
    (void)t.fieldPut("PAY_NO", static_cast<double>(i + 1));
    (void)t.fieldPut("SURNAME", "MEMBER " + std::to_string(i + 1));
    (void)t.fieldPut("INSALES", runtime::Value(true));
  });
  // AREAREF 1 to 4, matched by 1 + i % 4 in the invoices.
  benchfolder::Fill(f, didodevo::RUNAREA::Description(), 4, [](xbase::Table& t, long i) {
    (void)t.fieldPut("AREAREF", static_cast<double>(i + 1));
    (void)t.fieldPut("AREANAME", "AREA " + std::to_string(i + 1));
  });
  // Four cutting, two toughening and two servicing stations, all monitored.
  benchfolder::Fill(f, didodevo::STATION::Description(), 8, [](xbase::Table& t, long i) {
    (void)t.fieldPut("STATIONREF", static_cast<double>(10 + i));
    (void)t.fieldPut("DESCRIPT", "Station " + std::to_string(10 + i));
    (void)t.fieldPut("STATTYPE", std::string(i < 4 ? "1" : i < 6 ? "3" : "2"));
    (void)t.fieldPut("STATSEQ", static_cast<double>(i + 1));
    (void)t.fieldPut("UNITTYPE", i < 6 ? 2.0 : 3.0);
    (void)t.fieldPut("LMOVEMENT", true);
  });
  // One product in five is named LAMI and the rest FLOAT, with THICK going from 3 to 19, so that
  // the reports meet more than one kind of product name and thickness.
  benchfolder::Fill(f, didodevo::STOCK::Description(), kStock, [](xbase::Table& t, long i) {
    (void)t.fieldPut("PRODUCTREF", static_cast<double>(i + 1));
    (void)t.fieldPut("PRODUCT", std::string(i % 5 == 0 ? "LAMI " : "FLOAT ") + std::to_string(i + 1));
    (void)t.fieldPut("TYPE", 1.0);
    (void)t.fieldPut("THICK", static_cast<double>(3 + i % 17));
    (void)t.fieldPut("PURCHASE", 20.0);
  });
  benchfolder::Fill(f, didodevo::SERVICE::Description(), kServices, [](xbase::Table& t, long i) {
    (void)t.fieldPut("SERVICEREF", static_cast<double>(i + 1));
    (void)t.fieldPut("TYPE", "SERVICE " + std::to_string(i + 1));
    (void)t.fieldPut("PRICING", static_cast<double>(1 + i % 7));
    (void)t.fieldPut("STATIONREF", static_cast<double>(16 + i % 2));
  });
  // Each client's special price of five services.
  benchfolder::Fill(f, didodevo::SPECIALSERVICE::Description(), kClients * 5, [](xbase::Table& t, long i) {
    (void)t.fieldPut("CLIENTREF", static_cast<double>(1 + i / 5));
    (void)t.fieldPut("SERVICEREF", static_cast<double>(1 + (i / 5 + i % 5) % kServices));
    (void)t.fieldPut("TYPE", "SERVICE " + std::to_string(1 + (i / 5 + i % 5) % kServices));
    // Fills the fields AN11 to AN15 with 2 to 6 and TOUGH11 to TOUGH15 with 3 to 7. The five
    // services of a client follow one another round the twenty, so none is repeated: row 93 is
    // client 19's, with service 1 + (18 + 3) % 20 = 2.
    for (int b = 1; b <= 5; ++b) {
      (void)t.fieldPut(("AN1" + std::to_string(b)).c_str(), 1.0 + b);
      (void)t.fieldPut(("TOUGH1" + std::to_string(b)).c_str(), 2.0 + b);
    }
  });
  // One row for every fifty orders, to meet the NCRREF that every fiftieth invoice carries. With
  // 200,000 orders the last such invoice is row 199,950 and its NCRREF is 1 + 3,999 = 4,000, the
  // last row here. A count of orders that divides by 50 keeps the two in step.
  benchfolder::Fill(f, didodevo::NCR::Description(), orders / 50, [](xbase::Table& t, long i) {
    (void)t.fieldPut("NCRREF", static_cast<double>(i + 1));
    (void)t.fieldPut("NCRREASON", static_cast<double>(1 + i % 5));
    (void)t.fieldPut("NCRORIGIN", static_cast<double>(1 + i % 9));
  });
  // One invoice an order, with ORDER as the row number plus 1, which is how the items and
  // re-batches name their order. The optional dates below are put on some rows and left out of
  // others, so that each kind of open order is found in the data.
  benchfolder::Fill(f, didodevo::INVOICE::Description(), orders, [&](xbase::Table& t, long i) {
    // The base of the row's other dates. Those are counted forward from it, so the newest orders
    // have dates that lie after kToday: an order of 31 December is to be delivered on 5 January.
    const Date day = DayOf(i);
    (void)t.fieldPut("ORDER", static_cast<double>(i + 1));
    (void)t.fieldPut("CLIENTREF", static_cast<double>(1 + i % kClients));
    (void)t.fieldPut("INVDATE", runtime::Value(day));
    (void)t.fieldPut("TOBEDEL", runtime::Value(Date(day.julian() + 5)));
    (void)t.fieldPut("PRINTEDC", runtime::Value(Date(day.julian() + 1)));
    // A third of the orders have no delivery date. Of the others, i % 3 == 1 gives day + 5, the
    // very day of TOBEDEL, and i % 3 == 2 gives day + 6, one day late.
    if (i % 3 != 0) (void)t.fieldPut("DELDATE", runtime::Value(Date(day.julian() + 4 + i % 3)));
    // Four orders in five are left without PRINTEDI. Since 3 and 5 share no factor, this mixes
    // evenly with the delivery dates: in every fifteen orders, eight have a DELDATE and no
    // PRINTEDI.
    if (i % 5 == 0) (void)t.fieldPut("PRINTEDI", runtime::Value(Date(day.julian() + 7)));
    // Row 100 gets NCRREF 3, the reference of the third NCR row.
    if (i % 50 == 0) (void)t.fieldPut("NCRREF", static_cast<double>(1 + i / 50));
    (void)t.fieldPut("COST", 100.0 + i % 400);
    (void)t.fieldPut("BAL", 50.0 + i % 100);
    (void)t.fieldPut("AREAREF", static_cast<double>(1 + i % 4));
    (void)t.fieldPut("DEUSER", static_cast<double>(1 + i / 5 % 5));
  });
  // Five items an order, cut at one of four cutting stations on the
  // order's day, every other one toughened the day after; one in two
  // hundred re-batched. The items of the last days wait at their stations.
  benchfolder::Fill(f, didodevo::DELIVERYBASE::Description(), items, [&](xbase::Table& t, long i) {
    // Five items in a row share an order, and the remainder starts again at the first order when
    // there are more items than five an order. Item 617,283 belongs to order index 123,456, stored
    // as ORDER 123,457.
    const long order = i / 5 % orders;
    // The order's own day, taken from DayOf as in INVOICE, so that an item's dates agree with its
    // invoice's INVDATE without the invoice being read.
    const Date day = DayOf(order);
    const bool pending = Pending(order);
    // One to six pieces. The service lines work out the same figure from the item's number, so a
    // change here must be made there too.
    const double pieces = 1.0 + i % 6;
    (void)t.fieldPut("ORDER", static_cast<double>(order + 1));
    (void)t.fieldPut("DELREF", static_cast<double>(i + 1));
    (void)t.fieldPut("PRODUCTREF", static_cast<double>(1 + i % kStock));
    (void)t.fieldPut("PIECES", pieces);
    (void)t.fieldPut("LENGTH", 500.0 + i % 1500);
    (void)t.fieldPut("WIDTH", 300.0 + i % 900);
    (void)t.fieldPut("METRES", 0.25 + (i % 8) * 0.5);
    (void)t.fieldPut("NETT", 20.0 + i % 90);
    (void)t.fieldPut("DEBIT", 25.0 + i % 90);
    (void)t.fieldPut("TRANTYPE", 3.0);
    (void)t.fieldPut("PRIORITY", static_cast<double>(i % 10));
    (void)t.fieldPut("CUTSTAT", static_cast<double>(10 + i % 4));
    (void)t.fieldPut("CUTSCHED", runtime::Value(Date(day.julian() + static_cast<int>(i % 3) - 1)));
    // A pending item has its pieces in CSAVAIL and no CUTDATE; a finished one has them in CSPROC
    // with the order's day as CUTDATE. As CUTSCHED is the day before, the day itself or the day
    // after, a third of the finished items are cut a day late, a third on the day and a third
    // early.
    if (pending) {
      (void)t.fieldPut("CSAVAIL", pieces);
    } else {
      (void)t.fieldPut("CUTDATE", runtime::Value(day));
      (void)t.fieldPut("CSPROC", pieces);
    }
    // Of the even items, half go to station 14 and half to 15: items 0, 2 and 4 go to 14, 15 and
    // 14. Odd items leave all the toughening fields unset.
    if (i % 2 == 0) {
      (void)t.fieldPut("TOUGHSTAT", static_cast<double>(14 + i / 2 % 2));
      (void)t.fieldPut("TOUGHSCHED", runtime::Value(Date(day.julian() + 1)));
      (void)t.fieldPut("TSREQ", pieces);
      // Follows the cutting above. TSREQ is put in both cases, while the pieces go to TSAVAIL when
      // pending, or to TSPROC together with a TOUGHDATE equal to the scheduled day.
      if (pending) {
        (void)t.fieldPut("TSAVAIL", pieces);
      } else {
        (void)t.fieldPut("TOUGHDATE", runtime::Value(Date(day.julian() + 1)));
        (void)t.fieldPut("TSPROC", pieces);
      }
    }
    // The number of the item's row in REBATCH below: item 400 carries REBATCH 3, and the re-batch
    // with RBREF 3 is worked out from item 2 * 200 = 400.
    if (i % 200 == 0) (void)t.fieldPut("REBATCH", static_cast<double>(1 + i / 200));
  });
  // Two service lines an item, at the two servicing stations two days
  // after the order.
  benchfolder::Fill(f, didodevo::DELSERV::Description(), n.lines, [&](xbase::Table& t, long i) {
    const long item = i / 2 % items;
    // The same step from item to order as in the DELIVERYBASE rows; the two must agree, or a line
    // would be dated and marked pending by another order than its item's.
    const long order = item / 5 % orders;
    const Date day(DayOf(order).julian() + 2);
    // Repeats the PIECES of the item, so that a line asks for as many pieces as its item has: 1 +
    // 617,283 % 6 = 4 in both tables.
    const double pieces = 1.0 + item % 6;
    (void)t.fieldPut("DELREF", static_cast<double>(item + 1));
    (void)t.fieldPut("SERVICEREF", static_cast<double>(1 + i % kServices));
    (void)t.fieldPut("STATIONREF", static_cast<double>(16 + i % 2));
    (void)t.fieldPut("STATSEQ", static_cast<double>(7 + i % 2));
    (void)t.fieldPut("COST", 5.0 + i % 40);
    (void)t.fieldPut("UNITS", 1.0 + i % 4);
    (void)t.fieldPut("EDGES", static_cast<double>(1 + i % 8));
    (void)t.fieldPut("PRIORITY", static_cast<double>(item % 10));
    (void)t.fieldPut("SCHEDULED", runtime::Value(day));
    (void)t.fieldPut("SSREQ", pieces);
    // A finished line is processed on its scheduled day, so the service lines hold no late work.
    // The lateness in the data comes from cutting and delivery.
    if (Pending(order)) {
      (void)t.fieldPut("SSAVAIL", pieces);
    } else {
      (void)t.fieldPut("SSPROC", pieces);
      (void)t.fieldPut("ACTUAL", runtime::Value(day));
    }
  });
  // A re-batch for each re-batched item, at its cutting station.
  benchfolder::Fill(f, didodevo::REBATCH::Description(), items / 200, [&](xbase::Table& t, long i) {
    // The inverse of the REBATCH field put on the items. An item number here is a multiple of 200,
    // which divides by 4 and by kStock, so every re-batch falls at station 10 and on product 1,
    // the same as the item's own CUTSTAT and PRODUCTREF.
    const long item = i * 200;
    // Re-batches are 40 orders apart, as 200 items make 40 orders. RBDATE is that order's day, so
    // the re-batches are spread over the days as the orders are.
    const long order = item / 5 % orders;
    (void)t.fieldPut("STATIONREF", static_cast<double>(10 + item % 4));
    (void)t.fieldPut("ORDER", static_cast<double>(order + 1));
    (void)t.fieldPut("RBREF", static_cast<double>(i + 1));
    (void)t.fieldPut("RBDATE", runtime::Value(DayOf(order)));
    (void)t.fieldPut("RBTIME", std::string(i % 2 ? "09:30:00" : "14:15:00"));
    (void)t.fieldPut("RBREASON", static_cast<double>(1 + i % 5));
    (void)t.fieldPut("PRODUCTREF", static_cast<double>(1 + item % kStock));
    (void)t.fieldPut("DELREF", static_cast<double>(item + 1));
    (void)t.fieldPut("DELREFRB", static_cast<double>(item + 1));
  });
  // SREFNUM 1 to 500, the range the purchase items below take their supplier from.
  benchfolder::Fill(f, peldll::Supplier::Description(), kSuppliers, [](xbase::Table& t, long i) {
    (void)t.fieldPut("SREFNUM", static_cast<double>(i + 1));
    (void)t.fieldPut("SUPPNAME", "SUPPLIER " + std::to_string(i + 1));
    (void)t.fieldPut("PHONE", std::string("03 9555 0000"));
  });
  // Purchase-order items, one in three received.
  benchfolder::Fill(f, didodevo::PITEMS::Description(), n.purchases, [&](xbase::Table& t, long i) {
    (void)t.fieldPut("PREFNUM", static_cast<double>(1 + i / 5));
    (void)t.fieldPut("SREFNUM", static_cast<double>(1 + i / 5 % kSuppliers));
    (void)t.fieldPut("PRODUCTREF", static_cast<double>(1 + i % kStock));
    (void)t.fieldPut("DESCRIPT", "FLOAT " + std::to_string(1 + i % kStock));
    (void)t.fieldPut("QUANT", 1.0 + i % 9);
    (void)t.fieldPut("UCOST", 25.0);
    (void)t.fieldPut("ITOTAL", 25.0 * (1 + i % 9));
    // Two items in three keep no RECDATE and stand for goods still on order. The receipts of the
    // rest are spread over the 600 days up to kToday, three days apart.
    if (i % 3 == 0) (void)t.fieldPut("RECDATE", runtime::Value(Date(kToday.julian() - static_cast<int>(i % 600))));
  });
  for (const peldll::TableDesc* d :
       {&didodevo::RUNAREA::Description(), &peldll::Tables::Description(), &didodevo::USERS::Description()})
    benchfolder::Fill(f, *d, 0, [](xbase::Table&, long) {});
  // A single row with no field set: the table is there and has a record to read, without any
  // setting being chosen here.
  benchfolder::Fill(f, didodevo::GLASS::Description(), 1, [](xbase::Table&, long) {});
  benchfolder::Fill(f, didodevo::GCP::Description(), 1, [](xbase::Table&, long) {});
}

// The folder's path without a closing slash and without making anything. BM_WholeRun uses it to
// name the folder whose pages it drops; Folder builds on the same path, so the two can't differ
// while the environment stays as it is.
std::string FolderPath() {
  const char* kept = std::getenv("GLASS_BENCH_DIR");
  return kept ? std::string(kept) : (fs::temp_directory_path() / "glass-bench-production-reports").string();
}

// The folder, made once: in GLASS_BENCH_DIR when set (kept, and used again
// by later runs of the same counts), else in /tmp and removed at the end.
const std::string& Folder() {
  // The static makes the build happen on the first call and be shared by every benchmark of the
  // process. Later calls hand back the path alone.
  static const std::string made = [] {
    const Counts n;
    const char* kept = std::getenv("GLASS_BENCH_DIR");
    const fs::path p = FolderPath();
    const fs::path marker = p / "bench-counts.txt";
    const std::string f = p.string() + "/";
    // Set before the early return below, so that a kept folder is also the one the reports read.
    // Without it a reused folder would be found in order while the reports looked elsewhere.
    pel3dll::SetDataPath(f);
    pel3dll::SetRepPath(f);
    // Taken as it stands when its marker has the very same counts. The marker is read in a kept
    // folder alone; the one in the temporary directory is built anew by each process.
    if (kept && ReadAll(marker) == n.Text()) return f;
    // Clears the old tables and marker, so that rows of other counts can't mix with the new ones.
    // The whole directory goes, so GLASS_BENCH_DIR must name one that is kept for this bench and
    // nothing else.
    fs::remove_all(p);
    if (!kept) benchfolder::RemoveAtExit(p.string());
    fs::create_directories(p);
    Fill(f, n);
    // Written last, after all the tables. A build that is cut short leaves no marker, and the next
    // run starts over instead of measuring half a folder.
    std::ofstream(marker) << n.Text();
    return f;
  }();
  return made;
}

// The peak resident memory since the last ResetPeak, in MB (the kernel's
// high-water mark, set back to the present size by ResetPeak, after what
// the last run freed is given back).
void ResetPeak() {
  // Comes before the reset: pages that the allocator still held from the last run would otherwise
  // count in the present size, which is where the new peak starts.
  malloc_trim(0);
  // The kernel takes 5 as the order to set the high-water mark back to the present resident size.
  // The temporary stream is closed at the end of the statement, so the value has been written when
  // ResetPeak returns.
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Reads the mark that ResetPeak sets back, so the two go in pairs round a run.
double PeakMb() {
  std::ifstream in("/proc/self/status");
  // The line looks like "VmHWM:   204800 kB". Skipping the six characters of the name leaves a
  // number that atof reads past the blanks and up to the unit; 204,800 kB gives 200 MB.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  // Used when the status file can't be read or has no such line. Linux gives ru_maxrss in kB too,
  // hence the same division.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// With its overload for a count, this lets Measure take runs that return their rows and runs that
// return how many they wrote.
size_t RowsOf(const peldll::ReportRows& r) { return r.rows.size(); }
// A negative count stands for a failed run and shows as 0 rows. Cast straight to size_t, -1 would
// be printed as an enormous number.
size_t RowsOf(int written) { return written < 0 ? 0 : static_cast<size_t>(written); }

template <class Run>
void Measure(benchmark::State& state, Run run) {
  // Builds the folder, or finds it built, before the peak is reset and the clock started, so that
  // neither figure includes the filling of the tables. It also sets the paths the run reads from.
  Folder();
  ResetPeak();
  size_t rows = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    // The run's result is a temporary that lives until the end of this statement. Freeing its rows
    // is therefore part of the time, and the peak includes them all at once.
    rows = RowsOf(run());
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  state.counters["rows"] = static_cast<double>(rows);
  // The time of the last pass of the loop. The benchmarks are registered with one iteration, so it
  // is the time of the one run.
  state.counters["seconds"] = seconds;
  state.counters["peak_MB"] = PeakMb();
}

// With kToday it bounds a period of 365 days, half of the 730 that the orders are spread over:
// about 100,000 of 200,000 orders.
const Date kYearStart = Date::FromYmd(2026, 1, 1);
// A period of 31 days, about 8,500 of 200,000 orders. It includes the 20 pending days, so a
// month's run meets both finished and waiting items.
const Date kMonthStart = Date::FromYmd(2026, 12, 1);

void BM_NcrVolumesOfAYear(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::NcrCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    c.includeUndelivered = true;
    return didodevo::reports::RunNcrVolumes(c, peldll::NoProgress);
  });
}
void BM_NcrStatisticsOfAYear(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::NcrCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    // The run returns more than its rows; the inner rows member is the ReportRows that Measure
    // counts.
    return didodevo::reports::RunNcrStats(c, peldll::NoProgress).rows;
  });
}
void BM_ProductionVolumesOfAStationsYear(benchmark::State& state) {
  // Station 10 is one of the four cutting stations and has every fourth item, so the year holds
  // about 125,000 of its items in the full folder.
  Measure(state, [] { return didodevo::reports::RunProductionVolumes({10, kYearStart, kToday}, peldll::NoProgress); });
}
void BM_ProductionOnTimeOfAYear(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::OnTimeCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunProductionOnTime(c, peldll::NoProgress);
  });
}
void BM_DeliveryOnTimeOfAMonth(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::OnTimeCriteria c;
    c.start = kMonthStart;
    c.end = kToday;
    // The day the report compares with is given as the data's last day, so that the result doesn't
    // hang on the day the bench is run.
    c.today = kToday;
    return didodevo::reports::RunDeliveryOnTime(c, peldll::NoProgress);
  });
}
void BM_OrdersNotInvoiced(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::OpenOrdersCriteria c;
    // The kind alone is set and no period, unlike the two other open-order runs, which give a
    // start and an end.
    c.kind = didodevo::reports::OpenOrders::kNotInvoiced;
    return didodevo::reports::RunOpenOrders(c, peldll::NoProgress);
  });
}
void BM_YtdClientVolumes(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::YtdCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunYtdVolumes(c, peldll::NoProgress);
  });
}
void BM_YtdSalesRepVolumesIntoProduction(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::YtdCriteria c;
    c.group = didodevo::reports::YtdGroup::kSalesRep;
    c.intoProduction = true;
    c.includeInactive = true;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunYtdVolumes(c, peldll::NoProgress);
  });
}
void BM_NcrYtdByReason(benchmark::State& state) {
  Measure(state, [] {
    return didodevo::reports::RunNcrYtd({didodevo::reports::NcrYtdBy::kReason, kYearStart, kToday, false},
                                        peldll::NoProgress);
  });
}
void BM_WorkInProgressOfAYear(benchmark::State& state) {
  Measure(state, [] {
    return didodevo::reports::RunWorkInProgress({didodevo::reports::WipBasis::kIntoProduction, kYearStart, kToday},
                                                peldll::NoProgress);
  });
}

void BM_OrdersNotDeliveredOfAMonth(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::OpenOrdersCriteria c;
    c.kind = didodevo::reports::OpenOrders::kNotDelivered;
    c.start = kMonthStart;
    c.end = kToday;
    return didodevo::reports::RunOpenOrders(c, peldll::NoProgress);
  });
}
void BM_OrdersDeliveredNotInvoicedOfAYear(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::OpenOrdersCriteria c;
    c.kind = didodevo::reports::OpenOrders::kDeliveredNotInvoiced;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunOpenOrders(c, peldll::NoProgress);
  });
}
void BM_RebatchVolumesOfAYear(benchmark::State& state) {
  Measure(state, [] { return didodevo::reports::RunRebatchVolumes({kYearStart, kToday}, peldll::NoProgress); });
}
void BM_RebatchStatisticsOfAYear(benchmark::State& state) {
  Measure(state, [] {
    return didodevo::reports::RunRebatchStats({kYearStart, kToday}, didodevo::reports::MonitoredStations(),
                                              peldll::NoProgress);
  });
}
void BM_ServiceItemsOfAMonth(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::ServiceItemsCriteria c;
    c.start = kMonthStart;
    c.end = kToday;
    return didodevo::reports::RunServiceItems(c, peldll::NoProgress);
  });
}
// The year's run as its window meets it: each row handed on as the walk
// makes it (here counted), none held.
void BM_ServiceItemsOfAYear(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::ServiceItemsCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    // The sink is called within the run and counts by reference, so the figure is complete when
    // RunServiceItems returns. Beside the month's run, which returns its rows, the peak here shows
    // the cost of the walk without the rows.
    int rows = 0;
    didodevo::reports::RunServiceItems(c, peldll::NoProgress, [&rows](peldll::ReportRow&&) {
      ++rows;
      return true;
    });
    return rows;
  });
}
// What the window does: the run into the grid's work table as the rows come.
void BM_ServiceItemsOfAYearIntoWorkTable(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::ServiceItemsCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    const peldll::ReportStructure& shape = didodevo::reports::ServiceItemsShape();
    // The table's fields are made from the report's own columns, in their order, and the same
    // shape is given to the fill, so that a row's values meet the fields they belong to. Building
    // them is a part of the time measured.
    std::vector<xbase::FieldSpec> fields;
    for (const peldll::ReportColumn& column : shape)
      fields.push_back({column.name, column.type, column.length, column.decimals});
    xbase::MemTable t(std::move(fields));
    peldll::ReportTableFill fill(t, shape);
    didodevo::reports::RunServiceItems(c, peldll::NoProgress, [&fill](peldll::ReportRow&& row) { return fill(row); });
    // A fill that went wrong is turned into -1, which RowsOf shows as 0 rows. A short table would
    // otherwise pass for a quick run.
    if (!fill.ok()) return -1;
    // Counts what the table holds, not what the walk handed on, so it can be set against the rows
    // of BM_ServiceItemsOfAYear over the same period.
    return static_cast<int>(t.recCount());
  });
}
void BM_ServiceVolumesOfAYear(benchmark::State& state) {
  Measure(state, [] {
    didodevo::reports::ServiceVolumesCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunServiceVolumes(c, peldll::NoProgress);
  });
}
void BM_SpecialServicePrices(benchmark::State& state) {
  Measure(state, [] { return didodevo::reports::RunSpecialServices({}, peldll::NoProgress); });
}
// Financials by scheduled (1) or processed (2) date; the year to date (3).
void BM_StationVolumesOfAYear(benchmark::State& state) {
  Measure(state, [&] {
    didodevo::reports::StationVolumesCriteria c;
    c.start = kYearStart;
    c.end = kToday;
    // The argument picks two fields: 1 gives basis 1, 2 gives basis 2, and 3 gives basis 2 with
    // perStation set as well.
    c.basis = state.range(0) == 1 ? 1 : 2;
    c.perStation = state.range(0) == 3;
    return didodevo::reports::RunStationVolumes(c, peldll::NoProgress);
  });
}
// A cutting (10), toughening (14) and servicing (16) station's schedule of
// the pending days.
void BM_StationSchedule(benchmark::State& state) {
  Measure(state, [&] {
    didodevo::production::StationScheduleCriteria c;
    c.station = static_cast<double>(state.range(0));
    // Turns the station number into the STATTYPE that Fill gave it: 10 to 13 are "1", 14 and 15
    // are "3", 16 and 17 are "2". The limits must follow the STATION rows if those change.
    c.kind = c.station < 14 ? "1" : c.station < 16 ? "3" : "2";
    // From 21 November 2026 to 10 January 2027. The pending items are scheduled between 11
    // December and 2 January, counting the day before for cutting and the two days after for
    // servicing, so the window holds them all.
    c.start = Date(kToday.julian() - 40);
    c.end = Date(kToday.julian() + 10);
    return didodevo::production::RunStationSchedule(c, peldll::NoProgress);
  });
}
// A toughening (14) and a servicing (16) station's items pending (4),
// available (5) and completed this month (6).
void BM_StationItems(benchmark::State& state) {
  Measure(state, [&] {
    didodevo::production::StationItemCriteria c;
    c.station = static_cast<double>(state.range(0));
    // Both this and the unit type below repeat what Fill wrote for the station. They know stations
    // 14 and 16 alone; a cutting station would be given the toughening kind.
    c.kind = c.station < 16 ? "3" : "2";
    c.unitType = c.station < 16 ? 2 : 3;
    c.state = static_cast<int>(state.range(1));
    // A period goes with the completed items; states 4 and 5 leave the dates as the criteria come.
    if (c.state == 6) {
      c.start = kMonthStart;
      c.end = kToday;
    }
    return didodevo::production::RunStationItems(c, peldll::NoProgress);
  });
}
void BM_GoodsOnOrder(benchmark::State& state) {
  // Argument 1 passes true and argument 2 false, so the two registered runs cover both forms of
  // the call.
  Measure(state, [&] { return didodevo::purchasing::WriteGoodsOnOrder(state.range(0) == 1); });
}
void BM_YtdVolumes(benchmark::State& state) {
  Measure(state, [&] {
    didodevo::reports::YtdCriteria c;
    // The argument is the number of the enumerator, cast unchecked, so the range registered for
    // this benchmark must stay within YtdGroup.
    c.group = static_cast<didodevo::reports::YtdGroup>(state.range(0));
    c.includeInactive = true;
    c.start = kYearStart;
    c.end = kToday;
    return didodevo::reports::RunYtdVolumes(c, peldll::NoProgress);
  });
}
void BM_NcrYtd(benchmark::State& state) {
  Measure(state, [&] {
    return didodevo::reports::RunNcrYtd(
        {static_cast<didodevo::reports::NcrYtdBy>(state.range(0)), kYearStart, kToday, false}, peldll::NoProgress);
  });
}
void BM_WorkInProgress(benchmark::State& state) {
  Measure(state, [&] {
    return didodevo::reports::RunWorkInProgress(
        {static_cast<didodevo::reports::WipBasis>(state.range(0)), kYearStart, kToday}, peldll::NoProgress);
  });
}

// The whole run of each of the reports a user waits longest for, over
// their periods: warm (the run made once before, so that its tables are in
// the page cache) and cold (the folder's pages dropped first). the label's
// total adds up every number of the rows, so that two builds can be seen to give
// the same figures.
struct WholeRun {
  const char* name;
  // A plain function pointer, which the table's lambdas convert to because they capture nothing.
  // Each sets its own criteria, so the entries share no state and can be run in any order.
  peldll::ReportRows (*run)();
};
// An entry's place is its "report" argument. Adding at the end keeps the numbers of the others,
// while inserting in the middle shifts them and breaks comparison with earlier output. The
// registration takes its range from the size of the table.
const WholeRun kWholeRuns[] = {
    {"Orders not invoiced",
     [] {
       didodevo::reports::OpenOrdersCriteria c;
       c.kind = didodevo::reports::OpenOrders::kNotInvoiced;
       return didodevo::reports::RunOpenOrders(c, peldll::NoProgress);
     }},
    {"Orders delivered not invoiced, a year",
     [] {
       didodevo::reports::OpenOrdersCriteria c;
       c.kind = didodevo::reports::OpenOrders::kDeliveredNotInvoiced;
       c.start = kYearStart;
       c.end = kToday;
       return didodevo::reports::RunOpenOrders(c, peldll::NoProgress);
     }},
    {"Orders not delivered, a year",
     [] {
       didodevo::reports::OpenOrdersCriteria c;
       c.kind = didodevo::reports::OpenOrders::kNotDelivered;
       c.start = kYearStart;
       c.end = kToday;
       return didodevo::reports::RunOpenOrders(c, peldll::NoProgress);
     }},
    {"Station volumes by processed date, a year",
     [] {
       didodevo::reports::StationVolumesCriteria c;
       c.start = kYearStart;
       c.end = kToday;
       c.basis = 2;
       return didodevo::reports::RunStationVolumes(c, peldll::NoProgress);
     }},
    {"Station year to date, a year",
     [] {
       didodevo::reports::StationVolumesCriteria c;
       c.start = kYearStart;
       c.end = kToday;
       c.basis = 2;
       c.perStation = true;
       return didodevo::reports::RunStationVolumes(c, peldll::NoProgress);
     }},
    {"Production on time, a year",
     [] {
       didodevo::reports::OnTimeCriteria c;
       c.start = kYearStart;
       c.end = kToday;
       return didodevo::reports::RunProductionOnTime(c, peldll::NoProgress);
     }},
    {"Service volumes, a year",
     [] {
       didodevo::reports::ServiceVolumesCriteria c;
       c.start = kYearStart;
       c.end = kToday;
       return didodevo::reports::RunServiceVolumes(c, peldll::NoProgress);
     }},
    {"Service items, a year",
     [] {
       didodevo::reports::ServiceItemsCriteria c;
       c.start = kYearStart;
       c.end = kToday;
       return didodevo::reports::RunServiceItems(c, peldll::NoProgress);
     }},
};

// state.range(0): the report of kWholeRuns; state.range(1): 1 cold.
void BM_WholeRun(benchmark::State& state) {
  // Stands outside Measure because it needs the rows after the run, for the total in the label,
  // and because the cold case has work to do before the clock starts. It reports no peak memory.
  const WholeRun& r = kWholeRuns[state.range(0)];
  const bool cold = state.range(1) == 1;
  Folder();
  // An untimed run whose rows are thrown away. It reads just the pages this report needs, so the
  // timed run after it meets them in the cache.
  if (!cold) (void)r.run();
  peldll::ReportRows rows;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Done with the framework's timer paused and before the steady clock is read, so that neither
    // figure includes it. It stands inside the loop, since each pass leaves its pages in the cache
    // again.
    if (cold) benchfolder::DropPages(FolderPath());
    state.ResumeTiming();
    const auto began = std::chrono::steady_clock::now();
    // Kept outside the loop, so that the total can be added up after the clock has stopped.
    rows = r.run();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  state.counters["rows"] = static_cast<double>(rows.rows.size());
  state.counters["seconds"] = seconds;
  state.SetLabel(std::string(r.name) + ", total " + benchfolder::TotalText(rows));
}

// The windows of the largest reports, from Process to their first page
// painted with rows (first_page_s) and to their whole run shown with its
// totals (run_s); warm (Arg 0: the folder's pages read into the cache
// first) and cold (Arg 1: dropped from it first).
template <class Window, class Criteria>
void FirstPage(benchmark::State& state, Criteria criteria) {
  // Set up before FirstPageOf, which works with a window. The criteria callable is handed that
  // window to fill in its dates and boxes; a report that needs none gets an empty lambda.
  benchfirstpage::App("production_reports_bench");
  benchfirstpage::FirstPageOf<Window>(state, Folder(), criteria);
}
template <class Window>
void OfAYear(Window& w) {
  w.sDate(kYearStart);
  w.eDate(kToday);
}

void BM_FirstPageOrdersNotInvoiced(benchmark::State& state) {
  FirstPage<didodevo::reports::REPORDERSNOTINVOICED>(state, [](auto&) {});
}
void BM_FirstPageOrdersDeliveredNotInvoicedOfAYear(benchmark::State& state) {
  FirstPage<didodevo::reports::REPORDERSDNINVOICED>(state, [](auto& w) { OfAYear(w); });
}
void BM_FirstPageOrdersNotDeliveredOfAYear(benchmark::State& state) {
  FirstPage<didodevo::reports::REPNOTDELIVEREDORDERS>(state, [](auto& w) { OfAYear(w); });
}
void BM_FirstPageStationVolumesByProcessedDate(benchmark::State& state) {
  FirstPage<didodevo::reports::REPSTATVOLUMES>(state, [](auto& w) {
    OfAYear(w);
    // The same choice of processed date that basis = 2 makes in the direct run. In the production
    // volumes window the control of this name takes a station number instead.
    w.ComboBox2(2);
  });
}
void BM_FirstPageProductionOnTimeOfAYear(benchmark::State& state) {
  FirstPage<didodevo::reports::REPPRODONTIME>(state, [](auto& w) { OfAYear(w); });
}
void BM_FirstPageServiceItemsOfAYear(benchmark::State& state) {
  FirstPage<didodevo::reports::REPSERVICEITEM>(state, [](auto& w) { OfAYear(w); });
}
void BM_FirstPageServiceVolumesOfAYear(benchmark::State& state) {
  FirstPage<didodevo::reports::REPSERVICES>(state, [](auto& w) { OfAYear(w); });
}

// The windows whose runs read a long period's rows in passes of the files
// after their first page, over a month and a year (range(1) 1: a year),
// warm and cold (range(0)); range(2) 1 walks the tags alone, as the runs
// did before the passes. Beside each the bytes read and a sequential pass
// of the same tables at the same moment.
template <class Window, class Criteria>
void FirstPageOfPeriod(benchmark::State& state, Criteria criteria, const std::vector<std::string>& tables) {
  benchfirstpage::App("production_reports_bench");
  // Keeps the setting in force before this benchmark. SetWalkThenPass hands back the old value as
  // it puts in the new one; without a walk nothing is changed and the present value is read.
  const didodevo::reports::WalkThenPass was =
      state.range(2) == 1 ? didodevo::reports::SetWalkThenPass({0, 2}) : didodevo::reports::WalkThenPassNow();
  const Date start = state.range(1) == 1 ? kYearStart : kMonthStart;
  benchfirstpage::FirstPageOf<Window>(
      state, Folder(),
      [&](Window& w) {
        // The dates are set before the report's own criteria, which may therefore override them.
        w.sDate(start);
        w.eDate(kToday);
        criteria(w);
      },
      tables);
  // The setting is shared by the whole process, so it has to be put back, or the benchmarks after
  // this one would walk as well. When nothing was changed this sets the same value again.
  didodevo::reports::SetWalkThenPass(was);
}
void BM_FirstPageProductionVolumesOfStation10(benchmark::State& state) {
  // The file names are those read for the sequential pass that the run is compared with, so they
  // must list the tables the report goes through. Station 10's work is on the items, so DELSERV is
  // not among them.
  FirstPageOfPeriod<didodevo::reports::REPPRODVOL>(state, [](auto& w) { w.ComboBox2(10); },
                                                   {"DELIVERY.dbf", "INVOICE.dbf"});
}
// Its peak memory is printed beside its time: the year's warm run aims
// under 200 MB.
void BM_FirstPageProductionVolumesOfServicingStation16(benchmark::State& state) {
  // A servicing station's work is in the service lines, so the 2,000,000 rows of DELSERV come into
  // this run and its comparison; half of them are station 16's.
  FirstPageOfPeriod<didodevo::reports::REPPRODVOL>(state, [](auto& w) { w.ComboBox2(16); },
                                                   {"DELSERV.dbf", "DELIVERY.dbf", "INVOICE.dbf"});
  // The figures come from the counters that FirstPageOf leaves in the state, so this has to follow
  // the run, and the names must match the ones used there. The aim is printed for the warm year
  // alone and is not enforced.
  std::printf("station 16's report over a %s, %s: %.2f s, peak %.0f MB%s\n", state.range(1) == 1 ? "year" : "month",
              state.range(0) == 1 ? "cold" : "warm", static_cast<double>(state.counters["run_s"]),
              static_cast<double>(state.counters["peak_MB"]),
              state.range(1) == 1 && state.range(0) == 0 ? " (aim: under 200 MB)" : "");
}
void BM_FirstPageDeliveryOnTime(benchmark::State& state) {
  FirstPageOfPeriod<didodevo::reports::REPDELONTIME>(state, [](auto&) {}, {"INVOICE.dbf", "DELIVERY.dbf"});
}
void BM_FirstPageWorkInProgress(benchmark::State& state) {
  FirstPageOfPeriod<didodevo::reports::REPWIP>(state, [](auto&) {}, {"INVOICE.dbf", "DELIVERY.dbf"});
}
void BM_FirstPageNcrStatistics(benchmark::State& state) {
  FirstPageOfPeriod<didodevo::reports::REPNCRSTATS>(state, [](auto&) {}, {"INVOICE.dbf"});
}
void BM_FirstPageYtdClientVolumes(benchmark::State& state) {
  FirstPageOfPeriod<didodevo::reports::REPYTDVOLUMESCLIENT>(state, [](auto&) {}, {"INVOICE.dbf"});
}
void BM_FirstPageNcrYtdByReason(benchmark::State& state) {
  FirstPageOfPeriod<didodevo::reports::REPNCRYTDR>(state, [](auto&) {}, {"INVOICE.dbf"});
}
void BM_FirstPageServiceItems(benchmark::State& state) {
  FirstPageOfPeriod<didodevo::reports::REPSERVICEITEM>(state, [](auto&) {},
                                                       {"DELSERV.dbf", "DELIVERY.dbf", "INVOICE.dbf"});
}
// PeriodArgs has to give three arguments, because FirstPageOfPeriod reads range(1) and range(2)
// and these benchmarks take range(0) as cold.
BENCHMARK(BM_FirstPageProductionVolumesOfStation10)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPageProductionVolumesOfServicingStation16)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPageDeliveryOnTime)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPageWorkInProgress)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPageNcrStatistics)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPageYtdClientVolumes)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPageNcrYtdByReason)->Apply(benchfirstpage::PeriodArgs);
BENCHMARK(BM_FirstPageServiceItems)->Apply(benchfirstpage::PeriodArgs);

// One iteration keeps the framework from repeating a run of seconds to steady its mean, and a
// second pass would no longer be cold.
BENCHMARK(BM_FirstPageOrdersNotInvoiced)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPageOrdersDeliveredNotInvoicedOfAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPageOrdersNotDeliveredOfAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPageStationVolumesByProcessedDate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPageProductionOnTimeOfAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPageServiceItemsOfAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPageServiceVolumesOfAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_NcrVolumesOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NcrStatisticsOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProductionVolumesOfAStationsYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProductionOnTimeOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeliveryOnTimeOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OrdersNotInvoiced)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_YtdClientVolumes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_YtdSalesRepVolumesIntoProduction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NcrYtdByReason)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WorkInProgressOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_OrdersNotDeliveredOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OrdersDeliveredNotInvoicedOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RebatchVolumesOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RebatchStatisticsOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ServiceItemsOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ServiceItemsOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ServiceItemsOfAYearIntoWorkTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ServiceVolumesOfAYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SpecialServicePrices)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StationVolumesOfAYear)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StationSchedule)->Arg(10)->Arg(14)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);
// Every pair of station and state, six runs in all.
BENCHMARK(BM_StationItems)->ArgsProduct({{14, 16}, {4, 5, 6}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GoodsOnOrder)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
// One run for each of the group numbers 0 to 5.
BENCHMARK(BM_YtdVolumes)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NcrYtd)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WorkInProgress)->Arg(4)->Arg(5)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
// Eight reports, each warm and then cold, make sixteen runs. The argument names appear in the
// benchmark's name, as report:3/cold:1.
BENCHMARK(BM_WholeRun)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int64_t>(std::size(kWholeRuns)) - 1, 1), {0, 1}})
    ->ArgNames({"report", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Each run that chooses between a walk of its tag and passes of its files,
// over a year and a month, cold and warm: as it chooses, beside the same
// run made to pass and made to walk, and a bare read of the files passed.
struct Choosing {
  const char* name;
  std::vector<std::string> files;
  // Takes the start alone, as every run ends on kToday, and returns the number of rows. Comparing
  // that number between the ways of reading shows whether they found the same rows.
  size_t (*run)(Date start);
};
// Gives a run a sink that counts each row and lets it go, so that the time and memory are those of
// the reading and not of holding the result. The run's own bool is dropped.
size_t Streamed(const std::function<bool(const peldll::RowSink&)>& run) {
  size_t rows = 0;
  (void)run([&rows](peldll::ReportRow&&) {
    ++rows;
    return true;
  });
  return rows;
}
// Shared by the three stations in the table below, which differ in the number and in the files
// they read.
size_t ProductionVolumesOf(double station, Date start) {
  return Streamed([&](const peldll::RowSink& sink) {
    return didodevo::reports::RunProductionVolumes({station, start, kToday}, peldll::NoProgress, sink);
  });
}
// The index is the "run" argument of BM_WalkOrPass, so new entries belong at the end. The files of
// an entry are read bare for comparison and must be the ones its run passes over.
const Choosing kChoosing[] = {
    {"Production volumes, cutting station 10",
     {"DELIVERY.dbf", "INVOICE.dbf"},
     [](Date start) { return ProductionVolumesOf(10, start); }},
    {"Production volumes, toughening station 14",
     {"DELIVERY.dbf", "INVOICE.dbf"},
     [](Date start) { return ProductionVolumesOf(14, start); }},
    {"Production volumes, servicing station 16",
     {"DELSERV.dbf", "DELIVERY.dbf", "INVOICE.dbf"},
     [](Date start) { return ProductionVolumesOf(16, start); }},
    {"Delivery on time",
     {"INVOICE.dbf", "DELIVERY.dbf"},
     [](Date start) {
       return Streamed([&](const peldll::RowSink& sink) {
         didodevo::reports::OnTimeCriteria c;
         c.start = start;
         c.end = kToday;
         // Pinned as in BM_DeliveryOnTimeOfAMonth, so that the outcome is tied to the data's last
         // day.
         c.today = kToday;
         return didodevo::reports::RunDeliveryOnTime(c, peldll::NoProgress, sink);
       });
     }},
    {"Work in progress",
     {"INVOICE.dbf", "DELIVERY.dbf"},
     [](Date start) {
       return Streamed([&](const peldll::RowSink& sink) {
         return didodevo::reports::RunWorkInProgress({didodevo::reports::WipBasis::kIntoProduction, start, kToday},
                                                     peldll::NoProgress, sink);
       });
     }},
    {"NCR volumes",
     {"INVOICE.dbf"},
     [](Date start) {
       return Streamed([&](const peldll::RowSink& sink) {
         didodevo::reports::NcrCriteria c;
         c.start = start;
         c.end = kToday;
         c.includeUndelivered = true;
         return didodevo::reports::RunNcrVolumes(c, peldll::NoProgress, sink);
       });
     }},
    {"NCR statistics",
     {"INVOICE.dbf"},
     [](Date start) {
       didodevo::reports::NcrCriteria c;
       c.start = start;
       c.end = kToday;
       // This run and the two after it return their rows in one piece instead of taking a sink, so
       // their figures include holding the result.
       return didodevo::reports::RunNcrStats(c, peldll::NoProgress).rows.rows.size();
     }},
    {"NCR year to date by reason",
     {"INVOICE.dbf"},
     [](Date start) {
       return didodevo::reports::RunNcrYtd({didodevo::reports::NcrYtdBy::kReason, start, kToday, false},
                                           peldll::NoProgress)
           .rows.size();
     }},
    {"Year to date client volumes",
     {"INVOICE.dbf"},
     [](Date start) {
       didodevo::reports::YtdCriteria c;
       c.start = start;
       c.end = kToday;
       return didodevo::reports::RunYtdVolumes(c, peldll::NoProgress).rows.size();
     }},
};
// state.range(0): 1 cold; range(1): 1 a year; range(2): the run of kChoosing.
void BM_WalkOrPass(benchmark::State& state) {
  const Choosing& c = kChoosing[state.range(2)];
  // The benchmark hands over the run as a callable of the period alone, so that WalkOrPass can
  // make it several times under different settings. Folder is called here as an argument, before
  // any of them.
  benchfolder::WalkOrPass(state, Folder(), c.files, [&c](bool year) { return c.run(year ? kYearStart : kMonthStart); });
  state.SetLabel(c.name);
}
// Nine runs by two periods by two cache states make 36 benchmarks. The cold argument comes first
// here, but second in BM_WholeRun, which matters when one is picked by name.
BENCHMARK(BM_WalkOrPass)
    ->ArgsProduct({{1, 0}, {1, 0}, benchmark::CreateDenseRange(0, static_cast<int64_t>(std::size(kChoosing)) - 1, 1)})
    ->ArgNames({"cold", "year", "run"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

// Stands outside the unnamed namespace because it defines main. The benchmarks have registered
// themselves by then, as their static objects are set up before main starts.
BENCHMARK_MAIN();
