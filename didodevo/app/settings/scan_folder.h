#pragma once
// The client's scan folder: a folder directly under the attached-files
// folder, named by the client number and the first eight characters of the
// search name. The name is built from letters, digits, "-" and "_" only, so
// a search name never decides where the folder is made ("/", "\", ":" and
// ".." are dropped with the spaces, full stops and commas); the attached-files
// folder itself is taken as it is.
#include <filesystem>
#include <string>
#include <string_view>

namespace didodevo {

// The folder's own name: "1234JBSMI" for client 1234 and "J.B. SMITH".
std::string ClientScanFolderName(double clientRef, std::string_view searchName);
// attachments / name, joined with std::filesystem.
std::filesystem::path ClientScanFolder(const std::filesystem::path& attachments, double clientRef,
                                       std::string_view searchName);
// Creates the folder when create is true (the per-client folder setting);
// a failure, an existing folder included, is ignored. The folder's path.
std::filesystem::path MakeClientScanFolder(const std::filesystem::path& attachments, double clientRef,
                                           std::string_view searchName, bool create);

}  // namespace didodevo
