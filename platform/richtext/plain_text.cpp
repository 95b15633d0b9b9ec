/*
 * Tells RTF from plain text by its first two characters and reads RTF into the model, either to
 * return its text or to add to its end.
 */
#include "platform/richtext/plain_text.h"

#include "platform/richtext/rtf_reader.h"

namespace richtext {

std::string PlainText(std::string_view stored) {
  if (!LooksLikeRtf(stored)) return std::string(stored);
  return ReadRtf(stored).text.plainText();
}

}  // namespace richtext

#include "platform/richtext/rtf_writer.h"

namespace richtext {

std::string AppendOnce(std::string_view stored, std::string_view text) {
  if (text.empty() || PlainText(stored).find(text) != std::string::npos) return std::string(stored);
  if (!LooksLikeRtf(stored)) return std::string(stored) + std::string(text);
  RichText note = ReadRtf(stored).text;
  if (note.paragraphs.empty()) note.paragraphs.emplace_back();
  Paragraph& last = note.paragraphs.back();
  CharFormat format;
  // The last paragraph may be empty, so the search goes back to the nearest run; without any run
  // the default format stays.
  for (auto p = note.paragraphs.rbegin(); p != note.paragraphs.rend(); ++p) {
    if (!p->runs.empty()) {
      format = p->runs.back().format;
      break;
    }
  }
  last.runs.push_back({std::string(text), format});
  note.normalize();
  return WriteRtf(note);
}

}  // namespace richtext
