// The portal's CGI program. The web server runs it under the name of the
// entry it answers: "Brandlow.exe" (the client portal), "Tremwick.exe"
// (trading partners) or "CorvanCGI.exe" (other installations), letter case
// ignored. Beside it: "web.ini" (the web settings), "portal.ini" (the
// portal's own), "glass.ini" (the data folder) and "base.html" (the page
// around each answer); the log is "portal.log" there. The server must not
// hand out these files (scripts/portal.sh denies them).
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_dispatch.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/os/file_mode.h"
#include "platform/xbase/table.h"

int main() {
  // Before any file is made: the data folder's files are its group's only.
  os::ProtectFilesMade();
  net::CgiRequest request = net::ReadCgiRequest(std::cin, didodevo::web::kMaxPortalBody);
  std::string folder = std::filesystem::path(request.scriptPath).parent_path().string();
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) folder.clear();
  if (folder.empty()) folder = std::filesystem::current_path().string();
  pel3dll::SetLogFilePath(folder + "/portal.log");
  // A change journal the folder's opening keeps is logged; no box here.
  peldll::SetRecoveryTeller([](const std::string& text) { pel3dll::LogMessage(text); });
  // As the desktop runs: deleted rows (a cancelled item) are passed over.
  xbase::SetDeletedHidden(true);
  // Many requests at once: each waits its turn for a record another holds.
  // Served in turn, a hundred clients ordering on one account queue about
  // ten seconds behind its record (bench/portal_load_bench): twice the
  // server's wait before a request is refused.
  pel3dll::SetLockWait(2 * pel3dll::kServerLockWait);
  // A body over the limit is refused whole, never answered cut short.
  didodevo::web::PortalReply reply = request.tooLarge ? didodevo::web::PlainReply(413, "Request Too Large")
                                                      : didodevo::web::AnswerRequest(std::move(request), folder);
  std::cout << reply.CgiText();
  std::cout.flush();
  return 0;
}
