#include "peldll/tables/letter.h"

#include <fstream>
#include <sstream>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

std::string Letter::DocumentPath(std::string_view lettersFolder) {
  std::string stored = runtime::AllTrim(fieldGet("LETTERFILE").text());
  if (stored.empty()) return {};
  std::string path = os::ResolveInside(lettersFolder, stored);
  std::string existing = path.empty() ? std::string() : os::FindFileNoCase(path);
  return existing.empty() ? path : existing;
}

std::string Letter::TemplateText(std::string_view lettersFolder) {
  std::string path = DocumentPath(lettersFolder);
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.is_open() && !text.str().empty()) return text.str();
  }
  return fieldGet("LETTER").text();
}

}  // namespace peldll
