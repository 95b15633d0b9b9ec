#pragma once
// The key of the string cipher shared by the web program, the desktop and
// the partners' engines: the setting "WebCipherKey" of the web settings file
// ("Key=Value" lines, "#" starts a comment), read by both programs from the
// same file so that both ends of every exchange use one key.
#include <optional>
#include <string>
#include <string_view>

namespace pel3dll {

// Why a web settings file that others may read is refused (after its path).
inline constexpr char kWebSettingsOpenText[] = " - Readable By Others - Make It Readable By Its Owner And Group Only";

// The built-in key, in force until a settings file names another.
inline constexpr char kDefaultWebCipherKey[] = "Brosk Tally Hinge";
// The settings file, beside the program.
inline constexpr char kWebSettingsFile[] = "web.ini";

// The value of the file's "WebCipherKey" line; empty when the file cannot
// be read, has no such line, or gives it an empty value, and when others
// (neither its owner nor its group) may read it: that is refused, and
// logged (kWebSettingsOpenText).
std::optional<std::string> ReadCipherKeySetting(const std::string& path);

// The value of the file's line name=value, read as ReadCipherKeySetting
// reads its own (refused when others may read the file).
std::optional<std::string> ReadWebSetting(const std::string& path, std::string_view name);
// The setting naming the certificates (a PEM file) the head-office and
// supplier links trust in place of the system's store: a head office or a
// supplier serving with a certificate of its own.
inline constexpr char kTrustCertificateSetting[] = "TrustCertificate";
// The file that line of settingsFile names (a relative name is beside the
// settings file); empty when there is none.
std::string TrustedCertificateFile(const std::string& settingsFile);

// The warning while the built-in key is in force.
inline constexpr char kDefaultCipherKeyWarning[] =
    "WebCipherKey is the built-in default key: anyone who knows it can read and forge the web traffic and exchange "
    "files; set your own key in web.ini, the same at every installation and partner";

// Logs kDefaultCipherKeyWarning the first time in this process that key is
// the built-in key; true when it logged.
bool WarnDefaultCipherKey(std::string_view key);

}  // namespace pel3dll
