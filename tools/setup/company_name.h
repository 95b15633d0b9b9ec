#pragma once
// The company name that dockets, invoices and report headings print: no
// window of the program edits it, so the setup tool sets it.
#include <string>

#include "platform/xbase/status.h"

namespace setup {

// Writes name (trimmed) into the branch settings record of folder.
// Refuses an empty name or one wider than its column, and a settings
// record held by a workstation; nothing is written then.
// REQUIRES: folder as FolderPath gives it, holding a data folder.
xbase::Status SetCompanyName(const std::string& folder, const std::string& name);

}  // namespace setup
