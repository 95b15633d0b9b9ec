#pragma once
// The report kit's example layouts in a data folder: copied into its layouts
// folder and registered in its report register, so the report designer and
// the preview have something to open in a demo folder.
#include <string>

#include "platform/xbase/status.h"

namespace setup {

// The "title" of a layout file's text (the first one, at any depth); empty
// when it has none.
std::string LayoutTitle(const std::string& layoutText);

// Copies each "*.rpt" of examples into folder's layouts/ (an existing file
// of that name is kept) and registers each under its title (its file name
// when it has none) with its file name without ".rpt" as the layout name;
// a title the register holds already is left alone. count: layouts found.
// REQUIRES: folder as FolderPath gives it, holding a data folder.
xbase::Status AddExampleLayouts(const std::string& folder, const std::string& examples, int* count = nullptr);

}  // namespace setup
