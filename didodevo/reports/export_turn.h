#pragma once
// The data folder's turn of an accounting export ("<file>.USE" beside the
// tables): an export reads its "already exported" marks again, writes its
// file and marks what the file holds while it is held, so two workstations
// never write one invoice or card each into their files.
#include <string>

#include "didodevo/data/documents/document_turn.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

inline constexpr char kExportTurnWaitText[] = "Waiting - An Export Is Being Written On Another Workstation";
inline constexpr char kExportTurnRefusedText[] =
    "An Export Is Being Written On Another Workstation - Try Again When It Has Finished";

class ExportTurn : public documents::WorkTableTurn {
 public:
  explicit ExportTurn(const std::string& file)
      : WorkTableTurn(os::WithSeparator(runtime::AllTrim(pel3dll::SetDataPath())), file,
                      {kExportTurnWaitText, kExportTurnRefusedText}, {}, documents::TurnWait::kOneDocument) {}
};

}  // namespace didodevo::reports
