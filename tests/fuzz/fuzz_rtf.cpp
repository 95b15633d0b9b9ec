// Reads any bytes as RTF: nothing may crash, hang or leak; what is read is
// written again and reads back the same, and a merge over it stays sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/richtext/merge_fields.h"
#include "platform/richtext/plain_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  richtext::ReadResult first = richtext::ReadRtf(text);
  if (!first.status.ok() && first.status.message().empty()) std::abort();
  const std::string written = richtext::WriteRtf(first.text);
  richtext::ReadResult again = richtext::ReadRtf(written);
  if (!again.status.ok()) std::abort();
  if (!(again.text == first.text)) std::abort();
  (void)richtext::PlainText(text);
  const std::string merged = richtext::MergeStored(text, {}, [](int n) -> std::optional<std::string> {
    return n % 2 ? std::optional<std::string>("{\\#1}\n") : std::nullopt;
  });
  if (richtext::LooksLikeRtf(text) && !richtext::ReadRtf(merged).status.ok()) std::abort();
  return 0;
}
