#include "tools/setup/company_name.h"

#include "didodevo/data/settings/glass.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace setup {

using xbase::Code;
using xbase::Status;

Status SetCompanyName(const std::string& folder, const std::string& nameIn) {
  const std::string name = runtime::AllTrim(nameIn);
  if (name.empty()) return Status(Code::kInvalidArgument, "The company name is empty");
  pel3dll::SetDataPath(folder);
  didodevo::GLASS glass;
  if (!glass.isOpen() || glass.eof()) {
    return Status(Code::kNotFound, "No settings record in " + folder + " (run glass-setup --repair first)");
  }
  const int pos = glass.fieldPos("COMPANY");
  if (pos == 0) return Status(Code::kCorrupt, "The settings table of " + folder + " has no COMPANY column");
  const int width = glass.field(pos).length;
  if (static_cast<int>(name.size()) > width) {
    return Status(Code::kInvalidArgument,
                  "The company name is longer than " + std::to_string(width) + " characters; nothing was changed");
  }
  pel3dll::RecordEdit edit(glass, pel3dll::EditMode::kLock, nullptr);
  if (!edit) return Status(Code::kLocked, "The settings record is in use; the company name was not set");
  if (!edit.put("COMPANY", name))
    return Status(Code::kIo, "Cannot write the company name : " + edit.refused().message());
  if (!edit.commit()) return Status(Code::kIo, "Cannot write the company name");
  return Status::Ok();
}

}  // namespace setup
