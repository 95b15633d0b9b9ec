#include "peldll/tables/post_code.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"

namespace peldll {

void Post_Code::PostInit() {
  setOrder("pcode");
  goTop();
}

namespace {
namespace fs = std::filesystem;

// A scratch folder of this process for the import's staging table.
std::string ScratchFolder() {
  std::string temp = pel3dll::SetTempPath("");
  std::error_code ec;
  fs::path base = temp.empty() ? fs::temp_directory_path(ec) : fs::path(os::MapPath(temp));
  fs::path dir = base / ("pcode-import-" + std::to_string(::getpid()));
  fs::create_directories(dir, ec);
  return os::WithSeparator(dir.string());
}
// Writes the text of from after its first line ending into to.
xbase::Status CopyAfterFirstLine(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return xbase::Status(xbase::Code::kIo, "Cannot read " + from);
  const size_t end = text.find('\n');
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (end != std::string::npos) out.write(text.data() + end + 1, static_cast<std::streamsize>(text.size() - end - 1));
  out.close();
  if (!out) return xbase::Status(xbase::Code::kIo, "Cannot write " + to);
  return xbase::Status::Ok();
}
}  // namespace

xbase::Status Post_Code::Import(const std::string& csvPath) {
  std::error_code ec;
  if (!fs::is_regular_file(os::MapPath(csvPath), ec)) {
    return xbase::Status(xbase::Code::kNotFound, "Cannot find " + csvPath);
  }
  Post_Code target({.shared = false});
  if (!target.isOpen()) return target.status();

  // Read the file into a staging table of the same layout first.
  std::string folder = ScratchFolder();
  std::string staging = folder + "PCODE.DBF";
  xbase::TableSpec spec = Description().Spec();
  spec.indexes.clear();
  xbase::CreateOptions create;
  create.overwrite = true;
  xbase::Status s = xbase::Table::Create(staging, spec, create);
  if (s.ok()) {
    xbase::Table scratch;
    xbase::OpenOptions exclusive;
    exclusive.shared = false;
    s = scratch.open(staging, exclusive);
    // The first line is the heading, whatever it holds (a blank line too):
    // the rows are read from the lines after it.
    const std::string rows = folder + "PCODE.TXT";
    if (s.ok()) s = CopyAfterFirstLine(os::MapPath(csvPath), rows);
    if (s.ok()) s = scratch.appendDelimited(rows);
    scratch.close();
  }
  if (s.ok()) {
    xbase::Table& t = target.table();
    // The rows as they were, to put back should the new ones not go in
    // whole (the table is held exclusively, so the copy is consistent).
    const std::string kept = folder + "PCODEOLD.DBF";
    if (!fs::copy_file(t.path(), kept, fs::copy_options::overwrite_existing, ec)) {
      s = xbase::Status(xbase::Code::kIo, "Cannot keep a copy of " + t.path());
    }
    t.setOrder(0);
    if (s.ok()) s = t.zap();
    if (s.ok()) s = t.appendFrom(staging);
    if (!s.ok() && fs::exists(kept, ec)) {
      if (t.zap().ok()) t.appendFrom(kept);
    }
    target.setOrder("pcode");
    target.goTop();
  }
  fs::remove_all(folder, ec);
  return s;
}

}  // namespace peldll
