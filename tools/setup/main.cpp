// glass-setup [--repair | --check] [--ini FILE] FOLDER
//
// Makes FOLDER a new data folder with every table the table classes
// describe, one record in each settings table, sub-folders for reports,
// layouts, temporary files and attachments, and the paths file glass.ini
// (in FOLDER unless --ini names another file). Refuses a folder that holds
// a "gcp.*" file already. With --repair, mends an existing data folder
// instead: adds missing tables and a missing settings record. With --check,
// changes nothing and names each table that is missing or not as its class
// describes it.
//
// Exit status: 0 done (or sound), 1 refused, failed or faults found, 2 wrong
// arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/setup/data_folder_setup.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: glass-setup [--repair | --check] [--ini FILE] FOLDER\n");
  return 2;
}

int Fail(const xbase::Status& status) {
  std::fprintf(stderr, "glass-setup: %s\n", status.message().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool repair = false;
  bool check = false;
  std::string ini;
  std::string folder;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--repair") {
      repair = true;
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
  if (folder.empty() || (repair && check)) return Usage();
  folder = setup::FolderPath(folder);

  if (check) {
    const std::vector<xbase::Status> faults = setup::CheckDataFolder(folder);
    for (const xbase::Status& fault : faults) std::fprintf(stderr, "glass-setup: %s\n", fault.message().c_str());
    if (!faults.empty()) return 1;
    std::printf("glass-setup: every table of %s is as described\n", folder.c_str());
    return 0;
  }

  if (repair) {
    xbase::Status status = setup::RepairDataFolder(folder);
    if (!status.ok()) return Fail(status);
    if (!ini.empty() && !(status = setup::WritePathsFile(ini, folder)).ok()) return Fail(status);
    std::printf("glass-setup: repaired %s\n", folder.c_str());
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
