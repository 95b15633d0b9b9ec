#include "didodevo/web/order_import.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>
#include <chrono>

#include "helpers/pel3dll/log_file.h"
#include "helpers/pelweb/peer_envelope.h"
#include "platform/os/file_claim.h"

namespace didodevo::web {

namespace fs = std::filesystem;

std::vector<ExchangeFileEntry> ListExchangeFiles(const std::string& folder) {
  std::vector<ExchangeFileEntry> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (!IsExchangeFileName(name) || !e.is_regular_file(ec)) continue;
    struct stat st {};
    if (::stat(e.path().c_str(), &st) != 0) continue;
    std::tm local{};
    (void)::localtime_r(&st.st_mtime, &local);
    char time[16];
    (void)std::strftime(time, sizeof time, "%H:%M:%S", &local);
    out.push_back({name, runtime::Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                   static_cast<double>(st.st_size), time});
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

int ImportReport::ordersMade() const {
  int n = 0;
  for (const ImportedFile& f : files) n += static_cast<int>(f.orders.size());
  return n;
}

int ImportReport::filesImported() const {
  return static_cast<int>(std::count_if(files.begin(), files.end(), [](const auto& f) { return f.imported; }));
}

std::string ImportReport::Text() const {
  std::string text = "Orders Created: " + std::to_string(ordersMade()) +
                     "\nFiles Imported: " + std::to_string(filesImported()) +
                     "\nFiles Not Imported: " + std::to_string(files.size() - filesImported());
  for (const ImportedFile& f : files) {
    if (f.imported) {
      text += "\n" + f.name + ":";
      for (int64_t o : f.orders) text += " " + std::to_string(o);
      if (!f.message.empty()) text += " - " + f.message;
    }
  }
  for (const ImportedFile& f : files)
    if (!f.imported) text += "\n" + f.name + " - " + f.message;
  if (stopped) text += "\nImport Stopped - The Other Files Were Not Read";
  return text;
}

namespace {

// A file sealed under the installation's key, or under the key of a peer
// that e-mails its orders (a customer running this system seals them under
// the key we gave it): read with the first key that opens it, and taken
// from a peer only for the client accounts that peer acts for. sender:
// that peer, as the link names it; empty under the installation's key.
ExchangeRead ReadSealedOrders(const std::string& name, const std::string& sealed, std::string_view key,
                              std::string& sender) {
  sender.clear();
  ExchangeRead read = ReadExchangeBytes(name, sealed, key);
  if (read.ok || read.message.rfind("Cannot Decipher", 0) != 0) return read;
  for (const pelweb::PeerGrant& peer : pelweb::CurrentPeerSettings().peers) {
    ExchangeRead theirs = ReadExchangeBytes(name, sealed, peer.key);
    if (!theirs.ok && theirs.message.rfind("Cannot Decipher", 0) == 0) continue;
    for (const ExchangeOrder& order : theirs.orders) {
      if (!peer.ActsFor(order.clientRef) || !peer.May("order")) {
        ExchangeRead refused;
        refused.message = "Order File Of Peer " + peer.id + " For A Client It Does Not Act For : " + name;
        return refused;
      }
    }
    sender = "installation " + peer.id;
    return theirs;
  }
  return read;
}

}  // namespace

ImportReport ImportExchangeFiles(const std::string& folder, const std::vector<std::string>& names, std::string_view key,
                                 const ImportProgress& progress, const WebOrderOptions& options) {
  ImportReport report;
  // One file: its outcome, and whether a record in use elsewhere refused it.
  auto importOne = [&](const std::string& name, bool* inUse) {
    *inUse = false;
    ImportedFile file{name};
    // Claimed before it is read: a second workstation importing the same
    // folder skips a file this one holds, and one it has finished with.
    const std::string path = ExchangeFilePath(folder, name);
    std::optional<os::FileClaim> claim;
    if (!path.empty()) claim.emplace(path);
    std::string sealed;
    if (!IsExchangeFileName(name)) {
      file.message = "Not An Order File : " + name;
    } else if (!claim) {
      file.message = "Unable To Read : " + name;  // gone, a link out of the folder, or not a file
    } else if (claim->outcome() == os::FileClaim::Outcome::kGone) {
      file.message = kImportedElsewhereText;
    } else if (claim->outcome() == os::FileClaim::Outcome::kHeld) {
      file.message = kInUseText;
    } else if (!claim->read(sealed, kLargestFile)) {
      file.message = "Unable To Read : " + name;
    }
    if (!file.message.empty()) {
      pel3dll::LogMessage("Order File Not Imported : " + name + ": " + file.message);
      return file;
    }
    // Known again by what it says, not by its bytes: a copy sealed anew or
    // saved under another name or date is the same file.
    ExchangeFileMark mark;
    mark.name = name;
    mark.size = static_cast<double>(sealed.size());
    const ExchangeRead read = ReadSealedOrders(name, sealed, key, mark.sender);
    mark.digest = read.digest;
    const WebOrderResult made = WEBORDERPUT(read, options, &mark);
    if (made.ok) {
      file.imported = true;
      file.orders = made.orders;
      // The orders and the record of their file are saved: the file goes
      // (still claimed), and a copy brought again is refused by its digest.
      std::error_code ec;
      if (!fs::remove(path, ec)) {
        file.message = "File Not Deleted - Delete It Before The Next Import";
        pel3dll::LogMessage("Order File Not Deleted : " + name + (ec ? ": " + ec.message() : std::string()));
      }
    } else if (made.leftBehind) {
      // A killed import made its orders but had not deleted its file: it
      // goes now, as an imported file does, and the report says so.
      std::error_code ec;
      const bool gone = fs::remove(path, ec);
      file.message = made.message + " - " + (gone ? kLeftBehindDeletedText : "File Not Deleted - Delete It");
      pel3dll::LogMessage("Order File Already Imported : " + name + ": " + file.message);
    } else {
      file.message = made.message;
      *inUse = made.inUse;
      pel3dll::LogMessage("Order File Not Imported : " + name + ": " + made.message);
    }
    return file;
  };
  std::vector<size_t> again;  // files a record in use elsewhere refused
  int done = 0;
  for (const std::string& name : names) {
    if (progress && !progress(done)) {
      report.stopped = true;
      break;
    }
    ++done;
    bool inUse = false;
    report.files.push_back(importOne(name, &inUse));
    if (inUse) again.push_back(report.files.size() - 1);
  }
  // Another workstation's import holds the branch settings only for its own
  // file: those refused are tried again a few times before they are told.
  for (int round = 0; round < 5 && !again.empty() && !report.stopped; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<size_t> still;
    for (size_t i : again) {
      bool inUse = false;
      report.files[i] = importOne(report.files[i].name, &inUse);
      if (inUse) still.push_back(i);
    }
    again = std::move(still);
  }
  return report;
}

}  // namespace didodevo::web
