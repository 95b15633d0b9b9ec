#pragma once
// The benchmarks' folder builders: a count from the environment, and a
// table of a class filled row by row straight through the engine (the
// fixture, not the aim).
#include <cstdlib>
#include <string>

#include "peldll/tables/table_desc.h"
#include "platform/xbase/table.h"

namespace benchfolder {

// The number in environment variable env, else fallback.
inline long Count(const char* env, long fallback) {
  const char* v = std::getenv(env);
  return v ? std::atol(v) : fallback;
}

// Creates the table of desc in folder and appends rows rows, cells(t, i)
// writing row i. Aborts when the table cannot be made or written.
template <class F>
void Fill(const std::string& folder, const peldll::TableDesc& desc, long rows, F cells) {
  xbase::TableSpec spec = desc.Spec();
  (void)xbase::Table::Create(folder + spec.file, spec);
  xbase::Table t;
  if (!t.open(folder + spec.file, {.shared = false}).ok()) std::abort();
  for (long i = 0; i < rows; ++i) {
    if (!t.append()) std::abort();
    cells(t, i);
    if (!t.commit().ok()) std::abort();
  }
}

}  // namespace benchfolder
