#include "peldll/app/document_store.h"

#include <filesystem>
#include <system_error>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/file_mode.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Store() { return AttachedFilesFolder(); }

// Makes folder; a folder already there counts as made.
bool MakeFolder(const std::string& folder, const std::string& level) {
  std::error_code ec;
  fs::create_directory(folder, ec);
  if (!ec && fs::is_directory(folder)) return true;
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  pel2dll::WarningMessage("Could Not Create " + level + "Directory : " + folder + ".  Dos Error : " + ec.message());
  return false;
}

std::string Cut8(const std::string& s) { return SafeFolderName(runtime::Left(s, 8)); }

}  // namespace

std::string AttachedFilesFolder() { return os::WithSeparator(os::MapPath(pel3dll::SetAttPath())); }

bool InsideFolder(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  std::error_code ec;
  const fs::path f = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  // Whole components: "/att-old" is not inside "/att".
  auto fi = f.begin();
  auto pi = p.begin();
  for (; fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // the trailing separator's empty last part
    if (pi == p.end() || *pi != *fi) return false;
  }
  for (; pi != p.end(); ++pi)
    if (!pi->empty()) return true;
  return false;
}

bool InsideDocumentStore(const std::string& path) { return InsideFolder(path, Store()); }

std::string SafeFolderName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    const bool bad =
        c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
    out += bad ? '_' : static_cast<char>(c);
  }
  if (out.find_first_not_of('.') == std::string::npos) out = "_";
  return out;
}

std::string ClientDocumentPathGet(const std::string& clientName, long clientNumber, const std::string& branchName,
                                  long branchNumber) {
  const std::string store = Store();
  if (store.empty() || !MakeFolder(store, "Root ")) return {};
  std::string result = store;
  std::string base = store;
  if (!runtime::AllTrim(branchName).empty() && branchNumber != 0) {
    const std::string branch = store + Cut8(branchName) + "_" + std::to_string(branchNumber) + "/";
    result = branch;
    if (MakeFolder(branch, "Branch ")) base = branch;
  }
  const std::string letter =
      base + SafeFolderName(runtime::Left(clientName, 1).empty() ? "_" : runtime::Left(clientName, 1)) + "/";
  if (!MakeFolder(letter, "Letter ")) return result;
  const std::string client = letter + Cut8(clientName) + "_" + std::to_string(clientNumber) + "/";
  if (!InsideDocumentStore(client) || !MakeFolder(client, "Name ")) return result;
  return client;
}

std::string ClientDocumentDatePathGet(const std::string& clientName, long clientNumber, runtime::Date date,
                                      const std::string& branchName, long branchNumber) {
  const std::string client = ClientDocumentPathGet(clientName, clientNumber, branchName, branchNumber);
  if (client.empty() || date.isBlank()) return {};
  const std::string year = client + std::to_string(date.year()) + "/";
  if (!MakeFolder(year, "")) return {};
  const std::string month = year + kMonths[date.month() - 1] + "/";
  if (!MakeFolder(month, "")) return {};
  return month;
}

std::string ClientDocumentPut(const std::string& clientName, long clientNumber, runtime::Date date,
                              const std::string& file, const std::string& branchName, long branchNumber) {
  const std::string folder = ClientDocumentDatePathGet(clientName, clientNumber, date, branchName, branchNumber);
  if (folder.empty()) return {};
  const std::string source = os::MapPath(file);
  const std::string own = fs::path(source).filename().string();
  if (own.empty()) return {};
  const size_t dot = own.rfind('.');
  const std::string stem = dot == std::string::npos ? own : own.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : own.substr(dot);
  std::string target = folder + own;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec); ++n) target = folder + stem + "_" + std::to_string(n) + extension;
  fs::rename(source, target, ec);
  if (ec == std::errc::cross_device_link) {
    ec.clear();
    if (fs::copy_file(source, target, fs::copy_options::none, ec)) {
      fs::remove(source, ec);
      if (ec) {
        // Both copies exist: keep the original and take back the copy.
        fs::remove(target, ec);
        ec = std::make_error_code(std::errc::permission_denied);
      }
    }
  }
  if (ec) {
    pel2dll::WarningMessage("Could Not Copy : " + file);
    return {};
  }
  // The store's mode and group, not the source's.
  (void)os::TakeFolderMode(target);
  return target;
}

std::string AttDirMake(const std::vector<std::string>& names) {
  std::string current = Store();
  std::error_code ec;
  for (const std::string& name : names) {
    const std::string level = current + SafeFolderName(name);
    if (!fs::exists(level, ec)) fs::create_directory(level, ec);
    current = level + "/";
  }
  return current;
}

std::string AttDirName(const std::string& name, long number, const std::string& text, long subNumber) {
  std::string out = runtime::AllTrim(name);
  for (const char* c : {".", ";", "/", "\\", ",", "&"}) out = runtime::StrTran(out, c, "");
  out += " " + std::to_string(number);
  if (!runtime::AllTrim(text).empty()) out += "\\" + runtime::AllTrim(text);
  if (subNumber != 0) out += "\\" + std::to_string(subNumber);
  return runtime::StrTran(out, "\\\\", "\\");
}

runtime::Array AFileExtensions() {
  static runtime::Array held;
  if (held.empty()) held = pel3dll::TableExpand("FILE EXTENSIONS", 1);
  return held;
}

}  // namespace peldll
