// The order item form re-pricing its item on each keystroke, through the
// form itself (leaving a size box, leaving the stock field with another
// stock while three services are listed), at the scale of a busy merchant:
// 20,000 stock items, 2,000 clients with special prices, 1,000,000 order
// items. Each keystroke is timed until the form shows the new price
// painted, and the handler's share beside it. Aim: under 5 ms a keystroke.
// Each prints its figures. Run by hand (QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_data_folder.h"
#include "bench/bench_folder.h"
#include "bench/bench_paint.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/dates.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/delserv_stock.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/orders/windows/item_details.h"
#include "didodevo/orders/windows/item_form.h"
#include "didodevo/pricing/stock_price_grid.h"
#include "helpers/pel3dll/paths.h"
#include "platform/xbase/table.h"

namespace {

using benchfolder::OpenExclusive;
using runtime::Value;
// The smaller count stays above 9,999 because BM_StockKeystroke picks references from 1 to 9999,
// and each must have a stock row. Below that, some keystrokes would choose a stock that was never
// filled in.
const int kStock = static_cast<int>(benchfolder::Size(20000, 10000));
const int kClients = static_cast<int>(benchfolder::Size(2000, 20));
const int kItems = static_cast<int>(benchfolder::Size(1000000, 2000));
constexpr int kServices = 50;

// Every step is chained on ok, so the first failed open, append, put or commit skips the rest and
// comes back as false. The inner blocks let one group of tables go before the next is opened.
bool Fill(const std::string& folder) {
  // DELSERV, STATION, CONSTRUC and some others are created here but get no rows below.
  if (!benchfolder::CreateTables(
          folder,
          {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(),
           &didodevo::CLIENT::Description(), &didodevo::DATES::Description(), &didodevo::HISTORY::Description(),
           &didodevo::GCP::Description(), &didodevo::GLASS::Description(), &didodevo::STOCK::Description(),
           &didodevo::STOCKSIZE::Description(), &didodevo::SERVICE::Description(),
           &didodevo::SPECIALSERVICE::Description(), &didodevo::SPECIALPRICE::Description(),
           &didodevo::DELSERVSTOCK::Description(), &didodevo::PSTREAM::Description(), &didodevo::STATION::Description(),
           &didodevo::CONSTRUC::Description()}))
    return false;
  // The file name is joined straight on, so folder must end in a slash.
  const auto file = [&](const peldll::TableDesc& d) { return folder + d.Spec().file; };
  bool ok = true;
  {
    xbase::Table gcp, glass;
    ok = OpenExclusive(gcp, file(didodevo::GCP::Description()), true) && gcp.append() && gcp.commit().ok() &&
         OpenExclusive(glass, file(didodevo::GLASS::Description()), true) && glass.append() &&
         glass.fieldPut("SWID1", Value(5.0)) && glass.fieldPut("SWID2", Value(8.0)) &&
         glass.fieldPut("SWID3", Value(12.0)) && glass.fieldPut("SWID4", Value(19.0)) && glass.commit().ok();
  }
  {
    xbase::Table stock, sizes, service;
    ok = ok && OpenExclusive(stock, file(didodevo::STOCK::Description()), true) &&
         OpenExclusive(sizes, file(didodevo::STOCKSIZE::Description()), true) &&
         OpenExclusive(service, file(didodevo::SERVICE::Description()), true);
    // The price columns are looked up by kind and level, so the fill writes to the same columns
    // that the pricing code names.
    const std::string level2 = didodevo::pricing::StockColumns(didodevo::pricing::StockKind::kCutToSize, 2).unit;
    const std::string level9 = didodevo::pricing::StockColumns(didodevo::pricing::StockKind::kCutToSize, 9).unit;
    for (int i = 1; ok && i <= kStock; ++i) {
      // References run from 1 to 9999 and then repeat: i = 1 gives 2, 9999 gives 1 and 10000 gives
      // 2 again. With 20,000 rows, each reference therefore has at least two stock rows.
      const double ref = i % 9999 + 1;
      ok = stock.append() && stock.fieldPut("PRODUCTREF", Value(ref)) && stock.fieldPut("TYPE", Value(1.0)) &&
           stock.fieldPut("PRODTYPE", Value(1.0)) && stock.fieldPut("THICK", Value(4.0 + i % 8)) &&
           stock.fieldPut("PRODUCT", Value("GLASS " + std::to_string(i))) &&
           stock.fieldPut(level2, Value(50.0 + i % 40)) && stock.fieldPut(level9, Value(30.0 + i % 20));
      // The bound on i gives each reference its two sizes once, although its stock row repeats.
      // ITEMCODE stays unique: i = 1 writes 2 and 3, i = 2 writes 4 and 5.
      for (int s = 0; ok && s < 2 && i <= 9999; ++s)
        ok = sizes.append() && sizes.fieldPut("PRODUCTREF", Value(ref)) &&
             sizes.fieldPut("ITEMCODE", Value(double(i * 2 + s))) && sizes.fieldPut("HEIGHT", Value(2440.0 + s)) &&
             sizes.fieldPut("WIDTH", Value(1830.0)) && sizes.fieldPut("QUANTITY", Value(5.0));
    }
    // PRICING cycles through 2, 3 and 1, so a few neighbouring services cover all three values.
    for (int s = 1; ok && s <= kServices; ++s)
      ok = service.append() && service.fieldPut("SERVICEREF", Value(double(s))) &&
           service.fieldPut("TYPE", Value("SERVICE " + std::to_string(s))) &&
           service.fieldPut("PRICING", Value(double(s % 3 + 1))) && service.fieldPut("AN22", Value(2.0 + s % 5));
    ok = ok && stock.commit().ok() && sizes.commit().ok() && service.commit().ok();
  }
  {
    xbase::Table clients, prices;
    ok = ok && OpenExclusive(clients, file(didodevo::CLIENT::Description()), true) &&
         OpenExclusive(prices, file(didodevo::SPECIALPRICE::Description()), true);
    for (int c = 1; ok && c <= kClients; ++c) {
      ok = clients.append() && clients.fieldPut("CLIENTREF", Value(double(c))) &&
           clients.fieldPut("SEARCHNAME", Value("CLIENT " + std::to_string(c))) &&
           clients.fieldPut("LIMIT", Value(1e7));
      // The ten references of a client are 13 apart and so never collide. With the full client
      // count, client 77 gets 540, 553 and so on up to 657, at 40 to 49.
      for (int k = 0; ok && k < 10; ++k)
        ok = prices.append() && prices.fieldPut("CLIENTREF", Value(double(c))) &&
             prices.fieldPut("PRODUCTREF", Value(double((c * 7 + k * 13) % 9999 + 1))) &&
             prices.fieldPut("SHEETS", Value(40.0 + k));
    }
    ok = ok && clients.commit().ok() && prices.commit().ok();
  }
  // Integer division puts ten items in an order, so a million items reach order numbers of only
  // about 100,000. None falls in order 900000, which the form adds its item to.
  ok =
      ok &&
      benchfolder::AppendUnindexed(file(didodevo::DELIVERYBASE::Description()), kItems, [](xbase::Table& items, int i) {
        return items.fieldPut("ORDER", Value(double(1 + i / 10))) && items.fieldPut("DELREF", Value(double(i))) &&
               items.fieldPut("PRODUCTREF", Value(double(i % 9999 + 1))) && items.fieldPut("PIECES", Value(2.0)) &&
               items.fieldPut("COST", Value(40.0));
      });
  {
    // This is the only order header written; the order numbers of the items above have none.
    xbase::Table orders;
    ok = ok && OpenExclusive(orders, file(didodevo::INVOICE::Description()), true) && orders.append() &&
         orders.fieldPut("ORDER", Value(900000.0)) && orders.fieldPut("CLIENTREF", Value(77.0)) && orders.commit().ok();
  }
  return ok;
}

// The folder is made on the first call and shared by both benchmarks. An empty string means it
// could not be made, which each benchmark checks before it builds a Form.
const std::string& Folder() {
  static const std::string folder = benchfolder::MakeDataFolder("glass-itemform-bench", "folder", Fill);
  return folder;
}

// The form of a new item of the order (its item window's Details page), on
// a stock, with three services listed.
struct Form {
  didodevo::INVOICE order;
  didodevo::CLIENTPARENT client;
  std::unique_ptr<didodevo::orders::ORDERITEMDETAILS> window;
  // Taken from the window and not deleted here, so it must not be used once the window is gone.
  didodevo::orders::ORDERITEMFORM* form = nullptr;
  explicit Form(int services = 3) {
    (void)order.setOrder("IORDER");
    (void)order.seek(Value(900000.0));
    (void)client.setOrder("CLREF");
    (void)client.SEEKCLIENT(77);
    // The window receives the order and client as record numbers, so both seeks have to come
    // before it is built.
    window = std::make_unique<didodevo::orders::ORDERITEMDETAILS>(
        nullptr, didodevo::orders::ItemRecords{order.recNo(), 0, client.recNo()}, true,
        didodevo::orders::kItemDetailsPage);
    form = window->form();
    form->ChooseStock(84);
    // The rows go straight into the form's buffer. Three services give references 1, 8 and 15,
    // whose PRICING values are 2, 3 and 1, so one of each is priced.
    for (int s = 0; s < services; ++s) {
      didodevo::pricing::ServiceBufferRow r;
      r.serviceRef = s * 7 + 1;
      r.servCost = 2;
      r.units = 1;
      r.edges = 8;
      form->serviceBuffer().push_back(r);
    }
    form->MPIECES->setValue(Value(2.0));
    // Called by hand, as leaving the box would do, and only after the services are in the buffer,
    // so that the handler finds them there.
    form->EditFocusChange(form->MPIECES);
    // On screen, as the user types into it.
    window->show();
    // The opening paint is finished here; otherwise the first timed keystroke would carry it.
    benchpaint::UntilPainted(form);
  }
};

// Until painted: what the user waits for; the handler alone beside it.
struct Figures {
  // Both times start at the same instant, so the painted time includes the handler's. The two
  // worst figures are kept apart and may come from different keystrokes.
  double sum = 0, worst = 0, handlerSum = 0, handlerWorst = 0;
  uint64_t paints = 0;
  int n = 0;
  void add(double handler, double painted, uint64_t p) {
    ++n;
    sum += painted;
    worst = std::max(worst, painted);
    handlerSum += handler;
    handlerWorst = std::max(handlerWorst, handler);
    paints += p;
  }
};

// The library may run a benchmark several times while it settles on an iteration count, and a line
// is printed for each run, with figures of that run alone.
void Report(benchmark::State& state, const char* what, const Figures& f) {
  state.counters["worst_ms"] = f.worst;
  state.counters["handler_worst_ms"] = f.handlerWorst;
  // Keeps the averages at zero rather than dividing by zero when no keystroke was timed.
  const int n = std::max(f.n, 1);
  std::printf(
      "%s, until painted: %.3f ms on average, %.3f ms at worst (aim: under 5 ms); the handler alone %.3f / %.3f ms; "
      "%.1f paint events a keystroke\n",
      what, f.sum / n, f.worst, f.handlerSum / n, f.handlerWorst, double(f.paints) / n);
}

// A floating-point duration keeps the fractions of a millisecond that a whole-number cast would
// drop.
double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_SizeKeystroke(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  Form f;
  int i = 0;
  Figures figures;
  for (auto _ : state) {
    ++i;
    // The size differs from the one before on each pass (801, 802, up to 2299, then 800), so there
    // is always a new price to work out. It is set before the clock starts, so the printed figures
    // leave it out, though the library's own time includes it.
    f.form->MLENGTH->setValue(Value(double(800 + i % 1500)));
    const auto start = std::chrono::steady_clock::now();
    f.form->EditFocusChange(f.form->MLENGTH);
    const auto handled = std::chrono::steady_clock::now();
    // Painting has to finish before the second clock reading in the next line, or the figure would
    // cover the handler alone.
    const uint64_t paints = benchpaint::UntilPainted(f.form);
    figures.add(Ms(handled - start), Ms(std::chrono::steady_clock::now() - start), paints);
    benchmark::DoNotOptimize(f.form->Value(f.form->MDEBIT));
  }
  Report(state, "a size left on the item form", figures);
}
BENCHMARK(BM_SizeKeystroke)->Unit(benchmark::kMillisecond);

void BM_StockKeystroke(benchmark::State& state) {
  if (Folder().empty()) return state.SkipWithError("the folder could not be made");
  Form f(static_cast<int>(state.range(0)));
  int i = 0;
  Figures figures;
  for (auto _ : state) {
    ++i;
    const auto start = std::chrono::steady_clock::now();
    // 131 shares no factor with 9999, so the choice goes 132, 263, 394 and on through all 9,999
    // references before one repeats. Two keystrokes running never choose the same stock.
    f.form->ChooseStock(i * 131 % 9999 + 1);
    const auto handled = std::chrono::steady_clock::now();
    const uint64_t paints = benchpaint::UntilPainted(f.form);
    figures.add(Ms(handled - start), Ms(std::chrono::steady_clock::now() - start), paints);
    benchmark::DoNotOptimize(f.form->Value(f.form->MDEBIT));
  }
  // Kept in a named string because Report takes a bare pointer to its text.
  const std::string what =
      "another stock left on the item form, " + std::to_string(state.range(0)) + " services listed";
  Report(state, what.c_str(), figures);
}
// Running with no services and with three shows what the listed services add to a keystroke.
BENCHMARK(BM_StockKeystroke)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN because the QApplication must exist before a benchmark
// builds its window.
int main(int argc, char** argv) {
  // Set before the QApplication is made, as Qt reads it then; a platform the caller has chosen is
  // kept.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // Qt takes its own options out of argv first, leaving the others for the benchmark library.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
