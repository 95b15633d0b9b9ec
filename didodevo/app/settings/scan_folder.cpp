#include "didodevo/app/settings/scan_folder.h"

#include <cctype>
#include <system_error>

#include "platform/runtime/strfuncs.h"

namespace didodevo {

std::string ClientScanFolderName(double clientRef, std::string_view searchName) {
  std::string name = clientRef > 0 ? runtime::NTrim(static_cast<double>(static_cast<long long>(clientRef))) : "0";
  // The first eight characters of the search name, as the folder names of
  // existing data folders were made; of those only the safe ones.
  const std::string first = runtime::PadR(searchName, 8).substr(0, 8);
  for (unsigned char c : first) {
    if (std::isalnum(c) || c == '-' || c == '_') name += static_cast<char>(c);
  }
  return name;
}

std::filesystem::path ClientScanFolder(const std::filesystem::path& attachments, double clientRef,
                                       std::string_view searchName) {
  return attachments / ClientScanFolderName(clientRef, searchName);
}

std::filesystem::path MakeClientScanFolder(const std::filesystem::path& attachments, double clientRef,
                                           std::string_view searchName, bool create) {
  std::filesystem::path folder = ClientScanFolder(attachments, clientRef, searchName);
  if (create) {
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
  }
  return folder;
}

}  // namespace didodevo
