// glass-setup [--repair] [--ini FILE] FOLDER
//
// Makes FOLDER a new data folder with every table the table classes
// describe, one record in each settings table, sub-folders for reports,
// layouts, temporary files and attachments, and the paths file glass.ini
// (in FOLDER unless --ini names another file). Refuses a folder that holds
// a "gcp.*" file already. With --repair, mends an existing data folder
// instead: adds missing tables and a missing settings record, recovers a
// settings record cut short, widens text columns narrower than their
// description (keeping the rows) and makes a missing or damaged index
// again; prints what it mended and what it found and left.
//
// Exit status: 0 done, 1 refused or failed, 2 wrong arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/setup/data_folder_setup.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: glass-setup [--repair] [--ini FILE] FOLDER\n");
  return 2;
}

int Fail(const xbase::Status& status) {
  std::fprintf(stderr, "glass-setup: %s\n", status.message().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool repair = false;
  std::string ini;
  std::string folder;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--repair") {
      repair = true;
    } else if (args[i] == "--ini" && i + 1 < args.size()) {
      ini = args[++i];
    } else if (!args[i].empty() && args[i][0] != '-' && folder.empty()) {
      folder = args[i];
    } else {
      return Usage();
    }
  }
  if (folder.empty()) return Usage();
  folder = setup::FolderPath(folder);

  if (repair) {
    setup::RepairReport report;
    xbase::Status status = setup::RepairDataFolder(folder, &report);
    for (const std::string& line : report.done) std::printf("glass-setup: %s\n", line.c_str());
    for (const std::string& line : report.notDone) std::fprintf(stderr, "glass-setup: %s\n", line.c_str());
    if (!status.ok()) return Fail(status);
    if (!ini.empty() && !(status = setup::WritePathsFile(ini, folder)).ok()) return Fail(status);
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
  std::printf("glass-setup: made data folder %s with paths file %s\n", folder.c_str(), ini.c_str());
  return 0;
}
