#pragma once
// The rich text of a note or a letter as plain data: paragraphs of runs,
// each run a piece of text in one character format. The RTF reader and
// writer, the QTextDocument adapter, the merge fields and the page layout
// all work on this one model, so each of them can be tested on its own and
// the reader needs no GUI.
//
// Text is UTF-8. Inside a run '\t' is a tab and '\n' a line break within
// the paragraph (RTF \line, Qt's line separator); paragraphs are separate
// entries.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace richtext {

struct CharFormat {
  std::string font;  // family name; empty: the document's default
  double size = 12;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<uint32_t> color;  // 0xRRGGBB; none: the automatic colour

  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

struct Run {
  std::string text;
  CharFormat format;

  friend bool operator==(const Run&, const Run&) = default;
};

enum class Align { kLeft, kCenter, kRight, kJustify };

struct Paragraph {
  Align align = Align::kLeft;
  std::vector<int> tabs;  // tab stops in twips (1/1440 inch) from the left margin, ascending
  std::vector<Run> runs;

  // The paragraph's characters, formats left out.
  std::string text() const;
  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

struct RichText {
  std::vector<Paragraph> paragraphs;

  // Paragraphs joined with "\n"; line breaks as "\n", tabs as "\t".
  std::string plainText() const;
  // Adjacent runs of one format joined, empty runs dropped: two models that
  // show the same compare equal after Normalize.
  void normalize();
  friend bool operator==(const RichText&, const RichText&) = default;
};

// A model holding text as it stands, every run in the default format: one
// paragraph per line, "\r\n", "\r" or "\n" separating them, so plainText()
// gives the text back with "\n" line ends.
RichText FromPlainText(const std::string& text);

}  // namespace richtext
