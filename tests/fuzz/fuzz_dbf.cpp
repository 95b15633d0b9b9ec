// Any bytes as a DBF (beside an empty memo file of each kind): the open
// either fails with a message or gives a table whose every record and field
// reads and whose walks end; nothing crashes, and the file is never written
// when nothing was changed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/xbase/fpt_file.h"
#include "tests/fuzz/fuzz_dbf_files.h"

namespace {

constexpr uint32_t kWalkCap = 4000;

struct Files {
  xbase::fuzz::Scratch dir;
  std::string dbf = dir.file("fuzz.dbf");
  std::string fpt, dbt;  // empty memo files as the engine makes them

  Files() {
    xbase::SetDeletedHidden(false);
    for (auto [kind, ext, out] : {std::tuple{xbase::MemoFile::Kind::kFpt, "fuzz.fpt", &fpt},
                                  std::tuple{xbase::MemoFile::Kind::kDbt, "fuzz.dbt", &dbt}}) {
      const std::string path = dir.file(ext);
      if (!xbase::MemoFile::Create(path, kind).ok()) std::abort();
      *out = xbase::fuzz::ReadFile(path);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Files files;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  xbase::fuzz::WriteFile(files.dbf, input);
  xbase::fuzz::WriteFile(files.dir.file("fuzz.fpt"), files.fpt);
  xbase::fuzz::WriteFile(files.dir.file("fuzz.dbt"), files.dbt);
  for (const bool readOnly : {true, false}) {
    xbase::Table t;
    xbase::OpenOptions options;
    options.readOnly = readOnly;
    options.shared = readOnly;  // read-write: exclusive, as maintenance opens
    const xbase::Status s = t.open(files.dbf, options);
    if (s.ok()) {
      xbase::fuzz::WalkTable(t, kWalkCap);
    } else if (s.message().empty() || t.isOpen()) {
      std::abort();
    }
    t.close();
    if (xbase::fuzz::ReadFile(files.dbf) != input) std::abort();
  }
  return 0;
}
