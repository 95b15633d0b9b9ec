// glass-setup [--repair | --check] [--ini FILE] [--group NAME] [--examples DIR] [--company NAME] FOLDER
// glass-setup --admin USERID FOLDER
//
// Makes FOLDER a new data folder with every table the table classes
// describe, one record in each settings table, sub-folders for reports,
// layouts, temporary files and attachments, and the paths file glass.ini
// (in FOLDER unless --ini names another file). Refuses a folder that holds
// a "gcp.*" file already. With --repair, mends an existing data folder
// instead: adds missing tables and a missing settings record, recovers a
// settings record cut short, widens text columns narrower than their
// description (keeping the rows), counts again rows a file holds past its
// header's count and makes a missing or damaged index again; prints what
// it mended and what it found and left.
// With --company, sets the company name (on a new folder or with --repair).
// With --admin, adds the first administrator to an existing data folder and
// switches security on (see first_admin.h).
//
// With --check, changes nothing and names each table that is missing or not
// as its class describes it, each table holding rows past its header's
// count or counting rows its file does not hold, each index that does not walk its table or fails the engine's own
// check of its tags, and
// each counter behind the numbers its tables hold, each item number that
// service lines hold but no item does (--repair mends them all), and each
// work table in reports/ that is empty or cut short, its index too (its next
// print makes it again), and each folder a making of a table left when it
// was stopped (--repair removes it). A table it could not read (held by
// another workstation, damaged, missing) decides nothing: it is named with
// what was not checked, and --repair deletes nothing on its strength.
//
// Exit status: 0 done (or sound), 1 refused, failed or faults found, 2 wrong
// arguments.
#include <unistd.h>

#include <termios.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/setup/company_name.h"
#include "helpers/pel3dll/cipher_key.h"
#include "platform/os/file_mode.h"
#include "platform/os/file_spec.h"
#include "tools/setup/data_folder_setup.h"
#include "tools/setup/example_layouts.h"
#include "tools/setup/first_admin.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/read_failure.h"

namespace {

constexpr const char* kUsage =
    "usage: glass-setup [--repair | --check] [--ini FILE] [--group NAME] [--examples DIR] [--company NAME]\n"
    "                   FOLDER\n"
    "       glass-setup --admin USERID FOLDER\n"
    "       glass-setup --help\n";

constexpr const char* kHelp =
    "Makes and mends the data folder of Corvan Glass and Vitrasel.\n"
    "\n"
    "  glass-setup FOLDER         make FOLDER a new data folder: every table with its\n"
    "                             indexes, one record in each settings table (GCP, GLASS),\n"
    "                             the sub-folders reports/, layouts/, temp/, attachments/\n"
    "                             and the paths file FOLDER/glass.ini; refuses a folder\n"
    "                             that holds a gcp.* file already\n"
    "  --ini FILE                 write the paths file to FILE instead (the programs read\n"
    "                             glass.ini in the folder they start in); web.ini, with a\n"
    "                             random WebCipherKey of the new installation (mode 0600),\n"
    "                             goes beside it unless one is there already\n"
    "  --group NAME               give the new data folder and its files to group NAME;\n"
    "                             folders are made 0770 and files 0660 in any case\n"
    "  --repair                   mend an existing FOLDER instead, keeping what is there:\n"
    "                             add missing tables and a missing settings record,\n"
    "                             recover a settings record cut short, widen text columns\n"
    "                             narrower than their description, make a missing or\n"
    "                             damaged index again, or one whose walk misses records\n"
    "                             or whose tags fail the engine's own check; count again\n"
    "                             rows a file holds past its header's count;\n"
    "                             move a counter behind its numbers up to the largest\n"
    "                             number held (the item counter's: of the items and of\n"
    "                             every table keyed on an item), delete service lines of\n"
    "                             no item (none while an item table cannot be read);\n"
    "                             put back a change a stopped workstation\n"
    "                             left half made, or set its journal aside when it is\n"
    "                             damaged or another program changed its records since;\n"
    "                             say what could not be mended\n"
    "  --check                    change nothing; name each table that is missing or not\n"
    "                             as its class describes it, each table holding rows past\n"
    "                             its header's count, each index that does not walk its\n"
    "                             table or fails the engine's own check of its tags, each\n"
    "                             counter behind its numbers, each item number service\n"
    "                             lines hold but no item does, each work table in\n"
    "                             reports/ that is empty or cut short (its index too) and\n"
    "                             each folder a stopped making of a table left, and\n"
    "                             each table it could not read with what it did not check\n"
    "  --examples DIR             copy the layouts (*.rpt) of DIR into FOLDER/layouts and\n"
    "                             register them in the report register, so the designer\n"
    "                             and the preview can open them; on a folder that holds a\n"
    "                             data folder already, only that\n"
    "  --company NAME             set the company name that dockets, invoices and report\n"
    "                             headings print (no window edits it); on a new folder or\n"
    "                             with --repair\n"
    "  --admin USERID             add to the existing FOLDER the first administrator, a\n"
    "                             user with every right, and switch security on, so the\n"
    "                             programs ask for a logon; the password is read twice\n"
    "                             from the terminal, or once (one line) from standard input\n"
    "  --help                     show this text\n"
    "\n"
    "Exit status: 0 done (or sound), 1 refused, failed or faults found, 2 wrong arguments.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Reads the password, without echo when standard input is a terminal.
std::optional<std::string> AskPassword() {
  const bool terminal = isatty(STDIN_FILENO) != 0;
  termios saved{};
  const bool quiet = terminal && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (quiet) {
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
  }
  std::optional<std::string> password = setup::ReadNewPassword(std::cin, std::cerr, terminal);
  if (quiet) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  return password;
}

int Fail(const xbase::Status& status) {
  std::fprintf(stderr, "glass-setup: %s\n", status.message().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // What the tool makes or mends later in the folder is its group's only too.
  os::ProtectFilesMade();
  bool repair = false;
  bool check = false;
  std::string ini;
  std::string folder;
  std::optional<std::string> admin;
  std::string examples;
  std::optional<std::string> company;
  std::string group;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (args[i] == "--repair") {
      repair = true;
    } else if (args[i] == "--admin" && i + 1 < args.size()) {
      admin = args[++i];
    } else if (args[i] == "--examples" && i + 1 < args.size()) {
      examples = args[++i];
    } else if (args[i] == "--company" && i + 1 < args.size()) {
      company = args[++i];
    } else if (args[i] == "--group" && i + 1 < args.size()) {
      group = args[++i];
    } else if (args[i] == "--check") {
      check = true;
    } else if (args[i] == "--ini" && i + 1 < args.size()) {
      ini = args[++i];
    } else if (!args[i].empty() && args[i][0] != '-' && folder.empty()) {
      folder = args[i];
    } else {
      return Usage();
    }
  }
  if (folder.empty() || (repair && check) || (company && check)) return Usage();
  folder = setup::FolderPath(folder);

  auto addExamples = [&]() {
    int count = 0;
    xbase::Status status = setup::AddExampleLayouts(folder, examples, &count);
    if (!status.ok()) return Fail(status);
    std::printf("glass-setup: registered %d example layouts in %s\n", count, folder.c_str());
    return 0;
  };
  auto setCompany = [&]() {
    if (!company) return 0;
    // A step of its own: what the repair before it read damaged, it mended.
    const xbase::CommandStart step;
    xbase::Status status = setup::SetCompanyName(folder, *company);
    if (!status.ok()) return Fail(status);
    std::printf("glass-setup: the company name is \"%s\"\n", runtime::AllTrim(*company).c_str());
    return 0;
  };
  if (!examples.empty() && !repair && !admin && !company && !setup::SettingsFileIn(folder).empty()) {
    return addExamples();
  }

  if (admin) {
    if (repair || !ini.empty() || !examples.empty() || company) return Usage();
    if (setup::SettingsFileIn(folder).empty()) {
      std::fprintf(stderr, "glass-setup: %s holds no data folder; make it first with: glass-setup %s\n", folder.c_str(),
                   folder.c_str());
      return 1;
    }
    std::optional<std::string> password = AskPassword();
    if (!password) return 1;
    xbase::Status status = setup::MakeFirstAdministrator(folder, *admin, *password);
    if (!status.ok()) return Fail(status);
    std::printf("glass-setup: added administrator %s to %s; security is on\n", admin->c_str(), folder.c_str());
    return 0;
  }

  if (check) {
    const std::vector<xbase::Status> faults = setup::CheckDataFolder(folder);
    for (const xbase::Status& fault : faults) std::fprintf(stderr, "glass-setup: %s\n", fault.message().c_str());
    if (!faults.empty()) return 1;
    std::printf("glass-setup: every table of %s is as described\n", folder.c_str());
    return 0;
  }

  if (!ini.empty()) {
    if (const xbase::Status refused = setup::PathsFileRefusal(ini); !refused.ok()) return Fail(refused);
  }

  if (repair) {
    setup::RepairReport report;
    xbase::Status status = setup::RepairDataFolder(folder, &report);
    for (const std::string& line : report.done) std::printf("glass-setup: %s\n", line.c_str());
    for (const std::string& line : report.notDone) std::fprintf(stderr, "glass-setup: %s\n", line.c_str());
    if (!status.ok()) return Fail(status);
    if (!ini.empty() && !(status = setup::WritePathsFile(ini, folder)).ok()) return Fail(status);
    if (const int rc = setCompany(); rc != 0) return rc;
    if (!report.notDone.empty()) {
      std::fprintf(stderr, "glass-setup: %s was not wholly repaired: what is named above was left as it is\n",
                   folder.c_str());
      return 1;
    }
    std::printf(report.done.empty() ? "glass-setup: %s needed no repair\n" : "glass-setup: repaired %s\n",
                folder.c_str());
    return 0;
  }

  xbase::Status status = setup::MakeDataFolder(folder);
  if (!status.ok()) {
    Fail(status);
    if (status.code() == xbase::Code::kExists) {
      std::fprintf(stderr, "glass-setup: to add a missing settings record run: glass-setup --repair %s\n",
                   folder.c_str());
    }
    return 1;
  }
  if (ini.empty()) ini = folder + "glass.ini";
  if (!(status = setup::WritePathsFile(ini, folder)).ok()) return Fail(status);
  if (!(status = setup::ProtectDataFolder(folder, group)).ok()) return Fail(status);
  // A key of its own beside the paths file, where the programs start.
  const std::string webFolder = setup::FolderPath(os::SplitPath(ini).folder.empty() ? "." : os::SplitPath(ini).folder);
  status = setup::WriteWebSettings(webFolder);
  if (status.code() == xbase::Code::kExists) {
    std::printf("glass-setup: %s\n", status.message().c_str());
  } else if (!status.ok()) {
    return Fail(status);
  } else {
    std::printf("glass-setup: wrote %s%s with a web cipher key of its own (give it to each workstation and partner)\n",
                webFolder.c_str(), pel3dll::kWebSettingsFile);
  }
  std::printf("glass-setup: made data folder %s with paths file %s\n", folder.c_str(), ini.c_str());
  if (const int rc = setCompany(); rc != 0) return rc;
  return examples.empty() ? 0 : addExamples();
}
