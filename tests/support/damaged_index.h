#pragma once
// An index damaged as a torn write or a faulty disk leaves it, for the
// paths that read through it: one tag's root pointer sent past the end of
// its file, which a walk of that tag meets as a damaged file.
// REQUIRES: no object of this process has the index open.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_impl.h"

namespace glass_testing {

// Sends tag's root past the end of cdx (found in any letter case); false
// when the file or the tag is not there.
inline bool DamageTagRoot(const std::string& cdx, const std::string& tag) {
  const std::string path = os::FindFileNoCase(cdx);
  if (path.empty()) return false;
  uint32_t header = 0;
  {
    std::unique_ptr<xbase::CdxFile> f;
    xbase::CdxOptions readOnly;
    readOnly.readOnly = true;
    if (!xbase::CdxFile::Open(path, readOnly, &f).ok()) return false;
    for (const xbase::cdx::TagState& t : f->impl().tags())
      if (runtime::Upper(t.info.name) == runtime::Upper(tag)) header = t.headerOffset;
  }
  if (header == 0) return false;
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const uint32_t past = static_cast<uint32_t>(bytes.size() + 512 * 8);
  for (int i = 0; i < 4; ++i) bytes[header + i] = static_cast<char>(past >> (8 * i));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return true;
}

}  // namespace glass_testing
