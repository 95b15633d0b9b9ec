// A supervisor code checked at the item form with 50 active holders: the
// holder is found by the code's look-up, itself a memory-hard hash under the
// installation's salt, and only its slow hash is verified, so the check
// stays under 250 ms (it took about 190 ms a holder, 9.5 s for the last of
// 50, when every hash was tried in turn). The look-up alone is what one
// offline try of a code costs someone holding the table and the key (it
// was a keyed hash, 400,000 tries a second). Run by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "didodevo/app/settings/supervisor_code.h"
#include "didodevo/data/settings/authorisation_codes.h"
#include "didodevo/data/settings/code_lookup.h"
#include "didodevo/data/settings/code_tries.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/tables/secret_box.h"
#include "platform/xbase/table.h"

namespace {

const int kHolders = static_cast<int>(benchfolder::Size(50, 5));

// A folder of kHolders active holders, codes 1001 to 1050 by pay number.
std::string Folder() {
  char pattern[] = "/tmp/supervisor_code_bench_XXXXXX";
  const std::string folder = std::string(::mkdtemp(pattern)) + "/";
  for (const peldll::TableDesc* d :
       {&didodevo::USERS::Description(), &didodevo::CODETRY::Description(), &didodevo::CODELOOK::Description()}) {
    const xbase::TableSpec spec = d->Spec();
    (void)xbase::Table::Create(folder + spec.file, spec);
  }
  pel3dll::SetDataPath(folder);
  // The installation key lives outside the data folder.
  char keys[] = "/tmp/supervisor_code_keys_XXXXXX";
  peldll::SetInstallationKeyPath(std::string(::mkdtemp(keys)) + "/installation.key");
  for (int n = 1; n <= kHolders; ++n) {
    didodevo::USERS users;
    (void)users.table().append();
    (void)users.fieldPut("USERID", "USER" + std::to_string(n));
    (void)users.fieldPut("PAY_NO", static_cast<double>(n));
    (void)didodevo::SetAuthCode(users, 1000 + n);
    (void)users.table().commit();
    users.table().unlock();
  }
  return folder;
}

void BM_LastOfFiftyHolders(benchmark::State& state) {
  static const std::string folder = Folder();
  for (auto _ : state) {
    didodevo::ResetSupervisorCodeCount();
    const didodevo::CodeCheck check = didodevo::VerifySupervisorCode(1000 + kHolders);
    if (check.verdict != didodevo::CodeVerdict::kAuthorised) state.SkipWithError("not authorised");
  }
}
BENCHMARK(BM_LastOfFiftyHolders)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneOfflineTry(benchmark::State& state) {
  static const std::string folder = Folder();
  double code = 20000000;
  for (auto _ : state) {
    if (!didodevo::AuthCodeLookup(++code)) state.SkipWithError("no look-up");
  }
}
BENCHMARK(BM_OneOfflineTry)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
