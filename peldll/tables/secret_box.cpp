#include "peldll/tables/secret_box.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {
constexpr std::string_view kPrefix = "SB1:";
constexpr size_t kBlock = 64;  // padded secret: one length byte and up to 63 bytes

std::mutex g_mutex;
std::string g_keyPath;

using Key = std::vector<unsigned char>;

// Whether path is folder or lies under it, part by part.
bool Within(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f) {
    if (f->empty()) continue;  // the trailing separator of a folder
    if (p == path.end() || *p != *f) return false;
    ++p;
  }
  return true;
}

// Makes the key file when there is none. The key is written to a temporary
// file beside it and linked into place only when no key is there yet: a
// reader never sees a half-written key, and when several programs start at
// once one key wins and every one of them reads that.
bool MakeKeyOnce(const std::string& path, std::string& message) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return true;  // there: read (and checked) below
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());  // 0600
  if (fd < 0) {
    message = "Cannot write the installation key " + path;
    return false;
  }
  unsigned char fresh[crypto_secretbox_KEYBYTES];
  randombytes_buf(fresh, sizeof fresh);
  bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, fresh, sizeof fresh) == static_cast<ssize_t>(sizeof fresh);
  sodium_memzero(fresh, sizeof fresh);
  written = ::fsync(fd) == 0 && written;
  ::close(fd);
  const bool linked = written && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
  ::unlink(temporary.c_str());
  if (!linked) {
    message = "Cannot write the installation key " + path;
    return false;
  }
  return true;
}

// Reads the key, making it first when there is none. The file must belong
// to this user and be closed to everyone else.
bool LoadKey(Key& key, std::string& message) {
  if (sodium_init() < 0) {
    message = "The cipher library cannot start";
    return false;
  }
  std::error_code ec;
  // Compared as the file system resolves them: a link, a doubled separator,
  // a step back or a relative name must not lead into the data folder.
  std::string path =
      std::filesystem::weakly_canonical(std::filesystem::absolute(InstallationKeyPath(), ec), ec).string();
  if (ec || path.empty()) {
    message = "Cannot read the installation key " + InstallationKeyPath();
    return false;
  }
  if (const std::string data = os::MapPath(pel3dll::SetDataPath("")); !runtime::AllTrim(data).empty()) {
    std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(data, ec), ec);
    if (ec || Within(std::filesystem::path(path), folder)) {
      message = "The installation key must not lie in the data folder";
      return false;
    }
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  key.assign(crypto_secretbox_KEYBYTES, 0);
  if (!MakeKeyOnce(path, message)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    message = "Cannot read the installation key " + path;
    return false;
  }
  struct stat st {};
  bool safe = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
  bool read = safe && ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  if (!safe) {
    message = "The installation key " + path + " must belong to this user and be readable by nobody else";
    return false;
  }
  if (!read) {
    message = "The installation key " + path + " is damaged";
    return false;
  }
  return true;
}
}  // namespace

std::string InstallationKeyPath() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_keyPath.empty()) return g_keyPath;
  }
  if (const char* env = std::getenv("GLASS_KEY_FILE"); env && *env) return env;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/corvan-glass/installation.key";
}

void SetInstallationKeyPath(std::string_view path) {
  if (runtime::AllTrim(path).empty()) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_keyPath = std::string(path);
}

std::string NarrowSecretColumn(std::string_view file, std::string_view column, int width, size_t needed,
                               std::string_view folder) {
  return std::string(file) + " Column " + std::string(column) + " Holds " + std::to_string(width) +
         " Characters - The Protected Password Needs " + std::to_string(needed) + " - Run \"glass-setup --repair " +
         std::string(folder) + "\" To Widen It";
}

bool IsProtected(std::string_view stored) { return runtime::AllTrim(stored).rfind(kPrefix, 0) == 0; }

SecretResult ProtectSecret(std::string_view secret) {
  SecretResult r;
  if (secret.size() > kMaxSecretLength) {
    r.message = "The password is longer than " + std::to_string(kMaxSecretLength) + " characters";
    return r;
  }
  Key key;
  if (!LoadKey(key, r.message)) return r;
  unsigned char plain[kBlock] = {};
  plain[0] = static_cast<unsigned char>(secret.size());
  std::copy(secret.begin(), secret.end(), plain + 1);
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + kBlock);
  randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, plain, kBlock, box.data(), key.data());
  sodium_memzero(plain, sizeof plain);
  sodium_memzero(key.data(), key.size());
  std::string text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.find('\0'));
  r.ok = true;
  r.text = std::string(kPrefix) + text;
  return r;
}

SecretResult KeyedLookup(std::string_view purpose, std::string_view text) {
  SecretResult r;
  Key key;
  if (!LoadKey(key, r.message)) return r;
  // A key of its own for each purpose, so no look-up value serves another.
  unsigned char sub[crypto_auth_hmacsha256_KEYBYTES];
  crypto_generichash(sub, sizeof sub, reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size(),
                     key.data(), key.size());
  sodium_memzero(key.data(), key.size());
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(text.data()), text.size(), sub);
  sodium_memzero(sub, sizeof sub);
  r.text.assign(2 * sizeof mac + 1, '\0');
  sodium_bin2hex(r.text.data(), r.text.size(), mac, sizeof mac);
  r.text.resize(2 * sizeof mac);
  r.ok = true;
  return r;
}

SecretResult RevealSecret(std::string_view stored) {
  SecretResult r;
  std::string value = runtime::AllTrim(stored);
  if (!IsProtected(value)) {
    r.ok = true;
    r.text = value;
    return r;
  }
  std::string encoded = value.substr(kPrefix.size());
  if (encoded.empty()) {
    r.message = "The stored password is damaged";
    return r;
  }
  std::vector<unsigned char> box(encoded.size());
  size_t len = 0;
  if (sodium_base642bin(box.data(), box.size(), encoded.data(), encoded.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len != crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + kBlock) {
    r.message = "The stored password is damaged";
    return r;
  }
  Key key;
  if (!LoadKey(key, r.message)) return r;
  unsigned char plain[kBlock];
  int opened = crypto_secretbox_open_easy(plain, box.data() + crypto_secretbox_NONCEBYTES,
                                          len - crypto_secretbox_NONCEBYTES, box.data(), key.data());
  sodium_memzero(key.data(), key.size());
  if (opened != 0 || plain[0] >= kBlock) {
    r.message = "The stored password does not match this installation's key";
    return r;
  }
  r.ok = true;
  r.text.assign(reinterpret_cast<const char*>(plain + 1), plain[0]);
  sodium_memzero(plain, sizeof plain);
  return r;
}

}  // namespace peldll
