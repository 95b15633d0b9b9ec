// The document runs' speed aims: the optimiser export of a job of 5,000
// items (Optima V4, the widest layout) under 1 s, and the docket of an
// order of 200 items with services and notes filled and rendered to PDF
// under 1 s. Run by hand (QT_QPA_PLATFORM=offscreen).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <filesystem>
#include <string>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/documents/windows/docket_print.h"
#include "didodevo/documents/optimiser_export.h"
#include "didodevo/documents/windows/ticket_run.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/paths.h"
#include "platform/xbase/table.h"

namespace {

using runtime::Value;
namespace fs = std::filesystem;

// Answers at once in place of a user, 1 to a message and false to a decision, so that no run stops
// to wait for a click and no waiting gets into the time.
class Silent : public pel2dll::MessageSink {
 public:
  int ShowMessage(pel2dll::MessageKind, std::string_view, std::string_view) override { return 1; }
  bool AskDecision(std::string_view, std::string_view, std::string_view, std::string_view) override { return false; }
};

// Under /tmp itself: the export folder inside it is stored in GLASS.OPTIMISE
// (50 characters), so its path must not grow with TMPDIR's.
std::string Folder() {
  // mkdtemp puts the made name into the pattern itself. With the slash it is 18 characters and
  // with "opt/" 22, well inside the 50 that the field holds.
  std::string pattern = "/tmp/gdocs-XXXXXX";
  return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

// Makes the tables empty; Fill then opens seven of them by name, so this must come first. STATION,
// PRODBAT, STOCK and HISTORY get no rows and are there only as empty tables.
bool Create(const std::string& folder) {
  for (const peldll::TableDesc* d :
       {&didodevo::INVOICE::Description(), &didodevo::DELIVERYBASE::Description(), &didodevo::DELSERV::Description(),
        &didodevo::STATION::Description(), &didodevo::CLIENT::Description(), &didodevo::OPTJOB::Description(),
        &didodevo::PRODBAT::Description(), &didodevo::GCP::Description(), &didodevo::GLASS::Description(),
        &didodevo::STOCK::Description(), &didodevo::HISTORY::Description()}) {
    if (!xbase::Table::Create(folder + d->Spec().file, d->Spec()).ok()) return false;
  }
  return true;
}

// One settings record each, a client, and items of orders in the folder.
bool Fill(const std::string& folder, int orders, int itemsPerOrder, bool services, double job) {
  // From here each step hangs on ok, so the first failure skips the appends and commits that
  // follow and the case reports its fixture as not made. An append comes before the fieldPut calls
  // of its row, as these fill the row just added.
  xbase::OpenOptions exclusive;
  exclusive.shared = false;
  xbase::Table glass, gcp, client, optjob, invoice, items, serv;
  bool ok = glass.open(folder + "GLASS.DBF", exclusive).ok() && gcp.open(folder + "GCP.DBF", exclusive).ok() &&
            client.open(folder + didodevo::CLIENT::Description().Spec().file, exclusive).ok() &&
            optjob.open(folder + "OPTOM.dbf", exclusive).ok() &&
            invoice.open(folder + didodevo::INVOICE::Description().Spec().file, exclusive).ok() &&
            items.open(folder + didodevo::DELIVERYBASE::Description().Spec().file, exclusive).ok() &&
            serv.open(folder + didodevo::DELSERV::Description().Spec().file, exclusive).ok();
  fs::create_directories(folder + "opt");
  ok = ok && glass.append() && glass.fieldPut("OPTIMISER", Value(3.0)) &&
       glass.fieldPut("OPTIMISE", Value(folder + "opt/")) && gcp.append() && client.append() &&
       client.fieldPut("CLIENTREF", Value(1.0)) && client.fieldPut("SEARCHNAME", Value("SMITH GLAZING")) &&
       optjob.append() && optjob.fieldPut("OPTJOB", Value(1.0)) && optjob.fieldPut("KEYCHR", Value("K"));
  // Raised before each item and not reset between orders, so a DELREF stays unique in the folder
  // and ties the services to their item: 100 orders of 50 items take 1001 to 6000, one order of
  // 200 takes 1001 to 1200.
  double delref = 1000;
  for (int o = 1; ok && o <= orders; ++o) {
    ok = invoice.append() && invoice.fieldPut("ORDER", Value(double(o))) && invoice.fieldPut("CLIENTREF", Value(1.0));
    for (int i = 0; ok && i < itemsPerOrder; ++i) {
      ++delref;
      // The length grows by one with each item of an order (800 to 849 for 50 items, 800 to 999
      // for 200), so no two items of an order have the same size.
      ok = items.append() && items.fieldPut("ORDER", Value(double(o))) && items.fieldPut("DELREF", Value(delref)) &&
           items.fieldPut("PIECES", Value(2.0)) && items.fieldPut("LENGTH", Value(800.0 + i)) &&
           items.fieldPut("WIDTH", Value(600.0)) && items.fieldPut("OPTJOB", Value(job)) &&
           items.fieldPut("DESCRIPT", Value("Kitchen window")) &&
           items.fieldPut("NOTES", Value(services ? "Mind the edge" : ""));
      // Two service rows for each item, one Hole and one Polish, under the item's DELREF: 400 rows
      // for the docket's 200 items, and none for the export.
      for (int s = 0; ok && services && s < 2; ++s)
        ok = serv.append() && serv.fieldPut("DELREF", Value(delref)) &&
             serv.fieldPut("COMMENTS", Value(s ? "Polish" : "Hole")) && serv.fieldPut("UNITS", Value(1.0)) &&
             serv.fieldPut("SERVCOST", Value(5.0)) && serv.fieldPut("COST", Value(5.0));
    }
  }
  return ok && glass.commit().ok() && gcp.commit().ok() && client.commit().ok() && optjob.commit().ok() &&
         invoice.commit().ok() && items.commit().ok() && serv.commit().ok();
}

void BM_OptimiserExport5000Items(benchmark::State& state) {
  Silent silent;
  pel2dll::SetMessageSink(&silent);
  const std::string folder = Folder();
  pel3dll::SetDataPath(folder);
  // 100 orders of 50 items make the 5,000, all put in job 1, which is the number of the one OPTJOB
  // record and the job that SENDOPTIMISE is asked for below.
  if (!Create(folder) || !Fill(folder, 100, 50, false, 1)) {
    state.SkipWithError("fixture");
    return;
  }
  didodevo::documents::OptimiserSettings settings;
  settings.today = runtime::Date::Today();
  for (auto _ : state) {
    // K and 1 are the KEYCHR and the job number that Fill stored. Each pass starts without the
    // file of the pass before; on the first there is none, and remove then just gives false.
    fs::remove(folder + "opt/K1.ASC");
    const auto r = didodevo::documents::SENDOPTIMISE(1, false, settings);
    if (!r.written) state.SkipWithError("not written");
  }
  pel2dll::SetMessageSink(nullptr);
  fs::remove_all(folder);
}
BENCHMARK(BM_OptimiserExport5000Items)->Unit(benchmark::kMillisecond);

void BM_DocketOf200ItemsToPdf(benchmark::State& state) {
  // Qt keeps a reference to argc and uses argv for as long as the application lives, so these are
  // static like the application itself. The library may call this function more than once while it
  // settles the number of passes, and Qt allows one application object in a process.
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
  Silent silent;
  pel2dll::SetMessageSink(&silent);
  const std::string folder = Folder();
  pel3dll::SetDataPath(folder);
  pel3dll::SetRepPath(folder + "rep/");
  fs::create_directories(folder + "rep");
  // One order of 200 items with services and notes. Its items carry job 0, which matches no OPTJOB
  // record, as the docket is asked for by order number and not by job.
  if (!Create(folder) || !Fill(folder, 1, 200, true, 0)) {
    state.SkipWithError("fixture");
    return;
  }
  didodevo::documents::TicketCall call;
  call.mode = didodevo::documents::kProof;
  call.kinds = {1, 0, 0, 0, 0};
  didodevo::documents::TicketRunInput in;
  in.order = 1;
  in.today = runtime::Date::Today();
  std::string layout = GLASS_SOURCE_DIR;
  // The layout is read from the source tree, while the filled tables and the PDF stay in the
  // temporary folder.
  layout += "/didodevo/layouts/oecutb.rpt";
  for (auto _ : state) {
    const auto r = didodevo::documents::PRINTTICKETS(call, in);
    std::string why;
    // Filling and rendering are timed together. The rendering reads what PRINTTICKETS left in
    // rep/, so it is tried only when the filling succeeded.
    if (!r.filled || !didodevo::documents::RenderDocketPdf(layout, folder + "rep/", {}, folder + "cut.pdf", &why))
      state.SkipWithError(why.c_str());
  }
  pel2dll::SetMessageSink(nullptr);
  fs::remove_all(folder);
}
BENCHMARK(BM_DocketOf200ItemsToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
