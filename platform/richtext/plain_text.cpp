#include "platform/richtext/plain_text.h"

#include "platform/richtext/rtf_reader.h"

namespace richtext {

std::string PlainText(std::string_view stored) {
  if (!LooksLikeRtf(stored)) return std::string(stored);
  return ReadRtf(stored).text.plainText();
}

}  // namespace richtext
