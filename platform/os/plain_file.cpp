#include "platform/os/plain_file.h"

#include <filesystem>

namespace os {

bool WritableAsFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  // A link to nothing is replaced as a missing file would be made.
  return !std::filesystem::exists(st) || std::filesystem::is_regular_file(st);
}

}  // namespace os
