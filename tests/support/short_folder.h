#pragma once
// A folder of its own for a test's documents where the product keeps their
// whole path in a column of fixed width (a stored document's FILENAME holds
// 150 characters): made directly under /tmp, so the paths fit whatever the
// length of the temporary folder or the clone's, and removed with everything
// in it when the test ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace glass_testing {

class ShortFolder {
 public:
  ShortFolder() {
    char pattern[] = "/tmp/glass-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = std::string(pattern) + "/";
  }
  ~ShortFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ShortFolder(const ShortFolder&) = delete;
  ShortFolder& operator=(const ShortFolder&) = delete;

  // The folder, with a trailing "/"; empty when it could not be made.
  const std::string& path() const { return path_; }
  // A folder inside it, made; with a trailing "/".
  std::string sub(const std::string& name) const {
    std::error_code ec;
    std::filesystem::create_directories(path_ + name, ec);
    return path_ + name + "/";
  }

 private:
  std::string path_;
};

}  // namespace glass_testing
